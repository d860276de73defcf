#include "platform/wordproc/Documento.h"

#include "platform/dao/DaoError.h"

#include <QHash>
#include <QStringList>
#include <cctype>
#include <optional>
#include <vector>

namespace wordproc
{

namespace
{

// Code page 1252 beyond Latin-1: 0x80..0x9F.
const char16_t cp1252Alti[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x2026, 0x2020, 0x2021, 0x02C6,
                                 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD,
                                 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar daCp1252(int b)
{
    if (b >= 0x80 && b < 0xA0)
        return QChar(cp1252Alti[b - 0x80]);
    return QChar(char16_t(b));
}

int aCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (cp1252Alti[i] == c && c != 0xFFFD)
            return 0x80 + i;
    return -1;
}

[[noreturn]] void rtfNonValido(const QString &dettaglio)
{
    throw dao::DaoError(5151, QStringLiteral("Impossibile leggere il documento: ") + dettaglio);
}

// --- Reader ------------------------------------------------------------------

enum class Destinazione { Testo, Salta, TabellaFont, VoceFont, TabellaColori, SegnoInizio, SegnoFine };

struct StatoGruppo {
    FormatoCarattere car;
    Destinazione dest = Destinazione::Testo;
    int uc = 1;
    Storia *storia = nullptr;
};

bool parolaDiParagrafo(const QByteArray &w)
{
    static const QList<QByteArray> parole = {
        "li",  "ri",    "fi",    "sb",     "sa",   "sl", "slmult", "keep",        "keepn",     "tx",  "tqr",
        "tqc", "tqdec", "tldot", "tlhyph", "tlul", "tb", "pagebb", "nowidctlpar", "widctlpar", "lin", "rin"};
    return parole.contains(w);
}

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
        StatoGruppo base;
        base.storia = &m_doc.corpo;
        m_pila.push_back(base);
        m_pos = i;
        int profondita = 0;
        bool chiuso = false;
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos];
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
                controllo();
            } else if (c == '\r' || c == '\n') {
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
        if (m_doc.fonts.isEmpty())
            m_doc.fonts.append(Font{0, "\\fswiss\\fcharset0", QStringLiteral("Arial")});
        for (Storia *s : {&m_doc.corpo, &m_doc.intestazione, &m_doc.piePagina})
            if (!s->blocchi.isEmpty() && s->blocchi.last().tabella())
                s->blocchi.append(Blocco{});
        return m_doc;
    }

  private:
    StatoGruppo &stato() { return m_pila.back(); }

    void apriGruppo()
    {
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
        if (chiuso.dest == Destinazione::VoceFont) {
            m_font.nome = m_font.nome.trimmed();
            if (m_font.nome.endsWith(QLatin1Char(';')))
                m_font.nome.chop(1);
            m_doc.fonts.append(m_font);
        } else if (chiuso.dest == Destinazione::SegnoInizio || chiuso.dest == Destinazione::SegnoFine) {
            m_par.segni.append(Segno{m_nomeSegno.trimmed(), int(m_par.testo.size()),
                                     chiuso.dest == Destinazione::SegnoInizio,
                                     m_pila[m_pila.size() - 2].car});
            m_nomeSegno.clear();
        } else if (chiuso.dest == Destinazione::TabellaColori) {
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
                if (stato().dest == Destinazione::Testo && m_inizioGruppo)
                    m_asterisco = true;
                break;
            case '\r':
            case '\n':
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
        if (m_pos < m_rtf.size() &&
            (m_rtf[m_pos] == '-' || std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))) {
            ++m_pos;
            while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
                ++m_pos;
            parametro = m_rtf.mid(inizio, m_pos - inizio).toInt();
            conParametro = true;
        }
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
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
        const bool primo = m_inizioGruppo;
        m_inizioGruppo = false;
        const bool asterisco = m_asterisco;
        m_asterisco = false;
        StatoGruppo &s = stato();
        if (s.dest == Destinazione::Salta || s.dest == Destinazione::SegnoInizio ||
            s.dest == Destinazione::SegnoFine)
            return;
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
        if (s.dest == Destinazione::TabellaColori) {
            if (w == "red" || w == "green" || w == "blue")
                m_colore += '\\' + w + QByteArray::number(p);
            return;
        }
        if (s.dest == Destinazione::TabellaFont)
            return;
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
        m_par.formato = m_formatoPar;
        m_par.formatoFine = stato().car;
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
        if (!m_par.vuoto() || !m_cella.paragrafi.isEmpty())
            chiudiParagrafo(true);
        for (Cella &c : m_riga.celle)
            if (c.paragrafi.isEmpty())
                c.paragrafi.append(Paragrafo{});
        m_riga.definizione = m_definizione;
        Storia *storia = stato().storia;
        if (storia->blocchi.isEmpty() || !storia->blocchi.last().tabella() || !m_tabellaAperta ||
            m_storiaTabella != storia)
            storia->blocchi.append(Blocco{});
        storia->blocchi.last().righe.append(m_riga);
        m_riga = Riga{};
        m_tabellaAperta = true;
        m_storiaTabella = storia;
        m_inTabella = false;
    }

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
    Cella m_cella{{}};
    Riga m_riga;
    bool m_tabellaAperta = false;
    Storia *m_storiaTabella = nullptr;
};

