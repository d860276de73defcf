// Shows one reference-table window on a scratch archive with the supplied
// data, for a look at it under a virtual display:
//   demo_tabelle
//   aggtassi|rend|vistassi|modale|indici|aggindici|usura|visusura|aggusura|euribor|opzioni|scelta

#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "tables/logica/AnnotazioniTassi.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneIndici.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

using namespace tabelle;

// Builds a throwaway archive in a temporary directory, then shows the one window that the first
// argument selects. The archive is published through the global dbArchivio and filled before any
// window is constructed. Each branch sets its window's fields and leaves it in w, so showing, the
// optional picture and the event loop are common to all.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    // Lives until main returns, so the archive's directory outlasts the event loop; its destructor
    // then removes it.
    QTemporaryDir dir;
    dbArchivio = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*dbArchivio);
    CaricaDatiRiferimento(*dbArchivio);
    InserisciPreferenzeIniziali(*dbArchivio);
    bMemorizzaFinestre = false;
    CaricaAnnotazioniTassi();
    // Needs the tables created above. Day and month are both 01, so the date literal reads the
    // same in either order.
    dbArchivio->Execute(
        QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) VALUES "
                       "(#01/01/2099#, 3.25, \"UTENTE\", \"Tasso legale (inserito dall'utente)\", True);"));

    const QString quale = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("aggtassi");
    QWidget *w = nullptr;
    if (quale == QLatin1String("aggtassi") || quale == QLatin1String("rend")) {
        auto *a = new AggTassi;
        a->intElemento = quale == QLatin1String("rend") ? 3 : 0;
        w = a;
    } else if (quale == QLatin1String("vistassi")) {
        w = new VisualizzazioneTassi;
    } else if (quale == QLatin1String("modale")) {
        auto *m = new VisTassiModale;
        m->intElemento = 0;
        w = m;
    } else if (quale == QLatin1String("indici")) {
        w = new VisualizzazioneIndici;
    } else if (quale == QLatin1String("aggindici")) {
        w = new AggIndiciISTAT;
    } else if (quale == QLatin1String("usura") || quale == QLatin1String("visusura")) {
        w = new AggTassoUsura(nullptr, quale == QLatin1String("visusura"));
    } else if (quale == QLatin1String("aggusura")) {
        auto *u = new AggUsura;
        u->strStato = QStringLiteral("Nuovo");
        w = u;
    } else if (quale == QLatin1String("euribor")) {
        w = new VisualizzazioneEuribor;
    } else if (quale == QLatin1String("opzioni")) {
        // Static, so the record outlives this block while the window is on screen.
        static RecordOpzioniEuribor opzioni;
        w = new OpzioniTassoEuribor(opzioni);
    } else if (quale == QLatin1String("scelta")) {
        w = new SceltaTassiDaVisualizzare;
    } else {
        // Any unrecognised name lands here, a misspelt one included; no argument at all gives
        // "aggtassi" instead.
        auto *t = new AggTasso(nullptr, nullptr);
        t->strStato = QStringLiteral("Nuovo");
        w = t;
    }
    w->show();
    // VESTRO_DEMO_PNG=file: the window saved as a picture, then the demo ends.
    const QString png = qEnvironmentVariable("VESTRO_DEMO_PNG");
    // The 1500 ms count only while the event loop runs, which leaves the window time to paint.
    // Unset or empty, the window stays open.
    if (!png.isEmpty())
        QTimer::singleShot(1500, w, [w, png] {
            // The picture format follows the file's suffix.
            w->grab().save(png);
            QApplication::quit();
        });
    return app.exec();
}
