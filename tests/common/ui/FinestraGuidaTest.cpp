#include "common/ui/FinestraGuida.h"
#include "common/globals/Globals.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Cartelle.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextStream>
#include <gtest/gtest.h>

namespace
{

QString manuale()
{
    return sourceDir() + QStringLiteral("/share/Guida/Manuale/index.html");
}

QString leggi(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The anchors as the help window's browser sees them once it has parsed the
// manual, not as a text search of the file would.
QSet<QString> ancoreDelManuale()
{
    QTextDocument d;
    d.setHtml(leggi(manuale()));
    QSet<QString> ancore;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString &a : it.fragment().charFormat().anchorNames())
                ancore.insert(a);
    return ancore;
}

struct Contesto {
    int numero;
    QString dove; // file:line, for the failure message
};

// Every help context the program passes to the help routine. The windows
// name their topics as numbers written in their own sources (a help call, a
// help image, a window's F1 context, the table of the guided entry's steps),
// so the sources of every file that reaches the help routine are read and
// every number in the range of the manual's topics is taken, comments aside.
QList<Contesto> contestiDelProgramma()
{
    static const QRegularExpression usaGuida(QStringLiteral(
        "MostraGuida|ApriGuida\\(|CreaPulsanteGuida|InstallaTastiAnteprima|FinestraCalcolatore\\(|"
        "contestoGuida|contestoAiuto|ContestoGuida|CONTESTO_|pulsanteAiuto"));
    static const QRegularExpression numero(QStringLiteral("(?<![0-9.xA-Za-z_])(3[3-4][0-9]{2})(?![0-9.])"));
    QList<Contesto> contesti;
    QDirIterator it(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString testo = leggi(percorso);
        if (!testo.contains(usaGuida))
            continue;
        const QStringList righe = testo.split(QLatin1Char('\n'));
        for (int i = 0; i < righe.size(); ++i) {
            QString riga = righe[i];
            const int commento = riga.indexOf(QStringLiteral("//"));
            if (commento >= 0)
                riga.truncate(commento);
            for (auto m = numero.globalMatch(riga); m.hasNext();)
                contesti.append(
                    {m.next().captured(1).toInt(),
                     percorso.mid(sourceDir().size() + 1) + QLatin1Char(':') + QString::number(i + 1)});
        }
    }
    return contesti;
}

void premiInvio(QLineEdit *e, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, m);
    QApplication::sendEvent(e, &giu);
}

} // namespace

TEST(Manuale, HasTheAnchorOfEveryContextTheProgramPasses)
{
    const QSet<QString> ancore = ancoreDelManuale();
    const QList<Contesto> contesti = contestiDelProgramma();
    QSet<int> numeri;
    for (const Contesto &c : contesti) {
        numeri.insert(c.numero);
        EXPECT_TRUE(ancore.contains(QString::number(c.numero)))
            << "the manual has no topic " << c.numero << " asked for at " << c.dove.toStdString();
    }
    // The walk itself reaches the windows: the case window, every step the
    // guided entry shows help for, the calculators, the previews and the
    // dialogs of the main window.
    // (3361, the main window's commands, is no longer asked for by number:
    // the start window's "nuove funzionalità" opens the topic "novita".)
    for (int n : {3376, 3377, 3378, 3380, 3381, 3382, 3383, 3384, 3397, 3409, 3413, 3416,
                  3422, 3423, 3425, 3428, 3430, 3431, 3434, 3435, 3436, 3439, 3440, 3441, 3442})
        EXPECT_TRUE(numeri.contains(n)) << n;
    EXPECT_GE(numeri.size(), 44);
}

