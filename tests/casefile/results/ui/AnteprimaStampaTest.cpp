/*
 * Drives the preview window through its life: running a layout, paging, zooming, exporting,
 * copying, printing and finding its place on the screen. Dialogs are answered by a function given
 * to ImpostaEsecutoreDialoghi, which receives the QDialog, works its controls and returns its
 * result. Ambiente gives each test its own program folder and settings file, and Prova supplies a
 * layout that numbers its runs, so the text on screen or in a file tells which run wrote it. A
 * test that builds the window itself and needs pages calls Carica() first, because construction
 * alone runs no layout.
 */
#include "casefile/results/ui/AnteprimaStampa.h"
#include "casefile/results/ui/SalvaFile.h"
#include "common/core/PosizioneFinestre.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/msgform.h"
#include "platform/sys/Desktop.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A program folder of its own for every test (Finestre.ini, exports).
class Ambiente : public ::testing::Test
{
  protected:
    // These globals are set before a window is built, because the export folder is derived from
    // strCartellaProgramma. Prospetti/Esportati is created here, since the save tests expect the
    // dialog to open in it.
    void SetUp() override
    {
        strCartellaProgramma = dir.path();
        strTitoloMessaggi = QStringLiteral("Vestro Zuzovirez e Rivalutazione");
        QDir().mkpath(dir.file(QStringLiteral("Prospetti/Esportati")));
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
    }
    // Runs after the test body has ended. The dialog function often holds locals of that body by
    // reference, so it must not stay installed. bMemorizzaFinestre and the conversion handler are
    // not reset here: a test that sets them has to undo it.
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        sys::setSettingsFile(QString());
        strCartellaProgramma.clear();
    }
    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    TempDir dir;
};

// A layout that follows the window's contract, with `pagine` pages whose
// first line tells how many times it ran.
struct Prova {
    int pagine = 3;
    int esecuzioni = 0;
    // Makes the layout throw once the document is started and its first line written, so the
    // window is left with a half-built document to recover from.
    bool fallisci = false;
    // The returned function keeps a pointer to this Prova, which must therefore outlive the
    // window. It reads pagine and fallisci at each run, so a test can change them after loading
    // and affect only the next run.
    AnteprimaStampa::Layout layout()
    {
        return [this](AnteprimaStampa &f) {
            ++esecuzioni;
            print::Document &doc = f.documento();
            doc.startDoc();
            doc.paragraph(QStringLiteral("Esecuzione %1").arg(esecuzioni));
            // Leaves before endDoc() and ConcludiPreparazione(), so neither of them happens on
            // this path.
            if (fallisci)
                throw std::runtime_error("indice mancante");
            for (int p = 2; p <= pagine; ++p) {
                doc.newPage();
                doc.paragraph(QStringLiteral("Pagina %1").arg(p));
            }
            // The closing order is part of the contract: end the document, clear its export file,
            // and only then tell the window that the preparation is over.
            doc.endDoc();
            doc.setExportFile(QString());
            f.ConcludiPreparazione();
        };
    }
};

// "StampaProva" is also the name under which the geometry tests store and read the window's place.
// "Prova " begins the proposed file name, and with the help context 0 F1 does nothing. The two
// flags choose printing by page range and exporting around a kept copy.
ImpostazioniAnteprima impostazioni(bool intervallo = false, bool copia = false)
{
    return {QStringLiteral("StampaProva"),
            QStringLiteral("Prova"),
            QStringLiteral("Prova "),
            0,
            intervallo,
            copia};
}

// Counts the page objects in the raw bytes. The last character class skips "/Type /Pages", the
// node that groups the pages, which would add one too many. It relies on page dictionaries being
// written uncompressed. A file that cannot be opened gives -1, to keep it apart from a file with
// no pages.
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

