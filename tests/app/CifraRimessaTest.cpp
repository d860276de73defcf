// What a refusal gives back in the case window. The user types a figure
// unfinished ("12 3") over the one a box or a cell holds and presses a
// command or leaves it: the message names the figure the box or cell goes
// back to as the user sees it there, and where the cursor stays in the box
// that figure is selected, so that the next key starts the figure again:
// "9" then Avanti takes 9,00 into the case, never 159.000,00. The messages
// are real ones, closed by Enter once they are on screen; the keys go to the
// window as the system sends them.

#include "CaselleDigitate.h"

#include "calculators/ui/Calcolatori.h"
#include "common/ui/TastiFunzione.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/TassiUsura.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

namespace
{

// "Il numero "<digitato>" è incompleto …", the box back to `tenuto`.
QString incompleto(const QString &digitato, const QString &tenuto)
{
    return QStringLiteral("Il numero \"%1\" è incompleto: il punto e lo spazio separano le migliaia solo fra "
                          "gruppi di tre cifre, come in 1.234.567,89. La casella torna a %2.")
        .arg(digitato, tenuto);
}

// Closes a message box shown for real once it is the active window: Enter on
// its button, as the user presses it.
void chiudiQuandoAttiva(QMessageBox &m, int tentativi = 500)
{
    QTimer::singleShot(0, &m, [&m, tentativi] {
        if (!m.isActiveWindow() && tentativi > 0) {
            chiudiQuandoAttiva(m, tentativi - 1);
            return;
        }
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco && fuoco->window() == &m ? fuoco : static_cast<QWidget *>(&m), Qt::Key_Return);
    });
}

// Every click an access key started (a button pressed by its letter is
// clicked a moment later, as it shows itself pressed).
void attendiPulsanti()
{
    for (int i = 0; i < 50; ++i) {
        bool premuto = false;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isDown())
                premuto = true;
        if (!premuto)
            break;
        QTest::qWait(10);
    }
    QCoreApplication::processEvents();
}

// The key `k` (with `m`) as the system sends it: to the window the user
// types in, which hands it to the control it last gave the cursor.
void tastoA(QWidget &f, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(f.windowHandle(), Qt::Key(k), m);
    QCoreApplication::processEvents();
    attendiPulsanti();
}
void digitaA(QWidget &f, const char *tasti)
{
    for (const char *t = tasti; *t; ++t) {
        QTest::keyClick(f.windowHandle(), *t);
        QCoreApplication::processEvents();
    }
}
// A click on `w` as the system sends it: to its window first.
void clicA(QWidget &f, QWidget *w, QPoint dove = QPoint(-1, -1))
{
    if (dove == QPoint(-1, -1))
        dove = w->rect().center();
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, w->mapTo(&f, dove));
    QCoreApplication::processEvents();
}

// The window's close box, as the desktop sends it.
void chiudiDalBordo(QWidget &w)
{
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(&w, &e);
}

class CifraRimessa : public CaselleDigitate
{
  protected:
    void SetUp() override
    {
        CaselleDigitate::SetUp();
        // Message boxes run for real; other dialogs as the fixture answers them.
        usaEsecutore([this](QDialog &d) {
            auto *m = qobject_cast<QMessageBox *>(&d);
            if (!m)
                return dialoghi.esegui(d);
            messaggi << m->text();
            QWidget *prima = QApplication::activeWindow();
            chiudiQuandoAttiva(*m);
            const int r = m->exec();
            if (prima && !QApplication::activeWindow())
                QApplication::setActiveWindow(prima); // as the desktop gives the window back
            return r;
        });
    }

    QStringList messaggi;
};

// A road from a box of the case window's steps.
struct Strada {
    const char *nome;
    std::function<void(DatiPratica &, Utente &)> premi;
};
std::vector<Strada> stradePratica()
{
    return {{"Alt+A (Avanti)", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_A, Qt::AltModifier); }},
            {"a click on Avanti", [](DatiPratica &w, Utente &) { clicA(w, w.cmdMenu_Nuovo[1]); }},
            {"Enter", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_Return); }},
            {"Alt+R (Registra)", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_R, Qt::AltModifier); }},
            {"a click on Registra", [](DatiPratica &w, Utente &) { clicA(w, w.cmdMenu_Nuovo[7]); }},
            {"F9 (the index tables)", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_F9); }},
            {"Esc", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_Escape); }},
            {"the window's close box", [](DatiPratica &w, Utente &) { chiudiDalBordo(w); }},
            {"a click on the movements' tab", [](DatiPratica &w, Utente &) { clicA(w, w.cmdTab[1]); }},
            {"Tab", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_Tab); }},
            {"Shift+Tab", [](DatiPratica &w, Utente &) { tastoA(w, Qt::Key_Backtab, Qt::ShiftModifier); }}};
}

