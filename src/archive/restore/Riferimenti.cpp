/*
 * Merges index and rate figures from a backup copy into the archive without overwriting what the
 * archive holds. Index tables are merged month by month within a year's row, rate and yield tables
 * by whole rows matched on date. Both paths add to one EsitoRiferimenti, which counts what came in
 * and lists the figures that differ; ResocontoRiferimenti turns it into the closing text. The list
 * of tables to save and the merge draw on the same index tables and the same valid rate codes, so
 * what is saved and what is merged stay in step.
 */
#include "archive/restore/Riferimenti.h"

#include "common/core/Format.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/logica/TabelleTassi.h"

#include <QLocale>
#include <cmath>

using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

namespace
{


// The positions in arrTabelleTassi that CodiceTassoValido accepts, in ascending order. A code is
// also the index into arrDescrizioniTassi, so it must not be renumbered after filtering.
QList<int> codiciTassi()
{
    QList<int> c;
    for (int i = 0; i < int(arrTabelleTassi.size()); ++i)
        if (tabelle::CodiceTassoValido(i))
            c << i;
    return c;
}

// Figures as the tables keep them: indices to two decimals, rates and
// yields to six; stored singles carry noise below that.
bool uguali(double a, double b, int decimali)
{
    // Both sides are rounded to whole units of the last decimal kept: 120.3 stored as a single
    // reads back as about 120.300003, and with two decimals both give 12030.
    const double scala = std::pow(10.0, decimali);
    return std::llround(a * scala) == std::llround(b * scala);
}

QString numero(double v, int decimali)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'f', decimali);
}

// Fills the empty months of each year and leaves the filled ones alone. The archive is queried
// again for each row of the copy, so a year met twice sees what the first row wrote.
void unisciIndice(dao::Database &archivio, dao::Database &copia, const QString &tabella, EsitoRiferimenti &esito)
{
    auto righe = copia.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY Anno;").arg(tabella),
                                     RecordsetType::Snapshot);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    for (; !righe->eof(); righe->MoveNext()) {
        const Variant anno = righe->Fields(QStringLiteral("Anno"));
        // A null year would match no row in the "Anno = ?" lookup.
        if (anno.isNull())
            continue;
        auto presente = archivio.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Anno = ?;").arg(tabella),
                                               RecordsetType::Snapshot, Params{anno});
        const bool annoPresente = !presente->eof();
        QStringList colonne;
        dao::Params valori;
        for (int m = 0; m < 12; ++m) {
            const QString mese = ColonneMesiIndice()[size_t(m)];
            const double nellaCopia = dao::nzDouble(righe->Fields(mese));
            // Zero, negative and NaN all fail this test, so an empty month of the copy never
            // reaches the archive.
            if (!(nellaCopia > 0))
                continue;
            // A year the archive lacks counts as twelve empty months, which sends every filled
            // month of the copy to the INSERT below.
            const double nellArchivio = annoPresente ? dao::nzDouble(presente->Fields(mese)) : 0.0;
            if (nellArchivio > 0) {
                if (!uguali(nellaCopia, nellArchivio, 2))
                    esito.diversi << QStringLiteral("%1, %2 %3: nella copia %4, nell'archivio %5")
                                         .arg(tabelle::NomeIndice(tabella), italiano.standaloneMonthName(m + 1),
                                              QString::number(anno.toLong()), numero(nellaCopia, 2),
                                              numero(nellArchivio, 2));
                // Reached for equal and differing figures alike: a month the archive holds is
                // never written, and only a difference is named.
                continue;
            }
            colonne << mese;
            // Names and values grow together, because the placeholders below are bound by
            // position.
            valori << Variant::single(float(nellaCopia));
        }
        // Without this a year with nothing to bring in would produce an UPDATE with an empty SET
        // list, or an INSERT with no month.
        if (colonne.isEmpty())
            continue;
        if (annoPresente) {
            QStringList assegna;
            for (const QString &c : std::as_const(colonne))
                assegna << QStringLiteral("[%1] = ?").arg(c);
            // The year goes last, since its placeholder is in the WHERE clause after those of the
            // months.
            valori << anno;
            archivio.Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE Anno = ?;").arg(tabella, assegna.join(", ")),
                             valori, true);
        } else {
            // One placeholder more than the months, for Anno: with March and April to write there
            // are three, and the year is put first to match.
            QStringList segnaposto(colonne.size() + 1, QStringLiteral("?"));
            valori.prepend(anno);
            archivio.Execute(QStringLiteral("INSERT INTO [%1] (Anno, %2) VALUES (%3);")
                                 .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(", ")),
                             valori, true);
        }
        // Counts months, not rows: a new year with five filled months adds 5.
        esito.ripresi += int(colonne.size());
        if (tabella == arrTabelleIndici[0])
            esito.costoVita = true;
    }
}

