// The start-up work without windows: names, network switch, the archive that
// a first start creates, the folders by installation mode, the desktop size
// of the saved window geometry, the stale-data label and the pictures chosen
// by screen width.

#include "startup/avvio/Avvio.h"
#include "casefile/management/RaccoltaInformazioni.h"
#include "common/core/PosizioneFinestre.h"
#include "common/core/Sicurezza.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/Ini.h"
#include "platform/sys/Settings.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"
#include "CasaDiProva.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class AvvioTest : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        // As the program registers it before its start window.
        RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
    }
    void TearDown() override
    {
        RegistraRicostruzioneTestiPratiche({});
        CasaDiProva::TearDown();
    }

    // A case archive without reference rows, quick to make.
    void archivioVuoto(const QString &cartella)
    {
        QDir().mkpath(cartella);
        auto db = dao::Database::create(cartella + "/VestroRiv.mdb", ChiaveDatabase());
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        db->close();
    }

    QString finestre(const QString &sezione, const QString &chiave)
    {
        Ini ini;
        ini.setIniFile(PercorsoFinestreIni());
        return ini.GetItemValue(sezione, chiave, QString());
    }
    void scriviFinestre(const QString &sezione, const QString &chiave, const QString &valore)
    {
        Ini ini;
        ini.setIniFile(PercorsoFinestreIni());
        ini.WriteItemValue(sezione, chiave, valore);
    }

};

TEST(NomiProgramma, VersionTitleAndNames)
{
    ImpostaNomiProgramma(22, 0, 55);
    EXPECT_EQ(strTitoloVersione, "Vestro Zuzovirez v22.0.55");
    EXPECT_EQ(strTitoloMessaggi, "Vestro Zuzovirez e Rivalutazione");
    EXPECT_EQ(strNomeDatabase, "VestroRiv.mdb");
    EXPECT_EQ(strEdizione, "interessi");
    EXPECT_EQ(sys::applicationName(), "Vestro Zuzovirez");
    ImpostaServerAggiornamenti();
    EXPECT_FALSE(strServerAggiornamenti.isEmpty());
}

TEST_F(AvvioTest, NetworkSwitchIsExactlyOne)
{
    EXPECT_FALSE(LeggiModalitaRete()); // absent
    const struct {
        const char *valore;
        bool rete;
    } casi[] = {{"1", true}, {"0", false}, {"01", false}, {" 1", false}, {"True", false}, {"", false}};
    for (const auto &c : casi) {
        SaveSetting("Preferenze", "Rete", QString::fromLatin1(c.valore));
        EXPECT_EQ(LeggiModalitaRete(), c.rete) << c.valore;
    }
}

TEST_F(AvvioTest, OldManualTakesTheNewNameOnlyWhenAlone)
{
    const QString guida = programma.file("Guida");
    QDir().mkpath(guida);
    RinominaGuida(programma.path()); // no file: nothing, no error
    QFile(guida + "/Manuale.chm").open(QIODevice::WriteOnly);
    RinominaGuida(programma.path());
    EXPECT_FALSE(QFile::exists(guida + "/Manuale.chm"));
    EXPECT_TRUE(QFile::exists(guida + "/Zudadar_Azizuzoze.chm"));
    QFile(guida + "/Manuale.chm").open(QIODevice::WriteOnly);
    RinominaGuida(programma.path());
    EXPECT_TRUE(QFile::exists(guida + "/Manuale.chm"));
    EXPECT_TRUE(QFile::exists(guida + "/Zudadar_Azizuzoze.chm"));
}

TEST_F(AvvioTest, FirstLocalStartCreatesTheEncryptedArchive)
{
    InizializzaCostanti();
    ASSERT_EQ(strCartellaDati, QDir::homePath() + "/VestroDati/VestroInteressiDati");
    ASSERT_FALSE(QFile::exists(PercorsoArchivio()));
    ApriArchivi();
    ASSERT_TRUE(dbArchivio);
    EXPECT_TRUE(QFile::exists(PercorsoArchivio()));
    EXPECT_TRUE(dbArchivio->hasTable("Dati"));
    EXPECT_GT(ContaRecord(dbArchivio, "Tas_Lega"), 0); // supplied reference rows
    EXPECT_FALSE(dbScal);
    dbArchivio.reset();
    // The file is encrypted with the archive key.
    try {
        auto senza = dao::Database::open(PercorsoArchivio());
        senza->OpenRecordset("SELECT COUNT(*) FROM Dati;", dao::RecordsetType::Snapshot);
        FAIL() << "the archive opened without its key";
    } catch (const dao::DaoError &) {
    }
    // A second start opens what the first made.
    ApriArchivi();
    EXPECT_TRUE(dbArchivio->hasTable("Dati"));
}

