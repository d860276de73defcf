// A band under a key no case carries, alone under it (no movement, no text),
// that continues a case's ladder at an end of its run: a disk turned a
// character of its key, and the ledger (PerditePerPratica) names the case it
// continues with the band's key, whether the copy holds the closed cases (the
// archive the start recovers) or not (a backup). A closed case's own bands,
// written next to a case's ladder they do not continue, name nothing.

#include "startup/registro/PerditePratiche.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

using dao::Variant;

namespace
{

// A band as a save writes it: its number, its key, its amounts, its rate.
struct Banda {
    qint64 id;
    QString chiave;
    double minimo, massimo, tasso;
};

// Cases 1..4 of 2020, each saved with a movement and a text, the bands
// `bande` in the order given (the order of the rows in the file); with
// `esaurite`, the closed cases' table holding `chiuse` (the archive as the
// start recovers it), else none (a backup).
dao::DatabasePtr archivio(const TempDir &dir, const QList<Banda> &bande, bool esaurite, const QStringList &chiuse)
{
    auto db = dao::Database::create(dir.file(QStringLiteral("a.db")), QString());
    CreaTabelleArchivio(*db);
    if (!esaurite)
        db->Execute(QStringLiteral("DROP TABLE PraticheEsaurite"));
    for (int n = 1; n <= 4; ++n) {
        const QString k = ChiavePratica(n, 2020, 1);
        db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, TassoFisso, "
                                   "Movimenti) VALUES (2020, ?, 1, ?, 2, 1)"),
                    {Variant(qint64(n)), Variant(k)});
        db->Execute(QStringLiteral("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, 100, ?, 'Acconto')"),
                    {Variant(QDate(2020, 2, n)), Variant(k)});
        db->Execute(QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, 0, 'Rossi')"),
                    {Variant(k)});
    }
    for (const QString &k : chiuse)
        if (esaurite)
            db->Execute(QStringLiteral("INSERT INTO PraticheEsaurite (Anno, Numero, ProgressivoPratica, Chiave) "
                                       "VALUES (2020, ?, 1, ?)"),
                        {Variant(qint64(NumeroDellaChiave(k)->numero)), Variant(k)});
    for (const Banda &b : bande)
        db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                                   "ImportoMassimo, ImportoMinimoE, ImportoMassimoE, Tasso, Valuta, TassoDebitore) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'E', False)"),
                    {Variant(b.id), Variant(b.chiave), Variant(QDate(2019, 1, 1)), Variant(QDate(2020, 12, 31)),
                     Variant(b.minimo), Variant(b.massimo), Variant(b.minimo), Variant(b.massimo), Variant(b.tasso)});
    return db;
}

// Each case's ladder: 0 to 1.000 at 4 %, 1.000 to 2.000 at 5 %, numbered
// in turn; `cambia` gives a band (by its number) another key.
QList<Banda> scale(const QHash<qint64, QString> &cambia = {})
{
    QList<Banda> b;
    for (int n = 1; n <= 4; ++n)
        for (int r = 0; r < 2; ++r) {
            const qint64 id = 2 * n - 1 + r;
            b << Banda{id, cambia.value(id, ChiavePratica(n, 2020, 1)), 1000.0 * r, 1000.0 * (r + 1), 4.0 + r};
        }
    return b;
}

QStringList testi(const PerditePratiche &p)
{
    QStringList t;
    for (const PerditaPratica &x : p.pratiche)
        t << x.testo();
    return t;
}

} // namespace

TEST(ScaglioniContinuati, UnoScaglioneSottoUnaChiaveDiNessunaNominaLaPraticaCheContinua)
{
    // 2/2020's last band (number 4) under 2/2021; 3/2020's first (number 5)
    // under 3/2120; 2/2020's last written at the file's end, its number
    // still 4; a closed 9/2020 (its bands alone, from 0,01) written after
    // 2/2020's ladder, which it does not continue.
    QList<Banda> inFondo = scale({{4, QString()}});
    inFondo.erase(std::remove_if(inFondo.begin(), inFondo.end(), [](const Banda &b) { return b.id == 4; }),
                  inFondo.end());
    inFondo << Banda{4, ChiavePratica(2, 2021, 1), 1000, 2000, 5};
    QList<Banda> chiusa = scale();
    for (Banda &b : chiusa)
        b.id = b.id > 4 ? b.id + 2 : b.id;
    chiusa << Banda{5, ChiavePratica(9, 2020, 1), 0.01, 500, 3} << Banda{6, ChiavePratica(9, 2020, 1), 500.01, 900, 3.5};
    const struct {
        const char *nome;
        QList<Banda> bande;
        QStringList chiuse;
        // The case named and the key of the band it may hold; none: nothing named.
        const char *nominata, *sotto;
    } casi[] = {
        {"2/2020's last band under 2/2021", scale({{4, ChiavePratica(2, 2021, 1)}}), {}, "2/2020", "2/2021"},
        {"3/2020's first band under 3/2120", scale({{5, ChiavePratica(3, 2120, 1)}}), {}, "3/2020", "3/2120"},
        {"2/2020's last band under 2/2021, at the file's end", inFondo, {}, "2/2020", "2/2021"},
        {"a closed case's bands beside 2/2020's ladder", chiusa, {ChiavePratica(9, 2020, 1)}, nullptr, nullptr},
    };
    for (const auto &c : casi)
        for (const bool esaurite : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (esaurite ? ", the closed cases held" : ", a backup"));
            TempDir dir;
            auto db = archivio(dir, c.bande, esaurite, c.chiuse);
            const QStringList t = testi(PerditePerPratica(*db, {}));
            if (!c.nominata) {
                EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('\n')).toStdString();
                db->close();
                continue;
            }
            // The case, with the band's key; of the cases only it.
            const QString suaRiga = QStringLiteral("pratica %1:").arg(QLatin1String(c.nominata));
            const QRegularExpression sotto(
                QStringLiteral("con la chiave della pratica %1(?![-0-9])").arg(QRegularExpression::escape(QLatin1String(c.sotto))));
            EXPECT_TRUE(std::any_of(t.cbegin(), t.cend(), [&](const QString &l) {
                return l.startsWith(suaRiga) && l.count(sotto) == 1 &&
                       !l.contains(QStringLiteral("tra quelli della pratica %1").arg(QLatin1String(c.sotto)));
            })) << t.join(QLatin1Char('\n')).toStdString();
            for (const QString &l : t)
                EXPECT_TRUE(l.startsWith(suaRiga) || l.startsWith(QStringLiteral("pratica %1:").arg(QLatin1String(c.sotto))))
                    << l.toStdString();
            db->close();
        }
}
