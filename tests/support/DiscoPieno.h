#pragma once

// A disk that fills up, for the tests of what a full disk leaves behind: while
// an object lives, the database engine's writes into files whose path
// contains `filtro` succeed for `byteConsentiti` bytes in all and then fail
// as on a full disk (the engine's "disk full"). Files the program writes by
// other means are not touched.

#include <QString>

class DiscoPieno
{
public:
    explicit DiscoPieno(qint64 byteConsentiti, const QString &filtro = QString());
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;

    // Writes refused so far.
    int rifiutate() const;
};
