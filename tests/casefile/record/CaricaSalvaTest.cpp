// Loading and saving a case file against a real case database: round trips
// field by field, the single transaction of the save, the mended faults.

#include "FixturePratiche.h"

#include "common/globals/Globals.h"
#include "platform/dao/Conteggi.h"

#include <QDate>
#include <QDateTime>

#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using dao::Variant;

namespace
{

const QString kChiaveLire = ChiavePratica(7, 2001, 3); // only progressive 3 exists
const QString kChiaveEuro = ChiavePratica(8, 2024, 1);
const QString kChiaveDebitore = ChiavePratica(9, 2023, 1);
const QString kChiaveNull = ChiavePratica(10, 2025, 1);
const QString kAltraChiave = ChiavePratica(99, 2020, 1);

const QString kCategoriaLunga = QString::fromUtf8(
    "Anticipi su crediti e documenti - sconto di portafoglio commerciale, \"salvo buon fine\" e factoring");

Campi testata(int numero, int anno, int progressivo, bool euro)
{
    return {{"Anno", Variant::integer(anno)},
            {"Numero", Variant(numero)},
            {"ProgressivoPratica", Variant::integer(progressivo)},
            {"Chiave", Variant(ChiavePratica(numero, qint16(anno), qint16(progressivo)))},
            {"Creditore", Variant("Rossi Mario")},
            {"Debitore", Variant(QString::fromUtf8("Società \"Beta\" S.r.l."))},
            {"Causale", Variant("Fattura n. 12; saldo")},
            {"Euro", Variant(euro)},
            {"UltimaModifica", Variant(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)))}};
}

// Columns of a complete answer set; each case overrides what it needs.
Campi risposte(const Campi &diverse)
{
    Campi c = {
        {"DataInizio", Variant(QDate(1995, 3, 1))},
        {"DataFine", Variant(QDate(2001, 12, 31))},
        {"TipoCredito", Variant::integer(1)},
        {"MaggiorDanno", Variant(false)},
        {"Rendistato", Variant(false)},
        {"Rendimento_BOT", Variant(false)},
        {"RivalutazioneSuCapitale", Variant(true)},
        {"RivalutazioneSoloSuCapitale", Variant(false)},
        {"IndiciDaUtilizzare", Variant::integer(2)},
        {"RivalutazioneEInteressi", Variant(true)},
        {"CalcoloSuCapitaleRivalutato", Variant(true)},
        {"RivalutazioneViaVia", Variant(true)},
        {"Metodo", Variant::integer(1)},
        {"PeriodoRivalutazione", Variant::integer(2)},
        {"TipoTasso", Variant::integer(1)},
        {"InteresseLegale", Variant(false)},
        {"TassoFisso", Variant::byte(0)},
        {"TassoConvenzionale", Variant::currency(0)},
        {"TassoDaUtilizzare", Variant::integer(5)},
        {"TassoDaUtilizzare_19_1_9", Variant("UFFI")},
        {"TipoVariazioneTasso", Variant::integer(1)},
        {"VariazioneTasso", Variant::currency(1.5)},
        {"TassoMinimo", Variant::currency(2.25)},
        {"TassoDebitore", Variant::integer(1)},
        {"GiorniInAnno", Variant::integer(360)},
        {"MesiDi30GG", Variant(true)},
        {"Anatocismo", Variant::integer(2)},
        {"VerificaUsura", Variant::integer(1)},
        {"SuperamentoSoglia", Variant::integer(0)},
        {"TipoTasso_Deb", Variant::integer(0)},
        {"InteresseLegale_Deb", Variant(true)},
        {"TassoFisso_Deb", Variant::byte(0)},
        {"TassoConvenzionale_Deb", Variant::currency(0)},
        {"TassoDaUtilizzare_Deb", Variant::integer(255)},
        {"TassoDaUtilizzare_19_1_9_Deb", Variant("")},
        {"TipoVariazioneTasso_Deb", Variant::integer(0)},
        {"VariazioneTasso_Deb", Variant::currency(0)},
        {"TassoMinimo_Deb", Variant::currency(0)},
        {"Movimenti", Variant::integer(3)},
        {"Annotazioni", Variant("Note con \"virgolette\" e 'apici'")},
        {"PrimoGiornoProduttivo", Variant(true)},
        {"DecorrenzaGiornoSuccessivoCambio", Variant(false)},
        {"CalcoloTassoUsura", Variant(false)},
        {"TassoUsura", Variant::currency(0)},
    };
    for (const auto &d : diverse) {
        bool trovato = false;
        for (auto &x : c)
            if (x.first == d.first) {
                x.second = d.second;
                trovato = true;
            }
        if (!trovato)
            c << d;
    }
    return c;
}

Campi movimento(const QString &chiave, const QDate &data, double anticipo, double anticipoE,
                const char *valuta, float tasso, float tassoDeb, const QString &causale,
                bool capitale = false, bool accessorio = false)
{
    return {{"Tasso", Variant::single(tasso)},
            {"TassoSoglia", Variant::currency(0)},
            {"Tasso_Deb", Variant::single(tassoDeb)},
            {"Data", Variant(data)},
            {"Anticipo", Variant(anticipo)},
            {"AnticipoE", Variant(anticipoE)},
            {"Chiave", Variant(chiave)},
            {"Causale", Variant(causale)},
            {"TassoAuto", Variant(false)},
            {"ValutaOriginaria", Variant(valuta)},
            {"ImputazioneACapitale", Variant(capitale)},
            {"TassoDebitore", Variant(false)},
            {"Accessorio", Variant(accessorio)},
            {"TassoMinimo", Variant(false)},
            {"TassoMinimo_Deb", Variant(false)}};
}

// A case in lire under progressive number 3 only, with three movements: a
// lire payment imputed to capital (2,000,000 / 1936.27 = 1032.91380), a new
// sum in euro, an accessory sum in lire (150,000 / 1936.27 = 77.46853).
void praticaLire(dao::Database &db)
{
    Campi c = testata(7, 2001, 3, false);
    // 10,000,000 / 1936.27 = 5164.56899; 12,000,000 / 1936.27 = 6197.48279.
    c << risposte({{"FineCapitalizzazione", Variant(QDate(1999, 12, 31))},
                   {"Capitale", Variant(10000000.0)},
                   {"CapitaleE", Variant(5164.56899)},
                   {"Precetto", Variant(12000000.0)},
                   {"PrecettoE", Variant(6197.48279)}});
    inserisci(db, "Dati", c);
    inserisci(
        db, "ScalTot",
        movimento(kChiaveLire, QDate(1996, 6, 10), -2000000, -1032.9138, "L", 5.5f, 0, "Acconto", true));
    inserisci(db, "ScalTot",
              movimento(kChiaveLire, QDate(1999, 1, 1), 0, 1000, "E", 5.25f, 0,
                        QString::fromUtf8("Nuova fornitura €")));
    inserisci(db, "ScalTot",
              movimento(kChiaveLire, QDate(2000, 7, 15), 150000, 77.46853, "L", 4.75f, 0, "Spese legali",
                        false, true));
}

