// The windows of case-file management, offscreen: the header window in its
// three states, the case list and its commands, the selection by number, the
// closing list, the notes, the summary and the information dialogs. Modal
// windows run through a script that plays the user's part.

#include "../elenco/Archivio.h"

#include "casefile/management/ui/Annotazioni.h"
#include "casefile/management/ui/DatiTestataPratica.h"
#include "casefile/management/ui/EliminaPratiche.h"
#include "casefile/management/ui/Gestione.h"
#include "casefile/management/ui/Informazioni.h"
#include "casefile/management/ui/OpzioniDuplicazione.h"
#include "casefile/management/ui/RiepilogoDatiPratica.h"
#include "casefile/management/ui/RisultatoRicerca.h"
#include "casefile/management/ui/SelezionaPratica.h"
#include "casefile/management/ui/SupportoGestione.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Guida.h"
#include "common/ui/Legenda.h"
#include "common/ui/Messaggi.h"
#include "htmllabel/HTMLLabel_Interessi.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "startup/schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <deque>

using namespace gestione;
using dao::Variant;

namespace
{

// The user's part: one step per modal window, in order. A message box
// without a step is answered with its escape button and its text is kept.
class Copione
{
  public:
    // Routes modal windows to this object through a lambda that holds its address, so the script
    // has to outlive the windows it serves. In the tests it is declared before them, and locals
    // are destroyed in reverse order.
    Copione()
    {
        ImpostaEsecutoreDialoghi([this](QDialog &d) { return esegui(d); });
    }
    // Takes the lambda away before the object dies; otherwise the next modal window would call
    // into a destroyed script. Tests that create a script inside a loop start each pass with an
    // empty queue and no messages.
    ~Copione() { ImpostaEsecutoreDialoghi({}); }

