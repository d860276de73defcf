/*
 * Wraps the label's text itself with QTextLayout and paints the resulting lines in place of
 * QLabel's own drawing. righe() does the wrapping for a given width, and the size hints, the count
 * of needed lines and the painted lines all come from it, so measuring and drawing agree. The
 * lines are worked out afresh at each call; only the line count last reported to the layout is
 * kept, for resizeEvent() to compare.
 */
#include "casefile/entry/ui/NotaRidotta.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

NotaRidotta::NotaRidotta(int righeMinime, QWidget *parent)
    : QLabel(parent), m_righeMinime(std::max(1, righeMinime))
{
    // Any width will do (the note never widens the window); in height it
    // takes its lines when there is room and shrinks to its minimum when
    // there is not.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    setTextFormat(Qt::PlainText);
    // Measured by the lines it always shows: the rest is in its tooltip.
    setProperty("testoNelSuggerimento", true);
}

int NotaRidotta::larghezzaTesto(int larghezza) const
{
    const QMargins m = contentsMargins();
    return std::max(1, larghezza - m.left() - m.right());
}

QStringList NotaRidotta::righe(int larghezza) const
{
    QStringList r;
    const QString t = text();
    if (t.isEmpty())
        return r;
    QTextLayout layout(t, font());
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opzione);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        // The width must be set before the line's start and length are read: it decides how much
        // text the line takes.
        l.setLineWidth(larghezzaTesto(larghezza));
        r << t.mid(l.textStart(), l.textLength());
    }
    layout.endLayout();
    return r;
}

int NotaRidotta::altezzaRighe(int n) const
{
    const QMargins m = contentsMargins();
    return std::max(1, n) * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

int NotaRidotta::righeNecessarie() const
{
    return int(righe(width()).size());
}

int NotaRidotta::righeInVista() const
{
    // Whole lines only: 50 pixels at a spacing of 16 give 3. A height below one line still counts
    // as 1.
    const int n = contentsRect().height() / std::max(1, fontMetrics().lineSpacing());
    return std::max(1, n);
}

QStringList NotaRidotta::righeMostrate() const
{
    const QStringList tutte = righe(width());
    const int n = righeInVista();
    if (tutte.size() <= n)
        return tutte;
    QStringList r = tutte.mid(0, n - 1);
    // The last line shown carries on the text as far as it fits, then "…".
    QString resto;
    for (qsizetype i = n - 1; i < tutte.size(); ++i)
        resto += tutte.at(i);
    r << fontMetrics().elidedText(resto.simplified(), Qt::ElideRight, larghezzaTesto(width()));
    return r;
}

bool NotaRidotta::ridotta() const
{
    return righeNecessarie() > righeInVista();
}

QString NotaRidotta::suggerimento() const
{
    if (!ridotta())
        return QString();
    // The paragraph tag makes the tooltip rich text, which wraps; escaping keeps any "<" or "&" of
    // the note literal.
    return QStringLiteral("<p>") + text().toHtmlEscaped() + QStringLiteral("</p>");
}

QSize NotaRidotta::sizeHint() const
{
    const int larghezza = fontMetrics().averageCharWidth() * 20;
    // Before the note has a width, the text is measured at about 20 characters a line.
    return {larghezza, altezzaRighe(int(righe(width() > 0 ? width() : larghezza).size()))};
}

QSize NotaRidotta::minimumSizeHint() const
{
    const int larghezza = fontMetrics().averageCharWidth() * 20;
    const int righeTesto = int(righe(width() > 0 ? width() : larghezza).size());
    // With a minimum of 4, a text of 6 lines asks for 4 and one of 2 asks for 2.
    return {larghezza, altezzaRighe(std::min(righeTesto, m_righeMinime))};
}

void NotaRidotta::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    // A new width wraps the text to other lines: the layout is told.
    const int n = righeNecessarie();
    // Telling the layout may resize the note again; comparing the counts keeps that from repeating
    // without end.
    if (n != m_righePerLarghezza) {
        m_righePerLarghezza = n;
        updateGeometry();
    }
}

bool NotaRidotta::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        const QString t = suggerimento();
        if (t.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), t, this);
        return true;
    }
    return QLabel::event(e);
}

void NotaRidotta::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    const QFontMetrics fm = fontMetrics();
    // drawText() places the baseline, so the first line starts one ascent below the top.
    int y = r.top() + fm.ascent();
    for (const QString &riga : righeMostrate()) {
        p.drawText(QPoint(r.left(), y), riga);
        y += fm.lineSpacing();
    }
}
