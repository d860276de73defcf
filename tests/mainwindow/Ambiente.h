#pragma once

// A private home, settings store, program folder (with the program's
// pictures) and a small case archive for the window tests, and a runner that
// answers modal dialogs instead of the user.

#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/Settings.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>

class AmbienteFinestre : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", casa.path().toUtf8());
        sys::setSettingsFile(casa.file("impostazioni.ini"));
        strCartellaProgramma = programma.path();
        sys::setResourceDir(programma.path());
        const QDir share(sourceDir() + "/share");
        for (const QString &f : share.entryList(QDir::Files))
            QFile::copy(share.filePath(f), programma.file(f));
        QDir().mkpath(casa.file("dati"));
        auto db = dao::Database::create(casa.file("dati/VestroRiv.mdb"));
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dbArchivio = db;
        ImpostaEsecutoreDialoghi([this](QDialog &d) { return esegui(d); });
    }
    // The runner of the modal dialogs: message boxes keep their text, and
    // `risposta` answers.
    int esegui(QDialog &d)
    {
        if (auto *box = qobject_cast<QMessageBox *>(&d))
            messaggi << box->text();
        if (risposta)
            return risposta(d);
        return int(QDialog::Rejected);
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        dbArchivio.reset();
        dbScal.reset();
        strCartellaProgramma.clear();
        sys::setResourceDir(QString());
        sys::setSettingsFile(QString());
        qputenv("HOME", m_home);
    }

    TempDir casa;
    TempDir programma;
    QStringList messaggi;
    std::function<int(QDialog &)> risposta;
    QByteArray m_home;
};
