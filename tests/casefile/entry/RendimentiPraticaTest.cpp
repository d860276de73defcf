// Greater damage measured on the yields, as an office meets it: the months
// the table lacks are typed in through the menu item "Aggiornamento manuale
// tassi legali e speciali" → "Tasso di rendimento dei BOT" (or "… dei titoli
// di Stato"), in its real window, and the case window computes on them.
//
// The cases run on 36.500,00 at a 365-day year with the first day not
// productive: a net yield of y % earns y euro a day, which keeps the hand
// computations short.

#include "CasoGuidato.h"

#include "ProspettiLetti.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/word/SessioneWord.h"
#include "tables/ui/ManutenzioneTassi.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

// The two yields the greater damage is measured on: the rate code of the
// menu item that fills it, the option of step 6, the tables its supplied
// rows come in and the texts of its note and warning.
struct Rendimento {
    const char *nome;
    int codice;
    int opzione;
    QStringList tabelle;
    QString etichetta;
    QString avviso;
};

const QList<Rendimento> &Rendimenti()
{
    static const QList<Rendimento> r = {
        {"BOT", 2, 3, {QStringLiteral("Tassi_Originali_BOT"), QStringLiteral("Rendimento_BOT")},
         QStringLiteral("Il tasso di rendimento netto dei BOT (durata annuale)"),
         QStringLiteral("Il tasso di rendimento netto dei BOT del mese di novembre 2026 non è ancora pubblicato: "
                        "è stato usato quello del mese di ottobre 2026 (3,500%)")},
        {"Rendistato", 3, 2, {QStringLiteral("Rendistato")},
         QStringLiteral("Il tasso di rendimento netto dei Titoli di Stato (Rendistato pluriennali)"),
         QStringLiteral("Il tasso di rendimento netto dei titoli di Stato (Rendistato) del mese di novembre 2026 "
                        "non è ancora pubblicato: è stato usato quello del mese di ottobre 2026 (3,500%)")},
    };
    return r;
}

