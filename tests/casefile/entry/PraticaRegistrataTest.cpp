// What closing compares with: the case as saved, where its rates came from
// included, without the widget.

#include "casefile/entry/PraticaRegistrata.h"

#include <gtest/gtest.h>

using namespace entry;

namespace
{

// A payment of 1.000,00 on `data` with `tasso` in its creditor cell, typed
// or offered as `origine` says, its debtor cell empty and offered.
RigaMovimento pagamento(const char *data, const char *tasso, OrigineTasso origine)
{
    RigaMovimento r;
    r.data = QString::fromLatin1(data);
    r.tipo = QStringLiteral("Pagamento");
    r.valuta = QStringLiteral("Euro");
    r.importo = QStringLiteral("-1.000,00");
    r.imputazione = QStringLiteral("ad Interessi");
    r.tassoCred = QString::fromLatin1(tasso);
    r.origineCred = origine;
    r.origineDeb = OrigineTasso::Offerta;
    return r;
}

PraticaRegistrata fotografia(const QList<RigaMovimento> &righe)
{
    return FotografiaPratica(Controlli{}, righe, QString(), RecordOpzioniEuribor{}, RecordOpzioniEuribor{});
}

} // namespace

// The same figures: a rate the user made his own, or gave back to the
// program, is a change as a figure is; a figure written another way, and
// the origin of a row the save does not keep (incomplete), are not.
TEST(PraticaRegistrata, WhereARateCameFromIsPartOfTheCaseSaved)
{
    using O = OrigineTasso;
    const QList<RigaMovimento> salvata{pagamento("31-03-2020", "7,000", O::Digitata),
                                       pagamento("30-06-2020", "7,000", O::Offerta)};
    RigaMovimento incompleta = pagamento("30-09-2020", "7,000", O::Offerta);
    incompleta.importo.clear();
    struct Caso {
        const char *nome;
        QList<RigaMovimento> righe;
        bool cambiata;
    } casi[] = {
        {"as saved", salvata, false},
        {"the offered rate typed over", {salvata.at(0), pagamento("30-06-2020", "7,000", O::Digitata)}, true},
        {"the typed rate given back to the program",
         {pagamento("31-03-2020", "7,000", O::Offerta), salvata.at(1)},
         true},
        {"the figure written another way", {salvata.at(0), pagamento("30-06-2020", "7", O::Offerta)}, false},
        {"a figure changed", {salvata.at(0), pagamento("30-06-2020", "8,000", O::Offerta)}, true},
    };
    const PraticaRegistrata registrata = fotografia(salvata);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PraticaCambiata(registrata, fotografia(c.righe)), c.cambiata);
    }
    // An incomplete row is compared by its texts alone: the save keeps none of it.
    RigaMovimento digitata = incompleta;
    digitata.origineCred = O::Digitata;
    EXPECT_FALSE(PraticaCambiata(fotografia(salvata + QList<RigaMovimento>{incompleta}),
                                 fotografia(salvata + QList<RigaMovimento>{digitata})));
}
