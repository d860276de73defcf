// Copies whose rows of cases a disk changed in the one field that ties a case
// to its rows: the key. A bit turns the key of 3/2020 into that of 4/2020, in
// a copy of ours and in a copy of the Windows program; the restore the user
// runs from the search brings in each case with its own movements, into an
// empty archive and over one holding both cases, and never writes a key that
// another case holds. A number changed instead of the key brings the case
// in by its key's number, named; an archive that gives the key of a number
// to another case leaves the case out, named by its number.

#include "FixtureCopieDanneggiate.h"

#include "archive/backup/ComandoBackup.h"
#include "casefile/record/RecordPratica.h"
#include "platform/dao/DaoError.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"
#include "support/PagineTabella.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

constexpr int kPratiche = 6;
constexpr int kMovimenti = 12;

enum class Copia { Nostra, Jet };
enum class Archivio { Vuoto, ConLePratiche };

struct Caso {
    const char *nome;
    Copia copia;
    Archivio archivio;
};

class ChiaviDanneggiate : public fixture::CopieDanneggiate
{
  protected:
    // Cases 1..6 of 2020, each with twelve movements of its own ("Acconto 3"
    // for 3/2020) and "Creditore della N" as creditor, changed in 2021.
    void inserisciCasi(const QString &movimento)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= kPratiche; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.creditore = QStringLiteral("Creditore della %1").arg(i);
            p.ultimaModifica = QDateTime(QDate(2021, 1, 1), QTime(9, 0)).addDays(i);
            p.movimenti = kMovimenti;
            fixture::InserisciPratica(*dbArchivio, p);
            dbArchivio->Execute(QStringLiteral("UPDATE ScalTot SET Causale = ? WHERE Chiave = ?"),
                                {Variant(movimento.arg(i)), Variant(p.chiave)});
        }
        scrittura.commit();
    }

    // One field a disk changed: of the Dati row of `numero`, or of the
    // first movement of that case (`tabella` ScalTot).
    struct Cambio {
        int numero;
        QString campo;
        Variant valore;
        QString tabella = QStringLiteral("Dati");
    };

    // The copy of the six cases under `base`, the Dati row of `numero`
    // changed by `cambia` (a copy of ours: written through the engine, as
    // the disk left it; a Jet copy: the row as the writer stores it).
    QString scriviCopia(const QString &base, Copia tipo, int numero, const QString &campo, const Variant &valore)
    {
        return scriviCopia(base, tipo, {{numero, campo, valore}});
    }

    // The same with several changes, each in turn, by the number its row
    // shows after the ones before.
    QString scriviCopia(const QString &base, Copia tipo, const QList<Cambio> &cambi)
    {
        if (tipo == Copia::Nostra) {
            const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
            auto db = dao::Database::open(copia, ChiaveDatabase());
            // A disk changes a row without asking the index of the keys, or
            // of the numbers when it gives a row another's.
            db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati"));
            if (cambi.size() > 1)
                db->Execute(QStringLiteral("DROP INDEX PrimaryKey ON Dati"));
            for (const Cambio &c : cambi)
                if (c.tabella == QLatin1String("Dati"))
                    db->Execute(QStringLiteral("UPDATE Dati SET %1 = ? WHERE Numero = ?").arg(c.campo),
                                {c.valore, Variant(qint64(c.numero))});
                else
                    db->Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT Min(rowid) FROM %1 "
                                               "WHERE Chiave = ?)")
                                    .arg(c.tabella, c.campo),
                                {c.valore, Variant(ChiavePratica(c.numero, 2020, 1))});
            db->close();
            return copia;
        }
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        QList<jetwriter::Tabella> tabelle = fixture::TabelleJet(
            *dbArchivio, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')));
        for (jetwriter::Tabella &t : tabelle) {
            const auto colonna = [&t](const QString &nome) {
                for (int c = 0; c < t.colonne.size(); ++c)
                    if (t.colonne[c].nome == nome)
                        return c;
                return -1;
            };
            for (const Cambio &c : cambi) {
                if (t.nome != c.tabella)
                    continue;
                const int colonnaCampo = colonna(c.campo);
                EXPECT_GE(colonnaCampo, 0);
                if (t.nome != QLatin1String("Dati")) {
                    const int colonnaChiave = colonna(QStringLiteral("Chiave"));
                    for (jetwriter::Riga &r : t.righe)
                        if (r[colonnaChiave].toString() == ChiavePratica(c.numero, 2020, 1)) {
                            r[colonnaCampo] = fixture::ValoreJet(c.valore);
                            break;
                        }
                    continue;
                }
                const int colonnaNumero = colonna(QStringLiteral("Numero"));
                for (jetwriter::Riga &r : t.righe)
                    if (r[colonnaNumero].toInt() == c.numero)
                        r[colonnaCampo] = fixture::ValoreJet(c.valore);
            }
        }
        QDir().mkpath(cartellaCopie(base));
        EXPECT_TRUE(jetwriter::ScriviJet3(copia, tabelle));
        return copia;
    }

    // The archive as the user left it before the restore.
    void preparaArchivio(Archivio archivio)
    {
        svuotaArchivio();
        if (archivio == Archivio::ConLePratiche) {
            inserisciCasi(QStringLiteral("Vecchio %1"));
            dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2020#"));
        }
    }

    // The movements of each case of the archive, by its number: their
    // causes, and whether the case's key is the key of its number.
    QMap<int, QStringList> movimentiPerNumero()
    {
        QMap<int, QStringList> per;
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT Dati.Numero AS N, Dati.Anno AS A, Dati.Chiave AS K, ScalTot.Causale AS C "
                           "FROM Dati LEFT JOIN ScalTot ON Dati.Chiave = ScalTot.Chiave"),
            dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            const int n = int(rs->Fields(QStringLiteral("N")).toLong());
            EXPECT_EQ(rs->Fields(QStringLiteral("K")).toString(), ChiavePratica(n, 2020, 1)) << n;
            per[n] << dao::nzString(rs->Fields(QStringLiteral("C")));
        }
        return per;
    }

    static QStringList dodici(const QString &causale)
    {
        QStringList l;
        for (int i = 0; i < kMovimenti; ++i)
            l << causale;
        return l;
    }
};

