/*
 * Checks the two resets of the current case record and the conversions behind its rate families
 * and case key. praticaPiena supplies a filled record, which the reset tests copy into the global
 * PraticaCorrente before calling AzzeraDatiPratica. With false the whole record returns to its
 * defaults, except that the usury flag follows the global bCalcoloTassoUsura; with true the header
 * survives. The remaining tests call plain conversion functions and need no shared state.
 */
#include "casefile/record/RecordPratica.h"

#include <gtest/gtest.h>

namespace
{

// A record with every field away from its default, so a reset shows each one.
RecordPratica praticaPiena()
{
    // A field added to RecordPratica needs a value other than its default here, or the reset tests
    // cannot tell whether it was cleared.
    RecordPratica r;
    r.Numero = 12;
    r.Anno = 2024;
    r.ProgressivoPratica = 3;
    r.Chiave = ChiavePratica(12, 2024, 3);
    r.Creditore = "Rossi";
    r.Debitore = "Bianchi";
    r.Causale = "Fattura 7";
    r.Euro = true;
    r.CalcoloTassoUsura = true;
    r.TassoUsura = 4.25;
    r.Capitale = 1;
    r.CapitaleE = 2;
    r.Precetto = 3;
    r.PrecettoE = 4;
    r.DataInizio = "01-01-2020";
    r.DataFine = "31-12-2020";
    r.TipoCredito = 5;
    r.MaggiorDanno = r.Rendistato = r.Rendimento_BOT = true;
    r.RivalutazioneSuCapitale = r.RivalutazioneSoloSuCapitale = true;
    r.IndiciDaUtilizzare = 4;
    r.RivalutazioneEInteressi = r.CalcoloSuCapitaleRivalutato = r.RivalutazioneViaVia = true;
    r.Metodo = 1;
    r.PeriodoRivalutazione = 2;
    r.InteresseLegale = r.InteresseLegale_Deb = true;
    r.TassoFisso = 2;
    r.TassoFisso_Deb = 1;
    r.TassoDaUtilizzare = 11;
    // -1 is a real stored choice with an empty code, so it differs from the default 255.
    r.TassoDaUtilizzare_Deb = -1;
    r.TipoVariazioneTasso = 1;
    r.TipoVariazioneTasso_Deb = 2;
    r.VariazioneTasso = 1.5;
    r.VariazioneTasso_Deb = -0.5;
    r.TassoMinimo = 2;
    r.TassoMinimo_Deb = 3;
    r.TassoConvenzionale = 7;
    r.TassoConvenzionale_Deb = 9;
    r.TassoDebitore = true;
    r.GiorniInAnno = 360;
    r.MesiDi30GG = true;
    r.Anatocismo = 3;
    r.FamigliaLibero = r.FamigliaEuribor = r.FamigliaFondiario_Deb = r.FamigliaPrim_Deb = true;
    r.PrimoGiornoProduttivo = r.DecorrenzaGiornoSuccessivoCambio = r.InteressiRichiesti = true;
    r.Movimenti = 8;
    r.PraticaSalvata = r.DatiCompleti = true;
    r.VerificaUsura = true;
    r.SuperamentoSoglia = 1;
    r.IDCategoriaOperazione = 6;
    r.Annotazioni = "note";
    r.TipoTasso = 2;
    r.TipoTasso_Deb = 1;
    return r;
}

} // namespace

TEST(AzzeraDatiPratica, FullResetAfterEuroCase)
{
    PraticaCorrente = praticaPiena();
    // The full reset copies this global into the record; it must be false for the comparison with
    // a fresh RecordPratica to hold.
    bCalcoloTassoUsura = false;

    AzzeraDatiPratica(false);

    EXPECT_EQ(PraticaCorrente, RecordPratica{});
    EXPECT_FALSE(PraticaCorrente.Euro);
    // The comparison above would still pass if a default itself changed, so the defaults that
    // other code relies on are pinned by value.
    EXPECT_EQ(PraticaCorrente.GiorniInAnno, 365);
    EXPECT_EQ(PraticaCorrente.TassoDaUtilizzare, 255);
    EXPECT_EQ(PraticaCorrente.TassoDaUtilizzare_Deb, 255);
    EXPECT_EQ(PraticaCorrente.IDCategoriaOperazione, -1);
    // A side's Euribor options before the dialog sets them.
    const RecordOpzioniEuribor o;
    EXPECT_EQ(o.Colonna, QString("6 mesi"));
    EXPECT_EQ(o.Frequenza, QString::fromUtf8("1° giorno di ogni mese"));
    EXPECT_EQ(o.Giorni, QString("360"));
}

