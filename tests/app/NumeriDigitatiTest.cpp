// Every box where a user types an amount, a rate, an index or a count, and
// every number cell of the movements grid, under one table of typed figures:
// a figure typed with the comma, with the keypad's point and with the main
// keyboard's point, one with three decimals, a sign, and a figure past the
// box's limit, pasted and typed key by key. One rule reads them all: the
// keypad's point is the decimal comma, a box shows what it read in its own
// form once left, a figure past the limit is refused with the words that name
// it however it came and the box keeps what it held. A lire box rounds the
// decimals typed off to whole lire; a rate of a case, which no range limits,
// takes what its form holds; a count takes no decimals. On each screen the
// box also shows its widest figure whole (an amount of 1.000.000.000,00, a
// rate's or an index's largest figure).

#include "CaselleDigitate.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneIndici.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionFrame>

namespace
{

// One box: what it shows once left after each typed figure, the limit its
// refusal names and a figure past it, and the widest figure it must show.
// In the typed keys '.' is the main keyboard's point, '|' the keypad's.
struct Casella {
    const char *nome;
    const char *cinque;      // after "5,5", "5|5" and "5.5"
    const char *treDecimali; // after "2,125" and "2|125"
    const char *puntoTre;    // after "2.125"
    const char *massimo;     // the limit the refusal of a paste names
    const char *oltre;       // a figure past it, pasted
    const char *largo;       // the widest figure, shown whole
};

// The rows of the table, by kind of box.
Casella euro(const char *nome, const char *marca = "")
{
    static QList<QByteArray> testi; // the texts live as long as the test
    const auto t = [&](const char *s) {
        testi << QByteArray(marca) + s;
        return testi.last().constData();
    };
    return {nome,
            t("5,50"),
            t("2,12"),
            t("2.125,00"),
            "999.999.999.999",
            "1.000.000.000.000",
            t("1.000.000.000,00")};
}
// Whole lire: typed decimals are rounded off, halves away from zero.
Casella lire(const char *nome)
{
    return {nome, "6", "2", "2.125", "999.999.999.999", "1.000.000.000.000", "1.936.270.000.000"};
}
Casella tasso(const char *nome, int decimali = 4)
{
    switch (decimali) {
    case 2:
        return {nome, "5,50", "2,12", "2,12", "100", "100,01", "100,00"};
    case 3:
        return {nome, "5,500", "2,125", "2,125", "100", "100,001", "100,000"};
    default:
        return {nome, "5,500", "2,125", "2,125", "100", "100,0001", "100,0000"};
    }
}

// A rate box or cell of a case, which no range limits: what "##0.000"
// holds with its four decimals.
Casella tassoPratica(const char *nome)
{
    return {nome, "5,500", "2,125", "2,125", "999,9999", "1000", "999,9999"};
}

// A rate box of the reference tables: 0 to 999.
Casella tassoTabelle(const char *nome, int decimali = 4)
{
    switch (decimali) {
    case 2:
        return {nome, "5,50", "2,12", "2,12", "999", "999,01", "999,00"};
    case 3:
        return {nome, "5,500", "2,125", "2,125", "999", "999,001", "999,000"};
    default:
        return {nome, "5,500", "2,125", "2,125", "999", "999,0001", "999,0000"};
    }
}

class NumeriDigitati : public CaselleDigitate
{
  protected:
    // The table run on one box.
    void prova(const Casella &c, const Strada &s)
    {
        SCOPED_TRACE(c.nome);
        const auto scritto = [&](const char *tasti) {
            s.entra();
            digita(tasti);
            s.esci();
            QCoreApplication::processEvents();
            return s.testo();
        };
        for (const char *tasti : {"5,5", "5|5", "5.5"}) {
            dialoghi.testi.clear();
            EXPECT_EQ(scritto(tasti), QString::fromUtf8(c.cinque)) << "typed " << tasti;
            EXPECT_TRUE(dialoghi.testi.isEmpty()) << tasti << ": " << dialoghi.testi.join('|').toStdString();
        }
        for (const char *tasti : {"2,125", "2|125"})
            EXPECT_EQ(scritto(tasti), QString::fromUtf8(c.treDecimali)) << "typed " << tasti;
        EXPECT_EQ(scritto("2.125"), QString::fromUtf8(c.puntoTre)) << "typed 2.125";
        // No sign: the minus is dropped.
        EXPECT_EQ(scritto("-5,5"), QString::fromUtf8(c.cinque)) << "typed -5,5";
        // A figure pasted past the limit: refused, said so, the box as it was.
        s.entra();
        digita("12");
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.oltre));
        dialoghi.testi.clear();
        QApplication::focusWidget()->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            e->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialoghi.testi,
                  QStringList{QStringLiteral("Il numero inserito è troppo grande: il massimo è ") +
                              QString::fromUtf8(c.massimo)});
        EXPECT_EQ(s.inModifica(), QStringLiteral("12"));
        s.esci();
        QCoreApplication::processEvents();
        // The same figure typed key by key: its last key is refused with the
        // same words, and the box keeps what the keys before it made.
        const QString oltre = QString::fromUtf8(c.oltre);
        s.entra();
        QCoreApplication::processEvents(); // what entering the box does once it is in
        digita(oltre.chopped(1).toUtf8().constData());
        QCoreApplication::processEvents();
        dialoghi.testi.clear();
        digita(oltre.right(1).toUtf8().constData());
        QCoreApplication::processEvents();
        EXPECT_EQ(dialoghi.testi,
                  QStringList{QStringLiteral("Il numero inserito è troppo grande: il massimo è ") +
                              QString::fromUtf8(c.massimo)})
            << "typed " << c.oltre;
        EXPECT_EQ(s.inModifica(), oltre.chopped(1)) << "typed " << c.oltre;
        s.esci();
        QCoreApplication::processEvents();
        // Its widest figure in view, whole.
        EXPECT_TRUE(s.intero(QString::fromUtf8(c.largo))) << "cut: " << c.largo;
    }

    // A lire box: what it keeps of a figure typed with a decimal comma, a
    // point, ",00" and a half lira; and, where it has one, its euro twin.
    void provaLire(const char *nome, const Strada &s, QLineEdit *euro = nullptr)
    {
        SCOPED_TRACE(nome);
        const struct {
            const char *tasti, *lire, *euro;
        } casi[] = {
            {"1.500.000,00", "1.500.000", "774,69"},
            {"12,5", "13", "0,01"},
            {"100,01", "100", "0,05"},
            {"1000,5", "1.001", "0,52"},
            {"1000|5", "1.001", "0,52"},
            {"1.500.000", "1.500.000", "774,69"},
        };
        for (const auto &c : casi) {
            dialoghi.testi.clear();
            s.entra();
            digita(c.tasti);
            s.esci();
            QCoreApplication::processEvents();
            EXPECT_EQ(s.testo(), QString::fromUtf8(c.lire)) << "typed " << c.tasti;
            if (euro) {
                EXPECT_EQ(euro->text(), QString::fromUtf8(c.euro)) << "typed " << c.tasti;
            }
            EXPECT_TRUE(dialoghi.testi.isEmpty())
                << c.tasti << ": " << dialoghi.testi.join('|').toStdString();
        }
    }

    // A count: whole, up to `massimo`. A decimal comma or point, typed with
    // either key or pasted, is refused in words and the box keeps what it
    // held; a point between groups of three separates thousands.
    void provaConteggio(const char *nome, const Strada &s, const char *massimo)
    {
        SCOPED_TRACE(nome);
        const QString intero = QStringLiteral("Il numero inserito deve essere intero, senza decimali");
        const QString grande =
            QStringLiteral("Il numero inserito è troppo grande: il massimo è ") + QString::fromUtf8(massimo);
        for (const char *tasti : {"1.", "1,", "1|"}) {
            s.entra();
            digita("1");
            dialoghi.testi.clear();
            digita(tasti + 1);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialoghi.testi, QStringList{intero}) << "typed " << tasti;
            EXPECT_EQ(s.inModifica(), QStringLiteral("1")) << "typed " << tasti;
            s.esci();
            QCoreApplication::processEvents();
            EXPECT_EQ(s.testo(), QStringLiteral("1")) << "typed " << tasti;
        }
        const struct {
            const char *incollato;
            QString parole;
        } incollati[] = {{"1.5", intero}, {"1,5", intero}, {"1.500", grande}, {"1000", grande}};
        for (const auto &c : incollati) {
            s.entra();
            digita("12");
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.incollato));
            dialoghi.testi.clear();
            if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                e->selectAll();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialoghi.testi, QStringList{c.parole}) << "pasted " << c.incollato;
            EXPECT_EQ(s.inModifica(), QStringLiteral("12")) << "pasted " << c.incollato;
            s.esci();
            QCoreApplication::processEvents();
        }
        dialoghi.testi.clear();
        s.entra();
        digita("999");
        s.esci();
        QCoreApplication::processEvents();
        EXPECT_EQ(s.testo(), QStringLiteral("999"));
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join('|').toStdString();
        EXPECT_TRUE(s.intero(QString::fromUtf8(massimo)));
    }

    // A rate of a case over 100 %, which no range limits: taken, typed
    // with the comma or without decimals, and shown in its form.
    void provaOltreCento(const char *nome, const Strada &s)
    {
        SCOPED_TRACE(nome);
        for (const auto &[tasti, mostrato] : {std::pair{"150", "150,000"}, std::pair{"122,5", "122,500"},
                                              std::pair{"999,9999", "999,9999"}}) {
            dialoghi.testi.clear();
            s.entra();
            digita(tasti);
            s.esci();
            QCoreApplication::processEvents();
            EXPECT_EQ(s.testo(), QString::fromUtf8(mostrato)) << "typed " << tasti;
            EXPECT_TRUE(dialoghi.testi.isEmpty()) << tasti << ": " << dialoghi.testi.join('|').toStdString();
        }
    }

};

