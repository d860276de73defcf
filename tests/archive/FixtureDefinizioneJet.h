#pragma once
// The Windows program's copies as bytes, for the tests that damage them
// where a disk does: a column's entry in its table's definition (its type,
// its numbers, its flags, its place among the fixed columns, its length),
// a data page's count of rows, a row. And the same copy as another program
// reads it (mdb-export, the direct read), every value as text that compares
// with what the restore brought into the archive.

#include "FixtureCopieDanneggiate.h"

#include "startup/schema/Schema.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

namespace fixture
{

// Where the parts of a definition lie in a Jet file: the table's block, an
// entry per index the table holds, then one entry per column in the
// layout's order, then the names.
struct FormatoJet {
    bool jet3;
    int dimensione;
    int primaColonna, voce;
    int numero, variabile, secondoNumero, opzioni, fisso, lunghezza;
    int contoTabella, contoPagina;
    explicit FormatoJet(jetwriter::Versione v)
        : jet3(v == jetwriter::Versione::Jet3), dimensione(jetwriter::DimensionePagina(v)),
          primaColonna(jet3 ? 43 : 63), voce(jet3 ? 18 : 25), numero(jet3 ? 1 : 5), variabile(jet3 ? 3 : 7),
          secondoNumero(jet3 ? 5 : 9), opzioni(jet3 ? 13 : 15), fisso(jet3 ? 14 : 21), lunghezza(jet3 ? 16 : 23),
          contoTabella(jet3 ? 12 : 16), contoPagina(jet3 ? 8 : 12)
    {
    }
    // Where the entry of the `indice`-th column of the definition on page
    // `pagina` of `byte` begins: past the table's block and its indexes'
    // entries (8 bytes each on Jet 3, 12 on Jet 4).
    qint64 voceColonna(const QByteArray &byte, qint64 pagina, int indice) const
    {
        const qint64 inizio = pagina * dimensione;
        const qint64 dove = inizio + (jet3 ? 31 : 51);
        const qint64 indici = quint8(byte[dove]) | (quint8(byte[dove + 1]) << 8) | (quint8(byte[dove + 2]) << 16) |
                              (qint64(quint8(byte[dove + 3])) << 24);
        return inizio + primaColonna + indici * (jet3 ? 8 : 12) + qint64(voce) * indice;
    }
    // A text as a row holds it, its characters' bytes: one a character on
    // Jet 3; on Jet 4 compressed as the engine stores it where that is
    // shorter (after the two bytes that mark it, a byte a character), two
    // bytes a character otherwise.
    QByteArray valore(const QString &t) const
    {
        const bool unByte =
            std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 0xFF; });
        if (!jet3 && !(unByte && t.size() > 2))
            return nome(t);
        QByteArray b;
        for (const QChar c : t)
            b.append(char(c.unicode()));
        return b;
    }
    // Bytes a character of `t` takes in a row (valore).
    int byteCarattere(const QString &t) const { return int(valore(t).size() / std::max<qsizetype>(t.size(), 1)); }
    // A column's name as the definition writes it.
    QByteArray nome(const QString &n) const
    {
        QByteArray b;
        for (const QChar c : n) {
            b.append(char(c.unicode()));
            if (!jet3)
                b.append('\0');
        }
        return b;
    }
};

// A field only the table has, by which its definition is found.
inline QString SegnoTabella(const QString &tabella)
{
    if (tabella == QLatin1String("Dati"))
        return QStringLiteral("Creditore");
    if (tabella == QLatin1String("ScalTot"))
        return QStringLiteral("AnticipoE");
    if (tabella == QLatin1String("Scaglioni"))
        return QStringLiteral("ImportoMinimoE");
    if (tabella == QLatin1String("RaccoltaInformazioni"))
        return QStringLiteral("Pannello");
    return QStringLiteral("SimboloEuro");
}

// A Jet copy of the writer as bytes.
struct CopiaJet {
    jetwriter::Versione versione;
    FormatoJet f;
    QByteArray byte;
    CopiaJet(jetwriter::Versione v, QByteArray b) : versione(v), f(v), byte(std::move(b)) {}

