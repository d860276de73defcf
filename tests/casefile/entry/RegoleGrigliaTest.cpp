// The movements grid rules without the widget.

#include "casefile/entry/RegoleGriglia.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace entry;

TEST(RegoleGriglia, MovementDateAgainstTheCasePeriod)
{
    const QString inizio = QStringLiteral("01-01-2010"), fine = QStringLiteral("31-12-2010");
    struct Caso {
        const char *data;
        EsitoDataMovimento esito;
    };
    const Caso casi[] = {{"31-02-2010", EsitoDataMovimento::Inesistente},
                         {"32-01-2010", EsitoDataMovimento::FormatoNonValido},
                         {"31-12-2009", EsitoDataMovimento::PrimaDellInizio},
                         {"01-01-2010", EsitoDataMovimento::Valida},
                         {"31-12-2010", EsitoDataMovimento::Valida},
                         {"01-01-2011", EsitoDataMovimento::DopoLaFine}};
    for (const Caso &c : casi)
        EXPECT_EQ(ControllaDataMovimento(QString::fromLatin1(c.data), inizio, fine), c.esito) << c.data;
    EXPECT_EQ(MessaggioDataAnteriore(inizio),
              QStringLiteral(
                  "La data è anteriore a quella di decorrenza\rdel calcolo degli interessi (01-01-2010)"));
    EXPECT_EQ(ValutaPerData(QDate(2001, 12, 31)), QStringLiteral("Lire"));
    EXPECT_EQ(ValutaPerData(QDate(2002, 1, 1)), QStringLiteral("Euro"));
}