    // Queues a step for a window of class T. The class is checked when the window arrives, not
    // when the step is queued: a window of another class fails the test and is rejected, so that
    // the code under test goes on. The step must close the window itself, for instance with Avanti
    // or Chiudi, because the answer handed back is the window's own result.
    template <class T> void poi(std::function<void(T &)> passo)
    {
        passi.push_back({false, [passo](QDialog &d) -> int {
                             T *t = dynamic_cast<T *>(&d);
                             if (!t) {
                                 ADD_FAILURE() << "unexpected window " << d.metaObject()->className();
                                 d.reject();
                                 return d.result();
                             }
                             passo(*t);
                             return d.result();
                         }});
    }
    // Queues the answer to a message box. The button's value is returned as the result without a
    // click, and the text is added to messaggi so that the test can compare it afterwards.
    void risposta(QMessageBox::StandardButton b)
    {
        passi.push_back({true, [this, b](QDialog &d) -> int {
                             messaggi << static_cast<QMessageBox &>(d).text();
                             return b;
                         }});
    }
    // Uses the front step only if its kind, message box or other window, matches what has arrived.
    // A box that comes while a window step is in front gets its escape button and leaves that step
    // in the queue; another kind of window in that position is a failure.
    int esegui(QDialog &d)
    {
        auto *box = qobject_cast<QMessageBox *>(&d);
        if (!passi.empty() && passi.front().risposta == (box != nullptr)) {
            // The step is copied and removed before it runs. It may open a further modal window,
            // which enters this method again and must find the following step in front, and the
            // function being run must not be destroyed by the removal.
            const auto p = passi.front().esegui;
            passi.pop_front();
            return p(d);
        }
        if (box) {
            messaggi << box->text();
            return box->standardButton(box->escapeButton());
        }
        ADD_FAILURE() << "window without a step: " << d.metaObject()->className();
        // Rejecting after the failure lets the caller get an answer and the test reach its end
        // instead of waiting for a user.
        d.reject();
        return d.result();
    }
    // The flag tells steps for message boxes (true) from steps for other windows (false); esegui
    // compares it with the window that arrives.
    struct Passo {
        bool risposta;
        std::function<int(QDialog &)> esegui;
    };
    std::deque<Passo> passi;
    // Texts of the message boxes in the order they came, both those answered by a step and those
    // answered with the escape button. Comparing the whole list also proves that no further
    // message appeared.
    QStringList messaggi;
};

// What the code under test passed when it asked for the case window. The fixture records it in
// place of opening such a window.
struct ChiamataPratica {
    QString stato, chiave;
    bool stampa;
};

class FinestreTest : public ArchivioProva
{
  protected:
    // The base fixture runs first because db comes from it. The preferences and globals are then
    // set before a test builds its windows, since globals keep their value from one test to the
    // next.
    void SetUp() override
    {
        ArchivioProva::SetUp();
        InserisciPreferenzeIniziali(*db);
        bMemorizzaFinestre = false;
        // The parent widget is ignored; state, key and print flag are kept. The lambda holds the
        // fixture's address, which is why TearDown registers an empty function.
        RegistraFinestraPratica([this](QWidget *, const QString &s, const QString &k, bool p) {
            chiamate.push_back({s, k, p});
        });
        AzzeraDatiPratica(false);
    }
    void TearDown() override
    {
        // Unregistered while the fixture is still whole, before the base class takes its part
        // down.
        RegistraFinestraPratica({});
        ArchivioProva::TearDown();
    }
    // The header window of a new case on the screen, active as the user
    // finds it, called from `chiamante`.
    static void apriNuovaAttiva(DatiTestataPratica &w, Finestra &chiamante)
    {
        // The caller is where the header window leaves its outcome, read later as strAzione. It
        // must live at least as long as the window.
        w.frmChiamante = &chiamante;
        w.strStato = "Nuovo";
        w.Carica();
        w.show();
        w.activateWindow();
        // The focus moves the tests rely on need an active window. A failed ASSERT here returns
        // from this helper only, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
        // well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Calls in the order they were made; an empty vector shows that no case window was asked for.
    std::vector<ChiamataPratica> chiamate;
};

// ---------------------------------------------------------------------------
// Header window

TEST_F(FinestreTest, NewCaseWithEveryFieldEmptyOnAnEmptyArchive)
{
    // Declared before the window that points to it, so it is destroyed after it. The other tests
    // keep the same order.
    Finestra chiamante;
    DatiTestataPratica w;
    w.frmChiamante = &chiamante;
    w.strStato = "Nuovo";
    w.Carica();
    EXPECT_EQ(w.windowTitle(), "Calcolo completo - Inserimento dei dati iniziali della pratica");
    // isVisibleTo answers for the box as if its window were shown; isVisible would be false here
    // in any case, because this window is not put on the screen.
    EXPECT_FALSE(w.txtProgressivo->isVisibleTo(&w));
    ASSERT_TRUE(w.Avanti());
    const int anno = QDate::currentDate().year();
    // Seven digits of number, four of year, four of progressive. On an empty archive the number is
    // 1 and the year the current one, so in 2025 the key would be 000000120250001.
    const QString chiave = QStringLiteral("0000001") + QString::number(anno) + QStringLiteral("0001");
    EXPECT_EQ(chiamante.strAzione, "OK");
    EXPECT_EQ(w.strChiavePratica, chiave);
    EXPECT_EQ(PraticaCorrente.Chiave, chiave);
    EXPECT_EQ(PraticaCorrente.Numero, 1);
    EXPECT_EQ(PraticaCorrente.Anno, anno);
    // The creditor left empty is matched as an empty string, which a Null in the column would not
    // satisfy.
    EXPECT_EQ(conta("Dati", "Chiave = ? And Euro = True And Creditore = ''", {Variant(chiave)}), 1);
}

TEST_F(FinestreTest, NewCaseProposesTheNextNumberOfTheLatestYear)
{
    // The latest year decides, not the highest number: with 15/2023 and 3/2024 in the archive the
    // proposal is 3 + 1 = 4 in 2024, not 16.
    pratica(15, 2023);
    pratica(3, 2024);
    Finestra chiamante;
    DatiTestataPratica w;
    w.frmChiamante = &chiamante;
    w.strStato = "Nuovo";
    w.Carica();
    w.txtAnno->setText("2019"); // replaced by the proposal
    // The double quotes must reach the archive unchanged; the count below compares the whole name
    // as a parameter.
    w.txtCreditore->setText("Rossi \"il Grande\"");
    ASSERT_TRUE(w.Avanti());
    EXPECT_EQ(w.txtNumero->text(), "4");
    EXPECT_EQ(w.txtAnno->text(), "2024");
    EXPECT_EQ(conta("Dati", "Chiave = ? And Creditore = ?",
                    {Variant("00000042024"
                             "0001"),
                     Variant("Rossi \"il Grande\"")}),
              1);
}

TEST_F(FinestreTest, NewCaseOnAnExistingNumberIsRefusedAndTheWindowStays)
{
    // The window is not shown in this test, so no focus events run the checks; ValidaAnno is
    // called by hand in their place.
    pratica(7, 2024);
    Copione c;
    Finestra chiamante;
    DatiTestataPratica w;
    w.frmChiamante = &chiamante;
    w.strStato = "Nuovo";
    w.Carica();
    w.txtNumero->setText("7");
    w.txtAnno->setText("24");
    w.ValidaAnno(); // leaving the year: completed, then checked
    EXPECT_EQ(c.messaggi, QStringList({"Pratica già inserita"}));
    EXPECT_EQ(w.txtNumero->text(), "");
    EXPECT_EQ(w.txtAnno->text(), "");
    // The refusal emptied both boxes, so they are filled again. Avanti then makes the same check
    // by itself: a second message, no outcome for the caller and still one row in the archive.
    w.txtNumero->setText("7");
    w.txtAnno->setText("2024");
    EXPECT_FALSE(w.Avanti());
    EXPECT_EQ(c.messaggi.size(), 2);
    EXPECT_TRUE(chiamante.strAzione.isEmpty());
    EXPECT_EQ(conta("Dati"), 1);
}

TEST_F(FinestreTest, LeavingTheFieldsRunsTheirChecksButNotTowardsClose)
{
    // Two cases in different years: the proposal on leaving the empty number must come from
    // 9/2025, giving 10/2025, while 7/2024 serves for the refusal further on.
    pratica(7, 2024);
    pratica(9, 2025);
    Copione c;
    DatiTestataPratica w;
    w.strStato = "Nuovo";
    w.Carica();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Leaving an empty number proposes the next one of the latest year.
    w.txtNumero->setFocus();
    w.txtCreditore->setFocus();
    EXPECT_EQ(w.txtNumero->text(), "10");
    EXPECT_EQ(w.txtAnno->text(), "2025");
    // An existing number and year: warned and emptied, the focus back on the number.
    w.txtAnno->setFocus();
    // Leaving for the number box completes 24 to 2024. No warning comes yet, because the number
    // still reads 10 and there is no case 10/2024; it comes once 7 has been typed and left.
    w.txtAnno->setText("24");
    w.txtNumero->setFocus();
    EXPECT_EQ(w.txtAnno->text(), "2024");
    w.txtNumero->setText("7");
    w.txtCreditore->setFocus();
    EXPECT_EQ(c.messaggi, QStringList({"Pratica già inserita"}));
    EXPECT_EQ(w.txtNumero->text(), "");
    EXPECT_EQ(w.txtAnno->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w.txtNumero);
    // Towards "C&hiudi" nothing is checked.
    w.txtNumero->setText("7");
    w.txtAnno->setText("2024");
    // Button 1 is the one that closes. The boxes hold the number and year of an existing case, yet
    // the message count stays at 1 and the number is not emptied.
    w.cmdMenu_Nuovo[1]->setFocus();
    EXPECT_EQ(c.messaggi.size(), 1);
    EXPECT_EQ(w.txtNumero->text(), "7");
    w.Chiudi();
}

// A button that has the focus answers Enter: "Avanti" opens the case,
// "Chiudi" closes the window; as Alt+A and a click do.
TEST_F(FinestreTest, AFocusedButtonAnswersEnter)
{
    // Button 0 confirms and leaves one row, button 1 cancels and leaves none. The last column is
    // the number of rows expected with the typed creditor.
    const struct {
        int pulsante;
        const char *esito;
        int righe;
    } casi[] = {{0, "OK", 1}, {1, "Annulla", 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.esito);
        Copione copione;
        Finestra chiamante;
        DatiTestataPratica w;
        ASSERT_NO_FATAL_FAILURE(apriNuovaAttiva(w, chiamante));
        w.txtCreditore->setFocus(Qt::TabFocusReason);
        // Only the creditor is typed; the number and year are left for Avanti to propose.
        QTest::keyClicks(w.txtCreditore, "Rossi Mario");
        w.cmdMenu_Nuovo[c.pulsante]->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w.cmdMenu_Nuovo[c.pulsante]->hasFocus());
        QTest::keyClick(w.cmdMenu_Nuovo[c.pulsante], Qt::Key_Return);
        // Lets events queued by the key press run before the outcome is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(chiamante.strAzione, QString::fromLatin1(c.esito));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(conta("Dati", "Creditore = 'Rossi Mario'"), c.righe);
        // Empties the archive for the next pass: the row written by the confirming button would
        // otherwise be counted in the pass that expects none.
        db->Execute("DELETE * FROM Dati;", true);
    }
}

// A year after the last the program computes (a case numbered in 5000) is
// refused on every road out of the year box and on every road that writes
// the case: the message names the year and the limit, the focus goes back to
// the year, and no case is written. A year of two digits is completed first.
TEST_F(FinestreTest, AYearAfterTheLastUsableIsRefusedOnEveryRoad)
{
    // The ways out of the year box. The last one puts the year in by setText instead of typing it,
    // and then shares the click on the confirming button.
    enum class Strada { Tab, ClicSulCreditore, ClicAvanti, AltA, PropostoDalChiamante };
    // 2100 is the first year refused and 2099 the last accepted, so the limit is tested on both
    // sides. In the last row 24 must become 2024 before it is compared with the limit.
    const struct {
        const char *nome;
        Strada strada;
        const char *anno;
        bool rifiutato;
    } casi[] = {
        {"Tab", Strada::Tab, "5000", true},
        {"click on the creditor", Strada::ClicSulCreditore, "5000", true},
        {"click on Avanti", Strada::ClicAvanti, "2100", true},
        {"Alt+A", Strada::AltA, "5000", true},
        {"preset by the caller, then Avanti", Strada::PropostoDalChiamante, "5000", true},
        {"the last usable year", Strada::ClicAvanti, "2099", false},
        {"two digits, completed to a past year", Strada::Tab, "24", false},
    };
    // The placeholder takes the year as it was typed, so each refusal has to name its own year.
    const QString avviso = QStringLiteral("L'anno %1 è successivo al 2099, ultimo anno utilizzabile");
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Copione copione;
        Finestra chiamante;
        DatiTestataPratica w;
        ASSERT_NO_FATAL_FAILURE(apriNuovaAttiva(w, chiamante));
        w.txtNumero->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.txtNumero, "12");
        QTest::keyClick(w.txtNumero, Qt::Key_Tab);
        // Stops the pass if Tab went elsewhere, since the year would then be typed into the wrong
        // box.
        ASSERT_EQ(QApplication::focusWidget(), w.txtAnno);
        if (c.strada == Strada::PropostoDalChiamante)
            w.txtAnno->setText(QString::fromLatin1(c.anno));
        else
            QTest::keyClicks(w.txtAnno, c.anno);
        switch (c.strada) {
        case Strada::Tab:
            QTest::keyClick(w.txtAnno, Qt::Key_Tab);
            break;
        case Strada::ClicSulCreditore:
            QTest::mouseClick(w.txtCreditore, Qt::LeftButton);
            break;
        case Strada::ClicAvanti:
        case Strada::PropostoDalChiamante:
            QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
            break;
        case Strada::AltA:
            // The key goes to whatever has the focus, as from a keyboard, and the window has to
            // turn Alt+A into its button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            QTest::qWait(300); // the button's press shows before it clicks
            break;
        }
        QCoreApplication::processEvents();
        if (c.rifiutato) {
            // The list must hold exactly one text. On the click roads both leaving the box and the
            // button could check the year, and two warnings would fail here.
            EXPECT_EQ(copione.messaggi, QStringList{avviso.arg(QString::fromLatin1(c.anno))});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), w.txtAnno);
            EXPECT_TRUE(chiamante.strAzione.isEmpty());
            EXPECT_EQ(conta("Dati"), 0);
            w.Chiudi();
        } else {
            EXPECT_TRUE(copione.messaggi.isEmpty()) << copione.messaggi.join('|').toStdString();
            // A click on the confirming button has already closed the window when the year is
            // good, while Tab leaves it open. In that case the case is confirmed now, so that both
            // roads end with a row to count.
            if (w.isVisible())
                QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
            EXPECT_EQ(chiamante.strAzione, "OK");
            // Four digits are expected unchanged, two digits in this century: 2099 stays 2099 and
            // 24 becomes 2000 + 24 = 2024.
            const int atteso = QString::fromLatin1(c.anno).size() == 4
                                   ? QString::fromLatin1(c.anno).toInt()
                                   : 2000 + QString::fromLatin1(c.anno).toInt();
            EXPECT_EQ(conta("Dati", "Numero = 12 And Anno = ?", {Variant(atteso)}), 1);
        }
        // The rows count the same number 12 in each pass, and a refused pass expects an empty
        // archive.
        db->Execute("DELETE * FROM Dati;", true);
    }
}

// A year refused as past the last usable one comes back selected, whatever
// road left it: the next key typed replaces it whole, as the message asks.
TEST_F(FinestreTest, ARefusedYearComesBackSelected)
{
    enum class Strada { Tab, ClicSulCreditore, ClicAvanti, AltA };
    const struct {
        const char *nome;
        Strada strada;
    } casi[] = {
        {"Tab", Strada::Tab},
        {"click on the creditor", Strada::ClicSulCreditore},
        {"click on Avanti", Strada::ClicAvanti},
        {"Alt+A", Strada::AltA},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Copione copione;
        Finestra chiamante;
        DatiTestataPratica w;
        ASSERT_NO_FATAL_FAILURE(apriNuovaAttiva(w, chiamante));
        w.txtNumero->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.txtNumero, "12");
        QTest::keyClick(w.txtNumero, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.txtAnno);
        // The first year past the limit is enough here; the limit itself is covered by the test
        // above.
        QTest::keyClicks(w.txtAnno, "2100");
        switch (c.strada) {
        case Strada::Tab:
            QTest::keyClick(w.txtAnno, Qt::Key_Tab);
            break;
        case Strada::ClicSulCreditore:
            QTest::mouseClick(w.txtCreditore, Qt::LeftButton);
            break;
        case Strada::ClicAvanti:
            QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
            break;
        case Strada::AltA:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            QTest::qWait(300); // the button's press shows before it clicks
            break;
        }
        // Gives the event loop time to deliver focus and selection changes still in the queue
        // before they are examined.
        QTest::qWait(20);
        // These two conditions stop the test, because the typing below makes sense only if one
        // refusal has come and the focus is back on the year.
        ASSERT_EQ(copione.messaggi.size(), 1);
        ASSERT_EQ(QApplication::focusWidget(), w.txtAnno);
        EXPECT_EQ(w.txtAnno->selectedText(), QStringLiteral("2100"));
        // The next year typed replaces the refused one.
        QTest::keyClicks(w.txtAnno, "2024");
        // With the old digits still unselected in the box the text could not read exactly 2024.
        EXPECT_EQ(w.txtAnno->text(), QStringLiteral("2024"));
        w.Chiudi();
        db->Execute("DELETE * FROM Dati;", true);
    }
}

