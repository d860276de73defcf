// Copies that lost rows of a case's other tables, or whose lost rows lie
// beside ids no row holds: a lost page of bands (a copy of ours and one of
// the Windows program), a lost page of movements beside the ids a deleted
// case left, and inside a case whose ids are far apart. Each goes through
// the search and the restore window, into an empty archive and over an
// archive that holds the same cases in an earlier state, and the start's
// recovery reads the same damaged file. What the copy still holds is worked
// out by a plain read of the damaged file. No case of the archive loses a
// row of any table to a newer case the copy could not give whole; every
// case that came in short is named, with its table, and no whole one is;
// the only figure a line gives is the case's own count.

#include "FixtureCopieDanneggiate.h"

#include "startup/avvio/ArchivioGuasto.h"
#include "support/PagineTabella.h"

#include <QRegularExpression>
#include <algorithm>

using dao::Variant;
using fixture::Conta;
using fixture::data;
using fixture::kNellArchivio;
using fixture::kNellaCopia;
using fixture::PaginaJet;
using fixture::Pratica;

namespace
{

class RighePersePerTabella : public fixture::CopieDanneggiate
{
  protected:
    // Cases 1..n of 2020, of `movimenti` movements and `scaglioni` bands
    // each, as the case window saves them; case i last changed on
    // `modifica` plus i days; tiered (the creditor's rate by bands) when
    // `aScaglioni`.
    static void pratiche(dao::Database &db, int n, int movimenti, int scaglioni, const QDateTime &modifica,
                         bool aScaglioni)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= n; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.ultimaModifica = modifica.addDays(i);
            p.movimenti = movimenti;
            p.scaglioni = scaglioni;
            fixture::InserisciPratica(db, p);
        }
        if (aScaglioni)
            db.Execute(QStringLiteral("UPDATE Dati SET TassoFisso = 2"));
        scrittura.commit();
    }

    // The cases of the archive still as they were before the restore.
    static QList<int> comPrima(int n)
    {
        QList<int> c;
        for (int i = 1; i <= n; ++i)
            if (Conta(*dbArchivio, "Dati", "Numero = ? AND UltimaModifica < ?",
                      {Variant(qint64(i)), Variant(kNellaCopia)}) == 1)
                c << i;
        return c;
    }

    // The numbers of the cases a message names on a line of its own
    // ("- pratica 12/2020: ..." or "- 12/2020: ..."), each with its line.
    static QMap<int, QString> nominate(const QString &messaggio)
    {
        QMap<int, QString> n;
        const QRegularExpression riga(QStringLiteral("^- (?:pratica )?(\\d+)/2020: (.*)$"));
        for (const QString &r : messaggio.split(QLatin1Char('\n'))) {
            const auto m = riga.match(r);
            if (m.hasMatch())
                n.insert(m.captured(1).toInt(), m.captured(2));
        }
        return n;
    }

    // Writes the movements of case `numero` again, at the end of the
    // table, as a save of the case does.
    static void salvaDiNuovo(dao::Database &db, int numero, int movimenti)
    {
        const QString chiave = ChiavePratica(numero, 2020, 1);
        db.Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?"), {Variant(chiave)});
        for (int i = 0; i < movimenti; ++i)
            db.Execute(QStringLiteral("INSERT INTO ScalTot (Tasso, TassoSoglia, Data, Anticipo, AnticipoE, Chiave, "
                                      "Causale, TassoAuto, ValutaOriginaria, Accessorio, TassoMinimo) "
                                      "VALUES (2.5, 9.75, ?, ?, ?, ?, 'Acconto', True, 'E', True, True)"),
                       {Variant(QDate(2019, 3, 1).addDays(i)), Variant(100.0 * (i + 1) * 1936.27),
                        Variant(100.0 * (i + 1)), Variant(chiave)});
    }

    // What a plain read of the damaged `copia` reaches of `tabella`, by
    // case number.
    static QMap<int, int> lettePerPratica(const QString &copia, const QString &tabella, const QList<qint64> &righe,
                                          int pratiche)
    {
        QMap<int, int> n;
        for (int i = 1; i <= pratiche; ++i)
            n.insert(i, 0);
        for (const QString &k : LetturaDiretta(copia, ChiaveDatabase(), tabella, QStringLiteral("Chiave"), righe))
            ++n[k.left(7).toInt()];
        return n;
    }
};

} // namespace

