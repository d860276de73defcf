// The main window's own dialogs driven as a user would, through their menu
// items: password, preferences, user data, update notice, check marks.

#include "Ambiente.h"

#include "common/core/Sicurezza.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Guida.h"
#include "common/ui/msgform.h"
#include "mainwindow/Aggiornamenti.h"
#include "mainwindow/Password.h"
#include "mainwindow/ui/DialoghiPassword.h"
#include "mainwindow/ui/DialoghiPreferenze.h"
#include "mainwindow/ui/DialoghiUtente.h"
#include "mainwindow/ui/MDIMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using dao::Variant;

namespace
{

// Drives the password, preference, user-data and Internet dialogs and checks what they leave in
// messages, settings and archive preferences. The fixture loads and shows a fresh MDIMain; a test
// then puts a function into risposta, triggers a menu item, and that function receives the dialog,
// fills it, presses a button and returns the result. It has to be in place before the trigger,
// because the dialog runs inside it. Some tests build a dialog or a second window directly
// instead. Global flags, settings and static hooks outlive a window, so TearDown or the test
// itself puts back those it changed.
class DialoghiTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        // The base fixture goes first: the preference written below is stored in the archive,
        // which has to be open by then.
        AmbienteFinestre::SetUp();
        // Protection on and access still locked is the starting point of the password tests. Both
        // are set before Carica, since loading decides from bProtezioneAttiva whether the
        // protection item is visible.
        bProtezioneAttiva = true;
        bAccessoSbloccato = false;
        ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", Variant(false));
        finestra = new MDIMain;
        finestra->Carica();
        finestra->show();
    }
    void TearDown() override
    {
        // The hook is static and the tests install lambdas that capture local lists by reference.
        // Left in place, it would refer to destroyed variables when the next test opens an
        // address.
        MDIMain::ImpostaApriIndirizzo({});
        // With this preference off, closing asks a plain message box instead of showing the
        // Chiusura window, so the fixed Yes set below is enough to let the window go.
        ScriviPreferenza("MostraCopyRight", Variant(false));
        risposta = [](QDialog &) { return int(QMessageBox::Yes); };
        finestra->close();
        // The closed window is deleted through a deferred event, and no event loop is running here
        // to deliver it. Sending it by hand destroys the window before the base fixture is taken
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bAccessoSbloccato = false;
        AmbienteFinestre::TearDown();
    }
    // Becomes null by itself when the window is destroyed; the window is not deleted by the
    // fixture.
    QPointer<MDIMain> finestra;
};

// Twelve letters are typed and the box keeps the first ten. The confirmation differs from them
// only in the case of its first and last letter, so the "different" message also proves that the
// two boxes are compared with case. After the refusal the dialog stays open with the first box
// emptied.
TEST_F(DialoghiTest, LoginTakesLettersAsTypedAndAtMostTenCharacters)
{
    Finestra chiamante;
    frmLogin d(&chiamante);
    d.show();
    // No password is stored yet, so the dialog opens to create one, and its third button, which
    // belongs to changing an existing password, is disabled.
    EXPECT_TRUE(d.ModoCreazione());
    EXPECT_FALSE(d.cmdMenu[2]->isEnabled());
    d.txtPrimaPassword->setFocus();
    QTest::keyClicks(d.txtPrimaPassword, "abcdefghijkl");
    EXPECT_EQ(d.txtPrimaPassword->text(), "abcdefghij");
    d.txtConfermaPrimaPassword->setText("AbcdefghiJ");
    d.Conferma();
    ASSERT_FALSE(messaggi.isEmpty());
    EXPECT_EQ(messaggi.last(), "I campi \"Password\" e \"Conferma password\" sono diversi");
    EXPECT_TRUE(d.txtPrimaPassword->text().isEmpty());
    EXPECT_TRUE(d.isVisible());
}

