// A new archive against the layout the rest of the program relies on: every
// table, every column with its Jet type, the binding column orders, keys,
// defaults and display properties. The expectations are written out here by
// hand rather than taken from the schema code.

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using dao::JetType;
using dao::Variant;

namespace
{

// One expected column. controllaTabella looks it up by nome, compares tipo, and reads the two size
// members only when tipo is Text, so they can stay at their defaults for the other types.
struct Col {
    const char *nome;
    JetType tipo;
    int dimensioneMinima = 0; // Text: at least this many characters (exactly, when esatta)
    // Turns the size test from "at least" into "equal to". It is set where the width itself is
    // part of the layout, such as the 15 characters of Chiave in Dati, Scal and Scaglioni.
    bool esatta = false;
};

// One-letter names keep the column lists below readable as tables. Mind the near pairs: D is
// Double and T is Date, while C is Currency and S is Single. Swapping two of them still compiles
// and shows only as a failed type check.
constexpr JetType B = JetType::Boolean, Y = JetType::Byte, I = JetType::Integer, L = JetType::Long,
                  C = JetType::Currency, S = JetType::Single, D = JetType::Double, T = JetType::Date,
                  X = JetType::Text, M = JetType::Memo;

// Used for both Dati and PraticheEsaurite, so a column added here is expected in the two tables at
// once. Their order is not checked; the number of columns is, so a new column in the schema fails
// the test until it is listed.
const std::vector<Col> kDati = {
    {"Anno", I},
    {"Numero", L},
    {"ProgressivoPratica", I},
    {"Chiave", X, 15, true},
    {"Creditore", X, 30},
    {"Debitore", X, 30},
    {"Causale", X, 45},
    {"Euro", B},
    {"UltimaModifica", T},
    {"Capitale", D},
    {"CapitaleE", D},
    {"Precetto", D},
    {"PrecettoE", D},
    {"DataInizio", T},
    {"DataFine", T},
    {"Movimenti", L}, // a case may hold more than 32.767 movements
    {"Annotazioni", M},
    {"TipoCredito", I},
    {"PrimoGiornoProduttivo", B},
    {"MaggiorDanno", B},
    {"Rendistato", B},
    {"Rendimento_BOT", B},
    {"RivalutazioneSuCapitale", B},
    {"RivalutazioneSoloSuCapitale", B},
    {"IndiciDaUtilizzare", I},
    {"RivalutazioneEInteressi", B},
    {"CalcoloSuCapitaleRivalutato", B},
    {"RivalutazioneViaVia", B},
    {"Metodo", I},
    {"PeriodoRivalutazione", I},
    {"TipoTasso", I},
    {"InteresseLegale", B},
    {"TassoFisso", Y},
    {"TassoConvenzionale", C},
    {"TassoDaUtilizzare_19_1_9", X, 50, true},
    {"TassoDaUtilizzare", I},
    {"TipoVariazioneTasso", I},
    {"VariazioneTasso", C},
    {"TassoMinimo", C},
    {"Euribor_Colonna", X, 11},
    {"Euribor_Frequenza", X, 33},
    {"Euribor_Giorni", X, 3},
    {"TipoTasso_Deb", I},
    {"InteresseLegale_Deb", B},
    {"TassoFisso_Deb", Y},
    {"TassoConvenzionale_Deb", C},
    {"TassoDaUtilizzare_19_1_9_Deb", X, 50, true},
    {"TassoDaUtilizzare_Deb", I},
    {"TipoVariazioneTasso_Deb", I},
    {"VariazioneTasso_Deb", C},
    {"TassoMinimo_Deb", C},
    {"Euribor_Colonna_Deb", X, 11},
    {"Euribor_Frequenza_Deb", X, 33},
    {"Euribor_Giorni_Deb", X, 3},
    {"TassoDebitore", I},
    {"GiorniInAnno", I},
    {"MesiDi30GG", B},
    {"Anatocismo", I},
    {"DecorrenzaGiornoSuccessivoCambio", B},
    {"VerificaUsura", I},
    {"SuperamentoSoglia", I},
    {"CategoriaOperazione", X, 111},
    {"CalcoloTassoUsura", B},
    {"TassoUsura", C},
    {"FineCapitalizzazione", T},
    {"SanzioniEvasione", B},
};

// In this order: rows are inserted by position.
const std::vector<Col> kScal = {
    {"Tasso", S},
    {"TassoSoglia", C},
    {"Tasso_Deb", S},
    {"Data", T},
    {"Anticipo", D},
    {"AnticipoE", D},
    {"Chiave", X, 15, true},
    {"Causale", X, 100},
    {"TassoAuto", B},
    {"ValutaOriginaria", X, 1, true},
    {"ImputazioneACapitale", B},
    {"TassoDebitore", B},
    {"Accessorio", B},
    {"TassoMinimo", B},
    {"TassoMinimo_Deb", B},
    {"OrigineTassi", Y},
};

// The order is free for this table. Code that inserts into it should name its columns, as
// BandPropertiesAndDefaults does.
const std::vector<Col> kScaglioni = {
    {"IDScaglione", L},   {"Chiave", X, 15, true}, {"DataInizio", T},     {"DataFine", T},
    {"ImportoMinimo", C}, {"ImportoMassimo", C},   {"ImportoMinimoE", C}, {"ImportoMassimoE", C},
    {"Tasso", C},         {"Valuta", X, 1, true},  {"TassoDebitore", B},
};

// kArchivio marks this order as binding, so moving a column here means moving it in the created
// table too.
const std::vector<Col> kRaccolta = {{"Chiave", X, 15, true}, {"Pannello", I}, {"Valore", X, 100}};

// Two names carry an accented letter (MostraNovità, UnitàBackup). They are turned into QString
// with fromUtf8, so this source has to stay saved as UTF-8 or hasField will not find them.
const std::vector<Col> kPreferenze = {
    {"SimboloEuro", X, 1},
    {"AllineaPulsantiInAlto", B},
    {"MostraNovità", B},
    {"MostraCopyRight", B},
    {"MemorizzaFinestre", B},
    {"UtilizzaWord", B},
    {"Risoluzione", X, 9},
    {"MostraPulsantiAiuto", B},
    {"UnitàBackup", X, 3},
    {"AvvisoAggiornamentoOnLine", B},
    {"InfoInsDatiGiuridiciUsura", B},
    {"InfoInsPagamentiUsura", B},
    {"InfoCambioArrotondamentoCoefficienti", B},
    {"ArrotondamentoISTAT", Y},
};

// Percorso must be exactly 255, which is also the upper bound controllaTabella puts on a Text
// column, so it has no room to grow as Text.
const std::vector<Col> kSalvataggi = {
    {"IDBackup", L},       {"Data", T},           {"Percorso", X, 255, true}, {"Pratiche", L},
    {"Versione_Major", Y}, {"Versione_Minor", Y}, {"Versione_Revision", Y},
};

// Shared by eleven Tas_ tables. Chiave has only a minimum of 6 here, so a wider one passes, unlike
// the exact 15 characters asked of Chiave in the statement and band tables.
const std::vector<Col> kTasso = {
    {"Data", T},      {"Tasso", S},        {"Anticipo", D},  {"AnticipoE", D},
    {"Chiave", X, 6}, {"Causale", X, 100}, {"TassoAuto", B},
};

// In this order in the two tables the program creates: seed rows go in by position.
const std::vector<Col> kRendimento = {
    {"Data", T}, {"Lordo", C}, {"Imposta", C}, {"Netto", C}, {"Chiave", X, 15, true},
};

// One list for both day bases, 360 and 365. The maturity names begin with a digit, so SQL that
// uses them has to put them in square brackets, as in [2settimane].
const std::vector<Col> kEuribor = {
    {"Data", T},  {"1settimana", S}, {"2settimane", S}, {"3settimane", S}, {"1mese", S},         {"2mesi", S},
    {"3mesi", S}, {"4mesi", S},      {"5mesi", S},      {"6mesi", S},      {"7mesi", S},         {"8mesi", S},
    {"9mesi", S}, {"10mesi", S},     {"11mesi", S},     {"12mesi", S},     {"TassoRicavato", B},
};

// One row holds a year: Anno and then its twelve months. kArchivio asks for Anno as the primary
// key of each table using this list, so a year cannot be entered twice.
const std::vector<Col> kIndici = {
    {"Anno", I}, {"GEN", S}, {"FEB", S}, {"MAR", S}, {"APR", S}, {"MAG", S}, {"GIU", S},
    {"LUG", S},  {"AGO", S}, {"SET", S}, {"OTT", S}, {"NOV", S}, {"DIC", S},
};

// The coefficients are Double while the monthly index figures are Single, so the two lists are not
// interchangeable in precision.
const std::vector<Col> kCoefficienti = {
    {"Indice", I},      {"DataInizioMin", T}, {"DataInizioMax", T},    {"DataFineMin", T},
    {"DataFineMax", T}, {"Coefficiente", D},  {"Coefficiente2011", D},
};

// TassoMedio is a Single but TassoSoglia a Currency, which stores exactly four decimals.
// CaseDefaultsAndDisplayProperties expects the same four decimals in its display property.
const std::vector<Col> kUsura = {
    {"IDTassoUsura", L},
    {"PeriodoDal", T},
    {"PeriodoAl", T},
    {"IDCategoriaOperazione", L},
    {"ImportoMinimo", C},
    {"ImportoMassimo", C},
    {"TassoMedio", S},
    {"TassoSoglia", C},
    {"Causale", X, 100},
    {"TassoAuto", B},
    {"ValutaOriginaria", X, 1, true},
};

// CategoriaOperazione has the same minimum width, 111, as the column of that name in Dati. If one
// is widened, look at the other.
const std::vector<Col> kCategorie = {
    {"IDCategoriaOperazione", L},
    {"CategoriaOperazione", X, 111},
    {"CategoriaEsisteDal", T},
    {"CategoriaEsisteAl", T},
    {"Ordine", I},
};

// What controllaTabella needs to judge one table: its name, its columns, whether their order
// counts and its key.
struct Attesa {
    const char *tabella;
    // Not owned. It points at one of the lists above, which live as long as the program, so
    // several tables can share a list and a temporary Attesa can be passed safely to
    // controllaTabella.
    const std::vector<Col> *colonne;
    // True where rows are inserted without a column list: there a column in the wrong place would
    // receive another column's value. False means that only the names are looked up.
    bool ordineVincolante;
    // The order of the fields counts. With an empty list the index is not looked at, so a table
    // that does have a primary key passes as well.
    std::vector<const char *> chiave; // fields of "PrimaryKey", empty: none required
};

// Also the complete list of table names: EveryTableAndColumnWithItsJetType compares it with what
// the database contains. A table added to the schema therefore needs an entry here, and one
// removed from it must go from here too.
const std::vector<Attesa> kArchivio = {
    {"Dati", &kDati, false, {"Anno", "Numero", "ProgressivoPratica"}},
    {"PraticheEsaurite", &kDati, false, {}},
    {"ScalTot", &kScal, true, {}},
    {"Scal", &kScal, true, {}},
    {"Temp", &kScal, true, {}},
    {"Scaglioni", &kScaglioni, false, {"IDScaglione"}},
    {"RaccoltaInformazioni", &kRaccolta, true, {}},
    {"Preferenze", &kPreferenze, false, {}},
    {"Salvataggi", &kSalvataggi, false, {"IDBackup"}},
    {"Tas_Lega", &kTasso, false, {}},
    {"Tas_Uffi", &kTasso, false, {}},
    {"Tas_Prim", &kTasso, false, {}},
    {"Tas_INPS", &kTasso, false, {}},
    {"Tas_OOPP", &kTasso, false, {}},
    {"Tas_Mora", &kTasso, false, {}},
    {"Tas_Fondiario", &kTasso, false, {}},
    {"Tas_Rimborsi", &kTasso, false, {}},
    {"Tas_Ritardo", &kTasso, false, {}},
    {"Tas_Dilazioni", &kTasso, false, {}},
    {"Tas_MoraPagamento", &kTasso, false, {}},
    {"Tassi_Originali_BOT", &kRendimento, false, {}},
    {"Rendistato", &kRendimento, true, {"Data"}},
    {"Rendimento_BOT", &kRendimento, true, {"Data"}},
    {"Tas_Euribor360", &kEuribor, false, {}},
    {"Tas_Euribor365", &kEuribor, false, {}},
    {"IndiciCostoVita", &kIndici, false, {"Anno"}},
    {"IndiciScalaMobile", &kIndici, false, {"Anno"}},
    {"IndiciCollettivitàNazionale", &kIndici, false, {"Anno"}},
    {"IndiciPrezziProduzione", &kIndici, false, {"Anno"}},
    {"IndiciCostoCostruzioni", &kIndici, false, {"Anno"}},
    {"IndiciCostoVitaBolzano", &kIndici, false, {"Anno"}},
    {"IndiciPrezziConsumoBolzano", &kIndici, false, {"Anno"}},
    {"IndiciPrezziProduzioneInternoEstero", &kIndici, false, {"Anno"}},
    {"IndiciPrezziProduzioneBase2010", &kIndici, false, {"Anno"}},
    {"IndiciCostoCostruzioniBase2015", &kIndici, false, {"Anno"}},
    {"IndiciCostoCostruzioniBolzano", &kIndici, false, {"Anno"}},
    {"CoefficientiDiCorrezione", &kCoefficienti, false, {}},
    {"Tas_Usura", &kUsura, false, {"IDTassoUsura"}},
    {"CategorieOperazioni", &kCategorie, false, {}},
};

// Compares one table with its expectation. It returns void because the ASSERT macros need that; a
// failed ASSERT leaves only this function, so a caller looping over tables goes on to the next
// one.
void controllaTabella(dao::Database &db, const Attesa &a)
{
    SCOPED_TRACE(a.tabella);
    ASSERT_TRUE(db.hasTable(QString::fromUtf8(a.tabella)));
    const dao::TableDef def = db.tableDef(QString::fromUtf8(a.tabella));
    // With the counts equal and each distinct expected name found below, no unexpected column can
    // be present. It also makes the access by position further down stay in range.
    ASSERT_EQ(def.fields.size(), qsizetype(a.colonne->size()));
    for (size_t i = 0; i < a.colonne->size(); ++i) {
        const Col &c = a.colonne->at(i);
        SCOPED_TRACE(c.nome);
        // Stops here when the column is missing, so that field() is never asked for a name that is
        // not there.
        ASSERT_TRUE(def.hasField(QString::fromUtf8(c.nome)));
        const dao::FieldDef &f = def.field(QString::fromUtf8(c.nome));
        EXPECT_EQ(f.type, c.tipo);
        if (c.tipo == JetType::Text) {
            // For example, Chiave in Dati passes only at 15, while Creditore, with a minimum of
            // 30, passes at any width from 30 to 255.
            if (c.esatta)
                EXPECT_EQ(f.size, c.dimensioneMinima);
            else
                EXPECT_GE(f.size, c.dimensioneMinima);
            // 255 characters is the most a Jet Text column can hold; anything longer has to be a
            // Memo.
            EXPECT_LE(f.size, 255);
        }
        // Column i of the table must be entry i of the list: in Scal, position 3 has to be Data,
        // counting from 0.
        if (a.ordineVincolante) {
            EXPECT_EQ(def.fields.at(qsizetype(i)).name, QString::fromUtf8(c.nome));
        }
    }
    if (!a.chiave.empty()) {
        const dao::IndexDef &k = def.index(QStringLiteral("PrimaryKey"));
        EXPECT_TRUE(k.primary);
        QStringList attesi;
        for (const char *n : a.chiave)
            attesi << QString::fromUtf8(n);
        // QStringList equality takes in order and length, so for Dati the key must be Anno,
        // Numero, ProgressivoPratica in that sequence and with nothing added.
        EXPECT_EQ(k.fields, attesi);
    }
}

// GoogleTest builds a new fixture for each test, so each one starts from a newly created archive
// and may insert rows without disturbing the others.
class Layout : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
    }
    // Declared before db on purpose of lifetime: members are destroyed in reverse order, so the
    // database pointer is released while the folder object still exists.
    TempDir dir;
    dao::DatabasePtr db;
};

} // namespace

