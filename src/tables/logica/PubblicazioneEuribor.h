#pragma once

// When a maturity of the Euribor tables stopped being published.

#include <QDate>

#include <optional>

namespace tabelle
{

// The last day a maturity of a Euribor table was published: its latest
// fixing, when the table goes on after that day without it. None while the
// maturity is still published (the table ends with it) or has no fixing.
// The computation names this day for the months after it, and the options
// of a case mark the maturity with it.
std::optional<QDate> UltimaPubblicazioneEuribor(const QDate &ultimoFixing, const QDate &ultimoGiornoTabella);

} // namespace tabelle
