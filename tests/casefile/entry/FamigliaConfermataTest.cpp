// A family clicked in the list of step 17 is the answer the step shows: every
// road that follows the click ("Avanti", "Fine inserimento" at once,
// "Registra", a click on another tab) takes it as "Avanti" does, after what
// the family asks for first (the Euribor options window, the free rate's
// box). The summary row, the family the case records, the rate the movements
// tab names and the figure the computation gives are one family; before the
// road the summary shows only what was recorded, and a click not saved makes
// closing ask.
//
// March 2010, 10.000,00 euro, 31 days on a 365-day year, the first day
// counted:
//   "Tasso ufficiale di riferimento" 1,00 % (in force from 13-05-2009):
//     10.000 x 1 % x 31 / 365 = 8,49
//   Euribor 1 month of the 360-day table, fixed on 01-03-2010 at 0,415 %:
//     10.000 x 0,415 % x 31 / 365 = 3,52
//   free rate 6 %: 10.000 x 6 % x 31 / 365 = 50,96
//   free rate 5 %: 10.000 x 5 % x 31 / 365 = 42,47
//   fixed rate 10 %: 10.000 x 10 % x 31 / 365 = 84,93

#include "CasoGuidato.h"

#include <QComboBox>

namespace
{

// Families of the list of step 17 by their place.
constexpr int Euribor = 11, Rimborsi = 13, Libero = 17;

// What the case applies, as the user reads it and as it computes.
struct Applicato {
    const char *riga;      // summary row 17, whole
    const char *etichetta; // the movements tab's rate, its beginning
    const char *codice;    // the family stored, "" none
    double interessi;      // the results tab
};
const Applicato applicaUfficiale{"Ufficiale di riferimento (1,000)", "Ufficiale di riferimento", "UFFI",
                                 8.49};
const Applicato applicaEuribor{"Euribor 360/a 1 mese/1° giorno di ogni mese (0,415)", "Euribor", "EURIBOR",
                               3.52};
const Applicato applicaLibero6{"Convenzionale libero (6,000)", "Convenzionale libero", "LIBERO", 50.96};
const Applicato applicaLibero5{"Convenzionale libero (5,000)", "Convenzionale libero", "LIBERO", 42.47};

// How the user leaves the Euribor options window.
enum class Chiusura { Conferma, Chiudi, Esc };

class FamigliaConfermata : public CasoGuidato
{
  protected:
    dao::DatabasePtr creaArchivio() override
    {
        dao::DatabasePtr d = CasoGuidato::creaArchivio();
        d->BeginTrans();
        for (const char *t : {"Tas_Uffi", "Tas_Rimborsi", "Tas_Euribor360"})
            CaricaDatiTabella(*d, QString::fromLatin1(t));
        d->CommitTrans();
        return d;
    }
    void SetUp() override
    {
        CasoGuidato::SetUp();
        CollegaOpzioniEuribor();
        dialoghi.altro = [this](QDialog &d) {
            if (rispondiDomanda(d))
                return int(QDialog::Accepted);
            if (!qobject_cast<tabelle::OpzioniTassoEuribor *>(&d))
                return int(QDialog::Rejected);
            // The Euribor options: 1 month, on the first day of each month.
            ++finestreEuribor;
            d.show();
            QApplication::processEvents();
            if (chiusura == Chiusura::Esc) {
                QTest::keyClick(&d, Qt::Key_Escape);
                return d.result();
            }
            return RispondiOpzioniEuribor(
                d, QStringLiteral("1 mese"), QStringLiteral("1° giorno di ogni mese"),
                chiusura == Chiusura::Conferma ? QStringLiteral("&Conferma") : QStringLiteral("C&hiudi"));
        };
    }
    void TearDown() override
    {
        AgganciDatiPratica::opzioniEuribor = {};
        CasoGuidato::TearDown();
    }

