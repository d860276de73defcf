/*
 * Checks the program's message boxes, its yes/no question and its own message form without anyone
 * at the screen. A test installs a function that receives the dialog in place of exec(), inspects
 * it or presses a key, and returns the answer the caller then gets. The layout and focus tests
 * build the form directly instead. The installed function, the title strings, the beep counter and
 * an environment variable belong to the whole process, so tests compare against a starting value
 * or put things back.
 */
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/msgform.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs every modal dialog through `f` instead of exec() while alive.
struct Esecutore
{
    explicit Esecutore(EsecutoreDialogo f) { ImpostaEsecutoreDialoghi(std::move(f)); }
    // Installs an empty function, not the one that was there before, so two of these must not
    // overlap: the end of one would also switch off the other.
    ~Esecutore() { ImpostaEsecutoreDialoghi({}); }
};

int premiTasto(QDialog &d, QWidget *bersaglio, Qt::Key tasto)
{
    d.show();
    // keyClick delivers the key before it returns, so result() can be read at once. With no target
    // the key goes to the dialog itself.
    QTest::keyClick(bersaglio ? bersaglio : &d, tasto);
    return d.result();
}
} // namespace

TEST(MsgBox, IconTitleButtonAndBeep)
{
    QString titolo, testo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    int pulsanti = 0;
    // The values are copied out because the checks run after the message function has returned,
    // when the box may be gone.
    Esecutore e([&](QDialog &d) {
        auto &box = static_cast<QMessageBox &>(d);
        titolo = box.windowTitle();
        testo = box.text();
        icona = box.icon();
        pulsanti = int(box.buttons().size());
        return int(QMessageBox::Ok);
    });
    // The counter runs on across tests, so only the difference from this value means anything.
    const int prima = ContatoreSegnaliAcustici();
    MsgAttenzione("Riga uno\rRiga due");
    EXPECT_EQ(ContatoreSegnaliAcustici(), prima + 1);
    EXPECT_EQ(titolo, strTitoloMessaggi);
    EXPECT_EQ(testo, "Riga uno\nRiga due");
    EXPECT_EQ(icona, QMessageBox::Warning);
    EXPECT_EQ(pulsanti, 1);
    MsgErrore("x", false);
    // Still one beep in all: passing false keeps the second message silent.
    EXPECT_EQ(ContatoreSegnaliAcustici(), prima + 1);
    EXPECT_EQ(icona, QMessageBox::Critical);
    MsgInformazione("y", false);
    EXPECT_EQ(icona, QMessageBox::Information);
}

