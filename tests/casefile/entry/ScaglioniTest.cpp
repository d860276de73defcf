// The band editor's rules: which brackets count, the next minimum, open
// brackets, the period commands and the commit into `Scaglioni`.

#include "casefile/entry/EditorScaglioni.h"

#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace entry;

namespace
{
// Stands in for the dialogs of the editor: each warning, question and correction request is
// appended to a list instead of being shown, so a test reads back both the words and how often
// they came. A question gets the value of `risposta`, Yes unless the test changes it.
class ServiziProvaScaglioni : public ServiziScaglioni
{
  public:
    QStringList attenzione, domande;
    bool risposta = true;
    QStringList correzioni;
    void MsgAttenzione(const QString &t) override { attenzione << t; }
    bool Domanda(const QString &t) override
    {
        domande << t;
        return risposta;
    }
    void CorrezioneDataFinale(const QString &d) override { correzioni << d; }
};
} // namespace

class EditorScaglioniTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        // The tables and `dbArchivio` must be in place before `Carica`, which reads the bands
        // already stored, as the reload in the last test shows.
        CreaTabelleArchivio(*db);
        dbArchivio = db;
        editor.dataInizioPratica = QStringLiteral("01-01-2020");
        editor.dataFinePratica = QStringLiteral("31-12-2021");
        editor.Carica();
    }
    void TearDown() override
    {
        // `dbArchivio` is a global that outlives the fixture: without this reset it would still
        // hold the database when `dir`, the folder of its file, is destroyed.
        dbArchivio.reset();
        db.reset();
    }
    // Types the pairs into the brackets from the first one on, leaving the brackets beyond the
    // list as they were. `MassimoCambiato` runs after each maximum is written because it proposes
    // the next bracket's minimum from it.
    void fasce(std::initializer_list<std::pair<double, double>> massimiTassi)
    {
        int k = 0;
        for (auto [massimo, tasso] : massimiTassi) {
            editor.fasce[size_t(k)].massimo = massimo;
            editor.fasce[size_t(k)].tasso = tasso;
            editor.MassimoCambiato(k);
            ++k;
        }
    }
    // Enters a whole period up to `al`; its start is whatever `txtDal` holds, so calls must follow
    // the order of the periods. A failed ASSERT leaves only this helper: the calling test goes on.
    void periodo(const char *al, std::initializer_list<std::pair<double, double>> f)
    {
        editor.txtAl = QString::fromLatin1(al);
        fasce(f);
        ASSERT_TRUE(editor.Prosegui());
    }

    TempDir dir;
    dao::DatabasePtr db;
    ServiziProvaScaglioni servizi;
    // Declared after `servizi`, to which it is bound. The final `false` picks the side stored with
    // `TassoDebitore` = False, which the commit test queries.
    EditorScaglioni editor{servizi, QStringLiteral("000001220200001"), false};
};

TEST_F(EditorScaglioniTest, BracketsCountWhileMaximaRiseAndRatesArePositive)
{
    struct Caso {
        std::initializer_list<std::pair<double, double>> f;
        int valide;
    };
    // The arrays behind these initializer lists last as long as `casi`; a `Caso` copied out to
    // outlive it would point to dead storage.
    const Caso casi[] = {
        {{{10000, 5}, {50000, 4}, {30000, 3}}, 2}, // third maximum not above the second
        {{{10000, 5}, {50000, 0}, {90000, 3}}, 1}, // rate 0 on bracket 2 drops it and those after
        {{{0, 5}, {50000, 4}}, 0},
        {{{10000, 5}, {20000, 4}, {30000, 3}, {40000, 2}}, 4},
    };
    for (const Caso &c : casi) {
        // `fasce` writes just the brackets it is given, so without this step a short row would be
        // counted together with what the previous row left behind.
        editor.Annulla();
        fasce(c.f);
        // The count stops at the first bracket that fails: the third row gives 0 although its
        // second bracket, 50000 at 4, would be valid by itself.
        EXPECT_EQ(editor.FasceValide(), c.valide);
    }
}

