// Every box where a user types an amount, a rate, an index or a count, and
// every number cell of the movements grid, under a key refused in words: the
// message takes the focus and gives it back when the user closes it (by
// Enter, or by a click on OK), and the box is then as it was before the
// refused key, its text, its cursor, nothing selected, so that the next key
// goes on from where the user was: "2.5", "." refused, "1" is "2.51", never
// "1" typed over a figure put in its form and selected. The same under a
// figure refused as too large. Entering a box by Tab, by Shift+Tab or by a
// click still selects its figure, and leaving it still shows the figure in
// its form.

#include "CaselleDigitate.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneIndici.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace
{

enum class Chiusura { Invio, Clic };

// One refusal: `prima` typed key by key (`^` is Home), `rifiutato` refused
// in words (the code of its words: M a point out of its groups, R the same
// in a rate's box, N a decimal in a count, T past the limit), then `poi`
// (`<` is Backspace); the box then holds `digitato` and, once left,
// shows `mostrato`.
struct Rifiuto {
    const char *prima;
    const char *rifiutato;
    char parole;
    const char *poi;
    const char *digitato;
    const char *mostrato;
};
using Rifiuti = std::vector<Rifiuto>;

// An amount of two decimals, up to 999.999.999.999 (`marca`: the mark the
// box shows its figure with).
Rifiuti rifImporto(const char *marca = "")
{
    static QList<QByteArray> testi;
    const auto t = [&](const char *s) {
        testi << QByteArray(marca) + s;
        return testi.last().constData();
    };
    return {{"2.5", ".", 'M', "1", "2.51", t("2,51")},
            {"2.5^", ".", 'M', "1", "12.5", t("12,50")},
            {"100000000000", "0", 'T', ",5", "100000000000,5", t("100.000.000.000,50")}};
}
// Whole lire: the decimals typed are rounded off once the box is left
// (2,51 is 3 lire, 12,5 is 13, 100.000.000.000,4 is 100.000.000.000).
Rifiuti rifLire()
{
    return {{"2.5", ".", 'M', "1", "2.51", "3"},
            {"2.5^", ".", 'M', "1", "12.5", "13"},
            {"100000000000", "0", 'T', ",4", "100000000000,4", "100.000.000.000"}};
}
// A rate of three decimals up to `massimo` (100 or 999): the point is its
// decimal separator, once.
Rifiuti rifTasso(int massimo)
{
    if (massimo == 100)
        return {{"2.5", ".", 'R', "1", "2.51", "2,510"},
                {"2.5^", ".", 'R', "1", "12.5", "12,500"},
                {"100", "1", 'T', ",0", "100,0", "100,000"}};
    return {{"2.5", ".", 'R', "1", "2.51", "2,510"},
            {"2.5^", ".", 'R', "1", "12.5", "12,500"},
            {"100", "0", 'T', ",5", "100,5", "100,500"}};
}
// A figure of two decimals under a thousand (an index; a bracket's rate up
// to 100).
Rifiuti rifSottoMille(int massimo)
{
    return {{"2.5", ".", 'M', "1", "2.51", "2,51"},
            {"2.5^", ".", 'M', "1", "12.5", "12,50"},
            massimo == 100 ? Rifiuto{"100", "1", 'T', ",0", "100,0", "100,00"}
                           : Rifiuto{"100", "0", 'T', ",5", "100,5", "100,50"}};
}
// A count up to 999: Backspace takes off the last digit, never the whole.
Rifiuti rifConteggio()
{
    return {{"25", ",", 'N', "1", "251", "251"},
            {"25^", ",", 'N', "1", "125", "125"},
            {"100", "0", 'T', "<", "10", "10"}};
}

// Types `tasti` into the widget with the focus, each key in its own turn.
void batti(const char *tasti)
{
    for (const char *t = tasti; *t; ++t) {
        QWidget *w = QApplication::focusWidget();
        if (*t == '^')
            QTest::keyClick(w, Qt::Key_Home);
        else if (*t == '<')
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            QTest::keyClick(w, *t);
        QCoreApplication::processEvents();
    }
}

// Closes a message box shown for real once it is the active window, as the
// user does: Enter on its button with the focus, or a click on OK.
void chiudiQuandoAttiva(QMessageBox &m, Chiusura c, int tentativi = 500)
{
    QTimer::singleShot(0, &m, [&m, c, tentativi] {
        if (!m.isActiveWindow() && tentativi > 0) {
            chiudiQuandoAttiva(m, c, tentativi - 1);
            return;
        }
        if (c == Chiusura::Invio) {
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == &m ? fuoco : static_cast<QWidget *>(&m),
                            Qt::Key_Return);
        } else {
            QTest::mouseClick(m.button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
}

class RifiutoSenzaUscita : public CaselleDigitate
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
            QWidget *finestra = QApplication::activeWindow();
            chiudiQuandoAttiva(*m, chiusura);
            const int r = m->exec();
            if (finestra)
                QApplication::setActiveWindow(finestra); // as the desktop gives the window back
            return r;
        });
    }

    QString parole(char codice, const char *massimo) const
    {
        switch (codice) {
        case 'M':
            return QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le "
                                  "migliaia solo fra gruppi di tre cifre, come in 1.234.567,89");
        case 'R':
            return QStringLiteral("Il numero inserito non è valido: qui non si separano le migliaia, e i "
                                  "decimali si separano una volta sola, con la virgola o con il punto");
        case 'N':
            return QStringLiteral("Il numero inserito deve essere intero, senza decimali");
        default:
            return QStringLiteral("Il numero inserito è troppo grande: il massimo è ") +
                   QString::fromUtf8(massimo);
        }
    }

    // Each refusal of `rifiuti` on one box, its message closed by Enter and
    // by a click; then the box entered by Tab, Shift+Tab and a click (a box
    // of a window, not a cell).
    void prova(const char *nome, const Rifiuti &rifiuti, const Strada &s, const char *massimo,
               QLineEdit *casella = nullptr, bool tab = true)
    {
        SCOPED_TRACE(nome);
        for (const Rifiuto &r : rifiuti)
            for (Chiusura c : {Chiusura::Invio, Chiusura::Clic}) {
                SCOPED_TRACE(std::string(r.prima) + r.rifiutato +
                             (c == Chiusura::Invio ? ", Enter" : ", click"));
                chiusura = c;
                s.entra();
                QCoreApplication::processEvents();
                batti(r.prima);
                auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_NE(e, nullptr);
                const QString testo = e->text();
                const int cursore = e->cursorPosition();
                messaggi.clear();
                batti(r.rifiutato);
                QCoreApplication::processEvents();
                EXPECT_EQ(messaggi, QStringList{parole(r.parole, massimo)});
                // Behind the message and after it, the box as it was.
                EXPECT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(e->text(), testo);
                EXPECT_EQ(e->cursorPosition(), cursore);
                EXPECT_EQ(e->selectedText(), QString());
                batti(r.poi);
                EXPECT_EQ(s.inModifica(), QString::fromUtf8(r.digitato));
                s.esci();
                QCoreApplication::processEvents();
                EXPECT_EQ(s.testo(), QString::fromUtf8(r.mostrato));
            }
        if (!casella)
            return;
        // A real entry selects the figure the box shows: by Tab from the
        // control before it, by Shift+Tab from the one after it, by a click.
        const auto entra = [&](const char *via, QWidget *da, int tasto) {
            ASSERT_NE(da, nullptr) << via;
            da->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (tasto)
                QTest::keyClick(da, Qt::Key(tasto),
                                tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            else
                QTest::mouseClick(casella, Qt::LeftButton, {}, QPoint(4, casella->height() / 2));
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), casella) << via;
            EXPECT_FALSE(casella->text().isEmpty()) << via;
            EXPECT_EQ(casella->selectedText(), casella->text()) << via;
        };
        if (tab)
            entra("Tab", vicino(casella, false), Qt::Key_Tab);
        entra("Shift+Tab", vicino(casella, true), Qt::Key_Backtab);
        entra("click", vicino(casella, false), 0);
    }
    // The control after (`avanti`) or before `w` in its window's Tab order.
    static QWidget *vicino(QWidget *w, bool avanti)
    {
        for (QWidget *v = avanti ? w->nextInFocusChain() : w->previousInFocusChain(); v && v != w;
             v = avanti ? v->nextInFocusChain() : v->previousInFocusChain())
            if (v->window() == w->window() && v->isVisible() && v->isEnabled() &&
                (v->focusPolicy() & Qt::TabFocus) && !v->focusProxy())
                return v;
        return nullptr;
    }
    // `tab`: Tab reaches the box from the control before it (the loan
    // plan's euro sum is passed over: Tab from its lire twin goes on to the rate).
    void prova(const char *nome, const Rifiuti &rifiuti, QLineEdit *e, const char *massimo, bool tab = true)
    {
        prova(nome, rifiuti, casella(e), massimo, e, tab);
    }

    QStringList messaggi;
    Chiusura chiusura = Chiusura::Invio;
};

