/*
 * Places program windows inside the main window's MDI area and builds the calendar button of date
 * fields. A window shown for the first time is wrapped in a sub-window, and its parent then tells
 * later calls that it needs no second one. Without an MDI area the window is shown at top level.
 */
#include "common/ui/FinestreFiglie.h"
#include "common/ui/UscitaCampo.h"

#include "common/ui/Cal.h"
#include "common/ui/Messaggi.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

QMdiArea *AreaMdi(QWidget *principale)
{
    if (!principale)
        return nullptr;
    if (auto *a = qobject_cast<QMdiArea *>(principale))
        return a;
    if (auto *m = qobject_cast<QMainWindow *>(principale))
        if (auto *a = qobject_cast<QMdiArea *>(m->centralWidget()))
            return a;
    // Last resort: searches the whole widget tree below, for an area nested deeper than the
    // central widget.
    return principale->findChild<QMdiArea *>();
}

void MostraFiglia(QWidget *principale, QWidget *finestra)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(finestra->parentWidget())) {
        sub->show();
        finestra->show();
        sub->raise();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    if (QMdiArea *area = AreaMdi(principale)) {
        QMdiSubWindow *sub = area->addSubWindow(finestra);
        // Closing the sub-window destroys it together with `finestra`, its child by now, so a
        // caller must not use a plain pointer to it afterwards.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(finestra->windowTitle());
        sub->setWindowIcon(finestra->windowIcon());
        sub->show();
        finestra->show();
        area->setActiveSubWindow(sub);
        return;
    }
    // Changing the window flag hides the widget, so show() has to come after it.
    finestra->setWindowFlag(Qt::Window, true);
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
}

QToolButton *CreaPulsanteCalendario(QWidget *padre, QLineEdit *campo, const QString &nome)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Calendario"));
    b->setFocusPolicy(Qt::NoFocus);
    // The calendar writes the box's date: what the box holds is not read first.
    ScriveNellaCasella(b, campo);
    // With `campo` as context the connection ends when the field is destroyed, so the lambda never
    // runs on a dead pointer.
    QObject::connect(b, &QToolButton::clicked, campo, [campo] {
        Cal cal(campo->window());
        cal.txt = campo;
        EseguiDialogo(cal);
        campo->setFocus();
    });
    return b;
}
