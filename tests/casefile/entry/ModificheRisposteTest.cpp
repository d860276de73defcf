// What closing the case window knows of the answers: any answer that differs
// from the stored one is a change, whoever wrote it (a box, an option, the
// family list, the category grid), recorded with "Avanti" or not; a value
// looked at and put back is none. A family looked at on the way never takes
// the free rate the user typed.

#include "FinestraPratica.h"

#include "common/core/Date.h"
#include "common/ui/Tasti.h"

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
        CaricaDatiTabella(*db, QStringLiteral("Tas_Usura"));
        AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    }
    void TearDown() override
    {
        AgganciDatiPratica::messaggioCategorie = {};
        FinestraPratica::TearDown();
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
            ASSERT_NO_FATAL_FAILURE(u.controlloUsura());
            u.categoria(QStringLiteral("Crediti personali"));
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

    // Case 12/2009-2 stored complete: the overdraft of a consumer's lawyer,
    // 10.000,00 at a fixed 10 % from 01-01-2012 to 31-12-2016, interest
    // capitalised every quarter with "Capitalizzazione fino al" left empty
    // (the whole period), checked against the thresholds of "Conti correnti
    // garantiti e non garantiti". Asked at the category whether
    // capitalisation stops at 31-12-2013, the user keeps it (No). 365-day
    // year, the first day counted, each quarter's interest to the cent and
    // added to the capital:
    //   2012  91 d 249,32   91 d 255,53   92 d 264,78   92 d 271,45   capital 11.041,08
    //   2013  90 d 272,25   91 d 282,06   92 d 292,27   92 d 299,63   capital 12.187,29
    //   2014  90 d 300,51   91 d 311,34   92 d 322,61   92 d 330,74   capital 13.452,49
    //   2015  90 d 331,71   91 d 343,66   92 d 356,10   92 d 365,08   capital 14.849,04
    //   2016  91 d 370,21   91 d 379,44   92 d 393,17   92 d 403,08   capital 16.394,94
    // (Stopped at 31-12-2013: 12.187,29 + 12.187,29 x 10 % x 1.096 / 365 =
    // 12.187,29 + 3.659,56 = 15.846,85.)
    void registraCasoBancario()
    {
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012012"), QStringLiteral("31122016"));
            u.tassoFisso(QStringLiteral("10"));
            u.finoA(31);
            ASSERT_EQ(u.passo(), 31);
            u.clic(31, 1);
            ASSERT_NO_FATAL_FAILURE(u.controlloUsura());
            u.categoria(QStringLiteral("Conti correnti garantiti e non garantiti"));
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::No;
            u.avanti();
            ASSERT_EQ(u.passo(), 35);
            EXPECT_TRUE(
                dialoghi.contiene(QStringLiteral("Gli interessi sono capitalizzati fino al 31-12-2016")))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_NEAR(dovuto(w), 16394.94, 1e-9);
            w.cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            w.cmdMenu_Nuovo[9]->click();
        }));
        ASSERT_TRUE(campo(QStringLiteral("FineCapitalizzazione")).isNull());
        dallElenco();
    }
    // What is due at the end, as the results tab computes it.
    double dovuto(DatiPratica &w)
    {
        w.cmdTab[2]->click();
        EXPECT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        if (!w.ultimoCalcoloRiuscito())
            return 0;
        const QVector<RisultatoMovimento> &m = *w.contestoCalcolo().movimenti;
        return m[LimiteSuperiore(m) - 1].ResiduoComplessivo;
    }
    static QString testo(const dao::Variant &v) { return v.isNull() ? QStringLiteral("Null") : v.toString(); }
    // The stored case: its row of Dati but the time of the last change, and
    // the texts of its summary.
    QStringList archiviata()
    {
        QStringList r;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Dati;"), dao::RecordsetType::Snapshot);
        for (int i = 0; i < rs->fieldCount(); ++i)
            if (rs->fieldName(i) != QLatin1String("UltimaModifica"))
                r << rs->fieldName(i) + QStringLiteral("=") + testo(rs->Fields(i));
        auto testi = db->OpenRecordset(
            QStringLiteral("SELECT Pannello, Valore FROM RaccoltaInformazioni ORDER BY Pannello;"),
            dao::RecordsetType::Snapshot);
        for (; !testi->eof(); testi->MoveNext())
            r << testo(testi->Fields(0)) + QStringLiteral(": ") + testo(testi->Fields(1));
        return r;
    }
};

} // namespace

