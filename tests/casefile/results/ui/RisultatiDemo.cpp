// Shows the print preview of a computed sample case, for a look at it:
//   vestro_risultati_demo [sintetico|usura|riepilogo|analitico|schede]
// "schede" shows the results and detail tabs instead of a report.
#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/ui/StampaProspetti.h"
#include "common/globals/Globals.h"
#include "platform/sys/Settings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setSettingsFile(dir.filePath(QStringLiteral("impostazioni.ini")));
    strNomeProdotto = QStringLiteral("Vestro Zuzovirez");
    const QString scelta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sintetico");
    CasoEsempio caso(dir.path(), scelta == QLatin1String("usura") ? Scenario::Usura : Scenario::Base);
    if (!caso.riuscito()) {
        qWarning("%s", qPrintable(caso.errore()));
        return 1;
    }
    if (scelta == QLatin1String("schede")) {
        QWidget w;
        auto *h = new QHBoxLayout(&w);
        auto *situazione = new SchedaSituazione(&w);
        situazione->Mostra(
            risultati::MostraSituazioneContabile(risultati::DatiDaContesto(caso.ctx, caso.pratica)));
        auto *dettaglio = new SchedaDettaglio(&w);
        dettaglio->Imposta(&caso.movimenti, risultati::OpzioniDaContesto(caso.ctx, caso.pratica),
                           QStringLiteral("€"), 1);
        h->addWidget(situazione);
        h->addWidget(dettaglio);
        w.resize(1380, 760);
        w.show();
        return app.exec();
    }
    Prospetto p = Prospetto::Sintetico;
    if (scelta == QLatin1String("riepilogo"))
        p = Prospetto::Riepilogativo;
    else if (scelta == QLatin1String("analitico"))
        p = Prospetto::Analitico;
    return MostraProspettoInAnteprima(p, caso.dati());
}
