/*
 * Puts one shared event filter on a print window and on the controls it holds, so F1 and released
 * keys are handled whichever control has the focus. F1 is consumed on press, while the other keys
 * are only observed and go on to their control.
 */
#include "casefile/results/ui/TastiAnteprima.h"

#include "common/ui/Guida.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace
{

class FiltroTasti : public QObject
{
  public:
    FiltroTasti(QWidget *finestra, int contesto)
        : QObject(finestra), m_finestra(finestra), m_contesto(contesto)
    {
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        // An event a control leaves unhandled travels up to its parents and
        // passes this filter again: act on it once.
        auto *k = static_cast<QKeyEvent *>(e);
        // Address, time and type are compared together, because a later event can be given the
        // address of one already destroyed.
        if (e == m_ultimo && k->timestamp() == m_tempo && e->type() == m_tipo)
            return false;
        m_ultimo = e;
        m_tempo = k->timestamp();
        m_tipo = e->type();
        if (e->type() == QEvent::KeyPress) {
            if (k->key() == Qt::Key_F1 && m_contesto > 0) {
                MostraGuidaContesto(m_finestra, QStringLiteral("Main"), m_contesto);
                return true;
            }
            return false;
        }
        // Auto-repeat releases are dropped, so a key held down reaches the handler once, when it
        // is let go.
        if (k->isAutoRepeat())
            return false;
        int codice = CodiceTasto(k);
        GestisciTastiFunzione(codice, StatoMaiuscole(k), m_finestra);
        return false;
    }

  private:
    QPointer<QWidget> m_finestra;
    int m_contesto;
    const QEvent *m_ultimo = nullptr;
    quint64 m_tempo = 0;
    QEvent::Type m_tipo = QEvent::None;
};

} // namespace

void InstallaTastiAnteprima(QWidget *finestra, int contestoGuida)
{
    // The window is the filter's QObject parent and deletes it, so nobody else has to.
    auto *filtro = new FiltroTasti(finestra, contestoGuida);
    finestra->installEventFilter(filtro);
    const auto figli = finestra->findChildren<QWidget *>();
    for (QWidget *w : figli)
        w->installEventFilter(filtro);
}
