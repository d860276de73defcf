// Cases walked through the real case window, every step answered as it is
// proposed, on an archive made as a new installation makes it: the supplied
// reference rows, and the scala mobile table empty as it ships. A labour
// credit proposes the scala mobile, which gives way to the cost of living
// (FOI) after 31-12-1997: a case that starts later computes on the FOI alone,
// its reports name the FOI's last index, and only a case with months before
// 1998 needs the scala mobile figures the user types in.

#include "CasoGuidato.h"

#include "ProspettiLetti.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/dbhelpers/DbHelpers.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleIndici.h"

#include <QFile>

namespace
{

using namespace lettura;

// Step 4: the credit kinds by their place in the list.
constexpr int CreditoDiValuta = 0, CreditoDiValore = 1, LavoroPubblicoFino1994 = 2, LavoroPubblicoDal1995 = 3,
              PrevidenzialeFino1991 = 4, PrevidenzialeDal1991 = 5, SenzaVincoli = 6, LavoroPrivato = 7;
// Step 17: the free rate, the last of the list.
constexpr int FamigliaLibera = 17;

const QString erroreCalcolo = QStringLiteral("Il calcolo non è stato eseguito");

// Every line of a report, its paragraphs and its table cells.
QStringList righeDi(const Letto &l)
{
    QStringList t;
    for (const QString &p : l.paragrafi)
        t << p.split(QLatin1Char('\n'));
    for (const Tabella &tab : l.tabelle)
        for (const Riga &r : tab)
            for (const QString &c : r)
                t << c.split(QLatin1Char('\n'));
    return t;
}

// The line of item 10 of a report's heading.
QString voceIndici(const Letto &l)
{
    for (const QString &r : righeDi(l))
        if (r.startsWith(QStringLiteral("10. ")))
            return r;
    return QString();
}

// Item 10 of the heading reads `voce` in the three reports on both routes.
void VoceIndiciInOgniProspetto(const QList<ProspettiLetti> &p, const QString &voce)
{
    ASSERT_EQ(p.size(), 2);
    for (int via = 0; via < 2; ++via) {
        EXPECT_EQ(voceIndici(p[via].riepilogo), voce) << "summary, route " << via;
        EXPECT_EQ(voceIndici(p[via].sintetico), voce) << "synthetic, route " << via;
        EXPECT_EQ(voceIndici(p[via].analitico), voce) << "analytic, route " << via;
    }
}

// The notice of a revaluation that passes from the scala mobile to the cost
// of living, as the computation pops it and as the detail tab shows it.
const QString avvisoCostoVita =
    QStringLiteral("Attenzione: dal 01-01-1998 si utilizzano gli indici del c.d. \"Costo Vita\"");
const QString notaCostoVita =
    QStringLiteral("ATTENZIONE: dal 01-01-1998 si utilizzano gli indici del c.d. \"Costo Vita\"");

class NuovaInstallazione : public CasoSuNuovaInstallazione
{
  protected:
    // Step 4 answered with `credito`, every other step as proposed.
    std::function<void(int)> credito(int tipo)
    {
        return [this, tipo](int p) {
            if (p == 4)
                u->clic(4, tipo);
        };
    }
    // The computation's error box, or empty.
    QString errore() const
    {
        for (const QString &t : dialoghi.testi)
            if (t.startsWith(erroreCalcolo))
                return t;
        return QString();
    }
    // The dates of the movements of the detail tab that show the
    // cost-of-living note, as the user pages through them (each date once).
    QStringList movimentiConNota()
    {
        QStringList r;
        w->cmdTab[3]->click();
        EXPECT_EQ(w->schedaCorrente(), 3);
        SchedaDettaglio *d = SchedaDettaglioDi(*w);
        if (!d)
            return {QStringLiteral("no detail tab")};
        for (int i = 0; i < d->numeroMovimenti(); ++i) {
            d->MostraMovimento(i);
            QLabel *nota = d->Label.value(4);
            if (nota && nota->isVisibleTo(d) && nota->text() == notaCostoVita)
                r << MovimentiCalcolati.at(i).DataMovimento.toString(QStringLiteral("dd-MM-yyyy"));
        }
        r.removeDuplicates();
        return r;
    }
    // The final balance on the results tab.
    QString saldo()
    {
        SchedaSituazione *s = SchedaSituazioneDi(*w);
        return s ? s->txtImportoE[6]->text() : QString();
    }
    // What a computation shows: the balance, the totals and each row's dates
    // and figures.
    QStringList figure()
    {
        QStringList f{saldo(), QString::number(w->dblTotRiv, 'f', 2), QString::number(w->dblTotInt, 'f', 2)};
        for (const RisultatoMovimento &m : std::as_const(MovimentiCalcolati))
            if (m.NumeroMovimento > 0)
                f << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")))
                         .arg(m.TassoApplicato, 0, 'f', 4)
                         .arg(m.RivalutazionePeriodo, 0, 'f', 2)
                         .arg(m.InteressiPeriodo, 0, 'f', 2)
                         .arg(m.ResiduoComplessivo, 0, 'f', 2)
                         .arg(m.CausaleMovimento);
        return f;
    }
    // The stored case opened again from the case list, `uso` run in it.
    bool riapri(const std::function<void()> &uso)
    {
        dallElenco();
        return apriPratica(modifica(), [&](DatiPratica &f) {
            w = &f;
            uso();
            w = nullptr;
        });
    }
    // A computation asked from the data entry, as the results tab asks it.
    void calcolaDaInserimento()
    {
        w->cmdTab[0]->click();
        calcola();
    }
    // How many message boxes began with `inizio`.
    int quanti(const QString &inizio) const
    {
        int n = 0;
        for (const QString &t : dialoghi.testi)
            n += t.startsWith(inizio);
        return n;
    }

};

} // namespace

