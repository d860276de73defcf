#pragma once
// An archive as an office lives it, written through the program's own
// operations: cases typed and saved again, ladders of bands typed on either
// side at different times, cases duplicated (under a new number or as a
// progressive), deleted, closed through "Elimina pratiche esaurite" (their
// movements, bands and texts stay under their key), and a closed case's
// number given to a new case (the closed case then moves aside, with its
// rows, under a key of the closed cases' own). Every row shape such an
// archive holds is one the program wrote: a copy of it is a sound copy.

#include "Fixture.h"

#include "casefile/entry/EditorScaglioni.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace fixture::vissuto
{

// One bracket as typed: its lowest and highest amount and its rate.
struct Gradino {
    double minimo, massimo, tasso;
};
// One period as typed: its end ("dd-MM-yyyy"), its currency, its brackets.
struct Periodo {
    QString al;
    bool euro;
    QList<Gradino> gradini;
};

// The user's hand on the archive `db`: each call is one thing a user does,
// done through the program's operation for it.
class Diario
{
  public:
    explicit Diario(dao::Database &db, qint16 anno = 2020) : m_fisso(&db), m_anno(anno) {}
    // The archive `db` points at whenever it is used (a backup closes and
    // opens the program's archive again).
    explicit Diario(dao::DatabasePtr &db, qint16 anno = 2020) : m_puntatore(&db), m_anno(anno) {}

    static QDateTime il(int giorno, int mese, int anno, int ora = 10)
    {
        return QDateTime(QDate(anno, mese, giorno), QTime(ora, 0));
    }

    // A new case typed in the header window under `numero` (a closed case's
    // number too: the closed case moves aside first), then its movements
    // saved by the case window; `bande`: its creditor (1) and debtor (2)
    // sides are to go by bands (the data entry saves them so once their
    // ladders are typed: it never saves a side by bands that holds none).
    void nuova(int numero, int movimenti, const QDateTime &quando, int bande = 0)
    {
        testata(numero, quando, bande);
        if (!::testing::Test::HasFatalFailure())
            salva(numero, 1, movimenti, quando);
    }

    // A new case of which only the header window's data were typed (never
    // saved by the case window: no movement, no text); `bande` as above.
    void testata(int numero, const QDateTime &quando, int bande = 0)
    {
        gestione::DatiTestata t;
        t.Numero = numero;
        t.Anno = m_anno;
        t.Creditore = QStringLiteral("Creditore %1").arg(numero);
        t.Debitore = QStringLiteral("Debitore %1").arg(numero);
        t.Causale = QStringLiteral("Fattura %1").arg(numero);
        ASSERT_EQ(gestione::InserisciNuovaPratica(db(), t, quando), gestione::EsitoScrittura::Scritta);
        m_aScaglioni.insert(numero, bande);
    }

    // The case window's save of case `numero`-`progressivo` holding
    // `movimenti` movements: its answers, its summary texts, its movements
    // (those stored under its key replaced) and their count, at `quando`.
    void salva(int numero, int progressivo, int movimenti, const QDateTime &quando)
    {
        const NumeroPratica n{numero, m_anno, qint16(progressivo)};
        const QString chiave = ChiaveDaScrivere(db(), n, ScritturaPratica::Registrare);
        dao::TransactionGuard tx;
        const dao::Params parti = {dao::Variant::integer(m_anno), dao::Variant(qint64(numero)),
                                   dao::Variant::integer(qint16(progressivo))};
        aggiornaTipoTasso(chiave, numero, progressivo);
        db().Execute(QStringLiteral("UPDATE Dati SET DataInizio = #01/01/2019#, DataFine = #12/31/2020#, "
                                    "Capitale = ?, CapitaleE = ?, Euro = True, TipoCredito = 0, Rendistato = False, "
                                    "Rendimento_BOT = False, CalcoloTassoUsura = False, TassoUsura = 0, "
                                    "PrimoGiornoProduttivo = True, UltimaModifica = ?, Movimenti = ? "
                                    "WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ?"),
                     dao::Params{dao::Variant(1000.0 * numero * 1936.27), dao::Variant(1000.0 * numero),
                                 dao::Variant(quando), dao::Variant::integer(qint16(movimenti))} +
                         parti);
        db().Execute(QStringLiteral("DELETE FROM RaccoltaInformazioni WHERE Chiave = ?"), {dao::Variant(chiave)});
        for (int v = 0; v < 35; ++v)
            db().Execute(QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, ?, ?)"),
                         {dao::Variant(chiave), dao::Variant::integer(qint16(v)),
                          dao::Variant(QStringLiteral("Voce %1 della pratica %2").arg(v + 1).arg(numero))});
        db().Execute(QStringLiteral("DELETE FROM ScalTot WHERE Chiave = ?"), {dao::Variant(chiave)});
        for (int m = 0; m < movimenti; ++m)
            db().Execute(QStringLiteral("INSERT INTO ScalTot (Tasso, TassoSoglia, Data, Anticipo, AnticipoE, Chiave, "
                                        "Causale, TassoAuto, ValutaOriginaria, Accessorio, TassoMinimo) "
                                        "VALUES (2.5, 9.75, ?, ?, ?, ?, ?, True, 'E', False, False)"),
                         {dao::Variant(QDate(2019, 2, 1).addDays(7 * m + numero)),
                          dao::Variant(10.0 * (m + numero) * 1936.27), dao::Variant(10.0 * (m + numero)),
                          dao::Variant(chiave),
                          dao::Variant(QStringLiteral("Acconto %1 della pratica %2").arg(m + 1).arg(numero))});
        tx.commit();
    }

    // The side of case `numero` (its dates `inizio` and `fine`) typed anew
    // in the band editor, period by period, and stored as its Fine stores
    // it; the case last changed at `quando`.
    void scala(int numero, bool debitore, const QList<Periodo> &periodi, const QDateTime &quando,
               int progressivo = 1, const QDate &inizio = QDate(2019, 1, 1), const QDate &fine = QDate(2020, 12, 31))
    {
        nellEditor(numero, progressivo, debitore, inizio, fine, quando, [&](entry::EditorScaglioni &e, Muti &servizi) {
            e.CancellaTutto();
            for (const Periodo &p : periodi) {
                e.ClicValuta(p.euro);
                e.txtAl = p.al;
                for (qsizetype k = 0; k < p.gradini.size(); ++k) {
                    e.fasce[size_t(k)].minimo = p.gradini[k].minimo;
                    e.fasce[size_t(k)].massimo = p.gradini[k].massimo;
                    e.fasce[size_t(k)].tasso = p.gradini[k].tasso;
                }
                ASSERT_TRUE(e.Prosegui()) << servizi.detti.join(QLatin1Char('\n')).toStdString();
            }
        });
    }

    // The period `periodo` (from 0, in the order of their dates) of a side
    // of case `numero` changed in the band editor: its first rung given the
    // rate `tasso`, the period confirmed and the side stored (the editor
    // writes a changed period again after the others).
    void cambiaPeriodo(int numero, bool debitore, int periodo, double tasso, const QDateTime &quando,
                       const QDate &inizio = QDate(2019, 1, 1), const QDate &fine = QDate(2020, 12, 31))
    {
        nellEditor(numero, 1, debitore, inizio, fine, quando, [&](entry::EditorScaglioni &e, Muti &servizi) {
            int riga = 0;
            for (int p = 0; p < periodo; ++p)
                do
                    ++riga;
                while (riga < e.righe.size() && e.righe[riga].dal.isEmpty());
            ASSERT_LT(riga, e.righe.size());
            e.selezionata = riga;
            e.Modifica();
            e.fasce[0].tasso = tasso;
            ASSERT_TRUE(e.Prosegui()) << servizi.detti.join(QLatin1Char('\n')).toStdString();
        });
    }

    // The cases selected in "Elimina pratiche esaurite" and closed.
    void chiudi(const QList<int> &numeri)
    {
        gestione::ChiudiPratiche(db(), parti(numeri));
    }

    // The cases deleted with all their rows.
    void cancella(const QList<int> &numeri, int progressivo = 1)
    {
        gestione::CancellaPratiche(db(), parti(numeri, progressivo));
    }

    // A copy of case `da` with all its rows, under number `a` (progressive
    // 1) or, with `a` equal to `da`, as its next progressive.
    void duplica(int da, int a, int progressivo, const QDateTime &quando)
    {
        gestione::DatiTestata t;
        t.Numero = a;
        t.Anno = m_anno;
        t.ProgressivoPratica = qint16(progressivo);
        t.Creditore = QStringLiteral("Creditore %1").arg(a);
        t.Debitore = QStringLiteral("Debitore copiato %1-%2").arg(a).arg(progressivo);
        t.Causale = QStringLiteral("Fattura %1").arg(a);
        ASSERT_EQ(gestione::DuplicaPratica(db(), ChiavePratica(da, m_anno, 1), t, quando),
                  gestione::EsitoScrittura::Scritta);
    }

    // A ladder of one side as a user may type it: one or two periods, each of
    // one to four rungs, the first from 0, 0,01, 1 or 500, each next one from
    // the last's highest amount or a cent or a unit more.
    static QList<Periodo> scalaACaso(QRandomGenerator &caso)
    {
        QList<Periodo> periodi;
        const QStringList fini = caso.bounded(2) == 0 ? QStringList{QStringLiteral("31-12-2019"), QStringLiteral("31-12-2020")}
                                                      : QStringList{QStringLiteral("31-12-2020")};
        for (const QString &al : fini) {
            Periodo p{al, true, {}};
            const double primi[] = {0, 0.01, 1, 500};
            double minimo = primi[caso.bounded(4)];
            const int gradini = 1 + int(caso.bounded(4));
            for (int k = 0; k < gradini; ++k) {
                const double massimo = minimo + double(500 * (1 + caso.bounded(5)));
                p.gradini << Gradino{minimo, massimo, 1 + caso.bounded(1100) / 100.0};
                const double scarti[] = {0, 0.01, 1};
                minimo = massimo + scarti[caso.bounded(3)];
            }
            periodi << p;
        }
        return periodi;
    }

    // The numbers of the open cases of progressive 1, in order.
    QList<int> aperte() const
    {
        QList<int> n;
        auto rs = db().OpenRecordset(
            QStringLiteral("SELECT Numero FROM Dati WHERE Anno = ? AND ProgressivoPratica = 1 ORDER BY Numero"),
            dao::RecordsetType::Snapshot, {dao::Variant::integer(m_anno)});
        for (; !rs->eof(); rs->MoveNext())
            n << int(rs->Fields(0).toLong());
        return n;
    }
    // The numbers of the closed cases that still hold their number's key.
    QList<int> chiuse() const
    {
        QList<int> n;
        auto rs = db().OpenRecordset(QStringLiteral("SELECT Numero, Chiave FROM PraticheEsaurite WHERE Anno = ? "
                                                    "ORDER BY Numero"),
                                     dao::RecordsetType::Snapshot, {dao::Variant::integer(m_anno)});
        for (; !rs->eof(); rs->MoveNext())
            if (!dao::nzString(rs->Fields(1)).startsWith(PrefissoChiaveEsaurita))
                n << int(rs->Fields(0).toLong());
        return n;
    }

  private:
    class Muti;

    // The band editor of a side of case `numero`-`progressivo` (its dates
    // `inizio` and `fine`) opened with its bands, `fa` done in it, then
    // "Fine": the side stored, the data entry the editor was opened from
    // ended and the case saved with the rate of each side, last changed at
    // `quando`.
    void nellEditor(int numero, int progressivo, bool debitore, const QDate &inizio, const QDate &fine,
                    const QDateTime &quando, const std::function<void(entry::EditorScaglioni &, Muti &)> &fa)
    {
        const std::optional<QString> chiave = ChiaveInArchivio(db(), {numero, m_anno, qint16(progressivo)});
        ASSERT_TRUE(chiave);
        Muti servizi;
        // The editor stores into the program's archive: this one, meanwhile.
        ConArchivio con(db());
        entry::EditorScaglioni e(servizi, *chiave, debitore);
        e.dataInizioPratica = inizio.toString(QStringLiteral("dd-MM-yyyy"));
        e.dataFinePratica = fine.toString(QStringLiteral("dd-MM-yyyy"));
        e.Carica();
        fa(e, servizi);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(e.Termina()) << servizi.detti.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(servizi.detti.isEmpty()) << servizi.detti.join(QLatin1Char('\n')).toStdString();
        aggiornaTipoTasso(*chiave, numero, progressivo, debitore);
        db().Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = ? WHERE Anno = ? AND Numero = ? AND "
                                    "ProgressivoPratica = ?"),
                     {dao::Variant(quando), dao::Variant::integer(m_anno), dao::Variant(qint64(numero)),
                      dao::Variant::integer(qint16(progressivo))});
    }

    // The rate of each side of case `numero`-`progressivo` (key `chiave`)
    // as the end of its data entry saves it, which refuses a side by bands
    // that holds none: such a side goes by another rate. Where the band
    // editor typed side `scritto` (from the data entry), that side goes by
    // bands where it holds some and the user wants it so (`nuova`), or, of a
    // case typed otherwise, wherever it holds some.
    void aggiornaTipoTasso(const QString &chiave, int numero, int progressivo,
                           std::optional<bool> scritto = std::nullopt)
    {
        const std::optional<int> voluti =
            progressivo == 1 && m_aScaglioni.contains(numero) ? std::optional<int>(m_aScaglioni.value(numero))
                                                              : std::nullopt;
        for (const bool debitore : {false, true}) {
            const bool conBande = ContaRecord(db(), QStringLiteral("Scaglioni"),
                                              QStringLiteral("Chiave = ? AND TassoDebitore = ?"),
                                              {dao::Variant(chiave), dao::Variant(debitore)}) > 0;
            const QString campo = debitore ? QStringLiteral("TassoFisso_Deb") : QStringLiteral("TassoFisso");
            if (!conBande)
                db().Execute(QStringLiteral("UPDATE Dati SET %1 = 0 WHERE Chiave = ? AND %1 = 2").arg(campo),
                             {dao::Variant(chiave)});
            else if (scritto == debitore && (!voluti || (*voluti & (debitore ? 2 : 1))))
                db().Execute(QStringLiteral("UPDATE Dati SET %1 = 2 WHERE Chiave = ?").arg(campo),
                             {dao::Variant(chiave)});
        }
    }

    class Muti : public entry::ServiziScaglioni
    {
      public:
        QStringList detti;
        void MsgAttenzione(const QString &t) override { detti << t; }
        bool Domanda(const QString &) override { return true; }
        void CorrezioneDataFinale(const QString &) override {}
    };
    // dbArchivio pointing at `db` (not owned) while it lives.
    class ConArchivio
    {
      public:
        explicit ConArchivio(dao::Database &db) : m_prima(dbArchivio)
        {
            if (dbArchivio.get() != &db)
                dbArchivio = dao::DatabasePtr(&db, [](dao::Database *) {});
        }
        ~ConArchivio() { dbArchivio = m_prima; }

      private:
        dao::DatabasePtr m_prima;
    };

    QList<gestione::ParteChiave> parti(const QList<int> &numeri, int progressivo = 1) const
    {
        QList<gestione::ParteChiave> p;
        for (int n : numeri)
            p << gestione::ParteChiave{n, m_anno, qint16(progressivo)};
        return p;
    }

    dao::Database &db() const { return m_fisso ? *m_fisso : **m_puntatore; }

    dao::Database *m_fisso = nullptr;
    dao::DatabasePtr *m_puntatore = nullptr;
    qint16 m_anno;
    // By number: the sides the user wants by bands (creditor 1, debtor 2).
    QHash<int, int> m_aScaglioni;
};

} // namespace fixture::vissuto
