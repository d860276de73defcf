/*
 * Turns values of older file layouts into today's, through free functions keyed by table and field
 * name and a class that applies them to a row. StrutturaPrecedente records the type each field of
 * one table has in the file; valore then converts a field the layout holds, or builds one it
 * lacks. For a missing field the sources are tried in order: an older field it derives from, then
 * a fixed value, then empty. The free functions keep no state beyond constant tables, so the same
 * input gives the same figure whoever asks.
 */
#include "startup/upgrade/StrutturaPrecedente.h"

#include "common/globals/Globals.h"
#include "startup/upgrade/AllargaImporti.h"
#include "startup/upgrade/CampiDiOgniStruttura.h"

using dao::JetType;
using dao::Variant;

namespace
{

// Table and field names match whatever their letter case, so a file that spells a column
// differently still meets its rule. The literal is read as Latin-1, enough for the plain ASCII
// names used here.
bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool tabellaPratiche(const QString &tabella)
{
    return is(tabella, "Dati") || is(tabella, "PraticheEsaurite");
}

// One money column of the case tables: decimali is the precision an amount is rounded to on
// widening, and euro takes part in deciding what an empty amount becomes.
struct ImportoVecchio {
    const char *nome;
    int decimali;
    bool euro;
};

constexpr ImportoVecchio kImporti[] = {
    {"Capitale", 0, false},
    {"Precetto", 0, false},
    {"CapitaleE", 2, true},
    {"PrecettoE", 2, true},
};

// The pointer leads into kImporti, which lives as long as the program, so callers may hold it.
// Null means the field is no such amount, and that includes a column named Capitale in some other
// table.
const ImportoVecchio *importo(const QString &tabella, const QString &campo)
{
    if (!tabellaPratiche(tabella))
        return nullptr;
    for (const ImportoVecchio &c : kImporti)
        if (is(campo, c.nome))
            return &c;
    return nullptr;
}

} // namespace

bool CampoTassoFisso(const QString &tabella, const QString &campo)
{
    return tabellaPratiche(tabella) && (is(campo, "TassoFisso") || is(campo, "TassoFisso_Deb"));
}

int CodiceTassoFisso(bool sino)
{
    return sino ? 1 : 0;
}

bool CampoContoMovimenti(const QString &tabella, const QString &campo)
{
    return tabellaPratiche(tabella) && is(campo, "Movimenti");
}

Variant ContoMovimentiRiparato(const Variant &conto, qint64 righe)
{
    // Up to 32767 rows a 16-bit count can't have wrapped, so whatever is stored stands, as does an
    // empty or non-numeric count.
    if (conto.isNull() || conto.isEmpty() || !conto.isNumeric() || righe <= 32767)
        return conto;
    const qint64 n = conto.toLong();
    // A wrapped count differs from the true one by a whole multiple of 65536 and still lies within
    // 16 bits. With 100000 rows the field holds -31072: 100000 + 31072 is 131072, twice 65536, so
    // the count becomes 100000. A stored 500 leaves a remainder and is kept.
    if (n < -32768 || n > 32767 || (righe - n) % 65536 != 0)
        return conto;
    return Variant(righe);
}

QList<JetType> TipiNelleStrutture(const QString &tabella, const QString &campo, JetType attuale)
{
    // The three field sets don't overlap, so the list has one type, or two when an earlier type
    // exists.
    QList<JetType> tipi{attuale};
    if (CampoTassoFisso(tabella, campo))
        tipi << JetType::Boolean;
    if (importo(tabella, campo))
        tipi << JetType::Single;
    if (CampoContoMovimenti(tabella, campo))
        tipi << JetType::Integer;
    return tipi;
}

