/*
 * Prepares a whole case in the constructor, so that a test has only to ask for riuscito() and
 * dati(). A fresh database becomes the global dbArchivio, the chosen scenario fills pratica and
 * ctx and writes its rows into Scal, and the computation then leaves its results in movimenti
 * through the pointer in ctx. dati() turns that state into report input. The database is shared
 * through a global, so a case built later replaces the earlier one there.
 */
#include "CasoEsempio.h"

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/results/testi/TestiReport.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

namespace
{

QDate data(const char *testo)
{
    return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd-MM-yyyy"));
}

} // namespace

CasoEsempio::CasoEsempio(const QString &cartella, Scenario scenario)
{
    // Counts for the whole process, because several cases may be built in one folder and each
    // needs a file of its own.
    static int numero = 0;
    m_db = dao::Database::create(cartella + QStringLiteral("/VestroRisultati%1.mdb").arg(++numero));
    CreaTabelleArchivio(*m_db);
    dbArchivio = m_db;
    dbScal.reset();
    bRete = false;

    pratica.Numero = 12;
    pratica.Anno = 2024;
    pratica.ProgressivoPratica = 1;
    pratica.Creditore = QStringLiteral("Rossi Mario");
    pratica.Debitore = QStringLiteral("Bianchi S.p.A.");
    pratica.Causale = QStringLiteral("Fornitura");
    ctx.strChiave = ChiavePratica(pratica.Numero, pratica.Anno, pratica.ProgressivoPratica);
    // Points at this object's own member: a copied CasoEsempio would still refer to the vector of
    // the original.
    ctx.movimenti = &movimenti;
    ctx.bytTassoFisso = 1;
    ctx.intGiorniInAnno = 365;
    ctx.strSimboloEuro = QStringLiteral("€");

    // Keeps the dates and amounts of ctx and pratica in step. It fills the euro fields, so a lire
    // case must overwrite them after the call.
    auto caso = [&](const char *inizio, const char *fine, double capitale, double tasso) {
        ctx.txtDataInizio = pratica.DataInizio = QString::fromLatin1(inizio);
        ctx.txtDataFine = pratica.DataFine = QString::fromLatin1(fine);
        ctx.txtCapitale = ctx.txtPrecetto = capitale;
        ctx.curTassoConvenzionale = tasso;
        pratica.Euro = true;
        pratica.CapitaleE = pratica.PrecettoE = capitale;
    };

    // Each scenario inserts its rows in date order and closes with finale() on the end date it
    // gave to caso().
    switch (scenario) {
    case Scenario::Base:
        caso("01-01-2021", "31-12-2021", 10000, 10);
        movimento("01-07-2021", -2000, false, QStringLiteral("Acconto"), 10);
        movimento("01-10-2021", 1936270, true, QStringLiteral("Fattura n. 7 dal 01-09-2021"), 10);
        finale("31-12-2021");
        break;
    case Scenario::Usura:
    case Scenario::UsuraSostituita:
        m_db->Execute(
            QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione, "
                           "CategoriaEsisteDal, CategoriaEsisteAl, Ordine) VALUES (5, ?, ?, ?, 500);"),
            {dao::Variant(QStringLiteral("Mutui")), dao::Variant(QDate(1997, 4, 2)),
             dao::Variant(QDate(2050, 12, 31))});
        // The two thresholds meet without a gap, 8% to 30-06-2021 and 6.1875% from 01-07-2021.
        // Their amount band takes in the capital of 10,000, and both refer to category 5 inserted
        // above.
        for (int i = 0; i < 2; ++i)
            m_db->Execute(
                QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, "
                               "IDCategoriaOperazione, ImportoMinimo, ImportoMassimo, TassoSoglia, "
                               "TassoAuto, ValutaOriginaria) VALUES (?, ?, ?, 5, 0, 999999999, ?, True, "
                               "\"E\");"),
                {dao::Variant(i + 1), dao::Variant(i == 0 ? QDate(2021, 1, 1) : QDate(2021, 7, 1)),
                 dao::Variant(i == 0 ? QDate(2021, 6, 30) : QDate(2021, 12, 31)),
                 dao::Variant::currency(i == 0 ? 8 : 6.1875)});
        ctx.lngIDCategoriaOperazione = pratica.IDCategoriaOperazione = 5;
        // The one setting that tells the two usury scenarios apart: 0 only warns, 1 puts the
        // threshold in place of the contract rate.
        ctx.intSuperamentoSoglia = pratica.SuperamentoSoglia = scenario == Scenario::UsuraSostituita ? 1 : 0;
        pratica.VerificaUsura = true;
        ctx.bTassoUsura = true;
        caso("01-01-2021", "31-12-2021", 10000, 10);
        // Splits the year where the threshold changes, so that each period, of 180 and 184 days,
        // meets a single threshold.
        automatica("30-06-2021", QStringLiteral("cambio tasso usura"), 10);
        finale("31-12-2021");
        break;
    case Scenario::Legale:
        caso("15-03-2021", "31-12-2021", 12345.67, 7.35);
        movimento("30-06-2021", -1000, false, QStringLiteral("Acconto"), 7.35);
        movimento("30-09-2021", -500, false, QStringLiteral("Acconto a capitale"), 7.35, true);
        movimento("15-11-2021", 1234.56, false, QStringLiteral("Fattura n. 12"), 7.35);
        finale("31-12-2021");
        break;
    case Scenario::Lire:
        // Called for the dates and the rate; the zero capital is replaced below.
        caso("01-01-2000", "31-12-2002", 0, 10);
        // Entered in lire: the record keeps the lire and their euro as data entry writes them.
        ctx.bValutaLire = true;
        ctx.txtCapitale = ctx.txtPrecetto = 20000000;
        pratica.Euro = false;
        pratica.Capitale = pratica.Precetto = 20000000;
        // 20,000,000 / 1936.27 = 10,329.137981..., kept as 10,329.13798.
        pratica.CapitaleE = pratica.PrecettoE = RoundHalfEven(20000000 / 1936.27, 5);
        movimento("30-06-2000", -2000000, true, QStringLiteral("Acconto in lire"), 10);
        movimento("01-10-2000", 3500000, true, QStringLiteral("Fattura n. 3 dal 15-09-2000"), 10);
        movimento("31-03-2002", -1000, false, QStringLiteral("Acconto in euro"), 10, true);
        finale("31-12-2002");
        break;
    case Scenario::Rimborsi:
        caso("15-02-2005", "31-12-2005", 10000, 4);
        ctx.bTas_Rimborsi = true;
        // Two rows fall on this day, the rate row inserted first; both carry the 1% that follows
        // the initial 4%.
        automatica("30-06-2005", QStringLiteral("Cambio tasso per prossimo 2° semestre 2005"), 1);
        movimento("30-06-2005", -500, false, QStringLiteral("Rimborso parziale"), 1, true);
        finale("31-12-2005");
        break;
    case Scenario::Lungo:
        caso("01-01-2020", "31-12-2021", 10000, 5);
        for (int k = 0; k < 24; ++k) {
            const QDate d = QDate(2020, 2, 1).addMonths(k);
            // Ends the loop before its limit: k = 22 is 01-12-2021, while k = 23 would be
            // 01-01-2022, past the end date. That leaves 23 payments.
            if (d > QDate(2021, 12, 31))
                break;
            movimento(d.toString(QStringLiteral("dd-MM-yyyy")).toLatin1().constData(), -100, false,
                      QStringLiteral("Rata %1").arg(k + 1), 5, true);
        }
        finale("31-12-2021");
        break;
    }

    // These calls receive nothing but ctx, so its fields and the rows in Scal must be ready first.
    // A failure reported by the computation is kept with its message for the caller to check.
    CompletaTassiScal(ctx);
    CaricaNuoviCapitali(ctx);
    const EsitoCalcolo esito = EseguiCalcolo(ctx);
    m_riuscito = esito.riuscito;
    m_errore = esito.Messaggio();
    pratica.Movimenti = qint32(LimiteSuperiore(movimenti));
}

