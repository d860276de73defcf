// The devaluation, loan-plan and converter windows offscreen, and the way the
// main window opens the calculators.

#include "FixtureCalcolatori.h"
#include "SpiaDialoghi.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/DevalutazioneRapida.h"
#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "calculators/ui/SupportoFinestre.h"
#include "casefile/computation/ErroreCalcolo.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "platform/sys/Desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace calcolatori;

TEST_F(FixtureCalcolatori, DevaluationWindowComputesAndReusesItsResult)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione"});
    SpiaDialoghi spia;
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.show();
    ApriDevalutazione(&principale);
    auto *w = principale.findChild<Devalutazione *>();
    ASSERT_TRUE(w);
    EXPECT_EQ(principale.statusBar()->currentMessage(), LegendaCalcolatori);
    w->txtDataInizio->setText(QStringLiteral("15-01-1995"));
    w->txtDataFine->setText(QStringLiteral("15-01-2000"));
    w->txtSomma->setFocus();
    QApplication::processEvents();
    w->txtSomma->setText(QStringLiteral("1.000.000"));
    EXPECT_EQ(w->txtSommaE->text(), QStringLiteral("516,46"));
    w->cmdMenu_Nuovo[0]->click();
    RisultatoDevalutazione *r = w->risultato();
    ASSERT_TRUE(r);
    EXPECT_TRUE(spia.messaggi.isEmpty());
    EXPECT_EQ(r->txtValoreDevalutato->text(), QStringLiteral("877.963"));
    EXPECT_EQ(r->txtValoreDevalutatoE->text(), QStringLiteral("453,43"));
    EXPECT_EQ(r->txtValoreAttualeE->text(), QStringLiteral("516,46"));
    EXPECT_EQ(r->lblPercDevalutazione->text(), QStringLiteral("(- 12,2037%)"));
    EXPECT_EQ(r->lblSomma->text(), QStringLiteral("€. 516,46 (L. 1.000.000)"));
    // A second computation writes into the same window, frame included.
    w->txtSomma->setText(QStringLiteral("2.000.000"));
    w->cmdMenu_Nuovo[0]->click();
    EXPECT_EQ(w->risultato(), r);
    EXPECT_EQ(r->txtValoreDevalutato->text(),
              QStringLiteral("1.755.926")); // 2,000,000 / 1.139 = 1,755,926.25
    EXPECT_EQ(r->lblSomma->text(), QStringLiteral("€. 1.032,91 (L. 2.000.000)"));
    // The explanatory text on the clipboard.
    r->CreaTestoMotivazione();
    EXPECT_TRUE(
        sys::clipboardText().startsWith(QStringLiteral("DEVALUTAZIONE\r\n\r\nLa somma di €. 1.032,91")));

    // Incomplete input: the Italian list, nothing lost.
    w->txtDataInizio->setText(QStringLiteral("  -  -    "));
    w->Calcola();
    ASSERT_EQ(spia.messaggi.size(), 2);
    EXPECT_TRUE(spia.messaggi.last().startsWith(QStringLiteral("I campi sottoindicati sono obbligatori:")));
    EXPECT_EQ(w->txtSomma->text(), QStringLiteral("2.000.000"));

    // Opening again brings the same window forward; closing gives the legend back.
    ApriDevalutazione(&principale);
    EXPECT_EQ(principale.findChildren<Devalutazione *>().size(), 1);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(principale.statusBar()->currentMessage(), LegendaPrincipale);
}

