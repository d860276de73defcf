#pragma once
// Damages of a Jet copy's description of its rows, written where an old
// disk writes them: a bit of a table's usage map (a page of the table
// dropped from it, a page past the end of the file added to it), a row's
// entry in its page's list moved together with one of its flag bits, the
// table's own count of its rows changed, a page's count of its rows
// lowered. The file keeps its length: a whole number of pages. And a run of
// the restore of such a copy, judged as the fuzzes judge it
// (FixtureDanniJet.h) and further: every case whose rows read whole comes
// in as the sound copy holds it, over an archive too, and a file whose
// length is whole is never called cut short.

#include "FixtureDanniJet.h"

#include "common/dbhelpers/ChiavePratica.h"

#include <utility>

namespace fixture::mappe
{

inline quint32 intero32(const CopiaJet &c, qint64 dove)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | quint8(c.byte[dove + i]);
    return v;
}

inline void scrivi32(CopiaJet &c, qint64 dove, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        c.byte[dove + i] = char((v >> (8 * i)) & 0xFF);
}

// Where the usage map of `tabella` lies in the file (the row its
// definition points to): its first and its last byte + 1; {-1, -1} when it
// is not found or is no map of the first kind (the only kind the writer
// makes for a small table).
inline std::pair<qint64, qint64> mappaUso(const CopiaJet &c, const QString &tabella)
{
    const qint64 definizione = c.definizione(tabella);
    if (definizione < 0)
        return {-1, -1};
    const quint32 puntatore = intero32(c, definizione * c.f.dimensione + (c.f.jet3 ? 35 : 55));
    const qint64 pagina = puntatore >> 8, riga = puntatore & 0xFF;
    const qint64 conteggio = pagina * c.f.dimensione + c.f.contoPagina;
    if (riga >= c.leggi16(conteggio))
        return {-1, -1};
    const qint64 inizio = pagina * c.f.dimensione + (c.leggi16(conteggio + 2 + 2 * riga) & 0x1FFF);
    const qint64 fine = riga == 0 ? (pagina + 1) * c.f.dimensione
                                  : pagina * c.f.dimensione + (c.leggi16(conteggio + 2 * riga) & 0x1FFF);
    if (c.byte[inizio] != '\0')
        return {-1, -1};
    return {inizio, fine};
}

// Turns the bit of page `pagina` in the usage map of `tabella` to `nominata`;
// false when the map cannot name that page or already says so.
inline bool bitDellaMappa(CopiaJet &c, const QString &tabella, qint64 pagina, bool nominata)
{
    const auto [inizio, fine] = mappaUso(c, tabella);
    if (inizio < 0)
        return false;
    const qint64 bit = pagina - qint64(intero32(c, inizio + 1));
    if (bit < 0 || inizio + 5 + bit / 8 >= fine)
        return false;
    const qint64 dove = inizio + 5 + bit / 8;
    const char maschera = char(1 << (bit % 8));
    if (bool(c.byte[dove] & maschera) == nominata)
        return false;
    c.byte[dove] = char(c.byte[dove] ^ maschera);
    return true;
}

// The pages of the file.
inline qint64 pagineDelFile(const CopiaJet &c)
{
    return c.byte.size() / c.f.dimensione;
}

// The page `oltre` pages past the last one of the file added to the map of
// `tabella` (0: the first page the file lacks).
inline bool paginaOltreLaFine(CopiaJet &c, const QString &tabella, qint64 oltre)
{
    return bitDellaMappa(c, tabella, pagineDelFile(c) + oltre, true);
}

// The data page `indice` of `tabella` (-1: its last) dropped from its map.
inline bool paginaTolta(CopiaJet &c, const QString &tabella, int indice)
{
    const QList<PaginaJet> pagine = c.pagine(tabella);
    if (pagine.isEmpty() || indice >= pagine.size())
        return false;
    return bitDellaMappa(c, tabella, pagine[indice < 0 ? pagine.size() - 1 : indice].pagina, false);
}

