// The compute of the case window as the user reaches it: the statement it
// runs on follows every answer it depends on, the end date moved from the
// grid and the bands viewed from the chooser of tables included; what the
// results tab and the messages show of the computation's warnings.

#include "FinestraPratica.h"
#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "common/ui/TastiFunzione.h"
#include "platform/grid/SpreadGrid.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/SupportoTabelle.h"
#include "tables/ui/Tabelle.h"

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
                     dao::Variant(qint64(categoria)), dao::Variant(tasso / 1.5), dao::Variant(tasso),
                     dao::Variant(QStringLiteral("Crediti personali")), dao::Variant(QStringLiteral("E"))});
    }
    // Steps 32 to 34: the usury check on the category named.
    static void controlloUsura(Utente &u, const QString &categoria)
    {
        ASSERT_NO_FATAL_FAILURE(u.controlloUsura());
        u.categoria(categoria);
        u.avanti();
        ASSERT_EQ(u.passo(), 35);
    }
    QLabel *avvisiRisultati(DatiPratica &w)
    {
        return w.findChild<QLabel *>(QStringLiteral("lblAvvisiCalcolo"));
    }

    // The user's keys, each to the widget that has the focus.
    static QWidget *fuoco(QWidget &w)
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    }
    static void scrivi(QWidget &w, const QString &testo)
    {
        for (QChar c : testo)
            QTest::keyClick(fuoco(w), c.toLatin1());
    }
    static void tasto(QWidget &w, int k, int volte = 1)
    {
        for (int i = 0; i < volte; ++i) {
            QTest::keyClick(fuoco(w), Qt::Key(k));
            QCoreApplication::processEvents();
        }
    }
    // "Sì" to moving the end date, then "Conferma" on the date the
    // correction window proposes.
    void confermaNuovaDataFinale()
    {
        dialoghi.risposta = QMessageBox::Yes;
        dialoghi.altro = [](QDialog &d) {
            auto *c = qobject_cast<CorrezioneDataFinale *>(&d);
            if (!c)
                return int(QDialog::Rejected);
            c->Carica();
            QTest::mouseClick(c->cmdMenu, Qt::LeftButton);
            return c->result();
        };
    }
    // 100,000.00 euro at a fixed 10% from 01-01-2021 to 31-12-2022, interest
    // capitalised every 31 December, on to the movements.
    static void capitalizzazioneAnnuale(DatiPratica &w, Utente &u)
    {
        u.importiEDate(QStringLiteral("100000"), QStringLiteral("01012021"), QStringLiteral("31122022"));
        u.tassoFisso(QStringLiteral("10"));
        u.finoA(31);
        ASSERT_EQ(u.passo(), 31);
        u.clic(31, 3); // "Annuale (31 dic)"
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
    }
    // A payment of 1,000.00 to interest typed on row 2 of the grid, the
    // rates as the grid offers them.
    void pagamento(DatiPratica &w, const QString &cifreData)
    {
        SpreadGrid &g = *w.griglia();
        g.setActiveCell(2, 1);
        scrivi(w, cifreData);
        tasto(w, Qt::Key_Tab); // the type: a payment
        tasto(w, Qt::Key_Tab, 2);
        scrivi(w, QStringLiteral("1000"));
        tasto(w, Qt::Key_Tab, 4); // the amount, the imputation, the two rates
        ASSERT_EQ(g.text(2, 4), QStringLiteral("-1.000,00"));
    }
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
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.tassoFisso(QStringLiteral("10"));
        controlloUsura(u, QStringLiteral("Crediti personali"));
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

        // One message after the computation lists the warnings, and the results
        // tab keeps them in view: the usury check's outcome first (the agreed
        // rate, no breach, the quarter not checked), then the quarter without
        // a threshold.
        const QStringList avvisi = w.contestoCalcolo().avvisi;
        ASSERT_EQ(avvisi.size(), 3) << avvisi.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(avvisi[0], QStringLiteral("Tasso alla stipula (01-01-2021) 10,0000% — soglia 18,0000%: nessuna "
                                            "usura originaria."));
        EXPECT_EQ(avvisi[1], QStringLiteral("Nessun superamento del tasso-soglia nei periodi controllati (non "
                                            "controllati: 4° trimestre 2021)."));
        EXPECT_TRUE(avvisi[2].contains(QStringLiteral("4° trimestre 2021"))) << avvisi[2].toStdString();
        EXPECT_FALSE(avvisi[2].contains(QStringLiteral("3° trimestre 2021"))) << avvisi[2].toStdString();
        ASSERT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(dialoghi.testi[0], QStringLiteral("Il calcolo è stato eseguito con queste avvertenze:\n\n- ") +
                                         avvisi.join(QStringLiteral("\n\n- ")));
        QLabel *l = avvisiRisultati(w);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isVisible());
        for (const QString &a : avvisi)
            EXPECT_TRUE(l->text().contains(a.toHtmlEscaped())) << l->text().toStdString();

        // Once the thresholds are all there, the next computation has only the
        // check's outcome to say, and the tab keeps nothing of the one before.
        soglia(5, QDate(2021, 10, 1), QDate(2021, 12, 31), 18);
        soglia(6, QDate(2022, 1, 1), QDate(2022, 3, 31), 18);
        w.cmdTab[1]->click();
        dialoghi.testi.clear();
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(w.contestoCalcolo().avvisi,
                  (QStringList{avvisi.value(0), QStringLiteral("Nessun superamento del tasso-soglia nei periodi "
                                                               "controllati.")}));
        EXPECT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(avvisiRisultati(w)->text().contains(QStringLiteral("4° trimestre 2021")));
        EXPECT_NEAR(w.dblTotInt, 1000.0, 1e-6);
    }));
}

