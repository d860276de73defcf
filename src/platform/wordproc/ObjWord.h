#pragma once
// The word-processor session the reports write through. It stands in for the
// automation of an outside word processor: a new document is made from one of
// our RTF templates, text is typed at an insertion point that moves to named
// bookmarks, across table cells, into the page header and footer and to the
// end of the text; at the end the document is saved as RTF and opened with
// the desktop's default application, where it stays for the user to edit,
// print or keep.
//
// Every failure raises dao::DaoError with the number the reports print:
//   429  no application to open documents with
//   5174 a template or inserted file that does not exist
//   5151 a file that is no RTF document
//   5101 a bookmark missing from the template
//   4605 a cell move outside a table
//   75   the document cannot be saved
//
// Lines, for moving up, are the body's paragraphs and table rows (one line
// each); moving up into a row puts the insertion point in its first cell.
// Moving right from the last cell of a table adds a row shaped as the last
// one; rows added so and left empty are dropped when the document is saved.

#include "platform/wordproc/Documento.h"

#include <QString>
#include <functional>
#include <optional>

namespace wordproc
{

// What the word processor answered: `bInstallato` when a version text came.
struct InfoWord {
    bool bInstallato = false;
    QString strVersione;
};

// The desktop side of the session, replaceable by tests.
struct ImpostazioniWord {
    // Opens a saved document with the desktop's default application; false
    // when nothing could open it. Empty: sys::openDocument.
    std::function<bool(const QString &percorso)> apriDocumento;
    // Whether documents can be opened at all. Empty: a desktop session runs
    // and one of its applications opens RTF documents (ApplicazionePerRtf).
    std::function<bool()> disponibile;
    // Folder of the saved documents. Empty: the folder the caller of WordSalva
    // proposes, or the system's temporary folder when that is none or cannot be written.
    QString cartellaDocumenti;
};

class ObjWord
{
  public:
    ObjWord() = default;
    explicit ObjWord(ImpostazioniWord impostazioni) : m_impostazioni(std::move(impostazioni)) {}

    void impostazioni(const ImpostazioniWord &i) { m_impostazioni = i; }

    // Ready to make documents: true, or raises 429 when no document can be opened.
    bool WordAvvia();
    // Whether documents can be made and opened here, never raising.
    InfoWord VersioneWord() const;
    // A new document from an RTF template (the active document from now on).
    void WordNuovoDocumento(const QString &modello);
    // True: typing goes into the page header; false: back to the body.
    void WordVista(bool intestazione);
    // True: typing goes into the page footer; false: back to the body.
    void WordVistaPiePagina(bool piePagina);
    // Types the text; CR, LF or CR LF make a paragraph break, character 11 a
    // manual line break, a tab a tab.
    void WordScrivi(const QString &testo);
    void WordNuovoParagrafo();
    void WordVaiA(const QString &segnalibro);
    void WordSpostaADestra(int celle);
    void WordSpostaSu(int righe);
    void WordFineDocumento();
    // Deletes what is selected, never a lone paragraph mark.
    void WordCancella();
    // Deletes the table row that holds the insertion point, bookmarks and
    // all; the insertion point goes to the first cell of the row that takes
    // its place, or after the table when it was the last row (a table left
    // without rows goes with it).
    void WordEliminaRiga();
    void WordGrassetto(bool grassetto);
    void WordCarattere(const QString &nome, double punti);
    // The current paragraph aligned left.
    void WordAllineamento();
    void WordInterruzione();
    // Selects the next occurrence of the text after the selection, ignoring
    // case; false (nothing moves) when there is none.
    bool WordTrova(const QString &testo);
    // Inserts the body of an RTF file at the insertion point, which ends
    // after it.
    void WordInserisciFile(const QString &percorso);
    // Inserts the template's building block `voce`: our templates keep each
    // one as an RTF file beside them, named "<template name> <voce>.doc"
    // ("Usura tabella.doc" for the entry "tabella" of "Usura.dot").
    void WordInserisciGlossario(const QString &voce);
    // The same moves under the names some printouts use.
    void WordFineRiga() { WordFineDocumento(); }
    void WordEstendiSu(int righe) { WordSpostaSu(righe); }
    // Drops the document.
    void WordChiudi(bool salva = false);

    // Saves the document as "<nome> dd-mm-yyyy hh.nn.ss.rtf" in the documents
    // folder (without one set, `cartellaProposta`) and returns the path (75
    // when it cannot be written).
    QString WordSalva(const QString &nome, const QString &cartellaProposta = QString());
    // Saves and opens the document with the desktop's application (429 when
    // nothing opens it); the path saved.
    QString WordMostra(const QString &nome, const QString &cartellaProposta = QString());

    bool haDocumento() const { return m_doc.has_value(); }
    const Documento &documento() const;
    // Selected text of the current paragraph (what WordCancella would delete).
    QString testoSelezionato() const;

  private:
    struct Posizione {
        int storia = 0; // 0 body, 1 header, 2 footer
        int blocco = 0;
        int riga = -1; // -1: a paragraph block
        int cella = -1;
        int paragrafo = 0; // in the cell
        int offset = 0;
    };

    Documento &doc();
    Storia &storia(int n);
    Paragrafo &paragrafo(const Posizione &p);
    void verificaDocumento() const;
    void vaiA(const Posizione &p);
    void vista(int storia, bool attiva);
    void cancellaSelezione();
    void inserisciCarattere(QChar c);
    void svuotaCella();

    ImpostazioniWord m_impostazioni;
    std::optional<Documento> m_doc;
    QString m_modello;
    Posizione m_pos;
    int m_fineSelezione = -1;        // offset of the selection end, -1 none
    bool m_cellaSelezionata = false; // a cell move selected the whole cell
    QString m_segnalibroAttivo;      // the collapsed bookmark being filled
    FormatoCarattere m_formato;      // format of what is typed next
    Posizione m_posCorpo;            // where the body was left for header or footer
};

// The program's one session.
ObjWord &objWord();

// Whether documents can be made and opened, and our version text.
InfoWord VersioneWord();

} // namespace wordproc
