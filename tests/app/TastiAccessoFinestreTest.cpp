// The underlined letters of every window that the main window's menu items
// open inside it: Alt and the letter acts on the window's own control (a
// button is pressed, a label gives the focus to its box) and opens no menu of
// the main window, whose letters Alt reaches too; and no two controls of one
// window share a letter.

#include "app/FinestraPrincipaleCollegata.h"

#include "casefile/record/RecordPratica.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/clsDIALOGS.h"
#include "common/ui/msgform.h"
#include "mainwindow/ui/MDIMain.h"
#include "support/VociMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

namespace
{

// The letter a caption underlines: the one after its single '&'.
QChar sottolineata(const QString &testo)
{
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo[i] != QLatin1Char('&'))
            continue;
        if (testo[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return testo[i + 1].toUpper();
    }
    return {};
}

// A control that shows an underlined letter to the user.
struct Controllo {
    QPointer<QWidget> w;
    QChar lettera;
    QString nome; // for messages: its class, name and caption
};

// The controls of the window that the user sees now with an underlined
// letter: buttons, labels that name their box, group boxes.
QList<Controllo> controlliConLettera(QWidget *finestra)
{
    QList<Controllo> trovati;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        QString testo;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            testo = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            testo = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            testo = g->title();
        const QChar c = sottolineata(testo);
        if (!c.isNull())
            trovati << Controllo{w, c,
                                 QStringLiteral("%1 %2 «%3»")
                                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                          testo.simplified())};
    }
    return trovati;
}

class TastiAccessoFinestre : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        ImpostaAvvioProgrammi([](const QString &) { return true; });
        ImpostaApriFileTesto([](const QString &) { return true; });
        clsDIALOGS::impostaSelettore([](QWidget *, const QString &, const QString &) { return QString(); });
        // A case in the archive: the case list shows it with its buttons available.
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave, Creditore) "
                           "VALUES (12, 2024, 1, ?, 'Rossi Mario');"),
            {dao::Variant(ChiavePratica(12, 2024, 1))});
        // The program's questions on the way to a window take their first
        // button (the backup's "give up?" included, so no folder loop
        // follows); whatever a pressed control asks is refused with the last
        // one, as Esc chooses it.
        risposta = [this](QDialog &d) {
            if (auto *f = qobject_cast<msgform *>(&d)) {
                f->cmdPulsante(tasto ? f->numeroPulsanti() - 1 : 0)->click();
                return f->result();
            }
            d.close();
            return int(QDialog::Rejected);
        };
        ApriFinestraPrincipale();
        finestra->showNormal();
        finestra->activateWindow();
        QApplication::setActiveWindow(finestra);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        FinestraPrincipaleCollegata::TearDown();
        ImpostaAvvioProgrammi({});
        ImpostaApriFileTesto({});
        clsDIALOGS::impostaSelettore({});
    }
    // The open child window shown, the one the menu item opened.
    QMdiSubWindow *figlia() const
    {
        for (QMdiSubWindow *s : finestra->areaMdi()->subWindowList())
            if (s->isVisible() && s->widget())
                return s;
        return nullptr;
    }
    // The letters of the main window's menu bar.
    QString lettereMenu() const
    {
        QString l;
        for (QAction *a : finestra->menuBar()->actions())
            if (a->isVisible())
                l += sottolineata(a->text());
        return l;
    }
    // Presses Alt and the letter of `c` where the focus is, in the child
    // window `s`, and says what went wrong ("" when the control acted and no
    // menu opened). A push button's press is seen and its click held back:
    // what the button does is not this test's business.
    QString premi(QMdiSubWindow *s, const Controllo &c)
    {
        QWidget *bersaglio = c.w;
        auto *etichetta = qobject_cast<QLabel *>(bersaglio);
        auto *pulsante = qobject_cast<QAbstractButton *>(bersaglio);
        // The main window active (a dialog that a press opened and closed
        // may have left none), the focus first on another control of the window.
        finestra->activateWindow();
        QApplication::setActiveWindow(finestra);
        finestra->areaMdi()->setActiveSubWindow(s);
        for (QWidget *x = s->widget()->nextInFocusChain(); x != s->widget(); x = x->nextInFocusChain())
            if (s->widget()->isAncestorOf(x) && x != bersaglio && (!etichetta || x != etichetta->buddy()) &&
                x->isVisible() && x->isEnabled() && (x->focusPolicy() & Qt::TabFocus)) {
                x->setFocus(Qt::TabFocusReason);
                break;
            }
        QCoreApplication::processEvents();
        QWidget *prima = QApplication::focusWidget();
        if (!prima || !s->isAncestorOf(prima))
            return QStringLiteral("the focus is not in the window before the key");
        tasto = true;
        int premuto = 0;
        QMetaObject::Connection collegamento;
        if (pulsante && !pulsante->isCheckable())
            collegamento = QObject::connect(pulsante, &QAbstractButton::pressed, pulsante, [&] {
                ++premuto;
                pulsante->blockSignals(true);
            });
        const bool spuntato = pulsante && pulsante->isChecked();
        QTest::keyClick(prima, Qt::Key(c.lettera.unicode()), Qt::AltModifier);
        QString errore;
        if (QWidget *p = QApplication::activePopupWidget()) {
            errore = QStringLiteral("opened the menu «%1»")
                         .arg(qobject_cast<QMenu *>(p) ? qobject_cast<QMenu *>(p)->title() : p->objectName());
            p->close();
        }
        if (pulsante && !pulsante->isCheckable()) {
            QObject::disconnect(collegamento);
            // The click that follows the press, held back.
            for (int i = 0; i < 50 && pulsante && pulsante->isDown(); ++i)
                QTest::qWait(10);
            if (pulsante)
                pulsante->blockSignals(false);
            if (!premuto && errore.isEmpty())
                errore = QStringLiteral("was not pressed");
        } else if (pulsante) {
            for (int i = 0; i < 50 && pulsante && pulsante->isDown(); ++i)
                QTest::qWait(10);
            const bool attesa = qobject_cast<QRadioButton *>(pulsante) ? true : !spuntato;
            if (pulsante && pulsante->isChecked() != attesa && errore.isEmpty())
                errore = QStringLiteral("was not ticked");
        } else if (etichetta) {
            if (QApplication::focusWidget() != etichetta->buddy() && errore.isEmpty())
                errore = QStringLiteral("did not give the focus to its box");
        } else if (QApplication::focusWidget() == prima && errore.isEmpty()) {
            errore = QStringLiteral("did not take the focus");
        }
        QCoreApplication::processEvents();
        tasto = false;
        return errore;
    }
    bool tasto = false;
};

