// An archive made by an earlier release gets the supplied reference rows it
// lacks at start; the rows it holds, the user's above all, stay as they are.

#include "support/TempDir.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/DatiForniti.h"

#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class DatiForniti : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
        CaricaDatiRiferimento(*db);
    }

    Variant valore(const QString &sql, const dao::Params &p = {})
    {
        auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
        return rs->eof() ? Variant() : rs->Fields(0);
    }
    int conta(const QString &tabella, const QString &condizione = QString())
    {
        return condizione.isEmpty() ? ContaRecord(*db, tabella) : ContaRecord(*db, tabella, condizione);
    }
    // The archive as an earlier release left it: supplied rows of this
    // release missing, rows the user added.
    void archivioPrecedente()
    {
        const char *prima[] = {
            // The legal rate of 2026 and the thresholds before 2010 were not supplied then.
            "DELETE * FROM Tas_Lega WHERE Data = #01/01/2026#",
            "DELETE * FROM Tas_Usura WHERE PeriodoDal < #01/01/2010#",
            // The cost-of-living index of 2026 went to May.
            "UPDATE IndiciCostoVita SET GIU = 0, LUG = 0, AGO = 0 WHERE Anno = 2026",
            "DELETE * FROM CoefficientiDiCorrezione WHERE DataInizioMin = #01/01/2016#",
            "DELETE * FROM CategorieOperazioni WHERE IDCategoriaOperazione = 5",
            // The BOT yields of the greater damage stopped at October 2008.
            "DELETE * FROM Rendimento_BOT WHERE Data > #10/01/2008#",
        };
        for (const char *sql : prima)
            db->Execute(QString::fromLatin1(sql));
        // The user's own rows: a legal rate of their own, June 2026 typed in
        // by hand, a threshold under an id the new supplied rows also use.
        db->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) VALUES "
                                   "(#01/01/2027#, 1.5, \"UTENTE\", \"Tasso legale (inserito dall'utente)\", False)"));
        db->Execute(QStringLiteral("UPDATE IndiciCostoVita SET GIU = 102.7 WHERE Anno = 2026"));
        db->Execute(QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, IDCategoriaOperazione, "
                                   "ImportoMinimo, ImportoMassimo, TassoSoglia, Causale, TassoAuto, ValutaOriginaria) "
                                   "VALUES (1844, #01/01/2027#, #03/31/2027#, 16, 0, 999999999, 9.5, \"mia\", False, \"E\")"));
    }

    TempDir dir;
    dao::DatabasePtr db;
};

// The BOT yields the user typed with an earlier release, whose window wrote
// the rate's table alone, reach the table the greater damage reads at the
// next start; a date that table holds keeps its row, and a second start
// copies nothing twice.
TEST_F(DatiForniti, TheUsersBotYieldsReachTheGreaterDamagesTable)
{
    const auto riga = [this](const char *tabella, const char *data, double netto, const char *chiave) {
        db->Execute(QStringLiteral("INSERT INTO %1 (Data, Lordo, Imposta, Netto, Chiave) VALUES (%2, 1, 12.5, ?, ?)")
                        .arg(QString::fromLatin1(tabella), QString::fromLatin1(data)),
                    {Variant::currency(netto), Variant(QString::fromLatin1(chiave))});
    };
    riga("Tassi_Originali_BOT", "#11/01/2026#", 2.6, "UTENTE");
    riga("Tassi_Originali_BOT", "#12/01/2026#", 2.7, "UTENTE");
    riga("Tassi_Originali_BOT", "#01/01/1995#", 9.0, "UTENTE");
    riga("Rendimento_BOT", "#01/01/1995#", 9.2138, "VESTRO"); // a date the table holds
    EXPECT_EQ(AllineaRendimentiMaggiorDanno(*db), 2);
    EXPECT_EQ(valore(QStringLiteral("SELECT Netto FROM Rendimento_BOT WHERE Data = #11/01/2026# And Chiave = 'UTENTE'"))
                  .toDouble(),
              2.6);
    EXPECT_EQ(valore(QStringLiteral("SELECT Netto FROM Rendimento_BOT WHERE Data = #12/01/2026# And Chiave = 'UTENTE'"))
                  .toDouble(),
              2.7);
    EXPECT_EQ(valore(QStringLiteral("SELECT Netto FROM Rendimento_BOT WHERE Data = #01/01/1995#")).toDouble(), 9.2138);
    EXPECT_EQ(AllineaRendimentiMaggiorDanno(*db), 0);
    EXPECT_EQ(conta(QStringLiteral("Rendistato")), 0) << "Rendistato is read from its own table";
}

} // namespace

