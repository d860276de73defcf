/*
 * Builds the start dialog, runs the start-up's database work before it is shown and hands over to
 * the main window at the first button press. The constructor only lays out the widgets; Carica
 * fills those that depend on the loaded data and passes CaricaDatiAvvio the callbacks for its
 * questions. The main window is reached through a function registered beforehand, so this code
 * needs no knowledge of it. The first button's caption doubles as the state that tells the first
 * press from later ones.
 */
#include "startup/avvio/ui/About.h"

#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/ui/ArchivioNonApribile.h"
#include "startup/avvio/ui/FinestraAvanzamento.h"
#include "startup/schema/Schema.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
std::function<void()> &mostraPrincipale()
{
    // Created at the first call, so registering works whatever the order in which static objects
    // are initialised. Until then the function is empty, and premuto tests for that before calling
    // it.
    static std::function<void()> f;
    return f;
}

const QString CreditiTitolo = QStringLiteral(" - Opera di Vestro Edizioni giuridiche");
} // namespace

void About::RegistraMostraPrincipale(std::function<void()> mostra)
{
    mostraPrincipale() = std::move(mostra);
}

QString About::TestoPulsanteAccetto()
{
    return QStringLiteral("&Accetto e proseguo");
}

About::About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);

    auto *v = new QVBoxLayout(this);
    v->setSpacing(6);
    m_intestazione = new Intestazione(this);
    v->addWidget(m_intestazione);
    v->addStretch(1);

    AggiungiTestata(v, this, 8);
    v->addSpacing(8);
    v->addWidget(
        EtichettaCentrata(TestoDatiForniti(DataDatiRiferimento()),
                          FontArial(9.75, true), this, QStringLiteral("Label5")));
    m_aggiornamento = new EtichettaAggiornamento(this);
    v->addWidget(m_aggiornamento);
    v->addSpacing(8);
    m_utente = AggiungiRiquadroUtente(v, this);
    v->addSpacing(8);
    m_disclaimer = EtichettaCentrata(QString(), FontArial(8.25, false), this, QStringLiteral("Label6"));
    // The label is empty until Carica sets its text, so room for two lines is reserved now: a font
    // 14 pixels high gives 14 * 2 + 4 = 32.
    m_disclaimer->setMinimumHeight(m_disclaimer->fontMetrics().height() * 2 + 4);
    v->addWidget(m_disclaimer);
    v->addStretch(1);

    const auto pulsanti = AggiungiPulsanti(
        v, this,
        {TestoPulsanteAccetto(), QStringLiteral("Clicca qui per vedere le nuove funzionalità del programma")},
        [this](int i) { premuto(i); });
    // The index is the one premuto receives: 0 accepts, 1 also asks for the guide. The second
    // button is wider for its longer caption.
    for (int i = 0; i < 2; ++i) {
        m_pulsanti[i] = pulsanti[size_t(i)];
        m_pulsanti[i]->setMinimumHeight(40);
        m_pulsanti[i]->setMinimumWidth(i == 0 ? 180 : 420);
    }

    PosizioneEScala(this, 0.9, 0.85);
}

void About::Carica()
{
    // 1-2: icon and fixed captions.
    setWindowIcon(IconaProgramma());
    ScriviTestata(this);
    // 3: the date of the reference data is shown once the database work below
    // has recorded the date of the data it installed.
    // 4: user's name.
    m_utente->Aggiorna();
    // 5: topmost is a window flag set at construction.
    // 7: caption.
    setWindowTitle(strTitoloVersione + CreditiTitolo);
    // 6, 8-15: the database work.
    const QRect desktop = GeometriaSchermo();
    {
        // A long start (a large archive of an earlier release) shows what
        // it does; a question or a message of the start hides it first.
        AvanzamentoInFinestra avanzamento;
        // Declared after avanzamento, which its callbacks capture by reference, so it is destroyed
        // first. Both last only for this block, and the progress display is gone before the rest
        // of the window is filled in.
        InterlocutoreAvvio interlocutore;
        interlocutore.conferma = [&](const QString &percorso) {
            avanzamento.Nascondi();
            return ChiediNuovoArchivio(percorso);
        };
        interlocutore.scegliRimedio = [&](const DiagnosiArchivio &d) {
            avanzamento.Nascondi();
            return ChiediRimedioArchivio(d);
        };
        interlocutore.informa = [&](const QString &testo) {
            avanzamento.Nascondi();
            MsgInformazione(testo, false);
        };
        interlocutore.chiedi = [&](const QString &domanda) {
            avanzamento.Nascondi();
            return DomandaSiNo(this, domanda, strTitoloMessaggi);
        };
        // An exception from here leaves Carica at once, with the labels below not filled in.
        CaricaDatiAvvio(desktop.width(), desktop.height(), interlocutore);
    }
    // Must follow the database work, since the date it shows is read from what that work has
    // loaded or updated.
    m_aggiornamento->Aggiorna(QDate::currentDate());
    // 16: header picture.
    m_intestazione->Scegli(desktop.width());
    // 17: disclaimer.
    m_disclaimer->setText(QStringLiteral(
        "Nessuna responsabilità per danni diretti o indiretti potrà derivare all'Autore o all'Editore da "
        "eventuali "
        "malfunzionamenti o errori che potessero essere riscontrati nell'utilizzo del programma."));
    // 18: user's name again.
    m_utente->Aggiorna();
    // 19: geometry, at the first showing (GestisciPosizioneFinestra).
    m_pulsanti[0]->setText(TestoPulsanteAccetto());
}

bool About::ChiediNuovoArchivio(const QString &percorso)
{
    // Being static, the function has no dialog to offer as the question's parent.
    return DomandaSiNo(
        nullptr,
        QStringLiteral("Non trovo l'archivio delle pratiche:\n%1\n\n"
                       "La cartella potrebbe essere stata spostata o il disco che la contiene "
                       "potrebbe non essere collegato. Se si crea un nuovo archivio, sarà vuoto.\n\n"
                       "Creare un nuovo archivio vuoto?")
            .arg(percorso),
        strTitoloMessaggi);
}

void About::premuto(int indice)
{
    // Set before the main window is called, so that the flag is already there when it opens.
    if (indice == 1)
        bGuidaAllAvvio = true;
    hide();
    // Only the first press finds the acceptance caption. It is changed to "&OK" before the main
    // window is called, so later presses, when the dialog is opened again for information, just
    // hide it.
    if (m_pulsanti[0]->text() == TestoPulsanteAccetto()) {
        m_pulsanti[0]->setText(QStringLiteral("&OK"));
        if (mostraPrincipale())
            mostraPrincipale()();
    }
}

bool About::event(QEvent *e)
{
    // Refreshes the name each time the window becomes active, as it may have changed meanwhile.
    // The pointer is null until the constructor has made the box, and events can arrive before
    // that.
    if (e->type() == QEvent::WindowActivate && m_utente)
        m_utente->Aggiorna();
    return QDialog::event(e);
}
