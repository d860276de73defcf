// The movements tab of the case window: the grid's editing rules, new rows
// and periodic copies, the rate columns and the counters.

#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/entry/ui/NotaRidotta.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/record/SalvaPratica.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/core/TestoTasso.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Controlli.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/DaoError.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace entry;
namespace col = colonna_movimenti;

namespace
{
RigaMovimento rigaGriglia(const SpreadGrid &g, int r)
{
    return RigaMovimento{g.text(r, col::Data),     g.text(r, col::Tipo),        g.text(r, col::Valuta),
                         g.text(r, col::Importo),  g.text(r, col::Imputazione), g.text(r, col::TassoCred),
                         g.text(r, col::TassoDeb), g.text(r, col::Causale)};
}

// The lines the note under the grid always shows, and the rows the grid
// keeps in view whatever else the tab shows, 800x600 included.
constexpr int RIGHE_NOTA_DECORRENZE = 2;
constexpr int RIGHE_GRIGLIA_IN_VISTA = 5;

// Keeps the grid RIGHE_GRIGLIA_IN_VISTA rows high beside its header and its
// scroll bar, as the style and the font draw them once the grid is shown.
class RigheInVista : public QObject
{
  public:
    explicit RigheInVista(SpreadGrid *griglia) : QObject(griglia), m_griglia(griglia) {}

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_griglia && (e->type() == QEvent::Show || e->type() == QEvent::FontChange ||
                               e->type() == QEvent::StyleChange)) {
            SpreadGrid &g = *m_griglia;
            const int riga = std::max(g.verticalHeader()->defaultSectionSize(),
                                      g.verticalHeader()->minimumSectionSize());
            g.setMinimumHeight(2 * g.frameWidth() + g.horizontalHeader()->sizeHint().height() +
                               RIGHE_GRIGLIA_IN_VISTA * riga + g.horizontalScrollBar()->sizeHint().height());
        }
        return false;
    }

  private:
    SpreadGrid *m_griglia;
};

// The last row holds nothing the user typed: it may go without a word.
bool ultimaRigaVuota(const SpreadGrid &g)
{
    return g.maxRows() >= 1 && RigaSenzaTesti(rigaGriglia(g, g.maxRows()));
}
} // namespace

