// A network installation: two workstations on one archive in a shared
// folder, each with its own work database. While one computes a case and a
// message of the computation waits for its user, the other registers a case
// at once; a registration that finds the archive held by a colleague's work
// says so. The other workstation is this test program run again, as the
// program runs on another computer: its own connection to the archive, its
// own work database, its case window.

#include "CasoGuidato.h"

#include "common/dbhelpers/DbHelpers.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleIndici.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sqlcipher/sqlite3.h>

namespace
{

// What the other workstation is told: the archive, the file of its report
// and how long its engine waits for a held archive (its own wait when empty).
constexpr char kAltraPostazione[] = "VESTRO_TEST_ALTRA_POSTAZIONE";

bool altraPostazione()
{
    return qEnvironmentVariableIsSet(kAltraPostazione);
}

// Step 4: a labour credit from private relations, revalued on the scala mobile
// up to 1997 and on the cost of living after.
constexpr int LavoroPrivato = 7;

const QString avvisoCostoVita =
    QStringLiteral("Attenzione: dal 01-01-1998 si utilizzano gli indici del c.d. \"Costo Vita\"");
const QString erroreCalcolo = QStringLiteral("Il calcolo non è stato eseguito");
const QString avvisoTassoMora = QStringLiteral("Il tasso di mora del 1° semestre 2027 non è ancora pubblicato");

// What the other workstation did: whether the case was registered, and the
// messages it showed.
struct Esito {
    bool registrata = false;
    QStringList messaggi;
};

class PostazioniInRete : public CasoSuNuovaInstallazione
{
  protected:
    static void SetUpTestSuite()
    {
        if (!altraPostazione())
            CasoSuNuovaInstallazione::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (!altraPostazione())
            CasoSuNuovaInstallazione::TearDownTestSuite();
    }
    void SetUp() override
    {
        if (altraPostazione())
            return;
        CasoSuNuovaInstallazione::SetUp();
        lavoroInRete();
    }
    void TearDown() override
    {
        if (altraPostazione())
            return;
        dbScal.reset();
        bRete = false;
        CasoSuNuovaInstallazione::TearDown();
    }
    // This workstation's work database, apart from the shared archive.
    void lavoroInRete()
    {
        bRete = true;
        dbScal = dao::Database::create(dir.file(QStringLiteral("Scal.mdb")));
        CreaTabelleLavoro(*dbScal);
    }

    // The other workstation: it opens case 12/2009-2 from the case list and
    // presses "Registra". `attesa` is how long its engine waits for a held
    // archive, in milliseconds (0: as the program waits).
    Esito registraDallAltraPostazione(int attesa = 0)
    {
        const QString rapporto = dir.file(QStringLiteral("altra-postazione-%1.txt").arg(m_altre++));
        const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess programma;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kAltraPostazione),
                        QStringLiteral("%1|%2|%3").arg(db->path(), rapporto).arg(attesa));
        programma.setProcessEnvironment(ambiente);
        programma.setProcessChannelMode(QProcess::ForwardedChannels);
        programma.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=%1.%2")
                             .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()))});
        EXPECT_TRUE(programma.waitForStarted());
        EXPECT_TRUE(programma.waitForFinished(120000));
        QFile f(rapporto);
        Esito e;
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the other workstation left no report";
            return e;
        }
        QStringList righe = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n@@\n"));
        e.registrata = righe.takeFirst() == QLatin1String("registrata");
        e.messaggi = righe;
        return e;
    }

    // The other workstation's side of every test of this suite.
    void altraPostazioneRegistra()
    {
        const QStringList parti = qEnvironmentVariable(kAltraPostazione).split(QLatin1Char('|'));
        ASSERT_EQ(parti.size(), 3);
        dbArchivio = db = dao::Database::open(parti[0], ChiaveDatabase());
        if (parti[2].toInt() > 0)
            sqlite3_busy_timeout(db->handle(), parti[2].toInt());
        lavoroInRete();
        RegistraRisultatiPratica();
        bytArrotondamentoISTAT = 1;
        dialoghi.altro = [this](QDialog &d) {
            rispondiDomanda(d);
            return int(QDialog::Accepted);
        };
        dallElenco();
        bool registrata = false;
        apriPratica(modifica(), [&](DatiPratica &f) {
            f.cmdMenu_Nuovo[7]->click(); // "Registra"
            registrata = f.findChild<QLabel *>(QStringLiteral("lblPraticaRegistrata"))->isVisibleTo(&f);
        });
        QFile f(parti[1]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringList{registrata ? QStringLiteral("registrata") : QStringLiteral("non registrata")} +
                 dialoghi.testi)
                    .join(QStringLiteral("\n@@\n"))
                    .toUtf8());
        f.close();
        dbScal.reset();
        dbArchivio.reset();
        db.reset();
    }

    // A new case 12/2009-2 of 10.000,00 from `inizio` to `fine`, its steps
    // walked with `passo` answering those it wants to, registered; then
    // computed, the other workstation registering the case while each
    // message shown meanwhile waits for this workstation's user. The
    // messages, each with what the other workstation did.
    QList<std::pair<QString, Esito>> calcolaMentreLAltraRegistra(const QString &inizio, const QString &fine,
                                                                  const std::function<void(int)> &passo)
    {
        QList<std::pair<QString, Esito>> visti;
        bool calcolando = false;
        usaEsecutore([&](QDialog &d) {
            if (auto *m = qobject_cast<QMessageBox *>(&d); m && calcolando)
                visti << std::pair{m->text(), registraDallAltraPostazione()};
            return dialoghi.esegui(d);
        });
        EXPECT_TRUE(apri(QStringLiteral("10000"), inizio, fine, passo, [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            w->cmdMenu_Nuovo[7]->click(); // "Registra": the case the other workstation opens
            ASSERT_TRUE(w->findChild<QLabel *>(QStringLiteral("lblPraticaRegistrata"))->isVisibleTo(w))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            calcolando = true;
            w->cmdMenu_Nuovo[11]->click(); // "Calcola"
            calcolando = false;
        }));
        return visti;
    }

    // The scala mobile figures of 1995 to 1997 as the user types them into
    // the index entry (GEN 1995 100,0, rising 0,5 a month).
    void scalaMobile()
    {
        double v = 100.0;
        for (int anno = 1995; anno <= 1997; ++anno) {
            std::array<double, 12> mesi{};
            for (double &m : mesi) {
                m = v;
                v += 0.5;
            }
            ASSERT_EQ(tabelle::ScriviAnnoIndice(*db, Valore(CodiceSerie::ScalaMobile), anno, mesi,
                                                QDate(2026, 12, 15)),
                      tabelle::Esito::Ok);
        }
    }

  private:
    int m_altre = 0;
};

