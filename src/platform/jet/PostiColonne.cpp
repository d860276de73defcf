#include "platform/jet/PostiColonne.h"

#include "platform/jet/RigheMdb.h"
#include "platform/jet/TipiColonne.h"

#include <algorithm>
#include <optional>

namespace jet::lettura
{

namespace
{

int intero16(const unsigned char *p, int i)
{
    return int(p[i]) | (int(p[i + 1]) << 8);
}

MdbColumn *colonna(MdbTableDef *t, guint i)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
}

// The offsets of a row's variable columns as libmdb reads them, the end
// of their data last, each from the row's first byte; nothing when they
// are not in order within the row (its bytes are no row: a place a bit
// moved begins it in another row's bytes). `colonne`: the row's own count.
std::optional<std::vector<int>> offsetVariabili(const unsigned char *p, int inizio, int n, bool jet3, int colonne)
{
    const int contatore = jet3 ? 1 : 2;
    const int maschera = (colonne + 7) / 8;
    const int fine = inizio + n - 1;
    std::vector<int> offset;
    int variabili = 0;
    if (jet3) {
        // One byte an offset: past 255 bytes a jump table, whose entries
        // libmdb counts from the row's length and takes one off when the
        // offsets cannot need it.
        if (fine - maschera < inizio + contatore)
            return std::nullopt;
        variabili = p[fine - maschera];
        int salti = (n - 1) / 256;
        const int primo = fine - maschera - salti - 1;
        if ((primo - inizio - variabili) / 256 < salti && primo - inizio - variabili >= 0)
            --salti;
        if (maschera + salti + 1 > fine - inizio || primo - variabili < inizio + contatore)
            return std::nullopt;
        int usati = 0;
        for (int i = 0; i <= variabili; ++i) {
            while (usati < salti && i == p[fine - maschera - usati - 1])
                ++usati;
            offset.push_back(p[primo - i] + 256 * usati);
        }
        if (offset.back() > primo - variabili - inizio)
            return std::nullopt;
    } else {
        if (fine - maschera - 3 < inizio + contatore)
            return std::nullopt;
        variabili = intero16(p, fine - maschera - 1);
        const int testaVariabili = fine - maschera - 3 - 2 * variabili;
        if (testaVariabili < inizio + contatore)
            return std::nullopt;
        for (int i = 0; i <= variabili; ++i)
            offset.push_back(intero16(p, fine - maschera - 3 - 2 * i));
        if (offset.back() > testaVariabili - inizio)
            return std::nullopt;
    }
    if (variabili > colonne || offset.front() < contatore)
        return std::nullopt;
    for (size_t i = 1; i < offset.size(); ++i)
        if (offset[i] < offset[i - 1])
            return std::nullopt;
    return offset;
}

// One row's shape, read from its ends as libmdb reads it: the count of its
// columns first, the mask of nulls last, before it the count of variable
// columns and their offsets, the first of which is where the fixed columns
// end. Nothing when the row cannot be such a row: more columns than the
// table ever had (`massime`), or variable columns out of order.
std::optional<FormaRighe> formaRiga(const unsigned char *p, int inizio, int lunghezza, bool jet3, bool conVariabili,
                                    int massime)
{
    const int contatore = jet3 ? 1 : 2;
    if (lunghezza < contatore + 1)
        return std::nullopt;
    const int colonne = jet3 ? p[inizio] : intero16(p, inizio);
    const int maschera = (colonne + 7) / 8;
    if (colonne < 1 || colonne > massime || maschera + contatore > lunghezza)
        return std::nullopt;
    FormaRighe f;
    f.colonne = colonne;
    if (!conVariabili) {
        f.fissi = lunghezza - contatore - maschera;
        return f;
    }
    const auto offset = offsetVariabili(p, inizio, lunghezza, jet3, colonne);
    if (!offset)
        return std::nullopt;
    f.variabili = int(offset->size()) - 1;
    f.fissi = offset->front() - contatore;
    if (f.fissi < 0 || f.fissi + contatore > lunghezza)
        return std::nullopt;
    return f;
}

// Whether a column was added to its table after the rows were written,
// asked of the rows themselves: such a row holds none of the column's
// places (its bit lies past the row's mask of nulls, and its bytes past the
// row's: its number among the variable columns past those the row lists,
// its place among the fixed ones past the row's fixed bytes). A row that
// holds any of them holds a value of the column, and a place of it past the
// row is one a bit moved, never a later column. A Yes/No keeps nothing in
// the row's bytes: its bit alone tells, with the definition's order
// (`segue`: its bit follows, one past, the column's before it). `forma`
// answers for the row that holds the most, so a column later than it is
// later than every row. The one place that tells a later column: the check
// of every kind of place asks it.
struct PostiDellaColonna {
    int bit = 0;            // in the mask of nulls
    bool variabile = false; // among the variable columns
    bool senzaByte = false; // a Yes/No: its bit alone
    int posto = 0;          // its number among the variable ones, or its place among the fixed ones
    bool segue = true;
};

bool dopoLeRighe(const PostiDellaColonna &c, const FormaRighe &forma)
{
    if (c.bit < forma.colonne)
        return false;
    if (c.senzaByte)
        return c.segue;
    return c.variabile ? c.posto >= forma.variabili : c.posto >= forma.fissi;
}

// Whether each column is among the variable ones. As its type, its flag
// and its layout say where they agree; where one of them disagrees (one
// bit changed; or a text where the layout keeps a number, which another
// program wrote so), as its own places say: the bytes its fixed place gives
// it held by a column that is surely fixed, or its number among the
// variable ones by one surely variable, tell that it is not of that kind.
// Where neither or both fit, as its layout keeps it, and as its flag says
// (as libmdb reads it) for a column no layout knows.
std::vector<bool> variabili(MdbTableDef *t, const QString &tabella, const FormaRighe &forma,
                            const QList<TipiDelCampo> &attesi)
{
    const guint n = t->num_cols;
    enum Genere { Fisso, Variabile, Incerto };
    std::vector<Genere> genere(n, Incerto);
    std::vector<const TipiDelCampo *> campi(n);
    for (guint i = 0; i < n; ++i) {
        const MdbColumn *c = colonna(t, i);
        campi[i] = campoAtteso(attesi, tabella, QString::fromUtf8(c->name));
        // Its value is its bit: whatever the flag says, among the fixed
        // columns, where the engine gives it a place.
        if (nelBitDeiNulli(c)) {
            genere[i] = Fisso;
            continue;
        }
        const bool perTipo = tipoVariabile(c->col_type);
        const bool tipoNoto = perTipo || larghezza(c->col_type) > 0 || c->col_type == kSiNo;
        const bool perFlag = !c->is_fixed;
        const bool perStruttura = campi[i] ? tipoVariabile(int(campi[i]->tipi.first())) : perFlag;
        if (tipoNoto && perTipo == perFlag && perFlag == perStruttura)
            genere[i] = perFlag ? Variabile : Fisso;
    }
    const auto occupato = [&](guint i) {
        const MdbColumn *c = colonna(t, i);
        const int w = std::max(larghezza(c->col_type), 1);
        if (c->fixed_offset < 0 || c->fixed_offset + w > forma.fissi)
            return true;
        for (guint k = 0; k < n; ++k) {
            const MdbColumn *a = colonna(t, k);
            if (genere[k] == Fisso && larghezza(a->col_type) > 0 && c->fixed_offset < a->fixed_offset + larghezza(a->col_type) &&
                a->fixed_offset < c->fixed_offset + w)
                return true;
        }
        return false;
    };
    const auto numeroPreso = [&](guint i) {
        const unsigned v = colonna(t, i)->var_col_num;
        if (t->num_var_cols == 0 || int(v) >= forma.variabili)
            return true;
        for (guint k = 0; k < n; ++k)
            if (genere[k] == Variabile && colonna(t, k)->var_col_num == v)
                return true;
        return false;
    };
    std::vector<bool> r(n);
    for (guint i = 0; i < n; ++i) {
        if (genere[i] != Incerto) {
            r[i] = genere[i] == Variabile;
            continue;
        }
        const bool fisso = !occupato(i), variabile = !numeroPreso(i);
        if (fisso != variabile)
            r[i] = variabile;
        else
            r[i] = campi[i] ? tipoVariabile(int(campi[i]->tipi.first())) : !colonna(t, i)->is_fixed;
    }
    return r;
}

// The lengths a fixed column may take in a row: its type's, and its stored
// length's where the two disagree (one
// of them was changed); where its type is none of its layout's, the
// lengths of the layout's types as well: a type of another kind of figure,
// or of the layout's kind but another length (a Byte whose type byte turned
// Integer, whose length, changed too, tells neither).
QList<int> larghezze(const MdbColumn *c, const TipiDelCampo *campo)
{
    QList<int> w;
    const auto metti = [&w](int x) {
        if (!w.contains(x))
            w << x;
    };
    // A Yes/No owns no byte (tipiDelBit): none of the column's lengths.
    const auto mettiTipo = [&](int tipo) {
        if (larghezza(tipo) > 0)
            metti(larghezza(tipo));
    };
    mettiTipo(c->col_type);
    // libmdb keeps no length of a Yes/No.
    if (c->col_type != kSiNo && c->col_size > 0)
        for (const int tipo : {kByte, kIntero, kLungo, kValuta, kNumerico})
            if (c->col_size == larghezza(tipo))
                metti(c->col_size);
    if (campo && std::none_of(campo->tipi.cbegin(), campo->tipi.cend(),
                              [&](dao::JetType t) { return int(t) == c->col_type; }))
        for (const dao::JetType t : campo->tipi)
            mettiTipo(int(t));
    if (w.isEmpty())
        metti(std::max(c->col_size, 0));
    std::sort(w.begin(), w.end());
    return w;
}

TipoDanneggiato danno(const QString &tabella, const MdbColumn *c, bool letta)
{
    TipoDanneggiato d;
    d.tabella = tabella;
    d.campo = QString::fromUtf8(c->name);
    d.letta = letta;
    d.tipo = dao::JetType(c->col_type);
    d.posto = true;
    return d;
}

// Places of a sequence of columns (in the order of their numbers) some of
// which flipped bits moved. `rotto(v, i)` tells whether place i breaks the
// order of `v` (on another's place, before its predecessor, past the end);
// `posti(v, i)` gives the places its predecessor gives it, `conferma(v, i,
// p)` whether its successor (or the end) agrees with place p. Round by
// round, each column that breaks the order and that one place both its
// neighbours agree with is moved there, unless a neighbour moves in the
// same round (two moved columns side by side say nothing of each other),
// but a column whose present place one of its neighbours agrees with gives
// way to one whose place neither of its neighbours does: one bit moved the
// latter onto it (Dati.TassoDaUtilizzare, 91 read 90, on the last byte of
// TassoConvenzionale, whose place its predecessor gives), and the latter
// moves alone.
// Returns the columns moved; `v` gets their places.
template<typename Rotto, typename Posti, typename Conferma>
std::vector<size_t> rimettiAlPosto(std::vector<int> &v, Rotto rotto, Posti posti, Conferma conferma)
{
    // Whether a neighbour agrees with the present place of column i.
    const auto tenuto = [&](size_t i) {
        const auto p = posti(v, i);
        return std::find(p.cbegin(), p.cend(), v[i]) != p.cend() || conferma(v, i, v[i]);
    };
    // Whether column i gives way to its neighbour j, both moving.
    const auto cedeA = [&](size_t i, size_t j) { return tenuto(i) && !tenuto(j); };
    std::vector<size_t> spostati;
    for (size_t giro = 0; giro < v.size(); ++giro) {
        std::vector<std::pair<size_t, int>> mosse;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!rotto(v, i))
                continue;
            std::optional<int> posto;
            bool ambiguo = false;
            for (const int p : posti(v, i)) {
                if (p == v[i] || !conferma(v, i, p))
                    continue;
                ambiguo = ambiguo || (posto && *posto != p);
                posto = p;
            }
            if (posto && !ambiguo)
                mosse.emplace_back(i, *posto);
        }
        std::vector<std::pair<size_t, int>> tenute;
        for (size_t k = 0; k < mosse.size(); ++k) {
            const size_t i = mosse[k].first;
            const bool cedeQui = (k > 0 && mosse[k - 1].first + 1 == i && cedeA(i, mosse[k - 1].first)) ||
                                 (k + 1 < mosse.size() && i + 1 == mosse[k + 1].first && cedeA(i, mosse[k + 1].first));
            if (!cedeQui)
                tenute.push_back(mosse[k]);
        }
        mosse = tenute;
        std::vector<std::pair<size_t, int>> sole;
        for (size_t k = 0; k < mosse.size(); ++k)
            if ((k == 0 || mosse[k - 1].first + 1 != mosse[k].first) &&
                (k + 1 == mosse.size() || mosse[k].first + 1 != mosse[k + 1].first))
                sole.push_back(mosse[k]);
        if (sole.empty())
            break;
        for (const auto &[i, p] : sole) {
            v[i] = p;
            if (std::find(spostati.cbegin(), spostati.cend(), i) == spostati.cend())
                spostati.push_back(i);
        }
    }
    return spostati;
}