TEST_F(RifiutoSenzaUscita, EveryNumberBoxOfTheCalculators)
{
    {
        Rivalutazione f;
        mostraFinestra(f);
        prova("quick revaluation, euro", rifImporto(), f.txtSommaE, "999.999.999.999");
        prova("quick revaluation, lire", rifLire(), f.txtSomma, "999.999.999.999");
        QTest::mouseClick(f.optInteressi[1], Qt::LeftButton, {}, QPoint(8, f.optInteressi[1]->height() / 2));
        ASSERT_TRUE(f.txtIntConv->isEnabled());
        prova("quick revaluation, conventional rate", rifTasso(100), f.txtIntConv, "100");
        f.close();
    }
    {
        Devalutazione f;
        mostraFinestra(f);
        prova("devaluation, euro", rifImporto(), f.txtSommaE, "999.999.999.999");
        prova("devaluation, lire", rifLire(), f.txtSomma, "999.999.999.999");
        f.close();
    }
    {
        Conversione f;
        mostraFinestra(f);
        prova("converter, lire", rifLire(), f.txtLire, "999.999.999.999");
        prova("converter, euro", rifImporto(), f.txtEuro, "999.999.999.999");
        f.close();
    }
}

TEST_F(RifiutoSenzaUscita, EveryNumberBoxOfTheLoanPlan)
{
    Ammortamento f;
    mostraFinestra(f);
    prova("loan, euro", rifImporto(), f.txtSommaE, "999.999.999.999", false);
    prova("loan, lire", rifLire(), f.txtSomma, "999.999.999.999");
    prova("loan, rate", rifTasso(100), f.txtTasso, "100");
    prova("loan, instalment in euro", rifImporto(), f.txtImportoRataE, "999.999.999.999");
    prova("loan, instalment in lire", rifLire(), f.txtImportoRata, "999.999.999.999");
    // The number of instalments is typed only where no instalment is.
    f.txtImportoRataE->clear();
    f.txtImportoRata->clear();
    prova("loan, number of instalments", rifConteggio(), f.txtRate, "999");
    f.close();
}

