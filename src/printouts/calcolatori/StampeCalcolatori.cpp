/*
 * Lays out the printed reports of the revaluation, devaluation and loan calculators, and fills
 * their print records straight from a computed result. The DatiStampaDaCalcolo overloads produce
 * the records that the Corpo functions draw, so a report does not depend on an open window. Each
 * Corpo function writes to the Document in page order, using shared helpers for the opening, the
 * index lines, the rule and the result table. The Document keeps spacing, bold, alignment and
 * borders until they are set again, so their order matters. Tables run from startTable through
 * addTable and setTableCell to endTable.
 */
#include "printouts/calcolatori/StampeCalcolatori.h"

#include "calculators/common/Euro.h"
#include "casefile/results/cornice/CornicePagina.h"
#include "casefile/results/testi/TestiReport.h"
#include "common/core/ArrotondamentoIstat.h"
#include "common/core/Format.h"
#include "common/core/Testo.h"
#include "common/core/TestoTasso.h"

namespace stampe
{

namespace
{

using print::Document;
using print::TableBorder;
using print::TableCell;

// Euro amounts print with two decimals and lire amounts with none. The loan table picks between
// the same two patterns, so a change here reaches all three reports.
const QString FormatoEuro = QStringLiteral("#,##0.00");
const QString FormatoLire = QStringLiteral("#,##0");

// Formats an amount that arrives as text. With ComeScritto the trimmed text goes to Format as it
// is; otherwise it is read as a number first, and text that cannot be read counts as zero, so that
// an empty box prints as a zero amount.
QString importoDiTesto(const QString &testo, const QString &formato, TestoNonNumerico nonNumerico)
{
    if (nonNumerico == TestoNonNumerico::ComeScritto)
        return Format(testo.trimmed(), formato);
    double valore = 0;
    return Format(LeggiNumero(testo, &valore) ? valore : 0.0, formato);
}

// "Ultimo indice disponibile: ..." above the title, when the end index was
// not published yet and the latest one stood in for it.
void avvisoIndice(Document &doc, const QString &lblPeriodoFine)
{
    // Space and bold stay in force for later paragraphs, so both are put back once the warning is
    // written; otherwise the title would be bold too.
    doc.setSpaceAfter("10mm");
    doc.setFontBold(true);
    doc.paragraph(AvvisoIndiceNonAggiornato(lblPeriodoFine));
    doc.setFontBold(false);
    doc.setSpaceAfter(0);
}

// The index lines shared by the revaluation and the devaluation.
void bloccoIndici(Document &doc, const QString &frase, const QString &txtIndiceInizio,
                  const QString &lblPeriodoInizio, const QString &txtIndiceFine,
                  const QString &lblPeriodoFine, const QString &txtCoeffCorrezione, int arrotondamentoISTAT)
{
    // The space before a paragraph shrinks from 10 mm for the index phrase to 5 mm for the heading
    // and 2 mm for the three index lines. It is reset at the end so that the caller starts from
    // zero.
    doc.setSpaceBefore("10mm");
    doc.paragraph(frase);
    doc.setSpaceBefore("5mm");
    doc.paragraph(QStringLiteral("INDICI:"));
    doc.setSpaceBefore("2mm");
    doc.paragraph(QStringLiteral("- \"a quo\" = ") + IndiceConPeriodo(txtIndiceInizio, lblPeriodoInizio));
    doc.paragraph(QStringLiteral("- \"ad quem\" = ") + IndiceConPeriodo(txtIndiceFine, lblPeriodoFine));
    doc.paragraph(QStringLiteral("- Coefficiente di raccordo = ") +
                  CoefficienteConArrotondamento(txtCoeffCorrezione, arrotondamentoISTAT));
    doc.setSpaceBefore(0);
}

// The rule across the page, 10 mm below the current position.
void separatore(Document &doc)
{
    // The height is computed in twips, about 567 for 10 mm, from the current position. Drawing the
    // line is not relied on to move that position, so the caller must leave more than 10 mm before
    // its next text or it would run into the rule.
    const double y = doc.currentY() + MillimetriInTwip(10);
    doc.drawLine("15mm", y, "195mm", y);
}

// Builds the row string that addTable expects, one cell between each pair of bars. An empty cell
// still needs its place in the list, and a text containing a bar would be split into two cells and
// push the rest to the right.
QString riga(std::initializer_list<QString> celle)
{
    return QStringList(celle).join(QLatin1Char('|'));
}

// The index texts the revaluation and the devaluation result windows show
// alike; the warning stands when the end index stood in for a later one.
template <typename Stampa>
void copiaIndici(Stampa &s, const calcolatori::TestiIndici &c)
{
    // The calculation signals a stale end index by a non-empty warning text, and this becomes the
    // same flag that the window readers take from the highlighted coefficient field.
    s.coefficienteEvidenziato = !c.lblIndiceNonCorretto.isEmpty();
    s.txtIndiceInizio = c.txtIndiceInizio;
    s.lblPeriodoInizio = c.lblPeriodoInizio;
    s.txtIndiceFine = c.txtIndiceFine;
    s.lblPeriodoFine = c.lblPeriodoFine;
    s.txtCoeffCorrezione = c.txtCoeffCorrezione;
}

// The opening of the revaluation and of the devaluation: the warning about a
// stale end index, the title, and the start of the borderless table of the
// data entered, laid out from the left.
void apriCorpoIndici(Document &doc, bool coefficienteEvidenziato, const QString &lblPeriodoFine,
                     const QString &titolo)
{
    // The warning must come before the title is written, since it belongs at the top of the page.
    if (coefficienteEvidenziato)
        avvisoIndice(doc, lblPeriodoFine);

    doc.setSpaceAfter("5mm");
    doc.paragraph(titolo);
    doc.setSpaceAfter(0);

    // Sets the alignment before the table is started, for text and tables alike. The devaluation
    // later centres a heading and has to return to this setting.
    AllineaTestoETabelle(doc, print::Align::Left);
    doc.setTableBorder(TableBorder::None);
    // The table is left open on purpose: the caller adds its own rows and cell settings, then must
    // call endTable before writing anything else.
    doc.startTable();
}

// One line of a result table: caption, euro and lire amounts as the result
// window shows them, and the percentage.
QString rigaImporti(const QString &didascalia, const QString &simboloEuro, const QString &testoEuro,
                    const QString &testoLire, const QString &percentuale)
{
    // Yields four cells, the last of them empty for lines without a percentage, to fit the
    // four-column formats given to tabellaRisultati.
    return riga({didascalia, CellaEuro(simboloEuro, testoEuro), CellaLire(testoLire), percentuale});
}

// The result table of the revaluation and of the devaluation: no border, the
// heading "Euro" and "Lire" (that of the first addition stays the table's
// heading for every row), rows 6 mm high, the captions in bold.
void tabellaRisultati(Document &doc, const QString &formato, const QStringList &righe)
{
    doc.setTableBorder(TableBorder::None);
    doc.startTable();
    // Four cells for the four columns: the caption and percentage columns have no heading of their
    // own, hence the bars at both ends.
    const QString intestazione = QStringLiteral("|Euro|Lire|");
    doc.addTable(formato, intestazione, QString());
    for (const QString &r : righe)
        doc.addTable(formato, intestazione, r);
    // Set after the rows have been added and with no row number, so that one call serves the whole
    // table.
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("6mm"));
    doc.setTableCell(TableCell::FontBold, true, 0);
    doc.endTable();
}

} // namespace

