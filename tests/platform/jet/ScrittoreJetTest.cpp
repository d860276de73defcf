// The test writer lays its copies out as the database engine does, so that
// every test of the Jet import runs on the layout real copies carry: a table
// made as one the engine made gets the engine's column entries; a Yes/No owns
// no byte of the row; a primary key lists every row in key order; the
// catalogue has the engine's rows; Jet 4 text is compressed; and, asked for,
// what a file that lived holds (rows shorter than their table, rows moved,
// rows deleted, columns dropped) is laid out as the engine lays it and read
// back by mdb-export value by value.

#include "support/JetWriter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>

using jetwriter::Colonna;
using jetwriter::Riga;
using jetwriter::Tabella;
using jetwriter::Tipo;
using jetwriter::Versione;

namespace
{

QString nomeVersione(Versione v)
{
    return v == Versione::Jet3 ? QStringLiteral("jet3") : QStringLiteral("jet4");
}

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return programma + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A table as mdb-export reads it (dates in ISO form, binary left out): the
// header, then one list of fields a row.
QList<QStringList> esporta(const QString &file, const QString &tabella)
{
    const QString testo =
        esegui(QStringLiteral("mdb-export"),
               {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-b"),
                QStringLiteral("strip"), QStringLiteral("-q"), QString(), QStringLiteral("-d"),
                QStringLiteral("\x1f"), QStringLiteral("-R"), QStringLiteral("\x1e"), file, tabella});
    QList<QStringList> righe;
    for (const QString &r : testo.split(QChar(0x1E), Qt::SkipEmptyParts))
        righe << r.split(QChar(0x1F));
    return righe;
}

// A written copy as bytes, read as the engine's format lays them.
struct Copia {
    Versione versione;
    QByteArray byte;
    bool jet3() const { return versione == Versione::Jet3; }
    int pagina() const { return jetwriter::DimensionePagina(versione); }
    int u8(qint64 at) const { return quint8(byte[at]); }
    int u16(qint64 at) const { return u8(at) | u8(at + 1) << 8; }
    quint32 u32(qint64 at) const { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; }
    quint32 be(qint64 at, int n) const
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | quint32(u8(at + i));
        return v;
    }
};

Copia leggi(const QString &file, Versione versione)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return {versione, f.readAll()};
}

// The page of a table's definition, as the catalogue gives it.
quint32 paginaDefinizione(const QString &file, const QString &tabella)
{
    const QList<QStringList> catalogo = esporta(file, QStringLiteral("MSysObjects"));
    for (const QStringList &r : catalogo)
        if (r.size() > 3 && r[2] == tabella && r[3] == QLatin1String("1"))
            return quint32(r[0].toLongLong()) & 0xFFFFFF;
    ADD_FAILURE() << tabella.toStdString() << " is not in the catalogue";
    return 0;
}

// A column entry, the fields of both versions.
struct VoceLetta {
    QString nome;
    int tipo, numero, variabile, ripetuto, opzioni, estese, offset, lunghezza, ordinamento, codePage, prima;
    quint32 magico;
};

struct DefinizioneLetta {
    int righe, prossima, variabili, colonne, logici, reali;
    QList<VoceLetta> voci;
    QList<int> colonneChiave;
    quint32 radice = 0;
    int opzioniIndice = 0;
};

