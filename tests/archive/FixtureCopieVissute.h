#pragma once
// The copies of an archive that lived (FixtureArchivioVissuto.h) as the user
// makes them (the program's own backup, the Windows program's Jet 3 and
// Jet 4), found by the restore window's search and restored by its
// "Ripristina", into an empty archive and over an earlier backup, each
// judged against the archive as it was copied (GiudiceRipristino.h); and
// the key of a band of such a copy turned as a disk turns it.

#include "FixtureArchivioVissuto.h"
#include "FixtureCopieDanneggiate.h"
#include "GiudiceRipristino.h"

#include "archive/restore/CopiaSalvata.h"

#include <QtEndian>

#include <iostream>

namespace fixture::vissuto
{

using jetwriter::Versione;

// In the Jet copy `file`, the key of the band of key `da` whose bounds are
// `minimo` and `massimo` (Currency: ten-thousandths in 8 bytes) turned into
// `a` in place, as a disk turns a character of it.
inline bool chiaveDellaBandaCambiata(const QString &file, Versione v, const QString &da, const QString &a,
                                     double minimo, double massimo)
{
    fixture::CopiaJet c(v, fixture::leggi(file));
    const auto valuta = [](double x) {
        QByteArray b(8, '\0');
        qToLittleEndian<qint64>(qRound64(x * 10000), b.data());
        return b;
    };
    const QByteArray vecchia = c.f.valore(da), nuova = c.f.valore(a);
    for (const fixture::PaginaJet &p : c.pagine(QStringLiteral("Scaglioni"))) {
        const qint64 base = p.pagina * c.f.dimensione;
        for (int i = 0; i < p.righe; ++i) {
            const int inizio = c.leggi16(base + c.f.contoPagina + 2 + 2 * i) & 0x1FFF;
            const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + c.f.contoPagina + 2 * i) & 0x1FFF);
            const QByteArray riga = c.byte.mid(base + inizio, fine - inizio);
            const qsizetype in = riga.indexOf(vecchia);
            if (in < 0 || !riga.contains(valuta(minimo)) || !riga.contains(valuta(massimo)))
                continue;
            c.byte.replace(base + inizio + in, nuova.size(), nuova);
            fixture::scrivi(file, c.byte);
            return true;
        }
    }
    return false;
}

enum class Copia { Nostra, Jet3, Jet4 };

inline const char *nome(Copia c)
{
    return c == Copia::Nostra ? "la copia del programma" : c == Copia::Jet3 ? "Jet 3" : "Jet 4";
}

class CopieVissute : public fixture::CopieDanneggiate
{
  protected:
    // The archive emptied as a new installation leaves it (no case, no
    // closed case).
    void archivioVuoto()
    {
        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM PraticheEsaurite"));
    }

    // The parties and cause of each case of the archive now, by key.
    static QHash<QString, QString> partiDelleCase()
    {
        QHash<QString, QString> p;
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT Chiave, Creditore, Debitore, Causale FROM Dati"));
        for (; !rs->eof(); rs->MoveNext())
            p.insert(dao::nzString(rs->Fields(0)), dao::nzString(rs->Fields(1)) + QLatin1Char('|') +
                                                       dao::nzString(rs->Fields(2)) + QLatin1Char('|') +
                                                       dao::nzString(rs->Fields(3)));
        return p;
    }

