// Archives that lived as an office lives them: cases typed and saved again,
// ladders typed at different times, cases duplicated, deleted, closed
// through "Elimina pratiche esaurite" (their movements, bands and texts stay
// under their key), and a closed case's number given to a new case. Every
// row such an archive holds is one the program wrote, so each copy of it (the
// program's own backup, the Windows program's Jet 3 and Jet 4, laid out as
// its engine lays them: the Jet 3 one as an archive upgraded over the years,
// the upgrade chain's fields added after rows and rows deleted) is a sound
// copy: the search lists it as such, and the restore through the window,
// into an empty archive and over one holding the same cases older, says
// "con successo", names nothing, and brings every case of the copy in as it
// was typed; the closed cases' rows come in nowhere.

#include "FixtureCopieVissute.h"

using dao::Variant;
using fixture::TabellaEsportata;
using fixture::vissuto::Diario;
using fixture::vissuto::Periodo;
using jetwriter::Versione;

namespace
{

class ArchiviVissuti : public fixture::vissuto::CopieVissute
{
};

const QList<Periodo> kScalaDue = {{"31-12-2020", true, {{0, 1000, 5}, {1001, 2000, 6}}}};
const QList<Periodo> kScalaTre = {{"31-12-2019", true, {{0, 500, 4}, {500, 3000, 4.5}}},
                                  {"31-12-2020", true, {{500, 1000, 4.75}}}};
const QList<Periodo> kScalaDebitore = {{"31-12-2020", true, {{0, 5000, 9}, {5000, 9000, 9.5}}}};

// How the cases of the archive of five end up, beside the closed 3/2020.
enum class Dopo {
    Chiusa, // 3/2020 closed
    // Then a new case typed under its number, closed in turn with 4/2020; a
    // copy under a number of its own, a progressive, a case deleted and
    // typed again, a case saved again.
    UnaVitaIntera,
};

} // namespace

// Five cases of 2020, typed on different days, 2/2020 and 3/2020 by bands
// (2/2020's creditor side typed before 3/2020's ladder, its debtor side
// after), then 3/2020 closed through "Elimina pratiche esaurite"; an earlier
// backup holds them all open. Each copy restores "con successo" with nothing
// named, into an empty archive and over the earlier one; so it does when a
// new case took 3/2020's number (the closed one moved aside under a key of
// the closed cases' own) and was closed in turn, a closed case's number was
// given again, beside copies, progressives, cases deleted and typed again.
TEST_F(ArchiviVissuti, UnArchivioConPraticheChiuseSiRipristinaConSuccesso)
{
    for (const Dopo dopo : {Dopo::Chiusa, Dopo::UnaVitaIntera}) {
        SCOPED_TRACE(int(dopo));
        archivioVuoto();
        Diario d(dbArchivio);
        d.nuova(1, 3, Diario::il(1, 3, 2023));
        d.nuova(2, 4, Diario::il(2, 3, 2023), 3);
        d.nuova(3, 5, Diario::il(3, 3, 2023), 1);
        d.nuova(4, 3, Diario::il(4, 3, 2023));
        d.nuova(5, 4, Diario::il(5, 3, 2023));
        d.scala(2, false, kScalaDue, Diario::il(6, 3, 2023));
        d.scala(3, false, kScalaTre, Diario::il(7, 3, 2023));
        d.scala(2, true, kScalaDebitore, Diario::il(8, 3, 2023));
        if (HasFatalFailure())
            return;
        const QString prima = salva(QStringLiteral("prima-%1").arg(int(dopo)));
        const QHash<QString, QString> partiPrima = partiDelleCase();
        // Every case saved again since that backup: the copy holds each in a
        // later state than the archive it is restored over.
        for (const int n : {1, 2, 3, 4, 5})
            d.salva(n, 1, n == 1 ? 4 : 3 + n % 3, Diario::il(n, 4, 2023, 9));
        d.chiudi({3});
        if (dopo == Dopo::UnaVitaIntera) {
            // A new 3/2020 (the closed one moves aside under a key of the
            // closed cases' own), typed, then closed in turn with 4/2020.
            d.nuova(3, 2, Diario::il(2, 4, 2023), 1);
            d.scala(3, false, kScalaDue, Diario::il(3, 4, 2023));
            d.duplica(2, 6, 1, Diario::il(4, 4, 2023));
            d.chiudi({3, 4});
            d.duplica(5, 5, 2, Diario::il(5, 4, 2023));
            d.cancella({1});
            d.nuova(1, 6, Diario::il(6, 4, 2023), 2);
            d.scala(1, true, kScalaTre, Diario::il(7, 4, 2023));
            d.salva(2, 1, 5, Diario::il(8, 4, 2023));
            d.nuova(4, 3, Diario::il(9, 4, 2023));
        }
        if (HasFatalFailure())
            return;
        // The closed cases' rows are still there, under keys no case carries.
        EXPECT_GT(fixture::Conta(*dbArchivio, QStringLiteral("ScalTot"),
                                 QStringLiteral("Chiave NOT IN (SELECT Chiave FROM Dati)")),
                  0);
        ogniCopiaSiRipristinaConSuccesso(QString::number(int(dopo)), prima, partiPrima);
        if (HasFatalFailure())
            return;
    }
}

