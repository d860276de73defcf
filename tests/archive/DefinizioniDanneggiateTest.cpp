// Copies of the Windows program whose tables' definitions a disk damaged in
// one bit while their rows are sound, and one whose usage map names a page
// past the end of the file together with a movement's entry moved: the rows
// read whole by the direct read (mdb-export, which follows the definition
// that was written), so the restore must bring every case in as the sound
// copy holds it or name it on its own line, never empty a column under
// "con successo", never refuse the copy or leave out a table whose rows
// read. Each copy, Jet 3 and Jet 4, is restored as the restore window
// restores it into an empty archive and over one that holds the same cases
// in an earlier state, and judged case by case against the direct read of
// the sound copy (GiudiceRipristino.h).
//
// The copy holds cases 1 to 30 of 2020, each with 4 movements and 2 bands.

#include "GiudiceRipristino.h"

#include <algorithm>
#include <functional>

using fixture::CopiaJet;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 30;
constexpr int kMovimenti = 4;
constexpr int kBande = 2;
const QStringList kGiudicate = {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")};

// A damage to a copy as bytes; false when the place to damage is not found.
using Danno = std::function<bool(CopiaJet &)>;

// One bit of a 16-bit field of a column's entry in its table's definition.
Danno bitDellaVoce(const char *tabella, const char *campo, int posto, int bit)
{
    return [=](CopiaJet &c) {
        const qint64 voce = c.voce(QLatin1String(tabella), QLatin1String(campo));
        if (voce < 0)
            return false;
        const qint64 dove = voce + posto;
        c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit));
        return true;
    };
}

// The places of a column's entry (FormatoJet) by the field's kind.
enum class Parte { Numero, PostoFisso };
Danno voce(const char *tabella, const char *campo, Parte parte, int bit)
{
    return [=](CopiaJet &c) {
        return bitDellaVoce(tabella, campo, parte == Parte::Numero ? c.f.numero : c.f.fisso, bit)(c);
    };
}

// One bit of `tabella`'s usage map that names a page well past the end of
// the file (the map of the first kind the engine writes for a small
// table: its first page, then a bit a page); the pages are left as they are.
bool mappaOltreLaFine(CopiaJet &c, const QString &tabella)
{
    const qint64 definizione = c.definizione(tabella);
    if (definizione < 0)
        return false;
    const auto intero = [&](qint64 at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | quint8(c.byte[at + i]);
        return v;
    };
    const quint32 mappa = intero(definizione * c.f.dimensione + (c.f.jet3 ? 35 : 55), 4);
    const qint64 pagina = mappa >> 8, riga = mappa & 0xFF;
    const qint64 conteggio = pagina * c.f.dimensione + c.f.contoPagina;
    if (riga >= qint64(intero(conteggio, 2)))
        return false;
    const qint64 inizio = pagina * c.f.dimensione + (intero(conteggio + 2 + 2 * riga, 2) & 0x1FFF);
    const qint64 fine =
        riga == 0 ? (pagina + 1) * c.f.dimensione : pagina * c.f.dimensione + (intero(conteggio + 2 * riga, 2) & 0x1FFF);
    if (c.byte[inizio] != '\0')
        return false;
    const qint64 bit = c.byte.size() / c.f.dimensione + 40 - qint64(intero(inizio + 1, 4));
    if (bit < 0 || 5 + bit / 8 >= fine - inizio)
        return false;
    c.byte[inizio + 5 + bit / 8] = char(c.byte[inizio + 5 + bit / 8] ^ (1 << (bit % 8)));
    return true;
}

// One bit of the place of row `indice` (-1: the last) of the first data
// page of `tabella` in the page's list of rows.
bool postoDiUnaRiga(CopiaJet &c, const QString &tabella, int indice, int bit)
{
    const QList<fixture::PaginaJet> pagine = c.pagine(tabella);
    if (pagine.isEmpty() || pagine.first().righe <= indice)
        return false;
    if (indice < 0)
        indice = pagine.first().righe - 1;
    const qint64 dove = pagine.first().pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * indice;
    c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit));
    return true;
}

struct Caso {
    const char *nome;
    Danno danno;
    // The table and field whose definition was damaged, which the closing
    // message names on a line of its own; none for a damage of the pages.
    const char *tabella = nullptr;
    const char *campo = nullptr;
    // Or what a line of it says of the table (with `tabella`).
    const char *detto = nullptr;
    // A preference whose place tells its type, which the archive (where it
    // is 0, the copy's not) takes as the copy holds it.
    const char *preferenza = nullptr;
};

