/*
 * Lists, checks and changes the monthly index tables, one row a year with twelve month columns
 * where 0 or Null means not published. LeggiAnnoInArchivio gathers what is stored and what was
 * supplied, ControllaMesiIndice judges typed texts against it without touching the database, and
 * DomandaCancellazioneIndici words the question for what would be lost. ScriviAnnoIndice runs the
 * same check inside its own transaction before it writes, and CancellaMesiNonFiniti goes through
 * it as well. The supplied figures are cached per series and decide which years and months are
 * protected.
 */
#include "tables/logica/TabelleIndici.h"

#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"
#include "startup/schema/Schema.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace tabelle
{

using dao::Variant;

namespace
{

// Column names from January at position 0 to December at 11; an `m` used as its index is one less
// than the calendar month, hence the `m + 1` where a date or a month name is made.
const std::array<QString, 12> &kMesi = ColonneMesiIndice();

// Callers paste the result into SQL between brackets, so the name has to come from the program's
// own array; a code outside it throws before a query exists.
QString tabellaIndice(int codice)
{
    if (codice < 0 || codice >= int(arrTabelleIndici.size()))
        throw std::invalid_argument("codice di indice non valido");
    return arrTabelleIndici[size_t(codice)];
}

} // namespace

const QList<SchedaIndice> &SchedeIndici()
{
    static const QList<SchedaIndice> s = [] {
        QList<const SerieIndice *> perScheda;
        for (const SerieIndice &serie : CatalogoIndici())
            perScheda << &serie;
        std::sort(perScheda.begin(), perScheda.end(),
                  [](const SerieIndice *a, const SerieIndice *b) { return a->scheda < b->scheda; });
        QList<SchedaIndice> schede;
        for (const SerieIndice *serie : perScheda)
            schede << SchedaIndice{NomeSerieIndice(serie->codice), serie->codice,
                                   NomeBreveSerieIndice(serie->codice), NomeBreveSerieIndice(serie->codice)};
        return schede;
    }();
    return s;
}

// -1 stands for a name that is not an index table; CaricaIndici relies on it to refuse the name
// before it enters the SQL text.
int CodiceIndice(const QString &tabella)
{
    const auto codice = CodiceSerieDaTabella(tabella);
    return codice ? Valore(*codice) : -1;
}

QString DescrizioneIndice(const QString &tabella)
{
    const auto codice = CodiceSerieDaTabella(tabella);
    return codice ? NomeBreveSerieIndice(*codice) : QStringLiteral("?????");
}

QStringList IntestazioniIndici()
{
    QStringList t{QStringLiteral("Anno")};
    for (int m = 1; m <= 12; ++m)
        t << NomeMese(m).left(3);
    return t;
}

QStringList IntestazioniCoefficienti()
{
    // The first pair is the earliest and latest start date, the second the earliest and latest end
    // date, in the order CaricaCoefficienti fills its cells.
    return {QStringLiteral("il"), QStringLiteral("e il"), QStringLiteral("il"), QStringLiteral("e il"),
            QStringLiteral("Coefficiente")};
}

QList<QStringList> CaricaIndici(dao::Database &db, const QString &tabella)
{
    if (CodiceIndice(tabella) < 0)
        throw std::invalid_argument("tabella di indici sconosciuta");
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM [") + tabella + QStringLiteral("] ORDER BY Anno;"),
                         dao::RecordsetType::Snapshot);
    QList<QStringList> righe;
    for (; !rs->eof(); rs->MoveNext()) {
        QStringList r{Format(rs->Fields(QStringLiteral("Anno")))};
        for (const QString &m : kMesi)
            r << Format(rs->Fields(m), QStringLiteral("##0.00"));
        righe << r;
    }
    rs->Close();
    return righe;
}

