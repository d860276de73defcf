// A failure inside any step of the upgrade leaves the file as it was before
// that step, and the next start completes the upgrade.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaDateCoefficienti.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"
#include "startup/upgrade/UnitaAggiornamento.h"

#include <QFile>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <stdexcept>

using dao::Variant;
using upgrade::PuntoControllo;

namespace
{

struct GuastoSimulato : std::runtime_error {
    GuastoSimulato() : std::runtime_error("guasto simulato") {}
};

// An old file with rows in every table the chain changes.
dao::DatabasePtr archivioConDati(const QString &percorso)
{
    auto db = prova::creaArchivio(percorso, prova::Forma::Originale);
    const auto pratica = [&](const char *tabella, int n, float c, float p, float ce, float pe, bool fisso,
                             int famiglia) {
        db->Execute(
            QStringLiteral("INSERT INTO %1 (Anno, Numero, ProgressivoPratica, Chiave, Capitale, Precetto, "
                           "CapitaleE, PrecettoE, TassoFisso, TassoFisso_Deb, TassoDaUtilizzare, "
                           "TassoDaUtilizzare_Deb) VALUES (2019, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?);")
                .arg(QString::fromLatin1(tabella)),
            {Variant(n),
             Variant(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')) + QStringLiteral("20190001")),
             Variant::single(c), Variant::single(p), Variant::single(ce), Variant::single(pe), Variant(fisso),
             Variant(!fisso), Variant(famiglia), Variant(255)});
    };
    pratica("Dati", 1, 1936270.f, 2000000.f, 1000.f, 1032.91f, true, 0);
    pratica("Dati", 2, 0.f, 0.f, 774.69f, 1.005f, false, 12);
    pratica("Dati", 3, 0.f, 0.f, 0.f, 0.f, false, 3); // goes in the clean-up
    pratica("PraticheEsaurite", 4, 1234.5f, 1500.f, 2.675f, 903.8f, true, 6);
    for (int n : {1, 3}) {
        const Variant k(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')) + QStringLiteral("20190001"));
        db->Execute(
            QStringLiteral("INSERT INTO ScalTot (Chiave, Data, Anticipo, TassoAuto) VALUES (?, #03/15/2019#, "
                           "1000, False);"),
            {k});
        db->Execute(QStringLiteral("INSERT INTO RaccoltaInformazioni VALUES (?, 1, \"testo\");"), {k});
    }
    for (int id = 1; id <= 11; ++id)
        db->Execute(
            QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione) "
                           "VALUES (?, ?);"),
            {Variant(id), Variant(QStringLiteral("Categoria %1").arg(id))});
    db->Execute(QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, TassoMedio) VALUES (1, 9.87);"));
    for (int anno : {1982, 2009, 2010})
        db->Execute(QStringLiteral("INSERT INTO IndiciPrezziProduzione (Anno, GEN) VALUES (?, 100);"),
                    {Variant(anno)});
    return db;
}

class Interruzione : public ::testing::Test
{
  protected:
    void TearDown() override { upgrade::impostaGestorePuntiControllo({}); }

    // A fresh copy of the old file.
    dao::DatabasePtr copia(const QString &nome)
    {
        if (!QFile::exists(dir.file(QStringLiteral("originale.mdb"))))
            archivioConDati(dir.file(QStringLiteral("originale.mdb")))->close();
        QFile::copy(dir.file(QStringLiteral("originale.mdb")), dir.file(nome));
        auto db = dao::Database::open(dir.file(nome));
        prova::senzaSincronizzazione(*db);
        return db;
    }

