// The quick revaluation: checks, notices, figures on the supplied
// cost-of-living indexes and legal rates, and the explanatory text. Figures
// worked by hand.

#include "FixtureCalcolatori.h"
#include "common/core/ArrotondamentoIstat.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/DevalutazioneRapida.h"
#include "calculators/revaluation/RivalutazioneRapida.h"

using namespace calcolatori;

namespace
{

// Builds the input that the tests below start from, out of one lire amount and the positions of
// the two option groups. The conventional rate is not set and the first day does not count, so a
// test that needs either one assigns it afterwards.
DatiRivalutazione dati(const char *inizio, const char *fine, double lire, int indice, int interessi)
{
    DatiRivalutazione d;
    d.dataInizio = QString::fromLatin1(inizio);
    d.dataFine = QString::fromLatin1(fine);
    d.somma = lire;
    // The euro twin is left unrounded: 10,000,000 lire give 10,000,000 / 1936.27 = 5164.56899...,
    // not 5164.57. Tests that compare a printed euro sum set sommaE themselves with two decimals.
    d.sommaE = lire / LireEuro;
    // This is the position of the option in its group, which is not the same as codiceIndice in
    // the result: position 1 gives code 1 or code 0 depending on the dates, as the scala mobile
    // test shows.
    d.opzioneIndice = PosizioneOpzione{indice};
    d.opzioneInteressi = interessi;
    d.primoGiornoProduttivo = false;
    return d;
}

} // namespace

// The checks work on the input alone, so no database is needed. The result is empty when the input
// is accepted; otherwise it carries the message and the field to go back to. With several fields
// missing, the first in form order is returned: here the start date wins although the sum is 0 as
// well.
TEST(RivalutazioneRapida, RequiredFieldsAndFocus)
{
    DatiRivalutazione d = dati("  -  -    ", "15-01-2000", 0, 0, 0);
    auto a = ControllaCampiRivalutazione(d);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->campo, CampoRivalutazione::DataInizio);
    // The message is one fixed list of the required fields, not a list of those missing: the end
    // date is filled in here and is still named, and so is the conventional rate although the
    // interest option is 0.
    EXPECT_EQ(a->messaggio,
              QStringLiteral("I campi sottoindicati sono obbligatori:\r-- Data da cui far decorrere il "
                             "calcolo\r-- Data finale\r-- Somma da rivalutare\r-- Tasso di interesse "
                             "convenzionale"));
    d = dati("15-01-1995", "  -  -    ", 1000, 0, 0);
    EXPECT_EQ(ControllaCampiRivalutazione(d)->campo, CampoRivalutazione::DataFine);
    d = dati("15-01-1995", "15-01-2000", 0, 0, 0);
    EXPECT_EQ(ControllaCampiRivalutazione(d)->campo, CampoRivalutazione::Somma);
    // Interest option 1 is the conventional rate, and it makes the rate field required. A rate of
    // "0" counts as missing, while "5,25" with a decimal comma is accepted.
    d = dati("15-01-1995", "15-01-2000", 1000, 0, 1);
    d.tassoConvenzionale = QStringLiteral("0");
    EXPECT_EQ(ControllaCampiRivalutazione(d)->campo, CampoRivalutazione::TassoConvenzionale);
    d.tassoConvenzionale = QStringLiteral("5,25");
    EXPECT_FALSE(ControllaCampiRivalutazione(d));
    // A start after the end, whatever else is missing: the case window's words.
    d = dati("01-01-2020", "01-01-2010", 0, 0, 0);
    // The sum is 0 here too, yet the message is the one about the dates: their order is checked
    // ahead of the missing fields.
    ASSERT_TRUE(ControllaCampiRivalutazione(d));
    EXPECT_EQ(ControllaCampiRivalutazione(d)->campo, CampoRivalutazione::DataInizio);
    EXPECT_EQ(ControllaCampiRivalutazione(d)->messaggio,
              QStringLiteral("La data iniziale non può essere\rsuccessiva alla data finale"));
    // Equal dates pass, because only a start later than the end is refused.
    EXPECT_FALSE(ControllaCampiRivalutazione(dati("01-01-2010", "01-01-2010", 1000, 0, 0)));
}

