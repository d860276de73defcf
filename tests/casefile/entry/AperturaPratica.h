#pragma once

// The case window opened as the program opens it. ApriPratica, the function
// behind the main window's case commands and the case list, builds the
// window, loads the case and runs the window as a modal dialog; the runner of
// the dialogs gets it there, shows it as the user finds it and hands it to the
// test. When the test is done with it, the window returns as exec() would and
// ApriPratica ends as it does for the user.

#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/record/RecordPratica.h"
#include "common/ui/Messaggi.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// How the window is asked for.
struct ComeAprire {
    QString stato = QStringLiteral("Nuovo"); // "Nuovo", "Modifica" or "Duplica"
    QString chiave;                          // the case; empty: PraticaCorrente's
    QWidget *padre = nullptr;
    bool stampaDirettamente = false; // from the case list, to print at once
};

// Shows the window and waits until it is active, as the user sees it.
inline void mostra(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
    QCoreApplication::processEvents();
}

// Opens the case window and runs `uso` while it is open (what the user does
// in it). Every other dialog goes to `altri`, the test's runner, which is the
// runner again once the window has closed. False when the window did not
// open or a fatal check failed while it was open.
inline bool ApriFinestraPratica(const ComeAprire &come, const std::function<void(DatiPratica &)> &uso,
                                const EsecutoreDialogo &altri)
{
    bool aperta = false;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        auto *w = qobject_cast<DatiPratica *>(&d);
        if (!w || aperta)
            return altri ? altri(d) : int(QDialog::Rejected);
        aperta = true;
        mostra(*w);
        uso(*w);
        // exec() returns once the window has left the screen: its boxes
        // lose the focus while the window is whole.
        w->hide();
        return w->result();
    });
    ApriPratica(come.padre, come.stato, come.chiave.isEmpty() ? PraticaCorrente.Chiave : come.chiave,
                come.stampaDirettamente);
    ImpostaEsecutoreDialoghi(altri);
    EXPECT_TRUE(aperta) << "the case window did not open";
    return aperta && !::testing::Test::HasFatalFailure();
}

// Steps 0 to 2 answered as the boxes hold them: the capital, then the start
// date, each confirmed with "Avanti"; the end date is written into step 3's
// box, left for the caller to confirm.
inline void PrimiPassi(DatiPratica &w, const QString &capitale, const QString &inizio, const QString &fine)
{
    w.txtCapitale->setText(capitale);
    w.Premi(1);
    w.Premi(1);
    w.txtDataInizio->setText(inizio);
    w.Premi(1);
    w.txtDataFine->setText(fine);
}
