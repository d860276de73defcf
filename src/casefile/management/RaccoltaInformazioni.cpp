/*
 * Turns the rows of Dati into readable Italian texts and brings the table RaccoltaInformazioni
 * into line with them. Column names are resolved to positions once per recordset, a row is copied
 * into a fixed array, and the text rules work on that array alone, with undecided conditions
 * carried as empty optionals until a text is chosen. The rebuild makes the texts of the whole
 * archive first, then reads the stored rows, compares the two by case-folded key and writes either
 * the differing cases or everything. Reading, deleting and writing run inside one transaction, and
 * deletes come before inserts.
 */
#include "casefile/management/RaccoltaInformazioni.h"

#include "casefile/record/RecordPratica.h"
#include "common/core/Cursore.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/SerieIndici.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <cmath>
#include <optional>
#include <vector>

using dao::Variant;

namespace
{

// Fields of a case that decide the texts. Reading them once by position keeps
// the pass over a large archive cheap.
enum Campo {
    cChiave,
    cEuro,
    cCapitale,
    cCapitaleE,
    cPrecetto,
    cPrecettoE,
    cDataInizio,
    cDataFine,
    cTipoCredito,
    cPrimoGiornoProduttivo,
    cMaggiorDanno,
    cRivalutazioneSuCapitale,
    cRivalutazioneSoloSuCapitale,
    cIndiciDaUtilizzare,
    cRivalutazioneEInteressi,
    cCalcoloSuCapitaleRivalutato,
    cRivalutazioneViaVia,
    cMetodo,
    cPeriodoRivalutazione,
    // creditor side
    cTipoTasso,
    cInteresseLegale,
    cTassoFisso,
    cTassoConvenzionale,
    cFamiglia,
    cTipoVariazioneTasso,
    cVariazioneTasso,
    cTassoMinimo,
    cEuriborGiorni,
    cEuriborColonna,
    cEuriborFrequenza,
    // Has no debtor twin, although it stands between the two groups. Adding Deb (12) to it would
    // land on cGiorniInAnno, so it is read directly and never through an offset.
    cTassoDebitore,
    // debtor side, in the same order as the creditor side
    cTipoTasso_Deb,
    cInteresseLegale_Deb,
    cTassoFisso_Deb,
    cTassoConvenzionale_Deb,
    cFamiglia_Deb,
    cTipoVariazioneTasso_Deb,
    cVariazioneTasso_Deb,
    cTassoMinimo_Deb,
    cEuriborGiorni_Deb,
    cEuriborColonna_Deb,
    cEuriborFrequenza_Deb,
    // The fields from here on are again shared by both sides. A new creditor field needs its twin
    // at the same place in the debtor group, or the single offset Deb stops fitting the fields
    // after it.
    cGiorniInAnno,
    cMesiDi30GG,
    cAnatocismo,
    cVerificaUsura,
    cSuperamentoSoglia,
    cCategoriaOperazione,
    NumeroCampi
};

// Paired with Campo by index: entry k names the column that enumerator k reads. Inserting or
// moving an entry in one list without the other makes fields read the wrong column with no error,
// because posizioni checks just that the names exist.
const char *const nomiCampi[NumeroCampi] = {
    "Chiave",
    "Euro",
    "Capitale",
    "CapitaleE",
    "Precetto",
    "PrecettoE",
    "DataInizio",
    "DataFine",
    "TipoCredito",
    "PrimoGiornoProduttivo",
    "MaggiorDanno",
    "RivalutazioneSuCapitale",
    "RivalutazioneSoloSuCapitale",
    "IndiciDaUtilizzare",
    "RivalutazioneEInteressi",
    "CalcoloSuCapitaleRivalutato",
    "RivalutazioneViaVia",
    "Metodo",
    "PeriodoRivalutazione",
    "TipoTasso",
    "InteresseLegale",
    "TassoFisso",
    "TassoConvenzionale",
    "TassoDaUtilizzare_19_1_9",
    "TipoVariazioneTasso",
    "VariazioneTasso",
    "TassoMinimo",
    "Euribor_Giorni",
    "Euribor_Colonna",
    "Euribor_Frequenza",
    "TassoDebitore",
    "TipoTasso_Deb",
    "InteresseLegale_Deb",
    "TassoFisso_Deb",
    "TassoConvenzionale_Deb",
    "TassoDaUtilizzare_19_1_9_Deb",
    "TipoVariazioneTasso_Deb",
    "VariazioneTasso_Deb",
    "TassoMinimo_Deb",
    "Euribor_Giorni_Deb",
    "Euribor_Colonna_Deb",
    "Euribor_Frequenza_Deb",
    "GiorniInAnno",
    "MesiDi30GG",
    "Anatocismo",
    "VerificaUsura",
    "SuperamentoSoglia",
    "CategoriaOperazione",
};

// Offset from a creditor field to its debtor twin.
constexpr int Deb = cTipoTasso_Deb - cTipoTasso;

using Caso = std::array<Variant, NumeroCampi>;

// Three-valued logic: an empty optional is "undecided" (a field without a value).
using Tri = std::optional<bool>;

// Undecided when the field has no value, so that callers can tell a missing answer from an
// explicit No.
Tri si(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return v.toBool();
}
Tri uguale(const Variant &v, double n)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return v.toDouble() == n;
}
Tri maggiore(const Variant &v, double n)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return v.toDouble() > n;
}
// Undecided stays undecided. So vero(non(x)) is not the same as !vero(x): for a field without a
// value the first is false and the second true.
Tri non(Tri a)
{
    return a ? Tri(!*a) : std::nullopt;
}
// A false part settles the result even beside undecided ones: {undecided, false} gives false,
// {undecided, true} gives undecided. An empty list gives true.
Tri e(std::initializer_list<Tri> parti)
{
    bool indeciso = false;
    for (const Tri &p : parti) {
        if (p && !*p)
            return false;
        if (!p)
            indeciso = true;
    }
    return indeciso ? std::nullopt : Tri(true);
}
// The mirror of e(): one true part settles it, so {undecided, true} gives true and {undecided,
// false} stays undecided.
Tri o(std::initializer_list<Tri> parti)
{
    bool indeciso = false;
    for (const Tri &p : parti) {
        if (p && *p)
            return true;
        if (!p)
            indeciso = true;
    }
    return indeciso ? std::nullopt : Tri(false);
}
// The point where three values become two: undecided counts as false, so a text guarded by vero()
// is left out when a field it depends on has no value.
bool vero(Tri t)
{
    return t.value_or(false);
}
// Lifts a plain bool into Tri, so that a test that cannot be undecided can stand in the lists of
// e() and o().
Tri fatto(bool b)
{
    return b;
}