// The first window of a reopened case, its creditor selected: Alt and a
// letter or digit no control of the window uses types nothing into any box,
// wherever its text or cursor stands; the window's own letters still act.
TEST_F(FinestreTest, AnAltLetterNoControlUsesNeverTypesIntoABox)
{
    const QString chiave = pratica(12, 2024, 1, "Rossi Mario", "Bianchi Luca", "Fattura 3");
    const Qt::KeyboardModifiers alt = Qt::AltModifier, altShift = Qt::AltModifier | Qt::ShiftModifier;
    // Each row names its box by a pointer to member, so that one body serves the creditor, debtor
    // and causale boxes. The flag chooses where a stray letter would do its damage: over the
    // selected text, replacing it, or at the cursor, added to its end.
    const struct {
        const char *nome;
        QLineEdit *DatiTestataPratica::*box;
        Qt::Key tasto;
        bool selezionato;
        Qt::KeyboardModifiers tasti;
    } casi[] = {
        {"creditor selected, Alt+F", &DatiTestataPratica::txtCreditore, Qt::Key_F, true, alt},
        {"creditor, cursor at the end, Alt+Z", &DatiTestataPratica::txtCreditore, Qt::Key_Z, false, alt},
        {"debtor selected, Alt+D", &DatiTestataPratica::txtDebitore, Qt::Key_D, true, alt},
        {"causale, Alt+5", &DatiTestataPratica::txtCausaleCredito, Qt::Key_5, false, alt},
        {"creditor selected, Alt+Shift+F", &DatiTestataPratica::txtCreditore, Qt::Key_F, true, altShift},
        {"debtor, cursor at the end, Alt+Shift+Z", &DatiTestataPratica::txtDebitore, Qt::Key_Z, false, altShift},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Copione copione;
        Finestra chiamante;
        DatiTestataPratica w;
        w.frmChiamante = &chiamante;
        w.strStato = "Modifica";
        w.strChiavePratica = chiave;
        w.Carica();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QLineEdit *box = w.*c.box;
        // Taken after Carica, so the comparison is with what the window showed before the key.
        const QString prima = box->text();
        box->setFocus(Qt::TabFocusReason);
        if (c.selezionato)
            box->selectAll();
        else
            box->end(false);
        QTest::keyClick(box, c.tasto, c.tasti);
        EXPECT_EQ(box->text(), prima);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(copione.messaggi.isEmpty());
        // The window's own letter: "&Avanti" confirms the case as it stands.
        QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300); // the button's press shows before it clicks
        EXPECT_EQ(chiamante.strAzione, "OK");
        // The three names are read back from the archive together. The case is confirmed unchanged
        // in each pass, so one stored row can serve the whole table without being rebuilt.
        EXPECT_EQ(conta("Dati", "Creditore = 'Rossi Mario' And Debitore = 'Bianchi Luca' And "
                                "Causale = 'Fattura 3'"),
                  1);
    }
}

