#include "casefile/results/prospetti/IntestazionePratica.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "casefile/results/testi/DescrizionePraticaRecord.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/SerieIndici.h"

namespace prospetti
{

QString IntestazionePratica(const RecordPratica &pratica, const QList<VoceRiepilogo> &voci)
{
    ServiziDescrizione servizi;
    servizi.ultimoIndice = [](const QString &dataFine, int codice) -> std::optional<UltimoIndice> {
        // The series in force at the end date (the scala mobile has given
        // way to the cost of living by then). A missing index table leaves
        // the item without its addition rather than stopping the report.
        try {
            const int serie = SerieInVigore(codice, calcolo::LeggiData(dataFine));
            const IndiceIstat i = UltimoIndiceDisponibile(dataFine, TabellaIndici(serie));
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