QWidget *DatiPratica::costruisciSchedaMovimenti()
{
    // On a small screen (800x600) the grid keeps five rows in view beside
    // every caption whole: the page's margins and gaps are narrow, the
    // option boxes hold their rows close, the counters stand under the
    // button so that the instructions take one line each, and the note
    // under the grid takes what room is left, two lines at least.
    auto *p = new QWidget(this);
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(4);

    auto *alto = new QHBoxLayout;
    auto *modo = new QGroupBox(QStringLiteral(" Procedura di inserimento "), p);
    auto *lm = new QGridLayout(modo);
    lm->setVerticalSpacing(2);
    for (const QString &t :
         {QStringLiteral("Inserimento libero"),
          QStringLiteral(
              "Modalità di inserimento facilitato per movimenti d'importo ripetitivo\n(Per es.: più "
              "cambiali, ratei di stipendi, pensioni, differenze retributive)")}) {
        auto *r = new QRadioButton(t, modo);
        r->setObjectName(QStringLiteral("optTipoInserimento%1").arg(optTipoInserimento.size()));
        lm->addWidget(r, int(optTipoInserimento.size()), 0);
        optTipoInserimento << r;
    }
    optTipoInserimento[0]->setChecked(true);
    // The help beside the first option, not on a row of its own.
    lm->addWidget(pulsanteAiuto(modo, CONTESTO_PROCEDURA), 0, 1, Qt::AlignRight | Qt::AlignTop);
    lm->setColumnStretch(0, 1);
    alto->addWidget(modo, 2);
    auto *periodo = new QGroupBox(QStringLiteral(" Periodicità "), p);
    auto *lp = new QGridLayout(periodo);
    lp->setVerticalSpacing(2);
    const char *const periodi[] = {"Un mese", "Due mesi", "Tre mesi", "Quattro mesi", "Sei mesi", "Un anno"};
    for (int i = 0; i < 6; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(periodi[i]), periodo);
        optIncremento << r;
        // Two columns: the tab fits a small screen beside the entry options.
        lp->addWidget(r, i / 2, i % 2);
    }
    optIncremento[0]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        connect(optTipoInserimento[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            for (QRadioButton *o : optIncremento)
                o->setEnabled(i == 1);
        });
    alto->addWidget(periodo, 1);

    auto *tassi = new QGridLayout;
    tassi->setVerticalSpacing(2);
    tassi->addWidget(new QLabel(QStringLiteral("Tasso creditore:"), p), 0, 0);
    tassi->addWidget(new QLabel(QStringLiteral("Tasso debitore:"), p), 1, 0);
    lblTassoApplicato = new QLabel(p);
    lblTassoApplicato->setObjectName(QStringLiteral("lblTassoApplicato"));
    lblTassoApplicato_Deb = new QLabel(p);
    lblTassoApplicato_Deb->setObjectName(QStringLiteral("lblTassoApplicato_Deb"));
    // A family's name with its options and its fixing runs long (a Euribor
    // rate): it wraps in the room below the entry options, never widening the
    // window, and its tooltip holds it whole.
    for (QLabel *lab : {lblTassoApplicato, lblTassoApplicato_Deb}) {
        lab->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold"));
        lab->setWordWrap(true);
    }
    tassi->addWidget(lblTassoApplicato, 0, 1);
    tassi->addWidget(lblTassoApplicato_Deb, 1, 1);
    tassi->setColumnStretch(1, 1);
    // The rates on a row of their own: beside the two boxes they would make
    // the tab wider than a small screen.
    l->addLayout(alto);
    l->addLayout(tassi);

    lblFrameMovimenti = new QLabel(p);
    QFont f = lblFrameMovimenti->font();
    f.setBold(true);
    lblFrameMovimenti->setFont(f);
    l->addWidget(lblFrameMovimenti);
    grdInserimenti = new SpreadGrid(p);
    grdInserimenti->setObjectName(QStringLiteral("grdInserimenti"));
    grdInserimenti->installEventFilter(new RigheInVista(grdInserimenti));
    l->addWidget(grdInserimenti, 1);
    // However long, the note leaves the grid its rows: what it cannot show
    // ends with "…", and its tooltip holds it whole.
    lblDecorrenzeTassi = new NotaRidotta(RIGHE_NOTA_DECORRENZE, p);
    lblDecorrenzeTassi->setObjectName(QStringLiteral("lblDecorrenzeTassi"));
    lblDecorrenzeTassi->setStyleSheet(QStringLiteral("color: #000080"));
    lblDecorrenzeTassi->hide();
    l->addWidget(lblDecorrenzeTassi);

    auto *basso = new QHBoxLayout;
    auto *istruzioniGriglia = new QVBoxLayout;
    istruzioniGriglia->setSpacing(2);
    for (const QString &t :
         {QStringLiteral("Confermare con i tasti TAB o INVIO"),
          QStringLiteral("Per generare movimenti ripetitivi periodici: tasto cursore in basso"),
          QStringLiteral("Per inserire una nuova riga premere due volte INVIO"),
          QStringLiteral(
              "Per verificare il superamento dei tassi soglia andare al quadro\n\"dettaglio dei conteggi\" o "
              "stampare il prospetto dei calcoli")}) {
        auto *lab = new QLabel(t, p);
        lab->setStyleSheet(QStringLiteral("color: #505050"));
        // On a small screen a line wraps rather than widen the window.
        lab->setWordWrap(true);
        istruzioniGriglia->addWidget(lab);
    }
    istruzioniGriglia->addStretch();
    basso->addLayout(istruzioniGriglia, 1);
    basso->addWidget(pulsanteAiuto(p, CONTESTO_MOVIMENTI), 0, Qt::AlignTop);
    auto *destra = new QVBoxLayout;
    destra->setSpacing(2);
    auto *calcola = new QPushButton(QStringLiteral("Prosegui\n&Fine inserimento"), p);
    calcola->setObjectName(QStringLiteral("cmdMenu_Nuovo11"));
    calcola->setMinimumWidth(150);
    cmdMenu_Nuovo[11] = calcola;
    connect(calcola, &QPushButton::clicked, this, [this] { Premi(11); });
    destra->addWidget(calcola);
    lblMov_Capitali = new QLabel(p);
    lblMov_Pagamenti = new QLabel(p);
    lblMov_Capitali->setObjectName(QStringLiteral("lblMov_Capitali"));
    lblMov_Pagamenti->setObjectName(QStringLiteral("lblMov_Pagamenti"));
    destra->addWidget(lblMov_Capitali);
    destra->addWidget(lblMov_Pagamenti);
    destra->addStretch();
    basso->addLayout(destra);
    l->addLayout(basso);
    return p;
}

