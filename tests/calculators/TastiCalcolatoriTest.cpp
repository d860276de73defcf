// F4, F5 and F6 in the calculator windows as the program opens them: the
// children of the main window leave F4 and F6 to the main window's shortcuts
// and open the converter beside it; the modal windows (result windows, the
// case window's twins) start the calculator, open the notes file and put the
// modal converter in front of themselves.

#include "FixtureCalcolatori.h"
#include "SpiaDialoghi.h"
#include "support/InvioSuiPulsanti.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "common/ui/TastiFunzione.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace calcolatori;

namespace
{

// What the three keys did, window by window.
struct Tasti {
    QStringList avviati, testi, convertitori;

    Tasti()
    {
        ImpostaAvvioProgrammi([this](const QString &p) {
            avviati << p;
            return true;
        });
        ImpostaApriFileTesto([this](const QString &f) {
            testi << f;
            return true;
        });
    }
    ~Tasti()
    {
        ImpostaAvvioProgrammi({});
        ImpostaApriFileTesto({});
        RegistraConversione({});
    }

    // F4, F5, F6 released in `w`, as the user presses them there.
    void premi(QWidget *w)
    {
        for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
            QTest::keyRelease(w, k);
    }
    // The same keys typed in a text box of `w`, which takes every release.
    void premiNelCampo(QLineEdit *campo)
    {
        campo->setFocus();
        QApplication::processEvents();
        for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
            QTest::keyClick(campo, k);
    }
};

// A dialog that the spy runs is shown modally and made the active window,
// as the real run of the dialog would do.
void mostraModale(QDialog &d)
{
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
}

} // namespace

TEST_F(FixtureCalcolatori, FunctionKeysInTheResultWindowOfAChild)
{
    carica({"Tas_Lega"});
    Tasti tasti;
    SpiaDialoghi spia;
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.show();
    RegistraConvertitore(&principale);
    ApriRivalutazioneRapida(&principale);
    auto *w = principale.findChild<Rivalutazione *>();
    ASSERT_TRUE(w);

    // In the child itself: F4 and F6 are left to the main window, F5 opens
    // the converter beside it.
    tasti.premi(w);
    EXPECT_TRUE(tasti.avviati.isEmpty());
    EXPECT_TRUE(tasti.testi.isEmpty());
    auto *convertitore = principale.findChild<Conversione *>();
    ASSERT_TRUE(convertitore);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(convertitore->parentWidget()));
    convertitore->close();
    const auto apertiAccanto = [&principale] {
        int n = 0;
        for (const Conversione *c : principale.findChildren<Conversione *>())
            n += c->isVisible() ? 1 : 0;
        return n;
    };
    // Typed in one of its boxes, the keys are the main window's shortcuts
    // alone (acting on the press): the release does not act a second time.
    tasti.premiNelCampo(w->txtDataInizio);
    EXPECT_TRUE(tasti.avviati.isEmpty());
    EXPECT_TRUE(tasti.testi.isEmpty());
    EXPECT_EQ(apertiAccanto(), 0);

    // In its modal result window: the calculator, the notes file and the
    // modal converter over the result window.
    RisultatoRivalutazione *risultato = nullptr;
    QWidget *padreConvertitore = nullptr;
    spia.altro = [&](QDialog &d) {
        if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d)) {
            risultato = r;
            mostraModale(d);
            tasti.premi(&d);
            d.close();
        } else if (d.objectName() == QLatin1String("ConversioneModale")) {
            tasti.convertitori << d.objectName();
            padreConvertitore = d.parentWidget();
        }
        return 0;
    };
    w->txtDataInizio->setText(QStringLiteral("15-01-1995"));
    w->txtDataFine->setText(QStringLiteral("15-01-2000"));
    w->txtSomma->setText(QStringLiteral("1.000.000"));
    w->optIndice[Posizione(OpzioneNessunaRivalutazione)]->setChecked(true);
    w->Calcola();
    ASSERT_TRUE(risultato);
    EXPECT_EQ(tasti.avviati, QStringList{ProgrammaCalcolatrice()});
    EXPECT_EQ(tasti.testi, QStringList{FileBloccoNote()});
    EXPECT_EQ(tasti.convertitori, QStringList{QStringLiteral("ConversioneModale")});
    EXPECT_EQ(padreConvertitore, risultato);
    EXPECT_EQ(apertiAccanto(), 0); // none beside the result window
    EXPECT_TRUE(spia.messaggi.isEmpty());
}

