/*
 * Runs the list of one dated table, chosen by a numeric code, and the dialogs that add or change
 * its rows. AggTassi reads the rows into m_righe and shows their texts in the grid that suits the
 * code; the selected grid row serves as an index into m_righe, so the two must keep the same order
 * and length. A dialog gets its state, code and row values before it is shown, because its first
 * showing loads them. On saving it checks the date, then the figures, then asks about a supplied
 * row, and writes last. The list is read again once the dialog closes, whether or not anything was
 * saved.
 */
#include "tables/ui/ManutenzioneTassi.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"
#include "platform/dao/DaoError.h"
#include "platform/grid/NumberValidator.h"
#include "startup/costanti/Costanti.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabelle
{

namespace
{

const QString kSeleziona = QStringLiteral("E' necessario selezionare un tasso");
const QString kNoModifica = QStringLiteral("Non è possibile modificare questo tasso");
const QString kNoCancella = QStringLiteral("Non è possibile cancellare questo tasso");

// True means the text was read and the result is a valid QDate, so the caller may compare it with
// another date.
bool leggiData(const QString &testo, QDate *d)
{
    return LeggiData(testo, d) && d->isValid();
}

// The engine's refusal, reported without losing what the user typed.
void erroreArchivio(const dao::DaoError &e)
{
    // The description is filled in last, so a percent sign followed by a digit inside it is not
    // taken for a placeholder.
    MsgErrore(QStringLiteral("Impossibile registrare il tasso a causa del seguente errore:\nErrore #%1 - %2")
                  .arg(e.number())
                  .arg(e.description()));
}

// The date box on leaving: blank stays blank; a text that is no date is
// erased and keeps the focus; a date not after the newest one asks, and so
// does `altraDomanda` of the date when it has a question; No keeps the focus.
bool validaCampoData(QLineEdit *campo, QString &accettata, const QString &ultima,
                     const std::function<QString(const QDate &)> &altraDomanda)
{
    // A blank box passes, so the user can leave it and move on; DataPronta is where a blank date
    // is refused, at saving.
    if (CampoDataVuoto(campo))
        return true;
    if (!NormalizzaCampoData(campo))
        return false;
    const QString norm = TestoCampoData(campo);
    // A date already accepted raises no more questions, which matters because the same check runs
    // on leaving the box and again from Registra. One text is remembered: going from one date to a
    // second and back to the first asks again.
    if (norm == accettata)
        return true;
    QDate nuova, vecchia;
    leggiData(norm, &nuova);
    QStringList domande;
    // An empty list gives an empty `ultima`; there is then no newest date to compare with, and the
    // order question is left out.
    if (!ultima.trimmed().isEmpty() && leggiData(ultima, &vecchia) && DataDaConfermare(nuova, vecchia))
        domande << MsgDataAnteriore;
    if (altraDomanda)
        domande << altraDomanda(nuova);
    // The first No ends the check, so a later question is not put. `accettata` is left as it was,
    // and the same date will be asked about again at the next check.
    for (const QString &domanda : domande) {
        if (!domanda.isEmpty() && !Domanda(domanda)) {
            campo->setFocus();
            SelezionaTesto(campo);
            return false;
        }
    }
    accettata = norm;
    return true;
}

QPushButton *pulsante(QWidget *padre, const QString &testo, const QString &suggerimento, const QString &nome)
{
    auto *b = new QPushButton(testo, padre);
    b->setObjectName(nome);
    b->setStatusTip(suggerimento);
    return b;
}

} // namespace

// Makes both grids at once, so a window can switch between kinds of table by showing one and
// hiding the other. The hidden key column, 3 for the rates and 4 for the yields, must stay the
// last one, because MostraRigheTasso looks for the key there.
void CreaGriglieTasso(QWidget *padre, GrigliaDati **tassi, GrigliaDati **rendimenti)
{
    *tassi = new GrigliaDati(padre, QStringLiteral("grdTassi"), IntestazioniTassi(0));
    (*tassi)->NascondiColonna(3);
    (*tassi)->LarghezzeRelative({0.20864228, 0.16265285});
    *rendimenti = new GrigliaDati(padre, QStringLiteral("grdTassi_Rend"), IntestazioniTassi(2));
    (*rendimenti)->NascondiColonna(4);
    (*rendimenti)->LarghezzeRelative({0.20807838, 0.25138973, 0.25138973});
}

void MostraRigheTasso(GrigliaDati *g, const QList<QStringList> &celle)
{
    // A hidden column still counts in columnCount, so this is the index of the key. A row is
    // marked when its key is not that of a supplied one; a row with too few cells gives an empty
    // key instead of failing.
    const int chiave = g->columnCount() - 1;
    g->CaricaRighe(celle, [chiave](const QStringList &r) { return !RigaFornita(r.value(chiave)); });
    g->MostraUltime();
}

// The same outcome, RigaFornita, reads differently for a deletion and for a change, hence the
// flag; the other texts ignore it.
QString MessaggioEsito(Esito e, bool cancellazione)
{
    switch (e) {
    case Esito::Ok:
        return QString();
    case Esito::RigaFornita:
        return cancellazione ? kNoCancella : kNoModifica;
    case Esito::RigaNonTrovata:
        return QStringLiteral("Il tasso non è più presente in archivio");
    case Esito::DataDuplicata:
        return QStringLiteral("In archivio esiste già un tasso con la data indicata");
    case Esito::AnnoNonModificabile:
        return QStringLiteral("Gli indici fino all'anno 2000 non possono essere modificati");
    }
    // The switch has no default, so a compiler can warn when Esito gains a value. A new value
    // without a case would reach this line and give an empty message.
    return QString();
}

// ---------------------------------------------------------------------------

AggTassi::AggTassi(QWidget *padre) : FinestraTabella(padre, QStringLiteral("AggTassi"))
{
    scriviLegenda = true;
    PosizionePredefinita(0.675, 0.633, 815);
    CreaGriglieTasso(this, &grdTassi, &grdTassi_Rend);
    for (GrigliaDati *g : {grdTassi, grdTassi_Rend}) {
        // Both grids drive the same two buttons, Modifica and Cancella. With no rows the handler
        // leaves them alone, so the state set by Carica or aggiornaPulsanti stands.
        connect(g, &QTableWidget::itemSelectionChanged, this, [this, g] {
            if (g->rowCount() > 0) {
                const bool sel = g->RigaSelezionata() >= 0;
                cmdMenu[1]->setEnabled(sel);
                cmdMenu[2]->setEnabled(sel);
            }
        });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, g] {
            if (g->rowCount() > 0)
                Modifica();
        });
    }
    cmdMenu[0] =
        pulsante(this, QStringLiteral("&Nuovo"), QStringLiteral("Inserisce un nuovo indice in archivio"),
                 QStringLiteral("cmdMenu0"));
    cmdMenu[1] =
        pulsante(this, QStringLiteral("&Modifica"),
                 QStringLiteral("Modifica l'indice selezionato, purché sia stato inserito dall'utente"),
                 QStringLiteral("cmdMenu1"));
    cmdMenu[2] =
        pulsante(this, QStringLiteral("&Cancella"),
                 QStringLiteral("Cancella l'indice selezionato, purché sia stato inserito dall'utente"),
                 QStringLiteral("cmdMenu2"));
    cmdMenu[3] = pulsante(this, QStringLiteral("&Visualizza/Stampa"), QStringLiteral("Stampa"),
                          QStringLiteral("cmdMenu3"));
    cmdMenu[4] = pulsante(this, QStringLiteral("C&hiudi"), QStringLiteral("Chiude la finestra corrente"),
                          QStringLiteral("cmdMenu4"));
    connect(cmdMenu[0], &QPushButton::clicked, this, &AggTassi::Nuovo);
    connect(cmdMenu[1], &QPushButton::clicked, this, &AggTassi::Modifica);
    connect(cmdMenu[2], &QPushButton::clicked, this, &AggTassi::Cancella);
    connect(cmdMenu[3], &QPushButton::clicked, this, &AggTassi::Stampa);
    connect(cmdMenu[4], &QPushButton::clicked, this, &AggTassi::Chiudi);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *b : cmdMenu)
        pulsanti->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addWidget(grdTassi, 1);
    l->addWidget(grdTassi_Rend, 1);
    l->addLayout(pulsanti);
    l->addWidget(StatusBar);
    l->setContentsMargins(6, 6, 6, 0);
    setMouseTracking(true);
}

