// An archive that went wrong never locks the user out: the start tells what
// is wrong with the file (damaged, cut short, another key, not an archive, in
// the clear, read-only) and carries out the remedy the user picks; a file
// given up is set aside, never deleted. Each fault is made on a real file.

#include "startup/avvio/ArchivioGuasto.h"

#include "common/core/File.h"
#include "common/core/UtentiCollegati.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/Avvio.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "support/DiscoPieno.h"
#include "support/PagineTabella.h"
#include "support/TempDir.h"
#include "CasaDiProva.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

using dao::Variant;

namespace
{

const auto kAltri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                    QFileDevice::WriteOther | QFileDevice::ExeOther;

class ArchivioGuastoTest : public CasaDiProva
{
  public:
    // The program's archive with 40 cases of 50 movements each, quick to make
    // (no reference rows), as a start had left it.
    void archivio(const QString &chiave = ChiaveDatabase())
    {
        QDir().mkpath(strCartellaDati);
        auto db = dao::Database::create(PercorsoArchivio(), chiave);
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dao::TransactionGuard tx;
        for (int p = 1; p <= 40; ++p) {
            const QString k = QStringLiteral("%1").arg(p, 15, 10, QLatin1Char('0'));
            // An amount in euro and its demand, as the case window writes them.
            db->Execute("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                        "PrecettoE) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200)",
                        {Variant(p), Variant(k)});
            for (int m = 0; m < 50; ++m)
                db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                            {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * m), Variant(k),
                             Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(p))});
        }
        tx.commit();
        db->close();
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    // The program's archive with `pratiche` cases numbered 1.. of 2024, of
    // `movimenti` movements each, under the keys the case window gives them.
    void archivioDiPratiche(int pratiche, int movimenti)
    {
        QDir().mkpath(strCartellaDati);
        auto db = dao::Database::create(PercorsoArchivio(), ChiaveDatabase());
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dao::TransactionGuard tx;
        for (int p = 1; p <= pratiche; ++p) {
            const QString k = QStringLiteral("%1%2%3").arg(p, 7, 10, QLatin1Char('0')).arg(2024).arg(1, 4, 10, QLatin1Char('0'));
            db->Execute("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                        "PrecettoE) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200)",
                        {Variant(p), Variant(k)});
            for (int m = 0; m < movimenti; ++m)
                db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                            {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * m), Variant(k),
                             Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(p))});
        }
        tx.commit();
        db->close();
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    QByteArray byte(const QString &percorso) const
    {
        QFile f(percorso);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void scrivi(const QString &percorso, const QByteArray &b)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // 64 bytes zeroed inside page `pagina` (1-based).
    void rovina(int pagina)
    {
        const int lato = dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).pageSize;
        QByteArray b = byte(PercorsoArchivio());
        b.replace((pagina - 1) * lato + 300, 64, QByteArray(64, '\0'));
        scrivi(PercorsoArchivio(), b);
    }
    qint64 pagine() { return dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).pages; }
    QStringList messiDaParte() const
    {
        return QDir(strCartellaDati).entryList({strNomeDatabase + QStringLiteral(".*-2*")}, QDir::Files);
    }

};

struct Risposte {
    QList<DiagnosiArchivio> domande;
    QStringList informazioni;
    RimedioArchivio scelta = RimedioArchivio::Esci;
    InterlocutoreAvvio io()
    {
        InterlocutoreAvvio i;
        i.scegliRimedio = [this](const DiagnosiArchivio &d) {
            domande << d;
            return scelta;
        };
        i.informa = [this](const QString &t) { informazioni << t; };
        return i;
    }
};

} // namespace

TEST_F(ArchivioGuastoTest, UnaPaginaDanneggiataSiRecuperaIntornoAllaPagina)
{
    archivio();
    // The last pages hold the movements written last.
    const qint64 guasta = pagine() - 3;
    rovina(int(guasta));
    Risposte r;
    r.scelta = RimedioArchivio::Recupera;
    CaricaDatiAvvio(1280, 1024, r.io());
    ASSERT_EQ(r.domande.size(), 1);
    EXPECT_EQ(r.domande[0].guasto, GuastoArchivio::Danneggiato);
    EXPECT_TRUE(r.domande[0].recuperabile);
    EXPECT_TRUE(r.domande[0].descrizione.contains(QStringLiteral("è danneggiato: la pagina %1 su").arg(guasta)))
        << r.domande[0].descrizione.toStdString();
    EXPECT_EQ(RimediPossibili(r.domande[0]),
              (QList<RimedioArchivio>{RimedioArchivio::Recupera, RimedioArchivio::Ripristina,
                                      RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci}));

    // The start went on with what could be read: every case, nearly every movement.
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 40);
    const long movimenti = ContaRecord(dbArchivio, "ScalTot");
    EXPECT_LT(movimenti, 2000);
    EXPECT_GT(movimenti, 1950);
    EXPECT_EQ(dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).state, dao::FileState::Sound);
    // The damaged file is kept beside it, under a name no search takes for an archive.
    ASSERT_EQ(messiDaParte().size(), 1);
    EXPECT_TRUE(messiDaParte()[0].startsWith(QStringLiteral("VestroRiv.mdb.danneggiato-")));
    ASSERT_EQ(r.informazioni.size(), 1);
    // The user is told which cases lost movements, not which table.
    EXPECT_TRUE(r.informazioni[0].contains(QStringLiteral("Queste pratiche hanno perso dei dati")))
        << r.informazioni[0].toStdString();
    EXPECT_TRUE(r.informazioni[0].contains(QStringLiteral(": recuperati "))) << r.informazioni[0].toStdString();
    EXPECT_FALSE(r.informazioni[0].contains(QStringLiteral("ScalTot"))) << r.informazioni[0].toStdString();
    EXPECT_TRUE(r.informazioni[0].contains(messiDaParte()[0]));
}

