// The three case reports built from small computed cases: golden text
// renderings of the whole documents (pages, rows, positions, frame and the
// cell formats of every table), and the rules of their cells checked one by one.

#include "CasoEsempio.h"
#include "platform/print/CelleReali.h"
#include "platform/print/Golden.h"

#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "platform/print/TextWriter.h"
#include "common/core/Valori.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace prospetti;

namespace
{

QString nomeAllineamento(print::Align a)
{
    switch (a) {
    case print::Align::Center:
        return QStringLiteral("centro");
    case print::Align::Right:
        return QStringLiteral("destra");
    case print::Align::Justify:
        return QStringLiteral("giustificato");
    case print::Align::Left:
        break;
    }
    return QStringLiteral("sinistra");
}

// The formats of every table: columns, border, row heights and the cells
// whose format differs from the table's.
QString formatiTabelle(const print::Document &doc)
{
    QString out;
    for (int t = 0; t < doc.tables().size(); ++t) {
        const print::TableData &tab = doc.tables().at(t);
        QStringList colonne;
        for (const print::TableColumn &c : tab.columns)
            colonne << nomeAllineamento(c.align) + QLatin1Char(' ') +
                           QString::number(print::twipsToMm(c.width), 'f', 1);
        out += QStringLiteral("tabella %1: bordo %2, carattere %3, colonne %4\n")
                   .arg(t + 1)
                   .arg(int(tab.border))
                   .arg(tab.font.size)
                   .arg(colonne.join(QStringLiteral(", ")));
        for (int r = 0; r < tab.styles.size(); ++r) {
            QStringList celle;
            for (int c = 0; c < tab.styles.at(r).size(); ++c) {
                const print::CellStyle &s = tab.styles.at(r).at(c);
                QStringList f;
                if (s.span > 1)
                    f << QStringLiteral("unisce %1").arg(s.span);
                if (s.alignSet)
                    f << nomeAllineamento(s.align);
                if (s.back.isValid())
                    f << QStringLiteral("sfondo ") + s.back.name();
                if (s.fore.isValid())
                    f << QStringLiteral("testo ") + s.fore.name();
                if (s.fontSize > 0)
                    f << QStringLiteral("corpo %1").arg(s.fontSize);
                if (s.bold == 1)
                    f << QStringLiteral("grassetto");
                if (!f.isEmpty())
                    celle << QStringLiteral("c%1 %2").arg(c + 1).arg(f.join(QLatin1Char(' ')));
            }
            const double h = tab.rowHeights.value(r);
            if (!celle.isEmpty() || h > 0)
                out += QStringLiteral("  riga %1 altezza %2: %3\n")
                           .arg(r)
                           .arg(print::twipsToMm(h), 0, 'f', 1)
                           .arg(celle.join(QStringLiteral("; ")));
        }
    }
    return out;
}

QString resa(const print::Document &doc)
{
    return print::dumpPages(doc) + QStringLiteral("== Formati\n") + formatiTabelle(doc);
}

class Prospetti : public ::testing::Test
{
  protected:
    print::Document documento() { return print::Document(print::fixedMeasurer()); }
    TempDir dir;
};

// A result row made by hand, for the rules that a small computed case does not reach.
RisultatoMovimento riga(int n, const QDate &dal, const QDate &al, double capitale, double importo = 0)
{
    RisultatoMovimento m;
    m.NumeroMovimento = n;
    m.DataInizioPeriodo = dal;
    m.DataMovimento = al;
    m.GiorniPeriodo = int(dal.daysTo(al));
    m.CapitaleResiduo = capitale;
    m.SommaDovuta = capitale;
    m.ImportoMovimento = importo;
    m.ImportoMovimentoEuro = importo;
    m.ValutaOriginaria = QStringLiteral("E");
    m.CapitaleResiduoDopo = capitale + importo;
    m.ResiduoComplessivo = capitale + importo;
    m.TassoApplicato = 5;
    m.IndiceFineAggiornato = true;
    return m;
}

DatiProspetto datiManuali(const QVector<RisultatoMovimento> &movimenti)
{
    DatiProspetto d;
    d.movimenti = &movimenti;
    d.pratica.DataInizio = QStringLiteral("01-01-2021");
    d.pratica.DataFine = QStringLiteral("31-12-2021");
    d.intestazione = QStringLiteral("Numero: 1/2021");
    d.rigaProdotto = QStringLiteral("Vestro Zuzovirez v1.0.0");
    return d;
}

} // namespace

// --- Golden documents ------------------------------------------------------------

