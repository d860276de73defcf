// Copies damaged where a table is described rather than where its rows lie:
// one flipped bit in a column's name, a column missing from a table's
// definition, a side table's definition lost or pointing past the end of the
// file. Each goes through the search and the restore window as a user meets
// it, and what comes in is checked against what mdb-export (or, for a copy
// of ours, a direct read) gets from the same file.
//
// The copy holds cases 1 to 8 of 2020, each with 12 movements of 100,00,
// 200,00 ... 1.200,00 euro (7.800,00 a case), but case 8, which has none:
// 84 movements, 54.600,00 euro. The archive holds case 3 in an earlier
// state, with 5 movements of its own (1.500,00 euro).

#include "FixtureCopieDanneggiate.h"

#include "startup/schema/Schema.h"

#include <QProcess>
#include <QTableWidget>
#include <array>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::avvisoRicerca;
using fixture::domandaDanno;
using fixture::Pratica;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 8;
constexpr int kMovimenti = 12; // of each case but the last
constexpr int kNellArchivio = 3;
const QDateTime kModificaArchivio(QDate(2018, 6, 1), QTime(10, 0));

enum class Danno {
    BitNelNome,           // one bit of a column's name flipped in the table's definition (Jet 3)
    ColonnaMancante,      // the definition has no such column, nor its rows any value for it
    DefinizioneAzzerata,  // the page of the table's definition zeroed
    DefinizioneOltreFine, // the definition goes on to a page past the end of the file
    NomeCambiato,         // the column written under another name (`nuovo`), its values kept
    MappaElencoOltreFine, // one bit of the map of the list of tables names a page past the end
    LunghezzaAbbassata,   // a Text column's length in the definition lowered below its texts
    IndiciAssurdi,        // both counts of the table's indexes in its definition at 2^31 - 1
    ColonneAssurde,       // the count of the table's columns in its definition at 65.535
};

// What the user gets.
enum class Esito {
    Rifiutata,              // no case reads: the copy is refused with the table and the field
    PraticheSenzaMovimenti, // the cases come in without their movements, each named
    TabellaPersa,           // everything but the damaged table comes in
    CampoRiconosciuto,      // everything comes in, the damaged name named
    MovimentiIlleggibili,   // the cases come in without their movements, each named without a count
    Intera,                 // nothing is lost: the copy reads as a sound one
};



QString avvisoIlleggibile(const QString &copia, const QString &danno)
{
    return QStringLiteral("La seguente copia è stata trovata ma non può essere ripristinata:\n\n") +
           QDir::toNativeSeparators(copia) + QStringLiteral("\n(") + danno + QLatin1Char(')');
}

// The closing message of a copy whose movements could not be read: the
// cases that came in are named with their movements, the archive's case 3
// stays as it was.
QString fineSenzaMovimenti(const QString &danno, bool contati = true)
{
    QStringList righe{danno};
    // Without a count, a case of which no movement reads may have had some:
    // the last case, which has none, is named too.
    for (int p = 1; p <= kPratiche; ++p)
        if (p != kNellArchivio && (p < kPratiche || !contati))
            righe << (contati ? QStringLiteral("pratica %1/2020: nessuno dei suoi 12 movimenti si è potuto leggere")
                              : QStringLiteral("pratica %1/2020: nessuno dei suoi movimenti si è potuto leggere"))
                         .arg(p);
    return QStringLiteral(
               "Il ripristino è stato eseguito in parte\n\nNon è stato ripristinato ciò che della copia "
               "non si può leggere:\n- ") +
           righe.join(QStringLiteral("\n- ")) +
           QStringLiteral(
               "\n\nQuesta pratica della copia non è stata ripristinata:\n- 3/2020: la copia ne ha perso "
               "dei movimenti, l'archivio la tiene com'era (modificata il 01/06/2018 10:00, nella copia "
               "il 04/01/2019 09:00)");
}

// A table of the Jet file as mdb-export reads it: the header, then the rows.
QList<QStringList> esporta(const QString &file, const QString &tabella)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d"),
                                           QStringLiteral("-T"), QStringLiteral("%Y-%m-%d"), file, tabella});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return LeggiCsv(p.readAllStandardOutput());
}

