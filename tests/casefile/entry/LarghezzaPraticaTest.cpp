// The case window keeps the size it opened with, on the screen of the run
// (800x600, 1366x768 or 1920x1080) with the program's font, whatever its labels say: a
// Euribor rate's long name wraps beside the periodicity, its tooltip holds it
// whole, and the size saved in "Finestre.ini" at closing is the one the next
// window (the next case, the next start) opens with.

#include "CasoGuidato.h"

#include "casefile/entry/ui/NotaRidotta.h"
#include "common/core/PosizioneFinestre.h"
#include "common/ui/Carattere.h"
#include "platform/grid/SpreadGrid.h"
#include "support/Didascalie.h"

#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace
{

// The user takes `scadenza` in the Euribor options, on both sides when
// `debitore`, with the rule "1° giorno di ogni mese" and the civil year.
struct CasoEuribor {
    const char *nome, *scadenza, *inizio, *fine;
    bool debitore;
    const char *nota; // what the rate's label says after the family
};
void PrintTo(const CasoEuribor &c, std::ostream *os)
{
    *os << c.nome;
}

class LarghezzaPratica : public CasoGuidato, public ::testing::WithParamInterface<CasoEuribor>
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        ASSERT_TRUE(schermoEFontDelProgramma());
        CasoGuidato::SetUp();
        RegistraRisultatiPratica();
        db->BeginTrans();
        CaricaDatiTabella(*db, QStringLiteral("Tas_Euribor365"));
        db->CommitTrans();
        CollegaOpzioniEuribor();
        rispondiOpzioniEuribor([] {
            return SceltaEuribor{QString::fromUtf8(GetParam().scadenza),
                                 QStringLiteral("1° giorno di ogni mese"), QStringLiteral("365 giorni")};
        });
        // "Finestre.ini" in a program folder of the test's own.
        cartella = strCartellaProgramma;
        strCartellaProgramma = dir.path();
        memorizza = bMemorizzaFinestre;
        bMemorizzaFinestre = true;
    }
    void TearDown() override
    {
        strCartellaProgramma = cartella;
        bMemorizzaFinestre = memorizza;
        AgganciDatiPratica::opzioniEuribor = {};
        CasoGuidato::TearDown();
    }
    // Steps 15 to 17 (and 22 to 25 on the debtor side): Euribor.
    std::function<void(int)> euribor(bool debitore)
    {
        return [this, debitore](int p) {
            if (p == 15 || (debitore && p == 23))
                u->clic(p, 1); // "Altri tassi"
            if (p == 16 || (debitore && p == 24))
                u->clic(p, 0); // variable
            if (debitore && p == 22)
                u->clic(22, 0); // a debtor rate applies
            if (p == 17)
                u->lista(false)->setCurrentRow(11);
            if (debitore && p == 25)
                u->lista(true)->setCurrentRow(11);
        };
    }
    QString cartella;
    bool memorizza = true;
};

INSTANTIATE_TEST_SUITE_P(
    Euribor, LarghezzaPratica,
    ::testing::Values(
        CasoEuribor{"ThreeMonthsIn2016", "3 mesi", "01012016", "31122019", false,
                    " (quotazione del 31-12-2015: -0,133%, sostituita dal tasso zero)"},
        CasoEuribor{
            "AMaturityNoLongerPublished", "2 mesi", "01122018", "31012019", false,
            " (ultima quotazione del 30-11-2018, scadenza non più pubblicata: -0,341%, sostituita dal "
            "tasso zero)"},
        CasoEuribor{
            "BothSides", "2 mesi", "01122018", "31012019", true,
            " (ultima quotazione del 30-11-2018, scadenza non più pubblicata: -0,341%, sostituita dal "
            "tasso zero)"}),
    [](const ::testing::TestParamInfo<CasoEuribor> &i) { return std::string(i.param.nome); });

