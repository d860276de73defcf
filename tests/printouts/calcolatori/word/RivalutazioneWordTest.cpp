// The quick revaluation's word-processor report filled from our template.

#include "printouts/calcolatori/word/RivalutazioneWord.h"
#include "casefile/results/word/SessioneWord.h"

#include <gtest/gtest.h>

using namespace calcolatori;
using reportword::EsitoReportWord;

namespace
{

// Joins the test framework with SessioneWord, which supplies `ambiente`, `word` and the
// `disponibile` switch used below. Each test starts from the data of SetUp, changes what it needs
// and only then runs the report.
class RivalutazioneWordTest : public ::testing::Test, public SessioneWord
{
  protected:
    // The result is written by hand as the texts of the window, so no calculator or database takes
    // part. The figures still agree: 10,000 × 1.034 = 10,340; three quarters of the 340 increase
    // give 10,255; two years at 5% give 1,000; lire are euro × 1936.27.
    void SetUp() override
    {
        d.dataInizio = QStringLiteral("01-01-2020");
        d.dataFine = QStringLiteral("31-12-2021");
        d.sommaE = 10000;
        d.somma = 19362700;
        d.opzioneInteressi = 1;
        // The "&" is the access-key mark, which the report must drop.
        d.didascaliaIndice = QStringLiteral("Scala &mobile (indici sindacali, fino al 31-12-1997)");
        d.txtIndiceInizio = QStringLiteral("102,7");
        d.txtIndiceFine = QStringLiteral("106,2");
        d.txtCoeffCorrezione = QStringLiteral("1,034");
        d.lblPeriodoInizio = QStringLiteral("(GEN 2020)");
        // The last index is older than the final date, 31-12-2021; the variants test expects this
        // month in its note.
        d.lblPeriodoFine = QStringLiteral("(NOV 2021)");
        d.txtRivalutazioneE = QStringLiteral("340,00");
        d.txtSommaRivalutataE = QStringLiteral("10.340,00");
        d.txtRivalutazioneEquoCanoneE = QStringLiteral("10.255,00");
        d.txtIntLegSuCapitaleE = QStringLiteral("1.000,00");
        d.txtSommaCapitaleInteressiE = QStringLiteral("11.000,00");
        d.txtRivalutazione = QStringLiteral("658.332");
        d.txtSommaRivalutata = QStringLiteral("20.021.032");
        d.txtRivalutazioneEquoCanone = QStringLiteral("19.856.449");
        d.txtIntLegSuCapitale = QStringLiteral("1.936.270");
        d.txtSommaCapitaleInteressi = QStringLiteral("21.298.970");
        d.lblPercRivalutazione = QStringLiteral("(+3,40%)");
        d.lblPercEC = QStringLiteral("(+2,55%)");
        d.lblPercInt = QStringLiteral("(+10,00%)");
        // The rates carry no percent sign; the report adds it.
        d.periodi = {{"01-01-2020", "31-12-2020", "5,00", "366"}, {"01-01-2021", "31-12-2021", "5,00", "365"}};
        contesto.rigaProdotto = QStringLiteral("Vestro Zuzovirez v1.0.0");
        contesto.utente = UtenteProgramma{QStringLiteral("Mario Neri"), QStringLiteral("Studio Neri")};
    }

    // Runs the report on the present `d` and `contesto` and returns the document as plain text,
    // with tables as lines of "|" cells.
    QString stampa()
    {
        const EsitoReportWord e = StampaRivalutazioneWord(d, contesto, ambiente);
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        // The message of the outcome explains a failure.
        EXPECT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        return wordproc::TestoDocumento(word.documento());
    }

    stampe::DatiStampaRivalutazione d;
    ContestoWordCalcolatori contesto;
};

} // namespace

