/*
 * Reads the Euribor fixings into text rows, works out which maturities a case may choose,
 * translates a case's stored options to list positions and back, and builds the lists of rates and
 * indices to view. Positions tie these parts together: the maturity lists, the table columns and
 * the option lists are addressed by index, so a change of order in one affects the others. The two
 * option lists are built once, on first use, and then shared by reference.
 */
#include "tables/logica/TabelleEuribor.h"

#include "common/core/Format.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/OpzioniEuribor.h"
#include "tables/logica/TabelleIndici.h"

#include <stdexcept>

namespace tabelle
{

namespace
{

// Same order as ScadenzeEuribor: position 3 is "1mese" here and "1 mese" there.
// ScadenzeEuriborOfferte pairs them by index and CaricaEuribor fills its cells in this order under
// those headings, so an entry moved in one list must be moved in the other.
const char *const kColonne[15] = {"1settimana", "2settimane", "3settimane", "1mese",  "2mesi",
                                  "3mesi",      "4mesi",      "5mesi",      "6mesi",  "7mesi",
                                  "8mesi",      "9mesi",      "10mesi",     "11mesi", "12mesi"};

// Gives the first entry that begins with `testo`, so a shortened text still finds its item, but an
// ambiguous one takes the earliest: "1" gives "1 settimana", not "1 mese".
int cercaInizio(const QStringList &voci, const QString &testo)
{
    for (int i = 0; i < voci.size(); ++i)
        if (voci[i].left(testo.size()).toUpper() == testo.toUpper())
            return i;
    return -1;
}

} // namespace

QStringList IntestazioniEuribor()
{
    QStringList h{QStringLiteral("Data")};
    h << ScadenzeEuribor();
    return h;
}

QStringList AnniEuribor(const QDate &oggi)
{
    QStringList a;
    for (int y = 1998; y <= oggi.year(); ++y)
        a << QString::number(y);
    return a;
}

QList<QStringList> CaricaEuribor(dao::Database &db, int giorni, int anno)
{
    // The number becomes part of the table name in the SQL text, so anything but the two known
    // bases is refused before the query is built.
    if (giorni != 360 && giorni != 365)
        throw std::invalid_argument("base di giorni non valida");
    const QString tabella = QStringLiteral("Tas_Euribor%1").arg(giorni);
    // A range on the date keeps the primary index in use: the same rows as Year(Data) = anno.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabella +
                                   QStringLiteral(" WHERE Data >= ? And Data < ? ORDER BY Data;"),
                               dao::RecordsetType::ForwardOnly,
                               {dao::Variant(QDate(anno, 1, 1)), dao::Variant(QDate(anno + 1, 1, 1))});
    QList<QStringList> righe;
    for (; !rs->eof(); rs->MoveNext()) {
        QStringList r{Format(rs->Fields(QStringLiteral("Data")), QStringLiteral("dd-mm-yyyy"))};
        for (const char *c : kColonne)
            r << Format(rs->Fields(QString::fromLatin1(c)), QStringLiteral("##0.000"));
        righe << r;
    }
    return righe;
}

QStringList ScadenzeEuribor()
{
    return {QStringLiteral("1 settimana"), QStringLiteral("2 settimane"), QStringLiteral("3 settimane"),
            QStringLiteral("1 mese"),      QStringLiteral("2 mesi"),      QStringLiteral("3 mesi"),
            QStringLiteral("4 mesi"),      QStringLiteral("5 mesi"),      QStringLiteral("6 mesi"),
            QStringLiteral("7 mesi"),      QStringLiteral("8 mesi"),      QStringLiteral("9 mesi"),
            QStringLiteral("10 mesi"),     QStringLiteral("11 mesi"),     QStringLiteral("12 mesi")};
}

QList<ScadenzaOfferta> ScadenzeEuriborOfferte(dao::Database &db, const QDate &data)
{
    const QStringList scadenze = ScadenzeEuribor();
    QList<ScadenzaOfferta> offerte;
    QDate ultima;
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Max(Data) FROM Tas_Euribor360;"),
                                   dao::RecordsetType::Snapshot);
        // Max over an empty table still returns one row, holding Null, so the end-of-rows test
        // alone would not be enough; `ultima` then stays invalid.
        if (!rs->eof() && !rs->Fields(0).isNull())
            ultima = rs->Fields(0).toDate();
    }
    // A date after the latest fixing looks at the month before that fixing:
    // a maturity still published then is offered, as the months after the
    // latest fixing take that fixing.
    const QDate giorno = !data.isValid() || (ultima.isValid() && data > ultima) ? ultima : data;
    for (int i = 0; i < scadenze.size(); ++i) {
        ScadenzaOfferta o;
        o.scadenza = scadenze[i];
        o.testo = scadenze[i];
        // Both names come from the fixed list above.
        const QString colonna = QString::fromLatin1(kColonne[i]);
        // Without a start date and without any fixing `giorno` is invalid: the query is skipped
        // and the maturity keeps its default, offered.
        if (giorno.isValid()) {
            // Both ends count: for 15-03-2019 the fixings from 15-02-2019 to 15-03-2019 are looked
            // at, and one non-null value is enough.
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Max(Data) FROM Tas_Euribor360 WHERE [%1] Is Not Null "
                                                      "And Data <= ? And Data >= ?;")
                                           .arg(colonna),
                                       dao::RecordsetType::Snapshot,
                                       {dao::Variant(giorno), dao::Variant(giorno.addMonths(-1))});
            o.offerta = !rs->eof() && !rs->Fields(0).isNull();
        }
        QDate ultimoFixing;
        {
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT Max(Data) FROM Tas_Euribor360 WHERE [%1] Is Not Null;").arg(colonna),
                dao::RecordsetType::Snapshot);
            if (!rs->eof() && !rs->Fields(0).isNull())
                ultimoFixing = rs->Fields(0).toDate();
        }
        // The end of publication is tested first, since it is stated for an offered maturity too:
        // with a last fixing on 30-11-2018 and later days in the table, a case starting on
        // 15-12-2018 still finds that fixing within its month and is offered the maturity with the
        // mark.
        if (const std::optional<QDate> fine = UltimaPubblicazioneEuribor(ultimoFixing, ultima))
            o.testo += QStringLiteral(" (non più pubblicato dopo il %1)").arg(Format(*fine, QStringLiteral("dd-mm-yyyy")));
        else if (!o.offerta)
            o.testo += QStringLiteral(" (nessuna quotazione nel mese precedente)");
        offerte << o;
    }
    return offerte;
}

