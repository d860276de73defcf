#include "tables/logica/TabelleIndici.h"
#include "FixtureTabelle.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"
#include "common/core/Format.h"
#include "platform/sys/Settings.h"

#include <utility>

using namespace tabelle;
using dao::Variant;

namespace
{

double LeggiNumeroOZero(const QString &t)
{
    double x = 0;
    return LeggiNumero(t, &x) ? x : 0;
}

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

// The years offered run from the series' first published year to the one
// after the newest the table holds; only the supplied years up to 2000 are
// locked, so a year the user wrote stays open to correction.
TEST_F(TabelleIndiciTest, YearsOfferedAndLockedOnlyWhenSupplied)
{
    anno(1999, 100);
    anno(2000, 101);
    anno(2001, 102);
    EXPECT_EQ(AnniIndice(*db, 0), (QList<int>{2001, 2000, 1999}));
    const auto estremi = [&](int codice) {
        const QList<int> a = AnniDaOffrire(*db, codice, 2026);
        return a.isEmpty() ? std::pair<int, int>{0, 0} : std::pair<int, int>{a.first(), a.last()};
    };
    EXPECT_EQ(estremi(0), std::make_pair(2002, 1947)); // the cost of living is published from 1947
    EXPECT_EQ(AnniDaOffrire(*db, 0, 2026).size(), 2002 - 1947 + 1);
    EXPECT_EQ(estremi(6), std::make_pair(2026, 1981)); // supplied empty: up to the current year
    EXPECT_EQ(estremi(1), std::make_pair(1997, 1957)); // the scala mobile ended with 1997
    EXPECT_EQ(estremi(7), std::make_pair(2012, 2002)); // so did the producer prices on the 2005 base
    carica({"IndiciCollettivitàNazionale", "IndiciCostoCostruzioniBase2015"});
    const int ultimoNic = AnniIndice(*db, 2).first();
    EXPECT_EQ(estremi(2), std::make_pair(ultimoNic + 1, 1977)); // the years before 1996 too
    EXPECT_EQ(estremi(9), std::make_pair(2021, 2010));          // 2010-2014 and the year after 2020

    std::array<double, 12> v{};
    for (int m = 0; m < 12; ++m)
        v[size_t(m)] = 110 + m;
    struct Caso {
        int codice, anno;
        bool modificabile;
        Esito esito;
    } casi[] = {
        {0, 1999, false, Esito::AnnoNonModificabile}, // supplied
        {0, 2000, false, Esito::AnnoNonModificabile},
        {0, 2001, true, Esito::Ok},  // supplied, after 2000
        {0, 2027, true, Esito::Ok},  // a new year is added
        {2, 1990, true, Esito::Ok},  // a year before the supplied NIC
        {2, 1996, false, Esito::AnnoNonModificabile},
        {6, 1995, true, Esito::Ok},  // a series supplied empty
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice * 10000 + c.anno);
        EXPECT_EQ(AnnoIndiceModificabile(c.codice, c.anno), c.modificabile);
        EXPECT_EQ(ScriviAnnoIndice(*db, c.codice, c.anno, v), c.esito);
    }
    EXPECT_FLOAT_EQ(mese(2000, "GEN"), 101);
    EXPECT_FLOAT_EQ(mese(2001, "GEN"), 110);
    EXPECT_FLOAT_EQ(mese(2001, "NOV"), 120);
    EXPECT_FLOAT_EQ(mese(2001, "DIC"), 121);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2027), v);
    // The months not yet published are the last ones, written as 0.
    auto parziale = v;
    parziale[10] = parziale[11] = 0;
    EXPECT_EQ(ScriviAnnoIndice(*db, 0, 2028, parziale), Esito::Ok);
    EXPECT_FLOAT_EQ(float(LeggiAnnoIndice(*db, 0, 2028)[9]), 119.f);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2028)[10], 0.0);
    // A year the user wrote up to 2000 is not frozen by its first saving.
    v[11] = 121.5;
    EXPECT_EQ(ScriviAnnoIndice(*db, 6, 1995, v), Esito::Ok);
    EXPECT_EQ(LeggiAnnoIndice(*db, 6, 1995)[11], double(121.5f));
    EXPECT_THROW(ScriviAnnoIndice(*db, 6, 1899, v), std::invalid_argument);
    EXPECT_THROW(ScriviAnnoIndice(*db, 6, 2101, v), std::invalid_argument);

    // Nothing is written for a value out of range or a month left empty
    // before the last published one.
    for (double sbagliato : {200.5, -1.0, 0.0}) {
        SCOPED_TRACE(sbagliato);
        auto w = v;
        w[3] = sbagliato;
        EXPECT_THROW(ScriviAnnoIndice(*db, 0, 2001, w), std::invalid_argument);
    }
    EXPECT_FLOAT_EQ(mese(2001, "APR"), 113);
}