// The bank case reopened by number and left as it is, by every road a user
// takes through it: opened and closed (the summary filled at opening), Esc,
// the results tab, "Fine inserimento" (the replay of every step), "Registra",
// a walk to the end with Enter or with clicks on "Avanti" (the question of
// the category answered as Enter answers it, No), and Tab through the last
// day of capitalisation. Step 31 reads the capitalisation as stored, the
// results tab gives 16.394,94, closing asks nothing and the archive holds
// the case as it was.
TEST_F(ModificheRisposte, ABankCaseReopenedUntouchedKeepsItsFigureByEveryRoad)
{
    registraCasoBancario();
    const QStringList prima = archiviata();
    ASSERT_TRUE(prima.contains(QStringLiteral("FineCapitalizzazione=Null")));
    auto avantiConInvio = [](DatiPratica &, Utente &u) {
        for (int i = 0; i < 40 && u.passo() < 35; ++i) {
            QWidget *fuoco = QApplication::focusWidget();
            ASSERT_NE(fuoco, nullptr) << "step " << u.passo();
            QTest::keyClick(fuoco, Qt::Key_Return);
        }
    };
    struct Strada {
        const char *nome;
        std::function<void(DatiPratica &, Utente &)> percorri;
        bool calcola;
        bool esc = false;
    };
    const Strada strade[] = {
        {"opened and closed", [](DatiPratica &, Utente &) {}, false},
        {"Esc", [](DatiPratica &, Utente &) {}, false, true},
        {"results tab", [](DatiPratica &, Utente &) {}, true},
        {"Fine inserimento", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[2]->click(); }, true},
        {"Registra", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[7]->click(); }, false},
        {"walk with Enter", avantiConInvio, true},
        {"walk with clicks on Avanti, Registra",
         [](DatiPratica &w, Utente &u) {
             for (int i = 0; i < 40 && u.passo() < 35; ++i)
                 QTest::mouseClick(w.cmdMenu_Nuovo[1], Qt::LeftButton);
             w.cmdMenu_Nuovo[7]->click();
         },
         false},
        {"Tab through the last day of capitalisation",
         [](DatiPratica &w, Utente &u) {
             u.riga(31);
             ASSERT_EQ(u.passo(), 31);
             w.txtFineCapitalizzazione->setFocus(Qt::TabFocusReason);
             QTest::keyClick(w.txtFineCapitalizzazione, Qt::Key_Tab);
             u.finoA(35);
         },
         true},
    };
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        dallElenco();
        ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
            EXPECT_EQ(w.guida().g.righe[31].valore, QStringLiteral("Trim. (31.3/30.6/30.9/31.12)"));
            EXPECT_EQ(TestoCampoData(w.txtFineCapitalizzazione), MascheraDataVuota);
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::No;
            s.percorri(w, u);
            EXPECT_EQ(TestoCampoData(w.txtFineCapitalizzazione), MascheraDataVuota);
            if (s.calcola)
                EXPECT_NEAR(dovuto(w), 16394.94, 1e-9);
            if (s.esc)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.cmdMenu_Nuovo[9]->click();
            EXPECT_FALSE(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(w.isVisible());
        }));
        EXPECT_EQ(archiviata(), prima);
    }
}

