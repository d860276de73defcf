/*
 * Shows a repayment plan in two grids, one in lire and one in euro, of which one is visible at a
 * time. Riempi fills both from tab-separated lines and keeps copies of the loan and the plan, so
 * changing the currency is only a matter of visibility and computes nothing. Valuta makes that
 * switch, while inEuro answers from the option buttons. An event filter on each grid sets the
 * column widths again whenever its area is resized.
 */
#include "calculators/ui/RisultatoAmmortamento.h"

#include "calculators/ui/Ammortamento.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace calcolatori;

namespace
{

// The columns take their shares of the grid's width, and never less than
// their texts need (a narrow window scrolls rather than cutting the dates).
void larghezzeColonne(QTableWidget *g)
{
    const QAbstractItemView *vista = g; // the measure of a column's texts is public there
    const int w = g->viewport()->width();
    // Shares of the first five columns; the sixth takes the rest, being the stretched last
    // section. In an area 1000 pixels wide, if the texts fit, the five get 79, 155, 182, 182 and
    // 182, which leaves 220.
    const double quote[] = {0.07978186, 0.15566653, 0.18287328, 0.18287328, 0.18287328};
    for (int c = 0; c < 5; ++c)
        g->setColumnWidth(c, std::max({int(w * quote[c]), vista->sizeHintForColumn(c),
                                       g->horizontalHeader()->sectionSizeHint(c)}));
}

// Each grid sets its columns whenever its own area is resized: the grid of
// the currency not shown has no width of its own, and columns measured on
// it were a few pixels wide once the user chose that currency.
class LarghezzeColonne : public QObject
{
  public:
    // A child of the grid, so it is destroyed with it and needs no other owner. It watches the
    // viewport, whose width is the one larghezzeColonne measures.
    explicit LarghezzeColonne(QTableWidget *g) : QObject(g), m_griglia(g)
    {
        g->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            larghezzeColonne(m_griglia);
        // False lets the event go on to its normal handling; true would swallow it.
        return false;
    }

  private:
    QTableWidget *m_griglia;
};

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
    new LarghezzeColonne(g);
    return g;
}

void righe(QTableWidget *g, const QStringList &testi)
{
    // Going through zero rows deletes the old items, so a line with fewer cells cannot leave
    // figures of the previous plan beside its own.
    g->setRowCount(0);
    g->setRowCount(int(testi.size()));
    for (int r = 0; r < testi.size(); ++r) {
        const QStringList celle = testi[r].split(QLatin1Char('\t'));
        // Missing cells stay empty, and pieces beyond the sixth are dropped.
        for (int c = 0; c < celle.size() && c < 6; ++c) {
            auto *item = new QTableWidgetItem(celle[c]);
            item->setTextAlignment(c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            // The table takes ownership of the item.
            g->setItem(r, c, item);
        }
    }
    // New texts can be wider without any resize taking place, so the columns are measured again
    // here.
    larghezzeColonne(g);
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
        // Taken after the button has been appended, so "Lire" gets 0 and "Euro" gets 1, the values
        // Valuta expects. It is captured by value, each button keeping its own.
        const int indice = int(optValuta.size()) - 1;
        connect(o, &QRadioButton::clicked, this, [this, indice] { Valuta(indice); });
    }
    valuta->addStretch();
    v->addLayout(valuta);
    grdRate = griglia(this, QStringLiteral("grdRate"));
    grdRateE = griglia(this, QStringLiteral("grdRateE"));
    // Both grids have the same stretch, but a hidden widget takes no room in the layout, so the
    // visible one gets all the space.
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
        b->setAutoDefault(false);
        cmdMenu_Nuovo << b;
        pulsanti->addWidget(b);
    }
    v->addLayout(pulsanti);
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &RisultatoAmmortamento::Stampa);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    optValuta[1]->setChecked(true);
    // setChecked does not emit clicked, so the view has to be switched by hand. It comes last
    // because Valuta uses the grids and summaries, pointers without a value until they are created
    // above.
    Valuta(1);
}

void RisultatoAmmortamento::Valuta(int indice)
{
    grdRate->setVisible(indice == 0);
    lblTesto->setVisible(indice == 0);
    grdRateE->setVisible(indice == 1);
    lblTestoE->setVisible(indice == 1);
}

// Reads the option and not the visible grid: code that calls Valuta directly must also check the
// matching option, or the two disagree.
bool RisultatoAmmortamento::inEuro() const
{
    return optValuta[1]->isChecked();
}

void RisultatoAmmortamento::Riempi(const DatiAmmortamento &dati, const PianoAmmortamento &piano)
{
    // Copies, so the plan stays readable after the caller's objects are gone.
    m_dati = dati;
    m_piano = piano;
    righe(grdRate, piano.righeLire);
    righe(grdRateE, piano.righeEuro);
    lblTesto->setText(QString(piano.testoLire).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lblTestoE->setText(QString(piano.testoEuro).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void RisultatoAmmortamento::Stampa()
{
    // Runs before close(), since it is handed this window. m_ingresso is a QPointer and becomes
    // null if the loan window has been destroyed.
    StampaRisultato(StampaCalcolatore::Ammortamento, this, m_ingresso);
    close(); // printing again needs a new computation
}
