// Copies of the Windows program damaged where the restore used to say
// nothing, or said it in the engine's words: a band lost at the edge of a
// lost page, a case whose year a disk changed and whose movements' page is
// lost, a figure no box of the program would take (an exponent bit of a
// Double turned), a catalogue whose column lengths are all 0xffff, the
// same copy restored over the same cases with one of them unreadable, and a
// page of cases lost with every row of two of them, counted. Each
// goes through the search and the restore window as the user meets it,
// into an empty archive and over one that holds the same cases, and what
// comes in is compared with what the sound copy holds.

#include "FixtureCopieDanneggiate.h"

#include "common/core/LimitiCampi.h"
#include "common/dbhelpers/ValoriDanneggiati.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "startup/schema/Schema.h"

#include <cmath>

#include <QRegularExpression>

using dao::Variant;
using fixture::Conta;
using fixture::PaginaJet;
using fixture::Pratica;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 16;
constexpr int kMovimenti = 4;
const QDateTime kModifica(QDate(2023, 1, 1), QTime(9, 0));

// Where a table's definition lies in a Jet file of the writer, found by the
// name of a column only that table has.
qint64 paginaDefinizione(const QByteArray &byte, Versione versione, const QString &segno)
{
    const int dimensione = jetwriter::DimensionePagina(versione);
    QByteArray nome;
    for (const QChar c : segno) {
        nome.append(char(c.unicode()));
        if (versione == Versione::Jet4)
            nome.append('\0');
    }
    for (qint64 p = 3; p < byte.size() / dimensione; ++p)
        if (byte[p * dimensione] == '\x02' && byte.mid(p * dimensione, dimensione).indexOf(nome) >= 0)
            return p;
    return -1;
}

// The data pages of the table whose definition holds `segno`, in file order.
QList<PaginaJet> pagineDi(const QByteArray &byte, Versione versione, const QString &segno)
{
    return fixture::pagineDati(byte, versione).value(quint32(paginaDefinizione(byte, versione, segno)));
}

class DanniNominati : public fixture::CopieDanneggiate
{
  protected:
    // Cases 1..16 of 2020, "Cliente n", with four movements ("Acconto n")
    // and `bande` bands each, last changed at kModifica, into `db`.
    static void scriviPratiche(dao::Database &db, int bande, const QDateTime &modifica = kModifica)
    {
        dao::TransactionGuard scrittura;
        for (int n = 1; n <= kPratiche; ++n) {
            Pratica p;
            p.numero = n;
            p.chiave = ChiavePratica(n, 2020, 1);
            p.creditore = QStringLiteral("Cliente %1").arg(n);
            p.ultimaModifica = modifica;
            p.movimenti = kMovimenti;
            p.scaglioni = bande;
            fixture::InserisciPratica(db, p);
        }
        scrittura.commit();
    }

    // The Jet copy of the source archive, after `cambia` ran on it, into
    // `base`'s backup folder.
    QString scriviCopia(const QString &base, Versione v, int bande,
                        const std::function<void(dao::Database &)> &cambia = {})
    {
        if (m_sorgente)
            m_sorgente->close();
        const QString sorgente = dir.file(QStringLiteral("sorgente-%1.db").arg(++m_copie));
        m_sorgente = fixture::CreaArchivio(sorgente);
        scriviPratiche(*m_sorgente, bande);
        if (cambia)
            cambia(*m_sorgente);
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
        EXPECT_TRUE(fixture::ScriviBackupJet(*m_sorgente, copia, tabelle, 0, v));
        return copia;
    }

    // A copy of ours of the same source archive, after `cambia` ran on it,
    // into `base`'s backup folder: the archive's file as the backup keeps it.
    QString scriviCopiaNostra(const QString &base, int bande, const std::function<void(dao::Database &)> &cambia)
    {
        if (m_sorgente)
            m_sorgente->close();
        m_sorgente.reset();
        const QString sorgente = dir.file(QStringLiteral("nostra-%1.db").arg(++m_copie));
        {
            dao::DatabasePtr db = fixture::CreaArchivio(sorgente);
            scriviPratiche(*db, bande);
            cambia(*db);
            db->close();
        }
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(sorgente, copia));
        return copia;
    }

    // The archive before the restore: empty, or holding the same cases as
    // the copy, one day older.
    void preparaArchivio(bool conLePratiche, int bande)
    {
        svuotaArchivio();
        if (conLePratiche)
            scriviPratiche(*dbArchivio, bande, kModifica.addDays(-1));
    }

    // The keys of the archive's bands, one a band, sorted.
    QStringList bande()
    {
        QStringList k;
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Chiave FROM Scaglioni ORDER BY Chiave"),
                                            dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            k << dao::nzString(rs->Fields(0));
        return k;
    }

    // The closing message names the case `numero` ("12/2020"), as a number of its own.
    static bool nomina(const QString &messaggio, const QString &numero)
    {
        return messaggio.contains(QRegularExpression(
            QStringLiteral("(?<![0-9/])%1(?![0-9])").arg(QRegularExpression::escape(numero))));
    }

    int m_copie = 0;
};

} // namespace

