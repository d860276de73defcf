/*
 * Compares the room captions need with the room they get, and reports what falls short as lines of
 * text. didascalieTagliate() picks the widgets with daMisurare(), sets necessario() against
 * inVista(), then looks for overlapping siblings among the widgets it measured. fuoriSchermo()
 * works in global coordinates, against the MDI viewport or the screen's available area. Both read
 * the layout as it stands, so the window must be shown and settled first. The sizes depend on font
 * and screen, which schermoEFontDelProgramma() checks.
 */
#include "Didascalie.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

QString nomeSchermo()
{
    return qEnvironmentVariable("VESTRO_SCHERMO");
}

::testing::AssertionResult schermoEFontDelProgramma()
{
    // QFontInfo tells the font in use after matching; QFont alone would give back the family asked
    // for even when it is not installed.
    const QString reale = QFontInfo(QApplication::font()).family();
    if (!reale.startsWith(QLatin1String("Liberation")))
        return ::testing::AssertionFailure() << "the application font is drawn with " << reale.toStdString()
                                             << ", not with Liberation Sans (fonts-liberation)";
    const QString atteso = nomeSchermo();
    if (atteso.isEmpty())
        return ::testing::AssertionSuccess();
    QScreen *s = QGuiApplication::primaryScreen();
    // The comparison is on text, so the variable must have exactly this form: "1366x768" matches a
    // screen of 1366 by 768, "1366X768" does not.
    const QString misura = QStringLiteral("%1x%2").arg(s->geometry().width()).arg(s->geometry().height());
    if (misura != atteso)
        return ::testing::AssertionFailure() << "the screen is " << misura.toStdString() << ", not "
                                             << atteso.toStdString()
                                             << " (QT_QPA_PLATFORM=offscreen:configfile=... not taken)";
    return ::testing::AssertionSuccess();
}

QString nomeFinestra(const QWidget *finestra)
{
    // The title is that of the top-level window, so for an MDI child it is the main window's title
    // beside the child's own object name.
    return QStringLiteral("%1 «%2»").arg(finestra->objectName(), finestra->window()->windowTitle());
}

namespace
{

QString testoDi(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    return {};
}

bool daMisurare(const QWidget *w)
{
    // False also when a parent is hidden, so captions on a page that is not in front are left out.
    if (!w->isVisible())
        return false;
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().trimmed().isEmpty();
    // The cast below holds because all three types derive from QAbstractButton. Other buttons,
    // such as tool buttons, are not measured.
    if (qobject_cast<const QPushButton *>(w) || qobject_cast<const QRadioButton *>(w) ||
        qobject_cast<const QCheckBox *>(w))
        return !static_cast<const QAbstractButton *>(w)->text().trimmed().isEmpty();
    return false;
}

// The part of the widget that its parents leave in view, up to the window;
// what sits in a scrolling area is reachable whole.
QRect inVista(const QWidget *w, const QWidget *finestra)
{
    QRect r = w->rect();
    const QWidget *c = w;
    while (c != finestra && c->parentWidget()) {
        const QWidget *p = c->parentWidget();
        // The rectangle passes into the parent's coordinates before it is clipped there. A label
        // 200 wide at x 150 in a parent 300 wide keeps 150 pixels; one wholly outside ends as 0x0.
        r.translate(c->pos());
        // The stop comes before the clip, so neither the viewport nor anything above it cuts the
        // rectangle.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            break;
        r &= p->rect();
        c = p;
    }
    return r;
}

// What the text needs. A push button's hint carries the style's minimum
// width (80 pixels in Fusion) even for "No": what counts is its text with
// the frame and margins the style draws around it.
QSize necessario(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        // A note that shows what room allows and holds the rest in its
        // tooltip must show its minimum whole.
        if (l->property("testoNelSuggerimento").toBool())
            return l->minimumSizeHint();
        // A width of 0 is never found short: wrapped text is judged by the height it takes at the
        // label's present width.
        if (l->wordWrap())
            return {0, l->heightForWidth(l->width())};
        return l->sizeHint();
    }
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        QString t = b->text();
        // A doubled ampersand is drawn as one, a single one marks the shortcut letter. The pairs
        // are parked first, or the removal would take them too: "&Apri && chiudi" becomes "Apri &
        // chiudi".
        t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        t.remove(QLatin1Char('&'));
        t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        const QFontMetrics fm(b->font());
        const QStyle *st = b->style();
        // The frame metric is for one side, hence doubled. With a text 50 wide, a margin of 10 and
        // a frame of 2, the width needed is 50 + 10 + 4 = 64, even where the hint says 80.
        const int cornice = 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        int larghezza = fm.size(Qt::TextShowMnemonic, t).width() + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + cornice;
        if (!b->icon().isNull())
            larghezza += b->iconSize().width() + 4;
        const int altezza = fm.size(Qt::TextShowMnemonic, t).height() + cornice;
        const QSize hint = b->sizeHint();
        // The hint is the ceiling: the sums above can lower the need, not raise it past what the
        // style asks.
        return {qMin(hint.width(), larghezza), qMin(hint.height(), altezza)};
    }
    return w->sizeHint();
}