// Alt and Shift with a letter, held together as a user may hold them, do what
// Alt and the letter do in the first window of a case: "&Avanti" confirms
// it, from a box whose text stays as it was.
TEST_F(FinestreTest, AltShiftAndALetterDoWhatAltAndTheLetterDo)
{
    const QString chiave = pratica(12, 2024, 1, "Rossi Mario", "Bianchi Luca", "Fattura 3");
    Copione copione;
    Finestra chiamante;
    DatiTestataPratica w;
    w.frmChiamante = &chiamante;
    w.strStato = "Modifica";
    w.strChiavePratica = chiave;
    w.Carica();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtCreditore->setFocus(Qt::TabFocusReason);
    // With the text selected, a letter A that got through would wipe out the whole name, which the
    // check on the text below would show.
    w.txtCreditore->selectAll();
    QTest::keyClick(w.txtCreditore, Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
    QTest::qWait(300); // the button's press shows before it clicks
    EXPECT_EQ(w.txtCreditore->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(chiamante.strAzione, "OK");
    EXPECT_TRUE(copione.messaggi.isEmpty());
}

// Two cases under one key, as an archive of an earlier release holds them
// when the user answered "No" at start: each entry of the list opens its own
// case in the header window, and a change of either header is refused,
// naming both, in words, with nothing written and no case window opened.
TEST_F(FinestreTest, TwoCasesUnderOneKeyEachEntryOpensItsOwnAndNoChangeIsWritten)
{
    // The index on the key, where there is one, goes first, so that the update below can give a
    // second row the same key.
    if (db->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")) != dao::IndexHealth::Absent)
        db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
    const QString k4 = pratica(4, 2024, 1, "Bianchi", "Neri", "Fornitura");
    pratica(3, 2024, 1, "Rossi", "Verdi", "Affitto");
    // Case 3/2024 takes the key of 4/2024. The two rows now agree in Chiave but differ in number,
    // names and Euro, so opening by key alone could show the wrong one.
    db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ?, Euro = False WHERE Numero = 3;"), {Variant(k4)});
    movimento(k4, QDate(2024, 3, 1), 100);
    RisultatoRicerca lista;
    lista.strCriterio = "CalcoloTassoUsura = False";
    lista.Carica();
    ASSERT_EQ(lista.grdRisultato->rows(), 2);
    // Taken once the two rows are in place; each pass compares the archive with it to prove that
    // the refused change wrote nothing.
    const QStringList prima = fotografia();
    // The list puts number 4 above number 3. The last column is the case the message must name:
    // the other holder of the key, not the one being opened.
    const struct {
        int riga;
        const char *creditore, *debitore, *altra;
    } voci[] = {{0, "Bianchi", "Neri", "3/2024"}, {1, "Rossi", "Verdi", "4/2024"}};
    for (const auto &v : voci) {
        SCOPED_TRACE(v.creditore);
        Copione copione;
        bool rifiutata = true;
        copione.poi<DatiTestataPratica>([&](DatiTestataPratica &d) {
            EXPECT_EQ(d.txtCreditore->text(), QString::fromLatin1(v.creditore));
            EXPECT_EQ(d.txtDebitore->text(), QString::fromLatin1(v.debitore));
            d.txtCreditore->setText("Ribattuto");
            // The refusal raises its message box while this step is still running, so esegui is
            // entered a second time. The queue is empty by then: the box gets its escape button
            // and its text is kept for the checks below.
            rifiutata = !d.Avanti();
            // A refused Avanti leaves the window open, and the step has to close it.
            d.Chiudi();
        });
        lista.grdRisultato->setCurrentRowIndex(v.riga);
        lista.Comando(0);
        EXPECT_TRUE(rifiutata);
        ASSERT_EQ(copione.messaggi.size(), 1) << copione.messaggi.join('\n').toStdString();
        EXPECT_TRUE(copione.messaggi[0].contains(QStringLiteral("non si possono modificare: ha la stessa chiave della "
                                                                "pratica ") +
                                                 QString::fromLatin1(v.altra)))
            << copione.messaggi[0].toStdString();
        EXPECT_FALSE(copione.messaggi[0].contains("Errore #")) << copione.messaggi[0].toStdString();
        EXPECT_TRUE(chiamate.empty());
        EXPECT_EQ(fotografia(), prima);
    }
}

// A click on "Avanti" that leaves a number already in the archive is that
// number's refusal only: the click does not go on to save the case under a
// number proposed in place of the one just emptied.
TEST_F(FinestreTest, AvantiClickedFromAnExistingNumberStopsAtTheRefusal)
{
    pratica(7, 2024);
    Copione c;
    Finestra chiamante;
    DatiTestataPratica w;
    ASSERT_NO_FATAL_FAILURE(apriNuovaAttiva(w, chiamante));
    // The year is set first and the number last, with the focus on it, so the mouse click below is
    // what makes the window leave the number and check it.
    w.txtAnno->setText("2024");
    w.txtNumero->setFocus(Qt::TabFocusReason);
    w.txtNumero->setText("7");
    // The press moves the focus before the button is clicked. The number's refusal empties the
    // box, and a confirmation that still went on would find an empty number and propose 8, saving
    // a case nobody asked for.
    QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.messaggi, QStringList({"Pratica già inserita"}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.txtNumero);
    EXPECT_EQ(conta("Dati", "True", {}), 1); // only the case already there
    EXPECT_TRUE(chiamante.strAzione.isEmpty());
    w.Chiudi();
}

TEST_F(FinestreTest, TheCausaleSaysItsLimitWhileTyping)
{
    DatiTestataPratica w;
    w.strStato = "Nuovo";
    w.Carica();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Before typing, the limit is in view.
    EXPECT_TRUE(w.lblLimiteCausale->isVisible());
    EXPECT_EQ(w.lblLimiteCausale->text(), "Massimo 45 caratteri: ne restano 45");
    w.txtCausaleCredito->setFocus();
    // 44 characters: one left.
    const QString testo = "Decreto ingiuntivo n. 1234/2024 del Tribunale di Milano";
    // 45 - 44 leaves one, and the label must switch from the plural "ne restano" to the singular
    // "ne resta".
    QTest::keyClicks(w.txtCausaleCredito, testo.left(44));
    EXPECT_EQ(w.lblLimiteCausale->text(), "Massimo 45 caratteri: ne resta 1");
    // The rest typed: the box stops at 45 and says so.
    QTest::keyClicks(w.txtCausaleCredito, testo.mid(44));
    // The sentence has 55 characters. The second part offers eleven, of which the first, the "e"
    // that ends "Tribunale", fills the box and the other ten are dropped.
    EXPECT_EQ(w.txtCausaleCredito->text(), testo.left(45));
    EXPECT_EQ(w.lblLimiteCausale->text(), "Raggiunto il massimo di 45 caratteri: altro testo non viene accettato");
    // One deleted: room again.
    QTest::keyClick(w.txtCausaleCredito, Qt::Key_Backspace);
    EXPECT_EQ(w.lblLimiteCausale->text(), "Massimo 45 caratteri: ne resta 1");
    // What is kept is what the box showed.
    ASSERT_TRUE(w.Avanti());
    // After the backspace the box held 44 characters, so the case gets 44, not the 45 that had
    // been there before.
    EXPECT_EQ(PraticaCorrente.Causale, testo.left(44));
}

// The creditor, the debtor and the causale tell their limit by the same rule:
// one character short, exactly at the limit with more typed after it, and a
// paste longer than the limit. The box keeps what it shows and the case gets it.
TEST_F(FinestreTest, EveryNameBoxSaysItsLimitAndKeepsNoMore)
{
    // Ties together a box, the label under test for it, the field of the case record it ends in
    // and its limit. Pointers to members let the loops below treat the three boxes alike.
    struct Casella {
        const char *nome;
        QLineEdit *DatiTestataPratica::*box;
        QLabel *DatiTestataPratica::*linea;
        QString RecordPratica::*campo;
        int massimo;
    };
    const Casella caselle[] = {
        {"creditore", &DatiTestataPratica::txtCreditore, &DatiTestataPratica::lblLimiteCreditore,
         &RecordPratica::Creditore, 30},
        {"debitore", &DatiTestataPratica::txtDebitore, &DatiTestataPratica::lblLimiteDebitore,
         &RecordPratica::Debitore, 30},
        {"causale", &DatiTestataPratica::txtCausaleCredito, &DatiTestataPratica::lblLimiteCausale,
         &RecordPratica::Causale, 45},
    };
    // Longer than any of the three limits (plain letters: the test keyboard types no accents).
    const QString lungo = "Cooperativa Edilizia Lombarda Nord-Ovest a responsabilita' limitata";
    // Guards the test itself: a shorter text would not reach the largest limit, and the cases at
    // the limit would check nothing.
    ASSERT_GT(lungo.size(), 45);
    enum Modo { Digitato, Incollato };
    const struct {
        const char *nome;
        Modo modo;
        // Added to the limit to get the characters offered. For a limit of 30, -1 offers 29 and +3
        // offers 33; +99 goes past the end of the text, where left() returns it whole.
        int scarto;        // characters offered, against the limit
        // Added to the limit to get the characters that must remain: 29 of 29 when one short, 30
        // of 33 when typed beyond it.
        int tenuti;        // characters kept, against the limit
        const char *testo; // %1 the limit
        bool rosso;
    } casi[] = {
        {"typed one short", Digitato, -1, -1, "Massimo %1 caratteri: ne resta 1", false},
        {"typed to the limit and beyond", Digitato, +3, 0,
         "Raggiunto il massimo di %1 caratteri: altro testo non viene accettato", true},
        {"pasted, longer than the limit", Incollato, +99, 0,
         "Raggiunto il massimo di %1 caratteri: altro testo non viene accettato", true},
    };
    for (const auto &caso : casi) {
        DatiTestataPratica w;
        w.strStato = "Nuovo";
        w.Carica();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        for (const Casella &c : caselle) {
            SCOPED_TRACE(std::string(caso.nome) + ", " + c.nome);
            QLineEdit *box = w.*c.box;
            QLabel *linea = w.*c.linea;
            // Before typing the limit is in view.
            EXPECT_TRUE(linea->isVisible());
            // arg() replaces both occurrences of %1, so one argument gives the limit and the equal
            // number of characters left.
            EXPECT_EQ(linea->text(), QString("Massimo %1 caratteri: ne restano %1").arg(c.massimo));
            box->setFocus();
            const QString offerto = lungo.left(c.massimo + caso.scarto);
            if (caso.modo == Digitato) {
                QTest::keyClicks(box, offerto);
            } else {
                // The paste goes through the clipboard and Ctrl+V, because setText would not pass
                // through the road a user takes.
                QApplication::clipboard()->setText(offerto);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(box->text(), lungo.left(c.massimo + caso.tenuti));
            EXPECT_EQ(linea->text(), QString::fromUtf8(caso.testo).arg(c.massimo));
            // The colour must be present when the box is full and absent before that, so it is
            // compared with the expected flag in both directions.
            EXPECT_EQ(linea->styleSheet().contains("#B00000"), caso.rosso);
        }
        // One confirmation after the three boxes are filled; the record is then read field by
        // field. The number is left empty, so each pass saves under the next one proposed.
        ASSERT_TRUE(w.Avanti());
        for (const Casella &c : caselle)
            EXPECT_EQ(PraticaCorrente.*c.campo, lungo.left(c.massimo + caso.tenuti))
                << caso.nome << ", " << c.nome;
    }
}

TEST_F(FinestreTest, YearCompletion)
{
    DatiTestataPratica w;
    w.strStato = "Nuovo";
    w.Carica();
    const int anno = QDate::currentDate().year();
    // Three kinds of content: empty gives the current year, four digits stay as they are, and two
    // digits are completed.
    w.txtAnno->setText("");
    w.ValidaAnno();
    EXPECT_EQ(w.txtAnno->text(), QString::number(anno));
    w.txtAnno->setText("1999");
    w.ValidaAnno();
    EXPECT_EQ(w.txtAnno->text(), "1999");
    // Two digits: the latest year with those digits not after this one.
    w.txtAnno->setText(QString::number(anno % 100 + 1).rightJustified(2, '0'));
    w.ValidaAnno();
    // The digits used are those of next year, so the century must go back by one: in 2025, 26
    // gives 2000 + 26 - 100 = 1926.
    EXPECT_EQ(w.txtAnno->text().toInt(), anno - anno % 100 + (anno % 100 + 1) - 100);
}

TEST_F(FinestreTest, ChangeShowsTheCaseLocksTheKeyAndUpdatesTheHeader)
{
    // A fixed time well in the past, so that a save that touches the row cannot be mistaken for
    // the stored value.
    const QDateTime salvata(QDate(2020, 1, 1), QTime(9, 30));
    const QString k1 = pratica(12, 2024, 1, "Cred", "Deb", "Causa");
    const QString k2 = pratica(12, 2024, 2, "Cred2", "Deb2", "Causa2", salvata);
    // Reads the time of the last save from the archive itself, by key, and not from the window or
    // the case record.
    const auto ultimaModifica = [&](const QString &k) {
        auto rs = db->OpenRecordset("SELECT UltimaModifica FROM Dati WHERE Chiave = ?;",
                                    dao::RecordsetType::Snapshot, {Variant(k)});
        return rs->Fields(0).toDateTime();
    };
    // Same number and year, progressives 1 and 2: the progressive box is shown only for the
    // second. The number and year are read-only for both, since the key is built from them.
    for (const auto &[k, progressivo] : {std::pair{k1, false}, std::pair{k2, true}}) {
        DatiTestataPratica w;
        w.strStato = "Modifica";
        w.strChiavePratica = k;
        w.Carica();
        EXPECT_EQ(w.windowTitle(), "Calcolo completo - Modifica dei dati della pratica");
        EXPECT_TRUE(w.txtNumero->isReadOnly());
        EXPECT_TRUE(w.txtAnno->isReadOnly());
        EXPECT_EQ(w.txtProgressivo->isVisibleTo(&w), progressivo);
        EXPECT_EQ(w.txtNumero->text(), "12");
    }
    Finestra chiamante;
    DatiTestataPratica w;
    w.frmChiamante = &chiamante;
    w.strStato = "Modifica";
    w.strChiavePratica = k2;
    w.Carica();
    EXPECT_EQ(w.txtCreditore->text(), "Cred2");
    {
        // Confirmed as it stands, as every opening of a case does: no change,
        // and the time of the last save stays.
        Finestra altro;
        DatiTestataPratica invariata;
        invariata.frmChiamante = &altro;
        invariata.strStato = "Modifica";
        invariata.strChiavePratica = k2;
        invariata.Carica();
        ASSERT_TRUE(invariata.Avanti());
        EXPECT_EQ(altro.strAzione, "OK");
        EXPECT_EQ(ultimaModifica(k2), salvata);
    }
    w.txtDebitore->setText("Nuovo debitore");
    ASSERT_TRUE(w.Avanti());
    // The old time is of 2020, so a value within the last minute can only come from this
    // confirmation. The minute of margin avoids comparing with an exact clock reading.
    EXPECT_GE(ultimaModifica(k2), QDateTime::currentDateTime().addSecs(-60));
    EXPECT_EQ(chiamante.strAzione, "OK");
    EXPECT_EQ(conta("Dati", "Chiave = ? And Debitore = 'Nuovo debitore'", {Variant(k2)}), 1);
    EXPECT_EQ(PraticaCorrente.ProgressivoPratica, 2);
    EXPECT_EQ(PraticaCorrente.Debitore, "Nuovo debitore");
}

// Names stored longer than the boxes take (the archive's columns are wider,
// as cases brought from another archive may hold): opening the case, which
// confirms its header, keeps them whole, and a duplicate copies the causale
// whole.
TEST_F(FinestreTest, ANameStoredLongerThanItsBoxIsKeptWhole)
{
    const QString creditore = "Cooperativa Edilizia Lombarda Nord-Ovest"; // 40 characters
    const QString debitore = "Immobiliare Lago Maggiore s.r.l. in liquidazione";
    const QString causale = "Saldo lavori di ristrutturazione dell'immobile di via Roma";
    // These two conditions keep the test meaningful: the names must exceed the 30 and 45
    // characters the boxes accept from typing.
    ASSERT_GT(creditore.size(), 30);
    ASSERT_GT(causale.size(), 45);
    const QDateTime salvata(QDate(2020, 1, 1), QTime(9, 30));
    const QString k = pratica(12, 2024, 1, creditore, debitore, causale, salvata);
    {
        Finestra chiamante;
        DatiTestataPratica w;
        w.frmChiamante = &chiamante;
        w.strStato = "Modifica";
        w.strChiavePratica = k;
        w.Carica();
        EXPECT_EQ(w.txtCreditore->text(), creditore);
        EXPECT_EQ(w.txtDebitore->text(), debitore);
        EXPECT_EQ(w.txtCausaleCredito->text(), causale);
        // Confirmed without touching the text. The names are then checked twice, in the case
        // record and in the archive, because a cut in either would lose part of them.
        ASSERT_TRUE(w.Avanti());
        EXPECT_EQ(PraticaCorrente.Creditore, creditore);
        EXPECT_EQ(PraticaCorrente.Debitore, debitore);
        EXPECT_EQ(PraticaCorrente.Causale, causale);
    }
    EXPECT_EQ(conta("Dati", "Chiave = ? And Creditore = ? And Debitore = ? And Causale = ?",
                    {Variant(k), Variant(creditore), Variant(debitore), Variant(causale)}),
              1);
    Finestra chiamante;
    DatiTestataPratica copia;
    copia.frmChiamante = &chiamante;
    // A duplicate opens the same window from the stored case in another state. Its causale must be
    // whole in the box and again in the record after confirmation.
    copia.strStato = "Duplica";
    copia.strChiavePratica = k;
    copia.Carica();
    EXPECT_EQ(copia.txtCausaleCredito->text(), causale);
    ASSERT_TRUE(copia.Avanti());
    EXPECT_EQ(PraticaCorrente.Causale, causale);
}

TEST_F(FinestreTest, CloseWritesAnnullaAndChangesNothing)
{
    const QString k = pratica(12, 2024, 1, "Cred");
    const QStringList prima = fotografia();
    // A marker in the global case record: cancelling must leave it alone, just as it must leave
    // the archive as photographed above.
    PraticaCorrente.Creditore = "intatto";
    // The two roads to cancel, the button and the rejection of the dialog, must give the caller
    // the same outcome.
    for (int modo = 0; modo < 2; ++modo) {
        Finestra chiamante;
        DatiTestataPratica w;
        w.frmChiamante = &chiamante;
        w.strStato = "Modifica";
        w.strChiavePratica = k;
        w.Carica();
        w.txtCreditore->setText("cambiato");
        if (modo == 0)
            QTest::mouseClick(w.cmdMenu_Nuovo[1], Qt::LeftButton);
        else
            w.reject(); // Esc or the close box
        EXPECT_EQ(chiamante.strAzione, "Annulla");
    }
    EXPECT_EQ(fotografia(), prima);
    EXPECT_EQ(PraticaCorrente.Creditore, "intatto");
}

TEST_F(FinestreTest, StraightToPrintConfirmsWithoutShowing)
{
    const QString k = pratica(5, 2024, 1, "Cred", "Deb", "Causa", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    Copione c; // no step: any window shown would fail the test
    Finestra chiamante;
    DatiTestataPratica w;
    w.frmChiamante = &chiamante;
    w.strStato = "Modifica";
    // With this flag EseguiTestata is expected to confirm the header without running it as a modal
    // window. If one arrived it would find no step in the script and be reported as a failure.
    w.bStampaDirettamente = true;
    w.strChiavePratica = k;
    EseguiTestata(w);
    EXPECT_EQ(chiamante.strAzione, "OK");
    // Opening a case to print it saves nothing: "Ultimo aggiornamento" stays.
    auto rs = db->OpenRecordset("SELECT UltimaModifica FROM Dati;", dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields(0).toDateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
}

// ---------------------------------------------------------------------------
// Case list

class ElencoTest : public FinestreTest
{
  protected:
    // Builds four cases, of which the last is flagged so that the list's criterion leaves it out:
    // three rows shown out of four. Only k12 gets a movement, a bracket and an information row, so
    // tests on deleting and duplicating can follow those rows by its key.
    void SetUp() override
    {
        FinestreTest::SetUp();
        k12 = pratica(12, 2009, 1, "Rossi", "Bianchi", "Fattura");
        k12b = pratica(12, 2009, 2, "Verdi", "Bianchi", "Fattura 2");
        k15 = pratica(15, 2009, 3, "Alfa", "Neri", "Canoni");
        pratica(7, 2008, 1, "Gamma", "Delta", "Usura", QDateTime(QDate(2022, 1, 1), QTime(8, 0)), true);
        movimento(k12, QDate(2009, 2, 1), 100);
        scaglione(3, k12, 2.5);
        informazione(k12, 0, "testo");
        lista = new RisultatoRicerca;
        // The criterion is set before Carica, which reads the cases and fills the grid.
        lista->strCriterio = "CalcoloTassoUsura = False";
        lista->resize(900, 500);
        lista->Carica();
    }
    void TearDown() override
    {
        // The list goes before the base class takes the archive down. Deleting a null pointer does
        // nothing, which the test that closes the list with Esc relies on.
        delete lista;
        FinestreTest::TearDown();
    }
    // Reads a cell by row and column heading, as text, so numbers are compared as they would be
    // printed.
    QString cella(int riga, const QString &colonna)
    {
        return lista->grdRisultato->value(riga, colonna).toString();
    }
    RisultatoRicerca *lista = nullptr;
    QString k12, k12b, k15;
};

TEST_F(ElencoTest, LoadingFillsTheListCaptionAndButtons)
{
    EXPECT_EQ(lista->windowTitle(), "Selezione tra le pratiche esistenti - [3 pratiche trovate su 4]");
    ASSERT_EQ(lista->grdRisultato->rows(), 3);
    // The latest year comes first, then the higher number, then the lower progressive. The suffix
    // appears for progressive 3 but is left off for progressive 1: 15/2009-3, then 12/2009.
    EXPECT_EQ(cella(0, "Numero pratica"), "15/2009-3");
    EXPECT_EQ(cella(1, "Numero pratica"), "12/2009");
    EXPECT_EQ(cella(1, "Mov."), "1");
    EXPECT_EQ(cella(1, "Ultimo aggiornamento"), "01-01-2024 10:00");
    EXPECT_EQ(cella(2, "ProgressivoPratica"), "2");
    EXPECT_TRUE(lista->grdRisultato->isColumnHidden(1));
    EXPECT_TRUE(lista->grdRisultato->isColumnHidden(3));
    EXPECT_TRUE(lista->cmdMenu_Nuovo[3]->isEnabled());
    EXPECT_TRUE(lista->cmdMenu_Nuovo[0]->isEnabled()); // the first row is selected
    EXPECT_EQ(lista->cmdMenu_Nuovo[3]->text(), "&Visualizza\nStampa");
}

TEST_F(ElencoTest, HeadingClicksShareOneDirection)
{
    // One direction serves all the columns and turns over at each click. Here it goes ascending,
    // descending, ascending on "Mov.", which does not change the order of the rows, and descending
    // again on the first column, where the progressive nevertheless stays ascending.
    lista->ClickIntestazione(6); // "Creditore": first click ascending
    EXPECT_EQ(lista->strOrdinamento(), "Creditore ASC");
    EXPECT_EQ(cella(0, "Creditore"), "Alfa");
    lista->ClickIntestazione(8); // another column: descending
    EXPECT_EQ(lista->strOrdinamento(), "Causale DESC");
    lista->ClickIntestazione(5); // "Mov.": direction flips, order stays
    EXPECT_EQ(lista->strOrdinamento(), "Causale DESC");
    lista->ClickIntestazione(0);
    EXPECT_EQ(lista->strOrdinamento(), "Anno DESC, Numero DESC, ProgressivoPratica ASC");
}

TEST_F(ElencoTest, SearchFindsTheCaseOrSaysItDoesNotExist)
{
    Copione c;
    c.poi<SelezionaPratica>([](SelezionaPratica &d) {
        EXPECT_EQ(d.windowTitle(), "Ricerca della pratica");
        d.txtNumero->setText("12");
        // Two digits are completed before the search: 09 becomes 2009, and the list keeps the full
        // year. Of the two cases 12/2009 the one with progressive 1, in row 1, is found.
        d.txtAnno->setText("09");
        d.OK();
    });
    lista->Comando(1);
    EXPECT_EQ(lista->strNumero, "12");
    EXPECT_EQ(lista->strAnno, "2009");
    EXPECT_EQ(lista->grdRisultato->currentRowIndex(), 1);

    c.poi<SelezionaPratica>([](SelezionaPratica &d) {
        // The case is in the archive, but the search looks among the rows of the list, so it is
        // reported as not existing.
        d.txtNumero->setText("7"); // excluded by the criterion
        d.txtAnno->setText("2008");
        d.OK();
    });
    lista->Comando(1);
    EXPECT_EQ(c.messaggi.last(), "La pratica n. 7/2008 non esiste");

    // "&Nuova" then proposes that number and year.
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) {
        EXPECT_EQ(d.txtNumero->text(), "7");
        EXPECT_EQ(d.txtAnno->text(), "2008");
        EXPECT_EQ(d.txtProgressivo->text(), "1");
        d.Chiudi();
    });
    lista->Comando(5);
    EXPECT_TRUE(chiamate.empty());
}

TEST_F(ElencoTest, DeleteAsksDefaultsToNoAndRemovesEveryRowOfTheCase)
{
    Copione c;
    // Loading leaves the first row selected. Clearing it first makes sure that only 12/2009 is
    // picked for deletion.
    lista->grdRisultato->clearSelection();
    lista->grdRisultato->setCurrentRowIndex(1); // 12/2009
    c.risposta(QMessageBox::No);
    lista->Comando(2);
    EXPECT_EQ(c.messaggi, QStringList({"Si conferma la cancellazione della pratica selezionata?"}));
    EXPECT_EQ(conta("Dati"), 4);

    // The same command again, this time accepted. The rows are counted in the table of cases and
    // in the three tables that SetUp filled under this key, none of which may keep any.
    c.risposta(QMessageBox::Yes);
    lista->Comando(2);
    EXPECT_EQ(conta("Dati"), 3);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(k12)}), 0);
    EXPECT_EQ(conta("Scaglioni", "Chiave = ?", {Variant(k12)}), 0);
    EXPECT_EQ(conta("RaccoltaInformazioni", "Chiave = ?", {Variant(k12)}), 0);
    EXPECT_EQ(lista->grdRisultato->rows(), 2);
    // The caption counts what is left, the excluded case still in the total.
    EXPECT_EQ(lista->windowTitle(), "Selezione tra le pratiche esistenti - [2 pratiche trovate su 3]");
}

// As the user does it: a row picked, the Delete key, "Sì"; then the list
// with no row selected offers no command that needs one.
TEST_F(ElencoTest, DeleteKeyUpdatesTheCaptionAndCommandsFollowTheSelection)
{
    Copione c;
    lista->show();
    // The key presses below need the grid to have the focus, and for that its window must be the
    // active one.
    QApplication::setActiveWindow(lista);
    lista->grdRisultato->setFocus();
    QTest::keyClick(lista->grdRisultato, Qt::Key_Down); // 12/2009
    c.risposta(QMessageBox::Yes);
    QTest::keyClick(lista->grdRisultato, Qt::Key_Delete);
    EXPECT_EQ(c.messaggi, QStringList({"Si conferma la cancellazione della pratica selezionata?"}));
    EXPECT_EQ(conta("Dati"), 3);
    EXPECT_EQ(lista->grdRisultato->rows(), 2);
    EXPECT_EQ(lista->windowTitle(), "Selezione tra le pratiche esistenti - [2 pratiche trovate su 3]");
    // Writes the state of the seven buttons as a string of 0 and 1 in index order, so that one
    // comparison covers them together. "0100110" means that only buttons 1, 4 and 5 are enabled,
    // the ones that need no selected row.
    const auto abilitati = [this] {
        QString s;
        for (int i = 0; i < 7; ++i)
            s += lista->cmdMenu_Nuovo[i]->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    // Index:                 0 Modifica, 1 Cerca, 2 Cancella, 3 Visualizza/Stampa, 4 Chiudi, 5 Nuova, 6 Duplica
    EXPECT_EQ(abilitati(), "0100110"); // the deleted row's selection went with it
    QTest::keyClick(lista->grdRisultato, Qt::Key_Down);
    EXPECT_EQ(abilitati(), "1111111");
    lista->grdRisultato->clearSelection();
    EXPECT_EQ(abilitati(), "0100110");
    // The last ones deleted, each clicked first: an empty list, the same commands off.
    for (int resta = 2; resta > 0; --resta) {
        // visualRect gives viewport coordinates, which is why the click is sent to the viewport
        // and not to the grid. The first row is looked up again each time, since the rows move up
        // after a deletion.
        const QRect riga = lista->grdRisultato->visualRect(lista->grdRisultato->model()->index(0, 0));
        QTest::mouseClick(lista->grdRisultato->viewport(), Qt::LeftButton, {}, riga.center());
        ASSERT_EQ(abilitati(), "1111111");
        c.risposta(QMessageBox::Yes);
        QTest::keyClick(lista->grdRisultato, Qt::Key_Delete);
        ASSERT_EQ(lista->grdRisultato->rows(), resta - 1);
    }
    // The excluded case was never in the list and is still in the archive: none found out of one.
    EXPECT_EQ(lista->windowTitle(), "Selezione tra le pratiche esistenti - [0 pratiche trovate su 1]");
    EXPECT_EQ(abilitati(), "0100110");
}

TEST_F(ElencoTest, DeleteQuestionDefaultButtonIsNo)
{
    bool visto = false;
    // A function of its own takes the place of the script here, because the test has to look at
    // the buttons of the box and not just answer it.
    ImpostaEsecutoreDialoghi([&visto](QDialog &d) {
        auto *m = qobject_cast<QMessageBox *>(&d);
        EXPECT_TRUE(m);
        // EXPECT_TRUE does not stop the function, so the pointer is tested again before it is
        // used.
        if (m) {
            visto = true;
            EXPECT_EQ(m->defaultButton(), m->button(QMessageBox::No));
            EXPECT_EQ(m->escapeButton(), m->button(QMessageBox::No));
        }
        return int(QMessageBox::No);
    });
    lista->Comando(2);
    // Removed by hand because the lambda refers to a local variable of this test. That variable
    // then shows that the box really came up: without it the checks inside could be skipped
    // unnoticed.
    ImpostaEsecutoreDialoghi({});
    EXPECT_TRUE(visto);
    EXPECT_EQ(conta("Dati"), 4);
}

TEST_F(ElencoTest, ModifyOpensTheHeaderThenTheCaseWindowAndReloads)
{
    Copione c;
    // Row 2 is 12/2009-2, the case whose key is expected in the call below.
    lista->grdRisultato->setCurrentRowIndex(2);
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) {
        EXPECT_EQ(d.strStato, "Modifica");
        d.txtCreditore->setText("Zeta");
        d.Avanti();
    });
    lista->Comando(0);
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].stato, "Modifica");
    EXPECT_EQ(chiamate[0].chiave, k12b);
    // The new creditor is read from the grid, so the list must have been loaded again after the
    // change, and the same row must still be the current one.
    EXPECT_EQ(cella(2, "Creditore"), "Zeta");
    EXPECT_EQ(lista->grdRisultato->currentRowIndex(), 2);

    // Cancelled: no case window.
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) { d.Chiudi(); });
    // The count stays at 1, the call made by the confirmed change above; closing the header stops
    // the command before the case window.
    lista->Comando(0);
    EXPECT_EQ(chiamate.size(), 1u);
}

