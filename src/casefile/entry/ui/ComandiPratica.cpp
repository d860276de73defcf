// The commands of the case window: the button dispatcher, the end of the data
// entry, the compute, saving and closing the case, and the change of tab.

#include "casefile/entry/ui/DatiPratica.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/record/SalvaPratica.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/core/Cursore.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Messaggi.h"
#include "common/ui/UscitaCampo.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/grid/SpreadGrid.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

using namespace entry;

// --- The buttons ---------------------------------------------------------------------------

void DatiPratica::Premi(int indice)
{
    // Whichever way the command came (Esc, Enter, a call by its index), it
    // acts on what the box being typed holds read whole, or not at all.
    if (!LeggiCasellaInCorso())
        return;
    // A step may meet missing reference data (a Euribor fixing before the
    // first one, a band that does not fit): the user reads why and the
    // window stays, showing the step where the entry stopped.
    if (!EseguiAzione([&] { premi(indice); }))
        aggiornaVista();
}

void DatiPratica::premi(int indice)
{
    // A save is said until the user acts again, as a status bar says it.
    lblPraticaRegistrata->hide();
    switch (indice) {
    case 0:
        m_guida->Indietro();
        aggiornaVista();
        fuocoSuPassoCorrente();
        break;
    case 1: {
        // Still on the step: its rule refused the answer, and said why.
        const int passo = m_guida->g.intPassoCorrente;
        m_guida->Avanti();
        aggiornaVista();
        fuocoSuPassoCorrente(m_guida->g.intPassoCorrente == passo);
        break;
    }
    case 2:
        fineInserimento();
        break;
    case 3:
        // The notes go into PraticaCorrente; a change since the last save
        // makes closing ask.
        if (AgganciDatiPratica::annotazioni)
            AgganciDatiPratica::annotazioni(this);
        break;
    case 7:
        registra();
        break;
    case 9:
        chiudi();
        break;
    case 10:
        if (!bChiamataInterna)
            CambiaScheda(3);
        break;
    case 16:
        if (!bChiamataInterna)
            CambiaScheda(4);
        break;
    case 11:
        calcola();
        break;
    case 12:
    case 13:
    case 14:
    case 15: {
        const int ultimo = std::max(0, int(m_ctx.movimenti ? m_ctx.movimenti->size() : 1) - 2);
        if (indice == 15)
            intMovimentoCorrente = 0;
        else if (indice == 14 && intMovimentoCorrente > 0)
            --intMovimentoCorrente;
        else if (indice == 13 && intMovimentoCorrente < ultimo)
            ++intMovimentoCorrente;
        else if (indice == 12)
            intMovimentoCorrente = ultimo;
        mostraMovimento();
        break;
    }
    default:
        break;
    }
}

bool DatiPratica::prendiRisposta()
{
    bool presa = false;
    EseguiAzione([&] { presa = m_guida->PrendiRisposta(); });
    aggiornaVista();
    if (!presa) {
        // Refused with its message: the user stays on the step to mend it.
        if (m_scheda != 0)
            mostraScheda(0);
        fuocoSuPassoCorrente(true);
    }
    return presa;
}

EsitoFine DatiPratica::fineInserimento()
{
    // Taken before the wait cursor: the step may open its own windows.
    if (!prendiRisposta())
        return EsitoFine::PassoRifiutato;
    CursoreAttesa();
    lblControlloInCorso->show();
    ProgressBar->show();
    EsitoFine esito = EsitoFine::PassoRifiutato;
    QString errore;
    try {
        esito = FineInserimento(*m_guida, [this](int p) {
            ProgressBar->setValue(p);
            aggiornaVista();
            repaint();
        });
    } catch (...) {
        errore = TestoErroreCorrente();
    }
    CursoreNormale();
    lblControlloInCorso->hide();
    ProgressBar->hide();
    aggiornaVista();
    if (!errore.isEmpty()) {
        MsgErrore(QStringLiteral("La costruzione dello scalare non è riuscita:\r") + errore);
        return EsitoFine::PassoRifiutato;
    }
    if (esito == EsitoFine::PassoRifiutato) {
        // The refused step is on the first tab, with its message already shown.
        if (m_scheda != 0)
            CambiaScheda(0);
        fuocoSuPassoCorrente();
    }
    if (esito != EsitoFine::Completata)
        return esito;
    if (!bChiamataInterna)
        MovimentiCalcolati = QVector<RisultatoMovimento>(1);
    if (!bChiamataInterna) {
        bFineInserimentoInCorso = true;
        CambiaScheda(1);
        bFineInserimentoInCorso = false;
    }
    return esito;
}

