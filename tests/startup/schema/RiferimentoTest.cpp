// The supplied reference data (built into the program) and the creation of a
// new archive with it.

#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/wordproc/ApplicazioniRtf.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

using dao::Variant;

namespace
{

QList<QStringList> righe(const QString &tabella)
{
    return LeggiCsv(DatiRiferimentoCsv(tabella));
}

long conta(dao::Database &db, const QString &tabella)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM [%1]").arg(tabella),
                               dao::RecordsetType::Snapshot);
    return long(rs->Fields(0).toLong());
}

Variant valore(dao::Database &db, const QString &sql)
{
    auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot);
    return rs->eof() ? Variant(QStringLiteral("<nessuna riga>")) : rs->Fields(0);
}

} // namespace

TEST(LeggiCsv, QuotesCommasCommentsAndBlankLines)
{
    const QByteArray testo = "# fonte: prova, con virgole\n"
                             "Data,Tasso,Causale\n"
                             "\n"
                             "2001-01-01,2.5,\"D.M. 1/1/2001, art. 2 \"\"bis\"\"\"\r\n"
                             "2002-01-01,,\"su due\nrighe\"\n"
                             "# in mezzo\n"
                             "2003-01-01,3,ultima";
    const QList<QStringList> r = LeggiCsv(testo);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], (QStringList{"Data", "Tasso", "Causale"}));
    EXPECT_EQ(r[1], (QStringList{"2001-01-01", "2.5", "D.M. 1/1/2001, art. 2 \"bis\""}));
    EXPECT_EQ(r[2], (QStringList{"2002-01-01", "", "su due\nrighe"}));
    EXPECT_EQ(r[3], (QStringList{"2003-01-01", "3", "ultima"}));
}

// Every reference table has its CSV in the program, with its sources in the
// header and exactly the columns of the table; dated tables rise without
// duplicates; index tables have every year from their first to their last.
TEST(DatiRiferimento, EveryTableHasASourcedCsvInOrder)
{
    for (const QString &t : TabelleRiferimento()) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray testo = DatiRiferimentoCsv(t);
        ASSERT_FALSE(testo.isEmpty()) << "no CSV for the table";
        EXPECT_TRUE(testo.startsWith("# source:")) << "the CSV does not name its source first";

        const QList<QStringList> r = righe(t);
        ASSERT_GE(r.size(), 1);
        const dao::TableDef def = DefinizioneTabella(t);
        for (const QString &c : r.first())
            EXPECT_TRUE(def.hasField(c)) << c.toStdString();

        const qsizetype iData = r.first().indexOf(QStringLiteral("Data"));
        const qsizetype iAnno = r.first().indexOf(QStringLiteral("Anno"));
        for (qsizetype i = 1; i < r.size(); ++i)
            ASSERT_EQ(r[i].size(), r.first().size()) << "row " << i;
        if (iData >= 0) {
            QDate prima;
            for (qsizetype i = 1; i < r.size(); ++i) {
                const QDate d = QDate::fromString(r[i][iData], Qt::ISODate);
                ASSERT_TRUE(d.isValid()) << r[i][iData].toStdString();
                if (prima.isValid()) {
                    ASSERT_LT(prima, d) << "dates do not rise at " << r[i][iData].toStdString();
                }
                prima = d;
            }
        }
        if (iAnno >= 0) {
            for (qsizetype i = 2; i < r.size(); ++i)
                ASSERT_EQ(r[i][iAnno].toInt(), r[i - 1][iAnno].toInt() + 1)
                    << "year missing before " << r[i][iAnno].toStdString();
        }
        // Monthly yields: one row for every month from the first to the last.
        if (t == QLatin1String("Rendimento_BOT") || t == QLatin1String("Tassi_Originali_BOT") ||
            t == QLatin1String("Rendistato")) {
            for (qsizetype i = 2; i < r.size(); ++i)
                ASSERT_EQ(QDate::fromString(r[i][iData], Qt::ISODate),
                          QDate::fromString(r[i - 1][iData], Qt::ISODate).addMonths(1));
        }
    }
}

