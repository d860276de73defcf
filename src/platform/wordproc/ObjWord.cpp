#include "platform/wordproc/ObjWord.h"

#include "platform/wordproc/ApplicazioniRtf.h"

#include "platform/dao/DaoError.h"
#include "platform/sys/Desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace wordproc
{

namespace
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
    try {
        return LeggiRtf(f.readAll());
    } catch (const dao::DaoError &e) {
        errore(e.number(),
               e.description() + QStringLiteral(" (\"%1\")").arg(QDir::toNativeSeparators(percorso)));
    }
}

bool guiPresente()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->inherits("QGuiApplication");
}

// A desktop session runs and one of its applications opens RTF documents.
bool documentiApribili()
{
    return guiPresente() && ApplicazionePerRtf();
}

} // namespace

// --- Session ----------------------------------------------------------------

bool ObjWord::WordAvvia()
{
    const bool pronto = m_impostazioni.disponibile ? m_impostazioni.disponibile() : documentiApribili();
    if (!pronto)
        errore(429, QStringLiteral("Nessun programma di videoscrittura disponibile per aprire i documenti"));
    return true;
}

InfoWord ObjWord::VersioneWord() const
{
    InfoWord info;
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
    if (d.corpo.blocchi.isEmpty())
        d.corpo.blocchi.append(Blocco{});
    m_doc = std::move(d);
    m_modello = modello;
    m_posCorpo = Posizione{};
    vaiA(Posizione{});
}

void ObjWord::WordChiudi(bool salva)
{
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
    m_fineSelezione = -1;
    m_cellaSelezionata = false;
    m_segnalibroAttivo.clear();
    m_formato = paragrafo(m_pos).formatoA(m_pos.offset);
}

QString ObjWord::testoSelezionato() const
{
    if (!m_doc)
        return QString();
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
    Paragrafo primo = c.paragrafi.value(0);
    QVector<Segno> segni;
    for (const Paragrafo &p : c.paragrafi)
        for (Segno s : p.segni) {
            s.posizione = 0;
            segni.append(s);
        }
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
    if (m_fineSelezione < 0 || m_fineSelezione <= m_pos.offset) {
        m_fineSelezione = -1;
        return;
    }
    Paragrafo &p = paragrafo(m_pos);
    const int da = m_pos.offset;
    const int n = m_fineSelezione - da;
    p.testo.remove(da, n);
    p.formati.remove(da, n);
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
    m_segnalibroAttivo.clear();
}

void ObjWord::WordInterruzione()
{
    verificaDocumento();
    cancellaSelezione();
    inserisciCarattere(QChar(0x0C));
}

// --- Moves ------------------------------------------------------------------

void ObjWord::WordVaiA(const QString &segnalibro)
{
    verificaDocumento();
    for (int st = 0; st < 3; ++st) {
        Storia &s = storia(st);
        for (int b = 0; b < s.blocchi.size(); ++b) {
            auto cerca = [&](Paragrafo &p, Posizione pos) {
                for (const Segno &seg : p.segni) {
                    if (!seg.inizio || seg.nome.compare(segnalibro, Qt::CaseInsensitive) != 0)
                        continue;
                    pos.offset = seg.posizione;
                    if (st == 0)
                        m_posCorpo = pos;
                    vaiA(pos);
                    m_formato = seg.formato;
                    m_segnalibroAttivo = seg.nome;
                    for (const Segno &fine : p.segni)
                        if (!fine.inizio && fine.nome == seg.nome && fine.posizione > seg.posizione)
                            m_fineSelezione = fine.posizione;
                    return true;
                }
                return false;
            };
            Blocco &bl = s.blocchi[b];
            if (!bl.tabella()) {
                if (cerca(bl.paragrafo, Posizione{st, b, -1, -1, 0, 0}))
                    return;
                continue;
            }
            for (int r = 0; r < bl.righe.size(); ++r)
                for (int c = 0; c < bl.righe[r].celle.size(); ++c)
                    for (int k = 0; k < bl.righe[r].celle[c].paragrafi.size(); ++k)
                        if (cerca(bl.righe[r].celle[c].paragrafi[k], Posizione{st, b, r, c, k, 0}))
                            return;
        }
    }
    errore(5101, QStringLiteral("Il segnalibro \"%1\" non esiste").arg(segnalibro));
}

