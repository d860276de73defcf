// The calculator printouts laid out from results computed by the calculators
// themselves on a scratch database with the supplied reference rows. The
// figures quoted are worked by hand in the comments; the golden files hold
// the whole pages (body, tables, frame).

#include "calculators/FixtureCalcolatori.h"
#include "printouts/StampeSupporto.h"

#include "../../platform/print/Golden.h"
#include "calculators/common/Euro.h"
#include "common/core/Format.h"
#include "platform/print/TextWriter.h"
#include "printouts/calcolatori/StampeCalcolatori.h"

using namespace calcolatori;
using namespace stampe;

namespace
{

// Builds the request for the quick revaluation from readable literals. The caller gives the sum in
// lire only, and the euro twin is derived here so that both printed columns describe the same
// capital. `indice` and `interessi` are positions in the option lists, counted from 0.
DatiRivalutazione rivalutazione(const char *inizio, const char *fine, double lire, int indice, int interessi)
{
    DatiRivalutazione d;
    d.dataInizio = QString::fromLatin1(inizio);
    d.dataFine = QString::fromLatin1(fine);
    d.somma = lire;
    // 10,000,000 / 1936.27 = 5,164.569, stored as 5,164.57.
    d.sommaE = RoundHalfEven(lire / LireEuro, 2);
    d.opzioneIndice = PosizioneOpzione{indice};
    d.opzioneInteressi = interessi;
    // With the flag off, the starting day is not counted: 15-01-1995 to 31-12-1996 gives 350 + 366
    // = 716 days, the figure expected in the worked case.
    d.primoGiornoProduttivo = false;
    return d;
}

// Lays the body out inside the page set-up and frame of the window that `s.modale` selects.
// `arrotondamento` only words the sentence about the coefficient here: 1 prints "1° cifra
// decimale", 0 prints "4°". Pass the same value that was given to the calculation, or the sentence
// and the figures disagree.
print::Document stampaRivalutazione(const DatiStampaRivalutazione &s, int arrotondamento = 1)
{
    // The body is captured by reference, which holds because documentoStampa runs it before it
    // returns.
    return documentoStampa(
        s.modale ? QStringLiteral("StampaRivalutazioneModale") : QStringLiteral("StampaRivalutazione"),
        [&](print::Document &doc) { CorpoStampaRivalutazione(doc, s, QStringLiteral("€"), arrotondamento); });
}

} // namespace

