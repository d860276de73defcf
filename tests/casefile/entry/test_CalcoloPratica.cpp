// The compute of the case window as the user reaches it: what the results
// tab and the messages show of the computation's warnings.

#include "FinestraPratica.h"

#include <QTableWidget>

namespace
{

class CalcoloPratica : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
        AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    }
    void TearDown() override
    {
        AgganciDatiPratica::messaggioCategorie = {};
        FinestraPratica::TearDown();
    }
    // A threshold of a category (16: "Crediti personali") for one quarter, as
    // the thresholds table holds it.
    void soglia(int id, const QDate &dal, const QDate &al, double tasso, int categoria = 16)
    {
        db->Execute(QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, "
                                   "IDCategoriaOperazione, ImportoMinimo, ImportoMassimo, TassoMedio, "
                                   "TassoSoglia, Causale, TassoAuto, ValutaOriginaria) "
                                   "VALUES (?, ?, ?, ?, 0, 999999999, ?, ?, ?, True, ?);"),
                    {dao::Variant(qint64(id)), dao::Variant(dal), dao::Variant(al),
                     dao::Variant(qint64(categoria)), dao::Variant(tasso / 1.5),
                     dao::Variant(tasso), dao::Variant(QStringLiteral("Crediti personali")),
                     dao::Variant(QStringLiteral("E"))});
    }
    // Steps 32 to 34: the usury check on the category named.
    static void controlloUsura(DatiPratica &w, Utente &u, const QString &categoria)
    {
        u.finoA(32);
        ASSERT_EQ(u.passo(), 32);
        u.clic(32, 0);
        u.finoA(34);
        ASSERT_EQ(u.passo(), 34);
        auto *categorie = w.findChild<QTableWidget *>(QStringLiteral("grdCategorie"));
        for (int r = 0; r < categorie->rowCount(); ++r)
            if (categorie->item(r, 1)->text() == categoria)
                categorie->setCurrentCell(r, 1);
        u.avanti();
        ASSERT_EQ(u.passo(), 35);
    }
    QLabel *avvisiRisultati(DatiPratica &w) { return w.findChild<QLabel *>(QStringLiteral("lblAvvisiCalcolo")); }
};

} // namespace

TEST_F(CalcoloPratica, QuartersWithoutAThresholdAreListedAfterTheComputationAndOnTheResultsTab)
{
    // The case's category has thresholds for the first three quarters of
    // 2021; the fourth is published for another category only.
    soglia(1, QDate(2021, 1, 1), QDate(2021, 3, 31), 18);
    soglia(2, QDate(2021, 4, 1), QDate(2021, 6, 30), 18);
    soglia(3, QDate(2021, 7, 1), QDate(2021, 9, 30), 18);
    soglia(4, QDate(2021, 10, 1), QDate(2021, 12, 31), 12, 3);
    DatiPratica w;
    w.strStato = QStringLiteral("Nuovo");
    ASSERT_TRUE(w.Carica());
    mostra(w);
    Utente u(w);
    u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
    u.altriTassi(1);
    u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("10"));
    controlloUsura(w, u, QStringLiteral("Crediti personali"));
    w.cmdTab[1]->click();
    ASSERT_EQ(w.schedaCorrente(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    dialoghi.testi.clear();
    w.cmdMenu_Nuovo[11]->click();
    ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(w.schedaCorrente(), 2);

    // 10% is under every threshold: the four quarters of the usury periods,
    // 90 (the first day counted), 91, 92 and 92 days, make the whole year:
    // 10,000 x 10% x 365 / 365 = 1,000.00.
    EXPECT_NEAR(w.dblTotInt, 1000.0, 1e-6);

    // One message after the computation lists the warning, and the results
    // tab keeps it in view.
    const QStringList &avvisi = w.contestoCalcolo().avvisi;
    ASSERT_EQ(avvisi.size(), 1);
    EXPECT_TRUE(avvisi[0].contains(QStringLiteral("4° trimestre 2021"))) << avvisi[0].toStdString();
    EXPECT_FALSE(avvisi[0].contains(QStringLiteral("3° trimestre 2021"))) << avvisi[0].toStdString();
    ASSERT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(dialoghi.testi[0],
              QStringLiteral("Il calcolo è stato eseguito con questa avvertenza:\n\n- ") + avvisi[0]);
    QLabel *l = avvisiRisultati(w);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(l->text().contains(avvisi[0].toHtmlEscaped())) << l->text().toStdString();

    // Once the thresholds are all there, the next computation has nothing
    // to say and the tab shows no warning left from the one before.
    soglia(5, QDate(2021, 10, 1), QDate(2021, 12, 31), 18);
    soglia(6, QDate(2022, 1, 1), QDate(2022, 3, 31), 18);
    w.cmdTab[1]->click();
    dialoghi.testi.clear();
    w.cmdMenu_Nuovo[11]->click();
    ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(w.contestoCalcolo().avvisi.isEmpty());
    EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    EXPECT_FALSE(avvisiRisultati(w)->isVisible());
    EXPECT_NEAR(w.dblTotInt, 1000.0, 1e-6);
}