// The movements as "key|date|amount", sorted: from the export (the amount
// in the column `importo`, whatever its name has become) or from a table.
QStringList movimentiEsportati(const QList<QStringList> &esportati, int importo)
{
    QStringList m;
    for (qsizetype r = 1; r < esportati.size(); ++r)
        m << QStringLiteral("%1|%2|%3")
                 .arg(esportati[r].value(6), esportati[r].value(3))
                 .arg(esportati[r].value(importo).toDouble(), 0, 'f', 2);
    m.sort();
    return m;
}

QStringList movimenti(dao::Database &db, const QString &condizione = QStringLiteral("True"))
{
    QStringList m;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT Chiave, Data, AnticipoE FROM ScalTot WHERE ") + condizione,
                         dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext())
        m << QStringLiteral("%1|%2|%3")
                 .arg(rs->Fields(0).toString(), rs->Fields(1).isNull()
                                                    ? QString()
                                                    : rs->Fields(1).toDateTime().date().toString(Qt::ISODate))
                 .arg(rs->Fields(2).toDouble(), 0, 'f', 2);
    m.sort();
    return m;
}

double somma(const QStringList &movimenti)
{
    double s = 0;
    for (const QString &m : movimenti)
        s += m.section(QLatin1Char('|'), 2).toDouble();
    return s;
}

