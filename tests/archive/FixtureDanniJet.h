#pragma once
// The means of the fuzzes of the Windows program's copies: a sound copy read
// once (its bytes, its direct read by mdb-export, where each row of its
// tables lies), damages drawn from a fixed seed and written where an old
// disk writes them, and one run judged: the damaged copy restored as the
// restore window restores it, into an empty archive or over one holding the
// same cases in an earlier state, and weighed case by case against the
// direct read of the sound copy (GiudiceRipristino.h).

#include "GiudiceRipristino.h"

#include "archive/restore/Ripristino.h"
#include "common/core/LimitiCampi.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"

#include <QRandomGenerator>

#include <algorithm>
#include <QRegularExpression>

#include <iostream>

namespace fixture::danni
{

using fixture::CopiaJet;
using fixture::Normale;
using fixture::TabellaEsportata;
using jetwriter::Versione;


// The tables whose values are judged; the definitions of the other two a
// restore reads are damaged as well.
const char *const kTabelle[] = {"Dati", "ScalTot", "Scaglioni"};
const char *const kDefinizioni[] = {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni", "Preferenze"};

enum Danno {
    Tipo,
    Fissa,
    Lunghezza,
    PostoFisso,
    NumeroVariabile,
    BitNulli,
    ContoPagina,
    PostoRiga,
    Chiave,
    Numero,
    Anno,
    Movimenti,
    PaginaPersa,
    Segno,
    ChiaveBanda,
    ChiaveCifra,
    TestoAzzerato,
    kDanni
};

const char *const kNomiDanni[] = {"tipo",
                                  "fissa",
                                  "lunghezza",
                                  "posto fisso",
                                  "numero variabile",
                                  "bit dei nulli",
                                  "conto della pagina",
                                  "posto di una riga",
                                  "chiave",
                                  "numero",
                                  "anno",
                                  "movimenti",
                                  "pagina persa",
                                  "segno",
                                  "chiave di uno scaglione",
                                  "chiave con una cifra cambiata",
                                  "testo azzerato"};

// A fuzz's runs, its seed and the one run looked at alone (-1: none), from
// the environment (`prefisso`_CORSE, _SEME, _SOLA), or those kept for CI.
struct Giro {
    int corse;
    quint32 seme;
    int sola;
};
inline Giro giroDallAmbiente(const QString &prefisso, int corse, quint32 seme)
{
    const auto valore = [&](const char *nome, int altrimenti) {
        const QByteArray variabile = (prefisso + QLatin1String(nome)).toLatin1();
        return qEnvironmentVariableIsSet(variabile.constData()) ? qEnvironmentVariableIntValue(variabile.constData())
                                                                : altrimenti;
    };
    return {valore("_CORSE", corse), quint32(valore("_SEME", int(seme))), valore("_SOLA", -1)};
}

// A row of a data page of the sound copy: where it lies.
struct Riga {
    qint64 pagina;
    int indice;
    qint64 inizio, fine; // in the file
};

// What a sound copy holds, read once: its bytes, its direct read, the rows
// of its tables, and the cases it was written from (Sorgente).
struct Sorgente {
    int pratiche = 12;
    int movimenti = 4;
    int bande = 1;
    // Each case's bands at a rate of its own (4 % + its number in
    // hundredths), so that a band under another case's key shows.
    bool tassiPropri = false;
    // An archive that lived (ArchivioVissuto): beside cases 1..pratiche,
    // cases of other numbers typed between them and closed, one deleted, a
    // copy of a case under a number of its own, and case 2 closed and typed
    // again under its number.
    bool vissuto = false;
};
struct CopiaSana {
    Versione versione;
    Sorgente sorgente;
    QByteArray byte;
    QHash<QString, TabellaEsportata> diretta;
    QHash<QString, QList<Riga>> righe;
};

inline QList<Riga> righeDellaTabella(const CopiaJet &c, const QString &tabella)
{
    QList<Riga> r;
    const int testa = c.f.contoPagina + 2;
    for (const fixture::PaginaJet &p : c.pagine(tabella)) {
        const qint64 base = p.pagina * c.f.dimensione;
        for (int i = 0; i < p.righe; ++i) {
            const int inizio = c.leggi16(base + testa + 2 * i) & 0x1FFF;
            const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + testa + 2 * (i - 1)) & 0x1FFF);
            r << Riga{p.pagina, i, base + inizio, base + fine};
        }
    }
    return r;
}

