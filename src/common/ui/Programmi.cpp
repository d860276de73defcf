/*
 * Ends the program after a fatal error and runs outside programs, reporting those that do not
 * start. The fatal path writes the log, exports the settings, warns the user and then leaves
 * through the installed exit function or, without one, by ending the process.
 */
#include "common/ui/Programmi.h"

#include "common/core/ErroreFatale.h"
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Processes.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace
{
std::function<void(int)> &uscita()
{
    static std::function<void(int)> u;
    return u;
}

void casellaSemplice(const QString &testo)
{
    QMessageBox box(QMessageBox::NoIcon, TitoloProgramma(), testo, QMessageBox::Ok);
    EseguiDialogo(box);
}
} // namespace

void ImpostaUscitaProgramma(std::function<void(int)> u)
{
    uscita() = std::move(u);
}

void RegistraErroreFatale(const QString &descrizione, const QString &evento, int riga)
{
    // Written first, so that the warning says only what is true: the cause
    // is on screen in any case, the file is named only when it was written.
    const QString cartella = CartellaProgramma();
    const bool registrato = ScriviRegistroErrore(cartella, descrizione, evento, riga);
    // The export is tried only once the log has been written; after a failed log both flags are
    // false.
    const bool esportato = registrato && EsportaImpostazioniProgramma(cartella);
    MsgAttenzione(TestoErroreFatale(descrizione, registrato, cartella, esportato));
    if (uscita()) {
        uscita()(1);
        return;
    }
    // _Exit runs no destructors and no atexit handlers and need not flush C streams, so pending
    // output is written out first.
    std::fflush(nullptr);
    std::_Exit(1);
}

void EseguiEAttendi(const QString &programma, int, const QStringList &argomenti)
{
    QString errore;
    switch (sys::runAndWait(programma, argomenti, &errore)) {
    case sys::StartResult::Ok:
        break;
    case sys::StartResult::NotFound:
        casellaSemplice(QStringLiteral("Non trovo \"") + programma + QLatin1Char('"'));
        break;
    case sys::StartResult::Failed:
        casellaSemplice(errore);
        break;
    }
}
