/*
 * Edits the tiered bands of one side, creditor or debtor, of a case. Carica reads them into the
 * summary `righe`, the entry fields and the four `fasce` hold one period at a time, Prosegui turns
 * those fields into summary rows, and Termina replaces the stored bands with the summary in one
 * transaction. Only the first row of a period carries its dates; the blank dates of the following
 * rows are what marks them as part of it, and editing, deleting and saving all rely on that.
 * Amounts sit in the summary as text in the currency of their row and are parsed back when needed.
 */
#include "casefile/entry/EditorScaglioni.h"

#include "casefile/record/MovimentiScal.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValutaScaglione.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QDate>

namespace entry
{

namespace
{
const QString CR = QStringLiteral("\r");

QString testoData(const QDate &d)
{
    return Format(d, QStringLiteral("dd-mm-yyyy"));
}

// A stored date, or none where the band holds none.
QDate dataDi(const dao::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QDate() : v.toDate();
}

} // namespace

ServiziScaglioni::~ServiziScaglioni() = default;
void ServiziScaglioni::MsgAttenzione(const QString &) {}
// With this default answer Cancella and CancellaTutto delete nothing, and ConvalidaAl pulls a late
// end date back to the end of the case.
bool ServiziScaglioni::Domanda(const QString &)
{
    return false;
}
void ServiziScaglioni::CorrezioneDataFinale(const QString &) {}

EditorScaglioni::EditorScaglioni(ServiziScaglioni &servizi, const QString &chiave, bool debitore)
    : m_servizi(servizi), m_chiave(chiave), m_debitore(debitore)
{
}

QString EditorScaglioni::importo(double v, bool inEuro) const
{
    return importo(v, inEuro ? QStringLiteral("E") : QStringLiteral("L"));
}

QString EditorScaglioni::importo(double v, const QString &valuta) const
{
    // A band of no known currency shows its bound as stored, to the cent.
    if (valuta.isEmpty())
        return TestoImporto(v, true);
    // leggiImporto strips exactly this marker, full stop and space, so the two must change
    // together.
    return marca(valuta == QLatin1String("E")) + QStringLiteral(". ") + TestoImporto(v, valuta == QLatin1String("E"));
}

// The inverse of importo. With no currency the prefix is empty and the whole text is parsed; a
// text that lacks the expected prefix is parsed as it stands.
double EditorScaglioni::leggiImporto(const QString &testo, const QString &valuta) const
{
    const QString prefisso = valuta.isEmpty() ? QString() : marca(valuta == QLatin1String("E")) + QStringLiteral(". ");
    QString t = testo;
    if (t.startsWith(prefisso))
        t = t.mid(prefisso.size());
    return ValoreCurrency(t);
}

void EditorScaglioni::Carica()
{
    righe.clear();
    if (dbArchivio && ContaRecord(*dbArchivio, QStringLiteral("Scaglioni"),
                                  QStringLiteral("Chiave = ? And TassoDebitore = ?"),
                                  {dao::Variant(m_chiave), dao::Variant(m_debitore)}) > 0) {
        // The order by start date keeps the bands of a period next to each other, which the
        // grouping by `inizioPrecedente` below depends on.
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM Scaglioni WHERE Chiave = ? and TassoDebitore = ? "
                           "ORDER BY DataInizio, DataFine, IDScaglione;"),
            dao::RecordsetType::ForwardOnly, {dao::Variant(m_chiave), dao::Variant(m_debitore)});
        // A band whose Valuta is empty or no currency (a restored copy a disk
        // damaged) takes the currency its bounds or its case tell
        // (ValutaScaglione), and none where nothing tells: its bounds are
        // then shown and kept as they are, never converted.
        const dao::Variant euroPratica = CercaValore(*dbArchivio, QStringLiteral("Dati"), QStringLiteral("Euro"),
                                                     QStringLiteral("Chiave"), dao::Variant(m_chiave));
        QString inizioPrecedente;
        for (; !rs->eof(); rs->MoveNext()) {
            RigaScaglione r;
            // The Euro field of the case counts only when it really is a Boolean; otherwise an
            // empty value is passed, so that it tells nothing.
            const QString valuta = ValutaScaglione(
                {rs->Fields(QStringLiteral("Valuta")), rs->Fields(QStringLiteral("ImportoMinimo")),
                 rs->Fields(QStringLiteral("ImportoMassimo")), rs->Fields(QStringLiteral("ImportoMinimoE")),
                 rs->Fields(QStringLiteral("ImportoMassimoE"))},
                euroPratica.type() == dao::VarType::Boolean ? euroPratica : dao::Variant());
            r.id = QString::number(rs->Fields(QStringLiteral("IDScaglione")).toLong());
            const QString dal = testoData(dataDi(rs->Fields(QStringLiteral("DataInizio"))));
            // Bands starting 01-01-2000, 01-01-2000 and 01-07-2000 give dates to the first and
            // third rows and leave the second blank, as a further band of the first period.
            if (righe.isEmpty() || dal != inizioPrecedente) {
                r.dal = dal;
                r.al = testoData(dataDi(rs->Fields(QStringLiteral("DataFine"))));
            }
            inizioPrecedente = dal;
            r.minimo = importo(dao::nzDouble(rs->Fields(QStringLiteral("ImportoMinimo"))), valuta);
            r.massimo = importo(dao::nzDouble(rs->Fields(QStringLiteral("ImportoMassimo"))), valuta);
            r.tasso = Format(dao::nzDouble(rs->Fields(QStringLiteral("Tasso"))), QStringLiteral("##0.00"));
            r.valuta = valuta;
            // Only a band of unknown currency needs its euro bounds kept, since Termina works them
            // out again for the others. A missing bound stays distinct from 0 and is written back
            // as missing.
            if (valuta.isEmpty()) {
                const auto euroDi = [&](const char *campo) {
                    const dao::Variant v = rs->Fields(QString::fromLatin1(campo));
                    return v.isNull() || v.isEmpty() ? std::nullopt : std::optional<double>(dao::nzDouble(v));
                };
                r.minimoE = euroDi("ImportoMinimoE");
                r.massimoE = euroDi("ImportoMassimoE");
            }
            righe << r;
        }
    }
    txtDal = prossimoInizio();
    const QDate dal = LeggiDataCampo(txtDal).data;
    // A new period that starts before 2001 is proposed in lire, a later one, or one without a
    // readable start, in euro. If the last stored period ends on 31-12-2000, the next starts on
    // 01-01-2001 and is in euro. This comes before Annulla, which reads `euro` to set the first
    // minimum.
    ClicValuta(!(dal.isValid() && dal < QDate(2001, 1, 1)));
    bNuovoPeriodo = true;
    Annulla();
}