    // Case 12/2009-2 as the header window leaves a new case, whatever the
    // road before stored.
    void nuovaPratica()
    {
        nuovaTestata();
        for (const char *t : {"Dati", "RaccoltaInformazioni", "ScalTot", "Scaglioni"})
            db->Execute(QStringLiteral("DELETE * FROM %1;").arg(QString::fromLatin1(t)));
        db->Execute(
            QStringLiteral(
                "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(PraticaCorrente.Chiave)});
    }
    // A click on a family of the list, as the user makes it.
    void clicFamiglia(int voce)
    {
        QListWidget *lista = u->lista(false);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(voce)).center());
        ASSERT_EQ(lista->currentRow(), voce);
    }
    // The family of `voce` with what it needs on step 17: the free rate typed.
    void scegliFamiglia(int voce, const QString &libero = QStringLiteral("6"))
    {
        clicFamiglia(voce);
        if (voce == Libero)
            u->scrivi(u->casella(QStringLiteral("txtTassoConvenzionale0")), libero);
    }
    // A new case of March 2010 walked to step 17 (variable rate).
    void finoAllaFamiglia()
    {
        u->importiEDate(QStringLiteral("10000"), QStringLiteral("01032010"), QStringLiteral("31032010"));
        u->altriTassi(0);
        u->avanti();
        ASSERT_EQ(u->passo(), 17);
    }
    // The case stored as 12/2009-2: March 2010 at the family `voce`.
    void registraCaso(int voce, const QString &libero)
    {
        ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            finoAllaFamiglia();
            scegliFamiglia(voce, libero);
            u->finoA(35);
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            w->cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            w->cmdMenu_Nuovo[9]->click();
            u.reset();
            w = nullptr;
        }));
        dallElenco();
    }
    // The summary row, the family recorded, the movements tab's rate and the
    // results tab's interest, against what the case applies.
    void verifica(const Applicato &a)
    {
        EXPECT_EQ(w->guida().g.righe[17].valore, QString::fromUtf8(a.riga));
        EXPECT_EQ(CodiceFamigliaTasso(PraticaCorrente.TassoDaUtilizzare), QString::fromLatin1(a.codice));
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click();
        ASSERT_EQ(w->schedaCorrente(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        const QString tasso = w->findChild<QLabel *>(QStringLiteral("lblTassoApplicato"))->text();
        EXPECT_TRUE(tasso.startsWith(QString::fromUtf8(a.etichetta))) << tasso.toStdString();
        EXPECT_NEAR(calcola(), a.interessi, 1e-9);
        EXPECT_EQ(w->guida().g.righe[17].valore, QString::fromUtf8(a.riga));
    }
    // Closed and asked to be abandoned: whether closing asked about the
    // case ("La pratica non è stata registrata") or, with the case as
    // recorded stored, about the choice not confirmed with "Avanti".
    bool chiudeChiedendo(bool sullaScelta = false)
    {
        dialoghi.testi.clear();
        dialoghi.risposta = QMessageBox::Yes;
        w->cmdMenu_Nuovo[9]->click();
        EXPECT_FALSE(w->isVisible());
        return dialoghi.contiene(
            sullaScelta ? QStringLiteral("La scelta non confermata con \"Avanti\" non è stata registrata.")
                       : QStringLiteral("La pratica non è stata registrata"));
    }

    int finestreEuribor = 0;
    Chiusura chiusura = Chiusura::Conferma;
};

// The roads that follow a click in the family list.
struct Strada {
    const char *nome;
    std::function<void(DatiPratica &, Utente &)> percorri;
    bool avanti; // "Avanti" itself
    bool registra = false; // the case is saved, with the click
};
const Strada strade[] = {
    {"Avanti",
     [](DatiPratica &, Utente &u) {
         u.avanti();
         u.finoA(35);
     },
     true},
    {"Fine inserimento", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[2]->click(); }, false},
    {"Registra", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[7]->click(); }, false, true},
    {"movements tab", [](DatiPratica &w, Utente &) { w.cmdTab[1]->click(); }, false},
};

struct FamigliaCliccata {
    const char *nome;
    int voce;
    Applicato confermata;
    int finestre; // Euribor options windows on "Avanti"
};
const FamigliaCliccata cliccate[] = {
    {"Euribor", Euribor, applicaEuribor, 1},
    {"free rate", Libero, applicaLibero6, 0},
};