void ObjWord::WordSpostaADestra(int celle)
{
    verificaDocumento();
    if (m_pos.riga < 0)
        errore(4605,
               QStringLiteral("Metodo o proprietà non disponibile perché la selezione non è in una tabella"));
    Blocco &b = storia(m_pos.storia).blocchi[m_pos.blocco];
    int riga = m_pos.riga;
    int cella = m_pos.cella;
    for (int i = 0; i < celle; ++i) {
        if (++cella < b.righe[riga].celle.size())
            continue;
        cella = 0;
        if (++riga < b.righe.size())
            continue;
        // Past the last cell: a new row shaped as the last one.
        Riga nuova;
        const Riga &ultima = b.righe.last();
        nuova.definizione = DefinizioneRigaCorpo(ultima.definizione);
        nuova.aggiunta = true;
        for (const Cella &c : ultima.celle) {
            Paragrafo p;
            const Paragrafo &modello = c.paragrafi.value(0);
            p.formato = modello.formato;
            p.formatoFine = modello.formatoA(0);
            Cella vuota;
            vuota.paragrafi = {p};
            nuova.celle.append(vuota);
        }
        b.righe.append(nuova);
    }
    Posizione p = m_pos;
    p.riga = riga;
    p.cella = cella;
    p.paragrafo = 0;
    p.offset = 0;
    vaiA(p);
    m_cellaSelezionata = true;
}

void ObjWord::WordSpostaSu(int righe)
{
    verificaDocumento();
    if (m_pos.storia != 0)
        return;
    struct Linea {
        int blocco;
        int riga;
    };
    QVector<Linea> linee;
    int attuale = 0;
    const Storia &s = storia(0);
    for (int b = 0; b < s.blocchi.size(); ++b) {
        if (!s.blocchi[b].tabella()) {
            if (b == m_pos.blocco)
                attuale = int(linee.size());
            linee.append({b, -1});
            continue;
        }
        for (int r = 0; r < s.blocchi[b].righe.size(); ++r) {
            if (b == m_pos.blocco && r == m_pos.riga)
                attuale = int(linee.size());
            linee.append({b, r});
        }
    }
    const Linea l = linee.value(std::max(0, attuale - righe));
    Posizione p;
    p.blocco = l.blocco;
    if (l.riga >= 0) {
        p.riga = l.riga;
        p.cella = 0;
    }
    vaiA(p);
}

void ObjWord::WordFineDocumento()
{
    verificaDocumento();
    Storia &s = storia(0);
    if (s.blocchi.isEmpty() || s.blocchi.last().tabella())
        s.blocchi.append(Blocco{});
    Posizione p;
    p.blocco = int(s.blocchi.size()) - 1;
    p.offset = int(s.blocchi.last().paragrafo.testo.size());
    vaiA(p);
}

void ObjWord::WordCancella()
{
    verificaDocumento();
    const QString t = testoSelezionato();
    if (t.isEmpty() || t == QStringLiteral("\r"))
        return;
    cancellaSelezione();
    m_formato = paragrafo(m_pos).formatoA(m_pos.offset);
}

void ObjWord::WordEliminaRiga()
{
    verificaDocumento();
    if (m_pos.riga < 0)
        errore(4605,
               QStringLiteral("Metodo o proprietà non disponibile perché la selezione non è in una tabella"));
    Storia &s = storia(m_pos.storia);
    Blocco &b = s.blocchi[m_pos.blocco];
    b.righe.removeAt(m_pos.riga);
    Posizione p = m_pos;
    p.paragrafo = 0;
    p.offset = 0;
    if (m_pos.riga < b.righe.size()) {
        p.cella = 0;
    } else {
        if (b.righe.isEmpty())
            s.blocchi.removeAt(p.blocco);
        else
            ++p.blocco;
        if (p.blocco >= s.blocchi.size() || s.blocchi[p.blocco].tabella())
            s.blocchi.insert(p.blocco, Blocco{});
        p.riga = -1;
        p.cella = -1;
    }
    vaiA(p);
}