// The bits of the mask of nulls: each column's own, below the most a row
// holds. A number used twice or past the mask: the column takes its
// number as its entry gives it a second time (libmdb reads the first
// only), when that one is free; failing that, the free numbers in the
// columns' order. Returns whether a number changed.
bool controllaNumeri(MdbTableDef *t, const QString &tabella, const FormaRighe &forma, const std::vector<bool> &generi,
                     QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse)
{
    const guint n = t->num_cols;
    const int bit = forma.colonne;
    std::vector<int> numeri(n);
    for (guint i = 0; i < n; ++i)
        numeri[i] = colonna(t, i)->col_num;
    // A bit past every row's mask: a column added after the rows, if the
    // rows hold none of its bytes either.
    const auto aggiunta = [&](const std::vector<int> &v, guint i) {
        const MdbColumn *c = colonna(t, i);
        PostiDellaColonna p;
        p.bit = v[i];
        p.variabile = generi[i];
        p.senzaByte = nelBitDeiNulli(c);
        p.posto = generi[i] ? int(c->var_col_num) : c->fixed_offset;
        // Number after number from the last one a row holds.
        p.segue = false;
        for (guint k = i; k > 0 && v[k] == v[k - 1] + 1 && !p.segue; --k)
            p.segue = v[k - 1] < bit;
        return dopoLeRighe(p, forma);
    };
    const auto fuori = [&](const std::vector<int> &v, guint i) {
        return v[i] < 0 || (v[i] >= bit && !aggiunta(v, i)) || std::count(v.cbegin(), v.cend(), v[i]) > 1;
    };
    std::vector<guint> sospette;
    for (guint i = 0; i < n; ++i)
        if (fuori(numeri, i))
            sospette.push_back(i);
    if (sospette.empty())
        return false;
    std::vector<int> nuovi = numeri;
    const auto usato = [&](int x) {
        for (guint i = 0; i < n; ++i)
            if (nuovi[i] == x && std::find(sospette.cbegin(), sospette.cend(), i) == sospette.cend())
                return true;
        return false;
    };
    const auto proponi = [&] {
        nuovi = numeri;
        std::vector<int> proposti;
        for (const guint s : sospette) {
            const int altro = colonna(t, s)->row_col_num;
            if (altro >= 0 && altro < bit && !usato(altro) &&
                std::find(proposti.cbegin(), proposti.cend(), altro) == proposti.cend()) {
                nuovi[s] = altro;
                proposti.push_back(altro);
            }
        }
        return std::none_of(sospette.cbegin(), sospette.cend(), [&](guint s) { return fuori(nuovi, s); });
    };
    bool sano = proponi();
    // The number a suspect's entry gives a second time held by a column
    // whose own two numbers disagree: a bit moved that column onto it as
    // well (Scaglioni.TassoDebitore, 10 read 8, beside Tasso, 8 read 24),
    // and where no column was ever deleted (the rows hold a bit for each
    // column, no more) each column's second number is its bit. Every such
    // column takes it, when that makes every number its own; where a column
    // was deleted the two numbers differ in a sound file and tell nothing.
    if (!sano && int(n) == bit) {
        const std::vector<guint> prima = sospette;
        for (guint i = 0; i < n; ++i)
            if (std::find(prima.cbegin(), prima.cend(), i) == prima.cend() && colonna(t, i)->row_col_num != numeri[i])
                sospette.push_back(i);
        std::sort(sospette.begin(), sospette.end());
        sano = sospette.size() > prima.size() && proponi();
        if (!sano)
            sospette = prima;
    }
    if (!sano) {
        nuovi = numeri;
        std::vector<int> liberi;
        for (int x = 0; x < bit; ++x)
            if (!usato(x))
                liberi.push_back(x);
        if (liberi.size() == sospette.size()) {
            for (size_t k = 0; k < sospette.size(); ++k)
                nuovi[sospette[k]] = liberi[k];
            sano = true;
        }
    }
    for (const guint s : sospette) {
        MdbColumn *c = colonna(t, s);
        if (sano && nuovi[s] == numeri[s])
            continue;
        if (sano) {
            c->col_num = nuovi[s];
            trovati << danno(tabella, c, true);
            continue;
        }
        // Left out, its bit read from the first column's place (libmdb
        // reads a bit for every column).
        escluse[s] = true;
        trovati << danno(tabella, c, false);
        c->col_num = 0;
    }
    return sano;
}