void DatiPratica::collegaGriglia()
{
    SpreadGrid *g = grdInserimenti;
    connect(g, &SpreadGrid::numberRefused, this, [](const QString &messaggio) { MsgAttenzione(messaggio); });
    connect(g, &SpreadGrid::amountRounded, this, [](int, int, double digitato, double) {
        const QString avviso = AvvisoLireArrotondate(digitato);
        if (!avviso.isEmpty())
            MsgInformazione(avviso);
    });
    connect(g, &SpreadGrid::activeCellChanged, this, [this](int r, int c, int r2, int c2) {
        SpreadGrid &g = *grdInserimenti;
        if (r2 < 1 || DataVuota(g.text(r2, col::Data)))
            return;
        if (c2 == col::Tipo && g.text(r2, col::Tipo).isEmpty()) {
            g.setText(r2, col::Tipo, testi_griglia::Pagamento);
            segnoImporto(r2);
        }
        if (c == col::Tipo && r >= 2) {
            if (g.text(r, col::Tipo) == testi_griglia::Pagamento) {
                g.setCellLocked(r, col::Imputazione, false);
                if (g.text(r, col::Imputazione).isEmpty())
                    g.setText(r, col::Imputazione, ImputazioneProposta(m_guida->m));
            } else {
                g.setCellLocked(r, col::Imputazione, true);
                g.setText(r, col::Imputazione, QString());
            }
        }
        if (c2 == col::Importo && g.text(r2, col::Importo).isEmpty())
            g.setText(r2, col::Importo, QStringLiteral("0"));
        // Each rate cell is offered its own rate: a rate typed in the other
        // one stays.
        if (c2 == col::TassoCred && g.text(r2, col::TassoCred).isEmpty())
            tassiAllaData(r2, true, false);
        if (c2 == col::TassoDeb && g.text(r2, col::TassoDeb).isEmpty())
            tassiAllaData(r2, false, true);
    });
    connect(g, &SpreadGrid::editStarted, this, [this](int r, int c) {
        SpreadGrid &g = *grdInserimenti;
        g.setEnterMovesNext(true);
        // The date a row leaves: a rate the case gave it there follows it.
        if (c == col::Data) {
            m_dataPrimaDellaModifica = LeggiDataCampo(g.text(r, c)).data;
            m_testoDataPrima = g.text(r, c);
        }
        if (c == col::Importo) {
            double v = 0;
            if (LeggiNumero(g.text(r, c), &v) && v < 0)
                g.setText(r, c, TestoImporto(-v, RigaInEuro(g.text(r, col::Valuta))));
        }
    });
    connect(g, &SpreadGrid::editEnded, this, [this](int r, int c, bool cambiato, bool digitato) {
        SpreadGrid &g = *grdInserimenti;
        g.setEnterMovesNext(true);
        if (c == col::Data) {
            const QString testo = g.text(r, c);
            // The date the row held before the typing, the one a refusal
            // emptied included.
            const QString tenuta = m_dataRifiutata.riga == r ? m_dataRifiutata.testo : m_testoDataPrima;
            if (DataVuota(testo)) {
                // Emptied by a refusal and left with no date typed: the row
                // keeps the date it had; nothing of it is lost.
                if (m_dataRifiutata.riga == r && !DataVuota(tenuta))
                    g.setText(r, c, tenuta);
                m_dataRifiutata = {};
                return;
            }
            auto rifiuta = [&] {
                m_dataRifiutata = {r, tenuta};
                g.setText(r, c, QString());
                g.setActiveCell(r, c);
                g.setEnterMovesNext(false);
                g.editActiveCell();
            };
            // A date still being typed gives back the date the row held,
            // selected in the cell open again, to be typed over.
            if (const DataLetta letta = LeggiDataCampo(testo); letta.esito == EsitoData::Incompleta) {
                m_dataRifiutata = {};
                g.setText(r, c, DataVuota(tenuta) ? QString() : tenuta);
                MsgAttenzione(MessaggioDataRimessa(letta, tenuta));
                g.setActiveCell(r, c);
                g.setEnterMovesNext(false);
                g.editActiveCell();
                return;
            }
            m_dataRifiutata = {};
            const Controlli &ctl = m_guida->c;
            switch (ControllaDataMovimento(testo, ctl.txtDataInizio, ctl.txtDataFine)) {
            case EsitoDataMovimento::FormatoNonValido:
            case EsitoDataMovimento::Inesistente:
                MsgAttenzione(MessaggioData(LeggiDataCampo(testo)));
                rifiuta();
                return;
            case EsitoDataMovimento::PrimaDellInizio:
                MsgAttenzione(MessaggioDataAnteriore(ctl.txtDataInizio));
                rifiuta();
                return;
            case EsitoDataMovimento::DopoLaFine:
                if (!domandaDataFinale(testo)) {
                    rifiuta();
                    return;
                }
                break;
            case EsitoDataMovimento::Valida:
                break;
            }
            QCoreApplication::processEvents();
            // A two-digit year shows completed, as the date is read.
            const DataLetta letta = LeggiDataCampo(testo);
            if (letta.testo != testo)
                g.setText(r, c, letta.testo);
            const QDate d = letta.data;
            const AvvisiMovimento a = AvvisiPerMovimento(g.text(r, col::Tipo), d, ctl.opzione[4], m_guida->m);
            if (a.lavoro)
                QMessageBox::information(
                    this, QStringLiteral("Attenzione"),
                    TestoAvvisoMovimentoLavoro().replace(QLatin1Char('\r'), QLatin1Char('\n')));
            if (a.previdenziale)
                QMessageBox::information(
                    this, QStringLiteral("Attenzione"),
                    TestoAvvisoMovimentoPrevidenziale().replace(QLatin1Char('\r'), QLatin1Char('\n')));
            const QString valuta = ValutaPerData(d);
            g.setText(r, col::Valuta, valuta);
            g.setAmountFormat(r, col::Importo, FormatoImporto(RigaInEuro(valuta), strSimboloEuro));
            segnoImporto(r); // the amount as the new currency keeps it
            // A rate the case gave the row follows it to the case's rate of
            // its new date, a typed one stays; an empty cell is offered its
            // rate when the cursor reaches it.
            rigaSpostata(r, std::exchange(m_dataPrimaDellaModifica, QDate()));

        } else if (c == col::Importo || c == col::Tipo || c == col::Causale) {
            if (c != col::Causale)
                segnoImporto(r);
            // The amount and the description order a day's movements in
            // the computation: the rates offered follow that order.
            if (cambiato)
                seguiTassiOfferti();
        } else if (c == col::TassoCred || c == col::TassoDeb) {
            // A rate typed is recorded as typed, also where it is the very
            // figure the cell held, and the rates offered after it follow
            // it; a rate cell emptied takes the rate in force at once, and
            // the row stays complete.
            if (cambiato || digitato || g.text(r, c).trimmed().isEmpty())
                tassoDigitato(r, c == col::TassoDeb);
            registraMovimentiGriglia(false);
            // The cursor stays on the rate just typed, also when Enter ended
            // the typing; the next Enter moves on as usual.
            g.setActiveCell(r, c);
            g.setEnterMovesNext(false);
            QTimer::singleShot(0, &g, [&g] { g.setEnterMovesNext(true); });
        }
    });
    // A row completed by typing counts at once, not at the next new row.
    connect(g, &SpreadGrid::editEnded, this, [this] { aggiornaContatoriMovimenti(); });
    connect(g, &SpreadGrid::comboSelectionChanged, this, [this] { aggiornaContatoriMovimenti(); });
    connect(g, &SpreadGrid::comboSelectionChanged, this, [this](int r, int c) {
        SpreadGrid &g = *grdInserimenti;
        if (c == col::Valuta) {
            // An amount in euro with cents becomes whole lire as it now shows.
            g.setAmountFormat(r, col::Importo,
                              FormatoImporto(RigaInEuro(g.text(r, col::Valuta)), strSimboloEuro));
            segnoImporto(r);
        } else if (c == col::Tipo) {
            segnoImporto(r);
        }
    });
    connect(g, &SpreadGrid::cellPressed, this, [this](int r, int c) {
        SpreadGrid &g = *grdInserimenti;
        if (lngRigaCorrente > g.maxRows())
            lngRigaCorrente = g.maxRows();
        if (lngRigaCorrente >= 2 && lngRigaCorrente != g.maxRows() && r != lngRigaCorrente &&
            CelleObbligatorieVuote(rigaGriglia(g, lngRigaCorrente))) {
            MsgAttenzione(MsgCelleObbligatorie);
            g.setActiveCell(lngRigaCorrente, std::max(1, lngColonnaCorrente));
            return;
        }
        // Drop the empty rows that end the grid below the clicked row.
        while (g.maxRows() > std::max(r, 1) && RigaSenzaTesti(rigaGriglia(g, g.maxRows())))
            g.setMaxRows(g.maxRows() - 1);
        aggiornaContatoriMovimenti();
        lngRigaCorrente = r;
        lngColonnaCorrente = c;
    });
    connect(g, &SpreadGrid::buttonClicked, this, [this](int r, int c) {
        if (c != col::Canc)
            return;
        SpreadGrid &g = *grdInserimenti;
        g.selectBlock(r, 0, r, col::Imputazione);
        if (!DomandaSiNo(this, QStringLiteral("Si conferma l'eliminazione del movimento selezionato?"))) {
            g.clearBlockSelection();
            return;
        }
        if (r >= 2) {
            g.deleteRow(r);
            // The rates offered after a typed row deleted follow the rate
            // in force without it.
            seguiTassiOfferti();
        } else {
            for (int cc : {col::Data, col::Tipo, col::Valuta, col::Importo, col::TassoCred, col::TassoDeb,
                           col::Causale})
                g.setText(1, cc, QString());
            g.clearBlockSelection();
        }
        aggiornaContatoriMovimenti();
    });
    connect(g, &SpreadGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        SpreadGrid &g = *grdInserimenti;
        if (key != Qt::Key_Delete)
            return;
        const int r = g.activeRow(), c = g.activeCol();
        if (r < 2) {
            QApplication::beep();
            return;
        }
        // A rate the user may type may be deleted: the lock of the rate columns says which.
        const bool tassoLibero = (c == col::TassoCred || c == col::TassoDeb) && !g.isCellLocked(r, c);
        if (c == col::Data || c == col::Tipo || c == col::Valuta || c == col::Importo || c == col::Causale ||
            tassoLibero)
            g.setText(r, c, QString());
        else
            QApplication::beep();
        // A typed rate deleted gives way to the rate in force at the row's
        // date at once, as the message of a kept rate promises: the row
        // stays complete for the computation and the save.
        if (tassoLibero) {
            tassoDigitato(r, c == col::TassoDeb);
            registraMovimentiGriglia(false);
        }
    });
    connect(g, &SpreadGrid::keyUp, this, [this](int key, Qt::KeyboardModifiers) {
        SpreadGrid &g = *grdInserimenti;
        if (key < Qt::Key_Left || key > Qt::Key_Down)
            return;
        if (lngRigaCorrente >= 2 && lngRigaCorrente < g.maxRows() && g.activeRow() != lngRigaCorrente &&
            CelleObbligatorieVuote(rigaGriglia(g, lngRigaCorrente))) {
            MsgAttenzione(MsgCelleObbligatorie);
            g.setActiveCell(lngRigaCorrente, std::max(1, lngColonnaCorrente));
            return;
        }
        lngRigaCorrente = g.activeRow();
        lngColonnaCorrente = g.activeCol();
        if (key == Qt::Key_Up && g.activeRow() == g.maxRows() - 1 && g.maxRows() > 1) {
            if (ultimaRigaVuota(g))
                g.setMaxRows(g.maxRows() - 1);
            aggiornaContatoriMovimenti();
        }
    });
    connect(g, &SpreadGrid::leaveGridForward, this, [this] { avanzaGriglia(true); });
    // The Down arrow on the last row: in the facilitated entry the next
    // periodic movement, in free entry a new row after a complete one; it
    // never starts the computation.
    connect(g, &SpreadGrid::downPastLastRow, this, [this] {
        SpreadGrid &g = *grdInserimenti;
        const int attiva = g.activeRow();
        if (attiva < 2 || ultimaRigaVuota(g))
            return;
        if (optTipoInserimento[1]->isChecked() || !CelleObbligatorieVuote(rigaGriglia(g, attiva)))
            avanzaGriglia(true);
    });
    connect(g, &SpreadGrid::leaveGridBackward, this, [] { QApplication::beep(); });
}

