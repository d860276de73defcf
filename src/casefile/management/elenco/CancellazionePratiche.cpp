#include "casefile/management/elenco/CancellazionePratiche.h"

#include "casefile/management/elenco/GuastiSimulati.h"
#include "casefile/record/RecordPratica.h"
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
        const Variant chiave(p.Chiave());
        db.Execute(QStringLiteral("DELETE FROM Dati WHERE ") + condizioneParti + QStringLiteral(";"),
                   parti(p));
        db.Execute(QStringLiteral("DELETE FROM ScalTot WHERE Chiave = ?;"), {chiave});
        PuntoDiGuasto(QStringLiteral("ScalTot"));
        db.Execute(QStringLiteral("DELETE FROM RaccoltaInformazioni WHERE Chiave = ?;"), {chiave});
        db.Execute(QStringLiteral("DELETE FROM Scaglioni WHERE Chiave = ?;"), {chiave});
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
