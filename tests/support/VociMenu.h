#pragma once

// The items of a window's menus as the user finds them, and a walk that
// chooses each one in turn.

#include <QList>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// Every item of the menus whose parent is `finestra` (its menu bar), in menu
// order, the items of sub-menus in place of the sub-menu; no separators.
QList<QAction *> VociMenu(QWidget *finestra);

// The item of `menu`, sub-menus included, whose caption without its '&' is
// one `scelta` accepts (the first such); none when no item is.
QAction *VoceMenu(QMenu *menu, const std::function<bool(const QString &didascalia)> &scelta);

// Chooses every item of VociMenu(finestra) that the user can choose (shown
// and enabled) and whose object name is not in `escluse`, one at a time;
// after each the posted events run (the window it opens settles), then
// `dopo` looks at what the item opened.
void PercorriMenu(QWidget *finestra, const QStringList &escluse,
                  const std::function<void(QAction *)> &dopo = {});