// The day after the latest end date in the summary, wherever that row stands, because Prosegui
// appends an edited period at the end and the rows need not be in date order. Ends of 30-06-2003
// and 31-12-2001, in that order, give 01-07-2003. When no row has a readable end, the start of the
// case is proposed.
QString EditorScaglioni::prossimoInizio() const
{
    QDate ultima;
    for (const RigaScaglione &r : righe) {
        const QDate al = LeggiDataCampo(r.al).data;
        if (al.isValid() && (!ultima.isValid() || al > ultima))
            ultima = al;
    }
    if (!ultima.isValid())
        return dataInizioPratica;
    return testoData(ultima.addDays(1));
}

void EditorScaglioni::ClicValuta(bool inEuro)
{
    euro = inEuro;
    // Choosing a currency settles a pending question, so Modifica has to raise this flag after its
    // own call to this method, not before.
    valutaDaScegliere = false;
    // The limits typed so far become amounts of the new currency as they now show.
    for (Fascia &f : fasce) {
        f.minimo = ImportoNellaValuta(f.minimo, inEuro);
        f.massimo = ImportoNellaValuta(f.massimo, inEuro);
    }
    // The first band starts at the smallest unit of the currency, whatever the conversion made of
    // its old minimum.
    fasce[0].minimo = inEuro ? 0.01 : 1;
}

