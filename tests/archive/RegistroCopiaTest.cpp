// Copies of the Windows program with one damage each, of those a disk
// leaves and that the restore once passed over in silence or read as less
// than the copy holds: a band's key changed so that it stays a key of
// digits, or read empty; a case's row whose text part was zeroed; case rows
// lost through another structure than their own (the deleted flag of their
// entry in the page's list, a page no longer in the table's usage map, an
// entry moved inside its page); the bands of a page lost with it (its place
// in the usage map, its head); the place of the count of movements, a
// figure the program writes again. Each copy, Jet 3 and Jet 4, is restored
// into an empty archive and over one that holds the same cases in an
// earlier state, and judged case by case against the direct read of the
// sound copy (GiudiceRipristino.h): every case comes in as the sound copy
// holds it or is named on a line of its own, no row comes in under a key of
// no case unnamed, "con successo" only when all came in.
//
// The copy holds cases 1 to 30 of 2020, each with 8 movements and 2 bands;
// the archive, for the restores over it, the same cases last changed a year
// before with 4 movements and 1 band.

#include "GiudiceRipristino.h"

#include "archive/restore/Ripristino.h"

#include <functional>
#include <memory>

using fixture::CopiaJet;
using fixture::Giudizio;
using fixture::Pratica;
using fixture::TabellaEsportata;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 30;
constexpr int kMovimenti = 8;
constexpr int kBande = 2;
const char *const kTabelle[] = {"Dati", "ScalTot", "Scaglioni"};

// A row of a data page of the copy: where it lies in the file.
struct RigaJet {
    qint64 pagina;
    int indice;
    qint64 inizio, fine;
};

QList<RigaJet> righeJet(const CopiaJet &c, const QString &tabella)
{
    QList<RigaJet> r;
    const int testa = c.f.contoPagina + 2;
    for (const fixture::PaginaJet &p : c.pagine(tabella)) {
        const qint64 base = p.pagina * c.f.dimensione;
        for (int i = 0; i < p.righe; ++i) {
            const int inizio = c.leggi16(base + testa + 2 * i) & 0x1FFF;
            const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + testa + 2 * (i - 1)) & 0x1FFF);
            r << RigaJet{p.pagina, i, base + inizio, base + fine};
        }
    }
    return r;
}

// The `n`-th row (from 1) of `tabella` that holds the key of case `numero`.
RigaJet rigaDellaPratica(const CopiaJet &c, const QString &tabella, int numero, int n = 1)
{
    const QByteArray chiave = c.f.valore(ChiavePratica(numero, 2020, 1));
    for (const RigaJet &r : righeJet(c, tabella))
        if (c.byte.mid(r.inizio, r.fine - r.inizio).contains(chiave) && --n == 0)
            return r;
    ADD_FAILURE() << "no row of case " << numero << " in " << tabella.toStdString();
    return {};
}

// Where the entry of a row lies in its page's list.
qint64 voceDellaRiga(const CopiaJet &c, const RigaJet &r)
{
    return r.pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * r.indice;
}

// Where the bits of a table's usage map (a type-0 map, as the program's
// copies of small archives hold) begin, and the first page they describe.
struct MappaJet {
    qint64 bit;
    qint64 primaPagina;
};
MappaJet mappaUso(const CopiaJet &c, const QString &tabella)
{
    const qint64 definizione = c.definizione(tabella) * c.f.dimensione;
    const qint64 puntatore = definizione + (c.f.jet3 ? 35 : 55);
    const int riga = quint8(c.byte[puntatore]);
    const qint64 pagina = c.leggi16(puntatore + 1) | (qint64(quint8(c.byte[puntatore + 3])) << 16);
    const qint64 inizio = pagina * c.f.dimensione +
                          (c.leggi16(pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * riga) & 0x1FFF);
    EXPECT_EQ(c.byte[inizio], '\0') << "a type-0 map";
    return {inizio + 5, c.leggi16(inizio + 1) | (qint64(c.leggi16(inizio + 3)) << 16)};
}