TEST_F(AvvioTest, FoldersByInstallationModeAfterOpening)
{
    const QString server = casa.file("server/studio");
    archivioVuoto(server);
    SaveSetting("Preferenze", "Server", server);
    SaveSetting("Preferenze", "Modelli", "/opt/modelli");

    const struct {
        bool rete;
        QString dati;
        QString modelli;
        bool lavoro;
    } casi[] = {
        {false, QDir::homePath() + "/VestroDati/VestroInteressiDati", "/opt/modelli", false},
        {true, server, server + "/Modelli", true},
    };
    for (const auto &c : casi) {
        bRete = c.rete;
        InizializzaCostanti();
        ApriArchivi();
        EXPECT_EQ(strCartellaDati, c.dati);
        EXPECT_EQ(strCartellaModelli, c.modelli);
        EXPECT_EQ(dbArchivio->path(), c.dati + "/VestroRiv.mdb");
        // The backup copies from the folder recorded here: the one just opened.
        EXPECT_EQ(GetSetting("Preferenze", "Database"), QDir::toNativeSeparators(c.dati));
        EXPECT_EQ(bool(dbScal), c.lavoro);
        if (c.lavoro) {
            // The work database was missing from the program folder: made with Scal and Temp.
            EXPECT_EQ(dbScal->path(), programma.file("Scal.mdb"));
            EXPECT_TRUE(dbScal->hasTable("Scal"));
            EXPECT_TRUE(dbScal->hasTable("Temp"));
            EXPECT_FALSE(dbScal->hasTable("Dati"));
        }
        dbArchivio.reset();
        dbScal.reset();
    }
}