QList<QStringList> CaricaCoefficienti(dao::Database &db, int codice, bool arrotondamento2011)
{
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM CoefficientiDiCorrezione WHERE Indice = ? ORDER BY "
                                        "DataFineMax DESC, DataFineMin DESC, DataInizioMax DESC, "
                                        "DataInizioMin DESC;"),
                         dao::RecordsetType::Snapshot, {Variant(codice)});
    QList<QStringList> righe;
    const QString d = QStringLiteral("dd-mm-yyyy");
    for (; !rs->eof(); rs->MoveNext()) {
        // The flag changes the column and the digits together: Coefficiente2011 with six decimals,
        // otherwise Coefficiente with four.
        righe << QStringList{
            Format(rs->Fields(QStringLiteral("DataInizioMin")), d),
            Format(rs->Fields(QStringLiteral("DataInizioMax")), d),
            Format(rs->Fields(QStringLiteral("DataFineMin")), d),
            Format(rs->Fields(QStringLiteral("DataFineMax")), d),
            arrotondamento2011
                ? Format(rs->Fields(QStringLiteral("Coefficiente2011")), QStringLiteral("##0.000000"))
                : Format(rs->Fields(QStringLiteral("Coefficiente")), QStringLiteral("##0.0000"))};
    }
    rs->Close();
    return righe;
}

QString DidascaliaAggiornamentoIndice(int codice)
{
    if (!SerieIndiceDi(codice))
        return QStringLiteral("Aggiornamento indice ISTAT");
    return QStringLiteral("Aggiornamento indice ISTAT - ") + NomeBreveSerieIndice(codice);
}

QList<int> AnniIndice(dao::Database &db, int codice)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Anno FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] ORDER BY Anno DESC;"),
                               dao::RecordsetType::Snapshot);
    QList<int> anni;
    for (; !rs->eof(); rs->MoveNext())
        anni << int(dao::nzLong(rs->Fields(0)));
    return anni;
}

QString NotaSerieIndice(int codice)
{
    const int ultimo = UltimoAnnoSerieIndice(codice);
    if (ultimo == 0)
        return QString();
    QString nota = QStringLiteral("Serie non più pubblicata: si inseriscono gli anni dal %1 al %2.")
                       .arg(PrimoAnnoSerieIndice(codice))
                       .arg(ultimo);
    if (codice == Valore(CodiceSerie::ScalaMobile))
        nota = QStringLiteral("Gli indici sindacali della c.d. scala mobile sono stati abrogati dall'art. 54 "
                              "comma 12° della legge 27 dicembre 1997 n. 449 con decorrenza 1° gennaio 1998 e "
                              "sostituiti dagli indici del costo della vita (FOI). ") +
               nota;
    return nota;
}

QList<int> AnniDaOffrire(dao::Database &db, int codice, const QDate &oggi)
{
    const QList<int> presenti = AnniIndice(db, codice);
    const int finiti = FineUltimoMeseFinito(oggi).year();
    int primo = PrimoAnnoSerieIndice(codice);
    const int chiusa = UltimoAnnoSerieIndice(codice);
    // A closed series stops at its last year, an open one at the year of the last finished month:
    // while that month is December 2025, the list does not yet reach 2026.
    int ultimo = chiusa > 0 ? std::min(chiusa, finiti) : finiti;
    // Stored years widen the range: with a first year of 1996 and a row for 1990, 1990 is offered
    // too. AnniIndice is in descending order, so last() is the earliest year and first() the
    // latest. The limits applied after this win over stored rows outside them.
    if (!presenti.isEmpty()) {
        primo = std::min(primo, presenti.last());
        ultimo = std::max(ultimo, presenti.first());
    }
    primo = std::max(primo, PrimoAnnoIndice);
    ultimo = std::min(ultimo, UltimoAnnoIndice);
    QList<int> anni;
    for (int a = ultimo; a >= primo; --a)
        anni << a;
    return anni;
}