// The months as typed in the entry window: an index is never 0, and a month
// stays empty only after the last one published, never when the archive
// holds a figure for it. Each refusal names its month.
TEST_F(TabelleIndiciTest, MonthsAreNeverZeroOrEmptyBeforeTheLast)
{
    const auto mesi = [](std::initializer_list<const char *> t) {
        std::array<QString, 12> a;
        int i = 0;
        for (const char *s : t)
            a[size_t(i++)] = QString::fromUtf8(s);
        return a;
    };
    std::array<double, 12> vuoto{};
    std::array<double, 12> archivio{};
    archivio[0] = 120.1;
    archivio[1] = 120.4;
    struct Caso {
        std::array<QString, 12> testi;
        const std::array<double, 12> *inArchivio;
        int mese;
        const char *messaggio;
    } casi[] = {
        {mesi({"103,9", "104"}), &vuoto, -1, ""},
        {mesi({"103,9", "", "104"}), &vuoto, 1,
         "Manca l'indice di Febbraio 2026: possono restare vuoti solo i mesi dopo l'ultimo pubblicato"},
        {mesi({"103,9", "104", "0"}), &vuoto, 2,
         "L'indice di Marzo 2026 non può essere 0: un mese non ancora pubblicato si lascia vuoto"},
        {mesi({"103,9", "0,00"}), &vuoto, 1,
         "L'indice di Febbraio 2026 non può essere 0: un mese non ancora pubblicato si lascia vuoto"},
        {mesi({"120,1", "", "", ""}), &archivio, 1,
         "L'indice di Febbraio 2026 è in archivio (120,40): non può essere registrato vuoto o a 0"},
        {mesi({"120,1", "120,5", "121"}), &archivio, -1, ""},
        {mesi({}), &vuoto, 0,
         "Manca l'indice di Gennaio 2026: un anno si registra con almeno il suo primo mese"},
        {mesi({"200,01"}), &vuoto, 0, "L'indice di Gennaio 2026 deve essere maggiore di 0 e non superiore a 200"},
        {mesi({"100", "abc"}), &vuoto, 1, "L'indice di Febbraio 2026 non è un numero"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio);
        std::array<double, 12> valori{};
        int mese = 99;
        EXPECT_EQ(ControllaMesiIndice(2026, c.testi, *c.inArchivio, &valori, &mese), QString::fromUtf8(c.messaggio));
        EXPECT_EQ(mese, c.mese);
        if (c.mese < 0) {
            EXPECT_DOUBLE_EQ(valori[0], LeggiNumeroOZero(c.testi[0]));
            EXPECT_EQ(valori[11], 0.0);
        }
    }
    EXPECT_EQ(TestoMeseIndice(103.9), QStringLiteral("103,90"));
    EXPECT_EQ(TestoMeseIndice(0), QString());
}

