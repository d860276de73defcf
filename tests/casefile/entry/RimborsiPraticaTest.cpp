// The rates fixed by law read as a tax or labour accountant reads them, on
// the case window's tabs and in the three reports on both routes (the
// preview exported to RTF, the word-processor documents): a tax refund typed
// through the case window, its half-years and the one the law leaves out,
// and the civil sanctions of social-security contributions.

#include "CasoGuidato.h"

#include "ProspettiLetti.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/ui/msgform.h"

#include <QComboBox>

namespace
{

using namespace lettura;

// One movement of the detail tab as the user reads it.
struct MovimentoMostrato {
    QString periodo, interessi, tasso, nota, causale;
};

class TassiDiLegge : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        RegistraRisultatiPratica();
        CaricaDatiTabella(*db, QStringLiteral("Tas_Rimborsi"));
        CaricaDatiTabella(*db, QStringLiteral("Tas_INPS"));
        CaricaDatiTabella(*db, QStringLiteral("Tas_MoraPagamento"));
        dialoghi.altro = [](QDialog &d) {
            if (auto *f = qobject_cast<msgform *>(&d))
                f->pressed = 0;
            return int(QDialog::Accepted);
        };
    }

    // A new case of `capitale` from `inizio` to `fine` on the family
    // `famiglia` of step 17 ("Altri tassi", variable), walked to step 35.
    void passi(Utente &u, DatiPratica &w, const QString &capitale, const QString &inizio, const QString &fine,
               int famiglia, bool evasione = false)
    {
        u.importiEDate(capitale, inizio, fine);
        CamminaPassi(u, [&](int p) { ScegliFamiglia(u, w, p, famiglia, evasione); });
        ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }

    QWidget *fuoco(DatiPratica &w) { return QApplication::focusWidget() ? QApplication::focusWidget() : &w; }
    void scrivi(DatiPratica &w, const QString &testo)
    {
        for (QChar c : testo)
            QTest::keyClick(fuoco(w), c.toLatin1());
    }
    void tasto(DatiPratica &w, int k)
    {
        QTest::keyClick(fuoco(w), Qt::Key(k));
        QCoreApplication::processEvents();
    }
    void clicCella(DatiPratica &w, int r, int c)
    {
        SpreadGrid &g = *w.griglia();
        const QRect rect = g.visualItemRect(g.item(r - 1, c - 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
    }
    // A payment typed on row `riga` of the movements tab, its imputation
    // left as the grid proposes it (read back in `proposta`), or "al
    // Capitale" chosen in its list.
    void pagamento(DatiPratica &w, int riga, const QString &data, const QString &importo,
                   const QString &causale, QString &proposta, bool alCapitale = false)
    {
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
        SpreadGrid &g = *w.griglia();
        if (g.maxRows() < riga)
            g.setMaxRows(riga);
        g.setActiveCell(riga, col::Data);
        clicCella(w, riga, col::Data);
        scrivi(w, data);
        tasto(w, Qt::Key_Tab);
        clicCella(w, riga, col::Importo);
        scrivi(w, importo);
        tasto(w, Qt::Key_Tab);
        proposta = g.text(riga, col::Imputazione);
        if (alCapitale) {
            clicCella(w, riga, col::Imputazione);
            auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
            ASSERT_TRUE(combo) << "no imputation list";
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Return);
            QCoreApplication::processEvents();
        } else {
            tasto(w, Qt::Key_Tab);
        }
        clicCella(w, riga, col::Causale);
        scrivi(w, causale);
        tasto(w, Qt::Key_Return);
    }

    // Every movement of the detail tab, as shown.
    QList<MovimentoMostrato> dettaglio(DatiPratica &w)
    {
        QList<MovimentoMostrato> r;
        w.cmdTab[3]->click();
        EXPECT_EQ(w.schedaCorrente(), 3);
        SchedaDettaglio *d = SchedaDettaglioDi(w);
        if (!d)
            return r;
        for (int i = 0; i < d->numeroMovimenti(); ++i) {
            d->MostraMovimento(i);
            MovimentoMostrato m;
            m.periodo = d->lblPeriodoMovimento->text();
            m.interessi = d->TextE[7]->text();
            m.tasso = d->Label.value(32)->text();
            m.nota = d->Label.value(31)->isVisibleTo(d) ? d->Label.value(31)->text() : QString();
            m.causale = d->Label.value(28)->text();
            r << m;
        }
        return r;
    }

    // The three reports of the window's last computation on both routes:
    // analytic, synthetic, summary; preview first, then word processor.
    QList<ProspettiLetti> prospetti(DatiPratica &w) { return LeggiProspetti(w, dir, sessione.ambiente); }

    SessioneWord sessione;
};

} // namespace

