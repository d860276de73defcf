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
        const QString t = arrTabelleIndici[size_t(Valore(s.codice))];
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

// The years offered run from the series' first published year to that of
// the last month ended (on 15-12-2026: November 2026); only the supplied
// years up to 2000 are locked, so a year the user wrote stays open to
// correction.
TEST_F(TabelleIndiciTest, YearsOfferedAndLockedOnlyWhenSupplied)
{
    const QDate oggi(2026, 12, 15);
    anno(1999, 100);
    anno(2000, 101);
    anno(2001, 102);
    EXPECT_EQ(AnniIndice(*db, 0), (QList<int>{2001, 2000, 1999}));
    const auto estremi = [&](int codice, const QDate &giorno) {
        const QList<int> a = AnniDaOffrire(*db, codice, giorno);
        return a.isEmpty() ? std::pair<int, int>{0, 0} : std::pair<int, int>{a.first(), a.last()};
    };
    EXPECT_EQ(estremi(0, oggi), std::make_pair(2026, 1947)); // the cost of living is published from 1947
    EXPECT_EQ(AnniDaOffrire(*db, 0, oggi).size(), 2026 - 1947 + 1);
    // 2027 only once its January has ended.
    EXPECT_EQ(estremi(0, QDate(2027, 1, 31)).first, 2026);
    EXPECT_EQ(estremi(0, QDate(2027, 2, 1)).first, 2027);
    EXPECT_EQ(estremi(6, oggi), std::make_pair(2026, 1981)); // supplied empty: up to the current year
    EXPECT_EQ(estremi(1, oggi), std::make_pair(1997, 1957)); // the scala mobile ended with 1997
    EXPECT_EQ(estremi(7, oggi), std::make_pair(2012, 2002)); // so did the producer prices on the 2005 base
    carica({"IndiciCollettivitàNazionale", "IndiciCostoCostruzioniBase2015"});
    EXPECT_EQ(estremi(2, oggi), std::make_pair(2026, 1977)); // the years before 1996 too
    EXPECT_EQ(estremi(9, oggi), std::make_pair(2026, 2010)); // 2010-2014 and the years after the supplied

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
        {0, 2025, true, Esito::Ok},  // a new year is added
        {2, 1990, true, Esito::Ok},  // a year before the supplied NIC
        {2, 1996, false, Esito::AnnoNonModificabile},
        {6, 1995, true, Esito::Ok},  // a series supplied empty
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice * 10000 + c.anno);
        EXPECT_EQ(AnnoIndiceModificabile(c.codice, c.anno), c.modificabile);
        EXPECT_EQ(ScriviAnnoIndice(*db, c.codice, c.anno, v, oggi), c.esito);
    }
    // A series supplied empty still offers every year up to today once an
    // old one is saved, not only up to the year after it.
    EXPECT_EQ(estremi(6, oggi), std::make_pair(2026, 1981));
    EXPECT_FLOAT_EQ(mese(2000, "GEN"), 101);
    EXPECT_FLOAT_EQ(mese(2001, "GEN"), 110);
    EXPECT_FLOAT_EQ(mese(2001, "NOV"), 120);
    EXPECT_FLOAT_EQ(mese(2001, "DIC"), 121);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2025), v);
    // The months not yet published are the last ones, written as 0.
    auto parziale = v;
    parziale[10] = parziale[11] = 0;
    EXPECT_EQ(ScriviAnnoIndice(*db, 0, 2026, parziale, oggi), Esito::Ok);
    EXPECT_FLOAT_EQ(float(LeggiAnnoIndice(*db, 0, 2026)[9]), 119.f);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2026)[10], 0.0);
    // December 2026 has not ended on the 15th: its index cannot exist.
    parziale[10] = 120;
    parziale[11] = 121;
    EXPECT_THROW(ScriviAnnoIndice(*db, 0, 2026, parziale, oggi), std::invalid_argument);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, 2026)[10], 0.0);
    // A year the user wrote up to 2000 is not frozen by its first saving.
    v[11] = 121.5;
    EXPECT_EQ(ScriviAnnoIndice(*db, 6, 1995, v, oggi), Esito::Ok);
    EXPECT_EQ(LeggiAnnoIndice(*db, 6, 1995)[11], double(121.5f));
    EXPECT_THROW(ScriviAnnoIndice(*db, 6, 1899, v, oggi), std::invalid_argument);
    EXPECT_THROW(ScriviAnnoIndice(*db, 6, 2100, v, oggi), std::invalid_argument);

    // Nothing is written for a value out of range or a month left empty
    // before the last published one.
    for (double sbagliato : {1000.0, -1.0, 0.0}) {
        SCOPED_TRACE(sbagliato);
        auto w = v;
        w[3] = sbagliato;
        EXPECT_THROW(ScriviAnnoIndice(*db, 0, 2001, w, oggi), std::invalid_argument);
    }
    EXPECT_FLOAT_EQ(mese(2001, "APR"), 113);
    // The whole of a year the user entered goes; the NIC year 1990 leaves
    // the table, and no other.
    EXPECT_EQ(ScriviAnnoIndice(*db, 2, 1990, {}, oggi), Esito::Ok);
    EXPECT_FALSE(AnnoIndicePresente(*db, 2, 1990));
    EXPECT_TRUE(AnnoIndicePresente(*db, 2, 1996));
}