TEST(DatiRiferimento, UsuryThresholdsHaUniqueIdsKnownCategoriesAndSanePeriods)
{
    const QList<QStringList> r = righe(QStringLiteral("Tas_Usura"));
    const QStringList h = r.first();
    const auto col = [&h](const char *n) { return h.indexOf(QString::fromUtf8(n)); };
    QSet<int> ids;
    for (qsizetype i = 1; i < r.size(); ++i) {
        const QStringList &x = r[i];
        const int id = x[col("IDTassoUsura")].toInt();
        EXPECT_FALSE(ids.contains(id)) << id;
        ids.insert(id);
        const int categoria = x[col("IDCategoriaOperazione")].toInt();
        EXPECT_TRUE(categoria >= 1 && categoria <= 24) << id;
        EXPECT_LE(QDate::fromString(x[col("PeriodoDal")], Qt::ISODate),
                  QDate::fromString(x[col("PeriodoAl")], Qt::ISODate));
        EXPECT_LE(x[col("ImportoMinimo")].toDouble(), x[col("ImportoMassimo")].toDouble()) << id;
    }
}

// The one full load: a new archive with every supplied row, encrypted, in
// one go.
TEST(ArchivioIniziale, CreatedEncryptedWithAllSuppliedRowsAndPreferences)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("VestroDati/VestroInteressiDati/VestroRiv.mdb"));
    dao::DatabasePtr db = CreaArchivioIniziale(path, QStringLiteral("chiave di prova"));
    ASSERT_TRUE(db && db->isOpen());
    // Nothing left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("VestroRiv.mdb")});

    // Every supplied row is there.
    for (const QString &t : TabelleRiferimento())
        EXPECT_EQ(conta(*db, t), long(righe(t).size() - 1)) << t.toStdString();
    EXPECT_EQ(conta(*db, QStringLiteral("Dati")), 0);
    EXPECT_EQ(conta(*db, QStringLiteral("Preferenze")), 1);

    // Values that were published elsewhere than the files they came from:
    // FOI February 2011 101.5, January 2016 99.7, October 2024 120.1.
    EXPECT_NEAR(valore(*db, QStringLiteral("SELECT FEB FROM IndiciCostoVita WHERE Anno = 2011")).toDouble(),
                101.5, 1e-4);
    EXPECT_NEAR(valore(*db, QStringLiteral("SELECT GEN FROM IndiciCostoVita WHERE Anno = 2016")).toDouble(),
                99.7, 1e-4);
    EXPECT_NEAR(valore(*db, QStringLiteral("SELECT OTT FROM IndiciCostoVita WHERE Anno = 2024")).toDouble(),
                120.1, 1e-4);
    // The legal rate from 01-01-2026 is 1.6 %.
    EXPECT_NEAR(valore(*db, QStringLiteral("SELECT Tasso FROM Tas_Lega WHERE Data = CDate(\"01/01/2026\")"))
                    .toDouble(),
                1.6, 1e-6);
    // Commercial arrears: the table holds the reference rate; the 7 points
    // are added by the computation (3.35 + 7 = 10.35 in the second half of 2002).
    EXPECT_NEAR(valore(*db, QStringLiteral("SELECT Tasso FROM Tas_Mora WHERE Data = CDate(\"08/08/2002\")"))
                    .toDouble(),
                3.35, 1e-6);
    // Supplied rate rows are marked as such.
    EXPECT_EQ(
        conta(*db, QStringLiteral("Tas_Uffi")),
        long(valore(*db, QStringLiteral(
                             "SELECT Count(*) FROM Tas_Uffi WHERE Chiave = \"VESTRO\" And TassoAuto = True"))
                 .toLong()));
    // A threshold before 14-05-2011 is the average rate and half of it: 12.18 x 1.5 = 18.27.
    EXPECT_NEAR(
        valore(*db, QStringLiteral("SELECT TassoSoglia FROM Tas_Usura WHERE IDTassoUsura = 1")).toDouble(),
        18.27, 1e-6);
    EXPECT_EQ(valore(*db, QStringLiteral("SELECT CategoriaEsisteAl FROM CategorieOperazioni WHERE "
                                         "IDCategoriaOperazione = 14"))
                  .toDate(),
              QDate(2010, 3, 31));
    EXPECT_EQ(
        valore(*db, QStringLiteral("SELECT Ordine FROM CategorieOperazioni WHERE IDCategoriaOperazione = 11"))
            .toInt(),
        800);
    // Treasury-bill yields: one row a month, Netto = Lordo x 0.875 rounded to
    // four decimals with halves away from zero (the auctions of 2012-2022 had
    // negative yields: -0.030 x 0.875 = -0.02625 gives -0.0263), worked on
    // whole ten-thousandths; January 2005 is the auction of December 2004,
    // 2.160, net 1.89.
    {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT Data, Lordo, Netto FROM Tassi_Originali_BOT ORDER BY Data"),
            dao::RecordsetType::Snapshot);
        QDate mese(2002, 2, 1);
        for (; !rs->eof(); rs->MoveNext(), mese = mese.addMonths(1)) {
            ASSERT_EQ(rs->Fields(0).toDate(), mese);
            const qint64 lordoMillesimi = qRound64(rs->Fields(1).toDouble() * 1000);
            const qint64 segno = lordoMillesimi < 0 ? -1 : 1;
            EXPECT_EQ(qRound64(rs->Fields(2).toDouble() * 10000),
                      segno * ((segno * lordoMillesimi * 875 + 50) / 100))
                << mese.toString(Qt::ISODate).toStdString();
        }
        EXPECT_EQ(mese, QDate(2026, 11, 1));
    }
    EXPECT_DOUBLE_EQ(
        valore(*db,
               QStringLiteral("SELECT Netto FROM Tassi_Originali_BOT WHERE Data = CDate(\"01/01/2005\")"))
            .toDouble(),
        1.89);
    // A blank Euribor figure is no figure, not a rate of 0.
    EXPECT_TRUE(valore(*db, QStringLiteral(
                                "SELECT [2settimane] FROM Tas_Euribor360 WHERE Data = CDate(\"04/01/1999\")"))
                    .isNull());

    // The default preferences.
    auto p = db->OpenRecordset(QStringLiteral("Preferenze"), dao::RecordsetType::Table);
    EXPECT_EQ(p->Fields(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("€"));
    EXPECT_EQ(p->Fields(QStringLiteral("Risoluzione")).toString(), QStringLiteral("1024x768"));
    EXPECT_EQ(p->Fields(QStringLiteral("UnitàBackup")).toString(), QStringLiteral("A:\\"));
    for (const char *n :
         {"AllineaPulsantiInAlto", "MostraNovità", "MostraCopyRight", "MemorizzaFinestre",
          "MostraPulsantiAiuto", "AvvisoAggiornamentoOnLine", "InfoInsDatiGiuridiciUsura",
          "InfoInsPagamentiUsura", "InfoCambioArrotondamentoCoefficienti"})
        EXPECT_TRUE(p->Fields(QString::fromUtf8(n)).toBool()) << n;
    EXPECT_EQ(p->Fields(QStringLiteral("ArrotondamentoISTAT")).toInt(), 1);
    // The word-processor printouts only where the desktop opens RTF documents.
    EXPECT_EQ(p->Fields(QStringLiteral("UtilizzaWord")).toBool(), wordproc::ApplicazionePerRtf());
    p.reset();
    db->close();

    // Encrypted: the key opens it, nothing else does.
    EXPECT_NO_THROW(
        conta(*dao::Database::open(path, QStringLiteral("chiave di prova")), QStringLiteral("Dati")));
    try {
        auto senza = dao::Database::open(path);
        conta(*senza, QStringLiteral("Dati"));
        FAIL() << "the archive opened without its key";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::NotValidPassword);
    }

    // An existing archive is never replaced.
    EXPECT_THROW(CreaArchivioIniziale(path, QStringLiteral("chiave di prova")), dao::DaoError);
    EXPECT_EQ(
        conta(*dao::Database::open(path, QStringLiteral("chiave di prova")), QStringLiteral("Tas_Usura")),
        long(righe(QStringLiteral("Tas_Usura")).size() - 1));
}

