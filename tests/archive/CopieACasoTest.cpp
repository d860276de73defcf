// Copies of ours damaged at random from a fixed seed, in every way an old
// disk damages them: pages lost in any table of the copy (the cases, their
// movements, their bands, their display texts, the pages above the leaves),
// and rows whose key, number or count of movements changed. The cases lie
// in the copy's tables with row ids in a row, or spread by many saves. Each
// copy is restored through the window into an empty archive and over an
// archive holding the same cases older, and recovered as the start recovers
// a damaged archive; what each gives is compared with a plain read of the
// same file, row by row, and with what the user is told.

#include "FixtureCopieDanneggiate.h"

#include "archive/backup/ComandoBackup.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "casefile/record/RecordPratica.h"
#include "platform/dao/FileCheck.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"
#include "support/PagineTabella.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <functional>

using dao::Variant;
using fixture::Pratica;

namespace
{

constexpr int kPratiche = 30;
constexpr int kMovimenti = 8;
constexpr int kScaglioni = 2;
constexpr int kCorse = 8; // damaged copies of each layout
constexpr quint32 kSeme = 6801;
// The engine's name of the index of the bands by their case.
const QString kIndiceBande = QStringLiteral("Scaglioni$Chiave");

// The tables of a case whose rows the checks follow, each with the column
// that tells which case and which row it is.
struct TabellaSeguita {
    const char *nome;
    const char *colonna;
};
const TabellaSeguita kSeguite[] = {{"ScalTot", "Causale"}, {"Scaglioni", "ImportoMinimoE"}};

// What the checks found wrong, by check: each a line saying where.
struct Violazioni {
    QStringList chiaveDoppia, rigaArchivioPersa, rigaLeggibilePersa, cortaNonNominata, interaNominata, successo,
        errori, nonElencata, piuDelConto, senzaMotivo;
    // The restore into an empty archive and the recovery of the same file
    // disagree on a case: in on one road, out on the other, or in under
    // another number.
    QStringList verdettiDiversi;
    QSet<QString> danni; // the kinds of damage the runs drew
};

// A row of the copy: the case it belongs to (by the creditor of its Dati
// row, the movement's cause or the band's bound) and what identifies it.
struct Riga {
    int pratica = 0;
    QString marca;
};

// The rows of each case of a sound copy, by table (Dati's by the case).
struct Contenuto {
    QMap<int, QStringList> righe[std::size(kSeguite)];
};

// A description the engine gives of its own failures, which says nothing
// of the copy to the user.
bool erroreDelMotore(const QString &testo)
{
    for (const char *d : {"Errore #", "Si è verificato il seguente errore", "Nessun record corrente", "valori duplicati", "Impossibile trovare la tabella",
                          "di sola lettura", "Impossibile aggiornare"})
        if (testo.contains(QLatin1String(d)))
            return true;
    return false;
}

class CopieACaso : public fixture::CopieDanneggiate
{
  protected:
    // The causes and bounds that mark the rows of case `n`, in a version:
    // the copy's ("Acconto") or the archive's older ("Vecchio").
    static QString movimento(int n, int m, bool nuovo)
    {
        return QStringLiteral("%1 %2 della pratica %3").arg(nuovo ? "Acconto" : "Vecchio").arg(m).arg(n);
    }
    static double limite(int n, int b, bool nuovo)
    {
        return n * 100.0 + b + (nuovo ? 0.0 : 0.5);
    }

