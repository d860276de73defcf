// The band editor window offscreen, typed into as the user does: boxes
// reached by clicks, their text selected and typed over, buttons clicked.

#include "FinestraPratica.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "common/ui/Guida.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace
{
const QString kChiave = QStringLiteral("000001220000001");

class FinestraScaglioni : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
    }
    void TearDown() override
    {
        w.reset();
        dbArchivio.reset();
        db.reset();
    }
    // The creditor bands of a case from `inizio` to `fine`.
    void apri(const QString &inizio, const QString &fine)
    {
        w = std::make_unique<Scaglioni>(kChiave, false);
        w->ImpostaDatePratica(inizio, fine);
        w->Carica();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // A click in the box, its text selected, the new text typed.
    void scrivi(QLineEdit *box, const QString &testo)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : testo)
            QTest::keyClick(box, c.toLatin1());
    }
    void clic(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    QList<QList<QVariant>> bande()
    {
        QList<QList<QVariant>> out;
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT DataInizio, DataFine, ImportoMinimo, ImportoMassimo, "
                                             "ImportoMassimoE, Tasso, Valuta FROM Scaglioni "
                                             "ORDER BY IDScaglione;"),
                              dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            QList<QVariant> r;
            r << rs->Fields(0).toDate() << rs->Fields(1).toDate();
            for (int i = 2; i < 6; ++i)
                r << rs->Fields(i).toDouble();
            r << rs->Fields(6).toString();
            out << r;
        }
        return out;
    }

    TempDir dir;
    dao::DatabasePtr db;
    Dialoghi dialoghi;
    std::unique_ptr<Scaglioni> w;
};
} // namespace

TEST_F(FinestraScaglioni, LireMaximaOneUnitApartMakeTwoBrackets)
{
    apri(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2002"));
    EXPECT_TRUE(w->optLire->isChecked());
    EXPECT_EQ(w->txtDal->text(), QStringLiteral("01-01-2000"));
    scrivi(w->txtAl, QStringLiteral("31122000"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("100000000"));
    scrivi(w->txtTasso[0], QStringLiteral("5"));
    EXPECT_EQ(w->txtImportoMinimo[1]->text(), QStringLiteral("L 100.000.001"));
    scrivi(w->txtImportoMassimo[1], QStringLiteral("100000004"));
    scrivi(w->txtTasso[1], QStringLiteral("4"));
    clic(w->cmdTermina);
    EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Euro maxima: 100.000.000 / 1936,27 = 51.645,6899 and
    // 100.000.004 / 1936,27 = 51.645,6920, both 51.645,69 to the cent.
    const QDate dal(2000, 1, 1), al(2000, 12, 31);
    EXPECT_EQ(bande(), (QList<QList<QVariant>>{
                           {dal, al, 1.0, 100000000.0, 51645.69, 5.0, QStringLiteral("L")},
                           {dal, al, 100000001.0, 100000004.0, 51645.69, 4.0, QStringLiteral("L")},
                       }));
}

TEST_F(FinestraScaglioni, APeriodEndingBeforeItStartsIsRefused)
{
    apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2012"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000"));
    scrivi(w->txtTasso[0], QStringLiteral("5"));
    for (QPushButton *b : {w->cmdProsegui, w->cmdTermina}) {
        dialoghi.testi.clear();
        scrivi(w->txtAl, QStringLiteral("31122009"));
        clic(b);
        ASSERT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(dialoghi.testi[0],
                  QStringLiteral("La data finale del periodo\nnon può essere anteriore alla data iniziale"));
        EXPECT_EQ(w->grdScaglioni->rowCount(), 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->txtAl);
        EXPECT_EQ(w->txtTasso[0]->text(), QStringLiteral("5,00")); // the fields kept
    }
    // Leaving the box by the keyboard checks it too.
    dialoghi.testi.clear();
    QTest::keyClick(w->txtAl, Qt::Key_Return);
    ASSERT_EQ(dialoghi.testi.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->txtAl);
    EXPECT_TRUE(bande().isEmpty());

    // A date that is no date is refused with its own warning.
    dialoghi.testi.clear();
    scrivi(w->txtAl, QStringLiteral("3113"));
    clic(w->cmdProsegui);
    EXPECT_EQ(dialoghi.testi.value(0), QStringLiteral("La data finale del periodo\nnon è una data valida"));
    EXPECT_EQ(w->grdScaglioni->rowCount(), 0);

    // The right date goes through.
    dialoghi.testi.clear();
    scrivi(w->txtAl, QStringLiteral("31122010"));
    clic(w->cmdProsegui);
    EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    ASSERT_EQ(w->grdScaglioni->rowCount(), 1);
    EXPECT_EQ(w->txtDal->text(), QStringLiteral("01-01-2011"));
}