// Where the table's own count of its rows lies in its definition.
inline qint64 contoDellaTabella(const CopiaJet &c, const QString &tabella)
{
    const qint64 definizione = c.definizione(tabella);
    return definizione < 0 ? -1 : definizione * c.f.dimensione + c.f.contoTabella;
}

// The table's count of its rows raised by `quante`.
inline bool contoAlzato(CopiaJet &c, const QString &tabella, qint64 quante)
{
    const qint64 dove = contoDellaTabella(c, tabella);
    if (dove < 0)
        return false;
    scrivi32(c, dove, quint32(qint64(intero32(c, dove)) + quante));
    return true;
}

// One bit of the table's count of its rows turned.
inline bool bitDelConto(CopiaJet &c, const QString &tabella, int bit)
{
    const qint64 dove = contoDellaTabella(c, tabella);
    if (dove < 0)
        return false;
    scrivi32(c, dove, intero32(c, dove) ^ (1u << bit));
    return true;
}

// Where row `riga` of the data page `pagina` has its entry in the page's list.
inline qint64 voceDellaRiga(const CopiaJet &c, qint64 pagina, int riga)
{
    return pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * riga;
}

// The entry of row `riga` of the data page `indice` of `tabella` (-1: its
// last page) moved by the bit `bit` of its place together with the flag
// bit `flag` (0x8000 a row deleted, 0x4000 a row moved to another page).
inline bool voceSpostataConFlag(CopiaJet &c, const QString &tabella, int indice, int riga, int bit, int flag)
{
    const QList<PaginaJet> pagine = c.pagine(tabella);
    if (pagine.isEmpty() || indice >= pagine.size())
        return false;
    const PaginaJet &p = pagine[indice < 0 ? pagine.size() - 1 : indice];
    if (riga < 0)
        riga = p.righe - 1;
    if (riga >= p.righe)
        return false;
    const qint64 dove = voceDellaRiga(c, p.pagina, riga);
    c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit) ^ flag);
    return true;
}

// The key of one row of `tabella` that reads `da` turned into `a` (both
// case keys); false when no row holds `da`.
inline bool chiaveCambiata(CopiaJet &c, const QString &tabella, const QString &da, const QString &a,
                           int quale = 0)
{
    const QByteArray vecchia = c.f.valore(da), nuova = c.f.valore(a);
    for (const PaginaJet &p : c.pagine(tabella)) {
        const qint64 base = p.pagina * c.f.dimensione;
        for (int i = 0; i < p.righe; ++i) {
            const int inizio = c.leggi16(base + c.f.contoPagina + 2 + 2 * i) & 0x1FFF;
            const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + c.f.contoPagina + 2 * i) & 0x1FFF);
            const qsizetype in = c.byte.mid(base + inizio, fine - inizio).indexOf(vecchia);
            if (in < 0)
                continue;
            if (quale-- > 0)
                continue;
            c.byte.replace(base + inizio + in, nuova.size(), nuova);
            return true;
        }
    }
    return false;
}

// The data page `indice` of `tabella` zeroed, as a bad sector zeroes it.
inline bool paginaAzzerata(CopiaJet &c, const QString &tabella, int indice)
{
    const QList<PaginaJet> pagine = c.pagine(tabella);
    if (pagine.isEmpty() || indice >= pagine.size())
        return false;
    const qint64 p = pagine[indice < 0 ? pagine.size() - 1 : indice].pagina;
    c.byte.replace(p * c.f.dimensione, c.f.dimensione, QByteArray(c.f.dimensione, '\0'));
    return true;
}

// One bit of the count of rows of the data page `indice` of `tabella`.
inline bool contoDellaPagina(CopiaJet &c, const QString &tabella, int indice, int bit)
{
    const QList<PaginaJet> pagine = c.pagine(tabella);
    if (pagine.isEmpty() || indice >= pagine.size())
        return false;
    const qint64 dove = c.contoPagina(pagine[indice < 0 ? pagine.size() - 1 : indice].pagina);
    c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit));
    return true;
}

