// The main window: its loading (data fix, preference field, background,
// status bar, button bar, check marks), the menu tree with its shortcuts and
// the commands that are not available yet, and the closing question.

#include "Ambiente.h"

#include "common/core/Sicurezza.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Guida.h"
#include "mainwindow/ui/MDIMain.h"
#include "platform/dao/Recordset.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/ui/Chiusura.h"
#include "startup/schema/Schema.h"

#include <QGuiApplication>
#include <QScreen>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using dao::Variant;

namespace
{

// Checks what the main window makes of the archive, settings and global flags when it loads, how
// its menu and buttons behave until commands are registered, and how it closes. A test prepares
// that state first and then calls apri, because Carica reads it; later changes are shown by
// loading a second, local window or by asking the first to read its preferences again. Menu items
// are reached by name through Voce, buttons by position through cmdMenu_Nuovo. TearDown closes the
// window without its usual question, unless the test has already closed it.
class MDIMainTest : public AmbienteFinestre
{
  protected:
    // Not part of SetUp, so that a test can write preferences and rows before the loading reads
    // them. The window is kept in finestra for TearDown and needs no delete by the caller.
    MDIMain *apri()
    {
        finestra = new MDIMain;
        finestra->Carica();
        finestra->show();
        return finestra;
    }
    void TearDown() override
    {
        // The closing tests may already have destroyed the window; the pointer is then null and
        // there is nothing left to close.
        if (finestra) {
            // Leave without the closing question.
            ScriviPreferenza("MostraCopyRight", Variant(false));
            risposta = [](QDialog &) { return int(QMessageBox::Yes); };
            finestra->close();
        }
        // Runs even without a window to close. A closed window waits for its deferred deletion,
        // which must happen before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteFinestre::TearDown();
    }
    // Follows the window's life: it turns null when the window deletes itself after closing, which
    // the closing tests rely on.
    QPointer<MDIMain> finestra;
};

// "Clicca qui per vedere le nuove funzionalità del programma" on the start
// window: the main window opens the manual at "Novità di questa versione" at
// its first activation, and only then.
TEST_F(MDIMainTest, StartWindowsNewFeaturesButtonOpensTheNewFeaturesTopic)
{
    QStringList argomenti;
    ImpostaMostraManuale([&](const QString &a) { argomenti << a; });
    ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", Variant(false));
    // Stands for the click on the start window. It must be set before the window becomes active
    // for the first time, since that is when it is read.
    bGuidaAllAvvio = true;
    apri();
    finestra->activateWindow();
    // The manual depends on a real activation, so without one the test stops here instead of
    // waiting for a topic that cannot come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    // The manual opens once the activation is over.
    QTest::qWaitFor([&] { return !argomenti.isEmpty(); }, 2000);
    // The whole list is compared, so a second opening would fail too. The flag checked next is
    // cleared, which keeps later activations from opening the manual again.
    EXPECT_EQ(argomenti, QStringList{"novita"});
    EXPECT_FALSE(bGuidaAllAvvio);
    // The handler captures a local list and would outlive it, as TearDown does not remove it.
    ImpostaMostraManuale({});
}

// Loading turns a debtor rate of 0.001 into 0 and leaves other rates alone. Of the four rows the
// two with 0.001 become 0, while 0.5 and the near miss 0.0011 stay.
TEST_F(MDIMainTest, LoadingFixesDebtorRatePlaceholder)
{
    auto rs = dbArchivio->OpenRecordset("ScalTot", dao::RecordsetType::Table);
    // The rates are stored as single precision, where 0.001 is about 0.00100000005 and so not
    // equal to the double 0.001. The value 0.0011 makes sure that a tolerance in the comparison is
    // not too wide.
    for (float tasso : {0.001f, 0.5f, 0.001f, 0.0011f}) {
        rs->AddNew();
        rs->SetField("Chiave", Variant("K"));
        rs->SetField("Data", Variant(QDate(2020, 1, 1)));
        rs->SetField("Tasso_Deb", Variant::single(tasso));
        rs->Update();
    }
    rs->Close();
    // The rows must be in the table before this call, because the correction belongs to loading.
    apri();
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot", "Tasso_Deb = 0"), 2);
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot", "Tasso_Deb > 0.4"), 1);
    // Counts 0.5 and 0.0011. Rows left at the placeholder could be counted here as well, being
    // slightly above 0.001 in single precision.
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot", "Tasso_Deb > 0.001"), 2);
}

TEST_F(MDIMainTest, UpdateNoticePreferenceIsAddedOnceAndThenKept)
{
    // Makes the archive look like one that has never had the field, so that loading has to add it
    // with its default, on.
    dbArchivio->Execute("ALTER TABLE Preferenze DROP COLUMN AvvisoAggiornamentoOnLine;");
    ASSERT_FALSE(EsisteCampo(dbArchivio, "Preferenze", "AvvisoAggiornamentoOnLine"));
    apri();
    EXPECT_TRUE(EsisteCampo(dbArchivio, "Preferenze", "AvvisoAggiornamentoOnLine"));
    EXPECT_TRUE(LeggiPreferenza("AvvisoAggiornamentoOnLine").toBool());
    EXPECT_TRUE(finestra->Voce("itmPrefAggiornamentoOnLine")->isChecked());

    // The field now exists and holds the user's choice. A second loading must not write the
    // default over it, and the new window's mark must follow the stored false.
    ScriviPreferenza("AvvisoAggiornamentoOnLine", Variant(false));
    MDIMain altra;
    altra.Carica();
    EXPECT_FALSE(LeggiPreferenza("AvvisoAggiornamentoOnLine").toBool());
    EXPECT_FALSE(altra.Voce("itmPrefAggiornamentoOnLine")->isChecked());
}

TEST_F(MDIMainTest, CaptionStatusBarAndButtonBar)
{
    strTitoloVersione = "Vestro Zuzovirez v1.2.3";
    // The name is stored encoded, and the status bar must show it decoded. It is repeated as a
    // tooltip, for a name too long for its panel.
    SaveSetting("Utente", "Nome", CodificaTesto("Avv. Maria Bianchi"));
    apri();
    // Only the beginning is compared, as the caption may go on after the title.
    EXPECT_TRUE(finestra->windowTitle().startsWith("Vestro Zuzovirez v1.2.3"));
    EXPECT_EQ(finestra->pannello("Utente")->text(), "Avv. Maria Bianchi");
    EXPECT_EQ(finestra->pannello("Utente")->toolTip(), "Avv. Maria Bianchi");
    EXPECT_EQ(finestra->pannello("Tasti")->text(),
              "F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note");

    // The position in this list is the button's number, which other tests use directly: 7 is the
    // update check, 2 the quick calculation.
    const QString testi[8] = {"Guida (F1)",           "Ammortamento mutuo",        "Calcolo rapido",
                              "Calcolo completo",     "Calcolatrice (F4)",         "Conversione valuta (F5)",
                              "Salvataggio pratiche", "Aggiornamento via Internet"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(finestra->cmdMenu_Nuovo(i)->text(), testi[i]);
    EXPECT_TRUE(finestra->cmdMenu_Nuovo(3)->font().bold());
    EXPECT_TRUE(finestra->cmdMenu_Nuovo(1)->toolTip().contains("Metodo c.d. alla francese."));
    EXPECT_TRUE(finestra->cmdMenu_Nuovo(3)->toolTip().contains(
        "capitali (es. più cambiali periodiche e ripetitive)"));

    // Top by default; the preference moves it to the bottom edge.
    auto *layout = static_cast<QVBoxLayout *>(finestra->centralWidget()->layout());
    // The central widget stacks the bar and the work area: position 0 puts the bar above, position
    // 1 below.
    EXPECT_EQ(layout->indexOf(finestra->barraPulsanti()), 0);
    // Read while loading, so a new window is needed to see the bar at the bottom; the one already
    // open is not told about the change.
    ScriviPreferenza("AllineaPulsantiInAlto", Variant(false));
    MDIMain basso;
    basso.Carica();
    auto *layoutBasso = static_cast<QVBoxLayout *>(basso.centralWidget()->layout());
    EXPECT_EQ(layoutBasso->indexOf(basso.barraPulsanti()), 1);
    EXPECT_FALSE(basso.pulsantiInAlto());
}

TEST_F(MDIMainTest, BackgroundPictureOrDarkBlue)
{
    // The picture is chosen by screen width, which differs between machines. The expected result
    // is therefore worked out from the same width: an empty FileSfondo means no picture for this
    // screen.
    const int larghezza = QGuiApplication::primaryScreen()->geometry().width();
    apri();
    const bool previsto = !FileSfondo(larghezza).isEmpty();
    EXPECT_EQ(finestra->conSfondo(), previsto);
    // Without the file: dark blue, and no message.
    QFile::remove(programma.file(QStringLiteral("Sfondo%1Blu.jpg").arg(larghezza)));
    MDIMain senza;
    senza.Carica();
    EXPECT_FALSE(senza.conSfondo());
    // The missing picture must not stop the start: the area is filled with a plain colour and no
    // message is shown.
    EXPECT_EQ(senza.areaMdi()->background().color(), QColor(0, 57, 121));
    EXPECT_TRUE(messaggi.isEmpty());
}

TEST_F(MDIMainTest, MenuBarCaptionsAndHiddenMenus)
{
    apri();
    // Collects the captions in the order of the bar, so the comparison covers their order and also
    // any menu too many.
    QStringList barra;
    for (QAction *a : finestra->menuBar()->actions())
        barra << a->text();
    EXPECT_EQ(barra, QStringList({"&File", "&Aggiornamento Indici e Tassi", "Visuali&zzazione Indici e Tassi",
                                  "&Preferenze", "&Documentazione", "&Utilità", "&Internet", "&Guida"}));
    for (const char *nascosto : {"mnuVeloce", "mnuEsperto", "mnuSalvataggioPratiche", "mnuCalcoloRapido"})
        EXPECT_FALSE(finestra->menuBar()->actions().contains(finestra->Menu(nascosto)->menuAction()))
            << nascosto;

    // Name, caption and shortcut of the items a user knows by heart. An empty QKeySequence states
    // that the item has no shortcut, so a key added by mistake fails as well.
    const struct {
        const char *voce, *testo;
        QKeySequence tasti;
    } voci[] = {
        {"itmSalvataggio", "&Salva l'archivio delle pratiche con nome...", QKeySequence("Ctrl+B")},
        {"itmElimina", "&Elimina pratiche esaurite...", QKeySequence("Ctrl+E")},
        {"itmProteggiAccesso", "&Proteggi l'accesso ai dati sensibili...", QKeySequence("Ctrl+P")},
        {"itmInteressi", "Calcolo interessi legali e/o &rivalutazione", QKeySequence("Ctrl+L")},
        {"itmDevalutazione", "Calcolo &devalutazione", QKeySequence("Ctrl+Z")},
        {"itmAmmortamento", "&Ammortamento di un debito a rata fissa", QKeySequence("Ctrl+A")},
        {"itmPrefPulsantiAiuto", "&Pulsanti di aiuto", QKeySequence("Ctrl+H")},
        {"itmDottrina", "&Dottrina", QKeySequence("F2")},
        {"itmGiurisprudenza", "&Giurisprudenza", QKeySequence("F3")},
        {"itmConversione", "Conversione &valuta", QKeySequence("F5")},
        {"itmCalcolatrice", "&Calcolatrice", QKeySequence("F4")},
        {"itmBloccoNote", "&Blocco note", QKeySequence("F6")},
        {"itmManualeOperativo", "&Manuale operativo", QKeySequence("F1")},
        {"itmInfo", "In&formazioni su...", QKeySequence()},
        {"itmScalaMobile", "&Scala mobile (indici sindacali, fino al 31-12-1997)", QKeySequence()},
        {"itmUscita", "&Uscita", QKeySequence()},
    };
    for (const auto &v : voci) {
        QAction *a = finestra->Voce(v.voce);
        // Stops at an unknown name, because the next lines use the pointer.
        ASSERT_TRUE(a) << v.voce;
        EXPECT_EQ(a->text(), QString::fromUtf8(v.testo)) << v.voce;
        EXPECT_EQ(a->shortcut(), v.tasti) << v.voce;
    }
    // The three quick-calculation keys work although their menu is never shown.
    for (const char *v : {"itmInteressi", "itmDevalutazione", "itmAmmortamento"})
        EXPECT_TRUE(finestra->actions().contains(finestra->Voce(v))) << v;

    // The pop-up of button 6: one save entry and one restore entry with two sub-entries.
    const QList<QAction *> salvataggio = finestra->Menu("mnuSalvataggioPratiche")->actions();
    ASSERT_EQ(salvataggio.size(), 2);
    // The entry must have a submenu before its actions can be counted; without this check a
    // missing one would crash the test.
    ASSERT_TRUE(salvataggio[1]->menu());
    EXPECT_EQ(salvataggio[1]->menu()->actions().size(), 2);

    EXPECT_FALSE(finestra->Voce("itmRecovery")->isVisible());
    // The item appears when the program it starts is present at loading. The file is created after
    // the first window was loaded, so a second one is needed to see the difference.
    QFile(programma.file("RecoveryInteressi.exe")).open(QIODevice::WriteOnly);
    MDIMain conRecupero;
    conRecupero.Carica();
    EXPECT_TRUE(conRecupero.Voce("itmRecovery")->isVisible());
}

// Items whose window comes from elsewhere start disabled and are enabled by registering a function
// for them. The first list holds those that wait, the second those the main window serves by
// itself, including the Euribor item, which just shows a message.
TEST_F(MDIMainTest, CommandsOfLaterWindowsStayDisabledUntilRegistered)
{
    apri();
    // Without an update loader and without the maker's addresses, the update
    // check and the Internet pages are not offered either.
    for (const char *v : {"itmSalvataggio", "itmRipNuovo", "itmElimina", "itmInteressi", "itmNuovaPratica",
                          "itmTassoLegale", "itmCostoVita", "itmScalaMobile", "itmVisualizzazioneTassi", "itmConversione",
                          "itmInternetAggGlobale", "itmElencoAgenzie", "itmInternetSitoTolvane", "itmInternetSAT"})
        EXPECT_FALSE(finestra->Voce(v)->isEnabled()) << v;
    for (const char *v :
         {"itmUscita", "itmTassoEuribor", "itmCalcolatrice", "itmBloccoNote", "itmDottrina",
          "itmGiurisprudenza", "itmManualeOperativo", "itmInfo", "itmPrefSimboloEuro",
          "itmPrefFinestre", "itmPrefStampe", "itmPrefArrotondamentoISTAT", "itmPrefPulsantiAiuto",
          "itmManualeSintesi", "itmModDatiUtente", "itmFinestre"})
        EXPECT_TRUE(finestra->Voce(v)->isEnabled()) << v;
    // Only the guide (0) and the calculator (4) work from the start. The other buttons follow
    // their commands: 2 is enabled below together with the interest calculation.
    const bool attivi[8] = {true, false, false, false, true, false, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(finestra->cmdMenu_Nuovo(i)->isEnabled(), attivi[i]) << i;

    int rivalutazioni = 0;
    // One registration serves three places: the menu item, the quick-calculation entry and button
    // 2. Both items below run the same function, hence the count of 2.
    finestra->RegistraComando("itmInteressi", [&] { ++rivalutazioni; });
    EXPECT_TRUE(finestra->Voce("itmInteressi")->isEnabled());
    EXPECT_TRUE(finestra->Voce("itmCalcoloRapido_Rivalutazione")->isEnabled());
    EXPECT_TRUE(finestra->cmdMenu_Nuovo(2)->isEnabled());
    finestra->Voce("itmCalcoloRapido_Rivalutazione")->trigger();
    finestra->Voce("itmInteressi")->trigger();
    EXPECT_EQ(rivalutazioni, 2);

    // The value -1 is not passed by any item triggered below, so a function that is never called
    // cannot be mistaken for one called with 0.
    int tasso = -1, indice = -1;
    // A single function serves all the rate items and another all the index items. Each item
    // passes its own number, which tells the function what to open: 3 and 7 for the two rates, 9
    // and 2 for the two indices.
    finestra->RegistraManutenzioneTassi([&](int c) { tasso = c; });
    finestra->RegistraManutenzioneIndici([&](int c) { indice = c; });
    finestra->Voce("itmRendistato")->trigger();
    EXPECT_EQ(tasso, 3);
    finestra->Voce("itmTassoMora231")->trigger();
    EXPECT_EQ(tasso, 7);
    finestra->Voce("itmCostoCostruzioniBase2015")->trigger();
    EXPECT_EQ(indice, 9);
    finestra->Voce("itmPrezziConsumo")->trigger();
    EXPECT_EQ(indice, 2);
}

// The update check and the maker's pages and mail cannot work here: the
// user learns why where he looks, on the item itself and in the status bar,
// and the hint goes once the pointer leaves or a command arrives.
TEST_F(MDIMainTest, UnavailableServicesSaySoWhereTheUserLooks)
{
    const QString motivo = QStringLiteral("Non disponibile in questa versione");
    apri();
    QStatusBar *barra = finestra->statusBar();
    for (const char *v : {"itmInternetAggGlobale", "itmInternetSitoTolvane", "itmInternetPaginaRivalutazione",
                          "itmInternetPaginaDanno", "itmInternetPaginaTassi", "itmInternetNovita",
                          "itmInternetSAT", "itmElencoAgenzie"}) {
        QAction *a = finestra->Voce(v);
        EXPECT_FALSE(a->isEnabled()) << v;
        // The reason is set twice because the two texts show in different places: the tooltip
        // beside the pointer, the status tip in the status bar.
        EXPECT_EQ(a->toolTip(), motivo) << v;
        EXPECT_EQ(a->statusTip(), motivo) << v;
    }
    // Items that work carry no such hint.
    for (const char *v : {"itmInfo", "itmCalcolatrice", "itmManualeOperativo"})
        EXPECT_NE(finestra->Voce(v)->toolTip(), motivo) << v;
    QPushButton *aggiorna = finestra->cmdMenu_Nuovo(7);
    EXPECT_FALSE(aggiorna->isEnabled());
    EXPECT_EQ(aggiorna->toolTip(), motivo);

    // The pointer on the disabled item of the open menu, then on a working one.
    QMenu *internet = finestra->Menu("mnuInternet");
    ASSERT_TRUE(internet);
    // QMenu does not show the tooltips of its actions unless asked to, so the reason would stay
    // unseen without this property.
    EXPECT_TRUE(internet->toolTipsVisible());
    internet->popup(finestra->mapToGlobal(QPoint(40, 40)));
    // The position of an item in the menu is known once the menu is laid out and on screen; moving
    // the mouse earlier could miss it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(internet));
    QTest::mouseMove(internet, internet->actionGeometry(finestra->Voce("itmInternetNovita")).center());
    EXPECT_EQ(barra->currentMessage(), motivo);
    // Closing the menu must also take the message away, even though the pointer never moved to
    // another item.
    internet->hide();
    EXPECT_TRUE(barra->currentMessage().isEmpty());

    // The pointer on the disabled button, then away from it.
    QEvent entra(QEvent::Enter), esce(QEvent::Leave);
    // The event is sent directly to the button, so the result does not depend on where the real
    // pointer is. The hint must appear although the button is disabled.
    QCoreApplication::sendEvent(aggiorna, &entra);
    EXPECT_EQ(barra->currentMessage(), motivo);
    QCoreApplication::sendEvent(aggiorna, &esce);
    EXPECT_TRUE(barra->currentMessage().isEmpty());

    // Once a loader is registered the check works and the hint is gone.
    finestra->RegistraVerificaAggiornamenti([](const QString &, std::function<void(const QString &)>) {});
    // Registering is enough: the loader given here does nothing and no check is run. Item and
    // button are enabled together and both lose the reason.
    EXPECT_TRUE(finestra->Voce("itmInternetAggGlobale")->isEnabled());
    EXPECT_TRUE(aggiorna->isEnabled());
    EXPECT_NE(finestra->Voce("itmInternetAggGlobale")->toolTip(), motivo);
    EXPECT_NE(aggiorna->toolTip(), motivo);
    // Entering the button again must not bring the old reason back, which would happen if it were
    // kept apart from the tooltip.
    QCoreApplication::sendEvent(aggiorna, &entra);
    EXPECT_NE(barra->currentMessage(), motivo);
}

TEST_F(MDIMainTest, MessageOnlyItems)
{
    apri();
    finestra->Voce("itmTassoEuribor")->trigger();
    // Exactly one message and no window in the work area: the item explains itself and opens
    // nothing.
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0], "Tassi aggiornabili solo via Internet");
    EXPECT_TRUE(finestra->areaMdi()->subWindowList().isEmpty());
}

// The closing window's answer of this very call decides, not what an earlier dialog left in
// strAzione. "&Riprendi", the close box and Esc all keep the program open; "&Conferma chiusura"
// lets the window go.
TEST_F(MDIMainTest, ClosingWindowDecidesWithItsOwnAnswer)
{
    apri();
    QStringList mostrate;
    // "&Riprendi": the program stays open.
    risposta = [&](QDialog &d) {
        // The dialog runs inside close(), so when that call returns the decision has been taken
        // and can be checked at once.
        if (auto *c = qobject_cast<Chiusura *>(&d)) {
            mostrate << c->windowTitle();
            c->cmdMenu_Nuovo(1)->click();
        }
        return d.result();
    };
    finestra->close();
    // The pointer would be null if the window had been destroyed, so this has to hold before the
    // lines below use it.
    ASSERT_TRUE(finestra);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->strAzione, "Annulla");
    EXPECT_EQ(mostrate.size(), 1);