// A new password typed twice, each box left with Enter: the second Enter
// confirms, the dialog says the password is set, and letter case counts.
TEST_F(DialoghiTest, NewPasswordTypedWithEnterIsSetAndCaseSensitive)
{
    Finestra chiamante;
    frmLogin d(&chiamante);
    d.show();
    // QApplication::focusWidget() answers only for the active window. The keys below go to
    // whatever widget has the focus, so the test follows the focus as Enter moves it instead of
    // naming the boxes.
    QApplication::setActiveWindow(&d);
    d.txtPrimaPassword->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Studio2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Fatal on purpose: if the focus had not moved on, the second password would be typed into the
    // wrong box and the later checks would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), d.txtConfermaPrimaPassword);
    EXPECT_TRUE(messaggi.isEmpty());
    QTest::keyClicks(QApplication::focusWidget(), "Studio2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messaggi, QStringList({"La password è stata impostata con successo"}));
    EXPECT_TRUE(chiamante.bLoginOK);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The stored password is checked apart from the dialog: the same letters all in lower case at
    // the start, or all in capitals, must not match.
    EXPECT_TRUE(PasswordCorretta("Studio2026"));
    EXPECT_FALSE(PasswordCorretta("studio2026"));
    EXPECT_FALSE(PasswordCorretta("STUDIO2026"));
}

// The archive's password asked with a slip of the keyboard: the message,
// the box emptied and kept, the right one typed and Enter in the same dialog.
TEST_F(DialoghiTest, WrongPasswordThenRightOneInTheSameDialog)
{
    // Storing a password before the dialog is built is what makes it ask for one instead of
    // creating one, as ModoCreazione shows below.
    MemorizzaPassword("Studio2026");
    Finestra chiamante;
    frmLogin d(&chiamante);
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_FALSE(d.ModoCreazione());
    d.txtPrimaPassword->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "studio2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messaggi, QStringList({"La password non è corretta"}));
    // A refusal must leave both results alone: the caller's bLoginOK and the global
    // bAccessoSbloccato. They turn true together further down, when the right password is entered.
    EXPECT_FALSE(chiamante.bLoginOK);
    EXPECT_FALSE(bAccessoSbloccato);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0); // not ended
    EXPECT_TRUE(d.txtPrimaPassword->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), d.txtPrimaPassword);
    QTest::keyClicks(QApplication::focusWidget(), "Studio2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Still the single message of the failed attempt: a right password is accepted without a word,
    // unlike a newly created one.
    EXPECT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(chiamante.bLoginOK);
    EXPECT_TRUE(bAccessoSbloccato);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// In change mode Annulla first looks at what was typed as the current password. A wrong one costs
// a message and an emptied box, and the dialog is not cancelled; the second Annulla finds the box
// empty and goes through. The stored password survives both.
TEST_F(DialoghiTest, ChangeModeChecksCurrentPasswordBeforeCancel)
{
    MemorizzaPassword("VECCHIA");
    Finestra chiamante;
    // Starts as true so that the moment of the real cancellation can be seen: it must outlast the
    // first Annulla and be cleared by the second.
    chiamante.bLoginOK = true;
    frmLogin d(&chiamante);
    d.show();
    EXPECT_FALSE(d.ModoCreazione());
    // isVisibleTo asks whether the box would show with its dialog, so the answer does not depend
    // on the dialog being on screen.
    EXPECT_FALSE(d.txtConfermaPrimaPassword->isVisibleTo(&d));
    d.Modifica();
    EXPECT_TRUE(d.ModoModifica());
    EXPECT_FALSE(d.cmdMenu[2]->isEnabled());
    d.txtPassword->setText("SBAGLIATA");
    d.Annulla();
    EXPECT_EQ(messaggi.last(), "La password non è corretta");
    EXPECT_TRUE(d.txtPassword->text().isEmpty());
    EXPECT_TRUE(chiamante.bLoginOK); // not cancelled yet
    d.Annulla();
    EXPECT_FALSE(chiamante.bLoginOK);
    EXPECT_TRUE(PasswordCorretta("VECCHIA"));
}

// Four steps on one menu item, where each of the first three starts from the state the one before
// left: on without a password, off again, then refused. The fourth writes its own state, on with a
// password, and fails to switch it off.
TEST_F(DialoghiTest, ProtectionSwitchThroughTheMenu)
{
    QAction *voce = finestra->Voce("itmProteggiAccesso");
    ASSERT_TRUE(voce->isEnabled());
    // "SI", then the creation dialog cancelled: on, with no password.
    risposta = [](QDialog &d) {
        // One trigger opens two dialogs in turn and the same function answers both, so it tells
        // them apart by their type.
        if (auto *m = qobject_cast<msgChiediPassword *>(&d))
            m->cmdMenu[0]->click();
        else if (auto *l = qobject_cast<frmLogin *>(&d))
            l->cmdMenu[1]->click();
        // Returning the dialog's own result passes on what the pressed button decided. A fixed
        // number here would hide a button that ends the dialog wrongly.
        return d.result();
    };
    voce->trigger();
    // A checkable action flips its mark before its trigger is handled, so the window has to leave
    // the mark in agreement with the setting; both are checked.
    EXPECT_TRUE(voce->isChecked());
    EXPECT_TRUE(ProtezioneImpostata());
    EXPECT_FALSE(PasswordMemorizzata());
    EXPECT_FALSE(bAccessoSbloccato);

    // Switching off asks for the password; creating one counts as given, so
    // the protection goes off and the password is forgotten.
    QString titolo;
    risposta = [&titolo](QDialog &d) {
        if (auto *l = qobject_cast<frmLogin *>(&d)) {
            titolo = l->windowTitle();
            // Both boxes are filled because no password was stored in the first step, which makes
            // the dialog open in creation mode even though the title asks for a password.
            l->txtPrimaPassword->setText("X1");
            l->txtConfermaPrimaPassword->setText("X1");
            l->cmdMenu[0]->click();
        }
        return d.result();
    };
    voce->trigger();
    EXPECT_EQ(titolo, "Richiesta password");
    EXPECT_FALSE(voce->isChecked());
    EXPECT_FALSE(ProtezioneImpostata());
    EXPECT_FALSE(PasswordMemorizzata());
    // Giving the password to switch the protection off does not leave the access unlocked.
    EXPECT_FALSE(bAccessoSbloccato);

    // "NO": stays off, both keys "0".
    risposta = [](QDialog &d) {
        if (auto *m = qobject_cast<msgChiediPassword *>(&d))
            m->cmdMenu[1]->click();
        return d.result();
    };
    voce->trigger();
    EXPECT_FALSE(voce->isChecked());
    EXPECT_EQ(GetSetting("Preferenze", "ProteggiConPassword"), "0");

    // On with a password; a wrong one leaves everything as it was.
    SaveSetting("Preferenze", "ProteggiConPassword", "1");
    SaveSetting("Preferenze", "Chiedi password", "1");
    MemorizzaPassword("GIUSTA");
    // setChecked changes the mark without emitting the trigger signal, so no dialog opens while
    // the state is being prepared.
    voce->setChecked(true);
    risposta = [](QDialog &d) {
        if (auto *l = qobject_cast<frmLogin *>(&d)) {
            // The refused dialog is not ended, so its result is still 0, the same value as a
            // cancelled one, and the window must treat it as a refusal.
            l->txtPrimaPassword->setText("ERRATA");
            l->cmdMenu[0]->click();
        }
        return d.result();
    };
    voce->trigger();
    // The trigger had already cleared the mark, so finding it set means the window put it back
    // after the wrong password.
    EXPECT_TRUE(voce->isChecked());
    EXPECT_TRUE(PasswordCorretta("GIUSTA"));
    EXPECT_TRUE(messaggi.contains("La password non è corretta"));
}

TEST_F(DialoghiTest, WindowPreferencesConfirmAndClose)
{
    risposta = [](QDialog &d) {
        if (auto *p = qobject_cast<Pref_Finestre *>(&d)) {
            EXPECT_TRUE(p->optAllinea[0]->isChecked());
            EXPECT_TRUE(p->chkSalvaPosizione->isChecked());
            // The two radio buttons exclude each other: choosing the second clears the first, and
            // the button bar moves to the bottom on confirmation.
            p->optAllinea[1]->setChecked(true);
            p->chkCopyright->setChecked(true);
            p->cmdMenu[0]->click();
        }
        return d.result();
    };
    finestra->Voce("itmPrefFinestre")->trigger();
    EXPECT_FALSE(LeggiPreferenza("AllineaPulsantiInAlto").toBool());
    // The box has the opposite sense of its preference: ticked, it stores false. The second
    // opening, with false stored, finds it ticked again.
    EXPECT_FALSE(LeggiPreferenza("MostraCopyRight").toBool());
    EXPECT_TRUE(LeggiPreferenza("MemorizzaFinestre").toBool());
    EXPECT_FALSE(finestra->pulsantiInAlto());

    // "C&hiudi" writes nothing, but the bar follows the stored value again.
    ScriviPreferenza("AllineaPulsantiInAlto", Variant(true));
    risposta = [](QDialog &d) {
        if (auto *p = qobject_cast<Pref_Finestre *>(&d)) {
            EXPECT_TRUE(p->chkCopyright->isChecked());
            // Unticking would store true if closing wrote anything. The preference is still false
            // afterwards, which proves the change was dropped.
            p->chkCopyright->setChecked(false);
            p->cmdMenu[1]->click();
        }
        return d.result();
    };
    finestra->Voce("itmPrefFinestre")->trigger();
    EXPECT_FALSE(LeggiPreferenza("MostraCopyRight").toBool());
    EXPECT_TRUE(finestra->pulsantiInAlto());
}

// Both dialogs have to update two places on confirmation, the stored preference and the global
// variable that mirrors it; a check on one alone would miss a stale copy of the other.
TEST_F(DialoghiTest, EuroAndRoundingDialogs)
{
    // A stored blank selects the second option, and confirming without touching anything turns it
    // into "E".
    ScriviPreferenza("SimboloEuro", Variant(QStringLiteral(" ")));
    risposta = [](QDialog &d) {
        if (auto *p = qobject_cast<Pref_SimboloEuro *>(&d)) {
            EXPECT_TRUE(p->optEuro[1]->isChecked());
            p->cmdMenu[0]->click();
        }
        return d.result();
    };
    finestra->Voce("itmPrefSimboloEuro")->trigger();
    EXPECT_EQ(LeggiPreferenza("SimboloEuro").toString(), "E");
    EXPECT_EQ(strSimboloEuro, "E");
    // The global outlives the window and TearDown leaves it alone, so the euro sign is put back
    // here for the tests that follow.
    strSimboloEuro = QStringLiteral("€");

    // The stored 5 selects the second method; choosing the first one stores 0 and sets the global
    // to 0.
    ScriviPreferenza("ArrotondamentoISTAT", Variant(5));
    risposta = [](QDialog &d) {
        if (auto *p = qobject_cast<Pref_ArrotondamentoISTAT *>(&d)) {
            EXPECT_TRUE(p->optMetodo[1]->isChecked());
            p->optMetodo[0]->setChecked(true);
            p->cmdMenu[0]->click();
        }
        return d.result();
    };
    finestra->Voce("itmPrefArrotondamentoISTAT")->trigger();
    EXPECT_EQ(LeggiPreferenza("ArrotondamentoISTAT").toInt(), 0);
    EXPECT_EQ(bytArrotondamentoISTAT, 0);
    bytArrotondamentoISTAT = 1;
}

TEST_F(DialoghiTest, CheckMarkItemsWriteTheirFields)
{
    QAction *a = finestra->Voce("itmPrefInfoInsPagamentiUsura");
    ASSERT_TRUE(a->isChecked());
    // The item works without a dialog: each trigger flips the mark and writes the new value to the
    // archive at once. Two triggers check both directions.
    a->trigger();
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(LeggiPreferenza("InfoInsPagamentiUsura").toBool());
    a->trigger();
    EXPECT_TRUE(LeggiPreferenza("InfoInsPagamentiUsura").toBool());
}

TEST_F(DialoghiTest, UserData)
{
    risposta = [](QDialog &d) {
        if (auto *u = qobject_cast<DatiUtente *>(&d)) {
            EXPECT_EQ(u->strAzione, "Modifica");
            u->txtUtente->setFocus();
            // Sent as key strokes, as a user would type them. The quotation marks do not reach the
            // stored name, which is read back as Rossi Mario.
            QTest::keyClicks(u->txtUtente, "Rossi \"Mario\"");
            u->cmdMenu[0]->click(); // the address is missing
            // The first press fails on the missing field and must not end the dialog, otherwise
            // the second press would have nothing to confirm.
            EXPECT_TRUE(u->isVisible() || u->result() == 0);
            u->txtSocieta->setText("Roma");
            u->cmdMenu[0]->click();
        }
        return d.result();
    };
    finestra->Voce("itmModDatiUtente")->trigger();
    EXPECT_TRUE(messaggi.contains("Entrambi i campi sono obbligatori"));
    // The settings hold the user data in encoded form, so they are decoded before comparing.
    EXPECT_EQ(DecodificaTesto(GetSetting("Utente", "Nome")), "Rossi Mario");
    EXPECT_EQ(DecodificaTesto(GetSetting("Utente", "Società")), "Roma");
    // The status bar follows the new name at once, without loading the window again.
    EXPECT_EQ(finestra->pannello("Utente")->text(), "Rossi Mario");

    // Cancel writes nothing; the dialog shows the stored values.
    risposta = [](QDialog &d) {
        if (auto *u = qobject_cast<DatiUtente *>(&d)) {
            EXPECT_EQ(u->txtSocieta->text(), "Roma");
            u->txtUtente->setText("Altro");
            u->cmdMenu[1]->click();
        }
        return d.result();
    };
    finestra->Voce("itmModDatiUtente")->trigger();
    EXPECT_EQ(DecodificaTesto(GetSetting("Utente", "Nome")), "Rossi Mario");
}

TEST_F(DialoghiTest, UserNameLeftEmptyKeepsTheFocus)
{
    DatiUtente u;
    u.strUserName = "Rossi";
    u.strUserCompany = "Roma";
    u.Carica();
    u.show();
    QApplication::setActiveWindow(&u);
    u.activateWindow();
    u.txtUtente->setFocus();
    QCoreApplication::processEvents();
    // Some platforms, such as those without a real window system, never give keyboard focus. The
    // rule cannot be seen there, so the test is skipped instead of failing.
    if (!u.txtUtente->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    u.txtUtente->clear();
    // Leaving the empty box brings the message and returns the focus to it. Events are processed
    // before the check so that a queued change of focus has taken place.
    u.txtSocieta->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggi.contains("Il campo \"Cognome e Nome\" è obbligatorio"));
    EXPECT_TRUE(u.txtUtente->hasFocus());
    // Blanks are text.
    messaggi.clear();
    // A single blank passes: the check is for an empty text and does not trim it.
    u.txtUtente->setText(" ");
    u.txtSocieta->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggi.isEmpty());
}