    // The page of `tabella`'s definition; -1 when it is not found.
    qint64 definizione(const QString &tabella) const
    {
        const QByteArray segno = f.nome(SegnoTabella(tabella));
        for (qint64 p = 3; p < byte.size() / f.dimensione; ++p)
            if (byte[p * f.dimensione] == '\x02' && byte.mid(p * f.dimensione, f.dimensione).indexOf(segno) >= 0)
                return p;
        return -1;
    }
    // Where the entry of column `campo` of `tabella` begins; -1 when not found.
    qint64 voce(const QString &tabella, const QString &campo) const
    {
        const qint64 pagina = definizione(tabella);
        const auto campi = DefinizioneTabella(tabella).fields;
        for (qsizetype i = 0; i < campi.size() && pagina >= 0; ++i)
            if (campi[i].name == campo)
                return f.voceColonna(byte, pagina, int(i));
        return -1;
    }
    int leggi16(qint64 dove) const { return quint8(byte[dove]) | (quint8(byte[dove + 1]) << 8); }
    void scrivi16(qint64 dove, int valore)
    {
        byte[dove] = char(valore & 0xFF);
        byte[dove + 1] = char((valore >> 8) & 0xFF);
    }
    // The data pages of `tabella`, in file order, each with the rows it lists.
    QList<PaginaJet> pagine(const QString &tabella) const
    {
        return pagineDati(byte, versione).value(quint32(definizione(tabella)));
    }
    // Where the count of rows of a data page lies.
    qint64 contoPagina(qint64 pagina) const { return pagina * f.dimensione + f.contoPagina; }
};

// A value as the comparisons write it: numbers with four decimals (a
// Yes/No as 1 or 0; -0 as 0, which is the same figure), dates to the
// second, text as it is, Null empty.
inline QString Normale(const QString &testo)
{
    bool numero = false;
    const double d = testo.toDouble(&numero);
    return numero ? QString::number(d + 0.0, 'f', 4) : testo;
}

inline QString Normale(const dao::Variant &v)
{
    if (v.isNull())
        return QString();
    if (v.type() == dao::VarType::Text)
        return Normale(v.toString());
    if (v.type() == dao::VarType::Boolean)
        return Normale(QString::number(v.toBool() ? 1 : 0));
    if (v.isDate())
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.isNumeric())
        return QString::number(v.toDouble() + 0.0, 'f', 4);
    return Normale(v.toString());
}

// A table of a Jet file as mdb-export reads it: its columns and its rows,
// as text.
struct TabellaEsportata {
    QStringList colonne;
    QList<QStringList> righe;
    // The values of `colonna` in every row as Normale writes them, sorted.
    QStringList valori(const QString &colonna) const
    {
        QStringList v;
        const qsizetype k = colonne.indexOf(colonna);
        for (const QStringList &r : righe)
            v << Normale(k >= 0 ? r.value(k) : QString());
        v.sort();
        return v;
    }
};

inline TabellaEsportata Esporta(const QString &file, const QString &tabella)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                                            QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file,
                                            tabella});
    TabellaEsportata t;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return t;
    const QList<QStringList> righe = LeggiCsv(p.readAllStandardOutput());
    t.colonne = righe.value(0);
    t.righe = righe.mid(1);
    return t;
}

// The values of `colonna` of `tabella` in the archive, sorted.
inline QStringList ValoriArchivio(dao::Database &db, const QString &tabella, const QString &colonna)
{
    QStringList v;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(colonna, tabella),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext())
        v << Normale(rs->Fields(0));
    v.sort();
    return v;
}

// The fields whose values the restore writes anew: the usury flag every
// restore clears, the band's number the archive gives.
inline bool ScrittoDalRipristino(const QString &campo)
{
    return campo == QLatin1String("CalcoloTassoUsura") || campo == QLatin1String("IDScaglione");
}

// The files of a test that writes many copies and reads each once (the
// copies, the restore's work copies, the archive they merge into), in
// memory where the system has it: a disk's flushes would take most of each
// restore's time. The archive (dbArchivio) is made anew there, empty, and
// closed with it.
class SpazioInMemoria
{
  public:
    SpazioInMemoria()
        : m_cartella(QDir(QStringLiteral("/dev/shm")).exists()
                         ? QStringLiteral("/dev/shm/vestro-test-XXXXXX")
                         : QDir::tempPath() + QStringLiteral("/vestro-test-XXXXXX")),
          m_temporaneo(m_cartella.path())
    {
        dbArchivio->close();
        strCartellaDati = m_cartella.path();
        dbArchivio = CreaArchivio(strCartellaDati + QStringLiteral("/") + strNomeDatabase, ChiaveDatabase());
    }
    ~SpazioInMemoria()
    {
        if (dbArchivio)
            dbArchivio->close();
        dbArchivio.reset();
    }
    SpazioInMemoria(const SpazioInMemoria &) = delete;
    SpazioInMemoria &operator=(const SpazioInMemoria &) = delete;
    QString file(const QString &nome) const { return m_cartella.filePath(nome); }

  private:
    QTemporaryDir m_cartella;
    SpazioTemporaneo m_temporaneo;
};

} // namespace fixture
