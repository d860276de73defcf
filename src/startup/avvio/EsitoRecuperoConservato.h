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

#include <functional>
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

// What is kept for `archivio`; nothing when no file is there. The file is
// read up to a limit and checked field by field: one cut short, longer than
// any recovery writes, not a file, or with a field missing, of another type
// or naming a file that is not the recovery's beside the archive, is
// damaged: it is believed in nothing, set aside beside under another name
// (never deleted) and `avviso` says so in the user's words. Never throws.
std::optional<EsitoRecuperoConservato> LeggiEsitoRecupero(const QString &archivio, QString *avviso = nullptr);

// Removes what is kept (the user has been told). Never throws.
void DimenticaEsitoRecupero(const QString &archivio);

// Before the start opens `archivio`: a recovery whose swap stopped half-way
// (the damaged file set aside, the recovered copy not yet in its place)
// gets its copy put in place; one whose swap never happened (the damaged
// file is still the archive) is forgotten, and asked about again. Only the
// recovery's own files beside the archive are ever moved. Returns what the
// user is to be told of a kept file found damaged (empty when nothing).
QString CompletaRecuperoInterrotto(const QString &archivio);

// The words of a recovery told at a later start than its own.
QString TestoEsitoRecuperoPrecedente(const QString &testo);

// What a recovery found, from the opening of the archive to the words that
// tell it: this start's recovery, or the one an earlier start kept and did
// not tell (told then with the words of TestoEsitoRecuperoPrecedente).
class EsitoRecuperoDaDire
{
  public:
    // `recupero`: what this start's recovery of `archivio` found, if it made one.
    EsitoRecuperoDaDire(const QString &archivio, const std::optional<EsitoRecupero> &recupero);
    bool daDire() const { return m_esito.has_value(); }
    // What the user is to be told of a kept file found damaged (empty when nothing).
    const QString &avviso() const { return m_avviso; }
    // The supplied rows the start has put back, by table: kept with the
    // rest, so that a start stopped later still says they came back.
    void aggiungiRimesse(const QMap<QString, int> &rimesse);
    // Tells it through `informa` (TestoEsitoRecupero; `ricostruite`: the
    // tables the start rebuilt whole), then forgets what was kept: the user
    // has read it. Without `informa` it stays for the next start.
    void di(const std::function<void(const QString &)> &informa, const QStringList &ricostruite = {});

  private:
    QString m_archivio;
    std::optional<EsitoRecupero> m_esito;
    QMap<QString, int> m_rimesse;
    QString m_copia;
    bool m_precedente = false;
    QString m_avviso;
};