// A case with many movements loses some to a damaged page: the recovery
// names the case and how many of its movements came back. It states no
// count of its own, and the distance between the row ids around the lost
// stretch is no count (ids a deleted case left lie there too): no figure of
// how many it had.
TEST_F(ArchivioGuastoTest, IlRecuperoNominaLePraticheCheHannoPersoMovimenti)
{
    QDir().mkpath(strCartellaDati);
    {
        auto db = dao::Database::create(PercorsoArchivio(), ChiaveDatabase());
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dao::TransactionGuard tx;
        // Two small cases first, the large one written last.
        for (const auto &[numero, quanti] : {std::pair{1, 20}, std::pair{128, 20}, std::pair{127, 850}}) {
            const QString k = QStringLiteral("%1%2%3").arg(numero, 7, 10, QLatin1Char('0')).arg(2024).arg(1, 4, 10, QLatin1Char('0'));
            db->Execute("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                        "PrecettoE) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200)",
                        {Variant(numero), Variant(k)});
            for (int m = 0; m < quanti; ++m)
                db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                            {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * m), Variant(k),
                             Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(numero))});
        }
        tx.commit();
        db->close();
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }
    rovina(int(pagine()) - 3);
    Risposte r;
    r.scelta = RimedioArchivio::Recupera;
    CaricaDatiAvvio(1280, 1024, r.io());
    ASSERT_TRUE(dbArchivio);
    const long letti = ContaRecord(dbArchivio, "ScalTot") - 40;
    ASSERT_LT(letti, 850);
    ASSERT_EQ(r.informazioni.size(), 1);
    EXPECT_TRUE(r.informazioni[0].contains(QStringLiteral("• pratica 127/2024: recuperati %1 movimenti, altri non si sono potuti leggere").arg(letti)))
        << r.informazioni[0].toStdString();
    EXPECT_FALSE(r.informazioni[0].contains(QStringLiteral("1/2024")));
    EXPECT_FALSE(r.informazioni[0].contains(QStringLiteral("128/2024")));
    EXPECT_FALSE(r.informazioni[0].contains(QStringLiteral("ScalTot")));
}

