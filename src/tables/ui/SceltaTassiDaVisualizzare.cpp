/*
 * Offers rates or indexes as two lists of radio buttons and opens the viewer for the checked one.
 * The caller sets intFrame before the first show, when Carica uses it to pick the visible list; OK
 * then reads the same field to know which list to scan. A button's place in its array is the
 * option number that is turned into a rate choice or a series code, so the arrays and the option
 * tables must agree. Viewers run through the replaceable function mostra, while the tiered bands
 * go through their own hook.
 */
#include "tables/ui/SceltaTassiDaVisualizzare.h"

#include "common/ui/Messaggi.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleEuribor.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneIndici.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tabelle
{

SceltaTassiDaVisualizzare::SceltaTassiDaVisualizzare(QWidget *padre)
    : FinestraTabella(padre, QStringLiteral("SceltaTassiDaVisualizzare"))
{
    setWindowTitle(QStringLiteral("Visualizzazione tassi e indici"));
    passaTasti = false;
    ctrlS = false;
    // The chooser passes no keys on and prints nothing; Esc closes it.
    PosizionePredefinita(0.475, 0.766, 815);
    Frame[1] = new QGroupBox(QStringLiteral(" Tasso da visualizzare "), this);
    auto *l1 = new QVBoxLayout(Frame[1]);
    const QList<OpzioneTasso> &tassi = OpzioniTassoDaVisualizzare();
    for (int i = 0; i < NumeroOpzioniTasso; ++i) {
        optTasso[i] = new QRadioButton(tassi[i].didascalia, Frame[1]);
        optTasso[i]->setObjectName(QStringLiteral("optTasso%1").arg(i));
        l1->addWidget(optTasso[i]);
        // Judged once, for the parent given at construction; MostraScaglioni asks again with the
        // chooser itself when OK is pressed.
        if (tassi[i].scelta.destinazione == Destinazione::Scaglioni && !ScaglioniDisponibili(padre)) {
            optTasso[i]->setEnabled(false);
            optTasso[i]->setToolTip(QStringLiteral("Disponibile dalla finestra della pratica"));
        }
    }
    l1->setSpacing(2);
    l1->addStretch(1);
    // One button starts checked in each list, so OK finds a choice at once. Radio buttons exclude
    // each other within their own parent, so the two lists don't disturb one another.
    optTasso[0]->setChecked(true);
    Frame[0] = new QGroupBox(QStringLiteral(" Indice da visualizzare "), this);
    auto *l0 = new QVBoxLayout(Frame[0]);
    for (const OpzioneIndice &o : OpzioniIndiceDaVisualizzare()) {
        // Stored by option number, not by position in the table: every slot needs a button,
        // because OK reads them in order from 0.
        optIndice[o.opzione] = new QRadioButton(o.didascalia, Frame[0]);
        optIndice[o.opzione]->setObjectName(QStringLiteral("optIndice%1").arg(o.opzione));
        l0->addWidget(optIndice[o.opzione]);
    }
    l0->setSpacing(2);
    l0->addStretch(1);
    optIndice[0]->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &SceltaTassiDaVisualizzare::OK);
    connect(cmdAnnulla, &QPushButton::clicked, this, &SceltaTassiDaVisualizzare::Annulla);
    auto *p = new QHBoxLayout;
    p->addStretch(1);
    p->addWidget(cmdOK);
    p->addWidget(cmdAnnulla);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Frame[1], 1);
    l->addWidget(Frame[0], 1);
    l->addLayout(p);
    mostra = [](QDialog &d) { EseguiDialogo(d); };
}

void SceltaTassiDaVisualizzare::showEvent(QShowEvent *e)
{
    // Must precede the measuring below, which should count one list. Changing intFrame after the
    // first show needs a direct call to Carica.
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
    // The default place is a share of the screen: on a tall screen that left half the window
    // empty under the list of choices. Only one list is on view, so the window takes its height.
    if (layout())
        layout()->activate(); // the list just shown or hidden counts in the measure
    const int adatta = sizeHint().height() + 24;
    // Only shrinks. With a hint of 476 the target is 500: a window 700 high loses 200, and an MDI
    // frame of 730 around it goes to 530, keeping its 30 of border.
    if (height() > adatta) {
        QWidget *f = Figlia() ? parentWidget() : this;
        f->resize(f->width(), f->height() - (height() - adatta));
    }
}

void SceltaTassiDaVisualizzare::Carica()
{
    m_caricato = true;
    Frame[1]->setVisible(intFrame == 1);
    Frame[0]->setVisible(intFrame != 1);
}

void SceltaTassiDaVisualizzare::OK()
{
    // The chooser stays open under the viewer and keeps its choice for the next one.
    if (intFrame == 1) {
        int opzione = 0;
        // The bound is tested first, so the scan stops before reading past the array when nothing
        // is checked.
        while (opzione < NumeroOpzioniTasso && !optTasso[opzione]->isChecked())
            ++opzione;
        if (opzione >= NumeroOpzioniTasso)
            return;
        const SceltaTasso s = SceltaDaOpzioneTasso(opzione);
        if (s.destinazione == Destinazione::Euribor) {
            // The viewer lives on the stack: mostra has to run it to its end before returning.
            VisualizzazioneEuribor v(this);
            v.intTab = SchedaEuribor(s.giorni);
            mostra(v);
        } else if (s.destinazione == Destinazione::Scaglioni) {
            MostraScaglioni(this, s.debitore);
        } else {
            VisTassiModale v(this);
            v.intElemento = Valore(s.codice);
            mostra(v);
        }
    } else {
        int opzione = 0;
        while (opzione < NumeroSerieIndici && !optIndice[opzione]->isChecked())
            ++opzione;
        const auto codice = CodiceDaOpzioneIndice(opzione);
        if (!codice)
            return;
        VisualizzaIndiciModale v(this);
        v.strTabella = TabellaSerie(*codice);
        mostra(v);
    }
}

void SceltaTassiDaVisualizzare::Annulla()
{
    // Ends in FinestraTabella::done, which also does the unload work.
    reject();
}

} // namespace tabelle