// A definition that fits its page.
DefinizioneLetta leggiDefinizione(const Copia &c, quint32 pagina)
{
    const qint64 p = qint64(pagina) * c.pagina();
    const int blocco = c.jet3() ? 20 : 40; // the table type, then the counts
    DefinizioneLetta d;
    d.righe = int(c.u32(p + (c.jet3() ? 12 : 16)));
    d.prossima = c.u16(p + blocco + 1);
    d.variabili = c.u16(p + blocco + 3);
    d.colonne = c.u16(p + blocco + 5);
    d.logici = int(c.u32(p + blocco + 7));
    d.reali = int(c.u32(p + blocco + 11));
    qint64 pos = p + (c.jet3() ? 43 : 63) + qint64(d.reali) * (c.jet3() ? 8 : 12);
    for (int i = 0; i < d.colonne; ++i, pos += c.jet3() ? 18 : 25) {
        VoceLetta v{};
        v.tipo = c.u8(pos);
        const qint64 n = pos + (c.jet3() ? 1 : 5);
        v.numero = c.u16(n);
        v.variabile = c.u16(n + 2);
        v.ripetuto = c.u16(n + 4);
        if (c.jet3()) {
            v.prima = c.u16(pos + 7);
            v.ordinamento = c.u16(pos + 9);
            v.codePage = c.u16(pos + 11);
            v.opzioni = c.u8(pos + 13);
        } else {
            v.magico = c.u32(pos + 1);
            v.ordinamento = c.u16(pos + 11);
            v.opzioni = c.u8(pos + 15);
            v.estese = c.u8(pos + 16);
        }
        v.offset = c.u16(pos + (c.jet3() ? 14 : 21));
        v.lunghezza = c.u16(pos + (c.jet3() ? 16 : 23));
        d.voci << v;
    }
    for (VoceLetta &v : d.voci) {
        const int n = c.jet3() ? c.u8(pos) : c.u16(pos);
        pos += c.jet3() ? 1 : 2;
        const QByteArray nome = c.byte.mid(pos, n);
        v.nome = c.jet3() ? QString::fromLatin1(nome)
                          : QString::fromUtf16(reinterpret_cast<const char16_t *>(nome.constData()), n / 2);
        pos += n;
    }
    if (d.reali > 0) {
        pos += c.jet3() ? 0 : 4;
        for (int i = 0; i < 10; ++i, pos += 3)
            if (c.u16(pos) != 0xFFFF)
                d.colonneChiave << c.u16(pos);
        d.radice = c.u32(pos + 4);
        d.opzioniIndice = c.u8(pos + (c.jet3() ? 8 : 12));
    }
    return d;
}

// A place of a data page's list: its raw offset (flags in the top bits) and
// the bytes it holds.
struct Posto {
    quint32 pagina;
    int indice;
    int offset;
    QByteArray byte;
};

QList<Posto> posti(const Copia &c, quint32 definizione)
{
    QList<Posto> out;
    const int conto = c.jet3() ? 8 : 12;
    for (qint64 pg = 1; pg < c.byte.size() / c.pagina(); ++pg) {
        const qint64 p = pg * c.pagina();
        if (c.u8(p) != 0x01 || c.u32(p + 4) != definizione)
            continue;
        int fine = c.pagina();
        for (int i = 0; i < c.u16(p + conto); ++i) {
            const int offset = c.u16(p + conto + 2 + 2 * i);
            const int inizio = std::min(offset & 0x1FFF, fine);
            out << Posto{quint32(pg), i, offset, c.byte.mid(p + inizio, fine - inizio)};
            fine = inizio;
        }
    }
    return out;
}

// The primary index's entries, leaf by leaf from the first: the key and the
// row's page and place.
struct VoceChiave {
    QByteArray chiave;
    quint32 pagina;
    int posto;
};

QList<VoceChiave> vociIndice(const Copia &c, quint32 radice, bool *nodi)
{
    const int maschera = c.jet3() ? 22 : 27, voci = c.jet3() ? 248 : 480, collegamenti = c.jet3() ? 8 : 12;
    // Where each entry of a page ends, from the page's mask.
    const auto fini = [&](qint64 p) {
        QList<int> f;
        for (int i = 0; i < voci - maschera; ++i)
            for (int b = 0; b < 8; ++b)
                if (c.u8(p + maschera + i) & (1 << b))
                    f << i * 8 + b;
        return f;
    };
    *nodi = false;
    quint32 pagina = radice;
    // Down the first child of every node (its tail, when it lists no entry).
    while (c.u8(qint64(pagina) * c.pagina()) == 0x03) {
        *nodi = true;
        const qint64 p = qint64(pagina) * c.pagina();
        const QList<int> f = fini(p);
        pagina = f.isEmpty() ? c.u32(p + collegamenti + 8) : c.be(p + voci + f[0] - 4, 4);
    }
    QList<VoceChiave> out;
    while (pagina != 0) {
        const qint64 p = qint64(pagina) * c.pagina();
        EXPECT_EQ(c.u8(p), 0x04) << "a leaf";
        int inizio = 0;
        for (const int fine : fini(p)) {
            const qint64 e = p + voci + inizio;
            out << VoceChiave{c.byte.mid(e, fine - inizio - 4), c.be(e + fine - inizio - 4, 3),
                              c.u8(e + fine - inizio - 1)};
            inizio = fine;
        }
        pagina = c.u32(p + collegamenti + 4);
    }
    return out;
}

