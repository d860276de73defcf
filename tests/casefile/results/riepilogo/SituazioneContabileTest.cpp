// The figures and texts of the results tab, for a computed case checked by
// hand and for the rounding and wording rules on small made-up results.

#include "casefile/results/riepilogo/SituazioneContabile.h"
#include "casefile/results/prospetti/CasoEsempio.h"
#include "support/TempDir.h"

#include "common/core/Valori.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace risultati;

namespace
{

// A movement as the computation records it: a lire amount also in euro to the cent.
RisultatoMovimento movimento(double importo, const char *valuta)
{
    RisultatoMovimento m;
    m.ImportoMovimento = importo;
    m.ValutaOriginaria = QString::fromLatin1(valuta);
    m.ImportoMovimentoEuro = m.ValutaOriginaria == QLatin1String("L") ? EuroDaLire(importo) : importo;
    return m;
}

} // namespace

TEST(SituazioneContabile, WorkedCaseCheckedByHand)
{
    // 10,000 euro at 10% a year (365 days) from 01-01-2021 to 31-12-2021.
    //   01-01 → 01-07, 181 days: 10,000 × 10% × 181/365 = 495.890411
    //   payment 2,000 by art. 1194: interest to 0, capital 10,000 − 1,504.109589 = 8,495.890411
    //   01-07 → 01-10, 92 days: 8,495.890411 × 10% × 92/365 = 214.142991
    //   new sum 1,936,270 lire = 1,000 euro: capital 9,495.890411
    //   01-10 → 31-12, 91 days: 9,495.890411 × 10% × 91/365 = 236.746857
    //   total interest 946.780259; residual interest 214.142991 + 236.746857 = 450.889848
    //   balance 9,495.890411 + 450.889848 = 9,946.780259
    TempDir dir;
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const SituazioneContabile s = MostraSituazioneContabile(DatiDaContesto(caso.ctx));

    struct Riga {
        RigaSituazione indice;
        const char *euro;
        const char *lire;
    } righe[] = {
        {CreditoOriginale, "10.000,00", "19.362.700"}, // 10,000 × 1936.27
        {NuoveSomme, "1.000,00", "1.936.270"},         // entered in lire, shown unchanged
        {TotaleCapitale, "11.000,00", "21.298.970"},   // the two rows above as displayed
        {TotaleInteressi, "946,78", "1.833.222"},      // 946.780259 × 1936.27 = 1,833,222.21
        {TotaleRivalutazione, "0,00", "0"},
        {InteressiERivalutazione, "946,78", "1.833.222"},
        {Versamenti, "-2.000,00", "-3.872.540"}, // −2,000 × 1936.27
        {SaldoFinale, "9.946,78", "19.259.652"}, // 9,946.780259 × 1936.27 = 19,259,652.21
    };
    for (const Riga &r : righe) {
        EXPECT_EQ(s.txtImportoE[r.indice], QString::fromUtf8(r.euro)) << r.indice;
        EXPECT_EQ(s.txtImporto[r.indice], QString::fromUtf8(r.lire)) << r.indice;
    }
    EXPECT_EQ(s.lblTitolo, QStringLiteral("SITUAZIONE CONTABILE AL 31-12-2021"));
    EXPECT_EQ(s.lblCapitali, QStringLiteral("Nuove somme aggiunte (n. 1 movimento):"));
    EXPECT_EQ(s.lblVersamenti, QStringLiteral("Importi da dedurre (n. 1 movimento):"));
    EXPECT_EQ(s.lblMaturati, QStringLiteral("maturati al 31-12-2021"));
    // 946.78 / (10,000 + 1,000) × 100 = 8.6071
    EXPECT_EQ(s.lblPercInteressi, QStringLiteral("(+8,61% del capitale nel periodo)"));
    EXPECT_EQ(s.lblPercRivalutazione, QString());
    EXPECT_EQ(s.lblRivalutazione, QStringLiteral("Rivalutazione totale:"));
    EXPECT_EQ(s.Label44, QStringLiteral("Interessi e rivalutazione totali:"));
    EXPECT_TRUE(s.Label42Visibile);
    EXPECT_EQ(s.lblDiCui, QStringLiteral("Capitale = 9.495,89 -- Accessori = 0,00 -- Rivalutazione = 0,00 -- "
                                         "Interessi = 450,89"));
}

TEST(SituazioneContabile, TypedLireStayAsTypedAndTotalsAreTheSumsOfTheRowsShown)
{
    // New sums of 1,000 lire and 1 euro. The lire amount becomes 0,52 euro
    // (1,000 / 1936.27 = 0.5165) and keeps its 1.000 lire; 1 euro is 1.936 lire.
    // Total: euro 0.52 + 1.00 = 1,52; lire 1,000 + 1,936 = 2.936.
    QVector<RisultatoMovimento> m{movimento(1000, "L"), movimento(1, "E"), {}};
    DatiSituazione d;
    d.movimenti = &m;
    d.bValutaLire = true;
    d.dblPrecetto = 1936270;
    SituazioneContabile s = MostraSituazioneContabile(d);
    EXPECT_EQ(s.txtImporto[NuoveSomme], QStringLiteral("2.936"));
    EXPECT_EQ(s.txtImportoE[NuoveSomme], QStringLiteral("1,52"));
    EXPECT_EQ(s.lblCapitali, QStringLiteral("Nuove somme aggiunte (n. 2 movimenti):"));
    // A lire case of 1,936,270 lire and a euro case of 1,000 show the same texts.
    EXPECT_EQ(s.txtImporto[CreditoOriginale], QStringLiteral("1.936.270"));
    EXPECT_EQ(s.txtImportoE[CreditoOriginale], QStringLiteral("1.000,00"));
    EXPECT_EQ(s.txtImporto[TotaleCapitale], QStringLiteral("1.939.206")); // 1,936,270 + 2,936
    EXPECT_EQ(s.txtImportoE[TotaleCapitale], QStringLiteral("1.001,52"));
    d.bValutaLire = false;
    d.dblPrecetto = 1000;
    s = MostraSituazioneContabile(d);
    EXPECT_EQ(s.txtImporto[CreditoOriginale], QStringLiteral("1.936.270"));
    EXPECT_EQ(s.txtImportoE[CreditoOriginale], QStringLiteral("1.000,00"));

    // Payments of both currencies: −1,000 lire and −1 euro give −1,52 and −2.936.
    m = {movimento(-1000, "L"), movimento(-1, "E"), {}};
    s = MostraSituazioneContabile(d);
    EXPECT_EQ(s.txtImporto[Versamenti], QStringLiteral("-2.936"));
    EXPECT_EQ(s.txtImportoE[Versamenti], QStringLiteral("-1,52"));
    EXPECT_EQ(s.lblVersamenti, QStringLiteral("Importi da dedurre (n. 2 movimenti):"));
    EXPECT_EQ(s.lblCapitali, QStringLiteral("Nuove somme aggiunte (n. 0 movimenti):"));
    EXPECT_EQ(s.txtImporto[NuoveSomme], QStringLiteral("0"));
    EXPECT_EQ(s.txtImportoE[NuoveSomme], QStringLiteral("0,00"));
}

