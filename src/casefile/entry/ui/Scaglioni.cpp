/*
 * Builds and runs the window where interest rates by capital bracket are entered period by period,
 * for either the credit or the debit side. The widgets hold only what is being typed; the periods,
 * the brackets and the summary rows live in m_editor, which is handed the window itself as its
 * supplier of messages and questions. A button that changes data goes through the same cycle:
 * leggiCampi copies the boxes into the editor, one editor method runs, and mostra redraws
 * everything from the editor. While mostra writes, m_aggiornamento is true, so that the signals it
 * sets off are not taken for typing. The caller constructs the window and calls Carica to fill it;
 * a successful finish closes it as accepted.
 */
#include "casefile/entry/ui/Scaglioni.h"

#include "casefile/entry/ui/CifraProposta.h"
#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "casefile/record/MovimentiScal.h"
#include "common/core/Cursore.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Finestre.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"
#include "platform/dao/DaoError.h"
#include "platform/grid/NumberValidator.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The figure is read through the validator and not by converting the text, because the boxes also
// show a currency mark such as "€ " in front of the number.
double numero(const QLineEdit *e)
{
    return NumberValidator::valueOf(e);
}

// A bracket's rate keeps two decimals.
constexpr int kDecimaliTasso = 2;
} // namespace

// The side is fixed for the life of the window: it goes to the editor and here picks the titles,
// the extra note and the red figures. The editor receives *this, so its warnings and questions
// come back to the overrides at the end of the file.
Scaglioni::Scaglioni(const QString &strChiave, bool bTassoDebitore, QWidget *parent)
    : QDialog(parent), m_editor(*this, strChiave, bTassoDebitore)
{
    setObjectName(QStringLiteral("Scaglioni"));
    m_editor.simboloEuro = strSimboloEuro;
    setWindowTitle(bTassoDebitore
                       ? QStringLiteral("Tasso debitore variabile a scaglioni (tipo c/c bancario)")
                       : QStringLiteral("Tasso creditore variabile a scaglioni (tipo c/c bancario)"));
    auto *principale = new QVBoxLayout(this);
    auto *quadro = new QLabel(
        bTassoDebitore
            ? QStringLiteral("Quadro 23 - Inserimento dei tassi debitori (su capitale negativo \"in rosso\")")
            : QStringLiteral("Quadro 16 - Inserimento dei tassi creditori (su capitale positivo)"),
        this);
    quadro->setStyleSheet(QStringLiteral("font-weight: bold"));
    principale->addWidget(quadro);
    if (!bTassoDebitore)
        principale->addWidget(
            new QLabel(QStringLiteral("(N.B.: per inserire i tassi \"debitori\" (per capitale "
                                      "negativo) utilizzare il successivo quadro 23)"),
                       this));

    auto *periodo = new QHBoxLayout;
    txtDal = CreaCampoDataPratica(this, QStringLiteral("txtDal"));
    // The start date is the editor's to decide: mostra writes it and leggiCampi does not read it
    // back, so the box must stay closed to typing.
    txtDal->setReadOnly(true);
    txtDal->setStyleSheet(QStringLiteral("color: rgb(192,192,192)"));
    txtAl = CreaCampoDataPratica(this, QStringLiteral("txtAl"));
    txtAl->installEventFilter(this);
    auto *cmdCalendarioAl = new QPushButton(QStringLiteral("..."), this);
    cmdCalendarioAl->setObjectName(QStringLiteral("cmdCalendarioAl"));
    // The calendar opens by its own click only, never as the window's
    // default button on an Enter meant for another control.
    cmdCalendarioAl->setAutoDefault(false);
    connect(cmdCalendarioAl, &QPushButton::clicked, this, [this] { ApriCalendario(txtAl); });
    optEuro = new QRadioButton(QStringLiteral("Euro"), this);
    optLire = new QRadioButton(QStringLiteral("Lire"), this);
    // Enter on the currency moves on to the amounts, as in the boxes.
    optEuro->installEventFilter(this);
    optLire->installEventFilter(this);
    periodo->addWidget(new QLabel(QStringLiteral("Periodo: dal"), this));
    periodo->addWidget(txtDal);
    periodo->addWidget(new QLabel(QStringLiteral("al"), this));
    periodo->addWidget(txtAl);
    periodo->addWidget(cmdCalendarioAl);
    periodo->addSpacing(20);
    periodo->addWidget(new QLabel(QStringLiteral("Valuta"), this));
    periodo->addWidget(optEuro);
    periodo->addWidget(optLire);
    periodo->addStretch();
    principale->addLayout(periodo);

    auto *box = new QGroupBox(QStringLiteral("Scaglioni di \"Capitale\""), this);
    auto *g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("Tassi"), box), 0, 4);
    // One pass per bracket, k from 0 to 3. Object names count from 1, so k = 0 gives
    // txtImportoMinimo1, and the grid row is k + 1 because row 0 holds the heading.
    for (int k = 0; k < 4; ++k) {
        txtImportoMinimo[size_t(k)] = new QLineEdit(box);
        txtImportoMassimo[size_t(k)] = new QLineEdit(box);
        txtTasso[size_t(k)] = new QLineEdit(box);
        cmdSenzaMassimo[size_t(k)] = new QPushButton(box);
        txtImportoMinimo[size_t(k)]->setObjectName(QStringLiteral("txtImportoMinimo%1").arg(k + 1));
        txtImportoMassimo[size_t(k)]->setObjectName(QStringLiteral("txtImportoMassimo%1").arg(k + 1));
        txtTasso[size_t(k)]->setObjectName(QStringLiteral("txtTasso%1").arg(k + 1));
        // Minima up to 999.999.999.999, maxima up to 9.999.999.999.999 (the
        // open-ended bracket); lire have no decimals: typed ones are rounded
        // off, never run into the number.
        const auto avvisa = [](const QString &messaggio) { ::MsgAttenzione(messaggio); };
        // The validators start with two decimals and the euro mark; mostra later sets the decimals
        // to suit the editor's currency.
        auto *vMinimo = NumberValidator::install(txtImportoMinimo[size_t(k)], limiti::Importo(2, true),
                                                 avvisa, NumberValidator::WideEnough, QStringLiteral("€ "));
        auto *vMassimo =
            NumberValidator::install(txtImportoMassimo[size_t(k)], limiti::ImportoScaglione(2, true), avvisa,
                                     NumberValidator::WideEnough, QStringLiteral("€ "));
        // A box left shows what it read, as the summary will keep it; lire
        // rounded off say so.
        for (QLineEdit *importo : {txtImportoMinimo[size_t(k)], txtImportoMassimo[size_t(k)]})
            connect(importo, &QLineEdit::editingFinished, this, [this, importo] {
                // mostra may disable the box that has the focus, which makes it lose the focus and
                // emit editingFinished; that is not the user leaving it.
                if (m_aggiornamento)
                    return;
                const bool euro = m_editor.euro;
                // The notice has to be worked out before setText, since the next statement
                // replaces the typed decimals with the rounded figure. In euro the string stays
                // empty and no message follows.
                const QString avviso = euro ? QString() : AvvisoLireArrotondate(numero(importo));
                importo->setText((euro ? QStringLiteral("€ ") : QStringLiteral("L ")) +
                                 TestoImporto(ImportoNellaValuta(numero(importo), euro), euro));
                if (!avviso.isEmpty())
                    MsgInformazione(avviso);
            });
        // Bracket k takes slots 2k and 2k + 1, minimum then maximum: the third bracket (k = 2)
        // fills 4 and 5, and four brackets fill the eight slots exactly.
        m_validatoriImporto[size_t(2 * k)] = vMinimo;
        m_validatoriImporto[size_t(2 * k + 1)] = vMassimo;
        // A rate has no currency, so its validator is not kept with those of the amounts and its
        // decimals stay the same when the currency changes.
        NumberValidator::install(txtTasso[size_t(k)], limiti::Tasso(kDecimaliTasso), avvisa,
                                 NumberValidator::ShowFigureOnLeave | NumberValidator::WideEnough);
        for (QLineEdit *e :
             {txtImportoMinimo[size_t(k)], txtImportoMassimo[size_t(k)], txtTasso[size_t(k)]}) {
            e->setAlignment(Qt::AlignRight);
            e->installEventFilter(this);
            // A figure here is typed over whole, as in the guided entry.
            CifraProposta::Applica(e);
            if (bTassoDebitore)
                e->setStyleSheet(QStringLiteral("color: red"));
        }
        g->addWidget(new QLabel(QStringLiteral("da"), box), k + 1, 0);
        g->addWidget(txtImportoMinimo[size_t(k)], k + 1, 1);
        g->addWidget(new QLabel(QStringLiteral("a"), box), k + 1, 2);
        g->addWidget(txtImportoMassimo[size_t(k)], k + 1, 3);
        g->addWidget(txtTasso[size_t(k)], k + 1, 4);
        g->addWidget(cmdSenzaMassimo[size_t(k)], k + 1, 5);
        connect(cmdSenzaMassimo[size_t(k)], &QPushButton::clicked, this,
                [this, k] { esegui([this, k] { m_editor.SenzaMassimo(k); }); });
        // Only the first three brackets have another after them, so a new maximum in the fourth is
        // not passed to the editor here. This connection comes after the formatting one, and Qt
        // calls slots in the order they were connected: the editor reads the figure already
        // rounded.
        if (k < 3)
            connect(txtImportoMassimo[size_t(k)], &QLineEdit::editingFinished, this, [this, k] {
                if (m_aggiornamento)
                    return;
                esegui([this, k] { m_editor.MassimoCambiato(k); });
            });
    }
    principale->addWidget(box);

    principale->addWidget(new QLabel(QStringLiteral("Quadro di riepilogo"), this));
    // The column order must match the list of cells built in mostra. The first and last columns,
    // the identifier and the currency, are filled like the others but hidden.
    grdScaglioni = new QTableWidget(0, 7, this);
    grdScaglioni->setHorizontalHeaderLabels({QStringLiteral("IDScaglione"), QStringLiteral("Dal"),
                                             QStringLiteral("Al"), QStringLiteral("Importo minimo"),
                                             QStringLiteral("Importo massimo"), QStringLiteral("Tasso"),
                                             QStringLiteral("Valuta")});
    grdScaglioni->setColumnHidden(0, true);
    grdScaglioni->setColumnHidden(6, true);
    grdScaglioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdScaglioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdScaglioni->setSelectionMode(QAbstractItemView::SingleSelection);
    grdScaglioni->verticalHeader()->hide();
    principale->addWidget(grdScaglioni, 1);

    auto *pulsanti = new QHBoxLayout;
    imgHelp = new QPushButton(QStringLiteral("?"), this);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setToolTip(QStringLiteral("Guida"));
    imgHelp->setFixedWidth(28);
    imgHelp->setAutoDefault(false);
    imgHelp->setFocusPolicy(Qt::NoFocus);
    connect(imgHelp, &QPushButton::clicked, this,
            [this] { MostraGuidaContesto(this, QStringLiteral("main"), 3416); });
    // The help button shows unless the preference says otherwise, both when no value is stored and
    // when reading it throws.
    bool aiuto = true;
    try {
        aiuto = LeggiPreferenza(QStringLiteral("MostraPulsantiAiuto"), dao::Variant(true)).toBool();
    } catch (const std::exception &) {
        // Without the preferences the help stays on view.
    }
    imgHelp->setVisible(aiuto);
    pulsanti->addWidget(imgHelp);
    cmdProsegui = new QPushButton(QStringLiteral("Prosegui /\r\nAltro periodo"), this);
    cmdTermina = new QPushButton(QStringLiteral("Prosegui\r\nFine inserimento"), this);
    cmdModifica = new QPushButton(QStringLiteral("Modifica"), this);
    cmdCancella = new QPushButton(QStringLiteral("Cancella periodo"), this);
    cmdCancellaTutto = new QPushButton(QStringLiteral("Cancella tutto"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla questo\r\nperiodo"), this);
    for (QPushButton *b : {cmdProsegui, cmdTermina, cmdModifica, cmdCancella, cmdCancellaTutto, cmdAnnulla}) {
        b->setText(b->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        pulsanti->addWidget(b);
    }
    principale->addLayout(pulsanti);
    // Towards the accept buttons the date is checked by their command, once;
    // the other buttons drop or replace the period being typed, so their
    // click goes on after a refused date.
    ControllaAllUscita(
        txtAl,
        [this] {
            // A date the window itself is rewriting, or one in a disabled box, is not the user's
            // to correct, so leaving it is accepted without a check.
            if (m_aggiornamento || !txtAl->isEnabled())
                return true;
            if (RimettiDataIncompleta(txtAl))
                return false;
            // Only the date goes to the editor here, not the whole form: the amounts are read when
            // a command runs. The text is written back after the check because the editor may have
            // changed it, and the flag covers that write.
            m_editor.txtAl = TestoCampoData(txtAl);
            const bool ok = m_editor.ConvalidaAl();
            m_aggiornamento = true;
            txtAl->setText(m_editor.txtAl);
            m_aggiornamento = false;
            return ok;
        },
        {cmdProsegui, cmdTermina}, ClicRifiutato::Prosegue);

    // The signal is clicked and not toggled: mostra sets these buttons from code, which emits
    // toggled but not clicked, so a redraw cannot start another currency change.
    connect(optEuro, &QRadioButton::clicked, this, [this] { esegui([this] { m_editor.ClicValuta(true); }); });
    connect(optLire, &QRadioButton::clicked, this,
            [this] { esegui([this] { m_editor.ClicValuta(false); }); });
    connect(cmdProsegui, &QPushButton::clicked, this, [this] { prosegui(); });
    // Unlike the plain commands, this one puts the cursor back on the end date, where typing a
    // period begins.
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] {
        esegui([this] { m_editor.Annulla(); });
        txtAl->setFocus();
    });
    connect(cmdModifica, &QPushButton::clicked, this, [this] { esegui([this] { m_editor.Modifica(); }); });
    connect(cmdCancella, &QPushButton::clicked, this, [this] { esegui([this] { m_editor.Cancella(); }); });
    connect(cmdCancellaTutto, &QPushButton::clicked, this,
            [this] { esegui([this] { m_editor.CancellaTutto(); }); });
    // This does not use esegui because the write may throw, and the window must be redrawn on
    // failure too. Each way out restores the cursor before showing a message, then calls mostra so
    // the boxes agree with the editor. After an exception the window stays open with the data
    // still in it.
    connect(cmdTermina, &QPushButton::clicked, this, [this] {
        leggiCampi();
        bool fatto = false;
        CursoreAttesa();
        try {
            fatto = m_editor.Termina();
        } catch (const ScritturaRifiutata &e) {
            CursoreNormale();
            MsgAttenzione(e.description());
            mostra();
            return;
        } catch (const dao::DaoError &e) {
            CursoreNormale();
            MsgErrore(QStringLiteral("Gli scaglioni non sono stati registrati:\rErrore #%1 - %2")
                          .arg(e.number())
                          .arg(e.description()));
            mostra();
            return;
        }
        CursoreNormale();
        mostra();
        // A false result without an exception means the editor did not finish: the window stays
        // open and the user goes back to the end date.
        if (fatto)
            accept();
        else
            txtAl->setFocus();
    });

    // The size is taken from the free area of the primary screen, without task bars: 1920 by 1040
    // gives 1536 by 832. With no screen reported the size is left alone and the window is only
    // centred.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            w->resize(int(r.width() * 0.8), int(r.height() * 0.8));
        }
        CentraForm(w);
    });
}