class ScrittoreJet : public ::testing::TestWithParam<Versione>
{
  protected:
    QString scrivi(const QString &nome, const QList<Tabella> &tabelle)
    {
        const QString file =
            dir.file(nome + QLatin1Char('-') + nomeVersione(GetParam()) + QStringLiteral(".mdb"));
        EXPECT_TRUE(jetwriter::ScriviJet(file, tabelle, GetParam()));
        return file;
    }
    bool jet3() const { return GetParam() == Versione::Jet3; }
    TempDir dir;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Versioni, ScrittoreJet, ::testing::Values(Versione::Jet3, Versione::Jet4),
                         [](const auto &info) { return nomeVersione(info.param).toStdString(); });

// The first twelve columns of a table the engine made (MSP_PROJECTS of the
// Jackcess project's test2V1997.mdb and test2V2003.mdb), written by the test
// writer: every entry as the engine's. A Yes/No has offset 0 and the next
// fixed column starts where the previous one that owns bytes ends; a fixed
// column counts the variable ones before it; every column carries the sort
// order (and on Jet 3 the code page); a Jet 4 text is flagged for
// compression, as in the tables Jet 4 made itself (DateTestDatabase.mdb,
// delTestV2003.mdb; test2V2003's came over from Jet 3 unflagged). Where a
// variable column's entry has a fixed offset the engine leaves whatever it
// had there, the writer 0.
TEST_P(ScrittoreJet, VociComeNellaTabellaDelMotore)
{
    struct Attesa {
        const char *nome;
        Tipo tipo;
        int caratteri, variabile, offset, lunghezza3, lunghezza4;
    };
    const Attesa attese[] = {
        {"PROJ_ID", Tipo::Lungo, 0, 0, 0, 4, 4},
        {"PROJ_NAME", Tipo::Testo, 255, 0, 0, 255, 510},
        {"PROJ_PROP_AUTHOR", Tipo::Memo, 0, 1, 0, 0, 0},
        {"PROJ_OPT_CALC_ACT_COSTS", Tipo::SiNo, 0, 2, 0, 1, 1},
        {"PROJ_PROP_CATEGORY", Tipo::Memo, 0, 2, 0, 0, 0},
        {"PROJ_PROP_COMPANY", Tipo::Memo, 0, 3, 0, 0, 0},
        {"PROJ_OPT_CRITICAL_SLACK_LIMIT", Tipo::Lungo, 0, 4, 4, 4, 4},
        {"PROJ_OPT_CURRENCY_DIGITS", Tipo::Intero, 0, 4, 8, 2, 2},
        {"PROJ_OPT_CURRENCY_POSITION", Tipo::Intero, 0, 4, 10, 2, 2},
        {"PROJ_OPT_CURRENCY_SYMBOL", Tipo::Testo, 20, 4, 0, 20, 40},
        {"PROJ_OPT_NEW_ARE_EFFORT_DRIVEN", Tipo::SiNo, 0, 5, 0, 1, 1},
        {"PROJ_INFO_CURRENT_DATE", Tipo::DataOra, 0, 5, 12, 8, 8},
    };
    Tabella t{QStringLiteral("MSP_PROJECTS"), {}, {}};
    Riga r;
    for (const Attesa &a : attese) {
        t.colonne << Colonna{QString::fromLatin1(a.nome), a.tipo, a.caratteri};
        r << QVariant();
    }
    t.righe << r;
    const QString file = scrivi(QStringLiteral("voci"), {t});
    const Copia c = leggi(file, GetParam());
    const DefinizioneLetta d = leggiDefinizione(c, paginaDefinizione(file, t.nome));
    EXPECT_EQ(d.righe, 1);
    EXPECT_EQ(d.prossima, 12);
    EXPECT_EQ(d.variabili, 5);
    ASSERT_EQ(d.colonne, 12);
    for (int i = 0; i < 12; ++i) {
        const Attesa &a = attese[i];
        const VoceLetta &v = d.voci[i];
        SCOPED_TRACE(a.nome);
        const bool variabile = a.tipo == Tipo::Testo || a.tipo == Tipo::Memo;
        EXPECT_EQ(v.nome, QString::fromLatin1(a.nome));
        EXPECT_EQ(v.tipo, int(a.tipo));
        EXPECT_EQ(v.numero, i);
        EXPECT_EQ(v.ripetuto, i);
        EXPECT_EQ(v.variabile, a.variabile);
        EXPECT_EQ(v.opzioni, variabile ? 0x02 : 0x03);
        if (!variabile) {
            EXPECT_EQ(v.offset, a.offset);
        }
        EXPECT_EQ(v.lunghezza, jet3() ? a.lunghezza3 : a.lunghezza4);
        EXPECT_EQ(v.ordinamento, 0x409);
        if (jet3()) {
            EXPECT_EQ(v.prima, 1);
            EXPECT_EQ(v.codePage, 1252);
        } else {
            EXPECT_EQ(v.magico, 0x0659u);
            EXPECT_EQ(v.estese, a.tipo == Tipo::Testo ? 0x01 : 0x00);
        }
    }
}

