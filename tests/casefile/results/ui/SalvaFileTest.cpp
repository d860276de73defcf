/*
 * Drives the save dialog as a user would, with simulated clicks, keys and wheel turns, and checks
 * both the path it hands back and how its folder list behaves. The dialog answers through a string
 * its caller owns: confirming writes folder, slash and name there, Esc empties it, and the close
 * box leaves it alone. Carica must run after the starting values are set, because it turns them
 * into what the dialog shows. The folder list fills in the background, so tests that depend on it
 * wait with the event loop running.
 */
#include "casefile/results/ui/SalvaFile.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace
{

class SalvaFileTest : public ::testing::Test
{
  protected:
    // Carica is left to each test, so that a test can still change the initial folder or the
    // proposed name first.
    void SetUp() override
    {
        strCartellaProgramma = dir.path();
        QDir().mkpath(dir.file(QStringLiteral("Prospetti/Esportati")));
        // Keeping the settings inside the temporary folder stops a test from reading or changing
        // the settings of whoever runs it.
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
        dialogo.frmChiamante = &risultato;
        dialogo.strNomeFileSuggerito = QStringLiteral("Riepilogo 030220260905");
        dialogo.strPercorsoIniziale = dir.file(QStringLiteral("Prospetti/Esportati"));
    }
    // The dialog handler, the settings path and the program folder outlive a single test. The
    // handler matters most: one test installs a lambda that refers to its own local list, which is
    // gone once that test ends.
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        sys::setSettingsFile(QString());
        strCartellaProgramma.clear();
    }
    // Opens the dialog and waits until its folder list, read in the
    // background, stands on the proposed folder.
    bool apriSullaCartellaProposta()
    {
        dialogo.Carica();
        dialogo.show();
        const QString proposta = dir.file(QStringLiteral("Prospetti/Esportati"));
        const auto *modello = static_cast<QFileSystemModel *>(dialogo.Dir1->model());
        // Gives false if the list has not arrived after 5000 ms, so callers wrap it in ASSERT_TRUE
        // and stop there.
        return QTest::qWaitFor([&] { return modello->filePath(dialogo.Dir1->currentIndex()) == proposta; },
                               5000);
    }

    // Members are destroyed in reverse order: the dialog goes first, while the string it points to
    // and the folder it shows still exist.
    TempDir dir;
    QString risultato;
    SalvaFile dialogo;
};

} // namespace

TEST_F(SalvaFileTest, ConfirmingTheProposalGivesFolderSlashName)
{
    dialogo.Carica();
    dialogo.show();
    EXPECT_EQ(dialogo.txtFile->text(), QStringLiteral("Riepilogo 030220260905"));
    EXPECT_EQ(dialogo.txtFile->selectedText(), dialogo.txtFile->text()) << "typing replaces the proposal";
    EXPECT_FALSE(dialogo.cmdConferma->isDefault());
    dialogo.cmdConferma->click();
    EXPECT_EQ(risultato, dir.file(QStringLiteral("Prospetti/Esportati/Riepilogo 030220260905")));
    EXPECT_EQ(dialogo.result(), int(QDialog::Accepted));
}

TEST_F(SalvaFileTest, TypingKeepsOnlyLettersDigitsBlankUnderscoreAndMinus)
{
    dialogo.Carica();
    dialogo.show();
    dialogo.txtFile->clear();
    // Of these characters the stop, backslash, slash, colon, asterisk and question mark are
    // dropped, which leaves "abcdef_ G-9".
    QTest::keyClicks(dialogo.txtFile, QStringLiteral("ab.c\\d/e:f_ G-9*?"));
    // An accented letter counts as refused too. It is sent as a ready-made event that carries the
    // character as text, with no known key code.
    QKeyEvent accentata(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("è"));
    QApplication::sendEvent(dialogo.txtFile, &accentata);
    EXPECT_EQ(dialogo.txtFile->text(), QStringLiteral("abcdef_ G-9"));
    // Editing keys must pass the filter: Backspace takes away the final 9.
    QTest::keyClick(dialogo.txtFile, Qt::Key_Backspace);
    EXPECT_EQ(dialogo.txtFile->text(), QStringLiteral("abcdef_ G-"));

    // A proposal with other characters is not filtered: only typing is.
    dialogo.strNomeFileSuggerito = QStringLiteral("Stampa 1.2");
    dialogo.Carica();
    EXPECT_EQ(dialogo.txtFile->text(), QStringLiteral("Stampa 1.2"));
}