TEST_F(NumeriDigitati, EveryNumberBoxOfTheCalculatorsReadsOneRule)
{
    {
        Rivalutazione f;
        mostraFinestra(f);
        prova(euro("quick revaluation, euro"), casella(f.txtSommaE));
        prova(lire("quick revaluation, lire"), casella(f.txtSomma));
        provaLire("quick revaluation, lire", casella(f.txtSomma), f.txtSommaE);
        // "Convenzionale", clicked on its circle.
        QTest::mouseClick(f.optInteressi[1], Qt::LeftButton, {}, QPoint(8, f.optInteressi[1]->height() / 2));
        ASSERT_TRUE(f.optInteressi[1]->isChecked());
        ASSERT_TRUE(f.txtIntConv->isEnabled());
        prova(tasso("quick revaluation, conventional rate"), casella(f.txtIntConv));
        f.close();
    }
    {
        Devalutazione f;
        mostraFinestra(f);
        prova(euro("devaluation, euro"), casella(f.txtSommaE));
        prova(lire("devaluation, lire"), casella(f.txtSomma));
        provaLire("devaluation, lire", casella(f.txtSomma), f.txtSommaE);
        f.close();
    }
    {
        Ammortamento f;
        mostraFinestra(f);
        prova(euro("loan, euro"), casella(f.txtSommaE));
        prova(lire("loan, lire"), casella(f.txtSomma));
        provaLire("loan, lire", casella(f.txtSomma), f.txtSommaE);
        prova(tasso("loan, rate"), casella(f.txtTasso));
        prova(euro("loan, instalment in euro"), casella(f.txtImportoRataE));
        prova(lire("loan, instalment in lire"), casella(f.txtImportoRata));
        provaLire("loan, instalment in lire", casella(f.txtImportoRata), f.txtImportoRataE);
        f.txtImportoRataE->clear();
        f.txtImportoRata->clear();
        // The number of instalments: a count, without decimals.
        provaConteggio("loan, number of instalments", casella(f.txtRate), "999");
        f.close();
    }
    {
        Conversione f;
        mostraFinestra(f);
        prova(lire("converter, lire"), casella(f.txtLire));
        provaLire("converter, lire", casella(f.txtLire), f.txtEuro);
        prova(euro("converter, euro"), casella(f.txtEuro));
        f.close();
    }
}

