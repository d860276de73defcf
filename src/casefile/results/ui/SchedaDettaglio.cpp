/*
 * Lays out one movement's period as rows of captions with paired euro and lire boxes, and fills
 * them from a view prepared elsewhere. The constructor creates the widgets once; Imposta then
 * stores the movements and options, shows the totals and selects a movement. Every change of
 * movement, whether from Imposta, a button or a direct call, goes through MostraMovimento, which
 * has the view built and hands it to applica. The movements are kept by pointer, not copied, so
 * the vector must stay alive until another Imposta replaces it.
 */
#include "casefile/results/ui/SchedaDettaglio.h"

#include "casefile/results/ui/CasellaImporto.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace risultati;

namespace
{

QLineEdit *casella(QWidget *p, const QString &nome)
{
    return CasellaImporto(p, nome, 100);
}

void sfondo(QLineEdit *e, Sfondo s)
{
    // An invalid colour gives an empty style sheet, which restores the normal look; without that a
    // box would keep the colour of the movement shown before.
    const QColor c = ColoreSfondo(s);
    e->setStyleSheet(c.isValid() ? QStringLiteral("QLineEdit { background: %1; }").arg(c.name()) : QString());
}

} // namespace

SchedaDettaglio::SchedaDettaglio(QWidget *parent, bool conPulsanti) : QWidget(parent)
{
    setObjectName(QStringLiteral("SchedaDettaglio"));
    auto *v = new QVBoxLayout(this);
    // Each label is filed under its number, the key by which applica later finds it, so a number
    // may be used only once.
    auto nuova = [&](int i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        Label[i] = l;
        return l;
    };
    QFont grassetto = font();
    grassetto.setBold(true);

    // Totals of the computation.
    auto *totali = new QGridLayout;
    totali->addWidget(nuova(39), 0, 0);
    totali->addWidget(nuova(41), 0, 1, Qt::AlignRight);
    totali->addWidget(nuova(40), 1, 0, 1, 2);
    Label[41]->setFont(grassetto);
    v->addLayout(totali);

    auto *testa = new QHBoxLayout;
    nuova(42)->setFont(grassetto);
    testa->addWidget(Label[42]);
    lblPeriodoMovimento = new QLabel(this);
    lblPeriodoMovimento->setObjectName(QStringLiteral("lblPeriodoMovimento"));
    testa->addWidget(lblPeriodoMovimento, 1);
    v->addLayout(testa);

    for (int i = 0; i < 16; ++i) {
        // No row uses index 11: its two pointers stay null, and applica has to test for that. Each
        // of the other fifteen indexes appears once in the row table below, which places its boxes
        // in the grid.
        if (i == 11)
            continue;
        Text[i] = casella(this, QStringLiteral("Text%1").arg(i));
        TextE[i] = casella(this, QStringLiteral("TextE%1").arg(i));
    }
    lblValutaCapitale = new QLabel(this);
    lblValutaMovimento = new QLabel(this);

    auto *g = new QGridLayout;
    g->setVerticalSpacing(2);
    auto *euro = new QLabel(QStringLiteral("EURO"), this);
    auto *lire = new QLabel(QStringLiteral("LIRE"), this);
    euro->setAlignment(Qt::AlignCenter);
    lire->setAlignment(Qt::AlignCenter);
    g->addWidget(euro, 0, 2);
    g->addWidget(lire, 0, 3);
    int r = 1;
    // Label index, amount row (-1: a line of text), indented, extra widget on the right.
    struct Riga {
        int label;
        int importo;
        bool rientro;
        QWidget *accanto;
    } righe[] = {
        {38, 1, false, lblValutaCapitale},
        {37, 2, true, nullptr},
        {36, 3, true, nullptr},
        {7, 6, true, nullptr},
        {35, 4, true, nullptr},
        {34, 5, false, nullptr},
        {33, -1, true, nullptr},
        {32, 7, false, nullptr},
        {15, 0, false, nullptr},
        {31, -1, false, nullptr},
        {30, 9, false, nullptr},
        {29, 10, false, lblValutaMovimento},
        {28, -1, true, nullptr},
        {27, 12, false, nullptr},
        {26, 13, true, nullptr},
        {25, 14, true, nullptr},
        {45, 8, true, nullptr},
        {22, 15, true, nullptr},
        {21, -1, false, nullptr},
    };
    for (const Riga &riga : righe) {
        QLabel *l = nuova(riga.label);
        l->setWordWrap(true);
        if (riga.rientro)
            l->setIndent(16);
        // Bold marks the unindented amount rows; row 15 is left out and gets its own colour from
        // applica.
        if (!riga.rientro && riga.importo >= 0 && riga.label != 15)
            l->setFont(grassetto);
        // The caption fills the columns its row leaves free: all four for a line of text, two
        // before the amounts, one when a widget stands beside it. Row 38, for example, has its
        // caption in column 0, lblValutaCapitale in 1, TextE[1] in 2 and Text[1] in 3.
        g->addWidget(l, r, 0, 1, riga.importo < 0 ? 4 : (riga.accanto ? 1 : 2));
        if (riga.accanto)
            g->addWidget(riga.accanto, r, 1);
        if (riga.importo >= 0) {
            g->addWidget(TextE[riga.importo], r, 2);
            g->addWidget(Text[riga.importo], r, 3);
        }
        ++r;
        // The note box takes a grid row of its own, so the counter moves on twice here: caption 33
        // is in row 7, the box in row 8 and caption 32 in row 9.
        if (riga.label == 33) {
            // The ISTAT note box under the index line.
            shpMessaggio = new QFrame(this);
            shpMessaggio->setObjectName(QStringLiteral("shpMessaggio"));
            shpMessaggio->setFrameShape(QFrame::Box);
            shpMessaggio->setStyleSheet(QStringLiteral("QFrame#shpMessaggio { background: #ffffc0; }"));
            auto *lm = new QHBoxLayout(shpMessaggio);
            lm->setContentsMargins(4, 2, 4, 2);
            lblMessaggio = new QLabel(shpMessaggio);
            lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
            lblMessaggio->setWordWrap(true);
            lm->addWidget(lblMessaggio);
            shpMessaggio->hide();
            g->addWidget(shpMessaggio, r++, 0, 1, 4);
        }
    }
    // This must follow the loop that creates the labels: on a missing key the map's operator[]
    // would insert a null pointer, and the call would go through it.
    Label[31]->setStyleSheet(QStringLiteral("color: #c00000;"));
    Label[21]->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    g->setColumnStretch(0, 1);
    g->setColumnMinimumWidth(0, 300);
    v->addLayout(g);

    // The index note, on a coloured box.
    Shape4 = new QFrame(this);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    Shape4->setStyleSheet(QStringLiteral("QFrame#Shape4 { background: #000080; }"));
    auto *l4 = new QHBoxLayout(Shape4);
    l4->setContentsMargins(6, 3, 6, 3);
    // Made by hand rather than with nuova, but filed in the same map so that applica can set its
    // text. Adding it to the layout of Shape4 makes it a child of that frame, so hiding the frame
    // hides the note too.
    QLabel *nota4 = new QLabel(this);
    nota4->setObjectName(QStringLiteral("Label4"));
    nota4->setWordWrap(true);
    Label[4] = nota4;
    l4->addWidget(nota4);
    Shape4->setAutoFillBackground(true);
    Shape4->hide();
    v->addWidget(Shape4);
    v->addStretch(1);

    // Without its own buttons the tab leaves cmdMovimento null and is moved from outside through
    // Sposta or MostraMovimento.
    if (conPulsanti) {
        auto *h = new QHBoxLayout;
        const std::pair<const char *, Spostamento> pulsanti[] = {
            {"&Primo movimento", Spostamento::Primo},
            {"Mo&vimento prec.", Spostamento::Precedente},
            {"Mo&vimento succ.", Spostamento::Successivo},
            {"&Ultimo movimento", Spostamento::Ultimo}};
        for (int i = 0; i < 4; ++i) {
            cmdMovimento[i] = new QPushButton(QString::fromUtf8(pulsanti[i].first), this);
            // Copied so that the lambda can hold it by value: the table is local and is gone when
            // the constructor returns.
            const Spostamento s = pulsanti[i].second;
            connect(cmdMovimento[i], &QPushButton::clicked, this, [this, s] { Sposta(s); });
            h->addWidget(cmdMovimento[i]);
        }
        v->addLayout(h);
    }
}

