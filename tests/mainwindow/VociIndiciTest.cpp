// The items of "Aggiornamento manuale indici ISTAT": every index whose values
// the user enters by hand has one, and it is the item a computation names
// when that index lacks values.

#include "Ambiente.h"

#include "mainwindow/ui/MDIMain.h"
#include "startup/costanti/Costanti.h"
#include "support/VociMenu.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/VisualizzazioneIndici.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

namespace
{

class VociIndiciTest : public AmbienteFinestre
{
  protected:
    // The window is missing if the test stopped before creating it, hence the check. The answer
    // Yes is installed before anything closes, so a question raised on closing does not wait for a
    // user. Deletions posted with deleteLater are then delivered by hand, because no event loop
    // runs here, and this must come before the base class takes its environment down.
    void TearDown() override
    {
        if (finestra) {
            ScriviPreferenza("MostraCopyRight", dao::Variant(false));
            risposta = [](QDialog &) { return int(QMessageBox::Yes); };
            finestra->areaMdi()->closeAllSubWindows();
            finestra->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteFinestre::TearDown();
    }
    QPointer<MDIMain> finestra;
};

// The position of a table in arrTabelleIndici is the code of its index. The loop follows each code
// from the table name to the text that says where to enter it, from there to the menu item, and
// back to the code held by the form that opens.
TEST_F(VociIndiciTest, EveryIndexNamedByAComputationHasItsItem)
{
    ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", dao::Variant(false));
    finestra = new MDIMain;
    finestra->Carica();
    finestra->RegistraManutenzioneIndici([this](int c) { tabelle::ApriInserimentoIndici(finestra, c); });
    finestra->show();
    QMenu *menu = finestra->Menu("itmAggiornamentoIndici");
    ASSERT_TRUE(menu);
    for (int codice = 0; codice < int(arrTabelleIndici.size()); ++codice) {
        const QString tabella = arrTabelleIndici[size_t(codice)];
        const QString dove = tabelle::DoveInserireIndice(tabella);
        QAction *voce = VoceMenu(menu, [&](const QString &didascalia) {
            // The caption is sought with its quotation marks, so a caption that is only part of a
            // longer one does not match.
            return dove.contains(QLatin1Char('"') + didascalia + QLatin1Char('"'));
        });
        ASSERT_TRUE(voce) << qPrintable(dove);
        EXPECT_TRUE(voce->isEnabled());
        voce->trigger();
        auto *w = finestra->findChild<tabelle::AggIndiciISTAT *>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->intIndice, codice) << qPrintable(voce->text());
    }
}

} // namespace
