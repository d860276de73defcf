#pragma once
// The case heading for a case record (PraticaCorrente), with the look-ups it
// needs passed in, so that this helper links nothing of the case record or
// of the computation.

#include "casefile/record/RecordPratica.h"
#include "casefile/results/testi/TestiReport.h"
#include "startup/costanti/CatalogoTassi.h"

// The same for a case record, with the look-ups the heading needs: the
// latest index at the end date for the record's index code, and the
// category's validity (start, end) for its IDCategoriaOperazione.
inline QString DescrizionePratica(const RecordPratica &pratica, const QList<VoceRiepilogo> &voci,
                                  bool arrotondamentoAttuale, bool conVigenza,
                                  const ServiziDescrizione &servizi)
{
    DatiDescrizionePratica dati;
    dati.Numero = pratica.Numero;
    dati.Anno = pratica.Anno;
    dati.ProgressivoPratica = pratica.ProgressivoPratica;
    dati.Creditore = pratica.Creditore;
    dati.Debitore = pratica.Debitore;
    dati.Causale = pratica.Causale;
    dati.voci = voci;
    dati.arrotondamentoAttuale = arrotondamentoAttuale;
    // A greater damage measured on yields reads no index: item 10 names the
    // yields alone.
    if (voci.size() > 9 && voci[9].risposta && servizi.ultimoIndice &&
        !RendimentoDelCaso(pratica.MaggiorDanno, pratica.Rendistato, pratica.Rendimento_BOT))
        dati.ultimoIndice = servizi.ultimoIndice(pratica.DataFine, pratica.IndiciDaUtilizzare);
    dati.haCategoria = pratica.IDCategoriaOperazione != -1;
    if (conVigenza && dati.haCategoria) {
        const auto vigenza = servizi.vigenzaCategoria ? servizi.vigenzaCategoria : VigenzaCategoriaArchivio;
        if (!vigenza(pratica.IDCategoriaOperazione, &dati.vigenzaDal, &dati.vigenzaAl))
            dati.vigenzaDal = dati.vigenzaAl = QDate();
    }
    return DescrizionePratica(dati, conVigenza);
}
