// The devaluation and loan-plan word-processor reports, and what the
// calculators' printer reads of their windows.

#include "calculators/FixtureCalcolatori.h"
#include "calculators/SpiaDialoghi.h"
#include "calculators/loanplan/Ammortamento.h"
#include "calculators/loanplan/RisultatoAmmortamento.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/word/StampaCalcolatoriWord.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace calcolatori;
using reportword::EsitoReportWord;

namespace
{

// Checks the reports in two stages: data structs filled by hand are printed and the resulting text
// compared, then the same kind of struct is read from live loan windows and printed. Sessione
// gives each print its own word-processor object, output folder and environment, and testo() turns
// the document left by the last print into plain text. A print therefore has to come before
// testo() or a look at the document's blocks.
struct Sessione {
    Sessione()
    {
        wordproc::ImpostazioniWord i;
        // Both answers are fixed to true, so a print reaches Completato without asking whether a
        // word processor is installed and without opening the document.
        i.disponibile = [] { return true; };
        i.apriDocumento = [](const QString &) { return true; };
        i.cartellaDocumenti = dir.path();
        word.impostazioni(i);
        // The environment keeps the address of this object's own member, so a Sessione must stay
        // where it was built: a copy would still point at the first one's word.
        ambiente.word = &word;
        ambiente.cartellaModelli = sourceDir() + QStringLiteral("/share/Modelli");
    }
    QString testo() const { return wordproc::TestoDocumento(word.documento()); }

    TempDir dir;
    wordproc::ObjWord word;
    reportword::AmbienteReportWord ambiente;
};

} // namespace