TEST_F(SalvaFileTest, EmptyNameIsRefusedBlanksAreNot)
{
    QStringList avvisi;
    // Stands in for running the message box: it notes the text and answers Ok at once, where a
    // modal box would wait for a click. The cast holds only while the dialogs opened here are
    // message boxes.
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        avvisi.append(static_cast<QMessageBox &>(d).text());
        return int(QMessageBox::Ok);
    });
    dialogo.Carica();
    dialogo.show();
    // A known value tells "not written" apart from "written as empty".
    risultato = QStringLiteral("prima");
    dialogo.txtFile->clear();
    dialogo.cmdConferma->click();
    ASSERT_EQ(avvisi.size(), 1);
    EXPECT_EQ(avvisi[0], QStringLiteral("E' necessario specificare il nome del file"));
    EXPECT_EQ(risultato, QStringLiteral("prima"));
    EXPECT_TRUE(dialogo.isVisible());

    // The name is not trimmed: three blanks are accepted and end up as they are in the path.
    dialogo.txtFile->setText(QStringLiteral("   "));
    dialogo.cmdConferma->click();
    EXPECT_EQ(risultato, dir.file(QStringLiteral("Prospetti/Esportati/   ")));
}

TEST_F(SalvaFileTest, RootFolderIsNotDoubled)
{
    // The root already ends in a slash, so adding another before the name would give "//prova".
    dialogo.strPercorsoIniziale = QStringLiteral("/");
    dialogo.Carica();
    dialogo.txtFile->setText(QStringLiteral("prova"));
    dialogo.cmdConferma->click();
    EXPECT_EQ(risultato, QStringLiteral("/prova"));
}

TEST_F(SalvaFileTest, MissingInitialFolderOpensItsNearestParent)
{
    // Neither Manca nor Ancora exists, so the dialog has to climb two levels to reach Prospetti.
    dialogo.strPercorsoIniziale = dir.file(QStringLiteral("Prospetti/Manca/Ancora"));
    dialogo.Carica();
    EXPECT_EQ(dialogo.CartellaCorrente(), dir.file(QStringLiteral("Prospetti")));
    // A combo box without a selection has index -1; the drive must be selected even when the
    // folder asked for is missing.
    EXPECT_GE(dialogo.Drive1->currentIndex(), 0);
}

TEST_F(SalvaFileTest, EscCancelsTheCloseBoxWritesNothing)
{
    dialogo.Carica();
    dialogo.show();
    risultato = QStringLiteral("prima");
    QTest::keyClick(dialogo.txtFile, Qt::Key_Escape);
    EXPECT_TRUE(risultato.isEmpty());
    EXPECT_EQ(dialogo.result(), int(QDialog::Rejected));

    // The first dialog has already ended with Esc, so the close box is tried on a second one with
    // its own string.
    SalvaFile altro;
    QString suo = QStringLiteral("intatto");
    altro.frmChiamante = &suo;
    altro.Carica();
    altro.show();
    altro.close();
    EXPECT_EQ(suo, QStringLiteral("intatto"));
    EXPECT_FALSE(altro.isVisible());
}

TEST_F(SalvaFileTest, EnterDoesNotConfirm)
{
    dialogo.Carica();
    dialogo.show();
    QTest::keyClick(dialogo.txtFile, Qt::Key_Return);
    EXPECT_TRUE(risultato.isEmpty());
    // An empty result alone would also fit a cancelled dialog; still being visible shows that
    // Enter did neither.
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(SalvaFileTest, DefaultPlacementIsHalfTheScreenWide)
{
    dialogo.Carica();
    dialogo.show();
    const QRect schermo = dialogo.screen()->availableGeometry();
    EXPECT_EQ(dialogo.width(), int(schermo.width() * 0.5));
    // The product is cut down, not rounded: a height of 1080 gives 575.64, hence 575.
    EXPECT_EQ(dialogo.height(), int(schermo.height() * 0.533));
}

TEST_F(SalvaFileTest, TheFolderListShowsTheInitialFolderOpen)
{
    dialogo.Carica();
    dialogo.show();
    const QString cartella = dir.file(QStringLiteral("Prospetti/Esportati"));
    auto *modello = static_cast<QFileSystemModel *>(dialogo.Dir1->model());
    // The folder model reads in the background: wait for it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return modello->filePath(dialogo.Dir1->currentIndex()) == cartella &&
                   dialogo.Dir1->isExpanded(modello->index(dir.file(QStringLiteral("Prospetti"))));
        },
        5000))
        << modello->filePath(dialogo.Dir1->currentIndex()).toStdString();
    EXPECT_EQ(dialogo.CartellaCorrente(), cartella);
}