const Caso kCasi[] = {
    {"copia nostra, archivio vuoto", Copia::Nostra, Archivio::Vuoto},
    {"copia nostra, archivio con le due pratiche", Copia::Nostra, Archivio::ConLePratiche},
    {"copia Jet, archivio vuoto", Copia::Jet, Archivio::Vuoto},
    {"copia Jet, archivio con le due pratiche", Copia::Jet, Archivio::ConLePratiche},
};

} // namespace

// The key of 3/2020 turned into that of 4/2020: both cases come in, each
// under its own key with its own twelve movements, and nothing is said to be
// lost, since nothing is.
TEST_F(ChiaviDanneggiate, UnaChiaveCambiataInQuellaDiUnAltraPratica)
{
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        inserisciCasi(QStringLiteral("Acconto %1"));
        const QString base = dir.file(QStringLiteral("disco-%1").arg(int(&c - kCasi)));
        QDir().mkpath(base);
        scriviCopia(base, c.copia, 3, QStringLiteral("Chiave"), Variant(ChiavePratica(4, 2020, 1)));
        preparaArchivio(c.archivio);

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(caselle[0], QStringLiteral("Il ripristino è stato eseguito con successo"));
        const QMap<int, QStringList> movimenti = movimentiPerNumero();
        ASSERT_EQ(movimenti.size(), kPratiche);
        for (int n = 1; n <= kPratiche; ++n)
            EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Acconto %1").arg(n))) << n;
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Creditore = 'Creditore della 3'"), 1);
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
        svuotaArchivio();
    }
}