// A case in euro with the Euribor family on the creditor side, a decreased
// rate, the usury check with a category, stale lire amounts that the save
// must keep.
void praticaEuro(dao::Database &db)
{
    inserisci(
        db, "CategorieOperazioni",
        {{"IDCategoriaOperazione", Variant(4)}, {"CategoriaOperazione", Variant("Mutui a tasso variabile")}});
    Campi c = testata(8, 2024, 1, true);
    c << risposte({{"Capitale", Variant(999.0)},
                   {"Precetto", Variant(888.0)},
                   {"CapitaleE", Variant(15000.5)},
                   {"PrecettoE", Variant(16000.75)},
                   {"DataInizio", Variant(QDate(2020, 1, 31))},
                   {"DataFine", Variant(QDate(2024, 2, 29))},
                   {"TipoCredito", Variant::integer(0)},
                   {"MaggiorDanno", Variant(true)},
                   {"Rendistato", Variant(false)},
                   {"Rendimento_BOT", Variant(true)},
                   {"TipoTasso", Variant::integer(2)},
                   {"TassoFisso", Variant::byte(0)},
                   {"TassoDaUtilizzare_19_1_9", Variant("EURIBOR")},
                   {"Euribor_Colonna", Variant("3 mesi")},
                   {"Euribor_Frequenza", Variant("Media mensile mese per mese")},
                   {"Euribor_Giorni", Variant("365")},
                   {"TipoVariazioneTasso", Variant::integer(2)},
                   {"VariazioneTasso", Variant::currency(0.75)},
                   {"TassoMinimo", Variant::currency(0)},
                   {"TassoConvenzionale", Variant::currency(8.125)},
                   {"GiorniInAnno", Variant::integer(365)},
                   {"MesiDi30GG", Variant(false)},
                   {"Anatocismo", Variant::integer(0)},
                   {"VerificaUsura", Variant::integer(0)},
                   {"SuperamentoSoglia", Variant::integer(1)},
                   {"CategoriaOperazione", Variant("Mutui a tasso variabile")},
                   {"Movimenti", Variant::integer(1)},
                   {"DecorrenzaGiornoSuccessivoCambio", Variant(true)}});
    inserisci(db, "Dati", c);
    inserisci(db, "ScalTot",
              movimento(kChiaveEuro, QDate(2021, 3, 15), 0, -500, "E", 3.125f, 0, "Rata \"marzo\"", false));
}

// A case with a debtor rate in bands, a conventional creditor rate in bands,
// a stored implied-usury rate, debtor Euribor options that the save keeps
// because the debtor family is not Euribor.
void praticaDebitore(dao::Database &db)
{
    Campi c = testata(9, 2023, 1, true);
    c << risposte({{"CapitaleE", Variant(2500.0)},
                   {"PrecettoE", Variant(0.0)},
                   {"TassoFisso", Variant::byte(2)},
                   {"TassoDaUtilizzare_19_1_9", Variant("LIBERO")},
                   {"TassoConvenzionale", Variant::currency(6.5)},
                   {"TassoUsura", Variant::currency(4.5)},
                   {"TassoDebitore", Variant::integer(0)},
                   {"TipoTasso_Deb", Variant::integer(1)},
                   {"InteresseLegale_Deb", Variant(false)},
                   {"TassoFisso_Deb", Variant::byte(2)},
                   {"TassoConvenzionale_Deb", Variant::currency(12.5)},
                   {"TassoDaUtilizzare_19_1_9_Deb", Variant("")},
                   {"Euribor_Colonna_Deb", Variant("1 mese")},
                   {"Euribor_Frequenza_Deb", Variant("Ultimo giorno di ogni mese")},
                   {"Euribor_Giorni_Deb", Variant("365")},
                   {"TipoVariazioneTasso_Deb", Variant::integer(1)},
                   {"VariazioneTasso_Deb", Variant::currency(0.5)},
                   {"TassoMinimo_Deb", Variant::currency(1.25)},
                   {"Movimenti", Variant::integer(2)}});
    inserisci(db, "Dati", c);
    inserisci(db, "ScalTot",
              movimento(kChiaveDebitore, QDate(2023, 2, 1), 0, -3000, "E", 6.5f, 12.5f, "Addebito", false));
    inserisci(db, "ScalTot",
              movimento(kChiaveDebitore, QDate(2023, 4, 1), 0, 1200, "E", 6.5f, 11.75f, "Versamento"));
    inserisci(db, "Scaglioni",
              {{"IDScaglione", Variant(1)},
               {"Chiave", Variant(kChiaveDebitore)},
               {"DataInizio", Variant(QDate(2023, 1, 1))},
               {"TassoDebitore", Variant(true)}});
}

// A case as the header window leaves it: only the header fields; every
// other column holds its default or no value.
void praticaNull(dao::Database &db)
{
    inserisci(db, "Dati", testata(10, 2025, 1, false));
}

// Rows of another case, which no save of ours may touch.
void altraPratica(dao::Database &db)
{
    Campi c = testata(99, 2020, 1, true);
    c << risposte({});
    inserisci(db, "Dati", c);
    inserisci(db, "ScalTot", movimento(kAltraChiave, QDate(2020, 1, 1), 0, 10, "E", 1, 0, "Altro"));
    inserisci(
        db, "RaccoltaInformazioni",
        {{"Chiave", Variant(kAltraChiave)}, {"Pannello", Variant::integer(0)}, {"Valore", Variant("x")}});
}

Riga rigaDati(const QString &chiave)
{
    return righe(*dbArchivio, "SELECT * FROM Dati WHERE Chiave = ?;", {Variant(chiave)}).value(0);
}

QList<Riga> movimentiArchiviati(const QString &chiave)
{
    return righe(*dbArchivio, "SELECT * FROM ScalTot WHERE Chiave = ? ORDER BY Data;", {Variant(chiave)});
}

QStringList testiRiepilogo()
{
    QStringList t;
    for (int n = 0; n < 35; ++n)
        t << QStringLiteral("Voce %1").arg(n + 1);
    return t;
}

// Opens, loads, ends the data entry and saves the case; returns the answers of the loading.
RisposteInserimento caricaESalva(const QString &chiave, EsitoSalvataggio *esito = nullptr)
{
    apriDaElenco(chiave);
    RisposteInserimento r;
    CaricaPratica("Modifica", chiave, r);
    const QList<RigaMovimento> griglia = righeGriglia();
    riportaRisposte(r, *dbArchivio);
    DatiSalvataggio dati;
    dati.testiRiepilogo = testiRiepilogo();
    dati.righeMovimento = griglia;
    dati.bTas_Euribor = euriborCreditore(r);
    dati.bTas_Euribor_Deb = euriborDebitore(r);
    dati.euribor = r.euribor; // the entry's options as the loading gave them
    dati.euribor_Deb = r.euribor_Deb;
    const EsitoSalvataggio e = SalvaPratica(dati);
    EXPECT_TRUE(e.salvata) << e.errore.toStdString();
    if (esito)
        *esito = e;
    return r;
}

