#include "common/core/Format.h"
#include "common/ui/Guida.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/Settings.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "common/globals/Globals.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

struct KeyCase
{
    const char *before;
    int key;
    int shift;
    const char *after;
};

class DateFieldKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DateFieldKeys, MoveTheDate)
{
    const KeyCase &c = GetParam();
    QLineEdit campo;
    campo.setInputMask("99-99-9999");
    campo.setText(c.before);
    TastiCampoData(&campo, c.key, c.shift);
    EXPECT_EQ(TestoCampoData(&campo), c.after) << c.before << " key " << c.key << " shift " << c.shift;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DateFieldKeys,
    ::testing::Values(KeyCase{"10-02-2024", 35, 4, "29-02-2024"}, KeyCase{"10-02-2023", 35, 4, "28-02-2023"},
                      KeyCase{"10-02-2023", 36, 4, "01-02-2023"}, KeyCase{"31-01-2023", 107, 2, "28-02-2023"},
                      KeyCase{"31-03-2024", 109, 2, "29-02-2024"}, KeyCase{"31-12-2023", 107, 0, "01-01-2024"},
                      KeyCase{"01-01-2024", 109, 1, "31-12-2023"}, KeyCase{"10-02-2023", 107, 4, "17-02-2023"},
                      KeyCase{"10-02-2023", 109, 4, "03-02-2023"}, KeyCase{"10-02-2023", 35, 0, "10-02-2023"},
                      KeyCase{"10-02-2023", 65, 0, "10-02-2023"}, KeyCase{"", 107, 0, "  -  -    "},
                      KeyCase{"31-02-2023", 107, 0, "31-02-2023"}));

TEST(DateFieldKeys, CtrlDPutsToday)
{
    const QString oggi = Format(QDate::currentDate(), "dd-mm-yyyy");
    for (int key : {68, 100}) {
        QLineEdit campo;
        campo.setInputMask("99-99-9999");
        TastiCampoData(&campo, key, 2);
        EXPECT_EQ(campo.text(), oggi);
    }
}

TEST(DateFieldKeys, KeyEventsBecomeCodes)
{
    QKeyEvent piuTastierino(QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, "+");
    EXPECT_EQ(CodiceTasto(&piuTastierino), 107);
    EXPECT_EQ(StatoMaiuscole(&piuTastierino), 2);
    QKeyEvent f2(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(CodiceTasto(&f2), 113);
    QKeyEvent fine(QEvent::KeyRelease, Qt::Key_End, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(CodiceTasto(&fine), 35);
    EXPECT_EQ(StatoMaiuscole(&fine), 5);
}

namespace {
struct Registrati
{
    QStringList eventi;
    QStringList avviati;
    QStringList testi;
    bool applicazioneTesti = true;
    Registrati()
    {
        RegistraConversione([this](const QString &m) { eventi << "conv:" + m; });
        RegistraSceltaTassiDaVisualizzare([this](int f, QWidget *) { eventi << "scelta:" + QString::number(f); });
        RegistraVisTassoUsura([this] { eventi << "usura"; });
        ImpostaAvvioProgrammi([this](const QString &p) {
            avviati << p;
            return true;
        });
        ImpostaApriFileTesto([this](const QString &p) {
            testi << p;
            return applicazioneTesti;
        });
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            eventi << "msg:" + static_cast<QMessageBox &>(d).text();
            return 0;
        });
    }
    ~Registrati()
    {
        RegistraConversione({});
        RegistraSceltaTassiDaVisualizzare({});
        RegistraVisTassoUsura({});
        ImpostaAvvioProgrammi({});
        ImpostaApriFileTesto({});
        ImpostaEsecutoreDialoghi({});
    }
};

int premi(int key, int shift, QWidget *w)
{
    GestisciTastiFunzione(key, shift, w);
    return key;
}
} // namespace