// The topics the program opens by name are in the manual, the new features
// of this version among them.
TEST(Manuale, HasTheTopicsTheProgramOpensByName)
{
    const QSet<QString> ancore = ancoreDelManuale();
    static const QRegularExpression perNome(
        QStringLiteral("MostraGuidaArgomento\\([^;]*QStringLiteral\\(\"([^\"]+)\"\\)"));
    QStringList nomi;
    QDirIterator it(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        for (auto m = perNome.globalMatch(leggi(it.next())); m.hasNext();)
            nomi << m.next().captured(1);
    EXPECT_TRUE(nomi.contains(QStringLiteral("novita"))) << nomi.join(',').toStdString();
    for (const QString &n : nomi)
        EXPECT_TRUE(ancore.contains(n)) << n.toStdString();
    EXPECT_TRUE(leggi(manuale()).contains(QStringLiteral("<h1><a name=\"novita\">Novità di questa versione</a></h1>")));
}

TEST(Manuale, LinksLeadToTopicsOfTheManual)
{
    const QSet<QString> ancore = ancoreDelManuale();
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int visti = 0;
    for (auto m = link.globalMatch(leggi(manuale())); m.hasNext(); ++visti) {
        const QString a = m.next().captured(1);
        EXPECT_TRUE(ancore.contains(a)) << a.toStdString();
    }
    EXPECT_GT(visti, 10);
    // Every anchor names one topic only.
    static const QRegularExpression nome(QStringLiteral("name=\"([^\"]+)\""));
    QStringList nomi;
    for (auto m = nome.globalMatch(leggi(manuale())); m.hasNext();)
        nomi << m.next().captured(1);
    EXPECT_EQ(nomi.size(), QSet<QString>(nomi.begin(), nomi.end()).size());
}

// A reader sees titles, never the numbers the program opens topics by: no
// text of the manual as the help window shows it names a topic by number.
TEST(Manuale, NoTextNamesATopicByItsNumber)
{
    QTextDocument d;
    d.setHtml(leggi(manuale()));
    const QString testo = d.toPlainText();
    QSet<QString> numeri;
    static const QRegularExpression nome(QStringLiteral("name=\"([0-9]+)\""));
    for (auto m = nome.globalMatch(leggi(manuale())); m.hasNext();)
        numeri.insert(m.next().captured(1));
    ASSERT_GT(numeri.size(), 10);
    for (const QString &n : numeri) {
        const QRegularExpression parola(QStringLiteral("\\b") + n + QStringLiteral("\\b"));
        const auto m = parola.match(testo);
        EXPECT_FALSE(m.hasMatch())
            << n.toStdString() << ": \""
            << testo.mid(std::max<qsizetype>(0, m.capturedStart() - 60), 120).toStdString() << '"';
    }
}

class FinestraGuidaTest : public ::testing::Test
{
  protected:
    // The program folder and the folder of the read-only files are one
    // scratch copy: the help window writes its place there when it closes.
    void SetUp() override
    {
        prima = strCartellaProgramma;
        QDir().mkpath(programma.file(QStringLiteral("Guida/Manuale")));
        ASSERT_TRUE(QFile::copy(manuale(), programma.file(QStringLiteral("Guida/Manuale/index.html"))));
        strCartellaProgramma = programma.path();
        sys::setResourceDir(programma.path());
    }
    void TearDown() override
    {
        if (FinestraGuida::Istanza())
            delete FinestraGuida::Istanza();
        strCartellaProgramma = prima;
        sys::setResourceDir(QString());
    }
    QString prima;
    TempDir programma;
};

// A window's F1 or help picture opens the program's help window at its own
// topic: the topic's heading is the first thing the reader sees.
TEST_F(FinestraGuidaTest, OpensAtTheContextOfTheCaller)
{
    QWidget finestra;
    finestra.show();
    MostraGuidaContesto(&finestra, QStringLiteral("main"), 3416);
    FinestraGuida *g = FinestraGuida::Istanza();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3416");
    ASSERT_NE(g->lstArgomenti->currentItem(), nullptr);
    EXPECT_EQ(g->lstArgomenti->currentItem()->text().trimmed(), "Tassi a scaglioni (tipo c/c bancario)");
    // The window takes another size (as a new window does once the desktop
    // places it): the topic stays at the top.
    g->resize(g->width() / 2 + 80, g->height() / 2);
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3416");
    g->resize(g->width() * 2, g->height() * 2);
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3416");

    // The last topic of the manual too reaches the top.
    MostraGuidaContesto(&finestra, QStringLiteral("main"), 3397);
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3397");
    // One help window serves every caller.
    EXPECT_EQ(FinestraGuida::Istanza(), g);

    // Context 0 and the menu open the manual at its start.
    MostraGuida();
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "inizio");
}

