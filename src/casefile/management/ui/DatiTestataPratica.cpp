/*
 * Takes the number, year and names of a case from the user and has them written to the archive as
 * a new case, a change or a copy, the branch chosen by strStato. Carica fills the boxes once, the
 * Valida methods check number and year as the focus leaves them, and Avanti checks again, gathers
 * a DatiTestata and writes it. A refusal or an error leaves the window open. After a successful
 * write the new key goes into strChiavePratica and the header into PraticaCorrente. Closings pass
 * through done, which makes sure the opener gets an outcome.
 */
#include "casefile/management/ui/DatiTestataPratica.h"

#include "casefile/management/elenco/TestataPratica.h"
#include "casefile/management/ui/SupportoGestione.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"
#include "common/core/LimiteDate.h"
#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "common/ui/UscitaCampo.h"

#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace gestione
{

namespace
{

// The grey fill marks boxes the user cannot edit: the progressive number from the start, number
// and year once rendiFisso has locked them.
const QString Grigio = QStringLiteral("background-color: #E0E0E0;");

int annoCorrente()
{
    return QDate::currentDate().year();
}

// The creditor, the debtor and the causale are kept up to these many
// characters (the list and the reports show them as they are kept): each box
// says so while the user types.
constexpr int kLunghezzaNome = 30;
constexpr int kLunghezzaCausale = 45;

// With 12 of 30 characters used the line ends in "ne restano 18", with 29 in the singular "ne
// resta 1"; from 30 on the text says that the maximum is reached. The test is >= so that the
// remainder worked out below it is at least 1.
QString testoLimite(int usati, int massimo)
{
    if (usati >= massimo)
        return QStringLiteral("Raggiunto il massimo di %1 caratteri: altro testo non viene accettato").arg(massimo);
    const int restano = massimo - usati;
    return QStringLiteral("Massimo %1 caratteri: %2").arg(massimo).arg(
        restano == 1 ? QStringLiteral("ne resta 1") : QStringLiteral("ne restano %1").arg(restano));
}

// The line under a box that keeps only its maximum length: grey while there
// is room, dark red once the box takes no more, so a long name cut short is
// never a surprise in the list. The limit is the box's own.
QLabel *lineaLimite(QLineEdit *casella, const QString &nome)
{
    auto *linea = new QLabel(casella->parentWidget());
    linea->setObjectName(nome);
    // Reads maxLength at each call instead of capturing a number, because mostraTesto may widen
    // the box after this line was made.
    auto aggiorna = [casella, linea] {
        const int massimo = casella->maxLength();
        const int usati = int(casella->text().size());
        linea->setText(testoLimite(usati, massimo));
        linea->setStyleSheet(usati >= massimo ? QStringLiteral("color: #B00000;")
                                              : QStringLiteral("color: #505050;"));
    };
    // The label is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted label.
    QObject::connect(casella, &QLineEdit::textChanged, linea, aggiorna);
    // An empty box has sent no textChanged yet; without this first call the line would stay blank
    // until the user typed.
    aggiorna();
    return linea;
}

// A text stored longer than its box takes (brought from another archive: the
// archive's column is wider) is shown and kept whole, never cut by a mere
// opening of the case: the box widens to it.
void mostraTesto(QLineEdit *casella, int limite, const QString &testo)
{
    // The limit must be widened before setText, which cuts the text to maxLength. A creditor of 42
    // characters raises the limit from 30 to 42 and the line under it shows the maximum as
    // reached; one of 12 leaves it at 30.
    casella->setMaxLength(qMax(limite, int(testo.size())));
    casella->setText(testo);
}

} // namespace

DatiTestataPratica::DatiTestataPratica(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatiTestataPratica"));
    setWindowTitle(QStringLiteral("Dati della pratica"));
    setModal(true);
    ImpostaIcona(this);

    // Accepts digits or nothing at all, since an empty number or year is filled in later. With the
    // box lengths, what is typed stays within 9999999 for the number, which fits an int, and 9999
    // for the year, which fits the qint16 it is cast to.
    const auto *cifre = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto campo = [this](const char *nome, int lunghezza) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMaxLength(lunghezza);
        // The filter gives these boxes their Enter key handling and, for the year, the renewed
        // selection after a refusal.
        c->installEventFilter(this);
        return c;
    };
    txtNumero = campo("txtNumero", 7);
    txtNumero->setValidator(cifre);
    txtAnno = campo("txtAnno", 4);
    txtAnno->setValidator(cifre);
    lblTrattino = new QLabel(QStringLiteral("--"), this);
    lblTrattino->setObjectName(QStringLiteral("lblTrattino"));
    txtProgressivo = new QLineEdit(QStringLiteral("1"), this);
    txtProgressivo->setObjectName(QStringLiteral("txtProgressivo"));
    txtProgressivo->setMaxLength(4);
    txtProgressivo->setReadOnly(true);
    txtProgressivo->setStyleSheet(Grigio);
    // Shown for information only: it takes no focus, so Tab and Enter pass it by. Its text is
    // still read by Avanti when a case is changed or copied, so it must hold the right number even
    // while hidden.
    txtProgressivo->setFocusPolicy(Qt::NoFocus);
    txtCreditore = campo("txtCreditore", kLunghezzaNome);
    txtDebitore = campo("txtDebitore", kLunghezzaNome);
    txtCausaleCredito = campo("txtCausaleCredito", kLunghezzaCausale);
    lblLimiteCreditore = lineaLimite(txtCreditore, QStringLiteral("lblLimiteCreditore"));
    lblLimiteDebitore = lineaLimite(txtDebitore, QStringLiteral("lblLimiteDebitore"));
    lblLimiteCausale = lineaLimite(txtCausaleCredito, QStringLiteral("lblLimiteCausale"));

    auto *numero = new QHBoxLayout;
    numero->addWidget(txtNumero);
    numero->addWidget(new QLabel(QStringLiteral("/"), this));
    numero->addWidget(txtAnno);
    numero->addWidget(lblTrattino);
    numero->addWidget(txtProgressivo);
    numero->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Numero della pratica"), numero);
    form->addRow(QStringLiteral("Creditore"), txtCreditore);
    form->addRow(QString(), lblLimiteCreditore);
    form->addRow(QStringLiteral("Debitore"), txtDebitore);
    form->addRow(QString(), lblLimiteDebitore);
    form->addRow(QStringLiteral("Causale del credito"), txtCausaleCredito);
    form->addRow(QString(), lblLimiteCausale);

    auto *nota =
        new QLabel(QStringLiteral("N.B.: Tutte le caselle sono facoltative; anche quella del \"Numero della "
                                  "pratica\", se non specificata, viene assegnata automaticamente"),
                   this);
    nota->setObjectName(QStringLiteral("Label6"));
    nota->setWordWrap(true);

    imgHelp = new QLabel(QStringLiteral("?"), this);
    imgHelp->setObjectName(QStringLiteral("imgHelp0"));
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->setToolTip(QStringLiteral("Help"));
    imgHelp->installEventFilter(this);
    cmdMenu_Nuovo[0] = new QPushButton(QStringLiteral("&Avanti"), this);
    cmdMenu_Nuovo[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (int i = 0; i < 2; ++i) {
        cmdMenu_Nuovo[i]->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        cmdMenu_Nuovo[i]->setAutoDefault(false);
    }
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(imgHelp);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdMenu_Nuovo[0]);
    pulsanti->addWidget(cmdMenu_Nuovo[1]);

    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(nota);
    v->addStretch();
    v->addLayout(pulsanti);

    // Enter in a box moves on through focusNextChild, so this chain is the path of Enter as well
    // as of Tab.
    setTabOrder(txtNumero, txtAnno);
    setTabOrder(txtAnno, txtCreditore);
    setTabOrder(txtCreditore, txtDebitore);
    setTabOrder(txtDebitore, txtCausaleCredito);

    mostraProgressivo(false);
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, [this] { Avanti(); });
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &DatiTestataPratica::Chiudi);
    // The number and the year are checked as the user leaves them, except
    // for "C&hiudi"; "Avanti" checks them itself, and the focus it moves is
    // no leaving of the user's.
    ControllaAllUscita(txtAnno, [this] { return m_inAvanti || ValidaAnno(); }, {cmdMenu_Nuovo[1]});
    ControllaAllUscita(txtNumero, [this] { return m_inAvanti || ValidaNumero(); }, {cmdMenu_Nuovo[1]});

    // Supplies the size and place for the window. On a 1920 x 1080 screen the width is 960 and the
    // height at most 572, less when the size hint plus 24 is smaller; the window then sits 66
    // pixels below the centre, 1000 / 15 being an integer division.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
        // As tall as its few fields need: half the screen left a wide empty band
        // between the note and the buttons.
        w->resize(int(s.width() * 0.5), qMin(int(s.height() * 0.53), w->sizeHint().height() + 24));
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2 + 1000 / 15);
    });
}