// The page `pagina` of `tabella` no longer in its usage map.
void togliDallaMappa(CopiaJet &c, const QString &tabella, qint64 pagina)
{
    const MappaJet m = mappaUso(c, tabella);
    const qint64 bit = pagina - m.primaPagina;
    const qint64 dove = m.bit + bit / 8;
    ASSERT_TRUE(quint8(c.byte[dove]) & (1u << (bit % 8)));
    c.byte[dove] = char(quint8(c.byte[dove]) & ~(1u << (bit % 8)));
}

// One bit of character `indice` of the key of the `n`-th band of case `numero`.
void cambiaChiaveBanda(CopiaJet &c, int numero, int n, int indice, int bit)
{
    const RigaJet r = rigaDellaPratica(c, QStringLiteral("Scaglioni"), numero, n);
    const QByteArray chiave = c.f.valore(ChiavePratica(numero, 2020, 1));
    const qint64 dove = r.inizio + c.byte.mid(r.inizio, r.fine - r.inizio).indexOf(chiave) +
                        c.f.byteCarattere(ChiavePratica(numero, 2020, 1)) * indice;
    c.byte[dove] = char(c.byte[dove] ^ (1 << bit));
}

using Danno = std::function<void(CopiaJet &)>;

class RegistroCopia : public fixture::CopieDanneggiate
{
  protected:
    // The sound copy of version `v` in the files' folder in memory, and its direct read.
    QString scriviCopia(const fixture::SpazioInMemoria &memoria, Versione v)
    {
        if (!m_sorgente) {
            m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
            dao::TransactionGuard scrittura;
            for (int n = 1; n <= kPratiche; ++n) {
                Pratica p;
                p.numero = n;
                p.chiave = ChiavePratica(n, 2020, 1);
                p.creditore = QStringLiteral("Cliente %1").arg(n);
                p.ultimaModifica = fixture::kNellaCopia;
                p.movimenti = kMovimenti;
                p.scaglioni = kBande;
                fixture::InserisciPratica(*m_sorgente, p);
            }
            scrittura.commit();
        }
        const QString copia = memoria.file(QStringLiteral("sana-%1.mdb").arg(int(v)));
        // Written and read once a version.
        if (!m_sane.contains(int(v))) {
            const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
            EXPECT_TRUE(fixture::ScriviBackupJet(*m_sorgente, copia, tabelle, 0, v));
            QHash<QString, TabellaEsportata> lette;
            for (const char *t : kTabelle)
                lette.insert(QLatin1String(t), fixture::Esporta(copia, QLatin1String(t)));
            m_sane.insert(int(v), lette);
        }
        sana = m_sane.value(int(v));
        return copia;
    }

    // The archive emptied, or holding the copy's cases a year before.
    void preparaArchivio(bool sopra)
    {
        svuotaArchivio();
        if (!sopra)
            return;
        dao::TransactionGuard scrittura;
        for (int n = 1; n <= kPratiche; ++n) {
            Pratica p;
            p.numero = n;
            p.chiave = ChiavePratica(n, 2020, 1);
            p.creditore = QStringLiteral("Cliente %1").arg(n);
            p.ultimaModifica = fixture::kNellArchivio;
            p.movimenti = kMovimenti / 2;
            p.scaglioni = kBande / 2;
            fixture::InserisciPratica(*dbArchivio, p);
        }
        scrittura.commit();
    }

    // The restore of `file` as the window runs it, answering yes to
    // restoring what can be read: every box it showed.
    QString ripristina(const QString &file)
    {
        return fixture::RipristinaComeLaFinestra(file, errori, fixture::kNellaCopia);
    }

