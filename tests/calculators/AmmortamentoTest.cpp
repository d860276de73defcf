// The fixed-instalment plan. Figures worked by hand; instalment
// R = S·i·(1+i)^n / ((1+i)^n − 1) rounded to whole lire.

#include "calculators/loanplan/PianoAmmortamento.h"

#include <gtest/gtest.h>

using namespace calcolatori;

namespace
{
DatiAmmortamento dati(double somma, const char *tasso, QDate inizio, int frequenza, int n, bool anticipata)
{
    DatiAmmortamento d;
    d.somma = somma;
    d.tasso = QString::fromLatin1(tasso);
    d.dataInizio = inizio;
    d.frequenza = frequenza;
    d.numeroRate = n;
    d.anticipata = anticipata;
    return d;
}
QDate d(const char *t)
{
    return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd-MM-yyyy"));
}
} // namespace

TEST(Ammortamento, FrenchInstalment)
{
    // 6% / 12 = 0.005; 1.005^120 = 1.8193967; 0.005 × 1.8193967 / 0.8193967 = 0.011102050:
    // 100,000 → 1,110.205 (1,110 whole lire); 100,000,000 → 1,110,205.02 → 1,110,205.
    EXPECT_DOUBLE_EQ(RataCostante(100000, 0.005, 120, false), 1110);
    EXPECT_DOUBLE_EQ(RataCostante(100000000, 0.005, 120, false), 1110205);
    // Rate 0: S / n; 1,000,000 / 3 = 333,333.33 → 333,333.
    EXPECT_DOUBLE_EQ(RataCostante(1000000, 0, 3, false), 333333);
    // Anticipated, one instalment: S × i × 1 / i = S.
    EXPECT_DOUBLE_EQ(RataCostante(1000000, 0.1, 1, true), 1000000);
}

TEST(Ammortamento, PlanEndsAtZeroAndRepaysTheCapital)
{
    // 100,000,000 lire at 6% monthly over 120 postponed instalments of 1,110,205:
    // the principal parts add up to the capital, the last row repays the rest
    // (1,104,676 with 5,523 interest: 1,110,199), residue 0;
    // total paid 119 × 1,110,205 + 1,110,199 = 133,224,594, interest 33,224,594.
    const PianoAmmortamento p =
        CalcolaPianoAmmortamento(dati(100000000, "6", d("15-01-2020"), 0, 120, false));
    ASSERT_EQ(p.righe.size(), 120);
    EXPECT_DOUBLE_EQ(p.rata, 1110205);
    double quote = 0;
    for (const RigaPiano &r : p.righe)
        quote += r.quotaCapitale;
    EXPECT_DOUBLE_EQ(quote, 100000000);
    const RigaPiano &u = p.righe.last();
    EXPECT_DOUBLE_EQ(u.capitaleResiduo, 1104676);
    EXPECT_DOUBLE_EQ(u.interessi, 5523);
    EXPECT_DOUBLE_EQ(u.rata, 1110199);
    EXPECT_DOUBLE_EQ(u.capitaleResiduo - u.quotaCapitale, 0);
    EXPECT_DOUBLE_EQ(p.totalePagato, 133224594);
    EXPECT_DOUBLE_EQ(p.totaleInteressi, 33224594);
    EXPECT_EQ(u.data, d("15-01-2030"));
    EXPECT_TRUE(p.messaggio.isEmpty());
}

