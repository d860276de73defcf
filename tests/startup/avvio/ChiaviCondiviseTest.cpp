// An archive of an earlier release that holds two cases under one key: the
// start names the two cases and the key and which of them owns the
// movements that carry it, and gives the other a key of its own when the
// user wants it, losing nothing; otherwise nothing changes, and the question
// comes again at the next start.

#include "startup/avvio/Avvio.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "casefile/management/RaccoltaInformazioni.h"
#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/FilePrivati.h"
#include "platform/dao/FileCheck.h"
#include "support/PagineTabella.h"
#include "startup/schema/Schema.h"
#include "CasaDiProva.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class ChiaviCondiviseAllAvvio : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
    }
    void TearDown() override
    {
        RegistraRicostruzioneTestiPratiche({});
        dbArchivio.reset();
        CasaDiProva::TearDown();
    }

    static long conta(const QString &sql, const dao::Params &p = {})
    {
        auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
        return long(dao::nzLong(rs->Fields(0)));
    }
};

} // namespace

TEST_F(ChiaviCondiviseAllAvvio, DueCasiSottoUnaChiaveSiNominanoESiSeparanoSeLUtenteVuole)
{
    const QString k3 = ChiavePratica(3, 2020, 1), k4 = ChiavePratica(4, 2020, 1);
    for (const bool separa : {false, true}) {
        SCOPED_TRACE(separa ? "separate" : "lasciate");
        // The archive as the earlier release left it: no index of the keys,
        // 3/2020 under the key of 4/2020, and the two movements of that key.
        const auto nuovo = [](const QString &) { return true; };
        CaricaDatiAvvio(1280, 1024, nuovo);
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati;"));
        dbArchivio->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
        for (const int n : {3, 4})
            dbArchivio->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, "
                                               "Precetto, Creditore) VALUES (2020, ?, 1, ?, 1000, 1000, ?);"),
                                {Variant(n), Variant(k4), Variant(QStringLiteral("Creditore della %1").arg(n))});
        for (const char *c : {"Acconto", "Saldo"})
            dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Chiave, Causale) VALUES (?, ?);"),
                                {Variant(k4), Variant(QString::fromLatin1(c))});
        dbArchivio.reset();

        QStringList domande, avvisi;
        InterlocutoreAvvio io;
        io.conferma = nuovo;
        io.chiedi = [&](const QString &d) {
            domande << d;
            return separa;
        };
        io.informa = [&](const QString &t) { avvisi << t; };
        for (int avvio = 0; avvio < 2; ++avvio) {
            CaricaDatiAvvio(1280, 1024, io);
            dbArchivio.reset();
        }
        CaricaDatiAvvio(1280, 1024, nuovo);

        // Asked at every start until the cases are apart.
        ASSERT_EQ(domande.size(), separa ? 1 : 2);
        EXPECT_TRUE(domande[0].contains(QStringLiteral("le pratiche 4/2020 e 3/2020 hanno la stessa chiave (%1): i "
                                                       "movimenti con quella chiave sono della pratica 4/2020, la "
                                                       "cui chiave è fatta del suo numero")
                                            .arg(k4)))
            << domande[0].toStdString();
        EXPECT_TRUE(domande[0].contains(QStringLiteral("dare alla pratica 3/2020 la chiave del suo numero")))
            << domande[0].toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Dati;")), 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;"), {Variant(k4)}), 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Dati WHERE Numero = 4 AND Chiave = ?;"), {Variant(k4)}),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Dati WHERE Numero = 3 AND Chiave = ?;"),
                        {Variant(separa ? k3 : k4)}),
                  1);
        EXPECT_EQ(dbArchivio->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")),
                  separa ? dao::IndexHealth::Sound : dao::IndexHealth::Absent);
        if (separa) {
            EXPECT_TRUE(avvisi.contains(QStringLiteral("Ora ogni pratica ha la sua chiave:\n• pratica 3/2020: aveva "
                                                       "la stessa chiave della pratica 4/2020, che tiene i movimenti "
                                                       "con quella chiave; ora ha la chiave del suo numero")))
                << avvisi.join(QLatin1Char('\n')).toStdString();
        }
        dbArchivio.reset();
        QFile::remove(PercorsoArchivio());
    }
}