// A Yes/No is its row's null-mask bit and owns no byte: a row of a Long,
// two Yes/No, an Integer and a Yes/No is the column count, the Long, the
// Integer and the mask, and mdb-export reads every value (a Null Yes/No as
// false).
TEST_P(ScrittoreJet, UnSiNoNonHaByteNellaRiga)
{
    Tabella t{QStringLiteral("Bit"),
              {{QStringLiteral("Numero"), Tipo::Lungo},
               {QStringLiteral("Primo"), Tipo::SiNo},
               {QStringLiteral("Secondo"), Tipo::SiNo},
               {QStringLiteral("Anno"), Tipo::Intero},
               {QStringLiteral("Terzo"), Tipo::SiNo}},
              {Riga{5, true, false, 2008, true}, Riga{QVariant(), QVariant(), true, QVariant(), QVariant()}}};
    const QString file = scrivi(QStringLiteral("bit"), {t});
    const Copia c = leggi(file, GetParam());
    const QList<Posto> p = posti(c, paginaDefinizione(file, t.nome));
    ASSERT_EQ(p.size(), 2);
    const QByteArray conto = jet3() ? QByteArray("\x05", 1) : QByteArray("\x05\x00", 2);
    EXPECT_EQ(p[0].byte.toHex().toStdString(),
              (conto + QByteArray("\x05\x00\x00\x00\xD8\x07\x1B", 7)).toHex().toStdString());
    EXPECT_EQ(p[1].byte.toHex().toStdString(),
              (conto + QByteArray(6, '\0') + QByteArray("\x04", 1)).toHex().toStdString());
    const QList<QStringList> letta = esporta(file, t.nome);
    ASSERT_EQ(letta.size(), 3);
    EXPECT_EQ(letta[1], (QStringList{"5", "1", "0", "2008", "1"}));
    EXPECT_EQ(letta[2], (QStringList{"", "0", "1", "", "0"}));
}

