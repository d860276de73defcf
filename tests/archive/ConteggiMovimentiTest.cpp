// Copies whose cases do not hold the movements they say they have: a copy of
// the Windows program whose table of movements counts one row more than its
// pages hold, one where a movement's key was garbled, one of ours where two
// movements of a case carry the next case's key; copies of ours that lost a
// page of movements while their cases' counts were not kept (an earlier
// release) or are wrong. Each goes through the search and the restore
// window, into an empty archive and over an archive that holds the same
// cases in an earlier state: every case that comes in short is named, a
// figure is given only where it is true, and no case of the archive ever
// loses a movement.

#include "FixtureCopieDanneggiate.h"

#include "support/PagineTabella.h"

#include <QRegularExpression>
#include <QTableWidget>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::data;
using fixture::kNellArchivio;
using fixture::kNellaCopia;
using fixture::domandaDanno;
using fixture::PaginaJet;
using fixture::Pratica;

namespace
{

class ConteggiMovimenti : public fixture::CopieDanneggiate
{
  protected:
    // Cases 1..n of `anno`, of `movimenti` movements each, as the case
    // window saves them (the count with the rows); case i last changed on
    // `modifica` plus i days.
    static void pratiche(dao::Database &db, int n, int movimenti, int anno, const QDateTime &modifica)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= n; ++i) {
            Pratica p;
            p.anno = anno;
            p.numero = i;
            p.chiave = ChiavePratica(i, anno, 1);
            p.ultimaModifica = modifica.addDays(i);
            p.movimenti = movimenti;
            fixture::InserisciPratica(db, p);
        }
        scrittura.commit();
    }

    // The movements of each case of `db`, by its number.
    static QMap<int, long> movimentiPerPratica(dao::Database &db, int n, int anno)
    {
        QMap<int, long> m;
        for (int i = 1; i <= n; ++i)
            m.insert(i, Conta(db, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(i, anno, 1))}));
        return m;
    }

    // The cases a closing message names, by number, each with what is said
    // of it: the lines that begin with `inizio` and a case of `anno`.
    static QMap<int, QString> praticheNominate(const QString &messaggio, const QString &inizio, int anno)
    {
        QMap<int, QString> nominate;
        const QRegularExpression riga(QRegularExpression::escape(inizio) +
                                      QStringLiteral("(\\d+)/%1: (.*)$").arg(anno));
        for (const QString &r : messaggio.split(QLatin1Char('\n'))) {
            const auto m = riga.match(r);
            if (m.hasMatch() && m.capturedStart() == 0)
                nominate.insert(m.captured(1).toInt(), m.captured(2));
        }
        return nominate;
    }

    // The cases named against what a plain read of the copy reaches of each
    // (`letti`, of `movimenti`), where no count tells how many each had:
    // every case that lacks movements is named, one of which none reads as
    // such; a case that holds all may be named only beside a stretch lost
    // (two at most), never as lacking all.
    static void confrontaNominate(const QMap<int, QString> &nominate, const QMap<int, long> &letti, int movimenti)
    {
        int interiNominati = 0;
        for (auto it = letti.cbegin(); it != letti.cend(); ++it) {
            SCOPED_TRACE(it.key());
            if (it.value() == 0)
                EXPECT_EQ(nominate.value(it.key()), QStringLiteral("nessuno dei suoi movimenti si è potuto leggere"));
            else if (it.value() < movimenti)
                EXPECT_EQ(nominate.value(it.key()),
                          QStringLiteral("recuperati %1 movimenti, altri non si sono potuti leggere").arg(it.value()));
            else if (nominate.contains(it.key()))
                ++interiNominati;
        }
        EXPECT_LE(interiNominati, 2);
        for (auto it = nominate.cbegin(); it != nominate.cend(); ++it)
            EXPECT_TRUE(letti.contains(it.key())) << it.key();
    }

    // The cases of the archive still in the state it held before the
    // restore (changed on kNellArchivio plus their number of days).
    static QList<int> comPrima(int n)
    {
        QList<int> c;
        for (int i = 1; i <= n; ++i)
            if (Conta(*dbArchivio, "Dati", "Numero = ? AND UltimaModifica < ?",
                      {Variant(qint64(i)), Variant(kNellaCopia)}) == 1)
                c << i;
        return c;
    }
};


} // namespace