TEST_F(ElencoTest, ViewAndPrintGoesStraightToTheCaseWindow)
{
    // The script has no steps, so a header window shown on the way would fail the test. The case
    // record must still be filled, as the checks at the end show.
    Copione c; // no window is shown
    lista->grdRisultato->setCurrentRowIndex(1);
    lista->Comando(3);
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_TRUE(chiamate[0].stampa);
    EXPECT_EQ(chiamate[0].chiave, k12);
    EXPECT_TRUE(PraticaCorrente.DatiCompleti);
    EXPECT_TRUE(PraticaCorrente.PraticaSalvata);
    EXPECT_EQ(PraticaCorrente.Creditore, "Rossi");
}

TEST_F(ElencoTest, DuplicateWithTheSameNumber)
{
    Copione c;
    lista->grdRisultato->setCurrentRowIndex(1); // 12/2009
    // The first of two windows, confirmed as it opens: the choice offered by default is option 0,
    // the same number.
    c.poi<OpzioniDuplicazione>([](OpzioniDuplicazione &d) { d.Conferma(); });
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) {
        // 12/2009 already has progressives 1 and 2, so the copy gets 3 and the key 0000012, 2009,
        // 0003. The creditor is carried over and the debtor left to be typed.
        EXPECT_EQ(d.txtProgressivo->text(), "3");
        EXPECT_EQ(d.txtDebitore->text(), "");
        EXPECT_EQ(d.txtCreditore->text(), "Rossi");
        EXPECT_TRUE(d.txtNumero->isReadOnly());
        d.Avanti();
    });
    lista->Comando(6);
    EXPECT_EQ(lista->intOpzioniDuplicazione, 0);
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].stato, "Duplica");
    EXPECT_EQ(chiamate[0].chiave, "00000122009"
                                  "0003");
    // The one movement of the source case must now exist under the new key too.
    EXPECT_EQ(conta("ScalTot", "Chiave = ?",
                    {Variant("00000122009"
                             "0003")}),
              1);
    EXPECT_EQ(lista->grdRisultato->rows(), 4);
}