void DatiPratica::calcola()
{
    if (!movimentiAccettabili()) {
        m_calcoloRiuscito = false;
        return;
    }
    QList<RigaMovimento> righe = LeggiRigheMovimento(*grdInserimenti);
    m_ctx = ContestoCalcolo();
    m_ctx.servizi = m_serviziCalcolo.get();
    m_ctx.movimenti = &MovimentiCalcolati;
    MovimentiCalcolati = QVector<RisultatoMovimento>(1);
    CursoreAttesa();
    const EsitoCalcolo esito = Calcola(*m_guida, righe, m_ctx);
    CursoreNormale();
    // The grid shows the rows as they went into the statement.
    ScriviRigheMovimento(*grdInserimenti, righe, strSimboloEuro);
    if (grdInserimenti->maxRows() < 1)
        grdInserimenti->setMaxRows(1);
    inserisciCapitaleOriginario();
    aggiornaContatoriMovimenti();
    m_calcoloRiuscito = esito.riuscito;
    if (!esito.riuscito) {
        // The case stays open with its answers and movements.
        mostraAvvisiCalcolo({});
        MsgErrore(esito.Messaggio());
        return;
    }
    dblTotRiv = m_ctx.dblTotRiv;
    dblTotInt = m_ctx.dblTotInt;
    dblTotaleVersamenti = m_ctx.dblTotaleVersamenti;
    dblTotaleVersamentiEuro = m_ctx.dblTotaleVersamentiEuro;
    dblSommaNuoviCapitali = m_ctx.dblSommaNuoviCapitali;
    mostraRiepilogoRisultati();
    mostraAvvisiCalcolo(m_ctx.avvisi);
    // The results tab shows this computation: only shown, since what moving
    // there from the movements does (computing) is done.
    if (!bChiamataInterna && preparaCambioScheda())
        mostraScheda(2);
    // The figures stand, but rest on what the warnings say: the user reads
    // them once, over the results.
    if (!m_ctx.avvisi.isEmpty())
        MsgAttenzione(MessaggioAvvisiCalcolo(m_ctx.avvisi));
}

void DatiPratica::mostraAvvisiCalcolo(const QStringList &avvisi)
{
    if (avvisi.isEmpty()) {
        lblAvvisiCalcolo->clear();
        lblAvvisiCalcolo->hide();
        return;
    }
    QString t = QStringLiteral("<p style='color:#800000'><b>%1:</b></p><ul>").arg(TitoloAvvisiCalcolo);
    for (const QString &a : avvisi)
        t += QStringLiteral("<li>") + a.toHtmlEscaped() + QStringLiteral("</li>");
    t += QStringLiteral("</ul>");
    lblAvvisiCalcolo->setText(t);
    lblAvvisiCalcolo->show();
}

void DatiPratica::mostraRiepilogoRisultati()
{
    const RisultatoMovimento *ultimo =
        MovimentiCalcolati.size() > 1 ? &MovimentiCalcolati.at(MovimentiCalcolati.size() - 2) : nullptr;
    for (int i = int(MovimentiCalcolati.size()) - 1; i >= 0 && !ultimo; --i)
        ultimo = &MovimentiCalcolati.at(i);
    const QString e = strSimboloEuro + QStringLiteral(" ");
    auto riga = [&](const QString &voce, double v) {
        return QStringLiteral("<tr><td>%1</td><td align='right'><b>%2</b></td></tr>")
            .arg(voce, e + Format(v, QStringLiteral("#,##0.00")));
    };
    QString t = QStringLiteral("<h3>Riepilogo rivalutazione ed interessi</h3><table cellspacing='6'>");
    t += riga(QStringLiteral("Capitale originario"),
              PraticaCorrente.Euro ? m_guida->c.txtCapitale : PraticaCorrente.CapitaleE);
    t += riga(QStringLiteral("Nuove somme aggiunte"), dblSommaNuoviCapitali);
    t += riga(QStringLiteral("Totale rivalutazione"), dblTotRiv);
    t += riga(QStringLiteral("Totale interessi"), dblTotInt);
    t += riga(QStringLiteral("Totale versamenti"), dblTotaleVersamentiEuro);
    if (ultimo)
        t += riga(QStringLiteral("Totale dovuto"), ultimo->ResiduoComplessivo);
    t += QStringLiteral("</table><p>Movimenti calcolati: %1</p>")
             .arg(std::max(0, int(MovimentiCalcolati.size()) - 1));
    lblRiepilogoRisultati->setText(t);
    if (AgganciDatiPratica::mostraSituazioneContabile)
        AgganciDatiPratica::mostraSituazioneContabile(*this);
}

