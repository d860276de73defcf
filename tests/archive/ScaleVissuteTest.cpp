// Ladders as offices type them in the band editor (a period of one band
// each, the band editor proposing each next period from the day after the
// last; a gap between two rungs; a side of one band; the case typed next
// closed through "Elimina pratiche esaurite"), in an archive that lived,
// copied as the Windows program copies it. A disk turns one character of
// the key of one band at an end of its case's ladder into the key of a
// number no open case carries, or of the closed case typed next. Every such
// copy names the case with the key its band carries now, never says "con
// successo"; over an earlier backup the archive keeps its own case whole,
// into an empty archive the case comes in with the bands the copy holds.
// Undamaged, the same archive restores "con successo", naming nothing.

#include "FixtureCopieVissute.h"

#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/FixtureInserimento.h"
#include "casefile/record/SalvaPratica.h"

#include <cmath>

using fixture::TabellaEsportata;
using fixture::vissuto::Diario;
using fixture::vissuto::Gradino;
using fixture::vissuto::Periodo;
using jetwriter::Versione;

namespace
{

class ScaleVissute : public fixture::vissuto::CopieVissute
{
};

} // namespace

// The archive: 1/2020 without bands; 2/2020 by bands on both sides, its
// creditor ladder {0-2.000 at 3 %, 2.000-9.000 at 3,5 %} typed right before
// 3/2020's {0-5.000 at 4 %, 5.000-20.000 at 4,5 %}, its debtor ladder two
// periods, 2019 {0-800 at 9 %, 800-4.000 at 10 %} and 2020 {0-99.999 at
// 3 %}; 4/2020's creditor ladder with a gap, {0-800 at 9 %, 2.000-4.000 at
// 10 %}; 5/2020's one band a period, 2019 {0-50.000 at 6 %} and 2020
// {0-99.999 at 2 %}; 6/2020's creditor {0-1.000 at 5 %, 1.000-5.000 at
// 6 %} and its only debtor band {0-100 at 11 %}; 7/2020's one band a
// period, 2019 {0-30.000 at 7 %} and 2020 {0-60.000 at 3 %}, its 2019
// period then changed in the band editor (7,5 %: written again after
// 2020's); 9/2020, by bands on the debtor side alone, its one band {0-100 at
// 11 %}. Beside them, 8/2020
// closed before it was ever saved, its bands alone written right after
// 9/2020's, a character from its key, a ladder of their own; a progressive
// 5/2020-2 copied from 5/2020; every case saved again since an earlier
// backup; 3/2020 and 8/2020 closed.
TEST_F(ScaleVissute, UnoScaglioneSpostatoDaUnCapoDellaScalaSiNominaComunqueLaScalaProsegua)
{
    archivioVuoto();
    Diario d(dbArchivio);
    d.nuova(1, 3, Diario::il(1, 3, 2023));
    d.nuova(2, 4, Diario::il(2, 3, 2023), 3);
    d.nuova(3, 5, Diario::il(3, 3, 2023), 1);
    d.nuova(4, 3, Diario::il(4, 3, 2023), 1);
    d.nuova(5, 4, Diario::il(5, 3, 2023), 1);
    d.nuova(6, 3, Diario::il(6, 3, 2023), 3);
    d.nuova(7, 2, Diario::il(6, 3, 2023, 11), 1);
    d.nuova(9, 2, Diario::il(6, 3, 2023, 12), 2);
    const auto un = [](const char *al, double minimo, double massimo, double tasso) {
        return Periodo{QLatin1String(al), true, {Gradino{minimo, massimo, tasso}}};
    };
    d.scala(2, false, {{"31-12-2020", true, {{0, 2000, 3}, {2000, 9000, 3.5}}}}, Diario::il(7, 3, 2023));
    d.scala(3, false, {{"31-12-2020", true, {{0, 5000, 4}, {5000, 20000, 4.5}}}}, Diario::il(7, 3, 2023, 11));
    d.scala(4, false, {{"31-12-2020", true, {{0, 800, 9}, {2000, 4000, 10}}}}, Diario::il(8, 3, 2023));
    d.scala(2, true, {{"31-12-2019", true, {{0, 800, 9}, {800, 4000, 10}}}, un("31-12-2020", 0, 99999, 3)},
            Diario::il(9, 3, 2023));
    d.scala(5, false, {un("31-12-2019", 0, 50000, 6), un("31-12-2020", 0, 99999, 2)},
            Diario::il(10, 3, 2023));
    d.scala(6, false, {{"31-12-2020", true, {{0, 1000, 5}, {1000, 5000, 6}}}}, Diario::il(11, 3, 2023));
    d.scala(6, true, {un("31-12-2020", 0, 100, 11)}, Diario::il(11, 3, 2023, 11));
    d.scala(9, true, {un("31-12-2020", 0, 100, 11)}, Diario::il(12, 3, 2023));
    d.scala(7, false, {un("31-12-2019", 0, 30000, 7), un("31-12-2020", 0, 60000, 3)},
            Diario::il(12, 3, 2023, 10));
    d.cambiaPeriodo(7, false, 0, 7.5, Diario::il(12, 3, 2023, 10));
    d.testata(8, Diario::il(12, 3, 2023, 11), 1);
    d.scala(8, false, {{"31-12-2020", true, {{0.01, 700, 3}, {700.01, 1400, 3.5}}}},
            Diario::il(12, 3, 2023, 12));
    if (HasFatalFailure())
        return;
    QHash<QString, QString> partiPrima;
    const QString prima = salvataEVissuta(d, {1, 2, 3, 4, 5, 6, 7, 9}, partiPrima);
    if (HasFatalFailure())
        return;
    const QHash<QString, TabellaEsportata> sana = fixture::LetturaDellArchivio(*dbArchivio);
    // Each band moved: its case, the number its key writes now, its side
    // and bounds.
    const struct {
        const char *caso, *numero;
        bool debitore;
        double minimo, massimo;
    } spostate[] = {
        // A period of one band at the ladder's end: 2020 would compute at
        // 10 % in place of 3 %.
        {"2/2020", "2/2021", true, 0, 99999},
        // A period of one band at the ladder's start: 2019 would compute at
        // the 2020 rate.
        {"5/2020", "15/2020", false, 0, 50000},
        // The same, written last: its period changed in the band editor
        // after the next was typed.
        {"7/2020", "17/2020", false, 0, 30000},
        // The top rung past a gap: 3.000 would compute at 9 %.
        {"4/2020", "4/2021", false, 2000, 4000},
        // The top rung under the key of the case typed next, closed: 5.000
        // would compute at 3 %.
        {"2/2020", "3/2020", false, 2000, 9000},
        // A side's only band: the case would hold none of a side it goes by.
        {"6/2020", "6/2021", true, 0, 100},
        // A case's only band.
        {"9/2020", "9/2021", true, 0, 100},
    };
    QList<CopiaSpostata> copie;
    for (const Versione v : {Versione::Jet3, Versione::Jet4})
        for (const auto &s : spostate)
            copie << copiaSpostata(v, QLatin1String(s.caso), QLatin1String(s.numero), s.debitore, s.minimo,
                                   s.massimo);
    saneESpostate(copie, prima, partiPrima, sana);
}

