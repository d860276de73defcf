// Bands a user types that make ladders of every sound shape: a gap between
// two rungs (a bank's sheet reads "da 0 a 1.000, da 1.001 a 2.000"), a first
// rung above 0, a period in lire and one in euro, the same range in two
// periods, a case's sides saved at different times with other cases saved
// between, and cases the archive took from a restore over older ones. The
// archive is copied as the user copies it (the program's own backup, and the
// Windows program's copies, Jet 3 and Jet 4) and each copy is restored into
// an empty archive and over one holding the same cases last changed earlier:
// "con successo", no case named, every case as it was typed, and over the
// archive every case of the copy in place of the older one.

#include "FixtureArchivioVissuto.h"
#include "GiudiceRipristino.h"

#include "casefile/entry/EditorScaglioni.h"
#include "common/dbhelpers/DbHelpers.h"

#include <QRandomGenerator>

#include <iostream>

using dao::Variant;
using fixture::vissuto::Gradino;
using fixture::vissuto::Periodo;
using fixture::TabellaEsportata;
using jetwriter::Versione;

namespace
{

// A case as the tests write it: number, dates, last change.
struct Caso {
    int numero;
    QDate inizio, fine;
};

const Caso kCasi[] = {
    {1, QDate(2019, 1, 1), QDate(2020, 12, 31)}, {2, QDate(2019, 1, 1), QDate(2020, 12, 31)},
    {3, QDate(2019, 1, 1), QDate(2020, 12, 31)}, {4, QDate(1999, 1, 1), QDate(2020, 12, 31)},
    {5, QDate(2019, 1, 1), QDate(2020, 12, 31)}, {6, QDate(2019, 1, 1), QDate(2020, 12, 31)},
    {7, QDate(2019, 1, 1), QDate(2020, 12, 31)},
};

enum class Copia { Nostra, Jet3, Jet4 };

const char *nome(Copia c)
{
    return c == Copia::Nostra ? "la copia del programma" : c == Copia::Jet3 ? "Jet 3" : "Jet 4";
}

class ScaglioniSani : public fixture::CopieDanneggiate
{
  protected:
    // The case `c` as the header window leaves it (no band yet; the end of
    // the data entry saves a side by bands once its ladder is typed), last
    // changed at `modifica`.
    static void inserisci(dao::Database &db, const Caso &c, const QDateTime &modifica)
    {
        fixture::Pratica p;
        p.numero = c.numero;
        p.chiave = ChiavePratica(c.numero, 2020, 1);
        p.ultimaModifica = modifica;
        p.movimenti = 3;
        p.scaglioni = 0;
        fixture::InserisciPratica(db, p);
        db.Execute(QStringLiteral("UPDATE Dati SET DataInizio = ?, DataFine = ? WHERE Chiave = ?"),
                   {Variant(c.inizio), Variant(c.fine), Variant(p.chiave)});
    }

    // The side of case `numero` typed anew in the band editor, period by
    // period, and stored as its Fine stores it; the case is then last
    // changed at `modifica`.
    static void digita(int numero, bool debitore, const QList<Periodo> &periodi, const QDateTime &modifica)
    {
        const Caso &c = kCasi[numero - 1];
        fixture::vissuto::Diario(dbArchivio).scala(numero, debitore, periodi, modifica, 1, c.inizio, c.fine);
    }

    static QDateTime il(int giorno, int mese, int anno)
    {
        return QDateTime(QDate(anno, mese, giorno), QTime(10, 0));
    }