// A Yes/No field that alone chooses between two texts: no value counts as No.
Variant dueVie(const Variant &v, const char *testoSi, const char *testoNo)
{
    return Variant(QString::fromUtf8(vero(si(v)) ? testoSi : testoNo));
}

// A choice among listed values: no text for a value outside the list or no value.
Variant elenco(const Variant &v, const QStringList &testi)
{
    if (v.isNull() || v.isEmpty())
        return Variant();
    const double d = v.toDouble();
    // The comparison is exact and starts at 0: a value of 1 takes the second text, while 1.5 or -1
    // matches none.
    for (int i = 0; i < testi.size(); ++i)
        if (d == i)
            return Variant(testi.at(i));
    return Variant();
}

// Converts the literals from UTF-8 and hands them to the QStringList overload, which holds the
// rule.
Variant elenco(const Variant &v, std::initializer_list<const char *> testi)
{
    QStringList t;
    for (const char *s : testi)
        t << QString::fromUtf8(s);
    return elenco(v, t);
}

// A number as plain text: no pattern, decimal comma, no grouping.
QString numeroSemplice(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    // A value already stored as text passes through untouched, with its own decimal separator.
    if (v.isText())
        return v.toString();
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0,3 rather than
    // 0,30000000000000004. Trailing zeros are dropped too, so 5.50 becomes 5,5.
    QString s = QString::number(v.toDouble(), 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The code of the rate family of one side; lato is 0 for the creditor and Deb for the debtor. A
// field without a value gives an empty string, which famigliaTra treats as belonging to no list.
QString famiglia(const Caso &c, int lato)
{
    const Variant &v = c[size_t(cFamiglia + lato)];
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
}

// The comparison is exact, including case.
bool famigliaTra(const QString &f, std::initializer_list<const char *> codici)
{
    if (f.isEmpty())
        return false;
    for (const char *k : codici)
        if (f == QLatin1String(k))
            return true;
    return false;
}

Variant testoFamiglia(const Caso &c, int lato)
{
    const QString f = famiglia(c, lato);
    const int posizione = PosizioneFamigliaTasso(f, NESSUNA_FAMIGLIA);
    // This family's text is composed from three further fields of the same side, whereas the
    // others have a text fixed by their position.
    if (posizione == FAMIGLIA_EURIBOR) {
        const auto campo = [&c, lato](int k) {
            const Variant &v = c[size_t(k + lato)];
            // A missing part is passed on as an empty string, so the text is still requested when
            // some of the three fields have no value.
            return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
        };
        return Variant(TestoFamigliaEuribor(campo(cEuriborGiorni), campo(cEuriborColonna), campo(cEuriborFrequenza)));
    }
    const QString testo = TestoFamigliaTasso(posizione);
    return testo.isEmpty() ? Variant() : Variant(testo);
}

// Picks one of two columns according to the Euro field: Yes reads the euro column with two
// decimals, while No or no value reads the lire column without decimals. An amount without a value
// gives Null rather than a zero.
Variant importo(const Caso &c, int lire, int euro, const QString &simboloEuro)
{
    if (vero(si(c[cEuro]))) {
        const Variant &v = c[size_t(euro)];
        if (v.isNull() || v.isEmpty())
            return Variant();
        return Variant(simboloEuro + QStringLiteral(". ") + Format(v.toDouble(), QStringLiteral("#,##0.00")));
    }
    const Variant &v = c[size_t(lire)];
    if (v.isNull() || v.isEmpty())
        return Variant();
    return Variant(QStringLiteral("L. ") + Format(v.toDouble(), QStringLiteral("#,##0")));
}

QDate dataDi(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QDate();
    // Straight from the serial day: going through a local date-time costs a
    // time-zone look-up per date, which dominates a pass over a large archive.
    static const QDate origine(1899, 12, 30);
    // Day 0 is 30-12-1899 and floor drops the time of day: 36526.75 becomes 36526, which is
    // 1-1-2000.
    return origine.addDays(qint64(std::floor(v.toDateSerial())));
}

Variant data(const Variant &v)
{
    // A date without a value arrives here as an invalid QDate and leaves the item Null.
    const QDate d = dataDi(v);
    return d.isValid() ? Variant(Format(d, QStringLiteral("dd-mm-yyyy"))) : Variant();
}

// The families for which a variation of the rate is described. With another family the variation
// and its points stay Null even if their fields hold values.
const std::initializer_list<const char *> famiglieConVariazione = {
    "UFFI", "RENDBOTLORDO", "RENDBOTNETTO", "RENDLORDO", "RENDNETTO",
    "PRIM", "INPS",         "OOPP",         "EURIBOR",   "FONDIARIO"};

// Items of one side's rate: 15/22 kind, 16/23 fixed or variable, 17/24 family,
// 18/25 variation, 19/26 points, 20/27 floor.
void vociTasso(const Caso &c, int lato, std::array<Variant, NumeroVociRaccolta> &v, int primo)
{
    // Reads a field of the chosen side: k is a creditor enumerator and lato moves it to the twin.
    // With lato equal to Deb, cTipoTasso (19) becomes cTipoTasso_Deb (31).
    const auto f = [&c, lato](int k) -> const Variant & { return c[size_t(k + lato)]; };
    v[size_t(primo)] = elenco(
        f(cTipoTasso), {"Legale", "Convenzionale", "Tasso di mora (D.Lgs. 231/2002 e D.Lgs 192/2012)"});

    // Undecided when the field has no value, and this is a part of each condition below. So just
    // the kind of rate is filled for such a side, and the other five items stay Null.
    const Tri nonLegale = non(si(f(cInteresseLegale)));
    // Kind 2, the late-payment rate, gets no fixed or variable text; neither does a kind without a
    // value, since its test is undecided.
    if (vero(e({nonLegale, non(uguale(f(cTipoTasso), 2))}))) {
        if (vero(uguale(f(cTassoFisso), 1)))
            v[size_t(primo + 1)] = QStringLiteral("Fisso (") +
                                   TestoTassoPratica(f(cTassoConvenzionale)) +
                                   QStringLiteral(")");
        else
            v[size_t(primo + 1)] = QStringLiteral("Variabile");
    }

    const QString fam = famiglia(c, lato);
    // Kind 2 is not excluded here, so such a rate can have a family text although the item before
    // it is Null. A TassoFisso without a value leaves this undecided and the family out.
    const Tri variabile = e({nonLegale, non(uguale(f(cTassoFisso), 1))});
    if (vero(variabile))
        v[size_t(primo + 2)] = testoFamiglia(c, lato);

    // Built on variabile, so a fixed or legal rate never reaches the variation texts, whatever its
    // family field still holds.
    const Tri conVariazione = e({variabile, fatto(famigliaTra(fam, famiglieConVariazione))});
    if (vero(conVariazione)) {
        if (vero(uguale(f(cTipoVariazioneTasso), 0)))
            v[size_t(primo + 3)] = QStringLiteral("Standard");
        else if (vero(uguale(f(cTipoVariazioneTasso), 1)))
            v[size_t(primo + 3)] = QStringLiteral("Aumentato");
        else
            v[size_t(primo + 3)] = QStringLiteral("Diminuito");
    }
    // Stricter than the text above, whose last branch takes any remaining value: points need an
    // explicit 1 or 2, so a standard variation (0) shows none.
    if (vero(e({conVariazione, o({uguale(f(cTipoVariazioneTasso), 1), uguale(f(cTipoVariazioneTasso), 2)})})))
        v[size_t(primo + 4)] = numeroSemplice(f(cVariazioneTasso));
    // The floor is independent of the variation: it asks for a variable rate and one of these two
    // families.
    if (vero(e({variabile, fatto(famigliaTra(fam, {"UFFI", "PRIM"}))})))
        v[size_t(primo + 5)] = numeroSemplice(f(cTassoMinimo));
}

// Applies the rules that decide which items make sense for a case. An item whose condition is not
// met keeps the default Variant, so the array always has its full length and positions never
// shift.
std::array<Variant, NumeroVociRaccolta> voci(const Caso &c, const QString &simboloEuro)
{
    std::array<Variant, NumeroVociRaccolta> v;
    v[0] = importo(c, cCapitale, cCapitaleE, simboloEuro);
    v[1] = importo(c, cPrecetto, cPrecettoE, simboloEuro);
    v[2] = data(c[cDataInizio]);
    v[3] = data(c[cDataFine]);
    v[4] = elenco(c[cTipoCredito], {"Credito di valuta", "Credito di valore",
                                    "Credito di lavoro (rapporti pubblici) maturato entro il 31-12-1994",
                                    "Credito di lavoro (rapporti pubblici) maturato dal 1-1-1995",
                                    "Credito previdenziale maturato entro il 31-12-1991",
                                    "Credito previdenziale maturato dal 31-12-1991", "Senza vincoli",
                                    "Credito di lavoro derivante da rapporti privati"});
    v[5] = dueVie(c[cPrimoGiornoProduttivo], "Si", "No");
    // Items 6 and 7 exclude each other: type 0 fills item 6, a type above 0 fills item 7, and a
    // type without a value fills neither.
    if (vero(uguale(c[cTipoCredito], 0)))
        v[6] =
            dueVie(c[cMaggiorDanno], "Interessi e maggior danno (art. 1224 2° co. c.c.)", "Solo interessi");
    if (vero(maggiore(c[cTipoCredito], 0)))
        v[7] = dueVie(c[cRivalutazioneSuCapitale], "Si", "No");
    v[8] = dueVie(c[cRivalutazioneSoloSuCapitale], "Solo capitale", "Capitale + Accessori");

    // Gates items 9 to 14. Each further condition below builds on the previous one, so answers
    // left over in fields that no longer apply do not produce texts.
    const Tri rivalutazione = si(c[cRivalutazioneSuCapitale]);
    if (vero(rivalutazione)) {
        v[9] = elenco(c[cIndiciDaUtilizzare], NomiBreviSerieIndici());
        // The series the computation used over the case's dates.
        const int scalaMobile = Valore(CodiceSerie::ScalaMobile);
        // Just this series has its name replaced by what IndiciUsati returns for the two dates.
        // The null check comes first because a value outside the list has no name to pass on.
        if (!v[9].isNull() && c[cIndiciDaUtilizzare].toDouble() == scalaMobile)
            v[9] = IndiciUsati(scalaMobile, v[9].toString(), dataDi(c[cDataInizio]), dataDi(c[cDataFine]));
    }
    // Needs an explicit No in MaggiorDanno: with no value there, item 10 stays Null. Item 11 does
    // not look at that field.
    if (vero(e({rivalutazione, non(si(c[cMaggiorDanno]))})))
        v[10] = dueVie(c[cRivalutazioneEInteressi], "Si", "No");
    const Tri conInteressi = e({rivalutazione, si(c[cRivalutazioneEInteressi])});
    if (vero(conInteressi))
        v[11] = dueVie(c[cCalcoloSuCapitaleRivalutato], "Sul capitale rivalutato", "Sul capitale puro");
    const Tri suRivalutato = e({conInteressi, si(c[cCalcoloSuCapitaleRivalutato])});
    if (vero(suRivalutato))
        v[12] = dueVie(c[cRivalutazioneViaVia], "Via-via", "Integrale");
    // Items 13 and 14 need a decided RivalutazioneViaVia: No leads to the method, Yes to the
    // period. Without a value both stay Null, although item 12 then reads "Integrale", because
    // dueVie counts no value as No.
    if (vero(e({suRivalutato, non(si(c[cRivalutazioneViaVia]))})))
        v[13] = vero(uguale(c[cMetodo], 0)) ? QStringLiteral("Assoluto") : QStringLiteral("Frazionato");
    if (vero(e({suRivalutato, si(c[cRivalutazioneViaVia])}))) {
        if (vero(uguale(c[cPeriodoRivalutazione], 0)))
            v[14] = QStringLiteral("Annualmente");
        else if (vero(uguale(c[cPeriodoRivalutazione], 1)))
            v[14] = QStringLiteral("Mensilmente");
        else
            v[14] = QStringLiteral("Dopo 365 giorni");
    }

    // Fills items 15 to 20 from the creditor fields; the call with Deb fills 22 to 27 by the same
    // rules. Item 21 lies between the two blocks.
    vociTasso(c, 0, v, 15);
    // Here 0 stands for "Si", the reverse of the Yes/No fields read through dueVie. A field
    // without a value gives "No".
    v[21] = vero(uguale(c[cTassoDebitore], 0)) ? QStringLiteral("Si") : QStringLiteral("No");
    vociTasso(c, Deb, v, 22);

    const QString fam = famiglia(c, 0);
    // The creditor's family decides: with EURIBOR the text is 365 whatever GiorniInAnno holds.
    if (fam == QLatin1String("EURIBOR"))
        v[28] = QStringLiteral("365");
    else if (!c[cGiorniInAnno].isNull() && !c[cGiorniInAnno].isEmpty())
        v[28] = numeroSemplice(c[cGiorniInAnno]);
    if (vero(uguale(c[cGiorniInAnno], 360)))
        v[29] = dueVie(c[cMesiDi30GG], "Mesi tutti di 30 gg. convenzionali (360/360)",
                       "Mesi di numero gg. come da calendario");
    // Needs an explicit No for revaluation; a field without a value leaves the item Null. An empty
    // family passes the INPS test.
    if (vero(e({non(rivalutazione), fatto(fam != QLatin1String("INPS"))})))
        v[30] = elenco(c[cAnatocismo], {"Nessuna", "Trim. (31.3/30.6/30.9/31.12)",
                                        "Semestrale (30 giu/31 dic)", "Annuale (31 dic)"});
    const Tri convenzionale = uguale(c[cTipoTasso], 1);
    // These families never get item 31, even with a contractual rate. An empty family is in no
    // list and so passes.
    if (vero(e({convenzionale,
                fatto(!famigliaTra(fam, {"RIMBORSI", "RITARDO", "DILAZIONI", "MORAPAGAMENTO"}))})))
        v[31] = vero(uguale(c[cVerificaUsura], 0)) ? QStringLiteral("Si") : QStringLiteral("No");
    // Depends on the field and the kind of rate, not on whether item 31 was filled; the excluded
    // families are not tested again. As with item 31, 0 is the affirmative value.
    if (vero(e({uguale(c[cVerificaUsura], 0), convenzionale}))) {
        v[32] = vero(uguale(c[cSuperamentoSoglia], 0))
                    ? QStringLiteral("Mostra solo un avviso")
                    : QStringLiteral("Sost. tasso-soglia a tasso convenzionale");
        const Variant &cat = c[cCategoriaOperazione];
        // The text "#ERR#" counts as no category, so it does not reach the table.
        if (!cat.isNull() && !cat.isEmpty() && cat.toString() != QLatin1String("#ERR#"))
            v[33] = Variant(cat.toString());
    }
    return v;
}

// Maps each Campo entry to its column position, comparing names without regard to case. One
// missing column throws and names it, so the rules never run on a partly read case. If two columns
// share a name, the later one wins.
std::array<int, NumeroCampi> posizioni(const dao::Recordset &rs)
{
    QHash<QString, int> indice;
    const QStringList nomi = rs.fieldNames();
    for (int i = 0; i < nomi.size(); ++i)
        indice.insert(nomi[i].toLower(), i);
    std::array<int, NumeroCampi> p{};
    for (int k = 0; k < NumeroCampi; ++k) {
        const auto it = indice.constFind(QString::fromLatin1(nomiCampi[k]).toLower());
        if (it == indice.constEnd())
            throw dao::DaoError(dao::err::ItemNotFound,
                                QStringLiteral("Elemento non trovato in questo insieme: ") +
                                    QString::fromLatin1(nomiCampi[k]));
        p[size_t(k)] = *it;
    }
    return p;
}

// Copies the needed fields of the current row, so the text rules no longer depend on where the
// recordset stands. The positions must come from posizioni on a recordset with the same columns.
Caso leggi(const dao::Recordset &rs, const std::array<int, NumeroCampi> &p)
{
    Caso c;
    for (int k = 0; k < NumeroCampi; ++k)
        c[size_t(k)] = rs.Fields(p[size_t(k)]);
    return c;
}

} // namespace

std::array<Variant, NumeroVociRaccolta> VociRaccoltaInformazioni(const dao::Recordset &dati,
                                                                 const QString &simboloEuro)
{
    // Looks the columns up again at every call, which suits a single row; the rebuild calls
    // posizioni once and reuses the result for its whole pass.
    return voci(leggi(dati, posizioni(dati)), simboloEuro);
}

namespace
{

using Voci = std::array<Variant, NumeroVociRaccolta>;

// A case of Dati with its finished texts. These are kept for the whole archive until the stored
// rows have been read, because the choice between partial and full rewrite needs them.
struct Pratica {
    Variant chiave;
    Voci voci;
};

// Null and Empty count as the same absence of text, and absence differs from any text. Otherwise
// an item written as one and read back as the other would mark its case as changed at each
// rebuild.
bool stessoTesto(const Variant &a, const Variant &b)
{
    const bool na = a.isNull() || a.isEmpty();
    const bool nb = b.isNull() || b.isEmpty();
    if (na || nb)
        return na == nb;
    return a.toString() == b.toString();
}

// The rows the table holds now, by case key (folded: keys compare without
// regard to case, as the engine compares them).
struct RigheCaso {
    Variant chiave; // as stored, for the delete
    Voci voci;
    // Needs 64 bits, as there are 34 items.
    quint64 presenti = 0;    // bit n: item n seen
    bool irregolare = false; // an item twice or outside 0..33
};

// The hash is keyed by the case-folded key. Rows without a key belong to no case, so they are not
// collected here and just raise the flag.
struct RigheAttuali {
    QHash<QString, RigheCaso> casi;
    bool chiaviNulle = false;
};

// Tells a watcher how far the rebuild has gone. Its three parts (the cases
// read and their texts made, the rows the table holds read, the rows
// written) take stretches of the whole by what each is expected to cost, as
// measured: reading a case and making its texts about what writing fourteen
// rows does, reading a row a fifth of writing it. The rows to write are known
// only once the cases are compared: until then all of them are expected on
// a first rebuild (an empty table), an eighth otherwise.
class Avanzamento
{
  public:
    // For 1000 cases and 34000 stored rows the parts weigh 14000, 6800 and 4250, together 25050:
    // reading cases ends at about 559 thousandths and reading rows at about 830. On an empty table
    // the weights are 14000, 0 and 34000, and reading cases ends at about 292.
    Avanzamento(const AvanzamentoRaccolta &dove, qint64 pratiche, qint64 righe) : m_dove(dove)
    {
        const double casi = double(pratiche) * 14;
        const double lette = double(righe) / 5;
        const double tutte = double(pratiche) * NumeroVociRaccolta;
        const double scritte = righe == 0 ? tutte : tutte / 8;
        // Keeps the divisions below defined when both counts are zero, as they are for an empty
        // archive or without a watcher.
        const double tutto = std::max(1.0, casi + lette + scritte);
        m_finePratiche = 1000 * casi / tutto;
        m_fineRighe = 1000 * (casi + lette) / tutto;
        m_pratiche = pratiche;
        m_righe = righe;
    }
    void pratiche(qint64 lette)
    {
        // Reports at every thousandth case and at the counted total, to keep the cost of
        // formatting and calling out of the loop.
        if (lette % 1000 == 0 || lette == m_pratiche)
            di(QStringLiteral("lettura delle pratiche: %1 su %2").arg(migliaia(lette), migliaia(m_pratiche)),
               m_finePratiche * double(lette) / double(std::max<qint64>(1, m_pratiche)));
    }
    void righe(qint64 lette)
    {
        // The total was counted before the pass; taking the larger of the two numbers keeps the
        // fraction at 1 or below if more rows turn up.
        if (lette % 20000 == 0 || lette == m_righe)
            di(QStringLiteral("confronto con i riepiloghi registrati: %1 righe su %2")
                   .arg(migliaia(lette), migliaia(std::max(lette, m_righe))),
               m_finePratiche + (m_fineRighe - m_finePratiche) * double(lette) /
                                    double(std::max<qint64>(1, std::max(lette, m_righe))));
    }
    // Uses the real number of rows to write, so this part runs from m_fineRighe to 1000 even when
    // the estimate in the constructor was off.
    void scritte(qint64 fatte, qint64 daFare)
    {
        if (fatte % 20000 == 0 || fatte == daFare)
            di(QStringLiteral("scrittura dei riepiloghi: %1 righe su %2").arg(migliaia(fatte), migliaia(daFare)),
               m_fineRighe + (1000 - m_fineRighe) * double(fatte) / double(std::max<qint64>(1, daFare)));
    }

  private:
    static QString migliaia(qint64 n) { return QLocale(QLocale::Italian, QLocale::Italy).toString(n); }
    void di(const QString &dettaglio, double millesimi)
    {
        // An empty function means nobody watches, and the report is dropped here.
        if (m_dove)
            m_dove(dettaglio, int(std::clamp(millesimi, 0.0, 1000.0)));
    }
    // A reference, not a copy: the function given to the constructor must outlive this object.
    const AvanzamentoRaccolta &m_dove;
    qint64 m_pratiche = 0;
    qint64 m_righe = 0;
    double m_finePratiche = 0;
    double m_fineRighe = 0;
};

// The table name goes into the SQL text as it stands, so it must be a fixed name, as in both calls
// below.
qint64 conta(dao::Database &db, const QString &tabella)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1;").arg(tabella),
                               dao::RecordsetType::Snapshot);
    return rs->eof() ? 0 : rs->Fields(0).toLong();
}

