// The session the reports type through: a template filled at its bookmarks,
// cell by cell in its tables, in its header and footer, with inserted files,
// page breaks and moves up, then saved and handed to the desktop.

#include "platform/wordproc/ObjWord.h"
#include "platform/dao/DaoError.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace wordproc;

namespace
{

// The tests address the body by block index: 0 the title, 1 the "Dati: " paragraph with an empty
// bookmark, 2 a table of two rows by three cells, 3 "Chiusura". Paragraphs typed before the table
// push its index up. The bookmark "inizio" stands in the first cell of the second row, in bold,
// and the header paragraph uses colour 1, so tests can tell whether typed text takes the format of
// its place.
const QByteArray kModello = R"({\rtf1\ansi\ansicpg1252\deff0
{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue128;}
{\header\pard\qr\plain\f0\fs16\cf1 \par}
{\footer\pard\qc\plain\f0\fs16 \par}
\pard\plain\f0\fs28\b Titolo Capitale puro\par
\pard\plain\f0\fs18 Dati: {\*\bkmkstart dati}{\*\bkmkend dati}\par
\trowd\cellx2000\cellx4000\cellx6000
\pard\intbl\plain\f0\fs16 Capitale puro\cell\pard\intbl\plain\f0\fs16 Colonna\cell\pard\intbl\plain\f0\fs16 Fine\cell\row
\trowd\cellx2000\cellx4000\cellx6000
\pard\intbl\plain\f0\fs16\b {\*\bkmkstart inizio}{\*\bkmkend inizio}\cell\pard\intbl\plain\f0\fs16 \cell\pard\intbl\plain\f0\fs16 \cell\row
\pard\plain\f0\fs18 Chiusura\par
})";

// A table of two rows by two cells, then two empty paragraphs; the tests count lines and cells by
// this shape. Its font 0 is Courier New while font 0 of the template is Arial, so inserting it has
// to renumber the fonts.
const QByteArray kBlocco = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Courier New;}}
\trowd\cellx3000\cellx6000
\pard\intbl\plain\f0\fs16 \cell\pard\intbl\plain\f0\fs16 \cell\row
\trowd\cellx3000\cellx6000
\pard\intbl\plain\f0\fs16 segnaposto\cell\pard\intbl\plain\f0\fs16 \cell\row
\pard\plain\f0\fs16 \par
\pard\plain\f0\fs16 \par
})";

// Gives each test its own folder with both files, and a session whose ties to the desktop are
// replaced: a word processor counts as present, opened paths are collected in aperti, and
// documents are saved below the scratch folder.
class ObjWordTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        modello = dir.file(QStringLiteral("Modello.dot"));
        blocco = dir.file(QStringLiteral("Blocco.doc"));
        scrivi(modello, kModello);
        scrivi(blocco, kBlocco);
        ImpostazioniWord i;
        i.disponibile = [] { return true; };
        // The function reads apribile when it is called, so a test can make opening fail after the
        // session is set up.
        i.apriDocumento = [this](const QString &p) {
            aperti << p;
            return apribile;
        };
        i.cartellaDocumenti = dir.file(QStringLiteral("Documenti"));
        w.impostazioni(i);
    }

    static void scrivi(const QString &percorso, const QByteArray &testo)
    {
        // A failed ASSERT leaves only this helper. The failure is recorded, but the test that
        // called it goes on.
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    // Indexes the body as it is now and checks no range. The reference goes into the live
    // document, so take it again after an edit that adds or removes blocks.
    const Blocco &blocco0(int i) const { return w.documento().corpo.blocchi[i]; }
    QString cella(int b, int r, int c) const { return blocco0(b).righe[r].celle[c].testo(); }

    // Returns the number of the DaoError that f throws, or 0 when it throws nothing, so comparing
    // with a number also proves that the call failed. Any other exception passes through.
    static int errore(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const dao::DaoError &e) {
            return e.number();
        }
        return 0;
    }

    TempDir dir;
    QString modello, blocco;
    ObjWord w;
    QStringList aperti;
    bool apribile = true;
};

} // namespace

