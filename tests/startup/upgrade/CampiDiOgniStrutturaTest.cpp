// The fields every layout of a case table has: those the upgrade chain never
// adds. Each field of the case tables is taken away in turn from an
// up-to-date archive, and the chain run: it puts back exactly the fields of a
// later release (CampiAggiuntiDallAggiornamento). A field added to the
// layout with its chain step but not listed fails here, before a copy that
// predates it would be taken for a damaged one.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"
#include "startup/upgrade/CampiDiOgniStruttura.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

QStringList nomi(std::initializer_list<const char *> campi)
{
    QStringList l;
    for (const char *c : campi)
        l << QString::fromLatin1(c);
    return l;
}

} // namespace

TEST(CampiDiOgniStruttura, LaCatenaAggiungeSoloICampiDiUnaStrutturaPiuRecente)
{
    TempDir dir;
    auto db = prova::creaArchivio(dir.file(QStringLiteral("VestroRiv.mdb")), prova::Forma::Corrente);
    for (const QString &tabella :
         {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")}) {
        const QList<QStringList> gruppi = CampiAggiuntiDallAggiornamento(tabella);
        for (const dao::FieldDef &f : DefinizioneTabella(tabella).fields) {
            SCOPED_TRACE((tabella + QLatin1Char('.') + f.name).toStdString());
            // A field of a group goes with the whole group, as no release had part of one.
            QStringList tolti{f.name};
            for (const QStringList &g : gruppi)
                if (g.contains(f.name))
                    tolti = g;
            const bool aggiunto = std::any_of(gruppi.cbegin(), gruppi.cend(),
                                              [&](const QStringList &g) { return g.contains(f.name); });
            dao::Workspace::BeginTrans();
            for (const QString &campo : tolti) {
                // A key field goes with its index.
                for (const dao::IndexDef &i : db->tableDef(tabella).indexes)
                    if (i.fields.contains(campo, Qt::CaseInsensitive))
                        db->Execute(QStringLiteral("DROP INDEX [%1] ON [%2];").arg(i.name, tabella));
                db->Execute(QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2];").arg(tabella, campo));
                ASSERT_FALSE(EsisteCampo(*db, tabella, campo));
            }
            try {
                AggiornaStrutturaArchivio(*db);
            } catch (const dao::DaoError &) {
                // A file the chain cannot bring up to date: it never had such a layout.
            }
            for (const QString &campo : tolti)
                EXPECT_EQ(EsisteCampo(*db, tabella, campo), aggiunto) << campo.toStdString();
            dao::Workspace::Rollback();
            ASSERT_TRUE(EsisteCampo(*db, tabella, f.name));
        }
    }
}

// What the restores rely on: every movement of any layout has its amounts
// and its first thirteen fields; a case its amounts; a copy of the earlier
// program may lack the date of a case's last change, a copy of ours never.
TEST(CampiDiOgniStruttura, CampiDelleCopie)
{
    const QStringList tredici =
        nomi({"Tasso", "TassoSoglia", "Tasso_Deb", "Data", "Anticipo", "AnticipoE", "Chiave", "Causale",
              "TassoAuto", "ValutaOriginaria", "ImputazioneACapitale", "TassoDebitore", "Accessorio"});
    for (const OrigineStruttura o : {OrigineStruttura::ProgrammaPrecedente, OrigineStruttura::Nostra}) {
        EXPECT_EQ(CampiDiOgniStruttura(QStringLiteral("ScalTot"), o), tredici);
        const QStringList dati = CampiDiOgniStruttura(QStringLiteral("Dati"), o);
        for (const QString &c :
             nomi({"Anno", "Numero", "Chiave", "Euro", "Capitale", "CapitaleE", "Precetto", "PrecettoE",
                   "DataInizio", "DataFine", "TassoFisso", "TassoDaUtilizzare", "Movimenti", "Annotazioni"}))
            EXPECT_TRUE(dati.contains(c)) << c.toStdString();
        for (const QString &c : nomi({"TassoUsura", "PrimoGiornoProduttivo", "FineCapitalizzazione"}))
            EXPECT_FALSE(dati.contains(c)) << c.toStdString();
        EXPECT_EQ(dati.contains(QStringLiteral("UltimaModifica")), o == OrigineStruttura::Nostra);
        EXPECT_TRUE(CampiDiOgniStruttura(QStringLiteral("Scaglioni"), o).contains(QStringLiteral("Tasso")));
        EXPECT_FALSE(
            CampiDiOgniStruttura(QStringLiteral("Scaglioni"), o).contains(QStringLiteral("ImportoMinimoE")));
        EXPECT_TRUE(CampiDiOgniStruttura(QStringLiteral("Preferenze"), o).isEmpty());
    }

    TempDir dir;
    auto db = prova::creaArchivio(dir.file(QStringLiteral("VestroRiv.mdb")), prova::Forma::Originale);
    EXPECT_TRUE(CampiMancanti(*db, QStringLiteral("Dati"), OrigineStruttura::Nostra).isEmpty());
    EXPECT_TRUE(CampiMancanti(*db, QStringLiteral("ScalTot"), OrigineStruttura::Nostra).isEmpty());
    db->Execute(QStringLiteral("ALTER TABLE ScalTot DROP COLUMN AnticipoE;"));
    db->Execute(QStringLiteral("ALTER TABLE ScalTot DROP COLUMN Anticipo;"));
    EXPECT_EQ(CampiMancanti(*db, QStringLiteral("scaltot"), OrigineStruttura::ProgrammaPrecedente),
              nomi({"Anticipo", "AnticipoE"}));
    // The floor markers come in together: one without the other is no layout.
    db->Execute(QStringLiteral("ALTER TABLE ScalTot ADD COLUMN TassoMinimo LOGICAL;"));
    EXPECT_EQ(CampiMancanti(*db, QStringLiteral("ScalTot"), OrigineStruttura::Nostra),
              nomi({"Anticipo", "AnticipoE", "TassoMinimo_Deb"}));
    EXPECT_TRUE(CampiMancanti(*db, QStringLiteral("Scaglioni"), OrigineStruttura::Nostra).isEmpty())
        << "a file without the table lacks none of its fields";
}