void EditorScaglioni::MassimoCambiato(int k)
{
    // The fourth band, index 3, has no following band whose minimum could be proposed.
    if (k < 0 || k > 2)
        return;
    const double massimo = fasce[size_t(k)].massimo;
    // The next band starts one unit above this maximum: 1000 euro proposes 1000.01, and 500000
    // lire proposes 500001.
    const double unita = euro ? 0.01 : 1;
    // An open-ended maximum (999.999.999.999,99 in euro, 1.000.000.000.000
    // in lire) proposes no next minimum.
    if (massimo > 0 && massimo < MASSIMO_APERTO)
        fasce[size_t(k + 1)].minimo = RoundHalfEven(fasce[size_t(k)].massimo, euro ? 2 : 0) + unita;
    else
        fasce[size_t(k + 1)].minimo = 0;
}

// Works as a switch: the first click leaves the band without an upper limit and closes the bands
// after it, the second click on the same band undoes the limit and enables all four again.
void EditorScaglioni::SenzaMassimo(int k)
{
    if (k < 0 || k > 3)
        return;
    Fascia &f = fasce[size_t(k)];
    if (!f.senzaMassimo) {
        f.senzaMassimo = true;
        // Neither value is below MASSIMO_APERTO, so MassimoCambiato recognises both as open-ended
        // and proposes no minimum after them.
        f.massimo = euro ? MASSIMO_APERTO : 1e12;
        // While one band is open-ended, the buttons of the others are off, so a second band cannot
        // be opened through them.
        for (int j = 0; j < k; ++j)
            fasce[size_t(j)].pulsanteAbilitato = false;
        // The later brackets lose their maximum, not their rate: a second
        // click gives them back as they were typed.
        for (int j = k + 1; j < 4; ++j) {
            fasce[size_t(j)].massimo = 0;
            fasce[size_t(j)].abilitata = false;
            fasce[size_t(j)].pulsanteAbilitato = false;
        }
        if (k < 3)
            fasce[size_t(k + 1)].minimo = 0;
    } else {
        f.senzaMassimo = false;
        // The maximum typed before the first click is not kept. Until a new one is entered,
        // FasceValide stops counting at this band.
        f.massimo = 0;
        for (int j = 0; j < 4; ++j) {
            fasce[size_t(j)].pulsanteAbilitato = true;
            fasce[size_t(j)].abilitata = true;
        }
    }
}

// Checks the end date and may rewrite it, in normal form or moved back to the end of the case. An
// empty date passes here; Prosegui is the one that refuses it.
bool EditorScaglioni::ConvalidaAl()
{
    if (DataVuota(txtAl))
        return true;
    const DataLetta letta = LeggiDataCampo(txtAl);
    if (!letta.valida()) {
        txtAl = MascheraDataVuota;
        m_servizi.MsgAttenzione(letta.esito == EsitoData::Inesistente
                                    ? MessaggioData(letta)
                                    : QStringLiteral("La data finale del periodo") + CR +
                                          QStringLiteral("non è una data valida"));
        return false;
    }
    txtAl = letta.testo;
    const QDate al = LeggiDataCampo(txtAl).data;
    const QDate finePratica = LeggiDataCampo(dataFinePratica).data;
    if (al.isValid() && finePratica.isValid() && al > finePratica) {
        const QString domanda =
            QStringLiteral("E' stata indicata come data finale dello") + CR +
            QStringLiteral("scaglione quella del ") + txtAl + QStringLiteral(", che è") + CR +
            QStringLiteral("posteriore a quella indicata come \"data finale\"") + CR +
            QStringLiteral("nella scheda di inserimento dei dati giuridici") + CR +
            QStringLiteral("della pratica.") + CR +
            QStringLiteral("Si vuole spostare in avanti la \"data finale\" della pratica?");
        if (m_servizi.Domanda(domanda))
            m_servizi.CorrezioneDataFinale(txtAl);
        else
            txtAl = dataFinePratica;
    }
    // The dates are read again because the answer above may have changed txtAl. With a start of
    // 01-07-2005, an end of 31-12-2005 and a case ending on 30-06-2005, answering no moves the end
    // before the start, and the period is refused. Equal dates pass as a period of one day.
    const QDate dal = LeggiDataCampo(txtDal).data;
    const QDate alFinale = LeggiDataCampo(txtAl).data;
    if (dal.isValid() && alFinale.isValid() && dal > alFinale) {
        m_servizi.MsgAttenzione(QStringLiteral("La data finale del periodo") + CR +
                                QStringLiteral("non può essere anteriore alla data iniziale"));
        return false;
    }
    return true;
}

