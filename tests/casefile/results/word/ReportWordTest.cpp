// The word-processor case reports filled from our templates: golden text
// dumps of the three reports of a computed case, and the walk's edge cases
// on small hand-made movement lists.

#include "casefile/results/word/ReportWord.h"
#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/riepilogo/VistaMovimento.h"
#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/word/SessioneWord.h"
#include "platform/print/Golden.h"
#include "platform/print/RtfWriter.h"
#include "common/core/Valori.h"
#include "support/TempDir.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>

using namespace reportword;
using wordproc::ObjWord;

namespace
{

// googletest builds a new fixture for each test, so the movements, the list of opened documents
// and the scratch folder start afresh every time. The session base wires the word processor to
// that folder; the members here add hand-made case data and a dump of the finished document.
class ReportWordTest : public ::testing::Test, public SessioneWord
{
  protected:
    // Documents go to a subfolder of the scratch folder. The failure tests rely on this: one
    // checks that the subfolder was never created, another counts the files in it.
    ReportWordTest() : SessioneWord(QStringLiteral("Documenti")) {}

    // Hides the session's own testo(): the expectations below are written for the dump after the
    // cleaning done in documento().
    QString testo() const { return wordproc::TestoDocumento(documento()); }
    // Drops the empty rows that were added to tables before the document is dumped. An empty row
    // belonging to the template stays, which SummaryWithoutAmountsLeavesTheMovementTableAsItIs
    // counts on.
    wordproc::Documento documento() const
    {
        wordproc::Documento d = word.documento();
        d.togliRigheAggiunteVuote();
        return d;
    }

    // The synthetic report of the computed base case (10,000 euro at 10% in 2021).
    EsitoReportWord sinteticoDelCasoBase()
    {
        // The prospetto refers to its movements through a pointer, so the report is printed here
        // while caso still exists. The result can be used afterwards, because the saved document
        // lies in the fixture's folder.
        CasoEsempio caso(dir.path(), Scenario::Base);
        // An EXPECT, since googletest's ASSERT macros return without a value and cannot be used in
        // a function that returns one. Callers assert on the state of the returned result instead.
        EXPECT_TRUE(caso.riuscito()) << caso.errore().toStdString();
        DatiReportWord d;
        d.prospetto = caso.dati();
        return StampaSinteticoWord(d, false, false, ambiente);
    }

    // A hand-made case: movements added with `mov`, the final element appended by `dati`.
    DatiReportWord dati()
    {
        // Takes pratica and usaTassoPrime as they are at the moment of the call, so a test sets
        // them first. Flags of the prospetto that have no fixture member are set on the returned
        // value.
        DatiReportWord r;
        r.prospetto.pratica = pratica;
        // Each call appends another closing element. Call this once per case and reuse the result,
        // or clear movimenti before building the next case; otherwise the old closing element
        // would sit among the movements. The append also ends the validity of references returned
        // by mov.
        movimenti.append(RisultatoMovimento{});
        // Points at the fixture's own vector: movements changed after this call are still seen by
        // the report, and the returned data must not outlive the fixture.
        r.prospetto.movimenti = &movimenti;
        r.prospetto.intestazione = QStringLiteral("Pratica n. 1/2024");
        r.prospetto.rigaProdotto = QStringLiteral("Vestro Zuzovirez v1.0.0");
        r.prospetto.utente = UtenteProgramma{QStringLiteral("Mario Neri"), QStringLiteral("Studio Neri")};
        r.prospetto.usaTassoPrime = usaTassoPrime;
        // Markers in place of amounts: E3 and L3 can come only from index 3 of the two arrays, so
        // a test sees at once when an amount lands beside the wrong label.
        for (int k = 0; k < 8; ++k) {
            r.prospetto.situazione.txtImportoE[k] = QStringLiteral("E%1").arg(k);
            r.prospetto.situazione.txtImporto[k] = QStringLiteral("L%1").arg(k);
        }
        r.prospetto.situazione.lblDiCui = QStringLiteral("capitale €. 1,00");
        return r;
    }

    // Returns a reference into movimenti so that a test can fill in further fields. It holds only
    // until the next append, by mov or by dati, which may move the elements: finish with one
    // movement before adding another.
    RisultatoMovimento &mov(const QDate &data, double importo, const QString &causale = QString(),
                            const QString &valuta = QStringLiteral("E"))
    {
        RisultatoMovimento m;
        m.NumeroMovimento = int(movimenti.size()) + 1;
        // The first period starts on 01-01-2021 and each later one on the date of the movement
        // before it. With movements on 01-03-2021 and again on 01-03-2021 the day counts are 59
        // and 0.
        m.DataInizioPeriodo = movimenti.isEmpty() ? QDate(2021, 1, 1) : movimenti.last().DataMovimento;
        m.DataMovimento = data;
        m.GiorniPeriodo = int(m.DataInizioPeriodo.daysTo(data));
        m.ImportoMovimento = importo;
        // In euro as the computation records it: a lire amount to the cent.
        m.ImportoMovimentoEuro = valuta == QLatin1String("L") ? EuroDaLire(importo) : importo;
        m.CausaleMovimento = causale;
        m.ValutaOriginaria = valuta;
        // Fixed rate and capital, which the expected texts repeat as 5,0000 and as the 1,000 euro
        // base of the capital cells.
        m.TassoApplicato = 5;
        m.CapitaleResiduo = 1000;
        movimenti.append(m);
        return movimenti.last();
    }