// Without a revaluation the index tables are not needed, so the legal rates are the only rows
// loaded. The 730 days include 29-02-2000, while the yearly divisor stays 365.
TEST_F(FixtureCalcolatori, APeriodOfNoDaysIsNotListed)
{
    carica({"Tas_Lega"});
    // 36,500 lire from 01-01-1999 to 31-12-2000, the eve of the 3.5% rate of
    // 01-01-2001: one period of 730 days at 2.5%, 36500 × 2.5 / 100 / 365 × 730
    // = 1,825. The new rate's day-long eve (31-12-2000 to 31-12-2000, 0 days)
    // bears nothing and is not listed.
    const CalcoloRivalutazione c =
        CalcolaRivalutazioneRapida(dati("01-01-1999", "31-12-2000", 36500, Posizione(OpzioneNessunaRivalutazione), 0), 1);
    // Each row is start, end, rate with four decimals and days, separated by tabs. Comparing the
    // whole list also proves that no second row follows.
    EXPECT_EQ(c.righeTassi, QStringList{QStringLiteral("01-01-1999\t31-12-2000\t2,5000\t730")});
    EXPECT_EQ(c.txtIntLegSuCapitale, QStringLiteral("1.825"));
}

// The notice depends on the start date and the interest option, so each limit is tried on both of
// its sides. Option 2 changes at 08-08-2002 and again at 01-01-2013, option 4 is early before
// 01-01-2013, and the legal rate (option 0) gives no notice even for 1990.
TEST(RivalutazioneRapida, LatePaymentNotices)
{
    struct Caso {
        const char *inizio;
        int interessi;
        AvvisoMora atteso;
    } casi[] = {
        {"07-08-2002", 2, AvvisoMora::Anteriore231},  {"08-08-2002", 2, AvvisoMora::Nessuno},
        {"01-01-2013", 3, AvvisoMora::Successivo192}, {"01-01-2013", 2, AvvisoMora::Successivo192},
        {"31-12-2012", 4, AvvisoMora::Anteriore192},  {"01-01-2013", 4, AvvisoMora::Nessuno},
        {"01-01-1990", 0, AvvisoMora::Nessuno},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(AvvisoMoraRivalutazione(dati(c.inizio, "01-01-2020", 1000, 0, c.interessi)), c.atteso)
            << c.inizio;
    // The same notice has a different text for each option: the points it names are 9 for option 3
    // and 7 for option 2, so the option has to be passed along with the notice.
    EXPECT_TRUE(
        TestoAvvisoMora(AvvisoMora::Successivo192, 3).contains(QStringLiteral("tasso di mora di +9 punti")));
    EXPECT_TRUE(
        TestoAvvisoMora(AvvisoMora::Successivo192, 2).contains(QStringLiteral("tasso di mora di +7 punti")));
    EXPECT_TRUE(TestoAvvisoMora(AvvisoMora::Anteriore192, 4).endsWith(QStringLiteral("\r... omissis ...")));
    // One notice offers nothing but going on, the other a choice between two buttons. Code that
    // reads the answer must therefore not assume a fixed number of buttons.
    EXPECT_EQ(PulsantiAvvisoMora(AvvisoMora::Anteriore231), QStringList{QStringLiteral("Prosegui")});
    EXPECT_EQ(PulsantiAvvisoMora(AvvisoMora::Anteriore192).size(), 2);
}

TEST(RivalutazioneRapida, PercentagesAndAvailability)
{
    // The second argument is the rounding method: 1 keeps one decimal of the percentage, 0 keeps
    // four. Thus 1.123 × 100 − 100 = 12.3, and 1.123456 gives 12.3456 under method 0.
    EXPECT_DOUBLE_EQ(VariazionePercentuale(1.123, 1), 12.3);
    EXPECT_DOUBLE_EQ(VariazionePercentuale(1.123456, 0), 12.3456);
    EXPECT_DOUBLE_EQ(VariazionePercentuale(0.98, 1), 0); // a fall gives no revaluation
    // 110.5 / 110.7 = 0.998193 → 0.99819; × 1.141 × 100 − 100 = 13.893479 → 13.9; × 0.75 = 10.425.
    EXPECT_DOUBLE_EQ(VariazioneSettantacinquePerCento(110.7, 110.5, 1.141, 1), 10.425);
    // A fall gives 0 here as well: 100 / 110.7 is below 1, and the reduced percentage never turns
    // into a negative adjustment of the rent.
    EXPECT_DOUBLE_EQ(VariazioneSettantacinquePerCento(110.7, 100, 1, 1), 0);
    // The former method keeps four decimals of the variation, as the whole
    // percentage does: 13.893479 → 13.8935; × 0.75 = 10.420125.
    EXPECT_DOUBLE_EQ(VariazioneSettantacinquePerCento(110.7, 110.5, 1.141, 0), 10.420125);
    // One wording everywhere, naming the decimal the percentage is rounded
    // to: 12,3456 under the former method (the 4th), 12,3 under the current.
    EXPECT_EQ(FraseArrotondamentoISTAT(0), QStringLiteral("arrotondamento alla 4° cifra decimale"));
    EXPECT_EQ(FraseArrotondamentoISTAT(1), QStringLiteral("arrotondamento alla 1° cifra decimale"));
    EXPECT_EQ(DescrizioneMetodoISTAT(0),
              QStringLiteral("arrotondamento della percentuale alla 4° cifra decimale (vecchio metodo ISTAT)"));
    EXPECT_EQ(DescrizioneMetodoISTAT(1),
              QStringLiteral("arrotondamento della percentuale alla 1° cifra decimale (nuovo metodo ISTAT)"));

    // 01-01-1976 .. 31-12-2010: 2, 3, 8, 9, 10 and 6 off; 4 and 5 on.
    auto on = OpzioniIndiceDisponibili(QDate(1976, 1, 1), QDate(2010, 12, 31));
    // The array is indexed by option position. The two lists together cover positions 0 to 10, so
    // an option added to the group has to be placed in one of them.
    for (int i : {2, 3, 6, 8, 9, 10})
        EXPECT_FALSE(on[size_t(i)]) << i;
    for (int i : {0, 1, 4, 5, 7})
        EXPECT_TRUE(on[size_t(i)]) << i;
    // Within 2010 no option is off, not even position 1, whose own series ends in 1997: from
    // 31-12-1997 on that option is read on the FOI series.
    on = OpzioniIndiceDisponibili(QDate(2010, 1, 1), QDate(2010, 12, 31));
    for (bool b : on)
        EXPECT_TRUE(b);
}

// Runs the whole calculation on supplied data. The two dates fall on different index bases, so the
// linking coefficient is needed, and three legal rates follow one another in the period. The three
// result blocks (revaluation, interest, 75% line) each start from the same capital; interest is
// not computed on the revalued sum.
TEST_F(FixtureCalcolatori, CostOfLivingAcrossABaseChangeWithLegalInterest)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    // 10,000,000 lire from 15-01-1995 to 15-01-2000, FOI, legal interest.
    // Published FOI: January 1995 = 110.7 (base 1992), January 2000 = 110.5
    // (base 1995); linking coefficient 1992→1995 base = 1.141000.
    // Coefficient: 110.5 / 110.7 × 1.141 = 1.13893857 → 1.138939 → 1.139; p = 13.9%.
    // R = 10,000,000 / 100 × 13.9 = 1,390,000; S = 11,390,000.
    // 75%: 10.425% → R75 = 1,042,500, S75 = 11,042,500.
    // Interest: 3,221,917.80822 (see the legal-rate test) → 3.221.918;
    // 3,221,917.80822 / 10,000,000 × 100 = 32.2191781 → 32,2192%.
    DatiRivalutazione d = dati("15-01-1995", "15-01-2000", 10000000, 0, 0);
    // The method passed here has to agree with bytArrotondamentoISTAT, which SetUp leaves at 1,
    // because the coefficient lookups read the global and the percentages follow the argument.
    const CalcoloRivalutazione c = CalcolaRivalutazioneRapida(d, 1);
    EXPECT_EQ(c.codiceIndice, 0);
    EXPECT_EQ(c.txtIndiceInizio, QStringLiteral("110,7"));
    EXPECT_EQ(c.lblPeriodoInizio, QStringLiteral("(GEN 1995)"));
    EXPECT_EQ(c.txtIndiceFine, QStringLiteral("110,5"));
    EXPECT_EQ(c.lblPeriodoFine, QStringLiteral("(GEN 2000)"));
    EXPECT_EQ(c.txtCoeffCorrezione, QStringLiteral("1,141000"));
    EXPECT_DOUBLE_EQ(c.coefficienteRivalutazione, 1.139);
    EXPECT_EQ(c.txtRivalutazione, QStringLiteral("1.390.000"));
    EXPECT_EQ(c.lblPercRivalutazione, QStringLiteral("(+13,9%)"));
    EXPECT_EQ(c.txtSommaRivalutata, QStringLiteral("11.390.000"));
    EXPECT_EQ(c.txtRivalutazioneEquoCanone, QStringLiteral("11.042.500"));
    EXPECT_EQ(c.lblPercEC, QStringLiteral("(+10,425%)"));
    EXPECT_EQ(c.txtIntLegSuCapitale, QStringLiteral("3.221.918"));
    EXPECT_EQ(c.lblPercInt, QStringLiteral("(+32,2192%)"));
    // Capital plus interest without the revaluation: 10,000,000 + 3,221,918.
    EXPECT_EQ(c.txtSommaCapitaleInteressi, QStringLiteral("13.221.918"));
    EXPECT_TRUE(c.lblIndiceNonCorretto.isEmpty());
    EXPECT_FALSE(c.rivalutazioneGrigia);
    EXPECT_FALSE(c.equoCanoneGrigio);
    EXPECT_EQ(c.lblIntSuCapitalePuro, QStringLiteral("Interessi sul capitale"));
    EXPECT_EQ(c.righeTassi, (QStringList{QStringLiteral("15-01-1995\t31-12-1996\t10,0000\t716"),
                                         QStringLiteral("01-01-1997\t31-12-1998\t5,0000\t730"),
                                         QStringLiteral("01-01-1999\t15-01-2000\t2,5000\t380")}));

    // The former rounding method: coefficient 1.138939 to six decimals, p to four;
    // the 75% line follows it: 13.893479 → 13.8935 × 0.75 = 10.420125%,
    // 10,000,000 / 100 × 10.420125 = 1,042,012.5 → 1,042,013.
    bytArrotondamentoISTAT = 0; // the coefficient lookups follow the preference
    // Argument and global are now both 0. The global needs no resetting at the end, since SetUp
    // puts it back to 1 before the next test of the fixture.
    const CalcoloRivalutazione v = CalcolaRivalutazioneRapida(d, 0);
    // The method also sets the decimals shown for the linking coefficient, four under 0 and six
    // under 1; the value is 1.141 in both cases.
    EXPECT_EQ(v.txtCoeffCorrezione, QStringLiteral("1,1410"));
    EXPECT_EQ(v.lblPercRivalutazione, QStringLiteral("(+13,8939%)"));
    // This is not 75% of the percentage shown above, which would be 10.420425. The 75% line rounds
    // the index ratio to five decimals before linking (0.99819 × 1.141 → 13.8935), while the full
    // line rounds the linked coefficient to six (1.138939 → 13.8939). Under method 1 both end at
    // 13.9 and the difference disappears.
    EXPECT_EQ(v.lblPercEC, QStringLiteral("(+10,420125%)"));
    EXPECT_EQ(v.txtRivalutazioneEquoCanone, QStringLiteral("11.042.013"));
}

