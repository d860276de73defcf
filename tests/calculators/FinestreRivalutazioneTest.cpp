// The quick revaluation windows offscreen: opening, a computation that fills
// the result window, refused input with its Italian message.

#include "FixtureCalcolatori.h"
#include "SpiaDialoghi.h"

#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "common/ui/Tasti.h"
#include "platform/sys/Desktop.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "startup/costanti/Costanti.h"

using namespace calcolatori;

namespace
{

struct Fotografia {
    QString lblSomma, lblInteresse, txtRivalutazione, txtRivalutazioneE, txtIntLegSuCapitale,
        txtIntLegSuCapitaleE, txtRivalutazioneEquoCanoneE, lblPercEC;
    int righe = -1;
    QString primaCella;
    bool avvisoVisibile = false;
    QString testo;
};

} // namespace

TEST_F(FixtureCalcolatori, QuickRevaluationWindowComputes)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    SpiaDialoghi spia;
    Fotografia f;
    spia.altro = [&f](QDialog &d) {
        auto *r = qobject_cast<RisultatoRivalutazione *>(&d);
        if (!r)
            return 0;
        d.show();
        f.lblSomma = r->lblSomma->text();
        f.lblInteresse = r->lblInteresse->text();
        f.txtRivalutazione = r->txtRivalutazione->text();
        f.txtRivalutazioneE = r->txtRivalutazioneE->text();
        f.txtIntLegSuCapitale = r->txtIntLegSuCapitale->text();
        f.txtIntLegSuCapitaleE = r->txtIntLegSuCapitaleE->text();
        f.txtRivalutazioneEquoCanoneE = r->txtRivalutazioneEquoCanoneE->text();
        f.lblPercEC = r->lblPercEC->text();
        f.righe = r->grdTassi->rowCount();
        f.primaCella = r->grdTassi->item(0, 0)->text();
        f.avvisoVisibile = !r->lblIndiceNonCorretto->isHidden();
        // The explanatory text goes to the clipboard; "No" opens no editor.
        r->CreaTestoMotivazione();
        f.testo = sys::clipboardText();
        d.close();
        return 0;
    };
    Rivalutazione w;
    w.show();
    w.txtDataInizio->setText(QStringLiteral("15-01-1995"));
    w.txtDataFine->setText(QStringLiteral("15-01-2000"));
    w.optProduttivo[1]->setChecked(true); // interest not on the first day
    w.txtSomma->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(w.txtSomma, QStringLiteral("10000000"));
    EXPECT_EQ(w.txtSommaE->text(), QStringLiteral("5.164,57")); // 10,000,000 / 1936.27
    EXPECT_EQ(w.txtSomma->text(), QStringLiteral("10000000"));  // the field typed in is left alone
    w.cmdMenu_Nuovo[0]->click();
    EXPECT_EQ(f.lblSomma, QStringLiteral("€. 5.164,57 (L. 10.000.000)"));
    EXPECT_EQ(f.lblInteresse, QStringLiteral("Legale"));
    EXPECT_EQ(f.txtRivalutazione, QStringLiteral("1.390.000"));
    EXPECT_EQ(f.txtRivalutazioneE, QStringLiteral("717,88"));
    EXPECT_EQ(f.txtIntLegSuCapitale, QStringLiteral("3.221.918"));
    EXPECT_EQ(f.txtIntLegSuCapitaleE, QStringLiteral("1.663,98"));
    EXPECT_EQ(f.txtRivalutazioneEquoCanoneE, QStringLiteral("5.702,98"));
    EXPECT_EQ(f.lblPercEC, QStringLiteral("(+10,425%)"));
    EXPECT_EQ(f.righe, 3);
    EXPECT_EQ(f.primaCella, QStringLiteral("15-01-1995"));
    EXPECT_FALSE(f.avvisoVisibile);
    EXPECT_TRUE(
        f.testo.startsWith(QStringLiteral("RIVALUTAZIONE\r\n\r\nSulla somma capitale di € 5.164,57")));
    ASSERT_EQ(spia.messaggi.size(), 1); // the question after the text
    EXPECT_TRUE(spia.messaggi[0].startsWith(QStringLiteral("Il testo è stato creato in memoria.")));
    // The input stays for the next computation.
    EXPECT_EQ(TestoCampoData(w.txtDataInizio), QStringLiteral("15-01-1995"));
}