    // The cases into dbArchivio, as the case window saves them: with
    // `salvataggi` rounds of saves of a random half of them, each save
    // writing the case's movements again at the end of the table.
    void scriviPratiche(bool nuovo, int salvataggi, QRandomGenerator &caso)
    {
        dao::TransactionGuard scrittura;
        auto movimenti = [&](int n) {
            const QString k = ChiavePratica(n, 2020, 1);
            dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?"), {Variant(k)});
            for (int m = 0; m < kMovimenti; ++m)
                dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) "
                                                   "VALUES (?, ?, ?, ?)"),
                                    {Variant(QDate(2019, 1, 1).addDays(10 * m)), Variant(100.0 * (m + 1)),
                                     Variant(k), Variant(movimento(n, m, nuovo))});
        };
        // VESTRO_COPIE_VISSUTE: an archive that lived, three cases of other
        // numbers typed between the others and closed (their rows left
        // under their keys), the first typed again under its number.
        const bool vissuta = qEnvironmentVariableIsSet("VESTRO_COPIE_VISSUTE");
        QList<gestione::ParteChiave> chiuse;
        for (int n = 1; n <= kPratiche; ++n) {
            if (vissuta && n % 10 == 5) {
                Pratica c;
                c.numero = kPratiche + n;
                c.chiave = ChiavePratica(c.numero, 2020, 1);
                c.creditore = QStringLiteral("Creditore della %1").arg(c.numero);
                c.movimenti = kMovimenti;
                c.scaglioni = kScaglioni;
                fixture::InserisciPratica(*dbArchivio, c);
                for (int b = 0; b < kScaglioni; ++b)
                    dbArchivio->Execute(QStringLiteral("UPDATE Scaglioni SET ImportoMinimoE = ? WHERE Chiave = ? AND "
                                                       "ImportoMinimoE = ?"),
                                        {Variant(limite(int(c.numero), b, nuovo)), Variant(c.chiave), Variant(1000.0 * b)});
                movimenti(int(c.numero));
                chiuse << gestione::ParteChiave{int(c.numero), 2020, 1};
            }
            Pratica p;
            p.numero = n;
            p.chiave = ChiavePratica(n, 2020, 1);
            p.creditore = QStringLiteral("Creditore della %1").arg(n);
            p.ultimaModifica = QDateTime(QDate(nuovo ? 2021 : 2020, 1, 1), QTime(9, 0)).addDays(n);
            p.movimenti = kMovimenti;
            p.scaglioni = kScaglioni;
            fixture::InserisciPratica(*dbArchivio, p);
            // The program keeps bands only for a case whose rate goes by bands.
            dbArchivio->Execute(QStringLiteral("UPDATE Dati SET TassoFisso = 2 WHERE Chiave = ?"),
                                {Variant(p.chiave)});
            for (int b = 0; b < kScaglioni; ++b)
                dbArchivio->Execute(QStringLiteral("UPDATE Scaglioni SET ImportoMinimoE = ? WHERE Chiave = ? AND "
                                                   "ImportoMinimoE = ?"),
                                    {Variant(limite(n, b, nuovo)), Variant(p.chiave), Variant(1000.0 * b)});
            movimenti(n);
        }
        for (int s = 0; s < salvataggi; ++s)
            for (int n = 1; n <= kPratiche; ++n)
                if (caso.bounded(2) == 0)
                    movimenti(n);
        scrittura.commit();
        if (!chiuse.isEmpty()) {
            gestione::ChiudiPratiche(*dbArchivio, chiuse);
            dao::TransactionGuard ridato;
            LiberaChiave(*dbArchivio, ChiavePratica(chiuse.first().Numero, 2020, 1));
            Pratica p;
            p.numero = chiuse.first().Numero;
            p.chiave = ChiavePratica(p.numero, 2020, 1);
            p.creditore = QStringLiteral("Creditore della %1").arg(p.numero);
            p.movimenti = 2;
            p.scaglioni = 0;
            fixture::InserisciPratica(*dbArchivio, p);
            ridato.commit();
        }
    }

    // The case a row of a followed table belongs to, and its mark; 0 for
    // a row of no case.
    static Riga rigaSeguita(int t, const QString &testo)
    {
        if (t == 0) {
            static const QRegularExpression m(QStringLiteral("^(Acconto|Vecchio) \\d+ della pratica (\\d+)$"));
            const auto r = m.match(testo);
            return r.hasMatch() ? Riga{r.captured(2).toInt(), testo} : Riga{};
        }
        const double v = testo.toDouble();
        return Riga{int(v / 100), QString::number(v, 'f', 1)};
    }

    // The rows of each case that the archive holds under the key of its
    // Dati row, the case known by its creditor; and the keys.
    struct Archivio {
        QMap<int, QStringList> righe[std::size(kSeguite)];
        QMap<int, QString> chiavi;    // case -> key
        QMap<int, int> numeri;        // case -> number
        QStringList chiaviDoppie;     // keys of more than one case
        QList<int> chiaviNonProprie;  // numbers of cases under another number's key
        QList<int> piuDelConto;       // numbers of cases holding more movements than their count
    };
    static Archivio leggiArchivio(dao::Database &db)
    {
        Archivio a;
        QHash<QString, int> perChiave;
        for (auto rs = db.OpenRecordset(QStringLiteral("SELECT Numero, Chiave, Creditore FROM Dati"),
                                        dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext()) {
            const int n = dao::nzString(rs->Fields(2)).section(QLatin1Char(' '), 2).toInt();
            const QString k = dao::nzString(rs->Fields(1));
            if (perChiave.contains(k.toCaseFolded()))
                a.chiaviDoppie << QStringLiteral("%1 (numero %2)").arg(k).arg(rs->Fields(0).toLong());
            if (k != ChiavePratica(int(rs->Fields(0).toLong()), 2020, 1))
                a.chiaviNonProprie << int(rs->Fields(0).toLong());
            perChiave.insert(k.toCaseFolded(), n);
            a.chiavi.insert(n, k);
            a.numeri.insert(n, int(rs->Fields(0).toLong()));
        }
        for (int t = 0; t < int(std::size(kSeguite)); ++t)
            for (auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave, %1 FROM %2")
                                                .arg(QLatin1String(kSeguite[t].colonna),
                                                     QLatin1String(kSeguite[t].nome)),
                                            dao::RecordsetType::Snapshot);
                 !rs->eof(); rs->MoveNext()) {
                const auto it = perChiave.constFind(dao::nzString(rs->Fields(0)).toCaseFolded());
                if (it != perChiave.constEnd())
                    a.righe[t][*it] << rigaSeguita(t, rs->Fields(1).toString()).marca;
            }
        for (auto &righe : a.righe)
            for (QStringList &l : righe)
                l.sort();
        for (auto rs = db.OpenRecordset(QStringLiteral("SELECT D.Numero, D.Movimenti, (SELECT Count(*) FROM ScalTot "
                                                       "AS M WHERE M.Chiave = D.Chiave) AS N FROM Dati AS D"),
                                        dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            if (const qint64 conto = dao::nzLong(rs->Fields(1)); conto > 0 && dao::nzLong(rs->Fields(2)) > conto)
                a.piuDelConto << int(rs->Fields(0).toLong());
        return a;
    }

    // Whether the message names case `numero`/2020.
    static bool nomina(const QString &messaggio, int numero)
    {
        return messaggio.contains(
            QRegularExpression(QStringLiteral("(?<![0-9])%1/2020(?![0-9])").arg(numero)));
    }

    // Whether a line of the message names the case as one that lost rows:
    // not one that only may have lost bands, at the edge of a stretch lost.
    static bool nominaComePersa(const QString &messaggio, int numero)
    {
        for (const QString &riga : messaggio.split(QRegularExpression(QStringLiteral("[\\r\\n]"))))
            if (nomina(riga, numero) && !riga.contains(QStringLiteral("possono essere tra le righe")) &&
                !riga.contains(QStringLiteral("può averne tra le righe")) &&
                !riga.contains(QStringLiteral("può essere suo anche")) &&
                !riga.contains(QStringLiteral("possono essere suoi anche")))
                return true;
        return false;
    }

    // One damage of a run, as it is told in a failure.
    struct Corsa {
        QString nome;
        QList<std::function<void(dao::Database &)>> modifiche;
        QList<Guasto> guasti;
        QMap<int, int> numeroMostrato; // case -> the number its changed row shows
        QSet<int> contoAlzato;         // cases whose row counts more or fewer movements than they have
    };

    // The copy under `base` restored through the window, as
    // ripristinaDallaRicerca does; nothing when the search does not list
    // it, with the boxes the search showed in `ricerca`.
    QStringList ripristina(const QString &base, QStringList *ricerca)
    {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        archivio::frmRestore f;
        f.show();
        caselle.clear();
        errori.clear();
        cerca(f, base);
        *ricerca = caselle;
        if (f.grdSalvataggi()->rowCount() != 1)
            return {};
        caselle.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        return caselle;
    }

    // The damages of one run, drawn from `caso`: the changes of rows first
    // (as the disk left them, through the engine), then the pages lost.
    Corsa estrai(QRandomGenerator &caso, const QMap<QString, QList<Foglio>> &fogli,
                 const QList<qint64> &radici)
    {
        Corsa c;
        const int modifiche = caso.bounded(3), pagine = caso.bounded(modifiche == 0 ? 1 : 0, 4);
        for (int i = 0; i < modifiche; ++i) {
            const int n = 1 + caso.bounded(kPratiche);
            const int altra = 1 + caso.bounded(kPratiche + 10);
            switch (caso.bounded(3)) {
            case 0:
                if (altra == n)
                    break;
                c.nome += QStringLiteral(" chiave(%1->%2)").arg(n).arg(altra);
                c.modifiche << [n, altra](dao::Database &db) {
                    db.Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Creditore = ?"),
                               {Variant(ChiavePratica(altra, 2020, 1)),
                                Variant(QStringLiteral("Creditore della %1").arg(n))});
                };
                break;
            case 1:
                if (altra == n)
                    break;
                c.nome += QStringLiteral(" numero(%1->%2)").arg(n).arg(altra);
                c.numeroMostrato.insert(n, altra);
                c.modifiche << [n, altra](dao::Database &db) {
                    db.Execute(QStringLiteral("UPDATE Dati SET Numero = ? WHERE Creditore = ?"),
                               {Variant(qint64(altra)), Variant(QStringLiteral("Creditore della %1").arg(n))});
                };
                break;
            default: {
                const int conto = caso.bounded(2 * kMovimenti + 1);
                c.nome += QStringLiteral(" conto(%1->%2)").arg(n).arg(conto);
                if (conto != kMovimenti && conto > 0)
                    c.contoAlzato.insert(n);
                c.modifiche << [n, conto](dao::Database &db) {
                    db.Execute(QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Creditore = ?"),
                               {Variant::integer(conto), Variant(QStringLiteral("Creditore della %1").arg(n))});
                };
            }
            }
        }
        const QStringList tabelle = fogli.keys();
        for (int i = 0; i < pagine; ++i) {
            const bool radice = caso.bounded(6) == 0 && !radici.isEmpty();
            Guasto g;
            g.azzerata = caso.bounded(2) == 0;
            if (radice) {
                g.pagina = radici[caso.bounded(int(radici.size()))];
                c.nome += QStringLiteral(" radice %1").arg(g.pagina);
            } else {
                const QString t = tabelle[caso.bounded(int(tabelle.size()))];
                const QList<Foglio> &f = fogli[t];
                const Foglio &foglio = f[caso.bounded(int(f.size()))];
                g.pagina = foglio.pagina;
                c.nome += QStringLiteral(" %1[%2..%3]").arg(t).arg(foglio.prima).arg(foglio.ultima);
            }
            if (!g.azzerata)
                c.nome += QLatin1Char('*');
            c.guasti << g;
        }
        return c;
    }

  public:
    // The damages on the roads asked: the restores through the window, the
    // start's recovery.
    Violazioni esegui(bool ripristini, bool recupero);
    // What the checks found of the bands (Scaglioni), apart.
    Violazioni fasce;
};