// Loads before the base class handles the showing. If the owner has already called Carica, or the
// window is shown a second time, the rows and the selection stay as they are.
void AggTassi::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

// The tips set on the buttons arrive here as events when the mouse passes over them. One that the
// window's own bar has taken goes no further; other events follow the normal path.
bool AggTassi::event(QEvent *e)
{
    if (SuggerimentoNellaBarra(e, StatusBar))
        return true;
    return FinestraTabella::event(e);
}

void AggTassi::Carica()
{
    m_caricato = true;
    TabellaTasso(intElemento); // an invalid code stops here, before anything is shown
    setWindowTitle(QStringLiteral("Aggiornamento ") + arrDescrizioniTassi[size_t(intElemento)]);
    // A window shown as a child passes its title to the widget around it. Without a parent the
    // cast gives null and the step is skipped.
    if (auto *sub = qobject_cast<QWidget *>(parentWidget()); sub && Figlia())
        sub->setWindowTitle(windowTitle());
    CaricaTassi();
    const bool rend = CodiceRendimento(intElemento);
    grdTassi_Rend->setVisible(rend);
    grdTassi->setVisible(!rend);
    // The false leaves Modifica and Cancella out of the update. They are then turned off
    // explicitly, after the grid has been filled, and stay so until the selection handler sees a
    // chosen row.
    aggiornaPulsanti(false);
    cmdMenu[1]->setEnabled(false);
    cmdMenu[2]->setEnabled(false);
}