void confrontaRighe(const Riga &prima, const Riga &dopo, const QStringList &escluse = {})
{
    ASSERT_FALSE(prima.isEmpty());
    ASSERT_EQ(prima.keys(), dopo.keys());
    for (auto it = prima.begin(); it != prima.end(); ++it) {
        if (escluse.contains(it.key()))
            continue;
        const Variant &b = dopo.value(it.key());
        EXPECT_EQ(it.value().isNull(), b.isNull()) << it.key().toStdString();
        if (!it.value().isNull() && !b.isNull()) {
            EXPECT_EQ(it.value().toString(), b.toString()) << it.key().toStdString();
        }
    }
}

void confrontaMovimenti(const QList<Riga> &prima, const QList<Riga> &dopo)
{
    ASSERT_EQ(prima.size(), dopo.size());
    for (int i = 0; i < prima.size(); ++i)
        confrontaRighe(prima[i], dopo[i]);
}

// Load -> save -> load: the stored rows come back field by field, and the
// second loading gives the same answers, record fields and Euribor options.
void giroCompleto(const QString &chiave, const QStringList &colonneCambiate = {})
{
    const Riga datiPrima = rigaDati(chiave);
    const QList<Riga> movPrima = movimentiArchiviati(chiave);

    const RisposteInserimento prima = caricaESalva(chiave);
    const RecordPratica recordPrima = PraticaCorrente;

    // Every field comes back but the time of the last save, which is this save's.
    confrontaRighe(datiPrima, rigaDati(chiave), colonneCambiate + QStringList{"UltimaModifica"});
    EXPECT_GE(rigaDati(chiave).value("UltimaModifica").toDateTime(), QDateTime::currentDateTime().addSecs(-60));
    confrontaMovimenti(movPrima, movimentiArchiviati(chiave));

    apriDaElenco(chiave);
    RisposteInserimento dopo;
    CaricaPratica("Modifica", chiave, dopo);
    EXPECT_TRUE(dopo == prima);
    for (int k = 0; k < 35; ++k)
        EXPECT_EQ(dopo.RispostePratica[k], prima.RispostePratica[k]) << "slot " << k;
    EXPECT_EQ(PraticaCorrente.TassoUsura, recordPrima.TassoUsura);
    EXPECT_EQ(PraticaCorrente.Movimenti, recordPrima.Movimenti);
    EXPECT_EQ(PraticaCorrente.Annotazioni, recordPrima.Annotazioni);
    EXPECT_EQ(dopo.euribor, prima.euribor);
    EXPECT_EQ(dopo.euribor_Deb, prima.euribor_Deb);
}

} // namespace

TEST_P(ArchivioPratiche, RoundTripLireCaseUnderProgressiveThree)
{
    praticaLire(*dbArchivio);
    altraPratica(*dbArchivio);
    const Riga altraPrima = rigaDati(kAltraChiave);

    giroCompleto(kChiaveLire);

    // What the loading gave, checked by hand against the fixture.
    RisposteInserimento r;
    apriDaElenco(kChiaveLire);
    CaricaPratica("Modifica", kChiaveLire, r);
    EXPECT_EQ(r.optValuta, 0);
    EXPECT_EQ(r.intValuta, 0);
    EXPECT_DOUBLE_EQ(r.txtCapitale, 10000000);
    EXPECT_DOUBLE_EQ(r.txtPrecetto, 12000000);
    EXPECT_EQ(r.txtDataInizio, QString("01-03-1995"));
    EXPECT_EQ(r.RispostePratica[17].toInt(), 3);  // UFFI
    EXPECT_EQ(r.RispostePratica[25].toInt(), -1); // no debtor family
    EXPECT_EQ(r.txtPunti, QString("1,5"));
    EXPECT_EQ(r.txtTassoMin, QString("2,25"));
    EXPECT_EQ(r.optGiorniInAnno, 1);
    EXPECT_EQ(r.intGiorniInAnno, 360);
    EXPECT_EQ(r.optTassoUsura, 1);
    EXPECT_EQ(r.txtFineCapitalizzazione, QString("31-12-1999")); // half-yearly capitalisation to that day
    EXPECT_EQ(PraticaCorrente.Movimenti, 3);
    EXPECT_EQ(r.arrPassiVisitati[0], -1);
    EXPECT_EQ(r.arrPassiVisitati[35], -1);

    // The other case is untouched.
    confrontaRighe(altraPrima, rigaDati(kAltraChiave));
    EXPECT_EQ(movimentiArchiviati(kAltraChiave).size(), 1);
    EXPECT_EQ(
        righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni WHERE Chiave = ?;", {Variant(kAltraChiave)})
            .size(),
        1);
}

TEST_P(ArchivioPratiche, RoundTripEuroCaseKeepsLireFieldsAndEuribor)
{
    praticaEuro(*dbArchivio);
    giroCompleto(kChiaveEuro);

    const Riga d = rigaDati(kChiaveEuro);
    EXPECT_DOUBLE_EQ(d.value("Capitale").toDouble(), 999); // the other currency's pair is kept
    EXPECT_DOUBLE_EQ(d.value("Precetto").toDouble(), 888);
    EXPECT_DOUBLE_EQ(d.value("VariazioneTasso").toDouble(), 0.75); // stored without sign
    EXPECT_EQ(d.value("Euribor_Colonna").toString(), QString("3 mesi"));
    EXPECT_EQ(d.value("CategoriaOperazione").toString(), QString("Mutui a tasso variabile"));

    RisposteInserimento r;
    apriDaElenco(kChiaveEuro);
    CaricaPratica("Modifica", kChiaveEuro, r);
    EXPECT_EQ(r.optSoloInteressi, 3); // greater damage against BOT
    EXPECT_EQ(r.optTipoTasso, 2);
    EXPECT_EQ(r.RispostePratica[17].toInt(), 11); // EURIBOR
    EXPECT_EQ(r.optSegnoTasso, 2);
    EXPECT_EQ(r.optTassoUsura, 0);
    EXPECT_EQ(r.optSuperamentoSoglia, 1);
    EXPECT_EQ(r.categoriaOperazione.value_or(""), QString("Mutui a tasso variabile"));
    EXPECT_EQ(r.RispostePratica[34].toString(), QString("Mutui a tasso variabile"));
    EXPECT_EQ(r.txtDataFine, QString("29-02-2024"));
    EXPECT_DOUBLE_EQ(r.curTassoConvenzionale, 8.125);
}