void DatiPratica::avanzaGriglia(bool avanti)
{
    if (!avanti) {
        QApplication::beep();
        return;
    }
    SpreadGrid &g = *grdInserimenti;
    if (ultimaRigaVuota(g) && g.maxRows() > 1) {
        Premi(11);
        return;
    }
    const int attiva = std::max(1, g.activeRow() > 0 ? g.activeRow() : g.maxRows());
    const RigaMovimento riga = rigaGriglia(g, attiva);
    if (attiva >= 2 && CelleObbligatorieVuote(riga)) {
        MsgAttenzione(MsgCelleObbligatorie);
        return;
    }
    if (optTipoInserimento[1]->isChecked() && attiva >= 2) {
        int scelta = 0;
        for (int i = 0; i < optIncremento.size(); ++i)
            if (optIncremento[i]->isChecked())
                scelta = i;
        intMesiDaAggiungere = arrMesiIncremento[size_t(scelta)];
        const QDate d = LeggiDataCampo(riga.data).data;
        const QDate nuova = DataPeriodica(d, intMesiDaAggiungere);
        const QString testo = Format(nuova, QStringLiteral("dd-mm-yyyy"));
        const QDate fine = LeggiDataCampo(m_guida->c.txtDataFine).data;
        if (fine.isValid() && fine < nuova && !domandaDataFinale(testo))
            return;
        QCoreApplication::processEvents();
        const int r = g.addRow();
        RigaMovimento copia = CopiaPeriodica(riga, nuova, ImputazioneProposta(m_guida->m));
        g.setAmountFormat(r, col::Importo, FormatoImporto(RigaInEuro(copia.valuta), strSimboloEuro));
        ScriviRigaMovimento(g, r, copia, strSimboloEuro);
        tassiAllaData(r);
    } else {
        g.addRow();
    }
    aggiornaContatoriMovimenti();
    bloccaColonneTassi();
    g.setActiveCell(g.maxRows(), col::Data);
    lngRigaCorrente = g.maxRows();
    lngColonnaCorrente = col::Data;
}

