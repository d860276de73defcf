// The checks of the case window: the end of the entry checks every step as
// "Avanti" does and stops on the first refused one; the amount boxes take no
// sign and nothing above their maximum; the end date can never precede the
// start; a usury check without its category stops the end of the entry.

#include "FinestraPratica.h"

#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "common/core/Date.h"
#include "common/ui/Tasti.h"

TEST_F(FinestraPratica, TheEndOfTheEntryStopsOnABoxChangedAfterAJumpBack)
{
    struct Caso {
        const char *nome;
        int passo;                             // the step gone back to and refused
        std::function<void(Utente &)> cammino; // from step 4 to the end
        std::function<void(Utente &)> guasto;  // what the user does on that step
        std::function<void(Utente &)> rimedio; // and how it is mended
        const char *messaggio;
        double interessi; // computed once mended
    };
    auto fisso = [](Utente &u) {
        u.tassoFisso(QStringLiteral("10"));
        u.finoA(35);
    };
    auto libero = [](Utente &u) {
        u.altriTassi(0);
        u.avanti();
        u.lista(false)->setCurrentRow(17); // free conventional rate
        u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("10"));
        u.finoA(35);
    };
    const Caso casi[] = {
        // The fixed rate emptied: it would be computed at 0 %.
        {"fixed rate emptied", 16, fisso,
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QString()); },
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("10")); },
         "E' necessario indicare una percentuale maggiore di 0", 1000.0},
        {"free rate emptied", 17, libero,
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QString()); },
         [](Utente &u) {
             u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), QStringLiteral("10"));
         },
         "Occorre inserire il tasso convenzionale libero", 1000.0},
        // The end date emptied: never today's date put in its place.
        {"end date emptied", 3, fisso,
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtDataFine")), QString()); },
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtDataFine")), QStringLiteral("31122021")); },
         "La data finale non può essere vuota", 1000.0},
        // The gross amount below the capital.
        {"gross amount too small", 1, fisso,
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtPrecetto")), QStringLiteral("5000")); },
         [](Utente &u) { u.scrivi(u.casella(QStringLiteral("txtPrecetto")), QStringLiteral("10000")); },
         "Il capitale puro non può essere superiore al precetto", 1000.0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
            c.cammino(u);
            ASSERT_EQ(u.passo(), 35);
            u.riga(c.passo);
            ASSERT_EQ(u.passo(), c.passo);
            c.guasto(u);
            dialoghi.testi.clear();
            w.cmdTab[2]->click();
            // Stopped on the step with its message; nothing computed or complete.
            EXPECT_EQ(w.schedaCorrente(), 0);
            EXPECT_EQ(u.passo(), c.passo);
            EXPECT_TRUE(dialoghi.contiene(QString::fromUtf8(c.messaggio)))
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(PraticaCorrente.DatiCompleti);
            EXPECT_EQ(w.dblTotInt, 0.0);
            // "Registra" stops there too and stores nothing.
            w.cmdMenu_Nuovo[7]->click();
            EXPECT_EQ(conta(QStringLiteral("RaccoltaInformazioni")), 0);
            EXPECT_EQ(u.passo(), c.passo);

            c.rimedio(u);
            w.cmdTab[2]->click();
            ASSERT_EQ(w.schedaCorrente(), 2);
            // 10,000 x 10% for the 365 days of 2021 = 1,000.00.
            EXPECT_NEAR(w.dblTotInt, c.interessi, 1e-6);
            dialoghi.risposta = QMessageBox::Yes;
            w.cmdMenu_Nuovo[9]->click();
            db->Execute(
                QStringLiteral(
                    "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
                {dao::Variant(ChiavePratica(12, 2009, 2))});
        }));
    }
}

TEST_F(FinestraPratica, AmountBoxesTakeNoSignAndNothingAboveTheirMaximum)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        // The minus typed is not taken.
        u.scrivi(w.txtCapitale, QStringLiteral("-1.000"));
        EXPECT_FALSE(w.txtCapitale->text().contains(QLatin1Char('-')));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 1000.0);
        // A thirteenth digit is not taken either: 999.999.999.999 at most.
        u.scrivi(w.txtCapitale, QStringLiteral("9999999999999"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 999999999999.0);
        // A negative amount that reaches the box anyhow is refused by the step.
        w.txtCapitale->setText(QStringLiteral("-1.000,00"));
        dialoghi.testi.clear();
        u.avanti();
        EXPECT_EQ(u.passo(), 0);
        EXPECT_EQ(dialoghi.testi.value(0), QStringLiteral("L'importo deve essere maggiore di 0"));
        u.scrivi(w.txtCapitale, QStringLiteral("1000"));
        u.avanti();
        EXPECT_EQ(u.passo(), 1);
        EXPECT_EQ(w.guida().g.righe[0].valore, QStringLiteral("€. 1.000,00"));
    }));
}