// The catalogue holds what the engine puts in a fresh database (its
// containers, the database's own object, the system tables, each with the
// engine's ids, parents, types and flags), then the tables in their order,
// each with the page of its definition as its id.
TEST_P(ScrittoreJet, CatalogoDelMotore)
{
    const Tabella uno{
        QStringLiteral("Dati"), {{QStringLiteral("Chiave"), Tipo::Testo, 15}}, {Riga{QStringLiteral("K")}}};
    const Tabella due{QStringLiteral("ScalTot"), {{QStringLiteral("Importo"), Tipo::Doppio}}, {}};
    const QString file = scrivi(QStringLiteral("catalogo"), {uno, due});
    const QList<QStringList> righe = esporta(file, QStringLiteral("MSysObjects"));
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe[0].mid(0, 8),
              (QStringList{"Id", "ParentId", "Name", "Type", "DateCreate", "DateUpdate", "Owner", "Flags"}));
    EXPECT_EQ(righe[0].size(), 17) << "the engine's seventeen columns";
    struct Oggetto {
        QString id, genitore, nome, tipo, opzioni;
    };
    const QList<Oggetto> attesi = {
        {"251658241", "251658240", "Tables", "3", "-2147483648"},
        {"251658242", "251658240", "Databases", "3", "-2147483648"},
        {"251658243", "251658240", "Relationships", "3", "-2147483648"},
        {"268435456", "251658242", "MSysDb", "2", "-2147483648"},
        {"2", "251658241", "MSysObjects", "1", "-2147483648"},
        {"", "251658241", "MSysACEs", "1", "-2147483648"},
        {"", "251658241", "MSysQueries", "1", "-2147483648"},
        {"", "251658241", "MSysRelationships", "1", "-2147483648"},
        {"", "251658241", "Dati", "1", "0"},
        {"", "251658241", "ScalTot", "1", "0"},
    };
    ASSERT_EQ(righe.size(), attesi.size() + 1);
    const Copia c = leggi(file, GetParam());
    for (qsizetype i = 0; i < attesi.size(); ++i) {
        const QStringList &r = righe[i + 1];
        SCOPED_TRACE(attesi[i].nome.toStdString());
        if (!attesi[i].id.isEmpty()) {
            EXPECT_EQ(r[0], attesi[i].id);
        }
        EXPECT_EQ(r[1], attesi[i].genitore);
        EXPECT_EQ(r[2], attesi[i].nome);
        EXPECT_EQ(r[3], attesi[i].tipo);
        EXPECT_EQ(r[7], attesi[i].opzioni);
        if (r[3] == QLatin1String("1")) {
            EXPECT_EQ(c.u8(r[0].toLongLong() * c.pagina()), 0x02) << "the id is the definition's page";
        }
    }
    EXPECT_EQ(esegui(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}),
              QStringLiteral("Dati\nScalTot\n"));
    EXPECT_EQ(esporta(file, QStringLiteral("Dati")).value(1), QStringList{"K"});
}

// A primary key lists every live row once, in key order, each entry the key
// as the engine encodes it (0x7F, then each value big-endian with a signed
// type's sign bit flipped) and the row's place, whose values are that key;
// more rows than a leaf holds go on several leaves under a node.
TEST_P(ScrittoreJet, ChiavePrimariaInOrdine)
{
    Tabella t{QStringLiteral("Dati"),
              {{QStringLiteral("Anno"), Tipo::Intero},
               {QStringLiteral("Causale"), Tipo::Testo, 50},
               {QStringLiteral("Numero"), Tipo::Lungo},
               {QStringLiteral("Tipo"), Tipo::Byte}},
              {}};
    for (int i = 0; i < 700; ++i)
        t.righe << Riga{1990 + (i * 37) % 31, QStringLiteral("riga %1").arg(i),
                        qint64((i * 7919) % 1000) - 500, i % 3};
    t.chiavePrimaria = {QStringLiteral("Anno"), QStringLiteral("Numero"), QStringLiteral("Tipo")};
    t.cancellate = {0, 1, 350, 699};
    const QString file = scrivi(QStringLiteral("chiave"), {t});
    const Copia c = leggi(file, GetParam());
    const quint32 pagina = paginaDefinizione(file, t.nome);
    const DefinizioneLetta d = leggiDefinizione(c, pagina);
    EXPECT_EQ(d.righe, 696);
    EXPECT_EQ(d.logici, 1);
    ASSERT_EQ(d.reali, 1);
    EXPECT_EQ(d.colonneChiave, (QList<int>{0, 2, 3}));
    EXPECT_EQ(d.opzioniIndice, jet3() ? 0x09 : 0x89) << "unique and required";

    bool nodi = false;
    const QList<VoceChiave> voci = vociIndice(c, d.radice, &nodi);
    EXPECT_TRUE(nodi) << "700 rows are more than a leaf holds";
    QMap<QPair<quint32, int>, QByteArray> righe;
    for (const Posto &p : posti(c, pagina))
        if ((p.offset & 0xC000) == 0)
            righe.insert({p.pagina, p.indice}, p.byte);
    ASSERT_EQ(voci.size(), 696);
    const int conto = jet3() ? 1 : 2;
    for (qsizetype i = 0; i < voci.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(voci[i - 1].chiave, voci[i].chiave) << i;
        }
        const QByteArray riga = righe.value({voci[i].pagina, voci[i].posto});
        ASSERT_FALSE(riga.isEmpty()) << "entry " << i << " names no row";
        // Anno at 0, Numero at 2, Tipo at 6 of the fixed part.
        const auto be = [&](int da, int n, bool segno) {
            QByteArray b;
            for (int k = n - 1; k >= 0; --k)
                b.append(riga[conto + da + k]);
            if (segno)
                b[0] = char(quint8(b[0]) ^ 0x80);
            return b;
        };
        const QByteArray attesa = QByteArray(1, '\x7F') + be(0, 2, true) + QByteArray(1, '\x7F') +
                                  be(2, 4, true) + QByteArray(1, '\x7F') + be(6, 1, false);
        EXPECT_EQ(voci[i].chiave.toHex().toStdString(), attesa.toHex().toStdString()) << i;
    }
}

