/*
 * Runs a word-processing session on a document held in memory: it loads a template, moves a caret,
 * types, replaces selections and sets formats. WordNuovoDocumento must come before the editing
 * commands, which raise error 4248 when no document is open. The commands share the caret m_pos,
 * the selection (an end offset or a whole cell) and m_formato, the format of the next typed
 * character. vaiA sets these together, and text commands remove the selection before they insert.
 */
#include "platform/wordproc/ObjWord.h"

#include "platform/wordproc/ApplicazioniRtf.h"
#include "platform/wordproc/ObjWordInterno.h"

#include "platform/dao/DaoError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wordproc
{

namespace interno
{

[[noreturn]] void errore(int numero, const QString &descrizione)
{
    throw dao::DaoError(numero, descrizione);
}

QString percorsoLocale(const QString &percorso)
{
    // Folders in the settings may be written with backslashes.
    QString p = percorso;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(p);
}

Documento leggiFile(const QString &percorso)
{
    QFile f(percorsoLocale(percorso));
    if (!QFileInfo(f).isFile())
        errore(5174,
               QStringLiteral("Impossibile trovare il file \"%1\"").arg(QDir::toNativeSeparators(percorso)));
    if (!f.open(QIODevice::ReadOnly))
        errore(5151, QStringLiteral("Impossibile leggere il documento \"%1\"")
                         .arg(QDir::toNativeSeparators(percorso)));
    // The error keeps its number and gains the path, which LeggiRtf does not know because it only
    // sees bytes.
    try {
        return LeggiRtf(f.readAll());
    } catch (const dao::DaoError &e) {
        errore(e.number(),
               e.description() + QStringLiteral(" (\"%1\")").arg(QDir::toNativeSeparators(percorso)));
    }
}

} // namespace interno

namespace
{

bool guiPresente()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // The class is checked by name, which also covers derived classes such as QApplication. A
    // console program, or one without an application object, gives false.
    return app && app->inherits("QGuiApplication");
}

// A desktop session runs and one of its applications opens RTF documents.
bool documentiApribili()
{
    return guiPresente() && ApplicazionePerRtf();
}

} // namespace

using interno::errore;
using interno::leggiFile;

// --- Session ----------------------------------------------------------------

bool ObjWord::WordAvvia()
{
    // A check supplied in the settings replaces the desktop one entirely.
    const bool pronto = m_impostazioni.disponibile ? m_impostazioni.disponibile() : documentiApribili();
    if (!pronto)
        errore(429, QStringLiteral("Nessun programma di videoscrittura disponibile per aprire i documenti"));
    return true;
}

InfoWord ObjWord::VersioneWord() const
{
    InfoWord info;
    // Same test as WordAvvia, but a negative answer returns the default InfoWord instead of
    // raising 429.
    if (m_impostazioni.disponibile ? m_impostazioni.disponibile() : documentiApribili()) {
        info.bInstallato = true;
        info.strVersione = QStringLiteral("RTF 1.0");
    }
    return info;
}

void ObjWord::WordNuovoDocumento(const QString &modello)
{
    // A template that cannot be read leaves no document behind, not even the previous one.
    m_doc.reset();
    Documento d = leggiFile(modello);
    // The caret needs a block to stand in, and a template without text can give an empty body.
    if (d.corpo.blocchi.isEmpty())
        d.corpo.blocchi.append(Blocco{});
    // The document must be in place before vaiA, which reads the format at the caret through it.
    m_doc = std::move(d);
    m_modello = modello;
    m_posCorpo = Posizione{};
    vaiA(Posizione{});
}

void ObjWord::WordChiudi(bool salva)
{
    // Saves under the template's name without folder and last extension: "lettera.v2.rtf" gives
    // "lettera.v2". If saving throws, the reset is not reached and the document stays open.
    if (salva && m_doc)
        WordSalva(QFileInfo(m_modello).completeBaseName());
    m_doc.reset();
}

const Documento &ObjWord::documento() const
{
    verificaDocumento();
    return *m_doc;
}

void ObjWord::verificaDocumento() const
{
    if (!m_doc)
        errore(4248, QStringLiteral("Comando non disponibile: nessun documento aperto"));
}

Documento &ObjWord::doc()
{
    verificaDocumento();
    return *m_doc;
}

Storia &ObjWord::storia(int n)
{
    switch (n) {
    case 1:
        return doc().intestazione;
    case 2:
        return doc().piePagina;
    default:
        return doc().corpo;
    }
}

