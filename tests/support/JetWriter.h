#pragma once
// A small writer of Jet database files, enough to make the backups and media
// of the earlier Windows program for the archive tests: Jet 3 files (2 KB
// pages, text in the Windows code page, the format of the program's backup
// copies) and Jet 4 files (4 KB pages, UCS-2 text), with user tables of Text,
// Memo, Byte, Integer, Long, Single, Double, Currency, Date/Time and Yes/No
// columns, without indexes. A memo longer than a page is written as a chain
// of long-value pages, as the engine writes a long note. No package here
// writes such files, and the tests must not carry files of unknown origin,
// so the fixtures are written by this code and read back through libmdb.

#include <QDateTime>
#include <QList>
#include <QString>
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
    Testo = 0x0A,
    Memo = 0x0C,
    Ole = 0x0B, // long binary: written as Null only (the catalogue's properties)
};

struct Colonna {
    QString nome;
    Tipo tipo = Tipo::Testo;
    int caratteri = 50; // Text only: the declared length in characters
};

// One row: a value per column, in column order. A null QVariant is Null;
// Yes/No takes bool, the numbers take int or double, Date/Time takes
// QDateTime or QDate, Text and Memo take QString.
using Riga = QList<QVariant>;

struct Tabella {
    QString nome;
    QList<Colonna> colonne;
    QList<Riga> righe;
};

enum class Versione { Jet3, Jet4 };

// The page size of the version: 2048 or 4096 bytes.
int DimensionePagina(Versione versione);

// Writes the database at `percorso`, replacing any file of that name. A
// non-zero `chiaveCodifica` writes every page after the first encoded with
// that database key, as the engine's "encode database" does. Returns false
// when the file cannot be written or a row does not fit on a page.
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