TEST_F(AvvioTest, NetworkNeverInventsAnArchiveOnAnUnreachableServer)
{
    bRete = true;
    InizializzaCostanti(); // no "Server"
    EXPECT_THROW(ApriArchivi(), std::runtime_error);

    const QString assente = casa.file("nonmontato/studio");
    SaveSetting("Preferenze", "Server", assente);
    InizializzaCostanti();
    EXPECT_THROW(ApriArchivi(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(assente + "/VestroRiv.mdb"));
    EXPECT_FALSE(dbArchivio);

    // A reachable server folder without archive gets one, as a local first start.
    QDir().mkpath(assente);
    ApriArchivi();
    EXPECT_TRUE(QFile::exists(assente + "/VestroRiv.mdb"));
}

struct CasoRisoluzione {
    const char *testo;
    float larghezza, altezza;
};

TEST(Risoluzione, ReadFieldByField)
{
    const CasoRisoluzione casi[] = {
        {"1024x768", 1024, 768},
        {"1280x1024", 1280, 1024},
        {"0x0", 0, 0},
        {"1024", 1024, 1024}, // no "x": the whole text for either field
        {"", 0, 0},
        {"x768", 0, 768},
    };
    for (const auto &c : casi) {
        const DimensioneDesktop d = LeggiRisoluzione(QString::fromLatin1(c.testo));
        EXPECT_EQ(d.larghezza, c.larghezza) << c.testo;
        EXPECT_EQ(d.altezza, c.altezza) << c.testo;
    }
    try {
        LeggiRisoluzione("largax768");
        FAIL() << "a field that is no number must stop the loading";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(TestoRisoluzione(1280, 1024), "1280x1024");
}

TEST_F(AvvioTest, RisoluzioneRescalesSavedGeometryOnceAndRecordsTheDesktop)
{
    archivioVuoto(casa.file("dati"));
    dbArchivio = dao::Database::open(casa.file("dati/VestroRiv.mdb"), ChiaveDatabase());
    ScriviPreferenza("Risoluzione", Variant("1024x768"));
    // A window saved on a 1024 x 768 desktop: 800 x 600 pixels at 100, 50.
    SalvaPosizioneFinestra("Finestra", 12000, 9000, 750, 1500, 0);

    // 1024 x 768 to 1280 x 1024: Width 12000 * 1280 / 1024 = 15000, Height 9000 * 1024 / 768 = 12000,
    // Left 1500 * 1.25 = 1875, Top 750 * 4 / 3 = 1000.
    AggiornaRisoluzione(1280, 1024);
    EXPECT_EQ(finestre("Finestra", "Width"), "15000");
    EXPECT_EQ(finestre("Finestra", "Height"), "12000");
    EXPECT_EQ(finestre("Finestra", "Left"), "1875");
    EXPECT_EQ(finestre("Finestra", "Top"), "1000");
    EXPECT_EQ(LeggiPreferenza("Risoluzione").toString(), "1280x1024");
    EXPECT_EQ(finestre("Postazione", "Risoluzione"), "1280x1024");
    EXPECT_EQ(sngLarghezzaSchermo, 1280.0f);
    EXPECT_EQ(sngAltezzaSchermo, 1024.0f);

    // The next start on the same desktop: ratios of 1.
    AggiornaRisoluzione(1280, 1024);
    EXPECT_EQ(finestre("Finestra", "Width"), "15000");
    EXPECT_EQ(finestre("Finestra", "Top"), "1000");
}

TEST_F(AvvioTest, RisoluzioneWithAZeroFieldOnlyRecordsTheDesktop)
{
    archivioVuoto(casa.file("dati"));
    dbArchivio = dao::Database::open(casa.file("dati/VestroRiv.mdb"), ChiaveDatabase());
    ScriviPreferenza("Risoluzione", Variant("0x0"));
    SalvaPosizioneFinestra("Finestra", 12000, 9000, 750, 1500, 0);
    AggiornaRisoluzione(1280, 1024);
    EXPECT_EQ(finestre("Finestra", "Width"), "12000");
    EXPECT_EQ(LeggiPreferenza("Risoluzione").toString(), "1280x1024");
}

// Two workstations share one archive: each rescales its own "Finestre.ini"
// from the desktop that file was written for, whatever the other recorded.
TEST_F(AvvioTest, RisoluzioneOfAnotherWorkstationDoesNotMoveOurWindows)
{
    archivioVuoto(casa.file("dati"));
    dbArchivio = dao::Database::open(casa.file("dati/VestroRiv.mdb"), ChiaveDatabase());
    SalvaPosizioneFinestra("Finestra", 12000, 9000, 750, 1500, 0);
    scriviFinestre("Postazione", "Risoluzione", "1280x1024");
    ScriviPreferenza("Risoluzione", Variant("1920x1080")); // the other workstation's desktop
    AggiornaRisoluzione(1280, 1024);
    EXPECT_EQ(finestre("Finestra", "Width"), "12000");
    EXPECT_EQ(finestre("Finestra", "Height"), "9000");
}

TEST_F(AvvioTest, ResolutionCheckOfTheMainWindowNeedsBothSidesChanged)
{
    archivioVuoto(casa.file("dati"));
    dbArchivio = dao::Database::open(casa.file("dati/VestroRiv.mdb"), ChiaveDatabase());
    SalvaPosizioneFinestra("Finestra", 12000, 9000, 750, 1500, 0);
    sngLarghezzaSchermo = 1024;
    sngAltezzaSchermo = 768;
    EXPECT_FALSE(ControllaRisoluzione(1024, 600));
    EXPECT_EQ(finestre("Finestra", "Width"), "12000");
    EXPECT_EQ(sngAltezzaSchermo, 768.0f);
    EXPECT_TRUE(ControllaRisoluzione(1280, 1024));
    EXPECT_EQ(finestre("Finestra", "Width"), "15000");
    EXPECT_EQ(LeggiPreferenza("Risoluzione").toString(), "1280x1024");
}

TEST_F(AvvioTest, StaleDataLabel)
{
    const QDate oggi(2010, 11, 10); // threshold 01-10-2010
    auto s = StatoAggiornamentoIndici(oggi);
    EXPECT_EQ(s.testo, "Gli indici e i tassi sono aggiornati alla data del ?\?-?\?-?\?\?\?");
    EXPECT_FALSE(s.daAggiornare);
    SaveSetting("Aggiornamento", "Indici", "01-10-2010");
    s = StatoAggiornamentoIndici(oggi);
    EXPECT_EQ(s.testo, "Gli indici e i tassi sono aggiornati alla data del 01-10-2010");
    EXPECT_FALSE(s.daAggiornare);
    SaveSetting("Aggiornamento", "Indici", "30-09-2010");
    s = StatoAggiornamentoIndici(oggi);
    EXPECT_EQ(s.testo,
              "Gli indici e i tassi sono aggiornati alla data del 30-09-2010 -- AGGIORNARE GLI INDICI --");
    EXPECT_TRUE(s.daAggiornare);
    SaveSetting("Aggiornamento", "Indici", "non so");
    EXPECT_FALSE(StatoAggiornamentoIndici(oggi).daAggiornare);
}

// The first start records how current the supplied data are, so the label
// tells the truth; a later start records how far the archive goes as it
// stands, further on with the user's figures and back again once they are
// cleared.
TEST_F(AvvioTest, SuppliedDataDateIsRecordedAndJudgedByTheRule)
{
    // The date recorded with the data is the end of the latest month that has
    // a published figure in the supplied cost-of-living index.
    const QList<QStringList> foi = LeggiCsv(DatiRiferimentoCsv("IndiciCostoVita"));
    ASSERT_GT(foi.size(), 1);
    QDate ultimo;
    for (qsizetype r = 1; r < foi.size(); ++r)
        for (int m = 1; m <= 12; ++m)
            if (foi[r][m].toDouble() != 0)
                ultimo = QDate(foi[r][0].toInt(), m, 1);
    ASSERT_TRUE(ultimo.isValid());
    const QDate fornita = DataDatiRiferimento();
    EXPECT_EQ(fornita, QDate(ultimo.year(), ultimo.month(), ultimo.daysInMonth()));

    const QString testoFornita = fornita.toString("dd-MM-yyyy");
    const struct {
        const char *memorizzata; // nullptr: no setting
        QString dopo;
    } casi[] = {
        {nullptr, testoFornita},             // first start
        {"30-06-2020", testoFornita},        // older data: newer supplied ones
        {"??-??-????", testoFornita},        // no date
        {"31-12-2099", testoFornita},        // a date no archive holds: not kept
    };
    for (const auto &c : casi) {
        DeleteSetting("Aggiornamento");
        if (c.memorizzata)
            SaveSetting("Aggiornamento", "Indici", QString::fromLatin1(c.memorizzata));
        RegistraDataDatiRiferimento();
        EXPECT_EQ(GetSetting("Aggiornamento", "Indici"), c.dopo) << (c.memorizzata ? c.memorizzata : "absent");
    }

    // An archive with the user's cost-of-living figures for the three months
    // after the supplied ones: the date is their last; with the last one
    // cleared (here by hand, as the entry window or a restore would leave
    // it) the next start takes the date back a month.
    dbArchivio = dao::Database::create(casa.file("archivio.mdb"), ChiaveDatabase());
    CreaTabelleArchivio(*dbArchivio);
    {
        dao::TransactionGuard t;
        CaricaDatiTabella(*dbArchivio, "IndiciCostoVita");
        t.commit();
    }
    ASSERT_LE(fornita.month(), 9);
    const char *const colonne[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                     "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
    for (int m = fornita.month(); m < fornita.month() + 3; ++m)
        dbArchivio->Execute(QStringLiteral("UPDATE IndiciCostoVita SET %1 = 120 WHERE Anno = ?;").arg(colonne[m]),
                            {Variant::integer(fornita.year())});
    const auto fine = [&](int mese) {
        return QDate(fornita.year(), mese, QDate(fornita.year(), mese, 1).daysInMonth()).toString("dd-MM-yyyy");
    };
    RegistraDataDatiRiferimento();
    EXPECT_EQ(GetSetting("Aggiornamento", "Indici"), fine(fornita.month() + 3));
    dbArchivio->Execute(
        QStringLiteral("UPDATE IndiciCostoVita SET %1 = 0 WHERE Anno = ?;").arg(colonne[fornita.month() + 2]),
        {Variant::integer(fornita.year())});
    RegistraDataDatiRiferimento();
    EXPECT_EQ(GetSetting("Aggiornamento", "Indici"), fine(fornita.month() + 2));
    dbArchivio.reset();

    // The supplied data of 31-08-2026 by the rule (last day of the month
    // minus 60 days): on 20-09-2026 the threshold is 30-09 - 60 = 01-08-2026,
    // current; on 14-10-2026 it is 31-10 - 60 = 01-09-2026, stale.
    SaveSetting("Aggiornamento", "Indici", "31-08-2026");
    auto s = StatoAggiornamentoIndici(QDate(2026, 9, 20));
    EXPECT_EQ(s.testo, "Gli indici e i tassi sono aggiornati alla data del 31-08-2026");
    EXPECT_FALSE(s.daAggiornare);
    s = StatoAggiornamentoIndici(QDate(2026, 10, 14));
    EXPECT_EQ(s.testo,
              "Gli indici e i tassi sono aggiornati alla data del 31-08-2026 -- AGGIORNARE GLI INDICI --");
    EXPECT_TRUE(s.daAggiornare);
}

// An archive that holds a cost-of-living figure for a month that has not
// ended (an earlier release let one be typed for the current month or the
// next) starts with the data date of the last month that has ended and
// holds a figure, never a date after today, and the start window asks for
// an update by the rule. The months are built from today's date.
TEST_F(AvvioTest, AMonthRegisteredBeforeItEndedNeverDatesTheData)
{
    CaricaDatiAvvio(1280, 1024);
    const QDate oggi = QDate::currentDate();
    const QDate fornita = DataDatiRiferimento();
    ASSERT_LT(fornita, oggi);
    const QDate finito = QDate(oggi.year(), oggi.month(), 1).addDays(-1); // the last day of last month
    const auto registra = [](const QDate &mese, double valore) {
        const char *const colonne[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                         "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
        if (ContaRecord(dbArchivio, "IndiciCostoVita", "Anno = " + QString::number(mese.year())) == 0)
            dbArchivio->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno) VALUES (?);"),
                                {Variant::integer(mese.year())});
        dbArchivio->Execute(QStringLiteral("UPDATE IndiciCostoVita SET %1 = ? WHERE Anno = ?;")
                                .arg(QString::fromLatin1(colonne[mese.month() - 1])),
                            {Variant::single(float(valore)), Variant::integer(mese.year())});
    };
    const QDate questoMese(oggi.year(), oggi.month(), 1);
    const struct {
        const char *caso;
        QList<QDate> mesi;
    } casi[] = {
        {"the current month", {questoMese}},
        {"the next month", {questoMese.addMonths(1)}},
        {"the current month and the next", {questoMese, questoMese.addMonths(1)}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        for (const QDate &m : c.mesi)
            registra(m, 130.5);
        dbArchivio.reset();
        CaricaDatiAvvio(1280, 1024);
        const QString data = GetSetting("Aggiornamento", "Indici");
        EXPECT_EQ(data, fornita.toString("dd-MM-yyyy"));
        EXPECT_LE(QDate::fromString(data, "dd-MM-yyyy"), finito);
        const StatoIndici stato = StatoAggiornamentoIndici(oggi);
        EXPECT_EQ(stato.daAggiornare, fornita < SogliaAggiornamentoIndici(oggi)) << stato.testo.toStdString();
        for (const QDate &m : c.mesi)
            registra(m, 0);
    }
    // A figure of the last month ended is the data date as before.
    registra(QDate(finito.year(), finito.month(), 1), 130.5);
    dbArchivio.reset();
    CaricaDatiAvvio(1280, 1024);
    EXPECT_EQ(GetSetting("Aggiornamento", "Indici"), finito.toString("dd-MM-yyyy"));
}

// A BOT yield an earlier release kept in the rate's table alone is in the
// table the greater damage reads once the program has started.
TEST_F(AvvioTest, TheStartCopiesTheUsersBotYieldsWhereTheGreaterDamageReadsThem)
{
    CaricaDatiAvvio(1280, 1024);
    dbArchivio->Execute(QStringLiteral("INSERT INTO Tassi_Originali_BOT (Data, Lordo, Imposta, Netto, Chiave) "
                                       "VALUES (#01/01/2099#, 3, 12.5, 2.625, 'UTENTE')"));
    dbArchivio.reset();
    CaricaDatiAvvio(1280, 1024);
    EXPECT_EQ(ContaRecord(dbArchivio, "Rendimento_BOT", "Data = #01/01/2099# And Netto = 2.625 And Chiave = 'UTENTE'"),
              1);
}

// An archive of an earlier release holds two Euribor fixings as shipped
// then, without their minus sign: the next start gives them the sign of the
// source; a figure of those days that reads otherwise stays as it is.
TEST_F(AvvioTest, TheStartRestoresTheMinusSignOfTwoShippedEuriborFixings)
{
    CaricaDatiAvvio(1280, 1024);
    const QString sql = QStringLiteral("SELECT [%1] FROM %2 WHERE Data = %3");
    const auto figura = [&](const char *tabella, const char *colonna, const char *data) {
        auto rs = dbArchivio->OpenRecordset(
            sql.arg(QString::fromLatin1(colonna), QString::fromLatin1(tabella), QString::fromLatin1(data)),
            dao::RecordsetType::Snapshot);
        return rs->eof() ? 99.0 : rs->Fields(0).toDouble();
    };
    const auto imposta = [&](const char *tabella, const char *colonna, const char *data, float v) {
        dbArchivio->Execute(QStringLiteral("UPDATE %1 SET [%2] = ? WHERE Data = %3")
                                .arg(QString::fromLatin1(tabella), QString::fromLatin1(colonna),
                                     QString::fromLatin1(data)),
                            {Variant::single(v)});
    };
    imposta("Tas_Euribor360", "2mesi", "#06/05/2017#", 0.343f);
    imposta("Tas_Euribor365", "2mesi", "#06/05/2017#", 0.348f);
    imposta("Tas_Euribor360", "2settimane", "#03/16/2018#", 0.373f);
    imposta("Tas_Euribor365", "2settimane", "#03/16/2018#", -0.4f);
    dbArchivio.reset();

    CaricaDatiAvvio(1280, 1024);
    EXPECT_NEAR(figura("Tas_Euribor360", "2mesi", "#06/05/2017#"), -0.343, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor365", "2mesi", "#06/05/2017#"), -0.348, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor360", "2settimane", "#03/16/2018#"), -0.373, 1e-6);
    EXPECT_NEAR(figura("Tas_Euribor365", "2settimane", "#03/16/2018#"), -0.4, 1e-6);
}

// A start after the first finds the archive gone (folder moved, disk not
// mounted): it asks, naming the path, and makes nothing unless told to.
TEST_F(AvvioTest, MissingArchiveOnALaterStartIsNeverReplacedWithoutAsking)
{
    InizializzaCostanti();
    ApriArchivi(); // first start: made without a question
    dbArchivio.reset();
    const QString percorso = PercorsoArchivio();
    ASSERT_TRUE(QFile::rename(percorso, casa.file("spostato.mdb")));

    QStringList domande;
    bool risposta = false;
    const ConfermaNuovoArchivio conferma = [&](const QString &p) {
        domande << p;
        return risposta;
    };
    EXPECT_THROW(ApriArchivi(conferma), AvvioAnnullato);
    EXPECT_EQ(domande, QStringList{QDir::toNativeSeparators(percorso)});
    EXPECT_FALSE(QFile::exists(percorso));
    EXPECT_FALSE(dbArchivio);
    EXPECT_THROW(ApriArchivi(), AvvioAnnullato); // nobody to ask: no archive either

    risposta = true;
    ApriArchivi(conferma);
    EXPECT_EQ(domande.size(), 2);
    EXPECT_TRUE(QFile::exists(percorso));
    EXPECT_TRUE(QFile::exists(casa.file("spostato.mdb")));
    dbArchivio.reset();

    // With the archive back in place nothing is asked.
    ApriArchivi(conferma);
    EXPECT_EQ(domande.size(), 2);
}

// "Finestre.ini" edited by hand or damaged: a desktop size that is no number
// counts as absent, the archive's preference decides, and the start goes on.
TEST_F(AvvioTest, RisoluzioneOfTheWindowFileThatIsNoNumberCountsAsAbsent)
{
    archivioVuoto(casa.file("dati"));
    dbArchivio = dao::Database::open(casa.file("dati/VestroRiv.mdb"), ChiaveDatabase());
    ScriviPreferenza("Risoluzione", Variant("1024x768"));
    SalvaPosizioneFinestra("Finestra", 12000, 9000, 750, 1500, 0);
    scriviFinestre("Postazione", "Risoluzione", "largax768");
    EXPECT_EQ(RisoluzioneMemorizzata(), "1024x768");
    // From 1024 x 768 as in the preference: 12000 * 1280 / 1024 = 15000.
    EXPECT_NO_THROW(AggiornaRisoluzione(1280, 1024));
    EXPECT_EQ(finestre("Finestra", "Width"), "15000");
    EXPECT_EQ(finestre("Postazione", "Risoluzione"), "1280x1024");

    // A preference that is no number either: nothing rescaled, the desktop recorded.
    scriviFinestre("Postazione", "Risoluzione", "?");
    ScriviPreferenza("Risoluzione", Variant("abc"));
    EXPECT_NO_THROW(AggiornaRisoluzione(1024, 768));
    EXPECT_EQ(finestre("Finestra", "Width"), "15000");
    EXPECT_EQ(LeggiPreferenza("Risoluzione").toString(), "1024x768");
}

TEST_F(AvvioTest, PicturesByScreenWidth)
{
    const struct {
        int schermo, intestazione;
        bool sfondo;
    } casi[] = {{800, 800, true},   {1024, 1024, true}, {1152, 1152, true},  {1280, 1280, true},
                {1366, 1366, true}, {1400, 1024, true}, {1440, 1024, false}, {1920, 1024, false}};
    for (const auto &c : casi) {
        EXPECT_EQ(LarghezzaIntestazione(c.schermo), c.intestazione) << c.schermo;
        EXPECT_EQ(FileSfondo(c.schermo).isEmpty(), !c.sfondo) << c.schermo;
    }
    EXPECT_EQ(FileIntestazione(1366), programma.file("Intestazione1366Blu.jpg"));
    EXPECT_EQ(FileSfondo(1400), programma.file("Sfondo1400Blu.jpg"));
}

TEST_F(AvvioTest, WholeLoadingOnAFreshHome)
{
    SaveSetting("Utente", "Nome", CodificaTesto("Studio Rossi"));
    CaricaDatiAvvio(1280, 1024);
    EXPECT_TRUE(bProtezioneAttiva);
    EXPECT_FALSE(bAccessoSbloccato);
    EXPECT_EQ(strSimboloEuro, "€");
    EXPECT_TRUE(bMemorizzaFinestre);
    EXPECT_EQ(bytArrotondamentoISTAT, 1);
    EXPECT_EQ(LeggiPreferenza("Risoluzione").toString(), "1280x1024");
    EXPECT_EQ(GetSetting("Aggiornamento", "Indici"), DataDatiRiferimento().toString("dd-MM-yyyy"));
    EXPECT_EQ(NomeUtente(), "Studio Rossi");

    // A case written meanwhile gets its summary rows at the next loading.
    auto rs = dbArchivio->OpenRecordset("Dati", dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField("Anno", Variant(2024));
    rs->SetField("Numero", Variant(1));
    rs->SetField("ProgressivoPratica", Variant(1));
    rs->SetField("Chiave", Variant("000000001202401"));
    rs->SetField("Euro", Variant(true));
    rs->SetField("CapitaleE", Variant(100.0));
    rs->SetField("PrecettoE", Variant(120.0));
    rs->Update();
    rs->Close();
    ScriviPreferenza("SimboloEuro", Variant("EUR"));
    CaricaDatiAvvio(1280, 1024);
    EXPECT_EQ(ContaRecord(dbArchivio, "RaccoltaInformazioni"), NumeroVociRaccolta);
    EXPECT_EQ(CercaValore(dbArchivio, "RaccoltaInformazioni", "Valore", "Chiave;Pannello",
                          Variant("000000001202401;0"))
                  .toString(),
              "EUR. 100,00");
}

} // namespace