// One bit of one of a table's counts of its columns, in its block: 0 the
// most numbers a row may use, 1 the variable columns, 2 all of them.
Danno conto(const char *tabella, int quale, int bit)
{
    return [=](CopiaJet &c) {
        const qint64 pagina = c.definizione(QLatin1String(tabella));
        if (pagina < 0)
            return false;
        const qint64 dove = pagina * c.f.dimensione + (c.f.jet3 ? 21 : 41) + 2 * quale;
        c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit));
        return true;
    };
}

class DefinizioniDanneggiate : public fixture::CopieDanneggiate
{
  protected:
    // The sound copy of version `v`, written once a version, and its direct read.
    QByteArray sana(Versione v, QHash<QString, fixture::TabellaEsportata> &diretta)
    {
        if (!m_sorgente) {
            m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
            dao::TransactionGuard scrittura;
            for (int n = 1; n <= kPratiche; ++n) {
                fixture::Pratica p;
                p.numero = n;
                p.chiave = ChiavePratica(n, 2020, 1);
                p.ultimaModifica = QDateTime(QDate(2023, 1, 1), QTime(9, 0));
                p.movimenti = kMovimenti;
                p.scaglioni = kBande;
                fixture::InserisciPratica(*m_sorgente, p);
            }
            scrittura.commit();
        }
        const QString file = dir.file(QStringLiteral("sana-%1.mdb").arg(fixture::NomeVersione(v)));
        const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
        EXPECT_TRUE(fixture::ScriviBackupJet(*m_sorgente, file, tabelle, 0, v));
        diretta.clear();
        for (const QString &t : kGiudicate)
            diretta.insert(t, fixture::Esporta(file, t));
        return fixture::leggi(file);
    }

    // Restores each case's copy, both versions, into an empty archive and
    // over the cases, and judges it.
    void giudica(const QList<Caso> &casi)
    {
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            QHash<QString, fixture::TabellaEsportata> diretta;
            const QByteArray byte = sana(v, diretta);
            ASSERT_EQ(diretta.value(QStringLiteral("Dati")).righe.size(), kPratiche);
            ASSERT_EQ(diretta.value(QStringLiteral("Scaglioni")).righe.size(), kPratiche * kBande);
            for (const Caso &caso : casi) {
                CopiaJet c(v, byte);
                ASSERT_TRUE(caso.danno(c)) << caso.nome;
                const QString file = dir.file(QStringLiteral("copia.mdb"));
                fixture::scrivi(file, c.byte);
                for (const bool sopra : {false, true}) {
                    SCOPED_TRACE(fixture::NomeVersione(v).toStdString() + " " + caso.nome +
                                 (sopra ? " over the archive's cases" : " into an empty archive"));
                    svuotaArchivio();
                    if (sopra) {
                        inserisciPratiche(*dbArchivio, kPratiche, kMovimenti);
                        dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
                    }
                    if (caso.preferenza)
                        dbArchivio->Execute(
                            QStringLiteral("UPDATE Preferenze SET %1 = 0;").arg(QLatin1String(caso.preferenza)));
                    const auto prima = sopra ? fixture::RigheDellArchivio(*dbArchivio, kGiudicate)
                                             : QHash<QString, QList<fixture::RigaTesto>>{};
                    QStringList errori;
                    const QString messaggio = fixture::RipristinaComeLaFinestra(file, errori);
                    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
                    EXPECT_FALSE(messaggio.contains(QStringLiteral("non è stato eseguito"))) << messaggio.toStdString();
                    EXPECT_FALSE(messaggio.contains(QStringLiteral("prosegue oltre la fine del file")))
                        << messaggio.toStdString();
                    // No engine's words reach the user.
                    EXPECT_FALSE(messaggio.contains(QStringLiteral("Errore"), Qt::CaseInsensitive))
                        << messaggio.toStdString();
                    const fixture::Giudizio g = fixture::Giudica(*dbArchivio, diretta, prima, messaggio);
                    EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                           << messaggio.toStdString();
                    if (caso.tabella && caso.campo)
                        EXPECT_TRUE(fixture::CampoNominato(messaggio, QLatin1String(caso.tabella),
                                                           QLatin1String(caso.campo)))
                            << messaggio.toStdString();
                    if (caso.preferenza) {
                        const QString sql = QStringLiteral("SELECT %1 FROM Preferenze;").arg(QLatin1String(caso.preferenza));
                        const auto copia = m_sorgente->OpenRecordset(sql, dao::RecordsetType::Snapshot);
                        const auto presa = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot);
                        ASSERT_FALSE(presa->eof());
                        ASSERT_NE(copia->Fields(0).toString(), QStringLiteral("0"));
                        EXPECT_EQ(presa->Fields(0).toString(), copia->Fields(0).toString()) << messaggio.toStdString();
                    }
                    if (caso.tabella && caso.detto) {
                        const QString riga = QStringLiteral("tabella %1 è danneggiata: %2")
                                                 .arg(QLatin1String(caso.tabella), QString::fromUtf8(caso.detto));
                        const QStringList linee = fixture::LineeMessaggio(messaggio);
                        EXPECT_TRUE(std::any_of(linee.cbegin(), linee.cend(), [&](const QString &l) {
                            return l.startsWith(QLatin1String("- ")) && l.contains(riga);
                        })) << riga.toStdString() << "\n" << messaggio.toStdString();
                    }
                }
            }
        }
    }
};

} // namespace