bool DatiPratica::domandaDataFinale(const QString &data)
{
    if (!DomandaSiNo(this, DomandaDataFinale(data, m_guida->c.txtDataFine)))
        return false;
    CorrezioneDataFinale dlg(this);
    dlg.strNuovaData = data;
    dlg.conferma = [this](const QString &d) { correggiDataFinale(d); };
    EseguiDialogo(dlg);
    return true;
}

void DatiPratica::correggiDataFinale(const QString &data)
{
    m_guida->ScriviData(GuidaInserimento::CampoData::Fine, data);
    aggiornaVista();
    // The capitalisation, revaluation and rate rows of the new period: the
    // rates the grid offers come from them.
    ricostruisciScalare();
}

void DatiPratica::ricostruisciScalare()
{
    // On the guided entry the end of the entry builds it.
    if (m_scheda == 0 || !PraticaCorrente.DatiCompleti)
        return;
    EseguiAzione([this] { CostruisciScalarePratica(*m_guida); },
                 QStringLiteral("La costruzione dello scalare non è riuscita:"));
}

void DatiPratica::aggiornaContatoriMovimenti()
{
    SpreadGrid &g = *grdInserimenti;
    int n = g.maxRows();
    if (n >= 1 && RigaSenzaTesti(rigaGriglia(g, n)))
        --n;
    lblFrameMovimenti->setText(
        QStringLiteral(" Visualizzazione dei movimenti inseriti [ %1%2 ]")
            .arg(n)
            .arg(n == 1 ? QStringLiteral(" movimento inserito") : QStringLiteral(" movimenti inseriti")));
    const QList<RigaMovimento> righe = LeggiRigheMovimento(g);
    const int capitali = ContaNuoviCapitali(righe);
    const int pagamenti = ContaPagamenti(righe);
    lblMov_Capitali->setText(
        QStringLiteral("Nuove somme aggiunte: n. %1%2")
            .arg(capitali)
            .arg(capitali == 1 ? QStringLiteral(" movimento") : QStringLiteral(" movimenti")));
    lblMov_Pagamenti->setText(
        QStringLiteral("Importi da dedurre: n. %1%2")
            .arg(pagamenti)
            .arg(pagamenti == 1 ? QStringLiteral(" movimento") : QStringLiteral(" movimenti")));
}

