#include "startup/avvio/ui/Chiusura.h"

#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"

#include <QCloseEvent>
#include <QHBoxLayout>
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
    auto *rigaUtente = new QHBoxLayout;
    rigaUtente->addStretch(1);
    m_utente = new RiquadroUtente(this);
    m_utente->setMinimumWidth(360);
    rigaUtente->addWidget(m_utente);
    rigaUtente->addStretch(1);
    v->addLayout(rigaUtente);
    v->addStretch(1);
    auto *uscita = EtichettaCentrata(QStringLiteral("Uscita dal programma"), FontArial(12, true), this,
                                     QStringLiteral("Label10"));
    QPalette bluChiaro = uscita->palette();
    bluChiaro.setColor(QPalette::WindowText, QColor(0, 0, 255));
    uscita->setPalette(bluChiaro);
    v->addWidget(uscita);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    const QString testi[2] = {QStringLiteral("&Conferma chiusura"), QStringLiteral("&Riprendi")};
    const QString azioni[2] = {QStringLiteral("OK"), QStringLiteral("Annulla")};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(testi[i], this);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        b->setMinimumSize(1800 / 15, 840 / 15);
        b->setFont(FontArial(9.75, true));
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 8px 22px; }"));
        const QString azione = azioni[i];
        connect(b, &QPushButton::clicked, this, [this, azione] { rispondi(azione); });
        pulsanti->addWidget(b);
        m_pulsanti[i] = b;
    }
    m_pulsanti[0]->setDefault(true);
    pulsanti->addStretch(1);
    v->addLayout(pulsanti);

    GestisciPosizioneFinestra(this, [this](QWidget *) { posizionePredefinita(); });
    ScalaConLaFinestra(this, QSize(11430 / 15, 8310 / 15));
}

void Chiusura::Carica()
{
    setWindowIcon(IconaProgramma());
    setWindowTitle(strTitoloVersione);
    ScriviTestata(this);
    m_aggiornamento->Aggiorna(QDate::currentDate());
    m_utente->Aggiorna();
    m_intestazione->Scegli(GeometriaSchermo().width());
}

void Chiusura::posizionePredefinita()
{
    CentraNelloSchermo(this, 0.8, 0.8);
}

void Chiusura::rispondi(const QString &azione)
{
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
    if (!m_risposto) {
        m_risposto = true;
        if (frmChiamante)
            frmChiamante->strAzione = QStringLiteral("Annulla");
    }
    QDialog::closeEvent(e);
}