// The number of 3/2020 turned into 7/2020, a number no case has, or its
// year into 1960, its key left as it was: the row shows a number the user
// never had, and its key and its twelve movements are 3/2020's. The case
// comes in as 3/2020 with its own movements, and the message names the
// number the copy showed; the start's recovery of the same file gives the
// same verdict.
TEST_F(ChiaviDanneggiate, UnNumeroCambiatoRiprendeIlNumeroDellaChiave)
{
    struct Danno {
        const char *campo;
        Variant valore;
        const char *mostrato;
    };
    const Danno danni[] = {{"Numero", Variant(qint64(7)), "7/2020"}, {"Anno", Variant::integer(1960), "3/1960"}};
    for (const Danno &d : danni) {
        for (const Caso &c : kCasi) {
            SCOPED_TRACE(std::string(c.nome) + ", " + d.campo);
            inserisciCasi(QStringLiteral("Acconto %1"));
            const QString base = dir.file(QStringLiteral("disco-%1-%2").arg(d.campo).arg(int(&c - kCasi)));
            QDir().mkpath(base);
            const QString copia = scriviCopia(base, c.copia, 3, QString::fromLatin1(d.campo), d.valore);
            const QByteArray letta = fixture::leggi(copia);
            preparaArchivio(c.archivio);

            const QStringList caselle = ripristinaDallaRicerca(base);
            ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(caselle[0].startsWith(QStringLiteral("Il ripristino è stato eseguito con successo")))
                << caselle[0].toStdString();
            EXPECT_TRUE(caselle[0].contains(QStringLiteral("3/2020: nella copia il suo numero era danneggiato (vi si "
                                                           "leggeva %1); è stata ripristinata con il numero della "
                                                           "sua chiave e i suoi movimenti")
                                                .arg(QLatin1String(d.mostrato))))
                << caselle[0].toStdString();
            EXPECT_FALSE(caselle[0].contains(ChiavePratica(3, 2020, 1))) << caselle[0].toStdString();
            const QMap<int, QStringList> movimenti = movimentiPerNumero();
            EXPECT_EQ(movimenti.size(), kPratiche);
            for (int n = 1; n <= kPratiche; ++n)
                EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Acconto %1").arg(n))) << n;
            EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 3 AND Anno = 2020 AND Creditore = 'Creditore della 3'"),
                      1);
            svuotaArchivio();

            if (c.copia != Copia::Nostra || c.archivio != Archivio::Vuoto)
                continue;
            const QString archivioCambiato = dir.file(QStringLiteral("cambiato-%1/VestroRiv.mdb").arg(d.campo));
            fixture::scrivi(archivioCambiato, letta);
            const EsitoRecupero esito = RecuperaArchivio(archivioCambiato, ChiaveDatabase());
            EXPECT_TRUE(esito.praticheConPerdite.contains(
                QStringLiteral("pratica 3/2020: il suo numero era stato cambiato in %1, che non è quello della sua "
                               "chiave; ha ripreso il numero della sua chiave con i suoi movimenti")
                    .arg(QLatin1String(d.mostrato))))
                << esito.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
            auto db = dao::Database::open(archivioCambiato, ChiaveDatabase());
            EXPECT_EQ(Conta(*db, "Dati", "Numero = 3 AND Anno = 2020 AND Chiave = ? AND Creditore = 'Creditore della 3'",
                            {Variant(ChiavePratica(3, 2020, 1))}),
                      1);
            EXPECT_EQ(Conta(*db, "Dati"), kPratiche);
            db->close();
        }
    }
}

// The number of 3/2020 turned into 5/2020, and the row of 5/2020 lost: the
// row says 5/2020 and carries 3/2020's key, and movements carry each key.
// Whether the key or the number changed the copy does not say, so the row
// takes neither case's movements: it is left out, named by the number it
// shows, and the archive's 3/2020 and 5/2020, when it has them, keep theirs.
// The start's recovery of the same file leaves the row under the key it has,
// with the movements that carry it, and names it.
TEST_F(ChiaviDanneggiate, UnNumeroCambiatoInQuelloDiUnaPraticaPersaNonNePrendeIMovimenti)
{
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        inserisciCasi(QStringLiteral("Acconto %1"));
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati WHERE Numero = 5"));
        const QString base = dir.file(QStringLiteral("persa-%1").arg(int(&c - kCasi)));
        QDir().mkpath(base);
        const QString copia = scriviCopia(base, c.copia, 3, QStringLiteral("Numero"), Variant(qint64(5)));
        const QByteArray letta = fixture::leggi(copia);
        preparaArchivio(c.archivio);

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caselle[0].contains(QStringLiteral("5/2020: nella copia la sua chiave non è quella del suo "
                                                       "numero (è quella della pratica 3/2020), e la copia non dice "
                                                       "quali movimenti siano suoi")))
            << caselle[0].toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Creditore = 'Creditore della 3'"),
                  c.archivio == Archivio::Vuoto ? 0 : 1);
        const QMap<int, QStringList> movimenti = movimentiPerNumero();
        for (int n = 1; n <= kPratiche; ++n) {
            if ((n == 3 || n == 5) && c.archivio == Archivio::Vuoto)
                EXPECT_FALSE(movimenti.contains(n)) << n;
            else if (n == 3 || n == 5)
                EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Vecchio %1").arg(n))) << n;
            else
                EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Acconto %1").arg(n))) << n;
        }
        svuotaArchivio();

        if (c.copia != Copia::Nostra || c.archivio != Archivio::Vuoto)
            continue;
        const QString archivioCambiato = dir.file(QStringLiteral("cambiato/VestroRiv.mdb"));
        fixture::scrivi(archivioCambiato, letta);
        const EsitoRecupero esito = RecuperaArchivio(archivioCambiato, ChiaveDatabase());
        EXPECT_TRUE(esito.praticheConPerdite.contains(
            QStringLiteral("pratica 5/2020: la sua chiave non è quella del suo numero, e non si può dire quali "
                           "movimenti siano suoi")))
            << esito.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
        auto db = dao::Database::open(archivioCambiato, ChiaveDatabase());
        EXPECT_EQ(Conta(*db, "Dati", "Numero = 5 AND Chiave = ?", {Variant(ChiavePratica(3, 2020, 1))}), 1);
        EXPECT_EQ(Conta(*db, "Dati", "Chiave = ?", {Variant(ChiavePratica(5, 2020, 1))}), 0);
        db->close();
    }
}

