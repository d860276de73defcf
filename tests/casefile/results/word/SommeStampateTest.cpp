// Real computed cases (euro, lire, usury, usury with the threshold put in
// place of the rate, tax refund) printed through both routes: the preview
// document, laid out with the fonts the program installs and exported to
// RTF, and the word-processor templates. Both RTF files are read back and
// their tables checked as a reader checks a printed statement: every total,
// running balance and residue is the sum of the figures printed with it, in
// euro and in lire; a figure the computation produced (interest,
// revaluation) and an amount entered in euro have their lire as their euro
// (to the cent) times 1936.27, to the lira; an amount typed in lire prints
// as typed.

#include "LetturaProspetti.h"

#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/word/ReportWord.h"
#include "casefile/results/word/SessioneWord.h"
#include "platform/print/CelleReali.h"
#include "platform/print/RtfWriter.h"
#include "platform/wordproc/Documento.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reportword;

namespace
{

using namespace lettura;

class SommeStampate : public ::testing::Test, public SessioneWord
{
  protected:
    SommeStampate() : SessioneWord(QStringLiteral("Documenti")) {}

    // The preview document laid out with the installed fonts: its words and
    // figures whole, then exported to RTF and read back.
    Letto anteprima(void (*layout)(print::Document &, const prospetti::DatiProspetto &),
                    const prospetti::DatiProspetto &d, const char *nome)
    {
        print::Document doc(print::fontMeasurer());
        layout(doc, d);
        const QStringList spezzate = celleSpezzate(doc);
        EXPECT_TRUE(spezzate.isEmpty()) << nome << ":\n" << spezzate.join(QLatin1Char('\n')).toStdString();
        const QString file = dir.file(QString::fromLatin1(nome) + QStringLiteral(".rtf"));
        QString errore;
        EXPECT_TRUE(print::writeRtf(doc, file, &errore)) << errore.toStdString();
        return leggiFile(file);
    }

    Letto elaboratore(const EsitoReportWord &e)
    {
        EXPECT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        return leggiFile(e.documento);
    }
};

} // namespace

TEST_F(SommeStampate, EveryPrintedTotalIsTheSumOfItsPrintedPartsInBothRoutes)
{
    ASSERT_TRUE(caratteriInstallati());
    struct Caso {
        Scenario scenario;
        const char *nome;
        QList<qint64> lire; // the amounts typed in lire, with their sign
    } casi[] = {{Scenario::Base, "euro", {1936270}},
                {Scenario::Legale, "euro a mano", {}},
                {Scenario::Lire, "lire", {20000000, -2000000, 3500000}},
                {Scenario::Usura, "usura", {}},
                {Scenario::UsuraSostituita, "usura sostituita", {}},
                {Scenario::Rimborsi, "rimborsi", {}},
                {Scenario::Lungo, "lungo", {}}};
    for (const Caso &c : casi) {
        CasoEsempio caso(dir.path(), c.scenario);
        ASSERT_TRUE(caso.riuscito()) << c.nome << ": " << caso.errore().toStdString();
        const prospetti::DatiProspetto d = caso.dati();
        DatiReportWord dw;
        dw.prospetto = d;
        const bool usura = d.pratica.VerificaUsura;
        const int n = d.numeroMovimenti();
        // The balance the computation reached, to the cent.
        const qint64 atteso = qRound64(d.movimento(n - 1).ResiduoComplessivo * 100);
        // One final balance in lire for the case, whichever report prints it.
        std::optional<qint64> saldoLire;

        for (const bool word : {false, true}) {
            const QString via = QString::fromLatin1(c.nome) + (word ? QStringLiteral(" (word processor)")
                                                                      : QStringLiteral(" (preview RTF)"));
            Verifica v(via);
            v.casoInLire = d.capitaleInLire;
            v.lireDelCaso = c.lire;
            // Every figure that stands for a typed amount prints it as typed,
            // and every amount typed shows in each report.
            auto tipizzati = [&](const char *report) {
                QList<qint64> visti;
                for (const Importo &i : v.tipizzati) {
                    visti << i.lire.value_or(0);
                    EXPECT_TRUE(c.lire.contains(i.lire.value_or(0)))
                        << via.toStdString() << ", " << report << ": L. " << i.lire.value_or(0)
                        << " stands for an amount typed in lire and is none of them";
                }
                for (const qint64 l : c.lire)
                    EXPECT_TRUE(visti.contains(l)) << via.toStdString() << ", " << report << ": L. " << l
                                                   << " typed, not printed as typed";
                v.tipizzati.clear();
            };
            auto stessoSaldo = [&](const char *dove, std::optional<qint64> lire) {
                ASSERT_TRUE(lire.has_value()) << via.toStdString() << ": no lire balance in " << dove;
                if (!saldoLire)
                    saldoLire = lire;
                EXPECT_EQ(*lire, *saldoLire) << via.toStdString() << ": the final lire balance of " << dove;
            };

            const Letto an = word ? elaboratore(StampaAnaliticoWord(dw, ambiente))
                                  : anteprima(prospetti::PreparaAnalitica, d, "analitico");
            int movimenti = 0;
            analitico(an, v, movimenti);
            EXPECT_EQ(movimenti, n) << via.toStdString();
            tipizzati("analytic");
            stessoSaldo("the analytic statement", v.residuoPrecedente ? v.residuoPrecedente->lire : std::nullopt);

            const Letto si = word ? elaboratore(StampaSinteticoWord(dw, prospetti::ConRivalutazione(d.pratica), usura,
                                                                    ambiente))
                                  : anteprima(usura ? prospetti::PreparaSinteticaConUsura : prospetti::PreparaSintetica,
                                              d, "sintetico");
            Importo saldoSintetico;
            sintetico(si, v, &saldoSintetico);
            if (!c.lire.isEmpty())
                tipizzati("synthetic");
            v.tipizzati.clear();
            stessoSaldo("the synthetic statement", saldoSintetico.lire);
            if (word)
                stessoSaldo("the sentence in words", lireDellaFrase(si));

            const Letto ri = word ? elaboratore(StampaRiepilogoWord(dw, ambiente))
                                  : anteprima(prospetti::PreparaRiepilogo, d, "riepilogo");
            Importo saldoRiepilogo;
            riepilogo(ri, v, &saldoRiepilogo, prospetti::ConRivalutazione(d.pratica));
            tipizzati("summary");
            stessoSaldo("the summary", saldoRiepilogo.lire);

            EXPECT_TRUE(v.errori().isEmpty()) << v.errori().join(QLatin1Char('\n')).toStdString();
            EXPECT_GE(v.totali(), 4 * n + 6) << via.toStdString() << ": every total was found and checked";
            // The printed balances are the computation's.
            EXPECT_EQ(saldoSintetico.centesimi, atteso) << via.toStdString();
            EXPECT_EQ(saldoRiepilogo.centesimi, atteso) << via.toStdString();
        }
    }
}

