// Preferences read into the dialogs' selections and written back to the row
// of Preferenze and the program-wide copies; user data in the settings store.

#include "Ambiente.h"
#include "platform/wordproc/ApplicazioniRtf.h"

#include "common/core/Sicurezza.h"
#include "mainwindow/PreferenzeUtente.h"
#include "common/globals/StatoProgramma.h"

using dao::Variant;

namespace
{

using PreferenzeTest = AmbienteFinestre;

// OpzioneSimboloEuro has three readings of the stored text: 0 for "€", 1 for any other text, even
// a single space, and -1 for Null, when neither choice is marked. ScriviSimboloEuro turns a choice
// back into text, so 1 stores "E".
TEST_F(PreferenzeTest, EuroSymbol)
{
    EXPECT_EQ(OpzioneSimboloEuro(), 0);
    ScriviPreferenza("SimboloEuro", Variant(QStringLiteral(" ")));
    EXPECT_EQ(OpzioneSimboloEuro(), 1); // anything but "€"
    ScriviPreferenza("SimboloEuro", Variant());
    EXPECT_EQ(OpzioneSimboloEuro(), -1);
    ScriviSimboloEuro(1);
    EXPECT_EQ(LeggiPreferenza("SimboloEuro").toString(), "E");
    // strSimboloEuro is checked only after this call, which brings the stored symbol into the
    // program-wide copy.
    AggiornaSimboloEuro();
    EXPECT_EQ(strSimboloEuro, "E");
    ScriviSimboloEuro(0);
    AggiornaSimboloEuro();
    EXPECT_EQ(strSimboloEuro, "€");
}

// Three of the selections run against their stored flags: allinea 1 stores AllineaPulsantiInAlto
// as False, and nonChiusura true stores MostraCopyRight as False. nonNovita stays false here, so
// MostraNovità must stay True; salvaPosizione is stored as it stands.
TEST_F(PreferenzeTest, WindowPreferencesRoundTripWithNegatedBoxes)
{
    SceltePreferenzeFinestre s = LeggiPreferenzeFinestre();
    EXPECT_EQ(s.allinea, 0);
    EXPECT_FALSE(s.nonNovita);
    EXPECT_FALSE(s.nonChiusura);
    EXPECT_TRUE(s.salvaPosizione);

    s.allinea = 1;
    s.nonChiusura = true;
    s.salvaPosizione = false;
    ScriviPreferenzeFinestre(s);
    EXPECT_FALSE(LeggiPreferenza("AllineaPulsantiInAlto").toBool());
    EXPECT_FALSE(LeggiPreferenza("MostraCopyRight").toBool());
    EXPECT_TRUE(LeggiPreferenza("MostraNovità").toBool());
    EXPECT_FALSE(LeggiPreferenza("MemorizzaFinestre").toBool());
    EXPECT_FALSE(BarraInAlto());
    // Set to true first, so that the false expected below can only come from the stored
    // preference.
    bMemorizzaFinestre = true;
    AggiornaMemorizzaFinestre();
    EXPECT_FALSE(bMemorizzaFinestre);
    // With the copy true again, a false salvaPosizione in the second reading proves that the
    // selections come from the row.
    bMemorizzaFinestre = true;

    const SceltePreferenzeFinestre r = LeggiPreferenzeFinestre();
    EXPECT_EQ(r.allinea, 1);
    EXPECT_TRUE(r.nonChiusura);
    EXPECT_FALSE(r.salvaPosizione);
    // A Null alignment puts the bar at the bottom.
    ScriviPreferenza("AllineaPulsantiInAlto", Variant());
    EXPECT_FALSE(BarraInAlto());
}

TEST_F(PreferenzeTest, PrintsAndRounding)
{
    // The first start chose the word processor only where the desktop opens RTF documents.
    EXPECT_EQ(OpzioneStampe(), wordproc::ApplicazionePerRtf() ? 0 : 1);
    // Option 0 prints through the word processor and 1 does not, so the option is the reverse of
    // the UtilizzaWord flag.
    ScriviStampe(0);
    EXPECT_TRUE(LeggiPreferenza("UtilizzaWord").toBool());
    EXPECT_EQ(OpzioneStampe(), 0);
    ScriviStampe(1);
    EXPECT_FALSE(LeggiPreferenza("UtilizzaWord").toBool());
    EXPECT_EQ(OpzioneStampe(), 1);

    // Any stored value other than 0 counts as option 1: 2 and 7 read as 1, just as 1 does.
    for (int stored : {0, 1, 2, 7}) {
        ScriviPreferenza("ArrotondamentoISTAT", Variant(stored));
        EXPECT_EQ(OpzioneArrotondamentoISTAT(), stored == 0 ? 0 : 1);
    }
    ScriviArrotondamentoISTAT(0);
    EXPECT_EQ(LeggiPreferenza("ArrotondamentoISTAT").toInt(), 0);
    // The write also sets the program-wide copy; no refresh call stands between the two.
    EXPECT_EQ(bytArrotondamentoISTAT, 0);
    ScriviArrotondamentoISTAT(1);
    EXPECT_EQ(bytArrotondamentoISTAT, 1);
}

TEST_F(PreferenzeTest, ToggleWritesTheNewMark)
{
    // The caller passes the mark as it is now; the opposite is stored and returned, so true gives
    // false.
    EXPECT_FALSE(InvertiPreferenza("InfoInsPagamentiUsura", true));
    EXPECT_FALSE(LeggiPreferenza("InfoInsPagamentiUsura").toBool());
    EXPECT_TRUE(InvertiPreferenza("InfoInsPagamentiUsura", false));
    EXPECT_TRUE(LeggiPreferenza("InfoInsPagamentiUsura").toBool());
}

TEST_F(PreferenzeTest, ForgettingWindowPositions)
{
    // The result tells whether there was a file to remove: false before Finestre.ini exists, true
    // once it has been deleted.
    EXPECT_FALSE(DimenticaPosizioniFinestre());
    QFile f(programma.file("Finestre.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MDIMain]\r\nTop=0\r\n");
    f.close();
    EXPECT_TRUE(DimenticaPosizioniFinestre());
    EXPECT_FALSE(QFile::exists(programma.file("Finestre.ini")));
}

TEST_F(PreferenzeTest, UserDataScrambledAndBothRequired)
{
    // An empty name or company is refused and nothing is stored, not even the half that was filled
    // in. A single space does count as filled.
    EXPECT_FALSE(ScriviDatiUtente("Rossi Mario", ""));
    EXPECT_FALSE(ScriviDatiUtente("", "Roma"));
    EXPECT_TRUE(GetSetting("Utente", "Nome").isEmpty());
    EXPECT_TRUE(ScriviDatiUtente("Rossi Mario", " "));
    // The store holds a scrambled name; LeggiDatiUtenteMemorizzati gives the plain one back.
    EXPECT_FALSE(GetSetting("Utente", "Nome").contains("Rossi"));
    const DatiUtenteMemorizzati d = LeggiDatiUtenteMemorizzati();
    EXPECT_EQ(d.nome, "Rossi Mario");
    EXPECT_EQ(d.societa, " ");
}

TEST_F(PreferenzeTest, PrivacyNoticeLayout)
{
    const QString t = TestoInformativaPrivacy();
    EXPECT_TRUE(t.startsWith(
        "Informativa ai sensi dell'art. 13 D.lgs. 196/2003 sulla tutela dei dati personali\r\n\r\n"));
    const QStringList righe = t.split("\r\n");
    const int titolo = righe.indexOf(
        "Decreto Legislativo n.196/2003, Art. 7 - Diritto di accesso ai dati personali ed altri diritti");
    // indexOf matches a whole line and gives -1 when there is none; 0 would mean that no notice
    // text precedes the heading.
    ASSERT_GT(titolo, 0);
    // 4 paragraphs and 5 + 3 + 2 lettered items, the last without a line end.
    EXPECT_EQ(righe.size() - titolo - 1, 14);
    // A closing line end would make split return one more, empty, line: 15 after the heading
    // instead of 4 + 5 + 3 + 2 = 14.
    EXPECT_FALSE(t.endsWith("\r\n"));
    EXPECT_TRUE(righe.last().startsWith("b.  "));
}

} // namespace