    // The archive the user makes: the cases typed, saved at different
    // times, then two of them changed and brought in by a restore over the
    // older ones (the restore appends their bands after every other).
    void archivioDellUtente()
    {
        for (const Caso &c : kCasi)
            inserisci(*dbArchivio, c, il(1, 3, 2023));
        // 7/2020 computes the creditor side at a fixed rate; every side
        // typed goes by bands.
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET TassoFisso = 1 WHERE Numero = 7"));
        // 2/2020: a rung from 1.001 after one to 1.000, as a bank's sheet.
        digita(2, false, {{"31-12-2020", true, {{0, 1000, 5}, {1001, 2000, 6}}}}, il(2, 3, 2023));
        // 3/2020: a first rung above 0.
        digita(3, false, {{"31-12-2020", true, {{500, 1000, 4}, {1000, 3000, 5}}}}, il(3, 3, 2023));
        // 5/2020: the creditor side, then 6/2020, then 5/2020's debtor side,
        // then 5/2020's creditor side again with a period more.
        digita(5, false, {{"31-12-2019", true, {{0, 1000, 5}}}}, il(4, 3, 2023));
        digita(6, false, {{"30-06-2020", true, {{0, 2000, 4.5}, {2000, 9000, 5.5}}}}, il(5, 3, 2023));
        digita(5, true, {{"31-12-2020", true, {{0, 5000, 9}}}}, il(6, 3, 2023));
        digita(5, false, {{"31-12-2019", true, {{0, 1000, 5}}}, {"31-12-2020", true, {{0, 1000, 5.25}, {1000, 4000, 6}}}},
               il(7, 3, 2023));
        // 4/2020: a period in lire, then one in euro.
        digita(4, false,
               {{"31-12-2000", false, {{1, 1000000, 6}, {1000000, 5000000, 7}}},
                {"31-12-2020", true, {{0.01, 500, 3}, {500, 2500, 4}}}},
               il(8, 3, 2023));
        // 7/2020: the debtor side alone, the same range in two periods.
        digita(7, true, {{"31-12-2019", true, {{0, 1000, 8}}}, {"31-12-2020", true, {{0, 1000, 8.5}}}}, il(9, 3, 2023));
        // 1/2020 and 6/2020 changed later and taken from their backup by a
        // restore over the archive.
        for (const char *cartella : {"prima", "dopo"})
            QDir(dir.path()).mkpath(QLatin1String(cartella));
        const QString prima = fixture::SalvaArchivio(dir.file(QStringLiteral("prima")));
        digita(1, false, {{"31-12-2020", true, {{0, 10000, 7}}}}, il(1, 4, 2023));
        digita(6, false, {{"30-06-2020", true, {{0, 2500, 4.75}, {2500, 9000, 5.75}}}}, il(2, 4, 2023));
        const QString dopo = fixture::SalvaArchivio(dir.file(QStringLiteral("dopo")));
        svuotaArchivio();
        QStringList errori;
        const QString m1 = fixture::RipristinaComeLaFinestra(prima + QStringLiteral("/VestroRiv.mdb"), errori);
        ASSERT_TRUE(m1.contains(QStringLiteral("con successo"))) << m1.toStdString();
        const QString m2 = fixture::RipristinaComeLaFinestra(dopo + QStringLiteral("/VestroRiv.mdb"), errori);
        ASSERT_TRUE(m2.contains(QStringLiteral("con successo"))) << m2.toStdString();
        ASSERT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    }

    // A ladder of one side of case `c` as a user may type it: one or two
    // periods (lire before 2001, euro after), each of one to four rungs,
    // the first from 0, 0,01, 1 or 500, each next one from the last's
    // highest amount, or from a cent or a unit more.
    static QList<Periodo> scalaACaso(const Caso &c, QRandomGenerator &caso)
    {
        QList<Periodo> periodi;
        QList<QDate> fini;
        if (c.inizio.year() < 2001)
            fini = {QDate(2000, 12, 31), c.fine};
        else if (caso.bounded(2) == 0)
            fini = {QDate(2019, 12, 31), c.fine};
        else
            fini = {c.fine};
        QDate dal = c.inizio;
        for (const QDate &al : std::as_const(fini)) {
            Periodo p;
            p.al = al.toString(QStringLiteral("dd-MM-yyyy"));
            p.euro = dal.year() >= 2001;
            const double unita = p.euro ? 1.0 : 1000.0;
            const double primi[] = {0, 0.01, 1, 500};
            double minimo = primi[caso.bounded(4)] * unita;
            const int gradini = 1 + int(caso.bounded(4));
            for (int k = 0; k < gradini; ++k) {
                const double massimo = minimo + double(500 * (1 + caso.bounded(5))) * unita;
                p.gradini << Gradino{minimo, massimo, 1 + caso.bounded(1100) / 100.0};
                const double scarti[] = {0, 0.01, 1};
                minimo = massimo + (p.euro ? scarti[caso.bounded(3)] : double(caso.bounded(2)));
            }
            periodi << p;
            dal = al.addDays(1);
        }
        return periodi;
    }

    // An archive a user makes, from `caso`: ladders typed and typed again on
    // either side of the cases, in any order, sides emptied (their rate then
    // chosen otherwise, as the data entry asks), and cases taken
    // from a backup of it by a restore over the archive (their bands then
    // come after every other).
    void archivioACaso(QRandomGenerator &caso, int giro)
    {
        for (const Caso &c : kCasi)
            inserisci(*dbArchivio, c, il(1, 3, 2023));
        for (int passo = 0; passo < 16; ++passo) {
            const int numero = 1 + int(caso.bounded(int(std::size(kCasi))));
            const bool debitore = caso.bounded(3) == 0;
            const QDateTime quando = il(1, 4, 2023).addSecs(3600 * passo);
            const int genere = int(caso.bounded(10));
            if (genere < 8) {
                digita(numero, debitore, scalaACaso(kCasi[numero - 1], caso), quando);
            } else if (genere < 9) {
                digita(numero, debitore, {}, quando);
            } else {
                const QString base = dir.file(QStringLiteral("giro%1-%2").arg(giro).arg(passo));
                QDir().mkpath(base);
                const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
                for (int k = 0; k < 2; ++k)
                    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018# WHERE Numero = ?"),
                                        {Variant(qint64(1 + caso.bounded(int(std::size(kCasi)))))});
                QStringList errori;
                const QString m = fixture::RipristinaComeLaFinestra(copia, errori);
                ASSERT_TRUE(m.contains(QStringLiteral("con successo"))) << m.toStdString();
            }
        }
    }