TEST_F(FixtureCalcolatori, RevaluationPrintoutOfAWorkedCase)
{
    // The tables must be in the scratch database before the calculation below: indices, link
    // coefficients and legal rates.
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    // 10,000,000 lire from 15-01-1995 to 15-01-2000, FOI, legal interest:
    // coefficient 110.5 / 110.7 × 1.141 → 1.139, R = 1,390,000 (13.9%),
    // R75 10.425% → 11,042,500; interest 3,221,918 (10% 716 days, 5% 730,
    // 2.5% 380); euro: 1,390,000 / 1936.27 = 717.88; 10,000,000 → 5,164.57.
    const DatiRivalutazione d = rivalutazione("15-01-1995", "15-01-2000", 10000000, 0, 0);
    // The rounding of 1 matches the default of stampaRivalutazione, so the printed sentence
    // describes the figures.
    const DatiStampaRivalutazione s = DatiStampaDaCalcolo(d, CalcolaRivalutazioneRapida(d, 1));
    const print::Document doc = stampaRivalutazione(s);
    // The golden file covers the whole pages; the checks after it name the single texts, so that a
    // failure tells which one moved.
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/rivalutazione.txt"), print::dumpPages(doc)));

    const QStringList p = paragrafi(doc);
    // An ASSERT, because the indexed reads below would run past the end of a shorter list.
    ASSERT_GE(p.size(), 7);
    EXPECT_EQ(p[0], QStringLiteral("RIVALUTAZIONE ED INTERESSI - CALCOLO RAPIDO"))
        << "no warning: the title first";
    EXPECT_EQ(p[1],
              QStringLiteral("Indice da utilizzare per la rivalutazione: Costo della vita (famiglie "
                             "operai ed impiegati: FOI)"));
    EXPECT_EQ(p[3], QStringLiteral("- \"a quo\" = 110,7 (GEN 1995)"));
    EXPECT_EQ(p[4], QStringLiteral("- \"ad quem\" = 110,5 (GEN 2000)"));
    // This is the link coefficient 1.141 as read, not the final 1.139 that multiplies the capital.
    EXPECT_EQ(p[5], QStringLiteral(
                        "- Coefficiente di raccordo = 1,141000 (arrotondamento alla 1° cifra decimale)"));
    EXPECT_EQ(p.last(), QStringLiteral("Tassi e giorni:"));

    // Three tables in order: input data, results, interest periods. The indices 0, 1 and 2 below
    // rely on it.
    ASSERT_EQ(doc.tables().size(), 3);
    // Cells are label, euro, lire. A row that ends in "|" has an empty last cell, as the dates and
    // the interest description have.
    EXPECT_EQ(righeTabella(doc, 0),
              (QStringList{QStringLiteral("Data da cui far decorrere il calcolo (dies a quo):|15-01-1995|"),
                           QStringLiteral("Data finale (dies ad quem):|15-01-2000|"),
                           QStringLiteral("Somma da rivalutare:|€. 5.164,57|L. 10.000.000"),
                           QStringLiteral("Interesse applicato:|Legale|")}));
    // Style rows count the header slot as 0, so 4 is the fourth body row, "Interesse applicato",
    // whose description spans both amount columns.
    EXPECT_EQ(doc.tables().at(0).styles.at(4).at(1).span, 2);
    // The euro column is not added up from rounded euros: 11,390,000 / 1936.27 = 5,882.44, whereas
    // 5,164.57 + 717.88 would give 5,882.45. The last row adds interest to the original capital,
    // not to the revalued one: 10,000,000 + 3,221,918 = 13,221,918, hence +32.2192%.
    EXPECT_EQ(
        righeTabella(doc, 1),
        (QStringList{
            QStringLiteral("Rivalutazione =|€. 717,88|L. 1.390.000|(+13,9%)"),
            QStringLiteral("Somma rivalutata (capitale + rivalutazione) =|€. 5.882,44|L. 11.390.000|"),
            QStringLiteral("Somma rivalutata al 75% (equo canone non abitativo) =|€. 5.702,98|L. 11.042.500|"
                           "(+10,425%)"),
            // Legal interest: the two blanks around the missing word remain.
            QStringLiteral("Interessi  su capitale =|€. 1.663,98|L. 3.221.918|"),
            QStringLiteral("Capitale + interessi  maturati =|€. 6.828,55|L. 13.221.918|(+32,2192%)")}));
    // The label and percentage columns have no heading, so the first and last header cells are
    // empty strings.
    EXPECT_EQ(doc.tables().at(1).header,
              (QStringList{{}, QStringLiteral("Euro"), QStringLiteral("Lire"), {}}));
    EXPECT_EQ(doc.tables().at(1).columns.at(0).width, print::mmToTwips(95));
    // The periods follow one another without gap or overlap, and their days add up to 716 + 730 +
    // 380 = 1,826, the whole span from the first date to the last.
    EXPECT_EQ(righeTabella(doc, 2), (QStringList{QStringLiteral("15-01-1995|31-12-1996|10,0000%|716"),
                                                 QStringLiteral("01-01-1997|31-12-1998|5,0000%|730"),
                                                 QStringLiteral("01-01-1999|15-01-2000|2,5000%|380")}));
    EXPECT_EQ(doc.tables().at(2).border, print::TableBorder::All);
    EXPECT_EQ(doc.tables().at(0).border, print::TableBorder::None);

    // The twin of the case window: first two columns 90 and 35 mm.
    DatiStampaRivalutazione m = s;
    // Only the flag changes, so a difference between the two documents comes from the layout and
    // not from the figures.
    m.modale = true;
    const print::Document gemello = stampaRivalutazione(m);
    EXPECT_EQ(gemello.tables().at(1).columns.at(0).width, print::mmToTwips(90));
    EXPECT_EQ(gemello.tables().at(1).columns.at(1).width, print::mmToTwips(35));
    // The narrower columns must not alter a single text.
    EXPECT_EQ(righeTabella(gemello, 1), righeTabella(doc, 1));
}

