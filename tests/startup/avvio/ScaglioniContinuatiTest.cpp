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

// A band as a save writes it: its number, its key, its amounts, its rate,
// its period and side.
struct Banda {
    qint64 id;
    QString chiave;
    double minimo, massimo, tasso;
    QDate dal = QDate(2019, 1, 1), al = QDate(2020, 12, 31);
    bool debitore = false;
};

// Cases 1..4 of 2020, each saved with a movement and a text (the creditor
// rate by bands, the debtor rate too of those of `debitori`),
// the bands `bands` in the order given (the order of the rows in the
// file); of them, those of `chiuse` closed through "Elimina pratiche
// esaurite" (their movements, texts and bands under their key, their row
// of Dati gone). With `esaurite`, the closed cases' table holding them and
// `chiuse` (the archive as the start recovers it), else none (a backup).
dao::DatabasePtr archivio(const TempDir &dir, const QList<Banda> &bande, bool esaurite, const QStringList &chiuse,
                          const QList<int> &chiusi = {}, const QList<int> &debitori = {})
{
    auto db = dao::Database::create(dir.file(QStringLiteral("a.db")), QString());
    CreaTabelleArchivio(*db);
    if (!esaurite)
        db->Execute(QStringLiteral("DROP TABLE PraticheEsaurite"));
    for (int n = 1; n <= 4; ++n) {
        const QString k = ChiavePratica(n, 2020, 1);
        const bool debitore = debitori.contains(n);
        if (!chiusi.contains(n))
            db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, TassoFisso, "
                                       "TassoFisso_Deb, Movimenti) VALUES (2020, ?, 1, ?, 2, ?, 1)"),
                        {Variant(qint64(n)), Variant(k), Variant::byte(debitore ? 2 : 0)});
        else if (esaurite)
            db->Execute(QStringLiteral("INSERT INTO PraticheEsaurite (Anno, Numero, ProgressivoPratica, Chiave) "
                                       "VALUES (2020, ?, 1, ?)"),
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
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'E', ?)"),
                    {Variant(b.id), Variant(b.chiave), Variant(b.dal), Variant(b.al), Variant(b.minimo),
                     Variant(b.massimo), Variant(b.minimo), Variant(b.massimo), Variant(b.tasso), Variant(b.debitore)});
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

// A copy of bands `bande` (closed: the keys `chiuse`, and the cases
// `chiusi` of 1..4) and, where a band moved, the case it continues and the
// key it carries now.
struct Copia {
    const char *nome;
    QList<Banda> bande;
    QStringList chiuse;
    // The case named and the key of the band it may hold; none: nothing named.
    const char *nominata, *sotto;
    QList<int> chiusi = {};
    QList<int> debitori = {};
};

// Each copy weighed by the ledger, with the closed cases' table (the archive
// the start recovers) and without (a backup): the case named on a line of its
// own with the band's key once, every other line of the band's key; nothing
// named of a sound copy.
void ogniCopiaNominaLaSua(const QList<Copia> &copie)
{
    for (const Copia &c : copie)
        for (const bool esaurite : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (esaurite ? ", the closed cases held" : ", a backup"));
            TempDir dir;
            auto db = archivio(dir, c.bande, esaurite, c.chiuse, c.chiusi, c.debitori);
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
    ogniCopiaNominaLaSua({
        {"2/2020's last band under 2/2021", scale({{4, ChiavePratica(2, 2021, 1)}}), {}, "2/2020", "2/2021"},
        {"3/2020's first band under 3/2120", scale({{5, ChiavePratica(3, 2120, 1)}}), {}, "3/2020", "3/2120"},
        {"2/2020's last band under 2/2021, at the file's end", inFondo, {}, "2/2020", "2/2021"},
        {"a closed case's bands beside 2/2020's ladder", chiusa, {ChiavePratica(9, 2020, 1)}, nullptr, nullptr},
    });
}