// The year of 3/2020, a case without movements, turned into 2021 by one
// bit: its key 000000320200001 and the key of 3/2021 are one digit apart, as
// a turned bit of the key's text would leave them too, and no movement tells
// which of the two changed. The case comes in by its number, 3/2021, named
// with the case its key writes, and the restore is done in part; over the
// archive, its 3/2020 stays as it was.
TEST_F(ChiaviDanneggiate, UnAnnoCambiatoSenzaMovimentiNominaLaPraticaDellaChiave)
{
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        inserisciCasi(QStringLiteral("Acconto %1"));
        dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?"), {Variant(ChiavePratica(3, 2020, 1))});
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 0 WHERE Numero = 3"));
        const QString base = dir.file(QStringLiteral("anno-%1").arg(int(&c - kCasi)));
        QDir().mkpath(base);
        scriviCopia(base, c.copia, 3, QStringLiteral("Anno"), Variant::integer(2021));
        preparaArchivio(c.archivio);

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caselle[0].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
            << caselle[0].toStdString();
        EXPECT_TRUE(caselle[0].contains(QStringLiteral(
            "\n- 3/2021: nella copia la sua chiave era quella della pratica 3/2020, e nessun movimento dice quale dei "
            "due numeri sia quello giusto; è stata ripristinata con la chiave del suo numero")))
            << caselle[0].toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 3 AND Anno = 2021 AND Chiave = ? AND Creditore = 'Creditore della 3'",
                        {Variant(ChiavePratica(3, 2021, 1))}),
                  1);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(3, 2020, 1))}),
                  c.archivio == Archivio::Vuoto ? 0 : kMovimenti);
        svuotaArchivio();
    }
}

// The key of 1/2020 turned into that of another case of the copy, whose
// movements lie in part on a leaf the copy lost. Over the archive holding
// the cases older, the case that lost movements is the one named and kept
// as it was, by its own number; 1/2020 comes in under its own key with its
// own twelve movements, and is not named.
TEST_F(ChiaviDanneggiate, UnaChiaveCambiataNominaLaPraticaCheHaPersoIMovimenti)
{
    inserisciCasi(QStringLiteral("Acconto %1"));
    const QString base = dir.file(QStringLiteral("chiave-e-foglio"));
    QDir().mkpath(base);
    const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    const QString chiave = ChiaveDatabase();
    // A leaf of movements past those of 1/2020, and the case with most of
    // its movements on it.
    const QList<qint64> righe = RigheDellaTabella(copia, chiave, QStringLiteral("ScalTot"));
    const QMap<qint64, QString> chiavi =
        LetturaDiretta(copia, chiave, QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righe);
    const QList<Foglio> fogli = MappaDeiFogli(copia, chiave, QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    const qint64 ultimaDellaUno = righe.value(kMovimenti - 1);
    const auto foglio = std::find_if(fogli.cbegin(), fogli.cend(), [&](const Foglio &f) { return f.prima > ultimaDellaUno; });
    ASSERT_NE(foglio, fogli.cend());
    QMap<int, int> sulFoglio;
    for (const qint64 r : righe)
        if (r >= foglio->prima && r <= foglio->ultima)
            ++sulFoglio[chiavi.value(r).left(7).toInt()];
    int corta = 0;
    for (auto it = sulFoglio.cbegin(); it != sulFoglio.cend(); ++it)
        if (corta == 0 || it.value() > sulFoglio.value(corta))
            corta = it.key();
    ASSERT_GT(corta, 1);
    {
        auto db = dao::Database::open(copia, chiave);
        db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati"));
        db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Numero = 1"), {Variant(ChiavePratica(corta, 2020, 1))});
        db->close();
    }
    AzzeraPagina(copia, foglio->pagina, dao::checkFile(copia, chiave).pageSize);
    preparaArchivio(Archivio::ConLePratiche);

    const QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_FALSE(caselle.isEmpty());
    const QString messaggio = caselle.last();
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- %1/2020: la copia ne ha perso dei movimenti, l'archivio la "
                                                  "tiene com'era")
                                       .arg(corta)))
        << messaggio.toStdString();
    EXPECT_FALSE(messaggio.contains(QRegularExpression(QStringLiteral("(?<![0-9])1/2020(?![0-9])"))))
        << messaggio.toStdString();
    const QMap<int, QStringList> movimenti = movimentiPerNumero();
    EXPECT_EQ(movimenti.value(1), dodici(QStringLiteral("Acconto 1")));
    EXPECT_EQ(movimenti.value(corta), dodici(QStringLiteral("Vecchio %1").arg(corta)));
}