// The dates are only stored in the editor as text; nothing is checked or redrawn here. The end
// date can change later through CorrezioneDataFinale.
void Scaglioni::ImpostaDatePratica(const QString &inizio, const QString &fine)
{
    m_editor.dataInizioPratica = inizio;
    m_editor.dataFinePratica = fine;
}

// Here the editor is filled first and the boxes follow. Calling leggiCampi before mostra would
// overwrite the loaded brackets with the contents of the boxes. What the load throws is not caught
// and reaches the caller.
void Scaglioni::Carica()
{
    m_editor.Carica();
    mostra();
    txtAl->setFocus();
}

void Scaglioni::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // "Dal" and "Al" a sixth of the width each, the amounts a quarter, the rate the rest.
    const int w = grdScaglioni->viewport()->width();
    // For a grid 900 pixels wide the dates get 150 each, the amounts 225 each and the rate the
    // remaining 150. Taking the rate as the remainder absorbs what the truncation to int drops;
    // below 40 pixels it stops shrinking and the columns exceed the view.
    const int data = int(w * 0.16669292), importo = int(w * 0.25);
    grdScaglioni->setColumnWidth(1, data);
    grdScaglioni->setColumnWidth(2, data);
    grdScaglioni->setColumnWidth(3, importo);
    grdScaglioni->setColumnWidth(4, importo);
    grdScaglioni->setColumnWidth(5, std::max(40, w - 2 * data - 2 * importo));
}