// The data date follows the cost-of-living figures of the archive: entering
// September to November moves it to the end of November.
TEST_F(TabelleIndiciTest, CostOfLivingFiguresMoveTheDataDate)
{
    TempDir impostazioni;
    sys::setSettingsFile(impostazioni.file(QStringLiteral("impostazioni.ini")));
    carica({"IndiciCostoVita"});
    const int ultimo = AnniIndice(*db, 0).first();
    auto v = LeggiAnnoIndice(*db, 0, ultimo);
    int pubblicati = 0;
    while (pubblicati < 12 && v[size_t(pubblicati)] > 0)
        ++pubblicati;
    ASSERT_GT(pubblicati, 0);
    ASSERT_LT(pubblicati, 10) << "the supplied year leaves no three months to enter";
    const QDate fornita(ultimo, pubblicati, QDate(ultimo, pubblicati, 1).daysInMonth());
    EXPECT_EQ(FineUltimoMeseCostoVita(*db), fornita);
    SaveSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici"), fornita.toString("dd-MM-yyyy"));
    for (int m = pubblicati; m < pubblicati + 3; ++m)
        v[size_t(m)] = v[size_t(pubblicati - 1)] + 0.1 * (m - pubblicati + 1);
    ASSERT_EQ(ScriviAnnoIndice(*db, 0, ultimo, v), Esito::Ok);
    const QDate nuova(ultimo, pubblicati + 3, QDate(ultimo, pubblicati + 3, 1).daysInMonth());
    EXPECT_EQ(DataAggiornamentoIndici(), nuova.toString("dd-MM-yyyy"));
    // An older date never moves it back.
    AvanzaDataAggiornamentoIndici(fornita);
    EXPECT_EQ(DataAggiornamentoIndici(), nuova.toString("dd-MM-yyyy"));
    sys::setSettingsFile(QString());
}

TEST_F(TabelleIndiciTest, DescriptionsAndCaptions)
{
    // What a computation tells the user about an index it lacks.
    EXPECT_EQ(NomeIndice(QStringLiteral("IndiciPrezziConsumoBolzano")),
              QStringLiteral("Prezzi al consumo, Provincia di Bolzano"));
    EXPECT_EQ(NomeIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")),
              QStringLiteral("IndiciCostoCostruzioniBolzano")); // on no menu: its name
    // The scala mobile, supplied empty, has its item too.
    EXPECT_EQ(DoveInserireIndice(QStringLiteral("IndiciScalaMobile")),
              QStringLiteral("Gli indici si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                             "\"Aggiornamento manuale indici ISTAT\", \"Scala mobile (indici \"sindacali\")\"."));
    EXPECT_EQ(DoveInserireIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")),
              QStringLiteral("Gli indici si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                             "\"Aggiornamento manuale indici ISTAT\"."));
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciCostoVitaBolzano")),
              QStringLiteral("Costo della vita Provincia di Bolzano"));
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciPrezziConsumoBolzano")), QStringLiteral("?????"));
    // A series published on more than one base is named one way, its base
    // and years, in every window: tab, printout, entry window, menu item.
    for (int codice : {3, 4, 7, 8, 9}) {
        SCOPED_TRACE(codice);
        const QString nome = NomeSerieIndice(codice);
        int schede = 0;
        for (const SchedaIndice &s : SchedeIndici())
            if (s.codice == codice) {
                ++schede;
                EXPECT_EQ(s.didascalia, nome);
                EXPECT_EQ(s.descrizione, nome);
                EXPECT_EQ(s.descrizioneStampa, nome);
            }
        EXPECT_EQ(schede, 1);
        EXPECT_EQ(DidascaliaAggiornamentoIndice(codice), QStringLiteral("Aggiornamento indice ISTAT - ") + nome);
        EXPECT_TRUE(DoveInserireIndice(arrTabelleIndici[size_t(codice)]).endsWith(QLatin1Char('"') + nome + "\"."));
    }
    EXPECT_EQ(NomeSerieIndice(3),
              QStringLiteral("Prezzi alla produzione di prodotti industriali (vecchie basi - da 1989 a 2008)"));
    EXPECT_EQ(NomeSerieIndice(7),
              QStringLiteral("Prezzi alla produzione di prodotti industriali (base=2005 - da 2002 a 2012)"));
    EXPECT_EQ(NomeSerieIndice(8),
              QStringLiteral("Prezzi alla produzione di prodotti industriali (nuova base=2015 - da 2000 ad oggi)"));
    EXPECT_EQ(SchedeIndici()[1].codice, 5);
    EXPECT_EQ(SchedeIndici()[8].codice, 1);
    EXPECT_EQ(DidascaliaAggiornamentoIndice(0),
              QStringLiteral("Aggiornamento indice ISTAT - Costo della vita"));
    EXPECT_EQ(CodiceIndice(QStringLiteral("IndiciCostoCostruzioniBase2015")), 9);
    EXPECT_THROW(CaricaIndici(*db, QStringLiteral("Dati")), std::invalid_argument);
}

} // namespace