    // The copy of each version damaged by `danno`, restored into an empty
    // archive and over the archive that holds its cases, each judged; the
    // closing messages, by version and archive.
    // `nonDette`: by table, the cases whose rows of it the copy cannot tell
    // from a sound case's, not judged.
    // `dopo`: asked after each restore, with where it ran and its message.
    QStringList ripristinaDanneggiata(const Danno &danno, const QHash<QString, QSet<QString>> &nonDette = {},
                                      const std::function<void(bool, const QString &)> &dopo = {})
    {
        if (!m_memoria)
            m_memoria = std::make_unique<fixture::SpazioInMemoria>();
        const fixture::SpazioInMemoria &memoria = *m_memoria;
        QStringList messaggi;
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            const QString sanaFile = scriviCopia(memoria, v);
            CopiaJet c(v, fixture::leggi(sanaFile));
            danno(c);
            const QString file = memoria.file(QStringLiteral("danneggiata.mdb"));
            fixture::scrivi(file, c.byte);
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE(fixture::NomeVersione(v).toStdString() + (sopra ? " over the archive" : " into an empty archive"));
                preparaArchivio(sopra);
                const auto prima = fixture::RigheDellArchivio(*dbArchivio, {"Dati", "ScalTot", "Scaglioni"});
                errori.clear();
                const QString messaggio = ripristina(file);
                const Giudizio g = fixture::Giudica(*dbArchivio, sana, prima, messaggio, nonDette);
                EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
                // Never refused: a copy not restored is one the archive kept
                // every case of, each named (the judge weighs them).
                EXPECT_FALSE(messaggio.contains(QStringLiteral("non è stato eseguito")) &&
                             !messaggio.contains(QStringLiteral("nessuna pratica della copia è stata ripristinata")))
                    << messaggio.toStdString();
                EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n--- "
                                       << messaggio.toStdString();
                if (dopo)
                    dopo(sopra, messaggio);
                messaggi << messaggio;
            }
        }
        return messaggi;
    }

    void TearDown() override
    {
        m_memoria.reset();
        fixture::CopieDanneggiate::TearDown();
    }

    QHash<QString, TabellaEsportata> sana;
    QHash<int, QHash<QString, TabellaEsportata>> m_sane; // by version
    // The files of the test in memory, the archive among them.
    std::unique_ptr<fixture::SpazioInMemoria> m_memoria;
};

} // namespace