// A date before the first index, typed and left (a warning only) or typed
// with Calcola pressed at once: "Calcola" refuses it with the same words and
// the date stays for correcting. An index the archive lacks is named as the
// window offers it, not by its table.
TEST_F(FixtureCalcolatori, DevaluationBeforeTheIndexesIsRefused)
{
    carica({"IndiciCostoVita"});
    SpiaDialoghi spia;
    Devalutazione w(nullptr, true);
    w.show();
    QApplication::setActiveWindow(&w);
    w.txtDataInizio->setFocus();
    QTest::keyClicks(w.txtDataInizio, QStringLiteral("15011950"));
    QTest::keyClick(w.txtDataInizio, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15012000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    w.txtSomma->setFocus();
    QTest::keyClicks(w.txtSomma, QStringLiteral("1000"));
    const QString avviso = QStringLiteral("Date utilizzabili per la rivalutazione\rmonetaria: dal 01-01-1957.");
    ASSERT_EQ(spia.messaggi, QStringList{avviso}); // on leaving the date
    w.cmdMenu_Nuovo[0]->click();
    ASSERT_EQ(spia.messaggi.size(), 2);
    EXPECT_EQ(spia.messaggi[1], avviso);
    EXPECT_EQ(TestoCampoData(w.txtDataInizio), QStringLiteral("15-01-1950"));
    EXPECT_TRUE(w.txtDataInizio->hasFocus());
    EXPECT_FALSE(w.risultato());

    // Past the window (the computation asked directly), the missing index
    // is named as the window offers it, not by its table.
    DatiDevalutazione d = w.Dati();
    try {
        CalcolaDevalutazione(d, 1);
        ADD_FAILURE() << "computed before the first index";
    } catch (const ErroreCalcolo &e) {
        EXPECT_EQ(e.descrizione(), QStringLiteral("L'indice \"Costo della vita (famiglie operai ed impiegati: "
                                                  "FOI)\" non è disponibile al 15-01-1950"));
    }
}

// The quick revaluation's "Calcola" checks the dates again: a start date
// before the first index that never left its box stops it.
TEST_F(FixtureCalcolatori, RevaluationCalcolaRefusesDatesBeforeTheIndexes)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione"});
    SpiaDialoghi spia;
    Rivalutazione w(nullptr, true);
    w.show();
    QApplication::setActiveWindow(&w);
    w.txtDataInizio->setText(QStringLiteral("15-01-1950"));
    w.txtDataFine->setText(QStringLiteral("15-01-2000"));
    w.txtSomma->setText(QStringLiteral("1.000"));
    w.Calcola();
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi[0], QStringLiteral("Date utilizzabili per la rivalutazione\rmonetaria: dal 01-01-1957."));
    EXPECT_TRUE(w.txtDataInizio->hasFocus());
    EXPECT_EQ(TestoCampoData(w.txtDataInizio), QStringLiteral("15-01-1950"));
}

namespace
{
// The loan window as the main window opens it, active, with the keyboard
// where the window puts it.
Ammortamento *apriAmmortamento(QMainWindow &principale)
{
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.show();
    QApplication::setActiveWindow(&principale);
    ApriAmmortamento(&principale);
    QApplication::processEvents();
    return principale.findChild<Ammortamento *>();
}

// Keys into the widget that has the focus, as the user types them.
void digita(const QString &testo)
{
    QTest::keyClicks(QApplication::focusWidget(), testo);
}
void premi(Qt::Key tasto, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), tasto, mod);
}

// Rate, start date, frequency and number of instalments of the worked
// example, typed from the rate box on.
void datiEsempio(Ammortamento *w)
{
    ASSERT_EQ(QApplication::focusWidget(), w->txtTasso);
    digita(QStringLiteral("12"));
    premi(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtDataInizio);
    digita(QStringLiteral("31012001"));
    premi(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->cboFrequenza);
    w->cboFrequenza->setCurrentIndex(0); // "mensile"
    emit w->cboFrequenza->activated(0);
    premi(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtRate);
    digita(QStringLiteral("12"));
}
} // namespace

TEST_F(FixtureCalcolatori, LoanPlanWindow)
{
    SpiaDialoghi spia;
    QMainWindow principale;
    auto *w = apriAmmortamento(principale);
    ASSERT_TRUE(w);
    w->cmdMenu_Nuovo[0]->click();
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi[0], QStringLiteral("Tutti i campi sono obbligatori"));

    w->txtSomma->setFocus();
    digita(QStringLiteral("12000000"));
    EXPECT_EQ(w->txtSommaE->text(), QStringLiteral("6.197,48"));
    premi(Qt::Key_Tab);
    datiEsempio(w);
    EXPECT_FALSE(w->txtImportoRata->isEnabled());
    w->cmdMenu_Nuovo[0]->click();
    RisultatoAmmortamento *r = w->risultato();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grdRate->rowCount(), 12);
    EXPECT_EQ(r->grdRate->item(0, 3)->text(), QStringLiteral("1.066.185"));
    EXPECT_EQ(r->grdRateE->item(0, 3)->text(), QStringLiteral("550,64"));
    EXPECT_FALSE(r->grdRateE->isHidden()); // euro at opening
    EXPECT_TRUE(r->grdRate->isHidden());
    r->optValuta[0]->click();
    EXPECT_FALSE(r->grdRate->isHidden());
    EXPECT_TRUE(r->lblTesto->text().startsWith(
        QStringLiteral("Il debitore dovrà pagare la rata ogni mese per 12 volte.")));
    // Calcola again: only the second plan.
    w->txtRate->setText(QStringLiteral("6"));
    w->cmdMenu_Nuovo[0]->click();
    EXPECT_EQ(w->risultato(), r);
    EXPECT_EQ(r->grdRate->rowCount(), 6);
    // 0 instalments empties the box and enables the instalment amount.
    w->txtRate->setText(QStringLiteral("0"));
    EXPECT_TRUE(w->txtRate->text().isEmpty());
    EXPECT_TRUE(w->txtImportoRata->isEnabled());
}