// An archive that gives the key of 3/2020 to its case 9/2020 (a file
// written before one key could belong to one case only): the copy's 3/2020
// is not written under that key. It stays out, named; 9/2020 keeps its rows.
TEST_F(ChiaviDanneggiate, LaChiaveDiUnaPraticaDellArchivioNonSiScriveDueVolte)
{
    inserisciCasi(QStringLiteral("Acconto %1"));
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(base);
    fixture::SalvaArchivio(base);
    svuotaArchivio();
    Pratica nove;
    nove.numero = 9;
    nove.chiave = ChiavePratica(3, 2020, 1);
    nove.creditore = QStringLiteral("Creditore della nove");
    nove.ultimaModifica = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
    nove.movimenti = 4;
    fixture::InserisciPratica(*dbArchivio, nove);

    const QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caselle[0].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
        << caselle[0].toStdString();
    EXPECT_TRUE(caselle[0].contains(QStringLiteral("3/2020: nell'archivio la chiave del suo numero è della pratica "
                                                   "9/2020")))
        << caselle[0].toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 3"), 0);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(3, 2020, 1))}), 4);
}

// The archive itself refuses a second case under one key, whatever road
// writes it.
TEST_F(ChiaviDanneggiate, LArchivioRifiutaUnaSecondaPraticaSottoUnaChiave)
{
    inserisciCasi(QStringLiteral("Acconto %1"));
    try {
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Numero = 3"),
                            {Variant(ChiavePratica(4, 2020, 1))}, true);
        ADD_FAILURE() << "a second case under one key was written";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ?", {Variant(ChiavePratica(4, 2020, 1))}), 1);
}

// The key of 3/2020 garbled by the disk: a bit of one of its characters
// turned ("0000003r0200001"), so that it is no number's key at all. The case
// comes in under its own key with its own twelve movements, as any case
// whose key a disk changed, and no message names it by the garbled key.
TEST_F(ChiaviDanneggiate, UnaChiaveGuastaEntraConIlSuoNumeroEISuoiMovimenti)
{
    QString guasta = ChiavePratica(3, 2020, 1);
    guasta[7] = QChar(guasta[7].unicode() ^ 0x40);
    ASSERT_EQ(guasta, QStringLiteral("0000003r0200001"));
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        inserisciCasi(QStringLiteral("Acconto %1"));
        const QString base = dir.file(QStringLiteral("guasta-%1").arg(int(&c - kCasi)));
        QDir().mkpath(base);
        const QString copia = scriviCopia(base, c.copia, 3, QStringLiteral("Chiave"), Variant(guasta));
        const QByteArray letta = fixture::leggi(copia);
        preparaArchivio(c.archivio);

        const QStringList caselle = ripristinaDallaRicerca(base);
        EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
        const QMap<int, QStringList> movimenti = movimentiPerNumero();
        ASSERT_EQ(movimenti.size(), kPratiche);
        for (int n = 1; n <= kPratiche; ++n)
            EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Acconto %1").arg(n))) << n;
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ?", {Variant(guasta)}), 0);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
        svuotaArchivio();

        // The same file as the archive the start finds: its recovery gives
        // the case its own number's key back, as the restore does, and the
        // twelve movements that carry that key are its own again.
        if (c.copia != Copia::Nostra || c.archivio != Archivio::Vuoto)
            continue;
        const QString archivioGuasto = dir.file(QStringLiteral("guasta-archivio/VestroRiv.mdb"));
        fixture::scrivi(archivioGuasto, letta);
        const EsitoRecupero esito = RecuperaArchivio(archivioGuasto, ChiaveDatabase());
        EXPECT_FALSE(esito.praticheConPerdite.join(QLatin1Char('\n')).contains(QStringLiteral("3/2020")))
            << esito.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
        auto db = dao::Database::open(archivioGuasto, ChiaveDatabase());
        EXPECT_EQ(Conta(*db, "Dati", "Chiave = ?", {Variant(guasta)}), 0);
        for (int n = 1; n <= kPratiche; ++n) {
            EXPECT_EQ(Conta(*db, "Dati", "Numero = ? AND Chiave = ?",
                            {Variant(qint64(n)), Variant(ChiavePratica(n, 2020, 1))}),
                      1)
                << n;
            EXPECT_EQ(Conta(*db, "ScalTot", "Chiave = ? AND Causale = ?",
                            {Variant(ChiavePratica(n, 2020, 1)), Variant(QStringLiteral("Acconto %1").arg(n))}),
                      kMovimenti)
                << n;
        }
        db->close();
    }
}

