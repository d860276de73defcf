// The devaluation and loan-plan word-processor reports, and what the
// calculators' printer reads of their windows.

#include "calculators/FixtureCalcolatori.h"
#include "calculators/SpiaDialoghi.h"
#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "casefile/results/ui/AnteprimaStampa.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "platform/print/TextWriter.h"
#include "printouts/ui/FinestreStampeCalcolatori.h"
#include "printouts/ui/StampaCalcolatoriWord.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace calcolatori;
using reportword::EsitoReportWord;

// Fills the record by hand, so the wording and layout of the report are tested apart from any
// window. The amounts arrive partly as numbers and partly as finished texts; the texts are
// expected in the table as they were given.
TEST(StampeCalcolatoriWord, Devaluation)
{
    SessioneWord s;
    stampe::DatiStampaDevalutazione d;
    d.dataInizio = QStringLiteral("01-01-1990");
    d.dataFine = QStringLiteral("31-12-2020");
    d.sommaE = 1000;
    d.somma = 1936270;
    // The ampersand marks the keyboard shortcut in a Qt caption; the report must drop it and print
    // "Costo".
    d.didascaliaIndice = QStringLiteral("C&osto della vita (famiglie operai ed impiegati: FOI)");
    d.txtIndiceInizio = QStringLiteral("100");
    d.txtIndiceFine = QStringLiteral("102,5");
    d.txtCoeffCorrezione = QStringLiteral("1,924");
    d.lblPeriodoInizio = QStringLiteral("(GEN 1990)");
    d.lblPeriodoFine = QStringLiteral("(DIC 2020)");
    // Together with the end label "(DIC 2020)", this mark gives the line about the last available
    // index, with the month written out as "dicembre 2020".
    d.coefficienteEvidenziato = true;
    d.txtValoreAttualeE = QStringLiteral("1.000,00");
    d.txtValoreAttuale = QStringLiteral("1.936.270");
    d.txtValoreDevalutatoE = QStringLiteral("507,09");
    d.txtValoreDevalutato = QStringLiteral("981.849");
    d.lblPercDevalutazione = QStringLiteral("(- 49,2900%)");
    const EsitoReportWord e = StampaDevalutazioneWord(d, ContestoWordCalcolatori{}, s.ambiente);
    ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
    const QString t = s.testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Ultimo indice disponibile: dicembre 2020")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("Indici ISTAT: Costo della vita (famiglie operai ed impiegati: FOI)")));
    // The dates cross over: the present value stands at the end date, the devalued one at the
    // start date.
    EXPECT_TRUE(t.contains(
        QStringLiteral("| Somma a valori attuali alla data del 31-12-2020 | €. 1.000,00 | L. 1.936.270 |\n"
                       "| Valore \"devalutato\" alla data del 01-01-1990 | €. 507,09 | L. 981.849 |")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Percentuale di devalutazione: (- 49,2900%)")));
}

TEST(StampeCalcolatoriWord, LoanPlanRowsOneTableRowEach)
{
    SessioneWord s;
    stampe::DatiStampaAmmortamento d;
    d.sommaE = 6197.48;
    d.somma = 12000000;
    d.tasso = QStringLiteral("12");
    d.frequenza = QStringLiteral("ogni mese");
    // This is the wording the report uses, "Rata mensile"; the other one, "ogni mese", is for the
    // preview.
    d.voceFrequenza = QStringLiteral("mensile");
    // The cells are number, date, capital, instalment, interest and principal. At 1% a month
    // 6197,48 yields 61,97, and 550,64 - 61,97 leaves 488,67. The capital has no thousands
    // separator here and must gain one in the table.
    d.righe = {{"1", "28-02-2001", "6197,48", "550,64", "61,97", "488,67"}};
    d.testo = QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 1 volta.");
    ASSERT_EQ(StampaAmmortamentoWord(d, ContestoWordCalcolatori{}, s.ambiente).stato,
              EsitoReportWord::Stato::Completato);
    const QString t = s.testo();
    EXPECT_TRUE(t.contains(
        QStringLiteral("Capitale: €. 6.197,48 - L. 12.000.000 / Tasso: 12 / Rata mensile posticipata")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("| 1 | 28-02-2001 | 6.197,48 | 550,64 | 61,97 | 488,67 |\n[fine tabella]")))
        << qPrintable(t) << "a plan of one row adds no row";
    EXPECT_TRUE(t.contains(QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 1 volta.")));
}

namespace
{

// The program's own word-processor session, writing into a scratch folder,
// and the preview caught before it is shown.
struct Stampanti {
    // Sets up the shared session so that nothing outside the test is needed: the word processor
    // counts as available, opening a document just reports success, and the output goes to the
    // scratch folder. The templates come from the source tree.
    Stampanti()
    {
        wordproc::ImpostazioniWord i;
        i.disponibile = [] { return true; };
        i.apriDocumento = [](const QString &) { return true; };
        i.cartellaDocumenti = dir.path();
        wordproc::objWord().impostazioni(i);
        strCartellaModelli = sourceDir() + QStringLiteral("/share/Modelli");
        strSimboloEuro = QStringLiteral("€");
    }
    // The session is shared by the whole program and would otherwise keep the path of a folder
    // that goes away with this object. The print hooks are emptied for the same reason as in the
    // other fixtures: later tests must start without them.
    ~Stampanti()
    {
        wordproc::objWord().impostazioni(wordproc::ImpostazioniWord{});
        strCartellaModelli.clear();
        stampe::RegistraStampaWordCalcolatori({});
        RegistraStampaCalcolatori({});
    }
    // The word-processor route, as the print button takes it (UtilizzaWord is True by default).
    QString word(const std::function<void()> &stampa)
    {
        // Registered at each call, because the preview route removes the report again. The two
        // routes can thus be used in either order.
        RegistraStampaCalcolatoriWord();
        stampa();
        return wordproc::TestoDocumento(wordproc::objWord().documento());
    }
    // The preview route: no word-processor report registered.
    QString anteprima(SpiaDialoghi &spia, const std::function<void()> &stampa)
    {
        // A registered report would take precedence over the preview, so it has to go first.
        stampe::RegistraStampaWordCalcolatori({});
        stampe::RegistraStampeCalcolatori();
        QString testo;
        // The callback writes into a local variable, so it is removed before the return. If no
        // preview opens, the text stays empty and the caller's checks on its content fail.
        spia.altro = [&testo](QDialog &d) {
            if (auto *a = qobject_cast<AnteprimaStampa *>(&d))
                testo = print::toPlainText(a->documento());
            return 0;
        };
        stampa();
        spia.altro = {};
        return testo;
    }
    // Built before the constructor's body and destroyed after the destructor's, so the folder
    // exists for as long as the session is set to write into it.
    TempDir dir;
};

} // namespace

// Checks that a printout shows what was computed, even when the input window was edited and closed
// afterwards. Each result window is printed through both routes, with figures that differ between
// the computation and the later edits.
TEST_F(FixtureCalcolatori, ReportsPrintTheComputationAfterTheInputWindowIsClosed)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione"});
    SpiaDialoghi spia;
    Stampanti stampanti;
    QMainWindow principale;
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.show();

    // The devaluation: the calculator changed after the computation, then closed.
    ApriDevalutazione(&principale);
    auto *dev = principale.findChild<Devalutazione *>();
    ASSERT_TRUE(dev);
    dev->txtDataInizio->setText(QStringLiteral("15-01-1995"));
    dev->txtDataFine->setText(QStringLiteral("15-01-2000"));
    // The lire box has the focus when its text changes, as when a user types. The euro box is not
    // filled here, yet the reports must show its counterpart, 516,46.
    dev->txtSomma->setFocus();
    QApplication::processEvents();
    dev->txtSomma->setText(QStringLiteral("1.000.000"));
    dev->cmdMenu_Nuovo[0]->click();
    // A QPointer turns null when its window is destroyed, so the second check, after the
    // calculator is closed, really tests that the result window survived.
    QPointer<RisultatoDevalutazione> risDev = dev->risultato();
    ASSERT_TRUE(risDev);
    dev->txtSomma->setText(QStringLiteral("5.000.000"));
    dev->txtDataInizio->setText(QStringLiteral("01-01-1990"));
    dev->close();
    QApplication::processEvents();
    // Objects released with deleteLater are destroyed when their DeferredDelete events are
    // delivered, which processEvents alone does not ensure here. Without this call the calculator
    // could still exist while its result is printed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(risDev);
    // A braced list is evaluated from left to right: first the report, then the preview, both from
    // the same result window, which stays open after a print.
    for (const QString &t : {stampanti.word([&] { risDev->Stampa(); }),
                             stampanti.anteprima(spia, [&] { risDev->Stampa(); })}) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QStringLiteral("15-01-1995")));
        EXPECT_TRUE(t.contains(QStringLiteral("15-01-2000")));
        EXPECT_TRUE(t.contains(QStringLiteral("€. 516,46")));
        EXPECT_TRUE(t.contains(QStringLiteral("L. 1.000.000")));
        EXPECT_TRUE(t.contains(QStringLiteral("L. 877.963"))); // 1,000,000 / 1.139
        // These are the values typed after the computation; either one in the text would mean that
        // the report read the calculator's boxes.
        EXPECT_FALSE(t.contains(QStringLiteral("01-01-1990")));
        EXPECT_FALSE(t.contains(QStringLiteral("5.000.000")));
        EXPECT_FALSE(t.contains(QStringLiteral("€. 0,00")));
    }

    // The loan plan: the plan window closes after each print; the loan window is closed first.
    const auto piano = [&principale]() -> QPointer<RisultatoAmmortamento> {
        QApplication::processEvents(); // the windows closed before are gone
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApriAmmortamento(&principale);
        auto *amm = principale.findChild<Ammortamento *>();
        // A fatal Google Test assertion cannot be used in a function that returns a value, so a
        // missing window is reported as null and the caller asserts.
        if (!amm)
            return nullptr;
        amm->txtSomma->setFocus();
        QApplication::processEvents();
        amm->txtSomma->setText(QStringLiteral("12.000.000"));
        amm->txtTasso->setText(QStringLiteral("12"));
        amm->txtDataInizio->setText(QStringLiteral("31-01-2001"));
        amm->cboFrequenza->setCurrentIndex(2);
        amm->txtRate->setText(QStringLiteral("4"));
        amm->cmdMenu_Nuovo[0]->click();
        QPointer<RisultatoAmmortamento> r = amm->risultato();
        // Changed after the computation, to show that the printed rate is still 12.
        amm->txtTasso->setText(QStringLiteral("7"));
        amm->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Null if the plan window was destroyed along with the loan window, which the caller's
        // check would catch.
        return r;
    };
    QPointer<RisultatoAmmortamento> risAmm = piano();
    ASSERT_TRUE(risAmm);
    const QString word = stampanti.word([&] { risAmm->Stampa(); });
    // The rate typed as 12 comes out as 12,0000 because the window supplies it in that form; in
    // the test with a record filled by hand the report prints the bare 12.
    EXPECT_TRUE(word.contains(QStringLiteral(
        "Capitale: €. 6.197,48 - L. 12.000.000 / Tasso: 12,0000 / Rata trimestrale posticipata")))
        << word.toStdString();
    // The first plan window closed with its printout, so the preview needs a new one, built with
    // the same input.
    risAmm = piano();
    ASSERT_TRUE(risAmm);
    const QString anteprima = stampanti.anteprima(spia, [&] { risAmm->Stampa(); });
    EXPECT_TRUE(anteprima.contains(QStringLiteral(
        "Capitale: €. 6.197,48 - L. 12.000.000 / Tasso: 12,0000 / Rata ogni 3 mesi posticipata")))
        << anteprima.toStdString();
    // Neither route may have raised a message along the way; the spy would have collected it.
    EXPECT_TRUE(spia.messaggi.isEmpty()) << spia.messaggi.join(QLatin1Char('|')).toStdString();
}
