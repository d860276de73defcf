/*
 * Joins the results widgets to the case window. The widgets for tabs 2, 3 and 4 are created the
 * first time they are asked for and found again afterwards. The functions set as hooks in
 * AgganciDatiPratica fill the first two from the calculation context and open the print tab. When
 * a report is printed, DatiProspettoPratica gathers its data from that context, the global
 * PraticaCorrente, the guided answers and the texts shown in the results tab.
 */
#include "casefile/results/ui/RisultatiPratica.h"

#include "casefile/entry/GuidaInserimento.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/record/SalvaPratica.h"
#include "casefile/results/prospetti/IntestazionePratica.h"
#include "casefile/results/ui/PannelloStampe.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/ui/StampaProspetti.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace
{

// Puts `w` at the top of tab `scheda` of the case window, in place of the
// window's own plain text of that tab.
template <class T>
T *nellaScheda(DatiPratica &f, int scheda, QLabel *sostituita, const std::function<T *(QWidget *)> &crea)
{
    QWidget *pagina = f.contenutoScheda(scheda);
    if (!pagina)
        return nullptr;
    // The page itself remembers the widget: a second call finds the one made by the first, so its
    // contents survive and the tab does not get a duplicate.
    if (T *w = pagina->findChild<T *>())
        return w;
    T *w = crea(pagina);
    if (auto *l = qobject_cast<QBoxLayout *>(pagina->layout()))
        l->insertWidget(0, w, 1);
    // The print tab passes null here, having no text to replace.
    if (sostituita)
        sostituita->hide();
    return w;
}

} // namespace

QList<VoceRiepilogo> VociRiepilogoPratica(DatiPratica &f, FormaTasso forma)
{
    QList<VoceRiepilogo> voci;
    const auto &righe = f.guida().g.righe;
    for (int i = 0; i < int(righe.size()); ++i) {
        const auto &r = righe[size_t(i)];
        VoceRiepilogo v;
        v.didascalia = f.guida().DidascaliaRiepilogo(i);
        // An answer that names a rate has its printed form whole.
        const bool stampata = forma == FormaTasso::Stampata && !r.stampa.isEmpty();
        // The printed form is used only when it was asked for and the answer has one; other
        // answers keep their on-screen value and tooltip even in a report.
        v.valore = stampata ? r.stampa : r.valore;
        v.suggerimento = stampata ? QString() : r.tooltip;
        v.risposta = r.risposta;
        voci << v;
    }
    return voci;
}

SchedaSituazione *SchedaSituazioneDi(DatiPratica &f)
{
    return nellaScheda<SchedaSituazione>(f, 2, f.lblRiepilogoRisultati,
                                         [](QWidget *p) { return new SchedaSituazione(p); });
}

SchedaDettaglio *SchedaDettaglioDi(DatiPratica &f)
{
    // The case window keeps its own navigation buttons.
    return nellaScheda<SchedaDettaglio>(f, 3, f.lblDettaglio,
                                        [](QWidget *p) { return new SchedaDettaglio(p, false); });
}

PannelloStampe *PannelloStampeDi(DatiPratica &f)
{
    // The panel keeps a reference to the case window and calls it at each report click, so the
    // window must outlive the panel's use.
    return nellaScheda<PannelloStampe>(f, 4, nullptr, [&f](QWidget *p) {
        return new PannelloStampe([&f] { return DatiProspettoPratica(f); }, p);
    });
}

prospetti::DatiProspetto DatiProspettoPratica(DatiPratica &f)
{
    ContestoCalcolo &ctx = f.contestoCalcolo();
    prospetti::DatiProspetto d = prospetti::DatiDaContesto(
        ctx, PraticaCorrente,
        prospetti::IntestazionePratica(PraticaCorrente, VociRiepilogoPratica(f, FormaTasso::Stampata)));
    // A filled first box is the sign that the results tab holds figures. While it is empty, the
    // amounts that DatiDaContesto took from the context stay in place.
    if (SchedaSituazione *s = SchedaSituazioneDi(f))
        if (!s->txtImportoE[0]->text().isEmpty()) {
            // The summary prints exactly what the results tab shows.
            for (int k = 0; k < 8; ++k) {
                // The texts are copied as displayed, with no new calculation or rounding, so paper
                // and screen cannot differ in these eight rows.
                d.situazione.txtImporto[size_t(k)] = s->txtImporto[size_t(k)]->text();
                d.situazione.txtImportoE[size_t(k)] = s->txtImportoE[size_t(k)]->text();
            }
            d.situazione.lblDiCui = s->lblDiCui->text();
        }
    return d;
}

void MostraRisultatiDopoCalcolo(DatiPratica &f)
{
    if (SchedaSituazione *s = SchedaSituazioneDi(f))
        s->Mostra(risultati::MostraSituazioneContabile(
            risultati::DatiDaContesto(f.contestoCalcolo())));
}

void MostraMovimentoDopoCalcolo(DatiPratica &f, int k)
{
    SchedaDettaglio *s = SchedaDettaglioDi(f);
    if (!s)
        return;
    const ContestoCalcolo &ctx = f.contestoCalcolo();
    // The context's own movement list comes first; the global MovimentiCalcolati serves only when
    // the context has none.
    s->Imposta(ctx.movimenti ? ctx.movimenti : &MovimentiCalcolati, risultati::OpzioniDaContesto(ctx, PraticaCorrente), ctx.strSimboloEuro, k);
}

void ApriSchedaStampe(DatiPratica &f)
{
    if (PannelloStampe *p = PannelloStampeDi(f))
        p->Apri();
}

void RegistraRisultatiPratica()
{
    // The hooks are shared by the whole program, so this must run before a case window calls them;
    // until then none of these functions is reached through them.
    AgganciDatiPratica::mostraSituazioneContabile = MostraRisultatiDopoCalcolo;
    AgganciDatiPratica::mostraMovimentoAnalitico = MostraMovimentoDopoCalcolo;
    AgganciDatiPratica::apriSchedaStampe = ApriSchedaStampe;
}