// The road a user took: step 1, the gross amount 15.000,00 (step 0, the
// capital 10.000,00), "12 3" typed over it, a command; the message closed
// with OK.
// The box shows the figure it went back to selected: "9" typed then is 9,
// and Avanti takes 9,00 into the case. The same on Tab and Shift+Tab, which
// leave the box no more than a check's refusal lets them.
TEST_F(CifraRimessa, AfterAnUnfinishedFigureOfAStepTheFigurePutBackIsTypedOver)
{
    // The capital typed at step 0: at step 1 one the 9,00 typed later may
    // cover (a gross amount under the capital is refused by the step's rule).
    struct Passo {
        int passo;
        const char *capitale;
        const char *tenuto;
        double figura;
    };
    for (const Passo &p : {Passo{1, "5", "€ 15.000,00", 15000}, Passo{0, "10000", "€ 10.000,00", 10000}}) {
        const std::vector<Strada> strade = stradePratica();
        for (const Strada &strada : strade) {
            SCOPED_TRACE(testing::Message() << "step " << p.passo << ", " << strada.nome);
            nuovaPraticaVuota();
            ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
                u.scrivi(w.txtCapitale, QString::fromUtf8(p.capitale));
                QLineEdit *box = w.txtCapitale;
                if (p.passo == 1) {
                    u.avanti();
                    u.scrivi(w.txtPrecetto, QStringLiteral("15000"));
                    box = w.txtPrecetto;
                }
                clicA(w, box);
                digitaA(w, "12 3");
                ASSERT_EQ(QApplication::focusWidget(), box);
                ASSERT_EQ(box->text(), QStringLiteral("12 3"));
                messaggi.clear();
                strada.premi(w, u);
                QTest::qWait(20);
                const QString tenuto = QString::fromUtf8(p.tenuto);
                ASSERT_EQ(messaggi, QStringList{incompleto(QStringLiteral("12 3"), tenuto)});
                EXPECT_EQ(box->text(), tenuto);
                EXPECT_EQ(u.passo(), p.passo);
                EXPECT_TRUE(w.isVisible());
                // The cursor in the box on every road, the leaving refused
                // as a check refuses it: the box is typed over.
                auto *fuoco = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_EQ(fuoco, box);
                EXPECT_EQ(fuoco->selectedText(), fuoco->text());
                digitaA(w, "9");
                EXPECT_EQ(box->text(), QStringLiteral("9"));
                tastoA(w, Qt::Key_A, Qt::AltModifier);
                EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(p.passo == 0 ? w.guida().c.txtCapitale : w.guida().c.txtPrecetto, 9.0);
                EXPECT_EQ(u.passo(), p.passo + 1);
            }));
        }
    }
}

