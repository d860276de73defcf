// Copies made over by hand, or by another program, whose values the archive's
// fields do not take: a count of movements of 2^31 - 1, a year of 99.999, a
// text where the archive keeps an amount, two cases under one key. Restored
// through the restore window, as a Jet copy of the Windows program and as a
// copy of ours: the cases the archive can hold come in, each one it cannot
// is left out and named with its field (never with the value, which may be a
// party's name), and of two cases under one key the first comes in. What
// the Jet file holds is read with mdb-export, beside the program's reader.

#include "FixtureCopieDanneggiate.h"

#include "casefile/management/elenco/CancellazionePratiche.h"

#include <QProcess>
#include <QTableWidget>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;
using jetwriter::Tipo;

namespace
{

constexpr int kPratiche = 10;
const QDateTime kPrima(QDate(2018, 6, 1), QTime(10, 0));

// The rows mdb-export gives of a table: its header's names to the values, as text.
QList<QHash<QString, QString>> esporta(const QString &file, const QString &tabella)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {file, tabella});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    // Comma separated; texts between double quotes, a quote in them doubled.
    QList<QStringList> righe;
    QStringList riga;
    QString campo;
    bool traVirgolette = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (traVirgolette) {
            if (c == QLatin1Char('"') && i + 1 < testo.size() && testo[i + 1] == QLatin1Char('"'))
                campo += c, ++i;
            else if (c == QLatin1Char('"'))
                traVirgolette = false;
            else
                campo += c;
        } else if (c == QLatin1Char('"')) {
            traVirgolette = true;
        } else if (c == QLatin1Char(',')) {
            riga << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            riga << campo;
            righe << riga;
            riga.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    QList<QHash<QString, QString>> out;
    for (qsizetype r = 1; r < righe.size(); ++r) {
        QHash<QString, QString> h;
        for (qsizetype c = 0; c < righe[0].size() && c < righe[r].size(); ++c)
            h.insert(righe[0][c], righe[r][c]);
        out << h;
    }
    return out;
}

int colonna(const jetwriter::Tabella &t, const QString &nome)
{
    for (int i = 0; i < t.colonne.size(); ++i)
        if (t.colonne[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    ADD_FAILURE() << "no column " << nome.toStdString();
    return 0;
}

// The column turned into a text column, as another program may leave it:
// each value written as its text.
void inTesto(jetwriter::Tabella &t, const QString &nome)
{
    const int c = colonna(t, nome);
    t.colonne[c].tipo = Tipo::Testo;
    t.colonne[c].caratteri = 50;
    for (jetwriter::Riga &r : t.righe)
        if (!r[c].isNull())
            r[c] = QString::number(r[c].toDouble(), 'g', 15);
}

// Whether the two numbers are one, the copy's as mdb-export writes it.
bool stessoNumero(const QString &esportato, double nellArchivio)
{
    bool ok = false;
    const double v = esportato.toDouble(&ok);
    return ok && std::abs(v - nellArchivio) < 0.005;
}

class ValoriNonAccettati : public fixture::CopieDanneggiate
{
  protected:
    static Pratica pratica(int n)
    {
        Pratica p;
        p.numero = n;
        p.chiave = ChiavePratica(n, 2020, 1);
        p.creditore = QStringLiteral("Cliente %1").arg(n);
        p.capitale = 1000.0 * n;
        p.ultimaModifica = QDateTime(QDate(2019, 1, 1), QTime(9, 0)).addDays(n);
        return p;
    }

    // The archive before the restore: 1/2020 and 9/2020 in an earlier state,
    // with five movements of their own.
    void archivioPrima()
    {
        svuotaArchivio();
        for (int n : {1, 9}) {
            Pratica p = pratica(n);
            p.creditore = QStringLiteral("Cliente %1").arg(n);
            p.ultimaModifica = kPrima;
            p.movimenti = 5;
            fixture::InserisciPratica(*dbArchivio, p);
        }
    }

    Variant campo(int numero, const char *nome)
    {
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT [%1] FROM Dati WHERE Anno = 2020 AND Numero = ?").arg(QLatin1String(nome)),
            dao::RecordsetType::Snapshot, {Variant(qint64(numero))});
        return rs->eof() ? Variant(QStringLiteral("<assente>")) : rs->Fields(0);
    }
};

const QString kMessaggio = QStringLiteral(
    "Il ripristino è stato eseguito in parte\n\n"
    "Non è stato ripristinato ciò che della copia non si può leggere:\n"
    "- pratica 2/2020: il conto dei suoi movimenti era danneggiato (vi si leggeva 2.147.483.647): ora conta "
    "i "
    "suoi 2 movimenti\n"
    "- pratica 8/2020: il conto dei suoi movimenti era danneggiato (vi si leggeva 32.767): ora conta i suoi "
    "2 "
    "movimenti\n"
    "- pratica 9/2020: il conto dei suoi movimenti era danneggiato (vi si leggeva 32.768): ora conta i suoi "
    "2 "
    "movimenti\n\n"
    "Queste 6 pratiche della copia non sono state ripristinate:\n"
    "- 4/2020: il campo CapitaleE non contiene un numero\n"
    "- 7/2020: il campo AnticipoE di un movimento non contiene un numero\n"
    "- 10/2020: il campo Tasso di uno scaglione non contiene un numero\n"
    "- 3/99999: il campo Anno ha un valore fuori dai limiti che l'archivio accetta\n"
    "- 5/2020: la copia contiene prima un'altra pratica con lo stesso numero, presa al suo posto\n"
    "- 11/2020: nella copia la sua chiave non è quella del suo numero (è quella della pratica 6/2020), e la "
    "copia non dice quali movimenti siano suoi");

} // namespace