void DatiPratica::inserisciCapitaleOriginario()
{
    InserisciCapitaleOriginario(
        *grdInserimenti,
        CapitaleOriginario{m_guida->c.txtDataInizio, m_guida->c.txtCapitale, m_guida->m.intValuta},
        strSimboloEuro, [this](SpreadGrid &, int riga) { tassiAllaData(riga); });
}

void DatiPratica::segnoImporto(int riga)
{
    SpreadGrid &g = *grdInserimenti;
    g.setText(riga, col::Importo,
              ImportoConSegno(g.text(riga, col::Tipo), g.text(riga, col::Importo),
                              RigaInEuro(g.text(riga, col::Valuta))));
}

void DatiPratica::registraMovimentiGriglia(bool ordina)
{
    QList<RigaMovimento> righe = LeggiRigheMovimento(*grdInserimenti);
    if (ordina) {
        righe = OrdinaPerData(righe);
        ScriviRigheMovimento(*grdInserimenti, righe, strSimboloEuro);
        inserisciCapitaleOriginario();
    }
    // A row that cannot be computed stays in the grid, where the computation
    // names it; the statement gets the others.
    const Controlli &ctl = m_guida->c;
    QList<RigaMovimento> valide;
    QSet<int> scartate;
    for (const MovimentoNonValido &m : MovimentiNonValidi(righe, ctl.txtDataInizio, ctl.txtDataFine))
        scartate.insert(m.riga - 2);
    for (int i = 0; i < righe.size(); ++i)
        if (!scartate.contains(i))
            valide << righe.at(i);
    try {
        RegistraMovimentiInScal(valide, grdInserimenti->maxRows() >= 1);
    } catch (const dao::DaoError &e) {
        MsgErrore(QStringLiteral("Errore #%1 - %2").arg(e.number()).arg(e.description()));
    }
}

