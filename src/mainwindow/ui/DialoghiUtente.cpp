/*
 * Asks for the user's name and address, shows the privacy text, and provides a wait message and an
 * update notice. DatiUtente checks its fields twice: on leaving an empty one, through
 * ControllaAllUscita, and on confirmation, where ScriviDatiUtente accepts or refuses the pair;
 * m_avvisando keeps the first check quiet while the second one warns. The update notice starts no
 * update itself: it leaves the user's answer in the strAzione of the Finestra it was given.
 */
#include "mainwindow/ui/DialoghiUtente.h"

#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "common/ui/UscitaCampo.h"
#include "mainwindow/PreferenzeUtente.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
void iconaProgramma(QWidget *w)
{
    const QString icona = CartellaRisorse() + QStringLiteral("/iconaRiv.ico");
    // Without the icon file the window simply keeps its default icon.
    if (QFile::exists(icona))
        w->setWindowIcon(QIcon(icona));
}
} // namespace

DatiUtente::DatiUtente(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatiUtente"));
    setWindowTitle(QStringLiteral("Identificazione utente"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Cognome e Nome (ovvero Ragione sociale)"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("*"), this), 0, 1, Qt::AlignLeft);
    txtUtente = new QLineEdit(this);
    txtUtente->setObjectName(QStringLiteral("txtUtente"));
    txtUtente->setMaxLength(50);
    g->addWidget(txtUtente, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Indirizzo/Località"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("*"), this), 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    txtSocieta = new QLineEdit(this);
    txtSocieta->setObjectName(QStringLiteral("txtSocietà"));
    txtSocieta->setMaxLength(60);
    g->addWidget(txtSocieta, 3, 0, 1, 2);
    v->addLayout(g);
    auto *l8 = new QLabel(QStringLiteral("ATTENZIONE: I campi con asterisco * sono obbligatori"), this);
    auto *l4 = new QLabel(
        QStringLiteral("ATTENZIONE: Cognome e Nome sono registrati solo all'interno del programma e "
                       "compaiono nelle stampe; nessun dato personale viene trasmesso o "
                       "utilizzato dalla Casa Editrice Tolvane"),
        this);
    l4->setWordWrap(true);
    v->addWidget(l8);
    v->addWidget(l4);
    lblPrivacy =
        new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue\">Informativa sulla privacy</a>"), this);
    lblPrivacy->setObjectName(QStringLiteral("lblPrivacy"));
    lblPrivacy->setCursor(Qt::PointingHandCursor);
    connect(lblPrivacy, &QLabel::linkActivated, this, &DatiUtente::MostraInformativa);
    v->addWidget(lblPrivacy);
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    cmdMenu[0] = new QPushButton(QStringLiteral("&Conferma"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("&Annulla"), this);
    for (int i = 0; i < 2; ++i) {
        cmdMenu[i]->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        // A dialog would otherwise let Enter press one of these buttons; here Enter is used by
        // eventFilter() to move between the fields.
        cmdMenu[i]->setAutoDefault(false);
        cmdMenu[i]->setStyleSheet(
            QStringLiteral("QPushButton:hover { background-color: rgb(224,224,224); }"));
        h->addWidget(cmdMenu[i]);
    }
    v->addLayout(h);
    connect(cmdMenu[0], &QPushButton::clicked, this, &DatiUtente::Conferma);
    connect(cmdMenu[1], &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *c : {txtUtente, txtSocieta}) {
        // Both fields share the dialog's own filter, which selects the text on entry and handles
        // Enter and the double quote.
        c->installEventFilter(this);
        // Leaving an empty field: not towards a button of the window (the
        // buttons check themselves) nor the privacy note.
        ControllaAllUscita(
            c,
            [this, c] {
                // True lets the focus leave the field. An empty field also passes while Conferma()
                // is showing its warning, so that the user does not get two messages for the same
                // omission. The field is captured by value because each check must keep its own.
                if (m_avvisando || !c->text().isEmpty())
                    return true;
                MsgAttenzione(QStringLiteral("Il campo \"") +
                              (c == txtUtente ? QStringLiteral("Cognome e Nome")
                                              : QStringLiteral("Indirizzo/Località")) +
                              QStringLiteral("\" è obbligatorio"));
                return false;
            },
            {cmdMenu[0], cmdMenu[1], lblPrivacy});
    }
    // The default size scales a design for an 800 by 600 screen: 6800 by 2900 twips are about 453
    // by 193 pixels there, and 907 by 387 on a 1600 by 1200 screen.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s = GeometriaSchermo();
        w->resize(qRound(6800 / 15.0 * s.width() / 800.0), qRound(2900 / 15.0 * s.height() / 600.0));
        CentraForm(w);
    });
}