// 2.760,00 of tax paid on 15-03-2016, 1.136,00 of it refunded on 15-02-2018,
// to 31-03-2018. The supplied rate is 1 % a half-year from 01-01-2010. The
// refund is proposed "al Capitale" and left so: it repays the tax.
//   15-03-2016..30-06-2016  part of the half-year of the payment        0,00
//   01-07-2016..31-12-2016  the first whole half-year, left out         0,00
//   01-01-2017..30-06-2017  2.760,00 x 1 %                             27,60
//   01-07-2017..31-12-2017  2.760,00 x 1 %                             27,60
//   01-01-2018..15-02-2018  part of a half-year; the refund             0,00
//   16-02-2018..31-03-2018  part of a half-year                         0,00
// Tax still to refund 2.760,00 - 1.136,00 = 1.624,00, interest 55,20, in
// all 1.679,20 (with the refund to interest the statement would say 1.679,20
// of tax and no interest).
TEST_F(TassiDiLegge, ARefundRepaysTheTaxAndTheHalfYearLeftOutSaysWhyOnScreenAndInEveryReport)
{
    const QString nota = QStringLiteral("Semestre senza interessi: è il primo dei semestri interi tra la data del "
                                        "versamento e quella del rimborso, escluso (art. 44 D.P.R. 602/1973)");
    const QString regola = QStringLiteral(
        "Interessi per ritardato rimborso (art. 44 D.P.R. 602/1973): il tasso semestrale fissato dalla legge è "
        "dovuto per ognuno dei semestri interi, escluso il primo, tra la data del versamento e quella del "
        "rimborso.");
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        passi(u, w, QStringLiteral("2760"), QStringLiteral("15032016"), QStringLiteral("31032018"),
              FamigliaRimborsi);
        QString proposta;
        pagamento(w, 2, QStringLiteral("15022018"), QStringLiteral("1136"), QStringLiteral("Rimborso parziale"),
                  proposta);
        EXPECT_EQ(proposta, QStringLiteral("al Capitale"));
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        const QString diCui =
            QStringLiteral("Capitale = 1.624,00 -- Accessori = 0,00 -- Rivalutazione = 0,00 -- Interessi = 55,20");
        SchedaSituazione *s = SchedaSituazioneDi(w);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->lblDiCui->text(), diCui);

        // The detail tab: the note on the half-year left out, and there only.
        const QList<MovimentoMostrato> d = dettaglio(w);
        const QStringList attesi[] = {
            {"dal 15-03-2016 al 30-06-2016 (gg. 108)", "0,00", ""},
            {"dal 01-07-2016 al 31-12-2016 (gg. 184)", "0,00", "N.B.: " + nota},
            {"dal 01-01-2017 al 30-06-2017 (gg. 181)", "27,60", ""},
            {"dal 01-07-2017 al 31-12-2017 (gg. 184)", "27,60", ""},
            {"dal 01-01-2018 al 15-02-2018 (gg. 46)", "0,00", ""},
            {"dal 16-02-2018 al 31-03-2018 (gg. 44)", "0,00", ""},
        };
        ASSERT_EQ(d.size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ((QStringList{d[i].periodo, d[i].interessi, d[i].nota}), attesi[i]) << "movement " << i + 1;
            EXPECT_TRUE(d[i].tasso.endsWith(QStringLiteral("% semestrale (art. 44 D.P.R. 602/1973) (su capitale "
                                                           "residuo)")))
                << d[i].tasso.toStdString();
        }

        // The three reports on both routes.
        const QList<ProspettiLetti> tutti = prospetti(w);
        for (int via = 0; via < tutti.size(); ++via) {
            const ProspettiLetti &p = tutti[via];
            SCOPED_TRACE(via == 0 ? "preview" : "word processor");
            for (const Letto *l : {&p.analitico, &p.sintetico, &p.riepilogo}) {
                EXPECT_FALSE(testoDi(*l).contains(QStringLiteral("Convenzionale")));
                EXPECT_TRUE(testoDi(*l).contains(
                    QStringLiteral("Tasso creditore: Semestrale fissato per legge (art. 44 D.P.R. 602/1973)")));
            }

            // Analytic: the note once, in the block of the half-year left out.
            const QString an = testoDi(p.analitico);
            EXPECT_EQ(an.count(nota), 1) << an.toStdString();
            const qsizetype blocco2 = an.indexOf(QStringLiteral("Movimento n. 2: dal 01-07-2016 al 31-12-2016"));
            const qsizetype blocco3 = an.indexOf(QStringLiteral("Movimento n. 3: "));
            const qsizetype qui = an.indexOf(QStringLiteral("N.B.: ") + nota);
            EXPECT_TRUE(blocco2 >= 0 && blocco2 < qui && qui < blocco3) << an.toStdString();

            // Synthetic: every rate named as the law's half-yearly one, the
            // rule stated once, the note in the row of the half-year left out.
            ASSERT_FALSE(p.sintetico.tabelle.isEmpty());
            const Tabella &righe = p.sintetico.tabelle.first();
            QStringList tassi, conNota;
            for (const Riga &r : righe)
                for (const QString &c : r) {
                    if (c.endsWith(QStringLiteral("% semestrale (art. 44 D.P.R. 602/1973)")))
                        tassi << c;
                    if (c.contains(nota))
                        conNota << r.value(0);
                }
            EXPECT_EQ(tassi, (QStringList{"0,0000% semestrale (art. 44 D.P.R. 602/1973)",
                                          "0,0000% semestrale (art. 44 D.P.R. 602/1973)",
                                          "1,0000% semestrale (art. 44 D.P.R. 602/1973)",
                                          "1,0000% semestrale (art. 44 D.P.R. 602/1973)",
                                          "0,0000% semestrale (art. 44 D.P.R. 602/1973)",
                                          "0,0000% semestrale (art. 44 D.P.R. 602/1973)"}));
            EXPECT_EQ(conNota, QStringList{QStringLiteral("2")});
            EXPECT_EQ(p.sintetico.paragrafi.count(regola), 1) << p.sintetico.paragrafi.join('\n').toStdString();
            EXPECT_TRUE(testoDi(p.sintetico).contains(QStringLiteral("€. 1.679,20"))) << "the final balance";

            // Summary: what is still due, tax and interest apart.
            const QString ri = testoDi(p.riepilogo);
            EXPECT_TRUE(ri.contains(diCui)) << ri.toStdString();
            EXPECT_TRUE(ri.contains(QStringLiteral("1.679,20"))) << ri.toStdString();
        }
    }));
}