TEST_F(ElencoTest, DuplicateWithANewNumberAndCancelledDuplicate)
{
    Copione c;
    lista->grdRisultato->setCurrentRowIndex(0); // 15/2009-3
    // Cancelling the options sets the choice to -1 and ends the command; no step is queued for a
    // header window, so one that opened would be a failure.
    c.poi<OpzioniDuplicazione>([](OpzioniDuplicazione &d) { d.Annulla(); });
    lista->Comando(6);
    EXPECT_EQ(lista->intOpzioniDuplicazione, -1);
    EXPECT_TRUE(chiamate.empty());

    c.poi<OpzioniDuplicazione>([](OpzioniDuplicazione &d) {
        // Option 1 asks for a new number. The latest year is 2009 and its highest number 15, so
        // 16/2009 with progressive 1 is proposed. Unlike a copy under the same number, the
        // creditor is left empty and the causale is kept.
        d.optDuplica[1]->setChecked(true);
        d.Conferma();
    });
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) {
        EXPECT_EQ(d.txtNumero->text(), "16");
        EXPECT_EQ(d.txtAnno->text(), "2009");
        EXPECT_EQ(d.txtCreditore->text(), "");
        EXPECT_EQ(d.txtCausaleCredito->text(), "Canoni");
        d.Avanti();
    });
    lista->Comando(6);
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].chiave, "00000162009"
                                  "0001");
}

