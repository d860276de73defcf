/*
 * Fills the answers of the data entry, and part of the shared PraticaCorrente, either with the
 * starting values of a new case or from one row of `Dati`. CaricaPratica chooses the road by the
 * state text. For a stored case it finds the row, hands it to leggiDati, takes over the key the
 * row carries, has the movements of that key copied into `Scal` and then counts them, so these
 * steps depend on their order. The small readers at the top decide what a column without a value
 * becomes, which lets a half-filled row load.
 */
#include "casefile/record/CaricaPratica.h"

#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

using dao::Variant;

namespace
{


// A field as the text boxes receive it: the value joined to the empty text,
// numbers with the Italian decimal comma.
QString testo(const Variant &v)
{
    // The empty text is what the callers test for "no answer", so Null must not come out as a 0 or
    // any other figure.
    if (v.isNull() || v.isEmpty())
        return QString();
    // Only numbers get the comma: 3.5 gives "3,5", while a dot inside a text column stays as it
    // was stored.
    if (v.isNumeric()) {
        QString s = v.toString();
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    return v.toString();
}

// A Yes/No field; no value counts as False.
bool vero(const Variant &v)
{
    return dao::nzBool(v, false);
}

// A numeric answer read as an option index; no value reads as the default.
int indice(const Variant &v, int predefinito = 0)
{
    if (v.isNull() || v.isEmpty())
        return predefinito;
    // A text answer is read as a number and cut to its whole part; a text of blanks counts as no
    // value and gives the default.
    if (v.isText()) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? predefinito : int(ValoreDouble(t));
    }
    return v.toInt();
}

QString testoData(const Variant &v)
{
    // A missing date gives the empty mask and not an empty text. A value that is not of date type
    // passes through as its own text, without a check that it is a date.
    if (v.isNull() || v.isEmpty())
        return MascheraDataVuota;
    const QString t = v.isDate() ? v.toDate().toString(QStringLiteral("dd-MM-yyyy")) : v.toString();
    return t.isEmpty() ? MascheraDataVuota : t;
}

// `TipoTasso` when it has a text, else the legal-rate flag: 0 legal, 1 other.
int tipoTasso(const Variant &tipo, const Variant &legale)
{
    // Going through testo makes a stored empty text fall back on the flag just as Null does. With
    // neither column filled the flag reads False and the result is 1.
    if (!testo(tipo).isEmpty())
        return indice(tipo);
    return vero(legale) ? 0 : 1;
}

// The suffix picks the side: empty for the creditor, "_Deb" for the debtor. The days decide
// whether the options count: without them the whole record returns to its defaults, even if the
// column and the frequency were read.
void leggiEuribor(const dao::Recordset &rs, const QString &suffisso, RecordOpzioniEuribor &o)
{
    o.Colonna = testo(rs.Fields(QStringLiteral("Euribor_Colonna") + suffisso));
    o.Frequenza = testo(rs.Fields(QStringLiteral("Euribor_Frequenza") + suffisso));
    o.Giorni = testo(rs.Fields(QStringLiteral("Euribor_Giorni") + suffisso));
    if (o.Giorni.isEmpty())
        o = RecordOpzioniEuribor{};
}

// The family of a rate (creditor or debtor) into its answer slot: an
// unknown code or no value leaves the slot alone.
void leggiFamiglia(const Variant &codice, QVariant &slot)
{
    // -2 means "no family" and is also passed as the fallback, so one test covers both Null and an
    // unknown code. The slot then keeps what it held before the load.
    const int pos = codice.isNull() ? -2 : PosizioneFamigliaTasso(testo(codice), -2);
    if (pos != -2)
        slot = pos;
}

// Sets flags and numbers one by one instead of replacing the whole record. The slots of
// RispostePratica and the text answers are not written here, so they keep what the caller passed
// in.
void statoNuovaPratica(RisposteInserimento &r)
{
    r.bCreditoDiValuta = true;
    r.bCreditoDiValore = r.bLavoro1 = r.bLavoro2 = r.bPrevid1 = r.bPrevid2 = r.bSenzaVincoli = false;
    r.intIndiciDaUtilizzare = 0;
    r.bMaggiorDanno = r.bRendistato = r.bRendimento_BOT = false;
    r.bRivalutazioneSuCapitale = r.bRivalutazioneSoloSuCapitale = false;
    r.bCalcoloSuCapitaleRivalutato = r.bRivalutazioneViaVia = false;
    r.bRivalutazioneEInteressi = true;
    r.intMetodo = r.intPeriodoRivalutazione = 0;
    r.bInteresseLegale = r.bInteresseLegale_Deb = true;
    r.bytTassoFisso = 0;
    r.curTassoConvenzionale = 0;
    r.sngVariazioneTasso = r.sngTassoMinimo = 0;
    r.intTipoVariazioneTasso = 0;
    r.intTassoDaUtilizzare = 255;
    r.bTas_Libero = r.bTas_Prim = r.bTas_Uffi = r.bTas_Rendistato = r.bTas_Rendimento_BOT = false;
    r.bTas_INPS = r.bTas_OOPP = r.bTas_Mora = r.bTas_Euribor = r.bTas_Fondiario = false;
    r.bTassoUsura = r.bTassoDebitore = r.bInteressi = false;
    r.intGiorniInAnno = 365;
    r.bMesiDi30GG = false;
    r.intAnatocismo = 0;
    r.bAnatocismo = false;
    r.bPrimoGiornoProduttivo = r.bDecorrenzaGiornoSuccessivoCambio = true;
    PraticaCorrente.Annotazioni.clear();
    r.optValuta = 1;
    ImpostaValutaRisposte(r, 1);
}

// Most answers are stored twice, in a named field and in a slot of RispostePratica, and the two
// must stay equal. The section numbers below are not slot indexes: "26-34", for instance, fills
// slots 22 to 28.
void leggiDati(const dao::Recordset &rs, RisposteInserimento &r)
{
    auto f = [&rs](const char *nome) { return rs.Fields(QString::fromUtf8(nome)); };
    auto &slot = r.RispostePratica;

    // 1. Currency and amounts: the pair of the case's own currency.
    if (vero(f("Euro"))) {
        // The Euro flag chooses which pair of columns is read; nothing is converted, so the other
        // pair is ignored even when it is filled.
        r.optValuta = 1;
        ImpostaValutaRisposte(r, 1);
        r.txtCapitale = ValoreDouble(f("CapitaleE"));
        r.txtPrecetto = ValoreDouble(f("PrecettoE"));
    } else {
        r.optValuta = 0;
        ImpostaValutaRisposte(r, 0);
        r.txtCapitale = ValoreDouble(f("Capitale"));
        r.txtPrecetto = ValoreDouble(f("Precetto"));
    }
    slot[0] = r.txtCapitale;
    slot[1] = r.txtPrecetto;

    // 2-3. Dates.
    r.txtDataInizio = testoData(f("DataInizio"));
    slot[2] = r.txtDataInizio;
    r.txtDataFine = testoData(f("DataFine"));
    slot[3] = r.txtDataFine;

    // 4-16. Credit, revaluation and creditor rate kind.
    r.optProduttivo = vero(f("PrimoGiornoProduttivo")) ? 0 : 1;
    slot[5] = r.optProduttivo;
    r.optCredito = indice(f("TipoCredito"));
    slot[4] = r.optCredito;
    if (!vero(f("MaggiorDanno")))
        r.optSoloInteressi = 0;
    else if (vero(f("Rendistato")))
        r.optSoloInteressi = 2;
    else if (vero(f("Rendimento_BOT")))
        r.optSoloInteressi = 3;
    else
        r.optSoloInteressi = 1;
    // The order of the tests above settles mixed flags: without MaggiorDanno the answer is 0
    // whatever the other two say, and with both Rendistato and Rendimento_BOT set the first wins
    // and gives 2.
    slot[6] = r.optSoloInteressi;
    // In this kind of pair True is option 0, and False or no value is option 1.
    r.optRivSuCapitale = vero(f("RivalutazioneSuCapitale")) ? 0 : 1;
    slot[7] = r.optRivSuCapitale;
    r.optRivSuCosa = vero(f("RivalutazioneSoloSuCapitale")) ? 0 : 1;
    slot[8] = r.optRivSuCosa;
    r.optIndice = indice(f("IndiciDaUtilizzare"));
    slot[9] = r.optIndice;
    r.optRivPiuInteressi = vero(f("RivalutazioneEInteressi")) ? 0 : 1;
    slot[10] = r.optRivPiuInteressi;
    // Here the pair is the other way round: True is option 1, so a column without a value gives 0.
    // The same holds for RivalutazioneViaVia below.
    r.optCapitalePuro = vero(f("CalcoloSuCapitaleRivalutato")) ? 1 : 0;
    slot[11] = r.optCapitalePuro;
    r.optTipoRivalutazione = vero(f("RivalutazioneViaVia")) ? 1 : 0;
    slot[12] = r.optTipoRivalutazione;
    r.optMetodo = indice(f("Metodo"));
    slot[13] = r.optMetodo;
    r.optMetodoRivalutazione = indice(f("PeriodoRivalutazione"));
    slot[14] = r.optMetodoRivalutazione;
    r.optTipoTasso = tipoTasso(f("TipoTasso"), f("InteresseLegale"));
    slot[15] = r.optTipoTasso;
    r.optTassoVF = indice(f("TassoFisso"));
    slot[16] = r.optTassoVF;

    // 17. Creditor family.
    leggiFamiglia(f("TassoDaUtilizzare_19_1_9"), slot[17]);

    // 18. Creditor Euribor options.
    leggiEuribor(rs, QString(), r.euribor);

    // 19-25. Variation, start of interest, points, floor and rates.
    r.optSegnoTasso = indice(f("TipoVariazioneTasso"));
    r.optDecorrenzaInteressi = vero(f("DecorrenzaGiornoSuccessivoCambio")) ? 0 : 1;
    r.bSanzioniEvasione = vero(f("SanzioniEvasione"));
    slot[18] = r.optDecorrenzaInteressi;
    slot[19] = r.optSegnoTasso;
    r.txtPunti = testo(f("VariazioneTasso"));
    slot[20] = r.txtPunti;
    r.txtTassoMin = testo(f("TassoMinimo"));
    slot[21] = r.txtTassoMin;
    r.txtTassoConvenzionale = testo(f("TassoConvenzionale"));
    // A usury rate above zero takes the place of the agreed rate in the number but not in the
    // text. With TassoUsura 12 and TassoConvenzionale 5, the text stays "5" and
    // curTassoConvenzionale becomes 12.
    const Variant tassoUsura = f("TassoUsura");
    PraticaCorrente.TassoUsura = ValoreCurrency(tassoUsura);
    if (PraticaCorrente.TassoUsura > 0)
        r.curTassoConvenzionale = PraticaCorrente.TassoUsura;
    else
        r.curTassoConvenzionale =
            r.txtTassoConvenzionale.isEmpty() ? 0 : ValoreCurrency(r.txtTassoConvenzionale);

    // 26-34. Debtor rate. A TassoDebitore without value reads as 1 (none).
    const int tassoDebitore = indice(f("TassoDebitore"), 1);
    // Option 0 means that there is a debtor rate, so the usual default of 0 would switch one on
    // for a row that has no answer.
    r.bTassoDebitore = tassoDebitore == 0;
    slot[22] = tassoDebitore;
    r.optTipoTasso_Deb = tipoTasso(f("TipoTasso_Deb"), f("InteresseLegale_Deb"));
    slot[23] = r.optTipoTasso_Deb;
    r.optTassoVF_Deb = indice(f("TassoFisso_Deb"));
    slot[24] = r.optTassoVF_Deb;
    leggiFamiglia(f("TassoDaUtilizzare_19_1_9_Deb"), slot[25]);
    leggiEuribor(rs, QStringLiteral("_Deb"), r.euribor_Deb);
    r.optSegnoTasso_Deb = indice(f("TipoVariazioneTasso_Deb"));
    slot[26] = r.optSegnoTasso_Deb;
    r.txtPunti_Deb = testo(f("VariazioneTasso_Deb"));
    slot[27] = r.txtPunti_Deb;
    r.txtTassoMin_Deb = testo(f("TassoMinimo_Deb"));
    slot[28] = r.txtTassoMin_Deb;
    r.txtTassoConvenzionale_Deb = testo(f("TassoConvenzionale_Deb"));
    // Unlike the creditor side, the number here follows the text alone; TassoUsura has no part in
    // it.
    r.curTassoConvenzionale_Deb =
        r.txtTassoConvenzionale_Deb.isEmpty() ? 0 : ValoreCurrency(r.txtTassoConvenzionale_Deb);

    // 35-37. Days, months, capitalisation.
    const Variant giorni = f("GiorniInAnno");
    // No value and a stored 0 both become 365. Any other number is kept and gives option 1, as 360
    // does.
    r.intGiorniInAnno = testo(giorni).isEmpty() ? 365 : indice(giorni);
    if (r.intGiorniInAnno == 0)
        r.intGiorniInAnno = 365;
    r.optGiorniInAnno = r.intGiorniInAnno == 365 ? 0 : 1;
    slot[29] = r.optGiorniInAnno;
    r.optMesi30Giorni = vero(f("MesiDi30GG")) ? 0 : 1;
    slot[30] = r.optMesi30Giorni;
    r.optCapit = indice(f("Anatocismo"));
    slot[31] = r.optCapit;
    r.txtFineCapitalizzazione = testoData(f("FineCapitalizzazione"));

    // 38. Usury check, only when the case has an answer for it.
    const Variant verifica = f("VerificaUsura");
    // Without an answer slots 32 to 34 and their fields stay as they were on entry. Inside the
    // block categoriaOperazione has just been given a value, so it can be dereferenced even when
    // its text is empty.
    if (!testo(verifica).isEmpty()) {
        r.optTassoUsura = indice(verifica);
        r.optSuperamentoSoglia = indice(f("SuperamentoSoglia"));
        r.categoriaOperazione = testo(f("CategoriaOperazione"));
        slot[32] = r.optTassoUsura;
        slot[33] = r.optSuperamentoSoglia;
        slot[34] = *r.categoriaOperazione;
    }

    // 39. Notes.
    PraticaCorrente.Annotazioni = testo(f("Annotazioni"));
}

} // namespace