namespace
{

// The supplied rows of an index table by year; the supplied files do not
// change while the program runs, so each table is read once.
const QHash<int, std::array<double, 12>> &righeFornite(int codice)
{
    // The reference returned points into this cache, so use it before asking for another series:
    // an insertion may move the entries.
    static QHash<int, QHash<int, std::array<double, 12>>> forniti;
    auto trovato = forniti.constFind(codice);
    if (trovato == forniti.constEnd()) {
        QHash<int, std::array<double, 12>> anni;
        const RigheFornite dati = DatiFornitiTabella(tabellaIndice(codice));
        const int colonna = int(dati.colonne.indexOf(QStringLiteral("Anno")));
        if (colonna >= 0)
            for (const QList<Variant> &riga : dati.righe) {
                std::array<double, 12> v{};
                for (int m = 0; m < 12; ++m) {
                    const int c = int(dati.colonne.indexOf(kMesi[size_t(m)]));
                    if (c >= 0 && c < riga.size())
                        v[size_t(m)] = dao::nzDouble(riga.at(c));
                }
                anni.insert(int(riga.at(colonna).toLong()), v);
            }
        trovato = forniti.insert(codice, anni);
    }
    return *trovato;
}

} // namespace

bool AnnoIndiceFornito(int codice, int anno)
{
    return righeFornite(codice).contains(anno);
}

std::array<bool, 12> MesiIndiceForniti(int codice, int anno)
{
    std::array<bool, 12> r{};
    const auto &righe = righeFornite(codice);
    const auto riga = righe.constFind(anno);
    // A supplied year can have open months: a month counts as supplied only with a figure above 0,
    // so the rest of a partly supplied year is left to the user.
    if (riga != righe.constEnd())
        for (int m = 0; m < 12; ++m)
            r[size_t(m)] = (*riga)[size_t(m)] > 0;
    return r;
}

bool AnnoIndiceModificabile(int codice, int anno)
{
    // From PrimoAnnoModificabile on, a year can be edited even when supplied; before it, only when
    // it is not among the supplied ones.
    return anno >= PrimoAnnoModificabile || !AnnoIndiceFornito(codice, anno);
}

bool AnnoIndiceAmmesso(int anno)
{
    return anno >= PrimoAnnoIndice && anno <= UltimoAnnoIndice;
}

bool AnnoIndicePresente(dao::Database &db, int codice, int anno)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] WHERE Anno = ?;"),
                               dao::RecordsetType::Snapshot, {Variant::integer(anno)});
    return !rs->eof() && dao::nzLong(rs->Fields(0)) > 0;
}

namespace
{

// The year's row, read once: whether the table has it, and its months into
// `valori` (0 where not yet published, all 0 without the row).
bool leggiRigaAnno(dao::Database &db, int codice, int anno, std::array<double, 12> &valori)
{
    // Cleared before the query so that the early return for a missing row leaves zeros and not the
    // caller's old figures.
    valori = {};
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] WHERE Anno = ?;"),
                               dao::RecordsetType::Snapshot, {Variant::integer(anno)});
    if (rs->eof())
        return false;
    for (int m = 0; m < 12; ++m)
        valori[size_t(m)] = dao::nzDouble(rs->Fields(kMesi[size_t(m)]));
    return true;
}

} // namespace

std::array<double, 12> LeggiAnnoIndice(dao::Database &db, int codice, int anno)
{
    std::array<double, 12> v{};
    leggiRigaAnno(db, codice, anno, v);
    return v;
}

QString TestoMeseIndice(double valore)
{
    // Empty text for 0 matters to ScriviAnnoIndice: ControllaMesiIndice takes empty as not
    // published but refuses a written 0.
    return valore > 0 ? Format(valore, QStringLiteral("##0.00")) : QString();
}

namespace
{

// A month of an index as the questions name it: "Febbraio 2026 (120,40)".
QString meseConIndice(const QDate &mese, double valore)
{
    return NomeMese(mese.month()) + QLatin1Char(' ') + QString::number(mese.year()) + QStringLiteral(" (") +
           TestoMeseIndice(valore) + QLatin1Char(')');
}

// "A, B e C".
QString elenco(QStringList voci)
{
    // Needs at least one entry, since the last one is taken out first. With A, B and C, "A, B" is
    // joined and " e C" added; a single entry comes back alone.
    const QString ultima = voci.takeLast();
    return voci.isEmpty() ? ultima : voci.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

} // namespace

AnnoInArchivio LeggiAnnoInArchivio(dao::Database &db, int codice, int anno)
{
    AnnoInArchivio a;
    a.presente = leggiRigaAnno(db, codice, anno, a.valori);
    a.forniti = MesiIndiceForniti(codice, anno);
    QString conFigure;
    // Builds one test per month joined by OR, so a later year counts only if it holds a figure; a
    // row with empty months does not stop trailing months from being cleared.
    for (const QString &m : kMesi)
        conFigure += (conFigure.isEmpty() ? QString() : QStringLiteral(" OR ")) + QLatin1Char('[') +
                     m + QStringLiteral("] > 0");
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] WHERE Anno > ? AND (") + conFigure + QStringLiteral(");"),
                               dao::RecordsetType::Snapshot, {Variant::integer(anno)});
    a.anniSuccessivi = !rs->eof() && dao::nzLong(rs->Fields(0)) > 0;
    return a;
}

