/*
 * Holds one replaceable observer and hands it progress reports.
 */
#include "startup/avvio/AvanzamentoAvvio.h"

namespace
{
OsservatoreAvanzamento &osservatore()
{
    static OsservatoreAvanzamento o;
    return o;
}
} // namespace

void ImpostaOsservatoreAvanzamento(OsservatoreAvanzamento o)
{
    osservatore() = std::move(o);
}

bool SegnalaAvanzamento(const AvanzamentoAvvio &a)
{
    // Testing interrompibile last lets uninterruptible reports still reach the observer.
    return osservatore() && osservatore()(a) && a.interrompibile;
}