// Checks in both directions: each expected table is in the archive with its columns, and the
// archive has no table that is not expected.
TEST_F(Layout, EveryTableAndColumnWithItsJetType)
{
    QStringList attese;
    for (const Attesa &a : kArchivio) {
        controllaTabella(*db, a);
        attese << QString::fromUtf8(a.tabella);
    }
    // Nothing more than the layout: a stray table would be a table no code knows.
    QStringList presenti = db->TableNames();
    // Both lists are sorted by the same rule, so the order in which the database reports its
    // tables does not matter. The comparison after it is still case sensitive.
    presenti.sort(Qt::CaseInsensitive);
    attese.sort(Qt::CaseInsensitive);
    EXPECT_EQ(presenti, attese);
    // A new archive is empty.
    for (const QString &t : presenti) {
        // Loops over the tables found, not those expected, so a stray table is counted too. The
        // brackets let a name such as IndiciCollettivitàNazionale stand in the SQL unchanged.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM [%1]").arg(t),
                                    dao::RecordsetType::Snapshot);
        EXPECT_EQ(rs->Fields(0).toLong(), 0) << t.toStdString();
    }
}

TEST_F(Layout, ClosedCasesHoldEveryColumnOfDati)
{
    // Closing a case copies its row with INSERT ... SELECT *, which matches by name.
    db->Execute(
        QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, CapitaleE, "
                       "Rendistato, Rendimento_BOT) VALUES (2008, 12, 1, \"000001220080001\", 0, 100.5, "
                       "True, False)"));
    // The three conditions cover the whole primary key of Dati, so exactly one row is copied.
    db->Execute(
        QStringLiteral("INSERT INTO PraticheEsaurite SELECT * FROM Dati WHERE Numero = 12 And Anno = 2008 "
                       "And ProgressivoPratica = 1"));
    auto rs = db->OpenRecordset(QStringLiteral("PraticheEsaurite"), dao::RecordsetType::Dynaset);
    ASSERT_FALSE(rs->eof());
    // The values are chosen to reveal a mix-up between columns of the same type: Capitale is 0
    // against 100.5 in CapitaleE, and Rendistato is True against False in Rendimento_BOT.
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("CapitaleE")).toDouble(), 100.5);
    EXPECT_TRUE(rs->Fields(QStringLiteral("Rendistato")).toBool());
    EXPECT_FALSE(rs->Fields(QStringLiteral("Rendimento_BOT")).toBool());
}