TEST_F(FixtureCalcolatori, ExplanatoryTextOfAWorkedCase)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    DatiRivalutazione d = dati("15-01-1995", "15-01-2000", 10000000, 0, 0);
    // Replaces the unrounded twin left by dati() with the two-decimal amount that the text prints.
    d.sommaE = 5164.57;
    const CalcoloRivalutazione c = CalcolaRivalutazioneRapida(d, 1);
    // Each euro figure is converted from its own lire text, not added up in euro. The total can
    // thus differ by a cent from its parts: 5,164.57 + 717.88 = 5,882.45, but 11,390,000 / 1936.27
    // = 5,882.44, which is the figure expected.
    FigureRivalutazione f;
    f.txtRivalutazioneE = EuroDaTestoLire(c.txtRivalutazione);                     // 1.390.000 → 717,88
    f.txtSommaRivalutataE = EuroDaTestoLire(c.txtSommaRivalutata);                 // 5.882,44
    f.txtRivalutazioneEquoCanoneE = EuroDaTestoLire(c.txtRivalutazioneEquoCanone); // 5.702,98
    f.txtIntLegSuCapitaleE = EuroDaTestoLire(c.txtIntLegSuCapitale);               // 1.663,98
    f.txtSommaCapitaleInteressiE = EuroDaTestoLire(c.txtSommaCapitaleInteressi);   // 6.828,55
    f.txtIndiceInizio = c.txtIndiceInizio;
    f.txtIndiceFine = c.txtIndiceFine;
    f.txtCoeffCorrezione = c.txtCoeffCorrezione;
    f.lblPeriodoInizio = c.lblPeriodoInizio; // FOI January 1995: 110,7
    f.lblPeriodoFine = c.lblPeriodoFine;     // FOI January 2000: 110,5
    f.lblPercRivalutazione = c.lblPercRivalutazione;
    f.lblPercEC = c.lblPercEC;
    // The expected text is complete down to spaces and blank lines, so a change of wording in any
    // of the three sections has to be repeated here. Lines end in CR LF, unlike the notices, which
    // use a bare CR.
    const QString atteso = QStringLiteral(
        "RIVALUTAZIONE\r\n"
        "\r\n"
        "Sulla somma capitale di € 5.164,57 va calcolata la rivalutazione monetaria secondo gli indici ISTAT "
        "Costo della vita (famiglie operai ed impiegati: FOI) dal 15-01-1995 al 15-01-2000; tale "
        "rivalutazione è pari "
        "ad € 717,88 corrispondente in percentuale al +13,9% della somma capitale (indice iniziale = 110,7 (GEN "
        "1995) - indice "
        "finale = 110,5 (GEN 2000) - coefficiente di raccordo = 1,141000 [arrotondamento alla 1° cifra decimale]).\r\n"
        "\r\n"
        "In totale la somma capitale e la rivalutazione maturata ammontano, alla data del 15-01-2000, ad € "
        "5.882,44.\r\n"
        "\r\n\r\n\r\n"
        "INTERESSI\r\n"
        "\r\n"
        "Sulla somma capitale di € 5.164,57 vanno calcolati gli interessi al tasso legale dal 15-01-1995 al "
        "15-01-2000. Tali interessi, considerando i tassi legali pubblicati con D.M. e succedutisi nel "
        "periodo, "
        "ammontano ad € 1.663,98.\r\n"
        "\r\n"
        "In totale la somma capitale e gli interessi maturati alla data del 15-01-2000 sono pari a "
        "complessivi € "
        "6.828,55.\r\n"
        "\r\n\r\n\r\n"
        "EQUO CANONE NON ABITATIVO\r\n"
        "\r\n"
        "La disciplina dell'articolo 32 della legge n. 392/1978 prevede che l'aggiornamento ISTAT dev'essere "
        "previsto "
        "con apposita clausola e non può operare in misura superiore al 75% della variazione ISTAT.\r\n"
        "\r\n"
        "Sulla base della pubblicazione dei dati ISTAT sulla \"Gazzetta Ufficiale\" la variazione "
        "percentuale della "
        "data 15-01-1995 rispetto al 15-01-2000 risulta complessivamente (per l'intero) pari al +13,9%.\r\n"
        "Il canone di locazione (uso non abitativo) che alla data del 15-01-1995 era di € 5.164,57 viene "
        "rivalutato "
        "nella misura ridotta del 75% della intera variazione ISTAT intervenuta. Di conseguenza il canone "
        "base viene "
        "rivalutato del +10,425% (il 75% dell'intera variazione ISTAT) ed in termini monetari il canone "
        "rivalutato è "
        "pari a complessivi € 5.702,98.\r\n");
    const QString testo = TestoMotivazioneRivalutazione(d, f, QStringLiteral("€"), 1);
    // The text ends with a line break, so the split yields an empty last piece: 22 lines give 23
    // pieces.
    EXPECT_EQ(testo.split(QStringLiteral("\r\n")).size(), 23); // 22 lines, each ended
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(testo.toStdString(), atteso.toStdString());

    // The conventional rule names the rate; the old rounding method its phrase.
    d.opzioneInteressi = 1;
    d.tassoConvenzionale = QStringLiteral("5");
    // The figures in f still come from the legal-rate run under method 1. That does no harm, since
    // only the wording that depends on the option, the rate and the method is checked here.
    const QString conv = TestoMotivazioneRivalutazione(d, f, QStringLiteral("€"), 0);
    EXPECT_TRUE(conv.contains(QStringLiteral("gli interessi al tasso convenzionale dal 15-01-1995")));
    EXPECT_TRUE(conv.contains(QStringLiteral("considerando il tasso convenuto del 5,0000% annuo, ammontano")));
    EXPECT_TRUE(conv.contains(QStringLiteral("[arrotondamento alla 4° cifra decimale]")));
}