TEST_F(ObjWordTest, FilledTemplateReadsBackWithTextAtItsBookmarks)
{
    ASSERT_TRUE(w.WordAvvia());
    w.WordNuovoDocumento(modello);
    w.WordVista(true);
    w.WordScrivi(QStringLiteral("Prodotto v1.0.0"));
    w.WordVista(false);
    w.WordVistaPiePagina(true);
    w.WordScrivi(QStringLiteral("Mario Rossi - Studio è"));
    w.WordVistaPiePagina(false);
    w.WordVaiA(QStringLiteral("dati"));
    // The line end \r\n makes one new paragraph, not two. Together with the WordNuovoParagrafo
    // below, this adds two blocks and moves the table from index 2 to 4.
    w.WordScrivi(QStringLiteral("Pratica n. 1\r\nCreditore: Società"));
    w.WordNuovoParagrafo();
    w.WordVaiA(QStringLiteral("inizio"));
    w.WordScrivi(QStringLiteral("€. 1.000,00"));

    const QString percorso = w.WordSalva(QStringLiteral("Prova"));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.contains("Societ\\'e0"));
    EXPECT_TRUE(rtf.contains("\\'80. 1.000,00"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue128;}"));
    const Documento d = LeggiRtf(rtf);

    EXPECT_EQ(d.intestazione.blocchi[0].paragrafo.testo, QStringLiteral("Prodotto v1.0.0"));
    EXPECT_EQ(d.intestazione.blocchi[0].paragrafo.formati[0].colore, 1) << "typed in the header's format";
    EXPECT_EQ(d.piePagina.blocchi[0].paragrafo.testo, QStringLiteral("Mario Rossi - Studio è"));
    // Checked with ASSERT because the lines below index up to block 4.
    ASSERT_GE(d.corpo.blocchi.size(), 5);
    EXPECT_EQ(d.corpo.blocchi[1].paragrafo.testo, QStringLiteral("Dati: Pratica n. 1"));
    EXPECT_EQ(d.corpo.blocchi[2].paragrafo.testo, QStringLiteral("Creditore: Società"));
    EXPECT_EQ(d.corpo.blocchi[3].paragrafo.testo, QString());
    // The bookmark holds what was typed at it.
    const Paragrafo &dati = d.corpo.blocchi[1].paragrafo;
    ASSERT_EQ(dati.segni.size(), 2);
    // "Dati: " has six characters, so the start mark stays at 6, in front of the typed text.
    EXPECT_EQ(dati.segni[0].posizione, 6);
    const Blocco &tab = d.corpo.blocchi[4];
    ASSERT_TRUE(tab.tabella());
    EXPECT_EQ(tab.righe[1].celle[0].testo(), QStringLiteral("€. 1.000,00"));
    EXPECT_TRUE(tab.righe[1].celle[0].paragrafi[0].formati[0].grassetto) << "typed in the bookmark's format";
    const Paragrafo &cellaInizio = tab.righe[1].celle[0].paragrafi[0];
    ASSERT_EQ(cellaInizio.segni.size(), 2);
    // The end mark has moved behind the eleven typed characters of "€. 1.000,00". Had it stayed at
    // the start, the bookmark would still be empty.
    EXPECT_EQ(cellaInizio.segni[1].posizione, 11);
}

