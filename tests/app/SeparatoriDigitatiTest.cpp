// Every box where a user types an amount, a rate, an index or a count, and
// every number cell of the movements grid, under one table of figures whose
// points or blanks stand out of their groups of three ("5.5.", "1..5",
// "1.5.", "1.2.3", "12.34.56", "999..."), of one whose blank separates its
// thousands ("12 345"), of one left with a group unfinished ("12 3") and of
// one with a decimal more than the box keeps, typed key by key and pasted.
// A point or a blank out of its place, and a decimal past the box's, is
// refused in words as it comes, and the box keeps what the keys before it
// made; "12 345" is 12.345; a box left unfinished goes back to the figure it
// held and says so. Never a figure with a separator or a digit dropped
// unsaid: 55 for "5.5.", 15 for "1..5", 12 for "12 345", 1,23 for "1,234".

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
#include <QGuiApplication>
#include <QRadioButton>

namespace
{

// What a box keeps and says of a figure with a point or a blank out of its
// groups of three ("5.5.", "1..5", "1.5.", "1.2.3", "12.34.56", "999..."), of
// one with a blank between them ("12 345"), of one left with its group
// unfinished ("12 3") and of one with a decimal past the box's: typed key by
// key, and pasted over "12". Each starts from the box holding 7, as it shows
// it (`sette`). The words, one a refused key:
// M a point or a blank out of its place, R the same in a box of a rate,
// which separates no thousands, N a decimal in a box of whole numbers,
// "D<n>" a decimal past the n the box keeps, T past the limit, "U:<text>"
// the box left with <text> unfinished and back to 7.
struct Esito {
    const char *testo;
    const char *mostrato;
    QStringList parole;
};
struct Separatori {
    const char *sette;
    std::vector<Esito> digitati;
    std::vector<Esito> incollati;
};

// An amount: thousands between groups of three; a point out of them refused.
Separatori sepImporto(const char *marca = "")
{
    static QList<QByteArray> testi;
    const auto t = [&](const char *s) {
        testi << QByteArray(marca) + s;
        return testi.last().constData();
    };
    // "12.34.56": "12.34" is 12,34, its second point refused; the 5 makes
    // "12.345", thousands between groups of three, and the 6 would make a
    // fourth decimal of "12.3456": refused, never dropped unsaid.
    return {t("7,00"),
            {{"5.5.", t("5,50"), {"M"}},
             {"1..5", t("1,50"), {"M"}},
             {"1.5.", t("1,50"), {"M"}},
             {"1.2.3", t("1,23"), {"M"}},
             {"12.34.56", t("12.345,00"), {"M", "D2"}},
             {"999...", t("999,00"), {"M", "M"}},
             {"12 345", t("12.345,00"), {}},
             {"12 3", t("7,00"), {"U:12 3"}},
             {"1,234", t("1,23"), {"D2"}}},
            {{"5.5.", t("12,00"), {"M"}},
             {"1..5", t("12,00"), {"M"}},
             {"1.5.", t("12,00"), {"M"}},
             {"1.2.3", t("12,00"), {"M"}},
             {"12.34.56", t("12,00"), {"M"}},
             {"999...", t("12,00"), {"M"}},
             {"12 345", t("12.345,00"), {}},
             {"12 3", t("7,00"), {"U:12 3"}},
             {"1.234,567", t("12,00"), {"D2"}}}};
}
// Whole lire: the decimals typed before the refused point are rounded off.
Separatori sepLire()
{
    // "12.34.56" types "12.3456", four decimals rounded off: 12.
    return {"7",
            {{"5.5.", "6", {"M"}},
             {"1..5", "2", {"M"}},
             {"1.5.", "2", {"M"}},
             {"1.2.3", "1", {"M"}},
             {"12.34.56", "12", {"M"}},
             {"999...", "999", {"M", "M"}},
             {"12 345", "12.345", {}},
             {"12 3", "7", {"U:12 3"}},
             {"1,23456", "1", {"D4"}}},
            {{"5.5.", "12", {"M"}},
             {"1..5", "12", {"M"}},
             {"1.5.", "12", {"M"}},
             {"1.2.3", "12", {"M"}},
             {"12.34.56", "12", {"M"}},
             {"999...", "12", {"M"}},
             {"12 345", "12.345", {}},
             {"12 3", "7", {"U:12 3"}},
             {"1,23456", "12", {"D4"}}}};
}
// A rate: no thousands, one decimal separator; `fino100`: a box of 0 to
// 100, where the third 9 is already past the limit. Four decimals, or three
// (`tre`), where "12.34.56" makes "12.345" and its 6 is refused.
Separatori sepTasso(bool fino100, bool tre = false)
{
    return {"7,000",
            {{"5.5.", "5,500", {"R"}},
             {"1..5", "1,500", {"R"}},
             {"1.5.", "1,500", {"R"}},
             {"1.2.3", "1,230", {"R"}},
             tre ? Esito{"12.34.56", "12,345", {"R", "D3"}} : Esito{"12.34.56", "12,3456", {"R"}},
             fino100 ? Esito{"999...", "99,000", {"T", "R", "R"}} : Esito{"999...", "999,000", {"R", "R"}},
             {"12 345", "12,000", {"R", "R", "R"}},
             {"12 3", "12,000", {"R"}},
             tre ? Esito{"1,2345", "1,234", {"D3"}} : Esito{"1,23456", "1,2345", {"D4"}}},
            {{"5.5.", "12,000", {"R"}},
             {"1..5", "12,000", {"R"}},
             {"1.5.", "12,000", {"R"}},
             {"1.2.3", "12,000", {"R"}},
             {"12.34.56", "12,000", {"R"}},
             {"999...", "12,000", {"R"}},
             {"12 345", "12,000", {"R"}},
             {"12 3", "12,000", {"R"}},
             tre ? Esito{"1,2345", "12,000", {"D3"}} : Esito{"1,23456", "12,000", {"D4"}}}};
}
// A figure of two decimals under a thousand (an index, a bracket's rate):
// "12 345" is past its limit at its last key, and the box left with
// "12 34" goes back to 7.
Separatori sepSottoMille(bool fino100)
{
    // "12.34.56": the 5 and the 6 would make 12.345 and 12.346, past the limit.
    return {"7,00",
            {{"5.5.", "5,50", {"M"}},
             {"1..5", "1,50", {"M"}},
             {"1.5.", "1,50", {"M"}},
             {"1.2.3", "1,23", {"M"}},
             {"12.34.56", "12,34", {"M", "T", "T"}},
             fino100 ? Esito{"999...", "99,00", {"T", "M", "M"}} : Esito{"999...", "999,00", {"M", "M"}},
             {"12 345", "7,00", {"T", "U:12 34"}},
             {"12 3", "7,00", {"U:12 3"}},
             {"1,234", "1,23", {"D2"}}},
            {{"5.5.", "12,00", {"M"}},
             {"1..5", "12,00", {"M"}},
             {"1.5.", "12,00", {"M"}},
             {"1.2.3", "12,00", {"M"}},
             {"12.34.56", "12,00", {"M"}},
             {"999...", "12,00", {"M"}},
             {"12 345", "12,00", {"T"}},
             {"12 3", "7,00", {"U:12 3"}},
             {"1,234", "12,00", {"D2"}}}};
}
// A count up to 999: every point refused as a decimal.
Separatori sepConteggio()
{
    return {"7",
            {{"5.5.", "55", {"N", "N"}},
             {"1..5", "15", {"N", "N"}},
             {"1.5.", "15", {"N", "N"}},
             {"1.2.3", "123", {"N", "N"}},
             {"12.34.56", "123", {"N", "T", "N", "T", "T"}},
             {"999...", "999", {"N", "N", "N"}},
             {"12 345", "7", {"T", "U:12 34"}},
             {"12 3", "7", {"U:12 3"}}},
            {{"5.5.", "12", {"N"}},
             {"1..5", "12", {"N"}},
             {"1.5.", "12", {"N"}},
             {"1.2.3", "12", {"N"}},
             {"12.34.56", "12", {"N"}},
             {"999...", "12", {"N"}},
             {"12 345", "12", {"T"}},
             {"12 3", "7", {"U:12 3"}}}};
}

// A point or a blank after a first group of 0 ("0.500", "0.918", "0 500"),
// which no one writes for five hundred, beside the decimal comma ("0,500")
// and the decimal point ("0.5"): typed key by key, and pasted over "12". Z
// is the refusal of thousands after a leading 0 in a box that takes
// decimals, "Zi" in a box of whole numbers.
Separatori zeroImporto(const char *marca = "")
{
    static QList<QByteArray> testi;
    const auto t = [&](const char *s) {
        testi << QByteArray(marca) + s;
        return testi.last().constData();
    };
    // "0 " is 0 and a blank after it, which is none of the figure: the
    // digits after it are each refused.
    return {t("7,00"),
            {{"0.500", t("0,50"), {"Z"}},
             {"0.918", t("0,91"), {"Z"}},
             {"0 500", t("0,00"), {"Z", "Z", "Z"}},
             {"0,500", t("0,50"), {"D2"}},
             {"0.5", t("0,50"), {}}},
            {{"0.500", t("12,00"), {"Z"}},
             {"0.918", t("12,00"), {"Z"}},
             {"0 500", t("12,00"), {"Z"}},
             {"0,500", t("12,00"), {"D2"}},
             {"0,5", t("0,50"), {}}}};
}
// Whole lire: what is kept of the decimals typed is rounded off.
Separatori zeroLire()
{
    return {"7",
            {{"0.500", "1", {"Z"}},
             {"0.918", "1", {"Z"}},
             {"0 500", "0", {"Z", "Z", "Z"}},
             {"0,500", "1", {}},
             {"0.5", "1", {}}},
            {{"0.500", "12", {"Z"}},
             {"0.918", "12", {"Z"}},
             {"0 500", "12", {"Z"}},
             {"0,500", "1", {}},
             {"0,5", "1", {}}}};
}
// A rate has no thousands: its point is the decimal point, after a 0 too.
Separatori zeroTasso()
{
    return {"7,000",
            {{"0.500", "0,500", {}},
             {"0.918", "0,918", {}},
             {"0 500", "0,000", {"R", "R", "R"}},
             {"0,500", "0,500", {}},
             {"0.5", "0,500", {}}},
            {{"0.500", "0,500", {}},
             {"0.918", "0,918", {}},
             {"0 500", "12,000", {"R"}},
             {"0,500", "0,500", {}},
             {"0,5", "0,500", {}}}};
}
// An index: two decimals under a thousand.
Separatori zeroSottoMille()
{
    return {"7,00",
            {{"0.500", "0,50", {"Z"}},
             {"0.918", "0,91", {"Z"}},
             {"0 500", "0,00", {"Z", "Z", "Z"}},
             {"0,500", "0,50", {"D2"}},
             {"0.5", "0,50", {}}},
            {{"0.500", "12,00", {"Z"}},
             {"0.918", "12,00", {"Z"}},
             {"0 500", "12,00", {"Z"}},
             {"0,500", "12,00", {"D2"}},
             {"0,5", "0,50", {}}}};
}
// The loan's count of instalments, up to 999: a 0 typed into it is erased
// as it is typed (no instalments is no figure), so that the keys after it
// start the figure, a point refused as a decimal; pasted whole, "0.500" is
// refused, never 500.
Separatori zeroConteggio()
{
    return {"7",
            {{"0.500", "500", {"N"}},
             {"0.918", "918", {"N"}},
             {"0 500", "500", {}},
             {"0,500", "500", {"N"}}},
            {{"0.500", "12", {"Zi"}},
             {"0.918", "12", {"Zi"}},
             {"0 500", "12", {"Zi"}},
             {"0,500", "12", {"N"}}}};
}

class SeparatoriDigitati : public CaselleDigitate
{
  protected:
    // The table of separators on one box (Separatori above); `massimo`
    // the limit a refusal for its size names.
    void provaSeparatori(const char *nome, const Separatori &k, const Strada &s, const char *massimo)
    {
        SCOPED_TRACE(nome);
        const auto parole = [&](const QStringList &codici) {
            QStringList p;
            for (const QString &c : codici) {
                if (c == QLatin1String("M"))
                    p << QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le "
                                        "migliaia solo fra gruppi di tre cifre, come in 1.234.567,89");
                else if (c == QLatin1String("R"))
                    p << QStringLiteral("Il numero inserito non è valido: qui non si separano le migliaia, e i "
                                        "decimali si separano una volta sola, con la virgola o con il punto");
                else if (c == QLatin1String("Z") || c == QLatin1String("Zi"))
                    p << QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le "
                                        "migliaia solo fra gruppi di tre cifre, come in 1.234.567,89, mai "
                                        "dopo uno 0 iniziale") +
                             (c == QLatin1String("Z")
                                  ? QStringLiteral("; i decimali vanno dopo la virgola, come in 0,5")
                                  : QString());
                else if (c == QLatin1String("N"))
                    p << QStringLiteral("Il numero inserito deve essere intero, senza decimali");
                else if (c.startsWith(QLatin1Char('D')))
                    p << QStringLiteral(
                             "Il numero inserito ha troppi decimali: al massimo %1 dopo la virgola")
                             .arg(c.mid(1));
                else if (c == QLatin1String("T"))
                    p << QStringLiteral("Il numero inserito è troppo grande: il massimo è ") +
                             QString::fromUtf8(massimo);
                else
                    p << QStringLiteral("Il numero \"%1\" è incompleto: il punto e lo spazio separano le "
                                        "migliaia solo fra gruppi di tre cifre, come in 1.234.567,89. "
                                        "La casella torna a %2.")
                             .arg(c.mid(2), s.vista ? s.vista(QString::fromUtf8(k.sette))
                                                    : QString::fromUtf8(k.sette));
            }
            return p;
        };
        // The box holding 7 as the program writes it.
        const auto sette = [&] {
            s.metti(QString::fromUtf8(k.sette));
            QCoreApplication::processEvents();
            ASSERT_EQ(s.testo(), QString::fromUtf8(k.sette));
        };
        for (const Esito &e : k.digitati) {
            sette();
            dialoghi.testi.clear();
            s.entra();
            QCoreApplication::processEvents();
            // Each key in its own turn, as a user types them.
            for (const char *t = e.testo; *t; ++t) {
                const char tasto[] = {*t, 0};
                digita(tasto);
                QCoreApplication::processEvents();
            }
            s.esci();
            QCoreApplication::processEvents();
            EXPECT_EQ(s.testo(), QString::fromUtf8(e.mostrato)) << "typed " << e.testo;
            EXPECT_EQ(dialoghi.testi, parole(e.parole)) << "typed " << e.testo;
        }
        for (const Esito &e : k.incollati) {
            sette();
            s.entra();
            digita("12");
            QGuiApplication::clipboard()->setText(QString::fromUtf8(e.testo));
            dialoghi.testi.clear();
            if (auto *l = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                l->selectAll();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            s.esci();
            QCoreApplication::processEvents();
            EXPECT_EQ(s.testo(), QString::fromUtf8(e.mostrato)) << "pasted " << e.testo;
            EXPECT_EQ(dialoghi.testi, parole(e.parole)) << "pasted " << e.testo;
        }
    }
};