// Jet 4 text takes the engine's compressed form where it is shorter: 0xFF
// 0xFE, a byte a character, a 0x00 around what needs two; text the form
// cannot hold (a character with a zero byte) stays two bytes a character.
// Jet 3 text is in code page 1252. mdb-export reads every one back.
TEST_P(ScrittoreJet, TestoComeLoScriveIlMotore)
{
    struct Caso {
        QString testo;
        QByteArray jet4, jet3;
    };
    const QList<Caso> casi = {
        {QStringLiteral("abc"), QByteArray::fromHex("fffe616263"), "abc"},
        {QStringLiteral("ab"), QByteArray::fromHex("61006200"), "ab"},
        {QStringLiteral("Società"), QByteArray::fromHex("fffe536f63696574e0"), "Societ\xE0"},
        {QStringLiteral("€"), QByteArray::fromHex("ac20"), "\x80"},
        {QStringLiteral("prezzo € 10"), QByteArray::fromHex("fffe7072657a7a6f2000ac2000203130"),
         "prezzo \x80 10"},
        {QStringLiteral("Мир"), QByteArray::fromHex("1c0438044004"), "???"},
        {QStringLiteral("Āx abc"), QByteArray::fromHex("000178002000610062006300"), "?x abc"},
    };
    Tabella t{QStringLiteral("Testi"), {{QStringLiteral("Testo"), Tipo::Testo, 100}}, {}};
    for (const Caso &c : casi)
        t.righe << Riga{c.testo};
    const QString file = scrivi(QStringLiteral("testi"), {t});
    const Copia c = leggi(file, GetParam());
    const QList<Posto> p = posti(c, paginaDefinizione(file, t.nome));
    const QList<QStringList> letta = esporta(file, t.nome);
    ASSERT_EQ(p.size(), casi.size());
    ASSERT_EQ(letta.size(), casi.size() + 1);
    for (qsizetype i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].testo.toStdString());
        // The row: the column count, the text, its end, its offset, one
        // variable column (one byte each on Jet 3, two on Jet 4), the mask.
        const int testa = jet3() ? 1 : 2;
        const QByteArray dato = p[i].byte.mid(testa, p[i].byte.size() - testa - (jet3() ? 4 : 7));
        EXPECT_EQ(dato.toHex().toStdString(), (jet3() ? casi[i].jet3 : casi[i].jet4).toHex().toStdString());
        if (!jet3()) {
            EXPECT_EQ(letta[i + 1].value(0), casi[i].testo);
        }
    }
}