// A new case: the click is the case's family by every road, after its options
// window, and says so everywhere; saved by "Registra", closing asks nothing.
// (Before, only "Avanti" recorded the click and every other road kept the
// family the step proposed: the screen and the case parted.)
TEST_F(FamigliaConfermata, ANewCaseAppliesTheFamilyItsSummaryShows)
{
    for (const FamigliaCliccata &f : cliccate)
        for (const Strada &s : strade) {
            SCOPED_TRACE(std::string(f.nome) + " / " + s.nome);
            nuovaPratica();
            finestreEuribor = 0;
            ASSERT_TRUE(apriPratica([&](DatiPratica &finestra) {
                w = &finestra;
                u = std::make_unique<Utente>(finestra);
                finoAllaFamiglia();
                scegliFamiglia(f.voce);
                // Looked at, not recorded: the summary has no family yet.
                EXPECT_EQ(w->guida().g.righe[17].valore, QString());
                s.percorri(*w, *u);
                EXPECT_EQ(finestreEuribor, f.finestre);
                verifica(f.confermata);
                EXPECT_EQ(chiudeChiedendo(), !s.registra);
                u.reset();
                w = nullptr;
            }));
            if (s.registra) {
                EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(),
                          QString::fromLatin1(f.confermata.codice));
            }
        }
}

// A stored case: a family clicked is the case's by every road (after the
// Euribor options), in the summary, the figures and, once "Registra" saved
// it, the archive; closing asks about the case until it is saved, and
// nothing after. (Before, a click not confirmed with "Avanti" left the stored
// family in the case while the list showed another.)
TEST_F(FamigliaConfermata, AStoredCaseTakesTheFamilyClickedByEveryRoad)
{
    struct Caso {
        const char *nome;
        int memorizzata;
        QString libero;
        Applicato archiviata;
        int cliccata;
        Applicato confermata;
        int finestre;
    };
    const Caso casi[] = {
        {"free rate, Euribor clicked", Libero, QStringLiteral("5"), applicaLibero5, Euribor, applicaEuribor, 1},
        {"Euribor, free rate clicked", Euribor, QString(), applicaEuribor, Libero, applicaLibero6, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        for (const Strada &s : strade) {
            SCOPED_TRACE(s.nome);
            nuovaPratica();
            registraCaso(c.memorizzata, c.libero);
            const QString codice = campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString();
            ASSERT_EQ(codice, QString::fromLatin1(c.archiviata.codice));
            finestreEuribor = 0;
            ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &finestra) {
                w = &finestra;
                u = std::make_unique<Utente>(finestra);
                u->finoA(17);
                ASSERT_EQ(u->passo(), 17);
                scegliFamiglia(c.cliccata);
                EXPECT_EQ(w->guida().g.righe[17].valore, QString::fromUtf8(c.archiviata.riga));
                s.percorri(*w, *u);
                EXPECT_EQ(finestreEuribor, c.finestre);
                verifica(c.confermata);
                EXPECT_EQ(chiudeChiedendo(), !s.registra);
                u.reset();
                w = nullptr;
            }));
            EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(),
                      s.registra ? QString::fromLatin1(c.confermata.codice) : codice);
            dallElenco();
        }
    }
}

