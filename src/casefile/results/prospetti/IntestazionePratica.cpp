#include "casefile/results/prospetti/IntestazionePratica.h"

#include "casefile/computation/Indici.h"
#include "casefile/results/testi/DescrizionePraticaRecord.h"
#include "common/globals/StatoProgramma.h"

namespace prospetti
{

QString IntestazionePratica(const RecordPratica &pratica, const QList<VoceRiepilogo> &voci)
{
    ServiziDescrizione servizi;
    servizi.ultimoIndice = [](const QString &dataFine, int codice) -> std::optional<UltimoIndice> {
        // A missing index table leaves the item without its addition rather
        // than stopping the report.
        try {
            const IndiceIstat i = UltimoIndiceDisponibile(dataFine, TabellaIndici(codice));
            if (i.intAnno == 0)
                return std::nullopt;
            return UltimoIndice{i.strMese, i.intAnno, i.dblValore};
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
    return DescrizionePratica(pratica, voci, bytArrotondamentoISTAT != 0, true, servizi);
}

} // namespace prospetti