TEST_P(ArchivioPratiche, RoundTripDebtorRateAndBands)
{
    praticaDebitore(*dbArchivio);
    const QList<Riga> scaglioniPrima = righe(*dbArchivio, "SELECT * FROM Scaglioni;");
    giroCompleto(kChiaveDebitore);

    RisposteInserimento r;
    apriDaElenco(kChiaveDebitore);
    CaricaPratica("Modifica", kChiaveDebitore, r);
    EXPECT_TRUE(r.bTassoDebitore);
    EXPECT_EQ(r.RispostePratica[22].toInt(), 0);
    EXPECT_EQ(r.optTassoVF, 2);
    EXPECT_EQ(r.optTassoVF_Deb, 2);
    EXPECT_EQ(r.optTipoTasso_Deb, 1);
    EXPECT_EQ(r.RispostePratica[17].toInt(), 17); // LIBERO
    EXPECT_EQ(r.txtTassoConvenzionale_Deb, QString("12,5"));
    EXPECT_DOUBLE_EQ(r.curTassoConvenzionale_Deb, 12.5);
    // A stored implied-usury rate above 0 takes the place of the conventional rate.
    EXPECT_DOUBLE_EQ(r.curTassoConvenzionale, 4.5);
    EXPECT_DOUBLE_EQ(PraticaCorrente.TassoUsura, 4.5);
    EXPECT_EQ(r.euribor_Deb.Colonna, QString("1 mese"));
    // The save leaves the bands alone.
    confrontaMovimenti(scaglioniPrima, righe(*dbArchivio, "SELECT * FROM Scaglioni;"));
    const QList<Riga> mov = movimentiArchiviati(kChiaveDebitore);
    ASSERT_EQ(mov.size(), 2);
    EXPECT_FLOAT_EQ(float(mov[1].value("Tasso_Deb").toDouble()), 11.75f);
}

TEST_P(ArchivioPratiche, RoundTripCaseWithoutAnswers)
{
    praticaNull(*dbArchivio);
    RisposteInserimento r;
    apriDaElenco(kChiaveNull);
    CaricaPratica("Modifica", kChiaveNull, r);
    // Nothing but the header: the answers take the defaults of the columns.
    EXPECT_EQ(r.optValuta, 0);
    EXPECT_EQ(r.txtDataInizio, QString("  -  -    "));
    EXPECT_EQ(r.RispostePratica[2].toString(), QString("  -  -    "));
    EXPECT_EQ(r.optCredito, 0);
    EXPECT_EQ(r.optTipoTasso, 1);                  // no TipoTasso, InteresseLegale not set
    EXPECT_FALSE(r.RispostePratica[17].isValid()); // no family code: slot untouched
    EXPECT_FALSE(r.bTassoDebitore);
    EXPECT_EQ(r.intGiorniInAnno, 365);
    EXPECT_EQ(r.optGiorniInAnno, 0);
    EXPECT_EQ(r.optTassoUsura, NESSUNA_OPZIONE); // no usury answer: untouched
    EXPECT_FALSE(r.RispostePratica[32].isValid());
    EXPECT_EQ(r.euribor, RecordOpzioniEuribor{});
    EXPECT_EQ(PraticaCorrente.Movimenti, 0);

    // The save writes every answer; the columns that held no value now hold
    // what the end of data entry gave; dates and family codes stay empty.
    const Riga prima = rigaDati(kChiaveNull);
    caricaESalva(kChiaveNull);
    const Riga dopo = rigaDati(kChiaveNull);
    EXPECT_TRUE(dopo.value("DataInizio").isNull());
    EXPECT_TRUE(dopo.value("DataFine").isNull());
    EXPECT_TRUE(dopo.value("TassoDaUtilizzare_19_1_9").isNull());
    EXPECT_TRUE(dopo.value("CategoriaOperazione").isNull());
    EXPECT_EQ(dopo.value("VerificaUsura").toInt(), 1);
    EXPECT_EQ(dopo.value("TassoDebitore").toInt(), 1);
    confrontaRighe(prima, dopo,
                   {"UltimaModifica",
                    "TipoCredito",
                    "MaggiorDanno",
                    "Rendistato",
                    "Rendimento_BOT",
                    "RivalutazioneSuCapitale",
                    "RivalutazioneSoloSuCapitale",
                    "IndiciDaUtilizzare",
                    "RivalutazioneEInteressi",
                    "CalcoloSuCapitaleRivalutato",
                    "RivalutazioneViaVia",
                    "Metodo",
                    "PeriodoRivalutazione",
                    "InteresseLegale",
                    "TassoFisso",
                    "TipoVariazioneTasso",
                    "VariazioneTasso",
                    "TassoMinimo",
                    "TassoConvenzionale",
                    "GiorniInAnno",
                    "MesiDi30GG",
                    "Anatocismo",
                    "VerificaUsura",
                    "SuperamentoSoglia",
                    "Movimenti",
                    "Annotazioni",
                    "TipoTasso",
                    "TassoDebitore",
                    "InteresseLegale_Deb",
                    "TipoTasso_Deb",
                    "TassoConvenzionale_Deb",
                    "TassoFisso_Deb",
                    "TipoVariazioneTasso_Deb",
                    "VariazioneTasso_Deb",
                    "TassoMinimo_Deb",
                    "PrimoGiornoProduttivo",
                    "DecorrenzaGiornoSuccessivoCambio",
                    "CalcoloTassoUsura",
                    "TassoUsura"});

    // From here on the case round-trips exactly, usury answer included.
    giroCompleto(kChiaveNull);
}

TEST_P(ArchivioPratiche, SaveWritesSummaryAndMovementsAndKey)
{
    praticaLire(*dbArchivio);
    apriDaElenco(kChiaveLire);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r);
    riportaRisposte(r, *dbArchivio);

    // An automatic row in the statement: it gets the key, never reaches ScalTot.
    dbLavoro()->Execute("INSERT INTO Scal (Data, Causale, TassoAuto, Tasso) VALUES (?, ?, True, ?);",
                        {Variant(QDate(1997, 1, 1)), Variant("cambio tasso"), Variant::single(6)});

    DatiSalvataggio dati;
    dati.testiRiepilogo = testiRiepilogo();
    dati.testiRiepilogo[34] = TestoCompletoRiepilogo(kCategoriaLunga.left(40) + "...", kCategoriaLunga);
    dati.testiRiepilogo[0] = QString::fromUtf8("L. 10.000.000 \"capitale\"; DELETE * FROM Dati");
    // Grid rows out of date order, one payment without imputation, one empty row.
    dati.righeMovimento = {
        {"01-01-2001", "Nuovo capitale", "Euro", "100,00", "", "5,000", "", "dopo"},
        {"01-01-1996", "Pagamento", "Lire", "-1.000.000", "", "5,000", "", "senza imputazione"},
        {"", "", "", "", "", "", "", ""},
        {"01-06-1998", "Pagamento", "Lire", "-1.936.270", "ad Interessi", "5,125", "", "prima"},
    };
    const EsitoSalvataggio e = SalvaPratica(dati);
    ASSERT_TRUE(e.salvata) << e.errore.toStdString();
    EXPECT_TRUE(PraticaCorrente.PraticaSalvata);
    EXPECT_EQ(PraticaCorrente.Movimenti, 2);

    // The grid comes back sorted, without the incomplete and empty rows.
    ASSERT_EQ(e.righeMovimento.size(), 2);
    EXPECT_EQ(e.righeMovimento[0].causale, QString("prima"));
    EXPECT_EQ(e.righeMovimento[1].causale, QString("dopo"));

    const QList<Riga> sommario =
        righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni WHERE Chiave = ? ORDER BY Pannello;",
              {Variant(kChiaveLire)});
    ASSERT_EQ(sommario.size(), 35);
    for (int n = 0; n < 35; ++n)
        EXPECT_EQ(sommario[n].value("Pannello").toInt(), n);
    EXPECT_EQ(sommario[34].value("Valore").toString(), kCategoriaLunga);
    EXPECT_EQ(sommario[0].value("Valore").toString(), dati.testiRiepilogo[0]);

    const QList<Riga> mov = movimentiArchiviati(kChiaveLire);
    ASSERT_EQ(mov.size(), 2);
    EXPECT_DOUBLE_EQ(mov[0].value("Anticipo").toDouble(), -1936270);
    EXPECT_DOUBLE_EQ(mov[0].value("AnticipoE").toDouble(), -1000);
    EXPECT_EQ(mov[0].value("ValutaOriginaria").toString(), QString("L"));
    EXPECT_FALSE(mov[0].value("ImputazioneACapitale").toBool());
    EXPECT_FALSE(mov[0].value("TassoAuto").toBool());
    EXPECT_DOUBLE_EQ(mov[1].value("Anticipo").toDouble(), 0);
    EXPECT_DOUBLE_EQ(mov[1].value("AnticipoE").toDouble(), 100);
    EXPECT_EQ(mov[1].value("ValutaOriginaria").toString(), QString("E"));

    // Every row of the statement carries the key; the automatic one stays there.
    const QList<Riga> scal = righe(*dbLavoro(), "SELECT * FROM Scal;");
    EXPECT_EQ(scal.size(), 3);
    for (const Riga &s : scal)
        EXPECT_EQ(s.value("Chiave").toString(), kChiaveLire);

    // The stored count is the count of the movements stored.
    EXPECT_EQ(rigaDati(kChiaveLire).value("Movimenti").toInt(), 2);
    // The case list's "Ultimo aggiornamento" is the time of this save.
    EXPECT_GE(rigaDati(kChiaveLire).value("UltimaModifica").toDateTime(), QDateTime::currentDateTime().addSecs(-60));
}