// Options 1 to 4 name the agreed rate and the three commercial default rates. Option 0 and any
// other number print as the legal rate, so a new option needs its own case here or it would be
// described wrongly. The agreed rate is used for option 1 alone.
QString DescrizioneInteresse(int opzioneInteressi, const QString &tassoConvenzionale)
{
    switch (opzioneInteressi) {
    case 1:
        return QStringLiteral("Convenzionale del ") + calcolatori::TestoTassoConvenzionale(tassoConvenzionale) +
               QStringLiteral("% annuo");
    case 2:
        return QStringLiteral("Mora commerciale (d.lgs. 231/2002) + 7 punti");
    case 3:
        return QStringLiteral("Mora commerciale (d.lgs. 231/2002) + 9 punti");
    case 4:
        return QStringLiteral("Mora commerciale (d.lgs. 192/2012) + 8 punti");
    default:
        return QStringLiteral("Legale");
    }
}

// When no revaluation was applied the caption is ignored. Otherwise its ampersands are handled
// here, since a caption read from a radio button may carry the one Qt uses to mark a shortcut key.
QString FraseIndice(const QString &didascalia, bool nessunaRivalutazione)
{
    if (nessunaRivalutazione)
        return QStringLiteral("Non applicata rivalutazione monetaria");
    return QStringLiteral("Indice da utilizzare per la rivalutazione: ") +
           SostituisciCarattere(didascalia, QStringLiteral("&"));
}