    TempDir dir;
};

TEST_F(Interruzione, GuastoDentroUnPassoLasciaIlFileComePrimaDelPasso)
{
    // A clean run: the picture of the file at the start of every unit, the
    // actions of each unit, and the end result.
    auto rif = copia(QStringLiteral("rif.mdb"));
    QStringList statiAllInizio;
    QList<int> ultimaAzioneDellUnita; // index of the last action (the commit point) of each unit
    QList<int> unitaDellAzione;
    int azioni = 0;
    upgrade::impostaGestorePuntiControllo([&](const PuntoControllo &p) {
        if (p.tipo == PuntoControllo::Tipo::InizioUnita) {
            statiAllInizio << prova::istantanea(*rif);
            ultimaAzioneDellUnita << -1;
        } else {
            ultimaAzioneDellUnita.last() = azioni;
            unitaDellAzione << static_cast<int>(statiAllInizio.size()) - 1;
            ++azioni;
        }
    });
    AggiornaStrutturaArchivio(*rif);
    upgrade::impostaGestorePuntiControllo({});
    const QString attesa = prova::istantanea(*rif);
    ASSERT_GT(azioni, 40);

    // Fail at the commit point of every unit that changed something, and
    // half-way through it: the unit's own changes vanish, earlier units stay.
    QList<int> punti;
    for (int u = 0; u < ultimaAzioneDellUnita.size(); ++u) {
        const int ultima = ultimaAzioneDellUnita[u];
        const bool cambia = u + 1 < statiAllInizio.size() ? statiAllInizio[u + 1] != statiAllInizio[u]
                                                          : attesa != statiAllInizio[u];
        if (!cambia)
            continue;
        punti << ultima;
        const int prima = unitaDellAzione.indexOf(u);
        if (ultima - prima >= 2)
            punti << (prima + ultima) / 2;
    }
    ASSERT_GT(punti.size(), 20);

    for (int punto : punti) {
        const int u = unitaDellAzione[punto];
        SCOPED_TRACE(QStringLiteral("azione %1, unità %2").arg(punto).arg(u).toStdString());
        auto db = copia(QStringLiteral("guasto%1.mdb").arg(punto));
        int vista = 0;
        upgrade::impostaGestorePuntiControllo([&](const PuntoControllo &p) {
            if (p.tipo == PuntoControllo::Tipo::Azione && vista++ == punto)
                throw GuastoSimulato();
        });
        EXPECT_THROW(AggiornaStrutturaArchivio(*db), GuastoSimulato);
        upgrade::impostaGestorePuntiControllo({});

        EXPECT_TRUE(prova::stessaImmagine(statiAllInizio[u], prova::istantanea(*db)));

        // The next start completes the upgrade.
        AggiornaStrutturaArchivio(*db);
        EXPECT_TRUE(prova::stessaImmagine(attesa, prova::istantanea(*db)));
        db->close();
    }
}

TEST_F(Interruzione, ErroreDelMotoreFermaLaCatenaEArrivaAlChiamante)
{
    auto db = copia(QStringLiteral("VestroRiv.mdb"));
    // A category id that the chain inserts is already there: the step fails
    // as a whole and the error reaches the start window.
    db->Execute(
        QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione) VALUES "
                       "(12, \"già presente\");"));
    const QString categoriePrima = prova::contenuto(*db, {QStringLiteral("CategorieOperazioni")});
    EXPECT_THROW(AggiornaStrutturaArchivio(*db), dao::DaoError);
    EXPECT_TRUE(prova::stessaImmagine(categoriePrima,
                                      prova::contenuto(*db, {QStringLiteral("CategorieOperazioni")})));
    EXPECT_FALSE(db->tableDef(QStringLiteral("CategorieOperazioni")).hasField(QStringLiteral("Ordine")));
    // Steps before it are done, steps after it are not.
    EXPECT_EQ(db->tableDef(QStringLiteral("Dati")).field(QStringLiteral("TassoFisso")).type,
              dao::JetType::Byte);
    EXPECT_EQ(db->tableDef(QStringLiteral("Dati")).field(QStringLiteral("Capitale")).type,
              dao::JetType::Single);
}

} // namespace

namespace
{

// Another workstation on the same file, as a plain connection that does not
// wait for locks.
int altraPostazioneScrive(const QString &percorso)
{
    sqlite3 *altra = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &altra, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(altra, 0);
    int rc = sqlite3_exec(altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(altra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(altra);
    return rc;
}

TEST_F(Interruzione, UnPassoInCorsoTieneFuoriLeAltrePostazioni)
{
    auto db = copia(QStringLiteral("VestroRiv.mdb"));
    const QString percorso = dir.file(QStringLiteral("VestroRiv.mdb"));
    // While a unit probes and changes the file, nobody else can start
    // writing: a second start waits and then finds the step done.
    int provate = 0, respinte = 0;
    upgrade::impostaGestorePuntiControllo([&](const PuntoControllo &p) {
        if (p.tipo != PuntoControllo::Tipo::Azione || provate >= 10)
            return;
        ++provate;
        if (altraPostazioneScrive(percorso) == SQLITE_BUSY)
            ++respinte;
    });
    AggiornaStrutturaArchivio(*db);
    upgrade::impostaGestorePuntiControllo({});
    EXPECT_EQ(provate, 10);
    EXPECT_EQ(respinte, 10);
    // Between starts the file is free.
    EXPECT_EQ(altraPostazioneScrive(percorso), SQLITE_OK);
}

// The lock belongs to the unit, not to a table: a file without case data
// (only the coefficients, say) is held just the same while a step runs.
TEST_F(Interruzione, IlBloccoNonRichiedeLaTabellaDati)
{
    const QString percorso = dir.file(QStringLiteral("soloCoefficienti.mdb"));
    auto db = dao::Database::create(percorso);
    db->createTable(DefinizioneTabella(QStringLiteral("CoefficientiDiCorrezione")));
    db->Execute(QStringLiteral("INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                               "DataFineMin, DataFineMax, Coefficiente) VALUES (0, #01/01/2010#, #12/31/2010#, "
                               "#01/01/2011#, #12/31/2012#, 1.05)"));
    ASSERT_FALSE(db->hasTable(QStringLiteral("Dati")));
    int provate = 0, respinte = 0;
    upgrade::impostaGestorePuntiControllo([&](const PuntoControllo &p) {
        if (p.tipo != PuntoControllo::Tipo::Azione)
            return;
        ++provate;
        if (altraPostazioneScrive(percorso) == SQLITE_BUSY)
            ++respinte;
    });
    EXPECT_NO_THROW(AggiornaDateCoefficienti(*db, DataFineCoefficienti()));
    upgrade::impostaGestorePuntiControllo({});
    EXPECT_GT(provate, 0);
    EXPECT_EQ(respinte, provate);
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT DataFineMax FROM CoefficientiDiCorrezione")).toDate(),
              QDate(9999, 12, 31));
    EXPECT_EQ(altraPostazioneScrive(percorso), SQLITE_OK);
}

} // namespace
