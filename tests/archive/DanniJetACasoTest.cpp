// Copies of the Windows program damaged at random from a fixed seed in
// several places at once, the way an old disk damages a file that carries
// no check of its pages: in a table's definition a column's type, its fixed
// flag, its length, its place among the fixed columns, its number among the
// variable ones, its bit in the mask of nulls; in the pages a page's count
// of rows, a row's place in its page's list, a case's key, number, year or
// count of movements, a whole page lost, a key changed so that it stays a
// key of digits, a run of bytes zeroed over a row's text part; at the edges
// as often as between them (the first and the last column, page and row of
// a table). Each copy, Jet 3 or Jet 4, is restored as the restore window
// restores it, into an empty archive or over one holding the same cases in
// an earlier state, and judged case by case against the direct read
// (mdb-export) of the sound copy (GiudiceRipristino.h):
// - a case short of a row, or a row under no case's key, fails whatever the
//   message says, unless the case is named on a line of its own;
// - every value that comes in is one the sound copy holds in that case,
//   unless the closing message names the case or the field;
// - "con successo" only when every case came in as the sound copy holds it;
// - no error box, no bare engine message.
// CI runs a few dozen copies from the kept seed; VESTRO_DANNI_JET_CORSE and
// VESTRO_DANNI_JET_SEME run as many as wanted from another seed, and
// VESTRO_DANNI_JET_SOLA restores only the copy of that run, saying all it said.
// The search reads a copy by the same road as the restore, and is left out:
// each run is one read of the copy and one merge.

#include "GiudiceRipristino.h"

#include "archive/restore/Ripristino.h"
#include "common/core/LimitiCampi.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <iostream>

using fixture::CopiaJet;
using fixture::Normale;
using fixture::TabellaEsportata;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 12;
constexpr int kMovimenti = 4;
constexpr int kCorse = 60;
constexpr quint32 kSeme = 9107;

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

// A row of a data page of the sound copy: where it lies.
struct Riga {
    qint64 pagina;
    int indice;
    qint64 inizio, fine; // in the file
};

// What a sound copy holds, read once: its bytes, its direct read, the rows
// of its tables.
struct CopiaSana {
    Versione versione;
    QByteArray byte;
    QHash<QString, TabellaEsportata> diretta;
    QHash<QString, QList<Riga>> righe;
};

QList<Riga> righeDellaTabella(const CopiaJet &c, const QString &tabella)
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
std::pair<qint64, qint64> testiDellaRiga(const CopiaJet &c, const Riga &r)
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

