// A printed report says every rate as its rate column does ("10,4000%"),
// whatever the window says it as: cases typed through the real case window
// on an archive made as a new installation makes it, computed, and printed
// by the buttons of the print tab on both routes, the preview (its document
// saved as the save command saves it, an RTF file) and the word processor
// (the document it writes). The window and the grid keep their own form.

#include "CasoGuidato.h"

#include "ProspettiLetti.h"
#include "casefile/results/ui/AnteprimaStampa.h"
#include "casefile/results/ui/PannelloStampe.h"
#include "casefile/results/ui/StampaProspetti.h"
#include "casefile/results/word/SessioneWord.h"
#include "platform/print/RtfWriter.h"
#include "platform/sys/Settings.h"

#include <QRegularExpression>

namespace
{

using namespace lettura;

// Step 17: the families by their place in the list.
constexpr int FamigliaMora8 = 2, FamigliaRiferimento = 3, FamigliaEuribor = 11;

// Every line a reader reads in a report: its paragraphs and its table cells.
QStringList righeDi(const Letto &l)
{
    QStringList t;
    auto aggiungi = [&t](const QString &testo) {
        for (const QString &r : testo.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
            t << r.trimmed();
    };
    for (const QString &p : l.paragrafi)
        aggiungi(p);
    for (const Tabella &tab : l.tabelle)
        for (const Riga &r : tab)
            for (const QString &c : r)
                aggiungi(c);
    return t;
}

// One report as printed: its route and name, and what a reader reads in it.
struct Stampato {
    QString nome;
    Letto letto;
};

class TassiStampati : public CasoSuNuovaInstallazione
{
  protected:
    void SetUp() override
    {
        CasoSuNuovaInstallazione::SetUp();
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
    }
    void TearDown() override
    {
        RegistraStampaWord(StampaWord{});
        sys::setSettingsFile(QString());
        CasoSuNuovaInstallazione::TearDown();
    }

    // The three reports of the computed case, each printed by its button of
    // the print tab: first with the option of the program's own preview
    // (the preview's document saved as an RTF file), then with the option of
    // the word processor (the document it writes).
    QList<Stampato> stampa()
    {
        QList<Stampato> stampati;
        w->cmdTab[4]->click();
        EXPECT_EQ(w->schedaCorrente(), 4);
        PannelloStampe *p = w->findChild<PannelloStampe *>();
        if (!p) {
            ADD_FAILURE() << "no print tab";
            return stampati;
        }
        const char *nomi[3] = {"riepilogo", "sintetico", "analitico"};

        // The preview: the window it opens, its document saved.
        const auto altro = dialoghi.altro;
        int n = 0;
        dialoghi.altro = [&](QDialog &d) {
            if (auto *a = qobject_cast<AnteprimaStampa *>(&d)) {
                const QString file = dir.file(QStringLiteral("anteprima-%1.rtf").arg(n));
                QString errore;
                EXPECT_TRUE(print::writeRtf(a->documento(), file, &errore)) << errore.toStdString();
                stampati << Stampato{QStringLiteral("anteprima ") + QString::fromLatin1(nomi[n]),
                                     leggiFile(file)};
                return int(QDialog::Rejected);
            }
            return altro(d);
        };
        QTest::mouseClick(p->optStampe[1], Qt::LeftButton);
        for (n = 0; n < 3; ++n)
            QTest::mouseClick(p->cmdPulsante_Nuovo[n], Qt::LeftButton);
        dialoghi.altro = altro;
        EXPECT_EQ(stampati.size(), 3) << "one preview a button";

        // The word processor's reports, in a session of the test's.
        SessioneWord sessione;
        QString documento;
        auto esito = [&](const reportword::EsitoReportWord &e) {
            EXPECT_EQ(e.stato, reportword::EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
            documento = e.documento;
        };
        auto dati = [](const prospetti::DatiProspetto &d) {
            reportword::DatiReportWord dw;
            dw.prospetto = d;
            return dw;
        };
        StampaWord sw;
        sw.riepilogo = [&](const prospetti::DatiProspetto &d, QWidget *) {
            esito(reportword::StampaRiepilogoWord(dati(d), sessione.ambiente));
        };
        sw.sintetico = [&](const prospetti::DatiProspetto &d, QWidget *, bool rivalutazione, bool usura) {
            esito(reportword::StampaSinteticoWord(dati(d), rivalutazione, usura, sessione.ambiente));
        };
        sw.analitico = [&](const prospetti::DatiProspetto &d, QWidget *) {
            esito(reportword::StampaAnaliticoWord(dati(d), sessione.ambiente));
        };
        RegistraStampaWord(sw);
        QTest::mouseClick(p->optStampe[0], Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            documento.clear();
            QTest::mouseClick(p->cmdPulsante_Nuovo[i], Qt::LeftButton);
            if (documento.isEmpty()) {
                ADD_FAILURE() << "no document for " << nomi[i];
                continue;
            }
            stampati << Stampato{QStringLiteral("word ") + QString::fromLatin1(nomi[i]),
                                 leggiFile(documento)};
        }
        RegistraStampaWord(StampaWord{});
        return stampati;
    }

    // Every report says each rate it prints with four decimals: each
    // figure before a "%", and each line of `attese` whole.
    static void TassiComeLaColonna(const QList<Stampato> &stampati, const QStringList &attese)
    {
        ASSERT_EQ(stampati.size(), 6);
        static const QRegularExpression percentuale(QStringLiteral("(\\d[\\d.]*(?:,\\d+)?)%"));
        for (const Stampato &s : stampati) {
            SCOPED_TRACE(s.nome.toStdString());
            const QStringList righe = righeDi(s.letto);
            for (const QString &r : righe)
                for (auto m = percentuale.globalMatch(r); m.hasNext();) {
                    const QString cifra = m.next().captured(1);
                    EXPECT_EQ(cifra.size() - cifra.indexOf(QLatin1Char(',')), 5)
                        << "a rate of the report said otherwise: " << cifra.toStdString() << " in \""
                        << r.toStdString() << "\"";
                }
            for (const QString &a : attese)
                EXPECT_TRUE(righe.contains(a)) << "lacks \"" << a.toStdString() << "\"";
        }
    }

    // Every report says the case's points, wherever it names them, as its
    // heading does ("21. Tasso creditore (di punti): 1,5000", "-0,2000" for
    // points taken off, which the rows say "diminuito di 0,2000 punti"), and
    // the synthetic and the analytic reports hold the row `riga`.
    static void PuntiComeLIntestazione(const QList<Stampato> &stampati, const QString &punti, const QString &riga)
    {
        const QString cifra = punti.startsWith(QLatin1Char('-')) ? punti.mid(1) : punti;
        static const QRegularExpression nominati(QStringLiteral("(?:aumentato|diminuito) di (\\S+) punt"));
        ASSERT_EQ(stampati.size(), 6);
        for (const Stampato &s : stampati) {
            SCOPED_TRACE(s.nome.toStdString());
            const QStringList righe = righeDi(s.letto);
            EXPECT_TRUE(righe.contains(QStringLiteral("21. Tasso creditore (di punti): ") + punti));
            for (const QString &r : righe)
                for (auto m = nominati.globalMatch(r); m.hasNext();)
                    EXPECT_EQ(m.next().captured(1).toStdString(), cifra.toStdString())
                        << "points said otherwise than in the heading: \"" << r.toStdString() << "\"";
            if (!s.nome.endsWith(QStringLiteral("riepilogo")))
                EXPECT_TRUE(righe.contains(riga) || righe.contains(QStringLiteral("Causale movimento: ") + riga))
                    << "lacks \"" << riga.toStdString() << "\"";
        }
    }
};

} // namespace

// 10.000,00 from 01-07-2026 to 31-12-2028 at the commercial late-payment
// rate (reference 2,40 % of the 2nd half of 2026, the last the tables ship,
// + 8 points = 10,40 %), a fixed debtor rate of 6 %, a payment of 1.000,00
// on 01-10-2027. The half-years from 2027 on have no published rate: each
// runs on 10,40 % and the warnings say so. Every report says 10,40 % as its
// rate column does, in its heading, in its rows and in its warnings; the
// window and the grid keep "10,400".
TEST_F(TassiStampati, ALatePaymentRatePastTheLastHalfYearIsPrintedAsTheRateColumnPrintsIt)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01072026"), QStringLiteral("31122028"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 2); // the commercial late-payment rate
            if (p == 17) {
                EXPECT_EQ(u->lista(false)->currentRow(), FamigliaMora8);
            }
            if (p == 22)
                u->clic(22, 0); // a debtor rate
            if (p == 23)
                u->clic(23, 1); // other rates
            if (p == 24) {
                u->clic(24, 1); // fixed
                u->scrivi(u->casella(QStringLiteral("txtTasso1_1")), QStringLiteral("6"));
            }
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            pagamento(2, QStringLiteral("01102027"), QStringLiteral("1000"), true);
            dialoghi.testi.clear();
            calcola();
            ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

            const QString avviso = QStringLiteral(
                "Il tasso di mora del 1° semestre 2027 non è ancora pubblicato: è stato usato quello del "
                "semestre precedente (%1%)");
            // The window says them its own way: the summary, the grid, the
            // message after the computation and the results tab.
            EXPECT_EQ(w->guida().g.righe[17].valore,
                      QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti) (10,400)"));
            EXPECT_EQ(w->guida().g.righe[24].valore, QStringLiteral("Fisso (6,000)"));
            EXPECT_EQ(w->griglia()->text(2, 6), QStringLiteral("10,400"));
            ASSERT_FALSE(dialoghi.testi.isEmpty());
            EXPECT_TRUE(dialoghi.testi.join(QLatin1Char('\n')).contains(avviso.arg(QStringLiteral("10,400"))))
                << dialoghi.testi.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(w->lblAvvisiCalcolo->text().contains(avviso.arg(QStringLiteral("10,400"))))
                << w->lblAvvisiCalcolo->text().toStdString();

            const QList<Stampato> stampati = stampa();
            TassiComeLaColonna(
                stampati,
                {QStringLiteral(
                     "18. Tasso creditore (tipo): Tasso mora crediti commerc. (BCE +8 punti) (10,4000)"),
                 QStringLiteral("25. Tasso debit. fisso/variabile: Fisso (6,0000)"),
                 QStringLiteral("- ") + avviso.arg(QStringLiteral("10,4000"))});
            // The rate column of the summary report, without its sign.
            for (const Stampato &s : stampati) {
                if (s.nome.endsWith(QStringLiteral("riepilogo"))) {
                    EXPECT_TRUE(righeDi(s.letto).contains(QStringLiteral("10,4000"))) << s.nome.toStdString();
                }
            }

            // Printing changed nothing the window shows.
            EXPECT_EQ(w->guida().g.righe[17].valore,
                      QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti) (10,400)"));
            EXPECT_TRUE(w->lblAvvisiCalcolo->text().contains(avviso.arg(QStringLiteral("10,400"))));
        }));
}