TEST_F(Prospetti, GoldenDocumentsOfTheComputedCases)
{
    struct Caso {
        Scenario scenario;
        void (*layout)(print::Document &, const DatiProspetto &);
        const char *file;
    } casi[] = {
        {Scenario::Base, PreparaRiepilogo, "risultati/riepilogo.txt"},
        {Scenario::Base, PreparaSintetica, "risultati/sintetico.txt"},
        {Scenario::Usura, PreparaSinteticaConUsura, "risultati/sintetico-usura.txt"},
        {Scenario::Base, PreparaAnalitica, "risultati/analitico.txt"},
        {Scenario::Usura, PreparaAnalitica, "risultati/analitico-usura.txt"},
    };
    for (const Caso &c : casi) {
        CasoEsempio caso(dir.path(), c.scenario);
        ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
        print::Document doc = documento();
        c.layout(doc, caso.dati());
        EXPECT_TRUE(matchesGolden(QString::fromLatin1(c.file), resa(doc)));
        // An export runs the layout again into the same document: the same pages come out.
        const QString prima = resa(doc);
        c.layout(doc, caso.dati());
        EXPECT_EQ(resa(doc), prima) << c.file;
    }
}

// --- Summary report --------------------------------------------------------------

TEST_F(Prospetti, SummaryCopiesTheResultsTabAndListsOnlyMovementsWithAnAmount)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    print::Document doc = documento();
    PreparaRiepilogo(doc, caso.dati());
    ASSERT_EQ(doc.tables().size(), 2);
    const print::TableData &importi = doc.tables().at(0);
    // A case without revaluation: no "Rivalutazione totale maturata ... €. 0,00".
    ASSERT_EQ(importi.rowCount(), 7);
    EXPECT_EQ(importi.rows.at(0),
              (QStringList{"*** CREDITO COMPLESSIVO ORIGINALE", "€. 10.000,00", "L. 19.362.700"}));
    EXPECT_EQ(importi.rows.at(2).at(0), QStringLiteral("Interessi totali maturati"));
    EXPECT_EQ(importi.rows.at(3).at(0), QStringLiteral("*** INTERESSI E RIVALUTAZIONE TOTALI"));
    EXPECT_EQ(importi.rows.at(5), (QStringList{"", "", ""}));
    for (const QStringList &r : importi.rows)
        EXPECT_FALSE(r.at(0).startsWith(QStringLiteral("Rivalutazione")) || r.at(0).startsWith(QStringLiteral("(dal ")));
    const print::TableData &movimenti = doc.tables().at(1);
    // The payment and the new sum; the final row has no amount.
    ASSERT_EQ(movimenti.rowCount(), 2);
    EXPECT_EQ(movimenti.rows.at(0),
              (QStringList{"10,0000", "01-07-2021", "€. -2.000,00\r\nL. -3.872.540", "(pagamento)",
                           "Acconto\r\n(con imputazione ad interessi ex art. 1194 c.c.)"}));
    // Entered in lire: its own amount in lire, divided for the euro line.
    EXPECT_EQ(movimenti.rows.at(1), (QStringList{"10,0000", "01-10-2021", "€. 1.000,00\r\nL. 1.936.270",
                                                 "(capitale)", "Fattura n. 7 dal 01-09-2021"}));

    // Results all without amount: the header row alone.
    QVector<RisultatoMovimento> senzaImporti{riga(1, QDate(2021, 1, 1), QDate(2021, 12, 31), 1000), {}};
    print::Document vuoto = documento();
    PreparaRiepilogo(vuoto, datiManuali(senzaImporti));
    EXPECT_EQ(vuoto.tables().at(1).rowCount(), 0);
    EXPECT_TRUE(vuoto.tables().at(1).hasHeader());
}

TEST_F(Prospetti, SummaryShowsTheRevaluationLinesOnlyForACaseThatComputesIt)
{
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 12, 31), 1000), {}};
    struct Caso {
        bool rivalutazione, maggiorDanno;
        int righe;
    } casi[] = {{false, false, 7}, {true, false, 9}, {false, true, 9}};
    for (const Caso &c : casi) {
        DatiProspetto d = datiManuali(m);
        d.pratica.RivalutazioneSuCapitale = c.rivalutazione;
        d.pratica.MaggiorDanno = c.maggiorDanno;
        print::Document doc = documento();
        PreparaRiepilogo(doc, d);
        const print::TableData &importi = doc.tables().at(0);
        ASSERT_EQ(importi.rowCount(), c.righe) << c.rivalutazione << c.maggiorDanno;
        if (c.righe == 9) {
            EXPECT_EQ(importi.rows.at(3).at(0), QStringLiteral("Rivalutazione totale maturata"));
            EXPECT_EQ(importi.rows.at(4).at(0), QStringLiteral("(dal 01-01-2021 al 31-12-2021)"));
        }
    }
}

