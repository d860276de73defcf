/*
 * Tells whether the layout of a print::Document breaks table cells where it must not, with the
 * real fonts in use. celleSpezzate gathers the text drawn for each table row from the pages, then
 * goes back to the cells as they were given and looks each line up in what was drawn. Its result
 * means something only where caratteriInstallati succeeds, since other fonts have other widths.
 */
#include "CelleReali.h"

#include <QFont>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSet>

::testing::AssertionResult caratteriInstallati()
{
    for (const char *famiglia : {"Arial", "Times New Roman"}) {
        // QFontInfo gives the family Qt really picked, while QFont alone would only give back the
        // name asked for.
        const QString reale = QFontInfo(QFont(QString::fromLatin1(famiglia))).family();
        if (!reale.startsWith(QLatin1String("Liberation")))
            return ::testing::AssertionFailure() << famiglia << " is drawn with " << reale.toStdString()
                                                 << ", not with the Liberation fonts (fonts-liberation)";
    }
    return ::testing::AssertionSuccess();
}

namespace
{

// A cell line that is a date or a figure as a whole: "01-07-2021",
// "01/07/2021", "1.234,56", "€. -2.000,00", "L. 3.872.540", "10,0000%", "(+1,5000%)".
bool daControllare(const QString &riga)
{
    static const QRegularExpression data(QStringLiteral(R"(^\d{2}[-/]\d{2}[-/]\d{2,4}$)"));
    // The optional start takes a currency mark of up to three characters, a dot and a blank: "€.
    // -2.000,00" matches as "€. ", "-", "2.000", ",00".
    static const QRegularExpression cifra(
        QStringLiteral(R"(^\(?(\S{1,3}\.\s)?[-+]?\d[\d.]*(,\d+)?%?\)?$)"));
    return data.match(riga).hasMatch() || cifra.match(riga).hasMatch();
}

} // namespace

QStringList celleSpezzate(const print::Document &doc)
{
    // What the pages show, by table and row: the lines drawn, and the words
    // of those lines.
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    // The keys follow DrawItem: row 0 is the heading, body rows count from 1.
    QHash<QPair<int, int>, QSet<QString>> disegnate;
    QHash<QPair<int, int>, QSet<QString>> paroleDisegnate;
    for (const print::Page &p : doc.pages())
        for (const print::DrawItem &it : p.items)
            if (it.kind == print::DrawItem::Text && it.table >= 0) {
                disegnate[{it.table, it.row}].insert(it.text.trimmed());
                for (const QString &parola : it.text.split(spazi, Qt::SkipEmptyParts))
                    paroleDisegnate[{it.table, it.row}].insert(parola);
            }

    static const QRegularExpression a_capo(QStringLiteral("\r\n|\n|\r"));
    QStringList spezzate;
    for (int t = 0; t < doc.tables().size(); ++t) {
        const print::TableData &tab = doc.tables().at(t);
        // Row r of the body is rows.at(r - 1), so the loop runs up to rowCount() included; without
        // a heading it starts at 1.
        for (int r = tab.hasHeader() ? 0 : 1; r <= tab.rowCount(); ++r) {
            const QStringList &celle = r == 0 ? tab.header : tab.rows.at(r - 1);
            // A row that was not drawn gives an empty set, and so all its non-empty lines are
            // reported.
            const QSet<QString> &riga = disegnate.value({t, r});
            const QSet<QString> &parole = paroleDisegnate.value({t, r});
            for (const QString &cella : celle)
                for (const QString &linea : cella.split(a_capo)) {
                    const QString testo = linea.trimmed();
                    if (testo.isEmpty())
                        continue;
                    if (r == 0 || daControllare(testo)) {
                        // "01-07-2021" drawn as "01-07-" and "2021" leaves two entries, neither
                        // equal to the whole, and is reported.
                        if (!riga.contains(testo))
                            spezzate << QStringLiteral("tabella %1 riga %2: «%3»").arg(t + 1).arg(r).arg(testo);
                        continue;
                    }
                    // A text may wrap between its words, never inside one.
                    for (const QString &parola : testo.split(spazi, Qt::SkipEmptyParts))
                        if (!parole.contains(parola))
                            spezzate << QStringLiteral("tabella %1 riga %2: «%3» in «%4»")
                                            .arg(t + 1)
                                            .arg(r)
                                            .arg(parola, testo);
                }
        }
    }
    return spezzate;
}