int SchedaDettaglio::numeroMovimenti() const
{
    // A null pointer or a negative limit counts as no movements, so the range checks also hold
    // before the first Imposta.
    return m_movimenti ? std::max(0, LimiteSuperiore(*m_movimenti)) : 0;
}

void SchedaDettaglio::Imposta(const QVector<RisultatoMovimento> *movimenti, const OpzioniVista &opzioni,
                              const QString &simboloEuro, int indice)
{
    m_movimenti = movimenti;
    m_opzioni = opzioni;
    m_indice = 0;
    // Stops before the clamp below, whose upper bound would be -1, less than its lower bound.
    if (numeroMovimenti() == 0)
        return;
    // The totals come first because MostraMovimento passes m_totali on to the view.
    m_totali = MostraTotaliMovimenti(*m_movimenti, simboloEuro);
    Label[39]->setText(m_totali.Label39);
    Label[40]->setText(m_totali.Label40);
    Label[41]->setText(m_totali.Label41);
    // An index out of range goes to the nearest movement: with 5 movements, 9 shows index 4 and -1
    // shows index 0.
    MostraMovimento(std::clamp(indice, 0, numeroMovimenti() - 1));
}

void SchedaDettaglio::MostraMovimento(int indice)
{
    if (indice < 0 || indice >= numeroMovimenti())
        return;
    // Changed only after the range check, so the next Sposta starts from the movement on screen.
    m_indice = indice;
    applica(MostraMovimentoAnalitico(*m_movimenti, indice, m_opzioni, m_totali));
}

