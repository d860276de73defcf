// The devaluation: checks, the figures on the supplied cost-of-living
// indexes and the explanatory text. Figures worked by hand.

#include "FixtureCalcolatori.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/DevalutazioneRapida.h"

using namespace calcolatori;

namespace
{
// Builds the input from dd-mm-yyyy dates and a sum in lire. The euro sum is left unrounded, so a
// test that prints it sets its own value to the cent.
DatiDevalutazione dati(const char *inizio, const char *fine, double lire, int indice)
{
    DatiDevalutazione d;
    d.dataInizio = QString::fromLatin1(inizio);
    d.dataFine = QString::fromLatin1(fine);
    d.somma = lire;
    d.sommaE = lire / LireEuro;
    d.opzioneIndice = PosizioneOpzione{indice};
    return d;
}
} // namespace

TEST(Devalutazione, RequiredFields)
{
    // A date mask without digits counts as missing. The message lists all the missing fields at
    // once, while campo names just the first; a filled-in form gives an empty result.
    auto a = ControllaCampiDevalutazione(dati("  -  -    ", "  -  -    ", 0, 0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->campo, CampoDevalutazione::DataInizio);
    EXPECT_EQ(a->messaggio,
              QStringLiteral("I campi sottoindicati sono obbligatori:\r-- Data alla quale devalutare il "
                             "credito\r-- Data del credito a valori attuali\r-- Somma da devalutare"));
    EXPECT_EQ(ControllaCampiDevalutazione(dati("01-01-2000", "01-01-2001", 0, 0))->campo,
              CampoDevalutazione::Somma);
    EXPECT_FALSE(ControllaCampiDevalutazione(dati("01-01-2000", "01-01-2001", 10, 0)));
    // These three cases fix the boundary for index 1: the note appears when the period starts
    // before 31-12-1997 and ends after it. Starting or ending on that very day gives none.
    EXPECT_TRUE(NotaScalaMobileDevalutazione(dati("30-12-1997", "01-01-1998", 10, 1)));
    EXPECT_FALSE(NotaScalaMobileDevalutazione(dati("31-12-1997", "01-01-1998", 10, 1)));
    EXPECT_FALSE(NotaScalaMobileDevalutazione(dati("01-01-1990", "31-12-1997", 10, 1)));
    // 01-01-1976 .. 31-12-2010: 2, 3, 6, 7, 8, 9 off; 4 and 5 on.
    const auto on = OpzioniIndiceDevalutazioneDisponibili(QDate(1976, 1, 1), QDate(2010, 12, 31));
    // The two loops together cover positions 0 to 9, so an option wrongly switched on or off shows
    // up with its number.
    for (int i : {2, 3, 6, 7, 8, 9})
        EXPECT_FALSE(on[size_t(i)]) << i;
    for (int i : {0, 1, 4, 5})
        EXPECT_TRUE(on[size_t(i)]) << i;
}

TEST_F(FixtureCalcolatori, DevaluationOnTheCostOfLiving)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione"});
    // 1,000,000 lire current at 15-01-2000, back to 15-01-1995 by FOI:
    // coefficient 110.5 / 110.7 × 1.141 = 1.1389386 → 1.139;
    // D = 1,000,000 / 1.139 = 877,963.13 → 877.963; 100 − 87.7963 = 12.2037%.
    DatiDevalutazione d = dati("15-01-1995", "15-01-2000", 1000000, 0);
    // Replaces the unrounded 516.4569 from dati with the amount the explanatory text prints.
    d.sommaE = 516.46;
    // The 1 rounds the percentage to one decimal: 13.89386% becomes 13.9%, hence the coefficient
    // 1.139.
    const CalcoloDevalutazione c = CalcolaDevalutazione(d, 1);
    EXPECT_EQ(c.txtValoreAttuale, QStringLiteral("1.000.000"));
    EXPECT_EQ(c.txtValoreDevalutato, QStringLiteral("877.963"));
    EXPECT_EQ(c.lblPercDevalutazione, QStringLiteral("(- 12,2037%)"));
    // This is the linking coefficient from the table, not the overall 1.139. The index falls from
    // 110.7 to 110.5 between the two dates, so without 1.141 the ratio would be below 1.
    EXPECT_EQ(c.txtCoeffCorrezione, QStringLiteral("1,141000"));
    EXPECT_EQ(c.lblPeriodoInizio, QStringLiteral("(GEN 1995)"));
    // The credit is current at dataFine and is taken back to dataInizio, so the later date labels
    // the starting capital.
    EXPECT_EQ(c.lblCapitaleAttuale, QStringLiteral("Capitale attuale alla data del 15-01-2000"));
    EXPECT_EQ(c.lblValoreDevalutato, QStringLiteral("Valore \"devalutato\" alla data del 15-01-1995"));
    EXPECT_TRUE(c.lblIndiceNonCorretto.isEmpty());

    // The text is composed from figures already formatted as strings, so they are copied across
    // from the computation one by one.
    FigureDevalutazione f;
    f.txtIndiceInizio = c.txtIndiceInizio;
    f.txtIndiceFine = c.txtIndiceFine;
    f.txtCoeffCorrezione = c.txtCoeffCorrezione;
    f.lblPeriodoInizio = c.lblPeriodoInizio;
    f.lblPeriodoFine = c.lblPeriodoFine;
    f.lblPercDevalutazione = c.lblPercDevalutazione;
    f.txtValoreDevalutatoE = EuroDaTestoLire(c.txtValoreDevalutato); // 877,963 / 1936.27 = 453.43005 → 453,43
    EXPECT_EQ(TestoMotivazioneDevalutazione(d, f, QStringLiteral("€"), 1).toStdString(),
              QStringLiteral(
                  "DEVALUTAZIONE\r\n\r\nLa somma di €. 516,46 a valori attuali (15-01-2000) in base agli "
                  "indici ISTAT Costo della vita (famiglie operai ed impiegati: FOI) va devalutata alla "
                  "data del 15-01-1995 in percentuale del - 12,2037% ed ammonta ad €. 453,43 (indice "
                  "iniziale = 110,7 (GEN 1995) - indice finale = 110,5 (GEN 2000) - coefficiente di raccordo = 1,141000 "
                  "[arrotondamento alla 1° cifra decimale]).\r\n\r\n")
                  .toStdString());

    // Equal dates: coefficient 1, nothing devalued.
    const CalcoloDevalutazione u = CalcolaDevalutazione(dati("15-01-2000", "15-01-2000", 1000000, 0), 0);
    // Even with nothing devalued, the percentage keeps its minus sign and four decimals, and the
    // coefficient reads 1,0000 instead of the six decimals used above.
    EXPECT_EQ(u.txtValoreDevalutato, QStringLiteral("1.000.000"));
    EXPECT_EQ(u.lblPercDevalutazione, QStringLiteral("(- 0,0000%)"));
    EXPECT_EQ(u.txtCoeffCorrezione, QStringLiteral("1,0000"));
    // Before the first index: refused, never a division by 0.
    EXPECT_THROW(CalcolaDevalutazione(dati("15-01-1950", "15-01-2000", 1000000, 0), 1), ErroreCalcolo);
}