TEST_F(Prospetti, PageFooterWithoutUserDataHasNoLoneDash)
{
    // Name and company, either alone, or neither: never " - " by itself.
    struct Caso {
        const char *nome, *societa, *riga;
    } casi[] = {{"Mario Neri", "Studio Neri", "Mario Neri - Studio Neri"},
                {"Mario Neri", "", "Mario Neri"},
                {"", "Studio Neri", "Studio Neri"},
                {"", "", ""}};
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 12, 31), 1000), {}};
    for (const Caso &c : casi) {
        DatiProspetto d = datiManuali(m);
        d.utente = UtenteProgramma{QString::fromUtf8(c.nome), QString::fromUtf8(c.societa)};
        EXPECT_EQ(RigaUtente(d.utente), QString::fromUtf8(c.riga));
        print::Document doc = documento();
        PreparaAnalitica(doc, d);
        QStringList piede;
        for (const print::DrawItem &it : doc.pages().at(0).items)
            if (it.kind == print::DrawItem::Text && it.overlay && it.rect.top() > print::mmToTwips(280) &&
                !it.text.startsWith(QStringLiteral("Pagina ")))
                piede << it.text.trimmed();
        EXPECT_FALSE(piede.contains(QStringLiteral("-"))) << c.nome << "/" << c.societa;
        EXPECT_EQ(piede.value(0), QString::fromUtf8(c.riga));
    }
}

TEST_F(Prospetti, SummaryPaymentWithoutCausaleKeepsTheImputationOnTheSecondLine)
{
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 3, 1), 1000, -100), {}};
    m[0].ImputazioneACapitale = true;
    const DatiProspetto d = datiManuali(m);
    EXPECT_TRUE(RigaMovimentoRiepilogo(d, m[0]).endsWith(
        QStringLiteral("(pagamento)|\r\n(con imputazione al capitale)")));
}

// --- Synthetic statement ---------------------------------------------------------

TEST_F(Prospetti, SyntheticRowsOfTheComputedCase)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const QList<QStringList> righe = RigheSintetiche(caso.dati(), false);
    ASSERT_EQ(righe.size(), 3);
    // Capital variant: nine cells; the first capital carries the case's currency.
    ASSERT_EQ(righe.at(0).size(), 9);
    EXPECT_EQ(righe.at(0).at(1), QStringLiteral("dal\r\n01-01-2021\r\nal\r\n01-07-2021"));
    EXPECT_EQ(righe.at(0).at(2), QStringLiteral("€. 10.000,00\r\nL. 19.362.700\r\nValuta orig. in Euro"));
    EXPECT_EQ(righe.at(1).at(1), QStringLiteral("dal\r\n02-07-2021\r\nal\r\n01-10-2021"));
    // 10,000 × 10% × 181 / 365 = 495.890411, kept as 495.89; in lire 495.89 × 1936.27
    // = 960,176.93 → 960.177 (the lire are the twin of the euro printed beside them).
    EXPECT_EQ(righe.at(0).at(5), QStringLiteral("€. 495,89\r\nL. 960.177"));
    EXPECT_EQ(righe.at(0).at(6), QStringLiteral("€. -2.000,00\r\nL. -3.872.540\r\nValuta orig. in Euro"));
    EXPECT_EQ(righe.at(0).at(7),
              QStringLiteral("pagamento (con imputazione ad interessi ex art. 1194 c.c.)\r\nAcconto"));
    EXPECT_EQ(righe.at(1).at(6), QStringLiteral("€. 1.000,00\r\nL. 1.936.270\r\nValuta orig. in Lire"));
    EXPECT_EQ(righe.at(1).at(7),
              QStringLiteral("nuova somma aggiunta (capitale)\r\nFattura n. 7\r\ndal 01-09-2021"));
    // The final row: no amount, no label, an empty first description line.
    EXPECT_EQ(righe.at(2).at(6), QStringLiteral("€. 0,00\r\nL. 0"));
    EXPECT_EQ(righe.at(2).at(7), QStringLiteral("\r\ndata finale del conteggio"));
}