// A leaf of the bands of a copy of ours of 300 tiered cases lost. Over the
// archive that holds the 300 in an earlier state, each with its band: the
// cases whose band was on the leaf stay as they were, each named with the
// table, and the archive keeps its 300 bands. Into an empty archive every
// case comes in with what reads, and those without their band are named
// with the table. The start's recovery of the same damaged file names them
// too.
TEST_F(RighePersePerTabella, UnFoglioDegliScaglioniPersoNonSvuotaLeBandeDellArchivio)
{
    constexpr int kPratiche = 300;
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(base);
    svuotaArchivio();
    pratiche(*dbArchivio, kPratiche, 2, 1, kNellaCopia, true);
    const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    const QList<qint64> righe = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("Scaglioni"));
    ASSERT_EQ(righe.size(), kPratiche);
    const qint64 foglio =
        FogliDellaTabella(copia, ChiaveDatabase(), QStringLiteral("Scaglioni"), QStringLiteral("Tasso")).mezzo;
    ASSERT_GT(foglio, 0);
    AzzeraPagina(copia, foglio, dao::checkFile(copia, ChiaveDatabase()).pageSize);
    const QByteArray guasta = fixture::leggi(copia);
    QList<int> senzaBanda;
    const QMap<int, int> bande = lettePerPratica(copia, QStringLiteral("Scaglioni"), righe, kPratiche);
    for (auto it = bande.cbegin(); it != bande.cend(); ++it)
        if (it.value() == 0)
            senzaBanda << it.key();
    ASSERT_GT(senzaBanda.size(), 10);
    ASSERT_LT(senzaBanda.size(), 100);

    // Over the archive that holds the 300 in an earlier state.
    svuotaArchivio();
    pratiche(*dbArchivio, kPratiche, 2, 1, kNellArchivio, true);
    QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_TRUE(caselle[0].contains(QStringLiteral("la tabella Scaglioni è danneggiata"))) << caselle[0].toStdString();
    EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")));
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche);
    EXPECT_EQ(comPrima(kPratiche), senzaBanda);
    const QMap<int, QString> tenute = nominate(caselle[1]);
    EXPECT_EQ(tenute.keys(), senzaBanda) << caselle[1].toStdString();
    for (int p : senzaBanda)
        EXPECT_EQ(tenute.value(p), QStringLiteral("tabella Scaglioni, modificata il %1, nella copia il %2")
                                       .arg(data(kNellArchivio.addDays(p)), data(kNellaCopia.addDays(p))));
    EXPECT_TRUE(caselle[1].contains(QStringLiteral("La copia ne ha perso degli scaglioni, l'archivio le tiene "
                                                   "com'erano (%1):")
                                        .arg(senzaBanda.size())))
        << caselle[1].toStdString();

    // Into an empty archive.
    svuotaArchivio();
    caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")));
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche - senzaBanda.size());
    const QMap<int, QString> entrate = nominate(caselle[1]);
    EXPECT_EQ(entrate.keys(), senzaBanda) << caselle[1].toStdString();
    for (int p : senzaBanda)
        EXPECT_EQ(entrate.value(p), QStringLiteral("nessuno dei suoi scaglioni si è potuto leggere (tabella Scaglioni)"));

    // The start's recovery of the same damaged file.
    const QString archivioGuasto = dir.file(QStringLiteral("guasto/VestroRiv.mdb"));
    fixture::scrivi(archivioGuasto, guasta);
    const EsitoRecupero esito = RecuperaArchivio(archivioGuasto, ChiaveDatabase());
    QStringList attese;
    for (int p : senzaBanda)
        attese << QStringLiteral("pratica %1/2020: nessuno dei suoi scaglioni si è potuto leggere (tabella Scaglioni)")
                      .arg(p);
    EXPECT_EQ(esito.praticheConPerdite, attese);
}

