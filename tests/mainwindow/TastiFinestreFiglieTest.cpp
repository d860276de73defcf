// Keys typed inside the main window's child windows: the function keys act
// once, the menu's shortcuts act except the editing keys of a text box, and
// the chooser that F8 opens closes again with Esc.

#include "Ambiente.h"

#include "casefile/management/ui/EliminaPratiche.h"
#include "casefile/management/ui/Gestione.h"
#include "common/ui/TastiFunzione.h"
#include "mainwindow/ui/MDIMain.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/VisualizzazioneIndici.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using dao::Variant;

namespace
{

class TastiFinestreFiglieTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        AmbienteFinestre::SetUp();
        ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", Variant(false));
        finestra = new MDIMain;
        finestra->Carica();
        finestra->RegistraManutenzioneTassi([this](int c) { tabelle::ApriManutenzioneTassi(finestra, c); });
        finestra->RegistraManutenzioneIndici([this](int c) { tabelle::ApriInserimentoIndici(finestra, c); });
        finestra->RegistraComando("itmElimina", [this] { gestione::ApriEliminaPratiche(finestra); });
        tabelle::RegistraTabelle();
        finestra->show();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
        risposta = [this](QDialog &d) {
            if (d.objectName() != QLatin1String("SceltaTassiDaVisualizzare"))
                return int(QDialog::Rejected);
            ++scelte;
            // The chooser as the user meets it: shown, and closed with Esc.
            d.show();
            QTest::keyClick(&d, Qt::Key_Escape);
            chiusaConEsc = chiusaConEsc && !d.isVisible() && d.result() == QDialog::Rejected;
            // Where no window manager gives it back, the focus is nowhere once the chooser closes.
            QApplication::setActiveWindow(nullptr);
            return d.result();
        };
    }
    void TearDown() override
    {
        RegistraSceltaTassiDaVisualizzare({});
        RegistraVisTassoUsura({});
        ScriviPreferenza("MostraCopyRight", Variant(false));
        risposta = [](QDialog &) { return int(QMessageBox::Yes); };
        finestra->areaMdi()->closeAllSubWindows();
        finestra->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteFinestre::TearDown();
    }
    QPointer<MDIMain> finestra;
    int scelte = 0;
    bool chiusaConEsc = true;
};

TEST_F(TastiFinestreFiglieTest, F8InsideAChildWindowOpensOneChooser)
{
    finestra->Voce("itmTassoLegale")->trigger();
    auto *lista = finestra->findChild<tabelle::AggTassi *>();
    ASSERT_TRUE(lista);
    lista->grdTassi->setFocus();
    QTest::keyClick(lista->grdTassi, Qt::Key_F8);
    EXPECT_EQ(scelte, 1);
    QApplication::setActiveWindow(finestra);
    lista->grdTassi->setFocus();
    QTest::keyClick(lista->grdTassi, Qt::Key_F9);
    EXPECT_EQ(scelte, 2);
    EXPECT_TRUE(chiusaConEsc);
    EXPECT_TRUE(lista->isVisible()); // Esc in the chooser leaves the list open

    // The closing list of cases passes its keys on the same way.
    finestra->Voce("itmElimina")->trigger();
    auto *chiusura = finestra->findChild<gestione::EliminaPratiche *>();
    ASSERT_TRUE(chiusura);
    QApplication::setActiveWindow(finestra);
    chiusura->setFocus();
    QTest::keyClick(chiusura, Qt::Key_F8);
    EXPECT_EQ(scelte, 3);
}

// A program shortcut that is also an editing key of every text box (Ctrl+A
// select all, Ctrl+Z undo) is the box's own where a box the user types in
// has the focus, and the menu's everywhere else in the child windows; the
// other shortcuts act from inside a box too.
TEST_F(TastiFinestreFiglieTest, EditingKeysStayWithTheTextBoxAndMenuShortcutsActElsewhere)
{
    int ammortamento = 0, devalutazione = 0, interessi = 0;
    finestra->RegistraComando("itmAmmortamento", [&] { ++ammortamento; });
    finestra->RegistraComando("itmDevalutazione", [&] { ++devalutazione; });
    finestra->RegistraComando("itmInteressi", [&] { ++interessi; });
    dbArchivio->Execute("INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, OTT, "
                        "NOV, DIC) VALUES (2030, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);");
    finestra->Voce("itmCostoVita")->trigger();
    auto *indici = finestra->findChild<tabelle::AggIndiciISTAT *>();
    ASSERT_TRUE(indici);
    QLineEdit *campo = indici->txtMese[0];
    campo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    campo->setText(QStringLiteral("1,25"));
    QTest::keyClick(campo, Qt::Key_End);
    QTest::keyClick(campo, Qt::Key_Backspace);
    ASSERT_EQ(campo->text(), QStringLiteral("1,2"));

    // In the box: Ctrl+A selects its text, Ctrl+Z undoes the typing.
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(campo->selectedText(), campo->text());
    QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(campo->text(), QStringLiteral("1,25"));
    EXPECT_EQ(ammortamento, 0);
    EXPECT_EQ(devalutazione, 0);
    // A shortcut that is no editing key acts from the box.
    QTest::keyClick(campo, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(interessi, 1);

    // Outside a text box both keys are the menu's.
    indici->cmdMenu[0]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), indici->cmdMenu[0]);
    QTest::keyClick(indici->cmdMenu[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(indici->cmdMenu[0], Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ammortamento, 1);
    EXPECT_EQ(devalutazione, 1);
    // A box that takes no typing leaves them to the menu too.
    campo->setReadOnly(true);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ammortamento, 2);
}

} // namespace