TEST_F(ObjWordTest, CellMovesFillTheTableRowByRowAndAddRowsPastTheLast)
{
    w.WordNuovoDocumento(modello);
    w.WordVaiA(QStringLiteral("inizio"));
    const QStringList valori = {"a1", "a2", "a3", "b1", "b2", "b3", "c1"};
    for (int i = 0; i < valori.size(); ++i) {
        // The bookmark already stands in the first cell, so the first value needs no move.
        if (i > 0)
            w.WordSpostaADestra(1);
        w.WordScrivi(valori[i]);
    }
    // Skip two cells past the end: the row they need is added too.
    w.WordSpostaADestra(2);
    w.WordScrivi(QStringLiteral("c3"));
    const Blocco &t = blocco0(2);
    // The template's two rows plus one each for the b and c values, added as the moves ran past
    // the last cell.
    ASSERT_EQ(t.righe.size(), 4);
    EXPECT_EQ(cella(2, 1, 0), QStringLiteral("a1"));
    EXPECT_EQ(cella(2, 1, 2), QStringLiteral("a3"));
    EXPECT_EQ(cella(2, 2, 0), QStringLiteral("b1"));
    EXPECT_EQ(cella(2, 3, 0), QStringLiteral("c1"));
    EXPECT_EQ(cella(2, 3, 1), QString());
    EXPECT_EQ(cella(2, 3, 2), QStringLiteral("c3"));
    // An added row takes over the definition of the row above it, so widths and borders carry on.
    EXPECT_EQ(t.righe[3].definizione, t.righe[1].definizione);
    // Moving into a cell selects it: typing replaces what the template holds.
    EXPECT_EQ(cella(2, 0, 0), QStringLiteral("Capitale puro"));
}

TEST_F(ObjWordTest, DeletingARowMovesToTheRowThatTakesItsPlace)
{
    w.WordNuovoDocumento(modello);
    w.WordVaiA(QStringLiteral("inizio"));
    // With three cells in a row, three moves from the first cell end in the first cell of the next
    // row, which is added here.
    w.WordSpostaADestra(3);
    w.WordScrivi(QStringLiteral("terza"));
    // Back in the heading row, which goes: the next row's first cell takes the text.
    w.WordVaiA(QStringLiteral("inizio"));
    w.WordSpostaSu(1);
    w.WordEliminaRiga();
    w.WordScrivi(QStringLiteral("prima"));
    ASSERT_EQ(blocco0(2).righe.size(), 2);
    EXPECT_EQ(cella(2, 0, 0), QStringLiteral("prima"));
    EXPECT_EQ(cella(2, 1, 0), QStringLiteral("terza"));
    // The last row goes: typing continues after the table, and a table left
    // without rows goes with it.
    w.WordSpostaADestra(3);
    w.WordEliminaRiga();
    w.WordScrivi(QStringLiteral("dopo"));
    ASSERT_EQ(blocco0(2).righe.size(), 1);
    // The insertion point lands at the start of the paragraph after the table, so the text runs
    // into "Chiusura".
    EXPECT_EQ(blocco0(3).paragrafo.testo, QStringLiteral("dopoChiusura"));
    // One line up from that paragraph is the only row left, and deleting it removes the whole
    // block: index 2 is then a paragraph.
    w.WordSpostaSu(1);
    w.WordEliminaRiga();
    EXPECT_FALSE(blocco0(2).tabella());
    EXPECT_EQ(errore([&] {
                  w.WordVaiA(QStringLiteral("dati"));
                  w.WordEliminaRiga();
              }),
              4605);
}