TEST_F(Layout, CaseKeyIsTheDatiPrimaryKey)
{
    const QString ins =
        QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave) VALUES (?, ?, ?, ?)");
    // In this sample Chiave is made of the key fields: Numero 12 in seven digits (0000012), Anno
    // 2008 and ProgressivoPratica 1 in four (0001), 15 characters in total. The next row differs
    // only in the progressive and must be accepted, which shows that this field belongs to the
    // key.
    db->Execute(ins, {Variant::integer(2008), Variant(12), Variant::integer(1), Variant("000001220080001")});
    db->Execute(ins, {Variant::integer(2008), Variant(12), Variant::integer(2), Variant("000001220080002")});
    try {
        db->Execute(ins,
                    {Variant::integer(2008), Variant(12), Variant::integer(2), Variant("000001220080002")});
        // FAIL records the failure and returns from the test, so the handler below sees only what
        // Execute throws.
        FAIL() << "a second case with the same number, year and progressive was accepted";
    } catch (const dao::DaoError &e) {
        // The number is checked as well as the type, so an insert refused for some other reason
        // does not pass as a duplicate.
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
}

// The creditor band row as the statement builder writes it, by position,
// lands in the fifteen columns in their order: in the case database and in
// the work database of a network installation alike.
TEST_F(Layout, PositionalInsertIntoScalInBothDatabases)
{
    auto lavoro = dao::Database::create(dir.file(QStringLiteral("Scal.mdb")));
    CreaTabelleLavoro(*lavoro);
    // The work database holds Scal and Temp and nothing else; the two calls below then check their
    // columns with the same list as the case database.
    EXPECT_EQ(lavoro->TableNames().size(), 2);
    controllaTabella(*lavoro, {"Scal", &kScal, true, {}});
    controllaTabella(*lavoro, {"Temp", &kScal, true, {}});

    // The raw pointers are only borrowed: db and lavoro keep both databases open for the whole
    // loop.
    for (dao::Database *d : {db.get(), lavoro.get()}) {
        // Without a column list there must be one value for each column of kScal, in its order.
        // True is the ninth value and lands in TassoAuto; the closing Null goes to OrigineTassi.
        d->Execute(
            QStringLiteral("INSERT INTO Scal VALUES (0, 0, 0, CDate(\"01/02/2008\"), 0, 0.00, \"VESTRO\", "
                           "\"Decorrenza tasso creditore a scaglioni\", True, \"\", False, False, False, "
                           "False, False, Null)"));
        auto rs = d->OpenRecordset(QStringLiteral("Scal"), dao::RecordsetType::Dynaset);
        ASSERT_FALSE(rs->eof());
        // "01/02/2008" is read day first, giving 1 February and not 2 January.
        EXPECT_EQ(rs->Fields(QStringLiteral("Data")).toDate(), QDate(2008, 2, 1));
        EXPECT_EQ(rs->Fields(QStringLiteral("Chiave")).toString(), QStringLiteral("VESTRO"));
        EXPECT_EQ(rs->Fields(QStringLiteral("Causale")).toString(),
                  QStringLiteral("Decorrenza tasso creditore a scaglioni"));
        EXPECT_TRUE(rs->Fields(QStringLiteral("TassoAuto")).toBool());
        // In Qt a null QString equals an empty one, so this accepts the empty text that was
        // inserted.
        EXPECT_EQ(rs->Fields(QStringLiteral("ValutaOriginaria")).toString(), QString());
        EXPECT_FALSE(rs->Fields(QStringLiteral("TassoMinimo_Deb")).toBool());
        EXPECT_TRUE(rs->Fields(QStringLiteral("OrigineTassi")).isNull()); // not recorded
    }
}