TEST_F(DatiForniti, OlderArchiveGetsWhatItLacksAndKeepsWhatItHas)
{
    const int lega = conta("Tas_Lega"), usura = conta("Tas_Usura"), coefficienti = conta("CoefficientiDiCorrezione");
    const int usuraPrima2010 = conta("Tas_Usura", "PeriodoDal < #01/01/2010#");
    const int coefficientiTolti = conta("CoefficientiDiCorrezione", "DataInizioMin = #01/01/2016#");
    ASSERT_GT(coefficientiTolti, 0);
    ASSERT_GT(usuraPrima2010, 900);
    archivioPrecedente();

    const QMap<QString, int> aggiunte = AggiungiDatiFornitiMancanti(*db);
    EXPECT_EQ(aggiunte.value("Tas_Lega"), 1);
    EXPECT_EQ(aggiunte.value("Tas_Usura"), usuraPrima2010);
    EXPECT_EQ(aggiunte.value("IndiciCostoVita"), 1); // one year filled
    EXPECT_EQ(aggiunte.value("CategorieOperazioni"), 1);
    EXPECT_EQ(aggiunte.value("CoefficientiDiCorrezione"), coefficientiTolti);
    // November 2008 to October 2026: 2 + 17 x 12 + 10 months.
    EXPECT_EQ(aggiunte.value("Rendimento_BOT"), 216);
    EXPECT_EQ(aggiunte.size(), 6) << QStringList(aggiunte.keys()).join(' ').toStdString();

    // Every supplied row is back, beside the user's.
    EXPECT_EQ(conta("Tas_Lega"), lega + 1);
    EXPECT_EQ(conta("Tas_Usura"), usura + 1);
    EXPECT_EQ(conta("CoefficientiDiCorrezione"), coefficienti);
    EXPECT_EQ(valore("SELECT Tasso FROM Tas_Lega WHERE Data = #01/01/2027#").toDouble(), 1.5);
    EXPECT_EQ(valore("SELECT Chiave FROM Tas_Lega WHERE Data = #01/01/2026#").toString(), "VESTRO");
    // The same figures as the BOT table the viewer shows: October 2026, 2,967 x 0,875 = 2,5961.
    EXPECT_DOUBLE_EQ(valore("SELECT Netto FROM Rendimento_BOT WHERE Data = #10/01/2026#").toDouble(), 2.5961);
    // The user's June figure stays; the months not yet there come in; the
    // months not yet published stay 0.
    EXPECT_FLOAT_EQ(valore("SELECT GIU FROM IndiciCostoVita WHERE Anno = 2026").toDouble(), 102.7f);
    EXPECT_FLOAT_EQ(valore("SELECT LUG FROM IndiciCostoVita WHERE Anno = 2026").toDouble(), 103.1f);
    EXPECT_FLOAT_EQ(valore("SELECT AGO FROM IndiciCostoVita WHERE Anno = 2026").toDouble(), 103.7f);
    EXPECT_EQ(valore("SELECT [SET] FROM IndiciCostoVita WHERE Anno = 2026").toDouble(), 0.0);
    // The user's threshold keeps its id; the supplied row of that id (the
    // mortgages of the first quarter of 1998: TEGM 9.48 x 1.5 = 14.22) takes the next free one.
    EXPECT_EQ(valore("SELECT Causale FROM Tas_Usura WHERE IDTassoUsura = 1844").toString(), "mia");
    const Variant nuovoId = valore("SELECT IDTassoUsura FROM Tas_Usura WHERE PeriodoDal = #01/01/1998# And "
                                   "IDCategoriaOperazione = 9");
    EXPECT_GT(nuovoId.toLong(), 2643);
    EXPECT_EQ(valore("SELECT TassoSoglia FROM Tas_Usura WHERE IDTassoUsura = ?", {nuovoId}).toDouble(), 14.22);

    // A second start finds nothing to add and changes nothing.
    EXPECT_TRUE(AggiungiDatiFornitiMancanti(*db).isEmpty());
    EXPECT_EQ(conta("Tas_Usura"), usura + 1);
}

