/*
 * Moves the insertion point and the selection through the document's body, header and footer, and
 * deletes selections and table rows. Each move works out a complete position (story, block, row,
 * cell, paragraph, offset) and hands it to vaiA; what the move selects is recorded after that
 * call. Row and cell are -1 for a plain paragraph, and the table operations test this to raise
 * 4605. Several moves also add content, such as a table row or an empty paragraph, so that there
 * is a place to land.
 */
#include "platform/wordproc/ObjWord.h"

#include "platform/wordproc/ObjWordInterno.h"

// Moving through the session's document: bookmarks, cells, rows, the end,
// and finding text.

namespace wordproc
{

using interno::errore;

// Searches body, header and footer in that order and stops at the first start mark with the name,
// ignoring case. When none matches, 5101 is raised and the insertion point has not moved.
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
                    // A bookmark in the body also becomes the place to return to from the header
                    // or footer.
                    if (st == 0)
                        m_posCorpo = pos;
                    vaiA(pos);
                    m_formato = seg.formato;
                    m_segnalibroAttivo = seg.nome;
                    // The end mark is looked for in the same paragraph and must lie beyond the
                    // start. Marks at 4 and 9 select five characters; a collapsed bookmark sets no
                    // selection end here.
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
    // Each step goes to the next cell, wrapping to the first cell of the next row. In a table of
    // two rows by three cells, one step from the last cell appends a third row and lands in its
    // first cell. With a count of 0 the current cell is selected.
    for (int i = 0; i < celle; ++i) {
        if (++cella < b.righe[riga].celle.size())
            continue;
        cella = 0;
        if (++riga < b.righe.size())
            continue;
        // Past the last cell: a new row shaped as the last one.
        Riga nuova;
        const Riga &ultima = b.righe.last();
        // The copied definition loses its heading mark, so a row grown from a heading row is an
        // ordinary one.
        nuova.definizione = DefinizioneRigaCorpo(ultima.definizione);
        nuova.aggiunta = true;
        for (const Cella &c : ultima.celle) {
            Paragrafo p;
            // value(0) yields a default paragraph for a cell without any, so the new cell still
            // gets one paragraph.
            const Paragrafo &modello = c.paragrafi.value(0);
            p.formato = modello.formato;
            p.formatoFine = modello.formatoA(0);
            Cella vuota;
            vuota.paragrafi = {p};
            nuova.celle.append(vuota);
        }
        // The append may reallocate the rows and leave `ultima` dangling, so the new row is
        // completed first.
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
    // In the header or footer the call does nothing.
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
    // The end must be a paragraph that can be typed in, so an empty one is added when the body is
    // empty or closes with a table.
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
    // Typing after the deletion takes the format found at the place where the text was.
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
    // After the removal the same index already denotes the row that followed.
    if (m_pos.riga < b.righe.size()) {
        p.cella = 0;
    } else {
        // Removing the emptied table shifts the following block into its index; otherwise the
        // block after the table is one further on. `b` must not be used once the blocks change.
        if (b.righe.isEmpty())
            s.blocchi.removeAt(p.blocco);
        else
            ++p.blocco;
        // Without a paragraph at that place, an empty one is inserted to keep the insertion point
        // outside a table.
        if (p.blocco >= s.blocchi.size() || s.blocchi[p.blocco].tabella())
            s.blocchi.insert(p.blocco, Blocco{});
        p.riga = -1;
        p.cella = -1;
    }
    vaiA(p);
}

// Searches forward within the current story without wrapping round to its start, and a match must
// lie inside one paragraph.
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
                // Starting at the selection's end lets repeated calls advance: in "abc abc" with
                // the first word selected, the search resumes at 3 and finds 4.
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

} // namespace wordproc