// Locks a box with its value showing. The checks on number and year test isReadOnly and let such a
// box pass, so locking also switches them off.
void DatiTestataPratica::rendiFisso(QLineEdit *c)
{
    c->setReadOnly(true);
    c->setStyleSheet(Grigio);
}

void DatiTestataPratica::mostraProgressivo(bool visibile)
{
    lblTrattino->setVisible(visibile);
    txtProgressivo->setVisible(visibile);
}

void DatiTestataPratica::Carica()
{
    // EseguiTestata calls this before the window is shown and showEvent calls it again. A second
    // fill would overwrite what the opener preset or the user typed in between.
    if (m_caricata)
        return;
    m_caricata = true;
    imgHelp->setVisible(MostraPulsantiAiuto());
    // A new case has nothing to read: the boxes stay empty for the opener's presets or the user,
    // and the progressive number keeps its initial 1.
    if (strStato == QLatin1String("Nuovo")) {
        setWindowTitle(QStringLiteral("Calcolo completo - Inserimento dei dati iniziali della pratica"));
        return;
    }
    try {
        const auto origine = LeggiTestata(*dbArchivio, strChiavePratica);
        if (!origine) {
            MsgAttenzione(QStringLiteral("La pratica non esiste più nell'archivio"));
            return;
        }
        if (strStato == QLatin1String("Modifica")) {
            setWindowTitle(QStringLiteral("Calcolo completo - Modifica dei dati della pratica"));
            txtNumero->setText(QString::number(origine->Numero));
            txtAnno->setText(QString::number(origine->Anno));
            txtProgressivo->setText(QString::number(origine->ProgressivoPratica));
            mostraTesto(txtCreditore, kLunghezzaNome, origine->Creditore);
            mostraTesto(txtDebitore, kLunghezzaNome, origine->Debitore);
            mostraTesto(txtCausaleCredito, kLunghezzaCausale, origine->Causale);
            // Avanti writes the euro flag and the row key back as they were read here; the window
            // has no box for either.
            m_euroLetto = origine->Euro;
            m_chiaveRiga = origine->ChiaveRiga;
            bEuro = origine->Euro;
            rendiFisso(txtNumero);
            rendiFisso(txtAnno);
            // A progressive number of 1 stays hidden; the dash and the number appear from 2 on.
            mostraProgressivo(origine->ProgressivoPratica > 1);
            txtCreditore->setFocus();
        } else if (strStato == QLatin1String("Duplica")) {
            setWindowTitle(QStringLiteral("Calcolo completo - Duplicazione della pratica"));
            // Option 0 keeps the number: number and year are locked and the progressive number is
            // shown to tell the copy apart. Any other value proposes a new number, which stays
            // editable, with the progressive number hidden.
            const bool nuovoNumero = intOpzioniDuplicazione != 0;
            const auto p = PropostaDuplicazione(*dbArchivio, strChiavePratica, nuovoNumero, annoCorrente());
            txtNumero->setText(QString::number(p->Numero));
            txtAnno->setText(QString::number(p->Anno));
            txtProgressivo->setText(QString::number(p->ProgressivoPratica));
            mostraTesto(txtCreditore, kLunghezzaNome, p->Creditore);
            mostraTesto(txtDebitore, kLunghezzaNome, p->Debitore);
            mostraTesto(txtCausaleCredito, kLunghezzaCausale, p->Causale);
            // Avanti takes both flags for the copy from these variables, so they have to be set
            // from the source case before it runs.
            bEuro = p->Euro;
            bCalcoloTassoUsura = p->CalcoloTassoUsura;
            if (!nuovoNumero) {
                rendiFisso(txtNumero);
                rendiFisso(txtAnno);
                txtCreditore->setFocus();
            }
            mostraProgressivo(!nuovoNumero);
        }
    } catch (const std::exception &e) {
        MostraErroreArchivio(e);
    }
}