CasoEsempio::~CasoEsempio()
{
    // Members are destroyed in reverse order of declaration, m_db before ctx, so the recordsets
    // are released here while the database is still held.
    ctx.rsScal.reset();
    ctx.rsScalProvvisorio.reset();
    // A later case may have put its own database in the global, which must then stay.
    if (dbArchivio == m_db)
        dbArchivio.reset();
}

// The sign is written as the caller gives it, negative for a payment.
void CasoEsempio::movimento(const char *d, double importo, bool lire, const QString &causale, double tasso,
                            bool aCapitale)
{
    // As the grid writes the row: a lire amount also in euro at five decimals
    // (the computation converts the lire itself, to the cent).
    const double euro = lire ? RoundHalfEven(importo / 1936.27, 5) : importo;
    // The ? marks are filled in column order; Tasso_Deb, TassoAuto and Accessorio are literals and
    // take nothing from the list.
    m_db->Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, AnticipoE, ImputazioneACapitale, Tasso, "
                                 "Tasso_Deb, Causale, TassoAuto, ValutaOriginaria, Accessorio) "
                                 "VALUES (?, ?, ?, ?, ?, 0, ?, False, ?, False);"),
                  {dao::Variant(data(d)), dao::Variant(lire ? importo : 0.0), dao::Variant(euro),
                   dao::Variant(aCapitale), dao::Variant::single(float(tasso)), dao::Variant(causale),
                   dao::Variant(lire ? QStringLiteral("L") : QStringLiteral("E"))});
}

// Leaves the amount columns out: such a row carries a rate and a date but moves no money.
void CasoEsempio::automatica(const char *d, const QString &causale, double tasso)
{
    m_db->Execute(
        QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto, Tasso, Tasso_Deb, TassoDebitore) "
                       "VALUES (?, ?, True, ?, 0, False);"),
        {dao::Variant(data(d)), dao::Variant(causale), dao::Variant::single(float(tasso))});
}

void CasoEsempio::finale(const char *d)
{
    m_db->Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                  {dao::Variant(data(d)), dao::Variant(CausaleDataFinale)});
}

prospetti::DatiProspetto CasoEsempio::dati() const
{
    DatiDescrizionePratica descrizione;
    descrizione.Numero = pratica.Numero;
    descrizione.Anno = pratica.Anno;
    descrizione.ProgressivoPratica = pratica.ProgressivoPratica;
    descrizione.Creditore = pratica.Creditore;
    descrizione.Debitore = pratica.Debitore;
    descrizione.Causale = pratica.Causale;
    const QString capitale = ctx.bValutaLire
                                 ? QStringLiteral("L. ") + Format(ctx.txtCapitale, QStringLiteral("#,##0"))
                                 : QStringLiteral("€. ") + Format(ctx.txtCapitale, QStringLiteral("#,##0.00"));
    descrizione.voci = {
        VoceRiepilogo{QStringLiteral("1. Primo capitale puro originario:"), capitale, QString(), true}};
    prospetti::DatiProspetto d =
        prospetti::DatiDaContesto(ctx, pratica, DescrizionePratica(descrizione, false));
    // Set after DatiDaContesto so that these fixed values stand whatever it put there; the page
    // footers and golden texts depend on them.
    d.utente = UtenteProgramma{QStringLiteral("Mario Neri"), QStringLiteral("Studio Neri")};
    d.rigaProdotto = QStringLiteral("Vestro Zuzovirez v1.0.0");
    return d;
}
