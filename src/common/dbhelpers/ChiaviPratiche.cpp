/*
 * Resolves cases of Dati by number or key, refuses writes by key while two cases share that key,
 * and frees a key before another case takes it. Rows of the child tables are tied to a case by key
 * alone, so the guard looks at Dati before a write, and the giver moves or deletes what still sits
 * under a key. The functions keep no state and query the archive at each call. None opens a
 * transaction, so changes that span several tables hold together only inside the caller's.
 */
#include "common/dbhelpers/ChiaviPratiche.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

using dao::Variant;

namespace
{

// The table is looked for first, so tableDef is not asked about one the archive lacks. Callers
// skip a table that fails this test, or count it as holding nothing.
bool conChiave(dao::Database &db, const QString &tabella)
{
    return db.hasTable(tabella) && db.tableDef(tabella).hasField(QStringLiteral("Chiave"));
}

bool tiene(dao::Database &db, const QString &tabella, const QString &chiave)
{
    return conChiave(db, tabella) &&
           ContaRecord(db, tabella, QStringLiteral("Chiave = ?"), {Variant(chiave)}) > 0;
}

QString numero(const NumeroPratica &n)
{
    return NumeroPraticaVisualizzato(n.numero, n.anno, n.progressivo);
}

// The order follows the placeholders of the query in ChiaveInArchivio (year, number, progressive),
// not the order of the fields in NumeroPratica.
dao::Params parti(const NumeroPratica &n)
{
    return {Variant::integer(n.anno), Variant(qint64(n.numero)), Variant::integer(n.progressivo)};
}

} // namespace

const QStringList &TabelleFigliePratica()
{
    static const QStringList t = {QStringLiteral("ScalTot"), QStringLiteral("Scaglioni"), TabellaTestiPratica,
                                  TabellaScaglioniPrecedenti};
    return t;
}

void CancellaRigheFiglie(dao::Database &db, const QString &chiave, const std::function<void(const QString &)> &dopo)
{
    for (const QString &tabella : TabelleFigliePratica()) {
        // This is the one table that may be absent: it is then passed over and not reported to
        // dopo. The others go to the DELETE unchecked.
        if (tabella == TabellaScaglioniPrecedenti && !conChiave(db, tabella))
            continue;
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE Chiave = ?;").arg(tabella), {Variant(chiave)});
        if (dopo)
            dopo(tabella);
    }
}

bool ChiaveDelSuoNumero(const dao::Variant &numero, const dao::Variant &anno, const dao::Variant &progressivo,
                        const QString &chiave)
{
    try {
        return ChiavePratica(qint32(dao::nzLong(numero)), qint16(dao::nzLong(anno)), qint16(dao::nzLong(progressivo)))
                   .compare(chiave.trimmed(), Qt::CaseInsensitive) == 0;
    } catch (const dao::DaoError &) {
        return false; // a number that is no number: no key is made of it
    }
}

// ---------------------------------------------------------------------------

std::optional<QString> ChiaveInArchivio(dao::Database &db, const NumeroPratica &n)
{
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT Chiave FROM Dati WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ?;"),
        dao::RecordsetType::Snapshot, parti(n));
    if (rs->eof())
        return std::nullopt;
    // The key comes back as the row carries it, even where its number would make another; nothing
    // is returned only when the row itself is missing.
    return dao::nzString(rs->Fields(0));
}

std::optional<NumeroPratica> PraticaDelRiferimento(dao::Database &db, const QString &riferimento)
{
    // The number is tried before the stored text: 000000420240001 means number 4, year 2024,
    // progressive 1, and finds that row even if it carries another key. When no row has that
    // number, the same text is still searched as a stored key below.
    if (const std::optional<NumeroPratica> n = NumeroDellaChiave(riferimento); n && ChiaveInArchivio(db, *n))
        return n;
    // A key of another make (written by other hands, or by a disk): the one
    // row that carries it.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Anno, Numero, ProgressivoPratica FROM Dati WHERE Chiave = ?;"),
                               dao::RecordsetType::Snapshot, {Variant(riferimento)});
    if (rs->eof())
        return std::nullopt;
    const NumeroPratica n{qint32(dao::nzLong(rs->Fields(1))), qint16(dao::nzLong(rs->Fields(0))),
                          qint16(dao::nzLong(rs->Fields(2)))};
    // The case was read before this step because moving on changes the current row; the move
    // serves only to see whether a second row carries the key.
    rs->MoveNext();
    if (!rs->eof())
        return std::nullopt; // two cases: the reference says which of them
    return n;
}