    // The archive emptied, or holding the same cases last changed in 2018
    // with a band of another rate each; its rows before the restore.
    QHash<QString, QList<fixture::RigaTesto>> archivioPrima(bool sopra)
    {
        svuotaArchivio();
        if (!sopra)
            return {};
        for (const Caso &c : kCasi) {
            inserisci(*dbArchivio, c, il(1, 1, 2018));
            dbArchivio->Execute(
                QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                               "ImportoMassimo, Tasso, ImportoMinimoE, ImportoMassimoE, Valuta, TassoDebitore) "
                               "VALUES (?, ?, #01/01/2019#, #12/31/2020#, 0, 900, 3, 0, 900, 'E', False)"),
                {Variant(qint64(100 + c.numero)), Variant(ChiavePratica(c.numero, 2020, 1))});
        }
        return fixture::RigheDellArchivio(
            *dbArchivio, {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")});
    }
    // The archive as it is now copied as the user copies it (the program's
    // own backup, the Windows program's Jet 3 and Jet 4), each copy restored
    // into an empty archive and over one holding the same cases older:
    // "con successo", no case named, every case as the archive holds it now.
    void ogniCopiaSiRipristinaConSuccesso(const QString &nomeGiro)
    {
        const QHash<QString, TabellaEsportata> sana = fixture::LetturaDellArchivio(*dbArchivio);
        const qsizetype bande = sana.value(QStringLiteral("Scaglioni")).righe.size();
        QHash<Copia, QString> copie;
        {
            auto db = dao::Database::open(percorsoArchivio(), ChiaveDatabase());
            for (const Copia c : {Copia::Jet3, Copia::Jet4}) {
                const QString file = dir.file(QStringLiteral("jet%1-%2/VestroRiv.mdb").arg(int(c)).arg(nomeGiro));
                ASSERT_TRUE(fixture::ScriviBackupJet(
                    *db, file, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')), 0,
                    c == Copia::Jet3 ? Versione::Jet3 : Versione::Jet4));
                copie.insert(c, file);
            }
            db->close();
        }
        const QString base = dir.file(QStringLiteral("nostra-%1").arg(nomeGiro));
        QDir().mkpath(base);
        copie.insert(Copia::Nostra, fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb"));
        for (const Copia c : {Copia::Nostra, Copia::Jet3, Copia::Jet4})
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE(std::string(nome(c)) + (sopra ? " sopra l'archivio" : " in un archivio vuoto"));
                archivioPrima(sopra);
                QStringList errori;
                const QString messaggio = fixture::RipristinaComeLaFinestra(copie.value(c), errori);
                if (qEnvironmentVariableIsSet("VESTRO_MOSTRA"))
                    std::cout << messaggio.toStdString() << "\n";
                EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(messaggio.contains(QStringLiteral("Il ripristino è stato eseguito con successo")))
                    << messaggio.toStdString();
                for (const QString &riga : fixture::LineeMessaggio(messaggio))
                    EXPECT_FALSE(riga.startsWith(QLatin1String("- "))) << messaggio.toStdString();
                // Every case as typed: over the archive, in place of the older.
                const fixture::Giudizio g = fixture::Giudica(*dbArchivio, sana, {}, messaggio);
                EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                       << messaggio.toStdString();
                EXPECT_EQ(fixture::Conta(*dbArchivio, QStringLiteral("Scaglioni")), bande);
            }
    }
};


} // namespace

TEST_F(ScaglioniSani, OgniScalaCheLUtenteScriveSiRipristinaConSuccesso)
{
    archivioDellUtente();
    // The ladders as typed, in the archive the copies are made of.
    ASSERT_EQ(fixture::Conta(*dbArchivio, QStringLiteral("Scaglioni")), 17);
    ogniCopiaSiRipristinaConSuccesso(QStringLiteral("digitato"));
}

// Archives a user makes, drawn from a fixed seed (ladders with gaps between
// rungs or touching, first rungs above 0, lire and euro periods, sides typed
// again, emptied, cases taken from a backup by a restore over the archive):
// each copied as the user copies it and restored into an empty archive and
// over one holding its cases older, "con successo", no case named, every
// case as it was typed. VESTRO_SCALE_SANE_GIRI and VESTRO_SCALE_SANE_SEME
// run others.
TEST_F(ScaglioniSani, LeScaleDiArchiviACasoSiRipristinanoConSuccesso)
{
    const int giri = qEnvironmentVariableIsSet("VESTRO_SCALE_SANE_GIRI")
                         ? qEnvironmentVariableIntValue("VESTRO_SCALE_SANE_GIRI")
                         : 4;
    const quint32 seme = qEnvironmentVariableIsSet("VESTRO_SCALE_SANE_SEME")
                             ? quint32(qEnvironmentVariableIntValue("VESTRO_SCALE_SANE_SEME"))
                             : 2711;
    QRandomGenerator caso(seme);
    for (int giro = 0; giro < giri; ++giro) {
        SCOPED_TRACE(QStringLiteral("archivio %1 dal seme %2").arg(giro).arg(seme).toStdString());
        svuotaArchivio();
        archivioACaso(caso, giro);
        if (HasFatalFailure())
            return;
        ogniCopiaSiRipristinaConSuccesso(QString::number(giro));
    }
}
