// A Euribor case whose sampling day has no fixing, read as the user reads it:
// the rate beside the family at step 17, the summary row that heads the three
// reports, the reports themselves on both routes and the warnings of the
// computation. A holiday names the fixing day used; "ultima quotazione" is
// said of a maturity no longer published, and of nothing else; the months
// after the latest fixing of the table are said first, in a sentence of their
// own.

#include "CasoGuidato.h"

#include "ProspettiLetti.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/ui/Messaggi.h"

#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>

namespace
{

using namespace lettura;

// The supplied fixings (Tas_Euribor360) have no row on holidays, and "2
// mesi" is no longer published after 30-11-2018 (the table goes on with the
// other maturities); the table ends on 04-05-2026. The user takes the
// maturity `scadenza` on the first day of each month.
//   "2 mesi" from 01-01-2016: 1 January is a holiday, the fixing of
//     31-12-2015 (-0,165 %) is used; the maturity is published all through
//     2016.
//   "2 mesi" from 01-12-2018, a Saturday: the maturity's last fixing,
//     30-11-2018 (-0,336 %), is used for December and January, and no later
//     one exists.
//   "1 mese" from 01-01-2025: the latest fixing before 1 January is that of
//     30-12-2024 (2,867 %); the months after May 2026 take the table's
//     latest fixing, 04-05-2026.
struct CasoQuotazione {
    const char *nome, *scadenza, *inizio, *fine;
    const char *nota;       // beside the quotation at step 17
    const char *voce;       // beside the rate the case runs at, in item 18 and on paper
    const char *primaFrase; // the first warning's first sentence
    const char *sottoZero;  // the warning of the quotations below zero, if any
    bool ultimaQuotazione;  // "ultima quotazione" is said (the maturity is no longer published)
    const char *assente;    // a text that must not appear anywhere
    // `voce` and `sottoZero` as the reports print them, every rate as their
    // rate column says it.
    const char *voceStampata, *sottoZeroStampato;
};
void PrintTo(const CasoQuotazione &c, std::ostream *os)
{
    *os << c.nome;
}

// A case window whose Euribor options window opens as the program opens it;
// the user takes `scadenza` on the first day of each month.
class EuriborGuidato : public CasoGuidato
{
  protected:
    void SetUp() override
    {
        CasoGuidato::SetUp();
        RegistraRisultatiPratica();
        db->BeginTrans();
        CaricaDatiTabella(*db, QStringLiteral("Tas_Euribor360"));
        db->CommitTrans();
        CollegaOpzioniEuribor();
        // The options window: the maturity of the case on the first day of
        // each month, confirmed.
        rispondiOpzioniEuribor([this] { return SceltaEuribor{scadenza, QStringLiteral("1° giorno di ogni mese")}; });
    }
    void TearDown() override
    {
        AgganciDatiPratica::opzioniEuribor = {};
        CasoGuidato::TearDown();
    }
    // Steps 15 to 17: "Altri tassi", variable, Euribor.
    std::function<void(int)> euribor()
    {
        return [this](int p) {
            if (p == 15)
                u->clic(15, 1);
            if (p == 16)
                u->clic(16, 0);
            if (p == 17)
                u->lista(false)->setCurrentRow(11);
        };
    }