// The names on the right are the dialog's own members, which the caller sets beforehand; the
// constructor leaves the fields empty. The line edits keep their limits of 50 and 60 characters,
// so a longer value arrives cut.
void DatiUtente::Carica()
{
    txtUtente->setText(strUserName);
    txtSocieta->setText(strUserCompany);
}

// Returning true consumes the event and the field never sees it; whatever is not handled goes on
// to the base class. Objects other than line edits are passed straight through.
bool DatiUtente::eventFilter(QObject *o, QEvent *e)
{
    auto *campo = qobject_cast<QLineEdit *>(o);
    if (!campo)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        // The event is not consumed, so the field still receives the focus in the normal way.
        SelezionaTesto(campo);
    } else if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter acts like Tab. Consuming the key also keeps it from reaching the dialog's own
            // handling of Enter.
            focusNextChild();
            return true;
        }
        // A double quote is dropped as it is typed.
        if (k->text() == QLatin1String("\""))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void DatiUtente::Conferma()
{
    // The write function is also the final check: false means that the data were refused, and the
    // dialog stays open for correction. Only a successful write reaches accept().
    if (!ScriviDatiUtente(txtUtente->text(), txtSocieta->text())) {
        // The flag goes up before the message, because both the message and setFocus() can take
        // the focus from an empty field and start its exit check. It comes down only when the
        // focus is settled again.
        m_avvisando = true;
        MsgAttenzione(QStringLiteral("Entrambi i campi sono obbligatori"));
        txtUtente->setFocus();
        m_avvisando = false;
        return;
    }
    accept();
}

void DatiUtente::MostraInformativa()
{
    // The notice lives on the stack, so it is destroyed when EseguiDialogo returns, before its
    // parent can be.
    InformativaPrivacy i(this);
    EseguiDialogo(i);
}

// ---------------------------------------------------------------------------

InformativaPrivacy::InformativaPrivacy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InformativaPrivacy"));
    setWindowTitle(QStringLiteral("Informativa sulla privacy"));
    setModal(true);
    iconaProgramma(this);
    auto *v = new QVBoxLayout(this);
    txtPrivacy = new QPlainTextEdit(this);
    txtPrivacy->setObjectName(QStringLiteral("txtPrivacy"));
    txtPrivacy->setReadOnly(true);
    // Line ends are reduced to single line feeds before the text enters the editor.
    txtPrivacy->setPlainText(TestoInformativaPrivacy().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtPrivacy->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(txtPrivacy);
}

void InformativaPrivacy::showEvent(QShowEvent *e)
{
    // Reads a saved place but never writes one.
    if (!m_posizionata) {
        // A window can be shown more than once. The flag limits placement to the first time, so
        // that a later show does not undo a move or resize by the user.
        m_posizionata = true;
        if (!RipristinaPosizioneFinestra(this)) {
            // With no saved place the window takes 65% of the width and 69% of the height,
            // centred: on a 1920 by 1080 screen it is 1248 by 745 pixels, 336 from the left and
            // 167 from the top. Adding the origin of the screen area keeps it centred when that
            // area does not start at zero.
            const QRect s = GeometriaSchermo();
            resize(qRound(s.width() * 0.65), qRound(s.height() * 0.69));
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
        }
    }
    QDialog::showEvent(e);
}

// ---------------------------------------------------------------------------