// Twenty cases of 2024 of twelve movements each, one of them short of its
// count in the copy: restored into an empty archive, it comes in with what
// the copy holds and is named with how many of its twelve; restored over the
// archive that holds the twenty in an earlier state, the archive keeps it
// with its twelve and names it, and the others are replaced. Where its
// movements went under another case's key, that case holds more than its
// count: it is named too, and the archive keeps it as well.
TEST_F(ConteggiMovimenti, OgniPraticaConMenoMovimentiDelSuoContoENominata)
{
    constexpr int kPratiche = 20, kMovimenti = 12;
    enum class Copia { JetContoAlzato, JetChiaveGuasta, NostraChiaviScambiate };
    const struct Caso {
        const char *nome;
        Copia copia;
        int corta;     // the case short of its count
        long letti;    // its movements in the copy
        QString danno; // what the copy's tables lack, as the question and the message say it
        int presa = 0; // the case that holds the short one's movements, beyond its own count
        QString altrui = {}; // what the short one's line says of a movement under a key of no case
    } casi[] = {
        {"Jet, the movements' table counts one row more than its pages hold", Copia::JetContoAlzato, 15, 11,
         QStringLiteral(
             "la tabella ScalTot è danneggiata: ne conta 240 righe, ma le sue pagine ne hanno 239")},
        // The movement under a key of no case is named with its table, and
        // with the case it lies beside.
        {"Jet, one movement's key garbled", Copia::JetChiaveGuasta, 12, 11,
         QStringLiteral("la tabella ScalTot è danneggiata: un movimento ha la chiave di nessuna pratica della "
                        "copia, e non si può ripristinare"),
         0, QStringLiteral("; può essere suo anche il movimento con una chiave guasta")},
        {"ours, two movements of 4/2024 under the key of 5/2024", Copia::NostraChiaviScambiate, 4, 10,
         QString(), 5},
    };
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        const QString corta = ChiavePratica(c.corta, 2024, 1);
        // Its two last movements (amounts of 1.100 and 1.200).
        const QString ultimi = QStringLiteral("Chiave = ? AND AnticipoE > 1050");
        QMap<int, long> nellaCopia;
        if (c.copia == Copia::NostraChiaviScambiate) {
            svuotaArchivio();
            pratiche(*dbArchivio, kPratiche, kMovimenti, 2024, kNellaCopia);
            dbArchivio->Execute(QStringLiteral("UPDATE ScalTot SET Chiave = ? WHERE ") + ultimi,
                                {Variant(ChiavePratica(5, 2024, 1)), Variant(corta)});
            nellaCopia = movimentiPerPratica(*dbArchivio, kPratiche, 2024);
            QDir().mkpath(base);
            ASSERT_EQ(fixture::SalvaArchivio(base), cartellaCopie(base));
        } else {
            auto windows = fixture::CreaArchivio(dir.file(QStringLiteral("windows%1.db").arg(n)));
            pratiche(*windows, kPratiche, kMovimenti, 2024, kNellaCopia);
            if (c.copia == Copia::JetChiaveGuasta)
                windows->Execute(QStringLiteral("UPDATE ScalTot SET Chiave = '00000#22024000!' WHERE ") +
                                     ultimi + QStringLiteral(" AND AnticipoE > 1150"),
                                 {Variant(corta)});
            else
                windows->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE ") + ultimi +
                                     QStringLiteral(" AND AnticipoE > 1150"),
                                 {Variant(corta)});
            nellaCopia = movimentiPerPratica(*windows, kPratiche, 2024);
            const QStringList tabelle =
                QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
            ASSERT_TRUE(fixture::ScriviBackupJet(*windows, copia, tabelle));
            windows->close();
            if (c.copia == Copia::JetContoAlzato) {
                // The table's own count, in its definition, one above its rows.
                QByteArray byte = fixture::leggi(copia);
                const auto tabelleJet = fixture::pagineDati(byte, jetwriter::Versione::Jet3);
                quint32 definizione = 0;
                for (auto it = tabelleJet.cbegin(); it != tabelleJet.cend(); ++it) {
                    int righe = 0;
                    for (const PaginaJet &p : it.value())
                        righe += p.righe;
                    if (righe == kPratiche * kMovimenti - 1)
                        definizione = it.key();
                }
                ASSERT_GT(definizione, 0u);
                const qint64 conto = qint64(definizione) * 2048 + 12;
                ASSERT_EQ(quint8(byte[conto]), quint8(kPratiche * kMovimenti - 1));
                byte[conto] = char(kPratiche * kMovimenti);
                fixture::scrivi(copia, byte);
            }
        }
        ASSERT_EQ(nellaCopia.value(c.corta), c.letti);
        const QStringList domanda = c.danno.isEmpty() ? QStringList() : QStringList{domandaDanno(c.danno)};
        const QString letta = c.danno.isEmpty() ? QString() : QStringLiteral("\n- ") + c.danno;

        // Into an empty archive: every case as the copy holds it; the short
        // one named with the count its own row gives, the others not.
        svuotaArchivio();
        EXPECT_EQ(ripristinaDallaRicerca(base),
                  domanda +
                      QStringList{QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                 "ripristinato ciò che della copia non si può leggere:") +
                                  letta +
                                  QStringLiteral("\n- pratica %1/2024: recuperati %2 movimenti su 12")
                                      .arg(c.corta)
                                      .arg(c.letti) +
                                  c.altrui +
                                  // The case that took them holds more than it counts: named, with
                                  // the one short of as many (every case has the same dates).
                                  (c.presa ? QStringLiteral("\n- pratica %1/2024: ha 14 movimenti, ma ne conta 12: "
                                                            "alcuni di essi sono forse della pratica %2/2024")
                                                 .arg(c.presa)
                                                 .arg(c.corta)
                                           : QString())});
        EXPECT_EQ(movimentiPerPratica(*dbArchivio, kPratiche, 2024), nellaCopia);

        // Over the archive that holds the twenty in an earlier state, each
        // with its twelve movements: the short one stays as it was.
        svuotaArchivio();
        pratiche(*dbArchivio, kPratiche, kMovimenti, 2024, kNellArchivio);
        const QStringList caselle = ripristinaDallaRicerca(base);
        QStringList attese = domanda;
        attese << QStringLiteral("Il ripristino è stato eseguito in parte") +
                      (c.danno.isEmpty()
                           ? QString()
                           : QStringLiteral("\n\nNon è stato ripristinato ciò che della copia non si "
                                            "può leggere:") +
                                 letta) +
                      (c.presa ? QStringLiteral("\n\nQueste 2 pratiche della copia non sono state ripristinate:")
                               : QStringLiteral("\n\nQuesta pratica della copia non è stata ripristinata:")) +
                      QStringLiteral(
                          "\n- %1/2024: la copia "
                          "ne ha perso dei movimenti, l'archivio la tiene com'era (modificata il %2, "
                          "nella copia il %3)")
                          .arg(c.corta)
                          .arg(data(kNellArchivio.addDays(c.corta)), data(kNellaCopia.addDays(c.corta)));
        // The one that took them too: the archive's holds its own twelve.
        if (c.presa)
            attese.last() += QStringLiteral("\n- %1/2024: nella copia 14 movimenti, ma ne conta 12, e alcuni sono di "
                                            "un'altra pratica: l'archivio la tiene com'era (modificata il %2, nella "
                                            "copia il %3)")
                                 .arg(c.presa)
                                 .arg(data(kNellArchivio.addDays(c.presa)), data(kNellaCopia.addDays(c.presa)));
        EXPECT_EQ(caselle, attese);
        const QList<int> tenute = c.presa ? QList<int>{c.corta, c.presa} : QList<int>{c.corta};
        EXPECT_EQ(comPrima(kPratiche), tenute);
        QMap<int, long> attesi = nellaCopia;
        attesi[c.corta] = kMovimenti;
        if (c.presa)
            attesi[c.presa] = kMovimenti;
        EXPECT_EQ(movimentiPerPratica(*dbArchivio, kPratiche, 2024), attesi);
    }
}

