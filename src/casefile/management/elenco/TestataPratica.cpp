/*
 * Reads case headers, proposes numbers for new cases and copies, and writes headers and
 * duplicates. A textual reference is first resolved to number, year and progressive, and the row
 * of `Dati` is found by those three; the key stored in that row then leads to the rows of the
 * other tables. The proposals write nothing, so InserisciNuovaPratica and DuplicaPratica check
 * again that the number is free in `Dati`. The writers commit as their last step, so leaving
 * earlier, by return or exception, commits nothing.
 */
#include "casefile/management/elenco/TestataPratica.h"

#include "casefile/management/elenco/GuastiSimulati.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"

#include <QDate>
#include <QSet>

using dao::Variant;

namespace gestione
{

QString DatiTestata::Chiave() const
{
    // Made from the number alone; it can differ from `ChiaveRiga`, the key found in the row.
    return ChiavePratica(Numero, Anno, ProgressivoPratica);
}

namespace
{

// The recordset must stand on a row: LeggiTestata tests eof() before calling.
DatiTestata testataDa(const dao::Recordset &rs)
{
    DatiTestata t;
    t.Numero = qint32(dao::nzLong(rs.Fields(QStringLiteral("Numero"))));
    t.Anno = qint16(dao::nzLong(rs.Fields(QStringLiteral("Anno"))));
    t.ProgressivoPratica = qint16(dao::nzLong(rs.Fields(QStringLiteral("ProgressivoPratica"))));
    t.Creditore = dao::nzString(rs.Fields(QStringLiteral("Creditore")));
    t.Debitore = dao::nzString(rs.Fields(QStringLiteral("Debitore")));
    t.Causale = dao::nzString(rs.Fields(QStringLiteral("Causale")));
    t.Euro = dao::nzBool(rs.Fields(QStringLiteral("Euro")));
    t.CalcoloTassoUsura = dao::nzBool(rs.Fields(QStringLiteral("CalcoloTassoUsura")));
    t.ChiaveRiga = dao::nzString(rs.Fields(QStringLiteral("Chiave")));
    return t;
}

NumeroPratica numeroDi(const DatiTestata &t)
{
    return {t.Numero, t.Anno, t.ProgressivoPratica};
}

dao::Params parti(const NumeroPratica &n)
{
    // The order is that of the placeholders in condizioneNumero: year, number, progressive. Change
    // both together, or the year would be compared with the number.
    return {Variant::integer(n.anno), Variant(qint64(n.numero)), Variant::integer(n.progressivo)};
}

const QString condizioneNumero = QStringLiteral("Anno = ? AND Numero = ? AND ProgressivoPratica = ?");

// Every row of `tabella` under `chiaveOrigine`, read whole before any write.
QList<QList<QPair<QString, Variant>>> RigheFiglie(dao::Database &db, const QString &tabella,
                                                  const QString &chiaveOrigine)
{
    QList<QList<QPair<QString, Variant>>> righe;
    // The table name becomes part of the SQL text, so it must be a name fixed by the program; the
    // key is bound.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Chiave = ?;").arg(tabella),
                               dao::RecordsetType::ForwardOnly, {Variant(chiaveOrigine)});
    const QStringList nomi = rs->fieldNames();
    while (!rs->eof()) {
        QList<QPair<QString, Variant>> r;
        // Values are taken by position and stored with their column name, so that CopiaFiglie can
        // write them back by name.
        for (int i = 0; i < nomi.size(); ++i)
            r << qMakePair(nomi[i], rs->Fields(i));
        righe << r;
        rs->MoveNext();
    }
    return righe;
}

void CopiaFiglie(dao::Database &db, const QString &tabella, const QString &chiaveOrigine,
                 const QString &chiaveNuova)
{
    // The copies go into the same table the originals come from. Reading everything first keeps
    // the loop from meeting rows it has just added.
    const auto righe = RigheFiglie(db, tabella, chiaveOrigine);
    if (righe.isEmpty())
        return;
    const bool scaglioni = tabella == QLatin1String("Scaglioni");
    auto rs = db.OpenRecordset(tabella, dao::RecordsetType::Table);
    for (const auto &riga : righe) {
        rs->AddNew();
        // The key is replaced and, in Scaglioni, the identifier too; other columns pass unchanged.
        // ProssimoID is asked again for each row, after the previous Update, so if the highest
        // identifier is 7, two copied bands get 8 and 9.
        for (const auto &[nome, valore] : riga) {
            if (nome.compare(QLatin1String("Chiave"), Qt::CaseInsensitive) == 0)
                rs->SetField(nome, Variant(chiaveNuova));
            else if (scaglioni && nome.compare(QLatin1String("IDScaglione"), Qt::CaseInsensitive) == 0)
                rs->SetField(nome, Variant(qint64(ProssimoID(db, tabella, QStringLiteral("IDScaglione")))));
            else
                rs->SetField(nome, valore);
        }
        rs->Update();
    }
}

} // namespace

