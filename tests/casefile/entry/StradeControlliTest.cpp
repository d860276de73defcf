// Every road to a check of the guided entry: the same check, the same words
// and the same place of the cursor whether the user leaves a box with Tab,
// presses Enter in it or clicks "Avanti"; the cursor where the user types
// next; a stored case reopened with the rows of all its answers.

#include "FinestraPratica.h"
#include "support/InvioSuiPulsanti.h"

#include "casefile/entry/ui/Scaglioni.h"
#include "common/core/Date.h"
#include "common/ui/Tasti.h"

#include <QTableWidget>
#include <QTimer>

namespace
{

// The four roads out of a box.
struct Strada {
    const char *nome;
    std::function<void(DatiPratica &, QLineEdit *)> esci;
};
const Strada strade[] = {
    {"Tab", [](DatiPratica &, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Tab); }},
    {"Shift+Tab", [](DatiPratica &, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier); }},
    {"Enter", [](DatiPratica &, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Return); }},
    {"click on Avanti",
     [](DatiPratica &w, QLineEdit *) { QTest::mouseClick(w.cmdMenu_Nuovo[1], Qt::LeftButton); }},
};

// Presses `tasto` in a dialog shown for real once it is the active window,
// where the key goes to the control that has the focus, as the user's does.
void PremiQuandoAttiva(QDialog &d, Qt::Key tasto, int tentativi = 200)
{
    QTimer::singleShot(5, &d, [&d, tasto, tentativi] {
        if (!d.isActiveWindow() && tentativi > 0) {
            PremiQuandoAttiva(d, tasto, tentativi - 1);
            return;
        }
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco && fuoco->window() == &d ? fuoco : static_cast<QWidget *>(&d), tasto);
    });
}

} // namespace