// Gathers the stored rows by case and marks those that cannot simply be compared: a case with a
// repeated or out-of-range item becomes irregolare and is later written again.
RigheAttuali leggiAttuali(dao::Database &db, Avanzamento &avanzamento)
{
    RigheAttuali a;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave, Pannello, Valore FROM RaccoltaInformazioni;"),
                               dao::RecordsetType::ForwardOnly);
    // The rows of a case usually come together: look the case up once.
    QString ultima;
    // Points into the hash, where a new insertion may move the entries. It stays valid because the
    // one statement that can insert also replaces it.
    RigheCaso *corrente = nullptr;
    qint64 lette = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        avanzamento.righe(++lette);
        const Variant chiave = rs->Fields(0);
        if (chiave.isNull() || chiave.isEmpty()) {
            a.chiaviNulle = true;
            continue;
        }
        const QString testo = chiave.toString();
        // Compares the key as stored. A different spelling such as "a1" after "A1" causes a new
        // look-up, which the folding leads back to the same entry, so scattered rows of a case are
        // still gathered together.
        if (!corrente || testo != ultima) {
            ultima = testo;
            corrente = &a.casi[testo.toCaseFolded()];
            // Keeps the first spelling met; later rows of the case do not replace it.
            if (corrente->chiave.isNull())
                corrente->chiave = chiave;
        }
        const Variant p = rs->Fields(1);
        const int n = (p.isNull() || p.isEmpty()) ? -1 : p.toInt();
        // The range is tested before the shift, because shifting by a negative number is
        // undefined. A missing item number was turned into -1 and is caught here as well.
        if (n < 0 || n >= NumeroVociRaccolta || (corrente->presenti & (quint64(1) << n))) {
            corrente->irregolare = true;
            continue;
        }
        corrente->presenti |= quint64(1) << n;
        corrente->voci[size_t(n)] = rs->Fields(2);
    }
    return a;
}

