// One case per family on the supplied reference data, checked against the
// published figures.

#include "FixtureScalare.h"

#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

namespace {

// Reference data is loaded once for the suite, so the tests of both modes share one archive. SetUp
// and TearDown replace those of ScalareTest without calling them: the base versions would work on
// an empty copy of the archive and close it after each test. Tests may therefore change only Scal,
// which is emptied around each of them, and leave the reference tables as they were loaded.
class DatiReali : public ScalareTest
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir();
        s_archivio = dao::Database::create(s_dir->file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*s_archivio);
        CaricaDatiRiferimento(*s_archivio);
    }
    static void TearDownTestSuite()
    {
        // The database file lives in the folder of s_dir, so the archive is closed and its handle
        // dropped before that folder object is deleted.
        s_archivio->close();
        s_archivio.reset();
        delete s_dir;
        s_dir = nullptr;
    }
    // Takes a second reference to the shared archive and, in network mode, a new work database in
    // this test's own folder. The context gets only its state here, so each test must set its own
    // dates and rate choice.
    void SetUp() override
    {
        dir = std::make_unique<TempDir>();
        dbArchivio = s_archivio;
        bRete = GetParam();
        if (bRete) {
            dbScal = dao::Database::create(dir->file(QStringLiteral("Scal.mdb")));
            CreaTabelleLavoro(*dbScal);
        }
        // In local mode this empties the Scal of the shared archive, so bRete and the databases
        // must be set before dbLavoro() is asked for.
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        ctx = ContestoScalare();
        ctx.strStato = QStringLiteral("Modifica");
    }
    void TearDown() override
    {
        if (bRete) {
            // Counted before the DELETE below, which would otherwise hide rows that went to the
            // wrong database.
            auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Scal;"),
                                                dao::RecordsetType::Snapshot);
            EXPECT_EQ(dao::nzLong(rs->Fields(0)), 0) << "righe dello scalare finite nell'archivio";
        }
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Scal;"));
        if (dbScal)
            dbScal->close();
        dbScal.reset();
        // Drops this test's reference without closing: s_archivio keeps the archive open for the
        // next test, until TearDownTestSuite.
        dbArchivio.reset();
        bRete = false;
        dir.reset();
    }
    // Counts the whole table with no date filter, to compare with a statement that has not been
    // trimmed yet. The name is pasted into the SQL text because a table name cannot be a bound
    // parameter.
    int righeTabella(const QString &tabella)
    {
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1;").arg(tabella),
                                            dao::RecordsetType::Snapshot);
        return int(dao::nzLong(rs->Fields(0)));
    }
    static TempDir *s_dir;
    static dao::DatabasePtr s_archivio;
};
TempDir *DatiReali::s_dir = nullptr;
dao::DatabasePtr DatiReali::s_archivio;
ISTANZIA_LOCALE_E_RETE(DatiReali);

TEST_P(DatiReali, TassoLegaleDal1995Al2024)
{
    ctx.dataInizio = g("01-01-1995");
    ctx.dataFine = g("31-12-2024");
    ctx.creditore.bInteresseLegale = true;
    CostruisciScalare(ctx);
    EXPECT_EQ(contaRighe(), righeTabella(QStringLiteral("Tas_Lega"))); // every row, whatever its date
    // Trimming comes after the count above, since it removes the rows outside the period that the
    // count includes.
    EliminaRigheFuoriPeriodo(ctx);

    // The changes of the legal rate (art. 1284 c.c.) in force from a day
    // after 01-01-1995 up to 31-12-2024, as published by decree.
    struct Cambio {
        const char *dal;
        double tasso;
    } cambi[] = {
        {"01-01-1997", 5},   {"01-01-1999", 2.5},  {"01-01-2001", 3.5},  {"01-01-2002", 3},
        {"01-01-2004", 2.5}, {"01-01-2008", 3},    {"01-01-2010", 1},    {"01-01-2011", 1.5},
        {"01-01-2012", 2.5}, {"01-01-2014", 1},    {"01-01-2015", 0.5},  {"01-01-2016", 0.2},
        {"01-01-2017", 0.1}, {"01-01-2018", 0.3},  {"01-01-2019", 0.8},  {"01-01-2020", 0.05},
        {"01-01-2021", 0.01}, {"01-01-2022", 1.25}, {"01-01-2023", 5},   {"01-01-2024", 2.5},
    };
    // righe() sorts by date and cambi is written in date order, so the two can be compared index
    // by index: 20 changes, then the row of the end date.
    const QList<RigaScal> r = righe();
    // The 2 % from 01-01-2025 stands on the end date itself and rules no day of the case.
    ASSERT_EQ(r.size(), int(std::size(cambi)) + 1);
    for (int i = 0; i < int(std::size(cambi)); ++i) {
        SCOPED_TRACE(cambi[i].dal);
        EXPECT_TRUE(r[i].causale.endsWith(QStringLiteral(" dal ") + QString::fromLatin1(cambi[i].dal)))
            << r[i].causale.toStdString();
        // A row is dated the day before its rate takes effect, while its text names the first day:
        // the 5 % from 01-01-1997 stands on 31-12-1996.
        EXPECT_EQ(r[i].data, g(cambi[i].dal).addDays(-1));
        EXPECT_NEAR(*r[i].tasso, cambi[i].tasso, 1e-6);
        EXPECT_TRUE(r[i].automatica);
    }
    // A row dated exactly on dataFine survives the trimming.
    EXPECT_EQ(r.last().data, g("31-12-2024"));
    EXPECT_TRUE(r.last().causale.endsWith(QLatin1String(" dal 01-01-2025")));
    EXPECT_NEAR(*r.last().tasso, 2.0, 1e-6);
}

