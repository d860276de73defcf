// Steps 17 and 25 of the guided data entry: the list of the rate families of
// each side, the rate of the chosen family at the start date, and the checks
// of a family against the start date.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/computation/TassiTabelle.h"
#include "casefile/entry/PassiComuni.h"
#include "casefile/record/RecordPratica.h"
#include "tables/logica/SanzioniCivili.h"
#include "tables/logica/TassoRimborsi.h"
#include "tables/logica/TassoMora.h"
#include "common/globals/Globals.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"

#include <QLocale>

namespace entry
{

using namespace comuni;

namespace
{

// The label that opens the rate caption of a family (by list index).
QString etichettaFamiglia(int i)
{
    // The rate each family reads (the free rate none).
    using C = CodiceTasso;
    static const std::optional<CodiceTasso> codice[NUMERO_FAMIGLIE] = {
        C::Mora,          C::Mora,          C::Mora,           C::Riferimento, C::RendimentoBOT,
        C::RendimentoBOT, C::Rendistato,    C::Rendistato,     C::PrimeRate,   C::Previdenziale,
        C::OperePubbliche, C::Euribor,      C::Fondiario,      C::Rimborsi,    C::Ritardo,
        C::Dilazioni,     C::MoraPagamento, std::nullopt};
    if (i < 0 || i >= NUMERO_FAMIGLIE || !codice[i])
        return {};
    // The three late-payment rows share one table and differ by the rule
    // that sets their points: the caption names the rule of the row chosen.
    if (i == tabelle::Mora7 || i == tabelle::Mora9 || i == tabelle::Mora8)
        return QStringLiteral("Tasso di mora ex ") + tabelle::NormaMora(i);
    return QString::fromUtf8(TassoDi(*codice[i]).descrizione);
}

// First start date at which a family's item is enabled (an invalid date: always).
QDate disponibileDal(int i, bool deb)
{
    switch (i) {
    case 4:
    case 5:
    case 6:
    case 7:
        return deb ? QDate() : QDate(1988, 3, 1);
    case 11:
        return QDate(1998, 12, 30);
    case 13:
    case 14:
    case 15:
        return QDate(1974, 1, 1);
    case 16:
        return QDate(1991, 1, 1);
    default:
        return {};
    }
}

// The side's family: its position in the list (none for one outside it)
// and the flag of it, which always go together.
void scegliFamiglia(LatoRisposte &l, int indice)
{
    l.intTassoDaUtilizzare = indice >= 0 && indice < NUMERO_FAMIGLIE ? indice : NESSUNA_SCELTA;
    l.impostaFamiglia(l.intTassoDaUtilizzare);
}

} // namespace

void GuidaInserimento::SelezioneListaTasso(bool deb, int indice)
{
    const size_t i = size_t(lato(deb));
    // Choosing the free rate shows in an empty box the rate so far: that of
    // the family the list showed, none before the kind of rate is answered.
    // A rate the box holds stays there, however many other families were
    // looked at in between.
    if (indice == FAMIGLIA_LIBERO && c.lstTasso[i] != indice && c.txtTassoConvenzionale[i] <= 0)
        c.txtTassoConvenzionale[i] = risposta(passi(deb).tipo) ? tassoVisto(deb) : 0.0;
    c.lstTasso[i] = indice;
    if (indice < 0 || indice >= NUMERO_FAMIGLIE)
        return;
    // A family selected in the list is looked at, not answered: its rate is
    // read on a copy of the answers, and the side's family, its rate and the
    // summary row stay as recorded until "Avanti" records the step.
    const Membri vista = membriConFamiglia(deb, indice);
    const LatoRisposte &l = vista.lato(deb);
    c.txtTassoConvenzionaleVisibile[i] = l.bTas_Libero;
    if (!deb)
        c.sanzioniVisibili = sanzioniL388(vista, false);
    c.erroreTasso[i].clear();
    if (l.bTas_Libero) {
        c.lblFamiglia[i].clear();
        return;
    }
    double letto = 0;
    QString testoMora;
    if (!leggiTasso(vista, deb, &letto, &testoMora)) {
        // The label says why; the step is refused until the data are there.
        c.lblFamiglia[i] = c.erroreTasso[i];
        return;
    }
    const QString tasso = QLocale(QLocale::Italian).toString(letto, 'g', 15);
    const RecordOpzioniEuribor &eur = l.opzioniEuribor;
    const QDate inizio = dataInizio();
    if (l.bTas_Euribor) {
        if (eur.Frequenza == QStringLiteral("Media mensile mese per mese"))
            c.lblFamiglia[i] = QStringLiteral("Media ") + NomeMese(inizio.month()).toUpper() +
                               QStringLiteral(" ") + QString::number(inizio.year()) +
                               QStringLiteral(" Tasso Euribor: ") + tasso + QStringLiteral("%") +
                               NotaQuotazioneEuribor(c.txtDataInizio, eur);
        else if (eur.Frequenza == QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott"))
            c.lblFamiglia[i].clear();
        else
            c.lblFamiglia[i] =
                QStringLiteral("Tasso Euribor al ") +
                Format(DataRilevazioneEuribor(c.txtDataInizio, eur.Frequenza), QStringLiteral("dd-mm-yyyy")) +
                QStringLiteral(": ") + tasso + QStringLiteral("%") +
                NotaQuotazioneEuribor(c.txtDataInizio, eur);
    } else if (l.bTas_Mora) {
        c.lblFamiglia[i] =
            etichettaFamiglia(indice) + QStringLiteral(" al ") + c.txtDataInizio + QStringLiteral(": ") + testoMora;
    } else if (sanzioniL388(vista, deb)) {
        c.lblFamiglia[i] = QStringLiteral("Sanzione civile al ") + c.txtDataInizio + QStringLiteral(": ") + testoMora;
    } else {
        // The tax-refund table holds the rate of a half-year (art. 44).
        c.lblFamiglia[i] = etichettaFamiglia(indice) + QStringLiteral(" al ") + c.txtDataInizio +
                           QStringLiteral(": ") +
                           (l.bTas_Rimborsi ? tabelle::TassoRimborsiSemestrale(tasso) : tasso + QStringLiteral("%"));
    }
}

Membri GuidaInserimento::membriConFamiglia(bool deb, int indice) const
{
    Membri vista = m;
    scegliFamiglia(vista.lato(deb), indice);
    return vista;
}

double GuidaInserimento::tassoVisto(bool deb)
{
    const size_t i = size_t(lato(deb));
    const int voce = c.lstTasso[i];
    const double finora = m.lato(deb).curTassoConvenzionale;
    if (voce < 0 || voce >= NUMERO_FAMIGLIE || voce == FAMIGLIA_LIBERO)
        return finora;
    // Read again as the label read it; its message, if any, is the label's.
    const QString errore = c.erroreTasso[i];
    double letto = 0;
    const bool ok = leggiTasso(membriConFamiglia(deb, voce), deb, &letto);
    c.erroreTasso[i] = errore;
    return ok ? letto : finora;
}

void GuidaInserimento::SceltaSanzioni(int indice)
{
    c.optSanzioni = indice == 1 ? 1 : 0;
    if (c.lstTasso[0] >= 0)
        SelezioneListaTasso(false, c.lstTasso[0]);
}

bool GuidaInserimento::mostraFamiglia(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale)) {
        l.sngVariazioneTasso = 0;
        // No family applies to the side: one recorded before the rate became
        // legal, fixed or tiered never reaches the statement or the figures.
        scegliFamiglia(l, NESSUNA_SCELTA);
        return false;
    }
    memorizzaPasso(ps.famiglia);
    c.pannello = ps.famiglia;
    c.istruzioni.clear();
    const QDate inizio = dataInizio();
    auto &stato = c.statoVociTasso[i];
    const bool mora = c.opzione[size_t(ps.tipo)] == 2;
    for (int v = 0; v < NUMERO_FAMIGLIE; ++v) {
        if (mora) {
            stato[size_t(v)] = v <= 2;
        } else if (v <= 2) {
            stato[size_t(v)] = false;
        } else {
            const QDate dal = disponibileDal(v, deb);
            stato[size_t(v)] = !dal.isValid() || (inizio.isValid() && inizio >= dal);
        }
    }
    const int r = rispostaIntera(ps.famiglia);
    // The late-payment list proposes the family of the law that governs the
    // start date: +8 points from 01-01-2013 (D.Lgs. 192/2012), +7 before.
    const int predefinita = mora ? tabelle::FamigliaMoraDellaData(inizio) : stato[3] ? 3 : 0;
    int scelta = predefinita;
    if (r >= 0 && r < NUMERO_FAMIGLIE && stato[size_t(r)])
        scelta = r;
    SelezioneListaTasso(deb, scelta);
    return true;
}