TEST_F(Prospetti, SyntheticVariantsAndTheirCellRules)
{
    // Two rows on the same date, a revaluation case with residual revaluation.
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 6, 30), 1000),
                                  riga(2, QDate(2021, 6, 30), QDate(2021, 6, 30), 1000),
                                  riga(3, QDate(2021, 6, 30), QDate(2005, 1, 1), 1000),
                                  {}};
    m[0].RivalutazioneResidua = 20;
    m[0].RivalutazionePeriodo = 20;
    m[0].PercentualeRivalutazione = 1.5;
    m[1].RivalutazioneResidua = 30;
    m[2].DataMovimento = QDate(2021, 12, 31);
    m[2].CapitaleAzzerato = true;
    DatiProspetto d = datiManuali(m);
    d.pratica.RivalutazioneSuCapitale = true;
    d.usaTassoPrime = true;

    const QList<QStringList> righe = RigheSintetiche(d, false);
    ASSERT_EQ(righe.at(0).size(), 10);
    // Same date twice: the second period reads that date at both ends.
    EXPECT_EQ(righe.at(1).at(1), QStringLiteral("dal\r\n30-06-2021\r\nal\r\n30-06-2021"));
    // From row 2 the capital adds the previous row's residual revaluation.
    EXPECT_TRUE(righe.at(0).at(2).startsWith(QStringLiteral("€. 1.000,00\r\n")));
    EXPECT_TRUE(righe.at(1).at(2).startsWith(QStringLiteral("€. 1.020,00\r\n")));
    EXPECT_TRUE(righe.at(2).at(2).startsWith(QStringLiteral("€. 1.030,00\r\n")));
    EXPECT_EQ(righe.at(0).at(3), QStringLiteral("€. 20,00\r\nL. 38.725"));
    // Prime-rate note after 31-12-2004 and the capital note.
    EXPECT_TRUE(righe.at(2).at(8).contains(QStringLiteral("il tasso prime-rate non è più rilevato")));
    EXPECT_TRUE(righe.at(2).at(8).endsWith(QStringLiteral("Il capitale si è azzerato")));

    // The usury variant: own revaluation, percentage line, no notes.
    const QList<QStringList> usura = RigheSintetiche(d, true);
    ASSERT_EQ(usura.at(0).size(), 11);
    EXPECT_TRUE(usura.at(0).at(2).startsWith(QStringLiteral("€. 1.020,00\r\n")));
    EXPECT_EQ(usura.at(0).at(3), QStringLiteral("(+1,5000%)\r\n€. 20,00\r\nL. 38.725"));
    EXPECT_FALSE(usura.at(2).at(9).contains(QStringLiteral("prime-rate")));
    EXPECT_FALSE(usura.at(2).at(9).contains(QStringLiteral("azzerato")));

    // Headers of the three variants.
    EXPECT_TRUE(IntestazioneSintetica(VarianteSintetica::MaggiorDanno, false, false)
                    .contains(QStringLiteral("|Maggior danno|")));
    EXPECT_TRUE(IntestazioneSintetica(VarianteSintetica::Capitale, false, false)
                    .contains(QStringLiteral("|Capitale puro|")));
    d.pratica.RivalutazioneSuCapitale = false;
    d.pratica.MaggiorDanno = true;
    EXPECT_EQ(VarianteDi(d.pratica), VarianteSintetica::MaggiorDanno);
    print::Document doc = documento();
    PreparaSintetica(doc, d);
    // Greater damage keeps the revaluation words under its total.
    EXPECT_TRUE(doc.tables().at(1).rows.at(0).at(1).endsWith(QStringLiteral("(rivalutazione complessiva)")));
    EXPECT_DOUBLE_EQ(print::twipsToMm(doc.tables().at(0).rowHeights.at(1)), 25.0);
}

// --- Synthetic statement with the usury thresholds -------------------------------

TEST_F(Prospetti, UsuryThresholdColumns)
{
    CasoEsempio caso(dir.path(), Scenario::Usura);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const DatiProspetto d = caso.dati();
    const QList<QStringList> righe = RigheSintetiche(d, true);
    ASSERT_EQ(righe.size(), 2);
    ASSERT_EQ(righe.at(0).size(), 10);
    // The contractual rate with the outcome under it, then the threshold rate.
    EXPECT_EQ(righe.at(0).at(4),
              QStringLiteral("10,0000%\r\nALLARME: il tasso convenzionale supera il tasso-soglia"));
    EXPECT_EQ(righe.at(0).at(5), QStringLiteral("8,0000%"));
    EXPECT_EQ(righe.at(1).at(5), QStringLiteral("6,1875%"));
    // Warning only: the interest of the period, 10,000 × 10% × 180 / 365 = 493.150685,
    // kept as 493.15; in lire 493.15 × 1936.27 = 954,871.55 → 954.872.
    EXPECT_EQ(righe.at(0).at(6), QStringLiteral("€. 493,15\r\nL. 954.872"));

    print::Document doc = documento();
    PreparaSinteticaConUsura(doc, d);
    const print::TableData &tab = doc.tables().at(0);
    EXPECT_EQ(tab.header.at(5), QStringLiteral("Tasso-\r\nsoglia\r\n(L.108/96)"));
    // Capital centred, description right-aligned.
    EXPECT_EQ(tab.columns.at(2).align, print::Align::Center);
    EXPECT_EQ(tab.columns.at(8).align, print::Align::Right);
    const print::TableData &totali = doc.tables().at(1);
    ASSERT_EQ(totali.rowCount(), 2);
    EXPECT_EQ(totali.rows.at(0).at(3), QStringLiteral("(pagamenti)"));
    EXPECT_EQ(totali.rows.at(1).at(3), QStringLiteral("(nuovi crediti)"));
    for (double h : totali.rowHeights)
        EXPECT_DOUBLE_EQ(print::twipsToMm(h), 8.0);
    // No threshold rate applicable: still printed with four decimals.
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 3, 1), 1000), {}};
    DatiProspetto manuale = datiManuali(m);
    EXPECT_EQ(RigheSintetiche(manuale, true).at(0).at(5), QStringLiteral("0,0000%"));
}

