#pragma once
// A private home, settings store and program folder for a test of the start
// and of its recovery of a damaged archive, and the program's globals put
// back after it, whatever the start left open.

#include "common/core/UtentiCollegati.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/Costanti.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

class CasaDiProva : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", casa.path().toUtf8());
        sys::setSettingsFile(casa.file("impostazioni.ini"));
        strCartellaProgramma = programma.path();
        sys::setResourceDir(programma.path());
        strNomeDatabase = QStringLiteral("VestroRiv.mdb");
        bRete = false;
        bRipristinoAllAvvio = false;
        InizializzaCostanti();
    }
    void TearDown() override
    {
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        sys::impostaProvaScrittura({});
        bRete = false;
        bRipristinoAllAvvio = false;
        strCartellaProgramma.clear();
        sys::setResourceDir(QString());
        sys::setSettingsFile(QString());
        qputenv("HOME", m_home);
    }

    TempDir casa;
    TempDir programma;
    QByteArray m_home;
};