// Roads to "changed", one table: each writer of an answer (a click in the
// family list, the category grid, an option, a box) on its step of the
// stored case, reached by walking with "Avanti", each followed by each way
// of leaving: Chiudi on the step; Esc; Avanti, "Fine inserimento" and
// Chiudi; "Fine inserimento", "Registra" and Chiudi; "Registra" and Chiudi.
// A change on screen is taken by "Avanti", "Fine inserimento" and "Registra"
// alike: taken and not saved, closing asks "La pratica non è stata
// registrata" and, answered Yes, leaves the stored case as it was; saved,
// closing asks nothing and the archive holds it. Closed on its step before
// any of them took it, a choice is asked about by name, a box as a change of
// the case. (Before, "Fine inserimento" and "Registra" left a choice out of
// the case and closing asked about it by name even after a save.)
TEST_F(ModificheRisposte, EveryWriterOfAnAnswerMakesClosingAskByEveryRoad)
{
    registraCasoLibero();
    struct Modifica {
        const char *nome;
        std::function<void(DatiPratica &, Utente &)> cambia;
        bool casella; // a box, not a choice
        const char *campo; // the field of Dati it changes, and its value once saved
        QString salvato;
    };
    const Modifica modifiche[] = {
        {"family from the list",
         [](DatiPratica &, Utente &u) {
             u.finoA(17);
             ASSERT_EQ(u.passo(), 17);
             QListWidget *lista = u.lista(false);
             QTest::mouseClick(
                 lista->viewport(), Qt::LeftButton, {},
                 lista->visualItemRect(lista->item(3)).center()); // "Tasso ufficiale di riferimento"
             ASSERT_EQ(lista->currentRow(), 3);
         },
         false, "TassoDaUtilizzare_19_1_9", QStringLiteral("UFFI")},
        {"usury category",
         [](DatiPratica &, Utente &u) {
             u.finoA(34);
             ASSERT_EQ(u.passo(), 34);
             u.categoria(QStringLiteral("Credito revolving"));
         },
         false, "CategoriaOperazione", QStringLiteral("Credito revolving")},
        {"option",
         [](DatiPratica &, Utente &u) {
             u.finoA(29);
             ASSERT_EQ(u.passo(), 29);
             u.clic(29, 1); // 360 days
         },
         false, "GiorniInAnno", QStringLiteral("360")},
        {"free rate typed",
         [](DatiPratica &, Utente &u) {
             u.finoA(17);
             ASSERT_EQ(u.passo(), 17);
             u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("6"));
         },
         true, "TassoConvenzionale", QStringLiteral("6")},
    };
    struct Uscita {
        const char *nome;
        std::function<void(DatiPratica &, Utente &)> esci;
        bool registra;
        bool prende = false; // a button takes the change before closing
    };
    const Uscita uscite[] = {
        {"Chiudi", [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[9]->click(); }, false},
        {"Esc", [](DatiPratica &w, Utente &) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"Avanti, Fine inserimento, Chiudi",
         [](DatiPratica &w, Utente &u) {
             u.avanti();
             w.cmdMenu_Nuovo[2]->click();
             w.cmdMenu_Nuovo[9]->click();
         },
         false, true},
        {"Fine inserimento, Registra, Chiudi",
         [](DatiPratica &w, Utente &) {
             w.cmdMenu_Nuovo[2]->click();
             w.cmdMenu_Nuovo[7]->click();
             w.cmdMenu_Nuovo[9]->click();
         },
         true, true},
        {"Registra, Chiudi",
         [](DatiPratica &w, Utente &) {
             w.cmdMenu_Nuovo[7]->click();
             w.cmdMenu_Nuovo[9]->click();
         },
         true, true},
    };
    for (const Modifica &m : modifiche)
        for (const Uscita &x : uscite) {
            SCOPED_TRACE(std::string(m.nome) + " / " + x.nome);
            const bool salvata = x.registra;
            dallElenco();
            ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
                m.cambia(w, u);
                dialoghi.testi.clear();
                dialoghi.risposta = QMessageBox::Yes;
                x.esci(w, u);
                // A choice on screen that no button took: the question names
                // that choice. A box, or anything taken and not saved:
                // closing asks about the case.
                const bool sceltaRimasta = !m.casella && !x.prende;
                EXPECT_EQ(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")),
                          !salvata && !sceltaRimasta)
                    << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                EXPECT_EQ(dialoghi.contiene(
                              QStringLiteral("La scelta non confermata con \"Avanti\" non è stata registrata.")),
                          sceltaRimasta)
                    << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                EXPECT_FALSE(w.isVisible());
            }));
            if (salvata) {
                const dao::Variant v = campo(QString::fromLatin1(m.campo));
                bool numero = false;
                const double atteso = m.salvato.toDouble(&numero);
                if (numero) {
                    EXPECT_DOUBLE_EQ(v.toDouble(), atteso);
                } else {
                    EXPECT_EQ(v.toString(), m.salvato);
                }
            } else {
                EXPECT_EQ(campo(QStringLiteral("TassoDaUtilizzare_19_1_9")).toString(), QStringLiteral("LIBERO"));
                EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 5.0);
                EXPECT_EQ(campo(QStringLiteral("CategoriaOperazione")).toString(),
                          QStringLiteral("Crediti personali"));
                EXPECT_EQ(campo(QStringLiteral("GiorniInAnno")).toInt(), 365);
            }
            if (salvata) {
                nuovaTestata();
                registraCasoLibero(); // the case as the next road finds it
            }
        }
}

