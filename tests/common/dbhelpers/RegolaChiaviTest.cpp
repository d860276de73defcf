// The one rule of a key or a number a disk changed, on the rows of one file:
// which the movements say, and, where no movement says anything (a copy
// that lost them, a case without any), what a turned bit can have made of a
// key's text. The restore of a copy and the start's recovery both ask it.

#include "common/dbhelpers/ChiavePratica.h"

#include <gtest/gtest.h>

namespace
{

struct Caso {
    const char *nome;
    RigaChiave riga;
    QHash<QString, qint64> movimenti; // by key, folded
    EsitoChiave esito;
    RigaChiave presa;
};

QString k(qint32 numero, qint16 anno)
{
    return ChiavePratica(numero, anno, 1);
}

} // namespace

TEST(RegolaChiavi, SenzaMovimentiDecideIlTestoDellaChiave)
{
    const Caso casi[] = {
        // 9/2020 whose year turned into 1988 (bit 5), its movements lost:
        // four characters of the key differ, which no turned bit of the
        // key's text does. It takes its key's number.
        {"anno cambiato, movimenti persi", {{9, 1988, 1}, k(9, 2020)}, {}, EsitoChiave::SottoLaSuaChiave,
         {{9, 2020, 1}, k(9, 2020)}},
        // The same with the movements there: as before.
        {"anno cambiato, movimenti letti", {{9, 1988, 1}, k(9, 2020)}, {{k(9, 2020), 4}},
         EsitoChiave::SottoLaSuaChiave, {{9, 2020, 1}, k(9, 2020)}},
        // One character apart, no movement on either side: a turned bit of
        // the key's text ('8' into '9') as well as of the number; the key is
        // taken for what changed, as before.
        {"un carattere, senza movimenti", {{8, 2020, 1}, k(9, 2020)}, {}, EsitoChiave::SottoIlSuoNumero,
         {{8, 2020, 1}, k(8, 2020)}},
        // Movements under its number's key: the key changed, whatever it
        // differs in.
        {"movimenti sotto il suo numero", {{9, 1988, 1}, k(9, 2020)}, {{k(9, 1988), 4}},
         EsitoChiave::SottoIlSuoNumero, {{9, 1988, 1}, k(9, 1988)}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QHash<QString, qint64> movimenti;
        for (auto it = c.movimenti.cbegin(); it != c.movimenti.cend(); ++it)
            movimenti.insert(RegolaChiavi::piega(it.key()), it.value());
        const QList<RigaChiave> righe = {c.riga, {{1, 2020, 1}, k(1, 2020)}, {{2, 2020, 1}, k(2, 2020)}};
        const RegolaChiavi regola(righe, movimenti);
        EXPECT_EQ(regola.esito(c.riga), c.esito);
        EXPECT_EQ(regola.presa(c.riga).numero, c.presa.numero);
        EXPECT_EQ(regola.presa(c.riga).chiave, c.presa.chiave);
    }
}

// A key another row holds as its own is never taken by a row whose
// movements were lost, however far its number lies from the key: the row
// takes its own number's key.
TEST(RegolaChiavi, SenzaMovimentiNonPrendeLaChiaveDiUnAltra)
{
    const RigaChiave cambiata{{9, 1988, 1}, k(9, 2020)};
    const RigaChiave propria{{9, 2020, 1}, k(9, 2020)};
    const RegolaChiavi regola({cambiata, propria}, {});
    EXPECT_EQ(regola.esito(cambiata), EsitoChiave::SottoIlSuoNumero);
    EXPECT_EQ(regola.presa(cambiata).chiave, k(9, 1988));
    EXPECT_EQ(regola.presa(cambiata).numero, cambiata.numero);
    EXPECT_EQ(regola.esito(propria), EsitoChiave::Propria);
}
