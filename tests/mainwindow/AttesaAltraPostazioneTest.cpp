// A workstation's first start on a shared folder where another workstation
// is making the archive, or left the mark of a making it never finished: the
// start window says what the start waits for, how long it has waited and how
// to stop, opens the archive the other made as soon as it is there, makes it
// itself once the other shows no sign of life, and stops cleanly, saying
// so, when the user asks.

#include "Ambiente.h"

#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/SegnoCondiviso.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/ui/About.h"
#include "startup/avvio/ui/FinestraAvanzamento.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// The mark another workstation writes, as the program writes it: its
// process, the program, the workstation, its token, its count of signs of
// life.
QByteArray segnoDi(const QString &postazione, quint64 battiti)
{
    return "4242\nVestro Zuzovirez\n" + postazione.toUtf8() + "\n5f3a9c\n" +
           QByteArray::number(battiti).rightJustified(20, '0') + "\n";
}

void scrivi(const QString &percorso, const QByteArray &testo)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// The archive the other workstation makes, with one case the test knows it
// by: made once for the tests below.
const QString &archivioDellAltra()
{
    static TempDir cartella;
    static const QString percorso = [] {
        const QString p = cartella.file(QStringLiteral("VestroRiv.mdb"));
        auto db = CreaArchivioIniziale(p, ChiaveDatabase());
        db->Execute(QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave, Creditore, "
                                   "CapitaleE, PrecettoE) VALUES (7, 2024, 1, '000000007202401', 'Studio 2', "
                                   "1000, 1000);"));
        db->close();
        return p;
    }();
    return percorso;
}

// Another workstation making the archive: it keeps its mark fresh (`viva`)
// or not (a workstation switched off midway), and once told to finish (or
// after a few seconds whatever happens) puts its archive in place, unless
// it never will (`finira` false), and lets its mark go.
class AltraPostazione
{
  public:
    AltraPostazione(QString archivio, bool viva, bool finira = true)
        : m_archivio(std::move(archivio)), m_crea(finira)
    {
        if (viva && finira)
            archivioDellAltra();
        scrivi(segno(), segnoDi(QStringLiteral("studio-2"), 1));
        if (!viva)
            return;
        m_filo = std::thread([this] {
            const auto inizio = std::chrono::steady_clock::now();
            for (quint64 battito = 2;
                 !m_finisci && std::chrono::steady_clock::now() - inizio < std::chrono::seconds(4); ++battito) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                QFile f(segno());
                if (f.open(QIODevice::ReadWrite))
                    f.write(segnoDi(QStringLiteral("studio-2"), battito));
            }
            if (!m_crea)
                return;
            QFile::copy(archivioDellAltra(), m_archivio + QStringLiteral(".altra.tmp"));
            QFile::rename(m_archivio + QStringLiteral(".altra.tmp"), m_archivio);
            QFile::remove(segno());
        });
    }
    ~AltraPostazione() { finisci(false); }
    // `crea`: the archive is put in place; otherwise the other only stops
    // showing signs of life.
    void finisci(bool crea = true)
    {
        m_crea = m_crea && crea;
        m_finisci = true;
        if (m_filo.joinable())
            m_filo.join();
    }
    QString segno() const { return m_archivio + QStringLiteral(".creazione"); }

  private:
    QString m_archivio;
    std::atomic<bool> m_finisci{false};
    std::atomic<bool> m_crea{true};
    std::thread m_filo;
};

class AttesaAltraPostazione : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        AmbienteFinestre::SetUp();
        dbArchivio.reset();
        server = casa.file(QStringLiteral("server/studio"));
        QDir().mkpath(server);
        SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Rete"), QStringLiteral("1"));
        SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Server"), server);
        bRete = true;
        About::RegistraMostraPrincipale({});
        risposta = [](QDialog &) { return int(QMessageBox::Ok); };
    }
    void TearDown() override
    {
        spia.stop();
        bRete = false;
        sys::SegnoCondiviso::impostaTempi({});
        FinestraAvanzamento::ImpostaSoglia(1500);
        AmbienteFinestre::TearDown();
    }
    QString archivio() const { return server + QStringLiteral("/VestroRiv.mdb"); }

    // The start window's progress window while it is on the screen.
    static FinestraAvanzamento *avanzamento()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<FinestraAvanzamento *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    // Looks at the screen whenever the start lets it be drawn; `vista` is
    // told what the progress window shows.
    void guarda(std::function<void(FinestraAvanzamento *)> vista)
    {
        spia.setInterval(10);
        QObject::connect(&spia, &QTimer::timeout, [this, vista] {
            if (FinestraAvanzamento *f = avanzamento()) {
                visti << f->lblCosa()->text() + QStringLiteral(" | ") + f->lblDettaglio()->text();
                vista(f);
            }
        });
        spia.start();
    }
    // The program's files in the shared folder (beside the record of the
    // users connected).
    QStringList fileDelProgramma() const
    {
        return QDir(server).entryList({QStringLiteral("VestroRiv*")}, QDir::Files);
    }
    bool vistoQualcosaCon(const QString &parte) const
    {
        for (const QString &v : visti)
            if (v.contains(parte))
                return true;
        return false;
    }

    QString server;
    QTimer spia;
    QStringList visti;
};