// A negative riga means a plain paragraph block, otherwise the position leads into a table cell.
// Indexes are not checked, so the position must be valid, and the reference must not be used after
// blocks, rows or paragraphs are inserted or removed.
Paragrafo &ObjWord::paragrafo(const Posizione &p)
{
    Blocco &b = storia(p.storia).blocchi[p.blocco];
    if (p.riga < 0)
        return b.paragrafo;
    return b.righe[p.riga].celle[p.cella].paragrafi[p.paragrafo];
}

void ObjWord::vaiA(const Posizione &p)
{
    m_pos = p;
    // -1 means no selection; offsets start at 0, so tests such as m_fineSelezione > m_pos.offset
    // then fail by themselves.
    m_fineSelezione = -1;
    m_cellaSelezionata = false;
    m_segnalibroAttivo.clear();
    m_formato = paragrafo(m_pos).formatoA(m_pos.offset);
}

QString ObjWord::testoSelezionato() const
{
    if (!m_doc)
        return QString();
    // storia and paragrafo exist only in non-const form; the text is just read here.
    auto *self = const_cast<ObjWord *>(this);
    if (m_cellaSelezionata) {
        const Blocco &b = self->storia(m_pos.storia).blocchi[m_pos.blocco];
        return b.righe[m_pos.riga].celle[m_pos.cella].testo();
    }
    if (m_fineSelezione < 0)
        return QString();
    return self->paragrafo(m_pos).testo.mid(m_pos.offset, m_fineSelezione - m_pos.offset);
}

// --- Views ------------------------------------------------------------------

void ObjWord::WordVista(bool intestazione)
{
    vista(1, intestazione);
}

void ObjWord::WordVistaPiePagina(bool piePagina)
{
    vista(2, piePagina);
}

// Typing goes into story `n` (header or footer) or, when `attiva` is false,
// back to the body where it was left.
void ObjWord::vista(int n, bool attiva)
{
    verificaDocumento();
    if (!attiva) {
        vaiA(m_posCorpo);
        return;
    }
    // Saved only when leaving the body, so going from header to footer does not overwrite the
    // place to return to.
    if (m_pos.storia == 0)
        m_posCorpo = m_pos;
    Storia &s = storia(n);
    if (s.blocchi.isEmpty())
        s.blocchi.append(Blocco{});
    Posizione p;
    p.storia = n;
    vaiA(p);
}

// --- Typing -----------------------------------------------------------------

void ObjWord::svuotaCella()
{
    Cella &c = storia(m_pos.storia).blocchi[m_pos.blocco].righe[m_pos.riga].celle[m_pos.cella];
    // The cell shrinks to its first paragraph, which keeps its format and receives the bookmarks
    // of all the others at position 0, so they can still be found by name.
    Paragrafo primo = c.paragrafi.value(0);
    QVector<Segno> segni;
    for (const Paragrafo &p : c.paragrafi)
        for (Segno s : p.segni) {
            s.posizione = 0;
            segni.append(s);
        }
    // With the text gone, formatoA falls back to the paragraph mark, so the first character's
    // format is stored there.
    if (!primo.formati.isEmpty())
        primo.formatoFine = primo.formati[0];
    primo.testo.clear();
    primo.formati.clear();
    primo.segni = segni;
    c.paragrafi = {primo};
    m_pos.paragrafo = 0;
    m_pos.offset = 0;
    m_cellaSelezionata = false;
}

void ObjWord::cancellaSelezione()
{
    if (m_cellaSelezionata) {
        svuotaCella();
        return;
    }
    // No selection, or an empty one, deletes nothing and is just cleared.
    if (m_fineSelezione < 0 || m_fineSelezione <= m_pos.offset) {
        m_fineSelezione = -1;
        return;
    }
    Paragrafo &p = paragrafo(m_pos);
    const int da = m_pos.offset;
    const int n = m_fineSelezione - da;
    p.testo.remove(da, n);
    p.formati.remove(da, n);
    // Bookmarks after the deleted range move back and those inside it collapse to its start.
    // Deleting 3 to 7 takes a mark at 9 to 5 and one at 5 to 3, while one at 3 stays.
    for (Segno &s : p.segni) {
        if (s.posizione >= da + n)
            s.posizione -= n;
        else if (s.posizione > da)
            s.posizione = da;
    }
    m_fineSelezione = -1;
}

