// Tiered band rates and Euribor lookups.

#include "FixtureCalcolo.h"

#include "casefile/computation/TassiTabelle.h"

namespace
{

const QString chiave = QStringLiteral("000012320210001");

} // namespace

TEST_F(FixtureCalcolo, TieredBandRate)
{
    int id = 0;
    auto banda = [&](QDate dal, QDate al, double min, double max, double tasso, bool debitore) {
        db->Execute(QStringLiteral(
                        "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimoE, "
                        "ImportoMassimoE, Tasso, TassoDebitore) VALUES (?, ?, ?, ?, ?, ?, ?, ?);"),
                    {dao::Variant(++id), dao::Variant(chiave), dao::Variant(dal), dao::Variant(al),
                     dao::Variant::currency(min), dao::Variant::currency(max), dao::Variant::currency(tasso),
                     dao::Variant(debitore)});
    };
    const QDate d(2021, 6, 1);
    EXPECT_THROW(TassoScaglione(chiave, d, true, 4000, false), ErroreCalcolo); // no band at all
    banda(QDate(2021, 1, 1), QDate(2021, 12, 31), 0, 10000, 5, false);
    banda(QDate(2021, 1, 1), QDate(2021, 12, 31), 10000.01, 100000, 7, false);
    banda(QDate(2021, 1, 1), QDate(2021, 12, 31), 0, 5000, 9, true);
    banda(QDate(2021, 1, 1), QDate(2021, 12, 31), 5000.01, 100000, 11, true);
    banda(QDate(2022, 1, 1), QDate(2022, 12, 31), 0, 20000, 4, false);
    banda(QDate(2022, 1, 1), QDate(2022, 12, 31), 20000.01, 50000, 6, false);
    struct Caso {
        QDate data;
        double importo;
        bool debitore;
        double tasso;
    } casi[] = {
        {d, 4000, false, 5},
        {d, 50000, false, 7},
        {d, 150000, false, 7},    // above every band: the top band in force
        {d, 10000.005, false, 7}, // in the gap: the top band
        {d, 0, true, 5},          // 0 takes the creditor bands
        {d, 10000, false, 5},     // a limit is inside its band
        {d, -4000, false, 5},     // no debtor rate: creditor bands by the absolute value
        {d, -4000, true, 9},      // debtor bands
        {d, -6000, true, 11},
        {QDate(2023, 3, 1), 30000, false, 6}, // after every band: the latest period
        {QDate(2023, 3, 1), 90000, false, 6}, // ... its top band
        {QDate(2023, 3, 1), 1000, false, 4},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(TassoScaglione(chiave, c.data, true, c.importo, c.debitore), c.tasso)
            << c.importo << " " << c.debitore;
}

TEST_F(FixtureCalcolo, EuriborLookups)
{
    RecordOpzioniEuribor o;
    EXPECT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), o), 0.0f); // empty table
    const QString ins = QStringLiteral(
        "INSERT INTO Tas_Euribor360 (Data, [6mesi], [12mesi], TassoRicavato) VALUES (?, ?, ?, ?);");
    auto riga = [&](QDate d, double sei, double dodici, bool ricavato) {
        db->Execute(ins, {dao::Variant(d), dao::Variant(sei), dao::Variant(dodici), dao::Variant(ricavato)});
    };
    riga(QDate(2004, 4, 1), 2.05, 2.3, false);
    riga(QDate(2004, 12, 31), 2.2, 2.35, true);
    riga(QDate(2005, 1, 1), 2.21, 2.36, true);
    riga(QDate(2005, 1, 3), 2.1, 2.3, false);
    riga(QDate(2005, 1, 4), 2.2, 2.4, false);
    riga(QDate(2005, 1, 5), 2.4, 2.5, false);
    o.Frequenza = QStringLiteral("Ultimo giorno di ogni mese");
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), o), 2.2f); // row of 31-12-2004
    o.Frequenza = QStringLiteral("1° giorno di ogni mese");
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), o), 2.21f);
    o.Colonna = QStringLiteral("12 mesi");
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), o), 2.36f);
    o.Colonna = QStringLiteral("6 mesi");
    o.Frequenza = QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott");
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-05-2004"), o), 2.05f);
    // Mean of January 2005 without the derived rows: (2.1 + 2.2 + 2.4) / 3 = 2.2333 → 2.233.
    o.Frequenza = QStringLiteral("Media mensile mese per mese");
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("20-01-2005"), o), 2.233f);
    EXPECT_FLOAT_EQ(
        TassoEuriborDelMese(QStringLiteral("20-01-2005"), QStringLiteral("6 mesi"), QStringLiteral("360")),
        2.233f);
    // The bare mean of a month without fixings is reported; the rate at a
    // date of such a month, and of a month after the latest fixing, takes the
    // latest earlier fixing (05-01-2005, 2.4) with one warning naming the months
    // and the day of the fixing used.
    EXPECT_THROW(
        TassoEuriborDelMese(QStringLiteral("20-02-2005"), QStringLiteral("6 mesi"), QStringLiteral("360")),
        ErroreCalcolo);
    QStringList avvisi;
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("20-02-2005"), o, &avvisi), 2.4f);
    o.Frequenza = QStringLiteral("1° giorno di ogni mese");
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-03-2005"), o, &avvisi), 2.4f);
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("16-03-2005"), o, &avvisi), 2.4f);
    EXPECT_EQ(
        avvisi,
        (QStringList{QStringLiteral("Tasso Euribor a 6 mesi (360 giorni) disponibile fino al 05-01-2005: "
                                    "per febbraio 2005 è applicata la quotazione di gennaio."),
                     QStringLiteral("Tasso Euribor a 6 mesi (360 giorni) disponibile fino al 05-01-2005: "
                                    "per marzo 2005 è applicata la quotazione di gennaio.")}));
    // Before the first fixing there is nothing to fall back on.
    EXPECT_THROW(TassoEuriborCreditore(QStringLiteral("15-03-2004"), o), ErroreCalcolo);

    EXPECT_EQ(
        DataRilevazioneEuribor(QStringLiteral("10-02-2004"), QStringLiteral("Ultimo giorno di ogni mese")),
        QDate(2004, 2, 29));
    EXPECT_EQ(DataRilevazioneEuribor(QStringLiteral("10-02-2004"), QStringLiteral("1° giorno di ogni mese")),
              QDate(2004, 2, 1));
    EXPECT_EQ(DataRilevazioneEuribor(QStringLiteral("10-02-2004"),
                                     QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott")),
              QDate(2004, 2, 10));
    EXPECT_THROW(
        DataRilevazioneEuribor(QStringLiteral("10-02-2004"), QStringLiteral("Media mensile mese per mese")),
        dao::DaoError);
    EXPECT_EQ(UltimaDataEuribor360(), QDate(2005, 1, 5));
}