TEST_F(CalcoloPratica, AnEndDateMovedFromTheGridComputesOnTheStatementOfTheNewPeriod)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        capitalizzazioneAnnuale(w, u);

        // A payment after the end date: "Sì", and the correction window's
        // "Conferma" on the date it proposes.
        confermaNuovaDataFinale();
        pagamento(w, QStringLiteral("30062024"));
        EXPECT_TRUE(dialoghi.contiene(QStringLiteral("Correzione della data finale del conteggio")))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        ASSERT_EQ(w.guida().c.txtDataFine, QStringLiteral("30-06-2024"));
        EXPECT_TRUE(w.griglia()->text(2, 6).startsWith(QStringLiteral("10,0")))
            << w.griglia()->text(2, 6).toStdString();
        dialoghi.testi.clear();
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // Capitalised on each 31 December of the new period, 31-12-2023 too:
        //   01-01-2021 → 31-12-2021  364 days + the first: 100,000 x 10% = 10,000.00 → 110,000.00
        //   31-12-2021 → 31-12-2022  365 days:             110,000 x 10% = 11,000.00 → 121,000.00
        //   31-12-2022 → 31-12-2023  365 days:             121,000 x 10% = 12,100.00 → 133,100.00
        //   31-12-2023 → 30-06-2024  182 days: 133,100 x 10% x 182 / 365 = 6,636.7671 → 6,636.77
        // interest 39,736.77; less the payment, 138,736.77 due. Without the
        // 2023 row the last period ran 547 days at 121,000 (18,133.42): 39,133.42.
        EXPECT_NEAR(w.dblTotInt, 39736.77, 1e-6);
        const QVector<RisultatoMovimento> &r = *w.contestoCalcolo().movimenti;
        ASSERT_GE(r.size(), 2);
        EXPECT_NEAR(r.at(r.size() - 2).ResiduoComplessivo, 138736.77, 1e-6);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // A quick calculator opened from the window empties the statement for
        // its own use; the next computation still has the case's.
        AgganciDatiPratica::rivalutazioneModale = [](QWidget *) {
            dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        };
        w.cmdTab[1]->click();
        QTest::keyClick(&w, Qt::Key_F11);
        AgganciDatiPratica::rivalutazioneModale = {};
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_NEAR(w.dblTotInt, 39736.77, 1e-6);
    }));
}

namespace
{

// The band editor run by the test's dialog runner: shown, so that its boxes
// take clicks and keys as they do for the user.
void mostraDialogo(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    (void)QTest::qWaitForWindowActive(&d);
}

void scriviInCasella(QLineEdit *box, const QString &testo)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : testo)
        QTest::keyClick(box, c.toLatin1());
}

} // namespace