TEST_F(FixtureCalcolatori, NoRevaluationAndAStaleIndex)
{
    // Synthetic FOI: January 2020 = 100, February = 101, nothing later.
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2020, {100, 101});
    // 1,000,000 lire from 15-01-2020 to 30-06-2020 at 5% conventional, first day too:
    // 168 days; 1,000,000 × 5 / 100 / 365 × 168 = 23,013.69863 → 23.014; 2,3014%.
    DatiRivalutazione d = dati("15-01-2020", "30-06-2020", 1000000, 0, 1);
    d.tassoConvenzionale = QStringLiteral("5");
    d.primoGiornoProduttivo = true;
    // The end month, June, has no published index (stored as 0), so the last one available,
    // February, is used and the result carries a warning instead of an error. No legal rates are
    // loaded: the conventional rate needs none.
    CalcoloRivalutazione c = CalcolaRivalutazioneRapida(d, 1);
    // February's index is current until 28-04-2020 (29-02 + two months): stale.
    EXPECT_EQ(c.lblIndiceNonCorretto, QStringLiteral("ATTENZIONE\rE' necessario aggiornare gli indici ISTAT\r"
                                                     "(ultimo indice disponibile: FEB 2020 = 101)"));
    // 101 / 100 = 1.01: p = 1.0 ("+1"); 75%: 0.75; R = 10,000; R75 = 7,500.
    EXPECT_EQ(c.lblPercRivalutazione, QStringLiteral("(+1%)"));
    EXPECT_EQ(c.txtRivalutazione, QStringLiteral("10.000"));
    EXPECT_EQ(c.txtRivalutazioneEquoCanone, QStringLiteral("1.007.500"));
    EXPECT_EQ(c.lblPercEC, QStringLiteral("(+0,75%)"));
    EXPECT_EQ(c.txtIntLegSuCapitale, QStringLiteral("23.014"));
    EXPECT_EQ(c.lblPercInt, QStringLiteral("(+2,3014%)"));
    EXPECT_EQ(c.lblIntSuCapitalePuro, QStringLiteral("Interessi convenzionali sul capitale"));
    EXPECT_EQ(c.lblSommaCapitaleInteressi, QStringLiteral("Capitale + interessi convenzionali maturati"));
    // A conventional rate gives a single period over all the days. The 168 days include the first
    // one, 167 without it, and the row still begins on the start date.
    EXPECT_EQ(c.righeTassi, QStringList{QStringLiteral("15-01-2020\t30-06-2020\t5,0000\t168")});

    // No revaluation: no table read, indexes 1 with the months of the dates.
    d.opzioneIndice = OpzioneNessunaRivalutazione;
    // Same dates and interest as before, with only the index option changed. The final month is
    // now June, taken from the end date, where the run above stopped at February; and with no
    // index read there can be no stale-index warning.
    c = CalcolaRivalutazioneRapida(d, 1);
    EXPECT_EQ(c.txtIndiceInizio, QStringLiteral("1"));
    EXPECT_EQ(c.lblPeriodoInizio, QStringLiteral("(GEN 2020)"));
    EXPECT_EQ(c.lblPeriodoFine, QStringLiteral("(GIU 2020)"));
    EXPECT_EQ(c.txtCoeffCorrezione, QStringLiteral("1,000000"));
    EXPECT_EQ(c.txtRivalutazione, QStringLiteral("0"));
    EXPECT_EQ(c.lblPercRivalutazione, QStringLiteral("(+0%)"));
    EXPECT_EQ(c.txtSommaRivalutata, QStringLiteral("1.000.000"));
    EXPECT_TRUE(c.rivalutazioneGrigia);
    EXPECT_TRUE(c.equoCanoneGrigio);
    EXPECT_TRUE(c.txtRivalutazioneEquoCanone.isEmpty());
    EXPECT_TRUE(c.lblPercEC.isEmpty());
    EXPECT_TRUE(c.lblIndiceNonCorretto.isEmpty());
    EXPECT_EQ(CalcolaRivalutazioneRapida(d, 0).txtCoeffCorrezione, QStringLiteral("1,0000"));
}

