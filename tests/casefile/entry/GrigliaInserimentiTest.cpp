// The movements grid of the case window as the user types into it: keys go
// to the widget with the focus, one at a time, Tab and Enter as pressed.

#include "FinestraGriglia.h"
#include "casefile/entry/ui/Scaglioni.h"

TEST_F(GrigliaInserimenti, DateIsCheckedAlikeWhetherConfirmedWithTabOrEnter)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        struct Caso {
            const char *cifre;
            int tasto;
            const char *messaggio;
        };
        const Caso casi[] = {
            // A well-formed date the calendar has not says so, whichever key confirms it.
            {"31022025", Qt::Key_Tab, "La data 31-02-2025 è inesistente: febbraio 2025 ha 28 giorni"},
            {"29022025", Qt::Key_Return, "La data 29-02-2025 è inesistente: febbraio 2025 ha 28 giorni"},
            {"31042020", Qt::Key_Tab, "La data 31-04-2020 è inesistente: aprile 2020 ha 30 giorni"},
            {"8022015", Qt::Key_Tab, "La data è in un formato non valido"}, // "80-22-015"
            {"31122009", Qt::Key_Tab, "La data è anteriore a quella di decorrenza"},
            {"31122009", Qt::Key_Return, "La data è anteriore a quella di decorrenza"},
        };
        for (const Caso &c : casi) {
            dialoghi.testi.clear();
            g().setActiveCell(2, col::Data);
            scrivi(QString::fromLatin1(c.cifre));
            tasto(c.tasto);
            ASSERT_EQ(dialoghi.testi.size(), 1) << c.cifre;
            EXPECT_TRUE(dialoghi.testi[0].startsWith(QString::fromUtf8(c.messaggio))) << c.cifre;
            // Refused: emptied, the cursor on it and open for the next try.
            EXPECT_TRUE(g().text(2, col::Data).isEmpty()) << c.cifre;
            EXPECT_EQ(g().activeRow(), 2);
            EXPECT_EQ(g().activeCol(), col::Data) << c.cifre;
            EXPECT_TRUE(g().isEditing()) << c.cifre;
            EXPECT_TRUE(g().text(2, col::Tipo).isEmpty()) << c.cifre;
        }
        // A good date with Tab: no message, the currency of its time, on to the type.
        dialoghi.testi.clear();
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(g().text(2, col::Data), QStringLiteral("15-01-2015"));
        EXPECT_EQ(g().text(2, col::Valuta), QStringLiteral("Euro"));
        EXPECT_EQ(g().activeCol(), col::Tipo);
        EXPECT_EQ(g().text(2, col::Tipo), QStringLiteral("Pagamento"));
    }));
}

TEST_F(GrigliaInserimenti, ATypedRowIsNamedNotDroppedAndAPaymentShowsAlikeAfterReopening)
{
    QStringList immessa;
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        // A date and the type, then straight to the computation.
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        clicPulsante("cmdMenu_Nuovo11");
        ASSERT_EQ(dialoghi.testi.size(), 1);
        EXPECT_EQ(
            dialoghi.testi[0],
            QStringLiteral("Il movimento seguente non può essere conteggiato:\n"
                           "riga 2 (15-01-2015, Pagamento): mancano le colonne \"Importo\", \"Tasso cred.\"\n"
                           "Correggerlo, oppure eliminarlo con il pulsante \"Canc\" della riga."));
        EXPECT_EQ(w->schedaCorrente(), 1);
        EXPECT_EQ(g().text(2, col::Data), QStringLiteral("15-01-2015"));
        EXPECT_EQ(g().activeRow(), 2);

        // Completed by keys: the minus sign typed in the amount is not taken
        // (the open cell shows the digits alone), the payment takes its sign
        // from its type.
        clic(2, col::Importo);
        scrivi(QStringLiteral("-2000"));
        auto *importo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(importo, nullptr);
        EXPECT_EQ(importo->text(), QStringLiteral("2000"));
        tasto(Qt::Key_Tab);
        EXPECT_EQ(g().text(2, col::Importo), QStringLiteral("-2.000,00"));
        tasto(Qt::Key_Tab, 3); // imputation, creditor rate, debtor rate
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return);
        immessa = riga(2);
        // No debtor rate applies: its cell holds no rate.
        EXPECT_EQ(immessa, (QStringList{"15-01-2015", "Pagamento", "Euro", "-2.000,00", "ad Interessi",
                                        "0,500", "", "Acconto"}));
        dialoghi.testi.clear();
        clicPulsante("cmdMenu_Nuovo11");
        ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblMov_Pagamenti"))->text(),
                  QStringLiteral("Importi da dedurre: n. 1 movimento"));
        w->Premi(7);
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
        w->Premi(9);
    }));

    // Reopened: the payment reads as it did when it was typed.
    PraticaCorrente.DatiCompleti = true;
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &r) {
        QStringList riaperta;
        for (int c = col::Data; c <= col::Causale; ++c)
            riaperta << r.griglia()->text(2, c);
        EXPECT_EQ(riaperta, immessa);
    }));
}