TEST(RegoleGriglia, AmountTakesTheSignOfItsType)
{
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Pagamento"), QStringLiteral("500"), true),
              QStringLiteral("-500,00"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Nuovo capitale"), QStringLiteral("-500,00"), true),
              QStringLiteral("500,00"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Pagamento"), QStringLiteral("-500,00"), true),
              QStringLiteral("-500,00"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Accessorio"), QStringLiteral("1.000"), false),
              QStringLiteral("1.000"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Pagamento"), QStringLiteral("abc"), true),
              QStringLiteral("abc"));
}

TEST(RegoleGriglia, PeriodicCopiesKeepMonthEnds)
{
    struct Caso {
        QDate da;
        int mesi;
        QList<QDate> attese;
    };
    const QList<Caso> casi{
        {QDate(2003, 1, 31),
         1,
         {QDate(2003, 2, 28), QDate(2003, 3, 31), QDate(2003, 4, 30), QDate(2003, 5, 31)}},
        {QDate(2003, 1, 30), 1, {QDate(2003, 2, 28), QDate(2003, 3, 31), QDate(2003, 4, 30)}},
        {QDate(2003, 1, 15), 1, {QDate(2003, 2, 15), QDate(2003, 3, 15)}},
        {QDate(2003, 2, 28), 12, {QDate(2004, 2, 29), QDate(2005, 2, 28)}},
        {QDate(2003, 8, 31), 6, {QDate(2004, 2, 29)}},
    };
    for (const Caso &c : casi) {
        QDate d = c.da;
        for (const QDate &attesa : c.attese) {
            d = DataPeriodica(d, c.mesi);
            EXPECT_EQ(d, attesa) << c.da.toString().toStdString();
        }
    }
    const RigaMovimento pagamento{QStringLiteral("15-01-2003"),
                                  QStringLiteral("Pagamento"),
                                  QStringLiteral("Euro"),
                                  QStringLiteral("-100,00"),
                                  QString(),
                                  QStringLiteral("1,000"),
                                  QString(),
                                  QStringLiteral("Rata")};
    const RigaMovimento copia = CopiaPeriodica(pagamento, QDate(2003, 2, 15));
    EXPECT_EQ(copia.data, QStringLiteral("15-02-2003"));
    EXPECT_EQ(copia.importo, QStringLiteral("-100,00"));
    EXPECT_EQ(copia.imputazione, QStringLiteral("ad Interessi"));
    EXPECT_TRUE(copia.tassoCred.isEmpty());
    RigaMovimento capitale = pagamento;
    capitale.tipo = QStringLiteral("Nuovo capitale");
    capitale.imputazione = QStringLiteral("al Capitale");
    EXPECT_TRUE(CopiaPeriodica(capitale, QDate(2003, 2, 15)).imputazione.isEmpty());
}

TEST(RegoleGriglia, MandatoryCellsCountsAndRateLocks)
{
    RigaMovimento r{QStringLiteral("15-01-2003"),
                    QStringLiteral("Pagamento"),
                    QStringLiteral("Euro"),
                    QString(),
                    QString(),
                    QStringLiteral("1,000"),
                    QString(),
                    QString()};
    EXPECT_TRUE(CelleObbligatorieVuote(r));
    r.importo = QStringLiteral("-1,00");
    EXPECT_FALSE(CelleObbligatorieVuote(r));

    QList<RigaMovimento> righe;
    for (const char *t :
         {"Pagamento", "Pagamento", "Pagamento", "Nuovo capitale", "Accessorio", "Accessorio", ""}) {
        RigaMovimento r;
        r.tipo = QString::fromLatin1(t);
        righe << r;
    }
    EXPECT_EQ(ContaPagamenti(righe), 3);
    EXPECT_EQ(ContaNuoviCapitali(righe), 3);
    EXPECT_EQ(ContaPagamenti({}), 0);
}

TEST(RegoleGriglia, OneRuleLocksTheRateCells)
{
    // Locked: a fixed rate, tiered bands (the bands give the rate), the legal
    // rate and the families whose rates come from a table; free: the free
    // conventional rate, the yields and the tax-office families.
    struct Caso {
        bool LatoRisposte::*famiglia;
        int tipo;
        bool bloccato;
    };
    const Caso casi[] = {
        {nullptr, 0, false},
        {nullptr, 1, true},
        {nullptr, 2, true},
        {&LatoRisposte::bTas_Libero, 2, true},
        {&LatoRisposte::bTas_Libero, 0, false},
        {&LatoRisposte::bTas_Rendimento_BOT, 0, false},
        {&LatoRisposte::bTas_Rendistato, 0, false},
        {&LatoRisposte::bTas_Rimborsi, 0, true}, // the half-year decides the rate, not the row
        {&LatoRisposte::bTas_Ritardo, 0, false},
        {&LatoRisposte::bTas_Dilazioni, 0, false},
        {&LatoRisposte::bTas_MoraPagamento, 0, false},
        {&LatoRisposte::bInteresseLegale, 0, true},
        {&LatoRisposte::bTas_Prim, 0, true},
        {&LatoRisposte::bTas_Uffi, 0, true},
        {&LatoRisposte::bTas_INPS, 0, true},
        {&LatoRisposte::bTas_OOPP, 0, true},
        {&LatoRisposte::bTas_Mora, 0, true},
        {&LatoRisposte::bTas_Euribor, 0, true},
        {&LatoRisposte::bTas_Fondiario, 0, true},
    };
    for (const Caso &c : casi) {
        LatoRisposte l;
        l.bInteresseLegale = false;
        if (c.famiglia)
            l.*c.famiglia = true;
        l.bytTassoFisso = c.tipo;
        EXPECT_EQ(TassoBloccato(l), c.bloccato) << c.tipo;
    }
}

TEST(RegoleGriglia, TypedRowsThatCannotBeComputedAreNamedWithTheirReason)
{
    const QString inizio = QStringLiteral("01-01-2010"), fine = QStringLiteral("31-12-2010");
    const RigaMovimento buona{"15-03-2010",   "Pagamento", "Euro",  "-100,00",
                              "ad Interessi", "1,000",     "0,000", ""};
    struct Caso {
        RigaMovimento riga;
        const char *motivo; // empty: the row can be computed, or holds nothing typed
    };
    auto con = [&](auto campo, const char *valore) {
        RigaMovimento r = buona;
        r.*campo = QString::fromUtf8(valore);
        return r;
    };
    const QList<Caso> casi{
        {buona, ""},
        {RigaMovimento{"", "", "", "", "ad Interessi", "", "", ""}, ""}, // nothing typed
        {RigaMovimento{"", "", "", "", "", "", "", "Nota"},
         "mancano le colonne \"Data\", \"Tipo movimento\", "
         "\"Valuta\", \"Importo\", \"Tasso cred.\""},
        {con(&RigaMovimento::imputazione, ""), "manca la colonna \"Imputazione\""},
        {con(&RigaMovimento::data, "31-02-2010"), "la data è inesistente"},
        {con(&RigaMovimento::data, "32-01-2010"), "la data non è valida"},
        {con(&RigaMovimento::data, "31-12-2009"),
         "la data è anteriore all'inizio del conteggio (01-01-2010)"},
        {con(&RigaMovimento::data, "01-01-2011"),
         "la data è posteriore alla data finale del conteggio (31-12-2010)"},
        {con(&RigaMovimento::importo, "cento"), "l'importo non è un numero"},
        {con(&RigaMovimento::tassoCred, "x"), "il tasso creditore non è un numero"},
        {con(&RigaMovimento::tassoDeb, "x"), "il tasso debitore non è un numero"},
        {con(&RigaMovimento::causale, std::string(256, 'a').c_str()), "la causale supera i 255 caratteri"},
        {con(&RigaMovimento::causale, std::string(255, 'a').c_str()), ""},
    };
    for (const Caso &c : casi) {
        const QList<MovimentoNonValido> m = MovimentiNonValidi({buona, c.riga}, inizio, fine);
        if (!*c.motivo) {
            EXPECT_TRUE(m.isEmpty()) << c.riga.data.toStdString();
            continue;
        }
        ASSERT_EQ(m.size(), 1) << c.motivo;
        EXPECT_EQ(m[0].riga, 3); // the grid row: the capital is row 1
        EXPECT_EQ(m[0].motivo, QString::fromUtf8(c.motivo));
    }
}

TEST(RegoleGriglia, EmploymentAndSocialSecurityWarnings)
{
    Membri m;
    m.bLavoro1 = true;
    auto a = AvvisiPerMovimento(QStringLiteral("Nuovo capitale"), QDate(1995, 1, 1), 2, m);
    EXPECT_TRUE(a.lavoro);
    EXPECT_FALSE(a.previdenziale);
    a = AvvisiPerMovimento(QStringLiteral("Pagamento"), QDate(1995, 1, 1), 2, m);
    EXPECT_FALSE(a.lavoro);
    m = Membri();
    m.bPrevid1 = true;
    a = AvvisiPerMovimento(QStringLiteral("Accessorio"), QDate(1991, 12, 31), 4, m);
    EXPECT_TRUE(a.previdenziale);
    a = AvvisiPerMovimento(QStringLiteral("Accessorio"), QDate(1991, 12, 30), 4, m);
    EXPECT_FALSE(a.previdenziale);
}

// A long case whose rows were rated another way (kept by an earlier release,
// or pasted) brings thousands of them at once: the message names the first
// ten and counts the others, so it fits the screen and the window's list of
// warnings; a list of ten or fewer is named whole.
TEST(RegoleGriglia, ARatingOfManyRowsNamesTheFirstTenAndCountsTheOthers)
{
    auto esito = [](int righe, bool cambiati) {
        EsitoTassi e;
        e.cambiati = cambiati;
        for (int i = 0; i < righe; ++i) {
            const TassoDiRiga r{i + 2, QStringLiteral("%1-01-2020").arg(i + 1, 2, 10, QLatin1Char('0')), false,
                                QStringLiteral("8,000"), QStringLiteral("6,000")};
            (cambiati ? e.tenuti : e.portati) << r;
        }
        return e;
    };
    struct Caso {
        int righe;
        bool cambiati;
        const char *coda; // what follows the named rows; empty: nothing
    } casi[] = {
        {1, false, ""},
        {10, false, ""},
        {11, false, "e un altro movimento"},
        {12, false, "e altri 2 movimenti"},
        {10000, false, "e altri 9990 movimenti"},
        {10, true, ""},
        {11, true, "e un altro movimento"},
        {10000, true, "e altri 9990 movimenti"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.righe << (c.cambiati ? " tenuti" : " portati"));
        const QString m = MessaggioTassiDellaPratica(esito(c.righe, c.cambiati));
        const QStringList linee = m.split(QLatin1Char('\r'));
        // Rows 2 to 11 of the grid are named, row 12 on are not.
        const int nominate = std::min(c.righe, 10);
        EXPECT_EQ(linee.filter(QStringLiteral("riga ")).size(), nominate);
        EXPECT_TRUE(m.contains(QStringLiteral("riga %1 (").arg(nominate + 1)));
        EXPECT_FALSE(m.contains(QStringLiteral("riga %1 (").arg(nominate + 2)));
        const QString coda = QString::fromLatin1(c.coda);
        EXPECT_EQ(linee.contains(coda), !coda.isEmpty()) << m.toStdString();
        EXPECT_EQ(m.contains(QStringLiteral("altr")), !coda.isEmpty());
        // The message stays a screenful, whatever the rows.
        EXPECT_LE(linee.size(), 14);
    }
}

namespace
{

QDate gg(const char *data)
{
    return QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"));
}

// The case's rates of a side over 2019 or 2020 as the construction reads
// them: the free rate of 6 % (no row), the late-entry rate (2,75 % from a
// row of 2003), the late payment of taxes over 2019 (3,01 % from
// 15-05-2018, 2,68 % from 01-07-2019: the row stands on 30-06-2019).
statement::CalendarioTassi calendario(double prima, QList<std::pair<QDate, double>> cambi, int anno = 2020)
{
    statement::CalendarioTassi c;
    c.primaDiTutti = prima;
    c.cambi = std::move(cambi);
    c.inizio = QDate(anno, 1, 1);
    c.fine = QDate(anno, 12, 31);
    return c;
}
statement::CalendarioTassi libero6()
{
    return calendario(6, {});
}
statement::CalendarioTassi ritardo()
{
    return calendario(2.75, {{gg("30-06-2003"), 2.75}});
}
statement::CalendarioTassi moraCartelle2019()
{
    return calendario(3.01, {{gg("14-05-2018"), 3.01}, {gg("30-06-2019"), 2.68}}, 2019);
}

TassiDecisi decisi(const statement::CalendarioTassi &cred, const char *famiglia)
{
    TassiDecisi t;
    t.creditore = cred;
    t.famiglia = QString::fromLatin1(famiglia);
    return t;
}

// A side left open to typing (free, late entry, late payment of taxes) or
// decided by the case (the legal rate).
Membri aperto()
{
    Membri m;
    m.cred.bInteresseLegale = false;
    m.cred.bTas_Libero = true;
    m.bTassoDebitore = false;
    return m;
}
Membri legale()
{
    Membri m;
    m.bTassoDebitore = false;
    return m;
}

// A payment row of `data` with `tasso` typed or offered in its creditor cell.
RigaMovimento riga(const char *data, const char *tasso)
{
    RigaMovimento r;
    r.data = QString::fromLatin1(data);
    r.tipo = QStringLiteral("Pagamento");
    r.valuta = QStringLiteral("Euro");
    r.importo = QStringLiteral("-1.000,00");
    r.imputazione = QStringLiteral("ad Interessi");
    r.tassoCred = QString::fromLatin1(tasso);
    return r;
}

RigaMovimento nuovaSomma(const char *data, const char *tasso)
{
    RigaMovimento r = riga(data, tasso);
    r.tipo = QStringLiteral("Nuovo capitale");
    r.importo = QStringLiteral("500,00");
    r.imputazione.clear();
    return r;
}

RigaMovimento conCausale(RigaMovimento r, const char *causale)
{
    r.causale = QString::fromLatin1(causale);
    return r;
}

RigaMovimento offerta(RigaMovimento r)
{
    r.origineCred = OrigineTasso::Offerta;
    return r;
}

RigaMovimento digitata(RigaMovimento r)
{
    r.origineCred = OrigineTasso::Digitata;
    return r;
}

QStringList tassi(const QList<RigaMovimento> &righe)
{
    QStringList t;
    for (const RigaMovimento &r : righe)
        t << r.tassoCred;
    return t;
}

} // namespace

// The rate a new row is offered, typed, copied or periodic, is the rate in
// force at its date as the computation applies it: the latest rate row on
// or before it, a movement's own typed rate included, until a row of the
// case after it (or of its own day, walked after the day's movements) sets
// another. On a side whose rate the case decides, the case's rate.
TEST(RegoleGriglia, TheRateOfferedIsTheRateInForceTheTypedRowsIncluded)
{
    struct Caso {
        const char *nome;
        Membri m;
        statement::CalendarioTassi cal;
        QList<RigaMovimento> righe; // the grid's rows 2 on; the last is the row offered
        const char *offerto;
    } casi[] = {
        {"no typed rate: the case's",
         aperto(),
         libero6(),
         {riga("31-03-2020", "6,000"), riga("30-06-2020", "")},
         "6,000"},
        {"a typed rate runs on",
         aperto(),
         libero6(),
         {riga("31-03-2020", "7,000"), riga("30-06-2020", "")},
         "7,000"},
        {"as typed, without decimals",
         aperto(),
         libero6(),
         {riga("31-03-2020", "7"), riga("30-06-2020", "")},
         "7,000"},
        {"on its own day",
         aperto(),
         libero6(),
         {riga("31-03-2020", "7,000"), riga("31-03-2020", "")},
         "7,000"},
        {"not before it",
         aperto(),
         libero6(),
         {riga("31-03-2020", "7,000"), riga("15-02-2020", "")},
         "6,000"},
        {"the latest typed, whatever the grid's order",
         aperto(),
         libero6(),
         {riga("30-06-2020", "4,000"), riga("31-03-2020", "7,000"), riga("30-09-2020", "")},
         "4,000"},
        {"a typed 0 is a rate",
         aperto(),
         libero6(),
         {riga("31-03-2020", "0"), riga("30-06-2020", "")},
         "0,000"},
        {"a text that is no rate is none",
         aperto(),
         libero6(),
         {riga("31-03-2020", "sette"), riga("30-06-2020", "")},
         "6,000"},
        {"the end date starts no period",
         aperto(),
         libero6(),
         {riga("31-12-2020", "7,000"), riga("31-12-2020", "")},
         "6,000"},
        {"late entry", aperto(), ritardo(), {riga("31-03-2020", "7,000"), riga("30-06-2020", "")}, "7,000"},
        {"before the family's change",
         aperto(),
         moraCartelle2019(),
         {riga("31-01-2019", "7,000"), riga("31-03-2019", "")},
         "7,000"},
        {"the family's change in between",
         aperto(),
         moraCartelle2019(),
         {riga("31-01-2019", "7,000"), riga("30-09-2019", "")},
         "2,680"},
        {"the eve of the family's change",
         aperto(),
         moraCartelle2019(),
         {riga("31-01-2019", "7,000"), riga("30-06-2019", "")},
         "2,680"},
        {"typed on the day of the change's row, walked after it",
         aperto(),
         moraCartelle2019(),
         {riga("30-06-2019", "7,000"), riga("15-07-2019", "")},
         "7,000"},
        {"of two movements of one day the one walked last: the payment after the new sum",
         aperto(),
         libero6(),
         {riga("31-03-2020", "7,000"), nuovaSomma("31-03-2020", "8,000"), riga("30-06-2020", "")},
         "7,000"},
        {"of two payments of one day alike the later description",
         aperto(),
         libero6(),
         {conCausale(riga("31-03-2020", "7,000"), "b"), conCausale(riga("31-03-2020", "8,000"), "a"),
          riga("30-06-2020", "")},
         "7,000"},
        {"an offered rate is no source",
         aperto(),
         libero6(),
         {riga("31-03-2020", "7,000"), offerta(riga("30-06-2020", "7,000")), riga("30-09-2020", "")},
         "7,000"},
        {"an offered rate left stale is no source",
         aperto(),
         libero6(),
         {offerta(riga("30-06-2020", "7,000")), riga("30-09-2020", "")},
         "6,000"},
        {"a side the case decides",
         legale(),
         calendario(1.25, {{gg("31-12-2019"), 1.25}}),
         {riga("31-03-2020", "7,000"), riga("30-06-2020", "")},
         "1,250"},
    };
    for (Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TassiDecisi ora;
        ora.creditore = c.cal;
        const qsizetype offerta = c.righe.size() - 1;
        c.righe[offerta].tassoCred = QStringLiteral("9,000"); // the row's own rate is never read
        EXPECT_EQ(
            TassoOfferto(c.m, ora, false, LeggiDataCampo(c.righe.at(offerta).data).data, c.righe, offerta),
            QString::fromLatin1(c.offerto));
    }
}

// The debtor side follows the same rule with the debtor cells; a case
// without debtor interest offers none.
TEST(RegoleGriglia, TheDebtorRateOfferedFollowsTheSameRule)
{
    Membri m = aperto();
    m.bTassoDebitore = true;
    m.deb.bInteresseLegale = false;
    m.deb.bTas_Libero = true;
    TassiDecisi ora;
    ora.creditore = libero6();
    ora.debitore = calendario(9, {});
    QList<RigaMovimento> righe{riga("31-03-2020", "6,000"), riga("30-06-2020", "")};
    righe[0].tassoDeb = QStringLiteral("12");
    EXPECT_EQ(TassoOfferto(m, ora, true, gg("30-06-2020"), righe, 1), QStringLiteral("12,000"));
    EXPECT_EQ(TassoOfferto(m, ora, true, gg("15-02-2020"), righe, 1), QStringLiteral("9,000"));
    EXPECT_EQ(TassoOfferto(m, ora, false, gg("30-06-2020"), righe, 1), QStringLiteral("6,000"));
    m.bTassoDebitore = false;
    EXPECT_TRUE(TassoOfferto(m, ora, true, gg("30-06-2020"), righe, 1).isEmpty());
}

// The rating when the case's rates may have changed. Nothing changed (the
// same answers, the statement trimmed by a computation, a longer period
// with rows that change nothing): every row stays and nothing is said. The
// family changed: a row that bore the rate it was offered, the case's or a
// typed one that ran on, takes the rate in force now; only a rate typed on
// the row stays, and only it is named.
TEST(RegoleGriglia, ARatingKeepsWhatTheUserTypedAndSaysSoOnlyWhenTheCasesRateChanged)
{
    struct Caso {
        const char *nome;
        TassiDecisi prima, ora;
        QList<RigaMovimento> righe;
        QStringList dopo;
        bool cambiati;
        QStringList nominate; // the rows named as keeping a typed rate
    } casi[] = {
        {"the statement trimmed by a computation",
         decisi(ritardo(), "ritardo"),
         decisi(calendario(2.75, {}), "ritardo"),
         {riga("30-06-2020", "3,500")},
         {QStringLiteral("3,500")},
         false,
         {}},
        {"a longer period",
         decisi(ritardo(), "ritardo"),
         [] {
             statement::CalendarioTassi c =
                 calendario(2.75, {{gg("30-06-2003"), 2.75}, {gg("31-03-2021"), 2.75}});
             c.fine = gg("31-12-2021");
             return decisi(c, "ritardo");
         }(),
         {riga("31-03-2020", "7,000"), riga("30-06-2020", "7,000")},
         {QStringLiteral("7,000"), QStringLiteral("7,000")},
         false,
         {}},
        {"free to late entry",
         decisi(libero6(), "libero"),
         decisi(ritardo(), "ritardo"),
         {riga("30-06-2020", "7,000"), riga("15-02-2020", "6,000"), riga("31-03-2020", "7,000"),
          riga("30-09-2020", "7"), riga("31-10-2020", "")},
         {QStringLiteral("7,000"), QStringLiteral("2,750"), QStringLiteral("7,000"), QStringLiteral("7,000"),
          QString()},
         true,
         {QStringLiteral("riga 4 (31-03-2020)")}},
        {"free to late payment of taxes, its change in between",
         decisi(calendario(6, {}, 2019), "libero"),
         decisi(moraCartelle2019(), "mora"),
         {riga("31-01-2019", "7,000"), riga("31-03-2019", "7,000"), riga("30-09-2019", "7,000")},
         {QStringLiteral("7,000"), QStringLiteral("7,000"), QStringLiteral("2,680")},
         true,
         {QStringLiteral("riga 2 (31-01-2019)")}},
        {"the same rates, another family",
         decisi(calendario(2.75, {}), "libero"),
         decisi(ritardo(), "ritardo"),
         {riga("31-03-2020", "7,000")},
         {QStringLiteral("7,000")},
         true,
         {QStringLiteral("riga 2 (31-03-2020)")}},
    };
    for (Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TassiDecisi d = c.prima;
        const EsitoTassi e = TassiDellaPratica(aperto(), c.ora, c.righe, d);
        EXPECT_EQ(tassi(c.righe), c.dopo);
        EXPECT_EQ(e.cambiati, c.cambiati);
        const QString detto = MessaggioTassiDellaPratica(e);
        EXPECT_EQ(detto.isEmpty(), c.nominate.isEmpty()) << detto.toStdString();
        EXPECT_EQ(detto.count(QStringLiteral("riga ")), c.nominate.size()) << detto.toStdString();
        for (const QString &n : c.nominate)
            EXPECT_TRUE(detto.contains(n)) << detto.toStdString();
        EXPECT_FALSE(detto.contains(QStringLiteral("portat"))) << detto.toStdString();
        // Rated once more with nothing changed: nothing moves, nothing is said.
        const QList<RigaMovimento> prima = c.righe;
        const EsitoTassi ancora = TassiDellaPratica(aperto(), c.ora, c.righe, d);
        EXPECT_EQ(c.righe, prima);
        EXPECT_TRUE(MessaggioTassiDellaPratica(ancora).isEmpty());
    }
}

// A row moved to another date: the rate it bore as the one in force at its
// old date follows to the one in force at the new date; a typed one stays.
TEST(RegoleGriglia, AMovedRowFollowsTheRateInForceUnlessItsRateWasTyped)
{
    const TassiDecisi ora = decisi(libero6(), "libero");
    QList<RigaMovimento> righe{riga("31-03-2020", "7,000"), riga("15-02-2020", "7,000")};
    // Row 3 bore 7,000 at 30-06-2020, run on from row 2: before row 2 it takes 6,000.
    TassiDellaRigaSpostata(aperto(), ora, righe, 1, gg("30-06-2020"));
    EXPECT_EQ(tassi(righe), QStringList({QStringLiteral("7,000"), QStringLiteral("6,000")}));
    // Back after row 2: 7,000 again.
    righe[1].data = QStringLiteral("30-06-2020");
    TassiDellaRigaSpostata(aperto(), ora, righe, 1, gg("15-02-2020"));
    EXPECT_EQ(tassi(righe), QStringList({QStringLiteral("7,000"), QStringLiteral("7,000")}));
    // Row 2's 7 was typed (6 % was in force at 31-03-2020): it stays.
    righe[0].data = QStringLiteral("15-01-2020");
    TassiDellaRigaSpostata(aperto(), ora, righe, 0, gg("31-03-2020"));
    EXPECT_EQ(righe.at(0).tassoCred, QStringLiteral("7,000"));
}

// Where a rate came from is recorded when it is typed or offered, and an
// offered rate follows its source at every change of the rows: the typed
// rate corrected, deleted (offered again), moved, a typed row inserted
// before it. A typed rate stays, even one equal to the rate in force. A row
// that did not record where its rate came from is rated once by its figure.
TEST(RegoleGriglia, AnOfferedRateFollowsItsSourceATypedOneStays)
{
    using O = OrigineTasso;
    struct Caso {
        const char *nome;
        QList<RigaMovimento> righe;
        QStringList dopo;
        QList<O> origini;
    } casi[] = {
        {"the typed rate corrected",
         {digitata(riga("31-03-2020", "8")), offerta(riga("30-06-2020", "7,000")),
          offerta(riga("30-09-2020", "7,000"))},
         {"8", "8,000", "8,000"},
         {O::Digitata, O::Offerta, O::Offerta}},
        {"the typed rate deleted and offered",
         {offerta(riga("31-03-2020", "6,000")), offerta(riga("30-06-2020", "7,000")),
          offerta(riga("30-09-2020", "7,000"))},
         {"6,000", "6,000", "6,000"},
         {O::Offerta, O::Offerta, O::Offerta}},
        {"the typed row moved after them",
         {digitata(riga("31-10-2020", "7,000")), offerta(riga("30-06-2020", "7,000")),
          offerta(riga("30-09-2020", "7,000"))},
         {"7,000", "6,000", "6,000"},
         {O::Digitata, O::Offerta, O::Offerta}},
        {"a typed rate equal to its source's stays typed",
         {digitata(riga("31-03-2020", "8,000")), digitata(riga("30-06-2020", "7,000")),
          offerta(riga("30-09-2020", "7,000"))},
         {"8,000", "7,000", "7,000"},
         {O::Digitata, O::Digitata, O::Offerta}},
        {"a typed row inserted before",
         {digitata(riga("31-03-2020", "7,000")), offerta(riga("30-06-2020", "7,000")),
          digitata(riga("15-05-2020", "5,000"))},
         {"7,000", "5,000", "5,000"},
         {O::Digitata, O::Offerta, O::Digitata}},
        {"an empty cell waits for the cursor, to be offered then",
         {digitata(riga("31-03-2020", "7,000")), riga("30-06-2020", "")},
         {"7,000", ""},
         {O::Digitata, O::Ignota}},
        {"rows that did not record it, rated once by their figure",
         {riga("31-03-2020", "7,000"), riga("30-06-2020", "7,000"), riga("30-09-2020", "6,000")},
         {"7,000", "7,000", "6,000"},
         {O::Digitata, O::Offerta, O::Digitata}},
    };
    for (Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        SeguiTassiOfferti(aperto(), decisi(libero6(), "libero"), c.righe);
        QList<O> origini;
        for (const RigaMovimento &r : c.righe)
            origini << r.origineCred;
        EXPECT_EQ(tassi(c.righe), c.dopo);
        EXPECT_EQ(origini, c.origini);
    }
}

// The family changed under a typed rate: only the row the user typed is
// named as keeping it, the rows offered its rate follow it; once it is
// deleted they follow the new family, and a later change names no row.
TEST(RegoleGriglia, TheMessageOfAFamilyChangeNamesOnlyTheRowsTheUserTyped)
{
    TassiDecisi d = decisi(ritardo(), "ritardo");
    const TassiDecisi dilazioni = decisi(calendario(4, {{gg("30-06-2003"), 4}}), "dilazioni");
    QList<RigaMovimento> righe{digitata(riga("31-03-2020", "7,000")), offerta(riga("30-06-2020", "7,000")),
                               offerta(riga("30-09-2020", "7,000"))};
    QString detto = MessaggioTassiDellaPratica(TassiDellaPratica(aperto(), dilazioni, righe, d));
    EXPECT_EQ(tassi(righe), QStringList({"7,000", "7,000", "7,000"}));
    EXPECT_EQ(detto.count(QStringLiteral("riga ")), 1) << detto.toStdString();
    EXPECT_TRUE(detto.contains(QStringLiteral("riga 2 (31-03-2020)"))) << detto.toStdString();
    // "Canc" on it, as the message says: offered the rate in force.
    righe[0] = offerta(riga("31-03-2020", "4,000"));
    SeguiTassiOfferti(aperto(), dilazioni, righe);
    EXPECT_EQ(tassi(righe), QStringList({"4,000", "4,000", "4,000"}));
    detto = MessaggioTassiDellaPratica(TassiDellaPratica(aperto(), decisi(ritardo(), "ritardo"), righe, d));
    EXPECT_TRUE(detto.isEmpty()) << detto.toStdString();
    EXPECT_EQ(tassi(righe), QStringList({"2,750", "2,750", "2,750"}));
}

// A case opened is rated once for where its rates came from, before the
// user does anything: a row that did not record it (a case of an earlier
// release) is rated by its figure, a side the case decides and a debtor
// side without a debtor rate are offered. No figure moves: one the rating
// would bring to the case's rate is brought by the rating, which says so.
// The rating that follows finds every origin as it was left.
TEST(RegoleGriglia, AnOpenedCaseIsRatedForWhereItsRatesCameFromWithoutMovingAFigure)
{
    using O = OrigineTasso;
    struct Caso {
        const char *nome;
        Membri m;
        TassiDecisi decisi;
        QList<RigaMovimento> righe;
        QList<O> cred, deb;
        QStringList dopo; // the creditor rates after the rating that follows
    } casi[] = {
        // Free 6 %: 7 on 31-03 is not the 6 % in force, 7,000 on 30-06 is
        // the 7 that runs on, 6,000 on 30-09 is not.
        {"an earlier release's rows",
         aperto(),
         decisi(libero6(), "libero"),
         {riga("31-03-2020", "7,000"), riga("30-06-2020", "7,000"), riga("30-09-2020", "6,000")},
         {O::Digitata, O::Offerta, O::Digitata},
         {O::Offerta, O::Offerta, O::Offerta},
         {"7,000", "7,000", "6,000"}},
        // Late entry (2,75 %): an offered 5,000 before the typed 7 is
        // brought to 2,750 by the rating, not before.
        {"an offered figure the rating brings",
         aperto(),
         decisi(ritardo(), "ritardo"),
         {digitata(riga("31-03-2020", "7,000")), offerta(riga("15-02-2020", "5,000"))},
         {O::Digitata, O::Offerta},
         {O::Offerta, O::Offerta},
         {"7,000", "2,750"}},
        {"the legal rate decides every row",
         legale(),
         decisi(libero6(), "legale"),
         {riga("31-03-2020", "6,000"), digitata(riga("30-06-2020", "6,000"))},
         {O::Offerta, O::Offerta},
         {O::Offerta, O::Offerta},
         {"6,000", "6,000"}},
    };
    for (Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QList<RigaMovimento> prima = c.righe;
        OrigineTassiValutata(c.m, c.decisi, c.decisi, c.righe);
        EXPECT_EQ(c.righe, prima); // the texts, figures included
        QList<O> cred, deb;
        for (const RigaMovimento &r : c.righe) {
            cred << r.origineCred;
            deb << r.origineDeb;
        }
        EXPECT_EQ(cred, c.cred);
        EXPECT_EQ(deb, c.deb);
        TassiDecisi d = c.decisi;
        const QString detto = MessaggioTassiDellaPratica(TassiDellaPratica(c.m, c.decisi, c.righe, d));
        EXPECT_EQ(tassi(c.righe), c.dopo);
        EXPECT_EQ(detto.contains(QStringLiteral("portat")), c.dopo != tassi(prima)) << detto.toStdString();
        for (qsizetype i = 0; i < c.righe.size(); ++i) {
            EXPECT_EQ(c.righe.at(i).origineCred, c.cred.at(i)) << "row " << i + 2;
            EXPECT_EQ(c.righe.at(i).origineDeb, c.deb.at(i)) << "row " << i + 2;
        }
    }
}
