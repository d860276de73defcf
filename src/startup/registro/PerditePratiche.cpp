#include "startup/registro/PerditePratiche.h"
#include "startup/registro/PraticheChiuse.h"
#include "startup/registro/RigheSenzaPratica.h"
#include "startup/registro/ScaglioniAltrui.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <optional>

using namespace registro;

QString NumeroDaChiave(const QString &chiave)
{
    // Numero (7) + Anno (4) + ProgressivoPratica (4).
    bool n = false, a = false, p = false;
    const qint32 numero = chiave.left(7).toInt(&n);
    const qint16 anno = qint16(chiave.mid(7, 4).toInt(&a));
    const qint16 progressivo = qint16(chiave.mid(11, 4).toInt(&p));
    if (!n || !a || !p)
        return chiave.trimmed();
    return NumeroPraticaVisualizzato(numero, anno, progressivo);
}

bool PerditaPratica::movimenti() const
{
    return tabella.compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0;
}

QString PerditaPratica::testo(const QString &numero) const
{
    return QStringLiteral("pratica %1: %2").arg(numero.isEmpty() ? NumeroDaChiave(chiave) : numero, fatto());
}

namespace
{

// "1 movimento e 2 scaglioni", "3 righe": rows of a case's tables, by table.
QString righeDiTabelle(const QHash<QString, qint64> &righe, qint64 &tutte)
{
    QStringList parti;
    tutte = 0;
    const auto conta = [&](qint64 n, const char *uno, const char *molti) {
        if (n > 0)
            parti << (n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(uno))
                             : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(molti)));
        tutte += n;
    };
    qint64 movimenti = 0, bande = 0, altre = 0;
    for (auto it = righe.cbegin(); it != righe.cend(); ++it) {
        if (it.key().compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0)
            movimenti += *it;
        else if (it.key().compare(QLatin1String("Scaglioni"), Qt::CaseInsensitive) == 0 ||
                 it.key().compare(QLatin1String("TassiDebitori"), Qt::CaseInsensitive) == 0)
            bande += *it;
        else
            altre += *it;
    }
    conta(movimenti, "movimento", "movimenti");
    conta(bande, "scaglione", "scaglioni");
    conta(altre, "riga", "righe");
    return parti.join(QStringLiteral(" e "));
}

} // namespace