TEST_F(SommeStampate, ACaseEnteredInLireKeepsItsLireAndBecomesEuroOnceToTheCent)
{
    // 20,000,000 lire / 1936.27 = 10,329.1380 → 10.329,14 euro;
    // 2,000,000 lire → 1.032,91 (1,032.9138); 3,500,000 lire → 1.807,60 (1,807.5992).
    // First period 01-01-2000 → 30-06-2000, 181 days at 10% on 365:
    //   10,329.14 × 10% × 181 / 365 = 512.2108 → 512,21.
    // The payment of 1.032,91 goes to that interest first: interest 0,
    // capital 10,329.14 − (1,032.91 − 512.21) = 9,808.44.
    CasoEsempio caso(dir.path(), Scenario::Lire);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const prospetti::DatiProspetto d = caso.dati();
    const RisultatoMovimento &m1 = d.movimento(0), &m2 = d.movimento(1);
    EXPECT_DOUBLE_EQ(m1.SommaDovuta, 10329.14);
    EXPECT_DOUBLE_EQ(m1.ImportoMovimento, -2000000) << "the movement keeps the lire it was entered in";
    EXPECT_DOUBLE_EQ(m1.ImportoMovimentoEuro, -1032.91);
    EXPECT_NEAR(m1.InteressiPeriodo, 512.21, 1e-9);
    EXPECT_NEAR(m1.CapitaleResiduoDopo, 9808.44, 1e-9);
    EXPECT_NEAR(m1.ResiduoComplessivo, 9808.44, 1e-9);
    EXPECT_DOUBLE_EQ(m2.ImportoMovimentoEuro, 1807.60);

    // The analytic rows of the first movement, in lire a ledger of its own:
    // A) the 20.000.000 typed (10.329,14 euro);
    // C) 512,21 computed: its lire 512.21 × 1936.27 = 991,776.86 → L. 991.777;
    // D) 10.841,35, in lire 20,000,000 + 991,777 = 20.991.777;
    // E) the payment as typed, L. −2.000.000 (−1.032,91 euro);
    // the residue 9.808,44, in lire 20,991,777 − 2,000,000 = 18.991.777, all of
    // it capital: the payment took the interest whole (L. 991.777) and
    // 1,008,223 lire of capital, 20,000,000 − 1,008,223 = 18.991.777.
    const QStringList r = prospetti::RigheAnalitiche(d, 0);
    EXPECT_TRUE(r.at(1).endsWith(QStringLiteral("|10.329,14|20.000.000"))) << r.at(1).toStdString();
    EXPECT_TRUE(r.at(2).endsWith(QStringLiteral("|10.329,14|20.000.000"))) << r.at(2).toStdString();
    EXPECT_TRUE(r.at(9).endsWith(QStringLiteral("|512,21|991.777"))) << r.at(9).toStdString();
    EXPECT_TRUE(r.at(13).endsWith(QStringLiteral("|10.841,35|20.991.777"))) << r.at(13).toStdString();
    EXPECT_TRUE(r.at(14).endsWith(QStringLiteral("|-1.032,91|-2.000.000"))) << r.at(14).toStdString();
    EXPECT_TRUE(r.at(16).endsWith(QStringLiteral("|9.808,44|18.991.777"))) << r.at(16).toStdString();
    EXPECT_TRUE(r.at(17).endsWith(QStringLiteral("|9.808,44|18.991.777"))) << r.at(17).toStdString();
    EXPECT_TRUE(r.at(20).endsWith(QStringLiteral("|0,00|0"))) << r.at(20).toStdString();
    // The second movement starts from that residue and adds the new sum as typed.
    const QStringList r2 = prospetti::RigheAnalitiche(d, 1);
    EXPECT_TRUE(r2.at(1).endsWith(QStringLiteral("|9.808,44|18.991.777"))) << r2.at(1).toStdString();
    EXPECT_TRUE(r2.at(14).endsWith(QStringLiteral("|1.807,60|3.500.000"))) << r2.at(14).toStdString();
}
