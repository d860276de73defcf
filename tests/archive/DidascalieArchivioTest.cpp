// The restore window and its dialogs on the screen of the run (1366x768 or
// 1920x1080) with the program's font: captions whole, buttons in view.

#include "Fixture.h"

#include "archive/ui/UnitaRemovibili.h"
#include "archive/ui/frmRestore.h"
#include "common/globals/Globals.h"
#include "common/ui/Carattere.h"
#include "common/ui/clsDIALOGS.h"
#include "common/ui/Messaggi.h"
#include "support/Didascalie.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using archivio::frmRestore;

using archivio::UnitaRemovibili;

namespace
{

class DidascalieArchivio : public fixture::ArchivioTest
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        ASSERT_TRUE(schermoEFontDelProgramma());
        fixture::ArchivioTest::SetUp();
        bMemorizzaFinestre = false;
        clsDIALOGS::impostaCartellaIni(dir.path());
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            misura(&d);
            d.hide();
            return risposta;
        });
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        UnitaRemovibili::impostaFonteUnita({});
        fixture::ArchivioTest::TearDown();
    }
    void misura(QWidget *w)
    {
        if (!w->isVisible())
            w->show();
        QCoreApplication::processEvents();
        ++finestre;
        tagliate << didascalieTagliate(w) << fuoriSchermo(w);
    }
    int finestre = 0;
    int risposta = QMessageBox::Ok;
    QStringList tagliate;
};

} // namespace

TEST_F(DidascalieArchivio, RestoreWindowAndItsDialogs)
{
    fixture::Pratica p;
    p.chiave = QStringLiteral("K1");
    fixture::InserisciPratica(*dbArchivio, p);
    ASSERT_FALSE(fixture::SalvaArchivio(dir.path()).isEmpty());

    frmRestore f;
    misura(&f);
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    // Without a selected row: the program's message.
    f.grdSalvataggi()->clearSelection();
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(finestre, 2);
    // The restore itself, with its questions and its closing message.
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_GE(finestre, 3);
    // The question before a copy is dropped from the list.
    const int prima = finestre;
    risposta = QMessageBox::Yes;
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(4), Qt::LeftButton);
    EXPECT_GT(finestre, prima);
    risposta = QMessageBox::Ok;

    // The drive choice, with no drive and with two.
    QList<UnitaRemovibile> unita;
    UnitaRemovibili::impostaFonteUnita([&](bool) { return unita; });
    {
        UnitaRemovibili d;
        misura(&d);
    }
    unita = {{QStringLiteral("/media/utente/CHIAVETTA USB 16GB"), true}, {QStringLiteral("/media/b"), false}};
    UnitaRemovibili d;
    misura(&d);
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(QLatin1Char('\n')).toStdString();
}