TEST_F(Ambiente, LoadingBuildsTheDocumentAndShowsPageOneAtPageWidth)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    // Before Carica() the zoom list already has its nine entries, but none is chosen and the page
    // numbers are unknown.
    EXPECT_EQ(f.lblPagina->text(), QStringLiteral("Pagina ? di ?"));
    EXPECT_EQ(f.cboZoom->currentIndex(), -1);
    EXPECT_EQ(f.cboZoom->count(), 9);
    f.Carica();
    // Loading runs the layout exactly once. A second run would go unnoticed on screen but would
    // shift the run numbers that the export tests rely on.
    EXPECT_EQ(prova.esecuzioni, 1);
    EXPECT_EQ(f.intPaginaCorrente(), 1);
    EXPECT_EQ(f.lblPagina->text(), QStringLiteral("Pagina 1 di 3"));
    EXPECT_EQ(f.cboZoom->currentIndex(), 1);
    EXPECT_EQ(f.vp->zoomMode(), print::PreviewWidget::PageWidth);
    EXPECT_EQ(f.objectName(), QStringLiteral("StampaProva"));
}

TEST_F(Ambiente, NavigationOnOneAndOnSeveralPages)
{
    Prova prova;
    prova.pagine = 1;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    for (QPushButton *b : {f.cmdPrimo, f.cmdPrecedente, f.cmdSuccessivo, f.cmdUltimo}) {
        // Emptied so that the check below fails if a button that has no page to go to skips the
        // label.
        f.lblPagina->clear();
        b->click();
        EXPECT_EQ(f.intPaginaCorrente(), 1);
        EXPECT_EQ(f.vp->previewPage(), 1);
        EXPECT_EQ(f.lblPagina->text(), QStringLiteral("Pagina 1 di 1")) << "the label is always rewritten";
    }

    Prova tre;
    AnteprimaStampa g(impostazioni(), tre.layout(), nullptr, print::fixedMeasurer());
    g.Carica();
    g.cmdUltimo->click();
    EXPECT_EQ(g.vp->previewPage(), 3);
    // Already on page 3 of 3: the button must stay there, neither passing the end nor going round
    // to page 1. The same is checked at the other end with cmdPrecedente on page 1.
    g.cmdSuccessivo->click();
    EXPECT_EQ(g.intPaginaCorrente(), 3);
    g.cmdPrecedente->click();
    EXPECT_EQ(g.lblPagina->text(), QStringLiteral("Pagina 2 di 3"));
    g.cmdPrimo->click();
    g.cmdPrecedente->click();
    EXPECT_EQ(g.vp->previewPage(), 1);

    // A page turned inside the preview is followed by the label and the buttons.
    g.show();
    // The page is turned by the preview widget and not by a button, so the window has to learn of
    // it: two steps from page 1 lead to page 3.
    QTest::keyClick(g.vp, Qt::Key_PageDown);
    QTest::keyClick(g.vp, Qt::Key_PageDown);
    EXPECT_EQ(g.intPaginaCorrente(), 3);
    EXPECT_EQ(g.lblPagina->text(), QStringLiteral("Pagina 3 di 3"));
    // Must start from the page the keys reached, 3, and go to 2. Had the window kept its own count
    // at 1, the preview would end on page 1.
    g.cmdPrecedente->click();
    EXPECT_EQ(g.vp->previewPage(), 2);
}

TEST_F(Ambiente, ZoomList)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    using P = print::PreviewWidget;
    // percento 0 marks the modes without a percentage of their own; for these only the mode is
    // compared.
    struct Caso {
        int indice;
        P::ZoomMode modo;
        double percento;
    } casi[] = {{0, P::WholePage, 0},   {1, P::PageWidth, 0},    {2, P::TwoPages, 0},
                {3, P::Thumbnails, 0},  {4, P::Percentage, 150}, {5, P::Percentage, 100},
                {6, P::Percentage, 75}, {7, P::Percentage, 50},  {8, P::Percentage, 25}};
    for (const Caso &c : casi) {
        f.Zoom(c.indice);
        EXPECT_EQ(f.vp->zoomMode(), c.modo) << c.indice;
        if (c.percento > 0) {
            EXPECT_EQ(f.vp->zoom(), c.percento);
        }
    }
    f.Zoom(8);
    f.Zoom(3); // thumbnails leave the percentage alone
    EXPECT_EQ(f.vp->zoom(), 25);
    f.Zoom(-1);
    EXPECT_EQ(f.vp->zoomMode(), P::Thumbnails) << "no selection does nothing";
}