TEST_F(NumeriDigitati, EveryNumberBoxOfTheReferenceTablesReadsOneRule)
{
    {
        tabelle::AggTasso f(nullptr, nullptr);
        mostraFinestra(f);
        prova(tassoTabelle("rate entry"), casella(f.txtTasso));
        f.close();
    }
    {
        tabelle::AggTasso_Rend f(nullptr, nullptr);
        mostraFinestra(f);
        prova(tassoTabelle("yield entry, gross"), casella(f.txtLordo));
        prova(tassoTabelle("yield entry, tax"), casella(f.txtImposta));
        f.close();
    }
    {
        tabelle::AggUsura f;
        mostraFinestra(f);
        prova(euro("usury threshold, least amount"), casella(f.txtImportoMinimo));
        prova(euro("usury threshold, greatest amount"), casella(f.txtImportoMassimo));
        prova(tassoTabelle("usury threshold, mean rate", 3), casella(f.txtTasso));
        prova(tassoTabelle("usury threshold, threshold rate"), casella(f.txtTassoSoglia));
        f.close();
    }
    {
        tabelle::AggIndiciISTAT f;
        f.intIndice = 0;
        mostraFinestra(f);
        ASSERT_FALSE(f.txtMese[0]->isReadOnly());
        prova({"index entry", "5,50", "2,12", "2,12", "999,99", "1000", "999,99"}, casella(f.txtMese[0]));
        f.close();
    }
}

