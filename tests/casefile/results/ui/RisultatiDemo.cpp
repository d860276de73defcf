// Shows the print preview of a computed sample case, for a look at it:
//   vestro_risultati_demo [sintetico|usura|riepilogo|analitico|schede]
// "schede" shows the results and detail tabs instead of a report;
//   vestro_risultati_demo pagine FOLDER
// writes every page of the three reports of each sample case as a PNG (the
// preview's own drawing, with the installed fonts) and ends.
#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/ui/StampaProspetti.h"
#include "common/globals/Globals.h"
#include "platform/print/Render.h"
#include "platform/sys/Settings.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

// Builds computed sample cases in a temporary folder and shows them in one of three ways, chosen
// by the first argument. With "pagine" and a folder it loops over cases, reports and pages,
// drawing each page into an image. Words beginning with "schede" put the results and detail tabs
// side by side in a window, or save a picture of it if a second argument is given. Otherwise one
// case opens in the print preview. The temporary folder is declared before the cases, so it
// outlives them.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    QTemporaryDir dir;
    // Settings go to a file in the temporary folder, so a run does not depend on the user's own
    // preferences or change them.
    sys::setSettingsFile(dir.filePath(QStringLiteral("impostazioni.ini")));
    strNomeProdotto = QStringLiteral("Vestro Zuzovirez");
    const QString scelta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sintetico");
    // Without a folder, "pagine" falls through to the code below and ends as the preview of the
    // Sintetico report on the Base case.
    if (scelta == QLatin1String("pagine") && argc > 2) {
        const QString cartella = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(cartella);
        struct Caso {
            Scenario scenario;
            const char *nome;
        } casi[] = {{Scenario::Base, "euro"}, {Scenario::Lire, "lire"}, {Scenario::Usura, "usura"},
                    {Scenario::UsuraSostituita, "usura-sostituita"}, {Scenario::Rimborsi, "rimborsi"},
                    {Scenario::Lungo, "lungo"}};
        for (const Caso &c : casi) {
            CasoEsempio esempio(dir.path(), c.scenario);
            const prospetti::DatiProspetto d = esempio.dati();
            struct Stampa {
                const char *nome;
                void (*layout)(print::Document &, const prospetti::DatiProspetto &);
            } stampe[] = {{"riepilogo", prospetti::PreparaRiepilogo},
                          {"sintetico", d.pratica.VerificaUsura ? prospetti::PreparaSinteticaConUsura
                                                                : prospetti::PreparaSintetica},
                          {"analitico", prospetti::PreparaAnalitica}};
            for (const Stampa &s : stampe) {
                // A new document for each report keeps the page count and the page numbers in the
                // file names separate.
                print::Document doc(print::fontMeasurer());
                s.layout(doc, d);
                for (int p = 0; p < doc.pageCount(); ++p) {
                    // 150 dots an inch: an A4 page is 1240 × 1754.
                    const double scala = 150.0 / 1440.0;
                    // The int conversion cuts fractions off: a width of 1240.2 dots gives 1240.
                    // The target rectangle below uses the image's whole size, so the page is
                    // fitted to the rounded figures.
                    QImage img(int(doc.pageWidth() * scala), int(doc.pageHeight() * scala), QImage::Format_RGB32);
                    img.fill(Qt::white);
                    QPainter painter(&img);
                    print::paintPage(painter, doc, p, QRectF(0, 0, img.width(), img.height()));
                    // The painter has to let go of the image before it is saved.
                    painter.end();
                    // Pages count from 0 in the loop and from 1 in the names: the first page of
                    // the first report is euro-riepilogo-1.png.
                    img.save(QStringLiteral("%1/%2-%3-%4.png").arg(cartella).arg(QString::fromLatin1(c.nome))
                                 .arg(QString::fromLatin1(s.nome)).arg(p + 1));
                }
            }
        }
        return 0;
    }
    CasoEsempio caso(dir.path(), scelta == QLatin1String("usura")         ? Scenario::Usura
                                 : scelta == QLatin1String("schede-lire") ? Scenario::Lire
                                                                          : Scenario::Base);
    if (!caso.riuscito()) {
        qWarning("%s", qPrintable(caso.errore()));
        return 1;
    }
    // The prefix test also lets in "schede-lire", which shows the same tabs on the lire case.
    if (scelta.startsWith(QLatin1String("schede"))) {
        QWidget w;
        auto *h = new QHBoxLayout(&w);
        auto *situazione = new SchedaSituazione(&w);
        situazione->Mostra(
            risultati::MostraSituazioneContabile(risultati::DatiDaContesto(caso.ctx)));
        auto *dettaglio = new SchedaDettaglio(&w);
        // The tab is given a pointer to the case's movements, so caso must stay alive while the
        // window is in use; it is declared outside this block for that reason.
        dettaglio->Imposta(&caso.movimenti, risultati::OpzioniDaContesto(caso.ctx, caso.pratica),
                           QStringLiteral("€"), 1);
        h->addWidget(situazione);
        h->addWidget(dettaglio);
        w.resize(1380, 760);
        w.show();
        if (argc > 2) { // a picture of the two tabs, for a look without a display
            // Pending show and layout events are handled first, so that the picture has the
            // widgets in their final places.
            QCoreApplication::processEvents();
            return w.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
        }
        return app.exec();
    }
    // Any other word keeps this report, "usura" included: there the difference lies in the case
    // chosen above.
    Prospetto p = Prospetto::Sintetico;
    if (scelta == QLatin1String("riepilogo"))
        p = Prospetto::Riepilogativo;
    else if (scelta == QLatin1String("analitico"))
        p = Prospetto::Analitico;
    return MostraProspettoInAnteprima(p, caso.dati());
}