namespace
{

// A rate table of the supplied data as date -> rate, oldest first.
QList<std::pair<QDate, double>> tassi(const QString &tabella)
{
    const QList<QStringList> r = righe(tabella);
    const qsizetype d = r.first().indexOf(QStringLiteral("Data")), t = r.first().indexOf(QStringLiteral("Tasso"));
    QList<std::pair<QDate, double>> out;
    for (qsizetype i = 1; i < r.size(); ++i)
        out.append({QDate::fromString(r[i][d], Qt::ISODate), r[i][t].toDouble()});
    return out;
}

// The rate in force on `giorno`: the one of the latest row on or before it.
std::optional<double> inVigore(const QList<std::pair<QDate, double>> &tabella, const QDate &giorno)
{
    std::optional<double> v;
    for (const auto &[data, tasso] : tabella)
        if (data <= giorno)
            v = tasso;
    return v;
}

} // namespace

// The late-payment reference rate of each half-year is the ECB rate in force
// on 1 January or 1 July (the reference rate table), so a rate change entered
// in one table and not the other shows here. Up to 2008 the ECB held
// variable-rate tenders and the law took their marginal rate, at or just above
// the minimum bid the reference table holds (2004-01-01: 2,02 against 2,00);
// from the fixed-rate tenders of October 2008 the two are the same figure
// (2009-01-01: 2,50; 2026-07-01: the rate in force then).
TEST(DatiRiferimento, LatePaymentRatesAreTheReferenceRateOfTheirHalfYear)
{
    const auto uffi = tassi(QStringLiteral("Tas_Uffi"));
    const auto mora = tassi(QStringLiteral("Tas_Mora"));
    ASSERT_GT(mora.size(), 40);
    EXPECT_EQ(mora.first().first, QDate(2002, 8, 8)); // the law's start
    for (qsizetype i = 0; i < mora.size(); ++i) {
        const auto &[data, tasso] = mora[i];
        SCOPED_TRACE(qPrintable(data.toString(Qt::ISODate)));
        if (i > 0) {
            EXPECT_TRUE(data.day() == 1 && (data.month() == 1 || data.month() == 7));
            EXPECT_EQ(data, i == 1 ? QDate(2003, 1, 1) : mora[i - 1].first.addMonths(6)) << "a half-year is missing";
        }
        const std::optional<double> riferimento = inVigore(uffi, data);
        ASSERT_TRUE(riferimento);
        if (data >= QDate(2009, 1, 1)) {
            EXPECT_DOUBLE_EQ(tasso, *riferimento);
        } else {
            EXPECT_GE(tasso, *riferimento - 1e-9);
            EXPECT_LT(tasso, *riferimento + 0.25);
        }
    }
}