// The prefix brings its own blank. Day, month, year, hour and minute follow, padded with zeros: 03
// 02 2026 09 05 gives 030220260905. These are the twelve digits that the save test looks for.
TEST_F(Ambiente, ProposedExportName)
{
    // A summary exported at 09:05 on 3 February.
    EXPECT_EQ(AnteprimaStampa::NomeProposto(QStringLiteral("Riepilogo "),
                                            QDateTime(QDate(2026, 2, 3), QTime(9, 5))),
              QStringLiteral("Riepilogo 030220260905"));
    EXPECT_EQ(AnteprimaStampa::CartellaEsportazioni(), dir.path() + QStringLiteral("/Prospetti/Esportati"));
}

TEST_F(Ambiente, SaveWritesRtfAndAsksBeforeOverwritingWithNoAsDefault)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    const QString atteso = dir.file(QStringLiteral("Prospetti/Esportati/uscita.rtf"));

    QStringList proposte;
    int domande = 0;
    QStringList salvati; // what the program says once the file is written
    QMessageBox::StandardButton risposta = QMessageBox::No;
    // Three kinds of dialog come through here during a save: the notice that the file was written,
    // the save dialog and the overwrite question. The order of the casts does not matter, but
    // whatever is neither of the first two is taken for the question.
    ImpostaEsecutoreDialoghi([&](QDialog &d) -> int {
        if (auto *m = qobject_cast<msgform *>(&d)) {
            salvati << m->strMessaggio;
            EXPECT_EQ(m->arrPulsanti, (QStringList{QStringLiteral("&Apri la cartella"), QStringLiteral("&OK")}));
            EXPECT_EQ(m->intPulsanteConFuoco, 1) << "Enter just closes it";
            // An index into arrPulsanti: 1 is "&OK", while 0 would be the button that opens the
            // folder.
            m->pressed = 1;
            return 0;
        }
        if (auto *s = qobject_cast<SalvaFile *>(&d)) {
            proposte.append(s->txtFile->text());
            EXPECT_EQ(s->CartellaCorrente(), dir.file(QStringLiteral("Prospetti/Esportati")));
            // A second save dialog in the same round is the one that returns after "No". It is
            // cancelled, because confirming the same name again would only bring back the
            // question. The list is cleared before each round to keep this count right.
            if (proposte.size() > 1) {
                s->cmdAnnulla->click();
                return QDialog::Rejected;
            }
            // Typed without an extension; the file is expected as uscita.rtf.
            s->txtFile->setText(QStringLiteral("uscita"));
            s->cmdConferma->click();
            return QDialog::Accepted;
        }
        auto *box = qobject_cast<QMessageBox *>(&d);
        EXPECT_NE(box, nullptr);
        ++domande;
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->text(),
                  QStringLiteral("Il file\n\"") + atteso + QStringLiteral("\" già esiste.\nLo sovrascrivo?"));
        return risposta;
    });

    // The layout runs once in Carica(), a second time for this export, a third time for the
    // rebuild after the cancelled one and a fourth time when the file is replaced. The run number
    // found in the file thus shows which save wrote it.
    f.Salva();
    ASSERT_TRUE(QFile::exists(atteso));
    EXPECT_EQ(f.strNomeFile, atteso);
    EXPECT_EQ(domande, 0);
    EXPECT_EQ(prova.esecuzioni, 2) << "the layout ran again into the file";
    ASSERT_EQ(proposte.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Prova \\d{12}$")).match(proposte[0]).hasMatch());
    QFile file(atteso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    file.close();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Esecuzione 2"));
    // The user is told where the file went.
    ASSERT_EQ(salvati.size(), 1);
    EXPECT_EQ(salvati[0], QStringLiteral("Il prospetto è stato salvato in:\r") + QDir::toNativeSeparators(atteso));

    // No: the dialog opens again (cancelled here), the file stays as it was.
    proposte.clear();
    f.Salva();
    EXPECT_EQ(domande, 1);
    // The dialog whose name was refused and the one that came back after it.
    EXPECT_EQ(proposte.size(), 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Esecuzione 2"));
    file.close();
    EXPECT_EQ(prova.esecuzioni, 3) << "cancelling still rebuilds the document";
    EXPECT_EQ(salvati.size(), 1) << "nothing saved, nothing said";

    // Yes replaces it.
    proposte.clear();
    // The installed function holds risposta by reference, so it answers "Yes" from here on without
    // being installed again.
    risposta = QMessageBox::Yes;
    f.Salva();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Esecuzione 4"));
}

TEST_F(Ambiente, CancelledSaveRebuildsAndResetsPageAndZoom)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    // Last page and 25% are far from the starting state, so the return to page 1 and page width
    // can be seen below.
    f.cmdUltimo->click();
    f.Zoom(8);
    // The list is set by hand as well, so that finding entry 1 afterwards proves a reset and not
    // an entry left from loading.
    f.cboZoom->setCurrentIndex(8);
    ImpostaEsecutoreDialoghi([](QDialog &d) {
        static_cast<SalvaFile &>(d).cmdAnnulla->click();
        return int(QDialog::Rejected);
    });
    // Nothing is written, but the layout still runs again: this is the second run counted below.
    f.Salva();
    EXPECT_TRUE(f.strNomeFile.isEmpty());
    EXPECT_EQ(prova.esecuzioni, 2);
    EXPECT_EQ(f.intPaginaCorrente(), 1);
    EXPECT_EQ(f.vp->previewPage(), 1);
    EXPECT_EQ(f.cboZoom->currentIndex(), 1);
    EXPECT_EQ(f.vp->zoomMode(), print::PreviewWidget::PageWidth);
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Prospetti/Esportati"))).entryList(QDir::Files).size(), 0);
}

// With the copy flag set, run 2 goes into the file while the window returns to the document of run
// 1. The two run numbers are what tells the documents apart.
TEST_F(Ambiente, ExportAroundAKeptCopyShowsTheDocumentOfBefore)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(false, true), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    ImpostaEsecutoreDialoghi([](QDialog &d) {
        if (auto *m = qobject_cast<msgform *>(&d)) { // where the file went: "OK"
            m->pressed = 1;
            return 0;
        }
        auto &s = static_cast<SalvaFile &>(d);
        s.txtFile->setText(QStringLiteral("sintetica"));
        s.cmdConferma->click();
        return int(QDialog::Accepted);
    });
    f.Salva();
    EXPECT_EQ(prova.esecuzioni, 2);
    EXPECT_TRUE(f.documento().text().startsWith(QStringLiteral("Esecuzione 1"))) << "the document of before";
    QFile file(dir.file(QStringLiteral("Prospetti/Esportati/sintetica.rtf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Esecuzione 2"));
    // No temporary copy may be left behind once the earlier document is back.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Prospetti/Salvati/Temp.rmf"))));
    EXPECT_EQ(f.lblPagina->text(), QStringLiteral("Pagina 1 di 3"));
}

TEST_F(Ambiente, FailuresAreToldAndTheWindowStaysUsable)
{
    // An export that cannot be written.
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    QStringList messaggi;
    ImpostaEsecutoreDialoghi([&](QDialog &d) -> int {
        if (auto *s = qobject_cast<SalvaFile *>(&d)) {
            // Moves from the export folder to the program folder, where x.rtf is a directory.
            s->ApriCartella(dir.path());
            s->txtFile->setText(QStringLiteral("x"));
            s->cmdConferma->click();
            return QDialog::Accepted;
        }
        auto &box = static_cast<QMessageBox &>(d);
        // A box with a "Yes" button is a question and is agreed to, so the save goes on to the
        // write itself. The other boxes are messages and are kept for the checks.
        if (box.button(QMessageBox::Yes))
            return QMessageBox::Yes;
        messaggi.append(box.text());
        return QMessageBox::Ok;
    });
    // A folder stands where the file should go: it cannot be written.
    QDir().mkpath(dir.file(QStringLiteral("x.rtf")));
    f.Salva();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith(QStringLiteral("Impossibile salvare il file")))
        << messaggi[0].toStdString();
    // The failed write must not cost the user the preview: its three pages are still there.
    EXPECT_EQ(f.vp->pageCount(), 3);

    // A layout that fails during an export: the document of before stays on screen.
    messaggi.clear();
    const QString prima = f.documento().text();
    // Set after loading, so the first run succeeded and only the run for the export throws. The
    // exception's text must end up in the message.
    prova.fallisci = true;
    f.Salva();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0], QStringLiteral("Impossibile preparare la stampa: indice mancante"));
    EXPECT_EQ(f.vp->pageCount(), 3);
    EXPECT_EQ(f.documento().text(), prima);

    // A layout that fails when the window opens: told, nothing shown.
    messaggi.clear();
    Prova rotta;
    rotta.fallisci = true;
    // The failure happens while loading, so the call returns Rejected. The single message checked
    // below is the one about the layout.
    EXPECT_EQ(MostraAnteprima(impostazioni(), rotta.layout()), int(QDialog::Rejected));
    ASSERT_EQ(messaggi.size(), 1);
}

