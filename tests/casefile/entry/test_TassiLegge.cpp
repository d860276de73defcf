// The legal rules of the rates as a user meets them in the case window: the
// commercial late-payment rate by the law of the start date, with the rate
// applied shown wherever a rate is shown; the rate of the day after a change
// for every row of the day of the change.

#include "FinestraPratica.h"

#include "common/ui/msgform.h"

#include <QComboBox>

namespace
{

namespace col
{
constexpr int Data = 1, Importo = 4, Imputazione = 5, Causale = 8;
}

class TassiLegge : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        CaricaDatiTabella(*db, QStringLiteral("Tas_Mora"));
        // The program's own questions: their text kept, answered by `scelta`.
        dialoghi.altro = [this](QDialog &d) {
            if (auto *f = qobject_cast<msgform *>(&d)) {
                domande << f->strMessaggio;
                f->pressed = scelta;
            }
            return int(QDialog::Accepted);
        };
    }
    // A new case of `capitale` from `inizio` to `fine`, its steps walked with
    // "Avanti" (`passo` answers those it wants to), left on step 35.
    void apri(const QString &capitale, const QString &inizio, const QString &fine,
              const std::function<void(int)> &passo)
    {
        w = std::make_unique<DatiPratica>();
        w->strStato = QStringLiteral("Nuovo");
        ASSERT_TRUE(w->Carica());
        mostra(*w);
        u = std::make_unique<Utente>(*w);
        u->importiEDate(capitale, inizio, fine);
        for (int i = 0; i < 60 && u->passo() < 35; ++i) {
            const int prima = u->passo();
            passo(prima);
            u->avanti();
            if (u->passo() == prima)
                return;
        }
    }
    QWidget *fuoco() { return QApplication::focusWidget() ? QApplication::focusWidget() : w.get(); }
    void tasto(int k, int volte = 1)
    {
        for (int i = 0; i < volte; ++i) {
            QTest::keyClick(fuoco(), Qt::Key(k));
            QCoreApplication::processEvents();
        }
    }
    void scrivi(const QString &testo)
    {
        for (QChar c : testo)
            QTest::keyClick(fuoco(), c.toLatin1());
    }
    void clicCella(int r, int c)
    {
        SpreadGrid &g = *w->griglia();
        const QRect rect = g.visualItemRect(g.item(r - 1, c - 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
    }
    // A payment typed on row `riga` of the movements tab: its date, its
    // amount and, when asked, "al Capitale" chosen in the imputation cell.
    void pagamento(int riga, const QString &data, const QString &importo, bool alCapitale)
    {
        w->cmdTab[1]->click();
        ASSERT_EQ(w->schedaCorrente(), 1);
        clicCella(riga, col::Data);
        scrivi(data);
        tasto(Qt::Key_Tab);
        clicCella(riga, col::Importo);
        scrivi(importo);
        tasto(Qt::Key_Tab);
        if (alCapitale) {
            clicCella(riga, col::Imputazione);
            auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
            ASSERT_TRUE(combo) << "no imputation list";
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        clicCella(riga, col::Causale);
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return);
    }
    // The text of the visible label that begins with `inizio`.
    QString etichetta(const QString &inizio)
    {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w.get()) && l->text().startsWith(inizio))
                return l->text();
        return QString();
    }
    double calcola()
    {
        w->cmdTab[2]->click();
        EXPECT_EQ(w->schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        return w->dblTotInt;
    }

    std::unique_ptr<DatiPratica> w;
    std::unique_ptr<Utente> u;
    QStringList domande;
    int scelta = 0; // "Conferma e Prosegui"
};

} // namespace