// Every message a computation shows: each waits for the user while the other
// workstation registers its case, which it does at once.
void OgniMessaggioLasciaRegistrare(const QList<std::pair<QString, Esito>> &visti, const QString &atteso)
{
    bool trovato = false;
    for (const auto &[messaggio, esito] : visti) {
        trovato = trovato || messaggio.contains(atteso);
        EXPECT_TRUE(esito.registrata) << "while \"" << messaggio.toStdString() << "\" waited, the other showed: "
                                      << esito.messaggi.join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_TRUE(trovato) << "the computation did not show " << atteso.toStdString();
}

} // namespace

// Each message a computation shows, each on its own case: the computation
// of a labour credit of 1995 to 1999 that stops because the archive's scala
// mobile is still empty, and says which figures are missing; the same credit
// once they are typed, revalued across 1998, which tells while it runs that
// the cost-of-living indexes take over; late payment into a half-year whose
// rate is not yet published, which ends with its warnings. While each waits
// for this workstation's user, the other workstation registers its case.
TEST_F(PostazioniInRete, WhileEachMessageOfAComputationWaitsAnotherWorkstationRegistersAtOnce)
{
    if (altraPostazione())
        return altraPostazioneRegistra();
    const std::function<void(int)> lavoroPrivato = [this](int p) {
        if (p == 4)
            u->clic(4, LavoroPrivato);
    };
    const std::function<void(int)> moraCommerciale = [this](int p) {
        if (p == 5)
            u->clic(5, 1);
        if (p == 15)
            u->clic(15, 2);
    };
    const struct Caso {
        const char *nome;
        bool scalaMobile; // its figures typed first
        QString inizio, fine;
        std::function<void(int)> passo;
        QString messaggio;
    } casi[] = {
        {"a computation that stops", false, QStringLiteral("01031995"), QStringLiteral("31121999"), lavoroPrivato,
         erroreCalcolo},
        {"the cost-of-living notice", true, QStringLiteral("01031995"), QStringLiteral("31121999"), lavoroPrivato,
         avvisoCostoVita},
        {"the warnings", false, QStringLiteral("31122026"), QStringLiteral("31012027"), moraCommerciale,
         avvisoTassoMora},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaPraticaVuota();
        if (c.scalaMobile)
            ASSERT_NO_FATAL_FAILURE(scalaMobile());
        OgniMessaggioLasciaRegistrare(calcolaMentreLAltraRegistra(c.inizio, c.fine, c.passo), c.messaggio);
    }
}

// A colleague's long work holds the archive (its write lock taken): the other
// workstation's registration waits, gives up and says why, naming no other
// program.
TEST_F(PostazioniInRete, ARegistrationThatFindsTheArchiveHeldSaysAColleagueIsAtWork)
{
    if (altraPostazione())
        return altraPostazioneRegistra();
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01032022"), QStringLiteral("30112026"), [](int) {}, [&] {
        ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w->cmdMenu_Nuovo[7]->click();
        ASSERT_TRUE(w->findChild<QLabel *>(QStringLiteral("lblPraticaRegistrata"))->isVisibleTo(w));
    }));
    Esito esito;
    {
        dao::TransactionGuard lavoroDiUnCollega(*db);
        esito = registraDallAltraPostazione(200);
    }
    EXPECT_FALSE(esito.registrata);
    const QString messaggi = esito.messaggi.join(QStringLiteral(" | "));
    EXPECT_TRUE(messaggi.contains(QStringLiteral("è in corso il lavoro di un collega su un'altra postazione")))
        << messaggi.toStdString();
    EXPECT_FALSE(messaggi.contains(QStringLiteral("altro programma"))) << messaggi.toStdString();
    // Nothing is broken: words alone, no error number before them.
    EXPECT_FALSE(messaggi.contains(QStringLiteral("Errore #"))) << messaggi.toStdString();
    EXPECT_TRUE(messaggi.contains(QStringLiteral("La pratica non è stata registrata.")))
        << messaggi.toStdString();
}