// The months as typed in the entry window, on 15-12-2026: an index is never
// 0 nor of a month not yet ended; a month stays empty only after the last one
// typed; a figure in the archive is cleared only when it is the user's and
// nothing after it stays. Each refusal names its month.
TEST_F(TabelleIndiciTest, MonthsAreNeverZeroOrEmptyBeforeTheLast)
{
    const QDate oggi(2026, 12, 15);
    const auto mesi = [](std::initializer_list<const char *> t) {
        std::array<QString, 12> a;
        int i = 0;
        for (const char *s : t)
            a[size_t(i++)] = QString::fromUtf8(s);
        return a;
    };
    const AnnoInArchivio vuoto;
    AnnoInArchivio utente; // January and February typed by the user
    utente.presente = true;
    utente.valori[0] = 120.1;
    utente.valori[1] = 120.4;
    AnnoInArchivio fornito = utente;
    fornito.forniti[0] = fornito.forniti[1] = true;
    AnnoInArchivio seguito = utente; // the next year holds figures too
    seguito.anniSuccessivi = true;
    struct Caso {
        std::array<QString, 12> testi;
        const AnnoInArchivio *archivio;
        int mese;
        const char *messaggio;
        QList<int> cancellati;
        bool cancellaAnno;
    } casi[] = {
        {mesi({"103,9", "104"}), &vuoto, -1, "", {}, false},
        {mesi({"103,9", "", "104"}), &vuoto, 1,
         "Manca l'indice di Febbraio 2026: possono restare vuoti solo i mesi dopo l'ultimo pubblicato", {}, false},
        {mesi({"103,9", "104", "0"}), &vuoto, 2,
         "L'indice di Marzo 2026 non può essere 0: un mese non ancora pubblicato si lascia vuoto", {}, false},
        {mesi({"103,9", "0,00"}), &vuoto, 1,
         "L'indice di Febbraio 2026 non può essere 0: un mese non ancora pubblicato si lascia vuoto", {}, false},
        // The user's last month cleared.
        {mesi({"120,1", "", "", ""}), &utente, -1, "", {1}, false},
        // A supplied one never.
        {mesi({"120,1", "", "", ""}), &fornito, 1,
         "L'indice di Febbraio 2026 (120,40) è fornito con il programma: non può essere cancellato", {}, false},
        // Nor one before a month that stays.
        {mesi({"", "120,4"}), &utente, 0,
         "L'indice di Gennaio 2026 (120,10) è in archivio: può essere cancellato solo insieme a tutti i mesi che "
         "lo seguono",
         {}, false},
        {mesi({"120,1"}), &seguito, 1,
         "L'indice di Febbraio 2026 (120,40) è in archivio: può essere cancellato solo insieme a tutti i mesi che "
         "lo seguono",
         {}, false},
        // The user's year as a whole, later years or not.
        {mesi({}), &utente, -1, "", {0, 1}, true},
        {mesi({}), &seguito, -1, "", {0, 1}, true},
        {mesi({}), &fornito, 0,
         "L'indice di Gennaio 2026 (120,10) è fornito con il programma: non può essere cancellato", {}, false},
        {mesi({"120,1", "120,5", "121"}), &utente, -1, "", {}, false},
        {mesi({}), &vuoto, 0, "Manca l'indice di Gennaio 2026: un anno si registra con almeno il suo primo mese",
         {}, false},
        {mesi({"1000"}), &vuoto, 0, "L'indice di Gennaio 2026 deve essere maggiore di 0 e non superiore a 999,99", {},
         false},
        // An index of a rebased year above 200 (the cost of living was 218,80 in December 1976).
        {mesi({"218,8"}), &vuoto, -1, "", {}, false},
        {mesi({"100", "abc"}), &vuoto, 1, "L'indice di Febbraio 2026 non è un numero", {}, false},
        {mesi({"100", "100", "100", "100", "100", "100", "100", "100", "100", "100", "100", "100"}), &vuoto, 11,
         "L'indice di Dicembre 2026 non può essere registrato: il mese non è ancora finito", {}, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio);
        const ControlloMesi r = ControllaMesiIndice(2026, c.testi, *c.archivio, oggi);
        EXPECT_EQ(r.errore, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(r.mese, c.mese);
        EXPECT_EQ(r.cancellati, c.cancellati);
        EXPECT_EQ(r.cancellaAnno, c.cancellaAnno);
        if (c.mese < 0) {
            EXPECT_DOUBLE_EQ(r.valori[0], LeggiNumeroOZero(c.testi[0]));
            EXPECT_EQ(r.valori[11], 0.0);
        }
    }
    // January 2027 typed in December 2026.
    EXPECT_EQ(ControllaMesiIndice(2027, mesi({"104,3"}), vuoto, oggi).errore,
              QStringLiteral("L'indice di Gennaio 2027 non può essere registrato: il mese non è ancora finito"));
    EXPECT_TRUE(ControllaMesiIndice(2027, mesi({"104,3"}), vuoto, QDate(2027, 2, 1)).errore.isEmpty());

    // The question names what goes.
    EXPECT_EQ(DomandaCancellazioneIndici(2026, ControllaMesiIndice(2026, mesi({"120,1"}), utente, oggi), utente),
              QStringLiteral("Cancellare l'indice di Febbraio 2026 (120,40)?"));
    EXPECT_EQ(DomandaCancellazioneIndici(2026, ControllaMesiIndice(2026, mesi({}), utente, oggi), utente),
              QStringLiteral("Cancellare dall'archivio l'anno 2026, con gli indici di Gennaio 2026 (120,10) e "
                             "Febbraio 2026 (120,40)?"));
    EXPECT_EQ(TestoMeseIndice(103.9), QStringLiteral("103,90"));
    EXPECT_EQ(TestoMeseIndice(0), QString());
}

// The data date follows the cost-of-living figures of the archive as it
// stands. With the supplied figures up to August 2026, on 15-12-2026:
// September to November entered move it to 30-11-2026; January 2027 typed
// by mistake is refused; November cleared takes it back to 31-10-2026.
TEST_F(TabelleIndiciTest, CostOfLivingFiguresSetTheDataDateBothWays)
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
    const auto fine = [ultimo](int mese) { return QDate(ultimo, mese, QDate(ultimo, mese, 1).daysInMonth()); };
    const QDate fornita = fine(pubblicati);
    // Mid-month after the third month to enter has ended.
    const QDate oggi = fine(pubblicati + 3).addDays(15);
    EXPECT_EQ(FineUltimoMeseCostoVita(*db), fornita);
    SaveSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici"), fornita.toString("dd-MM-yyyy"));
    for (int m = pubblicati; m < pubblicati + 3; ++m)
        v[size_t(m)] = v[size_t(pubblicati - 1)] + 0.1 * (m - pubblicati + 1);
    ASSERT_EQ(ScriviAnnoIndice(*db, 0, ultimo, v, oggi), Esito::Ok);
    EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 3).toString("dd-MM-yyyy"));

    // The month running today, or any later one, cannot be registered.
    auto oltre = v;
    oltre[size_t(pubblicati + 3)] = 110;
    EXPECT_THROW(ScriviAnnoIndice(*db, 0, ultimo, oltre, oggi), std::invalid_argument);
    std::array<double, 12> slittato{};
    slittato[0] = 104.3;
    EXPECT_THROW(ScriviAnnoIndice(*db, 0, oggi.year() + 1, slittato, oggi), std::invalid_argument);
    EXPECT_FALSE(AnnoIndicePresente(*db, 0, oggi.year() + 1));
    EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 3).toString("dd-MM-yyyy"));

    // The user's last month cleared: the date goes back a month.
    v[size_t(pubblicati + 2)] = 0;
    ASSERT_EQ(ScriviAnnoIndice(*db, 0, ultimo, v, oggi), Esito::Ok);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, ultimo)[size_t(pubblicati + 2)], 0.0);
    EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 2).toString("dd-MM-yyyy"));
    // The supplied months stay: clearing the first of the user's leaves
    // the last supplied one as the date, and no further.
    v[size_t(pubblicati)] = v[size_t(pubblicati + 1)] = 0;
    ASSERT_EQ(ScriviAnnoIndice(*db, 0, ultimo, v, oggi), Esito::Ok);
    EXPECT_EQ(DataAggiornamentoIndici(), fornita.toString("dd-MM-yyyy"));
    v[size_t(pubblicati - 1)] = 0;
    EXPECT_THROW(ScriviAnnoIndice(*db, 0, ultimo, v, oggi), std::invalid_argument);
    EXPECT_EQ(FineUltimoMeseCostoVita(*db), fornita);
    sys::setSettingsFile(QString());
}

