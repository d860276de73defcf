#pragma once

// A scratch case database built with the program's own schema, with helpers
// that write the reference rows a test needs and the statement rows as the
// builders and the movements grid would, and a computation context served by
// the default services (the reference tables of the case database).

#include "FixtureCaso.h"
#include "platform/dao/Recordset.h"
#include "startup/avvio/StatoProgramma.h"

#include <cmath>
#include <functional>
#include <memory>

class FixtureRivalutazione : public FixtureCaso
{
  protected:
    void SetUp() override
    {
        FixtureCaso::SetUp();
        bytArrotondamentoISTAT = 1; // the preference's default
        verificaSanzioniCivili = true;
    }

    void TearDown() override
    {
        FixtureCaso::TearDown();
        bytArrotondamentoISTAT = 1;
    }

    static QDate d(const char *testo)
    {
        return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd-MM-yyyy"));
    }

    // Every year from `primo` to `ultimo` with the same value in each month.
    void indiciCostanti(const QString &tabella, int primo, int ultimo, double valore)
    {
        for (int a = primo; a <= ultimo; ++a)
            indici(tabella, a, QList<double>(12, valore));
    }

    void correzione(int indice, const char *inizioMin, const char *inizioMax, const char *fineMin,
                    const char *fineMax, double coefficiente, double coefficiente2011)
    {
        db->Execute(
            QStringLiteral("INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                           "DataFineMin, DataFineMax, Coefficiente, Coefficiente2011) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?);"),
            {dao::Variant::integer(indice), dao::Variant(d(inizioMin)), dao::Variant(d(inizioMax)),
             dao::Variant(d(fineMin)), dao::Variant(d(fineMax)), dao::Variant::single(float(coefficiente)),
             dao::Variant(coefficiente2011)});
    }

    // The supplied rows of one reference table.
    void riferimento(const QString &tabella)
    {
        db->BeginTrans();
        CaricaDatiTabella(*db, tabella);
        db->CommitTrans();
    }

    // A row the program builds, with its rate and key.
    void automatica(const char *data, const QString &causale, double tasso, const QString &chiave = QString())
    {
        db->Execute(
            QStringLiteral(
                "INSERT INTO Scal (Data, Causale, TassoAuto, Tasso, Chiave) VALUES (?, ?, True, ?, ?);"),
            {dao::Variant(d(data)), dao::Variant(causale), dao::Variant::single(float(tasso)),
             chiave.isNull() ? dao::Variant() : dao::Variant(chiave)});
    }

    // The final row as the compute command writes it.
    void finale(const char *data)
    {
        db->Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                    {dao::Variant(d(data)), dao::Variant(CausaleDataFinale)});
    }

    // A user movement in euro as the grid writes it.
    void movimento(const char *data, double importo, const QString &causale, double tasso,
                   const QString &chiave = QStringLiteral("000000120210001"))
    {
        db->Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, AnticipoE, Tasso, Causale, TassoAuto, "
                                   "ValutaOriginaria, Chiave) VALUES (?, 0, ?, ?, ?, False, \"E\", ?);"),
                    {dao::Variant(d(data)), dao::Variant(importo), dao::Variant::single(float(tasso)),
                     dao::Variant(causale), dao::Variant(chiave)});
    }
};
