// The test Jet writer's table definitions, usage maps and primary indexes,
// laid out as the engine lays them.

#include "support/JetInterno.h"

#include <algorithm>
#include <cstring>

namespace jetwriter::interno
{

QByteArray mappaUso(const Formato &f, const QList<quint32> &pagine)
{
    QByteArray m(f.mappa, '\0');
    // The engine counts from page 0 while its bitmap reaches the last page;
    // past that it switches to a map of map pages, where the writer counts
    // from the first page instead.
    const quint32 portata = quint32(f.mappa - 5) * 8;
    const quint32 ultima = pagine.isEmpty() ? 0 : *std::max_element(pagine.begin(), pagine.end());
    const quint32 inizio = ultima < portata ? 0 : *std::min_element(pagine.begin(), pagine.end());
    metti32(m, 1, inizio);
    for (const quint32 p : pagine) {
        const quint32 bit = p - inizio;
        // A table wider than the map's bitmap: the engine would switch to a
        // map of map pages; the bitmap grows instead, which readers follow.
        if (5 + int(bit / 8) >= m.size())
            m.resize(5 + int(bit / 8) + 1, '\0');
        m[5 + int(bit / 8)] = char(quint8(m[5 + int(bit / 8)]) | (1u << (bit % 8)));
    }
    return m;
}

bool chiaveIndice(Tipo tipo, const QVariant &valore, QByteArray &chiave)
{
    // Ascending: 0x00 for Null, else 0x7F and the value big-endian, the sign
    // bit flipped on the signed types so that the bytes sort as the numbers.
    if (!valore.isValid() || valore.isNull()) {
        chiave.append('\0');
        return tipo == Tipo::Byte || tipo == Tipo::Intero || tipo == Tipo::Lungo;
    }
    chiave.append(char(0x7F));
    const quint32 v = quint32(valore.toLongLong());
    switch (tipo) {
    case Tipo::Byte:
        chiave.append(char(v & 0xFF));
        return true;
    case Tipo::Intero:
        chiave.append(char(((v >> 8) & 0xFF) ^ 0x80));
        chiave.append(char(v & 0xFF));
        return true;
    case Tipo::Lungo:
        chiave.append(char(((v >> 24) & 0xFF) ^ 0x80));
        chiave.append(char((v >> 16) & 0xFF));
        chiave.append(char((v >> 8) & 0xFF));
        chiave.append(char(v & 0xFF));
        return true;
    default:
        return false;
    }
}

namespace
{

// An entry of an index page: the key, the row's page (three bytes) and
// place, big-endian; on a node page, the child page after them.
QByteArray voceIndice(const QByteArray &chiave, IdRiga riga, quint32 figlio, bool foglia)
{
    QByteArray v = chiave;
    v.append(char((riga.pagina >> 16) & 0xFF));
    v.append(char((riga.pagina >> 8) & 0xFF));
    v.append(char(riga.pagina & 0xFF));
    v.append(char(riga.posto));
    if (!foglia)
        for (int s = 24; s >= 0; s -= 8)
            v.append(char((figlio >> s) & 0xFF));
    return v;
}

// An index page: its header, the mask with a bit where each entry ends, the
// entries (written whole: the engine's pages share no prefix here).
QByteArray paginaIndice(const Formato &f, bool foglia, quint32 definizione, quint32 precedente,
                        quint32 successiva, quint32 coda, const QList<QByteArray> &voci)
{
    QByteArray p(f.pagina, '\0');
    p[0] = char(foglia ? 0x04 : 0x03);
    p[1] = 0x01;
    metti32(p, 4, definizione);
    const int collegamenti = f.jet3 ? 8 : 12;
    metti32(p, collegamenti, precedente);
    metti32(p, collegamenti + 4, successiva);
    metti32(p, collegamenti + 8, coda);
    int pos = 0;
    for (const QByteArray &v : voci) {
        std::memcpy(p.data() + f.inizioVociIndice() + pos, v.constData(), size_t(v.size()));
        pos += int(v.size());
        p[f.mascheraIndice + pos / 8] = char(quint8(p[f.mascheraIndice + pos / 8]) | (1u << (pos % 8)));
    }
    metti16(p, 2, quint32(f.pagina - f.inizioVociIndice() - pos));
    return p;
}

struct Elemento {
    QByteArray chiave;
    IdRiga riga;
    quint32 figlio = 0;
};

} // namespace

quint32 scriviIndice(const Formato &f, File &file, quint32 definizione, QList<VoceIndice> voci,
                     QList<quint32> &pagine)
{
    std::sort(voci.begin(), voci.end(), [](const VoceIndice &a, const VoceIndice &b) {
        const int c = std::memcmp(a.chiave.constData(), b.chiave.constData(),
                                  size_t(std::min(a.chiave.size(), b.chiave.size())));
        if (c != 0)
            return c < 0;
        if (a.chiave.size() != b.chiave.size())
            return a.chiave.size() < b.chiave.size();
        return a.riga.codice() < b.riga.codice();
    });
    const int capienza = std::min(f.pagina - f.inizioVociIndice(), f.lunghezzaMaschera * 8 - 1);

    // The leaves, as full as they can be, linked each to the next.
    QList<QList<Elemento>> livello(1);
    int occupati = 0;
    for (const VoceIndice &v : std::as_const(voci)) {
        const int dimensione = int(v.chiave.size()) + 4;
        if (occupati + dimensione > capienza && !livello.last().isEmpty()) {
            livello.append(QList<Elemento>());
            occupati = 0;
        }
        livello.last().append(Elemento{v.chiave, v.riga, 0});
        occupati += dimensione;
    }
    bool foglie = true;
    for (;;) {
        QList<quint32> numeri;
        for (qsizetype i = 0; i < livello.size(); ++i)
            numeri << file.nuova(QByteArray(f.pagina, '\0'));
        pagine << numeri;
        for (qsizetype i = 0; i < livello.size(); ++i) {
            QList<Elemento> elementi = livello[i];
            // A node's last child is its tail: named in the header, not
            // among the entries, when the node has more than one child.
            quint32 coda = 0;
            if (!foglie && elementi.size() > 1)
                coda = elementi.takeLast().figlio;
            QList<QByteArray> byte;
            for (const Elemento &e : std::as_const(elementi))
                byte << voceIndice(e.chiave, e.riga, e.figlio, foglie);
            file.pagina(numeri[i]) = paginaIndice(f, foglie, definizione, i > 0 ? numeri[i - 1] : 0,
                                                  i + 1 < livello.size() ? numeri[i + 1] : 0, coda, byte);
        }
        if (livello.size() == 1)
            return numeri.first();
        // The level above: a node entry for each page, its last entry's
        // key and row.
        QList<QList<Elemento>> sopra(1);
        occupati = 0;
        for (qsizetype i = 0; i < livello.size(); ++i) {
            const Elemento &ultimo = livello[i].last();
            const Elemento e{ultimo.chiave, ultimo.riga, numeri[i]};
            // A node writes every child but the tail: one more child makes
            // entries of all those it has.
            if (occupati > capienza && !sopra.last().isEmpty()) {
                sopra.append(QList<Elemento>());
                occupati = 0;
            }
            sopra.last().append(e);
            occupati += int(e.chiave.size()) + 8;
        }
        livello = sopra;
        foglie = false;
    }
}

namespace
{

// Appends to `b` a little-endian number of `byte` bytes.
void aggiungi(QByteArray &b, quint64 v, int byte)
{
    for (int i = 0; i < byte; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

void aggiungiNome(const Formato &f, QByteArray &b, const QString &nome)
{
    const QByteArray t = testoNome(f, nome);
    aggiungi(b, quint64(t.size()), f.jet3 ? 1 : 2);
    b += t;
}

// The number Jet 4 writes in its table block, its column entries and its
// logical indexes.
constexpr quint32 kNumeroMagico = 0x0659;
// And the one it writes before each real index's columns.
constexpr quint32 kNumeroMagicoIndice = 0x0783;
constexpr quint16 kOrdinamentoGenerale = 0x0409;
constexpr quint16 kCodePage = 1252;

int lunghezzaDichiarata(const Formato &f, const Voce &v)
{
    switch (v.colonna.tipo) {
    case Tipo::Testo:
    case Tipo::Binario:
        return f.jet3 ? v.colonna.caratteri : 2 * v.colonna.caratteri;
    case Tipo::Memo:
    case Tipo::Ole:
        return 0;
    case Tipo::SiNo:
        return 1;
    default:
        return v.larghezza;
    }
}

QByteArray voceColonna(const Formato &f, const Voce &v, bool sistema)
{
    QByteArray e;
    const bool var = variabile(v.colonna.tipo);
    // The catalogue's tables carry 0 where a user table repeats its number.
    const quint32 ripetuto = sistema ? 0 : quint32(v.numero);
    e.append(char(v.colonna.tipo));
    if (f.jet3) {
        aggiungi(e, quint64(v.numero), 2);
        aggiungi(e, quint64(v.indiceVariabile), 2);
        aggiungi(e, ripetuto, 2);
        aggiungi(e, 1, 2);
        aggiungi(e, kOrdinamentoGenerale, 2);
        aggiungi(e, kCodePage, 2);
        e.append(char(v.opzioni));
    } else {
        aggiungi(e, kNumeroMagico, 4);
        aggiungi(e, quint64(v.numero), 2);
        aggiungi(e, quint64(v.indiceVariabile), 2);
        aggiungi(e, ripetuto, 2);
        aggiungi(e, kOrdinamentoGenerale, 4);
        e.append(char(v.opzioni));
        e.append(char(v.compresso ? 0x01 : 0x00));
        aggiungi(e, 0, 4);
    }
    aggiungi(e, var ? 0 : quint64(v.offset), 2);
    aggiungi(e, quint64(lunghezzaDichiarata(f, v)), 2);
    return e;
}

} // namespace

QByteArray definizione(const Formato &f, const Disposizione &d, const Definizione &def)
{
    // The columns the definition lists, in the order of its entries: by
    // number, but the catalogue's tables on Jet 4 by name.
    QList<Voce> voci;
    for (const Voce &v : d.voci)
        if (!v.colonna.scartata)
            voci << v;
    if (def.sistema && !f.jet3)
        std::stable_sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) {
            return a.colonna.nome.compare(b.colonna.nome, Qt::CaseInsensitive) < 0;
        });
    const bool chiave = !def.colonneChiave.isEmpty();

