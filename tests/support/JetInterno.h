#pragma once
// The parts of the test Jet writer shared by its files: the format's
// constants, the pages under construction, the layout of a table's columns,
// its rows and long values, its primary index and its definition.

#include "support/JetWriter.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace jetwriter::interno
{

// What differs between the two versions of the file format.
struct Formato {
    bool jet3;
    int pagina;
    // A data page: type, 1, free space (2), table definition page (4), on
    // Jet 4 four bytes unused, then the count of row places and one 2-byte
    // offset per place.
    int contoRighe;
    int mappa;          // bytes of a usage map row: type, first page, bitmap
    int lungoMassimo;   // the longest row of a long value on its page
    int blocco;         // the table block of a definition
    int voce;           // a column entry
    int indiceReale;    // a real index's counts, after the table block
    int datiIndice;     // a real index's columns, map, root and flags
    int indiceLogico;   // a logical index
    int mascheraIndice; // where an index page's entry mask begins
    int lunghezzaMaschera;
    int offsetRighe() const { return contoRighe + 2; }
    int inizioVociIndice() const { return mascheraIndice + lunghezzaMaschera; }
};

Formato formato(Versione v);

// A long value this short goes in its row: the engine's files keep notes of
// up to 32 bytes in the row and put those of 35 bytes and more on pages of
// their own.
constexpr int kLungoInRiga = 32;

inline void metti16(QByteArray &b, int pos, quint32 v)
{
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char((v >> 8) & 0xFF);
}

inline void metti32(QByteArray &b, int pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}

inline void metti64(QByteArray &b, int pos, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}

inline int leggi16(const QByteArray &b, int pos)
{
    return int(quint8(b[pos])) | (int(quint8(b[pos + 1])) << 8);
}

inline void aggiungi16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// The pages of the file under construction, by number.
class File
{
  public:
    quint32 nuova(const QByteArray &pagina)
    {
        const quint32 n = quint32(m_pagine.size());
        m_pagine.insert(n, pagina);
        return n;
    }
    QByteArray &pagina(quint32 n) { return m_pagine[n]; }
    quint32 conteggio() const { return quint32(m_pagine.size()); }
    QByteArray tutto() const
    {
        QByteArray out;
        for (const QByteArray &p : m_pagine)
            out += p;
        return out;
    }

  private:
    QMap<quint32, QByteArray> m_pagine;
};

// Text as the engine stores it.
QByteArray cp1252(const QString &s);
QByteArray ucs2(const QString &s);
// Jet 4's compressed Unicode (0xFF 0xFE, then a byte a character, a 0x00
// toggling to two bytes a character and back for what does not fit a byte)
// when it is shorter than UCS-2; UCS-2 otherwise.
QByteArray unicodeCompresso(const QString &s);
// A name in a definition: code page on Jet 3, UCS-2 on Jet 4.
QByteArray testoNome(const Formato &f, const QString &s);

bool variabile(Tipo t);
bool lungo(Tipo t); // Memo and OLE: kept on long-value pages

// Where a column lies, as its entry in the definition says.
struct Voce {
    Colonna colonna;
    int numero = 0;
    // Variable: its index among the variable columns; fixed: how many
    // variable columns come before it.
    int indiceVariabile = 0;
    int offset = 0;    // fixed: where it begins in the fixed part (Yes/No: 0)
    int larghezza = 0; // fixed: the bytes it owns in the row (Yes/No: none)
    quint8 opzioni = 0;
    bool compresso = false; // Jet 4 text flagged for Unicode compression
};

struct Disposizione {
    QList<Voce> voci; // every column, dropped ones too, by number
    int variabili = 0;
    // The bytes of the fixed part and the variable indexes of a row written
    // when the table had only its first `colonne` columns.
    int fissi(int colonne) const;
    int variabiliFino(int colonne) const;
};

// `sistema`: a catalogue table, whose entries the engine flags otherwise.
Disposizione disponi(const Formato &f, const QList<Colonna> &colonne, bool sistema);

// A row's place: its page and its index in the page's list.
struct IdRiga {
    quint32 pagina = 0;
    int posto = -1;
    quint32 codice() const { return (pagina << 8) | quint32(posto); }
    bool valido() const { return posto >= 0; }
};

// The data pages of a table (or of a column's long values), kept as lists of
// places until they are laid out on the file's pages.
class PagineDati
{
  public:
    // Flags of a place in a page's list.
    static constexpr quint16 kCancellata = 0xC000;
    static constexpr quint16 kPuntatore = 0x4000; // the row moved away: its new place
    static constexpr quint16 kSpostata = 0x8000;  // the row that moved here

    PagineDati(const Formato &f, File &file, quint32 definizione, bool valoriLunghi);

    // Appends a row on the last page when it fits, else on a new page (not
    // on `tranne`); an invalid place when it fits on no page.
    IdRiga aggiungi(const QByteArray &riga, quint16 segno = 0, quint32 tranne = 0);
    // Appends a row alone on a new page.
    IdRiga aggiungiSola(const QByteArray &riga);
    // Takes a page the file already holds as the next one to fill.
    void adotta(quint32 pagina);
    // The room a page has left.
    int libero(quint32 pagina) const;
    QByteArray &byte(IdRiga id) { return m_pagine[id.pagina][id.posto].byte; }
    quint16 &segno(IdRiga id) { return m_pagine[id.pagina][id.posto].segno; }
    void cancella(IdRiga id);
    QList<quint32> pagine() const { return m_ordine; }
    // The pages the engine lists as having room: the last one, where rows
    // go on, and those where a deletion gave bytes back.
    QList<quint32> conSpazio() const;
    // Lays every page out on the file.
    void scrivi();

  private:
    struct Posto {
        QByteArray byte;
        quint16 segno = 0;
    };
    int usati(quint32 pagina) const;

    const Formato &m_f;
    File &m_file;
    quint32 m_definizione;
    bool m_valoriLunghi;
    QMap<quint32, QList<Posto>> m_pagine;
    QList<quint32> m_ordine;
    QList<quint32> m_liberate;
};

// The long values of one column.
class ValoriLunghi
{
  public:
    ValoriLunghi(const Formato &f, File &file) : m_pagine(f, file, 0, true), m_f(f) {}
    // The value's 12-byte head, followed by the value when it stays in the
    // row; the rows it takes on long-value pages are added to `posti`.
    QByteArray valore(const QByteArray &dati, QList<IdRiga> &posti);
    PagineDati &pagine() { return m_pagine; }

  private:
    PagineDati m_pagine;
    const Formato &m_f;
};

// A row's values, each as it goes in the row.
struct Valore {
    bool presente = false; // not Null (a Yes/No: true)
    QByteArray byte;
};
struct RigaCodificata {
    QList<Valore> valori;
    QList<QPair<int, IdRiga>> lunghi; // the long-value rows, by column
};

// Encodes the values of the columns from `da` to `a` (excluded) of a row,
// writing long values on their columns' pages; false when a value cannot be.
bool codifica(const Formato &f, const Disposizione &d, const Riga &valori, int da, int a,
              QMap<int, ValoriLunghi *> &lunghi, RigaCodificata &riga);
// The row as the table lays it out with its first `colonne` columns.
bool impacca(const Formato &f, const Disposizione &d, const RigaCodificata &valori, int colonne,
             QByteArray &riga);

// A usage map row of type 0: the first page it describes, then a bit a page.
QByteArray mappaUso(const Formato &f, const QList<quint32> &pagine);

// The primary index: each live row's key, as the engine sorts it.
struct VoceIndice {
    QByteArray chiave;
    IdRiga riga;
};
bool chiaveIndice(Tipo tipo, const QVariant &valore, QByteArray &chiave);
// Writes the index's pages (leaves, and nodes above them as needed); returns
// the root and every page.
quint32 scriviIndice(const Formato &f, File &file, quint32 definizione, QList<VoceIndice> voci,
                     QList<quint32> &pagine);

// What a table's definition holds besides its columns.
struct Definizione {
    bool sistema = false;
    quint32 righe = 0;
    quint32 mappaUsate = 0; // page << 8 | row of the usage maps
    quint32 mappaLibere = 0;
    // The primary key, when the table has one.
    QList<int> colonneChiave; // column numbers
    quint32 mappaIndice = 0;
    quint32 radiceIndice = 0;
    // Each long-value column's maps, by column number.
    QMap<int, QPair<quint32, quint32>> mappeLunghi;
};

// The definition as one run of bytes, as if its page had no end.
QByteArray definizione(const Formato &f, const Disposizione &d, const Definizione &def);
// Writes it on its page and, past the page's end, on continuation pages.
void scriviDefinizione(const Formato &f, File &file, quint32 pagina, const QByteArray &logica);

} // namespace jetwriter::interno
