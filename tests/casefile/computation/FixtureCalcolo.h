#pragma once

// A case database built with the program's own schema in a scratch folder,
// with helpers that write statement rows as the builders and the movements
// grid would.

#include "FixtureCaso.h"

#include <cmath>
#include <limits>

class FixtureCalcolo : public FixtureCaso
{
  protected:
    static constexpr double NESSUNO = std::numeric_limits<double>::quiet_NaN(); // a Null rate

    static dao::Variant tasso(double t)
    {
        return std::isnan(t) ? dao::Variant() : dao::Variant::single(float(t));
    }

    // A row the program builds (rate change, capitalisation, final row).
    void automatica(const char *data, const QString &causale, double tassoCred = NESSUNO,
                    bool debitore = false, double tassoDeb = 0)
    {
        db->Execute(
            QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto, Tasso, Tasso_Deb, TassoDebitore) "
                           "VALUES (?, ?, True, ?, ?, ?);"),
            {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
             dao::Variant(causale), tasso(tassoCred), tasso(tassoDeb), dao::Variant(debitore)});
    }

    // A capitalisation or final row inserted naming only date, text and flag.
    void senzaTasso(const char *data, const QString &causale)
    {
        db->Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                    {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
                     dao::Variant(causale)});
    }

    // A user movement in euro as the grid writes it.
    void movimento(const char *data, double importo, const QString &causale, double tassoCred,
                   bool aCapitale = false, bool accessorio = false, double tassoDeb = 0)
    {
        db->Execute(
            QStringLiteral("INSERT INTO Scal (Data, Anticipo, AnticipoE, ImputazioneACapitale, Tasso, "
                           "Tasso_Deb, Causale, TassoAuto, ValutaOriginaria, Accessorio) "
                           "VALUES (?, 0, ?, ?, ?, ?, ?, False, \"E\", ?);"),
            {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
             dao::Variant(importo), dao::Variant(aCapitale), tasso(tassoCred), tasso(tassoDeb),
             dao::Variant(causale), dao::Variant(accessorio)});
    }

    dao::Variant campo(const QString &sql, const QString &nome)
    {
        auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot);
        if (rs->eof())
            return dao::Variant();
        return rs->Fields(nome);
    }
};
