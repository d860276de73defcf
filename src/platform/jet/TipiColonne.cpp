#include "platform/jet/TipiColonne.h"

#include <algorithm>
#include <optional>

namespace jet::lettura
{

namespace
{

// Whether a column's type agrees with its own place in the row: a fixed
// column of the type's length, a text or memo among the variable ones.
// A Yes/No (whose value is its bit) has no place in the row's bytes: the
// engine gives it a Yes/No's entry (voceDiSiNo).
bool alSuoPosto(const MdbColumn *c)
{
    if (tipoVariabile(c->col_type))
        return !c->is_fixed;
    if (c->col_type == kSiNo)
        return voceDiSiNo(c);
    const int w = larghezza(c->col_type);
    return w > 0 && c->is_fixed && c->col_size == w;
}

} // namespace

int larghezza(int tipo)
{
    switch (tipo) {
    case kByte:
        return 1;
    case kIntero:
        return 2;
    case kLungo:
    case kSingolo:
        return 4;
    case kValuta:
    case kDoppio:
    case kData:
        return 8;
    case kNumerico:
        return 17;
    default:
        return 0;
    }
}

bool tipoVariabile(int tipo)
{
    return tipo == kTesto || tipo == kMemo;
}

int specie(int tipo)
{
    switch (tipo) {
    case kByte:
    case kIntero:
    case kLungo:
        return 1;
    case kSingolo:
    case kDoppio:
        return 2;
    default:
        return 100 + tipo;
    }
}

bool voceDiSiNo(const MdbColumn *c)
{
    return c->is_fixed && c->fixed_offset == 0 && c->col_size <= 1;
}

bool nelBitDeiNulli(const MdbColumn *c)
{
    return c->col_type == kSiNo;
}

void leggiDalBit(MdbColumn *c)
{
    c->is_fixed = 1;
    c->col_size = 0;
    c->fixed_offset = 0;
}

void tipiDelBit(MdbTableDef *t, const QString &tabella, const QList<TipiDelCampo> &attesi, int fissi,
                QList<TipoDanneggiato> &trovati)
{
    const auto colonna = [t](guint i) { return static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i)); };
    // The fixed columns that own bytes of the row, but the i-th.
    const auto proprietarie = [&](guint i) {
        std::vector<const MdbColumn *> v;
        for (guint j = 0; j < t->num_cols; ++j) {
            const MdbColumn *a = colonna(j);
            if (j != i && a->is_fixed && a->col_type != kSiNo && larghezza(a->col_type) > 0)
                v.push_back(a);
        }
        return v;
    };
    // Whether bytes [inizio, inizio + w) belong to no column but the i-th,
    // and the next column that owns bytes begins right after them (or the
    // rows' fixed bytes end there).
    const auto sueSole = [&](guint i, int inizio, int w) {
        int prossima = -1;
        for (const MdbColumn *a : proprietarie(i)) {
            const int wa = larghezza(a->col_type);
            if (inizio < a->fixed_offset + wa && a->fixed_offset < inizio + w)
                return false;
            if (a->fixed_offset >= inizio + w && (prossima < 0 || a->fixed_offset < prossima))
                prossima = a->fixed_offset;
        }
        return prossima >= 0 ? prossima == inizio + w : fissi == inizio + w;
    };
    const auto danno = [&](const MdbColumn *c, int tipo, bool posto) {
        TipoDanneggiato d;
        d.tabella = tabella;
        d.campo = QString::fromUtf8(c->name);
        d.letta = true;
        d.tipo = dao::JetType(tipo);
        d.posto = posto;
        trovati << d;
    };
    for (guint i = 0; i < t->num_cols; ++i) {
        MdbColumn *c = colonna(i);
        const TipiDelCampo *campo = campoAtteso(attesi, tabella, QString::fromUtf8(c->name));
        if (c->col_type != kSiNo) {
            // A Yes/No's entry, of a type its layouts never give it: its
            // type byte turned.
            if (campo && voceDiSiNo(c) &&
                std::all_of(campo->tipi.cbegin(), campo->tipi.cend(), [](dao::JetType x) { return int(x) == kSiNo; })) {
                c->col_type = kSiNo;
                leggiDalBit(c);
                danno(c, kSiNo, false);
            }
            continue;
        }
        // A Yes/No at offset 0 owns no byte, as the engine writes it; one
        // claiming bytes no other column claims is a fixed type of its
        // layouts that fills them, where one does.
        std::optional<int> fisso;
        if (campo && c->is_fixed)
            for (const dao::JetType x : campo->tipi)
                if (const int w = larghezza(int(x)); w > 0 && !fisso && sueSole(i, c->fixed_offset, w))
                    fisso = int(x);
        if (fisso) {
            c->col_type = *fisso;
            c->col_size = larghezza(*fisso);
            danno(c, *fisso, false);
            continue;
        }
        // A Yes/No whose place alone was changed: its values are its bits.
        if (c->fixed_offset != 0 && c->is_fixed)
            danno(c, kSiNo, true);
        leggiDalBit(c);
    }
}

const TipiDelCampo *campoAtteso(const QList<TipiDelCampo> &attesi, const QString &tabella, const QString &nome)
{
    const TipiDelCampo *campo = nullptr;
    for (const TipiDelCampo &a : attesi)
        if (a.tabella.compare(tabella, Qt::CaseInsensitive) == 0 && a.campo.compare(nome, Qt::CaseInsensitive) == 0)
            campo = &a;
    return campo && !campo->tipi.isEmpty() ? campo : nullptr;
}