TEST_F(TastiAccessoFinestre, EveryChildWindowAnswersItsOwnLettersBeforeTheMenus)
{
    const QString menu = lettereMenu();
    ASSERT_TRUE(menu.contains(QLatin1Char('F')) && menu.contains(QLatin1Char('A')) &&
                menu.contains(QLatin1Char('D')))
        << menu.toStdString();
    QStringList viste;
    QStringList guasti;
    int provate = 0;
    PercorriMenu(finestra, {"itmUscita", "itmRecovery"}, [&](QAction *) {
        QMdiSubWindow *s = figlia();
        if (!s) {
            finestra->areaMdi()->closeAllSubWindows();
            return;
        }
        const QString nome = s->widget()->objectName();
        viste << nome;
        // One letter, one control.
        std::map<QChar, QStringList> perLettera;
        const QList<Controllo> controlli = controlliConLettera(s->widget());
        for (const Controllo &c : controlli)
            perLettera[c.lettera] << c.nome;
        for (const auto &[lettera, nomi] : perLettera)
            if (nomi.size() > 1)
                guasti << QStringLiteral("%1: Alt+%2 is shared by %3")
                              .arg(nome, QString(lettera), nomi.join(QStringLiteral(", ")));
        // Each letter from another control of the window.
        for (const Controllo &c : controlli) {
            QPointer<QMdiSubWindow> aperta = s;
            if (!c.w || !aperta)
                break;
            finestra->areaMdi()->setActiveSubWindow(s);
            ++provate;
            const QString errore = premi(s, c);
            if (!errore.isEmpty())
                guasti << QStringLiteral("%1: Alt+%2 on %3 %4").arg(nome, QString(c.lettera), c.nome, errore);
            // Whatever else the key opened goes.
            for (QMdiSubWindow *altra : finestra->areaMdi()->subWindowList())
                if (altra != s)
                    altra->close();
            QCoreApplication::processEvents();
        }
        finestra->areaMdi()->closeAllSubWindows();
        QCoreApplication::processEvents();
    });
    viste.removeDuplicates();
    for (const char *attesa : {"Rivalutazione", "Ammortamento", "Conversione", "RisultatoRicerca"})
        EXPECT_TRUE(viste.contains(QString::fromLatin1(attesa)))
            << attesa << " not reached: " << viste.join(", ").toStdString();
    EXPECT_GT(provate, 20);
    EXPECT_TRUE(guasti.isEmpty()) << guasti.size() << " wrong:\n" << guasti.join("\n").toStdString();
}

} // namespace

