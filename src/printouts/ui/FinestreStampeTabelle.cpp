/*
 * Turns a print request from a table window into a printout. EseguiStampaTabella, which
 * RegistraStampeTabelle installs as the handler, asks for the quarter when the request is for
 * usury, then passes the request to the registered word-processor report or to
 * MostraStampaTabella. That function picks a body by the request's type, and the body reads the
 * window's grids by object name each time the preview lays the report out. The bodies hold the
 * window through a QPointer, so a window destroyed in the meantime gives empty grids, not a
 * dangling pointer.
 */
#include "printouts/ui/FinestreStampeTabelle.h"
#include "common/core/Agganci.h"

#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "printouts/ui/OpzioniStampaUsura.h"
#include "printouts/ui/ReportStampa.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/AnnotazioniTassi.h"
#include "tables/logica/TabelleTassi.h"

#include <QComboBox>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace stampe
{

namespace
{

using tabelle::RichiestaStampa;
using Tipo = tabelle::StampaTabella;

// The registered report lives in a function-local static, built at first use, so it exists
// whichever start-up step touches it first. It stays empty until RegistraStampaWordTabelle fills
// it, which is why EseguiStampaTabella tests it before the call.
StampaWordTabelle &stampaWord()
{
    static StampaWordTabelle s;
    return s;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("stampe delle tabelle: Word"), [] { return bool(stampaWord()); }},
});

const QTableWidget *griglia(const QWidget *finestra, const char *nome)
{
    return finestra ? finestra->findChild<QTableWidget *>(QString::fromLatin1(nome)) : nullptr;
}

RigheGriglia righe(const QWidget *finestra, const char *nome)
{
    const QTableWidget *g = griglia(finestra, nome);
    return g ? LeggiGriglia(g) : RigheGriglia();
}

bool codiceStampabile(int codice)
{
    return tabelle::CodiceTassoValido(codice);
}

// The tab shown by the Euribor viewer: a tab widget or a tab bar named SftTabs1.
int schedaMostrata(const QWidget *finestra)
{
    // The window must not be null here: corpoEuribor calls this only after testing its pointer.
    // With neither widget the answer is 0, the same as the first tab.
    if (auto *t = finestra->findChild<QTabWidget *>(QStringLiteral("SftTabs1")))
        return t->currentIndex();
    if (auto *b = finestra->findChild<QTabBar *>(QStringLiteral("SftTabs1")))
        return b->currentIndex();
    return 0;
}

// The code indexes both text arrays unchecked, so MostraStampaTabella must pass it through
// codiceStampabile first. Codes 2 and 3 read grdTassi_Rend, the others grdTassi.
CorpoReport corpoTassi(QPointer<QWidget> f, int codice)
{
    return [f, codice](print::Document &doc, AnteprimaStampa &) {
        const bool rendimento = codice == 2 || codice == 3;
        CorpoStampaTassi(doc, codice, arrDescrizioniTassi[size_t(codice)],
                         arrAnnotazioniTassi[size_t(codice)],
                         righe(f.data(), rendimento ? "grdTassi_Rend" : "grdTassi"));
    };
}

CorpoReport corpoIndici(QPointer<QWidget> f)
{
    return [f](print::Document &doc, AnteprimaStampa &finestra) {
        // The viewer of all indexes holds grdIndici and grdCoefficienti; the
        // modal view of one index its own grdTassi and grdCoeff, so that its
        // rows go with the name it passes.
        const bool visualizzatore = griglia(f.data(), "grdIndici") != nullptr;
        // The name is read from the preview window at layout time, so it has to be set before the
        // window loads; MostraStampaTabella does so in its pre-load hook.
        CorpoStampaIndici(doc, finestra.strIndiceDaStampare,
                          righe(f.data(), visualizzatore ? "grdIndici" : "grdTassi"),
                          righe(f.data(), visualizzatore ? "grdCoefficienti" : "grdCoeff"));
    };
}

CorpoReport corpoUsura(QPointer<QWidget> f, const QString &dal, const QString &al)
{
    return [f, dal, al](print::Document &doc, AnteprimaStampa &) {
        CorpoStampaUsura(doc, dal, al, righe(f.data(), "grdUsura"));
    };
}

