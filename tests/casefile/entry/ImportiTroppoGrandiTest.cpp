// A figure pasted into an amount box that no box can hold (a column of
// 200.000 digits copied by mistake, a number past the box's limit) is
// refused whole and the user is told it is too large, naming the limit; what
// the box held stays. Before, the box kept the digits unread, and the step
// said "L'importo deve essere maggiore di 0".

#include "FinestraGriglia.h"

#include <QClipboard>
#include <QGuiApplication>

namespace
{

// The pasted texts: digits no number holds, the first figure past the limit
// with its thousands points, twenty digits.
struct Incollato {
    const char *nome;
    QString testo;
};

const QList<Incollato> &Incollati()
{
    static const QList<Incollato> t = {
        {"200.000 digits", QString(200000, QLatin1Char('9'))},
        {"one past the limit, with points", QStringLiteral("1.000.000.000.000")},
        {"twenty digits", QStringLiteral("12345678901234567890")},
    };
    return t;
}

// Pastes `testo` into `box` by Ctrl+V and by Shift+Insert, the box's text
// selected each time.
void incolla(QLineEdit *box, const QString &testo, bool conCtrlV)
{
    QGuiApplication::clipboard()->setText(testo);
    box->setFocus();
    box->selectAll();
    if (conCtrlV)
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::processEvents(); // a grid says it once the paste is over
}

} // namespace

// The capital of step 1: 5.000 typed, then each text pasted over it.
TEST_F(FinestraPratica, AnAmountPastedPastTheLimitOfTheCapitalIsRefusedAsTooLarge)
{
    const QString avviso = QStringLiteral("Il numero inserito è troppo grande: il massimo è 999.999.999.999");
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        ASSERT_EQ(u.passo(), 0);
        u.scrivi(w.txtCapitale, QStringLiteral("5000"));
        for (const Incollato &i : Incollati())
            for (bool conCtrlV : {true, false}) {
                SCOPED_TRACE(std::string(i.nome) + (conCtrlV ? ", Ctrl+V" : ", Shift+Insert"));
                dialoghi.testi.clear();
                incolla(w.txtCapitale, i.testo, conCtrlV);
                EXPECT_EQ(dialoghi.testi, QStringList{avviso});
                EXPECT_EQ(w.guida().c.txtCapitale, 5000.0) << w.txtCapitale->text().left(40).toStdString();
            }
        // A figure within the limit is pasted as it is.
        dialoghi.testi.clear();
        incolla(w.txtCapitale, QStringLiteral("999.999.999.999"), true);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join('|').toStdString();
        EXPECT_EQ(w.guida().c.txtCapitale, 999999999999.0);
        // And the step goes on with what the box holds.
        u.avanti();
        EXPECT_EQ(u.passo(), 1);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join('|').toStdString();
    }));
}

// The amount cell of a movement: 2.000 typed, then each text pasted over it
// in the open cell; the cell keeps 2.000 when it is left.
TEST_F(GrigliaInserimenti, AnAmountPastedPastTheLimitOfACellIsRefusedAsTooLarge)
{
    const QString avviso = QStringLiteral("Il numero inserito è troppo grande: il massimo è 999.999.999.999");
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        clic(2, col::Importo);
        scrivi(QStringLiteral("2000"));
        auto *cella = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(cella, nullptr);
        for (const Incollato &i : Incollati()) {
            SCOPED_TRACE(i.nome);
            dialoghi.testi.clear();
            incolla(cella, i.testo, true);
            EXPECT_EQ(dialoghi.testi, QStringList{avviso});
            EXPECT_EQ(cella->text(), QStringLiteral("2000"));
        }
        tasto(Qt::Key_Tab);
        EXPECT_EQ(g().text(2, col::Importo), QStringLiteral("-2.000,00"));
    }));
}