TEST_F(Layout, StatementRowsDefaultToZeroAndFalse)
{
    for (const char *t : {"Scal", "ScalTot", "Temp"}) {
        SCOPED_TRACE(t);
        // Names just three columns and leaves the rest to the defaults of the table. Causale,
        // ValutaOriginaria and OrigineTassi are left out of the checks below, so nothing is
        // asserted about their defaults.
        db->Execute(
            QStringLiteral("INSERT INTO %1 (Data, AnticipoE, Chiave) VALUES (CDate(\"15-03-2009\"), -250.5, "
                           "\"000000120090001\")")
                .arg(QString::fromUtf8(t)));
        auto rs = db->OpenRecordset(QString::fromUtf8(t), dao::RecordsetType::Dynaset);
        ASSERT_FALSE(rs->eof());
        for (const char *n : {"Tasso", "TassoSoglia", "Tasso_Deb", "Anticipo"})
            EXPECT_EQ(rs->Fields(QString::fromUtf8(n)).toDouble(), 0.0) << n;
        for (const char *n : {"TassoAuto", "ImputazioneACapitale", "TassoDebitore", "Accessorio",
                              "TassoMinimo", "TassoMinimo_Deb"})
            EXPECT_EQ(rs->Fields(QString::fromUtf8(n)), Variant(false)) << n;
        EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("AnticipoE")).toDouble(), -250.5);
    }
}