// A table's entry: the usury threshold's least amount, 1.000,00, "12 3"
// typed over it and the row registered, or the window closed or left: the
// figure put back selected where the cursor stays, "9" typed then is 9.
TEST_F(CifraRimessa, AfterAnUnfinishedFigureOfATableEntryTheFigurePutBackIsTypedOver)
{
    struct StradaTabella {
        const char *nome;
        std::function<void(tabelle::AggUsura &)> premi;
    };
    const StradaTabella strade[] = {
        {"Alt+R (Registra)", [](tabelle::AggUsura &f) { tastoA(f, Qt::Key_R, Qt::AltModifier); }},
        {"a click on Registra", [](tabelle::AggUsura &f) { clicA(f, f.cmdMenu[0]); }},
        {"Enter", [](tabelle::AggUsura &f) { tastoA(f, Qt::Key_Return); }},
        {"the window's close box", [](tabelle::AggUsura &f) { chiudiDalBordo(f); }},
        {"Tab", [](tabelle::AggUsura &f) { tastoA(f, Qt::Key_Tab); }},
        {"Shift+Tab", [](tabelle::AggUsura &f) { tastoA(f, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click into another box", [](tabelle::AggUsura &f) { clicA(f, f.txtImportoMassimo); }},
    };
    for (const StradaTabella &s : strade) {
        SCOPED_TRACE(s.nome);
        tabelle::AggUsura f;
        mostraFinestra(f);
        QLineEdit *box = f.txtImportoMinimo;
        casella(box).metti(QStringLiteral("1.000,00"));
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // the box entered selects its figure
        box->selectAll();
        digitaA(f, "12 3");
        ASSERT_EQ(box->text(), QStringLiteral("12 3"));
        messaggi.clear();
        s.premi(f);
        QTest::qWait(20);
        EXPECT_EQ(messaggi, QStringList{incompleto(QStringLiteral("12 3"), QStringLiteral("1.000,00"))});
        EXPECT_EQ(box->text(), QStringLiteral("1.000,00"));
        EXPECT_TRUE(f.isVisible());
        auto *fuoco = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_EQ(fuoco, box);
        if (fuoco) {
            EXPECT_EQ(fuoco->selectedText(), fuoco->text());
            digitaA(f, "9");
            EXPECT_EQ(fuoco->text(), QStringLiteral("9"));
        }
        EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
        box->clear();
        box->setModified(false);
        f.close();
    }
}

// The movements grid: an amount typed in its cell, the row's kind giving it
// its sign (a payment's is minus), then "3 5" typed over it and a command
// pressed or the cell left. The message names the figure as the cell shows
// it, symbol and sign: "… La casella torna a € -2.000,00." On every road the
// cell is still the one the cursor is on, as a refused date keeps it (Tab,
// Enter and a click on another cell move nowhere, a click on an option of
// the page chooses nothing), and "9" typed there starts the figure again.
TEST_F(CifraRimessa, TheGridSaysTheFigurePutBackAsItsCellShowsIt)
{
    struct Riga {
        const char *tipo;
        const char *mostrata;
        const char *poi; // the cell once "9" is typed over it
    };
    const Riga righe[] = {{"Pagamento", "€ -2.000,00", "-9,00"}, {"Nuovo capitale", "€ 2.000,00", "9,00"}};
    struct StradaGriglia {
        const char *nome;
        std::function<void(DatiPratica &)> premi;
    };
    const StradaGriglia strade[] = {
        {"a click on Registra", [](DatiPratica &w) { clicA(w, w.cmdMenu_Nuovo[7]); }},
        {"Alt+R (Registra)", [](DatiPratica &w) { tastoA(w, Qt::Key_R, Qt::AltModifier); }},
        {"Tab", [](DatiPratica &w) { tastoA(w, Qt::Key_Tab); }},
        {"Shift+Tab", [](DatiPratica &w) { tastoA(w, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Enter", [](DatiPratica &w) { tastoA(w, Qt::Key_Return); }},
        {"a click on the row's Causale",
         [](DatiPratica &w) {
             SpreadGrid &g = *w.griglia();
             clicA(w, g.viewport(), g.visualItemRect(g.item(1, col::Causale - 1)).center());
         }},
        {"a click on an option of the page",
         [](DatiPratica &w) {
             auto *o = w.findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"));
             ASSERT_NE(o, nullptr);
             clicA(w, o, QPoint(8, o->height() / 2));
         }},
    };
    for (const Riga &r : righe)
        for (const StradaGriglia &s : strade) {
            SCOPED_TRACE(std::string(r.tipo) + ", " + s.nome);
            nuovaPraticaVuota();
            ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
                g().setActiveCell(2, col::Data);
                scrivi(QStringLiteral("15012015"));
                tasto(Qt::Key_Tab);
                g().setText(2, col::Tipo, QString::fromUtf8(r.tipo));
                clic(2, col::Importo);
                scrivi(QStringLiteral("2000"));
                tasto(Qt::Key_Tab);
                ASSERT_EQ(g().displayText(2, col::Importo), QString::fromUtf8(r.mostrata));
                clic(2, col::Importo);
                digitaA(*w, "3 5");
                ASSERT_EQ(qobject_cast<QLineEdit *>(QApplication::focusWidget())
                              ? qobject_cast<QLineEdit *>(QApplication::focusWidget())->text()
                              : QString(),
                          QStringLiteral("3 5"));
                messaggi.clear();
                s.premi(*w);
                QTest::qWait(20);
                EXPECT_EQ(messaggi,
                          QStringList{incompleto(QStringLiteral("3 5"), QString::fromUtf8(r.mostrata))});
                EXPECT_EQ(g().displayText(2, col::Importo), QString::fromUtf8(r.mostrata));
                auto *opzione = w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento0"));
                EXPECT_TRUE(opzione && opzione->isChecked());
                EXPECT_EQ(g().activeRow(), 2);
                EXPECT_EQ(g().activeCol(), col::Importo);
                digitaA(*w, "9");
                tastoA(*w, Qt::Key_Tab);
                EXPECT_EQ(g().text(2, col::Importo), QString::fromUtf8(r.poi));
                EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
            }));
        }
}

// F9 (the chooser of index tables) and F11 (the quick revaluation) pressed
// over "3 5" typed in a step's box or in the grid's amount cell, the real
// windows wired to the keys: the words of the unfinished figure, the box or
// cell back to the figure it held, selected where the cursor stays, and no
// window opened over it. "9" typed then replaces the figure, and the same
// key opens its window over the whole figure.
TEST_F(CifraRimessa, AFunctionKeyOpensNoWindowOverAnUnfinishedFigure)
{
    tabelle::RegistraTabelle();
    AgganciDatiPratica::rivalutazioneModale = [](QWidget *w) { ApriRivalutazioneModale(w); };
    struct Tasto {
        const char *nome;
        Qt::Key tasto;
    };
    const Tasto tasti[] = {{"F9", Qt::Key_F9}, {"F11", Qt::Key_F11}};
    for (const Tasto &t : tasti) {
        {
            SCOPED_TRACE(std::string("the capital's box, ") + t.nome);
            nuovaPraticaVuota();
            ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
                u.scrivi(w.txtCapitale, QStringLiteral("10000"));
                clicA(w, w.txtCapitale);
                digitaA(w, "3 5");
                ASSERT_EQ(w.txtCapitale->text(), QStringLiteral("3 5"));
                messaggi.clear();
                dialoghi.testi.clear();
                tastoA(w, t.tasto);
                QTest::qWait(20);
                EXPECT_EQ(messaggi, QStringList{incompleto(QStringLiteral("3 5"), QStringLiteral("€ 10.000,00"))});
                EXPECT_EQ(dialoghi.testi, QStringList()) << "a window opened over the unfinished figure";
                ASSERT_EQ(QApplication::focusWidget(), w.txtCapitale);
                EXPECT_EQ(w.txtCapitale->selectedText(), QStringLiteral("€ 10.000,00"));
                digitaA(w, "9");
                tastoA(w, t.tasto);
                QTest::qWait(20);
                EXPECT_EQ(dialoghi.testi.size(), 1) << "the key opened no window over a whole figure";
                EXPECT_EQ(w.guida().c.txtCapitale, 9.0);
                EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
            }));
        }
        {
            SCOPED_TRACE(std::string("the grid's amount cell, ") + t.nome);
            nuovaPraticaVuota();
            ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
                g().setActiveCell(2, col::Data);
                scrivi(QStringLiteral("15012015"));
                tasto(Qt::Key_Tab);
                g().setText(2, col::Tipo, QStringLiteral("Nuovo capitale"));
                clic(2, col::Importo);
                scrivi(QStringLiteral("2000"));
                tasto(Qt::Key_Tab);
                ASSERT_EQ(g().displayText(2, col::Importo), QStringLiteral("€ 2.000,00"));
                clic(2, col::Importo);
                digitaA(*w, "3 5");
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_TRUE(editor && g().isEditing());
                ASSERT_EQ(editor->text(), QStringLiteral("3 5"));
                messaggi.clear();
                dialoghi.testi.clear();
                tastoA(*w, t.tasto);
                QTest::qWait(20);
                EXPECT_EQ(messaggi, QStringList{incompleto(QStringLiteral("3 5"), QStringLiteral("€ 2.000,00"))});
                EXPECT_EQ(dialoghi.testi, QStringList()) << "a window opened over the unfinished figure";
                EXPECT_EQ(g().text(2, col::Importo), QStringLiteral("2.000,00"));
                EXPECT_EQ(g().activeRow(), 2);
                EXPECT_EQ(g().activeCol(), col::Importo);
                // The cursor on the cell, the cell alone selected: the next
                // key types a figure over the one put back.
                EXPECT_EQ(QApplication::focusWidget(), &g());
                EXPECT_EQ(g().selectedItems(), QList<QTableWidgetItem *>{g().item(1, col::Importo - 1)});
                digitaA(*w, "9");
                tastoA(*w, t.tasto);
                QTest::qWait(20);
                EXPECT_EQ(dialoghi.testi.size(), 1) << "the key opened no window over a whole figure";
                EXPECT_EQ(g().text(2, col::Importo), QStringLiteral("9,00"));
                EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
            }));
        }
    }
    AgganciDatiPratica::rivalutazioneModale = nullptr;
    RegistraSceltaTassiDaVisualizzare({});
    RegistraVisTassoUsura({});
}