// Which rows of a case carry the note (2.760,00 at 1 % a half-year):
//   from 01-07-2016, the first day of a half-year, to 31-12-2017: the
//     half-year that begins on the payment day is the first whole one, left
//     out; 2017 earns 27,60 + 27,60 = 55,20
//   from 15-03-2016 to 31-12-2017, 760,00 refunded to capital on 15-09-2016,
//     inside the half-year left out: both of its rows say why; 2017 earns on
//     2.000,00: 20,00 + 20,00 = 40,00
//   from 15-03-2016 to 30-11-2016: the second half of 2016 is not whole by
//     the end date, so no half-year is left out by the rule: no note, 0,00
struct CasoEscluso {
    const char *inizio, *fine, *rimborso, *importo;
    QStringList conNota;
    const char *interessi;
};
void PrintTo(const CasoEscluso &c, std::ostream *os)
{
    *os << c.inizio << ".." << c.fine << (c.rimborso ? " refund " : "") << (c.rimborso ? c.rimborso : "");
}
class SemestreEscluso : public TassiDiLegge, public ::testing::WithParamInterface<CasoEscluso>
{
};
INSTANTIATE_TEST_SUITE_P(
    TassiDiLegge, SemestreEscluso,
    ::testing::Values(CasoEscluso{"01072016", "31122017", nullptr, nullptr,
                                  {"dal 01-07-2016 al 31-12-2016 (gg. 184)"}, "55,20"},
                      CasoEscluso{"15032016", "31122017", "15092016", "760",
                                  {"dal 01-07-2016 al 15-09-2016 (gg. 77)", "dal 16-09-2016 al 31-12-2016 (gg. 107)"},
                                  "40,00"},
                      CasoEscluso{"15032016", "30112016", nullptr, nullptr, {}, "0,00"}));

