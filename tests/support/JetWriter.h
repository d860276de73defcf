#pragma once
// A writer of Jet database files for the archive tests, laying every copy out
// as the database engine itself does, so that the reader is proven on the
// layout real copies of the earlier Windows program carry: Jet 3 files (2 KB
// pages, text in the Windows code page, the format of the program's backup
// copies) and Jet 4 files (4 KB pages, text as compressed Unicode where it
// can be), with user tables of Text, Memo, Byte, Integer, Long, Single,
// Double, Currency, Date/Time and Yes/No columns.
//
// What the engine does and the writer does with it:
// - a Yes/No column has fixed offset 0 and no byte of its own in the row: its
//   value is the row's null-mask bit, and the next fixed column starts where
//   the previous one that owns bytes ends;
// - every column entry carries the sort order (and on Jet 3 the code page),
//   a fixed column the count of variable columns before it, a Jet 4 text
//   column the flag of Unicode compression;
// - a table may carry a primary key, with its index pages (leaves sorted by
//   key, and the node pages above them when one leaf is not enough);
// - the catalogue holds the engine's columns and its rows for the containers
//   and the system tables of a fresh database, then one row per table;
// - a memo goes in its row when short, else on long-value pages of its
//   column, chained over many pages when longer than one;
// - rows past 256 bytes on Jet 3 carry the jump table;
// - on request (the options of Tabella below): rows written before columns
//   were added and left short or rewritten (moved away when they no longer
//   fit), rows deleted, columns dropped.
//
// No package here writes such files, and the tests must not carry files of
// unknown origin, so the fixtures are written by this code and read back
// through libmdb.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jetwriter
{

// The engine's own column type codes.
enum class Tipo : unsigned char {
    SiNo = 0x01,
    Byte = 0x02,
    Intero = 0x03,
    Lungo = 0x04,
    Valuta = 0x05,
    Singolo = 0x06,
    Doppio = 0x07,
    DataOra = 0x08,
    Binario = 0x09, // short binary, as the catalogue's Owner: takes a QByteArray
    Testo = 0x0A,
    Ole = 0x0B, // long binary: written as Null only (the catalogue's properties)
    Memo = 0x0C,
};

struct Colonna {
    QString nome;
    Tipo tipo = Tipo::Testo;
    int caratteri = 50; // Text only: the declared length in characters
    // A column dropped from a table that held rows (ALTER TABLE DROP
    // COLUMN): it keeps its column number, its fixed place or variable
    // index, and the bytes its values take in every row; the definition no
    // longer lists it, so no reader shows it.
    bool scartata = false;
};

// One row: a value per column, in column order. A null QVariant is Null;
// Yes/No takes bool, the numbers take int or double, Date/Time takes
// QDateTime or QDate, Text and Memo take QString.
using Riga = QList<QVariant>;

// What became of the rows written before the table's last columns were added.
enum class RigheVecchie {
    // Left as they were: fewer columns in the row than the table has; the
    // engine reads the missing ones as Null, a Yes/No as false.
    Corte,
    // Updated with the added columns' values afterwards: each is rewritten in
    // the table's layout of then, in its place while its page has room for
    // what it grew, else moved to a page with room, its place left as a
    // pointer to it.
    Riscritte,
};

struct Tabella {
    QString nome;
    QList<Colonna> colonne;
    QList<Riga> righe;

    // The columns of the primary key, in key order (Byte, Integer or Long
    // columns); empty for a table without one.
    QStringList chiavePrimaria = {};

    // Columns added after rows: when colonneIniziali is above 0 and below
    // the number of columns, the table was made with its first
    // colonneIniziali columns, its first righeIniziali rows were written, the
    // other columns were added (each taking the next column number and the
    // next fixed offset or variable index, as ALTER TABLE ADD COLUMN does),
    // then those rows became what righeVecchie says and the other rows were
    // written. The values the short rows hold for the added columns are not
    // written.
    int colonneIniziali = 0;
    int righeIniziali = 0;
    RigheVecchie righeVecchie = RigheVecchie::Corte;

    // Rows written and then deleted, by their index in righe: the engine
    // keeps each one's place in its page's list flagged deleted, with no
    // bytes, and gives its bytes (and those of its long values) back to the
    // page; the table counts them no more, the primary key lists them no more.
    QList<int> cancellate = {};
};

enum class Versione { Jet3, Jet4 };

// The page size of the version: 2048 or 4096 bytes.
int DimensionePagina(Versione versione);

// Writes the database at `percorso`, replacing any file of that name. A
// non-zero `chiaveCodifica` writes every page after the first encoded with
// that database key, as the engine's "encode database" does. Returns false
// when the file cannot be written, a row does not fit on a page, or a table's
// options ask for what cannot be (a key column that is missing, not of a key
// type or added after rows; a deleted row that does not exist).
bool ScriviJet(const QString &percorso, const QList<Tabella> &tabelle, Versione versione,
               quint32 chiaveCodifica = 0);
inline bool ScriviJet4(const QString &percorso, const QList<Tabella> &tabelle, quint32 chiaveCodifica = 0)
{
    return ScriviJet(percorso, tabelle, Versione::Jet4, chiaveCodifica);
}
inline bool ScriviJet3(const QString &percorso, const QList<Tabella> &tabelle, quint32 chiaveCodifica = 0)
{
    return ScriviJet(percorso, tabelle, Versione::Jet3, chiaveCodifica);
}

} // namespace jetwriter
