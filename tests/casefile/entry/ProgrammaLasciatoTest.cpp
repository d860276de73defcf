// A cell of the movements grid being typed when the user goes to another
// program and comes back: the cell's editor is still open with what was
// typed, and the keys typed then go on after it; leaving the cell reads the
// whole figure, without a word. Before, the cell ended its edit as the
// window lost the focus, and typing on started a new figure: "5", away,
// then "67" gave -67,00 over -1.000,00.

#include "FinestraGriglia.h"

#include <string>

namespace
{

void viaEDiNuovo(QWidget *finestra)
{
    QApplication::setActiveWindow(nullptr); // another program takes the focus
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(finestra);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(GrigliaInserimenti, ACellTypedGoesOnAfterAnotherProgramTookTheFocus)
{
    struct Cella {
        const char *nome;
        int col;
        const char *via;   // typed before going to another program
        const char *dopo;  // typed once back
        const char *letto; // the cell once left
    };
    const Cella celle[] = {
        {"the amount of a payment", col::Importo, "5", "67", "-567,00"},
        {"the amount, a group of thousands on its way", col::Importo, "1.2", "34", "-1.234,00"},
        {"the date", col::Data, "1501", "2016", "15-01-2016"},
        {"the creditor rate", col::TassoCred, "7", ",25", "7,250"},
    };
    struct Strada {
        const char *nome;
        int tasto;
    };
    const Strada strade[] = {{"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}};
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        clic(2, col::Importo);
        scrivi(QStringLiteral("1000"));
        tasto(Qt::Key_Tab);
        ASSERT_EQ(g().text(2, col::Importo), QStringLiteral("-1.000,00"));
        for (const Cella &c : celle)
            for (const Strada &s : strade) {
                SCOPED_TRACE(std::string(c.nome) + ", left by " + s.nome);
                const QString prima = g().text(2, c.col);
                g().setActiveCell(2, c.col);
                dialoghi.testi.clear();
                scrivi(QString::fromLatin1(c.via));
                auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_NE(e, nullptr);
                const QString digitato = e->text();
                viaEDiNuovo(w);
                ASSERT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(e->text(), digitato);
                scrivi(QString::fromLatin1(c.dopo));
                tasto(s.tasto);
                EXPECT_EQ(g().text(2, c.col).toStdString(), c.letto);
                EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join('|').toStdString();
                // As it was, for the next road.
                g().setText(2, c.col, prima);
            }
    }));
}