// The key of case `n` of the copies of these tests (n/2020).
inline QString chiaveDi(int n)
{
    return ChiavePratica(n, 2020, 1);
}

// The case (its number, among 1..`pratiche`) whose key the row at bytes
// [inizio, fine) of the file holds; 0 when none.
inline int casoDellaRiga(const CopiaJet &c, qint64 inizio, qint64 fine, int pratiche)
{
    const QByteArray riga = c.byte.mid(inizio, fine - inizio);
    for (int n = 1; n <= pratiche; ++n)
        if (riga.contains(c.f.valore(chiaveDi(n))))
            return n;
    return 0;
}

// The cases of the rows the data page `indice` of `tabella` lists, in the
// order of its list.
inline QList<int> casiDellaPagina(const CopiaJet &c, const QString &tabella, int indice, int pratiche)
{
    const QList<PaginaJet> pagine = c.pagine(tabella);
    QList<int> casi;
    if (indice < 0)
        indice = int(pagine.size()) - 1;
    if (indice < 0 || indice >= pagine.size())
        return casi;
    const qint64 base = pagine[indice].pagina * c.f.dimensione;
    for (int i = 0; i < pagine[indice].righe; ++i) {
        const int inizio = c.leggi16(base + c.f.contoPagina + 2 + 2 * i) & 0x1FFF;
        const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + c.f.contoPagina + 2 * i) & 0x1FFF);
        casi << casoDellaRiga(c, base + inizio, base + fine, pratiche);
    }
    return casi;
}

// The index of the data page of `tabella` that holds a row of case `n`; -1
// when none.
inline int paginaDelCaso(const CopiaJet &c, const QString &tabella, int n, int pratiche)
{
    for (int i = 0; i < c.pagine(tabella).size(); ++i)
        if (casiDellaPagina(c, tabella, i, pratiche).contains(n))
            return i;
    return -1;
}

// The count of rows of the data page `indice` of `tabella` lowered by
// `quante`: its last rows are listed no more, though they are there.
inline bool contoPaginaAbbassato(CopiaJet &c, const QString &tabella, int indice, int quante)
{
    const QList<PaginaJet> pagine = c.pagine(tabella);
    if (indice < 0)
        indice = int(pagine.size()) - 1;
    if (indice < 0 || indice >= pagine.size() || pagine[indice].righe < quante)
        return false;
    c.scrivi16(c.contoPagina(pagine[indice].pagina), pagine[indice].righe - quante);
    return true;
}

// A table's rows by case key, each weighed as the judge weighs it.
inline QHash<QString, QStringList> perChiave(const QList<RigaTesto> &righe)
{
    QHash<QString, QList<RigaTesto>> gruppi;
    for (const RigaTesto &r : righe)
        gruppi[r.value(QStringLiteral("Chiave"))] << r;
    QHash<QString, QStringList> pesate;
    for (auto it = gruppi.cbegin(); it != gruppi.cend(); ++it)
        pesate.insert(it.key(), Pesate(*it));
    return pesate;
}

// The cases whose rows of every table the direct read (mdb-export) of the
// damaged copy `file` gives as the sound copy `sana` holds them: rows that
// read whole, which a restore must bring in.
inline QStringList praticheLetteIntere(const QString &file, const QHash<QString, TabellaEsportata> &sana)
{
    QHash<QString, QHash<QString, QStringList>> sane, lette;
    for (auto t = sana.cbegin(); t != sana.cend(); ++t) {
        sane.insert(t.key(), perChiave(RigheEsportate(*t)));
        const TabellaEsportata letta = Esporta(file, t.key());
        if (letta.colonne != t->colonne)
            return {};
        lette.insert(t.key(), perChiave(RigheEsportate(letta)));
    }
    QStringList intere;
    const QHash<QString, QStringList> &casi = sane.value(QStringLiteral("Dati"));
    for (auto k = casi.cbegin(); k != casi.cend(); ++k) {
        bool intera = true;
        for (auto t = sana.cbegin(); t != sana.cend() && intera; ++t)
            intera = lette[t.key()].value(k.key()) == sane[t.key()].value(k.key());
        if (intera)
            intere << k.key();
    }
    intere.sort();
    return intere;
}

