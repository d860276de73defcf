// Two runs on one home (a home two workstations share, or the program
// started twice on one desktop) save their choices at the same moment. Each
// run is this test started as a program of its own on the same settings
// file, and the two are let go together: every choice each saved is there
// afterwards, a key both changed holds the one saved later, and a key or a
// section one of them removed stays removed. A run of an earlier release
// (whose store was Qt's own) saving beside one of this release loses nothing
// either. A run killed in the middle of a save leaves the file as it was
// before that save, and the other run saves on without waiting for it.

#include "platform/sys/Settings.h"
#include "support/FermaAlRinomina.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace
{

// What a run started by the test is told: "<side>|<writer>|<settings
// file>|<folder of the test>|<iteration at which it is killed, -1: none>".
constexpr char kRun[] = "VESTRO_PROVA_IMPOSTAZIONI_INSIEME";

// How each run stores its choices: through the program's store, or as an
// earlier release did (a QSettings opened for each choice and closed).
enum class Scrittore { Programma, EdizionePrecedente };

constexpr int kScelte = 60;                       // choices each run saves
constexpr int kVecchie = 2 * ((kScelte + 5) / 6); // saved before, removed half by each run
constexpr int kComuni = 6;                        // keys both runs change, again and again
const QStringList kSezioni{QStringLiteral("Preferenze"), QStringLiteral("Utente"), QStringLiteral("Città")};

// One change a run makes.
struct Cambio {
    enum Tipo { Imposta, TogliChiave, TogliSezione } tipo;
    QString sezione, chiave, valore;
    int iterazione;
};

QString chiaveVecchia(int k)
{
    return QStringLiteral("R%1").arg(k, 2, 10, QLatin1Char('0'));
}

// What side `lato` (0 or 1) changes, in order: a choice of its own at each
// step, in sections both use; every third step a key both change; every
// sixth one key saved before (the even ones for side 0, the odd ones for
// side 1); halfway a whole section saved before ("Tolta0", "Tolta1").
QList<Cambio> cambi(int lato, bool comuni)
{
    const QString nome = lato == 0 ? QStringLiteral("A") : QStringLiteral("B");
    QList<Cambio> l;
    for (int i = 0; i < kScelte; ++i) {
        l.append({Cambio::Imposta, kSezioni[i % kSezioni.size()], QStringLiteral("%1-%2").arg(nome).arg(i),
                  QStringLiteral("scelta %1 n. %2: è salvata; \"sì\" = 1, € 2").arg(nome).arg(i), i});
        if (comuni && i % 3 == 1)
            l.append({Cambio::Imposta, QStringLiteral("Comuni"), QStringLiteral("C%1").arg((i / 3) % kComuni),
                      QStringLiteral("%1:%2").arg(nome).arg(i), i});
        if (i % 6 == 0)
            l.append(
                {Cambio::TogliChiave, QStringLiteral("Vecchie"), chiaveVecchia((i / 6) * 2 + lato), {}, i});
        if (i == kScelte / 2)
            l.append({Cambio::TogliSezione, QStringLiteral("Tolta%1").arg(lato), {}, {}, i});
    }
    return l;
}

void esegui(const Cambio &c, Scrittore scrittore, const QString &file)
{
    if (scrittore == Scrittore::Programma) {
        if (c.tipo == Cambio::Imposta)
            SaveSetting(c.sezione, c.chiave, c.valore);
        else
            DeleteSetting(c.sezione, c.chiave);
        return;
    }
    QSettings s(file, QSettings::IniFormat);
    if (c.tipo == Cambio::TogliSezione) {
        s.remove(c.sezione);
        return;
    }
    s.beginGroup(c.sezione);
    if (c.tipo == Cambio::Imposta)
        s.setValue(c.chiave, c.valore);
    else
        s.remove(c.chiave);
    s.endGroup();
}

qint64 adesso()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The settings saved before the runs start.
QMap<QString, QMap<QString, QString>> primaDelleRun()
{
    QMap<QString, QMap<QString, QString>> m;
    for (int k = 0; k < kVecchie; ++k)
        m[QStringLiteral("Vecchie")][chiaveVecchia(k)] = QStringLiteral("da togliere");
    for (int k = 0; k < 10; ++k)
        m[QStringLiteral("Tenute")][QStringLiteral("T%1").arg(k)] = QStringLiteral("resta, com'era");
    for (int lato = 0; lato < 2; ++lato)
        for (int k = 0; k < 3; ++k)
            m[QStringLiteral("Tolta%1").arg(lato)][QStringLiteral("K%1").arg(k)] = QStringLiteral("via");
    return m;
}

// A save of a key both change, as a run wrote it down: the value, and when
// the call began and when it returned (the system's clock of elapsed time,
// the same for every process).
struct SalvataggioComune {
    QString valore;
    qint64 inizio = 0, fine = 0;
};

class ImpostazioniInsieme : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        impostazioni = tmp.file(QStringLiteral("config/Vestro/Vestro Zuzovirez.ini"));
        sys::setSettingsFile(impostazioni);
    }
    void TearDown() override { sys::setSettingsFile(QString()); }

    // In a run started by the test: true when this is one.
    static bool eseguiComeRun()
    {
        const QStringList parti = qEnvironmentVariable(kRun).split(QLatin1Char('|'));
        if (parti.size() != 5)
            return false;
        const int lato = parti[0].toInt();
        const Scrittore scrittore =
            parti[1] == QLatin1String("precedente") ? Scrittore::EdizionePrecedente : Scrittore::Programma;
        const QString file = parti[2];
        const QDir cartella(parti[3]);
        const int uccisaA = parti[4].toInt();
        sys::setSettingsFile(file);

        QFile pronto(cartella.filePath(QStringLiteral("pronto-%1").arg(lato)));
        if (!pronto.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot say it is ready";
            return true;
        }
        pronto.close();
        QElapsedTimer attesa;
        attesa.start();
        while (!QFileInfo::exists(cartella.filePath(QStringLiteral("via"))) && attesa.elapsed() < 60000)
            QThread::usleep(200);

        QFile registro(cartella.filePath(QStringLiteral("registro-%1").arg(lato)));
        if (!registro.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot keep its record";
            return true;
        }
        for (const Cambio &c : cambi(lato, uccisaA < 0)) {
            if (c.iterazione == uccisaA) {
#ifdef VESTRO_FERMA_AL_RINOMINA
                if (!fermaAlProssimoRinomina(true, QString()))
                    ADD_FAILURE() << "the system does not stop a run at a rename";
#endif
                esegui(c, scrittore, file);
                ADD_FAILURE() << "the run was not killed";
                return true;
            }
            const qint64 inizio = adesso();
            esegui(c, scrittore, file);
            const qint64 fine = adesso();
            if (c.sezione == QLatin1String("Comuni"))
                registro.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                                   .arg(c.chiave, c.valore)
                                   .arg(inizio)
                                   .arg(fine)
                                   .toUtf8());
        }
        return true;
    }

    std::unique_ptr<QProcess> avviaRun(int lato, Scrittore scrittore, int uccisaA = -1)
    {
        const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kRun),
                        QStringList{QString::number(lato),
                                    scrittore == Scrittore::Programma ? QStringLiteral("programma")
                                                                      : QStringLiteral("precedente"),
                                    impostazioni, tmp.path(), QString::number(uccisaA)}
                            .join(QLatin1Char('|')));
        // The run's own home and temporary files in the test's folder, so
        // that a run killed leaves nothing elsewhere.
        const QString spazio = tmp.file(QStringLiteral("spazio-%1").arg(lato));
        QDir().mkpath(spazio);
        ambiente.insert(QStringLiteral("TMPDIR"), spazio);
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(tmp.file(QStringLiteral("run-%1.log").arg(lato)));
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()))});
        return p;
    }

    // Starts both runs, lets them go together once both are ready, and
    // waits for them to end.
    void avviaInsieme(std::unique_ptr<QProcess> &a, std::unique_ptr<QProcess> &b, Scrittore scrittoreB,
                      int uccisaA = -1)
    {
        a = avviaRun(0, Scrittore::Programma, uccisaA);
        b = avviaRun(1, scrittoreB);
        QElapsedTimer attesa;
        attesa.start();
        while (!(QFileInfo::exists(tmp.file(QStringLiteral("pronto-0"))) &&
                 QFileInfo::exists(tmp.file(QStringLiteral("pronto-1")))) &&
               attesa.elapsed() < 60000)
            QThread::msleep(5);
        QFile via(tmp.file(QStringLiteral("via")));
        ASSERT_TRUE(via.open(QIODevice::WriteOnly));
        via.close();
        ASSERT_TRUE(a->waitForFinished(120000));
        ASSERT_TRUE(b->waitForFinished(120000));
    }

    // The settings expected once the runs end: those saved before, with the
    // changes of side 0 made before step `finoA` (all of them: -1) and all
    // those of side 1; the keys both change are looked at apart.
    static QMap<QString, QMap<QString, QString>> attese(int finoA)
    {
        auto m = primaDelleRun();
        for (int lato = 0; lato < 2; ++lato)
            for (const Cambio &c : cambi(lato, false)) {
                if (lato == 0 && finoA >= 0 && c.iterazione >= finoA)
                    break;
                if (c.tipo == Cambio::Imposta)
                    m[c.sezione][c.chiave] = c.valore;
                else if (c.tipo == Cambio::TogliChiave)
                    m[c.sezione].remove(c.chiave);
                else
                    m.remove(c.sezione);
            }
        for (auto it = m.begin(); it != m.end();)
            it = it->isEmpty() ? m.erase(it) : std::next(it);
        return m;
    }

    // Every section and key the store holds is the one expected, and every
    // one expected is there, with its value.
    void confronta(const QMap<QString, QMap<QString, QString>> &attese)
    {
        QStringList sezioni = sys::settingSections();
        sezioni.removeAll(QStringLiteral("Comuni"));
        sezioni.sort();
        QStringList sezioniAttese = attese.keys();
        sezioniAttese.sort();
        EXPECT_EQ(sezioni.join(' ').toStdString(), sezioniAttese.join(' ').toStdString());
        for (auto s = attese.begin(); s != attese.end(); ++s) {
            QStringList chiavi = sys::settingKeys(s.key());
            chiavi.sort();
            QStringList chiaviAttese = s->keys();
            chiaviAttese.sort();
            int perse = 0, tornate = 0;
            for (const QString &c : chiaviAttese)
                perse += chiavi.contains(c) ? 0 : 1;
            for (const QString &c : chiavi)
                tornate += chiaviAttese.contains(c) ? 0 : 1;
            EXPECT_EQ(perse, 0) << "choices lost in " << s.key().toStdString() << " (of "
                                << chiaviAttese.size() << ")";
            EXPECT_EQ(tornate, 0) << "removed keys back in " << s.key().toStdString();
            for (auto c = s->begin(); c != s->end(); ++c) {
                if (chiavi.contains(c.key())) {
                    EXPECT_EQ(GetSetting(s.key(), c.key()).toStdString(), c->toStdString())
                        << s.key().toStdString() << "/" << c.key().toStdString();
                }
            }
        }
    }

    // Each key both changed holds the value saved last: the last save of
    // one side, where the other side's last one had returned before it
    // began; either side's last one where the two overlapped; never an
    // earlier one.
    void confrontaComuni()
    {
        QMap<QString, SalvataggioComune> ultimi[2];
        for (int lato = 0; lato < 2; ++lato) {
            QFile f(tmp.file(QStringLiteral("registro-%1").arg(lato)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            for (const QByteArray &riga : f.readAll().split('\n')) {
                const QStringList campi = QString::fromUtf8(riga).split(QLatin1Char('\t'));
                if (campi.size() == 4)
                    ultimi[lato][campi[0]] = {campi[1], campi[2].toLongLong(), campi[3].toLongLong()};
            }
        }
        EXPECT_EQ(sys::settingKeys(QStringLiteral("Comuni")).size(), kComuni);
        for (int k = 0; k < kComuni; ++k) {
            const QString chiave = QStringLiteral("C%1").arg(k);
            SCOPED_TRACE(chiave.toStdString());
            ASSERT_TRUE(ultimi[0].contains(chiave) && ultimi[1].contains(chiave));
            const SalvataggioComune &a = ultimi[0][chiave], &b = ultimi[1][chiave];
            const std::string valore = GetSetting(QStringLiteral("Comuni"), chiave).toStdString();
            if (a.fine < b.inizio)
                EXPECT_EQ(valore, b.valore.toStdString());
            else if (b.fine < a.inizio)
                EXPECT_EQ(valore, a.valore.toStdString());
            else
                EXPECT_TRUE(valore == a.valore.toStdString() || valore == b.valore.toStdString()) << valore;
        }
    }

    // What stands beside the settings file, but the file.
    QStringList accanto() const
    {
        const QFileInfo i(impostazioni);
        QStringList l = QDir(i.absolutePath())
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        l.removeAll(i.fileName());
        return l;
    }

    // Saved before, by an earlier release.
    void salvaPrimaDelleRun()
    {
        QDir().mkpath(QFileInfo(impostazioni).absolutePath());
        QSettings s(impostazioni, QSettings::IniFormat);
        const auto prima = primaDelleRun();
        for (auto sezione = prima.begin(); sezione != prima.end(); ++sezione) {
            s.beginGroup(sezione.key());
            for (auto c = sezione->begin(); c != sezione->end(); ++c)
                s.setValue(c.key(), *c);
            s.endGroup();
        }
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }

    TempDir tmp;
    QString impostazioni;
};

struct Coppia {
    const char *nome;
    Scrittore secondo;
};

void PrintTo(const Coppia &c, std::ostream *os)
{
    *os << c.nome;
}

class DueRunInsieme : public ImpostazioniInsieme, public ::testing::WithParamInterface<Coppia>
{
};

} // namespace