std::optional<DatiTestata> LeggiTestata(dao::Database &db, const QString &riferimento)
{
    // The reference may name no case, or the row may be missing when it is read; both end in
    // nothing.
    const std::optional<NumeroPratica> n = PraticaDelRiferimento(db, riferimento);
    if (!n)
        return std::nullopt;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Dati WHERE ") + condizioneNumero + QStringLiteral(";"),
                               dao::RecordsetType::Snapshot, parti(*n));
    if (rs->eof())
        return std::nullopt;
    return testataDa(*rs);
}

bool PraticaEsistente(dao::Database &db, qint32 numero, qint16 anno)
{
    // Looks in `Dati` alone, so a closed case with this number and year does not count.
    return ContaRecord(db, QStringLiteral("Dati"), QStringLiteral("Anno = ? And Numero = ?"),
                       {Variant::integer(anno), Variant(qint64(numero))}) > 0;
}

bool ChiaveEsistente(dao::Database &db, qint32 numero, qint16 anno, qint16 progressivo)
{
    // A key held by a closed case does not make this true; the writers deal with that case through
    // LiberaChiave.
    return ContaRecord(db, QStringLiteral("Dati"),
                       QStringLiteral("Anno = ? And Numero = ? And ProgressivoPratica = ?"),
                       {Variant::integer(anno), Variant(qint64(numero)), Variant::integer(progressivo)}) > 0;
}

qint16 PrimoProgressivo(dao::Database &db, qint32 numero, qint16 anno)
{
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT Min(ProgressivoPratica) AS Primo FROM Dati WHERE Numero = ? And Anno = ?;"),
        dao::RecordsetType::Snapshot, {Variant(qint64(numero)), Variant::integer(anno)});
    // Min over no rows still returns one row, holding Null, which becomes 0.
    return rs->eof() ? 0 : qint16(dao::nzLong(rs->Fields(0)));
}

PropostaNumero ProponiNumeroPratica(dao::Database &db, int annoCorrente)
{
    PropostaNumero p;
    p.Anno = qint16(annoCorrente);
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT Anno, Numero FROM Dati ORDER BY Anno DESC, Numero DESC;"),
                         dao::RecordsetType::Snapshot);
    // The first row has the latest year, so `annoCorrente` counts just for an empty `Dati`. With
    // 2023/41 as the newest case and `annoCorrente` 2024, the proposal stays in 2023.
    if (!rs->eof())
        p.Anno = qint16(dao::nzLong(rs->Fields(QStringLiteral("Anno"))));
    // The next number of that year whose key nothing holds: a closed case
    // keeps its own, and the rows of a case whose row was lost are never met
    // by a number the program proposes.
    p.Numero = NuovoNumeroLibero(db, p.Anno).numero;
    return p;
}

std::optional<DatiTestata> PropostaDuplicazione(dao::Database &db, const QString &chiaveOrigine,
                                                bool nuovoNumero, int annoCorrente)
{
    const auto origine = LeggiTestata(db, chiaveOrigine);
    if (!origine)
        return std::nullopt;
    // Fields not set below keep their defaults: the debtor stays empty in both branches, the
    // creditor with a new number. `ChiaveRiga` stays empty too, since no row exists yet for the
    // copy.
    DatiTestata t;
    t.Causale = origine->Causale;
    t.Euro = origine->Euro; // the copied amounts keep the source's currency
    t.CalcoloTassoUsura = origine->CalcoloTassoUsura;
    if (nuovoNumero) {
        const PropostaNumero p = ProponiNumeroPratica(db, annoCorrente);
        t.Numero = p.Numero;
        t.Anno = p.Anno;
        t.ProgressivoPratica = 1;
    } else {
        t.Numero = origine->Numero;
        t.Anno = origine->Anno;
        // Highest progressive + 1: a count + 1 could meet a progressive still in use.
        auto rs = db.OpenRecordset(
            QStringLiteral(
                "SELECT Max(ProgressivoPratica) AS Ultimo FROM Dati WHERE Numero = ? And Anno = ?;"),
            dao::RecordsetType::Snapshot, {Variant(qint64(t.Numero)), Variant::integer(t.Anno)});
        // Progressives 1, 2 and 5 give 6. With no rows Max is Null, read as 0, and the result is
        // 1. The search below stops at 9999, the largest value the four digits of the key can
        // hold.
        t.ProgressivoPratica = qint16(rs->eof() ? 1 : dao::nzLong(rs->Fields(0)) + 1);
        // Past a progressive whose key a closed case or rows of no case hold.
        while (t.ProgressivoPratica < 9999 && !ChiaveLibera(db, t.Chiave()))
            ++t.ProgressivoPratica;
        t.Creditore = origine->Creditore;
    }
    return t;
}