QStringList RegoleDataEuribor()
{
    return {QStringLiteral("1° giorno di ogni mese"), QStringLiteral("Ultimo giorno di ogni mese"),
            QStringLiteral("Media mensile mese per mese"),
            QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott")};
}

SelezioneEuribor SelezioneDaOpzioni(const RecordOpzioniEuribor &r)
{
    SelezioneEuribor s;
    s.scadenza = r.Colonna.isEmpty() ? 0 : cercaInizio(ScadenzeEuribor(), r.Colonna);
    s.regola = r.Frequenza.isEmpty() ? 0 : cercaInizio(RegoleDataEuribor(), r.Frequenza);
    s.giorni360 = r.Giorni.isEmpty() || r.Giorni == QLatin1String("360");
    return s;
}

void ApplicaSelezione(const SelezioneEuribor &s, RecordOpzioniEuribor &r)
{
    const QStringList sc = ScadenzeEuribor();
    const QStringList re = RegoleDataEuribor();
    // A position outside the list, -1 included, is stored as empty text, and SelezioneDaOpzioni
    // reads empty text back as position 0, so a missing choice does not survive a round trip as
    // -1.
    r.Colonna = s.scadenza >= 0 && s.scadenza < sc.size() ? sc[s.scadenza] : QString();
    r.Frequenza = s.regola >= 0 && s.regola < re.size() ? re[s.regola] : QString();
    r.Giorni = s.giorni360 ? QStringLiteral("360") : QStringLiteral("365");
}

const QList<OpzioneTasso> &OpzioniTassoDaVisualizzare()
{
    // The rates by code, the Euribor once a day basis, then the user's bands
    // of either side.
    static const QList<OpzioneTasso> o = [] {
        QList<OpzioneTasso> r;
        for (const TassoCatalogo &t : CatalogoTassi()) {
            const QString testo = QString::fromUtf8(t.testoVisualizzazione);
            if (t.codice == CodiceTasso::Euribor) {
                for (GiorniEuribor g : {GiorniEuribor::Giorni360, GiorniEuribor::Giorni365})
                    r << OpzioneTasso{testo + QStringLiteral(" a ") + TestoGiorniEuribor(g) + QStringLiteral(" giorni"),
                                      {Destinazione::Euribor, t.codice, g, false}};
            } else {
                r << OpzioneTasso{testo, {Destinazione::Tasso, t.codice, GiorniEuribor::Giorni360, false}};
            }
        }
        // For the bands the rate code and the day basis only fill their fields; the side is what
        // counts, creditor first. With one entry per rate, one more for the Euribor and these two,
        // the length must agree with NumeroOpzioniTasso.
        for (bool debitore : {false, true})
            r << OpzioneTasso{QStringLiteral("Tasso %1 variabile a scaglioni indicati dall'utente")
                                  .arg(debitore ? QStringLiteral("debitore") : QStringLiteral("creditore")),
                              {Destinazione::Scaglioni, CodiceTasso::Legale, GiorniEuribor::Giorni360, debitore}};
        return r;
    }();
    return o;
}

SceltaTasso SceltaDaOpzioneTasso(int opzione)
{
    const QList<OpzioneTasso> &o = OpzioniTassoDaVisualizzare();
    if (opzione < 0 || opzione >= o.size())
        throw std::invalid_argument("opzione di tasso non valida");
    return o[opzione].scelta;
}

const QList<OpzioneIndice> &OpzioniIndiceDaVisualizzare()
{
    // The series in the order of the viewer's tabs, each under its name.
    static const QList<OpzioneIndice> o = [] {
        QList<OpzioneIndice> r;
        // The size before the append is the option's place, counted from 0, so it equals the
        // position in the list.
        for (const SchedaIndice &s : SchedeIndici())
            r << OpzioneIndice{int(r.size()), ConAcceleratore(s.didascalia, SerieIndiceDi(s.codice).tastoOpzione),
                               s.codice};
        return r;
    }();
    return o;
}

std::optional<CodiceSerie> CodiceDaOpzioneIndice(int opzione)
{
    for (const OpzioneIndice &o : OpzioniIndiceDaVisualizzare())
        if (o.opzione == opzione)
            return o.codice;
    return std::nullopt;
}

} // namespace tabelle