class DanniJetACaso : public fixture::CopieDanneggiate
{
  protected:
    CopiaSana sana(Versione v)
    {
        CopiaSana s;
        s.versione = v;
        const QString base = dir.file(v == Versione::Jet3 ? QStringLiteral("sana3") : QStringLiteral("sana4"));
        const QString copia = scriviCopiaJet(base, v, kPratiche, kMovimenti);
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
            for (int n = 1; n <= kPratiche; ++n) {
                const QByteArray chiave = c.f.nome(ChiavePratica(n, 2020, 1));
                const qsizetype in = riga.indexOf(chiave);
                if (in < 0)
                    continue;
                const qint64 lettera = r.inizio + in + (c.f.jet3 ? 1 : 2) * aCaso(15);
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
            for (int n = 1; n <= kPratiche; ++n) {
                const QString chiave = ChiavePratica(n, 2020, 1);
                const qsizetype in = riga.indexOf(c.f.nome(chiave));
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
                    for (int k = 1; k <= kPratiche; ++k)
                        altra = altra || nuova == ChiavePratica(k, 2020, 1);
                    if (altra && tabella == QLatin1String("Scaglioni"))
                        continue;
                    const qint64 dove = r.inizio + in + (c.f.jet3 ? 1 : 2) * lettera;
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
            for (int n = 1; n <= kPratiche; ++n) {
                const qsizetype in = riga.indexOf(c.f.nome(ChiavePratica(n, 2020, 1)));
                if (in < 0)
                    continue;
                // The key is one of the texts.
                EXPECT_TRUE(testiDa <= r.inizio + in && r.inizio + in < testiA) << tabella.toStdString();
                const qint64 inizio = aCaso(2) == 0 ? r.inizio + in + (c.f.jet3 ? 1 : 2) * aCaso(15)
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
bool nominata(const QString &messaggio, const QString &chiave, const QHash<QString, QString> &riga = {})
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
QStringList praticheIntere(const QString &file, const CopiaSana &s)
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
                intere << r.value(chiave);
        }
    return intere;
}

} // namespace

TEST_F(DanniJetACaso, PiuDanniInUnaCopiaJet)
{
    QElapsedTimer tempo;
    tempo.start();
    const int corse = qEnvironmentVariableIsSet("VESTRO_DANNI_JET_CORSE")
                          ? qEnvironmentVariableIntValue("VESTRO_DANNI_JET_CORSE")
                          : kCorse;
    const quint32 seme = qEnvironmentVariableIsSet("VESTRO_DANNI_JET_SEME")
                             ? quint32(qEnvironmentVariableIntValue("VESTRO_DANNI_JET_SEME"))
                             : kSeme;
    const CopiaSana sane[] = {sana(Versione::Jet3), sana(Versione::Jet4)};
    const fixture::SpazioInMemoria memoria;
    QRandomGenerator caso(seme);
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    QSet<int> provati;
    QStringList motori, rifiuti, giudizi;
    int rifiutate = 0;
    int fallite[2] = {0, 0};
    for (int corsa = 0; corsa < corse; ++corsa) {
        const CopiaSana &s = sane[corsa % 2];
        const bool sopra = corsa % 4 >= 2; // over an archive holding the same cases, older
        CopiaJet c(s.versione, s.byte);
        QStringList danni;
        const int quanti = 2 + int(caso.bounded(3));
        for (int k = 0; k < quanti; ++k) {
            const int d = int(caso.bounded(int(kDanni)));
            provati.insert(d);
            danni << danneggia(c, s, d, caso);
        }
        const QString nome = QStringLiteral("#%1 %2%3 [%4]")
                                 .arg(corsa)
                                 .arg(c.f.jet3 ? QStringLiteral("Jet3") : QStringLiteral("Jet4"))
                                 .arg(sopra ? QStringLiteral(" sopra") : QString())
                                 .arg(danni.join(QStringLiteral("; ")));
        // One run of a long one, looked at alone (its damages drawn as in the whole run).
        const int sola = qEnvironmentVariableIsSet("VESTRO_DANNI_JET_SOLA")
                             ? qEnvironmentVariableIntValue("VESTRO_DANNI_JET_SOLA")
                             : -1;
        if (sola >= 0 && corsa != sola)
            continue;
        const EsitoCorsa e = corri(file, c.byte, s, sopra, nome, false, sola >= 0);
        rifiutate += e.rifiutata;
        motori << e.motori;
        rifiuti << e.rifiuti;
        giudizi << e.giudizi;
        if (!e.tutto().isEmpty())
            ++fallite[c.f.jet3 ? 0 : 1];
    }
    // Every failure of a long run, the first thirty of the kept one.
    const auto elenco = [corse](const QStringList &l) {
        return (QStringLiteral("%1 failing:\n").arg(l.size()) + l.mid(0, corse > kCorse ? l.size() : 30).join(QLatin1Char('\n')))
            .toStdString();
    };
    for (int d = 0; d < kDanni; ++d)
        EXPECT_TRUE(provati.contains(d) || corse < kCorse) << kNomiDanni[d];
    EXPECT_TRUE(motori.isEmpty()) << elenco(motori);
    EXPECT_TRUE(rifiuti.isEmpty()) << elenco(rifiuti);
    EXPECT_TRUE(giudizi.isEmpty()) << elenco(giudizi);
    // Most copies can be read in part: a run that refuses them all judges nothing.
    EXPECT_LT(rifiutate, corse / 2);
    std::cout << corse << " runs from seed " << seme << " in " << tempo.elapsed() << " ms, " << rifiutate
              << " refused; failing: " << fallite[0] << " of " << (corse + 1) / 2 << " on Jet 3, " << fallite[1]
              << " of " << corse / 2 << " on Jet 4\n";
}

// The bands' own damages, on a seed of their own, each copy with 2 to 5
// damages of these and of the kinds above: a band's key turned into the
// key of another case the copy holds (one character: a sound copy of other
// bands, but for the ladder of the two cases), and one byte of a band's
// place in its page's list moved. Judged as above. CI runs a few dozen
// copies; VESTRO_DANNI_BANDE_CORSE and VESTRO_DANNI_BANDE_SEME run others.
namespace
{

constexpr int kCorseBande = 24;
constexpr quint32 kSemeBande = 4127;

enum DannoBanda { ChiaveAltrui, VoceSpostata, kDanniBande };

// One band damage of kind `d`, in words.
QString danneggiaBanda(CopiaJet &c, const CopiaSana &s, int d, QRandomGenerator &caso)
{
    const auto aCaso = [&caso](qsizetype n) { return int(caso.bounded(int(n))); };
    const QList<Riga> &righe = s.righe.value(QStringLiteral("Scaglioni"));
    const Riga r = righe[aCaso(righe.size())];
    if (d == VoceSpostata) {
        const int bit = aCaso(8);
        const qint64 dove = r.pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * r.indice;
        c.byte[dove] = char(c.byte[dove] ^ (1 << bit));
        return QStringLiteral("voce della riga %1 della pagina %2 di Scaglioni bit %3").arg(r.indice).arg(r.pagina).arg(bit);
    }
    const QByteArray riga = c.byte.mid(r.inizio, r.fine - r.inizio);
    for (int n = 1; n <= kPratiche; ++n) {
        const QString chiave = ChiavePratica(n, 2020, 1);
        const qsizetype in = riga.indexOf(c.f.nome(chiave));
        if (in < 0)
            continue;
        // The cases whose key is this one's but for one character.
        QList<int> vicine;
        for (int m = 1; m <= kPratiche; ++m) {
            const QString altra = ChiavePratica(m, 2020, 1);
            int diverse = 0;
            for (qsizetype i = 0; i < chiave.size(); ++i)
                diverse += chiave[i] != altra[i];
            if (diverse == 1)
                vicine << m;
        }
        if (vicine.isEmpty())
            return QString();
        const int m = vicine[aCaso(vicine.size())];
        const QByteArray nuova = c.f.nome(ChiavePratica(m, 2020, 1));
        c.byte.replace(r.inizio + in, nuova.size(), nuova);
        return QStringLiteral("chiave dello scaglione della pratica %1 letta %2/2020").arg(n).arg(m);
    }
    return QString();
}

} // namespace

TEST_F(DanniJetACaso, ScaglioniDiAltrePraticheEVociSpostate)
{
    const int corse = qEnvironmentVariableIsSet("VESTRO_DANNI_BANDE_CORSE")
                          ? qEnvironmentVariableIntValue("VESTRO_DANNI_BANDE_CORSE")
                          : kCorseBande;
    const quint32 seme = qEnvironmentVariableIsSet("VESTRO_DANNI_BANDE_SEME")
                             ? quint32(qEnvironmentVariableIntValue("VESTRO_DANNI_BANDE_SEME"))
                             : kSemeBande;
    const CopiaSana sane[] = {sana(Versione::Jet3), sana(Versione::Jet4)};
    const fixture::SpazioInMemoria memoria;
    QRandomGenerator caso(seme);
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    QStringList fallite;
    QSet<int> provati;
    for (int corsa = 0; corsa < corse; ++corsa) {
        const CopiaSana &s = sane[corsa % 2];
        const bool sopra = corsa % 4 >= 2;
        CopiaJet c(s.versione, s.byte);
        QStringList danni;
        // One of the bands' own, then the others of any kind.
        const int quanti = 2 + int(caso.bounded(4));
        for (int k = 0; k < quanti; ++k) {
            if (k == 0 || caso.bounded(2) == 0) {
                const int d = int(caso.bounded(int(kDanniBande)));
                provati.insert(d);
                danni << danneggiaBanda(c, s, d, caso);
            } else {
                danni << danneggia(c, s, int(caso.bounded(int(kDanni))), caso);
            }
        }
        const QString nome = QStringLiteral("#%1 %2%3 [%4]")
                                 .arg(corsa)
                                 .arg(fixture::NomeVersione(s.versione), sopra ? QStringLiteral(" sopra") : QString(),
                                      danni.join(QStringLiteral("; ")));
        fallite << corri(file, c.byte, s, sopra, nome, false, false).tutto();
    }
    for (int d = 0; d < kDanniBande; ++d)
        EXPECT_TRUE(provati.contains(d) || corse < kCorseBande) << d;
    EXPECT_TRUE(fallite.isEmpty()) << fallite.size() << " failing:\n"
                                   << fallite.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

// --- The tables' definitions damaged, with seeds of their own ------------
//
// Every part of a table's definition that says where a row keeps a column's
// value, damaged one bit at a time, 1 to 3 of them in a copy together with
// up to 2 damages of the other kinds (2 to 5 in all): a column's type, its
// flags (any bit of them), its length, its place among the fixed columns,
// its number among the variable ones, its bit in the mask of nulls; the
// table's counts of columns (the most numbers a row may use, the variable
// columns, all of them). The rows are sound: a case short of a row or of a
// value, or a table or copy refused whose rows the direct read of the
// damaged copy gives, fails the run unless named on a line of its own.

namespace
{

constexpr int kCorseDefinizioni = 40;
constexpr quint32 kSemeDefinizioni = 14;

// Where a table's block keeps its counts of columns: the most numbers a row
// may use (deleted columns too), the variable columns, all the columns.
const char *const kConti[] = {"numeri delle colonne", "colonne variabili", "colonne"};
int postoDelConto(const CopiaJet &c, int conto)
{
    return (c.f.jet3 ? 21 : 41) + 2 * conto;
}

// One bit of a column's entry that puts one of its places right past the
// table's last (its bit in the mask of nulls past the last column's, its
// number past the last variable one's, its place where the fixed bytes
// end), where one bit of it can: the place a column added after the rows
// would take, which only the rows tell from a damaged one.
QString oltreLUltimo(CopiaJet &c, const CopiaJet &sana, const QString &tabella, QRandomGenerator &caso)
{
    const auto campi = DefinizioneTabella(tabella).fields;
    int colonne = 0, variabili = 0, fissi = 0;
    for (const dao::FieldDef &f : campi) {
        const qint64 voce = sana.voce(tabella, f.name);
        ++colonne;
        if ((quint8(sana.byte[voce + c.f.opzioni]) & 0x01) == 0)
            ++variabili;
        else
            fissi = std::max(fissi, sana.leggi16(voce + c.f.fisso) + sana.leggi16(voce + c.f.lunghezza));
    }
    struct Mossa {
        QString campo, parte;
        qint64 dove;
        int bit;
    };
    QList<Mossa> mosse;
    for (const dao::FieldDef &f : campi) {
        const qint64 voce = sana.voce(tabella, f.name);
        const bool variabile = (quint8(sana.byte[voce + c.f.opzioni]) & 0x01) == 0;
        const struct {
            const char *parte;
            int dove, ultimo;
        } parti[] = {
            {"bit dei nulli", c.f.numero, colonne},
            {"numero variabile", c.f.variabile, variabile ? variabili : -1},
            {"posto fisso", c.f.fisso, variabile ? -1 : fissi},
        };
        for (const auto &[parte, dove, ultimo] : parti)
            for (int bit = 0; bit < 16 && ultimo >= 0; ++bit)
                if ((sana.leggi16(voce + dove) ^ (1 << bit)) == ultimo)
                    mosse << Mossa{f.name, QLatin1String(parte), voce + dove, bit};
    }
    if (mosse.isEmpty())
        return QString();
    const Mossa &m = mosse[caso.bounded(int(mosse.size()))];
    c.scrivi16(m.dove, c.leggi16(m.dove) ^ (1 << m.bit));
    return QStringLiteral("%1 di %2.%3 bit %4, oltre l'ultimo").arg(m.parte, tabella, m.campo).arg(m.bit);
}

// One bit of a count of `tabella`'s columns, of any bit of a column's
// flags, or of a place that puts it past the last (oltreLUltimo): what it
// was, in words; empty when nothing was damaged.
QString dannoDelBlocco(CopiaJet &c, const CopiaJet &sana, QRandomGenerator &caso)
{
    const QString tabella = QLatin1String(kDefinizioni[caso.bounded(int(std::size(kDefinizioni)))]);
    const qint64 pagina = sana.definizione(tabella);
    if (pagina < 0)
        return QString();
    const int genere = int(caso.bounded(4));
    if (genere >= 2)
        return oltreLUltimo(c, sana, tabella, caso);
    if (genere == 0) {
        const int conto = int(caso.bounded(int(std::size(kConti))));
        const int bit = int(caso.bounded(6));
        const qint64 dove = pagina * c.f.dimensione + postoDelConto(c, conto);
        c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit));
        return QStringLiteral("conto delle %1 di %2 bit %3").arg(QLatin1String(kConti[conto]), tabella).arg(bit);
    }
    const auto campi = DefinizioneTabella(tabella).fields;
    const dao::FieldDef &campo = campi[caso.bounded(int(campi.size()))];
    const qint64 voce = sana.voce(tabella, campo.name);
    const int bit = int(caso.bounded(8));
    c.byte[voce + c.f.opzioni] = char(c.byte[voce + c.f.opzioni] ^ (1 << bit));
    return QStringLiteral("flag di %1.%2 bit %3").arg(tabella, campo.name).arg(bit);
}

// Whether the message says no row of `tabella` can be read.
bool tabellaRifiutata(const QString &messaggio, const QString &tabella)
{
    const QRegularExpression nessuna(
        QStringLiteral("tabella %1\\b.*(nessuna sua riga|nessuna riga della tabella %1) si può leggere").arg(tabella));
    return messaggio.contains(nessuna);
}

// Whether the direct read of `file` gives `tabella` whole as the sound copy
// holds it.
bool tabellaIntera(const QString &file, const QString &tabella, const CopiaSana &s)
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

DanniJetACaso::EsitoCorsa DanniJetACaso::corri(const QString &file, const QByteArray &byte, const CopiaSana &s, bool sopra,
                                               const QString &nome, bool tabelleIntere, bool stampa)
{
    const QStringList tabelle = {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")};
    EsitoCorsa e;
    fixture::scrivi(file, byte);
    svuotaArchivio();
    if (sopra) {
        inserisciPratiche(*dbArchivio, kPratiche, kMovimenti);
        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
    }
    const auto prima = sopra ? fixture::RigheDellArchivio(*dbArchivio, tabelle)
                             : QHash<QString, QList<fixture::RigaTesto>>{};
    errori.clear();
    const QString messaggio = ripristina(file);
    if (stampa)
        std::cout << nome.toStdString() << "\n"
                  << QString(messaggio).replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString() << "\n";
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
    const fixture::Giudizio g = fixture::Giudica(*dbArchivio, s.diretta, prima, messaggio);
    for (const QString &f : g.tutto())
        e.giudizi << nome + QStringLiteral(": ") + f + inBreve;
    return e;
}

} // namespace

TEST_F(DanniJetACaso, DanniDelleDefinizioniInUnaCopiaJet)
{
    const int corse = qEnvironmentVariableIsSet("VESTRO_DANNI_DEF_CORSE")
                          ? qEnvironmentVariableIntValue("VESTRO_DANNI_DEF_CORSE")
                          : kCorseDefinizioni;
    const quint32 seme = qEnvironmentVariableIsSet("VESTRO_DANNI_DEF_SEME")
                             ? quint32(qEnvironmentVariableIntValue("VESTRO_DANNI_DEF_SEME"))
                             : kSemeDefinizioni;
    const int sola = qEnvironmentVariableIsSet("VESTRO_DANNI_DEF_SOLA")
                         ? qEnvironmentVariableIntValue("VESTRO_DANNI_DEF_SOLA")
                         : -1;
    const CopiaSana sane[] = {sana(Versione::Jet3), sana(Versione::Jet4)};
    const fixture::SpazioInMemoria memoria;
    QRandomGenerator caso(seme);
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    QStringList falliti;
    int rifiutate = 0;
    for (int corsa = 0; corsa < corse; ++corsa) {
        const CopiaSana &s = sane[corsa % 2];
        const bool sopra = corsa % 4 >= 2;
        CopiaJet c(s.versione, s.byte);
        const CopiaJet intatta(s.versione, s.byte);
        QStringList danni;
        const int quanti = 2 + int(caso.bounded(4));
        const int definizioni = std::min(quanti, 1 + int(caso.bounded(3)));
        for (int k = 0; k < quanti; ++k) {
            if (k >= definizioni)
                danni << danneggia(c, s, BitNulli + 1 + int(caso.bounded(int(kDanni) - BitNulli - 1)), caso);
            else if (caso.bounded(2) == 0)
                danni << dannoDelBlocco(c, intatta, caso);
            else
                danni << danneggia(c, s, int(caso.bounded(BitNulli + 1)), caso);
        }
        const QString nome = QStringLiteral("#%1 %2%3 [%4]")
                                 .arg(corsa)
                                 .arg(c.f.jet3 ? QStringLiteral("Jet3") : QStringLiteral("Jet4"))
                                 .arg(sopra ? QStringLiteral(" sopra") : QString())
                                 .arg(danni.join(QStringLiteral("; ")));
        if (sola >= 0 && corsa != sola)
            continue;
        const EsitoCorsa e = corri(file, c.byte, s, sopra, nome, true, sola >= 0);
        rifiutate += e.rifiutata;
        falliti << e.tutto();
    }
    EXPECT_TRUE(falliti.isEmpty()) << falliti.size() << " failing:\n"
                                   << falliti.mid(0, corse > kCorseDefinizioni ? falliti.size() : 30)
                                          .join(QLatin1Char('\n'))
                                          .toStdString();
    EXPECT_LT(rifiutate, corse / 2);
    std::cout << corse << " runs from seed " << seme << ", " << rifiutate << " refused\n";
}
