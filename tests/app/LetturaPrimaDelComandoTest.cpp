// A command acts only on what the user typed, read whole. The user types a
// figure over the one a box holds and, without leaving the box, presses a
// command: by its access key, a click, Enter, a function key, Esc, the
// window's close box, a click on a caption of the case's summary. Each road
// first reads the box as leaving it reads it: a whole figure is taken (and
// shown in the box's form), an unfinished one ("12 3") is said in words, the
// box goes back to the figure it held and the command does not act; a date
// that does not exist is refused as leaving refuses it. Never a step moved
// on, a case saved or a window closed over a figure the user did not leave.

#include "CaselleDigitate.h"

#include "calculators/ui/Rivalutazione.h"
#include "common/core/Date.h"
#include "common/ui/Tasti.h"
#include "tables/ui/TassiUsura.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace
{

// "Il numero "12 3" è incompleto …", the box back to `tenuto` (empty: the
// box back to nothing).
QString incompleto(const QString &tenuto)
{
    return QStringLiteral("Il numero \"12 3\" è incompleto: il punto e lo spazio separano le migliaia solo fra "
                          "gruppi di tre cifre, come in 1.234.567,89. ") +
           (tenuto.isEmpty() ? QStringLiteral("La casella torna vuota.")
                             : QStringLiteral("La casella torna a %1.").arg(tenuto));
}

// The key `k` (with `m`) to the widget that has the focus, then every click
// an access key started.
void attendiPulsanti();
void premiTasto(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    attendiPulsanti();
}

// Every click an access key started (a button pressed by its letter is
// clicked a moment later, as it shows itself pressed).
void attendiPulsanti()
{
    for (int i = 0; i < 50; ++i) {
        bool premuto = false;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isDown())
                premuto = true;
        if (!premuto)
            break;
        QTest::qWait(10);
    }
    QCoreApplication::processEvents();
}

// The window's close box, as the desktop sends it.
void chiudiDalBordo(QWidget &w)
{
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(&w, &e); // as the desktop delivers it (sendEvent would make it the program's own)
}

// A road from the box to a command; `lascia`: the road leaves the box (Tab),
// which is no command.
struct Strada {
    const char *nome;
    std::function<void()> premi;
    bool lascia = false;
};

class LetturaPrimaDelComando : public CaselleDigitate
{
  protected:
    // The roads of the case window, at step `passo`.
    static std::vector<Strada> stradePratica(DatiPratica &w, Utente &u, int passo)
    {
        return {{"Alt+A (Avanti)", [] { premiTasto(Qt::Key_A, Qt::AltModifier); }},
                {"a click on Avanti", [&w] { QTest::mouseClick(w.cmdMenu_Nuovo[1], Qt::LeftButton); }},
                {"Enter", [] { premiTasto(Qt::Key_Return); }},
                {"Alt+R (Registra)", [] { premiTasto(Qt::Key_R, Qt::AltModifier); }},
                {"a click on Registra", [&w] { QTest::mouseClick(w.cmdMenu_Nuovo[7], Qt::LeftButton); }},
                {"F9 (the index tables)", [] { premiTasto(Qt::Key_F9); }},
                {"Esc", [] { premiTasto(Qt::Key_Escape); }},
                {"the window's close box", [&w] { chiudiDalBordo(w); }},
                {"a click on another step's caption in the summary", [&u, passo] { u.riga(passo == 0 ? 1 : 0); }},
                {"a click on the movements' tab", [&w] { QTest::mouseClick(w.cmdTab[1], Qt::LeftButton); }},
                {"Tab", [] { premiTasto(Qt::Key_Tab); }, true}};
    }
    // Steps 0 (the capital, 10.000,00) and, for `passo` 1, 1 (the gross
    // amount, 15.000,00) typed and left by Tab, then a click back into the
    // box of step `passo`, which selects its figure, and `digitato` typed.
    static QLineEdit *digitaNelPasso(DatiPratica &w, Utente &u, int passo, const char *digitato)
    {
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        QLineEdit *box = w.txtCapitale;
        if (passo == 1) {
            u.avanti();
            u.scrivi(w.txtPrecetto, QStringLiteral("15000"));
            box = w.txtPrecetto;
        }
        QTest::mouseClick(box, Qt::LeftButton);
        QCoreApplication::processEvents();
        digita(digitato);
        QCoreApplication::processEvents();
        return box;
    }
};