// Eight bands a case (four of the creditor, four of the debtor), written
// case after case: a lost page of bands whose first row is a band of a case
// whose bands before it read, and whose last row is a band of a case whose
// bands after it read. The two cases at its edges come in with the bands
// that read, and each is named as one that may have lost bands; the table
// is named; every band that reads comes in. Jet 3 and Jet 4, into an empty
// archive and over one holding the cases older, which keeps its own.
TEST_F(DanniNominati, UnoScaglioneAlMargineDiUnaPaginaPersa)
{
    constexpr int kBande = 8;
    for (const auto &[v, sopra] : {std::pair{Versione::Jet3, false}, std::pair{Versione::Jet4, true}}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString() +
                     (sopra ? ", over the same cases" : ", into an empty archive"));
        const QString base = dir.file(QStringLiteral("margine-%1").arg(int(v)));
        const QString copia = scriviCopia(base, v, kBande);
        QByteArray byte = fixture::leggi(copia);
        const QList<PaginaJet> pagine = pagineDi(byte, v, QStringLiteral("ImportoMinimoE"));
        // Band r (1-based, in the order written) is of case (r + 7) / 8.
        const auto caso = [](int r) { return (r + kBande - 1) / kBande; };
        int primaRiga = 1;
        qsizetype persa = -1;
        for (qsizetype i = 0; i + 1 < pagine.size(); ++i) {
            const int ultima = primaRiga + pagine[i].righe - 1;
            if (i > 0 && caso(primaRiga - 1) == caso(primaRiga) && caso(ultima) == caso(ultima + 1)) {
                persa = i;
                break;
            }
            primaRiga = ultima + 1;
        }
        ASSERT_GE(persa, 1) << "no page of bands that splits two cases at both its edges";
        const int ultimaRiga = primaRiga + pagine[persa].righe - 1;
        const int dimensione = jetwriter::DimensionePagina(v);
        byte.replace(pagine[persa].pagina * dimensione, dimensione, QByteArray(dimensione, '\0'));
        fixture::scrivi(copia, byte);
        preparaArchivio(sopra, kBande);
        const QStringList bandePrima = bande();

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_FALSE(caselle.isEmpty());
        const QString messaggio = caselle.last();
        EXPECT_TRUE(messaggio.contains(QStringLiteral("la tabella Scaglioni è danneggiata")))
            << messaggio.toStdString();
        for (const int n : {caso(primaRiga), caso(ultimaRiga)}) {
            const QString numero = QStringLiteral("%1/2020").arg(n);
            const qsizetype riga = messaggio.indexOf(QRegularExpression(
                QStringLiteral("(?<![0-9/])%1(?![0-9])").arg(QRegularExpression::escape(numero))));
            ASSERT_GE(riga, 0) << numero.toStdString() << "\n" << messaggio.toStdString();
            EXPECT_TRUE(messaggio.mid(riga, messaggio.indexOf(QLatin1Char('\n'), riga) - riga)
                            .contains(QStringLiteral("scaglion")))
                << messaggio.toStdString();
        }
        // Into an empty archive each case comes in with the bands that read;
        // over their older state the archive keeps its own.
        for (int n = 1; n <= kPratiche; ++n) {
            int lette = 0;
            for (int r = (n - 1) * kBande + 1; r <= n * kBande; ++r)
                if (r < primaRiga || r > ultimaRiga)
                    ++lette;
            EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))}),
                      sopra ? kBande : lette)
                << n;
        }
        if (sopra) {
            EXPECT_EQ(bande(), bandePrima);
        }
    }
}