// A step's rule refuses the figure typed (the gross amount under the
// capital, a capital of 0): once the message is closed the figure refused is
// selected, whichever command pressed, so that the next key types over it
// ("20000" then Avanti goes on), never after "€ 9" ("€ 95,00", or "Il numero
// inserito ha troppi decimali" for "5" typed after the cents).
TEST_F(CifraRimessa, AFigureAStepRefusesIsSelectedToBeTypedOver)
{
    struct Caso {
        int passo;
        const char *digitato;
        const char *messaggio;
        const char *poi;
        double preso;
    };
    const Caso casi[] = {
        {1, "9", "Il capitale puro non può essere superiore al precetto", "20000", 20000},
        {0, "0", "L'importo deve essere maggiore di 0", "5", 5},
    };
    const std::vector<Strada> strade = {stradePratica()[0], stradePratica()[1], stradePratica()[2]};
    for (const Caso &c : casi)
        for (const Strada &strada : strade) {
            SCOPED_TRACE(testing::Message() << "step " << c.passo << ", " << strada.nome);
            nuovaPraticaVuota();
            ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
                QLineEdit *box = w.txtCapitale;
                if (c.passo == 1) {
                    u.scrivi(w.txtCapitale, QStringLiteral("10000"));
                    u.avanti();
                    box = w.txtPrecetto;
                }
                clicA(w, box);
                box->selectAll();
                digitaA(w, c.digitato);
                messaggi.clear();
                strada.premi(w, u);
                QTest::qWait(20);
                ASSERT_EQ(messaggi, QStringList{QString::fromUtf8(c.messaggio)});
                EXPECT_EQ(u.passo(), c.passo);
                ASSERT_EQ(QApplication::focusWidget(), box);
                EXPECT_FALSE(box->text().isEmpty());
                EXPECT_EQ(box->selectedText(), box->text());
                digitaA(w, c.poi);
                EXPECT_EQ(box->text(), QString::fromUtf8(c.poi));
                tastoA(w, Qt::Key_A, Qt::AltModifier);
                EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(u.passo(), c.passo + 1);
                EXPECT_EQ(c.passo == 0 ? w.guida().c.txtCapitale : w.guida().c.txtPrecetto, c.preso);
            }));
        }
}