    // The close box after an earlier dialog left "OK": still stays open.
    finestra->strAzione = "OK";
    // The leftover "OK" set just above would mean consent if it were read again. Closing the
    // dialog without pressing a button has to overwrite it with "Annulla".
    risposta = [&](QDialog &d) {
        if (qobject_cast<Chiusura *>(&d))
            d.close();
        return d.result();
    };
    finestra->close();
    ASSERT_TRUE(finestra);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->strAzione, "Annulla");

    // Esc is the same.
    finestra->strAzione = "OK";
    risposta = [&](QDialog &d) {
        if (qobject_cast<Chiusura *>(&d))
            QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    };
    finestra->close();
    ASSERT_TRUE(finestra);
    EXPECT_TRUE(finestra->isVisible());

    // "&Conferma chiusura": the window closes and the archive is released.
    risposta = [&](QDialog &d) {
        if (auto *c = qobject_cast<Chiusura *>(&d))
            c->cmdMenu_Nuovo(0)->click();
        return d.result();
    };
    finestra->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletion has run, so the pointer is null; the archive's global pointer is empty
    // too, which shows that closing releases it.
    EXPECT_FALSE(finestra);
    EXPECT_FALSE(dbArchivio);
}

TEST_F(MDIMainTest, PlainQuestionWhenTheClosingWindowIsOff)
{
    // With the preference off the question is a plain message box, where No keeps the window and
    // Yes closes it.
    ScriviPreferenza("MostraCopyRight", Variant(false));
    apri();
    QStringList domande;
    risposta = [&](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        EXPECT_TRUE(box);
        // A failed EXPECT goes on to the next line, and an ASSERT cannot be used in a function
        // that returns a value, so the pointer is tested again before use.
        if (box) {
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            domande << box->text();
        }
        return int(QMessageBox::No);
    };
    finestra->close();
    ASSERT_TRUE(finestra);
    // One entry in the list means the user is asked once for each attempt to close.
    EXPECT_EQ(domande, QStringList{"Fine della sessione di lavoro"});
    risposta = [](QDialog &) { return int(QMessageBox::Yes); };
    finestra->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(finestra);
}