TEST_F(GrigliaInserimenti, IncompleteOrOutOfPeriodRowsStopTheComputationWithTheirRowNamed)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        // Rows as the grid holds them: a complete one, one without amount, one
        // dated after the end (kept although the end date was not moved).
        const QStringList righe[] = {
            {"15-01-2015", "Nuovo capitale", "Euro", "1.000,00", "", "0,500", "0,000", ""},
            {"15-02-2015", "Pagamento", "Euro", "", "ad Interessi", "0,500", "0,000", ""},
            {"15-01-2021", "Pagamento", "Euro", "-10,00", "ad Interessi", "0,010", "0,000", ""},
        };
        g().setMaxRows(4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c)
                g().setText(r + 2, c + 1, righe[r][c]);
        w->Premi(11);
        EXPECT_FALSE(w->ultimoCalcoloRiuscito());
        ASSERT_EQ(dialoghi.testi.size(), 1);
        EXPECT_EQ(dialoghi.testi[0],
                  QStringLiteral("I movimenti seguenti non possono essere conteggiati:\n"
                                 "riga 3 (15-02-2015, Pagamento): manca la colonna \"Importo\"\n"
                                 "riga 4 (15-01-2021, Pagamento, -10,00): la data è posteriore alla data "
                                 "finale del conteggio (31-12-2020)\n"
                                 "Correggerli, oppure eliminarli con il pulsante \"Canc\" della riga."));
        EXPECT_EQ(g().maxRows(), 4);
        // Leaving the tab forward stops on the movements as well, with the rows kept.
        dialoghi.testi.clear();
        w->CambiaScheda(2);
        EXPECT_EQ(w->schedaCorrente(), 1);
        EXPECT_EQ(g().maxRows(), 4);
        EXPECT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }));
}

TEST_F(GrigliaInserimenti, KeyTypedRightAfterClickingTheDateCellIsKept)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        // The date cell of the new row is already the active cell: the user
        // clicks it and types at once.
        g().setActiveCell(2, col::Data);
        clic(2, col::Data);
        scrivi(QStringLiteral("28022015"));
        tasto(Qt::Key_Return);
        EXPECT_EQ(g().text(2, col::Data), QStringLiteral("28-02-2015"));
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }));
}

TEST_F(GrigliaInserimenti, DownArrowGeneratesTheNextPeriodicRow)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"))->click();
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("31012015"));
        tasto(Qt::Key_Tab, 3); // type, currency, amount
        scrivi(QStringLiteral("500"));
        tasto(Qt::Key_Tab, 4); // imputation, both rates, causale
        scrivi(QStringLiteral("Rata"));
        tasto(Qt::Key_Down);
        ASSERT_EQ(g().maxRows(), 3);
        EXPECT_EQ(riga(3), (QStringList{"28-02-2015", "Pagamento", "Euro", "-500,00", "ad Interessi", "0,500",
                                        "", "Rata"}));
        EXPECT_EQ(g().text(2, col::Causale), QStringLiteral("Rata"));
        EXPECT_EQ(g().activeRow(), 3);
        EXPECT_EQ(g().activeCol(), col::Data);
        tasto(Qt::Key_Down);
        ASSERT_EQ(g().maxRows(), 4);
        EXPECT_EQ(g().text(4, col::Data), QStringLiteral("31-03-2015")); // a month end stays one
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // In free entry the arrow on a complete row gives a blank row, and on an
        // empty last row nothing (no computation).
        w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento0"))->click();
        tasto(Qt::Key_Down);
        ASSERT_EQ(g().maxRows(), 5);
        EXPECT_TRUE(g().text(5, col::Data).isEmpty());
        tasto(Qt::Key_Down);
        EXPECT_EQ(g().maxRows(), 5);
        EXPECT_EQ(w->schedaCorrente(), 1);
    }));
}