// The loader stands in for the browser: it gets an address and reports through the callback where
// the load ended. The window asks for the connection page, then for the dates page, and reads the
// two dates from the address the latter redirects to.
TEST_F(DialoghiTest, UpdateCheckThroughAnInjectedLoader)
{
    EXPECT_FALSE(finestra->Voce("itmInternetAggGlobale")->isEnabled());
    EXPECT_FALSE(finestra->cmdMenu_Nuovo(7)->isEnabled());
    QStringList caricate;
    finestra->RegistraVerificaAggiornamenti([&](const QString &url,
                                                std::function<void(const QString &)> completata) {
        caricate << url;
        // The server's dates page redirects to the dates address.
        if (url == PaginaDateAggiornamento())
            completata(IndirizzoBaseAggiornamenti() + "/datediaggiornamento.html?i=01-06-2024&p=01-01-2024");
        else
            completata(url);
    });
    ASSERT_TRUE(finestra->cmdMenu_Nuovo(7)->isEnabled());
    // The same date as p in the redirect, so the program counts as up to date. This test stores no
    // date for the indices, so the i date of June 2024 reports them as to be updated.
    SaveSetting("Aggiornamento", "Programma", "01-01-2024");
    QStringList aperti;
    // Collects the addresses instead of opening them, so no browser starts during the test.
    MDIMain::ImpostaApriIndirizzo([&](const QString &u) {
        aperti << u;
        return true;
    });
    QString indici, programma;
    risposta = [&](QDialog &d) {
        if (auto *m = qobject_cast<msgAggiornamento *>(&d)) {
            indici = m->lblAggiornaIndici->text();
            programma = m->lblAggiornaEseguibile->text();
            m->cmdAggiornaOra->click();
        }
        return d.result();
    };
    finestra->cmdMenu_Nuovo(7)->click();
    EXPECT_EQ(caricate, QStringList({PaginaTestConnessione(), PaginaDateAggiornamento()}));
    EXPECT_EQ(indici, "DA AGGIORNARE");
    EXPECT_EQ(programma, "AGGIORNATO");
    EXPECT_EQ(aperti, QStringList{PaginaAggiornamento()});

    // "Aggiorna in seguito" opens nothing.
    risposta = [](QDialog &d) {
        if (auto *m = qobject_cast<msgAggiornamento *>(&d))
            m->cmdAggiornaInSeguito->click();
        return d.result();
    };
    finestra->Voce("itmInternetAggGlobale")->trigger();
    // Still the one address from the first round.
    EXPECT_EQ(aperti.size(), 1);
}