// A family clicked, or recorded, and then left for a fixed rate at step 16:
// the fixed rate is the case's by every road, and no tax-refund rule of the
// family left behind reaches the figures.
TEST_F(FamigliaConfermata, AFamilyLeftForAFixedRateLeavesNothingBehind)
{
    const Strada dopo[] = {
        {"Avanti to the end", [](DatiPratica &, Utente &u) { u.finoA(35); }, true},
        {"Fine inserimento", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[2]->click(); }, false},
        {"Registra", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[7]->click(); }, false, true},
        {"movements tab", [](DatiPratica &w, Utente &) { w.cmdTab[1]->click(); }, false},
    };
    for (const bool registrata : {false, true})
        for (const Strada &s : dopo) {
            SCOPED_TRACE(std::string(registrata ? "recorded, " : "clicked, ") + s.nome);
            nuovaPratica();
            ASSERT_TRUE(apriPratica([&](DatiPratica &finestra) {
                w = &finestra;
                u = std::make_unique<Utente>(finestra);
                finoAllaFamiglia();
                clicFamiglia(Rimborsi);
                if (registrata) {
                    u->avanti();
                    ASSERT_EQ(u->passo(), 18);
                    u->riga(16);
                } else {
                    w->cmdMenu_Nuovo[0]->click(); // Indietro
                }
                ASSERT_EQ(u->passo(), 16);
                u->clic(16, 1);
                u->scrivi(u->casella(QStringLiteral("txtTasso1_0")), QStringLiteral("10"));
                u->avanti();
                ASSERT_EQ(u->passo(), 22);
                s.percorri(*w, *u);
                EXPECT_EQ(w->guida().g.righe[16].valore, QStringLiteral("Fisso (10,000)"));
                EXPECT_EQ(w->guida().g.righe[17].valore, QString());
                if (w->schedaCorrente() != 1)
                    w->cmdTab[1]->click();
                ASSERT_EQ(w->schedaCorrente(), 1);
                EXPECT_NEAR(calcola(), 84.93, 1e-9);
                EXPECT_TRUE(CodiceFamigliaTasso(PraticaCorrente.TassoDaUtilizzare).isEmpty());
                chiudeChiedendo();
                u.reset();
                w = nullptr;
            }));
        }
}

// The Euribor options window closed without "Conferma", by its button or by
// Esc: on a side that has no Euribor options yet the step stays, with
// nothing recorded; once the family was recorded with its options, the step
// goes on with them.
TEST_F(FamigliaConfermata, EuriborOptionsClosedWithoutConfirmingRecordNothingNew)
{
    for (const Chiusura x : {Chiusura::Chiudi, Chiusura::Esc})
        for (const bool registrata : {false, true}) {
            SCOPED_TRACE(std::string(x == Chiusura::Chiudi ? "Chiudi" : "Esc") +
                         (registrata ? ", Euribor recorded before" : ", no options yet"));
            nuovaPratica();
            finestreEuribor = 0;
            chiusura = Chiusura::Conferma;
            ASSERT_TRUE(apriPratica([&](DatiPratica &finestra) {
                w = &finestra;
                u = std::make_unique<Utente>(finestra);
                finoAllaFamiglia();
                clicFamiglia(Euribor);
                if (registrata) {
                    u->avanti();
                    ASSERT_EQ(u->passo(), 18);
                    u->riga(17);
                    ASSERT_EQ(u->passo(), 17);
                }
                chiusura = x;
                u->avanti();
                EXPECT_EQ(finestreEuribor, registrata ? 2 : 1);
                if (registrata) {
                    EXPECT_EQ(u->passo(), 18);
                    u->finoA(35);
                    verifica(applicaEuribor);
                } else {
                    EXPECT_EQ(u->passo(), 17);
                    EXPECT_EQ(w->guida().g.righe[17].valore, QString());
                }
                chiudeChiedendo();
                u.reset();
                w = nullptr;
            }));
        }
}

// Step 16's tiered bands, chosen on screen, are the case's by every road:
// the band editor opens as "Avanti" opens it, the step is recorded, and
// without a band the end of the entry says so instead of computing. (Before,
// any road but "Avanti" left the variable rate the step had proposed.)
TEST_F(FamigliaConfermata, TieredBandsChosenOpenTheBandEditorByEveryRoad)
{
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        nuovaPratica();
        ASSERT_TRUE(apriPratica([&](DatiPratica &finestra) {
            w = &finestra;
            u = std::make_unique<Utente>(finestra);
            u->importiEDate(QStringLiteral("10000"), QStringLiteral("01032010"), QStringLiteral("31032010"));
            u->altriTassi(2);
            dialoghi.testi.clear();
            if (s.avanti) {
                u->avanti();
                EXPECT_EQ(u->passo(), 16);
                w->cmdMenu_Nuovo[2]->click();
            } else {
                s.percorri(*w, *u);
            }
            EXPECT_TRUE(dialoghi.contiene(QStringLiteral("Tasso creditore variabile a scaglioni")))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(w->guida().g.righe[16].valore, QStringLiteral("Variabile a scaglioni"));
            EXPECT_TRUE(dialoghi.contiene(
                QStringLiteral("E' stato scelto di applicare il tasso creditore a scaglioni")))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(PraticaCorrente.DatiCompleti);
            EXPECT_FALSE(PraticaCorrente.PraticaSalvata);
            EXPECT_EQ(w->schedaCorrente(), 0);
            chiudeChiedendo();
            u.reset();
            w = nullptr;
        }));
    }
}

