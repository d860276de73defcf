#include "tables/logica/TabelleIndici.h"
#include "FixtureTabelle.h"
#include "startup/costanti/Costanti.h"

using namespace tabelle;
using dao::Variant;

namespace
{

class TabelleIndiciTest : public FixtureTabelle
{
  protected:
    void anno(int a, double valore)
    {
        QString sql =
            QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, "
                           "OTT, NOV, DIC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
        dao::Params p{Variant::integer(a)};
        for (int m = 0; m < 12; ++m)
            p << Variant::single(float(valore));
        db->Execute(sql, p);
    }
    double mese(int a, const char *m)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT %1 FROM IndiciCostoVita WHERE Anno = ?;").arg(m),
                                    dao::RecordsetType::Snapshot, {Variant::integer(a)});
        return rs->Fields(0).toDouble();
    }
};

TEST_F(TabelleIndiciTest, ViewersLoadEverySuppliedTable)
{
    for (const SchedaIndice &s : SchedeIndici()) {
        const QString t = arrTabelleIndici[size_t(s.codice)];
        dao::TransactionGuard g;
        CaricaDatiTabella(*db, t);
        g.commit();
        const auto righe = CaricaIndici(*db, t);
        EXPECT_EQ(righe.size(), righeCsv(t)) << t.toStdString();
        if (!righe.isEmpty()) {
            EXPECT_EQ(righe.first().size(), 13);
        }
    }
    carica({"CoefficientiDiCorrezione"});
    int totale = 0;
    for (int codice = 0; codice < 10; ++codice)
        totale += int(CaricaCoefficienti(*db, codice, true).size());
    EXPECT_EQ(totale, righeCsv(QStringLiteral("CoefficientiDiCorrezione")));
}

TEST_F(TabelleIndiciTest, CoefficientOrderAndDecimals)
{
    const auto coeff = [&](const char *im, const char *iM, const char *fm, const char *fM, double c,
                           double c11) {
        db->Execute(
            QStringLiteral(
                "INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                "DataFineMin, DataFineMax, Coefficiente, Coefficiente2011) VALUES (5, ?, ?, ?, ?, ?, ?);"),
            {Variant(d(im)), Variant(d(iM)), Variant(d(fm)), Variant(d(fM)), Variant(c), Variant(c11)});
    };
    coeff("01-01-1950", "31-12-1960", "01-01-1970", "31-12-1980", 1.2, 1.234567);
    coeff("01-01-1950", "31-12-1960", "01-01-1975", "31-12-1980", 1.5, 1.5);
    coeff("01-01-1940", "31-12-1945", "01-01-1975", "31-12-1980", 1.7, 1.7);
    const auto a = CaricaCoefficienti(*db, 5, true);
    ASSERT_EQ(a.size(), 3);
    // Same DataFineMax: DataFineMin descending, then DataInizioMax descending.
    EXPECT_EQ(a[0], (QStringList{"01-01-1950", "31-12-1960", "01-01-1975", "31-12-1980", "1,500000"}));
    EXPECT_EQ(a[1][0], QStringLiteral("01-01-1940"));
    EXPECT_EQ(a[2][4], QStringLiteral("1,234567"));
    EXPECT_EQ(CaricaCoefficienti(*db, 5, false)[2][4], QStringLiteral("1,2000"));
    EXPECT_TRUE(CaricaCoefficienti(*db, 0, true).isEmpty());
}