TEST_F(ElencoTest, CommandsNeedingASelectionWarn)
{
    Copione c;
    // Undoes the selection made on loading; without this the command would open the first case.
    lista->grdRisultato->clearSelection();
    lista->Comando(0);
    EXPECT_EQ(c.messaggi, QStringList({"E' necessario selezionare una pratica"}));
}

TEST_F(ElencoTest, EscClosesTheList)
{
    // QPointer turns null when the object is destroyed, so the test can see the deletion without
    // touching freed memory.
    QPointer<RisultatoRicerca> p(lista);
    lista->show();
    QTest::keyClick(lista->grdRisultato, Qt::Key_Escape);
    // Deletions put off with deleteLater wait for an event loop, and the test has none running.
    // Sending these events by hand carries them out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    // The list has deleted itself; a pointer left as it was would be deleted a second time in
    // TearDown.
    lista = nullptr;
}

// ---------------------------------------------------------------------------
// Selection by number and year

TEST_F(FinestreTest, SelectionDialogAnswers)
{
    Finestra chiamante;
    // A value to recognise later: cancelling empties the number but must not touch the year. The
    // same caller serves the blocks that follow, so each one overwrites what the previous one
    // left.
    chiamante.strAnno = "prima";
    {
        Copione c;
        SelezionaPratica d(&chiamante);
        EXPECT_EQ(d.windowTitle(), "Modifica della pratica");
        d.txtAnno->setText("2020");
        d.OK();
        EXPECT_EQ(c.messaggi, QStringList({"E' necessario indicare il numero e l'anno della pratica"}));
        // The warning leaves the dialog without an accepted result, and it still takes the
        // cancellation below.
        EXPECT_EQ(d.result(), 0);
        d.Annulla();
        EXPECT_EQ(chiamante.strNumero, "");
        EXPECT_EQ(chiamante.strAnno, "prima");
    }
    {
        SelezionaPratica d(&chiamante);
        // With both boxes empty OK is not an error: the caller receives "-" as the number, unlike
        // the case above where only one of the two was given.
        d.OK();
        EXPECT_EQ(chiamante.strNumero, "-");
    }
    {
        SelezionaPratica d(&chiamante);
        d.txtNumero->setText("42");
        // A year of four digits is passed on as typed, however old.
        d.txtAnno->setText("1850");
        d.OK();
        EXPECT_EQ(chiamante.strNumero, "42");
        EXPECT_EQ(chiamante.strAnno, "1850");
    }
    {
        SelezionaPratica d(&chiamante);
        d.show();
        // Letters and signs are dropped one by one, leaving 12. The digits typed next would make
        // 12345678, and the box stops at seven, the width of the number in the key.
        QTest::keyClicks(d.txtNumero, "1a2-b");
        EXPECT_EQ(d.txtNumero->text(), "12");
        QTest::keyClicks(d.txtNumero, "345678");
        EXPECT_EQ(d.txtNumero->text(), "1234567");
        d.reject(); // the close box cancels
        EXPECT_EQ(chiamante.strNumero, "");
    }
}

// ---------------------------------------------------------------------------
// Closing of cases

TEST_F(FinestreTest, ClosingListMovesTheSelectedCasesIntoTheClosedTable)
{
    // The list shows 3/2010 first, then 12/2008 and 12/2008-2, so row 0 is Z, row 1 is A and row 2
    // is B.
    const QString a = pratica(12, 2008, 1, "A");
    const QString b = pratica(12, 2008, 2, "B");
    const QString z = pratica(3, 2010, 1, "Z");
    movimento(b, QDate(2008, 5, 1), 10);
    EliminaPratiche w;
    w.Carica();
    ASSERT_EQ(w.grdRisultato->rows(), 3);
    EXPECT_EQ(w.grdRisultato->value(2, "Numero pratica").toString(), "12/2008-2");
    EXPECT_EQ(w.grdRisultato->value(2, "Mov.").toString(), "3");

    Copione c;
    w.grdRisultato->clearSelection();
    w.Cancella();
    EXPECT_EQ(c.messaggi, QStringList({"E' necessario selezionare almeno una pratica"}));

    // The two calls add up to a selection of two rows, B and Z, as the question below confirms
    // with its count. A in row 1 stays unselected and must be the one case left.
    w.grdRisultato->setCurrentRowIndex(2);
    w.grdRisultato->setCurrentRowIndex(0);
    c.risposta(QMessageBox::Yes);
    w.Cancella();
    EXPECT_EQ(c.messaggi.last(), "Si conferma la cancellazione delle 2 pratiche selezionate?");
    EXPECT_EQ(righe("SELECT Chiave FROM Dati;"), QStringList({"Chiave=" + a}));
    EXPECT_EQ(conta("PraticheEsaurite"), 2);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(b)}), 1); // movements stay under the key
    ASSERT_EQ(w.grdRisultato->rows(), 1);
    EXPECT_EQ(w.grdRisultato->value(0, "Creditore").toString(), "A");
    Q_UNUSED(z);
}

// ---------------------------------------------------------------------------
// Notes, summary, information

TEST_F(FinestreTest, NotesConfirmedOrCancelled)
{
    // The record keeps line ends as carriage return and line feed, the text box as line feed
    // alone. The text is converted on the way in and back on confirmation.
    PraticaCorrente.Annotazioni = "prima riga\r\nseconda";
    {
        Annotazioni d(PraticaCorrente.Annotazioni);
        EXPECT_EQ(d.txtAnnotazioni->toPlainText(), "prima riga\nseconda");
        d.txtAnnotazioni->setPlainText("nuove\nnote");
        d.Conferma();
    }
    EXPECT_EQ(PraticaCorrente.Annotazioni, "nuove\r\nnote");
    {
        Annotazioni d(PraticaCorrente.Annotazioni);
        d.txtAnnotazioni->setPlainText("da scartare");
        QTest::keyClick(&d, Qt::Key_Escape);
    }
    EXPECT_EQ(PraticaCorrente.Annotazioni, "nuove\r\nnote");
    {
        // Braces are needed: with round brackets the line would be read as the declaration of a
        // function and no dialog would be built. The text passed in is only the starting content;
        // confirming writes the result to the case record.
        Annotazioni d{QString()};
        d.Conferma();
    }
    EXPECT_EQ(PraticaCorrente.Annotazioni, "");
}

// Changed notes live only in the case record until the case is saved: the
// case counts as not saved, so that leaving the case window asks first.
TEST_F(FinestreTest, ConfirmedNotesMarkTheCaseNotSaved)
{
    struct Caso {
        const char *nome;
        QString testo;
        bool conferma, modificata;
    } casi[] = {
        {"changed and confirmed", "altre note", true, true},
        {"confirmed as they were", "prima riga\nseconda", true, false},
        {"changed and cancelled", "da scartare", false, false},
    };
    for (const Caso &c : casi) {
        PraticaCorrente.Annotazioni = "prima riga\r\nseconda";
        PraticaCorrente.PraticaSalvata = true; // just saved
        Copione copione;
        copione.poi<Annotazioni>([&c](Annotazioni &d) {
            d.txtAnnotazioni->setPlainText(c.testo);
            (c.conferma ? d.cmdConferma : d.cmdAnnulla)->click();
        });
        // The return value says whether the notes changed, and the saved flag must be its
        // opposite. It starts as true, so a cancelled or unchanged confirmation has to leave it
        // alone.
        EXPECT_EQ(MostraAnnotazioni(nullptr), c.modificata) << c.nome;
        EXPECT_EQ(PraticaCorrente.PraticaSalvata, !c.modificata) << c.nome;
    }
}