// The variable columns' numbers: 0, 1, 2... in the columns' order (a
// deleted column leaves a gap), below the most a row lists.
void controllaVariabili(MdbTableDef *t, const QString &tabella, const FormaRighe &forma,
                        const std::vector<bool> &variabili, QList<TipoDanneggiato> &trovati,
                        std::vector<bool> &escluse)
{
    if (t->num_var_cols == 0)
        return;
    std::vector<guint> indici;
    std::vector<int> numeri;
    for (guint i = 0; i < t->num_cols; ++i) {
        const MdbColumn *c = colonna(t, i);
        if (!escluse[i] && variabili[i]) {
            indici.push_back(i);
            numeri.push_back(int(c->var_col_num));
        }
    }
    const int righe = forma.variabili;
    // A number past every row's: a column added after the rows, if they
    // hold none of its bits either.
    const auto aggiunta = [&](const std::vector<int> &v, size_t k) {
        PostiDellaColonna p;
        p.bit = colonna(t, indici[k])->col_num;
        p.variabile = true;
        p.posto = v[k];
        return dopoLeRighe(p, forma);
    };
    const auto rotto = [&](const std::vector<int> &v, size_t k) {
        return v[k] < 0 || (v[k] >= righe && !aggiunta(v, k)) || (k > 0 && v[k] <= v[k - 1]) ||
               (k + 1 < v.size() && v[k + 1] <= v[k]);
    };
    const auto posti = [](const std::vector<int> &v, size_t k) { return std::vector<int>{k == 0 ? 0 : v[k - 1] + 1}; };
    const auto conferma = [&](const std::vector<int> &v, size_t k, int p) {
        return k + 1 < v.size() ? v[k + 1] == p + 1 : p + 1 == righe;
    };
    std::vector<int> nuovi = numeri;
    for (const size_t k : rimettiAlPosto(nuovi, rotto, posti, conferma)) {
        MdbColumn *c = colonna(t, indici[k]);
        c->var_col_num = unsigned(nuovi[k]);
        trovati << danno(tabella, c, true);
    }
    // Every column whose number is still past the rows', used twice or out
    // of order: left out, its number past every row's (libmdb reads it as
    // empty).
    for (size_t k = 0; k < nuovi.size(); ++k) {
        if (!rotto(nuovi, k))
            continue;
        MdbColumn *c = colonna(t, indici[k]);
        escluse[indici[k]] = true;
        trovati << danno(tabella, c, false);
        c->var_col_num = 0xFFFF;
    }
}