TEST_F(SeparatoriDigitati, EveryNumberBoxOfTheCalculators)
{
    {
        Rivalutazione f;
        mostraFinestra(f);
        provaSeparatori("quick revaluation, euro", sepImporto(), casella(f.txtSommaE), "999.999.999.999");
        provaSeparatori("quick revaluation, lire", sepLire(), casella(f.txtSomma), "999.999.999.999");
        // "Convenzionale", clicked on its circle.
        QTest::mouseClick(f.optInteressi[1], Qt::LeftButton, {}, QPoint(8, f.optInteressi[1]->height() / 2));
        ASSERT_TRUE(f.txtIntConv->isEnabled());
        provaSeparatori("quick revaluation, conventional rate", sepTasso(true), casella(f.txtIntConv), "100");
        f.close();
    }
    {
        Devalutazione f;
        mostraFinestra(f);
        provaSeparatori("devaluation, euro", sepImporto(), casella(f.txtSommaE), "999.999.999.999");
        provaSeparatori("devaluation, lire", sepLire(), casella(f.txtSomma), "999.999.999.999");
        f.close();
    }
    {
        Ammortamento f;
        mostraFinestra(f);
        provaSeparatori("loan, euro", sepImporto(), casella(f.txtSommaE), "999.999.999.999");
        provaSeparatori("loan, lire", sepLire(), casella(f.txtSomma), "999.999.999.999");
        provaSeparatori("loan, rate", sepTasso(true), casella(f.txtTasso), "100");
        provaSeparatori("loan, instalment in euro", sepImporto(), casella(f.txtImportoRataE), "999.999.999.999");
        provaSeparatori("loan, instalment in lire", sepLire(), casella(f.txtImportoRata), "999.999.999.999");
        // The number of instalments is typed only where no instalment is.
        f.txtImportoRataE->clear();
        f.txtImportoRata->clear();
        provaSeparatori("loan, number of instalments", sepConteggio(), casella(f.txtRate), "999");
        f.close();
    }
    {
        Conversione f;
        mostraFinestra(f);
        provaSeparatori("converter, lire", sepLire(), casella(f.txtLire), "999.999.999.999");
        provaSeparatori("converter, euro", sepImporto(), casella(f.txtEuro), "999.999.999.999");
        f.close();
    }
}

