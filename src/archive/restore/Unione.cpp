/*
 * Carries cases from a backup database into the archive; a case is one row of Dati plus the rows
 * of ScalTot, Scaglioni and RaccoltaInformazioni that share its Chiave. AggiungiPratica adds a
 * case and SostituisciPratica replaces one, each running one operation per table, and the fields
 * copied by name pass through copia and then CopiaCampo. A case that must enter under another
 * number has to be registered with Rinumera before it is added. PraticheCheNonEntrano and
 * PraticheDanneggiate only read: they test backup rows against the archive's field definitions and
 * report the cases under case-folded keys. Table definitions of both databases are cached in the
 * object, so a structure changed during its life is not noticed.
 */
#include "archive/restore/Unione.h"

#include "common/dbhelpers/ChiavePratica.h"

#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValoriDanneggiati.h"
#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

#include <exception>
#include <functional>

using dao::DaoError;
using dao::JetType;
using dao::Params;
using dao::Recordset;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

namespace
{

// Runs one operation under the merge's error rule: the operation's own
// name becomes the source of any error that ends it.
template <typename F> auto conNome(const QString &nome, F &&corpo) -> decltype(corpo())
{
    try {
        return corpo();
    } catch (const ErroreUnione &) {
        // An error that already carries an operation's name passes unchanged, so the innermost
        // operation stays the source.
        throw;
    } catch (const DaoError &e) {
        // The database error keeps its number and text, so a caller can still tell a missing
        // record from other failures.
        throw ErroreUnione(e.number(), e.description(), nome);
    } catch (const std::exception &e) {
        // Errors from outside the database layer have no number of their own and get EngineError;
        // what() is read as text in the local 8-bit encoding.
        throw ErroreUnione(dao::err::EngineError, QString::fromLocal8Bit(e.what()), nome);
    }
}

// One step of an operation: "item not found" (a field one of the two
// databases lacks) skips it, anything else ends the operation.
void passo(const std::function<void()> &f)
{
    // The error drops only this step: the caller goes on with its next field. Each field therefore
    // needs its own passo, since within one call everything after the failing statement is lost.
    try {
        f();
    } catch (const DaoError &e) {
        if (e.number() != dao::err::ItemNotFound)
            throw;
    }
}

QString minuscolo(const QString &s)
{
    // Jet does not distinguish case in table and field names, so the caches and the maps of new
    // values are keyed by the lower-case name. A key stored in mixed case would never be found.
    return s.toLower();
}

// Jet keeps no Null in a Yes/No field: a Null that reaches one reads False.
bool soloFalsoVero(JetType t)
{
    // CopiaCampo applies this rule when writing and RifiutatoNellaRiga when checking, so that a
    // Null judged beforehand gets the same answer as the value really stored.
    return t == JetType::Boolean;
}

} // namespace

const QStringList &CampiDati()
{
    // The order is part of the contract: CampiDatiCopiati cuts the list by position. A field
    // inserted among the first 60 would push DecorrenzaGiornoSuccessivoCambio, the last of them,
    // out of the old format's copy, so new fields go at the end.
    static const QStringList campi = {
        QStringLiteral("Anno"),
        QStringLiteral("Numero"),
        QStringLiteral("ProgressivoPratica"),
        QStringLiteral("Chiave"),
        QStringLiteral("Creditore"),
        QStringLiteral("Debitore"),
        QStringLiteral("Causale"),
        QStringLiteral("Euro"),
        QStringLiteral("UltimaModifica"),
        QStringLiteral("Capitale"),
        QStringLiteral("CapitaleE"),
        QStringLiteral("Precetto"),
        QStringLiteral("PrecettoE"),
        QStringLiteral("DataInizio"),
        QStringLiteral("DataFine"),
        QStringLiteral("TipoCredito"),
        QStringLiteral("MaggiorDanno"),
        QStringLiteral("RivalutazioneSuCapitale"),
        QStringLiteral("IndiciDaUtilizzare"),
        QStringLiteral("RivalutazioneEInteressi"),
        QStringLiteral("CalcoloSuCapitaleRivalutato"),
        QStringLiteral("RivalutazioneViaVia"),
        QStringLiteral("Metodo"),
        QStringLiteral("PeriodoRivalutazione"),
        QStringLiteral("InteresseLegale"),
        QStringLiteral("TassoDaUtilizzare"),
        QStringLiteral("TassoDaUtilizzare_19_1_9"),
        QStringLiteral("TassoFisso"),
        QStringLiteral("TipoVariazioneTasso"),
        QStringLiteral("VariazioneTasso"),
        QStringLiteral("TassoMinimo"),
        QStringLiteral("TassoConvenzionale"),
        QStringLiteral("GiorniInAnno"),
        QStringLiteral("MesiDi30GG"),
        QStringLiteral("Anatocismo"),
        QStringLiteral("VerificaUsura"),
        QStringLiteral("SuperamentoSoglia"),
        QStringLiteral("CategoriaOperazione"),
        QStringLiteral("Movimenti"),
        QStringLiteral("Annotazioni"),
        QStringLiteral("TipoTasso"),
        QStringLiteral("Euribor_Colonna"),
        QStringLiteral("Euribor_Frequenza"),
        QStringLiteral("Euribor_Giorni"),
        QStringLiteral("TassoDebitore"),
        QStringLiteral("RivalutazioneSoloSuCapitale"),
        QStringLiteral("TipoTasso_Deb"),
        QStringLiteral("InteresseLegale_Deb"),
        QStringLiteral("TassoFisso_Deb"),
        QStringLiteral("TassoConvenzionale_Deb"),
        QStringLiteral("TassoDaUtilizzare_Deb"),
        QStringLiteral("TassoDaUtilizzare_19_1_9_Deb"),
        QStringLiteral("TipoVariazioneTasso_Deb"),
        QStringLiteral("VariazioneTasso_Deb"),
        QStringLiteral("TassoMinimo_Deb"),
        QStringLiteral("Euribor_Colonna_Deb"),
        QStringLiteral("Euribor_Frequenza_Deb"),
        QStringLiteral("Euribor_Giorni_Deb"),
        QStringLiteral("PrimoGiornoProduttivo"),
        QStringLiteral("DecorrenzaGiornoSuccessivoCambio"),
        QStringLiteral("Rendistato"),
        QStringLiteral("CalcoloTassoUsura"),
        QStringLiteral("TassoUsura"),
        QStringLiteral("Rendimento_BOT"),
        QStringLiteral("FineCapitalizzazione"),
        QStringLiteral("SanzioniEvasione"),
    };
    return campi;
}