// A band's key turned by a disk into a key of digits no case carries: one
// character of it changed, as on old media or a bad transfer. Each band
// below lies at an end of its case's run (its first or its last, the table's
// first and last among them), the other band of the case next to it: under
// its new key it holds no movement and no text, as no case the program
// closed does, and it is the rung right below or right above the case's
// other band. The case is named as one that may hold it, in words that give
// the band's key; nothing says "con successo"; over the archive the
// archive keeps its own case, into an empty one the case comes in with the
// band it holds. Where two bands carry one number, so that the order they
// were written in is not known, the ladder alone tells it. A key read empty
// (a bit of the mask of nulls) shows keys changed in the table: every band
// under a key no case carries is named.
TEST_F(RegistroCopia, UnoScaglioneSottoLaChiaveDiNessunaPraticaSiNominaConLaSuaPratica)
{
    // The bits of character `indice` of the key of the `n`-th band of case
    // `numero` that make its digit `a` out of `da`.
    const auto cifra = [](CopiaJet &c, int numero, int n, int indice, char da, char a) {
        const RigaJet r = rigaDellaPratica(c, QStringLiteral("Scaglioni"), numero, n);
        const QByteArray chiave = c.f.valore(ChiavePratica(numero, 2020, 1));
        const qint64 dove = r.inizio + c.byte.mid(r.inizio, r.fine - r.inizio).indexOf(chiave) +
                            c.f.byteCarattere(ChiavePratica(numero, 2020, 1)) * indice;
        ASSERT_EQ(c.byte[dove], da);
        c.byte[dove] = a;
    };
    const struct {
        const char *nome;
        Danno danno;
        // The cases named, each with the number its band's key now writes.
        QList<std::pair<const char *, const char *>> nominate;
    } danni[] = {
        {"3/2020's first band under 3/2120", [&](CopiaJet &c) { cifra(c, 3, 1, 8, '0', '1'); }, {{"3/2020", "3/2120"}}},
        {"21/2020's last band under 21/2020-51", [&](CopiaJet &c) { cifra(c, 21, 2, 13, '0', '5'); },
         {{"21/2020", "21/2020-51"}}},
        {"2/2020's first band under 700002/2020", [&](CopiaJet &c) { cifra(c, 2, 1, 1, '0', '7'); },
         {{"2/2020", "700002/2020"}}},
        {"20/2020's last band under 20/2020-9001", [&](CopiaJet &c) { cifra(c, 20, 2, 11, '0', '9'); },
         {{"20/2020", "20/2020-9001"}}},
        {"30/2020's last band, the table's last, under 30/20", [&](CopiaJet &c) { cifra(c, 30, 2, 7, '2', '0'); },
         {{"30/2020", "30/20"}}},
        {"1/2020's first band, the table's first, under 1/2021", [&](CopiaJet &c) { cifra(c, 1, 1, 10, '0', '1'); },
         {{"1/2020", "1/2021"}}},
        {"3/2020's first band under 3/2120, two bands of 5/2020 under one number (the order is not known)",
         [&](CopiaJet &c) {
             cifra(c, 3, 1, 8, '0', '1');
             const qint64 voce = c.voce(QStringLiteral("Scaglioni"), QStringLiteral("IDScaglione"));
             const qint64 posto = (c.f.jet3 ? 1 : 2) + c.leggi16(voce + c.f.fisso);
             const RigaJet prima = rigaDellaPratica(c, QStringLiteral("Scaglioni"), 5, 1);
             const RigaJet seconda = rigaDellaPratica(c, QStringLiteral("Scaglioni"), 5, 2);
             c.byte.replace(prima.inizio + posto, 4, c.byte.mid(seconda.inizio + posto, 4));
         },
         {{"3/2020", "3/2120"}}},
        {"3/2020's last band under 3/2021, 16/2020's first under 40016/2020",
         [&](CopiaJet &c) {
             cifra(c, 3, 2, 10, '0', '1');
             cifra(c, 16, 1, 2, '0', '4');
         },
         {{"3/2020", "3/2021"}, {"16/2020", "40016/2020"}}},
        {"9/2020's year 2020 -> 2000, 25/2020's key read empty",
         [](CopiaJet &c) {
             cambiaChiaveBanda(c, 9, 2, 9, 1);
             const RigaJet r = rigaDellaPratica(c, QStringLiteral("Scaglioni"), 25, 2);
             // Chiave is column 1: bit 1 of the first byte of the mask of
             // nulls, at the row's end (11 columns: two bytes).
             const qint64 maschera = r.fine - 2;
             c.byte[maschera] = char(c.byte[maschera] & ~0x02);
         },
         {{"9/2020", "9/2000"}, {"25/2020", nullptr}}},
    };
    for (const auto &d : danni) {
        SCOPED_TRACE(d.nome);
        const auto dopo = [&](bool sopra, const QString &m) {
            EXPECT_FALSE(m.contains(QStringLiteral("con successo"))) << m.toStdString();
            for (const auto &[numero, sotto] : d.nominate) {
                const QString n = QString::fromLatin1(numero);
                EXPECT_TRUE(fixture::NominataSuUnaRiga(m, n)) << m.toStdString();
                if (sotto) {
                    // On the case's own line, the key its band carries now
                    // ("con la chiave della pratica 3/2120", or, where the
                    // archive keeps its own, "tra quelli della pratica 3/2120").
                    const QRegularExpression riga(
                        QStringLiteral("^- .*(?<![0-9/])%1(?![0-9]).*(con la chiave|tra quelli) della pratica "
                                       "%2(?![-0-9])")
                            .arg(QRegularExpression::escape(n), QRegularExpression::escape(QLatin1String(sotto))));
                    const QStringList linee = fixture::LineeMessaggio(m);
                    EXPECT_TRUE(std::any_of(linee.cbegin(), linee.cend(),
                                            [&](const QString &l) { return riga.match(l).hasMatch(); }))
                        << m.toStdString();
                }
                const QString chiave = ChiavePratica(n.section(QLatin1Char('/'), 0, 0).toInt(), 2020, 1);
                auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT UltimaModifica FROM Dati WHERE Chiave = ?"),
                                                    dao::RecordsetType::Snapshot, {dao::Variant(chiave)});
                ASSERT_FALSE(rs->eof()) << numero;
                // Over the archive, the archive's own case, whole.
                EXPECT_EQ(rs->Fields(0).toDateTime(), sopra ? fixture::kNellArchivio : fixture::kNellaCopia) << numero;
                if (sopra) {
                    EXPECT_EQ(fixture::Conta(*dbArchivio, QStringLiteral("Scaglioni"), QStringLiteral("Chiave = ?"),
                                             {dao::Variant(chiave)}),
                              kBande / 2)
                        << numero;
                }
            }
        };
        ripristinaDanneggiata(d.danno, {}, dopo);
    }
}

