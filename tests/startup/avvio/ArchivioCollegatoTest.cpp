// The archive's place holding a link, in the local data folder or in the
// network installation's shared folder. A link to a file that is not there
// (the disk or the share it points to not connected) is no missing archive:
// the start says what stands there and where it points, and only then offers
// what it offers for a missing archive; a new archive is made in the data
// folder itself, the link set aside as it is. Nothing is ever made where a
// link points, and the file a link points to is never touched.

#include "startup/avvio/ArchivioGuasto.h"
#include "startup/avvio/EsitoRecuperoConservato.h"

#include "CasaDiProva.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/FileCheck.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/Avvio.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using dao::Variant;

namespace
{

class ArchivioCollegato : public CasaDiProva
{
  protected:
    // The local data folder, or a network installation's shared one, empty,
    // and nothing where the links point.
    void installazione(bool rete)
    {
        QDir(altrove.path()).removeRecursively();
        QDir().mkpath(altrove.path());
        SaveSetting("Preferenze", "Rete", rete ? "1" : "0");
        if (rete) {
            const QString server = casa.file(QStringLiteral("server/studio"));
            SaveSetting("Preferenze", "Server", server);
            bRete = true;
        }
        InizializzaCostanti();
        QDir(strCartellaDati).removeRecursively();
        QDir().mkpath(strCartellaDati);
        // An archive was opened here before: a missing one would be asked about.
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    static void TearDownTestSuite()
    {
        modelli.reset();
        modello.clear();
    }

    // The program's archive at `percorso`, with the supplied rows and 40
    // cases of 20 movements each, written last; without a key, in the clear.
    // Made once, copied for each start.
    static void archivio(const QString &percorso, const QString &chiave = ChiaveDatabase())
    {
        if (modello.isEmpty()) {
            modelli = std::make_unique<TempDir>();
            const QString m = modelli->file(QStringLiteral("VestroRiv.mdb"));
            auto db = dao::Database::create(m, ChiaveDatabase());
            CreaTabelleArchivio(*db);
            CaricaDatiRiferimento(*db);
            InserisciPreferenzeIniziali(*db);
            dao::TransactionGuard tx;
            for (int p = 1; p <= 40; ++p) {
                const QString k = QStringLiteral("%1").arg(p, 15, 10, QLatin1Char('0'));
                db->Execute(
                    "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                    "PrecettoE) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200)",
                    {Variant(p), Variant(k)});
                for (int m = 0; m < 20; ++m)
                    db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                                {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * m), Variant(k),
                                 Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(p))});
            }
            tx.commit();
            db->close();
            modello = m;
        }
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        if (chiave == ChiaveDatabase())
            ASSERT_TRUE(QFile::copy(modello, percorso));
        else
            dao::CompactDatabase(modello, percorso, ChiaveDatabase(), chiave);
    }
    static QByteArray byte(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // 64 bytes zeroed inside page `pagina` (1-based) of the file at `percorso`.
    static void rovina(const QString &percorso, int pagina)
    {
        const int lato = dao::checkFile(percorso, ChiaveDatabase()).pageSize;
        QByteArray b = byte(percorso);
        b.replace((pagina - 1) * lato + 300, 64, QByteArray(64, '\0'));
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // What went aside beside the archive, links to nothing among them.
    static QStringList messiDaParte()
    {
        return QDir(strCartellaDati)
            .entryList({strNomeDatabase + QStringLiteral(".*-2*")}, QDir::Files | QDir::System);
    }
    static QString nativo(const QString &p) { return QDir::toNativeSeparators(p); }

    // Where the links of a test point: outside the data folder.
    TempDir altrove;
    static inline std::unique_ptr<TempDir> modelli;
    static inline QString modello;
};

struct Risposte {
    QList<DiagnosiArchivio> domande;
    QStringList testi; // the questions as the user read them
    QStringList informazioni;
    QStringList conferme; // the question of a missing archive
    RimedioArchivio scelta = RimedioArchivio::Esci;
    InterlocutoreAvvio io()
    {
        InterlocutoreAvvio i;
        i.scegliRimedio = [this](const DiagnosiArchivio &d) {
            domande << d;
            testi << TestoDomandaRimedio(d);
            return scelta;
        };
        i.informa = [this](const QString &t) { informazioni << t; };
        // A user who would make a new archive, were a missing one asked about.
        i.conferma = [this](const QString &p) {
            conferme << p;
            return true;
        };
        return i;
    }
};

} // namespace