// A copy of ours that lost one page of its movements, restored into an empty
// archive and over the archive that holds its cases in an earlier state, each
// with all its movements. Its cases' counts are no guide: all at 0, as an
// earlier release left them (cases of three movements, so that the page
// holds whole cases), or wrong for the two cases the page lay across (cases
// of thirty: one counts fewer than the movements it still holds, the other
// one more than it holds, where it lost several). What the copy holds is
// worked out by a plain read of the damaged file. No case of the archive
// loses a movement: one that the copy holds with fewer stays as it was and is
// named; and no case is named with a count it did not have.
TEST_F(ConteggiMovimenti, UnConteggioSbagliatoNonSvuotaLePraticheDellArchivio)
{
    const struct Caso {
        const char *nome;
        int pratiche, movimenti;
        bool contiAZero; // else wrong for the two cases across the page
    } casi[] = {
        {"counts at 0, a page of whole cases lost", 40, 3, true},
        {"two wrong counts, the page across their cases lost", 12, 30, false},
    };
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
        QDir().mkpath(base);
        svuotaArchivio();
        pratiche(*dbArchivio, c.pratiche, c.movimenti, 2020, kNellaCopia);
        const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
        const QList<qint64> righe = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"));
        ASSERT_EQ(righe.size(), c.pratiche * c.movimenti);
        const int lato = dao::checkFile(copia, ChiaveDatabase()).pageSize;

        // The page to lose, and the counts the copy's cases state.
        qint64 pagina = 0;
        int prima = 0; // the case across whose end the page lies
        if (c.contiAZero) {
            pagina = FogliDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"),
                                       QStringLiteral("Causale"))
                         .mezzo;
        } else {
            const FoglioACavallo foglio =
                FoglioTraDueGruppi(copia, ChiaveDatabase(), QStringLiteral("ScalTot"),
                                   QStringLiteral("Causale"), QStringLiteral("Chiave"));
            pagina = foglio.pagina;
            prima = foglio.prima.left(7).toInt();
            ASSERT_EQ(foglio.dopo, ChiavePratica(prima + 1, 2020, 1));
        }
        ASSERT_GT(pagina, 0);
        const QByteArray sana = fixture::leggi(copia);
        AzzeraPagina(copia, pagina, lato);
        QMap<int, long> letti; // what a plain read of the damaged copy reaches, by case
        for (int i = 1; i <= c.pratiche; ++i)
            letti.insert(i, 0);
        for (const QString &k : LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("ScalTot"),
                                               QStringLiteral("Chiave"), righe))
            ++letti[k.left(7).toInt()];
        fixture::scrivi(copia, sana);
        {
            auto db = dao::Database::open(copia, ChiaveDatabase());
            if (c.contiAZero) {
                db->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 0"));
            } else {
                ASSERT_GT(letti.value(prima), 20);
                ASSERT_LT(letti.value(prima + 1), c.movimenti - 1);
                db->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 20 WHERE Numero = ?"),
                            {Variant(qint64(prima))});
                db->Execute(
                    QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Numero = ?"),
                    {Variant::integer(qint16(letti.value(prima + 1) + 1)), Variant(qint64(prima + 1))});
            }
            db->close();
        }
        AzzeraPagina(copia, pagina, lato);
        QList<int> corte, vuote;
        for (auto it = letti.cbegin(); it != letti.cend(); ++it) {
            if (it.value() < c.movimenti)
                corte << it.key();
            if (it.value() == 0)
                vuote << it.key();
        }
        ASSERT_FALSE(corte.isEmpty());
        if (c.contiAZero)
            ASSERT_FALSE(vuote.isEmpty()) << "a page of whole cases";
        else
            ASSERT_EQ(corte, (QList<int>{prima, prima + 1}));
        // The index of the movements by their case counts them: the loss is
        // told in rows.
        long lette = 0;
        for (const long l : std::as_const(letti))
            lette += l;
        const QString danno = QStringLiteral("la tabella ScalTot è danneggiata: %1 righe su %2 non si possono leggere")
                                  .arg(c.pratiche * c.movimenti - lette)
                                  .arg(c.pratiche * c.movimenti);

        // Into an empty archive with counts at 0: every case of which no
        // movement reads is named, and those beside the page lost with what
        // they hold.
        if (c.contiAZero) {
            svuotaArchivio();
            const QStringList caselle = ripristinaDallaRicerca(base);
            ASSERT_EQ(caselle.size(), 2);
            EXPECT_EQ(caselle[0], domandaDanno(danno));
            EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")));
            confrontaNominate(praticheNominate(caselle[1], QStringLiteral("- pratica "), 2020), letti,
                              c.movimenti);
            EXPECT_EQ(movimentiPerPratica(*dbArchivio, c.pratiche, 2020), letti);
        }

        // Into an empty archive, with the wrong counts: the two cases named
        // without the figure their counts give.
        if (!c.contiAZero) {
            svuotaArchivio();
            QStringList righeAttese{QStringLiteral("- ") + danno};
            for (int p : corte)
                righeAttese << QStringLiteral(
                                   "- pratica %1/2020: recuperati %2 movimenti, altri non si sono potuti "
                                   "leggere")
                                   .arg(p)
                                   .arg(letti.value(p));
            EXPECT_EQ(ripristinaDallaRicerca(base),
                      (QStringList{domandaDanno(danno),
                                   QStringLiteral(
                                       "Il ripristino è stato eseguito in parte\n\nNon è stato ripristinato "
                                       "ciò che della copia non si può leggere:\n") +
                                       righeAttese.join(QLatin1Char('\n'))}));
            EXPECT_EQ(movimentiPerPratica(*dbArchivio, c.pratiche, 2020), letti);
        }

        // Over the archive that holds every case with all its movements.
        svuotaArchivio();
        pratiche(*dbArchivio, c.pratiche, c.movimenti, 2020, kNellArchivio);
        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_EQ(caselle.size(), 2);
        EXPECT_EQ(caselle[0], domandaDanno(danno));
        const QString &fine = caselle[1];
        EXPECT_TRUE(
            fine.startsWith(QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                           "ripristinato ciò che della copia non si può leggere:\n- ") +
                            danno + QStringLiteral("\n\n")))
            << fine.toStdString();
        QMap<int, long> tutti;
        for (int i = 1; i <= c.pratiche; ++i)
            tutti.insert(i, c.movimenti);
        EXPECT_EQ(movimentiPerPratica(*dbArchivio, c.pratiche, 2020), tutti) << "no case loses a movement";
        const QList<int> tenute = comPrima(c.pratiche);
        for (int p : corte)
            EXPECT_TRUE(tenute.contains(p)) << p;
        for (int p : tenute) {
            const QString modifiche = QStringLiteral("(modificata il %1, nella copia il %2)")
                                          .arg(data(kNellArchivio.addDays(p)), data(kNellaCopia.addDays(p)));
            // Every case kept is one the copy names as having lost
            // movements, those that kept none of theirs included.
            const QString riga =
                QStringLiteral("\n- %1/2020: la copia ne ha perso dei movimenti, l'archivio la tiene com'era ")
                    .arg(p) +
                modifiche;
            EXPECT_TRUE(fine.contains(riga)) << p << fine.toStdString();
        }
        EXPECT_FALSE(fine.mid(fine.indexOf(danno) + danno.size()).contains(QStringLiteral(" su ")))
            << fine.toStdString();
    }
}

