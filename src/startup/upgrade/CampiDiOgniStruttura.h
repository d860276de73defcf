#pragma once

// Which fields a case table has in every layout. The upgrade chain brings a
// file of any earlier layout to the current one by adding the fields that
// later releases brought; a field it never adds was there in every layout it
// accepts. A file, or a copy of one, that lacks such a field is damaged, not
// older: a default in its place would be a wrong value nobody sees (an amount
// of 0,00 where the copy holds one), so the copy's readers name it instead.

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

// Who wrote the file: its layouts are those of that program.
enum class OrigineStruttura {
    ProgrammaPrecedente, // a Jet file of the earlier Windows program
    Nostra,              // a file of this program
};

// The fields that the upgrade chain adds to `tabella` of a file that lacks
// them (the fields of later releases), in the groups it adds together on
// one probe: a file has all of a group or none of it. Empty for a table it
// adds none to.
QList<QStringList> CampiAggiuntiDallAggiornamento(const QString &tabella);

// The fields of `tabella` that every layout of that origin has: the fields
// of the current layout that the chain never adds. The earlier program's
// copies may also lack UltimaModifica of Dati (the restore dates them by the
// file); every file of ours has it. Vouched for Dati, ScalTot and Scaglioni,
// the tables whose values are the cases' figures; empty for any other.
QStringList CampiDiOgniStruttura(const QString &tabella, OrigineStruttura origine);

// The fields that `tabella` of `db` lacks and that its layout must have
// (letter case aside): those of CampiDiOgniStruttura, then those of a group
// of the chain that it holds only in part. Empty when the file has no such
// table.
QStringList CampiMancanti(dao::Database &db, const QString &tabella, OrigineStruttura origine);