// A new case ended by "Fine inserimento" before its last step, then saved by
// "Registra": every answer is recorded and saved, the window says so, and
// "Chiudi" closes at once without a question. Both roads: at the end date
// (step 4 of the summary), and at the debtor rate's question (step 23)
// after going back from Euribor to the free rate, by the summary's row or
// by "Indietro".
TEST_F(FamigliaConfermata, ACaseEndedBeforeItsLastStepAndSavedClosesWithoutAQuestion)
{
    struct Fine {
        const char *nome;
        std::function<void()> percorri; // to where "Fine inserimento" is pressed
        int passo;                      // the step on screen then
        const char *famiglia;           // the family saved; the legal rate has none
    };
    const Fine strade[] = {
        {"the end date",
         [&] {
             u->scrivi(w->txtCapitale, QStringLiteral("10000"));
             u->avanti();
             u->avanti();
             u->scrivi(w->txtDataInizio, QStringLiteral("01032010"));
             u->avanti();
             u->scrivi(w->txtDataFine, QStringLiteral("31032010"));
         },
         3, nullptr},
        {"the debtor rate, from Euribor",
         [&] {
             finoAllaFamiglia();
             scegliFamiglia(Euribor);
             u->avanti();
             u->finoA(35);
             ASSERT_EQ(u->passo(), 35);
             u->riga(17);
             scegliFamiglia(Libero);
             u->avanti();
             u->finoA(22);
         },
         22, "LIBERO"},
        {"the debtor rate, back by Indietro",
         [&] {
             finoAllaFamiglia();
             scegliFamiglia(Euribor);
             u->avanti();
             u->finoA(35);
             ASSERT_EQ(u->passo(), 35);
             for (int i = 0; i < 30 && u->passo() > 17; ++i)
                 QTest::mouseClick(w->cmdMenu_Nuovo[0], Qt::LeftButton);
             ASSERT_EQ(u->passo(), 17);
             scegliFamiglia(Libero);
             u->avanti();
             u->finoA(22);
         },
         22, "LIBERO"},
    };
    for (const Fine &f : strade) {
        SCOPED_TRACE(f.nome);
        nuovaPratica();
        ASSERT_TRUE(apriPratica([&](DatiPratica &finestra) {
            w = &finestra;
            u = std::make_unique<Utente>(finestra);
            f.percorri();
            ASSERT_EQ(u->passo(), f.passo);
            w->cmdMenu_Nuovo[2]->click();
            ASSERT_TRUE(PraticaCorrente.DatiCompleti) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            auto *registrata = w->findChild<QLabel *>(QStringLiteral("lblPraticaRegistrata"));
            ASSERT_TRUE(registrata);
            EXPECT_FALSE(registrata->isVisible());
            w->cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            EXPECT_TRUE(registrata->isVisible());
            EXPECT_EQ(registrata->text(), QStringLiteral("Pratica registrata"));
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::No;
            w->cmdMenu_Nuovo[9]->click();
            EXPECT_EQ(dialoghi.testi, QStringList()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(w->isVisible());
            u.reset();
            w = nullptr;
        }));
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("CapitaleE")).toDouble(), 10000.0);
        if (f.famiglia) {
            EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(), QString::fromLatin1(f.famiglia));
        }
    }
}

} // namespace