TEST_F(SeparatoriDigitati, EveryNumberBoxOfTheReferenceTables)
{
    {
        tabelle::AggTasso f(nullptr, nullptr);
        mostraFinestra(f);
        provaSeparatori("rate entry", sepTasso(false), casella(f.txtTasso), "999");
        f.close();
    }
    {
        tabelle::AggTasso_Rend f(nullptr, nullptr);
        mostraFinestra(f);
        provaSeparatori("yield entry, gross", sepTasso(false), casella(f.txtLordo), "999");
        provaSeparatori("yield entry, tax", sepTasso(false), casella(f.txtImposta), "999");
        f.close();
    }
    {
        tabelle::AggUsura f;
        mostraFinestra(f);
        provaSeparatori("usury threshold, least amount", sepImporto(), casella(f.txtImportoMinimo), "999.999.999.999");
        provaSeparatori("usury threshold, greatest amount", sepImporto(), casella(f.txtImportoMassimo), "999.999.999.999");
        provaSeparatori("usury threshold, mean rate", sepTasso(false, true), casella(f.txtTasso), "999");
        provaSeparatori("usury threshold, threshold rate", sepTasso(false), casella(f.txtTassoSoglia), "999");
        f.close();
    }
    {
        tabelle::AggIndiciISTAT f;
        f.intIndice = 0;
        mostraFinestra(f);
        ASSERT_FALSE(f.txtMese[0]->isReadOnly());
        provaSeparatori("index entry", sepSottoMille(false), casella(f.txtMese[0]), "999,99");
        f.close();
    }
}

