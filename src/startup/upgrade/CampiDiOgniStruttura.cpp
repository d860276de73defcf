/*
 * Works out by subtraction which fields a case table must have: the current schema definition
 * minus the fields listed here as added by the upgrade. A field new to the schema but absent from
 * that list therefore counts as mandatory, and older files will be reported as lacking it.
 * CampiMancanti compares the result with the fields a database really holds, then checks the
 * optional groups for partial presence.
 */
#include "startup/upgrade/CampiDiOgniStruttura.h"

#include "startup/schema/Schema.h"

#include <QSet>

namespace
{

bool is(const QString &tabella, const char *nome)
{
    return tabella.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<QStringList> CampiAggiuntiDallAggiornamento(const QString &tabella)
{
    // As AggiornaStrutturaArchivio adds them (its test walks every field of
    // these tables against the chain itself).
    if (is(tabella, "Dati"))
        return {{QStringLiteral("TassoDaUtilizzare_19_1_9")},
                {QStringLiteral("TassoDaUtilizzare_19_1_9_Deb")},
                {QStringLiteral("PrimoGiornoProduttivo")},
                {QStringLiteral("DecorrenzaGiornoSuccessivoCambio")},
                {QStringLiteral("CalcoloTassoUsura")},
                {QStringLiteral("TassoUsura")},
                {QStringLiteral("SanzioniEvasione")},
                {QStringLiteral("Rendistato")},
                {QStringLiteral("Rendimento_BOT")},
                {QStringLiteral("FineCapitalizzazione")}};
    // The only group of two, hence the only one that can be found half present.
    if (is(tabella, "ScalTot"))
        return {{QStringLiteral("TassoMinimo"), QStringLiteral("TassoMinimo_Deb")},
                {QStringLiteral("OrigineTassi")}};
    if (is(tabella, "Scaglioni"))
        return {{QStringLiteral("ImportoMinimoE")}, {QStringLiteral("ImportoMassimoE")}};
    return {};
}

QStringList CampiDiOgniStruttura(const QString &tabella, OrigineStruttura origine)
{
    // Without this guard any other table would get its whole schema definition back as mandatory,
    // since no optional fields are listed for it.
    if (!is(tabella, "Dati") && !is(tabella, "ScalTot") && !is(tabella, "Scaglioni"))
        return {};
    QSet<QString> facoltativi;
    for (const QStringList &gruppo : CampiAggiuntiDallAggiornamento(tabella))
        for (const QString &c : gruppo)
            facoltativi.insert(c.toLower());
    // Spelled in lower case because the lookup below lowers each schema name first.
    if (origine == OrigineStruttura::ProgrammaPrecedente && is(tabella, "Dati"))
        facoltativi.insert(QStringLiteral("ultimamodifica"));
    QStringList campi;
    for (const dao::FieldDef &f : DefinizioneTabella(tabella).fields)
        if (!facoltativi.contains(f.name.toLower()))
            campi << f.name;
    return campi;
}

QStringList CampiMancanti(dao::Database &db, const QString &tabella, OrigineStruttura origine)
{
    const QStringList richiesti = CampiDiOgniStruttura(tabella, origine);
    // An absent table gives the same empty answer as a complete one, so a caller that cares must
    // test for the table itself.
    if (richiesti.isEmpty() || !db.hasTable(tabella))
        return {};
    QSet<QString> presenti;
    for (const dao::FieldDef &f : db.tableDef(tabella).fields)
        presenti.insert(f.name.toLower());
    QStringList mancanti;
    for (const QString &c : richiesti)
        if (!presenti.contains(c.toLower()))
            mancanti << c;
    for (const QStringList &gruppo : CampiAggiuntiDallAggiornamento(tabella)) {
        QStringList assenti;
        for (const QString &c : gruppo)
            if (!presenti.contains(c.toLower()))
                assenti << c;
        // With TassoMinimo alone present, one of two is absent and TassoMinimo_Deb is reported.
        // With both absent, 2 < 2 fails and nothing is, as that is simply an earlier layout.
        if (assenti.size() < gruppo.size())
            mancanti << assenti;
    }
    return mancanti;
}
