// Copies of the Windows program whose description of their rows a disk
// damaged, alone and together with damage of the rows: two bits of a
// table's usage map (one of its pages dropped from it, a page past the end
// of the file added), a row's entry in its page's list moved together with
// its flag bit and the table's own count of rows raised, a page's count of
// rows lowered below the rows it lists. The file keeps its length, a whole
// number of pages. A description is a witness of the rows, never their
// judge: every row that reads comes in, what cannot be accounted for is
// named by its case, and a map that names a page the file has not is a
// damaged map, never a file cut short ("incompleto", "oltre la fine del
// file").
//
// Each copy, Jet 3 and Jet 4, is restored as the restore window restores it
// into an empty archive and over one holding the same cases older, and
// judged case by case against the direct read (mdb-export) of the sound
// copy (GiudiceRipristino.h); every case whose rows read whole (by the direct
// read of the copy with its rows damaged alone, and the rows a lowered count
// hides) must come in as the sound copy holds it, over the archive too.
//
// The copy holds cases 1 to 30 of 2020, each with 4 movements and 2 bands
// at a rate of its own.

#include "FixtureMappeJet.h"

#include <functional>
#include <memory>

using namespace fixture::mappe;
using fixture::CopiaJet;
using fixture::danni::CopiaSana;
using fixture::danni::Sorgente;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 30;

// A damage to a copy as bytes; false when the place to damage is not found.
using Danno = std::function<bool(CopiaJet &)>;

struct Caso {
    const char *nome;
    // The damage of the rows, which the direct read sees (none: nothing).
    Danno righe;
    // The damage of the description of the rows (the map, the counts),
    // after that of the rows.
    Danno descrizione;
    // The table whose line says `detto`, on a line of its own.
    const char *tabella = nullptr;
    const char *detto = nullptr;
    // The cases whose row of `tabella` only a page's lowered count hides
    // (found in the sound copy): they read whole all the same.
    std::function<QList<int>(const CopiaJet &)> nascoste = {};
};

class MappeDanneggiate : public DanniMappe
{
  protected:
    static Sorgente sorgente()
    {
        Sorgente s;
        s.pratiche = kPratiche;
        s.movimenti = 4;
        s.bande = 2;
        s.tassiPropri = true;
        return s;
    }

    // The sound copy of version `v`, written once a test.
    const CopiaSana &sanaDi(Versione v)
    {
        auto &s = m_sane[v == Versione::Jet3 ? 0 : 1];
        if (!s)
            s = std::make_unique<CopiaSana>(sana(v, sorgente()));
        return *s;
    }

    void giudica(const QList<Caso> &casi)
    {
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            const CopiaSana &s = sanaDi(v);
            ASSERT_EQ(s.diretta.value(QStringLiteral("Dati")).righe.size(), kPratiche);
            for (const Caso &caso : casi) {
                CopiaJet c(v, s.byte);
                const QList<int> nascoste = caso.nascoste ? caso.nascoste(c) : QList<int>();
                if (caso.righe) {
                    ASSERT_TRUE(caso.righe(c)) << caso.nome;
                }
                const QString righe = dir.file(QStringLiteral("righe.mdb"));
                fixture::scrivi(righe, c.byte);
                QStringList intere = praticheLetteIntere(righe, s.diretta);
                for (const int n : nascoste)
                    if (!intere.contains(chiaveDi(n)))
                        intere << chiaveDi(n);
                if (caso.descrizione) {
                    ASSERT_TRUE(caso.descrizione(c)) << caso.nome;
                }
                ASSERT_EQ(c.byte.size() % c.f.dimensione, 0);
                for (const bool sopra : {false, true}) {
                    SCOPED_TRACE(fixture::NomeVersione(v).toStdString() + " " + caso.nome +
                                 (sopra ? " over the archive's cases" : " into an empty archive"));
                    const Corsa r =
                        ripristinaCopia(dir.file(QStringLiteral("copia.mdb")), c.byte, s, sopra, intere);
                    EXPECT_FALSE(r.rifiutata) << r.messaggio.toStdString();
                    EXPECT_TRUE(r.tutto().isEmpty())
                        << r.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                        << r.messaggio.toStdString();
                    if (caso.tabella && caso.detto) {
                        const QString tabella =
                            QStringLiteral("la tabella %1 è danneggiata: ").arg(QLatin1String(caso.tabella));
                        EXPECT_TRUE(SuUnaRiga(r.messaggio, tabella, QString::fromUtf8(caso.detto)))
                            << tabella.toStdString() << caso.detto << "\n"
                            << r.messaggio.toStdString();
                    }
                }
            }
        }
    }

  private:
    std::unique_ptr<CopiaSana> m_sane[2];
};