bool uguali(const RigheCaso *c, const Voci &nuove)
{
    // The mask has the lowest 34 bits set, so a single missing item makes the case differ. A null
    // pointer means that the table has no rows for the case.
    if (!c || c->irregolare || c->presenti != (quint64(1) << NumeroVociRaccolta) - 1)
        return false;
    for (int n = 0; n < NumeroVociRaccolta; ++n)
        if (!stessoTesto(c->voci[size_t(n)], nuove[size_t(n)]))
            return false;
    return true;
}

// Deletes in blocks of 200 keys, which bounds the parameters of one statement: 450 keys take three
// statements of 200, 200 and 50. An empty list runs none, so the IN list is never empty.
void elimina(dao::Database &db, const QList<Variant> &chiavi)
{
    constexpr int Blocco = 200;
    for (int i = 0; i < chiavi.size(); i += Blocco) {
        const QList<Variant> parte = chiavi.mid(i, Blocco);
        QStringList segnaposto;
        for (int j = 0; j < parte.size(); ++j)
            segnaposto << QStringLiteral("?");
        db.Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni WHERE Chiave IN (%1);")
                       .arg(segnaposto.join(QStringLiteral(", "))),
                   parte, true);
    }
}

} // namespace

// Everything from the counts to the last insert lies in the try block, so a failure at any step
// reaches the rollback. The deletes are therefore undone together with the partial inserts.
void RicostruisciRaccoltaInformazioni(dao::Database &db, const QString &simboloEuro,
                                      const AvanzamentoRaccolta &dove)
{
    CursoreAttesa();
    IniziaTransazione();
    try {
        // What there is to go through, counted only for a watcher.
        Avanzamento avanzamento(dove, dove ? conta(db, QStringLiteral("Dati")) : 0,
                                dove ? conta(db, QStringLiteral("RaccoltaInformazioni")) : 0);
        // The texts of every case, in the order the database gives the cases.
        std::vector<Pratica> pratiche;
        QSet<QString> chiaviDati;
        // Also set by a case without a key: it cannot be matched with stored rows, so it forces
        // the full rewrite just as a repeated key does.
        bool chiaviDoppie = false;
        {
            auto dati =
                db.OpenRecordset(QStringLiteral("SELECT * FROM Dati;"), dao::RecordsetType::ForwardOnly);
            // With no cases the columns are not looked up, and the stored cases are later found to
            // have no counterpart and removed.
            if (!dati->eof()) {
                const auto p = posizioni(*dati);
                for (; !dati->eof(); dati->MoveNext()) {
                    // Reports the cases finished before this one; the full count is reported after
                    // the loop.
                    avanzamento.pratiche(qint64(pratiche.size()));
                    const Caso c = leggi(*dati, p);
                    const Variant &chiave = c[cChiave];
                    if (chiave.isNull() || chiave.isEmpty()) {
                        chiaviDoppie = true;
                    } else {
                        // The same folding as in leggiAttuali, on which the comparison and the
                        // search for leftover cases rely.
                        const QString k = chiave.toString().toCaseFolded();
                        if (chiaviDati.contains(k))
                            chiaviDoppie = true;
                        chiaviDati.insert(k);
                    }
                    pratiche.push_back({chiave, voci(c, simboloEuro)});
                }
            }
            dati->Close();
        }

        // Only the cases whose rows differ from what the table holds are
        // written again; the table ends the same as after a full rewrite,
        // with far less to write on an archive that did not change. Keys that
        // occur twice, or a large share of changes, take the full rewrite.
        avanzamento.pratiche(qint64(pratiche.size()));
        const RigheAttuali attuali = leggiAttuali(db, avanzamento);
        // Holds pointers into pratiche, which must not grow or be reordered from here on.
        std::vector<const Pratica *> daScrivere;
        QList<Variant> daEliminare;
        bool completa = chiaviDoppie;
        if (!completa) {
            for (const Pratica &p : pratiche) {
                const auto it = attuali.casi.constFind(p.chiave.toString().toCaseFolded());
                const RigheCaso *c = it == attuali.casi.constEnd() ? nullptr : &it.value();
                if (uguali(c, p.voci))
                    continue;
                // A differing case is replaced as a whole, with its 34 rows. One that has no
                // stored rows is written without a delete.
                daScrivere.push_back(&p);
                if (c)
                    daEliminare << c->chiave;
            }
            // Stored cases that no longer exist in Dati: their rows are deleted and nothing is
            // written for them.
            for (auto it = attuali.casi.cbegin(); it != attuali.casi.cend(); ++it)
                if (!chiaviDati.contains(it.key()))
                    daEliminare << it.value().chiave;
            // Counts the cases to delete, not the new ones. With 1000 cases the limit is 250, so
            // 251 deletions switch to the full rewrite; with 100 cases the limit is 64.
            completa = daEliminare.size() > qMax<qsizetype>(64, qsizetype(pratiche.size() / 4));
        }

        if (completa) {
            db.Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni;"), true);
            // The comparison may already have put some cases here before the limit was passed;
            // without clearing, they would be written twice.
            daScrivere.clear();
            for (const Pratica &p : pratiche)
                daScrivere.push_back(&p);
        } else {
            // Rows without a key need their own statement, since an IN list never matches Null.
            // The full rewrite removes them with the rest.
            if (attuali.chiaviNulle)
                db.Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni WHERE Chiave Is Null;"), true);
            // Must come before the inserts: the delete goes by key and would also remove the new
            // rows of the same cases.
            elimina(db, daEliminare);
        }

        // With nothing to write, the table is not opened at all.
        if (!daScrivere.empty()) {
            auto tabella =
                db.OpenRecordset(QStringLiteral("RaccoltaInformazioni"), dao::RecordsetType::Table);
            const QStringList colonne = tabella->fieldNames();
            const int iChiave = int(colonne.indexOf(QStringLiteral("Chiave")));
            const int iPannello = int(colonne.indexOf(QStringLiteral("Pannello")));
            const int iValore = int(colonne.indexOf(QStringLiteral("Valore")));
            // indexOf returns -1 for a missing column. Throwing here, before the first AddNew,
            // leads to the rollback, which also restores the rows just deleted.
            if (iChiave < 0 || iPannello < 0 || iValore < 0)
                throw dao::DaoError(dao::err::ItemNotFound,
                                    QStringLiteral("Elemento non trovato in questo insieme."));
            const qint64 daFare = qint64(daScrivere.size()) * NumeroVociRaccolta;
            qint64 fatte = 0;
            for (const Pratica *p : daScrivere)
                for (int n = 0; n < NumeroVociRaccolta; ++n) {
                    // Passes the number of rows already written, so the first call reports 0; the
                    // call after the loop reports completion.
                    avanzamento.scritte(fatte++, daFare);
                    tabella->AddNew();
                    tabella->SetField(iChiave, p->chiave);
                    // The item number is what leggiAttuali reads back as the bit and index of the
                    // text, so changing the order of items in voci makes stored cases differ and
                    // be rewritten.
                    tabella->SetField(iPannello, Variant::integer(n));
                    // Items without a text are written too, with a Null value: uguali expects 34
                    // rows for a case and would otherwise find it changed at the next rebuild.
                    tabella->SetField(iValore, p->voci[size_t(n)]);
                    tabella->Update();
                }
            tabella->Close();
            avanzamento.scritte(daFare, daFare);
        }
        ConfermaTransazione();
    } catch (...) {
        AnnullaTransazione();
        CursoreNormale();
        throw;
    }
    CursoreNormale();
}

void RicostruisciRaccoltaInformazioni(const AvanzamentoRaccolta &avanzamento)
{
    // Supplies the global archive and euro symbol; dbArchivio is dereferenced at once, so it must
    // already be set.
    RicostruisciRaccoltaInformazioni(*dbArchivio, strSimboloEuro, avanzamento);
}
