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
// The primary key the earlier program's table carries (Dati, Scaglioni),
// where its columns are there.
void ChiavePrimariaDelProgramma(jetwriter::Tabella &t);

// Writes them as a Jet file (creating the folder); false when it fails.
bool ScriviBackupJet(dao::Database &sorgente, const QString &file, const QStringList &tabelle,
                     quint32 chiaveCodifica = 0, jetwriter::Versione versione = jetwriter::Versione::Jet3);

// The tables as an archive the earlier program used over the years holds
// them, as its engine laid them out: the upgrade chain's fields added (the
// next column numbers, the next places) after the first half of each
// table's rows was written, those rows then rewritten with their values
// (moved to other pages where they grew past their page's room); and, one
// row in every `ogni`, a row typed and deleted again before it (a copy of
// it, whose place the engine keeps flagged with no bytes). The rows the
// tables hold are the same.
void InvecchiaComeIlProgrammaPrecedente(QList<jetwriter::Tabella> &tabelle, int ogni = 7);
bool ScriviBackupJetInvecchiato(dao::Database &sorgente, const QString &file, const QStringList &tabelle,
                                jetwriter::Versione versione);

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