// The date check of steps 2, 3 and 31, by Tab, Shift+Tab, Enter and a
// click on "Avanti" (a click on "Nessuna capitalizzazione" alone leaves the
// last day of capitalisation unchecked): a date that does not exist, a malformed one, a start before the
// indexes begin, a date past the last one computed and a last day of
// capitalisation outside the case are each refused with their words, once,
// in a real modal box answered with Enter; the box is emptied, the cursor
// stays in it (also once the window is active again) and the step does not
// move.
TEST_F(FinestraPratica, TheDateCheckIsReachedByTabShiftTabEnterAndAClick)
{
    struct Caso {
        int passo;
        const char *cifre;
        const char *messaggio;
    };
    const Caso casi[] = {
        {2, "31022015", "La data 31-02-2015 è inesistente: febbraio 2015 ha 28 giorni"},
        {2, "3213", "La data è in un formato non valido"},
        {2, "31121956", "La rivalutazione monetaria può essere calcolata solo per le date dal 01-01-1957"},
        {3, "31022015", "La data 31-02-2015 è inesistente: febbraio 2015 ha 28 giorni"},
        {3, "3213", "La data è in un formato non valido"},
        {3, "31122009", "La data finale non può essere"}, // before the start
        // A year slipped (3011 for 2011): no computation runs that far.
        {2, "15123011",
         "La data 15-12-3011 è successiva al 31-12-2099, ultima data utilizzabile nei calcoli"},
        {3, "15123011",
         "La data 15-12-3011 è successiva al 31-12-2099, ultima data utilizzabile nei calcoli"},
        // Step 31, quarterly capitalisation of a case from 2010 to 2012.
        {31, "31022000", "La data 31-02-2000 è inesistente: febbraio 2000 ha 29 giorni"},
        {31, "3213", "La data è in un formato non valido"},
        {31, "31122015",
         "La capitalizzazione può terminare solo tra la data iniziale e la data finale del calcolo"},
    };
    for (const Caso &c : casi)
        for (const Strada &s : strade) {
            SCOPED_TRACE(std::to_string(c.passo) + " " + c.cifre + " / " + s.nome);
            nuovaTestata();
            ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
                if (c.passo == 31) {
                    u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012010"),
                                   QStringLiteral("31122012"));
                    u.finoA(31);
                    ASSERT_EQ(u.passo(), 31);
                    u.clic(31, 1);
                } else {
                    u.scrivi(w.txtCapitale, QStringLiteral("10000"));
                    u.avanti();
                    u.avanti();
                }
                if (c.passo == 3) {
                    u.scrivi(w.txtDataInizio, QStringLiteral("01012010"));
                    u.avanti();
                }
                ASSERT_EQ(u.passo(), c.passo);
                QLineEdit *campo = c.passo == 2   ? w.txtDataInizio
                                   : c.passo == 3 ? w.txtDataFine
                                                  : w.txtFineCapitalizzazione;
                campo->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                campo->selectAll();
                QTest::keyClicks(campo, QString::fromLatin1(c.cifre));
                QStringList avvisi;
                usaEsecutore([&](QDialog &d) {
                    if (auto *m = qobject_cast<QMessageBox *>(&d))
                        avvisi << m->text();
                    PremiQuandoAttiva(d, Qt::Key_Return);
                    const int esito = d.exec();
                    QApplication::setActiveWindow(&w); // as the desktop gives the window back
                    return esito;
                });
                s.esci(w, campo);
                for (int i = 0; i < 20; ++i)
                    QCoreApplication::processEvents();
                usaEsecutore([this](QDialog &d) { return dialoghi.esegui(d); });
                ASSERT_EQ(avvisi.size(), 1) << avvisi.join(QStringLiteral("|")).toStdString();
                EXPECT_TRUE(avvisi[0].startsWith(
                    QString::fromUtf8(c.messaggio).replace(QLatin1Char('\r'), QLatin1Char('\n'))))
                    << avvisi[0].toStdString();
                EXPECT_EQ(u.passo(), c.passo);
                EXPECT_TRUE(DataVuota(TestoCampoData(campo)));
                EXPECT_TRUE(campo->hasFocus())
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                    : "none");
                w.cmdMenu_Nuovo[9]->click();
            }));
        }
    // The one move that leaves the last day of capitalisation unchecked: a
    // click on "Nessuna capitalizzazione", which makes the day irrelevant
    // and puts its box out of use.
    for (const char *cifre : {"31022000", "3213", "31122015"}) {
        SCOPED_TRACE(std::string("Nessuna capitalizzazione after ") + cifre);
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012010"), QStringLiteral("31122012"));
            u.finoA(31);
            ASSERT_EQ(u.passo(), 31);
            u.clic(31, 1);
            w.txtFineCapitalizzazione->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            w.txtFineCapitalizzazione->selectAll();
            QTest::keyClicks(w.txtFineCapitalizzazione, QString::fromLatin1(cifre));
            dialoghi.testi.clear();
            QRadioButton *nessuna = w.opzioni[31][0];
            QTest::mouseClick(nessuna, Qt::LeftButton, {}, QPoint(8, nessuna->height() / 2)); // on its circle
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(nessuna->isChecked());
            EXPECT_FALSE(w.txtFineCapitalizzazione->isEnabled());
            EXPECT_EQ(u.passo(), 31);
            w.cmdMenu_Nuovo[9]->click();
        }));
    }
}

