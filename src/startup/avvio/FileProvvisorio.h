#pragma once

#include "platform/dao/DaoError.h"
#include "platform/sys/FilePrivati.h"

#include <QString>

// A file the start makes whole under a scratch name beside its place: the
// work database, the recovered archive, the encrypted copy.

// Runs the making of the scratch file `provvisorio`. Whatever stops it
// removes every scratch file of `percorso`, so that nothing half-made stays
// beside the file; an engine error then names the file the user knows, not
// the scratch name, and keeps its number.
template <class Fai> void FaiSottoNomeProvvisorio(const QString &percorso, const QString &provvisorio, Fai &&fai)
{
    try {
        fai();
    } catch (const dao::DaoError &e) {
        sys::rimuoviProvvisori(percorso);
        throw dao::DaoError(e.number(), sys::conNomeFinale(e.description(), provvisorio, percorso));
    } catch (...) {
        sys::rimuoviProvvisori(percorso);
        throw;
    }
}