// 4/2020 of 33.000 movements, whose count an earlier release kept in 16
// bits (-32.536), shares its key with 3/2020: the widening could give the
// count back to neither. Once the user has them separated, 4/2020 counts its
// 33.000 movements at once, not only after its next save.
TEST_F(ChiaviCondiviseAllAvvio, SeparateLeChiaviIlContoCheUnaVersionePrecedenteAvevaRigiratoTornaDalleRighe)
{
    const QString k4 = ChiavePratica(4, 2020, 1);
    const auto nuovo = [](const QString &) { return true; };
    CaricaDatiAvvio(1280, 1024, nuovo);
    dbArchivio->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
    for (const int n : {3, 4})
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, "
                           "Precetto, Movimenti) VALUES (2020, ?, 1, ?, 1000, 1000, ?);"),
            {Variant(n), Variant(k4), Variant(n == 4 ? -32536 : 2)});
    {
        dao::TransactionGuard tx(*dbArchivio);
        for (int m = 0; m < 33000; ++m)
            dbArchivio->Execute(
                QStringLiteral("INSERT INTO ScalTot (Chiave, Causale) VALUES (?, 'Acconto');"),
                {Variant(k4)});
        tx.commit();
    }
    dbArchivio.reset();

    InterlocutoreAvvio io;
    io.conferma = nuovo;
    io.chiedi = [](const QString &) { return true; };
    io.informa = [](const QString &) {};
    CaricaDatiAvvio(1280, 1024, io);

    EXPECT_EQ(conta(QStringLiteral("SELECT Movimenti FROM Dati WHERE Numero = 4;")), 33000);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;"), {Variant(k4)}), 33000);
    // The other case's count is its own word, as it was.
    EXPECT_EQ(conta(QStringLiteral("SELECT Movimenti FROM Dati WHERE Numero = 3;")), 2);
}

namespace
{

// An archive as an earlier release left it, made by a first start and then
// written row by row: no index of the keys.
class ArchivioPrecedente : public ChiaviCondiviseAllAvvio
{
  protected:
    void SetUp() override
    {
        ChiaviCondiviseAllAvvio::SetUp();
        archivioPrecedente();
    }
    // Made by a start once, then written back from its bytes.
    void archivioPrecedente()
    {
        if (m_vuoto.isEmpty()) {
            CaricaDatiAvvio(1280, 1024, [](const QString &) { return true; });
            for (const char *t : {"Dati", "ScalTot", "PraticheEsaurite", "Scaglioni"})
                dbArchivio->Execute(QStringLiteral("DELETE * FROM %1;").arg(QLatin1String(t)));
            dbArchivio->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
            dbArchivio.reset();
            QFile f(PercorsoArchivio());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            m_vuoto = f.readAll();
        } else {
            QFile f(PercorsoArchivio());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(m_vuoto);
        }
        dbArchivio = ApriArchivio(PercorsoArchivio());
    }
    QByteArray m_vuoto;
    static void chiudi()
    {
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        QFile::remove(PercorsoArchivio());
    }

    // A case that the start's clean-up keeps (its capital and its demand).
    static void pratica(int numero, const QString &chiave, int movimenti = 0, const char *tabella = "Dati")
    {
        dbArchivio->Execute(QStringLiteral("INSERT INTO %1 (Anno, Numero, ProgressivoPratica, Chiave, Capitale, "
                                           "Precetto, Creditore, Movimenti) VALUES (2020, ?, 1, ?, 1000, 1000, ?, ?);")
                                .arg(QLatin1String(tabella)),
                            {Variant(numero), Variant(chiave), Variant(QStringLiteral("Creditore della %1").arg(numero)),
                             Variant::integer(movimenti)});
    }
    static void movimenti(const QString &chiave, int quanti, const QString &causale)
    {
        for (int m = 0; m < quanti; ++m)
            dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Chiave, Data, Causale) VALUES (?, ?, ?);"),
                                {Variant(chiave), Variant(QDate(2020, 1, 1).addDays(m)), Variant(causale)});
    }
    // The movements of each causale, by the key they carry.
    static QMap<QString, QString> movimentiPerCausale()
    {
        QMap<QString, QStringList> perCausale;
        for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Causale, Chiave FROM ScalTot;"),
                                                 dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            perCausale[dao::nzString(rs->Fields(0))] << dao::nzString(rs->Fields(1));
        QMap<QString, QString> esito;
        for (auto it = perCausale.cbegin(); it != perCausale.cend(); ++it) {
            QStringList k = *it;
            k.removeDuplicates();
            esito.insert(it.key(), QStringLiteral("%1 sotto %2").arg(it->size()).arg(k.join(QLatin1Char(','))));
        }
        return esito;
    }
    static QString chiaveDi(int numero, const char *tabella = "Dati")
    {
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT Chiave FROM %1 WHERE Creditore = ?;").arg(QLatin1String(tabella)),
            dao::RecordsetType::Snapshot, {Variant(QStringLiteral("Creditore della %1").arg(numero))});
        return rs->eof() ? QString() : dao::nzString(rs->Fields(0));
    }
};

} // namespace