// --- Analytic statement ----------------------------------------------------------

TEST_F(Prospetti, AnalyticRowsFollowTheCaseAndTheMovement)
{
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 3, 1), 1000),
                                  riga(2, QDate(2021, 3, 1), QDate(2021, 3, 1), -50, 1936270),
                                  {}};
    m[1].ValutaOriginaria = QStringLiteral("L");
    m[1].ImportoMovimentoEuro = 1000; // 1,936,270 lire as the computation records it
    m[1].NotaMovimento = QStringLiteral("nota");
    DatiProspetto d = datiManuali(m);
    QStringList r1 = RigheAnalitiche(d, 0);
    QStringList r2 = RigheAnalitiche(d, 1);
    ASSERT_EQ(r1.size(), 23);
    EXPECT_EQ(r1.at(0), QStringLiteral("Movimento n. 1: dal 01-01-2021 al 01-03-2021 (gg. 59)|||EURO|LIRE"));
    // A later movement on the day its period starts keeps that date.
    EXPECT_TRUE(r2.at(0).startsWith(QStringLiteral("Movimento n. 2: dal 01-03-2021 al 01-03-2021")));
    EXPECT_EQ(r1.at(1), QStringLiteral("A) SOMMA DOVUTA|Valuta originaria in Euro||1.000,00|1.936.270"));
    EXPECT_EQ(r2.at(1), QStringLiteral("A) SOMMA DOVUTA|||-50,00|-96.814"));
    EXPECT_EQ(r1.at(7), QStringLiteral("B) RIVALUTAZIONE|||0,00|0"));
    EXPECT_EQ(r1.at(8), QStringLiteral("ISTAT: --"));
    EXPECT_EQ(r1.at(9), QStringLiteral("C) INTERESSI al 5,0000% annuo (su capitale residuo)|||0,00|0"));
    EXPECT_EQ(r2.at(9),
              QStringLiteral("C) INTERESSI PASSIVI al 5,0000% annuo (su capitale negativo)|||0,00|0"));
    EXPECT_EQ(r2.at(11), QStringLiteral("N.B.: nota||||"));
    EXPECT_EQ(r1.at(13), QStringLiteral("D) TOTALE (residuo + interessi) A) + C)|||1.000,00|1.936.270"));
    EXPECT_EQ(
        r2.at(14),
        QStringLiteral("E) -- Nuova somma aggiunta (capitale) maturata il 01-03-2021|||1.000,00|1.936.270"));
    EXPECT_EQ(r2.at(15), QStringLiteral("Causale movimento: |||Valuta originaria in Lire|"));
    EXPECT_EQ(r1.at(15), QStringLiteral("Causale movimento: |||"));
    EXPECT_EQ(r1.at(22), QStringLiteral("||||"));

    // With the usury check: C1, the C2 line and the usury note instead of N.B.
    d.pratica.VerificaUsura = true;
    m[0].InteressiPeriodo = 10;
    m[0].NotaUsura = QStringLiteral("Il tasso convenzionale rientra nel tasso-soglia");
    r1 = RigheAnalitiche(d, 0);
    EXPECT_TRUE(r1.at(9).startsWith(QStringLiteral("C1) INTERESSI al ")));
    EXPECT_EQ(r1.at(10), QStringLiteral("C2) TASSO-SOGLIA n.d.|||0,00|0"));
    EXPECT_EQ(r1.at(11), QStringLiteral("* * * Il tasso convenzionale rientra nel tasso-soglia * * *||||"));
    EXPECT_EQ(RigheAnalitiche(d, 1).at(11), QStringLiteral("||||"));
}

// --- Page breaks -----------------------------------------------------------------