// 5.000,00 from 10-05-2015 to 15-11-2017, a payment of 1.000,00 to capital on
// 01-03-2016. The reference rate (Tas_Mora) is 0,05 % up to 30-06-2016 and
// 0 % after; each half-year row stands the day before its date. Periods,
// 365-day year, the first day counted, each period's interest to the cent:
//   10-05-2015..30-06-2015  52 d  5.000 x (p + 0,05) %
//   30-06-2015..31-12-2015 184 d  5.000 x (p + 0,05) %
//   31-12-2015..01-03-2016  61 d  5.000 x (p + 0,05) %, then 1.000 to capital
//   01-03-2016..30-06-2016 121 d  4.000 x (p + 0,05) %
//   30-06-2016..31-12-2016 184 d  4.000 x p %
//   31-12-2016..30-06-2017 181 d  4.000 x p %
//   30-06-2017..15-11-2017 138 d  4.000 x p %
// p = 8: 57,34 + 202,90 + 67,27 + 106,75 + 161,32 + 158,68 + 120,99 = 875,25
// p = 7: 50,22 + 177,70 + 58,91 +  93,48 + 141,15 + 138,85 + 105,86 = 766,17
constexpr double InteressiOttoPunti = 875.25;
constexpr double InteressiSettePunti = 766.17;

TEST_F(TassiLegge, ALatePaymentFrom2013IsProposedAtEightPointsAndShowsTheRateItApplies)
{
    apri(QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"), [this](int p) {
        if (p == 15) {
            u->clic(15, 2);
            // The rate of the start date is the rate applied, with both parts.
            EXPECT_EQ(etichetta(QStringLiteral("Tasso annuale di interesse al ")),
                      QStringLiteral("Tasso annuale di interesse al 10-05-2015: 0,050% + 8 punti = 8,050%"));
        }
        if (p == 17) {
            EXPECT_EQ(u->lista(false)->currentRow(), 2); // "[aumentato di 8 punti]"
            EXPECT_EQ(etichetta(QStringLiteral("Tasso di mora")),
                      QStringLiteral("Tasso di mora ex art. 4 D.Lgs. 231/02 al 10-05-2015: 0,050% + 8 punti = 8,050%"));
        }
    });
    ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(domande.isEmpty()) << domande.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(w->guida().g.righe[17].valore, QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti) (8,050)"));
    pagamento(2, QStringLiteral("01032016"), QStringLiteral("1000"), true);
    EXPECT_EQ(w->griglia()->text(2, 6), QStringLiteral("8,050"));
    EXPECT_NEAR(calcola(), InteressiOttoPunti, 1e-9);
    EXPECT_TRUE(domande.isEmpty()) << domande.join(QStringLiteral("|")).toStdString();
}

TEST_F(TassiLegge, SevenPointsAfter2012AreAskedAboutOnAvantiAndAgainWhenTheCaseIsComputed)
{
    apri(QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"), [this](int p) {
        if (p == 15)
            u->clic(15, 2);
        if (p == 17) {
            u->lista(false)->setCurrentRow(0); // "[aumentato di 7 punti]"
            EXPECT_EQ(etichetta(QStringLiteral("Tasso di mora")),
                      QStringLiteral("Tasso di mora ex art. 4 D.Lgs. 231/02 al 10-05-2015: 0,050% + 7 punti = 7,050%"));
            // "Riproponi la selezione" keeps the step.
            scelta = 1;
            u->avanti();
            EXPECT_EQ(u->passo(), 17);
            scelta = 0;
        }
    });
    ASSERT_EQ(u->passo(), 35);
    const QString domanda = QStringLiteral("L'utente ha inserito una data di decorrenza successiva al 31-12-2012,\r"
                                           "ma ha scelto il tasso di mora di +7 punti percentuali che è\r");
    ASSERT_EQ(domande.size(), 2);
    EXPECT_TRUE(domande[0].startsWith(domanda)) << domande[0].toStdString();
    EXPECT_EQ(domande[1], domande[0]);
    EXPECT_EQ(w->guida().g.righe[17].valore, QStringLiteral("Tasso mora crediti commerc. (BCE +7 punti) (7,050)"));

    // The end of the entry asks again; confirmed, the case runs at +7.
    domande.clear();
    pagamento(2, QStringLiteral("01032016"), QStringLiteral("1000"), true);
    EXPECT_NEAR(calcola(), InteressiSettePunti, 1e-9);
    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].startsWith(domanda));
}

