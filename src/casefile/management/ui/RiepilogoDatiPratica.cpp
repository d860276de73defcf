/*
 * Shows the current case as three heading labels and a two-column grid. The constructor does all
 * the work: it has PraticaCorrente described as text, splits that into headings and rows, adds the
 * validity of the operation category where there is one, and fills the grid. The content is taken
 * once, so later changes to the record do not appear in an open window.
 */
#include "casefile/management/ui/RiepilogoDatiPratica.h"

#include "casefile/management/elenco/RiepilogoPratica.h"
#include "casefile/results/testi/DescrizionePraticaRecord.h"
#include "common/ui/Finestre.h"
#include "platform/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace gestione
{

RiepilogoDatiPratica::RiepilogoDatiPratica(const QList<VoceRiepilogo> &voci, bool arrotondamentoAttuale,
                                           const ServiziDescrizione &servizi, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RiepilogoDatiPratica"));
    setWindowTitle(QStringLiteral("Visualizzazione dei dati della pratica"));
    setModal(true);
    lblNumero = new QLabel(this);
    lblPratica = new QLabel(this);
    lblCausale = new QLabel(this);
    lblNumero->setObjectName(QStringLiteral("lblNumero"));
    lblPratica->setObjectName(QStringLiteral("lblPratica"));
    lblCausale->setObjectName(QStringLiteral("lblCausale"));
    grdDati = new DataGrid(this);
    grdDati->setObjectName(QStringLiteral("grdDati"));
    cmdChiudi = new QPushButton(QStringLiteral("C&hiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lblNumero);
    v->addWidget(lblPratica);
    v->addWidget(lblCausale);
    v->addWidget(grdDati, 1);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdChiudi);
    v->addLayout(h);

    const RiepilogoPratica r =
        DividiDescrizione(DescrizionePratica(PraticaCorrente, voci, arrotondamentoAttuale, false, servizi));
    lblNumero->setText(r.numero);
    lblPratica->setText(r.pratica);
    lblCausale->setText(r.causale);
    QList<QVariantList> righe;
    for (const auto &[pannello, valore] : r.righe)
        righe << QVariantList{pannello, valore};
    // -1 stands for no category, and then no lookup is made.
    if (PraticaCorrente.IDCategoriaOperazione != -1) {
        QDate dal, al;
        // The caller may supply its own lookup in servizi; without one the archive is asked.
        const auto vigenza = servizi.vigenzaCategoria ? servizi.vigenzaCategoria : VigenzaCategoriaArchivio;
        // A category missing from the archive gets no validity row.
        if (vigenza(PraticaCorrente.IDCategoriaOperazione, &dal, &al)) {
            const QString testo = TestoVigenzaCategoria(dal, al);
            // The validity row leaves the first cell empty, so it reads as a continuation of the
            // row above. An empty text adds no row.
            if (!testo.isEmpty())
                righe << QVariantList{QString(), testo};
        }
    }
    // The grid is filled once, after the optional validity row has been added.
    grdDati->setRows({QStringLiteral("Pannello"), QStringLiteral("Valore")}, righe);

    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
        // On a 1920 x 1080 screen the window becomes 1248 x 680; it is centred afterwards because
        // the position depends on the size.
        w->resize(int(s.width() * 0.65), int(s.height() * 0.63));
        CentraForm(w);
    });
}

void RiepilogoDatiPratica::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Keeps the first column at about half of the visible width: 305 pixels out of 600.
    grdDati->setColumnWidth(0, int(grdDati->viewport()->width() * 0.50919701));
}

} // namespace gestione