// Of the cases `intere`, those the archive does not hold as the sound copy
// holds them after a restore: cases whose rows read whole left out. With
// `modifica`, over an archive holding them older, a case the archive kept
// as it was is left out too.
inline QStringList lasciateFuori(dao::Database &archivio, const QStringList &intere,
                                 const QHash<QString, TabellaEsportata> &sana, bool modifica = true)
{
    QStringList fuori;
    QHash<QString, QHash<QString, QStringList>> sane, entrate;
    for (auto t = sana.cbegin(); t != sana.cend(); ++t) {
        sane.insert(t.key(), perChiave(RigheEsportate(*t)));
        entrate.insert(t.key(), perChiave(RigheArchivio(archivio, t.key())));
    }
    // Over an archive that holds the case older, its last change tells
    // whether the copy's came in: the judge weighs every other field.
    const auto modifiche = [](const QList<RigaTesto> &righe) {
        QHash<QString, QString> m;
        for (const RigaTesto &r : righe)
            m.insert(r.value(QStringLiteral("Chiave")), Normale(r.value(QStringLiteral("UltimaModifica"))));
        return m;
    };
    const QHash<QString, QString> copia = modifiche(RigheEsportate(sana.value(QStringLiteral("Dati"))));
    const QHash<QString, QString> ora = modifiche(RigheArchivio(archivio, QStringLiteral("Dati")));
    for (const QString &k : intere) {
        QStringList diverse;
        for (auto t = sana.cbegin(); t != sana.cend(); ++t)
            if (entrate[t.key()].value(k) != sane[t.key()].value(k))
                diverse << t.key();
        if (diverse.isEmpty() && modifica && ora.value(k) != copia.value(k))
            diverse << QStringLiteral("UltimaModifica");
        if (!diverse.isEmpty())
            fuori << QStringLiteral("%1 (%2)").arg(NumeroScritto(k), diverse.join(QStringLiteral(", ")));
    }
    return fuori;
}

// The lines of a message that call the file cut short: none may, of a
// file whose length is a whole number of pages.
inline QStringList paroleDiUnFileTagliato(const QString &messaggio)
{
    QStringList righe;
    for (const QString &l : LineeMessaggio(messaggio))
        if (l.contains(QStringLiteral("incompleto")) || l.contains(QStringLiteral("oltre la fine del file")))
            righe << l;
    return righe;
}

// Whether a line of the message that lists something ("- ") holds `testo`
// (and `anche`, after it, when given).
inline bool SuUnaRiga(const QString &messaggio, const QString &testo, const QString &anche = QString())
{
    const QStringList linee = LineeMessaggio(messaggio);
    return std::any_of(linee.cbegin(), linee.cend(), [&](const QString &l) {
        const qsizetype dove = l.indexOf(testo);
        return l.startsWith(QLatin1String("- ")) && dove >= 0 && l.indexOf(anche, dove + testo.size()) >= 0;
    });
}

class DanniMappe : public danni::DanniJet
{
  protected:
    // One restore of a damaged copy and what was wrong with it.
    struct Corsa {
        QString messaggio;
        QStringList motori;   // error boxes, an engine's words
        QStringList rifiuti;  // a copy or a table refused whose rows the direct read gives
        Giudizio giudizio;    // GiudiceRipristino
        QStringList fuori;    // cases whose rows read whole left out
        QStringList tagliato; // lines that call a whole file cut short
        bool rifiutata = false;
        QStringList tutto() const
        {
            return motori + rifiuti + giudizio.tutto() + fuori +
                   (tagliato.isEmpty() ? QStringList()
                                       : QStringList{QStringLiteral("a whole file called cut short: ") +
                                                     tagliato.join(QStringLiteral(" | "))});
        }
    };

