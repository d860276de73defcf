// An archive opened read-only at the start ("Apri in sola lettura"): every
// preference the user changes from the main window's menu is refused with the
// archive's own notice, the program goes on and the preference stays as it was.

#include "app/ProgrammaAvviato.h"
#include "casefile/management/ui/Informazioni.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/StatoProgramma.h"
#include "mainwindow/CaricamentoPrincipale.h"
#include "mainwindow/ui/DialoghiPreferenze.h"
#include "platform/dao/Variant.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QCheckBox>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <memory>

namespace
{

class SolaLettura : public ProgrammaAvviato
{
  protected:
    void TearDown() override
    {
        ProgrammaAvviato::TearDown();
        QFile::setPermissions(archivio(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A first start makes the archive; the next one finds its folder, or the
    // archive file alone (a file copied from a CD), read-only and the user
    // opens it read-only. The administrator, who runs some test machines,
    // ignores permissions: the trial of what can be written refuses the same.
    void apriInSolaLettura(CausaSolaLettura causa = CausaSolaLettura::Cartella)
    {
        sys::impostaProvaScrittura({});
        QFile::setPermissions(archivio(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
        esci();
        const QString rifiutato =
            causa == CausaSolaLettura::File ? archivio() : QFileInfo(archivio()).absolutePath();
        if (causa == CausaSolaLettura::File)
            QFile::setPermissions(archivio(), QFileDevice::ReadOwner);
        sys::impostaProvaScrittura(
            [rifiutato](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutato; });
        rimedio = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::SolaLettura));
        messaggi.clear();
        ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
        domanda = messaggi.value(0);
        ASSERT_TRUE(MDIMain::Istanza());
        ASSERT_TRUE(dbArchivio && dbArchivio->isReadOnly());
        messaggi.clear();
    }
    // Every preference of the menu, then the restore: each refused with the
    // archive's notice `avviso`, never with `no`.
    void refusals(const QString &avviso, const QString &no);
    QString domanda;
};

// The check items of "&Preferenze" (Ctrl+H is the first), then the dialog
// items, each confirmed with a changed choice; the dialog's button is pressed
// as an event the program delivers, under its last-resort handler. Whatever
// cannot be written, the folder or the archive file alone, the start's
// question names it, and so does every refusal after it.
TEST_F(SolaLettura, OgniPreferenzaRifiutataSiSpiegaEIlProgrammaProsegue)
{
    const struct {
        const char *nome;
        CausaSolaLettura causa;
        QString domanda;
        QString avviso;
        QString no;
    } cause[] = {
        {"cartella", CausaSolaLettura::Cartella,
         QStringLiteral("La cartella dei dati \"%1\" è di sola lettura")
             .arg(QDir::toNativeSeparators(QFileInfo(archivio()).absolutePath())),
         QStringLiteral("è aperto in sola lettura perché la sua cartella non è scrivibile"),
         QStringLiteral("il file è di sola lettura")},
        {"file", CausaSolaLettura::File,
         QStringLiteral("L'archivio \"%1\" è di sola lettura").arg(QDir::toNativeSeparators(archivio())),
         QStringLiteral("è aperto in sola lettura perché il file è di sola lettura"), QStringLiteral("cartella")},
    };
    for (const auto &c : cause) {
        SCOPED_TRACE(c.nome);
        esci();
        apriInSolaLettura(c.causa);
        EXPECT_TRUE(domanda.contains(c.domanda)) << domanda.toStdString();
        refusals(c.avviso, c.no);
        if (HasFatalFailure())
            return;
    }
}

void SolaLettura::refusals(const QString &avviso, const QString &no)
{
    MDIMain *m = MDIMain::Istanza();
    EXPECT_EQ(m->Voce("itmPrefPulsantiAiuto")->shortcut(), QKeySequence("Ctrl+H"));

    const std::pair<const char *, const char *> spunte[] = {
        {"itmPrefPulsantiAiuto", "MostraPulsantiAiuto"},
        {"itmPrefAggiornamentoOnLine", "AvvisoAggiornamentoOnLine"},
        {"itmPrefInfoInsDatiGiuridiciUsura", "InfoInsDatiGiuridiciUsura"},
        {"itmPrefInfoInsPagamentiUsura", "InfoInsPagamentiUsura"},
        {"itmPrefInfoCambioArrotondamentoCoefficienti", "InfoCambioArrotondamentoCoefficienti"},
    };
    for (const auto &[voce, campo] : spunte) {
        SCOPED_TRACE(voce);
        QAction *a = m->Voce(QString::fromLatin1(voce));
        const bool prima = PreferenzaAttiva(QString::fromLatin1(campo));
        ASSERT_EQ(a->isChecked(), prima);
        messaggi.clear();
        a->trigger();
        EXPECT_TRUE(uscite.isEmpty());
        ASSERT_EQ(messaggi.size(), 1);
        EXPECT_TRUE(messaggi[0].contains(avviso)) << messaggi[0].toStdString();
        EXPECT_FALSE(messaggi[0].contains(no)) << messaggi[0].toStdString();
        EXPECT_FALSE(messaggi[0].contains("3027"));
        EXPECT_EQ(a->isChecked(), prima);
        EXPECT_EQ(PreferenzaAttiva(QString::fromLatin1(campo)), prima);
    }

    // Each dialog: the last option chosen, then "&Conferma".
    const struct {
        const char *voce;
        const char *campo;
    } dialoghi[] = {
        {"itmPrefSimboloEuro", "SimboloEuro"},
        {"itmPrefFinestre", "AllineaPulsantiInAlto"},
        {"itmPrefStampe", "UtilizzaWord"},
        {"itmPrefArrotondamentoISTAT", "ArrotondamentoISTAT"},
    };
    int confermati = 0;
    altroDialogo = [&](QDialog &d) {
        auto *p = qobject_cast<DialogoPreferenza *>(&d);
        if (!p)
            return false;
        const auto opzioni = p->findChildren<QRadioButton *>();
        if (!opzioni.isEmpty())
            opzioni.last()->setChecked(true);
        ++confermati;
        EXPECT_TRUE(ConsegnaProtetta([p] {
            p->cmdMenu[0]->click();
            return true;
        }));
        return true;
    };
    for (const auto &d : dialoghi) {
        SCOPED_TRACE(d.voce);
        const dao::Variant prima = LeggiPreferenza(QString::fromLatin1(d.campo));
        messaggi.clear();
        m->Voce(QString::fromLatin1(d.voce))->trigger();
        EXPECT_TRUE(uscite.isEmpty());
        ASSERT_EQ(messaggi.size(), 1);
        EXPECT_TRUE(messaggi[0].contains(avviso)) << messaggi[0].toStdString();
        EXPECT_FALSE(messaggi[0].contains(no)) << messaggi[0].toStdString();
        EXPECT_EQ(LeggiPreferenza(QString::fromLatin1(d.campo)).toString(), prima.toString());
    }
    EXPECT_EQ(confermati, 4);
    altroDialogo = {};
    EXPECT_EQ(strSimboloEuro, QStringLiteral("€"));

    // The restore is refused with the same words.
    messaggi.clear();
    m->Voce("itmRipNuovo")->trigger();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].contains(avviso)) << messaggi[0].toStdString();
    EXPECT_FALSE(messaggi[0].contains(no)) << messaggi[0].toStdString();
    EXPECT_TRUE(MDIMain::Istanza());
}

// The rounding notice comes up at every start. On an archive opened
// read-only its box "Non visualizzare più in futuro questa scheda" answers as
// the menu item of the same preference: the archive's plain notice, the
// program goes on, the box shows again what is stored. Both roads to the box:
// a click and the space bar.
TEST_F(SolaLettura, LaSpuntaDellAvvisoSuUnArchivioDiSolaLetturaRispondeComeIlMenu)
{
    const QString campo = QStringLiteral("InfoCambioArrotondamentoCoefficienti");
    struct Strada {
        const char *nome;
        std::function<void(QCheckBox *)> premi;
    };
    const QList<Strada> strade = {
        {"click", [](QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton); }},
        {"barra spaziatrice", [](QCheckBox *c) { QTest::keyClick(c, Qt::Key_Space); }},
    };
    struct Esito {
        QString strada;
        QStringList avvisi;
        bool spuntata = true;
    };
    QList<Esito> esiti;
    int avvisiMostrati = 0;
    altroDialogo = [&](QDialog &d) {
        auto *info = qobject_cast<gestione::DialogoInformazioni *>(&d);
        if (!info || !dbArchivio || !dbArchivio->isReadOnly())
            return false;
        ++avvisiMostrati;
        EXPECT_EQ(info->objectName(), QStringLiteral("TU_InformazioniCambioArrotondamentoCoefficienti"));
        if (!info->chkNonVisualizzare) {
            ADD_FAILURE() << "the notice has no box to tick";
            return true;
        }
        info->show();
        for (const Strada &s : strade) {
            const qsizetype prima = messaggi.size();
            info->chkNonVisualizzare->setFocus();
            s.premi(info->chkNonVisualizzare);
            esiti << Esito{QString::fromLatin1(s.nome), messaggi.mid(prima), info->chkNonVisualizzare->isChecked()};
        }
        info->cmdProsegui->click();
        return true;
    };
    apriInSolaLettura();
    ASSERT_TRUE(PreferenzaAttiva(campo));
    // The main window's activation brings the notice up.
    if (avvisiMostrati == 0) {
        QEvent attiva(QEvent::WindowActivate);
        QApplication::sendEvent(MDIMain::Istanza(), &attiva);
    }
    ASSERT_EQ(avvisiMostrati, 1);
    ASSERT_EQ(esiti.size(), strade.size());
    for (const Esito &e : esiti) {
        SCOPED_TRACE(e.strada.toStdString());
        ASSERT_EQ(e.avvisi.size(), 1) << e.avvisi.join('|').toStdString();
        EXPECT_TRUE(e.avvisi[0].contains(QStringLiteral("è aperto in sola lettura"))) << e.avvisi[0].toStdString();
        EXPECT_FALSE(e.avvisi[0].contains(QStringLiteral("3027"))) << e.avvisi[0].toStdString();
        EXPECT_FALSE(e.spuntata) << "the box stays ticked though nothing was stored";
    }
    EXPECT_TRUE(PreferenzaAttiva(campo));
    EXPECT_TRUE(uscite.isEmpty());
    EXPECT_TRUE(MDIMain::Istanza());