// A leaf of bands lost where it cuts the bands of cases at its ends: the
// case whose last bands lie on it and the case whose first bands do, with
// what reads of each on the leaves beside it. The band table counts
// nothing and its ids run on from case to case, but the index of the bands
// by their case, on pages of its own, says whose each lost band was. Over
// the archive holding the same cases older, every case that lost a band
// keeps its bands and is named with the table; into an empty archive it
// comes in with what reads and is named; the start's recovery names the
// same cases. A case with all its bands is named on no road.
TEST_F(RighePersePerTabella, UnFoglioDegliScaglioniCheTagliaDuePraticheLeNominaEntrambe)
{
    constexpr int kPratiche = 120, kBande = 3;
    const QString base = dir.file(QStringLiteral("taglio"));
    QDir().mkpath(base);
    svuotaArchivio();
    pratiche(*dbArchivio, kPratiche, 2, kBande, kNellaCopia, true);
    const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    const QString chiave = ChiaveDatabase();
    const QList<qint64> righe = RigheDellaTabella(copia, chiave, QStringLiteral("Scaglioni"));
    ASSERT_EQ(righe.size(), kPratiche * kBande);
    // The case of each band, and a leaf that cuts a case at both its ends.
    QHash<qint64, int> diPratica;
    const QMap<qint64, QString> chiavi = LetturaDiretta(copia, chiave, QStringLiteral("Scaglioni"),
                                                        QStringLiteral("Chiave"), righe);
    for (auto it = chiavi.cbegin(); it != chiavi.cend(); ++it)
        diPratica.insert(it.key(), it.value().left(7).toInt());
    const QList<Foglio> fogli = MappaDeiFogli(copia, chiave, QStringLiteral("Scaglioni"), QStringLiteral("Tasso"));
    ASSERT_GT(fogli.size(), 3);
    const auto taglia = [&](qint64 dentro, qint64 fuori) {
        return diPratica.value(dentro) != 0 && diPratica.value(dentro) == diPratica.value(fuori);
    };
    const auto foglio = std::find_if(fogli.cbegin() + 1, fogli.cend() - 1, [&](const Foglio &f) {
        const qsizetype i = righe.indexOf(f.prima), j = righe.indexOf(f.ultima);
        return i > 0 && j + 1 < righe.size() && taglia(f.prima, righe[i - 1]) && taglia(f.ultima, righe[j + 1]);
    });
    ASSERT_NE(foglio, fogli.cend() - 1) << "no leaf cuts a case at both ends";
    const int primaTagliata = diPratica.value(foglio->prima), ultimaTagliata = diPratica.value(foglio->ultima);
    AzzeraPagina(copia, foglio->pagina, dao::checkFile(copia, chiave).pageSize);
    const QByteArray guasta = fixture::leggi(copia);
    const QMap<int, int> bande = lettePerPratica(copia, QStringLiteral("Scaglioni"), righe, kPratiche);
    QList<int> corte;
    for (auto it = bande.cbegin(); it != bande.cend(); ++it)
        if (it.value() < kBande)
            corte << it.key();
    ASSERT_TRUE(corte.contains(primaTagliata) && corte.contains(ultimaTagliata));
    ASSERT_GT(bande.value(primaTagliata), 0);
    ASSERT_GT(bande.value(ultimaTagliata), 0);

    // Over the archive that holds the cases in an earlier state.
    svuotaArchivio();
    pratiche(*dbArchivio, kPratiche, 2, kBande, kNellArchivio, true);
    QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche * kBande);
    EXPECT_EQ(comPrima(kPratiche), corte);
    EXPECT_EQ(nominate(caselle[1]).keys(), corte) << caselle[1].toStdString();

    // Into an empty archive.
    svuotaArchivio();
    caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    const QMap<int, QString> entrate = nominate(caselle[1]);
    EXPECT_EQ(entrate.keys(), corte) << caselle[1].toStdString();
    for (const int p : {primaTagliata, ultimaTagliata}) {
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(ChiavePratica(p, 2020, 1))}), bande.value(p));
        EXPECT_EQ(entrate.value(p), QStringLiteral("recuperati %1 scaglioni, altri non si sono potuti leggere "
                                                   "(tabella Scaglioni)")
                                        .arg(bande.value(p)));
    }

    // The start's recovery of the same damaged file.
    const QString archivioGuasto = dir.file(QStringLiteral("taglio-guasto/VestroRiv.mdb"));
    fixture::scrivi(archivioGuasto, guasta);
    const EsitoRecupero esito = RecuperaArchivio(archivioGuasto, chiave);
    QList<int> recuperate;
    for (const QString &r : esito.praticheConPerdite) {
        const auto m = QRegularExpression(QStringLiteral("^pratica (\\d+)/2020: .*\\(tabella Scaglioni\\)$")).match(r);
        EXPECT_TRUE(m.hasMatch()) << r.toStdString();
        recuperate << m.captured(1).toInt();
    }
    std::sort(recuperate.begin(), recuperate.end());
    EXPECT_EQ(recuperate, corte);
}