// 10.000,00 through 2025 at the ECB reference rate increased by 1,5 points,
// with a floor of 4 %: 3,15 + 1,5 = 4,65 % at the start, then 4,40 % and
// 4,15 %; from the 2,40 % of 23-04-2025 on the floor runs (3,90 % and 3,65 %
// are below it). The heading's points and floor, the family's rate and the
// rows that say the rate changed are printed with four decimals, the points
// the rows where the floor ran name as well ("aumentato di 1,5000 punti",
// as the heading says them); the window's summary keeps its own form.
TEST_F(TassiStampati, PointsAFloorAndEveryRateChangeArePrintedAsTheRateColumnPrintsThem)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012025"), QStringLiteral("31122025"),
        [this](int p) {
            ScegliFamiglia(*u, *w, p, FamigliaRiferimento);
            if (p == 19)
                u->clic(19, 1); // "Aumentato"
            if (p == 20)
                u->scrivi(u->casella(QStringLiteral("txtPunti0")), QStringLiteral("1,5"));
            if (p == 21)
                u->scrivi(u->casella(QStringLiteral("txtTassoMin0")), QStringLiteral("4"));
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            calcola();
            ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(w->guida().g.righe[17].valore, QStringLiteral("Ufficiale di riferimento (4,650)"));
            EXPECT_EQ(w->guida().g.righe[20].valore, QStringLiteral("1,50"));
            EXPECT_EQ(w->guida().g.righe[21].valore, QStringLiteral("4,00"));

            const QList<Stampato> stampati = stampa();
            TassiComeLaColonna(
                stampati, {QStringLiteral("18. Tasso creditore (tipo): Ufficiale di riferimento (4,6500)"),
                           QStringLiteral("21. Tasso creditore (di punti): 1,5000"),
                           QStringLiteral("22. Tasso creditore (minimo): 4,0000")});
            // The rows where the floor ran name the points as the heading
            // does, in the rows' table of the synthetic report and in the
            // movements of the analytic one, on both routes.
            PuntiComeLIntestazione(stampati, QStringLiteral("1,5000"),
                                   QStringLiteral("decorre tasso minimo (e non 2,4000% aumentato di 1,5000 punti)"));
            EXPECT_EQ(w->guida().g.righe[20].valore, QStringLiteral("1,50"));
        }));
}