QList<NumeroPratica> AltreConLaChiave(dao::Database &db, const QString &chiave,
                                      const std::optional<NumeroPratica> &esclusa)
{
    QList<NumeroPratica> altre;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Anno, Numero, ProgressivoPratica FROM Dati WHERE Chiave = ? "
                                              "ORDER BY Anno, Numero, ProgressivoPratica;"),
                               dao::RecordsetType::Snapshot, {Variant(chiave)});
    for (; !rs->eof(); rs->MoveNext()) {
        const NumeroPratica n{qint32(dao::nzLong(rs->Fields(1))), qint16(dao::nzLong(rs->Fields(0))),
                              qint16(dao::nzLong(rs->Fields(2)))};
        // Without esclusa no row is left out, which ControllaChiaveSola needs to count the holders
        // of a key.
        if (!esclusa || !(n == *esclusa))
            altre << n;
    }
    return altre;
}

// ---------------------------------------------------------------------------
// The guard

QString TestoChiaveCondivisa(const NumeroPratica &pratica, const QList<NumeroPratica> &altre, ScritturaPratica s)
{
    QStringList nomi;
    for (const NumeroPratica &a : altre)
        nomi << numero(a);
    // The last name is set apart so that the list reads "A, B e C"; a single name stands alone,
    // without the conjunction.
    QString ultima = nomi.isEmpty() ? QString() : nomi.takeLast();
    const QString elenco = nomi.isEmpty() ? ultima : nomi.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
    QString cosa;
    // There is no default: a new kind of write needs its own phrase here, with %1 for the case, or
    // the message would begin at the colon.
    switch (s) {
    case ScritturaPratica::Registrare:
        cosa = QStringLiteral("La pratica %1 non si può registrare");
        break;
    case ScritturaPratica::Modificare:
        cosa = QStringLiteral("I dati della pratica %1 non si possono modificare");
        break;
    case ScritturaPratica::Duplicare:
        cosa = QStringLiteral("La pratica %1 non si può duplicare");
        break;
    case ScritturaPratica::Chiudere:
        cosa = QStringLiteral("La pratica %1 non si può chiudere");
        break;
    case ScritturaPratica::Cancellare:
        cosa = QStringLiteral("La pratica %1 non si può cancellare");
        break;
    case ScritturaPratica::Scaglioni:
        cosa = QStringLiteral("Gli scaglioni della pratica %1 non si possono registrare");
        break;
    case ScritturaPratica::Eliminare:
        cosa = QStringLiteral("La pratica %1 non si può eliminare");
        break;
    }
    // The number goes into the first phrase before the two are joined, so its %1 does not mix with
    // the markers of the second. One other case makes two in all, hence the singular and
    // "entrambe".
    return cosa.arg(numero(pratica)) +
           QStringLiteral(": ha la stessa chiave %1 %2, e i movimenti, gli scaglioni e i testi salvati con quella "
                          "chiave sono di %3. Al prossimo avvio il programma propone di dare a ciascuna la sua "
                          "chiave.")
               .arg(altre.size() == 1 ? QStringLiteral("della pratica") : QStringLiteral("delle pratiche"), elenco,
                    altre.size() == 1 ? QStringLiteral("entrambe") : QStringLiteral("tutte"));
}

ScritturaRifiutata::ScritturaRifiutata(const NumeroPratica &pratica, const QList<NumeroPratica> &altre,
                                 ScritturaPratica scrittura)
    : dao::DaoError(dao::err::DuplicateKey, TestoChiaveCondivisa(pratica, altre, scrittura)),
      m_pratica(pratica),
      m_altre(altre)
{
}

// Callers must write under the key returned here, not one computed from the number: the child rows
// lie under the key stored in Dati, and the two can differ.
QString ChiaveDaScrivere(dao::Database &db, const NumeroPratica &n, ScritturaPratica scrittura)
{
    const std::optional<QString> chiave = ChiaveInArchivio(db, n);
    if (!chiave)
        throw dao::DaoError(dao::err::NoCurrentRecord,
                            QStringLiteral("La pratica %1 non esiste nell'archivio.").arg(numero(n)));
    if (const QList<NumeroPratica> altre = AltreConLaChiave(db, *chiave, n); !altre.isEmpty())
        throw ScritturaRifiutata(n, altre, scrittura);
    return *chiave;
}

void ControllaChiaveSola(dao::Database &db, const QString &chiave, ScritturaPratica scrittura)
{
    QList<NumeroPratica> tutte = AltreConLaChiave(db, chiave);
    // A key carried by one case, or by none, passes.
    if (tutte.size() < 2)
        return;
    // The case whose number's key it is speaks first.
    NumeroPratica prima = tutte.first();
    // If no holder's number makes the key, the first by year, number and progressive stays.
    for (const NumeroPratica &n : std::as_const(tutte))
        if (RegolaChiavi::piega(ChiavePratica(n.numero, n.anno, n.progressivo)) == RegolaChiavi::piega(chiave))
            prima = n;
    tutte.removeOne(prima);
    throw ScritturaRifiutata(prima, tutte, scrittura);
}

// ---------------------------------------------------------------------------
// The giver