TEST_F(FinestraScaglioni, OpenEndedBracketKeepsTheRatesOfTheLaterOnes)
{
    apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2012"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000"));
    scrivi(w->txtTasso[0], QStringLiteral("5"));
    scrivi(w->txtImportoMassimo[1], QStringLiteral("5000"));
    scrivi(w->txtTasso[1], QStringLiteral("4"));
    scrivi(w->txtImportoMassimo[2], QStringLiteral("9000"));
    scrivi(w->txtTasso[2], QStringLiteral("3"));
    scrivi(w->txtTasso[3], QStringLiteral("2"));
    clic(w->cmdSenzaMassimo[1]);
    EXPECT_EQ(w->txtImportoMassimo[1]->text(), QStringLiteral("€ 999.999.999.999,99"));
    EXPECT_EQ(w->cmdSenzaMassimo[1]->text(), QStringLiteral("Importo massimo\nnon predefinito"));
    EXPECT_FALSE(w->cmdSenzaMassimo[0]->isEnabled());
    for (int k : {2, 3}) {
        EXPECT_EQ(w->txtImportoMassimo[size_t(k)]->text(), QStringLiteral("€ 0,00"));
        EXPECT_FALSE(w->txtImportoMassimo[size_t(k)]->isEnabled());
        EXPECT_FALSE(w->txtTasso[size_t(k)]->isEnabled());
        EXPECT_FALSE(w->cmdSenzaMassimo[size_t(k)]->isEnabled());
    }
    EXPECT_EQ(w->txtTasso[2]->text(), QStringLiteral("3,00"));
    EXPECT_EQ(w->txtTasso[3]->text(), QStringLiteral("2,00"));
    EXPECT_EQ(w->txtImportoMinimo[2]->text(), QStringLiteral("€ 0,00"));

    clic(w->cmdSenzaMassimo[1]);
    EXPECT_EQ(w->txtImportoMassimo[1]->text(), QStringLiteral("€ 0,00"));
    EXPECT_TRUE(w->txtTasso[2]->isEnabled());
    EXPECT_EQ(w->txtTasso[2]->text(), QStringLiteral("3,00"));
    EXPECT_EQ(w->txtTasso[3]->text(), QStringLiteral("2,00"));
}

TEST_F(FinestraScaglioni, BoxesTakeOnlyFiguresWithinTheirLimits)
{
    apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2012"));
    struct Caso {
        QLineEdit *box;
        const char *digitato;
        const char *testo;
    };
    const Caso casi[] = {
        {w->txtImportoMinimo[0], "-25", "25"},
        {w->txtImportoMinimo[0], "12345678901234", "123456789012"},   // up to 999.999.999.999
        {w->txtImportoMassimo[0], "12345678901234", "1234567890123"}, // up to 9.999.999.999.999
        {w->txtImportoMassimo[0], "10,555", "10,55"},
        {w->txtTasso[0], "150", "15"},
        {w->txtTasso[0], "99,999", "99,99"},
        {w->txtTasso[0], "abc-7", "7"},
    };
    for (const Caso &c : casi) {
        scrivi(c.box, QString::fromLatin1(c.digitato));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.testo)) << c.digitato;
    }
    // In lire no decimals: typed ones round to whole lire, never run into the number.
    clic(w->cmdAnnulla);
    QTest::mouseClick(w->optLire, Qt::LeftButton);
    ASSERT_TRUE(w->optLire->isChecked());
    Dialoghi dialoghi;
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000,5"));
    QTest::keyClick(w->txtImportoMassimo[0], Qt::Key_Tab);
    EXPECT_EQ(w->txtImportoMassimo[0]->text(), QStringLiteral("L 1.001"));
    EXPECT_EQ(dialoghi.testi, QStringList{QStringLiteral("Le lire non hanno decimali: importo arrotondato a L. 1.001")});
}