// Zeros over the text part of 15/2020's row: 64 bytes from its key on (its
// key, its parties, its description), or 20 bytes from its creditor on, its
// key spared. Its number and year still write the key its movements and
// bands carry. Into an empty archive it comes in under that key with them,
// the texts it lost emptied, named; over an archive that holds it, the
// archive keeps its own case, named, never replaced by a row read in part.
TEST_F(RegistroCopia, UnaPraticaLettaInParteEntraConLaChiaveDeiSuoiMovimentiONonSostituisceQuellaDellArchivio)
{
    const auto azzera = [](CopiaJet &c, int da, int quanti) {
        const RigaJet r = rigaDellaPratica(c, QStringLiteral("Dati"), 15);
        const qint64 chiave =
            r.inizio + c.byte.mid(r.inizio, r.fine - r.inizio).indexOf(c.f.valore(ChiavePratica(15, 2020, 1)));
        c.byte.replace(chiave + c.f.byteCarattere(ChiavePratica(15, 2020, 1)) * da, quanti, QByteArray(quanti, '\0'));
    };
    const std::pair<const char *, Danno> danni[] = {
        {"64 bytes from its key", [&](CopiaJet &c) { azzera(c, 0, 64); }},
        {"20 bytes from its creditor", [&](CopiaJet &c) { azzera(c, 15, 20); }},
    };
    for (const auto &[nome, danno] : danni) {
        SCOPED_TRACE(nome);
        for (const QString &m : ripristinaDanneggiata(danno))
            EXPECT_TRUE(fixture::NominataSuUnaRiga(m, QStringLiteral("15/2020"))) << m.toStdString();
        // The last restore was over the archive, of Jet 4: the archive's
        // 15/2020 as it was, under its key, with its 4 movements and its band.
        const QString chiave = ChiavePratica(15, 2020, 1);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati", "Numero = 15 AND Chiave = ?", {dao::Variant(chiave)}), 1);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati", "Creditore = 'Cliente 15'"), 1);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "ScalTot", "Chiave = ?", {dao::Variant(chiave)}), kMovimenti / 2);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {dao::Variant(chiave)}), kBande / 2);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati", "Chiave IS NULL OR Chiave = ''"), 0);
    }
}

// The same row into an empty archive: 15/2020 comes in under its key, with
// its 8 movements and 2 bands, and no row without a key.
TEST_F(RegistroCopia, UnaPraticaSenzaChiaveEntraConLaChiaveDelSuoNumero)
{
    if (!m_memoria)
        m_memoria = std::make_unique<fixture::SpazioInMemoria>();
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString());
        CopiaJet c(v, fixture::leggi(scriviCopia(*m_memoria, v)));
        const RigaJet r = rigaDellaPratica(c, QStringLiteral("Dati"), 15);
        const qint64 inizio =
            r.inizio + c.byte.mid(r.inizio, r.fine - r.inizio).indexOf(c.f.valore(ChiavePratica(15, 2020, 1)));
        c.byte.replace(inizio, 64, QByteArray(64, '\0'));
        const QString file = m_memoria->file(QStringLiteral("senza-chiave.mdb"));
        fixture::scrivi(file, c.byte);
        preparaArchivio(false);
        const QString messaggio = ripristina(file);
        EXPECT_TRUE(messaggio.contains(QStringLiteral("Il ripristino è stato eseguito in parte"))) << messaggio.toStdString();
        const QString chiave = ChiavePratica(15, 2020, 1);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati"), kPratiche);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati", "Numero = 15 AND Chiave = ?", {dao::Variant(chiave)}), 1);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "ScalTot", "Chiave = ?", {dao::Variant(chiave)}), kMovimenti);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {dao::Variant(chiave)}), kBande);
        EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati", "Chiave IS NULL OR Chiave = ''"), 0);
    }
}