// A column's name as the definition page holds it: its length, then its
// characters (Jet 3 one byte each, Jet 4 two).
QByteArray nomeInDefinizione(const QString &nome, Versione versione)
{
    QByteArray b;
    if (versione == Versione::Jet3) {
        b.append(char(nome.size()));
        b.append(nome.toLatin1());
    } else {
        b.append(char(2 * nome.size()));
        b.append('\0');
        for (const QChar c : nome) {
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
    }
    return b;
}

// Damages the table of `copia` that has the column `colonna`; false when its
// definition is not where it should be.
bool danneggia(const QString &copia, Versione versione, const QString &colonna, Danno danno)
{
    QByteArray byte = fixture::leggi(copia);
    const int dimensione = jetwriter::DimensionePagina(versione);
    const QByteArray nome = nomeInDefinizione(colonna, versione);
    for (qint64 p = 3; p < byte.size() / dimensione; ++p) {
        const qint64 inizio = p * dimensione;
        const qsizetype dove = byte.mid(inizio, dimensione).indexOf(nome);
        if (byte[inizio] != '\x02' || dove < 0)
            continue;
        switch (danno) {
        case Danno::BitNelNome:
            // "AnticipoE" becomes "AnticipnE", "CapitaleE" "CapitaldE".
            byte[inizio + dove + nome.size() - 2] = char(byte[inizio + dove + nome.size() - 2] ^ 0x01);
            break;
        case Danno::DefinizioneAzzerata:
            byte.replace(inizio, dimensione, QByteArray(dimensione, '\0'));
            break;
        case Danno::DefinizioneOltreFine:
            byte[inizio + 4] = '\xFF';
            byte[inizio + 5] = '\xFF';
            byte[inizio + 6] = '\x0F';
            break;
        case Danno::IndiciAssurdi:
            // The two counts follow the count of columns: Jet 3 at 27 and
            // 31, Jet 4 at 47 and 51, each of four bytes.
            for (const int dove : versione == Versione::Jet3 ? std::array{27, 31} : std::array{47, 51})
                byte.replace(inizio + dove, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
            break;
        case Danno::ColonneAssurde:
            byte.replace(inizio + (versione == Versione::Jet3 ? 25 : 45), 2, QByteArray("\xFF\xFF", 2));
            break;
        case Danno::ColonnaMancante:
        case Danno::NomeCambiato:
        case Danno::MappaElencoOltreFine:
        case Danno::LunghezzaAbbassata:
            return false;
        }
        fixture::scrivi(copia, byte);
        return true;
    }
    return false;
}

// Flips the bit of the map of the list of tables (the table whose
// definition is on page 2) that names a page past the end of the file, as
// one bit gone wrong on a disk does; the pages it names are left as they are.
bool danneggiaMappaElenco(const QString &copia, Versione versione)
{
    QByteArray byte = fixture::leggi(copia);
    const bool jet3 = versione == Versione::Jet3;
    const int dimensione = jetwriter::DimensionePagina(versione);
    const auto intero = [&](qint64 at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | quint8(byte[at + i]);
        return v;
    };
    const quint32 mappa = intero(2 * dimensione + (jet3 ? 35 : 55), 4);
    const qint64 pagina = mappa >> 8, riga = mappa & 0xFF;
    const qint64 conteggio = pagina * dimensione + (jet3 ? 8 : 12);
    if (riga >= qint64(intero(conteggio, 2)))
        return false;
    const qint64 inizio = pagina * dimensione + (intero(conteggio + 2 + 2 * riga, 2) & 0x1FFF);
    const qint64 fine = riga == 0 ? (pagina + 1) * dimensione
                                  : pagina * dimensione + (intero(conteggio + 2 * riga, 2) & 0x1FFF);
    if (byte[inizio] != '\0')
        return false;
    // A page well past the last one, still within the map's bits.
    const qint64 bit = byte.size() / dimensione + 40 - qint64(intero(inizio + 1, 4));
    if (bit < 0 || 5 + bit / 8 >= fine - inizio)
        return false;
    byte[inizio + 5 + bit / 8] = char(byte[inizio + 5 + bit / 8] ^ (1 << (bit % 8)));
    fixture::scrivi(copia, byte);
    return true;
}

// One damaged copy, and what the user must be told of it.
struct Caso {
    const char *nome;
    const char *tabella;
    const char *colonna;
    Danno danno;
    Versione versione;
    bool nostra;
    Esito esito;
    const char *danneggiata; // what the messages say of the table
    const char *nuovo = nullptr; // the column's name in the copy (NomeCambiato)
};

class TabelleDanneggiate : public fixture::CopieDanneggiate
{
  protected:
    // The cases of the copy, as the program saved them.
    static void inserisciCopia(dao::Database &db)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= kPratiche; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.ultimaModifica = QDateTime(QDate(2019, 1, 1), QTime(9, 0)).addDays(i);
            p.movimenti = i == kPratiche ? 0 : kMovimenti;
            fixture::InserisciPratica(db, p);
        }
        // A figure of each case that no other field holds.
        db.Execute(QStringLiteral("UPDATE Dati SET VerificaUsura = Numero + 10"));
        // The copy's preferences, told apart from the archive's.
        db.Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'EUR'"));
        scrittura.commit();
    }

    // The copy as the Windows program wrote it into `base`'s backup folder;
    // without `senza` in `tabella` when given.
    QString scriviJet(const QString &base, Versione versione, const QString &tabella = {},
                      const QString &senza = {}, const QString &nuovo = {}, int caratteri = 0)
    {
        if (!m_sorgente) {
            m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
            inserisciCopia(*m_sorgente);
        }
        QList<jetwriter::Tabella> tabelle = fixture::TabelleJet(
            *m_sorgente, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')));
        for (jetwriter::Tabella &t : tabelle) {
            if (t.nome != tabella)
                continue;
            for (qsizetype c = 0; c < t.colonne.size(); ++c)
                if (t.colonne[c].nome == senza && caratteri > 0) {
                    t.colonne[c].caratteri = caratteri;
                    break;
                } else if (t.colonne[c].nome == senza && !nuovo.isEmpty()) {
                    t.colonne[c].nome = nuovo;
                    break;
                } else if (t.colonne[c].nome == senza) {
                    t.colonne.removeAt(c);
                    for (jetwriter::Riga &r : t.righe)
                        r.removeAt(c);
                    break;
                }
        }
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        QDir().mkpath(QFileInfo(copia).path());
        EXPECT_TRUE(jetwriter::ScriviJet(copia, tabelle, versione));
        return copia;
    }

    // A copy of ours, made by the backup from the archive, with `senza`
    // dropped from `tabella` afterwards (by another program: the file is sound).
    QString scriviNostra(const QString &base, const QString &tabella, const QString &senza)
    {
        inserisciCopia(*dbArchivio);
        QDir().mkpath(base);
        const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
        auto db = ApriArchivio(copia);
        db->Execute(QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2];").arg(tabella, senza));
        db->close();
        dbArchivio->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = '€'"));
        return copia;
    }

    // The archive before each restore: case 3 in an earlier state, with
    // movements of its own; no copy catalogued.
    void preparaArchivio()
    {
        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        dbArchivio->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = '€'"));
        Pratica vecchia;
        vecchia.numero = kNellArchivio;
        vecchia.chiave = ChiavePratica(kNellArchivio, 2020, 1);
        vecchia.ultimaModifica = kModificaArchivio;
        vecchia.movimenti = 5;
        fixture::InserisciPratica(*dbArchivio, vecchia);
        caselle.clear();
        errori.clear();
    }

    // The copy of `c` through the search and the restore, into the archive
    // of preparaArchivio, each in its own folder.
    void verifica(const Caso &c)
    {
        SCOPED_TRACE(c.nome);
        const QString base = dir.file(QStringLiteral("disco%1").arg(++m_copie));
        const QString tabella = QString::fromLatin1(c.tabella), colonna = QString::fromLatin1(c.colonna);
        const QString danno = QString::fromUtf8(c.danneggiata);
        QString copia;
        if (c.nostra) {
            svuotaArchivio();
            copia = scriviNostra(base, tabella, colonna);
        } else {
            const bool scritta = c.danno == Danno::ColonnaMancante || c.danno == Danno::NomeCambiato ||
                                 c.danno == Danno::LunghezzaAbbassata;
            copia = scriviJet(base, c.versione, tabella, scritta ? colonna : QString(),
                              c.nuovo ? QString::fromLatin1(c.nuovo) : QString(),
                              c.danno == Danno::LunghezzaAbbassata ? 2 : 0);
            if (c.danno == Danno::MappaElencoOltreFine) {
                ASSERT_TRUE(danneggiaMappaElenco(copia, c.versione));
            } else if (!scritta) {
                ASSERT_TRUE(danneggia(copia, c.versione, colonna, c.danno));
            }
        }

        // What the file holds, read by another program: every case with its
        // amount, every movement with its own (the amount's column found by
        // its place, whatever its name has become).
        QStringList attesi, campoDati;
        if (c.nostra) {
            auto diretta = ApriArchivio(copia, true);
            EXPECT_EQ(Conta(*diretta, "Dati"), kPratiche);
            EXPECT_EQ(Conta(*diretta, "ScalTot"), 84);
            if (tabella != QLatin1String("ScalTot"))
                attesi = movimenti(*diretta);
            diretta->close();
        } else {
            const QList<QStringList> dati = esporta(copia, QStringLiteral("Dati"));
            ASSERT_EQ(dati.size(), kPratiche + 1);
            for (qsizetype r = 1; r < dati.size(); ++r)
                EXPECT_EQ(dati[r].value(10).toDouble(), 1000.0) << dati[0].value(10).toStdString();
            // The field the damaged name hides, as the other program reads it.
            if ((c.nuovo || c.danno == Danno::LunghezzaAbbassata) && tabella == QLatin1String("Dati")) {
                const qsizetype k = dati[0].indexOf(c.nuovo ? QString::fromLatin1(c.nuovo) : colonna);
                ASSERT_GE(k, 0);
                for (qsizetype r = 1; r < dati.size(); ++r)
                    campoDati << dati[r].value(dati[0].indexOf(QStringLiteral("Chiave"))) + QLatin1Char('|') +
                                     dati[r].value(k);
                campoDati.sort();
            }
            const bool senzaMovimenti = tabella == QLatin1String("ScalTot") &&
                                        (c.danno == Danno::DefinizioneAzzerata || c.danno == Danno::IndiciAssurdi);
            const QList<QStringList> scaltot = esporta(copia, QStringLiteral("ScalTot"));
            if (!senzaMovimenti) {
                ASSERT_EQ(scaltot.size(), 85);
            }
            const bool senzaAnticipoE =
                (c.danno == Danno::ColonnaMancante && colonna == QLatin1String("AnticipoE")) || senzaMovimenti;
            if (!senzaAnticipoE) {
                attesi = movimentiEsportati(scaltot, 5);
                EXPECT_DOUBLE_EQ(somma(attesi), 54600.0) << attesi.join(QLatin1Char('\n')).toStdString();
            }
        }

        preparaArchivio();
        const QString primaDelRipristino = fixture::Istantanea(*dbArchivio);
        frmRestore f;
        f.show();
        cerca(f, base);
        if (c.esito == Esito::Rifiutata) {
            EXPECT_EQ(caselle, QStringList{avvisoIlleggibile(copia, danno)});
            EXPECT_EQ(f.grdSalvataggi()->rowCount(), 0);
            // A row catalogued before the copy went bad.
            if (Conta(*dbArchivio, "Salvataggi") == 0)
                dbArchivio->Execute(
                    QStringLiteral("INSERT INTO Salvataggi (IDBackup, Data, Percorso, Pratiche, "
                                   "Versione_Major, Versione_Minor, Versione_Revision) "
                                   "VALUES (1, #01/02/2019#, ?, 8, 0, 0, 0)"),
                    {Variant(cartellaCopie(base))});
            f.close();
        } else if (c.esito == Esito::Intera) {
            EXPECT_EQ(caselle, QStringList());
            ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
            EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(kPratiche));
        } else {
            EXPECT_EQ(caselle, QStringList{avvisoRicerca(copia, danno)});
            ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
            EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(kPratiche));
        }

        caselle.clear();
        frmRestore r;
        r.show();
        ASSERT_EQ(r.grdSalvataggi()->rowCount(), 1);
        r.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(r.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();

        const QString caso3 = QStringLiteral("Chiave = '%1'").arg(ChiavePratica(kNellArchivio, 2020, 1));
        switch (c.esito) {
        case Esito::Rifiutata:
            EXPECT_EQ(caselle,
                      QStringList{QStringLiteral("Il ripristino non è stato eseguito: la copia non si può "
                                                 "leggere: ") +
                                  danno});
            dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
            EXPECT_EQ(fixture::Istantanea(*dbArchivio), primaDelRipristino);
            break;
        case Esito::PraticheSenzaMovimenti:
        case Esito::MovimentiIlleggibili:
            EXPECT_EQ(caselle, (QStringList{domandaDanno(danno),
                                            fineSenzaMovimenti(danno, c.esito == Esito::PraticheSenzaMovimenti)}));
            EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
            // Not one amount of the copy came in, at 0,00 or otherwise: the
            // archive's case 3 keeps its own movements, 100,00 to 500,00.
            EXPECT_EQ(movimenti(*dbArchivio, QStringLiteral("NOT ") + caso3), QStringList());
            EXPECT_EQ(Conta(*dbArchivio, "ScalTot", caso3), 5);
            EXPECT_DOUBLE_EQ(somma(movimenti(*dbArchivio)), 1500.0);
            EXPECT_EQ(
                Conta(*dbArchivio, "Dati", caso3 + QStringLiteral(" AND UltimaModifica < #01/01/2019#")), 1);
            break;
        case Esito::TabellaPersa:
        case Esito::CampoRiconosciuto:
        case Esito::Intera: {
            // Without the bands of the copy, case 3 keeps the archive's band,
            // and its state with it; it is named with the table.
            const bool persa = c.esito == Esito::TabellaPersa;
            const bool senzaBande = persa && tabella == QLatin1String("Scaglioni");
            const QString fine = QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                "ripristinato ciò che della copia non si può leggere:\n- ") +
                                 danno;
            if (c.esito == Esito::Intera) {
                EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
            } else {
                ASSERT_EQ(caselle.size(), 2);
                EXPECT_EQ(caselle[0], domandaDanno(danno));
                // Every case that came in without the copy's bands may have had
                // some: each is named so.
                QString senzaLeSue;
                for (int p = 1; senzaBande && p <= kPratiche; ++p)
                    if (p != kNellArchivio)
                        senzaLeSue += QStringLiteral("\n- pratica %1/2020: non ha scaglioni nella copia, ma può averne "
                                                     "tra le righe che non si sono potute leggere (tabella Scaglioni)")
                                          .arg(p);
                if (senzaBande)
                    EXPECT_TRUE(caselle[1].startsWith(
                        fine + senzaLeSue +
                        QStringLiteral("\n\nQuesta pratica della copia non è stata ripristinata:\n- %1/2020: "
                                              "nella copia nessuno scaglione, nell'archivio 1 scaglione, e la copia "
                                              "ha perso degli scaglioni (tabella Scaglioni): l'archivio la tiene "
                                              "com'era")
                                   .arg(kNellArchivio)))
                        << caselle[1].toStdString();
                else
                    EXPECT_EQ(caselle[1], fine);
            }
            if (!campoDati.isEmpty()) {
                QStringList trovati;
                auto rs = dbArchivio->OpenRecordset(
                    QStringLiteral("SELECT Chiave, [%1] FROM Dati").arg(colonna), dao::RecordsetType::Snapshot);
                for (; !rs->eof(); rs->MoveNext())
                    trovati << rs->Fields(0).toString() + QLatin1Char('|') + rs->Fields(1).toString();
                trovati.sort();
                EXPECT_EQ(trovati, campoDati);
            }
            // Every case and movement as mdb-export reads them, case 3 in the copy's state
            // (in the archive's, without the bands).
            EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
            QStringList attesiQui;
            for (const QString &m : std::as_const(attesi))
                if (!senzaBande || !m.startsWith(ChiavePratica(kNellArchivio, 2020, 1)))
                    attesiQui << m;
            EXPECT_EQ(movimenti(*dbArchivio, senzaBande ? QStringLiteral("NOT ") + caso3 : QStringLiteral("True")), attesiQui);
            if (senzaBande)
                EXPECT_EQ(Conta(*dbArchivio, "ScalTot", caso3), 5);
            EXPECT_EQ(
                Conta(*dbArchivio, "Dati", caso3 + QStringLiteral(" AND UltimaModifica < #01/01/2019#")),
                senzaBande ? 1 : 0);
            // The archive keeps its own preferences when the copy's cannot be read.
            EXPECT_EQ(
                dao::nzString(dbArchivio->OpenRecordset(QStringLiteral("SELECT SimboloEuro FROM Preferenze"))
                                  ->Fields(0)),
                tabella == QLatin1String("Preferenze") && persa ? QStringLiteral("€") : QStringLiteral("EUR"));
            EXPECT_EQ(Conta(*dbArchivio, "Preferenze"), 1);
            EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), senzaBande ? 1 : kPratiche);
            EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni", QStringLiteral("Pannello = 0")), kPratiche);
            break;
        }
        }
    }

  private:
    int m_copie = 0;
};

} // namespace