// Each road of a start that meets a link to nothing in the archive's place,
// locally and on a shared folder: Esci, nobody to ask, a new archive, a
// restore.
TEST_F(ArchivioCollegato, ALinkToNothingIsToldAndNeverFollowed)
{
    enum class Esito { Domanda, Errore, Aperto };
    const struct {
        const char *caso;
        bool rete;              // in the network installation's shared folder
        bool chiedere;          // someone to ask (the start window)
        RimedioArchivio scelta; // what the user picks
        Esito esito;
    } casi[] = {
        {"Esci", false, true, RimedioArchivio::Esci, Esito::Domanda},
        {"Esci, shared folder", true, true, RimedioArchivio::Esci, Esito::Domanda},
        {"nobody to ask", false, false, RimedioArchivio::Esci, Esito::Errore},
        {"nobody to ask, shared folder", true, false, RimedioArchivio::Esci, Esito::Errore},
        {"a new archive", false, true, RimedioArchivio::NuovoArchivio, Esito::Aperto},
        {"a restore, shared folder", true, true, RimedioArchivio::Ripristina, Esito::Aperto},
    };
    for (const auto &c : casi) {
        const bool rete = c.rete;
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        installazione(rete);
        const QString percorso = PercorsoArchivio();
        // A disk unplugged (its folder gone too), or a share still there
        // whose file was moved.
        const QString dove =
            altrove.file(rete ? QStringLiteral("nas/VestroRiv.mdb") : QStringLiteral("usb/VestroRiv.mdb"));
        if (rete)
            QDir().mkpath(QFileInfo(dove).absolutePath());
        ASSERT_TRUE(QFile::link(dove, percorso));

        Risposte r;
        r.scelta = c.scelta;
        InterlocutoreAvvio io = r.io();
        if (!c.chiedere)
            io.scegliRimedio = {};
        QString errore;
        bool annullato = false;
        try {
            CaricaDatiAvvio(1280, 1024, io);
        } catch (const AvvioAnnullato &) {
            annullato = true;
        } catch (const dao::DaoError &e) {
            errore = e.description();
        }

        // Never made where the link points.
        EXPECT_FALSE(QFileInfo::exists(dove));
        EXPECT_EQ(QFileInfo::exists(QFileInfo(dove).absolutePath()), rete);
        EXPECT_TRUE(r.conferme.isEmpty()) << "asked about as a missing archive";
        const QString parole =
            QStringLiteral("Al posto del file \"%1\" c'è un collegamento a un file che non "
                           "esiste (\"%2\").")
                .arg(nativo(percorso), nativo(dove));
        if (c.esito == Esito::Errore) {
            // What the fatal-error report records.
            EXPECT_TRUE(errore.startsWith(parole)) << errore.toStdString();
        } else {
            ASSERT_EQ(r.domande.size(), 1);
            const DiagnosiArchivio &d = r.domande[0];
            EXPECT_EQ(d.guasto, GuastoArchivio::Collegamento);
            EXPECT_TRUE(d.descrizione.startsWith(parole)) << d.descrizione.toStdString();
            EXPECT_TRUE(d.descrizione.contains(QStringLiteral("su un disco o in una cartella di rete che ora "
                                                              "non è collegato")))
                << d.descrizione.toStdString();
            EXPECT_EQ(RimediPossibili(d),
                      (QList<RimedioArchivio>{RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio,
                                              RimedioArchivio::Esci}));
            const QString domanda = r.testi.value(0);
            EXPECT_TRUE(
                domanda.contains(QStringLiteral("Nuovo archivio vuoto: conserva il collegamento con un "
                                                "altro nome e comincia con un archivio vuoto nella "
                                                "cartella dei dati.")))
                << domanda.toStdString();
        }
        if (c.esito != Esito::Aperto) {
            EXPECT_TRUE(c.esito == Esito::Errore || annullato);
            EXPECT_FALSE(dbArchivio);
            // Nothing touched: the link as it was, nothing set aside or made.
            EXPECT_EQ(QFileInfo(percorso).symLinkTarget(), dove);
            EXPECT_TRUE(messiDaParte().isEmpty());
            continue;
        }
        // A new archive in the data folder itself, the link set aside as it is.
        ASSERT_TRUE(dbArchivio);
        EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 0);
        EXPECT_GT(ContaRecord(dbArchivio, "Tas_Lega"), 0) << "a whole new archive, with the supplied rows";
        EXPECT_FALSE(QFileInfo(percorso).isSymLink());
        EXPECT_TRUE(QFileInfo(percorso).isFile());
        EXPECT_EQ(dao::checkFile(percorso, ChiaveDatabase()).state, dao::FileState::Sound);
        EXPECT_EQ(bRipristinoAllAvvio, c.scelta == RimedioArchivio::Ripristina);
        const QStringList messi = messiDaParte();
        ASSERT_EQ(messi.size(), 1);
        EXPECT_TRUE(messi[0].startsWith(QStringLiteral("VestroRiv.mdb.collegamento-")))
            << messi[0].toStdString();
        const QFileInfo messo(QDir(strCartellaDati).filePath(messi[0]));
        EXPECT_TRUE(messo.isSymLink());
        EXPECT_EQ(messo.symLinkTarget(), dove);
        ASSERT_EQ(r.informazioni.size(), 1) << r.informazioni.join('|').toStdString();
        EXPECT_TRUE(r.informazioni[0].startsWith(
            QStringLiteral(
                "Al posto dell'archivio c'era un collegamento a un file che non esiste (\"%1\"); il "
                "collegamento è stato conservato come:\n%2\n\nSi comincia con un nuovo archivio nella "
                "cartella dei dati \"%3\"")
                .arg(nativo(dove), nativo(messo.filePath()), nativo(strCartellaDati))))
            << r.informazioni[0].toStdString();
        bRipristinoAllAvvio = false;
    }
}

