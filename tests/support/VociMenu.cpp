/*
 * Flattens menu trees depth first into plain lists of actions, which the search and the walk go
 * through. The walk takes its list before it triggers the first item.
 */
#include "support/VociMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace
{

void raccogli(QMenu *m, QList<QAction *> &voci)
{
    for (QAction *a : m->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            raccogli(a->menu(), voci);
        else
            voci << a;
    }
}

} // namespace

QList<QAction *> VociMenu(QWidget *finestra)
{
    QList<QAction *> voci;
    // findChildren also descends into nested menus; the parent test keeps a sub-menu owned by
    // another menu from being gathered twice.
    for (QMenu *m : finestra->findChildren<QMenu *>())
        if (m->parent() == finestra)
            raccogli(m, voci);
    return voci;
}

QAction *VoceMenu(QMenu *menu, const std::function<bool(const QString &didascalia)> &scelta)
{
    QList<QAction *> voci;
    raccogli(menu, voci);
    for (QAction *a : voci)
        if (scelta(a->text().remove(QLatin1Char('&'))))
            return a;
    return nullptr;
}

void PercorriMenu(QWidget *finestra, const QStringList &escluse, const std::function<void(QAction *)> &dopo)
{
    for (QAction *a : VociMenu(finestra)) {
        // Tested at the item's turn, since an earlier item may have hidden or disabled it.
        if (!a->isVisible() || !a->isEnabled() || escluse.contains(a->objectName()))
            continue;
        a->trigger();
        QCoreApplication::processEvents();
        if (dopo)
            dopo(a);
    }
}
