// Copies of the Windows program damaged the way an old disk damages them: a
// page of cases or of movements lost, a page whose count of rows was lowered
// (its last row hidden) or raised, a table whose own count was raised or
// lowered. Each goes through the search and the restore window as a user
// meets it. Which rows are lost is worked out here from the pages
// themselves: the writer stores the cases and then their movements in
// order, ten movements a case, so row r of the movements belongs to case
// (r + 9) / 10. Every case that reads comes in with every movement that
// reads, every loss is named by its case with a true count, and a count
// that is wrong while every row reads claims no loss.

#include "FixtureCopieDanneggiate.h"

#include <QLocale>
#include <QTableWidget>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::avvisoRicerca;
using fixture::domandaDanno;
using fixture::PaginaJet;
using fixture::Pratica;

namespace
{

constexpr int kPratiche = 40;
constexpr int kMovimenti = 10; // of each case

enum class Danno {
    PaginaPersa,
    ContoPaginaAbbassato,
    ContoPaginaAlzato,
    ContoTabellaAlzato,
    ContoTabellaAbbassato
};

class CopieJetDanneggiate : public fixture::CopieDanneggiate
{
  protected:
    // The copy of 40 cases of ten movements each, written as the Windows
    // program wrote its backups, into `base`'s backup folder.
    QString scriviCopia(const QString &base, jetwriter::Versione versione)
    {
        return scriviCopiaJet(base, versione, kPratiche, kMovimenti);
    }

    // Damages the table of `copia` that holds `righe` rows and returns the
    // rows lost (1-based, in the order written): its second page for a
    // page's damage, its definition for the table's count.
    static QList<int> danneggia(const QString &copia, jetwriter::Versione versione, int righe, Danno danno)
    {
        QByteArray byte = fixture::leggi(copia);
        const int dimensione = jetwriter::DimensionePagina(versione);
        const bool jet3 = versione == jetwriter::Versione::Jet3;
        QList<int> perse;
        quint32 definizione = 0;
        QList<PaginaJet> pagine;
        const QMap<quint32, QList<PaginaJet>> tabelle = fixture::pagineDati(byte, versione);
        for (auto it = tabelle.cbegin(); it != tabelle.cend(); ++it) {
            int n = 0;
            for (const PaginaJet &p : it.value())
                n += p.righe;
            // Dati, written first, before the bands of as many rows.
            if (n == righe) {
                definizione = it.key();
                pagine = it.value();
                break;
            }
        }
        EXPECT_GE(pagine.size(), 3);
        if (pagine.size() < 3)
            return perse;
        const PaginaJet seconda = pagine[1];
        const int primaRiga = pagine[0].righe + 1;
        const qint64 conteggio = seconda.pagina * dimensione + (jet3 ? 8 : 12);
        const qint64 contoTabella = qint64(definizione) * dimensione + (jet3 ? 12 : 16);
        switch (danno) {
        case Danno::PaginaPersa:
            byte.replace(seconda.pagina * dimensione, dimensione, QByteArray(dimensione, '\0'));
            for (int r = 0; r < seconda.righe; ++r)
                perse << primaRiga + r;
            break;
        case Danno::ContoPaginaAbbassato:
            // Its last row, the last written on it, is no longer listed;
            // the page's free space still tells where its list ends, and
            // the row is read all the same.
            byte[conteggio] = char(seconda.righe - 1);
            break;
        case Danno::ContoPaginaAlzato:
            byte[conteggio] = char(seconda.righe + 1);
            break;
        case Danno::ContoTabellaAlzato:
        case Danno::ContoTabellaAbbassato:
            EXPECT_EQ(quint8(byte[contoTabella]), quint8(righe));
            byte[contoTabella] = char(righe + (danno == Danno::ContoTabellaAlzato ? 1 : -1));
            break;
        }
        fixture::scrivi(copia, byte);
        return perse;
    }

    // Case, year 2020, as the messages name it.
    static QString pratica(int n) { return QStringLiteral("pratica %1/2020: ").arg(n); }

};



} // namespace