    RecordPratica pratica{};
    // Shared by mov, which fills it, and by the data from dati, which point at it.
    QVector<RisultatoMovimento> movimenti;
    bool usaTassoPrime = false;
};

// The rows of the table that holds `cella` in its first cell of some row.
QStringList righeDa(const QString &testo, const QString &inizio)
{
    // Collects from the first matching row to the end of that table. Heading rows above the match
    // are left out, so with "1 |" the element 0 is movement 1. Without a match the list is empty,
    // which the size assertions in the tests catch.
    QStringList r;
    bool dentro = false;
    for (const QString &l : testo.split(QLatin1Char('\n'))) {
        if (l.startsWith(QStringLiteral("| ") + inizio))
            dentro = true;
        // The first line that is not a table row ends the search, so a later table with a similar
        // first cell is never mixed in.
        if (dentro && !l.startsWith(QLatin1Char('|')))
            break;
        if (dentro)
            r << l;
    }
    return r;
}

} // namespace

// --- Golden dumps of a computed case ------------------------------------------

TEST_F(ReportWordTest, GoldenReportsOfAComputedCase)
{
    struct Caso {
        Scenario scenario;
        const char *nome;
    } casi[] = {{Scenario::Base, "base"}, {Scenario::Usura, "usura"}};
    for (const Caso &c : casi) {
        // Lives for the whole loop body, because d refers to its movements in all three reports.
        CasoEsempio caso(dir.path(), c.scenario);
        ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
        DatiReportWord d;
        d.prospetto = caso.dati();
        const QString nome = QString::fromLatin1(c.nome);

        EsitoReportWord e = StampaRiepilogoWord(d, ambiente);
        ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        // The dump is compared before the next report is printed, since testo() reads whatever
        // document the shared session holds at that moment.
        EXPECT_TRUE(matchesGolden(QStringLiteral("word/riepilogo-%1.txt").arg(nome), testo()));

        // The two flags ask for the revaluation and the threshold columns. They are derived from
        // the case, so the base and the usury scenario each get the columns that their own
        // settings call for.
        e = StampaSinteticoWord(
            d, d.prospetto.pratica.MaggiorDanno || d.prospetto.pratica.RivalutazioneSuCapitale,
            d.prospetto.pratica.VerificaUsura, ambiente);
        ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        EXPECT_TRUE(matchesGolden(QStringLiteral("word/sintetico-%1.txt").arg(nome), testo()));

        e = StampaAnaliticoWord(d, ambiente);
        ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        EXPECT_TRUE(matchesGolden(QStringLiteral("word/analitico-%1.txt").arg(nome), testo()));
        EXPECT_EQ(aperti.size(), 3);
        // Each document handed to the desktop is valid RTF that reads back the same.
        for (const QString &p : aperti) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_NO_THROW(wordproc::LeggiRtf(f.readAll())) << p.toStdString();
        }
        // Without this the second scenario would find six documents instead of three.
        aperti.clear();
    }
}