TEST(Ammortamento, TwelveMonthlyInstalmentsFromAMonthEnd)
{
    // 12,000,000 lire at 12% (i = 0.01), 12 postponed, from 31-01-2001:
    // R = 120,000 × 1.01^12 / (1.01^12 − 1) = 1,066,185.46 → 1,066,185.
    const PianoAmmortamento p = CalcolaPianoAmmortamento(dati(12000000, "12", d("31-01-2001"), 0, 12, false));
    ASSERT_EQ(p.righe.size(), 12);
    EXPECT_EQ(p.righe[0].data, d("28-02-2001"));
    EXPECT_DOUBLE_EQ(p.righe[0].interessi, 120000);
    EXPECT_DOUBLE_EQ(p.righe[0].quotaCapitale, 946185);
    EXPECT_EQ(p.righe[11].data, d("31-01-2002"));
    EXPECT_DOUBLE_EQ(p.righe[11].capitaleResiduo, 1055635);
    EXPECT_DOUBLE_EQ(p.righe[11].interessi, 10556);
    EXPECT_DOUBLE_EQ(p.righe[11].quotaCapitale, 1055629); // 6 lire left unpaid
    EXPECT_EQ(p.righeLire[0], QStringLiteral("1\t28-02-2001\t12.000.000\t1.066.185\t120.000\t946.185"));
    EXPECT_EQ(p.righeEuro[0], QStringLiteral("1\t28-02-2001\t6.197,48\t550,64\t61,97\t488,66"));
    EXPECT_EQ(
        p.testoLire,
        QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 12 volte.\r"
                       "La prima rata va pagata il 28-02-2001.\r"
                       "Ciascuna rata è di Lire 1.066.185.\r"
                       "L'ultima rata, pari a Lire 1.066.185, va pagata il 31-01-2002.\r"
                       "Al termine della rateizzazione il debitore avrà pagato la somma complessiva di "
                       "Lire 12.794.220, di cui Lire 794.226 per interessi e Lire 11.999.994 per capitale.\r"
                       "Restano non pagate Lire 6 di capitale: il piano in lire si chiude quando il residuo è "
                       "inferiore a 100 lire."));
    EXPECT_EQ(
        p.testoEuro,
        QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 12 volte.\r"
                       "La prima rata va pagata il 28-02-2001.\r"
                       "Ciascuna rata è di Euro 550,64.\r"
                       "L'ultima rata, pari a Euro 550,64, va pagata il 31-01-2002.\r"
                       "Al termine della rateizzazione il debitore avrà pagato la somma complessiva di "
                       "Euro 6.607,66, di cui Euro 410,18 per interessi ed Euro 6.197,48 per capitale.\r"
                       "Restano non pagate Lire 6 di capitale: il piano in lire si chiude quando il residuo è "
                       "inferiore a 100 lire."));
}

