// The texts and display states of the movement detail tab.

#include "casefile/results/riepilogo/VistaMovimento.h"

#include "common/core/Valori.h"

#include <gtest/gtest.h>

using namespace risultati;

namespace
{

// Builds one movement with consistent dates and amounts, so a test sets by hand only the fields it
// is about. The day count is derived from the two dates: 01-03-2021 to 01-04-2021 gives 31.
// Capital and sum due start equal, and the euro amount copies importo because the currency is "E";
// a lire case must replace both. The end index is marked as up to date, so the ISTAT warning
// appears only where a test clears that flag.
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
    m.TassoApplicato = 5.5;
    m.IndiceFineAggiornato = true;
    return m;
}

// Rebuilds the totals from the same list on each call, so a test may change a movement or an
// option between two calls and the next view reflects it. Index i is zero-based and must point at
// a real movement, not at the blank element that closes each list.
VistaMovimento vista(const QVector<RisultatoMovimento> &m, int i, const OpzioniVista &o)
{
    return MostraMovimentoAnalitico(m, i, o, MostraTotaliMovimenti(m, QStringLiteral("€")));
}

} // namespace

TEST(VistaMovimento, TotalsLine)
{
    // Four elements but three movements: the closing blank one is left out of both counts. Its
    // amount is zero too, so counting it would give 4 movements and 2 without amount. Of the real
    // ones only the second has no amount.
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 2, 1), 100, -10),
                                  riga(2, QDate(2021, 2, 1), QDate(2021, 3, 1), 90),
                                  riga(3, QDate(2021, 3, 1), QDate(2021, 4, 1), 90, 5),
                                  {}};
    m[2].ResiduoComplessivo = 1234.567;
    // One flagged movement in the middle of the list is enough to raise the flag of the totals.
    m[1].CambioIndiceScalaMobile = true;
    const TotaliMovimenti t = MostraTotaliMovimenti(m, QStringLiteral("€"));
    EXPECT_EQ(t.Label39, QStringLiteral("Totale movimenti: n. 3"));
    EXPECT_EQ(t.Label40, QStringLiteral("Movimenti contabili \"figurativi\" senza importo: n. 1"));
    EXPECT_EQ(t.Label41, QStringLiteral("Saldo totale: €. 1.234,57"));
    EXPECT_TRUE(t.bCambioIndiceScalaMobile);
}

TEST(VistaMovimento, PeriodLineByFamilyAndPosition)
{
    // From the second movement on, the shown start moves one day ahead, so that the day closing
    // one period is not shown again as the start of the next. The number of days does not change:
    // 01-03 to 01-04 is 31 by difference, and 02-03 to 01-04 is also 31 counting both ends.
    const QDate inizio(2021, 3, 1);
    struct Caso {
        int indice;
        QDate data;
        bool rimborsi, mesi30;
        const char *atteso;
    } casi[] = {
        {0, QDate(2021, 4, 1), false, false, "dal 01-03-2021 al 01-04-2021 (gg. 31)"},
        {1, QDate(2021, 4, 1), false, false, "dal 02-03-2021 al 01-04-2021 (gg. 31)"},
        // A later movement on the start of its period keeps that date, in
        // the tax-refund family too: a period never ends before it starts.
        {1, inizio, false, false, "dal 01-03-2021 al 01-03-2021 (gg. 0)"},
        {1, inizio, true, false, "dal 01-03-2021 al 01-03-2021 (gg. 0)"},
        {1, QDate(2021, 4, 1), true, false, "dal 02-03-2021 al 01-04-2021 (gg. 31)"},
        {0, QDate(2021, 4, 1), false, true,
         "dal 01-03-2021 al 01-04-2021 (gg. 31) (mesi tutti di 30 gg. convenzionali (360/360)"},
    };
    for (const Caso &c : casi) {
        // Both movements carry the same dates, so a different text for index 0 and index 1 can
        // come only from the position in the list.
        QVector<RisultatoMovimento> m{riga(1, inizio, c.data, 100), riga(2, inizio, c.data, 100), {}};
        OpzioniVista o;
        o.bTas_Rimborsi = c.rimborsi;
        o.MesiDi30GG = c.mesi30;
        EXPECT_EQ(vista(m, c.indice, o).lblPeriodoMovimento, QString::fromUtf8(c.atteso));
    }
}