ControlloMesi ControllaMesiIndice(int anno, const std::array<QString, 12> &testi, const AnnoInArchivio &archivio,
                                  const QDate &oggi)
{
    ControlloMesi c;
    // On an error the deletions collected so far are dropped, so a refused entry cannot also ask
    // for a deletion; `valori` may still hold the months read before it and is then not a complete
    // result.
    const auto errore = [&](int m, const QString &testo) {
        c.mese = m;
        c.errore = testo;
        c.cancellati.clear();
        c.cancellaAnno = false;
        return c;
    };
    const auto nome = [anno](int m) { return NomeMese(m + 1) + QLatin1Char(' ') + QString::number(anno); };
    // Compared below with the first day of a month: with 28-02-2026 here, February's first day is
    // not later and passes, March's is later and is refused.
    const QDate finito = FineUltimoMeseFinito(oggi);
    std::array<double, 12> &v = c.valori;
    int ultimoInserito = -1;
    for (int m = 0; m < 12; ++m) {
        const QString t = testi[size_t(m)].trimmed();
        if (t.isEmpty())
            continue;
        // Read as the box it was typed in reads it.
        double x = 0;
        if (!typednumber::read(t, limiti::Indice(), &x))
            return errore(m, QStringLiteral("L'indice di ") + nome(m) + QStringLiteral(" non è un numero"));
        if (x == 0)
            return errore(m, QStringLiteral("L'indice di ") + nome(m) +
                                 QStringLiteral(" non può essere 0: un mese non ancora pubblicato si lascia vuoto"));
        if (x < 0 || x > IndiceMassimo)
            return errore(m, QStringLiteral("L'indice di ") + nome(m) +
                                 QStringLiteral(" deve essere maggiore di 0 e non superiore a ") +
                                 Format(IndiceMassimo, QStringLiteral("##0.00")));
        // An index is published after its month: one for a month still
        // running, or to come, can only be a slip.
        if (QDate(anno, m + 1, 1) > finito)
            return errore(m, QStringLiteral("L'indice di ") + nome(m) +
                                 QStringLiteral(" non può essere registrato: il mese non è ancora finito"));
        v[size_t(m)] = x;
        ultimoInserito = m;
    }
    // Second pass, over the months left empty, now that the last typed month is known. With
    // January and March typed, February falls before position 2: it is reported as missing if the
    // archive lacks it, and as not deletable if the archive has it.
    for (int m = 0; m < 12; ++m) {
        if (v[size_t(m)] > 0)
            continue;
        const double tenuto = archivio.valori[size_t(m)];
        if (tenuto > 0) {
            const QString inArchivio =
                QStringLiteral("L'indice di ") + nome(m) + QStringLiteral(" (") + TestoMeseIndice(tenuto) + QLatin1Char(')');
            if (archivio.forniti[size_t(m)])
                return errore(m, inArchivio + QStringLiteral(" è fornito con il programma: non può essere cancellato"));
            // Keeps the series without holes. With January to May typed and June stored, June is
            // refused when a later year has figures and is otherwise added to the deletions.
            if (m < ultimoInserito || (archivio.anniSuccessivi && ultimoInserito >= 0))
                return errore(m, inArchivio + QStringLiteral(" è in archivio: può essere cancellato solo insieme "
                                                             "a tutti i mesi che lo seguono"));
            c.cancellati << m;
        } else if (m < ultimoInserito) {
            return errore(m, QStringLiteral("Manca l'indice di ") + nome(m) +
                                 QStringLiteral(": possono restare vuoti solo i mesi dopo l'ultimo pubblicato"));
        }
    }
    // Nothing typed means deleting the year, possible only if its row exists. The row goes even if
    // its months were already empty, and `cancellati` is then empty too.
    if (ultimoInserito < 0) {
        if (!archivio.presente)
            return errore(0, QStringLiteral("Manca l'indice di ") + nome(0) +
                                 QStringLiteral(": un anno si registra con almeno il suo primo mese"));
        c.cancellaAnno = true;
    }
    return c;
}