    QString scadenza = QStringLiteral("6 mesi");
    SessioneWord sessione;
};

class QuotazioneEuribor : public EuriborGuidato, public ::testing::WithParamInterface<CasoQuotazione>
{
  protected:
    void SetUp() override
    {
        scadenza = QString::fromLatin1(GetParam().scadenza);
        EuriborGuidato::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(
    TassiLegge, QuotazioneEuribor,
    ::testing::Values(
        CasoQuotazione{
            "HolidayOfAMaturityStillPublished", "2 mesi", "01012016", "31122016",
            " (quotazione del 31-12-2015)",
            " (quotazione del 31-12-2015: -0,165%, sostituita dal tasso zero)",
            "Tasso Euribor a 2 mesi (360 giorni) non quotato nel giorno di rilevazione: per gennaio "
            "2016 è applicata la quotazione del 31-12-2015, ",
            "Tasso Euribor a 2 mesi (360 giorni) inferiore a zero per gennaio-dicembre 2016: in quei mesi si "
            "applica il tasso zero (0,000%) in luogo della quotazione.",
            false, "disponibile fino al", " (quotazione del 31-12-2015: -0,1650%, sostituita dal tasso zero)",
            "Tasso Euribor a 2 mesi (360 giorni) inferiore a zero per gennaio-dicembre 2016: in quei mesi si "
            "applica il tasso zero (0,0000%) in luogo della quotazione."},
        CasoQuotazione{
            "MaturityNoLongerPublished", "2 mesi", "01122018", "31012019",
            " (ultima quotazione del 30-11-2018, scadenza non più pubblicata)",
            " (ultima quotazione del 30-11-2018, scadenza non più pubblicata: -0,336%, sostituita dal "
            "tasso zero)",
            "Tasso Euribor a 2 mesi (360 giorni) non più pubblicato dopo il 30-11-2018: per "
            "dicembre 2018-gennaio 2019 è applicata l'ultima quotazione, del 30-11-2018.",
            "Tasso Euribor a 2 mesi (360 giorni) inferiore a zero per dicembre 2018-gennaio 2019: in "
            "quei mesi si applica il tasso zero (0,000%) in luogo della quotazione.",
            true, "disponibile fino al",
            " (ultima quotazione del 30-11-2018, scadenza non più pubblicata: -0,3360%, sostituita dal "
            "tasso zero)",
            "Tasso Euribor a 2 mesi (360 giorni) inferiore a zero per dicembre 2018-gennaio 2019: in "
            "quei mesi si applica il tasso zero (0,0000%) in luogo della quotazione."},
        CasoQuotazione{
            "HolidaysAndTheMonthsAfterTheLatestFixing", "1 mese", "01012025", "31122026",
            " (quotazione del 30-12-2024)", " (quotazione del 30-12-2024)",
            "Tasso Euribor a 1 mese (360 giorni) disponibile fino al 04-05-2026: per giugno-dicembre "
            "2026 è applicata la quotazione di maggio.",
            nullptr, false, "disponibile fino al 30-12-2024", " (quotazione del 30-12-2024)", nullptr}),
    [](const ::testing::TestParamInfo<CasoQuotazione> &i) { return std::string(i.param.nome); });

TEST_P(QuotazioneEuribor, TheRateSaysWhichFixingItIsAndOnlyAMaturityNoLongerPublishedHasALastOne)
{
    const CasoQuotazione &c = GetParam();
    const QString nota = QString::fromUtf8(c.nota);
    const QString voce = QString::fromUtf8(c.voce);
    const QString sottoZero = c.sottoZero ? QString::fromUtf8(c.sottoZero) : QString();
    const QString assente = QString::fromUtf8(c.assente);
    const QString ultima = QStringLiteral("ultima quotazione");
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine), euribor(), [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            ASSERT_EQ(w->guida().m.cred.opzioniEuribor.Colonna, QString::fromLatin1(c.scadenza));
            // Step 17 and the summary row that heads the reports.
            const QString etichetta = w->guida().c.lblFamiglia[0];
            const QString riga = w->guida().g.righe[17].valore;
            EXPECT_TRUE(etichetta.endsWith(QStringLiteral("%") + nota)) << etichetta.toStdString();
            EXPECT_TRUE(riga.endsWith(QStringLiteral(")") + voce)) << riga.toStdString();

            calcola();
            ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            const QStringList &avvisi = w->contestoCalcolo().avvisi;
            ASSERT_EQ(avvisi.size(), sottoZero.isEmpty() ? 1 : 2) << avvisi.join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(avvisi[0].startsWith(QString::fromUtf8(c.primaFrase))) << avvisi[0].toStdString();
            EXPECT_FALSE(avvisi[0].contains(assente)) << avvisi[0].toStdString();
            if (!sottoZero.isEmpty()) {
                EXPECT_EQ(avvisi[1], sottoZero);
            }

            // Printed: the heading names the fixing as the screen does, and
            // the warnings' block repeats the warning, their rates as the
            // rate column says them.
            const QString voceStampata = QString::fromUtf8(c.voceStampata);
            const QString sottoZeroStampato =
                c.sottoZeroStampato ? QString::fromUtf8(c.sottoZeroStampato) : QString();
            const QList<ProspettiLetti> tutti = LeggiProspetti(*w, dir, sessione.ambiente);
            for (int via = 0; via < tutti.size(); ++via) {
                SCOPED_TRACE(via == 0 ? "preview" : "word processor");
                for (const Letto *l : {&tutti[via].analitico, &tutti[via].sintetico, &tutti[via].riepilogo}) {
                    const QString t = testoDi(*l);
                    EXPECT_TRUE(t.contains(voceStampata)) << t.toStdString();
                    EXPECT_TRUE(t.contains(QString::fromUtf8(c.primaFrase))) << t.toStdString();
                    EXPECT_TRUE(t.contains(sottoZeroStampato)) << t.toStdString();
                    EXPECT_EQ(t.contains(ultima), c.ultimaQuotazione) << t.toStdString();
                    EXPECT_FALSE(t.contains(assente)) << t.toStdString();
                }
            }
        }));
}

