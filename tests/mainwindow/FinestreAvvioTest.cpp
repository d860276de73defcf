// The start and closing windows: the stale-data label and its blinking, the
// header picture by screen width, the buttons of the start window.

#include "Ambiente.h"
#include "startup/schema/Schema.h"

#include "common/core/Sicurezza.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/Database.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/ui/About.h"
#include "startup/avvio/ui/Chiusura.h"
#include "startup/avvio/ui/FinestraAvanzamento.h"
#include "startup/schema/Schema.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

namespace
{

class FinestreAvvioTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        AmbienteFinestre::SetUp();
        // The start window opens the archive itself: it must be in the data
        // folder, encrypted as the program makes it (a plain one is refused).
        dbArchivio.reset();
        QDir().mkpath(casa.file("VestroDati/VestroInteressiDati"));
        CreaArchivioIniziale(casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb"), ChiaveDatabase())->close();
        About::RegistraMostraPrincipale([this] { ++principali; });
    }
    void TearDown() override
    {
        About::RegistraMostraPrincipale({});
        AmbienteFinestre::TearDown();
    }
    int principali = 0;
};

QDate soglia()
{
    const QDate oggi = QDate::currentDate();
    return QDate(oggi.year(), oggi.month(), oggi.daysInMonth()).addDays(-60);
}

TEST_F(FinestreAvvioTest, StaleDataLabelBlinksOnlyBeforeTheThreshold)
{
    SaveSetting("Aggiornamento", "Indici", soglia().toString("dd-MM-yyyy"));
    Chiusura fresca;
    fresca.Carica();
    EXPECT_FALSE(fresca.lblAggiornamento()->lampeggia());
    EXPECT_EQ(fresca.lblAggiornamento()->coloreTesto(), QColor(0, 128, 0));
    EXPECT_FALSE(fresca.lblAggiornamento()->text().contains("AGGIORNARE"));

    SaveSetting("Aggiornamento", "Indici", soglia().addDays(-1).toString("dd-MM-yyyy"));
    Chiusura vecchia;
    vecchia.Carica();
    EXPECT_TRUE(vecchia.lblAggiornamento()->lampeggia());
    EXPECT_EQ(vecchia.lblAggiornamento()->timer().interval(), 1000);
    EXPECT_EQ(vecchia.lblAggiornamento()->coloreTesto(), QColor(192, 0, 0));
    EXPECT_TRUE(vecchia.lblAggiornamento()->text().endsWith(" -- AGGIORNARE GLI INDICI --"));
    // One tick hides the text against the button face, the next shows it again.
    vecchia.lblAggiornamento()->Lampeggia();
    EXPECT_EQ(vecchia.lblAggiornamento()->coloreTesto(), QApplication::palette().color(QPalette::Button));
    vecchia.lblAggiornamento()->Lampeggia();
    EXPECT_EQ(vecchia.lblAggiornamento()->coloreTesto(), QColor(192, 0, 0));
}

TEST_F(FinestreAvvioTest, HeaderPictureByScreenWidth)
{
    const int larghezza = QGuiApplication::primaryScreen()->geometry().width();
    const int scelta = LarghezzaIntestazione(larghezza);
    Chiusura c;
    c.Carica();
    EXPECT_EQ(c.intestazione()->scelta()->objectName(), QStringLiteral("pct%1").arg(scelta));
    EXPECT_TRUE(c.intestazione()->conImmagine());
    int visibili = 0;
    for (auto *b : c.intestazione()->findChildren<QLabel *>())
        visibili += b->isVisibleTo(c.intestazione()) ? 1 : 0;
    EXPECT_EQ(visibili, 1);

    // Without the picture file: the same box, dark blue.
    QFile::remove(FileIntestazione(scelta));
    Chiusura senza;
    senza.Carica();
    EXPECT_FALSE(senza.intestazione()->conImmagine());
    EXPECT_EQ(senza.intestazione()->scelta()->palette().color(QPalette::Window), QColor(0, 57, 121));
}