TEST_F(FixtureCalcolatori, FunctionKeysInTheTwinsOfACaseWindow)
{
    Tasti tasti;
    SpiaDialoghi spia;
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.show();
    RegistraConvertitore(&principale);
    // The case window, reached through the case list, is a child of the main window.
    auto *caso = new QWidget;
    caso->setObjectName(QStringLiteral("DatiPratica"));
    area->addSubWindow(caso)->show();

    QStringList gemelli;
    QStringList padri;
    spia.altro = [&](QDialog &d) {
        if (d.objectName() == QLatin1String("ConversioneModale")) {
            tasti.convertitori << d.objectName();
            padri << (d.parentWidget() ? d.parentWidget()->objectName() : QString());
            return 0;
        }
        gemelli << d.objectName();
        mostraModale(d);
        tasti.premi(&d);
        // Typed in the twin's start date, where the focus is when it opens.
        auto *inizio = d.findChild<QLineEdit *>(QStringLiteral("txtDataInizio"));
        if (!inizio) {
            ADD_FAILURE() << "no start date in " << d.objectName().toStdString();
        } else {
            tasti.premiNelCampo(inizio);
        }
        d.close();
        return 0;
    };
    ApriRivalutazioneModale(caso);
    ApriDevalutazioneModale(caso);
    EXPECT_EQ(gemelli, (QStringList{QStringLiteral("RivalutazioneModale"), QStringLiteral("DevalutazioneModale")}));
    EXPECT_EQ(tasti.avviati, QStringList(4, ProgrammaCalcolatrice()));
    EXPECT_EQ(tasti.testi, QStringList(4, FileBloccoNote()));
    EXPECT_EQ(tasti.convertitori, QStringList(4, QStringLiteral("ConversioneModale")));
    EXPECT_EQ(padri, (QStringList{gemelli[0], gemelli[0], gemelli[1], gemelli[1]})); // each in front of the twin that asked
    EXPECT_TRUE(principale.findChildren<Conversione *>().isEmpty()); // none beside the case
    EXPECT_TRUE(spia.messaggi.isEmpty());
}

// Enter on a focused button presses it in every calculator, as the program
// opens them: the children of the main window and the modal twins of a
// case window ("Calcola" and "Chiudi" have no default role: Enter in a box
// moves on).
TEST_F(FixtureCalcolatori, EnterOnAFocusedButtonPressesItInEveryCalculator)
{
    QMainWindow principale;
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.resize(1000, 700);
    principale.show();
    QStringList sordi;
    const auto prova = [&sordi](QWidget *w) {
        ASSERT_TRUE(w);
        for (const QString &p : PulsantiSordiAdInvio(*w))
            sordi << w->objectName() + QStringLiteral(": ") + p;
    };
    ApriRivalutazioneRapida(&principale);
    prova(principale.findChild<Rivalutazione *>());
    ApriDevalutazione(&principale);
    prova(principale.findChild<Devalutazione *>());
    ApriAmmortamento(&principale);
    prova(principale.findChild<Ammortamento *>());
    ApriConversione(&principale);
    prova(principale.findChild<Conversione *>());
    SpiaDialoghi spia;
    QStringList gemelle;
    spia.altro = [&](QDialog &d) {
        gemelle << d.objectName();
        mostraModale(d);
        prova(&d);
        return 0;
    };
    ApriRivalutazioneModale(nullptr);
    ApriDevalutazioneModale(nullptr);
    ApriConversioneModale(nullptr);
    EXPECT_EQ(gemelle.size(), 3) << qPrintable(gemelle.join(QLatin1Char(' ')));
    EXPECT_TRUE(sordi.isEmpty()) << qPrintable(sordi.join(QLatin1Char('\n')));
}
