#pragma once

// Case databases at the layouts of earlier releases, built by code from the
// current layout, and text pictures of a database for comparisons.

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable QStrings in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

namespace prova
{

enum class Forma {
    Corrente,           // as CreaTabelleArchivio makes it
    Originale,          // the oldest: every later field and table missing, Yes/No rate kinds, single amounts,
                        // a 16-bit count of movements
    ScaglioniSenzaEuro, // the oldest, but with a band table that lacks the euro limits
    ParzialeImporti,    // current, but with single-precision amounts, Yes/No rate kinds and a 16-bit count
                        // of movements
};

// Test files need not survive a power cut: no waiting for the disk.
void senzaSincronizzazione(dao::Database &db);

// A new, empty database of that shape at `percorso`.
dao::DatabasePtr creaArchivio(const QString &percorso, Forma forma);

// Tables with their fields: name, Jet type and text size, sorted by name.
QString struttura(dao::Database &db);
// The same with positions, defaults, zero-length, required, properties and indexes.
QString strutturaCompleta(dao::Database &db);
// Every row of every table (or of the tables listed), rows sorted.
QString contenuto(dao::Database &db, const QStringList &tabelle = {});
// Layout and rows together.
QString istantanea(dao::Database &db);

// Two pictures equal, or the lines in which they differ.
::testing::AssertionResult stessaImmagine(const QString &attesa, const QString &trovata);

// One value as text, for assertions.
QString testoValore(const dao::Variant &v);

// Reads one value with a query.
dao::Variant valore(dao::Database &db, const QString &sql);

} // namespace prova
