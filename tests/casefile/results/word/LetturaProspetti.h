#pragma once
// A report read back as a reader reads a printed statement: the tables and
// paragraphs of its RTF file, its amounts as cents and whole lire, and the
// checks a reader makes of a statement (every total, running balance and
// residue the sum of the figures printed with it; a computed figure's lire
// its euro converted; an amount typed in lire as typed). The printed-sums
// tests and the case window's lire test share them.

#include "platform/wordproc/Documento.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace lettura
{


using Riga = QStringList;
using Tabella = QList<Riga>;

// What a reader finds in an RTF file: its tables (rows of cell texts, line
// breaks as "\n") and its paragraphs.
struct Letto {
    QList<Tabella> tabelle;
    QStringList paragrafi;
};

inline Letto leggi(const QByteArray &rtf)
{
    Letto l;
    const wordproc::Documento d = wordproc::LeggiRtf(rtf);
    for (const wordproc::Blocco &b : d.corpo.blocchi) {
        if (!b.tabella()) {
            l.paragrafi << QString(b.paragrafo.testo).replace(QChar(0x0B), QLatin1Char('\n'));
            continue;
        }
        Tabella t;
        for (const wordproc::Riga &r : b.righe) {
            Riga celle;
            for (const wordproc::Cella &c : r.celle)
                celle << c.testo().replace(QChar(0x0B), QLatin1Char('\n')).replace(QLatin1Char('\r'),
                                                                                   QLatin1Char('\n'));
            t << celle;
        }
        l.tabelle << t;
    }
    return l;
}

inline Letto leggiFile(const QString &percorso)
{
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return leggi(f.readAll());
}

// A printed amount: cents and whole lire, each where the text has it.
struct Importo {
    std::optional<qint64> centesimi;
    std::optional<qint64> lire;
};

inline qint64 numero(QString testo)
{
    testo.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return testo.toLongLong();
}

// "1.234,56" as cents, "2.390.441" as lire, alone in a cell.
inline std::optional<qint64> euroNudo(const QString &cella)
{
    static const QRegularExpression e(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*,\d{2}$)"));
    const QString t = cella.trimmed();
    return e.match(t).hasMatch() ? std::optional<qint64>(numero(t)) : std::nullopt;
}
inline std::optional<qint64> lireNude(const QString &cella)
{
    static const QRegularExpression l(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*$)"));
    const QString t = cella.trimmed();
    return l.match(t).hasMatch() ? std::optional<qint64>(numero(t)) : std::nullopt;
}

// "€. 1.234,56" and "L. 2.390.441" inside a cell of several lines.
inline Importo coppia(const QString &cella)
{
    static const QRegularExpression e(QStringLiteral(R"(€\. (-?\d{1,3}(\.\d{3})*,\d{2}))"));
    static const QRegularExpression l(QStringLiteral(R"(L\. (-?\d{1,3}(\.\d{3})*)(?![\d,]))"));
    Importo i;
    if (const auto m = e.match(cella); m.hasMatch())
        i.centesimi = numero(m.captured(1));
    if (const auto m = l.match(cella); m.hasMatch())
        i.lire = numero(m.captured(1));
    return i;
}

// The last two cells of a row of the analytic statement: euro, lire.
inline Importo ultimeDue(const Riga &r)
{
    Importo i;
    if (r.size() >= 2) {
        i.centesimi = euroNudo(r.at(r.size() - 2));
        i.lire = lireNude(r.at(r.size() - 1));
    }
    return i;
}

// The lire of a euro figure as the law converts it: cents × 19.3627, to the
// lira, halves away from zero (worked out here in whole numbers).
inline qint64 convertite(qint64 centesimi)
{
    const qint64 n = centesimi * 193627; // lire × 10,000
    const qint64 a = (std::llabs(n) + 5000) / 10000;
    return n < 0 ? -a : a;
}

inline Importo somma(std::initializer_list<Importo> parti)
{
    Importo s{0, 0};
    for (const Importo &p : parti) {
        s.centesimi = *s.centesimi + p.centesimi.value_or(0);
        s.lire = *s.lire + p.lire.value_or(0);
    }
    return s;
}

inline QString testo(const Importo &i)
{
    return QStringLiteral("%1 cents / L. %2")
        .arg(i.centesimi ? QString::number(*i.centesimi) : QStringLiteral("?"))
        .arg(i.lire ? QString::number(*i.lire) : QStringLiteral("?"));
}

// Collects what a reader would object to.
class Verifica
{
  public:
    explicit Verifica(QString dove) : m_dove(std::move(dove)) {}

    // A figure printed as it is: both texts there, lire its euro converted.
    void parte(const QString &cosa, const Importo &i)
    {
        if (!i.centesimi || !i.lire) {
            errore(cosa + QStringLiteral(": no euro and lire pair (") + testo(i) + QLatin1Char(')'));
            return;
        }
        if (*i.lire != convertite(*i.centesimi))
            errore(cosa + QStringLiteral(": L. %1 is not %2 cents converted (L. %3)")
                              .arg(*i.lire)
                              .arg(*i.centesimi)
                              .arg(convertite(*i.centesimi)));
    }
    // A total: both columns the sums of the figures it adds up.
    void totale(const QString &cosa, const Importo &stampato, const Importo &parti, bool ancheLire = true)
    {
        ++m_totali;
        if (stampato.centesimi != parti.centesimi || (ancheLire && stampato.lire != parti.lire))
            errore(cosa + QStringLiteral(": printed ") + testo(stampato) + QStringLiteral(", its parts add up to ") +
                   testo(parti));
    }
    void errore(const QString &e) { m_errori << m_dove + QStringLiteral(": ") + e; }

    int totali() const { return m_totali; }
    const QStringList &errori() const { return m_errori; }

    // The residue of the movement read last (the analytic statement's chain).
    std::optional<Importo> residuoPrecedente;
    // Figures that stand for an amount the user typed: the credit, the
    // movements entered in lire.
    QList<Importo> tipizzati;
    // The lire amounts the case was typed with (the summary's movement rows
    // do not say their currency).
    QList<qint64> lireDelCaso;
    bool casoInLire = false;

  private:
    QString m_dove;
    QStringList m_errori;
    int m_totali = 0;
};

inline bool inizia(const Riga &r, const QString &testo)
{
    return !r.isEmpty() && r.first().trimmed().startsWith(testo);
}

// Analytic statement: per movement A) and its parts, B), C1)/C2), D) = A) +
// B) + C) (the interest the period bears), E), the residue D) + E) and its
// parts.
inline void analitico(const Letto &l, Verifica &v, int &movimenti)
{
    for (const Tabella &t : l.tabelle) {
        int a = -1;
        for (int r = 0; r < t.size(); ++r)
            if (inizia(t[r], QStringLiteral("A) SOMMA DOVUTA")))
                a = r;
        if (a < 0)
            continue;
        ++movimenti;
        const QString n = QStringLiteral("movement %1 ").arg(movimenti);
        auto trova = [&](const QStringList &inizi) -> Importo {
            for (const Riga &r : t)
                for (const QString &i : inizi)
                    if (inizia(r, i))
                        return ultimeDue(r);
            v.errore(n + QStringLiteral("has no row ") + inizi.first());
            return {};
        };
        const Importo A = ultimeDue(t[a]);
        QList<Importo> diCuiA;
        for (int k = 1; k <= 4; ++k)
            diCuiA << ultimeDue(t.value(a + k));
        const Importo B = trova({QStringLiteral("B) ")});
        const Importo C1 = trova({QStringLiteral("C) "), QStringLiteral("C1) ")});
        std::optional<Importo> C2;
        for (const Riga &r : t)
            if (inizia(r, QStringLiteral("C2) ")))
                C2 = ultimeDue(r);
        const Importo D = trova({QStringLiteral("D) TOTALE")});
        const Importo E = trova({QStringLiteral("E) --")});
        int rr = -1;
        for (int r = 0; r < t.size(); ++r)
            if (inizia(t[r], QStringLiteral("RESIDUO COMPLESSIVO")))
                rr = r;
        const Importo R = ultimeDue(t.value(rr));
        QList<Importo> diCuiR;
        for (int k = 1; k <= 4; ++k)
            diCuiR << ultimeDue(t.value(rr + k));

        v.parte(n + QStringLiteral("B)"), B);
        v.parte(n + QStringLiteral("C1)"), C1);
        if (C2)
            v.parte(n + QStringLiteral("C2)"), *C2);
        bool inLire = false;
        for (const Riga &r : t)
            if (inizia(r, QStringLiteral("Causale movimento")))
                inLire = r.join(QLatin1Char(' ')).contains(QLatin1String("Valuta originaria in Lire"));
        if (inLire)
            v.tipizzati << E;
        else
            v.parte(n + QStringLiteral("E)"), E);
        // The sum due is what the movement before left, in both columns.
        if (v.residuoPrecedente)
            v.totale(n + QStringLiteral("A) = the residue before"), A, *v.residuoPrecedente);
        else if (v.casoInLire)
            v.tipizzati << A;
        else
            v.parte(n + QStringLiteral("A)"), A);
        // D) counts the contract interest or, where it replaced the rate, the
        // threshold interest: whichever makes the euro add up, then the lire
        // of that same one.
        const Importo conC1 = somma({A, B, C1});
        const Importo C = C2 && D.centesimi != conC1.centesimi ? *C2 : C1;
        v.totale(n + QStringLiteral("D) = A) + B) + C)"), D, somma({A, B, C}));
        v.totale(n + QStringLiteral("D) + E)"), R, somma({D, E}));
        // "di cui": the parts of A) and of the residue add up to them.
        v.totale(n + QStringLiteral("A) di cui"), A, somma({diCuiA[0], diCuiA[1], diCuiA[2], diCuiA[3]}));
        v.totale(n + QStringLiteral("residue di cui"), R, somma({diCuiR[0], diCuiR[1], diCuiR[2], diCuiR[3]}));
        v.residuoPrecedente = R;
    }
}

// Synthetic statement: each cell's lire its euro converted; the totals the
// sums of their columns.
inline void sintetico(const Letto &l, Verifica &v, Importo *saldoFinale)
{
    const Tabella *righe = nullptr;
    int interessi = -1, movimento = -1, rivalutazione = -1, capitale = -1, saldo = -1;
    for (const Tabella &t : l.tabelle) {
        const Riga h = t.value(0);
        for (int c = 0; c < h.size(); ++c) {
            const QString s = h[c].simplified();
            if (s == QLatin1String("Interessi"))
                interessi = c;
            else if (s == QLatin1String("Movimento"))
                movimento = c;
            else if (s == QLatin1String("Rivalutazione") || s == QLatin1String("Maggior danno"))
                rivalutazione = c;
            else if (s.startsWith(QLatin1String("Capitale")))
                capitale = c;
            else if (s == QLatin1String("Saldo") || s == QLatin1String("Residuo"))
                saldo = c;
        }
        if (interessi >= 0 && movimento >= 0) {
            righe = &t;
            break;
        }
        interessi = movimento = rivalutazione = capitale = saldo = -1;
    }
    if (!righe) {
        v.errore(QStringLiteral("no movements table"));
        return;
    }
    Importo sommaInteressi{0, 0}, sommaRivalutazione{0, 0}, sommaPagamenti{0, 0}, sommaNuove{0, 0};
    Importo ultimo;
    std::optional<Importo> precedente;
    for (int r = 1; r < righe->size(); ++r) {
        const Riga &riga = righe->at(r);
        if (riga.value(interessi).trimmed().isEmpty())
            continue;
        const QString n = QStringLiteral("row %1 ").arg(r);
        const Importo i = coppia(riga.value(interessi)), m = coppia(riga.value(movimento));
        v.parte(n + QStringLiteral("interest"), i);
        if (riga.value(movimento).contains(QLatin1String("Valuta orig. in Lire")))
            v.tipizzati << m;
        else
            v.parte(n + QStringLiteral("movement"), m);
        // The first row's capital is the capital typed for the case.
        if (!precedente && v.casoInLire)
            v.tipizzati << coppia(riga.value(capitale));
        ultimo = coppia(riga.value(saldo));
        sommaInteressi = somma({sommaInteressi, i});
        Importo rv{0, 0};
        if (rivalutazione >= 0) {
            rv = coppia(riga.value(rivalutazione));
            v.parte(n + QStringLiteral("revaluation"), rv);
            sommaRivalutazione = somma({sommaRivalutazione, rv});
        }
        // The running balance: the one before, the period's revaluation and
        // interest, the movement.
        if (precedente)
            v.totale(n + QStringLiteral("balance"), ultimo, somma({*precedente, rv, i, m}));
        precedente = ultimo;
        if (m.centesimi.value_or(0) < 0)
            sommaPagamenti = somma({sommaPagamenti, m});
        else if (m.centesimi.value_or(0) > 0)
            sommaNuove = somma({sommaNuove, m});
    }
    *saldoFinale = ultimo;

    // The totals: by their words where the report writes them under the
    // amounts, by their neighbours "(pagamenti)" and "(nuovi crediti)" otherwise.
    std::optional<Importo> tInteressi, tRivalutazione, tPagamenti, tNuove, tSaldo;
    for (const Tabella &t : l.tabelle)
        for (int r = 0; r < t.size(); ++r) {
            if (!inizia(t[r], QStringLiteral("TOTALI")))
                continue;
            for (int k = r; k < t.size() && k <= r + 2; ++k) {
                const Riga &riga = t[k];
                for (int c = 0; c < riga.size(); ++c) {
                    const QString s = riga[c];
                    if (s.contains(QLatin1String("(interessi complessivi)")))
                        tInteressi = coppia(s);
                    else if (s.contains(QLatin1String("(rivalutazione complessiva)")))
                        tRivalutazione = coppia(s);
                    else if (s.contains(QLatin1String("(pagamenti complessivi)")))
                        tPagamenti = coppia(s);
                    else if (s.contains(QLatin1String("(nuovi capitali complessivi)")))
                        tNuove = coppia(s);
                    else if (s.contains(QLatin1String("(saldo finale)")))
                        tSaldo = coppia(s);
                    else if (s.trimmed() == QLatin1String("(pagamenti")
                                 || s.trimmed() == QLatin1String("(pagamenti)")) {
                        tPagamenti = coppia(riga.value(c - 1));
                        tSaldo = coppia(riga.value(c + 1));
                        tInteressi = coppia(riga.value(c - 2));
                        if (rivalutazione >= 0)
                            tRivalutazione = coppia(riga.value(c - 4));
                    } else if (s.trimmed() == QLatin1String("(nuovi crediti)")) {
                        tNuove = coppia(riga.value(c - 1));
                    }
                }
            }
        }
    auto confronta = [&](const char *cosa, const std::optional<Importo> &stampato, const Importo &parti) {
        if (!stampato)
            v.errore(QStringLiteral("no total of ") + QString::fromLatin1(cosa));
        else
            v.totale(QStringLiteral("total of ") + QString::fromLatin1(cosa), *stampato, parti);
    };
    confronta("interest", tInteressi, sommaInteressi);
    confronta("payments", tPagamenti, sommaPagamenti);
    confronta("new sums", tNuove, sommaNuove);
    confronta("final balance", tSaldo, ultimo);
    if (rivalutazione >= 0)
        confronta("revaluation", tRivalutazione, sommaRivalutazione);
}

// Summary: its amounts, rows of a total adding up those above them; the
// movements listed under them adding up to the new sums and the payments.
inline void riepilogo(const Letto &l, Verifica &v, Importo *saldo, bool conRivalutazione)
{
    std::optional<Importo> credito, nuove, interessi, rivalutazione, maturati, pagamenti, residuo;
    Importo sommaNuove{0, 0}, sommaPagamenti{0, 0};
    for (const Tabella &t : l.tabelle)
        for (const Riga &r : t) {
            const QString e = r.value(0).simplified().toLower();
            const Importo i = coppia(r.value(1) + QLatin1Char('\n') + r.value(2));
            if (e.contains(QLatin1String("credito complessivo")))
                credito = i;
            else if (e.contains(QLatin1String("nuove somme")))
                nuove = i;
            else if (e.startsWith(QLatin1String("interessi totali")))
                interessi = i;
            else if (e.startsWith(QLatin1String("(dal ")) || e.contains(QLatin1String("maggior danno dal")))
                rivalutazione = i;
            else if (e.contains(QLatin1String("interessi e ")))
                maturati = i;
            else if (e.contains(QLatin1String("importi da dedurre")))
                pagamenti = i;
            else if (e.contains(QLatin1String("saldo totale")))
                residuo = i;
            else if (r.size() == 5 && (r[3].contains(QLatin1String("(capitale)")) ||
                                       r[3].contains(QLatin1String("(pagamento)")))) {
                const Importo m = coppia(r[2]);
                if (v.lireDelCaso.contains(m.lire.value_or(0)) || (m.lire && !m.centesimi))
                    v.tipizzati << m;
                else
                    v.parte(QStringLiteral("movement of ") + r[1], m);
                if (r[3].contains(QLatin1String("(capitale)")))
                    sommaNuove = somma({sommaNuove, m});
                else
                    sommaPagamenti = somma({sommaPagamenti, m});
            }
        }
    if (!credito || !nuove || !interessi || !maturati || !pagamenti || !residuo) {
        v.errore(QStringLiteral("an amount row of the summary is missing"));
        return;
    }
    if (conRivalutazione != rivalutazione.has_value())
        v.errore(QStringLiteral("the revaluation row is there exactly when the case computes it"));
    const bool inLire = v.casoInLire;
    if (inLire)
        v.tipizzati << *credito;
    else
        v.parte(QStringLiteral("credit"), *credito);
    v.totale(QStringLiteral("new sums (the movements listed)"), *nuove, sommaNuove);
    v.totale(QStringLiteral("payments (the movements listed)"), *pagamenti, sommaPagamenti);
    v.totale(QStringLiteral("interest and revaluation"), *maturati,
             somma({*interessi, rivalutazione.value_or(Importo{0, 0})}));
    v.totale(QStringLiteral("balance"), *residuo, somma({*credito, *nuove, *maturati, *pagamenti}));
    *saldo = *residuo;

    // The breakdown of the balance, in the case's currency.
    bool scomposto = false;
    for (const QString &p : l.paragrafi)
        if (p.startsWith(QLatin1String("Capitale = "))) {
            scomposto = true;
            static const QRegularExpression euro(QStringLiteral(R"(= (-?[\d.]+,\d\d))"));
            static const QRegularExpression lire(QStringLiteral(R"(= (-?[\d.]+)(?: |$))"));
            Importo parti{0, 0};
            if (inLire) {
                for (auto it = lire.globalMatch(p); it.hasNext();)
                    parti.lire = *parti.lire + numero(it.next().captured(1));
                if (parti.lire != residuo->lire)
                    v.errore(QStringLiteral("breakdown of the balance: ") + p + QStringLiteral(" is not L. ") +
                             QString::number(residuo->lire.value_or(0)));
            } else {
                for (auto it = euro.globalMatch(p); it.hasNext();)
                    parti.centesimi = *parti.centesimi + numero(it.next().captured(1));
                v.totale(QStringLiteral("breakdown of the balance"), *residuo, parti, false);
            }
        }
    if (!scomposto)
        v.errore(QStringLiteral("no breakdown of the balance"));
}

// The final balance in the closing sentence of the word-processor synthetic
// statement: "L. 49.315.811 (lire quarantanove...)".
inline std::optional<qint64> lireDellaFrase(const Letto &l)
{
    static const QRegularExpression frase(QStringLiteral(R"(Il saldo complessivo .*\nL\. (-?[\d.]+) \(lire )"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const QString &p : l.paragrafi)
        if (const auto m = frase.match(p); m.hasMatch())
            return numero(m.captured(1));
    return std::nullopt;
}

} // namespace lettura
