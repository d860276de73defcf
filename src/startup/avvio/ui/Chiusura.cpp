/*
 * Builds the farewell dialog in the constructor, fills in what depends on data and screen in
 * Carica, and hands the user's choice to frmChiamante, if there is one. The buttons answer through
 * rispondi, Esc through reject and the close box through closeEvent. All three share m_risposto,
 * which keeps a later step of the closing from replacing the answer already written.
 */
#include "startup/avvio/ui/Chiusura.h"

#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

Chiusura::Chiusura(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Chiusura"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *v = new QVBoxLayout(this);
    v->setSpacing(6);
    m_intestazione = new Intestazione(this);
    v->addWidget(m_intestazione);
    v->addStretch(1);

    AggiungiTestata(v, this, 0);
    v->addSpacing(6);
    v->addWidget(
        EtichettaCentrata(QStringLiteral("L'Editore e l'Autore ringraziano per aver scelto il programma."),
                          FontArial(18, false), this, QStringLiteral("Label5")));
    v->addWidget(EtichettaCentrata(QStringLiteral("Arrivederci alla prossima utilizzazione del programma."),
                                   FontArial(18, false), this, QStringLiteral("Label9")));
    v->addSpacing(6);
    auto *salvataggio =
        EtichettaCentrata(QStringLiteral("SI CONSIGLIA DI EFFETTUARE IL SALVATAGGIO DEI DATI\n"
                                         "AL TERMINE DI OGNI SESSIONE DI LAVORO"),
                          FontArial(11.25, true), this, QStringLiteral("Label6"));
    QPalette blu = salvataggio->palette();
    blu.setColor(QPalette::WindowText, QColor(0, 0, 192));
    salvataggio->setPalette(blu);
    v->addWidget(salvataggio);
    m_aggiornamento = new EtichettaAggiornamento(this);
    v->addWidget(m_aggiornamento);
    m_utente = AggiungiRiquadroUtente(v, this);
    v->addStretch(1);
    auto *uscita = EtichettaCentrata(QStringLiteral("Uscita dal programma"), FontArial(12, true), this,
                                     QStringLiteral("Label10"));
    QPalette bluChiaro = uscita->palette();
    bluChiaro.setColor(QPalette::WindowText, QColor(0, 0, 255));
    uscita->setPalette(bluChiaro);
    v->addWidget(uscita);

    const auto pulsanti = AggiungiPulsanti(
        v, this, {QStringLiteral("&Conferma chiusura"), QStringLiteral("&Riprendi")},
        [this](int i) { rispondi(i == 0 ? QStringLiteral("OK") : QStringLiteral("Annulla")); });
    for (int i = 0; i < 2; ++i) {
        m_pulsanti[i] = pulsanti[size_t(i)];
        // At 15 units to the pixel, at least 120 by 56 pixels.
        m_pulsanti[i]->setMinimumSize(1800 / 15, 840 / 15);
    }

    // Comes last because the font scaling looks for labels and buttons once, at the first resize
    // it sees.
    PosizioneEScala(this, 0.8, 0.8);
}

void Chiusura::Carica()
{
    // IconaProgramma throws when the icon cannot be loaded; Carica then ends here, with no text
    // written.
    setWindowIcon(IconaProgramma());
    setWindowTitle(strTitoloVersione);
    ScriviTestata(this);
    m_aggiornamento->Aggiorna(QDate::currentDate());
    m_utente->Aggiorna();
    m_intestazione->Scegli(GeometriaSchermo().width());
}

void Chiusura::rispondi(const QString &azione)
{
    // Set before the dialog closes, so that a reject or close event that follows leaves strAzione
    // alone. Nothing sets it back: an instance takes one answer.
    m_risposto = true;
    if (frmChiamante)
        frmChiamante->strAzione = azione;
    if (azione == QLatin1String("OK"))
        accept();
    else
        QDialog::reject();
}

// The close box and Esc answer as "&Riprendi": a window closed without an
// answer must never let an earlier dialog's outcome decide.
void Chiusura::reject()
{
    if (!m_risposto) {
        rispondi(QStringLiteral("Annulla"));
        return;
    }
    QDialog::reject();
}

void Chiusura::closeEvent(QCloseEvent *e)
{
    // The answer is recorded before the base class runs, because QDialog's handler calls reject()
    // on a visible dialog; with m_risposto set, that call goes straight to QDialog::reject.
    if (!m_risposto) {
        m_risposto = true;
        if (frmChiamante)
            frmChiamante->strAzione = QStringLiteral("Annulla");
    }
    QDialog::closeEvent(e);
}
