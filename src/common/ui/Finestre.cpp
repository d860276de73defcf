#include "common/ui/Finestre.h"

#include "common/core/PosizioneFinestre.h"
#include "common/globals/Globals.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace {

QWidget *cornice(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return sub;
    return w;
}

const QWidget *cornice(const QWidget *w)
{
    return cornice(const_cast<QWidget *>(w));
}

QRect schermo(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// A default measured on the whole screen, or a place saved on a larger
// one, must not leave the window's buttons out of reach: the window is
// shrunk to the space it has (never under its contents' minimum) and moved
// inside it. A child of the main window has the main window's area.
void TieniInVista(QWidget *finestra)
{
    QWidget *w = cornice(finestra);
    if (w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return;
    QRect spazio;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea()) {
        spazio = sub->mdiArea()->viewport()->rect();
    } else {
        const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        spazio = s->availableGeometry();
    }
    if (spazio.width() < 50 || spazio.height() < 50)
        return;
    // A top-level window's frame is not known before the desktop maps it:
    // the client area is what is kept inside.
    const QSize cornici;
    const QSize minimo = w->minimumSizeHint().expandedTo(w->minimumSize());
    const QSize dimensione = w->size().boundedTo(spazio.size() - cornici).expandedTo(minimo);
    if (dimensione != w->size())
        w->resize(dimensione);
    const QSize fuori = dimensione + cornici;
    const int x = qMax(spazio.left(), qMin(w->x(), spazio.right() + 1 - fuori.width()));
    const int y = qMax(spazio.top(), qMin(w->y(), spazio.bottom() + 1 - fuori.height()));
    if (x != w->x() || y != w->y())
        w->move(x, y);
}

} // namespace

QString NomeFinestra(const QWidget *finestra)
{
    const QString n = finestra->objectName();
    return n.isEmpty() ? QString::fromLatin1(finestra->metaObject()->className()) : n;
}

float LeggiPosizioneFinestra(const QWidget *finestra, const QString &chiave)
{
    return LeggiPosizioneFinestra(NomeFinestra(finestra), chiave);
}

void SalvaPosizioneFinestra(const QWidget *finestra)
{
    const QWidget *w = cornice(finestra);
    const int stato = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
    // A minimised or maximised window keeps its normal place for the next opening.
    const QRect g = (stato == 0 || w->normalGeometry().isEmpty()) ? QRect(w->pos(), w->size()) : w->normalGeometry();
    SalvaPosizioneFinestra(NomeFinestra(finestra), float(g.width() * TwipsPerPixel), float(g.height() * TwipsPerPixel),
                           float(g.y() * TwipsPerPixel), float(g.x() * TwipsPerPixel), stato);
}

bool RipristinaPosizioneFinestra(QWidget *finestra)
{
    if (!bMemorizzaFinestre)
        return false;
    const float stato = LeggiPosizioneFinestra(finestra, QStringLiteral("WindowState"));
    if (stato == -1 || stato == 1)
        return false;
    const float larghezza = LeggiPosizioneFinestra(finestra, QStringLiteral("Width"));
    const float altezza = LeggiPosizioneFinestra(finestra, QStringLiteral("Height"));
    const float alto = LeggiPosizioneFinestra(finestra, QStringLiteral("Top"));
    const float sinistra = LeggiPosizioneFinestra(finestra, QStringLiteral("Left"));
    if (larghezza <= 0 || altezza <= 0 || alto == -1 || sinistra == -1)
        return false;
    QWidget *w = cornice(finestra);
    w->resize(qRound(larghezza / TwipsPerPixel), qRound(altezza / TwipsPerPixel));
    w->move(qRound(sinistra / TwipsPerPixel), qRound(alto / TwipsPerPixel));
    if (stato == 2)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    return true;
}

void CentraForm(QWidget *finestra)
{
    QWidget *w = cornice(finestra);
    const QRect s = schermo(w);
    const double sinistra = (s.width() * TwipsPerPixel - w->width() * TwipsPerPixel) / 2.0;
    const double alto = (s.height() * TwipsPerPixel - w->height() * TwipsPerPixel) / 2.0 - 815;
    w->move(s.x() + qRound(sinistra / TwipsPerPixel), s.y() + qRound(alto / TwipsPerPixel));
}

bool FormCaricata(const QWidget *finestra)
{
    if (!finestra)
        return false;
    const auto tutte = QApplication::allWidgets();
    for (const QWidget *w : tutte)
        if (w == finestra)
            return w->testAttribute(Qt::WA_WState_Created) || w->isVisible();
    return false;
}

namespace {
class MemoriaPosizione : public QObject
{
public:
    MemoriaPosizione(QWidget *finestra, std::function<void(QWidget *)> predefinita)
        : QObject(finestra), m_predefinita(std::move(predefinita))
    {
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = static_cast<QWidget *>(o);
        if (e->type() == QEvent::Show && !m_aperta) {
            m_aperta = true;
            if (!RipristinaPosizioneFinestra(w)) {
                if (m_predefinita)
                    m_predefinita(w);
                else
                    CentraForm(w);
                TieniInVista(w);
            }
        } else if (e->type() == QEvent::Close || (e->type() == QEvent::Hide && m_aperta && !w->isMinimized())) {
            if (m_aperta)
                SalvaPosizioneFinestra(w);
            if (e->type() == QEvent::Close)
                m_aperta = false;
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_predefinita;
    bool m_aperta = false;
};
} // namespace

void GestisciPosizioneFinestra(QWidget *finestra, std::function<void(QWidget *)> predefinita)
{
    finestra->installEventFilter(new MemoriaPosizione(finestra, std::move(predefinita)));
}