// A figure an earlier release let in for a month that had not ended is a
// slip: it is found (the supplied figures never are), named, and cleared
// with its year when the year is left empty, the data date staying on the
// last month that has ended.
TEST_F(TabelleIndiciTest, MonthsRegisteredBeforeTheyEndedAreFoundAndCleared)
{
    TempDir impostazioni;
    sys::setSettingsFile(impostazioni.file(QStringLiteral("impostazioni.ini")));
    carica({"IndiciCostoVita"});
    const int y = AnniIndice(*db, 0).first();
    auto v = LeggiAnnoIndice(*db, 0, y);
    int pubblicati = 0;
    while (pubblicati < 12 && v[size_t(pubblicati)] > 0)
        ++pubblicati;
    ASSERT_GT(pubblicati, 0);
    ASSERT_LT(pubblicati, 9) << "the supplied year leaves no four months";
    const auto fine = [y](int mese) { return QDate(y, mese, QDate(y, mese, 1).daysInMonth()); };
    // Today is in the fourth month after the supplied ones: the first two
    // are the user's, the third is empty, the fourth and next January slips.
    const QDate oggi = fine(pubblicati + 3).addDays(10);
    v[size_t(pubblicati)] = 130.1;
    v[size_t(pubblicati + 1)] = 130.2;
    ASSERT_EQ(ScriviAnnoIndice(*db, 0, y, v, oggi), Esito::Ok);
    const char *const colonne[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                     "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
    db->Execute(QStringLiteral("UPDATE IndiciCostoVita SET %1 = 130.4 WHERE Anno = ?;").arg(colonne[pubblicati + 3]),
                {Variant::integer(y)});
    db->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN) VALUES (?, 104.3);"), {Variant::integer(y + 1)});

    const QList<MeseNonFinito> slittati = MesiNonFiniti(*db, 0, oggi);
    ASSERT_EQ(slittati.size(), 2);
    EXPECT_EQ(slittati[0].mese, QDate(y, pubblicati + 4, 1));
    EXPECT_EQ(slittati[1].mese, QDate(y + 1, 1, 1));
    EXPECT_EQ(DomandaMesiNonFiniti(slittati),
              QStringLiteral("L'archivio contiene gli indici di %1 %2 (130,40) e Gennaio %3 (104,30), registrati "
                             "prima che i mesi finissero: un indice si pubblica solo dopo il suo mese.\n"
                             "Cancellarli?")
                  .arg(NomeMese(pubblicati + 4))
                  .arg(y)
                  .arg(y + 1));
    EXPECT_EQ(FineUltimoMeseCostoVita(*db, oggi), fine(pubblicati + 2));
    // Nor are the supplied figures slips, on a day before they were published.
    EXPECT_EQ(MesiNonFiniti(*db, 0, fine(pubblicati - 1).addDays(1)).size(), 4);

    CancellaMesiNonFiniti(*db, 0, oggi);
    EXPECT_TRUE(MesiNonFiniti(*db, 0, oggi).isEmpty());
    EXPECT_FALSE(AnnoIndicePresente(*db, 0, y + 1));
    const auto dopo = LeggiAnnoIndice(*db, 0, y);
    EXPECT_EQ(dopo[size_t(pubblicati + 3)], 0.0);
    EXPECT_FLOAT_EQ(float(dopo[size_t(pubblicati + 1)]), 130.2f);
    EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 2).toString("dd-MM-yyyy"));
    sys::setSettingsFile(QString());
}

