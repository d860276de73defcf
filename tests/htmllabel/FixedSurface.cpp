/*
 * Copies out the recorded texts that hold more than blanks, in drawing order.
 */
#include "FixedSurface.h"

namespace htmllabel::test {

std::vector<FixedSurface::Text> FixedSurface::words() const
{
    std::vector<Text> out;
    for (const Text &t : texts)
        if (!t.text.trimmed().isEmpty())
            out.push_back(t);
    return out;
}

} // namespace htmllabel::test