// 10.000,00 of a labour credit from private relations from 01-03-2022 to
// 30-11-2026, revalued step by step at each year's end with legal interest on
// the revalued capital, the first day counted; the scala mobile proposed for
// labour credits has given way to the cost of living long before: FOI MAR
// 2022 109,9 is the sum's starting index.
//   31-12-2022  DIC 2022 118,2/109,9 = 7,5523 %    10.755,23   306 d 1,25 %  112,71
//   31-12-2023  DIC 2023 118,9/109,9 = 8,1893 %    10.818,93   365 d 5 %     540,95
//   31-12-2024  DIC 2024 120,2/109,9 = 9,3722 %    10.937,22   366 d 2,5 %   274,18
//   31-12-2025  DIC 2025 121,5/109,9 = 10,5551 %   11.055,51   365 d 2 %     221,11
//   30-11-2026  AGO 2026 103,7 (base 2025) x 1,214 (link of the 2015 base)
//               /109,9 = 14,5512 %                 11.455,12   334 d 1,6 %   167,72
// Revaluation 1.455,12, interest 1.316,67, due 12.771,79. Item 10 of every
// report names the FOI and its last index at the end date, AGO 2026 = 103,7.
TEST_F(NuovaInstallazione, ALabourCreditOf2022ComputesOnTheCostOfLivingAndItsReportsNameItsLastIndex)
{
    SessioneWord sessione;
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01032022"), QStringLiteral("30112026"),
                     credito(LavoroPrivato), [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         EXPECT_EQ(w->guida().g.righe[9].valore, QStringLiteral("Costo della vita (FOI)"));
                         calcola();
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << errore().toStdString();
                         // Nothing of it was ever on the scala mobile: no notice of the switch.
                         EXPECT_FALSE(dialoghi.testi.contains(avvisoCostoVita));
                         EXPECT_EQ(movimentiConNota(), QStringList());
                         w->cmdTab[2]->click();
                         EXPECT_NEAR(w->dblTotRiv, 1455.12, 1e-9);
                         EXPECT_NEAR(w->dblTotInt, 1316.67, 1e-9);
                         EXPECT_EQ(saldo(), QStringLiteral("12.771,79"));
                         const QString voce =
                             QStringLiteral("10. Indici per la rivalutazione: Costo della vita "
                                            "(FOI) (ultimo indice disponibile: AGO 2026 = 103,7)");
                         VoceIndiciInOgniProspetto(LeggiProspetti(*w, dir, sessione.ambiente), voce);
                     }));
}