// An earlier release shipped the tax-refund rates as yearly equivalents
// (5,00 and 2,75, twice the half-yearly rate) and without the changes between
// 1974 and 2010. At start the two rows take the half-yearly figures of the
// supplied file (2,50 and 1,375) and the missing ones come in; a row the user
// wrote for one of those dates stays, and a second start changes nothing.
TEST_F(DatiForniti, TaxRefundRatesShippedAsYearlyFiguresAreCorrected)
{
    const int rimborsi = conta("Tas_Rimborsi");
    ASSERT_EQ(rimborsi, 8);
    db->Execute(QStringLiteral("DELETE * FROM Tas_Rimborsi WHERE Data <> #10/16/1973# And Data <> #07/01/2003#"));
    db->Execute(QStringLiteral("UPDATE Tas_Rimborsi SET Tasso = 5, Causale = \"testo di allora\" WHERE Data = #10/16/1973#"));
    db->Execute(QStringLiteral("UPDATE Tas_Rimborsi SET Tasso = 2.75 WHERE Data = #07/01/2003#"));
    db->Execute(QStringLiteral("INSERT INTO Tas_Rimborsi (Data, Tasso, Chiave, Causale, TassoAuto) VALUES "
                               "(#07/01/2003#, 2.75, \"UTENTE\", \"mio\", False)"));

    const QMap<QString, int> corrette = AggiungiDatiFornitiMancanti(*db);
    EXPECT_EQ(corrette.value("Tas_Rimborsi"), 2 + 6); // two corrected, six added
    EXPECT_EQ(conta("Tas_Rimborsi"), rimborsi + 1);
    EXPECT_DOUBLE_EQ(valore("SELECT Tasso FROM Tas_Rimborsi WHERE Data = #10/16/1973#").toDouble(), 2.5);
    EXPECT_TRUE(valore("SELECT Causale FROM Tas_Rimborsi WHERE Data = #10/16/1973#")
                    .toString()
                    .startsWith(QStringLiteral("Art. 44 D.P.R. 602/1973 testo originario: 2,50% per ognuno")));
    EXPECT_DOUBLE_EQ(
        valore("SELECT Tasso FROM Tas_Rimborsi WHERE Data = #07/01/2003# And Chiave = \"VESTRO\"").toDouble(), 1.375);
    EXPECT_DOUBLE_EQ(
        valore("SELECT Tasso FROM Tas_Rimborsi WHERE Data = #07/01/2003# And Chiave = \"UTENTE\"").toDouble(), 2.75);
    EXPECT_DOUBLE_EQ(valore("SELECT Tasso FROM Tas_Rimborsi WHERE Data = #01/01/2010#").toDouble(), 1.0);

    EXPECT_TRUE(AggiungiDatiFornitiMancanti(*db).isEmpty());
    EXPECT_EQ(conta("Tas_Rimborsi"), rimborsi + 1);
}