QString AvvisoIndiceNonAggiornato(const QString &lblPeriodoFine)
{
    // On paper the reader is told which index the figures rest on, not asked
    // to update the tables (that is the screen's note to the operator). The
    // month and year lie between the caption's brackets ("(AGO 2026)"); the
    // figure itself is on the end-index line.
    const QString periodo = lblPeriodoFine.mid(1, 8);
    // From "(AGO 2026)" the eight characters after the bracket give "AGO 2026", split into month
    // and year. The loop matches "AGO" to the first three letters of a month name, ignoring case,
    // and puts the full name in lower case, giving "agosto 2026". A month that matches nothing
    // stays as written, and a missing year is left out along with its space.
    const QStringList parti = periodo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString mese = parti.value(0);
    for (int m = 1; m <= 12; ++m)
        if (NomeMese(m).left(3).compare(mese, Qt::CaseInsensitive) == 0)
            mese = NomeMese(m).toLower();
    return QStringLiteral("Ultimo indice disponibile: ") + mese +
           (parti.size() > 1 ? QLatin1Char(' ') + parti.at(1) : QString());
}

// Puts the rounding rule in brackets after the coefficient, so that the reader can tell how the
// figure was reached. The coefficient is printed as the text received, without formatting it
// again.
QString CoefficienteConArrotondamento(const QString &txtCoeffCorrezione, int arrotondamentoISTAT)
{
    return txtCoeffCorrezione + QStringLiteral(" (") + FraseArrotondamentoISTAT(arrotondamentoISTAT) +
           QLatin1Char(')');
}

// Puts the symbol, a full stop and a space before the amount: with the symbol "€" and an amount of
// 516,46 the cell reads "€. 516,46". The last argument decides what happens to text that is not a
// number.
QString CellaEuro(const QString &simboloEuro, const QString &testo, TestoNonNumerico nonNumerico)
{
    return simboloEuro + QStringLiteral(". ") + importoDiTesto(testo, FormatoEuro, nonNumerico);
}

// The lire twin of the euro cell, with the fixed prefix "L. " and a whole-number pattern.
QString CellaLire(const QString &testo, TestoNonNumerico nonNumerico)
{
    return QStringLiteral("L. ") + importoDiTesto(testo, FormatoLire, nonNumerico);
}

// For an amount already held as a number, which skips the reading step and so has no non-numeric
// case to decide.
QString CellaEuro(const QString &simboloEuro, double euro)
{
    return simboloEuro + QStringLiteral(". ") + Format(euro, FormatoEuro);
}

QString CellaLire(double lire)
{
    return QStringLiteral("L. ") + Format(lire, FormatoLire);
}