// The closing sentence adds up in both texts of every plan: the total paid
// is the interest plus the capital actually paid, and whatever capital is
// left unpaid is said. The twin's figures are conversions, so its capital is
// what the converted total leaves after the converted interest.
TEST(Ammortamento, ClosingSentenceAddsUp)
{
    const auto importo = [](const QString &testo, const QString &prima) {
        const qsizetype i = testo.indexOf(prima);
        EXPECT_GE(i, 0) << prima.toStdString() << " in " << testo.toStdString();
        QString cifra = testo.mid(i + prima.size()).section(QLatin1Char(' '), 0, 0);
        if (cifra.endsWith(QLatin1Char(',')) || cifra.endsWith(QLatin1Char('.')))
            cifra.chop(1);
        cifra.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return cifra.toDouble();
    };
    DatiAmmortamento euro = dati(150000 * 1936.27, "3,9", d("15-01-2020"), 0, 240, false);
    euro.sommaE = 150000;
    euro.inEuro = true;
    DatiAmmortamento scoperta = dati(1000000, "12", d("31-01-2001"), 0, 0, false);
    scoperta.importoRata = 5000; // less than the 10,000 of interest of the first month
    const struct {
        const char *caso;
        DatiAmmortamento dati;
        double residuoLire; // the capital left unpaid, in the lire sentence; 0: none said
    } casi[] = {
        {"12,000,000 lire, 12 monthly at 12% (6 lire left)", dati(12000000, "12", d("31-01-2001"), 0, 12, false), 6},
        {"100,000,000 lire, 120 monthly at 6% (none left)", dati(100000000, "6", d("15-01-2020"), 0, 120, false), 0},
        {"1,000,000 lire, 3 at 0% (1 lira left)", dati(1000000, "0", d("15-01-2020"), 0, 3, false), 1},
        {"150,000 euro, 240 monthly at 3,9%", euro, 0},
        {"an instalment below the interest", scoperta, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        const PianoAmmortamento p = CalcolaPianoAmmortamento(c.dati);
        for (const bool inEuro : {false, true}) {
            const QString &t = inEuro ? p.testoEuro : p.testoLire;
            const QString v = inEuro ? QStringLiteral("Euro ") : QStringLiteral("Lire ");
            const double totale = importo(t, QStringLiteral("la somma complessiva di ") + v);
            const double interessi = importo(t, QStringLiteral(", di cui ") + v);
            const double capitale =
                importo(t, inEuro ? QStringLiteral(" per interessi ed Euro ") : QStringLiteral(" per interessi e Lire "));
            EXPECT_NEAR(totale, interessi + capitale, 1e-6) << t.toStdString();
            if (c.residuoLire > 0)
                EXPECT_DOUBLE_EQ(importo(t, QStringLiteral("Restano non pagate Lire ")), c.residuoLire);
            else
                EXPECT_FALSE(t.contains(QStringLiteral("Restano non pagate"))) << t.toStdString();
        }
        // In the plan's own currency each part is what the rows paid.
        double interessi = 0, capitale = 0;
        for (int k = 0; k < p.rateContate; ++k) {
            interessi += p.righe[k].interessi;
            capitale += p.righe[k].quotaCapitale;
        }
        const QString &proprio = c.dati.inEuro ? p.testoEuro : p.testoLire;
        const QString v = c.dati.inEuro ? QStringLiteral("Euro ") : QStringLiteral("Lire ");
        EXPECT_NEAR(importo(proprio, QStringLiteral(", di cui ") + v), interessi, 1e-6);
        EXPECT_NEAR(importo(proprio, c.dati.inEuro ? QStringLiteral(" per interessi ed Euro ")
                                                   : QStringLiteral(" per interessi e Lire ")),
                    capitale, 1e-6);
    }
}

TEST(Ammortamento, DueDates)
{
    const auto date = [](const char *inizio, bool anticipata) {
        const PianoAmmortamento p = CalcolaPianoAmmortamento(dati(4000000, "0", d(inizio), 0, 4, anticipata));
        QList<QDate> r;
        for (const RigaPiano &x : p.righe)
            r << x.data;
        return r;
    };
    EXPECT_EQ(date("31-01-2001", true),
              (QList<QDate>{d("31-01-2001"), d("28-02-2001"), d("31-03-2001"), d("30-04-2001")}));
    EXPECT_EQ(date("30-12-2000", false),
              (QList<QDate>{d("30-01-2001"), d("28-02-2001"), d("30-03-2001"), d("30-04-2001")}));
    EXPECT_EQ(date("30-01-2001", true),
              (QList<QDate>{d("30-01-2001"), d("28-02-2001"), d("28-03-2001"), d("28-04-2001")}));
    // A month end, postponed: the first row, the summary and the payment
    // option all name 31-05, by the one rule of the month's end.
    const PianoAmmortamento p = CalcolaPianoAmmortamento(dati(4000000, "0", d("30-04-2001"), 0, 4, false));
    EXPECT_EQ(p.righe[0].data, d("31-05-2001"));
    EXPECT_EQ(p.primaRata, d("31-05-2001"));
    EXPECT_TRUE(p.testoLire.contains(QStringLiteral("La prima rata va pagata il 31-05-2001.")));
    EXPECT_EQ(CaptionPosticipata(d("30-04-2001"), 1), QStringLiteral("&Posticipata al 31-05-2001"));
    EXPECT_EQ(CaptionPosticipata(d("30-04-2001"), 3), QStringLiteral("&Posticipata al 31-07-2001"));
    // Not a month end: the day is kept, clamped to a shorter month.
    EXPECT_EQ(CaptionPosticipata(d("30-12-2000"), 2), QStringLiteral("&Posticipata al 28-02-2001"));
    // Rate 0: every interest 0, instalment 1,000,000.
    for (const RigaPiano &r : p.righe)
        EXPECT_EQ(r.interessi, 0);
    EXPECT_DOUBLE_EQ(p.rata, 1000000);
}

TEST(Ammortamento, InstalmentThatDoesNotCoverTheInterest)
{
    // 12,000,000 at 12% monthly: the first interest is 120,000.
    DatiAmmortamento x = dati(12000000, "12", d("31-01-2001"), 0, 0, false);
    x.importoRata = 100000;
    PianoAmmortamento p = CalcolaPianoAmmortamento(x);
    EXPECT_EQ(p.righe.size(), 1);
    EXPECT_EQ(p.rateContate, 0);
    EXPECT_EQ(p.messaggio, QStringLiteral("Il pagamento non copre neppure gli interessi maturati\r"
                                          "ed il debito-capitale non si potrà mai estinguere"));
    x.anticipata = true; // the first row has no interest: stops after two rows
    p = CalcolaPianoAmmortamento(x);
    EXPECT_EQ(p.righe.size(), 2);
    EXPECT_EQ(p.rateContate, 1);
    // An instalment equal to the interest would never lower the capital: it
    // stops with the same message instead of running for ever.
    x.anticipata = false;
    x.importoRata = 120000;
    p = CalcolaPianoAmmortamento(x);
    EXPECT_EQ(p.righe.size(), 1);
    EXPECT_FALSE(p.messaggio.isEmpty());
}

TEST(Ammortamento, RequiredFields)
{
    DatiAmmortamento x = dati(1000, "5", d("01-01-2001"), 0, 12, false);
    EXPECT_FALSE(ControllaCampiAmmortamento(x));
    x.tasso = QStringLiteral("0"); // a rate of 0 is accepted
    EXPECT_FALSE(ControllaCampiAmmortamento(x));
    for (int caso = 0; caso < 5; ++caso) {
        DatiAmmortamento y = dati(1000, "5", d("01-01-2001"), 0, 12, false);
        if (caso == 0)
            y.somma = 0;
        if (caso == 1)
            y.tasso.clear();
        if (caso == 2)
            y.dataInizio = QDate();
        if (caso == 3)
            y.frequenza = -1;
        if (caso == 4)
            y.numeroRate = 0;
        EXPECT_EQ(ControllaCampiAmmortamento(y), QStringLiteral("Tutti i campi sono obbligatori")) << caso;
    }
}

TEST(Ammortamento, AnEuroSumIsPlannedInCentsAndAddsUp)
{
    // 150,000 euro at 3.9% over 240 monthly instalments, postponed, from 15-01-2020.
    // i = 3.9 / 12 / 100 = 0.00325; 1.00325^240 = 2.178942...;
    // R = 150,000 × 0.00325 × 2.178942 / 1.178942 = 901.0860 → 901.09.
    // Row 1: interest 150,000 × 0.00325 = 487.50; capital 901.09 − 487.50 = 413.59; left 149,586.41.
    // Row 2: interest 149,586.41 × 0.00325 = 486.1558 → 486.16; capital 414.93.
    // Row 240 (worked row by row, each rounded to the cent): 896.69 left, interest
    // 896.69 × 0.00325 = 2.9142 → 2.91, the instalment takes the whole residue: 899.60.
    // Total: 239 × 901.09 + 899.60 = 215,360.51 + 899.60 = 216,260.11 = 150,000 + 66,260.11.
    DatiAmmortamento x = dati(150000 * 1936.27, "3,9", d("15-01-2020"), 0, 240, false);
    x.sommaE = 150000;
    x.inEuro = true;
    const PianoAmmortamento p = CalcolaPianoAmmortamento(x);
    ASSERT_EQ(p.righe.size(), 240);
    EXPECT_DOUBLE_EQ(p.rata, 901.09);
    EXPECT_DOUBLE_EQ(p.righe[0].interessi, 487.50);
    EXPECT_DOUBLE_EQ(p.righe[0].quotaCapitale, 413.59);
    EXPECT_DOUBLE_EQ(p.righe[1].capitaleResiduo, 149586.41);
    EXPECT_DOUBLE_EQ(p.righe[1].interessi, 486.16);
    const RigaPiano &u = p.righe.last();
    EXPECT_DOUBLE_EQ(u.capitaleResiduo, 896.69);
    EXPECT_DOUBLE_EQ(u.interessi, 2.91);
    EXPECT_DOUBLE_EQ(u.quotaCapitale, 896.69);
    EXPECT_DOUBLE_EQ(u.rata, 899.60);
    EXPECT_DOUBLE_EQ(p.totalePagato, 216260.11);
    EXPECT_DOUBLE_EQ(p.totaleInteressi, 66260.11);
    // Every row adds up: instalment = interest + capital, and the next
    // residue is this one less the capital paid; the capital parts make the sum.
    double capitale = 0, pagato = 0;
    for (int k = 0; k < p.righe.size(); ++k) {
        const RigaPiano &r = p.righe[k];
        EXPECT_NEAR(r.rata, r.interessi + r.quotaCapitale, 1e-9) << k;
        if (k + 1 < p.righe.size())
            EXPECT_NEAR(p.righe[k + 1].capitaleResiduo, r.capitaleResiduo - r.quotaCapitale, 1e-6) << k;
        capitale += r.quotaCapitale;
        pagato += r.rata;
    }
    EXPECT_NEAR(capitale, 150000, 1e-6);
    EXPECT_NEAR(pagato, 216260.11, 1e-6);
    EXPECT_EQ(p.righeEuro.last(), QStringLiteral("240\t15-01-2040\t896,69\t899,60\t2,91\t896,69"));
    EXPECT_TRUE(p.testoEuro.contains(QStringLiteral("Ciascuna rata è di Euro 901,09.")));
    EXPECT_TRUE(p.testoEuro.contains(QStringLiteral("L'ultima rata, pari a Euro 899,60, va pagata il 15-01-2040.")));
    EXPECT_TRUE(p.testoEuro.contains(QStringLiteral(
        "la somma complessiva di Euro 216.260,11, di cui Euro 66.260,11 per interessi ed Euro 150.000,00 per "
        "capitale.")));
    // The lire twin converts each figure: 901.09 × 1936.27 = 1,744,753.53 → 1.744.754.
    EXPECT_TRUE(p.righeLire[0].startsWith(QStringLiteral("1\t15-02-2020\t290.440.500\t1.744.754\t")));

    // With a given instalment in euro the last one is what is left:
    // 1,000 euro at 0%, 300 a month: 300, 300, 300, 100.
    DatiAmmortamento y = dati(1936270, "0", d("15-01-2020"), 0, 0, false);
    y.sommaE = 1000;
    y.inEuro = true;
    y.importoRataE = 300;
    const PianoAmmortamento q = CalcolaPianoAmmortamento(y);
    ASSERT_EQ(q.righe.size(), 4);
    EXPECT_DOUBLE_EQ(q.righe.last().rata, 100);
    EXPECT_DOUBLE_EQ(q.totalePagato, 1000);
}
