#include "common/ui/Stile.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

namespace
{

// Mean grey level of a band of the bar, the arrows left out.
double grigio(const QImage &img, int da, int a)
{
    double somma = 0;
    int n = 0;
    for (int y = da; y < a; ++y)
        for (int x = 3; x < img.width() - 3; ++x, ++n)
            somma += qGray(img.pixel(x, y));
    return n ? somma / n : 0;
}

} // namespace

// A user reads the darker block of a scroll bar as the part of the text in
// view: with the top of the notes shown it must stand at the top, and at
// the bottom when the end is shown.
TEST(Stile, TheScrollBarsHandleIsTheDarkBlockWhereTheTextIs)
{
    ImpostaStileProgramma();
    ImpostaStileProgramma(); // a second call changes nothing
    QScrollBar barra(Qt::Vertical);
    barra.setRange(0, 100);
    barra.setPageStep(60);
    barra.resize(16, 300);
    QStyleOptionSlider opzione;
    opzione.initFrom(&barra);
    for (const int valore : {0, 100}) {
        barra.setValue(valore);
        const QImage img = barra.grab().toImage();
        opzione.sliderPosition = opzione.sliderValue = valore;
        opzione.minimum = 0;
        opzione.maximum = 100;
        opzione.pageStep = 60;
        opzione.orientation = Qt::Vertical;
        opzione.rect = barra.rect();
        const QRect maniglia = barra.style()->subControlRect(QStyle::CC_ScrollBar, &opzione,
                                                             QStyle::SC_ScrollBarSlider, &barra);
        const QRect solco =
            barra.style()->subControlRect(QStyle::CC_ScrollBar, &opzione, QStyle::SC_ScrollBarGroove, &barra);
        ASSERT_TRUE(maniglia.isValid());
        // The rest of the groove: below the handle at the top, above it at the bottom.
        const double resto = valore == 0 ? grigio(img, maniglia.bottom() + 2, solco.bottom() - 1)
                                         : grigio(img, solco.top() + 1, maniglia.top() - 1);
        EXPECT_LT(grigio(img, maniglia.top() + 2, maniglia.bottom() - 1), resto - 20) << "value " << valore;
    }
}