// The result of a quick revaluation on the smallest screen (the test's own,
// 800x600): each row of the rates grid shows its "Dal" and "Al" dates, its
// rate and its days whole, and the grid never scrolls sideways.
TEST_F(FixtureCalcolatori, TheQuickRevaluationsRateGridShowsItsDatesWhole)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    SpiaDialoghi spia;
    QStringList tagliate;
    int righe = 0;
    spia.altro = [&](QDialog &d) {
        auto *r = qobject_cast<RisultatoRivalutazione *>(&d);
        if (!r)
            return 0;
        d.show();
        QApplication::processEvents();
        QTableWidget *g = r->grdTassi;
        righe = g->rowCount();
        // A cell draws its text inside the grid's line and a margin each side.
        const int margine = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        const QFontMetricsF metriche(g->font());
        for (int riga = 0; riga < g->rowCount(); ++riga)
            for (int c = 0; c < g->columnCount(); ++c)
                if (const QTableWidgetItem *it = g->item(riga, c);
                    it && metriche.horizontalAdvance(it->text()) > g->columnWidth(c) - 1 - 2 * margine)
                    tagliate << QStringLiteral("row %1 column %2: %3").arg(riga).arg(c).arg(it->text());
        if (g->horizontalScrollBar()->maximum() > 0)
            tagliate << QStringLiteral("the grid scrolls sideways");
        d.close();
        return 0;
    };
    Rivalutazione w;
    w.show();
    w.txtDataInizio->setText(QStringLiteral("15-01-1995"));
    w.txtDataFine->setText(QStringLiteral("15-01-2000"));
    w.txtSommaE->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(w.txtSommaE, QStringLiteral("10000"));
    w.cmdMenu_Nuovo[0]->click();
    EXPECT_EQ(righe, 3);
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(QLatin1Char('\n')).toStdString();
}

// On 15-12-2026 the cost-of-living index is published up to August 2026
// (103,7); January 2020 reads 102,7. A sum from 15-01-2020 to 15-12-2026
// reads its end index in August: the text for a brief, from either
// calculator's button, names the month of each index read, as the result
// window shows it under the figure.
TEST_F(FixtureCalcolatori, TheTextForABriefNamesTheMonthOfEachIndexRead)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    const QString indici =
        QStringLiteral("(indice iniziale = 102,7 (GEN 2020) - indice finale = 103,7 (AGO 2026) - coefficiente");
    struct Calcolatore {
        const char *nome;
        std::function<std::unique_ptr<FinestraPeriodoSomma>()> apri;
    };
    const Calcolatore calcolatori[] = {
        {"revaluation", [] { return std::make_unique<Rivalutazione>(); }},
        {"devaluation", [] { return std::make_unique<Devalutazione>(nullptr, true); }},
    };
    for (const Calcolatore &c : calcolatori) {
        SCOPED_TRACE(c.nome);
        SpiaDialoghi spia;
        QString periodoFine, testo;
        spia.altro = [&](QDialog &d) {
            auto *r = qobject_cast<FinestraRisultatoIndici *>(&d);
            if (!r)
                return 0;
            d.show();
            periodoFine = r->lblPeriodoFine->text();
            QTest::mouseClick(r->cmdMenu_Nuovo[2], Qt::LeftButton); // "Crea testo-motivazione ..."
            testo = sys::clipboardText();
            d.close();
            return 0;
        };
        const std::unique_ptr<FinestraPeriodoSomma> w = c.apri();
        w->oggi = QDate(2026, 12, 15);
        w->show();
        w->txtDataInizio->setText(QStringLiteral("15-01-2020"));
        w->txtDataFine->setText(QStringLiteral("15-12-2026"));
        w->txtSomma->setFocus();
        QApplication::processEvents();
        w->txtSomma->setText(QStringLiteral("1.000.000"));
        QTest::mouseClick(w->cmdMenu_Nuovo[0], Qt::LeftButton);
        EXPECT_EQ(periodoFine, QStringLiteral("(AGO 2026)"));
        EXPECT_TRUE(testo.contains(indici)) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QStringLiteral("indice finale = 103,7 -")));
    }
}