TEST_F(Ambiente, CopyPutsTheTextOnTheClipboard)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    f.cmdCopia->click();
    // Each paragraph ends with a line break and one more separates the pages, hence the empty line
    // between them and the single break at the end.
    EXPECT_EQ(sys::clipboardText(), QStringLiteral("Esecuzione 1\n\nPagina 2\n\nPagina 3\n"));
}

TEST_F(Ambiente, PrintingWholeDocumentOrTheChosenRange)
{
    const QString pdf = dir.file(QStringLiteral("stampa.pdf"));
    // da 0 leaves the dialog's range untouched; a positive value makes it ask for pages da to a.
    // The function below reads these variables at each call, so the test steers it by changing
    // them.
    int da = 0, a = 0;
    bool conferma = true;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        auto &pd = static_cast<QPrintDialog &>(d);
        // Sends the output to a PDF file, so that the printed pages can be counted and no real
        // printer is needed.
        pd.printer()->setOutputFormat(QPrinter::PdfFormat);
        pd.printer()->setOutputFileName(pdf);
        if (da > 0) {
            pd.printer()->setPrintRange(QPrinter::PageRange);
            pd.printer()->setFromTo(da, a);
        }
        return conferma ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });

    Prova prova;
    AnteprimaStampa riepilogo(impostazioni(false), prova.layout(), nullptr, print::fixedMeasurer());
    riepilogo.Carica();
    riepilogo.cmdStampa->click();
    EXPECT_EQ(pdfPages(pdf), 3);

    // Removed first, so that a file found after the cancelled dialog could only come from that
    // click.
    QFile::remove(pdf);
    conferma = false;
    riepilogo.cmdStampa->click();
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled dialog prints nothing";

    conferma = true;
    Prova prova2;
    AnteprimaStampa analitica(impostazioni(true), prova2.layout(), nullptr, print::fixedMeasurer());
    analitica.Carica();
    // Pages 2 to 3 of 3 give two pages in the file.
    da = 2, a = 3;
    analitica.cmdStampa->click();
    EXPECT_EQ(pdfPages(pdf), 2);
    // No range is asked for this time. All three pages must come out, so the range of the print
    // before must not linger.
    da = 0;
    analitica.cmdStampa->click();
    EXPECT_EQ(pdfPages(pdf), 3);
}

