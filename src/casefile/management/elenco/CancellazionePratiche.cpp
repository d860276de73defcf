#include "casefile/management/elenco/CancellazionePratiche.h"

#include "casefile/management/elenco/GuastiSimulati.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/DaoError.h"

using dao::Variant;

namespace gestione
{

QString ParteChiave::Chiave() const
{
    return ChiavePratica(Numero, Anno, ProgressivoPratica);
}

QString DomandaCancellazione(int n)
{
    if (n == 1)
        return QStringLiteral("Si conferma la cancellazione della pratica selezionata?");
    return QStringLiteral("Si conferma la cancellazione delle %1 pratiche selezionate?").arg(n);
}

namespace
{

dao::Params parti(const ParteChiave &p)
{
    return {Variant(qint64(p.Numero)), Variant::integer(p.Anno), Variant::integer(p.ProgressivoPratica)};
}

const QString condizioneParti = QStringLiteral("Numero = ? And Anno = ? And ProgressivoPratica = ?");

} // namespace

void CancellaPratiche(dao::Database &db, const QList<ParteChiave> &pratiche)
{
    dao::TransactionGuard tx;
    for (const ParteChiave &p : pratiche) {
        // Its rows are those of the key its own row carries, and only while
        // no other case carries it (the guard of every write by key).
        const NumeroPratica numero{p.Numero, p.Anno, p.ProgressivoPratica};
        const std::optional<QString> letta = ChiaveInArchivio(db, numero);
        if (!letta)
            continue; // gone already: nothing of another case is touched
        const QString chiave = ChiaveDaScrivere(db, numero, ScritturaPratica::Cancellare);
        db.Execute(QStringLiteral("DELETE FROM Dati WHERE ") + condizioneParti + QStringLiteral(";"),
                   parti(p));
        // A closed case under the same key (an archive of an earlier
        // release) keeps the rows: they may be its own.
        if (ContaRecord(db, QStringLiteral("PraticheEsaurite"), QStringLiteral("Chiave = ?"), {Variant(chiave)}) ==
            0) {
            CancellaRigheFiglie(db, chiave, [](const QString &tabella) { PuntoDiGuasto(tabella); });
        }
        PuntoDiGuasto(QStringLiteral("Cancellata ") + p.Chiave());
    }
    tx.commit();
}

void ChiudiPratiche(dao::Database &db, const QList<ParteChiave> &pratiche)
{
    // By name: a positional copy would put values into the wrong columns of
    // an archive whose two tables grew their fields in a different order.
    QStringList colonne;
    const dao::TableDef esaurite = db.tableDef(QStringLiteral("PraticheEsaurite"));
    for (const dao::FieldDef &f : db.tableDef(QStringLiteral("Dati")).fields) {
        bool trovato = false;
        for (const dao::FieldDef &e : esaurite.fields)
            trovato = trovato || e.name.compare(f.name, Qt::CaseInsensitive) == 0;
        if (!trovato)
            throw dao::DaoError(
                dao::err::ItemNotFound,
                QStringLiteral("La tabella PraticheEsaurite non ha il campo %1: nessuna pratica "
                               "è stata eliminata.")
                    .arg(f.name));
        colonne << QStringLiteral("[") + f.name + QStringLiteral("]");
    }
    const QString elenco = colonne.join(QStringLiteral(", "));

    // A closed case keeps its rows under its key: while another case carries
    // the same key, whose they are would be lost to both.
    for (const ParteChiave &p : pratiche) {
        const NumeroPratica numero{p.Numero, p.Anno, p.ProgressivoPratica};
        if (ChiaveInArchivio(db, numero))
            ChiaveDaScrivere(db, numero, ScritturaPratica::Chiudere);
    }

    dao::TransactionGuard tx;
    for (const ParteChiave &p : pratiche) {
        db.Execute(
            QStringLiteral("INSERT INTO PraticheEsaurite (%1) SELECT %1 FROM Dati WHERE ").arg(elenco) +
                condizioneParti + QStringLiteral(";"),
            parti(p));
        PuntoDiGuasto(QStringLiteral("Copiata ") + p.Chiave());
        db.Execute(QStringLiteral("DELETE FROM Dati WHERE ") + condizioneParti + QStringLiteral(";"),
                   parti(p));
        PuntoDiGuasto(QStringLiteral("Chiusa ") + p.Chiave());
    }
    tx.commit();
}

} // namespace gestione
