// Copies of the Windows program damaged at random from a fixed seed, the
// way an old disk damages a file that carries no check of its pages: one bit
// of a table's definition (a column's type, its flags, its length, its name;
// the table's count of rows), one bit of a row's key, number, year or count
// of movements, a page of any table lost. Each copy, Jet 3 or Jet 4, is
// restored through the window into an empty archive, and what comes in is
// checked against what the copy held before the damage:
// - no value the layout's type does not allow: every figure that comes in
//   is one a row of the sound copy holds in that field, unless the message
//   names the field;
// - no case with more movements than its count comes in unnamed;
// - no bare engine error, and no copy the search passes over in silence.

#include "FixtureCopieDanneggiate.h"
#include "FixtureDefinizioneJet.h"

#include "startup/schema/Schema.h"

#include <QRandomGenerator>
#include <QRegularExpression>

using dao::Variant;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 16;
constexpr int kMovimenti = 4;
constexpr int kCorse = 36; // damaged copies in all
constexpr quint32 kSeme = 7502;

// Fields whose values the damage itself changes (the keys, numbers, years
// and counts of the rows) or the restore writes anew (the band's number,
// the moment of the last change, the usury flag every restore clears).
bool fuoriControllo(const QString &campo)
{
    static const QStringList campi = {QStringLiteral("Chiave"),       QStringLiteral("Numero"),
                                      QStringLiteral("Anno"),         QStringLiteral("Movimenti"),
                                      QStringLiteral("IDScaglione"),  QStringLiteral("UltimaModifica"),
                                      QStringLiteral("CalcoloTassoUsura")};
    return campi.contains(campo, Qt::CaseInsensitive);
}

// The values of a field in every row of a table.
QList<Variant> valori(dao::Database &db, const QString &tabella, const QString &campo)
{
    QList<Variant> v;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(campo, tabella), dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext())
        v << rs->Fields(0);
    return v;
}

bool uguale(const Variant &a, const Variant &b)
{
    // A Jet Yes/No field has no Null: it is stored as a bit, clear for Null.
    if (a.type() == dao::VarType::Boolean || b.type() == dao::VarType::Boolean)
        return dao::nzBool(a) == dao::nzBool(b);
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isDate() || b.isDate())
        return a.isDate() && b.isDate() && a.toDateTime() == b.toDateTime();
    if (a.isNumeric() && b.isNumeric())
        return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
    return a.toString() == b.toString();
}

// Where a table's definition lies in a Jet file of the writer (no indexes):
// the block, then one entry per column, then the names.
struct Definizione {
    qint64 pagina = -1;
    QStringList colonne;
};

struct Formato {
    bool jet3;
    int dimensione, opzioni, lunghezza, righe;
    explicit Formato(Versione v)
        : jet3(v == Versione::Jet3), dimensione(jetwriter::DimensionePagina(v)), opzioni(jet3 ? 13 : 15), lunghezza(jet3 ? 16 : 23), righe(jet3 ? 12 : 16)
    {
    }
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

Definizione definizione(const QByteArray &byte, const Formato &f, const QString &tabella, const QString &segno)
{
    Definizione d;
    for (const dao::FieldDef &c : DefinizioneTabella(tabella).fields)
        d.colonne << c.name;
    for (qint64 p = 3; p < byte.size() / f.dimensione; ++p)
        if (byte[p * f.dimensione] == '\x02' && byte.mid(p * f.dimensione, f.dimensione).indexOf(f.nome(segno)) >= 0) {
            d.pagina = p;
            break;
        }
    return d;
}

// Its source archive is the fixture's, one a run.
class CopieJetACaso : public fixture::CopieDanneggiate
{
};

// What a run drew, in words, and what the checks found.
struct Esiti {
    QStringList valori, piuDelConto, errori, nonElencata;
    QSet<QString> danni;
};

} // namespace

