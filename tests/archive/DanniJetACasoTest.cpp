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

#include "FixtureDanniJet.h"

#include <QElapsedTimer>

using namespace fixture::danni;

namespace
{

constexpr int kCorse = 60;
constexpr quint32 kSeme = 9107;

class DanniJetACaso : public DanniJet
{
  protected:
    // The damages of one copy of the bands' runs, drawn from `caso`: one of
    // the bands' own, then the others of any kind. `provati` gets the
    // bands' kinds.
    QStringList danniDelleBande(CopiaJet &c, const CopiaSana &s, QRandomGenerator &caso, QSet<int> &provati);

    // The runs of damages of every kind on copies of the cases of
    // `sorgente`, `corseCI` from the seed `semeCI` unless the environment
    // (`ambiente`_CORSE, _SEME, _SOLA) says otherwise.
    void piuDanni(const QString &ambiente, int corseCI, quint32 semeCI, const Sorgente &sorgente);
    // The bands moved between cases with other damages, on copies of thirty
    // cases with ladders of their own (`vissuto`: of an archive that lived).
    void bandeSpostate(const QString &ambiente, int corseCI, quint32 semeCI, bool vissuto);
};

} // namespace

TEST_F(DanniJetACaso, PiuDanniInUnaCopiaJet)
{
    piuDanni(QStringLiteral("VESTRO_DANNI_JET"), kCorse, kSeme, {});
}

// The same damages on copies of an archive that lived (cases closed, their
// rows left under their keys, a closed case's number typed again, a case
// deleted, a copy of a case under a number of its own), from a seed of
// their own: the closed cases' rows are the program's own writing, and no
// damage hides behind them. VESTRO_DANNI_VISSUTO_CORSE, _SEME and _SOLA run
// others.
TEST_F(DanniJetACaso, PiuDanniInUnArchivioVissuto)
{
    Sorgente vissuto;
    vissuto.bande = 2;
    vissuto.tassiPropri = true;
    vissuto.vissuto = true;
    piuDanni(QStringLiteral("VESTRO_DANNI_VISSUTO"), 40, 5501, vissuto);
}

