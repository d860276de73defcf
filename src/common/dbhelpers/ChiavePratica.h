#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The 15-character case key from its three parts: the one way a case's key
// is made of its number, for the start as for the case file.
QString ChiavePratica(qint32 numero, qint16 anno, qint16 progressivo);

// A case's number: the three parts its key is made of.
struct NumeroPratica {
    qint32 numero = 0;
    qint16 anno = 0;
    qint16 progressivo = 1;
    bool operator==(const NumeroPratica &) const = default;
};

// The number a key made by ChiavePratica stands for; nothing for a key of
// another make, or one whose parts are no case's number (a number, year or
// progressive of 0).
std::optional<NumeroPratica> NumeroDellaChiave(const QString &chiave);

// A key that cannot be read: empty, or holding what no text the program
// writes holds (a character below the blank: the mark of a text the reader
// of a copy could not read whole, dao::kTestoGuasto, where a disk zeroed
// it). It stands for no case; its row is known by its number.
bool ChiaveIlleggibile(const QString &chiave);

// A row of Dati as the rule of the keys reads it.
struct RigaChiave {
    NumeroPratica numero;
    QString chiave;
};

// What a row of Dati is, judged by its key, its number and the movements
// that carry each: the one rule of a key or a number changed by a disk, for
// the restore of a copy and for the start's recovery of an archive.
enum class EsitoChiave {
    Propria,          // its key is its number's, or of another make: as it is
    SottoIlSuoNumero, // the disk changed its key: it takes its number's key
    SottoLaSuaChiave, // the disk changed its number or year: it takes its key's number
    NumeroDiUnAltra,  // another row holds its number under its own key
    Incerta,          // which of the two changed, the file does not say
};

// The rule over all the rows of one file's Dati. A row whose key, made of a
// number, is not its own number's is one a disk changed, in its key or in
// its number:
// - another row holds its number under that number's key: the row is the
//   case of its key where no other row claims the key or its number
//   (SottoLaSuaChiave), else a second of that case (NumeroDiUnAltra);
// - no movement carries either key, its key differs from its number's in
//   more than one character (no turned bit of the key's text does that, a
//   turned bit of a number or year does), and no other row claims the key or
//   its number: the number or the year changed, and it takes its key's
//   number (SottoLaSuaChiave);
// - no movement carries its key, or movements carry its number's key and its
//   key is another row's own: the key changed, and it takes its number's key
//   back, where no other row carries that key (SottoIlSuoNumero);
// - movements carry its key, none its number's key, and no other row claims
//   the key or its number: the number or the year changed, and it takes its
//   key's number (SottoLaSuaChiave);
// - otherwise which rows are its own the file does not say (Incerta), unless
//   another row takes that number's key back (its key garbled): the row is
//   then as one whose number another row holds under its key (above).
// A key no number's, as long as its number's key and apart from it in one or
// two characters that are no digits, is one a disk garbled out of its
// number's, as is a key that cannot be read (empty, or with characters no
// text holds, where a disk zeroed it): the row takes its number's key back
// (SottoIlSuoNumero), or is a second of the case that holds that number
// under its key (NumeroDiUnAltra).
// Any other key of another make is the file's own (Propria).
class RegolaChiavi
{
  public:
    // `movimenti`: the movements of ScalTot by key, folded as `piega` folds it.
    RegolaChiavi(const QList<RigaChiave> &righe, QHash<QString, qint64> movimenti);

    EsitoChiave esito(const RigaChiave &riga) const;
    // What the row comes in under: its number and key as they are, or as
    // the rule gives them back.
    RigaChiave presa(const RigaChiave &riga) const;

    // A key as the rule compares keys (outer spaces and letter case aside).
    static QString piega(const QString &chiave);

  private:
    QHash<QString, qint64> m_movimenti;
    QHash<QString, int> m_perChiave;        // rows that carry each key
    QHash<QString, int> m_perNumero;        // rows of each number (its key as the index)
    QHash<QString, int> m_proprie;          // rows that carry their own number's key, by that key
    // Rows that take their own number's key back (SottoIlSuoNumero), by
    // that key: they hold the number as a row under its key does.
    QHash<QString, int> m_ripresi;

    // The rule without what the other rows take back.
    EsitoChiave esitoDaSola(const RigaChiave &riga) const;
};
