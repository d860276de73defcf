// A case typed in lire as a user types it in the case window, computed, and
// read back wherever its figures show: the results tab, the detail tab and
// the three reports on both routes (the preview exported to RTF, the
// word-processor documents). The amounts typed in lire print as typed, the
// case has one final lire balance, and every lire total, running balance
// and residue is the sum of the lire printed with it.

#include "FinestraPratica.h"

#include "ProspettiLetti.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/core/Valori.h"

namespace
{

using namespace lettura;

qint64 lire(const QString &testo)
{
    return numero(testo);
}

// The lire amounts of the breakdown "Capitale = 1.000 -- Accessori = 0 -- ...".
qint64 sommaScomposta(const QString &diCui)
{
    static const QRegularExpression parte(QStringLiteral(R"(= (-?[\d.]+)(?: |$))"));
    qint64 s = 0;
    for (auto it = parte.globalMatch(diCui); it.hasNext();)
        s += numero(it.next().captured(1));
    return s;
}

// The currency option "Lire" of step 0, clicked.
void sceltaLire(DatiPratica &w)
{
    for (QRadioButton *r : w.findChildren<QRadioButton *>())
        if (r->text() == QLatin1String("Lire") && r->isVisibleTo(&w)) {
            r->click();
            return;
        }
    ADD_FAILURE() << "no option Lire";
}

} // namespace

// L. 30.000.000 at the legal rate from 01-01-2000 to 31-12-2002; a payment of
// L. 2.000.000 on 30-06-2000 to interest first and a new sum of
// L. 3.500.000 on 01-10-2000, both typed in lire in the movements grid.
TEST_F(FinestraPratica, ALireCaseIsPrintedAsTypedWithOneBalanceAndLireThatAddUp)
{
    RegistraRisultatiPratica();
    dialoghi.altro = [](QDialog &) { return int(QDialog::Accepted); };
    SessioneWord sessione;
    const QList<qint64> digitate{30000000, -2000000, 3500000};

    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        sceltaLire(w);
        u.importiEDate(QStringLiteral("30000000"), QStringLiteral("01012000"), QStringLiteral("31122002"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
        u.movimento(2, {QStringLiteral("30-06-2000"), QStringLiteral("Pagamento"), QStringLiteral("Lire"),
                        QStringLiteral("-2.000.000"), QStringLiteral("ad Interessi"), QStringLiteral("2,500"),
                        QStringLiteral("2,500"), QStringLiteral("Acconto")});
        u.movimento(3, {QStringLiteral("01-10-2000"), QStringLiteral("Nuovo capitale"), QStringLiteral("Lire"),
                        QStringLiteral("3.500.000"), QString(), QStringLiteral("2,500"), QStringLiteral("2,500"),
                        QStringLiteral("Fattura")});
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // The results tab: the credit, the new sum and the payment as typed;
        // the balance the sum of the rows above it, and of its breakdown.
        SchedaSituazione *s = SchedaSituazioneDi(w);
        ASSERT_TRUE(s);
        auto riga = [&](int k) { return lire(s->txtImporto[size_t(k)]->text()); };
        EXPECT_EQ(s->txtImporto[0]->text(), QStringLiteral("30.000.000"));
        EXPECT_EQ(s->txtImportoE[0]->text(), QStringLiteral("15.493,71")); // 30,000,000 / 1936.27 = 15,493.7069
        EXPECT_EQ(s->txtImporto[1]->text(), QStringLiteral("3.500.000"));
        EXPECT_EQ(s->txtImporto[5]->text(), QStringLiteral("-2.000.000"));
        const qint64 saldo = riga(6);
        EXPECT_EQ(riga(7), riga(0) + riga(1));
        EXPECT_EQ(riga(4), riga(2) + riga(3));
        EXPECT_EQ(saldo, riga(7) + riga(4) + riga(5));
        EXPECT_EQ(sommaScomposta(s->lblDiCui->text()), saldo) << s->lblDiCui->text().toStdString();

        // The detail tab, movement by movement: A) and its parts, D) = A) +
        // B) + C), the residue D) + E) and its parts, A) the residue before;
        // the typed amounts as typed; the last residue the balance.
        w.cmdTab[3]->click();
        ASSERT_EQ(w.schedaCorrente(), 3);
        SchedaDettaglio *dettaglio = SchedaDettaglioDi(w);
        ASSERT_TRUE(dettaglio);
        const int n = dettaglio->numeroMovimenti();
        ASSERT_GE(n, 3);
        qint64 residuoPrima = 0;
        QList<qint64> movimentiInLire;
        for (int i = 0; i < n; ++i) {
            dettaglio->MostraMovimento(i);
            auto T = [&](int k) { return lire(dettaglio->Text[size_t(k)]->text()); };
            const std::string dove = "movement " + std::to_string(i + 1);
            if (i == 0) {
                EXPECT_EQ(dettaglio->Text[1]->text(), QStringLiteral("30.000.000"));
                EXPECT_EQ(dettaglio->Text[2]->text(), QStringLiteral("30.000.000"));
            } else {
                EXPECT_EQ(T(1), residuoPrima) << dove;
            }
            EXPECT_EQ(T(1), T(2) + T(3) + T(6) + T(4)) << dove;
            EXPECT_EQ(T(9), T(1) + T(5) + T(7)) << dove;
            EXPECT_EQ(T(12), T(9) + T(10)) << dove;
            EXPECT_EQ(T(12), T(13) + T(14) + T(8) + T(15)) << dove;
            if (dettaglio->lblValutaMovimento->text() == QLatin1String("Valuta originaria in Lire"))
                movimentiInLire << T(10);
            residuoPrima = T(12);
        }
        EXPECT_EQ(movimentiInLire, (QList<qint64>{-2000000, 3500000}));
        EXPECT_EQ(residuoPrima, saldo) << "the detail tab's last residue is the results tab's balance";

        // The three reports, from the window's last computation, on both routes.
        const QList<ProspettiLetti> letti = LeggiProspetti(w, dir, sessione.ambiente);
        for (const bool word : {false, true}) {
            const QString via = word ? QStringLiteral("word processor") : QStringLiteral("preview");
            Verifica v(via);
            v.casoInLire = true;
            v.lireDelCaso = digitate;
            auto comeDigitate = [&](const char *report) {
                QList<qint64> visti;
                for (const Importo &i : v.tipizzati)
                    visti << i.lire.value_or(0);
                for (const qint64 l : digitate)
                    EXPECT_TRUE(visti.contains(l)) << via.toStdString() << ", " << report << ": L. " << l;
                for (const qint64 l : visti)
                    EXPECT_TRUE(digitate.contains(l)) << via.toStdString() << ", " << report << ": L. " << l;
                v.tipizzati.clear();
            };

            const Letto &an = letti[word].analitico;
            int movimenti = 0;
            analitico(an, v, movimenti);
            EXPECT_EQ(movimenti, n) << via.toStdString();
            comeDigitate("analytic");
            ASSERT_TRUE(v.residuoPrecedente);
            EXPECT_EQ(v.residuoPrecedente->lire, saldo) << via.toStdString() << ": analytic";

            const Letto &si = letti[word].sintetico;
            Importo saldoSintetico;
            sintetico(si, v, &saldoSintetico);
            EXPECT_EQ(saldoSintetico.lire, saldo) << via.toStdString() << ": synthetic";
            const QList<qint64> movimentiDigitati{-2000000, 3500000};
            for (const qint64 l : movimentiDigitati)
                EXPECT_TRUE(std::any_of(v.tipizzati.cbegin(), v.tipizzati.cend(),
                                        [l](const Importo &i) { return i.lire == l; }))
                    << via.toStdString() << ", synthetic: L. " << l;
            v.tipizzati.clear();
            if (word)
                EXPECT_EQ(lireDellaFrase(si), std::optional<qint64>(saldo)) << "the sentence in words";

            const Letto &ri = letti[word].riepilogo;
            Importo saldoRiepilogo;
            riepilogo(ri, v, &saldoRiepilogo, false);
            comeDigitate("summary");
            EXPECT_EQ(saldoRiepilogo.lire, saldo) << via.toStdString() << ": summary";

            EXPECT_TRUE(v.errori().isEmpty()) << v.errori().join(QLatin1Char('\n')).toStdString();
        }
    }));
}