const QString kDati = QStringLiteral("Dati");
const QString kMovimenti = QStringLiteral("ScalTot");
const QString kBande = QStringLiteral("Scaglioni");

// Two bits of the map of `tabella`: its page `tolta` dropped (-1: its last),
// and the page `oltre` pages past the end of the file added.
Danno dueBit(const QString &tabella, int tolta, int oltre)
{
    return
        [=](CopiaJet &c) { return paginaTolta(c, tabella, tolta) && paginaOltreLaFine(c, tabella, oltre); };
}

} // namespace

// Two bits of a table's usage map: one of its pages dropped from it, a page
// past the end of the file added. The file's length is whole, so the map is
// damaged, not the file cut short: the page dropped is found by its own
// head and read, and every case comes in whole under "successo", the
// damaged map named after the verdict.
TEST_F(MappeDanneggiate, DueBitDellaMappaNonLascianoFuoriLaTabella)
{
    giudica({
        {"ScalTot: its second page dropped, the first page past the end added",
         {},
         dueBit(kMovimenti, 1, 0),
         "ScalTot",
         "la sua mappa delle pagine ne nomina una che il file non ha e non ne elenca una, ma le sue 120 "
         "righe si "
         "leggono tutte"},
        {"ScalTot: its first page dropped, a page 40 past the end added",
         {},
         dueBit(kMovimenti, 0, 40),
         "ScalTot",
         "la sua mappa delle pagine ne nomina una che il file non ha e non ne elenca una"},
        {"ScalTot: its last page dropped, a page past the end added",
         {},
         dueBit(kMovimenti, -1, 3),
         "ScalTot",
         "la sua mappa delle pagine ne nomina una che il file non ha e non ne elenca una"},
        {"Dati: its second page dropped, a page past the end added",
         {},
         dueBit(kDati, 1, 2),
         "Dati",
         "la sua mappa delle pagine ne nomina una che il file non ha e non ne elenca una, ma le sue 30 righe "
         "si "
         "leggono tutte"},
        {"Scaglioni: its first page dropped, a page past the end added",
         {},
         dueBit(kBande, 0, 1),
         "Scaglioni",
         "la sua mappa delle pagine ne nomina una che il file non ha e non ne elenca una, ma le sue 60 righe "
         "si "
         "leggono tutte"},
        {"ScalTot: a page past the end added alone",
         {},
         [](CopiaJet &c) { return paginaOltreLaFine(c, kMovimenti, 5); },
         "ScalTot",
         "la sua mappa delle pagine ne nomina una che il file non ha, ma le sue 120 righe si leggono tutte"},
    });
}

// The same two bits with a page of the table zeroed by a bad sector: the
// rows of the pages that read come in, those lost are counted against the
// table's own count (its map named beside them), and each case short of
// movements is named by its case, never "successo".
TEST_F(MappeDanneggiate, DueBitDellaMappaConUnaPaginaPersaNominanoLePratiche)
{
    // The page zeroed, found before it is: zeroed, no head names it.
    const auto persa = std::make_shared<qint64>(-1);
    giudica({
        {"ScalTot: its third page zeroed; its second dropped from the map, a page past the end added",
         [](CopiaJet &c) { return paginaAzzerata(c, kMovimenti, 2); }, dueBit(kMovimenti, 1, 0), "ScalTot",
         "righe su 120 non si possono leggere; la sua mappa delle pagine ne nomina una che il file non ha e "
         "non ne "
         "elenca una"},
        {"ScalTot: its second page zeroed and dropped from the map, a page past the end added",
         [persa](CopiaJet &c) {
             *persa = c.pagine(kMovimenti).value(1).pagina;
             return paginaAzzerata(c, kMovimenti, 1);
         },
         [persa](CopiaJet &c) {
             return bitDellaMappa(c, kMovimenti, *persa, false) && paginaOltreLaFine(c, kMovimenti, 7);
         },
         "ScalTot",
         "righe su 120 non si possono leggere; la sua mappa delle pagine ne nomina una che il file non ha"},
    });
}