// Empties the number and the year together, since it is the pair that is taken. Leaving the number
// box empty afterwards makes ValidaNumero propose a new pair.
void DatiTestataPratica::rifiutaEsistente()
{
    MsgAttenzione(QStringLiteral("Pratica già inserita"));
    txtNumero->clear();
    txtAnno->clear();
    RifiutaCasella(txtNumero);
}

// An empty message means that the year is accepted. A locked year passes unchecked, as the user
// could not correct it here.
bool DatiTestataPratica::annoNeiLimiti()
{
    if (txtAnno->isReadOnly())
        return true;
    const QString avviso = MessaggioAnnoOltreIlLimite(txtAnno->text().trimmed().toInt());
    if (avviso.isEmpty())
        return true;
    MsgAttenzione(avviso);
    // The focus may come back to the year only once the move under way is
    // over (the box leaving its text unselected as it goes): the year is
    // selected again each time it takes the focus, until the user acts.
    m_annoDaSelezionare = true;
    txtAnno->setFocus();
    txtAnno->selectAll();
    return false;
}

// Fills in or completes the year first, because the limit and the search for an existing case both
// need the full year. Only a new case is looked up here; for a copy, a taken number is reported by
// DuplicaPratica at the write.
bool DatiTestataPratica::ValidaAnno()
{
    if (txtAnno->isReadOnly())
        return true;
    const QString t = txtAnno->text().trimmed();
    txtAnno->setText(t.isEmpty() ? QString::number(annoCorrente()) : CompletaAnno(t));
    if (!annoNeiLimiti())
        return false;
    if (strStato == QLatin1String("Nuovo") && !txtNumero->text().trimmed().isEmpty()) {
        try {
            if (PraticaEsistente(*dbArchivio, txtNumero->text().toInt(), qint16(txtAnno->text().toInt())))
                rifiutaEsistente();
        } catch (const std::exception &e) {
            MostraErroreArchivio(e);
        }
    }
    return true;
}