// A copy of the Windows program whose page of bands was lost: ten cases of
// three bands each and ten without. Over the archive that holds the twenty
// in an earlier state, the ten keep their bands and are named with the
// table and their counts; the others may have had bands on the page lost
// (nothing in the copy says they had none), and a case that may be short
// never replaces the archive's: they are kept too, each named so. Not one
// comes in: the restore is not done, the archive stays exactly as it was,
// and the message says why. The same when every case of the copy has bands.
TEST_F(RighePersePerTabella, UnaCopiaJetSenzaScaglioniNonSvuotaLeBandeDellArchivio)
{
    constexpr int kPratiche = 20;
    for (const bool tutteConBande : {false, true}) {
        SCOPED_TRACE(tutteConBande ? "every case with bands" : "ten cases with bands");
        const QString base = dir.file(tutteConBande ? QStringLiteral("tutte") : QStringLiteral("dieci"));
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        const int conBande = tutteConBande ? kPratiche : 10;
        const auto scrivi = [&](dao::Database &db, const QDateTime &modifica) {
            pratiche(db, conBande, 2, 3, modifica, false);
            dao::TransactionGuard scrittura;
            for (int i = conBande + 1; i <= kPratiche; ++i) {
                Pratica p;
                p.numero = i;
                p.chiave = ChiavePratica(i, 2020, 1);
                p.ultimaModifica = modifica.addDays(i);
                p.scaglioni = 0;
                fixture::InserisciPratica(db, p);
            }
            scrittura.commit();
        };
        {
            auto windows = fixture::CreaArchivio(dir.file(QStringLiteral("windows-%1.db").arg(conBande)));
            scrivi(*windows, kNellaCopia);
            const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
            ASSERT_TRUE(fixture::ScriviBackupJet(*windows, copia, tabelle));
            windows->close();
        }
        QByteArray byte = fixture::leggi(copia);
        const QList<PaginaJet> pagine = fixture::pagineDellaTabella(byte, jetwriter::Versione::Jet3, conBande * 3);
        ASSERT_FALSE(pagine.isEmpty());
        const int lato = jetwriter::DimensionePagina(jetwriter::Versione::Jet3);
        for (const PaginaJet &pagina : pagine)
            byte.replace(pagina.pagina * lato, lato, QByteArray(lato, '\0'));
        fixture::scrivi(copia, byte);

        svuotaArchivio();
        scrivi(*dbArchivio, kNellArchivio);
        const auto istantanea = [] {
            // The catalogue of copies aside: the search fills it.
            const QString tutto = fixture::Istantanea(*dbArchivio);
            return tutto.left(tutto.indexOf(QStringLiteral("[Salvataggi]")));
        };
        const QString prima = istantanea();
        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_EQ(caselle.size(), 2);
        EXPECT_TRUE(caselle[0].contains(QStringLiteral("Scaglioni"))) << caselle[0].toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), conBande * 3);
        QList<int> tenute;
        for (int i = 1; i <= kPratiche; ++i)
            tenute << i;
        EXPECT_EQ(comPrima(kPratiche), tenute);
        const QMap<int, QString> nominateQui = nominate(caselle[1]);
        EXPECT_EQ(nominateQui.keys(), tenute) << caselle[1].toStdString();
        // Twenty cases named: the counts by reason first, the names after.
        for (int p = 1; p <= conBande; ++p)
            EXPECT_EQ(nominateQui.value(p),
                      QStringLiteral("nella copia nessuno scaglione, nell'archivio 3 scaglioni, tabella "
                                     "Scaglioni (modificata il %1, nella copia il %2)")
                          .arg(data(kNellArchivio.addDays(p)), data(kNellaCopia.addDays(p))));
        for (int p = conBande + 1; p <= kPratiche; ++p)
            EXPECT_EQ(nominateQui.value(p), QStringLiteral("tabella Scaglioni, modificata il %1, nella copia il %2")
                                                .arg(data(kNellArchivio.addDays(p)), data(kNellaCopia.addDays(p))));
        if (!tutteConBande)
            EXPECT_TRUE(caselle[1].contains(QStringLiteral("la copia può averne perso degli scaglioni")))
                << caselle[1].toStdString();
        EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino non è stato eseguito: nessuna pratica "
                                                         "della copia è stata ripristinata\n\n")))
            << caselle[1].toStdString();
        EXPECT_FALSE(caselle[1].contains(QStringLiteral("in parte")));
        EXPECT_EQ(istantanea(), prima);
    }
}

