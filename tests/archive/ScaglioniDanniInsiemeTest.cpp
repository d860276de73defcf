// Copies of the Windows program whose table of bands a disk damaged in
// several places at once: a page of bands zeroed, an entry of a row on the
// next page of bands moved, a bit of the table's usage map naming a page of
// another table, a band's key turned into another case's; each alone, by
// twos and all four together. And a band under the key of a case whose row
// of Dati a zeroed page lost. The copy holds cases 1 to 30 of 2020, each
// with 4 movements and a ladder of two bands at a rate of its own. Each copy,
// Jet 3 and Jet 4, is restored as the restore window restores it, into an
// empty archive and over one holding the same cases older, and judged case
// by case against the direct read of the sound copy: every case whose bands
// are not its own or not whole is named on a line of its own, never under
// "con successo"; no archive case is replaced by one that came in short or
// with another case's band; every case whose rows read whole comes in, but
// over the archive one named as maybe short, which the archive keeps.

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
const QString kBande = QStringLiteral("Scaglioni");

using Danno = std::function<bool(CopiaJet &)>;

class ScaglioniDanniInsieme : public DanniMappe
{
  protected:
    const CopiaSana &sanaDi(Versione v)
    {
        auto &s = m_sane[v == Versione::Jet3 ? 0 : 1];
        if (!s) {
            Sorgente sorgente;
            sorgente.pratiche = kPratiche;
            sorgente.movimenti = 4;
            sorgente.bande = 2;
            sorgente.tassiPropri = true;
            s = std::make_unique<CopiaSana>(sana(v, sorgente));
        }
        return *s;
    }

    // The copy with the damages of `danni` (each on the sound copy as the
    // disk made it, in turn), restored both ways and judged. `righe` are
    // those of them the direct read sees; the cases whose rows it then gives
    // whole must come in.
    // `messaggio`, where given, weighs the closing message of each restore.
    void giudica(const QString &nome, const QList<Danno> &righe, const QList<Danno> &descrizione,
                 const std::function<void(const QString &)> &messaggio = {},
                 const std::function<void(bool sopra)> &archivio = {})
    {
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            const CopiaSana &s = sanaDi(v);
            CopiaJet c(v, s.byte);
            for (const Danno &d : righe)
                ASSERT_TRUE(d(c)) << nome.toStdString();
            const QString file = dir.file(QStringLiteral("righe.mdb"));
            fixture::scrivi(file, c.byte);
            const QStringList intere = praticheLetteIntere(file, s.diretta);
            for (const Danno &d : descrizione)
                ASSERT_TRUE(d(c)) << nome.toStdString();
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE((fixture::NomeVersione(v) + QLatin1Char(' ') + nome +
                              (sopra ? QStringLiteral(" over the archive's cases") : QStringLiteral(" into an empty archive")))
                                 .toStdString());
                // Over the archive a case the copy may have left short is
                // kept as the archive holds it, named on its line (the judge
                // requires it), though its rows may read whole: nothing in
                // the copy tells.
                const Corsa r =
                    ripristinaCopia(dir.file(QStringLiteral("copia.mdb")), c.byte, s, sopra, intere, false);
                EXPECT_FALSE(r.rifiutata) << r.messaggio.toStdString();
                EXPECT_TRUE(r.tutto().isEmpty()) << r.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                                 << r.messaggio.toStdString();
                if (messaggio)
                    messaggio(r.messaggio);
                if (archivio)
                    archivio(sopra);
            }
        }
    }

  private:
    std::unique_ptr<CopiaSana> m_sane[2];
};

// The page of bands that holds 12/2020's bands zeroed.
Danno paginaDi12Azzerata()
{
    return [](CopiaJet &c) { return paginaAzzerata(c, kBande, paginaDelCaso(c, kBande, 12, kPratiche)); };
}

// An entry of the next page of bands (its first row) moved by a bit of its
// place.
Danno voceDellaPaginaDopo(int bit)
{
    return [bit](CopiaJet &c) {
        const int pagina = paginaDelCaso(c, kBande, 12, kPratiche);
        return voceSpostataConFlag(c, kBande, pagina + 1 < c.pagine(kBande).size() ? pagina + 1 : pagina, 0, bit, 0);
    };
}