// A link in the archive's place to a file that is there but cannot be used as
// it stands: each remedy that makes a new archive makes it in the data folder
// itself and sets the link aside as it is, never writing where it points, and
// says so in those words.
TEST_F(ArchivioCollegato, ARemedyMakesTheNewArchiveHereAndKeepsTheLink)
{
    const struct {
        const char *caso;
        bool rete; // in the network installation's shared folder
        std::function<void(const QString &dove)> prepara;
        GuastoArchivio guasto;
        RimedioArchivio scelta;
        const char *nome; // how the link set aside is named
        QString parole;   // what the user is told (%1: where the link points, %2: the link set aside)
        long pratiche;    // cases in the archive the start then opens
    } casi[] = {
        {"a damaged archive, recovered", false,
         [](const QString &dove) {
             archivio(dove);
             rovina(dove, int(dao::checkFile(dove, ChiaveDatabase()).pages) - 3);
         },
         GuastoArchivio::Danneggiato, RimedioArchivio::Recupera, "VestroRiv.mdb.danneggiato-",
         QStringLiteral(
             "Al posto dell'archivio c'era un collegamento al file \"%1\", che non è stato toccato; il "
             "collegamento è stato conservato come:\n%2"),
         40},
        {"a damaged archive, given up for a new one, shared folder", true,
         [](const QString &dove) {
             archivio(dove);
             rovina(dove, 1);
         },
         GuastoArchivio::Danneggiato, RimedioArchivio::NuovoArchivio, "VestroRiv.mdb.danneggiato-",
         QStringLiteral(
             "Al posto dell'archivio c'era un collegamento al file \"%1\", che non è stato toccato; il "
             "collegamento è stato conservato come:\n%2\n\nSi comincia con un nuovo archivio nella "
             "cartella dei dati"),
         0},
        {"an archive in the clear, encrypted", false, [](const QString &dove) { archivio(dove, QString()); },
         GuastoArchivio::NonCifrato, RimedioArchivio::Cifra, "VestroRiv.mdb.messo-da-parte-",
         QStringLiteral(
             "L'archivio è stato cifrato con la chiave dell'archivio.\n\nAl posto dell'archivio c'era un "
             "collegamento al file \"%1\", che non è stato toccato; il collegamento è stato conservato "
             "come:\n%2\n\nL'archivio cifrato è nella cartella dei dati. Il file \"%1\" è ancora "
             "l'archivio in chiaro"),
         40},
    };
    for (const auto &c : casi) {
        const bool rete = c.rete;
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        installazione(rete);
        const QString percorso = PercorsoArchivio();
        const QString dove = altrove.file(QStringLiteral("dischi/VestroRiv.mdb"));
        c.prepara(dove);
        const QByteArray suo = byte(dove);
        ASSERT_TRUE(QFile::link(dove, percorso));

        Risposte r;
        r.scelta = c.scelta;
        ASSERT_NO_THROW(CaricaDatiAvvio(1280, 1024, r.io()));

        ASSERT_EQ(r.domande.size(), 1);
        EXPECT_EQ(r.domande[0].guasto, c.guasto);
        // The question says what stands in the archive's place before the
        // user chooses.
        EXPECT_TRUE(r.domande[0].descrizione.endsWith(
            QStringLiteral(" Al posto dell'archivio c'è un collegamento al file \"%1\", che il programma non "
                           "modifica: un nuovo archivio si crea nella cartella dei dati, e il collegamento si "
                           "conserva con un altro nome.")
                .arg(nativo(dove))))
            << r.domande[0].descrizione.toStdString();
        const QString domanda = r.testi.value(0);
        EXPECT_TRUE(domanda.contains(QStringLiteral("conserva il collegamento con un altro nome")))
            << domanda.toStdString();
        EXPECT_FALSE(domanda.contains(QStringLiteral("conserva il file"))) << domanda.toStdString();
        EXPECT_FALSE(domanda.contains(QStringLiteral("il file danneggiato viene conservato"))) << domanda.toStdString();
        // The file the link points to, exactly as it was, alone in its folder.
        EXPECT_EQ(byte(dove), suo);
        EXPECT_EQ(QDir(QFileInfo(dove).absolutePath()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  QStringList{QStringLiteral("VestroRiv.mdb")});
        // The new archive here, in the data folder.
        ASSERT_TRUE(dbArchivio);
        EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), c.pratiche);
        EXPECT_FALSE(QFileInfo(percorso).isSymLink());
        EXPECT_EQ(dao::checkFile(percorso, ChiaveDatabase()).state, dao::FileState::Sound);
        // The link set aside as it is.
        const QStringList messi = messiDaParte();
        ASSERT_EQ(messi.size(), 1) << messi.join(' ').toStdString();
        EXPECT_TRUE(messi[0].startsWith(QLatin1String(c.nome))) << messi[0].toStdString();
        const QFileInfo messo(QDir(strCartellaDati).filePath(messi[0]));
        EXPECT_TRUE(messo.isSymLink());
        EXPECT_EQ(messo.symLinkTarget(), dove);
        const QString detto = r.informazioni.join(QStringLiteral("\n\n"));
        EXPECT_TRUE(detto.contains(c.parole.arg(nativo(dove), nativo(messo.filePath()))))
            << detto.toStdString();
        EXPECT_FALSE(detto.contains(QStringLiteral("Il file danneggiato è stato conservato")))
            << detto.toStdString();
        bRipristinoAllAvvio = false;
    }
}