// The loan window opens with the cursor in the euro box: a euro loan typed
// at once is a euro loan (5.164,57 typed into the lire box became 516.457
// lire). A sum typed in lire stays a lire sum when the user leaves the box
// with Tab, Enter or Shift+Tab, through the euro box or not.
TEST_F(FixtureCalcolatori, LoanWindowsFirstKeystrokesAndTheCurrencyTypedIn)
{
    SpiaDialoghi spia;
    {
        QMainWindow principale;
        auto *w = apriAmmortamento(principale);
        ASSERT_TRUE(w);
        EXPECT_EQ(QApplication::focusWidget(), w->txtSommaE);
        digita(QStringLiteral("5164,57"));
        EXPECT_EQ(w->txtSommaE->text(), QStringLiteral("5164,57"));
        EXPECT_EQ(w->txtSomma->text(), QStringLiteral("10.000.002")); // 5.164,57 x 1.936,27 = 10.000.001,95
        premi(Qt::Key_Tab); // from the sum to the rate: the lire box keeps its amount
        datiEsempio(w);
        EXPECT_EQ(w->txtSommaE->text(), QStringLiteral("5.164,57"));
        EXPECT_EQ(w->txtSomma->text(), QStringLiteral("10.000.002"));
        w->cmdMenu_Nuovo[0]->click();
        ASSERT_TRUE(w->risultato());
        EXPECT_TRUE(w->risultato()->grdRateE->item(0, 2)->text() == QStringLiteral("5.164,57"));
        EXPECT_TRUE(w->risultato()->lblTestoE->text().contains(QStringLiteral("ed Euro 5.164,57 per capitale.")))
            << w->risultato()->lblTestoE->text().toStdString();
        w->risultato()->close();
    }
    // 12.000.000 lire at 12 % in 12 monthly instalments from 31-01-2001:
    // i = 0,01, R = 12.000.000 x 0,01 x 1,01^12 / (1,01^12 - 1)
    //           = 120.000 / 0,112550881 = 1.066.185 lire (rounded).
    // The lire box is reached by Shift+Tab from the euro box or by a click,
    // and left for the rate box by Tab or Enter.
    const struct {
        const char *come;
        bool clic;                                           // a click into the lire box, else Shift+Tab
        QList<QPair<Qt::Key, Qt::KeyboardModifiers>> uscita; // keys that leave the lire box for the rate box
    } casi[] = {
        {"Shift+Tab, then Tab", false, {{Qt::Key_Tab, Qt::NoModifier}}},
        {"Shift+Tab, then Enter", false, {{Qt::Key_Return, Qt::NoModifier}}},
        {"a click, then Tab", true, {{Qt::Key_Tab, Qt::NoModifier}}},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.come);
        QMainWindow principale;
        auto *w = apriAmmortamento(principale);
        ASSERT_TRUE(w);
        if (caso.clic)
            QTest::mouseClick(w->txtSomma, Qt::LeftButton);
        else
            premi(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), w->txtSomma);
        w->txtSomma->selectAll();
        digita(QStringLiteral("12000000"));
        for (const auto &[tasto, mod] : caso.uscita)
            premi(tasto, mod);
        datiEsempio(w);
        w->cmdMenu_Nuovo[0]->click();
        RisultatoAmmortamento *r = w->risultato();
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->lblTesto->text().contains(QStringLiteral("Ciascuna rata è di Lire 1.066.185.")))
            << r->lblTesto->text().toStdString();
        EXPECT_TRUE(r->lblTesto->text().contains(QStringLiteral("di cui Lire 794.226 per interessi e Lire "
                                                                "11.999.994 per capitale.\nRestano non pagate "
                                                                "Lire 6 di capitale")))
            << r->lblTesto->text().toStdString();
        r->close();
    }
    EXPECT_TRUE(spia.messaggi.isEmpty()) << spia.messaggi.join(QLatin1Char('|')).toStdString();
}

