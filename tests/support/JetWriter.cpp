#include "support/JetWriter.h"

#include "platform/jet/LettoreJet.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstring>

// The tests run from the build tree, not beside the reader: every test that
// writes Jet files (and reads them back) takes the reader of the build.
namespace
{
[[maybe_unused]] const bool lettoreDellaCostruzione =
    (jet::ImpostaLettorePredefinito(QStringLiteral(VESTRO_LETTORE_JET_COSTRUZIONE)), true);
} // namespace

namespace jetwriter
{

namespace
{

// What differs between the two versions of the file format.
struct Formato {
    bool jet3;
    int pagina;
    // A data page: type, 1, free space (2), table definition page (4), on
    // Jet 4 four bytes unused, then the row count and one 2-byte offset per row.
    int contoRighe;
    int mappa;      // bytes of a table's usage map
    int memoInRiga; // the longest memo text kept in its row, in bytes
    int offsetRighe() const { return contoRighe + 2; }
};

Formato formato(Versione v)
{
    if (v == Versione::Jet3)
        return {true, 2048, 8, 128, 200};
    return {false, 4096, 12, 64, 1024};
}

// The catalogue's table definition is always on page 2.
constexpr quint32 kPaginaCatalogo = 2;

void metti16(QByteArray &b, int pos, quint32 v)
{
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char((v >> 8) & 0xFF);
}

void metti32(QByteArray &b, int pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}

void metti64(QByteArray &b, int pos, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}

int leggi16(const QByteArray &b, int pos)
{
    return int(quint8(b[pos])) | (int(quint8(b[pos + 1])) << 8);
}

void aggiungi16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Jet 4 keeps text as UCS-2, low byte first.
QByteArray ucs2(const QString &s)
{
    QByteArray out;
    for (const QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Jet 3 keeps text in the Windows code page of the machine that wrote it,
// 1252 in Italy: Latin-1 but for the characters at 0x80-0x9F (the euro sign
// among them).
QByteArray cp1252(const QString &s)
{
    static const char16_t alti[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (alti[i] != 0 && alti[i] == u)
                b = char(0x80 + i);
        out.append(b);
    }
    return out;
}

QByteArray testo(const Formato &f, const QString &s)
{
    return f.jet3 ? cp1252(s) : ucs2(s);
}

bool variabile(Tipo t)
{
    return t == Tipo::Testo || t == Tipo::Memo || t == Tipo::Ole;
}

// Bytes a fixed column takes in the row (Yes/No lives in the null mask; it
// keeps a byte of its own so that every fixed column has a place).
int larghezza(Tipo t)
{
    switch (t) {
    case Tipo::SiNo:
    case Tipo::Byte:
        return 1;
    case Tipo::Intero:
        return 2;
    case Tipo::Lungo:
    case Tipo::Singolo:
        return 4;
    case Tipo::Valuta:
    case Tipo::Doppio:
    case Tipo::DataOra:
        return 8;
    default:
        return 0;
    }
}

// Days since 30-12-1899, the time as the fraction.
double serialeJet(const QVariant &v)
{
    const QDateTime dt =
        v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    const qint64 giorni = QDate(1899, 12, 30).daysTo(dt.date());
    return double(giorni) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

// Where each column of a table lies in a row.
struct Disposizione {
    QList<int> posizione; // fixed: offset in the fixed part; variable: index among the variable columns
    int fissi = 0;        // bytes of the fixed part
    int variabili = 0;    // number of variable columns
};

Disposizione disponi(const QList<Colonna> &colonne)
{
    Disposizione d;
    for (const Colonna &c : colonne) {
        if (variabile(c.tipo)) {
            d.posizione << d.variabili++;
        } else if (c.tipo == Tipo::SiNo) {
            d.posizione << 0;
        } else {
            d.posizione << d.fissi;
            d.fissi += larghezza(c.tipo);
        }
    }
    return d;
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

QByteArray paginaDati(const Formato &f, quint32 definizione, bool valoriLunghi)
{
    QByteArray p(f.pagina, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    if (valoriLunghi)
        std::memcpy(p.data() + 4, "LVAL", 4);
    else
        metti32(p, 4, definizione);
    metti16(p, 2, quint32(f.pagina - f.offsetRighe()));
    return p;
}

// Appends a row to a data page when it fits; returns the row's number or -1.
int aggiungiRiga(const Formato &f, QByteArray &p, const QByteArray &riga)
{
    const int righe = leggi16(p, f.contoRighe);
    const int fine = righe == 0 ? f.pagina : leggi16(p, f.offsetRighe() + 2 * (righe - 1));
    const int inizio = fine - int(riga.size());
    if (inizio < f.offsetRighe() + 2 * (righe + 1))
        return -1;
    std::memcpy(p.data() + inizio, riga.constData(), size_t(riga.size()));
    metti16(p, f.offsetRighe() + 2 * righe, quint32(inizio));
    metti16(p, f.contoRighe, quint32(righe + 1));
    metti16(p, 2, quint32(inizio - (f.offsetRighe() + 2 * (righe + 1))));
    return righe;
}

// Rows of one table spread over data pages of their own.
class Scrittore
{
  public:
    Scrittore(const Formato &f, File &file, quint32 definizione) : m_f(f), m_file(file), m_definizione(definizione)
    {
    }

    bool scrivi(const QByteArray &riga)
    {
        if (m_corrente == 0 || aggiungiRiga(m_f, m_file.pagina(m_corrente), riga) < 0) {
            m_corrente = m_file.nuova(paginaDati(m_f, m_definizione, false));
            m_usate << m_corrente;
            if (aggiungiRiga(m_f, m_file.pagina(m_corrente), riga) < 0)
                return false;
        }
        return true;
    }
    const QList<quint32> &usate() const { return m_usate; }

  private:
    const Formato &m_f;
    File &m_file;
    quint32 m_definizione;
    quint32 m_corrente = 0;
    QList<quint32> m_usate;
};

// Long values: memo text that does not stay in its row goes to long-value
// pages, whole in one row when it fits a page, else as a chain of rows, one
// page each, every row beginning with the place of the next.
class ValoriLunghi
{
  public:
    ValoriLunghi(const Formato &f, File &file) : m_f(f), m_file(file) {}

    // The memo's 12-byte head, followed by the text when it stays in the row.
    QByteArray memo(const QByteArray &testo)
    {
        QByteArray testa(12, '\0');
        const quint32 lunghezza = quint32(testo.size());
        if (testo.size() <= m_f.memoInRiga) {
            metti32(testa, 0, lunghezza | 0x80000000u);
            return testa + testo;
        }
        // A row alone on a page: the page header and its one offset.
        const int posto = m_f.pagina - m_f.offsetRighe() - 2;
        if (testo.size() <= posto) {
            metti32(testa, 0, lunghezza | 0x40000000u);
            metti32(testa, 4, riga(testo));
            return testa;
        }
        // The last piece is written first, so that each piece knows the next.
        const int pezzo = posto - 4;
        quint32 successivo = 0;
        for (int inizio = int((testo.size() - 1) / pezzo) * pezzo; inizio >= 0; inizio -= pezzo) {
            QByteArray r(4, '\0');
            metti32(r, 0, successivo);
            r += testo.mid(inizio, pezzo);
            const quint32 pagina = m_file.nuova(paginaDati(m_f, 0, true));
            successivo = (pagina << 8) | quint32(aggiungiRiga(m_f, m_file.pagina(pagina), r));
        }
        metti32(testa, 0, lunghezza);
        metti32(testa, 4, successivo);
        return testa;
    }

  private:
    // The value's place as page << 8 | row.
    quint32 riga(const QByteArray &valore)
    {
        if (m_corrente != 0) {
            const int r = aggiungiRiga(m_f, m_file.pagina(m_corrente), valore);
            if (r >= 0)
                return (m_corrente << 8) | quint32(r);
        }
        m_corrente = m_file.nuova(paginaDati(m_f, 0, true));
        return (m_corrente << 8) | quint32(aggiungiRiga(m_f, m_file.pagina(m_corrente), valore));
    }

    const Formato &m_f;
    File &m_file;
    quint32 m_corrente = 0;
};

// The variable part's tail on Jet 3: one byte per offset, so past 255 bytes
// a jump table names the first offset of every further 256 bytes. Read from
// the end: the null mask, the count of variable columns, the jumps (the
// first nearest), the offsets of the columns from the first, and the end of
// the data. When the row is longer than its data needs jumps for, the jump
// farthest from the count is a filler.
bool codaJet3(QByteArray &riga, const QList<int> &inizi, int maschera)
{
    const int v = int(inizi.size());
    const int fine = int(riga.size());
    QList<int> tutti = inizi;
    tutti << fine;
    int salti = 0;
    for (;;) {
        const int lunghezza = fine + (v + 1) + salti + 1 + maschera;
        const int s = (lunghezza - 1) / 256;
        if (s == salti)
            break;
        salti = s;
    }
    const int veri = fine / 256;
    if (veri > salti || salti - veri > 1)
        return false;
    riga.append(char(fine & 0xFF));
    for (int k = v - 1; k >= 0; --k)
        riga.append(char(inizi[k] & 0xFF));
    int precedente = -1;
    QByteArray tabella;
    for (int j = 0; j < veri; ++j) {
        int i = 0;
        while (tutti[i] < 256 * (j + 1))
            ++i;
        // One offset crossing two boundaries would need two jumps on one
        // column, which the reader does not follow: such a row is refused.
        if (i == precedente)
            return false;
        precedente = i;
        tabella.prepend(char(i));
    }
    if (salti > veri)
        tabella.prepend(char(0xFF));
    riga += tabella;
    riga.append(char(v));
    return true;
}

bool impacca(const Formato &f, const QList<Colonna> &colonne, const Disposizione &d, const Riga &valori,
             ValoriLunghi &lunghi, QByteArray &riga)
{
    const int n = int(colonne.size());
    QByteArray fissi(d.fissi, '\0');
    QByteArray maschera((n + 7) / 8, '\0');
    QList<QByteArray> datiVariabili(d.variabili);
    for (int i = 0; i < n; ++i) {
        const Colonna &c = colonne[i];
        const QVariant v = valori.value(i);
        const bool nullo = !v.isValid() || v.isNull();
        auto segna = [&] { maschera[i / 8] = char(quint8(maschera[i / 8]) | (1u << (i % 8))); };
        if (c.tipo == Tipo::SiNo) {
            if (!nullo && v.toBool())
                segna();
            continue;
        }
        if (nullo || c.tipo == Tipo::Ole)
            continue;
        segna();
        const int pos = d.posizione[i];
        switch (c.tipo) {
        case Tipo::Byte:
            fissi[pos] = char(v.toInt() & 0xFF);
            break;
        case Tipo::Intero:
            metti16(fissi, pos, quint32(v.toInt()) & 0xFFFF);
            break;
        case Tipo::Lungo:
            metti32(fissi, pos, quint32(v.toLongLong()));
            break;
        case Tipo::Singolo: {
            const float x = v.toFloat();
            quint32 bit;
            std::memcpy(&bit, &x, 4);
            metti32(fissi, pos, bit);
            break;
        }
        case Tipo::Doppio:
        case Tipo::DataOra: {
            const double x = c.tipo == Tipo::DataOra ? serialeJet(v) : v.toDouble();
            quint64 bit;
            std::memcpy(&bit, &x, 8);
            metti64(fissi, pos, bit);
            break;
        }
        case Tipo::Valuta:
            // Ten-thousandths of the unit in a signed 64-bit integer.
            metti64(fissi, pos, quint64(std::llround(v.toDouble() * 10000.0)));
            break;
        case Tipo::Testo:
            datiVariabili[pos] = testo(f, v.toString());
            break;
        case Tipo::Memo:
            datiVariabili[pos] = lunghi.memo(testo(f, v.toString()));
            break;
        default:
            break;
        }
    }

    riga.clear();
    if (f.jet3)
        riga.append(char(n));
    else
        aggiungi16(riga, quint32(n));
    riga += fissi;
    if (d.variabili > 0) {
        QList<int> inizi;
        for (const QByteArray &dato : std::as_const(datiVariabili)) {
            inizi << int(riga.size());
            riga += dato;
        }
        if (f.jet3) {
            if (!codaJet3(riga, inizi, int(maschera.size())))
                return false;
        } else {
            // End of the variable data, then the offsets last column first,
            // then how many there are.
            aggiungi16(riga, quint32(riga.size()));
            for (int k = int(inizi.size()) - 1; k >= 0; --k)
                aggiungi16(riga, quint32(inizi[k]));
            aggiungi16(riga, quint32(d.variabili));
        }
    }
    riga += maschera;
    return true;
}

// A type-0 usage map: the first page it describes, then one bit per page.
QByteArray mappaUso(const Formato &f, const QList<quint32> &pagine)
{
    QByteArray m(f.mappa, '\0');
    const quint32 inizio = pagine.isEmpty() ? 0 : pagine.first();
    metti32(m, 1, inizio);
    for (quint32 p : pagine) {
        const quint32 bit = p - inizio;
        if (5 + int(bit / 8) >= m.size())
            m.resize(5 + int(bit / 8) + 1, '\0');
        m[5 + int(bit / 8)] = char(quint8(m[5 + int(bit / 8)]) | (1u << (bit % 8)));
    }
    return m;
}

// A table's definition as one run of bytes, as if its page had no end: a
// definition longer than a page (a table of many columns on Jet 3) goes on
// continuation pages, which ScriviJet cuts it into.
QByteArray definizione(const Formato &f, const Tabella &t, const Disposizione &d, quint32 righe, bool sistema,
                       quint32 mappaUsate, quint32 mappaLibere)
{
    // Where the fields of the definition lie: Jet 4 added bytes of its own
    // to the table's block and to each column's entry.
    const int base = f.jet3 ? 12 : 16;    // number of rows; the rest follows it
    const int tipoTabella = f.jet3 ? 20 : 40;
    const int primaColonna = f.jet3 ? 43 : 63;
    const int voce = f.jet3 ? 18 : 25;
    const int numero = f.jet3 ? 1 : 5; // the column's number, its place among the variable ones, its number again
    const int opzioni = f.jet3 ? 13 : 15;
    const int fisso = f.jet3 ? 14 : 21; // the place among the fixed ones, then the length

    QByteArray p(f.pagina, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    if (f.jet3) {
        p[2] = 'V';
        p[3] = 'C';
    }
    const quint32 colonne = quint32(t.colonne.size());
    // Columns and names, with room to spare for the closing mark.
    p.resize(std::max<qsizetype>(p.size(), primaColonna + voce * qsizetype(colonne) + 2 +
                                               [&] {
                                                   qsizetype n = 0;
                                                   for (const Colonna &c : t.colonne)
                                                       n += 2 + testo(f, c.nome).size();
                                                   return n;
                                               }()),
             '\0');
    metti32(p, base, righe);
    p[tipoTabella] = sistema ? 0x53 : 0x4E;
    metti16(p, tipoTabella + 1, colonne);
    metti16(p, tipoTabella + 3, quint32(d.variabili));
    metti16(p, tipoTabella + 5, colonne);
    metti32(p, tipoTabella + 7, 0); // no indexes
    metti32(p, tipoTabella + 11, 0);
    metti32(p, tipoTabella + 15, mappaUsate);
    metti32(p, tipoTabella + 19, mappaLibere);
    int pos = primaColonna;
    for (int i = 0; i < int(colonne); ++i) {
        const Colonna &c = t.colonne[i];
        p[pos] = char(c.tipo);
        metti16(p, pos + numero, quint32(i));
        metti16(p, pos + numero + 2, variabile(c.tipo) ? quint32(d.posizione[i]) : 0);
        metti16(p, pos + numero + 4, quint32(i));
        if (c.tipo == Tipo::Testo || c.tipo == Tipo::Memo) {
            metti16(p, pos + numero + 6, 0x409); // general sort order
            if (f.jet3)
                metti16(p, pos + numero + 8, 1252);
        }
        p[pos + opzioni] = char(variabile(c.tipo) ? 0x02 : 0x03);
        metti16(p, pos + fisso, variabile(c.tipo) ? 0 : quint32(d.posizione[i]));
        const int caratteri = f.jet3 ? c.caratteri : 2 * c.caratteri;
        const int lunghezza = c.tipo == Tipo::Testo ? caratteri : (variabile(c.tipo) ? 0 : larghezza(c.tipo));
        metti16(p, pos + fisso + 2, quint32(lunghezza));
        pos += voce;
    }
    for (const Colonna &c : t.colonne) {
        const QByteArray nome = testo(f, c.nome);
        if (f.jet3) {
            p[pos] = char(nome.size());
            pos += 1;
        } else {
            metti16(p, pos, quint32(nome.size()));
            pos += 2;
        }
        std::memcpy(p.data() + pos, nome.constData(), size_t(nome.size()));
        pos += int(nome.size());
    }
    metti16(p, pos, 0xFFFF);
    pos += 2;
    metti32(p, 8, quint32(pos - 8));
    if (!f.jet3 && pos <= f.pagina)
        metti16(p, 2, quint32(f.pagina - pos));
    p.truncate(std::max(pos, f.pagina));
    return p;
}

// Writes a definition on its page and, past the page's end, on continuation
// pages: each begins with the page type, 1, two bytes and the number of the
// next page, and goes on with the definition's bytes.
void scriviDefinizione(const Formato &f, File &file, quint32 pagina, const QByteArray &logica)
{
    file.pagina(pagina) = logica.left(f.pagina);
    quint32 precedente = pagina;
    for (qsizetype da = f.pagina; da < logica.size(); da += f.pagina - 8) {
        QByteArray seguito(f.pagina, '\0');
        seguito[0] = 0x02;
        seguito[1] = 0x01;
        if (f.jet3) {
            seguito[2] = 'V';
            seguito[3] = 'C';
        }
        const QByteArray pezzo = logica.mid(da, f.pagina - 8);
        std::memcpy(seguito.data() + 8, pezzo.constData(), size_t(pezzo.size()));
        const quint32 n = file.nuova(seguito);
        metti32(file.pagina(precedente), 4, n);
        precedente = n;
    }
}

// The RC4 stream cipher, which the engine uses to hide the header and, in
// an encoded database, every page.
void rc4(QByteArray &dati, int inizio, int lunghezza, const QByteArray &chiave)
{
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(chiave[i % chiave.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < lunghezza; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        dati[inizio + k] = char(quint8(dati[inizio + k]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

QByteArray chiave32(quint32 v)
{
    QByteArray k(4, '\0');
    metti32(k, 0, v);
    return k;
}

QByteArray intestazione(const Formato &f, quint32 chiaveDatabase)
{
    QByteArray p(f.pagina, '\0');
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 16);
    metti32(p, 0x14, f.jet3 ? 0 : 1);
    if (f.jet3) {
        metti16(p, 0x3A, 0x409);
        metti16(p, 0x3C, 1252);
    }
    metti32(p, 0x3E, chiaveDatabase);
    // The bytes from 0x18 (126 on Jet 3, 128 on Jet 4) are stored under a fixed RC4 key.
    rc4(p, 0x18, f.jet3 ? 126 : 128, chiave32(0x6B39DAC7u));
    return p;
}

} // namespace

int DimensionePagina(Versione versione)
{
    return formato(versione).pagina;
}

bool ScriviJet(const QString &percorso, const QList<Tabella> &tabelle, Versione versione, quint32 chiaveCodifica)
{
    const Formato f = formato(versione);
    File file;
    file.nuova(intestazione(f, chiaveCodifica));
    QByteArray globale(f.pagina, '\0');
    globale[0] = 0x05;
    globale[1] = 0x01;
    file.nuova(globale);
    file.nuova(QByteArray(f.pagina, '\0')); // the catalogue's definition, written last
    quint32 paginaMappe = file.nuova(paginaDati(f, 0, false));

    QList<quint32> definizioni;
    for (int i = 0; i < tabelle.size(); ++i)
        definizioni << file.nuova(QByteArray(f.pagina, '\0'));

    ValoriLunghi lunghi(f, file);
    // The usage maps of the tables, as rows of pages of their own.
    auto mappa = [&](const QList<quint32> &pagine) {
        const QByteArray m = mappaUso(f, pagine);
        int r = aggiungiRiga(f, file.pagina(paginaMappe), m);
        if (r < 0) {
            paginaMappe = file.nuova(paginaDati(f, 0, false));
            r = aggiungiRiga(f, file.pagina(paginaMappe), m);
        }
        return r < 0 ? 0 : (paginaMappe << 8) | quint32(r);
    };
    auto scriviTabella = [&](const Tabella &t, quint32 pagina, bool sistema) {
        const Disposizione d = disponi(t.colonne);
        Scrittore scrittore(f, file, pagina);
        for (const Riga &r : t.righe) {
            QByteArray riga;
            if (!impacca(f, t.colonne, d, r, lunghi, riga) || !scrittore.scrivi(riga))
                return false;
        }
        const quint32 usate = mappa(scrittore.usate());
        const quint32 libere = mappa({});
        if (usate == 0 || libere == 0)
            return false;
        scriviDefinizione(f, file, pagina, definizione(f, t, d, quint32(t.righe.size()), sistema, usate, libere));
        return true;
    };

    for (int i = 0; i < tabelle.size(); ++i)
        if (!scriviTabella(tabelle[i], definizioni[i], false))
            return false;

    // The catalogue: one row per table, its id the page of its definition.
    Tabella catalogo;
    catalogo.nome = QStringLiteral("MSysObjects");
    catalogo.colonne = {{QStringLiteral("Id"), Tipo::Lungo},
                        {QStringLiteral("ParentId"), Tipo::Lungo},
                        {QStringLiteral("Name"), Tipo::Testo, 128},
                        {QStringLiteral("Type"), Tipo::Intero},
                        {QStringLiteral("Flags"), Tipo::Lungo},
                        {QStringLiteral("LvProp"), Tipo::Ole}};
    catalogo.righe << Riga{qint64(kPaginaCatalogo), 0, catalogo.nome, 1, qint64(qint32(0x80000002u))};
    for (int i = 0; i < tabelle.size(); ++i)
        catalogo.righe << Riga{qint64(definizioni[i]), 0, tabelle[i].nome, 1, 0};
    if (!scriviTabella(catalogo, kPaginaCatalogo, true))
        return false;

    if (chiaveCodifica != 0)
        for (quint32 n = 1; n < file.conteggio(); ++n)
            rc4(file.pagina(n), 0, f.pagina, chiave32(chiaveCodifica ^ n));

    QFile out(percorso);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray dati = file.tutto();
    return out.write(dati) == dati.size();
}

} // namespace jetwriter
