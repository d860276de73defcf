#include "casefile/results/riepilogo/Cifre.h"

#include "casefile/results/riepilogo/RegoleMovimento.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"

namespace risultati
{

Cifra Parte(double euro)
{
    const double centesimi = RoundHalfAwayFromZero(euro, 2);
    return {centesimi, LireDaEuro(centesimi)};
}

Cifra ImportoDelMovimento(const RisultatoMovimento &m)
{
    return Parte(m.ImportoMovimentoEuro);
}

Cifra InteressiDelPeriodo(const RisultatoMovimento &m)
{
    return Parte(InteressiApplicati(m));
}

CifreMovimento CifreDelMovimento(const RisultatoMovimento &m)
{
    CifreMovimento c;
    c.sommaDovuta = Parte(m.SommaDovuta);
    c.capitaleResiduo = Parte(m.CapitaleResiduo);
    c.accessoriDovuti = Parte(m.AccessoriDovuti);
    c.rivalutazioneMaturata = Parte(m.RivalutazioneMaturata);
    c.interessiMaturati = Parte(m.InteressiMaturati);
    c.rivalutazionePeriodo = Parte(m.RivalutazionePeriodo);
    c.interessiPeriodo = Parte(m.InteressiPeriodo);
    c.interessiTassoSoglia = Parte(m.InteressiTassoSoglia);
    c.totale = c.sommaDovuta + c.rivalutazionePeriodo + (m.SogliaSostituita ? c.interessiTassoSoglia : c.interessiPeriodo);
    c.movimento = ImportoDelMovimento(m);
    c.residuoComplessivo = c.totale + c.movimento;
    c.capitaleResiduoDopo = Parte(m.CapitaleResiduoDopo);
    c.accessoriResidui = Parte(m.AccessoriResidui);
    c.rivalutazioneResidua = Parte(m.RivalutazioneResidua);
    c.interessiResidui = Parte(m.InteressiResidui);
    return c;
}

SommeMovimenti SommeDeiMovimenti(const QVector<RisultatoMovimento> &movimenti)
{
    SommeMovimenti s;
    for (int k = 0; k < LimiteSuperiore(movimenti); ++k) {
        const RisultatoMovimento &m = movimenti.at(k);
        s.rivalutazione += Parte(m.RivalutazionePeriodo);
        s.interessi += InteressiDelPeriodo(m);
        const Cifra importo = ImportoDelMovimento(m);
        if (importo.euro > 0)
            s.nuoveSomme += importo;
        else if (importo.euro < 0)
            s.pagamenti += importo;
    }
    return s;
}

} // namespace risultati