TEST_F(FixtureCalcolatori, QuickRevaluationRefusesIncompleteInput)
{
    SpiaDialoghi spia;
    bool risultato = false;
    spia.altro = [&risultato](QDialog &d) {
        risultato = risultato || qobject_cast<RisultatoRivalutazione *>(&d);
        return 0;
    };
    Rivalutazione w;
    w.show();
    w.txtSomma->setFocus();
    QApplication::processEvents();
    w.txtSomma->setText(QStringLiteral("1.000"));
    w.Calcola(); // start date empty
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_TRUE(spia.messaggi[0].startsWith(QStringLiteral("I campi sottoindicati sono obbligatori:")));
    EXPECT_FALSE(risultato);
    EXPECT_EQ(w.txtSomma->text(), QStringLiteral("1.000"));

    // Late payment +7 from before 08-08-2002: notice A, nothing computed.
    w.txtDataInizio->setText(QStringLiteral("07-08-2002"));
    w.optInteressi[2]->setChecked(true);
    w.Calcola();
    ASSERT_EQ(spia.messaggi.size(), 2);
    EXPECT_TRUE(spia.messaggi[1].startsWith(QStringLiteral("La data di decorrenza iniziale impostata")));
    EXPECT_FALSE(risultato);
}

TEST_F(FixtureCalcolatori, QuickRevaluationDateChecks)
{
    SpiaDialoghi spia;
    Rivalutazione w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.txtDataInizio->setFocus();
    QApplication::processEvents();
    // Before the first index date: the notice, the field emptied, the focus kept.
    w.txtDataInizio->setText(QStringLiteral("31-12-1956"));
    w.txtDataFine->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi[0],
              QStringLiteral("Date utilizzabili per la rivalutazione\rmonetaria: dal 01-01-1957."));
    EXPECT_EQ(TestoCampoData(w.txtDataInizio), QStringLiteral("  -  -    "));
    EXPECT_TRUE(w.txtDataInizio->hasFocus());

    // 01-01-1976 .. 31-12-2010: the later series are greyed.
    w.txtDataInizio->setText(QStringLiteral("01-01-1976"));
    w.txtDataFine->setFocus(Qt::TabFocusReason);
    w.txtDataFine->setText(QStringLiteral("31-12-2010"));
    w.txtSommaE->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(w.optIndice[2]->isEnabled());
    EXPECT_FALSE(w.optIndice[10]->isEnabled());
    EXPECT_TRUE(w.optIndice[4]->isEnabled());
    EXPECT_TRUE(w.optIndice[5]->isEnabled());

    // An end before the start: the message, the focus back on the end date.
    w.txtDataFine->setFocus(Qt::TabFocusReason);
    w.txtDataFine->setText(QStringLiteral("31-12-1975"));
    w.txtSommaE->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(spia.messaggi.last(),
              QStringLiteral("La data finale del calcolo non può\ressere antecedente alla data iniziale"));
    EXPECT_TRUE(w.txtDataFine->hasFocus());

    // "Convenzionale" enables the rate; "Legale" empties and disables it again.
    w.txtDataFine->setText(QStringLiteral("31-12-2010"));
    w.optInteressi[1]->click();
    EXPECT_TRUE(w.txtIntConv->isEnabled());
    w.txtIntConv->setText(QStringLiteral("5"));
    w.optInteressi[0]->click();
    EXPECT_FALSE(w.txtIntConv->isEnabled());
    EXPECT_TRUE(w.txtIntConv->text().isEmpty());
}

