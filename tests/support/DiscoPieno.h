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

// The same watch on the engine's writes, for a child process that is to die
// at a given moment: the write that would go past `byteConsentiti` bytes
// kills the process at once (SIGKILL, as a kill from outside or a power cut
// stops it), leaving on disk what the earlier writes left.
class UccisoAllaScrittura
{
public:
    UccisoAllaScrittura(qint64 byteConsentiti, const QString &filtro);
    ~UccisoAllaScrittura();
    UccisoAllaScrittura(const UccisoAllaScrittura &) = delete;
    UccisoAllaScrittura &operator=(const UccisoAllaScrittura &) = delete;

private:
    DiscoPieno m_disco;
};