// Where the texts of row `r` lie in the file (its columns of variable
// length, from the first to the end of the last), as libmdb finds them: by
// the table of their places at the row's end, before its mask of nulls (one
// byte a place on Jet 3, with a byte for each 256 bytes of row; two on Jet 4).
inline std::pair<qint64, qint64> testiDellaRiga(const CopiaJet &c, const Riga &r)
{
    const auto byte = [&](qint64 dove) { return int(quint8(c.byte[dove])); };
    const qint64 ultimo = r.fine - 1;
    const int colonne = c.f.jet3 ? byte(r.inizio) : c.leggi16(r.inizio);
    const int maschera = (colonne + 7) / 8;
    if (!c.f.jet3) {
        const int variabili = c.leggi16(ultimo - maschera - 1);
        return {r.inizio + c.leggi16(ultimo - maschera - 3),
                r.inizio + c.leggi16(ultimo - maschera - 3 - 2 * variabili)};
    }
    const int variabili = byte(ultimo - maschera);
    int salti = int((ultimo - r.inizio) / 256);
    const qint64 posti = ultimo - maschera - salti - 1;
    if ((posti - r.inizio - variabili) / 256 < salti)
        --salti;
    int usati = 0;
    const auto posto = [&](int i) {
        while (usati < salti && i == byte(ultimo - maschera - usati - 1))
            ++usati;
        return r.inizio + byte(posti - i) + 256 * usati;
    };
    const qint64 primo = posto(0);
    qint64 fine = primo;
    for (int i = 1; i <= variabili; ++i)
        fine = posto(i);
    return {primo, fine};
}

// The keys of the cases of the sound copy, as its rows of Dati carry them
// (a key of digits is text: never read as a number).
inline QSet<QString> chiaviDeiCasi(const CopiaSana &s)
{
    const TabellaEsportata &dati = s.diretta.value(QStringLiteral("Dati"));
    const qsizetype k = dati.colonne.indexOf(QStringLiteral("Chiave"));
    QSet<QString> chiavi;
    for (const QStringList &r : dati.righe)
        chiavi.insert(r.value(k));
    return chiavi;
}

// Bands moved between cases as a disk moves them, each drawn at the edges of
// the table as often as between them: two bands' keys swapped, a cycle of
// three (each band under the next one's case), a chain (a band under a
// second case's key, a band of that case under a third's), a band's key
// turned into another case's in as many characters as the two keys differ,
// and one digit of a band's key turned so that it is the key of a number no
// case of the copy carries (3/2020 read 3/2120, 700003/2020, 3/2020-9).
enum BandeSpostate { Scambio, Ciclo, Catena, AltraChiave, AltroNumero, kBandeSpostate };

// Where the key of each band of the sound copy lies, with its case's number.
struct PostoChiave {
    qint64 dove;
    int pratica;
};
inline QList<PostoChiave> chiaviDelleBande(const CopiaJet &c, const CopiaSana &s)
{
    QList<PostoChiave> chiavi;
    for (const Riga &r : s.righe.value(QStringLiteral("Scaglioni"))) {
        const QByteArray riga = c.byte.mid(r.inizio, r.fine - r.inizio);
        for (int n = 1; n <= s.sorgente.pratiche; ++n)
            if (const qsizetype in = riga.indexOf(c.f.valore(ChiavePratica(n, 2020, 1))); in >= 0) {
                chiavi << PostoChiave{r.inizio + in, n};
                break;
            }
    }
    return chiavi;
}

// One move of kind `d` written into `c` (found in the sound copy of `s`);
// what it was, in words.
inline QString spostaBande(CopiaJet &c, const CopiaSana &s, int d, QRandomGenerator &caso)
{
    const QList<PostoChiave> chiavi = chiaviDelleBande(CopiaJet(s.versione, s.byte), s);
    if (chiavi.size() < 3)
        return QString();
    const auto quale = [&] {
        const int scelta = int(caso.bounded(3));
        return scelta == 0 ? 0 : scelta == 1 ? int(chiavi.size()) - 1 : int(caso.bounded(int(chiavi.size())));
    };
    // Bands of `n` cases, each of a case of its own.
    QList<PostoChiave> scelte;
    for (int prova = 0; prova < 64 && scelte.size() < (d == Ciclo ? 3 : d == AltraChiave || d == AltroNumero ? 1 : 2); ++prova) {
        const PostoChiave b = chiavi[quale()];
        if (std::none_of(scelte.cbegin(), scelte.cend(), [&](const PostoChiave &x) { return x.pratica == b.pratica; }))
            scelte << b;
    }
    const auto scrivi = [&](const PostoChiave &b, int pratica) {
        const QByteArray nuova = c.f.valore(ChiavePratica(pratica, 2020, 1));
        c.byte.replace(b.dove, nuova.size(), nuova);
        return QStringLiteral("scaglione di %1/2020 (byte %2) letto %3/2020").arg(b.pratica).arg(b.dove).arg(pratica);
    };
    switch (d) {
    case Scambio:
        if (scelte.size() < 2)
            return QString();
        return QStringLiteral("scambio: ") + scrivi(scelte[0], scelte[1].pratica) + QStringLiteral(", ") +
               scrivi(scelte[1], scelte[0].pratica);
    case Ciclo:
        if (scelte.size() < 3)
            return QString();
        return QStringLiteral("ciclo: ") + scrivi(scelte[0], scelte[1].pratica) + QStringLiteral(", ") +
               scrivi(scelte[1], scelte[2].pratica) + QStringLiteral(", ") + scrivi(scelte[2], scelte[0].pratica);
    case Catena: {
        if (scelte.size() < 2)
            return QString();
        // The second band moved is one of the case the first moved into.
        QList<PostoChiave> sue;
        for (const PostoChiave &b : chiavi)
            if (b.pratica == scelte[1].pratica)
                sue << b;
        int terza = 1 + int(caso.bounded(s.sorgente.pratiche));
        while (terza == scelte[0].pratica || terza == scelte[1].pratica)
            terza = 1 + int(caso.bounded(s.sorgente.pratiche));
        return QStringLiteral("catena: ") + scrivi(scelte[0], scelte[1].pratica) + QStringLiteral(", ") +
               scrivi(sue[int(caso.bounded(int(sue.size())))], terza);
    }
    case AltraChiave: {
        if (scelte.isEmpty())
            return QString();
        int altra = 1 + int(caso.bounded(s.sorgente.pratiche));
        while (altra == scelte[0].pratica)
            altra = 1 + int(caso.bounded(s.sorgente.pratiche));
        return scrivi(scelte[0], altra);
    }
    case AltroNumero: {
        if (scelte.isEmpty())
            return QString();
        const QSet<QString> chiavi = chiaviDeiCasi(s);
        const QString chiave = ChiavePratica(scelte[0].pratica, 2020, 1);
        for (int prova = 0; prova < 64; ++prova) {
            QString nuova = chiave;
            const int lettera = int(caso.bounded(15));
            nuova[lettera] = QChar('0' + int(caso.bounded(10)));
            if (nuova == chiave || !NumeroDellaChiave(nuova) || chiavi.contains(nuova))
                continue;
            const QByteArray scritta = c.f.valore(nuova);
            c.byte.replace(scelte[0].dove, scritta.size(), scritta);
            return QStringLiteral("scaglione di %1/2020 (byte %2) letto %3")
                .arg(scelte[0].pratica)
                .arg(scelte[0].dove)
                .arg(nuova);
        }
        return QString();
    }
    }
    return QString();
}