// The fixed columns' places: from the row's first byte, each after the one
// before by that one's length (a deleted column leaves a gap), the last
// ending where the rows' fixed bytes end.
void controllaFissi(MdbTableDef *t, const QString &tabella, const FormaRighe &forma,
                    const QList<TipiDelCampo> &attesi, const std::vector<bool> &variabili,
                    QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse, std::vector<int> &estensioni)
{
    // A Yes/No owns no byte of the row (tipiDelBit): the fixed columns
    // that follow each other are those that own bytes.
    std::vector<guint> indici;
    std::vector<int> posti;
    std::vector<QList<int>> w;
    for (guint i = 0; i < t->num_cols; ++i) {
        const MdbColumn *c = colonna(t, i);
        if (escluse[i] || variabili[i] || nelBitDeiNulli(c))
            continue;
        indici.push_back(i);
        posti.push_back(c->fixed_offset);
        w.push_back(larghezze(c, campoAtteso(attesi, tabella, QString::fromUtf8(c->name))));
    }
    if (indici.empty())
        return;
    const int fine = forma.fissi;
    // A place past every row's fixed bytes: a column added after the rows,
    // if they hold none of its bits either.
    const auto aggiunta = [&](const std::vector<int> &v, size_t k) {
        const MdbColumn *c = colonna(t, indici[k]);
        PostiDellaColonna p;
        p.bit = c->col_num;
        p.posto = v[k];
        return dopoLeRighe(p, forma);
    };
    const auto rotto = [&](const std::vector<int> &v, size_t k) {
        return v[k] < 0 || (k > 0 && v[k] - v[k - 1] < w[k - 1].first()) ||
               (k + 1 < v.size() && v[k + 1] - v[k] < w[k].first()) ||
               (v[k] + w[k].first() > fine && !aggiunta(v, k));
    };
    const auto dopo = [&](const std::vector<int> &v, size_t k) {
        std::vector<int> p;
        if (k == 0)
            p.push_back(0);
        else
            for (const int x : w[k - 1])
                p.push_back(v[k - 1] + x);
        return p;
    };
    const auto conferma = [&](const std::vector<int> &v, size_t k, int p) {
        return w[k].contains((k + 1 < v.size() ? v[k + 1] : fine) - p);
    };
    for (const size_t k : rimettiAlPosto(posti, rotto, dopo, conferma)) {
        MdbColumn *c = colonna(t, indici[k]);
        c->fixed_offset = posti[k];
        trovati << danno(tabella, c, true);
    }
    // Every column still on another's bytes or past the rows' fixed bytes:
    // left out, among the variable ones (where libmdb's walk stays within
    // the row), its number past every row's.
    std::vector<bool> fuori(indici.size(), false);
    for (size_t k = 0; k < indici.size(); ++k)
        fuori[k] = rotto(posti, k);
    for (size_t k = 0; k < indici.size(); ++k) {
        if (!fuori[k])
            continue;
        MdbColumn *c = colonna(t, indici[k]);
        escluse[indici[k]] = true;
        trovati << danno(tabella, c, false);
        c->is_fixed = 0;
        c->var_col_num = 0xFFFF;
    }
    // The bytes of each fixed column up to the next one's, or to the end.
    std::vector<guint> tenute;
    for (const guint i : indici)
        if (!escluse[i])
            tenute.push_back(i);
    for (size_t k = 0; k < tenute.size(); ++k) {
        const int da = colonna(t, tenute[k])->fixed_offset;
        const int a = k + 1 < tenute.size() ? colonna(t, tenute[k + 1])->fixed_offset : fine;
        estensioni[tenute[k]] = a >= da ? a - da : -1;
    }
}

} // namespace