TEST_F(Ambiente, EscClosesAndTheGeometryIsStored)
{
    Prova prova;
    AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    f.Carica();
    f.show();
    EXPECT_GT(f.width(), 100) << "default placement at the first showing";
    // Sent to the zoom list and not to the window: Esc has to close the preview also when a
    // control inside it has the focus.
    QTest::keyClick(f.cboZoom, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // No width was stored before in this test's own folder, so a value other than -1 comes from
    // the closing of this window.
    EXPECT_NE(LeggiPosizioneFinestra(QStringLiteral("StampaProva"), QStringLiteral("Width")), -1);
}

TEST_F(Ambiente, CaseReportInstances)
{
    EXPECT_EQ(ImpostazioniStampaRiepilogo().prefissoNomeFile, QStringLiteral("Riepilogo "));
    EXPECT_EQ(ImpostazioniStampaRiepilogo().contestoGuida, 3439);
    EXPECT_TRUE(ImpostazioniStampaSintetica().esportaConCopia);
    // The two summary reports share a title but not this flag: the one with "ConUsura" exports
    // without keeping a copy.
    EXPECT_FALSE(ImpostazioniStampaSinteticaConUsura().esportaConCopia);
    EXPECT_TRUE(ImpostazioniStampaAnalitica().stampaIntervallo);
    // Built without a layout and not loaded, which is enough to read the button texts.
    AnteprimaStampa analitica(ImpostazioniStampaAnalitica());
    EXPECT_EQ(analitica.cmdStampa->text(), QStringLiteral("Stampa"));
    EXPECT_EQ(analitica.cmdSalva->text(), QStringLiteral("S&alva su file"));
    // Each preview of a case carries the program's name, as every other window does.
    const std::pair<ImpostazioniAnteprima, const char *> finestre[] = {
        {ImpostazioniStampaRiepilogo(), "Vestro Zuzovirez - Stampa del riepilogo"},
        {ImpostazioniStampaSintetica(), "Vestro Zuzovirez - Stampa del prospetto sintetico"},
        {ImpostazioniStampaSinteticaConUsura(), "Vestro Zuzovirez - Stampa del prospetto sintetico"},
        {ImpostazioniStampaAnalitica(), "Vestro Zuzovirez - Stampa del prospetto analitico"},
    };
    // The bound name impostazioni hides the helper function of the same name inside this loop.
    for (const auto &[impostazioni, titolo] : finestre) {
        AnteprimaStampa f(impostazioni);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(titolo)) << impostazioni.nomeFinestra.toStdString();
    }
}