TEST_F(CalcoloPratica, BandsViewedFromTheChooserOfTablesAreTheCasesAndStay)
{
    // As the start-up wiring connects F8 and the chooser's band choices.
    tabelle::RegistraTabelle();
    tabelle::RegistraScaglioni([](QWidget *padre) { return FinestraPraticaDi(padre) != nullptr; },
                               [](QWidget *padre, bool debitore) {
                                   if (DatiPratica *f = FinestraPraticaDi(padre))
                                       f->ApriScaglioni(debitore);
                               });
    // What the user sees in the band editor each time it opens, and does.
    struct Editor {
        QString dal, al, termina;
        QStringList righe;
    };
    QList<Editor> visti;
    std::function<void(Scaglioni &)> nellEditor;
    dialoghi.altro = [&](QDialog &d) {
        if (auto *s = qobject_cast<Scaglioni *>(&d)) {
            mostraDialogo(d);
            Editor e{s->txtDal->text(), s->txtAl->text(), s->cmdTermina->text(), {}};
            for (int r = 0; r < s->grdScaglioni->rowCount(); ++r) {
                QStringList celle;
                for (int c = 0; c < s->grdScaglioni->columnCount(); ++c)
                    celle << (s->grdScaglioni->item(r, c) ? s->grdScaglioni->item(r, c)->text() : QString());
                e.righe << celle.join(QLatin1Char('|'));
            }
            visti << e;
            if (nellEditor)
                nellEditor(*s);
            d.hide();
            return d.result();
        }
        if (auto *c = qobject_cast<tabelle::SceltaTassiDaVisualizzare *>(&d)) {
            // "Tasso creditore variabile a scaglioni indicati dall'utente", OK.
            EXPECT_TRUE(c->optTasso[15]->isEnabled());
            c->optTasso[15]->setChecked(true);
            QTest::mouseClick(c->cmdOK, Qt::LeftButton);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };

    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        // Step 16, tiered bands: the editor opens and the user types one band,
        // 5% on any amount over the whole case.
        nellEditor = [](Scaglioni &s) {
            scriviInCasella(s.txtAl, QStringLiteral("31122021"));
            QTest::mouseClick(s.cmdSenzaMassimo[0], Qt::LeftButton);
            scriviInCasella(s.txtTasso[0], QStringLiteral("5"));
            QTest::mouseClick(s.cmdTermina, Qt::LeftButton);
        };
        u.altriTassi(2);
        u.avanti();
        ASSERT_EQ(visti.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        ASSERT_EQ(conta(QStringLiteral("Scaglioni")), 1);
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // F8 on the movements, the creditor bands, OK: the editor the step
        // opened, with the case's dates and its band; ended at once.
        nellEditor = [](Scaglioni &s) { QTest::mouseClick(s.cmdTermina, Qt::LeftButton); };
        QTest::keyClick(w.griglia(), Qt::Key_F8);
        ASSERT_EQ(visti.size(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(visti[1].termina, visti[0].termina);
        EXPECT_FALSE(visti[1].termina.isEmpty());
        EXPECT_EQ(visti[0].dal, QStringLiteral("01-01-2021")); // the case's start
        EXPECT_EQ(visti[1].dal, QStringLiteral("01-01-2022")); // the day after the stored band
        EXPECT_EQ(visti[1].righe, QStringList{QStringLiteral(
                                      "1|01-01-2021|31-12-2021|€. 0,01|€. 999.999.999.999,99|5,00|E")});
        EXPECT_EQ(conta(QStringLiteral("Scaglioni")), 1);

        // And the case computes on it: 10,000 x 5% over the 365 days of 2021
        // (364 and the first) = 500.00.
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_NEAR(w.dblTotInt, 500.0, 1e-6);

        tabelle::RegistraScaglioni({}, {});
        RegistraSceltaTassiDaVisualizzare({});
    }));
}

TEST_F(CalcoloPratica, OutsideACaseWindowTheChooserOffersNoBands)
{
    tabelle::RegistraScaglioni([](QWidget *padre) { return FinestraPraticaDi(padre) != nullptr; },
                               [](QWidget *, bool) { ADD_FAILURE() << "band editor opened"; });
    QWidget principale;
    tabelle::SceltaTassiDaVisualizzare s(&principale);
    EXPECT_FALSE(s.optTasso[15]->isEnabled());
    EXPECT_FALSE(s.optTasso[16]->isEnabled());
    tabelle::RegistraScaglioni({}, {});
}