TEST_F(DialoghiTest, InternetPagesOnlyWithTheirAddresses)
{
    SaveSetting("Internet", "SitoWeb", "www.editore.invalid");
    SaveSetting("Internet", "EmailClienti", "clienti@editore.invalid");
    // A second window is needed: the fixture's one was loaded before these settings were written,
    // and the Internet items are enabled during loading.
    MDIMain m;
    m.Carica();
    EXPECT_TRUE(m.Voce("itmInternetPaginaDanno")->isEnabled());
    EXPECT_TRUE(m.Voce("itmInternetSAT")->isEnabled());
    // The two settings are not enough for this item, which stays disabled while its neighbours
    // work.
    EXPECT_FALSE(m.Voce("itmInternetNovita")->isEnabled());
    QStringList aperti;
    MDIMain::ImpostaApriIndirizzo([&](const QString &u) {
        aperti << u;
        return true;
    });
    m.Voce("itmInternetPaginaDanno")->trigger();
    m.Voce("itmElencoAgenzie")->trigger();
    ASSERT_EQ(aperti.size(), 2);
    // The stored site has no scheme; the window puts it in front. In the endings below %5C is an
    // encoded backslash, single in the first address and double in the second.
    EXPECT_TRUE(aperti[0].startsWith("http://www.editore.invalid/servlet/page?"));
    EXPECT_TRUE(aperti[0].endsWith("XSQLFile=ZVQ_XSQL%5Cpagina_rivista.xsql&XPcod_rivista=731"));
    EXPECT_TRUE(aperti[1].endsWith("XSQLFile=ZVQ_XSQL%5C%5Ccentri.xsql"));
}