TEST_F(Prospetti, LongStatementsBreakPagesAndEveryPageCarriesTheFrame)
{
    CasoEsempio caso(dir.path(), Scenario::Lungo);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const DatiProspetto d = caso.dati();
    ASSERT_EQ(d.numeroMovimenti(), 24); // 23 monthly payments and the final row

    print::Document sintetico = documento();
    PreparaSintetica(sintetico, d);
    // 20 mm rows: the table runs over several pages, with its header repeated.
    ASSERT_GE(sintetico.pageCount(), 3);
    print::Document analitico = documento();
    PreparaAnalitica(analitico, d);
    // Two movements a page.
    EXPECT_EQ(analitico.pageCount(), 12);
    for (const print::Document *doc : {&sintetico, &analitico}) {
        const int n = doc->pageCount();
        for (int p = 0; p < n; ++p) {
            QStringList sovrapposti;
            for (const print::DrawItem &it : doc->pages().at(p).items)
                if (it.overlay)
                    sovrapposti << it.text;
            EXPECT_EQ(sovrapposti, (QStringList{"Vestro Zuzovirez v1.0.0", "Mario Neri - Studio Neri",
                                                QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(n)}))
                << p;
        }
    }
    // Every later page of the analytic statement starts its first table 50 mm from the top.
    for (int p = 1; p < analitico.pageCount(); ++p) {
        double primo = -1;
        for (const print::DrawItem &it : analitico.pages().at(p).items)
            if (it.kind == print::DrawItem::RowMark && !it.overlay) {
                primo = it.rect.top();
                break;
            }
        EXPECT_NEAR(print::twipsToMm(primo), 50.0, 0.01) << p;
    }
}

TEST_F(Prospetti, CaseWithoutComputedMovementsPrintsTheHeadingAndTheFrame)
{
    const QVector<RisultatoMovimento> nessuno(1);
    const DatiProspetto d = datiManuali(nessuno);
    for (auto layout : {PreparaAnalitica, PreparaSintetica, PreparaSinteticaConUsura, PreparaRiepilogo}) {
        print::Document doc = documento();
        layout(doc, d);
        EXPECT_EQ(doc.pageCount(), 1);
        EXPECT_TRUE(print::dumpPages(doc).contains(QStringLiteral("Numero: 1/2021")));
        EXPECT_TRUE(print::dumpPages(doc).contains(QStringLiteral("Pagina 1 di 1")));
    }
}

TEST_F(Prospetti, ABarInADescriptionDoesNotShiftTheCells)
{
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 3, 1), 1000, -100), {}};
    m[0].CausaleMovimento = QStringLiteral("Rata 1|2");
    m[0].NotaMovimento = QStringLiteral("a|b");
    const DatiProspetto d = datiManuali(m);
    EXPECT_EQ(RigheSintetiche(d, false).at(0).join(QLatin1Char('|')).count(QLatin1Char('|')), 8);
    EXPECT_EQ(RigaMovimentoRiepilogo(d, m[0]).count(QLatin1Char('|')), 4);
    const QStringList righe = RigheAnalitiche(d, 0);
    EXPECT_EQ(righe.at(11), QStringLiteral("N.B.: a¦b||||"));
    EXPECT_EQ(righe.at(15), QStringLiteral("Causale movimento: Rata 1¦2|||Valuta originaria in Euro|"));
}

// --- Printed totals are the sums of the printed figures ---------------------------