EsitoScrittura InserisciNuovaPratica(dao::Database &db, const DatiTestata &testata, const QDateTime &ora)
{
    DatiTestata t = testata;
    // Forced whatever the caller passed, so that the check, the key and the literal 1 in the
    // INSERT agree.
    t.ProgressivoPratica = 1;
    if (ChiaveEsistente(db, t.Numero, t.Anno, 1))
        return EsitoScrittura::GiaInserita;
    dao::TransactionGuard tx;
    // Must come before the INSERT, or the new case would share its key with the closed one's rows.
    // Being inside the transaction, the move is undone if the INSERT fails.
    LiberaChiave(db, t.Chiave());
    PuntoDiGuasto(QStringLiteral("Nuova"));
    // Columns not listed, CalcoloTassoUsura among them, take the defaults of the table.
    db.Execute(
        QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Debitore, "
                       "Causale, Euro, UltimaModifica) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?);"),
        {Variant::integer(t.Anno), Variant(qint64(t.Numero)), Variant(t.Chiave()), Variant(t.Creditore),
         Variant(t.Debitore), Variant(t.Causale), Variant(t.Euro), Variant(ora)});
    tx.commit();
    return EsitoScrittura::Scritta;
}

EsitoScrittura AggiornaTestata(dao::Database &db, const QString &riferimento, const DatiTestata &testata,
                               const QDateTime &ora)
{
    // The header as stored serves twice: to tell whether anything changed, and to give the number
    // of the row to update. CalcoloTassoUsura is neither compared nor written here.
    const auto prima = LeggiTestata(db, riferimento);
    if (!prima)
        return EsitoScrittura::NonTrovata;
    // Confirming the header unchanged (every opening of a case passes
    // through it) is no change: the case list's "Ultimo aggiornamento" and
    // the restore's "which copy is newer" keep the time of the last save.
    if (prima->Creditore == testata.Creditore && prima->Debitore == testata.Debitore &&
        prima->Causale == testata.Causale && prima->Euro == testata.Euro)
        return EsitoScrittura::Scritta;
    // While another case carries its key, the case is changed on no road:
    // refused, naming both, as its save is.
    ChiaveDaScrivere(db, numeroDi(*prima), ScritturaPratica::Modificare);
    dao::TransactionGuard tx;
    dao::Params p{Variant(testata.Creditore), Variant(testata.Debitore), Variant(testata.Causale),
                  Variant(testata.Euro), Variant(ora)};
    // Appended last because the three placeholders of the WHERE follow the five of the SET.
    p << parti(numeroDi(*prima));
    // By the row's own number: the one case the user changed.
    const long n = db.Execute(QStringLiteral("UPDATE Dati SET Creditore = ?, Debitore = ?, Causale = ?, Euro = ?, "
                                             "UltimaModifica = ? WHERE ") +
                                  condizioneNumero + QStringLiteral(";"),
                              p);
    // The row can have gone since it was read; returning before the commit leaves nothing written.
    if (n == 0)
        return EsitoScrittura::NonTrovata;
    tx.commit();
    return EsitoScrittura::Scritta;
}