// A new case walked to its end and saved with "Registra", then step 29
// (days in the year) reached again, by its summary row or by "Indietro",
// and 360 days clicked without "Avanti". The case is saved: closing, by
// Chiudi or Esc, asks about the choice by name. Taken by "Avanti", the
// choice is a change of the case not saved; taken and saved by "Registra",
// closing asks nothing (before, "Registra" left the choice out and closing
// asked about it); clicked back to 365 it is no change at all.
TEST_F(ModificheRisposte, AChoiceClickedAfterASaveIsWhatClosingAsksAbout)
{
    const QString scelta = QStringLiteral("La scelta non confermata con \"Avanti\" non è stata registrata.");
    const QString pratica = QStringLiteral("La pratica non è stata registrata");
    const auto riga29 = [](DatiPratica &, Utente &u) { u.riga(29); };
    const auto indietro = [](DatiPratica &w, Utente &u) {
        for (int i = 0; i < 10 && u.passo() > 29; ++i)
            QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
    };
    struct Strada {
        const char *nome;
        std::function<void(DatiPratica &, Utente &)> torna; // back to step 29
        std::function<void(DatiPratica &, Utente &)> esci;
        QString domanda; // empty: none
        int giorni = 365; // the days of the year saved
    };
    const Strada strade[] = {
        {"summary row, Chiudi", riga29, [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[9]->click(); }, scelta},
        {"Indietro, Chiudi", indietro, [](DatiPratica &w, Utente &) { w.cmdMenu_Nuovo[9]->click(); }, scelta},
        {"summary row, Esc", riga29, [](DatiPratica &w, Utente &) { QTest::keyClick(&w, Qt::Key_Escape); },
         scelta},
        {"summary row, Registra, Chiudi", riga29,
         [](DatiPratica &w, Utente &) {
             w.cmdMenu_Nuovo[7]->click();
             w.cmdMenu_Nuovo[9]->click();
         },
         QString(), 360},
        {"summary row, Avanti, Chiudi", riga29,
         [](DatiPratica &w, Utente &u) {
             u.avanti();
             w.cmdMenu_Nuovo[9]->click();
         },
         pratica},
        {"summary row, 365 clicked again, Chiudi", riga29,
         [](DatiPratica &w, Utente &u) {
             u.clic(29, 0);
             w.cmdMenu_Nuovo[9]->click();
         },
         QString()},
    };
    for (const Strada &x : strade) {
        SCOPED_TRACE(x.nome);
        nuovaPraticaVuota();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
            u.finoA(35);
            ASSERT_EQ(u.passo(), 35);
            w.cmdMenu_Nuovo[7]->click();
            ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
            x.torna(w, u);
            ASSERT_EQ(u.passo(), 29);
            u.clic(29, 1); // 360 days
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::Yes;
            x.esci(w, u);
            EXPECT_EQ(dialoghi.contiene(scelta), x.domanda == scelta)
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(dialoghi.contiene(pratica), x.domanda == pratica)
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(w.isVisible());
        }));
        // Answered Yes, the case stays as saved.
        EXPECT_EQ(campo(QStringLiteral("GiorniInAnno")).toInt(), x.giorni);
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
        u.categoria(QStringLiteral("Credito revolving"));
        u.categoria(QStringLiteral("Crediti personali"));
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
// that follows the look: "Fine inserimento" at once, which takes the family
// on screen ("Tasso ufficiale di riferimento") and leaves the free rate in
// its box for a return to it, and the free family chosen again and "Avanti".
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
            if (c.ritornaAlLibero) {
                EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, 5.0);
            } else {
                EXPECT_TRUE(w.guida().g.righe[17].valore.startsWith(QStringLiteral("Ufficiale di riferimento")))
                    << w.guida().g.righe[17].valore.toStdString();
            }
            EXPECT_EQ(libero->text(), QStringLiteral("5,000"));
            w.cmdMenu_Nuovo[9]->click();
        }));
    }
}