namespace
{

// The euro figure of a printed cell: "1.234,56", or "€. 1.234,56" on the
// first line of an amount pair; in cents.
qint64 centesimi(const QString &cella)
{
    QString t = cella.section(QStringLiteral("\r\n"), 0, 0).trimmed();
    t.remove(QStringLiteral("€. "));
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    EXPECT_TRUE(ok) << "no amount in \"" << cella.toStdString() << '"';
    return qRound64(v * 100);
}

// Row `k` (from 1) of an analytic movement table, its euro cell.
qint64 euroRiga(const print::TableData &t, int k)
{
    return centesimi(t.rows.at(k - 1).value(3));
}

// Every analytic table: A is its parts, D is A + B + the interest the period
// bears (C2 where the note says the threshold replaced the rate), the
// residue is D + E and its parts, and the next table starts from it.
// Returns the last residue, in cents.
qint64 verificaAnalitico(const print::Document &doc)
{
    qint64 residuoPrecedente = -1;
    for (int n = 0; n < doc.tables().size(); ++n) {
        const print::TableData &t = doc.tables().at(n);
        const qint64 a = euroRiga(t, 2);
        EXPECT_EQ(a, euroRiga(t, 3) + euroRiga(t, 4) + euroRiga(t, 5) + euroRiga(t, 6)) << n + 1;
        if (residuoPrecedente >= 0)
            EXPECT_EQ(a, residuoPrecedente) << n + 1;
        const bool sostituito = t.rows.at(11).value(0).contains(QStringLiteral("sostituito con tasso-soglia"));
        const qint64 c = sostituito ? euroRiga(t, 11) : euroRiga(t, 10);
        const qint64 d = euroRiga(t, 14);
        EXPECT_EQ(d, a + euroRiga(t, 8) + c) << n + 1;
        const qint64 r = euroRiga(t, 17);
        EXPECT_EQ(r, d + euroRiga(t, 15)) << n + 1;
        EXPECT_EQ(r, euroRiga(t, 18) + euroRiga(t, 19) + euroRiga(t, 20) + euroRiga(t, 21)) << n + 1;
        residuoPrecedente = r;
    }
    return residuoPrecedente;
}

// The interest column of the synthetic statement, added up, and the figure
// its totals row prints under it.
std::pair<qint64, qint64> interessiSintetico(const print::Document &doc)
{
    const print::TableData &movimenti = doc.tables().at(0);
    const int colonna = int(movimenti.header.indexOf(QStringLiteral("Interessi")));
    EXPECT_GE(colonna, 0);
    qint64 somma = 0;
    for (const QStringList &riga : movimenti.rows)
        somma += centesimi(riga.value(colonna));
    return {somma, centesimi(doc.tables().at(1).rows.at(0).value(1))};
}

} // namespace

TEST_F(Prospetti, UsuryThresholdInPlaceOfTheRateIsWhatTheTotalsCarry)
{
    // 10,000 at 10% with the threshold put in place of the rate:
    //   01-01 → 30-06, 180 days: contract 493.15, at 8% 10,000 × 8% × 180/365
    //   = 394.520548 → 394.52; D) = 10,000.00 + 394.52 = 10,394.52 = the residue.
    //   30-06 → 31-12, 184 days at 6.1875%: 311.917808 → 311.92;
    //   D) = 10,394.52 + 311.92 = 10,706.44.
    CasoEsempio caso(dir.path(), Scenario::UsuraSostituita);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    print::Document doc = documento();
    PreparaAnalitica(doc, caso.dati());
    ASSERT_EQ(doc.tables().size(), 2);
    const print::TableData &primo = doc.tables().at(0);
    EXPECT_EQ(primo.rows.at(9).value(3), QStringLiteral("493,15"));
    EXPECT_EQ(primo.rows.at(10).value(3), QStringLiteral("394,52"));
    EXPECT_EQ(primo.rows.at(13).value(3), QStringLiteral("10.394,52"));
    EXPECT_EQ(primo.rows.at(16).value(3), QStringLiteral("10.394,52"));
    EXPECT_EQ(doc.tables().at(1).rows.at(13).value(3), QStringLiteral("10.706,44"));
    EXPECT_EQ(verificaAnalitico(doc), 1070644);

    // The synthetic statement: the interest borne, added up to the total of the window.
    print::Document sintetico = documento();
    PreparaSinteticaConUsura(sintetico, caso.dati());
    const auto [somma, totale] = interessiSintetico(sintetico);
    EXPECT_EQ(somma, 39452 + 31192);
    EXPECT_EQ(totale, somma);
}

TEST_F(Prospetti, LegalStatementEveryPrintedTotalIsTheSumOfItsPrintedParts)
{
    // By hand, 365-day year, each period's interest kept to the cent:
    //   15-03 → 30-06  107 d  12,345.67 × 7.35% × 107/365 = 266.006909 → 266.01
    //       paid 1,000 to interest first: 733.99 to capital, 11,611.68 left
    //   30-06 → 30-09   92 d  11,611.68 × 7.35% ×  92/365 = 215.118302 → 215.12
    //       paid 500 to capital: 11,111.68 and 215.12 of interest
    //   30-09 → 15-11   46 d  11,111.68 × 7.35% ×  46/365 = 102.927644 → 102.93
    //       new sum 1,234.56: capital 12,346.24, interest 318.05
    //   15-11 → 31-12   46 d  12,346.24 × 7.35% ×  46/365 = 114.363390 → 114.36
    //   interest 266.01 + 215.12 + 102.93 + 114.36 = 698.42; due 12,346.24 + 432.41 = 12,778.65.
    CasoEsempio caso(dir.path(), Scenario::Legale);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const DatiProspetto d = caso.dati();

    print::Document analitico = documento();
    PreparaAnalitica(analitico, d);
    ASSERT_EQ(analitico.tables().size(), 4);
    const qint64 attesi[] = {26601, 21512, 10293, 11436};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(euroRiga(analitico.tables().at(k), 10), attesi[k]) << k + 1;
    EXPECT_EQ(euroRiga(analitico.tables().at(0), 18), 1161168);
    EXPECT_EQ(verificaAnalitico(analitico), 1277865);

    print::Document sintetico = documento();
    PreparaSintetica(sintetico, d);
    const auto [somma, totale] = interessiSintetico(sintetico);
    EXPECT_EQ(somma, 69842);
    EXPECT_EQ(totale, somma);

    // The summary and the results tab it copies: the same totals.
    const risultati::SituazioneContabile &s = d.situazione;
    auto e = [&](int k) { return centesimi(s.txtImportoE[size_t(k)]); };
    EXPECT_EQ(e(risultati::TotaleInteressi), 69842);
    EXPECT_EQ(e(risultati::InteressiERivalutazione), e(risultati::TotaleInteressi) + e(risultati::TotaleRivalutazione));
    EXPECT_EQ(e(risultati::SaldoFinale), e(risultati::CreditoOriginale) + e(risultati::NuoveSomme) +
                                             e(risultati::InteressiERivalutazione) + e(risultati::Versamenti));
    EXPECT_EQ(e(risultati::SaldoFinale), 1277865);
}