// With a loader registered the agencies item tests the connection first. The first trigger makes
// two attempts and asks twice: Retry leads to the second attempt, Cancel gives up and opens
// nothing. The second trigger finds a connection, because the load ends on another page, and opens
// the list.
TEST_F(DialoghiTest, AgenciesAfterTheConnectionTest)
{
    SaveSetting("Internet", "SitoWeb", "www.editore.invalid");
    MDIMain m;
    m.Carica();
    int tentativi = 0;
    bool connesso = false;
    m.RegistraVerificaAggiornamenti([&](const QString &url, std::function<void(const QString &)> completata) {
        ++tentativi;
        // Without a connection the load ends on the page asked for.
        completata(connesso ? QStringLiteral("http://altrove.invalid/ok") : url);
    });
    QStringList aperti;
    MDIMain::ImpostaApriIndirizzo([&](const QString &u) {
        aperti << u;
        return true;
    });
    int domande = 0;
    risposta = [&](QDialog &d) {
        if (qobject_cast<QMessageBox *>(&d)) {
            ++domande;
            // Retry once, then connected.
            if (domande == 1)
                return int(QMessageBox::Retry);
            return int(QMessageBox::Cancel);
        }
        return d.result();
    };
    m.Voce("itmElencoAgenzie")->trigger();
    EXPECT_EQ(tentativi, 2);
    EXPECT_EQ(domande, 2);
    EXPECT_TRUE(messaggi.contains("Non è stata rilevata la connessione ad Internet"));
    EXPECT_TRUE(aperti.isEmpty());
    // The loader captured this flag by reference, so changing it is enough; nothing has to be
    // registered again.
    connesso = true;
    m.Voce("itmElencoAgenzie")->trigger();
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti[0].endsWith("centri.xsql"));
}