TEST_F(RivalutazioneWordTest, FieldsAndTables)
{
    const QString t = stampa();
    EXPECT_TRUE(t.contains(QStringLiteral("Periodo: dal 01-01-2020 al 31-12-2021"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Somma capitale: €. 10.000,00 (L. 19.362.700)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Interessi: Convenzionale")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("Indici ISTAT: Scala mobile (indici sindacali, fino al 31-12-1997)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Indice iniziale: 102,7 (GEN 2020)")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("Coefficiente di raccordo: 1,034 (arrotondamento alla 1° cifra decimale)")));
    // One string for the five rows, so their order and the absence of rows in between are checked
    // too. An empty percentage still leaves its cell.
    EXPECT_TRUE(t.contains(
        QStringLiteral("| Rivalutazione monetaria | €. 340,00 | L. 658.332 | (+3,40%) |\n"
                       "| Somma rivalutata | €. 10.340,00 | L. 20.021.032 |  |\n"
                       "| Somma rivalutata al 75% (equo canone non abitativo) | €. 10.255,00 | "
                       "L. 19.856.449 | (+2,55%) |\n"
                       "| Interessi convenzionali sul capitale | €. 1.000,00 | L. 1.936.270 |  |\n"
                       "| Capitale e interessi convenzionali | €. 11.000,00 | L. 21.298.970 | (+10,00%) |")))
        << qPrintable(t);
    // The end mark right after the second period shows that no spare row follows.
    EXPECT_TRUE(t.contains(QStringLiteral("| 01-01-2020 | 31-12-2020 | 5,00% | 366 |\n"
                                          "| 01-01-2021 | 31-12-2021 | 5,00% | 365 |\n[fine tabella]")));
    EXPECT_FALSE(t.contains(QStringLiteral("Aggiornare gli indici")));
    // The text dump puts header and footer before the body, so the frame is checked at its start.
    EXPECT_TRUE(t.startsWith(QStringLiteral(
        "== intestazione\nVestro Zuzovirez v1.0.0\n== piè di pagina\nMario Neri - Studio Neri")));
}

TEST_F(RivalutazioneWordTest, VariantsOfTheTexts)
{
    // Asks for the note on the last available index, whose "(NOV 2021)" is written out as
    // "novembre 2021".
    d.coefficienteEvidenziato = true;
    // The index caption from SetUp is still there, but this flag takes its place in the printed
    // line.
    d.nessunaRivalutazione = true;
    d.opzioneInteressi = 4;
    // 0 selects the fourth decimal; the other test leaves the default, which prints the first.
    contesto.arrotondamentoISTAT = 0;
    // `lblPercInt` still holds "(+10,00%)", so the empty cell expected below comes from this flag
    // and not from missing data.
    d.modale = true;
    // Without periods the table keeps its header and one blank row, unlike the print preview,
    // which shows neither.
    d.periodi.clear();
    const QString t = stampa();
    EXPECT_TRUE(t.contains(QStringLiteral("Ultimo indice disponibile: novembre 2021")));
    EXPECT_FALSE(t.contains(QStringLiteral("Aggiornare")));
    EXPECT_TRUE(t.contains(QStringLiteral("Indici ISTAT: Non applicata rivalutazione monetaria")));
    EXPECT_TRUE(t.contains(QStringLiteral("Interessi: Mora commerciale (D.Lgs. 192/2012) + 8 punti")));
    EXPECT_TRUE(t.contains(QStringLiteral("(arrotondamento alla 4° cifra decimale)")));
    // The blank after "interessi" belongs to the adjective, which is printed for conventional
    // interest and missing here.
    EXPECT_TRUE(t.contains(QStringLiteral("| Capitale e interessi  | €. 11.000,00 | L. 21.298.970 |  |")))
        << "the modal twin leaves the last percentage cell empty";
    EXPECT_TRUE(t.contains(QStringLiteral("| Dal | Al | Tasso | Giorni |\n|  |  |  |  |\n")));
}

TEST_F(RivalutazioneWordTest, NoWordProcessorGivesTheWarningAndNoDocument)
{
    // Set before the call. The report is called directly because stampa() expects a completed
    // outcome and reads a document.
    disponibile = false;
    const EsitoReportWord e = StampaRivalutazioneWord(d, contesto, ambiente);
    EXPECT_EQ(e.stato, EsitoReportWord::Stato::NonDisponibile);
    // The lines of the message are separated by carriage returns alone, and the comparison is
    // exact.
    EXPECT_EQ(e.messaggio, QStringLiteral("In questo computer non risulta installato o non è disponibile\r"
                                          "un programma di videoscrittura per i documenti RTF; utilizzare\r"
                                          "la combinazione di tasti CTRL+S per impostare le preferenze\r"
                                          "di stampa su \"Utilizza modello interno\"."));
    // The refusal must come before a document is created.
    EXPECT_FALSE(word.haDocumento());
}