bool GuidaInserimento::validaFamiglia(bool deb)
{
    const size_t i = size_t(lato(deb));
    const int voce = c.lstTasso[i];
    const QDate inizio = dataInizio();
    if (voce == 17 && c.txtTassoConvenzionale[i] <= 0) {
        m_servizi.MsgAttenzione(QStringLiteral("Occorre inserire il tasso convenzionale libero"));
        return false;
    }
    // A rate that cannot be read stops the step; the Euribor options that may
    // mend it open after this check, so "Avanti" looks at Euribor after them.
    if (voce != FAMIGLIA_LIBERO && !c.erroreTasso[i].isEmpty() &&
        (voce != FAMIGLIA_EURIBOR || m_modo != Modo::Cammino)) {
        m_servizi.MsgAttenzione(c.erroreTasso[i]);
        return false;
    }
    // The late-payment rows against the law of the start date and the kind
    // of credit: asked on "Avanti" and again at the end of the entry, since
    // the start date or the kind of credit may have changed since the row
    // was chosen. The debtor side is told the notice without the rule.
    if (voce == tabelle::Mora7 || voce == tabelle::Mora9 || voce == tabelle::Mora8) {
        const tabelle::AvvisoMora avviso = tabelle::AvvisoMoraDellaData(tabelle::PuntiMora(voce, inizio), inizio);
        if (avviso == tabelle::AvvisoMora::Successivo192 || avviso == tabelle::AvvisoMora::Anteriore192) {
            const QString t = tabelle::TestoAvvisoMora(avviso, tabelle::PuntiMora(voce, inizio), !deb);
            if (m_servizi.Messaggio(t, tabelle::PulsantiAvvisoMora(avviso)) != 0)
                return false;
        }
        if (!deb && (m.bLavoro1 || m.bLavoro2) &&
            m_servizi.Messaggio(tabelle::TestoAvvisoMoraCreditoLavoro(),
                                tabelle::PulsantiAvvisoMora(tabelle::AvvisoMora::Successivo192)) != 0)
            return false;
    }
    struct Inizio {
        int voce;
        const char *nome;
        QDate dal;
    };
    static const Inizio inizi[] = {{3, "Tasso ufficiale di riferimento", QDate(1957, 1, 1)},
                                   {8, "Tasso prime-rate interbancario", QDate(1975, 5, 1)},
                                   {9, "Tasso di differimento o mora previdenziale", QDate(1979, 5, 9)},
                                   {10, "Tasso di opere pubbliche (mora nei pagamenti)", QDate(1963, 9, 1)}};
    for (const Inizio &x : inizi) {
        if (voce == x.voce && inizio.isValid() && inizio < x.dal) {
            const QString dal = Format(x.dal, QStringLiteral("dd-mm-yyyy"));
            m_servizi.MsgAttenzione(
                QStringLiteral("Il tasso scelto (") + QString::fromUtf8(x.nome) +
                QStringLiteral(") è entrato in vigore solo con decorrenza dal ") + dal +
                QStringLiteral(". La data inserita come data da cui decorrono gli interessi (") +
                c.txtDataInizio +
                QStringLiteral(") deve essere modificata dall'utente, non potendo essere "
                               "anteriore al ") +
                dal + QStringLiteral("."));
            return false;
        }
    }
    return true;
}

