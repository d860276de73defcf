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

void SegnalaAvanzamento(const AvanzamentoAvvio &a)
{
    if (osservatore())
        osservatore()(a);
}