TEST_P(ArchivioPratiche, SaveWithIncompleteDataDoesNothing)
{
    praticaLire(*dbArchivio);
    const Riga prima = rigaDati(kChiaveLire);
    apriDaElenco(kChiaveLire);
    PraticaCorrente.DatiCompleti = false;
    PraticaCorrente.PraticaSalvata = false;
    DatiSalvataggio dati;
    dati.righeMovimento = {{"", "Pagamento", "", "", "", "", "", ""}};
    const EsitoSalvataggio e = SalvaPratica(dati);
    EXPECT_FALSE(e.salvata);
    EXPECT_TRUE(e.errore.isEmpty());
    EXPECT_EQ(e.righeMovimento, dati.righeMovimento); // the grid is untouched
    EXPECT_FALSE(PraticaCorrente.PraticaSalvata);
    confrontaRighe(prima, rigaDati(kChiaveLire));
    EXPECT_EQ(movimentiArchiviati(kChiaveLire).size(), 3);
    EXPECT_TRUE(righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni;").isEmpty());
}

TEST_P(ArchivioPratiche, FailureDuringSaveLeavesStoredCaseAsItWas)
{
    praticaEuro(*dbArchivio);
    inserisci(*dbArchivio, "RaccoltaInformazioni",
              {{"Chiave", Variant(kChiaveEuro)},
               {"Pannello", Variant::integer(0)},
               {"Valore", Variant("vecchio")}});
    const Riga datiPrima = rigaDati(kChiaveEuro);
    const QList<Riga> movPrima = movimentiArchiviati(kChiaveEuro);

    apriDaElenco(kChiaveEuro);
    PraticaCorrente.PraticaSalvata = false;
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveEuro, r);
    const QList<Riga> scalPrima = righe(*dbLavoro(), "SELECT * FROM Scal ORDER BY Data;");
    riportaRisposte(r, *dbArchivio);
    PraticaCorrente.CapitaleE = 77777; // a change that must not reach the file
    PraticaCorrente.PraticaSalvata = false;
    const RecordPratica recordPrima = PraticaCorrente;

    // The causale is longer than the statement's column: the write of the
    // movements fails after Dati and the summary have been written.
    DatiSalvataggio dati;
    dati.testiRiepilogo = testiRiepilogo();
    dati.righeMovimento = {
        {"01-01-2022", "Nuovo capitale", "Euro", "10,00", "", "1,000", "", QString(300, 'x')}};
    dati.bTas_Euribor = true;
    const EsitoSalvataggio e = SalvaPratica(dati);

    EXPECT_FALSE(e.salvata);
    EXPECT_TRUE(e.errore.startsWith(QString::fromUtf8("La pratica non è stata registrata")))
        << e.errore.toStdString();
    EXPECT_TRUE(e.errore.contains("\rErrore #3163 - ")) << e.errore.toStdString();
    EXPECT_EQ(e.righeMovimento, dati.righeMovimento);
    EXPECT_TRUE(PraticaCorrente == recordPrima); // still open, still unsaved
    EXPECT_FALSE(PraticaCorrente.PraticaSalvata);

    confrontaRighe(datiPrima, rigaDati(kChiaveEuro));
    confrontaMovimenti(movPrima, movimentiArchiviati(kChiaveEuro));
    const QList<Riga> sommario =
        righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni WHERE Chiave = ?;", {Variant(kChiaveEuro)});
    ASSERT_EQ(sommario.size(), 1);
    EXPECT_EQ(sommario[0].value("Valore").toString(), QString("vecchio"));
    confrontaMovimenti(scalPrima, righe(*dbLavoro(), "SELECT * FROM Scal ORDER BY Data;"));
}

TEST_P(ArchivioPratiche, FailureWhileStoringMovementsRestoresTheOldOnes)
{
    praticaLire(*dbArchivio);
    const Riga datiPrima = rigaDati(kChiaveLire);
    const QList<Riga> movPrima = movimentiArchiviati(kChiaveLire);
    // The engine refuses one row of the last step, after the case's old
    // movements have been deleted.
    char *msg = nullptr;
    ASSERT_EQ(sqlite3_exec(dbArchivio->handle(),
                           "CREATE TRIGGER guasto BEFORE INSERT ON ScalTot WHEN NEW.Causale = 'guasto' "
                           "BEGIN SELECT RAISE(ABORT, 'guasto iniettato'); END;",
                           nullptr, nullptr, &msg),
              SQLITE_OK)
        << (msg ? msg : "");

    apriDaElenco(kChiaveLire);
    PraticaCorrente.PraticaSalvata = false;
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r);
    riportaRisposte(r, *dbArchivio);
    PraticaCorrente.Capitale = 1;
    QList<RigaMovimento> griglia = righeGriglia();
    griglia << RigaMovimento{"01-01-2001", "Nuovo capitale", "Lire", "5", "", "1,000", "", "guasto"};
    const RecordPratica recordPrima = PraticaCorrente;
    const EsitoSalvataggio e = SalvaPratica(DatiSalvataggio{testiRiepilogo(), griglia, true, false, false});

    EXPECT_FALSE(e.salvata);
    EXPECT_TRUE(e.errore.contains("\rErrore #")) << e.errore.toStdString();
    EXPECT_TRUE(PraticaCorrente == recordPrima);
    confrontaRighe(datiPrima, rigaDati(kChiaveLire));
    confrontaMovimenti(movPrima, movimentiArchiviati(kChiaveLire));
    EXPECT_TRUE(righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni;").isEmpty());
    // The statement is as the loading left it: three user rows, no key changed.
    EXPECT_EQ(righe(*dbLavoro(), "SELECT * FROM Scal;").size(), 3);
}

