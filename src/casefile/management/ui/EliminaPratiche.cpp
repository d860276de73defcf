/*
 * Lists case files in a grid and closes the ones the user selects. Carica reads them into m_righe
 * and riempiGriglia copies m_righe to the grid, so the list holds the data and the grid only shows
 * it; a grid row number is used as a position in m_righe. Cancella asks for confirmation, passes
 * the keys to ChiudiPratiche, and only when that succeeds takes the same rows out of m_righe and
 * fills the grid again. Keys arrive by two ways: through eventFilter when the grid has the focus,
 * through the window's own key handlers otherwise.
 */
#include "casefile/management/ui/EliminaPratiche.h"

#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/ui/SupportoGestione.h"
#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"
#include "common/ui/Legenda.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "platform/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace gestione
{

namespace
{

// The order matters: riempiGriglia builds its cells in this order and hides indexes 5 to 7, the
// three parts of the key.
const QStringList Colonne = {QStringLiteral("Numero pratica"),      QStringLiteral("Mov."),
                             QStringLiteral("Creditore"),           QStringLiteral("Debitore"),
                             QStringLiteral("Causale del credito"), QStringLiteral("NumeroPratica"),
                             QStringLiteral("AnnoPratica"),         QStringLiteral("ProgressivoPratica")};

} // namespace

EliminaPratiche::EliminaPratiche(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EliminaPratiche"));
    // Closing destroys the window, which empties the QPointer held in Gestione.cpp, so the next
    // request builds a new list.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Selezione delle pratiche da eliminare"));
    ImpostaIcona(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    grdRisultato = new DataGrid(this);
    grdRisultato->setObjectName(QStringLiteral("grdRisultato"));
    // Delete is handled only in eventFilter, so without this line it would not start Cancella.
    grdRisultato->installEventFilter(this);
    cmdMenu_Nuovo[0] = new QPushButton(QStringLiteral("&Cancella"), this);
    cmdMenu_Nuovo[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (int i = 0; i < 2; ++i)
        cmdMenu_Nuovo[i]->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &EliminaPratiche::Cancella);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &EliminaPratiche::Chiudi);

    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(grdRisultato, 1);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdMenu_Nuovo[0]);
    h->addWidget(cmdMenu_Nuovo[1]);
    h->addStretch();
    v->addLayout(h);

    // Inside an MDI area the frame is sized and moved, not this widget, which only fills the
    // frame. On a 1920 x 1080 screen the window gets 1728 x 828 and goes to x = 96, y = 126 - 54 =
    // 72; qMax keeps the top edge from going above 0.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        QWidget *f = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
        const QRect s = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
        f->resize(int(s.width() * 0.9), int(s.height() * 0.767));
        f->move((s.width() - f->width()) / 2, qMax(0, (s.height() - f->height()) / 2 - 815 / 15));
    });
}

void EliminaPratiche::Carica()
{
    ScriviLegenda(LegendaFinestra, this);
    Label1->setText(
        QStringLiteral("Per eliminare una pratica, fare click con il pulsante sinistro del mouse sulla "
                       "riga corrispondente e poi fare click sul pulsante Cancella."));
    Label2->setText(
        QStringLiteral("Per eliminare più pratiche, tenere premuto il tasto CTRL e fare click con il "
                       "pulsante sinistro del mouse sulle righe corrispondenti. Infine rilasciare il "
                       "tasto CTRL e fare click sul pulsante Cancella."));
    // A failed read is reported and leaves an empty list, so the grid shows no rows and Cancella
    // returns at once.
    try {
        m_righe = LeggiElencoPratiche(*dbArchivio, strCriterio, OrdinamentoIniziale);
    } catch (const std::exception &e) {
        MostraErroreArchivio(e);
        m_righe.clear();
    }
    riempiGriglia();
}

void EliminaPratiche::riempiGriglia()
{
    QList<QVariantList> righe;
    for (const RigaElenco &r : m_righe)
        righe << QVariantList{NumeroPraticaVisualizzato(r.Numero, r.Anno, r.ProgressivoPratica),
                              QString::number(r.Movimenti),
                              r.Creditore,
                              r.Debitore,
                              r.Causale,
                              QString::number(r.Numero),
                              QString::number(r.Anno),
                              QString::number(r.ProgressivoPratica)};
    grdRisultato->setRows(Colonne, righe);
    for (int c = 5; c <= 7; ++c)
        grdRisultato->setColumnHidden(Colonne[c], true);
    larghezzeColonne();
}