// 9/2020 whose year a disk changed into 1988 (one bit of 2020) and whose
// page of movements is lost: its key still says 9/2020, in four figures no
// turned bit of the key's text gives. The case comes in as 9/2020 under
// its key, named by that number with the movements it lost and the number
// the copy showed; no 9/1988 comes in. Over the archive holding 9/2020
// older, the archive keeps its own, named as 9/2020. Jet 3 into an empty
// archive, Jet 4 over the cases older.
TEST_F(DanniNominati, UnAnnoCambiatoEIMovimentiPersi)
{
    for (const auto &[v, sopra] : {std::pair{Versione::Jet3, false}, std::pair{Versione::Jet4, true}}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString() +
                     (sopra ? ", over the same cases" : ", into an empty archive"));
        const QString base = dir.file(QStringLiteral("anno-%1-%2").arg(int(v)).arg(sopra));
        const QString copia = scriviCopia(base, v, 1, [](dao::Database &db) {
            db.Execute(QStringLiteral("UPDATE Dati SET Anno = 1988 WHERE Numero = 9"));
        });
        // The pages that hold a movement of 9/2020 (rows 33..36, four a case).
        QByteArray byte = fixture::leggi(copia);
        const QList<PaginaJet> pagine = pagineDi(byte, v, QStringLiteral("AnticipoE"));
        const int dimensione = jetwriter::DimensionePagina(v);
        int primaRiga = 1;
        QSet<int> casiPersi;
        for (const PaginaJet &p : pagine) {
            const int ultima = primaRiga + p.righe - 1;
            if (ultima >= 8 * kMovimenti + 1 && primaRiga <= 9 * kMovimenti) {
                byte.replace(p.pagina * dimensione, dimensione, QByteArray(dimensione, '\0'));
                for (int r = primaRiga; r <= ultima; ++r)
                    casiPersi.insert((r + kMovimenti - 1) / kMovimenti);
            }
            primaRiga = ultima + 1;
        }
        ASSERT_TRUE(casiPersi.contains(9));
        fixture::scrivi(copia, byte);
        preparaArchivio(sopra, 1);

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_FALSE(caselle.isEmpty());
        const QString messaggio = caselle.last();
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Anno = 1988"), 0) << messaggio.toStdString();
        EXPECT_FALSE(nomina(messaggio, QStringLiteral("9/1988")) &&
                     !messaggio.contains(QStringLiteral("vi si leggeva 9/1988")))
            << messaggio.toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Anno = 2020 AND Numero = 9 AND Chiave = ?",
                        {Variant(ChiavePratica(9, 2020, 1))}),
                  1)
            << messaggio.toStdString();
        if (!sopra) {
            EXPECT_TRUE(
                messaggio.contains(QStringLiteral("pratica 9/2020: nessuno dei suoi 4 movimenti si è potuto "
                                                  "leggere")))
                << messaggio.toStdString();
            // Without its movements, which the copy lost.
            const QString ripresa =
                QStringLiteral("9/2020: nella copia il suo numero era danneggiato (vi si leggeva "
                               "9/1988); è stata ripristinata con il numero della sua chiave");
            EXPECT_TRUE(messaggio.contains(ripresa)) << messaggio.toStdString();
            EXPECT_FALSE(messaggio.contains(ripresa + QStringLiteral(" e i suoi movimenti")))
                << messaggio.toStdString();
            EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(9, 2020, 1))}), 0);
        } else {
            EXPECT_TRUE(
                messaggio.contains(QStringLiteral("9/2020: la copia ne ha perso dei movimenti, l'archivio la "
                                                  "tiene com'era")) ||
                messaggio.contains(QStringLiteral("- 9/2020: modificata il")))
                << messaggio.toStdString();
            EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(9, 2020, 1))}),
                      kMovimenti);
        }
    }
}