void DatiPratica::mostraMovimento()
{
    if (AgganciDatiPratica::mostraMovimentoAnalitico) {
        AgganciDatiPratica::mostraMovimentoAnalitico(*this, intMovimentoCorrente);
        return;
    }
    if (intMovimentoCorrente < 0 || intMovimentoCorrente >= MovimentiCalcolati.size()) {
        lblDettaglio->clear();
        return;
    }
    const RisultatoMovimento &m = MovimentiCalcolati.at(intMovimentoCorrente);
    const QString f = QStringLiteral("#,##0.00");
    lblDettaglio->setText(
        QStringLiteral("<h3>Movimento n. %1 del %2</h3><p>%3</p><table cellspacing='6'>"
                       "<tr><td>Periodo dal</td><td>%4</td></tr><tr><td>Tasso applicato</td><td>%5</td></tr>"
                       "<tr><td>Interessi del periodo</td><td>%6</td></tr><tr><td>Rivalutazione del "
                       "periodo</td><td>%7</td></tr>"
                       "<tr><td>Residuo complessivo</td><td>%8</td></tr></table>")
            .arg(intMovimentoCorrente + 1)
            .arg(Format(m.DataMovimento, QStringLiteral("dd-mm-yyyy")), m.CausaleMovimento.toHtmlEscaped(),
                 Format(m.DataInizioPeriodo, QStringLiteral("dd-mm-yyyy")),
                 TestoTassoPratica(m.TassoApplicato), Format(m.InteressiPeriodo, f),
                 Format(m.RivalutazionePeriodo, f), Format(m.ResiduoComplessivo, f)));
}

void DatiPratica::registra()
{
    bChiamataInterna = true;
    const bool costruito = fineInserimento() == EsitoFine::Completata;
    bChiamataInterna = false;
    // The rows are stored with the rates of the answers the end of the entry has just built.
    if (costruito)
        aggiornaTassiGriglia();
    if (!movimentiAccettabili())
        return;
    // After a refused step the case is incomplete and SalvaPratica saves
    // nothing: what is stored stays what was last saved whole.
    DatiSalvataggio dati;
    for (int k = 0; k < NUMERO_RIGHE; ++k)
        dati.testiRiepilogo << TestoCompletoRiepilogo(m_guida->g.righe[size_t(k)].valore,
                                                      m_guida->g.righe[size_t(k)].tooltip);
    dati.righeMovimento = LeggiRigheMovimento(*grdInserimenti);
    dati.grigliaConRighe = grdInserimenti->maxRows() >= 1;
    dati.movimentiCaricati = m_movimentiCaricati;
    dati.bTas_Euribor = m_guida->m.cred.bTas_Euribor;
    dati.bTas_Euribor_Deb = m_guida->m.deb.bTas_Euribor;
    dati.euribor = m_guida->m.cred.opzioniEuribor;
    dati.euribor_Deb = m_guida->m.deb.opzioniEuribor;
    CursoreAttesa();
    const EsitoSalvataggio e = SalvaPratica(dati);
    CursoreNormale();
    if (!e.errore.isEmpty()) {
        MsgErrore(e.errore);
        return;
    }
    if (e.salvata) {
        ScriviRigheMovimento(*grdInserimenti, e.righeMovimento, strSimboloEuro);
        inserisciCapitaleOriginario();
        aggiornaContatoriMovimenti();
        segnaRegistrata();
        lblPraticaRegistrata->show();
        m_finePraticaRegistrata->start();
    }
}

void DatiPratica::segnaRegistrata()
{
    m_registrata = true;
    m_registrataCome = registrata();
}

PraticaRegistrata DatiPratica::fotografia() const
{
    return FotografiaPratica(m_guida->Risposte(), LeggiRigheMovimento(*grdInserimenti),
                             PraticaCorrente.Annotazioni, m_guida->m.cred.opzioniEuribor,
                             m_guida->m.deb.opzioniEuribor);
}

PraticaRegistrata DatiPratica::registrata() const
{
    // The save writes the answers the end of the entry it ran has just
    // recorded, never a choice left on screen without "Avanti".
    return FotografiaPratica(m_guida->RisposteRegistrate(), LeggiRigheMovimento(*grdInserimenti),
                             PraticaCorrente.Annotazioni, m_guida->m.cred.opzioniEuribor,
                             m_guida->m.deb.opzioniEuribor);
}

