#pragma once

// A case database (and, in network mode, a work database) built by the
// program's own schema code in a scratch folder, holding only the reference
// rows each test adds. Every test runs twice: local mode (Scal in the case
// database) and network mode (Scal in the work database).

#include "casefile/statement/CostruisciScalare.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "support/TempDir.h"

#include <QDate>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

using namespace statement;

struct RigaScal {
    QDate data;
    std::optional<double> tasso;
    std::optional<double> tassoDeb;
    QString causale;
    bool automatica = false;
    bool debitore = false;
    bool minimo = false;
    bool minimoDeb = false;
};

// "dd-mm-yyyy" -> date.
QDate g(const char *ggmmaaaa);

class ScalareTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reference rows.
    void tasso(const QString &tabella, const char *data, double valore, const QString &causale = QStringLiteral("D.M."),
               const QString &chiave = QStringLiteral("VESTRO"));
    void tassoNullo(const QString &tabella, const char *data);
    void resa(const QString &tabella, const char *data, double lordo, double netto);
    void euribor(const char *data, std::optional<double> valore, const QString &colonna = QStringLiteral("6mesi"),
                 bool ricavato = false, const QString &giorni = QStringLiteral("360"));
    void usura(int id, const char *dal, const char *al, int categoria = 1);
    void scaglione(int id, const char *inizio, double tasso, bool debitore);

    // A user movement in Scal (TassoAuto False).
    void movimento(const char *data, std::optional<double> tasso = std::nullopt,
                   std::optional<double> tassoDeb = std::nullopt, const QString &causale = QStringLiteral("pagamento"));
    // An automatic row as an earlier builder would leave it.
    void rigaAutomatica(const char *data, const QString &causale);

    // The rows of Scal in the statement order (Data, TassoAuto, TassoDebitore
    // DESC), then by description so that ties read the same in both modes.
    QList<RigaScal> righe(const QString &filtroCausale = QString());
    int contaRighe();

    ContestoScalare ctx;
    std::unique_ptr<TempDir> dir;
};

// Name of the mode for test names.
std::string nomeModo(const ::testing::TestParamInfo<bool> &info);

#define ISTANZIA_LOCALE_E_RETE(Classe) \
    INSTANTIATE_TEST_SUITE_P(Modo, Classe, ::testing::Values(false, true), nomeModo)
