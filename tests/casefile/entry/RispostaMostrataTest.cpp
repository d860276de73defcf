// The answer a step shows is the answer every button that leaves the step to
// go on, compute or save takes ("Avanti", "Fine inserimento", "Registra", a
// row of the summary, the tabs), as "Avanti" takes it: checked the same way,
// refused with the same message and the step kept on screen when it is not
// valid, recorded when it is. "Indietro" keeps what the step shows for when
// the user comes back to it; "Chiudi" asks while what the step shows is not
// recorded, and nothing once it was saved.
//
// A new case of 10.000,00 from 01-01-2020 to 31-12-2020 (366 days, a 365-day
// year, the first day counted), walked to its end with the answers the steps
// propose (the legal rate), on an archive as a new installation makes it:
//   legal rate 2020 0,05 %:  10.000 x 0,05 % x 366 / 365 =   5,01
//   fixed rate 6 %:          10.000 x 6 %    x 366 / 365 = 601,64

#include "CasoGuidato.h"

#include <cctype>

namespace
{

const QString nonRegistrata = QStringLiteral("La pratica non è stata registrata");
const QString incompleta = QStringLiteral("L'inserimento dei dati giuridici non è completo.");

class RispostaMostrata : public CasoSuNuovaInstallazione
{
  protected:
    // Case 12/2009-2 as the header window leaves a new case, whatever the
    // road before stored.
    void nuovaPratica()
    {
        nuovaTestata();
        for (const char *t : {"Dati", "RaccoltaInformazioni", "ScalTot", "Scaglioni"})
            db->Execute(QStringLiteral("DELETE * FROM %1;").arg(QString::fromLatin1(t)));
        db->Execute(
            QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(PraticaCorrente.Chiave)});
    }
    // The new case walked with "Avanti" and the answers the steps propose
    // up to step `passo` (the first four steps again from the first row of
    // the summary); or to its end and from there back by `vai`, as a case is
    // corrected from the summary.
    void finoAlPasso(int passo, const std::function<void(Utente &)> &vai = {})
    {
        u->importiEDate(QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"));
        if (vai) {
            u->finoA(35);
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            vai(*u);
        } else {
            if (passo < u->passo())
                u->riga(0);
            u->finoA(passo);
        }
        ASSERT_EQ(u->passo(), passo);
    }
    // The summary as the user reads it.
    QStringList riepilogo() const
    {
        QStringList r;
        for (int k = 0; k < 35; ++k)
            r << QStringLiteral("%1 %2").arg(k + 1).arg(w->guida().g.righe[size_t(k)].valore);
        return r;
    }
    // The summary, then the interest and revaluation the results tab computes.
    QStringList esito()
    {
        QStringList r = riepilogo();
        if (w->schedaCorrente() != 2)
            calcola();
        r << QStringLiteral("interessi %1").arg(w->dblTotInt, 0, 'f', 2)
          << QStringLiteral("rivalutazione %1").arg(w->dblTotRiv, 0, 'f', 2);
        return r;
    }
    std::string testi() const { return dialoghi.testi.join(QStringLiteral("|")).toStdString(); }
};

// A change of a step's answer on screen: reached from the end of the walk
// (`vai`: by default the first row and "Avanti" up to `passo`), then made.
struct Cambio {
    const char *nome;
    int passo;
    std::function<void(Utente &)> cambia;
    std::function<void(Utente &)> vai = {};
};
void PrintTo(const Cambio &c, std::ostream *os)
{
    *os << c.nome;
}

// The legal-rate case corrected from the summary to another rate: step 15
// answered "Altri tassi" and recorded, the kind of rate of step 16 shown.
void AltriTassi(Utente &u)
{
    u.riga(15);
    u.clic(15, 1);
    u.avanti();
    ASSERT_EQ(u.passo(), 16);
}
// Then a variable rate, step 17 shown.
void Variabile(Utente &u)
{
    AltriTassi(u);
    u.clic(16, 0);
    u.avanti();
    ASSERT_EQ(u.passo(), 17);
}
void FissoAlSei(Utente &u)
{
    u.clic(16, 1);
    u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("6"));
}

