// A loan typed in one currency stays that currency's loan after a figure
// refused in the other box: the refusal gives back the box the amount was
// typed in, not only the figure. The loan window as the main window opens
// it, keys and clicks as the system sends them.

#include "FixtureCalcolatori.h"
#include "SpiaDialoghi.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/RisultatoAmmortamento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace
{

// The loan window inside a main window; keys and clicks go to the main
// window, which hands them on as it does the user's.
class FinestraMutuo
{
  public:
    FinestraMutuo()
    {
        principale.setCentralWidget(new QMdiArea(&principale));
        principale.resize(1200, 800);
        principale.show();
        QApplication::setActiveWindow(&principale);
        ApriAmmortamento(&principale);
        QApplication::processEvents();
        w = principale.findChild<Ammortamento *>();
    }

    void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(principale.windowHandle(), k, m);
        attendi();
    }
    void digita(const char *tasti)
    {
        for (const char *t = tasti; *t; ++t)
            QTest::keyClick(principale.windowHandle(), *t);
        QApplication::processEvents();
    }
    void clic(QWidget *bersaglio)
    {
        const QPoint p = bersaglio->mapTo(&principale, bersaglio->rect().center());
        QTest::mouseMove(principale.windowHandle(), p + QPoint(-3, 3));
        QTest::mouseMove(principale.windowHandle(), p);
        QTest::mouseClick(principale.windowHandle(), Qt::LeftButton, {}, p);
        attendi();
    }

    QMainWindow principale;
    Ammortamento *w = nullptr;

  private:
    // A button pressed by its letter is clicked a moment later, as it shows
    // itself pressed; a message is said once the leaving is over.
    static void attendi()
    {
        for (int i = 0; i < 50; ++i) {
            bool premuto = false;
            for (QWidget *x : QApplication::allWidgets())
                if (auto *b = qobject_cast<QAbstractButton *>(x); b && b->isDown())
                    premuto = true;
            if (!premuto)
                break;
            QTest::qWait(10);
        }
        QApplication::processEvents();
    }
};

QString incompleto(const QString &tenuto)
{
    return QStringLiteral(
               "Il numero \"12 3\" è incompleto: il punto e lo spazio separano le migliaia solo fra "
               "gruppi di tre cifre, come in 1.234.567,89. La casella torna a %1.")
        .arg(tenuto);
}

} // namespace