TEST(SituazioneContabile, AveragesWordingAndBreakdownCurrency)
{
    struct Caso {
        bool maggiorDanno;
        bool lire;
        double precetto;
        double interessi, rivalutazione;
        const char *percInteressi, *percRivalutazione, *etichetta, *diCui;
    } casi[] = {
        // 150 / 1,000 × 100 = 15.00; 25 / 1,000 × 100 = 2.50
        {false, false, 1000, 150, 25, "(+15,00% del capitale nel periodo)", "(+2,50% del capitale nel periodo)", "Rivalutazione totale:",
         "Capitale = 1.000,00 -- Accessori = 0,00 -- Rivalutazione = 25,00 -- Interessi = 150,00"},
        // Lire case: the breakdown in lire (1,000 euro = 1.936.270).
        {true, true, 1936270, 0, 25, "", "(+2,50% del capitale nel periodo)", "Maggior danno totale:",
         "Capitale = 1.936.270 -- Accessori = 0 -- Maggior danno = 48.407 -- Interessi = 0"},
        // No base at all: no average (and no division by zero).
        {false, false, 0, 10, 0, "", "", "Rivalutazione totale:",
         "Capitale = 1.000,00 -- Accessori = 0,00 -- Rivalutazione = 25,00 -- Interessi = 0,00"},
    };
    for (const Caso &c : casi) {
        // One period with the interest and the revaluation of the case.
        QVector<RisultatoMovimento> m{movimento(0, "E"), {}};
        m[0].InteressiPeriodo = c.interessi;
        m[0].RivalutazionePeriodo = c.rivalutazione;
        DatiSituazione d;
        d.movimenti = &m;
        d.bMaggiorDanno = c.maggiorDanno;
        d.bValutaLire = c.lire;
        d.dblPrecetto = c.precetto;
        d.dblResiduoCapitale = 1000;
        d.dblResiduoRivalutazione = 25;
        d.dblResiduoInteressi = c.lire ? 0 : (c.precetto == 0 ? 0 : 150);
        const SituazioneContabile s = MostraSituazioneContabile(d);
        EXPECT_EQ(s.lblPercInteressi, QString::fromUtf8(c.percInteressi));
        EXPECT_EQ(s.lblPercRivalutazione, QString::fromUtf8(c.percRivalutazione));
        EXPECT_EQ(s.lblRivalutazione, QString::fromUtf8(c.etichetta));
        EXPECT_EQ(s.Label44, c.maggiorDanno ? QStringLiteral("Interessi e maggior danno totali:")
                                            : QStringLiteral("Interessi e rivalutazione totali:"));
        EXPECT_EQ(s.lblDiCui, QString::fromUtf8(c.diCui));
        // Interest and revaluation from the totals: 1,175 → 1.175,00 (first case).
        EXPECT_EQ(s.txtImportoE[InteressiERivalutazione],
                  QLocale(QLocale::Italian).toString(c.interessi + c.rivalutazione, 'f', 2));
    }
}

TEST(SituazioneContabile, CivilSanctionsAreNamedAsSuch)
{
    // Social-security contributions due from 2001: what accrues is the civil
    // sanction (and, after its ceiling, the interest of art. 30).
    QVector<RisultatoMovimento> m{movimento(0, "E"), {}};
    m[0].InteressiPeriodo = 2600;
    for (const bool sanzioni : {true, false}) {
        DatiSituazione d;
        d.movimenti = &m;
        d.bSanzioniCivili = sanzioni;
        d.dblPrecetto = 6500;
        d.dblResiduoCapitale = 6500;
        d.dblResiduoInteressi = 2600;
        const SituazioneContabile s = MostraSituazioneContabile(d);
        EXPECT_EQ(s.lblInteressi, sanzioni ? QStringLiteral("Sanzioni civili e interessi totali:")
                                           : QStringLiteral("Interessi totali:"));
        EXPECT_EQ(s.Label44, sanzioni ? QStringLiteral("Sanzioni civili, interessi e rivalutazione totali:")
                                      : QStringLiteral("Interessi e rivalutazione totali:"));
        EXPECT_TRUE(s.lblDiCui.endsWith(sanzioni ? QStringLiteral(" -- Sanzioni civili e interessi = 2.600,00")
                                                 : QStringLiteral(" -- Interessi = 2.600,00")))
            << s.lblDiCui.toStdString();
    }
}