// A table rate of 0 must still give a row, and the variation is added to it: 0 + 1 = 1. The text
// keeps the table's 0,0000% while the rate column holds the sum.
TEST_P(DatiReali, TurAZeroNel2016)
{
    ctx.dataInizio = g("01-01-2015");
    ctx.dataFine = g("31-12-2017");
    ctx.creditore.bTas_Uffi = true;
    ctx.creditore.intTassoDaUtilizzare = UFFI;
    ctx.creditore.sngVariazioneTasso = 1.0f;
    CostruisciScalare(ctx);
    EliminaRigheFuoriPeriodo(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].data, g("15-03-2016"));
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo T.U.R.: 0,0000%"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 1.0);
}

// Here the increase shows in the text as well as in the rate: 0.50 + 8 = 8.50 in both, unlike the
// T.U.R. row, whose text leaves the variation out.
TEST_P(DatiReali, MoraOttoPuntiDal2013)
{
    ctx.dataInizio = g("01-01-2013");
    ctx.dataFine = g("30-12-2013"); // the 2014 rate stands on 31-12-2013
    ctx.creditore.bTas_Mora = true;
    ctx.creditore.intTassoDaUtilizzare = MORA8;
    CostruisciScalare(ctx);
    EliminaRigheFuoriPeriodo(ctx);
    const QList<RigaScal> r = righe();
    // Reference rate 0.50 from 01-07-2013 (0.75 from 01-01-2013 stands on 31-12-2012, trimmed).
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].data, g("30-06-2013"));
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo tasso mora (D.Lgs. 231/02) aumentato di 8 punti: 8,5000%"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 8.5);
}

// Runs each family through the same construction and checks one known row of it. Nothing is
// trimmed, so the statement must have as many rows as the family's table. Scal is not emptied
// between cases, so the count also fails if a construction leaves rows of the case before.
TEST_P(DatiReali, AltreFamiglie)
{
    // flag and posizione must name the same family. The two BOT cases share flag and table, and
    // only posizione separates the gross yield from the net one. riga is the date of the statement
    // row, the eve of the change.
    struct Caso {
        bool LatoTasso::*flag;
        int posizione;
        const char *tabella;
        const char *riga;
        const char *causale;
        double tasso;
    } casi[] = {
        {&LatoTasso::bTas_INPS, INPS, "Tas_INPS", "15-03-2016", "decorre nuovo tasso di mora: 6,0000%", 6},
        {&LatoTasso::bTas_OOPP, OOPP, "Tas_OOPP", "31-12-2005", "decorre nuovo tasso opere pubbliche: 5,3500%", 5.35},
        {&LatoTasso::bTas_Ritardo, RITARDO, "Tas_Ritardo", "30-06-2003", "decorre nuovo tasso Ritardo a ruolo: 2,7500%", 2.75},
        {&LatoTasso::bTas_Dilazioni, DILAZIONI, "Tas_Dilazioni", "30-06-2003", "decorre nuovo tasso Dilazioni: 4,0000%", 4},
        {&LatoTasso::bTas_MoraPagamento, MORAPAGAMENTO, "Tas_MoraPagamento", "14-05-2015",
         "decorre nuovo tasso di mora nei pagamenti: 4,8800%", 4.88},
        {&LatoTasso::bTas_Rendimento_BOT, RENDBOTLORDO, "Tassi_Originali_BOT", "31-12-2004",
         "decorre nuovo tasso RENDIMENTO BOT (al lordo): 2,1600%", 2.16},
        {&LatoTasso::bTas_Rendimento_BOT, RENDBOTNETTO, "Tassi_Originali_BOT", "30-09-2008",
         "decorre nuovo tasso RENDIMENTO BOT (al netto imposte): 3,7678%", 3.7678},
    };
    ctx.dataInizio = g("01-01-2000");
    ctx.dataFine = g("31-12-2020");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.causale);
        // A fresh side clears the flag of the previous case; otherwise the flags would pile up and
        // more than one family would be chosen.
        ctx.creditore = LatoTasso();
        ctx.creditore.*c.flag = true;
        ctx.creditore.intTassoDaUtilizzare = c.posizione;
        CostruisciScalare(ctx);
        EXPECT_EQ(contaRighe(), righeTabella(QString::fromLatin1(c.tabella)));
        // The checks in the loop run only for a row with the expected date, so without this flag a
        // missing row would pass unnoticed.
        bool trovata = false;
        for (const RigaScal &x : righe()) {
            if (x.data == g(c.riga)) {
                trovata = true;
                EXPECT_EQ(x.causale, QString::fromUtf8(c.causale));
                EXPECT_NEAR(*x.tasso, c.tasso, 1e-5);
            }
        }
        EXPECT_TRUE(trovata);
    }
}

