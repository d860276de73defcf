#pragma once

// The services of the case computation backed by the reference tables of the
// case database: revaluation and greater damage of a period, revaluation
// coefficients, tiered bands, Euribor and the civil-sanctions cap. A case
// window makes one for its computation and hands it to the context:
//
//     ServiziCalcoloCompleti servizi(ctx); // ctx.servizi = &servizi
//     EseguiCalcolo(ctx);
//
// The index and correction tables are read once and kept until the next
// computation starts (CursoreAttesa) or Svuota().

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/rivalutazione/IndiciIstat.h"

#include <optional>

struct RecordOpzioniEuribor;

namespace rivalutazione
{

class ServiziCalcoloCompleti : public ServiziCalcolo
{
  public:
    ServiziCalcoloCompleti();
    // Serves `ctx`: sets ctx.servizi to this object.
    explicit ServiziCalcoloCompleti(ContestoCalcolo &ctx);
    ServiziCalcoloCompleti(const ServiziCalcoloCompleti &) = delete;
    ServiziCalcoloCompleti &operator=(const ServiziCalcoloCompleti &) = delete;

    // The rounding method of the ISTAT coefficients (not 0 the 2011 method, 0
    // the former one); unset, the program-wide preference at each call.
    std::optional<int> arrotondamentoISTAT;
    int ArrotondamentoISTAT() const;

    void TermineMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga) override;
    void RivalutazionePeriodo(ContestoCalcolo &ctx, const QDate &dataRiga) override;
    double CoefficienteRivalutazione(const QString &da, const QString &a, int indice) override;
    double TassoScaglione(ContestoCalcolo &ctx, const QString &chiave, const QDate &data, bool importoInEuro,
                          double importo) override;
    double TassoEuriborCreditore(ContestoCalcolo &ctx, const QString &data) override;
    void LimitaSanzioniCivili(ContestoCalcolo &ctx, long posizione, bool provvisorio) override;
    // A computation starts: the tables are read again.
    void CursoreAttesa() override;

    void Svuota() { m_istat.Svuota(); }
    TabelleIstat &Istat() { return m_istat; }

    // The index change at 31-12-1997 and the index lookups of a period:
    // fills the index fields and the revaluation percentage of `ctx`.
    // `azzeraCambio` clears the change flag first.
    void IndiciPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga, bool azzeraCambio);

  private:
    TabelleIstat m_istat;
};

} // namespace rivalutazione