const QStringList &CampiScalTot()
{
    // Here too the position counts: the first 13 names, up to Accessorio, are the ones
    // CampiScalTotCopiati takes for the old format.
    static const QStringList campi = {
        QStringLiteral("Tasso"),
        QStringLiteral("TassoSoglia"),
        QStringLiteral("Tasso_Deb"),
        QStringLiteral("Data"),
        QStringLiteral("Anticipo"),
        QStringLiteral("AnticipoE"),
        QStringLiteral("Chiave"),
        QStringLiteral("Causale"),
        QStringLiteral("TassoAuto"),
        QStringLiteral("ValutaOriginaria"),
        QStringLiteral("ImputazioneACapitale"),
        QStringLiteral("TassoDebitore"),
        QStringLiteral("Accessorio"),
        QStringLiteral("TassoMinimo"),
        QStringLiteral("TassoMinimo_Deb"),
        QStringLiteral("OrigineTassi"),
    };
    return campi;
}

// The old format's Dati has only the first 60 fields, its ScalTot the first 13.
QStringList CampiDatiCopiati(VarianteUnione variante)
{
    // Of the 66 names, mid(0, 60) leaves out the last six, from Rendistato to SanzioniEvasione.
    // AggiungiDati sets three of those itself.
    return variante == VarianteUnione::Corrente ? CampiDati() : CampiDati().mid(0, 60);
}

QStringList CampiScalTotCopiati(VarianteUnione variante)
{
    // Of the 16 names, the cut leaves out TassoMinimo, TassoMinimo_Deb and OrigineTassi.
    return variante == VarianteUnione::Corrente ? CampiScalTot() : CampiScalTot().mid(0, 13);
}

UnionePratiche::UnionePratiche(dao::Database &archivio, dao::Database &backup, VarianteUnione variante)
    : m_archivio(archivio), m_backup(backup), m_variante(variante)
{
}

bool UnionePratiche::backupHaCampo(const QString &tabella, const QString &campo)
{
    // A table the backup lacks answers No for every field, because struttura gives it an empty
    // definition instead of an error.
    return struttura(tabella).ha(campo);
}

// Reads the backup's definition of a table once and keeps it, also when the table is absent or
// unreadable, so a failed probe is not repeated for each field of each row.
const StrutturaPrecedente &UnionePratiche::struttura(const QString &tabella)
{
    const QString t = minuscolo(tabella);
    auto it = m_strutture.find(t);
    if (it == m_strutture.end()) {
        // The definition stays empty when the backup has no such table, which lets callers ask
        // about fields without testing for the table first.
        dao::TableDef def;
        try {
            if (m_backup.hasTable(tabella))
                def = m_backup.tableDef(tabella);
        } catch (const DaoError &) {
            // An unreadable definition counts as a table without fields, as
            // the field probe answers No on any error.
            def = dao::TableDef();
        }
        it = m_strutture.insert(t, StrutturaPrecedente(tabella, def));
    }
    return *it;
}

// The counterpart of struttura for the archive, with one difference: errors are not absorbed here.
// A table the archive cannot describe ends the operation or the check that asked for it.
const dao::TableDef &UnionePratiche::definizione(const QString &tabella)
{
    const QString t = minuscolo(tabella);
    auto it = m_definizioni.find(t);
    if (it == m_definizioni.end())
        it = m_definizioni.insert(t, m_archivio.tableDef(tabella));
    return *it;
}

// Besides giving the type, this lookup is the test that the archive has the field. Its error
// number is the one passo skips, so a field unknown to the archive is left out and the row still
// goes in.
JetType UnionePratiche::tipoInArchivio(const QString &tabella, const QString &campo)
{
    return definizione(tabella).field(campo).type; // 3265 for a field the case database lacks
}