// The scala mobile series ends in December 1997, so a longer period is worked in two stretches
// whose ratios are multiplied: scala mobile up to 31-12-1997, then FOI from December 1997 to the
// final month.
TEST_F(FixtureCalcolatori, ScalaMobileChainedAtTheEndOf1997)
{
    carica({"IndiciCostoVita"});
    indiciAnno(*db, QStringLiteral("IndiciScalaMobile"), 1997,
               {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1010});
    // Start 30-11-1997 (1000), through 31-12-1997 (1010): 1.01; then FOI
    // December 1997 = 106.5 to January 1998 = 106.8: 1.0028169 → 1.00282;
    // 1.01 × 1.00282 = 1.0128482 → 1.013: p = 1.3; 75% not shown (code 1).
    DatiRivalutazione d = dati("30-11-1997", "15-01-1998", 1000000, 1, 0);
    // The note depends on the option and the dates alone, so it can be asked for before the legal
    // rates are loaded; the calculation below does need them.
    EXPECT_TRUE(NotaScalaMobileRivalutazione(d));
    carica({"Tas_Lega"});
    CalcoloRivalutazione c = CalcolaRivalutazioneRapida(d, 1);
    EXPECT_EQ(c.codiceIndice, 1);
    EXPECT_EQ(c.txtIndiceInizio, QStringLiteral("1000"));
    // The final index belongs to the FOI series and the initial one to the scala mobile, so the
    // percentage cannot be checked by dividing the two figures shown.
    EXPECT_EQ(c.txtIndiceFine, QStringLiteral("106,8"));
    EXPECT_EQ(c.lblPercRivalutazione, QStringLiteral("(+1,3%)"));
    EXPECT_TRUE(c.equoCanoneGrigio);
    EXPECT_TRUE(c.txtRivalutazioneEquoCanone.isEmpty());
    // From 31-12-1997 on the option reads the FOI series (code 0) without a note.
    d = dati("31-12-1997", "15-01-1998", 1000000, 1, 0);
    // A start on 31-12-1997 leaves no scala mobile stretch, hence nothing to chain. With code 0
    // the 75% line, empty in the run above, is filled in.
    EXPECT_FALSE(NotaScalaMobileRivalutazione(d));
    c = CalcolaRivalutazioneRapida(d, 1);
    EXPECT_EQ(c.codiceIndice, 0);
    EXPECT_FALSE(c.txtRivalutazioneEquoCanone.isEmpty());
    // Ending on 31-12-1997: no note.
    EXPECT_FALSE(NotaScalaMobileRivalutazione(dati("30-12-1997", "31-12-1997", 1000, 1, 0)));
}