class RendimentiPratica : public CasoGuidato
{
  protected:
    void SetUp() override
    {
        CasoGuidato::SetUp();
        // The greater damage reads the cost of living with every yield.
        CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
        principale.setCentralWidget(new QMdiArea(&principale));
        principale.resize(1000, 700);
    }
    // A supplied row, as the data bring it.
    void fornito(const QStringList &tabelle, const char *data, double lordo, double netto)
    {
        for (const QString &t : tabelle)
            db->Execute(QStringLiteral("INSERT INTO %1 (Data, Lordo, Imposta, Netto, Chiave) "
                                       "VALUES (?, ?, 12.5, ?, \"VESTRO\");")
                            .arg(t),
                        {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
                         dao::Variant::currency(lordo), dao::Variant::currency(netto)});
    }
    // A yield typed in as the user does: the menu item's window, "Nuovo",
    // the date, the gross yield and the tax typed, "Registra"; a date before
    // the newest one is confirmed when asked.
    void inserisci(int codice, const QString &data, const QString &lordo, const QString &imposta)
    {
        principale.show();
        tabelle::ApriManutenzioneTassi(&principale, codice);
        // The window stays open among the main window's children, as a user
        // leaves it between one month and the next.
        auto *area = qobject_cast<QMdiArea *>(principale.centralWidget());
        ASSERT_EQ(area->subWindowList().size(), 1);
        auto *w = qobject_cast<tabelle::AggTassi *>(area->subWindowList().first()->widget());
        ASSERT_TRUE(w);
        ASSERT_EQ(w->intElemento, codice);
        const auto altro = dialoghi.altro;
        const int risposta = dialoghi.risposta;
        dialoghi.risposta = QMessageBox::Yes;
        bool registrato = false;
        dialoghi.altro = [&](QDialog &d) {
            auto *r = qobject_cast<tabelle::AggTasso_Rend *>(&d);
            if (!r)
                return altro(d);
            r->show();
            r->activateWindow();
            r->txtData->setFocus();
            QTest::keyClicks(r->txtData, QString(data).remove(QLatin1Char('-')));
            r->txtLordo->setFocus(); // leaving the date box checks it
            QTest::keyClicks(r->txtLordo, lordo);
            r->txtImposta->setFocus();
            QTest::keyClicks(r->txtImposta, imposta);
            QTest::mouseClick(r->cmdMenu[0], Qt::LeftButton);
            registrato = r->result() == QDialog::Accepted;
            return r->result();
        };
        QTest::mouseClick(w->cmdMenu[0], Qt::LeftButton);
        dialoghi.altro = altro;
        dialoghi.risposta = risposta;
        EXPECT_TRUE(registrato) << dialoghi.testi.join(QLatin1Char('|')).toStdString();
        bool mostrato = false;
        for (int riga = 0; riga < w->grdTassi_Rend->rowCount(); ++riga)
            mostrato = mostrato || w->grdTassi_Rend->Testo(riga, 0) == data;
        EXPECT_TRUE(mostrato) << data.toStdString();
    }
    // A new case of 36.500,00 from `inizio` to `fine` with the greater damage
    // measured on the yield of step 6's `opzione`, computed; `uso` runs on
    // the open window after the computation.
    bool calcolaMaggiorDanno(const QString &inizio, const QString &fine, int opzione,
                             const std::function<void()> &uso, bool riesce = true)
    {
        nuovaTestata();
        db->Execute(QStringLiteral("DELETE * FROM Dati;"));
        db->Execute(QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
                    {dao::Variant(PraticaCorrente.Chiave)});
        dialoghi.testi.clear();
        domande.clear();
        return apri(
            QStringLiteral("36500"), inizio, fine,
            [&](int p) {
                if (p == 5)
                    u->clic(5, 1); // the first day bears no interest
                if (p == 6)
                    u->clic(6, opzione);
            },
            [&] {
                ASSERT_EQ(u->passo(), 35) << (dialoghi.testi + domande).join('|').toStdString();
                if (riesce)
                    calcola();
                else
                    w->cmdTab[2]->click();
                uso();
            });
    }
    bool avvisato(const QString &parte) const
    {
        for (const QString &t : dialoghi.testi + domande)
            if (t.contains(parte))
                return true;
        return false;
    }
    static QString nota()
    {
        for (const RisultatoMovimento &m : std::as_const(MovimentiCalcolati))
            if (!m.NotaMovimento.isEmpty())
                return m.NotaMovimento;
        return QString();
    }

    QMainWindow principale;
};

} // namespace

// September and October 2026 are supplied (net 3,00 % and 3,50 %), November
// is not yet. A case from 01-09-2026 to 20-11-2026: 30 days of September, 31
// of October and 19 of November, against the legal interest at 1,6 %:
// 36.500 × 1,6 % × 80 / 365 = 128,00.
//   before: October's yield runs on through November, with a warning:
//           30 × 3 + 31 × 3,5 + 19 × 3,5 = 90 + 108,50 + 66,50 = 265,00;
//   after November is typed in (gross 4,8 %, tax 12,5 %: net 4,8 − 0,6 = 4,2):
//           90 + 108,50 + 19 × 4,2 = 278,30, and no warning.
TEST_F(RendimentiPratica, AYieldTypedInThroughItsWindowIsTheOneTheGreaterDamageUses)
{
    for (const Rendimento &r : Rendimenti()) {
        SCOPED_TRACE(r.nome);
        fornito(r.tabelle, "01-09-2026", 3.4286, 3.0);
        fornito(r.tabelle, "01-10-2026", 4.0, 3.5);
        ASSERT_TRUE(calcolaMaggiorDanno(QStringLiteral("01092026"), QStringLiteral("20112026"), r.opzione, [&] {
            EXPECT_TRUE(avvisato(r.avviso)) << (dialoghi.testi + domande).join('|').toStdString();
            EXPECT_EQ(nota(), r.etichetta + QStringLiteral(" nel periodo è pari a €. 265,00, importo che è superiore "
                                                          "agli interessi (€. 128,00) ed il \"maggior danno\" è pari "
                                                          "al differenziale di €. 137,00"));
        }));

        inserisci(r.codice, QStringLiteral("01-11-2026"), QStringLiteral("4,8"), QStringLiteral("12,5"));

        ASSERT_TRUE(calcolaMaggiorDanno(QStringLiteral("01092026"), QStringLiteral("20112026"), r.opzione, [&] {
            EXPECT_FALSE(avvisato(QStringLiteral("non è ancora pubblicato")))
                << (dialoghi.testi + domande).join('|').toStdString();
            EXPECT_EQ(nota(), r.etichetta + QStringLiteral(" nel periodo è pari a €. 278,30, importo che è superiore "
                                                          "agli interessi (€. 128,00) ed il \"maggior danno\" è pari "
                                                          "al differenziale di €. 150,30"));
        }));
    }
}