// Writes one field of the target row from the backup row, or a default when the backup offers
// nothing for it. The target must already be in AddNew or Edit, and the caller must call Update.
void UnionePratiche::CopiaCampo(const QString &tabella, const QString &campo, Recordset &destinazione,
                                const Recordset &origine, const std::optional<Variant> &predefinito)
{
    const StrutturaPrecedente &letta = struttura(tabella);
    // A value that StrutturaPrecedente can supply takes precedence, and predefinito is then
    // ignored even if the value is Null. The default serves only fields that are neither in the
    // backup's table nor among those it counts as added.
    if (letta.ha(campo) || letta.aggiunto(campo)) {
        Variant v = letta.valore(campo, origine);
        if (v.isNull() && soloFalsoVero(tipoInArchivio(tabella, campo)))
            v = Variant(false);
        destinazione.SetField(campo, v);
        return;
    }
    // The type is read before anything is written, so a field the archive lacks raises its error
    // with the target row untouched.
    const JetType tipo = tipoInArchivio(tabella, campo);
    // Without predefinito, text and dates become Null, numbers 0 and Yes/No fields False. A type
    // not listed is not written at all: a new row keeps what AddNew gave it, an edited one its
    // former value.
    switch (tipo) {
    case JetType::Text:
    case JetType::Memo:
        destinazione.SetField(campo, predefinito ? *predefinito : Variant());
        break;
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
    case JetType::Single:
    case JetType::Double:
    case JetType::Currency:
        destinazione.SetField(campo, predefinito ? *predefinito : Variant(0));
        break;
    case JetType::Boolean:
        destinazione.SetField(campo, predefinito ? *predefinito : Variant(false));
        break;
    case JetType::Date:
        destinazione.SetField(campo, predefinito ? *predefinito : Variant());
        break;
    }
}

// Registers the number and key under which a case will be added. The map is keyed by the backup's
// key, which still serves to read the source rows; the new values replace theirs only when
// written. AggiornaDati does not consult this map.
void UnionePratiche::Rinumera(const QString &chiave, qint32 numero, qint16 anno, const QString &nuovaChiave)
{
    // The inner names are in lower case because copia looks them up through minuscolo. The case
    // takes 1 as its ProgressivoPratica, whatever its row in the backup says.
    m_rinumerate.insert(chiave, NuoviValori{{QStringLiteral("numero"), Variant(qint64(numero))},
                                            {QStringLiteral("anno"), Variant::integer(anno)},
                                            {QStringLiteral("progressivopratica"), Variant::integer(1)},
                                            {QStringLiteral("chiave"), Variant(nuovaChiave)}});
}

// Returns null for a case that was not renumbered, which the callers take as "copy the values as
// they are".
const UnionePratiche::NuoviValori *UnionePratiche::nuoviValori(const QString &chiave) const
{
    auto it = m_rinumerate.constFind(chiave);
    return it == m_rinumerate.constEnd() ? nullptr : &*it;
}

void UnionePratiche::copia(const QString &tabella, const QString &campo, Recordset &destinazione,
                           const Recordset &origine, const NuoviValori *nuovi,
                           const std::optional<Variant> &predefinito)
{
    // New values win over the backup's. Dati can match all four names, while of the fields copied
    // for ScalTot, Scaglioni and RaccoltaInformazioni only Chiave matches, and that is what keeps
    // those rows tied to a renumbered case.
    if (nuovi) {
        auto it = nuovi->constFind(minuscolo(campo));
        if (it != nuovi->constEnd()) {
            // The result is not needed: the call is made so that a missing field raises the usual
            // error before SetField.
            tipoInArchivio(tabella, campo); // 3265 for a field the case database lacks
            destinazione.SetField(campo, *it);
            return;
        }
    }
    CopiaCampo(tabella, campo, destinazione, origine, predefinito);
}

// ---------------------------------------------------------------------------
// Dati

void UnionePratiche::copiaCampiDati(Recordset &dati, const Recordset &origine, const QDateTime &momento,
                                    const NuoviValori *nuovi)
{
    // A backup made before a field was added lacks it: the field is skipped.
    for (const QString &c : CampiDatiCopiati(m_variante)) {
        // For UltimaModifica the moment of the merge is only the default, used when the backup has
        // no such field. Its milliseconds are taken off, so 10:15:30.250 less 250 ms is stored as
        // 10:15:30.000.
        passo([&] {
            if (c == QLatin1String("UltimaModifica"))
                copia(QStringLiteral("Dati"), c, dati, origine, nuovi,
                      Variant(momento.addMSecs(-momento.time().msec())));
            else
                copia(QStringLiteral("Dati"), c, dati, origine, nuovi);
        });
    }
}