// 10.000,00 of a labour credit from private relations from 01-03-1995 to
// 31-12-1999, every step as proposed. Its months up to 1997 are revalued on
// the scala mobile: on the new archive the computation stops and says where
// those figures are entered. The user then types them (figures of this test:
// GEN 1995 100,0, rising 0,5 a month to DIC 1997 117,5) and the case
// computes: on the scala mobile from MAR 1995 101,0 up to 31-12-1997, then
// on the cost of living from DIC 1997 106,5, the sum going on from what it
// was worth on 31-12-1997.
//   31-12-1995  105,5/101,0 = 4,4554 %     10.445,54   306 d 10 %   875,71
//   31-12-1996  111,5/101,0 = 10,3960 %    11.039,60   366 d 10 %   1.106,98
//   31-12-1997  117,5/101,0 = 16,3366 %    11.633,66   365 d 5 %    581,68
//   31-12-1998  FOI 108,1/106,5 = 1,5023 % 11.808,43   365 d 5 %    590,42
//   31-12-1999  FOI 110,4/106,5 = 3,6620 % 12.059,68   365 d 2,5 %  301,49
// Revaluation 2.059,68, interest 3.456,28, due 15.515,96. The reports name
// the series in force at the end date, the FOI, and its DIC 1999 = 110,4.
TEST_F(NuovaInstallazione, ALabourCreditOf1995NeedsTheScalaMobileTypedInAndThenComputesAsBefore)
{
    SessioneWord sessione;
    ASSERT_TRUE(
        apri(QStringLiteral("10000"), QStringLiteral("01031995"), QStringLiteral("31121999"),
             credito(LavoroPrivato), [&] {
                 ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                 EXPECT_EQ(w->guida().g.righe[9].valore,
                           QStringLiteral("Scala mobile fino al 31-12-1997, poi Costo della vita (FOI, L. "
                                          "449/97)"));
                 w->cmdTab[2]->click();
                 EXPECT_FALSE(w->ultimoCalcoloRiuscito());
                 const QString nome = NomeSerieIndice(CodiceSerie::ScalaMobile);
                 EXPECT_TRUE(errore().contains(QStringLiteral("\"") + nome + QStringLiteral("\"")))
                     << errore().toStdString();
                 EXPECT_TRUE(errore().contains(tabelle::MenuInserimentoIndici())) << errore().toStdString();

                 double v = 100.0;
                 for (int anno = 1995; anno <= 1997; ++anno) {
                     std::array<double, 12> mesi{};
                     for (double &m : mesi) {
                         m = v;
                         v += 0.5;
                     }
                     ASSERT_EQ(tabelle::ScriviAnnoIndice(*db, Valore(CodiceSerie::ScalaMobile), anno, mesi,
                                                         QDate(2026, 12, 15)),
                               tabelle::Esito::Ok);
                 }
                 dialoghi.testi.clear();
                 calcola();
                 ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << errore().toStdString();
                 // It passes from the scala mobile to the cost of living: told once
                 // at the computation, and on the movements after 1997.
                 EXPECT_EQ(dialoghi.testi.count(avvisoCostoVita), 1);
                 EXPECT_EQ(movimentiConNota(), QStringList({QStringLiteral("31-12-1998"),
                                                            QStringLiteral("31-12-1999")}));
                 w->cmdTab[2]->click();
                 EXPECT_NEAR(w->dblTotRiv, 2059.68, 1e-9);
                 EXPECT_NEAR(w->dblTotInt, 3456.28, 1e-9);
                 EXPECT_EQ(saldo(), QStringLiteral("15.515,96"));
                 const RisultatoMovimento *p1997 = periodoAl("31-12-1997");
                 ASSERT_TRUE(p1997);
                 EXPECT_EQ(p1997->IndiceFine, 117.5);
                 const RisultatoMovimento *p1998 = periodoAl("31-12-1998");
                 ASSERT_TRUE(p1998);
                 EXPECT_EQ(p1998->IndiceInizio, 106.5);
                 EXPECT_EQ(p1998->IndiceFine, 108.1);

                 const QString voce = QStringLiteral(
                     "10. Indici per la rivalutazione: Scala mobile fino al 31-12-1997, poi Costo della vita "
                     "(FOI, L. 449/97) (ultimo indice disponibile: DIC 1999 = 110,4)");
                 VoceIndiciInOgniProspetto(LeggiProspetti(*w, dir, sessione.ambiente), voce);
             }));
}