// The cases a copy cannot tell hold another case's ladder, or lost their
// own: every band of the case lies now under other keys, and under its key
// lie every band of one other case and no other band (one run, as a sound
// case holds); or none, its whole ladder lying alone under another case's
// key (a case without bands is as sound a case as any).
inline QSet<QString> scaleNonDette(const QByteArray &byte, const CopiaSana &s)
{
    const CopiaJet sana(s.versione, s.byte), c(s.versione, byte);
    const QList<PostoChiave> posti = chiaviDelleBande(sana, s);
    QHash<int, QList<int>> suoi, sotto; // case -> its bands in the sound copy, the bands under its key now
    for (int i = 0; i < posti.size(); ++i) {
        suoi[posti[i].pratica] << i;
        for (int n = 1; n <= s.sorgente.pratiche; ++n) {
            const QByteArray nome = c.f.valore(ChiavePratica(n, 2020, 1));
            if (c.byte.mid(posti[i].dove, nome.size()) == nome) {
                sotto[n] << i;
                break;
            }
        }
    }
    QSet<QString> k;
    for (auto it = suoi.cbegin(); it != suoi.cend(); ++it) {
        const QList<int> ora = sotto.value(it.key());
        if (std::any_of(it->cbegin(), it->cend(), [&](int i) { return ora.contains(i); }))
            continue;
        const QHash<int, QList<int>> &dove = ora.isEmpty() ? sotto : suoi;
        const QList<int> &cercata = ora.isEmpty() ? *it : ora;
        for (auto y = dove.cbegin(); y != dove.cend(); ++y)
            if (y.key() != it.key() && *y == cercata)
                k.insert(ChiavePratica(it.key(), 2020, 1));
    }
    return k;
}

// The cases a copy cannot tell lost their bands to closed cases: every band
// of theirs lies now under a key a closed case may carry (a number's key no
// case of the copy has, or a closed case's own key), none under their own,
// and their rate does not go by bands (the cases of a source of rates of
// their own do). A closed case leaves its bands under its key, next to
// those of the case written before or after it: the copy reads as one where
// the case has no band, as a sound case may. Where a band of the case still
// lies under its key, the band moved continues its ladder, and where its
// rate goes by bands and it holds none, the copy does not hold it as the
// data entry saves a case: the case is to be named.
inline QSet<QString> scaleDiUnaChiusa(const QByteArray &byte, const CopiaSana &s)
{
    if (s.sorgente.tassiPropri)
        return {};
    const CopiaJet sana(s.versione, s.byte), c(s.versione, byte);
    const QList<PostoChiave> posti = chiaviDelleBande(sana, s);
    QHash<int, QList<int>> suoi; // case -> its bands in the sound copy, in the order written
    for (int i = 0; i < posti.size(); ++i)
        suoi[posti[i].pratica] << i;
    const QSet<QString> casi = chiaviDeiCasi(s);
    QSet<QString> k;
    for (auto it = suoi.cbegin(); it != suoi.cend(); ++it) {
        const bool tutte = std::all_of(it->cbegin(), it->cend(), [&](int i) {
            const QByteArray letta = c.byte.mid(posti[i].dove, c.f.valore(ChiavePratica(1, 2020, 1)).size());
            QString chiave;
            for (qsizetype b = 0; b < letta.size(); b += c.f.byteCarattere(ChiavePratica(1, 2020, 1)))
                chiave += QChar(quint8(letta[b]));
            return (NumeroDellaChiave(chiave) && !casi.contains(chiave)) || ChiaveDiPraticaChiusa(chiave);
        });
        if (tutte)
            k.insert(ChiavePratica(it.key(), 2020, 1));
    }
    return k;
}