// A message of a line per case (a restore of 1.500 cases, a computation warning
// of every holiday it met) keeps its buttons within the screen, and the whole
// text can still be read by scrolling; a short message is the plain box.
TEST(MsgBox, ALongTextScrollsInsideABoxThatFitsTheScreen)
{
    QStringList righe;
    for (int i = 1; i <= 1500; ++i)
        righe << QStringLiteral("pratica %1/2020: ripristinata come nuova pratica").arg(i);
    // Joined with a bare carriage return, the separator callers use; the box is expected to show
    // line feeds.
    const QString lungo = righe.join(QLatin1Char('\r'));

    struct Visto
    {
        bool entro = false, pulsanteVisibile = false, pannello = false;
        QString testo, testoPannello;
    };
    auto guarda = [](QDialog &d, Visto &v) {
        auto &box = static_cast<QMessageBox &>(d);
        box.show();
        // Lets pending show and layout events run, so that the geometry read below is the settled
        // one.
        QApplication::processEvents();
        const QRect schermo = box.screen()->availableGeometry();
        v.entro = box.frameGeometry().height() <= schermo.height() && box.frameGeometry().width() <= schermo.width();
        const QList<QAbstractButton *> pulsanti = box.buttons();
        // Starts false for a box without buttons, which the loop below would otherwise let pass.
        v.pulsanteVisibile = !pulsanti.isEmpty();
        for (QAbstractButton *p : pulsanti) {
            // A button's position is relative to its parent, so it is mapped to the box first.
            // isVisible() alone is also true for a button lying outside the box's rectangle.
            const QRect r(p->mapTo(&box, QPoint(0, 0)), p->size());
            v.pulsanteVisibile = v.pulsanteVisibile && p->isVisible() && box.rect().contains(r);
        }
        v.testo = box.text();
        auto *pannello = box.findChild<QScrollArea *>();
        v.pannello = pannello && pannello->isVisible();
        // Stays null when there is no scroll area, as for the short message, and testoPannello is
        // then left empty.
        if (auto *l = pannello ? qobject_cast<QLabel *>(pannello->widget()) : nullptr)
            v.testoPannello = l->text();
        box.hide();
    };

    Visto info, domanda, breve;
    {
        Esecutore e([&](QDialog &d) {
            guarda(d, info);
            return int(QMessageBox::Ok);
        });
        MsgInformazione(lungo, false);
    }
    {
        Esecutore e([&](QDialog &d) {
            guarda(d, domanda);
            return int(QMessageBox::No);
        });
        DomandaSiNo(nullptr, lungo);
    }
    {
        Esecutore e([&](QDialog &d) {
            guarda(d, breve);
            return int(QMessageBox::Ok);
        });
        MsgAttenzione(QStringLiteral("Il ripristino è stato eseguito."), false);
    }
    const QString atteso = righe.join(QLatin1Char('\n'));
    for (const Visto *v : {&info, &domanda}) {
        EXPECT_TRUE(v->entro);
        EXPECT_TRUE(v->pulsanteVisibile);
        EXPECT_TRUE(v->pannello);
        // text() must still give the whole message even though the scroll area is what displays
        // it.
        EXPECT_EQ(v->testo, atteso);
        EXPECT_EQ(v->testoPannello, atteso);
    }
    EXPECT_TRUE(breve.entro);
    EXPECT_TRUE(breve.pulsanteVisibile);
    EXPECT_FALSE(breve.pannello);
}

// Before anything that cannot be undone: Enter and Esc answer No.
TEST(DomandaSiNo, EnterAndEscAnswerNoOnlyYesConfirms)
{
    // The question takes its title from this global, unlike the plain messages, which use
    // strTitoloMessaggi. It is cleared at the end for the tests that follow.
    strTitoloVersione = QStringLiteral("Vestro Zuzovirez v1.0.0");
    QString titolo, testo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    // Qt has separate codes for the main Enter key (Key_Return) and the keypad's (Key_Enter).
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        Esecutore e([&](QDialog &d) {
            auto &box = static_cast<QMessageBox &>(d);
            titolo = box.windowTitle();
            testo = box.text();
            icona = box.icon();
            return premiTasto(d, nullptr, tasto);
        });
        EXPECT_FALSE(DomandaSiNo(nullptr, "Si conferma\rl'eliminazione?")) << tasto;
    }
    EXPECT_EQ(titolo, strTitoloVersione);
    EXPECT_EQ(testo, "Si conferma\nl'eliminazione?");
    EXPECT_EQ(icona, QMessageBox::Question);
    Esecutore si([](QDialog &d) {
        auto &box = static_cast<QMessageBox &>(d);
        d.show();
        // Yes has to be clicked explicitly, since Enter would answer No.
        box.button(QMessageBox::Yes)->click();
        return d.result();
    });
    EXPECT_TRUE(DomandaSiNo(nullptr, "Procedere?"));
    strTitoloVersione.clear();
}