TEST_F(FixtureCalcolatori, RevaluationPrintoutWithAStaleIndexAndAConventionalRate)
{
    // Synthetic FOI: January 2020 = 100, February = 101, nothing later: the
    // end index of June is missing and February's stands in for it.
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2020, {100, 101});
    // Interest option 1 takes its rate from the text set on the next line, so this test fills no
    // rate table.
    DatiRivalutazione d = rivalutazione("15-01-2020", "30-06-2020", 1000000, 0, 1);
    d.tassoConvenzionale = QStringLiteral("5,5");
    // Rounding 0 goes both to the calculation and to the printout below, which then speaks of the
    // fourth decimal.
    const DatiStampaRivalutazione s = DatiStampaDaCalcolo(d, CalcolaRivalutazioneRapida(d, 0));
    const print::Document doc = stampaRivalutazione(s, 0);
    EXPECT_TRUE(
        matchesGolden(QStringLiteral("printouts/rivalutazione-indice-superato.txt"), print::dumpPages(doc)));

    // The stale-index note comes before the title, so each paragraph index is one higher than in
    // the worked case.
    const QStringList p = paragrafi(doc);
    // A note for the reader, not for the operator.
    EXPECT_EQ(p[0], QStringLiteral("Ultimo indice disponibile: febbraio 2020"));
    // Flow items and paragraphs share their index here because no table comes before the note and
    // the title.
    EXPECT_TRUE(doc.flow().at(0).font.bold);
    EXPECT_EQ(doc.flow().at(0).spaceAfter, print::mmToTwips(10));
    EXPECT_EQ(p[1], QStringLiteral("RIVALUTAZIONE ED INTERESSI - CALCOLO RAPIDO"));
    EXPECT_FALSE(doc.flow().at(1).font.bold);
    // Searched by content, since the note shifts the positions.
    EXPECT_TRUE(p.contains(QStringLiteral("- Coefficiente di raccordo = 1,0000 (arrotondamento alla 4° cifra "
                                          "decimale)")));
    const QStringList dati = righeTabella(doc, 0);
    // The rate typed as "5,5" is printed with four decimals.
    EXPECT_EQ(dati[3], QStringLiteral("Interesse applicato:|Convenzionale del 5,5000% annuo|"));
    const QStringList risultati = righeTabella(doc, 1);
    // The adjective fills the place that stays blank for legal interest. Only the labels are
    // compared here; the amounts are left to the golden file.
    EXPECT_TRUE(risultati[3].startsWith(QStringLiteral("Interessi convenzionali su capitale =|")));
    EXPECT_TRUE(risultati[4].startsWith(QStringLiteral("Capitale + interessi convenzionali maturati =|")));
}

TEST_F(FixtureCalcolatori, RevaluationPrintoutWithoutRevaluationOrPeriods)
{
    // The June index is missing here as in the stale-index test, but no revaluation is asked for.
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2020, {100, 101});
    // Gives the late-payment option a rate row already in force at the starting date.
    tasso(QStringLiteral("Tas_Mora"), "01-01-2020", 0);
    // The position is looked up from the option itself, so the test does not depend on where it
    // stands in the list.
    DatiRivalutazione d = rivalutazione("15-01-2020", "30-06-2020", 1000000, Posizione(OpzioneNessunaRivalutazione), 2);
    DatiStampaRivalutazione s = DatiStampaDaCalcolo(d, CalcolaRivalutazioneRapida(d, 1));
    s.periodi.clear(); // a result without interest periods
    const print::Document doc = stampaRivalutazione(s);
    const QStringList p = paragrafi(doc);
    // The sentence stands right after the title, at index 1, so no stale-index note was printed
    // although the June figure is missing.
    EXPECT_EQ(p[1], QStringLiteral("Non applicata rivalutazione monetaria"));
    EXPECT_EQ(p.last(), QStringLiteral("Tassi e giorni:")) << "no table, not even its header";
    // The periods table is still added to the document, but with neither rows nor header.
    EXPECT_TRUE(doc.tables().last().rows.isEmpty());
    EXPECT_FALSE(doc.tables().last().hasHeader());
    // The 75% row stays, with the prefixes of its empty amounts only.
    EXPECT_EQ(righeTabella(doc, 1)[2],
              QStringLiteral("Somma rivalutata al 75% (equo canone non abitativo) =|€. |L. |"));
    EXPECT_EQ(righeTabella(doc, 0)[3],
              QStringLiteral("Interesse applicato:|Mora commerciale (d.lgs. 231/2002) + 7 punti|"));
}