// A bit of the map of bands naming a page of the movements.
Danno mappaConUnaPaginaAltrui()
{
    return [](CopiaJet &c) {
        const QList<fixture::PaginaJet> movimenti = c.pagine(QStringLiteral("ScalTot"));
        return !movimenti.isEmpty() && bitDellaMappa(c, kBande, movimenti.last().pagina, true);
    };
}

// The second band of case `da` under the key of case `a`.
Danno chiave(int da, int a)
{
    return [=](CopiaJet &c) { return chiaveCambiata(c, kBande, chiaveDi(da), chiaveDi(a), 1); };
}

} // namespace

// The four damages of a table of bands, alone, by twos and together: 12/2020
// loses its bands with the page zeroed or one under 16/2020's key, and is
// named in every copy that lost it; a case moved by the entry moved is named
// too.
TEST_F(ScaglioniDanniInsieme, QuattroDanniDegliScaglioniNominanoOgniPratica)
{
    const struct {
        const char *nome;
        QList<Danno> righe, descrizione;
    } casi[] = {
        {"a page of bands zeroed", {paginaDi12Azzerata()}, {}},
        {"an entry on the next page of bands moved", {voceDellaPaginaDopo(2)}, {}},
        {"the map of bands naming a page of movements", {}, {mappaConUnaPaginaAltrui()}},
        {"12/2020's band under 16/2020's key", {chiave(12, 16)}, {}},
        {"a page zeroed and an entry on the next moved", {paginaDi12Azzerata(), voceDellaPaginaDopo(2)}, {}},
        {"a page zeroed, 12/2020's band under 16/2020's key", {chiave(12, 16), paginaDi12Azzerata()}, {}},
        {"an entry moved, 12/2020's band under 16/2020's key", {voceDellaPaginaDopo(8), chiave(12, 16)}, {}},
        {"the map and 12/2020's band under 16/2020's key", {chiave(12, 16)}, {mappaConUnaPaginaAltrui()}},
        {"all four", {chiave(12, 16), paginaDi12Azzerata(), voceDellaPaginaDopo(2)}, {mappaConUnaPaginaAltrui()}},
        {"all four, the entry's high bit", {chiave(12, 16), paginaDi12Azzerata(), voceDellaPaginaDopo(8)},
         {mappaConUnaPaginaAltrui()}},
        {"all four, 28/2020's band under 2/2020's key",
         {chiave(28, 2), paginaDi12Azzerata(), voceDellaPaginaDopo(2)},
         {mappaConUnaPaginaAltrui()}},
    };
    for (const auto &caso : casi)
        giudica(QLatin1String(caso.nome), caso.righe, caso.descrizione);
}

// A band under the key of a case whose row of Dati a zeroed page lost: the
// order its bands were written in says whose it is. That case is named with
// the case whose row was lost, and no other case is kept out for it.
TEST_F(ScaglioniDanniInsieme, UnoScaglioneSottoLaChiaveDiUnaPraticaPersaNominaLaSua)
{
    const auto datiDi = [](int n) {
        return [n](CopiaJet &c) {
            return paginaAzzerata(c, QStringLiteral("Dati"), paginaDelCaso(c, QStringLiteral("Dati"), n, kPratiche));
        };
    };
    giudica(QStringLiteral("28/2020's band under 22/2020's key, 22/2020's page of Dati zeroed"),
            {chiave(28, 22), datiDi(22)}, {});
    giudica(QStringLiteral("3/2020's band under 30/2020's key, 30/2020's page of Dati zeroed"),
            {chiave(3, 30), datiDi(30)}, {});
}

