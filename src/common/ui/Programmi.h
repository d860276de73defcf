#pragma once

// The fatal-error path and outside programs that the user waits for.

#include <QString>
#include <QStringList>
#include <functional>

// Warns the user, exports this program's settings and appends the error to
// the log, both in the program folder, then ends the program at once.
void RegistraErroreFatale(const QString &descrizione, const QString &evento, int riga);

// How the program ends (default: immediate exit with code 1). Tests replace
// it; RegistraErroreFatale then returns after calling it.
void ImpostaUscitaProgramma(std::function<void(int codice)> uscita);

// Starts a program and waits until it ends. A program that cannot be started
// is reported ("Non trovo" and the program between double quotes when it is
// missing) and the call returns as after a normal run. `stileFinestra` (0
// hidden, 1 normal...) is accepted for the callers' sake.
void EseguiEAttendi(const QString &programma, int stileFinestra, const QStringList &argomenti = QStringList());
