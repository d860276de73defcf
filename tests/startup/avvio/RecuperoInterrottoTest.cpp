// What the start's recovery of a damaged archive found is kept on disk with
// the recovered archive until the user has read it. A start stopped by a
// kill at any step after the recovered archive took the damaged one's place
// tells it at the next start, naming the case that lost movements and saying
// it comes from the start before; a start after the words were read tells
// nothing. Each start stopped is a child process killed as the step begins.

#include "CasaDiProva.h"

#include "casefile/management/RaccoltaInformazioni.h"
#include "common/dbhelpers/ChiavePratica.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/Recordset.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/EsitoRecuperoConservato.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using dao::Variant;

namespace
{

const QString kParoleDelPrecedente =
    QStringLiteral("All'avvio precedente il programma ha recuperato l'archivio");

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
        i.chiedi = [](const QString &) { return false; };
        return i;
    }
};

class RecuperoInterrotto : public CasaDiProva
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
        ImpostaOsservatorePassiAvvio({});
        RegistraRicostruzioneTestiPratiche({});
        CasaDiProva::TearDown();
    }

    static void TearDownTestSuite()
    {
        modelli.reset();
        modello.clear();
    }

    // The archive with the supplied rows, then 1/2024 and 128/2024 of 20
    // movements and 127/2024 of 850, written last, each with the count its
    // save stored; a page of the last movements damaged. Made once, copied
    // for each start.
    void archivioDanneggiato()
    {
        dbArchivio.reset();
        QDir(strCartellaDati).removeRecursively();
        QDir().mkpath(strCartellaDati);
        if (modello.isEmpty()) {
            modelli = std::make_unique<TempDir>();
            const QString m_modello = modelli->file(QStringLiteral("VestroRiv.mdb"));
            auto db = dao::Database::create(m_modello, ChiaveDatabase());
            CreaTabelleArchivio(*db);
            CaricaDatiRiferimento(*db);
            InserisciPreferenzeIniziali(*db);
            dao::TransactionGuard tx;
            for (const auto &[numero, quanti] : {std::pair{1, 20}, std::pair{128, 20}, std::pair{127, 850}}) {
                const QString k = ChiavePratica(numero, 2024, 1);
                db->Execute(
                    "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                    "PrecettoE, Movimenti) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200, ?)",
                    {Variant(numero), Variant(k), Variant(quanti)});
                for (int m = 0; m < quanti; ++m)
                    db->Execute(
                        "INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                        {Variant(QDate(2020, 1, 1).addDays(m)), Variant(-10.0), Variant(k),
                         Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(numero))});
            }
            tx.commit();
            db->close();
            const int lato = dao::checkFile(m_modello, ChiaveDatabase()).pageSize;
            const qint64 pagine = dao::checkFile(m_modello, ChiaveDatabase()).pages;
            QFile f(m_modello);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The last pages hold 127/2024's movements among the pages of
            // the indexes of ScalTot; the fourth from the end is one of its
            // movements' (each start below checks that some were lost).
            f.seek((pagine - 4) * lato + 300);
            f.write(QByteArray(64, '\0'));
            modello = m_modello;
        }
        ASSERT_TRUE(QFile::copy(modello, PercorsoArchivio()));
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    // A start that recovers the archive, stopped by a kill as `dove` begins.
    void avvioUcciso(PassoAvvio dove)
    {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            ImpostaOsservatorePassiAvvio([dove](PassoAvvio p) {
                if (p == dove)
                    ::kill(::getpid(), SIGKILL);
            });
            Risposte r;
            r.scelta = RimedioArchivio::Recupera;
            try {
                CaricaDatiAvvio(1280, 1024, r.io());
            } catch (...) {
            }
            _exit(3); // not killed: the start never reached the step
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL)
            << "the start was not stopped at its step";
    }

    // The movements of 127/2024 the recovery could read.
    static long letti127()
    {
        return ContaRecord(dbArchivio, QStringLiteral("ScalTot"), QStringLiteral("Chiave = ?"),
                           {Variant(ChiavePratica(127, 2024, 1))});
    }

    // The next start tells what the stopped one found, as the start
    // before's, and keeps it no longer.
    void laProssimaPartenzaLoDice()
    {
        Risposte r; // Esci: a damaged archive asked about again is a fault
        CaricaDatiAvvio(1280, 1024, r.io());
        ASSERT_TRUE(r.domande.isEmpty()) << r.domande[0].descrizione.toStdString();
        ASSERT_EQ(r.informazioni.size(), 1) << r.informazioni.join(QStringLiteral("|")).toStdString();
        const QString &t = r.informazioni[0];
        const long letti = letti127();
        ASSERT_LT(letti, 850);
        EXPECT_TRUE(t.startsWith(kParoleDelPrecedente)) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("127/2024"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("%1 movimenti su 850").arg(letti))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("128/2024"))) << t.toStdString();
        EXPECT_FALSE(QFile::exists(FileEsitoRecupero(PercorsoArchivio())));
    }

    // A start after the words were read tells nothing.
    static void poiNienteDaDire()
    {
        Risposte dopo;
        CaricaDatiAvvio(1280, 1024, dopo.io());
        EXPECT_TRUE(dopo.domande.isEmpty());
        EXPECT_TRUE(dopo.informazioni.isEmpty()) << dopo.informazioni.join(QStringLiteral("|")).toStdString();
    }

    static inline std::unique_ptr<TempDir> modelli;
    static inline QString modello;
};

} // namespace