// Runs every damage of both layouts on the three roads, and collects what
// the checks found.
Violazioni CopieACaso::esegui(bool ripristini, bool recupero)
{
    Violazioni v;
    QRandomGenerator caso(kSeme);
    for (const int salvataggi : {0, 6}) {
        const QString disposizione = salvataggi ? QStringLiteral("spread") : QStringLiteral("dense");
        // The copy of the newer cases, its pages mapped, and the archive's
        // older cases.
        svuotaArchivio();
        scriviPratiche(true, salvataggi, caso);
        const QString base = dir.file(QStringLiteral("disco-") + disposizione);
        QDir().mkpath(base);
        const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
        const QString chiave = ChiaveDatabase();
        {
            // The disk changes a row without asking the indexes of the
            // cases: the copy has none that could refuse the change.
            auto db = dao::Database::open(copia, chiave);
            db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati"));
            db->Execute(QStringLiteral("DROP INDEX PrimaryKey ON Dati"));
            db->close();
        }
        const QByteArray sana = fixture::leggi(copia);
        const int lato = dao::checkFile(copia, chiave).pageSize;
        QMap<QString, QList<Foglio>> fogli;
        for (const auto &[t, colonna] : {std::pair{"Dati", "Causale"}, std::pair{"ScalTot", "Causale"},
                                         std::pair{"Scaglioni", "Tasso"},
                                         std::pair{"RaccoltaInformazioni", "Valore"}}) {
            fogli[QLatin1String(t)] = MappaDeiFogli(copia, chiave, QLatin1String(t), QLatin1String(colonna));
            EXPECT_FALSE(fogli[QLatin1String(t)].isEmpty()) << t;
            if (fogli[QLatin1String(t)].isEmpty())
                fogli.remove(QLatin1String(t));
        }
        // The index that tells whose each band is, on pages of its own.
        for (const qint64 p : PagineDiUnIndice(copia, chiave, QStringLiteral("Scaglioni"), kIndiceBande))
            fogli[QStringLiteral("IndiceScaglioni")] << Foglio{p, 0, 0, 0};
        EXPECT_TRUE(fogli.contains(QStringLiteral("IndiceScaglioni")));
        fixture::scrivi(copia, sana);
        QList<qint64> radici;
        for (const char *t : {"ScalTot", "Scaglioni", "Dati", "RaccoltaInformazioni"})
            if (const qint64 p = PrimaPagina(copia, chiave, QLatin1String(t)); p > 1)
                radici << p;
        QList<qint64> righeDati = RigheDellaTabella(copia, chiave, QStringLiteral("Dati"));
        QList<qint64> righe[std::size(kSeguite)];
        Contenuto intera;
        for (int t = 0; t < int(std::size(kSeguite)); ++t) {
            righe[t] = RigheDellaTabella(copia, chiave, QLatin1String(kSeguite[t].nome));
            for (const QString &testo : LetturaDiretta(copia, chiave, QLatin1String(kSeguite[t].nome),
                                                       QLatin1String(kSeguite[t].colonna), righe[t]))
                intera.righe[t][rigaSeguita(t, testo).pratica] << rigaSeguita(t, testo).marca;
            for (QStringList &l : intera.righe[t])
                l.sort();
        }
        svuotaArchivio();
        scriviPratiche(false, 0, caso);
        const Archivio piuVecchio = leggiArchivio(*dbArchivio);

        for (int corsa = 0; corsa < kCorse; ++corsa) {
            const Corsa c = estrai(caso, fogli, radici);
            for (const QString &d : c.nome.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                v.danni.insert(d.section(QLatin1Char('('), 0, 0).section(QLatin1Char('['), 0, 0));
            const QString dove = disposizione + QStringLiteral(" #%1:").arg(corsa) + c.nome;
            fixture::scrivi(copia, sana);
            if (!c.modifiche.isEmpty()) {
                auto db = dao::Database::open(copia, chiave);
                for (const auto &m : c.modifiche)
                    m(*db);
                db->close();
            }
            RovinaPagine(copia, c.guasti, lato);
            const QByteArray rovinata = fixture::leggi(copia);

            // The plain read: the cases whose row reads (by the creditor),
            // and the rows of each that read.
            QSet<int> casiLetti;
            for (const QString &creditore : LetturaDiretta(copia, chiave, QStringLiteral("Dati"),
                                                           QStringLiteral("Creditore"), righeDati))
                casiLetti.insert(creditore.section(QLatin1Char(' '), 2).toInt());
            Contenuto letta;
            for (int t = 0; t < int(std::size(kSeguite)); ++t)
                for (const QString &testo : LetturaDiretta(copia, chiave, QLatin1String(kSeguite[t].nome),
                                                           QLatin1String(kSeguite[t].colonna), righe[t]))
                    letta.righe[t][rigaSeguita(t, testo).pratica] << rigaSeguita(t, testo).marca;

            // How a case of the copy shows in the message: by its number,
            // or by the number its changed row shows.
            auto nominata = [&](const QString &messaggio, int n) {
                return nomina(messaggio, n) || (c.numeroMostrato.contains(n) &&
                                                nomina(messaggio, c.numeroMostrato.value(n)));
            };
            // Numbers a changed row of another case shows: naming them says
            // nothing of the case that holds them.
            QSet<int> mostrati;
            for (const int d : c.numeroMostrato)
                mostrati.insert(d);

            // `rifiutata`: the copy was refused with its reason, nothing of it came in.
            const auto controlla = [&](const QString &strada, const Archivio &dopo, const QString &messaggio,
                                       bool sopra, bool rifiutata) {
                const QString qui = dove + QStringLiteral(" [") + strada + QStringLiteral("] ");
                if (!dopo.chiaviDoppie.isEmpty())
                    v.chiaveDoppia << qui + dopo.chiaviDoppie.join(QStringLiteral(", "));
                // A case under a key not its number's is kept only named.
                for (const int d : dopo.chiaviNonProprie)
                    if (!nomina(messaggio, d))
                        v.chiaveDoppia << qui + QStringLiteral("%1/2020 under another number's key, unnamed").arg(d);
                // A case that holds more movements than its count is named.
                for (const int d : dopo.piuDelConto)
                    if (!nomina(messaggio, d))
                        v.piuDelConto << qui + QStringLiteral("%1/2020 holds more movements than its count, unnamed").arg(d);
                bool tuttoIntero = true;
                for (int n = 1; n <= kPratiche; ++n) {
                    const bool entrata = dopo.chiavi.contains(n);
                    bool nuova = false, dellaCopiaIntera = entrata;
                    for (int t = 0; t < int(std::size(kSeguite)); ++t) {
                        // The bands have a check of their own.
                        Violazioni &w = t == 1 ? fasce : v;
                        const QStringList &ha = dopo.righe[t].value(n);
                        const QStringList &tutte = intera.righe[t].value(n);
                        const QStringList &vecchie = piuVecchio.righe[t].value(n);
                        const bool diCopia = !ha.isEmpty() && (t == 0 ? ha.first().startsWith(QLatin1String("Acconto"))
                                                                      : !ha.first().endsWith(QLatin1String(".5")));
                        nuova = nuova || diCopia;
                        if (sopra && ha != vecchie && ha != tutte)
                            w.rigaArchivioPersa << qui + QStringLiteral("%1/2020 %2: %3 rows, kept %4 or whole %5")
                                                             .arg(n)
                                                             .arg(QLatin1String(kSeguite[t].nome))
                                                             .arg(ha.size())
                                                             .arg(vecchie.size())
                                                             .arg(tutte.size());
                        if (ha != tutte)
                            dellaCopiaIntera = false;
                        // Every row of the case that reads is there, unless
                        // the case is named.
                        const QSet<QString> haSet(ha.cbegin(), ha.cend());
                        for (const QString &r : letta.righe[t].value(n))
                            if (!rifiutata && !haSet.contains(r) && !nominata(messaggio, n) && casiLetti.contains(n) &&
                                (!sopra || diCopia)) {
                                w.rigaLeggibilePersa << qui + QStringLiteral("%1/2020 %2 row %3 neither in nor named")
                                                                  .arg(n)
                                                                  .arg(QLatin1String(kSeguite[t].nome), r);
                                break;
                            }
                        // The bands have no count: a case whose band lies at the edge of
                        // a stretch lost is named as one that may have lost bands there.
                        if (entrata && (!sopra || diCopia) && ha.size() < tutte.size() &&
                            !nominata(messaggio, n))
                            w.cortaNonNominata << qui + QStringLiteral("%1/2020 came in with %2 of its %3 %4")
                                                            .arg(n)
                                                            .arg(ha.size())
                                                            .arg(tutte.size())
                                                            .arg(QLatin1String(kSeguite[t].nome));
                    }
                    if (!dellaCopiaIntera)
                        tuttoIntero = false;
                    if (rifiutata)
                        continue;
                    if (casiLetti.contains(n) && !entrata && !nominata(messaggio, n))
                        v.rigaLeggibilePersa << qui + QStringLiteral("%1/2020 reads, neither in nor named").arg(n);
                    if (!casiLetti.contains(n) && !nominata(messaggio, n) &&
                        (!letta.righe[0].value(n).isEmpty() || !letta.righe[1].value(n).isEmpty()))
                        (letta.righe[0].value(n).isEmpty() ? fasce : v).rigaLeggibilePersa << qui + QStringLiteral("%1/2020 lost its case row, rows read, not named")
                                                          .arg(n);
                    if (sopra && !nuova && casiLetti.contains(n) && !nominata(messaggio, n))
                        v.rigaLeggibilePersa << qui + QStringLiteral("%1/2020 newer in the copy, kept out unnamed")
                                                          .arg(n);
                    // A case whose row counts more than it has is short by
                    // its own word, one whose row counts fewer holds more.
                    if (entrata && dellaCopiaIntera && nominaComePersa(messaggio, n) && !mostrati.contains(n) &&
                        !c.numeroMostrato.contains(n) && !c.contoAlzato.contains(n))
                        v.interaNominata << qui + QStringLiteral("%1/2020 came in whole, yet named").arg(n);
                }
                if (messaggio.startsWith(QStringLiteral("Il ripristino è stato eseguito con successo")) &&
                    !tuttoIntero)
                    v.successo << qui + QStringLiteral("\"successo\" while something was lost");
            };

            // What the restore into an empty archive did with each case
            // (its number in the archive, 0 when it stayed out), unless it
            // refused the whole copy.
            std::optional<QMap<int, int>> verdettoRipristino;
            // Into an empty archive, and over the older cases.
            for (const bool sopra : {false, true}) {
                if (!ripristini)
                    break;
                svuotaArchivio();
                if (sopra)
                    scriviPratiche(false, 0, caso);
                fixture::scrivi(copia, rovinata);
                QStringList ricerca;
                const QStringList caselle = ripristina(base, &ricerca);
                if (!errori.isEmpty())
                    v.errori << dove + QStringLiteral(" ") + errori.join(QLatin1Char(' '));
                // Every box says what is wrong in words: no refusal without
                // its reason, no description of the engine's.
                for (const QString &b : ricerca + caselle)
                    if (b == QLatin1String("Il ripristino non è stato eseguito") || erroreDelMotore(b))
                        v.senzaMotivo << dove + QStringLiteral(" ") + b;
                if (caselle.isEmpty() && ricerca.isEmpty())
                    v.nonElencata << dove + QStringLiteral(" the search neither lists the copy nor says why");
                const QString messaggio = caselle.isEmpty() ? ricerca.join(QLatin1Char('\n')) : caselle.last();
                const Archivio dopo = leggiArchivio(*dbArchivio);
                const bool rifiutata = caselle.isEmpty() && !ricerca.isEmpty();
                controlla(sopra ? QStringLiteral("over older") : QStringLiteral("into empty"), dopo, messaggio, sopra,
                          rifiutata);
                if (!sopra && !rifiutata && !messaggio.startsWith(QStringLiteral("Il ripristino non è stato eseguito")))
                    verdettoRipristino = dopo.numeri;
            }

            // The start's recovery of the same file as an archive.
            if (!recupero)
                continue;
            const QString recuperato = dir.file(QStringLiteral("recupero/VestroRiv.mdb"));
            QDir(dir.file(QStringLiteral("recupero"))).removeRecursively();
            fixture::scrivi(recuperato, rovinata);
            try {
                const EsitoRecupero esito = RecuperaArchivio(recuperato, chiave);
                auto db = dao::Database::open(recuperato, chiave);
                // The start that follows makes the index of the keys.
                AggiungiIndiceChiave(*db);
                IndiciConIlConfrontoDelMotore(*db);
                if (db->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")) != dao::IndexHealth::Sound)
                    v.chiaveDoppia << dove + QStringLiteral(" [recovery] no index of the keys after the start");
                const Archivio dopo = leggiArchivio(*db);
                db->close();
                // One verdict on one file: a case that reads comes in on
                // both roads under one number, or on neither. The recovery
                // loses no row: one kept under a key not its number's, named,
                // is one the restore leaves out.
                if (verdettoRipristino)
                    for (const int n : std::as_const(casiLetti))
                        if (verdettoRipristino->value(n) !=
                            (dopo.chiavi.value(n) == ChiavePratica(dopo.numeri.value(n), 2020, 1)
                                 ? dopo.numeri.value(n)
                                 : 0))
                            v.verdettiDiversi << dove + QStringLiteral(" %1/2020: restore %2, recovery %3")
                                                            .arg(n)
                                                            .arg(verdettoRipristino->value(n))
                                                            .arg(dopo.numeri.value(n));
                controlla(QStringLiteral("recovery"), dopo,
                          esito.praticheConPerdite.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                              esito.tabelleConPerdite.join(QLatin1Char('\n')),
                          false, false);
            } catch (const dao::DaoError &e) {
                v.errori << dove + QStringLiteral(" [recovery] ") + e.description();
            }
        }
    }
    return v;
}

QString elenco(const QStringList &l)
{
    return QStringLiteral("%1 failing:\n").arg(l.size()) + l.mid(0, 40).join(QLatin1Char('\n'));
}

// The checks after every run, each of them.
void controllaTutto(const Violazioni &v)
{
    // The seed draws every kind of damage.
    for (const char *d : {"chiave", "numero", "conto", "radice", "Dati", "ScalTot", "Scaglioni", "IndiceScaglioni",
                          "RaccoltaInformazioni"})
        EXPECT_TRUE(v.danni.contains(QLatin1String(d))) << d;
    EXPECT_TRUE(v.errori.isEmpty()) << elenco(v.errori).toStdString();
    EXPECT_TRUE(v.senzaMotivo.isEmpty()) << elenco(v.senzaMotivo).toStdString();
    EXPECT_TRUE(v.nonElencata.isEmpty()) << elenco(v.nonElencata).toStdString();
    EXPECT_TRUE(v.chiaveDoppia.isEmpty()) << elenco(v.chiaveDoppia).toStdString();
    EXPECT_TRUE(v.rigaArchivioPersa.isEmpty()) << elenco(v.rigaArchivioPersa).toStdString();
    EXPECT_TRUE(v.rigaLeggibilePersa.isEmpty()) << elenco(v.rigaLeggibilePersa).toStdString();
    EXPECT_TRUE(v.cortaNonNominata.isEmpty()) << elenco(v.cortaNonNominata).toStdString();
    EXPECT_TRUE(v.interaNominata.isEmpty()) << elenco(v.interaNominata).toStdString();
    EXPECT_TRUE(v.successo.isEmpty()) << elenco(v.successo).toStdString();
    EXPECT_TRUE(v.piuDelConto.isEmpty()) << elenco(v.piuDelConto).toStdString();
}

} // namespace

// Every damage restored through the window, into an empty archive and over
// the same cases older: one case to a key; no archive row lost unless a
// whole newer case replaced it; every row a plain read reaches in or its
// case named; every case short named, no whole one; "successo" only when
// nothing was lost; no error box, and no copy the search passes over
// without a word. The bands are checked on their own, below.
TEST_F(CopieACaso, OgniDannoNeiRipristini)
{
    controllaTutto(esegui(true, false));
}

// The same damages to an archive, recovered as the start recovers it, with
// the same checks on what it keeps and names.
TEST_F(CopieACaso, OgniDannoNelRecuperoAllAvvio)
{
    controllaTutto(esegui(false, true));
}

// The same checks on the bands of every case, on every road: an archive case
// keeps its bands unless a whole newer case replaced them, and a case that
// came in with fewer bands than the copy holds is named. On the same runs,
// the restore into an empty archive and the recovery agree on every case.
TEST_F(CopieACaso, LeFasceDiOgniPraticaSuOgniStrada)
{
    const Violazioni v = esegui(true, true);
    fasce.danni = v.danni;
    controllaTutto(fasce);
    // The restore into an empty archive and the recovery of the same file
    // give each case that reads one verdict.
    EXPECT_TRUE(v.verdettiDiversi.isEmpty()) << elenco(v.verdettiDiversi).toStdString();
}