// One bit of a column's number in the mask of nulls that puts it one past
// the table's last (Scaglioni.Valuta, 9 read 11; Dati.ProgressivoPratica, 2
// read 66): the rows hold the column's bytes, so it is no column added
// after them. Every band keeps its currency and every case its
// progressive; the definition is named on its own line.
TEST_F(DefinizioniDanneggiate, UnNumeroDellaMascheraOltreLUltimoNonSvuotaLaColonna)
{
    giudica({
        {"Scaglioni.Valuta 9 read 11", voce("Scaglioni", "Valuta", Parte::Numero, 1), "Scaglioni", "Valuta"},
        {"Dati.ProgressivoPratica 2 read 66", voce("Dati", "ProgressivoPratica", Parte::Numero, 6), "Dati",
         "ProgressivoPratica"},
    });
}

// One bit of a fixed column's place that puts it on a Yes/No's byte
// (Dati.IndiciDaUtilizzare, 70 read 71), or a Yes/No's on the byte of the
// column before it (Dati.MaggiorDanno, 67 read 66), or a column's on the
// last byte of the one before it (Dati.TassoDaUtilizzare, 91 read 90, where
// TassoConvenzionale, after a Yes/No, would find another place too): the
// other columns tell the place, and every case reads whole.
TEST_F(DefinizioniDanneggiate, UnPostoFissoSpostatoNonRifiutaLaCopia)
{
    giudica({
        {"Dati.IndiciDaUtilizzare 70 read 71", voce("Dati", "IndiciDaUtilizzare", Parte::PostoFisso, 0), "Dati",
         "IndiciDaUtilizzare"},
        {"Dati.MaggiorDanno 67 read 66", voce("Dati", "MaggiorDanno", Parte::PostoFisso, 0)},
        {"Dati.TassoDaUtilizzare 91 read 90", voce("Dati", "TassoDaUtilizzare", Parte::PostoFisso, 0), "Dati",
         "TassoDaUtilizzare"},
    });
}

// One bit of ScalTot's usage map naming a page past the end of the file
// (alone, every row reads), together with one movement's entry moved in its
// page's list: the file is not short, and every movement that reads comes
// in; those lost are named with their case, and the table's line counts
// them against the rows the table says it holds. The last row's entry
// moved is put back where the page's free space says the rows begin: that
// row reads, and none is lost.
TEST_F(DefinizioniDanneggiate, UnaMappaOltreLaFineConUnaRigaSpostataNonLasciaFuoriLaTabella)
{
    const auto conRiga = [](int indice, int bit) -> Danno {
        return [=](CopiaJet &c) {
            return mappaOltreLaFine(c, QStringLiteral("ScalTot")) &&
                   postoDiUnaRiga(c, QStringLiteral("ScalTot"), indice, bit);
        };
    };
    giudica({
        {"ScalTot map past the end, the last row's entry of its first page 4 bytes on", conRiga(-1, 2), "ScalTot",
         nullptr, "la sua mappa delle pagine ne nomina una che il file non ha, ma le sue 120 righe si leggono tutte"},
        // The place moved gives the row before it its end as well: two rows lost.
        {"ScalTot map past the end, the second row's entry of its first page 256 bytes on", conRiga(1, 8), "ScalTot",
         nullptr, "2 righe su 120 non si possono leggere"},
    });
}