// The amounts and dates of steps 1 to 4 are not among them: the end of the
// entry took a box as it holds already.
const Cambio cambi[] = {
    {"5 credit of value", 4, [](Utente &u) { u.clic(4, 1); }},
    {"6 first day not counted", 5, [](Utente &u) { u.clic(5, 1); }},
    {"7 greater damage", 6, [](Utente &u) { u.clic(6, 1); }},
    {"9 on the accessories too", 8, [](Utente &u) { u.clic(8, 0); }},
    {"16 other rates", 15, [](Utente &u) { u.clic(15, 1); }},
    {"16 late-payment rate", 15, [](Utente &u) { u.clic(15, 2); }},
    {"17 fixed rate 6", 16, FissoAlSei, AltriTassi},
    {"18 free rate 6", 17,
     [](Utente &u) {
         u.lista(false)->setCurrentRow(17);
         u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("6"));
     },
     Variabile},
    {"23 debtor rate", 22, [](Utente &u) { u.clic(22, 0); }},
    {"30 a 360-day year", 29, [](Utente &u) { u.clic(29, 1); }},
    {"32 yearly capitalisation", 31, [](Utente &u) { u.clic(31, 3); }},
};

// The buttons that leave a step to go on, compute or save.
struct Strada {
    const char *nome;
    std::function<void(DatiPratica &, Utente &)> premi;
    bool registra = false;
    bool fine = false; // "Fine inserimento", off on a step reached by a row of the summary
};
const Strada strade[] = {
    {"Fine inserimento", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[2]->click(); }, false, true},
    {"Registra", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[7]->click(); }, true},
    {"movements tab", [](DatiPratica &w, Utente &) { w.cmdTab[1]->click(); }},
    {"results tab", [](DatiPratica &w, Utente &) { w.cmdTab[2]->click(); }},
    {"summary row, results tab",
     [](DatiPratica &w, Utente &u) {
         u.riga(0);
         w.cmdTab[2]->click();
     }},
};

// Every step's answer changed on screen and left by every button: the case
// recorded, its figure, and after "Registra" the case saved and opened again,
// are those of "Avanti" and then the same button. After "Registra" closing
// asks nothing.
class OgniPasso : public RispostaMostrata, public ::testing::WithParamInterface<Cambio>
{
};

TEST_P(OgniPasso, EveryButtonTakesTheAnswerTheStepShowsAsAvantiDoes)
{
    const Cambio &c = GetParam();
    const auto arriva = [&] { finoAlPasso(c.passo, c.vai); };
    QStringList conAvanti;
    nuovaPratica();
    ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
        w = &f;
        u = std::make_unique<Utente>(f);
        arriva();
        c.cambia(*u);
        u->avanti();
        ASSERT_GT(u->passo(), c.passo) << testi();
        f.cmdMenu_Nuovo[2]->click();
        conAvanti = esito();
        u.reset();
        w = nullptr;
    }));
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        nuovaPratica();
        ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            arriva();
            c.cambia(*u);
            if (s.fine && !f.cmdMenu_Nuovo[2]->isEnabled()) {
                f.cmdMenu_Nuovo[9]->click();
                return;
            }
            dialoghi.testi.clear();
            s.premi(f, *u);
            if (s.registra) {
                EXPECT_TRUE(PraticaCorrente.PraticaSalvata) << testi();
                EXPECT_EQ(riepilogo(), conAvanti.mid(0, 35));
                dialoghi.risposta = QMessageBox::No;
                f.cmdMenu_Nuovo[9]->click();
                EXPECT_FALSE(dialoghi.contiene(nonRegistrata)) << testi();
                EXPECT_FALSE(f.isVisible());
            } else {
                EXPECT_EQ(esito(), conAvanti) << testi();
            }
            u.reset();
            w = nullptr;
        }));
        if (s.registra) {
            dallElenco();
            ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &f) {
                w = &f;
                EXPECT_EQ(esito(), conAvanti);
                w = nullptr;
            }));
        }
    }
}