namespace
{

// A figure of the copy that no box of the program takes, as a turned bit
// leaves it, and the case it lies in.
struct ValoreGuasto {
    int pratica;
    const char *tabella;
    const char *campo;
    Variant valore;
    bool danneggiato; // past what a box takes; else at its very limit, which it takes
};

// An exponent bit of a Double turned: 2.5 times 2^512.
const double kEsponenteGirato = 2.5 * std::pow(2.0, 512);

// Built when first asked: a date is worked out from the epoch of the data
// layer, which a table of this file built at start could find unset.
const QList<ValoreGuasto> &valori()
{
    static const QList<ValoreGuasto> v = {
        {3, "ScalTot", "AnticipoE", Variant(kEsponenteGirato), true},
        // Currency of 4,25 with bit 40 of its ten-thousandths turned.
        {5, "Scaglioni", "Tasso", Variant::currency(4.25 + std::pow(2.0, 40) / 10000), true},
        // 01/03/2019 with the lowest bit of its exponent turned: twice the days, in 2138.
        {7, "ScalTot", "Data", Variant(QDateTime(QDate(1899, 12, 30).addDays(2 * 43525), QTime(0, 0))), true},
        {9, "Dati", "CapitaleE", Variant(9000.0 * std::pow(2.0, 32)), true},
        {11, "Dati", "TassoConvenzionale", Variant::currency(1000), true},
        // At the limits: the most an amount, a rate and a date take.
        {2, "ScalTot", "AnticipoE", Variant(999999999999.0), false},
        {4, "Scaglioni", "Tasso", Variant::currency(100), false},
        {6, "ScalTot", "Data", Variant(QDateTime(QDate(2099, 12, 31), QTime(0, 0))), false},
        // A case's own rate as far as its box takes it, whatever range the
        // limits give that box.
        {8, "Dati", "TassoConvenzionale", Variant::currency(limiti::TassoPratica().maximum), false},
        {1, "Dati", "TassoMinimo", Variant::currency(limiti::TassoPratica().maximum + 1), true},
        // A sign bit turned, where no box takes a sign: a movement's rate of
        // -2,01, a capital of -1.000 (its lire twin left as it was), a band's
        // rate and lower limit, a usury rate. A payment is kept below 0.
        {10, "ScalTot", "Tasso", Variant::single(-2.01f), true},
        {12, "Dati", "CapitaleE", Variant(-1000.0), true},
        {13, "Scaglioni", "Tasso", Variant::currency(-4.25), true},
        {14, "Scaglioni", "ImportoMinimoE", Variant::currency(-1000), true},
        {15, "Dati", "TassoUsura", Variant::currency(-7.5), true},
        {16, "ScalTot", "AnticipoE", Variant(-999999999999.0), false},
    };
    return v;
}

void scriviValori(dao::Database &db)
{
    for (const ValoreGuasto &g : valori()) {
        const QString tabella = QLatin1String(g.tabella);
        // One row of the case: a movement, its first band, its row of Dati.
        const QString dove = tabella == QLatin1String("ScalTot")
                                 ? QStringLiteral("Chiave = ? AND Data = #03/01/2019#")
                                 : QStringLiteral("Chiave = ?");
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabella, QLatin1String(g.campo), dove),
                   {g.valore, Variant(ChiavePratica(g.pratica, 2020, 1))});
    }
}

// The lines of a closing message or of the recovery's list, without the
// mark a list gives them.
QStringList righeDi(const QString &testo)
{
    QStringList righe;
    for (QString r : testo.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        if (r.startsWith(QStringLiteral("- ")))
            r.remove(0, 2);
        righe << r;
    }
    return righe;
}

// The line that names the damaged figure `g` emptied in its case, as the
// restore and the start's recovery alike say it.
QString rigaSvuotata(const ValoreGuasto &g)
{
    return QStringLiteral("pratica %1/2020: ").arg(g.pratica) +
           TestoValoreSvuotato(QLatin1String(g.tabella), QLatin1String(g.campo));
}

// Whether the one row the damage lies in holds the figure `g` gave it, and
// whether it holds it empty.
std::pair<bool, bool> trovatoVuoto(dao::Database &db, const ValoreGuasto &g)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Chiave = ?")
                                   .arg(QLatin1String(g.campo), QLatin1String(g.tabella)),
                               dao::RecordsetType::Snapshot, {Variant(ChiavePratica(g.pratica, 2020, 1))});
    bool trovato = false, vuoto = false;
    for (; !rs->eof(); rs->MoveNext()) {
        const Variant x = rs->Fields(0);
        vuoto = vuoto || x.isNull();
        if (!x.isNull() && (x.isDate() ? x.toDateTime() == g.valore.toDateTime()
                                       : std::abs(x.toDouble() - g.valore.toDouble()) < 0.001))
            trovato = true;
    }
    return {trovato, vuoto};
}

} // namespace