// The lire grid, hidden at opening, shows its columns at a readable width
// once the user chooses "Lire".
TEST_F(FixtureCalcolatori, LoanPlansLireGridHasReadableColumns)
{
    SpiaDialoghi spia;
    QMainWindow principale;
    principale.resize(1000, 700);
    auto *w = apriAmmortamento(principale);
    ASSERT_TRUE(w);
    premi(Qt::Key_Backtab, Qt::ShiftModifier); // the lire box
    digita(QStringLiteral("12000000"));
    premi(Qt::Key_Tab);
    datiEsempio(w);
    w->cmdMenu_Nuovo[0]->click();
    RisultatoAmmortamento *r = w->risultato();
    ASSERT_TRUE(r);
    QApplication::processEvents();
    r->optValuta[0]->click();
    QApplication::processEvents();
    const QFontMetrics fm(r->grdRate->font());
    for (int c = 0; c < 5; ++c)
        for (int riga = 0; riga < r->grdRate->rowCount(); ++riga)
            EXPECT_GT(r->grdRate->columnWidth(c), fm.horizontalAdvance(r->grdRate->item(riga, c)->text()))
                << "column " << c << ", row " << riga + 1;
}

TEST(Conversione, WindowConvertsWhileTypingAndCopies)
{
    Conversione w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(w.chkLettere->isChecked());
    w.txtLire->setFocus();
    QApplication::processEvents();
    w.txtLire->selectAll();
    QTest::keyClicks(w.txtLire, QStringLiteral("1000000"));
    EXPECT_EQ(w.txtEuro->text(), QStringLiteral("516,46"));
    EXPECT_EQ(w.txtLire->text(), QStringLiteral("1000000"));
    emit w.txtLire->editingFinished(); // leaving the box shows the amount grouped
    EXPECT_EQ(w.txtLire->text(), QStringLiteral("1.000.000"));
    EXPECT_EQ(w.txtEuro->text(), QStringLiteral("516,46"));
    // Only digits, points and a decimal comma (rounded off in lire) are taken.
    QTest::keyClicks(w.txtLire, QStringLiteral("x-"));
    EXPECT_EQ(w.txtLire->text(), QStringLiteral("1.000.000"));
    w.cmdCopia->click();
    EXPECT_EQ(sys::clipboardText(),
              QStringLiteral(
                  "Lire 1.000.000 (unmilione) pari ad Euro 516,46 (cinquecentosedici virgola quarantasei)"));
    w.txtEuro->setFocus();
    QApplication::processEvents();
    w.txtEuro->selectAll();
    QTest::keyClicks(w.txtEuro, QStringLiteral("516,46"));
    EXPECT_EQ(w.txtLire->text(), QStringLiteral("1.000.006"));
    w.chkLettere->setChecked(false);
    w.cmdCopia->click();
    EXPECT_EQ(sys::clipboardText(), QStringLiteral("Euro 516,46 pari a Lire 1.000.006"));
    // An amount of 0 copies nothing.
    w.txtEuro->setText(QStringLiteral("0"));
    w.cmdCopia->click();
    EXPECT_EQ(sys::clipboardText(), QStringLiteral("Euro 516,46 pari a Lire 1.000.006"));
    // Esc closes.
    QTest::keyClick(w.txtEuro, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(Conversione, F5FromTheMainWindowChildren)
{
    QMainWindow principale;
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.show();
    RegistraConvertitore(&principale);
    MostraConversione(QStringLiteral("Modeless"));
    MostraConversione(QStringLiteral("Modeless"));
    EXPECT_EQ(principale.findChildren<Conversione *>().size(), 1);
    bool modale = false;
    {
        SpiaDialoghi spia;
        spia.altro = [&modale](QDialog &d) {
            modale = d.objectName() == QLatin1String("ConversioneModale");
            return 0;
        };
        MostraConversione(QStringLiteral("Modal"));
    }
    EXPECT_TRUE(modale);
    RegistraConversione({});
}

TEST_F(FixtureCalcolatori, RevaluationOpensOnceAsAChild)
{
    QMainWindow principale;
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.show();
    ApriRivalutazioneRapida(&principale);
    ApriRivalutazioneRapida(&principale);
    EXPECT_EQ(principale.findChildren<Rivalutazione *>().size(), 1);
    EXPECT_EQ(principale.statusBar()->currentMessage(), LegendaCalcolatori);
    // Enter moves on as Tab does.
    auto *w = principale.findChild<Rivalutazione *>();
    QApplication::setActiveWindow(&principale);
    w->txtSommaE->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w->txtSommaE, Qt::Key_Return);
    EXPECT_TRUE(w->txtSomma->hasFocus());
    // The close box of the sub-window gives the main window its legend back.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_TRUE(sub);
    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(principale.statusBar()->currentMessage(), LegendaPrincipale);
    // The modal twin from a case window.
    bool modale = false;
    SpiaDialoghi spia;
    spia.altro = [&modale](QDialog &d) {
        modale = d.objectName() == QLatin1String("RivalutazioneModale");
        return 0;
    };
    ApriRivalutazioneModale(nullptr);
    EXPECT_TRUE(modale);
}

// A start later than the end date is no trap: leaving the start box checks
// only the date itself, so the user reaches the end date to correct it.
// The pair is checked when the end box is left forwards (Tab, Enter, a click
// on "Calcola"), with the words that name the end date and the cursor kept
// there; the way back to the start date (Shift+Tab, a click on its box) is
// open, to correct that one instead. "Calcola" checks the pair again from
// any box, naming the start date and putting the cursor there.
TEST_F(FixtureCalcolatori, InvertedDatesAreCheckedAtTheEndDateAndAtCalcola)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    SpiaDialoghi spia;
    QStringList risultati;
    spia.altro = [&risultati](QDialog &d) {
        risultati << d.objectName();
        return 0;
    };
    struct Calcolatore {
        const char *nome;
        std::function<std::unique_ptr<FinestraPeriodoSomma>()> apri;
        QString fineAntecedente; // leaving the end date before the start
    };
    const Calcolatore calcolatori[] = {
        {"Rivalutazione", [] { return std::make_unique<Rivalutazione>(); },
         QStringLiteral("La data finale del calcolo non può\ressere antecedente alla data iniziale")},
        {"Devalutazione", [] { return std::make_unique<Devalutazione>(nullptr, true); },
         QStringLiteral("La data alla quale \"devalutare\" il credito\rnon può essere successiva alla data "
                        "del\rcredito a \"valori attuali\"")},
    };
    struct Strada {
        const char *nome;
        std::function<void(FinestraPeriodoSomma &)> esci;
        bool avanti; // forwards: the pair is checked
    };
    const Strada strade[] = {
        {"Tab", [](FinestraPeriodoSomma &w) { QTest::keyClick(w.txtDataFine, Qt::Key_Tab); }, true},
        {"Enter", [](FinestraPeriodoSomma &w) { QTest::keyClick(w.txtDataFine, Qt::Key_Return); }, true},
        {"click on Calcola",
         [](FinestraPeriodoSomma &w) { QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton); }, true},
        {"Shift+Tab",
         [](FinestraPeriodoSomma &w) { QTest::keyClick(w.txtDataFine, Qt::Key_Backtab, Qt::ShiftModifier); },
         false},
        {"click on the start date",
         [](FinestraPeriodoSomma &w) { QTest::mouseClick(w.txtDataInizio, Qt::LeftButton); }, false},
    };
    const auto scrivi = [](QLineEdit *campo, const char *cifre) {
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, QString::fromLatin1(cifre));
    };
    const QString inizioSuccessivo = QStringLiteral("La data iniziale non può essere\rsuccessiva alla data finale");
    for (const Calcolatore &c : calcolatori)
        for (const Strada &r : strade) {
            SCOPED_TRACE(std::string(c.nome) + " / " + r.nome);
            spia.messaggi.clear();
            risultati.clear();
            const auto w = c.apri();
            w->show();
            QApplication::setActiveWindow(w.get());
            scrivi(w->txtSommaE, "1000");
            w->txtDataFine->setText(QStringLiteral("  -  -    "));
            // The start first, the end still empty: left by Tab, it goes on.
            scrivi(w->txtDataInizio, "01012020");
            QTest::keyClick(w->txtDataInizio, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join('|'));
            EXPECT_FALSE(w->txtDataInizio->hasFocus());
            EXPECT_EQ(TestoCampoData(w->txtDataInizio), QStringLiteral("01-01-2020"));
            // An end before it.
            scrivi(w->txtDataFine, "01012010");
            r.esci(*w);
            QApplication::processEvents();
            EXPECT_TRUE(risultati.isEmpty()) << qPrintable(risultati.join(' '));
            EXPECT_EQ(TestoCampoData(w->txtDataFine), QStringLiteral("01-01-2010")); // nothing lost
            if (r.avanti) {
                EXPECT_EQ(spia.messaggi, QStringList{c.fineAntecedente});
                EXPECT_TRUE(w->txtDataFine->hasFocus());
                // The end corrected, the computation runs.
                w->txtDataFine->selectAll();
                QTest::keyClicks(w->txtDataFine, QStringLiteral("31122021"));
            } else {
                EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join('|'));
                EXPECT_FALSE(w->txtDataFine->hasFocus());
                // "Calcola" from the way back names the start date and goes there.
                QTest::mouseClick(w->cmdMenu_Nuovo[0], Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(spia.messaggi, QStringList{inizioSuccessivo});
                EXPECT_TRUE(w->txtDataInizio->hasFocus());
                EXPECT_TRUE(risultati.isEmpty()) << qPrintable(risultati.join(' '));
                // The start corrected, the computation runs.
                w->txtDataInizio->selectAll();
                QTest::keyClicks(w->txtDataInizio, QStringLiteral("01012005"));
            }
            spia.messaggi.clear();
            QTest::mouseClick(w->cmdMenu_Nuovo[0], Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(risultati.size(), 1) << qPrintable(spia.messaggi.join('|'));
            w->hide();
        }
    // Refused on a click into the euro box, then a move to "Legale" (which
    // checks nothing): the next click on "Calcola" is the user's own and
    // gets its answer, not swallowed as the click that left the field.
    spia.messaggi.clear();
    risultati.clear();
    Rivalutazione riv;
    riv.show();
    QApplication::setActiveWindow(&riv);
    riv.txtDataInizio->setText(QStringLiteral("01-01-2020"));
    scrivi(riv.txtDataFine, "01012010");
    QTest::mouseClick(riv.txtSommaE, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_TRUE(riv.txtDataFine->hasFocus());
    QTest::mouseClick(riv.optInteressi[0], Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseClick(riv.cmdMenu_Nuovo[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(spia.messaggi.size(), 2);
    EXPECT_EQ(spia.messaggi[1], inizioSuccessivo);
    EXPECT_TRUE(risultati.isEmpty());
    // The devaluation's own computation refuses them too.
    Devalutazione dev(nullptr, true);
    dev.show();
    QApplication::setActiveWindow(&dev);
    scrivi(dev.txtSommaE, "1000");
    dev.txtDataInizio->setText(QStringLiteral("01-01-2020"));
    dev.txtDataFine->setText(QStringLiteral("01-01-2010"));
    dev.Calcola();
    EXPECT_EQ(spia.messaggi.last(), inizioSuccessivo);
    EXPECT_TRUE(risultati.isEmpty());
    EXPECT_TRUE(dev.txtDataInizio->hasFocus());
}

TEST(TestoMotivazione, GoesToTheEditorThroughAFileOfThisUserAlone)
{
    SpiaDialoghi spia;
    spia.risposta = QMessageBox::Yes; // "Lo si vuole visualizzare ora?"
    QStringList aperti;
    ImpostaApriFileTesto([&aperti](const QString &file) {
        aperti << file;
        return true;
    });
    const QString testo = QStringLiteral("RIVALUTAZIONE\r\n\r\nLa somma di €. 1.032,91 …");
    MostraTestoMotivazione(testo);
    MostraTestoMotivazione(testo);
    ImpostaApriFileTesto({});
    ASSERT_EQ(aperti.size(), 2);
    // A fresh name each time, in the temporary folder, never the one fixed name
    // another user could have put there first.
    EXPECT_NE(aperti[0], aperti[1]);
    for (const QString &nome : aperti) {
        const QFileInfo info(nome);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_NE(info.fileName(), QStringLiteral("TestoMotivazione.txt"));
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".txt")));
        // Readable and writable by its owner only.
        const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;
        EXPECT_EQ(QFile::permissions(nome) & altri, QFileDevice::Permissions());
        // Still there for the editor after the routine returned.
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), testo);
    }
    EXPECT_EQ(sys::clipboardText(), testo);
}