    // The archive emptied and, `sopra`, holding what the earlier backup
    // `prima` gives, restored as the window restores it ("con successo"):
    // its rows then; none into an empty archive.
    QHash<QString, QList<fixture::RigaTesto>> archivioPrima(bool sopra, const QString &prima)
    {
        archivioVuoto();
        if (!sopra)
            return {};
        QStringList errori;
        const QString m = fixture::RipristinaComeLaFinestra(prima, errori);
        EXPECT_TRUE(m.contains(QStringLiteral("con successo"))) << m.toStdString();
        return fixture::RigheDellArchivio(
            *dbArchivio, {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")});
    }

    // A backup of the archive as it is now (the earlier backup the restores
    // go over), then the life after it: each case of `numeri` saved again,
    // 3/2020 and 8/2020 closed, 5/2020 copied as its progressive 2. The
    // backup's file; `parti`: the parties of each case it holds.
    QString salvataEVissuta(Diario &d, const QList<int> &numeri, QHash<QString, QString> &parti)
    {
        const QString prima = salva(QStringLiteral("prima"));
        parti = partiDelleCase();
        for (const int n : numeri)
            d.salva(n, 1, 2 + n % 3, Diario::il(n, 4, 2023, 9));
        d.chiudi({3, 8});
        d.duplica(5, 5, 2, Diario::il(7, 4, 2023));
        return prima;
    }

    // A backup of the archive as it is now, by the program's command, into
    // a folder of its own: the copy's file.
    QString salva(const QString &nomeCartella)
    {
        const QString base = dir.file(nomeCartella);
        QDir().mkpath(base);
        return fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    }

    // The archive as it is now copied as the user copies it (the program's
    // own backup, the Windows program's Jet 3 and Jet 4), each copy found by
    // the window's search and restored by its "Ripristina", into an empty
    // archive and over the archive the copy `prima` (an earlier backup of the
    // same archive) gives: the search lists it as sound, the restore says
    // "con successo", names nothing, and every case of the copy comes in as
    // the archive holds it now.
    //
    // A number given to a case of other parties since that backup (a closed
    // or deleted case's number typed again) is another case than the
    // archive's under it: the restore asks about it, and the user's "No"
    // leaves it out, named (`parti`: the parties of each case of the earlier
    // backup, by key).
    void ogniCopiaSiRipristinaConSuccesso(const QString &giro, const QString &prima,
                                          const QHash<QString, QString> &parti = {})
    {
        QHash<QString, fixture::TabellaEsportata> sana = fixture::LetturaDellArchivio(*dbArchivio);
        const QHash<QString, QString> partiOra = partiDelleCase();
        QSet<QString> altre;
        for (auto it = parti.cbegin(); it != parti.cend(); ++it)
            if (partiOra.contains(it.key()) && partiOra.value(it.key()) != *it)
                altre.insert(it.key());
        // Over the archive, those cases are the archive's own, kept.
        QHash<QString, fixture::TabellaEsportata> sanaSenzaAltre = sana;
        for (auto t = sanaSenzaAltre.begin(); t != sanaSenzaAltre.end(); ++t) {
            const qsizetype k = t->colonne.indexOf(QStringLiteral("Chiave"));
            t->righe.erase(std::remove_if(t->righe.begin(), t->righe.end(),
                                          [&](const QStringList &r) { return altre.contains(r.value(k)); }),
                           t->righe.end());
        }
        QHash<Copia, QString> basi;
        for (const Copia c : {Copia::Jet3, Copia::Jet4}) {
            const QString base = dir.file(QStringLiteral("jet%1-%2").arg(int(c)).arg(giro));
            // The Jet 3 copy as an archive the earlier program upgraded
            // over the years holds it (fields added after rows, rows moved,
            // rows deleted); the Jet 4 one as a fresh one.
            const QString file = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
            const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
            ASSERT_TRUE(c == Copia::Jet3 ? fixture::ScriviBackupJetInvecchiato(*dbArchivio, file, tabelle, Versione::Jet3)
                                         : fixture::ScriviBackupJet(*dbArchivio, file, tabelle, 0, Versione::Jet4));
            basi.insert(c, base);
            // VESTRO_VISSUTI_JET: a folder where each Jet copy is left, to be
            // laid out again by other writers of the format.
            if (qEnvironmentVariableIsSet("VESTRO_VISSUTI_JET"))
                QFile::copy(cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"),
                            qEnvironmentVariable("VESTRO_VISSUTI_JET") +
                                QStringLiteral("/vissuto-%1-jet%2.mdb").arg(giro).arg(c == Copia::Jet3 ? 3 : 4));
        }
        basi.insert(Copia::Nostra,
                    QFileInfo(QFileInfo(salva(QStringLiteral("nostra-") + giro)).path()).path());
        for (const Copia c : {Copia::Nostra, Copia::Jet3, Copia::Jet4})
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE(std::string(nome(c)) + (sopra ? " sopra l'archivio" : " in un archivio vuoto"));
                // The search alone: the copy is counted whole, with no damage.
                const archivio::ConteggioCopia conto = archivio::ContaPraticheCopia(
                    cartellaCopie(basi.value(c)) + QStringLiteral("/VestroRiv.mdb"));
                EXPECT_TRUE(conto.motivo.isEmpty()) << conto.motivo.toStdString();
                EXPECT_EQ(conto.pratiche,
                          std::optional<long>(sana.value(QStringLiteral("Dati")).righe.size()));
                const QHash<QString, QList<fixture::RigaTesto>> righePrima = archivioPrima(sopra, prima);
                if (HasFatalFailure())
                    return;
                const QStringList boxes = ripristinaDallaRicerca(basi.value(c));
                const QString messaggio = boxes.join(QLatin1Char('\n'));
                if (qEnvironmentVariableIsSet("VESTRO_MOSTRA"))
                    std::cout << messaggio.toStdString() << "\n";
                EXPECT_FALSE(messaggio.contains(QStringLiteral("danneggiat"))) << messaggio.toStdString();
                EXPECT_TRUE(messaggio.contains(QStringLiteral("Il ripristino è stato eseguito con successo")))
                    << messaggio.toStdString();
                QSet<QString> dette;
                for (const QString &riga : fixture::LineeMessaggio(messaggio)) {
                    const QString numero = riga.section(QLatin1Char(' '), 1, 1);
                    const bool altra =
                        sopra &&
                        riga.contains(QStringLiteral("nell'archivio lo stesso numero è della pratica"));
                    if (altra)
                        dette.insert(numero);
                    EXPECT_TRUE(!riga.startsWith(QLatin1String("- ")) || altra) << messaggio.toStdString();
                }
                QSet<QString> attese;
                if (sopra)
                    for (const QString &k : std::as_const(altre))
                        attese.insert(fixture::NumeroScritto(k));
                EXPECT_EQ(dette, attese) << messaggio.toStdString();
                const fixture::Giudizio g =
                    fixture::Giudica(*dbArchivio, sopra ? sanaSenzaAltre : sana, righePrima, messaggio);
                EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                       << messaggio.toStdString();
                // Every case of the copy as typed: over the archive, in place
                // of the older one.
                const fixture::TabellaEsportata &dati = sana[QStringLiteral("Dati")];
                const qsizetype u = dati.colonne.indexOf(QStringLiteral("UltimaModifica"));
                const qsizetype k = dati.colonne.indexOf(QStringLiteral("Chiave"));
                for (const QStringList &r : dati.righe) {
                    if (sopra && altre.contains(r.value(k)))
                        continue;
                    auto rs = dbArchivio->OpenRecordset(
                        QStringLiteral("SELECT UltimaModifica FROM Dati WHERE Chiave = ?"),
                        dao::RecordsetType::Snapshot, {dao::Variant(r.value(k))});
                    ASSERT_FALSE(rs->eof()) << r.value(k).toStdString();
                    EXPECT_EQ(fixture::Normale(rs->Fields(0)), fixture::Normale(r.value(u)))
                        << r.value(k).toStdString();
                }
            }
    }

    // A copy of the archive as it is now, Jet 3 or Jet 4, written into
    // `base`, in which a disk turned the key of the band of case `caso`
    // (its key `chiaveCaso`) of side `debitore` whose bounds are `minimo`
    // and `massimo` into `chiave`, that of case `numero`, which no open
    // case of the copy carries; with the case's bands of each side in the
    // archive copied.
    struct CopiaSpostata {
        Versione versione;
        QString caso, chiaveCaso, numero, chiave, base;
        bool debitore = false;
        long bandeLato = 0, bandeAltroLato = 0;
        QDateTime nellaCopia; // when the case was last changed
    };
    CopiaSpostata copiaSpostata(Versione v, const QString &caso, const QString &numero, bool debitore,
                                double minimo, double massimo)
    {
        const auto chiaveDi = [](const QString &n) {
            const QStringList parti = n.split(QRegularExpression(QStringLiteral("[/-]")));
            return ChiavePratica(parti.value(0).toInt(), qint16(parti.value(1).toInt()),
                                 qint16(parti.size() > 2 ? parti.value(2).toInt() : 1));
        };
        CopiaSpostata c{v, caso, chiaveDi(caso), numero, chiaveDi(numero), {}, debitore, 0, 0, {}};
        c.base = dir.file(QStringLiteral("jet%1-%2-%3").arg(int(v)).arg(c.chiaveCaso, c.chiave));
        const QString file = cartellaCopie(c.base) + QStringLiteral("/VestroRiv.mdb");
        EXPECT_TRUE(fixture::ScriviBackupJet(
            *dbArchivio, file, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')), 0,
            v));
        EXPECT_TRUE(chiaveDellaBandaCambiata(file, v, c.chiaveCaso, c.chiave, minimo, massimo))
            << caso.toStdString() << " " << minimo << "-" << massimo;
        c.bandeLato = bande(c.chiaveCaso, debitore);
        c.bandeAltroLato = bande(c.chiaveCaso, !debitore);
        c.nellaCopia = modificata(c.chiaveCaso);
        return c;
    }
    static long bande(const QString &chiave, bool debitore)
    {
        return fixture::Conta(*dbArchivio, QStringLiteral("Scaglioni"),
                              QStringLiteral("Chiave = ? AND TassoDebitore = ?"),
                              {dao::Variant(chiave), dao::Variant(debitore)});
    }
    static QDateTime modificata(const QString &chiave)
    {
        auto rs =
            dbArchivio->OpenRecordset(QStringLiteral("SELECT UltimaModifica FROM Dati WHERE Chiave = ?"),
                                      dao::RecordsetType::Snapshot, {dao::Variant(chiave)});
        return rs->eof() ? QDateTime() : rs->Fields(0).toDateTime();
    }

    // Undamaged, every copy of the archive restores "con successo"
    // (ogniCopiaSiRipristinaConSuccesso, over `prima`, whose cases had the
    // parties `partiPrima`); then each of `copie` names its case
    // (ogniCopiaSpostataNominaLaSua).
    void saneESpostate(const QList<CopiaSpostata> &copie, const QString &prima,
                       const QHash<QString, QString> &partiPrima,
                       const QHash<QString, fixture::TabellaEsportata> &sana,
                       const std::function<void(const CopiaSpostata &, bool, const QString &)> &dopo = {})
    {
        if (HasFailure())
            return;
        ogniCopiaSiRipristinaConSuccesso(QStringLiteral("sana"), prima, partiPrima);
        if (HasFatalFailure())
            return;
        ogniCopiaSpostataNominaLaSua(copie, prima, sana, dopo);
    }

    // Each copy of `copie` found by the search and restored by "Ripristina",
    // into an empty archive and over the archive the backup `prima` gives
    // (the archive as `sana` holds it, saved again since): the case whose
    // band moved is named on a line of its own with the key the band
    // carries now, nothing says "con successo", and no line names another
    // case than it or the key's; over the archive the archive keeps its own
    // case with every band it had, into an empty archive the case comes in
    // as typed with the bands the copy holds; every other case as `sana`
    // holds it, the band's key nowhere. `dopo`: asked after each restore,
    // with where it ran and its message.
    void ogniCopiaSpostataNominaLaSua(
        const QList<CopiaSpostata> &copie, const QString &prima,
        const QHash<QString, fixture::TabellaEsportata> &sana,
        const std::function<void(const CopiaSpostata &, bool, const QString &)> &dopo = {})
    {
        for (const CopiaSpostata &c : copie) {
            SCOPED_TRACE(fixture::NomeVersione(c.versione).toStdString() + ", " + c.caso.toStdString() +
                         " under " + c.numero.toStdString());
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE(sopra ? "over the earlier backup" : "into an empty archive");
                const QHash<QString, QList<fixture::RigaTesto>> righePrima = archivioPrima(sopra, prima);
                if (HasFailure())
                    return;
                const QDateTime nellArchivio = modificata(c.chiaveCaso);
                const long lato = bande(c.chiaveCaso, c.debitore),
                           altroLato = bande(c.chiaveCaso, !c.debitore);
                const long sottoLaChiave = bande(c.chiave, false) + bande(c.chiave, true);
                const QString m = ripristinaDallaRicerca(c.base).join(QLatin1Char('\n'));
                if (qEnvironmentVariableIsSet("VESTRO_MOSTRA"))
                    std::cout << m.toStdString() << "\n";
                EXPECT_FALSE(m.contains(QStringLiteral("con successo"))) << m.toStdString();
                const QRegularExpression suaRiga(
                    QStringLiteral("^- (pratica )?%1(?![-0-9]).*della pratica %2(?![-0-9])")
                        .arg(QRegularExpression::escape(c.caso), QRegularExpression::escape(c.numero)));
                const QRegularExpression nomi(
                    QStringLiteral("(?<![0-9/])(%1|%2)(?![-0-9])")
                        .arg(QRegularExpression::escape(c.caso), QRegularExpression::escape(c.numero)));
                bool detta = false;
                for (const QString &l : fixture::LineeMessaggio(m)) {
                    if (!l.startsWith(QLatin1String("- ")) || l.startsWith(QLatin1String("- la tabella")))
                        continue;
                    detta = detta || suaRiga.match(l).hasMatch();
                    EXPECT_TRUE(l.contains(nomi)) << l.toStdString();
                }
                EXPECT_TRUE(detta) << m.toStdString();
                if (sopra) {
                    // The archive's own case, every band of it.
                    EXPECT_EQ(modificata(c.chiaveCaso), nellArchivio);
                    EXPECT_EQ(bande(c.chiaveCaso, c.debitore), lato);
                    EXPECT_EQ(bande(c.chiaveCaso, !c.debitore), altroLato);
                } else {
                    EXPECT_EQ(modificata(c.chiaveCaso), c.nellaCopia);
                    EXPECT_EQ(bande(c.chiaveCaso, c.debitore), c.bandeLato - 1);
                    EXPECT_EQ(bande(c.chiaveCaso, !c.debitore), c.bandeAltroLato);
                }
                // Every other case as typed; no band more under the band's
                // key (a closed case's: the archive's own case under it, if
                // it holds one, as it was).
                const fixture::Giudizio g = fixture::Giudica(*dbArchivio, sana, righePrima, m);
                EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                       << m.toStdString();
                EXPECT_EQ(fixture::Conta(*dbArchivio, QStringLiteral("Scaglioni"),
                                         QStringLiteral("Chiave = ?"), {dao::Variant(c.chiave)}),
                          sottoLaChiave);
                if (dopo)
                    dopo(c, sopra, m);
            }
        }
    }
};

} // namespace fixture::vissuto