// The supplied BOT yields begin in February 2002: a case from 1995 to 2000
// stops, at the choice and at the computation, naming the months and the
// menu item where they are typed in; months of 1995 typed in there (each
// before the newest, confirmed) are the ones the case then computes on.
// 15-01-1995 to 20-03-1995, net yields 7,0 % (gross 8,0), 7,7 % (8,8) and
// 8,4 % (9,6): 17 × 7 + 28 × 7,7 + 19 × 8,4 = 119 + 215,60 + 159,60 =
// 494,20, against the legal interest at 10 %: 36.500 × 10 % × 64 / 365 =
// 640,00, so no greater damage.
TEST_F(RendimentiPratica, A1995CaseNamesWhereItsYieldsAreTypedInAndComputesOnThem)
{
    CaricaDatiTabella(*db, QStringLiteral("Tassi_Originali_BOT"));
    CaricaDatiTabella(*db, QStringLiteral("Rendimento_BOT"));
    const QString dove = QStringLiteral("I rendimenti si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                                        "\"Aggiornamento manuale tassi legali e speciali\" → \"Tasso di rendimento "
                                        "dei BOT\".");
    ASSERT_TRUE(calcolaMaggiorDanno(QStringLiteral("01031995"), QStringLiteral("31122000"), 3, [&] {
        EXPECT_TRUE(avvisato(QStringLiteral("La tabella dei rendimenti dei BOT non copre il periodo della pratica: "
                                            "manca il rendimento dei mesi da marzo 1995 a dicembre 2000, e il maggior "
                                            "danno sui rendimenti non si potrà calcolare. ") +
                             dove))
            << (dialoghi.testi + domande).join('|').toStdString();
        EXPECT_TRUE(avvisato(QStringLiteral("La tabella dei rendimenti dei BOT non ha il rendimento dei mesi da marzo "
                                            "1995 a dicembre 2000: il maggior danno sui rendimenti non si può "
                                            "calcolare. ") +
                             dove))
            << (dialoghi.testi + domande).join('|').toStdString();
        EXPECT_FALSE(avvisato(QStringLiteral("Errore #")));
    }, false));

    inserisci(2, QStringLiteral("01-01-1995"), QStringLiteral("8"), QStringLiteral("12,5"));
    EXPECT_TRUE(avvisato(tabelle::MsgDataAnteriore)) << "a month before the newest is asked for, and taken";
    inserisci(2, QStringLiteral("01-02-1995"), QStringLiteral("8,8"), QStringLiteral("12,5"));
    inserisci(2, QStringLiteral("01-03-1995"), QStringLiteral("9,6"), QStringLiteral("12,5"));

    ASSERT_TRUE(calcolaMaggiorDanno(QStringLiteral("15011995"), QStringLiteral("20031995"), 3, [&] {
        EXPECT_FALSE(avvisato(QStringLiteral("rendiment"))) << (dialoghi.testi + domande).join('|').toStdString();
        EXPECT_EQ(nota(), QStringLiteral("Il tasso di rendimento netto dei BOT (durata annuale) nel periodo è pari "
                                         "a €. 494,20, importo che è inferiore agli interessi legali maturati "
                                         "(€. 640,00) e non vi è il \"maggior danno\""));
    }));
}