TEST_F(FinestraScaglioni, LimitsTypedInEuroAreStoredAsTheyShowInLire)
{
    // 1.000,55 typed in euro, then the period set in lire: the box shows
    // whole lire, and the band is stored with what it shows.
    apri(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2002"));
    QTest::mouseClick(w->optEuro, Qt::LeftButton);
    scrivi(w->txtAl, QStringLiteral("31122000"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000,55"));
    scrivi(w->txtTasso[0], QStringLiteral("5"));
    QTest::mouseClick(w->optLire, Qt::LeftButton);
    ASSERT_TRUE(w->optLire->isChecked());
    EXPECT_EQ(w->txtImportoMassimo[0]->text(), QStringLiteral("L 1.001"));
    clic(w->cmdTermina);
    EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    // 1.001 lire / 1936,27 = 0,516973 -> 0,52 euro.
    const QList<QList<QVariant>> b = bande();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0][3].toDouble(), 1001.0);
    EXPECT_EQ(b[0][4].toDouble(), 0.52);
    EXPECT_EQ(b[0][6].toString(), QStringLiteral("L"));
}

TEST_F(FinestraScaglioni, AFailedCommitLeavesTheStoredBandsAsTheyWere)
{
    db->Execute(
        QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                       "ImportoMassimo, ImportoMinimoE, ImportoMassimoE, Tasso, Valuta, TassoDebitore) "
                       "VALUES (1, ?, #01/01/2010#, #12/31/2010#, 0.01, 1000, 0.01, 1000, 6, \"E\", False);"),
        {dao::Variant(kChiave)});
    // The engine refuses the second new row, after the old one was deleted.
    char *msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db->handle(),
                           "CREATE TRIGGER guasto BEFORE INSERT ON Scaglioni WHEN NEW.Tasso = 3 "
                           "BEGIN SELECT RAISE(ABORT, 'guasto iniettato'); END;",
                           nullptr, nullptr, &msg),
              SQLITE_OK)
        << (msg ? msg : "");
    const auto prima = bande();
    ASSERT_EQ(prima.size(), 1);

    apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2012"));
    ASSERT_EQ(w->grdScaglioni->rowCount(), 1);
    EXPECT_EQ(w->txtDal->text(), QStringLiteral("01-01-2011"));
    scrivi(w->txtAl, QStringLiteral("31122011"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000"));
    scrivi(w->txtTasso[0], QStringLiteral("3"));
    clic(w->cmdTermina);
    ASSERT_EQ(dialoghi.testi.size(), 1);
    EXPECT_TRUE(dialoghi.testi[0].startsWith(QStringLiteral("Gli scaglioni non sono stati registrati:")))
        << dialoghi.testi[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(bande(), prima);
}

TEST_F(FinestraScaglioni, HelpImageOpensTheManual)
{
    QStringList aperti;
    ImpostaMostraManuale([&](const QString &argomento) { aperti << argomento; });
    apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2012"));
    ASSERT_TRUE(w->imgHelp->isVisible());
    clic(w->imgHelp);
    ImpostaMostraManuale({});
    EXPECT_EQ(aperti, QStringList{"3416"});
    EXPECT_TRUE(dialoghi.testi.isEmpty());
}

// Enter on the currency options moves on as in every box of the window: it
// never opens the calendar, whichever option has the focus, also after a
// date typed in the end box.
TEST_F(FinestraScaglioni, EnterOnTheCurrencyMovesOnAndNeverOpensTheCalendar)
{
    apri(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2002"));
    scrivi(w->txtAl, QStringLiteral("31122000"));
    for (QRadioButton *o : {w->optEuro, w->optLire}) {
        SCOPED_TRACE(o->text().toStdString());
        dialoghi.testi.clear();
        QTest::mouseClick(o, Qt::LeftButton);
        ASSERT_TRUE(o->hasFocus());
        QTest::keyClick(o, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(o->hasFocus());
        EXPECT_TRUE(o->isChecked());
    }
    EXPECT_EQ(w->txtAl->text(), QStringLiteral("31-12-2000"));
}

// A box of the band editor holding a figure (a minimum the editor proposes,
// a maximum or a rate typed before) is typed over whole, as every box of a
// figure in the guided entry: the click that gives it the focus, left or
// right of the figure, selects the figure, and what is typed replaces it.
// A second click places the cursor, so a figure can still be mended.
TEST_F(FinestraScaglioni, AClickInABoxSelectsItsFigureSoTypingReplacesIt)
{
    apri(QStringLiteral("01-01-2020"), QStringLiteral("31-12-2020"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000"));
    scrivi(w->txtTasso[0], QStringLiteral("5"));
    QTest::keyClick(w->txtTasso[0], Qt::Key_Tab);
    // 1.000,00 + 0,01: the minimum proposed for the second band.
    ASSERT_TRUE(w->txtImportoMinimo[1]->text().endsWith(QStringLiteral("1.000,01")))
        << w->txtImportoMinimo[1]->text().toStdString();
    struct Caso {
        const char *nome;
        QLineEdit *box;
        bool aDestra;
        const char *digitato;
    };
    const Caso casi[] = {
        {"proposed minimum, click on the left", w->txtImportoMinimo[1], false, "2000"},
        {"proposed minimum, click on the right", w->txtImportoMinimo[1], true, "2000"},
        {"typed maximum, click on the right", w->txtImportoMassimo[0], true, "3000"},
        {"typed rate, click on the left", w->txtTasso[0], false, "7"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        w->imgHelp->setFocus();
        QCoreApplication::processEvents();
        ASSERT_FALSE(c.box->text().isEmpty());
        const QPoint punto(c.aDestra ? c.box->width() - 4 : 4, c.box->height() / 2);
        QTest::mouseClick(c.box, Qt::LeftButton, {}, punto);
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->selectedText(), c.box->text());
        QTest::keyClicks(c.box, QString::fromLatin1(c.digitato));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.digitato));
    }
    // A second click places the cursor: "1" typed before "7" makes 17.
    w->imgHelp->setFocus();
    QTest::mouseClick(w->txtTasso[0], Qt::LeftButton, {}, QPoint(4, w->txtTasso[0]->height() / 2));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(w->txtTasso[0], Qt::LeftButton, {}, QPoint(4, w->txtTasso[0]->height() / 2));
    EXPECT_FALSE(w->txtTasso[0]->hasSelectedText());
    QTest::keyClick(w->txtTasso[0], Qt::Key_Home);
    QTest::keyClicks(w->txtTasso[0], QStringLiteral("1"));
    EXPECT_TRUE(w->txtTasso[0]->text().startsWith(QStringLiteral("17")))
        << w->txtTasso[0]->text().toStdString();
}

// A figure pasted past a box's limit (200.000 digits copied by mistake, or
// one more than the limit) is refused whole and said to be too large, naming
// the box's limit; the box keeps what it held.
TEST_F(FinestraScaglioni, AFigurePastedPastTheLimitIsRefusedAsTooLarge)
{
    apri(QStringLiteral("01-01-2020"), QStringLiteral("31-12-2020"));
    scrivi(w->txtImportoMassimo[0], QStringLiteral("1000"));
    scrivi(w->txtTasso[0], QStringLiteral("5"));
    const struct {
        const char *nome;
        QLineEdit *box;
        QString incollato;
        const char *limite;
    } casi[] = {
        {"maximum, 200.000 digits", w->txtImportoMassimo[0], QString(200000, QLatin1Char('9')),
         "9.999.999.999.999,99"},
        {"maximum, one past the limit", w->txtImportoMassimo[0], QStringLiteral("10.000.000.000.000"),
         "9.999.999.999.999,99"},
        {"rate, 101", w->txtTasso[0], QStringLiteral("101"), "100"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        dialoghi.testi.clear();
        const QString prima = c.box->text();
        QGuiApplication::clipboard()->setText(c.incollato);
        c.box->setFocus();
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents(); // said once the paste is over
        EXPECT_EQ(dialoghi.testi,
                  QStringList{QStringLiteral("Il numero inserito è troppo grande: il massimo è ") +
                              QString::fromLatin1(c.limite)});
        EXPECT_EQ(c.box->text(), prima);
    }
}

// A band a restore brought in without a currency (Valuta empty, as a copy a
// disk damaged gives it) opens in the window and is committed as it was:
// its currency is the one its bounds beside its euro bounds tell, else its
// case's, and one nothing tells keeps its bounds and euro bounds as stored,
// never converted by the lire per euro. By each road out: OK (Termina).
TEST_F(FinestraScaglioni, ARestoredBandWithoutCurrencyOpensAndIsKeptAsItWas)
{
    struct Caso {
        const char *nome;
        const char *minimoE, *massimoE; // SQL
        const char *euroPratica;        // SQL: the case's Dati.Euro, or no case row
        const char *valutaVista;        // the grid's currency column
        const char *valutaScritta;      // stored after OK ("" : Null)
        double massimoEScritto;
    };
    const Caso casi[] = {
        // Bounds and euro bounds the same figures: euro.
        {"bounds tell euro", "1", "1000", nullptr, "E", "E", 1000},
        // Euro bounds the bounds over 1936,27 (1 and 1.000 lire): lire.
        {"bounds tell lire", "0.0005", "0.5165", nullptr, "L", "L", 0.5165},
        // No euro bounds: the case's currency.
        {"case in euro", "Null", "Null", "True", "E", "E", 1000},
        // Nothing tells: kept as it was.
        {"nothing tells", "Null", "Null", nullptr, "", "", 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db->Execute(QStringLiteral("DELETE * FROM Scaglioni"));
        db->Execute(QStringLiteral("DELETE * FROM Dati"));
        db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                                   "ImportoMassimo, ImportoMinimoE, ImportoMassimoE, Tasso, Valuta, TassoDebitore) "
                                   "VALUES (1, ?, #01/01/2010#, #12/31/2010#, 1, 1000, %1, %2, 6, Null, False);")
                        .arg(QLatin1String(c.minimoE), QLatin1String(c.massimoE)),
                    {dao::Variant(kChiave)});
        if (c.euroPratica)
            db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Euro) "
                                       "VALUES (2000, 12, 1, ?, %1);")
                            .arg(QLatin1String(c.euroPratica)),
                        {dao::Variant(kChiave)});
        apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2012"));
        ASSERT_EQ(w->grdScaglioni->rowCount(), 1);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w->grdScaglioni->item(0, 6) ? w->grdScaglioni->item(0, 6)->text() : QString(),
                  QLatin1String(c.valutaVista));
        clic(w->cmdTermina);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QLatin1Char('\n')).toStdString();
        auto rs = db->OpenRecordset(QStringLiteral("SELECT ImportoMinimo, ImportoMassimo, ImportoMassimoE, Valuta "
                                                   "FROM Scaglioni"),
                                    dao::RecordsetType::Snapshot);
        ASSERT_FALSE(rs->eof());
        EXPECT_DOUBLE_EQ(rs->Fields(0).toDouble(), 1);
        EXPECT_DOUBLE_EQ(rs->Fields(1).toDouble(), 1000);
        EXPECT_NEAR(dao::nzDouble(rs->Fields(2)), c.massimoEScritto, 0.005);
        EXPECT_EQ(dao::nzString(rs->Fields(3)), QLatin1String(c.valutaScritta));
        rs.reset();
        w.reset();
        dialoghi.testi.clear();
    }
}
