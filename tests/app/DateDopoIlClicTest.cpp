// Every date box of the windows, and the date cell of the movements grid,
// takes the digits typed after a click in order, wherever the click fell:
// an empty box clicked into its right half, the focus already in it (the
// quick revaluation opens so) or entering it with the click, takes
// "15012015" typed key by key as 15-01-2015, and leaving it by Tab says
// nothing. Before, the digits typed after a click into the right half were
// lost, and the box left emptied itself with a message.

#include "CaselleDigitate.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Rivalutazione.h"
#include "common/core/Date.h"
#include "common/ui/Tasti.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/TassiUsura.h"

#include <string>
#include <vector>

namespace
{

// Where a click falls, in shares of the box's width from its left edge.
const std::vector<int> puntiDiClic{0, 25, 50, 75, 99};

class DateDopoIlClic : public CaselleDigitate
{
  protected:
    // The empty box `box` of a window, clicked at each place, the focus in
    // it already or elsewhere (`altrove`, a widget of the same window),
    // typed and left by Tab.
    void provaData(const char *nome, QLineEdit *box, QWidget *altrove)
    {
        for (bool dentro : {true, false})
            for (int percento : puntiDiClic) {
                SCOPED_TRACE(std::string(nome) + (dentro ? ", the focus in it" : ", entered by the click") +
                             ", a click at " + std::to_string(percento) + "% of its width");
                box->setText(MascheraDataVuota);
                (dentro ? static_cast<QWidget *>(box) : altrove)->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                dialoghi.testi.clear();
                QTest::mouseClick(
                    box, Qt::LeftButton, {},
                    QPoint(std::min(box->width() - 1, box->width() * percento / 100), box->height() / 2));
                ASSERT_TRUE(box->hasFocus());
                digita("15012015");
                EXPECT_EQ(TestoCampoData(box).toStdString(), "15-01-2015");
                QTest::keyClick(box, Qt::Key_Tab);
                QCoreApplication::processEvents();
                EXPECT_EQ(TestoCampoData(box).toStdString(), "15-01-2015");
                EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join('|').toStdString();
            }
    }
};

TEST_F(DateDopoIlClic, EveryDateBoxOfTheCalculatorsAndTheTables)
{
    {
        Rivalutazione f;
        mostraFinestra(f);
        ASSERT_TRUE(f.txtDataInizio->hasFocus()); // as the window opens
        provaData("quick revaluation, start", f.txtDataInizio, f.txtSommaE);
        provaData("quick revaluation, end", f.txtDataFine, f.txtSommaE);
        f.close();
    }
    {
        Ammortamento f;
        mostraFinestra(f);
        provaData("loan, start", f.txtDataInizio, f.txtSommaE);
        f.close();
    }
    {
        tabelle::AggTasso f(nullptr, nullptr);
        mostraFinestra(f);
        provaData("rate entry, date", f.txtData, f.txtTasso);
        f.close();
    }
    {
        tabelle::AggUsura f;
        mostraFinestra(f);
        provaData("usury threshold, from", f.txtDal, f.txtTasso);
        f.close();
    }
}

TEST_F(DateDopoIlClic, EveryDateBoxOfTheCaseWindow)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        u.scrivi(w.txtPrecetto, QString());
        u.avanti();
        ASSERT_TRUE(w.txtDataInizio->isVisible());
        provaData("step 2, start", w.txtDataInizio, w.cmdMenu_Nuovo[1]);
        u.avanti();
        ASSERT_TRUE(w.txtDataFine->isVisible());
        provaData("step 3, end", w.txtDataFine, w.cmdMenu_Nuovo[1]);
    }));
}

// The movements grid's date cell, opened by a click on it and clicked into
// again at each place of its editor.
TEST_F(DateDopoIlClic, TheDateCellOfTheMovementsGrid)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        for (int percento : puntiDiClic) {
            SCOPED_TRACE(std::to_string(percento) + "% of the editor's width");
            g().setText(2, col::Data, QString());
            g().setActiveCell(2, col::Tipo);
            clic(2, col::Data);
            clic(2, col::Data); // the active cell opens at the release
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(e, nullptr);
            dialoghi.testi.clear();
            QTest::mouseClick(e, Qt::LeftButton, {},
                              QPoint(std::min(e->width() - 1, e->width() * percento / 100), e->height() / 2));
            scrivi(QStringLiteral("15012015"));
            tasto(Qt::Key_Tab);
            EXPECT_EQ(g().text(2, col::Data).toStdString(), "15-01-2015");
            EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join('|').toStdString();
        }
    }));
}

} // namespace
