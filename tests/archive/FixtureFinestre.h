#pragma once
// The restore window's tests: the archive of ArchivioTest, window positions not
// remembered, the folder browser's INI in the test folder, and every modal box
// answered by the test's own `rispondi` instead of waiting for a user.

#include "Fixture.h"

#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"

#include <QDialog>

namespace fixture
{

class FinestreArchivioTest : public ArchivioTest
{
  protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        bMemorizzaFinestre = false;
        clsDIALOGS::impostaCartellaIni(dir.path());
        ImpostaEsecutoreDialoghi([this](QDialog &d) { return rispondi(d); });
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        clsDIALOGS::impostaSelettore({});
        ArchivioTest::TearDown();
    }
    // What the user answers to a box (its recording is the test's own).
    virtual int rispondi(QDialog &d) = 0;
};

} // namespace fixture
