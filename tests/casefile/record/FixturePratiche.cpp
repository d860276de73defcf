/*
 * Builds a temporary case archive for the record tests and replays the steps that surround loading
 * and saving. SetUp puts the new databases into the global handles dbArchivio and dbScal. A test
 * then adds rows with inserisci and calls apriDaElenco, which fills the header of the global
 * PraticaCorrente from Dati. After a loading, riportaRisposte carries the answers into that same
 * record, and this has to happen before a save. TearDown releases the handles and resets the
 * record, because both outlive the single test.
 */
#include "FixturePratiche.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

#include <cmath>

using dao::Variant;

void inserisci(dao::Database &db, const QString &tabella, const Campi &campi)
{
    auto rs = db.OpenRecordset(tabella, dao::RecordsetType::Table);
    rs->AddNew();
    for (const auto &c : campi)
        rs->SetField(c.first, c.second);
    // As in DAO, the row begun by AddNew is written only here, so every SetField has to come
    // before it.
    rs->Update();
    rs->Close();
}

QList<Riga> righe(dao::Database &db, const QString &sql, const dao::Params &parametri)
{
    QList<Riga> out;
    auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    // The end is tested before the first read, so a query without rows gives an empty list.
    while (!rs->eof()) {
        Riga r;
        // Values are keyed by field name: if a query returns two columns with the same name, only
        // the later one remains.
        for (int i = 0; i < rs->fieldCount(); ++i)
            r.insert(rs->fieldName(i), rs->Fields(i));
        out << r;
        rs->MoveNext();
    }
    return out;
}

void apriDaElenco(const QString &chiave)
{
    AzzeraDatiPratica(false);
    // value(0) gives an empty map when no row has this key, and the two flags at the end are set
    // all the same, so the row must be inserted first.
    const Riga d = righe(*dbArchivio, "SELECT * FROM Dati WHERE Chiave = ?;", {Variant(chiave)}).value(0);
    PraticaCorrente.Numero = qint32(d.value("Numero").toLong());
    PraticaCorrente.Anno = qint16(d.value("Anno").toInt());
    PraticaCorrente.ProgressivoPratica = qint16(d.value("ProgressivoPratica").toInt());
    PraticaCorrente.Chiave = d.value("Chiave").toString();
    // Tests may insert a Dati row without these columns, hence the nz conversions.
    PraticaCorrente.Creditore = dao::nzString(d.value("Creditore"));
    PraticaCorrente.Debitore = dao::nzString(d.value("Debitore"));
    PraticaCorrente.Causale = dao::nzString(d.value("Causale"));
    PraticaCorrente.Euro = dao::nzBool(d.value("Euro"));
    PraticaCorrente.CalcoloTassoUsura = dao::nzBool(d.value("CalcoloTassoUsura"));
    PraticaCorrente.PraticaSalvata = true;
    PraticaCorrente.DatiCompleti = true;
}

namespace
{

double valuta(const QString &testo)
{
    return testo.isEmpty() ? 0 : ValoreCurrency(testo);
}

QString data(const QString &testo)
{
    // A date mask with nothing typed becomes a null string; "01-04-1998" passes through unchanged.
    return testo == QLatin1String("  -  -    ") ? QString() : testo;
}

} // namespace