QString PerditaPratica::fatto() const
{
    if (senzaDati && assente) {
        qint64 tutte = 0;
        const QString righe = righeDiTabelle(orfani, tutte);
        return QStringLiteral("non c'è una pratica con questo numero, ma %1 %2 la sua chiave (%3): %4")
            .arg(righe, tutte == 1 ? QStringLiteral("ha") : QStringLiteral("hanno"),
                 forseChiusa ? QStringLiteral("di una pratica chiusa, o cambiata da un guasto")
                             : QStringLiteral("forse cambiata da un guasto"),
                 tutte == 1 ? QStringLiteral("non è legato a nessuna pratica")
                            : QStringLiteral("non sono legati a nessuna pratica"));
    }
    if (senzaDati && datiConAltraChiave) {
        const bool bande = orfani.value(QStringLiteral("Scaglioni")) + orfani.value(QStringLiteral("TassiDebitori")) > 0;
        const bool conMovimenti = orfani.isEmpty() || orfani.value(QStringLiteral("ScalTot")) > 0;
        return (conMovimenti && bande ? QStringLiteral("i movimenti e gli scaglioni")
                : bande               ? QStringLiteral("gli scaglioni")
                                      : QStringLiteral("i movimenti")) +
               QStringLiteral(" con la chiave del suo numero non sono legati ai dati della pratica, che hanno "
                              "un'altra chiave");
    }
    if (senzaDati)
        return QStringLiteral("i dati della pratica non si sono potuti leggere");
    if (inPiu > 0) {
        const qint64 conto = letti - inPiu;
        QString t = QStringLiteral("ha %1 movimenti, ma ne conta %2").arg(letti).arg(conto);
        const QString da = altra.isEmpty() ? QString() : QStringLiteral("della pratica ") + NumeroDaChiave(altra);
        const QString data = dataAltrui.toString(QStringLiteral("dd/MM/yyyy"));
        if (dataAltrui.isValid() && !da.isEmpty())
            return t + QStringLiteral(": il movimento del %1, fuori delle sue date, è forse %2").arg(data, da);
        if (dataAltrui.isValid())
            return t + QStringLiteral(": il movimento del %1 è fuori delle sue date").arg(data);
        if (!da.isEmpty())
            return t + (inPiu == 1 ? QStringLiteral(": uno di essi è forse %1") : QStringLiteral(": alcuni di essi sono forse %1"))
                           .arg(da);
        return t;
    }
    // Rows under a key no case carries that may be its own: "può essere suo
    // anche lo scaglione con la chiave della pratica 3/2021", "tra i suoi
    // c'è un movimento con una chiave guasta".
    QString altrui;
    if (altrove > 0) {
        const bool banda = !movimenti();
        const QString chiave = sotto.isEmpty() ? QStringLiteral("una chiave guasta")
                                               : QStringLiteral("la chiave della pratica %1").arg(NumeroDaChiave(sotto));
        const QString uno = banda ? QStringLiteral("scaglione") : QStringLiteral("movimento");
        const QString molti = banda ? QStringLiteral("scaglioni") : QStringLiteral("movimenti");
        if (traISuoi)
            altrui = altrove == 1 ? QStringLiteral("tra i suoi c'è %1 %2 con %3")
                                        .arg(banda ? QStringLiteral("uno") : QStringLiteral("un"), uno, chiave)
                                  : QStringLiteral("tra i suoi ci sono %1 %2 con %3").arg(altrove).arg(molti, chiave);
        else
            altrui = altrove == 1
                         ? QStringLiteral("può essere suo anche %1 %2 con %3")
                               .arg(banda ? QStringLiteral("lo") : QStringLiteral("il"), uno, chiave)
                         : QStringLiteral("possono essere suoi anche i %1 %2 con %3").arg(altrove).arg(molti, chiave);
    }
    const QString eAltrui = altrui.isEmpty() ? QString() : QStringLiteral("; ") + altrui;
    if (!movimenti()) {
        const QString recuperati = letti == 0   ? QStringLiteral("nessuno scaglione recuperato")
                                   : letti == 1 ? QStringLiteral("recuperato 1 scaglione")
                                                : QStringLiteral("recuperati %1 scaglioni").arg(letti);
        const QString persi =
            !nelleRighePerse    ? recuperati
            : letti == 0 && forse ? QStringLiteral("non ha scaglioni nella copia, ma può averne tra le righe che non si "
                                                   "sono potute leggere")
            : letti == 0          ? QStringLiteral("nessuno dei suoi scaglioni si è potuto leggere")
            : forse ? QStringLiteral("%1, altri possono essere tra le righe che non si sono potute leggere").arg(recuperati)
                    : QStringLiteral("%1, altri non si sono potuti leggere").arg(recuperati);
        const QString dubbio = dubbioScaglioni(altrove > 0 ? sotto : QString());
        if (senzaCreditore || senzaDebitore) {
            const QString senza =
                senzaCreditore && senzaDebitore
                    ? QStringLiteral("i tassi creditore e debitore vanno a scaglioni, ma nella copia non ne ha nessuno")
                    : QStringLiteral("il tasso %1 va a scaglioni, ma nella copia non ne ha nessuno")
                          .arg(senzaCreditore ? QStringLiteral("creditore") : QStringLiteral("debitore"));
            return QStringLiteral("%1 (tabella %2)").arg(letti == 0 ? senza : recuperati + QStringLiteral("; ") + senza,
                                                         tabella);
        }
        if (dubbio.isEmpty())
            return QStringLiteral("%1%2 (tabella %3)").arg(persi, eAltrui, tabella);
        // Named for its bands in doubt alone: what it holds, then the doubt.
        if (!nelleRighePerse && altrove == 0)
            return QStringLiteral("%1 (tabella %2)")
                .arg(sovrapposti > 0 || fuoriPosto > 0 ? dubbio : recuperati + QStringLiteral("; ") + dubbio, tabella);
        return QStringLiteral("%1%2; %3 (tabella %4)").arg(persi, eAltrui, dubbio, tabella);
    }
    return movimentiPersi() + eAltrui;
}

namespace
{

// "della pratica 3/2020", "di una delle pratiche 3/2020, 5/2020".
QString numeri(const QStringList &chiavi)
{
    QStringList n;
    for (const QString &k : chiavi)
        n << NumeroDaChiave(k);
    return n.size() == 1 ? QStringLiteral("della pratica %1").arg(n.first())
                         : QStringLiteral("di una delle pratiche %1").arg(n.join(QStringLiteral(", ")));
}

} // namespace