// Columns added to a table that held rows: those rows keep the columns they
// had (fewer in the row than the table has), and mdb-export gives the added
// ones as Null, a Yes/No as false; the added columns take the next numbers
// and places, and the later rows hold them all.
TEST_P(ScrittoreJet, RigheCorteDopoColonneAggiunte)
{
    Tabella t{QStringLiteral("Dati"),
              {{QStringLiteral("Numero"), Tipo::Lungo},
               {QStringLiteral("Chiave"), Tipo::Testo, 15},
               {QStringLiteral("Euro"), Tipo::SiNo},
               {QStringLiteral("TassoUsura"), Tipo::Valuta},
               {QStringLiteral("Rendistato"), Tipo::SiNo},
               {QStringLiteral("Categoria"), Tipo::Testo, 100},
               {QStringLiteral("Annotazioni"), Tipo::Memo}},
              {}};
    for (int i = 0; i < 6; ++i)
        t.righe << Riga{i,
                        QStringLiteral("K%1").arg(i),
                        i % 2 == 0,
                        12.5 + i,
                        true,
                        QStringLiteral("cat %1").arg(i),
                        QStringLiteral("nota %1").arg(i)};
    t.colonneIniziali = 3;
    t.righeIniziali = 3;
    const QString file = scrivi(QStringLiteral("corte"), {t});
    const Copia c = leggi(file, GetParam());
    const quint32 pagina = paginaDefinizione(file, t.nome);
    const DefinizioneLetta d = leggiDefinizione(c, pagina);
    ASSERT_EQ(d.colonne, 7);
    EXPECT_EQ(d.voci[3].numero, 3);
    EXPECT_EQ(d.voci[3].offset, 4) << "the next fixed place";
    EXPECT_EQ(d.voci[4].offset, 0);
    EXPECT_EQ(d.voci[5].variabile, 1) << "the next variable index";
    const QList<Posto> p = posti(c, pagina);
    ASSERT_EQ(p.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const int colonne = jet3() ? quint8(p[i].byte[0]) : quint8(p[i].byte[0]) | quint8(p[i].byte[1]) << 8;
        EXPECT_EQ(colonne, i < 3 ? 3 : 7) << "the columns row " << i << " holds";
    }
    const QList<QStringList> letta = esporta(file, t.nome);
    ASSERT_EQ(letta.size(), 7);
    for (int i = 0; i < 6; ++i) {
        const QString pari = i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        const QStringList attesa =
            i < 3 ? QStringList{QString::number(i), QStringLiteral("K%1").arg(i), pari, "", "0", "", ""}
                  : QStringList{QString::number(i),
                                QStringLiteral("K%1").arg(i),
                                pari,
                                QStringLiteral("%1.5000").arg(12 + i),
                                "1",
                                QStringLiteral("cat %1").arg(i),
                                QStringLiteral("nota %1").arg(i)};
        EXPECT_EQ(letta[i + 1], attesa) << i;
    }
}

// The same rows updated afterwards with the added columns' values: a row
// whose page has no room for what it grew moves to another page, flagged
// 0x8000 there, and its place keeps a pointer to it flagged 0x4000 (its new
// place's number, then its page in three bytes); mdb-export gives every row
// once, whole.
TEST_P(ScrittoreJet, RigheRiscritteSpostate)
{
    Tabella t{QStringLiteral("Dati"),
              {{QStringLiteral("Numero"), Tipo::Lungo},
               {QStringLiteral("Causale"), Tipo::Testo, 255},
               {QStringLiteral("Creditore"), Tipo::Testo, 255}},
              {}};
    // Rows of some 260 bytes fill their pages, each growing by 100 when
    // updated.
    for (int i = 0; i < 40; ++i)
        t.righe << Riga{i, QString(QLatin1Char('a' + i % 26)).repeated(250),
                        QStringLiteral("creditore %1").arg(i).repeated(10).left(100)};
    t.colonneIniziali = 2;
    t.righeIniziali = 30;
    t.righeVecchie = jetwriter::RigheVecchie::Riscritte;
    const QString file = scrivi(QStringLiteral("spostate"), {t});
    const Copia c = leggi(file, GetParam());
    const QList<Posto> p = posti(c, paginaDefinizione(file, t.nome));
    int puntatori = 0;
    for (const Posto &q : p) {
        if ((q.offset & 0xC000) != 0x4000)
            continue;
        ++puntatori;
        ASSERT_GE(q.byte.size(), 4);
        const quint32 dove = quint8(q.byte[1]) | quint8(q.byte[2]) << 8 | quint32(quint8(q.byte[3])) << 16;
        const auto spostata = std::find_if(p.cbegin(), p.cend(), [&](const Posto &s) {
            return s.pagina == dove && s.indice == quint8(q.byte[0]);
        });
        ASSERT_NE(spostata, p.cend());
        EXPECT_NE(spostata->pagina, q.pagina);
        EXPECT_EQ(spostata->offset & 0xC000, 0x8000);
    }
    EXPECT_GT(puntatori, 0) << "no row moved";
    QList<QStringList> letta = esporta(file, t.nome);
    ASSERT_EQ(letta.size(), 41);
    letta.removeFirst();
    std::sort(letta.begin(), letta.end(),
              [](const QStringList &a, const QStringList &b) { return a[0].toInt() < b[0].toInt(); });
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(letta[i],
                  (QStringList{QString::number(i), t.righe[i][1].toString(), t.righe[i][2].toString()}))
            << i;
}

