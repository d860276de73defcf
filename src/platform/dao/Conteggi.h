#pragma once

// What the layer has asked of the engine since the program started, for the
// benchmarks and for the tests that check how the work grows with the rows
// (commits and statements counted, never timed). Plain counters: the layer
// runs on one thread.

#include <QtGlobal>

namespace dao {

struct Conteggi {
    // Write transactions committed on any file of the layer: each one is a
    // flush of that file to the disk (an action statement outside a
    // transaction is one of them).
    quint64 commit = 0;
    // Statements run: every query, every action and every row a dynaset
    // fetches by its key.
    quint64 istruzioni = 0;

    Conteggi operator-(const Conteggi &prima) const
    {
        return {commit - prima.commit, istruzioni - prima.istruzioni};
    }
};

Conteggi conteggi();

} // namespace dao
