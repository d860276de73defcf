// Every window that the main window's menu items open, on the screen of the
// run (1366x768 or 1920x1080) and with the program's font: no caption cut,
// no window or button out of view.

#include "mainwindow/Ambiente.h"

#include "app/Collegamenti.h"
#include "common/core/Agganci.h"
#include "common/ui/Carattere.h"
#include "common/ui/clsDIALOGS.h"
#include "common/ui/Messaggi.h"
#include "common/ui/msgform.h"
#include "common/ui/TastiFunzione.h"
#include "mainwindow/MDIMain.h"
#include "support/Didascalie.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

using dao::Variant;

namespace
{

class DidascalieFinestreTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        AmbienteFinestre::SetUp();
        ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", Variant(false));
        ImpostaAvvioProgrammi([](const QString &) { return true; });
        ImpostaApriFileTesto([](const QString &) { return true; });
        clsDIALOGS::impostaSelettore([](QWidget *, const QString &, const QString &) { return QString(); });
        risposta = [this](QDialog &d) {
            misura(&d);
            // The program's own questions answered with their first button
            // (the backup's "give up?" included, so no folder loop follows).
            if (auto *f = qobject_cast<msgform *>(&d)) {
                f->cmdPulsante(0)->click();
                return f->result();
            }
            d.close();
            return int(QDialog::Rejected);
        };
        finestra = new MDIMain;
        finestra->Carica();
        CollegaFinestre(finestra);
        finestra->show();
        // Not maximised: the main window at its own default size, which is
        // where a desktop without a maximised main window leaves the children.
        finestra->showNormal();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        ScriviPreferenza("MostraCopyRight", Variant(false));
        risposta = [](QDialog &) { return int(QMessageBox::Yes); };
        finestra->areaMdi()->closeAllSubWindows();
        finestra->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpostaAvvioProgrammi({});
        ImpostaApriFileTesto({});
        clsDIALOGS::impostaSelettore({});
        AmbienteFinestre::TearDown();
    }
    // A dialog is measured as the user sees it: shown, its layout settled.
    void misura(QWidget *w)
    {
        if (!w->isVisible())
            w->show();
        QCoreApplication::processEvents();
        const QString nome = w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
        if (!viste.contains(nome))
            viste << nome;
        tagliate << didascalieTagliate(w, &misurate);
        if (qEnvironmentVariableIsSet("VESTRO_DIDASCALIE_ELENCO"))
            std::cerr << nome.toStdString() << " " << misurate << "\n";
        fuori << fuoriSchermo(w);
    }
    QPointer<MDIMain> finestra;
    QStringList viste;
    QStringList tagliate;
    QStringList fuori;
    int misurate = 0;
};

void raccogli(QMenu *m, QList<QAction *> &voci)
{
    for (QAction *a : m->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            raccogli(a->menu(), voci);
        else
            voci << a;
    }
}

TEST_F(DidascalieFinestreTest, EveryWindowOfTheMenusShowsItsCaptionsWhole)
{
    ASSERT_TRUE(schermoEFontDelProgramma());
    misura(finestra);
    QList<QAction *> voci;
    for (QMenu *m : finestra->findChildren<QMenu *>())
        if (m->parent() == finestra)
            raccogli(m, voci);
    // Leaving and the outside recovery program are not windows of the program.
    const QStringList escluse = {"itmUscita", "itmRecovery"};
    for (QAction *a : voci) {
        if (!a->isVisible() || !a->isEnabled() || escluse.contains(a->objectName()))
            continue;
        a->trigger();
        QCoreApplication::processEvents();
        // Each child alone in the area, as it opens for a user who has
        // closed the others.
        for (QMdiSubWindow *s : finestra->areaMdi()->subWindowList()) {
            if (s->widget() && s->isVisible())
                misura(s->widget());
            s->close();
        }
        QCoreApplication::processEvents();
    }
    viste.removeDuplicates();
    tagliate.removeDuplicates();
    fuori.removeDuplicates();
    EXPECT_GE(viste.size(), 24) << viste.join(", ").toStdString();
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.size() << " cut:\n" << tagliate.join("\n").toStdString();
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join("\n").toStdString();
}

} // namespace