TEST_F(GrigliaInserimenti, EnteringOneEmptyRateCellLeavesTheOtherTypedRate)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2015"), QStringLiteral("31-12-2015"), tassiLiberi, [&] {
        ASSERT_TRUE(w->guida().m.bTassoDebitore);
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15032015"));
        tasto(Qt::Key_Tab, 3);
        scrivi(QStringLiteral("100"));
        tasto(Qt::Key_Tab, 2); // imputation, creditor rate
        ASSERT_EQ(g().activeCol(), col::TassoCred);
        EXPECT_FALSE(g().isCellLocked(2, col::TassoCred));
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("5,000"));
        tasto(Qt::Key_Tab);
        EXPECT_FALSE(g().isCellLocked(2, col::TassoDeb));
        EXPECT_EQ(g().text(2, col::TassoDeb), QStringLiteral("12,000"));
        scrivi(QStringLiteral("9,5"));
        tasto(Qt::Key_Return);
        EXPECT_EQ(g().text(2, col::TassoDeb), QStringLiteral("9,500"));

        // The creditor rate deleted: it alone takes the rate in force at
        // once, the typed debtor rate stays.
        clic(2, col::TassoCred);
        tasto(Qt::Key_Delete);
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("5,000"));
        EXPECT_EQ(g().text(2, col::TassoDeb), QStringLiteral("9,500"));
        clic(2, col::Causale);
        clic(2, col::TassoCred);
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("5,000"));
        EXPECT_EQ(g().text(2, col::TassoDeb), QStringLiteral("9,500"));

        // A rate over 100 % is taken, up to what its form holds: a key past
        // it is refused in words.
        dialoghi.testi.clear();
        scrivi(QStringLiteral("2500"));
        tasto(Qt::Key_Return);
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("250,000"));
        EXPECT_EQ(dialoghi.testi,
                  QStringList{QStringLiteral("Il numero inserito è troppo grande: il massimo è 999,9999")});
    }));
}

TEST_F(GrigliaInserimenti, TieredBandsLockTheCreditorRateCells)
{
    // The band editor opens at step 16; the user enters one period and ends.
    dialoghi.altro = [](QDialog &d) {
        auto *s = qobject_cast<Scaglioni *>(&d);
        if (!s)
            return int(QDialog::Rejected);
        s->txtAl->setText(QStringLiteral("31-12-2015"));
        s->txtImportoMassimo[0]->setText(QStringLiteral("999.999,00"));
        s->txtTasso[0]->setText(QStringLiteral("4"));
        s->cmdTermina->click();
        return s->result();
    };
    ASSERT_TRUE(apri(
        QStringLiteral("01-01-2015"), QStringLiteral("31-12-2015"),
        [](DatiPratica &w, int passo) {
            if (passo == 15)
                w.opzioni[15][1]->click();
            if (passo == 16)
                w.opzioni[16][2]->click();
        },
        [&] {
            ASSERT_EQ(w->guida().m.cred.bytTassoFisso, 2);
            EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblTassoApplicato"))->text(),
                      QStringLiteral("Variabile a scaglioni"));
            g().setActiveCell(2, col::Data);
            scrivi(QStringLiteral("15032015"));
            tasto(Qt::Key_Tab, 3);
            scrivi(QStringLiteral("100"));
            tasto(Qt::Key_Tab, 2);
            ASSERT_EQ(g().activeCol(), col::TassoCred);
            EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("0,000"));
            EXPECT_TRUE(g().isCellLocked(2, col::TassoCred));
            scrivi(QStringLiteral("5"));
            EXPECT_FALSE(g().isEditing());
            EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("0,000"));
            // The rows that follow are locked as well.
            tasto(Qt::Key_Tab, 2);
            scrivi(QStringLiteral("Fattura"));
            tasto(Qt::Key_Return);
            tasto(Qt::Key_Return); // past the last cell: a new row
            ASSERT_EQ(g().maxRows(), 3);
            EXPECT_TRUE(g().isCellLocked(3, col::TassoCred));
        }));
}

