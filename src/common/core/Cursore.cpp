/*
 * Passes the hourglass requests straight on to the sys layer and keeps no count of them.
 */
#include "common/core/Cursore.h"

#include "platform/sys/Desktop.h"

void CursoreAttesa()
{
    sys::setWaitCursor();
}

void CursoreNormale()
{
    sys::restoreCursor();
}