TEST_F(DialoghiTest, SummaryManualMissingAndWindowReset)
{
    // The summary is the operating manual from its start; a missing manual is
    // named with its path.
    finestra->Voce("itmManualeSintesi")->trigger();
    ASSERT_FALSE(messaggi.isEmpty());
    EXPECT_EQ(messaggi.last(), "Non trovo il file \"" + programma.path() + "/Guida/Manuale/index.html\"");
    QStringList argomenti;
    // With a viewer registered the missing file no longer matters: both items pass it an empty
    // topic, meaning the start of the manual.
    ImpostaMostraManuale([&](const QString &a) { argomenti << a; });
    finestra->Voce("itmManualeSintesi")->trigger();
    finestra->Voce("itmManualeOperativo")->trigger();
    // Removed here because the lambda captures a local list and TearDown does not clear this hook.
    ImpostaMostraManuale({});
    EXPECT_EQ(argomenti, (QStringList{QString(), QString()}));

    // An empty file is enough, since what counts is that the reset item deletes it.
    QFile f(programma.file("Finestre.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    finestra->Voce("itmFinestre")->trigger();
    EXPECT_FALSE(QFile::exists(programma.file("Finestre.ini")));
}

TEST_F(DialoghiTest, RecoveryToolAskedFirstAndWaitedFor)
{
    // The item depends on a file of this name being in the program folder when the window loads.
    // An empty one will do, as it is never run here.
    QFile(programma.file("RecoveryInteressi.exe")).open(QIODevice::WriteOnly);
    MDIMain m;
    m.Carica();
    QAction *voce = m.Voce("itmRecovery");
    ASSERT_TRUE(voce->isVisible());
    QStringList eseguiti;
    // Records the path in place of running the program, so the test sees both whether and what
    // would have been started.
    MDIMain::ImpostaEseguiEAttendi([&](const QString &p) { eseguiti << p; });
    // The handler reads this through a reference, so one function presses "Annulla" on the first
    // trigger and "Prosegui" on the second.
    int scelta = 1;
    risposta = [&scelta](QDialog &d) {
        if (auto *f = qobject_cast<msgform *>(&d)) {
            EXPECT_TRUE(f->strMessaggio.startsWith("Questa procedura riallinea"));
            f->cmdPulsante(scelta)->click();
        }
        return d.result();
    };
    voce->trigger(); // "Annulla"
    EXPECT_TRUE(eseguiti.isEmpty());
    scelta = 0; // "Prosegui"
    voce->trigger();
    EXPECT_EQ(eseguiti, QStringList{programma.file("RecoveryInteressi.exe")});
    MDIMain::ImpostaEseguiEAttendi({});
}

} // namespace
