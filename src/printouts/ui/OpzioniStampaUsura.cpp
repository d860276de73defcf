/*
 * Asks whether to print all the usury thresholds or one quarter, and leaves the answer in public
 * strings. The constructor builds the controls, fills the quarter list from the database and
 * starts on the whole archive; ScegliOpzione keeps the list's enabled state in step with the radio
 * buttons. The caller runs the dialog and reads the dates only if strAzione is "OK".
 */
#include "printouts/ui/OpzioniStampaUsura.h"

#include "printouts/tabelle/StampeTabelle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace stampe
{

OpzioniStampaUsura::OpzioniStampaUsura(QWidget *padre, dao::Database &db)
    : tabelle::FinestraTabella(padre, QStringLiteral("OpzioniStampaUsura"))
{
    setWindowTitle(QStringLiteral("Opzioni per la stampa dei tassi di usura"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setSizeGripEnabled(false);
    ctrlS = false;
    PosizionePredefinita(0.4, 0.367);

    optStampa[0] = new QRadioButton(QStringLiteral("Stampa tutto l'archivio"), this);
    optStampa[1] = new QRadioButton(QStringLiteral("Seleziona un trimestre"), this);
    cboTrimestre = new QComboBox(this);
    cboTrimestre->setObjectName(QStringLiteral("cboTrimestre"));
    cmdMenu[0] = new QPushButton(QStringLiteral("&Conferma"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("&Annulla"), this);
    for (int i = 0; i < 2; ++i) {
        optStampa[i]->setObjectName(QStringLiteral("optStampa%1").arg(i));
        cmdMenu[i]->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        // Qt makes push buttons in a dialog auto-default, so that Enter can press one; this turns
        // it off for both.
        cmdMenu[i]->setAutoDefault(false);
    }

    auto *g = new QGridLayout;
    g->addWidget(optStampa[0], 0, 0);
    g->addWidget(optStampa[1], 1, 0);
    g->addWidget(cboTrimestre, 1, 1);
    g->setColumnStretch(1, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdMenu[0]);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdMenu[1]);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(pulsanti);
    setTabOrder(optStampa[0], optStampa[1]);
    setTabOrder(optStampa[1], cboTrimestre);
    setTabOrder(cboTrimestre, cmdMenu[0]);
    setTabOrder(cmdMenu[0], cmdMenu[1]);

    cboTrimestre->addItems(TrimestriUsura(db));
    if (cboTrimestre->count() > 0)
        cboTrimestre->setCurrentIndex(0);
    // Without thresholds there is no quarter to choose.
    optStampa[1]->setEnabled(cboTrimestre->count() > 0);
    optStampa[0]->setChecked(true);
    // Set by hand because setChecked does not emit clicked, so ScegliOpzione has not run for the
    // initial choice.
    cboTrimestre->setEnabled(false);

    connect(optStampa[0], &QRadioButton::clicked, this, [this] { ScegliOpzione(0); });
    connect(optStampa[1], &QRadioButton::clicked, this, [this] { ScegliOpzione(1); });
    connect(cmdMenu[0], &QPushButton::clicked, this, &OpzioniStampaUsura::Conferma);
    connect(cmdMenu[1], &QPushButton::clicked, this, &OpzioniStampaUsura::Annulla);
}

void OpzioniStampaUsura::ScegliOpzione(int indice)
{
    // `indice` must be 0 or 1. Checking one radio button unchecks the other, since both are
    // auto-exclusive children of the same dialog.
    optStampa[indice]->setChecked(true);
    cboTrimestre->setEnabled(indice == 1);
    if (indice == 1)
        cboTrimestre->setFocus();
}

void OpzioniStampaUsura::Conferma()
{
    if (optStampa[0]->isChecked()) {
        strDal.clear();
        strAl.clear();
    } else {
        // The second option is enabled only when the list has entries, so there is a current
        // quarter to turn into two dates.
        PeriodoTrimestre(cboTrimestre->currentText(), &strDal, &strAl);
    }
    // The text must stay exactly "OK": chiediTrimestre compares with it and treats any other value
    // as a cancel.
    strAzione = QStringLiteral("OK");
    accept();
}

void OpzioniStampaUsura::Annulla()
{
    strAzione = QStringLiteral("Annulla");
    reject();
}

} // namespace stampe
