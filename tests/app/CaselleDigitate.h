#pragma once

// The number boxes and cells of the windows as a user reaches them: each box
// entered, typed into key by key, left with Tab and read from what it shows,
// the same for a number cell of the movements grid; the tables of typed
// figures run over them.

#include "casefile/entry/FinestraGriglia.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <functional>

namespace caselle_test
{

// Types `tasti` into the widget that has the focus.
void digita(const char *tasti)
{
    for (const char *t = tasti; *t; ++t) {
        QWidget *w = QApplication::focusWidget();
        if (*t == '|')
            QTest::keyClick(w, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClick(w, *t);
    }
}

// The width a line edit gives its text: its contents less its margins.
int spazioTesto(const QLineEdit *e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    return r.width() - m.left() - m.right() - 4; // two pixels each side of the text
}

// How a box of a window is reached, typed into, left and read.
struct Strada {
    std::function<void()> entra;                 // the box open to typing, empty
    std::function<void()> esci;                  // the box left (Tab)
    std::function<QString()> testo;              // what it shows
    std::function<QString()> inModifica;         // what the open box holds while typed
    std::function<bool(const QString &)> intero; // the text shown whole
    std::function<void(const QString &)> metti;  // the figure the program writes in it
    // A figure of its text as the user sees it there (a cell of amounts
    // shows its symbol before it); unset: as the text is.
    std::function<QString(const QString &)> vista = {};
};

class CaselleDigitate : public GrigliaInserimenti
{
  protected:
    void SetUp() override
    {
        GrigliaInserimenti::SetUp();
        bytArrotondamentoISTAT = 1;
    }

    // A box of a window: typed into, left with Tab, read from its text.
    static Strada casella(QLineEdit *e)
    {
        return {[e] {
                    e->setFocus(Qt::TabFocusReason);
                    e->selectAll();
                    QTest::keyClick(e, Qt::Key_Delete);
                },
                [e] { QTest::keyClick(e, Qt::Key_Tab); }, [e] { return e->text(); },
                [e] { return e->text(); },
                [e](const QString &t) { return e->fontMetrics().horizontalAdvance(t) <= spazioTesto(e); },
                [e](const QString &t) {
                    e->clearFocus();
                    e->setText(t);
                }};
    }
    // A number cell of the movements grid, in row 2.
    Strada cella(int colonna)
    {
        // The first key typed on the cell opens it over what it held.
        return {[this, colonna] { clic(2, colonna); }, [this] { tasto(Qt::Key_Tab); },
                [this, colonna] { return g().text(2, colonna); },
                [] {
                    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                    return e ? e->text() : QString();
                },
                [this, colonna](const QString &t) {
                    const QString mostrato = colonna == col::Importo
                                                 ? g().amountFormat(2, colonna).symbol + QLatin1Char(' ') + t
                                                 : t;
                    const int margine =
                        g().style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g()) + 1;
                    return g().fontMetrics().horizontalAdvance(mostrato) + 2 * margine <=
                           g().columnWidth(colonna - 1);
                },
                [this, colonna](const QString &t) { g().setText(2, colonna, t); },
                [this, colonna](const QString &t) {
                    return colonna == col::Importo ? g().amountFormat(2, colonna).symbol + QLatin1Char(' ') + t
                                                   : t;
                }};
    }
    // A window shown as the program shows it, at the size it takes on this screen.
    static void mostraFinestra(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        QCoreApplication::processEvents();
    }
};

} // namespace caselle_test

using namespace caselle_test;
