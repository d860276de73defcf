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
        EXPECT_EQ(messaggio, QStringLiteral("Il ripristino è stato eseguito: non c'era nessuna pratica da "
                                            "ripristinare, l'archivio contiene già tutte quelle della copia\n\n"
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

// Two claims of one client in the copy: 1/2020 and 2/2020, the same
// parties, 1.000,00 from the same day, different movements. The archive
// holds the copy's 1/2020 under its own number (as it was, or worked on
// since); its 2/2020 was deleted by mistake and the number went to another
// case. The archive's 1/2020 is the copy's 1/2020, never a form of its
// 2/2020: the question names no case of the archive, Enter brings 2/2020
// back under the next free number, and 1/2020 stays as the archive has it.
struct StatoDellaPrima {
    const char *nome;
    int movimentiAggiunti; // to the archive's 1/2020 after the copy
    double capitale;       // of the archive's 1/2020 after the copy
};

void PrintTo(const StatoDellaPrima &s, std::ostream *os)
{
    *os << s.nome;
}

class DueCreditiDelloStessoCliente : public RipristinoRipetuto, public ::testing::WithParamInterface<StatoDellaPrima>
{
};

TEST_P(DueCreditiDelloStessoCliente, LaPraticaDellaCopiaNonECoperta)
{
    Pratica prima = pratica(1, QStringLiteral("Cliente 1"), kCopia, 1000.0);
    prima.movimenti = 2;
    fixture::InserisciPratica(*dbArchivio, prima);
    fixture::InserisciPratica(*dbArchivio, pratica(2, QStringLiteral("Cliente 1"), kCopia.addDays(1), 1000.0));
    ASSERT_FALSE(fixture::SalvaArchivio(dir.path()).isEmpty());
    gestione::CancellaPratiche(*dbArchivio, {{2, 2020, 1}});
    fixture::InserisciPratica(*dbArchivio, pratica(2, QStringLiteral("Altro 2"), kDopo, 702.0));

    const QString chiave1 = ChiavePratica(1, 2020, 1);
    for (int i = 0; i < GetParam().movimentiAggiunti; ++i)
        dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Tasso, Data, Anticipo, AnticipoE, Chiave, Causale) "
                                           "VALUES (2.5, ?, 0, 150, ?, 'Acconto')"),
                            {Variant(QDate(2020, 10, 1 + i)), Variant(chiave1)});
    if (GetParam().movimentiAggiunti > 0 || GetParam().capitale != 1000.0)
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET CapitaleE = ?, Capitale = ?, UltimaModifica = ? "
                                           "WHERE Chiave = ?"),
                            {Variant(GetParam().capitale), Variant(GetParam().capitale * 1936.27),
                             Variant(kDopo.addDays(10)), Variant(chiave1)});
    const long movimentiPrima = Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave1)});

    const QString messaggio = ripristina(); // Enter on every question
    ASSERT_EQ(domande.size(), 1);
    EXPECT_EQ(predefinite, QList<R>{R::Yes});
    EXPECT_TRUE(domande[0].startsWith(QStringLiteral("La pratica 2/2020 (creditore Cliente 1")))
        << domande[0].toStdString();
    EXPECT_FALSE(domande[0].contains(QStringLiteral("Nell'archivio c'è però"))) << domande[0].toStdString();
    EXPECT_TRUE(domande[0].endsWith(QStringLiteral("con il numero 3/2020?"))) << domande[0].toStdString();
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- 2/2020 con il numero 3/2020"))) << messaggio.toStdString();

    EXPECT_EQ(numeriDi(1), (QList<long>{1, 3}));
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(3, 2020, 1))}), 3)
        << "the copy's 2/2020 with its own movements";
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave1)}), movimentiPrima);
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ? AND CapitaleE = ?",
                    {Variant(chiave1), Variant(GetParam().capitale)}),
              1)
        << "the archive's 1/2020 as it was";
}

INSTANTIATE_TEST_SUITE_P(Prima, DueCreditiDelloStessoCliente,
                         ::testing::Values(StatoDellaPrima{"ComeNellaCopia", 0, 1000.0},
                                           StatoDellaPrima{"UnMovimentoInPiu", 1, 1000.0},
                                           StatoDellaPrima{"CapitaleCorretto", 0, 1250.0}),
                         [](const ::testing::TestParamInfo<StatoDellaPrima> &i) { return std::string(i.param.nome); });

// An earlier restore brought the copy's 2/2020 in as 7/2020, and the user
// corrected its capital since. Restoring the same copy again after "Sì a
// tutte" on another case: the copy's older state is asked about by name,
// with No as the default, when the archive's case of the same parties was
// changed after the copy's (by a month, by one second); changed at the very
// moment of the copy's it is no later state of it, and "Sì a tutte" brings
// the copy's case in.
struct CorrezioneDopoLaCopia {
    const char *nome;
    qint64 secondiDopo; // the correction, after the copy's last change of 2/2020
    const char *date;   // in the question; none: not asked
};

void PrintTo(const CorrezioneDopoLaCopia &c, std::ostream *os)
{
    *os << c.nome;
}

