/*
 * Checks the calendar window Cal as a user meets it: a QLineEdit is handed over through txt before
 * Carica() or show(), the window opens on that field's date, and confirming writes the chosen day
 * back in the form dd-MM-yyyy. The day buttons count from 0 and the weeks start on Monday, so the
 * button a day lies on depends on the weekday of the month's first day. Each test first points the
 * global strCartellaProgramma at a temporary folder.
 */
#include "common/globals/Globals.h"
#include "common/ui/Cal.h"
#include "common/ui/Messaggi.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct CartellaProgrammaTemp
{
    TempDir t;
    // Members are initialised in the order they are declared, before the constructor's body, so
    // this copy still holds the old folder. The destructor's body runs before t is destroyed, so
    // the global is put back while the temporary folder still exists.
    QString prima = strCartellaProgramma;
    CartellaProgrammaTemp() { strCartellaProgramma = t.path(); }
    ~CartellaProgrammaTemp() { strCartellaProgramma = prima; }
};
} // namespace

TEST(Cal, OpensOnTheFieldDate)
{
    CartellaProgrammaTemp c;
    QLineEdit campo("15-03-2021");
    Cal cal;
    cal.txt = &campo;
    cal.Carica();
    EXPECT_EQ(cal.cboMese()->currentText(), "Marzo");
    EXPECT_EQ(cal.cboAnno()->currentText(), "2021");
    EXPECT_EQ(cal.cmdGiorno(0)->text(), "1"); // 1 March 2021 is a Monday
    EXPECT_EQ(cal.cmdGiorno(14)->text(), "15");
    EXPECT_TRUE(cal.cmdGiorno(14)->font().bold());
    EXPECT_EQ(cal.pulsanteEvidenziato(), 14);
    EXPECT_EQ(cal.cmdGiorno(14)->palette().color(QPalette::Button), Cal::ColoreEvidenziato);
    // March fills buttons 0 to 30 with its 31 days; the rest must be blank and must not take a
    // click.
    for (int i = 31; i < 42; ++i) {
        EXPECT_TRUE(cal.cmdGiorno(i)->text().isEmpty());
        EXPECT_FALSE(cal.cmdGiorno(i)->isEnabled());
    }
    EXPECT_TRUE(cal.windowTitle() == "Calendario");
}

TEST(Cal, MonthStartingOnSunday)
{
    CartellaProgrammaTemp c;
    QLineEdit campo("10-08-2021");
    Cal cal;
    cal.txt = &campo;
    cal.Carica();
    // 1 August 2021 is a Sunday, the last column of the first week: day 1 lies on button 6, day 31
    // on 6 + 30 = 36.
    EXPECT_EQ(cal.cmdGiorno(6)->text(), "1");
    EXPECT_EQ(cal.cmdGiorno(36)->text(), "31");
    EXPECT_TRUE(cal.cmdGiorno(37)->text().isEmpty());
}

TEST(Cal, ClickDayAndConfirm)
{
    CartellaProgrammaTemp c;
    QLineEdit campo("15-03-2021");
    Cal cal;
    cal.txt = &campo;
    cal.show();
    QTest::mouseClick(cal.cmdGiorno(19), Qt::LeftButton); // the 20th
    EXPECT_EQ(cal.pulsanteEvidenziato(), 19);
    QTest::mouseClick(cal.cmdConferma(), Qt::LeftButton);
    EXPECT_EQ(campo.text(), "20-03-2021");
    EXPECT_FALSE(cal.isVisible());
}

TEST(Cal, ADayTheMonthLacksBecomesItsLastDay)
{
    CartellaProgrammaTemp c;
    QLineEdit campo("31-01-2021");
    Cal cal;
    cal.txt = &campo;
    cal.show();
    cal.cboMese()->setCurrentIndex(1); // Febbraio
    EXPECT_EQ(cal.giornoSelezionato(), 28);
    EXPECT_TRUE(cal.cmdGiorno(27)->font().bold()); // 1 Feb 2021 is a Monday
    cal.Conferma();
    EXPECT_EQ(campo.text(), "28-02-2021");
}

TEST(Cal, EnterInYearListConfirmsAndCloseBoxLeavesField)
{
    CartellaProgrammaTemp c;
    // The three blocks share this field, so each window opens on what the one before it left
    // there: 15-03-2020 from the second on.
    QLineEdit campo("15-03-2021");
    {
        Cal cal;
        cal.txt = &campo;
        cal.show();
        cal.cboAnno()->setCurrentIndex(cal.cboAnno()->findText("2020"));
        QTest::keyClick(cal.cboAnno(), Qt::Key_Return);
        EXPECT_EQ(campo.text(), "15-03-2020");
    }
    {
        Cal cal;
        cal.txt = &campo;
        cal.show();
        QTest::mouseClick(cal.cmdGiorno(0), Qt::LeftButton);
        cal.close();
        EXPECT_EQ(campo.text(), "15-03-2020");
    }
    {
        // A key on a day button confirms the selected day.
        Cal cal;
        cal.txt = &campo;
        cal.show();
        QTest::keyClick(cal.cmdGiorno(3), Qt::Key_A);
        EXPECT_EQ(campo.text(), "15-03-2020");
        EXPECT_FALSE(cal.isVisible());
    }
}

TEST(Cal, EmptyMaskOpensOnToday)
{
    CartellaProgrammaTemp c;
    QLineEdit campo;
    // With a mask and nothing typed, text() gives the bare separators "--" and not an empty
    // string; the calendar has to take that as no date.
    campo.setInputMask("99-99-9999");
    Cal cal;
    cal.txt = &campo;
    cal.Carica();
    const QDate oggi = QDate::currentDate();
    EXPECT_EQ(cal.cboAnno()->currentText(), QString::number(oggi.year()));
    EXPECT_EQ(cal.cboMese()->currentIndex(), oggi.month() - 1);
    EXPECT_EQ(cal.giornoSelezionato(), oggi.day());
    EXPECT_EQ(cal.cboAnno()->itemText(0), "1900");
}

TEST(Cal, TodayLabelShowsTodaysMonth)
{
    CartellaProgrammaTemp c;
    // A year long past, so that the click on the label has to move the year as well.
    QLineEdit campo("15-03-2001");
    Cal cal;
    cal.txt = &campo;
    cal.show();
    EXPECT_EQ(cal.cboAnno()->currentText(), "2001");
    QTest::mouseClick(cal.lblOggi(), Qt::LeftButton);
    const QDate oggi = QDate::currentDate();
    EXPECT_EQ(cal.cboMese()->currentIndex(), oggi.month() - 1);
    EXPECT_EQ(cal.cboAnno()->currentText(), QString::number(oggi.year()));
    EXPECT_EQ(cal.cmdGiorno(cal.pulsanteEvidenziato())->text(), QString::number(oggi.day()));
    EXPECT_TRUE(cal.lblOggi()->text().startsWith("Oggi: "));
}