// The variation of 3 is added to a negative fixing without stopping at 0: -0.040 + 3 = 2.96. The
// statement is not trimmed, so the row of 31-12-2015 is still there although the case starts on
// 15-01-2016.
TEST_P(DatiReali, EuriborNegativoNel2016)
{
    ctx.dataInizio = g("15-01-2016");
    ctx.dataFine = g("15-04-2016");
    ctx.creditore.bTas_Euribor = true;
    ctx.creditore.intTassoDaUtilizzare = EURIBOR;
    ctx.creditore.sngVariazioneTasso = 3.0f;
    CostruisciScalare(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 12);
    // 01-01-2016 is a TARGET holiday: the fixing of 31-12-2015 (-0.040) serves, with a warning.
    EXPECT_EQ(r[0].data, g("31-12-2015"));
    EXPECT_NEAR(*r[0].tasso, 2.96, 1e-5);
    // The February rate stands on the last day of January; 2.906 means a fixing of -0.094.
    EXPECT_EQ(r[1].data, g("31-01-2016"));
    EXPECT_NEAR(*r[1].tasso, 2.906, 1e-5);
    EXPECT_NEAR(*r[2].tasso, 2.865, 1e-5);
    EXPECT_NEAR(*r[3].tasso, 2.869, 1e-5);
    // Stops the test when there is no warning, because the next line reads the first one.
    ASSERT_FALSE(ctx.avvisi.isEmpty());
    EXPECT_TRUE(ctx.avvisi[0].contains(QLatin1String("gennaio 2016"))) << ctx.avvisi[0].toStdString();
}

// Each quarter of 2015 gives one row on its eve, so the first falls before the start date and is
// kept because nothing is trimmed. The eve of the first quarter of 2016, 31-12-2015, must not
// appear even though it lies within the period.
TEST_P(DatiReali, PeriodiUsuraDel2015)
{
    ctx.dataInizio = g("01-01-2015");
    ctx.dataFine = g("31-12-2015");
    ctx.bTassoUsura = true;
    ctx.creditore.bytTassoFisso = 1;
    CostruisciScalare(ctx);
    QList<QDate> date;
    // Picks the usury rows by the start of their text, so other rows in the statement do not
    // disturb the list of dates.
    for (const RigaScal &x : righe(QStringLiteral("cambio tasso usura")))
        date << x.data;
    EXPECT_EQ(date, (QList<QDate>{g("31-12-2014"), g("31-03-2015"), g("30-06-2015"), g("30-09-2015")}));
}

TEST_P(DatiReali, RimborsiDal2004)
{
    ctx.dataInizio = g("15-02-2004");
    ctx.dataFine = g("15-11-2005");
    ctx.creditore.bTas_Rimborsi = true;
    ctx.creditore.intTassoDaUtilizzare = RIMBORSI;
    CostruisciScalare(ctx);
    const QList<RigaScal> r = righe();
    // 30-06-2004 first whole half-year (rate 0), 31-12-2004 at 1,375 % a
    // half-year (D.M. 27/06/2003: 2,75 % a year), 30-06-2005 opens a
    // half-year that ends after the end: partial (rate 0).
    ASSERT_EQ(r.size(), 3);
    // A half-year that earns nothing bears a rate of 0, not Null, so the value can be read
    // directly.
    EXPECT_DOUBLE_EQ(*r[0].tasso, 0.0);
    EXPECT_NEAR(*r[1].tasso, 1.375, 1e-6);
    EXPECT_EQ(r[2].causale, QStringLiteral("Prossimo: porzione di semestre non computabile"));
}

} // namespace