void SchedaDettaglio::Sposta(Spostamento s)
{
    MostraMovimento(NuovoIndice(m_indice, numeroMovimenti(), s));
}

void SchedaDettaglio::applica(const VistaMovimento &v)
{
    // value() returns null for a number that has no label here and, unlike operator[], adds
    // nothing to the map. Labels the view does not mention keep their text.
    for (auto it = v.Label.cbegin(); it != v.Label.cend(); ++it)
        if (QLabel *l = Label.value(it.key()))
            l->setText(it.value());
    lblPeriodoMovimento->setText(v.lblPeriodoMovimento);
    lblValutaCapitale->setText(v.lblValutaCapitale);
    lblValutaMovimento->setText(v.lblValutaMovimento);
    for (int i = 0; i < 16; ++i) {
        if (!Text[i])
            continue;
        Text[i]->setText(v.Text[i]);
        TextE[i]->setText(v.TextE[i]);
    }
    // Section C2.
    Label[15]->setVisible(v.c2Visibile);
    Text[0]->setVisible(v.c2Visibile);
    TextE[0]->setVisible(v.c2Visibile);
    Label[15]->setStyleSheet(QStringLiteral("color: %1;").arg(v.coloreLabel15.name()));
    sfondo(Text[0], v.sfondoRiga0);
    sfondo(TextE[0], v.sfondoRiga0);
    sfondo(Text[7], v.sfondoRiga7);
    sfondo(TextE[7], v.sfondoRiga7);
    // Notes.
    lblMessaggio->setText(v.lblMessaggio);
    shpMessaggio->setVisible(v.messaggioVisibile);
    QLabel *nota4 = Label[4];
    // Only the weight changes; the rest of the label's font is kept.
    QFont f = nota4->font();
    f.setBold(v.nota4Grassetto);
    nota4->setFont(f);
    nota4->setStyleSheet(QStringLiteral("color: %1;").arg(v.coloreNota4.name()));
    // The note can be shown without its coloured box. The frame is then made transparent instead
    // of hidden, since hiding it would take the label with it.
    Shape4->setStyleSheet(v.forma4Visibile ? QStringLiteral("QFrame#Shape4 { background: #000080; }")
                                           : QStringLiteral("QFrame#Shape4 { background: transparent; }"));
    Shape4->setVisible(v.nota4Visibile);
    // Sounds each time such a movement is displayed, also when the user comes back to it.
    if (v.segnaleAcustico)
        QApplication::beep();
}