// The road: "12 3" typed over the capital or the gross amount, then
// any command. The words of the unfinished figure, the box back to the
// figure the user left, the case keeping it, the step where it was, the
// window open; no other message (no empty amount refused, no empty start
// date, no question about saving).
TEST_F(LetturaPrimaDelComando, AnUnfinishedFigureOfAStepIsSaidAndNoCommandActs)
{
    struct Passo {
        int passo;
        const char *tenuto;
        double figura;
    };
    for (const Passo &p : {Passo{0, "€ 10.000,00", 10000}, Passo{1, "€ 15.000,00", 15000}}) {
        for (size_t s = 0;; ++s) {
            bool finite = false;
            nuovaPraticaVuota();
            ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
                const std::vector<Strada> strade = stradePratica(w, u, p.passo);
                if (s >= strade.size()) {
                    finite = true;
                    return;
                }
                const Strada &strada = strade[s];
                SCOPED_TRACE(testing::Message() << "step " << p.passo << ", " << strada.nome);
                QLineEdit *box = digitaNelPasso(w, u, p.passo, "12 3");
                ASSERT_EQ(QApplication::focusWidget(), box);
                ASSERT_EQ(box->text(), QStringLiteral("12 3"));
                dialoghi.testi.clear();
                strada.premi();
                QCoreApplication::processEvents(); // a message is shown once the key or click is over
                EXPECT_EQ(dialoghi.testi, QStringList{incompleto(QString::fromUtf8(p.tenuto))});
                EXPECT_EQ(box->text(), QString::fromUtf8(p.tenuto));
                EXPECT_EQ(p.passo == 0 ? w.guida().c.txtCapitale : w.guida().c.txtPrecetto, p.figura);
                EXPECT_EQ(u.passo(), p.passo);
                EXPECT_EQ(w.schedaCorrente(), 0);
                EXPECT_TRUE(w.isVisible());
                EXPECT_FALSE(PraticaCorrente.PraticaSalvata);
                // The user finds the cursor where the figure is to be typed again.
                if (!strada.lascia)
                    EXPECT_EQ(QApplication::focusWidget(), box);
            }));
            if (finite)
                break;
        }
    }
}

// A whole figure typed over the gross amount is the step's, whatever the
// road: Alt+A, a click on Avanti and Enter move on with 20.000,00; F9 leaves
// the step where it is, the box showing the figure in its form.
TEST_F(LetturaPrimaDelComando, AWholeFigureOfAStepIsTakenByEveryCommand)
{
    struct Caso {
        const char *strada;
        std::function<void(DatiPratica &)> premi;
        int passo;
    };
    const Caso casi[] = {
        {"Alt+A", [](DatiPratica &) { premiTasto(Qt::Key_A, Qt::AltModifier); }, 2},
        {"a click on Avanti", [](DatiPratica &w) { QTest::mouseClick(w.cmdMenu_Nuovo[1], Qt::LeftButton); }, 2},
        {"Enter", [](DatiPratica &) { premiTasto(Qt::Key_Return); }, 2},
        {"F9", [](DatiPratica &) { premiTasto(Qt::Key_F9); }, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.strada);
        nuovaPraticaVuota();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            QLineEdit *box = digitaNelPasso(w, u, 1, "20.000");
            dialoghi.testi.clear();
            c.premi(w);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialoghi.testi, QStringList());
            EXPECT_EQ(w.guida().c.txtPrecetto, 20000.0);
            EXPECT_EQ(u.passo(), c.passo);
            EXPECT_EQ(box->text(), QStringLiteral("€ 20.000,00"));
        }));
    }
}

// A start date that does not exist, typed in step 2 and not left: every
// command refuses it as leaving the box does (the box emptied), and the step
// stays.
TEST_F(LetturaPrimaDelComando, ADateThatDoesNotExistIsRefusedBeforeEveryCommand)
{
    const std::pair<const char *, std::function<void()>> strade[] = {
        {"Alt+A", [] { premiTasto(Qt::Key_A, Qt::AltModifier); }},
        {"Enter", [] { premiTasto(Qt::Key_Return); }},
        {"F9", [] { premiTasto(Qt::Key_F9); }},
    };
    for (const auto &[nome, premi] : strade) {
        SCOPED_TRACE(nome);
        nuovaPraticaVuota();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.scrivi(w.txtCapitale, QStringLiteral("10000"));
            u.avanti();
            u.avanti();
            ASSERT_EQ(u.passo(), 2);
            w.txtDataInizio->setFocus(Qt::TabFocusReason);
            digita("31022010");
            QCoreApplication::processEvents();
            dialoghi.testi.clear();
            premi();
            QCoreApplication::processEvents();
            EXPECT_EQ(dialoghi.testi,
                      QStringList{QStringLiteral("La data 31-02-2010 è inesistente: febbraio 2010 ha 28 giorni")});
            EXPECT_EQ(TestoCampoData(w.txtDataInizio), MascheraDataVuota);
            EXPECT_EQ(u.passo(), 2);
        }));
    }
}

