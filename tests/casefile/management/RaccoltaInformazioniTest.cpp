// The summary texts of a case, written for every case at each start. Each
// expected text is read off the item table of the summary by hand for the
// fields the case sets; the null-field case follows the rules for fields
// without a value (undecided conditions give no text, a two-way choice on a
// lone Yes/No field gives its second text, a comparison choice its last text).

#include "casefile/management/RaccoltaInformazioni.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QMap>

using dao::Variant;

namespace
{

using Campi = QList<QPair<QString, Variant>>;

// Googletest builds a new object of this class for each test, so a test starts with its own
// folder, empty tables and numero at 0. A test first writes its cases with caso, then runs
// ricostruisci, then reads the result with voci or righe; rows written after the rebuild stay
// unseen until the next one.
class RaccoltaTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file("VestroRiv.mdb"));
        CreaTabelleArchivio(*db);
    }

    // A case with every answer a plain legal-rate credit of value would give;
    // `campi` overrides.
    void caso(const QString &chiave, const Campi &campi)
    {
        // The defaults and the overrides go into one new record before the single Update, so the
        // archive never holds a half-filled case. A field named neither in the defaults nor in
        // `campi`, such as Capitale or TassoMinimo, is not written at all.
        auto rs = db->OpenRecordset("Dati", dao::RecordsetType::Table);
        rs->AddNew();
        rs->SetField("Anno", Variant(2020));
        // Counts up before use: the first case of a test gets 1, the second 2. Anno and
        // ProgressivoPratica are the same for all cases, so this number alone keeps their triples
        // apart.
        rs->SetField("Numero", Variant(++numero));
        rs->SetField("ProgressivoPratica", Variant(1));
        rs->SetField("Chiave", Variant(chiave));
        const Campi base = {
            {"Euro", true},
            {"CapitaleE", 1000.0},
            {"PrecettoE", 1200.0},
            {"DataInizio", QDate(2020, 1, 15)},
            {"DataFine", QDate(2021, 3, 1)},
            {"TipoCredito", 0},
            {"PrimoGiornoProduttivo", false},
            {"MaggiorDanno", false},
            {"RivalutazioneSuCapitale", false},
            {"RivalutazioneSoloSuCapitale", true},
            {"TipoTasso", 0},
            {"InteresseLegale", true},
            {"TassoFisso", Variant::byte(0)},
            {"TassoDebitore", 1},
            {"TipoTasso_Deb", 0},
            {"InteresseLegale_Deb", true},
            {"TassoFisso_Deb", Variant::byte(0)},
            {"GiorniInAnno", 365},
            {"MesiDi30GG", false},
            {"Anatocismo", 0},
            {"VerificaUsura", 1},
            {"SuperamentoSoglia", 0},
        };
        for (const auto &c : base)
            rs->SetField(c.first, c.second);
        // Must come after the defaults, because the last SetField on a name wins. With {"Euro",
        // false} the field is first set to true and then to false, while CapitaleE keeps its
        // default 1000.
        for (const auto &c : campi)
            rs->SetField(c.first, c.second);
        rs->Update();
    }

    // Item number -> Valore of one case after the rebuild.
    QMap<int, Variant> voci(const QString &chiave)
    {
        // The map sorts by item number, which lets tests read the lowest and highest item with
        // firstKey and lastKey.
        QMap<int, Variant> m;
        auto rs = db->OpenRecordset("SELECT Pannello, Valore FROM RaccoltaInformazioni WHERE Chiave = ?;",
                                    dao::RecordsetType::Snapshot, {Variant(chiave)});
        while (!rs->eof()) {
            const int n = rs->Fields(0).toInt();
            // A second insert under the same number would silently replace the first, so a doubled
            // item has to be caught here, before the map hides it.
            EXPECT_FALSE(m.contains(n)) << "item " << n << " twice";
            m.insert(n, rs->Fields(1));
            rs->MoveNext();
        }
        return m;
    }

    // Counts the whole table whatever the key. This also catches rows that voci cannot reach, such
    // as rows of a case no longer in Dati or rows with no key.
    long righe()
    {
        auto rs =
            db->OpenRecordset("SELECT COUNT(*) FROM RaccoltaInformazioni;", dao::RecordsetType::Snapshot);
        return long(rs->Fields(0).toLong());
    }

    // The euro sign is handed in by the caller and comes back in the amounts as "€. 1.234,50";
    // lire amounts start with "L." instead.
    void ricostruisci() { RicostruisciRaccoltaInformazioni(*db, QStringLiteral("€")); }

    // Declared before db and therefore destroyed after it, so this object's hold on the database
    // is released before the folder object goes.
    TempDir dir;
    dao::DatabasePtr db;
    int numero = 0;
};