TEST_F(FixtureCalcolatori, ASeriesWithoutAStartIndexIsRefusedWithAMessage)
{
    carica({"Tas_Lega"});
    // January and February are stored as 0, that is not published, and March is the first value.
    // The start month is January, whose 0 must not be used as the divisor of the index ratio.
    indiciAnno(*db, QStringLiteral("IndiciCostoCostruzioniBase2015"), 2010, {0, 0, 100});
    // Option 10 kept selected with a start date before its first value.
    DatiRivalutazione d = dati("15-01-2010", "15-06-2010", 1000000, 10, 0);
    try {
        CalcolaRivalutazioneRapida(d, 1);
        // Reached only if the calculation returns normally. The error is caught by hand, not with
        // EXPECT_THROW, because its description is checked as well.
        FAIL() << "no error";
    } catch (const ErroreCalcolo &e) {
        // The lookup names what is missing (here the year before the first value).
        EXPECT_TRUE(e.descrizione().contains(
            QStringLiteral("\"Costo delle costruzioni residenziali (nuova base=2015 - da 2010 ad oggi)\"")))
            << e.descrizione().toStdString();
    }
}

// The summary labels are built from the input alone, with no calculation and no database. The euro
// sum comes from sommaE and the lire sum from somma, each printed as given.
TEST(RivalutazioneRapida, SummaryOfTheResultWindow)
{
    DatiRivalutazione d = dati("15-01-1995", "15-01-2000", 1000000, 1, 1);
    d.sommaE = 516.46;
    d.tassoConvenzionale = QStringLiteral("5,25");
    const RiepilogoRivalutazione r = RiepilogaRivalutazione(d, QStringLiteral("€"));
    EXPECT_EQ(r.lblSomma, QStringLiteral("€. 516,46 (L. 1.000.000)"));
    // The scala-mobile option across 31-12-1997 is chained to the FOI index: both are named.
    EXPECT_EQ(r.lblIndice, QStringLiteral("Scala mobile (indici sindacali, fino al 31-12-1997) e Costo della "
                                          "vita (famiglie operai ed impiegati: FOI) dal 01/01/1998"));
    EXPECT_EQ(r.lblInteresse, QStringLiteral("Convenzionale al 5,2500%"));
    EXPECT_EQ(r.lblIntSuCapitalePuro, QStringLiteral("Interessi convenzionali sul capitale"));
    // The rate of 5,25 is still set, but with a late-payment option the label shows the fixed
    // points instead.
    d.opzioneInteressi = 4;
    EXPECT_EQ(RiepilogaRivalutazione(d, QStringLiteral("€")).lblInteresse,
              QStringLiteral("Mora commerciale (D.Lgs. 192/2012) + 8 punti"));
}