// "Sì" gives the case its number's key, or a new number, by the rule every
// other road follows: a closed case holding the key moves aside first with
// its rows and keeps them; where another case carries that key, the new
// number is one whose key nothing holds, never the key whose rows a case
// left when its own row was lost. No rows are taken over, none dropped.
TEST_F(ArchivioPrecedente, LaSeparazioneNonPrendeIMovimentiDiUnAltraPratica)
{
    const QString k5 = ChiavePratica(5, 2020, 1), k6 = ChiavePratica(6, 2020, 1);
    const QString k16 = ChiavePratica(16, 2020, 1), k17 = ChiavePratica(17, 2020, 1);
    const struct {
        const char *nome;
        bool chiusa;    // a closed 5/2020 holds 5/2020's key; else 15/2020 carries it
        QString chiave; // the key the second 5/2020 takes
        QString altrui; // the key of the five movements that are not its own
        QString detto;
    } casi[] = {
        {"pratica chiusa", true, k5, QString(), QStringLiteral("ora ha la chiave del suo numero")},
        {"chiave di un'altra pratica", false, k17, k16, QStringLiteral("ora ha il numero 17/2020")},
    };
    chiudi();
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        archivioPrecedente();
        // 5/2020 under 6/2020's key, 6/2020 holding its own with 2
        // movements; five movements of another case: a closed 5/2020 under
        // 5/2020's key, or a 16/2020 whose row is gone (15/2020 carries
        // 5/2020's key).
        pratica(5, k6);
        pratica(6, k6, 2);
        movimenti(k6, 2, QStringLiteral("della 6"));
        if (c.chiusa) {
            pratica(5, k5, 5, "PraticheEsaurite");
            movimenti(k5, 5, QStringLiteral("altrui"));
        } else {
            pratica(15, k5);
            movimenti(k16, 5, QStringLiteral("altrui"));
        }
        dbArchivio.reset();

        QStringList avvisi;
        InterlocutoreAvvio io;
        io.chiedi = [](const QString &) { return true; };
        io.informa = [&](const QString &t) { avvisi << t; };
        CaricaDatiAvvio(1280, 1024, io);

        EXPECT_EQ(chiaveDi(5), c.chiave);
        EXPECT_EQ(chiaveDi(6), k6);
        const QMap<QString, QString> mov = movimentiPerCausale();
        EXPECT_EQ(mov.value(QStringLiteral("della 6")), QStringLiteral("2 sotto %1").arg(k6));
        // The five stay together, with the closed case that holds them or
        // under the key they had; the second 5/2020 starts without any.
        const QString altrui = c.chiusa ? chiaveDi(5, "PraticheEsaurite") : c.altrui;
        EXPECT_NE(altrui, c.chiave);
        EXPECT_EQ(mov.value(QStringLiteral("altrui")), QStringLiteral("5 sotto %1").arg(altrui));
        EXPECT_EQ(ContaRecord(dbArchivio, QStringLiteral("ScalTot"), QStringLiteral("Chiave = ?"), {Variant(c.chiave)}), 0);
        ASSERT_EQ(avvisi.size(), 1);
        EXPECT_EQ(avvisi[0], QStringLiteral("Ora ogni pratica ha la sua chiave:\n• pratica 5/2020: aveva la stessa chiave "
                                            "della pratica 6/2020, che tiene i movimenti con quella chiave; %1")
                                 .arg(c.detto));
        EXPECT_EQ(dbArchivio->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")), dao::IndexHealth::Sound);
        chiudi();
    }
}

