// Archives that lived, drawn from a fixed seed, whose ladders take every
// shape the band editor writes: one rung or several to a period, gaps
// between rungs, first rungs above 0, a period of one band each, periods in
// lire, a side of one band, the creditor sides typed first and the debtor
// sides later, cases closed through "Elimina pratiche esaurite" right after
// the case typed before them (some before they were ever saved), a closed
// case's number given again, a case copied as a progressive. Each archive is
// copied as the Windows program copies it, Jet 3 and Jet 4; a disk turns one
// character of the key of one or two bands (at an end of their case's run as
// often as anywhere) into the key of a number no open case carries, or of a
// closed case a character or two away. Each copy is restored as the window
// restores it, into an empty archive or over an earlier backup of the
// archive, and judged case by case against the archive it was copied from
// (GiudiceRipristino.h): a case short of a band is named on a line of its
// own, never under "con successo", and over the archive the archive's case
// is never replaced by it. Excused only the shapes the README names as not
// told: a side of a case whose rate does not go by bands left with no band,
// and a band under a closed case's key where that case's band editor could
// have written it. Undamaged, each copy restores "con successo", naming
// nothing.
//
// CI runs one archive; VESTRO_SCALE_VISSUTE_ARCHIVI, _CORSE (runs an
// archive) and _SEME run others, VESTRO_SCALE_VISSUTE_SOLA one run alone,
// saying all it said.

#include "FixtureCopieVissute.h"

#include <QRandomGenerator>

#include <iostream>

using fixture::TabellaEsportata;
using fixture::vissuto::Diario;
using fixture::vissuto::Gradino;
using fixture::vissuto::Periodo;
using jetwriter::Versione;