// The name shown must match the series that the calculation reads. For option 1 the cases step
// across the change one day at a time: an end on 31-12-1997 names the scala mobile alone, an end
// on 01-01-1998 names both, and a start on 31-12-1997 names FOI alone.
TEST(RivalutazioneRapida, TheIndexNamedIsTheOneUsed)
{
    const QString scala = QStringLiteral("Scala mobile (indici sindacali, fino al 31-12-1997)");
    const QString foi = QStringLiteral("Costo della vita (famiglie operai ed impiegati: FOI)");
    struct Caso {
        int opzione;
        const char *inizio, *fine;
        QString nome;
    };
    for (const Caso &c : {Caso{1, "15-01-1995", "31-12-1997", scala},
                          Caso{1, "30-12-1997", "31-12-1997", scala},
                          Caso{1, "30-12-1997", "01-01-1998", scala + QStringLiteral(" e ") + foi +
                                                                  QStringLiteral(" dal 01/01/1998")},
                          Caso{1, "31-12-1997", "15-01-2010", foi}, // read on FOI from the start
                          Caso{1, "15-01-2005", "15-01-2010", foi},
                          Caso{0, "15-01-1995", "15-01-2010", foi},
                          Caso{2, "15-01-1995", "15-01-2010",
                               QStringLiteral("Prezzi al consumo (intera collettività nazionale: NIC)")}}) {
        DatiRivalutazione d = dati(c.inizio, c.fine, 1000, c.opzione, 0);
        EXPECT_EQ(NomeIndiceRivalutazione(d), c.nome) << c.opzione << " " << c.inizio << " " << c.fine;
        EXPECT_EQ(RiepilogaRivalutazione(d, QStringLiteral("€")).lblIndice, c.nome);
        // The devaluation has the same options 0 to 2.
        DatiDevalutazione v;
        // The devaluation has an input type of its own, so dates and option are copied over. Both
        // calculators must name the same index for the same choice.
        v.dataInizio = d.dataInizio;
        v.dataFine = d.dataFine;
        v.opzioneIndice = PosizioneOpzione{c.opzione};
        EXPECT_EQ(NomeIndiceDevalutazione(v), c.nome);
    }
}