bool DatiPratica::movimentiAccettabili()
{
    SpreadGrid &g = *grdInserimenti;
    if (!m_movimentiCaricati) {
        MsgAttenzione(MessaggioMovimentiNonCaricati());
        return false;
    }
    if (!g.endEditing())
        return false;
    EliminaRigheVuoteGriglia(g);
    // A payment whose type cell was never left has not had its imputation
    // yet: it gets the one leaving the cell gives.
    for (int r = 2; r <= g.maxRows(); ++r)
        if (g.text(r, col::Tipo) == testi_griglia::Pagamento && g.text(r, col::Imputazione).isEmpty()) {
            g.setCellLocked(r, col::Imputazione, false);
            g.setText(r, col::Imputazione, ImputazioneProposta(m_guida->m));
        }
    aggiornaContatoriMovimenti();
    // Each row named as the grid shows it: an amount with its currency's symbol.
    const QList<MovimentoNonValido> nonValidi =
        MovimentiNonValidi(LeggiRigheMovimento(g), m_guida->c.txtDataInizio, m_guida->c.txtDataFine,
                           [&g](int riga) { return g.displayText(riga, col::Importo); });
    if (nonValidi.isEmpty())
        return true;
    MsgAttenzione(MessaggioMovimentiNonValidi(nonValidi));
    if (m_scheda == 1) {
        g.setActiveCell(nonValidi.first().riga, col::Data);
        lngRigaCorrente = nonValidi.first().riga;
        lngColonnaCorrente = col::Data;
    }
    return false;
}