TEST(AzzeraDatiPratica, FullResetTakesProgramWideUsuryFlag)
{
    PraticaCorrente = praticaPiena();
    bCalcoloTassoUsura = true;
    AzzeraDatiPratica(false);
    EXPECT_TRUE(PraticaCorrente.CalcoloTassoUsura);
    // The flag is global and would leak into later tests. The check before it is an EXPECT, so
    // this line runs even when that check fails.
    bCalcoloTassoUsura = false;
}

TEST(AzzeraDatiPratica, DataResetKeepsHeader)
{
    // The reset overwrites PraticaCorrente, so the expected header values are taken from this
    // separate copy.
    const RecordPratica piena = praticaPiena();
    PraticaCorrente = piena;

    AzzeraDatiPratica(true);

    // What the data reset keeps, field by field; everything else is the default.
    RecordPratica atteso;
    atteso.Numero = piena.Numero;
    atteso.Anno = piena.Anno;
    atteso.ProgressivoPratica = piena.ProgressivoPratica;
    atteso.Chiave = piena.Chiave;
    atteso.Creditore = piena.Creditore;
    atteso.Debitore = piena.Debitore;
    atteso.Causale = piena.Causale;
    atteso.Euro = piena.Euro;
    atteso.CalcoloTassoUsura = piena.CalcoloTassoUsura;
    atteso.TassoUsura = piena.TassoUsura;
    atteso.Annotazioni = piena.Annotazioni;
    EXPECT_EQ(PraticaCorrente, atteso);
    // These describe the loaded data, not the header, so they are cleared: the 8 movements of the
    // full record become 0.
    EXPECT_EQ(PraticaCorrente.Movimenti, 0);
    EXPECT_FALSE(PraticaCorrente.PraticaSalvata);
    EXPECT_FALSE(PraticaCorrente.DatiCompleti);
    EXPECT_EQ(PraticaCorrente.TassoDaUtilizzare, 255);
}

TEST(FamigliaTasso, PositionsAndCodes)
{
    EXPECT_EQ(FamiglieTasso().size(), 18);
    EXPECT_EQ(CodiceFamigliaTasso(11), QString("EURIBOR"));
    EXPECT_EQ(CodiceFamigliaTasso(0), QString("MORA7"));
    EXPECT_EQ(CodiceFamigliaTasso(17), QString("LIBERO"));
    EXPECT_TRUE(CodiceFamigliaTasso(-1).isEmpty());
    // An empty and a null string both pass isEmpty, so isNull is what separates the stored choice
    // -1 from a position with no code.
    EXPECT_FALSE(CodiceFamigliaTasso(-1).isNull());
    EXPECT_TRUE(CodiceFamigliaTasso(255).isNull()); // not written
    EXPECT_TRUE(CodiceFamigliaTasso(18).isNull());
    // Goes from position to code and back for -1 to 17. The fallback 99 lies outside that range,
    // so a failed lookup cannot pass as a match.
    for (int i = -1; i < 18; ++i)
        EXPECT_EQ(PosizioneFamigliaTasso(CodiceFamigliaTasso(i), 99), i);
    EXPECT_EQ(PosizioneFamigliaTasso(QString(), 7), 7);     // no value: unchanged
    EXPECT_EQ(PosizioneFamigliaTasso("SCONOSCIUTO", 7), 7); // unknown: unchanged
}

TEST(ChiavePratica, PaddedParts)
{
    // The parts are zero-padded to seven, four and four digits: 0000012, 2024 and 0003.
    EXPECT_EQ(ChiavePratica(12, 2024, 3), QString("000001220240003"));
    // A number that fills all seven digits leaves the length at 15, so keys keep one fixed width.
    EXPECT_EQ(ChiavePratica(1234567, 1999, 12).size(), 15);
}
