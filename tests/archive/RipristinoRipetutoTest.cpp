// A worried user restores the same copy again: through the restore window,
// with its real questions, every road by which a case of the copy is already
// in the archive under another number brings it in once, and the closing
// message names the case already there.

#include "FixtureFinestre.h"

#include "archive/ui/frmRestore.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/dao/Recordset.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

using R = QMessageBox::StandardButton;

const QDateTime kCopia(QDate(2020, 3, 2), QTime(9, 30));
const QDateTime kDopo(QDate(2020, 9, 15), QTime(17, 5));

class RipristinoRipetuto : public fixture::FinestreArchivioTest
{
  protected:
    // The new-number question is answered from `risposte` (none left:
    // the box's own default, as Enter gives it); every other box is
    // recorded and answered OK.
    int rispondi(QDialog &d) override
    {
        auto *box = qobject_cast<QMessageBox *>(&d);
        if (box && box->button(QMessageBox::YesToAll)) {
            domande << box->text();
            predefinite << box->standardButton(box->defaultButton());
            return int(risposte.isEmpty() ? box->standardButton(box->defaultButton()) : risposte.takeFirst());
        }
        if (box)
            caselle << box->text();
        return int(QMessageBox::Ok);
    }

    static Pratica pratica(long numero, const QString &creditore, const QDateTime &modifica, double capitale)
    {
        Pratica p;
        p.anno = 2020;
        p.numero = numero;
        p.chiave = ChiavePratica(qint32(numero), 2020, 1);
        p.creditore = creditore;
        p.ultimaModifica = modifica;
        p.capitale = capitale;
        p.movimenti = 3;
        return p;
    }

    // The office's copy: cases 1..5/2020, each its own. Since the copy, the
    // archive gave 1, 2 and 3 to other cases; 4 and 5 are as in the copy.
    void preparaCopia()
    {
        for (long n = 1; n <= 5; ++n)
            fixture::InserisciPratica(*dbArchivio, pratica(n, QStringLiteral("Cliente %1").arg(n),
                                                           kCopia.addDays(n), 1000.0 * n));
        ASSERT_FALSE(fixture::SalvaArchivio(dir.path()).isEmpty());
        gestione::CancellaPratiche(*dbArchivio, {{1, 2020, 1}, {2, 2020, 1}, {3, 2020, 1}});
        for (long n = 1; n <= 3; ++n)
            fixture::InserisciPratica(*dbArchivio, pratica(n, QStringLiteral("Altro %1").arg(n),
                                                           kDopo.addDays(n), 700.0 + n));
    }

    // "&Ripristina" on the copy, as the user does it; the closing message.
    QString ripristina()
    {
        caselle.clear();
        domande.clear();
        predefinite.clear();
        frmRestore f;
        f.show();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(risposte.isEmpty()) << "questions not asked: " << risposte.size();
        return caselle.value(0);
    }

    // The cases of the copy's client n in the archive, by number.
    QList<long> numeriDi(long n)
    {
        QList<long> numeri;
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Numero FROM Dati WHERE Creditore = ? ORDER BY Numero"),
                                            dao::RecordsetType::Snapshot, {Variant(QStringLiteral("Cliente %1").arg(n))});
        for (; !rs->eof(); rs->MoveNext())
            numeri << long(rs->Fields(0).toLong());
        return numeri;
    }

    QStringList caselle, domande;
    QList<R> predefinite;
    QList<R> risposte;
};

} // namespace

// The answers to the first restores, until the three cases are in: "Sì a
// tutte", "Sì" one by one, and "No" first then "Sì a tutte".
struct Strada {
    const char *nome;
    QList<QList<R>> risposte; // per restore
};

void PrintTo(const Strada &s, std::ostream *os)
{
    *os << s.nome;
}

class StradeDelleRisposte : public RipristinoRipetuto, public ::testing::WithParamInterface<Strada>
{
};

// The three cases come in once, under 6, 7 and 8/2020; the next restores of
// the same copy ask nothing, bring nothing in twice and name where each case is.
TEST_P(StradeDelleRisposte, LaStessaCopiaDueVolteNonDuplica)
{
    preparaCopia();
    for (const QList<R> &r : GetParam().risposte) {
        risposte = r;
        ripristina();
        EXPECT_EQ(domande.size(), r.size()) << "one question a case, until Sì a tutte";
    }
    ASSERT_EQ(numeriDi(1), QList<long>{6});
    ASSERT_EQ(numeriDi(3), QList<long>{8});
    const QString istantanea = fixture::Istantanea(*dbArchivio);

    for (int volta = 0; volta < 2; ++volta) {
        const QString messaggio = ripristina();
        EXPECT_TRUE(domande.isEmpty()) << domande.value(0).toStdString();
        EXPECT_EQ(messaggio, QStringLiteral("Il ripristino è stato eseguito con successo\n\n"
                                            "Queste 5 pratiche della copia non sono state ripristinate:\n"
                                            "- 1/2020: già presente come 6/2020\n"
                                            "- 2/2020: già presente come 7/2020\n"
                                            "- 3/2020: già presente come 8/2020\n"
                                            "- 4/2020, 5/2020: l'archivio le contiene già nello stesso stato"));
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), 8);
        for (long n = 1; n <= 5; ++n)
            EXPECT_EQ(numeriDi(n).size(), 1) << n;
        EXPECT_EQ(fixture::Istantanea(*dbArchivio), istantanea) << "nothing written twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Risposte, StradeDelleRisposte,
                         ::testing::Values(Strada{"SiATutte", {{R::YesToAll}}},
                                           Strada{"SiUnaAllaVolta", {{R::Yes, R::Yes, R::Yes}}},
                                           Strada{"NoPoiSiATutte", {{R::No, R::No, R::No}, {R::YesToAll}}}),
                         [](const ::testing::TestParamInfo<Strada> &i) { return std::string(i.param.nome); });