QString PerditaPratica::dubbioScaglioni(const QString &giaDetto) const
{
    const QString scaglioni = letti == 1 ? QStringLiteral("ha 1 scaglione") : QStringLiteral("ha %1 scaglioni").arg(letti);
    const QString diAltra = forseDi.isEmpty() ? QStringLiteral("di un'altra pratica") : numeri(forseDi);
    QStringList parti;
    if (sovrapposti > 0)
        parti << QStringLiteral("%1, %2 dei quali sugli stessi importi nello stesso periodo: uno di essi è forse %3")
                     .arg(scaglioni)
                     .arg(sovrapposti)
                     .arg(diAltra);
    else if (fuoriPosto > 0)
        parti << QStringLiteral("%1, non registrati tutti insieme come il programma li registra: %2 forse %3")
                     .arg(scaglioni,
                          fuoriPosto == 1 ? QStringLiteral("uno di essi è") : QStringLiteral("uno o più di essi sono"),
                          diAltra);
    else if (!forseDi.isEmpty())
        parti << QStringLiteral("uno dei suoi scaglioni è forse %1").arg(diAltra);
    QStringList altre;
    for (const QString &k : sottoAltre)
        if (giaDetto.isEmpty() || piega(k.trimmed()) != piega(giaDetto.trimmed()))
            altre << k;
    if (!altre.isEmpty())
        parti << QStringLiteral("uno dei suoi scaglioni può essere tra quelli %1").arg(numeri(altre));
    return parti.join(QStringLiteral("; "));
}

QString PerditaPratica::movimentiPersi() const
{
    if (!nelleRighePerse)
        return letti == 1 ? QStringLiteral("recuperato 1 movimento") : QStringLiteral("recuperati %1 movimenti").arg(letti);
    if (forse && mancanti < 0)
        return letti == 0 ? QStringLiteral("non ha movimenti nella copia, ma può averne tra le righe che non si sono "
                                           "potute leggere")
                          : QStringLiteral("recuperati %1 movimenti, altri possono essere tra le righe che non si sono "
                                           "potute leggere")
                                .arg(letti);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString guasto = contoDanneggiato
                               ? QStringLiteral("il conto dei suoi movimenti era danneggiato (vi si leggeva %1)")
                                     .arg(italiano.toString(*contoDanneggiato))
                               : QString();
    const QString movimentiLetti = letti == 1 ? QStringLiteral("1 movimento")
                                              : QStringLiteral("%1 movimenti").arg(italiano.toString(letti));
    // A damaged count beside cases that hold more movements than theirs:
    // what it lacks no count tells, and it may lie under their keys.
    if (contoDanneggiato && !sottoAltre.isEmpty())
        return guasto + QStringLiteral(": %1 %2, altri possono essere tra quelli %3")
                            .arg(letti == 1 ? QStringLiteral("recuperato") : QStringLiteral("recuperati"),
                                 movimentiLetti, numeri(sottoAltre));
    // A damaged count beside a case short of a movement only it could have
    // taken: what it holds of its own no count tells.
    if (contoDanneggiato && !forseDi.isEmpty())
        return guasto + QStringLiteral(": ha %1, uno dei quali può essere %2").arg(movimentiLetti, numeri(forseDi));
    // A case named for movements it lost is told so alone: that line already
    // says its count is no guide, and it gives no figure of it.
    if (contoDanneggiato && mancanti == 0)
        return guasto + (letti == 0   ? QStringLiteral(": non ha movimenti")
                         : letti == 1 ? QStringLiteral(": ora conta il suo unico movimento")
                                      : QStringLiteral(": ora conta i suoi %1").arg(movimentiLetti));
    if (mancanti > 0 && letti == 0)
        return mancanti == 1
                   ? QStringLiteral("il suo unico movimento non si è potuto leggere")
                   : QStringLiteral("nessuno dei suoi %1 movimenti si è potuto leggere").arg(mancanti);
    // Short by what a case whose count is damaged may hold.
    if (!contoDanneggiato && !sottoAltre.isEmpty())
        return (mancanti > 0 ? QStringLiteral("recuperati %1 movimenti su %2").arg(letti).arg(letti + mancanti)
                             : QStringLiteral("recuperati %1 movimenti").arg(letti)) +
               QStringLiteral(", quelli che mancano possono essere tra quelli ") + numeri(sottoAltre);
    if (mancanti > 0)
        return QStringLiteral("recuperati %1 movimenti su %2").arg(letti).arg(letti + mancanti);
    if (letti == 0)
        return QStringLiteral("nessuno dei suoi movimenti si è potuto leggere");
    return QStringLiteral("recuperati %1 movimenti, altri non si sono potuti leggere").arg(letti);
}