TEST_F(FinestraPratica, AmountBoxesKeepWhatTheyShowCentsForEuroWholeLire)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        // A third decimal is not taken in euro.
        u.scrivi(w.txtCapitale, QStringLiteral("1000,555"));
        EXPECT_EQ(w.txtCapitale->text(), QString::fromUtf8("€ 1.000,55"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 1000.55);
        u.avanti();
        EXPECT_EQ(w.guida().g.righe[0].valore, QString::fromUtf8("€. 1.000,55"));
        EXPECT_DOUBLE_EQ(PraticaCorrente.CapitaleE, 1000.55);

        // The case turned to lire: the amount is the whole lire it shows.
        u.riga(0);
        ASSERT_EQ(u.passo(), 0);
        ASSERT_NO_FATAL_FAILURE(u.clicOpzione(QStringLiteral("Lire")));
        EXPECT_EQ(w.txtCapitale->text(), QStringLiteral("L 1.001"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 1001.0);
        // In lire a comma and its decimals round to whole lire, never a
        // multiplied sum: "1000,5" is L. 1.001.
        u.scrivi(w.txtCapitale, QStringLiteral("1000,5"));
        EXPECT_EQ(w.txtCapitale->text(), QStringLiteral("L 1.001"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 1001.0);
        u.avanti();
        EXPECT_EQ(w.guida().g.righe[0].valore, QStringLiteral("L. 1.001"));
        EXPECT_DOUBLE_EQ(PraticaCorrente.Capitale, 1001.0);

        // A rate box keeps four decimals, as the rate text shows them.
        u.finoA(15);
        u.clic(15, 1);
        u.avanti();
        u.clic(16, 1);
        u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("6,18755"));
        EXPECT_EQ(u.casella(QStringLiteral("txtTasso1_0"))->text(), QStringLiteral("6,1875"));
        EXPECT_DOUBLE_EQ(w.guida().c.txtTasso1[0], 6.1875);
    }));
}

TEST_F(FinestraPratica, ADateBoxSaysADateDoesNotExistAsTheGridDoes)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        u.avanti();
        ASSERT_EQ(u.passo(), 2);
        struct Caso {
            const char *cifre;
            const char *messaggio;
        };
        const Caso casi[] = {
            {"31022020", "La data 31-02-2020 è inesistente: febbraio 2020 ha 29 giorni"},
            {"31062021", "La data 31-06-2021 è inesistente: giugno 2021 ha 30 giorni"},
            {"3213", "La data è in un formato non valido"},
        };
        for (const Caso &c : casi) {
            dialoghi.testi.clear();
            u.scrivi(w.txtDataInizio, QString::fromLatin1(c.cifre));
            QCoreApplication::processEvents();
            ASSERT_EQ(dialoghi.testi.size(), 1) << c.cifre;
            EXPECT_EQ(dialoghi.testi[0], QString::fromUtf8(c.messaggio)) << c.cifre;
            // Refused: the box is empty again and keeps the cursor.
            EXPECT_EQ(w.guida().c.txtDataInizio, MascheraDataVuota) << c.cifre;
            EXPECT_TRUE(DataVuota(TestoCampoData(w.txtDataInizio))) << c.cifre;
            EXPECT_TRUE(w.txtDataInizio->hasFocus()) << c.cifre;
        }
        // The last day of a leap February is a date.
        dialoghi.testi.clear();
        u.scrivi(w.txtDataInizio, QStringLiteral("29022020"));
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(w.guida().c.txtDataInizio, QStringLiteral("29-02-2020"));
        u.avanti();
        EXPECT_EQ(u.passo(), 3);
    }));
}