QString DomandaCancellazioneIndici(int anno, const ControlloMesi &controllo, const AnnoInArchivio &archivio)
{
    QStringList mesi;
    for (int m : controllo.cancellati)
        mesi << meseConIndice(QDate(anno, m + 1, 1), archivio.valori[size_t(m)]);
    const QString indici =
        mesi.isEmpty() ? QString()
                       : (mesi.size() == 1 ? QStringLiteral("l'indice di ") : QStringLiteral("gli indici di ")) +
                             elenco(mesi);
    // The caller must have something to delete: with no months and no year to remove, the sentence
    // would have no object. A year whose months are empty is named alone; otherwise its months are
    // listed after it.
    if (controllo.cancellaAnno)
        return QStringLiteral("Cancellare dall'archivio l'anno %1").arg(anno) +
               (indici.isEmpty() ? QString() : QStringLiteral(", con ") + indici) + QLatin1Char('?');
    return QStringLiteral("Cancellare ") + indici + QLatin1Char('?');
}

Esito ScriviAnnoIndice(dao::Database &db, int codice, int anno, const std::array<double, 12> &valori,
                       const QDate &oggi)
{
    const QString tabella = tabellaIndice(codice);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    for (double x : valori)
        if (!(x >= 0.0 && x <= IndiceMassimo))
            throw std::invalid_argument("indice fuori dell'intervallo 0 - 999,99");
    if (!AnnoIndiceAmmesso(anno))
        throw std::invalid_argument("anno fuori dell'intervallo 1900 - 2099");
    dao::TransactionGuard t;
    // Read after the transaction starts, so the checks judge the state the write will meet, and
    // not what a window showed earlier.
    const AnnoInArchivio archivio = LeggiAnnoInArchivio(db, codice, anno);
    if (archivio.presente && !AnnoIndiceModificabile(codice, anno))
        return Esito::AnnoNonModificabile;
    // The figures go back to text so that the typed-entry check applies here unchanged; with a
    // caller that skipped it, a gap or an unfinished month ends in an exception, not in the table.
    std::array<QString, 12> testi;
    for (int m = 0; m < 12; ++m)
        testi[size_t(m)] = TestoMeseIndice(valori[size_t(m)]);
    const ControlloMesi controllo = ControllaMesiIndice(anno, testi, archivio, oggi);
    if (!controllo.errore.isEmpty())
        throw std::invalid_argument(controllo.errore.toStdString());
    // An all-zero year is removed as a row, not stored as twelve zeros, so AnniIndice does not
    // list it.
    if (controllo.cancellaAnno) {
        db.Execute(QStringLiteral("DELETE FROM [") + tabella + QStringLiteral("] WHERE Anno = ?;"),
                   {Variant::integer(anno)});
    } else {
        auto rs = db.OpenRecordset(tabella, dao::RecordsetType::Table);
        rs->setIndex(QStringLiteral("PrimaryKey"));
        rs->Seek(QStringLiteral("="), {Variant::integer(anno)});
        if (rs->NoMatch()) {
            rs->AddNew();
            rs->SetField(QStringLiteral("Anno"), Variant::integer(anno));
        } else {
            rs->Edit();
        }
        for (int m = 0; m < 12; ++m)
            rs->SetField(kMesi[size_t(m)], Variant::single(float(valori[size_t(m)])));
        rs->Update();
        rs->Close();
    }
    t.commit();
    // Done after the commit, and for CostoVita alone: the date is registered from the archive as
    // it stands once the year is stored.
    if (codice == Valore(CodiceSerie::CostoVita))
        RegistraDataIndiciDaArchivio(db, oggi);
    return Esito::Ok;
}