int colonneDellaDefinizione(FileMdb &f, MdbTableDef *t)
{
    MdbHandle *mdb = f.mdb.get();
    int numeri = 0;
    for (guint i = 0; i < t->num_cols; ++i)
        numeri = std::max(numeri, colonna(t, i)->col_num + 1);
    // The most columns a row may have, deleted ones too, before the count
    // of columns in the table's block.
    if (mdb_read_pg(mdb, gulong(t->entry->table_pg)) == mdb->fmt->pg_size && mdb->pg_buf[0] == 0x02)
        numeri = std::max(numeri, intero16(mdb->pg_buf, mdb->fmt->tab_num_cols_offset - 4));
    return numeri;
}

bool rigaDellaTabella(MdbHandle *mdb, MdbTableDef *t, int colonneMassime, int inizio, size_t lunghezza)
{
    const unsigned char *p = mdb->pg_buf;
    const bool jet3 = IS_JET3(mdb);
    const int contatore = jet3 ? 1 : 2;
    const int n = int(lunghezza);
    if (n < contatore + 1 || inizio < 0 || qint64(inizio) + n > qint64(mdb->fmt->pg_size))
        return false;
    const int numeri = colonneMassime;
    const int colonne = jet3 ? p[inizio] : intero16(p, inizio);
    const int maschera = (colonne + 7) / 8;
    if (colonne < 1 || colonne > numeri || maschera + contatore >= n)
        return false;
    int variabili = 0;
    int fissi = n - contatore - maschera;
    if (t->num_var_cols > 0) {
        const auto offset = offsetVariabili(p, inizio, n, jet3, colonne);
        if (!offset)
            return false;
        variabili = int(offset->size()) - 1;
        fissi = offset->front() - contatore;
    }
    // The fixed columns libmdb reads of the row, each within its fixed bytes.
    int trovate = 0;
    for (guint i = 0; i < t->num_cols && trovate < colonne - variabili; ++i) {
        const MdbColumn *c = colonna(t, i);
        if (!c->is_fixed)
            continue;
        if (c->fixed_offset + c->col_size > fissi)
            return false;
        ++trovate;
    }
    return true;
}