TEST(Messaggio, EnterEscAndCloseBox)
{
    // The answer is the zero-based position in this list: 0 for Si, 1 for No.
    const QStringList siNo{" Si ", "  No  "};
    {
        Esecutore e([](QDialog &d) {
            auto &f = static_cast<msgform &>(d);
            return premiTasto(d, f.cmdPulsante(0), Qt::Key_Return);
        });
        EXPECT_EQ(Messaggio("Procedere?", "Titolo", 2, true, 0, false, siNo), 0);
    }
    {
        Esecutore e([](QDialog &d) {
            auto &f = static_cast<msgform &>(d);
            // The key is sent to the first button, yet the answer must be 1: Esc does not take the
            // button it was pressed on.
            return premiTasto(d, f.cmdPulsante(0), Qt::Key_Escape);
        });
        EXPECT_EQ(Messaggio("Procedere?", "Titolo", 2, true, 0, false, siNo), 1);
    }
    {
        // The close box is the safe answer too, never the first button.
        Esecutore e([](QDialog &d) {
            d.show();
            d.close();
            return d.result();
        });
        EXPECT_EQ(Messaggio("Procedere?", "Titolo", 2, true, 0, false, siNo), 1);
        // Three labels give 2, which shows that closing picks the last button and not simply the
        // second.
        EXPECT_EQ(Messaggio("Tre?", "Titolo", 2, true, 0, false, {"A", "B", "C"}), 2);
    }
    {
        Esecutore e([](QDialog &d) {
            auto &f = static_cast<msgform &>(d);
            return premiTasto(d, f.cmdPulsante(1), Qt::Key_Space);
        });
        EXPECT_EQ(Messaggio("Procedere?", "Titolo", 2, true, 1, false, {"Prosegui", "Annulla"}), 1);
    }
}

TEST(Messaggio, FocusAndTabOrderStartAtTheFocusButton)
{
    msgform f;
    f.arrPulsanti = {"Uno", "Due", "Tre"};
    f.intPulsanteConFuoco = 2;
    f.strMessaggio = "Scegliere";
    f.show();
    // Focus can be checked only once the window is active; before that focusWidget() may be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.cmdPulsante(2));
    EXPECT_TRUE(f.cmdPulsante(2)->isDefault());
    // Focus starts on button 2, so the first Tab wraps round to 0 and the third comes back to 2.
    for (int atteso : {0, 1, 2}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.cmdPulsante(atteso));
    }
    f.close();
}

TEST(Messaggio, LayoutGrowsWithMessageAndButtons)
{
    msgform uno;
    uno.arrPulsanti = {"OK"};
    uno.strMessaggio = "Breve";
    // Carica() lays the form out without showing it, so the texts must be set before it is called.
    uno.Carica();
    QPushButton *b = uno.cmdPulsante(0);
    // Sizes are in twips at 15 to the pixel: the minimum width of 1245 is 83 pixels.
    EXPECT_GE(b->width(), 1245 / 15);
    EXPECT_LE(std::abs((uno.width() - b->width()) / 2 - b->x()), 1); // centred

    msgform lungo;
    lungo.arrPulsanti = {"OK"};
    lungo.strMessaggio = "1\r2\r3\r4\r5\r6\r7\r8\r9\r10";
    lungo.Carica();
    EXPECT_GT(lungo.height(), uno.height());
    // Label top 240 twips + label height + 2000 twips.
    EXPECT_NEAR(lungo.height(), (240 + 2000) / 15 + lungo.lblMessaggio()->height(), 1);

    msgform largo;
    largo.arrPulsanti = {"Prima scelta molto lunga", "Seconda scelta molto lunga", "Terza scelta molto lunga",
                         "Quarta scelta molto lunga"};
    largo.strMessaggio = "x";
    largo.Carica();
    EXPECT_GT(largo.width(), uno.width());
    // The gap runs from one button's right edge to the next one's left: 150 twips, or 10 pixels.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(largo.cmdPulsante(i)->x() - (largo.cmdPulsante(i - 1)->x() + largo.cmdPulsante(i - 1)->width()),
                    150 / 15, 1);
    // The label takes the form's width less 1180 twips, 78 pixels after truncation.
    EXPECT_EQ(largo.lblMessaggio()->width(), largo.width() - (930 + 250) / 15);
}

TEST(Messaggio, UnattendedRunsTakeTheSafeAnswer)
{
    // No executor is installed here: with the variable set, both calls must return by themselves,
    // and the question gives the same answer as Esc.
    qputenv("VESTRO_NO_DIALOGS", "1");
    const int r = Messaggio("Cancellare?", "Titolo", 2, true, 0, false, {" Si ", "  No  "});
    MsgInformazione("Fatto", false);
    // Removed before the check, so that later tests in the same process get their dialogs again.
    qunsetenv("VESTRO_NO_DIALOGS");
    EXPECT_EQ(r, 1);
}
