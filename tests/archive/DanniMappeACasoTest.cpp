// Copies of the Windows program whose description of their rows a disk
// damaged at random, from a seed of their own, together with damage of the
// rows (FixtureDanniJet.h): two bits of one table's usage map (one of its
// pages dropped from it, a page past the end of the file added; any table
// the restore reads), a row's entry in its page's list moved together with
// one of its flag bits and the table's own count of rows raised, a page's
// count of rows lowered below the rows it lists; 2 to 5 damages a copy, one
// at least of these. The file keeps its length, a whole number of pages.
// Each copy, Jet 3 or Jet 4, is restored as the restore window restores it,
// into an empty archive or over one holding the same cases older, and a run
// fails on:
// - a case short of a row, or a row under no case's key, not named on a
//   line of its own; "con successo" over a loss (GiudiceRipristino.h);
// - a case whose rows the direct read of the copy gives whole (the copy
//   with its rows damaged alone: a map or a count judges no row) that does
//   not come in as the sound copy holds it: a readable copy or table
//   refused, rows that read left out; over the archive, an archive case
//   harmed;
// - a table said to have no row read whose rows the direct read gives;
// - a file of whole pages called cut short; an error box, an engine's words.
// CI runs a few dozen copies from the kept seed; VESTRO_DANNI_MAPPE_CORSE and
// VESTRO_DANNI_MAPPE_SEME run as many as wanted from another seed, and
// VESTRO_DANNI_MAPPE_SOLA restores only the copy of that run, saying all it
// said, and keeps the copy in the working folder.

#include "FixtureMappeJet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <iostream>

using namespace fixture::mappe;
using fixture::CopiaJet;
using fixture::danni::CopiaSana;
using fixture::danni::Sorgente;
using jetwriter::Versione;