TEST_F(EditorScaglioniTest, NextMinimumAndOpenBracket)
{
    EXPECT_EQ(editor.txtDal, QStringLiteral("01-01-2020"));
    EXPECT_TRUE(editor.euro); // from 2001 the euro
    EXPECT_DOUBLE_EQ(editor.fasce[0].minimo, 0.01);
    fasce({{1500, 5}});
    // One cent above the previous maximum, 1500 + 0.01; in lire the step is one whole lira, hence
    // 1000001 below.
    EXPECT_DOUBLE_EQ(editor.fasce[1].minimo, 1500.01);
    editor.ClicValuta(false);
    EXPECT_DOUBLE_EQ(editor.fasce[0].minimo, 1);
    editor.fasce[0].massimo = 1000000;
    editor.MassimoCambiato(0);
    EXPECT_DOUBLE_EQ(editor.fasce[1].minimo, 1000001);
    editor.ClicValuta(true);

    // A value in the bracket after the one about to be opened, to prove that opening it clears
    // what follows.
    editor.fasce[2].massimo = 5;
    // Works as a toggle on the second bracket: the first call sets the open maximum and disables
    // the later brackets, the second call below sets the maximum back to 0 and enables them again.
    editor.SenzaMassimo(1);
    EXPECT_DOUBLE_EQ(editor.fasce[1].massimo, EditorScaglioni::MASSIMO_APERTO);
    EXPECT_FALSE(editor.fasce[0].pulsanteAbilitato);
    EXPECT_FALSE(editor.fasce[2].abilitata);
    EXPECT_FALSE(editor.fasce[3].abilitata);
    EXPECT_DOUBLE_EQ(editor.fasce[2].massimo, 0);
    EXPECT_DOUBLE_EQ(editor.fasce[2].minimo, 0);
    editor.MassimoCambiato(1); // the open maximum proposes nothing
    EXPECT_DOUBLE_EQ(editor.fasce[2].minimo, 0);
    editor.SenzaMassimo(1);
    EXPECT_DOUBLE_EQ(editor.fasce[1].massimo, 0);
    EXPECT_TRUE(editor.fasce[2].abilitata);
}

TEST_F(EditorScaglioniTest, PeriodsFollowOneAnotherAndEndDateIsChecked)
{
    editor.txtAl = QStringLiteral("  -  -    ");
    fasce({{10000, 5}});
    EXPECT_FALSE(editor.Prosegui());
    // `value(0)` yields an empty string when no warning came, so the check fails instead of
    // indexing past the end of the list.
    EXPECT_EQ(servizi.attenzione.value(0),
              QStringLiteral("La data finale del periodo\rdi riferimento non può essere vuota"));
    EXPECT_TRUE(editor.righe.isEmpty());
    EXPECT_DOUBLE_EQ(editor.fasce[0].massimo, 10000); // fields kept

    periodo("30-06-2020", {{10000, 5}, {50000, 4}});
    ASSERT_EQ(editor.righe.size(), 2);
    EXPECT_EQ(editor.righe[0].dal, QStringLiteral("01-01-2020"));
    EXPECT_EQ(editor.righe[0].minimo, QStringLiteral("€. 0,01"));
    EXPECT_EQ(editor.righe[1].minimo, QStringLiteral("€. 10.000,01"));
    // Only the first row of a period carries its dates; a blank `dal` marks a further bracket of
    // the same period.
    EXPECT_TRUE(editor.righe[1].dal.isEmpty());
    EXPECT_EQ(editor.txtDal, QStringLiteral("01-07-2020"));

    // An end date before the start of the period is refused.
    editor.txtAl = QStringLiteral("30-06-2020");
    EXPECT_FALSE(editor.ConvalidaAl());
    // After the case end date: No puts the case end date back.
    servizi.risposta = false;
    editor.txtAl = QStringLiteral("31-01-2022");
    EXPECT_TRUE(editor.ConvalidaAl());
    EXPECT_EQ(editor.txtAl, QStringLiteral("31-12-2021"));
    // Yes opens the correction with the typed date and keeps it.
    servizi.risposta = true;
    editor.txtAl = QStringLiteral("31-01-22  "); // as the masked box holds a two-digit year
    EXPECT_TRUE(editor.ConvalidaAl());
    EXPECT_EQ(editor.txtAl, QStringLiteral("31-01-2022"));
    // A single entry: the earlier No put the case end date back without opening the correction.
    EXPECT_EQ(servizi.correzioni, QStringList{QStringLiteral("31-01-2022")});
}