TEST_F(Ambiente, StoredGeometryIsUsedUnlessMinimised)
{
    // TearDown does not touch this global, so the last line of the test turns it off. The checks
    // in between are EXPECT and not ASSERT, so a failed one does not leave the test before that
    // line.
    bMemorizzaFinestre = true;
    Prova prova;
    // Minimised (1): ignored, the window takes the whole screen width.
    SalvaPosizioneFinestra(QStringLiteral("StampaProva"), 6000, 4500, 300, 450, 1);
    {
        // Each window lives in its own block and is gone before the next place is stored, so it
        // cannot write its own geometry over it.
        AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
        f.Carica();
        f.show();
        const QRect schermo = f.screen()->availableGeometry();
        EXPECT_EQ(f.frameGeometry().width(), schermo.width()); // the frame, too, stays on the screen
        // The width is compared with the frame, but this is the height without the frame: 93.3% of
        // the available height, cut to whole pixels.
        EXPECT_EQ(f.height(), int(schermo.height() * 0.933));
        f.hide();
    }
    // Normal (0): the stored place, in twips (15 to a pixel).
    SalvaPosizioneFinestra(QStringLiteral("StampaProva"), 11850, 6750, 300, 45, 0);
    {
        AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
        f.Carica();
        f.show();
        // The stored order is width, height, top, left: 11850 / 15 = 790, 6750 / 15 = 450, 300 /
        // 15 = 20 and 45 / 15 = 3. The place describes the window without its frame.
        EXPECT_EQ(f.geometry(), QRect(3, 20, 790, 450));
        f.hide();
    }
    // A place stored on a larger screen is brought inside this one.
    SalvaPosizioneFinestra(QStringLiteral("StampaProva"), 13500, 7500, 300, 450, 0);
    {
        AnteprimaStampa f(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
        f.Carica();
        f.show();
        // The stored size is 900 by 500 pixels at left 30 and top 20. Only its lying inside the
        // screen is checked, frame included, since the result depends on the screen.
        EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
        f.hide();
    }
    bMemorizzaFinestre = false;
}

TEST_F(Ambiente, HelpKeyAndFunctionKeys)
{
    QStringList messaggi;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        if (auto *box = qobject_cast<QMessageBox *>(&d))
            messaggi.append(box->text());
        return int(QDialog::Rejected);
    });
    int conversioni = 0;
    // Counts the calls, so that a key handled both by the control and by the window would show up
    // as 2.
    RegistraConversione([&](const QString &) { ++conversioni; });

    Prova prova;
    AnteprimaStampa conGuida(ImpostazioniStampaRiepilogo(), prova.layout(), nullptr, print::fixedMeasurer());
    conGuida.Carica();
    conGuida.show();
    // F1 opens the manual at the window's context: here the manual is
    // missing, which the user is told.
    QTest::keyClick(conGuida.cboZoom, Qt::Key_F1);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith(QStringLiteral("Non trovo il file"))) << messaggi[0].toStdString();
    // A released F5 reaches the function-key handler once, whatever control has the focus.
    QTest::keyClick(conGuida.cmdSalva, Qt::Key_F5);
    EXPECT_EQ(conversioni, 1);

    messaggi.clear();
    // Same window with help context 0: F1 must pass without a message, even though the manual is
    // missing here too.
    AnteprimaStampa senzaGuida(impostazioni(), prova.layout(), nullptr, print::fixedMeasurer());
    senzaGuida.Carica();
    senzaGuida.show();
    QTest::keyClick(senzaGuida.vp, Qt::Key_F1);
    EXPECT_TRUE(messaggi.isEmpty());
    // The handler holds conversioni by reference and would outlive it, so it is taken away before
    // the test ends.
    RegistraConversione({});
}