TEST(FunctionKeys, WindowsAndKeyCodes)
{
    TempDir casa;
    const QString primaCartella = strCartellaProgramma;
    strCartellaProgramma = casa.path(); // the data folder, ~/VestroDati
    Registrati r;
    QWidget dialogo;
    QMdiArea area;
    QWidget *figlio = new QWidget;
    area.addSubWindow(figlio);
    // A grid inside the child passes its keys too; a modal window opened
    // over the child (a result window, a case window's calculator) is a
    // window of its own, like one opened over a window of its own.
    QWidget *griglia = new QWidget(figlio);
    QDialog modaleSulFiglio(figlio);
    QDialog modaleSulModale(&modaleSulFiglio);

    EXPECT_EQ(premi(116, 1, &dialogo), 116); // Shift+F5: nothing
    EXPECT_TRUE(r.eventi.isEmpty());
    EXPECT_EQ(premi(116, 0, figlio), 0);
    EXPECT_EQ(premi(116, 0, &dialogo), 0);
    EXPECT_EQ(premi(119, 0, &dialogo), 0);
    EXPECT_EQ(premi(120, 0, figlio), 0);
    EXPECT_EQ(premi(121, 0, &dialogo), 121);
    EXPECT_EQ(r.eventi, (QStringList{"conv:Modeless", "conv:Modal", "scelta:1", "scelta:0", "usura"}));
    r.eventi.clear();
    premi(116, 0, griglia);
    premi(116, 0, &modaleSulFiglio);
    premi(116, 0, &modaleSulModale);
    EXPECT_EQ(r.eventi, (QStringList{"conv:Modeless", "conv:Modal", "conv:Modal"}));
    r.eventi.clear();

    // F4 and F6 are the main window's shortcuts for its children.
    for (QWidget *w : {figlio, griglia}) {
        EXPECT_EQ(premi(115, 0, w), 115);
        EXPECT_EQ(premi(117, 0, w), 117);
    }
    EXPECT_TRUE(r.avviati.isEmpty());
    EXPECT_TRUE(r.testi.isEmpty());
    for (QWidget *w : {static_cast<QWidget *>(&dialogo), static_cast<QWidget *>(&modaleSulFiglio),
                       static_cast<QWidget *>(&modaleSulModale)}) {
        premi(115, 0, w);
        premi(117, 0, w);
    }
    EXPECT_EQ(r.avviati, QStringList(3, ProgrammaCalcolatrice()));
    EXPECT_TRUE(CalcolatriciPredefinite().contains(ProgrammaCalcolatrice()));
    // F6 opens the notes file, made empty the first time, in the program's data folder.
    EXPECT_EQ(r.testi, QStringList(3, FileBloccoNote()));
    EXPECT_TRUE(FileBloccoNote().startsWith(casa.path()));
    EXPECT_TRUE(QFileInfo(FileBloccoNote()).isFile());
    EXPECT_TRUE(r.eventi.isEmpty()); // no message
    strCartellaProgramma = primaCartella;
}

// F4 on a computer without the calculator program: an Italian sentence
// that says so, as F6 does for the notes, and not the bare program name.
TEST(FunctionKeys, F4WithoutACalculatorSaysSo)
{
    Registrati r;
    ImpostaAvvioProgrammi({}); // the program is really looked for
    SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Calcolatrice"),
                QStringLiteral("calcolatrice-che-non-esiste"));
    QDialog dialogo;
    EXPECT_EQ(premi(115, 0, &dialogo), 115);
    EXPECT_EQ(r.eventi, QStringList{"msg:Nessun programma di calcolatrice trovato su questo computer "
                                    "(si può installare, ad esempio, \"calcolatrice-che-non-esiste\")"});
    DeleteSetting(QStringLiteral("Preferenze"), QStringLiteral("Calcolatrice"));
}

