#pragma once

// The work database of a workstation ("Scal.mdb": the working statement of a
// network installation, or of an archive read through a copy). The program
// makes it itself and fills it again at every computation: it holds nothing
// of value, so a file that cannot be used as it stands never stops a start,
// nor does a folder that cannot be written.

#include "platform/dao/Database.h"

#include <QString>

#include <functional>

// Opens the work database at `percorso` for writing, making it (with Scal
// and Temp) when it is missing: built whole under a scratch name beside it,
// then given its name, so that a start stopped midway leaves no half-made
// file in its place (the scratch files of such a start go first). A file
// that cannot be used as it stands (damaged, cut short, not a database,
// under another key, read-only, without its tables) is set aside beside it
// under a name that says why, never deleted, and made anew; so is a link in
// its place, to nothing or to a file elsewhere, as itself (the file it points
// to is never written or moved). `avviso` then says so in the user's words
// (empty otherwise).
//
// Where the folder of `percorso` cannot be written (a locked-down profile)
// nothing of it is touched: the work database is made in the folder
// `cartellaPropria` gives (the run's own, made when first asked; empty when
// none can be made), and the workstation computes as any other. Throws only
// when no work database can be made anywhere, naming the folders.
dao::DatabasePtr ApriArchivioLavoro(const QString &percorso, QString *avviso,
                                    const std::function<QString()> &cartellaPropria = {});