// 6 months on the first day of each month from 01-01-2005 to 31-12-2026:
// more than ninety months whose first day has no fixing, and the months after
// May 2026. The message the computation shows over the results says the
// months after the table first and fits the screen, its text scrolling, its
// OK button within reach.
TEST_F(EuriborGuidato, TheWarningsOfALongCaseFitTheScreenWithTheLatestFixingFirst)
{
    struct Visto {
        bool mostrato = false, entro = false, pulsante = false, pannello = false;
        QString testo;
    } v;
    ASSERT_TRUE(
        apri(QStringLiteral("10000"), QStringLiteral("01012005"), QStringLiteral("31122026"), euribor(), [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            ImpostaEsecutoreDialoghi([&](QDialog &d) {
                auto *box = qobject_cast<QMessageBox *>(&d);
                if (!box || !box->text().startsWith(QStringLiteral("Il calcolo è stato eseguito con")))
                    return dialoghi.esegui(d);
                box->show();
                QApplication::processEvents();
                const QRect schermo = box->screen()->availableGeometry();
                v.mostrato = true;
                v.entro = schermo.contains(box->frameGeometry());
                QAbstractButton *ok = box->button(QMessageBox::Ok);
                v.pulsante = ok && ok->isVisible() &&
                             box->rect().contains(QRect(ok->mapTo(box, QPoint()), ok->size()));
                auto *pannello = box->findChild<QScrollArea *>();
                v.pannello = pannello && pannello->isVisible();
                v.testo = box->text();
                box->hide();
                return int(QMessageBox::Ok);
            });
            calcola();
            ImpostaEsecutoreDialoghi([this](QDialog &d) { return dialoghi.esegui(d); });
            ASSERT_TRUE(w->ultimoCalcoloRiuscito());
        }));
    ASSERT_TRUE(v.mostrato);
    EXPECT_TRUE(v.entro);
    EXPECT_TRUE(v.pulsante);
    EXPECT_TRUE(v.pannello);
    EXPECT_TRUE(v.testo.startsWith(
        QStringLiteral("Il calcolo è stato eseguito con queste avvertenze:\n\n- Tasso Euribor "
                       "a 6 mesi (360 giorni) disponibile fino al 04-05-2026: per "
                       "giugno-dicembre 2026 è applicata la quotazione di maggio. ")))
        << v.testo.toStdString();
    // The quotations below zero of 2015 to 2022 ran at 0, and that is said too.
    EXPECT_TRUE(v.testo.contains(QStringLiteral("\n- Tasso Euribor a 6 mesi (360 giorni) inferiore a zero per ")))
        << v.testo.toStdString();
    EXPECT_FALSE(v.testo.contains(QStringLiteral("ultima quotazione")));
}

} // namespace