// One bit of a table's count of its columns (Dati's 66 read 67 or 74), or
// of its variable ones (Scaglioni's 2 read 0, which would have libmdb read
// no band's key): the columns' own names and entries tell the count, every
// case comes in whole, and the count is named on its own line.
TEST_F(DefinizioniDanneggiate, UnNumeroDiColonneDanneggiatoNonRifiutaLaCopia)
{
    const char *detto = "vi è scritto un numero di colonne che non è il suo";
    giudica({
        {"Dati's count of columns bit 0", conto("Dati", 2, 0), "Dati", nullptr, detto},
        {"Dati's count of columns bit 3", conto("Dati", 2, 3), "Dati", nullptr, detto},
        {"Scaglioni's count of variable columns bit 1", conto("Scaglioni", 1, 1), "Scaglioni", nullptr, detto},
    });
}

// One bit of the type of a column and one of its length, so that the type
// is of the field's kind and the length is neither's: the place is what
// tells how many bytes are the column's.
// - Preferenze.ArrotondamentoISTAT, a Byte read as an Integer, 1 byte read
//   33: the second byte is no part of the column, and read with it made a
//   value no Byte holds, which stopped the restore in the engine's words.
// - ScalTot.Anticipo, a Double read as a Single, 8 bytes read 12: its 8
//   bytes up to the next fixed column are a Double's; read as a Single,
//   every movement's amount in lire came in as 0 under "in parte" with
//   nothing named.
// The column is read as its field's type or left out, named either way;
// every case comes in with every figure as the copy holds it.
TEST_F(DefinizioniDanneggiate, UnTipoELaSuaLunghezzaDanneggiatiInsiemeNonRifiutanoLaCopia)
{
    const auto tipoELunghezza = [](const char *tabella, const char *campo, int bitLunghezza) -> Danno {
        return [=](CopiaJet &c) {
            const qint64 voce = c.voce(QLatin1String(tabella), QLatin1String(campo));
            if (voce < 0)
                return false;
            c.byte[voce] = char(c.byte[voce] ^ 0x01);
            c.scrivi16(voce + c.f.lunghezza, c.leggi16(voce + c.f.lunghezza) ^ (1 << bitLunghezza));
            return true;
        };
    };
    giudica({
        {"Preferenze.ArrotondamentoISTAT Byte read Integer, 1 byte read 33",
         tipoELunghezza("Preferenze", "ArrotondamentoISTAT", 5), "Preferenze", "ArrotondamentoISTAT", nullptr,
         "ArrotondamentoISTAT"},
        {"ScalTot.Anticipo Double read Single, 8 bytes read 12", tipoELunghezza("ScalTot", "Anticipo", 2), "ScalTot",
         "Anticipo"},
    });
}

// One bit of the last Yes/No's number in the mask of nulls that puts it past
// every row's mask (Dati.SanzioniEvasione, 65 read 73), with the place of a
// row of the cases moved 16 bytes so that its bytes begin in another row's:
// read as a row, those bytes claim more columns than the table ever had,
// and let the bit pass for one a row holds, where every case would read the
// bit of another column's byte (every case fined for evasion). The moved
// row's case is named; every other case keeps its own answer, and the
// column is named on its own line.
TEST_F(DefinizioniDanneggiate, UnBitDeiNulliOltreLeRigheConUnaRigaSpostataSiRimetteAlSuoPosto)
{
    const auto conRiga = [](int bit) -> Danno {
        return [=](CopiaJet &c) {
            return voce("Dati", "SanzioniEvasione", Parte::Numero, 3)(c) &&
                   postoDiUnaRiga(c, QStringLiteral("Dati"), 0, bit);
        };
    };
    giudica({
        {"Dati.SanzioniEvasione 65 read 73, the first row's entry of its first page 16 bytes off", conRiga(4), "Dati",
         "SanzioniEvasione"},
    });
}

