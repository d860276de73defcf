// The end of the scala mobile as its one owner states it: the series in force
// on each side of 31-12-1997, and the names a case's summary gives the series
// over its dates.

#include "startup/costanti/SerieIndici.h"

#include <gtest/gtest.h>

TEST(SerieInVigore, TheScalaMobileGivesWayToTheCostOfLivingAfter31December1997)
{
    struct Caso {
        CodiceSerie scelta;
        QDate data;
        CodiceSerie attesa;
    };
    const Caso casi[] = {
        {CodiceSerie::ScalaMobile, QDate(1995, 3, 1), CodiceSerie::ScalaMobile},
        {CodiceSerie::ScalaMobile, QDate(1997, 12, 31), CodiceSerie::ScalaMobile},
        {CodiceSerie::ScalaMobile, QDate(1998, 1, 1), CodiceSerie::CostoVita},
        {CodiceSerie::ScalaMobile, QDate(2026, 11, 30), CodiceSerie::CostoVita},
        {CodiceSerie::ScalaMobile, QDate(), CodiceSerie::ScalaMobile},
        {CodiceSerie::CostoVita, QDate(1995, 3, 1), CodiceSerie::CostoVita},
        {CodiceSerie::PrezziConsumo, QDate(2026, 11, 30), CodiceSerie::PrezziConsumo},
        {CodiceSerie::CostoCostruzioni, QDate(1998, 1, 1), CodiceSerie::CostoCostruzioni},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(SerieInVigore(c.scelta, c.data), c.attesa)
            << Valore(c.scelta) << " " << c.data.toString().toStdString();
        EXPECT_EQ(SerieInVigore(Valore(c.scelta), c.data), Valore(c.attesa));
    }
    EXPECT_EQ(FineScalaMobile(), QDate(1997, 12, 31));
    // A stored number that is no series stays as it is.
    EXPECT_EQ(SerieInVigore(42, QDate(2026, 1, 1)), 42);
}

TEST(SerieInVigore, TheSummaryNamesWhatTheCaseDatesUse)
{
    const int scala = Valore(CodiceSerie::ScalaMobile);
    struct Caso {
        int codice;
        QDate inizio, fine;
        const char *atteso;
    };
    const Caso casi[] = {
        {scala, QDate(1995, 3, 1), QDate(1997, 12, 31), "Scala mobile"},
        {scala, QDate(1995, 3, 1), QDate(1998, 1, 1),
         "Scala mobile fino al 31-12-1997, poi Costo della vita (FOI, L. 449/97)"},
        {scala, QDate(1997, 12, 30), QDate(2026, 11, 30),
         "Scala mobile fino al 31-12-1997, poi Costo della vita (FOI, L. 449/97)"},
        // From the scala mobile's last day no month is left on it.
        {scala, QDate(1997, 12, 31), QDate(2026, 11, 30), "Costo della vita (FOI)"},
        {scala, QDate(1998, 1, 1), QDate(2026, 11, 30), "Costo della vita (FOI)"},
        {Valore(CodiceSerie::CostoVita), QDate(1995, 3, 1), QDate(2026, 11, 30), "Costo della vita"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(IndiciUsati(c.codice, NomeBreveSerieIndice(c.codice), c.inizio, c.fine).toStdString(),
                  std::string(c.atteso));
}