TEST_F(FinestreTest, SummaryRowsAndCategoryValidity)
{
    PraticaCorrente.Numero = 12;
    PraticaCorrente.Anno = 2024;
    PraticaCorrente.ProgressivoPratica = 2;
    PraticaCorrente.Creditore = "Rossi";
    PraticaCorrente.IDCategoriaOperazione = 4;
    // The other 33 entries keep their default content and must give no rows. The second entry
    // gives none either, so the two rows expected are the first entry and the validity of the
    // category.
    QList<VoceRiepilogo> voci(35);
    voci[0] = {"1. Primo capitale puro originario:", "€ 1.000,00", {}, true};
    voci[1] = {"2. Secondo:", "non risposto", {}, false};
    ServiziDescrizione servizi;
    // Answers in place of the archive. The dates come back through the pointers and the return
    // value says whether the category was found; the end date of 31-12-2050 is shown as "IN
    // VIGORE" instead of as a date.
    servizi.vigenzaCategoria = [](qint32 id, QDate *dal, QDate *al) {
        EXPECT_EQ(id, 4);
        *dal = QDate(2018, 1, 1);
        *al = QDate(2050, 12, 31);
        return true;
    };
    RiepilogoDatiPratica d(voci, true, servizi);
    EXPECT_EQ(d.lblNumero->text(), "Numero: 12/2024-2");
    EXPECT_EQ(d.lblPratica->text(), "Pratica: Rossi (creditore)");
    ASSERT_EQ(d.grdDati->rows(), 2);
    // The colon that ends the description is removed for the grid, and the value gets a space in
    // front.
    EXPECT_EQ(d.grdDati->value(0, "Pannello").toString(), "1. Primo capitale puro originario");
    EXPECT_EQ(d.grdDati->value(0, "Valore").toString(), " € 1.000,00");
    EXPECT_EQ(d.grdDati->value(1, "Valore").toString(), "(vigenza dal 01-01-2018 al IN VIGORE)");

    // A category missing from the archive: no validity row.
    servizi.vigenzaCategoria = [](qint32, QDate *, QDate *) { return false; };
    RiepilogoDatiPratica senza(voci, true, servizi);
    EXPECT_EQ(senza.grdDati->rows(), 1);
}

TEST_F(FinestreTest, InformationDialogSwitchesItsPreference)
{
    // Set to true first, so that the change made by the check box can be seen.
    ScriviPreferenza(*db, "InfoCambioArrotondamentoCoefficienti", Variant(true));
    Copione c;
    QStringList aperti;
    // Records the topic in place of opening the manual. The lambda refers to a local list, so an
    // empty function is put back at the end of the test.
    ImpostaMostraManuale([&aperti](const QString &argomento) { aperti << argomento; });
    DialogoInformazioni d(InformazioniCambioArrotondamentoCoefficienti());
    EXPECT_EQ(d.windowTitle(), "Modifica del metodo di calcolo della rivalutazione monetaria - Informazioni");
    EXPECT_TRUE(d.HTMLLabel1->DocumentHTML().startsWith("<html><body>L'ISTAT"));
    EXPECT_TRUE(d.HTMLLabel1->DocumentHTML().contains("pluralità di \"basi diverse\""));
    EXPECT_TRUE(d.HTMLLabel1->DocumentHTML().endsWith("metodologia applicata.</body></html>"));
    ASSERT_TRUE(d.chkNonVisualizzare);
    // Each click is written at once, before the dialog closes, and inverted: ticking "do not show"
    // stores false, clearing it stores true. The third click leaves false, which the help button
    // must not undo.
    d.chkNonVisualizzare->click();
    EXPECT_FALSE(LeggiPreferenza(*db, "InfoCambioArrotondamentoCoefficienti").toBool());
    d.chkNonVisualizzare->click();
    EXPECT_TRUE(LeggiPreferenza(*db, "InfoCambioArrotondamentoCoefficienti").toBool());
    d.chkNonVisualizzare->click();
    d.cmdHelp->click(); // the help topic, then closed: the choice stays
    EXPECT_FALSE(LeggiPreferenza(*db, "InfoCambioArrotondamentoCoefficienti").toBool());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(aperti, QStringList{"3397"}); // the manual at the topic of the rounding method
    ImpostaMostraManuale({});
}

TEST_F(FinestreTest, CategoryMessageAnswers)
{
    MessaggioCategorieUsura d("Prima.<br /><br />Seconda.");
    EXPECT_EQ(d.HTMLLabel1->DocumentHTML(), "<html><body>Prima.<br /><br />Seconda.</body></html>");
    // Stays at -1 until a button gives an answer; choosing sets it to 1.
    EXPECT_EQ(d.intAzioneSceltaCategoria, -1);
    d.cmdScegli->click();
    EXPECT_EQ(d.intAzioneSceltaCategoria, 1);
}

// ---------------------------------------------------------------------------
// Entry points of the main window

class Principale : public QMainWindow, public Finestra
{
  public:
    // A small main window with what the entry points are tested against: an area for child windows
    // and a status bar label with the legend of the keys. Qt deletes both with the window, as
    // their parent.
    Principale()
    {
        area = new QMdiArea(this);
        setCentralWidget(area);
        tasti = new QLabel(LegendaPrincipale, this);
        tasti->setObjectName("Tasti");
        statusBar()->addWidget(tasti);
        show();
    }
    QMdiArea *area;
    QLabel *tasti;
};

class IngressiTest : public FinestreTest
{
  protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        k12 = pratica(12, 2009, 1, "Rossi");
        // The final argument flags this case, so the default case list leaves it out while the
        // closing list shows it.
        pratica(7, 2008, 1, "Usura", {}, {}, QDateTime(QDate(2022, 1, 1), QTime(8, 0)), true);
    }
    QString k12;
};

TEST_F(IngressiTest, CaseListOpensOnceInsideTheMainWindow)
{
    Principale m;
    // A leftover from an earlier case, to prove that opening the list resets the case record.
    PraticaCorrente.Numero = 99;
    RisultatoRicerca *l = ApriRicercaPratiche(&m);
    ASSERT_TRUE(l);
    EXPECT_EQ(PraticaCorrente.Numero, 0); // the case record starts afresh
    EXPECT_EQ(m.area->subWindowList().size(), 1);
    EXPECT_EQ(m.tasti->text(), LegendaFinestra);
    EXPECT_EQ(l->grdRisultato->rows(), 1); // cases with the implied-usury computation are left out
    // A second call must return the window already open and not build another.
    EXPECT_EQ(ApriRicercaPratiche(&m), l);
    EXPECT_EQ(ElencoAperto(), l);
    ChiudiRicercaPratiche();
    // The window is deleted later, not at once. After these events ElencoAperto must give null,
    // and the legend must be the main window's again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ElencoAperto(), nullptr);
    EXPECT_EQ(m.tasti->text(), LegendaPrincipale);
}

TEST_F(IngressiTest, ClosingListOpensOnce)
{
    Principale m;
    EliminaPratiche *e = ApriEliminaPratiche(&m);
    ASSERT_TRUE(e);
    // Both cases are listed: this window does not apply the criterion that hides the flagged one
    // from the case list.
    EXPECT_EQ(e->grdRisultato->rows(), 2); // every case
    EXPECT_EQ(ApriEliminaPratiche(&m), e);
    EXPECT_EQ(m.area->subWindowList().size(), 1);
    e->Chiudi();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.tasti->text(), LegendaPrincipale);
}

TEST_F(IngressiTest, HeaderWindowForTheMainWindowsFlows)
{
    Principale m;
    Copione c;
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) {
        EXPECT_EQ(d.txtNumero->text(), "13");
        EXPECT_EQ(d.txtAnno->text(), "2009");
        d.Avanti();
    });
    // The key returned is the case written, with the number as the user left it.
    EXPECT_EQ(MostraTestataPratica(&m, m, "Nuovo", QString(), "13", "2009", "1"),
              "00000132009"
              "0001");
    EXPECT_EQ(m.strAzione, "OK");
    EXPECT_EQ(conta("Dati", "Chiave = ?",
                    {Variant("00000132009"
                             "0001")}),
              1);
    c.poi<DatiTestataPratica>([](DatiTestataPratica &d) {
        EXPECT_EQ(d.txtCreditore->text(), "Rossi");
        d.Chiudi();
    });
    // Closing the header returns a null string instead of the key, and the caller gets the outcome
    // of a cancellation.
    EXPECT_EQ(MostraTestataPratica(&m, m, "Modifica", k12), QString());
    EXPECT_EQ(m.strAzione, "Annulla");
    // An empty criterion lists everything: the two cases of SetUp, the flagged one included, and
    // 13/2009 written above.
    RisultatoRicerca *l = ApriRicercaPratiche(&m, QString());
    EXPECT_EQ(l->grdRisultato->rows(), 3);
    ChiudiRicercaPratiche();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ElencoAperto(), nullptr);
}

} // namespace
