// The open end of the newest correction-coefficient periods.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaDateCoefficienti.h"

#include <gtest/gtest.h>

using dao::Variant;

namespace
{

// Each test works on a new current-shape archive in its own directory. AggiornaDateCoefficienti
// takes just a date and no database, so the fixture also publishes the archive as dbArchivio, and
// that has to happen before the first call.
class DateCoefficienti : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = prova::creaArchivio(dir.file(QStringLiteral("VestroRiv.mdb")), prova::Forma::Corrente);
        dbArchivio = db;
    }
    // The global outlives the fixture object. Were it not reset here, it would still refer to this
    // test's archive after db and dir are gone.
    void TearDown() override { dbArchivio.reset(); }

    // One row: index, start period, end period, coefficient.
    void riga(int indice, const char *inizioMin, const char *inizioMax, const char *fineMin,
              const char *fineMax, double coefficiente)
    {
        // A null pointer becomes an empty Variant and so a Null in the table. The text has to
        // match dd-MM-yyyy, since any other form parses to an invalid date.
        const auto d = [](const char *t) {
            return t ? Variant(QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd-MM-yyyy")))
                     : Variant();
        };
        // The one coefficient fills both Coefficiente and Coefficiente2011, so a row never differs
        // between the two columns.
        db->Execute(
            QStringLiteral(
                "INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                "DataFineMin, DataFineMax, Coefficiente, Coefficiente2011) VALUES (?, ?, ?, ?, ?, ?, ?);"),
            {Variant(indice), d(inizioMin), d(inizioMax), d(fineMin), d(fineMax), Variant(coefficiente),
             Variant(coefficiente)});
    }

    // The rows as "index coefficient startMax endMax", sorted.
    QStringList righe()
    {
        QStringList r;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM CoefficientiDiCorrezione;"),
                                    dao::RecordsetType::Snapshot);
        const auto d = [](const Variant &v) {
            return v.isNull() ? QStringLiteral("Null") : v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        };
        for (; !rs->eof(); rs->MoveNext())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(rs->Fields(QStringLiteral("Indice")).toInt())
                     .arg(rs->Fields(QStringLiteral("Coefficiente")).toDouble())
                     .arg(d(rs->Fields(QStringLiteral("DataInizioMax"))),
                          d(rs->Fields(QStringLiteral("DataFineMax"))));
        // The sort is by text, which fixes the order the tests expect: "0 1 31-12-9999 ..." comes
        // before "0 1.027 ..." because a space sorts before a point. The coefficient 1.0 is
        // printed as "1".
        r.sort();
        return r;
    }

    // The coefficient the case computation finds for a start and an end date.
    Variant cerca(int indice, const QDate &inizio, const QDate &fine)
    {
        // Both dates must fall inside their periods, bounds included. A Null bound makes its
        // comparison fail, so such a row is not found, and a search without a match gives a Null
        // Variant.
        return prova::valore(
            *db, QStringLiteral("SELECT Coefficiente FROM CoefficientiDiCorrezione WHERE Indice = %1 "
                                "And DataInizioMin <= CDate(\"%2\") And DataInizioMax >= CDate(\"%2\") "
                                "And DataFineMin <= CDate(\"%3\") And DataFineMax >= CDate(\"%3\");")
                     .arg(indice)
                     .arg(inizio.toString(QStringLiteral("dd/MM/yyyy")),
                          fine.toString(QStringLiteral("dd/MM/yyyy"))));
    }

    // Members are destroyed in reverse order, so db lets go of the archive before the directory
    // that holds its file.
    TempDir dir;
    dao::DatabasePtr db;
};

TEST_F(DateCoefficienti, DataDiFineAperta)
{
    const QDate fine = DataFineCoefficienti();
    EXPECT_TRUE(fine.isValid());
    EXPECT_EQ(fine, QDate(9999, 12, 31));
    // The greatest date a date field can take ("99-99-9999") is not beyond it.
    EXPECT_GE(fine, QDate::fromString(QStringLiteral("31-12-9999"), QStringLiteral("dd-MM-yyyy")));
}