// A column of the movements missing: every movement lacks a value it must
// have. The search lists the
// copy with its cases and names the table and the field; the restore asks,
// brings in the cases without their movements and names each, with how many
// it had; the archive's case 3 keeps its own. Not one amount comes in as 0,00.
TEST_F(TabelleDanneggiate, UnaColonnaDeiMovimentiPersaNonEntraComeZero)
{
    const Caso casi[] = {
        {"AnticipoE mancante", "ScalTot", "AnticipoE", Danno::ColonnaMancante, Versione::Jet3, false,
         Esito::PraticheSenzaMovimenti,
         "la tabella ScalTot è danneggiata: non ha il campo AnticipoE, e nessuna delle sue 84 righe si può "
         "leggere"},
        {"Accessorio mancante (Jet 4)", "ScalTot", "Accessorio", Danno::ColonnaMancante, Versione::Jet4,
         false, Esito::PraticheSenzaMovimenti,
         "la tabella ScalTot è danneggiata: non ha il campo Accessorio, e nessuna delle sue 84 righe si può "
         "leggere"},
        {"nostra copia senza AnticipoE", "ScalTot", "AnticipoE", Danno::ColonnaMancante, Versione::Jet3, true,
         Esito::PraticheSenzaMovimenti,
         "la tabella ScalTot è danneggiata: non ha il campo AnticipoE, e nessuna delle sue 84 righe si può "
         "leggere"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// A column of the cases missing the same way: no case can be read whole, and
// the copy is refused by the search and by the restore, which name the table
// and the field; the archive stays as it was.
TEST_F(TabelleDanneggiate, UnaColonnaDellePratichePersaRifiutaLaCopia)
{
    const Caso casi[] = {
        {"DataInizio mancante", "Dati", "DataInizio", Danno::ColonnaMancante, Versione::Jet3, false,
         Esito::Rifiutata,
         "la tabella Dati è danneggiata: non ha il campo DataInizio, e nessuna delle 8 pratiche si può "
         "leggere"},
        {"nostra copia senza CapitaleE", "Dati", "CapitaleE", Danno::ColonnaMancante, Versione::Jet3, true,
         Esito::Rifiutata,
         "la tabella Dati è danneggiata: non ha il campo CapitaleE, e nessuna delle 8 pratiche si può "
         "leggere"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// A side table whose definition is lost or runs past the end of the file:
// every case and movement comes in as mdb-export reads them, the table is
// named, and the archive keeps its own preferences when the copy's cannot
// be read.
TEST_F(TabelleDanneggiate, UnaTabellaSecondariaIlleggibileNonRifiutaLePratiche)
{
    const Caso casi[] = {
        {"definizione di Preferenze azzerata", "Preferenze", "SimboloEuro", Danno::DefinizioneAzzerata,
         Versione::Jet3, false, Esito::TabellaPersa,
         "la tabella Preferenze è danneggiata: nessuna sua riga si può leggere"},
        {"definizione di Preferenze azzerata (Jet 4)", "Preferenze", "SimboloEuro",
         Danno::DefinizioneAzzerata, Versione::Jet4, false, Esito::TabellaPersa,
         "la tabella Preferenze è danneggiata: nessuna sua riga si può leggere"},
        {"definizione di Scaglioni azzerata", "Scaglioni", "IDScaglione", Danno::DefinizioneAzzerata,
         Versione::Jet3, false, Esito::TabellaPersa,
         "la tabella Scaglioni è danneggiata: nessuna sua riga si può leggere"},
        {"definizione di RaccoltaInformazioni azzerata", "RaccoltaInformazioni", "Pannello",
         Danno::DefinizioneAzzerata, Versione::Jet3, false, Esito::TabellaPersa,
         "la tabella RaccoltaInformazioni è danneggiata: nessuna sua riga si può leggere"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// A column's name damaged in the table's definition, one bit flipped or a
// letter lost: the column keeps its place and its type, and the one field
// the table lacks that has both is told. Every case and movement comes in
// as mdb-export reads them, the field's values with them, and the damaged
// name is named.
TEST_F(TabelleDanneggiate, UnNomeDanneggiatoSiRiconosceDalPostoEDalTipo)
{
    const Caso casi[] = {
        {"un bit nel nome di AnticipoE", "ScalTot", "AnticipoE", Danno::BitNelNome, Versione::Jet3, false,
         Esito::CampoRiconosciuto,
         "la tabella ScalTot è danneggiata: il campo AnticipoE vi ha il nome AnticipnE, i suoi valori si "
         "leggono tutti"},
        {"AnticipoE letto AnticipE", "ScalTot", "AnticipoE", Danno::NomeCambiato, Versione::Jet3, false,
         Esito::CampoRiconosciuto,
         "la tabella ScalTot è danneggiata: il campo AnticipoE vi ha il nome AnticipE, i suoi valori si "
         "leggono tutti",
         "AnticipE"},
        {"AnticipoE letto AnticipE (Jet 4)", "ScalTot", "AnticipoE", Danno::NomeCambiato, Versione::Jet4, false,
         Esito::CampoRiconosciuto,
         "la tabella ScalTot è danneggiata: il campo AnticipoE vi ha il nome AnticipE, i suoi valori si "
         "leggono tutti",
         "AnticipE"},
        {"un bit nel nome di CapitaleE", "Dati", "CapitaleE", Danno::BitNelNome, Versione::Jet3, false,
         Esito::CampoRiconosciuto,
         "la tabella Dati è danneggiata: il campo CapitaleE vi ha il nome CapitaldE, i suoi valori si "
         "leggono tutti"},
        {"VerificaUsura letto VerificeUsura", "Dati", "VerificaUsura", Danno::NomeCambiato, Versione::Jet3,
         false, Esito::CampoRiconosciuto,
         "la tabella Dati è danneggiata: il campo VerificaUsura vi ha il nome VerificeUsura, i suoi valori si "
         "leggono tutti",
         "VerificeUsura"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// A field that an older layout lacks missing where the copy's layout has
// it (the table holds the other field the upgrade adds with it): the rows
// come in as from a copy of that older layout, and are named with it.
TEST_F(TabelleDanneggiate, UnCampoCheUnaStrutturaPiuVecchiaNonHaEntraComeDaQuella)
{
    const Caso casi[] = {
        {"TassoMinimo_Deb mancante", "ScalTot", "TassoMinimo_Deb", Danno::ColonnaMancante, Versione::Jet3, false,
         Esito::CampoRiconosciuto,
         "la tabella ScalTot è danneggiata: non ha il campo TassoMinimo_Deb, che nelle sue 84 righe resta com'è "
         "in una copia che non lo ha"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// The definition of the movements lost: the cases come in without them,
// each named, as from a copy of ours that lost that table; the archive's
// case 3 keeps its own.
TEST_F(TabelleDanneggiate, DefinizioneDeiMovimentiPersaLasciaEntrareLePratiche)
{
    const Caso casi[] = {
        {"definizione di ScalTot azzerata", "ScalTot", "AnticipoE", Danno::DefinizioneAzzerata, Versione::Jet3,
         false, Esito::MovimentiIlleggibili, "la tabella ScalTot è danneggiata: nessuna sua riga si può leggere"},
        {"definizione di ScalTot azzerata (Jet 4)", "ScalTot", "AnticipoE", Danno::DefinizioneAzzerata,
         Versione::Jet4, false, Esito::MovimentiIlleggibili,
         "la tabella ScalTot è danneggiata: nessuna sua riga si può leggere"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// One bit of the map of the list of tables names a page past the end of
// the file, or a definition that fits on its page names a next one past the
// end: every table the list counts is read, nothing is lost, and the copy
// comes in whole, as mdb-export reads it.
TEST_F(TabelleDanneggiate, ElencoConUnaPaginaInPiuOltreLaFineSiLeggeTutto)
{
    const Caso casi[] = {
        {"mappa dell'elenco oltre la fine", "Dati", "CapitaleE", Danno::MappaElencoOltreFine, Versione::Jet3,
         false, Esito::Intera, ""},
        {"mappa dell'elenco oltre la fine (Jet 4)", "Dati", "CapitaleE", Danno::MappaElencoOltreFine,
         Versione::Jet4, false, Esito::Intera, ""},
        {"definizione di Scaglioni che prosegue oltre la fine", "Scaglioni", "IDScaglione",
         Danno::DefinizioneOltreFine, Versione::Jet3, false, Esito::Intera, ""},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// A table's definition whose counts are beyond any table's: its indexes
// counted at 2^31 - 1, its columns at 65.535. A side table is named and left
// out, or read as mdb-export reads it; the cases come in, and no engine error
// reaches the user.
TEST_F(TabelleDanneggiate, UnaDefinizioneConContiAssurdiNonRifiutaLePratiche)
{
    const Caso casi[] = {
        {"indici di Preferenze assurdi (Jet 4)", "Preferenze", "SimboloEuro", Danno::IndiciAssurdi, Versione::Jet4,
         false, Esito::TabellaPersa, "la tabella Preferenze è danneggiata: nessuna sua riga si può leggere"},
        {"indici di RaccoltaInformazioni assurdi (Jet 4)", "RaccoltaInformazioni", "Pannello", Danno::IndiciAssurdi,
         Versione::Jet4, false, Esito::TabellaPersa, "la tabella RaccoltaInformazioni è danneggiata: nessuna sua riga si può leggere"},
        {"indici di ScalTot assurdi (Jet 4)", "ScalTot", "AnticipoE", Danno::IndiciAssurdi, Versione::Jet4, false,
         Esito::MovimentiIlleggibili, "la tabella ScalTot è danneggiata: nessuna sua riga si può leggere"},
        {"indici di Preferenze assurdi", "Preferenze", "SimboloEuro", Danno::IndiciAssurdi, Versione::Jet3, false,
         Esito::TabellaPersa,
         "la tabella Preferenze è danneggiata, i nomi delle sue colonne non sono leggibili: nessuna sua riga si può "
         "leggere"},
        {"colonne di Preferenze assurde", "Preferenze", "SimboloEuro", Danno::ColonneAssurde, Versione::Jet3, false,
         Esito::TabellaPersa, "la tabella Preferenze è danneggiata: nessuna sua riga si può leggere"},
        {"colonne di RaccoltaInformazioni assurde (Jet 4)", "RaccoltaInformazioni", "Pannello",
         Danno::ColonneAssurde, Versione::Jet4, false, Esito::TabellaPersa, "la tabella RaccoltaInformazioni è danneggiata: nessuna sua riga si può leggere"},
    };
    for (const Caso &c : casi)
        verifica(c);
}

// A text column's length in the definition lowered below the texts its rows
// hold (bits of the length flipped): the rows are sound, and every case
// comes in with its texts whole, as mdb-export reads them.
TEST_F(TabelleDanneggiate, UnaLunghezzaDanneggiataNonRifiutaLaTabella)
{
    const Caso casi[] = {
        {"lunghezza di Debitore abbassata", "Dati", "Debitore", Danno::LunghezzaAbbassata, Versione::Jet3, false,
         Esito::Intera, ""},
        {"lunghezza di Causale dei movimenti abbassata (Jet 4)", "ScalTot", "Causale", Danno::LunghezzaAbbassata,
         Versione::Jet4, false, Esito::Intera, ""},
    };
    for (const Caso &c : casi)
        verifica(c);
}