// Every figure is handed over as ready text, so the test covers the wording and placing of the
// values, not the arithmetic between them.
TEST(StampeCalcolatoriWord, Devaluation)
{
    Sessione s;
    DatiDevalutazioneWord d;
    d.txtDataInizio = QStringLiteral("01-01-1990");
    d.txtDataFine = QStringLiteral("31-12-2020");
    d.txtSommaE = QStringLiteral("1.000,00");
    d.txtSomma = QStringLiteral("1.936.270");
    // The & is the shortcut mark of a button caption; the report has to print "costo" without it.
    d.didascaliaIndice = QStringLiteral("c.d. c&osto della vita (famiglie operai ed impiegati: FOI)");
    d.txtIndiceInizio = QStringLiteral("100");
    d.txtIndiceFine = QStringLiteral("102,5");
    d.txtCoeffCorrezione = QStringLiteral("1,924");
    d.lblPeriodoInizio = QStringLiteral("(GEN 1990)");
    d.lblPeriodoFine = QStringLiteral("(DIC 2020)");
    // This flag asks for the warning line, which joins the end period, stripped of its brackets,
    // to the end index: "(DIC 2020)" and "102,5" give "DIC 2020 = 102,5".
    d.indiceNonAggiornato = true;
    d.txtValoreAttualeE = QStringLiteral("1.000,00");
    d.txtValoreAttuale = QStringLiteral("1.936.270");
    d.txtValoreDevalutatoE = QStringLiteral("507,09");
    d.txtValoreDevalutato = QStringLiteral("981.849");
    d.lblPercDevalutazione = QStringLiteral("(- 49,2900%)");
    const EsitoReportWord e = StampaDevalutazioneWord(d, s.ambiente);
    ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
    const QString t = s.testo();
    EXPECT_TRUE(t.contains(
        QStringLiteral("Aggiornare gli indici ISTAT! Ultimo indice disponibile: DIC 2020 = 102,5")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("Indici ISTAT: c.d. costo della vita (famiglie operai ed impiegati: FOI)")));
    // One string holds both rows, so their order and adjacency are checked too: the current value
    // goes with the end date, the devalued one with the start date.
    EXPECT_TRUE(t.contains(
        QStringLiteral("| Somma a valori attuali alla data del 31-12-2020 | €. 1.000,00 | L. 1.936.270 |\n"
                       "| Valore \"devalutato\" alla data del 01-01-1990 | €. 507,09 | L. 981.849 |")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Percentuale di devalutazione: (- 49,2900%)")));
}

TEST(StampeCalcolatoriWord, LoanPlanRowsOneTableRowEach)
{
    Sessione s;
    DatiAmmortamentoWord d;
    d.importoE = 6197.48;
    d.importoLire = 12000000;
    d.txtTasso = QStringLiteral("12");
    d.frequenza = QStringLiteral("mensile");
    // The cells follow one another as residual capital, instalment, interest and capital repaid: 1
    // % of 6197,48 is 61,97, and 550,64 - 61,97 = 488,67. The capital comes without a thousands
    // point and the report adds it, 6.197,48.
    d.righe = {{"1", "28-02-2001", "6197,48", "550,64", "61,97", "488,67"}};
    d.riepilogo = QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 1 volta.");
    ASSERT_EQ(StampaAmmortamentoWord(d, s.ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = s.testo();
    EXPECT_TRUE(t.contains(
        QStringLiteral("Capitale: €. 6.197,48 - L. 12.000.000 / Tasso: 12 / Rata mensile posticipata")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("| 1 | 28-02-2001 | 6.197,48 | 550,64 | 61,97 | 488,67 |\n[fine tabella]")))
        << qPrintable(t) << "a plan of one row adds no row";
    EXPECT_TRUE(t.contains(QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 1 volta.")));
}

TEST_F(FixtureCalcolatori, LoanPlanReportReadsTheWindowsAndFollowsTheCurrencyShown)
{
    SpiaDialoghi spia;
    QMainWindow principale;
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.show();
    ApriAmmortamento(&principale);
    auto *w = principale.findChild<Ammortamento *>();
    ASSERT_TRUE(w);
    // The focus goes to the lire box first, so that the amount counts as typed in lire.
    w->txtSomma->setFocus();
    QApplication::processEvents();
    w->txtSomma->setText(QStringLiteral("12.000.000"));
    w->txtTasso->setText(QStringLiteral("12"));
    w->txtDataInizio->setText(QStringLiteral("31-01-2001"));
    w->cboFrequenza->setCurrentIndex(0);
    w->txtRate->setText(QStringLiteral("12"));
    w->cmdMenu_Nuovo[0]->click();
    RisultatoAmmortamento *r = w->risultato();
    ASSERT_TRUE(r);

    // The result window opens on the euro plan, so the first reading is in euro without touching
    // the currency buttons.
    DatiAmmortamentoWord euro = DatiAmmortamentoDaFinestre(r, w);
    EXPECT_FALSE(euro.inLire);
    ASSERT_EQ(euro.righe.size(), 12);
    // At 1 % a month over 12 months the factor is 0,01 / (1 - 1,01^-12) = 0,0888488; 6.197,48 ×
    // 0,0888488 = 550,64.
    EXPECT_EQ(euro.righe[0][3], QStringLiteral("550,64"));
    EXPECT_NEAR(euro.importoLire, 12000000, 0.001);
    EXPECT_EQ(euro.txtTasso, QStringLiteral("12"));
    EXPECT_EQ(euro.riepilogo, r->lblTestoE->text());

    r->optValuta[0]->click();
    // The struct holds what the windows showed when it was read, so a change of currency needs a
    // new reading.
    DatiAmmortamentoWord lire = DatiAmmortamentoDaFinestre(r, w);
    EXPECT_TRUE(lire.inLire);
    // Worked out on the lire capital, 12.000.000 × 0,0888488 = 1.066.185; converting the rounded
    // 550,64 euro would give 1.066.188.
    EXPECT_EQ(lire.righe[0][3], QStringLiteral("1.066.185"));
    EXPECT_EQ(lire.riepilogo, r->lblTesto->text());

    Sessione s;
    ASSERT_EQ(StampaAmmortamentoWord(lire, s.ambiente).stato, EsitoReportWord::Stato::Completato);
    // Block 2 is the plan's table, 1 + 12 = 13 rows; a block added before it in the report would
    // shift this index.
    EXPECT_EQ(s.word.documento().corpo.blocchi[2].righe.size(), 13)
        << "a heading row and one row an instalment";
}