// Which check marks each road reads again from the archive: the activation
// those of the three information dialogs (they change them while open), a
// restore those of the help buttons and the update notice, a restore of the
// earlier program's backups all five. The others keep what they showed.
TEST_F(MDIMainTest, EachRoadReadsItsOwnCheckMarksAgain)
{
    // Each pair joins a menu item to the preference it shows. The two lists are kept apart because
    // the roads below read one, the other or both.
    const QList<std::pair<const char *, const char *>> informazioni = {
        {"itmPrefInfoInsDatiGiuridiciUsura", "InfoInsDatiGiuridiciUsura"},
        {"itmPrefInfoInsPagamentiUsura", "InfoInsPagamentiUsura"},
        {"itmPrefInfoCambioArrotondamentoCoefficienti", "InfoCambioArrotondamentoCoefficienti"}};
    const QList<std::pair<const char *, const char *>> aiuto = {
        {"itmPrefPulsantiAiuto", "MostraPulsantiAiuto"},
        {"itmPrefAggiornamentoOnLine", "AvvisoAggiornamentoOnLine"}};
    // One way of reading the preferences again, with the groups of marks it is expected to touch.
    struct Strada {
        const char *nome;
        std::function<void(MDIMain &)> esegui;
        bool informazioni, aiuto; // the marks it reads again
    };
    const Strada strade[] = {
        {"activation",
         [](MDIMain &m) {
             // Sent directly to the window, so the test does not need the window system to move
             // the activation around.
             QEvent attivazione(QEvent::WindowActivate);
             QCoreApplication::sendEvent(&m, &attivazione);
         },
         true, false},
        {"restore", [](MDIMain &m) { m.ApplicaPreferenze(false); }, false, true},
        {"restore of old backups", [](MDIMain &m) { m.ApplicaPreferenze(true); }, true, true},
    };
    apri();
    // Makes the activation below count as a later one, without the extra work kept for the first,
    // such as opening the manual.
    bPrimaAttivazione = false;
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        for (const auto &[voce, preferenza] : informazioni + aiuto)
            ScriviPreferenza(preferenza, Variant(true));
        // Ticks all five marks from the stored values. The preferences are then set to false
        // without telling the window, so a mark that is still ticked after the road was not read
        // again.
        finestra->ApplicaPreferenze(true);
        for (const auto &[voce, preferenza] : informazioni + aiuto)
            ScriviPreferenza(preferenza, Variant(false));
        s.esegui(*finestra);
        // Expected unticked if the road reads this group, ticked if it does not. For "restore" the
        // three information marks stay ticked and the two help marks are cleared.
        for (const auto &[voce, preferenza] : informazioni)
            EXPECT_EQ(finestra->Voce(voce)->isChecked(), !s.informazioni) << voce;
        for (const auto &[voce, preferenza] : aiuto)
            EXPECT_EQ(finestra->Voce(voce)->isChecked(), !s.aiuto) << voce;
    }
}

// Two values with separate effects: the global flag decides whether the item is visible, the
// stored setting whether it is ticked.
TEST_F(MDIMainTest, ProtectionItemFollowsTheSetting)
{
    bProtezioneAttiva = true;
    SaveSetting("Preferenze", "ProteggiConPassword", "1");
    apri();
    EXPECT_TRUE(finestra->Voce("itmProteggiAccesso")->isVisible());
    EXPECT_TRUE(finestra->Voce("itmProteggiAccesso")->isChecked());
    bProtezioneAttiva = false;
    // The flag is read while loading, so its change is checked on a new window.
    MDIMain senza;
    senza.Carica();
    EXPECT_FALSE(senza.Voce("itmProteggiAccesso")->isVisible());
}

} // namespace