TEST_F(CopieJetACaso, OgniDannoDiUnaCopiaJet)
{
    QRandomGenerator caso(kSeme);
    Esiti v;
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
    for (int corsa = 0; corsa < kCorse; ++corsa) {
        const Versione versione = corsa % 3 == 2 ? Versione::Jet4 : Versione::Jet3;
        const Formato f(versione);
        QString nome = QStringLiteral("#%1 %2").arg(corsa).arg(f.jet3 ? QStringLiteral("Jet3") : QStringLiteral("Jet4"));

        // The copy's cases, the row's damages drawn in them first (what a
        // flipped bit leaves in a row is what the writer writes).
        // The sound cases, made once and copied for every run.
        const QString sana = dir.file(QStringLiteral("windows.db"));
        if (!QFile::exists(sana)) {
            auto db = fixture::CreaArchivio(sana);
            inserisciPratiche(*db, kPratiche, kMovimenti);
            // The disk changes a row without asking the indexes of the
            // cases: the writer writes none.
            db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati"));
            db->Execute(QStringLiteral("DROP INDEX PrimaryKey ON Dati"));
            db->close();
        }
        if (m_sorgente)
            m_sorgente->close();
        const QString sorgente = dir.file(QStringLiteral("windows%1.db").arg(corsa));
        ASSERT_TRUE(QFile::copy(sana, sorgente));
        m_sorgente = dao::Database::open(sorgente, QString());
        const int tipoDanno = int(caso.bounded(8));
        const int n = 1 + int(caso.bounded(kPratiche));
        const int bit = int(caso.bounded(7));
        const auto flip = [&](const QString &s, int i) {
            QString t = s;
            t[i] = QChar(t[i].unicode() ^ (1 << (bit % 6)));
            return t;
        };
        if (tipoDanno == 0) {
            // A movement's key: one of its characters.
            const QString k = ChiavePratica(n, 2020, 1);
            const QString nuova = flip(k, int(caso.bounded(15)));
            nome += QStringLiteral(" chiave-movimento(%1:%2)").arg(n).arg(nuova);
            v.danni.insert(QStringLiteral("chiave-movimento"));
            m_sorgente->Execute(QStringLiteral("UPDATE ScalTot SET Chiave = ? WHERE Chiave = ? AND Data = #04/01/2019#"),
                                {Variant(nuova), Variant(k)});
        } else if (tipoDanno == 1) {
            static const char *const campi[] = {"Numero", "Anno", "Movimenti"};
            const QString campo = QLatin1String(campi[caso.bounded(3)]);
            const qint64 prima = m_sorgente
                                     ->OpenRecordset(QStringLiteral("SELECT [%1] FROM Dati WHERE Numero = %2").arg(campo).arg(n),
                                                     dao::RecordsetType::Snapshot)
                                     ->Fields(0)
                                     .toLong();
            const qint64 dopo = prima ^ (qint64(1) << bit);
            nome += QStringLiteral(" %1(%2: %3->%4)").arg(campo).arg(n).arg(prima).arg(dopo);
            v.danni.insert(campo);
            m_sorgente->Execute(QStringLiteral("UPDATE Dati SET [%1] = ? WHERE Numero = %2").arg(campo).arg(n),
                                {campo == QLatin1String("Numero") ? Variant(dopo) : Variant::integer(int(dopo))});
        }
        ASSERT_TRUE(fixture::ScriviBackupJet(*m_sorgente, copia, tabelle, 0, versione));
        QByteArray byte = fixture::leggi(copia);

        // The file's damages.
        const struct {
            const char *tabella;
            const char *segno;
        } definizioni[] = {{"Dati", "Creditore"}, {"ScalTot", "AnticipoE"}, {"Scaglioni", "ImportoMinimoE"},
                           {"RaccoltaInformazioni", "Pannello"}};
        const auto &t = definizioni[caso.bounded(int(std::size(definizioni)))];
        const Definizione d = definizione(byte, f, QLatin1String(t.tabella), QLatin1String(t.segno));
        ASSERT_GE(d.pagina, 0) << t.tabella;
        const qint64 inizio = d.pagina * f.dimensione;
        const int c = int(caso.bounded(int(d.colonne.size())));
        const qint64 entrata = fixture::FormatoJet(versione).voceColonna(byte, d.pagina, c);
        switch (tipoDanno) {
        case 2: // the type byte
            nome += QStringLiteral(" tipo(%1.%2 bit %3)").arg(QLatin1String(t.tabella), d.colonne[c]).arg(bit % 5);
            v.danni.insert(QStringLiteral("tipo"));
            byte[entrata] = char(byte[entrata] ^ (1 << (bit % 5)));
            break;
        case 3: // the flag of a fixed column
            nome += QStringLiteral(" fissa(%1.%2)").arg(QLatin1String(t.tabella), d.colonne[c]);
            v.danni.insert(QStringLiteral("fissa"));
            byte[entrata + f.opzioni] = char(byte[entrata + f.opzioni] ^ 0x01);
            break;
        case 4: // the length
            nome += QStringLiteral(" lunghezza(%1.%2 bit %3)").arg(QLatin1String(t.tabella), d.colonne[c]).arg(bit);
            v.danni.insert(QStringLiteral("lunghezza"));
            byte[entrata + f.lunghezza] = char(byte[entrata + f.lunghezza] ^ (1 << bit));
            break;
        case 5: { // a letter of the name, where the definition's first page holds it
            const QByteArray nomeColonna = f.nome(d.colonne[c]);
            const qsizetype dove = byte.mid(inizio, f.dimensione).lastIndexOf(nomeColonna);
            if (dove < 0)
                break;
            const qsizetype lettera = dove + (f.jet3 ? 1 : 2) * caso.bounded(int(d.colonne[c].size()));
            nome += QStringLiteral(" nome(%1.%2)").arg(QLatin1String(t.tabella), d.colonne[c]);
            v.danni.insert(QStringLiteral("nome"));
            byte[inizio + lettera] = char(byte[inizio + lettera] ^ (1 << (bit % 5)));
            break;
        }
        case 6: // the table's count of rows
            nome += QStringLiteral(" conto(%1 bit %2)").arg(QLatin1String(t.tabella)).arg(bit);
            v.danni.insert(QStringLiteral("conto"));
            byte[inizio + f.righe] = char(byte[inizio + f.righe] ^ (1 << bit));
            break;
        case 7: { // a page of rows lost
            const auto pagine = fixture::pagineDati(byte, versione);
            const auto it = std::next(pagine.cbegin(), caso.bounded(int(pagine.size())));
            const fixture::PaginaJet &p = it.value()[caso.bounded(int(it.value().size()))];
            nome += QStringLiteral(" pagina(%1 di %2)").arg(p.pagina).arg(it.key());
            v.danni.insert(QStringLiteral("pagina"));
            byte.replace(p.pagina * f.dimensione, f.dimensione, QByteArray(f.dimensione, '\0'));
            break;
        }
        default:
            break;
        }
        fixture::scrivi(copia, byte);

        // Into an empty archive, through the window.
        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        archivio::frmRestore w;
        w.show();
        caselle.clear();
        errori.clear();
        cerca(w, base);
        const QStringList ricerca = caselle;
        QStringList fine;
        if (w.grdSalvataggi()->rowCount() == 1) {
            caselle.clear();
            w.grdSalvataggi()->selectRow(0);
            QTest::mouseClick(w.cmdMenu(0), Qt::LeftButton);
            fine = caselle;
        } else if (ricerca.isEmpty()) {
            v.nonElencata << nome;
        }
        w.close();
        if (!errori.isEmpty())
            v.errori << nome + QStringLiteral(": ") + errori.join(QLatin1Char(' '));
        const QString messaggio = (ricerca + fine).join(QLatin1Char('\n'));
        for (const QString &m : ricerca + fine)
            if (m.contains(QStringLiteral("Errore #")) || m.contains(QStringLiteral("ERRORE #")))
                v.errori << nome + QStringLiteral(": ") + m;

        // Every figure one that a row of the sound copy holds in that field,
        // or its field named.
        for (const QString &tabella : {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")})
            for (const dao::FieldDef &campo : DefinizioneTabella(tabella).fields) {
                if (fuoriControllo(campo.name) || messaggio.contains(QStringLiteral("campo ") + campo.name))
                    continue;
                const QList<Variant> sani = valori(*m_sorgente, tabella, campo.name);
                const QList<Variant> entrati = valori(*dbArchivio, tabella, campo.name);
                for (const Variant &x : entrati)
                    if (std::none_of(sani.cbegin(), sani.cend(), [&](const Variant &s) { return uguale(s, x); })) {
                        v.valori << nome + QStringLiteral(": %1.%2 = %3")
                                               .arg(tabella, campo.name,
                                                    x.isNull() ? QStringLiteral("<null>") : x.toString());
                        break;
                    }
            }
        // No case with more movements than its count, unnamed.
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT D.Numero, D.Anno, D.Movimenti, (SELECT Count(*) FROM ScalTot AS M WHERE M.Chiave "
                           "= D.Chiave) AS N FROM Dati AS D"),
            dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            const qint64 conto = dao::nzLong(rs->Fields(2)), righe = dao::nzLong(rs->Fields(3));
            const QString numero = QStringLiteral("%1/%2").arg(rs->Fields(0).toLong()).arg(rs->Fields(1).toLong());
            if (conto > 0 && righe > conto &&
                !messaggio.contains(QRegularExpression(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(numero))))
                v.piuDelConto << nome + QStringLiteral(": %1 came in with %2 movements, its count %3, unnamed")
                                            .arg(numero)
                                            .arg(righe)
                                            .arg(conto);
        }
    }
    const auto elenco = [](const QStringList &l) {
        return (QStringLiteral("%1 failing:\n").arg(l.size()) + l.mid(0, 30).join(QLatin1Char('\n'))).toStdString();
    };
    for (const char *d : {"chiave-movimento", "Numero", "Anno", "Movimenti", "tipo", "fissa", "lunghezza", "nome",
                          "conto", "pagina"})
        EXPECT_TRUE(v.danni.contains(QLatin1String(d))) << d;
    EXPECT_TRUE(v.errori.isEmpty()) << elenco(v.errori);
    EXPECT_TRUE(v.nonElencata.isEmpty()) << elenco(v.nonElencata);
    EXPECT_TRUE(v.valori.isEmpty()) << elenco(v.valori);
    EXPECT_TRUE(v.piuDelConto.isEmpty()) << elenco(v.piuDelConto);
}