bool rimettiContoVariabili(MdbHandle *mdb, MdbTableDef *t, int colonneMassime, int inizio, size_t lunghezza)
{
    unsigned char *p = mdb->pg_buf;
    const bool jet3 = IS_JET3(mdb);
    const int contatore = jet3 ? 1 : 2;
    const int n = int(lunghezza);
    const int variabili = int(t->num_var_cols);
    if (variabili == 0 || n < contatore + 1 || inizio < 0 || qint64(inizio) + n > qint64(mdb->fmt->pg_size))
        return false;
    const int colonne = jet3 ? p[inizio] : intero16(p, inizio);
    const int maschera = (colonne + 7) / 8;
    const int fine = inizio + n - 1;
    // Where the count lies: before the mask of nulls.
    const int dove = jet3 ? fine - maschera : fine - maschera - 1;
    if (colonne < 1 || dove <= inizio + contatore)
        return false;
    const int letto = jet3 ? p[dove] : intero16(p, dove);
    if (letto == variabili)
        return false;
    const auto scrivi = [&](int v) {
        p[dove] = static_cast<unsigned char>(v & 0xFF);
        if (!jet3)
            p[dove + 1] = static_cast<unsigned char>(v >> 8);
    };
    scrivi(variabili);
    if (rigaDellaTabella(mdb, t, colonneMassime, inizio, lunghezza))
        return true;
    scrivi(letto);
    return false;
}