// A band's key turned into a key the program could write but no case of the
// copy carries (1/2020's into 1/2020-5, a bit of its last digit), while a
// the last page of Dati may hide rows past its list (the place of its last
// row past the page's end): the table's own count says every case read, so
// the key is no case the copy lost, and the copy keeps its count of cases.
// The band, the last of 1/2020's, holds no movement and no text under its
// key and is the rung right above 1/2020's other band: no case the program
// closed, but a band a disk moved. It is named as one no case can be given,
// 1/2020, short of it, is named with its key; over the archive, the
// archive keeps its own 1/2020. With a page of Dati zeroed too, the cases
// it held are named as lost, as before.
TEST_F(ScaglioniDanniInsieme, UnaChiaveDiNessunaPraticaNonEUnaPraticaPersa)
{
    const QString dati = QStringLiteral("Dati");
    const Danno postoOltreLaPagina = [&](CopiaJet &c) {
        return voceSpostataConFlag(c, dati, -1, -1, c.f.jet3 ? 11 : 12, 0);
    };
    const Danno bandaSottoUnaChiaveNuova = [](CopiaJet &c) {
        return chiaveCambiata(c, kBande, chiaveDi(1), ChiavePratica(1, 2020, 5), 1);
    };
    // A line of the message that names case `numero` itself (1/2020, not 1/2020-5).
    const auto primaRiga = [](const QString &m, const QString &numero) {
        const QRegularExpression e(QStringLiteral("^- (pratica )?%1(?![-0-9])").arg(numero));
        const QStringList linee = fixture::LineeMessaggio(m);
        return std::any_of(linee.cbegin(), linee.cend(), [&](const QString &l) { return e.match(l).hasMatch(); });
    };
    giudica(QStringLiteral("1/2020's band under 1/2020-5's key, a place of Dati past its last page"),
            {postoOltreLaPagina, bandaSottoUnaChiaveNuova}, {}, [&](const QString &m) {
                EXPECT_FALSE(m.contains(QStringLiteral("i dati della pratica non si sono potuti leggere"))) << m.toStdString();
                EXPECT_FALSE(m.contains(QStringLiteral("su 31"))) << m.toStdString();
                EXPECT_TRUE(primaRiga(m, QStringLiteral("1/2020"))) << m.toStdString();
                EXPECT_TRUE(SuUnaRiga(m, QStringLiteral("1/2020:"), QStringLiteral("della pratica 1/2020-5")))
                    << m.toStdString();
                EXPECT_TRUE(SuUnaRiga(m, QStringLiteral("1/2020-5"), QStringLiteral("non è legato a nessuna pratica")))
                    << m.toStdString();
            });
    const Danno paginaDi3Azzerata = [&](CopiaJet &c) {
        const int pagina = paginaDelCaso(c, dati, 3, kPratiche);
        return pagina >= 0 && pagina + 1 < c.pagine(dati).size() && paginaAzzerata(c, dati, pagina);
    };
    giudica(QStringLiteral("a place of Dati past its last page, 3/2020's page of Dati zeroed"),
            {postoOltreLaPagina, paginaDi3Azzerata}, {}, [&](const QString &m) {
                EXPECT_TRUE(SuUnaRiga(m, QStringLiteral("3/2020"), QStringLiteral("i dati della pratica non si sono potuti leggere")))
                    << m.toStdString();
            });
}

// The bands of the cases written last (27/2020 to 30/2020) made unreadable
// where they lie (a stretch of their page zeroed, the page's list of rows
// as it was) and the table's own count of rows lowered, by as many as
// that or fewer, alone or beside a page dropped from the movements' map and
// the column number of their key changed in its definition. The rows the
// page lists where rows lie are rows lost, whatever the count says: every
// case whose bands are not whole is named, never under "con successo", and
// over the archive none of them replaces the archive's.
TEST_F(ScaglioniDanniInsieme, LeRigheCheUnaPaginaElencaStannoAccantoAUnContoAbbassato)
{
    // The rows of the bands of cases `da`..30 zeroed in place.
    const auto azzerate = [](int da) {
        return Danno([da](CopiaJet &c) {
            bool fatto = false;
            for (const fixture::danni::Riga &r : fixture::danni::righeDellaTabella(c, kBande))
                if (casoDellaRiga(c, r.inizio, r.fine, kPratiche) >= da) {
                    c.byte.replace(r.inizio, r.fine - r.inizio, QByteArray(r.fine - r.inizio, '\0'));
                    fatto = true;
                }
            return fatto;
        });
    };
    const auto contoAbbassato = [](int quante) { return Danno([=](CopiaJet &c) { return contoAlzato(c, kBande, -quante); }); };
    const Danno mappaDeiMovimenti = [](CopiaJet &c) {
        return paginaTolta(c, QStringLiteral("ScalTot"), 1) && paginaOltreLaFine(c, QStringLiteral("ScalTot"), 3);
    };
    const Danno numeroDellaChiave = [](CopiaJet &c) {
        const qint64 voce = c.voce(QStringLiteral("ScalTot"), QStringLiteral("Chiave"));
        c.scrivi16(voce + c.f.numero, c.leggi16(voce + c.f.numero) ^ 2);
        return true;
    };
    const auto nomina27a30 = [](const QString &m) {
        for (int n = 27; n <= 30; ++n)
            EXPECT_TRUE(fixture::NominataSuUnaRiga(m, QStringLiteral("%1/2020").arg(n))) << n << "\n" << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("con successo"))) << m.toStdString();
    };
    // 8 bands of 27/2020-30/2020; the count lowered by as many, and by 7.
    giudica(QStringLiteral("bands of 27-30 zeroed, count lowered by 8"), {azzerate(27)}, {contoAbbassato(8)},
            nomina27a30);
    giudica(QStringLiteral("bands of 27-30 zeroed, count lowered by 7"), {azzerate(27)}, {contoAbbassato(7)},
            nomina27a30);
    giudica(QStringLiteral("all four"), {azzerate(27), numeroDellaChiave}, {contoAbbassato(8), mappaDeiMovimenti},
            nomina27a30);
}