// A movement's entry in its page's list moved together with its flag bit
// (the row taken for one deleted, or for one moved to another page), and the
// table's own count of rows raised: the row is lost, and with it the row
// whose end the entry gives. Its case is named; a case beside it whose own
// count of movements its rows fill is whole, and over the archive it is
// restored: a table's count a disk may have raised refuses no row. An entry
// moved into the page's own list of rows cuts no list short: the rows after
// it on the page read (the page's free space tells where its list ends),
// the row whose end it gives reads too, and only the case of the row whose
// entry it was is named.
TEST_F(MappeDanneggiate, UnaVoceSpostataConLaSuaFlagNominaLaPratica)
{
    const auto voce = [](int pagina, int riga, int bit, int flag) -> Danno {
        return [=](CopiaJet &c) { return voceSpostataConFlag(c, kMovimenti, pagina, riga, bit, flag); };
    };
    const auto conto = [](qint64 alzato) -> Danno {
        return [=](CopiaJet &c) { return contoAlzato(c, kMovimenti, alzato); };
    };
    giudica({
        {"the 8th movement of the second page taken for a deleted one, its entry 2.048 bytes on; the count 1 "
         "more",
         voce(1, 7, 11, 0x8000), conto(1)},
        {"the 5th movement of the first page taken for a deleted one, its entry 512 bytes on; the count 2 "
         "more",
         voce(0, 4, 9, 0x8000), conto(2)},
        {"the 6th movement of the second page taken for a deleted one, its entry 2 bytes on; the count 2 "
         "more",
         voce(1, 5, 1, 0x8000), conto(2)},
        {"the 2nd movement of the last page taken for one moved to another page, its entry 32 bytes on; "
         "the count 1.024 more",
         voce(-1, 1, 5, 0x4000), conto(1024)},
        {"the 2nd movement of the last page taken for a deleted one, its entry 32 bytes on; the count 256 "
         "more",
         voce(-1, 1, 5, 0x8000), conto(256)},
        {"the 19th movement of the first page taken for a deleted one, its entry 512 bytes down into the "
         "page's list of rows; the count 2 more",
         voce(0, 18, 9, 0x8000), conto(2)},
        {"the 19th movement of the first page taken for one moved to another page, its entry 512 bytes down "
         "into the page's list of rows; the count 2 more",
         voce(0, 18, 9, 0x4000), conto(2)},
        {"the 19th movement of the first page taken for a deleted one, its entry 512 bytes down into the "
         "page's list of rows, the first movement's entry past the page's end; the count 2 more",
         [voce](CopiaJet &c) { return voce(0, 18, 9, 0x8000)(c) && voce(0, 0, c.f.jet3 ? 11 : 12, 0)(c); },
         conto(2)},
    });
}