// The key of 4/2020, a case without movements, turned into that of 5/2020,
// in an archive the start recovers: the two rows would share one key. The
// engine had lost the index of the keys, which its catalogue still lists.
// After the recovery 5/2020 keeps its key and its twelve movements, 4/2020
// takes its own number's key back and is named with the case whose key it
// had; every later start finds the index of the keys in place.
TEST_F(ChiaviDanneggiate, IlRecuperoTieneUnaPraticaPerChiaveELAvvioNeRifaLIndice)
{
    inserisciCasi(QStringLiteral("Acconto %1"));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?"), {Variant(ChiavePratica(4, 2020, 1))});
    const QString base = dir.file(QStringLiteral("recupero"));
    QDir().mkpath(base);
    // The archive itself, as the start finds it, its cases with the
    // amounts the start's clean-up keeps.
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Precetto = Capitale, PrecettoE = CapitaleE"));
    const QString archivio = base + QStringLiteral("/VestroRiv.mdb");
    ASSERT_TRUE(QFile::copy(dbArchivio->path(), archivio));
    {
        auto db = dao::Database::open(archivio, ChiaveDatabase());
        // The engine's index goes, its catalogue stays: as a salvage leaves
        // an index it could not make again over the rows it copied.
        ASSERT_EQ(sqlite3_exec(db->handle(), "DROP INDEX \"Dati$Chiave\"", nullptr, nullptr, nullptr), SQLITE_OK);
        db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Numero = 4"), {Variant(ChiavePratica(5, 2020, 1))});
        db->close();
    }

    const EsitoRecupero esito = RecuperaArchivio(archivio, ChiaveDatabase());
    EXPECT_TRUE(esito.praticheConPerdite.contains(
        QStringLiteral("pratica 4/2020: aveva la stessa chiave della pratica 5/2020, che tiene i movimenti con quella "
                       "chiave; ora ha la chiave del suo numero")))
        << esito.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
    for (int avvio = 0; avvio < 2; ++avvio) {
        auto db = dao::Database::open(archivio, ChiaveDatabase());
        AggiornaStrutturaArchivio(*db);
        EXPECT_EQ(db->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")), dao::IndexHealth::Sound);
        for (int n = 1; n <= kPratiche; ++n) {
            EXPECT_EQ(Conta(*db, "Dati", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))}), 1) << n;
            EXPECT_EQ(Conta(*db, "Dati", "Numero = ? AND Chiave = ?", {Variant(qint64(n)), Variant(ChiavePratica(n, 2020, 1))}), 1) << n;
        }
        EXPECT_EQ(Conta(*db, "ScalTot", "Chiave = ? AND Causale = 'Acconto 5'", {Variant(ChiavePratica(5, 2020, 1))}),
                  kMovimenti);
        db->close();
    }
}