    // The menu item of the same preference says the same words.
    messaggi.clear();
    MDIMain::Istanza()->Voce("itmPrefInfoCambioArrotondamentoCoefficienti")->trigger();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0], esiti[0].avvisi[0]);
    EXPECT_TRUE(MDIMain::Istanza()->Voce("itmPrefInfoCambioArrotondamentoCoefficienti")->isChecked());
}

namespace
{
// Every file and folder under `radice`, by its path from there.
QStringList contenuto(const QString &radice)
{
    QStringList nomi;
    QDirIterator it(radice, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        nomi << QDir(radice).relativeFilePath(it.next());
    nomi.sort();
    return nomi;
}

void permessi(const QString &radice, QFileDevice::Permissions cartelle)
{
    QFile::setPermissions(radice, cartelle);
    QDirIterator it(radice, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), cartelle);
}
} // namespace

// A home that cannot be written (a managed workstation, a profile restored
// read-only) with an archive in it: the start reaches the question about the
// archive, "Apri in sola lettura" opens it, the cases can be read, and
// nothing is made in the home: the working folders come when first needed, and
// the working copy goes to the system's temporary space.
TEST_F(SolaLettura, UnaCasaDiSolaLetturaArrivaAllAperturaInSolaLettura)
{
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    // A case with its amount and demand, as the case window writes them.
    dbArchivio->Execute("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                        "PrecettoE) VALUES (2024, 7, 1, '000000720240001', 'Rossi', True, 1000, 1200)");
    esci();
    // A home prepared without them, as the program now leaves it.
    for (const char *c : {"Backup", "Internet", "Prospetti"})
        QDir(casa.file(QStringLiteral("VestroDati/") + QLatin1String(c))).removeRecursively();
    const QStringList prima = contenuto(casa.path());

    const auto sola = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const auto tutta = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    permessi(casa.path(), sola);
    const QString casaAssoluta = QFileInfo(casa.path()).absoluteFilePath();
    sys::impostaProvaScrittura([casaAssoluta](const QString &p) {
        const QString a = QFileInfo(p).absoluteFilePath();
        return a != casaAssoluta && !a.startsWith(casaAssoluta + QLatin1Char('/'));
    });
    rimedio = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::SolaLettura));
    messaggi.clear();
    const int esito = Main(blocco());
    const QStringList detti = messaggi;
    const bool solaLettura = dbArchivio && dbArchivio->isReadOnly();
    const long pratiche = dbArchivio ? ContaRecord(dbArchivio, "Dati") : -1;
    const QString copia = dbArchivio ? dbArchivio->path() : QString();
    const bool principale = MDIMain::Istanza();
    esci();
    sys::impostaProvaScrittura({});
    permessi(casa.path(), tutta);

    EXPECT_EQ(esito, 0) << detti.join('|').toStdString();
    EXPECT_TRUE(uscite.isEmpty()) << detti.join('|').toStdString();
    ASSERT_FALSE(detti.isEmpty());
    EXPECT_TRUE(detti[0].contains(QStringLiteral("La cartella dei dati \"%1\" è di sola lettura")
                                      .arg(QDir::toNativeSeparators(QFileInfo(archivio()).absolutePath()))))
        << detti[0].toStdString();
    EXPECT_TRUE(detti[0].contains(QStringLiteral("Apri in sola lettura"))) << detti[0].toStdString();
    EXPECT_TRUE(principale);
    EXPECT_TRUE(solaLettura);
    EXPECT_EQ(pratiche, 1);
    EXPECT_FALSE(copia.startsWith(casaAssoluta)) << copia.toStdString();
    EXPECT_EQ(contenuto(casa.path()).join(u'\n').toStdString(), prima.join(u'\n').toStdString())
        << "written into a home that cannot be written";
}

