// Files the database engine itself wrote (tests/archive/motore, where each
// comes from): the layout every real copy of the earlier program carries,
// which the tests' own writer only imitates. A Yes/No at offset 0 with no
// byte of its own, its value the row's bit; the next fixed column where the
// one before it ends; deleted rows whose place stays in the page's list with
// no bytes; rows an update moved to another page; rows shorter than their
// table after a column was added; dropped columns; compressed text. None of
// it is damage: every table reads whole, nothing named, every value as
// mdbtools reads it, and the program's own tables so laid out restore "con
// successo", every case as the copy holds it.

#include "FixtureCopieDanneggiate.h"
#include "GiudiceRipristino.h"

#include "platform/jet/LettoreJet.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QRegularExpression>

using fixture::TabellaEsportata;

namespace
{

// The file `nome` of the engine's, unpacked into `cartella`.
QString scompatta(const QString &nome, const QString &cartella)
{
    const QString compresso = sourceDir() + QStringLiteral("/tests/archive/motore/") + nome + QStringLiteral(".gz");
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), compresso});
    if (!gzip.waitForFinished(30000) || gzip.exitCode() != 0)
        return {};
    QDir().mkpath(cartella);
    const QString file = cartella + QLatin1Char('/') + nome;
    fixture::scrivi(file, gzip.readAllStandardOutput());
    return file;
}

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The file's tables and every column's type, as mdbtools reads its schema:
// the types the reader is asked to find, so that any column whose
// definition it took for damaged is named.
struct Schema {
    QStringList tabelle;
    QList<jet::TipiDelCampo> tipi;
    QSet<QString> binari; // "table.column" of long binary columns, which the reader leaves out
};

Schema schema(const QString &file)
{
    static const QHash<QString, dao::JetType> tipi{
        {QStringLiteral("Boolean"), dao::JetType::Boolean},   {QStringLiteral("Byte"), dao::JetType::Byte},
        {QStringLiteral("Integer"), dao::JetType::Integer},   {QStringLiteral("Long Integer"), dao::JetType::Long},
        {QStringLiteral("Currency"), dao::JetType::Currency}, {QStringLiteral("Single"), dao::JetType::Single},
        {QStringLiteral("Double"), dao::JetType::Double},     {QStringLiteral("DateTime"), dao::JetType::Date},
        {QStringLiteral("Text"), dao::JetType::Text},         {QStringLiteral("Memo/Hyperlink"), dao::JetType::Memo},
    };
    Schema s;
    s.tabelle = esegui(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}).split(QLatin1Char('\n'),
                                                                                            Qt::SkipEmptyParts);
    const QRegularExpression tabella(QStringLiteral("^CREATE TABLE \\[(.*)\\]"));
    const QRegularExpression colonna(QStringLiteral("^\\s*\\[(.*?)\\]\\s+(.*?)(\\s*\\(\\d+\\))?( NOT NULL)?,?\\s*$"));
    QString corrente;
    for (const QString &r : esegui(QStringLiteral("mdb-schema"), {file, QStringLiteral("access")}).split(QLatin1Char('\n'))) {
        if (const auto m = tabella.match(r); m.hasMatch()) {
            corrente = m.captured(1);
            continue;
        }
        const auto m = colonna.match(r);
        if (!m.hasMatch() || corrente.isEmpty())
            continue;
        const QString tipo = m.captured(2).trimmed();
        if (tipi.contains(tipo))
            s.tipi << jet::TipiDelCampo{corrente, m.captured(1), {tipi.value(tipo)}};
        else
            s.binari.insert(corrente + QLatin1Char('.') + m.captured(1));
    }
    return s;
}

// The rows of `tabella` of the work copy, in the order they were copied.
QList<QStringList> righeCopia(dao::Database &db, const QString &tabella, const QStringList &colonne)
{
    QList<QStringList> righe;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(tabella),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        QStringList r;
        for (const QString &c : colonne)
            r << fixture::Normale(rs->Fields(c));
        righe << r;
    }
    return righe;
}

class CopieDelMotore : public fixture::CopieDanneggiate
{
};

} // namespace