// The start's clean-up drops a case without amounts with the rows of its
// key, save when a case it keeps carries the same key: those rows stay, as
// they may be that case's.
TEST_F(ArchivioPrecedente, LaPuliziaNonCancellaIMovimentiDiUnaPraticaConLaStessaChiave)
{
    const QString k4 = ChiavePratica(4, 2020, 1);
    pratica(4, k4, 2);
    movimenti(k4, 2, QStringLiteral("della 4"));
    dbArchivio->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, Precetto, "
                                       "Creditore) VALUES (2020, 3, 1, ?, 0, 1000, 'Senza capitale');"),
                        {Variant(k4)});
    dbArchivio.reset();

    InterlocutoreAvvio io;
    io.chiedi = [](const QString &) { return true; };
    CaricaDatiAvvio(1280, 1024, io);

    EXPECT_EQ(ContaRecord(dbArchivio, QStringLiteral("Dati"), QStringLiteral("Creditore = 'Senza capitale'")), 0);
    EXPECT_EQ(chiaveDi(4), k4);
    EXPECT_EQ(movimentiPerCausale().value(QStringLiteral("della 4")), QStringLiteral("2 sotto %1").arg(k4));
}

// An archive that cannot be written is read through a copy the program
// throws away: the start names the cases under one key and says they can be
// separated only once the archive can be written; it asks nothing, and the
// archive stays as it was.
TEST_F(ArchivioPrecedente, InSolaLetturaLeChiaviNonSiSeparanoESiDiceQuando)
{
    const QString k4 = ChiavePratica(4, 2020, 1);
    pratica(3, k4);
    pratica(4, k4, 2);
    movimenti(k4, 2, QStringLiteral("della 4"));
    dbArchivio.reset();
    TogliUtenteCollegato();
    const QString archivio = PercorsoArchivio();
    const auto contenuto = [&] {
        QFile f(archivio);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray prima = contenuto();
    QFile::setPermissions(archivio, QFileDevice::ReadOwner);
    const QString rifiutato = QFileInfo(archivio).absoluteFilePath();
    sys::impostaProvaScrittura([rifiutato](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutato; });

    QStringList domande, avvisi;
    InterlocutoreAvvio io;
    io.scegliRimedio = [](const DiagnosiArchivio &) { return RimedioArchivio::SolaLettura; };
    io.chiedi = [&](const QString &d) {
        domande << d;
        return true;
    };
    io.informa = [&](const QString &t) { avvisi << t; };
    CaricaDatiAvvio(1280, 1024, io);

    EXPECT_TRUE(domande.isEmpty()) << domande.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(avvisi.size(), 1);
    EXPECT_TRUE(avvisi[0].contains(QStringLiteral("le pratiche 4/2020 e 3/2020 hanno la stessa chiave")))
        << avvisi[0].toStdString();
    EXPECT_TRUE(avvisi[0].contains(QStringLiteral("si potranno separare, dando a ciascuna la sua chiave, solo quando "
                                                  "l'archivio si potrà scrivere")))
        << avvisi[0].toStdString();
    EXPECT_FALSE(avvisi[0].contains(QStringLiteral("Ora ogni pratica ha la sua chiave")));
    EXPECT_EQ(chiaveDi(3), k4) << "the working copy as the archive is";
    dbArchivio.reset();
    dbScal.reset();
    EXPECT_EQ(contenuto(), prima);
    QFile::setPermissions(archivio, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The recovery of an archive with two cases under one key names each case
// on one line: what it lost, what the rule of the keys says of it and the
// key it now has. 3/2020 kept the count of the movements its key carried
// before 4/2020's save wrote them: they are 4/2020's, and 3/2020 lost none.
TEST_F(ArchivioPrecedente, IlRecuperoNominaOgniPraticaSuUnaSolaRiga)
{
    const QString k4 = ChiavePratica(4, 2020, 1);
    pratica(3, k4, 5);
    pratica(4, k4, 2);
    movimenti(k4, 2, QStringLiteral("della 4"));
    dbArchivio.reset();
    TogliUtenteCollegato();

    const EsitoRecupero e = RecuperaArchivio(PercorsoArchivio(), ChiaveDatabase());

    EXPECT_EQ(e.praticheConPerdite,
              QStringList{QStringLiteral("pratica 3/2020: aveva la stessa chiave della pratica 4/2020, che tiene i "
                                         "movimenti con quella chiave; ora ha la chiave del suo numero")})
        << e.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
    // Given a key of its own, 3/2020 lost nothing: the words say so, not
    // that it lost data.
    const QString detto = TestoEsitoRecupero(e);
    EXPECT_FALSE(detto.contains(QStringLiteral("hanno perso dei dati"))) << detto.toStdString();
    EXPECT_TRUE(detto.contains(
        QStringLiteral("Queste pratiche non hanno perso dati, ma il recupero ne ha cambiato il "
                       "numero o la chiave, o non ha potuto dire quali movimenti siano loro:\n• "
                       "pratica 3/2020: aveva la stessa chiave")))
        << detto.toStdString();
    dbArchivio = ApriArchivio(PercorsoArchivio());
    EXPECT_EQ(chiaveDi(3), ChiavePratica(3, 2020, 1));
    EXPECT_EQ(movimentiPerCausale().value(QStringLiteral("della 4")), QStringLiteral("2 sotto %1").arg(k4));
}

// A recovery whose archive also lost a leaf of its cases: the cases on it
// are named by the movements they left, and keep them; a case that the
// recovery moves to a new number takes one whose key nothing holds, never
// the key of a case whose row was lost. 6/2020 shares 7/2020's key, and its
// own number's key is carried by 16/2020 (which the rule of the keys cannot
// place): 6/2020 needs a new number.
TEST_F(ArchivioPrecedente, IlRecuperoNonDaLaChiaveDiUnaPraticaPersa)
{
    const QString annotazione(300, QLatin1Char('x'));
    dao::TransactionGuard tx;
    for (int n = 1; n <= 60; ++n) {
        const QString k = n == 6 ? ChiavePratica(7, 2020, 1) : n == 16 ? ChiavePratica(6, 2020, 1)
                                                                        : ChiavePratica(n, 2020, 1);
        pratica(n, k, n == 6 ? 0 : 2);
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = ? WHERE Numero = ?;"),
                            {Variant(annotazione), Variant(n)});
        if (n != 6)
            movimenti(k, 2, QStringLiteral("della %1").arg(n));
    }
    tx.commit();
    dbArchivio.reset();
    TogliUtenteCollegato();
    const QString file = PercorsoArchivio();
    const FogliTabella fogli = FogliDellaTabella(file, ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Creditore"));
    ASSERT_GT(fogli.ultimo, 0) << "the cases over four leaves at least";
    AzzeraPagina(file, fogli.ultimo, fogli.lato);

    const EsitoRecupero e = RecuperaArchivio(file, ChiaveDatabase());

    dbArchivio = ApriArchivio(file);
    const QMap<QString, QString> mov = movimentiPerCausale();
    // The cases of the last leaf, the highest numbers.
    int primoPerso = 0;
    for (int n = 1; n <= 60; ++n) {
        if (!chiaveDi(n).isEmpty()) {
            EXPECT_EQ(primoPerso, 0) << n << " read after a lost one";
            continue;
        }
        SCOPED_TRACE(n);
        if (primoPerso == 0)
            primoPerso = n;
        EXPECT_EQ(mov.value(QStringLiteral("della %1").arg(n)), QStringLiteral("2 sotto %1").arg(ChiavePratica(n, 2020, 1)));
        const QString p = QStringLiteral("pratica %1/2020: i dati della pratica non si sono potuti leggere").arg(n);
        EXPECT_TRUE(e.praticheConPerdite.contains(p)) << p.toStdString() << "\n"
                                                      << e.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_GT(primoPerso, 16) << "6/2020, 7/2020 and 16/2020 stay";
    const QString nuova = ChiavePratica(61, 2020, 1);
    EXPECT_EQ(chiaveDi(6), nuova);
    EXPECT_EQ(ContaRecord(dbArchivio, QStringLiteral("ScalTot"), QStringLiteral("Chiave = ?"), {Variant(nuova)}), 0);
    const QStringList della6 = e.praticheConPerdite.filter(QStringLiteral("pratica 6/2020:"));
    EXPECT_EQ(della6, QStringList{QStringLiteral("pratica 6/2020: aveva la stessa chiave della pratica 7/2020, che "
                                                 "tiene i movimenti con quella chiave; ora ha il numero 61/2020")})
        << e.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
    for (int n : {7, 16})
        EXPECT_EQ(mov.value(QStringLiteral("della %1").arg(n)), QStringLiteral("2 sotto %1").arg(chiaveDi(n))) << n;
}

// Two key faults in an archive that also lost a leaf of its cases: 6/2020's
// row carries the key of 60/2020, whose row was on the leaf lost, and both
// keys hold movements, so the rule of the keys cannot say which are 6/2020's.
// 6/2020's row was read: it is never told that its data could not be read;
// the movements under its number's key are said to be apart from its data.
TEST_F(ArchivioPrecedente, IlRecuperoNonDiceIlleggibiliIDatiDiUnaPraticaLetta)
{
    const QString annotazione(300, QLatin1Char('x'));
    dao::TransactionGuard tx;
    for (int n = 1; n <= 60; ++n) {
        pratica(n, n == 6 ? ChiavePratica(60, 2020, 1) : ChiavePratica(n, 2020, 1), 2);
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = ? WHERE Numero = ?;"),
                            {Variant(annotazione), Variant(n)});
        movimenti(ChiavePratica(n, 2020, 1), 2, QStringLiteral("della %1").arg(n));
    }
    tx.commit();
    dbArchivio.reset();
    TogliUtenteCollegato();
    const QString file = PercorsoArchivio();
    const FogliTabella fogli =
        FogliDellaTabella(file, ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Creditore"));
    ASSERT_GT(fogli.ultimo, 0) << "the cases over four leaves at least";
    AzzeraPagina(file, fogli.ultimo, fogli.lato);

    const EsitoRecupero e = RecuperaArchivio(file, ChiaveDatabase());

    dbArchivio = ApriArchivio(file);
    ASSERT_TRUE(chiaveDi(60).isEmpty()) << "60/2020 was on the leaf lost";
    ASSERT_EQ(chiaveDi(6), ChiavePratica(60, 2020, 1)) << "the rule could not give 6/2020 a key";
    const QStringList della6 = e.praticheConPerdite.filter(QStringLiteral("pratica 6/2020:"));
    ASSERT_EQ(della6.size(), 1) << e.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(della6[0].contains(QStringLiteral("i dati della pratica non si sono potuti leggere")))
        << della6[0].toStdString();
    EXPECT_TRUE(della6[0].contains(QStringLiteral("la sua chiave non è quella del suo numero")))
        << della6[0].toStdString();
    EXPECT_TRUE(
        della6[0].contains(QStringLiteral("i movimenti con la chiave del suo numero non sono legati ai dati "
                                          "della pratica")))
        << della6[0].toStdString();
    // Nothing is lost: the movements stay under the keys they carried.
    EXPECT_EQ(movimentiPerCausale().value(QStringLiteral("della 6")),
              QStringLiteral("2 sotto %1").arg(ChiavePratica(6, 2020, 1)));
}

// The recovery of an archive where a closed 5/2020 holds 5/2020's key, with
// its movements, and the open 5/2020 shares 6/2020's key: the movements of
// the closed case say nothing of the open one, which takes its number's key
// only once the closed case has moved aside with them.
TEST_F(ArchivioPrecedente, IlRecuperoNonDaIMovimentiDiUnaPraticaChiusa)
{
    const QString k5 = ChiavePratica(5, 2020, 1), k6 = ChiavePratica(6, 2020, 1);
    pratica(5, k6);
    pratica(6, k6, 2);
    movimenti(k6, 2, QStringLiteral("della 6"));
    pratica(5, k5, 5, "PraticheEsaurite");
    movimenti(k5, 5, QStringLiteral("della chiusa"));
    dbArchivio.reset();
    TogliUtenteCollegato();

    const EsitoRecupero e = RecuperaArchivio(PercorsoArchivio(), ChiaveDatabase());

    dbArchivio = ApriArchivio(PercorsoArchivio());
    const QMap<QString, QString> mov = movimentiPerCausale();
    EXPECT_EQ(mov.value(QStringLiteral("della 6")), QStringLiteral("2 sotto %1").arg(k6));
    const QString chiusa = chiaveDi(5, "PraticheEsaurite");
    EXPECT_EQ(mov.value(QStringLiteral("della chiusa")), QStringLiteral("5 sotto %1").arg(chiusa));
    EXPECT_EQ(ContaRecord(dbArchivio, QStringLiteral("ScalTot"), QStringLiteral("Chiave = ?"), {Variant(chiaveDi(5))}), 0);
    EXPECT_NE(chiaveDi(5), k6);
    EXPECT_EQ(e.praticheConPerdite.filter(QStringLiteral("pratica 5/2020:")).size(), 1)
        << e.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
}