// The social-security deferral rate is the reference rate plus 6 points: each
// of its rows is the reference rate in force on its date plus 6 (the rows
// marked "Derivato" also name that rate in their text), and every change of
// the reference rate reaches it within a week (the circulars apply it from
// their own date).
TEST(DatiRiferimento, SocialSecurityRatesFollowTheReferenceRate)
{
    const auto uffi = tassi(QStringLiteral("Tas_Uffi"));
    const auto inps = tassi(QStringLiteral("Tas_INPS"));
    ASSERT_FALSE(inps.isEmpty());
    const QList<QStringList> r = righe(QStringLiteral("Tas_INPS"));
    const qsizetype causale = r.first().indexOf(QStringLiteral("Causale"));
    for (qsizetype i = 0; i < inps.size(); ++i) {
        const auto &[data, tasso] = inps[i];
        SCOPED_TRACE(qPrintable(data.toString(Qt::ISODate)));
        const std::optional<double> riferimento = inVigore(uffi, data);
        ASSERT_TRUE(riferimento);
        EXPECT_NEAR(tasso, *riferimento + 6, 1e-9);
        const QString &testo = r[i + 1][causale];
        if (testo.startsWith(QStringLiteral("Derivato")))
            EXPECT_TRUE(testo.contains(QString::number(*riferimento, 'f', 2) + QStringLiteral("% + 6 punti")))
                << qPrintable(testo);
    }
    for (const auto &[data, tasso] : uffi) {
        if (data < inps.first().first)
            continue;
        SCOPED_TRACE(qPrintable(data.toString(Qt::ISODate)));
        bool raggiunto = false;
        for (int giorni = 0; giorni <= 7 && !raggiunto; ++giorni) {
            const std::optional<double> v = inVigore(inps, data.addDays(giorni));
            raggiunto = v && qAbs(*v - (tasso + 6)) < 1e-9;
        }
        EXPECT_TRUE(raggiunto) << "the reference rate " << tasso << " is not in the social-security table";
    }
}