// The cases a copy cannot tell hold another case's movements: under the
// case's key the damaged copy holds, by its direct read, as many movements
// as the case has, some of them another case's whose key a disk turned into
// the case's, in place of as many of its own lost with their page. The
// counts add up as a sound copy's that lost those rows would.
inline QSet<QString> movimentiNonDetti(const QString &file, const QByteArray &byte, const CopiaSana &s)
{
    const CopiaJet sana(s.versione, s.byte), c(s.versione, byte);
    QHash<QString, int> intrusi; // key -> rows of other cases now under it
    for (const Riga &r : s.righe.value(QStringLiteral("ScalTot"))) {
        const QByteArray riga = sana.byte.mid(r.inizio, r.fine - r.inizio);
        for (int n = 1; n <= s.sorgente.pratiche; ++n) {
            const qsizetype in = riga.indexOf(sana.f.valore(ChiavePratica(n, 2020, 1)));
            if (in < 0)
                continue;
            for (int m = 1; m <= s.sorgente.pratiche; ++m) {
                const QByteArray nome = c.f.valore(ChiavePratica(m, 2020, 1));
                if (m != n && c.byte.mid(r.inizio + in, nome.size()) == nome)
                    ++intrusi[ChiavePratica(m, 2020, 1)];
            }
            break;
        }
    }
    if (intrusi.isEmpty())
        return {};
    const auto perChiave = [](const TabellaEsportata &t) {
        QHash<QString, int> n;
        const qsizetype k = t.colonne.indexOf(QStringLiteral("Chiave"));
        for (const QStringList &r : t.righe)
            ++n[r.value(k)];
        return n;
    };
    const QHash<QString, int> lette = perChiave(fixture::Esporta(file, QStringLiteral("ScalTot")));
    const QHash<QString, int> sane = perChiave(s.diretta.value(QStringLiteral("ScalTot")));
    QSet<QString> k;
    for (auto it = intrusi.cbegin(); it != intrusi.cend(); ++it)
        if (lette.value(it.key()) == sane.value(it.key()))
            k.insert(it.key());
    return k;
}

class DanniJet : public fixture::CopieDanneggiate
{
  protected:
    // The cases of `s` numbered 1..n of 2020 under their real keys, each
    // with its movements and its ladder of bands (1.000 a rung), last
    // changed on the days after 01-01-2019.
    static void inserisciSorgente(dao::Database &db, const Sorgente &s)
    {
        dao::TransactionGuard scrittura;
        const auto pratica = [&](int i, const QString &chiave) {
            Pratica p;
            p.numero = i;
            p.chiave = chiave;
            p.ultimaModifica = QDateTime(QDate(2019, 1, 1), QTime(9, 0)).addDays(i);
            p.movimenti = s.movimenti;
            p.scaglioni = s.bande;
            if (s.tassiPropri)
                p.tasso = 4.0 + i / 100.0;
            InserisciPratica(db, p);
        };
        // The cases of an archive that lived, typed between the others: to
        // be closed (every fifth from the third), deleted (the fourth).
        const auto altra = [&](int i) { return s.pratiche + 100 + i; };
        for (int i = 1; i <= s.pratiche; ++i) {
            if (s.vissuto && (i % 5 == 3 || i == 4))
                pratica(altra(i), ChiavePratica(altra(i), 2020, 1));
            pratica(i, ChiavePratica(i, 2020, 1));
        }
        // A case with a ladder of its own computes by it.
        if (s.tassiPropri)
            db.Execute(QStringLiteral("UPDATE Dati SET TassoFisso = 2"));
        scrittura.commit();
        if (!s.vissuto)
            return;
        QList<gestione::ParteChiave> chiuse;
        for (int i = 1; i <= s.pratiche; ++i)
            if (i % 5 == 3)
                chiuse << gestione::ParteChiave{altra(i), 2020, 1};
        chiuse << gestione::ParteChiave{2, 2020, 1};
        gestione::ChiudiPratiche(db, chiuse);
        gestione::CancellaPratiche(db, {gestione::ParteChiave{altra(4), 2020, 1}});
        // Case 2 typed again under its number: the closed one moves aside.
        {
            dao::TransactionGuard tx;
            LiberaChiave(db, ChiavePratica(2, 2020, 1));
            pratica(2, ChiavePratica(2, 2020, 1));
            if (s.tassiPropri)
                db.Execute(QStringLiteral("UPDATE Dati SET TassoFisso = 2 WHERE Numero = 2"));
            tx.commit();
        }
        // A copy of case 1 under a number of its own, with all its rows.
        gestione::DatiTestata copia;
        copia.Numero = s.pratiche + 50;
        copia.Anno = 2020;
        copia.Creditore = QStringLiteral("Rossi");
        copia.Debitore = QStringLiteral("Verdi");
        copia.Causale = QStringLiteral("Fattura");
        EXPECT_EQ(gestione::DuplicaPratica(db, ChiavePratica(1, 2020, 1), copia,
                                           QDateTime(QDate(2019, 6, 1), QTime(9, 0))),
                  gestione::EsitoScrittura::Scritta);
    }