// One leaf page of the cases or of the movements lost to the disk: the
// first, the second, one in the middle, the last. The recovery copies every
// row that a plain read of the damaged file reaches, row by row, under its
// row id, and names each case that lost something with what it kept: a case
// whose own row was lost, and a case that lost movements with the movements
// it has.
TEST_F(ArchivioGuastoTest, IlRecuperoCopiaOgniRigaCheSiLegge)
{
    archivioDiPratiche(40, 30);
    const QString chiave = ChiaveDatabase();
    const QByteArray buono = byte(PercorsoArchivio());
    const QList<qint64> righeDati = RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti = RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"));
    ASSERT_EQ(righeDati.size(), 40);
    ASSERT_EQ(righeMovimenti.size(), 1200);
    const QMap<qint64, QString> numeri =
        LetturaDiretta(PercorsoArchivio(), chiave, QStringLiteral("Dati"), QStringLiteral("Numero"), righeDati);
    const FogliTabella dati = FogliDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("Dati"), QStringLiteral("Creditore"));
    const FogliTabella movimenti =
        FogliDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    ASSERT_GT(dati.primo, 0) << "the cases over four pages at least";
    ASSERT_GT(movimenti.primo, 0) << "the movements over four pages at least";
    ASSERT_EQ(byte(PercorsoArchivio()), buono);

    const QList<PaginaPersa> posizioni = PaginePerse(dati, movimenti);
    const auto righe = [](const QString &tabella) {
        QList<qint64> r;
        for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT rowid AS R FROM %1 ORDER BY rowid").arg(tabella),
                                                 dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            r << qint64(rs->Fields(QStringLiteral("R")).toLong());
        return r;
    };
    for (const auto &p : posizioni) {
        SCOPED_TRACE(p.nome);
        scrivi(PercorsoArchivio(), buono);
        AzzeraPagina(PercorsoArchivio(), p.pagina, dati.lato);
        const QMap<qint64, QString> casiLetti =
            LetturaDiretta(PercorsoArchivio(), chiave, QStringLiteral("Dati"), QStringLiteral("Numero"), righeDati);
        // The movements of each case (its number) that read.
        const QMap<qint64, QString> movimentiLetti =
            LetturaDiretta(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righeMovimenti);
        QMap<int, int> perPratica;
        for (const QString &k : movimentiLetti)
            ++perPratica[k.left(7).toInt()];
        ASSERT_GT(p.casi ? 40 - casiLetti.size() : 1200 - movimentiLetti.size(), 0);
        ASSERT_LT(p.casi ? 40 - casiLetti.size() : 1200 - movimentiLetti.size(), 30) << "one page";

        Risposte r;
        r.scelta = RimedioArchivio::Recupera;
        CaricaDatiAvvio(1280, 1024, r.io());
        ASSERT_EQ(r.domande.size(), 1);
        ASSERT_TRUE(dbArchivio);
        EXPECT_EQ(righe(QStringLiteral("Dati")), casiLetti.keys());
        EXPECT_EQ(righe(QStringLiteral("ScalTot")), movimentiLetti.keys());

        // The cases named, each once, with what it kept.
        ASSERT_EQ(r.informazioni.size(), 1);
        QStringList nominate;
        for (const QString &riga : r.informazioni[0].split(QLatin1Char('\n')))
            if (riga.startsWith(QStringLiteral("• pratica ")))
                nominate << riga;
        QStringList attese;
        for (auto it = numeri.cbegin(); it != numeri.cend(); ++it) {
            const int n = it.value().toInt();
            if (!casiLetti.contains(it.key()))
                attese << QStringLiteral("• pratica %1/2024: i dati della pratica non si sono potuti leggere").arg(n);
            else if (perPratica.value(n) < 30)
                attese << QStringLiteral("• pratica %1/2024: recuperati %2 movimenti").arg(n).arg(perPratica.value(n));
        }
        EXPECT_EQ(nominate.size(), attese.size()) << r.informazioni[0].toStdString();
        for (int i = 0; i < std::min(attese.size(), nominate.size()); ++i) {
            // How many of how many where the stretch lay within the case.
            EXPECT_TRUE(nominate[i] == attese[i] + QStringLiteral(" su 30") ||
                        nominate[i] == attese[i] + QStringLiteral(", altri non si sono potuti leggere") ||
                        (p.casi && nominate[i] == attese[i]))
                << nominate[i].toStdString() << " / " << attese[i].toStdString();
        }

        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        for (const QString &f : messiDaParte())
            QFile::remove(strCartellaDati + QStringLiteral("/") + f);
    }
}