// Finds the Dati row of a case, going from the strictest match to the loosest. The result may be
// empty or hold several rows; callers read the first, hence the ORDER BY in the looser queries.
// The text of campi goes into the SQL as it stands, so it must be a list of columns, while values
// travel as parameters.
std::unique_ptr<Recordset> RigaDatiDellaCopia(dao::Database &backup, const QHash<QString, RigaDellaCopia> &righe,
                                              const QString &chiave, const QString &campi)
{
    const auto perChiave = [&] {
        return backup.OpenRecordset(
            QStringLiteral("SELECT %1 FROM Dati WHERE Chiave = ? ORDER BY Anno, Numero, ProgressivoPratica;").arg(campi),
            RecordsetType::Snapshot, Params{Variant(chiave)});
    };
    const auto cercata = righe.constFind(chiave);
    // A case without an entry in righe is identified by its key alone.
    if (cercata == righe.constEnd())
        return perChiave();
    const Params numero{Variant::integer(cercata->anno), Variant(qint64(cercata->numero)),
                        Variant::integer(cercata->progressivo)};
    // The entry's own chiave is used here, the one held by the row, which can differ from the
    // chiave the caller asked for.
    auto origine = backup.OpenRecordset(QStringLiteral("SELECT %1 FROM Dati WHERE Anno = ? AND Numero = ? AND "
                                                       "ProgressivoPratica = ? AND Chiave = ?;")
                                            .arg(campi),
                                        RecordsetType::Snapshot,
                                        Params{numero[0], numero[1], numero[2], Variant(cercata->chiave)});
    // No row has both number and key: the number alone decides, and among several rows the lowest
    // Chiave comes first.
    if (origine->eof())
        origine = backup.OpenRecordset(QStringLiteral("SELECT %1 FROM Dati WHERE Anno = ? AND Numero = ? AND "
                                                      "ProgressivoPratica = ? ORDER BY Chiave;")
                                           .arg(campi),
                                       RecordsetType::Snapshot, numero);
    // The last resort is the key, but not for a case marked nuovaChiave: its key is one to be
    // written, so a row found under it in the backup would not be this case's.
    if (origine->eof() && !cercata->nuovaChiave)
        origine = perChiave();
    return origine;
}