    // VESTRO_DANNI_VISSUTE makes every source an archive that lived
    // (Sorgente::vissuto), for runs of any fuzz on such archives.
    CopiaSana sana(Versione v, Sorgente sorgente = {})
    {
        if (qEnvironmentVariableIsSet("VESTRO_DANNI_VISSUTE"))
            sorgente.vissuto = true;
        CopiaSana s;
        s.versione = v;
        s.sorgente = sorgente;
        const QString nome = QStringLiteral("sana%1-%2-%3-%4-%5%6")
                                 .arg(v == Versione::Jet3 ? 3 : 4)
                                 .arg(sorgente.pratiche)
                                 .arg(sorgente.movimenti)
                                 .arg(sorgente.bande)
                                 .arg(sorgente.tassiPropri ? 1 : 0)
                                 .arg(sorgente.vissuto ? QStringLiteral("-vissuto") : QString());
        const QString base = dir.file(nome);
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        {
            auto db = fixture::CreaArchivio(dir.file(nome + QStringLiteral(".db")));
            inserisciSorgente(*db, sorgente);
            const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
            EXPECT_TRUE(fixture::ScriviBackupJet(*db, copia, tabelle, 0, v));
            db->close();
        }
        s.byte = fixture::leggi(copia);
        const CopiaJet c(v, s.byte);
        for (const char *t : kTabelle) {
            const QString tabella = QLatin1String(t);
            s.diretta.insert(tabella, fixture::Esporta(copia, tabella));
            s.righe.insert(tabella, righeDellaTabella(c, tabella));
        }
        return s;
    }