// Lire are whole and euro have two decimals, so going there and back is not exact: 1,000,000 lire
// → 516,46 → 1.000.006 lire. A field recomputed from its twin can therefore change what was typed.
TEST(Euro, FieldsAndTwins)
{
    EXPECT_EQ(TestoEuroDaLire(1000000), QStringLiteral("516,46"));
    EXPECT_EQ(TestoEuroDaLire(1936), QStringLiteral("1,00")); // 0.99986
    EXPECT_EQ(TestoEuroDaLire(1), QStringLiteral("0,00"));
    EXPECT_EQ(TestoLireDaEuro(1), QStringLiteral("1.936"));
    EXPECT_EQ(TestoLireDaEuro(10), QStringLiteral("19.363")); // 19362.7
    EXPECT_EQ(TestoLireDaEuro(516.46), QStringLiteral("1.000.006"));
    EXPECT_EQ(TestoLireDaEuro(100), QStringLiteral("193.627"));
    EXPECT_EQ(EuroDaTestoLire(QStringLiteral("1.000.000")), QStringLiteral("516,46"));
    EXPECT_EQ(EuroDaTestoLire(QStringLiteral("0")), QStringLiteral("0,00"));
    EXPECT_EQ(EuroDaTestoLire(QStringLiteral("")), QString());
    EXPECT_EQ(EuroDaTestoLire(QStringLiteral("1.936.270")), QStringLiteral("1.000,00"));
    EXPECT_EQ(EuroDaTestoLire(QStringLiteral("2.390.000")), QStringLiteral("1.234,33"));
}

// The index texts that the revaluation and the devaluation results share.
TEST(TestiIndici, StaleFinalIndexAndCoefficientDecimals)
{
    // The fields are month, year, value and whether the index is current for its date. Index
    // values are shown with the decimals they have (100,5 and 120,25), while the coefficient is
    // padded to the four or six decimals of the rounding method.
    const IndiceIstat inizio{QStringLiteral("GEN"), 1995, 100.5, true};
    IndiceIstat fine{QStringLiteral("MAR"), 2024, 120.25, true};
    TestiIndici t = ScriviTestiIndici(inizio, fine, 1.141, 0);
    EXPECT_TRUE(t.lblIndiceNonCorretto.isEmpty());
    EXPECT_EQ(t.txtIndiceInizio, QStringLiteral("100,5"));
    EXPECT_EQ(t.lblPeriodoInizio, QStringLiteral("(GEN 1995)"));
    EXPECT_EQ(t.txtIndiceFine, QStringLiteral("120,25"));
    EXPECT_EQ(t.lblPeriodoFine, QStringLiteral("(MAR 2024)"));
    EXPECT_EQ(t.txtCoeffCorrezione, QStringLiteral("1,1410"));
    EXPECT_EQ(ScriviTestiIndici(inizio, fine, 1.141, 1).txtCoeffCorrezione, QStringLiteral("1,141000"));

    // Only the final index is marked stale, and the warning quotes its month, year and value.
    fine.bAggiornato = false;
    t = ScriviTestiIndici(inizio, fine, 1, 0);
    EXPECT_EQ(t.lblIndiceNonCorretto, QStringLiteral("ATTENZIONE\rE' necessario aggiornare gli indici ISTAT\r"
                                                     "(ultimo indice disponibile: MAR 2024 = 120,25)"));
}