TEST(StampeCalcolatori, TheIndexPrintedIsTheOneUsed)
{
    // The scala-mobile option from 2005: the figures are on the FOI index, and so is the sentence.
    const QString foi = QStringLiteral(
        "Indice da utilizzare per la rivalutazione: Costo della vita (famiglie operai ed impiegati: FOI)");
    DatiRivalutazione r;
    r.dataInizio = QStringLiteral("15-01-2005");
    r.dataFine = QStringLiteral("15-01-2010");
    r.opzioneIndice = PosizioneOpzione{1};
    // A default-built result is enough: the caption has to come from the dates and the option, so
    // neither database nor figures are needed.
    const DatiStampaRivalutazione sr = DatiStampaDaCalcolo(r, CalcoloRivalutazione{});
    EXPECT_EQ(FraseIndice(sr.didascaliaIndice, sr.nessunaRivalutazione), foi);
    DatiDevalutazione v;
    v.dataInizio = r.dataInizio;
    v.dataFine = r.dataFine;
    v.opzioneIndice = PosizioneOpzione{1};
    // The devaluation has its own overload and its own request type, so the same rule is checked
    // there separately.
    const DatiStampaDevalutazione sv = DatiStampaDaCalcolo(v, CalcoloDevalutazione{});
    EXPECT_EQ(FraseIndice(sv.didascaliaIndice, false), foi);
}

TEST(StampeCalcolatori, DescriptionsAndIndexSentences)
{
    // The second argument is the conventional rate as text; it matters for option 1 and is left
    // empty for the others.
    EXPECT_EQ(DescrizioneInteresse(0, {}), QStringLiteral("Legale"));
    EXPECT_EQ(DescrizioneInteresse(1, QStringLiteral("5,5")),
              QStringLiteral("Convenzionale del 5,5000% annuo"));
    EXPECT_EQ(DescrizioneInteresse(1, QStringLiteral("12")),
              QStringLiteral("Convenzionale del 12,0000% annuo"));
    EXPECT_EQ(DescrizioneInteresse(3, {}), QStringLiteral("Mora commerciale (d.lgs. 231/2002) + 9 punti"));
    EXPECT_EQ(DescrizioneInteresse(4, {}), QStringLiteral("Mora commerciale (d.lgs. 192/2012) + 8 punti"));
    EXPECT_EQ(
        FraseIndice(arrOpzioniIndiceRivalutazione[2], false),
        QStringLiteral("Indice da utilizzare per la rivalutazione: Prezzi al consumo (intera collettività "
                       "nazionale: NIC)"));
    EXPECT_EQ(FraseIndice(arrOpzioniIndiceRivalutazione[9], false),
              QStringLiteral("Indice da utilizzare per la rivalutazione: ") +
                  arrOpzioniIndiceRivalutazione[9]);
    // The flag wins over the caption: whatever index is passed with it, the sentence says that no
    // revaluation was applied.
    EXPECT_EQ(FraseIndice(arrOpzioniIndiceRivalutazione[7], true),
              QStringLiteral("Non applicata rivalutazione monetaria"));
    // Amounts read back as numbers and formatted again, the Italian way.
    EXPECT_EQ(CellaLire(QStringLiteral("1.234.567")), QStringLiteral("L. 1.234.567"));
    EXPECT_EQ(CellaLire(QStringLiteral("1234567")), QStringLiteral("L. 1.234.567"));
    // Euro amounts are padded to two decimals.
    EXPECT_EQ(CellaEuro(QStringLiteral("€"), QStringLiteral("1.234,5")), QStringLiteral("€. 1.234,50"));
    // Half a cent goes away from zero here, 0.125 to 0.13; RoundHalfEven, used for the request
    // above, would give 0.12.
    EXPECT_EQ(CellaEuro(QStringLiteral("EUR"), QStringLiteral("0,125")), QStringLiteral("EUR. 0,13"));
    // An empty text keeps its prefix and does not become zero. The 75% row without revaluation
    // prints its cells this way.
    EXPECT_EQ(CellaEuro(QStringLiteral("€"), QString()), QStringLiteral("€. "));
    EXPECT_EQ(CellaLire(QString()), QStringLiteral("L. "));
}