void GuidaInserimento::scriviTassoFamiglia(bool deb)
{
    // The rate the case applies (a table's rate with the points and the floor
    // recorded after it), as the summary and the reports' heading print it.
    const LatoRisposte &l = m.lato(deb);
    const PassiLato &ps = passi(deb);
    const int voce = l.intTassoDaUtilizzare;
    QString testo = voce >= 0 && voce < NUMERO_FAMIGLIE ? TestoFamigliaTasso(voce) : QString();
    if (voce == FAMIGLIA_EURIBOR)
        testo = TestoFamigliaEuribor(l.opzioniEuribor.Giorni, l.opzioniEuribor.Colonna, l.opzioniEuribor.Frequenza);
    // The tax-refund rate is a half-year's (item 16 says so): the line of the
    // family says it too. A Euribor quotation below zero, or one the floor
    // replaced, is named beside the rate the case runs at.
    const bool sanzioni = sanzioniL388(m, deb);
    valoreConTassi(ps.famiglia, [&](FormaTasso forma) {
        const QString tasso = TestoTassoNellaForma(l.curTassoConvenzionale, forma);
        QString riga = testo + QStringLiteral(" (") +
                       (l.bTas_Rimborsi ? tabelle::TassoRimborsiSemestrale(tasso) : tasso) +
                       QStringLiteral(")");
        if (l.bTas_Euribor)
            riga += NotaTassoEuribor(c.txtDataInizio, l.opzioniEuribor, double(l.sngVariazioneTasso),
                                     double(l.sngTassoMinimo), forma);
        if (sanzioni)
            riga +=
                QStringLiteral(" - sanzioni civili per ") + tabelle::TestoTipoSanzione(m.bSanzioniEvasione);
        return riga;
    });
}