TEST_P(SemestreEscluso, TheRowsOfTheHalfYearLeftOutSayWhyAndNoOther)
{
    const CasoEscluso &c = GetParam();
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        passi(u, w, QStringLiteral("2760"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine),
              FamigliaRimborsi);
        if (c.rimborso) {
            QString proposta;
            pagamento(w, 2, QString::fromLatin1(c.rimborso), QString::fromLatin1(c.importo),
                      QStringLiteral("Rimborso parziale"), proposta);
        }
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(SchedaSituazioneDi(w)->txtImportoE[risultati::TotaleInteressi]->text(), QString::fromLatin1(c.interessi));
        QStringList conNota;
        for (const MovimentoMostrato &m : dettaglio(w))
            if (m.nota.startsWith(QStringLiteral("N.B.: Semestre senza interessi: è il primo dei semestri interi")))
                conNota << m.periodo;
        EXPECT_EQ(conNota, c.conNota);
    }));
}

// 6.500,00 of social-security contributions: each period names what it
// accrues and its rate as it is, on the detail tab, in the analytic statement
// and in the rate column of the synthetic one, on both routes. The periods
// are those the civil-sanctions tests work out by hand:
//   due 16-02-2015, omission, to 30-11-2026: sanctions at the reference rate
//     + 5,5 points (5,55 %, then 5,50 % from 16-03-2016) to the 40 % ceiling
//     on 20-05-2022, then art. 30 interest at 2,68 %
//   the same, evasion: sanctions at 30 % to the 60 % ceiling on 14-02-2017,
//     then art. 30 interest at 4,13 %, 3,50 %, 3,01 %, 2,68 %
//   due 16-02-2000, to 31-12-2002: the older rule, the deferral rate (9,25 %
//     from 04-02-2000 and its later changes) named as plain interest
struct PeriodoNominato {
    QString voce;    // what section C calls the amount
    QString tasso;   // as the detail tab writes it, to four decimals as the reports
    QString colonna; // the synthetic statement's rate column
};
struct CasoSanzioni {
    const char *inizio, *fine;
    bool evasione;
    QList<PeriodoNominato> periodi; // empty: the older rule, see the test
};
void PrintTo(const CasoSanzioni &c, std::ostream *os)
{
    *os << c.inizio << (c.evasione ? " evasion" : "");
}
class SanzioniNominate : public TassiDiLegge, public ::testing::WithParamInterface<CasoSanzioni>
{
};
const QString Omissione = QStringLiteral("Sanzioni civili (tasso di riferimento + 5,5 punti)");
const QString Evasione = QStringLiteral("Sanzioni civili (evasione)");
const QString Mora = QStringLiteral("Interessi di mora (art. 30 D.P.R. 602/1973)");
INSTANTIATE_TEST_SUITE_P(
    TassiDiLegge, SanzioniNominate,
    ::testing::Values(
        CasoSanzioni{"16022015", "30112026", false,
                     {{Omissione, "5,5500", "5,5500% (tasso di riferimento + 5,5 punti)"},
                      {Omissione, "5,5000", "5,5000% (tasso di riferimento + 5,5 punti)"},
                      {Mora, "2,6800", "2,6800% (art. 30 D.P.R. 602/1973)"}}},
        CasoSanzioni{"16022015", "30112026", true,
                     {{Evasione, "30,0000", "30,0000% (evasione)"},
                      {Mora, "4,1300", "4,1300% (art. 30 D.P.R. 602/1973)"},
                      {Mora, "3,5000", "3,5000% (art. 30 D.P.R. 602/1973)"},
                      {Mora, "3,0100", "3,0100% (art. 30 D.P.R. 602/1973)"},
                      {Mora, "2,6800", "2,6800% (art. 30 D.P.R. 602/1973)"}}},
        CasoSanzioni{"16022000", "31122002", false, {}}));

