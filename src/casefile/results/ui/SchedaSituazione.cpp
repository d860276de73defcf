/*
 * Shows the summary of the computation as captions with paired euro and lire boxes, and calculates
 * nothing itself. The constructor builds the grid and sets the fixed captions; Mostra then copies
 * a finished SituazioneContabile into the widgets and can be called again for each new result. The
 * amount arrays of both sides share the same indexes, while a local table alone decides the order
 * on screen.
 */
#include "casefile/results/ui/SchedaSituazione.h"

#include "casefile/results/ui/CasellaImporto.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace risultati;

namespace
{

QLineEdit *casella(QWidget *p, const QString &nome)
{
    return CasellaImporto(p, nome, 130);
}

QLabel *etichetta(QWidget *p, const QString &nome, const QString &testo = QString())
{
    auto *l = new QLabel(testo, p);
    l->setObjectName(nome);
    return l;
}

} // namespace

SchedaSituazione::SchedaSituazione(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SchedaSituazione"));
    auto *v = new QVBoxLayout(this);
    lblTitolo = etichetta(this, QStringLiteral("lblTitolo"));
    QFont f = lblTitolo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    lblTitolo->setFont(f);
    lblTitolo->setAlignment(Qt::AlignCenter);
    v->addWidget(lblTitolo);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(12);
    Label40 = etichetta(this, QStringLiteral("Label40"), QStringLiteral("EURO"));
    Label41 = etichetta(this, QStringLiteral("Label41"), QStringLiteral("LIRE"));
    Label40->setAlignment(Qt::AlignCenter);
    Label41->setAlignment(Qt::AlignCenter);
    g->addWidget(Label40, 0, 2);
    g->addWidget(Label41, 0, 3);
    // The boxes must exist before the row table is walked, because the loop there takes them from
    // these arrays by index.
    for (int k = 0; k < 8; ++k) {
        txtImportoE[k] = casella(this, QStringLiteral("txtImportoE%1").arg(k));
        txtImporto[k] = casella(this, QStringLiteral("txtImporto%1").arg(k));
    }
    lblCreditoOriginale = etichetta(this, QStringLiteral("lblCreditoOriginale"), TestoCreditoOriginale);
    lblCapitali = etichetta(this, QStringLiteral("lblCapitali"));
    Label33 = etichetta(this, QStringLiteral("Label33"), TestoTotaleCapitale);
    lblInteressi = etichetta(this, QStringLiteral("lblInteressi"), TestoInteressiTotali);
    lblMaturati = etichetta(this, QStringLiteral("lblMaturati"));
    lblPercInteressi = etichetta(this, QStringLiteral("lblPercInteressi"));
    lblRivalutazione = etichetta(this, QStringLiteral("lblRivalutazione"));
    lblPercRivalutazione = etichetta(this, QStringLiteral("lblPercRivalutazione"));
    Label44 = etichetta(this, QStringLiteral("Label44"));
    lblVersamenti = etichetta(this, QStringLiteral("lblVersamenti"));
    Label43 = etichetta(this, QStringLiteral("Label43"), TestoSaldoResiduo);
    QFont grassetto = Label43->font();
    grassetto.setBold(true);
    Label43->setFont(grassetto);

    // Rows from top to bottom: amount indexes 0, 1, 7, 2, 3, 4, 5, 6.
    struct Riga {
        QWidget *etichetta;
        QWidget *accanto;
        // Index into txtImporto and txtImportoE, not the position on screen: index 7 stands in the
        // third row, between 1 and 2.
        int indice;
    } righe[] = {{lblCreditoOriginale, nullptr, 0},
                 {lblCapitali, nullptr, 1},
                 {Label33, nullptr, 7},
                 {lblInteressi, lblPercInteressi, 2},
                 {lblRivalutazione, lblPercRivalutazione, 3},
                 {Label44, nullptr, 4},
                 {lblVersamenti, nullptr, 5},
                 {Label43, nullptr, 6}};
    int r = 1;
    for (const Riga &riga : righe) {
        g->addWidget(riga.etichetta, r, 0);
        if (riga.accanto)
            g->addWidget(riga.accanto, r, 1);
        g->addWidget(txtImportoE[riga.indice], r, 2);
        g->addWidget(txtImporto[riga.indice], r, 3);
        ++r;
        // lblMaturati gets a line of its own under the interest row, without amounts, so the
        // counter advances once more: index 2 is in grid row 4, lblMaturati in row 5 and index 3
        // in row 6.
        if (riga.indice == 2) {
            g->addWidget(lblMaturati, r, 0);
            ++r;
        }
    }
    // Index 6 is the row of Label43, already bold, so caption and amounts match.
    txtImportoE[6]->setFont(grassetto);
    txtImporto[6]->setFont(grassetto);
    g->setColumnStretch(0, 1);
    v->addLayout(g);

    Label42 = etichetta(this, QStringLiteral("Label42"), TestoDiCui);
    // Hidden until Mostra decides; a hidden widget takes no room in the layout.
    Label42->setVisible(false);
    lblDiCui = etichetta(this, QStringLiteral("lblDiCui"));
    lblDiCui->setWordWrap(true);
    v->addWidget(Label42);
    v->addWidget(lblDiCui);
    v->addStretch(1);
}

// Captions that do not depend on the result, such as Label33 and Label43, are not touched here and
// keep the constructor's text.
void SchedaSituazione::Mostra(const SituazioneContabile &s)
{
    lblTitolo->setText(s.lblTitolo);
    lblCapitali->setText(s.lblCapitali);
    lblMaturati->setText(s.lblMaturati);
    lblPercInteressi->setText(s.lblPercInteressi);
    // An empty text means no replacement: the caption already on screen stays, which on the first
    // call is TestoInteressiTotali. The other captions are overwritten even when the new text is
    // empty.
    if (!s.lblInteressi.isEmpty())
        lblInteressi->setText(s.lblInteressi);
    lblRivalutazione->setText(s.lblRivalutazione);
    lblPercRivalutazione->setText(s.lblPercRivalutazione);
    Label44->setText(s.Label44);
    lblVersamenti->setText(s.lblVersamenti);
    // The index is the same on both sides, so a new amount needs the same place in the view's
    // arrays and in the widgets' arrays, plus a row in the constructor's table.
    for (int k = 0; k < 8; ++k) {
        txtImporto[k]->setText(s.txtImporto[k]);
        txtImportoE[k]->setText(s.txtImportoE[k]);
    }
    // Only the heading is switched on and off; lblDiCui stays in the layout and simply shows
    // whatever text it is given.
    Label42->setVisible(s.Label42Visibile);
    lblDiCui->setText(s.lblDiCui);
}