// Where an earlier start found the archive and it is gone, the start asks
// before an empty one takes its place: a start-up message (the messages'
// title, whatever the version), No the answer of Enter and Esc, only Yes
// makes the new archive.
TEST_F(FinestreAvvioTest, MissingArchiveAsksWithNoAsTheAnswerOfEnter)
{
    strTitoloVersione = "Vestro Zuzovirez v3.4.5";
    QString titolo, testo;
    QMessageBox::StandardButton predefinito = QMessageBox::NoButton, esc = QMessageBox::NoButton;
    int rispostaData = QMessageBox::No;
    risposta = [&](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        if (!box)
            return int(QMessageBox::Cancel);
        titolo = box->windowTitle();
        testo = box->text();
        predefinito = box->standardButton(box->defaultButton());
        esc = box->standardButton(box->escapeButton());
        return rispostaData;
    };
    EXPECT_FALSE(About::ChiediNuovoArchivio("/dati/VestroRiv.mdb"));
    EXPECT_EQ(titolo, strTitoloMessaggi);
    EXPECT_TRUE(testo.startsWith("Non trovo l'archivio delle pratiche:\n/dati/VestroRiv.mdb\n"))
        << testo.toStdString();
    EXPECT_EQ(predefinito, QMessageBox::No);
    EXPECT_EQ(esc, QMessageBox::No);
    rispostaData = QMessageBox::Yes;
    EXPECT_TRUE(About::ChiediNuovoArchivio("/dati/VestroRiv.mdb"));
}

TEST_F(FinestreAvvioTest, ClosingWindowShowsTheUserAndTheCaption)
{
    strTitoloVersione = "Vestro Zuzovirez v3.4.5";
    SaveSetting("Utente", "Nome", CodificaTesto("Studio Verdi"));
    Chiusura c;
    c.Carica();
    EXPECT_EQ(c.windowTitle(), "Vestro Zuzovirez v3.4.5");
    EXPECT_EQ(c.findChild<QLabel *>("lblUtente")->text(), "Studio Verdi");
    EXPECT_EQ(c.findChild<QLabel *>("Label3")->text(), "Vestro: un \"tocco istantaneo\" per rivalutare");
    EXPECT_EQ(c.cmdMenu_Nuovo(0)->text(), "&Conferma chiusura");
    EXPECT_EQ(c.cmdMenu_Nuovo(1)->text(), "&Riprendi");
}

TEST_F(FinestreAvvioTest, StartWindowButtonsShowTheMainWindowOnce)
{
    About a;
    a.Carica();
    EXPECT_TRUE(dbArchivio);
    EXPECT_TRUE(bProtezioneAttiva);
    EXPECT_FALSE(bAccessoSbloccato);
    EXPECT_TRUE(a.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(a.findChild<QLabel *>("lblUtente")->text(), "UTENTE NON REGISTRATO");
    EXPECT_TRUE(a.findChild<QLabel *>("Label6")->text().startsWith("Nessuna responsabilità per danni"));
    // The date the supplied data go up to, and where later figures go (no
    // update by Internet in this version).
    ASSERT_TRUE(DataDatiRiferimento().isValid());
    EXPECT_EQ(a.findChild<QLabel *>("Label5")->text(),
              "Gli indici ISTAT e i tassi forniti con il programma arrivano al " +
                  DataDatiRiferimento().toString("dd-MM-yyyy") +
                  ".\nI valori successivi si inseriscono a mano dal menu \"Aggiornamento Indici e Tassi\".");
    a.show();
    EXPECT_EQ(a.cmdMenu_Nuovo(0)->text(), "&Accetto e proseguo");
    bGuidaAllAvvio = false;
    a.cmdMenu_Nuovo(1)->click();
    EXPECT_TRUE(bGuidaAllAvvio);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.cmdMenu_Nuovo(0)->text(), "&OK");
    EXPECT_EQ(principali, 1);
    // Shown again (the information menu item): OK only hides.
    a.show();
    a.cmdMenu_Nuovo(0)->click();
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(principali, 1);
    bGuidaAllAvvio = false;
}