TEST_P(SanzioniNominate, EachPeriodNamesWhatItAccruesAndItsRateAsItIs)
{
    const CasoSanzioni &c = GetParam();
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        passi(u, w, QStringLiteral("6500"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine),
              FamigliaPrevidenziale, c.evasione);
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        const QList<MovimentoMostrato> dettagli = dettaglio(w);
        QList<ProspettiLetti> tutti = prospetti(w);
        auto sezioniC = [](const Letto &l) {
            QStringList r;
            for (const QString &riga : testoDi(l).split(QLatin1Char('\n')))
                if (riga.startsWith(QStringLiteral("C) ")))
                    r << riga.section(QLatin1Char('|'), 0, 0);
            return r;
        };
        auto colonna = [](const Letto &l) {
            QStringList r;
            for (const Riga &riga : l.tabelle.value(0))
                if (riga.size() > 4 && riga.value(0).toInt() > 0)
                    r << riga.value(4);
            return r;
        };

        if (c.periodi.isEmpty()) {
            // The older rule: plain interest at the deferral rate (9,25 %
            // first), named as any interest.
            ASSERT_FALSE(dettagli.isEmpty());
            EXPECT_EQ(dettagli.first().tasso, QStringLiteral("C) -- Interessi al 9,2500% annuo (su capitale residuo)"));
            for (const MovimentoMostrato &m : dettagli)
                EXPECT_TRUE(m.tasso.startsWith(QStringLiteral("C) -- Interessi al "))) << m.tasso.toStdString();
            for (const ProspettiLetti &p : tutti) {
                for (const QString &t : sezioniC(p.analitico))
                    EXPECT_TRUE(t.startsWith(QStringLiteral("C) INTERESSI al "))) << t.toStdString();
                const QStringList tassi = colonna(p.sintetico);
                ASSERT_FALSE(tassi.isEmpty());
                EXPECT_EQ(tassi.first(), QStringLiteral("9,2500%"));
                for (const QString &t : tassi)
                    EXPECT_FALSE(t.contains(QLatin1Char('('))) << t.toStdString();
            }
            return;
        }

        QStringList schermo, analitico, sintetico;
        for (const PeriodoNominato &p : c.periodi) {
            schermo << QStringLiteral("C) -- ") + p.voce + QStringLiteral(" al ") + p.tasso +
                           QStringLiteral("% annuo (su capitale residuo)");
            // The reports: the name in capitals, the rate to four decimals.
            const qsizetype parentesi = p.voce.indexOf(QStringLiteral(" ("));
            analitico << QStringLiteral("C) ") + p.voce.left(parentesi).toUpper() + p.voce.mid(parentesi) +
                             QStringLiteral(" al ") + p.colonna.section(QLatin1Char(' '), 0, 0) +
                             QStringLiteral(" annuo (su capitale residuo)");
            sintetico << p.colonna;
        }
        QStringList visti;
        for (const MovimentoMostrato &m : dettagli)
            visti << m.tasso;
        EXPECT_EQ(visti, schermo);
        for (int via = 0; via < tutti.size(); ++via) {
            SCOPED_TRACE(via == 0 ? "preview" : "word processor");
            EXPECT_EQ(sezioniC(tutti[via].analitico), analitico);
            EXPECT_EQ(colonna(tutti[via].sintetico), sintetico);
        }
    }));
}