// A copy whose figures a turned bit took past what a box of the program
// takes (an amount of 2,5·2^512, a band's rate of 109.951.166, a movement
// dated in 2138, a capital of 38.654.705.664.000, a case rate of 1.000, one
// past its box) or below it (a sign bit: rates, a capital, a band's limit),
// beside figures at the very limits (999.999.999.999 either way, a rate of
// 100, 31/12/2099, a case rate at its box's top). Into an empty archive each
// case comes in whole but for the damaged figure, which comes in empty and
// is named on the case's own line in the words of the start's recovery, and
// the restore is one done in part. Over the same cases older the archive
// keeps its own (never replaced by a damaged one), and the case is named
// with its field. The figures at the limits come in. Jet 3 and Jet 4.
TEST_F(DanniNominati, UnValoreCheNessunaCasellaPrenderebbe)
{
    enum class Copia { Jet3, Jet4, Nostra };
    for (const Copia c : {Copia::Jet3, Copia::Jet4}) {
        for (const bool sopra : {false, true}) {
            SCOPED_TRACE((c == Copia::Jet3   ? std::string("Jet 3")
                          : c == Copia::Jet4 ? std::string("Jet 4")
                                             : std::string("a copy of ours")) +
                         (sopra ? ", over the same cases" : ", into an empty archive"));
            const QString base = dir.file(QStringLiteral("valori-%1-%2").arg(int(c)).arg(sopra));
            if (c == Copia::Nostra)
                scriviCopiaNostra(base, 1, scriviValori);
            else
                scriviCopia(base, c == Copia::Jet3 ? Versione::Jet3 : Versione::Jet4, 1, scriviValori);
            preparaArchivio(sopra, 1);

            const QStringList caselle = ripristinaDallaRicerca(base);
            ASSERT_FALSE(caselle.isEmpty());
            const QString messaggio = caselle.last();
            const QStringList righe = righeDi(messaggio);
            EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
            for (const ValoreGuasto &g : valori()) {
                SCOPED_TRACE(g.campo);
                const QString chiave = ChiavePratica(g.pratica, 2020, 1);
                const auto [trovato, vuoto] = trovatoVuoto(*dbArchivio, g);
                EXPECT_EQ(trovato, !g.danneggiato);
                if (!g.danneggiato) {
                    EXPECT_FALSE(nomina(messaggio, QStringLiteral("%1/2020").arg(g.pratica)))
                        << messaggio.toStdString();
                } else if (sopra) {
                    // The archive's case as it was (the damaged figure is
                    // not there, checked above).
                    const QString inizio =
                        QStringLiteral("%1/2020: il campo %2 ").arg(g.pratica).arg(QLatin1String(g.campo));
                    EXPECT_TRUE(std::any_of(righe.cbegin(), righe.cend(),
                                            [&](const QString &r) { return r.startsWith(inizio); }))
                        << messaggio.toStdString();
                } else {
                    EXPECT_TRUE(vuoto) << "emptied";
                    EXPECT_TRUE(righe.contains(rigaSvuotata(g))) << messaggio.toStdString();
                    // The rest of the case came in.
                    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave)}), kMovimenti);
                    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(chiave)}), 1);
                }
            }
            EXPECT_TRUE(messaggio.startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
                << messaggio.toStdString();
        }
    }
}

// The same figures in an archive of ours that the start recovers: the
// recovery loses no case, leaves each damaged figure out (empty) and names
// it on its case's line in the very words of the restore; the figures at
// the limits stay.
TEST_F(DanniNominati, IlRecuperoNominaGliStessiValori)
{
    svuotaArchivio();
    scriviPratiche(*dbArchivio, 1);
    scriviValori(*dbArchivio);
    const QString file = dir.file(QStringLiteral("recupero/VestroRiv.mdb"));
    QDir().mkpath(dir.file(QStringLiteral("recupero")));
    dbArchivio->close();
    ASSERT_TRUE(QFile::copy(percorsoArchivio(), file));
    dbArchivio = ApriArchivio(percorsoArchivio());

    const EsitoRecupero esito = RecuperaArchivio(file, ChiaveDatabase());
    auto db = dao::Database::open(file, ChiaveDatabase());
    EXPECT_EQ(Conta(*db, "Dati"), kPratiche);
    for (const ValoreGuasto &g : valori()) {
        SCOPED_TRACE(g.campo);
        EXPECT_EQ(esito.praticheConPerdite.contains(rigaSvuotata(g)), g.danneggiato)
            << esito.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
        const auto [trovato, vuoto] = trovatoVuoto(*db, g);
        EXPECT_EQ(trovato, !g.danneggiato);
        EXPECT_EQ(vuoto, g.danneggiato) << "left out, empty";
    }
    db->close();
}