TEST_F(TassiLegge, EightPointsBefore2013AreAskedAboutWhenTheStartDateMovesBack)
{
    // A start in 2012: +7 is proposed and asks nothing.
    apri(QStringLiteral("5000"), QStringLiteral("10052012"), QStringLiteral("15112017"), [this](int p) {
        if (p == 15)
            u->clic(15, 2);
        if (p == 17)
            EXPECT_EQ(u->lista(false)->currentRow(), 0);
    });
    ASSERT_EQ(u->passo(), 35);
    EXPECT_TRUE(domande.isEmpty());
    w.reset();

    // A start in 2015 at +8, then the start date moved back to 2012: the end
    // of the entry asks, and "Riproponi la selezione" goes back to the list.
    apri(QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"), [this](int p) {
        if (p == 15)
            u->clic(15, 2);
    });
    ASSERT_EQ(u->passo(), 35);
    EXPECT_TRUE(domande.isEmpty());
    u->riga(2);
    ASSERT_EQ(u->passo(), 2);
    u->scrivi(w->txtDataInizio, QStringLiteral("10052012"));
    scelta = 1;
    w->cmdTab[2]->click();
    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].startsWith(
        QStringLiteral("L'utente ha inserito una data di decorrenza anteriore al 1-1-2013,\r"
                       "ma ha scelto il tasso di mora di +8 punti percentuali che è\r")))
        << domande[0].toStdString();
    EXPECT_EQ(w->schedaCorrente(), 0);
    EXPECT_EQ(u->passo(), 17);
}
// 10.000,00 from 15-03-1996 to 31-12-1999, a credit of value revalued year by
// year with legal interest on the revalued capital. On 31-12-1996 the
// legal-rate change (5 % from 01-01-1997) and the year-end revaluation row
// meet: 1997 bears 5 %, not the 10 % of 1996. Cost-of-living indexes of the
// supplied table, each period's percentage to four decimals:
//   1996: 104,9 / 103,0 -> 1,8447 %  on 10.000,00          = 184,47
//         interest 10 % on 10.184,47 x 292 d / 365         = 814,76
//   1997: 106,5 / 104,9 -> 1,5253 %  on 10.184,47          = 155,34
//         interest  5 % on 10.339,81 x 365 / 365           = 516,99
//   1998: 108,1 / 106,5 -> 1,5023 %  on 10.339,81          = 155,33
//         interest  5 % on 10.495,14                       = 524,76
//   1999: 110,4 / 108,1 -> 2,1277 %  on 10.495,14          = 223,31
//         interest 2,5 % on 10.718,45                      = 267,96
TEST_F(TassiLegge, LegalInterestOf1997IsAtFivePercentInAValueCreditRevaluedYearByYear)
{
    CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
    CaricaDatiTabella(*db, QStringLiteral("CoefficientiDiCorrezione"));
    apri(QStringLiteral("10000"), QStringLiteral("15031996"), QStringLiteral("31121999"), [this](int p) {
        if (p == 4)
            u->clic(4, 1); // "Credito di valore": revaluation via via, legal rate
    });
    ASSERT_EQ(u->passo(), 35);
    ASSERT_EQ(w->guida().g.righe[12].valore, QStringLiteral("Via-via"));
    calcola();
    struct Atteso {
        const char *dal, *al;
        double tasso, interessi;
    };
    const Atteso attesi[] = {{"15-03-1996", "31-12-1996", 10, 814.76},
                             {"31-12-1996", "31-12-1997", 5, 516.99},
                             {"31-12-1997", "31-12-1998", 5, 524.76},
                             {"31-12-1998", "31-12-1999", 2.5, 267.96}};
    QList<Atteso> trovati;
    for (const RisultatoMovimento &m : MovimentiCalcolati) {
        if (m.GiorniPeriodo == 0)
            continue; // the rows of one day
        for (const Atteso &a : attesi)
            if (m.DataInizioPeriodo == QDate::fromString(QString::fromLatin1(a.dal), QStringLiteral("dd-MM-yyyy")) &&
                m.DataMovimento == QDate::fromString(QString::fromLatin1(a.al), QStringLiteral("dd-MM-yyyy"))) {
                EXPECT_DOUBLE_EQ(m.TassoApplicato, a.tasso) << a.dal;
                EXPECT_NEAR(m.InteressiPeriodo, a.interessi, 1e-9) << a.dal;
                trovati << a;
            }
    }
    EXPECT_EQ(trovati.size(), 4);
    EXPECT_NEAR(w->dblTotInt, 814.76 + 516.99 + 524.76 + 267.96, 1e-9);
}
