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
                 const std::function<void(const QString &)> &messaggio = {})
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
// row past the page's end): the table's own count says every case read, so the key
// is no case the copy lost, and the copy keeps its count of cases. The band,
// the last of 1/2020's, lies where a closed case 1/2020-5 would have left
// its own, beside the bands of the case written before it: the copy cannot
// tell it from a sound copy's (the judge lets 1/2020 pass by the bytes
// damaged, and the README says it). With a page of Dati zeroed too, the
// cases it held are named as lost, as before.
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
                EXPECT_FALSE(primaRiga(m, QStringLiteral("1/2020-5"))) << m.toStdString();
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