TEST(VistaMovimento, SectionsWithoutRevaluationAndWithNegativeCapital)
{
    // A capital of −100 changes the interest line twice: the interest becomes "passivi" and
    // "residuo" becomes "negativo". With revaluation off, section B shows zeros and D is the sum
    // of A and C alone.
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 2, 1), -100), {}};
    m[0].NotaMovimento = QStringLiteral("nota del periodo");
    OpzioniVista o;
    VistaMovimento v = vista(m, 0, o);
    EXPECT_EQ(v.Text[5], QStringLiteral("0"));
    EXPECT_EQ(v.TextE[5], QStringLiteral("0,00"));
    EXPECT_EQ(v.Label[33], QStringLiteral("ISTAT: --"));
    EXPECT_FALSE(v.messaggioVisibile);
    EXPECT_EQ(v.Label[30], QStringLiteral("D) Totale (residuo + interessi) A) + C)"));
    EXPECT_EQ(v.Label[32], QStringLiteral("C) -- Interessi passivi al 5,5000% annuo (su capitale negativo)"));
    EXPECT_EQ(v.Label[31], QStringLiteral("N.B.: nota del periodo"));
    EXPECT_EQ(v.lblValutaCapitale, QStringLiteral("Valuta originaria in Euro"));
    EXPECT_FALSE(v.c2Visibile);

    // The revalued-capital wordings have no "residuo" to replace.
    o.bInteressiSuCapitaleRivalutato = true;
    // The capital is still −100, so "passivi" stays while the wording in brackets is left whole;
    // "annuo" drops out of the line.
    o.intMetodo = 1;
    EXPECT_EQ(vista(m, 0, o).Label[32],
              QStringLiteral("C) -- Interessi passivi al 5,5000% (su capitale rivalutato frazionato)"));
    // Set on top of the previous options: this wording prevails even with intMetodo still at 1.
    // DicituraCapitale receives the options only, so it cannot know the sign of the capital.
    o.bRivalutazioneViaVia = true;
    EXPECT_EQ(DicituraCapitale(o), QStringLiteral("(su capitale via via rivalutato)"));
    // Options pile up on the same object, so they are reset before another family is tried.
    o = OpzioniVista{};
    o.bTas_Rimborsi = true;
    EXPECT_EQ(DicituraCapitale(o), QStringLiteral("semestrale (art. 44 D.P.R. 602/1973) (su capitale residuo)"));

    // Revaluation with an old end index: ISTAT line and the note.
    o = OpzioniVista{};
    o.bRivalutazione = true;
    o.MaggiorDanno = true;
    // Section B shows this amount as recorded; the indices and the coefficient below only feed the
    // ISTAT line and are not used to work it out again.
    m[0].RivalutazionePeriodo = 12.5;
    m[0].MeseIndiceInizio = QStringLiteral("GEN");
    m[0].AnnoIndiceInizio = QStringLiteral("2021");
    m[0].IndiceInizio = 102.3;
    m[0].MeseIndiceFine = QStringLiteral("FEB");
    m[0].AnnoIndiceFine = QStringLiteral("2021");
    m[0].IndiceFine = 102.5;
    m[0].CoefficienteCorrezione = 1.0372;
    m[0].IndiceFineAggiornato = false;
    v = vista(m, 0, o);
    EXPECT_EQ(v.Label[34], QStringLiteral("B) MAGGIOR DANNO"));
    EXPECT_EQ(v.Label[7], QStringLiteral("Maggior danno"));
    EXPECT_EQ(v.Label[45], QStringLiteral("Maggior danno residuo"));
    EXPECT_EQ(v.TextE[5], QStringLiteral("12,50"));
    EXPECT_EQ(v.Text[5], QStringLiteral("24.203")); // 12.5 × 1936.27 = 24,203.375
    EXPECT_EQ(v.Label[33], QStringLiteral("ISTAT: GEN.2021 = 102,3 -- FEB.2021 = 102,5 -- Coeff. di raccordo = 1,0372"));
    EXPECT_TRUE(v.messaggioVisibile);
    EXPECT_EQ(v.lblMessaggio,
              QStringLiteral(
                  "INDICI ISTAT NON AGGIORNATI. Ultimo indice disponibile utilizzato: FEB 2021 = 102,5"));
    EXPECT_EQ(v.Label[30], QStringLiteral("D) Totale (residuo + rivalutazione + interessi) A) + B) + C)"));
}