// An answer on screen that its step refuses stops every button that goes on
// on that step, with the message "Avanti" gives, and records nothing: the
// summary row keeps its recorded answer and "Registra" saves nothing.
TEST_F(RispostaMostrata, AnAnswerTheStepRefusesStopsEveryButtonOnItsStepWithItsMessage)
{
    struct Rifiuto {
        const char *nome;
        int passo;
        std::function<void(Utente &)> cambia;
        QString messaggio;
        std::function<void(Utente &)> vai = {};
    };
    const Rifiuto rifiuti[] = {
        {"17 fixed rate of 0", 16,
         [](Utente &u) {
             u.clic(16, 1);
             u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("0"));
         },
         QStringLiteral("E' necessario indicare una percentuale maggiore di 0"), AltriTassi},
        {"18 free rate left empty", 17,
         [](Utente &u) {
             u.lista(false)->setCurrentRow(17);
             u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QString());
         },
         QStringLiteral("Occorre inserire il tasso convenzionale libero"), Variabile},
    };
    const Strada avanti{"Avanti", [](DatiPratica &, Utente &u) { u.avanti(); }};
    for (const Rifiuto &r : rifiuti) {
        SCOPED_TRACE(r.nome);
        nuovaPratica();
        ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            finoAlPasso(r.passo, r.vai);
            const QString registrata = f.guida().g.righe[size_t(r.passo)].valore;
            r.cambia(*u);
            std::vector<const Strada *> tutte{&avanti};
            for (const Strada &s : strade)
                tutte.push_back(&s);
            for (const Strada *s : tutte) {
                SCOPED_TRACE(s->nome);
                if (s->fine && !f.cmdMenu_Nuovo[2]->isEnabled())
                    continue;
                dialoghi.testi.clear();
                s->premi(f, *u);
                EXPECT_TRUE(dialoghi.contiene(r.messaggio)) << testi();
                EXPECT_EQ(f.schedaCorrente(), 0);
                EXPECT_EQ(u->passo(), r.passo);
                EXPECT_EQ(f.guida().g.righe[size_t(r.passo)].valore, registrata);
                EXPECT_FALSE(PraticaCorrente.PraticaSalvata);
            }
            u.reset();
            w = nullptr;
        }));
        EXPECT_EQ(conta(QStringLiteral("RaccoltaInformazioni")), 0);
    }
}

// The rate kind of a new case walked with "Avanti": "Tasso fisso" chosen and
// 6 typed, then "Fine inserimento" at once: the case is at 6 % (601,64, see
// the top), "Registra" saves it so, closing asks nothing and the case opens
// again at 601,64. The same after "Indietro" and "Avanti" back to the step,
// which shows the rate typed, not the variable rate it proposes; and on the
// legal-rate case walked to its end and corrected from the summary.
TEST_F(RispostaMostrata, AFixedRateTypedAndEndedAtOnceIsTheCasesRate)
{
    enum Strada { SubitoFine, IndietroEAvanti, DalRiepilogo };
    for (const Strada strada : {SubitoFine, IndietroEAvanti, DalRiepilogo}) {
        SCOPED_TRACE(strada == SubitoFine        ? "at once"
                     : strada == IndietroEAvanti ? "Indietro and back"
                                                 : "corrected from the summary");
        const bool indietro = strada == IndietroEAvanti;
        nuovaPratica();
        ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            u->importiEDate(QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"));
            if (strada == DalRiepilogo) {
                u->finoA(35);
                ASSERT_EQ(f.guida().g.righe[15].valore, QStringLiteral("Legale"));
                AltriTassi(*u);
                FissoAlSei(*u);
            } else {
                u->tassoFisso(QStringLiteral("6"));
            }
            ASSERT_EQ(u->passo(), 16);
            if (indietro) {
                f.cmdMenu_Nuovo[0]->click();
                ASSERT_EQ(u->passo(), 15);
                u->avanti();
                ASSERT_EQ(u->passo(), 16);
                EXPECT_TRUE(f.opzioni[16][1]->isChecked());
                EXPECT_EQ(u->casella(QStringLiteral("txtTasso1_0"))->text(), QStringLiteral("6,000"));
            }
            ASSERT_TRUE(f.cmdMenu_Nuovo[2]->isEnabled());
            f.cmdMenu_Nuovo[2]->click();
            EXPECT_EQ(f.guida().g.righe[16].valore, QStringLiteral("Fisso (6,000)"));
            EXPECT_EQ(f.guida().g.righe[17].valore, QString());
            EXPECT_NEAR(calcola(), 601.64, 1e-9);
            f.cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::No;
            f.cmdMenu_Nuovo[9]->click();
            EXPECT_TRUE(dialoghi.testi.isEmpty()) << testi();
            EXPECT_FALSE(f.isVisible());
            u.reset();
            w = nullptr;
        }));
        dallElenco();
        ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &f) {
            w = &f;
            EXPECT_EQ(f.guida().g.righe[16].valore, QStringLiteral("Fisso (6,000)"));
            EXPECT_NEAR(calcola(), 601.64, 1e-9);
            w = nullptr;
        }));
    }
}

