// The caption checker on a small window of known faults, so that a walk
// that finds nothing means the windows are right, not that it sees nothing.

#include "common/ui/Carattere.h"
#include "support/Didascalie.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

TEST(Didascalie, FindsEveryKindOfCutCaptionAndOnlyThose)
{
    ImpostaCarattereProgramma();
    ASSERT_TRUE(schermoEFontDelProgramma());
    QDialog d;
    d.setObjectName("Prova");
    d.setWindowTitle("Finestra di prova");
    d.setFixedSize(600, 400);
    const QString lungo = QStringLiteral("Indice dei prezzi al consumo per le famiglie di operai e impiegati");

    auto *stretta = new QRadioButton(lungo, &d); // cut at the right
    stretta->setObjectName("optStretta");
    stretta->setGeometry(10, 10, 120, 20);
    auto *bassa = new QLabel(QStringLiteral("Data iniziale"), &d); // lower half lost
    bassa->setObjectName("lblBassa");
    bassa->setGeometry(10, 40, 200, 6);
    auto *a = new QCheckBox(QStringLiteral("Primo"), &d); // two rows one over the other
    a->setObjectName("chkPrimo");
    a->setGeometry(10, 60, 200, 24);
    auto *b = new QCheckBox(QStringLiteral("Secondo"), &d);
    b->setObjectName("chkSecondo");
    b->setGeometry(10, 72, 200, 24);
    auto *avvolta = new QLabel(lungo + QLatin1Char(' ') + lungo, &d); // wraps into more lines than it has
    avvolta->setObjectName("lblAvvolta");
    avvolta->setWordWrap(true);
    avvolta->setGeometry(10, 100, 150, 20);
    auto *oltre = new QLabel(QStringLiteral("Oltre il bordo"), &d); // past the window's edge
    oltre->setObjectName("lblOltre");
    oltre->setGeometry(560, 130, 200, 20);
    auto *pulsante = new QPushButton(QStringLiteral("&Visualizza/Stampa"), &d); // narrower than its text
    pulsante->setObjectName("cmdStretto");
    pulsante->setGeometry(10, 160, 50, 25);

    // Whole: a short button under the style's minimum width, a wrapped
    // label with room, a long list in a scrolling area, a hidden label.
    auto *no = new QPushButton(QStringLiteral("&No"), &d);
    no->setObjectName("cmdNo");
    no->setGeometry(10, 200, 50, 25);
    auto *comoda = new QLabel(lungo, &d);
    comoda->setObjectName("lblComoda");
    comoda->setWordWrap(true);
    comoda->setGeometry(10, 230, 200, 80);
    auto *area = new QScrollArea(&d);
    area->setGeometry(300, 10, 280, 100);
    auto *elenco = new QWidget;
    auto *righe = new QVBoxLayout(elenco);
    for (int i = 0; i < 12; ++i)
        righe->addWidget(new QRadioButton(lungo, elenco));
    area->setWidget(elenco);
    auto *nascosta = new QLabel(lungo, &d);
    nascosta->setGeometry(10, 320, 10, 10);
    nascosta->hide();

    d.show();
    QCoreApplication::processEvents();
    int misurate = 0;
    const QStringList trovate = didascalieTagliate(&d, &misurate);
    const QString tutto = trovate.join("\n");
    EXPECT_EQ(trovate.size(), 6) << tutto.toStdString();
    for (const char *nome : {"optStretta", "lblBassa", "chkPrimo", "lblAvvolta", "lblOltre", "cmdStretto"})
        EXPECT_TRUE(tutto.contains(QLatin1String(nome))) << nome << "\n" << tutto.toStdString();
    EXPECT_TRUE(tutto.contains("chkPrimo «Primo» overlaps QCheckBox chkSecondo")) << tutto.toStdString();
    EXPECT_TRUE(tutto.startsWith("Prova «Finestra di prova»: QRadioButton optStretta «Indice")) << tutto.toStdString();
    EXPECT_EQ(misurate, 9 + 12); // the hidden label is not counted
}

TEST(Didascalie, AWindowPastTheScreenAndItsButtonsAreNamed)
{
    ImpostaCarattereProgramma();
    QDialog d;
    d.setObjectName("Lunga");
    auto *ok = new QPushButton(QStringLiteral("OK"), &d);
    ok->setObjectName("cmdOK");
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    d.setGeometry(schermo.x() + 10, schermo.y() + 10, 300, schermo.height() + 200);
    ok->setGeometry(10, schermo.height() + 100, 80, 25);
    d.show();
    QCoreApplication::processEvents();
    const QStringList trovate = fuoriSchermo(&d);
    ASSERT_EQ(trovate.size(), 2) << trovate.join("\n").toStdString();
    EXPECT_TRUE(trovate[1].contains("cmdOK")) << trovate[1].toStdString();

    d.setGeometry(schermo.x() + 10, schermo.y() + 10, 300, 200);
    ok->setGeometry(10, 100, 80, 25);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fuoriSchermo(&d).isEmpty()) << fuoriSchermo(&d).join("\n").toStdString();
}

} // namespace