// A catalogue whose every column length is 0xffff: no table of the copy
// can be found by it. A copy the search listed while it was sound and that
// was damaged since is restored from the window's list; then searched
// again. Both say in words what is wrong with the copy, and nothing of it
// comes in (or, read by its places, all of it); no box shows the engine's
// own message. Jet 3 and Jet 4.
TEST_F(DanniNominati, UnCatalogoIlleggibileSiDiceInParole)
{
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString());
        const QString base = dir.file(QStringLiteral("catalogo-%1").arg(int(v)));
        const QString copia = scriviCopia(base, v, 1);
        preparaArchivio(false, 1);
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        archivio::frmRestore f;
        f.show();
        cerca(f, base);
        ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);

        QByteArray byte = fixture::leggi(copia);
        // The catalogue's definition is page 2; six columns, no indexes.
        const bool jet3 = v == Versione::Jet3;
        const qint64 inizio = 2 * jetwriter::DimensionePagina(v);
        for (int c = 0; c < 6; ++c) {
            const qint64 lunghezza =
                inizio + (jet3 ? 43 : 63) + qint64(jet3 ? 18 : 25) * c + (jet3 ? 16 : 23);
            byte[lunghezza] = char(0xff);
            byte[lunghezza + 1] = char(0xff);
        }
        fixture::scrivi(copia, byte);

        caselle.clear();
        errori.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        QStringList viste = caselle;
        caselle.clear();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        cerca(f, base);
        viste << caselle;
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(viste.isEmpty());
        // Either the copy is read whole after all, or both roads refuse it
        // naming its damage; never in the engine's words.
        const bool entrata = Conta(*dbArchivio, "Dati") > 0;
        for (const QString &b : viste) {
            EXPECT_FALSE(b.contains(QStringLiteral("ERRORE #"), Qt::CaseInsensitive)) << b.toStdString();
            EXPECT_FALSE(b.contains(QStringLiteral("Impossibile trovare"))) << b.toStdString();
            EXPECT_NE(b, QStringLiteral("Il ripristino non è stato eseguito"));
            if (!entrata) {
                EXPECT_TRUE(b.contains(QStringLiteral("danneggiat"))) << b.toStdString();
            }
        }
        if (entrata) {
            EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
            EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
        } else {
            ASSERT_EQ(viste.size(), 2) << viste.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(viste[0].startsWith(QStringLiteral("Il ripristino non è stato eseguito: la copia non si può "
                                                           "leggere: ")))
                << viste[0].toStdString();
        }
    }
}

// The same copy over the same cases, in the same state: nothing needs
// restoring. Read whole, or with one case whose row a lowered count of its
// page no longer lists, the restore gives one verdict: it was carried out,
// and no case of the copy was to be restored, since the archive holds them.
// The row the count hides is read all the same (the page's free space
// tells where its list ends), and the count is named as damaged, never the
// case as unread. Never "non è stato eseguito".
TEST_F(DanniNominati, SulleStessePraticheUnSoloVerdetto)
{
    const QString apertura =
        QStringLiteral("Il ripristino è stato eseguito: non c'era nessuna pratica da ripristinare");
    for (const bool illeggibile : {false, true}) {
        SCOPED_TRACE(illeggibile ? "one case unreadable" : "read whole");
        const QString base = dir.file(QStringLiteral("stesse-%1").arg(illeggibile));
        const QString copia = scriviCopia(base, Versione::Jet3, 1);
        int nascosta = 0;
        if (illeggibile) {
            QByteArray byte = fixture::leggi(copia);
            const QList<PaginaJet> pagine = pagineDi(byte, Versione::Jet3, QStringLiteral("Creditore"));
            ASSERT_FALSE(pagine.isEmpty());
            // Its last row, the last written on it, is no longer listed.
            byte[pagine[0].pagina * jetwriter::DimensionePagina(Versione::Jet3) + 8] =
                char(pagine[0].righe - 1);
            nascosta = pagine[0].righe;
            fixture::scrivi(copia, byte);
        }
        svuotaArchivio();
        scriviPratiche(*dbArchivio, 1);

        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_FALSE(caselle.isEmpty());
        const QString messaggio = caselle.last();
        EXPECT_TRUE(messaggio.startsWith(apertura)) << messaggio.toStdString();
        if (illeggibile) {
            EXPECT_FALSE(messaggio.contains(QStringLiteral("pratica %1/2020: i dati della pratica non si sono potuti "
                                                           "leggere")
                                                .arg(nascosta)))
                << messaggio.toStdString();
            EXPECT_TRUE(messaggio.contains(QStringLiteral("la tabella Dati è danneggiata: una sua pagina conta meno "
                                                          "righe di quante ne tenga, ma le sue %1 righe si leggono "
                                                          "tutte")
                                               .arg(kPratiche)))
                << messaggio.toStdString();
        }
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
    }
}

