/*
 * Connects the table windows' print requests to the word-processor reports.
 * RegistraStampaTabelleWord registers a function that runs `stampa` under a wait cursor and then
 * shows the outcome, with the preview as the way back. `stampa` gathers the header and user data,
 * reads the grids of the requesting window by object name and calls the report that matches the
 * request's type. Unlike the preview, which reads the grids at each layout, it reads them once.
 */
#include "printouts/ui/RegistraTabelleWord.h"

#include "casefile/results/cornice/CornicePagina.h"
#include "casefile/results/testi/TestiReport.h"
#include "casefile/results/ui/RegistraReportWord.h"
#include "platform/sys/Desktop.h"
#include "printouts/tabelle/word/TabelleWord.h"
#include "printouts/ui/FinestreStampeTabelle.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/AnnotazioniTassi.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace tabelle
{

namespace
{

RigheTabella righe(const QWidget *finestra, const char *nome)
{
    const auto *g = finestra ? finestra->findChild<QTableWidget *>(QString::fromLatin1(nome)) : nullptr;
    return g ? stampe::LeggiGriglia(g) : RigheTabella();
}

bool ha(const QWidget *finestra, const char *nome)
{
    return finestra && finestra->findChild<QTableWidget *>(QString::fromLatin1(nome));
}

// Gives 0, the first tab, when the window or both kinds of tab control are missing, so the Euribor
// report then looks for grdEuribor360.
int schedaMostrata(const QWidget *finestra)
{
    if (!finestra)
        return 0;
    if (auto *t = finestra->findChild<QTabWidget *>(QStringLiteral("SftTabs1")))
        return t->currentIndex();
    if (auto *b = finestra->findChild<QTabBar *>(QStringLiteral("SftTabs1")))
        return b->currentIndex();
    return 0;
}

reportword::EsitoReportWord stampa(const RichiestaStampa &r, const QString &dal, const QString &al)
{
    const IntestazioniWord intestazioni{RigaProdotto(), LeggiDatiUtente()};
    const reportword::AmbienteReportWord ambiente;
    const QWidget *f = r.finestra;
    switch (r.tipo) {
    case StampaTabella::Tassi:
    case StampaTabella::TassiConAnnotazione: {
        const bool rendimento = r.codice == 2 || r.codice == 3;
        // Out-of-range codes must not index the arrays. With code -1, for example, `valido` is
        // false and both texts stay empty, but the report is still called. The annotation has its
        // own upper bound check and is filled only for TassiConAnnotazione.
        const bool valido = r.codice >= 0 && r.codice < int(arrDescrizioniTassi.size());
        const QString descrizione = valido ? arrDescrizioniTassi[size_t(r.codice)] : QString();
        const QString annotazione = valido && r.tipo == StampaTabella::TassiConAnnotazione &&
                                            r.codice < int(arrAnnotazioniTassi.size())
                                        ? arrAnnotazioniTassi[size_t(r.codice)]
                                        : QString();
        return StampaTassiWord(r.codice, descrizione, annotazione,
                               righe(f, rendimento ? "grdTassi_Rend" : "grdTassi"), intestazioni, ambiente);
    }
    case StampaTabella::Indici: {
        // The presence of grdIndici tells which window made the request, and both grid names must
        // follow from it so that values and coefficients come from the same view.
        const bool visualizzatore = ha(f, "grdIndici");
        return StampaIndiciWord(r.descrizione, righe(f, visualizzatore ? "grdIndici" : "grdTassi"),
                                righe(f, visualizzatore ? "grdCoefficienti" : "grdCoeff"), intestazioni,
                                ambiente);
    }
    case StampaTabella::Usura:
    case StampaTabella::UsuraVisualizzazione:
        return StampaUsuraWord(righe(f, "grdUsura"), dal, al, r.tipo == StampaTabella::UsuraVisualizzazione,
                               intestazioni, ambiente);
    case StampaTabella::Euribor: {
        QString anno;
        if (f)
            if (auto *c = f->findChild<QComboBox *>(QStringLiteral("cboAnno")))
                anno = c->currentText();
        return StampaEuriborWord(anno, righe(f, schedaMostrata(f) == 0 ? "grdEuribor360" : "grdEuribor365"),
                                 intestazioni, ambiente);
    }
    }
    // Reached only by a type outside the cases above; the outcome is then a default one.
    return {};
}

} // namespace

void RegistraStampaTabelleWord()
{
    stampe::RegistraStampaWordTabelle([](const RichiestaStampa &r, const QString &dal, const QString &al) {
        reportword::EsitoReportWord esito;
        {
            // The guard's block ends before the outcome is shown, so the wait cursor does not
            // cover any message or the preview.
            sys::WaitCursorGuard attesa;
            esito = stampa(r, dal, al);
        }
        // A failed run offers the same printout in the preview.
        MostraEsitoReportWord(esito, [&] { stampe::MostraStampaTabella(r, dal, al); });
    });
    // Installs EseguiStampaTabella as the print handler. It looks up the registered report at each
    // request, so the order of these two registrations does not matter.
    stampe::RegistraStampeTabelle();
}

} // namespace tabelle