TEST_P(ArchivioPratiche, SaveOfACaseMissingFromTheArchiveReportsTheError)
{
    praticaLire(*dbArchivio);
    apriDaElenco(kChiaveLire);
    PraticaCorrente.ProgressivoPratica = 1; // no such row
    PraticaCorrente.PraticaSalvata = false;
    const EsitoSalvataggio e = SalvaPratica(DatiSalvataggio{testiRiepilogo(), {}, true, false, false});
    EXPECT_FALSE(e.salvata);
    EXPECT_TRUE(e.errore.contains("Errore #3021 - ")) << e.errore.toStdString();
    EXPECT_FALSE(PraticaCorrente.PraticaSalvata);
    EXPECT_EQ(movimentiArchiviati(kChiaveLire).size(), 3);
}

TEST_P(ArchivioPratiche, SaveFamilyCodesAndUsuryFlags)
{
    praticaEuro(*dbArchivio);
    apriDaElenco(kChiaveEuro);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveEuro, r);
    riportaRisposte(r, *dbArchivio);

    struct Caso {
        int famiglia;
        qint32 categoria;
        const char *codice;
        const char *categoriaAttesa;
    };
    // 255 (not answered) keeps the stored code; -1 keeps the stored category;
    // a category number missing from the table stores "#ERR#".
    const Caso casi[] = {
        {11, -1, "EURIBOR", "Mutui a tasso variabile"}, {-1, -1, "", "Mutui a tasso variabile"},
        {255, -1, "", "Mutui a tasso variabile"},       {0, 12345, "MORA7", "#ERR#"},
        {255, 4, "MORA7", "Mutui a tasso variabile"},
    };
    for (const Caso &c : casi) {
        PraticaCorrente.TassoDaUtilizzare = qint16(c.famiglia);
        PraticaCorrente.IDCategoriaOperazione = c.categoria;
        PraticaCorrente.VerificaUsura = c.famiglia == 0;
        PraticaCorrente.TassoDebitore = c.famiglia == 0;
        PraticaCorrente.VariazioneTasso = -1.5;
        PraticaCorrente.VariazioneTasso_Deb = -0.25;
        ASSERT_TRUE(SalvaPratica(DatiSalvataggio{testiRiepilogo(), {}, true, false, false}).salvata);
        const Riga d = rigaDati(kChiaveEuro);
        EXPECT_EQ(d.value("TassoDaUtilizzare_19_1_9").toString(), QString(c.codice)) << c.famiglia;
        EXPECT_EQ(d.value("CategoriaOperazione").toString(), QString(c.categoriaAttesa)) << c.famiglia;
        EXPECT_EQ(d.value("VerificaUsura").toInt(), c.famiglia == 0 ? 0 : 1);
        EXPECT_EQ(d.value("TassoDebitore").toInt(), c.famiglia == 0 ? 0 : 1);
        EXPECT_DOUBLE_EQ(d.value("VariazioneTasso").toDouble(), 1.5);
        EXPECT_DOUBLE_EQ(d.value("VariazioneTasso_Deb").toDouble(), 0.25);
        // Not the Euribor family on this save: the stored options stay.
        EXPECT_EQ(d.value("Euribor_Colonna").toString(), QString("3 mesi"));
    }
}

TEST_P(ArchivioPratiche, LoadingEdgeCases)
{
    Campi c = testata(11, 2022, 2, true);
    c << risposte({{"Euribor_Colonna", Variant("9 mesi")},
                   {"Euribor_Frequenza", Variant("Ultimo giorno di ogni mese")},
                   {"Euribor_Giorni", Variant("")},
                   {"GiorniInAnno", Variant::integer(0)},
                   {"TipoTasso", Variant()},
                   {"InteresseLegale", Variant(true)},
                   {"TassoDaUtilizzare_19_1_9", Variant("SCONOSCIUTA")},
                   {"TassoDaUtilizzare_19_1_9_Deb", Variant()},
                   {"Anatocismo", Variant()}});
    inserisci(*dbArchivio, "Dati", c);
    RisposteInserimento r;
    r.RispostePratica[17] = 8;
    r.RispostePratica[25] = 9;
    r.euribor = {"2 mesi", "x", "365"};
    CaricaPratica("Duplica", ChiavePratica(11, 2022, 2), r);
    EXPECT_EQ(r.euribor, RecordOpzioniEuribor{}); // empty Giorni: all three defaults
    EXPECT_EQ(r.intGiorniInAnno, 365);
    EXPECT_EQ(r.optGiorniInAnno, 0);
    EXPECT_EQ(r.optTipoTasso, 0); // no TipoTasso, legal rate
    EXPECT_EQ(r.RispostePratica[15].toInt(), 0);
    EXPECT_EQ(r.RispostePratica[17].toInt(), 8); // unknown code: slot unchanged
    EXPECT_EQ(r.RispostePratica[25].toInt(), 9); // no value: slot unchanged
    EXPECT_EQ(r.optCapit, 0);
    EXPECT_EQ(r.RispostePratica[31].toInt(), 0);
    EXPECT_EQ(r.optValuta, 1);
    EXPECT_TRUE(bEuro);
}

TEST_P(ArchivioPratiche, NewCaseStartsInEuroWithoutTouchingTheDatabase)
{
    praticaLire(*dbArchivio);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r); // lire is current, Scal holds rows
    EXPECT_FALSE(bEuro);
    PraticaCorrente.Annotazioni = "vecchie";
    PraticaCorrente.Movimenti = 3;
    RisposteInserimento nuova;
    nuova.arrPassiVisitati[4] = 7;
    nuova.bControlloInCorso = true;
    CaricaPratica("Nuovo", QString(), nuova);
    EXPECT_EQ(nuova.optValuta, 1);
    EXPECT_EQ(nuova.intValuta, 1);
    EXPECT_TRUE(bEuro);
    EXPECT_TRUE(nuova.bCreditoDiValuta);
    EXPECT_TRUE(nuova.bRivalutazioneEInteressi);
    EXPECT_TRUE(nuova.bInteresseLegale);
    EXPECT_TRUE(nuova.bInteresseLegale_Deb);
    EXPECT_TRUE(nuova.bPrimoGiornoProduttivo);
    EXPECT_TRUE(nuova.bDecorrenzaGiornoSuccessivoCambio);
    EXPECT_EQ(nuova.intTassoDaUtilizzare, 255);
    EXPECT_EQ(nuova.intGiorniInAnno, 365);
    EXPECT_EQ(nuova.arrPassiVisitati[4], -1);
    EXPECT_FALSE(nuova.bControlloInCorso);
    EXPECT_TRUE(PraticaCorrente.Annotazioni.isEmpty());
    EXPECT_EQ(PraticaCorrente.Movimenti, 3); // a new case leaves the count and Scal alone
    EXPECT_EQ(righe(*dbLavoro(), "SELECT * FROM Scal;").size(), 3);
}

