// The files the user's own steps write by name, each with a link in its place
// as a colleague or a tool may leave one, to a file outside the data folder or
// to nothing: closing a window writes the windows' places ("Finestre.ini"),
// F6 opens the notes file ("Blocco note.txt") in the editor. Nothing is
// written where the link points: the file there stays byte for byte and
// nothing is made there; the link goes aside as itself
// ("<name>.collegamento-<date>") and the program's file takes its place.

#include "app/FinestraPrincipaleCollegata.h"

#include "common/ui/TastiFunzione.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace
{

class FileSenzaCollegamenti : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        risposta = [](QDialog &) { return int(QDialog::Accepted); };
        ImpostaApriFileTesto([this](const QString &f) {
            aperti << f;
            return true;
        });
        ApriFinestraPrincipale();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    }
    void TearDown() override
    {
        ImpostaApriFileTesto({});
        FinestraPrincipaleCollegata::TearDown();
    }

    // A link at `nome` in the program's folder, to a file outside holding
    // `suo` (`esiste`) or to nothing; where it points.
    QString collega(const QString &nome, bool esiste)
    {
        const QString dove = altrove.file(QStringLiteral("altro.txt"));
        if (esiste) {
            QFile f(dove);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(suo);
        }
        EXPECT_TRUE(QFile::link(dove, programma.file(nome)));
        return dove;
    }
    // The file outside as it was, nothing else made there, the link aside.
    void nullaFuori(const QString &nome, const QString &dove, bool esiste)
    {
        EXPECT_EQ(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  esiste ? QStringList{QStringLiteral("altro.txt")} : QStringList{});
        if (esiste) {
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), suo);
        }
        const QFileInfo posto(programma.file(nome));
        EXPECT_FALSE(posto.isSymLink());
        EXPECT_TRUE(posto.isFile());
        const QStringList messi = QDir(programma.path()).entryList({nome + QStringLiteral(".collegamento-*")}, QDir::Files | QDir::System);
        ASSERT_EQ(messi.size(), 1);
        messo = programma.file(messi[0]);
        EXPECT_EQ(QFileInfo(messo).symLinkTarget(), dove);
    }

    TempDir altrove;
    const QByteArray suo = QByteArray("[Altro]\r\nappunti di un collega\r\n");
    QStringList aperti;
    QString messo;
};

} // namespace

// A window opened from the main window's button and closed by the user:
// its size and place go into "Finestre.ini" in the program's folder.
TEST_F(FileSenzaCollegamenti, ClosingAWindowNeverWritesThroughALinkAtTheWindowsFile)
{
    for (const bool esiste : {true, false}) {
        SCOPED_TRACE(esiste ? "a link to a file outside" : "a link to nothing");
        QDir(altrove.path()).removeRecursively();
        QDir().mkpath(altrove.path());
        for (const QString &f : QDir(programma.path()).entryList({QStringLiteral("Finestre.ini*")}, QDir::Files | QDir::System))
            QFile::remove(programma.file(f));
        const QString dove = collega(QStringLiteral("Finestre.ini"), esiste);

        // "Ammortamento mutuo", then the window's close button as the user presses it.
        QTest::mouseClick(finestra->cmdMenu_Nuovo(1), Qt::LeftButton);
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = finestra->areaMdi()->activeSubWindow();
        ASSERT_TRUE(sub);
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        nullaFuori(QStringLiteral("Finestre.ini"), dove, esiste);
        QFile f(programma.file(QStringLiteral("Finestre.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray scritto = f.readAll();
        EXPECT_TRUE(scritto.contains("Width=")) << scritto.toStdString();
        EXPECT_FALSE(scritto.contains("appunti")) << scritto.toStdString();
    }
}

// F6 in the main window: the notes file is
// made in the program's folder and handed to the editor, never the file a
// link in its place points to; the user is told where the link went.
TEST_F(FileSenzaCollegamenti, F6NeverOpensTheNotesThroughALink)
{
    const QString nome = QStringLiteral("Blocco note.txt");
    for (const bool esiste : {true, false}) {
        SCOPED_TRACE(esiste ? "a link to a file outside" : "a link to nothing");
        QDir(altrove.path()).removeRecursively();
        QDir().mkpath(altrove.path());
        for (const QString &f : QDir(programma.path()).entryList({nome + QStringLiteral("*")}, QDir::Files | QDir::System))
            QFile::remove(programma.file(f));
        const QString dove = collega(nome, esiste);
        aperti.clear();
        messaggi.clear();

        QTest::keyClick(finestra, Qt::Key_F6);
        QCoreApplication::processEvents();

        EXPECT_EQ(aperti, QStringList{programma.file(nome)});
        nullaFuori(nome, dove, esiste);
        QFile f(programma.file(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray());
        ASSERT_EQ(messaggi.size(), 1) << messaggi.join('|').toStdString();
        EXPECT_TRUE(messaggi[0].startsWith(
            QStringLiteral("Al posto del file \"%1\" c'era un collegamento a \"%2\": il programma non scrive dove "
                           "porta un collegamento. Il collegamento è stato conservato come:\n%3")
                .arg(QDir::toNativeSeparators(programma.file(nome)), QDir::toNativeSeparators(dove),
                     QDir::toNativeSeparators(messo))))
            << messaggi[0].toStdString();
        EXPECT_TRUE(messaggi[0].endsWith(QStringLiteral("Il blocco note è stato creato nuovo nella cartella \"%1\".")
                                             .arg(QDir::toNativeSeparators(programma.path()))))
            << messaggi[0].toStdString();

        // Pressed again: the notes file of the folder, as it is, nothing more said.
        aperti.clear();
        messaggi.clear();
        QTest::keyClick(finestra, Qt::Key_F6);
        QCoreApplication::processEvents();
        EXPECT_EQ(aperti, QStringList{programma.file(nome)});
        EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join('|').toStdString();
    }
}