    // One damage of kind `d`, drawn with `caso`, written into `c`; what it
    // was, in words.
    QString danneggia(CopiaJet &c, const CopiaSana &s, int d, QRandomGenerator &caso)
    {
        const auto aCaso = [&caso](qsizetype n) { return int(caso.bounded(int(n))); };
        // The edges as often as the rest: the first, the last, or any.
        const auto quale = [&](qsizetype n) {
            const int scelta = aCaso(3);
            return scelta == 0 ? 0 : scelta == 1 ? int(n) - 1 : aCaso(n);
        };
        const QString tabella = QLatin1String(d <= BitNulli ? kDefinizioni[aCaso(std::size(kDefinizioni))]
                                                            : kTabelle[aCaso(std::size(kTabelle))]);
        const auto campi = DefinizioneTabella(tabella).fields;
        // Places found in the sound copy: a damage does not move the next.
        const CopiaJet sana(s.versione, s.byte);
        const auto flip16 = [&](qint64 dove, int bit) { c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit)); };
        if (d <= BitNulli) {
            const dao::FieldDef &campo = campi[quale(campi.size())];
            const qint64 voce = sana.voce(tabella, campo.name);
            QString cosa = QStringLiteral("%1 di %2.%3").arg(QLatin1String(kNomiDanni[d]), tabella, campo.name);
            int bit = 0;
            switch (d) {
            case Tipo:
                bit = aCaso(5);
                c.byte[voce] = char(c.byte[voce] ^ (1 << bit));
                break;
            case Fissa:
                c.byte[voce + c.f.opzioni] = char(c.byte[voce + c.f.opzioni] ^ 0x01);
                break;
            case Lunghezza:
                bit = aCaso(9);
                flip16(voce + c.f.lunghezza, bit);
                break;
            case PostoFisso:
                bit = aCaso(9);
                flip16(voce + c.f.fisso, bit);
                break;
            case NumeroVariabile:
                bit = aCaso(5);
                flip16(voce + c.f.variabile, bit);
                break;
            case BitNulli:
                bit = aCaso(7);
                flip16(voce + c.f.numero, bit);
                break;
            }
            return cosa + QStringLiteral(" bit %1").arg(bit);
        }
        const QList<fixture::PaginaJet> pagine = sana.pagine(tabella);
        const QList<Riga> &righe = s.righe.value(tabella);
        switch (d) {
        case ContoPagina: {
            const fixture::PaginaJet p = pagine[quale(pagine.size())];
            const int bit = aCaso(2) == 0 ? 15 : aCaso(16);
            flip16(c.contoPagina(p.pagina), bit);
            return QStringLiteral("conto della pagina %1 di %2 bit %3").arg(p.pagina).arg(tabella).arg(bit);
        }
        case PostoRiga: {
            const Riga r = righe[quale(righe.size())];
            // Half of them past the end of the page (a high bit of the place).
            const int bit = aCaso(2) == 0 ? (c.f.jet3 ? 11 + aCaso(2) : 12) : aCaso(13);
            flip16(r.pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * r.indice, bit);
            return QStringLiteral("posto della riga %1 della pagina %2 di %3 bit %4")
                .arg(r.indice)
                .arg(r.pagina)
                .arg(tabella)
                .arg(bit);
        }
        case Chiave:
        case ChiaveBanda: {
            // A character of the key, where the row holds it: of a case, of
            // a movement or of a band. A band carries no count that would
            // tell its case lost one: its key is turned into no case's (a
            // digit into no digit), which the restore names by its place.
            const QString dove = d == ChiaveBanda ? QStringLiteral("Scaglioni") : tabella;
            const bool banda = dove == QLatin1String("Scaglioni");
            const QList<Riga> &righeChiave = s.righe.value(dove);
            const Riga r = righeChiave[quale(righeChiave.size())];
            const QByteArray riga = c.byte.mid(r.inizio, r.fine - r.inizio);
            for (int n = 1; n <= s.sorgente.pratiche; ++n) {
                const QByteArray chiave = c.f.valore(ChiavePratica(n, 2020, 1));
                const qsizetype in = riga.indexOf(chiave);
                if (in < 0)
                    continue;
                const qint64 lettera = r.inizio + in + c.f.byteCarattere(ChiavePratica(n, 2020, 1)) * aCaso(15);
                const int bit = banda ? 4 + aCaso(3) : aCaso(6);
                c.byte[lettera] = char(c.byte[lettera] ^ (1 << bit));
                return QStringLiteral("chiave della pratica %1 in %2 bit %3").arg(n).arg(dove).arg(bit);
            }
            return QString();
        }
        case Segno: {
            // The sign bit of a figure in single or double precision that no
            // box takes below 0 (a rate, a capital; not a movement's amount,
            // which a payment keeps below 0), of a row where it is not 0:
            // its highest byte's highest bit, which makes it its negative.
            // (A Currency's sign bit makes a figure past every limit, as
            // other damages do.)
            QList<dao::FieldDef> figure;
            for (const dao::FieldDef &f : campi)
                if (const auto box = limiti::CasellaCampo(tabella, f.name);
                    box && box->genere != limiti::GenereCasella::Data && box->limiti.minimum >= 0 &&
                    (f.type == dao::JetType::Single || f.type == dao::JetType::Double))
                    figure << f;
            if (figure.isEmpty())
                return QString();
            for (int prova = 0; prova < 8; ++prova) {
                const dao::FieldDef &campo = figure[aCaso(figure.size())];
                const Riga r = righe[quale(righe.size())];
                const qint64 voce = sana.voce(tabella, campo.name);
                const qint64 inizio = r.inizio + (c.f.jet3 ? 1 : 2) + sana.leggi16(voce + c.f.fisso);
                const int lunghezza = sana.leggi16(voce + c.f.lunghezza);
                if (c.byte.mid(inizio, lunghezza).count('\0') == lunghezza)
                    continue;
                c.byte[inizio + lunghezza - 1] = char(c.byte[inizio + lunghezza - 1] ^ 0x80);
                return QStringLiteral("segno di %1.%2 nella riga %3 della pagina %4")
                    .arg(tabella, campo.name)
                    .arg(r.indice)
                    .arg(r.pagina);
            }
            return QString();
        }
        case Numero:
        case Anno:
        case Movimenti: {
            const QList<Riga> &pratiche = s.righe.value(QStringLiteral("Dati"));
            const Riga r = pratiche[quale(pratiche.size())];
            const QString campo = QLatin1String(d == Numero ? "Numero" : d == Anno ? "Anno" : "Movimenti");
            const qint64 voce = sana.voce(QStringLiteral("Dati"), campo);
            const qint64 dove = r.inizio + (c.f.jet3 ? 1 : 2) + sana.leggi16(voce + c.f.fisso);
            const int bit = aCaso(16);
            flip16(dove, bit);
            return QStringLiteral("%1 della riga %2 della pagina %3 di Dati bit %4").arg(campo).arg(r.indice).arg(r.pagina).arg(bit);
        }
        case PaginaPersa: {
            const fixture::PaginaJet p = pagine[quale(pagine.size())];
            c.byte.replace(p.pagina * c.f.dimensione, c.f.dimensione, QByteArray(c.f.dimensione, '\0'));
            return QStringLiteral("pagina %1 di %2 persa").arg(p.pagina).arg(tabella);
        }
        case ChiaveCifra: {
            // One bit of a character of a case's, a movement's or a band's
            // key that leaves it a digit (3/2020 read 3/2021, 2020 read
            // 2000): a key the program could have written. A band's key
            // turned into another case's of the copy is left out: that copy
            // is a sound copy of other bands, and nothing in it tells.
            const Riga r = righe[quale(righe.size())];
            const QByteArray riga = c.byte.mid(r.inizio, r.fine - r.inizio);
            for (int n = 1; n <= s.sorgente.pratiche; ++n) {
                const QString chiave = ChiavePratica(n, 2020, 1);
                const qsizetype in = riga.indexOf(c.f.valore(chiave));
                if (in < 0)
                    continue;
                for (int prova = 0; prova < 16; ++prova) {
                    const int lettera = aCaso(15), bit = aCaso(4);
                    const int cifra = (chiave[lettera].unicode() - '0') ^ (1 << bit);
                    if (cifra > 9)
                        continue;
                    QString nuova = chiave;
                    nuova[lettera] = QChar('0' + cifra);
                    bool altra = false;
                    for (int k = 1; k <= s.sorgente.pratiche; ++k)
                        altra = altra || nuova == ChiavePratica(k, 2020, 1);
                    if (altra && tabella == QLatin1String("Scaglioni"))
                        continue;
                    const qint64 dove = r.inizio + in + c.f.byteCarattere(chiave) * lettera;
                    c.byte[dove] = char(c.byte[dove] ^ (1 << bit));
                    return QStringLiteral("chiave della pratica %1 in %2 letta %3").arg(n).arg(tabella, nuova);
                }
                return QString();
            }
            return QString();
        }
        case TestoAzzerato: {
            // A run of 8 to 64 bytes zeroed over the texts of a row (a case's
            // key, parties and description, a movement's description), as a
            // bad sector zeroes them: half of them from a character of its
            // key, the others from anywhere in its texts.
            const Riga r = righe[quale(righe.size())];
            const auto [testiDa, testiA] = testiDellaRiga(c, r);
            const QByteArray riga = c.byte.mid(r.inizio, r.fine - r.inizio);
            for (int n = 1; n <= s.sorgente.pratiche; ++n) {
                const qsizetype in = riga.indexOf(c.f.valore(ChiavePratica(n, 2020, 1)));
                if (in < 0)
                    continue;
                // The key is one of the texts.
                EXPECT_TRUE(testiDa <= r.inizio + in && r.inizio + in < testiA) << tabella.toStdString();
                const qint64 inizio = aCaso(2) == 0 ? r.inizio + in + c.f.byteCarattere(ChiavePratica(n, 2020, 1)) * aCaso(15)
                                                    : testiDa + aCaso(std::max<qint64>(1, testiA - testiDa));
                const qint64 lunghezza = std::min<qint64>(8 + aCaso(57), testiA - inizio);
                if (lunghezza <= 0)
                    return QString();
                c.byte.replace(inizio, lunghezza, QByteArray(lunghezza, '\0'));
                return QStringLiteral("%1 byte azzerati dal byte %2 dei testi della riga della pratica %3 in %4")
                    .arg(lunghezza)
                    .arg(inizio - testiDa)
                    .arg(n)
                    .arg(tabella);
            }
            return QString();
        }
        }
        return QString();
    }

    // The restore, as the window runs it, answering yes to restoring what
    // can be read: every message it showed, and every error box.
    QString ripristina(const QString &file)
    {
        return fixture::RipristinaComeLaFinestra(file, errori);
    }

    // One run of a fuzz: the damaged copy `byte` restored into an empty
    // archive or, `sopra`, over one holding the same cases, older; what went
    // wrong, each failure with the run's `nome` and its messages in short.
    // `tabelleIntere`: a table said to have no readable row while the direct
    // read of the damaged copy gives it whole fails the run too.
    struct EsitoCorsa {
        QStringList motori, rifiuti, giudizi;
        bool rifiutata = false;
        QStringList tutto() const { return motori + rifiuti + giudizi; }
    };
    EsitoCorsa corri(const QString &file, const QByteArray &byte, const CopiaSana &s, bool sopra, const QString &nome,
                     bool tabelleIntere, bool stampa);
};

