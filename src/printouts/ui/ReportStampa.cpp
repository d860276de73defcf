/*
 * Builds and shows a report preview. MostraReport looks up the parameters by window name and gives
 * the preview a layout function that holds its own copies of them and of the body, so each new
 * layout can run PreparaReport again from the start.
 */
#include "printouts/ui/ReportStampa.h"

#include "common/core/Cursore.h"

ImpostazioniAnteprima ImpostazioniReport(const ParametriReport &parametri)
{
    ImpostazioniAnteprima i;
    i.nomeFinestra = parametri.nomeFinestra;
    i.titolo = parametri.titolo;
    i.prefissoNomeFile = parametri.parolaEsportazione;
    return i;
}

void PreparaReport(AnteprimaStampa &finestra, const ParametriReport &parametri, const CorpoReport &corpo)
{
    CursoreAttesa();
    print::Document &doc = finestra.documento();
    ImpostaPaginaReport(doc, parametri);
    // An empty body is allowed and leaves a report with only its page frame; calling an empty
    // std::function would throw.
    if (corpo)
        corpo(doc, finestra);
    ChiudiDocumentoReport(doc, parametri, LeggiDatiUtente(), RigaProdotto());
    finestra.ConcludiPreparazione();
}

int MostraReport(const QString &nomeFinestra, const CorpoReport &corpo, QWidget *parent,
                 const std::function<void(AnteprimaStampa &)> &primaDelCaricamento)
{
    const ParametriReport parametri = ParametriStampa(nomeFinestra);
    AnteprimaStampa finestra(
        ImpostazioniReport(parametri),
        [parametri, corpo](AnteprimaStampa &f) { PreparaReport(f, parametri, corpo); }, parent);
    if (primaDelCaricamento)
        primaDelCaricamento(finestra);
    return MostraAnteprima(finestra);
}