TEST_F(Layout, BandPropertiesAndDefaults)
{
    // One column of Scaglioni with the properties to compare. The "none" values switch a
    // comparison off; they do not assert that the property is absent.
    struct Prop {
        const char *campo;
        const char *formato; // nullptr: none
        int decimali;        // -1: none
    };
    for (const Prop &p : std::vector<Prop>{{"IDScaglione", nullptr, 0},
                                           {"DataInizio", "dd-mm-yyyy", -1},
                                           {"DataFine", "dd-mm-yyyy", -1},
                                           {"ImportoMinimo", "Standard", 2},
                                           {"ImportoMassimo", "Standard", 2},
                                           {"ImportoMinimoE", "Standard", 2},
                                           {"ImportoMassimoE", "Standard", 2},
                                           {"Tasso", "Percent", 2},
                                           {"TassoDebitore", "True/False", -1}}) {
        SCOPED_TRACE(p.campo);
        const QString campo = QString::fromUtf8(p.campo);
        if (p.formato) {
            EXPECT_EQ(
                db->fieldProperty(QStringLiteral("Scaglioni"), campo, QStringLiteral("Format")).toString(),
                QString::fromUtf8(p.formato));
        }
        // Zero is a real expectation, as for IDScaglione, so only the negative marker skips the
        // check.
        if (p.decimali >= 0) {
            EXPECT_EQ(db->fieldProperty(QStringLiteral("Scaglioni"), campo, QStringLiteral("DecimalPlaces"))
                          .toInt(),
                      p.decimali);
        }
    }
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Scaglioni"), QStringLiteral("TassoDebitore"),
                                QStringLiteral("DisplayControl"))
                  .toInt(),
              106);

    // A band written without amounts, rate or side gets 0 and False.
    db->Execute(
        QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, Valuta) VALUES (1, \"000000120090001\", "
                       "\"E\")"));
    // The table has a single row at this point, so the recordset stands on the band just written.
    auto rs = db->OpenRecordset(QStringLiteral("Scaglioni"), dao::RecordsetType::Dynaset);
    for (const char *n : {"ImportoMinimo", "ImportoMassimo", "ImportoMinimoE", "ImportoMassimoE", "Tasso"})
        EXPECT_EQ(rs->Fields(QString::fromUtf8(n)).toDouble(), 0.0) << n;
    EXPECT_FALSE(rs->Fields(QStringLiteral("TassoDebitore")).toBool());
    try {
        // Only the id is repeated and the other columns are left out, so the refusal can only come
        // from the key on IDScaglione alone.
        db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione) VALUES (1)"));
        FAIL() << "a second band with the same id was accepted";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
}

