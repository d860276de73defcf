#include "common/ui/UscitaCampo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace
{

// True while a check runs or the focus is being put back: the moves they
// cause are none of the user's.
bool inCorso = false;

// The window a user sees a control in: a sub-window of the main window is a
// window of its own.
const QWidget *finestraDi(const QWidget *w)
{
    while (w && !w->isWindow() && !qobject_cast<const QMdiSubWindow *>(w))
        w = w->parentWidget();
    return w;
}

bool mossaDellUtente(Qt::FocusReason r)
{
    switch (r) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false; // another window, a menu or a popup took the focus
    }
}

// Drops the mouse press that moved the focus to a refused button: it is
// delivered once the check has returned, within the same event.
class PressioneScartata : public QObject
{
  public:
    explicit PressioneScartata(QWidget *pulsante) : QObject(pulsante)
    {
        pulsante->installEventFilter(this);
        QTimer::singleShot(0, this, [this, pulsante] {
            pulsante->removeEventFilter(this);
            deleteLater();
        });
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    }
};

struct InCorso {
    InCorso() : prima(inCorso) { inCorso = true; }
    ~InCorso() { inCorso = prima; }
    InCorso(const InCorso &) = delete;
    InCorso &operator=(const InCorso &) = delete;
    bool prima;
};

void riportaFuoco(QLineEdit *campo)
{
    InCorso guardia;
    campo->setFocus(Qt::OtherFocusReason);
}

class FiltroUscita : public QObject
{
  public:
    FiltroUscita(QLineEdit *campo, std::function<bool()> valida,
                 std::function<bool(QWidget *, Qt::FocusReason)> esente, ClicRifiutato clic)
        : QObject(campo), m_campo(campo), m_valida(std::move(valida)), m_esente(std::move(esente)), m_clic(clic)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::FocusOut || inCorso)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(e)->reason();
        QWidget *nuovo = QApplication::focusWidget();
        if (!mossaDellUtente(motivo) || !nuovo || nuovo == m_campo || !m_campo->isVisible() ||
            finestraDi(nuovo) != finestraDi(m_campo) || (m_esente && m_esente(nuovo, motivo)))
            return false;
        QPointer<QWidget> verso = nuovo;
        bool ok;
        {
            InCorso guardia;
            ok = m_valida();
        }
        if (!ok) {
            if (auto *b = qobject_cast<QAbstractButton *>(verso.data());
                b && m_clic == ClicRifiutato::Annullato && motivo == Qt::MouseFocusReason && !b->isCheckable())
                new PressioneScartata(b);
            riportaFuoco(m_campo);
            // The move under way may still hand the focus on once this returns.
            QPointer<QLineEdit> campo = m_campo;
            QTimer::singleShot(0, m_campo, [campo] {
                if (campo)
                    riportaFuoco(campo);
            });
        }
        return false;
    }

  private:
    QLineEdit *m_campo;
    std::function<bool()> m_valida;
    std::function<bool(QWidget *, Qt::FocusReason)> m_esente;
    ClicRifiutato m_clic;
};

} // namespace

void ControllaAllUscita(QLineEdit *campo, std::function<bool()> valida, std::function<bool(QWidget *)> esente,
                        ClicRifiutato clic)
{
    std::function<bool(QWidget *, Qt::FocusReason)> perMossa;
    if (esente)
        perMossa = [esente = std::move(esente)](QWidget *nuovo, Qt::FocusReason) { return esente(nuovo); };
    campo->installEventFilter(new FiltroUscita(campo, std::move(valida), std::move(perMossa), clic));
}

void ControllaAllUscita(QLineEdit *campo, std::function<bool()> valida, const QList<QWidget *> &esenti,
                        ClicRifiutato clic)
{
    QList<QPointer<QWidget>> lista;
    for (QWidget *w : esenti)
        lista << w;
    ControllaAllUscita(campo, std::move(valida), [lista](QWidget *nuovo) {
        for (const QPointer<QWidget> &w : lista)
            if (w && w == nuovo)
                return true;
        return false;
    }, clic);
}

void ControllaAllUscitaTranneScelta(QLineEdit *campo, std::function<bool()> valida, QAbstractButton *opzione)
{
    QPointer<QAbstractButton> scelta = opzione;
    campo->installEventFilter(new FiltroUscita(
        campo, std::move(valida),
        [scelta](QWidget *nuovo, Qt::FocusReason motivo) {
            return scelta && nuovo == scelta &&
                   (motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason);
        },
        ClicRifiutato::Annullato));
}