bool ObjWord::WordTrova(const QString &testo)
{
    verificaDocumento();
    if (testo.isEmpty())
        return false;
    // The paragraphs of the current story in reading order, from the current one on.
    Storia &s = storia(m_pos.storia);
    bool partito = false;
    for (int b = 0; b < s.blocchi.size(); ++b) {
        Blocco &bl = s.blocchi[b];
        auto prova = [&](Paragrafo &p, Posizione pos) {
            int da = 0;
            const bool questo = pos.blocco == m_pos.blocco && pos.riga == m_pos.riga &&
                                pos.cella == m_pos.cella && pos.paragrafo == m_pos.paragrafo;
            if (questo) {
                partito = true;
                da = m_fineSelezione >= 0 ? m_fineSelezione : m_pos.offset;
            }
            if (!partito)
                return false;
            const int i = int(p.testo.indexOf(testo, da, Qt::CaseInsensitive));
            if (i < 0)
                return false;
            pos.offset = i;
            vaiA(pos);
            m_fineSelezione = i + int(testo.size());
            return true;
        };
        if (!bl.tabella()) {
            if (prova(bl.paragrafo, Posizione{m_pos.storia, b, -1, -1, 0, 0}))
                return true;
            continue;
        }
        for (int r = 0; r < bl.righe.size(); ++r)
            for (int c = 0; c < bl.righe[r].celle.size(); ++c)
                for (int k = 0; k < bl.righe[r].celle[c].paragrafi.size(); ++k)
                    if (prova(bl.righe[r].celle[c].paragrafi[k], Posizione{m_pos.storia, b, r, c, k, 0}))
                        return true;
    }
    return false;
}

// --- Formats ----------------------------------------------------------------

void ObjWord::WordGrassetto(bool grassetto)
{
    verificaDocumento();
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
    if (m_cellaSelezionata) {
        for (Paragrafo &p :
             storia(m_pos.storia).blocchi[m_pos.blocco].righe[m_pos.riga].celle[m_pos.cella].paragrafi)
            p.formato.allineamento = Allineamento::Sinistra;
        return;
    }
    paragrafo(m_pos).formato.allineamento = Allineamento::Sinistra;
}

// --- Files ------------------------------------------------------------------

void ObjWord::WordInserisciFile(const QString &percorso)
{
    verificaDocumento();
    Documento inserito = leggiFile(percorso);
    Documento &d = doc();
    // Fonts and colours of the inserted file, renumbered into ours.
    QHash<int, int> fonts;
    for (const Font &f : inserito.fonts) {
        bool trovato = false;
        for (const Font &g : d.fonts)
            if (g.nome.compare(f.nome, Qt::CaseInsensitive) == 0) {
                fonts.insert(f.numero, g.numero);
                trovato = true;
                break;
            }
        if (!trovato) {
            const int n = d.numeroFont(f.nome);
            for (Font &g : d.fonts)
                if (g.numero == n)
                    g.controlli = f.controlli;
            fonts.insert(f.numero, n);
        }
    }
    QHash<int, int> colori;
    for (int i = 0; i < inserito.colori.size(); ++i) {
        int j = int(d.colori.indexOf(inserito.colori[i]));
        if (j < 0) {
            if (d.colori.isEmpty())
                d.colori.append(QByteArray());
            d.colori.append(inserito.colori[i]);
            j = int(d.colori.size()) - 1;
        }
        colori.insert(i, j);
    }
    auto rinumera = [&](FormatoCarattere &f) {
        f.font = fonts.value(f.font, f.font);
        f.colore = colori.value(f.colore, 0);
    };
    auto rinumeraParagrafo = [&](Paragrafo &p) {
        for (FormatoCarattere &f : p.formati)
            rinumera(f);
        rinumera(p.formatoFine);
        for (Segno &s : p.segni)
            rinumera(s.formato);
    };
    QVector<Blocco> blocchi = inserito.corpo.blocchi;
    for (Blocco &b : blocchi) {
        rinumeraParagrafo(b.paragrafo);
        for (Riga &r : b.righe)
            for (Cella &c : r.celle)
                for (Paragrafo &p : c.paragrafi)
                    rinumeraParagrafo(p);
    }
    if (blocchi.isEmpty())
        return;
    bool conTabelle = false;
    for (const Blocco &b : blocchi)
        conTabelle = conTabelle || b.tabella();
    if (m_pos.riga >= 0 && conTabelle)
        errore(4198, QStringLiteral("Impossibile inserire una tabella dentro una cella"));
    cancellaSelezione();

    // Split the current paragraph: the text before stays, the text after joins
    // the last inserted paragraph (or follows the inserted table).
    const int o = m_pos.offset;
    Paragrafo prima = paragrafo(m_pos);
    const Paragrafo dopo = prima.staccaDopo(o);

    Posizione fine = m_pos;
    if (!blocchi.last().tabella()) {
        Paragrafo &ultimo = blocchi.last().paragrafo;
        fine.offset = int(ultimo.testo.size());
        ultimo.testo += dopo.testo;
        ultimo.formati += dopo.formati;
        for (Segno s : dopo.segni) {
            s.posizione += fine.offset;
            ultimo.segni.append(s);
        }
    } else {
        Blocco b;
        b.paragrafo = dopo;
        blocchi.append(b);
        fine.offset = 0;
    }

    if (m_pos.riga >= 0) {
        // Paragraphs only, inside the cell.
        auto &pars =
            storia(m_pos.storia).blocchi[m_pos.blocco].righe[m_pos.riga].celle[m_pos.cella].paragrafi;
        QVector<Paragrafo> nuovi;
        const bool tieniPrima = !prima.vuoto() || o > 0;
        if (tieniPrima)
            nuovi.append(prima);
        for (const Blocco &b : blocchi)
            nuovi.append(b.paragrafo);
        pars.remove(m_pos.paragrafo);
        for (int i = 0; i < nuovi.size(); ++i)
            pars.insert(m_pos.paragrafo + i, nuovi[i]);
        fine.paragrafo = m_pos.paragrafo + int(nuovi.size()) - 1;
    } else {
        QVector<Blocco> &storiaBlocchi = storia(m_pos.storia).blocchi;
        QVector<Blocco> nuovi;
        const bool tieniPrima = !prima.vuoto();
        if (tieniPrima) {
            Blocco b;
            b.paragrafo = prima;
            nuovi.append(b);
        }
        nuovi += blocchi;
        storiaBlocchi.remove(m_pos.blocco);
        for (int i = 0; i < nuovi.size(); ++i)
            storiaBlocchi.insert(m_pos.blocco + i, nuovi[i]);
        fine.blocco = m_pos.blocco + int(nuovi.size()) - 1;
    }
    vaiA(fine);
}