void AggTassi::ImpostaCodice(int codice)
{
    // Asking again for the code on show keeps the rows and the selection. Before the first load
    // the code is merely stored, and showEvent does the loading.
    if (m_caricato && codice == intElemento)
        return;
    intElemento = codice;
    if (m_caricato)
        Carica();
}

// Go through here rather than to a grid directly: when the code changes kind, the grid left behind
// is hidden but not emptied, and still holds the rows of the earlier table.
GrigliaDati *AggTassi::GrigliaMostrata() const
{
    return CodiceRendimento(intElemento) ? grdTassi_Rend : grdTassi;
}

void AggTassi::CaricaTassi()
{
    GrigliaDati *g = GrigliaMostrata();
    // Replaces the whole list, so an index or reference taken from m_righe before this call must
    // not be used after it.
    m_righe = LeggiTassi(*dbArchivio, intElemento);
    QList<QStringList> celle;
    for (const RigaTasso &r : m_righe)
        celle << CelleTasso(r, intElemento);
    MostraRigheTasso(g, celle);
}

// The last row holds the newest date because the rows are shown in the order LeggiTassi returns
// them; this relies on that order being by rising date. An empty grid gives an empty text.
QString AggTassi::UltimaData() const
{
    const GrigliaDati *g = GrigliaMostrata();
    return g->rowCount() > 0 ? g->Testo(g->rowCount() - 1, 0) : QString();
}

// After a dialog, Modifica and Cancella are turned on whenever there are rows, even if none is
// selected; rigaScelta then asks the user to choose one. Printing also depends on
// StampaTabelleDisponibile, and the tool tip explains when it is missing.
void AggTassi::aggiornaPulsanti(bool dopoCaricamento)
{
    const bool righe = GrigliaMostrata()->rowCount() > 0;
    if (dopoCaricamento) {
        cmdMenu[1]->setEnabled(righe);
        cmdMenu[2]->setEnabled(righe);
    }
    cmdMenu[3]->setEnabled(righe && StampaTabelleDisponibile());
    cmdMenu[3]->setToolTip(StampaTabelleDisponibile() ? QString() : SuggerimentoStampaAssente);
}

bool AggTassi::rigaScelta(int *riga, const QString &msgFornita)
{
    *riga = GrigliaMostrata()->RigaSelezionata();
    // A negative index means no selection, and the upper bound keeps the lookup in m_righe within
    // range. Supplied rows are turned away next, before a dialog or a question appears.
    if (*riga < 0 || *riga >= m_righe.size()) {
        MsgAttenzione(kSeleziona);
        return false;
    }
    if (RigaFornita(m_righe[*riga].chiave)) {
        MsgAttenzione(msgFornita);
        return false;
    }
    return true;
}