QString descrivi(const QWidget *w)
{
    const QString nome = w->objectName().isEmpty() ? QStringLiteral("(no name)") : w->objectName();
    QString t = testoDi(w).simplified();
    if (t.size() > 60)
        t = t.left(57) + QStringLiteral("...");
    return QStringLiteral("%1 %2 «%3»").arg(QString::fromLatin1(w->metaObject()->className()), nome, t);
}

} // namespace

QStringList didascalieTagliate(QWidget *finestra, int *contate)
{
    QStringList trovate;
    QList<QWidget *> misurate;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!daMisurare(w))
            continue;
        misurate << w;
        const QSize serve = necessario(w);
        const QSize ha = inVista(w, finestra).size();
        // Either dimension short is enough; an exact fit passes.
        if (serve.width() > ha.width() || serve.height() > ha.height())
            trovate << QStringLiteral("%1: %2: needs %3x%4, has %5x%6")
                           .arg(nomeFinestra(finestra), descrivi(w))
                           .arg(serve.width())
                           .arg(serve.height())
                           .arg(ha.width())
                           .arg(ha.height());
    }
    if (contate)
        *contate += int(misurate.size());
    // Rows laid one over the other lose the lower half of the upper one.
    for (int i = 0; i < misurate.size(); ++i)
        for (int j = i + 1; j < misurate.size(); ++j) {
            const QWidget *a = misurate[i];
            const QWidget *b = misurate[j];
            // geometry() is in the parent's coordinates, so only siblings can be compared.
            if (a->parentWidget() != b->parentWidget())
                continue;
            const QRect comune = a->geometry() & b->geometry();
            // Up to two pixels in common are tolerated. Rows 20 high at y 0 and 18 share 2 and
            // pass; at y 0 and 15 they share 5 and are listed, if they also share more than 2 in
            // width.
            if (comune.width() > 2 && comune.height() > 2)
                trovate << QStringLiteral("%1: %2 overlaps %3 by %4x%5")
                               .arg(nomeFinestra(finestra), descrivi(a), descrivi(b))
                               .arg(comune.width())
                               .arg(comune.height());
        }
    return trovate;
}

QStringList fuoriSchermo(QWidget *finestra)
{
    QStringList trovate;
    QWidget *alto = finestra->window();
    QRect spazio;
    QRect occupa;
    auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget());
    // The wrapper carries the MDI child's title bar and frame, so it is the wrapper that must fit
    // in the viewport. One without an area is judged by the screen.
    if (sotto && sotto->mdiArea()) {
        QWidget *vp = sotto->mdiArea()->viewport();
        spazio = QRect(vp->mapToGlobal(QPoint(0, 0)), vp->size());
        occupa = QRect(sotto->mapToGlobal(QPoint(0, 0)), sotto->size());
    } else {
        QScreen *s = alto->screen() ? alto->screen() : QGuiApplication::primaryScreen();
        spazio = s->availableGeometry();
        occupa = alto->frameGeometry();
    }
    if (!spazio.contains(occupa))
        trovate << QStringLiteral("%1: the window (%2,%3 %4x%5) is not inside %6,%7 %8x%9")
                       .arg(nomeFinestra(finestra))
                       .arg(occupa.x())
                       .arg(occupa.y())
                       .arg(occupa.width())
                       .arg(occupa.height())
                       .arg(spazio.x())
                       .arg(spazio.y())
                       .arg(spazio.width())
                       .arg(spazio.height());
    for (QPushButton *b : finestra->findChildren<QPushButton *>()) {
        if (!b->isVisible())
            continue;
        // Only position and size count here: a button cut off by its own parent but inside the
        // space is not listed.
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!spazio.contains(r))
            trovate << QStringLiteral("%1: %2 is out of view").arg(nomeFinestra(finestra), descrivi(b));
    }
    return trovate;
}