void ObjWord::WordInserisciGlossario(const QString &voce)
{
    verificaDocumento();
    const QFileInfo modello(percorsoLocale(m_modello));
    WordInserisciFile(modello.dir().filePath(modello.completeBaseName() + QLatin1Char(' ') + voce +
                                             QStringLiteral(".doc")));
}

// --- Saving and showing ----------------------------------------------------

QString ObjWord::WordSalva(const QString &nome, const QString &cartellaProposta)
{
    verificaDocumento();
    QString cartella = m_impostazioni.cartellaDocumenti;
    if (cartella.isEmpty()) {
        cartella = cartellaProposta;
        if (cartella.isEmpty() || !QDir().mkpath(cartella) || !QFileInfo(cartella).isWritable())
            cartella = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    }
    QDir().mkpath(cartella);
    const QString base = nome + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh.mm.ss"));
    QString percorso = QDir(cartella).filePath(base + QStringLiteral(".rtf"));
    for (int n = 2; QFileInfo::exists(percorso); ++n)
        percorso = QDir(cartella).filePath(base + QStringLiteral(" (%1).rtf").arg(n));
    Documento copia = *m_doc;
    copia.togliRigheAggiunteVuote();
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(ScriviRtf(copia)) < 0 || !f.commit())
        errore(75, QStringLiteral("Errore di accesso al percorso/file \"%1\"")
                       .arg(QDir::toNativeSeparators(percorso)));
    return percorso;
}

QString ObjWord::WordMostra(const QString &nome, const QString &cartellaProposta)
{
    const QString percorso = WordSalva(nome, cartellaProposta);
    const bool aperto =
        m_impostazioni.apriDocumento ? m_impostazioni.apriDocumento(percorso) : sys::openDocument(percorso);
    if (!aperto)
        errore(429, QStringLiteral("Nessun programma di videoscrittura ha aperto il documento \"%1\"")
                        .arg(QDir::toNativeSeparators(percorso)));
    return percorso;
}

ObjWord &objWord()
{
    static ObjWord sessione;
    return sessione;
}

InfoWord VersioneWord()
{
    return objWord().VersioneWord();
}

} // namespace wordproc