TEST_F(FixtureCalcolatori, StaleIndexBlinksAndEscClosesWithoutChecks)
{
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2020, {100, 101});
    SpiaDialoghi spia;
    bool visto = false;
    spia.altro = [&visto](QDialog &d) {
        auto *r = qobject_cast<RisultatoRivalutazione *>(&d);
        if (!r)
            return 0;
        visto = true;
        EXPECT_FALSE(r->lblIndiceNonCorretto->isHidden());
        EXPECT_TRUE(r->Timer1->isActive());
        EXPECT_EQ(r->Timer1->interval(), 500);
        EXPECT_EQ(r->txtCoeffCorrezione->palette().color(QPalette::Base), lngColoreEvidenziato);
        EXPECT_TRUE(r->lblIndiceNonCorretto->text().contains(QStringLiteral("FEB 2020 = 101")));
        // The first tick leaves the text white, the second hides it.
        EXPECT_FALSE(r->lampeggio());
        QTest::qWait(1100);
        EXPECT_FALSE(r->lampeggio());
        // What the user sees, beat by beat: the text (white on dark red) or
        // nothing, never a red block with no text in it.
        bool testo = false, niente = false;
        for (int i = 0; i < 16; ++i) {
            const QImage img = r->lblIndiceNonCorretto->grab().toImage();
            int rossi = 0, bianchi = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    rossi += c.red() > 150 && c.green() < 60 && c.blue() < 60;
                    bianchi += c.red() > 200 && c.green() > 200 && c.blue() > 200;
                }
            EXPECT_TRUE(rossi == 0 || bianchi > 0) << "beat " << i << ": a red block without its text";
            testo = testo || (rossi > 0 && bianchi > 0);
            niente = niente || rossi == 0;
            QTest::qWait(100);
        }
        EXPECT_TRUE(testo);
        EXPECT_TRUE(niente);
        return 0;
    };
    Rivalutazione w;
    w.show();
    w.txtDataInizio->setText(QStringLiteral("15-01-2020"));
    w.txtDataFine->setText(QStringLiteral("30-06-2020"));
    w.txtSomma->setFocus();
    QApplication::processEvents();
    w.txtSomma->setText(QStringLiteral("1.000.000"));
    w.optInteressi[1]->click();
    w.txtIntConv->setText(QStringLiteral("5"));
    w.Calcola();
    EXPECT_TRUE(visto);

    // Esc closes even with an invalid date in the field, with no message.
    const int messaggi = spia.messaggi.size();
    QApplication::setActiveWindow(&w);
    w.txtDataInizio->setFocus();
    QApplication::processEvents();
    w.txtDataInizio->setText(QStringLiteral("99-99-9999"));
    QTest::keyClick(w.txtDataInizio, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(spia.messaggi.size(), messaggi);
}

TEST_F(FixtureCalcolatori, QuickRevaluationFromACaseGivesTheMainWindowsFigures)
{
    carica({"Tas_Mora"}); // the late-payment history starts on 08-08-2002
    // The open case's working statement, which the quick computation must leave alone.
    db->Execute(QStringLiteral("INSERT INTO Scal (Data, AnticipoE, Causale) VALUES (?, 1234.5, \"Fattura\");"),
                {dao::Variant(QDate(2003, 2, 10))});
    SpiaDialoghi spia;
    spia.pulsante = 0; // "Conferma e Prosegui" on the +8 points notice
    QStringList interessi, periodi;
    Rivalutazione *gemello = nullptr;
    const auto calcola = [&](Rivalutazione &w, const char *inizio) {
        w.txtDataInizio->setText(QString::fromLatin1(inizio));
        w.txtDataFine->setText(QStringLiteral("15-07-2003"));
        w.txtSomma->setText(QStringLiteral("1.000.000"));
        w.optIndice[Posizione(OpzioneNessunaRivalutazione)]->setChecked(true);
        w.optInteressi[4]->setChecked(true);
        w.optProduttivo[1]->setChecked(true);
        w.Calcola();
    };
    spia.altro = [&](QDialog &d) {
        if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d)) {
            interessi << r->txtIntLegSuCapitale->text();
            periodi << QString::number(r->grdTassi->rowCount());
        } else if (auto *w = qobject_cast<Rivalutazione *>(&d)) {
            gemello = w; // the twin of the case window: the user computes in it
            calcola(*w, "01-01-2000");
            calcola(*w, "15-01-2003");
        }
        return 0;
    };
    // From the main window.
    Rivalutazione principale;
    calcola(principale, "01-01-2000");
    calcola(principale, "15-01-2003");
    // From a case window (F11).
    QWidget caso;
    ApriRivalutazioneModale(&caso);
    ASSERT_TRUE(gemello);

    // A start before the history stops, naming its first date, from both windows.
    const QString fermo = QStringLiteral("Il calcolo non è stato eseguito a causa del seguente errore:\r"
                                         "Errore #513 - La tabella dei tassi di mora commerciale inizia il "
                                         "08-08-2002: gli interessi non si possono calcolare da una data anteriore");
    EXPECT_EQ(spia.messaggi.filter(QStringLiteral("Il calcolo non è stato eseguito")), QStringList(2, fermo));
    // A start inside it gives the same figures from both. 1,000,000 lire at
    // the reference rate + 8 from 15-01-2003 to 15-07-2003, interest from the day after:
    //  16-01-2003..30-06-2003  166 days at 2.85 + 8 = 10.85: 1,000,000 × 10.85 / 100 / 365 × 166 = 49,345.205
    //  01-07-2003..15-07-2003   15 days at 2.10 + 8 = 10.10: 1,000,000 × 10.10 / 100 / 365 × 15  =  4,150.685
    //  total 53,495.89 → 53.496 lire
    EXPECT_EQ(interessi, QStringList(2, QStringLiteral("53.496")));
    EXPECT_EQ(periodi, QStringList(2, QStringLiteral("2")));
    // The case's statement is as it was.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Causale FROM Scal;"), dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("Fattura"));
    EXPECT_EQ(righeScal(), 1);
}