namespace
{

// The menu open now, by its title; empty when none is.
QString menuAperto()
{
    auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return m ? m->title() : QString();
}

} // namespace

// Alt, Shift and a menu's letter open that menu, as Alt and the letter do:
// in the main window as the program opens it, and from a child window that
// does not use the letter. Shift held by habit (or by a Caps Lock user) must
// not make the menus deaf.
TEST_F(TastiAccessoFinestre, AltShiftAndAMenuLetterOpenTheMenuAsAltAndTheLetterDo)
{
    QStringList menu;
    for (QAction *a : finestra->menuBar()->actions())
        if (a->isVisible() && a->menu() && !sottolineata(a->text()).isNull())
            menu << a->text();
    ASSERT_GE(menu.size(), 5);
    const auto prova = [&](const QString &dove, QWidget *figlia = nullptr) {
        QStringList guasti;
        for (const QString &voce : menu) {
            const QChar lettera = sottolineata(voce);
            // A letter the window the user is in uses is that window's.
            bool sua = false;
            for (const Controllo &c : figlia ? controlliConLettera(figlia) : QList<Controllo>())
                sua = sua || c.lettera == lettera;
            if (sua)
                continue;
            for (const Qt::KeyboardModifiers tasti : {Qt::KeyboardModifiers(Qt::AltModifier),
                                                      Qt::AltModifier | Qt::ShiftModifier}) {
                QWidget *dove = QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : static_cast<QWidget *>(finestra);
                QTest::keyClick(dove, Qt::Key(lettera.unicode()), tasti);
                const QString aperto = menuAperto();
                if (aperto != voce)
                    guasti << QStringLiteral("%1%2: opened «%3» instead of «%4»")
                                  .arg(tasti & Qt::ShiftModifier ? QStringLiteral("Alt+Shift+")
                                                                 : QStringLiteral("Alt+"),
                                       QString(lettera), aperto, voce);
                // Esc closes the menu, and a second one leaves the menu bar.
                for (int i = 0; i < 2; ++i)
                    if (QWidget *p = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                         : QApplication::focusWidget())
                        QTest::keyClick(p, Qt::Key_Escape);
                QApplication::setActiveWindow(finestra);
                QCoreApplication::processEvents();
                if (figlia && !figlia->isAncestorOf(QApplication::focusWidget()))
                    figlia->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            }
        }
        return guasti.isEmpty() ? QString() : dove + QStringLiteral(":\n") + guasti.join(QLatin1Char('\n'));
    };
    const QString comeSiApre = prova(QStringLiteral("the main window as it opens"));
    EXPECT_TRUE(comeSiApre.isEmpty()) << comeSiApre.toStdString();

    // In a window inside the main window, the focus in one of its boxes.
    finestra->findChild<QAction *>(QStringLiteral("itmConversione"))->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow *s = figlia();
    ASSERT_TRUE(s);
    finestra->areaMdi()->setActiveSubWindow(s);
    s->widget()->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(s->isAncestorOf(QApplication::focusWidget()));
    const QString dallaFiglia = prova(QStringLiteral("the converter"), s->widget());
    EXPECT_TRUE(dallaFiglia.isEmpty()) << dallaFiglia.toStdString();
}