// A leaf of movements lost where its row ids meet those a deleted case
// left: a copy written as the archive keeps its rows (each even case saved
// again, its movements written anew at the end, the ids of the old ones
// left to no row). The case whose movements end before the leaf, or begin
// after it, came in with all thirty its count states and is not named;
// every case that came in short is. On both roads: the restore into an
// empty archive, and the start's recovery of the same damaged file.
TEST_F(RighePersePerTabella, IlVuotoDiUnaPraticaCancellataNonEPerdita)
{
    constexpr int kPratiche = 40, kMovimenti = 30;
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
    QDir().mkpath(cartellaCopie(base));
    {
        auto db = fixture::CreaArchivio(copia, ChiaveDatabase());
        pratiche(*db, kPratiche, kMovimenti, 0, kNellaCopia, false);
        dao::TransactionGuard scrittura;
        for (int i = 2; i <= kPratiche; i += 2)
            salvaDiNuovo(*db, i, kMovimenti);
        scrittura.commit();
        db->close();
    }
    const QList<qint64> righe = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"));
    ASSERT_EQ(righe.size(), kPratiche * kMovimenti);
    const QMap<qint64, QString> chiavi =
        LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righe);
    // A leaf beside ids no row holds, another case beyond them.
    const QList<Foglio> fogli =
        MappaDeiFogli(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    ASSERT_GT(fogli.size(), 3);
    qint64 foglio = 0;
    int intera = 0;
    for (qsizetype i = 1; i + 1 < fogli.size() && !foglio; ++i) {
        const Foglio &prima = fogli[i - 1], &questo = fogli[i], &dopo = fogli[i + 1];
        if (!righe.contains(questo.prima - 1) && chiavi.value(prima.ultima) != chiavi.value(questo.prima))
            intera = chiavi.value(prima.ultima).left(7).toInt();
        else if (!righe.contains(questo.ultima + 1) && chiavi.value(questo.ultima) != chiavi.value(dopo.prima))
            intera = chiavi.value(dopo.prima).left(7).toInt();
        if (intera)
            foglio = questo.pagina;
    }
    ASSERT_GT(foglio, 0) << "a leaf beside the ids of a deleted case";
    AzzeraPagina(copia, foglio, dao::checkFile(copia, ChiaveDatabase()).pageSize);
    const QMap<int, int> letti = lettePerPratica(copia, QStringLiteral("ScalTot"), righe, kPratiche);
    ASSERT_EQ(letti.value(intera), kMovimenti);
    QList<int> corte;
    for (auto it = letti.cbegin(); it != letti.cend(); ++it)
        if (it.value() < kMovimenti)
            corte << it.key();
    ASSERT_FALSE(corte.isEmpty());
    const auto righeGiuste = [&](const QMap<int, QString> &nominateQui) {
        EXPECT_EQ(nominateQui.keys(), corte);
        EXPECT_FALSE(nominateQui.contains(intera)) << intera;
        for (int p : corte)
            EXPECT_TRUE(nominateQui.value(p) ==
                            QStringLiteral("recuperati %1 movimenti su %2").arg(letti.value(p)).arg(kMovimenti) ||
                        nominateQui.value(p) ==
                            QStringLiteral("recuperati %1 movimenti, altri non si sono potuti leggere")
                                .arg(letti.value(p)))
                << nominateQui.value(p).toStdString();
    };
    const QByteArray guasta = fixture::leggi(copia);

    svuotaArchivio();
    const QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    righeGiuste(nominate(caselle[1]));
    for (int i = 1; i <= kPratiche; ++i)
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(i, 2020, 1))}), letti.value(i));

    const QString archivioGuasto = dir.file(QStringLiteral("guasto/VestroRiv.mdb"));
    fixture::scrivi(archivioGuasto, guasta);
    const EsitoRecupero esito = RecuperaArchivio(archivioGuasto, ChiaveDatabase());
    righeGiuste(nominate(QStringLiteral("- ") + esito.praticheConPerdite.join(QStringLiteral("\n- "))));
}