// Case rows lost through another structure than their own, each alone: the
// deleted flag of 9/2020's entry in its page's list; 22/2020's entry moved
// inside its page (a bit of its place); Dati's second page no longer in its
// usage map; the flag of 28/2020's entry that sends it to another page. Each
// case comes in, or is named from the movements and bands its key carries.
TEST_F(RegistroCopia, UnaPraticaPersaPerUnAltraStrutturaSiNominaDaiSuoiMovimenti)
{
    const auto voce = [](CopiaJet &c, int numero, int bit) {
        const qint64 dove = voceDellaRiga(c, rigaDellaPratica(c, QStringLiteral("Dati"), numero));
        c.scrivi16(dove, c.leggi16(dove) ^ bit);
    };
    const std::pair<const char *, Danno> danni[] = {
        {"9/2020 flagged deleted", [&](CopiaJet &c) { voce(c, 9, 0x8000); }},
        {"22/2020's entry moved inside its page", [&](CopiaJet &c) { voce(c, 22, 0x0400); }},
        {"Dati's second page out of its map", [](CopiaJet &c) {
             togliDallaMappa(c, QStringLiteral("Dati"), c.pagine(QStringLiteral("Dati")).value(1).pagina);
         }},
        {"28/2020 flagged moved to another page", [&](CopiaJet &c) { voce(c, 28, 0x4000); }},
    };
    for (const auto &[nome, danno] : danni) {
        SCOPED_TRACE(nome);
        ripristinaDanneggiata(danno);
    }
}

// The bands of a page lost with it: Scaglioni's second page out of its
// usage map, or its head zeroed; or of the whole table, left out for a
// column its definition misplaced. Every case whose bands it may have held
// is named, on a line of its own.
TEST_F(RegistroCopia, GliScaglioniPersiConUnaPaginaNominanoLePraticheCuiPossonoEssere)
{
    const std::pair<const char *, Danno> danni[] = {
        {"Scaglioni's second page out of its map", [](CopiaJet &c) {
             togliDallaMappa(c, QStringLiteral("Scaglioni"), c.pagine(QStringLiteral("Scaglioni")).value(1).pagina);
         }},
        {"Scaglioni's second page's head zeroed", [](CopiaJet &c) {
             const qint64 pagina = c.pagine(QStringLiteral("Scaglioni")).value(1).pagina;
             c.byte.replace(pagina * c.f.dimensione, c.f.contoPagina + 2, QByteArray(c.f.contoPagina + 2, '\0'));
         }},
        // The place of Tasso among the fixed columns moved by one bit: no row
        // of the table can be read, and every case lost its bands.
        {"Scaglioni.Tasso's place moved", [](CopiaJet &c) {
             const qint64 voce = c.voce(QStringLiteral("Scaglioni"), QStringLiteral("Tasso"));
             c.scrivi16(voce + c.f.fisso, c.leggi16(voce + c.f.fisso) ^ 0x0001);
         }},
    };
    for (const auto &[nome, danno] : danni) {
        SCOPED_TRACE(nome);
        ripristinaDanneggiata(danno);
    }
}

// One bit of the place of Dati's count of movements in the table's
// definition: the program writes that count again from the movements a case
// comes in with, so it never decides whether a case is read. Every case
// comes in with its movements and bands.
TEST_F(RegistroCopia, UnContoCheIlProgrammaRiscriveNonRifiutaLaCopia)
{
    for (const QString &m : ripristinaDanneggiata([](CopiaJet &c) {
             const qint64 voce = c.voce(QStringLiteral("Dati"), QStringLiteral("Movimenti"));
             c.scrivi16(voce + c.f.fisso, c.leggi16(voce + c.f.fisso) ^ 0x0001);
         }))
        EXPECT_TRUE(m.startsWith(QStringLiteral("Il ripristino è stato eseguito"))) << m.toStdString();
}