void DatiPratica::larghezzeColonne()
{
    // Columns 1 to 8 take fixed shares of the grid's width, the button column the rest.
    static const double quote[8] = {0.0876289, 0.1108247, 0.0734536, 0.1095361,
                                    0.1134021, 0.0824742, 0.0824742, 0.2087629};
    SpreadGrid &g = *grdInserimenti;
    const int larghezza = g.viewport()->width();
    if (larghezza <= 0)
        return;
    // On a small screen a share may be narrower than what its column shows
    // ("01-01-…" tells no date): a column of a date, a type, a currency, an
    // imputation or a rate takes what its heading and its longest text need,
    // the amount what one of 1.000.000.000,00 needs with its symbol, a rate
    // its largest figure, and the description and the button share what is
    // left as before.
    const QString importo = strSimboloEuro + QLatin1Char(' ') + typednumber::widestText(limiti::Importo(2));
    const QString tasso = typednumber::widestText(limiti::TassoPratica());
    const QString contenuti[8] = {QStringLiteral("00-00-0000"),
                                  testi_griglia::NuovoCapitale,
                                  testi_griglia::Euro,
                                  importo,
                                  testi_griglia::AdInteressi,
                                  tasso,
                                  tasso,
                                  QString()};
    const QFontMetrics celle = g.fontMetrics();
    const QFontMetrics titoli = g.horizontalHeader()->fontMetrics();
    const int colonne = std::min(8, g.columnCount());
    int larghe[8] = {};
    int fisse = 0;
    double restanti = 1.0;
    for (int c = 0; c < colonne - 1 && c < 7; ++c) {
        const QString titolo = g.horizontalHeaderItem(c) ? g.horizontalHeaderItem(c)->text() : QString();
        const int bisogno =
            std::max(celle.horizontalAdvance(contenuti[c]), titoli.horizontalAdvance(titolo)) + 14;
        larghe[c] = std::max(int(larghezza * quote[c]), bisogno);
        fisse += larghe[c];
        restanti -= quote[c];
    }
    const double scala =
        restanti > 0 ? std::max(0.0, double(larghezza - fisse)) / (larghezza * restanti) : 0.0;
    int usata = 0;
    for (int c = 1; c <= colonne; ++c) {
        int w = c <= 7 && c < colonne ? larghe[c - 1] : int(larghezza * quote[c - 1] * scala);
        // The description leaves the button its least width: the grid never scrolls sideways for it.
        if (c == 8 && g.columnCount() >= 9)
            w = std::min(w, std::max(0, larghezza - fisse - 50 - 4));
        g.setColumnWidth(c - 1, w);
        usata += w;
    }
    if (g.columnCount() >= 9)
        g.setColumnWidth(8, std::max(50, larghezza - usata - 4));
}
