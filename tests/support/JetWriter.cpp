#include "support/JetWriter.h"

#include "platform/jet/LettoreJet.h"
#include "support/JetInterno.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

// The tests run from the build tree, not beside the reader: every test that
// writes Jet files (and reads them back) takes the reader of the build.
namespace
{
[[maybe_unused]] const bool lettoreDellaCostruzione =
    (jet::ImpostaLettorePredefinito(QStringLiteral(VESTRO_LETTORE_JET_COSTRUZIONE)), true);
} // namespace

namespace jetwriter
{

namespace interno
{

Formato formato(Versione v)
{
    if (v == Versione::Jet3)
        return {true, 2048, 8, 133, 2032, 43, 18, 8, 39, 20, 22, 226};
    return {false, 4096, 12, 69, 4076, 63, 25, 12, 52, 28, 27, 453};
}

} // namespace interno

namespace
{

using namespace interno;

// The catalogue's definition is always on page 2, the usage maps of the
// first tables on page 3.
constexpr quint32 kPaginaCatalogo = 2;

// The catalogue's containers, parents of what it lists.
constexpr qint64 kRadice = 0x0F000000;
constexpr qint64 kTabelle = 0x0F000001;
constexpr qint64 kDatabase = 0x0F000002;
constexpr qint64 kRelazioni = 0x0F000003;
constexpr qint64 kSistema = 0x80000000;

// When the catalogue says its objects were made: one moment for all, so that
// the same tables make the same file.
QDateTime momento()
{
    return QDateTime(QDate(2005, 3, 1), QTime(9, 30));
}

bool tipoChiave(Tipo t)
{
    return t == Tipo::Byte || t == Tipo::Intero || t == Tipo::Lungo;
}

// How many usage maps a table has: its pages and its pages with room, its
// index's pages, and two for each long-value column.
int contaMappe(const Tabella &t)
{
    int n = t.chiavePrimaria.isEmpty() ? 2 : 3;
    for (const Colonna &c : t.colonne)
        if (lungo(c.tipo) && !c.scartata)
            n += 2;
    return n;
}

// Writes a table: its rows on its data pages (as the options ask), its long
// values, its primary index, its usage maps (in the rows `riservate` names,
// when it names them) and its definition on `pagina`.
bool scriviTabella(const Formato &f, File &file, PagineDati &mappe, const Tabella &t, quint32 pagina,
                   bool sistema, QList<IdRiga> riservate = {})
{
    const Disposizione d = disponi(f, t.colonne, sistema);
    const int n = int(t.colonne.size());

    QList<int> chiave;
    for (const QString &nome : t.chiavePrimaria) {
        const auto c = std::find_if(t.colonne.cbegin(), t.colonne.cend(), [&](const Colonna &x) {
            return !x.scartata && x.nome.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (c == t.colonne.cend() || !tipoChiave(c->tipo))
            return false;
        chiave << int(c - t.colonne.cbegin());
    }
    const std::set<int> cancellate(t.cancellate.cbegin(), t.cancellate.cend());
    if (!cancellate.empty() && (*cancellate.begin() < 0 || *cancellate.rbegin() >= t.righe.size()))
        return false;
    const bool aggiunte = t.colonneIniziali > 0 && t.colonneIniziali < n;
    const int vecchie = aggiunte ? std::clamp(t.righeIniziali, 0, int(t.righe.size())) : 0;
    // A key the earlier rows hold no value of would list them under none.
    if (vecchie > 0 &&
        std::any_of(chiave.cbegin(), chiave.cend(), [&](int c) { return c >= t.colonneIniziali; }))
        return false;

    PagineDati dati(f, file, pagina, false);
    std::map<int, std::unique_ptr<ValoriLunghi>> lunghi;
    QMap<int, ValoriLunghi *> perColonna;
    for (int i = 0; i < n; ++i)
        if (lungo(t.colonne[i].tipo)) {
            lunghi[i] = std::make_unique<ValoriLunghi>(f, file);
            perColonna.insert(i, lunghi[i].get());
        }

    const qsizetype righe = t.righe.size();
    QList<RigaCodificata> codificate(righe);
    QList<IdRiga> posti(righe), spostate(righe);
    const auto scrivi = [&](int r, int colonne) {
        QByteArray b;
        if (!codifica(f, d, t.righe[r], 0, colonne, perColonna, codificate[r]) ||
            !impacca(f, d, codificate[r], colonne, b))
            return false;
        posti[r] = dati.aggiungi(b);
        return posti[r].valido();
    };
    for (int r = 0; r < vecchie; ++r)
        if (!scrivi(r, t.colonneIniziali))
            return false;
    if (t.righeVecchie == RigheVecchie::Riscritte) {
        for (int r = 0; r < vecchie; ++r) {
            QByteArray b;
            if (!codifica(f, d, t.righe[r], t.colonneIniziali, n, perColonna, codificate[r]) ||
                !impacca(f, d, codificate[r], n, b))
                return false;
            QByteArray &prima = dati.byte(posti[r]);
            if (b.size() - prima.size() <= dati.libero(posti[r].pagina)) {
                prima = b;
                continue;
            }
            // No room left on its page: the row moves to another, and its
            // place keeps the row's extent, beginning with where it went.
            spostate[r] = dati.aggiungi(b, PagineDati::kSpostata, posti[r].pagina);
            if (!spostate[r].valido())
                return false;
            QByteArray &puntatore = dati.byte(posti[r]);
            if (puntatore.size() < 4)
                puntatore.resize(4, '\0');
            puntatore[0] = char(spostate[r].posto);
            puntatore[1] = char(spostate[r].pagina & 0xFF);
            puntatore[2] = char((spostate[r].pagina >> 8) & 0xFF);
            puntatore[3] = char((spostate[r].pagina >> 16) & 0xFF);
            dati.segno(posti[r]) = PagineDati::kPuntatore;
        }
    }
    for (int r = vecchie; r < righe; ++r)
        if (!scrivi(r, n))
            return false;
    for (const int c : cancellate) {
        dati.cancella(posti[c]);
        if (spostate[c].valido())
            dati.cancella(spostate[c]);
        for (const auto &[colonna, posto] : std::as_const(codificate[c].lunghi))
            lunghi[colonna]->pagine().cancella(posto);
    }

    Definizione def;
    def.sistema = sistema;
    def.righe = quint32(righe - qsizetype(cancellate.size()));
    QList<quint32> pagineIndice;
    if (!chiave.isEmpty()) {
        QList<VoceIndice> voci;
        for (int r = 0; r < righe; ++r) {
            if (cancellate.count(r) != 0)
                continue;
            VoceIndice v{{}, posti[r]};
            for (const int c : std::as_const(chiave))
                if (!chiaveIndice(t.colonne[c].tipo, t.righe[r].value(c), v.chiave))
                    return false;
            voci << v;
        }
        def.colonneChiave = chiave;
        def.radiceIndice = scriviIndice(f, file, pagina, voci, pagineIndice);
    }
    dati.scrivi();
    for (auto &[colonna, valori] : lunghi)
        valori->pagine().scrivi();

    // The usage maps: the table's pages, its pages with room, its index's
    // pages, then each long-value column's two likewise.
    bool mappeScritte = true;
    const auto mappa = [&](const QList<quint32> &pagine) {
        IdRiga id;
        if (riservate.isEmpty()) {
            id = mappe.aggiungi(mappaUso(f, pagine));
        } else {
            id = riservate.takeFirst();
            mappe.byte(id) = mappaUso(f, pagine);
        }
        mappeScritte = mappeScritte && id.valido();
        return id.valido() ? id.codice() : 0;
    };
    def.mappaUsate = mappa(dati.pagine());
    def.mappaLibere = mappa(dati.conSpazio());
    if (!chiave.isEmpty())
        def.mappaIndice = mappa(pagineIndice);
    for (auto &[colonna, valori] : lunghi)
        if (!t.colonne[colonna].scartata) {
            const quint32 proprie = mappa(valori->pagine().pagine());
            def.mappeLunghi.insert(colonna, {proprie, mappa(valori->pagine().conSpazio())});
        }
    if (!mappeScritte)
        return false;
    scriviDefinizione(f, file, pagina, definizione(f, d, def));
    return true;
}

Colonna colonna(const char *nome, Tipo tipo, int caratteri = 255)
{
    return Colonna{QString::fromLatin1(nome), tipo, caratteri};
}

// The engine's own tables besides the catalogue, empty in a fresh database.
QList<Tabella> tabelleDiSistema(const Formato &f)
{
    Tabella aces{QStringLiteral("MSysACEs"),
                 {colonna("ObjectId", Tipo::Lungo), colonna("SID", Tipo::Binario),
                  colonna("ACM", Tipo::Lungo), colonna("FInheritable", Tipo::SiNo)},
                 {}};
    Tabella query{QStringLiteral("MSysQueries"),
                  {colonna("ObjectId", Tipo::Lungo), colonna("Attribute", Tipo::Byte),
                   colonna("Order", Tipo::Binario), colonna("Name1", Tipo::Testo),
                   colonna("Name2", Tipo::Testo), colonna("Expression", Tipo::Memo),
                   colonna("Flag", Tipo::Intero)},
                  {}};
    if (!f.jet3)
        query.colonne << colonna("LvExtra", Tipo::Lungo);
    Tabella relazioni{QStringLiteral("MSysRelationships"),
                      {colonna("szRelationship", Tipo::Testo), colonna("grbit", Tipo::Lungo),
                       colonna("ccolumn", Tipo::Lungo), colonna("icolumn", Tipo::Lungo),
                       colonna("szObject", Tipo::Testo), colonna("szColumn", Tipo::Testo),
                       colonna("szReferencedObject", Tipo::Testo),
                       colonna("szReferencedColumn", Tipo::Testo)},
                      {}};
    return {aces, query, relazioni};
}

// The catalogue: the engine's columns, the rows of a fresh database (its
// containers, the database's own object, the system tables), then one row
// per table, its id the page of its definition.
Tabella catalogo(const Formato &f, const QList<QPair<QString, quint32>> &diSistema,
                 const QList<QPair<QString, quint32>> &tabelle)
{
    Tabella c;
    c.nome = QStringLiteral("MSysObjects");
    c.colonne = {colonna("Id", Tipo::Lungo),           colonna("ParentId", Tipo::Lungo),
                 colonna("Name", Tipo::Testo),         colonna("Type", Tipo::Intero),
                 colonna("DateCreate", Tipo::DataOra), colonna("DateUpdate", Tipo::DataOra),
                 colonna("Owner", Tipo::Binario),      colonna("Flags", Tipo::Lungo),
                 colonna("Database", Tipo::Memo),      colonna("Connect", Tipo::Memo),
                 colonna("ForeignName", Tipo::Testo),  colonna("RmtInfoShort", Tipo::Binario),
                 colonna("RmtInfoLong", Tipo::Ole),    colonna("Lv", Tipo::Ole),
                 colonna("LvProp", Tipo::Ole),         colonna("LvModule", Tipo::Ole),
                 colonna("LvExtra", Tipo::Ole)};
    // The owners the engine records: itself, and the user who made the rest.
    const QByteArray motore = f.jet3 ? QByteArray("\x02\x03", 2) : QByteArray("\xA7\x31", 2);
    const QByteArray utente = f.jet3 ? QByteArray("\x03\x01", 2) : QByteArray("\xA6\x33", 2);
    const auto riga = [&](qint64 id, qint64 genitore, const QString &nome, int tipo,
                          const QByteArray &proprietario, qint64 opzioni) {
        c.righe << Riga{id, genitore, nome, tipo, momento(), momento(), proprietario, opzioni};
    };
    riga(kTabelle, kRadice, QStringLiteral("Tables"), 3, motore, kSistema);
    riga(kDatabase, kRadice, QStringLiteral("Databases"), 3, motore, kSistema);
    riga(kRelazioni, kRadice, QStringLiteral("Relationships"), 3, motore, kSistema);
    riga(0x10000000, kDatabase, QStringLiteral("MSysDb"), 2, utente, kSistema);
    riga(kPaginaCatalogo, kTabelle, c.nome, 1, motore, kSistema);
    for (const auto &[nome, pagina] : diSistema)
        riga(pagina, kTabelle, nome, 1, motore, kSistema);
    for (const auto &[nome, pagina] : tabelle)
        riga(pagina, kTabelle, nome, 1, utente, 0);
    return c;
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
    // What every engine header holds after the version.
    static const char dopoVersione[] = "\x00\x01\x00\x00\x01\x01\x00\x00\x02\x00\x00\x00"
                                       "\x03\x00\x00\x00\x04\x00\x00\x00\x05\x00\x00\x00";
    std::memcpy(p.data() + 0x18, dopoVersione, 24);
    metti16(p, 0x3C, 1252);
    metti32(p, 0x3E, chiaveDatabase);
    if (f.jet3) {
        metti16(p, 0x38, 1);
        metti16(p, 0x3A, 0x409);
    } else {
        // The creation date, and the empty password masked with its days.
        const QDateTime dt = momento();
        const double giorni = double(QDate(1899, 12, 30).daysTo(dt.date())) +
                              double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
        quint64 bit;
        std::memcpy(&bit, &giorni, 8);
        metti64(p, 0x72, bit);
        for (int i = 0; i < 40; i += 4)
            metti32(p, 0x42 + i, quint32(qint32(giorni)));
        metti32(p, 0x6E, 0x409);
    }
    // The bytes from 0x18 (126 on Jet 3, 128 on Jet 4) are stored under a fixed RC4 key.
    rc4(p, 0x18, f.jet3 ? 126 : 128, chiave32(0x6B39DAC7u));
    return p;
}

} // namespace

int DimensionePagina(Versione versione)
{
    return formato(versione).pagina;
}

bool ScriviJet(const QString &percorso, const QList<Tabella> &tabelle, Versione versione,
               quint32 chiaveCodifica)
{
    const Formato f = formato(versione);
    File file;
    file.nuova(intestazione(f, chiaveCodifica));
    // Page 1 holds the database's own usage maps, of the pages it could
    // reuse (none: every page is in use) and one more, empty.
    PagineDati globale(f, file, 1, false);
    globale.adotta(file.nuova(QByteArray(f.pagina, '\0')));
    globale.aggiungi(mappaUso(f, {}));
    globale.aggiungi(mappaUso(f, {}));
    globale.scrivi();
    file.nuova(QByteArray(f.pagina, '\0')); // the catalogue's definition, written last
    PagineDati mappe(f, file, 0, false);
    mappe.adotta(file.nuova(QByteArray(f.pagina, '\0')));

    // The user tables' definitions first, in their order, then the
    // engine's other tables.
    QList<QPair<QString, quint32>> utente, diSistema;
    for (const Tabella &t : tabelle)
        utente << QPair<QString, quint32>{t.nome, file.nuova(QByteArray(f.pagina, '\0'))};
    const QList<Tabella> sistema = tabelleDiSistema(f);
    for (const Tabella &t : sistema)
        diSistema << QPair<QString, quint32>{t.nome, file.nuova(QByteArray(f.pagina, '\0'))};

    // The catalogue's usage maps first, as in the engine's files, where they
    // lie among the first pages: its rows are known only at the end.
    const Tabella elenco = catalogo(f, diSistema, utente);
    QList<IdRiga> riservate;
    for (int i = 0; i < contaMappe(elenco); ++i)
        riservate << mappe.aggiungi(mappaUso(f, {}));
    for (int i = 0; i < sistema.size(); ++i)
        if (!scriviTabella(f, file, mappe, sistema[i], diSistema[i].second, true))
            return false;
    for (int i = 0; i < tabelle.size(); ++i)
        if (!scriviTabella(f, file, mappe, tabelle[i], utente[i].second, false))
            return false;
    if (!scriviTabella(f, file, mappe, elenco, kPaginaCatalogo, true, riservate))
        return false;
    mappe.scrivi();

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