const QList<CodiceFamigliaVecchio> &CodiciFamigliaTasso()
{
    static const QList<CodiceFamigliaVecchio> codici = {
        {0, QStringLiteral("MORA7")},        {1, QStringLiteral("MORA9")},      {2, QStringLiteral("UFFI")},
        {3, QStringLiteral("PRIM")},         {4, QStringLiteral("INPS")},       {5, QStringLiteral("OOPP")},
        {6, QStringLiteral("EURIBOR")},      {7, QStringLiteral("FONDIARIO")},  {8, QStringLiteral("RIMBORSI")},
        {9, QStringLiteral("RITARDO")},      {10, QStringLiteral("DILAZIONI")}, {11, QStringLiteral("MORAPAGAMENTO")},
        {12, QStringLiteral("LIBERO")},      {255, QStringLiteral("")},
    };
    return codici;
}

QString CodiceFamigliaTassoVecchio(int vecchioCodice)
{
    for (const CodiceFamigliaVecchio &c : CodiciFamigliaTasso())
        if (c.vecchio == vecchioCodice)
            return c.codice;
    return QString();
}

QString OrigineFamigliaTasso(const QString &campo)
{
    if (is(campo, "TassoDaUtilizzare_19_1_9"))
        return QStringLiteral("TassoDaUtilizzare");
    if (is(campo, "TassoDaUtilizzare_19_1_9_Deb"))
        return QStringLiteral("TassoDaUtilizzare_Deb");
    return QString();
}

std::optional<int> DecimaliImporto(const QString &tabella, const QString &campo)
{
    if (const ImportoVecchio *c = importo(tabella, campo))
        return c->decimali;
    return std::nullopt;
}

Variant ImportoAllargato(const QString &tabella, const QString &campo, const Variant &valore)
{
    const ImportoVecchio *c = importo(tabella, campo);
    if (!c)
        return valore;
    // The table matters as well as the column: an empty CapitaleE gives 0 in Dati but stays empty
    // in PraticheEsaurite.
    if (valore.isNull() || valore.isEmpty())
        return c->euro && is(tabella, "Dati") ? Variant(0.0) : Variant();
    // Narrowing to float first makes the rounding start from the single-precision figure the old
    // column could hold, not from extra digits of a double.
    return Variant(ImportoComeMostrato(static_cast<float>(valore.toDouble()), c->decimali));
}

const QList<CambioScaglione> &CambiScaglioni()
{
    static const QList<CambioScaglione> cambi = {{QStringLiteral("L"), LIRE_PER_EURO},
                                                 {QStringLiteral("E"), 1.0}};
    return cambi;
}

Variant LimiteEuroScaglione(const Variant &limite, const Variant &valuta)
{
    // Without a currency the bound can't be converted, so either value missing leaves the euro
    // bound empty. A bound of 5000 with Valuta "e" matches "E", is divided by 1 and stays 5000.
    if (limite.isNull() || limite.isEmpty() || valuta.isNull() || valuta.isEmpty())
        return Variant();
    // The chain's statements compare as every text comparison of the
    // engine does, letter case aside.
    for (const CambioScaglione &c : CambiScaglioni())
        if (valuta.toString().compare(c.valuta, Qt::CaseInsensitive) == 0)
            return Variant::currency(limite.toDouble() / c.divisore);
    return Variant();
}

QString OrigineLimiteEuro(const QString &campo)
{
    if (is(campo, "ImportoMinimoE"))
        return QStringLiteral("ImportoMinimo");
    if (is(campo, "ImportoMassimoE"))
        return QStringLiteral("ImportoMassimo");
    return QString();
}

// The empty optional says that no fixed value applies, which differs from a Variant holding False
// or 0. A caller must test the optional itself, not the value inside.
std::optional<Variant> ValoreCampoAggiunto(const QString &tabella, const QString &campo)
{
    if (tabellaPratiche(tabella)) {
        if (is(campo, "PrimoGiornoProduttivo") || is(campo, "DecorrenzaGiornoSuccessivoCambio"))
            return Variant(true);
        if (is(campo, "CalcoloTassoUsura") || is(campo, "SanzioniEvasione") || is(campo, "Rendistato") ||
            is(campo, "Rendimento_BOT"))
            return Variant(false);
        if (is(campo, "TassoUsura"))
            return Variant::currency(0);
        return std::nullopt;
    }
    if ((is(tabella, "ScalTot") || is(tabella, "Scal")) && (is(campo, "TassoMinimo") || is(campo, "TassoMinimo_Deb")))
        return Variant(false);
    return std::nullopt;
}

