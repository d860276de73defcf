#pragma once

// Which cases lost rows when a damaged archive or backup copy was copied out,
// in the user's words: the start's recovery of the archive and every restore
// name them alike. The copy keeps the row ids of what it copied, and a case's
// movements are written together, so a stretch that could not be read
// between two movements of one case lost that case's movements; a case whose
// row of Dati was lost is named by the key its movements still carry.
//
// Every case is also weighed against the count of movements its row of Dati
// states (Movimenti, written by each save), as ContiMovimenti judges it: a
// count the copy's own rows contradict is damaged, named, and says nothing
// of what the case lost (it is taken as the movements the case holds). One
// that holds fewer is named,
// whether or not a stretch was lost near it. That count is the case's own
// word about itself, and the only figure a line states ("su 12"): never the
// distance between row ids, which a deleted case or a later save widens.
// It is said only when the copy's counts add up to the movements the copy
// holds and lost; otherwise the loss is named without a figure. While the
// counts agree with what the stretches lost (no fewer rows than the reader
// counted, no more than the stretches could hold), a case whose count is at
// least the movements it holds is named only when the count says it is
// short or a lost stretch lies between two of its own movements: the
// stretch beside it may be another case's, or a deleted one's. A case of
// which no movement was read and whose count says nothing (an earlier release
// kept none) may have had all its movements in a stretch lost: it is named.
//
// The bands of a tiered case (Scaglioni) are weighed alike
// (ScaglioniPersi), save that no count of bands vouches for a case.
//
// It is the ledger of the copy: every row its structures say it holds and
// every row read is accounted for, the rows under a key no case carries
// named with the case that key writes and with the cases they may be of
// (RigheSenzaPratica.h), and the rows lost where nothing shows with every
// case they may be of.

#include "platform/dao/FileCheck.h"
#include "startup/registro/ContiMovimenti.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace dao
{
class Database;
class Recordset;
} // namespace dao

struct PerditaPratica {
    QString chiave;
    qint64 letti = 0;      // rows copied
    qint64 mancanti = -1;  // rows lost; -1: some, how many is not known
    bool senzaDati = false; // its row of Dati could not be read: only its movements are there
    // Of senzaDati: the row of the case whose number makes the key was read,
    // but carries another key (a key the disk changed that the rule of the
    // keys could not give back): its data are there, not tied to these rows.
    bool datiConAltraChiave = false;
    // Movements beyond the count its row states: some carry its key and are
    // another case's (a key a disk changed). The case they may come from
    // (`altra`: the key of a case short of movements, one of whose dates
    // they bear) and the date of the one that lies outside the case's own
    // dates, where these tell.
    qint64 inPiu = 0;
    QString altra{};
    QDate dataAltrui{};
    // The table of the case's rows that lost some: its movements (ScalTot)
    // or its bands (Scaglioni, or TassiDebitori of an older copy).
    QString tabella = QStringLiteral("ScalTot");
    // Of the bands: the case's bands that read lie at the edge of a stretch
    // lost, which may have held more of them (no count of bands tells).
    bool forse = false;
    // The count of movements its row stated, where that was damaged
    // (ContiMovimenti): the case counts the `letti` movements it holds.
    std::optional<qint64> contoDanneggiato{};
    // Of senzaDati: the copy's Dati lost no row, and no row of it makes
    // this key with its number: the copy holds no such case, only rows
    // under its key (a key a disk changed into no case's, or rows left
    // over), `orfani` of them, by table. They are not restored.
    bool assente = false;
    QHash<QString, qint64> orfani{};
    // Of assente: the key is one the program writes and the copy does not
    // hold the closed cases (a backup): it may be a closed case's.
    bool forseChiusa = false;
    // Rows of `tabella` the copy holds under a key no case carries, which
    // may be this case's (they lie beside its rows, or their key is its own
    // but for one turned bit): `altrove` of them, under the key `sotto`
    // (empty where that key is no case's number: garbled, empty). With
    // `traISuoi`, one lies between two of its own rows: most likely its.
    qint64 altrove = 0;
    QString sotto{};
    bool traISuoi = false;
    // The case lost rows of `tabella` where the copy lost them (false: it
    // is named only for rows under a key no case carries).
    bool nelleRighePerse = true;
    // Of the bands: its rate goes by bands on the creditor, or the debtor,
    // side, and the copy holds none of that side for it.
    bool senzaCreditore = false;
    bool senzaDebitore = false;
    // Of the bands (ScaglioniAltrui.h): `sovrapposti` of them lie over one
    // range and period, or `fuoriPosto` of them lie apart from the rest of
    // their side in the order the program wrote them, another case's
    // between: one may be another case's, of those `forseDi` (keys; of a
    // case named for neither, written next to its bands in a copy whose
    // bands show damage). A case that may have lost a band under the keys
    // `sottoAltre` of such cases.
    qint64 sovrapposti = 0;
    qint64 fuoriPosto = 0;
    QStringList forseDi{};
    QStringList sottoAltre{};
    // Whether one of its rows may be another case's (sovrapposti,
    // fuoriPosto, or inPiu of the movements), or one of its bands may lie
    // under another case's key (sottoAltre): the archive's case is never
    // replaced by it.
    bool conRigheAltrui() const
    {
        return inPiu > 0 || sovrapposti > 0 || fuoriPosto > 0 || !forseDi.isEmpty() || !sottoAltre.isEmpty();
    }
    bool movimenti() const;
    // "pratica 127/2024: recuperati 831 movimenti su 850", "pratica 12/2020:
    // nessuno dei suoi 30 movimenti si è potuto leggere", "pratica 12/2020:
    // i dati della pratica non si sono potuti leggere"; without a figure
    // where how many is not known ("recuperati 24 movimenti, altri non si
    // sono potuti leggere"); of the bands, with the table ("pratica 3/2020:
    // nessuno dei suoi scaglioni si è potuto leggere (tabella Scaglioni)",
    // "pratica 12/2020: recuperato 1 scaglione, altri possono essere tra le
    // righe che non si sono potute leggere (tabella Scaglioni)");
    // "pratica 21/2020: ha 3 movimenti, ma ne conta 2: il movimento del
    // 05/02/2019, fuori delle sue date, è forse della pratica 22/2020";
    // "pratica 12/2020: il conto dei suoi movimenti era danneggiato (vi si
    // leggeva 2.052): ora conta i suoi 4 movimenti" (of a case that lost
    // movements too, what it lost alone);
    // `numero` in place of the one its key gives (a case that came in under
    // a new number).
    QString testo(const QString &numero = QString()) const;
    // The same without "pratica 127/2024: ", to be told on one line with
    // what else is said of the case.
    QString fatto() const;