// The case window: its amount and rate steps, the band editor and the number
// cells of the movements grid.
TEST_F(NumeriDigitati, EveryNumberBoxOfTheCaseWindowReadsOneRule)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        prova(euro("step 0, capital", "€ "), casella(w.txtCapitale));
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        prova(euro("step 1, costs of the writ", "€ "), casella(w.txtPrecetto));
        u.scrivi(w.txtPrecetto, QString());
        u.avanti();
        u.scrivi(w.txtDataInizio, QStringLiteral("01012010"));
        u.avanti();
        u.scrivi(w.txtDataFine, QStringLiteral("31122020"));
        u.avanti();
        u.tassoFisso(QStringLiteral("10"));
        prova(tassoPratica("step 16, fixed rate"), casella(u.casella(QStringLiteral("txtTasso1_0"))));
        provaOltreCento("step 16, fixed rate", casella(u.casella(QStringLiteral("txtTasso1_0"))));
    }));
}

TEST_F(NumeriDigitati, EveryNumberBoxOfTheBandEditorReadsOneRule)
{
    Scaglioni f(PraticaCorrente.Chiave, false);
    f.ImpostaDatePratica(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"));
    f.Carica();
    mostraFinestra(f);
    QTest::mouseClick(f.optEuro, Qt::LeftButton);
    const auto box = [&](const char *nome) { return f.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
    for (const char *nome : {"txtImportoMinimo1", "txtImportoMassimo1", "txtTasso1"})
        ASSERT_NE(box(nome), nullptr) << nome;
    prova(euro("band editor, least amount", "€ "), casella(box("txtImportoMinimo1")));
    prova({"band editor, greatest amount", "€ 5,50", "€ 2,12", "€ 2.125,00", "9.999.999.999.999,99",
           "10.000.000.000.000", "€ 1.000.000.000,00"},
          casella(box("txtImportoMassimo1")));
    prova(tasso("band editor, rate", 2), casella(box("txtTasso1")));
    f.close();
}

TEST_F(NumeriDigitati, EveryNumberCellOfTheMovementsGridReadsOneRule)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        // A new capital, so that the amount keeps its sign out of the way.
        g().setText(2, col::Tipo, QStringLiteral("Nuovo capitale"));
        prova(euro("grid, amount"), cella(col::Importo));
        prova(tassoPratica("grid, creditor rate"), cella(col::TassoCred));
        prova(tassoPratica("grid, debtor rate"), cella(col::TassoDeb));
        provaOltreCento("grid, creditor rate", cella(col::TassoCred));
        provaOltreCento("grid, debtor rate", cella(col::TassoDeb));
    }));
}

} // namespace
