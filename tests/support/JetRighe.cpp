// The rows of the test Jet writer: text as the engine stores it, where each
// column lies in a row, the rows themselves, their pages and long values.

#include "support/JetInterno.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jetwriter::interno
{

QByteArray ucs2(const QString &s)
{
    QByteArray out;
    for (const QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Jet 3 keeps text in the Windows code page of the machine that wrote it,
// 1252 in Italy: Latin-1 but for the characters at 0x80-0x9F (the euro sign
// among them).
QByteArray cp1252(const QString &s)
{
    static const char16_t alti[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (alti[i] != 0 && alti[i] == u)
                b = char(0x80 + i);
        out.append(b);
    }
    return out;
}

QByteArray unicodeCompresso(const QString &s)
{
    // A reader takes every 0x00 byte for the toggle, whatever the mode: a
    // character that has a zero byte cannot be written in two bytes, and one
    // that is zero in its one byte cannot be written at all.
    const auto inUnByte = [](char16_t u) { return u >= 0x01 && u <= 0xFF; };
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!inUnByte(u) && ((u & 0xFF) == 0 || (u >> 8) == 0))
            return ucs2(s);
    }
    QByteArray out("\xFF\xFE", 2);
    bool compresso = true;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (inUnByte(u) != compresso) {
            out.append('\0');
            compresso = !compresso;
        }
        if (compresso) {
            out.append(char(u));
        } else {
            out.append(char(u & 0xFF));
            out.append(char(u >> 8));
        }
    }
    return out.size() < 2 * s.size() ? out : ucs2(s);
}

QByteArray testoNome(const Formato &f, const QString &s)
{
    return f.jet3 ? cp1252(s) : ucs2(s);
}

bool variabile(Tipo t)
{
    return t == Tipo::Testo || t == Tipo::Memo || t == Tipo::Ole || t == Tipo::Binario;
}

bool lungo(Tipo t)
{
    return t == Tipo::Memo || t == Tipo::Ole;
}