// Fills from the calculation the record that LeggiStampaRivalutazione reads from the windows, so a
// field added to the record has to be set in both places. The modal flag is passed in because no
// window is there to ask, and it affects the column widths of the result table.
DatiStampaRivalutazione DatiStampaDaCalcolo(const calcolatori::DatiRivalutazione &d,
                                            const calcolatori::CalcoloRivalutazione &c, bool modale)
{
    using calcolatori::EuroDaTestoLire;
    DatiStampaRivalutazione s;
    s.modale = modale;
    s.opzioneInteressi = d.opzioneInteressi;
    s.tassoConvenzionale = d.tassoConvenzionale;
    s.dataInizio = d.dataInizio;
    s.dataFine = d.dataFine;
    s.somma = d.somma;
    s.sommaE = d.sommaE;
    s.didascaliaIndice = calcolatori::NomeIndiceRivalutazione(d);
    // The same comparison as in the window reader, here on the stored option instead of the
    // checked button.
    s.nessunaRivalutazione = d.opzioneIndice == calcolatori::OpzioneNessunaRivalutazione;
    copiaIndici(s, c);
    s.txtRivalutazione = c.txtRivalutazione;
    s.txtSommaRivalutata = c.txtSommaRivalutata;
    s.txtRivalutazioneEquoCanone = c.txtRivalutazioneEquoCanone;
    s.txtIntLegSuCapitale = c.txtIntLegSuCapitale;
    s.txtSommaCapitaleInteressi = c.txtSommaCapitaleInteressi;
    // The result window derives each euro box from its lire twin.
    s.txtRivalutazioneE = EuroDaTestoLire(c.txtRivalutazione);
    s.txtSommaRivalutataE = EuroDaTestoLire(c.txtSommaRivalutata);
    s.txtRivalutazioneEquoCanoneE = EuroDaTestoLire(c.txtRivalutazioneEquoCanone);
    s.txtIntLegSuCapitaleE = EuroDaTestoLire(c.txtIntLegSuCapitale);
    s.txtSommaCapitaleInteressiE = EuroDaTestoLire(c.txtSommaCapitaleInteressi);
    s.lblPercRivalutazione = c.lblPercRivalutazione;
    s.lblPercEC = c.lblPercEC;
    s.lblPercInt = c.lblPercInt;
    // Each period arrives as one line with tabs between its cells. The number of cells is not
    // checked here; the report body fills in for a short row.
    for (const QString &r : c.righeTassi)
        s.periodi.append(r.split(QLatin1Char('\t')));
    return s;
}