TEST_P(ArchivioPratiche, LoadingReplacesTheStatement)
{
    praticaLire(*dbArchivio);
    praticaEuro(*dbArchivio);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r);
    EXPECT_EQ(PraticaCorrente.Movimenti, 3);
    CaricaPratica("Modifica", kChiaveEuro, r);
    EXPECT_EQ(PraticaCorrente.Movimenti, 1);
    const QList<Riga> scal = righe(*dbLavoro(), "SELECT * FROM Scal;");
    ASSERT_EQ(scal.size(), 1);
    EXPECT_EQ(scal[0].value("Causale").toString(), QString("Rata \"marzo\""));
    EXPECT_EQ(scal[0].value("Chiave").toString(), kChiaveEuro);
    if (bRete) { // the case database's own statement is not touched in network mode
        EXPECT_TRUE(righe(*dbArchivio, "SELECT * FROM Scal;").isEmpty());
    }
}

TEST_P(ArchivioPratiche, LoadingACaseWithoutMovementsEmptiesTheStatement)
{
    praticaLire(*dbArchivio);
    praticaNull(*dbArchivio);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r);
    CaricaPratica("Modifica", kChiaveNull, r);
    EXPECT_EQ(PraticaCorrente.Movimenti, 0);
    EXPECT_TRUE(righe(*dbLavoro(), "SELECT * FROM Scal;").isEmpty());
}

TEST_P(ArchivioPratiche, LoadingAMissingKeyChangesNothing)
{
    praticaLire(*dbArchivio);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r);
    RisposteInserimento vuote;
    try {
        CaricaPratica("Modifica", ChiavePratica(7, 2001, 1), vuote);
        FAIL() << "no error";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::NoCurrentRecord);
    }
    EXPECT_TRUE(vuote == RisposteInserimento{});
    EXPECT_EQ(righe(*dbLavoro(), "SELECT * FROM Scal;").size(), 3);
}

// Opening a case copies its movements into the statement (into the work
// database of a network installation a row at a time): one commit, whatever
// the movements, and never a statement left empty between the two.
TEST_P(ArchivioPratiche, LoadingACaseCommitsItsStatementOnceWhateverItsMovements)
{
    praticaEuro(*dbArchivio); // one movement
    quint64 commit[2] = {};
    for (int k = 0; k < 2; ++k) {
        if (k == 1)
            for (int i = 0; i < 40; ++i)
                inserisci(*dbArchivio, "ScalTot",
                          movimento(kChiaveEuro, QDate(2021, 4, 1).addDays(i), 0, -10, "E", 3.125f, 0, "Rata"));
        apriDaElenco(kChiaveEuro);
        RisposteInserimento r;
        const dao::Conteggi prima = dao::conteggi();
        CaricaPratica("Modifica", kChiaveEuro, r);
        commit[k] = (dao::conteggi() - prima).commit;
        EXPECT_EQ(righeGriglia().size(), k == 0 ? 1 : 41);
    }
    EXPECT_EQ(commit[1], commit[0]);
    EXPECT_LE(commit[1], 2u);
}

#ifdef Q_OS_UNIX
namespace
{

// The engine's hook on each statement it starts: the process is killed as it
// starts writing the case's movements into the archive, after the case's row,
// its summary and the deletion of its old movements.
int uccidiAlleScritturaDeiMovimenti(unsigned, void *, void *istruzione, void *)
{
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(istruzione))).toUpper();
    if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("SCALTOT")))
        ::raise(SIGKILL);
    return 0;
}

} // namespace

TEST_P(ArchivioPratiche, ACaseKilledPartWayThroughItsSaveReopensAsLastSaved)
{
    praticaEuro(*dbArchivio);
    caricaESalva(kChiaveEuro); // the last version saved whole
    const Riga datiSalvati = rigaDati(kChiaveEuro);
    const QList<Riga> movSalvati = movimentiArchiviati(kChiaveEuro);
    const QList<Riga> sommarioSalvato =
        righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni WHERE Chiave = ? ORDER BY Pannello;",
              {Variant(kChiaveEuro)});
    ASSERT_EQ(movSalvati.size(), 1);
    ASSERT_EQ(sommarioSalvato.size(), 35);

    // A new version: another capital, another summary, other movements.
    apriDaElenco(kChiaveEuro);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveEuro, r);
    riportaRisposte(r, *dbArchivio);
    PraticaCorrente.CapitaleE = 77777;
    DatiSalvataggio dati;
    dati.testiRiepilogo = testiRiepilogo();
    for (QString &t : dati.testiRiepilogo)
        t += QStringLiteral(" (nuova)");
    dati.righeMovimento = {{"01-01-2022", "Nuovo capitale", "Euro", "10,00", "", "1,000", "", "nuovo"},
                           {"01-02-2022", "Pagamento", "Euro", "-5,00", "ad Interessi", "1,000", "", "nuovo"}};
    dati.bTas_Euribor = true;
    dati.euribor = r.euribor;

    const QString file = dbArchivio->path();
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // A page cache of one page: what the save has written reaches the
        // file before it is killed, as on a long save.
        sqlite3_exec(dbArchivio->handle(), "PRAGMA cache_size = 1", nullptr, nullptr, nullptr);
        sqlite3_trace_v2(dbArchivio->handle(), SQLITE_TRACE_STMT, uccidiAlleScritturaDeiMovimenti, nullptr);
        SalvaPratica(dati);
        _exit(3); // not killed: the save never reached its movements
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << "the save was not killed part-way";

    // The program starts again on the same archive.
    dbArchivio.reset();
    dbArchivio = dao::Database::open(file);
    confrontaRighe(datiSalvati, rigaDati(kChiaveEuro));
    confrontaMovimenti(movSalvati, movimentiArchiviati(kChiaveEuro));
    const QList<Riga> sommario =
        righe(*dbArchivio, "SELECT * FROM RaccoltaInformazioni WHERE Chiave = ? ORDER BY Pannello;",
              {Variant(kChiaveEuro)});
    confrontaMovimenti(sommarioSalvato, sommario);

    // Opened from the case list, it is the version saved: its capital, its movement.
    apriDaElenco(kChiaveEuro);
    RisposteInserimento riaperta;
    CaricaPratica("Modifica", kChiaveEuro, riaperta);
    EXPECT_DOUBLE_EQ(riaperta.txtCapitale, 15000.5);
    const QList<RigaMovimento> griglia = righeGriglia();
    ASSERT_EQ(griglia.size(), 1);
    EXPECT_EQ(griglia[0].data, QString("15-03-2021"));
    EXPECT_EQ(griglia[0].causale, QString("Rata \"marzo\""));
}
#endif