FormaRighe formaRighe(FileMdb &f, MdbTableDef *t)
{
    MdbHandle *mdb = f.mdb.get();
    FormaRighe forma;
    // No row holds more columns than the table ever had, deleted ones too
    // (the count in the table's block, or its columns where a bit lowered
    // that count): a row claiming more is another row's bytes a moved
    // place begins it in, and would let a column's bit past every row's
    // pass for one a row holds.
    int massime = int(t->num_cols);
    if (mdb_read_pg(mdb, gulong(t->entry->table_pg)) == mdb->fmt->pg_size && mdb->pg_buf[0] == 0x02)
        massime = std::max(massime, intero16(mdb->pg_buf, mdb->fmt->tab_num_cols_offset - 4));
    qint64 oltre = -1;
    const PagineTabella pagine = pagineDellaTabella(f, t, quint32(t->entry->table_pg), oltre);
    const bool jet3 = IS_JET3(mdb);
    const int dimensione = int(mdb->fmt->pg_size);
    const int testa = mdb->fmt->row_count_offset + 2;
    for (size_t k = 0; k < pagine.pagine.size(); ++k) {
        if (pagine.estranee[k] || mdb_read_pg(mdb, gulong(pagine.pagine[k])) != dimensione)
            continue;
        const unsigned char *p = mdb->pg_buf;
        const ListaRighe lista = listaRighe(p, mdb->fmt);
        for (int i = 0; i < lista.righe; ++i) {
            const int voce = intero16(p, testa + 2 * i);
            // A row deleted, or moved to another page: no shape here.
            if (voce & 0xC000)
                continue;
            const int inizio = voce & kMascheraOffset;
            const int fine = i == 0 ? dimensione : (intero16(p, testa + 2 * (i - 1)) & kMascheraOffset);
            if (inizio < testa + 2 * lista.righe || fine <= inizio || fine > dimensione)
                continue;
            if (const auto r = formaRiga(p, inizio, fine - inizio, jet3, t->num_var_cols > 0, massime)) {
                forma.colonne = std::max(forma.colonne, r->colonne);
                forma.variabili = std::max(forma.variabili, r->variabili);
                forma.fissi = std::max(forma.fissi, r->fissi);
            }
        }
    }
    return forma;
}

