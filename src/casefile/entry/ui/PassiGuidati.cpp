// The guided data entry's page of the case window: the step panels, the
// summary of the answers and the buttons that walk them. The widgets are
// views of the entry's state (GuidaInserimento): aggiornaVista() draws them
// from it, and every edit of a widget goes into it at once.

#include "casefile/entry/ui/DatiPratica.h"

#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ui/CifraProposta.h"
#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Finestre.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/UscitaCampo.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/grid/NumberValidator.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/sys/Settings.h"
#include "startup/costanti/Costanti.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace entry;

namespace
{
QString righe(QString t)
{
    return t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The number an amount or rate box holds; 0 when empty or unreadable.
double leggiImporto(const QLineEdit *e)
{
    return NumberValidator::valueOf(e);
}

// The box being left (or read by a command while the focus stays in it).
const QLineEdit *casellaLasciata = nullptr;

// A box shows the state's number in its format, except while the user is
// typing the number the state keeps (with the box's `decimali`): the typed
// text then stays as it is.
void mostraNumero(QLineEdit *e, double valore, const QString &testo, int decimali = 4)
{
    if (e->hasFocus() && e != casellaLasciata && RoundHalfAwayFromZero(leggiImporto(e), decimali) == valore)
        return;
    if (e->text() != testo)
        e->setText(testo);
}

void mostraTesto(QLabel *l, const QString &testo)
{
    if (l->text() != testo)
        l->setText(testo);
}
} // namespace

QWidget *DatiPratica::costruisciSchedaInserimento()
{
    auto *pagina = new QWidget(this);
    auto *l = new QVBoxLayout(pagina);

    auto *alto = new QHBoxLayout;
    pannelli = new QStackedWidget(pagina);
    for (int k = 0; k <= PASSO_FINALE; ++k)
        pannelli->addWidget(costruisciPannello(k));
    pannelli->setFrameShape(QFrame::StyledPanel);
    // Step 10 keeps the height its index series give it when it shows the
    // yields of a greater damage instead: the summary box below stays where
    // it is for the rest of the window's life.
    QWidget *indici = pannelli->widget(9);
    indici->ensurePolished();
    for (QWidget *w : indici->findChildren<QWidget *>())
        w->ensurePolished();
    indici->setMinimumHeight(indici->minimumSizeHint().height());
    alto->addWidget(pannelli, 1);

    auto *nav = new QVBoxLayout;
    auto pulsante = [this](int i, const QString &testo) {
        auto *b = new QPushButton(testo, this);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        b->setMinimumWidth(150);
        cmdMenu_Nuovo[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Premi(i); });
        return b;
    };
    nav->addWidget(pulsante(0, QStringLiteral("I&ndietro")));
    nav->addWidget(pulsante(1, QStringLiteral("&Avanti")));
    nav->addWidget(pulsante(2, QStringLiteral("Prosegui\n&Fine inserimento")));
    nav->addStretch();
    lblControlloInCorso = new QLabel(QStringLiteral("Controllo dei dati in corso..."), pagina);
    ProgressBar = new QProgressBar(pagina);
    ProgressBar->setRange(0, 34);
    lblControlloInCorso->hide();
    ProgressBar->hide();
    nav->addWidget(lblControlloInCorso);
    nav->addWidget(ProgressBar);
    alto->addLayout(nav);
    l->addLayout(alto, 1);

