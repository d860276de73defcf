#pragma once

// The case window offscreen on a scratch case database: a new case in
// PraticaCorrente, the legal rates loaded, and every dialog answered by the
// test (message boxes by `risposta`, any other dialog by `altro`).

#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// Texts in failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

struct Dialoghi {
    QStringList testi;
    int risposta = QMessageBox::No;
    // Dialogs other than message boxes; without it they are cancelled.
    std::function<int(QDialog &)> altro;
    Dialoghi()
    {
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *m = qobject_cast<QMessageBox *>(&d)) {
                testi << m->text();
                return m->standardButtons() & QMessageBox::Yes ? risposta : int(QMessageBox::Ok);
            }
            testi << d.windowTitle();
            return altro ? altro(d) : int(QDialog::Rejected);
        });
    }
    ~Dialoghi() { ImpostaEsecutoreDialoghi({}); }
};

class FinestraPratica : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
        CaricaDatiTabella(*db, QStringLiteral("Tas_Lega"));
        dbArchivio = db;
        dbScal.reset();
        bRete = false;
        AzzeraDatiPratica(false);
        PraticaCorrente.Numero = 12;
        PraticaCorrente.Anno = 2009;
        PraticaCorrente.ProgressivoPratica = 2;
        PraticaCorrente.Creditore = QStringLiteral("Rossi Mario");
        PraticaCorrente.Chiave = ChiavePratica(12, 2009, 2);
        db->Execute(
            QStringLiteral(
                "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(PraticaCorrente.Chiave)});
    }
    void TearDown() override
    {
        dbArchivio.reset();
        db.reset();
    }
    int righeDati()
    {
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Dati;"), dao::RecordsetType::Snapshot);
        return rs->Fields(0).toInt();
    }

    TempDir dir;
    dao::DatabasePtr db;
    Dialoghi dialoghi;
};