// The key of 3/2020 turned into one of no number (its year read 2024), so
// that 3/2020 takes its number's key back, and another row shows 3/2020:
// - the row of 5/2020, its number turned into 3: no other row claims its
//   key, whose movements it carries; it comes in as 5/2020, named with the
//   number the copy gave it, and every case is whole;
// - the row of 6/2020, its number turned into 3 and its key into 5/2020's,
//   which 5/2020's own row carries: a second row of 3/2020, left out, named
//   by the number it shows and by the case its key is of; 6/2020 is not in
//   the copy, and over the archive keeps its own.
TEST_F(ChiaviDanneggiate, UnNumeroCambiatoInQuelloDiUnAltroSiRiconosceDallaChiave)
{
    const struct {
        const char *nome;
        QList<Cambio> cambi;
        const char *detto;
        int persa; // the case the copy no longer holds (0: none)
    } danni[] = {
        {"5/2020's number turned into 3",
         {{5, QStringLiteral("Numero"), Variant(qint64(3))}},
         "5/2020: nella copia il suo numero era danneggiato (vi si leggeva 3/2020); è stata ripristinata con il "
         "numero della sua chiave e i suoi movimenti",
         0},
        {"6/2020's number turned into 3 and its key into 5/2020's",
         {{6, QStringLiteral("Chiave"), Variant(ChiavePratica(5, 2020, 1))}, {6, QStringLiteral("Numero"), Variant(qint64(3))}},
         "3/2020: la copia contiene prima un'altra pratica con lo stesso numero, presa al suo posto (la sua chiave è "
         "quella della pratica 5/2020)",
         6},
    };
    for (const auto &d : danni)
        for (const Caso &c : kCasi) {
            SCOPED_TRACE(std::string(c.nome) + ", " + d.nome);
            inserisciCasi(QStringLiteral("Acconto %1"));
            const QString base = dir.file(QStringLiteral("doppio-%1-%2").arg(d.persa).arg(int(&c - kCasi)));
            QDir().mkpath(base);
            QList<Cambio> cambi = {{3, QStringLiteral("Chiave"), Variant(QStringLiteral("000000320240001"))}};
            cambi << d.cambi;
            scriviCopia(base, c.copia, cambi);
            preparaArchivio(c.archivio);

            // A copy whose rows are not all tied to a case asks first.
            const QStringList caselle = ripristinaDallaRicerca(base);
            ASSERT_EQ(caselle.size(), d.persa ? 2 : 1) << caselle.join(QLatin1Char('\n')).toStdString();
            const QString &fine = caselle.last();
            EXPECT_TRUE(fine.startsWith(d.persa ? QStringLiteral("Il ripristino è stato eseguito in parte")
                                                : QStringLiteral("Il ripristino è stato eseguito con successo")))
                << fine.toStdString();
            EXPECT_TRUE(fine.contains(QStringLiteral("\n- ") + QString::fromUtf8(d.detto))) << fine.toStdString();
            const QMap<int, QStringList> movimenti = movimentiPerNumero();
            for (int n = 1; n <= kPratiche; ++n) {
                // Each case with its own movements: over the archive, a
                // case the lost case's movements may be of keeps the
                // archive's.
                if (n != d.persa && (c.archivio == Archivio::Vuoto || !d.persa || n == 3)) {
                    EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Acconto %1").arg(n))) << n;
                } else if (n != d.persa) {
                    EXPECT_TRUE(movimenti.value(n) == dodici(QStringLiteral("Acconto %1").arg(n)) ||
                                movimenti.value(n) == dodici(QStringLiteral("Vecchio %1").arg(n)))
                        << n;
                } else if (c.archivio == Archivio::Vuoto) {
                    EXPECT_FALSE(movimenti.contains(n)) << n;
                } else {
                    EXPECT_EQ(movimenti.value(n), dodici(QStringLiteral("Vecchio %1").arg(n))) << n;
                }
            }
            EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 3 AND Creditore = 'Creditore della 3'"), 1);
            if (d.persa) {
                EXPECT_TRUE(fine.contains(QStringLiteral("%1/2020").arg(d.persa))) << fine.toStdString();
            }
            svuotaArchivio();
        }
}