// A damaged page among the rows of a supplied table (the Euribor fixings,
// written last): the start puts the supplied rows back straight after the
// recovery, and the user is told that they were put back, not that they were
// lost.
TEST_F(ArchivioGuastoTest, LeRigheFornitePerseERimesseSiDiconoRimesse)
{
    archivio();
    int fornite = 0;
    {
        auto db = dao::Database::open(PercorsoArchivio(), ChiaveDatabase());
        dao::TransactionGuard tx;
        fornite = CaricaDatiTabella(*db, "Tas_Euribor365");
        tx.commit();
        db->close();
    }
    ASSERT_GT(fornite, 1000);
    rovina(int(pagine()) - 3);
    Risposte r;
    r.scelta = RimedioArchivio::Recupera;
    CaricaDatiAvvio(1280, 1024, r.io());
    ASSERT_EQ(r.domande.size(), 1);
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(ContaRecord(dbArchivio, "Tas_Euribor365"), fornite);
    ASSERT_EQ(r.informazioni.size(), 1);
    const QString &t = r.informazioni[0];
    EXPECT_TRUE(t.contains(QStringLiteral("(Tas_Euribor365): le righe fornite sono state rimesse"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("non si sono potute leggere nelle tabelle: "))) << t.toStdString();
    EXPECT_TRUE(t.contains(messiDaParte().value(0))) << t.toStdString();
}

// "Il file dell'archivio è rimasto com'era" only where it is true: after a
// recovery that failed (the disk fills while the copy is written), not after
// one that replaced the file and whose archive then could not be opened (a
// program of another workstation holds it).
TEST_F(ArchivioGuastoTest, IlFileRimastoComEraSoloSeLoE)
{
    archivio();
    rovina(int(pagine()) - 3);
    const QByteArray rovinato = byte(PercorsoArchivio());
    sqlite3 *altro = nullptr;
    // Once the recovered archive has taken the damaged file's place, another
    // program takes it before this one opens it.
    sys::impostaProvaScrittura([&](const QString &) {
        if (!altro && !messiDaParte().isEmpty()) {
            sqlite3_open_v2(QFile::encodeName(PercorsoArchivio()).constData(), &altro, SQLITE_OPEN_READWRITE, nullptr);
            const QByteArray k = ChiaveDatabase().toUtf8();
            sqlite3_key(altro, k.constData(), int(k.size()));
            EXPECT_EQ(sqlite3_exec(altro, "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
        }
        return true;
    });
    QList<RimedioArchivio> scelte = {RimedioArchivio::Recupera, RimedioArchivio::Esci};
    Risposte r;
    InterlocutoreAvvio io = r.io();
    io.scegliRimedio = [&](const DiagnosiArchivio &d) {
        r.domande << d;
        return scelte.takeFirst();
    };
    EXPECT_THROW(CaricaDatiAvvio(1280, 1024, io), AvvioAnnullato);
    if (altro) {
        sqlite3_exec(altro, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
    }
    ASSERT_TRUE(altro) << "the recovery did not replace the file";
    ASSERT_EQ(r.domande.size(), 2);
    const QString domanda = TestoDomandaRimedio(r.domande[1]);
    EXPECT_TRUE(domanda.startsWith(QStringLiteral("Il recupero dei dati leggibili non è riuscito: "))) << domanda.toStdString();
    EXPECT_FALSE(domanda.contains(QStringLiteral("com'era"))) << domanda.toStdString();
    // What the recovery did is told all the same, before the question.
    ASSERT_EQ(r.informazioni.size(), 1);
    EXPECT_TRUE(r.informazioni[0].contains(messiDaParte().value(0))) << r.informazioni[0].toStdString();
    EXPECT_NE(byte(PercorsoArchivio()), rovinato);
}

// A recovery that fails (the disk fills while the copy is written) is told at
// the head of the question asked again, which no longer offers it; the
// archive stays as it was, and the question says so.
TEST_F(ArchivioGuastoTest, UnRimedioFallitoTornaAllaDomandaSenzaDiLui)
{
    archivio();
    rovina(int(pagine()) - 3);
    const QByteArray rovinato = byte(PercorsoArchivio());
    QList<RimedioArchivio> scelte = {RimedioArchivio::Recupera, RimedioArchivio::Esci};
    QList<DiagnosiArchivio> domande;
    InterlocutoreAvvio io;
    io.scegliRimedio = [&](const DiagnosiArchivio &d) {
        domande << d;
        return scelte.takeFirst();
    };
    {
        DiscoPieno disco(0, QStringLiteral(".tmp"));
        EXPECT_THROW(CaricaDatiAvvio(1280, 1024, io), AvvioAnnullato);
        EXPECT_GT(disco.rifiutate(), 0);
    }
    ASSERT_EQ(domande.size(), 2);
    EXPECT_TRUE(RimediPossibili(domande[0]).contains(RimedioArchivio::Recupera));
    EXPECT_FALSE(RimediPossibili(domande[1]).contains(RimedioArchivio::Recupera));
    EXPECT_TRUE(TestoDomandaRimedio(domande[1]).startsWith(QStringLiteral("Il recupero dei dati leggibili non è riuscito: ")));
    EXPECT_TRUE(TestoDomandaRimedio(domande[1]).contains(QStringLiteral("\nIl file dell'archivio è rimasto com'era.")));
    EXPECT_EQ(byte(PercorsoArchivio()), rovinato);
    EXPECT_TRUE(messiDaParte().isEmpty());
}

// Another user's archive, which this user may not read: named so, with no
// word of a read-only or empty file. (Read permissions are no bar to the
// administrator, who runs some test machines: the check is then handed the
// state the file check gives such a file.)
TEST_F(ArchivioGuastoTest, UnArchivioDiUnAltroUtenteNonSiPuoLeggere)
{
    archivio();
    dao::FileCheck c;
    c.state = dao::FileState::Unreadable;
    const DiagnosiArchivio d = DiagnosiDaControllo(c, PercorsoArchivio(), ChiaveDatabase());
    EXPECT_EQ(d.guasto, GuastoArchivio::NonLeggibile);
    EXPECT_TRUE(d.descrizione.contains(QStringLiteral("non si può leggere: questo utente non ha il permesso")))
        << d.descrizione.toStdString();
    EXPECT_FALSE(d.descrizione.contains(QStringLiteral("sola lettura")));
    EXPECT_FALSE(d.descrizione.contains(QStringLiteral("vuoto")));
    EXPECT_EQ(RimediPossibili(d), (QList<RimedioArchivio>{RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio,
                                                         RimedioArchivio::Esci}));

    QFile::setPermissions(PercorsoArchivio(), QFileDevice::Permissions());
    if (!QFile(PercorsoArchivio()).open(QIODevice::ReadOnly)) {
        Risposte r;
        EXPECT_THROW(CaricaDatiAvvio(1280, 1024, r.io()), AvvioAnnullato);
        ASSERT_EQ(r.domande.size(), 1);
        EXPECT_EQ(r.domande[0].guasto, GuastoArchivio::NonLeggibile);
    }
    QFile::setPermissions(PercorsoArchivio(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ArchivioGuastoTest, SenzaNessunoACuiChiedereIlGuastoHaIlSuoNome)
{
    archivio();
    rovina(int(pagine()) - 3);
    try {
        CaricaDatiAvvio(1280, 1024);
        FAIL() << "a damaged archive opened";
    } catch (const dao::DaoError &e) {
        // What the fatal-error report records.
        EXPECT_EQ(e.number(), dao::err::Damaged);
        EXPECT_TRUE(e.description().startsWith(
            QStringLiteral("Il file \"%1\" è danneggiato").arg(QDir::toNativeSeparators(PercorsoArchivio()))))
            << e.description().toStdString();
    }
}

// Each fault by its own name, with the remedies that make sense for it; Esci
// leaves the file exactly as it was.
TEST_F(ArchivioGuastoTest, OgniGuastoColSuoNomeEdEsciNonToccaNulla)
{
    struct Caso {
        const char *nome;
        std::function<void(ArchivioGuastoTest &)> prepara;
        GuastoArchivio guasto;
        const char *parola;
        QList<RimedioArchivio> rimedi;
    };
    const QList<RimedioArchivio> ricomincia = {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio,
                                               RimedioArchivio::Esci};
    const Caso casi[] = {
        {"prima pagina", [](ArchivioGuastoTest &t) { t.archivio(); t.rovina(1); }, GuastoArchivio::Danneggiato,
         "danneggiato: la pagina 1 su", ricomincia},
        {"troncato",
         [](ArchivioGuastoTest &t) {
             t.archivio();
             t.scrivi(PercorsoArchivio(), t.byte(PercorsoArchivio()).chopped(700));
         },
         GuastoArchivio::Incompleto, "è incompleto",
         {RimedioArchivio::Recupera, RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio,
          RimedioArchivio::Esci}},
        {"altra chiave", [](ArchivioGuastoTest &t) { t.archivio(QStringLiteral("un'altra chiave")); },
         GuastoArchivio::ChiaveDiversa, "chiave diversa", ricomincia},
        // The salt every page is checked from, erased: no page passes, as
        // under another key, yet no key would read it.
        {"primi 64 byte cancellati",
         [](ArchivioGuastoTest &t) {
             t.archivio();
             t.scrivi(PercorsoArchivio(), QByteArray(64, '\0') + t.byte(PercorsoArchivio()).mid(64));
         },
         GuastoArchivio::Danneggiato, "è danneggiato: i primi byte del file", ricomincia},
        {"testo",
         [](ArchivioGuastoTest &t) {
             QDir().mkpath(strCartellaDati);
             t.scrivi(PercorsoArchivio(), QByteArray("appunti dello studio\n").repeated(100));
         },
         GuastoArchivio::NonArchivio, "non è un archivio", ricomincia},
        {"sqlite di un altro programma",
         [](ArchivioGuastoTest &t) {
             QDir().mkpath(strCartellaDati);
             sqlite3 *raw = nullptr;
             sqlite3_open(QFile::encodeName(PercorsoArchivio()).constData(), &raw);
             sqlite3_exec(raw, "CREATE TABLE clienti (nome TEXT); INSERT INTO clienti VALUES ('Rossi');", nullptr,
                          nullptr, nullptr);
             sqlite3_close(raw);
             Q_UNUSED(t);
         },
         GuastoArchivio::NonArchivio, "non contiene le tabelle delle pratiche", ricomincia},
        {"in chiaro", [](ArchivioGuastoTest &t) { t.archivio(QString()); }, GuastoArchivio::NonCifrato,
         "non è cifrato", {RimedioArchivio::Cifra, RimedioArchivio::Esci}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(PercorsoArchivio());
        c.prepara(*this);
        const QByteArray prima = byte(PercorsoArchivio());
        Risposte r;
        EXPECT_THROW(CaricaDatiAvvio(1280, 1024, r.io()), AvvioAnnullato);
        ASSERT_EQ(r.domande.size(), 1);
        EXPECT_EQ(r.domande[0].guasto, c.guasto);
        EXPECT_TRUE(r.domande[0].descrizione.contains(QString::fromUtf8(c.parola))) << r.domande[0].descrizione.toStdString();
        EXPECT_EQ(RimediPossibili(r.domande[0]), c.rimedi);
        EXPECT_TRUE(TestoDomandaRimedio(r.domande[0]).contains(r.domande[0].descrizione));
        EXPECT_EQ(byte(PercorsoArchivio()), prima) << "nothing written into the file";
        EXPECT_TRUE(messiDaParte().isEmpty());
        EXPECT_FALSE(dbArchivio);
    }
}

TEST_F(ArchivioGuastoTest, NuovoArchivioORipristinoMettonoDaParteIlFile)
{
    for (RimedioArchivio rimedio : {RimedioArchivio::NuovoArchivio, RimedioArchivio::Ripristina}) {
        archivio();
        rovina(1);
        const QByteArray rovinato = byte(PercorsoArchivio());
        Risposte r;
        r.scelta = rimedio;
        bool chiestoNuovo = false;
        InterlocutoreAvvio io = r.io();
        io.conferma = [&](const QString &) { return chiestoNuovo = true; };
        CaricaDatiAvvio(1280, 1024, io);
        EXPECT_FALSE(chiestoNuovo) << "the user chose a new archive already";
        ASSERT_TRUE(dbArchivio);
        EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 0);
        EXPECT_GT(ContaRecord(dbArchivio, "Tas_Lega"), 0) << "a whole new archive, with the supplied rows";
        EXPECT_EQ(bRipristinoAllAvvio, rimedio == RimedioArchivio::Ripristina);
        ASSERT_EQ(messiDaParte().size(), 1);
        EXPECT_EQ(byte(strCartellaDati + QStringLiteral("/") + messiDaParte()[0]), rovinato) << "kept whole";
        ASSERT_EQ(r.informazioni.size(), 1);
        EXPECT_TRUE(r.informazioni[0].contains(messiDaParte()[0]));
        dbArchivio.reset();
        for (const QString &f : messiDaParte())
            QFile::remove(strCartellaDati + QStringLiteral("/") + f);
        QFile::remove(PercorsoArchivio());
        bRipristinoAllAvvio = false;
    }
}

TEST_F(ArchivioGuastoTest, UnArchivioInChiaroSiCifraConLaChiaveDellArchivio)
{
    archivio(QString());
    Risposte r;
    r.scelta = RimedioArchivio::Cifra;
    CaricaDatiAvvio(1280, 1024, r.io());
    ASSERT_EQ(r.domande.size(), 1);
    EXPECT_EQ(dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).state, dao::FileState::Sound);
    EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 40);
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot"), 2000);
    EXPECT_TRUE(messiDaParte().isEmpty()) << "no copy in the clear stays behind";
    dbArchivio.reset();
    // The next start opens it without a question.
    Risposte poi;
    CaricaDatiAvvio(1280, 1024, poi.io());
    EXPECT_TRUE(poi.domande.isEmpty());
}

// An archive on a read-only share, or a file copied from a CD that keeps its
// protection in a folder that can be written: the start says which of the two
// cannot be written and, if the user wishes, opens it read-only; cases can be
// read and worked out, and a save says why it cannot be made, naming the same
// cause. (The administrator ignores permissions: the trial of what can be
// written refuses the same.)
TEST_F(ArchivioGuastoTest, UnaCartellaOUnFileDiSolaLetturaSiApreInSolaLettura)
{
    archivio();
    const QByteArray prima = byte(PercorsoArchivio());
    const struct {
        const char *nome;
        CausaSolaLettura causa;
        QString rifiutato;
        QString domanda;
        QString avviso;
        QString no;
    } casi[] = {
        {"cartella", CausaSolaLettura::Cartella, strCartellaDati,
         QStringLiteral("La cartella dei dati \"%1\" è di sola lettura").arg(QDir::toNativeSeparators(strCartellaDati)),
         QStringLiteral("è aperto in sola lettura perché la sua cartella non è scrivibile"),
         QStringLiteral("il file è di sola lettura")},
        {"file", CausaSolaLettura::File, PercorsoArchivio(),
         QStringLiteral("L'archivio \"%1\" è di sola lettura").arg(QDir::toNativeSeparators(PercorsoArchivio())),
         QStringLiteral("è aperto in sola lettura perché il file è di sola lettura"), QStringLiteral("cartella")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // A start that can write drops the copy an earlier one read through.
        sys::impostaProvaScrittura({});
        ApriArchivi();
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        const QString rifiutato = QFileInfo(c.rifiutato).absoluteFilePath();
        sys::impostaProvaScrittura([rifiutato](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutato; });
        if (c.causa == CausaSolaLettura::File)
            QFile::setPermissions(PercorsoArchivio(), QFileDevice::ReadOwner);
        EXPECT_EQ(ProvaScritturaArchivio(PercorsoArchivio()), c.causa);
        Risposte r;
        EXPECT_THROW(CaricaDatiAvvio(1280, 1024, r.io()), AvvioAnnullato);
        ASSERT_EQ(r.domande.size(), 1);
        EXPECT_EQ(r.domande[0].guasto, GuastoArchivio::SolaLettura);
        EXPECT_EQ(r.domande[0].solaLettura, c.causa);
        EXPECT_TRUE(r.domande[0].descrizione.startsWith(c.domanda)) << r.domande[0].descrizione.toStdString();
        EXPECT_EQ(RimediPossibili(r.domande[0]), (QList<RimedioArchivio>{RimedioArchivio::SolaLettura, RimedioArchivio::Esci}));
        EXPECT_EQ(byte(PercorsoArchivio()), prima);

        r.scelta = RimedioArchivio::SolaLettura;
        CaricaDatiAvvio(1280, 1024, r.io());
        ASSERT_TRUE(dbArchivio);
        EXPECT_TRUE(dbArchivio->isReadOnly());
        EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 40);
        // The working statement lives in this workstation's work database.
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(dbLavoro(), dbScal);
        dbLavoro()->Execute("INSERT INTO Scal (Chiave, AnticipoE) VALUES ('000000000000001', 5)");
        try {
            dbArchivio->Execute("UPDATE Dati SET Creditore = 'Bianchi'");
            ADD_FAILURE() << "a read-only archive took a change";
        } catch (const dao::DaoError &e) {
            EXPECT_EQ(e.number(), dao::err::NotUpdatable);
            EXPECT_TRUE(e.description().contains(c.avviso)) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(c.no)) << e.description().toStdString();
        }
        // The start's upkeep ran on a private working copy; the archive is untouched.
        EXPECT_TRUE(dbArchivio->path().startsWith(programma.path()));
        EXPECT_EQ(QFileInfo(dbArchivio->path()).permissions() & kAltri, QFileDevice::Permissions());
        EXPECT_EQ(byte(PercorsoArchivio()), prima);
        EXPECT_TRUE(MarcaUtenteCollegato().isEmpty()) << "nothing written into the read-only folder";
        QFile::setPermissions(PercorsoArchivio(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A first start killed midway leaves its scratch file and journal: the next
// start clears them, and makes the folder and the archive the user's alone.
TEST_F(ArchivioGuastoTest, LaPartenzaSuccessivaPulisceEChiude)
{
    archivio();
    QFile::setPermissions(strCartellaDati, QFileDevice::Permissions(0x7755));
    QFile::setPermissions(PercorsoArchivio(), QFileDevice::Permissions(0x6644));
    for (const char *resto : {"VestroRiv.mdb.0badc0de.tmp", "VestroRiv.mdb.0badc0de.tmp-journal"})
        scrivi(strCartellaDati + QStringLiteral("/") + QString::fromLatin1(resto), QByteArray(4096, 'x'));
    scrivi(strCartellaDati + QStringLiteral("/appunti.tmp"), "non è del programma");
    ApriArchivi();
    EXPECT_EQ(QDir(strCartellaDati).entryList({QStringLiteral("*.tmp*")}, QDir::Files),
              QStringList{QStringLiteral("appunti.tmp")});
    EXPECT_EQ(QFileInfo(strCartellaDati).permissions() & kAltri, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(PercorsoArchivio()).permissions() & kAltri, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(sys::settingsFile()).permissions() & kAltri, QFileDevice::Permissions());

    // A first start in a fresh home: folder and archive private from the start.
    dbArchivio.reset();
    QDir(strCartellaDati).removeRecursively();
    SaveSetting("Preferenze", "Database", QString());
    DeleteSetting("Preferenze", "Database");
    ApriArchivi();
    EXPECT_EQ(QFileInfo(strCartellaDati).permissions() & kAltri, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(PercorsoArchivio()).permissions() & kAltri, QFileDevice::Permissions());
}

// One marker per running program: written at opening, counted by the backup
// and the restore, removed at the end; one left by a program that is gone is
// recognised and removed.
TEST_F(ArchivioGuastoTest, ConnessiSoloIProgrammiCheGiranoDavvero)
{
    archivio();
    ApriArchivi();
    const QString mia = MarcaUtenteCollegato();
    EXPECT_EQ(QFileInfo(mia).absolutePath(), QFileInfo(strCartellaDati).absoluteFilePath());
    EXPECT_EQ(ContaFileUtenti(), 1);

    const auto marca = [&](const QString &nome, qint64 pid, const QString &host) {
        scrivi(strCartellaDati + QStringLiteral("/") + nome, QByteArray::number(pid) + '\n' + host.toUtf8() + '\n');
        return strCartellaDati + QStringLiteral("/") + nome;
    };
    // Another program on this computer, still running.
    QProcess altro;
    altro.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(altro.waitForStarted());
    marca(QStringLiteral("vivo.usr"), altro.processId(), QSysInfo::machineHostName());
    // One that ended without removing its marker (killed).
    QProcess finito;
    finito.start(QStringLiteral("true"), {});
    ASSERT_TRUE(finito.waitForFinished());
    const QString morto = marca(QStringLiteral("morto.usr"), finito.processId(), QSysInfo::machineHostName());
    // Another workstation: fresh, and one not renewed for an hour.
    marca(QStringLiteral("altro-pc.usr"), 4242, QStringLiteral("altro-pc"));
    const QString vecchio = marca(QStringLiteral("vecchio-pc.usr"), 4242, QStringLiteral("vecchio-pc"));
    {
        QFile f(vecchio);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(ContaFileUtenti(), 3) << "this one, the running one, the fresh workstation";
    EXPECT_FALSE(QFile::exists(morto));
    EXPECT_FALSE(QFile::exists(vecchio));

    altro.kill();
    altro.waitForFinished();
    EXPECT_EQ(ContaFileUtenti(), 2);
    TogliUtenteCollegato();
    EXPECT_FALSE(QFile::exists(mia));
    EXPECT_EQ(ContaFileUtenti(), 1);
}

// Ladders of bands as users type them, in an archive whose movements a disk
// damaged: a rung from 1.001 after one to 1.000, a first rung above 0, a
// period in lire then one in euro, a case's two sides saved with another
// case saved between. The recovery names the cases that lost movements and
// none for its bands: a ladder's shape is no witness of damage, and every
// band comes back.
TEST_F(ArchivioGuastoTest, LeScaleDiScaglioniSaneNonSiNominano)
{
    archivio();
    {
        auto db = dao::Database::open(PercorsoArchivio(), ChiaveDatabase());
        dao::TransactionGuard tx;
        const auto chiave = [](int p) { return QStringLiteral("%1").arg(p, 15, 10, QLatin1Char('0')); };
        struct Banda {
            int id, pratica;
            const char *dal, *al;
            double minimo, massimo, tasso;
            const char *valuta;
            bool debitore;
        };
        // In the order a save writes them: a side's bands one after the
        // other with the next ids.
        const Banda bande[] = {
            {1, 2, "2019-01-01", "2020-12-31", 0, 1000, 5, "E", false},
            {2, 2, "2019-01-01", "2020-12-31", 1001, 2000, 6, "E", false},
            {3, 3, "2019-01-01", "2020-12-31", 500, 1000, 4, "E", false},
            {4, 3, "2019-01-01", "2020-12-31", 1000, 3000, 5, "E", false},
            {5, 5, "2019-01-01", "2019-12-31", 0, 1000, 5, "E", false},
            {6, 6, "2019-01-01", "2020-06-30", 0, 2000, 4.5, "E", false},
            {7, 5, "2019-01-01", "2020-12-31", 0, 5000, 9, "E", true},
            {8, 4, "1999-01-01", "2000-12-31", 1, 1000000, 6, "L", false},
            {9, 4, "1999-01-01", "2000-12-31", 1000000, 5000000, 7, "L", false},
            {10, 4, "2001-01-01", "2020-12-31", 0.01, 500, 3, "E", false},
            {11, 4, "2001-01-01", "2020-12-31", 500, 2500, 4, "E", false},
        };
        for (const Banda &b : bande) {
            const double cambio = QLatin1String(b.valuta) == QLatin1String("L") ? 1936.27 : 1.0;
            db->Execute("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, ImportoMassimo, "
                        "ImportoMinimoE, ImportoMassimoE, Tasso, Valuta, TassoDebitore) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {Variant(qint64(b.id)), Variant(chiave(b.pratica)),
                         Variant(QDate::fromString(QLatin1String(b.dal), Qt::ISODate)),
                         Variant(QDate::fromString(QLatin1String(b.al), Qt::ISODate)), Variant(b.minimo),
                         Variant(b.massimo), Variant(b.minimo / cambio), Variant(b.massimo / cambio), Variant(b.tasso),
                         Variant(QLatin1String(b.valuta)), Variant(b.debitore)});
        }
        tx.commit();
        db->close();
    }
    // The last pages hold the movements written last.
    rovina(int(pagine() - 3));
    Risposte r;
    r.scelta = RimedioArchivio::Recupera;
    CaricaDatiAvvio(1280, 1024, r.io());
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(ContaRecord(dbArchivio, "Scaglioni"), 11);
    ASSERT_EQ(r.informazioni.size(), 1);
    EXPECT_TRUE(r.informazioni[0].contains(QStringLiteral(": recuperati "))) << r.informazioni[0].toStdString();
    EXPECT_FALSE(r.informazioni[0].contains(QStringLiteral("scaglion"))) << r.informazioni[0].toStdString();
}