QList<MeseNonFinito> MesiNonFiniti(dao::Database &db, int codice, const QDate &oggi)
{
    const QDate finito = FineUltimoMeseFinito(oggi);
    QList<MeseNonFinito> mesi;
    QList<int> anni = AnniIndice(db, codice);
    // AnniIndice gives the latest year first; ascending order makes the question list the months
    // by date and lets CancellaMesiNonFiniti walk its years backwards.
    std::sort(anni.begin(), anni.end());
    for (int anno : anni) {
        if (anno < finito.year())
            continue;
        const auto valori = LeggiAnnoIndice(db, codice, anno);
        const auto forniti = MesiIndiceForniti(codice, anno);
        for (int m = 0; m < 12; ++m) {
            const QDate mese(anno, m + 1, 1);
            // Supplied months are left out because ControllaMesiIndice would refuse to delete them
            // and the whole clean-up would throw.
            if (mese > finito && valori[size_t(m)] > 0 && !forniti[size_t(m)])
                mesi << MeseNonFinito{mese, valori[size_t(m)]};
        }
    }
    return mesi;
}

QString DomandaMesiNonFiniti(const QList<MeseNonFinito> &mesi)
{
    QStringList nomi;
    for (const MeseNonFinito &m : mesi)
        nomi << meseConIndice(m.mese, m.valore);
    return (nomi.size() == 1
                ? QStringLiteral("L'archivio contiene l'indice di %1, registrato prima che il mese finisse: un "
                                 "indice si pubblica solo dopo il suo mese.\nCancellarlo?")
                : QStringLiteral("L'archivio contiene gli indici di %1, registrati prima che i mesi finissero: un "
                                 "indice si pubblica solo dopo il suo mese.\nCancellarli?"))
        .arg(elenco(nomi));
}

void CancellaMesiNonFiniti(dao::Database &db, int codice, const QDate &oggi)
{
    const QList<MeseNonFinito> mesi = MesiNonFiniti(db, codice, oggi);
    QList<int> anni;
    // The months come in date order, so each year is added once and the list ends up ascending.
    for (const MeseNonFinito &m : mesi)
        if (!anni.contains(m.mese.year()))
            anni << m.mese.year();
    // The latest year first: a month is cleared only with every later one.
    dao::TransactionGuard t;
    for (auto a = anni.crbegin(); a != anni.crend(); ++a) {
        std::array<double, 12> valori = LeggiAnnoIndice(db, codice, *a);
        // Months that had finished keep their figures. If none remain, the year is all zeros and
        // ScriviAnnoIndice deletes its row.
        for (const MeseNonFinito &m : mesi)
            if (m.mese.year() == *a)
                valori[size_t(m.mese.month() - 1)] = 0;
        ScriviAnnoIndice(db, codice, *a, valori, oggi);
    }
    t.commit();
    // ScriviAnnoIndice has already done this for each year, but inside the outer transaction; it
    // is repeated once the whole change is committed.
    if (codice == Valore(CodiceSerie::CostoVita))
        RegistraDataIndiciDaArchivio(db, oggi);
}

QString NomeIndice(const QString &tabella)
{
    const auto codice = CodiceSerieDaTabella(tabella);
    return codice ? NomeSerieIndice(*codice) : tabella;
}

QString MenuInserimentoIndici()
{
    return QStringLiteral("dal menu \"Aggiornamento Indici e Tassi\", voce \"Aggiornamento manuale indici ISTAT\"");
}

QString DoveInserireIndice(const QString &tabella)
{
    // The menu item of a series reads its name (VoceMenuSerieIndice).
    const auto codice = CodiceSerieDaTabella(tabella);
    QString dove = QStringLiteral("Gli indici si inseriscono ") + MenuInserimentoIndici();
    // For an unknown table the sentence still names the menu and leaves out the series.
    if (codice)
        dove += QStringLiteral(", \"") + NomeSerieIndice(*codice) + QLatin1Char('"');
    return dove + QLatin1Char('.');
}

} // namespace tabelle
