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
                       "Lire 12.794.220, di cui Lire 794.226 per interessi e Lire 12.000.000 per capitale."));
    EXPECT_EQ(
        p.testoEuro,
        QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 12 volte.\r"
                       "La prima rata va pagata il 28-02-2001.\r"
                       "Ciascuna rata è di Euro 550,64.\r"
                       "L'ultima rata, pari a Euro 550,64, va pagata il 31-01-2002.\r"
                       "Al termine della rateizzazione il debitore avrà pagato la somma complessiva di "
                       "Euro 6.607,66, di cui Euro 410,18 per interessi ed Euro 6.197,48 per capitale."));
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
    // A month end, postponed: the first row on 31-05 while the summary names 30-05.
    const PianoAmmortamento p = CalcolaPianoAmmortamento(dati(4000000, "0", d("30-04-2001"), 0, 4, false));
    EXPECT_EQ(p.righe[0].data, d("31-05-2001"));
    EXPECT_EQ(p.primaRata, d("30-05-2001"));
    EXPECT_EQ(CaptionPosticipata(d("30-04-2001"), 1), QStringLiteral("&Posticipata al 30-05-2001"));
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