// The other workstation is alive: within two seconds the window says who
// makes the archive where, how long this start has waited, and offers a
// stop; as soon as the archive is there the start opens it, the other's.
TEST_F(AttesaAltraPostazione, TheStartSaysWhatItWaitsForAndOpensTheArchiveTheOtherMade)
{
    AltraPostazione altra(archivio(), true);
    QElapsedTimer tempo;
    qint64 primaVista = -1;
    bool pulsante = false;
    guarda([&](FinestraAvanzamento *f) {
        if (primaVista < 0) {
            primaVista = tempo.elapsed();
            pulsante = f->pulsanteInterrompi()->isVisible();
            // Seen: the other workstation finishes.
            altra.finisci();
        }
    });
    tempo.start();
    About a;
    a.Carica();
    spia.stop();

    ASSERT_GE(primaVista, 0) << "the start never showed what it waited for";
    EXPECT_LE(primaVista, 2000);
    ASSERT_FALSE(visti.isEmpty());
    const QString primo = visti.first();
    EXPECT_TRUE(primo.startsWith(QStringLiteral("Attesa di un'altra postazione | La postazione \"studio-2\" sta "
                                                 "creando l'archivio delle pratiche nella cartella \"%1\"")
                                     .arg(server)))
        << primo.toStdString();
    EXPECT_TRUE(primo.contains(QStringLiteral("\nIn attesa da "))) << primo.toStdString();
    EXPECT_FALSE(primo.contains(QStringLiteral("segni di vita"))) << primo.toStdString();
    EXPECT_TRUE(pulsante);
    // The other's archive, with its case, and nothing left in the folder.
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(dbArchivio->path(), archivio());
    EXPECT_EQ(ContaRecord(*dbArchivio, QStringLiteral("Dati"), QStringLiteral("Creditore = 'Studio 2'")), 1);
    EXPECT_EQ(fileDelProgramma(), QStringList{QStringLiteral("VestroRiv.mdb")});
}

// The mark of a workstation switched off midway shows no sign of life: the
// window says so and when this start will make the archive, and the start
// goes on once the silence has lasted what the rule allows, making the
// archive here. (Shorter times than the program's: signs of life every
// 50 ms, gone after 600 ms of silence; the same rule.)
TEST_F(AttesaAltraPostazione, AMarkWithoutSignsOfLifeIsTakenOverAndTheArchiveMadeHere)
{
    constexpr int Silenzio = 600;
    sys::SegnoCondiviso::impostaTempi({50, Silenzio});
    FinestraAvanzamento::ImpostaSoglia(0);
    AltraPostazione spenta(archivio(), false);
    guarda([](FinestraAvanzamento *) {});
    QElapsedTimer tempo;
    tempo.start();
    About a;
    a.Carica();
    const qint64 durata = tempo.elapsed();
    spia.stop();

    const QString tutto = visti.join('\n');
    EXPECT_TRUE(vistoQualcosaCon(QStringLiteral("La postazione \"studio-2\" sta creando l'archivio delle pratiche "
                                                "nella cartella \"%1\"")
                                     .arg(server)))
        << tutto.toStdString();
    EXPECT_TRUE(tutto.contains(QRegularExpression(
        QStringLiteral("Non dà segni di vita da \\d+ second[oi]: se non ne darà, fra \\d+ second[oi] "
                       "l'archivio sarà creato da questa postazione\\."))))
        << tutto.toStdString();
    // Not before the silence has lasted what the rule allows.
    EXPECT_GE(durata, Silenzio);
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(dbArchivio->path(), archivio());
    EXPECT_EQ(ContaRecord(*dbArchivio, QStringLiteral("Dati")), 0);
    EXPECT_EQ(fileDelProgramma(), QStringList{QStringLiteral("VestroRiv.mdb")});
}

// While it waits the user may stop the start, by the button, by Esc or by
// its letter: the start ends with nothing written, and says so.
TEST_F(AttesaAltraPostazione, TheUserStopsTheWaitAndTheStartEndsSayingSo)
{
    enum class Strada { Pulsante, Esc, AltI };
    for (const Strada strada : {Strada::Pulsante, Strada::Esc, Strada::AltI}) {
        SCOPED_TRACE(int(strada));
        FinestraAvanzamento::ImpostaSoglia(0);
        messaggi.clear();
        visti.clear();
        AltraPostazione altra(archivio(), true, false);
        bool fatto = false;
        spia.disconnect();
        guarda([&](FinestraAvanzamento *f) {
            if (fatto || !f->pulsanteInterrompi()->isVisible())
                return;
            fatto = true;
            switch (strada) {
            case Strada::Pulsante:
                QTest::mouseClick(f->pulsanteInterrompi(), Qt::LeftButton);
                break;
            case Strada::Esc:
                QTest::keyClick(f, Qt::Key_Escape);
                break;
            case Strada::AltI:
                QTest::keyClick(f, Qt::Key_I, Qt::AltModifier);
                break;
            }
        });
        About a;
        EXPECT_THROW(a.Carica(), AvvioAnnullato);
        spia.stop();
        ASSERT_TRUE(fatto);
        ASSERT_EQ(messaggi.size(), 1) << messaggi.join('\n').toStdString();
        EXPECT_EQ(messaggi.first(),
                  QStringLiteral("L'avvio è stato interrotto mentre la postazione \"studio-2\" creava l'archivio "
                                 "delle pratiche nella cartella \"%1\".\nNessun file è stato creato né "
                                 "modificato: riavviare il programma quando l'archivio sarà pronto.")
                      .arg(server));
        // The other's mark as it wrote it, no archive, no work database, and
        // no record of an archive opened.
        EXPECT_EQ(fileDelProgramma(), QStringList{QStringLiteral("VestroRiv.mdb.creazione")});
        EXPECT_FALSE(QFile::exists(programma.file(QStringLiteral("Scal.mdb"))));
        EXPECT_TRUE(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Database")).isEmpty());
        EXPECT_FALSE(dbArchivio);
        altra.finisci(false);
        QFile::remove(altra.segno());
    }
}

} // namespace