void DanniJetACaso::piuDanni(const QString &ambiente, int corseCI, quint32 semeCI, const Sorgente &sorgente)
{
    const int kCorse = corseCI;
    QElapsedTimer tempo;
    tempo.start();
    const auto [corse, seme, sola] = giroDallAmbiente(ambiente, corseCI, semeCI);
    const CopiaSana sane[] = {sana(Versione::Jet3, sorgente), sana(Versione::Jet4, sorgente)};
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
    const auto elenco = [corse, kCorse](const QStringList &l) {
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
// copies; VESTRO_DANNI_BANDE_CORSE and VESTRO_DANNI_BANDE_SEME run others,
// VESTRO_DANNI_BANDE_SOLA one of them alone.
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
    for (int n = 1; n <= s.sorgente.pratiche; ++n) {
        const QString chiave = ChiavePratica(n, 2020, 1);
        const qsizetype in = riga.indexOf(c.f.valore(chiave));
        if (in < 0)
            continue;
        // The cases whose key is this one's but for one character.
        QList<int> vicine;
        for (int m = 1; m <= s.sorgente.pratiche; ++m) {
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
        const QByteArray nuova = c.f.valore(ChiavePratica(m, 2020, 1));
        c.byte.replace(r.inizio + in, nuova.size(), nuova);
        return QStringLiteral("chiave dello scaglione della pratica %1 letta %2/2020").arg(n).arg(m);
    }
    return QString();
}

QStringList DanniJetACaso::danniDelleBande(CopiaJet &c, const CopiaSana &s, QRandomGenerator &caso, QSet<int> &provati)
{
    QStringList danni;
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
    return danni;
}

} // namespace

TEST_F(DanniJetACaso, ScaglioniDiAltrePraticheEVociSpostate)
{
    const auto [corse, seme, sola] = giroDallAmbiente(QStringLiteral("VESTRO_DANNI_BANDE"), kCorseBande, kSemeBande);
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
        const QStringList danni = danniDelleBande(c, s, caso, provati);
        const QString nome = QStringLiteral("#%1 %2%3 [%4]")
                                 .arg(corsa)
                                 .arg(fixture::NomeVersione(s.versione), sopra ? QStringLiteral(" sopra") : QString(),
                                      danni.join(QStringLiteral("; ")));
        if (sola >= 0 && corsa != sola)
            continue;
        fallite << corri(file, c.byte, s, sopra, nome, false, sola >= 0).tutto();
    }
    for (int d = 0; d < kDanniBande; ++d)
        EXPECT_TRUE(provati.contains(d) || corse < kCorseBande) << d;
    EXPECT_TRUE(fallite.isEmpty()) << fallite.size() << " failing:\n"
                                   << fallite.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

// Copies of the runs above, from other seeds, kept for good: a band beside
// a stretch lost whose key a disk turned into the next case's, whose own
// band lay in the stretch (alone, or among other damages: a column's place
// in the definition, a key of no case, bands lost at both ends), or whose
// own band a disk garbled into a key of no case (that band is a stretch of
// one row whose key does not tell whose it was). The case left with no band
// is named, with the case under whose key its band may lie, and so is that
// case.
TEST_F(DanniJetACaso, UnoScaglioneAccantoAlleRighePerseConLaChiaveDellaPraticaDopo)
{
    struct Corsa {
        quint32 seme;
        int corsa;
        QStringList coppie; // "a|b": a's band may lie under b's key
    };
    const Corsa tenute[] = {
        {777, 5, {QStringLiteral("10/2020|11/2020")}},
        {777, 24, {QStringLiteral("10/2020|11/2020")}},
        {123457, 37, {QStringLiteral("8/2020|9/2020")}},
        {31415, 29, {QStringLiteral("4/2020|3/2020"), QStringLiteral("5/2020|3/2020")}},
        {5, 57, {QStringLiteral("10/2020|12/2020"), QStringLiteral("11/2020|12/2020")}},
        {65521, 16, {QStringLiteral("2/2020|1/2020"), QStringLiteral("3/2020|1/2020")}},
        // 11/2020's band under 12/2020's key, 12/2020's own under a key of
        // no case, with bands lost elsewhere.
        {959595, 40, {QStringLiteral("11/2020|12/2020")}},
    };
    const CopiaSana sane[] = {sana(Versione::Jet3), sana(Versione::Jet4)};
    const fixture::SpazioInMemoria memoria;
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    for (const Corsa &t : tenute) {
        QRandomGenerator caso(t.seme);
        QSet<int> provati;
        for (int corsa = 0; corsa <= t.corsa; ++corsa) {
            const CopiaSana &s = sane[corsa % 2];
            CopiaJet c(s.versione, s.byte);
            const QStringList danni = danniDelleBande(c, s, caso, provati);
            if (corsa < t.corsa)
                continue;
            const QString nome = QStringLiteral("seed %1 #%2 %3 [%4]")
                                     .arg(t.seme)
                                     .arg(corsa)
                                     .arg(fixture::NomeVersione(s.versione), danni.join(QStringLiteral("; ")));
            // Both roads: into an empty archive, and over one holding the
            // same cases, older, which no case short of its band replaces.
            for (const bool sopra : {false, true})
                EXPECT_EQ(corri(file, c.byte, s, sopra, nome, false, false).tutto(), QStringList())
                    << nome.toStdString();
            // The message the user reads: each case short of its band with
            // the case under whose key it may lie, and that case with it.
            fixture::scrivi(file, c.byte);
            svuotaArchivio();
            const QString messaggio = ripristina(file).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            for (const QString &coppia : t.coppie) {
                const QString corta = coppia.section(QLatin1Char('|'), 0, 0),
                              altra = coppia.section(QLatin1Char('|'), 1, 1);
                const QRegularExpression riga(
                    QStringLiteral("pratica %1: (non ha scaglioni nella copia|nessuno scaglione recuperato)[^\\n]*"
                                   "tra quelli[^\\n]*(?<![0-9])%2")
                        .arg(QRegularExpression::escape(corta), QRegularExpression::escape(altra)));
                EXPECT_TRUE(riga.match(messaggio).hasMatch()) << nome.toStdString() << "\n" << messaggio.toStdString();
                const QRegularExpression suo(QStringLiteral("pratica %1: [^\\n]*forse [^\\n]*(?<![0-9])%2")
                                                 .arg(QRegularExpression::escape(altra), QRegularExpression::escape(corta)));
                EXPECT_TRUE(suo.match(messaggio).hasMatch()) << nome.toStdString() << "\n" << messaggio.toStdString();
            }
        }
    }
}

namespace
{

// 12/2020's keys garbled two ways: one that sorts after the cases' keys
// ("000001220r00001") and one that sorts before them (a control character
// first).
QStringList chiaviGuasteDelDodici()
{
    const QString dodici = ChiavePratica(12, 2020, 1);
    QString dopo = dodici, prima = dodici;
    dopo[9] = QChar(dodici[9].unicode() ^ 0x40);
    prima[0] = QChar(dodici[0].unicode() ^ 0x20);
    return {dopo, prima};
}

// The copy `s` with every band of 11/2020 under 12/2020's key and every
// band of 12/2020 under `guasta`; `scritte` counts the bands so moved.
QByteArray bandeDiUndiciEDodiciSpostate(const CopiaSana &s, const QString &guasta, int &scritte)
{
    CopiaJet c(s.versione, s.byte);
    scritte = 0;
    for (const PostoChiave &b : chiaviDelleBande(CopiaJet(s.versione, s.byte), s))
        if (b.pratica == 11 || b.pratica == 12) {
            const QByteArray nuova = c.f.valore(b.pratica == 11 ? ChiavePratica(12, 2020, 1) : guasta);
            c.byte.replace(b.dove, nuova.size(), nuova);
            ++scritte;
        }
    return c.byte;
}

} // namespace

// The same damage alone, in a copy that lost no row: 11/2020's only band
// under 12/2020's key, and 12/2020's own under a key of no case, garbled so
// that it sorts after the cases' keys or before them. The band of no case
// lies beside the one under 12/2020's key, which lies alone in 11/2020's
// place: 11/2020 is named as one whose band may lie under 12/2020's key,
// and 12/2020 as one whose band may be 11/2020's; never "con successo", and
// over the archive neither replaces the archive's case.
TEST_F(DanniJetACaso, LoScaglioneDellaPraticaDopoConUnaChiaveDiNessunaNominaLaPraticaSenza)
{
    const fixture::SpazioInMemoria memoria;
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        const CopiaSana s = sana(v);
        for (const QString &guasta : chiaviGuasteDelDodici()) {
            int scritte = 0;
            const QByteArray guastata = bandeDiUndiciEDodiciSpostate(s, guasta, scritte);
            ASSERT_EQ(scritte, 2);
            const std::string nome = (fixture::NomeVersione(v) + QStringLiteral(" 12/2020's band under ") +
                                      QString(guasta).replace(QChar(0x10), QStringLiteral("\\x10")))
                                         .toStdString();
            for (const bool sopra : {false, true})
                EXPECT_EQ(corri(file, guastata, s, sopra, QString::fromStdString(nome), false, false).tutto(), QStringList())
                    << nome;
            fixture::scrivi(file, guastata);
            svuotaArchivio();
            const QString messaggio = ripristina(file).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            EXPECT_FALSE(messaggio.contains(QStringLiteral("con successo"))) << nome << "\n" << messaggio.toStdString();
            EXPECT_TRUE(messaggio.contains(QRegularExpression(
                QStringLiteral("pratica 11/2020: nessuno scaglione recuperato[^\\n]*tra quelli della pratica 12/2020"))))
                << nome << "\n" << messaggio.toStdString();
            EXPECT_TRUE(messaggio.contains(
                QRegularExpression(QStringLiteral("pratica 12/2020: [^\\n]*forse della pratica 11/2020"))))
                << nome << "\n" << messaggio.toStdString();
        }
    }
}