// 10.000,00 of a labour credit from private relations from 31-12-1997 to
// 31-12-1999, every step as proposed, on the new archive with its scala
// mobile table empty. On 31-12-1997 the sum has no month left on the scala
// mobile: it is revalued on the cost of living from DIC 1997 106,5, as one
// from 01-01-1998 is, needs no scala mobile figure, and tells of no switch.
//   31-12-1997  the first day, not revalued  10.000,00   1 d 5 %      1,37
//   31-12-1998  FOI 108,1/106,5 = 1,5023 %  10.150,23   365 d 5 %    507,51
//   31-12-1999  FOI 110,4/106,5 = 3,6620 %  10.366,20   365 d 2,5 %  259,16
// Revaluation 366,20, interest 768,04, due 11.134,24.
TEST_F(NuovaInstallazione, ALabourCreditFromTheLastDayOfTheScalaMobileComputesOnTheCostOfLiving)
{
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("31121997"), QStringLiteral("31121999"),
                     credito(LavoroPrivato), [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         EXPECT_EQ(w->guida().g.righe[9].valore, QStringLiteral("Costo della vita (FOI)"));
                         calcola();
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << errore().toStdString();
                         EXPECT_FALSE(dialoghi.testi.contains(avvisoCostoVita));
                         EXPECT_NEAR(w->dblTotRiv, 366.20, 1e-9);
                         EXPECT_NEAR(w->dblTotInt, 768.04, 1e-9);
                         EXPECT_EQ(saldo(), QStringLiteral("11.134,24"));
                         EXPECT_EQ(movimentiConNota(), QStringList());
                     }));
}

// 10.000,00 of a currency credit from 01-03-2005 to 31-12-2010 whose greater
// damage is measured on the BOT yields (step 7, option 3), every other step
// as proposed. Step 10 and item 10 of the three reports, on both routes,
// name the yields the case is measured by, and no index.
TEST_F(NuovaInstallazione, AGreaterDamageOnTheBotYieldsNamesTheYieldsInItsReports)
{
    SessioneWord sessione;
    const QString rendimenti = QStringLiteral("Rendimento netto dei BOT (durata annuale)");
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01032005"), QStringLiteral("31122010"),
                     [&](int p) {
                         if (p == 4)
                             u->clic(4, CreditoDiValuta);
                         if (p == 6)
                             u->clic(6, 3);
                     },
                     [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         EXPECT_EQ(w->guida().g.righe[9].valore, rendimenti);
                         // The summary's row says what it names, as step 10 does.
                         EXPECT_FALSE(etichetta(QStringLiteral("10. Rendimento per il maggior danno:")).isEmpty());
                         EXPECT_TRUE(etichetta(QStringLiteral("10. Indici")).isEmpty());
                         calcola();
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << errore().toStdString();
                         VoceIndiciInOgniProspetto(LeggiProspetti(*w, dir, sessione.ambiente),
                                                   QStringLiteral("10. Rendimento per il maggior danno: ") +
                                                       rendimenti);
                     }));
}

