#pragma once
// The three reports of the case window's last computation, read back as a
// reader reads them: the preview's exported to RTF and the word processor's
// documents. Tests that follow a case from its window to paper share them.

#include "../results/word/LetturaProspetti.h"
#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/word/ReportWord.h"
#include "platform/print/RtfWriter.h"
#include "support/TempDir.h"

namespace lettura
{

// A report's text, cell by cell and paragraph by paragraph.
inline QString testoDi(const Letto &l)
{
    QStringList t = l.paragrafi;
    for (const Tabella &tab : l.tabelle)
        for (const Riga &r : tab)
            t << r.join(QLatin1Char('|'));
    return t.join(QLatin1Char('\n'));
}

struct ProspettiLetti {
    Letto analitico, sintetico, riepilogo;
};

// Index 0 the preview's route, 1 the word processor's.
inline QList<ProspettiLetti> LeggiProspetti(DatiPratica &w, const TempDir &dir,
                                             const reportword::AmbienteReportWord &ambiente)
{
    const prospetti::DatiProspetto d = DatiProspettoPratica(w);
    reportword::DatiReportWord dw;
    dw.prospetto = d;
    auto anteprima = [&](void (*layout)(print::Document &, const prospetti::DatiProspetto &), const QString &nome) {
        print::Document doc(print::fontMeasurer());
        layout(doc, d);
        const QString file = dir.file(nome + QStringLiteral(".rtf"));
        QString errore;
        EXPECT_TRUE(print::writeRtf(doc, file, &errore)) << errore.toStdString();
        return leggiFile(file);
    };
    auto elaboratore = [&](const reportword::EsitoReportWord &e) {
        EXPECT_EQ(e.stato, reportword::EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        return leggiFile(e.documento);
    };
    QList<ProspettiLetti> r;
    r << ProspettiLetti{anteprima(prospetti::PreparaAnalitica, QStringLiteral("analitico")),
                        anteprima(prospetti::PreparaSintetica, QStringLiteral("sintetico")),
                        anteprima(prospetti::PreparaRiepilogo, QStringLiteral("riepilogo"))};
    r << ProspettiLetti{
        elaboratore(reportword::StampaAnaliticoWord(dw, ambiente)),
        elaboratore(reportword::StampaSinteticoWord(dw, prospetti::ConRivalutazione(d.pratica), false, ambiente)),
        elaboratore(reportword::StampaRiepilogoWord(dw, ambiente))};
    return r;
}

} // namespace lettura
