/*
 * Writes and reads back the line of key hints in a main window. Both directions choose the window
 * and the place in the same way, the label named "Tasti" first and the status bar otherwise, so a
 * text read for a given widget comes from where it was written, as long as the windows and their
 * panels stay the same.
 */
#include "common/ui/Legenda.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

const QString LegendaPrincipale = QStringLiteral("F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note");
const QString LegendaFinestra =
    QStringLiteral("F1 = Help  |  F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note  |  "
                   "F8 = Visualizza tassi  |  F9 = Visualizza indici");
const QString LegendaSenzaAiuto = QStringLiteral("F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note  |  "
                                                 "F8 = Visualizza tassi  |  F9 = Visualizza indici");

namespace
{

QLabel *pannello(const QMainWindow *m)
{
    return m->findChild<QLabel *>(QStringLiteral("Tasti"));
}

// The main window around `finestra`; else the one with a key panel; else the first one.
QMainWindow *principale(const QWidget *finestra)
{
    // Starts at `finestra` itself and climbs through dialogs to their parents; a null pointer
    // skips straight to the top-level windows.
    for (const QWidget *w = finestra; w; w = w->parentWidget())
        if (auto *m = qobject_cast<const QMainWindow *>(w))
            return const_cast<QMainWindow *>(m);
    QMainWindow *prima = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMainWindow *>(w)) {
            // With two main windows of which only the second has a panel, the second is returned.
            if (pannello(m))
                return m;
            if (!prima)
                prima = m;
        }
    return prima;
}

} // namespace

void ScriviLegenda(const QString &testo, const QWidget *finestra)
{
    QMainWindow *m = principale(finestra);
    if (!m)
        return;
    if (QLabel *l = pannello(m))
        l->setText(testo);
    else
        m->statusBar()->showMessage(testo);
}

QString LegendaAttuale(const QWidget *finestra)
{
    QMainWindow *m = principale(finestra);
    if (!m)
        return QString();
    if (QLabel *l = pannello(m))
        return l->text();
    // statusBar() creates a bar when the window has none, so even this read can add one; the text
    // is then empty.
    return m->statusBar()->currentMessage();
}