// Rows deleted: each keeps its place in its page's list, flagged 0xC000,
// with no bytes (the offset of the place before it, the page's end for the
// first place); the table counts them no more and mdb-export gives the
// others.
TEST_P(ScrittoreJet, RigheCancellate)
{
    Tabella t{QStringLiteral("Scaglioni"),
              {{QStringLiteral("IDScaglione"), Tipo::Lungo},
               {QStringLiteral("Chiave"), Tipo::Testo, 15},
               {QStringLiteral("Nota"), Tipo::Memo}},
              {}};
    for (int i = 0; i < 10; ++i)
        t.righe << Riga{i + 1, QStringLiteral("K%1").arg(i), QString(QLatin1Char('n')).repeated(i * 40)};
    t.chiavePrimaria = {QStringLiteral("IDScaglione")};
    t.cancellate = {0, 4, 5, 9};
    const QString file = scrivi(QStringLiteral("cancellate"), {t});
    const Copia c = leggi(file, GetParam());
    const quint32 pagina = paginaDefinizione(file, t.nome);
    const QList<Posto> p = posti(c, pagina);
    ASSERT_EQ(p.size(), 10);
    const int fine = c.pagina();
    for (int i = 0; i < 10; ++i) {
        const bool via = t.cancellate.contains(i);
        EXPECT_EQ(p[i].offset & 0xC000, via ? 0xC000 : 0) << i;
        EXPECT_EQ(p[i].byte.isEmpty(), via) << i;
        if (via) {
            EXPECT_EQ(p[i].offset & 0x1FFF, i == 0 ? fine : p[i - 1].offset & 0x1FFF) << i;
        }
    }
    EXPECT_EQ(leggiDefinizione(c, pagina).righe, 6);
    const QList<QStringList> letta = esporta(file, t.nome);
    QStringList numeri;
    for (qsizetype i = 1; i < letta.size(); ++i)
        numeri << letta[i][0];
    EXPECT_EQ(numeri, (QStringList{"2", "3", "4", "7", "8", "9"}));
    EXPECT_EQ(letta.value(6).value(2), QString(QLatin1Char('n')).repeated(320));
}

// Columns dropped: the others keep their numbers and places, with the gaps
// the dropped ones leave (the next column number and the count of variable
// columns above what the entries list), and mdb-export reads them.
TEST_P(ScrittoreJet, ColonneScartate)
{
    Tabella t{
        QStringLiteral("Dati"),
        {{QStringLiteral("Numero"), Tipo::Lungo},
         {QStringLiteral("Vecchia"), Tipo::Singolo, 50, true},
         {QStringLiteral("Chiave"), Tipo::Testo, 15},
         {QStringLiteral("Tolta"), Tipo::Testo, 20, true},
         {QStringLiteral("Capitale"), Tipo::Doppio},
         {QStringLiteral("Causale"), Tipo::Testo, 50}},
        {Riga{7, 1.5, QStringLiteral("K7"), QStringLiteral("via"), 1000.25, QStringLiteral("Fattura")}}};
    const QString file = scrivi(QStringLiteral("scartate"), {t});
    const Copia c = leggi(file, GetParam());
    const DefinizioneLetta d = leggiDefinizione(c, paginaDefinizione(file, t.nome));
    EXPECT_EQ(d.prossima, 6);
    EXPECT_EQ(d.variabili, 3);
    ASSERT_EQ(d.colonne, 4);
    EXPECT_EQ(d.voci[1].numero, 2);
    EXPECT_EQ(d.voci[2].numero, 4);
    EXPECT_EQ(d.voci[2].offset, 8) << "after the dropped Single's four bytes";
    EXPECT_EQ(d.voci[3].variabile, 2);
    const QList<QStringList> letta = esporta(file, t.nome);
    ASSERT_EQ(letta.size(), 2);
    EXPECT_EQ(letta[0], (QStringList{"Numero", "Chiave", "Capitale", "Causale"}));
    EXPECT_EQ(letta[1], (QStringList{"7", "K7", "1000.25", "Fattura"}));
}