// Enter on a focused button presses it, as Space does: "Registra" saves the
// case walked to its end, and every button answers the key in the case
// window (on the steps' page and on the results' page) and in the window of
// the tiered bands it opens.
TEST_F(FinestraPratica, EnterOnAFocusedButtonPressesIt)
{
    QStringList sordi;
    int scaglioni = 0;
    usaEsecutore([&](QDialog &d) {
        if (!qobject_cast<Scaglioni *>(&d))
            return dialoghi.esegui(d);
        ++scaglioni;
        d.show();
        sordi << PulsantiSordiAdInvio(d);
        d.hide();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        ASSERT_FALSE(PraticaCorrente.PraticaSalvata);
        w.cmdMenu_Nuovo[7]->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w.cmdMenu_Nuovo[7]->hasFocus());
        QTest::keyClick(w.cmdMenu_Nuovo[7], Qt::Key_Return);
        EXPECT_TRUE(PraticaCorrente.PraticaSalvata);
        EXPECT_EQ(campo(QStringLiteral("CapitaleE")).toDouble(), 10000.0);
        // Tiered bands chosen on step 16: "Avanti" opens their window.
        u.riga(15);
        u.clic(15, 1);
        u.avanti();
        ASSERT_EQ(u.passo(), 16);
        u.clic(16, 2);
        u.avanti();
        EXPECT_EQ(scaglioni, 1);
        EXPECT_EQ(sordi, QStringList());
        for (int scheda : {0, 2}) {
            SCOPED_TRACE(scheda);
            w.CambiaScheda(scheda);
            EXPECT_EQ(PulsantiSordiAdInvio(w), QStringList());
        }
    }));
}

// Enter in the case window moves on between its fields, and on a focused
// button presses that button: no button is the window's default, so none is
// drawn as one. Tab through each of its five tabs, opened by their buttons,
// finds no default at any stop; Enter in the capital box moves the entry on
// and never presses "Annotazioni sulla pratica", the first button made.
TEST_F(FinestraPratica, TheCaseWindowDrawsNoDefaultButton)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        QApplication::setActiveWindow(&w);
        int annotazioni = 0;
        QObject::connect(w.cmdMenu_Nuovo[3], &QPushButton::clicked, [&] { ++annotazioni; });
        const auto predefiniti = [&w] {
            QStringList p;
            for (QPushButton *b : w.findChildren<QPushButton *>())
                if (b->isDefault())
                    p << b->text();
            return p;
        };
        EXPECT_EQ(predefiniti(), QStringList()) << "as the window opens";

        w.txtCapitale->setFocus();
        QTest::keyClicks(w.txtCapitale, QStringLiteral("10000"));
        EXPECT_EQ(predefiniti(), QStringList()) << "typing the capital";
        QTest::keyClick(w.txtCapitale, Qt::Key_Return);
        EXPECT_EQ(u.passo(), 1);
        EXPECT_EQ(annotazioni, 0);

        u.avanti();
        u.scrivi(w.txtDataInizio, QStringLiteral("01012021"));
        u.avanti();
        u.scrivi(w.txtDataFine, QStringLiteral("31122021"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        for (int scheda = 0; scheda < 5; ++scheda) {
            SCOPED_TRACE(scheda);
            QTest::mouseClick(w.cmdTab[size_t(scheda)], Qt::LeftButton);
            ASSERT_EQ(w.schedaCorrente(), scheda) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            for (int i = 0; i < 40; ++i) {
                QWidget *fuoco = QApplication::focusWidget();
                ASSERT_NE(fuoco, nullptr);
                EXPECT_EQ(predefiniti(), QStringList()) << "focus on " << fuoco->objectName().toStdString();
                QTest::keyClick(fuoco, Qt::Key_Tab);
            }
        }
        EXPECT_EQ(annotazioni, 0);
    }));
}

// A step that refuses a date says why, however the date reached it: a date
// that does not exist written into the entry by a road with no box check
// (the end-date correction, a date box filled from code) is refused by
// "Avanti" with its words.
TEST_F(FinestraPratica, AStepRefusingADateSaysWhy)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        u.avanti();
        ASSERT_EQ(u.passo(), 2);
        w.guida().ScriviData(entry::GuidaInserimento::CampoData::Inizio, QStringLiteral("31-02-2015"));
        dialoghi.testi.clear();
        w.Premi(1);
        EXPECT_EQ(u.passo(), 2);
        EXPECT_EQ(dialoghi.testi, QStringList{QStringLiteral(
                                      "La data 31-02-2015 è inesistente: febbraio 2015 ha 28 giorni")});
    }));
}