// A row the computation cannot take is named as the grid shows it: a
// payment of 2.000,00, typed and left with Tab, then the computation before
// the row's creditor rate was ever reached: the message names "€ -2.000,00", as the
// cell shows it, never "-2.000,00".
TEST_F(CifraRimessa, ARowTheComputationCannotTakeIsNamedAsTheGridShowsIt)
{
    nuovaPraticaVuota();
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        g().setText(2, col::Tipo, QStringLiteral("Pagamento"));
        clic(2, col::Importo);
        scrivi(QStringLiteral("2000"));
        tasto(Qt::Key_Tab);
        ASSERT_EQ(g().displayText(2, col::Importo), QStringLiteral("€ -2.000,00"));
        ASSERT_EQ(g().text(2, col::TassoCred), QString());
        messaggi.clear();
        clicA(*w, w->cmdMenu_Nuovo[11]);
        QTest::qWait(20);
        ASSERT_FALSE(messaggi.isEmpty());
        EXPECT_TRUE(messaggi.first().contains(QStringLiteral("(15-01-2015, Pagamento, € -2.000,00)")))
            << messaggi.join(QLatin1Char('|')).toStdString();
    }));
}

// A movement's date refused: a row dated 15-01-2015, "31022015" typed over
// it and the cell left. The rule empties the cell and opens it again, to be
// typed again; left with no date typed (Esc, Tab, Enter, a click on another
// cell), the row keeps the date it had, never none.
TEST_F(CifraRimessa, ADateTheGridRefusesLeavesTheRowItsDate)
{
    struct StradaData {
        const char *nome;
        std::function<void(DatiPratica &)> premi;
    };
    const StradaData strade[] = {
        {"Esc", [](DatiPratica &w) { tastoA(w, Qt::Key_Escape); }},
        {"Tab", [](DatiPratica &w) { tastoA(w, Qt::Key_Tab); }},
        {"Enter", [](DatiPratica &w) { tastoA(w, Qt::Key_Return); }},
        {"a click on the row's Causale",
         [](DatiPratica &w) {
             SpreadGrid &g = *w.griglia();
             clicA(w, g.viewport(), g.visualItemRect(g.item(1, col::Causale - 1)).center());
         }},
    };
    for (const StradaData &s : strade) {
        SCOPED_TRACE(s.nome);
        nuovaPraticaVuota();
        ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
            g().setActiveCell(2, col::Data);
            scrivi(QStringLiteral("15012015"));
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().text(2, col::Data), QStringLiteral("15-01-2015"));
            clic(2, col::Data);
            digitaA(*w, "31022015");
            messaggi.clear();
            tastoA(*w, Qt::Key_Tab);
            QTest::qWait(20);
            EXPECT_EQ(messaggi, QStringList{QStringLiteral("La data 31-02-2015 è inesistente: febbraio 2015 ha 28 "
                                                           "giorni")});
            // The cell emptied and open again, as the rule has it.
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_TRUE(editor && g().isEditing());
            EXPECT_EQ(g().text(2, col::Data), QString());
            s.premi(*w);
            QTest::qWait(20);
            EXPECT_EQ(g().text(2, col::Data), QStringLiteral("15-01-2015"));
            EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
        }));
    }
}