TEST_F(GrigliaInserimenti, AfterAComputationAMovementOnTheEndDateIsOfferedTheRateInForce)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("30-06-2020"), [&] {
        w->Premi(11);
        ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w->CambiaScheda(1);
        ASSERT_EQ(w->schedaCorrente(), 1);
        const int r = g().maxRows();
        g().setActiveCell(r, col::Data);
        scrivi(QStringLiteral("30062020"));
        tasto(Qt::Key_Tab, 3);
        scrivi(QStringLiteral("100"));
        tasto(Qt::Key_Tab, 2);
        ASSERT_EQ(g().activeCol(), col::TassoCred);
        // The legal rate from 01-01-2020 is 0,05 % (D.M. 12-12-2019).
        EXPECT_EQ(g().text(r, col::TassoCred), QStringLiteral("0,050"));
    }));
}

TEST_F(GrigliaInserimenti, CausaleTakesNoMoreThanItsField)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        clic(2, col::Causale);
        scrivi(QString(300, QLatin1Char('x')));
        tasto(Qt::Key_Return);
        EXPECT_EQ(g().text(2, col::Causale).size(), 255); // the size of Causale in Scal and ScalTot
    }));
}

TEST_F(GrigliaInserimenti, AnAmountKeepsTheDecimalsOfItsRowsCurrency)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab, 3); // type, currency, amount
        scrivi(QStringLiteral("1000,555"));
        tasto(Qt::Key_Tab);
        EXPECT_EQ(g().text(2, col::Importo), QStringLiteral("-1.000,55"));
        // The row's currency changed to lire: the amount becomes the whole lire it shows.
        clic(2, col::Valuta);
        scrivi(QStringLiteral("L"));
        tasto(Qt::Key_Tab);
        ASSERT_EQ(g().text(2, col::Valuta), QStringLiteral("Lire"));
        EXPECT_EQ(g().text(2, col::Importo), QStringLiteral("-1.001"));
        EXPECT_EQ(g().displayText(2, col::Importo), QStringLiteral("L -1.001"));
    }));
}

// The movements tab names the creditor rate by its kind: the late-payment
// rate is not tiered, whatever step 17 (skipped for it) last held.
TEST_F(GrigliaInserimenti, TheRateLabelNamesTheKindOfRate)
{
    CaricaDatiTabella(*db, QStringLiteral("Tas_Mora"));
    struct Caso {
        const char *nome;
        SceltaPasso scelta;
        const char *etichetta;
    };
    const Caso casi[] = {
        {"legale", {}, "Legale"},
        {"mora",
         [](DatiPratica &w, int passo) {
             if (passo == 15)
                 w.opzioni[15][2]->click();
         },
         "Tasso di mora (D.Lgs. 231/2002 e D.Lgs 192/2012)"},
        {"fisso",
         [](DatiPratica &w, int passo) {
             if (passo == 15)
                 w.opzioni[15][1]->click();
             if (passo == 16) {
                 w.opzioni[16][1]->click();
                 Utente(w).scrivi(w.findChild<QLineEdit *>(QStringLiteral("txtTasso1_0")),
                                  QStringLiteral("6"));
             }
         },
         "Fisso"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(apri(QStringLiteral("01-01-2015"), QStringLiteral("31-12-2015"), c.scelta, [&] {
            EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblTassoApplicato"))->text(),
                      QString::fromUtf8(c.etichetta));
            QStringList didascalie;
            for (QLabel *l : w->findChildren<QLabel *>())
                didascalie << l->text();
            EXPECT_TRUE(didascalie.contains(QStringLiteral("Tasso creditore:")));
            EXPECT_TRUE(didascalie.contains(QStringLiteral("Tasso debitore:")));
        }));
    }
}

