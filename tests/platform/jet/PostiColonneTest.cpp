// The check of where a Jet table's definition says each column lies in a
// row, on definitions as libmdb holds them: sound ones the engine writes
// (gaps a deleted column leaves, columns added after the last row was
// written, a Yes/No at offset 0 with no byte of its own) are left as they are; a place
// a flipped bit moved is given back where the other columns say, and one
// nothing tells is left out.

#include "platform/jet/PostiColonne.h"
#include "platform/jet/TipiColonne.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace jet::lettura;
using jet::TipoDanneggiato;

namespace
{

struct Colonna {
    const char *nome;
    int tipo;
    int numero;     // its bit in the mask of nulls
    int variabile;  // its number among the variable columns
    int fisso;      // its place among the fixed ones
};

// A table's definition as libmdb holds it, its columns in the order of
// their numbers.
class Definizione
{
  public:
    explicit Definizione(const std::vector<Colonna> &colonne)
    {
        m_t.columns = g_ptr_array_new();
        for (const Colonna &c : colonne) {
            auto m = std::make_unique<MdbColumn>();
            std::memset(m.get(), 0, sizeof(MdbColumn));
            std::strncpy(m->name, c.nome, MDB_MAX_OBJ_NAME);
            m->col_type = c.tipo;
            m->col_num = m->row_col_num = c.numero;
            m->var_col_num = unsigned(c.variabile);
            m->fixed_offset = c.fisso;
            m->is_fixed = tipoVariabile(c.tipo) ? 0 : 1;
            m->col_size = tipoVariabile(c.tipo) ? 50 : larghezza(c.tipo);
            g_ptr_array_add(m_t.columns, m.get());
            m_t.num_var_cols += m->is_fixed ? 0 : 1;
            m_colonne.push_back(std::move(m));
        }
        m_t.num_cols = guint(colonne.size());
    }
    ~Definizione() { g_ptr_array_free(m_t.columns, FALSE); }
    MdbTableDef *t() { return &m_t; }
    const MdbColumn *colonna(const char *nome) const
    {
        for (const auto &c : m_colonne)
            if (std::strcmp(c->name, nome) == 0)
                return c.get();
        return nullptr;
    }

  private:
    MdbTableDef m_t{};
    std::vector<std::unique_ptr<MdbColumn>> m_colonne;
};

// The bands' table as the engine lays it out: fixed columns from byte 0,
// the two texts numbered 0 and 1, a Yes/No last at offset 0 with no byte
// of its own (its value is its bit): 36 fixed bytes.
std::vector<Colonna> bande()
{
    return {{"IDScaglione", kLungo, 0, 0, 0},   {"Chiave", kTesto, 1, 0, 0},   {"DataInizio", kData, 2, 0, 4},
            {"DataFine", kData, 3, 0, 12},      {"Importo", kValuta, 4, 0, 20}, {"Tasso", kValuta, 5, 0, 28},
            {"Valuta", kTesto, 6, 1, 0},        {"Debitore", kSiNo, 7, 0, 0}};
}

FormaRighe forma(int colonne, int variabili, int fissi)
{
    FormaRighe f;
    f.colonne = colonne;
    f.variabili = variabili;
    f.fissi = fissi;
    return f;
}

QStringList controlla(Definizione &d, const FormaRighe &f, std::vector<bool> *escluse = nullptr)
{
    QList<TipoDanneggiato> trovati;
    std::vector<bool> fuori;
    std::vector<int> estensioni;
    controllaPosti(d.t(), QStringLiteral("Scaglioni"), f, {}, trovati, fuori, estensioni);
    if (escluse)
        *escluse = fuori;
    QStringList r;
    for (const TipoDanneggiato &t : trovati)
        r << t.campo + (t.letta ? QStringLiteral(" letto") : QStringLiteral(" escluso"));
    return r;
}

} // namespace