// The same case, October's yield running on through November: the detail
// tab and the analytic statement on both routes say what the yields gave
// in the period, where a revalued case shows its ISTAT indexes, and call the
// residue a greater damage. One period (01-09-2026 to 20-11-2026):
//   yields   30 × 3 + 31 × 3,5 + 19 × 3,5 = 265,00
//   interest 36.500 × 1,6 % × 80 / 365    = 128,00
//   greater damage 265,00 − 128,00        = 137,00, all of it residual.
TEST_F(RendimentiPratica, TheDetailedStatementShowsWhatTheYieldsMeasured)
{
    RegistraRisultatiPratica();
    SessioneWord sessione;
    for (const Rendimento &r : Rendimenti()) {
        SCOPED_TRACE(r.nome);
        fornito(r.tabelle, "01-09-2026", 3.4286, 3.0);
        fornito(r.tabelle, "01-10-2026", 4.0, 3.5);
        const QString serie = r.codice == 2
                                  ? QStringLiteral("Rendimento netto dei BOT (durata annuale)")
                                  : QStringLiteral("Rendimento netto dei Titoli di Stato (Rendistato "
                                                   "pluriennali)");
        const QString misura = serie + QStringLiteral(" nel periodo = 265,00");
        ASSERT_TRUE(
            calcolaMaggiorDanno(QStringLiteral("01092026"), QStringLiteral("20112026"), r.opzione, [&] {
                ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << (dialoghi.testi + domande).join('|').toStdString();
                // The detail tab, the period's page.
                w->cmdTab[3]->click();
                ASSERT_EQ(w->schedaCorrente(), 3);
                SchedaDettaglio *d = SchedaDettaglioDi(*w);
                ASSERT_TRUE(d);
                d->MostraMovimento(0);
                QStringList visti;
                for (QLabel *l : d->findChildren<QLabel *>())
                    if (l->isVisibleTo(d) && !l->text().isEmpty())
                        visti << l->text();
                const QString schermo = visti.join('\n');
                EXPECT_TRUE(visti.contains(misura)) << schermo.toStdString();
                EXPECT_TRUE(visti.contains(QStringLiteral("Maggior danno residuo"))) << schermo.toStdString();
                EXPECT_FALSE(schermo.contains(QStringLiteral("ISTAT:"))) << schermo.toStdString();
                EXPECT_FALSE(schermo.contains(QStringLiteral("INDICI ISTAT"))) << schermo.toStdString();
                EXPECT_FALSE(schermo.contains(QStringLiteral("Rivalutazione residua")))
                    << schermo.toStdString();
                // The analytic statement, on the preview's route and the word processor's.
                const QList<lettura::ProspettiLetti> p = lettura::LeggiProspetti(*w, dir, sessione.ambiente);
                ASSERT_EQ(p.size(), 2);
                for (int via = 0; via < 2; ++via) {
                    SCOPED_TRACE(via == 0 ? "preview" : "word processor");
                    const QString t = lettura::testoDi(p[via].analitico);
                    EXPECT_TRUE(t.contains(misura)) << t.toStdString();
                    // The line of a caption, with its figures.
                    const auto riga = [&t](const QString &didascalia) {
                        for (const QString &l : t.split('\n'))
                            if (l.contains(didascalia))
                                return l;
                        return QString();
                    };
                    EXPECT_TRUE(riga(QStringLiteral("B) MAGGIOR DANNO")).contains(QStringLiteral("137,00")))
                        << t.toStdString();
                    EXPECT_TRUE(
                        riga(QStringLiteral("Maggior danno residuo")).contains(QStringLiteral("137,00")))
                        << t.toStdString();
                    // ("RENDISTATO", the case's answer 7, holds the letters too.)
                    EXPECT_FALSE(t.contains(QStringLiteral("ISTAT:"))) << t.toStdString();
                    EXPECT_FALSE(t.contains(QStringLiteral("INDICI ISTAT"))) << t.toStdString();
                    EXPECT_FALSE(t.contains(QStringLiteral("Rivalutazione residua"))) << t.toStdString();
                }
            }));
    }
}