// --- Writer ------------------------------------------------------------------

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
        segniA(i);
        const FormatoCarattere &f = i < p.formati.size() ? p.formati[i] : p.formatoFine;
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
    out += formatoRtf(p.formatoFine);
    out += fine;
    out += '\n';
}

// Whether a row definition holds the control word `parola` itself (not a
// longer word that starts with it: "\trkeep" is not "\trkeepfollow").
bool haParolaDiRiga(const QByteArray &definizione, const QByteArray &parola)
{
    const QByteArray cercata = '\\' + parola;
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

FormatoCarattere Paragrafo::formatoA(int offset) const
{
    if (offset > 0 && offset - 1 < formati.size())
        return formati[offset - 1];
    if (!formati.isEmpty())
        return formati[0];
    return formatoFine;
}

Paragrafo Paragrafo::staccaDopo(int offset)
{
    Paragrafo dopo;
    dopo.formato = formato;
    dopo.formatoFine = formatoFine;
    dopo.testo = testo.mid(offset);
    dopo.formati = formati.mid(offset);
    testo.truncate(offset);
    formati.resize(offset);
    for (int i = 0; i < segni.size();) {
        if (segni[i].posizione > offset) {
            Segno s = segni.takeAt(i);
            s.posizione -= offset;
            dopo.segni.append(s);
        } else {
            ++i;
        }
    }
    return dopo;
}

QString Cella::testo() const
{
    QStringList t;
    for (const Paragrafo &p : paragrafi)
        t << p.testo;
    return t.join(QLatin1Char('\r'));
}

int Documento::numeroFont(const QString &nome)
{
    for (const Font &f : fonts)
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return f.numero;
    int numero = 0;
    for (const Font &f : fonts)
        numero = std::max(numero, f.numero + 1);
    fonts.append(Font{numero, "\\fnil\\fcharset0", nome});
    return numero;
}

const Font *Documento::font(int numero) const
{
    for (const Font &f : fonts)
        if (f.numero == numero)
            return &f;
    return nullptr;
}

void Documento::togliRigheAggiunteVuote()
{
    for (Storia *s : {&corpo, &intestazione, &piePagina})
        for (Blocco &b : s->blocchi)
            while (b.righe.size() > 1 && b.righe.last().aggiunta) {
                bool vuota = true;
                for (const Cella &c : b.righe.last().celle)
                    for (const Paragrafo &p : c.paragrafi)
                        vuota = vuota && p.testo.isEmpty();
                if (!vuota)
                    break;
                b.righe.removeLast();
            }
}

QByteArray DefinizioneRigaIntera(const QByteArray &definizione)
{
    QByteArray d = definizione.startsWith("\\trowd") ? definizione : QByteArray("\\trowd") + definizione;
    if (!haParolaDiRiga(d, "trkeep"))
        d.insert(int(qstrlen("\\trowd")), "\\trkeep");
    return d;
}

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
                out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    }
    return out;
}

Documento LeggiRtf(const QByteArray &rtf)
{
    Lettore l(rtf);
    return l.leggi();
}

QByteArray ScriviRtf(const Documento &doc)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    QVector<Font> fonts = doc.fonts;
    if (fonts.isEmpty())
        fonts.append(Font{0, "\\fswiss\\fcharset0", QStringLiteral("Arial")});
    for (const Font &f : fonts)
        out += "{\\f" + QByteArray::number(f.numero) + f.controlli + ' ' + EscapeRtf(f.nome) + ";}";
    out += "}\n{\\colortbl";
    if (doc.colori.isEmpty())
        out += ";";
    for (const QByteArray &c : doc.colori)
        out += c + ';';
    out += "}\n";
    out += doc.proprieta + "\\sectd\n";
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