// Archives that lived, drawn from a fixed seed: cases typed (now and then
// under a closed case's number), saved again with other movements, ladders
// typed on either side, cases closed, deleted, copied under a number of
// their own or as a progressive, and cases taken from a backup by a restore
// over the archive. Each archive is copied as the user copies it and
// restored into an empty archive and over an earlier backup of itself: "con
// successo", nothing named, every case as typed. VESTRO_VISSUTI_GIRI and
// VESTRO_VISSUTI_SEME run others.
TEST_F(ArchiviVissuti, LeStorieACasoSiRipristinanoConSuccesso)
{
    const int giri = qEnvironmentVariableIsSet("VESTRO_VISSUTI_GIRI") ? qEnvironmentVariableIntValue("VESTRO_VISSUTI_GIRI")
                                                                       : 2;
    const quint32 seme = qEnvironmentVariableIsSet("VESTRO_VISSUTI_SEME")
                             ? quint32(qEnvironmentVariableIntValue("VESTRO_VISSUTI_SEME"))
                             : 6007;
    QRandomGenerator caso(seme);
    for (int giro = 0; giro < giri; ++giro) {
        SCOPED_TRACE(QStringLiteral("archivio %1 dal seme %2").arg(giro).arg(seme).toStdString());
        archivioVuoto();
        Diario d(dbArchivio);
        // Every case of Dati by number and progressive.
        const auto tutte = [] {
            QList<std::pair<int, int>> n;
            auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Numero, ProgressivoPratica FROM Dati ORDER BY "
                                                               "Numero, ProgressivoPratica"));
            for (; !rs->eof(); rs->MoveNext())
                n.append({int(rs->Fields(0).toLong()), int(rs->Fields(1).toLong())});
            return n;
        };
        int prossimo = 1;
        QString prima;
        QHash<QString, QString> partiPrima;
        QStringList passi;
        for (int passo = 0; passo < 26; ++passo) {
            const QDateTime quando = Diario::il(1, 3, 2023).addSecs(3600 * passo);
            const QList<int> aperte = d.aperte();
            const QList<int> chiuse = d.chiuse();
            const int genere = aperte.size() < 3 ? 0 : int(caso.bounded(14));
            const int una = aperte.isEmpty() ? 0 : aperte[int(caso.bounded(int(aperte.size())))];
            if (genere < 4) {
                // A new case, now and then under a closed case's number.
                int numero = prossimo;
                if (!chiuse.isEmpty() && caso.bounded(3) == 0)
                    numero = chiuse[int(caso.bounded(int(chiuse.size())))];
                if (aperte.contains(numero))
                    numero = prossimo;
                prossimo = std::max(prossimo, numero + 1);
                d.nuova(numero, 1 + int(caso.bounded(6)), quando, int(caso.bounded(4)));
                passi << QStringLiteral("nuova %1").arg(numero);
            } else if (genere < 6) {
                d.salva(una, 1, int(caso.bounded(7)), quando);
                passi << QStringLiteral("salva %1").arg(una);
            } else if (genere < 9) {
                const bool debitore = caso.bounded(3) == 0;
                d.scala(una, debitore, caso.bounded(8) == 0 ? QList<Periodo>{} : Diario::scalaACaso(caso), quando);
                passi << QStringLiteral("scala %1%2").arg(una).arg(debitore ? "d" : "c");
            } else if (genere < 10) {
                d.chiudi({una});
                passi << QStringLiteral("chiudi %1").arg(una);
            } else if (genere < 11) {
                d.cancella({una});
                passi << QStringLiteral("cancella %1").arg(una);
            } else if (genere < 12) {
                if (caso.bounded(2) == 0) {
                    d.duplica(una, prossimo, 1, quando);
                    passi << QStringLiteral("duplica %1 in %2").arg(una).arg(prossimo);
                    ++prossimo;
                } else {
                    int progressivo = 2;
                    while (gestione::ChiaveEsistente(*dbArchivio, una, 2020, qint16(progressivo)) ||
                           !ChiaveLibera(*dbArchivio, ChiavePratica(una, 2020, qint16(progressivo))))
                        ++progressivo;
                    d.duplica(una, una, progressivo, quando);
                    passi << QStringLiteral("duplica %1-%2").arg(una).arg(progressivo);
                }
            } else {
                // Cases taken back from a backup by a restore over the
                // archive (their bands come after every other).
                const QString copia = salva(QStringLiteral("giro%1-%2").arg(giro).arg(passo));
                for (int k = 0; k < 2; ++k)
                    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018# WHERE Numero = ?"),
                                        {Variant(qint64(aperte[int(caso.bounded(int(aperte.size())))]))});
                QStringList errori;
                const QString m = fixture::RipristinaComeLaFinestra(copia, errori);
                ASSERT_TRUE(m.contains(QStringLiteral("con successo"))) << m.toStdString() << "\n"
                                                                         << passi.join(QStringLiteral(", ")).toStdString();
                passi << QStringLiteral("ripristino");
            }
            if (HasFatalFailure())
                return;
            if (passo == 13) {
                prima = salva(QStringLiteral("prima-%1").arg(giro));
                partiPrima = partiDelleCase();
            }
        }
        // Every case saved once more: each newer in the copy than in the
        // earlier backup.
        for (const auto &[numero, progressivo] : tutte())
            d.salva(numero, progressivo, 1 + numero % 5, Diario::il(1, 6, 2023).addSecs(numero * 10 + progressivo));
        SCOPED_TRACE(passi.join(QStringLiteral(", ")).toStdString());
        ogniCopiaSiRipristinaConSuccesso(QString::number(giro), prima, partiPrima);
        if (HasFatalFailure())
            return;
    }
}