// A copy of an earlier release (every count at 0) of 150 cases of thirty
// movements that lost the page above the leaves of its middle movements:
// dozens of cases come in without a movement. Restored into an empty
// archive, each of them is named, as a plain read of the damaged copy tells.
TEST_F(ConteggiMovimenti, SenzaConteggiOgniPraticaRimastaSenzaMovimentiENominata)
{
    constexpr int kPratiche = 150, kMovimenti = 30;
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(base);
    svuotaArchivio();
    pratiche(*dbArchivio, kPratiche, kMovimenti, 2020, kNellaCopia);
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 0"));
    const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    const QList<qint64> righe = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"));
    ASSERT_EQ(righe.size(), kPratiche * kMovimenti);
    const qint64 sopra = PaginaSopraIlFoglio(copia, ChiaveDatabase(), QStringLiteral("ScalTot"),
                                             QStringLiteral("Causale"), righe[righe.size() / 2]);
    ASSERT_GT(sopra, 0) << "movements three pages deep";
    AzzeraPagina(copia, sopra, dao::checkFile(copia, ChiaveDatabase()).pageSize);
    QMap<int, long> letti;
    for (int i = 1; i <= kPratiche; ++i)
        letti.insert(i, 0);
    for (const QString &k :
         LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righe))
        ++letti[k.left(7).toInt()];
    ASSERT_GE(std::count(letti.cbegin(), letti.cend(), 0L), 20) << "a page above the leaves of many cases";

    svuotaArchivio();
    const QStringList caselle = ripristinaDallaRicerca(base);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
        << caselle[1].toStdString();
    confrontaNominate(praticheNominate(caselle[1], QStringLiteral("- pratica "), 2020), letti, kMovimenti);
    EXPECT_EQ(movimentiPerPratica(*dbArchivio, kPratiche, 2020), letti);
}