PraticaRegistrata DatiPratica::confermata() const
{
    return FotografiaPratica(m_guida->RisposteConfermate(), LeggiRigheMovimento(*grdInserimenti),
                             PraticaCorrente.Annotazioni, m_guida->m.cred.opzioniEuribor,
                             m_guida->m.deb.opzioniEuribor);
}

bool DatiPratica::praticaModificata() const
{
    return PraticaCambiata(m_registrataCome, fotografia());
}

void DatiPratica::chiudi()
{
    // What is typed in a cell still open is taken first, as a save takes it:
    // the question then knows of it ("Chiudi" by its key leaves the cell
    // open). A value the cell refuses keeps the window, the cell open.
    if (!grdInserimenti->endEditing())
        return;
    const bool maiRegistrata = !m_registrata;
    // Whenever the choice was made, before the save or after it: the case
    // as the entry has recorded it is the case saved, and what differs on
    // screen are only choices that "Avanti" alone would record.
    const bool soloScelteNonConfermate = !PraticaCambiata(m_registrataCome, confermata()) &&
                                         SoloScelteDiverse(m_guida->RisposteConfermate(), m_guida->Risposte());
    switch (DomandaAllaChiusura(PraticaCorrente.DatiCompleti, m_registrata, praticaModificata(),
                                soloScelteNonConfermate)) {
    case DomandaChiusura::DatiIncompleti:
        if (!DomandaSiNo(
                this, QStringLiteral("L'inserimento dei dati giuridici non è completo.\rSi conferma di voler "
                                     "abbandonare la procedura?")))
            return;
        break;
    case DomandaChiusura::NonRegistrata:
        if (!DomandaSiNo(
                this,
                QStringLiteral("La pratica non è stata registrata.\rSi conferma di volerla abbandonare?")))
            return;
        break;
    case DomandaChiusura::SceltaNonConfermata:
        if (!DomandaSiNo(this, QStringLiteral("La scelta non confermata con \"Avanti\" non è stata registrata.\r"
                                              "Si conferma di volerla abbandonare?")))
            return;
        break;
    case DomandaChiusura::Nessuna:
        break;
    }
    // Only a case never saved is abandoned: one saved before keeps its last
    // saved state, whatever happened since.
    const bool daEliminare =
        maiRegistrata && (strStato == QLatin1String("Nuovo") || strStato == QLatin1String("Duplica"));
    if (daEliminare && dbArchivio) {
        const QString chiave = m_guida->Chiave();
        try {
            dao::Database &db = *dbArchivio;
            ControllaChiaveSola(db, chiave, ScritturaPratica::Eliminare);
            db.BeginTrans();
            try {
                db.Execute(
                    QStringLiteral(
                        "DELETE * FROM Dati WHERE Numero = ? And Anno = ? And ProgressivoPratica = ?;"),
                    {dao::Variant(qint64(PraticaCorrente.Numero)), dao::Variant(int(PraticaCorrente.Anno)),
                     dao::Variant(int(PraticaCorrente.ProgressivoPratica))},
                    true);
                CancellaRigheFiglie(db, chiave);
                db.CommitTrans();
            } catch (...) {
                db.Rollback();
                throw;
            }
        } catch (const ScritturaRifiutata &e) {
            MsgAttenzione(e.description());
        } catch (const dao::DaoError &e) {
            MsgErrore(QStringLiteral("La pratica non è stata eliminata:\rErrore #%1 - %2")
                          .arg(e.number())
                          .arg(e.description()));
        }
    }
    strStato.clear();
    accept();
}

// --- Tabs ------------------------------------------------------------------------------------

bool DatiPratica::preparaCambioScheda()
{
    if (!isVisible() && !m_caricata)
        return false;
    ServiziGuida &s = m_guida->servizi();
    const QString chiave = m_guida->Chiave();
    if (m_guida->m.cred.bytTassoFisso == 2 && s.ContaScaglioni(chiave, false) == 0) {
        MsgAttenzione(
            QStringLiteral("E' stato scelto di applicare il tasso creditore a scaglioni\rma non è stato "
                           "indicato alcuno scaglione"));
        return false;
    }
    if (m_guida->m.deb.bytTassoFisso == 2 && s.ContaScaglioni(chiave, true) == 0) {
        MsgAttenzione(
            QStringLiteral("E' stato scelto di applicare il tasso debitore a scaglioni\rma non è stato "
                           "indicato alcuno scaglione"));
        return false;
    }
    EliminaRigheVuoteGriglia(*grdInserimenti);
    return true;
}