// The cursor goes where the user types next: to the amount after a click on
// the currency, to the free rate's box when the free rate is chosen and when
// its empty rate is refused; a valid date left by Enter moves on.
TEST_F(FinestraPratica, TheCursorGoesWhereTheUserTypesNext)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        for (const char *valuta : {"Lire", "Euro"}) {
            QRadioButton *opzione = nullptr;
            for (QRadioButton *r : w.findChildren<QRadioButton *>())
                if (r->text() == QLatin1String(valuta) && r->isVisible())
                    opzione = r;
            ASSERT_NE(opzione, nullptr) << valuta;
            QTest::mouseClick(opzione, Qt::LeftButton);
            EXPECT_TRUE(opzione->isChecked()) << valuta;
            EXPECT_TRUE(w.txtCapitale->hasFocus()) << valuta;
        }
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        u.avanti();
        w.txtDataInizio->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        w.txtDataInizio->selectAll();
        QTest::keyClicks(w.txtDataInizio, QStringLiteral("01012021"));
        QTest::keyClick(w.txtDataInizio, Qt::Key_Return);
        EXPECT_EQ(u.passo(), 3);
        EXPECT_TRUE(w.txtDataFine->hasFocus());
        u.scrivi(w.txtDataFine, QStringLiteral("31122021"));
        u.avanti();
        u.altriTassi(0);
        u.avanti();
        ASSERT_EQ(u.passo(), 17);
        EXPECT_TRUE(u.lista(false)->hasFocus());
        QListWidget *lista = u.lista(false);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(17)).center());
        ASSERT_EQ(lista->currentRow(), 17);
        QLineEdit *libero = u.casella(QStringLiteral("txtTassoConvenzionale0"));
        EXPECT_TRUE(libero->hasFocus());
        u.scrivi(libero, QString());
        lista->setFocus();
        dialoghi.testi.clear();
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(dialoghi.testi,
                  QStringList{QStringLiteral("Occorre inserire il tasso convenzionale libero")});
        EXPECT_EQ(u.passo(), 17);
        EXPECT_TRUE(libero->hasFocus());
    }));
}

// A stored case reopened shows in the summary the answer of every step it
// answered, as after the entry, on step 0; a jump to a later row and the
// walk forward work from there, and closing asks nothing.
TEST_F(FinestraPratica, AReopenedCaseShowsEveryAnsweredStep)
{
    QStringList righe;
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        w.cmdMenu_Nuovo[2]->click();
        for (const auto &r : w.guida().g.righe)
            righe << (r.risposta ? r.valore : QStringLiteral("-"));
        w.cmdMenu_Nuovo[7]->click();
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
        w.cmdMenu_Nuovo[9]->click();
    }));
    ASSERT_GT(righe.count(QStringLiteral("-")), 0);  // some steps do not apply
    ASSERT_LT(righe.count(QStringLiteral("-")), 30); // and many do
    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
        EXPECT_EQ(u.passo(), 0);
        QStringList viste;
        for (const auto &r : w.guida().g.righe)
            viste << (r.risposta ? r.valore : QStringLiteral("-"));
        EXPECT_EQ(viste, righe);
        EXPECT_TRUE(w.txtCapitale->hasFocus());
        // A later row answered: a click goes there.
        u.riga(29);
        EXPECT_EQ(u.passo(), 29);
        u.finoA(35);
        EXPECT_EQ(u.passo(), 35);
        dialoghi.testi.clear();
        w.cmdMenu_Nuovo[9]->click();
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(w.isVisible());
    }));
}

