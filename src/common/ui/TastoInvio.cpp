#include "common/ui/TastoInvio.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

const QKeyEvent *InvioPremuto(QEvent *e, Qt::KeyboardModifiers senza)
{
    if (e->type() != QEvent::KeyPress)
        return nullptr;
    const auto *k = static_cast<const QKeyEvent *>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return nullptr;
    return k->modifiers() & senza ? nullptr : k;
}

namespace
{

// Enter on the push button that has the focus presses it, as Space does, in
// every window: the windows give their buttons no default role (Enter in a
// box moves on), so without this the key would do nothing on a button.
class InvioSulPulsante : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QKeyEvent *k =
            InvioPremuto(e, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!k)
            return false;
        auto *pulsante = qobject_cast<QPushButton *>(o);
        if (!pulsante || !pulsante->hasFocus() || !pulsante->isEnabled() || !pulsante->isVisible())
            return false;
        if (!k->isAutoRepeat()) // a key held down presses once
            pulsante->click();
        return true;
    }
};

} // namespace

void InstallaInvioSulPulsante(QCoreApplication &app)
{
    const QString nome = QStringLiteral("InvioSulPulsante");
    if (app.findChild<QObject *>(nome, Qt::FindDirectChildrenOnly))
        return;
    auto *filtro = new InvioSulPulsante(&app);
    filtro->setObjectName(nome);
    app.installEventFilter(filtro);
}
