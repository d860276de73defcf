/*
 * Parses an RTF byte string into a Documento in a single forward pass. The main loop sends braces
 * to the group handlers, backslashes to controllo, which passes control words on to parola, and
 * plain bytes to carattere. A stack of group states carries the character format, the destination
 * and the current story, so a closing brace restores them, while paragraph format and table state
 * live in the reader and outlast the group. Text gathers in m_par, which is moved into a cell or a
 * story when its paragraph ends, and finished cells gather in m_riga until \row adds them to a
 * table. Malformed input ends the parse with a DaoError.
 */
#include "platform/wordproc/Documento.h"

#include "platform/dao/DaoError.h"
#include "platform/wordproc/Cp1252.h"

#include <QHash>
#include <QStringList>
#include <cctype>
#include <optional>
#include <vector>

// Our RTF reader: the subset of RTF our templates and saved reports use.

namespace wordproc
{

namespace
{

using cp1252::daCp1252;

// Shares number 5151 with the failed open in leggiFile, which also catches this error and adds the
// file path to its description.
[[noreturn]] void rtfNonValido(const QString &dettaglio)
{
    throw dao::DaoError(5151, QStringLiteral("Impossibile leggere il documento: ") + dettaglio);
}

enum class Destinazione { Testo, Salta, TabellaFont, VoceFont, TabellaColori, SegnoInizio, SegnoFine };

struct StatoGruppo {
    FormatoCarattere car;
    Destinazione dest = Destinazione::Testo;
    int uc = 1;
    Storia *storia = nullptr;
};

// Words kept verbatim in FormatoParagrafo::altri, in reading order. The order matters: in
// "\tqr\tx2000" the tab kind applies to the position after it.
bool parolaDiParagrafo(const QByteArray &w)
{
    static const QList<QByteArray> parole = {
        "li",  "ri",    "fi",    "sb",     "sa",   "sl", "slmult", "keep",        "keepn",     "tx",  "tqr",
        "tqc", "tqdec", "tldot", "tlhyph", "tlul", "tb", "pagebb", "nowidctlpar", "widctlpar", "lin", "rin"};
    return parole.contains(w);
}

// Matches by prefix, so it is only meaningful while a row definition is open; parola checks
// m_inDefinizioneRiga first.
bool parolaDiRiga(const QByteArray &w)
{
    return w.startsWith("tr") || w.startsWith("cl") || w.startsWith("brdr") || w == "cellx";
}

bool parolaDiDocumento(const QByteArray &w)
{
    static const QList<QByteArray> parole = {"paperw",    "paperh", "margl",   "margr",   "margt", "margb",
                                             "landscape", "gutter", "headery", "footery", "deftab"};
    return parole.contains(w);
}

class Lettore
{
  public:
    explicit Lettore(const QByteArray &rtf) : m_rtf(rtf) {}

    Documento leggi()
    {
        int i = 0;
        while (i < m_rtf.size() && QChar::fromLatin1(m_rtf[i]).isSpace())
            ++i;
        if (!m_rtf.mid(i).startsWith("{\\rtf"))
            rtfNonValido(QStringLiteral("non è un testo RTF"));
        // The base state lies under the document's own group and is never popped, so stato() still
        // works after the last closing brace, when the remaining text is turned into a paragraph.
        StatoGruppo base;
        base.storia = &m_doc.corpo;
        m_pila.push_back(base);
        m_pos = i;
        int profondita = 0;
        bool chiuso = false;
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos];
            // Once the outer group has closed, only white space and NUL bytes are accepted.
            if (chiuso) {
                if (!QChar::fromLatin1(c).isSpace() && c != '\0')
                    rtfNonValido(QStringLiteral("testo dopo la fine del documento"));
                ++m_pos;
                continue;
            }
            if (c == '{') {
                ++m_pos;
                ++profondita;
                apriGruppo();
            } else if (c == '}') {
                ++m_pos;
                if (--profondita < 0)
                    rtfNonValido(QStringLiteral("parentesi graffe non bilanciate"));
                chiudiGruppo();
                if (profondita == 0)
                    chiuso = true;
            } else if (c == '\\') {
                // controllo moves m_pos past the whole control itself, including its parameter and
                // delimiter.
                controllo();
            } else if (c == '\r' || c == '\n') {
                // A raw line break in RTF is not text. It also leaves m_inizioGruppo as it was, so
                // a break between "{" and its first control word does no harm.
                ++m_pos;
            } else {
                ++m_pos;
                carattere(QChar::fromLatin1(c));
            }
        }
        if (!chiuso)
            rtfNonValido(QStringLiteral("parentesi graffe non bilanciate"));
        // Text after the last paragraph mark still makes a paragraph.
        if (!m_par.vuoto())
            chiudiParagrafo(false);
        // Number 0 is the font a default FormatoCarattere refers to, so that number finds an entry
        // even when the text has no font table.
        if (m_doc.fonts.isEmpty())
            m_doc.fonts.append(Font{0, "\\fswiss\\fcharset0", QStringLiteral("Arial")});
        // A story that ends with a table gets an empty paragraph after it, so that there is a
        // place for text below the last row.
        for (Storia *s : {&m_doc.corpo, &m_doc.intestazione, &m_doc.piePagina})
            if (!s->blocchi.isEmpty() && s->blocchi.last().tabella())
                s->blocchi.append(Blocco{});
        return m_doc;
    }