TEST_F(ReportWordTest, AnalyticTotalCarriesTheThresholdInterestThatReplacedTheRate)
{
    // 10,000 at 10% with the threshold of 8% in place of the rate for 180
    // days: 10,000 × 8% × 180/365 = 394.520548 → 394.52, so D) and the
    // residue are 10,000.00 + 394.52 = 10,394.52 (the contract interest,
    // 493.15, is shown in C1 and not added); in lire 10,394.52 × 1936.27 = 20,126,597.24.
    CasoEsempio caso(dir.path(), Scenario::UsuraSostituita);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    DatiReportWord d;
    d.prospetto = caso.dati();
    ASSERT_EQ(StampaAnaliticoWord(d, ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    // The contract interest is 10,000 × 10% × 180/365 = 493.15. It must appear in its own row even
    // though the total is built on the threshold interest.
    EXPECT_TRUE(t.contains(QStringLiteral("| C1) INTERESSI al 10,0000% annuo (su capitale residuo) | 493,15 |")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("| D) TOTALE (residuo + interessi) A) + C) | 10.394,52 | 20.126.597 |")));
    EXPECT_TRUE(t.contains(QStringLiteral("| RESIDUO COMPLESSIVO D) + E) | 10.394,52 | 20.126.597 |")));
    // 10,000.00 + 493.15 is the total that would come out if the contract interest were added in
    // place of the threshold interest.
    EXPECT_FALSE(t.contains(QStringLiteral("10.493,15")));
}

// The row definitions of an RTF text, read back independently of our reader:
// what follows each \trowd up to the row's first paragraph.
struct RigaRtf {
    bool intera = false;       // \trkeep: never split over two pages
    bool intestazione = false; // \trhdr: repeated at the top of every page
    QString testo;             // the row's cell texts, for the messages
};

// Each match gives two pieces: the row definition, searched for the two flags, and the cell
// contents up to the end of the row, reduced to plain words. Rows come back in document order, so
// tests can address them by index.
QList<RigaRtf> righeRtf(const QByteArray &rtf)
{
    // Both groups are lazy, so a match ends at the nearest row end instead of swallowing the
    // following rows. The dot must match line breaks too, because a row may be spread over several
    // lines of RTF.
    static const QRegularExpression riga(QStringLiteral(R"(\\trowd(.*?)\\pard(.*?)\\row)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The lookahead rejects longer control words that begin the same way, such as \trkeepfollow,
    // which has another meaning.
    static const QRegularExpression keep(QStringLiteral(R"(\\trkeep(?![a-z]))"));
    static const QRegularExpression hdr(QStringLiteral(R"(\\trhdr(?![a-z]))"));
    // Removes control words together with their numeric argument and the single space that ends
    // them, and the group braces. Escaped accented letters are not touched, so headings are best
    // compared by their plain ASCII beginning.
    static const QRegularExpression parole(QStringLiteral(R"(\\[a-z]+-?\d* ?|[{}])"));
    QList<RigaRtf> out;
    // Latin-1 maps every byte to one character, so no byte of the file can fail to decode.
    const QString testo = QString::fromLatin1(rtf);
    for (auto it = riga.globalMatch(testo); it.hasNext();) {
        const auto m = it.next();
        RigaRtf r;
        r.intera = keep.match(m.captured(1)).hasMatch();
        r.intestazione = hdr.match(m.captured(1)).hasMatch();
        // Cut to 60 characters: enough to recognise a row in a failure message.
        r.testo = QString(m.captured(2)).replace(parole, QString()).simplified().left(60);
        out << r;
    }
    return out;
}

TEST_F(ReportWordTest, TablesKeepEveryRowOnOnePageAndRepeatTheirHeading)
{
    // A synthetic statement of 54 rows runs over several landscape pages: in
    // the word-processor document and in the preview's RTF export alike,
    // every row carries \trkeep and the heading row (only it) \trhdr.
    for (int k = 0; k < 53; ++k)
        mov(QDate(2019, 1, 1).addMonths(k + 1), k % 3 ? -100 : 0, QStringLiteral("Rata %1 dal 01-01-2019").arg(k + 1));
    // The 54th movement. The element that dati() appends after it is not printed as a row, hence
    // 54 and not 55 in the counts below.
    mov(QDate(2023, 12, 31), 0, QStringLiteral("data finale del conteggio"));
    // Built once and used for both outputs: a second call of dati() would append another element
    // to the same list.
    DatiReportWord d = dati();
    const EsitoReportWord e = StampaSinteticoWord(d, false, false, ambiente);
    ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
    QFile f(e.documento);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<RigaRtf> word = righeRtf(f.readAll());
    // Heading, 54 rows, the totals' heading and row.
    ASSERT_EQ(word.size(), 1 + 54 + 2);
    for (int i = 0; i < word.size(); ++i) {
        EXPECT_TRUE(word[i].intera) << "row " << i << ": " << word[i].testo.toStdString();
        // Indexes: 0 is the heading, 1 to 54 the movements, 55 the heading of the totals table and
        // 56 its row. The document holds two tables, so two rows carry the repeat mark.
        EXPECT_EQ(word[i].intestazione, i == 0 || i == 55) << "row " << i << ": " << word[i].testo.toStdString();
    }
    EXPECT_TRUE(word[0].testo.startsWith(QStringLiteral("N. Periodo"))) << word[0].testo.toStdString();

    print::Document anteprima;
    prospetti::PreparaSintetica(anteprima, d.prospetto);
    const QList<RigaRtf> rtf = righeRtf(print::toRtf(anteprima));
    ASSERT_EQ(rtf.size(), 1 + 54 + 3); // heading, rows, three rows of totals (no heading)
    // The preview has 58 rows: heading 0, movements 1 to 54, totals 55 to 57. The totals have no
    // heading there, so row 0 alone is marked as repeated.
    for (int i = 0; i < rtf.size(); ++i) {
        EXPECT_TRUE(rtf[i].intera) << "row " << i << ": " << rtf[i].testo.toStdString();
        EXPECT_EQ(rtf[i].intestazione, i == 0) << "row " << i << ": " << rtf[i].testo.toStdString();
    }
    EXPECT_TRUE(rtf[0].testo.startsWith(QStringLiteral("N. Dal - Al"))) << rtf[0].testo.toStdString();
}

TEST_F(ReportWordTest, ScreenPreviewAndWordProcessorSayTheSameOfATaxRefundPeriod)
{
    // A tax-refund case: interest on the residual capital is half-yearly.
    // A payment on 30-06-2005, the day the half-year closes, shows its period
    // as that one day, never "dal 01-07-2005 al 30-06-2005": on screen and
    // in both reports alike.
    mov(QDate(2005, 6, 30), 0).CausaleMovimento = QStringLiteral("fine semestre");
    // Same date as the movement before it, so mov gives it a period that starts and ends on
    // 30-06-2005 and lasts 0 days.
    mov(QDate(2005, 6, 30), -100);
    DatiReportWord d = dati();
    d.prospetto.bTas_Rimborsi = true;
    // One expected text for the screen, the preview and the document, so that the three cannot
    // drift apart without a failure.
    const QString periodo = QStringLiteral("dal 30-06-2005 al 30-06-2005 (gg. 0)");

    risultati::OpzioniVista o;
    o.bTas_Rimborsi = d.prospetto.bTas_Rimborsi;
    // The index counts from zero: 1 selects the movement that is printed as number 2.
    // RigheAnalitiche below takes the same index.
    const risultati::VistaMovimento schermo = risultati::MostraMovimentoAnalitico(movimenti, 1, o, {});
    EXPECT_EQ(schermo.lblPeriodoMovimento, periodo);
    EXPECT_TRUE(schermo.Label[32].endsWith(QStringLiteral("semestrale (art. 44 D.P.R. 602/1973) (su capitale residuo)")));

    const QStringList anteprima = prospetti::RigheAnalitiche(d.prospetto, 1);
    EXPECT_TRUE(anteprima.at(0).startsWith(QStringLiteral("Movimento n. 2: ") + periodo));
    EXPECT_TRUE(anteprima.at(9).contains(QStringLiteral("semestrale (art. 44 D.P.R. 602/1973) (su capitale residuo)|")));

    ASSERT_EQ(StampaAnaliticoWord(d, ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Movimento n. 2: ") + periodo)) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("% semestrale (art. 44 D.P.R. 602/1973) (su capitale residuo) |")));
    // The day after the previous movement would be 01-07-2005, later than the period's own end.
    EXPECT_FALSE(t.contains(QStringLiteral("01-07-2005")));

    print::Document sintetico;
    prospetti::PreparaSintetica(sintetico, d.prospetto);
    EXPECT_EQ(sintetico.tables().at(0).rows.at(1).at(1), QStringLiteral("dal\r\n30-06-2005\r\nal\r\n30-06-2005"));
    // The rate is named as the half-yearly rate of the law it is.
    const auto &riga = sintetico.tables().at(0).rows.at(1);
    // Looks through all the cells of the row, so the check does not depend on which column holds
    // the rate.
    EXPECT_TRUE(std::any_of(riga.cbegin(), riga.cend(), [](const QString &c) {
        return c.endsWith(QStringLiteral("% semestrale (art. 44 D.P.R. 602/1973)"));
    })) << riga.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReportWordTest, OneReportConvertsToPdfWhenAnOfficeSuiteIsInstalled)
{
    // The suite is optional: on a machine without it the test is reported as skipped, not failed.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "libreoffice not installed: no visual check";
    const EsitoReportWord e = sinteticoDelCasoBase();
    ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato);
    QProcess p;
    // The PDF is written to the scratch folder itself, while the source document lies in its
    // subfolder, so the listing below can find nothing but the converter's output.
    p.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), dir.path(), e.documento});
    // Waits up to two minutes, since a first start of an office suite can be slow. The result is
    // false as well when the process could not be started.
    ASSERT_TRUE(p.waitForFinished(120000));
    // Proves that a PDF was produced; its layout is not examined.
    EXPECT_FALSE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST_F(ReportWordTest, AnIndependentRtfReaderReadsTheReports)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf not installed";
    const EsitoReportWord e = sinteticoDelCasoBase();
    ASSERT_EQ(e.stato, EsitoReportWord::Stato::Completato);
    QProcess p;
    p.start(unrtf, {QStringLiteral("--text"), e.documento});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // unrtf writes the document's own code page; Latin-1 covers the accented letters.
    const QString testo = QString::fromLatin1(p.readAllStandardOutput());
    EXPECT_TRUE(testo.contains(QStringLiteral("PROSPETTO SINTETICO"))) << qPrintable(testo);
    EXPECT_TRUE(testo.contains(QStringLiteral("Il saldo complessivo alla data del 31-12-2021 è pari a:")))
        << qPrintable(testo);
    // The searched text begins after the currency sign, because Latin-1 has no euro sign and that
    // character would not compare reliably.
    EXPECT_TRUE(testo.contains(QStringLiteral(". 9.946,78")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Fattura n. 7 dal 01-09-2021")));
}

// --- Failures -------------------------------------------------------------------

TEST_F(ReportWordTest, NoWordProcessorOrNoTemplateIsReportedAndNothingIsWritten)
{
    mov(QDate(2021, 2, 1), 0);
    // The session's callback reads this member each time it is asked, so switching it takes effect
    // without applying the settings again.
    disponibile = false;
    EsitoReportWord e = StampaRiepilogoWord(dati(), ambiente);
    EXPECT_EQ(e.stato, EsitoReportWord::Stato::Errore);
    EXPECT_EQ(e.numeroErrore, 429);
    // The message is a fixed opening, a carriage return and then the error number with its
    // description; the description is left out of the comparison.
    EXPECT_TRUE(e.messaggio.startsWith(
        QStringLiteral("La stampa sarà annullata a causa del seguente errore:\rErrore #429 - ")));

    disponibile = true;
    // A folder that does not exist, so none of the three templates can be found.
    ambiente.cartellaModelli = dir.file(QStringLiteral("Nessuna"));
    // All three reports must fail in the same way, with the same error number and no document
    // path.
    for (int k = 0; k < 3; ++k) {
        if (k == 0)
            e = StampaRiepilogoWord(dati(), ambiente);
        else if (k == 1)
            e = StampaSinteticoWord(dati(), true, true, ambiente);
        else
            e = StampaAnaliticoWord(dati(), ambiente);
        EXPECT_EQ(e.numeroErrore, 5174) << k;
        EXPECT_TRUE(e.documento.isEmpty());
    }
    // e still holds the result of the last round, the analytic report, so its message must name
    // that template.
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("Analitico.dot")));
    EXPECT_TRUE(aperti.isEmpty());
    // Neither kind of failure may leave anything behind, not even the folder for the documents.
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("Documenti"))).exists());
}