// 100.000.000 lire (51.645,69 euro) at 6 % a year, 120 monthly instalments
// from 03-03-2025, the first one a month later; i = 6 / 12 / 100 = 0,005,
// 1,005^120 = 1,8193967.
//   As a lire loan: R = 100.000.000 × 0,005 × 1,8193967 / 0,8193967 =
//     1.110.205,1, 1.110.205 lire; the last instalment pays the 1.110.199
//     lire left with their interest, 573,37 euro; 119 × 1.110.205 +
//     1.110.199 = 133.224.594 lire, 68.804,76 euro.
//   As a euro loan: R = 51.645,69 × 0,005 × 1,8193967 / 0,8193967 = 573,37
//     euro, 1.110.199 lire; the last instalment, taking every cent left, is
//     573,90; 119 × 573,37 + 573,90 = 68.804,93 euro.
// Typed in one box, "12 3" typed in the other and refused by each road
// (the box goes back to its figure, said so), "Calcola" makes the plan of
// the loan as it was typed: never the other currency's.
TEST_F(FixtureCalcolatori, ALoanStaysInTheCurrencyItWasTypedInAfterARefusal)
{
    using Azione = std::function<void(FinestraMutuo &)>;
    const Azione altC = [](FinestraMutuo &f) { f.tasto(Qt::Key_C, Qt::AltModifier); };
    const Azione clicCalcola = [](FinestraMutuo &f) { f.clic(f.w->cmdMenu_Nuovo[0]); };
    const struct {
        const char *nome;
        Azione rifiuta; // the road the figure "12 3" is refused on
        Azione calcola; // then "Calcola"
    } strade[] = {
        {"Alt+C", altC, altC},
        {"a click on Calcola", clicCalcola, clicCalcola},
        {"Tab", [](FinestraMutuo &f) { f.tasto(Qt::Key_Tab); }, altC},
        {"Enter", [](FinestraMutuo &f) { f.tasto(Qt::Key_Return); }, clicCalcola},
    };
    const struct {
        const char *nome;
        bool inLire;         // the amount typed in the lire box, "12 3" in the euro box
        const char *rimessa; // the figure the refused box goes back to
        const char *rata, *ultima, *totale;
    } prestiti[] = {
        {"a lire loan, refused in the euro box", true, "51.645,69", "Lire 1.110.205.", "Euro 573,37,",
         "Euro 68.804,76,"},
        {"a euro loan, refused in the lire box", false, "100.000.000", "Lire 1.110.199.", "Euro 573,90,",
         "Euro 68.804,93,"},
    };
    for (const auto &prestito : prestiti)
        for (const auto &strada : strade) {
            SCOPED_TRACE(std::string(prestito.nome) + ", " + strada.nome);
            SpiaDialoghi spia;
            FinestraMutuo f;
            Ammortamento *w = f.w;
            ASSERT_TRUE(w);
            ASSERT_EQ(QApplication::focusWidget(), w->txtSommaE);
            if (prestito.inLire) {
                f.tasto(Qt::Key_Backtab, Qt::ShiftModifier); // into the lire box
                ASSERT_EQ(QApplication::focusWidget(), w->txtSomma);
                f.digita("100000000");
            } else {
                f.digita("51645,69");
            }
            f.tasto(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->txtTasso);
            f.digita("6");
            f.tasto(Qt::Key_Return);
            f.digita("03032025");
            f.tasto(Qt::Key_Return);
            f.digita("m"); // "mensile"
            f.tasto(Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), w->txtRate);
            f.digita("120");
            ASSERT_EQ(w->txtSomma->text(), QStringLiteral("100.000.000"));
            ASSERT_EQ(w->txtSommaE->text(), QStringLiteral("51.645,69"));
            ASSERT_TRUE(spia.messaggi.isEmpty()) << spia.messaggi.join(QLatin1Char('|')).toStdString();

            QLineEdit *altra = prestito.inLire ? w->txtSommaE : w->txtSomma;
            f.clic(altra);
            ASSERT_EQ(QApplication::focusWidget(), altra);
            f.digita("12 3");
            ASSERT_EQ(altra->text(), QStringLiteral("12 3"));
            strada.rifiuta(f);
            EXPECT_EQ(spia.messaggi, QStringList{incompleto(QString::fromLatin1(prestito.rimessa))});
            EXPECT_EQ(w->txtSomma->text(), QStringLiteral("100.000.000"));
            EXPECT_EQ(w->txtSommaE->text(), QStringLiteral("51.645,69"));
            EXPECT_FALSE(w->risultato());

            strada.calcola(f);
            RisultatoAmmortamento *r = w->risultato();
            ASSERT_TRUE(r);
            EXPECT_EQ(spia.messaggi.size(), 1) << spia.messaggi.join(QLatin1Char('|')).toStdString();
            const QString lire = r->lblTesto->text(), euro = r->lblTestoE->text();
            EXPECT_TRUE(
                lire.contains(QStringLiteral("Ciascuna rata è di ") + QString::fromUtf8(prestito.rata)))
                << lire.toStdString();
            EXPECT_TRUE(
                euro.contains(QStringLiteral("L'ultima rata, pari a ") + QString::fromUtf8(prestito.ultima)))
                << euro.toStdString();
            EXPECT_TRUE(
                euro.contains(QStringLiteral("somma complessiva di ") + QString::fromUtf8(prestito.totale)))
                << euro.toStdString();
        }
}
