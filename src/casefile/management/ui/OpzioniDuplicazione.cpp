/*
 * Modal question with two radio buttons whose answer goes straight into an integer of the caller.
 * Conferma writes the chosen index and accepts; every other way out ends in the rejected signal,
 * which writes -1.
 */
#include "casefile/management/ui/OpzioniDuplicazione.h"

#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace gestione
{

// The integer is held by reference and must outlive the dialog. It keeps its old value until the
// dialog is answered.
OpzioniDuplicazione::OpzioniDuplicazione(int &intOpzioniDuplicazione, QWidget *parent)
    : QDialog(parent), m_risposta(intOpzioniDuplicazione)
{
    setObjectName(QStringLiteral("OpzioniDuplicazione"));
    setWindowTitle(QStringLiteral("Opzioni di duplicazione della pratica"));
    setModal(true);
    optDuplica[0] = new QRadioButton(QStringLiteral("Duplica la pratica mantenendo lo &stesso numero"), this);
    optDuplica[1] = new QRadioButton(QStringLiteral("Duplica la pratica assegnando un &nuovo numero"), this);
    optDuplica[0]->setObjectName(QStringLiteral("optDuplica0"));
    optDuplica[1]->setObjectName(QStringLiteral("optDuplica1"));
    // One option is checked from the start, so Conferma always finds a choice.
    optDuplica[0]->setChecked(true);
    cmdConferma = new QPushButton(QStringLiteral("C&onferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(optDuplica[0]);
    v->addWidget(optDuplica[1]);
    v->addStretch();
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdConferma);
    h->addWidget(cmdAnnulla);
    v->addLayout(h);

    connect(cmdConferma, &QPushButton::clicked, this, &OpzioniDuplicazione::Conferma);
    connect(cmdAnnulla, &QPushButton::clicked, this, &OpzioniDuplicazione::Annulla);
    // Bound to the signal and not to the button, so Escape and the close box count as cancelled
    // too.
    connect(this, &QDialog::rejected, this, [this] { m_risposta = -1; });

    GestisciPosizioneFinestra(this, [](QWidget *w) {
        // On a 1920 x 1080 screen this gives 748 x 370, placed 586 and 355 pixels from the
        // screen's left and top edges.
        const QRect s = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
        // Design size 4680 x 3090 twips on a 12000 x 9000 screen, scaled to this one.
        w->resize(int(4680.0 / 12000.0 * s.width()), int(3090.0 / 9000.0 * s.height()));
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
    });
}

void OpzioniDuplicazione::Conferma()
{
    // The order of the list gives the answer: the first button is 0, the second 1.
    m_risposta = OpzioneSelezionata({optDuplica[0], optDuplica[1]});
    accept();
}

void OpzioniDuplicazione::Annulla()
{
    reject();
}

} // namespace gestione