// 10.000,00 euro with interest from the first day, as the user types it on
// an archive as a new installation makes it: the first day runs at the rate
// in force on it, never at the rate that starts the next day. The
// computation runs on the lire (10.000,00 € = L. 19.362.700) over a
// 365-day year, 1996 too:
//   legal, 31-12-1996 at 10 % and 01-01-1997 at 5 %:
//     19.362.700 × (10 + 5) / 100 / 365 = 7.957,27 → L. 7.957 = 4,11 €
//     (the start day at 5 % gave 2,74 €)
//   legal, the eve 31-12-1996 alone: 19.362.700 × 10 / 100 / 365 = L. 5.305 = 2,74 €
//   legal, 31-12-2022 at 1,25 % and January 2023 at 5 %:
//     19.362.700 × (1,25 + 31 × 5) / 100 / 365 = 82.888,27 → L. 82.888 = 42,81 €
//     (1,03 € less than the 43,84 € of the start day at 5 %)
//   late payment + 8, 30-06-2023 at 2,50 + 8 and 01-07-2023 at 4,00 + 8:
//     19.362.700 × (10,5 + 12) / 100 / 365 = 11.935,91 → L. 11.936 = 6,16 €
TEST_F(FixtureCalcolatori, AQuickInterestFromTheFirstDayChargesItsOwnRate)
{
    carica({"Tas_Lega", "Tas_Mora"});
    struct Caso {
        const char *nome, *inizio, *fine;
        int interessi; // the option of optInteressi
        const char *lire, *euro;
    };
    const Caso casi[] = {
        {"legal, eve of 1997", "31121996", "01011997", 0, "7.957", "4,11"},
        {"legal, the eve alone", "31121996", "31121996", 0, "5.305", "2,74"},
        {"legal, eve of 2023", "31122022", "31012023", 0, "82.888", "42,81"},
        {"late payment + 8, eve of July 2023", "30062023", "01072023", 4, "11.936", "6,16"},
    };
    const auto scrivi = [](QLineEdit *campo, const char *testo) {
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, QString::fromLatin1(testo));
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        SpiaDialoghi spia;
        spia.pulsante = 0; // "Conferma e Prosegui" on a late-payment notice
        QString lire, euro;
        spia.altro = [&](QDialog &d) {
            if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d)) {
                d.show();
                lire = r->txtIntLegSuCapitale->text();
                euro = r->txtIntLegSuCapitaleE->text();
                d.close();
            }
            return 0;
        };
        Rivalutazione w;
        w.show();
        QApplication::setActiveWindow(&w);
        scrivi(w.txtDataInizio, c.inizio);
        scrivi(w.txtDataFine, c.fine);
        scrivi(w.txtSommaE, "10000");
        EXPECT_EQ(w.txtSomma->text(), QStringLiteral("19.362.700"));
        QTest::mouseClick(w.optIndice[Posizione(OpzioneNessunaRivalutazione)], Qt::LeftButton);
        QTest::mouseClick(w.optInteressi[c.interessi], Qt::LeftButton);
        QTest::mouseClick(w.optProduttivo[0], Qt::LeftButton); // interest on the first day too
        QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton); // "Calcola"
        EXPECT_EQ(lire.toStdString(), c.lire) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
        EXPECT_EQ(euro.toStdString(), c.euro);
    }
}