namespace
{

// The case window's road at logic level: a case typed in the header window,
// its creditor ladder in the band editor, its data entry walked and ended,
// saved; and a case opened from the archive and computed.
class ScaleCalcolate : public fixture::vissuto::CopieVissute
{
  protected:
    // The case window's guided entry, its messages recorded, on case
    // `numero`/`anno` opened as `stato` ("Nuovo": just typed in the header
    // window; "Modifica": stored).
    struct Finestra {
        ServiziProva servizi;
        entry::GuidaInserimento guida{servizi};
        Finestra(const QString &stato, int numero, qint16 anno)
        {
            servizi.tassiDaArchivio = true;
            AzzeraDatiPratica(false);
            PraticaCorrente.Numero = numero;
            PraticaCorrente.Anno = anno;
            PraticaCorrente.ProgressivoPratica = 1;
            RisposteInserimento r;
            CaricaPratica(stato, stato == QLatin1String("Nuovo") ? QString() : ChiavePratica(numero, anno, 1),
                          r);
            guida.Carica(stato, r);
        }
    };

    // Case `numero`/`anno`: `capitale` euro from `inizio` to `fine`
    // (dd-MM-yyyy) at a creditor rate by the bands `periodi`, saved at
    // `quando`.
    void digita(int numero, qint16 anno, double capitale, const QString &inizio, const QString &fine,
                const QList<Periodo> &periodi, const QDateTime &quando)
    {
        Diario d(dbArchivio, anno);
        d.testata(numero, quando, 1);
        d.scala(numero, false, periodi, quando, 1, QDate::fromString(inizio, QStringLiteral("dd-MM-yyyy")),
                QDate::fromString(fine, QStringLiteral("dd-MM-yyyy")));
        if (HasFatalFailure())
            return;
        Finestra f(QStringLiteral("Nuovo"), numero, anno);
        f.guida.bFinestraAttivata = true;
        PrimiPassi(f.guida, capitale, inizio, fine);
        FinoA(f.guida, 15);
        f.guida.c.opzione[15] = 1;
        f.guida.Avanti();
        f.guida.ClicOpzione(16, 2); // "Variabile a scaglioni"
        FinoA(f.guida, entry::PASSO_FINALE);
        ASSERT_EQ(f.guida.g.intPassoCorrente, entry::PASSO_FINALE)
            << f.servizi.attenzione.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(entry::FineInserimento(f.guida), entry::EsitoFine::Completata)
            << f.servizi.attenzione.join(QLatin1Char('|')).toStdString();
        DatiSalvataggio dati;
        for (int k = 0; k < entry::NUMERO_RIGHE; ++k)
            dati.testiRiepilogo << TestoCompletoRiepilogo(f.guida.g.righe[size_t(k)].valore,
                                                          f.guida.g.righe[size_t(k)].tooltip);
        const EsitoSalvataggio e = SalvaPratica(dati);
        ASSERT_TRUE(e.salvata) << e.errore.toStdString();
        dbArchivio->Execute(
            QStringLiteral("UPDATE Dati SET UltimaModifica = ? WHERE Anno = ? AND Numero = ?"),
            {dao::Variant(quando), dao::Variant::integer(anno), dao::Variant(qint64(numero))});
    }

