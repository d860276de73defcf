/*
 * Wraps the current style in a proxy that lets it draw each control, then paints a framed block
 * over the handle of scroll bars that have a range to scroll.
 */
#include "Stile.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace
{

class StileProgramma : public QProxyStyle
{
  public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl controllo, const QStyleOptionComplex *opzione, QPainter *p,
                            const QWidget *w) const override
    {
        QProxyStyle::drawComplexControl(controllo, opzione, p, w);
        const auto *barra = qstyleoption_cast<const QStyleOptionSlider *>(opzione);
        if (controllo != CC_ScrollBar || !barra || barra->minimum == barra->maximum)
            return;
        const QRect maniglia = subControlRect(controllo, barra, SC_ScrollBarSlider, w);
        if (maniglia.width() < 3 || maniglia.height() < 3)
            return;
        const bool attiva = barra->state & State_Enabled;
        // The darker shade needs both flags, so pressing an arrow or the groove does not darken
        // the handle.
        const bool presa = (barra->state & State_Sunken) && (barra->activeSubControls & SC_ScrollBarSlider);
        QColor colore = barra->palette.color(QPalette::Mid);
        if (!attiva)
            colore = colore.lighter(115);
        else if (presa)
            colore = colore.darker(115);
        p->save();
        p->fillRect(maniglia.adjusted(1, 1, -1, -1), colore);
        p->setPen(barra->palette.color(QPalette::Dark));
        // A one-pixel outline covers one pixel more than its rectangle: a handle 20 wide needs 19
        // here.
        p->drawRect(maniglia.adjusted(0, 0, -1, -1));
        p->restore();
    }
};

} // namespace

void ImpostaStileProgramma()
{
    // Built from the style's name, the proxy gets an instance of its own; setStyle may delete the
    // one in use.
    if (!dynamic_cast<StileProgramma *>(QApplication::style()))
        QApplication::setStyle(new StileProgramma(QApplication::style()->name()));
}