// A movement's date still being typed ("01-01-" and blanks) when the cell is
// left: the words say the date is incomplete, and the cell gives back the
// date the row held, selected in the cell open again, so that the date typed
// next replaces it.
TEST_F(CifraRimessa, ADateStillBeingTypedInTheGridGoesBackToTheRowsDate)
{
    struct StradaData {
        const char *nome;
        std::function<void(DatiPratica &)> premi;
    };
    const StradaData strade[] = {
        {"Tab", [](DatiPratica &w) { tastoA(w, Qt::Key_Tab); }},
        {"Enter", [](DatiPratica &w) { tastoA(w, Qt::Key_Return); }},
        {"a click on Registra", [](DatiPratica &w) { clicA(w, w.cmdMenu_Nuovo[7]); }},
        {"a click on the row's Causale",
         [](DatiPratica &w) {
             SpreadGrid &g = *w.griglia();
             clicA(w, g.viewport(), g.visualItemRect(g.item(1, col::Causale - 1)).center());
         }},
    };
    for (const StradaData &s : strade) {
        SCOPED_TRACE(s.nome);
        nuovaPraticaVuota();
        ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), [&] {
            g().setActiveCell(2, col::Data);
            scrivi(QStringLiteral("15012015"));
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().text(2, col::Data), QStringLiteral("15-01-2015"));
            clic(2, col::Data);
            digitaA(*w, "0101");
            messaggi.clear();
            s.premi(*w);
            QTest::qWait(20);
            EXPECT_EQ(messaggi, QStringList{QStringLiteral(
                                    "La data \"01-01-\" è incompleta: vanno scritti il giorno, il mese e l'anno, "
                                    "come in 31-12-2015. La casella torna a 15-01-2015.")});
            EXPECT_EQ(g().text(2, col::Data), QStringLiteral("15-01-2015"));
            EXPECT_EQ(g().activeRow(), 2);
            EXPECT_EQ(g().activeCol(), col::Data);
            digitaA(*w, "20022015");
            tastoA(*w, Qt::Key_Tab);
            EXPECT_EQ(g().text(2, col::Data), QStringLiteral("20-02-2015"));
            EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
        }));
    }
}

} // namespace