// A run on a read-only home keeps its working copy of the archive in a
// private folder of the system's temporary space. Killed, it leaves that
// folder behind: the user's next start removes it, and leaves the folder of a
// run that still goes. Each run is this test started as a program of its own
// on a home of its own, opened as the user opens it, and killed for real.
TEST_F(SolaLettura, LaCopiaDiLavoroDiUnProgrammaInterrottoVaViaAllAvvioSeguente)
{
    static const char *const Figlio = "VESTRO_PROVA_COPIA_DI_LAVORO";
    if (const QString rapporto = qEnvironmentVariable(Figlio); !rapporto.isEmpty()) {
        // The run to be killed: it opens the archive read-only, says where
        // its copy lives and goes on until it is killed (two minutes at most).
        ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
        esci();
        const QString casaAssoluta = QFileInfo(casa.path()).absoluteFilePath();
        permessi(casa.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        sys::impostaProvaScrittura([casaAssoluta](const QString &p) {
            const QString a = QFileInfo(p).absoluteFilePath();
            return a != casaAssoluta && !a.startsWith(casaAssoluta + QLatin1Char('/'));
        });
        rimedio = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::SolaLettura));
        ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
        ASSERT_TRUE(dbArchivio && dbArchivio->isReadOnly());
        QFile f(rapporto + QStringLiteral(".parziale"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbArchivio->path().toUtf8());
        f.close();
        ASSERT_TRUE(QFile::rename(f.fileName(), rapporto));
        QElapsedTimer attesa;
        attesa.start();
        while (attesa.elapsed() < 120000)
            QThread::msleep(50);
        return;
    }

    // A temporary space of the test's own: what runs leave there is the test's.
    TempDir spazio;
    const QString temp = QFileInfo(spazio.file(QStringLiteral("tmp"))).absoluteFilePath();
    const SpazioTemporaneo temporaneo(temp);
    ASSERT_TRUE(QFileInfo(temp).isDir());
    const auto ripristina = qScopeGuard([&] {
        // The killed runs' homes stay read-only.
        permessi(spazio.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtro = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()));
    struct Esecuzione {
        std::unique_ptr<QProcess> programma = std::make_unique<QProcess>();
        QString cartella; // of its working copy
    };
    const auto avvia = [&](const QString &nome, Esecuzione &e) {
        const QString rapporto = spazio.file(nome + QStringLiteral(".txt"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(Figlio), rapporto);
        e.programma->setProcessEnvironment(ambiente);
        e.programma->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        e.programma->setStandardOutputFile(spazio.file(nome + QStringLiteral(".log")));
        e.programma->start(QCoreApplication::applicationFilePath(), {filtro});
        ASSERT_TRUE(e.programma->waitForStarted());
        QElapsedTimer attesa;
        attesa.start();
        while (!QFile::exists(rapporto) && e.programma->state() == QProcess::Running && attesa.elapsed() < 90000)
            QThread::msleep(50);
        QFile f(rapporto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString() << " said nothing";
        e.cartella = QFileInfo(QString::fromUtf8(f.readAll())).absolutePath();
        ASSERT_TRUE(e.cartella.startsWith(temp + QLatin1Char('/'))) << e.cartella.toStdString();
    };
    const auto uccidi = [](Esecuzione &e) {
        e.programma->kill();
        e.programma->waitForFinished();
    };
    Esecuzione interrotta, viva;
    const auto fine = qScopeGuard([&] {
        for (Esecuzione *e : {&interrotta, &viva})
            if (e->programma->state() != QProcess::NotRunning)
                uccidi(*e);
    });
    avvia(QStringLiteral("interrotta"), interrotta);
    avvia(QStringLiteral("viva"), viva);
    if (HasFatalFailure())
        return;
    ASSERT_NE(interrotta.cartella, viva.cartella);

    // Folders that no run marked as its own (made by a release that did not
    // mark them, or being made right now): the program's own files untouched
    // for more than an hour go; a fresh one, one holding something else, or
    // a folder of another name stay.
    const auto lasciata = [&](const QString &nome, const QStringList &file, bool vecchia) {
        const QString c = temp + QLatin1Char('/') + nome;
        EXPECT_TRUE(QDir().mkpath(c));
        for (const QString &n : file) {
            QFile f(c + QLatin1Char('/') + n);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (vecchia) {
            for (const QString &n : file) {
                const std::filesystem::path p = QFile::encodeName(c + QLatin1Char('/') + n).toStdString();
                std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::hours(2));
            }
            const std::filesystem::path p = QFile::encodeName(c).toStdString();
            std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::hours(2));
        }
        return c;
    };
    const QStringList copia{QStringLiteral("VestroRiv.mdb.0123abcd.tmp"), QStringLiteral("Scal.mdb")};
    const QString vecchiaNostra = lasciata(QStringLiteral("vestro-Ab12Cd"), copia, true);
    const QString recente = lasciata(QStringLiteral("vestro-Ef34Gh"), copia, false);
    const QString conAltro = lasciata(QStringLiteral("vestro-Ij56Kl"), copia + QStringList{"appunti.txt"}, true);
    const QString altroNome = lasciata(QStringLiteral("vestro-prova-Mn78Op"), copia, true);

    uccidi(interrotta);
    EXPECT_TRUE(QDir(interrotta.cartella).exists()) << "the kill left nothing behind";

    // The user's next start, on the home of every day.
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    esci();
    EXPECT_FALSE(QDir(interrotta.cartella).exists());
    EXPECT_TRUE(QDir(viva.cartella).exists());
    EXPECT_EQ(QDir(viva.cartella).entryList(QDir::Files).filter(QStringLiteral("VestroRiv.mdb.")).size(), 1);
    EXPECT_FALSE(QDir(vecchiaNostra).exists());
    EXPECT_TRUE(QDir(recente).exists());
    EXPECT_TRUE(QDir(conAltro).exists());
    EXPECT_TRUE(QDir(altroNome).exists());

    // The run that went on is killed too: the start after it removes its copy.
    uccidi(viva);
    RilasciaBloccoIstanza();
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    esci();
    EXPECT_FALSE(QDir(viva.cartella).exists());
}

// The user made the archive folder read-only: no lock can be made beside the
// archive, and each run takes the program's lock in its own runtime folder.
// Two runs with different runtime folders both start; each reads the archive
// through a working copy of its own in the data folder, and neither removes
// the other's. Once the first is killed, the next start removes its copy and
// leaves the one of the run still going. Each run is this test started as a
// program of its own on the one home, opened as the user opens it, and
// killed for real.
TEST_F(SolaLettura, DueProgrammiSullArchivioDiSolaLetturaNonSiTolgonoLaCopia)
{
    static const char *const Figlio = "VESTRO_PROVA_DUE_COPIE";
    static const char *const CasaComune = "VESTRO_PROVA_CASA_COMUNE";
    const auto cartellaArchivio = [](const QString &home) {
        return QFileInfo(home + QStringLiteral("/VestroDati/VestroInteressiDati")).absoluteFilePath();
    };
    if (const QString rapporto = qEnvironmentVariable(Figlio); !rapporto.isEmpty()) {
        // A run on the shared home, with the lock wherever the program puts
        // it: it says where its copy and its work database live and goes on
        // until it is killed (two minutes at most).
        const QString home = qEnvironmentVariable(CasaComune);
        qputenv("HOME", home.toUtf8());
        sys::setSettingsFile(home + QStringLiteral("/impostazioni.ini"));
        const QString rifiutata = cartellaArchivio(home);
        sys::impostaProvaScrittura(
            [rifiutata](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutata; });
        rimedio = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::SolaLettura));
        ASSERT_EQ(Main(QString()), 0) << messaggi.join('|').toStdString();
        ASSERT_TRUE(dbArchivio && dbArchivio->isReadOnly() && dbScal);
        QFile f(rapporto + QStringLiteral(".parziale"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((dbArchivio->path() + QLatin1Char('\n') + dbScal->path()).toUtf8());
        f.close();
        ASSERT_TRUE(QFile::rename(f.fileName(), rapporto));
        QElapsedTimer attesa;
        attesa.start();
        while (attesa.elapsed() < 120000)
            QThread::msleep(50);
        return;
    }

    // The first start makes the archive; then the user takes the writing
    // away from its folder. The administrator, who runs some test machines,
    // ignores permissions: each run's trial of what can be written refuses
    // the same.
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    esci();
    const QString home = QFileInfo(casa.path()).absoluteFilePath();
    const QString dati = home + QStringLiteral("/VestroDati");
    ASSERT_TRUE(
        QFile::setPermissions(cartellaArchivio(home), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TempDir spazio;
    const auto ripristina = qScopeGuard([&] {
        QFile::setPermissions(cartellaArchivio(home),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtro =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()));
    struct Esecuzione {
        std::unique_ptr<QProcess> programma = std::make_unique<QProcess>();
        QString copia, lavoro; // its working copy and its work database
    };
    // Each run with a runtime folder of its own, private as the desktop makes it.
    const auto avvia = [&](const QString &nome, const QString &runtime, Esecuzione &e) {
        const QString cartellaRuntime = spazio.file(runtime);
        if (!QFileInfo::exists(cartellaRuntime)) {
            ASSERT_TRUE(QDir().mkpath(cartellaRuntime));
            QFile::setPermissions(cartellaRuntime,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString rapporto = spazio.file(nome + QStringLiteral(".txt"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(Figlio), rapporto);
        ambiente.insert(QString::fromLatin1(CasaComune), home);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), cartellaRuntime);
        e.programma->setProcessEnvironment(ambiente);
        e.programma->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        e.programma->setStandardOutputFile(spazio.file(nome + QStringLiteral(".log")));
        e.programma->start(QCoreApplication::applicationFilePath(), {filtro});
        ASSERT_TRUE(e.programma->waitForStarted());
        QElapsedTimer attesa;
        attesa.start();
        while (!QFile::exists(rapporto) && e.programma->state() == QProcess::Running &&
               attesa.elapsed() < 90000)
            QThread::msleep(50);
        QFile f(rapporto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString() << " did not start";
        const QStringList percorsi = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        ASSERT_EQ(percorsi.size(), 2);
        e.copia = QFileInfo(percorsi[0]).absoluteFilePath();
        e.lavoro = QFileInfo(percorsi[1]).absoluteFilePath();
        // The data folder can be written: the copy is kept there.
        EXPECT_TRUE(e.copia.startsWith(dati + QLatin1Char('/'))) << e.copia.toStdString();
    };
    const auto uccidi = [](Esecuzione &e) {
        e.programma->kill(); // SIGKILL: nothing of the run's own end runs
        e.programma->waitForFinished();
    };
    Esecuzione prima, seconda, terza;
    const auto fine = qScopeGuard([&] {
        for (Esecuzione *e : {&prima, &seconda, &terza})
            if (e->programma->state() != QProcess::NotRunning)
                uccidi(*e);
    });
    const auto cartella = [](const QString &f) { return QFileInfo(f).absolutePath(); };

    avvia(QStringLiteral("prima"), QStringLiteral("run-1"), prima);
    avvia(QStringLiteral("seconda"), QStringLiteral("run-2"), seconda);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(QFile::exists(prima.copia)) << "the second run removed the first one's working copy";
    EXPECT_NE(prima.copia.toStdString(), seconda.copia.toStdString());
    EXPECT_NE(prima.lavoro.toStdString(), seconda.lavoro.toStdString())
        << "both runs work in one work database";
    EXPECT_NE(cartella(prima.copia).toStdString(), cartella(seconda.copia).toStdString());

    // The first run is killed; the next start, in its runtime folder, removes
    // its copy and leaves the one of the run still going.
    uccidi(prima);
    EXPECT_TRUE(QFile::exists(prima.copia)) << "the kill left nothing behind";
    avvia(QStringLiteral("terza"), QStringLiteral("run-1"), terza);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(QFileInfo::exists(prima.copia));
    EXPECT_FALSE(QFileInfo::exists(prima.lavoro));
    EXPECT_FALSE(QFileInfo::exists(cartella(prima.copia))) << cartella(prima.copia).toStdString();
    EXPECT_TRUE(QFile::exists(seconda.copia));
    EXPECT_TRUE(QFile::exists(seconda.lavoro));
    EXPECT_NE(terza.copia.toStdString(), seconda.copia.toStdString());
    EXPECT_NE(terza.lavoro.toStdString(), seconda.lavoro.toStdString());
}

} // namespace