namespace
{

// The bytes a fixed column owns in the row: a Yes/No owns none, its value
// is its bit in the null mask.
int larghezza(Tipo t)
{
    switch (t) {
    case Tipo::Byte:
        return 1;
    case Tipo::Intero:
        return 2;
    case Tipo::Lungo:
    case Tipo::Singolo:
        return 4;
    case Tipo::Valuta:
    case Tipo::Doppio:
    case Tipo::DataOra:
        return 8;
    default:
        return 0;
    }
}

// A number as the row holds it: its `byte` lowest bytes, the lowest first.
QByteArray piccoloEndian(quint64 v, int byte)
{
    QByteArray b;
    for (int i = 0; i < byte; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Days since 30-12-1899, the time as the fraction.
double serialeJet(const QVariant &v)
{
    const QDateTime dt =
        v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    const qint64 giorni = QDate(1899, 12, 30).daysTo(dt.date());
    return double(giorni) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

} // namespace

Disposizione disponi(const Formato &f, const QList<Colonna> &colonne, bool sistema)
{
    Disposizione d;
    int fissi = 0;
    for (int i = 0; i < colonne.size(); ++i) {
        Voce v;
        v.colonna = colonne[i];
        v.numero = i;
        const bool var = variabile(colonne[i].tipo);
        if (var) {
            v.indiceVariabile = d.variabili++;
        } else {
            v.indiceVariabile = d.variabili;
            v.larghezza = larghezza(colonne[i].tipo);
            v.offset = v.larghezza > 0 ? fissi : 0;
            fissi += v.larghezza;
        }
        // Fixed length 0x01, updatable 0x02; the catalogue's own columns
        // 0x10, and 0x20 on the owners it records.
        v.opzioni = quint8((var ? 0x02 : 0x03) | (sistema ? 0x10 : 0x00));
        if (sistema && colonne[i].tipo == Tipo::Binario &&
            (colonne[i].nome == QLatin1String("Owner") || colonne[i].nome == QLatin1String("SID")))
            v.opzioni |= 0x20;
        v.compresso = !f.jet3 && !sistema && colonne[i].tipo == Tipo::Testo;
        d.voci << v;
    }
    return d;
}

int Disposizione::fissi(int colonne) const
{
    int fine = 0;
    for (int i = 0; i < colonne && i < voci.size(); ++i)
        if (!variabile(voci[i].colonna.tipo))
            fine = std::max(fine, voci[i].offset + voci[i].larghezza);
    return fine;
}

int Disposizione::variabiliFino(int colonne) const
{
    int n = 0;
    for (int i = 0; i < colonne && i < voci.size(); ++i)
        if (variabile(voci[i].colonna.tipo))
            ++n;
    return n;
}

PagineDati::PagineDati(const Formato &f, File &file, quint32 definizione, bool valoriLunghi)
    : m_f(f), m_file(file), m_definizione(definizione), m_valoriLunghi(valoriLunghi)
{
}

int PagineDati::usati(quint32 pagina) const
{
    int n = m_f.offsetRighe();
    for (const Posto &p : m_pagine.value(pagina))
        n += 2 + int(p.byte.size());
    return n;
}

int PagineDati::libero(quint32 pagina) const
{
    return m_f.pagina - usati(pagina);
}

IdRiga PagineDati::aggiungi(const QByteArray &riga, quint16 segno, quint32 tranne)
{
    // No more than 255 places a page, as the engine keeps them.
    const auto entra = [&](quint32 p) {
        return p != tranne && m_pagine[p].size() < 255 && libero(p) >= 2 + int(riga.size());
    };
    if (m_ordine.isEmpty() || !entra(m_ordine.last())) {
        m_ordine << m_file.nuova(QByteArray(m_f.pagina, '\0'));
        m_pagine.insert(m_ordine.last(), {});
        if (!entra(m_ordine.last()))
            return {};
    }
    const quint32 p = m_ordine.last();
    m_pagine[p].append(Posto{riga, segno});
    return {p, int(m_pagine[p].size()) - 1};
}

IdRiga PagineDati::aggiungiSola(const QByteArray &riga)
{
    m_ordine << m_file.nuova(QByteArray(m_f.pagina, '\0'));
    m_pagine.insert(m_ordine.last(), {Posto{riga, 0}});
    return {m_ordine.last(), 0};
}

void PagineDati::adotta(quint32 pagina)
{
    m_ordine << pagina;
    m_pagine.insert(pagina, {});
}

void PagineDati::cancella(IdRiga id)
{
    Posto &p = m_pagine[id.pagina][id.posto];
    p.byte.clear();
    p.segno = kCancellata;
    if (!m_liberate.contains(id.pagina))
        m_liberate << id.pagina;
}

QList<quint32> PagineDati::conSpazio() const
{
    QList<quint32> out = m_liberate;
    if (!m_ordine.isEmpty() && libero(m_ordine.last()) > 0 && !out.contains(m_ordine.last()))
        out << m_ordine.last();
    return out;
}

void PagineDati::scrivi()
{
    for (const quint32 numero : std::as_const(m_ordine)) {
        const QList<Posto> &posti = m_pagine[numero];
        QByteArray p(m_f.pagina, '\0');
        p[0] = 0x01;
        p[1] = 0x01;
        if (m_valoriLunghi)
            std::memcpy(p.data() + 4, "LVAL", 4);
        else
            metti32(p, 4, m_definizione);
        metti16(p, m_f.contoRighe, quint32(posti.size()));
        // The rows lie from the page's end down, in the order of their
        // places; a deleted place has no bytes, so its offset is the one
        // before it (the page's end for the first place).
        int pos = m_f.pagina;
        for (int i = 0; i < posti.size(); ++i) {
            pos -= int(posti[i].byte.size());
            std::memcpy(p.data() + pos, posti[i].byte.constData(), size_t(posti[i].byte.size()));
            metti16(p, m_f.offsetRighe() + 2 * i, quint32(pos) | posti[i].segno);
        }
        metti16(p, 2, quint32(pos - (m_f.offsetRighe() + 2 * int(posti.size()))));
        m_file.pagina(numero) = p;
    }
}

QByteArray ValoriLunghi::valore(const QByteArray &dati, QList<IdRiga> &posti)
{
    QByteArray testa(12, '\0');
    const quint32 lunghezza = quint32(dati.size());
    if (dati.size() <= kLungoInRiga) {
        metti32(testa, 0, lunghezza | 0x80000000u);
        return testa + dati;
    }
    if (dati.size() <= m_f.lungoMassimo) {
        const IdRiga id = m_pagine.aggiungi(dati);
        posti << id;
        metti32(testa, 0, lunghezza | 0x40000000u);
        metti32(testa, 4, id.codice());
        return testa;
    }
    // A chain of rows, a page each, every row beginning with the place of
    // the next (none after the last).
    const int pezzo = m_f.lungoMassimo - 4;
    QList<IdRiga> catena;
    for (int inizio = 0; inizio < dati.size(); inizio += pezzo)
        catena << m_pagine.aggiungiSola(QByteArray(4, '\0') + dati.mid(inizio, pezzo));
    for (int i = 0; i + 1 < catena.size(); ++i)
        metti32(m_pagine.byte(catena[i]), 0, catena[i + 1].codice());
    posti << catena;
    metti32(testa, 0, lunghezza);
    metti32(testa, 4, catena.first().codice());
    return testa;
}

bool codifica(const Formato &f, const Disposizione &d, const Riga &valori, int da, int a,
              QMap<int, ValoriLunghi *> &lunghi, RigaCodificata &riga)
{
    if (riga.valori.size() < d.voci.size())
        riga.valori.resize(d.voci.size());
    for (int i = da; i < a && i < d.voci.size(); ++i) {
        const Voce &v = d.voci[i];
        const QVariant x = valori.value(i);
        const bool nullo = !x.isValid() || x.isNull();
        Valore &val = riga.valori[i];
        val = {};
        if (v.colonna.tipo == Tipo::SiNo) {
            val.presente = !nullo && x.toBool();
            continue;
        }
        if (nullo || v.colonna.tipo == Tipo::Ole)
            continue;
        val.presente = true;
        QByteArray &b = val.byte;
        switch (v.colonna.tipo) {
        case Tipo::Byte:
            b = piccoloEndian(quint64(x.toInt()), 1);
            break;
        case Tipo::Intero:
            b = piccoloEndian(quint64(x.toInt()), 2);
            break;
        case Tipo::Lungo:
            b = piccoloEndian(quint64(x.toLongLong()), 4);
            break;
        case Tipo::Singolo: {
            const float y = x.toFloat();
            quint32 bit;
            std::memcpy(&bit, &y, 4);
            b = piccoloEndian(bit, 4);
            break;
        }
        case Tipo::Doppio:
        case Tipo::DataOra: {
            const double y = v.colonna.tipo == Tipo::DataOra ? serialeJet(x) : x.toDouble();
            quint64 bit;
            std::memcpy(&bit, &y, 8);
            b = piccoloEndian(bit, 8);
            break;
        }
        case Tipo::Valuta:
            // Ten-thousandths of the unit in a signed 64-bit integer.
            b = piccoloEndian(quint64(std::llround(x.toDouble() * 10000.0)), 8);
            break;
        case Tipo::Testo:
            b = f.jet3 ? cp1252(x.toString())
                       : (v.compresso ? unicodeCompresso(x.toString()) : ucs2(x.toString()));
            break;
        case Tipo::Binario:
            b = x.toByteArray();
            break;
        case Tipo::Memo: {
            // The engine compresses a note whatever the column's flag, when
            // compressed it takes no more than 4 KB.
            QByteArray testo = f.jet3 ? cp1252(x.toString()) : unicodeCompresso(x.toString());
            if (!f.jet3 && testo.size() > 4096)
                testo = ucs2(x.toString());
            ValoriLunghi *l = lunghi.value(i);
            if (l == nullptr)
                return false;
            QList<IdRiga> posti;
            b = l->valore(testo, posti);
            for (const IdRiga &p : std::as_const(posti))
                riga.lunghi.append({i, p});
            break;
        }
        default:
            break;
        }
    }
    return true;
}

namespace
{

// The variable part's tail on Jet 3: one byte per offset, so past 255 bytes
// a jump table names the first offset of every further 256 bytes. Read from
// the end: the null mask, the count of variable columns, the jumps (the
// first nearest), the offsets of the columns from the first, and the end of
// the data. When the row is longer than its data needs jumps for, the jump
// farthest from the count is a filler.
bool codaJet3(QByteArray &riga, const QList<int> &inizi, int maschera)
{
    const int v = int(inizi.size());
    const int fine = int(riga.size());
    QList<int> tutti = inizi;
    tutti << fine;
    int salti = 0;
    for (;;) {
        const int lunghezza = fine + (v + 1) + salti + 1 + maschera;
        const int s = (lunghezza - 1) / 256;
        if (s == salti)
            break;
        salti = s;
    }
    const int veri = fine / 256;
    if (veri > salti || salti - veri > 1)
        return false;
    riga.append(char(fine & 0xFF));
    for (int k = v - 1; k >= 0; --k)
        riga.append(char(inizi[k] & 0xFF));
    int precedente = -1;
    QByteArray tabella;
    for (int j = 0; j < veri; ++j) {
        int i = 0;
        while (tutti[i] < 256 * (j + 1))
            ++i;
        // One offset crossing two boundaries would need two jumps on one
        // column, which the reader does not follow: such a row is refused.
        if (i == precedente)
            return false;
        precedente = i;
        tabella.prepend(char(i));
    }
    if (salti > veri)
        tabella.prepend(char(0xFF));
    riga += tabella;
    riga.append(char(v));
    return true;
}

} // namespace

bool impacca(const Formato &f, const Disposizione &d, const RigaCodificata &valori, int colonne,
             QByteArray &riga)
{
    QByteArray fissi(d.fissi(colonne), '\0');
    QByteArray maschera((colonne + 7) / 8, '\0');
    QList<QByteArray> datiVariabili(d.variabiliFino(colonne));
    for (int i = 0; i < colonne; ++i) {
        const Voce &v = d.voci[i];
        const Valore val = valori.valori.value(i);
        if (val.presente)
            maschera[v.numero / 8] = char(quint8(maschera[v.numero / 8]) | (1u << (v.numero % 8)));
        if (variabile(v.colonna.tipo)) {
            if (val.presente)
                datiVariabili[v.indiceVariabile] = val.byte;
        } else if (val.presente && v.larghezza > 0) {
            std::memcpy(fissi.data() + v.offset, val.byte.constData(), size_t(v.larghezza));
        }
    }

    riga.clear();
    if (f.jet3)
        riga.append(char(colonne));
    else
        aggiungi16(riga, quint32(colonne));
    riga += fissi;
    if (!datiVariabili.isEmpty()) {
        QList<int> inizi;
        for (const QByteArray &dato : std::as_const(datiVariabili)) {
            inizi << int(riga.size());
            riga += dato;
        }
        if (f.jet3) {
            if (!codaJet3(riga, inizi, int(maschera.size())))
                return false;
        } else {
            // End of the variable data, then the offsets last column first,
            // then how many there are.
            aggiungi16(riga, quint32(riga.size()));
            for (int k = int(inizi.size()) - 1; k >= 0; --k)
                aggiungi16(riga, quint32(inizi[k]));
            aggiungi16(riga, quint32(inizi.size()));
        }
    }
    riga += maschera;
    return true;
}

} // namespace jetwriter::interno
