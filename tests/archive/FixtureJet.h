#pragma once
// Backups of the earlier Windows program for the archive tests: Jet files
// written by our test writer (Jet 3, as the program wrote its backups, unless
// asked otherwise), either from the tables of a case database of ours (the
// layout and rows as the program writes them) or from tables given by hand
// (older layouts).

#include "platform/dao/Database.h"
#include "support/JetWriter.h"

#include <QString>
#include <QStringList>

namespace fixture
{

// The version as a trace of a test names it.
inline QString NomeVersione(jetwriter::Versione v)
{
    return v == jetwriter::Versione::Jet3 ? QStringLiteral("Jet 3") : QStringLiteral("Jet 4");
}

jetwriter::Tipo TipoJet(dao::JetType tipo);
QVariant ValoreJet(const dao::Variant &v);

// The named tables of `sorgente`, their fields and rows, for the writer.
QList<jetwriter::Tabella> TabelleJet(dao::Database &sorgente, const QStringList &tabelle);

// Writes them as a Jet file (creating the folder); false when it fails.
bool ScriviBackupJet(dao::Database &sorgente, const QString &file, const QStringList &tabelle,
                     quint32 chiaveCodifica = 0, jetwriter::Versione versione = jetwriter::Versione::Jet3);

// Completes a table written by hand in an older layout of the earlier
// program with the fields that every layout of it has
// (CampiDiOgniStruttura) and that the table lacks, as the program left a
// field nobody typed into (0, False, no text, no date) in every row; the
// columns written by hand stay as they are.
void CompletaStruttura(jetwriter::Tabella &tabella);

// Compares every field of every row of `tabella` in the two databases, rows
// paired in the order of `ordine`; `salta` names fields left out of the
// comparison. Returns the differences, one a line (empty when none).
QString DifferenzeTabella(dao::Database &attesa, dao::Database &trovata, const QString &tabella,
                          const QString &ordine, const QStringList &salta = {},
                          const QString &condizione = QString());

} // namespace fixture