QString ChiaveEsaurita(qint64 contatore)
{
    // The zeros matter beyond looks: 1 gives E00000000000001, and at equal width the order of the
    // texts is the order of the counters, on which Max(Chiave) in SpostaPraticaChiusa depends.
    return PrefissoChiaveEsaurita + QString::number(contatore).rightJustified(14, QLatin1Char('0'));
}

bool ChiaveDiPraticaChiusa(const QString &chiave)
{
    const QString k = chiave.trimmed();
    if (k.size() != 15 || !k.startsWith(PrefissoChiaveEsaurita, Qt::CaseInsensitive))
        return false;
    // isDigit also accepts the digits of other scripts; the second test keeps to 0 through 9.
    for (qsizetype i = 1; i < k.size(); ++i)
        if (!k[i].isDigit() || k[i].unicode() > '9')
            return false;
    return k.mid(1).toLongLong() > 0;
}

bool ChiaveDelProgramma(const QString &chiave)
{
    return NumeroDellaChiave(chiave).has_value() || ChiaveDiPraticaChiusa(chiave);
}

bool SpostaPraticaChiusa(dao::Database &db, const QString &chiave)
{
    if (!tiene(db, QStringLiteral("PraticheEsaurite"), chiave))
        return false;
    // The keys that begin with the letter, as a stretch of the index of the
    // keys: searched, not read whole.
    const QString dopo = QString(QChar(PrefissoChiaveEsaurita.at(0).unicode() + 1));
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT Max(Chiave) AS Ultima FROM PraticheEsaurite "
                                        "WHERE Chiave >= ? AND Chiave < ?;"),
                         dao::RecordsetType::Snapshot, {Variant(PrefissoChiaveEsaurita), Variant(dopo)});
    // With E00000000000007 as the highest, dropping the letter leaves 7 and the new key ends in 8.
    // A text that gives no number counts as 0, so the series starts at 1.
    const qint64 ultima = rs->eof() ? 0 : dao::nzString(rs->Fields(0)).mid(1).toLongLong();
    rs->Close();
    const QString nuova = ChiaveEsaurita(ultima + 1);
    // The closed case and its child rows take the same new key; stopping between two tables would
    // part them.
    for (const QString &tabella : QStringList{QStringLiteral("PraticheEsaurite")} + TabelleFigliePratica())
        if (conChiave(db, tabella))
            db.Execute(QStringLiteral("UPDATE %1 SET Chiave = ? WHERE Chiave = ?;").arg(tabella),
                       {Variant(nuova), Variant(chiave)});
    return true;
}

void LiberaChiave(dao::Database &db, const QString &chiave)
{
    // Once the closed case has moved, its rows are no longer under the key, so the deletion below
    // is only for rows found without one. Dati is not consulted here: the caller must know that no
    // case there still owns them.
    if (SpostaPraticaChiusa(db, chiave))
        return;
    for (const QString &tabella : TabelleFigliePratica())
        if (conChiave(db, tabella))
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE Chiave = ?;").arg(tabella), {Variant(chiave)});
}

bool ChiaveLibera(dao::Database &db, const QString &chiave)
{
    for (const QString &tabella : QStringList{QStringLiteral("Dati"), QStringLiteral("PraticheEsaurite")} +
                                      TabelleFigliePratica())
        if (tiene(db, tabella, chiave))
            return false;
    return true;
}

bool PrendiChiaveDelNumero(dao::Database &db, const QString &chiave)
{
    if (tiene(db, QStringLiteral("Dati"), chiave))
        return false;
    // The result does not matter: with or without a closed case, the key is free for the case.
    // Unlike LiberaChiave, rows left under it are kept.
    SpostaPraticaChiusa(db, chiave);
    return true;
}

NumeroPratica NuovoNumeroLibero(dao::Database &db, qint16 anno, qint32 dopo, const QSet<QString> &prenotate)
{
    qint32 ultimo = dopo;
    {
        // The block releases the recordset before the loop starts its own queries.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Max(Numero) AS M FROM Dati WHERE Anno = ?;"),
                                   dao::RecordsetType::Snapshot, {Variant::integer(anno)});
        if (!rs->eof())
            ultimo = std::max(ultimo, qint32(dao::nzLong(rs->Fields(0))));
    }
    // With 12 the highest number of the year and dopo 20, the first candidate is 21; if a closed
    // case or leftover rows hold its key, 22 is tried. Nothing is reserved in the archive, so a
    // caller that asks again before writing must add the key, folded by piega, to prenotate or
    // raise dopo, or it gets the same number.
    for (;;) {
        const NumeroPratica n{++ultimo, anno, 1};
        const QString chiave = ChiavePratica(n.numero, n.anno, n.progressivo);
        if (!prenotate.contains(RegolaChiavi::piega(chiave)) && ChiaveLibera(db, chiave))
            return n;
    }
}