// Each damage on each table, the counts in both Jet versions: the search lists the
// copy with the cases that read and names the damage (of the movements too);
// the restore into an empty archive asks, brings in every case and movement
// that reads, and names each case that lost its row or some or all of its
// movements, with how many it had.
TEST_F(CopieJetDanneggiate, OgniDannoNominaLePratichePerse)
{
    using V = jetwriter::Versione;
    struct Caso {
        const char *nome;
        bool movimenti; // the damage is in ScalTot, else in Dati
        Danno danno;
        V versione;
    };
    const Caso casi[] = {
        {"pagina di pratiche persa", false, Danno::PaginaPersa, V::Jet3},
        {"pagina di pratiche con il conto abbassato", false, Danno::ContoPaginaAbbassato, V::Jet3},
        {"pagina di pratiche con il conto alzato", false, Danno::ContoPaginaAlzato, V::Jet3},
        {"tabella delle pratiche con il conto alzato", false, Danno::ContoTabellaAlzato, V::Jet3},
        {"tabella delle pratiche con il conto abbassato", false, Danno::ContoTabellaAbbassato, V::Jet3},
        {"pagina di movimenti persa", true, Danno::PaginaPersa, V::Jet3},
        {"pagina di movimenti con il conto abbassato", true, Danno::ContoPaginaAbbassato, V::Jet3},
        {"pagina di movimenti con il conto alzato", true, Danno::ContoPaginaAlzato, V::Jet3},
        {"tabella dei movimenti con il conto alzato", true, Danno::ContoTabellaAlzato, V::Jet3},
        {"tabella dei movimenti con il conto abbassato", true, Danno::ContoTabellaAbbassato, V::Jet3},
        // Jet 4 keeps the counts elsewhere on the page and in the definition.
        {"pagina di pratiche con il conto abbassato", false, Danno::ContoPaginaAbbassato, V::Jet4},
        {"tabella delle pratiche con il conto alzato", false, Danno::ContoTabellaAlzato, V::Jet4},
        {"pagina di movimenti persa", true, Danno::PaginaPersa, V::Jet4},
        {"pagina di movimenti con il conto abbassato", true, Danno::ContoPaginaAbbassato, V::Jet4},
    };
    int n = 0;
    for (const Caso &c : casi) {
        const V versione = c.versione;
        SCOPED_TRACE(std::string(c.nome) + (versione == V::Jet3 ? " (Jet 3)" : " (Jet 4)"));
        const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
        const QString copia = scriviCopia(base, versione);
        const int righe = c.movimenti ? kPratiche * kMovimenti : kPratiche;
        const QList<int> perse = danneggia(copia, versione, righe, c.danno);
        if (c.danno == Danno::PaginaPersa)
            ASSERT_GE(perse.size(), 2);

        // What the user must be told, worked out from the rows lost.
        const QString tabella = QStringLiteral("la tabella %1 è danneggiata: ")
                                    .arg(c.movimenti ? QStringLiteral("ScalTot") : QStringLiteral("Dati"));
        const QString unita = c.movimenti ? QStringLiteral("righe") : QStringLiteral("pratiche");
        const QString tutte = c.movimenti ? QString() : QStringLiteral("; le 40 pratiche si leggono tutte");
        QString danno;
        switch (c.danno) {
        case Danno::PaginaPersa:
            danno =
                tabella +
                QStringLiteral("%1 %2 su %3 non si possono leggere").arg(perse.size()).arg(unita).arg(righe);
            break;
        case Danno::ContoPaginaAbbassato:
            danno = tabella +
                    QStringLiteral("una sua pagina conta meno righe di quante ne tenga, ma le sue %1 righe si "
                                   "leggono tutte")
                        .arg(righe);
            break;
        case Danno::ContoPaginaAlzato:
            danno = tabella + QStringLiteral("una sua pagina elenca una riga che non c'è") + tutte;
            break;
        case Danno::ContoTabellaAlzato:
            danno =
                tabella +
                QStringLiteral("ne conta %1 righe, ma le sue pagine ne hanno %2").arg(righe + 1).arg(righe) +
                tutte;
            break;
        case Danno::ContoTabellaAbbassato:
            danno = tabella +
                    QStringLiteral("se ne leggono %1 righe, ma ne conta %2").arg(righe).arg(righe - 1) +
                    tutte;
            break;
        }
        QMap<int, int> movimentiPersi; // case -> movements lost
        QStringList nominate;
        if (c.movimenti) {
            for (int r : perse)
                ++movimentiPersi[(r + kMovimenti - 1) / kMovimenti];
            for (auto m = movimentiPersi.cbegin(); m != movimentiPersi.cend(); ++m)
                nominate << pratica(m.key()) +
                                (m.value() == kMovimenti
                                     ? QStringLiteral("nessuno dei suoi 10 movimenti si è potuto leggere")
                                     : QStringLiteral("recuperati %1 movimenti su 10")
                                           .arg(kMovimenti - m.value()));
        } else {
            for (int r : perse)
                nominate << pratica(r) + QStringLiteral("i dati della pratica non si sono potuti leggere");
        }
        const int praticheLette = kPratiche - (c.movimenti ? 0 : int(perse.size()));

        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        caselle.clear();
        errori.clear();
        frmRestore f;
        f.show();
        cerca(f, base);
        EXPECT_EQ(caselle, QStringList{avvisoRicerca(copia, danno)});
        ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
        EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(praticheLette));

        caselle.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        // A count lowered hides no row: nothing is lost, no question, and
        // the damage is told after the verdict.
        EXPECT_EQ(caselle,
                  c.danno == Danno::ContoPaginaAbbassato
                      ? QStringList{QStringLiteral("Il ripristino è stato eseguito con successo\n\nLa copia è "
                                                   "danneggiata, ma se ne è letto ogni valore:\n- ") +
                                    danno}
                      : (QStringList{domandaDanno(danno),
                                     QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                    "ripristinato ciò che della copia non si può leggere:\n- ") +
                                         QStringList(QStringList{danno} + nominate).join(QStringLiteral("\n- "))}));
        // Every case that reads, with every movement that reads.
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), praticheLette);
        for (int p = 1; p <= kPratiche; ++p) {
            const bool letta = c.movimenti || !perse.contains(p);
            EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = ?", {Variant(qint64(p))}), letta ? 1 : 0) << p;
            EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(p, 2020, 1))}),
                      letta ? kMovimenti - movimentiPersi.value(p) : 0)
                << p;
        }
    }
}