// The closing message's words on the cases the archive keeps because the
// copy, which lost movements, holds fewer of them: one case on its line with
// how many each side holds; past ten, their count first and each case under
// the reason.
TEST(ResocontoRipristino, PraticheConMenoMovimentiNellaCopia)
{
    using Motivo = archivio::PraticaNonRipristinata::Motivo;
    const QDateTime archivio(QDate(2024, 5, 6), QTime(7, 8)), copia(QDate(2024, 9, 1), QTime(3, 4));
    const auto tenuta = [&](qint32 numero, qint64 nellaCopia, qint64 nellArchivio) {
        archivio::PraticaDescritta p;
        p.numero = numero;
        p.anno = 2020;
        archivio::PraticaNonRipristinata n{p, Motivo::MenoMovimenti, p, archivio, copia};
        n.movimentiCopia = nellaCopia;
        n.movimentiArchivio = nellArchivio;
        return n;
    };
    archivio::ElenchiPratiche elenchi;
    elenchi.nonRipristinate << tenuta(7, 1, 30);
    EXPECT_EQ(archivio::ResocontoRipristino(elenchi),
              QStringLiteral(
                  "Questa pratica della copia non è stata ripristinata:\r- 7/2020: nella copia 1 movimento, "
                  "nell'archivio 30 movimenti, e la copia ha perso dei movimenti: l'archivio la tiene "
                  "com'era (modificata il 06/05/2024 07:08, nella copia il 01/09/2024 03:04)"));
    EXPECT_TRUE(archivio::PersaDallaCopia(Motivo::MenoMovimenti));

    for (qint32 n = 8; n <= 17; ++n)
        elenchi.nonRipristinate << tenuta(n, 0, 1200);
    const QString resoconto = archivio::ResocontoRipristino(elenchi);
    EXPECT_TRUE(
        resoconto.startsWith(QStringLiteral("Queste 11 pratiche della copia non sono state ripristinate:\r- "
                                            "11: nella copia hanno meno movimenti che "
                                            "nell'archivio, e la copia ha perso dei movimenti: l'archivio le "
                                            "tiene com'erano\r\rNella copia hanno meno "
                                            "movimenti che nell'archivio, e la copia ha perso dei movimenti: "
                                            "l'archivio le tiene com'erano (11):\r- "
                                            "7/2020: nella copia 1 movimento, nell'archivio 30 movimenti "
                                            "(modificata il 06/05/2024 07:08, nella copia il "
                                            "01/09/2024 03:04)\r- 8/2020: nella copia nessun movimento, "
                                            "nell'archivio 1.200 movimenti (modificata il ")))
        << resoconto.toStdString();
}