// Writes the page from top to bottom: data entered, indices, rule, result table, then the table of
// rates and days. The record is only read, so the same one can be drawn again.
void CorpoStampaRivalutazione(Document &doc, const DatiStampaRivalutazione &d, const QString &simboloEuro,
                              int arrotondamentoISTAT)
{
    const QString interesse = DescrizioneInteresse(d.opzioneInteressi, d.tassoConvenzionale);
    // Option 1 is the agreed rate, and the captions of the two interest lines then carry the word
    // "convenzionali".
    const bool convenzionale = d.opzioneInteressi == 1;

    apriCorpoIndici(doc, d.coefficienteEvidenziato, d.lblPeriodoFine,
                    QStringLiteral("RIVALUTAZIONE ED INTERESSI - CALCOLO RAPIDO"));

    // Three columns of 100, 35 and 35 mm, 170 mm in all. Rows holding a date leave the third cell
    // empty, while the sum uses the last two for euro and lire.
    const QString formatoDati = QStringLiteral(">100mm|>35mm|>35mm");
    const QString vuota = QStringLiteral("|");
    doc.addTable(
        formatoDati, vuota,
        riga({QStringLiteral("Data da cui far decorrere il calcolo (dies a quo):"), d.dataInizio, {}}));
    doc.addTable(formatoDati, vuota, riga({QStringLiteral("Data finale (dies ad quem):"), d.dataFine, {}}));
    doc.addTable(formatoDati, vuota,
                 riga({QStringLiteral("Somma da rivalutare:"), CellaEuro(simboloEuro, d.sommaE),
                       CellaLire(d.somma)}));
    doc.addTable(formatoDati, vuota, riga({QStringLiteral("Interesse applicato:"), interesse, {}}));
    // The cell settings refer to rows already added, so they come after the last addTable and
    // before endTable.
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("6mm"));
    // A long description reads from the start of the second column on.
    doc.setTableCell(TableCell::ColSpan, 2, 4, 2);
    doc.setTableCell(TableCell::Align, CellaSinistra, 4, 2);
    doc.endTable();

    bloccoIndici(doc, FraseIndice(d.didascaliaIndice, d.nessunaRivalutazione), d.txtIndiceInizio,
                 d.lblPeriodoInizio, d.txtIndiceFine, d.lblPeriodoFine, d.txtCoeffCorrezione,
                 arrotondamentoISTAT);

    separatore(doc);
    doc.setSpaceBefore("10mm");
    doc.paragraph(QString()); // moves below the rule
    doc.setSpaceBefore(0);

    // Both layouts are 185 mm wide. The modal one takes 5 mm from the caption column and gives it
    // to the euro column: 90 and 35 mm instead of 95 and 30.
    const QString formatoRisultati =
        d.modale ? QStringLiteral(">90mm|>35mm|>35mm|<25mm") : QStringLiteral(">95mm|>30mm|>35mm|<25mm");
    const QString parola = convenzionale ? QStringLiteral("convenzionali") : QString();
    tabellaRisultati(
        doc, formatoRisultati,
        {rigaImporti(QStringLiteral("Rivalutazione ="), simboloEuro, d.txtRivalutazioneE, d.txtRivalutazione,
                     d.lblPercRivalutazione),
         rigaImporti(QStringLiteral("Somma rivalutata (capitale + rivalutazione) ="), simboloEuro,
                     d.txtSommaRivalutataE, d.txtSommaRivalutata, QString()),
         rigaImporti(QStringLiteral("Somma rivalutata al 75% (equo canone non abitativo) ="), simboloEuro,
                     d.txtRivalutazioneEquoCanoneE, d.txtRivalutazioneEquoCanone, d.lblPercEC),
         rigaImporti(QStringLiteral("Interessi ") + parola + QStringLiteral(" su capitale ="), simboloEuro,
                     d.txtIntLegSuCapitaleE, d.txtIntLegSuCapitale, QString()),
         rigaImporti(QStringLiteral("Capitale + interessi ") + parola + QStringLiteral(" maturati ="),
                     simboloEuro, d.txtSommaCapitaleInteressiE, d.txtSommaCapitaleInteressi, d.lblPercInt)});

    // From here the space is set on both sides of the small heading and then cleared, so that it
    // does not carry over to the table of periods.
    doc.setSpaceBefore("10mm");
    doc.setSpaceAfter("5mm");
    doc.paragraph(QStringLiteral("Tassi e giorni:"));
    doc.setSpaceAfter(0);
    doc.setSpaceBefore(0);

    doc.setTableBorder(TableBorder::All);
    doc.startTable();
    for (const QStringList &p : d.periodi) {
        // Returns an empty cell where the row is shorter than the table, which keeps the four
        // columns in place and avoids reading past the end of the list.
        const auto cella = [&p](int i) { return i < p.size() ? p.at(i) : QString(); };
        // The percent sign is added to the rate here, so the third cell of a period must hold the
        // bare figure. Heading and widths are repeated with every row and have to stay the same
        // throughout.
        doc.addTable(QStringLiteral("^2.5cm|^2.5cm|>2cm|>2.5cm"), QStringLiteral("DAL|AL|TASSO|GIORNI"),
                     riga({cella(0), cella(1), cella(2) + QLatin1Char('%'), cella(3)}));
        doc.setTableCell(TableCell::RowHeight, QStringLiteral("6mm"));
    }
    doc.endTable();
}

// The devaluation counterpart for results computed without a window. The two captions are copied
// along with the amounts, because the calculation supplies their wording and the report prints it.
DatiStampaDevalutazione DatiStampaDaCalcolo(const calcolatori::DatiDevalutazione &d,
                                            const calcolatori::CalcoloDevalutazione &c)
{
    using calcolatori::EuroDaTestoLire;
    DatiStampaDevalutazione s;
    s.dataInizio = d.dataInizio;
    s.dataFine = d.dataFine;
    s.somma = d.somma;
    s.sommaE = d.sommaE;
    s.didascaliaIndice = calcolatori::NomeIndiceDevalutazione(d);
    copiaIndici(s, c);
    s.lblCapitaleAttuale = c.lblCapitaleAttuale;
    s.txtValoreAttuale = c.txtValoreAttuale;
    // The calculation gives its results in lire text, and the euro text is derived from that, as
    // in the revaluation.
    s.txtValoreAttualeE = EuroDaTestoLire(c.txtValoreAttuale);
    s.lblValoreDevalutato = c.lblValoreDevalutato;
    s.txtValoreDevalutato = c.txtValoreDevalutato;
    s.txtValoreDevalutatoE = EuroDaTestoLire(c.txtValoreDevalutato);
    s.lblPercDevalutazione = c.lblPercDevalutazione;
    return s;
}

