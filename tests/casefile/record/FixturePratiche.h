#pragma once

// A case database in a temporary folder, with the program's own schema, and
// the steps around loading and saving that belong to other windows: the case
// list's opening of a case and the case window's end of data entry, which
// carries the answers back into the current record.

#include "casefile/record/CaricaPratica.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/record/SalvaPratica.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/TempDir.h"

#include <QList>
#include <QMap>
#include <QPair>

#include <gtest/gtest.h>

using Campi = QList<QPair<QString, dao::Variant>>;
using Riga = QMap<QString, dao::Variant>;

// Adds one row naming only the given fields; the others take the table's defaults.
void inserisci(dao::Database &db, const QString &tabella, const Campi &campi);

// Every row of a query, each as field name -> value.
QList<Riga> righe(dao::Database &db, const QString &sql, const dao::Params &parametri = {});

// The case list's opening: full reset, header fields from `Dati`, the case
// counted as saved and complete.
void apriDaElenco(const QString &chiave);

// The end of data entry for the answers a loading gave: every answer into
// PraticaCorrente, as the replay of the case window does.
void riportaRisposte(const RisposteInserimento &r, dao::Database &db);

// The family flag of each side's Euribor choice, as the case window holds it.
bool euriborCreditore(const RisposteInserimento &r);
bool euriborDebitore(const RisposteInserimento &r);

// The movement rows the grid shows after a loading.
QList<RigaMovimento> righeGriglia();

// Test fixture: a fresh case database as dbArchivio; in network mode also a
// work database as dbScal.
class ArchivioPratiche : public ::testing::TestWithParam<bool>
{
  protected:
    void SetUp() override;
    void TearDown() override;
    bool rete() const { return GetParam(); }

    TempDir cartella;
};