class CapitaleCorretto : public RipristinoRipetuto, public ::testing::WithParamInterface<CorrezioneDopoLaCopia>
{
};

TEST_P(CapitaleCorretto, LoStatoVecchioDellaCopiaEChiestoPerNome)
{
    preparaCopia();
    risposte = {R::YesToAll};
    ripristina();
    ASSERT_EQ(numeriDi(2), QList<long>{7});
    // 6/2020 (the copy's 1/2020) deleted: the copy's 1/2020 is asked about
    // first, with nothing like it in the archive.
    gestione::CancellaPratiche(*dbArchivio, {{6, 2020, 1}});
    const QDateTime copia2 = kCopia.addDays(2); // 04/03/2020 09:30
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET CapitaleE = 2500, Capitale = ?, UltimaModifica = ? "
                                       "WHERE Chiave = ?"),
                        {Variant(2500 * 1936.27), Variant(copia2.addSecs(GetParam().secondiDopo)),
                         Variant(ChiavePratica(7, 2020, 1))});

    risposte = {R::YesToAll}; // then Enter
    const QString messaggio = ripristina();
    EXPECT_EQ(numeriDi(1), QList<long>{9});
    if (GetParam().date) {
        ASSERT_EQ(domande.size(), 2);
        EXPECT_EQ(predefinite, (QList<R>{R::Yes, R::No}));
        EXPECT_TRUE(domande[1].startsWith(QStringLiteral("La pratica 2/2020 (creditore Cliente 2")))
            << domande[1].toStdString();
        EXPECT_TRUE(domande[1].contains(QStringLiteral("Nell'archivio c'è però la pratica 7/2020, con le stesse "
                                                       "parti, ") +
                                        QString::fromUtf8(GetParam().date)))
            << domande[1].toStdString();
        EXPECT_EQ(numeriDi(2), QList<long>{7});
        EXPECT_TRUE(messaggio.contains(QStringLiteral("- 2/2020 (creditore Cliente 2, debitore Bianchi, causale "
                                                      "Fattura): forse già presente come 7/2020, con le stesse "
                                                      "parti")))
            << messaggio.toStdString();
    } else {
        EXPECT_EQ(domande.size(), 1);
        EXPECT_EQ(numeriDi(2), (QList<long>{7, 10}));
    }
}

INSTANTIATE_TEST_SUITE_P(Correzione, CapitaleCorretto,
                         ::testing::Values(CorrezioneDopoLaCopia{"UnMeseDopo", 30LL * 86400,
                                                                 "modificata il 03/04/2020 09:30 (questa della "
                                                                 "copia il 04/03/2020 09:30)"},
                                           CorrezioneDopoLaCopia{"UnSecondoDopo", 1,
                                                                 "modificata il 04/03/2020 09:30 (questa della "
                                                                 "copia il 04/03/2020 09:30)"},
                                           CorrezioneDopoLaCopia{"NelloStessoMomento", 0, nullptr}),
                         [](const ::testing::TestParamInfo<CorrezioneDopoLaCopia> &i) {
                             return std::string(i.param.nome);
                         });

// The same two claims, both numbers since given to other cases. The first
// restore brought the copy's 1/2020 in as 3/2020 and left 2/2020 out (No).
// Restored again, 3/2020 is the copy's 1/2020 to the letter, no form of its
// 2/2020: the question on 2/2020 names no case, and Enter brings it in.
TEST_F(RipristinoRipetuto, LaCopiaRinumerataDellAltroCreditoNonECoperta)
{
    Pratica prima = pratica(1, QStringLiteral("Cliente 1"), kCopia, 1000.0);
    prima.movimenti = 2;
    fixture::InserisciPratica(*dbArchivio, prima);
    fixture::InserisciPratica(*dbArchivio, pratica(2, QStringLiteral("Cliente 1"), kCopia.addDays(1), 1000.0));
    ASSERT_FALSE(fixture::SalvaArchivio(dir.path()).isEmpty());
    gestione::CancellaPratiche(*dbArchivio, {{1, 2020, 1}, {2, 2020, 1}});
    for (long n = 1; n <= 2; ++n)
        fixture::InserisciPratica(*dbArchivio, pratica(n, QStringLiteral("Altro %1").arg(n), kDopo, 700.0 + n));
    risposte = {R::Yes, R::No};
    ripristina();
    ASSERT_EQ(numeriDi(1), QList<long>{3});

    const QString messaggio = ripristina(); // Enter
    ASSERT_EQ(domande.size(), 1);
    EXPECT_EQ(predefinite, QList<R>{R::Yes});
    EXPECT_TRUE(domande[0].startsWith(QStringLiteral("La pratica 2/2020 (creditore Cliente 1")))
        << domande[0].toStdString();
    EXPECT_FALSE(domande[0].contains(QStringLiteral("Nell'archivio c'è però"))) << domande[0].toStdString();
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- 1/2020: già presente come 3/2020"))) << messaggio.toStdString();
    EXPECT_TRUE(messaggio.contains(QStringLiteral("- 2/2020 con il numero 4/2020"))) << messaggio.toStdString();
    EXPECT_EQ(numeriDi(1), (QList<long>{3, 4}));
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(4, 2020, 1))}), 3);
}
