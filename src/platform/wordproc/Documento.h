#pragma once
// A word-processor document as our templates hold it: a body, a page header
// and a page footer, each a list of paragraphs and tables, with named
// bookmarks inside the paragraphs. It is read from RTF and written back to
// RTF by our own reader and writer; whatever of a template this model does
// not edit (font and colour tables, page size and margins, paragraph indents
// and tab stops, table row definitions with borders) is kept as it was read.
//
// Inside a paragraph's text: '\t' is a tab, '\v' (character 11) a manual line
// break, '\f' a page break.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

namespace wordproc
{

struct FormatoCarattere {
    int font = 0;        // number in the font table
    int mezziPunti = 24; // size in half points (\fs)
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    int colore = 0; // index in the colour table, 0 automatic
    bool operator==(const FormatoCarattere &) const = default;
};

enum class Allineamento { Sinistra, Centro, Destra, Giustificato };

struct FormatoParagrafo {
    Allineamento allineamento = Allineamento::Sinistra;
    // Indents, spacing, tab stops and the like, as read ("\li240\sb60\tx2000").
    QByteArray altri;
    bool operator==(const FormatoParagrafo &) const = default;
};

// The start or the end of a named bookmark, at a character offset.
struct Segno {
    QString nome;
    int posizione = 0;
    bool inizio = true;
    FormatoCarattere formato; // the character format in force where it stands
};

struct Paragrafo {
    QString testo;
    QVector<FormatoCarattere> formati; // one for every character of testo
    FormatoParagrafo formato;
    FormatoCarattere formatoFine; // format of the paragraph mark
    QVector<Segno> segni;

    // Format of what is typed at `offset`: the character before it, else the
    // first character, else the paragraph mark.
    FormatoCarattere formatoA(int offset) const;
    // Splits the paragraph at `offset`: what follows, with its bookmarks, is
    // returned as a paragraph of the same formats; this one keeps the rest.
    Paragrafo staccaDopo(int offset);
    bool vuoto() const { return testo.isEmpty() && segni.isEmpty(); }
};

struct Cella {
    QVector<Paragrafo> paragrafi{Paragrafo{}};
    QString testo() const; // paragraphs joined by '\r'
};

struct Riga {
    QByteArray definizione; // "\trowd...\cellx..." as read
    QVector<Cella> celle;
    bool aggiunta = false; // added by moving past the last cell
};

// A body, header or footer element: a paragraph, or a table when `righe`
// is not empty.
struct Blocco {
    Paragrafo paragrafo;
    QVector<Riga> righe;
    bool tabella() const { return !righe.isEmpty(); }
};

struct Storia {
    QVector<Blocco> blocchi;
};

struct Font {
    int numero = 0;
    QByteArray controlli; // family and charset words ("\fswiss\fcharset0")
    QString nome;
};

struct Documento {
    QVector<Font> fonts;
    QList<QByteArray> colori; // entries of the colour table ("" automatic, "\red255\green0\blue0")
    QByteArray proprieta;     // page size, margins, orientation ("\paperw11906...")
    Storia corpo;
    Storia intestazione;
    Storia piePagina;

    // The number of the font with this name, added to the table when absent.
    int numeroFont(const QString &nome);
    const Font *font(int numero) const;
    // Drops the rows that moving past a table's last cell added and nothing
    // was typed into, at the end of each table.
    void togliRigheAggiunteVuote();
};

// Raised with the number and the Italian description the callers report.
// Reading: an RTF text that is not well formed.
Documento LeggiRtf(const QByteArray &rtf);
QByteArray ScriviRtf(const Documento &doc);
// A table row definition as it is written: a row is kept whole on one page
// (\trkeep is added where the definition lacks it), whatever its template
// says; the heading rows (\trhdr) are the template's to mark.
QByteArray DefinizioneRigaIntera(const QByteArray &definizione);
// The definition for a body row made from another row: without \trhdr, so
// that a row added under the heading is not repeated on every page.
QByteArray DefinizioneRigaCorpo(const QByteArray &definizione);
// The RTF escape of a text (code page 1252 as \'xx, beyond it \uN?).
QByteArray EscapeRtf(const QString &testo);

// A readable text rendering for golden files: header, footer and body;
// paragraphs one a line, table rows as "| cell | cell |", line breaks as
// " / ", tabs as "<TAB>", page breaks as a line of their own.
QString TestoDocumento(const Documento &doc);

} // namespace wordproc