std::unique_ptr<Recordset> UnionePratiche::rigaDati(const QString &chiave)
{
    auto origine = RigaDatiDellaCopia(m_backup, m_righe, chiave);
    // An empty result becomes an error here, so callers can read Fields at once. Its number is not
    // the one passo skips, so it ends the operation even when raised inside a step.
    if (origine->eof())
        throw DaoError(dao::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
    return origine;
}

// Gives the values to write in place of those of the backup row when the entry in m_righe says
// that its key or its number is not to be kept; null in every other case.
const UnionePratiche::NuoviValori *UnionePratiche::chiaveNuova(const QString &chiave)
{
    auto riga = m_righe.constFind(chiave);
    if (riga == m_righe.constEnd() || !(riga->nuovaChiave || riga->numeroDellaChiave))
        return nullptr;
    // The values are kept in a member because the caller receives a pointer to them, which must
    // outlive this call.
    auto it = m_chiaviNuove.find(chiave);
    if (it == m_chiaviNuove.end()) {
        NuoviValori nuovi{{QStringLiteral("chiave"), Variant(chiave)}};
        // A row whose number a disk changed takes the number of its key.
        if (const std::optional<NumeroPratica> n = NumeroDellaChiave(chiave); riga->numeroDellaChiave && n) {
            // The number is replaced only if the entry asks for it and NumeroDellaChiave can draw
            // one from the key; otherwise Chiave alone is replaced and the row keeps its own
            // number.
            nuovi.insert(QStringLiteral("anno"), Variant::integer(n->anno));
            nuovi.insert(QStringLiteral("numero"), Variant(qint64(n->numero)));
            nuovi.insert(QStringLiteral("progressivopratica"), Variant::integer(n->progressivo));
        }
        it = m_chiaviNuove.insert(chiave, nuovi);
    }
    return &*it;
}

QString UnionePratiche::AggiungiDati(const QString &chiave)
{
    return conNome(QStringLiteral("AggiungiDati"), [&] {
        // When m_momento is valid, all cases copied by this object share that time; otherwise each
        // operation takes the current one.
        const QDateTime momento = m_momento.isValid() ? m_momento : QDateTime::currentDateTime();
        // The source row is looked up before the archive is opened, so a case absent from the
        // backup fails before any row is begun.
        auto origine = rigaDati(chiave);
        auto dati = m_archivio.OpenRecordset(QStringLiteral("Dati"), RecordsetType::Table);
        dati->AddNew();
        // Values registered by Rinumera exclude those of chiaveNuova: the two sets are not merged,
        // since the first already gives number and key.
        const NuoviValori *nuovi = nuoviValori(chiave);
        copiaCampiDati(*dati, *origine, momento, nuovi ? nuovi : chiaveNuova(chiave));
        if (m_variante == VarianteUnione::VecchioFormato) {
            // Not copied: a new row of Jet holds False in its Yes/No fields.
            for (const char *c : {"Rendistato", "CalcoloTassoUsura", "Rendimento_BOT"})
                passo([&] { dati->SetField(QString::fromLatin1(c), Variant(false)); });
        }
        dati->Update();
        // This is the key that was asked for, also when the row was written under the one given to
        // Rinumera.
        return chiave;
    });
}

QString UnionePratiche::AggiornaDati(const QString &chiave)
{
    return conNome(QStringLiteral("AggiornaDati"), [&] {
        const QDateTime momento = m_momento.isValid() ? m_momento : QDateTime::currentDateTime();
        auto origine = rigaDati(chiave);
        auto dati = m_archivio.OpenRecordset(QStringLiteral("Dati"), RecordsetType::Table);
        // Seek works on the current index, and its parameters must follow the order of the key's
        // fields: Anno, Numero, ProgressivoPratica.
        dati->setIndex(QStringLiteral("PrimaryKey"));
        // The number the case comes in under: its key's, when a disk changed
        // the one its row gives.
        const NuoviValori *nuovi = chiaveNuova(chiave);
        // The lookup uses the same values that copiaCampiDati will write below. With the backup
        // row's own number instead, a case whose number comes from its key would be sought, and
        // overwritten, at the wrong row.
        const auto parte = [&](const char *campo) {
            if (nuovi)
                if (auto it = nuovi->constFind(QString::fromLatin1(campo).toLower()); it != nuovi->constEnd())
                    return *it;
            return origine->Fields(QString::fromLatin1(campo));
        };
        dati->Seek(QStringLiteral("="), Params{parte("Anno"), parte("Numero"), parte("ProgressivoPratica")});
        // Replacing never adds: without a row of that number the operation ends before anything is
        // changed.
        if (dati->NoMatch())
            throw DaoError(dao::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
        // Read before the copy, which overwrites Chiave. The caller gets the key the row had until
        // now, which can differ from the one it has afterwards.
        const QString vecchia = dao::nzString(dati->Fields(QStringLiteral("Chiave")));
        dati->Edit();
        // In the old format the six fields outside the copied list keep the values the archive row
        // already had.
        copiaCampiDati(*dati, *origine, momento, nuovi);
        dati->Update();
        return vecchia;
    });
}

// ---------------------------------------------------------------------------
// ScalTot and RaccoltaInformazioni

void UnionePratiche::copiaRighe(const QString &tabella, const QStringList &campi, const QString &chiave,
                                const QHash<QString, Variant> &predefiniti, bool lasciaRigheNonAccettate)
{
    // Rows are selected by the backup's key even for a renumbered case; the new key appears only
    // in the rows written. A case without rows here copies nothing and is not an error.
    auto origine = m_backup.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Chiave = ?;").arg(tabella),
                                          RecordsetType::Snapshot, Params{Variant(chiave)});
    auto destinazione = m_archivio.OpenRecordset(tabella, RecordsetType::Table);
    const NuoviValori *nuovi = nuoviValori(chiave);
    for (; !origine->eof(); origine->MoveNext()) {
        // The test comes before AddNew, so a row left out leaves no half-made record in the
        // target.
        if (lasciaRigheNonAccettate && RifiutatoNellaRiga(tabella, *origine))
            continue;
        destinazione->AddNew();
        for (const QString &c : campi) {
            passo([&] {
                auto it = predefiniti.find(c);
                // A default given for the field is passed on; without one CopiaCampo chooses by
                // the field's type.
                if (it != predefiniti.end())
                    copia(tabella, c, *destinazione, *origine, nuovi, *it);
                else
                    copia(tabella, c, *destinazione, *origine, nuovi);
            });
        }
        // Each row is stored on its own. Without Update the next AddNew would discard the values
        // just set.
        destinazione->Update();
    }
}

namespace
{

QHash<QString, Variant> predefinitiScalTot()
{
    // These count only for a backup whose ScalTot lacks the field. With the old format the last
    // two are never looked up, because its list ends at Accessorio.
    return {{QStringLiteral("Tasso_Deb"), Variant(0)},
            {QStringLiteral("TassoDebitore"), Variant(false)},
            {QStringLiteral("Accessorio"), Variant(false)},
            {QStringLiteral("TassoMinimo"), Variant(false)},
            {QStringLiteral("TassoMinimo_Deb"), Variant(false)}};
}

const QStringList &campiRaccolta()
{
    static const QStringList c = {QStringLiteral("Chiave"), QStringLiteral("Pannello"),
                                  QStringLiteral("Valore")};
    return c;
}

// The fields of a band that the merge copies from a backup's Scaglioni.
const QStringList &campiScaglioni()
{
    // IDScaglione is not in the list because copiaScaglioni gives each band a new one. The same
    // list feeds the checks through campiCopiati, so a name added here is both copied and tested.
    static const QStringList c = {
        QStringLiteral("Chiave"),         QStringLiteral("DataInizio"),      QStringLiteral("DataFine"),
        QStringLiteral("ImportoMinimo"),  QStringLiteral("ImportoMassimo"),  QStringLiteral("Tasso"),
        QStringLiteral("ImportoMinimoE"), QStringLiteral("ImportoMassimoE"), QStringLiteral("Valuta"),
        QStringLiteral("TassoDebitore"),
    };
    return c;
}

} // namespace

void UnionePratiche::AggiungiScalTot(const QString &chiave)
{
    conNome(QStringLiteral("AggiungiScalTot"), [&] {
        copiaRighe(QStringLiteral("ScalTot"), CampiScalTotCopiati(m_variante), chiave, predefinitiScalTot());
    });
}

void UnionePratiche::AggiornaScalTot(const QString &chiave)
{
    conNome(QStringLiteral("AggiornaScalTot"), [&] {
        // The rows must go before the copy: copiaRighe only adds, so the old rows would otherwise
        // stay beside the new ones.
        m_archivio.Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?;"), Params{Variant(chiave)},
                           true);
        copiaRighe(QStringLiteral("ScalTot"), CampiScalTotCopiati(m_variante), chiave, predefinitiScalTot());
    });
}

void UnionePratiche::AggiungiRaccoltaInformazioni(const QString &chiave)
{
    // The last argument leaves out rows the archive would refuse instead of ending the operation.
    // That is why PraticheCheNonEntrano does not examine this table.
    conNome(QStringLiteral("AggiungiRaccoltaInformazioni"),
            [&] { copiaRighe(QStringLiteral("RaccoltaInformazioni"), campiRaccolta(), chiave, {}, true); });
}

