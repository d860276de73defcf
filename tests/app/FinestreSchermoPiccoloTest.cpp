// Every window of the program on the smallest screen it supports, 800x600:
// the main window, every window its menu items open inside it and every
// dialog they show fit the screen (a child window the main window's area)
// whole, with every button in view. The captions are checked on the common
// screens by the caption test.

#include "app/FinestraPrincipaleCollegata.h"

#include "common/core/Agganci.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Carattere.h"
#include "common/ui/Messaggi.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/clsDIALOGS.h"
#include "common/ui/msgform.h"
#include "mainwindow/ui/MDIMain.h"
#include "support/Didascalie.h"
#include "support/VociMenu.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

namespace
{

class FinestreSchermoPiccolo : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        FinestraPrincipaleCollegata::SetUp();
        ImpostaAvvioProgrammi([](const QString &) { return true; });
        ImpostaApriFileTesto([](const QString &) { return true; });
        clsDIALOGS::impostaSelettore([](QWidget *, const QString &, const QString &) { return QString(); });
        // Each dialog is looked at shown, then answered with its first button
        // (the backup's "give up?" included, so no folder loop follows).
        risposta = [this](QDialog &d) {
            guarda(&d);
            if (auto *f = qobject_cast<msgform *>(&d)) {
                f->cmdPulsante(0)->click();
                return f->result();
            }
            d.close();
            return int(QDialog::Rejected);
        };
        ApriFinestraPrincipale();
    }
    void TearDown() override
    {
        FinestraPrincipaleCollegata::TearDown();
        ImpostaAvvioProgrammi({});
        ImpostaApriFileTesto({});
        clsDIALOGS::impostaSelettore({});
    }
    void guarda(QWidget *w)
    {
        if (!w->isVisible())
            w->show();
        QCoreApplication::processEvents();
        viste << (w->objectName().isEmpty() ? w->windowTitle() : w->objectName());
        fuori << fuoriSchermo(w);
        // The quick calculators show their captions whole here too (the
        // converter's note used to lose its last lines).
        if (QStringList{"Conversione", "Rivalutazione", "Devalutazione", "Ammortamento"}.contains(
                w->objectName()))
            tagliate << didascalieTagliate(w);
    }
    QStringList tagliate;
    QStringList viste;
    QStringList fuori;
};

TEST_F(FinestreSchermoPiccolo, EveryWindowFitsTheScreenWhole)
{
    ASSERT_TRUE(schermoEFontDelProgramma());
    const QRect spazio = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window as it opens (maximised) and as the user restores it.
    QCoreApplication::processEvents();
    guarda(finestra);
    EXPECT_LE(finestra->frameGeometry().width(), spazio.width());
    finestra->showNormal();
    QCoreApplication::processEvents();
    guarda(finestra);
    EXPECT_LE(finestra->frameGeometry().width(), spazio.width());
    EXPECT_LE(finestra->minimumSizeHint().width(), spazio.width());
    // Each child alone in the area, as it opens for a user who has closed the others.
    PercorriMenu(finestra, {"itmUscita", "itmRecovery"}, [&](QAction *) {
        for (QMdiSubWindow *s : finestra->areaMdi()->subWindowList()) {
            if (s->widget() && s->isVisible())
                guarda(s->widget());
            s->close();
        }
        QCoreApplication::processEvents();
    });
    viste.removeDuplicates();
    fuori.removeDuplicates();
    for (const char *attesa : {"MDIMain", "Rivalutazione", "Devalutazione", "AggIndiciISTAT",
                               "RisultatoRicerca", "Conversione", "Ammortamento"})
        EXPECT_TRUE(viste.contains(QString::fromLatin1(attesa)))
            << attesa << " not reached: " << viste.join(", ").toStdString();
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join("\n").toStdString();
    tagliate.removeDuplicates();
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join("\n").toStdString();
}

} // namespace