TEST_F(ObjWordTest, AnEmptyRowAddedByTheLastMoveIsNotSaved)
{
    w.WordNuovoDocumento(modello);
    w.WordVaiA(QStringLiteral("inizio"));
    w.WordScrivi(QStringLiteral("x"));
    w.WordSpostaADestra(3); // into a new row, then nothing typed
    // The empty row is in the document while it is being edited; it is missing only from the saved
    // file.
    EXPECT_EQ(blocco0(2).righe.size(), 3);
    QFile f(w.WordSalva(QStringLiteral("Prova")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Documento d = LeggiRtf(f.readAll());
    EXPECT_EQ(d.corpo.blocchi[2].righe.size(), 2);
    // A row of the template itself stays even when empty.
    w.WordNuovoDocumento(modello);
    QFile g(w.WordSalva(QStringLiteral("Vuoto")));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The second row is as empty as the one dropped above, so emptiness alone does not decide:
    // only rows added by a move are left out.
    EXPECT_EQ(LeggiRtf(g.readAll()).corpo.blocchi[2].righe.size(), 2);
}

TEST_F(ObjWordTest, FailuresCarryTheirNumbersAndAMissingTemplateMakesNoDocument)
{
    // A missing file gives 5174, here for a template and below for a file to insert.
    EXPECT_EQ(errore([&] { w.WordNuovoDocumento(dir.file(QStringLiteral("Manca.dot"))); }), 5174);
    EXPECT_FALSE(w.haDocumento());
    const QString rotto = dir.file(QStringLiteral("Rotto.dot"));
    scrivi(rotto, "{\\rtf1 senza fine");
    // The number is the RTF reader's own for malformed text, and the session is left without a
    // document, as after a missing file.
    EXPECT_EQ(errore([&] { w.WordNuovoDocumento(rotto); }), 5151);
    EXPECT_FALSE(w.haDocumento());
    // Typing needs an open document, and both attempts above failed to make one.
    EXPECT_EQ(errore([&] { w.WordScrivi(QStringLiteral("x")); }), 4248);

    w.WordNuovoDocumento(modello);
    EXPECT_EQ(errore([&] { w.WordVaiA(QStringLiteral("inesistente")); }), 5101);
    w.WordVaiA(QStringLiteral("dati"));
    // The bookmark "dati" stands in a plain paragraph, so there is no cell to move to.
    EXPECT_EQ(errore([&] { w.WordSpostaADestra(1); }), 4605);
    EXPECT_EQ(errore([&] { w.WordInserisciFile(dir.file(QStringLiteral("Manca.doc"))); }), 5174);

    ImpostazioniWord senza;
    senza.disponibile = [] { return false; };
    // A second session with its own settings, so the fixture's session stays usable. With no word
    // processor available, starting fails with 429.
    ObjWord spento(senza);
    EXPECT_EQ(errore([&] { spento.WordAvvia(); }), 429);
}

TEST_F(ObjWordTest, CancellaClearsASelectedCellButNeverALoneParagraphMark)
{
    w.WordNuovoDocumento(modello);
    w.WordVaiA(QStringLiteral("dati"));
    w.WordCancella(); // nothing selected
    EXPECT_EQ(blocco0(1).paragrafo.testo, QStringLiteral("Dati: "));
    w.WordVaiA(QStringLiteral("inizio"));
    w.WordSpostaADestra(1);
    EXPECT_EQ(w.testoSelezionato(), QString());
    w.WordCancella(); // an empty cell
    // An emptied cell keeps its one paragraph, as a cell cannot do without it.
    EXPECT_EQ(blocco0(2).righe[1].celle[1].paragrafi.size(), 1);
    // A cell with text, reached by moving right from the row above.
    w.WordNuovoDocumento(modello);
    w.WordVaiA(QStringLiteral("dati"));
    w.WordFineDocumento();
    w.WordSpostaSu(2); // from "Chiusura" past the second row to the first row
    w.WordSpostaADestra(1);
    // The first line up reaches the second row and the next one the heading row, in its first
    // cell; the move right then selects the text of the second cell.
    EXPECT_EQ(w.testoSelezionato(), QStringLiteral("Colonna"));
    w.WordCancella();
    EXPECT_EQ(cella(2, 0, 1), QString());
    EXPECT_EQ(blocco0(2).righe[0].celle[1].paragrafi.size(), 1);
}

TEST_F(ObjWordTest, FindSelectsTheNextOccurrenceIgnoringCaseAndTypingReplacesIt)
{
    w.WordNuovoDocumento(modello);
    w.WordVaiA(QStringLiteral("dati"));
    w.WordScrivi(QStringLiteral("1. Primo capitale puro originario"));
    w.WordNuovoParagrafo();
    // The occurrences before the insertion point (title, heading) are passed over.
    ASSERT_TRUE(w.WordTrova(QStringLiteral("Capitale puro")));
    // The found words are the selection, so typing takes their place.
    w.WordScrivi(QStringLiteral("Capitale"));
    // The table is at index 3 because the new paragraph was put in before it.
    EXPECT_EQ(cella(3, 0, 0), QStringLiteral("Capitale"));
    EXPECT_EQ(blocco0(0).paragrafo.testo, QStringLiteral("Titolo Capitale puro"));
    // Text that is not found gives false and raises no error, so callers must look at the result
    // before they type.
    EXPECT_FALSE(w.WordTrova(QStringLiteral("Maggior danno")));
}

TEST_F(ObjWordTest, InsertedBlocksPageBreaksAndMovesUp)
{
    w.WordNuovoDocumento(modello);
    for (int i = 0; i < 3; ++i) {
        w.WordFineDocumento();
        if (i == 2)
            w.WordInterruzione();
        w.WordInserisciFile(blocco);
        // Two rows and two paragraphs: the first cell is three lines up.
        w.WordSpostaSu(3);
        w.WordScrivi(QStringLiteral("blocco %1").arg(i + 1));
        // The block has two cells in a row, so two moves from its first cell reach the first cell
        // of the second row. Arriving selects "segnaposto", which the next call clears.
        w.WordSpostaADestra(2);
        w.WordCancella();
    }
    const QString testo = TestoDocumento(w.documento());
    // Both rows of the first block: its number in the first cell, and a second row with the
    // placeholder gone.
    EXPECT_NE(testo.indexOf(QStringLiteral("| blocco 1 |  |\n|  |  |")), -1) << qPrintable(testo);
    EXPECT_NE(testo.indexOf(QStringLiteral("| blocco 3 |")), -1);
    EXPECT_EQ(testo.count(QStringLiteral("segnaposto")), 0);
    // Only the third round asks for a page break; the order checks below place it between the
    // second and the third block.
    EXPECT_EQ(testo.count(QStringLiteral("----- interruzione di pagina -----")), 1);
    EXPECT_LT(testo.indexOf(QStringLiteral("blocco 2")), testo.indexOf(QStringLiteral("interruzione")));
    EXPECT_LT(testo.indexOf(QStringLiteral("interruzione")), testo.indexOf(QStringLiteral("blocco 3")));
    // The inserted file's font joined the font table.
    const Documento &d = w.documento();
    // The same file went in three times but its font was added once: a font already in the table
    // is used again.
    EXPECT_EQ(d.fonts.size(), 2);
    EXPECT_EQ(d.fonts[1].nome, QStringLiteral("Courier New"));
    EXPECT_EQ(d.corpo.blocchi.last().paragrafo.testo, QString());
    const Documento r = LeggiRtf(ScriviRtf(d));
    // The page break and the inserted tables also survive writing and reading back.
    EXPECT_EQ(TestoDocumento(r), testo);
}

TEST_F(ObjWordTest, BuildingBlocksComeFromTheFileBesideTheTemplate)
{
    // The name is built from the template's: "Modello", a space, the name of the building block,
    // then ".doc", in the same folder.
    scrivi(dir.file(QStringLiteral("Modello tabella.doc")), "{\\rtf1 Periodo dal _ al _\\par}");
    w.WordNuovoDocumento(modello);
    w.WordFineRiga();
    w.WordInserisciGlossario(QStringLiteral("tabella"));
    // The inserted text lies behind the insertion point. Stretching the selection up one line lets
    // the search take in its placeholders, and only the first one found is replaced.
    w.WordEstendiSu(1);
    ASSERT_TRUE(w.WordTrova(QStringLiteral("_")));
    w.WordScrivi(QStringLiteral("01-01-2024"));
    EXPECT_EQ(w.documento().corpo.blocchi.last().paragrafo.testo,
              QStringLiteral("Periodo dal 01-01-2024 al _"));
    // An unknown building block is reported as the missing file that it is.
    EXPECT_EQ(errore([&] { w.WordInserisciGlossario(QStringLiteral("manca")); }), 5174);
}

TEST_F(ObjWordTest, FontsBoldAndAlignmentApplyToWhatIsTypedNext)
{
    w.WordNuovoDocumento(modello);
    w.WordFineDocumento();
    w.WordNuovoParagrafo();
    w.WordCarattere(QStringLiteral("Times New Roman"), 11);
    w.WordGrassetto(true);
    w.WordScrivi(QStringLiteral("G"));
    // Switching bold off affects only what is typed afterwards: "G" stays bold and "n" does not.
    w.WordGrassetto(false);
    w.WordScrivi(QStringLiteral("n"));
    w.WordAllineamento();
    const Paragrafo &p = w.documento().corpo.blocchi.last().paragrafo;
    ASSERT_EQ(p.testo, QStringLiteral("Gn"));
    EXPECT_TRUE(p.formati[0].grassetto);
    EXPECT_FALSE(p.formati[1].grassetto);
    // 11 points are stored as 22 half points.
    EXPECT_EQ(p.formati[0].mezziPunti, 22);
    // The lookup gives a pointer that the next line follows, so it is checked first.
    ASSERT_TRUE(w.documento().font(p.formati[0].font));
    EXPECT_EQ(w.documento().font(p.formati[0].font)->nome, QStringLiteral("Times New Roman"));
    // Called without an argument, WordAllineamento aligns the paragraph to the left.
    EXPECT_EQ(p.formato.allineamento, Allineamento::Sinistra);
    EXPECT_TRUE(ScriviRtf(w.documento()).contains("Times New Roman;}"));
}

TEST_F(ObjWordTest, ShowingSavesThenHandsTheFileToTheDesktop)
{
    w.WordNuovoDocumento(modello);
    const QString percorso = w.WordMostra(QStringLiteral("Riepilogo"));
    // The path handed over is the one returned, so a caller can tell the user where the document
    // is.
    ASSERT_EQ(aperti, QStringList{percorso});
    EXPECT_TRUE(QFile::exists(percorso));
    EXPECT_TRUE(QFileInfo(percorso).fileName().startsWith(QStringLiteral("Riepilogo ")));
    EXPECT_TRUE(percorso.endsWith(QStringLiteral(".rtf")));
    // A second save in the same second gets a name of its own.
    const QString altro = w.WordSalva(QStringLiteral("Riepilogo"));
    EXPECT_NE(altro, percorso);

    apribile = false;
    // The failure to open comes after the save. The three files counted below are those of the
    // first showing, the plain save and this showing.
    EXPECT_EQ(errore([&] { w.WordMostra(QStringLiteral("Riepilogo")); }), 429);
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Documenti"))).entryList(QDir::Files).size(), 3)
        << "the document stays saved for the user";
}

// A document is saved under a name of its own: a link to nothing at the name
// it would take (left by a colleague or a tool, pointing outside the folder)
// is passed over like a file, never written through, and stays as it was.
TEST_F(ObjWordTest, ALinkAtTheNameIsPassedOverAndNeverWrittenThrough)
{
    // The links point into this second folder, which must still be empty at the end.
    TempDir altrove;
    const QDir documenti(dir.file(QStringLiteral("Documenti")));
    ASSERT_TRUE(QDir().mkpath(documenti.path()));
    // The names of this second and of the next few, as the save names them.
    const QDateTime ora = QDateTime::currentDateTime();
    QStringList collegati;
    // The save may fall in a later second than ora, so the names of five seconds are taken. The
    // format here must match the one the save uses, or its name would never meet a link and the
    // test would prove nothing.
    for (int s = 0; s < 5; ++s) {
        const QString nome = QStringLiteral("Riepilogo ") +
                             ora.addSecs(s).toString(QStringLiteral("dd-MM-yyyy hh.mm.ss")) + QStringLiteral(".rtf");
        // The target does not exist. Qt's exists() follows links and answers false for such a one,
        // so asking only whether the file exists would treat the name as free.
        ASSERT_TRUE(QFile::link(altrove.file(nome), documenti.filePath(nome)));
        collegati << documenti.filePath(nome);
    }
    w.WordNuovoDocumento(modello);
    const QString percorso = w.WordSalva(QStringLiteral("Riepilogo"));
    EXPECT_FALSE(collegati.contains(percorso)) << percorso.toStdString();
    EXPECT_TRUE(QFileInfo(percorso).isFile());
    EXPECT_FALSE(QFileInfo(percorso).isSymLink());
    // A write through a link would have created its target here. The System filter also lists
    // broken links, which would otherwise go unnoticed.
    EXPECT_TRUE(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    for (const QString &c : collegati)
        EXPECT_TRUE(QFileInfo(c).isSymLink()) << c.toStdString();
}
