#pragma once

// What the start's recovery of a damaged archive found is kept on disk
// beside the archive ("VestroRiv.mdb.recupero") from before the recovered
// archive takes the damaged one's place until the user has been told. The
// start goes on after the swap (upgrade, preferences, the summary rebuild)
// before it can tell: a start stopped in between, killed or by a power cut,
// leaves it there, and the next start tells it, saying it comes from the
// start before.
//
// The file is written whole or not at all (a scratch file flushed to the
// disk, then renamed over it), and names the scratch copy the recovery made:
// while that copy is still there, the swap did not happen.

#include "startup/avvio/ArchivioGuasto.h"

#include <QMap>
#include <QString>

#include <optional>

struct EsitoRecuperoConservato {
    EsitoRecupero esito;
    // The supplied rows the start put back after the recovery, by table.
    QMap<QString, int> rimesse;
    // The recovered copy under its scratch name, until it takes the
    // archive's place.
    QString copia;
};

// "<archivio>.recupero".
QString FileEsitoRecupero(const QString &archivio);

// Writes (or rewrites) what the recovery of `archivio` found. Throws a
// dao::DaoError when it cannot be written; the file is then as it was.
void ConservaEsitoRecupero(const QString &archivio, const EsitoRecuperoConservato &e);

// What is kept for `archivio`; nothing when no file is there, or when it
// cannot be read.
std::optional<EsitoRecuperoConservato> LeggiEsitoRecupero(const QString &archivio);

// Removes what is kept (the user has been told). Never throws.
void DimenticaEsitoRecupero(const QString &archivio);

// Before the start opens `archivio`: a recovery whose swap stopped half-way
// (the damaged file set aside, the recovered copy not yet in its place)
// gets its copy put in place; one whose swap never happened (the damaged
// file is still the archive) is forgotten, and asked about again.
void CompletaRecuperoInterrotto(const QString &archivio);

// The words of a recovery told at a later start than its own.
QString TestoEsitoRecuperoPrecedente(const QString &testo);
