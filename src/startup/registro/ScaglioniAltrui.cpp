#include "startup/registro/ScaglioniAltrui.h"
#include "startup/registro/Bande.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValutaScaglione.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace registro
{

namespace
{

// The witnesses of one copy's bands, and the cases they name.
class Testimoni
{
  public:
    Testimoni(const Lettura &l, const QMap<QString, Caso> &casi, const QSet<QString> &numeri)
        : m_l(l), m_casi(casi), m_numeri(numeri)
    {
        for (qsizetype i = 0; i < l.bande.size(); ++i)
            if (conosciuta(l.bande[i].k))
                m_perLato[lato(l.bande[i].k, l.bande[i].debitore)] << &l.bande[i];
        ordina();
    }

    // The pairs of cases written one after the other where the first
    // bands of the second continue the ladder of the first, or the last
    // bands of the first continue the ladder of the second
    // (continuaLaScala): either may hold a band of the other's.
    QList<std::pair<QString, QString>> contigui() const
    {
        QList<std::pair<QString, QString>> coppie;
        for (qsizetype b = 0; b + 1 < m_blocchi.size(); ++b) {
            const QString x = m_ordine[m_blocchi[b].first]->k, y = m_ordine[m_blocchi[b + 1].first]->k;
            for (const bool debitore : {false, true}) {
                QList<const Banda *> prima, dopo; // of the side, in the order of ids
                for (qsizetype p = m_blocchi[b].first; p <= m_blocchi[b].last; ++p)
                    if (m_ordine[p]->debitore == debitore)
                        prima << m_ordine[p];
                for (qsizetype p = m_blocchi[b + 1].first; p <= m_blocchi[b + 1].last; ++p)
                    if (m_ordine[p]->debitore == debitore)
                        dopo << m_ordine[p];
                // The bands of y's first that continue x's ladder.
                QList<const Banda *> seguito;
                for (const Banda *d : std::as_const(dopo)) {
                    if (cheContinuano(m_l, m_perLato, seguito + QList<const Banda *>{d}, x, Capo::Sopra).size() !=
                        seguito.size() + 1)
                        break;
                    seguito << d;
                }
                // The bands of x's last that continue y's ladder.
                QList<const Banda *> inizio;
                for (qsizetype i = prima.size(); i-- > 0;) {
                    if (cheContinuano(m_l, m_perLato, QList<const Banda *>{prima[i]} + inizio, y, Capo::Sotto).size() !=
                        inizio.size() + 1)
                        break;
                    inizio.prepend(prima[i]);
                }
                if (!seguito.isEmpty() || !inizio.isEmpty()) {
                    coppie.append({x, y});
                    break;
                }
            }
        }
        return coppie;
    }

    // The cases whose rate goes by bands of a side of which they hold none.
    QStringList senzaLeSue(bool debitore) const
    {
        QStringList k;
        for (auto c = m_casi.cbegin(); c != m_casi.cend(); ++c) {
            const auto tipo = m_l.aScaglioni.value(c.key());
            if ((debitore ? tipo.second : tipo.first) && !haBande(c.key(), debitore))
                k << c.key();
        }
        return k;
    }
    bool haBande(const QString &k, bool debitore) const { return m_perLato.contains(lato(k, debitore)); }

    // The key a case carries in the copy, or that its number makes.
    QString chiave(const QString &k) const { return m_casi.contains(k) ? m_casi.value(k).chiave : k; }

    // The cases that hold bands over one range and period, with the bands.
    QMap<QString, QList<const Banda *>> sovrapposte() const
    {
        QMap<QString, QList<const Banda *>> esito;
        for (auto it = m_perLato.cbegin(); it != m_perLato.cend(); ++it) {
            const QList<const Banda *> &suoi = *it;
            for (qsizetype i = 0; i < suoi.size(); ++i)
                for (qsizetype j = 0; j < suoi.size(); ++j)
                    if (i != j && suUnoStessoGradino(*suoi[i], *suoi[j])) {
                        esito[suoi[i]->k] << suoi[i];
                        break;
                    }
        }
        return esito;
    }

    // A stretch of bands of one case's side in the order of ids, with the
    // blocks on either side of it.
    struct Tratto {
        QString k;
        bool debitore = false;
        QList<const Banda *> bande;   // of that side, in the order of ids
        qsizetype prima = -1, dopo = -1; // blocks beside it; -1: none
    };

    // The stretches of each side whose bands lie apart in the order of
    // ids, another case's between: all but the one that holds most of them
    // (every one where none does). `fuori` gets, by case, how many of its
    // bands lie out of the stretch that holds most of them.
    QList<Tratto> fuoriPosto(QMap<QString, qint64> &fuori) const
    {
        QList<Tratto> esito;
        QMap<QString, QMap<qsizetype, Tratto>> perLato; // side -> block -> its bands there
        for (qsizetype b = 0; b < m_blocchi.size(); ++b)
            for (qsizetype p = m_blocchi[b].first; p <= m_blocchi[b].last; ++p) {
                const Banda *banda = m_ordine[p];
                Tratto &t = perLato[lato(banda->k, banda->debitore)][b];
                t.k = banda->k;
                t.debitore = banda->debitore;
                t.bande << banda;
                t.prima = b - 1;
                t.dopo = b + 1 < m_blocchi.size() ? b + 1 : -1;
            }
        for (const QMap<qsizetype, Tratto> &blocchi : std::as_const(perLato)) {
            if (blocchi.size() < 2)
                continue;
            qsizetype massimo = 0, quanti = 0, tutte = 0;
            for (const Tratto &t : blocchi) {
                massimo = std::max(massimo, t.bande.size());
                tutte += t.bande.size();
            }
            for (const Tratto &t : blocchi)
                quanti += t.bande.size() == massimo;
            fuori[blocchi.first().k] += tutte - massimo;
            for (const Tratto &t : blocchi)
                if (quanti > 1 || t.bande.size() < massimo)
                    esito << t;
        }
        return esito;
    }

    // The stretch of the one band `b` alone, with the blocks beside it
    // where it lies at an edge of its own.
    std::optional<Tratto> trattoDi(const Banda *b) const
    {
        const auto p = std::find(m_ordine.cbegin(), m_ordine.cend(), b);
        if (p == m_ordine.cend())
            return std::nullopt;
        const qsizetype pos = p - m_ordine.cbegin();
        const qsizetype blocco = m_bloccoDi[pos];
        Tratto t;
        t.k = b->k;
        t.debitore = b->debitore;
        t.bande << b;
        if (m_blocchi[blocco].first == pos)
            t.prima = blocco - 1;
        if (m_blocchi[blocco].last == pos && blocco + 1 < m_blocchi.size())
            t.dopo = blocco + 1;
        return t;
    }

    // The cases the bands of `t` may be of, and how firmly the copy tells
    // it: a case written next to them whose ladder they continue (those
    // among them in whose ladder they find room first: 3, else 2); where
    // none, a case that holds no band of that side now (its rate going by
    // bands, or its dates holding theirs) and those next to them in whose
    // ladder they find room (1); at the last, those next to them (0).
    struct Candidate {
        QStringList chiavi;
        int forza = 0;
    };
    Candidate candidate(const Tratto &t) const
    {
        struct Vicino {
            QString k;
            bool continua = false, entra = false;
        };
        QList<Vicino> vicini;
        const auto vicino = [&](qsizetype blocco, bool primaDelTratto) {
            if (blocco < 0 || blocco >= m_blocchi.size())
                return;
            const QString k = m_ordine[m_blocchi[blocco].first]->k;
            // Its band next to the stretch, of the same side.
            const Banda *accanto = nullptr;
            for (qsizetype p = m_blocchi[blocco].first; p <= m_blocchi[blocco].last; ++p)
                if (m_ordine[p]->debitore == t.debitore && (primaDelTratto || !accanto))
                    accanto = m_ordine[p];
            // Written after the block before them, before the block after:
            // whether they stand in its ladder there (room aside, which a
            // band of theirs it took may fill).
            const QList<const Banda *> scala = m_perLato.value(lato(k, t.debitore));
            const bool aScaglioni = m_l.vaAScaglioni(k, t.debitore) && (!t.debitore || m_l.conLati);
            Vicino v;
            v.k = k;
            v.continua = primaDelTratto ? continuaLaScala(*t.bande.first(), scala, aScaglioni, Capo::Sopra, accanto)
                                        : continuaLaScala(*t.bande.last(), scala, aScaglioni, Capo::Sotto, accanto);
            v.entra = entra(t, k);
            vicini << v;
        };
        vicino(t.prima, true);
        vicino(t.dopo, false);
        QStringList continua, continuaEdEntra, entrano, tutti;
        for (const Vicino &v : std::as_const(vicini)) {
            tutti << v.k;
            if (v.continua)
                continua << v.k;
            if (v.continua && v.entra)
                continuaEdEntra << v.k;
            if (v.entra)
                entrano << v.k;
        }
        if (!continuaEdEntra.isEmpty())
            return {continuaEdEntra, 3};
        if (!continua.isEmpty())
            return {continua, 2};
        QStringList senza = senzaBande(t);
        if (!senza.isEmpty()) {
            for (const QString &k : std::as_const(entrano))
                if (!senza.contains(k))
                    senza << k;
            return {senza, 1};
        }
        return {entrano.isEmpty() ? tutti : entrano, 0};
    }

  private:
    static QString lato(const QString &k, bool debitore) { return latoDi(k, debitore); }

    // A key of a case of the copy, or one a case's number makes (its row
    // carries another key: it comes in under this one), or one the program
    // makes of a number (a case whose row was lost, or none the copy holds:
    // its bands were written by a save too, and a band of another case may
    // lie under it).
    bool conosciuta(const QString &k) const
    {
        return m_casi.contains(k) || m_numeri.contains(k) ||
               (k.size() == 15 && std::all_of(k.cbegin(), k.cend(), [](QChar c) { return c.isDigit(); }));
    }

  public:
    // Whether the ledger speaks of `k`: a case of the copy, or one that
    // comes in under the key its number makes.
    bool nominabile(const QString &k) const { return m_casi.contains(k) || m_numeri.contains(k); }

  private:

    // Whether every band of `t` finds room in the ladder of case `k`.
    bool entra(const Tratto &t, const QString &k) const
    {
        const QList<const Banda *> loro = m_perLato.value(lato(k, t.debitore));
        return std::all_of(t.bande.cbegin(), t.bande.cend(), [&](const Banda *b) { return haPosto(*b, loro); });
    }

    // The cases that hold no band of the side of `t` in the copy: those
    // whose rate goes by bands on that side; where none, those whose dates
    // hold the period of `t`.
    QStringList senzaBande(const Tratto &t) const
    {
        QStringList aScaglioni, nelleDate;
        for (auto c = m_casi.cbegin(); c != m_casi.cend(); ++c) {
            if (c.key() == t.k || m_perLato.contains(lato(c.key(), t.debitore)))
                continue;
            const auto tipo = m_l.aScaglioni.value(c.key());
            if (t.debitore ? tipo.second : tipo.first)
                aScaglioni << c.key();
            const bool date = std::all_of(t.bande.cbegin(), t.bande.cend(), [&](const Banda *b) {
                return b->scala && c->inizio.isValid() && c->fine.isValid() &&
                       (b->dal == c->inizio || (c->inizio <= b->dal && b->al <= c->fine));
            });
            if (date)
                nelleDate << c.key();
        }
        return aScaglioni.isEmpty() ? nelleDate : aScaglioni;
    }

    // The bands of the cases that carry an id of their own, in the order of
    // ids, and the blocks of one key each they make. An id two bands carry
    // places neither.
    void ordina()
    {
        QHash<qint64, int> quante;
        for (const Banda &b : m_l.bande)
            if (b.id && conosciuta(b.k))
                ++quante[*b.id];
        for (const Banda &b : m_l.bande)
            if (b.id && conosciuta(b.k) && quante.value(*b.id) == 1)
                m_ordine << &b;
        std::sort(m_ordine.begin(), m_ordine.end(), [](const Banda *a, const Banda *b) { return *a->id < *b->id; });
        for (qsizetype p = 0; p < m_ordine.size(); ++p) {
            if (p == 0 || m_ordine[p]->k != m_ordine[p - 1]->k)
                m_blocchi.append({p, p});
            m_blocchi.last().last = p;
            m_bloccoDi << m_blocchi.size() - 1;
        }
    }

    struct Blocco {
        qsizetype first, last; // positions in m_ordine
    };
    const Lettura &m_l;
    const QMap<QString, Caso> &m_casi;
    const QSet<QString> &m_numeri;
    QHash<QString, QList<const Banda *>> m_perLato; // case and side -> its bands
    QList<const Banda *> m_ordine;
    QList<Blocco> m_blocchi;
    QList<qsizetype> m_bloccoDi;
};

// The line of case `k` (its key `chiave`) for its bands, found or added.
PerditaPratica &rigaScaglioni(PerditePratiche &esito, const QString &k, const QString &chiave, qint64 letti)
{
    auto p = std::find_if(esito.pratiche.begin(), esito.pratiche.end(), [&](const PerditaPratica &x) {
        return !x.senzaDati && !x.movimenti() && eTabella(x.tabella, "Scaglioni") && piega(x.chiave) == k;
    });
    if (p != esito.pratiche.end())
        return *p;
    PerditaPratica nuova;
    nuova.chiave = chiave;
    nuova.tabella = QStringLiteral("Scaglioni");
    nuova.letti = letti;
    nuova.mancanti = 0;
    nuova.nelleRighePerse = false;
    esito.pratiche << nuova;
    return esito.pratiche.last();
}

} // namespace

void scaglioniAltrui(dao::Database &db, const Lettura &l, const QMap<QString, Caso> &casi, const QSet<QString> &numeri,
                     bool danni, const QSet<QString> &chiuse, PerditePratiche &esito)
{
    if (!db.hasTable(QStringLiteral("Scaglioni")))
        return;
    const Testimoni testimoni(l, casi, numeri);
    QHash<QString, qint64> letti;
    for (const Banda &b : l.bande)
        ++letti[b.k];

    // Case -> the bands in doubt, by witness, and the cases they may be of:
    // of all its bands in doubt, every case written next to one whose
    // ladder it continues; where none, those the copy tells most firmly.
    QMap<QString, qint64> sovrapposti, fuori;
    QMap<QString, QList<Testimoni::Candidate>> candidate;
    const auto nomina = [&](const Testimoni::Tratto &t) { candidate[t.k] << testimoni.candidate(t); };
    const QMap<QString, QList<const Banda *>> doppie = testimoni.sovrapposte();
    for (auto it = doppie.cbegin(); it != doppie.cend(); ++it) {
        sovrapposti[it.key()] = it->size();
        for (const Banda *b : *it) {
            Testimoni::Tratto solo;
            solo.k = b->k;
            solo.debitore = b->debitore;
            solo.bande << b;
            nomina(testimoni.trattoDi(b).value_or(solo));
        }
    }
    for (const Testimoni::Tratto &t : testimoni.fuoriPosto(fuori))
        nomina(t);
    QMap<QString, QStringList> di;
    for (auto it = candidate.cbegin(); it != candidate.cend(); ++it) {
        int forza = 0;
        for (const Testimoni::Candidate &c : *it)
            forza = std::max(forza, c.forza);
        QStringList &chiavi = di[it.key()];
        for (const Testimoni::Candidate &c : *it)
            if (c.forza == forza || (forza >= 2 && c.forza >= 2))
                for (const QString &k : c.chiavi)
                    if (!chiavi.contains(k))
                        chiavi << k;
    }
    // A key the ledger names as no case's (PerditaPratica::assente), or a
    // closed case's, holds no band a case of the copy may have taken: its
    // bands may be the case's, never the other way round.
    QSet<QString> diNessuna = chiuse;
    for (const PerditaPratica &p : std::as_const(esito.pratiche))
        if (p.senzaDati && p.assente)
            diNessuna.insert(piega(p.chiave));
    QMap<QString, QStringList> forseDi, sottoAltre;
    const auto coppia = [&](const QString &k, const QString &altra) {
        if (!forseDi[k].contains(altra) && !diNessuna.contains(altra))
            forseDi[k] << altra;
        if (!sottoAltre[altra].contains(k))
            sottoAltre[altra] << k;
    };
    for (auto it = di.cbegin(); it != di.cend(); ++it)
        for (const QString &altra : *it)
            coppia(it.key(), altra);
    // Where the copy's bands show damage, the cases written one after the
    // other whose ladders may be one: either may hold the other's band. A
    // band under the key of a case whose row did not read (lost, or a key a
    // disk changed) shows such damage by itself; a closed case's does not
    // (its ladder may carry on the one written before it, as any case's).
    const auto ignota = [&](const QString &k) { return !testimoni.nominabile(k) && !chiuse.contains(k); };
    for (const auto &[x, y] : testimoni.contigui())
        if (danni || !di.isEmpty() || ignota(x) || ignota(y)) {
            coppia(x, y);
            coppia(y, x);
        }
    // A case whose rate goes by bands of a side of which it holds none may
    // have lost them under the key of any case whose bands of that side are
    // in doubt.
    if (danni || !di.isEmpty()) {
        for (const bool debitore : {false, true})
            for (const QString &k : testimoni.senzaLeSue(debitore))
                for (auto it = di.cbegin(); it != di.cend(); ++it)
                    if (testimoni.haBande(it.key(), debitore) && !sottoAltre[k].contains(it.key()))
                        sottoAltre[k] << it.key();
    }

    QSet<QString> nominate;
    for (auto it = sovrapposti.cbegin(); it != sovrapposti.cend(); ++it)
        nominate.insert(it.key());
    for (auto it = fuori.cbegin(); it != fuori.cend(); ++it)
        nominate.insert(it.key());
    for (auto it = sottoAltre.cbegin(); it != sottoAltre.cend(); ++it)
        if (!it->isEmpty())
            nominate.insert(it.key());
    for (auto it = forseDi.cbegin(); it != forseDi.cend(); ++it)
        if (!it->isEmpty())
            nominate.insert(it.key());
    for (auto it = nominate.begin(); it != nominate.end();)
        it = testimoni.nominabile(*it) ? std::next(it) : nominate.erase(it);
    QList<QString> ordinate(nominate.cbegin(), nominate.cend());
    std::sort(ordinate.begin(), ordinate.end());
    const auto chiavi = [&](const QStringList &k) {
        QStringList c;
        for (const QString &x : k)
            c << testimoni.chiave(x);
        c.sort();
        return c;
    };
    for (const QString &k : std::as_const(ordinate)) {
        PerditaPratica &p = rigaScaglioni(esito, k, testimoni.chiave(k), letti.value(k));
        p.sovrapposti = sovrapposti.value(k);
        p.fuoriPosto = fuori.value(k);
        // What the rule of lost bands already said of the case stays.
        const auto con = [&](const QStringList &gia, const QStringList &nuove) {
            QStringList c = gia;
            for (const QString &x : chiavi(nuove))
                if (!c.contains(x))
                    c << x;
            c.sort();
            return c;
        };
        p.forseDi = con(p.forseDi, forseDi.value(k));
        p.sottoAltre = con(p.sottoAltre, sottoAltre.value(k));
        // Named only as one that may have lost a band: the line says what
        // it holds, and that one of its bands may lie under another key.
        if (p.sovrapposti == 0 && p.fuoriPosto == 0 && p.forseDi.isEmpty() && !p.nelleRighePerse) {
            p.forse = true;
            if (p.mancanti == 0)
                p.mancanti = -1;
        }
    }
}

} // namespace registro