void UnionePratiche::AggiornaRaccoltaInformazioni(const QString &chiave)
{
    conNome(QStringLiteral("AggiornaRaccoltaInformazioni"), [&] {
        // As with ScalTot, the case's old rows are removed first, because the copy only adds.
        m_archivio.Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni WHERE Chiave = ?;"),
                           Params{Variant(chiave)}, true);
        copiaRighe(QStringLiteral("RaccoltaInformazioni"), campiRaccolta(), chiave, {}, true);
    });
}

// ---------------------------------------------------------------------------
// Scaglioni

void UnionePratiche::copiaScaglioni(const QString &chiave, bool sostituisci)
{
    const bool scaglioni = EsisteTabella(m_backup, QStringLiteral("Scaglioni"));
    // The legacy table counts only when Scaglioni is absent; if a backup has both, TassiDebitori
    // is ignored.
    const bool legacy = !scaglioni && EsisteTabella(m_backup, QStringLiteral("TassiDebitori"));
    if (!scaglioni && !legacy)
        return; // nothing to copy: the case keeps its bands
    // The deletion waits until a source table is known to exist. If the table exists but holds no
    // rows for the case, the case ends up without bands, as in the backup.
    if (sostituisci)
        m_archivio.Execute(QStringLiteral("DELETE * FROM Scaglioni WHERE Chiave = ?;"),
                           Params{Variant(chiave)}, true);
    const QString tabellaOrigine = scaglioni ? QStringLiteral("Scaglioni") : QStringLiteral("TassiDebitori");
    auto origine = m_backup.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE Chiave = ?;").arg(tabellaOrigine),
        scaglioni ? RecordsetType::Snapshot : RecordsetType::ForwardOnly, Params{Variant(chiave)});
    auto destinazione = m_archivio.OpenRecordset(QStringLiteral("Scaglioni"), RecordsetType::Table);
    const NuoviValori *nuovi = nuoviValori(chiave);
    const QStringList &campi = campiScaglioni();
    while (!origine->eof()) {
        destinazione->AddNew();
        // The backup's identifiers could already belong to other cases' bands in the archive, so a
        // number is requested from the archive for each band.
        const long id = ProssimoID(m_archivio, QStringLiteral("Scaglioni"), QStringLiteral("IDScaglione"));
        passo([&] { destinazione->SetField(QStringLiteral("IDScaglione"), Variant(qint64(id))); });
        if (scaglioni) {
            // Bands written before the euro bounds existed get them as the
            // start's upgrade fills them (CopiaCampo).
            for (const QString &c : campi)
                passo([&] { copia(QStringLiteral("Scaglioni"), c, *destinazione, *origine, nuovi); });
        } else {
            // Band 0 of the legacy row becomes one euro band over the whole
            // period of the case; bands 1 and 2 are not carried over.
            const Variant chiaveRiga = origine->Fields(QStringLiteral("Chiave"));
            // The legacy row has no period of its own, so the dates come from Dati: through
            // rigaDati when the case has an entry in m_righe, since its key alone may not find the
            // right row, otherwise by a search on Chiave.
            auto dataDelCaso = [&](const QString &campo) {
                if (m_righe.contains(chiave))
                    return rigaDati(chiave)->Fields(campo);
                const Variant v = CercaValore(m_backup, QStringLiteral("Dati"), campo,
                                              QStringLiteral("Chiave"), chiaveRiga);
                // A failed search comes back as a value, not as an exception. Raised as a type
                // mismatch, it is not skipped by passo and ends the operation.
                if (ErroreRicerca(v))
                    throw DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
                return v;
            };
            passo([&] {
                // The inner name is in lower case, as Rinumera stores it.
                destinazione->SetField(QStringLiteral("Chiave"),
                                       nuovi ? nuovi->value(QStringLiteral("chiave")) : chiaveRiga);
            });
            passo([&] {
                destinazione->SetField(QStringLiteral("DataInizio"),
                                       dataDelCaso(QStringLiteral("DataInizio")));
            });
            passo([&] {
                destinazione->SetField(QStringLiteral("DataFine"), dataDelCaso(QStringLiteral("DataFine")));
            });
            passo([&] {
                // The same bounds are written twice, here and in the euro fields below, without
                // conversion: ScopertoDa_0 of 0 and ScopertoFinoA_0 of 5000 give 0 and 5000 in
                // both pairs.
                destinazione->SetField(QStringLiteral("ImportoMinimo"),
                                       origine->Fields(QStringLiteral("ScopertoDa_0")));
            });
            passo([&] {
                destinazione->SetField(QStringLiteral("ImportoMassimo"),
                                       origine->Fields(QStringLiteral("ScopertoFinoA_0")));
            });
            passo([&] {
                destinazione->SetField(QStringLiteral("Tasso"),
                                       origine->Fields(QStringLiteral("TassoDebitore_0")));
            });
            passo([&] {
                destinazione->SetField(QStringLiteral("ImportoMinimoE"),
                                       origine->Fields(QStringLiteral("ScopertoDa_0")));
            });
            passo([&] {
                destinazione->SetField(QStringLiteral("ImportoMassimoE"),
                                       origine->Fields(QStringLiteral("ScopertoFinoA_0")));
            });
            passo([&] { destinazione->SetField(QStringLiteral("Valuta"), Variant(QStringLiteral("E"))); });
            passo([&] { destinazione->SetField(QStringLiteral("TassoDebitore"), Variant(false)); });
        }
        destinazione->Update();
        origine->MoveNext();
    }
}