// A date refused on the press of a step button stops there: the click does
// not go on to ask again for the date just refused, nor move the step. A
// second window taking the focus checks nothing.
TEST_F(FinestraPratica, ADateRefusedByAClickOnAStepButtonDropsThatClick)
{
    DatiPratica w;
    w.strStato = QStringLiteral("Nuovo");
    ASSERT_TRUE(w.Carica());
    mostra(w);
    Utente u(w);
    u.scrivi(w.txtCapitale, QStringLiteral("10000"));
    u.avanti();
    u.avanti();
    ASSERT_EQ(u.passo(), 2);
    struct Caso {
        const char *pulsante;
        QPushButton *premuto;
        int passo;
    };
    const Caso casi[] = {{"Avanti", w.cmdMenu_Nuovo[1], 2}, {"Indietro", w.cmdMenu_Nuovo[0], 2}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.pulsante);
        dialoghi.testi.clear();
        w.txtDataInizio->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        w.txtDataInizio->selectAll();
        QTest::keyClicks(w.txtDataInizio, QStringLiteral("31022021"));
        QTest::mouseClick(c.premuto, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialoghi.testi, QStringList{QStringLiteral("La data 31-02-2021 è inesistente: febbraio 2021 ha 28 giorni")});
        EXPECT_EQ(u.passo(), c.passo);
        EXPECT_TRUE(w.txtDataInizio->hasFocus());
        EXPECT_EQ(w.guida().c.txtDataInizio, MascheraDataVuota);
    }

    // Another window taking the focus from a date that does not exist: no word.
    dialoghi.testi.clear();
    QTest::keyClicks(w.txtDataInizio, QStringLiteral("31022021"));
    QWidget altra;
    altra.show();
    QApplication::setActiveWindow(&altra);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
}

TEST_F(FinestraPratica, AUsuryCheckWhoseCategoryLeftThePeriodStopsTheEndOfTheEntry)
{
    CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
    AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012003"), QStringLiteral("31122003"));
        u.tassoFisso(QStringLiteral("10"));
        ASSERT_NO_FATAL_FAILURE(u.controlloUsura());
        u.categoria(QStringLiteral("Mutuo con garanzia reale (fino al 30-06-2004)"));
        u.avanti();
        ASSERT_EQ(u.passo(), 35);

        // Both dates moved past the category's end, and off to the movements.
        u.riga(3);
        u.scrivi(w.txtDataFine, QStringLiteral("31122006"));
        u.riga(2);
        u.scrivi(w.txtDataInizio, QStringLiteral("01012006"));
        u.avanti();
        ASSERT_EQ(u.passo(), 3);
        dialoghi.testi.clear();
        w.cmdTab[1]->click();
        EXPECT_EQ(w.schedaCorrente(), 0);
        EXPECT_EQ(u.passo(), 34);
        EXPECT_TRUE(dialoghi.contiene(QStringLiteral("E' necessario selezionare una categoria")))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(PraticaCorrente.DatiCompleti);
        AgganciDatiPratica::messaggioCategorie = {};
    }));
}

TEST(CorrezioneDataFinaleTest, AnEndDateBeforeTheStartIsRefusedWithTheStepsMessage)
{
    Dialoghi dialoghi;
    AzzeraDatiPratica(false); // nothing of a case a test before left open
    PraticaCorrente.DataInizio = QStringLiteral("01-01-2010");
    PraticaCorrente.DataFine = QStringLiteral("31-12-2010");
    QString scritta;
    CorrezioneDataFinale dlg;
    dlg.strNuovaData = QStringLiteral("15-03-2011");
    dlg.conferma = [&](const QString &d) { scritta = d; };
    dlg.Carica();
    dlg.txtDataFinale->setText(QStringLiteral("31-12-2009"));
    EXPECT_FALSE(dlg.Conferma());
    EXPECT_EQ(dialoghi.testi.value(0),
              QStringLiteral("La data iniziale non può essere più recente di quella finale"));
    EXPECT_TRUE(scritta.isEmpty());
    EXPECT_EQ(PraticaCorrente.DataFine, QStringLiteral("31-12-2010"));
    // The start date itself is accepted.
    dlg.txtDataFinale->setText(QStringLiteral("01-01-2010"));
    EXPECT_TRUE(dlg.Conferma());
    EXPECT_EQ(PraticaCorrente.DataFine, QStringLiteral("01-01-2010"));
}

// The window can go away while it is on the screen with a box holding the
// focus (the program's end with a case open): the boxes lose the focus while
// the window is being torn down, and that must reach no check of the case.
TEST_F(FinestraPratica, AWindowDestroyedWhileShownWithTheFocusInABoxEndsCleanly)
{
    for (int passo : {0, 2}) {
        SCOPED_TRACE(passo);
        auto *w = new DatiPratica;
        w->strStato = QStringLiteral("Nuovo");
        ASSERT_TRUE(w->Carica());
        mostra(*w);
        Utente u(*w);
        u.scrivi(w->txtCapitale, QStringLiteral("10000"));
        QLineEdit *campo = w->txtCapitale;
        if (passo == 2) {
            u.avanti();
            u.avanti();
            campo = w->txtDataInizio;
            QTest::keyClicks(campo, QStringLiteral("31022021"));
        }
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(campo->hasFocus());
        dialoghi.testi.clear();
        delete w;
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }
}