// A recovery stopped between its two renames (the damaged file set aside,
// the recovered copy still under its scratch name) and, meanwhile, a link in
// the archive's place, to nothing or to a file elsewhere: the next start puts
// the recovered copy in the data folder itself, never where the link points,
// and sets the link aside as it is, saying so; the file there is untouched.
TEST_F(ArchivioCollegato, ARecoveryStoppedMidwayPutsItsCopyHereAndKeepsTheLink)
{
    for (const bool esiste : {false, true}) {
        SCOPED_TRACE(esiste ? "a link to a file elsewhere" : "a link to nothing");
        TearDown();
        SetUp();
        installazione(false);
        const QString percorso = PercorsoArchivio();
        EsitoRecupero esito;
        esito.messoDaParte = NomeMessoDaParte(percorso, GuastoArchivio::Danneggiato);
        esito.righe = 840;
        archivio(esito.messoDaParte);
        const QString copia = sys::nomeProvvisorio(percorso);
        archivio(copia);
        ConservaEsitoRecupero(percorso, EsitoRecuperoConservato{esito, {}, copia});
        const QString dove = altrove.file(QStringLiteral("usb/VestroRiv.mdb"));
        const QByteArray suo = "un altro archivio, su un disco esterno";
        if (esiste) {
            QDir().mkpath(QFileInfo(dove).absolutePath());
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(suo);
        }
        ASSERT_TRUE(QFile::link(dove, percorso));

        Risposte r;
        ASSERT_NO_THROW(CaricaDatiAvvio(1280, 1024, r.io()));

        EXPECT_TRUE(r.domande.isEmpty());
        EXPECT_TRUE(r.conferme.isEmpty());
        ASSERT_TRUE(dbArchivio);
        EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 40) << "the recovered copy is the archive";
        EXPECT_FALSE(QFileInfo(percorso).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(copia));
        // Where the link points, what was there and nothing else.
        EXPECT_EQ(byte(dove), esiste ? suo : QByteArray());
        EXPECT_EQ(QDir(QFileInfo(dove).absolutePath()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  esiste ? QStringList{QStringLiteral("VestroRiv.mdb")} : QStringList());
        QStringList collegamenti;
        for (const QString &m : messiDaParte())
            if (QFileInfo(QDir(strCartellaDati).filePath(m)).isSymLink())
                collegamenti << m;
        ASSERT_EQ(collegamenti.size(), 1) << messiDaParte().join(' ').toStdString();
        EXPECT_TRUE(collegamenti[0].startsWith(QStringLiteral("VestroRiv.mdb.collegamento-")));
        const QString messo = QDir(strCartellaDati).filePath(collegamenti[0]);
        EXPECT_EQ(QFileInfo(messo).symLinkTarget(), dove);
        const QString detto = r.informazioni.join(QStringLiteral("\n\n"));
        EXPECT_TRUE(detto.contains(
            QStringLiteral("Al posto dell'archivio c'era un collegamento %1; il collegamento è stato conservato "
                           "come:\n%2\n\nAl suo posto c'è ora l'archivio recuperato all'avvio precedente.")
                .arg(esiste ? QStringLiteral("al file \"%1\", che non è stato toccato").arg(nativo(dove))
                            : QStringLiteral("a un file che non esiste (\"%1\")").arg(nativo(dove)),
                     nativo(messo))))
            << detto.toStdString();
    }
}