TEST_F(ReportWordTest, AFailureHalfWayKeepsWhatWasTyped)
{
    // A template without the movement table's bookmark.
    QDir().mkpath(dir.file(QStringLiteral("Modelli")));
    QFile f(dir.file(QStringLiteral("Modelli/Riepilogo.dot")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bookmark "dati" is there and "datafinale" is not: the report can type the case heading
    // at the first and then stops at the second.
    f.write("{\\rtf1 {\\*\\bkmkstart dati}{\\*\\bkmkend dati}\\par}");
    // Closed before printing so that the template is completely on disk when the report reads it.
    f.close();
    ambiente.cartellaModelli = dir.file(QStringLiteral("Modelli"));
    mov(QDate(2021, 2, 1), 0);
    const EsitoReportWord e = StampaRiepilogoWord(dati(), ambiente);
    EXPECT_EQ(e.numeroErrore, 5101);
    EXPECT_TRUE(e.messaggio.endsWith(QStringLiteral("Il segnalibro \"datafinale\" non esiste")));
    // The unfinished document is still handed to the desktop, and the heading typed before the
    // failure must be in it.
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(testo().contains(QStringLiteral("Pratica n. 1/2024")));
}

TEST_F(ReportWordTest, ADocumentNothingOpensIsSavedOnce)
{
    mov(QDate(2021, 2, 1), 0);
    // Replaces the session's settings with ones whose open callback refuses every document.
    // Nothing is added to aperti in this test, so the folder itself is inspected.
    wordproc::ImpostazioniWord i;
    i.disponibile = [] { return true; };
    i.apriDocumento = [](const QString &) { return false; };
    i.cartellaDocumenti = dir.file(QStringLiteral("Documenti"));
    word.impostazioni(i);
    const EsitoReportWord e = StampaRiepilogoWord(dati(), ambiente);
    EXPECT_EQ(e.numeroErrore, 429);
    // Exactly one file: the failed opening must neither lose the saved document nor cause a second
    // copy.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Documenti"))).entryList(QDir::Files).size(), 1);
}

// --- Summary ----------------------------------------------------------------------

TEST_F(ReportWordTest, SummaryListsOnlyMovementsWithAnAmount)
{
    // Five movements, two of them with amount zero, so three rows are expected. The other three
    // cover a payment without causale, a sum in lire and a payment charged to capital.
    mov(QDate(2021, 3, 1), -500); // payment without causale, to interest
    mov(QDate(2021, 4, 1), 0, QStringLiteral("cambio tasso"));
    // An amount in lire: 1,936,270 / 1936.27 = 1,000.00 euro, which the row shows beside the
    // original figure.
    mov(QDate(2021, 5, 1), 1936270, QStringLiteral("Fattura"), QStringLiteral("L"));
    mov(QDate(2021, 6, 1), -100, QStringLiteral("Rata")).ImputazioneACapitale = true;
    mov(QDate(2021, 12, 31), 0, QStringLiteral("data finale del conteggio"));
    ASSERT_EQ(StampaRiepilogoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    // The first column is the rate, 5 for every movement made by mov, so this finds the first
    // filled row and skips the heading.
    const QStringList righe = righeDa(testo(), QStringLiteral("5,0000"));
    ASSERT_EQ(righe.size(), 3) << qPrintable(testo());
    // -500 × 1936.27 = -968,135. With no causale the cell holds the note on how the payment is
    // charged and nothing before it; in the third row the causale comes first.
    EXPECT_EQ(righe[0], QStringLiteral("| 5,0000 | 01-03-2021 | €. -500,00 / L. -968.135 | (pagamento) | "
                                       "(con imputazione ad interessi ex art. 1194 c.c.) |"));
    EXPECT_EQ(righe[1],
              QStringLiteral("| 5,0000 | 01-05-2021 | €. 1.000,00 / L. 1.936.270 | (capitale) | Fattura |"));
    EXPECT_EQ(righe[2], QStringLiteral("| 5,0000 | 01-06-2021 | €. -100,00 / L. -193.627 | (pagamento) | "
                                       "Rata / (con imputazione al capitale) |"));
    // The amount table walk: euro and lire cells of the seven rows.
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("| Credito complessivo originale: | €. E0 | L. L0 |")));
    EXPECT_TRUE(t.contains(QStringLiteral("| A SALDO TOTALE RESIDUANO: | €. E6 | L. L6 |")));
    EXPECT_TRUE(t.contains(QStringLiteral("| Importi da dedurre (pagamenti): | €. E5 | L. L5 |")));
    EXPECT_TRUE(t.contains(QStringLiteral("capitale €. 1,00")));
}

TEST_F(ReportWordTest, SummaryKeepsTheRevaluationRowOnlyForACaseThatComputesIt)
{
    // Without revaluation the row goes and every other amount keeps its row.
    mov(QDate(2021, 12, 31), 0);
    pratica.DataInizio = QStringLiteral("01-01-2021");
    pratica.DataFine = QStringLiteral("31-12-2021");
    ASSERT_EQ(StampaRiepilogoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    QString t = testo();
    EXPECT_FALSE(t.contains(QStringLiteral("Rivalutazione o maggior danno"))) << qPrintable(t);
    // Marker 3 disappears together with its label, while 2, 4 and 5 stay beside theirs. Amounts
    // written by position after the row was removed would show up here as shifted markers.
    EXPECT_TRUE(t.contains(QStringLiteral("| Interessi totali: | €. E2 | L. L2 |\n"
                                          "| Interessi e rivalutazione totali: | €. E4 | L. L4 |\n"
                                          "| Importi da dedurre (pagamenti): | €. E5 | L. L5 |")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("| A SALDO TOTALE RESIDUANO: | €. E6 | L. L6 |")));

    // Greater damage (or revaluation) keeps it, with the case's dates.
    pratica.MaggiorDanno = true;
    // Removes the first case's movement and also the closing element that dati() added, so the
    // second case starts from an empty list and numbers its movement 1 again.
    movimenti.clear();
    mov(QDate(2021, 12, 31), 0);
    ASSERT_EQ(StampaRiepilogoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    t = testo();
    EXPECT_TRUE(t.contains(
        QStringLiteral("| Rivalutazione o maggior danno dal 01-01-2021 al 31-12-2021: | €. E3 | L. L3 |\n"
                       "| Interessi e rivalutazione totali: | €. E4 | L. L4 |")))
        << qPrintable(t);
}

TEST_F(ReportWordTest, SummaryWithoutAmountsLeavesTheMovementTableAsItIs)
{
    mov(QDate(2021, 4, 1), 0);
    mov(QDate(2021, 12, 31), 0);
    ASSERT_EQ(StampaRiepilogoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    // The empty row under the heading belongs to the template; with no amount to list, nothing
    // fills it and nothing removes it.
    EXPECT_TRUE(
        testo().contains(QStringLiteral("| Tasso | Data | Importo | Tipo | Causale |\n|  |  |  |  |  |\n")))
        << qPrintable(testo());
}

// --- Synthetic statement ------------------------------------------------------------

TEST_F(ReportWordTest, SyntheticPeriodsAndTheClosingSentence)
{
    pratica.DataInizio = QStringLiteral("01-01-2021");
    pratica.DataFine = QStringLiteral("31-12-2021");
    mov(QDate(2021, 3, 1), -100);
    // On the same day as the payment before it, and an accessory sum of 50 euro. Being no payment,
    // it must stay out of the payments total.
    mov(QDate(2021, 3, 1), 50, QStringLiteral("Spese"), QStringLiteral("E")).Accessorio = true;
    RisultatoMovimento &f = mov(QDate(2021, 12, 31), 0, QStringLiteral("data finale del conteggio"));
    // The final balance -1,234.56 euro; in lire -1,234.56 × 1936.27 =
    // -2,390,441.49, printed -2.390.441.
    f.ResiduoComplessivo = -1234.56;
    ASSERT_EQ(StampaSinteticoWord(dati(), false, false, ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    // The number column comes first, so the list starts at movement 1 and its indexes are the
    // movement numbers less one.
    const QStringList righe = righeDa(t, QStringLiteral("1 |"));
    ASSERT_EQ(righe.size(), 3) << qPrintable(t);
    // The case's start, then the day after the previous movement; a second
    // movement on the same day is pulled back to that day. Every date
    // dd-mm-yyyy, as the preview prints them.
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("| 1 | dal / 01-01-2021 / al / 01-03-2021 |")));
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("| 2 | dal / 01-03-2021 / al / 01-03-2021 |")));
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("| 3 | dal / 02-03-2021 / al / 31-12-2021 |")));
    // A payment without causale starts with its kind; an accessory after its causale.
    EXPECT_TRUE(
        righe[0].contains(QStringLiteral("| pagamento (con imputazione ad interessi ex art. 1194 c.c.) |")));
    EXPECT_TRUE(righe[1].contains(QStringLiteral("| Spese / nuova somma aggiunta (accessorio) |")));
    EXPECT_TRUE(righe[2].contains(QStringLiteral("| €. 0,00 / L. 0 | data finale del conteggio |")))
        << "no currency label and no kind without an amount";
    EXPECT_TRUE(righe[0].contains(QStringLiteral("€. -100,00 / L. -193.627 / Valuta orig. in Euro")));
    // The payments total is the sum of the payments printed above it: the one
    // payment of -100,00 euro, L. -193.627 (-100 × 1936.27 = -193,627).
    EXPECT_TRUE(t.contains(QStringLiteral("€. -100,00 / L. -193.627 /  / (pagamenti complessivi)")));
    // The minus sign appears in the figures and not in the words. The lire are printed without
    // decimals, and their words spell the same 2,390,441 as the figure.
    EXPECT_TRUE(t.contains(
        QStringLiteral("Il saldo complessivo alla data del 31-12-2021 è pari a: / €. -1.234,56 "
                       "(euro milleduecentotrentaquattro e cinquantasei centesimi) / "
                       "L. -2.390.441 (lire duemilionitrecentonovantamilaquattrocentoquarantuno)")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("| Capitale |"))) << "the heading rewritten";
}