void ObjWord::inserisciCarattere(QChar c)
{
    Paragrafo &p = paragrafo(m_pos);
    const int o = m_pos.offset;
    p.testo.insert(o, c);
    p.formati.insert(o, m_formato);
    // Marks at the caret stay put, except the end of the active bookmark. With its start and end
    // both at 5, typing two characters leaves the start at 5 and takes the end to 7.
    for (Segno &s : p.segni) {
        if (s.posizione > o)
            ++s.posizione;
        else if (s.posizione == o && !s.inizio && s.nome == m_segnalibroAttivo)
            ++s.posizione; // the text typed at a bookmark stays inside it
    }
    ++m_pos.offset;
}

void ObjWord::WordScrivi(const QString &testo)
{
    verificaDocumento();
    if (m_cellaSelezionata || m_fineSelezione >= 0) {
        // Typing replaces the selection, in the format of its start.
        cancellaSelezione();
    }
    for (int i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        // "\r\n" counts as one paragraph break. Of the other control characters, only tab, line
        // break and page break get through.
        if (c == QLatin1Char('\r')) {
            if (i + 1 < testo.size() && testo[i + 1] == QLatin1Char('\n'))
                ++i;
            WordNuovoParagrafo();
        } else if (c == QLatin1Char('\n')) {
            WordNuovoParagrafo();
        } else if (c.unicode() >= 0x20 || c.unicode() == 0x09 || c.unicode() == 0x0B || c.unicode() == 0x0C) {
            inserisciCarattere(c);
        }
    }
}

void ObjWord::WordNuovoParagrafo()
{
    verificaDocumento();
    cancellaSelezione();
    Paragrafo &p = paragrafo(m_pos);
    const Paragrafo dopo = p.staccaDopo(m_pos.offset);
    // Set before the insertions below, which can move the paragraphs in memory and leave p
    // dangling.
    p.formatoFine = m_formato;
    Storia &s = storia(m_pos.storia);
    if (m_pos.riga < 0) {
        Blocco b;
        b.paragrafo = dopo;
        s.blocchi.insert(m_pos.blocco + 1, b);
        ++m_pos.blocco;
    } else {
        auto &pars = s.blocchi[m_pos.blocco].righe[m_pos.riga].celle[m_pos.cella].paragrafi;
        pars.insert(m_pos.paragrafo + 1, dopo);
        ++m_pos.paragrafo;
    }
    m_pos.offset = 0;
    // staccaDopo leaves a bookmark end at the caret in the old paragraph, so text typed from here
    // on lies outside that bookmark.
    m_segnalibroAttivo.clear();
}

void ObjWord::WordInterruzione()
{
    verificaDocumento();
    cancellaSelezione();
    inserisciCarattere(QChar(0x0C));
}

// --- Formats ----------------------------------------------------------------

void ObjWord::WordGrassetto(bool grassetto)
{
    verificaDocumento();
    // Applies to what is typed next; characters already there change only when a range is
    // selected.
    m_formato.grassetto = grassetto;
    if (m_fineSelezione > m_pos.offset) {
        Paragrafo &p = paragrafo(m_pos);
        for (int i = m_pos.offset; i < m_fineSelezione; ++i)
            p.formati[i].grassetto = grassetto;
    }
}

void ObjWord::WordCarattere(const QString &nome, double punti)
{
    verificaDocumento();
    // numeroFont adds the font to the document's table when it is missing. Sizes are kept in half
    // points, so 10.5 points become 21.
    m_formato.font = doc().numeroFont(nome);
    m_formato.mezziPunti = int(std::lround(punti * 2));
    if (m_fineSelezione > m_pos.offset) {
        Paragrafo &p = paragrafo(m_pos);
        for (int i = m_pos.offset; i < m_fineSelezione; ++i) {
            p.formati[i].font = m_formato.font;
            p.formati[i].mezziPunti = m_formato.mezziPunti;
        }
    }
}

void ObjWord::WordAllineamento()
{
    verificaDocumento();
    // With a whole cell selected, each of its paragraphs is aligned left, otherwise only the
    // caret's.
    if (m_cellaSelezionata) {
        for (Paragrafo &p :
             storia(m_pos.storia).blocchi[m_pos.blocco].righe[m_pos.riga].celle[m_pos.cella].paragrafi)
            p.formato.allineamento = Allineamento::Sinistra;
        return;
    }
    paragrafo(m_pos).formato.allineamento = Allineamento::Sinistra;
}

ObjWord &objWord()
{
    // Created at the first call and shared by all callers, so they work on the same open document
    // and caret.
    static ObjWord sessione;
    return sessione;
}

InfoWord VersioneWord()
{
    return objWord().VersioneWord();
}

} // namespace wordproc
