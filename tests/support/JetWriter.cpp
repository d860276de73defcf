#include "support/JetWriter.h"

#include <QFile>
#include <QMap>
#include <cmath>
#include <cstring>

namespace jetwriter
{

namespace
{

constexpr int kPagina = 4096;
// A data page: type, 1, free space (2), table definition page (4), 4 bytes
// unused, row count (2) at 12, then one 2-byte offset per row.
constexpr int kContoRighe = 12;
constexpr int kOffsetRighe = 14;
// Memo values longer than this go to a long-value page of their own.
constexpr int kMemoInRiga = 1024;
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

QByteArray paginaDati(quint32 definizione, bool valoriLunghi)
{
    QByteArray p(kPagina, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    if (valoriLunghi)
        std::memcpy(p.data() + 4, "LVAL", 4);
    else
        metti32(p, 4, definizione);
    metti16(p, 2, kPagina - kOffsetRighe);
    return p;
}

// Appends a row to a data page when it fits; returns the row's number or -1.
int aggiungiRiga(QByteArray &p, const QByteArray &riga)
{
    const int righe = int(quint8(p[kContoRighe])) | (int(quint8(p[kContoRighe + 1])) << 8);
    const int fine = righe == 0 ? kPagina
                                : (int(quint8(p[kOffsetRighe + 2 * (righe - 1)])) |
                                   (int(quint8(p[kOffsetRighe + 2 * (righe - 1) + 1])) << 8));
    const int inizio = fine - int(riga.size());
    if (inizio < kOffsetRighe + 2 * (righe + 1))
        return -1;
    std::memcpy(p.data() + inizio, riga.constData(), size_t(riga.size()));
    metti16(p, kOffsetRighe + 2 * righe, quint32(inizio));
    metti16(p, kContoRighe, quint32(righe + 1));
    metti16(p, 2, quint32(inizio - (kOffsetRighe + 2 * (righe + 1))));
    return righe;
}

// Rows of one table spread over data pages of their own.
class Scrittore
{
  public:
    Scrittore(File &file, quint32 definizione) : m_file(file), m_definizione(definizione) {}

    bool scrivi(const QByteArray &riga)
    {
        if (m_corrente == 0 || aggiungiRiga(m_file.pagina(m_corrente), riga) < 0) {
            m_corrente = m_file.nuova(paginaDati(m_definizione, false));
            m_usate << m_corrente;
            if (aggiungiRiga(m_file.pagina(m_corrente), riga) < 0)
                return false;
        }
        return true;
    }
    const QList<quint32> &usate() const { return m_usate; }

  private:
    File &m_file;
    quint32 m_definizione;
    quint32 m_corrente = 0;
    QList<quint32> m_usate;
};

// Long values (memo text that does not stay in its row), one row each.
class ValoriLunghi
{
  public:
    explicit ValoriLunghi(File &file) : m_file(file) {}
    // The value's place as page << 8 | row, 0 when it does not fit a page.
    quint32 scrivi(const QByteArray &valore)
    {
        if (m_corrente != 0) {
            const int r = aggiungiRiga(m_file.pagina(m_corrente), valore);
            if (r >= 0)
                return (m_corrente << 8) | quint32(r);
        }
        m_corrente = m_file.nuova(paginaDati(0, true));
        const int r = aggiungiRiga(m_file.pagina(m_corrente), valore);
        return r < 0 ? 0 : ((m_corrente << 8) | quint32(r));
    }

  private:
    File &m_file;
    quint32 m_corrente = 0;
};

bool impacca(const QList<Colonna> &colonne, const Disposizione &d, const Riga &valori,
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
            const float f = v.toFloat();
            quint32 bit;
            std::memcpy(&bit, &f, 4);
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
            datiVariabili[pos] = ucs2(v.toString());
            break;
        case Tipo::Memo: {
            const QByteArray testo = ucs2(v.toString());
            QByteArray intestazione(12, '\0');
            if (testo.size() <= kMemoInRiga) {
                metti32(intestazione, 0, quint32(testo.size()) | 0x80000000u);
                datiVariabili[pos] = intestazione + testo;
            } else {
                const quint32 dove = lunghi.scrivi(testo);
                if (dove == 0)
                    return false;
                metti32(intestazione, 0, quint32(testo.size()) | 0x40000000u);
                metti32(intestazione, 4, dove);
                datiVariabili[pos] = intestazione;
            }
            break;
        }
        default:
            break;
        }
    }

