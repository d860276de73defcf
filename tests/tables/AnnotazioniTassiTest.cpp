// The legal notes of the rate tables: one note per rate code, lines joined by
// CR LF, in the number of lines each table is documented with.

#include "tables/logica/AnnotazioniTassi.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(AnnotazioniTassi, LinesAndFirstLinesByRateCode)
{
    CaricaAnnotazioniTassi();
    // A null `prima` leaves the first line unchecked, so codes 4 and 9 are held to their line
    // count alone.
    const struct {
        int codice, righe;
        const char *prima;
    } casi[] = {
        {0, 8, "Tasso Legale"},
        {1, 8, "Tasso Ufficiale di Riferimento (ex Tasso di Sconto)."},
        {2, 6,
         "La Banca d'Italia effettua varie elaborazioni finanziarie. In particolare l'Istituto provvede:"},
        {3, 2,
         "La Banca d'Italia effettua varie elaborazioni finanziarie. In particolare l'Istituto provvede:"},
        {4, 7, nullptr},
        {5, 8,
         "Tasso di mora per debiti nei confronti di Enti Previdenziali per omesso versamento di contributi "
         "obbligatori."},
        {6, 5, "Tasso di mora per il ritardo nei pagamenti del prezzo di appalto."},
        {7, 18, "Tasso di mora per crediti commerciali (ordinari)"},
        {9, 22, nullptr},
        {10, 9, "D.P.R. 29 settembre 1973, n. 602"},
        {11, 14, "D.P.R. 29 settembre 1973, n. 602"},
        {12, 11, "D.P.R. 29 settembre 1973, n. 602"},
        {13, 11, "D.P.R. 29 settembre 1973, n. 602"},
    };
    for (const auto &c : casi) {
        const QString nota = arrAnnotazioniTassi[size_t(c.codice)];
        // A closing CR LF would make split() return one more, empty, element: a note of 8 lines
        // would count as 9.
        EXPECT_FALSE(nota.endsWith("\r\n")) << c.codice;
        const QStringList righe = nota.split("\r\n");
        EXPECT_EQ(righe.size(), c.righe) << c.codice;
        // Each CR LF holds one line feed, so the two counts differ only when a line feed stands
        // without its CR: "a\r\nb\nc" gives 2 against 1.
        EXPECT_EQ(nota.count('\n'), nota.count("\r\n")) << "bare line feed in note " << c.codice;
        if (c.prima) {
            EXPECT_EQ(righe.value(0), QString::fromUtf8(c.prima)) << c.codice;
        }
        // Codes 10 to 13 open with the same decree, then its gazette reference and a blank line.
        // value() returns an empty string past the end, so a note cut short fails the comparison
        // with the reference instead of stopping the run.
        if (c.codice >= 10) {
            EXPECT_EQ(righe.value(1), "(G.U., 16 ottobre 1973, n. 268, suppl. ord.).");
            EXPECT_EQ(righe.value(2), "");
        }
    }
    // Codes 8 and 14 have no row in the list above: their notes must be empty.
    EXPECT_TRUE(arrAnnotazioniTassi[8].isEmpty()); // Euribor
    EXPECT_TRUE(arrAnnotazioniTassi[14].isEmpty());
}

// The legal rate's note tells the history the supplied table holds: 5% from
// 21-04-1942, 10% from 16-12-1990 (law 353/1990), 5% again from 01-01-1997.
TEST(AnnotazioniTassi, LegalRateHistoryAgreesWithTheTable)
{
    CaricaAnnotazioniTassi();
    const QString nota = arrAnnotazioniTassi[0];
    // Each passage is sought on its own, so their order in the note is not checked.
    for (const char *passo : {"5% annuo dal 21.4.1942", "10% dal 16.12.1990", "5% dal 1.1.1997"})
        EXPECT_TRUE(nota.contains(QString::fromUtf8(passo))) << passo;
    EXPECT_FALSE(nota.contains(QStringLiteral("fermo al 5%")));
}
