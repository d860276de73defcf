// Our RTF reader and writer: templates read back with their bookmarks, tables,
// header and footer; what is written reads back the same and stays valid RTF.

#include "platform/wordproc/Documento.h"
#include "platform/dao/DaoError.h"

#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace wordproc;

namespace
{

// The body reads as four blocks, which the tests address by index: title, "Prima" paragraph, table
// of two rows, closing paragraph. The line breaks of the raw string are not text in RTF, so none
// of them may show up in what is read.
const QByteArray kModello = R"({\rtf1\ansi\ansicpg1252\deff0
{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}}
{\colortbl;\red0\green0\blue0;\red255\green0\blue0;}
\paperw11906\paperh16838\margl1134
{\header\pard\qr\plain\f0\fs16 Intestazione\par}
{\footer\pard\qc\plain\f0\fs16 \par}
\pard\qc\plain\f1\fs28\b Titolo \'e8 {\i corsivo}\par
\pard\ql\li240\tx2000\plain\f0\fs18 Prima{\*\bkmkstart dati}{\*\bkmkend dati} dopo\tab x\line y\par
\trowd\trgaph70\clbrdrt\brdrs\cellx3000\cellx6000
\pard\intbl\plain\f0\fs16 A1\cell\pard\qr\intbl\plain\f0\fs16 {\*\bkmkstart cella}{\*\bkmkend cella}\cell
\row
\trowd\trgaph70\cellx3000\cellx6000
\pard\intbl\plain\f0\fs16 B1\par seconda riga\cell\pard\intbl\plain\f0\fs16 B2\cell
\row
\pard\plain\f0\fs18 Fine \u8364? \{graffe\}\par
})";

// A bookmark is two marks with the same name, and inizio picks its start or its end. The pointer
// goes into the paragraph's own list, so it holds only while that paragraph lives unchanged; null
// means no such mark.
const Segno *segno(const Paragrafo &p, const QString &nome, bool inizio)
{
    for (const Segno &s : p.segni)
        if (s.nome == nome && s.inizio == inizio)
            return &s;
    return nullptr;
}

bool graffeBilanciate(const QByteArray &rtf)
{
    int livello = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++livello;
        if (rtf[i] == '}' && --livello < 0)
            return false;
    }
    return livello == 0;
}

} // namespace