  private:
    StatoGruppo &stato() { return m_pila.back(); }

    void apriGruppo()
    {
        // The new group starts as a copy of its parent, so everything nested inside a skipped
        // group is skipped too. Inside the font table, each direct inner group is one font entry.
        StatoGruppo s = stato();
        if (s.dest == Destinazione::TabellaFont) {
            s.dest = Destinazione::VoceFont;
            m_font = Font{};
        } else if (s.dest == Destinazione::VoceFont) {
            s.dest = Destinazione::Salta; // alternative names, panose
        }
        m_pila.push_back(s);
        m_inizioGruppo = true;
    }

    void chiudiGruppo()
    {
        const StatoGruppo chiuso = stato();
        // The name arrives with its terminator: "{\f0\fswiss Arial;}" collects "Arial;" and stores
        // "Arial".
        if (chiuso.dest == Destinazione::VoceFont) {
            m_font.nome = m_font.nome.trimmed();
            if (m_font.nome.endsWith(QLatin1Char(';')))
                m_font.nome.chop(1);
            m_doc.fonts.append(m_font);
        } else if (chiuso.dest == Destinazione::SegnoInizio || chiuso.dest == Destinazione::SegnoFine) {
            // The position is the number of characters read so far in the paragraph: after "Caro "
            // it is 5. The format comes from the enclosing group, one below the top of the stack,
            // since the bookmark's own group is about to close.
            m_par.segni.append(Segno{m_nomeSegno.trimmed(), int(m_par.testo.size()),
                                     chiuso.dest == Destinazione::SegnoInizio,
                                     m_pila[m_pila.size() - 2].car});
            m_nomeSegno.clear();
        } else if (chiuso.dest == Destinazione::TabellaColori) {
            // Catches a last colour that was not closed by ";"; after a ";" m_colore is already
            // empty and nothing is added.
            if (!m_colore.trimmed().isEmpty())
                m_doc.colori.append(m_colore.trimmed());
            m_colore.clear();
        }
        if (m_pila.size() > 1) {
            Storia *prima = chiuso.storia;
            m_pila.pop_back();
            if (prima != stato().storia) {
                // Leaving a header or footer: its last paragraph ends with it.
                if (!m_par.vuoto()) {
                    // chiudiParagrafo appends to the story of the top state, which after the pop
                    // is already the outer one. The header or footer is put back just for that
                    // call, otherwise its last paragraph would land in the body.
                    Storia *s = stato().storia;
                    m_pila.back().storia = prima;
                    chiudiParagrafo(false);
                    m_pila.back().storia = s;
                }
                m_par = Paragrafo{};
                m_inTabella = false;
            }
        }
        m_inizioGruppo = false;
    }