// An archive that lived (cases typed on different days, 2/2020 by bands on
// both sides, 3/2020 closed, a progressive of 5/2020, every case saved again
// since an earlier backup, 8/2020 closed before it was ever saved, holding
// bands alone written next to 2/2020's), copied as the Windows program
// copies it, Jet 3 and Jet 4: sound, each copy restores "con successo". A disk turns one character of the key of 2/2020's debtor band
// from 800 to 4.000 at 10 % (its last rung) into a key no case of the copy
// carries: 2/2021's, 7/2020's (a number never given), 2/2020-2's. Under that
// key lies no movement and no text, as under no case the program closed, and
// the band is the rung right above 2/2020's other debtor band: 2/2020 is
// named with the key, nothing says "con successo"; over the earlier backup
// the archive keeps its 2/2020 with both its debtor bands, into an empty
// archive 2/2020 comes in with the bands it holds; no other case is named,
// and every other comes in as typed.
TEST_F(ArchiviVissuti, UnoScaglioneSpostatoSottoUnaChiaveDiNessunaPraticaNominaLaSua)
{
    archivioVuoto();
    Diario d(dbArchivio);
    for (const int n : {1, 2, 3, 4, 5, 6})
        d.nuova(n, 2 + n % 3, Diario::il(n, 3, 2023), n == 2 ? 3 : n == 3 ? 1 : 0);
    const QList<Periodo> debitore = {{"31-12-2020", true, {{0, 800, 9}, {800, 4000, 10}}}};
    d.scala(2, false, kScalaDue, Diario::il(7, 3, 2023));
    // 8/2020, its header typed and its ladder right after 2/2020's, never
    // saved, then closed: bands alone under a key a character from 2/2020's,
    // written next to its ladder, that continue no ladder of the copy.
    d.testata(8, Diario::il(7, 3, 2023, 11), 1);
    d.scala(8, false, {{"31-12-2020", true, {{0.01, 700, 3}, {700.01, 1400, 3.5}}}}, Diario::il(7, 3, 2023, 12));
    d.scala(3, false, kScalaTre, Diario::il(8, 3, 2023));
    d.scala(2, true, debitore, Diario::il(9, 3, 2023));
    if (HasFatalFailure())
        return;
    QHash<QString, QString> partiPrima;
    const QString prima = salvataEVissuta(d, {1, 2, 3, 4, 5, 6}, partiPrima);
    if (HasFatalFailure())
        return;
    const QHash<QString, TabellaEsportata> sana = fixture::LetturaDellArchivio(*dbArchivio);
    // Every damaged copy written before the archive is emptied for the
    // restores.
    QList<CopiaSpostata> copie;
    for (const Versione v : {Versione::Jet3, Versione::Jet4})
        for (const char *numero : {"2/2021", "7/2020", "2/2020-2"})
            copie << copiaSpostata(v, QStringLiteral("2/2020"), QLatin1String(numero), true, 800, 4000);
    saneESpostate(copie, prima, partiPrima, sana);
}