void EliminaPratiche::larghezzeColonne()
{
    // The widths are shares of the visible width, cut to whole pixels, and the last visible column
    // takes the rest. With w = 1000 they are 151, 74, 239, 239 and 1000 - 151 - 74 - 478 - 39 =
    // 258. In a narrow window that rest could become tiny or negative, hence the minimum of 60.
    const int w = grdRisultato->viewport()->width();
    const int c0 = int(w * 0.151885), c1 = int(w * 0.074508), c2 = int(w * 0.23928);
    grdRisultato->setColumnWidth(0, c0);
    grdRisultato->setColumnWidth(1, c1);
    grdRisultato->setColumnWidth(2, c2);
    grdRisultato->setColumnWidth(3, c2);
    grdRisultato->setColumnWidth(4, qMax(60, w - c0 - c1 - 2 * c2 - 585 / 15));
}

void EliminaPratiche::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    larghezzeColonne();
}

void EliminaPratiche::Cancella()
{
    if (grdRisultato->rows() == 0)
        return;
    // Row numbers are read before the question and stay valid until riempiGriglia, because nothing
    // in between changes m_righe.
    QList<int> selezionate = grdRisultato->selectedRowIndexes();
    if (selezionate.isEmpty()) {
        MsgAttenzione(QStringLiteral("E' necessario selezionare almeno una pratica"));
        grdRisultato->setFocus();
        return;
    }
    if (!DomandaSiNo(this, DomandaCancellazione(int(selezionate.size())), strTitoloMessaggi))
        return;
    // In the order of the list, not of the selection.
    std::sort(selezionate.begin(), selezionate.end());
    QList<ParteChiave> pratiche;
    for (int r : selezionate)
        pratiche << ParteChiave{m_righe[r].Numero, m_righe[r].Anno, m_righe[r].ProgressivoPratica};
    try {
        ChiudiPratiche(*dbArchivio, pratiche);
    } catch (const std::exception &e) {
        MostraErroreArchivio(e); // nothing was closed: the list keeps every row
        return;
    }
    // Removal runs from the highest row down, so the positions still to be removed do not shift.
    // With rows 1 and 3 selected, removing 1 first would move the other case to position 2.
    for (auto it = selezionate.crbegin(); it != selezionate.crend(); ++it)
        m_righe.removeAt(*it);
    riempiGriglia();
}

void EliminaPratiche::Chiudi()
{
    // When the list sits in an MDI area its parent is the frame, and the frame has to close with
    // it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void EliminaPratiche::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        Chiudi();
        return;
    }
    if (e->key() == Qt::Key_F1) {
        ApriGuida(this, 3376);
        return;
    }
    QWidget::keyPressEvent(e);
}

void EliminaPratiche::keyReleaseEvent(QKeyEvent *e)
{
    int codice = CodiceTasto(e);
    GestisciTastiFunzione(codice, StatoMaiuscole(e), this);
    e->accept(); // passed on once: the main window would act on it a second time
}

// Sees the grid's keys before the grid does; returning true stops the event there. Every key
// release is consumed, so keyReleaseEvent does not run the function keys a second time. Delete
// acts on release, while Escape and F1 act on press.
bool EliminaPratiche::eventFilter(QObject *o, QEvent *e)
{
    if (o == grdRisultato && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            Chiudi();
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            ApriGuida(this, 3376);
            return true;
        }
    } else if (o == grdRisultato && e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Delete)
            Cancella();
        int codice = CodiceTasto(k);
        GestisciTastiFunzione(codice, StatoMaiuscole(k), this);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void EliminaPratiche::closeEvent(QCloseEvent *e)
{
    // Puts back the main window's legend, which Carica replaced with the one for this window.
    ScriviLegenda(LegendaPrincipale, this);
    QWidget::closeEvent(e);
}

} // namespace gestione