// Gives a null its own visible text, so that comparing with "" tells an empty text from no value.
// The SENZAPUNTI case depends on that difference.
QString testo(const Variant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

#define EXPECT_VOCE(mappa, n, atteso)                                                                        \
    EXPECT_EQ(testo((mappa).value(n)), QString::fromUtf8(atteso)) << "item " << n
// QMap::value gives a default Variant for a number it does not hold, so this check accepts an
// absent row as well as a null one. That the rows exist is shown separately, by the checks for 34
// items.
#define EXPECT_SENZA(mappa, n)                                                                               \
    EXPECT_TRUE((mappa).value(n).isNull()) << "item " << n << ": " << testo((mappa).value(n)).toStdString()

// The planted row belongs to a key that has no case in Dati. With no cases at all the rebuild must
// still clear the table, not just skip its work.
TEST_F(RaccoltaTest, EmptyArchiveLeavesTheTableEmpty)
{
    auto rs = db->OpenRecordset("RaccoltaInformazioni", dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField("Chiave", Variant("VECCHIA"));
    rs->SetField("Pannello", Variant::integer(3));
    rs->Update();
    rs->Close();
    ricostruisci();
    EXPECT_EQ(righe(), 0);
}

// Two cases at 34 items each make 68 rows. The planted rows for A run from 0 to 34, so item 34
// must go and the other 35 - 1 = 34 must be written anew.
TEST_F(RaccoltaTest, EveryCaseGetsExactlyThirtyFourItemsAndOldLayoutsAreReplaced)
{
    caso("A", {});
    caso("B", {{"InteresseLegale", false}, {"TassoFisso", Variant::byte(1)}});
    // Rows the case window's save wrote for A with its 35-item layout.
    auto rs = db->OpenRecordset("RaccoltaInformazioni", dao::RecordsetType::Table);
    for (int n = 0; n < 35; ++n) {
        rs->AddNew();
        rs->SetField("Chiave", Variant("A"));
        rs->SetField("Pannello", Variant::integer(n));
        rs->SetField("Valore", Variant("vecchio"));
        rs->Update();
    }
    rs->Close();
    ricostruisci();
    EXPECT_EQ(righe(), 68);
    for (const char *k : {"A", "B"}) {
        const auto m = voci(k);
        ASSERT_EQ(m.size(), 34) << k;
        EXPECT_EQ(m.firstKey(), 0);
        EXPECT_EQ(m.lastKey(), 33);
        // Covers the null items too: testo turns them into "<null>", which differs from the
        // planted text.
        for (const Variant &v : m)
            EXPECT_NE(testo(v), "vecchio");
    }
}

TEST_F(RaccoltaTest, AmountsDatesAndLegalRateCase)
{
    caso("EURO", {{"CapitaleE", 1234.5}, {"PrecettoE", 1000000.0}});
    // CapitaleE and PrecettoE keep their defaults of 1000 and 1200 here. The expected 2.500.000
    // and 999 therefore show that Euro = false switches the source to Capitale and Precetto,
    // besides dropping the decimals.
    caso("LIRE", {{"Euro", false}, {"Capitale", 2500000.0}, {"Precetto", 999.0}});
    ricostruisci();
    const auto e = voci("EURO");
    EXPECT_VOCE(e, 0, "€. 1.234,50");
    EXPECT_VOCE(e, 1, "€. 1.000.000,00");
    EXPECT_VOCE(e, 2, "15-01-2020");
    EXPECT_VOCE(e, 3, "01-03-2021");
    EXPECT_VOCE(e, 4, "Credito di valuta");
    EXPECT_VOCE(e, 5, "No");
    EXPECT_VOCE(e, 6, "Solo interessi");
    EXPECT_SENZA(e, 7); // only for TipoCredito > 0
    EXPECT_VOCE(e, 8, "Solo capitale");
    // These items describe the revaluation, and the defaults have RivalutazioneSuCapitale false.
    for (int n : {9, 10, 11, 12, 13, 14})
        EXPECT_SENZA(e, n);
    EXPECT_VOCE(e, 15, "Legale");
    // Legal interest on both sides: nothing on fixed/variable, family, variation, floor.
    for (int n : {16, 17, 18, 19, 20, 23, 24, 25, 26, 27})
        EXPECT_SENZA(e, n);
    // TassoDebitore is 1, which reads as "No"; 0 is the "Si" answer, as the DEB case shows. Item
    // 22 still names the debtor's rate although this item says "No".
    EXPECT_VOCE(e, 21, "No");
    EXPECT_VOCE(e, 22, "Legale");
    EXPECT_VOCE(e, 28, "365");
    EXPECT_SENZA(e, 29);
    EXPECT_VOCE(e, 30, "Nessuna");
    // The usury items stay without text on a legal rate, even though VerificaUsura and
    // SuperamentoSoglia hold values in the defaults.
    for (int n : {31, 32, 33})
        EXPECT_SENZA(e, n);

    const auto l = voci("LIRE");
    EXPECT_VOCE(l, 0, "L. 2.500.000");
    EXPECT_VOCE(l, 1, "L. 999");
}

// The two cases differ in RivalutazioneViaVia, which decides between items 13 and 14. True gives
// the period (item 14) and no method; false gives the method (item 13) and no period. They also
// take different codes for TipoCredito and the index, so that more than one entry of those lists
// is read.
TEST_F(RaccoltaTest, RevaluationBranches)
{
    // Value credit, revaluation with interest on the revalued capital, step by step, monthly.
    caso("VIAVIA", {{"TipoCredito", 1},
                    {"RivalutazioneSuCapitale", true},
                    {"IndiciDaUtilizzare", 9},
                    {"RivalutazioneEInteressi", true},
                    {"CalcoloSuCapitaleRivalutato", true},
                    {"RivalutazioneViaVia", true},
                    {"PeriodoRivalutazione", 1}});
    // The same, whole revaluation with the fractional method.
    caso("INTEGRALE", {{"TipoCredito", 7},
                       {"RivalutazioneSuCapitale", true},
                       {"IndiciDaUtilizzare", 0},
                       {"RivalutazioneEInteressi", true},
                       {"CalcoloSuCapitaleRivalutato", true},
                       {"RivalutazioneViaVia", false},
                       {"Metodo", 1}});
    ricostruisci();
    const auto v = voci("VIAVIA");
    EXPECT_VOCE(v, 4, "Credito di valore");
    EXPECT_SENZA(v, 6);
    EXPECT_VOCE(v, 7, "Si");
    EXPECT_VOCE(v, 9, "Costo delle costruzioni residenziali (nuova base=2015 - da 2010 ad oggi)");
    EXPECT_VOCE(v, 10, "Si");
    EXPECT_VOCE(v, 11, "Sul capitale rivalutato");
    EXPECT_VOCE(v, 12, "Via-via");
    EXPECT_SENZA(v, 13);
    EXPECT_VOCE(v, 14, "Mensilmente");
    EXPECT_SENZA(v, 30); // capitalisation only without revaluation
    const auto i = voci("INTEGRALE");
    EXPECT_VOCE(i, 4, "Credito di lavoro derivante da rapporti privati");
    EXPECT_VOCE(i, 9, "Costo della vita");
    EXPECT_VOCE(i, 12, "Integrale");
    EXPECT_VOCE(i, 13, "Frazionato");
    EXPECT_SENZA(i, 14);
}

TEST_F(RaccoltaTest, VariableRateFamilies)
{
    const Campi variabile = {{"TipoTasso", 1}, {"InteresseLegale", false}, {"TassoFisso", Variant::byte(0)}};
    // Appends to a copy, so the shared list stays unchanged for the next case. The writing order
    // is defaults, then `variabile`, then `altri`: for PRIM, TassoFisso is written as 0, 0 and
    // finally 2.
    auto con = [&variabile](Campi altri) {
        Campi c = variabile;
        c << altri;
        return c;
    };
    // GiorniInAnno is 360 and the floor 2.5 on purpose. With 365 in the field item 28 would prove
    // nothing, and with no floor the empty item 20 could be put down to the absent value.
    caso("EURIBOR", con({{"TassoDaUtilizzare_19_1_9", "EURIBOR"},
                         {"Euribor_Giorni", "360"},
                         {"Euribor_Colonna", "6 mesi"},
                         {"Euribor_Frequenza", "1° giorno di ogni mese"},
                         {"TipoVariazioneTasso", 0},
                         {"TassoMinimo", Variant::currency(2.5)},
                         {"GiorniInAnno", 360}}));
    caso("RENDLORDO", con({{"TassoDaUtilizzare_19_1_9", "RENDLORDO"},
                           {"TipoVariazioneTasso", 1},
                           {"VariazioneTasso", Variant::currency(2.5)}}));
    // Carries the same TipoVariazioneTasso 1 that gives RENDLORDO its "Aumentato", yet items 18
    // and 19 must stay without text: for this family the variation is not reported.
    caso("MORA8", con({{"TassoDaUtilizzare_19_1_9", "MORA8"}, {"TipoVariazioneTasso", 1}}));
    caso("PRIM", con({{"TassoDaUtilizzare_19_1_9", "PRIM"},
                      {"TassoFisso", Variant::byte(2)},
                      {"TipoVariazioneTasso", 2},
                      {"VariazioneTasso", Variant::currency(0.75)},
                      {"TassoMinimo", Variant::currency(3)}}));
    // Names a family as well, although the rate is fixed. Item 17 must stay without text all the
    // same, so a family left over in the field does not show up in the summary.
    caso("FISSO", {{"TipoTasso", 1},
                   {"InteresseLegale", false},
                   {"TassoFisso", Variant::byte(1)},
                   {"TassoConvenzionale", Variant::currency(5.5)},
                   {"TassoDaUtilizzare_19_1_9", "UFFI"}});
    // No family is set, so item 28 shows the stored 360. Compare EURIBOR, where the same 360 is
    // reported as 365.
    caso("NESSUNA", con({{"GiorniInAnno", 360}, {"MesiDi30GG", true}}));
    caso("SENZAPUNTI", con({{"TassoDaUtilizzare_19_1_9", "UFFI"},
                            {"TipoVariazioneTasso", 1},
                            {"VariazioneTasso", Variant()},
                            {"TassoMinimo", Variant()}}));
    ricostruisci();

    const auto e = voci("EURIBOR");
    EXPECT_VOCE(e, 15, "Convenzionale");
    EXPECT_VOCE(e, 16, "Variabile");
    EXPECT_VOCE(e, 17, "Euribor 360/a 6 mesi/1° giorno di ogni mese");
    EXPECT_VOCE(e, 18, "Standard");
    EXPECT_SENZA(e, 19);
    EXPECT_SENZA(e, 20);       // the floor belongs to UFFI and PRIM only
    EXPECT_VOCE(e, 28, "365"); // whatever GiorniInAnno holds
    // Item 29 has a text here although item 28 reads 365. The case of legal interest, with 365
    // stored in GiorniInAnno, has none.
    EXPECT_VOCE(e, 29, "Mesi di numero gg. come da calendario");

    // Every family is named, the late-payment one in force since 2013 and the
    // yields among them: a summary without the family hides how the case ran.
    const auto r = voci("RENDLORDO");
    EXPECT_VOCE(r, 17, "Rendistato (al lordo)");
    EXPECT_VOCE(r, 18, "Aumentato");
    // Points are written with a decimal comma and without padding: 2.5 gives "2,5" and 3 gives
    // "3". The fixed rate of item 16 is padded to three decimals instead, so 5.5 gives "5,500".
    EXPECT_VOCE(r, 19, "2,5");

    const auto m = voci("MORA8");
    EXPECT_VOCE(m, 17, "Tasso mora crediti commerc. (BCE +8 punti)");
    EXPECT_SENZA(m, 18);
    EXPECT_SENZA(m, 19);

    const auto p = voci("PRIM");
    EXPECT_VOCE(p, 16, "Variabile"); // tiered rate
    EXPECT_VOCE(p, 17, "Prime-rate");
    EXPECT_VOCE(p, 18, "Diminuito");
    EXPECT_VOCE(p, 19, "0,75");
    EXPECT_VOCE(p, 20, "3");

    const auto f = voci("FISSO");
    EXPECT_VOCE(f, 16, "Fisso (5,500)");
    for (int n : {17, 18, 19, 20})
        EXPECT_SENZA(f, n);

    // Points and floor without a value: an empty text, not a missing one.
    const auto s = voci("SENZAPUNTI");
    EXPECT_VOCE(s, 19, "");
    EXPECT_VOCE(s, 20, "");

    const auto n = voci("NESSUNA");
    EXPECT_SENZA(n, 17);
    EXPECT_VOCE(n, 28, "360");
    EXPECT_VOCE(n, 29, "Mesi tutti di 30 gg. convenzionali (360/360)");
}

// Items 22 to 27 repeat items 15 to 20 for the debtor, read from the fields ending in _Deb. DEB
// leaves the creditor on legal interest, so a mix-up of the two sides would show as "Legale" in
// item 22.
TEST_F(RaccoltaTest, DebtorSideAndUsury)
{
    caso("DEB", {{"TassoDebitore", 0},
                 {"TipoTasso_Deb", 1},
                 {"InteresseLegale_Deb", false},
                 {"TassoFisso_Deb", Variant::byte(0)},
                 {"TassoDaUtilizzare_19_1_9_Deb", "EURIBOR"},
                 {"Euribor_Giorni_Deb", "365"},
                 {"Euribor_Colonna_Deb", "3 mesi"},
                 {"Euribor_Frequenza_Deb", "trimestrale"},
                 {"TipoVariazioneTasso_Deb", 2},
                 {"VariazioneTasso_Deb", Variant::currency(1)}});
    // The category holds double quotes and an apostrophe, characters that end a text literal in
    // SQL. Item 33 must bring them back unchanged.
    caso("USURA", {{"TipoTasso", 1},
                   {"InteresseLegale", false},
                   {"TassoFisso", Variant::byte(1)},
                   {"VerificaUsura", 0},
                   {"SuperamentoSoglia", 1},
                   {"CategoriaOperazione", "Aperture di credito in c/c \"oltre 5.000\" dell'anno"}});
    caso("ERR", {{"TipoTasso", 1}, {"VerificaUsura", 0}, {"CategoriaOperazione", "#ERR#"}});
    caso("RIMBORSI", {{"TipoTasso", 1},
                      {"InteresseLegale", false},
                      {"TassoDaUtilizzare_19_1_9", "RIMBORSI"},
                      {"VerificaUsura", 0},
                      {"SuperamentoSoglia", 0},
                      {"CategoriaOperazione", "Mutui"}});
    // Anatocismo is 2 so that a choice has really been made; item 30 must still stay without text
    // for this family.
    caso("INPS", {{"TipoTasso", 1},
                  {"InteresseLegale", false},
                  {"TassoDaUtilizzare_19_1_9", "INPS"},
                  {"Anatocismo", 2}});
    ricostruisci();

    const auto d = voci("DEB");
    EXPECT_VOCE(d, 21, "Si");
    EXPECT_VOCE(d, 22, "Convenzionale");
    EXPECT_VOCE(d, 23, "Variabile");
    EXPECT_VOCE(d, 24, "Euribor 365/a 3 mesi/trimestrale");
    EXPECT_VOCE(d, 25, "Diminuito");
    EXPECT_VOCE(d, 26, "1");
    EXPECT_SENZA(d, 27);
    EXPECT_VOCE(d, 28, "365"); // the creditor side has no family: GiorniInAnno

    const auto u = voci("USURA");
    EXPECT_VOCE(u, 31, "Si");
    // SuperamentoSoglia 1 gives this text and 0 gives the notice seen in RIMBORSI.
    EXPECT_VOCE(u, 32, "Sost. tasso-soglia a tasso convenzionale");
    EXPECT_VOCE(u, 33, "Aperture di credito in c/c \"oltre 5.000\" dell'anno");
    EXPECT_SENZA(voci("ERR"), 33);
    const auto r = voci("RIMBORSI");
    // The three usury items have separate conditions: item 31 is dropped for this family while 32
    // and 33 keep their texts.
    EXPECT_SENZA(r, 31); // tax families have no usury check
    EXPECT_VOCE(r, 32, "Mostra solo un avviso");
    EXPECT_VOCE(r, 33, "Mutui");
    EXPECT_SENZA(voci("INPS"), 30);
}

// NULLA has nearly every answer null at once, which shows the plain outcome of each item. MISTO
// mixes nulls with set fields, to show when a condition is still decided and when it is not.
TEST_F(RaccoltaTest, FieldsWithoutValue)
{
    // Every answer left without a value.
    Campi vuoti;
    for (const char *c : {"Euro",
                          "Capitale",
                          "CapitaleE",
                          "Precetto",
                          "PrecettoE",
                          "DataInizio",
                          "DataFine",
                          "TipoCredito",
                          "PrimoGiornoProduttivo",
                          "MaggiorDanno",
                          "RivalutazioneSuCapitale",
                          "RivalutazioneSoloSuCapitale",
                          "TipoTasso",
                          "InteresseLegale",
                          "TassoFisso",
                          "TassoDebitore",
                          "TipoTasso_Deb",
                          "InteresseLegale_Deb",
                          "TassoFisso_Deb",
                          "GiorniInAnno",
                          "MesiDi30GG",
                          "Anatocismo",
                          "VerificaUsura",
                          "SuperamentoSoglia",
                          "Euribor_Giorni",
                          "Euribor_Colonna",
                          "Euribor_Frequenza"})
        vuoti << qMakePair(QString::fromLatin1(c), Variant());
    // The nulls have to be written explicitly. Left out of the list, a field such as Euro or
    // TipoCredito would keep the default that caso writes first.
    caso("NULLA", vuoti);
    // Undecided parts inside a condition that is still decided by another part.
    caso("MISTO", {{"TipoCredito", Variant()},
                   {"RivalutazioneSuCapitale", true},
                   {"MaggiorDanno", Variant()},
                   {"RivalutazioneEInteressi", true},
                   {"CalcoloSuCapitaleRivalutato", Variant()},
                   {"InteresseLegale", false},
                   {"TassoFisso", Variant()},
                   {"TipoTasso", 1},
                   {"TassoDaUtilizzare_19_1_9", "EURIBOR"},
                   {"Euribor_Colonna", Variant()},
                   {"VerificaUsura", Variant()}});
    ricostruisci();

    const auto n = voci("NULLA");
    // A case without answers still gets all its rows. With the count settled, the checks below
    // speak of null values and not of absent rows.
    ASSERT_EQ(n.size(), 34);
    EXPECT_SENZA(n, 0); // lire amount without value
    EXPECT_SENZA(n, 2);
    EXPECT_SENZA(n, 4);
    EXPECT_VOCE(n, 5, "No");
    EXPECT_SENZA(n, 6);
    EXPECT_SENZA(n, 7);
    // The second text of a lone Yes/No choice; the defaults, with RivalutazioneSoloSuCapitale
    // true, give "Solo capitale".
    EXPECT_VOCE(n, 8, "Capitale + Accessori");
    EXPECT_SENZA(n, 9);
    EXPECT_SENZA(n, 15);
    EXPECT_SENZA(n, 16);      // "not InteresseLegale" undecided
    EXPECT_VOCE(n, 21, "No"); // comparison choice: last text
    EXPECT_SENZA(n, 28);
    EXPECT_SENZA(n, 29);
    EXPECT_SENZA(n, 30);
    EXPECT_SENZA(n, 31);

    const auto m = voci("MISTO");
    EXPECT_VOCE(m, 10, "Si"); // RSC and not MaggiorDanno: a Null written there is kept as No
    EXPECT_VOCE(m, 11, "Sul capitale puro"); // lone Yes/No without value: the second text
    EXPECT_SENZA(m, 12);
    EXPECT_VOCE(m, 16, "Variabile"); // TipoTasso 1 decides, TassoFisso null: last text
    EXPECT_SENZA(m, 17);             // TassoFisso <> 1 undecided
    EXPECT_VOCE(m, 28, "365");
    EXPECT_VOCE(m, 31, "No"); // the condition holds; VerificaUsura without value: last text
}

// A second rebuild on an unchanged archive ends exactly as the first; a
// changed, a removed, an added case and damaged rows are all put right.
TEST_F(RaccoltaTest, RepeatedRebuildFollowsEveryChange)
{
    // The capitals run from 100 for K0 to 600 for K5, so an amount also tells which case it came
    // from: K2 has 100 * 3 = 300.
    for (int i = 0; i < 6; ++i)
        caso(QStringLiteral("K%1").arg(i), {{"CapitaleE", 100.0 * (i + 1)}});
    ricostruisci();
    // A rebuild that added rows without clearing the former ones would leave 2 * 204 = 408 here
    // instead of 204.
    ricostruisci();
    EXPECT_EQ(righe(), 6 * 34);
    EXPECT_VOCE(voci("K2"), 0, "€. 300,00");

    db->Execute("UPDATE Dati SET CapitaleE = 42 WHERE Chiave = 'K2';");
    db->Execute("DELETE * FROM Dati WHERE Chiave = 'K3';");
    // One case deleted and one added keep the total at six, which is why the row count expected
    // after the rebuild is again 6 * 34 = 204.
    caso("K9", {});
    // The row removed for K4 holds a null in this case, so no text could reveal its loss; the
    // count of 34 does.
    db->Execute("DELETE * FROM RaccoltaInformazioni WHERE Chiave = 'K4' AND Pannello = 7;");
    db->Execute("UPDATE RaccoltaInformazioni SET Valore = 'alterato' WHERE Chiave = 'K5' AND Pannello = 0;");
    auto rs = db->OpenRecordset("RaccoltaInformazioni", dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField("Chiave", Variant("K1"));
    rs->SetField("Pannello", Variant::integer(34)); // the case window's 35-item layout
    rs->Update();
    rs->AddNew();
    rs->SetField("Pannello", Variant::integer(0)); // no key at all
    rs->Update();
    rs->Close();

    ricostruisci();
    // The row without a key is noticed by this count alone, since voci looks rows up by Chiave.
    EXPECT_EQ(righe(), 6 * 34);
    EXPECT_VOCE(voci("K2"), 0, "€. 42,00");
    EXPECT_TRUE(voci("K3").isEmpty());
    EXPECT_EQ(voci("K9").size(), 34);
    EXPECT_EQ(voci("K4").size(), 34);
    EXPECT_VOCE(voci("K5"), 0, "€. 600,00");
    EXPECT_EQ(voci("K1").size(), 34);
    EXPECT_FALSE(voci("K1").contains(34));
}

// Case A is summarised first, so there are former rows to lose. Dropping a column that the summary
// reads then makes the second rebuild fail while B is waiting to be added.
TEST_F(RaccoltaTest, FailureRollsBackAndKeepsFormerRows)
{
    caso("A", {});
    ricostruisci();
    ASSERT_EQ(righe(), 34);
    caso("B", {});
    db->Execute("ALTER TABLE Dati DROP COLUMN CategoriaOperazione;");
    try {
        ricostruisci();
        FAIL() << "the rebuild should fail without CategoriaOperazione";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::ItemNotFound);
    }
    // A transaction left open by the failure would show as a level above 0 and would swallow the
    // work that follows.
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);
    // 34 means that A's rows are back and none of B's were kept; 0 would mean the clearing had
    // stayed, 68 that the rebuild had gone through.
    EXPECT_EQ(righe(), 34);
    EXPECT_EQ(voci("A").size(), 34);
}

} // namespace