// --- Laid out with the real fonts ---------------------------------------------------

TEST_F(Prospetti, RealFontsBreakNoDateAmountOrHeading)
{
    ASSERT_TRUE(caratteriInstallati());
    auto controlla = [](void (*layout)(print::Document &, const DatiProspetto &), const DatiProspetto &d,
                        const char *nome) {
        print::Document doc(print::fontMeasurer());
        layout(doc, d);
        const QStringList spezzate = celleSpezzate(doc);
        EXPECT_TRUE(spezzate.isEmpty()) << nome << ":\n" << spezzate.join(QLatin1Char('\n')).toStdString();
    };
    for (Scenario s : {Scenario::Base, Scenario::Usura, Scenario::UsuraSostituita, Scenario::Legale}) {
        CasoEsempio caso(dir.path(), s);
        ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
        const DatiProspetto d = caso.dati();
        controlla(PreparaRiepilogo, d, "riepilogo");
        controlla(d.pratica.VerificaUsura ? PreparaSinteticaConUsura : PreparaSintetica, d, "sintetico");
        controlla(PreparaAnalitica, d, "analitico");
    }

    // Wide figures: ten million euro less a cent (billions of lire), negative
    // balances, a revaluation column, with and without the usury columns.
    QVector<RisultatoMovimento> m{riga(1, QDate(2001, 1, 1), QDate(2021, 12, 31), 9876543.21, -1234567.89),
                                  riga(2, QDate(2021, 12, 31), QDate(2022, 12, 31), -8765432.1), {}};
    for (RisultatoMovimento &r : m) {
        r.RivalutazionePeriodo = r.RivalutazioneResidua = r.RivalutazioneMaturata = 1234567.89;
        r.InteressiPeriodo = r.InteressiMaturati = r.InteressiResidui = 2345678.91;
        r.InteressiTassoSoglia = 1987654.32;
        r.SommaDovuta = r.ResiduoComplessivo = -9999999.99;
        r.PercentualeRivalutazione = 123.4567;
        r.TassoApplicato = 25.125;
        r.TassoSoglia = 23.4567;
        r.GiorniPeriodo = 7670;
    }
    // The totals are the columns' sums: −9,999,999.98 of revaluation and of
    // interest; payments of −4,999,999.99 euro and −1,999,999,999 lire.
    for (RisultatoMovimento &r : m)
        r.RivalutazionePeriodo = r.InteressiPeriodo = -4999999.99;
    m[0].ImportoMovimento = m[0].ImportoMovimentoEuro = -4999999.99;
    m[1].ValutaOriginaria = QStringLiteral("L");
    m[1].ImportoMovimento = -1999999999;
    m[1].ImportoMovimentoEuro = EuroDaLire(-1999999999);
    DatiProspetto d = datiManuali(m);
    d.pratica.RivalutazioneSuCapitale = true;
    for (int k = 0; k < 8; ++k) {
        d.situazione.txtImportoE[size_t(k)] = QStringLiteral("-9.999.999,99");
        d.situazione.txtImporto[size_t(k)] = QStringLiteral("-19.362.699.981");
    }
    controlla(PreparaRiepilogo, d, "riepilogo grande");
    controlla(PreparaSintetica, d, "sintetico grande");
    controlla(PreparaSinteticaConUsura, d, "sintetico con usura grande");
    d.pratica.VerificaUsura = true;
    controlla(PreparaAnalitica, d, "analitico grande");
}