TEST_P(LarghezzaPratica, TheWindowKeepsItsSizeAndSavesIt)
{
    const CasoEuribor &c = GetParam();
    QFile::remove(PercorsoFinestreIni());
    const QRect spazio = QGuiApplication::primaryScreen()->availableGeometry();
    QSize aperta;
    QStringList fuori;
    const auto guarda = [&](const QString &dove) {
        QCoreApplication::processEvents();
        EXPECT_EQ(w->size(), aperta) << dove.toStdString();
        for (const QString &f : fuoriSchermo(w))
            fuori << dove + QStringLiteral(": ") + f;
    };
    const auto passi = euribor(c.debitore);
    ASSERT_TRUE(apri(
        QStringLiteral("100000"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine),
        [&](int p) {
            if (!aperta.isValid())
                aperta = w->size();
            passi(p);
            if (p == 17 || p == 25)
                guarda(QStringLiteral("step %1").arg(p));
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            // The window opened at its default place: 95 % of the screen.
            EXPECT_EQ(aperta.width(), int(spazio.width() * 0.95));
            guarda(QStringLiteral("step 35"));

            w->cmdTab[1]->click();
            ASSERT_EQ(w->schedaCorrente(), 1);
            guarda(QStringLiteral("movements tab"));
            const QString atteso =
                QStringLiteral("Euribor 365/a %1/1° giorno di ogni mese").arg(QString::fromUtf8(c.scadenza));
            for (const char *nome : {"lblTassoApplicato", "lblTassoApplicato_Deb"}) {
                SCOPED_TRACE(nome);
                auto *l = w->findChild<QLabel *>(QString::fromLatin1(nome));
                ASSERT_TRUE(l);
                if (QString::fromLatin1(nome).endsWith(QStringLiteral("_Deb")) && !c.debitore) {
                    EXPECT_EQ(l->toolTip(), l->text());
                    continue;
                }
                EXPECT_TRUE(l->text().startsWith(atteso)) << l->text().toStdString();
                EXPECT_TRUE(l->text().endsWith(QString::fromUtf8(c.nota))) << l->text().toStdString();
                EXPECT_EQ(l->toolTip(), l->text());
            }
            // Shown whole, the rest of the tab too.
            const QStringList tagliate = didascalieTagliate(w);
            EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(QLatin1Char('\n')).toStdString();

            w->cmdTab[2]->click();
            ASSERT_EQ(w->schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            guarda(QStringLiteral("results tab"));
            w->cmdTab[3]->click();
            guarda(QStringLiteral("detail tab"));
            w->cmdTab[4]->click();
            guarda(QStringLiteral("print tab"));
            w->cmdTab[0]->click();
            guarda(QStringLiteral("data-entry tab"));
        }));
    EXPECT_TRUE(fuori.isEmpty()) << fuori.join(QLatin1Char('\n')).toStdString();

    // Closed, it saved the size it opened with; the next case window, as the
    // next start opens it, takes it again.
    EXPECT_EQ(LeggiPosizioneFinestra(QStringLiteral("DatiPratica"), QStringLiteral("Width")),
              float(aperta.width() * TwipsPerPixel));
    EXPECT_EQ(LeggiPosizioneFinestra(QStringLiteral("DatiPratica"), QStringLiteral("Height")),
              float(aperta.height() * TwipsPerPixel));
    nuovaPraticaVuota();
    ASSERT_TRUE(apriPratica([&](DatiPratica &f) {
        EXPECT_EQ(f.size(), aperta);
        EXPECT_LE(f.frameGeometry().width(), spazio.width());
    }));
}

} // namespace

namespace
{

class MisuraPratica : public CasoGuidato
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        ASSERT_TRUE(schermoEFontDelProgramma());
        CasoGuidato::SetUp();
        RegistraRisultatiPratica();
        db->BeginTrans();
        for (const char *t : {"IndiciCostoVita", "Tassi_Originali_BOT", "Rendimento_BOT"})
            CaricaDatiTabella(*db, QString::fromLatin1(t));
        db->CommitTrans();
    }
    // The summary box of the steps' tab: the area that scrolls it.
    QScrollArea *areaRiepilogo() const
    {
        for (auto *g : w->findChildren<QGroupBox *>())
            if (g->title() == QLatin1String(" Riepilogo dei dati inseriti ") && g->parentWidget())
                return qobject_cast<QScrollArea *>(g->parentWidget()->parentWidget());
        return nullptr;
    }
    // Where the window shows it.
    QRect riepilogo() const
    {
        QScrollArea *s = areaRiepilogo();
        return s ? QRect(s->mapTo(w, QPoint(0, 0)), s->size()) : QRect();
    }
};