TEST_F(FixtureCalcolatori, LoanPlanOfASumTypedInEuroAddsUpInTheWindow)
{
    SpiaDialoghi spia;
    QMainWindow principale;
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.show();
    ApriAmmortamento(&principale);
    auto *w = principale.findChild<Ammortamento *>();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(&principale);
    w->txtSommaE->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(w->txtSommaE, QStringLiteral("150000"));
    EXPECT_EQ(w->txtSomma->text(), QStringLiteral("290.440.500"));
    w->txtTasso->setText(QStringLiteral("3,9"));
    w->txtDataInizio->setText(QStringLiteral("15-01-2020"));
    w->cboFrequenza->setCurrentIndex(0);
    w->txtRate->setText(QStringLiteral("240"));
    w->cmdMenu_Nuovo[0]->click();
    RisultatoAmmortamento *r = w->risultato();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->grdRateE->rowCount(), 240);
    // Hand-checked in the plan's own test: 239 × 901,09 + 899,60 = 216.260,11.
    EXPECT_EQ(r->grdRateE->item(0, 3)->text(), QStringLiteral("901,09"));
    EXPECT_EQ(r->grdRateE->item(0, 4)->text(), QStringLiteral("487,50"));
    EXPECT_EQ(r->grdRateE->item(239, 3)->text(), QStringLiteral("899,60"));
    EXPECT_EQ(r->grdRateE->item(239, 4)->text(), QStringLiteral("2,91"));
    EXPECT_EQ(r->grdRateE->item(239, 5)->text(), QStringLiteral("896,69"));
    EXPECT_TRUE(r->lblTestoE->text().contains(QStringLiteral("Euro 216.260,11, di cui Euro 66.260,11")));
    // The grid read back adds up row by row and in total, to the cent.
    qint64 rate = 0;
    for (int k = 0; k < r->grdRateE->rowCount(); ++k) {
        const auto cent = [&](int c) { return qRound64(ValoreCampo(r->grdRateE->item(k, c)->text()) * 100); };
        EXPECT_EQ(cent(3), cent(4) + cent(5)) << k;
        rate += cent(3);
    }
    EXPECT_EQ(rate, 21626011);
}