void UnionePratiche::AggiungiScaglioni(const QString &chiave)
{
    conNome(QStringLiteral("AggiungiScaglioni"), [&] { copiaScaglioni(chiave, false); });
}

void UnionePratiche::AggiornaScaglioni(const QString &chiave)
{
    conNome(QStringLiteral("AggiornaScaglioni"), [&] { copiaScaglioni(chiave, true); });
}

// ---------------------------------------------------------------------------

QList<QPair<QString, QString>> UnionePratiche::campiCopiati(const QString &tabella) const
{
    QList<QPair<QString, QString>> campi;
    auto stessi = [&](const QStringList &nomi) {
        for (const QString &n : nomi)
            campi << qMakePair(n, n);
    };
    if (tabella.compare(QLatin1String("Dati"), Qt::CaseInsensitive) == 0)
        stessi(CampiDatiCopiati(m_variante));
    else if (tabella.compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0)
        stessi(CampiScalTotCopiati(m_variante));
    else if (tabella.compare(QLatin1String("Scaglioni"), Qt::CaseInsensitive) == 0)
        stessi(campiScaglioni());
    else if (tabella.compare(QLatin1String("RaccoltaInformazioni"), Qt::CaseInsensitive) == 0)
        stessi(campiRaccolta());
    else if (tabella.compare(QLatin1String("TassiDebitori"), Qt::CaseInsensitive) == 0)
        // Band 0 of a legacy row: its bounds fill the bounds and the euro
        // bounds alike, of one type.
        campi = {{QStringLiteral("Chiave"), QStringLiteral("Chiave")},
                 {QStringLiteral("ScopertoDa_0"), QStringLiteral("ImportoMinimo")},
                 {QStringLiteral("ScopertoFinoA_0"), QStringLiteral("ImportoMassimo")},
                 {QStringLiteral("TassoDebitore_0"), QStringLiteral("Tasso")}};
    return campi;
}

// Pairs each copied field present on both sides with its archive definition. The list is built
// once per table, because the checks ask for it at every row.
const QList<UnionePratiche::CampoControllato> &UnionePratiche::campiControllati(const QString &tabella)
{
    const QString t = minuscolo(tabella);
    auto it = m_controllati.find(t);
    if (it != m_controllati.end())
        return *it;
    QList<CampoControllato> campi;
    const bool legacy = t == QLatin1String("tassidebitori");
    // Legacy bands are stored in Scaglioni, so its definitions decide whether their values fit.
    const QString scritta = legacy ? QStringLiteral("Scaglioni") : tabella;
    if (m_archivio.hasTable(scritta)) {
        const dao::TableDef &def = definizione(scritta);
        for (const auto &[origine, campo] : campiCopiati(tabella)) {
            // A field one of the two lacks is not copied, or takes its default.
            if (!backupHaCampo(tabella, origine) || !def.hasField(campo))
                continue;
            const dao::FieldDef &f = def.field(campo);
            // The name used in reports is the archive's spelling, except for legacy bands, where
            // it is the backup's column: ScopertoDa_0 rather than ImportoMinimo.
            campi << CampoControllato{origine, legacy ? origine : f.name, f};
        }
    }
    return *m_controllati.insert(t, campi);
}

// Tells whether the archive would refuse a backup row, and why. It stops at the first field that
// does not fit, in the order of the copied list; no value means that all tested fields fit.
std::optional<CampoRifiutato> UnionePratiche::RifiutatoNellaRiga(const QString &tabella, const Recordset &riga)
{
    const StrutturaPrecedente &letta = struttura(tabella);
    for (const CampoControllato &c : campiControllati(tabella)) {
        // The value is obtained as CopiaCampo obtains it, Null in a Yes/No field included, so that
        // the check and the later write agree.
        Variant valore = letta.valore(c.origine, riga);
        if (valore.isNull() && soloFalsoVero(c.campo.type))
            valore = Variant(false);
        const dao::FieldFit esito = c.campo.fit(valore);
        if (esito == dao::FieldFit::Fits)
            continue;
        CampoRifiutato r;
        // Excess length is reported with both measures: a text of 60 characters for a field of 50
        // gives 60 and 50. Other refusals carry the outcome and the field's type.
        if (esito == dao::FieldFit::TooLong) {
            r.motivo = PraticaNonRipristinata::Motivo::CampoTroppoLungo;
            r.lungo = CampoTroppoLungo{tabella, c.nome, c.campo.textLength(valore), c.campo.size};
        } else {
            r.valore = ValoreNonAccettato{tabella, c.nome, esito, c.campo.type};
        }
        return r;
    }
    return std::nullopt;
}