// A link where the engine keeps the archive's journal ("VestroRiv.mdb-journal"),
// to a file outside the data folder or to nothing, left by a colleague or a
// tool. The start sets it aside as it is, says so, and goes on: every write of
// the start (the upkeep, the settings) makes its journal in the data folder,
// the file the link points to is not touched and nothing is made there. A link
// put there while the program runs is refused in words at the next write.
TEST_F(ArchivioCollegato, ALinkAtTheJournalIsSetAsideAndNeverWrittenThrough)
{
    for (const bool esiste : {true, false}) {
        SCOPED_TRACE(esiste ? "a link to a file outside" : "a link to nothing");
        TearDown();
        SetUp();
        installazione(false);
        const QString percorso = PercorsoArchivio();
        archivio(percorso);
        const QString giornale = percorso + QStringLiteral("-journal");
        const QString dove = altrove.file(QStringLiteral("appunti.txt"));
        // Its first byte zero, as a journal the engine takes for no hot one.
        const QByteArray suo("\0appunti di un collega, da non toccare\n", 39);
        if (esiste) {
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(suo);
        }
        ASSERT_TRUE(QFile::link(dove, giornale));

        Risposte r;
        ASSERT_NO_THROW(CaricaDatiAvvio(1280, 1024, r.io()));
        ASSERT_TRUE(dbArchivio);
        // A write as every case saved makes one, with its journal.
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Creditore = 'Bianchi' WHERE Numero = 1"));

        EXPECT_EQ(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  esiste ? QStringList{QStringLiteral("appunti.txt")} : QStringList{});
        if (esiste)
            EXPECT_EQ(byte(dove), suo);
        EXPECT_FALSE(QFileInfo(giornale).isSymLink());
        const QStringList messi = QDir(strCartellaDati).entryList({strNomeDatabase + QStringLiteral("-journal.*")},
                                                                  QDir::Files | QDir::System);
        ASSERT_EQ(messi.size(), 1);
        EXPECT_TRUE(messi[0].startsWith(QStringLiteral("VestroRiv.mdb-journal.collegamento-"))) << messi[0].toStdString();
        const QString messo = QDir(strCartellaDati).filePath(messi[0]);
        EXPECT_EQ(QFileInfo(messo).symLinkTarget(), dove);
        ASSERT_EQ(r.informazioni.size(), 1) << r.informazioni.join('|').toStdString();
        EXPECT_TRUE(r.informazioni[0].contains(
            QStringLiteral("Al posto del file \"%1\" c'era un collegamento a \"%2\": il programma non scrive dove "
                           "porta un collegamento. Il collegamento è stato conservato come:\n%3")
                .arg(nativo(giornale), nativo(dove), nativo(messo))))
            << r.informazioni[0].toStdString();
        EXPECT_TRUE(r.informazioni[0].contains(esiste ? QStringLiteral("Il file \"%1\" non è stato toccato.").arg(nativo(dove))
                                                      : QStringLiteral("Il file a cui porta non esiste e non è stato creato.")))
            << r.informazioni[0].toStdString();

        // Put there again while the program runs: the write is refused, in words.
        ASSERT_TRUE(QFile::link(dove, giornale));
        try {
            dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Creditore = 'Verdi' WHERE Numero = 2"));
            ADD_FAILURE() << "written through the link";
        } catch (const dao::DaoError &e) {
            EXPECT_TRUE(e.description().startsWith(
                QStringLiteral("Impossibile aggiornare il file \"%1\": al posto del suo file di appoggio \"%2\" c'è un "
                               "collegamento")
                    .arg(nativo(percorso), nativo(giornale))))
                << e.description().toStdString();
        }
        EXPECT_EQ(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  esiste ? QStringList{QStringLiteral("appunti.txt")} : QStringList{});
        if (esiste)
            EXPECT_EQ(byte(dove), suo);
        EXPECT_EQ(QFileInfo(giornale).symLinkTarget(), dove);
        QFile::remove(giornale);
        EXPECT_EQ(ContaRecord(dbArchivio, "Dati"), 40);
    }
}
