/*
 * Carries out the model edits that need more than a field access: splitting a paragraph, finding
 * or adding a font, trimming empty table rows. In a paragraph, formati holds one entry per
 * character of testo, so both must change together.
 */
#include "platform/wordproc/Documento.h"

namespace wordproc
{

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
    // A bookmark exactly at the split stays here; splitting at 5 sends one at 8 to position 3 of
    // the new paragraph. takeAt brings the next mark into slot i, so i advances only when nothing
    // is taken.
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
    // One above the highest number in use: 0 and 4 give 5, an empty table gives 0.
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
    // Works upwards from the last row and stops at the first that has text or lacks aggiunta; one
    // row always stays.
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

} // namespace wordproc
