// A small program that shows the quick calculators with a worked case, for
// looking at them on a display: demo_calcolatori [riv|dev|amm|conv].

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

// Runs one calculator window on a throwaway archive until the user closes it. The program folder,
// the archive with its tables and reference data, and the globals that point to them are set up
// first, then the main window with its MDI area, then the calculator named by the first argument.
// The window's inputs are filled by a timer, so they are set only once app.exec() runs the event
// loop. Without an argument the choice is "riv"; a word that matches no branch opens the
// conversion.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    const QString scelta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("riv");
    QTemporaryDir dir;
    strCartellaProgramma = dir.path();
    auto db = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    // The tables must exist before the reference rows are loaded into them.
    CaricaDatiRiferimento(*db);
    dbArchivio = db;
    bMemorizzaFinestre = false;

    QMainWindow principale;
    principale.setWindowTitle(QStringLiteral("Vestro - calcoli rapidi"));
    principale.setCentralWidget(new QMdiArea(&principale));
    principale.statusBar()->showMessage(
        QStringLiteral("F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note"));
    principale.resize(1260, 980);
    principale.show();
    principale.activateWindow();
    // A widget gets the keyboard focus only in the active window, and the fills below rely on
    // setFocus().
    QApplication::setActiveWindow(&principale);

    if (scelta == QLatin1String("riv") || scelta == QLatin1String("rivinput")) {
        ApriRivalutazioneRapida(&principale);
        auto *w = principale.findChild<Rivalutazione *>();
        w->txtDataInizio->setText(QStringLiteral("15-01-1995"));
        w->txtDataFine->setText(QStringLiteral("15-01-2000"));
        w->optProduttivo[1]->setChecked(true);
        // "rivinput" fills the same case but stops before the calculation, to look at the window
        // with its inputs only.
        const bool calcola = scelta == QLatin1String("riv");
        // With w as the timer's context, the fill is dropped if the window is destroyed within the
        // 200 ms.
        QTimer::singleShot(200, w, [w, calcola] {
            w->txtSomma->setFocus(); // the lire field drives the euro one
            QApplication::processEvents();
            w->txtSomma->setText(QStringLiteral("10.000.000"));
            if (calcola)
                w->Calcola();
        });
    } else if (scelta == QLatin1String("dev")) {
        ApriDevalutazione(&principale);
        auto *w = principale.findChild<Devalutazione *>();
        w->txtDataInizio->setText(QStringLiteral("15-01-1995"));
        w->txtDataFine->setText(QStringLiteral("15-01-2000"));
        QTimer::singleShot(200, w, [w] {
            w->txtSomma->setFocus();
            QApplication::processEvents();
            w->txtSomma->setText(QStringLiteral("1.000.000"));
            w->Calcola();
        });
    } else if (scelta == QLatin1String("amm")) {
        ApriAmmortamento(&principale);
        auto *w = principale.findChild<Ammortamento *>();
        QTimer::singleShot(200, w, [w] {
            // The focus change has to be handled before the amount is set, hence processEvents()
            // between the two.
            w->txtSomma->setFocus();
            QApplication::processEvents();
            w->txtSomma->setText(QStringLiteral("12.000.000"));
            w->txtTasso->setText(QStringLiteral("12"));
            w->txtDataInizio->setText(QStringLiteral("31-01-2001"));
            // Entry 0 is the monthly instalment: 12 instalments at 12 % a year, 1 % a month.
            w->cboFrequenza->setCurrentIndex(0);
            w->txtRate->setText(QStringLiteral("12"));
            w->Calcola();
        });
    } else {
        ApriConversione(&principale);
        auto *w = principale.findChild<Conversione *>();
        QTimer::singleShot(200, w, [w] {
            w->txtLire->setFocus();
            QApplication::processEvents();
            // The conversion has no Calcola() call here: setting the lire is the whole case.
            w->txtLire->setText(QStringLiteral("1.000.000"));
        });
    }
    return app.exec();
}