TEST_F(ReportWordTest, SyntheticWithUsuryAndRevaluationColumns)
{
    pratica.DataInizio = QStringLiteral("01-01-2021");
    // With the check on, the threshold exceeded and SogliaSostituita set on the movement, the
    // interest cell must show the 39.67 of the threshold and not the 49.59 of the contract rate.
    pratica.VerificaUsura = true;
    pratica.SuperamentoSoglia = 1;
    // Makes the row for the later period carry the sentence about the prime rate no longer being
    // published.
    usaTassoPrime = true;
    RisultatoMovimento &a = mov(QDate(2021, 6, 30), 0);
    a.TassoSoglia = 8;
    a.InteressiPeriodo = 49.59;
    a.InteressiTassoSoglia = 39.67;
    a.NotaUsura = QStringLiteral("Tasso convenzionale sostituito con tasso-soglia");
    a.SogliaSostituita = true;
    a.RivalutazionePeriodo = 12;
    // Carried into the next row, whose capital cell becomes 1,000 + 12 = 1,012.00 euro, or
    // 1,959,505 lire. That row has no revaluation of its own and shows zero in the column beside
    // it.
    a.RivalutazioneResidua = 12;
    RisultatoMovimento &b = mov(QDate(2021, 12, 31), 0);
    // A threshold of zero is a value and prints as 0,0000%; the n.d. of the third movement comes
    // from its SogliaNonDisponibile flag instead.
    b.TassoSoglia = 0;
    b.InteressiPeriodo = 30;
    b.CapitaleAzzerato = true;
    // A quarter after the latest decree: no threshold, which is not 0%.
    mov(QDate(2022, 3, 31), 0).SogliaNonDisponibile = true;
    ASSERT_EQ(StampaSinteticoWord(dati(), true, true, ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("| Rivalutazione |"))) << "not a greater-damage case";
    const QStringList righe = righeDa(t, QStringLiteral("1 |"));
    ASSERT_EQ(righe.size(), 3) << qPrintable(t);
    EXPECT_TRUE(righe[2].contains(QStringLiteral("| 5,0000% | n.d. | "))) << qPrintable(righe[2]);
    // The rate column keeps the agreed 5% with the note below it, while the interest is the
    // threshold's: 39.67 × 1936.27 = 76,811.83, printed 76.812.
    EXPECT_TRUE(
        righe[0].contains(QStringLiteral("| 5,0000% / Tasso convenzionale sostituito con tasso-soglia | "
                                         "8,0000% | €. 39,67 / L. 76.812 |")))
        << qPrintable(righe[0]);
    EXPECT_TRUE(righe[1].contains(QStringLiteral("| 5,0000% | 0,0000% | €. 30,00 / L. 58.088 |")));
    // Capital of a later row with the previous residual revaluation.
    EXPECT_TRUE(righe[1].contains(QStringLiteral("| €. 1.012,00 / L. 1.959.505 | €. 0,00 / L. 0 |")));
    // When several notes apply they share the causale cell in this order: the prime rate sentence,
    // then the one on the capital that has gone to zero.
    EXPECT_TRUE(righe[1].contains(
        QStringLiteral(" / Dalla data del 1° gennaio 2005 il tasso prime-rate non è più "
                       "rilevato dall'A.B.I. e non è più calcolabile / Il capitale si è azzerato |")));
}