void riportaRisposte(const RisposteInserimento &r, dao::Database &db)
{
    RecordPratica &p = PraticaCorrente;
    // The reset must come first, or it would wipe the answers copied below.
    AzzeraRecordPratica(p, true);
    p.Euro = r.optValuta == 1;
    if (p.Euro) {
        p.CapitaleE = r.txtCapitale;
        p.PrecettoE = r.txtPrecetto;
    } else {
        p.Capitale = r.txtCapitale;
        p.Precetto = r.txtPrecetto;
        // A lire case also stores its euro equivalent, rounded to five decimals: 1,000,000 lire
        // become 516.45690. A euro case fills only the euro pair.
        p.CapitaleE = RoundHalfEven(r.txtCapitale / 1936.27, 5);
        p.PrecettoE = RoundHalfEven(r.txtPrecetto / 1936.27, 5);
    }
    p.DataInizio = data(r.txtDataInizio);
    p.DataFine = data(r.txtDataFine);
    p.TipoCredito = qint16(std::max(0, r.optCredito));
    p.PrimoGiornoProduttivo = r.optProduttivo == 0;
    // Any choice above 0 means greater damage, and 2 or 3 also names its measure: 3 sets
    // MaggiorDanno and Rendimento_BOT but not Rendistato.
    p.MaggiorDanno = r.optSoloInteressi > 0;
    p.Rendistato = r.optSoloInteressi == 2;
    p.Rendimento_BOT = r.optSoloInteressi == 3;
    p.RivalutazioneSuCapitale = r.optRivSuCapitale == 0;
    p.RivalutazioneSoloSuCapitale = r.optRivSuCosa == 0;
    p.IndiciDaUtilizzare = qint16(std::max(0, r.optIndice));
    p.RivalutazioneEInteressi = r.optRivPiuInteressi == 0;
    p.CalcoloSuCapitaleRivalutato = r.optCapitalePuro == 1;
    p.RivalutazioneViaVia = r.optTipoRivalutazione == 1;
    p.Metodo = qint16(std::max(0, r.optMetodo));
    p.PeriodoRivalutazione = qint16(std::max(0, r.optMetodoRivalutazione));
    p.TipoTasso = qint16(std::max(0, r.optTipoTasso));
    // Tests the raw option, not the clamped one: with -1, TipoTasso becomes 0 while
    // InteresseLegale stays false.
    p.InteresseLegale = r.optTipoTasso == 0;
    p.TassoFisso = quint8(std::max(0, r.optTassoVF));
    // Answer 17 is the creditor's rate family and 25 the debtor's. With no answer the field gets
    // 255, the record's own default, which is distinct from every family position.
    p.TassoDaUtilizzare = qint16(r.RispostePratica[17].isValid() ? r.RispostePratica[17].toInt() : 255);
    p.TipoVariazioneTasso = qint16(std::max(0, r.optSegnoTasso));
    // The points carry no sign of their own; option 2 makes them negative, so 0.5 is stored as
    // -0.5.
    p.VariazioneTasso = (p.TipoVariazioneTasso == 2 ? -1 : 1) * valuta(r.txtPunti);
    p.TassoMinimo = valuta(r.txtTassoMin);
    p.TassoConvenzionale = valuta(r.txtTassoConvenzionale);
    p.DecorrenzaGiornoSuccessivoCambio = r.optDecorrenzaInteressi == 0;
    p.TassoDebitore = r.bTassoDebitore;
    p.TipoTasso_Deb = qint16(std::max(0, r.optTipoTasso_Deb));
    p.InteresseLegale_Deb = r.optTipoTasso_Deb == 0;
    p.TassoFisso_Deb = quint8(std::max(0, r.optTassoVF_Deb));
    p.TassoDaUtilizzare_Deb = qint16(r.RispostePratica[25].isValid() ? r.RispostePratica[25].toInt() : 255);
    p.TipoVariazioneTasso_Deb = qint16(std::max(0, r.optSegnoTasso_Deb));
    p.VariazioneTasso_Deb = (p.TipoVariazioneTasso_Deb == 2 ? -1 : 1) * valuta(r.txtPunti_Deb);
    p.TassoMinimo_Deb = valuta(r.txtTassoMin_Deb);
    p.TassoConvenzionale_Deb = valuta(r.txtTassoConvenzionale_Deb);
    p.GiorniInAnno = qint16(r.intGiorniInAnno);
    p.MesiDi30GG = r.optMesi30Giorni == 0;
    p.Anatocismo = qint16(std::max(0, r.optCapit));
    // Without capitalisation the end date is null, whatever text the field still holds.
    p.FineCapitalizzazione = p.Anatocismo > 0 ? LeggiDataCampo(r.txtFineCapitalizzazione).data : QDate();
    p.VerificaUsura = r.optTassoUsura == 0;
    p.SuperamentoSoglia = qint16(std::max(0, r.optSuperamentoSoglia));
    // -1 stands for no category and also remains when the name is not found in the table.
    p.IDCategoriaOperazione = -1;
    if (r.categoriaOperazione && !r.categoriaOperazione->isEmpty()) {
        const auto c =
            righe(db, "SELECT IDCategoriaOperazione FROM CategorieOperazioni WHERE CategoriaOperazione = ?;",
                  {Variant(*r.categoriaOperazione)});
        if (!c.isEmpty())
            p.IDCategoriaOperazione = qint32(c[0].value("IDCategoriaOperazione").toLong());
    }
    p.FamigliaEuribor = euriborCreditore(r);
    p.FamigliaEuribor_Deb = euriborDebitore(r);
    p.DatiCompleti = true;
}

bool euriborCreditore(const RisposteInserimento &r)
{
    return r.RispostePratica[17].isValid() && r.RispostePratica[17].toInt() == FAMIGLIA_EURIBOR;
}

bool euriborDebitore(const RisposteInserimento &r)
{
    return r.RispostePratica[25].isValid() && r.RispostePratica[25].toInt() == FAMIGLIA_EURIBOR;
}

QList<RigaMovimento> righeGriglia()
{
    QList<RigaMovimento> out;
    for (const RigaGrigliaMovimento &g : MovimentiPerGriglia(*dbLavoro()))
        out << g.testi;
    return out;
}

void ArchivioPratiche::SetUp()
{
    dbArchivio = dao::Database::create(cartella.file("VestroRiv.mdb"));
    CreaTabelleArchivio(*dbArchivio);
    bRete = rete();
    if (bRete) {
        dbScal = dao::Database::create(cartella.file("Scal.mdb"));
        CreaTabelleLavoro(*dbScal);
    }
    AzzeraDatiPratica(false);
}

void ArchivioPratiche::TearDown()
{
    // The databases are released here because cartella, the folder holding their files, is
    // destroyed only later, with the fixture.
    dbArchivio.reset();
    dbScal.reset();
    bRete = false;
    AzzeraDatiPratica(false);
}