void DatiPratica::CambiaScheda(int k)
{
    // Leaving the guided entry for a later tab takes the step's answer
    // first, so that the checks of the change read it.
    // Without a capital and a start date the change says so below.
    if (m_scheda == 0 && k > 0 && (isVisible() || m_caricata) && m_guida->DatiMinimi() && !prendiRisposta())
        return;
    if (!preparaCambioScheda())
        return;
    if (k > m_scheda) {
        if (m_scheda == 1)
            registraMovimentiGriglia(true);
        if (m_scheda == 0) {
            if (!m_guida->DatiMinimi()) {
                MsgAttenzione(
                    QStringLiteral("Il capitale puro originario e la data dalla quale\rdecorre il calcolo "
                                   "degli interessi e/o della rivalutazione\rsono valori obbligatori senza i "
                                   "quali non è possibile\rpassare alla maschera successiva"));
                m_scheda = 0;
                CambiaScheda(0);
                return;
            }
        }
        bChiamataInterna = true;
        if (m_scheda == 0 && (k == 1 ? !bFineInserimentoInCorso : true) &&
            fineInserimento() != EsitoFine::Completata) {
            // A refused step keeps the user on it.
            bChiamataInterna = false;
            return;
        }
        if (k >= 2 && m_scheda <= 1)
            Premi(11);
        bChiamataInterna = false;
        if (k >= 2 && !m_calcoloRiuscito) {
            // A failed computation leaves nothing to show: stay on the movements.
            k = 1;
        }
    }
    mostraScheda(k);
}

void DatiPratica::mostraScheda(int k)
{
    // Back on the movements it never left, the grid stays as the failed
    // computation left it, the cursor on the row it named.
    const bool giaMostrata = k == m_scheda;
    m_scheda = k;
    for (int i = 0; i < 5; ++i)
        cmdTab[size_t(i)]->setChecked(i == k);
    pctTab->setCurrentIndex(k);
    if (!giaMostrata || k != 1)
        impostaScheda();
    larghezzeColonne();
}

void DatiPratica::impostaScheda()
{
    switch (m_scheda) {
    case 0:
        fuocoSuPassoCorrente();
        cmdMenu_Nuovo[1]->setEnabled(m_guida->g.intPassoCorrente < PASSO_FINALE);
        break;
    case 1:
        inserisciCapitaleOriginario();
        aggiornaTassiGriglia();
        aggiornaContatoriMovimenti();
        bloccaColonneTassi();
        etichetteTassoApplicato();
        if (optTipoInserimento.value(0) && optTipoInserimento[0]->isChecked()) {
            const int ultima = grdInserimenti->maxRows();
            RigaMovimento r = LeggiRigheMovimento(*grdInserimenti).value(ultima - 2);
            if (ultima <= 1 || !CelleObbligatorieVuote(r))
                avanzaGriglia(true);
        } else {
            grdInserimenti->setActiveCell(grdInserimenti->maxRows(), 1);
        }
        // The page opens ready for typing, as it does on activation: without this the
        // keys of the first movement went to the button that had the focus before.
        grdInserimenti->setFocus();
        break;
    case 3:
        intMovimentoCorrente = 0;
        mostraMovimento();
        cmdMenu_Nuovo[13]->setFocus();
        break;
    case 4:
        if (AgganciDatiPratica::apriSchedaStampe)
            AgganciDatiPratica::apriSchedaStampe(*this);
        break;
    default:
        break;
    }
}

void DatiPratica::etichetteTassoApplicato()
{
    const auto &r = m_guida->g.righe;
    const auto mostra = [](QLabel *l, const QString &testo) {
        l->setText(testo);
        l->setToolTip(testo);
    };
    if (!m_guida->m.bInteressi) {
        mostra(lblTassoApplicato, QStringLiteral("-- Non c'è calcolo di interessi --"));
        mostra(lblTassoApplicato_Deb, QStringLiteral("-- Non c'è calcolo di interessi --"));
        return;
    }
    auto lato = [&](bool deb, int tipo, int famiglia) {
        return TassoApplicato(r[size_t(tipo)].valore, m_guida->g.RispostePratica[size_t(tipo)],
                              m_guida->m.lato(deb), r[size_t(famiglia)].valore);
    };
    mostra(lblTassoApplicato, lato(false, 15, 17));
    if (r[23].valore == QLatin1String("Legale"))
        mostra(lblTassoApplicato_Deb, r[23].valore);
    else if (!m_guida->m.bTassoDebitore)
        mostra(lblTassoApplicato_Deb, QStringLiteral("-- Non si applicano interessi debitori --"));
    else
        mostra(lblTassoApplicato_Deb, lato(true, 23, 25));
}

