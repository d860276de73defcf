#pragma once

#include <algorithm>
// What both sides of the Jet reading know of a file of the earlier Windows
// program (Jet 3 and Jet 4 .mdb files) without libmdb: its version, told by
// its first page and never by its name; its page size; whether its length is
// a whole number of pages; and the error that names why a file cannot be
// read.

#include "platform/dao/DaoError.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/Variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace jet
{

enum class Versione { Nessuna, Jet3, Jet4, Successiva };

// The engine version written in the header of the file; Nessuna for a file
// that is not a Jet database (or cannot be read).
Versione VersioneFile(const QString &percorso);
inline bool FileJet(const QString &percorso)
{
    return VersioneFile(percorso) != Versione::Nessuna;
}

// Bytes of a page: 2048 for Jet 3, 4096 for the later versions.
int DimensionePagina(Versione versione);

// A table whose rows are not what its file says: rows it counts and that
// cannot be read (its pages are missing from the walk: zeroed by a bad
// sector, overwritten, given to another table), places in a page's list of
// rows where no row is (a page whose row count was raised), or more rows
// read than the table counts. Any of these is damage; `illeggibili` may be
// 0 when the rows read match the table's own count but one of its pages is
// no page of the table, or when the table's own count is higher than the
// rows every one of its pages holds.
struct RigheIlleggibili {
    QString tabella;
    qint64 illeggibili = 0; // rows the table holds and the walk did not give
    // The rows the table holds: its own count, or, when every page of the
    // table was read and that count is higher than the rows its pages hold
    // (those read and those a page's lowered count hides), those rows.
    qint64 totali = 0;
    qint64 dichiarate = 0; // the table's own count
    int pagine = 0;        // pages of the table's map that are no data pages of it
    qint64 fantasma = 0;   // places in a page's list that hold no row, passed over
    qint64 inPiu = 0;      // rows read beyond the table's own count
    // Pages whose count of rows is more than the page can hold (a high bit
    // of it flipped): their list is read up to where their rows begin.
    int contiOltre = 0;
    // Data pages of the table its usage map did not name, found by their
    // head and read (rileggiMappa).
    int fuoriMappa = 0;
    // Pages past the end of the file that its usage map names. The file's
    // length is a whole number of pages (the engine writes no other), so
    // the map is damaged, not the file cut short: the table's pages within
    // the file are read, and its own count weighs what they lack.
    int oltreFine = 0;
    // Pages whose count of rows was lowered below the rows they list, as
    // their free space tells (a bit of the count turned): the rows past the
    // count were read all the same.
    int contiSotto = 0;
    // Nothing of the table was lost: its damage was a map that did not name
    // some of its pages or named pages the file has not, and every row the
    // table holds was read all the same.
    bool soloFuoriMappa() const
    {
        return (fuoriMappa > 0 || oltreFine > 0) && illeggibile.isEmpty() && illeggibili == 0 && pagine == 0 &&
               fantasma == 0 && inPiu == 0 && contiOltre == 0 && tratti.isEmpty() && dichiarate <= totali;
    }
    // Nothing of the table was lost: every row it holds was read (no page,
    // no place, no count past what it holds, no stretch that may hold rows;
    // a page's count lowered below its rows hides none, as they were read).
    // Its line says so and is told after the verdict, never as a loss.
    bool nullaPerso() const
    {
        return illeggibile.isEmpty() && illeggibili <= 0 && pagine == 0 && fantasma == 0 && inPiu == 0 &&
               contiOltre == 0 && fuoriMappa == 0 && oltreFine == 0 && dichiarate <= totali &&
               std::all_of(tratti.cbegin(), tratti.cend(), [](const dao::LostRows &l) { return l.rows == 0; });
    }
    // What is wrong with the table's usage map, where it is damaged: "la sua
    // mappa delle pagine ne nomina una che il file non ha e non ne elenca
    // 2"; empty where it is sound.
    QString mappaDanneggiata() const;
    // Where the lost rows lay among those copied: the row ids of the work
    // copy on either side of each stretch, and how many rows it lost when
    // that is known (a single stretch: all those lost).
    QList<dao::LostRows> tratti;
    // Not empty when no row of the table could be read at all (its
    // definition is damaged, it runs past the end of the file...): why. The
    // counts above then say nothing.
    QString illeggibile;
    // "la tabella Dati è danneggiata: 6 righe su 40 non si possono leggere"
    QString motivo() const;

  private:
    // The same of the rows alone, the map aside.
    QString motivoDelleRighe() const;
};

// The types the layouts of the earlier program and of ours give a field of
// a table, the current layout's first. A file carries no check of its
// pages, so a column of that name whose type in the table's definition is
// none of these (a damaged type byte) would bring in values read as
// another type (an amount of 12,5 read as -23036).
struct TipiDelCampo {
    QString tabella;
    QString campo;
    QList<dao::JetType> tipi;
};

// A column whose type in its table's definition is none its layouts give
// it, or disagrees with its own place in the row (a fixed column of
// another length, a text among the fixed ones); or, with `posto`, whose
// place in the row (where its bytes begin among the fixed columns, its
// number among the variable ones, its bit in the mask of nulls) disagrees
// with the places of the other columns. `letta`: the places of the other
// columns told its own, and its values were read from there as `tipo`;
// otherwise the column was left out of the copy.
struct TipoDanneggiato {
    QString tabella;
    QString campo;
    bool letta = false;
    dao::JetType tipo = dao::JetType::Text;
    bool posto = false;
    // Not a column but the table's count of its columns or of its variable
    // ones, which its columns' names and entries told (`campo` empty).
    bool conto = false;
    // "la tabella Scaglioni è danneggiata: il campo Tasso vi ha un tipo che
    // non è il suo, i suoi valori si leggono tutti dal loro posto"
    QString motivo() const;
    // What is wrong with the column, after its name: "vi ha un tipo che non
    // è il suo", "vi è dato in un posto che non è il suo".
    QString difetto() const;
};

// What a copy of a file's tables is checked against, and what the check found.
struct ControlloTipi {
    QList<TipiDelCampo> attesi;
    QList<TipoDanneggiato> danneggiati;
};

// A Jet file that cannot be read: 3343, with a description naming the file
// and the reason in words ("il file è incompleto, ..."). When only some rows
// of a table are lost, `perdita` says which table and how many: the rest of
// the file reads, and a caller may still want what can be read.
class ErroreLettura : public dao::DaoError
{
  public:
    ErroreLettura(const QString &percorso, const QString &motivo);
    ErroreLettura(const QString &percorso, const RigheIlleggibili &perdita);
    const QString &motivo() const { return m_motivo; }
    const std::optional<RigheIlleggibili> &perdita() const { return m_perdita; }

  private:
    QString m_motivo;
    std::optional<RigheIlleggibili> m_perdita;
};

// The number of pages of a Jet file. The engine writes whole pages only, so
// a length that is not a whole number of pages (a copy cut short) raises
// ErroreLettura, as does a file too short to hold its catalogue.
qint64 ContaPagine(const QString &percorso, Versione versione);

} // namespace jet