// The case window's amount and rate steps (the capital "12 345" typed key by
// key is 12.345,00, never 12,00), the band editor and the number cells of
// the movements grid (an amount "12 345" is 12.345,00, never 12,00).
TEST_F(SeparatoriDigitati, EveryNumberBoxOfTheCaseWindow)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        provaSeparatori("step 0, capital", sepImporto("€ "), casella(w.txtCapitale), "999.999.999.999");
        u.scrivi(w.txtCapitale, QStringLiteral("10000"));
        u.avanti();
        provaSeparatori("step 1, costs of the writ", sepImporto("€ "), casella(w.txtPrecetto), "999.999.999.999");
        u.scrivi(w.txtPrecetto, QString());
        u.avanti();
        u.scrivi(w.txtDataInizio, QStringLiteral("01012010"));
        u.avanti();
        u.scrivi(w.txtDataFine, QStringLiteral("31122020"));
        u.avanti();
        u.tassoFisso(QStringLiteral("10"));
        provaSeparatori("step 16, fixed rate", sepTasso(false), casella(u.casella(QStringLiteral("txtTasso1_0"))),
                        "999,9999");
    }));
}

TEST_F(SeparatoriDigitati, EveryNumberBoxOfTheBandEditor)
{
    Scaglioni f(PraticaCorrente.Chiave, false);
    f.ImpostaDatePratica(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"));
    f.Carica();
    mostraFinestra(f);
    QTest::mouseClick(f.optEuro, Qt::LeftButton);
    const auto box = [&](const char *nome) { return f.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
    for (const char *nome : {"txtImportoMinimo1", "txtImportoMassimo1", "txtTasso1"})
        ASSERT_NE(box(nome), nullptr) << nome;
    provaSeparatori("band editor, least amount", sepImporto("€ "), casella(box("txtImportoMinimo1")), "999.999.999.999");
    provaSeparatori("band editor, greatest amount", sepImporto("€ "), casella(box("txtImportoMassimo1")),
                    "9.999.999.999.999,99");
    provaSeparatori("band editor, rate", sepSottoMille(true), casella(box("txtTasso1")), "100");
    f.close();
}

TEST_F(SeparatoriDigitati, EveryNumberCellOfTheMovementsGrid)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        // A new capital, so that the amount keeps its sign out of the way.
        g().setText(2, col::Tipo, QStringLiteral("Nuovo capitale"));
        provaSeparatori("grid, amount", sepImporto(), cella(col::Importo), "999.999.999.999");
        provaSeparatori("grid, creditor rate", sepTasso(false), cella(col::TassoCred), "999,9999");
        provaSeparatori("grid, debtor rate", sepTasso(false), cella(col::TassoDeb), "999,9999");
    }));
}