TEST(Documento, ReadsParagraphsTablesBookmarksHeaderAndFooter)
{
    const Documento d = LeggiRtf(kModello);
    ASSERT_EQ(d.fonts.size(), 2);
    EXPECT_EQ(d.fonts[1].nome, QStringLiteral("Times New Roman"));
    // The empty entry before the first semicolon counts as colour 0, which makes red number 2 and
    // the size 3.
    EXPECT_EQ(d.colori.size(), 3);
    EXPECT_EQ(d.colori[2], QByteArray("\\red255\\green0\\blue0"));
    EXPECT_TRUE(d.proprieta.contains("\\paperw11906"));

    ASSERT_EQ(d.intestazione.blocchi.size(), 1);
    EXPECT_EQ(d.intestazione.blocchi[0].paragrafo.testo, QStringLiteral("Intestazione"));
    EXPECT_EQ(d.intestazione.blocchi[0].paragrafo.formato.allineamento, Allineamento::Destra);
    ASSERT_EQ(d.piePagina.blocchi.size(), 1);

    // The two table rows follow each other with no paragraph between them, so they form a single
    // block.
    ASSERT_EQ(d.corpo.blocchi.size(), 4);
    const Paragrafo &titolo = d.corpo.blocchi[0].paragrafo;
    EXPECT_EQ(titolo.testo, QStringLiteral("Titolo è corsivo"));
    EXPECT_TRUE(titolo.formati[0].grassetto);
    EXPECT_EQ(titolo.formati[0].font, 1);
    // Sizes are in half points, as in \fs: 28 is 14 points.
    EXPECT_EQ(titolo.formati[0].mezziPunti, 28);
    // There is one format per character. "Titolo è " takes positions 0 to 8, so the italic group
    // starts at 9 and the space at 8 is still upright.
    EXPECT_TRUE(titolo.formati[9].corsivo);
    EXPECT_FALSE(titolo.formati[8].corsivo);

    const Paragrafo &p = d.corpo.blocchi[1].paragrafo;
    // \tab becomes a tab and \line a vertical tab inside the same paragraph. The space after each
    // word only ends that word and is not text.
    EXPECT_EQ(p.testo, QStringLiteral("Prima dopo\tx\vy"));
    // The indent and the tab stop are kept as they were written, while \ql is not repeated here
    // because alignment has a field of its own.
    EXPECT_EQ(p.formato.altri, QByteArray("\\li240\\tx2000"));
    const Segno *s = segno(p, QStringLiteral("dati"), true);
    ASSERT_TRUE(s);
    // "Prima" has five characters, so the mark sits at 5, before the space. It also carries the
    // format in force there, which text typed at the bookmark can take on.
    EXPECT_EQ(s->posizione, 5);
    EXPECT_EQ(s->formato.mezziPunti, 18);

    const Blocco &t = d.corpo.blocchi[2];
    ASSERT_TRUE(t.tabella());
    ASSERT_EQ(t.righe.size(), 2);
    EXPECT_TRUE(t.righe[0].definizione.startsWith("\\trowd\\trgaph70\\clbrdrt\\brdrs\\cellx3000"));
    ASSERT_EQ(t.righe[0].celle.size(), 2);
    EXPECT_EQ(t.righe[0].celle[0].testo(), QStringLiteral("A1"));
    EXPECT_TRUE(segno(t.righe[0].celle[1].paragrafi[0], QStringLiteral("cella"), true));
    EXPECT_EQ(t.righe[0].celle[1].paragrafi[0].formato.allineamento, Allineamento::Destra);
    EXPECT_EQ(t.righe[1].celle[0].paragrafi.size(), 2);
    // The paragraphs of a cell are joined by a carriage return, with none after the last: "B1",
    // then "seconda riga".
    EXPECT_EQ(t.righe[1].celle[0].testo(), QStringLiteral("B1\rseconda riga"));

    EXPECT_EQ(d.corpo.blocchi[3].paragrafo.testo, QStringLiteral("Fine € {graffe}"));
}