    // The summary of the answers: rows 0-14 on the left, 15-34 on the right.
    auto *riepilogo = new QGroupBox(QStringLiteral(" Riepilogo dei dati inseriti "), pagina);
    auto *g = new QGridLayout(riepilogo);
    g->setVerticalSpacing(1);
    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        lblPannello[size_t(k)] = new QLabel(CaptionRiepilogo().at(k), riepilogo);
        lblValore[size_t(k)] = new QLabel(riepilogo);
        lblValore[size_t(k)]->setStyleSheet(QStringLiteral("color: #000080"));
        // A long answer wraps in its column: the box never grows wider than
        // the window and never scrolls sideways, which would hide the step
        // numbers of the left column on a small screen.
        lblValore[size_t(k)]->setWordWrap(true);
        // A click on a row is a command: to its step.
        for (QLabel *lab : {lblPannello[size_t(k)], lblValore[size_t(k)]}) {
            lab->installEventFilter(this);
            ClicComando(lab);
        }
        const int colonna = k < 15 ? 0 : 2;
        const int riga = k < 15 ? k : k - 15;
        g->addWidget(lblPannello[size_t(k)], riga, colonna);
        g->addWidget(lblValore[size_t(k)], riga, colonna + 1);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->addWidget(pulsanteAiuto(riepilogo, CONTESTO_RIEPILOGO), 0, 4, Qt::AlignTop | Qt::AlignRight);
    m_scorrimentoRiepilogo = new QScrollArea(pagina);
    m_scorrimentoRiepilogo->setWidget(riepilogo);
    m_scorrimentoRiepilogo->setWidgetResizable(true);
    m_scorrimentoRiepilogo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->addWidget(m_scorrimentoRiepilogo, 1);
    return pagina;
}

