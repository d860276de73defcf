/*
 * Builds and drives the modal dialogs that ask for the archive password and for the choice between
 * protected and free access. frmLogin starts in creation or verification mode, depending on
 * whether a password is stored, and can be switched to change mode; on confirmation it hands the
 * typed texts to ConfermaLogin and carries out the outcome it gets back. Answers travel through
 * the Finestra fields of the caller, which reads them once EseguiDialogo returns.
 * msgChiediPassword opens frmLogin itself when protection is chosen, and SbloccaDatiPratiche uses
 * it as the question put by AccessoConsentito.
 */
#include "mainwindow/ui/DialoghiPassword.h"

#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "mainwindow/Password.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
// Design size in twips scaled to the screen, exactly centred.
void dimensionePredefinita(QWidget *w, int larghezza, int altezza)
{
    // 15 twips make a pixel, and the design screen is 800 x 600. Example: 5400 x 2600 twips on a
    // 1600 x 1200 screen give 5400 / 15 * 2 = 720 and 2600 / 15 * 2 = 347 pixels. The move comes
    // after the resize because it centres the size the widget really took, and adds the screen's
    // own origin.
    const QRect s = GeometriaSchermo();
    w->resize(qRound(larghezza / 15.0 * s.width() / 800.0), qRound(altezza / 15.0 * s.height() / 600.0));
    w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
}

// Makes a masked box owned by its parent. It takes at most 10 characters, so a longer password
// can't be typed.
QLineEdit *campoPassword(QWidget *padre, const char *nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEchoMode(QLineEdit::Password);
    c->setMaxLength(10);
    return c;
}
} // namespace