// A page of cases lost, and with it every row of 1/2020 and 2/2020 (no band
// of theirs, their movements on a page of movements lost too): no row keeps
// their number, and no gap in the numbering may stand for one (a sound copy
// has gaps where cases were deleted). The Dati line counts them, "e di 2 di
// esse nessuna riga si è potuta leggere: la copia non ne conserva il
// numero"; the restore never says it went well, and over the archive every
// case keeps the archive's rows. The same copy sound shows no such line.
// Jet 3 and Jet 4, into an empty archive and over one.
TEST_F(DanniNominati, PraticheDiCuiNessunaRigaSiLeggeSonoContate)
{
    const auto senzaBande = [](dao::Database &db) {
        db.Execute(QStringLiteral("DELETE FROM Scaglioni WHERE Chiave IN ('%1', '%2')")
                       .arg(ChiavePratica(1, 2020, 1), ChiavePratica(2, 2020, 1)));
    };
    const QString senzaNumero = QStringLiteral("nessuna riga si è potuta leggere");
    for (const Versione v : {Versione::Jet3, Versione::Jet4})
        for (const bool sopra : {false, true}) {
            SCOPED_TRACE(fixture::NomeVersione(v).toStdString() +
                         (sopra ? ", over the same cases" : ", into an empty archive"));
            const QString base = dir.file(QStringLiteral("senzanumero-%1-%2").arg(int(v)).arg(sopra));
            const QString copia = scriviCopia(base, v, 1, senzaBande);
            {
                preparaArchivio(sopra, 1);
                const QStringList caselle = ripristinaDallaRicerca(base);
                ASSERT_FALSE(caselle.isEmpty());
                EXPECT_FALSE(caselle.join(QLatin1Char('\n')).contains(senzaNumero)) << caselle.last().toStdString();
            }
            QByteArray byte = fixture::leggi(copia);
            const int dimensione = jetwriter::DimensionePagina(v);
            const QList<PaginaJet> casi = pagineDi(byte, v, QStringLiteral("TassoConvenzionale"));
            const QList<PaginaJet> movimenti = pagineDi(byte, v, QStringLiteral("AnticipoE"));
            ASSERT_GE(casi.size(), 2);
            ASSERT_GE(casi[0].righe, 2);
            ASSERT_GE(movimenti[0].righe, 2 * kMovimenti);
            for (const qint64 p : {casi[0].pagina, movimenti[0].pagina})
                byte.replace(p * dimensione, dimensione, QByteArray(dimensione, '\0'));
            fixture::scrivi(copia, byte);
            preparaArchivio(sopra, 1);

            const QStringList caselle = ripristinaDallaRicerca(base);
            ASSERT_FALSE(caselle.isEmpty());
            const QString messaggio = caselle.last();
            const QString riga = QStringLiteral("la tabella Dati è danneggiata: %1 pratiche su %2 non si possono "
                                                "leggere, e di 2 di esse nessuna riga si è potuta leggere: la copia "
                                                "non ne conserva il numero")
                                     .arg(casi[0].righe)
                                     .arg(kPratiche);
            EXPECT_TRUE(messaggio.contains(riga)) << messaggio.toStdString();
            EXPECT_FALSE(messaggio.contains(QStringLiteral("successo"))) << messaggio.toStdString();
            for (const int n : {1, 2})
                EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))}), sopra ? 1 : 0)
                    << n;
            if (sopra) {
                // Every case of the archive keeps its own rows.
                for (int n = 1; n <= kPratiche; ++n) {
                    const Variant k(ChiavePratica(n, 2020, 1));
                    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ?", {k}), 1) << n;
                    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {k}), kMovimenti) << n;
                    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {k}), 1) << n;
                }
            }
        }
}