// Counts the bands filled in without a gap from the first: each needs a positive maximum and rate,
// and a maximum above the previous one. Maxima of 1000, 5000, 4000 and 9000, all with rates, give
// 2, since counting stops at the third and the fourth is not looked at.
int EditorScaglioni::FasceValide() const
{
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        // In double precision: lire maxima of 100.000.000 and 100.000.004 are
        // one and the same single-precision number.
        const Fascia &f = fasce[size_t(k)];
        const bool conta =
            f.massimo > 0 && f.tasso > 0 && (k == 0 || f.massimo > fasce[size_t(k - 1)].massimo);
        if (!conta)
            break;
        ++n;
    }
    return n;
}

// Walks back from a row to the dated row that opens its period. `riga` must be a valid index of
// `righe`; the walk stops at row 0 in any case.
int EditorScaglioni::inizioPeriodo(int riga) const
{
    int i = riga;
    while (i > 0 && righe.at(i).dal.isEmpty())
        --i;
    return i;
}

// The last row of the period opened by `inizio`, which must be its dated row. A period spans at
// most four rows, one for each of the `fasce`. If rows 5 and 8 are dated and 6 and 7 blank, 5
// gives 7.
int EditorScaglioni::finePeriodo(int inizio) const
{
    int j = inizio;
    while (j + 1 < righe.size() && righe.at(j + 1).dal.isEmpty() && j + 1 - inizio < 4)
        ++j;
    return j;
}

// Moves the entry fields into the summary without touching the database. When no band counts, none
// of the checks runs, no row is added and the result is true, which lets Termina save while the
// fields are blank.
bool EditorScaglioni::Prosegui()
{
    const int n = FasceValide();
    const QString valuta = euro ? QStringLiteral("E") : QStringLiteral("L");
    // The end date is checked before anything changes: a refused period
    // leaves the summary, and a period under edit in it, as they were.
    if (n > 0) {
        if (valutaDaScegliere) {
            m_servizi.MsgAttenzione(QStringLiteral("Gli importi di questo periodo non indicano la loro valuta:") + CR +
                                    QStringLiteral("scegliere Lire o Euro prima di confermare"));
            return false;
        }
        if (DataVuota(txtAl)) {
            m_servizi.MsgAttenzione(QStringLiteral("La data finale del periodo") + CR +
                                    QStringLiteral("di riferimento non può essere vuota"));
            return false;
        }
        // As its box checks it on leaving; a period under edit keeps the
        // end it was stored with.
        if (!alBloccato && !ConvalidaAl())
            return false;
        // Still needed after ConvalidaAl, which does not refuse an unreadable start date and is
        // skipped altogether when the end is locked.
        if (!LeggiDataCampo(txtAl).data.isValid() || !LeggiDataCampo(txtDal).data.isValid()) {
            m_servizi.MsgAttenzione(QStringLiteral("La data finale del periodo") + CR +
                                    QStringLiteral("non è una data valida"));
            return false;
        }
    }
    if (!bNuovoPeriodo && intRigaPeriodo >= 0 && intRigaPeriodo < righe.size()) {
        const int fine = finePeriodo(intRigaPeriodo);
        // Going from the last row up keeps the indices of the rows still to be removed valid.
        for (int j = fine; j >= intRigaPeriodo; --j)
            righe.removeAt(j);
        // The period under edit has left the summary: a second accept must
        // not remove another one.
        bNuovoPeriodo = true;
        intRigaPeriodo = -1;
    }
    for (int k = 0; k < n; ++k) {
        RigaScaglione r;
        // Only the first row takes the dates; the blanks in the others tie them to it for
        // inizioPeriodo and finePeriodo.
        if (k == 0) {
            r.dal = testoData(LeggiDataCampo(txtDal).data);
            r.al = testoData(LeggiDataCampo(txtAl).data);
        }
        const Fascia &f = fasce[size_t(k)];
        r.minimo = importo(f.minimo, euro);
        r.massimo = importo(f.massimo, euro);
        r.tasso = Format(f.tasso, QStringLiteral("##0.00"));
        r.valuta = valuta;
        righe << r;
    }
    Annulla();
    return true;
}