TEST_F(Layout, CaseDefaultsAndDisplayProperties)
{
    db->Execute(
        QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave) VALUES (2009, 1, 1, "
                       "\"000000120090001\")"));
    auto rs = db->OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Dynaset);
    for (const char *n :
         {"Capitale", "CapitaleE", "Precetto", "PrecettoE", "TassoUsura", "TassoFisso", "TassoFisso_Deb"})
        EXPECT_EQ(rs->Fields(QString::fromUtf8(n)).toDouble(), 0.0) << n;
    // The default is written with a space, "6 mesi", while the matching column of the Euribor
    // tables is named "6mesi". The two texts are not equal as they stand.
    EXPECT_EQ(rs->Fields(QStringLiteral("Euribor_Colonna")).toString(), QStringLiteral("6 mesi"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Euribor_Frequenza")).toString(),
              QStringLiteral("1° giorno di ogni mese"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Euribor_Giorni")).toString(), QStringLiteral("360"));

    // Captures this to reach the fixture's db, and converts the three names in one place so that
    // the checks below fit on a line.
    const auto prop = [this](const char *t, const char *f, const char *p) {
        return db->fieldProperty(QString::fromUtf8(t), QString::fromUtf8(f), QString::fromUtf8(p));
    };
    // Capitale and CapitaleE are both Double; what sets them apart in the layout is this property,
    // no decimals against two.
    EXPECT_EQ(prop("Dati", "Capitale", "DecimalPlaces").toInt(), 0);
    EXPECT_EQ(prop("Dati", "CapitaleE", "DecimalPlaces").toInt(), 2);
    EXPECT_EQ(prop("Dati", "TassoUsura", "DecimalPlaces").toInt(), 4);
    // The stored text is compared literally: here it is the Italian "Vero/Falso", whereas
    // TassoDebitore in Scaglioni has "True/False".
    EXPECT_EQ(prop("Dati", "PrimoGiornoProduttivo", "Format").toString(), QStringLiteral("Vero/Falso"));
    EXPECT_EQ(prop("Rendistato", "Netto", "DecimalPlaces").toInt(), 6);
    EXPECT_EQ(prop("Rendistato", "Imposta", "Format").toString(), QStringLiteral("Percent"));
    // In this format language nn stands for minutes, because mm is already the month.
    EXPECT_EQ(prop("Salvataggi", "Data", "Format").toString(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    EXPECT_EQ(prop("Preferenze", "ArrotondamentoISTAT", "DecimalPlaces").toInt(), 0);
    EXPECT_EQ(prop("Tas_Usura", "TassoSoglia", "DecimalPlaces").toInt(), 4);
    EXPECT_EQ(prop("CategorieOperazioni", "CategoriaEsisteDal", "Format").toString(),
              QStringLiteral("dd/mm/yyyy"));
}
