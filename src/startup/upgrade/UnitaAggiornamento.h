#pragma once

// What the upgrade routines share: every change to the file happens inside a
// unit of work that either completes or leaves the file as it found it, and
// every action inside a unit passes a check point that tests use to inject a
// failure half-way.

#include "platform/dao/Database.h"

#include <QString>
#include <functional>

namespace upgrade
{

// A check point seen by the test hook: the start of a unit (outside its
// transaction, when the file is at rest) or an action inside a unit.
struct PuntoControllo {
    enum class Tipo { InizioUnita, Azione };
    Tipo tipo;
    QString descrizione; // unit name, or the statement / action about to run
};

using GestorePuntiControllo = std::function<void(const PuntoControllo &)>;

// Installs (or, with an empty function, removes) the hook. Tests only: the
// program never sets it. A hook that throws aborts the unit, which rolls back.
void impostaGestorePuntiControllo(GestorePuntiControllo gestore);

namespace detail
{

void punto(PuntoControllo::Tipo tipo, const QString &descrizione);
inline void azione(const QString &descrizione)
{
    punto(PuntoControllo::Tipo::Azione, descrizione);
}

// Runs `corpo` as one transaction: committed when it returns, rolled back
// when it throws (the error then goes on to the caller). The transaction
// takes the file's write lock before `corpo` probes anything, so a second
// workstation starting at the same moment waits for the unit to end and then
// finds its work done, instead of running it a second time.
void unita(dao::Database &db, const QString &nome, const std::function<void()> &corpo);

// Runs a statement with fail-on-error, after its check point.
void esegui(dao::Database &db, const QString &sql);

// Field helpers on the table definitions; a missing table or field raises 3265.
dao::JetType tipoCampo(dao::Database &db, const QString &tabella, const QString &campo);
int posizioneCampo(dao::Database &db, const QString &tabella, const QString &campo);
void impostaPosizioneCampo(dao::Database &db, const QString &tabella, const QString &campo, int posizione);
// Creates a property on a field (3367 when the field already has it).
void impostaProprieta(dao::Database &db, const QString &tabella, const QString &campo, const QString &nome,
                      dao::JetType tipo, const dao::Variant &valore);

} // namespace detail
} // namespace upgrade