// Readies the fields for a new period. The summary and the chosen currency stay as they are, so a
// period under edit that is abandoned is still in `righe`.
void EditorScaglioni::Annulla()
{
    bNuovoPeriodo = true;
    intRigaPeriodo = -1;
    txtDal = righe.isEmpty() ? dataInizioPratica : prossimoInizio();
    txtAl = MascheraDataVuota;
    alBloccato = false;
    valutaDaScegliere = false;
    for (Fascia &f : fasce)
        f = Fascia();
    // Resetting the bands has just cleared the first minimum, so it is set again after the loop.
    fasce[0].minimo = euro ? 0.01 : 1;
}

// Copies the period of the selected row into the entry fields. Its rows stay in the summary until
// Prosegui replaces them.
void EditorScaglioni::Modifica()
{
    if (righe.isEmpty())
        return;
    if (selezionata < 0 || selezionata >= righe.size()) {
        m_servizi.MsgAttenzione(QStringLiteral("E' necessario selezionare uno scaglione"));
        return;
    }
    bNuovoPeriodo = false;
    int i = inizioPeriodo(selezionata);
    intRigaPeriodo = i;
    const RigaScaglione &prima = righe.at(i);
    txtDal = prima.dal;
    txtAl = prima.al;
    // This has to precede the loop below: it converts whatever the bands still hold, and would
    // convert the amounts just loaded if it came later. A period of unknown currency starts out as
    // lire.
    ClicValuta(prima.valuta == QLatin1String("E"));
    // Nothing tells the currency of its bounds: the user says it.
    valutaDaScegliere = prima.valuta.isEmpty();
    if (valutaDaScegliere)
        m_servizi.MsgAttenzione(QStringLiteral("Gli importi di questo periodo non indicano la loro valuta:") + CR +
                                QStringLiteral("scegliere Lire o Euro prima di confermare"));
    for (int k = 0; k < 4; ++k) {
        Fascia &f = fasce[size_t(k)];
        if (k > 0) {
            // `i` moves on only while the next row is undated, so once the period ends it stays
            // put and the remaining bands are cleared. A period of two rows fills bands 0 and 1
            // and sets the maximum and rate of 2 and 3 to 0.
            if (i + 1 < righe.size() && righe.at(i + 1).dal.isEmpty()) {
                ++i;
            } else {
                f.massimo = 0;
                f.tasso = 0;
                continue;
            }
        }
        const RigaScaglione &r = righe.at(i);
        f.minimo = leggiImporto(r.minimo, r.valuta);
        f.massimo = leggiImporto(r.massimo, r.valuta);
        f.tasso = ValoreCurrency(r.tasso);
    }
    selezionata = intRigaPeriodo;
    // With the end locked, Prosegui does not call ConvalidaAl and so does not ask again about an
    // end beyond that of the case.
    alBloccato = true;
}

// Removes the last period of the summary after a confirmation. The stored bands change only when
// Termina runs.
void EditorScaglioni::Cancella()
{
    if (righe.isEmpty())
        return;
    if (selezionata < 0 || selezionata >= righe.size()) {
        m_servizi.MsgAttenzione(QStringLiteral("E' necessario selezionare uno scaglione"));
        return;
    }
    const int inizio = inizioPeriodo(selezionata);
    const int fine = finePeriodo(inizio);
    if (fine + 1 < righe.size()) {
        m_servizi.MsgAttenzione(QStringLiteral("Non è possibile cancellare un inserimento intermedio.") + CR +
                                QStringLiteral("E' possibile cancellare solo l'ultimo periodo"));
        // The selection goes to the last row, so that a repeated command addresses the period that
        // can be deleted.
        selezionata = int(righe.size()) - 1;
        return;
    }
    if (!m_servizi.Domanda(QStringLiteral("Si conferma l'eliminazione degli scaglioni") + CR +
                           QStringLiteral("indicati per il periodo ") + righe.at(inizio).dal +
                           QStringLiteral(" - ") + righe.at(inizio).al + QStringLiteral("?")))
        return;
    // Taken before the rows go, while `inizio` still points to the period. If another period is
    // under edit, it stands before the removed rows, so its index stays right and its fields are
    // kept.
    const bool eraInModifica = !bNuovoPeriodo && intRigaPeriodo == inizio;
    for (int j = fine; j >= inizio; --j)
        righe.removeAt(j);
    // An emptied summary gives -1, which means no selection.
    selezionata = int(righe.size()) - 1;
    // A period under edit that is deleted leaves the fields for a new period.
    if (bNuovoPeriodo || eraInModifica)
        Annulla();
}