// --- Analytic statement -----------------------------------------------------------

TEST_F(ReportWordTest, AnalyticBlocksTwoToAPage)
{
    for (int k = 1; k <= 5; ++k)
        mov(QDate(2021, k + 1, 1), 0);
    ASSERT_EQ(StampaAnaliticoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    // Five blocks for five movements: the closing element appended by dati() gets none.
    EXPECT_EQ(t.count(QStringLiteral("A) SOMMA DOVUTA")), 5);
    EXPECT_EQ(t.count(QStringLiteral("C2) INTERESSI al tasso-soglia")), 0)
        << "cleared without the usury check";
    // Three parts mean two breaks, after the second and the fourth block. The fifth block ends the
    // document with no break behind it, which would add a blank page.
    const QStringList pagine = t.split(QStringLiteral("----- interruzione di pagina -----"));
    ASSERT_EQ(pagine.size(), 3);
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Movimento n. 2:")));
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("Movimento n. 3:")));
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("Movimento n. 4:")));
    EXPECT_TRUE(pagine[2].contains(QStringLiteral("Movimento n. 5:")));
}

TEST_F(ReportWordTest, AnalyticWithoutMovementsKeepsOneEmptyBlock)
{
    // No call of mov, so the list holds just the closing element and the template's block stays
    // unfilled, its C2 label included.
    ASSERT_EQ(StampaAnaliticoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_EQ(t.count(QStringLiteral("[tabella]")), 1);
    EXPECT_EQ(t.count(QStringLiteral("C2) INTERESSI al tasso-soglia")), 1);
}

TEST_F(ReportWordTest, AnalyticSectionsOfOneMovement)
{
    pratica.RivalutazioneSuCapitale = false;
    pratica.MaggiorDanno = true;
    RisultatoMovimento &m = mov(QDate(2021, 1, 1), -200, QString());
    m.DataInizioPeriodo = QDate(2021, 1, 1);
    m.NotaMovimento = QStringLiteral("nota del periodo");
    // The amount of A), from which the total in D) starts: 1,000 euro, or 1,936,270 lire.
    m.SommaDovuta = 1000;
    m.RivalutazionePeriodo = 7;
    m.InteressiPeriodo = 10;
    ASSERT_EQ(StampaAnaliticoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_TRUE(
        t.contains(QStringLiteral("| Movimento n. 1: dal 01-01-2021 al 01-01-2021 (gg. 0) | EURO | LIRE |")));
    // The greater damage of the period is shown in B) (7 × 1936.27 = 13,553.89),
    // since D) adds it; no ISTAT indexes without revaluation.
    EXPECT_TRUE(t.contains(QStringLiteral("| B) MAGGIOR DANNO | 7,00 | 13.554 |\n| ISTAT: -- |  |  |")))
        << qPrintable(t);
    // Without the usury check the label is C) and not C1), and the C2 row is left blank. 10 ×
    // 1936.27 = 19,362.70, printed 19.363.
    EXPECT_TRUE(
        t.contains(QStringLiteral("| C) INTERESSI al 5,0000% annuo (su capitale residuo) | 10,00 | 19.363 |\n"
                                  "|  |  |  |\n| N.B.: nota del periodo |\n")))
        << qPrintable(t);
    // D) = A) + B) + C): 1,000 + 7 + 10 = 1.017,00; in lire the sum of the three
    // printed above it, 1,936,270 + 13,554 + 19,363 = 1.969.187.
    EXPECT_TRUE(t.contains(QStringLiteral(
        "| D) TOTALE (residuo + rivalutazione + interessi) A) + B) + C) | 1.017,00 | 1.969.187 |")));
    // The payment is shown apart in E) with its sign, -200 × 1936.27 = -387,254, and is not part
    // of the sum in D).
    EXPECT_TRUE(t.contains(
        QStringLiteral("| E) --<TAB>Pagamento eseguito il 01-01-2021 (con imputazione ad interessi "
                       "ex art. 1194 c.c.) | -200,00 | -387.254 |")));
    EXPECT_TRUE(t.contains(QStringLiteral("| Causale movimento:  | Valuta originaria in Euro |")));
}

TEST_F(ReportWordTest, AnalyticWithUsuryCheck)
{
    pratica.VerificaUsura = true;
    pratica.CalcoloSuCapitaleRivalutato = true;
    pratica.Metodo = 1;
    RisultatoMovimento &a = mov(QDate(2021, 6, 30), 0);
    // Fills both C rows: the threshold row prints 8% and 39 × 1936.27 = 75,514.53, rounded to
    // 75.515, with the usury note between asterisks below it.
    a.TassoSoglia = 8;
    a.InteressiPeriodo = 49;
    a.InteressiTassoSoglia = 39;
    a.NotaUsura = QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia");
    RisultatoMovimento &b = mov(QDate(2021, 12, 31), 0);
    // A negative residual capital turns the label into INTERESSI PASSIVI. TassoSoglia is left
    // unset for this movement, so its C2 row reads n.d. with zero amounts and an empty note row.
    b.CapitaleResiduo = -10;
    b.InteressiPeriodo = 1;
    ASSERT_EQ(StampaAnaliticoWord(dati(), ambiente).stato, EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_TRUE(t.contains(
        QStringLiteral("| C2) INTERESSI al 8,0000% calcolati con il tasso-soglia (su capitale "
                       "rivalutato frazionato) | 39,00 | 75.515 |\n| * * * ALLARME: il tasso "
                       "convenzionale supera il tasso-soglia * * * |\n")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(
        QStringLiteral("| C1) INTERESSI PASSIVI al 5,0000% (su capitale rivalutato frazionato) |")));
    EXPECT_TRUE(t.contains(QStringLiteral("| C2) TASSO-SOGLIA n.d. | 0,00 | 0 |\n|  |\n")));
}

TEST_F(ReportWordTest, EscapeStopsTheAnalyticReportAfterTheBlock)
{
    for (int k = 1; k <= 5; ++k)
        mov(QDate(2021, k + 1, 1), 0);
    int blocchi = 0;
    bool riattivata = false;
    // Asked once after each block, it answers true the third time: block 3 is complete in the
    // document and block 4 is never begun. Both callbacks refer to locals of this test, so they
    // must not be called after it ends.
    ambiente.interrompi = [&] { return ++blocchi == 3; };
    ambiente.riattivaFinestra = [&] { riattivata = true; };
    const EsitoReportWord e = StampaAnaliticoWord(dati(), ambiente);
    EXPECT_EQ(e.stato, EsitoReportWord::Stato::Interrotto);
    EXPECT_EQ(e.messaggio, QStringLiteral("Operazione di stampa interrotta dall'utente"));
    EXPECT_TRUE(riattivata);
    // An interrupted report is still opened, with the three blocks written so far.
    EXPECT_EQ(aperti.size(), 1) << "the blocks written stay";
    EXPECT_TRUE(testo().contains(QStringLiteral("Movimento n. 3:")));
    EXPECT_FALSE(testo().contains(QStringLiteral("Movimento n. 4:")));
}