EsitoScrittura DuplicaPratica(dao::Database &db, const QString &riferimentoOrigine, const DatiTestata &nuova,
                              const QDateTime &ora)
{
    // The target is checked first: when its number is taken the result is GiaInserita, even if the
    // source is missing too.
    if (ChiaveEsistente(db, nuova.Numero, nuova.Anno, nuova.ProgressivoPratica))
        return EsitoScrittura::GiaInserita;
    const QString chiaveNuova = nuova.Chiave();
    // The number finds the source's row in `Dati`; the key obtained from it below finds the rows
    // in the other tables.
    const std::optional<NumeroPratica> numeroOrigine = PraticaDelRiferimento(db, riferimentoOrigine);
    if (!numeroOrigine)
        return EsitoScrittura::NonTrovata;
    // The rows copied are those of the key the source's row carries: never
    // while another case carries it too, whose rows they may be.
    const QString chiaveOrigine = ChiaveDaScrivere(db, *numeroOrigine, ScritturaPratica::Duplicare);

    // Opened after the checks, so a refusal by ChiaveDaScrivere happens before any write begins.
    dao::TransactionGuard tx;
    {
        // Both recordsets go out of scope with this block, before the other tables are copied.
        auto origine =
            db.OpenRecordset(QStringLiteral("SELECT * FROM Dati WHERE ") + condizioneNumero + QStringLiteral(";"),
                             dao::RecordsetType::Snapshot, parti(*numeroOrigine));
        if (origine->eof())
            return EsitoScrittura::NonTrovata;
        // Clears the new key before anything is stored under it; otherwise the copied rows would
        // mix with those of a closed case.
        LiberaChiave(db, chiaveNuova);

        // Every column of the source row is carried over, the answers the
        // later releases added included; the header comes from the window.
        const QSet<QString> testata = {QStringLiteral("anno"),
                                       QStringLiteral("numero"),
                                       QStringLiteral("progressivopratica"),
                                       QStringLiteral("chiave"),
                                       QStringLiteral("creditore"),
                                       QStringLiteral("debitore"),
                                       QStringLiteral("causale"),
                                       QStringLiteral("euro"),
                                       QStringLiteral("ultimamodifica"),
                                       QStringLiteral("calcolotassousura")};
        auto dati = db.OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Table);
        dati->AddNew();
        dati->SetField(QStringLiteral("Numero"), Variant(qint64(nuova.Numero)));
        dati->SetField(QStringLiteral("Anno"), Variant::integer(nuova.Anno));
        dati->SetField(QStringLiteral("ProgressivoPratica"), Variant::integer(nuova.ProgressivoPratica));
        dati->SetField(QStringLiteral("Chiave"), Variant(chiaveNuova));
        dati->SetField(QStringLiteral("Creditore"), Variant(nuova.Creditore));
        dati->SetField(QStringLiteral("Debitore"), Variant(nuova.Debitore));
        dati->SetField(QStringLiteral("Causale"), Variant(nuova.Causale));
        // Taken from the source row, not from `nuova`, whose flag is ignored; Null becomes False.
        dati->SetField(QStringLiteral("CalcoloTassoUsura"),
                       Variant(dao::nzBool(origine->Fields(QStringLiteral("CalcoloTassoUsura")))));
        dati->SetField(QStringLiteral("Euro"), Variant(nuova.Euro));
        dati->SetField(QStringLiteral("UltimaModifica"), Variant(ora));
        // Names are compared in lower case against the set above. Each name in that set has its
        // own SetField before this loop; a name added there without one would leave its column
        // unfilled in the copy.
        for (int i = 0; i < origine->fieldCount(); ++i) {
            const QString nome = origine->fieldName(i);
            if (!testata.contains(nome.toLower()))
                dati->SetField(nome, origine->Fields(i));
        }
        dati->Update();
    }
    // These points carry the name of the table just written, so a handler can stop the copy after
    // any of the four tables.
    PuntoDiGuasto(QStringLiteral("Dati"));
    // The source's stored key is used, not one made from its number, because its rows lie under
    // the key its own row carries.
    CopiaFiglie(db, QStringLiteral("RaccoltaInformazioni"), chiaveOrigine, chiaveNuova);
    PuntoDiGuasto(QStringLiteral("RaccoltaInformazioni"));
    CopiaFiglie(db, QStringLiteral("ScalTot"), chiaveOrigine, chiaveNuova);
    PuntoDiGuasto(QStringLiteral("ScalTot"));
    CopiaFiglie(db, QStringLiteral("Scaglioni"), chiaveOrigine, chiaveNuova);
    PuntoDiGuasto(QStringLiteral("Scaglioni"));
    tx.commit();
    return EsitoScrittura::Scritta;
}

void RiportaInPraticaCorrente(const DatiTestata &t)
{
    PraticaCorrente.Numero = t.Numero;
    PraticaCorrente.Anno = t.Anno;
    PraticaCorrente.ProgressivoPratica = t.ProgressivoPratica;
    // Rows in the other tables are found by the stored key, so that one wins when it was read. A
    // header typed in the window has none and uses the key made from its number.
    PraticaCorrente.Chiave = t.ChiaveRiga.isEmpty() ? t.Chiave() : t.ChiaveRiga;
    PraticaCorrente.Creditore = t.Creditore;
    PraticaCorrente.Debitore = t.Debitore;
    PraticaCorrente.Causale = t.Causale;
    PraticaCorrente.CalcoloTassoUsura = t.CalcoloTassoUsura;
}

} // namespace gestione