// Step 10 of a greater damage, reached with every other step as proposed,
// from 01-03-2005 to 31-12-2010: measured on the revaluation it asks for
// the index series and offers them; measured on the BOT or the Rendistato
// yields it asks for no series, offers none and names the yields the case
// is measured on. Enter there moves on to the next step.
TEST_F(NuovaInstallazione, StepTenSaysWhatAGreaterDamageIsMeasuredOn)
{
    const QString domandaIndici = QStringLiteral("Indicare il tipo di indici da utilizzare per la rivalutazione:");
    const QString domandaRendimenti = QStringLiteral("Rendimento su cui si misura il maggior danno:");
    struct Caso {
        const char *nome;
        int opzione; // of step 7 (index 6)
        QString domanda, rendimenti;
        int serieOfferte;
    };
    const Caso casi[] = {
        {"revaluation", 1, domandaIndici, QString(), 10},
        {"Rendistato", 2, domandaRendimenti,
         QStringLiteral("Rendimento netto dei Titoli di Stato (Rendistato pluriennali)"), 0},
        {"BOT", 3, domandaRendimenti, QStringLiteral("Rendimento netto dei BOT (durata annuale)"), 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaPraticaVuota();
        bool visto = false;
        ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01032005"), QStringLiteral("31122010"),
                         [&](int p) {
                             if (p == 4)
                                 u->clic(4, CreditoDiValuta);
                             if (p == 6)
                                 u->clic(6, c.opzione);
                             if (p != 9)
                                 return;
                             visto = true;
                             QWidget *pannello = w->opzioni[9].first()->parentWidget();
                             QStringList testi;
                             for (QLabel *l : pannello->findChildren<QLabel *>())
                                 if (l->isVisibleTo(pannello) && !l->text().isEmpty())
                                     testi << l->text();
                             EXPECT_TRUE(testi.contains(c.domanda)) << testi.join(u'|').toStdString();
                             EXPECT_FALSE(testi.contains(c.domanda == domandaIndici ? domandaRendimenti
                                                                                    : domandaIndici));
                             EXPECT_EQ(testi.filter(QStringLiteral("Rendimento netto")),
                                       c.rendimenti.isEmpty() ? QStringList() : QStringList{c.rendimenti});
                             int offerte = 0;
                             for (QRadioButton *o : w->opzioni[9])
                                 offerte += o->isVisibleTo(pannello);
                             EXPECT_EQ(offerte, c.serieOfferte);
                             if (c.serieOfferte == 0) {
                                 tasto(Qt::Key_Return);
                                 EXPECT_GT(u->passo(), 9);
                                 EXPECT_EQ(w->guida().g.righe[9].valore, c.rendimenti);
                             }
                         },
                         [&] {
                             ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                             if (!c.rendimenti.isEmpty()) {
                                 EXPECT_EQ(w->guida().g.righe[9].valore, c.rendimenti);
                             }
                         }));
        EXPECT_TRUE(visto);
    }
}

