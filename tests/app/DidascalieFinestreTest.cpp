// Every window that the main window's menu items open, on the screen of the
// run (1366x768 or 1920x1080) and with the program's font: no caption cut,
// no window or button out of view.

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
#include <QPointer>
#include <QPushButton>

using dao::Variant;

namespace
{

class DidascalieFinestreTest : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        FinestraPrincipaleCollegata::SetUp();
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
        ApriFinestraPrincipale();
        // Not maximised: the main window at its own default size, which is
        // where a desktop without a maximised main window leaves the children.
        finestra->showNormal();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        FinestraPrincipaleCollegata::TearDown();
        ImpostaAvvioProgrammi({});
        ImpostaApriFileTesto({});
        clsDIALOGS::impostaSelettore({});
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
        // VESTRO_DIDASCALIE_FOTO=folder: each window saved as a picture there, to look at.
        if (const QString foto = qEnvironmentVariable("VESTRO_DIDASCALIE_FOTO"); !foto.isEmpty())
            w->window()->grab().save(foto + QLatin1Char('/') + nome + QStringLiteral(".png"));
        fuori << fuoriSchermo(w);
    }
    QStringList viste;
    QStringList tagliate;
    QStringList fuori;
    int misurate = 0;
};

// The entry dialogs of the reference tables open only from their windows'
// "&Nuovo" and "&Modifica" buttons; the dialog (or the message that no row
// may be changed) comes to the runner, which measures it.
void apriInserimenti(QWidget *w)
{
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if ((b->text() == QLatin1String("&Nuovo") || b->text() == QLatin1String("&Modifica")) &&
            b->isVisible() && b->isEnabled()) {
            b->click();
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(DidascalieFinestreTest, EveryWindowOfTheMenusShowsItsCaptionsWhole)
{
    ASSERT_TRUE(schermoEFontDelProgramma());
    misura(finestra);
    // Leaving and the outside recovery program are not windows of the program.
    PercorriMenu(finestra, {"itmUscita", "itmRecovery"}, [&](QAction *) {
        // Each child alone in the area, as it opens for a user who has
        // closed the others.
        for (QMdiSubWindow *s : finestra->areaMdi()->subWindowList()) {
            if (s->widget() && s->isVisible()) {
                misura(s->widget());
                apriInserimenti(s->widget());
            }
            s->close();
        }
        QCoreApplication::processEvents();
    });
    viste.removeDuplicates();
    tagliate.removeDuplicates();
    fuori.removeDuplicates();
    EXPECT_GE(viste.size(), 24) << viste.join(", ").toStdString();
    for (const char *inserimento : {"AggTasso", "AggTasso_Rend", "AggUsura", "AggIndiciISTAT"})
        EXPECT_TRUE(viste.contains(inserimento)) << inserimento << " not reached: " << viste.join(", ").toStdString();
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.size() << " cut:\n" << tagliate.join("\n").toStdString();
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join("\n").toStdString();
}

// The rounding notice that the first activation of the main window shows
// until the user ticks it off; the menu walk leaves it off.
class DidascalieInformazioniTest : public DidascalieFinestreTest
{
  protected:
    DidascalieInformazioniTest() { conInformazioni = true; }
};

// Its "Approfondire l'argomento" button sits beside "OK" in a dialog that
// opens at its own size, the first time the user clicks in the main window.
TEST_F(DidascalieInformazioniTest, TheRoundingNoticeAtTheFirstActivationShowsItsCaptionsWhole)
{
    ASSERT_TRUE(schermoEFontDelProgramma());
    finestra->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(viste.contains("TU_InformazioniCambioArrotondamentoCoefficienti")) << viste.join(", ").toStdString();
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join("\n").toStdString();
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join("\n").toStdString();
}

// The protection item shows only in a program started as main() starts it.
class DidascaliePasswordTest : public DidascalieFinestreTest
{
  protected:
    void SetUp() override
    {
        bProtezioneAttiva = true;
        DidascalieFinestreTest::SetUp();
        // "SI, voglio accedere con password" leads on to the password window;
        // that one is left without a password, as a user who changes his mind.
        risposta = [this](QDialog &d) {
            misura(&d);
            if (d.objectName() == QLatin1String("frmLogin"))
                ++finestrePassword;
            if (auto *b = d.findChild<QPushButton *>(QStringLiteral("cmdMenu0"));
                b && d.objectName() == QLatin1String("msgChiediPassword")) {
                b->click();
                return d.result();
            }
            d.close();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        DidascalieFinestreTest::TearDown();
        bProtezioneAttiva = false;
    }
    int finestrePassword = 0;
};

// The first Ctrl+P asks whether to protect the archive and then for the new
// password; once protection is on, the next one asks for the password (with
// its "&Modifica" to change it) before switching protection off.
TEST_F(DidascaliePasswordTest, ThePasswordWindowsShowTheirCaptionsWhole)
{
    ASSERT_TRUE(schermoEFontDelProgramma());
    QAction *proteggi = finestra->findChild<QAction *>(QStringLiteral("itmProteggiAccesso"));
    ASSERT_TRUE(proteggi && proteggi->isVisible());
    proteggi->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(proteggi->isChecked());
    EXPECT_EQ(finestrePassword, 1);
    proteggi->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(finestrePassword, 2);
    EXPECT_TRUE(viste.contains("msgChiediPassword")) << viste.join(", ").toStdString();
    EXPECT_TRUE(viste.contains("frmLogin")) << viste.join(", ").toStdString();
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join("\n").toStdString();
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join("\n").toStdString();
}

// The backup past its folder question: a folder chosen, the copy made and
// the program's closing message.
TEST_F(DidascalieFinestreTest, TheBackupToAChosenFolderShowsItsMessagesWhole)
{
    ASSERT_TRUE(schermoEFontDelProgramma());
    const QString cartella = casa.file("copie");
    QDir().mkpath(cartella);
    clsDIALOGS::impostaSelettore([cartella](QWidget *, const QString &, const QString &) { return cartella; });
    const qsizetype prima = viste.size();
    finestra->findChild<QAction *>(QStringLiteral("itmSalvataggio"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_GT(viste.size(), prima) << viste.join(", ").toStdString();
    EXPECT_TRUE(messaggi.join("\n").contains(QString::fromUtf8("Il salvataggio è stato eseguito con successo.")))
        << messaggi.join(" | ").toStdString();
    EXPECT_FALSE(QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join("\n").toStdString();
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join("\n").toStdString();
}

} // namespace
