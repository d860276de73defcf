#pragma once

// A small case archive for the tests of case-file management: the program's
// own schema in a scratch folder, open as dbArchivio, with helpers that add
// cases and their child rows and that take a picture of the four case tables.

#include "platform/dao/Database.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

class ArchivioProva : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a case; returns its key.
    QString pratica(int numero, int anno, int progressivo = 1, const QString &creditore = QString(),
                    const QString &debitore = QString(), const QString &causale = QString(),
                    const QDateTime &ultimaModifica = QDateTime(QDate(2024, 1, 1), QTime(10, 0)),
                    bool calcoloTassoUsura = false);
    void movimento(const QString &chiave, const QDate &data, double importo, bool debitore = false);
    void scaglione(long id, const QString &chiave, double tasso);
    void informazione(const QString &chiave, int pannello, const QString &valore);

    // Every row of Dati, PraticheEsaurite, ScalTot, Scaglioni and
    // RaccoltaInformazioni as text, in a fixed order.
    QStringList fotografia();
    QStringList righe(const QString &sql, const dao::Params &p = {});
    long conta(const QString &tabella, const QString &condizione = QString(), const dao::Params &p = {});

    TempDir dir;
    dao::DatabasePtr db;
};