// Lire have no decimals: a comma typed in a lire amount rounds it to whole
// lire and the box says so once, in the capital's step box and in a lire row
// of the movements grid; the comma never runs the decimals into the number.
TEST_F(FinestraPratica, ACommaInALireAmountRoundsItToWholeLireAndSaysSo)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        sceltaLire(w);
        u.scrivi(w.txtCapitale, QStringLiteral("1000,5"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 1001);
        EXPECT_EQ(w.txtCapitale->text(), QStringLiteral("L 1.001"));
        EXPECT_EQ(dialoghi.testi.count(QStringLiteral("Le lire non hanno decimali: importo arrotondato a L. 1.001")), 1)
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // Whole lire say nothing.
        dialoghi.testi.clear();
        u.scrivi(w.txtCapitale, QStringLiteral("30.000.000"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 30000000);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // A grid row dated before 2002 is in lire: "2.000.000,50" is L. 2.000.001
        // (a payment, the row's kind proposed, signs it).
        u.importiEDate(QStringLiteral("30000000"), QStringLiteral("01012000"), QStringLiteral("31122002"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
        SpreadGrid &g = *w.griglia();
        auto clic = [&](int r, int c) {
            const QRect rect = g.visualItemRect(g.item(r - 1, c - 1));
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
        };
        auto fuoco = [&]() -> QWidget * {
            return QApplication::focusWidget() ? QApplication::focusWidget() : &g;
        };
        // Key by key, as a user types: the first key opens the cell's editor.
        auto digita = [&](const QString &testo) {
            for (QChar c : testo)
                QTest::keyClick(fuoco(), c.toLatin1());
            QTest::keyClick(fuoco(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        };
        clic(2, 1);
        digita(QStringLiteral("30062000"));
        ASSERT_EQ(g.text(2, 3), QStringLiteral("Lire"));
        dialoghi.testi.clear();
        clic(2, 4);
        digita(QStringLiteral("2.000.000,50"));
        QCoreApplication::processEvents();
        EXPECT_EQ(g.text(2, 4), QStringLiteral("-2.000.001"));
        EXPECT_EQ(dialoghi.testi.count(QStringLiteral("Le lire non hanno decimali: importo arrotondato a L. 2.000.001")),
                  1)
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }));
}