TEST(Documento, WrittenDocumentReadsBackTheSame)
{
    const Documento d = LeggiRtf(kModello);
    const QByteArray scritto = ScriviRtf(d);
    EXPECT_TRUE(graffeBilanciate(scritto));
    EXPECT_TRUE(scritto.contains(
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}"));
    EXPECT_TRUE(scritto.contains("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(scritto.contains("\\'e8"));
    EXPECT_TRUE(scritto.contains("\\'80"));
    EXPECT_TRUE(scritto.contains("{\\*\\bkmkstart dati}"));
    for (char c : scritto)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "7-bit text only";
    const Documento r = LeggiRtf(scritto);
    EXPECT_EQ(TestoDocumento(r), TestoDocumento(d));
    // Writing what was read back gives the same bytes, so repeated loading and saving does not
    // make a document drift.
    EXPECT_EQ(ScriviRtf(r), scritto);
}

TEST(Documento, EscapesWhatRtfCannotHoldPlain)
{
    EXPECT_EQ(EscapeRtf(QStringLiteral("à è ì ò ù €")), QByteArray("\\'e0 \\'e8 \\'ec \\'f2 \\'f9 \\'80"));
    EXPECT_EQ(EscapeRtf(QStringLiteral("{a}\\b")), QByteArray("\\{a\\}\\\\b"));
    EXPECT_EQ(EscapeRtf(QStringLiteral("a\vb\tc\fd")), QByteArray("a\\line b\\tab c\\page d"));
    // A character outside code page 1252 goes out as its decimal code with a question mark as
    // substitute: hexadecimal 0416 is 1046.
    EXPECT_EQ(EscapeRtf(QString(QChar(0x0416))), QByteArray("\\u1046?"));
    EXPECT_EQ(EscapeRtf(QString(QChar(0xFB01))), QByteArray("\\u-1279?"));
    const Documento d = LeggiRtf("{\\rtf1 \\u1046?\\u-1279?\\par}");
    EXPECT_EQ(d.corpo.blocchi[0].paragrafo.testo, QString(QChar(0x0416)) + QChar(0xFB01));
}

TEST(Documento, BinaryDataIsSkipped)
{
    // The space after \bin4 ends the word, the next four bytes }}{{ are data, and the brace after
    // them closes the group. Counting the data as braces would break the nesting and lose the "b".
    const Documento d = LeggiRtf(QByteArray("{\\rtf1 a{\\*\\blob\\bin4 }}{{}b\\par}"));
    EXPECT_EQ(d.corpo.blocchi[0].paragrafo.testo, QStringLiteral("ab"));
}

TEST(Documento, MalformedTextIsRefused)
{
    // In order: a group left open, one closing brace too many, no group at all, empty input,
    // digits that are not hexadecimal after \', and a \bin count that runs past the end.
    for (const QByteArray &rtf :
         {QByteArray("{\\rtf1 testo"), QByteArray("{\\rtf1 a}}"), QByteArray("testo"), QByteArray(""),
          QByteArray("{\\rtf1 \\'zz}"), QByteArray("{\\rtf1 \\bin99 ab}")}) {
        try {
            LeggiRtf(rtf);
            // Reached only when the reader accepted the text; the failure shows which input it
            // was.
            ADD_FAILURE() << rtf.constData();
        } catch (const dao::DaoError &e) {
            EXPECT_EQ(e.number(), 5151);
        }
    }
}

TEST(Documento, OurTemplatesAreValidAndHoldTheirBookmarks)
{
    // The names are those of the bookmarks in the body; header and footer are not searched. An
    // empty list is a check too: that template must hold no bookmark in its body.
    struct Caso {
        const char *file;
        QStringList segnalibri;
    } casi[] = {
        {"Riepilogo.dot",
         {"dati", "datafinale", "inizio", "datainiziale", "datafinale2", "capitale", "inizio2"}},
        {"Sintetico.dot", {"datipratica", "inizio", "totalepagamenti", "totalecrediti", "saldo"}},
        {"Sintetico 2.dot",
         {"datipratica", "inizio", "totalerivalutazione", "totalepagamenti", "totalecrediti", "saldo"}},
        {"Sintetico con usura.dot", {"datipratica", "inizio", "totalepagamenti", "totalecrediti", "saldo"}},
        {"Sintetico con usura 2.dot",
         {"datipratica", "inizio", "totalerivalutazione", "totalepagamenti", "totalecrediti", "saldo"}},
        {"Analitico.dot", {"dati"}},
        {"Analitico2.doc", {}},
        {"Rivalutazione rapida.dot",
         {"messaggio", "datainiziale", "datafinale", "sommaeuro", "sommalire", "interesse", "indice",
          "indiceinizio", "indicefine", "coefficiente", "rivalutazione", "tassi", "intcapitalepuro",
          "intcapitalerivalutato"}},
        {"Devalutazione rapida.dot",
         {"messaggio", "datainiziale", "datafinale", "sommaeuro", "sommalire", "indice", "indiceinizio",
          "indicefine", "coefficiente", "datafinale2", "devalutazione", "datainiziale2",
          "percentualedevalutazione"}},
        {"Ammortamento.dot", {"scelte", "inizio", "risposta"}},
        {"Tassi.dot", {"tasso", "inizio"}},
        {"Rendistato.dot", {"tasso", "inizio"}},
        {"Indici ISTAT.dot", {"indice", "inizio", "indice2", "inizio2"}},
        {"Euribor.dot", {"anno", "inizio"}},
        {"Usura.dot", {}},
        {"Usura tabella.doc", {}},
    };
    for (const Caso &c : casi) {
        QFile f((sourceDir() + QStringLiteral("/share/Modelli/")) + QString::fromLatin1(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray rtf = f.readAll();
        EXPECT_TRUE(graffeBilanciate(rtf)) << c.file;
        const Documento d = LeggiRtf(rtf);
        QStringList trovati;
        auto raccogli = [&](const Paragrafo &p) {
            for (const Segno &s : p.segni)
                if (s.inizio)
                    trovati << s.nome;
        };
        // Looks at the block's own paragraph and at every paragraph of its table cells, so a
        // bookmark is found wherever it stands in the body.
        for (const Blocco &b : d.corpo.blocchi) {
            raccogli(b.paragrafo);
            for (const Riga &r : b.righe)
                for (const Cella &ce : r.celle)
                    for (const Paragrafo &p : ce.paragrafi)
                        raccogli(p);
        }
        // Both lists are sorted because only the set of names matters, not their place in the
        // template. Repeats are kept, so a name that occurs twice makes the comparison fail.
        std::sort(trovati.begin(), trovati.end());
        QStringList attesi = c.segnalibri;
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(trovati, attesi) << c.file;
        // Every table's first row is its heading, repeated on every page the
        // table runs onto; no other row is.
        for (const Blocco &b : d.corpo.blocchi)
            for (int r = 0; r < b.righe.size(); ++r)
                EXPECT_EQ(b.righe[r].definizione.contains("\\trhdr"), r == 0) << c.file << " row " << r;
    }
}

TEST(Documento, RowsAreWrittenWholeAndAddedRowsAreNoHeading)
{
    // \trkeep goes in directly after \trowd, and the rest of the definition stays in its order.
    EXPECT_EQ(DefinizioneRigaIntera("\\trowd\\trgaph70\\cellx500"), QByteArray("\\trowd\\trkeep\\trgaph70\\cellx500"));
    // A definition that already has the word is left alone, so rows do not collect copies of it
    // over repeated saves.
    EXPECT_EQ(DefinizioneRigaIntera("\\trowd\\trkeep\\cellx500"), QByteArray("\\trowd\\trkeep\\cellx500"));
    // "Keep with the next row" is another word: the row still gets \trkeep.
    EXPECT_EQ(DefinizioneRigaIntera("\\trowd\\trkeepfollow\\cellx500"),
              QByteArray("\\trowd\\trkeep\\trkeepfollow\\cellx500"));
    // A row without any definition still gets the \trowd that must open one.
    EXPECT_EQ(DefinizioneRigaIntera(QByteArray()), QByteArray("\\trowd\\trkeep"));
    // Without \trhdr a row made from the heading's definition is not repeated at the top of each
    // page.
    EXPECT_EQ(DefinizioneRigaCorpo("\\trowd\\trhdr\\trgaph70\\cellx500"), QByteArray("\\trowd\\trgaph70\\cellx500"));

    // Written and read back: a template's rows come out with \trkeep, its heading keeps \trhdr.
    const Documento d = LeggiRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                 "\\trowd\\trhdr\\cellx2000\\pard\\intbl A\\cell\\row"
                                 "\\trowd\\cellx2000\\pard\\intbl 1\\cell\\row\\pard\\par}");
    const Documento letto = LeggiRtf(ScriviRtf(d));
    ASSERT_EQ(letto.corpo.blocchi.at(0).righe.size(), 2);
    EXPECT_TRUE(letto.corpo.blocchi[0].righe[0].definizione.contains("\\trkeep"));
    EXPECT_TRUE(letto.corpo.blocchi[0].righe[0].definizione.contains("\\trhdr"));
    EXPECT_TRUE(letto.corpo.blocchi[0].righe[1].definizione.contains("\\trkeep"));
    EXPECT_FALSE(letto.corpo.blocchi[0].righe[1].definizione.contains("\\trhdr"));
}