// Step 34 chooses no category for the user: the grid takes the focus with no
// row chosen, and "Avanti" by a click or by Enter asks for one. A row the user
// selects with the keys is the choice, and the step goes on.
TEST_F(FinestraPratica, StepThirtyFourWaitsForTheUsersCategory)
{
    CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
    AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    const Strada vie[] = {
        {"Enter",
         [](DatiPratica &w, QLineEdit *) {
             QTest::keyClick(w.findChild<QTableWidget *>(QStringLiteral("grdCategorie")), Qt::Key_Return);
         }},
        {"click on Avanti",
         [](DatiPratica &w, QLineEdit *) { QTest::mouseClick(w.cmdMenu_Nuovo[1], Qt::LeftButton); }},
    };
    for (const Strada &s : vie) {
        SCOPED_TRACE(s.nome);
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            // A consumer loan of 10.000,00 at a fixed 10 % in 2021, checked for usury.
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
            u.tassoFisso(QStringLiteral("10"));
            ASSERT_NO_FATAL_FAILURE(u.controlloUsura());
            QCoreApplication::processEvents();
            auto *griglia = w.findChild<QTableWidget *>(QStringLiteral("grdCategorie"));
            ASSERT_GT(griglia->rowCount(), 1);
            EXPECT_TRUE(griglia->hasFocus());
            EXPECT_TRUE(griglia->selectionModel()->selectedRows().isEmpty());
            EXPECT_EQ(w.guida().c.categoriaCorrente, -1);
            for (int volta = 0; volta < 2; ++volta) {
                dialoghi.testi.clear();
                s.esci(w, nullptr);
                QCoreApplication::processEvents();
                EXPECT_EQ(dialoghi.testi,
                          QStringList{QStringLiteral("E' necessario selezionare una categoria")});
                EXPECT_EQ(u.passo(), 34);
                EXPECT_FALSE(w.guida().g.RispostePratica[34].isValid());
                EXPECT_TRUE(griglia->selectionModel()->selectedRows().isEmpty());
            }
            // The keys choose: Down on the grid selects its first row.
            griglia->setFocus();
            QTest::keyClick(griglia, Qt::Key_Down);
            ASSERT_EQ(w.guida().c.categoriaCorrente, 0);
            const QString prima = griglia->item(0, 1)->text();
            QTest::keyClick(griglia, Qt::Key_Return);
            EXPECT_EQ(u.passo(), 35);
            EXPECT_EQ(w.guida().g.RispostePratica[34].toString(), prima);
        }));
    }
    AgganciDatiPratica::messaggioCategorie = {};
}

// A lire amount typed with decimals is rounded to whole lire, and the box
// says so once, whether it is left with Tab or with Enter (which moves on to
// the next step). The notice is a real modal box, answered with Enter on its
// button: the focus it takes is what could make the box say it again.
TEST_F(FinestraPratica, TheLireRoundingNoticeComesOnceByEnterAndByTab)
{
    const QString avviso = QStringLiteral("Le lire non hanno decimali: importo arrotondato a L. 1.001");
    const Strada vie[] = {strade[0], strade[1]}; // Tab, Enter
    for (const Strada &s : vie) {
        SCOPED_TRACE(s.nome);
        QStringList avvisi;
        usaEsecutore([&](QDialog &d) {
            if (auto *m = qobject_cast<QMessageBox *>(&d))
                avvisi << m->text();
            PremiQuandoAttiva(d, Qt::Key_Return);
            return d.exec();
        });
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            ASSERT_NO_FATAL_FAILURE(u.clicOpzione(QStringLiteral("Lire")));
            ASSERT_TRUE(w.txtCapitale->hasFocus());
            w.txtCapitale->selectAll();
            QTest::keyClicks(w.txtCapitale, QStringLiteral("1000,5"));
            s.esci(w, w.txtCapitale);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(avvisi, QStringList{avviso});
            EXPECT_DOUBLE_EQ(w.guida().c.txtCapitale, 1001.0);
            EXPECT_EQ(u.passo(), s.nome == std::string("Enter") ? 1 : 0);
            avvisi.clear();
            usaEsecutore([this](QDialog &d) { return dialoghi.esegui(d); });
            w.cmdMenu_Nuovo[9]->click();
        }));
    }
}
