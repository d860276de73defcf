#pragma once

// The work database of a workstation ("Scal.mdb": the working statement of a
// network installation, or of an archive read through a copy). The program
// makes it itself and fills it again at every computation: it holds nothing
// of value, so a file that cannot be used as it stands never stops a start.

#include "platform/dao/Database.h"

#include <QString>

// Opens the work database at `percorso` for writing, making it (with Scal
// and Temp) when it is missing. A file that cannot be used as it stands
// (damaged, cut short, not a database, under another key, read-only, without
// its tables) is set aside beside it under a name that says why, never
// deleted, and made anew; `avviso` then says so in the user's words (empty
// otherwise). Throws only when no work database can be made (a folder that
// cannot be written), naming the file.
dao::DatabasePtr ApriArchivioLavoro(const QString &percorso, QString *avviso);
