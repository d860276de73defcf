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
            if (auto *box = qobject_cast<QMessageBox *>(&d))
                testi << box->text();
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
    QStringList tagliate, testi;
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

// A restore of an older copy of 1.500 cases: 40 come in, 1.460 stay out for
// three reasons. The closing message, as the restore window shows it, fits
// the screen with its button in view, and says the reasons with their counts
// before it names the cases.
TEST_F(DidascalieArchivio, ClosingMessageOfALargeRestoreFitsTheScreen)
{
    const QDateTime copia(QDate(2020, 1, 10), QTime(9, 0));
    {
        dao::TransactionGuard scrittura;
        for (int n = 1; n <= 1500; ++n) {
            fixture::Pratica p;
            p.numero = n;
            p.chiave = QStringLiteral("K%1").arg(n);
            p.creditore = QStringLiteral("Cliente %1").arg(n);
            p.capitale = 1000.0 + n;
            p.ultimaModifica = copia.addSecs(60 * n);
            p.movimenti = 0;
            p.scaglioni = 0;
            fixture::InserisciPratica(*dbArchivio, p);
        }
        scrittura.commit();
    }
    ASSERT_FALSE(fixture::SalvaArchivio(dir.path()).isEmpty());
    // Since the copy: 40 cases lost, 1.400 worked on, 10 left undated; 50 as they were.
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati WHERE Numero <= 40"));
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = ? WHERE Numero > 40 AND Numero <= 1440"),
                        {dao::Variant(QDateTime(QDate(2021, 5, 3), QTime(11, 0)))});
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = Null WHERE Numero > 1490"));

    frmRestore f;
    f.show();
    f.grdSalvataggi()->selectRow(0);
    tagliate.clear();
    testi.clear();
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);

    ASSERT_EQ(testi.size(), 1) << testi.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(QLatin1Char('\n')).toStdString();
    const QString &messaggio = testi[0];
    EXPECT_TRUE(messaggio.startsWith(
        QStringLiteral("Il ripristino è stato eseguito con successo\n\n"
                       "Queste 1.460 pratiche della copia non sono state ripristinate:\n"
                       "- 1.400: l'archivio ne contiene una versione più recente o uguale\n"
                       "- 10: nell'archivio le pratiche non hanno la data dell'ultima modifica e non vengono sostituite\n"
                       "- 50: l'archivio le contiene già nello stesso stato\n\n"
                       "L'archivio ne contiene una versione più recente o uguale (1.400):\n"
                       "- 41/2020: modificata il 03/05/2021 11:00, nella copia il 10/01/2020 09:41\n"
                       "- 42/2020: modificata il 03/05/2021 11:00, nella copia il 10/01/2020 09:42\n")))
        << messaggio.left(1200).toStdString();
    EXPECT_TRUE(messaggio.contains(
        QStringLiteral("- 1440/2020: modificata il 03/05/2021 11:00, nella copia il 11/01/2020 09:00\n\n"
                       "Nell'archivio le pratiche non hanno la data dell'ultima modifica e non vengono sostituite "
                       "(10):\n1491/2020, 1492/2020, ")));
    EXPECT_TRUE(messaggio.contains(
        QStringLiteral("\n\nL'archivio le contiene già nello stesso stato (50):\n1441/2020, 1442/2020, ")));
    EXPECT_TRUE(messaggio.endsWith(QStringLiteral("1489/2020, 1490/2020")));
    EXPECT_EQ(fixture::Conta(*dbArchivio, "Dati"), 1500);
}