CorpoReport corpoEuribor(QPointer<QWidget> f)
{
    return [f](print::Document &doc, AnteprimaStampa &) {
        QString anno;
        RigheGriglia r;
        if (f) {
            if (auto *c = f->findChild<QComboBox *>(QStringLiteral("cboAnno")))
                anno = c->currentText();
            // Index 0 reads grdEuribor360 and every other value grdEuribor365, including the -1
            // that Qt returns when there is no current tab.
            r = righe(f.data(), schedaMostrata(f.data()) == 0 ? "grdEuribor360" : "grdEuribor365");
        }
        CorpoStampaEuribor(doc, anno, r);
    };
}

// The usury options: false when the user cancels.
bool chiediTrimestre(QWidget *finestra, QString *dal, QString *al)
{
    // With no archive there are no quarters to list; this counts as a cancel, and `dal` and `al`
    // stay untouched.
    if (!dbArchivio)
        return false;
    OpzioniStampaUsura dialogo(finestra, *dbArchivio);
    EseguiDialogo(dialogo);
    if (dialogo.strAzione != QLatin1String("OK"))
        return false;
    *dal = dialogo.strDal;
    *al = dialogo.strAl;
    return true;
}

} // namespace

RigheGriglia LeggiGriglia(const QTableWidget *g)
{
    RigheGriglia out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < g->columnCount(); ++c) {
            const QTableWidgetItem *it = g->item(r, c);
            // A cell that was never filled has no item. The empty text keeps the columns aligned:
            // a three-column row with only the middle cell set gives "", its text, "".
            riga << (it ? it->text() : QString());
        }
        out << riga;
    }
    return out;
}

int MostraStampaTabella(const RichiestaStampa &r, const QString &dal, const QString &al)
{
    QPointer<QWidget> f(r.finestra);
    switch (r.tipo) {
    case Tipo::Tassi:
    case Tipo::TassiConAnnotazione: {
        if (!codiceStampabile(r.codice)) {
            MsgAttenzione(QStringLiteral("Questa tabella dei tassi non ha una stampa."));
            return 0;
        }
        const int codice = r.codice;
        return MostraReport(
            QStringLiteral("StampaTassi"), corpoTassi(f, codice), r.finestra, [codice](AnteprimaStampa &w) {
                w.intIndiceTasso = codice;
                w.setWindowTitle(QStringLiteral("Stampa ") + arrDescrizioniTassi[size_t(codice)]);
            });
    }
    case Tipo::Indici: {
        // The request's preview description wins when there is one; the plain description is the
        // fallback. The same name goes to the report and to the caption.
        const QString nome = r.descrizioneAnteprima.isEmpty() ? r.descrizione : r.descrizioneAnteprima;
        return MostraReport(QStringLiteral("StampaIndiciISTAT"), corpoIndici(f), r.finestra,
                            [nome](AnteprimaStampa &w) {
                                w.strIndiceDaStampare = nome;
                                w.setWindowTitle(QStringLiteral("Stampa indice ISTAT - ") + nome);
                            });
    }
    case Tipo::Usura:
    case Tipo::UsuraVisualizzazione:
        return MostraReport(
            QStringLiteral("StampaTassiUsura"), corpoUsura(f, dal, al), r.finestra,
            [](AnteprimaStampa &w) { w.setWindowTitle(QStringLiteral("Stampa tassi di usura")); });
    case Tipo::Euribor:
        return MostraReport(QStringLiteral("StampaEuribor"), corpoEuribor(f), r.finestra);
    }
    return 0;
}

void RegistraStampaWordTabelle(StampaWordTabelle stampa)
{
    stampaWord() = std::move(stampa);
}

void EseguiStampaTabella(const RichiestaStampa &r)
{
    QString dal, al;
    const bool usura = r.tipo == Tipo::Usura || r.tipo == Tipo::UsuraVisualizzazione;
    if (usura && !chiediTrimestre(r.finestra, &dal, &al))
        return;
    // The quarter is already chosen at this point, so both printouts get the same dates, and a
    // word-processor report that falls back to the preview can pass them on without asking again.
    if (r.conWord && stampaWord()) {
        stampaWord()(r, dal, al);
        return;
    }
    MostraStampaTabella(r, dal, al);
}

void RegistraStampeTabelle()
{
    tabelle::RegistraStampaTabelle([](const RichiestaStampa &r) { EseguiStampaTabella(r); });
}

} // namespace stampe