    void controllo()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_rtf.size())
            rtfNonValido(QStringLiteral("controllo troncato"));
        const char c = m_rtf[m_pos];
        // A control symbol is one non-letter and takes no delimiter, so a space after it is text.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                carattere(QChar::fromLatin1(c));
                break;
            case '\'': {
                if (m_pos + 2 > m_rtf.size())
                    rtfNonValido(QStringLiteral("carattere esadecimale troncato"));
                bool ok = false;
                const int b = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
                if (!ok)
                    rtfNonValido(QStringLiteral("carattere esadecimale non valido"));
                m_pos += 2;
                if (m_saltaAncora > 0)
                    --m_saltaAncora;
                else
                    carattere(daCp1252(b));
                break;
            }
            case '~':
                carattere(QChar(0x00A0));
                break;
            case '_':
                carattere(QChar(0x2011));
                break;
            case '*':
                // m_inizioGruppo stays true here, so the word after \* still counts as the first
                // of the group and can choose its destination.
                if (stato().dest == Destinazione::Testo && m_inizioGruppo)
                    m_asterisco = true;
                break;
            case '\r':
            case '\n':
                // A backslash before a line break means the same as \par.
                parola("par", false, 0);
                break;
            default:
                break; // \- and the like
            }
            return;
        }
        int inizio = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const QByteArray w = m_rtf.mid(inizio, m_pos - inizio);
        bool conParametro = false;
        int parametro = 0;
        inizio = m_pos;
        // The parameter is an optional minus and digits, so "\fs24" gives "fs" and 24. toInt
        // returns 0 for a number that does not fit an int.
        if (m_pos < m_rtf.size() &&
            (m_rtf[m_pos] == '-' || std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))) {
            ++m_pos;
            while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
                ++m_pos;
            parametro = m_rtf.mid(inizio, m_pos - inizio).toInt();
            conParametro = true;
        }
        // A single space ends the control word and belongs to it; a second one would be text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        // Handled before parola, which returns early in skipped groups: raw bytes may contain
        // braces and backslashes, and reading them would upset the brace count. The length check
        // keeps m_pos inside the text.
        if (w == "bin") {
            // Raw binary data (pictures, objects): skipped, never read as text.
            if (parametro < 0 || parametro > m_rtf.size() - m_pos)
                rtfNonValido(QStringLiteral("dati binari troncati"));
            m_pos += parametro;
            return;
        }
        parola(w, conParametro, parametro);
    }

    void parola(const QByteArray &w, bool conParametro, int p)
    {
        // Both flags hold for one word only, so they are copied and cleared before any early
        // return. The reference s below stays valid because nothing called from here pushes or
        // pops a group.
        const bool primo = m_inizioGruppo;
        m_inizioGruppo = false;
        const bool asterisco = m_asterisco;
        m_asterisco = false;
        StatoGruppo &s = stato();
        if (s.dest == Destinazione::Salta || s.dest == Destinazione::SegnoInizio ||
            s.dest == Destinazione::SegnoFine)
            return;
        // Builds the entry piece by piece: "\f2\fswiss\fcharset0" sets numero to 2 and controlli
        // to "\fswiss\fcharset0". The exact word "f" with a number is tested first, since the
        // other font words also begin with that letter.
        if (s.dest == Destinazione::VoceFont) {
            if (w == "f" && conParametro)
                m_font.numero = p;
            else if (w.startsWith("f") || w == "cpg")
                m_font.controlli += '\\' + w + (conParametro ? QByteArray::number(p) : QByteArray());
            else if (w == "u" || w == "uc") {
            } else
                s.dest = Destinazione::Salta; // \panose and other inner groups
            return;
        }
        // Only the components are gathered here; carattere closes an entry at each ";". For
        // "\colortbl;\red255\green0\blue0;" the first ";" adds the empty automatic colour at index
        // 0 and the second adds red at index 1.
        if (s.dest == Destinazione::TabellaColori) {
            if (w == "red" || w == "green" || w == "blue")
                m_colore += '\\' + w + QByteArray::number(p);
            return;
        }
        if (s.dest == Destinazione::TabellaFont)
            return;
        // A destination word counts as such only when it opens its group; it then governs the text
        // up to the closing brace.
        if (primo) {
            if (w == "fonttbl") {
                s.dest = Destinazione::TabellaFont;
                return;
            }
            if (w == "colortbl") {
                s.dest = Destinazione::TabellaColori;
                m_doc.colori.clear();
                m_colore.clear();
                return;
            }
            if (w == "bkmkstart") {
                s.dest = Destinazione::SegnoInizio;
                return;
            }
            if (w == "bkmkend") {
                s.dest = Destinazione::SegnoFine;
                return;
            }
            if (w == "header" || w == "headerr" || w == "headerf" || w == "footer" || w == "footerr" ||
                w == "footerf") {
                // Body text still pending is closed while s.storia is the old story; after the
                // switch it would end up in the header or footer.
                if (!m_par.vuoto())
                    chiudiParagrafo(false);
                m_par = Paragrafo{};
                m_inTabella = false;
                s.storia = w.startsWith("header") ? &m_doc.intestazione : &m_doc.piePagina;
                if (w.endsWith("f"))
                    s.dest = Destinazione::Salta; // first-page variants: not kept
                s.storia->blocchi.clear();
                return;
            }
            // \* marks a group that a reader may ignore when it does not know the word. This test
            // follows those for bookmarks because they are written as "{\*\bkmkstart name}" and
            // would otherwise be skipped.
            if (asterisco || w == "stylesheet" || w == "info" || w == "pict" || w == "object" ||
                w == "listtable" || w == "listoverridetable" || w == "headerl" || w == "footerl" ||
                w == "fldinst" || w == "xmlnstbl" || w == "generator") {
                s.dest = Destinazione::Salta;
                return;
            }
        }
        if (w == "colortbl" || w == "fonttbl" || w == "stylesheet" || w == "info") {
            s.dest = Destinazione::Salta;
            return;
        }
        // Character format.
        if (w == "plain") {
            // \plain goes back to the defaults, but with the font named by \deff rather than
            // number 0.
            s.car = FormatoCarattere{};
            s.car.font = m_fontPredefinito;
        } else if (w == "f") {
            s.car.font = p;
        } else if (w == "fs") {
            s.car.mezziPunti = conParametro ? p : 24;
        } else if (w == "b") {
            s.car.grassetto = !conParametro || p != 0;
        } else if (w == "i") {
            s.car.corsivo = !conParametro || p != 0;
        } else if (w == "ul") {
            s.car.sottolineato = !conParametro || p != 0;
        } else if (w == "ulnone") {
            s.car.sottolineato = false;
        } else if (w == "cf") {
            s.car.colore = p;
        } else if (w == "deff") {
            m_fontPredefinito = p;
            s.car.font = p;
        } else if (w == "uc") {
            s.uc = p;
        } else if (w == "u") {
            int codice = p < 0 ? p + 65536 : p;
            carattere(QChar(char16_t(codice)));
            m_saltaAncora = s.uc;
        }
        // Paragraph format.
        else if (w == "pard") {
            // \pard also leaves the table until \intbl comes again. m_definizione is kept, because
            // the cells follow it and \row still needs the definition.
            m_formatoPar = FormatoParagrafo{};
            m_inTabella = false;
            m_inDefinizioneRiga = false;
        } else if (w == "ql") {
            m_formatoPar.allineamento = Allineamento::Sinistra;
        } else if (w == "qc") {
            m_formatoPar.allineamento = Allineamento::Centro;
        } else if (w == "qr") {
            m_formatoPar.allineamento = Allineamento::Destra;
        } else if (w == "qj") {
            m_formatoPar.allineamento = Allineamento::Giustificato;
        } else if (w == "intbl") {
            m_inTabella = true;
            m_inDefinizioneRiga = false;
        } else if (w == "trowd") {
            // Starts a new definition; the row words that follow are appended until \pard, \intbl
            // or a text character ends it. A row without its own \trowd reuses the last definition
            // read.
            m_definizione = "\\trowd";
            m_inDefinizioneRiga = true;
        } else if (m_inDefinizioneRiga && parolaDiRiga(w)) {
            m_definizione += '\\' + w + (conParametro ? QByteArray::number(p) : QByteArray());
        } else if (parolaDiParagrafo(w)) {
            m_formatoPar.altri += '\\' + w + (conParametro ? QByteArray::number(p) : QByteArray());
        } else if (parolaDiDocumento(w)) {
            m_doc.proprieta += '\\' + w + (conParametro ? QByteArray::number(p) : QByteArray());
        }
        // Text.
        else if (w == "par") {
            chiudiParagrafo(false);
        } else if (w == "cell") {
            chiudiParagrafo(true);
        } else if (w == "row") {
            chiudiRiga();
        } else if (w == "line") {
            carattere(QChar(0x0B));
        } else if (w == "tab") {
            carattere(QChar(0x09));
        } else if (w == "page") {
            carattere(QChar(0x0C));
        } else if (w == "emdash") {
            carattere(QChar(0x2014));
        } else if (w == "endash") {
            carattere(QChar(0x2013));
        } else if (w == "lquote") {
            carattere(QChar(0x2018));
        } else if (w == "rquote") {
            carattere(QChar(0x2019));
        } else if (w == "ldblquote") {
            carattere(QChar(0x201C));
        } else if (w == "rdblquote") {
            carattere(QChar(0x201D));
        } else if (w == "bullet") {
            carattere(QChar(0x2022));
        }
    }

    void carattere(QChar c)
    {
        m_inizioGruppo = false;
        StatoGruppo &s = stato();
        switch (s.dest) {
        case Destinazione::Testo:
            if (m_saltaAncora > 0) {
                --m_saltaAncora;
                return;
            }
            m_inDefinizioneRiga = false;
            // Text and formats grow together, which keeps one format for each character.
            m_par.testo.append(c);
            m_par.formati.append(s.car);
            break;
        case Destinazione::VoceFont:
            m_font.nome.append(c);
            break;
        case Destinazione::TabellaColori:
            if (c == QLatin1Char(';')) {
                m_doc.colori.append(m_colore.trimmed());
                m_colore.clear();
            }
            break;
        case Destinazione::SegnoInizio:
        case Destinazione::SegnoFine:
            m_nomeSegno.append(c);
            break;
        default:
            break;
        }
    }

    void chiudiParagrafo(bool cella)
    {
        // Paragraph format is read at the end of the paragraph, so a \qc met after its text still
        // centres it. m_formatoPar is not reset, and the next paragraph inherits it until \pard.
        m_par.formato = m_formatoPar;
        m_par.formatoFine = stato().car;
        // \cell puts the paragraph in a table even where \intbl was absent. \par inside a table
        // only adds a paragraph to the open cell, while \cell also closes the cell, which thus has
        // at least one paragraph.
        if (m_inTabella || cella) {
            m_cella.paragrafi.append(m_par);
            if (cella) {
                m_riga.celle.append(m_cella);
                m_cella.paragrafi.clear();
            }
        } else {
            Blocco b;
            b.paragrafo = m_par;
            stato().storia->blocchi.append(b);
        }
        m_par = Paragrafo{};
    }

    void chiudiRiga()
    {
        // Content after the last \cell becomes a final cell instead of leaking into the next row.
        if (!m_par.vuoto() || !m_cella.paragrafi.isEmpty())
            chiudiParagrafo(true);
        for (Cella &c : m_riga.celle)
            if (c.paragrafi.isEmpty())
                c.paragrafi.append(Paragrafo{});
        m_riga.definizione = m_definizione;
        Storia *storia = stato().storia;
        // Rows join the table at the end of the same story. A paragraph between two rows becomes
        // the last block, so the next row starts a new table.
        if (storia->blocchi.isEmpty() || !storia->blocchi.last().tabella() || !m_tabellaAperta ||
            m_storiaTabella != storia)
            storia->blocchi.append(Blocco{});
        storia->blocchi.last().righe.append(m_riga);
        m_riga = Riga{};
        m_tabellaAperta = true;
        m_storiaTabella = storia;
        m_inTabella = false;
    }

    // Held by reference: the bytes must outlive the reader, as they do in LeggiRtf.
    const QByteArray &m_rtf;
    int m_pos = 0;
    Documento m_doc;
    std::vector<StatoGruppo> m_pila;
    bool m_inizioGruppo = false;
    bool m_asterisco = false;
    int m_saltaAncora = 0;
    int m_fontPredefinito = 0;
    Font m_font;
    QByteArray m_colore;
    QString m_nomeSegno;
    Paragrafo m_par;
    FormatoParagrafo m_formatoPar;
    bool m_inTabella = false;
    bool m_inDefinizioneRiga = false;
    QByteArray m_definizione;
    // Starts with no paragraphs, while a default Cella has one; that one would show up as an extra
    // empty paragraph in the first cell.
    Cella m_cella{{}};
    Riga m_riga;
    bool m_tabellaAperta = false;
    Storia *m_storiaTabella = nullptr;
};

} // namespace

Documento LeggiRtf(const QByteArray &rtf)
{
    Lettore l(rtf);
    return l.leggi();
}

} // namespace wordproc