TEST_F(RecuperoInterrotto, AStartKilledAfterTheSwapLeavesItsWordsToTheNextStart)
{
    const struct {
        const char *dove;
        PassoAvvio passo;
    } passi[] = {
        {"the upgrade", PassoAvvio::Aggiornamento},
        {"the question about shared keys", PassoAvvio::ChiaviCondivise},
        {"the preferences", PassoAvvio::Preferenze},
        {"the summary rebuild", PassoAvvio::RicostruzioneTesti},
        {"just before the message", PassoAvvio::EsitoRecupero},
    };
    for (const auto &p : passi) {
        SCOPED_TRACE(p.dove);
        ASSERT_NO_FATAL_FAILURE(archivioDanneggiato());
        ASSERT_NO_FATAL_FAILURE(avvioUcciso(p.passo));
        ASSERT_NO_FATAL_FAILURE(laProssimaPartenzaLoDice());
    }
    poiNienteDaDire();
}

// A start that was not stopped tells its own words, not the start before's,
// and only once.
TEST_F(RecuperoInterrotto, ARecoveryToldAtItsOwnStartIsNotToldAgain)
{
    ASSERT_NO_FATAL_FAILURE(archivioDanneggiato());
    Risposte r;
    r.scelta = RimedioArchivio::Recupera;
    CaricaDatiAvvio(1280, 1024, r.io());
    ASSERT_EQ(r.informazioni.size(), 1);
    EXPECT_FALSE(r.informazioni[0].startsWith(kParoleDelPrecedente)) << r.informazioni[0].toStdString();
    EXPECT_TRUE(r.informazioni[0].contains(QStringLiteral("%1 movimenti su 850").arg(letti127())))
        << r.informazioni[0].toStdString();
    EXPECT_FALSE(QFile::exists(FileEsitoRecupero(PercorsoArchivio())));
    poiNienteDaDire();
}

// Stopped between its two renames (the damaged file set aside, the
// recovered copy not yet in the archive's place), the swap is finished at
// the next start and the words told; stopped before the damaged file was set
// aside, nothing was recovered: the next start asks about the damaged
// archive again, and tells nothing of a recovery.
TEST_F(RecuperoInterrotto, ASwapStoppedHalfWayIsFinishedAndOneNeverBegunIsForgotten)
{
    ASSERT_NO_FATAL_FAILURE(archivioDanneggiato());
    ASSERT_NO_FATAL_FAILURE(avvioUcciso(PassoAvvio::Aggiornamento));
    std::optional<EsitoRecuperoConservato> e = LeggiEsitoRecupero(PercorsoArchivio());
    ASSERT_TRUE(e);
    ASSERT_TRUE(QFile::exists(e->esito.messoDaParte));
    // The recovered copy back under its scratch name: the second rename had not run.
    ASSERT_TRUE(QFile::rename(PercorsoArchivio(), e->copia));
    ASSERT_NO_FATAL_FAILURE(laProssimaPartenzaLoDice());

    ASSERT_NO_FATAL_FAILURE(archivioDanneggiato());
    ASSERT_NO_FATAL_FAILURE(avvioUcciso(PassoAvvio::Aggiornamento));
    e = LeggiEsitoRecupero(PercorsoArchivio());
    ASSERT_TRUE(e);
    // Neither rename had run: the damaged file is still the archive.
    ASSERT_TRUE(QFile::rename(PercorsoArchivio(), e->copia));
    ASSERT_TRUE(QFile::rename(e->esito.messoDaParte, PercorsoArchivio()));
    Risposte r; // Esci
    EXPECT_THROW(CaricaDatiAvvio(1280, 1024, r.io()), AvvioAnnullato);
    ASSERT_EQ(r.domande.size(), 1);
    EXPECT_EQ(r.domande[0].guasto, GuastoArchivio::Danneggiato);
    EXPECT_TRUE(r.informazioni.isEmpty()) << r.informazioni.join(QStringLiteral("|")).toStdString();
    EXPECT_FALSE(QFile::exists(FileEsitoRecupero(PercorsoArchivio())));
    EXPECT_FALSE(QFile::exists(e->copia));
}

// The supplied rows a start put back after its recovery are kept with what
// the recovery found: stopped before its words, the next start still says
// they came back, not that the table lost them.
TEST_F(RecuperoInterrotto, TheSuppliedRowsPutBackAreKeptWithWhatTheRecoveryFound)
{
    QDir().mkpath(strCartellaDati);
    EsitoRecupero e;
    e.messoDaParte = PercorsoArchivio() + QStringLiteral(".danneggiato-20250131-102205");
    e.tabelleConPerdite = {QStringLiteral("Tas_Euribor365")};
    ConservaEsitoRecupero(PercorsoArchivio(), {e, {}, {}});
    {
        EsitoRecuperoDaDire daDire(PercorsoArchivio(), e);
        daDire.aggiungiRimesse({{QStringLiteral("Tas_Euribor365"), 1200}});
    } // the start stops here
    EsitoRecuperoDaDire dopo(PercorsoArchivio(), std::nullopt);
    ASSERT_TRUE(dopo.daDire());
    QStringList detto;
    dopo.di([&](const QString &t) { detto << t; });
    ASSERT_EQ(detto.size(), 1);
    EXPECT_TRUE(detto[0].startsWith(kParoleDelPrecedente)) << detto[0].toStdString();
    EXPECT_TRUE(detto[0].contains(QStringLiteral("(Tas_Euribor365): le righe fornite sono state rimesse")))
        << detto[0].toStdString();
    EXPECT_FALSE(detto[0].contains(QStringLiteral("non si sono potute leggere nelle tabelle: ")))
        << detto[0].toStdString();
    EXPECT_FALSE(QFile::exists(FileEsitoRecupero(PercorsoArchivio())));
}