// Looks for values the archive would accept but that ValoreDanneggiato rejects by their content.
// As in RifiutatoNellaRiga, the first one found decides.
std::optional<CampoRifiutato> UnionePratiche::DanneggiatoNellaRiga(const QString &tabella, const Recordset &riga)
{
    const StrutturaPrecedente &letta = struttura(tabella);
    // The bands of an older copy are judged as the bands they become.
    const QString scritta =
        minuscolo(tabella) == QLatin1String("tassidebitori") ? QStringLiteral("Scaglioni") : tabella;
    for (const CampoControllato &c : campiControllati(tabella)) {
        const Variant valore = letta.valore(c.origine, riga);
        // A value that does not fit is passed over here because RifiutatoNellaRiga already reports
        // it.
        if (c.campo.fit(valore) == dao::FieldFit::Fits && ValoreDanneggiato(scritta, c.campo.name, valore)) {
            CampoRifiutato r;
            // The outcome is Fits although the value is reported, so it is the added text that
            // explains the problem.
            r.valore = ValoreNonAccettato{tabella, c.nome, dao::FieldFit::Fits, c.campo.type,
                                          TestoValoreDanneggiato(scritta, c.campo.name, c.nome)};
            return r;
        }
    }
    return std::nullopt;
}

QHash<QString, CampoRifiutato> UnionePratiche::PraticheDanneggiate()
{
    // Both scans fill the same map: a case already found through ScalTot is not judged again on
    // its bands, and keeps that first reason.
    QHash<QString, CampoRifiutato> trovate;
    scorriRighe(QStringLiteral("ScalTot"), trovate, &UnionePratiche::DanneggiatoNellaRiga);
    scorriRighe(EsisteTabella(m_backup, QStringLiteral("Scaglioni")) ? QStringLiteral("Scaglioni")
                                                                     : QStringLiteral("TassiDebitori"),
                trovate, &UnionePratiche::DanneggiatoNellaRiga);
    return trovate;
}

// Reads a whole backup table once and applies the given check to its rows, recording at most one
// reason per case in trovate.
void UnionePratiche::scorriRighe(const QString &tabella, QHash<QString, CampoRifiutato> &trovate,
                                 std::optional<CampoRifiutato> (UnionePratiche::*giudice)(const QString &,
                                                                                          const Recordset &))
{
    if (!EsisteTabella(m_backup, tabella) || !backupHaCampo(tabella, QStringLiteral("Chiave")))
        return;
    auto righe = m_backup.OpenRecordset(QStringLiteral("SELECT * FROM [%1];").arg(tabella), RecordsetType::ForwardOnly);
    for (; !righe->eof(); righe->MoveNext()) {
        // Keys are folded so that rows written as AB1 and ab1 count as one case. Whoever searches
        // the result must fold the key in the same way.
        const QString chiave = dao::nzString(righe->Fields(QStringLiteral("Chiave"))).toCaseFolded();
        if (trovate.contains(chiave))
            continue;
        if (const auto r = (this->*giudice)(tabella, *righe))
            trovate.insert(chiave, *r);
    }
}

QHash<QString, CampoRifiutato> UnionePratiche::PraticheCheNonEntrano()
{
    QHash<QString, CampoRifiutato> trovate;
    auto scorri = [&](const QString &tabella) {
        // This also covers a missing table, which struttura presents as one without fields.
        if (!backupHaCampo(tabella, QStringLiteral("Chiave")))
            return;
        auto righe = m_backup.OpenRecordset(QStringLiteral("SELECT * FROM [%1];").arg(tabella),
                                            RecordsetType::ForwardOnly);
        for (; !righe->eof(); righe->MoveNext()) {
            const QString chiave = dao::nzString(righe->Fields(QStringLiteral("Chiave"))).toCaseFolded();
            // One reason is enough to exclude a case, so its remaining rows are passed over
            // without being tested.
            if (trovate.contains(chiave))
                continue;
            if (const auto r = RifiutatoNellaRiga(tabella, *righe))
                trovate.insert(chiave, *r);
        }
    };
    // RaccoltaInformazioni is not scanned, because the merge drops its unfit rows by itself.
    scorri(QStringLiteral("ScalTot"));
    // The bands the merge reads: of Scaglioni, else of the legacy table.
    scorri(EsisteTabella(m_backup, QStringLiteral("Scaglioni")) ? QStringLiteral("Scaglioni")
                                                                : QStringLiteral("TassiDebitori"));
    return trovate;
}

void UnionePratiche::SostituisciPratica(const QString &chiave)
{
    // Dati goes first: if the archive has no row to replace, its error stops the sequence before
    // the other operations delete the case's rows.
    AggiornaDati(chiave);
    AggiornaScalTot(chiave);
    AggiornaScaglioni(chiave);
    AggiornaRaccoltaInformazioni(chiave);
}

void UnionePratiche::LiberaChiave(const QString &chiave)
{
    // The leading :: selects the free function; without it the name would resolve to this method,
    // whose parameters do not match.
    conNome(QStringLiteral("LiberaChiave"), [&] { ::LiberaChiave(m_archivio, chiave); });
}

void UnionePratiche::AggiungiPratica(const QString &chiave)
{
    // It must precede the copies because it works on the same key in the archive: run later, it
    // would meet the rows just added. AggiungiDati follows, so a case missing from the backup
    // fails before its other rows are copied.
    LiberaChiave(chiave);
    AggiungiDati(chiave);
    AggiungiScalTot(chiave);
    AggiungiScaglioni(chiave);
    AggiungiRaccoltaInformazioni(chiave);
}

} // namespace archivio