// Each file the engine wrote, every table read through the reader with
// every column's type asked for: nothing named (no table short of rows, no
// column's type or place taken for damaged), and every row, value by value
// in file order, as mdbtools reads it (long binary columns aside, which the
// program never reads).
TEST_F(CopieDelMotore, OgniTabellaDiUnFileDelMotoreSiLeggeComeLaLeggeMdbtools)
{
    for (const char *nome : {"testV1997.mdb", "test2V1997.mdb", "test2V2003.mdb", "delTestV1997.mdb",
                             "delTestV2003.mdb", "overflowTestV1997.mdb", "overflowTestV2003.mdb",
                             "testUnicodeCompV2003.mdb", "delColTestV2003.mdb", "trenta-jet4.mdb", "riempita-jet4.mdb",
                             "cancellata-jet4.mdb", "corta-jet4.mdb", "sinoprima-jet4.mdb", "cancellate-jet4.mdb",
                             "vissuto-reale-jet4.mdb", "vissuto-riempita-jet4.mdb", "vissuto-corta-jet4.mdb"}) {
        SCOPED_TRACE(nome);
        const QString file = scompatta(QString::fromLatin1(nome), dir.file(QStringLiteral("motore")));
        ASSERT_FALSE(file.isEmpty());
        const Schema s = schema(file);
        ASSERT_FALSE(s.tabelle.isEmpty());
        const QString copia = dir.file(QStringLiteral("copia-%1.db").arg(QLatin1String(nome)));
        QList<jet::RigheIlleggibili> perdite;
        jet::ControlloTipi tipi;
        tipi.attesi = s.tipi;
        jet::CopiaTabelle(file, copia, QStringLiteral("chiave"), s.tabelle, {}, &perdite, &tipi);
        for (const jet::RigheIlleggibili &p : perdite)
            ADD_FAILURE() << p.tabella.toStdString() << ": " << p.motivo().toStdString() << " "
                          << p.illeggibile.toStdString();
        for (const jet::TipoDanneggiato &d : tipi.danneggiati)
            ADD_FAILURE() << d.motivo().toStdString();
        auto db = dao::Database::open(copia, QStringLiteral("chiave"));
        for (const QString &t : s.tabelle) {
            SCOPED_TRACE(t.toStdString());
            const TabellaEsportata diretta = fixture::Esporta(file, t);
            QStringList colonne;
            for (const QString &c : diretta.colonne)
                if (!s.binari.contains(t + QLatin1Char('.') + c))
                    colonne << c;
            ASSERT_FALSE(colonne.isEmpty());
            const QList<QStringList> lette = righeCopia(*db, t, colonne);
            ASSERT_EQ(lette.size(), diretta.righe.size());
            for (qsizetype r = 0; r < lette.size(); ++r)
                for (qsizetype k = 0; k < colonne.size(); ++k)
                    EXPECT_EQ(lette[r][k],
                              fixture::Normale(diretta.righe[r].value(diretta.colonne.indexOf(colonne[k]))))
                        << "row " << r << " column " << colonne[k].toStdString();
        }
        db->close();
    }
}

// The earlier program's archive as the engine lays it out, the tests' 30
// cases and an archive that lived (cases closed with their rows left under
// their keys, a number given again, copies, a case deleted) (every Yes/No with
// no byte, or every Yes/No first; half the rows written before the upgrade
// chain added its fields, then rewritten and moved to other pages, or left
// short; a band typed and deleted again),
// found by the window's search and restored with "Ripristina" into an empty
// archive, then once more over the archive it made, whose cases were since
// left older (a case's movements and a band gone, every case last changed
// earlier): "con successo" both times, nothing named, every case as the copy
// holds it, the preferences the copy's. The texts of the case list are the
// program's own, made anew from each case.
TEST_F(CopieDelMotore, LArchivioDelProgrammaScrittoDalMotoreSiRipristinaConSuccesso)
{
    const QStringList giudicate{QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")};
    for (const char *nome : {"trenta-jet4.mdb", "riempita-jet4.mdb", "cancellata-jet4.mdb", "corta-jet4.mdb",
                             "sinoprima-jet4.mdb", "vissuto-reale-jet4.mdb", "vissuto-riempita-jet4.mdb",
                             "vissuto-corta-jet4.mdb"}) {
        const QString base = dir.file(QStringLiteral("disco-%1").arg(QLatin1String(nome)));
        const QString scompattato = scompatta(QString::fromLatin1(nome), cartellaCopie(base));
        ASSERT_FALSE(scompattato.isEmpty());
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        ASSERT_TRUE(QFile::rename(scompattato, copia));
        QHash<QString, TabellaEsportata> diretta;
        for (const QString &t : giudicate)
            diretta.insert(t, fixture::Esporta(copia, t));
        const TabellaEsportata preferenze = fixture::Esporta(copia, QStringLiteral("Preferenze"));
        const qsizetype pratiche = diretta.value(QStringLiteral("Dati")).righe.size();
        ASSERT_GT(pratiche, 0);
        ASSERT_EQ(preferenze.righe.size(), 1);
        svuotaArchivio();
        for (const bool sopra : {false, true}) {
            SCOPED_TRACE(std::string(nome) + (sopra ? " over the archive's older cases" : " into an empty archive"));
            if (sopra) {
                const QString prima = dao::nzString(diretta.value(QStringLiteral("Dati")).righe.value(0).value(
                    diretta.value(QStringLiteral("Dati")).colonne.indexOf(QStringLiteral("Chiave"))));
                dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?"), {dao::Variant(prima)});
                dbArchivio->Execute(QStringLiteral("DELETE * FROM Scaglioni WHERE IDScaglione = ?"),
                                    {dao::Variant(qint64(fixture::Conta(*dbArchivio, "Scaglioni") > 0
                                                             ? dbArchivio->OpenRecordset(QStringLiteral("SELECT MIN(IDScaglione) FROM Scaglioni"),
                                                                                         dao::RecordsetType::Snapshot)
                                                                   ->Fields(0)
                                                                   .toLong()
                                                             : 0))});
                dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
                dbArchivio->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'E'"));
            }
            const auto prima = sopra ? fixture::RigheDellArchivio(*dbArchivio, giudicate)
                                     : QHash<QString, QList<fixture::RigaTesto>>{};
            const QStringList fine = ripristinaDallaRicerca(base);
            EXPECT_EQ(fine, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
            const fixture::Giudizio g = fixture::Giudica(*dbArchivio, diretta, prima, fine.join(QLatin1Char('\n')));
            EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati"), pratiche);
            for (qsizetype k = 0; k < preferenze.colonne.size(); ++k)
                EXPECT_EQ(fixture::ValoriArchivio(*dbArchivio, QStringLiteral("Preferenze"), preferenze.colonne[k]),
                          QStringList{fixture::Normale(preferenze.righe[0].value(k))})
                    << preferenze.colonne[k].toStdString();
        }
    }
}