// The number the copy's case had is free again (the other case that took it
// was deleted): the case comes back under neither number, the one it has is
// named.
TEST_F(RipristinoRipetuto, IlNumeroLiberatoNonRiportaUnDoppione)
{
    preparaCopia();
    risposte = {R::YesToAll};
    ripristina();
    gestione::CancellaPratiche(*dbArchivio, {{1, 2020, 1}});

    const QString messaggio = ripristina();
    EXPECT_TRUE(domande.isEmpty());
    EXPECT_TRUE(messaggio.contains(QStringLiteral("\n- 1/2020: già presente come 6/2020\n"))) << messaggio.toStdString();
    EXPECT_EQ(numeriDi(1), QList<long>{6});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 7);
}

// The case brought in under a new number was worked on since (a movement
// more), or moved by the user to another number: it is no longer the copy's
// state, and it may as well be another claim of the same parties. The
// archive's change is never lost and nothing comes in twice without a word:
// the question names the archive's case, No is its default and "Sì a tutte"
// does not answer it; No leaves it out, with the reason in the message.
TEST_F(RipristinoRipetuto, UnaPraticaCambiataDopoLaCopiaEChiesta)
{
    preparaCopia();
    risposte = {R::YesToAll};
    ripristina();
    // 6/2020 worked on: a movement more, saved later.
    const QString chiave6 = ChiavePratica(6, 2020, 1);
    dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Tasso, Data, Anticipo, AnticipoE, Chiave, Causale) "
                                       "VALUES (2.5, ?, 0, 150, ?, 'Acconto')"),
                        {Variant(QDate(2020, 10, 1)), Variant(chiave6)});
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = ? WHERE Chiave = ?"),
                        {Variant(kDopo.addDays(30)), Variant(chiave6)});
    // 7/2020 moved by the user to 20/2020: duplicated under the new number, then deleted.
    gestione::DatiTestata venti;
    venti.Numero = 20;
    venti.Anno = 2020;
    venti.Creditore = QStringLiteral("Cliente 2");
    venti.Debitore = QStringLiteral("Bianchi");
    venti.Causale = QStringLiteral("Fattura");
    ASSERT_EQ(gestione::DuplicaPratica(*dbArchivio, ChiavePratica(7, 2020, 1), venti, kDopo.addDays(40)),
              gestione::EsitoScrittura::Scritta);
    gestione::CancellaPratiche(*dbArchivio, {{7, 2020, 1}});
    const QString istantanea = fixture::Istantanea(*dbArchivio);

    // Enter on both questions: No.
    QString messaggio = ripristina();
    ASSERT_EQ(domande.size(), 2);
    EXPECT_EQ(predefinite, (QList<R>{R::No, R::No}));
    EXPECT_TRUE(domande[0].contains(QStringLiteral("Nell'archivio c'è però la pratica 6/2020, con le stesse parti, "
                                                   "modificata il 15/10/2020 17:05 (questa della copia il "
                                                   "03/03/2020 09:30)")))
        << domande[0].toStdString();
    EXPECT_TRUE(domande[1].contains(QStringLiteral("la pratica 20/2020, con le stesse parti")))
        << domande[1].toStdString();
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- 1/2020 (creditore Cliente 1, debitore Bianchi, causale Fattura): "
                                                  "forse già presente come 6/2020, con le stesse parti (modificata il "
                                                  "15/10/2020 17:05, nella copia il 03/03/2020 09:30); il suo numero è "
                                                  "di un'altra pratica\n")))
        << messaggio.toStdString();
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- 3/2020: già presente come 8/2020\n"))) << messaggio.toStdString();
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), istantanea) << "the archive as it was";

    // "Sì a tutte" at the first question leaves the second to be asked; the
    // user's Sì brings the copy's state in beside the changed case, named.
    risposte = {R::YesToAll, R::No};
    messaggio = ripristina();
    EXPECT_EQ(domande.size(), 2);
    EXPECT_EQ(numeriDi(1), (QList<long>{6, 21}));
    EXPECT_EQ(numeriDi(2), QList<long>{20});
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- 1/2020 con il numero 21/2020"))) << messaggio.toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave6)}), 4) << "the archive's change kept";
}