namespace
{

// A case whose rate goes by bands on a side of which the copy holds none of
// its bands: the data entry never saves a case so, and the band editor
// leaves it so only where the user then left the entry unfinished. Named as
// one that may have lost them, where no line tells of its bands already.
void latiSenzaBande(const Lettura &bande, const QMap<QString, Caso> &casi, PerditePratiche &esito)
{
    if (!bande.letta)
        return;
    QSet<QString> lati, nominate;
    for (const Banda &b : bande.bande)
        lati.insert(latoDi(b.k, b.debitore));
    for (const PerditaPratica &p : std::as_const(esito.pratiche))
        if (!p.senzaDati && !p.movimenti())
            nominate.insert(piega(p.chiave));
    for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
        if (nominate.contains(it.key()))
            continue;
        // Its bands under its key, or under the key its number makes, which
        // it comes in under. A copy that does not tell the sides says
        // nothing of the debtor's.
        const auto senza = [&](bool debitore) {
            return bande.vaAScaglioni(it.key(), debitore) && !lati.contains(latoDi(it.key(), debitore)) &&
                   (it->delNumero.isEmpty() || !lati.contains(latoDi(it->delNumero, debitore)));
        };
        const bool creditore = senza(false);
        const bool debitore = bande.conLati && senza(true);
        if (!creditore && !debitore)
            continue;
        PerditaPratica p;
        p.chiave = it->chiave;
        p.tabella = QStringLiteral("Scaglioni");
        p.letti = std::count_if(bande.bande.cbegin(), bande.bande.cend(), [&](const Banda &b) { return b.k == it.key(); });
        p.mancanti = -1;
        p.forse = true;
        p.nelleRighePerse = false;
        p.senzaCreditore = creditore;
        p.senzaDebitore = debitore;
        esito.pratiche << p;
    }
}

} // namespace