void GuidaInserimento::registraTassoLato(bool deb)
{
    LatoRisposte &l = m.lato(deb);
    l.applicaPuntiEMinimo();
    if (risposta(passi(deb).famiglia) && l.intTassoDaUtilizzare != NESSUNA_SCELTA)
        scriviTassoFamiglia(deb);
}

void GuidaInserimento::registraFamiglia(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    const int voce = c.lstTasso[i];
    // The one place where the family selected becomes the side's answer.
    scegliFamiglia(l, voce);
    double tasso = 0;
    if (l.bTas_Libero)
        l.impostaTasso(ValoreCurrency(c.txtTassoConvenzionale[i]));
    else if (leggiTasso(m, deb, &tasso))
        l.impostaTasso(tasso);
    l.applicaPuntiEMinimo();
    // These families' rates are fixed by law, not agreed: the kind of rate
    // says so in place of "Convenzionale".
    if (!l.bInteresseLegale && c.opzione[size_t(ps.tipo)] == 1) {
        QString tipo = QStringLiteral("Convenzionale");
        if (l.bTas_Rimborsi)
            tipo = tabelle::TipoTassoRimborsi();
        else if (sanzioniL388(m, deb))
            tipo = tabelle::TipoTassoSanzioni();
        valore(ps.tipo, tipo);
    }
    if (!deb) {
        m.bSanzioniEvasione = sanzioniL388(m, false) && c.optSanzioni == 1;
        PraticaCorrente.SanzioniEvasione = m.bSanzioniEvasione;
    }
    scriviTassoFamiglia(deb);
    const int codice = l.intTassoDaUtilizzare == NESSUNA_SCELTA ? -1 : l.intTassoDaUtilizzare;
    g.RispostePratica[size_t(ps.famiglia)] = codice;
    RecordPratica &p = PraticaCorrente;
    (deb ? p.TassoDaUtilizzare_Deb : p.TassoDaUtilizzare) = qint16(codice);
    (deb ? p.TassoConvenzionale_Deb : p.TassoConvenzionale) = l.curTassoConvenzionale;
    if (deb && l.bTas_Libero)
        c.lblFamiglia[i].clear();
}

} // namespace entry