// What a case accrues is named by its rule wherever the amount shows: civil
// sanctions and interest for social-security contributions due from 2001,
// interest for those due earlier and for any other family. The 2001 case is
// the one the civil-sanctions tests work out by hand: 6.500,00 due
// 16-02-2015, omission, to 30-11-2026, 1.000,00 paid on 16-02-2016 as the
// grid proposes (to the sanctions first) and 2.000,00 to the contributions on
// 16-02-2017:
//   16-02-2015..16-02-2016  366 d  6.500,00 x 5,55 % = 361,74, paid
//   16-02-2016..15-03-2016   28 d  5.861,74 x 5,55 % = 24,96
//   15-03-2016..16-02-2017  338 d  5.861,74 x 5,50 % = 298,55
//   16-02-2017..20-05-2022 1919 d  3.861,74 to the 40 % ceiling = 1.116,66
//   20-05-2022..30-11-2026 1655 d  art. 30 at 2,68 % on 3.861,74 = 469,27
// Accrued 2.271,18, of which 1.909,44 still due with 3.861,74 of
// contributions: 5.771,18.
struct CasoNome {
    const char *nome;
    int famiglia; // of step 17; -1: the legal rate of the walk's defaults
    const char *inizio, *fine, *primo, *secondo;
    bool sanzioni;
};
void PrintTo(const CasoNome &c, std::ostream *os)
{
    *os << c.nome;
}
class NomeInteressiPratica : public TassiDiLegge, public ::testing::WithParamInterface<CasoNome>
{
};
INSTANTIATE_TEST_SUITE_P(
    TassiDiLegge, NomeInteressiPratica,
    ::testing::Values(CasoNome{"ContributiDal2001", FamigliaPrevidenziale, "16022015", "30112026", "16022016",
                               "16022017", true},
                      CasoNome{"ContributiPrimaDel2001", FamigliaPrevidenziale, "16022000", "31122002",
                               "16022001", "16022002", false},
                      CasoNome{"InteressiLegali", -1, "16022015", "30112026", "16022016", "16022017", false}),
    [](const ::testing::TestParamInfo<CasoNome> &i) { return std::string(i.param.nome); });