// One bit of the type of Preferenze.ArrotondamentoISTAT that makes its Byte
// a Text, and one of its flags that puts it among the variable columns: the
// type and the flag agree, but the rows list no variable column of its, its
// byte lies between its neighbours' among the fixed ones, and its layout
// keeps a Byte. It is no text another program wrote: read as a Text it
// brought the first variable column's "€" into a number, which stopped the
// restore on "Errore #13: Tipo non corrispondente". The preference is read
// as the Byte it is, named; every case comes in.
TEST_F(DefinizioniDanneggiate, UnNumeroFattoTestoDalTipoEDallaFlagSiLeggeDalSuoPosto)
{
    const auto tipoEFlag = [](CopiaJet &c) {
        const qint64 voce = c.voce(QStringLiteral("Preferenze"), QStringLiteral("ArrotondamentoISTAT"));
        if (voce < 0)
            return false;
        c.byte[voce] = char(c.byte[voce] ^ 0x08);
        c.byte[voce + c.f.opzioni] = char(c.byte[voce + c.f.opzioni] ^ 0x01);
        return true;
    };
    giudica({
        {"Preferenze.ArrotondamentoISTAT Byte read Text, its flag a variable column's", tipoEFlag, "Preferenze",
         "ArrotondamentoISTAT", nullptr, "ArrotondamentoISTAT"},
    });
}

// One bit of a column's number in the mask of nulls that puts it past every
// row's (Scaglioni.Tasso, 8 read 24), and one of another's that puts it on
// the first one's number (Scaglioni.TassoDebitore, 10 read 8): no number is
// used twice, yet the rate read the Yes/No's bit (every band empty of its
// rate, under "con successo"). Each entry keeps its column's number a second
// time, and the table never lost a column (its rows hold a bit for each):
// both numbers are put back, every band keeps its rate, and both columns
// are named.
TEST_F(DefinizioniDanneggiate, DueNumeriDellaMascheraSpostatiSiRimettonoDalSecondoNumero)
{
    const auto dueNumeri = [](CopiaJet &c) {
        return voce("Scaglioni", "Tasso", Parte::Numero, 4)(c) &&
               voce("Scaglioni", "TassoDebitore", Parte::Numero, 1)(c);
    };
    giudica({
        {"Scaglioni.Tasso 8 read 24, Scaglioni.TassoDebitore 10 read 8", dueNumeri, "Scaglioni", "Tasso"},
    });
}

namespace
{

// One bit of the year (the first of the fixed columns) and one of the
// `carattere`-th character of the key in the row of case `numero` of Dati.
Danno annoEChiave(int numero, int bitAnno, int carattere, int bitChiave)
{
    return [=](CopiaJet &c) {
        const QString chiave = ChiavePratica(numero, 2020, 1);
        const QByteArray latino = chiave.toLatin1();
        QByteArray doppio;
        for (const char x : latino)
            doppio.append(x).append('\0');
        const int testa = c.f.contoPagina + 2;
        for (const fixture::PaginaJet &p : c.pagine(QStringLiteral("Dati"))) {
            const qint64 base = p.pagina * c.f.dimensione;
            for (int i = 0; i < p.righe; ++i) {
                const int inizio = c.leggi16(base + testa + 2 * i) & 0x1FFF;
                const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + testa + 2 * (i - 1)) & 0x1FFF);
                const QByteArray riga = c.byte.mid(base + inizio, fine - inizio);
                // Jet 4 writes a text in one byte a character or in two.
                qint64 dove = riga.indexOf(latino);
                int passo = 1;
                if (dove < 0 && !c.f.jet3) {
                    dove = riga.indexOf(doppio);
                    passo = 2;
                }
                if (dove < 0)
                    continue;
                const qint64 anno = base + inizio + (c.f.jet3 ? 1 : 2);
                c.scrivi16(anno, c.leggi16(anno) ^ (1 << bitAnno));
                const qint64 k = base + inizio + dove + qint64(passo) * carattere;
                c.byte[k] = char(c.byte[k] ^ (1 << bitChiave));
                return true;
            }
        }
        return false;
    };
}

} // namespace

// One bit of the year of 1/2020 that gives it five digits (2020 read 10212)
// and one of its key that makes it the key of no case (000000020200001): no
// case can have that number, nor take a key of it, and which case the row
// is the copy does not say. The row is named, the movements under 1/2020's
// key with it, and every other case comes in, where the merge wrote a key
// of sixteen digits and stopped the restore on "Errore #3163: Il campo è
// troppo piccolo".
TEST_F(DefinizioniDanneggiate, UnAnnoDiCinqueCifreConLaChiaveCambiataNominaLaPratica)
{
    giudica({
        {"Dati of 1/2020: year 2020 read 10212, key 000000120200001 read 000000020200001", annoEChiave(1, 13, 6, 0)},
    });
}
