#pragma once

// The one judge of a case's count of movements (Movimenti of its row of
// Dati, which each save writes) against the movements its key holds in a
// copy: a restored backup or an archive the start recovered. A count that
// the copy's own rows contradict is a damaged value, whatever road the copy
// came by. What can be told apart:
// - a count of 0 (or none) is "no count kept" (an earlier release): it says
//   nothing;
// - a count above the movements held may be movements lost, but only as
//   many as could have gone somewhere: into a stretch the reader could not
//   read, under a key no case has (a key a disk changed), or under another
//   case that holds more than its count or keeps none. Beyond all of those
//   the count is damaged;
// - a count below the movements held may be another case's movements under
//   its key (a key a disk changed into its own), but only as many as other
//   cases lack by their counts. Past that the count is damaged, where every
//   case's row was read and every case keeps a count (else nothing says
//   what the others lack);
// - where a count is damaged past any exchange of one movement (what its
//   case lacks or holds of another's unknown), one movement more or less
//   than another case's count may be that case's: the other count is no
//   damaged one, but the case is short, or holds another's;
// - a negative count is damaged, save the 16-bit count an earlier release
//   wrapped past 32.767 movements (ContoMovimentiRiparato), which is the
//   movements held.
// A case whose count is damaged comes in with the count its movements give.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace dao
{
class Database;
class Variant;
} // namespace dao

enum class EsitoConto {
    Nessuno,     // no count kept: it says nothing
    Giusto,      // the movements held (a wrapped 16-bit count given back)
    Mancano,     // above the movements held, by no more than could have gone elsewhere
    InPiu,       // below the movements held, by no more than other cases lack
    Danneggiato, // what no loss or exchange of movements accounts for
};

// Where the rows of the table of movements went, as the copy tells it.
struct MovimentiAltrove {
    qint64 persi = 0;                // rows the reader counted lost
    std::optional<qint64> alPiu = 0; // at most as many more lost; none: no bound
    qint64 senzaPratica = 0;         // rows under a key no case of Dati carries
    bool righeDatiPerse = false;     // cases whose row of Dati was lost (their movements may be anywhere)
};

class ContiMovimenti
{
  public:
    // No copy weighed: nothing bounds a loss or an exchange, and only a
    // count no number of movements can be is damaged.
    ContiMovimenti() = default;
    // The copy's cases, each as its count (none: 0 or empty) and the
    // movements its key holds, and where the other movements went.
    ContiMovimenti(const QList<std::pair<std::optional<qint64>, qint64>> &casi,
                   const MovimentiAltrove &altrove);

    // The count `conto` (none: 0 or empty) of a case of the copy whose key
    // holds `letti` movements.
    EsitoConto giudica(const std::optional<qint64> &conto, qint64 letti) const;
    // Whether a case whose count is damaged above the `letti` movements its
    // key holds (or is negative) may have given some of them to a case that
    // holds more than its count (InPiu), or to a key no case carries: what
    // it lacks its count no longer tells, so it may be short, whatever it
    // holds.
    bool forseCeduti(const std::optional<qint64> &conto, qint64 letti) const;
    // Whether a case whose count is damaged may hold a movement of a case
    // short of its count by one that only a damaged count could have taken
    // (its key one a disk turned into this case's): what it holds of its
    // own its count no longer tells.
    bool forseRicevuti(const std::optional<qint64> &conto, qint64 letti) const;
    // Whether the judgement of this count (Mancano or InPiu) rests on a
    // damaged count of another case: the movement it lacks or holds beyond
    // it may be that case's.
    bool perUnGuasto(const std::optional<qint64> &conto, qint64 letti) const
    {
        return giudica(conto, letti) != esitoDaSolo(conto, letti);
    }

  private:
    // The judgement of the count against the rows and what they lack or
    // hold beyond their counts, before the damaged counts are weighed.
    EsitoConto esitoDaSolo(const std::optional<qint64> &conto, qint64 letti) const;
    // Whether the count is damaged past any exchange of one movement with
    // another case.
    bool certo(const std::optional<qint64> &conto, qint64 letti) const;

    // Rows a case short of its count may have lost; none: no bound.
    std::optional<qint64> m_spazio;
    // Rows a case above its count may hold of other cases; none: no bound.
    std::optional<qint64> m_altrui;
    // Whether some case's count is damaged past any exchange of one
    // movement (certo): one movement more or less of another case may be
    // its.
    bool m_guastoCerto = false;
    // Whether a case is short of its count by one movement only a damaged
    // count could have taken.
    bool m_mancanoPerUnGuasto = false;
    // Whether some movements' owner the copy does not tell: a case holds
    // more than its count (InPiu), or a key no case carries holds some.
    bool m_altruiTenuti = false;
};

// A stored count of movements as the judge takes it: none for 0, empty or a
// value that is no number.
std::optional<qint64> ContoMovimentiLetto(const dao::Variant &valore);

// Gives the case that owns `chiave` in `db` (the one row of Dati under it,
// or, of several, the one whose number's key it is) the count of the
// movements ScalTot holds under the key. Inside the caller's transaction.
void ScriviContoMovimenti(dao::Database &db, const QString &chiave);

// Whether `campo` of `tabella` is a figure the program writes again from a
// case's other rows whenever it brings the case in (ScriviContoMovimenti:
// Dati's count of movements): a copy that lacks it, or whose place of it was
// damaged, loses nothing of its cases by it, and is read without it.
bool CampoRiscritto(const QString &tabella, const QString &campo);