// Shares the opening, index lines and result table with the revaluation, but has no interest lines
// and no table of periods.
void CorpoStampaDevalutazione(Document &doc, const DatiStampaDevalutazione &d, const QString &simboloEuro,
                              int arrotondamentoISTAT)
{
    apriCorpoIndici(doc, d.coefficienteEvidenziato, d.lblPeriodoFine,
                    QStringLiteral("DEVALUTAZIONE"));

    const QString formato = QStringLiteral(">100mm|>35mm|>35mm");
    const QString vuota = QStringLiteral("||");
    doc.addTable(
        formato, vuota,
        riga({QStringLiteral("Data (precedente) alla quale \"devalutare\" il credito:"), d.dataInizio, {}}));
    doc.addTable(formato, vuota,
                 riga({QStringLiteral("Data (odierna) del credito a \"valori attuali\" (rivalutato):"),
                       d.dataFine,
                       {}}));
    doc.addTable(formato, vuota,
                 riga({QStringLiteral("Somma da devalutare:"), CellaEuro(simboloEuro, d.sommaE),
                       CellaLire(d.somma)}));
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("6mm"));
    doc.endTable();

    // The devaluation record has no "no revaluation" choice, so the flag is fixed to false and the
    // index caption is printed.
    bloccoIndici(doc, FraseIndice(d.didascaliaIndice, false), d.txtIndiceInizio, d.lblPeriodoInizio,
                 d.txtIndiceFine, d.lblPeriodoFine, d.txtCoeffCorrezione, arrotondamentoISTAT);

    separatore(doc);

    AllineaTestoETabelle(doc, print::Align::Center);
    // The rule lies 10 mm below the position where the index lines ended, so 15 mm of space puts
    // this heading about 5 mm under it. No empty paragraph is needed to get past the rule, unlike
    // in the revaluation.
    doc.setSpaceBefore("15mm");
    doc.setSpaceAfter("5mm");
    doc.paragraph(QStringLiteral("Calcolo della devalutazione del capitale"));
    doc.setSpaceBefore(0);
    doc.setSpaceAfter(0);
    // The centring is meant for the heading alone. Without this call the result table below would
    // be centred as well.
    AllineaTestoETabelle(doc, print::Align::Left);

    // The captions come from the record without their colon, which is added here. The percentage
    // goes on the second line, next to the devalued amount.
    tabellaRisultati(doc, QStringLiteral(">75mm|>35mm|>35mm|<25mm"),
                     {rigaImporti(d.lblCapitaleAttuale + QLatin1Char(':'), simboloEuro, d.txtValoreAttualeE,
                                  d.txtValoreAttuale, QString()),
                      rigaImporti(d.lblValoreDevalutato + QLatin1Char(':'), simboloEuro, d.txtValoreDevalutatoE,
                                  d.txtValoreDevalutato, d.lblPercDevalutazione)});
}