// An empty number gets a proposal, which replaces the year too, even one already typed. A typed
// number is looked up only for a new case and only when the year is there; with the year still
// empty the lookup is left to ValidaAnno.
bool DatiTestataPratica::ValidaNumero()
{
    if (txtNumero->isReadOnly())
        return true;
    try {
        if (txtNumero->text().trimmed().isEmpty()) {
            const PropostaNumero p = ProponiNumeroPratica(*dbArchivio, annoCorrente());
            txtNumero->setText(QString::number(p.Numero));
            txtAnno->setText(QString::number(p.Anno));
        } else if (strStato == QLatin1String("Nuovo") && !txtAnno->text().trimmed().isEmpty()) {
            if (PraticaEsistente(*dbArchivio, txtNumero->text().toInt(), qint16(txtAnno->text().toInt()))) {
                rifiutaEsistente();
                return false;
            }
        }
    } catch (const std::exception &e) {
        MostraErroreArchivio(e);
        return false;
    }
    return true;
}

// Returns true only after the write has succeeded and the window has been accepted. The archive is
// asked last, after the checks on the boxes, and its answer decides: a case already there or no
// longer there keeps the window open.
bool DatiTestataPratica::Avanti()
{
    m_inAvanti = true;
    // Clears m_inAvanti on each way out, early returns and exceptions included. Left set, it would
    // silence the checks on leaving number and year for the rest of the window's life.
    struct Fine {
        bool &b;
        ~Fine() { b = false; }
    } fine{m_inAvanti};

    DatiTestata t;
    t.Creditore = txtCreditore->text();
    t.Debitore = txtDebitore->text();
    t.Causale = txtCausaleCredito->text();
    t.CalcoloTassoUsura = bCalcoloTassoUsura;
    const QDateTime ora = QDateTime::currentDateTime();
    try {
        // A year confirmed by the access key never left its field: complete it here too.
        if (!txtAnno->isReadOnly() && !txtAnno->text().trimmed().isEmpty())
            txtAnno->setText(CompletaAnno(txtAnno->text().trimmed()));
        if (!annoNeiLimiti())
            return false;
        if (strStato == QLatin1String("Nuovo")) {
            bEuro = true;
            if (txtAnno->text().trimmed().isEmpty())
                txtAnno->setText(QString::number(annoCorrente()));
            // The year is filled in above because ValidaNumero skips the lookup while it is empty.
            // The second test guards against going on without a number, which toInt would turn
            // into 0.
            if (!ValidaNumero() || txtNumero->text().trimmed().isEmpty())
                return false;
            t.Numero = txtNumero->text().toInt();
            t.Anno = qint16(txtAnno->text().toInt());
            t.ProgressivoPratica = 1;
            t.Euro = true;
            // The insertion can still report the case as present after ValidaNumero found the
            // number free, so its result is handled as well.
            if (InserisciNuovaPratica(*dbArchivio, t, ora) == EsitoScrittura::GiaInserita) {
                rifiutaEsistente();
                return false;
            }
        } else if (strStato == QLatin1String("Modifica")) {
            t.Numero = txtNumero->text().toInt();
            t.Anno = qint16(txtAnno->text().toInt());
            t.ProgressivoPratica = qint16(txtProgressivo->text().toInt());
            t.Euro = m_euroLetto;
            t.ChiaveRiga = m_chiaveRiga;
            if (AggiornaTestata(*dbArchivio, strChiavePratica, t, ora) == EsitoScrittura::NonTrovata) {
                MsgAttenzione(QStringLiteral("La pratica non esiste più nell'archivio"));
                return false;
            }
        } else if (strStato == QLatin1String("Duplica")) {
            if (txtAnno->text().trimmed().isEmpty())
                txtAnno->setText(QString::number(annoCorrente()));
            // Only an empty number needs ValidaNumero here, for its proposal; it looks up typed
            // numbers for new cases alone.
            if (txtNumero->text().trimmed().isEmpty() && !ValidaNumero())
                return false;
            t.Numero = txtNumero->text().toInt();
            t.Anno = qint16(txtAnno->text().toInt());
            t.ProgressivoPratica = qint16(txtProgressivo->text().toInt());
            t.Euro = bEuro;
            const QString origine = strChiavePratica;
            switch (DuplicaPratica(*dbArchivio, origine, t, ora)) {
            case EsitoScrittura::GiaInserita:
                // With the number locked the user has nothing to correct in that box, so a message
                // is enough; otherwise the box itself is refused.
                if (txtNumero->isReadOnly())
                    MsgAttenzione(QStringLiteral("Pratica già inserita"));
                else
                    RifiutaCasella(txtNumero, QStringLiteral("Pratica già inserita"));
                return false;
            case EsitoScrittura::NonTrovata:
                MsgAttenzione(QStringLiteral("La pratica non esiste più nell'archivio"));
                return false;
            case EsitoScrittura::Scritta:
                break;
            }
        } else {
            // Any other state writes nothing and leaves the window open.
            return false;
        }
    } catch (const std::exception &e) {
        // Nothing was written: the window stays open for another try.
        MostraErroreArchivio(e);
        return false;
    }
    // The opener reads the key and the outcome once the window has closed, so both are set before
    // accept.
    strChiavePratica = t.Chiave();
    RiportaInPraticaCorrente(t);
    // Must come before accept: that ends in done, which writes "Annulla" when no outcome has been
    // recorded yet.
    esito(QStringLiteral("OK"));
    accept();
    return true;
}