namespace
{

constexpr int kCorse = 32;
constexpr quint32 kSeme = 31337;

enum DannoMappa { DueBit, VoceConFlag, ContoAbbassato, kDanniMappa };
const char *const kNomiDanniMappa[] = {"due bit della mappa", "voce spostata con la sua flag",
                                       "conto di una pagina abbassato"};

// Every table a restore reads of the copy.
const char *const kTabelleLette[] = {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni", "Preferenze"};
const char *const kTabelleDelleRighe[] = {"Dati", "ScalTot", "Scaglioni"};
// Where a count of the table's rows weighs what a case lost: no count of
// bands vouches for a case, and a band lost where nothing shows may be any
// case's (the bands' own witnesses are the ledger's of the bands).
const char *const kTabelleContate[] = {"Dati", "ScalTot"};

class DanniMappeACaso : public DanniMappe
{
  protected:
    // A damage of kind `d` drawn with `caso`: what it does to the rows is
    // done to `c` now, what it does to their description goes to
    // `descrizione`, to be done once the rows' damage is read; in words.
    QString danneggiaMappa(CopiaJet &c, const CopiaSana &s, int d, QRandomGenerator &caso,
                           QList<std::function<void(CopiaJet &)>> &descrizione)
    {
        const auto aCaso = [&caso](qsizetype n) { return int(caso.bounded(int(std::max<qsizetype>(n, 1)))); };
        // The edges as often as the rest: the first, the last, or any.
        const auto quale = [&](qsizetype n) {
            const int scelta = aCaso(3);
            return scelta == 0 ? 0 : scelta == 1 ? int(n) - 1 : aCaso(n);
        };
        switch (d) {
        case DueBit: {
            const QString tabella = QLatin1String(kTabelleLette[aCaso(std::size(kTabelleLette))]);
            const int pagina = quale(c.pagine(tabella).size());
            const int oltre = aCaso(3) == 0 ? 0 : aCaso(60);
            descrizione << [=](CopiaJet &x) {
                paginaTolta(x, tabella, pagina);
                paginaOltreLaFine(x, tabella, oltre);
            };
            return QStringLiteral("mappa di %1: tolta la pagina %2, aggiunta quella %3 oltre la fine")
                .arg(tabella)
                .arg(pagina)
                .arg(oltre);
        }
        case VoceConFlag: {
            const QString tabella = QLatin1String(kTabelleContate[aCaso(std::size(kTabelleContate))]);
            // An entry of the page's own list: as the sound copy counts it,
            // whatever a damage before this one did to the page's count
            // (an entry past the list is another page's bytes, a value a
            // disk changed in place, which no copy can tell).
            const QList<fixture::PaginaJet> pagine = CopiaJet(s.versione, s.byte).pagine(tabella);
            if (pagine.isEmpty())
                return QString();
            const int pagina = quale(pagine.size());
            const int riga = quale(pagine[pagina].righe);
            const int bit = aCaso(13);
            const int flag = aCaso(2) == 0 ? 0x8000 : 0x4000;
            const qint64 alzato = aCaso(2) == 0 ? 1 + aCaso(3) : qint64(1) << aCaso(20);
            voceSpostataConFlag(c, tabella, pagina, riga, bit, flag);
            descrizione << [=](CopiaJet &x) { contoAlzato(x, tabella, alzato); };
            return QStringLiteral(
                       "voce della riga %1 della pagina %2 di %3 bit %4 con la flag %5, conto alzato di %6")
                .arg(riga)
                .arg(pagina)
                .arg(tabella)
                .arg(bit)
                .arg(flag, 0, 16)
                .arg(alzato);
        }
        case ContoAbbassato: {
            const QString tabella = QLatin1String(kTabelleDelleRighe[aCaso(std::size(kTabelleDelleRighe))]);
            const QList<fixture::PaginaJet> pagine = c.pagine(tabella);
            if (pagine.isEmpty())
                return QString();
            const int pagina = quale(pagine.size());
            const int quante = 1 + aCaso(std::min(3, pagine[pagina].righe));
            contoPaginaAbbassato(c, tabella, pagina, quante);
            return QStringLiteral("conto della pagina %1 di %2 abbassato di %3")
                .arg(pagina)
                .arg(tabella)
                .arg(quante);
        }
        }
        return QString();
    }

    // The runs of damages on copies of the cases of `sorgente`, `kCorse`
    // from the seed `kSeme` unless the environment (`ambiente`_CORSE,
    // _SEME, _SOLA) says otherwise.
    void giro(const QString &ambiente, int kCorse, quint32 kSeme, const Sorgente &sorgente);
};

} // namespace

// Twenty cases of four movements and a ladder of two bands at a rate of
// their own (`vissuto`: of an archive that lived).
static Sorgente sorgenteDelleMappe(bool vissuto)
{
    Sorgente sorgente;
    sorgente.pratiche = 20;
    sorgente.movimenti = 4;
    sorgente.bande = 2;
    sorgente.tassiPropri = true;
    sorgente.vissuto = vissuto;
    return sorgente;
}

TEST_F(DanniMappeACaso, MappeEContiDanneggiatiConAltriDanni)
{
    giro(QStringLiteral("VESTRO_DANNI_MAPPE"), kCorse, kSeme, sorgenteDelleMappe(false));
}

// The same on copies of an archive that lived (cases closed, their rows
// left under their keys, a closed case's number typed again, a case
// deleted, a copy of a case under a number of its own), from a seed of
// their own. VESTRO_DANNI_MAPPE_VISSUTO_CORSE, _SEME and _SOLA run others.
TEST_F(DanniMappeACaso, MappeEContiDanneggiatiInUnArchivioVissuto)
{
    giro(QStringLiteral("VESTRO_DANNI_MAPPE_VISSUTO"), 24, 7717, sorgenteDelleMappe(true));
}

void DanniMappeACaso::giro(const QString &ambiente, int kCorse, quint32 kSeme, const Sorgente &sorgente)
{
    QElapsedTimer tempo;
    tempo.start();
    const auto [corse, seme, sola] = fixture::danni::giroDallAmbiente(ambiente, kCorse, kSeme);
    const CopiaSana sane[] = {sana(Versione::Jet3, sorgente), sana(Versione::Jet4, sorgente)};
    const fixture::SpazioInMemoria memoria;
    QRandomGenerator caso(seme);
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    const QString righe = memoria.file(QStringLiteral("righe.mdb"));
    QSet<int> provati;
    QStringList falliti;
    int rifiutate = 0;
    for (int corsa = 0; corsa < corse; ++corsa) {
        const CopiaSana &s = sane[corsa % 2];
        const bool sopra = corsa % 4 >= 2;
        CopiaJet c(s.versione, s.byte);
        QStringList danni;
        QList<std::function<void(CopiaJet &)>> descrizione;
        // One of these at least, then any kind, of these or of the rows.
        const int quanti = 2 + int(caso.bounded(4));
        for (int k = 0; k < quanti; ++k) {
            if (k == 0 || caso.bounded(2) == 0) {
                const int d = int(caso.bounded(int(kDanniMappa)));
                provati.insert(d);
                danni << danneggiaMappa(c, s, d, caso, descrizione);
            } else {
                const int d = fixture::danni::BitNulli + 1 +
                              int(caso.bounded(int(fixture::danni::kDanni) - fixture::danni::BitNulli - 1));
                danni << danneggia(c, s, d, caso);
            }
        }
        const QString nome =
            QStringLiteral("#%1 %2%3 [%4]")
                .arg(corsa)
                .arg(fixture::NomeVersione(s.versione), sopra ? QStringLiteral(" sopra") : QString(),
                     danni.join(QStringLiteral("; ")));
        if (sola >= 0 && corsa != sola)
            continue;
        // What reads whole, by the direct read of the rows as damaged; then
        // the description damaged too.
        fixture::scrivi(righe, c.byte);
        const QStringList intere = praticheLetteIntere(righe, s.diretta);
        const QStringList datiInteri = fixture::danni::praticheIntere(righe, s);
        for (const auto &d : std::as_const(descrizione))
            d(c);
        // Over the archive a case named in doubt on the bands' own
        // witnesses is kept, rightly or not: that is the bands' ledger's
        // to judge; the rows that read come in, and no archive case is
        // harmed.
        const Corsa r = ripristinaCopia(file, c.byte, s, sopra, intere, false, datiInteri);
        if (sola >= 0) {
            const QString tenuta = QDir::current().filePath(QStringLiteral("danni-mappe-%1.mdb").arg(corsa));
            QFile::remove(tenuta);
            fixture::scrivi(tenuta, c.byte);
            std::cout << nome.toStdString() << "\n"
                      << QString(r.messaggio).replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString()
                      << "\n"
                      << "(the copy is kept as " << tenuta.toStdString() << ")\n";
        }
        rifiutate += r.rifiutata;
        const QString inBreve = QStringLiteral("\n    (") +
                                QString(r.messaggio)
                                    .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                    .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                    .left(600) +
                                QLatin1Char(')');
        for (const QString &f : r.tutto())
            falliti << nome + QStringLiteral(": ") + f + inBreve;
    }
    for (int d = 0; d < kDanniMappa; ++d)
        EXPECT_TRUE(provati.contains(d) || corse < kCorse) << kNomiDanniMappa[d];
    EXPECT_TRUE(falliti.isEmpty())
        << falliti.size() << " failing:\n"
        << falliti.mid(0, corse > kCorse ? falliti.size() : 30).join(QLatin1Char('\n')).toStdString();
    // Most copies can be read in part: a run that refuses them all judges nothing.
    EXPECT_LT(rifiutate, std::max(1, corse / 4));
    std::cout << corse << " runs from seed " << seme << " in " << tempo.elapsed() << " ms, " << rifiutate
              << " refused\n";
}