// 10/2020's band under 18/2020's key beside a page of cases zeroed (cases
// of other numbers lost), a page of cases whose count of rows turned, and a
// page of bands left out of its table's map: each witness stands beside the
// others. 10/2020 and 18/2020 are named as cases that may hold each other's
// band; into an empty archive, where nothing can be harmed, both come in
// with the words that name them, and over the archive it keeps its own.
TEST_F(ScaglioniDanniInsieme, UnaPraticaInDubbioEntraInUnArchivioVuotoConLeParoleCheLaNominano)
{
    const QString dati = QStringLiteral("Dati");
    // The k-th page of cases of other numbers of copy `c`; -1 when it has
    // none: where the cases lie differs with the version.
    const auto altrui = [dati](const CopiaJet &c, int k) {
        for (int pagina = 0; pagina < c.pagine(dati).size(); ++pagina)
            if (pagina != paginaDelCaso(c, dati, 18, kPratiche) && pagina != paginaDelCaso(c, dati, 10, kPratiche) &&
                k-- == 0)
                return pagina;
        return -1;
    };
    int provate = 0;
    for (int k = 0; k < 8; ++k) {
        // A page of cases of other numbers, in both versions.
        bool entrambe = true;
        for (const Versione v : {Versione::Jet3, Versione::Jet4})
            entrambe = entrambe && altrui(CopiaJet(v, sanaDi(v).byte), k) >= 0;
        if (!entrambe)
            continue;
        ++provate;
        // Which page, told on the sound copy: the damages before change the pages a copy lists.
        const auto zeroIn = [=](const CopiaJet &c) { return altrui(CopiaJet(c.versione, sanaDi(c.versione).byte), k); };
        const Danno azzerata = [=](CopiaJet &c) { return paginaAzzerata(c, dati, zeroIn(c)); };
        const Danno conto = [=](CopiaJet &c) { return contoDellaPagina(c, dati, zeroIn(c) == 0 ? 1 : 0, 1); };
        const Danno mappa = [](CopiaJet &c) { return paginaTolta(c, kBande, 0); };
        const int pagina = k;
        QString detto;
        giudica(
            QStringLiteral("10/2020's band under 18/2020's key, page %1 of Dati of other cases zeroed").arg(pagina),
            {chiave(10, 18), azzerata, conto}, {mappa},
            [&](const QString &m) {
                detto = m;
                for (const char *n : {"10/2020", "18/2020"})
                    EXPECT_TRUE(fixture::NominataSuUnaRiga(m, QLatin1String(n))) << n << "\n" << m.toStdString();
            },
            [&](bool sopra) {
                for (const int n : {10, 18}) {
                    const long c = fixture::Conta(*dbArchivio, dati, QStringLiteral("Numero = ? AND Creditore = ?"),
                                                  {dao::Variant(qint64(n)), dao::Variant(QStringLiteral("Rossi"))});
                    EXPECT_EQ(fixture::Conta(*dbArchivio, dati, QStringLiteral("Numero = ?"), {dao::Variant(qint64(n))}),
                              1)
                        << n << "\n" << detto.toStdString();
                    EXPECT_EQ(c, 1) << n;
                    // Over the archive: the archive's, last changed in 2018.
                    EXPECT_EQ(fixture::Conta(*dbArchivio, dati,
                                             QStringLiteral("Numero = ? AND UltimaModifica < #01/01/2019#"),
                                             {dao::Variant(qint64(n))}),
                              sopra ? 1 : 0)
                        << n << "\n" << detto.toStdString();
                }
            });
    }
    EXPECT_GT(provate, 0);
}