// "Chiudi" asks while what a step shows is not recorded, and answered No
// leaves the window as it was; once the answer is taken and saved it asks
// nothing. A saved case, 360 days clicked at step 30 (a choice) or the
// fixed rate typed again at step 17 (a box).
TEST_F(RispostaMostrata, ClosingAsksWhileTheAnswerOnScreenIsNotSaved)
{
    struct Caso {
        const char *nome;
        int passo;
        std::function<void(Utente &)> vai, cambia;
        QString domanda;
    };
    const Caso casi[] = {
        {"30 a 360-day year", 29, [](Utente &u) { u.riga(29); }, [](Utente &u) { u.clic(29, 1); },
         QStringLiteral("La scelta non confermata con \"Avanti\" non è stata registrata.")},
        {"17 fixed rate 6", 16, AltriTassi, FissoAlSei, nonRegistrata},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaPratica();
        ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            u->importiEDate(QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"));
            u->finoA(35);
            f.cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            c.vai(*u);
            ASSERT_EQ(u->passo(), c.passo);
            c.cambia(*u);
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::No;
            f.cmdMenu_Nuovo[9]->click();
            EXPECT_TRUE(dialoghi.contiene(c.domanda)) << testi();
            ASSERT_TRUE(f.isVisible());
            f.cmdMenu_Nuovo[7]->click();
            dialoghi.testi.clear();
            f.cmdMenu_Nuovo[9]->click();
            EXPECT_TRUE(dialoghi.testi.isEmpty()) << testi();
            EXPECT_FALSE(f.isVisible());
            u.reset();
            w = nullptr;
        }));
    }
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 6.0);
}