// A case whose greater damage is measured on the BOT yields, walked step by
// step and through every tab: the window fits the screen it opens on
// (800x600 too) and keeps its size, its captions show whole (the facilitated
// entry of the movements tab too), what scrolls on the results and detail
// tabs never scrolls sideways, and the summary box stays where it opened,
// the yields' step included.
TEST_F(MisuraPratica, AYieldsCaseFitsTheScreenOnEveryStepAndTab)
{
    const QRect spazio = QGuiApplication::primaryScreen()->availableGeometry();
    // On a small screen the steps take every pixel the window has, and a
    // step whose hints wrap to more lines takes a few from the summary box;
    // showing the yields' step never does.
    const bool piccolo = spazio.height() < 700;
    QSize aperta;
    QRect box, primaDelDieci;
    QStringList guasti;
    const auto guarda = [&](const QString &dove, bool conRiepilogo, bool tutto) {
        QCoreApplication::processEvents();
        if (w->size() != aperta)
            guasti << QStringLiteral("%1: the window is %2x%3, it opened at %4x%5")
                          .arg(dove)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(aperta.width())
                          .arg(aperta.height());
        if (conRiepilogo && !piccolo && riepilogo() != box)
            guasti << QStringLiteral("%1: the summary box is at %2,%3 %4x%5, it opened at %6,%7 %8x%9")
                          .arg(dove)
                          .arg(riepilogo().x())
                          .arg(riepilogo().y())
                          .arg(riepilogo().width())
                          .arg(riepilogo().height())
                          .arg(box.x())
                          .arg(box.y())
                          .arg(box.width())
                          .arg(box.height());
        for (const QString &f : fuoriSchermo(w))
            guasti << dove + QStringLiteral(": ") + f;
        if (tutto)
            for (const QString &f : didascalieTagliate(w))
                guasti << dove + QStringLiteral(": ") + f;
        // No box scrolls sideways, the summary box included: scrolled, it
        // hid the step numbers of its left column.
        for (auto *a : w->findChildren<QScrollArea *>())
            if (a->isVisible() &&
                (a->horizontalScrollBar()->maximum() > 0 || a->horizontalScrollBar()->value() > 0))
                guasti << QStringLiteral("%1: a box scrolls sideways").arg(dove);
    };
    int visti = 0;
    ASSERT_TRUE(apri(
        QStringLiteral("36500"), QStringLiteral("01012010"), QStringLiteral("31122012"),
        [&](int p) {
            if (!aperta.isValid()) {
                QCoreApplication::processEvents();
                aperta = w->size();
                box = riepilogo();
            }
            if (p == 6)
                u->clic(6, 3); // the BOT yields
            guarda(QStringLiteral("step %1").arg(p + 1), true, true);
            if (p < 9)
                primaDelDieci = riepilogo();
            else if (p == 9 && riepilogo() != primaDelDieci)
                guasti << QStringLiteral("step 10 moved the summary box");
            ++visti;
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_LE(w->frameGeometry().width(), spazio.width());
            EXPECT_LE(w->frameGeometry().height(), spazio.height());
            guarda(QStringLiteral("the last step"), true, true);
            // Back to the yields' step and on again.
            for (int i = 0; i < 40 && u->passo() > 9; ++i)
                w->cmdMenu_Nuovo[0]->click();
            guarda(QStringLiteral("back at step 10"), true, true);
            CamminaPassi(*u, [](int) {});
            guarda(QStringLiteral("the last step again"), true, true);
            for (int t : {1, 2, 3, 4, 0}) {
                w->cmdTab[size_t(t)]->click();
                EXPECT_EQ(w->schedaCorrente(), t) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                // The captions of the steps' and the movements' tabs.
                guarda(QStringLiteral("tab %1").arg(t + 1), t == 0, t <= 1);
                if (t == 1) {
                    // The grid shows its dates and types whole ("01-01-…" tells no date).
                    SpreadGrid &g = *w->griglia();
                    for (int c : {1, 2}) {
                        const QString testo = g.text(1, c);
                        const int serve = g.fontMetrics().horizontalAdvance(testo) + 8;
                        if (testo.isEmpty() || g.columnWidth(c - 1) < serve)
                            guasti << QStringLiteral(
                                          "movements tab: the cell «%1» is %2 pixels wide, it needs %3")
                                          .arg(testo)
                                          .arg(g.columnWidth(c - 1))
                                          .arg(serve);
                    }
                }
            }
            w->cmdTab[1]->click();
            QCoreApplication::processEvents();
            auto *facilitato = w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"));
            ASSERT_TRUE(facilitato);
            EXPECT_TRUE(facilitato->isVisible());
            EXPECT_GE(facilitato->width(), facilitato->sizeHint().width());
        }));
    EXPECT_GE(visti, 8);
    ASSERT_TRUE(box.isValid());
    EXPECT_TRUE(guasti.isEmpty()) << guasti.join(QLatin1Char('\n')).toStdString();
}