namespace
{

int dallAmbiente(const char *nome, int altrimenti)
{
    return qEnvironmentVariableIsSet(nome) ? qEnvironmentVariableIntValue(nome) : altrimenti;
}

// A ladder of one side as an office types it, each next period from the
// day after the last: of one period of one to four rungs (the next from
// the last's highest amount, a cent or a unit more, or past a gap), of a
// period of one band each, or of two periods of one to three rungs; now and
// then a period in lire.
QList<Periodo> scalaDiOgniForma(QRandomGenerator &caso)
{
    const auto periodo = [&](const char *al, int gradini) {
        Periodo p{QLatin1String(al), caso.bounded(6) != 0, {}};
        const double unita = p.euro ? 1.0 : 1000.0;
        const double primi[] = {0, 0.01, 1, 500};
        double minimo = primi[caso.bounded(4)] * unita;
        for (int k = 0; k < gradini; ++k) {
            const double massimo = minimo + double(500 * (1 + caso.bounded(5))) * unita;
            p.gradini << Gradino{minimo, massimo, 1 + caso.bounded(1100) / 100.0};
            const double scarti[] = {0, 0.01, 1, 1500};
            minimo = massimo + scarti[caso.bounded(4)] * unita;
        }
        return p;
    };
    switch (caso.bounded(4)) {
    case 0:
        return {periodo("31-12-2020", 1 + int(caso.bounded(4)))};
    case 1:
        return {periodo("31-12-2019", 1), periodo("31-12-2020", 1)};
    case 2:
        return {periodo("31-12-2019", 1), periodo("30-06-2020", 1), periodo("31-12-2020", 1)};
    default:
        return {periodo("31-12-2019", 1 + int(caso.bounded(3))),
                periodo("31-12-2020", 1 + int(caso.bounded(3)))};
    }
}

// A band of the archive as a copy holds it.
struct Banda {
    qint64 id;
    QString chiave;
    bool debitore;
    QDate dal, al;
    double minimo, massimo;
};

class ScaleVissuteACaso : public fixture::vissuto::CopieVissute
{
  protected:
    // An archive that lived, from `caso`; its earlier backup goes to `prima`.
    void archivioACaso(QRandomGenerator &caso, int giro, QString &prima)
    {
        archivioVuoto();
        Diario d(dbArchivio);
        const int pratiche = 5 + int(caso.bounded(3));
        QList<std::pair<int, int>> lati; // case, side (1 creditor, 2 debtor)
        int numero = 1;
        for (int k = 0; k < pratiche; ++k, ++numero) {
            const int bande = int(caso.bounded(4));
            d.nuova(numero, 1 + int(caso.bounded(4)), Diario::il(1, 3, 2023).addSecs(600 * numero), bande);
            for (const int lato : {1, 2})
                if (bande & lato)
                    lati.append({numero, lato});
        }
        // The creditor sides first, each now and then followed by a case
        // typed and closed right after it; then the debtor sides.
        QList<int> chiuse;
        QDateTime quando = Diario::il(1, 4, 2023);
        for (const int lato : {1, 2})
            for (const auto &[n, l] : std::as_const(lati)) {
                if (l != lato)
                    continue;
                quando = quando.addSecs(600);
                d.scala(n, lato == 2, scalaDiOgniForma(caso), quando);
                if (caso.bounded(4) == 0) {
                    const int chiusa = numero++;
                    if (caso.bounded(2) == 0)
                        d.nuova(chiusa, 1 + int(caso.bounded(3)), quando.addSecs(60), lato);
                    else
                        d.testata(chiusa, quando.addSecs(60), lato);
                    d.scala(chiusa, lato == 2, scalaDiOgniForma(caso), quando.addSecs(120));
                    chiuse << chiusa;
                }
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        prima = salva(QStringLiteral("prima-%1").arg(giro));
        d.chiudi(chiuse);
        // A closed case's number given again, a progressive, every case saved
        // again: each newer in the copy than in the earlier backup.
        if (!chiuse.isEmpty() && caso.bounded(2) == 0) {
            const int n = chiuse[int(caso.bounded(int(chiuse.size())))];
            d.nuova(n, 2, Diario::il(1, 5, 2023), 1);
            d.scala(n, false, scalaDiOgniForma(caso), Diario::il(1, 5, 2023, 11));
        }
        const int copiata = 1 + int(caso.bounded(pratiche));
        d.duplica(copiata, copiata, 2, Diario::il(2, 5, 2023));
        for (const int n : d.aperte())
            d.salva(n, 1, 1 + n % 4, Diario::il(1, 6, 2023).addSecs(60 * n));
    }

    static QList<Banda> bandeDellArchivio()
    {
        QList<Banda> b;
        auto rs =
            dbArchivio->OpenRecordset(QStringLiteral("SELECT IDScaglione, Chiave, TassoDebitore, DataInizio, "
                                                     "DataFine, ImportoMinimo, ImportoMassimo FROM Scaglioni "
                                                     "ORDER BY IDScaglione"));
        for (; !rs->eof(); rs->MoveNext())
            b << Banda{rs->Fields(0).toLong(),
                       dao::nzString(rs->Fields(1)),
                       rs->Fields(2).toBool(),
                       rs->Fields(3).toDateTime().date(),
                       rs->Fields(4).toDateTime().date(),
                       rs->Fields(5).toDouble(),
                       rs->Fields(6).toDouble()};
        return b;
    }
    static QSet<QString> chiaviDi(const QString &sql)
    {
        QSet<QString> k;
        auto rs = dbArchivio->OpenRecordset(sql);
        for (; !rs->eof(); rs->MoveNext())
            k.insert(dao::nzString(rs->Fields(0)));
        return k;
    }
};

// Whether two keys differ in one character or two.
bool vicine(const QString &a, const QString &b)
{
    int diverse = 0;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        diverse += a[i] != b[i];
    return a.size() == b.size() && (diverse == 1 || diverse == 2);
}

// Whether the bands of one side of a key, in the order of their numbers, lie
// as the band editor writes them: together (no band of another key between
// two of them in `tutte`), each period's rungs together and each above the
// one before it.
bool comeLiScriveLEditor(const QList<Banda> &lato, const QList<Banda> &tutte)
{
    for (qsizetype i = 1; i < lato.size(); ++i)
        for (const Banda &b : tutte)
            if (b.id > lato[i - 1].id && b.id < lato[i].id && b.chiave != lato[i].chiave)
                return false;
    QList<std::pair<QDate, QDate>> chiusi;
    for (qsizetype i = 0; i < lato.size(); ++i) {
        const bool stesso = i > 0 && lato[i - 1].dal == lato[i].dal && lato[i - 1].al == lato[i].al;
        if (stesso && lato[i].massimo <= lato[i - 1].massimo)
            return false;
        if (!stesso) {
            if (i > 0)
                chiusi.append({lato[i - 1].dal, lato[i - 1].al});
            if (chiusi.contains({lato[i].dal, lato[i].al}))
                return false;
        }
    }
    return true;
}

} // namespace

TEST_F(ScaleVissuteACaso, BandeSpostateDaOgniScalaSiNominanoConLaLoroPratica)
{
    const int archivi = dallAmbiente("VESTRO_SCALE_VISSUTE_ARCHIVI", 1);
    const int corse = dallAmbiente("VESTRO_SCALE_VISSUTE_CORSE", 8);
    const quint32 seme = quint32(dallAmbiente("VESTRO_SCALE_VISSUTE_SEME", 1150));
    const int sola = dallAmbiente("VESTRO_SCALE_VISSUTE_SOLA", -1);
    QRandomGenerator caso(seme);
    QStringList fallite;
    // Runs judged, and those of them whose every band moved lies where the
    // README says the copy cannot tell it.
    int corseFatte = 0, taciute = 0;
    for (int giro = 0; giro < archivi; ++giro) {
        SCOPED_TRACE(QStringLiteral("archivio %1 dal seme %2").arg(giro).arg(seme).toStdString());
        QString prima;
        archivioACaso(caso, giro, prima);
        if (HasFatalFailure())
            return;
        const QHash<QString, TabellaEsportata> sana = fixture::LetturaDellArchivio(*dbArchivio);
        const QList<Banda> bande = bandeDellArchivio();
        const QSet<QString> aperte = chiaviDi(QStringLiteral("SELECT Chiave FROM Dati"));
        QSet<QString> chiuse = chiaviDi(QStringLiteral("SELECT Chiave FROM Scaglioni")) +
                               chiaviDi(QStringLiteral("SELECT Chiave FROM ScalTot"));
        chiuse -= aperte;
        // By case and side (1 creditor, 2 debtor): whether its rate goes by bands.
        QHash<QString, int> aScaglioni;
        {
            auto rs = dbArchivio->OpenRecordset(
                QStringLiteral("SELECT Chiave, TassoFisso, TassoFisso_Deb FROM Dati"));
            for (; !rs->eof(); rs->MoveNext())
                aScaglioni.insert(dao::nzString(rs->Fields(0)), (rs->Fields(1).toLong() == 2 ? 1 : 0) |
                                                                    (rs->Fields(2).toLong() == 2 ? 2 : 0));
        }
        QHash<Versione, QByteArray> sane;
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            const QString file = dir.file(QStringLiteral("sana%1-%2.mdb").arg(int(v)).arg(giro));
            ASSERT_TRUE(fixture::ScriviBackupJet(
                *dbArchivio, file, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')),
                0, v));
            sane.insert(v, fixture::leggi(file));
        }
        const QString file = dir.file(QStringLiteral("copia.mdb"));
        // Undamaged: "con successo", nothing named.
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            const bool sopra = v == Versione::Jet4;
            SCOPED_TRACE(fixture::NomeVersione(v).toStdString() + (sopra ? " over the earlier backup" : ""));
            const auto righePrima = archivioPrima(sopra, prima);
            QStringList errori;
            fixture::scrivi(file, sane.value(v));
            const QString m = fixture::RipristinaComeLaFinestra(file, errori);
            EXPECT_TRUE(m.contains(QStringLiteral("con successo"))) << m.toStdString();
            for (const QString &l : fixture::LineeMessaggio(m))
                EXPECT_FALSE(l.startsWith(QLatin1String("- ")) &&
                             !l.contains(QStringLiteral("nell'archivio lo stesso numero")))
                    << m.toStdString();
            const fixture::Giudizio g = fixture::Giudica(*dbArchivio, sana, righePrima, m);
            EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                   << m.toStdString();
        }
        for (int corsa = 0; corsa < corse; ++corsa) {
            const Versione v = corsa % 2 == 0 ? Versione::Jet3 : Versione::Jet4;
            const bool sopra = corsa % 4 >= 2;
            // One or two bands, each at an end of its case's run as often
            // as anywhere, their keys turned.
            fixture::CopiaJet c(v, sane.value(v));
            QList<Banda> spostate = bande;
            QStringList danni;
            QSet<qint64> prese;
            const int quante = 1 + int(caso.bounded(2));
            for (int k = 0; k < quante && !bande.isEmpty(); ++k) {
                qsizetype i = caso.bounded(int(bande.size()));
                if (caso.bounded(2) == 0) {
                    // The first or the last band of its case's side.
                    const Banda &b = bande[i];
                    QList<qsizetype> lato;
                    for (qsizetype j = 0; j < bande.size(); ++j)
                        if (bande[j].chiave == b.chiave && bande[j].debitore == b.debitore)
                            lato << j;
                    i = caso.bounded(2) == 0 ? lato.first() : lato.last();
                }
                if (prese.contains(bande[i].id) || !aperte.contains(bande[i].chiave))
                    continue;
                const QString da = bande[i].chiave;
                QString a;
                QStringList vicineChiuse;
                for (const QString &k : std::as_const(chiuse))
                    if (vicine(k, da))
                        vicineChiuse << k;
                vicineChiuse.sort();
                if (!vicineChiuse.isEmpty() && caso.bounded(2) == 0) {
                    a = vicineChiuse[int(caso.bounded(int(vicineChiuse.size())))];
                } else {
                    for (int prova = 0; prova < 64 && a.isEmpty(); ++prova) {
                        QString nuova = da;
                        nuova[int(caso.bounded(15))] = QChar('0' + int(caso.bounded(10)));
                        if (nuova != da && NumeroDellaChiave(nuova) && !aperte.contains(nuova))
                            a = nuova;
                    }
                }
                if (a.isEmpty())
                    continue;
                // Its row, by its number.
                const qint64 voce = c.voce(QStringLiteral("Scaglioni"), QStringLiteral("IDScaglione"));
                const qint64 posto = (c.f.jet3 ? 1 : 2) + c.leggi16(voce + c.f.fisso);
                bool scritta = false;
                for (const fixture::PaginaJet &p : c.pagine(QStringLiteral("Scaglioni"))) {
                    const qint64 base = p.pagina * c.f.dimensione;
                    for (int r = 0; r < p.righe && !scritta; ++r) {
                        const int inizio = c.leggi16(base + c.f.contoPagina + 2 + 2 * r) & 0x1FFF;
                        const int fine =
                            r == 0 ? c.f.dimensione : (c.leggi16(base + c.f.contoPagina + 2 * r) & 0x1FFF);
                        const qint64 id = qint64(quint32(c.leggi16(base + inizio + posto)) |
                                                 (quint32(c.leggi16(base + inizio + posto + 2)) << 16));
                        const qsizetype in = c.byte.mid(base + inizio, fine - inizio).indexOf(c.f.valore(da));
                        if (id != bande[i].id || in < 0)
                            continue;
                        c.byte.replace(base + inizio + in, c.f.valore(a).size(), c.f.valore(a));
                        scritta = true;
                    }
                }
                ASSERT_TRUE(scritta) << bande[i].id;
                prese.insert(bande[i].id);
                spostate[i].chiave = a;
                danni << QStringLiteral("scaglione %1 di %2 letto %3%4")
                             .arg(bande[i].id)
                             .arg(fixture::NumeroScritto(da), fixture::NumeroScritto(a),
                                  chiuse.contains(a) ? QStringLiteral(" (chiusa)") : QString());
            }
            if (danni.isEmpty())
                continue;
            const QString nome =
                QStringLiteral("#%1 %2%3 [%4]")
                    .arg(corsa)
                    .arg(fixture::NomeVersione(v), sopra ? QStringLiteral(" sopra") : QString(),
                         danni.join(QStringLiteral("; ")));
            if (sola >= 0 && corsa != sola)
                continue;
            // The cases whose loss the README names as not told.
            QSet<QString> nonDette;
            for (const qint64 id : std::as_const(prese)) {
                const auto b =
                    std::find_if(bande.cbegin(), bande.cend(), [&](const Banda &x) { return x.id == id; });
                const Banda &ora = spostate[b - bande.cbegin()];
                const bool vaAScaglioni = aScaglioni.value(b->chiave) & (b->debitore ? 2 : 1);
                const bool restano = std::any_of(spostate.cbegin(), spostate.cend(), [&](const Banda &x) {
                    return x.chiave == b->chiave && x.debitore == b->debitore;
                });
                QList<Banda> sottoLaChiave;
                for (const Banda &x : std::as_const(spostate))
                    if (x.chiave == ora.chiave && x.debitore == ora.debitore)
                        sottoLaChiave << x;
                if (!restano && !vaAScaglioni)
                    nonDette.insert(b->chiave);
                else if (chiuse.contains(ora.chiave) && (restano || !vaAScaglioni) &&
                         comeLiScriveLEditor(sottoLaChiave, spostate))
                    nonDette.insert(b->chiave);
            }
            ++corseFatte;
            if (nonDette.size() == prese.size())
                ++taciute;
            const auto righePrima = archivioPrima(sopra, prima);
            QStringList errori;
            fixture::scrivi(file, c.byte);
            const QString m = fixture::RipristinaComeLaFinestra(file, errori);
            if (sola >= 0)
                std::cout << nome.toStdString() << "\n" << m.toStdString() << "\n";
            for (const QString &e : std::as_const(errori))
                fallite << nome + QStringLiteral(": ") + e;
            const fixture::Giudizio g =
                fixture::Giudica(*dbArchivio, sana, righePrima, m, {{QStringLiteral("Scaglioni"), nonDette}});
            for (const QString &f : g.tutto())
                fallite << nome + QStringLiteral(": ") + f + QStringLiteral("\n    (") +
                               QString(m).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(600) +
                               QLatin1Char(')');
        }
    }
    EXPECT_TRUE(fallite.isEmpty()) << fallite.size() << " failing:\n"
                                   << fallite.join(QLatin1Char('\n')).toStdString();
    // A run whose every move goes untold judges little: most must be told.
    EXPECT_LT(taciute, std::max(1, corseFatte / 4));
    std::cout << corseFatte << " runs from seed " << seme << ", " << taciute
              << " whose every move goes untold\n";
}