    // What is in doubt of its bands (sovrapposti, fuoriPosto, sottoAltre):
    // "ha 3 scaglioni, 2 dei quali sugli stessi importi nello stesso
    // periodo: uno di essi è forse della pratica 18/2020"; empty where
    // nothing is. A key of `sottoAltre` that is `giaDetto` (the key its
    // line names already, `sotto`) is not said again.
    QString dubbioScaglioni(const QString &giaDetto = QString()) const;

  private:
    // What the case lost of its movements, in the same words.
    QString movimentiPersi() const;
};

struct PerditePratiche {
    QList<PerditaPratica> pratiche; // in key order: those that lost movements, then those without Dati
    // The rows of each table of the cases' rows under a key no case of the
    // copy carries, but those of a case whose own row was lost: a key a disk
    // changed, or rows left over. None of them is restored.
    QHash<QString, qint64> senzaPratica;
    // The tables other than the cases' that lost rows, and Dati when none
    // of its lost cases can be named.
    QStringList tabelle;
    // The cases Dati lost, where every stretch of it lost counts its rows,
    // beyond every key whose rows no case read holds: no row of theirs
    // could be read in any table, so nothing keeps their number, and they
    // can only be counted. Where a stretch does not count its rows, none.
    qint64 casiSenzaRighe = 0;
    // The table of movements lost rows.
    bool movimentiPersi = false;
    // The judge of the cases' counts of movements in this copy, for a case
    // weighed again under another key (a row a restore takes under its
    // number's key).
    ContiMovimenti conti;
};

// The ledger of the copy `copia` (the database the rows were copied into):
// every row of its cases' tables (Dati, ScalTot, Scaglioni, TassiDebitori)
// that its structures say exist, against those read. `attese` gives, by
// table, the rows its structures say it holds (its count, its pages' lists,
// its usage map), where they tell more than the rows read: the rows beyond
// those read and those the stretches `perse` place were lost where nothing
// shows. Returns the cases that lost rows (in a stretch, by their own count
// of movements, where the rows a structure says exist cannot be placed),
// those that hold more movements than their count states (inPiu), those
// whose row of Dati was lost (senzaDati, named from the rows their key
// carries), the keys of no case of the copy that rows carry, and the cases
// such rows may be of. A row lost that cannot be tied to a case names every
// case it may be of, as one that may have lost it (forse).
// `alPiu` gives, by table, rows beyond `attese` that a count of the copy
// claims and its pages belie (every page read, and they hold fewer): a
// count a disk may have raised, or rows whose place a damage hid. It bounds
// what was lost where nothing shows, and never vouches for it: of the
// movements, a case whose own count its rows fill is whole beside it. Of
// the other tables it weighs as `attese`.
PerditePratiche PerditePerPratica(dao::Database &copia, const QList<dao::LostRows> &perse,
                                  const QHash<QString, qint64> &attese = {},
                                  const QHash<QString, qint64> &alPiu = {});