// Every credit kind of step 4 and every rate family of steps 15 to 17, the
// other answers as proposed, from 01-03-2022 to 30-11-2026 on the new
// archive: each computes and shows a balance, and the case registered and
// opened again from the case list computes the same figures. The three
// late-payment families are reached as a user reaches them, by step 15's
// late-payment rate. The labour and social-security kinds propose the scala
// mobile and compute on the cost of living; the two kinds offered only for
// sums due before 1995 and 1992 have months on the scala mobile, and on the
// new archive stop with a message that names it and where it is filled. The
// families are walked on a labour credit, the kind whose revaluation crosses
// from the scala mobile.
namespace
{

struct CasoNuovo {
    const char *nome;
    int credito;
    const char *inizio;
    int tasso;    // step 15: 0 legal (proposed), 1 other rates, 2 commercial late payment
    int tipo;     // step 16 for the other rates: 0 variable, 1 fixed, 2 tiered bands
    int famiglia; // step 17 for a variable or late-payment rate; -1 as proposed
    bool ferma;   // stops for want of the scala mobile figures
};

void PrintTo(const CasoNuovo &c, std::ostream *os)
{
    *os << c.nome;
}

class OgniCasoNuovo : public NuovaInstallazione, public ::testing::WithParamInterface<CasoNuovo>
{
};

// clang-format off
const CasoNuovo casiNuovi[] = {
    {"valuta", CreditoDiValuta, "01032022", 0, 0, -1, false},
    {"valore", CreditoDiValore, "01032022", 0, 0, -1, false},
    {"lavoro_pubblico_fino_1994", LavoroPubblicoFino1994, "01031991", 0, 0, -1, true},
    {"lavoro_pubblico_dal_1995", LavoroPubblicoDal1995, "01032022", 0, 0, -1, false},
    {"previdenziale_fino_1991", PrevidenzialeFino1991, "01031991", 0, 0, -1, true},
    {"previdenziale_dal_1991", PrevidenzialeDal1991, "01032022", 0, 0, -1, false},
    {"senza_vincoli", SenzaVincoli, "01032022", 0, 0, -1, false},
    {"lavoro_privato", LavoroPrivato, "01032022", 0, 0, -1, false},
    {"mora_commerciale", LavoroPrivato, "01032022", 2, 0, -1, false},
    {"tasso_fisso", LavoroPrivato, "01032022", 1, 1, -1, false},
    {"scaglioni", LavoroPrivato, "01032022", 1, 2, -1, false},
    {"mora_7_punti", LavoroPrivato, "01032022", 2, 0, 0, false},
    {"mora_9_punti", LavoroPrivato, "01032022", 2, 0, 1, false},
    {"mora_8_punti", LavoroPrivato, "01032022", 2, 0, 2, false},
    {"riferimento", LavoroPrivato, "01032022", 1, 0, 3, false},
    {"bot_lordo", LavoroPrivato, "01032022", 1, 0, 4, false},
    {"bot_netto", LavoroPrivato, "01032022", 1, 0, 5, false},
    {"rendistato_lordo", LavoroPrivato, "01032022", 1, 0, 6, false},
    {"rendistato_netto", LavoroPrivato, "01032022", 1, 0, 7, false},
    {"prime_rate", LavoroPrivato, "01032022", 1, 0, 8, false},
    {"previdenziale", LavoroPrivato, "01032022", 1, 0, FamigliaPrevidenziale, false},
    {"opere_pubbliche", LavoroPrivato, "01032022", 1, 0, 10, false},
    {"euribor", LavoroPrivato, "01032022", 1, 0, 11, false},
    {"fondiario", LavoroPrivato, "01032022", 1, 0, 12, false},
    {"rimborsi", LavoroPrivato, "01032022", 1, 0, FamigliaRimborsi, false},
    {"ritardata_iscrizione", LavoroPrivato, "01032022", 1, 0, 14, false},
    {"dilazioni", LavoroPrivato, "01032022", 1, 0, 15, false},
    {"mora_cartelle", LavoroPrivato, "01032022", 1, 0, 16, false},
    {"libero", LavoroPrivato, "01032022", 1, 0, FamigliaLibera, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(NuovaInstallazione, OgniCasoNuovo, ::testing::ValuesIn(casiNuovi),
                         [](const ::testing::TestParamInfo<CasoNuovo> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace

TEST_P(OgniCasoNuovo, ComputesWithTheProposedAnswers)
{
    const CasoNuovo &c = GetParam();
    // The band editor, when step 16 opens it: one band of 5 % on any amount
    // over the whole case, typed as the user types it.
    const auto altro = dialoghi.altro;
    dialoghi.altro = [&](QDialog &d) {
        // The Euribor options window: what it proposes, confirmed.
        if (qobject_cast<tabelle::OpzioniTassoEuribor *>(&d))
            return RispondiOpzioniEuribor(d);
        auto *s = qobject_cast<Scaglioni *>(&d);
        if (!s)
            return altro(d);
        d.show();
        QApplication::setActiveWindow(&d);
        (void)QTest::qWaitForWindowActive(&d);
        auto scrivi = [](QLineEdit *box, const QString &testo) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            for (QChar ch : testo)
                QTest::keyClick(box, ch.toLatin1());
        };
        scrivi(s->txtAl, QStringLiteral("30112026"));
        QTest::mouseClick(s->cmdSenzaMassimo[0], Qt::LeftButton);
        scrivi(s->txtTasso[0], QStringLiteral("5"));
        QTest::mouseClick(s->cmdTermina, Qt::LeftButton);
        d.hide();
        return d.result();
    };
    QStringList calcolate;
    const auto passo = [&](int p) {
        if (p == 4)
            u->clic(4, c.credito);
        if (p == 15 && c.tasso != 0)
            u->clic(15, c.tasso);
        if (c.tasso == 1 && p == 16)
            u->clic(16, c.tipo);
        if (c.famiglia >= 0 && p == 17) {
            u->lista(false)->setCurrentRow(c.famiglia);
            if (c.famiglia == FamigliaLibera)
                u->scrivi(u->casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("3"));
        }
    };
    ASSERT_TRUE(
        apri(QStringLiteral("10000"), QString::fromLatin1(c.inizio), QStringLiteral("30112026"), passo, [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            ASSERT_EQ(w->guida().c.opzione[4], c.credito);
            w->cmdTab[2]->click();
            if (c.ferma) {
                EXPECT_FALSE(w->ultimoCalcoloRiuscito());
                EXPECT_TRUE(errore().contains(NomeSerieIndice(CodiceSerie::ScalaMobile)))
                    << errore().toStdString();
                EXPECT_TRUE(errore().contains(tabelle::MenuInserimentoIndici())) << errore().toStdString();
                return;
            }
            EXPECT_TRUE(errore().isEmpty()) << errore().toStdString();
            EXPECT_TRUE(w->ultimoCalcoloRiuscito());
            EXPECT_EQ(w->schedaCorrente(), 2);
            EXPECT_FALSE(saldo().isEmpty());
            EXPECT_GE(MovimentiCalcolati.size(), 2);
            if (c.famiglia >= 0)
                EXPECT_EQ(w->guida().m.cred.intTassoDaUtilizzare, c.famiglia) << "the family chosen applies";
            calcolate = figure();
            w->cmdMenu_Nuovo[7]->click(); // "Registra"
        }));
    if (c.ferma)
        return;
    ASSERT_TRUE(riapri([&] {
        calcolaDaInserimento();
        EXPECT_TRUE(errore().isEmpty()) << errore().toStdString();
        EXPECT_EQ(figure(), calcolate);
        if (c.famiglia >= 0)
            EXPECT_EQ(w->guida().m.cred.intTassoDaUtilizzare, c.famiglia);
    }));
}

// The notice step 5 gives for public-employment credits from 1995 and
// social-security credits from 1992: told when the step is answered, and
// once at each computation from the data entry, on the new case as on the
// stored case opened again; opening it tells nothing.
TEST_F(NuovaInstallazione, TheCreditKindNoticeIsToldOnceAtEachComputation)
{
    struct Caso {
        const char *nome;
        int credito;
        QString avviso;
    } casi[] = {
        {"social security", PrevidenzialeDal1991,
         QStringLiteral("Per i crediti previdenziali e assistenziali maturati dal 31-12-1991")},
        {"public employment", LavoroPubblicoDal1995,
         QStringLiteral("Per i crediti da lavoro subordinato derivante da rapporti di \"pubblico impiego\"")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01032022"), QStringLiteral("30112026"),
                         credito(c.credito), [&] {
                             ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join('|').toStdString();
                             EXPECT_EQ(quanti(c.avviso), 1) << "on leaving step 5";
                             dialoghi.testi.clear();
                             calcola();
                             ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << errore().toStdString();
                             EXPECT_EQ(quanti(c.avviso), 1) << "at the first computation";
                             w->cmdMenu_Nuovo[7]->click(); // "Registra"
                         }));
        dialoghi.testi.clear();
        ASSERT_TRUE(riapri([&] {
            EXPECT_EQ(quanti(c.avviso), 0) << "at opening";
            for (int volta = 1; volta <= 2; ++volta) {
                SCOPED_TRACE(volta);
                dialoghi.testi.clear();
                calcolaDaInserimento();
                ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << errore().toStdString();
                EXPECT_EQ(quanti(c.avviso), 1);
            }
        }));
        nuovaPraticaVuota();
    }
}