TEST_P(NomeInteressiPratica, TheAccruedAmountIsNamedByTheCaseRuleOnScreenAndInEveryReport)
{
    const CasoNome &c = GetParam();
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        Utente u(w);
        if (c.famiglia < 0) {
            u.importiEDate(QStringLiteral("6500"), QString::fromLatin1(c.inizio),
                           QString::fromLatin1(c.fine));
            u.finoA(35);
            ASSERT_EQ(u.passo(), 35);
        } else {
            passi(u, w, QStringLiteral("6500"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine),
                  c.famiglia);
        }
        QString proposta;
        pagamento(w, 2, QString::fromLatin1(c.primo), QStringLiteral("1000"), QStringLiteral("Versamento"),
                  proposta);
        EXPECT_EQ(proposta, QStringLiteral("ad Interessi"));
        pagamento(w, 3, QString::fromLatin1(c.secondo), QStringLiteral("2000"), QStringLiteral("Versamento"),
                  proposta, true);
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        const QString nome =
            c.sanzioni ? QStringLiteral("Sanzioni civili e interessi") : QStringLiteral("Interessi");
        const QString imputato = c.sanzioni
                                     ? QStringLiteral("(con imputazione a sanzioni civili e interessi)")
                                     : QStringLiteral("(con imputazione ad interessi ex art. 1194 c.c.)");
        // A text names the amount as its case's rule has it: under the 2001
        // rule no "interessi" is left once the civil sanctions and interest
        // and the art. 30 interest after their ceiling are taken out; under
        // any other no civil sanction is named.
        auto nominato = [&](QString t) -> ::testing::AssertionResult {
            if (!c.sanzioni)
                return t.contains(QStringLiteral("sanzioni civili"), Qt::CaseInsensitive)
                           ? ::testing::AssertionFailure() << t.toStdString()
                           : ::testing::AssertionSuccess();
            for (const char *giusto : {"sanzioni civili e interessi", "sanzioni civili, interessi e",
                                       "interessi di mora (art. 30"})
                t.remove(QString::fromLatin1(giusto), Qt::CaseInsensitive);
            return t.contains(QStringLiteral("interess"), Qt::CaseInsensitive)
                       ? ::testing::AssertionFailure() << t.toStdString()
                       : ::testing::AssertionSuccess();
        };
        auto etichette = [](QWidget *scheda) {
            QStringList t;
            for (QLabel *l : scheda->findChildren<QLabel *>())
                if (l->isVisibleTo(scheda))
                    t << l->text();
            return t.join(QLatin1Char('\n'));
        };

        // The results tab.
        SchedaSituazione *s = SchedaSituazioneDi(w);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->lblInteressi->text(), nome + QStringLiteral(" totali:"));
        EXPECT_EQ(s->Label44->text(),
                  c.sanzioni ? QStringLiteral("Sanzioni civili, interessi e rivalutazione totali:")
                             : QStringLiteral("Interessi e rivalutazione totali:"));
        EXPECT_TRUE(s->lblDiCui->text().contains(QStringLiteral(" -- ") + nome + QStringLiteral(" = ")))
            << s->lblDiCui->text().toStdString();
        if (c.sanzioni) {
            EXPECT_EQ(s->txtImportoE[risultati::TotaleInteressi]->text(), QStringLiteral("2.271,18"));
            EXPECT_TRUE(
                s->lblDiCui->text().endsWith(QStringLiteral(" -- Sanzioni civili e interessi = 1.909,44")));
        }
        EXPECT_TRUE(nominato(etichette(s)));

        // The detail tab, movement by movement.
        w.cmdTab[3]->click();
        SchedaDettaglio *d = SchedaDettaglioDi(w);
        ASSERT_TRUE(d);
        ASSERT_GT(d->numeroMovimenti(), 2);
        QStringList pagamenti;
        for (int i = 0; i < d->numeroMovimenti(); ++i) {
            d->MostraMovimento(i);
            SCOPED_TRACE(d->lblPeriodoMovimento->text().toStdString());
            EXPECT_EQ(d->Label.value(35)->text(), nome);
            EXPECT_EQ(d->Label.value(22)->text(), nome + QStringLiteral(" residui"));
            EXPECT_EQ(d->Label.value(30)->text(),
                      QStringLiteral("D) Totale (residuo + ") + nome.toLower() + QStringLiteral(") A) + C)"));
            if (d->Label.value(29)->text().startsWith(QStringLiteral("E) -- Pagamento")))
                pagamenti << d->Label.value(29)->text().section(QStringLiteral(" il "), 1);
            EXPECT_TRUE(nominato(etichette(d)));
        }
        auto data = [](const char *ggmmaaaa) {
            const QString t = QString::fromLatin1(ggmmaaaa);
            return t.left(2) + QLatin1Char('-') + t.mid(2, 2) + QLatin1Char('-') + t.mid(4);
        };
        EXPECT_EQ(pagamenti,
                  (QStringList{data(c.primo) + QLatin1Char(' ') + imputato,
                               data(c.secondo) + QStringLiteral(" (con imputazione al capitale)")}));
        if (c.sanzioni)
            EXPECT_EQ(d->TextE[15]->text(), QStringLiteral("1.909,44")) << "the residue of the last movement";

        // The three reports on both routes, their heading aside: it repeats
        // the answers of the data entry.
        const QStringList intestazione =
            DatiProspettoPratica(w).intestazione.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QList<ProspettiLetti> tutti = prospetti(w);
        for (int via = 0; via < tutti.size(); ++via) {
            SCOPED_TRACE(via == 0 ? "preview" : "word processor");
            auto righe = [&](const Letto &l) {
                QStringList r;
                for (const QString &riga : testoDi(l).split(QLatin1Char('\n')))
                    if (!intestazione.contains(riga))
                        r << riga;
                return r;
            };
            // The rows whose caption is `voce`, and their amounts.
            auto voci = [&](const QStringList &r, const QString &voce) {
                QStringList importi;
                for (const QString &riga : r)
                    if (riga.section(QLatin1Char('|'), 0, 0).trimmed() == voce)
                        importi << riga.section(QLatin1Char('|'), 1).remove(QLatin1Char('|'));
                return importi;
            };
            const QStringList an = righe(tutti[via].analitico);
            const QStringList si = righe(tutti[via].sintetico);
            const QStringList ri = righe(tutti[via].riepilogo);
            for (const QStringList *r : {&an, &si, &ri}) {
                EXPECT_TRUE(nominato(r->join(QLatin1Char('\n'))));
                EXPECT_TRUE(r->join(QLatin1Char('\n')).contains(imputato));
            }

            // Analytic: section A and the residues of each period, and D.
            const int blocchi = int(an.filter(QStringLiteral("Movimento n. ")).size());
            EXPECT_EQ(voci(an, nome).size(), blocchi);
            const QStringList residui = voci(an, nome + QStringLiteral(" residui"));
            EXPECT_EQ(residui.size(), blocchi);
            if (c.sanzioni && !residui.isEmpty())
                EXPECT_TRUE(residui.last().startsWith(QStringLiteral("1.909,44")))
                    << residui.last().toStdString();
            EXPECT_EQ(an.filter(QStringLiteral("D) TOTALE (residuo + ") + nome.toLower() +
                                QStringLiteral(") A) + C)"))
                          .size(),
                      blocchi);

            // Synthetic: the column heading (the word processor's totals
            // table repeats it) and the total under it.
            int colonne = 0;
            for (const QString &riga : si)
                colonne += int(riga.split(QLatin1Char('|')).count(nome));
            EXPECT_EQ(colonne, via == 0 ? 1 : 2);
            const QString totale = QStringLiteral("(") + nome.toLower() + QStringLiteral(" complessivi)");
            EXPECT_TRUE(
                si.join(QLatin1Char('\n'))
                    .contains(QRegularExpression(
                        (c.sanzioni ? QStringLiteral("€\\. 2\\.271,18\nL\\. [\\d.]+\n\n") : QString()) +
                        QRegularExpression::escape(totale))))
                << si.join(QLatin1Char('\n')).toStdString();

            // Summary: the total accrued.
            const QStringList totali = ri.filter(
                QRegularExpression(QStringLiteral("^") + nome + QStringLiteral(" totali( maturati)?:?\\|")));
            ASSERT_EQ(totali.size(), 1) << ri.join(QLatin1Char('\n')).toStdString();
            if (c.sanzioni)
                EXPECT_TRUE(totali.first().contains(QStringLiteral("|€. 2.271,18|")))
                    << totali.first().toStdString();
        }
    }));
}