// What the engine writes is no damage: the layout as written, a deleted
// column's gap, columns added after every row was written (their bytes,
// numbers and bits past every row's), a Yes/No without a byte of its own.
TEST(PostiColonne, UnaDefinizioneSanaNonSiTocca)
{
    {
        Definizione d(bande());
        EXPECT_EQ(controlla(d, forma(8, 2, 36)), QStringList());
    }
    {
        // A 4-byte column deleted between DataFine and Importo.
        std::vector<Colonna> c = bande();
        c[4].fisso = 24, c[5].fisso = 32;
        Definizione d(c);
        EXPECT_EQ(controlla(d, forma(8, 2, 40)), QStringList());
    }
    {
        // Tasso, Valuta and Debitore added after the last row was written.
        Definizione d(bande());
        EXPECT_EQ(controlla(d, forma(5, 1, 28)), QStringList());
    }
    {
        // A Yes/No between fixed columns: the next one begins where the
        // one before it ends.
        Definizione d({{"IDScaglione", kLungo, 0, 0, 0},
                       {"Chiave", kTesto, 1, 0, 0},
                       {"DataInizio", kData, 2, 0, 4},
                       {"DataFine", kData, 3, 0, 12},
                       {"Importo", kValuta, 4, 0, 20},
                       {"Debitore", kSiNo, 5, 0, 0},
                       {"Tasso", kValuta, 6, 0, 28},
                       {"Valuta", kTesto, 7, 1, 0}});
        EXPECT_EQ(controlla(d, forma(8, 2, 36)), QStringList());
    }
}

// One place moved by a flipped bit, at each edge and between: given back
// where the columns either side of it say.
TEST(PostiColonne, UnPostoSpostatoTornaDoveDiconoLeAltre)
{
    struct Caso {
        const char *nome;
        void (*danno)(std::vector<Colonna> &);
        const char *colonna;
        int fisso, variabile, numero;
    } casi[] = {
        {"primo dei fissi", [](std::vector<Colonna> &c) { c[0].fisso = 8; }, "IDScaglione", 0, 0, 0},
        {"in mezzo, un posto prima", [](std::vector<Colonna> &c) { c[5].fisso = 20; }, "Tasso", 28, 0, 5},
        {"ultimo, oltre le righe", [](std::vector<Colonna> &c) { c[5].fisso = 28 + 64; }, "Tasso", 28, 0, 5},
        // A Yes/No owns no byte: one that claims some was moved, and is
        // read by its bit all the same.
        {"un Sì/No su un byte", [](std::vector<Colonna> &c) { c[7].fisso = 32; }, "Debitore", 0, 0, 7},
        {"primo dei variabili", [](std::vector<Colonna> &c) { c[1].variabile = 1; }, "Chiave", 0, 0, 1},
        {"ultimo dei variabili", [](std::vector<Colonna> &c) { c[6].variabile = 3; }, "Valuta", 0, 1, 6},
        {"bit doppio", [](std::vector<Colonna> &c) { c[4].numero = 5; }, "Importo", 20, 0, 4},
        {"bit oltre la maschera", [](std::vector<Colonna> &c) { c[7].numero = 7 + 32; }, "Debitore", 0, 0, 7},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        std::vector<Colonna> c = bande();
        k.danno(c);
        Definizione d(c);
        EXPECT_EQ(controlla(d, forma(8, 2, 36)), QStringList{QString::fromLatin1(k.colonna) + QStringLiteral(" letto")});
        const MdbColumn *m = d.colonna(k.colonna);
        ASSERT_NE(m, nullptr);
        if (m->is_fixed)
            EXPECT_EQ(m->fixed_offset, k.fisso);
        else
            EXPECT_EQ(int(m->var_col_num), k.variabile);
        EXPECT_EQ(m->col_num, k.numero);
    }
}

// Two places moved far apart are each given back; two side by side that
// swapped places say nothing of each other: both are left out, and no
// other column with them.
TEST(PostiColonne, DuePostiSpostati)
{
    {
        std::vector<Colonna> c = bande();
        c[0].fisso = 16;
        c[5].fisso = 28 + 128;
        Definizione d(c);
        EXPECT_EQ(controlla(d, forma(8, 2, 36)), (QStringList{QStringLiteral("IDScaglione letto"), QStringLiteral("Tasso letto")}));
        EXPECT_EQ(d.colonna("IDScaglione")->fixed_offset, 0);
        EXPECT_EQ(d.colonna("Tasso")->fixed_offset, 28);
    }
    {
        std::vector<Colonna> c = bande();
        c[1].variabile = 1;
        c[6].variabile = 0;
        Definizione d(c);
        std::vector<bool> escluse;
        EXPECT_EQ(controlla(d, forma(8, 2, 36), &escluse),
                  (QStringList{QStringLiteral("Chiave escluso"), QStringLiteral("Valuta escluso")}));
        EXPECT_EQ(std::count(escluse.cbegin(), escluse.cend(), true), 2);
    }
}
