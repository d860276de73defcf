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

QRect spazioDisponibile(const QWidget *w)
{
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(w); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->rect();
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Shrinks the window to the space (never under its contents' minimum) and
// moves it inside; with the frame, the frame is what must fit.
void dentroLoSpazio(QWidget *w, const QRect &spazio, bool conCornice)
{
    const QSize cornici = conCornice ? w->frameGeometry().size() - w->size() : QSize(0, 0);
    const QSize minimo = w->minimumSizeHint().expandedTo(w->minimumSize());
    const QSize dimensione = w->size().boundedTo(spazio.size() - cornici).expandedTo(minimo);
    if (dimensione != w->size())
        w->resize(dimensione);
    const QRect fuori = conCornice ? w->frameGeometry() : w->geometry();
    const int x = qMax(spazio.left(), qMin(fuori.x(), spazio.right() + 1 - fuori.width()));
    const int y = qMax(spazio.top(), qMin(fuori.y(), spazio.bottom() + 1 - fuori.height()));
    if (x != fuori.x() || y != fuori.y())
        w->setGeometry(w->geometry().translated(x - fuori.x(), y - fuori.y()));
}

// A default measured on the whole screen, or a place saved on a larger
// one, must not leave the window's buttons out of reach: the window is
// shrunk to the space it has (never under its contents' minimum) and moved
// inside it. A child of the main window has the main window's area. A
// top-level window's frame is not known before the desktop maps it: until
// then the client area is what is kept inside (see FrameInVista).
void TieniInVista(QWidget *finestra)
{
    QWidget *w = cornice(finestra);
    if (w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return;
    const QRect spazio = spazioDisponibile(w);
    if (spazio.width() < 50 || spazio.height() < 50)
        return;
    dentroLoSpazio(w, spazio, false);
}

// Once the desktop has framed a top-level window its title bar must be on
// the screen, or the user can no longer take hold of it.
void FrameInVista(QWidget *w)
{
    if (!w->isWindow() || w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return;
    const QRect spazio = spazioDisponibile(w);
    if (spazio.width() < 50 || spazio.height() < 50 || w->frameGeometry() == w->geometry())
        return;
    dentroLoSpazio(w, spazio, true);
}

} // namespace

QRect GeometriaSchermo()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

QString NomeFinestra(const QWidget *finestra)
{
    const QString n = finestra->objectName();
    return n.isEmpty() ? QString::fromLatin1(finestra->metaObject()->className()) : n;
}

float LeggiPosizioneFinestra(const QWidget *finestra, const QString &chiave)
{
    return LeggiPosizioneFinestra(NomeFinestra(finestra), chiave);
}

// The client area is stored and restored: the frame is the desktop's, and it
// is not known before a new window is mapped, so a place that mixed frame
// and client would move the window by the title bar at every opening. A size
// larger than the screen (a window its contents once pushed past the edge)
// is stored as the screen's: every later opening, and every start after it,
// would take it back.
void SalvaPosizioneFinestra(const QWidget *finestra)
{
    const QWidget *w = cornice(finestra);
    const int stato = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
    // A minimised or maximised window keeps its normal place for the next opening.
    QRect g = (stato == 0 || w->normalGeometry().isEmpty()) ? w->geometry() : w->normalGeometry();
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (const QRect spazio = s ? s->availableGeometry() : QRect();
        spazio.width() >= 50 && spazio.height() >= 50) {
        const QSize cornici = w->isWindow() ? w->frameGeometry().size() - w->size() : QSize(0, 0);
        g.setSize(g.size().boundedTo(spazio.size() - cornici));
    }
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
    w->setGeometry(qRound(sinistra / TwipsPerPixel), qRound(alto / TwipsPerPixel), qRound(larghezza / TwipsPerPixel),
                   qRound(altezza / TwipsPerPixel));
    if (stato == 2)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    // A place saved on a larger screen, or left off it, would open the
    // window where its buttons cannot be reached, whoever restores it.
    TieniInVista(w);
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
        if (e->type() == QEvent::Show)
            m_daSalvare = true;
        if (e->type() == QEvent::Show && !m_aperta) {
            m_aperta = true;
            m_cornice = true;
            if (!RipristinaPosizioneFinestra(w)) {
                if (m_predefinita)
                    m_predefinita(w);
                else
                    CentraForm(w);
            }
            TieniInVista(w);
        } else if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Move) && m_cornice && w->isWindow()
                   && w->frameGeometry() != w->geometry()) {
            m_cornice = false;
            FrameInVista(w);
        } else if (e->type() == QEvent::Close || (e->type() == QEvent::Hide && m_aperta && !w->isMinimized())) {
            // One closing is told several times (a dialog hidden as it ends,
            // then closed with the sub-window that holds it): the place is
            // written once, the first time, until the window shows again.
            if (m_aperta && m_daSalvare)
                SalvaPosizioneFinestra(w);
            m_daSalvare = false;
            if (e->type() == QEvent::Close)
                m_aperta = false;
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_predefinita;
    bool m_aperta = false;
    // Shown since its place was last written.
    bool m_daSalvare = false;
    // The frame is still to be measured against the screen.
    bool m_cornice = false;
};
} // namespace

void GestisciPosizioneFinestra(QWidget *finestra, std::function<void(QWidget *)> predefinita)
{
    finestra->installEventFilter(new MemoriaPosizione(finestra, std::move(predefinita)));
}