    // The copy `byte` restored as the window restores it into an empty
    // archive or, `sopra`, over one holding the same cases older. `intere`:
    // the keys of the cases whose rows read whole, which must come in (over
    // the archive too, with `sostituite`: the archive keeps none of them).
    // `datiInteri`: the keys of the cases whose row of Dati alone reads whole,
    // which must come into an empty archive.
    Corsa ripristinaCopia(const QString &file, const QByteArray &byte, const danni::CopiaSana &s, bool sopra,
                          const QStringList &intere, bool sostituite = true, const QStringList &datiInteri = {})
    {
        const QStringList tabelle = {QStringLiteral("Dati"), QStringLiteral("ScalTot"),
                                     QStringLiteral("Scaglioni")};
        Corsa r;
        scrivi(file, byte);
        svuotaArchivio();
        if (sopra) {
            inserisciSorgente(*dbArchivio, s.sorgente);
            dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
        }
        const auto prima =
            sopra ? RigheDellArchivio(*dbArchivio, tabelle) : QHash<QString, QList<RigaTesto>>{};
        errori.clear();
        r.messaggio = ripristina(file);
        r.motori = errori;
        for (const char *motore : {"Errore #", "SQL", "sqlite", "no such", "constraint", "disk image"})
            if (r.messaggio.contains(QLatin1String(motore), Qt::CaseInsensitive))
                r.motori << QStringLiteral("an engine's words: ") + QLatin1String(motore);
        r.rifiutata = r.messaggio.contains(QStringLiteral("Il ripristino non è stato eseguito"));
        for (const QString &t : tabelle)
            if (danni::tabellaRifiutata(r.messaggio, t) && danni::tabellaIntera(file, t, s))
                r.rifiuti << QStringLiteral("no row of %1 read, yet the direct read gives it whole").arg(t);
        // A band whose key a disk turned into one a closed case may carry,
        // at the edge of its case's bands: a copy cannot tell it.
        r.giudizio = Giudica(*dbArchivio, s.diretta, prima, r.messaggio,
                             {{QStringLiteral("Scaglioni"), danni::scaleDiUnaChiusa(byte, s)}});
        r.fuori = lasciateFuori(*dbArchivio, intere, s.diretta, sostituite);
        // Into an empty archive nothing can be harmed: a case whose row of
        // Dati the direct read gives as the sound copy holds it comes in,
        // named where it is in doubt.
        if (!sopra)
            for (const QString &k : datiInteri)
                if (Conta(*dbArchivio, QStringLiteral("Dati"), QStringLiteral("Chiave = ?"), {dao::Variant(k)}) == 0)
                    r.fuori << QStringLiteral("%1 (Dati)").arg(NumeroScritto(k));
        // Nothing restored: each case that reads whole is named with its reason.
        if (r.rifiutata && !sostituite) {
            QStringList taciute;
            for (const QString &k : intere)
                if (!danni::nominata(r.messaggio, k))
                    taciute << NumeroScritto(k);
            if (!taciute.isEmpty())
                r.rifiuti << QStringLiteral("nothing restored, yet %1 read whole, unnamed")
                                 .arg(taciute.join(QLatin1Char(' ')));
        }
        if (!r.fuori.isEmpty())
            r.fuori = QStringList{QStringLiteral("cases whose rows read whole left out: ") +
                                  r.fuori.join(QLatin1Char(' '))};
        r.tagliato = paroleDiUnFileTagliato(r.messaggio);
        return r;
    }
};

} // namespace fixture::mappe