// A copy whose page of movements was lost, restored into an archive that
// holds three of its cases in an earlier state, each with movements of its
// own (five): one that lost some of its movements in the copy, one that
// lost them all, one that lost none. The copy's later state of the first two would
// bring in fewer movements than the archive holds: the archive keeps both
// as they are, with their movements, and the closing message names them;
// the third is replaced. A case of the copy that the archive lacks comes in
// with what reads of it, and is named.
TEST_F(CopieJetDanneggiate, PraticaPiuRecenteConMovimentiPersiNonSostituisce)
{
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = scriviCopia(base, jetwriter::Versione::Jet3);
    const QList<int> perse =
        danneggia(copia, jetwriter::Versione::Jet3, kPratiche * kMovimenti, Danno::PaginaPersa);
    QMap<int, int> movimentiPersi;
    for (int r : perse)
        ++movimentiPersi[(r + kMovimenti - 1) / kMovimenti];
    // The page holds whole cases between two cut ones.
    ASSERT_GE(movimentiPersi.size(), 3);
    const int tagliata = movimentiPersi.firstKey();
    ASSERT_LT(movimentiPersi.value(tagliata), kMovimenti);
    const int persaTutta = std::next(movimentiPersi.cbegin()).key();
    ASSERT_EQ(movimentiPersi.value(persaTutta), kMovimenti);
    const int intera = tagliata - 1;
    const int mancante = movimentiPersi.lastKey(); // the archive lacks it
    ASSERT_GE(intera, 1);

    svuotaArchivio();
    const QDateTime prima(QDate(2018, 6, 1), QTime(10, 0));
    for (int p : {intera, tagliata, persaTutta}) {
        Pratica vecchia;
        vecchia.numero = p;
        vecchia.chiave = ChiavePratica(p, 2020, 1);
        vecchia.ultimaModifica = prima;
        vecchia.movimenti = 5;
        fixture::InserisciPratica(*dbArchivio, vecchia);
    }
    // The archive's own state is the one changed before 2019.
    const auto modifica = [](int p) {
        return Conta(*dbArchivio, "Dati", "Numero = ? AND UltimaModifica < ?",
                     {Variant(qint64(p)), Variant(QDateTime(QDate(2019, 1, 1), QTime(0, 0)))});
    };

    dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
    frmRestore f;
    f.show();
    cerca(f, base);
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    caselle.clear();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(caselle.size(), 2);
    const QString &fine = caselle[1];
    for (int p : {tagliata, persaTutta}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(p, 2020, 1))}), 5);
        EXPECT_EQ(modifica(p), 1) << "the archive's own state";
        EXPECT_TRUE(fine.contains(
            QStringLiteral("\n- %1/2020: la copia ne ha perso dei movimenti, l'archivio la tiene "
                           "com'era (modificata il ")
                .arg(p)))
            << fine.toStdString();
        EXPECT_FALSE(fine.contains(pratica(p))) << "nothing of it came in short";
    }
    EXPECT_TRUE(
        fine.contains(QStringLiteral("\n\nQueste 2 pratiche della copia non sono state ripristinate:\n")))
        << fine.toStdString();
    // Replaced: the copy's state, with its ten movements.
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(intera, 2020, 1))}),
              kMovimenti);
    EXPECT_EQ(modifica(intera), 0);
    // Added short, and named.
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(mancante, 2020, 1))}),
              kMovimenti - movimentiPersi.value(mancante));
    EXPECT_TRUE(fine.contains(QStringLiteral("\n- ") + pratica(mancante))) << fine.toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
}