// The euro argument chooses the currency of the printed plan, while d.inEuro tells in which
// currency the sum was entered; the two are independent.
DatiStampaAmmortamento DatiStampaDaCalcolo(const calcolatori::DatiAmmortamento &d,
                                           const calcolatori::PianoAmmortamento &p, bool euro)
{
    DatiStampaAmmortamento s;
    s.somma = d.somma;
    // A sum entered in lire is converted to euro text and read back as a value, so the printed
    // figure has the rounding of that text: 1.000.000 lire give 516,46 euro.
    s.sommaE = d.inEuro ? d.sommaE : calcolatori::ValoreCampo(calcolatori::TestoEuroDaLire(d.somma));
    // The rate the plan runs at, as every printed report says a rate.
    s.tasso = d.tasso.trimmed().isEmpty() ? QString() : TestoTassoStampato(calcolatori::ValoreCampo(d.tasso));
    // The index is checked as a signed int before the casts, so a negative value is rejected
    // instead of becoming a huge position. Out of range, the frequency texts keep their defaults.
    if (d.frequenza >= 0 && d.frequenza < int(calcolatori::arrTestiFrequenzaAmmortamento.size())) {
        s.frequenza = calcolatori::arrTestiFrequenzaAmmortamento[size_t(d.frequenza)];
        s.voceFrequenza = calcolatori::arrFrequenzeAmmortamento[size_t(d.frequenza)];
    }
    s.anticipata = d.anticipata;
    s.euro = euro;
    // Rows and answer text are both picked by the same flag that is stored in the record, because
    // the report later formats the amounts by it.
    for (const QString &r : euro ? p.righeEuro : p.righeLire)
        s.righe.append(r.split(QLatin1Char('\t')));
    // The answer marks its line breaks with carriage returns, turned here into line feeds. The
    // replacement works on a temporary copy, since the plan is const.
    s.testo = QString(euro ? p.testoEuro : p.testoLire).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void CorpoStampaAmmortamento(Document &doc, const DatiStampaAmmortamento &d, const QString &simboloEuro)
{
    doc.setSpaceAfter("5mm");
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("PIANO DI AMMORTAMENTO FINANZIARIO"));
    doc.setFontBold(false);

    doc.setSpaceAfter("10mm");
    doc.paragraph(QStringLiteral("Capitale: ") + CellaEuro(simboloEuro, d.sommaE) +
                      QStringLiteral(" - ") + CellaLire(d.somma) + QStringLiteral(" / Tasso: ") +
                      d.tasso + QStringLiteral(" / Rata ") + d.frequenza + QLatin1Char(' ') +
                      (d.anticipata ? QStringLiteral("anticipata") : QStringLiteral("posticipata")));
    doc.setSpaceAfter(0);

    // One pattern serves the four amount columns, so the rows in the record must be in the
    // currency the flag names.
    const QString formatoImporti = d.euro ? FormatoEuro : FormatoLire;
    doc.setTableBorder(TableBorder::All);
    doc.startTable();
    for (int i = 0; i < d.righe.size(); ++i) {
        const QStringList &r = d.righe.at(i);
        // As in the table of periods, a row with fewer cells is filled up with empty ones, so that
        // each line has its six columns.
        const auto cella = [&r](int k) { return k < r.size() ? r.at(k) : QString(); };
        QStringList celle{cella(0), cella(1)};
        // Number and date are printed as they are; cells 2 to 5, the amounts, go through the
        // currency pattern.
        for (int k = 2; k < 6; ++k)
            celle << Format(cella(k), formatoImporti);
        doc.addTable(QStringLiteral("^15mm|^30mm|^30mm|^30mm|^30mm|^30mm"),
                     QStringLiteral("N.|Data|Capitale residuo|Rata|Interessi|Capitale"),
                     celle.join(QLatin1Char('|')));
        // Row 0 is the heading, so the first instalment, with i = 0, is row 1. Columns count from
        // 1: number to the right, date centred, and the amounts in columns 3 to 6 to the right, in
        // place of the centring in the column format.
        doc.setTableCell(TableCell::Align, CellaDestra, i + 1, 1);
        doc.setTableCell(TableCell::Align, CellaCentro, i + 1, 2);
        doc.setTableCell(TableCell::Align, CellaDestra, i + 1, 3, i + 1, 6);
    }
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("6mm"));
    // Centres the heading row, which the loop leaves alone because it starts from row 1.
    doc.setTableCell(TableCell::Align, CellaCentro, 0);
    doc.endTable();

    doc.setSpaceBefore("10mm");
    AllineaTestoETabelle(doc, print::Align::Center);
    doc.paragraph(QStringLiteral("RISPOSTA"));
    doc.setSpaceBefore("2mm");
    // The centring for the heading ends here, as the answer is running text and is set justified.
    AllineaTestoETabelle(doc, print::Align::Justify);
    doc.paragraph(d.testo);
    doc.setSpaceBefore(0);
}

} // namespace stampe