// The quick revaluation, its dates filled, "12 3" typed in the euro box and
// a command pressed at once: the box's words, the box empty again as it was,
// and nothing computed, never "I campi sottoindicati sono obbligatori" with
// the cursor sent to the lire box and "12 3" left unsaid.
TEST_F(LetturaPrimaDelComando, AnUnfinishedFigureOfTheQuickRevaluationStopsItsCommands)
{
    struct Caso {
        const char *strada;
        std::function<void(Rivalutazione &)> premi;
    };
    const Caso casi[] = {
        {"Alt+C (Calcola)", [](Rivalutazione &) { premiTasto(Qt::Key_C, Qt::AltModifier); }},
        {"a click on Calcola", [](Rivalutazione &f) { QTest::mouseClick(f.cmdMenu_Nuovo[0], Qt::LeftButton); }},
        {"Alt+H (Chiudi)", [](Rivalutazione &) { premiTasto(Qt::Key_H, Qt::AltModifier); }},
        {"a click on Chiudi", [](Rivalutazione &f) { QTest::mouseClick(f.cmdMenu_Nuovo[1], Qt::LeftButton); }},
        {"the window's close box", [](Rivalutazione &f) { chiudiDalBordo(f); }},
        {"F9", [](Rivalutazione &) { premiTasto(Qt::Key_F9); }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.strada);
        Rivalutazione f;
        mostraFinestra(f);
        casella(f.txtDataInizio).metti(QStringLiteral("01-01-2010"));
        casella(f.txtDataFine).metti(QStringLiteral("31-12-2015"));
        f.txtSommaE->setFocus(Qt::TabFocusReason);
        digita("12 3");
        QCoreApplication::processEvents();
        dialoghi.testi.clear();
        c.premi(f);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialoghi.testi, QStringList{incompleto(QString())});
        EXPECT_EQ(f.txtSommaE->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), f.txtSommaE);
        EXPECT_TRUE(f.isVisible());
        f.txtSommaE->clear();
        f.close();
    }
}

// A table's entry: the usury threshold's least amount, "12 3" typed over
// 1.000,00 and the row registered or the window closed at once.
TEST_F(LetturaPrimaDelComando, AnUnfinishedFigureOfATableEntryStopsItsCommands)
{
    struct Caso {
        const char *strada;
        std::function<void(tabelle::AggUsura &)> premi;
    };
    const Caso casi[] = {
        {"Alt+R (Registra)", [](tabelle::AggUsura &) { premiTasto(Qt::Key_R, Qt::AltModifier); }},
        {"a click on Registra", [](tabelle::AggUsura &f) { QTest::mouseClick(f.cmdMenu[0], Qt::LeftButton); }},
        {"Enter", [](tabelle::AggUsura &) { premiTasto(Qt::Key_Return); }},
        {"the window's close box", [](tabelle::AggUsura &f) { chiudiDalBordo(f); }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.strada);
        tabelle::AggUsura f;
        mostraFinestra(f);
        casella(f.txtImportoMinimo).metti(QStringLiteral("1.000,00"));
        f.txtImportoMinimo->setFocus(Qt::TabFocusReason);
        f.txtImportoMinimo->selectAll();
        digita("12 3");
        QCoreApplication::processEvents();
        dialoghi.testi.clear();
        c.premi(f);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialoghi.testi, QStringList{incompleto(QStringLiteral("1.000,00"))});
        EXPECT_EQ(f.txtImportoMinimo->text(), QStringLiteral("1.000,00"));
        EXPECT_TRUE(f.isVisible());
        f.close();
    }
}

// The key `k` (with `m`) as the system sends it: to the window the user
// types in, which hands it to the box it last gave the cursor; then every
// click an access key started.
void tastoAllaFinestra(QWidget &f, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(f.windowHandle(), Qt::Key(k), m);
    QCoreApplication::processEvents();
    attendiPulsanti();
}
void digitaAllaFinestra(QWidget &f, const char *tasti)
{
    for (const char *t = tasti; *t; ++t) {
        QTest::keyClick(f.windowHandle(), *t);
        QCoreApplication::processEvents();
    }
}
// A click on `w` as the system sends it: to its window first.
void clicAllaFinestra(QWidget &f, QWidget *w)
{
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, w->mapTo(&f, w->rect().center()));
    QCoreApplication::processEvents();
}