    // The interest of case `numero`/`anno` opened from the archive and
    // computed; NaN where it does not compute.
    static double interessi(int numero, qint16 anno)
    {
        Finestra f(QStringLiteral("Modifica"), numero, anno);
        f.guida.RiempiRiepilogo();
        if (entry::FineInserimento(f.guida) != entry::EsitoFine::Completata)
            return std::nan("");
        QList<RigaMovimento> righe;
        ContestoCalcolo ctx;
        QVector<RisultatoMovimento> movimenti(1);
        ctx.movimenti = &movimenti;
        const EsitoCalcolo e = entry::Calcola(f.guida, righe, ctx);
        return e.riuscito ? ctx.dblTotInt : std::nan("");
    }
};

} // namespace

// Two cases typed as the user types them, by bands on the creditor side,
// from 01-01-2020 to 31-12-2020, the first day bearing interest; the
// statement counts that day on its own, then each period of a rate to the
// day its next rate runs, each period's interest kept to the cent:
// - 4/2026, 1.500,00, two half-years of 2020 {0-50.000 at 5 %} and
//   {0-99.999 at 8 %}: 1.500 x 5 % x 1/365 = 0,21; x 182/365 (to 01-07) =
//   37,40; 1.500 x 8 % x 183/365 = 60,16: 97,77. With the second half's band
//   lost, 5 % the whole year: 0,21 + 75,00 = 75,21; with the first half's,
//   the later band's 8 % from the start: 60,16 + 60,16 = 120,32.
// - 2/2020, 3.000,00, a ladder with a gap {0-800 at 9 %, 2.000-4.000 at
//   10 %}: 3.000 x 10 % x 1/365 = 0,82, + 300,00: 300,82. With the top rung
//   lost, at 9 %: 0,74 + 270,00 = 270,74.
// Backed up, then saved again; copied as the Windows program copies it, Jet
// 3 and Jet 4, a disk turning one character of a band's key: 4/2026's
// second half under 14/2026, its first half under 4/2027, 2/2020's top rung
// under 2/2021. Restored over the archive the backup gives, each copy names
// the case and the archive keeps its own: computed, it gives the sound
// figure. Into an empty archive the case comes in named.
TEST_F(ScaleCalcolate, LaPraticaCalcolataDopoIlRipristinoSopraLArchivioDaLaCifraSana)
{
    archivioVuoto();
    digita(4, 2026, 1500, QStringLiteral("01-01-2020"), QStringLiteral("31-12-2020"),
           {{"30-06-2020", true, {{0, 50000, 5}}}, {"31-12-2020", true, {{0, 99999, 8}}}},
           Diario::il(1, 3, 2023));
    digita(2, 2020, 3000, QStringLiteral("01-01-2020"), QStringLiteral("31-12-2020"),
           {{"31-12-2020", true, {{0, 800, 9}, {2000, 4000, 10}}}}, Diario::il(1, 3, 2023, 11));
    if (HasFatalFailure())
        return;
    const QHash<QString, double> sane = {{QStringLiteral("4/2026"), 97.77},
                                         {QStringLiteral("2/2020"), 300.82}};
    const auto calcolata = [](const QString &caso) {
        return interessi(caso.section(QLatin1Char('/'), 0, 0).toInt(),
                         qint16(caso.section(QLatin1Char('/'), 1).toInt()));
    };
    for (auto it = sane.cbegin(); it != sane.cend(); ++it)
        EXPECT_NEAR(calcolata(it.key()), *it, 1e-9) << it.key().toStdString();
    const QString prima = salva(QStringLiteral("prima"));
    const QHash<QString, QString> partiPrima = partiDelleCase();
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = ?"),
                        {dao::Variant(Diario::il(1, 4, 2023))});
    const QHash<QString, TabellaEsportata> sana = fixture::LetturaDellArchivio(*dbArchivio);
    QList<CopiaSpostata> copie;
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        copie << copiaSpostata(v, QStringLiteral("4/2026"), QStringLiteral("14/2026"), false, 0, 99999);
        copie << copiaSpostata(v, QStringLiteral("4/2026"), QStringLiteral("4/2027"), false, 0, 50000);
        copie << copiaSpostata(v, QStringLiteral("2/2020"), QStringLiteral("2/2021"), false, 2000, 4000);
    }
    saneESpostate(copie, prima, partiPrima, sana, [&](const CopiaSpostata &c, bool sopra, const QString &) {
        if (sopra)
            EXPECT_NEAR(calcolata(c.caso), sane.value(c.caso), 1e-9);
    });
}