// Two runs, each saving 60 choices of its own, changing six keys both
// change, removing 10 keys saved before and a whole section, all at the same
// moment: nothing either saved is lost, nothing either removed comes back,
// and each key both changed holds the later save. The second run is one of

// The runs still going when a test ends, stopped: none outlives it.
static void fermaLeRun(std::initializer_list<QProcess *> run)
{
    for (QProcess *p : run)
        if (p && p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
}

// this release, or one of an earlier release.
TEST_P(DueRunInsieme, NoChoiceIsLostNorARemovalUndone)
{
    if (eseguiComeRun())
        return;
    ASSERT_NO_FATAL_FAILURE(salvaPrimaDelleRun());
    std::unique_ptr<QProcess> a, b;
    const auto fine = qScopeGuard([&] { fermaLeRun({a.get(), b.get()}); });
    ASSERT_NO_FATAL_FAILURE(avviaInsieme(a, b, GetParam().secondo));
    for (auto *p : {a.get(), b.get()}) {
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    confronta(attese(-1));
    confrontaComuni();
    EXPECT_EQ(accanto().join(QStringLiteral(" | ")).toStdString(), "") << "left beside the settings";
}

INSTANTIATE_TEST_SUITE_P(Impostazioni, DueRunInsieme,
                         ::testing::Values(Coppia{"DueDiQuestaEdizione", Scrittore::Programma},
                                           Coppia{"UnaDiUnEdizionePrecedente",
                                                  Scrittore::EdizionePrecedente}),
                         [](const ::testing::TestParamInfo<Coppia> &i) { return std::string(i.param.nome); });

// A run killed as it renames its settings into place, while another run on
// the same home saves its own: the settings are those before the save the
// kill cut short, with every choice the killed run saved before it and every
// one of the other run; the other run took over the lock the killed run
// left, and nothing is left beside the settings but the killed run's scratch
// copy (the next start's to remove).
TEST_F(ImpostazioniInsieme, ARunKilledAsItSavesLeavesTheSettingsWholeAndStopsNoOne)
{
    if (eseguiComeRun())
        return;
#ifndef VESTRO_FERMA_AL_RINOMINA
    GTEST_SKIP() << "no way to stop a run at a rename on this system";
#endif
    constexpr int kUccisaA = 20;
    ASSERT_NO_FATAL_FAILURE(salvaPrimaDelleRun());
    std::unique_ptr<QProcess> a, b;
    const auto fine = qScopeGuard([&] { fermaLeRun({a.get(), b.get()}); });
    ASSERT_NO_FATAL_FAILURE(avviaInsieme(a, b, Scrittore::Programma, kUccisaA));
    ASSERT_EQ(a->exitStatus(), QProcess::CrashExit) << "the run was not killed";
    ASSERT_EQ(b->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b->exitCode(), 0);

    confronta(attese(kUccisaA));
    EXPECT_EQ(
        GetSetting(kSezioni[kUccisaA % kSezioni.size()], QStringLiteral("A-%1").arg(kUccisaA), "<assente>")
            .toStdString(),
        "<assente>")
        << "the save the kill cut short";
    const QStringList restano = accanto();
    ASSERT_EQ(restano.size(), 1) << restano.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(restano[0].startsWith(QStringLiteral("Vestro Zuzovirez.ini.vestro-")) &&
                restano[0].endsWith(QStringLiteral(".tmp")))
        << restano[0].toStdString();
}