// A case of more movements than a 16-bit count holds (32.768) goes through
// the backup and the restore whole. From a copy of ours it comes in with
// every movement and its count; from a copy of an earlier release, which kept
// the count in 16 bits and stored it wrapped (-32.768), it comes in with its
// count given back. No restore names it as short of movements.
TEST_F(ConteggiMovimenti, UnaPraticaDiPiuMovimentiDiQuantiNeContaUnInteroA16BitPassaIntera)
{
    constexpr int kMovimenti = 32768;
    const QString chiave = ChiavePratica(1, 2024, 1);
    svuotaArchivio();
    {
        dao::TransactionGuard scrittura;
        Pratica p;
        p.anno = 2024;
        p.numero = 1;
        p.chiave = chiave;
        p.ultimaModifica = kNellaCopia;
        p.movimenti = 0;
        fixture::InserisciPratica(*dbArchivio, p);
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Chiave = ?"),
                            {Variant(qint64(kMovimenti)), Variant(chiave)});
        for (int i = 0; i < kMovimenti; ++i)
            dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale, TassoAuto, "
                                               "ValutaOriginaria) VALUES (?, -0.1, ?, 'Acconto', False, 'E')"),
                                {Variant(QDate(2019, 1, 1).addDays(i % 700)), Variant(chiave)});
        scrittura.commit();
    }
    for (const bool precedente : {false, true}) {
        SCOPED_TRACE(precedente ? "a copy of an earlier release" : "a copy of ours");
        const QString base = dir.file(QStringLiteral("disco%1").arg(int(precedente)));
        QDir().mkpath(base);
        ASSERT_EQ(fixture::SalvaArchivio(base), cartellaCopie(base));
        if (precedente) {
            auto copia = dao::Database::open(cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"), ChiaveDatabase());
            copia->Execute(QStringLiteral("UPDATE Dati SET Movimenti = -32768"));
            copia->Execute(QStringLiteral("ALTER TABLE Dati ALTER COLUMN Movimenti SHORT"));
            copia->close();
        }
        svuotaArchivio();
        EXPECT_EQ(ripristinaDallaRicerca(base),
                  QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave)}), kMovimenti);
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Movimenti FROM Dati WHERE Chiave = ?"),
                                            dao::RecordsetType::Snapshot, {Variant(chiave)});
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->Fields(0).toLong(), kMovimenti);
    }
}