void controllaTipi(MdbTableDef *t, const QString &tabella, bool jet3, const QList<TipiDelCampo> &attesi,
                   const std::vector<int> &estensioni, QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse)
{
    const auto colonna = [t](guint i) { return static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i)); };
    // Whether bytes [inizio, inizio + w) of the fixed part belong to no
    // column but the i-th.
    const auto libero = [&](guint i, int inizio, int w) {
        for (guint j = 0; j < t->num_cols; ++j) {
            const MdbColumn *a = colonna(j);
            if (j == i || !a->is_fixed)
                continue;
            const int wa = larghezza(a->col_type);
            if (inizio < a->fixed_offset + wa && a->fixed_offset < inizio + w)
                return false;
        }
        return inizio >= 0;
    };
    for (guint i = 0; i < t->num_cols; ++i) {
        MdbColumn *c = colonna(i);
        // Left out already: its place cannot be told.
        if (escluse[i])
            continue;
        const QString nome = QString::fromUtf8(c->name);
        const TipiDelCampo *campo = campoAtteso(attesi, tabella, nome);
        if (!campo)
            continue;
        // Read by its bit already (tipiDelBit).
        if (nelBitDeiNulli(c))
            continue;
        QList<int> tipi;
        for (const dao::JetType tipo : campo->tipi)
            tipi << int(tipo);
        const int letto = c->col_type;
        const bool suo = std::any_of(tipi.cbegin(), tipi.cend(), [&](int tipo) {
            return tipo == letto || specie(tipo) == specie(letto);
        });
        // The type fits the place its length and flag give it; or, of a
        // fixed column, only the length disagrees (libmdb reads a fixed
        // column by its type, whatever length the definition gives), on
        // bytes up to the next fixed column's or the rows' end: a type of
        // the layout's kind but longer (a Byte turned Integer) would read
        // a byte of no column of its.
        const bool entra = i >= estensioni.size() || estensioni[i] < 0 || larghezza(letto) <= estensioni[i];
        // The check of places found the column among the fixed ones, whatever
        // its flag says: bytes of its own between its neighbours' in every
        // row, its number among the variable ones another's (controllaPosti).
        const bool fissaPerIPosti = i < estensioni.size() && estensioni[i] >= 0;
        if (suo && (alSuoPosto(c) || (c->is_fixed && larghezza(letto) > 0 && entra &&
                                      libero(i, c->fixed_offset, larghezza(letto))))) {
            // A length of another type of the layout, on bytes that are
            // free: that type, whose length was kept where the type byte
            // changed (a Double read as a Single). So is a type of the
            // layout whose length the column's bytes up to the next fixed
            // column's are, where the type read is not (the length damaged
            // too): it would read part of the column's bytes as a figure.
            const int estensione = i < estensioni.size() ? estensioni[i] : -1;
            bool altro = false;
            if (!alSuoPosto(c))
                for (const int tipo : tipi)
                    if (tipo != letto && libero(i, c->fixed_offset, larghezza(tipo)) &&
                        (larghezza(tipo) == c->col_size ||
                         (estensione == larghezza(tipo) && estensione != larghezza(letto))))
                        altro = true;
            if (!altro) {
                if (c->is_fixed && larghezza(letto) > 0)
                    c->col_size = larghezza(letto);
                continue;
            }
        }
        // A text where the layout keeps a number, a date or a Yes/No, in its
        // own place among the variable columns (or the reverse): no bit of a
        // definition turns one into the other, another program wrote it so.
        // The merge weighs every value of it, and names what it cannot take.
        // A text whose places are a fixed column's is none: one bit of its
        // type and one of its flag made it a text (a Byte read as a Text).
        if (!suo && alSuoPosto(c) && !(tipoVariabile(letto) && fissaPerIPosti) &&
            std::none_of(tipi.cbegin(), tipi.cend(), [&](int tipo) { return tipoVariabile(tipo) == tipoVariabile(letto); }))
            continue;
        std::optional<int> scelto;
        for (const int tipo : tipi) {
            bool detto = false;
            if (tipoVariabile(tipo))
                detto = !c->is_fixed || letto == tipo;
            else if (tipo == kSiNo)
                detto = voceDiSiNo(c);
            else if (larghezza(tipo) > 0)
                detto = (c->col_size == larghezza(tipo) || letto == tipo ||
                         (i < estensioni.size() && estensioni[i] == larghezza(tipo))) &&
                        (c->is_fixed || letto == tipo || fissaPerIPosti) && libero(i, c->fixed_offset, larghezza(tipo));
            if (detto) {
                scelto = tipo;
                break;
            }
        }
        TipoDanneggiato d;
        d.tabella = tabella;
        d.campo = nome;
        if (!scelto) {
            // Left out; libmdb still walks it in every row, and a fixed
            // column as long as a text would run past the row and take the
            // whole row with it. Among the variable ones it reads within
            // the row, and counts for no fixed column.
            c->is_fixed = 0;
            escluse[i] = true;
            trovati << d;
            continue;
        }
        d.letta = true;
        d.tipo = dao::JetType(*scelto);
        trovati << d;
        if (*scelto == letto && alSuoPosto(c))
            continue;
        const bool eraTesto = letto == kTesto;
        c->col_type = *scelto;
        c->is_fixed = tipoVariabile(*scelto) ? 0 : 1;
        if (!tipoVariabile(*scelto) && *scelto != kSiNo)
            c->col_size = larghezza(*scelto);
        else if (*scelto == kTesto && (!eraTesto || c->col_size <= 0 || c->col_size > (jet3 ? 255 : 510)))
            c->col_size = 0;
    }
}

} // namespace jet::lettura
