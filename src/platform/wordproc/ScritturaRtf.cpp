/*
 * Turns a document into RTF bytes, or into a plain-text dump. ScriviRtf writes the font and colour
 * tables first, then header, footer and body, each through scriviStoria, which walks blocks, rows
 * and cells down to scriviParagrafo. Text, bookmark names and font names go through EscapeRtf,
 * which keeps the output in ASCII for them. Stored control words for rows, paragraphs, fonts and
 * colours are copied as they are, apart from the adjustments to row definitions.
 */
#include "platform/wordproc/Documento.h"

#include "platform/wordproc/Cp1252.h"

#include <QStringList>
#include <cctype>

// Our RTF writer, and the plain-text dump of a document that tests compare.

namespace wordproc
{

namespace
{

using cp1252::aCp1252;

// Starts from \plain, so attributes of the previous run don't carry over and just those that are
// on need writing. Font 1 at 20 half-points in bold gives "\plain\f1\fs20\b "; the closing space
// ends the last control word and is not text.
QByteArray formatoRtf(const FormatoCarattere &f)
{
    QByteArray r = "\\plain\\f" + QByteArray::number(f.font) + "\\fs" + QByteArray::number(f.mezziPunti);
    if (f.grassetto)
        r += "\\b";
    if (f.corsivo)
        r += "\\i";
    if (f.sottolineato)
        r += "\\ul";
    if (f.colore)
        r += "\\cf" + QByteArray::number(f.colore);
    return r + ' ';
}

QByteArray formatoParagrafoRtf(const FormatoParagrafo &f)
{
    QByteArray r;
    switch (f.allineamento) {
    case Allineamento::Sinistra:
        r = "\\ql";
        break;
    case Allineamento::Centro:
        r = "\\qc";
        break;
    case Allineamento::Destra:
        r = "\\qr";
        break;
    case Allineamento::Giustificato:
        r = "\\qj";
        break;
    }
    return r + f.altri;
}

// Writes one paragraph, closed by `fine`: \par, or \cell for the last paragraph of a cell. \pard
// first clears the settings left by the paragraph before.
void scriviParagrafo(QByteArray &out, const Paragrafo &p, bool inTabella, const char *fine)
{
    out += "\\pard" + formatoParagrafoRtf(p.formato) + (inTabella ? "\\intbl" : "") + ' ';
    std::optional<FormatoCarattere> attuale;
    auto segniA = [&](int pos) {
        for (const Segno &s : p.segni)
            if (s.posizione == pos)
                out += (s.inizio ? "{\\*\\bkmkstart " : "{\\*\\bkmkend ") + EscapeRtf(s.nome) + '}';
    };
    for (int i = 0; i < p.testo.size(); ++i) {
        // Marks go out before the character at their offset, so a bookmark from 4 to 9 encloses
        // characters 4 to 8.
        segniA(i);
        const FormatoCarattere &f = i < p.formati.size() ? p.formati[i] : p.formatoFine;
        // The format is repeated only where it changes; the empty optional forces it out for the
        // first character.
        if (!attuale || !(*attuale == f)) {
            out += formatoRtf(f);
            attuale = f;
        }
        out += EscapeRtf(QString(p.testo[i]));
    }
    segniA(int(p.testo.size()));
    // Marks past the end of the text (should not happen) are kept at the end.
    for (const Segno &s : p.segni)
        if (s.posizione > p.testo.size())
            out += (s.inizio ? "{\\*\\bkmkstart " : "{\\*\\bkmkend ") + EscapeRtf(s.nome) + '}';
    // The paragraph mark has a format of its own, which is also what gives an empty paragraph its
    // font and size.
    out += formatoRtf(p.formatoFine);
    out += fine;
    out += '\n';
}

// Whether a row definition holds the control word `parola` itself (not a
// longer word that starts with it: "\trkeep" is not "\trkeepfollow").
bool haParolaDiRiga(const QByteArray &definizione, const QByteArray &parola)
{
    const QByteArray cercata = '\\' + parola;
    // A longer word that merely begins the same way doesn't end the search, since the wanted one
    // may come later. A digit after the word still counts as a match, being its parameter.
    for (qsizetype i = definizione.indexOf(cercata); i >= 0; i = definizione.indexOf(cercata, i + 1)) {
        const qsizetype dopo = i + cercata.size();
        if (dopo >= definizione.size() || !std::isalpha(uchar(definizione.at(dopo))))
            return true;
    }
    return false;
}

void scriviStoria(QByteArray &out, const Storia &s)
{
    for (const Blocco &b : s.blocchi) {
        if (!b.tabella()) {
            scriviParagrafo(out, b.paragrafo, false, "\\par");
            continue;
        }
        // The definition precedes the cells and \row closes them. Each cell needs at least one
        // paragraph, because \cell is written with its last one.
        for (const Riga &r : b.righe) {
            out += DefinizioneRigaIntera(r.definizione);
            out += '\n';
            for (const Cella &c : r.celle) {
                for (int k = 0; k < c.paragrafi.size(); ++k)
                    scriviParagrafo(out, c.paragrafi[k], true,
                                    k + 1 < c.paragrafi.size() ? "\\par" : "\\cell");
            }
            out += "\\row\n";
        }
    }
}

QString testoLeggibile(const QString &t)
{
    QString r = t;
    r.replace(QChar(0x0B), QStringLiteral(" / "));
    r.replace(QChar(0x09), QStringLiteral("<TAB>"));
    return r;
}

void testoStoria(QStringList &righe, const Storia &s)
{
    auto paragrafo = [&](const QString &t) {
        // A page break inside a paragraph becomes a line of its own. "A", break, "B" gives three
        // lines; a break at the end adds no blank line after it, while an empty paragraph still
        // shows as a blank line.
        const QStringList parti = t.split(QChar(0x0C));
        for (int i = 0; i < parti.size(); ++i) {
            if (i > 0)
                righe << QStringLiteral("----- interruzione di pagina -----");
            if (i == 0 || !parti[i].isEmpty())
                righe << testoLeggibile(parti[i]);
        }
    };
    for (const Blocco &b : s.blocchi) {
        if (!b.tabella()) {
            paragrafo(b.paragrafo.testo);
            continue;
        }
        righe << QStringLiteral("[tabella]");
        for (const Riga &r : b.righe) {
            QStringList celle;
            for (const Cella &c : r.celle) {
                QStringList par;
                for (const Paragrafo &p : c.paragrafi)
                    par << testoLeggibile(p.testo);
                celle << par.join(QStringLiteral(" // "));
            }
            righe << QStringLiteral("| ") + celle.join(QStringLiteral(" | ")) + QStringLiteral(" |");
        }
        righe << QStringLiteral("[fine tabella]");
    }
}

} // namespace

// Makes a stored definition usable at the start of a row: it must open with \trowd, which resets
// the row settings, and it gets \trkeep so that the row is not split across pages. "\trgaph70"
// becomes "\trowd\trkeep\trgaph70".
QByteArray DefinizioneRigaIntera(const QByteArray &definizione)
{
    QByteArray d = definizione.startsWith("\\trowd") ? definizione : QByteArray("\\trowd") + definizione;
    if (!haParolaDiRiga(d, "trkeep"))
        d.insert(int(qstrlen("\\trowd")), "\\trkeep");
    return d;
}

// Removes each \trhdr, the word that repeats a row at the top of every page, and leaves longer
// words starting with it. "\trowd\trhdr\trgaph70" becomes "\trowd\trgaph70". After a removal the
// search resumes at the same index, where the following text now begins.
QByteArray DefinizioneRigaCorpo(const QByteArray &definizione)
{
    QByteArray d = definizione;
    const QByteArray intestazione = "\\trhdr";
    for (qsizetype i = d.indexOf(intestazione); i >= 0; i = d.indexOf(intestazione, i)) {
        const qsizetype dopo = i + intestazione.size();
        if (dopo >= d.size() || !std::isalpha(uchar(d.at(dopo))))
            d.remove(i, intestazione.size());
        else
            ++i;
    }
    return d;
}

QByteArray EscapeRtf(const QString &testo)
{
    QByteArray out;
    for (const QChar ch : testo) {
        const char16_t c = ch.unicode();
        // These three are RTF syntax and need a backslash to count as text.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == 0x0B) {
            out += "\\line ";
        } else if (c == 0x09) {
            out += "\\tab ";
        } else if (c == 0x0C) {
            out += "\\page ";
        } else if (c < 0x20) {
            // other control characters are dropped
        } else if (c < 0x80) {
            out += char(c);
        } else {
            const int b = aCp1252(c);
            if (b >= 0) {
                // Characters found in code page 1252, which the file header declares, take two hex
                // digits: "é" becomes \'e9.
                out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    }
    return out;
}

QByteArray ScriviRtf(const Documento &doc)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    QVector<Font> fonts = doc.fonts;
    // \deff0 refers to font 0, so a document without fonts gets one with that number.
    if (fonts.isEmpty())
        fonts.append(Font{0, "\\fswiss\\fcharset0", QStringLiteral("Arial")});
    for (const Font &f : fonts)
        out += "{\\f" + QByteArray::number(f.numero) + f.controlli + ' ' + EscapeRtf(f.nome) + ";}";
    out += "}\n{\\colortbl";
    // A colour's position in the table is the number \cf uses, and a lone ";" is the default
    // colour at 0. Reordering the entries would recolour the text.
    if (doc.colori.isEmpty())
        out += ";";
    for (const QByteArray &c : doc.colori)
        out += c + ';';
    out += "}\n";
    out += doc.proprieta + "\\sectd\n";
    // The header and footer groups are left out when they have no blocks; they must come before
    // the body text of the section they belong to.
    if (!doc.intestazione.blocchi.isEmpty()) {
        out += "{\\header\n";
        scriviStoria(out, doc.intestazione);
        out += "}\n";
    }
    if (!doc.piePagina.blocchi.isEmpty()) {
        out += "{\\footer\n";
        scriviStoria(out, doc.piePagina);
        out += "}\n";
    }
    scriviStoria(out, doc.corpo);
    out += "}\n";
    return out;
}

// The three headings appear even when their part is empty, so dumps of different documents keep
// the same layout.
QString TestoDocumento(const Documento &doc)
{
    QStringList righe;
    righe << QStringLiteral("== intestazione");
    testoStoria(righe, doc.intestazione);
    righe << QStringLiteral("== piè di pagina");
    testoStoria(righe, doc.piePagina);
    righe << QStringLiteral("== corpo");
    testoStoria(righe, doc.corpo);
    return righe.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace wordproc