// A band's key turned into another case's (12/2020's second band under
// 16/2020's key), a page of the cases zeroed, the count of rows of another
// page of the cases lowered below the rows it lists (with, or without, the
// place of a row it hides moved past the page's end, or its last row's
// place turned to another inside the page), and a page of the bands dropped
// from their map. The cases whose rows the lowered count
// hides read whole (the page's free space tells where its list ends) and
// come in; the cases of the page lost are named; every band is read.
TEST_F(MappeDanneggiate, UnaPraticaCheSiLeggeInteraEntraConAltriDanni)
{
    const auto ultime = [](int quante) {
        return [=](const CopiaJet &c) {
            const QList<int> casi =
                casiDellaPagina(c, kDati, paginaDelCaso(c, kDati, kPratiche, kPratiche), kPratiche);
            return casi.mid(casi.size() - quante);
        };
    };
    const auto righe = [](bool banda) -> Danno {
        return [=](CopiaJet &c) {
            const int persa = paginaDelCaso(c, kDati, 2, kPratiche);
            const int abbassata = paginaDelCaso(c, kDati, kPratiche, kPratiche);
            return (!banda || chiaveCambiata(c, kBande, chiaveDi(12), chiaveDi(16), 1)) &&
                   contoPaginaAbbassato(c, kDati, abbassata, 2) && paginaAzzerata(c, kDati, persa);
        };
    };
    // The last page of the cases counting `quante` rows fewer (-1: none),
    // the place of one row it hides (`daFondo` rows from its last) past the
    // page's end, as one turned bit puts it: the free space still tells
    // where the list ends, and the row's own bytes are sound.
    const auto nascostaOltre = [](int quante, int daFondo) -> Danno {
        return [=](CopiaJet &c) {
            const int righe = c.pagine(kDati).isEmpty() ? 0 : c.pagine(kDati).last().righe;
            const int abbassato = quante < 0 ? righe : quante;
            return righe > daFondo && abbassato > daFondo &&
                   voceSpostataConFlag(c, kDati, -1, righe - 1 - daFondo, c.f.jet3 ? 11 : 12, 0) &&
                   contoPaginaAbbassato(c, kDati, -1, abbassato);
        };
    };
    // The last page of the cases counting `quante` rows fewer (-1: none),
    // the place of the last row it hides turned by one bit (its highest that
    // leaves a place past the whole list) to another place inside the page,
    // one a row can have: only the free space tells it is not the row's.
    const auto nascostaDentro = [](int quante) -> Danno {
        return [=](CopiaJet &c) {
            if (c.pagine(kDati).isEmpty())
                return false;
            const auto p = c.pagine(kDati).last();
            const int abbassato = quante < 0 ? p.righe : quante;
            const int posto = c.leggi16(voceDellaRiga(c, p.pagina, p.righe - 1)) & 0x1FFF;
            const int fineLista = c.f.contoPagina + 2 + 2 * p.righe;
            for (int bit = 12; bit >= 0; --bit)
                if ((posto & (1 << bit)) && (posto ^ (1 << bit)) >= fineLista + 2)
                    return abbassato > 0 && voceSpostataConFlag(c, kDati, -1, p.righe - 1, bit, 0) &&
                           contoPaginaAbbassato(c, kDati, -1, abbassato);
            return false;
        };
    };
    const auto tutteLUltime = [](const CopiaJet &c) {
        return casiDellaPagina(c, kDati, -1, kPratiche);
    };
    const char *const tutteLette =
        "una sua pagina conta meno righe di quante ne tenga, ma le sue 30 righe si leggono tutte";
    giudica({
        {"the last page of the cases counting 2 rows fewer",
         [](CopiaJet &c) { return contoPaginaAbbassato(c, kDati, -1, 2); },
         {},
         "Dati",
         tutteLette,
         ultime(2)},
        {"the last page of the cases counting 2 rows fewer, the place of its last row past the page's end",
         nascostaOltre(2, 0), {}, "Dati", tutteLette, ultime(2)},
        {"the last page of the cases counting 2 rows fewer, the place of the first row it hides past the "
         "page's end",
         nascostaOltre(2, 1), {}, "Dati", tutteLette, ultime(2)},
        {"the last page of the cases counting no row, the place of its last row past the page's end",
         nascostaOltre(-1, 0), {}, "Dati", tutteLette, tutteLUltime},
        {"the last page of the cases counting 2 rows fewer, the place of its last row turned to another "
         "place inside the page",
         nascostaDentro(2), {}, "Dati", tutteLette, ultime(2)},
        {"the last page of the cases counting no row, the place of its last row turned to another place "
         "inside the page",
         nascostaDentro(-1), {}, "Dati", tutteLette, tutteLUltime},
        {"the last page of the movements counting 3 rows fewer",
         [](CopiaJet &c) { return contoPaginaAbbassato(c, kMovimenti, -1, 3); },
         {},
         "ScalTot",
         "una sua pagina conta meno righe di quante ne tenga, ma le sue 120 righe si leggono tutte"},
        {"a page of the cases zeroed, another counting 2 rows fewer, a page of the bands dropped from their "
         "map",
         righe(false), [](CopiaJet &c) { return paginaTolta(c, kBande, -1); }, nullptr, nullptr, ultime(2)},
        {"12/2020's band under 16/2020's key, a page of the cases zeroed, another counting 2 rows fewer, a "
         "page "
         "of the bands dropped from their map",
         righe(true), [](CopiaJet &c) { return paginaTolta(c, kBande, -1); }, nullptr, nullptr, ultime(2)},
    });
}

// Words. Whatever in a Jet copy names a page the file has not (a table's
// map, the place of a table's map), in a file whose length is a whole
// number of pages, is named as damage of that thing, never as a file cut
// short.
TEST_F(MappeDanneggiate, UnFileDiPagineIntereNonEMaiIncompleto)
{
    giudica({
        {"the map of the bands naming three pages past the end",
         {},
         [](CopiaJet &c) {
             return paginaOltreLaFine(c, kBande, 0) && paginaOltreLaFine(c, kBande, 1) &&
                    paginaOltreLaFine(c, kBande, 9);
         },
         "Scaglioni",
         "la sua mappa delle pagine ne nomina 3 che il file non ha, ma le sue 60 righe si leggono tutte"},
    });
    // The definition of the movements pointing to its map on a page past
    // the end: the table cannot be read (libmdb would follow the pointer),
    // and is named so; the cases come in without their movements, named.
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString());
        const CopiaSana &s = sanaDi(v);
        CopiaJet c(v, s.byte);
        const qint64 mappa = c.definizione(kMovimenti) * c.f.dimensione + (c.f.jet3 ? 35 : 55);
        scrivi32(c, mappa, quint32((pagineDelFile(c) + 2) << 8));
        const Corsa r = ripristinaCopia(dir.file(QStringLiteral("copia.mdb")), c.byte, s, false, {});
        EXPECT_TRUE(r.tagliato.isEmpty()) << r.messaggio.toStdString();
        EXPECT_TRUE(r.motori.isEmpty()) << r.messaggio.toStdString();
        EXPECT_TRUE(r.giudizio.vuoto()) << r.giudizio.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                        << r.messaggio.toStdString();
        EXPECT_TRUE(SuUnaRiga(r.messaggio,
                              QStringLiteral("la tabella ScalTot è danneggiata, la sua mappa delle pagine "
                                             "è indicata su una pagina che il file non ha")))
            << r.messaggio.toStdString();
    }
}