    riga.clear();
    aggiungi16(riga, quint32(n));
    riga += fissi;
    if (d.variabili > 0) {
        QList<quint32> inizi;
        for (const QByteArray &dato : std::as_const(datiVariabili)) {
            inizi << quint32(riga.size());
            riga += dato;
        }
        // End of the variable data, then the offsets last column first, then
        // how many there are.
        aggiungi16(riga, quint32(riga.size()));
        for (int k = int(inizi.size()) - 1; k >= 0; --k)
            aggiungi16(riga, inizi[k]);
        aggiungi16(riga, quint32(d.variabili));
    }
    riga += maschera;
    return true;
}

// A type-0 usage map: the first page it describes, then one bit per page.
QByteArray mappaUso(const QList<quint32> &pagine)
{
    QByteArray m(64, '\0');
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

QByteArray definizione(const Tabella &t, const Disposizione &d, quint32 righe, bool sistema,
                       quint32 mappaUsate, quint32 mappaLibere)
{
    QByteArray p(kPagina, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    const quint32 colonne = quint32(t.colonne.size());
    metti32(p, 16, righe);
    p[40] = sistema ? 0x53 : 0x4E;
    metti16(p, 41, colonne);
    metti16(p, 43, quint32(d.variabili));
    metti16(p, 45, colonne);
    metti32(p, 47, 0); // no indexes
    metti32(p, 51, 0);
    metti32(p, 55, mappaUsate);
    metti32(p, 59, mappaLibere);
    int pos = 63;
    for (int i = 0; i < int(colonne); ++i) {
        const Colonna &c = t.colonne[i];
        p[pos] = char(c.tipo);
        metti16(p, pos + 5, quint32(i));
        metti16(p, pos + 7, variabile(c.tipo) ? quint32(d.posizione[i]) : 0);
        metti16(p, pos + 9, quint32(i));
        if (c.tipo == Tipo::Testo || c.tipo == Tipo::Memo)
            metti16(p, pos + 11, 0x409); // general sort order
        p[pos + 15] = char(variabile(c.tipo) ? 0x02 : 0x03);
        metti16(p, pos + 21, variabile(c.tipo) ? 0 : quint32(d.posizione[i]));
        const int lunghezza =
            c.tipo == Tipo::Testo ? 2 * c.caratteri : (variabile(c.tipo) ? 0 : larghezza(c.tipo));
        metti16(p, pos + 23, quint32(lunghezza));
        pos += 25;
    }
    for (const Colonna &c : t.colonne) {
        const QByteArray nome = ucs2(c.nome);
        metti16(p, pos, quint32(nome.size()));
        std::memcpy(p.data() + pos + 2, nome.constData(), size_t(nome.size()));
        pos += 2 + int(nome.size());
    }
    metti16(p, pos, 0xFFFF);
    pos += 2;
    metti32(p, 8, quint32(pos - 8));
    metti16(p, 2, quint32(kPagina - pos));
    return p;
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

QByteArray intestazione(quint32 chiaveDatabase)
{
    QByteArray p(kPagina, '\0');
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 16);
    metti32(p, 0x14, 1); // Jet 4
    metti32(p, 0x3E, chiaveDatabase);
    // The 128 bytes from 0x18 are stored under a fixed RC4 key.
    rc4(p, 0x18, 128, chiave32(0x6B39DAC7u));
    return p;
}

} // namespace

bool ScriviJet4(const QString &percorso, const QList<Tabella> &tabelle, quint32 chiaveCodifica)
{
    File file;
    file.nuova(intestazione(chiaveCodifica));
    QByteArray globale(kPagina, '\0');
    globale[0] = 0x05;
    globale[1] = 0x01;
    file.nuova(globale);
    file.nuova(QByteArray(kPagina, '\0')); // the catalogue's definition, written last
    const quint32 paginaMappe = file.nuova(paginaDati(0, false));

    QList<quint32> definizioni;
    for (int i = 0; i < tabelle.size(); ++i)
        definizioni << file.nuova(QByteArray(kPagina, '\0'));

    ValoriLunghi lunghi(file);
    auto scriviTabella = [&](const Tabella &t, quint32 pagina, bool sistema) {
        const Disposizione d = disponi(t.colonne);
        Scrittore scrittore(file, pagina);
        for (const Riga &r : t.righe) {
            QByteArray riga;
            if (!impacca(t.colonne, d, r, lunghi, riga) || !scrittore.scrivi(riga))
                return false;
        }
        const int usate = aggiungiRiga(file.pagina(paginaMappe), mappaUso(scrittore.usate()));
        const int libere = aggiungiRiga(file.pagina(paginaMappe), mappaUso({}));
        if (usate < 0 || libere < 0)
            return false;
        file.pagina(pagina) = definizione(t, d, quint32(t.righe.size()), sistema,
                                          (paginaMappe << 8) | quint32(usate),
                                          (paginaMappe << 8) | quint32(libere));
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
            rc4(file.pagina(n), 0, kPagina, chiave32(chiaveCodifica ^ n));

    QFile out(percorso);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray dati = file.tutto();
    return out.write(dati) == dati.size();
}

} // namespace jetwriter
