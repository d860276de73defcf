#pragma once

// The start's question when the case archive cannot be used as it stands:
// what is wrong with the file, and one button per remedy (Esci, which
// touches nothing, answers Esc and the close box).

#include "startup/avvio/ArchivioGuasto.h"

RimedioArchivio ChiediRimedioArchivio(const DiagnosiArchivio &diagnosi);