void AggTassi::Nuovo()
{
    ApriVoce(nullptr);
}

void AggTassi::Modifica()
{
    int r = -1;
    if (!rigaScelta(&r, kNoModifica))
        return;
    // The dialog gets the row's values, never the texts the grid shows.
    const RigaTasso riga = m_righe[r];
    // The address is that of a local copy, which outlives the reload of m_righe at the end of
    // ApriVoce.
    ApriVoce(&riga);
}

void AggTassi::ApriVoce(const RigaTasso *riga)
{
    const auto prepara = [this, riga](FinestraDataTasso &d) {
        // The dialogs compare this text with "Nuovo" to tell an insertion from a change, so the
        // spelling must match; any other text is taken as a change.
        d.strStato = riga ? QStringLiteral("Modifica") : QStringLiteral("Nuovo");
        if (riga) {
            d.strData = Format(riga->data, QStringLiteral("dd-mm-yyyy"));
            d.lngIDRiga = riga->id;
        }
    };
    if (CodiceRendimento(intElemento)) {
        AggTasso_Rend d(this, this);
        prepara(d);
        if (riga) {
            d.sngLordo = riga->lordo;
            d.sngImposta = riga->imposta;
            d.sngNetto = riga->netto;
        }
        // Must precede EseguiDialogo: the dialog's default code is 2, and its question on the
        // months and its writes would otherwise go to that table.
        d.intElemento = intElemento;
        EseguiDialogo(d);
    } else {
        AggTasso d(this, this);
        prepara(d);
        if (riga)
            d.sngTasso = riga->tasso;
        d.intElemento = intElemento;
        EseguiDialogo(d);
    }
    CaricaTassi();
    aggiornaPulsanti(true);
}

// Asks for confirmation, and a second time if months would lose their yield, then deletes. The
// list is updated in one of two ways: a full reload when a supplied row comes back at that date,
// otherwise the removal of the one row.
void AggTassi::Cancella()
{
    int r = -1;
    if (!rigaScelta(&r, kNoCancella))
        return;
    if (!Domanda(QStringLiteral("Si conferma la cancellazione del tasso selezionato?")))
        return;
    // A yield whose month would be left without one is named, as when a
    // yield is typed or moved: No keeps it.
    if (const QList<QDate> mesi = MesiLasciatiDallaCancellazione(*dbArchivio, intElemento, m_righe[r].id);
        !mesi.isEmpty() && !Domanda(DomandaMesiSenzaRendimento(mesi)))
        return;
    const QDate data = m_righe[r].data;
    const Esito e = CancellaTasso(*dbArchivio, intElemento, m_righe[r].id);
    if (e != Esito::Ok) {
        MsgAttenzione(MessaggioEsito(e, true));
        return;
    }
    // The user's row had replaced a supplied one, which is back: the grid
    // shows it as the table now holds it.
    if (FornitaAllaData(*dbArchivio, intElemento, data)) {
        CaricaTassi();
        aggiornaPulsanti(true);
        return;
    }
    // The same index leaves both lists, so they stay aligned: with rows 0 to 4 and r = 2, the old
    // row 3 becomes row 2 in m_righe and in the grid.
    m_righe.removeAt(r);
    GrigliaDati *g = GrigliaMostrata();
    g->removeRow(r);
    // Removing a row can move the selection to a neighbour; clearing it makes the user choose
    // again before the next change or deletion.
    g->clearSelection();
}

void AggTassi::Stampa()
{
    RichiestaStampa r{StampaTabella::Tassi, true, this, intElemento, {}, {}};
    StampaTabellaRichiesta(r);
}

// ---------------------------------------------------------------------------