TEST_F(TabelleIndiciTest, MonthEntryOnlyFrom2001)
{
    anno(1999, 100);
    anno(2000, 101);
    anno(2001, 102);
    EXPECT_EQ(AnniIndice(*db, 0), (QList<int>{2001, 2000, 1999}));
    EXPECT_EQ(AnniDaOffrire(*db, 0), (QList<int>{2002, 2001, 2000, 1999})); // the next year first
    EXPECT_TRUE(AnniDaOffrire(*db, 6).isEmpty());                              // an empty table: any year
    std::array<double, 12> v{};
    for (int m = 0; m < 12; ++m)
        v[size_t(m)] = 110 + m;
    v[11] = 0; // a month left empty is written as 0

    struct Caso {
        int anno;
        bool modificabile;
        Esito esito;
    } casi[] = {{1999, false, Esito::AnnoNonModificabile},
                {2000, false, Esito::AnnoNonModificabile},
                {2001, true, Esito::Ok},
                {2002, true, Esito::Ok}}; // a new year is added
    for (const Caso &c : casi) {
        EXPECT_EQ(AnnoIndiceModificabile(c.anno), c.modificabile) << c.anno;
        EXPECT_EQ(ScriviAnnoIndice(*db, 0, c.anno, v), c.esito) << c.anno;
    }
    EXPECT_FLOAT_EQ(mese(2000, "GEN"), 101);
    EXPECT_FLOAT_EQ(mese(2001, "GEN"), 110);
    EXPECT_FLOAT_EQ(mese(2001, "NOV"), 120);
    EXPECT_FLOAT_EQ(mese(2001, "DIC"), 0);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2001), v);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM IndiciCostoVita;")), 4);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2002), v);
    // A year before 2001 that the table lacks may be added (an index supplied
    // empty has nothing to keep); once there it stays as written.
    EXPECT_EQ(ScriviAnnoIndice(*db, 6, 1995, v), Esito::Ok);
    EXPECT_EQ(ScriviAnnoIndice(*db, 6, 1995, v), Esito::AnnoNonModificabile);
    EXPECT_THROW(ScriviAnnoIndice(*db, 6, 1899, v), std::invalid_argument);
    EXPECT_THROW(ScriviAnnoIndice(*db, 6, 2101, v), std::invalid_argument);

    v[3] = 200.5;
    EXPECT_THROW(ScriviAnnoIndice(*db, 0, 2001, v), std::invalid_argument);
    v[3] = -1;
    EXPECT_THROW(ScriviAnnoIndice(*db, 0, 2001, v), std::invalid_argument);
    EXPECT_FLOAT_EQ(mese(2001, "APR"), 113); // nothing written
}

TEST_F(TabelleIndiciTest, DescriptionsAndCaptions)
{
    // What a computation tells the user about an index it lacks.
    EXPECT_EQ(NomeIndice(QStringLiteral("IndiciPrezziConsumoBolzano")),
              QStringLiteral("Prezzi al consumo, Provincia di Bolzano"));
    EXPECT_EQ(NomeIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")),
              QStringLiteral("IndiciCostoCostruzioniBolzano")); // on no menu: its name
    EXPECT_EQ(DoveInserireIndice(QStringLiteral("IndiciScalaMobile")),
              QStringLiteral("Questi indici non sono più aggiornabili."));
    EXPECT_EQ(DoveInserireIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")),
              QStringLiteral("Gli indici si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                             "\"Aggiornamento manuale indici ISTAT\"."));
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciCostoVitaBolzano")),
              QStringLiteral("Costo della vita Provincia di Bolzano"));
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciPrezziConsumoBolzano")), QStringLiteral("?????"));
    EXPECT_EQ(
        SchedeIndici()[5].descrizioneStampa,
        QStringLiteral("Prezzi alla produzione di prodotti industriali (vecchie basi - da 1994 a 2008)"));
    EXPECT_EQ(SchedeIndici()[1].codice, 5);
    EXPECT_EQ(SchedeIndici()[8].codice, 1);
    EXPECT_EQ(DidascaliaAggiornamentoIndice(0),
              QStringLiteral("Aggiornamento indice ISTAT - Costo della vita"));
    EXPECT_EQ(CodiceIndice(QStringLiteral("IndiciCostoCostruzioniBase2015")), 9);
    EXPECT_THROW(CaricaIndici(*db, QStringLiteral("Dati")), std::invalid_argument);
}

} // namespace
