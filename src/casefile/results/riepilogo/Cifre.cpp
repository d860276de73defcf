#include "casefile/results/riepilogo/Cifre.h"

#include "casefile/results/riepilogo/RegoleMovimento.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"

#include <array>
#include <cmath>

namespace risultati
{

namespace
{

qint64 centesimi(double euro)
{
    return qRound64(RoundHalfAwayFromZero(euro, 2) * 100);
}

bool stessiCentesimi(double a, double b)
{
    return centesimi(a) == centesimi(b);
}

// Puts into one part the lire by which the parts miss their total: the part
// `preferita` when there is one, else the largest (by its lire) that holds
// an amount, else the first. Parts whose euro do not make their total
// either are left as they are: no lire could make them add up.
void quadra(const Cifra &totale, const std::array<Cifra *, 4> &parti, int preferita)
{
    double somma = 0;
    qint64 sommaCentesimi = 0;
    for (const Cifra *p : parti) {
        somma += p->lire;
        sommaCentesimi += centesimi(p->euro);
    }
    if (sommaCentesimi != centesimi(totale.euro))
        return;
    const double differenza = totale.lire - somma;
    if (differenza == 0)
        return;
    int scelta = preferita;
    if (scelta < 0) {
        for (int i = 0; i < int(parti.size()); ++i)
            if (parti[i]->euro != 0 &&
                (scelta < 0 || std::abs(parti[i]->lire) > std::abs(parti[size_t(scelta)]->lire)))
                scelta = i;
    }
    if (scelta < 0)
        scelta = 0;
    parti[size_t(scelta)]->lire += differenza;
}

// Section A) of movement k: its parts are the residues the movement before
// left, in lire as that movement printed them; the first movement of a case
// in lire starts from the credit and the capital as typed.
void sezioneA(CifreMovimento &c, const RisultatoMovimento &m, const CifreMovimento *prima,
              const RisultatoMovimento *mPrima, const ImportiIniziali &iniziali)
{
    c.sommaDovuta = Parte(m.SommaDovuta);
    c.capitaleResiduo = Parte(m.CapitaleResiduo);
    c.accessoriDovuti = Parte(m.AccessoriDovuti);
    c.rivalutazioneMaturata = Parte(m.RivalutazioneMaturata);
    c.interessiMaturati = Parte(m.InteressiMaturati);
    const std::array<Cifra *, 4> parti{&c.capitaleResiduo, &c.accessoriDovuti, &c.rivalutazioneMaturata,
                                       &c.interessiMaturati};
    if (!prima) {
        if (iniziali.inLire && stessiCentesimi(EuroDaLire(iniziali.precetto), m.SommaDovuta)) {
            c.sommaDovuta.lire = std::round(iniziali.precetto);
            if (stessiCentesimi(EuroDaLire(iniziali.capitale), m.CapitaleResiduo)) {
                c.capitaleResiduo.lire = std::round(iniziali.capitale);
                c.accessoriDovuti.lire = c.sommaDovuta.lire - c.capitaleResiduo.lire -
                                         c.rivalutazioneMaturata.lire - c.interessiMaturati.lire;
            }
        }
        quadra(c.sommaDovuta, parti, -1);
        return;
    }
    auto daPrima = [](Cifra &parte, double dopo, const Cifra &stampata) {
        if (stessiCentesimi(parte.euro, dopo))
            parte.lire = stampata.lire;
    };
    daPrima(c.capitaleResiduo, mPrima->CapitaleResiduoDopo, prima->capitaleResiduoDopo);
    daPrima(c.accessoriDovuti, mPrima->AccessoriResidui, prima->accessoriResidui);
    daPrima(c.rivalutazioneMaturata, mPrima->RivalutazioneResidua, prima->rivalutazioneResidua);
    daPrima(c.interessiMaturati, mPrima->InteressiResidui, prima->interessiResidui);
    if (stessiCentesimi(m.SommaDovuta, mPrima->ResiduoComplessivo))
        c.sommaDovuta.lire = prima->residuoComplessivo.lire;
    quadra(c.sommaDovuta, parti, -1);
}

// The residues after the movement: a part the movement left alone keeps its
// lire, one it brought to nothing has none, one it changed moves by its
// change converted; the part changed most takes what the conversion misses.
void residui(CifreMovimento &c, const RisultatoMovimento &m, const Cifra &interessiApplicati)
{
    const std::array<Cifra, 4> primaDelMovimento{c.capitaleResiduo, c.accessoriDovuti,
                                                 c.rivalutazioneMaturata + c.rivalutazionePeriodo,
                                                 c.interessiMaturati + interessiApplicati};
    c.capitaleResiduoDopo = Parte(m.CapitaleResiduoDopo);
    c.accessoriResidui = Parte(m.AccessoriResidui);
    c.rivalutazioneResidua = Parte(m.RivalutazioneResidua);
    c.interessiResidui = Parte(m.InteressiResidui);
    const std::array<Cifra *, 4> dopo{&c.capitaleResiduoDopo, &c.accessoriResidui, &c.rivalutazioneResidua,
                                      &c.interessiResidui};
    int preferita = -1;
    qint64 variazioneMassima = 0;
    for (size_t i = 0; i < dopo.size(); ++i) {
        Cifra &parte = *dopo[i];
        const Cifra &prima = primaDelMovimento[i];
        const qint64 variazione = centesimi(parte.euro) - centesimi(prima.euro);
        if (centesimi(parte.euro) == 0)
            parte.lire = 0;
        else if (variazione == 0)
            parte.lire = prima.lire;
        else
            parte.lire = prima.lire + LireDaEuro(double(variazione) / 100);
        if (variazione != 0 && centesimi(parte.euro) != 0 && std::llabs(variazione) > variazioneMassima) {
            variazioneMassima = std::llabs(variazione);
            preferita = int(i);
        }
    }
    quadra(c.residuoComplessivo, dopo, preferita);
}

} // namespace

Cifra Parte(double euro)
{
    const double centesimi = RoundHalfAwayFromZero(euro, 2);
    return {centesimi, LireDaEuro(centesimi)};
}

Cifra ImportoDelMovimento(const RisultatoMovimento &m)
{
    Cifra c = Parte(m.ImportoMovimentoEuro);
    if (m.ValutaOriginaria == QLatin1String("L"))
        c.lire = RoundHalfAwayFromZero(m.ImportoMovimento, 0);
    return c;
}

Cifra InteressiDelPeriodo(const RisultatoMovimento &m)
{
    return Parte(InteressiApplicati(m));
}

CifreCaso CifreDelCaso(const QVector<RisultatoMovimento> &movimenti, const ImportiIniziali &iniziali)
{
    CifreCaso caso;
    caso.creditoOriginale = iniziali.inLire
                                ? Cifra{EuroDaLire(iniziali.precetto), std::round(iniziali.precetto)}
                                : Parte(iniziali.precetto);
    const int n = std::max(0, LimiteSuperiore(movimenti));
    caso.movimenti.reserve(n);
    for (int k = 0; k < n; ++k) {
        const RisultatoMovimento &m = movimenti.at(k);
        CifreMovimento c;
        sezioneA(c, m, k > 0 ? &caso.movimenti.last() : nullptr, k > 0 ? &movimenti.at(k - 1) : nullptr,
                 iniziali);
        c.rivalutazionePeriodo = Parte(m.RivalutazionePeriodo);
        c.interessiPeriodo = Parte(m.InteressiPeriodo);
        c.interessiTassoSoglia = Parte(m.InteressiTassoSoglia);
        const Cifra applicati = InteressiDelPeriodo(m);
        c.totale = c.sommaDovuta + c.rivalutazionePeriodo + applicati;
        c.movimento = ImportoDelMovimento(m);
        c.residuoComplessivo = c.totale + c.movimento;
        // The residue is the computation's; where it is not D + E (figures
        // that were never one computation's), its lire are its euro converted.
        if (!stessiCentesimi(c.residuoComplessivo.euro, m.ResiduoComplessivo))
            c.residuoComplessivo = Parte(m.ResiduoComplessivo);
        residui(c, m, applicati);

        caso.somme.rivalutazione += c.rivalutazionePeriodo;
        caso.somme.interessi += applicati;
        if (m.ImportoMovimento > 0)
            caso.somme.nuoveSomme += c.movimento;
        else if (m.ImportoMovimento < 0)
            caso.somme.pagamenti += c.movimento;
        caso.movimenti.append(c);
    }
    if (!caso.movimenti.isEmpty()) {
        const CifreMovimento &ultimo = caso.movimenti.last();
        caso.saldoFinale = ultimo.residuoComplessivo;
        caso.capitaleFinale = ultimo.capitaleResiduoDopo;
        caso.accessoriFinali = ultimo.accessoriResidui;
        caso.rivalutazioneFinale = ultimo.rivalutazioneResidua;
        caso.interessiFinali = ultimo.interessiResidui;
    }
    return caso;
}

} // namespace risultati