Attendere::Attendere(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Attendere"));
    // The title is read once, at construction, so strTitoloMessaggi must already be set.
    setWindowTitle(strTitoloMessaggi);
    auto *h = new QHBoxLayout(this);
    auto *immagine = new QLabel(this);
    immagine->setObjectName(QStringLiteral("Picture1"));
    immagine->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    h->addWidget(immagine);
    lblMessaggio = new QLabel(
        QStringLiteral("Sto preparando il prospetto in un documento RTF per il programma di videoscrittura\nAttendere, prego..."), this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    h->addWidget(lblMessaggio);
}

// ---------------------------------------------------------------------------

msgAggiornamento::msgAggiornamento(Finestra *principale, bool bIndiciDaAggiornare,
                                   bool bEseguibileDaAggiornare, QWidget *parent)
    : QDialog(parent), m_principale(principale)
{
    setObjectName(QStringLiteral("msgAggiornamento"));
    setWindowTitle(QStringLiteral("Aggiornamento dei dati"));
    setModal(true);
    iconaProgramma(this);
    auto *v = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Vestro Zuzovirez e Rivalutazione"), this);
    titolo->setObjectName(QStringLiteral("Label13"));
    QFont f = titolo->font();
    f.setBold(true);
    // Enlarging the current size keeps the title in proportion to the font in use: 10 points
    // become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titolo->setFont(f);
    v->addWidget(titolo);
    v->addWidget(new QLabel(QStringLiteral("Aggiornamento dinamico del programma"), this));
    v->addWidget(new QLabel(QStringLiteral("La situazione degli aggiornamenti è la seguente:"), this));
    auto *g = new QGridLayout;
    // Text and colour follow the same flag, so they cannot disagree. The wording for the
    // up-to-date state is passed in because Italian needs a plural for the indices and a singular
    // for the program.
    const auto stato = [this](const char *nome, bool daAggiornare, const QString &aggiornato) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setText(daAggiornare ? QStringLiteral("DA AGGIORNARE") : aggiornato);
        l->setStyleSheet(daAggiornare ? QStringLiteral("color: rgb(255,0,0); font-weight: bold;")
                                      : QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));
        return l;
    };
    lblAggiornaIndici = stato("lblAggiornaIndici", bIndiciDaAggiornare, QStringLiteral("AGGIORNATI"));
    lblAggiornaEseguibile =
        stato("lblAggiornaEseguibile", bEseguibileDaAggiornare, QStringLiteral("AGGIORNATO"));
    g->addWidget(new QLabel(QStringLiteral("-- Indici ISTAT e tassi:"), this), 0, 0);
    g->addWidget(lblAggiornaIndici, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("-- Programma:"), this), 1, 0);
    g->addWidget(lblAggiornaEseguibile, 1, 1);
    v->addLayout(g);
    auto *h = new QHBoxLayout;
    cmdAggiornaOra = new QPushButton(QStringLiteral("Aggiorna ora"), this);
    cmdAggiornaOra->setObjectName(QStringLiteral("cmdAggiornaOra"));
    cmdAggiornaInSeguito = new QPushButton(QStringLiteral("Aggiorna in seguito"), this);
    cmdAggiornaInSeguito->setObjectName(QStringLiteral("cmdAggiornaInSeguito"));
    h->addWidget(cmdAggiornaOra);
    h->addWidget(cmdAggiornaInSeguito);
    v->addLayout(h);
    // The answer starts as a refusal, so closing the window with the close box or Esc counts the
    // same as postponing. Without a Finestra only the dialog result tells the choice.
    if (m_principale)
        m_principale->strAzione = QStringLiteral("Annulla");
    connect(cmdAggiornaOra, &QPushButton::clicked, this, [this] {
        // The answer is written before accept() ends the dialog, so the caller finds it ready.
        if (m_principale)
            m_principale->strAzione = QStringLiteral("Aggiorna");
        accept();
    });
    connect(cmdAggiornaInSeguito, &QPushButton::clicked, this, [this] {
        if (m_principale)
            m_principale->strAzione = QStringLiteral("Annulla");
        reject();
    });
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s = GeometriaSchermo();
        w->resize(qRound(6000 / 15.0 * s.width() / 800.0), qRound(3600 / 15.0 * s.height() / 600.0));
        // The move follows the resize because centring needs the final width and height.
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
    });
}