// The same cycle as esegui, followed by the move to the end date, which happens whatever the
// editor decided.
void Scaglioni::prosegui()
{
    leggiCampi();
    m_editor.Prosegui();
    mostra();
    // A new period starts from its end date, as does a refused one: its
    // date selected, to be typed over.
    RifiutaCasella(txtAl);
}

// The reading must come first, or mostra would wipe what was typed since the last command. If f
// throws, mostra does not run and the boxes keep their text.
template <typename F> void Scaglioni::esegui(F &&f)
{
    leggiCampi();
    f();
    mostra();
}

// Copies the form into the editor. It does nothing during a redraw, when some boxes already hold
// new values and others still hold old ones.
void Scaglioni::leggiCampi()
{
    if (m_aggiornamento)
        return;
    m_editor.txtAl = TestoCampoData(txtAl);
    for (int k = 0; k < 4; ++k) {
        auto &f = m_editor.fasce[size_t(k)];
        // The currency is the editor's, not that of the radio buttons. On a click on "Lire" the
        // button has already changed, but the figures in the boxes are still in euro and must be
        // read as such before ClicValuta runs.
        f.minimo = ImportoNellaValuta(numero(txtImportoMinimo[size_t(k)]), m_editor.euro);
        // With no maximum set by the user, the figure in the box is the editor's own, so it is not
        // read back.
        if (!f.senzaMassimo)
            f.massimo = ImportoNellaValuta(numero(txtImportoMassimo[size_t(k)]), m_editor.euro);
        f.tasso = numero(txtTasso[size_t(k)]);
    }
    // The table allows a single selected row, so the first is the only one; -1 tells the editor
    // that none is selected.
    const auto sel = grdScaglioni->selectionModel()->selectedRows();
    m_editor.selezionata = sel.isEmpty() ? -1 : sel.first().row();
}

