/*
 * Lists the usury thresholds and edits them one at a time. The list window works as maintenance
 * list or as viewer, by a flag fixed at construction. New and change run the entry dialog modally,
 * passing the state and the row id through public fields, and then reload the grid; a delete takes
 * away just its row. Both windows load at their first show, so the dialog's fields must be set
 * before it. The dialog adapts its category options to the period and writes to the archive once
 * its checks have passed.
 */
#include "tables/ui/TassiUsura.h"

#include "common/core/Cursore.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "tables/logica/TabelleUsura.h"
#include "tables/ui/ManutenzioneTassi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabelle
{

namespace
{

const QString kSeleziona = QStringLiteral("E' necessario selezionare un tasso");

QString simboloEuro()
{
    return strSimboloEuro.isEmpty() ? QStringLiteral("€") : strSimboloEuro;
}

} // namespace

// One class builds both windows: the mode picks the name given to the base, the title, the size,
// the column widths and the buttons. No data is read here; that waits for the first show.
AggTassoUsura::AggTassoUsura(QWidget *padre, bool visualizzazione)
    : FinestraTabella(padre,
                      visualizzazione ? QStringLiteral("VisTassoUsura") : QStringLiteral("AggTassoUsura")),
      m_vis(visualizzazione)
{
    setWindowTitle(m_vis ? QStringLiteral("Visualizzazione Tasso di usura")
                         : QStringLiteral("Aggiornamento Tassi di usura"));
    scriviLegenda = true;
    if (m_vis)
        PosizionePredefinita(0.9, 0.75, 1200);
    else
        PosizionePredefinita(0.991, 0.758, 815);
    grdUsura = new GrigliaDati(this, QStringLiteral("grdUsura"), IntestazioniUsura());
    // Hidden but still needed: Modifica and Cancella take the record id from UsuraID, and
    // rigaScelta reads the mark in UsuraAuto.
    for (int c : {int(UsuraID), int(UsuraMinimo), int(UsuraMassimo), int(UsuraValuta), int(UsuraAuto)})
        grdUsura->NascondiColonna(c);
    grdUsura->LarghezzeRelative(
        m_vis ? QList<double>{0.08748172, 0.08748172, 0.36946614, 0.24803768, 0.0809194}
              : QList<double>{0.09217469, 0.09217469, 0.36313618, 0.24345979, 0.08255695});
    auto *p = new QHBoxLayout;
    p->addStretch(1);
    // Button i goes into cmdMenu[i] and at the next place in the row, so the calls must follow the
    // order on screen. With auto-default left on, a button in a dialog could answer Enter pressed
    // elsewhere.
    const auto crea = [this, p](int i, const QString &testo) {
        cmdMenu[i] = new QPushButton(testo, this);
        cmdMenu[i]->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        cmdMenu[i]->setAutoDefault(false);
        p->addWidget(cmdMenu[i]);
        return cmdMenu[i];
    };
    // The same slot differs by mode: cmdMenu[1] is "Chiudi" in the viewer and "Modifica" in the
    // list. Code that serves both goes through cmdStampa and cmdChiudi instead.
    if (m_vis) {
        cmdStampa = crea(0, QStringLiteral("&Visualizza/Stampa"));
        cmdChiudi = crea(1, QStringLiteral("C&hiudi"));
    } else {
        connect(crea(0, QStringLiteral("&Nuovo")), &QPushButton::clicked, this, &AggTassoUsura::Nuovo);
        connect(crea(1, QStringLiteral("&Modifica")), &QPushButton::clicked, this, &AggTassoUsura::Modifica);
        connect(crea(2, QStringLiteral("&Cancella")), &QPushButton::clicked, this, &AggTassoUsura::Cancella);
        cmdStampa = crea(3, QStringLiteral("&Visualizza/Stampa"));
        cmdChiudi = crea(4, QStringLiteral("C&hiudi"));
        // Change and delete follow the selection while the grid has rows.
        connect(grdUsura, &QTableWidget::itemSelectionChanged, this, [this] {
            if (grdUsura->rowCount() > 0) {
                const bool sel = grdUsura->RigaSelezionata() >= 0;
                cmdMenu[1]->setEnabled(sel);
                cmdMenu[2]->setEnabled(sel);
            }
        });
        connect(grdUsura, &QTableWidget::cellDoubleClicked, this, [this] {
            if (grdUsura->rowCount() > 0)
                Modifica();
        });
    }
    connect(cmdStampa, &QPushButton::clicked, this, &AggTassoUsura::Stampa);
    connect(cmdChiudi, &QPushButton::clicked, this, &AggTassoUsura::Chiudi);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    auto *l = new QVBoxLayout(this);
    l->addWidget(grdUsura, 1);
    l->addLayout(p);
    l->addWidget(StatusBar);
    l->setContentsMargins(6, 6, 6, 0);
}

void AggTassoUsura::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

void AggTassoUsura::Carica()
{
    // From here on a further show keeps the grid as it stands; later reloads call CaricaTassiUsura
    // directly.
    m_caricato = true;
    CaricaTassiUsura();
    const bool righe = grdUsura->rowCount() > 0;
    // Printing needs both a row to print and an available print function; the tooltip speaks of
    // the second condition alone.
    cmdStampa->setEnabled(righe && StampaTabelleDisponibile());
    cmdStampa->setToolTip(StampaTabelleDisponibile() ? QString() : SuggerimentoStampaAssente);
    // The viewer must be left out: its slot 1 is the close button, which would be disabled, and
    // its slot 2 is null.
    if (!m_vis) {
        cmdMenu[1]->setEnabled(false);
        cmdMenu[2]->setEnabled(false);
    }
}

// Reads every row again and refills the grid, then scrolls to the current period. Nuovo and
// Modifica rely on it to show what the dialog wrote, so the place where the user was is not kept.
void AggTassoUsura::CaricaTassiUsura()
{
    CursoreAttesa();
    // The namespace prefix is needed: the bare name would find this method, which takes no
    // arguments, and not the function that reads the archive.
    const QList<QStringList> righe = tabelle::CaricaTassiUsura(*dbArchivio, simboloEuro());
    // The predicate is true for the rows not marked "A" in UsuraAuto, the same test by which
    // rigaScelta lets a row be changed or deleted. The two must stay in step.
    grdUsura->CaricaRighe(righe, [](const QStringList &r) { return r.value(UsuraAuto) != QLatin1String("A"); });
    for (int r = 0; r < grdUsura->rowCount(); ++r) {
        // item() gives null for a cell that holds no item, hence the test before each alignment.
        for (int c : {int(UsuraDal), int(UsuraAl), int(UsuraFascia)})
            if (auto *it = grdUsura->item(r, c))
                it->setTextAlignment(Qt::AlignCenter);
        for (int c : {int(UsuraTasso), int(UsuraSoglia)})
            if (auto *it = grdUsura->item(r, c))
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Opens on the thresholds in force today, not on the first decree of 1997.
    const int corrente = tabelle::RigaPeriodoInVigore(righe, QDate::currentDate());
    // A negative index means that no row was found for today; the grid then shows its last rows.
    if (corrente >= 0)
        grdUsura->MostraRiga(corrente);
    else
        grdUsura->MostraUltime();
    CursoreNormale();
}

// The gate shared by Modifica and Cancella: true only for a selected row not marked "A". On false
// the user has already been told why, so the caller just returns. `*riga` is written in both cases
// and counts only on true.
bool AggTassoUsura::rigaScelta(int *riga, const QString &msgFornita)
{
    *riga = grdUsura->RigaSelezionata();
    if (*riga < 0) {
        MsgAttenzione(kSeleziona);
        return false;
    }
    if (grdUsura->Testo(*riga, UsuraAuto) == QLatin1String("A")) {
        MsgAttenzione(msgFornita);
        return false;
    }
    return true;
}

void AggTassoUsura::Nuovo()
{
    // The viewer has no button for this, but the method is public: the test keeps the viewer
    // read-only whoever calls it.
    if (m_vis)
        return;
    AggUsura d(this);
    d.strStato = QStringLiteral("Nuovo");
    // No record yet. State and id must both be in place before EseguiDialogo, because the dialog
    // reads them when it is first shown.
    d.lngIDTassoUsura = -1;
    EseguiDialogo(d);
    // Runs whether the dialog was confirmed or closed, as its result is not looked at.
    CaricaTassiUsura();
}

void AggTassoUsura::Modifica()
{
    int r = -1;
    // The viewer is tested first, so that it returns silently instead of asking for a selection.
    if (m_vis || !rigaScelta(&r, QStringLiteral("Non è possibile modificare questo tasso")))
        return;
    AggUsura d(this);
    d.strStato = QStringLiteral("Modifica");
    // The record is found by its id and not by the row number, which changes as rows are added or
    // removed.
    d.lngIDTassoUsura = grdUsura->Testo(r, UsuraID).toLong();
    EseguiDialogo(d);
    CaricaTassiUsura();
}

void AggTassoUsura::Cancella()
{
    int r = -1;
    if (m_vis || !rigaScelta(&r, QStringLiteral("Non è possibile cancellare questo tasso")))
        return;
    if (!Domanda(QStringLiteral("Si conferma la cancellazione del tasso selezionato?")))
        return;
    // On a result other than Ok the row stays in the grid and the user reads the reason.
    const Esito e = CancellaUsura(*dbArchivio, grdUsura->Testo(r, UsuraID).toLong());
    if (e != Esito::Ok) {
        MsgAttenzione(MessaggioEsito(e, true));
        return;
    }
    // Only this row goes, without a reload, so the view does not jump back to the current period.
    // Clearing the selection makes the user pick a row again before another delete.
    grdUsura->removeRow(r);
    grdUsura->clearSelection();
}

void AggTassoUsura::Stampa()
{
    StampaTabellaRichiesta(
        {m_vis ? StampaTabella::UsuraVisualizzazione : StampaTabella::Usura, true, this, -1, {}, {}});
}

// ---------------------------------------------------------------------------

AggUsura::AggUsura(QWidget *padre) : FinestraTabella(padre, QStringLiteral("AggUsura"))
{
    passaTasti = false; // this dialog handles no keys of its own
    ctrlS = false;
    escChiude = false;
    PosizionePredefinita(0.69, 0.767);
    txtDal = CreaCampoData(this, QStringLiteral("txtDal"));
    txtAl = CreaCampoData(this, QStringLiteral("txtAl"));
    cmdCalendario = CreaPulsanteCalendario(this, txtDal, QStringLiteral("cmdCalendario"));
    cmdCalendarioAl = CreaPulsanteCalendario(this, txtAl, QStringLiteral("cmdCalendarioAl"));
    m_categorie = new QGroupBox(QStringLiteral("Categorie di operazioni"), this);
    // The options stand at the top, one under the other, however many the period offers.
    (new QVBoxLayout(m_categorie))->addStretch(1);
    // Each option joins the group under its category's id, so the group's checked id is directly
    // the category to store and no separate table is kept.
    m_gruppo = new QButtonGroup(this);
    txtImportoMinimo = CreaCampoNumero(this, QStringLiteral("txtImportoMinimo"), limiti::Importo(2));
    txtImportoMassimo = CreaCampoNumero(this, QStringLiteral("txtImportoMassimo"), limiti::Importo(2));
    txtTasso = CreaCampoNumero(this, QStringLiteral("txtTasso"), limiti::TassoTabelle(3));
    txtTassoSoglia = CreaCampoNumero(this, QStringLiteral("txtTassoSoglia"), limiti::TassoTabelle());
    // A new threshold starts from these amounts; when a row is changed, Carica writes over them.
    txtImportoMinimo->setText(QStringLiteral("0,00"));
    txtImportoMassimo->setText(QStringLiteral("0,00"));
    cmdMenu[0] = new QPushButton(QStringLiteral("&Registra"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &AggUsura::Registra);
    connect(cmdMenu[1], &QPushButton::clicked, this, &AggUsura::reject);
    // The categories offered follow the period as it is typed.
    for (QLineEdit *c : {txtDal, txtAl})
        ControllaAllUscita(
            c,
            [this, c] {
                // The date is settled first, so that OffriCategorie reads the final text. The
                // offer is refreshed even when the date is refused, and the outcome goes back to
                // the exit check afterwards.
                const bool data = NormalizzaCampoData(c);
                OffriCategorie();
                return data;
            },
            {cmdMenu[1]});

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Dal"), this), 0, 0);
    g->addWidget(txtDal, 0, 1);
    g->addWidget(cmdCalendario, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Al"), this), 0, 3);
    g->addWidget(txtAl, 0, 4);
    g->addWidget(cmdCalendarioAl, 0, 5);
    // Column 6 holds nothing and takes the spare width, which keeps the two dates and their
    // calendar buttons together on the left.
    g->setColumnStretch(6, 1);
    auto *v = new QGridLayout;
    v->addWidget(new QLabel(QStringLiteral("Importo minimo (Euro)"), this), 0, 0);
    v->addWidget(txtImportoMinimo, 0, 1);
    v->addWidget(new QLabel(QStringLiteral("Importo massimo (Euro)"), this), 0, 2);
    v->addWidget(txtImportoMassimo, 0, 3);
    v->addWidget(new QLabel(QStringLiteral("Tasso medio"), this), 1, 0);
    v->addWidget(txtTasso, 1, 1);
    v->addWidget(new QLabel(QStringLiteral("Tasso soglia"), this), 1, 2);
    v->addWidget(txtTassoSoglia, 1, 3);
    auto *p = new QHBoxLayout;
    p->addStretch(1);
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(m_categorie, 1);
    l->addLayout(v);
    l->addLayout(p);
}

void AggUsura::showEvent(QShowEvent *e)
{
    // Waiting for the first show lets the caller set strStato and lngIDTassoUsura after
    // construction. Later shows leave what has been typed alone.
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

void AggUsura::Carica()
{
    m_caricato = true;
    if (strStato == QLatin1String("Nuovo")) {
        setWindowTitle(QStringLiteral("Inserimento tasso usura"));
        // With both dates blank this offers today's categories and chooses the first of them.
        OffriCategorie();
        return;
    }
    setWindowTitle(QStringLiteral("Modifica tasso usura"));
    auto rs =
        dbArchivio->OpenRecordset(QStringLiteral("SELECT * FROM Tas_Usura WHERE IDTassoUsura = ?;"),
                                  dao::RecordsetType::Snapshot, {dao::Variant(qint64(lngIDTassoUsura))});
    if (rs->eof())
        return;
    // The dates go in before OffriCategorie is called, because it takes the period from these two
    // boxes; in the other order it would offer today's categories.
    txtDal->setText(Format(rs->Fields(QStringLiteral("PeriodoDal")), QStringLiteral("dd-mm-yyyy")));
    txtAl->setText(Format(rs->Fields(QStringLiteral("PeriodoAl")), QStringLiteral("dd-mm-yyyy")));
    // The row's own category is offered and chosen even when its period
    // does not cover the row's.
    const long id = long(dao::nzLong(rs->Fields(QStringLiteral("IDCategoriaOperazione")), -1));
    // A row with a null category gives -1 here, which adds nothing to the offer.
    OffriCategorie(id);
    // The first offer has already chosen the first category in the list; this puts the row's own
    // in its place. The button is null when the id is not among those offered.
    if (QAbstractButton *b = m_gruppo->button(int(id)))
        b->setChecked(true);
    txtImportoMinimo->setText(
        Format(rs->Fields(QStringLiteral("ImportoMinimo")), QStringLiteral("#,##0.00")));
    txtImportoMassimo->setText(
        Format(rs->Fields(QStringLiteral("ImportoMassimo")), QStringLiteral("#,##0.00")));
    txtTasso->setText(Format(rs->Fields(QStringLiteral("TassoMedio")), QStringLiteral("##0.000")));
    txtTassoSoglia->setText(Format(rs->Fields(QStringLiteral("TassoSoglia")), QStringLiteral("##0.0000")));
}

long AggUsura::CategoriaScelta() const
{
    return m_gruppo->checkedId();
}

// Both dates start out invalid, so a blank box falls through to the next choice. With "Dal" blank
// and "Al" at 31-03-2024 the answer is 31 March 2024; the boxes themselves are not changed.
QDate AggUsura::primoGiorno() const
{
    QDate dal, al;
    if (!CampoDataVuoto(txtDal))
        LeggiData(TestoCampoData(txtDal), &dal);
    if (!CampoDataVuoto(txtAl))
        LeggiData(TestoCampoData(txtAl), &al);
    return dal.isValid() ? dal : al.isValid() ? al : QDate::currentDate();
}

// Works in steps: it builds the list to offer, stops if the options already show it, otherwise
// gives the existing radio buttons new texts and ids, relinks the tab order and restores the
// choice. Ids below zero stand for no category throughout.
void AggUsura::OffriCategorie(long ancheId)
{
    // The categories of a quarter are those in force on its first day (they
    // change at the start of a quarter): a period typed half-way never offers
    // those of two eras at once.
    QList<CategoriaUsura> offerte = CategorieInVigore(*dbArchivio, primoGiorno(), QDate());
    // The list is captured by reference, so the later test of the old choice also sees a category
    // added through `ancheId`.
    const auto offerta = [&offerte](long id) {
        for (const CategoriaUsura &c : offerte)
            if (c.id == id)
                return true;
        return false;
    };
    // The extra category goes at the end of the list, and only if the archive still has it.
    if (ancheId >= 0 && !offerta(ancheId)) {
        const CategoriaUsura c = CategoriaDaID(*dbArchivio, ancheId);
        if (c.id >= 0)
            offerte << c;
    }
    // Must be read before the two lists are changed. Both count: a period without categories
    // empties optCategorie but leaves its buttons in the reserve, and the next offer is then not
    // the first.
    const bool primaOfferta = optCategorie.isEmpty() && m_optRiserva.isEmpty();
    // Taken now, because the loop below unchecks the options and removes them from the group.
    long scelta = CategoriaScelta();
    QList<long> prima;
    for (QRadioButton *o : optCategorie)
        prima << m_gruppo->id(o);
    QList<long> dopo;
    for (const CategoriaUsura &c : offerte)
        dopo << c.id;
    // Order counts as well as content: ids 3, 5 against 5, 3 are a different offer and are laid
    // out again.
    if (prima == dopo)
        return; // the same categories: the choice and the focus stay as they are
    // The options are reused, never deleted: the period changes as its field
    // loses the focus, while Tab may be handing the focus to one of them.
    m_gruppo->setExclusive(false);
    // Exclusivity is off for this loop because an exclusive group does not let its checked button
    // be unchecked.
    for (QRadioButton *o : optCategorie) {
        o->setChecked(false);
        m_gruppo->removeButton(o);
    }
    m_gruppo->setExclusive(true);
    // Options in use come before the reserve, which keeps the list in layout order, so the texts
    // appear in the order of the categories. With 4 in use, 1 in reserve and 6 to offer, five are
    // reused and one is created.
    QList<QRadioButton *> tutte = optCategorie + m_optRiserva;
    optCategorie.clear();
    m_optRiserva.clear();
    for (const CategoriaUsura &c : offerte) {
        QRadioButton *o = tutte.isEmpty() ? nullptr : tutte.takeFirst();
        if (!o) {
            o = new QRadioButton(m_categorie);
            auto *lc = static_cast<QVBoxLayout *>(m_categorie->layout());
            // The stretch is the layout's last item; inserting just before it puts the new option
            // beneath the earlier ones.
            lc->insertWidget(lc->count() - 1, o);
        }
        o->setText(c.testo);
        o->setObjectName(QStringLiteral("optCategorie%1").arg(c.id));
        m_gruppo->addButton(o, int(c.id));
        // A button taken from the reserve is still hidden at this point.
        o->show();
        optCategorie << o;
    }
    for (QRadioButton *o : tutte) {
        // The name is cleared along with hiding, so a search by category name does not find an
        // option no longer on offer.
        o->hide();
        o->setObjectName(QString());
        m_optRiserva << o;
    }
    // Tab order: the period, the options, the amounts and rates, the buttons
    // (the calendar buttons take no focus).
    QList<QWidget *> ordine{txtDal, txtAl};
    for (QRadioButton *o : optCategorie)
        ordine << o;
    ordine << txtImportoMinimo << txtImportoMassimo << txtTasso << txtTassoSoglia << cmdMenu[0] << cmdMenu[1];
    // Each call links just two widgets, so the whole chain is walked again whenever the options
    // change.
    for (int i = 1; i < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);
    // The first category is chosen at first; later, a choice the new period
    // no longer offers is dropped, never replaced by another category.
    if (!offerta(scelta))
        scelta = primaOfferta && !offerte.isEmpty() ? offerte.first().id : -1;
    // For -1 the group has no button, and the options all stay unchecked: with category 4 chosen
    // and only 7 and 8 now offered, the user must choose again.
    if (QAbstractButton *b = m_gruppo->button(int(scelta)))
        b->setChecked(true);
}

// The checks run from the boxes to the archive, and the first that fails returns with the dialog
// still open and the typed data in place. Only a completed write reaches accept().
void AggUsura::Registra()
{
    // The date fields are settled first, as leaving them would; a date
    // refused there (no date, or one after the last usable) stops here.
    for (QLineEdit *c : {txtDal, txtAl})
        if (!NormalizzaCampoData(c))
            return;
    double massimo = 0, minimo = 0;
    // A blank maximum is passed on as 0; only text that is there but cannot be read as a number is
    // refused at this point.
    if (!txtImportoMassimo->text().trimmed().isEmpty() && !ValoreCampo(txtImportoMassimo, &massimo)) {
        RifiutaCasella(txtImportoMassimo, QStringLiteral("L'importo massimo non è un numero"));
        return;
    }
    int campo = -1;
    const QString msg = ControllaUsura(TestoCampoData(txtDal), TestoCampoData(txtAl), massimo,
                                       txtTasso->text(), txtTassoSoglia->text(), &campo);
    if (!msg.isEmpty()) {
        // Same order as the values given to ControllaUsura, since `campo` is an index into this
        // array: 2 leads to txtImportoMassimo. The minimum is not among them and has its own check
        // below.
        QLineEdit *campi[] = {txtDal, txtAl, txtImportoMassimo, txtTasso, txtTassoSoglia};
        RifiutaCasella(campi[campo], msg);
        return;
    }
    DatiUsura d;
    LeggiData(TestoCampoData(txtDal), &d.dal);
    LeggiData(TestoCampoData(txtAl), &d.al);
    if (!txtImportoMinimo->text().trimmed().isEmpty() && !ValoreCampo(txtImportoMinimo, &minimo)) {
        RifiutaCasella(txtImportoMinimo, QStringLiteral("L'importo minimo non è un numero"));
        return;
    }
    d.minimo = minimo;
    d.massimo = massimo;
    // The order matters: DatiUsuraAmmessi judges the whole record, so both rates must have been
    // read into it first.
    if (!ValoreCampo(txtTasso, &d.medio) || !ValoreCampo(txtTassoSoglia, &d.soglia) || !DatiUsuraAmmessi(d)) {
        // The range the boxes take, named by their own limits.
        MsgAttenzione(QStringLiteral("Gli importi devono essere compresi tra 0 e %1 e i tassi tra 0 e %2")
                          .arg(Format(limiti::ImportoMassimo, QStringLiteral("#,##0")),
                               Format(limiti::TassoMassimoTabelle, QStringLiteral("##0"))));
        return;
    }
    // With no option chosen the archive is not asked. The empty CategoriaUsura must have a
    // negative id, so that this case ends in the same message as a category not found.
    d.idCategoria = CategoriaScelta();
    const CategoriaUsura categoria =
        d.idCategoria < 0 ? CategoriaUsura{} : CategoriaDaID(*dbArchivio, d.idCategoria);
    if (categoria.id < 0) {
        MsgAttenzione(
            QStringLiteral("E' necessario indicare una categoria di operazioni presente in archivio"));
        return;
    }
    // The period may have changed since the category was chosen: a category
    // not in force on its first day is named, never replaced without a word.
    if (!categoria.InVigoreTra(d.dal, d.dal)) {
        MsgAttenzione(QStringLiteral("La categoria \"%1\" non è in vigore il %2, primo giorno del periodo")
                          .arg(categoria.testo, d.dal.toString(QStringLiteral("dd-MM-yyyy"))));
        // Called without the row's own category: a change that began with one outside its period
        // must now choose among those in force.
        OffriCategorie();
        return;
    }
    // A change can be turned down through its Esito or fail with a DaoError; for an insert only
    // the exception is handled. After either message the dialog stays open for another try.
    try {
        if (strStato == QLatin1String("Nuovo")) {
            InserisciUsura(*dbArchivio, d);
        } else {
            const Esito e = ModificaUsura(*dbArchivio, lngIDTassoUsura, d);
            if (e != Esito::Ok) {
                MsgAttenzione(MessaggioEsito(e, false));
                return;
            }
        }
    } catch (const dao::DaoError &err) {
        MsgErrore(
            QStringLiteral("Impossibile registrare il tasso a causa del seguente errore:\nErrore #%1 - %2")
                .arg(err.number())
                .arg(err.description()));
        return;
    }
    accept();
}

} // namespace tabelle