// The ladders offices type, each band at an end of its case's run moved by a
// disk: 2/2020's creditor ladder of a period of one band each (2019 {0-1.000
// at 4 %}, 2020 {0-1.000 at 5 %}), its 2020 band under 2/2021 or its 2019 band
// under 2/2120; 2/2020's ladder with a gap ({0-800 at 9 %, 2.000-4.000 at
// 10 %}), its top rung under 2/2021; 4/2020's only debtor band ({0-100 at
// 11 %}) under 4/2021; 2/2020's top rung under the key of 3/2020, typed right
// after it and closed with its movement and text (its ladder then holds a
// rung from 1.000 numbered before its rung from 0, which its band editor
// never writes). Each names the case with the band's key, whether the copy
// holds the closed cases (the archive the start recovers) or not (a
// backup); undamaged, each names nothing.
TEST(ScaglioniContinuati, UnoScaglioneDaUnCapoDellaScalaNominaLaSuaComunqueLaScalaProsegua)
{
    const QString k1 = ChiavePratica(1, 2020, 1), k2 = ChiavePratica(2, 2020, 1), k3 = ChiavePratica(3, 2020, 1),
                  k4 = ChiavePratica(4, 2020, 1);
    const QDate d2019(2019, 1, 1), f2019(2019, 12, 31), d2020(2020, 1, 1), f2020(2020, 12, 31);
    // The cases' ladders, 2/2020's `due` between 1/2020's and 3/2020's, the
    // numbers given in turn; `cambia` gives a band (by its number) another key.
    const auto scaleCon = [&](const QList<Banda> &due, const QHash<qint64, QString> &cambia = {}) {
        QList<Banda> b = {Banda{0, k1, 0, 1000, 4}, Banda{0, k1, 1000, 2000, 5}};
        b << due;
        b << Banda{0, k3, 0, 1000, 4} << Banda{0, k3, 1000, 2000, 5} << Banda{0, k4, 0, 1000, 4}
          << Banda{0, k4, 1000, 2000, 5};
        b << Banda{0, k4, 0, 100, 11, d2019, f2020, true};
        for (qsizetype i = 0; i < b.size(); ++i) {
            b[i].id = i + 1;
            b[i].chiave = cambia.value(b[i].id, b[i].chiave);
        }
        return b;
    };
    const QList<Banda> periodi = {Banda{0, k2, 0, 1000, 4, d2019, f2019}, Banda{0, k2, 0, 1000, 5, d2020, f2020}};
    const QList<Banda> lacuna = {Banda{0, k2, 0, 800, 9}, Banda{0, k2, 2000, 4000, 10}};
    const QList<Banda> gradini = {Banda{0, k2, 0, 1000, 4}, Banda{0, k2, 1000, 2000, 5}};
    ogniCopiaNominaLaSua({
        {"2/2020's 2020 band under 2/2021", scaleCon(periodi, {{4, ChiavePratica(2, 2021, 1)}}), {}, "2/2020", "2/2021",
         {}, {4}},
        {"2/2020's 2019 band under 2/2120", scaleCon(periodi, {{3, ChiavePratica(2, 2120, 1)}}), {}, "2/2020", "2/2120",
         {}, {4}},
        {"2/2020's top rung past a gap under 2/2021", scaleCon(lacuna, {{4, ChiavePratica(2, 2021, 1)}}), {},
         "2/2020", "2/2021", {}, {4}},
        {"4/2020's only debtor band under 4/2021", scaleCon(gradini, {{9, ChiavePratica(4, 2021, 1)}}), {}, "4/2020",
         "4/2021", {}, {4}},
        {"2/2020's top rung under closed 3/2020's key", scaleCon(gradini, {{4, k3}}), {}, "2/2020", "3/2020", {3}, {4}},
        {"a period of one band each", scaleCon(periodi), {}, nullptr, nullptr, {}, {4}},
        {"a gap", scaleCon(lacuna), {}, nullptr, nullptr, {}, {4}},
        {"3/2020 closed after 2/2020's ladder", scaleCon(gradini), {}, nullptr, nullptr, {3}, {4}},
    });
}
