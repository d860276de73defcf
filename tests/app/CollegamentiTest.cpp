// The main window with every part of the program connected: each menu item
// and button whose window exists is available and opens it; the commands
// that need what this installation lacks (update loader, maker's addresses)
// stay unavailable.

#include "mainwindow/Ambiente.h"

#include "app/Collegamenti.h"
#include "common/ui/msgform.h"
#include "mainwindow/MDIMain.h"
#include "startup/avvio/StatoProgramma.h"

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

class CollegamentiTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        AmbienteFinestre::SetUp();
        bProtezioneAttiva = true;
        // No information dialog at the first activation.
        ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", Variant(false));
        risposta = [this](QDialog &d) {
            aperti << d.objectName();
            // The program's own questions answered with their first button
            // (the backup's "give up?" included, so no folder loop follows).
            if (auto *f = qobject_cast<msgform *>(&d)) {
                f->cmdPulsante(0)->click();
                return f->result();
            }
            return int(QDialog::Rejected);
        };
        finestra = new MDIMain;
        finestra->Carica();
        CollegaFinestre(finestra);
        finestra->show();
    }
    void TearDown() override
    {
        ScriviPreferenza("MostraCopyRight", Variant(false));
        risposta = [](QDialog &) { return int(QMessageBox::Yes); };
        finestra->areaMdi()->closeAllSubWindows();
        finestra->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteFinestre::TearDown();
    }
    QStringList figlie() const
    {
        QStringList n;
        for (QMdiSubWindow *s : finestra->areaMdi()->subWindowList())
            if (s->widget())
                n << s->widget()->objectName();
        return n;
    }
    QPointer<MDIMain> finestra;
    QStringList aperti;
};

// Every item of every menu, sub-menus included.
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

TEST_F(CollegamentiTest, EveryExistingWindowIsOffered)
{
    QList<QAction *> voci;
    for (QMenu *m : finestra->findChildren<QMenu *>())
        if (m->parent() == finestra)
            raccogli(m, voci);
    ASSERT_GT(voci.size(), 60);
    const QStringList assenti = {
        "itmInternetAggGlobale",  "itmInternetSitoTolvane", "itmInternetPaginaRivalutazione",
        "itmInternetPaginaDanno", "itmInternetPaginaTassi", "itmInternetNovita",
        "itmInternetSAT",         "itmElencoAgenzie",       "itmRecovery"};
    for (QAction *a : voci) {
        if (!a->isVisible())
            continue;
        EXPECT_EQ(a->isEnabled(), !assenti.contains(a->objectName())) << a->objectName().toStdString();
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(finestra->cmdMenu_Nuovo(i)->isEnabled()) << i;
    EXPECT_FALSE(finestra->cmdMenu_Nuovo(7)->isEnabled());
}

TEST_F(CollegamentiTest, ItemsOpenTheirWindows)
{
    struct Caso {
        const char *voce;
        const char *finestra;
    };
    // Modeless children of the main window.
    const Caso figli[] = {
        {"itmInteressi", nullptr},          {"itmDevalutazione", nullptr}, {"itmAmmortamento", nullptr},
        {"itmConversione", nullptr},        {"itmTassoLegale", nullptr},   {"itmCostoVita", nullptr},
        {"itmAggiornamentoUsura", nullptr}, {"itmElimina", nullptr},
    };
    int prima = figlie().size();
    for (const Caso &c : figli) {
        finestra->Voce(c.voce)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(figlie().size(), prima + 1) << c.voce;
        prima = figlie().size();
        // A second request brings the same window forward.
        finestra->Voce(c.voce)->trigger();
        EXPECT_EQ(figlie().size(), prima) << c.voce;
    }
    // The button 1 opens the amortisation already open: nothing new.
    finestra->cmdMenu_Nuovo(1)->click();
    EXPECT_EQ(figlie().size(), prima);

    // Modal dialogs of the main window's own.
    for (const char *v : {"itmPrefSimboloEuro", "itmPrefFinestre", "itmPrefStampe",
                          "itmPrefArrotondamentoISTAT", "itmModDatiUtente", "itmProteggiAccesso"}) {
        aperti.clear();
        finestra->Voce(v)->trigger();
        EXPECT_FALSE(aperti.isEmpty()) << v;
    }
    // Modal windows of the other parts.
    for (const char *v : {"itmVisualizzazioneTassi", "itmVisualizzazioneEuribor", "itmVisualizzazioneISTAT",
                          "itmRipNuovo2"}) {
        aperti.clear();
        finestra->Voce(v)->trigger();
        EXPECT_FALSE(aperti.isEmpty()) << v;
    }
    aperti.clear();
    finestra->Voce("itmPrefFinestre")->trigger();
    EXPECT_EQ(aperti, QStringList{"Pref_Finestre"});
    aperti.clear();
    finestra->Voce("itmModificaPratica")->trigger();
    EXPECT_EQ(aperti.value(0), "SelezionaPratica");
}

TEST_F(CollegamentiTest, CaseListFromTheButtonMenu)
{
    finestra->Voce("itmSelezionaPratica")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(figlie().contains("RisultatoRicerca")) << figlie().join(",").toStdString();
}

TEST_F(CollegamentiTest, PasswordGateBeforeExistingCases)
{
    SaveSetting("Preferenze", "ProteggiConPassword", "1");
    bAccessoSbloccato = false;
    // A new case needs no password: the header window comes first.
    finestra->Voce("itmNuovaPratica")->trigger();
    ASSERT_FALSE(aperti.isEmpty());
    EXPECT_NE(aperti.first(), "frmLogin");
    EXPECT_TRUE(aperti.first().contains("Testata")) << aperti.join(",").toStdString();

    // The list of cases asks for it; cancelled, nothing opens.
    aperti.clear();
    finestra->Voce("itmSelezionaPratica")->trigger();
    EXPECT_EQ(aperti, QStringList{"frmLogin"});
    EXPECT_FALSE(figlie().contains("RisultatoRicerca"));
    SaveSetting("Preferenze", "ProteggiConPassword", "0");
}

TEST_F(CollegamentiTest, CaseListWaitsWhileUsuryViewerIsOpen)
{
    finestra->Voce("itmVisualizzazioneUsura")->trigger();
    QCoreApplication::processEvents();
    finestra->Voce("itmSelezionaPratica")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(figlie().contains("RisultatoRicerca"));
    int viste = 0;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == "VisTassoUsura" && w->isVisible()) {
            ++viste;
            w->close();
        }
    EXPECT_EQ(viste, 1);
}

} // namespace