// The quick calculators' dates take the case window's last date: a year
// typed 3011 for 2011 is refused with its words by leaving the box (Tab, a
// click on "Calcola") and by "Calcola" on a date never left, in the start
// and the end box of both calculators; nothing is computed.
TEST_F(FixtureCalcolatori, DatesAfterTheLastDateOfTheComputationsAreRefused)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    const QString messaggio =
        QStringLiteral("La data 15-12-3011 è successiva al 31-12-2099, ultima data utilizzabile nei calcoli");
    SpiaDialoghi spia;
    QStringList risultati;
    spia.altro = [&risultati](QDialog &d) {
        risultati << d.objectName();
        return 0;
    };
    enum class Strada { Tab, ClicCalcola, SoloCalcola };
    for (const Strada strada : {Strada::Tab, Strada::ClicCalcola, Strada::SoloCalcola})
        for (const bool fineData : {true, false})
            for (const bool devalutazione : {false, true}) {
                SCOPED_TRACE(std::to_string(int(strada)) + (fineData ? " end" : " start") +
                             (devalutazione ? " devaluation" : " revaluation"));
                Rivalutazione riv;
                Devalutazione dev(nullptr, true);
                QDialog *w = devalutazione ? static_cast<QDialog *>(&dev) : &riv;
                QLineEdit *inizio = devalutazione ? dev.txtDataInizio : riv.txtDataInizio;
                QLineEdit *fine = devalutazione ? dev.txtDataFine : riv.txtDataFine;
                QLineEdit *somma = devalutazione ? dev.txtSomma : riv.txtSomma;
                QPushButton *calcola = devalutazione ? dev.cmdMenu_Nuovo[0] : riv.cmdMenu_Nuovo[0];
                w->show();
                QApplication::setActiveWindow(w);
                somma->setText(QStringLiteral("1.000.000"));
                inizio->setText(fineData ? QStringLiteral("15-12-2001") : QStringLiteral("15-12-3011"));
                fine->setText(fineData ? QStringLiteral("15-12-3011") : QStringLiteral("15-12-2021"));
                QLineEdit *campo = fineData ? fine : inizio;
                spia.messaggi.clear();
                risultati.clear();
                if (strada == Strada::SoloCalcola) {
                    calcola->click();
                } else {
                    campo->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                    if (strada == Strada::Tab)
                        QTest::keyClick(campo, Qt::Key_Tab);
                    else
                        QTest::mouseClick(calcola, Qt::LeftButton);
                }
                QApplication::processEvents();
                ASSERT_EQ(spia.messaggi.size(), 1) << spia.messaggi.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(spia.messaggi[0], messaggio);
                EXPECT_TRUE(campo->hasFocus());
                EXPECT_TRUE(risultati.isEmpty()) << risultati.join(QLatin1Char(',')).toStdString();
                w->close();
            }
}