TEST_F(SalvaFileTest, TheFolderListFollowsTheUserOnceTheyTakeItInHand)
{
    QDir().mkpath(dir.file(QStringLiteral("Altra/Interna")));
    ASSERT_TRUE(apriSullaCartellaProposta());
    const QString esportati = dir.file(QStringLiteral("Prospetti/Esportati"));
    auto *modello = static_cast<QFileSystemModel *>(dialogo.Dir1->model());

    // The user clicks another folder: it is the one chosen, even while the
    // folder model goes on reading the folders on the way to the proposed one.
    const QModelIndex altra = modello->index(dir.file(QStringLiteral("Altra")));
    // An item outside the viewport has no usable rectangle to click, so it is scrolled into view
    // first.
    dialogo.Dir1->scrollTo(altra);
    QTest::mouseClick(dialogo.Dir1->viewport(), Qt::LeftButton, {}, dialogo.Dir1->visualRect(altra).center());
    EXPECT_EQ(dialogo.CartellaCorrente(), dir.file(QStringLiteral("Altra")));
    // Raising the model's signal by hand makes the late readings happen at a known moment, after
    // the click.
    for (const QString &letta : {dir.path(), dir.file(QStringLiteral("Prospetti")), esportati})
        emit modello->directoryLoaded(letta);
    QTest::qWait(100);
    EXPECT_EQ(modello->filePath(dialogo.Dir1->currentIndex()), dir.file(QStringLiteral("Altra")));
    dialogo.cmdConferma->click();
    EXPECT_EQ(risultato, dir.file(QStringLiteral("Altra/Riepilogo 030220260905")));
}

TEST_F(SalvaFileTest, ScrollingTheListKeepsItWhereTheUserLeftIt)
{
    for (int i = 0; i < 60; ++i)
        QDir().mkpath(dir.file(QStringLiteral("Cartella%1").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(apriSullaCartellaProposta());
    const QString esportati = dir.file(QStringLiteral("Prospetti/Esportati"));
    auto *modello = static_cast<QFileSystemModel *>(dialogo.Dir1->model());
    QTest::qWait(50);

    // The wheel takes the list in hand: a folder read afterwards does not bring it back.
    QScrollBar *barra = dialogo.Dir1->verticalScrollBar();
    // One wheel notch is 120 units, so this is ten notches upwards.
    QWheelEvent rotella(QPointF(10, 10), dialogo.Dir1->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                        QPoint(0, 120 * 10), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dialogo.Dir1->viewport(), &rotella);
    const int posizione = barra->value();
    emit modello->directoryLoaded(dir.file(QStringLiteral("Prospetti")));
    QTest::qWait(100);
    EXPECT_EQ(barra->value(), posizione);
    EXPECT_EQ(dialogo.CartellaCorrente(), esportati) << "scrolling chooses nothing";
}

TEST_F(SalvaFileTest, TheProposedFolderStaysInViewWhenTheModelSortsTheRowsItRead)
{
    // The folder model sorts and inserts the rows it has read a little after
    // it says a folder is read: in a big tree the rows above the proposed
    // folder then push it out of view. Each such change brings it back,
    // until the user takes the list in hand.
    for (int i = 0; i < 60; ++i)
        QDir().mkpath(dir.file(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(apriSullaCartellaProposta());
    const QString esportati = dir.file(QStringLiteral("Prospetti/Esportati"));
    auto *modello = static_cast<QFileSystemModel *>(dialogo.Dir1->model());
    const auto inVista = [&] {
        return dialogo.Dir1->viewport()->rect().contains(dialogo.Dir1->visualRect(dialogo.Dir1->currentIndex()));
    };
    // 61 rows are the sixty A folders plus Prospetti, which sorts after them and so sits at the
    // bottom.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return modello->rowCount(modello->index(dir.path())) >= 61 && inVista(); }, 5000));
    QTest::qWait(100);

    // Moving the bar from code must not count as the user's hand, unlike the wheel below;
    // otherwise the list would not come back.
    dialogo.Dir1->verticalScrollBar()->setValue(0); // where the late rows leave the list
    ASSERT_FALSE(inVista());
    emit modello->layoutChanged();
    QTest::qWait(20);
    EXPECT_TRUE(inVista());

    // Once the user has scrolled, the list stays where they left it.
    QWheelEvent rotella(QPointF(10, 10), dialogo.Dir1->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                        QPoint(0, 120 * 10), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dialogo.Dir1->viewport(), &rotella);
    const int posizione = dialogo.Dir1->verticalScrollBar()->value();
    emit modello->layoutChanged();
    QTest::qWait(100);
    EXPECT_EQ(dialogo.Dir1->verticalScrollBar()->value(), posizione);
}