// A Euribor fixing never jumps across zero for one day alone: a figure whose
// sign differs from both its neighbours, the three clear of zero (0,05 at
// least) and close in size (within 0,05), is a lost minus sign, not a move of
// the market. Every maturity of both day bases, its figures in date order.
TEST(DatiRiferimento, NoEuriborFixingHasTheOppositeSignOfBothNeighbours)
{
    for (const char *nome : {"Tas_Euribor360", "Tas_Euribor365"}) {
        const QString tabella = QString::fromLatin1(nome);
        const QList<QStringList> r = righe(tabella);
        ASSERT_GT(r.size(), 6000) << qPrintable(tabella);
        const QStringList &colonne = r.first();
        const qsizetype data = colonne.indexOf(QStringLiteral("Data"));
        int serie = 0;
        for (qsizetype c = 0; c < colonne.size(); ++c) {
            if (c == data || colonne[c] == QLatin1String("TassoRicavato"))
                continue;
            ++serie;
            QList<std::pair<QString, double>> figure;
            for (qsizetype i = 1; i < r.size(); ++i)
                if (!r[i][c].isEmpty())
                    figure.append({r[i][data], r[i][c].toDouble()});
            for (qsizetype i = 1; i + 1 < figure.size(); ++i) {
                const double a = figure[i - 1].second, b = figure[i].second, d = figure[i + 1].second;
                const double piccolo = std::min({qAbs(a), qAbs(b), qAbs(d)});
                const double grande = std::max({qAbs(a), qAbs(b), qAbs(d)});
                const bool salto = (b > 0) != (a > 0) && (b > 0) != (d > 0);
                EXPECT_FALSE(salto && piccolo >= 0.05 && grande - piccolo <= 0.05 + 1e-9)
                    << qPrintable(tabella) << " " << qPrintable(colonne[c]) << " " << qPrintable(figure[i].first)
                    << ": " << b << " between " << a << " and " << d;
            }
        }
        EXPECT_EQ(serie, 15) << qPrintable(tabella);
    }
}

// A new archive goes in the folder its path names: a link in its place, to a
// file that is not there (a disk not connected) or to one that is, is never
// followed. Nothing is made where it points, the file there is not touched,
// the link stays, no scratch file is left, and the refusal names the link.
TEST(ArchivioIniziale, NeverMadeThroughALinkInItsPlace)
{
    for (const bool esiste : {false, true}) {
        SCOPED_TRACE(esiste ? "a link to a file that is there" : "a link to nothing");
        TempDir dati, altrove;
        const QString dove = altrove.file(QStringLiteral("VestroRiv.mdb"));
        if (esiste) {
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("appunti");
        }
        const QString path = dati.file(QStringLiteral("VestroRiv.mdb"));
        ASSERT_TRUE(QFile::link(dove, path));
        try {
            CreaArchivioIniziale(path, QStringLiteral("chiave di prova"));
            FAIL() << "an archive was made through the link";
        } catch (const dao::DaoError &e) {
            EXPECT_TRUE(e.description().contains(
                esiste ? QStringLiteral("c'è un collegamento al file \"%1\"").arg(QDir::toNativeSeparators(dove))
                       : QStringLiteral("c'è un collegamento a un file che non esiste (\"%1\")")
                             .arg(QDir::toNativeSeparators(dove))))
                << e.description().toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(dove), esiste);
        if (esiste) {
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("appunti"));
        }
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), dove);
        EXPECT_EQ(QDir(dati.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  QStringList{QStringLiteral("VestroRiv.mdb")})
            << "nothing else made in the folder";
    }
}