void DatiTestataPratica::Chiudi()
{
    esito(QStringLiteral("Annulla"));
    reject();
}

// The outcome counts as given even without an opener, so that done does not replace it and
// showEvent does not confirm again.
void DatiTestataPratica::esito(const QString &azione)
{
    m_esitoScritto = true;
    if (frmChiamante)
        frmChiamante->strAzione = azione;
}

// QDialog's accept and reject both end here, which makes it the one place that catches a closing
// without an outcome.
void DatiTestataPratica::done(int r)
{
    // Esc and the close box cancel: the openers read anything else as a confirmation.
    if (!m_esitoScritto)
        esito(QStringLiteral("Annulla"));
    QDialog::done(r);
}

void DatiTestataPratica::showEvent(QShowEvent *e)
{
    Carica();
    QDialog::showEvent(e);
    // The zero timer lets the show finish first: Avanti may close the window, and should do so
    // from the event loop and not from inside its own show event.
    if (bStampaDirettamente && !m_esitoScritto)
        QTimer::singleShot(0, this, [this] { Avanti(); });
}

void DatiTestataPratica::keyPressEvent(QKeyEvent *e)
{
    // Only F1 without modifiers opens the manual, at the same topic as the help label.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        ApriGuida(this, 3382);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no button answers Enter for the window (a box moves on with it)
    QDialog::keyPressEvent(e);
}

bool DatiTestataPratica::eventFilter(QObject *o, QEvent *e)
{
    if (o == imgHelp && e->type() == QEvent::MouseButtonRelease) {
        ApriGuida(this, 3382);
        return true;
    }
    // The event is only observed and still reaches the box. The selection waits for a zero timer
    // because the box handles its focus-in after this filter and could change it; the flag is
    // tested again there, as the user may have typed meanwhile.
    if (o == txtAnno && m_annoDaSelezionare) {
        if (e->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, txtAnno, [this] {
                if (m_annoDaSelezionare && txtAnno->hasFocus())
                    txtAnno->selectAll();
            });
        } else if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) {
            m_annoDaSelezionare = false;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Enter is consumed here and acts like Tab, so it reaches neither the box nor the window.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QLineEdit *>(o)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// A change to be printed straight away is confirmed without showing the window. If that fails, the
// flag is cleared before the window opens, or showEvent would confirm again at once and repeat the
// failure. For the other states the flag stays set and showEvent does the confirming.
void EseguiTestata(DatiTestataPratica &finestra)
{
    finestra.Carica();
    if (finestra.bStampaDirettamente && finestra.strStato == QLatin1String("Modifica")) {
        if (finestra.Avanti())
            return;
        finestra.bStampaDirettamente = false; // failed: the user sees why and decides
    }
    EseguiDialogo(finestra);
}

} // namespace gestione