// 10.000,00 from 01-03-2015 to 31-05-2015 at the Euribor 12 months on a
// 360-day table, on the first day of each month, "Diminuito" by 0,2 points,
// no floor (data/reference/Tas_Euribor360.csv: 0,233 taken for 1 March,
// 0,196 on 01-04-2015, 0,171 taken for 1 May): April and May run at zero,
// the points pulling the quotations below it. The rows that say so and the
// warning name the points as the heading prints them ("-0,2000", taken off:
// "diminuito di 0,2000 punti"); the window's warning keeps its own form.
TEST_F(TassiStampati, PointsThatPullAEuriborQuotationBelowZeroArePrintedAsTheHeadingPrintsThem)
{
    rispondiOpzioniEuribor([] {
        return SceltaEuribor{QStringLiteral("12 mesi"), QStringLiteral("1° giorno di ogni mese"),
                             QStringLiteral("360 giorni")};
    });
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01032015"), QStringLiteral("31052015"),
        [this](int p) {
            ScegliFamiglia(*u, *w, p, FamigliaEuribor);
            if (p == 19)
                u->clic(19, 2); // "Diminuito"
            if (p == 20)
                u->scrivi(u->casella(QStringLiteral("txtPunti0")), QStringLiteral("0,2"));
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            calcola();
            ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            const QString avviso = QStringLiteral("Tasso Euribor a 12 mesi (360 giorni) diminuito di %1 punti "
                                                  "inferiore a zero per aprile-maggio 2015: in quei mesi si "
                                                  "applica il tasso zero (%2%).");
            EXPECT_TRUE(w->lblAvvisiCalcolo->text().contains(avviso.arg(QStringLiteral("0,2"), QStringLiteral("0,000"))))
                << w->lblAvvisiCalcolo->text().toStdString();

            const QList<Stampato> stampati = stampa();
            TassiComeLaColonna(stampati, {QStringLiteral("- ") + avviso.arg(QStringLiteral("0,2000"),
                                                                             QStringLiteral("0,0000"))});
            PuntiComeLIntestazione(stampati, QStringLiteral("-0,2000"),
                                   QStringLiteral("decorre tasso zero (e non 0,1710% diminuito di 0,2000 punti)"));
        }));
}