// The same with ladders of two bands, each case's rate going by its bands:
// both of 11/2020's bands under 12/2020's key, both of 12/2020's under a
// key of no case. The two under 12/2020's key vouch for each other, yet
// 11/2020 holds no band where its rate goes by them: it is named, as one
// whose bands may lie under 12/2020's key, into an empty archive as over
// one, and 12/2020 with it; never "con successo", and over the archive
// neither replaces the archive's case.
TEST_F(DanniJetACaso, LeScaleDellaPraticaDopoConUnaChiaveDiNessunaNominanoLaPraticaSenza)
{
    Sorgente scale;
    scale.pratiche = 30;
    scale.bande = 2;
    scale.tassiPropri = true;
    const fixture::SpazioInMemoria memoria;
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        const CopiaSana s = sana(v, scale);
        for (const QString &guasta : chiaviGuasteDelDodici()) {
            int scritte = 0;
            const QByteArray guastata = bandeDiUndiciEDodiciSpostate(s, guasta, scritte);
            ASSERT_EQ(scritte, 4);
            const std::string nome = (fixture::NomeVersione(v) + QStringLiteral(" 12/2020's bands under ") +
                                      QString(guasta).replace(QChar(0x10), QStringLiteral("\\x10")))
                                         .toStdString();
            for (const bool sopra : {false, true}) {
                EXPECT_EQ(corri(file, guastata, s, sopra, QString::fromStdString(nome), false, false).tutto(), QStringList())
                    << nome;
                // What the closing message says, into an empty archive and over one.
                fixture::scrivi(file, guastata);
                svuotaArchivio();
                if (sopra) { // the same cases, in an earlier state
                    inserisciSorgente(*dbArchivio, s.sorgente);
                    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
                }
                const QString messaggio = ripristina(file).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                const std::string dove = nome + (sopra ? " over an archive\n" : " into an empty archive\n");
                EXPECT_FALSE(messaggio.contains(QStringLiteral("con successo"))) << dove << messaggio.toStdString();
                // Into an empty archive each comes in, named with the case
                // its bands may be of; over one, the archive keeps both.
                const QStringList righe =
                    sopra ? QStringList{QStringLiteral("\\b11/2020: [^\\n]*scaglioni[^\\n]*l'archivio la tiene com'era"),
                                        QStringLiteral("\\b12/2020: [^\\n]*forse della pratica 11/2020[^\\n]*"
                                                       "l'archivio la tiene com'era")}
                          : QStringList{QStringLiteral("pratica 11/2020: (non ha scaglioni nella copia|nessuno scaglione "
                                                       "recuperato)[^\\n]*tra quelli della pratica 12/2020"),
                                        QStringLiteral("pratica 12/2020: [^\\n]*forse della pratica 11/2020")};
                for (const QString &riga : righe)
                    EXPECT_TRUE(messaggio.contains(QRegularExpression(riga))) << dove << riga.toStdString() << "\n"
                                                                              << messaggio.toStdString();
            }
        }
    }
}