// "0.500" and "0.918" are no 500 and 918 in a box of any kind that has
// thousands: the case's capital, a lire box, the index entry, a count, an
// amount cell of the movements grid; "0,500" stays a decimal where the box
// takes decimals, and a rate's point stays its decimal point.
TEST_F(SeparatoriDigitati, AFirstGroupOfZeroIsNoThousandsInEveryKindOfBox)
{
    {
        Rivalutazione f;
        mostraFinestra(f);
        provaSeparatori("quick revaluation, euro", zeroImporto(), casella(f.txtSommaE), "999.999.999.999");
        provaSeparatori("quick revaluation, lire", zeroLire(), casella(f.txtSomma), "999.999.999.999");
        f.close();
    }
    {
        Ammortamento f;
        mostraFinestra(f);
        provaSeparatori("loan, rate", zeroTasso(), casella(f.txtTasso), "100");
        f.txtImportoRataE->clear();
        f.txtImportoRata->clear();
        provaSeparatori("loan, number of instalments", zeroConteggio(), casella(f.txtRate), "999");
        f.close();
    }
    {
        tabelle::AggIndiciISTAT f;
        f.intIndice = 0;
        mostraFinestra(f);
        ASSERT_FALSE(f.txtMese[0]->isReadOnly());
        provaSeparatori("index entry", zeroSottoMille(), casella(f.txtMese[0]), "999,99");
        f.close();
    }
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &) {
        provaSeparatori("step 0, capital", zeroImporto("€ "), casella(w.txtCapitale), "999.999.999.999");
    }));
    ASSERT_TRUE(apri(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"), tassiLiberi, [&] {
        g().setActiveCell(2, col::Data);
        scrivi(QStringLiteral("15012015"));
        tasto(Qt::Key_Tab);
        g().setText(2, col::Tipo, QStringLiteral("Nuovo capitale"));
        provaSeparatori("grid, amount", zeroImporto(), cella(col::Importo), "999.999.999.999");
        provaSeparatori("grid, creditor rate", zeroTasso(), cella(col::TassoCred), "999,9999");
    }));
}

} // namespace