QWidget *DatiPratica::costruisciPannello(int k)
{
    auto *p = new QWidget(pannelli);
    auto *l = new QVBoxLayout(p);
    auto *domanda = new QLabel(righe(DomandaPasso(k)), p);
    domanda->setWordWrap(true);
    QFont f = domanda->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    domanda->setFont(f);
    if (k == 9)
        lblDomandaIndici = domanda;
    const int contesto = ContestoGuidaPasso(k);
    if (contesto > 0) {
        auto *riga = new QHBoxLayout;
        riga->addWidget(domanda, 1);
        riga->addWidget(pulsanteAiuto(p, contesto), 0, Qt::AlignTop);
        l->addLayout(riga);
    } else {
        l->addWidget(domanda);
    }

    auto invio = [this](QWidget *w) { w->installEventFilter(this); };
    const QStringList opz = CaptionOpzioni(k);
    if (!opz.isEmpty()) {
        auto *gruppo = new QButtonGroup(p);
        for (int i = 0; i < opz.size(); ++i) {
            auto *r = new QRadioButton(opz.at(i), p);
            r->setObjectName(QStringLiteral("opt%1_%2").arg(k).arg(i));
            gruppo->addButton(r, i);
            opzioni[size_t(k)] << r;
            l->addWidget(r);
            invio(r);
        }
        gruppi[size_t(k)] = gruppo;
        // Toggled rather than clicked: the arrow keys select an option too.
        connect(gruppo, &QButtonGroup::idToggled, this, [this, k](int id, bool scelta) {
            if (m_aggiornamento || !scelta)
                return;
            EseguiAzione([&] { m_guida->ClicOpzione(k, id); });
            aggiornaVista();
            // The fixed rate is typed at once (after the option has taken the
            // focus that the arrow keys give it).
            if ((k == 16 || k == 24) && txtTasso1[size_t(k == 24)]->isVisible() && m_guida->Attiva())
                QTimer::singleShot(0, txtTasso1[size_t(k == 24)], [e = txtTasso1[size_t(k == 24)]] {
                    if (e->isVisible())
                        e->setFocus();
                });
        });
    }
    auto riga = [&](const QString &etichetta, QWidget *w) {
        auto *h = new QHBoxLayout;
        if (!etichetta.isEmpty())
            h->addWidget(new QLabel(etichetta, p));
        h->addWidget(w);
        h->addStretch();
        l->addLayout(h);
    };
    // An amount or rate box writes what is typed into the entry's state and
    // shows it in its format when the user leaves it.
    auto importo = [&](const QString &nome, GuidaInserimento::Casella casella, bool debitore) {
        auto *e = new QLineEdit(p);
        e->setObjectName(nome);
        e->setAlignment(Qt::AlignRight);
        // The amounts of steps 0 and 1 go up to 999.999.999.999 with the
        // decimals of the case's currency, and show with its mark; the
        // rates, points and floors are rates. No sign.
        const bool importo =
            casella == GuidaInserimento::Casella::Capitale || casella == GuidaInserimento::Casella::Precetto;
        // Lire have no decimals: typed ones are rounded off, never run into the number.
        auto *v = NumberValidator::install(
            e, importo ? limiti::Importo(2, true) : limiti::TassoPratica(),
            [](const QString &messaggio) { MsgAttenzione(messaggio); }, NumberValidator::WideEnough,
            importo ? strSimboloEuro + QStringLiteral(" ") : QString());
        if (importo)
            m_validatoriImporto[casella == GuidaInserimento::Casella::Capitale ? 0 : 1] = v;
        invio(e);
        CifraProposta::Applica(e);
        connect(e, &QLineEdit::textChanged, this, [this, e, casella, debitore] {
            // A figure still being typed ("12 3") is none: the case keeps the
            // one it had until the box is left or read by a command.
            if (m_aggiornamento || NumberValidator::unfinished(e))
                return;
            EseguiAzione([&] { m_guida->ScriviImporto(casella, debitore, leggiImporto(e)); });
            aggiornaVista();
        });
        connect(e, &QLineEdit::editingFinished, this, [this, e, importo] {
            if (m_aggiornamento)
                return;
            // The amount kept is rounded to whole lire: the box says so once, as it leaves.
            const QString avviso =
                importo && m_guida->c.optValuta == 0 ? AvvisoLireArrotondate(leggiImporto(e)) : QString();
            // Left, the box shows its figure in its form, though a command
            // that read it left the focus in it.
            casellaLasciata = e;
            aggiornaVista();
            casellaLasciata = nullptr;
            if (!avviso.isEmpty())
                MsgInformazione(avviso);
        });
        return e;
    };
    using C = GuidaInserimento::Casella;
    switch (k) {
    case 0: {
        txtCapitale = importo(QStringLiteral("txtCapitale"), C::Capitale, false);
        riga(QString(), txtCapitale);
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Valuta:"), p));
        for (int i = 0; i < 2; ++i) {
            auto *r = new QRadioButton(i == 0 ? QStringLiteral("Lire") : QStringLiteral("Euro"), p);
            optValuta << r;
            h->addWidget(r);
            connect(r, &QRadioButton::toggled, this, [this, i](bool scelta) {
                if (m_aggiornamento || !scelta)
                    return;
                EseguiAzione([&] { m_guida->ClicValuta(i); });
                aggiornaVista();
                // The amount is typed next, in the currency just chosen.
                if (m_guida->Attiva() && isVisible())
                    txtCapitale->setFocus(Qt::OtherFocusReason);
            });
        }
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 1:
        txtPrecetto = importo(QStringLiteral("txtPrecetto"), C::Precetto, false);
        riga(QString(), txtPrecetto);
        break;
    case 2:
    case 3: {
        QLineEdit *&campo = k == 2 ? txtDataInizio : txtDataFine;
        campo =
            CreaCampoDataPratica(p, k == 2 ? QStringLiteral("txtDataInizio") : QStringLiteral("txtDataFine"));
        invio(campo);
        ControllaAllUscita(campo, [this, campo] { return uscitaData(campo); });
        connect(campo, &QLineEdit::textChanged, this, [this, campo] {
            if (m_aggiornamento)
                return;
            EseguiAzione([&] { m_guida->ScriviData(campoData(campo), TestoCampoData(campo)); });
            aggiornaVista();
        });
        auto *cal = new QPushButton(QStringLiteral("..."), p);
        cal->setToolTip(QStringLiteral("Calendario"));
        connect(cal, &QPushButton::clicked, this, [campo] { ApriCalendario(campo); });
        auto *h = new QHBoxLayout;
        h->addWidget(campo);
        h->addWidget(cal);
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 9:
        lblRendimenti = new QLabel(p);
        lblRendimenti->setObjectName(QStringLiteral("lblRendimenti"));
        lblRendimenti->hide();
        l->addWidget(lblRendimenti);
        break;
    case 15:
    case 23:
        lblTassoAnnuale[size_t(k == 23)] = new QLabel(p);
        l->addWidget(lblTassoAnnuale[size_t(k == 23)]);
        break;
    case 16:
    case 24: {
        const size_t i = size_t(k == 24);
        lblTasso1[i] = new QLabel(p);
        txtTasso1[i] = importo(QStringLiteral("txtTasso1_%1").arg(i), C::Tasso1, i == 1);
        // Leaving the box makes its rate the case's rate.
        connect(txtTasso1[i], &QLineEdit::editingFinished, this, [this, i] {
            if (m_aggiornamento)
                return;
            EseguiAzione([&] { m_guida->ConvalidaTasso1(i == 1); });
            aggiornaVista();
        });
        auto *h = new QHBoxLayout;
        h->addWidget(lblTasso1[i]);
        h->addWidget(txtTasso1[i]);
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 17:
    case 25: {
        const size_t i = size_t(k == 25);
        lstTasso[i] = new QListWidget(p);
        lstTasso[i]->setObjectName(QStringLiteral("lstTasso%1").arg(i));
        for (const QString &t : arrDescrizioniTassiEstese)
            lstTasso[i]->addItem(t);
        invio(lstTasso[i]);
        connect(lstTasso[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
            if (m_aggiornamento || row < 0)
                return;
            EseguiAzione([&] { m_guida->SelezioneListaTasso(i == 1, row); });
            aggiornaVista();
            // The free rate is typed next.
            if (m_guida->Attiva() && m_scheda == 0 && txtTassoConvenzionale[i]->isVisible())
                txtTassoConvenzionale[i]->setFocus(Qt::OtherFocusReason);
        });
        l->addWidget(lstTasso[i], 1);
        if (i == 0) {
            auto *gruppo = new QButtonGroup(p);
            // On two lines each: on one they would widen the window past a small screen.
            const QString testi[2] = {
                QStringLiteral(
                    "Omissione contributiva (sanzione civile al tasso di riferimento + 5,5 punti,\n"
                    "al massimo il 40% dei contributi)"),
                QStringLiteral("Evasione contributiva (sanzione civile del 30% annuo,\nal massimo il 60% dei "
                               "contributi)")};
            for (int s = 0; s < 2; ++s) {
                optSanzioni[size_t(s)] = new QRadioButton(testi[s], p);
                optSanzioni[size_t(s)]->setObjectName(QStringLiteral("optSanzioni_%1").arg(s));
                gruppo->addButton(optSanzioni[size_t(s)], s);
                l->addWidget(optSanzioni[size_t(s)]);
                invio(optSanzioni[size_t(s)]);
            }
            connect(gruppo, &QButtonGroup::idToggled, this, [this](int id, bool scelta) {
                if (m_aggiornamento || !scelta)
                    return;
                EseguiAzione([&] { m_guida->SceltaSanzioni(id); });
                aggiornaVista();
            });
        }
        lblFamiglia[i] = new QLabel(p);
        // A Euribor rate's name with its quotation wraps rather than widen the window.
        lblFamiglia[i]->setWordWrap(true);
        l->addWidget(lblFamiglia[i]);
        lblTassoConvenzionale[i] =
            new QLabel(i == 0 ? QStringLiteral("Tasso percentuale creditore: (alla data iniziale)")
                              : QStringLiteral("Tasso percentuale debitore: (alla data iniziale)"),
                       p);
        txtTassoConvenzionale[i] =
            importo(QStringLiteral("txtTassoConvenzionale%1").arg(i), C::TassoConvenzionale, i == 1);
        auto *h = new QHBoxLayout;
        h->addWidget(lblTassoConvenzionale[i]);
        h->addWidget(txtTassoConvenzionale[i]);
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 20:
    case 27:
        txtPunti[size_t(k == 27)] = importo(QStringLiteral("txtPunti%1").arg(int(k == 27)), C::Punti, k == 27);
        riga(QString(), txtPunti[size_t(k == 27)]);
        break;
    case 21:
    case 28:
        txtTassoMin[size_t(k == 28)] =
            importo(QStringLiteral("txtTassoMin%1").arg(int(k == 28)), C::TassoMinimo, k == 28);
        riga(QString(), txtTassoMin[size_t(k == 28)]);
        break;
    case 31: {
        // The last day of capitalisation (bank accounts: 31-12-2013).
        txtFineCapitalizzazione = CreaCampoDataPratica(p, QStringLiteral("txtFineCapitalizzazione"));
        invio(txtFineCapitalizzazione);
        // Checked as the dates of steps 2 and 3 are, except when the user
        // chooses "no capitalisation", which makes the day irrelevant.
        ControllaAllUscitaTranneScelta(
            txtFineCapitalizzazione, [this] { return uscitaData(txtFineCapitalizzazione); },
            opzioni[31].isEmpty() ? nullptr : opzioni[31].first());
        connect(txtFineCapitalizzazione, &QLineEdit::textChanged, this, [this] {
            if (m_aggiornamento)
                return;
            EseguiAzione([&] {
                m_guida->ScriviData(GuidaInserimento::CampoData::FineCapitalizzazione,
                                    TestoCampoData(txtFineCapitalizzazione));
            });
            aggiornaVista();
        });
        riga(QStringLiteral("Capitalizzazione fino al (vuota: per tutto il periodo):"), txtFineCapitalizzazione);
        break;
    }
    case 34:
        grdCategorie = new QTableWidget(0, 4, p);
        grdCategorie->setObjectName(QStringLiteral("grdCategorie"));
        grdCategorie->setHorizontalHeaderLabels({QStringLiteral("IDCategoria"), QStringLiteral("Categoria"),
                                                 QStringLiteral("Valida dal"), QStringLiteral("Fino al")});
        grdCategorie->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdCategorie->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdCategorie->setSelectionMode(QAbstractItemView::SingleSelection);
        grdCategorie->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        grdCategorie->verticalHeader()->hide();
        invio(grdCategorie);
        // The category is the row the user selects, with the mouse or the
        // keys; the row the grid makes current as it takes the focus is no
        // one's choice, so the grid starts with none.
        grdCategorie->setCurrentIndex(QModelIndex());
        connect(grdCategorie, &QTableWidget::itemSelectionChanged, this, [this] {
            if (m_aggiornamento)
                return;
            const auto scelte = grdCategorie->selectionModel()->selectedRows();
            if (scelte.isEmpty())
                return;
            const int row = scelte.first().row();
            EseguiAzione([&] { m_guida->ClicCategoria(row); });
            aggiornaVista();
        });
        connect(grdCategorie, &QTableWidget::cellClicked, this, [this](int row, int) {
            if (m_aggiornamento)
                return;
            EseguiAzione([&] { m_guida->ClicCategoria(row); });
            aggiornaVista();
        });
        connect(grdCategorie, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Premi(1); });
        l->addWidget(grdCategorie, 1);
        break;
    default:
        break;
    }
    l->addStretch();
    istruzioni[size_t(k)] = new QLabel(p);
    istruzioni[size_t(k)]->setWordWrap(true);
    istruzioni[size_t(k)]->setStyleSheet(QStringLiteral("color: #303060; background: #f4f4e8; padding: 6px"));
    l->addWidget(istruzioni[size_t(k)]);
    return p;
}

// --- State -> widgets ------------------------------------------------------------------------

void DatiPratica::aggiornaVista()
{
    // Only what differs is written, so that a redraw after each keystroke
    // leaves the caret, the selection and the lists alone.
    const bool prima = m_aggiornamento;
    m_aggiornamento = true;
    const Controlli &c = m_guida->c;
    const StatoGuida &g = m_guida->g;
    const bool euro = c.optValuta != 0;
    if (optValuta[0]->isChecked() == euro || optValuta[1]->isChecked() != euro) {
        optValuta[0]->setChecked(!euro);
        optValuta[1]->setChecked(euro);
    }
    const QString marca = euro ? strSimboloEuro + QStringLiteral(" ") : QStringLiteral("L ");
    for (NumberValidator *v : m_validatoriImporto)
        v->setDecimals(DecimaliValuta(euro));
    mostraNumero(txtCapitale, c.txtCapitale, marca + TestoImporto(c.txtCapitale, euro), DecimaliValuta(euro));
    mostraNumero(txtPrecetto, c.txtPrecetto, c.txtPrecetto == 0 ? QString() : marca + TestoImporto(c.txtPrecetto, euro),
                 DecimaliValuta(euro));
    for (QLineEdit *campo : {txtDataInizio, txtDataFine}) {
        const QString &t = campo == txtDataInizio ? c.txtDataInizio : c.txtDataFine;
        if (TestoCampoData(campo) != t)
            campo->setText(t);
    }
    if (TestoCampoData(txtFineCapitalizzazione) != c.txtFineCapitalizzazione)
        txtFineCapitalizzazione->setText(c.txtFineCapitalizzazione);
    // The day matters only when interest is capitalised.
    if (txtFineCapitalizzazione->isEnabled() != (c.opzione[31] > 0))
        txtFineCapitalizzazione->setEnabled(c.opzione[31] > 0);
    for (int k = 0; k < 36; ++k) {
        QButtonGroup *gr = gruppi[size_t(k)];
        if (!gr)
            continue;
        const auto &bottoni = opzioni[size_t(k)];
        const int scelta = c.opzione[size_t(k)];
        if (gr->checkedId() != scelta) {
            // No option selected needs the group's exclusivity off for a moment.
            gr->setExclusive(false);
            for (int i = 0; i < bottoni.size(); ++i)
                bottoni[i]->setChecked(i == scelta);
            gr->setExclusive(true);
        }
        for (int i = 0; i < bottoni.size(); ++i) {
            const bool attiva = i < c.abilitata[size_t(k)].size() ? c.abilitata[size_t(k)][i] : true;
            if (bottoni[i]->isEnabled() != attiva)
                bottoni[i]->setEnabled(attiva);
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        mostraTesto(lblTassoAnnuale[i], c.lblTassoAnnuale[i]);
        mostraTesto(lblTasso1[i], c.lblTasso1[i]);
        lblTasso1[i]->setVisible(c.txtTasso1Visibile[i]);
        txtTasso1[i]->setVisible(c.txtTasso1Visibile[i]);
        mostraNumero(txtTasso1[i], c.txtTasso1[i], TestoTassoPratica(c.txtTasso1[i]));
        for (int v = 0; v < NUMERO_FAMIGLIE; ++v) {
            QListWidgetItem *it = lstTasso[i]->item(v);
            const Qt::ItemFlags f = c.statoVociTasso[i][size_t(v)] ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                                                                   : Qt::NoItemFlags;
            if (it->flags() != f)
                it->setFlags(f);
        }
        if (lstTasso[i]->currentRow() != c.lstTasso[i])
            lstTasso[i]->setCurrentRow(c.lstTasso[i]);
        mostraTesto(lblFamiglia[i], c.lblFamiglia[i]);
        if (i == 0)
            for (int s = 0; s < 2; ++s) {
                optSanzioni[size_t(s)]->setVisible(c.sanzioniVisibili);
                if (optSanzioni[size_t(s)]->isChecked() != (c.optSanzioni == s))
                    optSanzioni[size_t(s)]->setChecked(c.optSanzioni == s);
            }
        lblTassoConvenzionale[i]->setVisible(c.txtTassoConvenzionaleVisibile[i]);
        txtTassoConvenzionale[i]->setVisible(c.txtTassoConvenzionaleVisibile[i]);
        mostraNumero(txtTassoConvenzionale[i], c.txtTassoConvenzionale[i],
                     TestoTassoPratica(c.txtTassoConvenzionale[i]));
        // Points and floors keep the four decimals of a rate, shown from two.
        mostraNumero(txtPunti[i], c.txtPunti[i], Format(c.txtPunti[i], QStringLiteral("##0.00##")));
        mostraNumero(txtTassoMin[i], c.txtTassoMin[i], Format(c.txtTassoMin[i], QStringLiteral("##0.00##")));
    }
    if (c.categorie != m_categorieMostrate) {
        m_categorieMostrate = c.categorie;
        grdCategorie->setRowCount(int(c.categorie.size()));
        for (int r = 0; r < c.categorie.size(); ++r) {
            const Categoria &cat = c.categorie.at(r);
            const QStringList celle{QString::number(cat.id), cat.nome, cat.dal, cat.al};
            for (int col = 0; col < 4; ++col)
                grdCategorie->setItem(r, col, new QTableWidgetItem(celle.at(col)));
        }
    }
    const auto righeScelte = grdCategorie->selectionModel()->selectedRows();
    const int rigaScelta = righeScelte.isEmpty() ? -1 : righeScelte.first().row();
    if (rigaScelta != c.categoriaCorrente) {
        grdCategorie->clearSelection();
        if (c.categoriaCorrente >= 0)
            grdCategorie->selectRow(c.categoriaCorrente);
    }
    if (c.categoriaCorrente < 0 && grdCategorie->currentIndex().isValid())
        grdCategorie->setCurrentIndex(QModelIndex());

    // Step 9 of a greater damage measured on yields: the yields, no series.
    const bool rendimenti = !c.misuraMaggiorDanno.isEmpty();
    mostraTesto(lblDomandaIndici, righe(rendimenti ? DomandaRendimenti() : DomandaPasso(9)));
    mostraTesto(lblRendimenti, c.misuraMaggiorDanno);
    if (lblRendimenti->isHidden() == rendimenti)
        lblRendimenti->setVisible(rendimenti);
    for (QRadioButton *o : opzioni[9])
        if (o->isHidden() != rendimenti)
            o->setVisible(!rendimenti);

    if (pannelli->currentIndex() != c.pannello)
        pannelli->setCurrentIndex(c.pannello);
    QLabel *istr = istruzioni[size_t(c.pannello)];
    mostraTesto(istr, righe(c.istruzioni));
    istr->setVisible(!c.istruzioni.isEmpty());

    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        const RigaRiepilogo &r = g.righe[size_t(k)];
        QLabel *cap = lblPannello[size_t(k)];
        mostraTesto(cap, m_guida->DidascaliaRiepilogo(k));
        const bool corrente = k == g.marcatore && g.marcatore < PASSO_FINALE;
        const QString stile =
            QStringLiteral("color: %1; %2")
                .arg(r.risposta ? QStringLiteral("black") : lngColoreGrigioScuro.name(),
                     corrente ? QStringLiteral("border: 1px solid #c00000; font-weight: bold") : QString());
        if (cap->styleSheet() != stile)
            cap->setStyleSheet(stile);
        cap->setCursor(r.risposta ? Qt::PointingHandCursor : Qt::ArrowCursor);
        mostraTesto(lblValore[size_t(k)], r.valore);
        if (lblValore[size_t(k)]->toolTip() != r.tooltip)
            lblValore[size_t(k)]->setToolTip(r.tooltip);
    }
    // The current step's row comes into view when the step changes (at step
    // 30 it was below the fold); between changes the user scrolls freely.
    if (g.marcatore != m_rigaRiepilogoInVista && g.marcatore >= 0 && g.marcatore < NUMERO_RIGHE) {
        m_rigaRiepilogoInVista = g.marcatore;
        // Up or down only: the box shows both columns whole.
        QLabel *riga = lblPannello[size_t(g.marcatore)];
        const int y = riga->mapTo(m_scorrimentoRiepilogo->widget(), QPoint(0, 0)).y();
        m_scorrimentoRiepilogo->ensureVisible(0, y + riga->height() / 2, 0, riga->height());
    }
    cmdMenu_Nuovo[0]->setEnabled(g.indietroAbilitato);
    cmdMenu_Nuovo[1]->setEnabled(g.avantiAbilitato);
    cmdMenu_Nuovo[2]->setEnabled(g.fineAbilitato);
    m_aggiornamento = prima;
}

void DatiPratica::fuocoSuPassoCorrente(bool rifiutato)
{
    if (m_scheda != 0 || !m_guida->Attiva())
        return;
    const int k = m_guida->c.pannello;
    // The last day of capitalisation keeps the cursor it has (a date just
    // refused, the return from a message); the step's input is its option.
    if (k == 31 && focusWidget() == txtFineCapitalizzazione && txtFineCapitalizzazione->isEnabled()) {
        txtFineCapitalizzazione->setFocus();
        return;
    }
    QWidget *w = nullptr;
    switch (k) {
    case 0:
        w = txtCapitale;
        break;
    case 1:
        w = txtPrecetto;
        break;
    case 2:
        w = txtDataInizio;
        break;
    case 3:
        w = txtDataFine;
        break;
    case 17:
    case 25: {
        // The free rate's box when that family is chosen: a refused empty
        // rate, or a return from another window, finds the cursor there.
        const size_t i = size_t(k == 25);
        w = txtTassoConvenzionale[i]->isVisibleTo(this) ? static_cast<QWidget *>(txtTassoConvenzionale[i])
                                                        : lstTasso[i];
        break;
    }
    case 20:
        w = txtPunti[0];
        break;
    case 27:
        w = txtPunti[1];
        break;
    case 21:
        w = txtTassoMin[0];
        break;
    case 28:
        w = txtTassoMin[1];
        break;
    case 34:
        w = grdCategorie;
        break;
    case PASSO_FINALE:
        w = cmdMenu_Nuovo[2];
        break;
    case 9:
        // Measured on yields there is nothing to choose: Enter goes on.
        if (!m_guida->c.misuraMaggiorDanno.isEmpty())
            w = cmdMenu_Nuovo[1];
        else if (gruppi[9]->checkedButton())
            w = gruppi[9]->checkedButton();
        else
            w = opzioni[9].first();
        break;
    default:
        if (gruppi[size_t(k)] && gruppi[size_t(k)]->checkedButton())
            w = gruppi[size_t(k)]->checkedButton();
        else if (!opzioni[size_t(k)].isEmpty())
            w = opzioni[size_t(k)].first();
        break;
    }
    if ((k == 16 || k == 24) && txtTasso1[size_t(k == 24)]->isVisible())
        w = txtTasso1[size_t(k == 24)];
    if (w && w->isEnabled() && rifiutato)
        RifiutaCasella(w);
    else if (w && w->isEnabled())
        w->setFocus();
}

bool DatiPratica::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < NUMERO_RIGHE; ++k)
            if (o == lblPannello[size_t(k)] || o == lblValore[size_t(k)]) {
                // The box being typed was read before the click (ClicComando).
                // The step left is taken first and may meet missing data.
                EseguiAzione([&] { m_guida->Salta(k); });
                aggiornaVista();
                fuocoSuPassoCorrente();
                return true;
            }
    }
    if (e->type() == QEvent::KeyPress && m_scheda == 0) {
        const int tasto = static_cast<QKeyEvent *>(e)->key();
        if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && o != grdInserimenti) {
            // Enter in the guided entry moves on as "Avanti" does, once the
            // box is read as leaving it reads it (LeggiCasellaInCorso, before
            // the key got here: a date refused or a figure unfinished stops it).
            // A box ends its editing through its own handling of the key,
            // which notes it done: a notice that takes the focus then (the
            // lire rounded) does not end it a second time.
            if (qobject_cast<QLineEdit *>(o))
                static_cast<QObject *>(o)->event(e);
            if (cmdMenu_Nuovo[1]->isEnabled())
                Premi(1);
            else if (cmdMenu_Nuovo[2]->isEnabled())
                Premi(2);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

GuidaInserimento::CampoData DatiPratica::campoData(const QLineEdit *campo) const
{
    using D = GuidaInserimento::CampoData;
    return campo == txtDataInizio ? D::Inizio : campo == txtDataFine ? D::Fine : D::FineCapitalizzazione;
}

bool DatiPratica::uscitaData(QLineEdit *campo)
{
    if (m_aggiornamento)
        return true;
    // A date still being typed goes back to the date the box held, said so.
    if (RimettiDataIncompleta(campo))
        return false;
    bool accettata = true;
    EseguiAzione([&] { accettata = m_guida->LasciaData(campoData(campo), TestoCampoData(campo)); });
    aggiornaVista();
    return accettata;
}