// Bands moved between the cases of a copy whose every case holds a ladder
// of two bands at a rate of its own, on a seed of its own: swaps, cycles
// and chains of band keys, and keys turned into another case's in any
// number of characters, one or two of them in a copy together with up to
// three damages of the kinds above. Judged as above: a case whose bands
// are not its own or not whole is named on a line of its own, never under
// "con successo", and over an archive it never replaces the archive's
// case. VESTRO_BANDE_SPOSTATE_CORSE and VESTRO_BANDE_SPOSTATE_SEME run
// others.
namespace
{

constexpr int kCorseSpostate = 24;
constexpr quint32 kSemeSpostate = 6151;

} // namespace

TEST_F(DanniJetACaso, BandeSpostateTraPraticheConAltriDanni)
{
    bandeSpostate(QStringLiteral("VESTRO_BANDE_SPOSTATE"), kCorseSpostate, kSemeSpostate, false);
}

// The same on copies of an archive that lived (closed cases' bands under
// their keys among the others'), from a seed of their own.
// VESTRO_BANDE_SPOSTATE_VISSUTO_CORSE, _SEME and _SOLA run others.
TEST_F(DanniJetACaso, BandeSpostateInUnArchivioVissuto)
{
    bandeSpostate(QStringLiteral("VESTRO_BANDE_SPOSTATE_VISSUTO"), 16, 8093, true);
}

void DanniJetACaso::bandeSpostate(const QString &ambiente, int corseCI, quint32 semeCI, bool vissuto)
{
    const int kCorseSpostate = corseCI;
    const auto [corse, seme, sola] = giroDallAmbiente(ambiente, corseCI, semeCI);
    Sorgente scale;
    scale.pratiche = 30;
    scale.bande = 2;
    scale.tassiPropri = true;
    scale.vissuto = vissuto;
    const CopiaSana sane[] = {sana(Versione::Jet3, scale), sana(Versione::Jet4, scale)};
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
        const int spostamenti = 1 + int(caso.bounded(2));
        for (int k = 0; k < spostamenti; ++k) {
            const int d = int(caso.bounded(int(kBandeSpostate)));
            provati.insert(d);
            danni << spostaBande(c, s, d, caso);
        }
        const int altri = int(caso.bounded(4));
        for (int k = 0; k < altri; ++k)
            danni << danneggia(c, s, int(caso.bounded(int(kDanni))), caso);
        const QString nome = QStringLiteral("#%1 %2%3 [%4]")
                                 .arg(corsa)
                                 .arg(fixture::NomeVersione(s.versione), sopra ? QStringLiteral(" sopra") : QString(),
                                      danni.join(QStringLiteral("; ")));
        if (sola >= 0 && corsa != sola)
            continue;
        fallite << corri(file, c.byte, s, sopra, nome, false, sola >= 0).tutto();
    }
    for (int d = 0; d < kBandeSpostate; ++d)
        EXPECT_TRUE(provati.contains(d) || corse < kCorseSpostate) << d;
    EXPECT_TRUE(fallite.isEmpty()) << fallite.size() << " failing:\n"
                                   << fallite.mid(0, corse > kCorseSpostate ? fallite.size() : 30)
                                          .join(QLatin1Char('\n'))
                                          .toStdString();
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

} // namespace


TEST_F(DanniJetACaso, DanniDelleDefinizioniInUnaCopiaJet)
{
    const auto [corse, seme, sola] = giroDallAmbiente(QStringLiteral("VESTRO_DANNI_DEF"), kCorseDefinizioni, kSemeDefinizioni);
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