TEST(VistaMovimento, MovementLineAndItsCurrency)
{
    // The sign of the amount chooses between payment, new sum and movement without amount;
    // aCapitale then matters for the payment wording and accessorio for the new sum. 50 × 1936.27
    // = 96,813.5, shown as 96.814, and −50 must give the same figure with the minus sign. A zero
    // amount leaves the currency note empty although the currency is "E".
    struct Caso {
        double importo;
        const char *valuta;
        bool aCapitale, accessorio;
        const char *etichetta, *lire, *euro, *nota;
    } casi[] = {
        {-1936270, "L", false, false,
         "E) -- Pagamento eseguito il 01-02-2021 (con imputazione ad interessi ex art. 1194 c.c.)",
         "-1.936.270", "-1.000,00", "Valuta originaria in Lire"},
        {-50, "E", true, false, "E) -- Pagamento eseguito il 01-02-2021 (con imputazione al capitale)",
         "-96.814", "-50,00", "Valuta originaria in Euro"},
        {50, "E", false, true, "E) -- Nuova somma aggiunta (accessorio) maturata il 01-02-2021", "96.814",
         "50,00", "Valuta originaria in Euro"},
        {50, "E", false, false, "E) -- Nuova somma aggiunta (capitale) maturata il 01-02-2021", "96.814",
         "50,00", "Valuta originaria in Euro"},
        {0, "E", false, false, "E) -- Movimento contabile (senza importo) del 01-02-2021", "0", "0,00", ""},
    };
    for (const Caso &c : casi) {
        QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 2, 1), 100, c.importo), {}};
        m[0].ValutaOriginaria = QString::fromLatin1(c.valuta);
        // Needs the currency set just above. riga copied the amount as if in euro, so the lire
        // case is converted here: −1,936,270 / 1936.27 = −1,000.
        m[0].ImportoMovimentoEuro = m[0].ValutaOriginaria == QLatin1String("L") ? EuroDaLire(c.importo) : c.importo;
        m[0].ImputazioneACapitale = c.aCapitale;
        m[0].Accessorio = c.accessorio;
        const VistaMovimento v = vista(m, 0, OpzioniVista{});
        EXPECT_EQ(v.Label[29], QString::fromUtf8(c.etichetta));
        EXPECT_EQ(v.Text[10], QString::fromLatin1(c.lire));
        EXPECT_EQ(v.TextE[10], QString::fromLatin1(c.euro));
        EXPECT_EQ(v.lblValutaMovimento, QString::fromUtf8(c.nota));
    }
}

TEST(VistaMovimento, UsuryCheckSectionC2AndTotalD)
{
    // Interest of 100 against 80 at the threshold rate, on a capital of 1,000: the two possible
    // totals D, 1.100,00 and 1.080,00, tell which interest was counted.
    QVector<RisultatoMovimento> m{riga(1, QDate(2021, 1, 1), QDate(2021, 2, 1), 1000), {}};
    m[0].InteressiPeriodo = 100;
    m[0].InteressiTassoSoglia = 80;
    m[0].TassoSoglia = 4.4;
    m[0].NotaUsura = QStringLiteral("Tasso convenzionale sostituito con tasso-soglia");
    m[0].SogliaSostituita = true;
    OpzioniVista o;
    // With the check on, C is renamed C1 to make room for C2, and the outcome note takes the note
    // line without the "N.B.:" prefix.
    o.VerificaUsura = true;
    o.SuperamentoSoglia = 1;
    VistaMovimento v = vista(m, 0, o);
    EXPECT_TRUE(v.c2Visibile);
    EXPECT_EQ(v.Label[32], QStringLiteral("C1) -- Interessi al 5,5000% annuo (su capitale residuo)"));
    EXPECT_EQ(
        v.Label[15],
        QStringLiteral("C2) -- Interessi al 4,4000% calcolati con il tasso-soglia annuo (su capitale residuo)"));
    EXPECT_EQ(v.coloreLabel15, QColor(Qt::black));
    EXPECT_EQ(v.Label[31], m[0].NotaUsura);
    EXPECT_EQ(v.sfondoRiga0, Sfondo::Evidenziato);
    EXPECT_EQ(v.sfondoRiga7, Sfondo::Bianco);
    // Substitution: D counts the threshold interest, 1,000 + 80.
    EXPECT_EQ(v.TextE[9], QStringLiteral("1.080,00"));

    // Warning only: D counts the interest of the period; row 0 in button colour.
    o.SuperamentoSoglia = 0;
    m[0].NotaUsura = QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia");
    m[0].SogliaSostituita = false;
    v = vista(m, 0, o);
    EXPECT_EQ(v.TextE[9], QStringLiteral("1.100,00"));
    EXPECT_EQ(v.sfondoRiga0, Sfondo::Pulsante);
    EXPECT_EQ(v.sfondoRiga7, Sfondo::Normale);

    // Another outcome in substitution mode: the interest row is highlighted.
    o.SuperamentoSoglia = 1;
    // SogliaSostituita is still false here, so the highlight moves from row 0 to row 7: the mode
    // alone does not mean that a substitution took place.
    m[0].NotaUsura = QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia");
    v = vista(m, 0, o);
    EXPECT_EQ(v.sfondoRiga7, Sfondo::Evidenziato);
    EXPECT_EQ(v.sfondoRiga0, Sfondo::Bianco);

    // No threshold: red caption, zero interest, empty note line.
    m[0].TassoSoglia = 0;
    // A threshold rate of 0 stands for "not available". The note line must come out empty even
    // though NotaUsura still holds the warning set above.
    m[0].InteressiTassoSoglia = 0;
    v = vista(m, 0, o);
    EXPECT_EQ(v.Label[15], QStringLiteral("C2) -- Tasso-soglia n.d."));
    EXPECT_EQ(v.coloreLabel15, QColor(192, 0, 0));
    EXPECT_EQ(v.TextE[0], QStringLiteral("0,00"));
    EXPECT_EQ(v.Label[31], QString());
}