INSTANTIATE_TEST_SUITE_P(RispostaMostrata, OgniPasso, ::testing::ValuesIn(cambi),
                         [](const ::testing::TestParamInfo<Cambio> &i) {
                             std::string n = i.param.nome;
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace

namespace
{

// The case of the top with other rates: "Altri tassi", a variable rate, the
// family the list proposes ("Tasso ufficiale di riferimento"), on both sides.
void AltriTassiSuEntrambiILati(Utente &u)
{
    u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"));
    u.altriTassi(0);
    u.avanti();
    ASSERT_EQ(u.passo(), 17);
    u.finoA(22);
    u.clic(22, 0); // a debtor rate applies
    u.avanti();
    ASSERT_EQ(u.passo(), 23);
    u.clic(23, 1);
    u.avanti();
    u.clic(24, 0);
    u.avanti();
    ASSERT_EQ(u.passo(), 25);
    u.finoA(35);
}

} // namespace

// A saved case changed on a row of its summary: the kind of rate of step 16
// (24 for the debtor) made the late-payment rate, so that the end of the
// entry records the late-payment family for step 18 (26). Until "Registra"
// closing asks, about the choice left on screen or, once "Avanti" took it,
// about the case (answered No, the window stays); after "Registra" the
// family list of the step shows the family recorded and closing asks
// nothing. (Before, the list kept the family it showed before the change,
// and closing after "Registra" asked about a choice "not confirmed with
// Avanti" that nobody had made.) The creditor side in the window that saved
// the case, the debtor side in the stored case opened again; the entry ended
// by "Registra" itself and by the movements tab.
TEST_F(RispostaMostrata, ARowOfTheSummaryChangedAndSavedLeavesNoChoiceUnconfirmed)
{
    const QString scelta = QStringLiteral("La scelta non confermata con \"Avanti\" non è stata registrata.");
    const QString mora = QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti) (8,000)");
    const QString ufficiale = QStringLiteral("Ufficiale di riferimento (0,000)");
    constexpr int Mora8 = 2, Ufficiale = 3;
    // Chiudi answered No: the question asked, the window still open.
    const auto chiudeChiedendo = [&](DatiPratica &f, const QString &domanda) {
        dialoghi.testi.clear();
        dialoghi.risposta = QMessageBox::No;
        f.cmdMenu_Nuovo[9]->click();
        EXPECT_TRUE(dialoghi.contiene(domanda)) << testi();
        EXPECT_EQ(dialoghi.testi.size(), 1) << testi();
        EXPECT_TRUE(f.isVisible());
    };
    // Saved: each family list shows the family its summary row reads, and
    // closing asks nothing.
    const auto salvataChiude = [&](DatiPratica &f, int famiglia, int famigliaDeb) {
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata) << testi();
        EXPECT_EQ(f.guida().g.righe[17].valore, famiglia == Mora8 ? mora : ufficiale);
        EXPECT_EQ(f.guida().g.righe[25].valore, famigliaDeb == Mora8 ? mora : ufficiale);
        for (const bool deb : {false, true}) {
            EXPECT_EQ(f.guida().c.lstTasso[size_t(deb)], deb ? famigliaDeb : famiglia) << deb;
            EXPECT_EQ(u->lista(deb)->currentRow(), deb ? famigliaDeb : famiglia) << deb;
        }
        dialoghi.testi.clear();
        f.cmdMenu_Nuovo[9]->click();
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << testi();
        EXPECT_FALSE(f.isVisible());
    };
    nuovaPratica();
    ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
        w = &f;
        u = std::make_unique<Utente>(f);
        // Other rates on both sides: variable, the family the list proposes.
        u->importiEDate(QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"));
        u->altriTassi(0);
        u->finoA(22);
        u->clic(22, 0); // a debtor rate applies
        u->avanti();
        u->clic(23, 1);
        u->avanti();
        u->clic(24, 0);
        u->finoA(35);
        ASSERT_EQ(u->passo(), 35) << testi();
        f.cmdMenu_Nuovo[7]->click();
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata) << testi();
        ASSERT_EQ(f.guida().g.righe[17].valore, ufficiale);
        ASSERT_EQ(f.guida().g.righe[25].valore, ufficiale);

        u->riga(15);
        u->clic(15, 2);
        chiudeChiedendo(f, scelta);
        f.cmdMenu_Nuovo[7]->click();
        salvataChiude(f, Mora8, Ufficiale);
        u.reset();
        w = nullptr;
    }));
    EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(), QStringLiteral("MORA8"));

    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &f) {
        w = &f;
        u = std::make_unique<Utente>(f);
        ASSERT_EQ(f.guida().g.righe[25].valore, ufficiale);
        u->riga(23);
        u->clic(23, 2);
        u->avanti();
        chiudeChiedendo(f, nonRegistrata);
        f.cmdTab[1]->click();
        ASSERT_EQ(f.schedaCorrente(), 1) << testi();
        f.cmdMenu_Nuovo[7]->click();
        salvataChiude(f, Mora8, Mora8);
        u.reset();
        w = nullptr;
    }));
    EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9_Deb")).toString(), QStringLiteral("MORA8"));
}