TEST(FunctionKeys, NotesFileWithoutAnApplicationForTextFiles)
{
    TempDir casa;
    const QString primaCartella = strCartellaProgramma;
    strCartellaProgramma = casa.path(); // the data folder, ~/VestroDati
    Registrati r;
    r.applicazioneTesti = false;
    QFile note(FileBloccoNote());
    QDir().mkpath(QFileInfo(note).absolutePath());
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("appunti della settimana\n");
    note.close();
    QWidget w;
    premi(117, 0, &w);
    ASSERT_EQ(r.eventi.size(), 1);
    EXPECT_EQ(r.eventi[0], "msg:Nessun programma disponibile per aprire i file di testo (\"" +
                               QDir::toNativeSeparators(FileBloccoNote()) + "\")");
    // What the user wrote there stays.
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), QByteArray("appunti della settimana\n"));
    strCartellaProgramma = primaCartella;
}

TEST(FunctionKeys, UnregisteredWindowsDoNothing)
{
    int key = 119;
    QWidget w;
    GestisciTastiFunzione(key, 0, &w);
    EXPECT_EQ(key, 0);
    key = 121;
    GestisciTastiFunzione(key, 0, &w);
    EXPECT_EQ(key, 121);
}

// The doctrine and case-law guides are not shipped: F2 and F3 say so in
// words, never as a missing file, even when a file of that name lies in the
// help folder.
TEST(FunctionKeys, GuidesAreNotPartOfThisVersion)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    sys::setResourceDir(t.path());
    QDir().mkpath(t.file("Guida"));
    QFile(t.file("Guida/Dottrina.chm")).open(QIODevice::WriteOnly);
    Registrati r;
    QWidget w;
    EXPECT_EQ(premi(113, 0, &w), 113);
    EXPECT_EQ(premi(114, 0, &w), 114);
    EXPECT_EQ(premi(113, 1, &w), 113); // Shift+F2: nothing
    ASSERT_EQ(r.eventi.size(), 2);
    EXPECT_EQ(r.eventi[0], "msg:La guida \"Dottrina\" non fa parte di questa versione del programma.\n"
                           "Per l'uso del programma si può consultare il Manuale operativo (tasto F1).");
    EXPECT_TRUE(r.eventi[1].startsWith("msg:La guida \"Giurisprudenza\" non fa parte di questa versione"));
    for (const QString &e : r.eventi)
        EXPECT_FALSE(e.contains("Non trovo il file")) << e.toStdString();
    // The manual itself, when missing, is named with its path.
    r.eventi.clear();
    EXPECT_EQ(PercorsoGuida(), "");
    EXPECT_EQ(r.eventi, QStringList{"msg:Non trovo il file \"" + t.path() + "/Guida/Manuale/index.html\""});
    strCartellaProgramma = prima;
    sys::setResourceDir(QString());
}

// Enter moves on as Tab does: past what is hidden, disabled or not reached by
// Tab; with Shift, Ctrl or Alt it is left to the field.
TEST(InvioComeTab, MovesToTheNextControlTabReaches)
{
    QWidget finestra;
    auto *primo = new QLineEdit(&finestra);
    auto *nascosto = new QLineEdit(&finestra);
    auto *spento = new QLineEdit(&finestra);
    auto *soloClic = new QLineEdit(&finestra);
    auto *secondo = new QLineEdit(&finestra);
    nascosto->hide();
    spento->setEnabled(false);
    soloClic->setFocusPolicy(Qt::ClickFocus);
    InvioComeTab({primo, secondo});
    int invii = 0;
    QObject::connect(primo, &QLineEdit::returnPressed, [&] { ++invii; });
    finestra.show();
    QApplication::setActiveWindow(&finestra);

    primo->setFocus();
    QTest::keyClick(primo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), secondo);
    EXPECT_EQ(invii, 0) << "the key went on to the field";

    // The keypad's Enter too, round to the first control.
    QTest::keyClick(secondo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), primo);

    QTest::keyClick(primo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), primo);
    EXPECT_EQ(invii, 1);
}