frmLogin::frmLogin(Finestra *chiamante, QWidget *parent, const QString &strCaption) : QDialog(parent)
{
    // Kept as a plain pointer, so the caller must outlive the dialog. It may be null, and then no
    // result is written.
    frmChiamante = chiamante;
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(strCaption.isEmpty() ? QStringLiteral("Accesso a dati sensibili") : strCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    // Read once, here. It decides below what is visible and enabled, and later which box is the
    // last one and which mode Conferma() uses.
    m_nuova = !PasswordMemorizzata();

    auto *v = new QVBoxLayout(this);
    lblImpostata = new QLabel(QStringLiteral("Password già impostata dall'utente"), this);
    lblImpostata->setObjectName(QStringLiteral("lblLabels4"));
    v->addWidget(lblImpostata);

    // This frame serves both creation and verification. Verification needs only the first box, so
    // the confirmation label and box are hidden further down.
    fraNuova = new QFrame(this);
    fraNuova->setObjectName(QStringLiteral("fraNuova"));
    auto *gn = new QGridLayout(fraNuova);
    txtPrimaPassword = campoPassword(fraNuova, "txtPrimaPassword");
    txtConfermaPrimaPassword = campoPassword(fraNuova, "txtConfermaPrimaPassword");
    gn->addWidget(new QLabel(QStringLiteral("Digitare la password:"), fraNuova), 0, 0);
    gn->addWidget(txtPrimaPassword, 0, 1);
    lblConfermaPrima = new QLabel(QStringLiteral("Conferma password:"), fraNuova);
    gn->addWidget(lblConfermaPrima, 1, 0);
    gn->addWidget(txtConfermaPrimaPassword, 1, 1);
    v->addWidget(fraNuova);

    fraModifica = new QFrame(this);
    fraModifica->setObjectName(QStringLiteral("fraModifica"));
    auto *gm = new QGridLayout(fraModifica);
    txtPassword = campoPassword(fraModifica, "txtPassword");
    txtNuovaPassword = campoPassword(fraModifica, "txtNuovaPassword");
    txtConfermaPassword = campoPassword(fraModifica, "txtConfermaPassword");
    gm->addWidget(new QLabel(QStringLiteral("Digitare la password:"), fraModifica), 0, 0);
    gm->addWidget(txtPassword, 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("Nuova password:"), fraModifica), 1, 0);
    gm->addWidget(txtNuovaPassword, 1, 1);
    gm->addWidget(new QLabel(QStringLiteral("Conferma password:"), fraModifica), 2, 0);
    gm->addWidget(txtConfermaPassword, 2, 1);
    v->addWidget(fraModifica);
    // Stays hidden until Modifica() swaps it with fraNuova.
    fraModifica->hide();

    const QString suggerimento =
        QStringLiteral("Se si vuole evitare che venga richiesta la password ogni volta che si accede "
                       "a dati sensibili è sufficiente togliere la spunta dalla voce "
                       "\"Proteggi l'accesso ai dati sensibili...\" del menu \"File\".");
    lblIstruzioni = new QLabel(this);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    lblIstruzioni->setWordWrap(true);
    lblIstruzioni->setText(m_nuova
                               ? QStringLiteral("E' necessario digitare la password che sarà utilizzata per "
                                                "proteggere l'accesso ai dati sensibili.\n") +
                                     suggerimento
                               : suggerimento);
    v->addWidget(lblIstruzioni);

    auto *h = new QHBoxLayout;
    const QString testi[3] = {QStringLiteral("&Conferma"), QStringLiteral("&Annulla"),
                              QStringLiteral("&Modifica")};
    for (int i = 0; i < 3; ++i) {
        cmdMenu[i] = new QPushButton(testi[i], this);
        cmdMenu[i]->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        // With autoDefault off, Enter doesn't press a button on its own; what it does in the boxes
        // is decided by eventFilter().
        cmdMenu[i]->setAutoDefault(false);
    }
    // The indexes are not the order on screen: "&Modifica" is 2 but stands before "&Annulla",
    // which is 1. The tab order below follows the screen.
    h->addWidget(cmdMenu[0]);
    h->addWidget(cmdMenu[2]);
    h->addWidget(cmdMenu[1]);
    v->addLayout(h);

    lblImpostata->setVisible(!m_nuova);
    // There is nothing to change until a password has been stored.
    cmdMenu[2]->setEnabled(!m_nuova);
    lblConfermaPrima->setVisible(m_nuova);
    txtConfermaPrimaPassword->setVisible(m_nuova);

    // One chain covers the three modes, because Qt skips hidden boxes when it moves the focus.
    // focusNextChild() in eventFilter() relies on it.
    setTabOrder(txtPrimaPassword, txtConfermaPrimaPassword);
    setTabOrder(txtConfermaPrimaPassword, txtPassword);
    setTabOrder(txtPassword, txtNuovaPassword);
    setTabOrder(txtNuovaPassword, txtConfermaPassword);
    setTabOrder(txtConfermaPassword, cmdMenu[0]);
    setTabOrder(cmdMenu[0], cmdMenu[2]);
    setTabOrder(cmdMenu[2], cmdMenu[1]);

    for (QLineEdit *c :
         {txtPrimaPassword, txtConfermaPrimaPassword, txtPassword, txtNuovaPassword, txtConfermaPassword})
        c->installEventFilter(this);
    // The current password is checked before a button can act.
    for (QPushButton *b : cmdMenu)
        b->installEventFilter(this);

    connect(cmdMenu[0], &QPushButton::clicked, this, &frmLogin::Conferma);
    connect(cmdMenu[1], &QPushButton::clicked, this, &frmLogin::Annulla);
    connect(cmdMenu[2], &QPushButton::clicked, this, &frmLogin::Modifica);
}

void frmLogin::showEvent(QShowEvent *e)
{
    // Reads a saved place like every dialog, but never writes one.
    if (!m_posizionata) {
        // Only the first showing places the dialog, so showing it again would leave it where the
        // user moved it. The default size applies when no saved place could be restored.
        m_posizionata = true;
        if (!RipristinaPosizioneFinestra(this))
            dimensionePredefinita(this, 5400, 2600);
    }
    QDialog::showEvent(e);
}