TEST_F(FinestraGuidaTest, BackForwardAndContents)
{
    MostraGuidaContesto(nullptr, QStringLiteral("main"), 3384);
    FinestraGuida *g = FinestraGuida::Istanza();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->cmdIndietro->isEnabled());
    MostraGuidaContesto(nullptr, QStringLiteral("main"), 3435);
    QApplication::processEvents();
    EXPECT_TRUE(g->cmdIndietro->isEnabled());
    EXPECT_FALSE(g->cmdAvanti->isEnabled());
    g->cmdIndietro->click();
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3384");
    EXPECT_TRUE(g->cmdAvanti->isEnabled());
    g->cmdAvanti->click();
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3435");

    // The contents list leads to a topic as the links of the text do.
    QListWidgetItem *voce = nullptr;
    for (int i = 0; i < g->lstArgomenti->count(); ++i)
        if (g->lstArgomenti->item(i)->data(Qt::UserRole).toString() == "3413")
            voce = g->lstArgomenti->item(i);
    ASSERT_NE(voce, nullptr);
    emit g->lstArgomenti->itemClicked(voce);
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3413");
    g->txtManuale->setSource(g->txtManuale->source().resolved(QUrl(QStringLiteral("#3434"))));
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "3434");

    g->cmdSommario->click();
    QApplication::processEvents();
    EXPECT_EQ(g->ArgomentoVisibile(), "inizio");
}

TEST_F(FinestraGuidaTest, SearchFindsWordsAndSaysWhenThereAreNone)
{
    MostraGuida();
    FinestraGuida *g = FinestraGuida::Istanza();
    ASSERT_NE(g, nullptr);
    g->txtCerca->setText(QStringLiteral("scaglioni"));
    premiInvio(g->txtCerca);
    EXPECT_EQ(g->txtManuale->textCursor().selectedText().toLower(), "scaglioni");
    EXPECT_TRUE(g->lblEsito->text().contains("occorrenz")) << g->lblEsito->text().toStdString();
    const int primo = g->txtManuale->textCursor().position();
    // Shift+Enter looks backwards: from the first occurrence it wraps round
    // to the last one, never nothing.
    premiInvio(g->txtCerca, Qt::ShiftModifier);
    EXPECT_EQ(g->txtManuale->textCursor().selectedText().toLower(), "scaglioni");
    EXPECT_NE(g->txtManuale->textCursor().position(), primo);

    g->txtCerca->setText(QStringLiteral("parolacheilmanualenonha"));
    EXPECT_FALSE(g->Cerca(true));
    EXPECT_EQ(g->lblEsito->text(), "Il testo \"parolacheilmanualenonha\" non compare nel manuale.");
}

// "Trova" in a window opened at a topic goes on from that topic, not from
// the manual's start; the next press goes on from the word it found.
TEST_F(FinestraGuidaTest, SearchStartsFromTheTopicShown)
{
    MostraGuidaContesto(nullptr, QStringLiteral("main"), 3416);
    FinestraGuida *g = FinestraGuida::Istanza();
    ASSERT_NE(g, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(g->ArgomentoVisibile(), "3416");
    const int argomento = g->txtManuale->cursorForPosition(QPoint(4, 4)).position();
    const QString parola = QStringLiteral("tasso");
    // The word is also in the manual before the topic: a search from the
    // start would stop there.
    const QTextCursor primaDelTema = g->txtManuale->document()->find(parola);
    ASSERT_FALSE(primaDelTema.isNull());
    ASSERT_LT(primaDelTema.position(), argomento);
    g->txtCerca->setText(parola);
    premiInvio(g->txtCerca);
    const QTextCursor prima = g->txtManuale->textCursor();
    EXPECT_EQ(prima.selectedText().toLower(), parola);
    EXPECT_GE(prima.selectionStart(), argomento);
    premiInvio(g->txtCerca);
    EXPECT_GT(g->txtManuale->textCursor().selectionStart(), prima.selectionStart());
}

TEST_F(FinestraGuidaTest, MissingManualIsNamedAndNoWindowOpens)
{
    TempDir vuota;
    sys::setResourceDir(vuota.path());
    QStringList messaggi;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        messaggi << static_cast<QMessageBox &>(d).text();
        return 0;
    });
    MostraGuidaContesto(nullptr, QStringLiteral("main"), 3380);
    ImpostaEsecutoreDialoghi({});
    EXPECT_EQ(FinestraGuida::Istanza(), nullptr);
    EXPECT_EQ(messaggi, QStringList{"Non trovo il file \"" + vuota.path() + "/Guida/Manuale/index.html\""});
}