namespace
{

QPushButton *pulsanteDialogo(QWidget *padre, const QString &testo, const QString &nome)
{
    auto *b = new QPushButton(testo, padre);
    b->setObjectName(nome);
    // Qt makes buttons inside a dialog auto-default, and Enter in a field could then press
    // Registra or C&hiudi.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The date box is made before the fields of the derived window, so Tab starts from it. A derived
// constructor then adds its own fields, calls CreaPulsanti and lastly CreaGriglia.
FinestraDataTasso::FinestraDataTasso(QWidget *padre, const QString &nome, AggTassi *manutenzione)
    : FinestraTabella(padre, nome), m_manutenzione(manutenzione)
{
    txtData = CreaCampoData(this, QStringLiteral("txtData"));
    cmdCalendario = CreaPulsanteCalendario(this, txtData, QStringLiteral("cmdCalendario"));
}

void FinestraDataTasso::CreaPulsanti()
{
    cmdMenu[0] = pulsanteDialogo(this, QStringLiteral("&Registra"), QStringLiteral("cmdMenu0"));
    cmdMenu[1] = pulsanteDialogo(this, QStringLiteral("C&hiudi"), QStringLiteral("cmdMenu1"));
    connect(cmdMenu[0], &QPushButton::clicked, this, [this] { Registra(); });
    connect(cmdMenu[1], &QPushButton::clicked, this, &FinestraDataTasso::Chiudi);
    // "Registra" runs the same check itself: a question asked while the mouse
    // is still down on it would swallow its click.
    ControllaAllUscita(txtData, [this] { return ValidaData(); }, {cmdMenu[0], cmdMenu[1]});
}

// Needs CreaPulsanti to have run, since cmdMenu is null until then. `colonne` should cover the
// columns the window uses, 4 for AggTasso and 7 for AggTasso_Rend, so that the stretch pushes the
// buttons to the right edge.
QGridLayout *FinestraDataTasso::CreaGriglia(int colonne)
{
    auto *g = new QGridLayout(this);
    auto *l1 = new QLabel(QStringLiteral("&Data"), this);
    l1->setBuddy(txtData);
    g->addWidget(l1, 0, 0);
    g->addWidget(txtData, 0, 1);
    g->addWidget(cmdCalendario, 0, 2);
    auto *p = new QHBoxLayout;
    p->addStretch(1);
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    g->addLayout(p, 2, 0, 1, colonne);
    g->setRowStretch(2, 1);
    return g;
}

// Loading waits for the showing because the caller sets the state and the values after
// construction. The flag is set in CaricaData, so an override of Carica has to call it, or a
// second showing would load over what was typed.
void FinestraDataTasso::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

bool FinestraDataTasso::CaricaData()
{
    m_caricato = true;
    if (strStato == QLatin1String("Nuovo")) {
        setWindowTitle(QStringLiteral("Inserimento tasso"));
        return false;
    }
    setWindowTitle(QStringLiteral("Modifica tasso"));
    // Keeps the date the row had while the box is edited; ConfermaSuFornita compares the two to
    // see whether the row is moving.
    m_dataChiave = Format(strData, QStringLiteral("dd-mm-yyyy"));
    txtData->setText(m_dataChiave);
    return true;
}

// Without a maintenance window there is no newest date to compare with, and the question from
// DomandaSullaData is the one that remains.
bool FinestraDataTasso::ValidaData()
{
    return validaCampoData(txtData, m_dataAccettata, m_manutenzione ? m_manutenzione->UltimaData() : QString(),
                           [this](const QDate &nuova) { return DomandaSullaData(nuova); });
}

QString FinestraDataTasso::DomandaSullaData(const QDate &) const
{
    return QString();
}

qint64 FinestraDataTasso::RigaCambiata() const
{
    return strStato == QLatin1String("Nuovo") ? 0 : lngIDRiga;
}

bool FinestraDataTasso::DataPronta()
{
    if (CampoDataVuoto(txtData)) {
        RifiutaCasella(txtData, QStringLiteral("E' necessario indicare la data"));
        return false;
    }
    return ValidaData();
}

// Call it after DataPronta has succeeded, since the result of reading the box is not looked at.
// For a new row `chiave` is left untouched, a null date in both callers, which is why
// ConfermaSuFornita looks at strStato before comparing it.
void FinestraDataTasso::DateDaRegistrare(QDate *data, QDate *chiave) const
{
    LeggiData(TestoCampoData(txtData), data);
    if (strStato != QLatin1String("Nuovo"))
        LeggiData(m_dataChiave, chiave);
}

bool FinestraDataTasso::ConfermaSuFornita(int codice, const QDate &data, const QDate &chiave)
{
    if (strStato != QLatin1String("Nuovo") && data == chiave)
        return true; // the row stays on its own date
    // Reached by a new row or by one moving to another date. If no supplied row holds that date,
    // there is nothing to ask and the save goes on.
    const auto fornita = FornitaAllaData(*dbArchivio, codice, data);
    return !fornita || Domanda(DomandaSostituisceFornita(*fornita, codice), false);
}

// Both ways of failing, an Esito other than Ok and a DaoError, return before accept(); an
// exception of another type passes through to the caller. The write runs before this returns, so
// the callers' lambdas may capture their locals by reference.
void FinestraDataTasso::Scrivi(const std::function<Esito()> &scrittura)
{
    try {
        if (const Esito e = scrittura(); e != Esito::Ok) {
            MsgAttenzione(MessaggioEsito(e, false));
            return;
        }
    } catch (const dao::DaoError &err) {
        erroreArchivio(err);
        return;
    }
    accept();
}

AggTasso::AggTasso(QWidget *padre, AggTassi *manutenzione)
    : FinestraDataTasso(padre, QStringLiteral("AggTasso"), manutenzione)
{
    PosizionePredefinita(0.325, 0.3, 815);
    txtTasso = CreaCampoNumero(this, QStringLiteral("txtTasso"), limiti::TassoTabelle());
    InvioComeTab({txtTasso});
    CreaPulsanti();

    QGridLayout *g = CreaGriglia(4);
    auto *l2 = new QLabel(QStringLiteral("&Tasso"), this);
    l2->setBuddy(txtTasso);
    g->addWidget(l2, 1, 0);
    g->addWidget(txtTasso, 1, 1);
    g->setColumnStretch(3, 1);
}

void AggTasso::Carica()
{
    // For a new rate the box stays empty instead of showing the default 0, so Registra can tell
    // that nothing was typed.
    if (!CaricaData())
        return;
    txtTasso->setText(Format(sngTasso, FormatoTasso));
}

// The checks run from the cheapest to the one that needs an answer, and the first to fail ends the
// save: the date, a rate typed, its range, then consent to replace a supplied rate.
void AggTasso::Registra()
{
    if (!DataPronta())
        return;
    double tasso = 0;
    // Tested on the text and not on the number, so a typed 0 is not reported as missing and goes
    // on to the range check. AggTasso_Rend does treat 0 as missing.
    if (txtTasso->text().trimmed().isEmpty()) {
        RifiutaCasella(txtTasso, QStringLiteral("E' necessario indicare il tasso"));
        return;
    }
    if (!ValoreCampo(txtTasso, &tasso) || !limiti::TassoTabelleAmmesso(tasso)) {
        RifiutaCasella(txtTasso,
                       QStringLiteral("Il tasso deve essere un numero compreso tra 0 e %1").arg(TassoMassimo));
        return;
    }
    QDate data, chiave;
    DateDaRegistrare(&data, &chiave);
    if (!ConfermaSuFornita(intElemento, data, chiave))
        return;
    Scrivi([&] {
        // A change finds its row by lngIDRiga, not by date, which is what lets the date itself be
        // changed.
        return strStato == QLatin1String("Nuovo")
                   ? InserisciTasso(*dbArchivio, intElemento, data, tasso)
                   : ModificaTasso(*dbArchivio, intElemento, lngIDRiga, data, tasso);
    });
}

// ---------------------------------------------------------------------------

AggTasso_Rend::AggTasso_Rend(QWidget *padre, AggTassi *manutenzione)
    : FinestraDataTasso(padre, QStringLiteral("AggTasso_Rend"), manutenzione)
{
    PosizionePredefinita(0.475, 0.3, 815);
    txtLordo = CreaCampoNumero(this, QStringLiteral("txtLordo"), limiti::TassoTabelle());
    txtImposta = CreaCampoNumero(this, QStringLiteral("txtImposta"), limiti::TassoTabelle());
    txtNetto = CreaCampoNumero(this, QStringLiteral("txtNetto"), limiti::TassoTabelle(6));
    txtNetto->setReadOnly(true); // the net yield always comes from the computation
    txtNetto->setStyleSheet(QStringLiteral("background-color: %1").arg(lngColoreGrigioChiaro.name()));
    InvioComeTab({txtLordo});
    // The flag tells RicalcolaNetto which box changed, so that it can test the other one.
    connect(txtLordo, &QLineEdit::textChanged, this, [this] { RicalcolaNetto(true); });
    connect(txtImposta, &QLineEdit::textChanged, this, [this] { RicalcolaNetto(false); });
    CreaPulsanti();

    QGridLayout *g = CreaGriglia(7);
    g->addWidget(new QLabel(QStringLiteral("Lordo"), this), 1, 0);
    g->addWidget(txtLordo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Imposta"), this), 1, 3);
    g->addWidget(txtImposta, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Netto"), this), 1, 5);
    g->addWidget(txtNetto, 1, 6);
}

void AggTasso_Rend::Carica()
{
    if (!CaricaData())
        return;
    // setText fires textChanged; the flag holds back the recalculation while the boxes are filled.
    // The net shown is then the stored one, and it is recomputed when the user edits the gross or
    // the tax.
    m_caricamento = true;
    txtLordo->setText(Format(sngLordo, FormatoTassoStampa));
    txtImposta->setText(Format(sngImposta, FormatoTasso));
    m_caricamento = false;
    txtNetto->setText(Format(sngNetto, QStringLiteral("##0.000000")));
}

void AggTasso_Rend::RicalcolaNetto(bool daLordo)
{
    // A figure still being typed ("12 3") is none: the net stays as it was.
    if (m_caricamento || NumberValidator::unfinished(daLordo ? txtLordo : txtImposta))
        return;
    double lordo = 0, imposta = 0;
    ValoreCampo(txtLordo, &lordo);
    ValoreCampo(txtImposta, &imposta);
    // The test is on the box not being edited, so the net waits until both have a figure. Typing a
    // gross of 4 while the tax is 0 stops here; typing a tax of 12 afterwards tests the gross, 4,
    // and computes the net from both.
    if ((daLordo ? imposta : lordo) <= 0)
        return;
    txtNetto->setText(Format(NettoRendimento(lordo, imposta), QStringLiteral("##0.000000")));
}

QString AggTasso_Rend::DomandaSullaData(const QDate &nuova) const
{
    // The row's id goes along with the new date, so a yield being moved can be told from an added
    // one, for which the id is 0. The table is consulted each time a date not yet accepted is
    // checked.
    const QList<QDate> mesi = MesiLasciatiSenzaRendimento(*dbArchivio, intElemento, nuova, RigaCambiata());
    return mesi.isEmpty() ? QString() : DomandaMesiSenzaRendimento(mesi);
}

void AggTasso_Rend::Registra()
{
    if (!DataPronta())
        return;
    double lordo = 0, imposta = 0, netto = 0;
    // A zero counts as missing for the gross and for the tax, and each gets its own message at its
    // own box.
    if (!ValoreCampo(txtLordo, &lordo) || lordo == 0) {
        RifiutaCasella(txtLordo, QStringLiteral("E' necessario indicare il tasso lordo"));
        return;
    }
    if (!ValoreCampo(txtImposta, &imposta) || imposta == 0) {
        RifiutaCasella(txtImposta, QStringLiteral("E' necessario indicare la percentuale dell'imposta"));
        return;
    }
    // The net is read from the box, to six decimals, and not computed again: when a change touches
    // the date alone, the row keeps the net it was loaded with. It has its own place in the range
    // check because the user never types it.
    ValoreCampo(txtNetto, &netto);
    if (!limiti::TassoTabelleAmmesso(lordo) || !limiti::TassoTabelleAmmesso(imposta) ||
        !limiti::TassoTabelleAmmesso(netto)) {
        MsgAttenzione(QStringLiteral("I valori devono essere compresi tra 0 e %1").arg(TassoMassimo));
        return;
    }
    QDate data, chiave;
    DateDaRegistrare(&data, &chiave);
    if (!ConfermaSuFornita(intElemento, data, chiave))
        return;
    // The table takes one yield a date: the supplied one the user agreed to
    // replace goes.
    Scrivi([&] {
        return strStato == QLatin1String("Nuovo")
                   ? InserisciRendimento(*dbArchivio, intElemento, data, lordo, imposta, netto, true)
                   : ModificaRendimento(*dbArchivio, intElemento, lngIDRiga, data, lordo, imposta, netto, true);
    });
}

} // namespace tabelle