// The movements tab of a legal-rate case from 2010 to 2020 with a new sum
// typed on the eve of each change of the rate (31 December 2010, 2011,
// 2013 to 2019): under the grid the note names the rows whose rate runs from
// the next day. On every screen, 800x600 included, the grid keeps five rows
// in view, before the note and beside it, every caption of the tab shows
// whole (the facilitated entry's too) and the window keeps its size: the
// note takes the room that is left, two lines at least; what it cannot show
// ends with "…" and its tooltip holds it whole. (Before, at 800x600 the note
// left the grid a row or two and cut the facilitated entry's caption.)
TEST_F(MisuraPratica, TheMovementsTabKeepsFiveRowsInViewBesideALongNote)
{
    QSize aperta;
    QStringList guasti;
    const auto guarda = [&](const QString &dove) {
        QCoreApplication::processEvents();
        if (w->size() != aperta)
            guasti << QStringLiteral("%1: the window is %2x%3, it opened at %4x%5")
                          .arg(dove)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(aperta.width())
                          .arg(aperta.height());
        for (const QString &f : fuoriSchermo(w) + didascalieTagliate(w))
            guasti << dove + QStringLiteral(": ") + f;
        const SpreadGrid &g = *w->griglia();
        const int riga = g.rowHeight(0);
        if (g.viewport()->height() < 5 * riga)
            guasti << QStringLiteral("%1: the grid shows %2 pixels of rows %3 high").arg(dove).arg(
                          g.viewport()->height()).arg(riga);
        // Its columns fit the room it has, its vertical scroll bar shown or
        // not: it never scrolls sideways (the delete column cut, the date of
        // a row at the right end shown cut).
        if (g.horizontalScrollBar()->maximum() > 0)
            guasti << QStringLiteral("%1: the grid scrolls sideways by %2 pixels%3")
                          .arg(dove)
                          .arg(g.horizontalScrollBar()->maximum())
                          .arg(g.verticalScrollBar()->isVisible() ? QStringLiteral(", its vertical bar shown")
                                                                  : QString());
        auto *facilitato = w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"));
        if (!facilitato || facilitato->height() < facilitato->sizeHint().height() ||
            facilitato->width() < facilitato->sizeHint().width())
            guasti << dove + QStringLiteral(": the facilitated entry's caption is cut");
    };
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012010"), QStringLiteral("31122020"),
        [&](int) {
            if (!aperta.isValid()) {
                QCoreApplication::processEvents();
                aperta = w->size();
            }
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            w->cmdTab[1]->click();
            ASSERT_EQ(w->schedaCorrente(), 1);
            auto *nota = w->findChild<NotaRidotta *>(QStringLiteral("lblDecorrenzeTassi"));
            ASSERT_TRUE(nota);
            EXPECT_FALSE(nota->isVisible());
            guarda(QStringLiteral("without the note"));

            int r = 2;
            for (const char *d : {"31122010", "31122011", "31122013", "31122014", "31122015", "31122016",
                                  "31122017", "31122018", "31122019"})
                nuovaSomma(r++, QString::fromLatin1(d), QStringLiteral("1000"));
            ASSERT_EQ(w->griglia()->text(10, 1), QStringLiteral("31-12-2019"));
            guarda(QStringLiteral("with the note"));
            // More rows than it shows on a small screen: its vertical scroll
            // bar shows, and the columns still fit beside it.
            for (const char *d : {"15012020", "15022020", "15032020", "15042020", "15052020", "15062020"})
                nuovaSomma(r++, QString::fromLatin1(d), QStringLiteral("1000"));
            if (QGuiApplication::primaryScreen()->size().height() <= 600) {
                ASSERT_TRUE(w->griglia()->verticalScrollBar()->isVisible());
            }
            guarda(QStringLiteral("with more rows than it shows"));
            ASSERT_TRUE(nota->isVisible());
            EXPECT_TRUE(nota->text().contains(QStringLiteral("31-12-2019"))) << nota->text().toStdString();
            // Two lines at least; what it leaves out it says it leaves out,
            // and its tooltip holds the whole text.
            const QStringList mostrate = nota->righeMostrate();
            EXPECT_GE(mostrate.size(), 2);
            EXPECT_GE(nota->height(), mostrate.size() * nota->fontMetrics().lineSpacing());
            if (nota->ridotta()) {
                EXPECT_TRUE(mostrate.last().endsWith(QChar(0x2026))) << mostrate.last().toStdString();
                QHelpEvent aiuto(QEvent::ToolTip, QPoint(5, 5), nota->mapToGlobal(QPoint(5, 5)));
                QCoreApplication::sendEvent(nota, &aiuto);
                EXPECT_EQ(QToolTip::text(), nota->suggerimento());
                EXPECT_TRUE(nota->suggerimento().contains(nota->text().toHtmlEscaped()));
                QToolTip::hideText();
            } else {
                EXPECT_EQ(mostrate.join(QString()).simplified(), nota->text().simplified());
            }
        }));
    EXPECT_TRUE(guasti.isEmpty()) << guasti.join(QLatin1Char('\n')).toStdString();
}

} // namespace