void EditorScaglioni::CancellaTutto()
{
    if (righe.isEmpty())
        return;
    if (!m_servizi.Domanda(QStringLiteral("Si conferma l'eliminazione di tutti gli scaglioni?")))
        return;
    righe.clear();
    selezionata = -1;
    Annulla();
}

// Accepts what is still in the entry fields, then writes the whole summary. False means that
// Prosegui refused the fields and the database was not touched; a database error reaches the
// caller as an exception.
bool EditorScaglioni::Termina()
{
    if (!Prosegui())
        return false;
    dao::Database &db = *dbArchivio;
    // The bands of a key that another case carries too are that case's as well.
    ControllaChiaveSola(db, m_chiave, ScritturaPratica::Scaglioni);
    // One transaction: the side's bands are replaced whole or left as they were.
    db.BeginTrans();
    try {
        // The side is part of the condition, so the bands of the other side of the same case
        // remain.
        db.Execute(QStringLiteral("DELETE * FROM Scaglioni WHERE Chiave = ? And TassoDebitore = ?;"),
                   {dao::Variant(m_chiave), dao::Variant(m_debitore)}, true);
        QString dal, al;
        for (const RigaScaglione &r : std::as_const(righe)) {
            // The reverse of the grouping in Carica: each stored band needs its own dates, so the
            // undated rows take those of the last dated row before them.
            if (!r.dal.isEmpty()) {
                dal = r.dal;
                al = r.al;
            }
            const bool inEuro = r.valuta == QLatin1String("E");
            // A band of no known currency keeps its bounds and its euro
            // bounds as they were: nothing tells what to convert them by.
            const bool nota = !r.valuta.isEmpty();
            const double minimo = leggiImporto(r.minimo, r.valuta);
            const double massimo = leggiImporto(r.massimo, r.valuta);
            const auto tenuto = [](const std::optional<double> &e) { return e ? dao::Variant(*e) : dao::Variant(); };
            // Lire bounds are converted at 1936.27 and rounded to the cent: 1000000 lire become
            // 516.46. Euro bounds are stored alike in both pairs of fields.
            const dao::Variant minimoE =
                !nota ? tenuto(r.minimoE) : dao::Variant(inEuro ? minimo : RoundHalfEven(minimo / 1936.27, 2));
            const dao::Variant massimoE =
                !nota ? tenuto(r.massimoE) : dao::Variant(inEuro ? massimo : RoundHalfEven(massimo / 1936.27, 2));
            const long id = ProssimoID(db, QStringLiteral("Scaglioni"), QStringLiteral("IDScaglione"));
            db.Execute(QStringLiteral(
                           "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                           "ImportoMassimo, ImportoMinimoE, ImportoMassimoE, Tasso, Valuta, TassoDebitore) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                       {dao::Variant(qint64(id)), dao::Variant(m_chiave), dao::Variant(LeggiDataCampo(dal).data),
                        dao::Variant(LeggiDataCampo(al).data), dao::Variant(minimo), dao::Variant(massimo),
                        minimoE, massimoE, dao::Variant(ValoreCurrency(r.tasso)),
                        !nota ? dao::Variant() : dao::Variant(inEuro ? QStringLiteral("E") : QStringLiteral("L")),
                        dao::Variant(m_debitore)},
                       true);
        }
        db.CommitTrans();
    } catch (...) {
        // Undoes the deletion together with any rows already inserted, then passes the error on.
        db.Rollback();
        throw;
    }
    return true;
}

} // namespace entry