    QByteArray p;
    p.append(char(0x02));
    p.append(char(0x01));
    if (f.jet3)
        p.append("VC", 2);
    else
        aggiungi(p, 0, 2); // free space, set when laid on its page
    aggiungi(p, 0, 4);     // next page of the definition
    aggiungi(p, 0, 4);     // its length, set below
    if (!f.jet3)
        aggiungi(p, kNumeroMagico, 4);
    aggiungi(p, def.righe, 4);
    aggiungi(p, 0, 4); // the next autonumber
    if (!f.jet3) {
        p.append(char(0x01));
        p.append(QByteArray(15, '\0'));
    }
    p.append(char(def.sistema ? 0x53 : 0x4E));
    aggiungi(p, quint64(d.voci.size()), 2); // the next column number
    aggiungi(p, quint64(d.variabili), 2);
    aggiungi(p, quint64(voci.size()), 2);
    aggiungi(p, chiave ? 1 : 0, 4); // logical indexes
    aggiungi(p, chiave ? 1 : 0, 4); // real indexes
    aggiungi(p, def.mappaUsate, 4);
    aggiungi(p, def.mappaLibere, 4);
    Q_ASSERT(p.size() == f.blocco);

    // Each real index's counts: on Jet 3 the table's rows first, then the
    // distinct keys.
    if (chiave) {
        aggiungi(p, f.jet3 ? def.righe : 0, 4);
        aggiungi(p, def.righe, 4);
        if (!f.jet3)
            aggiungi(p, 0, 4);
    }
    for (const Voce &v : std::as_const(voci))
        p += voceColonna(f, v, def.sistema);
    for (const Voce &v : std::as_const(voci))
        aggiungiNome(f, p, v.colonna.nome);
    if (chiave) {
        // The real index: its columns (ascending), its usage map, its root,
        // its flags (unique and required; on Jet 4 also 0x80).
        if (!f.jet3)
            aggiungi(p, kNumeroMagicoIndice, 4);
        for (int i = 0; i < 10; ++i) {
            aggiungi(p, i < def.colonneChiave.size() ? quint64(def.colonneChiave[i]) : 0xFFFF, 2);
            p.append(char(i < def.colonneChiave.size() ? 0x01 : 0x00));
        }
        aggiungi(p, def.mappaIndice, 4);
        aggiungi(p, def.radiceIndice, 4);
        if (!f.jet3)
            aggiungi(p, 0, 4);
        p.append(char(f.jet3 ? 0x09 : 0x89));
        if (!f.jet3)
            aggiungi(p, 0, 5);
        // The logical index on it: number 0, no relation, the primary key.
        if (!f.jet3)
            aggiungi(p, kNumeroMagico, 4);
        aggiungi(p, 0, 4);
        aggiungi(p, 0, 4);
        p.append('\0');
        aggiungi(p, 0xFFFFFFFFu, 4);
        aggiungi(p, 0, 4);
        p.append(char(0x04));
        p.append(char(0x04));
        p.append(char(0x01));
        if (!f.jet3)
            aggiungi(p, 0, 4);
        aggiungiNome(f, p, QStringLiteral("PrimaryKey"));
    }
    // The usage maps of each long-value column: its pages, its pages with room.
    for (const Voce &v : std::as_const(voci)) {
        if (!def.mappeLunghi.contains(v.numero))
            continue;
        aggiungi(p, quint64(v.numero), 2);
        aggiungi(p, def.mappeLunghi[v.numero].first, 4);
        aggiungi(p, def.mappeLunghi[v.numero].second, 4);
    }
    aggiungi(p, 0xFFFF, 2);
    metti32(p, 8, quint32(p.size()));
    return p;
}

void scriviDefinizione(const Formato &f, File &file, quint32 pagina, const QByteArray &logica)
{
    // Jet 4 tells each page's free space, less the eight bytes of a header.
    const auto libero = [&](QByteArray &p, int usati) {
        if (!f.jet3)
            metti16(p, 2, quint32(std::max(f.pagina - usati - 8, 0)));
    };
    QByteArray prima = logica.left(f.pagina);
    const int usati = int(prima.size());
    prima.resize(f.pagina, '\0');
    libero(prima, usati);
    file.pagina(pagina) = prima;
    // Past the page's end, continuation pages: the page type, 1, two bytes,
    // the number of the next page, and the definition's bytes.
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
        libero(seguito, 8 + int(pezzo.size()));
        const quint32 n = file.nuova(seguito);
        metti32(file.pagina(precedente), 4, n);
        precedente = n;
    }
}

} // namespace jetwriter::interno