// A case whose movements lie far apart in row ids (the ids between them
// held other cases' movements, since deleted), a leaf of its movements lost
// across the distance: the line gives no figure but the case's own count of
// 120, never the distance between the ids. On both roads.
TEST_F(RighePersePerTabella, IdNonConsecutiviNonDannoLaCifra)
{
    constexpr int kPratiche = 5, kMovimenti = 30, kLunga = 120;
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
    QDir().mkpath(cartellaCopie(base));
    const QString lunga = ChiavePratica(1, 2020, 1);
    {
        auto db = fixture::CreaArchivio(copia, ChiaveDatabase());
        dao::TransactionGuard scrittura;
        Pratica p;
        p.numero = 1;
        p.chiave = lunga;
        p.ultimaModifica = kNellaCopia;
        p.movimenti = kLunga / 2;
        fixture::InserisciPratica(*db, p);
        for (int i = 0; i < 8; ++i) {
            Pratica altra;
            altra.numero = 90 + i;
            altra.chiave = ChiavePratica(90 + i, 2020, 1);
            altra.movimenti = 50;
            altra.scaglioni = 0;
            fixture::InserisciPratica(*db, altra);
        }
        for (int i = 0; i < kLunga / 2; ++i)
            db->Execute(QStringLiteral("INSERT INTO ScalTot (Tasso, TassoSoglia, Data, Anticipo, AnticipoE, Chiave, "
                                       "Causale, TassoAuto, ValutaOriginaria, Accessorio, TassoMinimo) VALUES (2.5, "
                                       "9.75, ?, 1, 1, ?, 'Seconda parte', True, 'E', True, True)"),
                        {Variant(QDate(2020, 3, 1).addDays(i)), Variant(lunga)});
        db->Execute(QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Numero = 1"), {Variant::integer(qint16(kLunga))});
        db->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave <> ?"), {Variant(lunga)});
        db->Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni WHERE Chiave <> ?"), {Variant(lunga)});
        db->Execute(QStringLiteral("DELETE * FROM Dati WHERE Numero >= 90"));
        for (int i = 2; i <= kPratiche; ++i) {
            Pratica q;
            q.numero = i;
            q.chiave = ChiavePratica(i, 2020, 1);
            q.ultimaModifica = kNellaCopia.addDays(i);
            q.movimenti = kMovimenti;
            fixture::InserisciPratica(*db, q);
        }
        scrittura.commit();
        db->close();
    }
    const QList<qint64> righe = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"));
    ASSERT_EQ(righe.size(), kLunga + (kPratiche - 1) * kMovimenti);
    const QMap<qint64, QString> chiavi =
        LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righe);
    // A leaf of the case between two others of it, whose loss spans more
    // ids than it held rows.
    const QList<Foglio> fogli =
        MappaDeiFogli(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    qint64 foglio = 0;
    for (qsizetype i = 1; i + 1 < fogli.size() && !foglio; ++i)
        if (chiavi.value(fogli[i - 1].ultima) == lunga && chiavi.value(fogli[i + 1].prima) == lunga &&
            fogli[i + 1].prima - fogli[i - 1].ultima - 1 > fogli[i].righe)
            foglio = fogli[i].pagina;
    ASSERT_GT(foglio, 0) << "a leaf of the case across the ids no row holds";
    AzzeraPagina(copia, foglio, dao::checkFile(copia, ChiaveDatabase()).pageSize);
    const QMap<int, int> letti = lettePerPratica(copia, QStringLiteral("ScalTot"), righe, kPratiche);
    ASSERT_LT(letti.value(1), kLunga);
    for (int i = 2; i <= kPratiche; ++i)
        ASSERT_EQ(letti.value(i), kMovimenti);
    const auto rigaGiusta = [&](const QMap<int, QString> &nominateQui) {
        ASSERT_EQ(nominateQui.keys(), QList<int>{1});
        EXPECT_TRUE(nominateQui.value(1) ==
                        QStringLiteral("recuperati %1 movimenti su %2").arg(letti.value(1)).arg(kLunga) ||
                    nominateQui.value(1) ==
                        QStringLiteral("recuperati %1 movimenti, altri non si sono potuti leggere").arg(letti.value(1)))
            << nominateQui.value(1).toStdString();
    };
    const QByteArray guasta = fixture::leggi(copia);

    svuotaArchivio();
    const QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    rigaGiusta(nominate(caselle[1]));

    const QString archivioGuasto = dir.file(QStringLiteral("guasto/VestroRiv.mdb"));
    fixture::scrivi(archivioGuasto, guasta);
    const EsitoRecupero esito = RecuperaArchivio(archivioGuasto, ChiaveDatabase());
    rigaGiusta(nominate(QStringLiteral("- ") + esito.praticheConPerdite.join(QStringLiteral("\n- "))));
}
