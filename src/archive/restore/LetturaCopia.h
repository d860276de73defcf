#pragma once
// The parts of reading a backup copy that the copies of ours and those of
// the earlier Windows program share, and each kind's own reading, for
// CopiaSalvata (the one entry the search and the restore use). Nothing here
// is meant for other callers.
//
// - LetturaCopia.cpp: the work copy, the tables a restore reads, what a
//   damaged copy lacks (by table and by case), the fields every layout has.
// - CopiaJet.cpp: the copies of the earlier program, through its reader.
// - CopiaNostra.cpp: the copies of ours, sound or read row by row past their
//   damaged pages (the salvage), with or without a journal beside them.

#include "archive/restore/CopiaSalvata.h"
#include "platform/dao/FileCheck.h"
#include "platform/jet/FormatoJet.h"
#include "platform/sys/CartelleLavoro.h"
#include "startup/upgrade/CampiDiOgniStruttura.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace archivio::copia
{

// What the merge reads of a backup: the tables a copy keeps, the bands of
// the older copies, and the catalogue when the copy is a case database itself.
const QStringList &tabelleSalvate();

// Every table a restore reads of a copy: the cases' (tabelleSalvate), the
// reference figures the user typed, the password's mark.
const QStringList &tabelleLette();

// Owns the work copy, which holds every case of the backup: it lies in a
// folder of its own marked as this run's, so that a run killed meanwhile
// leaves nothing the next start does not remove (sys::CartelleLavoro.h).
// Closes it and removes its folder when the last handle goes.
struct CopiaDiLavoro {
    dao::DatabasePtr db;
    sys::CartellaLavoro cartella;
    QString percorso;
    CopiaDiLavoro();
    ~CopiaDiLavoro();
};

// The page check of one of our files as the reason of a list that names the
// file already: "il file è danneggiato: ...".
QString motivoDalControllo(const dao::FileCheck &controllo);

// Why a copy without the table of the cases cannot be restored; and a Jet
// file in which no table of a backup can be found.
extern const QString kSenzaPratiche;
extern const QString kSenzaTabelle;

bool eDati(const QString &tabella);
bool eScalTot(const QString &tabella);

// What the copy of a damaged file lacks: the damaged tables in words, the
// cases by name, the cases that read. `danni` gives, for each damaged table,
// the sentence of its damage and, for Dati, the cases the file says it holds
// (when it can tell). No case that can be read, of a table of cases that
// lost rows: the copy is refused.
struct DannoTabella {
    QString tabella;
    QString frase;
    std::optional<qint64> totali;
};
void descriviPerdite(dao::Database &db, const QList<DannoTabella> &danni, const QList<dao::LostRows> &tratti,
                     PerditeCopia &perdite);

// The tables of the cases' figures, which must hold every field their
// layout has (CampiDiOgniStruttura).
const QStringList &tabelleConStruttura();
bool mancaUnCampo(dao::Database &db, OrigineStruttura origine);

// A table that lacks a field every layout has was damaged where its fields
// are listed: each of its rows holds a value that cannot be told, and none
// of them comes in, rather than with a default in that value's place (an
// amount of 0,00). Without Dati's fields no case reads, and the copy is
// refused. The movements go named by their cases, with how many they were,
// so that a case of the archive keeps its own (ClassificaPratiche). With
// `perdite` null any such table refuses the copy. `db` is a work copy.
//
// In a copy of the earlier program read with `perdite`, a field whose name
// was damaged and that its place and type tell comes in under its own name,
// and is named (CampiDanneggiati.h). A field an older layout lacks comes in
// as from such a copy, its rows named with it, when the table holds part of
// the group the upgrade adds it with, or a column with a damaged name may
// be it.
//
// `tipi` names the fields of a Jet copy left out for a damaged type or
// place: each is named so, and one that an older layout lacks is named with
// its rows as an uncertain one.
void controllaCampi(dao::Database &db, OrigineStruttura origine, PerditeCopia *perdite,
                    const QList<jet::TipoDanneggiato> &tipi = {});

// --- CopiaJet.cpp ---------------------------------------------------------

// A Jet file of the earlier program, copied by its reader into a work copy;
// with `perdite`, read in part where it is damaged.
dao::DatabasePtr apriJet(const QString &file, PerditeCopia *perdite, const jet::Continua &continua);

// --- CopiaNostra.cpp ------------------------------------------------------

// `controllo`: the file's page check (dao::checkFile with the archive's key).
dao::DatabasePtr apriNostra(const QString &file, PerditeCopia *perdite, const dao::FileCheck &controllo);

// A sound copy of ours `db` (of `file`) as it is, or, when a table of it
// lacks a field every layout of ours has, a work copy of it read as
// controllaCampi says.
dao::DatabasePtr conICampiDiOgniStruttura(const QString &file, dao::DatabasePtr db, PerditeCopia *perdite);

// The tables a restore reads, of those whose rows disagree with an index of
// theirs (dao::tablesOutOfStepWithIndexes): a table no restore reads, or
// one of the layer's own, costs the restore nothing.
QStringList tabelleConIndiceDiscorde(dao::Database &db);

// A copy of ours read row by row into a work copy (dao::salvage), past the
// pages that fail their check (`controllo`) and without its indexes, which
// are made again from the rows: what it lacks goes to `perdite`. `discordi`:
// the tables whose rows disagree with their index, named as damaged though
// every row of them reads.
dao::DatabasePtr leggiPerRighe(const QString &file, PerditeCopia &perdite, const dao::FileCheck &controllo,
                               const QStringList &discordi);

// A copy of ours with a journal beside it ("-journal": a write to the file
// that never finished, or a file that came with it from elsewhere). The
// engine would play the journal back into the copy, which a restore never
// writes, and refuses meanwhile to read the copy unwritten, as if it were a
// file of read-only media. The copy is read from a file of its own in the
// restore's work folder, without the journal: what it holds is then checked
// page by page and against its indexes, as any copy is.
bool conGiornale(const QString &file);
std::shared_ptr<CopiaDiLavoro> copiaSenzaGiornale(const QString &file);

// A database read from `appoggio` (copiaSenzaGiornale), which lives as long
// as the handle and goes with it.
dao::DatabasePtr tenendo(std::shared_ptr<CopiaDiLavoro> appoggio, dao::DatabasePtr db);

} // namespace archivio::copia