// Redraws every box, button and summary row from the editor. It only reads the editor, through a
// const reference, so it can be repeated at will.
void Scaglioni::mostra()
{
    m_aggiornamento = true;
    const entry::EditorScaglioni &e = m_editor;
    txtDal->setText(e.txtDal);
    txtAl->setText(e.txtAl);
    txtAl->setEnabled(!e.alBloccato);
    // The two buttons exclude each other, and Qt ignores unchecking the one that is checked. For
    // lire the first call therefore changes nothing and the second, by checking "Lire", clears
    // "Euro".
    optEuro->setChecked(e.euro);
    optLire->setChecked(!e.euro);
    const QString marca = e.euro ? QStringLiteral("€ ") : QStringLiteral("L ");
    // The decimals are set before the texts, so that each new figure meets a validator already
    // adjusted to its currency.
    for (NumberValidator *v : m_validatoriImporto)
        v->setDecimals(DecimaliValuta(e.euro));
    for (int k = 0; k < 4; ++k) {
        const auto &f = e.fasce[size_t(k)];
        txtImportoMinimo[size_t(k)]->setText(marca + TestoImporto(f.minimo, e.euro));
        txtImportoMassimo[size_t(k)]->setText(marca + TestoImporto(f.massimo, e.euro));
        txtTasso[size_t(k)]->setText(Format(f.tasso, QStringLiteral("##0.00")));
        txtImportoMassimo[size_t(k)]->setEnabled(f.abilitata);
        txtTasso[size_t(k)]->setEnabled(f.abilitata);
        cmdSenzaMassimo[size_t(k)]->setEnabled(f.pulsanteAbilitato);
        cmdSenzaMassimo[size_t(k)]->setText(f.senzaMassimo
                                                ? QStringLiteral("Importo massimo\nnon predefinito")
                                                : QStringLiteral("Non predefinire\nimporto massimo"));
    }
    grdScaglioni->setRowCount(int(e.righe.size()));
    for (int r = 0; r < e.righe.size(); ++r) {
        const auto &riga = e.righe.at(r);
        const QStringList celle{riga.id,      riga.dal,   riga.al,    riga.minimo,
                                riga.massimo, riga.tasso, riga.valuta};
        for (int c = 0; c < 7; ++c) {
            auto *it = new QTableWidgetItem(celle.at(c));
            if (c >= 3 && c <= 5)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one being replaced, so refilling the same
            // cells at each redraw leaks nothing.
            grdScaglioni->setItem(r, c, it);
        }
    }
    // The selection is rebuilt from the editor's index, which leggiCampi took from the table: a
    // row chosen by the user survives a command unless the editor changes the index. An index past
    // the last row, as after a deletion, selects nothing.
    grdScaglioni->clearSelection();
    if (e.selezionata >= 0 && e.selezionata < e.righe.size())
        grdScaglioni->selectRow(e.selezionata);
    m_aggiornamento = false;
}

// Serves the boxes and currency buttons that installed it. Enter acts like Tab, and returning true
// stops the key there, so it cannot also press the dialog's default button. Moving the focus still
// makes the box left emit editingFinished, so its formatting runs.
bool Scaglioni::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The editor's warnings arrive here. The leading :: picks the free function; without it the method
// would call itself without end.
void Scaglioni::MsgAttenzione(const QString &testo)
{
    ::MsgAttenzione(testo);
}

bool Scaglioni::Domanda(const QString &testo)
{
    return DomandaSiNo(this, testo);
}

// The editor calls this when the case's end date has to be corrected. The dialog class has the
// same name as this method, hence the :: in front of it.
void Scaglioni::CorrezioneDataFinale(const QString &data)
{
    ::CorrezioneDataFinale dlg(this);
    dlg.strNuovaData = data;
    // On confirmation the editor takes the new date first, then the caller is told, if it has set
    // its function. Without that function the change stays inside this window.
    dlg.conferma = [this](const QString &nuova) {
        m_editor.dataFinePratica = nuova;
        if (correzioneDataFinale)
            correzioneDataFinale(nuova);
    };
    EseguiDialogo(dlg);
}