TEST_F(DateCoefficienti, PeriodiPiuRecentiApertiPerOgniIndice)
{
    // Index 0 and 2 end their newest period on the greatest date of the table
    // (31-12-2012); index 1 ended earlier.
    riga(0, "01-01-2010", "31-12-2010", "01-01-2011", "31-12-2011", 1.027);
    riga(0, "01-01-2010", "31-12-2010", "01-01-2012", "31-12-2012", 1.061); // end side only
    riga(0, "01-01-2012", "31-12-2012", "01-01-2012", "31-12-2012", 1.0);   // newest with itself: both
    riga(2, "01-01-2011", "31-12-2011", "01-01-2012", "31-12-2012", 1.033);
    riga(1, "01-01-1990", "31-12-1995", "01-01-1996", "31-12-1997", 1.101); // ends earlier: kept
    riga(3, "01-01-2012", "31-12-2012", "01-01-2005", "31-12-2006", 0.9);   // start side only

    // The two sides are judged apart, each against 31-12-2012, the greatest date in both
    // upper-bound columns. Coefficient 1.061 keeps its start bound of 31-12-2010 and gets an open
    // end bound; index 3 gets the opposite.
    AggiornaDateCoefficienti(DataFineCoefficienti());

    EXPECT_EQ(righe(), (QStringList{
                           QStringLiteral("0 1 31-12-9999 31-12-9999"),
                           QStringLiteral("0 1.027 31-12-2010 31-12-2011"),
                           QStringLiteral("0 1.061 31-12-2010 31-12-9999"),
                           QStringLiteral("1 1.101 31-12-1995 31-12-1997"),
                           QStringLiteral("2 1.033 31-12-2011 31-12-9999"),
                           QStringLiteral("3 0.9 31-12-9999 31-12-2006"),
                       }));

    // A case that ends long after the supplied data still finds the newest
    // coefficient of its index.
    EXPECT_EQ(cerca(0, QDate(2010, 6, 1), QDate(2045, 3, 31)).toDouble(), 1.061);
    // The searched end date equals the open end itself, so this also holds the upper bound to
    // being inclusive.
    EXPECT_EQ(cerca(2, QDate(2011, 6, 1), QDate(9999, 12, 31)).toDouble(), 1.033);
    // A start in 2030 matches just the row whose start side was opened as well; the 1.061 row
    // stops at starts of 31-12-2010.
    EXPECT_EQ(cerca(0, QDate(2030, 1, 1), QDate(2040, 1, 1)).toDouble(), 1.0);
    // Index 1 was not opened, so an end in 2000 lies beyond its 31-12-1997 and finds nothing.
    EXPECT_TRUE(cerca(1, QDate(1991, 1, 1), QDate(2000, 1, 1)).isNull());

    // Every later start finds the open end and changes nothing.
    const QStringList dopoUna = righe();
    AggiornaDateCoefficienti(DataFineCoefficienti());
    EXPECT_EQ(righe(), dopoUna);
}

TEST_F(DateCoefficienti, TabellaVuotaOSenzaDateNonFermaLAvvio)
{
    // With no rows there is no greatest date to look for, and the start must get past that.
    EXPECT_NO_THROW(AggiornaDateCoefficienti(DataFineCoefficienti()));
    riga(0, "01-01-2010", nullptr, "01-01-2011", nullptr, 1.5);
    EXPECT_NO_THROW(AggiornaDateCoefficienti(DataFineCoefficienti()));
    // Null upper bounds give no greatest date either. They stay Null and are not mistaken for
    // periods to be opened.
    EXPECT_EQ(righe(), QStringList{QStringLiteral("0 1.5 Null Null")});
}

TEST_F(DateCoefficienti, DatiDiRiferimentoFornitiRestanoApertiDopoOgniAvvio)
{
    CaricaDatiRiferimento(*db);
    const Variant massimoPrima =
        prova::valore(*db, QStringLiteral("SELECT Max(DataFineMax) FROM CoefficientiDiCorrezione;"));
    if (massimoPrima.isNull())
        GTEST_SKIP() << "no supplied coefficients";
    // Counts the rows that share the greatest end date before the upgrade; this number must come
    // back unchanged on the open end.
    const long aperte = static_cast<long>(
        prova::valore(
            *db,
            QStringLiteral("SELECT Count(*) FROM CoefficientiDiCorrezione WHERE DataFineMax = CDate(\"%1\");")
                .arg(massimoPrima.toDate().toString(QStringLiteral("dd/MM/yyyy"))))
            .toLong());

    // Two calls stand for two starts of the program, the second of which meets dates that are
    // already open.
    AggiornaDateCoefficienti(DataFineCoefficienti());
    AggiornaDateCoefficienti(DataFineCoefficienti());

    EXPECT_EQ(
        prova::valore(*db, QStringLiteral("SELECT Max(DataFineMax) FROM CoefficientiDiCorrezione;")).toDate(),
        DataFineCoefficienti());
    // An equal count shows that the rows on the old greatest date moved together and that no
    // earlier period was opened with them.
    EXPECT_EQ(
        prova::valore(*db, QStringLiteral("SELECT Count(*) FROM CoefficientiDiCorrezione WHERE DataFineMax = "
                                          "CDate(\"31/12/9999\");"))
            .toLong(),
        aperte);
}

} // namespace