TEST_F(EditorScaglioniTest, DeleteOnlyTheLastPeriodAndEditInPlace)
{
    periodo("30-06-2020", {{10000, 5}});
    periodo("31-12-2020", {{10000, 4}, {20000, 3}, {30000, 2}});
    ASSERT_EQ(editor.righe.size(), 4);
    editor.selezionata = 0;
    editor.Cancella();
    EXPECT_TRUE(servizi.attenzione.value(0).startsWith(
        QStringLiteral("Non è possibile cancellare un inserimento intermedio.")));
    // The refusal also moves the selection to the last row, 3, which belongs to the one period
    // that can be deleted.
    EXPECT_EQ(editor.selezionata, 3);
    EXPECT_EQ(editor.righe.size(), 4);

    editor.selezionata = 2; // second line of the last period
    // Any row of the last period stands for all of it: its three rows go, 4 - 3 = 1, and `txtDal`
    // returns to the start of the deleted period.
    editor.Cancella();
    EXPECT_EQ(
        servizi.domande.value(0),
        QStringLiteral(
            "Si conferma l'eliminazione degli scaglioni\rindicati per il periodo 01-07-2020 - 31-12-2020?"));
    EXPECT_EQ(editor.righe.size(), 1);
    EXPECT_EQ(editor.txtDal, QStringLiteral("01-07-2020"));

    // Edit the first period: it is loaded, then appended again.
    periodo("31-12-2020", {{10000, 4}});
    editor.selezionata = 0;
    editor.Modifica();
    EXPECT_FALSE(editor.bNuovoPeriodo);
    EXPECT_TRUE(editor.alBloccato);
    EXPECT_EQ(editor.txtAl, QStringLiteral("30-06-2020"));
    EXPECT_DOUBLE_EQ(editor.fasce[0].massimo, 10000);
    EXPECT_DOUBLE_EQ(editor.fasce[0].tasso, 5);
    editor.fasce[0].tasso = 6;
    ASSERT_TRUE(editor.Prosegui());
    // Still two rows, because the edited period was replaced and not duplicated. It now stands
    // last, so the order of `righe` is not always by date.
    ASSERT_EQ(editor.righe.size(), 2);
    EXPECT_EQ(editor.righe[0].dal, QStringLiteral("01-07-2020"));
    EXPECT_EQ(editor.righe[1].dal, QStringLiteral("01-01-2020"));
    EXPECT_EQ(editor.righe[1].tasso, QStringLiteral("6,00"));
}

TEST_F(EditorScaglioniTest, CommitReplacesTheSideAndConvertsLire)
{
    // 1,000,000 lire = 516.46 euro (1,000,000 / 1936.27 = 516.4569...).
    editor.ClicValuta(false);
    periodo("30-06-2020", {{1000000, 5}});
    // Written straight into the row, since the commit takes the amounts from the row's text; the
    // proposed minimum of L. 1 would not show the conversion.
    editor.righe[0].minimo = QStringLiteral("L. 1.000.000");
    // A stored debtor band of the case and a band of another case stay.
    db->Execute(QStringLiteral(
        "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, Tasso, Valuta, "
        "TassoDebitore) VALUES (7, \"000001220200001\", #01/01/2020#, #12/31/2020#, 9, \"E\", True);"));
    // Same side as the one committed, so only its `Chiave` keeps this band from being replaced;
    // band 7 has the same `Chiave` and is kept by its side.
    db->Execute(QStringLiteral(
        "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, Tasso, Valuta, "
        "TassoDebitore) VALUES (8, \"000009920200001\", #01/01/2020#, #12/31/2020#, 9, \"E\", False);"));
    ASSERT_TRUE(editor.Termina());
    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni WHERE Chiave = \"000001220200001\" And "
                                         "TassoDebitore = False;"),
                          dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("ImportoMinimo")).toDouble(), 1000000);
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("ImportoMinimoE")).toDouble(), 516.46);
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("ImportoMassimoE")).toDouble(), 516.46);
    EXPECT_EQ(rs->Fields(QStringLiteral("Valuta")).toString(), QStringLiteral("L"));
    // One past the highest number in the table, 8, even though that band belongs to another case.
    EXPECT_EQ(rs->Fields(QStringLiteral("IDScaglione")).toInt(), 9);
    rs->Close();
    auto tutte =
        db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Scaglioni;"), dao::RecordsetType::Snapshot);
    // The two bands inserted above plus the one committed.
    EXPECT_EQ(tutte->Fields(0).toInt(), 3);

    // Reloaded: the period comes back in lire; emptied and committed, the side has no band.
    EditorScaglioni altro(servizi, QStringLiteral("000001220200001"), false);
    altro.dataInizioPratica = editor.dataInizioPratica;
    altro.Carica();
    ASSERT_EQ(altro.righe.size(), 1);
    EXPECT_EQ(altro.righe[0].massimo, QStringLiteral("L. 1.000.000"));
    EXPECT_EQ(altro.txtDal, QStringLiteral("01-07-2020"));
    altro.CancellaTutto();
    ASSERT_TRUE(altro.Termina());
    auto dopo =
        db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Scaglioni;"), dao::RecordsetType::Snapshot);
    // Committing no rows still removes the side's stored band, 3 - 1 = 2, and leaves bands 7 and
    // 8.
    EXPECT_EQ(dopo->Fields(0).toInt(), 2);
}