TEST_F(FixtureCalcolo, BandsAndEuriborInTheComputation)
{
    // Creditor bands: up to 5,000 at 4%, above at 8%. 10,000 from 01-01-2021
    // on a 360-day year: 90 days to 01-04-2021 at 8% = 200; a payment of
    // 6,000 to capital leaves 4,000, which bears 4% for 90 days to 30-06-2021 = 40.
    ctx.strChiave = ChiavePratica(123, 2021, 1);
    const QString ins = QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, "
                                       "ImportoMinimoE, ImportoMassimoE, Tasso, "
                                       "TassoDebitore) VALUES (?, ?, ?, ?, ?, ?, ?, False);");
    db->Execute(ins, {dao::Variant(1), dao::Variant(chiave), dao::Variant(QDate(2020, 1, 1)),
                      dao::Variant(QDate(2030, 12, 31)), dao::Variant::currency(0),
                      dao::Variant::currency(5000), dao::Variant::currency(4)});
    db->Execute(ins, {dao::Variant(2), dao::Variant(chiave), dao::Variant(QDate(2020, 1, 1)),
                      dao::Variant(QDate(2030, 12, 31)), dao::Variant::currency(5000.01),
                      dao::Variant::currency(999999999), dao::Variant::currency(8)});
    caso("01-01-2021", "30-06-2021", 10000, 0);
    ctx.intGiorniInAnno = 360;
    ctx.bytTassoFisso = 2;
    movimento("01-04-2021", -6000, QStringLiteral("Acconto"), 0, true);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_DOUBLE_EQ(m(1).TassoApplicato, 8);
    EXPECT_NEAR(m(1).InteressiPeriodo, 200, 1e-9);
    EXPECT_DOUBLE_EQ(m(2).TassoApplicato, 4);
    EXPECT_NEAR(m(2).InteressiPeriodo, 40, 1e-9);

    // Euribor family: 6-month rate of 01-01-2021 (-0.5%) plus 3 points = 2.5%;
    // 10,000 for 90 days on 360 = 62.50.
    SetUp();
    db->Execute(
        QStringLiteral("INSERT INTO Tas_Euribor360 (Data, [6mesi], TassoRicavato) VALUES (?, -0.5, False);"),
        {dao::Variant(QDate(2021, 1, 1))});
    RecordOpzioniEuribor opzioni;
    ctx.opzioniEuribor = opzioni;
    ctx.sngVariazioneTasso = 3;
    caso("01-01-2021", "01-04-2021", 10000, 0);
    ctx.intGiorniInAnno = 360;
    ctx.bTas_Euribor = true;
    const EsitoCalcolo e2 = calcola();
    ASSERT_TRUE(e2.riuscito) << e2.Messaggio().toStdString();
    EXPECT_DOUBLE_EQ(m(1).TassoApplicato, 2.5);
    EXPECT_NEAR(m(1).InteressiPeriodo, 62.5, 1e-9);
}