TEST_F(FixtureCalcolatori, DevaluationPrintoutOfAWorkedCase)
{
    // A devaluation carries no interest, so no rate table is loaded.
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione"});
    // 1,000,000 lire current at 15-01-2000 back to 15-01-1995 by FOI:
    // D = 1,000,000 / 1.139 = 877,963.13 → 877.963 (12.2037% less);
    // euro 877,963 / 1936.27 = 453.43; 1,000,000 / 1936.27 = 516.46.
    DatiDevalutazione d;
    d.dataInizio = QStringLiteral("15-01-1995");
    d.dataFine = QStringLiteral("15-01-2000");
    d.somma = 1000000;
    d.sommaE = 516.46;
    d.opzioneIndice = PosizioneOpzione{0};
    // The request runs backwards: `dataFine` is the day at which the sum is current, `dataInizio`
    // the earlier day to which it is brought back.
    const DatiStampaDevalutazione s = DatiStampaDaCalcolo(d, CalcolaDevalutazione(d, 1));
    const print::Document doc =
        documentoStampa(QStringLiteral("StampaDevalutazione"),
                        [&](print::Document &x) { CorpoStampaDevalutazione(x, s, QStringLiteral("€"), 1); });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/devalutazione.txt"), print::dumpPages(doc)));
    const QStringList p = paragrafi(doc);
    EXPECT_EQ(p[0], QStringLiteral("DEVALUTAZIONE"));
    EXPECT_EQ(p.last(), QStringLiteral("Calcolo della devalutazione del capitale"));
    EXPECT_EQ(righeTabella(doc, 0)[0],
              QStringLiteral("Data (precedente) alla quale \"devalutare\" il credito:|15-01-1995|"));
    EXPECT_EQ(righeTabella(doc, 0)[2], QStringLiteral("Somma da devalutare:|€. 516,46|L. 1.000.000"));
    // The current capital comes first, so the dates appear in reverse order. The percentage is the
    // loss on the current sum: (1,000,000 - 877,963) / 1,000,000 = 12.2037%.
    EXPECT_EQ(
        righeTabella(doc, 1),
        (QStringList{QStringLiteral("Capitale attuale alla data del 15-01-2000:|€. 516,46|L. 1.000.000|"),
                     QStringLiteral("Valore \"devalutato\" alla data del 15-01-1995:|€. 453,43|L. 877.963|"
                                    "(- 12,2037%)")}));

    // Every index option prints its caption without the access-key mark.
    for (size_t i = 0; i < arrOpzioniIndiceDevalutazione.size(); ++i) {
        // Only the caption is replaced; the figures stay those computed above on FOI.
        DatiStampaDevalutazione x = s;
        x.didascaliaIndice = arrOpzioniIndiceDevalutazione[i];
        const print::Document di =
            documentoStampa(QStringLiteral("StampaDevalutazione"), [&](print::Document &y) {
                CorpoStampaDevalutazione(y, x, QStringLiteral("€"), 0);
            });
        // Index 1 is the sentence right after the title.
        const QString frase = paragrafi(di).at(1);
        EXPECT_FALSE(frase.contains(QLatin1Char('&'))) << i;
        EXPECT_EQ(frase, QStringLiteral("Indice da utilizzare per la rivalutazione: ") +
                             QString(arrOpzioniIndiceDevalutazione[i]).remove(QLatin1Char('&')));
        // The printout is given 0 while the calculation used 1: the wording changes to "4°" but
        // the coefficient stays 1,141000, so the body prints the figures it receives and does not
        // compute them again.
        EXPECT_TRUE(paragrafi(di).contains(
            QStringLiteral("- Coefficiente di raccordo = 1,141000 (arrotondamento alla 4° cifra decimale)")));
    }
}