// Works on whole rows: a date the archive already has is only compared, and a date it lacks is
// inserted. Rows whose key marks them as supplied are passed over, as are those without a date.
void unisciTasso(dao::Database &archivio, dao::Database &copia, int codice, EsitoRiferimenti &esito)
{
    const QString tabella = tabelle::TabellaTasso(codice);
    const bool rendimento = tabelle::CodiceRendimento(codice);
    // The figures that tell two rows of one date apart.
    const QStringList cifre = rendimento ? QStringList{QStringLiteral("Lordo"), QStringLiteral("Imposta"),
                                                       QStringLiteral("Netto")}
                                         : QStringList{QStringLiteral("Tasso")};
    const dao::TableDef definizione = archivio.tableDef(tabella);
    auto righe = copia.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY Data;").arg(tabella),
                                     RecordsetType::Snapshot);
    const QStringList campiCopia = righe->fieldNames();
    for (; !righe->eof(); righe->MoveNext()) {
        const Variant data = righe->Fields(QStringLiteral("Data"));
        if (data.isNull() || tabelle::RigaFornita(dao::nzString(righe->Fields(QStringLiteral("Chiave")))))
            continue;
        auto stesse = archivio.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Data = ?;").arg(tabella),
                                             RecordsetType::Snapshot, Params{data});
        if (!stesse->eof()) {
            bool uguale = false;
            QStringList nellArchivio;
            // The archive may hold several rows of one date. One that agrees in all its figures is
            // enough to stay silent; otherwise each is listed, for example "4.5 / 1 / 3.5; 4.6 / 1
            // / 3.6" for two yields, formatted by FormatoTasso.
            for (; !stesse->eof(); stesse->MoveNext()) {
                bool tutte = true;
                QStringList valori;
                for (const QString &c : cifre) {
                    tutte = tutte && uguali(dao::nzDouble(righe->Fields(c)), dao::nzDouble(stesse->Fields(c)), 6);
                    valori << Format(dao::nzDouble(stesse->Fields(c)), tabelle::FormatoTasso);
                }
                uguale = uguale || tutte;
                nellArchivio << valori.join(QStringLiteral(" / "));
            }
            if (!uguale) {
                QStringList nellaCopia;
                for (const QString &c : cifre)
                    nellaCopia << Format(dao::nzDouble(righe->Fields(c)), tabelle::FormatoTasso);
                esito.diversi << QStringLiteral("%1 del %2: nella copia %3, nell'archivio %4")
                                     .arg(arrDescrizioniTassi[size_t(codice)],
                                          data.toDate().toString(QStringLiteral("dd-MM-yyyy")),
                                          nellaCopia.join(QStringLiteral(" / ")),
                                          nellArchivio.join(QStringLiteral("; ")));
            }
            // Nothing is inserted for a date already present, whether the figures agree or not.
            continue;
        }
        // Every field both tables have, as the copy holds it.
        QStringList nomi;
        dao::Params valori;
        // The copy may have other columns than the archive. Those unknown to the archive are
        // dropped, since naming one would make the INSERT fail.
        for (const QString &c : campiCopia)
            if (definizione.hasField(c)) {
                nomi << QStringLiteral("[%1]").arg(c);
                valori << righe->Fields(c);
            }
        const QStringList segnaposto(nomi.size(), QStringLiteral("?"));
        archivio.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
                             .arg(tabella, nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
                         valori, true);
        // Counts one per row, even for a yield that carries three figures.
        ++esito.ripresi;
    }
}

} // namespace

// Built once at first use and then shared by reference; index tables come first, then the rate
// tables.
const QStringList &TabelleRiferimentoSalvate()
{
    static const QStringList t = [] {
        QStringList n = TabelleIndiciArchivio();
        for (int c : codiciTassi())
            n << tabelle::TabellaTasso(c);
        return n;
    }();
    return t;
}

// A table is merged only if both databases have it. Nothing is caught here, so a database error
// reaches the caller, who owns the transaction.
EsitoRiferimenti UnisciRiferimenti(dao::Database &archivio, dao::Database &copia)
{
    EsitoRiferimenti esito;
    for (const QString &t : TabelleIndiciArchivio())
        if (copia.hasTable(t) && archivio.hasTable(t))
            unisciIndice(archivio, copia, t, esito);
    for (int c : codiciTassi()) {
        const QString t = tabelle::TabellaTasso(c);
        if (copia.hasTable(t) && archivio.hasTable(t))
            unisciTasso(archivio, copia, c, esito);
    }
    return esito;
}

// Builds up to two paragraphs, each with its own singular form. With ripresi 3 and two
// differences, the count comes first, then an empty line, then the two figures as a dashed list.
QString ResocontoRiferimenti(const EsitoRiferimenti &esito)
{
    QString testo;
    if (esito.ripresi > 0)
        testo = esito.ripresi == 1
                    ? QStringLiteral("Dalle tabelle degli indici e dei tassi della copia è stato ripreso 1 valore "
                                     "inserito dall'utente che l'archivio non aveva.")
                    : QStringLiteral("Dalle tabelle degli indici e dei tassi della copia sono stati ripresi %1 "
                                     "valori inseriti dall'utente che l'archivio non aveva.")
                          .arg(esito.ripresi);
    if (!esito.diversi.isEmpty()) {
        if (!testo.isEmpty())
            testo += QStringLiteral("\r\r");
        // The heading ends with the first dash, and the join supplies the dash of each further
        // line.
        testo += (esito.diversi.size() == 1
                      ? QStringLiteral("Questo valore della copia non è stato ripreso, perché l'archivio ne "
                                       "contiene uno diverso:\r- ")
                      : QStringLiteral("Questi %1 valori della copia non sono stati ripresi, perché l'archivio "
                                       "ne contiene uno diverso:\r- ")
                            .arg(esito.diversi.size())) +
                 esito.diversi.join(QStringLiteral("\r- "));
    }
    return testo;
}

} // namespace archivio
