/*
 * Brings other RTF files into the open document and writes the result to disk. An inserted file
 * gets its fonts and colours renumbered to match the open document, then its blocks replace the
 * paragraph at the insertion point, with that paragraph's two halves set around them. A glossary
 * entry is the same insertion with a path built from the template's name. Saving serialises a copy
 * through ScriviRtf, and showing is a save followed by a call that opens the file. A document must
 * already be active for each of these.
 */
#include "platform/wordproc/ObjWord.h"

#include "platform/wordproc/ObjWordInterno.h"

#include "platform/sys/Desktop.h"
#include "platform/sys/FilePrivati.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Files into the session's document (templates' pieces, glossary entries),
// and the document saved and shown.

namespace wordproc
{

using interno::errore;
using interno::leggiFile;
using interno::percorsoLocale;

// The file is read before anything changes, so a failed read leaves the document as it was. The
// insertion point ends just after the inserted content.
void ObjWord::WordInserisciFile(const QString &percorso)
{
    verificaDocumento();
    Documento inserito = leggiFile(percorso);
    Documento &d = doc();
    // Fonts and colours of the inserted file, renumbered into ours.
    QHash<int, int> fonts;
    // Fonts are matched by name without regard to case. If the file's font 2 is our font 5, the
    // map gets 2 -> 5.
    for (const Font &f : inserito.fonts) {
        bool trovato = false;
        for (const Font &g : d.fonts)
            if (g.nome.compare(f.nome, Qt::CaseInsensitive) == 0) {
                fonts.insert(f.numero, g.numero);
                trovato = true;
                break;
            }
        if (!trovato) {
            // A font new to us also takes over the control words of the inserted file's entry,
            // which ScriviRtf writes into the font table.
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
            // Entry 0 must exist before a colour is added: formatoRtf writes no colour for index
            // 0, so a real colour placed there would be lost.
            if (d.colori.isEmpty())
                d.colori.append(QByteArray());
            d.colori.append(inserito.colori[i]);
            j = int(d.colori.size()) - 1;
        }
        colori.insert(i, j);
    }
    auto rinumera = [&](FormatoCarattere &f) {
        // A font number absent from the file's table is kept, while an unknown colour falls back
        // to 0.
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
    // Checked before the selection is deleted, so a refused insertion leaves the text alone.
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
        // Taken before the tail is appended: it is both the final insertion offset and the shift
        // for the tail's bookmarks. After "abc" a mark at 2 moves to 5.
        fine.offset = int(ultimo.testo.size());
        ultimo.testo += dopo.testo;
        ultimo.formati += dopo.formati;
        for (Segno s : dopo.segni) {
            s.posizione += fine.offset;
            ultimo.segni.append(s);
        }
    } else {
        // A table cannot take the tail text, so a paragraph of its own follows it, even when the
        // tail is empty.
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
        // With paragraph 2 split, its first half kept and two paragraphs inserted, three replace
        // it and the insertion point lands in paragraph 4.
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
    // completeBaseName drops just the last suffix, so a template "A.b.dot" looks for "A.b
    // <voce>.doc".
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
        // The fallback to the temporary folder covers the proposed folder; a configured one that
        // cannot be written ends in error 75 below.
        if (cartella.isEmpty() || !QDir().mkpath(cartella) || !QFileInfo(cartella).isWritable())
            cartella = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    }
    QDir().mkpath(cartella);
    const QString base = nome + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh.mm.ss"));
    // Two saves within the same second share this name, so the later one gets " (2)", then " (3)"
    // and so on.
    QString percorso = QDir(cartella).filePath(base + QStringLiteral(".rtf"));
    // A name anything holds, a link to nothing included, is passed over.
    for (int n = 2; !sys::cosaStaAlPosto(percorso).isEmpty(); ++n)
        percorso = QDir(cartella).filePath(base + QStringLiteral(" (%1).rtf").arg(n));
    // Empty added rows are removed from a copy, so the session's own rows and insertion point stay
    // valid after saving.
    Documento copia = *m_doc;
    copia.togliRigheAggiunteVuote();
    if (!sys::scriviFile(percorso, ScriviRtf(copia)))
        errore(75, QStringLiteral("Errore di accesso al percorso/file \"%1\"")
                       .arg(QDir::toNativeSeparators(percorso)));
    return percorso;
}

QString ObjWord::WordMostra(const QString &nome, const QString &cartellaProposta)
{
    const QString percorso = WordSalva(nome, cartellaProposta);
    const bool aperto =
        m_impostazioni.apriDocumento ? m_impostazioni.apriDocumento(percorso) : sys::openDocument(percorso);
    // The file is already on disk here and stays there when the error is raised.
    if (!aperto)
        errore(429, QStringLiteral("Nessun programma di videoscrittura ha aperto il documento \"%1\"")
                        .arg(QDir::toNativeSeparators(percorso)));
    return percorso;
}

} // namespace wordproc