// The copy: ten cases of 2020 with two movements and a band each, and what
// another hand did to them. 2/2020 counts 2^31 - 1 movements (the most a
// count holds), 8/2020 32.767 and 9/2020 32.768 (one past what a 16-bit count
// held), though the copy, read whole, holds two of each and lost none: each
// count is a damaged one, named, and each case comes in with its two
// movements and the count they give (the copy's 9/2020 replaces the
// archive's, being later); 3/2020 is dated in the year 99.999; 4/2020 holds a text where its capital
// is; a movement of 7/2020 and the band of 10/2020 hold a text where their
// amount and rate are; 5/2020 is there twice, the second time with another
// creditor; 11/2020 carries the key of 6/2020. The archive holds 1/2020 and
// 9/2020 in an earlier state: the copy's 1/2020 and 9/2020 replace them.
// Each in a Jet copy of both versions and in a copy of ours.
TEST_F(ValoriNonAccettati, OgniValoreFuoriLimiteNominaLaSuaPratica)
{
    enum class Copia { Jet3, Jet4, Nostra };
    for (const Copia tipo : {Copia::Jet3, Copia::Jet4, Copia::Nostra}) {
        SCOPED_TRACE(tipo == Copia::Nostra ? "copia nostra" : tipo == Copia::Jet3 ? "Jet 3" : "Jet 4");
        svuotaArchivio();
        for (int n = 1; n <= kPratiche; ++n)
            fixture::InserisciPratica(*dbArchivio, pratica(n));
        const QString base = dir.file(QStringLiteral("disco%1").arg(int(tipo)));
        QString file;
        if (tipo != Copia::Nostra) {
            file = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
            QList<jetwriter::Tabella> tabelle = fixture::TabelleJet(
                *dbArchivio, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')));
            for (jetwriter::Tabella &t : tabelle) {
                if (t.nome == QLatin1String("Dati")) {
                    const int movimenti = colonna(t, QStringLiteral("Movimenti"));
                    const int anno = colonna(t, QStringLiteral("Anno"));
                    const int numero = colonna(t, QStringLiteral("Numero"));
                    t.colonne[movimenti].tipo = Tipo::Lungo;
                    t.colonne[anno].tipo = Tipo::Lungo;
                    inTesto(t, QStringLiteral("CapitaleE"));
                    t.righe[1][movimenti] = qint64(2147483647);
                    t.righe[7][movimenti] = 32767;
                    t.righe[8][movimenti] = 32768;
                    t.righe[2][anno] = 99999;
                    t.righe[3][colonna(t, QStringLiteral("CapitaleE"))] = QStringLiteral("mille euro");
                    jetwriter::Riga doppia = t.righe[4];
                    doppia[colonna(t, QStringLiteral("Creditore"))] = QStringLiteral("Doppione");
                    t.righe << doppia;
                    jetwriter::Riga stessaChiave = t.righe[5];
                    stessaChiave[numero] = 11;
                    t.righe << stessaChiave;
                } else if (t.nome == QLatin1String("ScalTot")) {
                    inTesto(t, QStringLiteral("AnticipoE"));
                    for (jetwriter::Riga &r : t.righe)
                        if (r[colonna(t, QStringLiteral("Chiave"))] == ChiavePratica(7, 2020, 1)) {
                            r[colonna(t, QStringLiteral("AnticipoE"))] = QStringLiteral("cento");
                            break;
                        }
                } else if (t.nome == QLatin1String("Scaglioni")) {
                    inTesto(t, QStringLiteral("Tasso"));
                    for (jetwriter::Riga &r : t.righe)
                        if (r[colonna(t, QStringLiteral("Chiave"))] == ChiavePratica(10, 2020, 1))
                            r[colonna(t, QStringLiteral("Tasso"))] = QStringLiteral("quattro");
                }
            }
            QDir().mkpath(cartellaCopie(base));
            ASSERT_TRUE(jetwriter::ScriviJet(
                file, tabelle, tipo == Copia::Jet3 ? jetwriter::Versione::Jet3 : jetwriter::Versione::Jet4));
        } else {
            QDir().mkpath(base);
            const QString cartella = fixture::SalvaArchivio(base);
            ASSERT_FALSE(cartella.isEmpty());
            file = cartella + QStringLiteral("/") + strNomeDatabase;
            auto copia = dao::Database::open(file, ChiaveDatabase());
            for (const char *sql :
                 {"ALTER TABLE Dati ALTER COLUMN Movimenti LONG", "ALTER TABLE Dati ALTER COLUMN Anno LONG",
                  "ALTER TABLE Dati ALTER COLUMN CapitaleE TEXT(50)",
                  "ALTER TABLE ScalTot ALTER COLUMN AnticipoE TEXT(50)",
                  "ALTER TABLE Scaglioni ALTER COLUMN Tasso TEXT(50)", "DROP INDEX PrimaryKey ON Dati",
                  "DROP INDEX Chiave ON Dati"})
                copia->Execute(QString::fromLatin1(sql));
            const auto chiave = [](int n) { return Variant(ChiavePratica(n, 2020, 1)); };
            copia->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 2147483647 WHERE Chiave = ?"),
                           {chiave(2)});
            copia->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 32767 WHERE Chiave = ?"), {chiave(8)});
            copia->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 32768 WHERE Chiave = ?"), {chiave(9)});
            copia->Execute(QStringLiteral("UPDATE Dati SET Anno = 99999 WHERE Chiave = ?"), {chiave(3)});
            copia->Execute(QStringLiteral("UPDATE Dati SET CapitaleE = 'mille euro' WHERE Chiave = ?"),
                           {chiave(4)});
            // The second row of 5/2020 and the row of 11/2020 under the key of
            // 6/2020 are written after the others, as another program appends them.
            for (const auto &[n, modifica] : {std::pair{5, "UPDATE Doppia SET Creditore = 'Doppione'"},
                                              std::pair{6, "UPDATE Doppia SET Numero = 11"}}) {
                copia->Execute(QStringLiteral("SELECT * INTO Doppia FROM Dati WHERE Chiave = ?"),
                               {chiave(n)});
                copia->Execute(QString::fromLatin1(modifica));
                copia->Execute(QStringLiteral("INSERT INTO Dati SELECT * FROM Doppia"));
                copia->Execute(QStringLiteral("DROP TABLE Doppia"));
            }
            copia->Execute(QStringLiteral("UPDATE ScalTot SET AnticipoE = 'cento' WHERE Chiave = ?"),
                           {chiave(7)});
            copia->Execute(QStringLiteral("UPDATE Scaglioni SET Tasso = 'quattro' WHERE Chiave = ?"),
                           {chiave(10)});
            copia->close();
        }
        archivioPrima();
        ripristinaDallaRicerca(base);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(caselle, QStringList{kMessaggio});

        // Every case that fits, as the copy holds it; the first of two under one key.
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), 6);
        for (int n = 1; n <= 11; ++n) {
            SCOPED_TRACE(n);
            const bool entra = n == 1 || n == 2 || n == 5 || n == 6 || n == 8 || n == 9;
            EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = ?", {Variant(qint64(n))}), entra ? 1 : 0);
        }
        EXPECT_EQ(campo(5, "Creditore").toString(), QStringLiteral("Cliente 5"));
        for (int n : {2, 8, 9})
            EXPECT_EQ(campo(n, "Movimenti").toLong(), 2) << n;
        EXPECT_EQ(campo(1, "UltimaModifica").toDateTime(), pratica(1).ultimaModifica) << "replaced";
        EXPECT_EQ(campo(9, "UltimaModifica").toDateTime(), pratica(9).ultimaModifica) << "replaced";
        for (const auto &[n, movimenti] :
             {std::pair{1, 2}, std::pair{2, 2}, std::pair{5, 2}, std::pair{6, 2}, std::pair{8, 2},
              std::pair{9, 2}, std::pair{7, 0}, std::pair{10, 0}}) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))}),
                      movimenti);
        }

        // The Jet file, as mdb-export reads it, holds those values; the cases
        // that came in hold its figures.
        if (tipo == Copia::Nostra)
            continue;
        const auto dati = esporta(file, QStringLiteral("Dati"));
        ASSERT_EQ(dati.size(), 12);
        QHash<int, QHash<QString, QString>> prime; // the first row of each number of 2020
        QStringList anni;
        for (const auto &r : dati) {
            anni << r.value(QStringLiteral("Anno"));
            if (r.value(QStringLiteral("Anno")) == QLatin1String("2020") &&
                !prime.contains(r.value(QStringLiteral("Numero")).toInt()))
                prime.insert(r.value(QStringLiteral("Numero")).toInt(), r);
        }
        EXPECT_TRUE(anni.contains(QStringLiteral("99999")));
        EXPECT_EQ(prime.value(2).value(QStringLiteral("Movimenti")), QStringLiteral("2147483647"));
        EXPECT_EQ(prime.value(9).value(QStringLiteral("Movimenti")), QStringLiteral("32768"));
        EXPECT_EQ(prime.value(4).value(QStringLiteral("CapitaleE")), QStringLiteral("mille euro"));
        EXPECT_EQ(prime.value(11).value(QStringLiteral("Chiave")), ChiavePratica(6, 2020, 1));
        for (int n : {1, 2, 5, 6, 8}) {
            SCOPED_TRACE(n);
            const auto &r = prime.value(n);
            EXPECT_EQ(campo(n, "Creditore").toString(), r.value(QStringLiteral("Creditore")));
            EXPECT_TRUE(stessoNumero(r.value(QStringLiteral("CapitaleE")), campo(n, "CapitaleE").toDouble()))
                << r.value(QStringLiteral("CapitaleE")).toStdString();
            // A damaged count (2/2020, 8/2020) comes in as the count of its movements.
            EXPECT_EQ(QString::number(campo(n, "Movimenti").toLong()),
                      n == 2 || n == 8 ? QStringLiteral("2") : r.value(QStringLiteral("Movimenti")));
        }
        const auto movimenti = esporta(file, QStringLiteral("ScalTot"));
        for (int n : {1, 2, 5, 6, 8}) {
            SCOPED_TRACE(n);
            QList<double> nellaCopia;
            for (const auto &r : movimenti)
                if (r.value(QStringLiteral("Chiave")) == ChiavePratica(n, 2020, 1))
                    nellaCopia << r.value(QStringLiteral("AnticipoE")).toDouble();
            auto rs = dbArchivio->OpenRecordset(
                QStringLiteral("SELECT AnticipoE FROM ScalTot WHERE Chiave = ? ORDER BY Data"),
                dao::RecordsetType::Snapshot, {Variant(ChiavePratica(n, 2020, 1))});
            QList<double> nellArchivio;
            for (; !rs->eof(); rs->MoveNext())
                nellArchivio << rs->Fields(0).toDouble();
            EXPECT_EQ(nellArchivio, nellaCopia);
        }
    }
}