void ImpostaValutaRisposte(RisposteInserimento &r, int indiceValuta)
{
    // Any index other than 1 counts as lire and is stored as 0. The current currency and intValuta
    // change together here, so that they cannot disagree.
    if (indiceValuta == 1)
        ImpostaEuro();
    else
        ImpostaLire();
    r.intValuta = indiceValuta == 1 ? 1 : 0;
}

void CaricaPratica(const QString &strStato, const QString &strChiavePratica, RisposteInserimento &risposte)
{
    // Only the exact text "Nuovo" starts from scratch; "Duplica" loads the stored case just as
    // "Modifica" does.
    if (strStato == QLatin1String("Nuovo")) {
        statoNuovaPratica(risposte);
    } else {
        // The case the opener names, by its number: its own row, whatever key
        // that row carries (two cases under one key are two cases), and the
        // movements of the key its row carries.
        const std::optional<NumeroPratica> numero = PraticaDelRiferimento(*dbArchivio, strChiavePratica);
        if (!numero)
            throw dao::DaoError(dao::err::NoCurrentRecord,
                                QStringLiteral("La pratica %1 non esiste nell'archivio.").arg(strChiavePratica));
        QString chiave;
        {
            auto rs = dbArchivio->OpenRecordset(
                QStringLiteral("SELECT * FROM Dati WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ?;"),
                dao::RecordsetType::Snapshot,
                {Variant::integer(numero->anno), Variant(qint64(numero->numero)), Variant::integer(numero->progressivo)});
            if (rs->eof())
                throw dao::DaoError(
                    dao::err::NoCurrentRecord,
                    QStringLiteral("La pratica %1 non esiste nell'archivio.").arg(strChiavePratica));
            chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
            leggiDati(*rs, risposte);
            rs->Close();
        }
        // By now leggiDati has already written TassoUsura, Annotazioni and the current currency;
        // the key follows once the whole row has been read.
        PraticaCorrente.Chiave = chiave;
        // Only a complete case is saved with its amounts and dates; a row the
        // case header wrote alone has none and is still to be entered.
        QDate inizio, fine;
        // All three conditions are needed: a capital of 0 with two good dates still gives False.
        // The two dates serve only to prove that the texts can be read, and their values are not
        // used.
        PraticaCorrente.DatiCompleti = risposte.txtCapitale > 0 && LeggiData(risposte.txtDataInizio, &inizio) &&
                                       LeggiData(risposte.txtDataFine, &fine);
        CopiaMovimentiInScal(chiave);
        // Counted after the copy, because the figure comes from `Scal` itself. Rows with TassoAuto
        // True are copied too but are not counted.
        PraticaCorrente.Movimenti =
            qint32(ContaRecord(*dbLavoro(), QStringLiteral("Scal"), QStringLiteral("TassoAuto = False")));
    }
    // Both roads end here, so the steps visited for a case loaded earlier do not carry over to
    // this one.
    risposte.arrPassiVisitati.fill(-1);
    risposte.bControlloInCorso = false;
}
