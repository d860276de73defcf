#pragma once

// Named points inside the writes of case-file management where a test can
// make the write fail, to show that a failure half-way leaves the archive as
// it was. Without a handler the points do nothing.

#include <QString>
#include <functional>

namespace gestione
{

// Called at each named step of a write; throws what the handler throws.
void PuntoDiGuasto(const QString &passo);

// The handler (empty: none). For tests.
void ImpostaGuastoSimulato(std::function<void(const QString &passo)> gestore);

} // namespace gestione
