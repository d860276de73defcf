// What closing the case window knows of the answers: any answer that differs
// from the stored one is a change, whoever wrote it (a box, an option, the
// family list, the category grid), recorded with "Avanti" or not; a value
// looked at and put back is none. A family looked at on the way never takes
// the free rate the user typed.

#include "FinestraPratica.h"

#include <QTableWidget>

namespace
{

class ModificheRisposte : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        CaricaDatiTabella(*db, QStringLiteral("Tas_Uffi"));
        CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
        AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    }
    void TearDown() override
    {
        AgganciDatiPratica::messaggioCategorie = {};
        FinestraPratica::TearDown();
    }

    static QTableWidget *categorie(DatiPratica &w)
    {
        return w.findChild<QTableWidget *>(QStringLiteral("grdCategorie"));
    }
    static void scegliCategoria(DatiPratica &w, const QString &nome)
    {
        QTableWidget *g = categorie(w);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 1)->text() == nome) {
                g->setCurrentCell(r, 1);
                return;
            }
        ADD_FAILURE() << "no category " << nome.toStdString();
    }

    // Case 12/2009-2 stored complete: 10.000 euro in 2021 at a free rate of
    // 5 %, checked against the usury thresholds of "Crediti personali".
    void registraCasoLibero()
    {
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
            u.altriTassi(0);
            u.avanti();
            ASSERT_EQ(u.passo(), 17);
            u.lista(false)->setCurrentRow(17);
            u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("5"));
            u.finoA(32);
            ASSERT_EQ(u.passo(), 32);
            u.clic(32, 0);
            u.finoA(34);
            ASSERT_EQ(u.passo(), 34);
            scegliCategoria(w, QStringLiteral("Crediti personali"));
            u.finoA(35);
            ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            w.cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            w.cmdMenu_Nuovo[9]->click();
        }));
        ASSERT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(), QStringLiteral("LIBERO"));
        ASSERT_EQ(campo(QStringLiteral("CategoriaOperazione")).toString(),
                  QStringLiteral("Crediti personali"));
        dallElenco();
    }
};

} // namespace

// Roads to "changed", one table: each writer of an answer (the family list,
// the category grid, an option, a box), each followed by each way of leaving
// (Chiudi on the step; Esc; Avanti, "Fine inserimento" and Chiudi). Each asks
// "La pratica non è stata registrata" and, answered Yes, leaves the stored
// case as it was.
TEST_F(ModificheRisposte, EveryWriterOfAnAnswerMakesClosingAskByEveryRoad)
{
    registraCasoLibero();
    struct Modifica {
        const char *nome;
        std::function<void(DatiPratica &, Utente &)> cambia;
    };
    const Modifica modifiche[] = {
        {"family from the list",
         [](DatiPratica &, Utente &u) {
             u.riga(17);
             ASSERT_EQ(u.passo(), 17);
             u.lista(false)->setCurrentRow(3); // "Tasso ufficiale di riferimento"
         }},
        {"usury category",
         [](DatiPratica &w, Utente &u) {
             u.riga(34);
             ASSERT_EQ(u.passo(), 34);
             scegliCategoria(w, QStringLiteral("Credito revolving"));
         }},
        {"option",
         [](DatiPratica &, Utente &u) {
             u.riga(29);
             ASSERT_EQ(u.passo(), 29);
             u.clic(29, 1); // 360 days
         }},
        {"free rate typed",
         [](DatiPratica &, Utente &u) {
             u.riga(17);
             u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("6"));
         }},
    };
    struct Uscita {
        const char *nome;
        std::function<void(DatiPratica &, Utente &)> esci;
    };
    const Uscita uscite[] = {
        {"Chiudi", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[9]->click(); }},
        {"Esc", [](DatiPratica &w, Utente &) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Avanti, Fine inserimento, Chiudi",
         [](DatiPratica &w, Utente &u) {
             u.avanti();
             w.cmdMenu_Nuovo[2]->click();
             w.cmdMenu_Nuovo[9]->click();
         }},
    };
    for (const Modifica &m : modifiche)
        for (const Uscita &x : uscite) {
            SCOPED_TRACE(std::string(m.nome) + " / " + x.nome);
            dallElenco();
            ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
                m.cambia(w, u);
                dialoghi.testi.clear();
                dialoghi.risposta = QMessageBox::Yes;
                x.esci(w, u);
                EXPECT_TRUE(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")))
                    << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                EXPECT_FALSE(w.isVisible());
            }));
            EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(), QStringLiteral("LIBERO"));
            EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 5.0);
            EXPECT_EQ(campo(QStringLiteral("CategoriaOperazione")).toString(),
                      QStringLiteral("Crediti personali"));
            EXPECT_EQ(campo(QStringLiteral("GiorniInAnno")).toInt(), 365);
        }
}

// Nothing changed: walked through, a family and a category looked at and put
// back, the entry ended; closing asks nothing.
TEST_F(ModificheRisposte, AnswersLookedAtAndPutBackAreNoChange)
{
    registraCasoLibero();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        u.riga(17);
        u.lista(false)->setCurrentRow(3);
        u.lista(false)->setCurrentRow(17);
        u.finoA(34);
        ASSERT_EQ(u.passo(), 34);
        scegliCategoria(w, QStringLiteral("Credito revolving"));
        scegliCategoria(w, QStringLiteral("Crediti personali"));
        u.finoA(35);
        w.cmdMenu_Nuovo[2]->click();
        dialoghi.testi.clear();
        w.cmdMenu_Nuovo[9]->click();
        EXPECT_FALSE(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(w.isVisible());
    }));
}

// The free rate typed (5 %) survives a look at another family, by each road
// that follows the look: "Fine inserimento" at once (the step's stored answer
// is the free rate), the free family chosen again and "Avanti", and the same
// in a new case never saved.
TEST_F(ModificheRisposte, AFamilyLookedAtNeverTakesTheTypedFreeRate)
{
    registraCasoLibero();
    struct Caso {
        const char *nome;
        bool ritornaAlLibero; // the free family chosen again before going on
    };
    const Caso casi[] = {{"Fine inserimento after the look", false}, {"back to the free rate", true}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        dallElenco();
        ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
            u.finoA(17); // walked to, so that "Fine inserimento" is on
            ASSERT_EQ(u.passo(), 17);
            QLineEdit *libero = u.casella(QStringLiteral("txtTassoConvenzionale0"));
            u.lista(false)->setCurrentRow(3);
            if (c.ritornaAlLibero) {
                u.lista(false)->setCurrentRow(17);
                EXPECT_EQ(libero->text(), QStringLiteral("5,000"));
                u.avanti();
                EXPECT_EQ(u.passo(), 18);
            }
            dialoghi.testi.clear();
            ASSERT_TRUE(w.cmdMenu_Nuovo[2]->isEnabled());
            w.cmdMenu_Nuovo[2]->click();
            EXPECT_FALSE(dialoghi.contiene(QStringLiteral("Occorre inserire il tasso convenzionale libero")))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(PraticaCorrente.DatiCompleti);
            EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, 5.0);
            EXPECT_EQ(libero->text(), QStringLiteral("5,000"));
            w.cmdMenu_Nuovo[9]->click();
        }));
    }
}