// Watches the five boxes and the three buttons. Returning true swallows the event, which is how a
// wrong current password stops a click, Tab or Enter from taking effect.
bool frmLogin::eventFilter(QObject *o, QEvent *e)
{
    auto *campo = qobject_cast<QLineEdit *>(o);
    // Leaving the current-password field (change mode) for any other control
    // first checks it; a wrong one keeps the focus and the move does not happen.
    if (m_modifica && o != txtPassword && txtPassword->hasFocus() && e->type() == QEvent::MouseButtonPress)
        if (!verificaPasswordAttuale())
            return true;
    if (campo && e->type() == QEvent::FocusIn) {
        SelezionaTesto(campo);
    } else if (campo && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Tested before the Enter handling below, so with a wrong password neither key moves the
        // focus or confirms.
        if (campo == txtPassword && m_modifica && (invio || tab) && !verificaPasswordAttuale())
            return true;
        // Enter in the last box of the mode confirms; in the others it moves
        // on to the next box. Letters are taken as typed: the password is
        // case-sensitive.
        if (invio) {
            // Example: in change mode Enter goes from txtPassword to txtNuovaPassword, then to
            // txtConfermaPassword, and there it confirms. In verification mode the first box is
            // also the last, so Enter confirms at once.
            if (campo == ultimoCampo())
                Conferma();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QLineEdit *frmLogin::ultimoCampo() const
{
    // Change mode is tested first, as in Conferma(), so both agree on the mode in use.
    if (m_modifica)
        return txtConfermaPassword;
    return m_nuova ? txtConfermaPrimaPassword : txtPrimaPassword;
}

bool frmLogin::verificaPasswordAttuale()
{
    const QString t = txtPassword->text();
    // An empty field passes, so the user can still leave it without having typed anything. A wrong
    // text is cleared after the message, which means that the next check passes unless something
    // is typed again.
    if (t.isEmpty() || PasswordCorretta(t))
        return true;
    MsgErrore(QStringLiteral("La password non è corretta"));
    txtPassword->clear();
    txtPassword->setFocus();
    return false;
}

// Hands the result to the caller. It is called before done(), so the value is in place when the
// caller's EseguiDialogo returns.
void frmLogin::esito(bool ok)
{
    if (frmChiamante)
        frmChiamante->bLoginOK = ok;
}

void frmLogin::Annulla()
{
    // In change mode a wrong current password keeps the dialog open even when cancelling. The
    // check has emptied the field by then, so a second "&Annulla" closes it.
    if (m_modifica && !verificaPasswordAttuale())
        return;
    esito(false);
    done(QDialog::Rejected);
}

// There is no loop here: Annulla() closes with done(), which doesn't call reject().
void frmLogin::reject()
{
    // No close box; Esc cancels as "&Annulla" does.
    Annulla();
}

// Switches to change mode for the rest of the dialog's life; nothing sets m_modifica back, and the
// button is disabled accordingly.
void frmLogin::Modifica()
{
    m_modifica = true;
    fraNuova->hide();
    fraModifica->show();
    txtPassword->setFocus();
    cmdMenu[2]->setEnabled(false);
}

// Collects the texts, lets ConfermaLogin decide, then applies its outcome in order: message,
// emptied boxes, focus, closing. The dialog stays open unless the outcome asks to close it, so the
// user can correct the input.
void frmLogin::Conferma()
{
    if (m_modifica && !verificaPasswordAttuale())
        return;
    // All five boxes are passed, hidden ones included; the mode tells ConfermaLogin which case it
    // is dealing with.
    CampiLogin c;
    c.primaPassword = txtPrimaPassword->text();
    c.confermaPrimaPassword = txtConfermaPrimaPassword->text();
    c.password = txtPassword->text();
    c.nuovaPassword = txtNuovaPassword->text();
    c.confermaPassword = txtConfermaPassword->text();
    const ModoLogin modo = m_modifica ? ModoLogin::Modifica
                           : m_nuova  ? ModoLogin::Creazione
                                      : ModoLogin::Verifica;
    const EsitoLogin e = ConfermaLogin(modo, c);
    switch (e.tipo) {
    case EsitoLogin::Messaggio::Attenzione:
        MsgAttenzione(e.testo);
        break;
    case EsitoLogin::Messaggio::Errore:
        MsgErrore(e.testo);
        break;
    case EsitoLogin::Messaggio::Informazione:
        MsgInformazione(e.testo);
        break;
    case EsitoLogin::Messaggio::Nessuno:
        break;
    }
    // Only boxes of the current mode are emptied. In change mode the current password stays, so
    // just the new one and its confirmation have to be typed again.
    if (e.svuota) {
        if (modo == ModoLogin::Verifica) {
            txtPrimaPassword->clear();
        } else if (modo == ModoLogin::Creazione) {
            txtPrimaPassword->clear();
            txtConfermaPrimaPassword->clear();
        } else {
            txtNuovaPassword->clear();
            txtConfermaPassword->clear();
        }
    }
    using F = EsitoLogin::Campo;
    switch (e.fuoco) {
    case F::PrimaPassword:
        txtPrimaPassword->setFocus();
        break;
    case F::ConfermaPrimaPassword:
        txtConfermaPrimaPassword->setFocus();
        break;
    case F::Password:
        txtPassword->setFocus();
        break;
    case F::NuovaPassword:
        txtNuovaPassword->setFocus();
        break;
    case F::ConfermaPassword:
        txtConfermaPassword->setFocus();
        break;
    case F::Nessuno:
        break;
    }
    // Closing and success are separate: an outcome may close the dialog with loginOK false, and
    // then the caller gets false and the dialog ends as rejected.
    if (e.chiudi) {
        esito(e.loginOK);
        done(e.loginOK ? QDialog::Accepted : QDialog::Rejected);
    }
}

// ---------------------------------------------------------------------------

bool SbloccaDatiPratiche(QWidget *padre)
{
    return AccessoConsentito([padre] {
        // A bare Finestra stands in for a calling window, just to receive bLoginOK. It is declared
        // before the dialog, so it is destroyed after it and the dialog's pointer to it stays
        // valid.
        Finestra esito;
        frmLogin login(&esito, padre);
        EseguiDialogo(login);
        return esito.bLoginOK;
    });
}

// ---------------------------------------------------------------------------

msgChiediPassword::msgChiediPassword(Finestra *principale, QWidget *parent) : QDialog(parent)
{
    // The window that will receive intAzione; Scegli() skips the writing if it is null.
    frmChiamante = principale;
    setObjectName(QStringLiteral("msgChiediPassword"));
    setWindowTitle(strTitoloVersione);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *riga = new QHBoxLayout;
    auto *icona = new QLabel(this);
    icona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    riga->addWidget(icona, 0, Qt::AlignTop);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(
        QStringList{QStringLiteral("L'archivio di Vestro Zuzovirez e Rivalutazione contiene dati che"),
                    QStringLiteral("potrebbero essere considerati \"sensibili\" ai sensi della"),
                    QStringLiteral("Legge 30 giugno 2003, n. 196."),
                    QStringLiteral("Se si intende proteggere il proprio archivio con una password"),
                    QStringLiteral("di accesso scegliere \"SI, voglio accedere con password\","),
                    QStringLiteral("altrimenti scegliere l'altra opzione."),
                    QStringLiteral("In ogni caso sarà sempre possibile cambiare la propria scelta"),
                    QStringLiteral("anche in un momento successivo accedendo all'apposita voce"),
                    QStringLiteral("del menu \"File\".")}
            .join(QLatin1Char('\n')));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    riga->addWidget(Label1, 1);
    v->addLayout(riga);
    auto *h = new QHBoxLayout;
    cmdMenu[0] = new QPushButton(QStringLiteral("&SI, voglio accedere con password"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("&NO, voglio accedere liberamente"), this);
    for (int i = 0; i < 2; ++i) {
        cmdMenu[i]->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        h->addWidget(cmdMenu[i]);
        // The button's index is captured by value and becomes the answer: 0 for protected, 1 for
        // free access.
        connect(cmdMenu[i], &QPushButton::clicked, this, [this, i] { Scegli(i); });
    }
    v->addLayout(h);
    GestisciPosizioneFinestra(this, [](QWidget *w) { dimensionePredefinita(w, 5400, 2200); });
}

// The only way this dialog closes itself, as its reject() does nothing and Esc therefore leaves it
// open.
void msgChiediPassword::Scegli(int indice)
{
    if (indice == 0) {
        hide();
        // This dialog is the caller, so the login result lands in its own bLoginOK and not in the
        // main window's. The parent is the window behind, because this one has just been hidden.
        frmLogin login(this, parentWidget());
        EseguiDialogo(login);
    }
    // Written before done(), so the main window finds the choice as soon as the dialog returns.
    if (frmChiamante)
        frmChiamante->intAzione = indice;
    done(QDialog::Accepted);
}