// "127/2024" from a case key (Numero, Anno, ProgressivoPratica); the key
// itself when it is not one.
QString NumeroDaChiave(const QString &chiave);

// The rule for a case's bands in a band table (Scaglioni, or TassiDebitori of
// an older copy) that lost rows in the stretches `perse`: a case lost bands
// when a lost stretch lies between two of its own, when the table's index
// of keys names it among the rows lost, or when its rate goes by bands
// (TassoFisso or TassoFisso_Deb 2) and the table holds none of that rate
// for it. No count of bands tells the rest, and a case's bands are written
// together: where the index of keys does not tell whose every row of a
// stretch was, a case whose band lies next to it may have lost bands there,
// and so may a case none of whose bands was read (of those whose keys lie
// between the keys on either side of the stretch, where the table's rows
// follow the order of their keys); rows lost where nothing shows may be any
// case's. Each is named as one that may have lost bands
// (PerditaPratica::forse). The key of a band beside a stretch bounds it
// only where a band of the same key lies next to it: one alone may carry
// a key a disk turned, and the stretch then reaches the band beyond it; a
// case with no band between the two is named as one whose band may lie
// under that band's key (sottoAltre), and the band's case as one whose
// band may be that case's (forseDi). A band read under a key of no case
// (`diNessuno`, folded: a key a disk garbled) is such a stretch too, of
// one row whose key does not tell whose it was: the band beside it bounds
// it the same way, whether or not the table lost rows. Bands of one key
// beside it vouch for each other, not for the key they all carry: a case
// whose rate goes by bands and that holds none, between their run and the
// band beyond it, is named as one whose bands may lie under that key.
class ScaglioniPersi
{
  public:
    ScaglioniPersi(dao::Database &db, const QString &tabella, const QList<dao::LostRows> &perse,
                   const QSet<QString> &diNessuno = {});
    // The table lost rows, or a band beside a stretch (or beside a band
    // under a key of no case) lies alone, or a case may have its bands
    // under another's key: it may name cases.
    bool nomina() const { return m_persa || !m_margini.isEmpty() || !m_sottoAltre.isEmpty(); }
    // The fields of Dati `perdita` reads, to follow "SELECT Chiave AS K".
    QString campiDati() const;
    // The loss of the case whose bands carry `chiave` (the key it comes in
    // with), its rate types in the row `dati` of Dati read with campiDati().
    std::optional<PerditaPratica> perdita(const QString &chiave, dao::Recordset &dati) const;

    // A stretch beside which a band lies alone, no band of its key next
    // to it: its key (bandaPrima before the stretch, bandaDopo after it;
    // empty where another vouches for it) and the keys of the bands beyond
    // (prima, dopo), which bound the stretch in its place.
    struct Margine {
        QString prima, dopo, bandaPrima, bandaDopo;
    };

  private:
    QString m_tabella;
    bool m_persa = false, m_conTipo = false, m_conFisso = false, m_conFissoDeb = false;
    QSet<QString> m_dentro, m_aiMargini;
    // Where the bands carry numbers of their own, one to a band: the cases
    // whose bands lie beside a number no band carries (or at the end).
    void lacuneDeiNumeri(dao::Database &db, const QString &tabella);
    bool m_numerate = false;
    // A stretch lost whose bands the index of keys does not all name; one
    // that ends the table, or lies where nothing shows.
    bool m_nonNominate = false, m_allaFine = false;
    QSet<QString> m_allaLacuna;
    QHash<QString, qint64> m_letti, m_creditore, m_debitore;
    // Rows lost where nothing shows: any case may have had them.
    bool m_ovunque = false;
    // The keys on either side of each stretch (empty: the table's start or
    // end), and whether the table's rows follow the order of their keys.
    QList<std::pair<QString, QString>> m_intervalli;
    bool m_ordinate = true;
    QList<Margine> m_margini;
    // Beside a band under a key of no case, a run of bands of one key that
    // vouch for each other: the run's key and the band beyond it bound only
    // a case whose rate goes by bands and that holds none (senzaLeSue).
    QList<Margine> m_marginiSenzaLeSue;
    // The case of key `k` (folded) goes by bands on a side of which the
    // table holds none for it, its rate types in `dati` (campiDati()).
    bool senzaLeSue(const QString &k, dao::Recordset &dati) const;
    // Of such a band, the cases with no band between it and the band
    // beyond, that it may be of (folded key -> keys); of those cases, the
    // band's key.
    QHash<QString, QStringList> m_forseDi, m_sottoAltre;
};