TEST_F(GrigliaInserimenti, TheUpArrowDropsOnlyALastRowWithNothingTyped)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2015"), QStringLiteral("31-12-2015"), tassiLiberi, [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15032015"));
        tasto(Qt::Key_Tab, 3);
        scrivi(QStringLiteral("100"));
        tasto(Qt::Key_Tab, 4); // imputation, creditor rate, debtor rate, causale
        scrivi(QStringLiteral("Fattura"));
        tasto(Qt::Key_Return);
        tasto(Qt::Key_Return); // past the last cell: a new row
        ASSERT_EQ(g().maxRows(), 3);

        // A causale alone, then a debtor rate alone, typed in the new row and
        // left with the Up arrow: the row and what it holds stay.
        // The rate shows in its own form once left.
        const std::tuple<int, const char *, const char *> casi[] = {
            {col::Causale, "Nota da completare", "Nota da completare"}, {col::TassoDeb, "4", "4,000"}};
        for (const auto &[colonna, testo, mostrato] : casi) {
            clic(3, colonna);
            scrivi(QString::fromLatin1(testo));
            freccia(Qt::Key_Up);
            EXPECT_EQ(g().activeRow(), 2) << testo;
            ASSERT_EQ(g().maxRows(), 3) << testo;
            EXPECT_EQ(g().text(3, colonna), QString::fromLatin1(mostrato));
            // Emptied again with Delete before the next case.
            clic(3, colonna);
            tasto(Qt::Key_Delete);
            ASSERT_TRUE(g().text(3, colonna).isEmpty()) << testo;
        }
        // With nothing typed in it, the Up arrow lets the row go.
        freccia(Qt::Key_Up);
        EXPECT_EQ(g().maxRows(), 2);
        EXPECT_EQ(riga(2), (QStringList{"15-03-2015", "Pagamento", "Euro", "-100,00", "ad Interessi", "5,000",
                                        "12,000", "Fattura"}));
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }));
}

// Enter after a rate typed leaves the cursor on that rate (Tab moves on),
// and the counters of the tab count a row as soon as it
// is complete, not at the next row.
TEST_F(GrigliaInserimenti, EnterKeepsTheCursorOnATypedRateAndCountersFollowEachRow)
{
    auto etichetta = [this](const QString &inizio) {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text().contains(inizio))
                return l->text();
        return QString();
    };
    ASSERT_TRUE(apri(QStringLiteral("01-01-2015"), QStringLiteral("31-12-2015"), tassiLiberi, [&] {
        EXPECT_TRUE(
            etichetta(QStringLiteral("Importi da dedurre")).endsWith(QStringLiteral("n. 0 movimenti")));
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15032015"));
        tasto(Qt::Key_Tab, 3);
        scrivi(QStringLiteral("100"));
        tasto(Qt::Key_Return); // the amount: the row is complete
        EXPECT_TRUE(etichetta(QStringLiteral("movimenti inseriti")).contains(QStringLiteral("[ 2 movimenti")))
            << etichetta(QStringLiteral("movimenti inseriti")).toStdString();
        EXPECT_TRUE(
            etichetta(QStringLiteral("Importi da dedurre")).endsWith(QStringLiteral("n. 1 movimento")))
            << etichetta(QStringLiteral("Importi da dedurre")).toStdString();

        // The creditor rate typed over and ended by Enter: the cursor stays.
        clic(2, col::TassoCred);
        scrivi(QStringLiteral("7,5"));
        tasto(Qt::Key_Return);
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("7,500"));
        EXPECT_EQ(g().activeRow(), 2);
        EXPECT_EQ(g().activeCol(), col::TassoCred);
        tasto(Qt::Key_Tab);
        EXPECT_EQ(g().activeCol(), col::TassoDeb);
        // The debtor rate alike.
        scrivi(QStringLiteral("9,5"));
        tasto(Qt::Key_Return);
        EXPECT_EQ(g().activeCol(), col::TassoDeb);
    }));
}