TEST_F(Ambiente, ADocumentBuiltByTheCallerIsShownAndExported)
{
    // The document is finished before the window exists and no layout is given, so both the page
    // count and the export must come from this document.
    print::Document doc(print::fixedMeasurer());
    doc.startDoc();
    doc.paragraph(QStringLiteral("Prospetto già pronto"));
    doc.newPage();
    doc.paragraph(QStringLiteral("seconda pagina"));
    doc.endDoc();

    QString etichetta;
    ImpostaEsecutoreDialoghi([&](QDialog &d) -> int {
        if (auto *s = qobject_cast<SalvaFile *>(&d)) {
            s->txtFile->setText(QStringLiteral("pronto"));
            s->cmdConferma->click();
            return QDialog::Accepted;
        }
        if (auto *m = qobject_cast<msgform *>(&d)) { // where the file went: "OK"
            m->pressed = 1;
            return 0;
        }
        // What is left is the preview window itself, which MostraAnteprima also runs through this
        // function. Salva() then enters the function again for the save dialog and for the notice,
        // which is why these two are recognised first.
        auto &f = static_cast<AnteprimaStampa &>(d);
        etichetta = f.lblPagina->text();
        f.Salva();
        return QDialog::Rejected;
    });
    MostraAnteprima(impostazioni(), doc);
    EXPECT_EQ(etichetta, QStringLiteral("Pagina 1 di 2"));
    QFile file(dir.file(QStringLiteral("Prospetti/Esportati/pronto.rtf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    // RTF writes the accented letter as its hexadecimal code in the Windows-1252 set, e0, so the
    // text is searched for in that form. The page break below shows that both pages were exported.
    EXPECT_TRUE(rtf.contains("Prospetto gi\\'e0 pronto"));
    EXPECT_TRUE(rtf.contains("\\page"));
}