// The key in the row of 5/2020 garbled (a character no key holds), so that
// 5/2020 comes in under its number's key, and one movement between it and
// 2/2020 under the other's key: 5/2020's under 2/2020's (5/2020 comes in
// with eleven of its twelve, 2/2020 holds thirteen), or 2/2020's under
// 5/2020's (5/2020 holds thirteen). Both are named, and over the archive
// neither replaces the archive's case.
TEST_F(ChiaviDanneggiate, UnaChiaveGuastaConUnMovimentoSottoUnAltraNonSostituisceLArchivio)
{
    const struct {
        const char *nome;
        int da, a;       // the movement's case, the case whose key it came to carry
        int movimentiDi5; // into an empty archive
    } spostati[] = {{"5/2020's under 2/2020's key", 5, 2, kMovimenti - 1},
                    {"2/2020's under 5/2020's key", 2, 5, kMovimenti + 1}};
    for (const auto &m : spostati)
        for (const Caso &c : kCasi) {
            SCOPED_TRACE(std::string(c.nome) + ", " + m.nome);
            inserisciCasi(QStringLiteral("Acconto %1"));
            const QString base = dir.file(QStringLiteral("guasta-altrui-%1-%2").arg(m.da).arg(int(&c - kCasi)));
            QDir().mkpath(base);
            scriviCopia(base, c.copia,
                        {{5, QStringLiteral("Chiave"), Variant(QStringLiteral("000000520200!01"))},
                         {m.da, QStringLiteral("Chiave"), Variant(ChiavePratica(m.a, 2020, 1)), QStringLiteral("ScalTot")}});
            preparaArchivio(c.archivio);

            const QStringList caselle = ripristinaDallaRicerca(base);
            ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
            const QString &fine = caselle[0];
            EXPECT_TRUE(fine.startsWith(QStringLiteral("Il ripristino è stato eseguito in parte"))) << fine.toStdString();
            for (const int n : {2, 5})
                EXPECT_TRUE(fine.contains(QRegularExpression(QStringLiteral("\\n- (pratica )?%1/2020: ").arg(n))))
                    << n << "\n" << fine.toStdString();
            const QMap<int, QStringList> movimenti = movimentiPerNumero();
            if (c.archivio == Archivio::ConLePratiche) {
                EXPECT_EQ(movimenti.value(2), dodici(QStringLiteral("Vecchio 2")));
                EXPECT_EQ(movimenti.value(5), dodici(QStringLiteral("Vecchio 5")));
            } else {
                EXPECT_EQ(movimenti.value(5).size(), m.movimentiDi5);
            }
            EXPECT_EQ(movimenti.value(4), dodici(QStringLiteral("Acconto 4")));
            svuotaArchivio();
        }
}

// The key in the row of 5/2020 turned into the key of a number no case has
// (80005/2020), and the key of its one band turned the same way: no movement
// carries that key, so the case takes its number's key back with its
// movements, and the band under the key its row carried is not left behind
// unsaid: 5/2020 is named with it, never "con successo", and over the
// archive keeps the archive's.
TEST_F(ChiaviDanneggiate, UnoScaglioneSottoLaChiaveCheLaRigaPortavaNominaLaPratica)
{
    const QString portata = QStringLiteral("008000520200001");
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        inserisciCasi(QStringLiteral("Acconto %1"));
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Scaglioni"));
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                           "ImportoMassimo, Tasso, ImportoMinimoE, ImportoMassimoE, Valuta, TassoDebitore) "
                           "VALUES (1, ?, #01/01/2019#, #12/31/2020#, 0, 1000, 4.25, 0, 1000, 'E', False)"),
            {Variant(ChiavePratica(5, 2020, 1))});
        const QString base = dir.file(QStringLiteral("portata-%1").arg(int(&c - kCasi)));
        QDir().mkpath(base);
        scriviCopia(base, c.copia,
                    {{5, QStringLiteral("Chiave"), Variant(portata)},
                     {5, QStringLiteral("Chiave"), Variant(portata), QStringLiteral("Scaglioni")}});
        preparaArchivio(c.archivio);

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_FALSE(caselle.isEmpty());
        const QString &fine = caselle.last();
        EXPECT_TRUE(fine.startsWith(QStringLiteral("Il ripristino è stato eseguito in parte"))) << fine.toStdString();
        QStringList righe;
        for (const QString &r : fine.split(QLatin1Char('\n')))
            if (r.startsWith(QStringLiteral("- 5/2020:")) || r.startsWith(QStringLiteral("- pratica 5/2020:")))
                righe << r;
        ASSERT_EQ(righe.size(), 1) << fine.toStdString();
        const QMap<int, QStringList> movimenti = movimentiPerNumero();
        if (c.archivio == Archivio::ConLePratiche) {
            EXPECT_EQ(movimenti.value(5), dodici(QStringLiteral("Vecchio 5")));
        } else {
            EXPECT_TRUE(righe.first().contains(QStringLiteral("80005/2020"))) << fine.toStdString();
            EXPECT_EQ(movimenti.value(5), dodici(QStringLiteral("Acconto 5")));
        }
        EXPECT_EQ(movimenti.value(4), dodici(QStringLiteral("Acconto 4")));
        svuotaArchivio();
    }
}