TEST_F(RifiutoSenzaUscita, EveryEntryWindowOfTheReferenceTables)
{
    {
        tabelle::AggTasso f(nullptr, nullptr);
        mostraFinestra(f);
        prova("rate entry", rifTasso(999), f.txtTasso, "999");
        f.close();
    }
    {
        tabelle::AggTasso_Rend f(nullptr, nullptr);
        mostraFinestra(f);
        prova("yield entry, gross", rifTasso(999), f.txtLordo, "999");
        prova("yield entry, tax", rifTasso(999), f.txtImposta, "999");
        f.close();
    }
    {
        tabelle::AggUsura f;
        mostraFinestra(f);
        prova("usury threshold, least amount", rifImporto(), f.txtImportoMinimo, "999.999.999.999");
        prova("usury threshold, greatest amount", rifImporto(), f.txtImportoMassimo, "999.999.999.999");
        prova("usury threshold, mean rate", rifTasso(999), f.txtTasso, "999");
        prova("usury threshold, threshold rate", rifTasso(999), f.txtTassoSoglia, "999");
        f.close();
    }
    {
        tabelle::AggIndiciISTAT f;
        f.intIndice = 0;
        mostraFinestra(f);
        ASSERT_FALSE(f.txtMese[0]->isReadOnly());
        prova("index entry", rifSottoMille(999), f.txtMese[0], "999,99");
        f.close();
    }
}

TEST_F(RifiutoSenzaUscita, EveryNumberBoxOfTheBandEditor)
{
    Scaglioni f(PraticaCorrente.Chiave, false);
    f.ImpostaDatePratica(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"));
    f.Carica();
    mostraFinestra(f);
    QTest::mouseClick(f.optEuro, Qt::LeftButton);
    const auto box = [&](const char *nome) { return f.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
    for (const char *nome : {"txtImportoMinimo1", "txtImportoMassimo1", "txtTasso1"})
        ASSERT_NE(box(nome), nullptr) << nome;
    prova("band editor, least amount", rifImporto("€ "), box("txtImportoMinimo1"), "999.999.999.999");
    Rifiuti massimo = rifImporto("€ ");
    massimo.back() = {"1000000000000", "0", 'T', ",5", "1000000000000,5", "€ 1.000.000.000.000,50"};
    prova("band editor, greatest amount", massimo, box("txtImportoMassimo1"), "9.999.999.999.999,99");
    prova("band editor, rate", rifSottoMille(100), box("txtTasso1"), "100");
    f.close();
}

// The case window: the amount and rate boxes of its steps, and the number
// cells of its movements grid, whose editor stays open behind the message.
TEST_F(RifiutoSenzaUscita, EveryNumberBoxAndCellOfTheCaseWindow)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        prova("step 0, capital", rifImporto("€ "), w.txtCapitale, "999.999.999.999");
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        prova("step 1, costs of the writ", rifImporto("€ "), w.txtPrecetto, "999.999.999.999");
        u.scrivi(w.txtPrecetto, QString());
        u.avanti();
        u.scrivi(w.txtDataInizio, QStringLiteral("01012010"));
        u.avanti();
        u.scrivi(w.txtDataFine, QStringLiteral("31122020"));
        u.avanti();
        u.tassoFisso(QStringLiteral("10"));
        prova("step 16, fixed rate", rifTasso(999), u.casella(QStringLiteral("txtTasso1_0")), "999,9999");
    }));
    nuovaPraticaVuota();
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        g().setText(2, col::Tipo, QStringLiteral("Nuovo capitale"));
        prova("grid, amount", rifImporto(), cella(col::Importo), "999.999.999.999");
        prova("grid, creditor rate", rifTasso(999), cella(col::TassoCred), "999,9999");
        prova("grid, debtor rate", rifTasso(999), cella(col::TassoDeb), "999,9999");
    }));
}

} // namespace