bool contoVariabiliDalleColonne(FileMdb &f, MdbTableDef *t)
{
    int testi = 0;
    for (guint i = 0; i < t->num_cols; ++i) {
        const MdbColumn *c = colonna(t, i);
        if (tipoVariabile(c->col_type) && !c->is_fixed)
            ++testi;
    }
    const guint letto = t->num_var_cols;
    if (testi == 0 || guint(testi) == letto)
        return false;
    t->num_var_cols = guint(testi);
    if (formaRighe(f, t).variabili == testi)
        return true;
    t->num_var_cols = letto;
    return false;
}

void controllaPosti(MdbTableDef *t, const QString &tabella, const FormaRighe &forma,
                    const QList<TipiDelCampo> &attesi, QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse,
                    std::vector<int> &estensioni)
{
    escluse.assign(t->num_cols, false);
    estensioni.assign(t->num_cols, -1);
    // The Yes/No columns are told, and read by their bit whatever their
    // flags say, before anything is weighed by them.
    tipiDelBit(t, tabella, attesi, forma.fissi, trovati);
    // No row to read by them.
    if (forma.fissi < 0)
        return;
    // The columns in the order of their numbers, as libmdb sorts them.
    std::vector<bool> fuori(t->num_cols, false);
    QList<TipoDanneggiato> numeri;
    // Whether a column is among the variable ones tells where a row keeps
    // its bytes, which tell whether it holds the column (dopoLeRighe); the
    // bits play no part in it.
    controllaNumeri(t, tabella, forma, variabili(t, tabella, forma, attesi), numeri, fuori);
    if (!numeri.isEmpty()) {
        std::vector<MdbColumn *> prima(t->num_cols);
        for (guint i = 0; i < t->num_cols; ++i)
            prima[i] = colonna(t, i);
        g_ptr_array_sort(t->columns, [](gconstpointer a, gconstpointer b) {
            const int x = (*static_cast<MdbColumn *const *>(a))->col_num;
            const int y = (*static_cast<MdbColumn *const *>(b))->col_num;
            return x < y ? -1 : (x > y ? 1 : 0);
        });
        for (guint i = 0; i < t->num_cols; ++i)
            for (guint k = 0; k < t->num_cols; ++k)
                if (prima[k] == colonna(t, i) && fuori[k])
                    escluse[i] = true;
        trovati << numeri;
    }
    const std::vector<bool> generi = variabili(t, tabella, forma, attesi);
    controllaVariabili(t, tabella, forma, generi, trovati, escluse);
    controllaFissi(t, tabella, forma, attesi, generi, trovati, escluse, estensioni);
}

} // namespace jet::lettura