TEST_F(TabelleIndiciTest, DescriptionsAndCaptions)
{
    // What a computation tells the user about an index it lacks.
    EXPECT_EQ(NomeIndice(QStringLiteral("IndiciPrezziConsumoBolzano")),
              QStringLiteral("Prezzi al consumo (intera collettività nazionale: NIC) Provincia di Bolzano"));
    EXPECT_EQ(NomeIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")),
              QStringLiteral("IndiciCostoCostruzioniBolzano")); // on no menu: its name
    // The scala mobile, supplied empty, has its item too.
    EXPECT_EQ(DoveInserireIndice(QStringLiteral("IndiciScalaMobile")),
              QStringLiteral("Gli indici si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                             "\"Aggiornamento manuale indici ISTAT\", \"Scala mobile (indici sindacali, fino al 31-12-1997)\"."));
    EXPECT_EQ(DoveInserireIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")),
              QStringLiteral("Gli indici si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                             "\"Aggiornamento manuale indici ISTAT\"."));
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciCostoVitaBolzano")),
              QStringLiteral("Costo della vita Provincia di Bolzano"));
    // Every series has its tab, the Bolzano consumer prices too.
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciPrezziConsumoBolzano")),
              QStringLiteral("Prezzi al consumo Provincia di Bolzano"));
    EXPECT_EQ(DescrizioneIndice(QStringLiteral("IndiciCostoCostruzioniBolzano")), QStringLiteral("?????"));
    // A series published on more than one base is named one way, its base
    // and years, in every window: tab, printout, entry window, menu item.
    for (int codice : {3, 4, 7, 8, 9}) {
        SCOPED_TRACE(codice);
        const QString nome = NomeSerieIndice(codice);
        int schede = 0;
        for (const SchedaIndice &s : SchedeIndici())
            if (Valore(s.codice) == codice) {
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
    EXPECT_EQ(SchedeIndici()[1].codice, CodiceSerie::CostoVitaBolzano);
    EXPECT_EQ(SchedeIndici()[3].codice, CodiceSerie::PrezziConsumoBolzano);
    EXPECT_EQ(SchedeIndici()[9].codice, CodiceSerie::ScalaMobile);
    EXPECT_EQ(DidascaliaAggiornamentoIndice(0),
              QStringLiteral("Aggiornamento indice ISTAT - Costo della vita"));
    EXPECT_EQ(CodiceIndice(QStringLiteral("IndiciCostoCostruzioniBase2015")), 9);
    EXPECT_THROW(CaricaIndici(*db, QStringLiteral("Dati")), std::invalid_argument);
}

} // namespace