PerditePratiche PerditePerPratica(dao::Database &db, const QList<dao::LostRows> &perseLette,
                                  const QHash<QString, qint64> &attese, const QHash<QString, qint64> &alPiuLetti)
{
    PerditePratiche esito;
    // The movements a count claims and the pages belie bound the loss
    // (below); of the other tables they weigh as the rows their structures
    // say they hold.
    QHash<QString, qint64> tutteAttese = attese;
    qint64 movimentiAlPiu = 0;
    for (auto it = alPiuLetti.cbegin(); it != alPiuLetti.cend(); ++it) {
        if (eTabella(it.key(), "ScalTot"))
            movimentiAlPiu += *it;
        else if (*it > 0)
            tutteAttese[it.key()] += *it;
    }
    const QList<dao::LostRows> perse = conLePerditeSenzaPosto(db, perseLette, tutteAttese);

    // The movements each key holds in the copy.
    QHash<QString, qint64> letti;
    if (db.hasTable(QStringLiteral("ScalTot"))) {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM ScalTot GROUP BY Chiave"), dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            letti[piega(dao::nzString(rs->Fields(QStringLiteral("K"))))] +=
                rs->Fields(QStringLiteral("N")).toLong();
    }
    // Every case of the copy, with the count of movements its last save
    // stored; none where the copy keeps no count (0: an earlier release
    // kept none).
    QMap<QString, Caso> casi;
    // The keys the numbers of the rows read make: a case among them was read,
    // whatever key its row carries.
    QSet<QString> numeriLetti;
    // A row of Dati whose key is not its number's: a disk changed one of
    // them, and the movements of its case may lie under any key.
    bool conChiaveNonSua = false;
    if (db.hasTable(QStringLiteral("Dati"))) {
        const bool conConto = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Movimenti"));
        const bool conDate = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("DataInizio")) &&
                             EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("DataFine"));
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K, Anno AS A, Numero AS N, ProgressivoPratica AS P%1%2 "
                                                  "FROM Dati WHERE Chiave IS NOT NULL")
                                       .arg(conConto ? QStringLiteral(", Movimenti AS M") : QString(),
                                            conDate ? QStringLiteral(", DataInizio AS I, DataFine AS F") : QString()),
                                   dao::RecordsetType::Snapshot);
        const auto data = [&](const char *campo) {
            try {
                const dao::Variant v = rs->Fields(QString::fromLatin1(campo));
                return v.isNull() ? QDate() : v.toDateTime().date();
            } catch (const dao::DaoError &) {
                return QDate(); // a value that is no date says nothing
            }
        };
        for (; !rs->eof(); rs->MoveNext()) {
            Caso c;
            try {
                c.delNumero = piega(ChiavePratica(qint32(dao::nzLong(rs->Fields(QStringLiteral("N")))),
                                                  qint16(dao::nzLong(rs->Fields(QStringLiteral("A")))),
                                                  qint16(dao::nzLong(rs->Fields(QStringLiteral("P"))))));
                numeriLetti.insert(c.delNumero);
            } catch (const dao::DaoError &) {
                // A number that is no number makes no key.
            }
            c.chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
            if (c.chiave.trimmed().isEmpty()) {
                conChiaveNonSua = true;
                continue;
            }
            if (conConto)
                c.conto = ContoMovimentiLetto(rs->Fields(QStringLiteral("M")));
            if (conDate) {
                c.inizio = data("I");
                c.fine = data("F");
            }
            // Of two cases under one key (not yet given a key each), the
            // one whose number's key it is speaks for the movements of the key.
            const bool propria = ChiaveDelSuoNumero(rs->Fields(QStringLiteral("N")), rs->Fields(QStringLiteral("A")),
                                                    rs->Fields(QStringLiteral("P")), c.chiave);
            conChiaveNonSua = conChiaveNonSua || !propria;
            if (!casi.contains(piega(c.chiave)) || propria)
                casi.insert(piega(c.chiave), c);
        }
    }

    // The stretches of movements lost: how many rows in all, as the reader
    // counted them, or at most, where it did not: the gap between the row
    // ids on either side is no count (a deleted case or a later save leaves
    // ids no row holds; a gap of nothing is no stretch); and the cases
    // beside each: those a stretch lies within (`dentro`), and those beside
    // one that lies between two cases (`accanto`), which may or may not
    // have lost rows there.
    qint64 persi = 0;         // rows the reader counted
    qint64 alPiu = 0;         // and at most as many more, where it did not
    bool persiContati = true; // every stretch counted or bounded
    QSet<QString> dentro, accanto;
    bool datiPersi = false;
    bool ovunque = false; // movements lost where nothing shows where they lay
    QSet<QString> altre;
    for (const dao::LostRows &l : perse) {
        if (eTabella(l.table, "ScalTot")) {
            if (!trattoPerso(l))
                continue;
            esito.movimentiPersi = true;
            if (l.rows > 0)
                persi += l.rows;
            else if (tra(l) > 0)
                alPiu += tra(l);
            else
                persiContati = false;
            if (l.after <= 0 && l.before <= 0)
                ovunque = true;
            const auto [prima, dopo] = viciniDelTratto(db, QStringLiteral("ScalTot"), l);
            if (!prima.isEmpty() && prima == dopo) {
                dentro.insert(prima);
            } else {
                for (const QString &k : {prima, dopo})
                    if (!k.isEmpty())
                        accanto.insert(k);
            }
        } else if (eTabella(l.table, "Dati")) {
            datiPersi = true;
        } else {
            altre.insert(l.table);
        }
    }
    // Movements a count claims beyond what every page holds: at most as
    // many were lost, where nothing shows.
    if (movimentiAlPiu > 0 && db.hasTable(QStringLiteral("ScalTot"))) {
        esito.movimentiPersi = true;
        alPiu += movimentiAlPiu;
        ovunque = true;
    }

    // The rows a closed case left under its key (PraticheChiuse.h): the
    // program's own writing, weighed nowhere, unless a case short by its
    // count past what the copy explains without them joins them.
    const QList<QString> chiaviCasi = casi.keys();
    const QSet<QString> insiemeCasi(chiaviCasi.cbegin(), chiaviCasi.cend());
    bool esauriteIntere = true;
    for (const dao::LostRows &l : perse)
        esauriteIntere = esauriteIntere && !(eTabella(l.table, "PraticheEsaurite") && trattoPerso(l));
    // The copy's bands, read once for every judge of them.
    const Lettura bande = leggiBande(db);
    const PraticheChiuse praticheChiuse =
        chiaviDiPraticheChiuse(db, bande, insiemeCasi, numeriLetti, datiPersi || conChiaveNonSua, esauriteIntere);
    QSet<QString> chiuse = praticheChiuse.chiavi;

    // Each count judged against the rows (ContiMovimenti): a damaged one
    // is named, and weighs from here on as the movements its case holds.
    qint64 orfani = 0;
    const auto giudice = [&] {
        orfani = 0;
        for (auto it = letti.cbegin(); it != letti.cend(); ++it)
            if (!casi.contains(it.key()) && !chiuse.contains(it.key()))
                orfani += it.value();
        QList<std::pair<std::optional<qint64>, qint64>> conti;
        for (auto it = casi.cbegin(); it != casi.cend(); ++it)
            conti.append({it->conto, letti.value(it.key())});
        return ContiMovimenti(conti, MovimentiAltrove{persi, persiContati ? std::optional<qint64>(alPiu) : std::nullopt,
                                                      orfani, datiPersi});
    };
    esito.conti = giudice();
    const bool contiCorti = std::any_of(casi.cbegin(), casi.cend(), [&](const Caso &c) {
        const qint64 n = letti.value(piega(c.chiave));
        return c.conto && *c.conto > n && esito.conti.giudica(c.conto, n) == EsitoConto::Danneggiato;
    });
    // A case short by its count: its movements may lie under any of them.
    if (contiCorti && !praticheChiuse.conMovimenti.isEmpty()) {
        chiuse -= praticheChiuse.conMovimenti;
        esito.conti = giudice();
    }
    {
        for (auto it = casi.begin(); it != casi.end(); ++it) {
            const qint64 n = letti.value(it.key());
            switch (esito.conti.giudica(it->conto, n)) {
            case EsitoConto::Danneggiato:
                // Of a case without a movement it says nothing: they may all
                // lie in a stretch lost.
                it->forseCeduti = esito.conti.forseCeduti(it->conto, n);
                it->forseRicevuti = esito.conti.forseRicevuti(it->conto, n);
                it->danneggiato = it->conto;
                it->conto = n > 0 ? std::optional<qint64>(n) : std::nullopt;
                break;
            case EsitoConto::Giusto:
                it->conto = n; // a wrapped 16-bit count, given back
                break;
            case EsitoConto::Nessuno:
                it->conto.reset();
                break;
            case EsitoConto::Mancano:
                it->perUnGuasto = esito.conti.perUnGuasto(it->conto, n);
                break;
            case EsitoConto::InPiu:
                break;
            }
        }
    }

    // The counts hold when they add up: what the cases count beyond the
    // movements they hold is exactly what the copy lost (where a stretch was
    // not counted, every id of it held a row), and the movements whose key
    // is no case's (a key damaged in place). Movements of cases
    // whose row of Dati was lost count for those cases, not for the others.
    qint64 differenza = 0;
    bool ogniCasoContato = true;
    for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
        const qint64 n = letti.value(it.key());
        if (it->conto)
            differenza += *it->conto - n;
        else if (n > 0)
            ogniCasoContato = false;
    }
    const qint64 almeno = persi + (datiPersi ? 0 : orfani);
    const bool contiCerti = ogniCasoContato && persiContati && differenza == almeno + alPiu;
    // Short of adding up, the counts still agree with what was lost when
    // they claim no fewer rows than the reader counted lost, and no more
    // than the stretches could have held: a case whose count it holds whole
    // is then not named for lying beside a stretch. Where they disagree,
    // some count is wrong, and every case beside a stretch is named.
    const bool contiCoerenti =
        ogniCasoContato && differenza >= almeno && (!persiContati || differenza <= almeno + alPiu);

    for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
        const qint64 n = letti.value(it.key());
        // A count below the movements the case holds is no word to go by.
        const bool contoValido = it->conto && *it->conto >= n;
        const bool corto = contoValido && n < *it->conto;
        qint64 mancanti = 0;
        if (it->forseCeduti)
            mancanti = -1; // its count damaged, its movements may lie under another key
        else if (contiCerti && contoValido)
            mancanti = corto ? *it->conto - n : 0; // beside a stretch and whole: it lost nothing
        else if (corto || dentro.contains(it.key()) ||
                 ((!contoValido || !contiCoerenti) && accanto.contains(it.key())))
            mancanti = -1; // short, and the counts cannot be vouched for
        else if (esito.movimentiPersi && !contiCerti && !it->conto && n == 0)
            mancanti = -1; // no movement read and no count: they may all lie in a stretch lost
        // Without a count, movements lost where nothing shows may be its.
        const bool forse = mancanti == 0 && ovunque && !contiCerti && !it->conto;
        if (forse)
            mancanti = -1;
        if (mancanti == 0 && !it->danneggiato)
            continue;
        PerditaPratica p;
        p.chiave = it->chiave;
        p.letti = n;
        p.mancanti = mancanti;
        p.forse = forse;
        p.contoDanneggiato = it->danneggiato;
        esito.pratiche << p;
    }
    // A case that holds more movements than its count took some of another
    // case's: a key a disk changed into its own. It is named, and with it
    // the movement that lies outside its dates and the case short of
    // movements whose dates hold that movement (or, where no date tells,
    // the one case short of as many).
    {
        // A case named for movements lost is named already: its count is
        // no guide where rows were lost around it.
        QSet<QString> giaNominate;
        for (const PerditaPratica &p : std::as_const(esito.pratiche))
            giaNominate.insert(piega(p.chiave));
        QList<QString> corti;
        // The keys that hold movements whose owner the copy does not tell.
        QStringList conAltrui;
        for (auto it = letti.cbegin(); it != letti.cend(); ++it)
            if (!casi.contains(it.key()) && !chiuse.contains(it.key()) && it.value() > 0)
                conAltrui << it.key();
        for (auto it = casi.cbegin(); it != casi.cend(); ++it)
            if ((it->conto && letti.value(it.key()) < *it->conto) || it->forseCeduti)
                corti << it.key();
        for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
            const qint64 n = letti.value(it.key());
            if (!it->conto || n <= *it->conto || giaNominate.contains(it.key()))
                continue;
            PerditaPratica p;
            p.chiave = it->chiave;
            p.letti = n;
            p.mancanti = 0;
            p.inPiu = n - *it->conto;
            const auto dentro = [](const Caso &c, const QDate &d) {
                return c.inizio.isValid() && c.fine.isValid() && d >= c.inizio && d <= c.fine;
            };
            QList<QDate> fuori;
            if (it->inizio.isValid() && it->fine.isValid()) {
                auto rs = db.OpenRecordset(QStringLiteral("SELECT Data FROM ScalTot WHERE Chiave = ? ORDER BY Data"),
                                           dao::RecordsetType::Snapshot, dao::Params{dao::Variant(it->chiave)});
                for (; !rs->eof(); rs->MoveNext()) {
                    const dao::Variant v = rs->Fields(0);
                    if (v.isNull() || v.type() != dao::VarType::Date)
                        continue;
                    const QDate d = v.toDateTime().date();
                    if (!dentro(*it, d))
                        fuori << d;
                }
            }
            if (fuori.size() == 1 || (fuori.size() == p.inPiu && p.inPiu == 1))
                p.dataAltrui = fuori.first();
            QStringList da;
            for (const QString &k : std::as_const(corti)) {
                const Caso &c = casi[k];
                // What a damaged count lacks is not known: any number.
                const qint64 manca = c.forseCeduti ? p.inPiu : *c.conto - letti.value(k);
                if (p.dataAltrui.isValid() ? dentro(c, p.dataAltrui) && manca >= p.inPiu : manca == p.inPiu)
                    da << c.chiave;
            }
            if (da.size() == 1)
                p.altra = da.first();
            esito.pratiche << p;
            conAltrui << it->chiave;
        }
        // A case whose damaged count no longer tells what it lacks may have
        // given those movements (ContiMovimenti::forseCeduti).
        std::sort(conAltrui.begin(), conAltrui.end());
        // A case short of a movement only a damaged count could have taken,
        // and the cases whose damaged count may hold it.
        QStringList corte, guaste;
        for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
            if (it->perUnGuasto)
                corte << it->chiave;
            if (it->forseRicevuti)
                guaste << it->chiave;
        }
        for (PerditaPratica &p : esito.pratiche) {
            const Caso c = casi.value(piega(p.chiave));
            if (p.contoDanneggiato && c.forseCeduti)
                p.sottoAltre = conAltrui;
            if (p.contoDanneggiato && c.forseRicevuti)
                p.forseDi = corte;
            if (c.perUnGuasto)
                p.sottoAltre = guaste;
        }
    }
    // The cases that lost bands come before those without Dati; they are
    // weighed once the bands under a key of no case are known.
    const qsizetype primaDeiSenzaDati = esito.pratiche.size();

    // Every row of the other tables under a key no row of Dati carries.
    std::optional<qint64> datiMancanti = 0; // rows of Dati lost, where every stretch counts them
    for (const dao::LostRows &l : perse)
        if (eTabella(l.table, "Dati") && trattoPerso(l))
            datiMancanti = l.rows > 0 && datiMancanti ? std::optional<qint64>(*datiMancanti + l.rows) : std::nullopt;
    // A stretch that does not count its rows is bounded by the table's own
    // count: no more cases were lost than it holds beyond those read. A key
    // of a number past that bound is a key a disk changed, not a case.
    const bool datiContatiDaiTratti = datiMancanti.has_value();
    if (!datiMancanti && db.hasTable(QStringLiteral("Dati")))
        for (auto it = tutteAttese.cbegin(); it != tutteAttese.cend(); ++it)
            if (eTabella(it.key(), "Dati"))
                datiMancanti = std::max<qint64>(*it - ContaRecord(db, QStringLiteral("Dati")), 0);
    QSet<QString> proprietarie;
    QHash<QString, QSet<QString>> diNessuno;
    const int nominate = righeSenzaPratica(db, insiemeCasi, numeriLetti, chiuse,
                                           datiPersi ? datiMancanti : std::optional<qint64>(0), esito, proprietarie,
                                           diNessuno);
    // A key of no case the program writes may be a closed case's, where the
    // copy does not hold them.
    if (!praticheChiuse.note)
        for (PerditaPratica &p : esito.pratiche)
            p.forseChiusa = p.assente && ChiaveDelProgramma(p.chiave);
    // Only the stretches' own count tells how many cases lost every row:
    // the table's count, a bound above, would tell more than were lost.
    if (datiPersi && datiContatiDaiTratti && datiMancanti) {
        const qint64 conRighe = std::count_if(esito.pratiche.cbegin(), esito.pratiche.cend(),
                                              [](const PerditaPratica &p) { return p.senzaDati; });
        esito.casiSenzaRighe = std::max<qint64>(*datiMancanti - conRighe, 0);
    }
    {
        QList<PerditaPratica> bande;
        for (const QString &t : {QStringLiteral("Scaglioni"), QStringLiteral("TassiDebitori")})
            bande << perditeScaglioni(db, t, perse, diNessuno.value(t));
        for (qsizetype i = 0; i < bande.size(); ++i)
            esito.pratiche.insert(primaDeiSenzaDati + i, bande[i]);
    }
    if (datiPersi && nominate == 0)
        altre.insert(QStringLiteral("Dati"));
    // The cases those rows may be of, beside them or under a key one
    // character away: named as ones that may have lost them, but a case
    // whose own count says it holds every movement.
    QSet<QString> contate;
    for (auto it = casi.cbegin(); it != casi.cend(); ++it)
        if (it->conto && *it->conto == letti.value(it.key()))
            contate.insert(it.key());
    chiDiRigheSenzaPratica(db, casi, contate, proprietarie, chiuse, praticheChiuse.continuano, praticheChiuse.altrui,
                           esito);
    // The bands that cannot all be their case's: a key a disk turned into
    // another case's that the copy holds.
    bool bandeDanneggiate = esito.senzaPratica.value(QStringLiteral("Scaglioni")) > 0 || !praticheChiuse.altrui.isEmpty();
    for (const dao::LostRows &l : perse)
        bandeDanneggiate = bandeDanneggiate || (eTabella(l.table, "Scaglioni") && trattoPerso(l));
    scaglioniAltrui(db, bande, casi, numeriLetti, bandeDanneggiate, chiuse, esito);
    latiSenzaBande(bande, casi, esito);
    esito.tabelle = QStringList(altre.cbegin(), altre.cend());
    esito.tabelle.sort();
    return esito;
}