// Whether `messaggio` names the case of key `chiave` (its number, of any
// year, or its key) or, with `riga`, the number and year the row holds.
inline bool nominata(const QString &messaggio, const QString &chiave, const QHash<QString, QString> &riga = {})
{
    const auto numero = [&](const QString &n) {
        bool ok = false;
        const long v = long(n.toDouble(&ok));
        return ok && messaggio.contains(QRegularExpression(QStringLiteral("(?<![0-9])%1/[0-9]").arg(v)));
    };
    if (messaggio.contains(chiave))
        return true;
    if (chiave.size() == 15 && numero(chiave.left(7)))
        return true;
    return !riga.isEmpty() && numero(riga.value(QStringLiteral("Numero")));
}

// The keys of the cases whose row of Dati the direct read (mdb-export) of
// the damaged copy `file` gives as the sound copy holds it.
inline QStringList praticheIntere(const QString &file, const CopiaSana &s)
{
    const TabellaEsportata &sane = s.diretta.value(QStringLiteral("Dati"));
    const TabellaEsportata lette = fixture::Esporta(file, QStringLiteral("Dati"));
    if (lette.colonne != sane.colonne)
        return {};
    const qsizetype chiave = sane.colonne.indexOf(QStringLiteral("Chiave"));
    QStringList intere;
    for (const QStringList &r : lette.righe)
        for (const QStringList &sana : sane.righe) {
            bool uguale = r.size() == sana.size();
            for (qsizetype k = 0; uguale && k < r.size(); ++k)
                uguale = Normale(r[k]) == Normale(sana[k]);
            if (uguale)
                intere << sana.value(chiave); // the key as the sound copy holds it
        }
    return intere;
}

