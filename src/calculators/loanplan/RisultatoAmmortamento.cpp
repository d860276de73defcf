/*
 * Shows a finished repayment plan in two currencies: each has its own grid and summary label, and
 * one pair is visible at a time. The constructor builds the window and opens it on euro. Riempi
 * then loads both pairs from the same plan, so switching with Valuta just shows and hides widgets
 * and computes nothing. Stampa hands this window and the input window to StampaRisultato, then
 * closes this one.
 */
#include "calculators/loanplan/RisultatoAmmortamento.h"

#include "calculators/loanplan/Ammortamento.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace calcolatori;

namespace
{

QTableWidget *griglia(QWidget *padre, const QString &nome)
{
    auto *g = new QTableWidget(0, 6, padre);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Data"),
                                  QStringLiteral("Capitale residuo"), QStringLiteral("Rata"),
                                  QStringLiteral("Interessi"), QStringLiteral("Capitale")});
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void righe(QTableWidget *g, const QStringList &testi)
{
    // Going down to no rows first deletes the old items, so a new row with fewer cells cannot show
    // text left by the previous plan.
    g->setRowCount(0);
    g->setRowCount(int(testi.size()));
    for (int r = 0; r < testi.size(); ++r) {
        const QStringList celle = testi[r].split(QLatin1Char('\t'));
        // Cells past the sixth are ignored, and a shorter row leaves its last columns without an
        // item.
        for (int c = 0; c < celle.size() && c < 6; ++c) {
            auto *item = new QTableWidgetItem(celle[c]);
            item->setTextAlignment(c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            g->setItem(r, c, item);
        }
    }
}

} // namespace

RisultatoAmmortamento::RisultatoAmmortamento(QWidget *padre, Ammortamento *ingresso)
    : FinestraCalcolatore(padre, QStringLiteral("RisultatoAmmortamento"), 3376), m_ingresso(ingresso)
{
    setWindowTitle(QStringLiteral("Ammortamento di mutuo a rata fissa (calcolo)"));
    PosizionePredefinita(0.675, 0.767, 815);
    ctrlS = true;
    auto *v = new QVBoxLayout(this);
    auto *valuta = new QHBoxLayout;
    auto *gruppo = new QButtonGroup(this);
    for (const QString &c : {QStringLiteral("Lire"), QStringLiteral("Euro")}) {
        auto *o = new QRadioButton(c, this);
        o->setObjectName(QStringLiteral("optValuta"));
        gruppo->addButton(o);
        optValuta << o;
        valuta->addWidget(o);
        // Taken after the append, so Lire gets 0 and Euro 1, the numbers Valuta expects; the
        // lambda keeps its own copy.
        const int indice = int(optValuta.size()) - 1;
        connect(o, &QRadioButton::clicked, this, [this, indice] { Valuta(indice); });
    }
    valuta->addStretch();
    v->addLayout(valuta);
    grdRate = griglia(this, QStringLiteral("grdRate"));
    grdRateE = griglia(this, QStringLiteral("grdRateE"));
    v->addWidget(grdRate, 1);
    v->addWidget(grdRateE, 1);
    lblTesto = new QLabel(this);
    lblTesto->setObjectName(QStringLiteral("lblTesto"));
    lblTestoE = new QLabel(this);
    lblTestoE->setObjectName(QStringLiteral("lblTestoE"));
    for (QLabel *l : {lblTesto, lblTestoE}) {
        l->setWordWrap(true);
        v->addWidget(l);
    }
    Label1 = new QLabel(
        QStringLiteral("In base alle formule finanziarie utilizzate il tasso di periodo è il tasso annuo "
                       "c.d. \"convertibile\" (e non il c.d. \"effettivo\")."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (const QString &c : {QStringLiteral("&Visualizza/Stampa"), QStringLiteral("C&hiudi")}) {
        auto *b = new QPushButton(c, this);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo"));
        // Push buttons in a dialog are auto-default unless told otherwise; with that off, Enter
        // pressed elsewhere in the window does not start a print.
        b->setAutoDefault(false);
        cmdMenu_Nuovo << b;
        pulsanti->addWidget(b);
    }
    v->addLayout(pulsanti);
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &RisultatoAmmortamento::Stampa);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    optValuta[1]->setChecked(true);
    // setChecked does not emit clicked, so the euro grid and summary must be selected by a direct
    // call.
    Valuta(1);
}

void RisultatoAmmortamento::Valuta(int indice)
{
    grdRate->setVisible(indice == 0);
    lblTesto->setVisible(indice == 0);
    grdRateE->setVisible(indice == 1);
    lblTestoE->setVisible(indice == 1);
}

bool RisultatoAmmortamento::inEuro() const
{
    return optValuta[1]->isChecked();
}

void RisultatoAmmortamento::Riempi(const DatiAmmortamento &dati, const PianoAmmortamento &piano)
{
    m_dati = dati;
    m_piano = piano;
    righe(grdRate, piano.righeLire);
    righe(grdRateE, piano.righeEuro);
    // The plan joins its lines with carriage returns, turned here into line feeds for the label.
    // replace works in place, hence the temporary copy of the const plan's string.
    lblTesto->setText(QString(piano.testoLire).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lblTestoE->setText(QString(piano.testoEuro).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void RisultatoAmmortamento::Stampa()
{
    StampaRisultato(StampaCalcolatore::Ammortamento, this, m_ingresso);
    close(); // printing again needs a new computation
}

void RisultatoAmmortamento::resizeEvent(QResizeEvent *e)
{
    FinestraCalcolatore::resizeEvent(e);
    for (QTableWidget *g : {grdRate, grdRateE}) {
        // The widths are shares of the viewport, cut to whole pixels; the stretched last column
        // takes the rest. With 1000 pixels the first five get 79, 155 and three times 182, which
        // leaves 220 for the capital share.
        const int w = g->viewport()->width();
        g->setColumnWidth(0, int(w * 0.07978186));
        g->setColumnWidth(1, int(w * 0.15566653));
        for (int c = 2; c <= 4; ++c)
            g->setColumnWidth(c, int(w * 0.18287328));
    }
}