// The tester's road on a desktop: "12 3" in the euro box and Alt+C (or Tab)
// says the figure is unfinished; OK closes the message, which has no window
// of its own, so the desktop gives the focus back to none (as the offscreen
// display does too). The user types on without a click into the box: every
// command reads what is typed again, as it did the first time.
TEST_F(LetturaPrimaDelComando, AfterTheUnfinishedFigureIsSaidTheUserTypesOnAndCommandsReadTheBoxAgain)
{
    QStringList messaggi;
    usaEsecutore([this, &messaggi](QDialog &d) {
        auto *m = qobject_cast<QMessageBox *>(&d);
        if (!m)
            return dialoghi.esegui(d);
        messaggi << m->text();
        // OK pressed by Enter once the message is on screen and active.
        std::function<void(int)> chiudi = [m, &chiudi](int tentativi) {
            QTimer::singleShot(0, m, [m, &chiudi, tentativi] {
                if (!m->isActiveWindow() && tentativi > 0)
                    return chiudi(tentativi - 1);
                QWidget *fuoco = QApplication::focusWidget();
                QTest::keyClick(fuoco && fuoco->window() == m ? fuoco : static_cast<QWidget *>(m), Qt::Key_Return);
            });
        };
        chiudi(500);
        return m->exec();
    });
    struct Prima {
        const char *strada;
        int tasto;
        Qt::KeyboardModifiers modi;
    };
    const Prima prime[] = {{"first said by Alt+C", Qt::Key_C, Qt::AltModifier},
                           {"first said by Tab", Qt::Key_Tab, Qt::NoModifier}};
    struct Poi {
        const char *strada;
        std::function<void(Rivalutazione &)> premi;
    };
    const Poi poi[] = {
        {"then Alt+C (Calcola)", [](Rivalutazione &f) { tastoAllaFinestra(f, Qt::Key_C, Qt::AltModifier); }},
        {"then Alt+H (Chiudi)", [](Rivalutazione &f) { tastoAllaFinestra(f, Qt::Key_H, Qt::AltModifier); }},
        {"then a click on Calcola", [](Rivalutazione &f) { clicAllaFinestra(f, f.cmdMenu_Nuovo[0]); }},
        {"then a click on Chiudi", [](Rivalutazione &f) { clicAllaFinestra(f, f.cmdMenu_Nuovo[1]); }},
        {"then Tab", [](Rivalutazione &f) { tastoAllaFinestra(f, Qt::Key_Tab); }},
    };
    for (const Prima &p : prime)
        for (const Poi &c : poi) {
            SCOPED_TRACE(std::string(p.strada) + ", " + c.strada);
            Rivalutazione f;
            mostraFinestra(f);
            casella(f.txtDataInizio).metti(QStringLiteral("01-01-2020"));
            casella(f.txtDataFine).metti(QStringLiteral("17-12-2026"));
            f.txtSommaE->setFocus(Qt::TabFocusReason);
            digita("12 3");
            messaggi.clear();
            tastoAllaFinestra(f, p.tasto, p.modi);
            ASSERT_EQ(messaggi, QStringList{incompleto(QString())});
            EXPECT_EQ(f.txtSommaE->text(), QString());
            // Typed on into the box the window shows the cursor in.
            auto *box = qobject_cast<QLineEdit *>(f.focusWidget());
            ASSERT_NE(box, nullptr);
            box->selectAll();
            const QString tenuto = box->text();
            digitaAllaFinestra(f, "12 3");
            // The twin of a text that holds no figure holds none.
            if (box == f.txtSommaE)
                EXPECT_EQ(f.txtSomma->text(), QString());
            messaggi.clear();
            c.premi(f);
            EXPECT_EQ(messaggi, QStringList{incompleto(tenuto)});
            EXPECT_EQ(box->text(), tenuto);
            EXPECT_TRUE(f.isVisible());
            // A whole figure typed on in the euro box, where the message
            // left the cursor, and left by Tab is taken and shown in its
            // form, the lire twin at the fixed rate (500 × 1.936,27).
            if (f.focusWidget() == f.txtSommaE) {
                box->selectAll();
                digitaAllaFinestra(f, "500");
                messaggi.clear();
                tastoAllaFinestra(f, Qt::Key_Tab);
                EXPECT_EQ(messaggi, QStringList());
                EXPECT_EQ(f.txtSommaE->text(), QStringLiteral("500,00"));
                EXPECT_EQ(f.txtSomma->text(), QStringLiteral("968.135"));
            }
            f.txtSommaE->clear();
            f.txtSomma->clear();
            f.close();
        }
}

} // namespace