// Whether the message says no row of `tabella` can be read: on the line, and
// in the clause, that names the table (a line names one table, a clause of
// the first line another).
inline bool tabellaRifiutata(const QString &messaggio, const QString &tabella)
{
    const QRegularExpression nessuna(
        QStringLiteral("tabella %1\\b[^\\r\\n;]*(nessuna sua riga|nessuna riga della tabella %1) si può leggere")
            .arg(tabella));
    return messaggio.contains(nessuna);
}

// Whether the direct read of `file` gives `tabella` whole as the sound copy
// holds it.
inline bool tabellaIntera(const QString &file, const QString &tabella, const CopiaSana &s)
{
    const TabellaEsportata &sana = s.diretta.value(tabella);
    const TabellaEsportata letta = fixture::Esporta(file, tabella);
    if (letta.colonne != sana.colonne || letta.righe.size() != sana.righe.size())
        return false;
    for (const QString &colonna : sana.colonne)
        if (letta.valori(colonna) != sana.valori(colonna))
            return false;
    return true;
}

inline DanniJet::EsitoCorsa DanniJet::corri(const QString &file, const QByteArray &byte, const CopiaSana &s, bool sopra,
                                            const QString &nome, bool tabelleIntere, bool stampa)
{
    const QStringList tabelle = {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")};
    EsitoCorsa e;
    fixture::scrivi(file, byte);
    svuotaArchivio();
    if (sopra) {
        inserisciSorgente(*dbArchivio, s.sorgente);
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
    }
    const auto prima = sopra ? fixture::RigheDellArchivio(*dbArchivio, tabelle)
                             : QHash<QString, QList<fixture::RigaTesto>>{};
    errori.clear();
    const QString messaggio = ripristina(file);
    if (stampa) {
        std::cout << nome.toStdString() << "\n"
                  << QString(messaggio).replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString() << "\n";
        // The damaged copy's bands as a direct read gives them.
        const TabellaEsportata bande = fixture::Esporta(file, QStringLiteral("Scaglioni"));
        for (const QStringList &r : bande.righe) {
            QStringList campi;
            for (const char *c : {"IDScaglione", "Chiave", "ImportoMinimo", "Tasso", "TassoDebitore"})
                campi << r.value(bande.colonne.indexOf(QLatin1String(c)));
            std::cout << "  " << campi.join(QLatin1Char(' ')).toStdString() << "\n";
        }
    }
    for (const QString &m : std::as_const(errori))
        e.motori << nome + QStringLiteral(": ") + m;
    for (const char *motore : {"Errore #", "SQL", "sqlite", "no such", "constraint", "disk image"})
        if (messaggio.contains(QLatin1String(motore), Qt::CaseInsensitive))
            e.motori << nome + QStringLiteral(": ") + messaggio;
    // The run's messages, shortened, beside each of its failures.
    const QString inBreve = QStringLiteral("\n    (") +
                            QString(messaggio).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(600) +
                            QLatin1Char(')');
    if (messaggio.contains(QStringLiteral("Il ripristino non è stato eseguito"))) {
        e.rifiutata = true;
        // Refused, or nothing taken: only when no case can be read, or
        // every case that can is named. A case the direct read of the
        // damaged copy gives whole can be read.
        QStringList intere;
        for (const QString &k : praticheIntere(file, s))
            if (!nominata(messaggio, k))
                intere << k;
        if (!intere.isEmpty())
            e.rifiuti << nome + QStringLiteral(": refused, yet the direct read gives %1 whole: ").arg(intere.join(QLatin1Char(' '))) +
                             inBreve;
        return e;
    }
    if (tabelleIntere)
        for (const QString &t : tabelle)
            if (tabellaRifiutata(messaggio, t) && tabellaIntera(file, t, s))
                e.rifiuti << nome + QStringLiteral(": no row of %1 read, yet the direct read gives it whole").arg(t) + inBreve;
    // Into an empty archive nothing can be harmed: a case whose row of Dati
    // the direct read gives as the sound copy holds it comes in, named where
    // it is in doubt.
    if (!sopra) {
        QStringList fuori;
        for (const QString &k : praticheIntere(file, s))
            if (fixture::Conta(*dbArchivio, QStringLiteral("Dati"), QStringLiteral("Chiave = ?"), {dao::Variant(k)}) == 0)
                fuori << NumeroScritto(k);
        if (!fuori.isEmpty())
            e.giudizi << nome + QStringLiteral(": cases whose row of Dati reads whole left out of an empty archive: ") +
                             fuori.join(QLatin1Char(' ')) + inBreve;
    }
    const QHash<QString, QSet<QString>> nonDette = {{QStringLiteral("Scaglioni"),
                                                    scaleNonDette(byte, s) + scaleDiUnaChiusa(byte, s)},
                                                   {QStringLiteral("ScalTot"), movimentiNonDetti(file, byte, s)}};
    const fixture::Giudizio g = fixture::Giudica(*dbArchivio, s.diretta, prima, messaggio, nonDette);
    for (const QString &f : g.tutto())
        e.giudizi << nome + QStringLiteral(": ") + f + inBreve;
    return e;
}


} // namespace fixture::danni
