// The bands of a case next to a stretch of bands that could not be read:
// no count of bands tells whether it had more of them there. The start's
// recovery and the restore name such a case (PerditePerPratica) as one that
// may have lost bands, unless the table's index of keys names every row
// lost, which then says whose they were.

#include "startup/registro/PerditePratiche.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using dao::Variant;

namespace
{

// Cases 1..4 of 2020 with two bands each, rows 1..8 in that order; the rows
// `perse` gone, as a lost page leaves them.
dao::DatabasePtr archivio(const TempDir &dir, const QList<qint64> &perse)
{
    auto db = dao::Database::create(dir.file(QStringLiteral("a.db")), QString());
    CreaTabelleArchivio(*db);
    for (int n = 1; n <= 4; ++n) {
        db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, TassoFisso, "
                                   "Movimenti) VALUES (2020, ?, 1, ?, 1, 0)"),
                    {Variant(qint64(n)), Variant(ChiavePratica(n, 2020, 1))});
        for (int b = 0; b < 2; ++b)
            db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, Tasso) VALUES (?, ?, 4.25)"),
                        {Variant(qint64(2 * n - 1 + b)), Variant(ChiavePratica(n, 2020, 1))});
    }
    for (const qint64 r : perse)
        db->Execute(QStringLiteral("DELETE FROM Scaglioni WHERE rowid = ?"), {Variant(r)});
    return db;
}

QStringList testi(const PerditePratiche &p)
{
    QStringList t;
    for (const PerditaPratica &x : p.pratiche)
        t << x.testo();
    return t;
}

const QString kForse2 = QStringLiteral("pratica 2/2020: recuperato 1 scaglione, altri possono essere tra le righe che "
                                       "non si sono potute leggere (tabella Scaglioni)");
const QString kForse3 = QStringLiteral("pratica 3/2020: recuperato 1 scaglione, altri possono essere tra le righe che "
                                       "non si sono potute leggere (tabella Scaglioni)");
const QString kPersi2 = QStringLiteral("pratica 2/2020: recuperato 1 scaglione, altri non si sono potuti leggere "
                                       "(tabella Scaglioni)");
const QString kPersi3 = QStringLiteral("pratica 3/2020: recuperato 1 scaglione, altri non si sono potuti leggere "
                                       "(tabella Scaglioni)");

} // namespace

// Rows 4 and 5 lost (the second band of 2/2020, the first of 3/2020):
// without the index the two cases at the edges may have lost bands; with
// the index naming both rows, they did; with the index naming one row, that
// case did and the other may have.
TEST(ScaglioniAiMargini, LePraticheAiMarginiDelTrattoPerso)
{
    struct Caso {
        const char *nome;
        QHash<QString, QStringList> indice;
        QStringList attese;
    };
    const QString k2 = ChiavePratica(2, 2020, 1), k3 = ChiavePratica(3, 2020, 1);
    const Caso casi[] = {
        {"senza indice", {}, {kForse2, kForse3}},
        {"l'indice nomina le due righe", {{QStringLiteral("Chiave"), {k2, k3}}}, {kPersi2, kPersi3}},
        {"l'indice ne nomina una", {{QStringLiteral("Chiave"), {k2}}}, {kPersi2, kForse3}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TempDir dir;
        auto db = archivio(dir, {4, 5});
        const PerditePratiche p = PerditePerPratica(*db, {dao::LostRows{QStringLiteral("Scaglioni"), 3, 6, 2, c.indice}});
        EXPECT_EQ(testi(p), c.attese);
        db->close();
    }
}

// The first and the last rows lost: one case borders the stretch, and only
// it is named; a stretch that lost nothing names nobody.
TEST(ScaglioniAiMargini, IlPrimoEAllUltimoTratto)
{
    {
        TempDir dir;
        auto db = archivio(dir, {1});
        EXPECT_EQ(testi(PerditePerPratica(*db, {dao::LostRows{QStringLiteral("Scaglioni"), 0, 2, 1, {}}})),
                  QStringList{QStringLiteral("pratica 1/2020: recuperato 1 scaglione, altri possono essere tra le "
                                             "righe che non si sono potute leggere (tabella Scaglioni)")});
        db->close();
    }
    {
        TempDir dir;
        auto db = archivio(dir, {8});
        EXPECT_EQ(testi(PerditePerPratica(*db, {dao::LostRows{QStringLiteral("Scaglioni"), 7, 0, 1, {}}})),
                  QStringList{QStringLiteral("pratica 4/2020: recuperato 1 scaglione, altri possono essere tra le "
                                             "righe che non si sono potute leggere (tabella Scaglioni)")});
        db->close();
    }
    {
        TempDir dir;
        auto db = archivio(dir, {});
        EXPECT_TRUE(testi(PerditePerPratica(*db, {dao::LostRows{QStringLiteral("Scaglioni"), 4, 5, 0, {}}})).isEmpty());
        db->close();
    }
}