// On 15-12-2026 December has not ended, yet the archive holds a figure for it
// (typed by an earlier release, or with the clock set ahead). Both
// calculators, to 15-12-2026 from 15-01-2026 (FOI GEN 2026 100,4), read the
// last month that has ended and holds a figure, and warn when that one is
// more than two months behind the end date.
//   figures to NOV 2026 104,2: 104,2 / 100,4 = 1,037849 -> 1,038: +3,8 %,
//     36.000 + 2.000 = 38.000 on L. 1.000.000; devalued 1.000.000 / 1,038 =
//     963.391,1 -> 963.391; NOV + 2 months ends 31-01-2027: no warning.
//   figures to SET 2026 103,9: 103,9 / 100,4 = 1,034861 -> 1,035: +3,5 %,
//     35.000; devalued 1.000.000 / 1,035 = 966.183,6 -> 966.184; SET + 2
//     months ended on 30-11-2026: the warning names SET 2026 = 103,9.
// The stray DIC 2026 104,5 would give 1,041 (41.000, 960.615) and no warning.
TEST_F(FixtureCalcolatori, BothCalculatorsReadOnlyMonthsThatHaveEnded)
{
    struct Caso {
        const char *nome;
        double set, ott, nov;
        const char *indiceFine, *periodoFine, *rivalutazione, *percentuale, *devalutato, *avviso;
    };
    const Caso casi[] = {
        {"figures to November", 103.9, 104.1, 104.2, "104,2", "(NOV 2026)", "38.000", "(+3,8%)", "963.391", ""},
        {"figures to September", 103.9, 0, 0, "103,9", "(SET 2026)", "35.000", "(+3,5%)", "966.184",
         "ATTENZIONE\nE' necessario aggiornare gli indici ISTAT\n(ultimo indice disponibile: SET 2026 = 103,9)"},
    };
    const QDate oggi(2026, 12, 15);
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db->Execute(QStringLiteral("UPDATE IndiciCostoVita SET [SET] = ?, [OTT] = ?, [NOV] = ?, [DIC] = ? "
                                   "WHERE Anno = 2026;"),
                    {dao::Variant::single(float(c.set)), dao::Variant::single(float(c.ott)),
                     dao::Variant::single(float(c.nov)), dao::Variant::single(104.5f)});
        SpiaDialoghi spia;
        auto periodo = [&](FinestraPeriodoSomma &w) {
            w.oggi = oggi;
            w.show();
            w.txtDataInizio->setText(QStringLiteral("15-01-2026"));
            w.txtDataFine->setText(QStringLiteral("15-12-2026"));
            w.txtSomma->setFocus();
            QApplication::processEvents();
            w.txtSomma->setText(QStringLiteral("1.000.000"));
        };
        auto indici = [&](const FinestraRisultatoIndici &r) {
            EXPECT_EQ(r.txtIndiceInizio->text(), QStringLiteral("100,4"));
            EXPECT_EQ(r.txtIndiceFine->text(), QString::fromUtf8(c.indiceFine));
            EXPECT_EQ(r.lblPeriodoFine->text(), QString::fromUtf8(c.periodoFine));
            EXPECT_EQ(r.lblIndiceNonCorretto->isHidden(), *c.avviso == 0);
            if (*c.avviso)
                EXPECT_EQ(r.lblIndiceNonCorretto->text(), QString::fromUtf8(c.avviso));
        };

        int risultati = 0;
        spia.altro = [&](QDialog &d) {
            if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d)) {
                ++risultati;
                indici(*r);
                EXPECT_EQ(r->txtRivalutazione->text(), QString::fromUtf8(c.rivalutazione));
                EXPECT_EQ(r->lblPercRivalutazione->text(), QString::fromUtf8(c.percentuale));
            } else if (auto *r = qobject_cast<RisultatoDevalutazione *>(&d)) {
                ++risultati;
                indici(*r);
                EXPECT_EQ(r->txtValoreDevalutato->text(), QString::fromUtf8(c.devalutato));
            }
            return 0;
        };
        {
            Rivalutazione w;
            periodo(w);
            w.cmdMenu_Nuovo[0]->click();
        }
        {
            Devalutazione w(nullptr, true);
            periodo(w);
            w.cmdMenu_Nuovo[0]->click();
        }
        EXPECT_EQ(risultati, 2);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
    }
}