TEST_F(FinestreAvvioTest, StartWindowWithoutIconFailsItsLoading)
{
    QFile::remove(programma.file("iconaRiv.ico"));
    About a;
    EXPECT_THROW(a.Carica(), std::runtime_error);
}

} // namespace

// A first start on an archive of an earlier release whose table of
// movements is made again with its rows: while it works, the start shows
// what it is doing and how far it has gone, and the window goes once the
// start is done. The threshold after which it shows is lowered to nothing,
// so that a small archive stands for a large one.
TEST_F(FinestreAvvioTest, ALongStartShowsWhatItDoesAndHowFarItHasGone)
{
    {
        // 60.000 movements under a key column that compares with the
        // program's comparison, without its index: an earlier release's.
        auto db =
            dao::Database::open(casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb"), ChiaveDatabase());
        db->Execute(QStringLiteral("DROP INDEX Chiave ON ScalTot;"));
        const auto sql = [&](const QString &istruzione) {
            char *errore = nullptr;
            ASSERT_EQ(sqlite3_exec(db->handle(), istruzione.toUtf8().constData(), nullptr, nullptr, &errore),
                      SQLITE_OK)
                << errore;
        };
        sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO ScalTot (Chiave, Causale) SELECT printf('%015d', i % 100), 'Acconto' FROM n;"));
        int versione = 0;
        {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db->handle(), "PRAGMA schema_version", -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                versione = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sql(QStringLiteral(
                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                "'\"Chiave\" TEXT COLLATE NOCASE', '\"Chiave\" TEXT COLLATE JETTEXT') WHERE type = 'table' "
                "AND name = 'ScalTot'; PRAGMA schema_version = %1; PRAGMA writable_schema = OFF;")
                .arg(versione + 1));
        db->close();
    }
    FinestraAvanzamento::ImpostaSoglia(0);
    // What the window shows each time the start lets it be drawn.
    QStringList visti;
    int massimo = -1;
    QTimer spia;
    spia.setInterval(0);
    QObject::connect(&spia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<FinestraAvanzamento *>(w); f && f->isVisible()) {
                visti << f->lblCosa()->text() + QStringLiteral(" | ") + f->lblDettaglio()->text();
                if (f->barra()->maximum() == 1000)
                    massimo = std::max(massimo, f->barra()->value());
            }
    });
    spia.start();
    About a;
    a.Carica();
    spia.stop();
    FinestraAvanzamento::ImpostaSoglia(1500);

    const QString tutto = visti.join(QLatin1Char('\n'));
    EXPECT_TRUE(tutto.contains(
        QRegularExpression(QStringLiteral("Aggiornamento dell'archivio delle pratiche, passo \\d+ di \\d+ \\| "
                                          "tabella ScalTot: copia delle righe, 50\\.000 su 60\\.000"))))
        << tutto.toStdString();
    EXPECT_TRUE(tutto.contains(QRegularExpression(
        QStringLiteral("Aggiornamento dell'archivio delle pratiche, passo \\d+ di \\d+ \\| tabella ScalTot: "
                       "costruzione dell'indice Chiave"))))
        << tutto.toStdString();
    // One bar for the whole start: past the upgrade by the end.
    EXPECT_GE(massimo, 700) << tutto.toStdString();
    // Done: the window is gone, and the table searches its index again.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<FinestraAvanzamento *>(w) && w->isVisible());
    EXPECT_EQ(dbArchivio->indexHealth(QStringLiteral("ScalTot"), QStringLiteral("Chiave")),
              dao::IndexHealth::Sound);
    EXPECT_EQ(ContaRecord(dbArchivio, QStringLiteral("ScalTot")), 60000);
}