// Two Euribor fixings were shipped without their minus sign: 2 months on
// 05-06-2017 (0,343; 365 days 0,348) and 2 weeks on 16-03-2018 (0,373;
// 0,378), where the source reads -0,343 (-0,348) and -0,373 (-0,378). At
// start the four figures as shipped take the sign; the other maturities of
// those days stay, a figure that reads otherwise is left alone, and a second
// start changes nothing.
TEST_F(DatiForniti, EuriborFixingsShippedWithoutTheirMinusSignAreCorrected)
{
    const auto figura = [this](const char *tabella, const char *colonna, const char *data) {
        return valore(QStringLiteral("SELECT [%1] FROM %2 WHERE Data = %3")
                          .arg(QString::fromLatin1(colonna), QString::fromLatin1(tabella), QString::fromLatin1(data)))
            .toDouble();
    };
    const auto imposta = [this](const char *tabella, const char *colonna, const char *data, double v) {
        db->Execute(QStringLiteral("UPDATE %1 SET [%2] = ? WHERE Data = %3")
                        .arg(QString::fromLatin1(tabella), QString::fromLatin1(colonna), QString::fromLatin1(data)),
                    {Variant::single(float(v))});
    };
    // As an earlier release shipped them.
    imposta("Tas_Euribor360", "2mesi", "#06/05/2017#", 0.343);
    imposta("Tas_Euribor365", "2mesi", "#06/05/2017#", 0.348);
    imposta("Tas_Euribor360", "2settimane", "#03/16/2018#", 0.373);
    // A figure that no longer reads as shipped is not the program's to change.
    imposta("Tas_Euribor365", "2settimane", "#03/16/2018#", 0.5);
    const int righe = conta("Tas_Euribor360");

    const QMap<QString, int> corrette = AggiungiDatiFornitiMancanti(*db);
    EXPECT_EQ(corrette.value("Tas_Euribor360"), 2);
    EXPECT_EQ(corrette.value("Tas_Euribor365"), 1);
    EXPECT_NEAR(figura("Tas_Euribor360", "2mesi", "#06/05/2017#"), -0.343, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor365", "2mesi", "#06/05/2017#"), -0.348, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor360", "2settimane", "#03/16/2018#"), -0.373, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor365", "2settimane", "#03/16/2018#"), 0.5, 1e-6);
    // The day's other maturities as supplied.
    EXPECT_NEAR(figura("Tas_Euribor360", "1mese", "#06/05/2017#"), -0.371, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor360", "1settimana", "#03/16/2018#"), -0.378, 1e-6);
    EXPECT_EQ(conta("Tas_Euribor360"), righe);

    EXPECT_TRUE(AggiungiDatiFornitiMancanti(*db).isEmpty());
    EXPECT_NEAR(figura("Tas_Euribor365", "2settimane", "#03/16/2018#"), 0.5, 1e-6);
}

// The descriptions an earlier release shipped with the program's own rows
// (working notes, web-site names) give way to the supplied texts, which name
// the act only; the user's rows of the same dates and every figure stay.
TEST_F(DatiForniti, OwnRowsTakeTheSuppliedDescriptions)
{
    const QString inps = QStringLiteral("SELECT Causale FROM Tas_INPS WHERE Data = #09/19/2001# And Chiave = ?");
    const QString fornita = valore(inps, {Variant(QStringLiteral("VESTRO"))}).toString();
    ASSERT_FALSE(fornita.isEmpty());
    EXPECT_FALSE(fornita.contains(QStringLiteral(".it"))) << qPrintable(fornita);
    const Variant tasso = valore("SELECT Tasso FROM Tas_INPS WHERE Data = #09/19/2001#");
    db->Execute(QStringLiteral("UPDATE Tas_INPS SET Causale = \"INPS circ. 174/2001 (lavorofacile.it)\" "
                               "WHERE Data = #09/19/2001#"));
    db->Execute(QStringLiteral("INSERT INTO Tas_INPS (Data, Tasso, Chiave, Causale, TassoAuto) VALUES "
                               "(#09/19/2001#, 9.9, \"UTENTE\", \"mio\", False)"));
    const QString usura = QStringLiteral("SELECT Causale FROM Tas_Usura WHERE PeriodoDal = #04/02/1997# And "
                                         "IDCategoriaOperazione = 1 And ImportoMinimo = 0 And TassoAuto = ?");
    const QString sogliaFornita = valore(usura, {Variant(true)}).toString();
    ASSERT_FALSE(sogliaFornita.isEmpty());
    db->Execute(QStringLiteral("UPDATE Tas_Usura SET Causale = \"Aperture di credito (griglia ristampata da "
                               "studiomontefusco.net)\" WHERE PeriodoDal = #04/02/1997# And IDCategoriaOperazione = 1 "
                               "And ImportoMinimo = 0"));
    db->Execute(QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, IDCategoriaOperazione, "
                               "ImportoMinimo, ImportoMassimo, TassoSoglia, Causale, TassoAuto, ValutaOriginaria) "
                               "VALUES (9001, #04/02/1997#, #06/30/1997#, 1, 0, 10000000, 30, \"mia\", False, \"L\")"));

    const QMap<QString, int> cambiate = AggiungiDatiFornitiMancanti(*db);
    EXPECT_EQ(cambiate.value("Tas_INPS"), 1);
    EXPECT_EQ(cambiate.value("Tas_Usura"), 1);
    EXPECT_EQ(cambiate.size(), 2) << QStringList(cambiate.keys()).join(' ').toStdString();
    EXPECT_EQ(valore(inps, {Variant(QStringLiteral("VESTRO"))}).toString(), fornita);
    EXPECT_EQ(valore(inps, {Variant(QStringLiteral("UTENTE"))}).toString(), "mio");
    EXPECT_EQ(valore("SELECT Tasso FROM Tas_INPS WHERE Data = #09/19/2001# And Chiave = \"VESTRO\"").toDouble(),
              tasso.toDouble());
    EXPECT_EQ(valore(usura, {Variant(true)}).toString(), sogliaFornita);
    EXPECT_EQ(valore(usura, {Variant(false)}).toString(), "mia");
    EXPECT_TRUE(AggiungiDatiFornitiMancanti(*db).isEmpty());
}

// No supplied description carries a working note or the web site a figure
// was read from: the table windows and their printouts show them.
TEST_F(DatiForniti, SuppliedDescriptionsNameTheActOnly)
{
    for (const QString &tabella : TabelleRiferimento()) {
        const RigheFornite dati = DatiFornitiTabella(tabella);
        const int causale = int(dati.colonne.indexOf(QStringLiteral("Causale")));
        if (causale < 0)
            continue;
        for (const QList<Variant> &riga : dati.righe) {
            const QString t = dao::nzString(riga.at(causale));
            SCOPED_TRACE(qPrintable(tabella + QStringLiteral(": ") + t));
            for (const char *nota : {"DA VERIFICARE", "non letta", "valore da", ".it)", ".it;", ".com", ".net",
                                     "blogspot", "docplayer"})
                EXPECT_FALSE(t.contains(QString::fromLatin1(nota), Qt::CaseInsensitive)) << nota;
        }
    }
}

// A category text that an earlier release supplied stays as it was: cases
// stored it and find their category by it.
TEST_F(DatiForniti, RowsAlreadyThereAreNotRewritten)
{
    db->Execute(QStringLiteral("UPDATE CategorieOperazioni SET CategoriaOperazione = "
                               "\"Altri finanziamenti alle famiglie e alle imprese)\" WHERE IDCategoriaOperazione = 19"));
    db->Execute(QStringLiteral("UPDATE Tas_Uffi SET Tasso = 9 WHERE Data = #01/01/1999#"));
    EXPECT_TRUE(AggiungiDatiFornitiMancanti(*db).isEmpty());
    EXPECT_EQ(valore("SELECT CategoriaOperazione FROM CategorieOperazioni WHERE IDCategoriaOperazione = 19").toString(),
              "Altri finanziamenti alle famiglie e alle imprese)");
    EXPECT_EQ(valore("SELECT Tasso FROM Tas_Uffi WHERE Data = #01/01/1999#").toDouble(), 9.0);
}

// The newest coefficient periods come open-ended: a revaluation ending after
// 2050 still finds the base link (ISTAT FOI link 2015 -> 2025: 1.214).
TEST_F(DatiForniti, SuppliedCoefficientsHaveTheOpenEnd)
{
    const QString sql = QStringLiteral(
        "SELECT Coefficiente FROM CoefficientiDiCorrezione WHERE Indice = 0 And DataInizioMin <= ? And "
        "DataInizioMax >= ? And DataFineMin <= ? And DataFineMax >= ?");
    for (const QDate &fine : {QDate(2050, 12, 31), QDate(2051, 1, 1), QDate(2075, 6, 30), QDate(9999, 12, 31)}) {
        const QDate inizio(2020, 1, 1);
        EXPECT_DOUBLE_EQ(valore(sql, {Variant(inizio), Variant(inizio), Variant(fine), Variant(fine)}).toDouble(),
                         1.214)
            << fine.toString("dd-MM-yyyy").toStdString();
    }
}
