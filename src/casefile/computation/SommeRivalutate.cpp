#include "casefile/computation/SommeRivalutate.h"

#include "casefile/computation/Indici.h"

#include <algorithm>
#include <optional>

namespace
{

// A sum revalued by the factor `x` (1 + the percentage / 100), kept from
// going below its floor (for a sum the creditor owes back, above it).
double valoreSomma(const SommeRivalutate::Somma &s, double x)
{
    const double v = s.importo * x;
    return s.importo >= 0 ? std::max(v, s.minimo) : std::min(v, s.minimo);
}

} // namespace

void SommeRivalutate::Azzera()
{
    m_somme.clear();
    m_codice = -1;
    dimenticaGruppi();
}

void SommeRivalutate::dimenticaGruppi()
{
    m_raggruppate = 0;
    m_gruppi.clear();
    m_perChiave.clear();
    m_valido = false;
}

void SommeRivalutate::Aggiungi(const Somma &s)
{
    m_somme << s;
}

void SommeRivalutate::Sostituisci(const Somma &s)
{
    m_somme = {s};
    dimenticaGruppi();
}

void SommeRivalutate::Porta(int codice, const QDate &al)
{
    std::optional<LetturaIndice> fine;
    for (Somma &s : m_somme) {
        // A sum from that day on has no month on the series to carry.
        if (s.dal >= al)
            continue;
        if (!fine)
            fine = LeggiIndice(al, codice);
        const LetturaIndice inizio = LeggiIndice(s.dal, codice);
        if (inizio.indice.dblValore == 0)
            IndiceInizialeMancante(codice, s.dal, al);
        s.importo = valoreSomma(s, 1 + PercentualeRivalutazione(inizio, *fine, codice) / 100);
        s.dal = al;
    }
    // Read again, on whatever series comes next.
    m_codice = -1;
    dimenticaGruppi();
}

double SommeRivalutate::valoreGruppo(const Gruppo &g) const
{
    if (g.indice == 0)
        IndiceInizialeMancante(m_codice, g.primoDal, m_dataFine);
    LetturaIndice da, a;
    da.indice.dblValore = g.indice;
    da.fasciaInizio = g.fasciaInizio;
    a.indice.dblValore = m_indiceFine;
    a.fasciaFine = m_fasciaFine;
    const double x = 1 + PercentualeRivalutazione(da, a, m_codice) / 100;
    // Risen (or level): every sum by the index. Fallen: a sum never below
    // its whole amount stays at it, the others each to their own floor.
    if (x >= 1)
        return g.importi * x;
    double v = g.interi;
    for (const Somma &s : g.altre)
        v += valoreSomma(s, x);
    return v;
}

void SommeRivalutate::raggruppa(const Somma &s, bool aggiornaValore)
{
    const LetturaIndice l = LeggiIndice(s.dal, m_codice);
    const qint64 chiave = l.ChiaveInizio();
    auto it = m_perChiave.constFind(chiave);
    int i;
    if (it == m_perChiave.constEnd()) {
        Gruppo g;
        g.indice = l.indice.dblValore;
        g.fasciaInizio = l.fasciaInizio;
        g.primoDal = s.dal;
        i = int(m_gruppi.size());
        m_gruppi << g;
        m_perChiave.insert(chiave, i);
    } else {
        i = *it;
    }
    Gruppo &g = m_gruppi[i];
    g.importi += s.importo;
    if (s.minimo == s.importo)
        g.interi += s.importo;
    else
        g.altre << s;
    if (aggiornaValore) {
        const double prima = g.valore;
        g.valore = valoreGruppo(g);
        m_totale += g.valore - prima;
    }
}

double SommeRivalutate::Valore(const QDate &data, int codice)
{
    if (codice != m_codice) {
        dimenticaGruppi();
        m_codice = codice;
    }
    const LetturaIndice fine = LeggiIndice(data, codice);
    const bool stessaLettura = m_valido && fine.ChiaveFine() == m_chiaveFine;
    // Whatever stops below leaves nothing half kept.
    m_valido = false;
    m_dataFine = data;
    if (stessaLettura) {
        for (; m_raggruppate < m_somme.size(); ++m_raggruppate)
            raggruppa(m_somme.at(m_raggruppate), true);
    } else {
        for (; m_raggruppate < m_somme.size(); ++m_raggruppate)
            raggruppa(m_somme.at(m_raggruppate), false);
        m_chiaveFine = fine.ChiaveFine();
        m_indiceFine = fine.indice.dblValore;
        m_fasciaFine = fine.fasciaFine;
        m_totale = 0;
        for (Gruppo &g : m_gruppi) {
            g.valore = valoreGruppo(g);
            m_totale += g.valore;
        }
    }
    m_valido = true;
    return m_totale;
}