INSTANTIATE_TEST_SUITE_P(Locale, ArchivioPratiche, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Rete, ArchivioPratiche, ::testing::Values(true));

// An archive of an earlier release that gives case 7/2001-3's key to another
// case too: saving either would write over the movements of the other, so
// the save is refused, naming both in words, and nothing changes.
TEST_P(ArchivioPratiche, SaveOfACaseWhoseKeyAnotherCaseHoldsIsRefused)
{
    praticaLire(*dbArchivio);
    if (dbArchivio->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")) != dao::IndexHealth::Absent)
        dbArchivio->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
    dbArchivio->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave) VALUES (2001, 12, "
                                       "1, ?);"),
                        {Variant(kChiaveLire)});
    const QList<Riga> movPrima = movimentiArchiviati(kChiaveLire);
    apriDaElenco(kChiaveLire);
    PraticaCorrente.PraticaSalvata = false;
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveLire, r);
    riportaRisposte(r, *dbArchivio);
    const EsitoSalvataggio e = SalvaPratica(DatiSalvataggio{testiRiepilogo(), righeGriglia(), true, false, false});

    EXPECT_FALSE(e.salvata);
    // The program's own refusal, in words alone: no engine error number.
    EXPECT_TRUE(e.errore.startsWith(
        QStringLiteral("La pratica 7/2001-3 non si può registrare: ha la stessa chiave della pratica 12/2001")))
        << e.errore.toStdString();
    EXPECT_FALSE(e.errore.contains(QStringLiteral("Errore #"))) << e.errore.toStdString();
    confrontaMovimenti(movPrima, movimentiArchiviati(kChiaveLire));
}

// A case holds the movements it was saved with past what a 16-bit count
// reaches: at the limit and one past it, saved and loaded again (every row
// in the statement, the count saying so), none is lost.
TEST_P(ArchivioPratiche, ACountOfMovementsAtAndPastThe16BitLimitSurvivesSaveAndLoad)
{
    praticaEuro(*dbArchivio);
    for (const int n : {32767, 32768}) {
        SCOPED_TRACE(n);
        apriDaElenco(kChiaveEuro);
        RisposteInserimento r;
        CaricaPratica("Modifica", kChiaveEuro, r);
        riportaRisposte(r, *dbArchivio);
        DatiSalvataggio dati;
        dati.testiRiepilogo = testiRiepilogo();
        dati.bTas_Euribor = euriborCreditore(r);
        dati.euribor = r.euribor;
        for (int i = 0; i < n; ++i)
            dati.righeMovimento << RigaMovimento{"15-03-2021", "Pagamento", "Euro", "-0,10", "al Capitale",
                                                 "1,000", "", QStringLiteral("Acconto %1").arg(i + 1)};
        const EsitoSalvataggio e = SalvaPratica(dati);
        ASSERT_TRUE(e.salvata) << e.errore.toStdString();
        EXPECT_EQ(PraticaCorrente.Movimenti, n);
        EXPECT_EQ(rigaDati(kChiaveEuro).value("Movimenti").toLong(), n);

        apriDaElenco(kChiaveEuro);
        RisposteInserimento riaperta;
        CaricaPratica("Modifica", kChiaveEuro, riaperta);
        EXPECT_EQ(PraticaCorrente.Movimenti, n);
        const QList<RigaMovimento> griglia = righeGriglia();
        ASSERT_EQ(griglia.size(), n);
        EXPECT_EQ(griglia.last().importo, QStringLiteral("-0,10"));
    }
}

// A grid that did not take every movement the case had stored is never
// saved over them: the save refuses, in words, and the stored rows stay.
TEST_P(ArchivioPratiche, AGridThatDidNotTakeEveryStoredMovementIsNeverSavedOverThem)
{
    praticaEuro(*dbArchivio);
    caricaESalva(kChiaveEuro);
    const Riga datiPrima = rigaDati(kChiaveEuro);
    const QList<Riga> movPrima = movimentiArchiviati(kChiaveEuro);
    ASSERT_EQ(movPrima.size(), 1);

    apriDaElenco(kChiaveEuro);
    RisposteInserimento r;
    CaricaPratica("Modifica", kChiaveEuro, r);
    riportaRisposte(r, *dbArchivio);
    DatiSalvataggio dati;
    dati.testiRiepilogo = testiRiepilogo();
    dati.movimentiCaricati = false; // the grid holds the capital row alone
    const EsitoSalvataggio e = SalvaPratica(dati);

    EXPECT_FALSE(e.salvata);
    EXPECT_TRUE(e.errore.contains(MessaggioMovimentiNonCaricati())) << e.errore.toStdString();
    confrontaMovimenti(movPrima, movimentiArchiviati(kChiaveEuro));
    confrontaRighe(datiPrima, rigaDati(kChiaveEuro));
}

// Whether each rate of a movement was typed or offered goes with the row
// from the grid to the statement, to the stored movements and back; a row
// that did not record it comes back not recorded, and so does a code no
// release writes.
TEST_P(ArchivioPratiche, WhereTheRatesCameFromGoesWithTheMovements)
{
    const QString k = QStringLiteral("000000120200001");
    auto riga = [](const char *data, OrigineTasso cred, OrigineTasso deb) {
        RigaMovimento r{QString::fromLatin1(data),   QStringLiteral("Pagamento"),    QStringLiteral("Euro"),
                        QStringLiteral("-1.000,00"), QStringLiteral("ad Interessi"), QStringLiteral("7,000"),
                        QStringLiteral("9,000"),     QStringLiteral("Acconto")};
        r.origineCred = cred;
        r.origineDeb = deb;
        return r;
    };
    using O = OrigineTasso;
    const QList<RigaMovimento> prima{riga("31-03-2020", O::Digitata, O::Offerta),
                                     riga("30-06-2020", O::Offerta, O::Digitata),
                                     riga("30-09-2020", O::Ignota, O::Ignota)};
    RegistraMovimentiInScal(prima);
    dbLavoro()->Execute(QStringLiteral("UPDATE Scal SET Chiave = ?;"), {dao::Variant(k)});
    CopiaMovimentiInScalTot();
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    CopiaMovimentiInScal(k);
    const QList<RigaMovimento> dopo = righeGriglia();
    ASSERT_EQ(dopo.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dopo[i].origineCred, prima[i].origineCred);
        EXPECT_EQ(dopo[i].origineDeb, prima[i].origineDeb);
    }
    EXPECT_EQ(OrigineTassiDalCodice(dao::Variant(9)), std::make_pair(O::Offerta, O::Digitata));
    for (const dao::Variant &v : {dao::Variant(), dao::Variant(99), dao::Variant(2.5), dao::Variant(-1),
                                  dao::Variant(QStringLiteral("x"))})
        EXPECT_EQ(OrigineTassiDalCodice(v), std::make_pair(O::Ignota, O::Ignota))
            << v.toString().toStdString();
}
