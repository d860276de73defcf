#include "startup/avvio/CreazioneArchivio.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/DaoError.h"
#include "platform/sys/SegnoCondiviso.h"
#include "startup/avvio/AvanzamentoAvvio.h"
#include "startup/avvio/Avvio.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace
{

// How often a waiting start looks at the mark again, and how often it tells
// how long it has waited: the window is drawn, and a stop heard, within the
// latter.
constexpr int IntervalloAttesaMs = 200;
constexpr int IntervalloSegnalazioneMs = 50;

QString durata(qint64 ms)
{
    const qint64 secondi = (ms + 500) / 1000;
    const auto unita = [](qint64 n, const char *uno, const char *piu) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : piu));
    };
    if (secondi < 60)
        return unita(secondi, "secondo", "secondi");
    const QString minuti = unita(secondi / 60, "minuto", "minuti");
    return secondi % 60 == 0 ? minuti : minuti + QStringLiteral(" e ") + unita(secondi % 60, "secondo", "secondi");
}

// Who holds the mark, as the head of a sentence or inside one.
QString chi(const sys::SegnoCondiviso::Titolare &t, bool inizio = true)
{
    QString s;
    if (t.postazione.isEmpty())
        s = QStringLiteral("un'altra postazione");
    else if (t.questaPostazione)
        s = QStringLiteral("un altro avvio del programma su questa postazione");
    else
        s = QStringLiteral("la postazione \"%1\"").arg(t.postazione);
    if (inizio)
        s[0] = s[0].toUpper();
    return s;
}

// What the start tells while it waits: who makes the archive where, how
// long this start has waited, and, when the maker has gone silent, when
// this start will make the archive itself.
AvanzamentoAvvio inAttesa(const QString &percorso, const sys::SegnoCondiviso &segno, qint64 attesaMs)
{
    const sys::SegnoCondiviso::Tempi tempi = sys::SegnoCondiviso::tempi();
    QString testo = QStringLiteral("%1 sta creando l'archivio delle pratiche nella cartella \"%2\": "
                                   "questo avvio lo aprirà appena sarà pronto.\nIn attesa da %3.")
                        .arg(chi(segno.titolare()),
                             QDir::toNativeSeparators(QFileInfo(percorso).absolutePath()), durata(attesaMs));
    const qint64 silenzio = segno.silenzioMs();
    if (silenzio >= 3 * qint64(tempi.battitoMs))
        testo += QStringLiteral("\nNon dà segni di vita da %1: se non ne darà, fra %2 l'archivio sarà "
                                "creato da questa postazione.")
                     .arg(durata(silenzio), durata(std::max<qint64>(0, tempi.silenzioMs - silenzio)));
    AvanzamentoAvvio a;
    a.cosa = QStringLiteral("Attesa di un'altra postazione");
    a.dettaglio = testo;
    a.interrompibile = true;
    return a;
}

QString interrotto(const QString &percorso, const sys::SegnoCondiviso &segno)
{
    return QStringLiteral("L'avvio è stato interrotto mentre %1 creava l'archivio delle pratiche nella "
                          "cartella \"%2\".\nNessun file è stato creato né modificato: riavviare il programma "
                          "quando l'archivio sarà pronto.")
        .arg(chi(segno.titolare(), false),
             QDir::toNativeSeparators(QFileInfo(percorso).absolutePath()));
}

} // namespace

void CreaArchivioCondiviso(const QString &percorso)
{
    sys::SegnoCondiviso segno(percorso + QStringLiteral(".creazione"));
    QElapsedTimer attesa;
    for (;;) {
        if (QFileInfo::exists(percorso))
            return; // made by the workstation that held us
        const sys::SegnoCondiviso::Esito esito = segno.prova();
        if (esito == sys::SegnoCondiviso::Esito::Occupato) {
            if (!attesa.isValid())
                attesa.start();
            for (int i = 0; i < IntervalloAttesaMs / IntervalloSegnalazioneMs; ++i) {
                if (SegnalaAvanzamento(inAttesa(percorso, segno, attesa.elapsed())))
                    throw AvvioInterrotto(interrotto(percorso, segno));
                QThread::msleep(IntervalloSegnalazioneMs);
            }
            continue;
        }
        // Held, or a folder where no mark can be made (read-only, or a share
        // that takes none): made as before; a rename that replaces nothing
        // still keeps an archive another workstation made meanwhile.
        const bool tenuto = esito == sys::SegnoCondiviso::Esito::Preso;
        try {
            // A maker that stopped (its workstation asleep) and was taken
            // over puts nothing in place when it wakes.
            CreaArchivioIniziale(percorso, ChiaveDatabase(),
                                 tenuto ? std::function<bool()>([&segno] { return segno.tenuto(); })
                                        : std::function<bool()>())
                ->close();
            return;
        } catch (const dao::DaoError &) {
            // Another workstation made it first (one taking no mark, of an
            // earlier release, or the one that took this start's mark over).
            if (QFileInfo::exists(percorso))
                return;
            if (!tenuto || segno.tenuto())
                throw;
            // Taken over: this start waits for the new maker.
            segno.rilascia();
        }
    }
}