QString LetteraleSql(const Variant &valore)
{
    if (valore.type() == dao::VarType::Boolean)
        return valore.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // QString::number writes six significant digits and a decimal point whatever the locale. That
    // suits the 0 of TassoUsura; a longer figure such as 1234567 would come out as 1.23457e+06.
    return QString::number(valore.toDouble());
}

StrutturaPrecedente::StrutturaPrecedente(const QString &tabella, const dao::TableDef &definizione)
    : m_tabella(tabella)
{
    // Keys are stored in lower case, so each lookup in m_tipi has to lower the name too, as ha and
    // cambiato do.
    for (const dao::FieldDef &f : definizione.fields)
        m_tipi.insert(f.name.toLower(), f.type);
}

bool StrutturaPrecedente::ha(const QString &campo) const
{
    return m_tipi.contains(campo.toLower());
}

bool StrutturaPrecedente::aggiunto(const QString &campo) const
{
    if (ha(campo))
        return false;
    // PraticheEsaurite is looked up under the list of Dati, so a field added there counts as added
    // for both tables.
    const QString tabella = is(m_tabella, "PraticheEsaurite") ? QStringLiteral("Dati") : m_tabella;
    for (const QStringList &gruppo : CampiAggiuntiDallAggiornamento(tabella))
        for (const QString &c : gruppo)
            if (c.compare(campo, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool StrutturaPrecedente::cambiato(const QString &campo) const
{
    const auto it = m_tipi.constFind(campo.toLower());
    if (it == m_tipi.constEnd())
        return false;
    // The name alone isn't enough: a TassoFisso already stored as a code has another type here and
    // must pass through unconverted.
    return (CampoTassoFisso(m_tabella, campo) && *it == JetType::Boolean) ||
           (DecimaliImporto(m_tabella, campo) && *it == JetType::Single);
}

Variant StrutturaPrecedente::campoDellaRiga(const QString &campo, const dao::Recordset &riga) const
{
    return ha(campo) ? riga.Fields(campo) : Variant();
}

Variant StrutturaPrecedente::valore(const QString &campo, const dao::Recordset &riga) const
{
    if (ha(campo)) {
        const Variant v = riga.Fields(campo);
        if (!cambiato(campo))
            return v;
        if (CampoTassoFisso(m_tabella, campo))
            return Variant::byte(CodiceTassoFisso(!v.isNull() && !v.isEmpty() && v.toBool()));
        // cambiato is true for just two kinds of field, so with the rate kinds handled above this
        // one is an amount.
        return ImportoAllargato(m_tabella, campo, v);
    }
    if (const QString origine = OrigineFamigliaTasso(campo); !origine.isEmpty()) {
        const Variant vecchio = campoDellaRiga(origine, riga);
        // The check comes before toLong so that an empty or non-numeric old code isn't taken for
        // 0, which is a real family code.
        if (vecchio.isNull() || vecchio.isEmpty() || !vecchio.isNumeric())
            return Variant();
        const QString codice = CodiceFamigliaTassoVecchio(int(vecchio.toLong()));
        // The null test singles out a code the list lacks: an old 3 gives "PRIM", while 13 finds
        // no entry and leaves the field empty.
        return codice.isNull() ? Variant() : Variant(codice);
    }
    // Both columns go through campoDellaRiga, so a layout lacking the bound or Valuta yields an
    // empty bound instead of a read of a missing field.
    if (const QString origine = OrigineLimiteEuro(campo); !origine.isEmpty())
        return LimiteEuroScaglione(campoDellaRiga(origine, riga), campoDellaRiga(QStringLiteral("Valuta"), riga));
    if (const std::optional<Variant> fisso = ValoreCampoAggiunto(m_tabella, campo))
        return *fisso;
    return Variant();
}