TEST(VistaMovimento, CapitalAndIndexNotes)
{
    // The second period starts in 1997 and ends in 2005, so the prime-rate note depends on the
    // date the period ends, not on its start.
    QVector<RisultatoMovimento> m{riga(1, QDate(1997, 6, 1), QDate(1997, 12, 31), 100),
                                  riga(2, QDate(1997, 12, 31), QDate(2005, 3, 1), 100),
                                  {}};
    // Drives both the text of Label[21] and the sound signal; the first movement lacks it, hence
    // its empty label.
    m[1].CapitaleAzzerato = true;
    OpzioniVista o;
    o.bTas_Prim = true;
    // Prime-rate note after 31-12-2004 only.
    VistaMovimento v = vista(m, 0, o);
    EXPECT_FALSE(v.nota4Visibile);
    EXPECT_EQ(v.Label[21], QString());
    v = vista(m, 1, o);
    EXPECT_TRUE(v.nota4Visibile);
    EXPECT_FALSE(v.nota4Grassetto);
    EXPECT_TRUE(v.Label[4].startsWith(QStringLiteral("Dalla data del 1° gennaio 2005")));
    EXPECT_EQ(v.Label[21], QStringLiteral("Il capitale si è azzerato"));
    EXPECT_TRUE(v.segnaleAcustico);
    // The index change wins: white bold note, shown only after 01-01-1998.
    m[0].CambioIndiceScalaMobile = true;
    v = vista(m, 0, o);
    EXPECT_FALSE(v.nota4Visibile);
    EXPECT_FALSE(v.forma4Visibile);
    v = vista(m, 1, o);
    EXPECT_TRUE(v.nota4Visibile && v.forma4Visibile && v.nota4Grassetto);
    EXPECT_EQ(v.coloreNota4, QColor(Qt::white));
    EXPECT_EQ(v.Label[4],
              QStringLiteral("ATTENZIONE: dal 01-01-1998 si utilizzano gli indici del c.d. \"Costo Vita\""));
}

// The second argument is the number of real movements, with indices from 0 to 2 for 3 movements.
// Passing the size of a list with its closing blank element would let Ultimo land on that element.
// At either end the index stays put instead of wrapping round.
TEST(VistaMovimento, NavigationStaysWithinTheMovements)
{
    EXPECT_EQ(NuovoIndice(2, 3, Spostamento::Successivo), 2);
    EXPECT_EQ(NuovoIndice(1, 3, Spostamento::Successivo), 2);
    EXPECT_EQ(NuovoIndice(0, 3, Spostamento::Precedente), 0);
    EXPECT_EQ(NuovoIndice(2, 3, Spostamento::Precedente), 1);
    EXPECT_EQ(NuovoIndice(1, 3, Spostamento::Ultimo), 2);
    EXPECT_EQ(NuovoIndice(2, 3, Spostamento::Primo), 0);
}