TEST(StampeCalcolatori, LoanPlanPrintoutOverSeveralPagesInEuroAndLire)
{
    // 100,000,000 lire at 6% over 120 monthly postponed instalments of
    // 1,110,205 (i = 0.005, 1.005^120 = 1.8193967); the last one 1,110,199.
    DatiAmmortamento d;
    d.somma = 100000000;
    d.tasso = QStringLiteral("6");
    d.dataInizio = QDate(2020, 1, 15);
    // A position, not a number of months: 0 prints "ogni mese", 2 prints "ogni 3 mesi".
    d.frequenza = 0;
    d.numeroRate = 120;
    const PianoAmmortamento piano = CalcolaPianoAmmortamento(d);
    // The last argument picks the currency of the plan's rows: true for euro, false for lire.
    const DatiStampaAmmortamento euro = DatiStampaDaCalcolo(d, piano, true);
    const print::Document doc =
        documentoStampa(QStringLiteral("StampaAmmortamento"),
                        [&](print::Document &x) { CorpoStampaAmmortamento(x, euro, QStringLiteral("€")); });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/ammortamento.txt"), print::dumpPages(doc)));
    // The plan has to run over several pages, or the count of repeated headers below would prove
    // little.
    EXPECT_GE(doc.pageCount(), 3);
    const QStringList p = paragrafi(doc);
    EXPECT_EQ(p[0], QStringLiteral("PIANO DI AMMORTAMENTO FINANZIARIO"));
    // 100,000,000 / 1936.27 = 51,645.69.
    EXPECT_EQ(p[1], QStringLiteral(
                        "Capitale: €. 51.645,69 - L. 100.000.000 / Tasso: 6,0000 / Rata ogni mese posticipata"));
    EXPECT_EQ(p[2], QStringLiteral("RISPOSTA"));
    // The flow holds tables as well as paragraphs, so its own last item is read and not an index
    // from `p`.
    EXPECT_EQ(doc.flow().at(doc.flow().size() - 1).align, print::Align::Justify);
    const QStringList righe = righeTabella(doc, 0);
    ASSERT_EQ(righe.size(), 120);
    // 1,110,205 / 1936.27 = 573.37; interest 500,000 → 258.23; capital 610,205 → 315.14.
    EXPECT_EQ(righe[0], QStringLiteral("1|15-02-2020|51.645,69|573,37|258,23|315,14"));
    // The 120th month after 15-01-2020. The amounts are not compared here, as the last instalment
    // differs from the others.
    EXPECT_TRUE(righe[119].startsWith(QStringLiteral("120|15-01-2030|")));
    // The header stands at the top of every page the plan runs over.
    int intestazioni = 0;
    for (const print::Page &pg : doc.pages())
        for (const print::DrawItem &it : pg.items)
            if (it.kind == print::DrawItem::RowMark && it.row == 0)
                ++intestazioni;
    EXPECT_EQ(intestazioni, doc.pageCount());

    // The same loan, paid in advance every three months in four instalments and printed in lire,
    // covers the other branch of each choice.
    DatiAmmortamento a = d;
    a.anticipata = true;
    a.frequenza = 2;
    a.numeroRate = 4;
    const PianoAmmortamento pa = CalcolaPianoAmmortamento(a);
    const DatiStampaAmmortamento lire = DatiStampaDaCalcolo(a, pa, false);
    const print::Document dl = documentoStampa(QStringLiteral("StampaAmmortamento"), [&](print::Document &x) {
        CorpoStampaAmmortamento(x, lire, QStringLiteral("€"));
    });
    EXPECT_TRUE(paragrafi(dl)[1].endsWith(QStringLiteral("/ Rata ogni 3 mesi anticipata")));
    const QStringList rl = righeTabella(dl, 0);
    ASSERT_EQ(rl.size(), 4);
    // Lire amounts carry no decimals: "#,##0".
    EXPECT_FALSE(rl[0].contains(QLatin1Char(',')));
    EXPECT_EQ(paragrafi(dl).last(), lire.testo);
    const print::TableData &t = dl.tables().at(0);
    // Style row 0 is the header and row 1 the first instalment: body cells are right-aligned
    // except the centred date, while the header is centred.
    EXPECT_EQ(t.styles.at(1).at(0).align, print::Align::Right);
    EXPECT_EQ(t.styles.at(1).at(1).align, print::Align::Center);
    EXPECT_EQ(t.styles.at(1).at(5).align, print::Align::Right);
    EXPECT_EQ(t.styles.at(0).at(3).align, print::Align::Center);
}
