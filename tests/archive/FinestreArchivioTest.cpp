// The restore window and the removable-drive picker, driven offscreen.

#include "Fixture.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/ui/ComandiArchivio.h"
#include "archive/ui/UnitaRemovibili.h"
#include "archive/ui/frmRestore.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using archivio::frmRestore;
using archivio::UnitaRemovibili;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

class Finestre : public fixture::ArchivioTest
{
  protected:
    void SetUp() override
    {
        fixture::ArchivioTest::SetUp();
        bMemorizzaFinestre = false;
        clsDIALOGS::impostaCartellaIni(dir.path());
        // Every box is recorded and answered with `risposta`.
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *box = qobject_cast<QMessageBox *>(&d))
                caselle << box->text();
            return risposta;
        });
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        clsDIALOGS::impostaSelettore({});
        UnitaRemovibili::impostaFonteUnita({});
        fixture::ArchivioTest::TearDown();
    }

    // A copy made by the Backup object into `base`, catalogued.
    void salva(const QString &base) { ASSERT_FALSE(fixture::SalvaArchivio(base).isEmpty()); }

    QStringList caselle;
    int risposta = QMessageBox::Ok;
};

} // namespace

TEST_F(Finestre, RipristinoDallaFinestra)
{
    for (int i = 1; i <= 2; ++i) {
        Pratica p;
        p.numero = i;
        p.chiave = QStringLiteral("K%1").arg(i);
        p.ultimaModifica = QDateTime(QDate(2023, 1, i), QTime(9, 0));
        fixture::InserisciPratica(*dbArchivio, p);
    }
    salva(dir.path());
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati WHERE Chiave = 'K2'"));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = 'K2'"));

    frmRestore f;
    f.show();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_TRUE(f.grdSalvataggi()->isColumnHidden(0));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 4)->text(), QStringLiteral("21.3.4"));
    EXPECT_TRUE(f.Label1()->isVisible());
    EXPECT_TRUE(f.cmdMenu(0)->isEnabled());

    // Without a selected row: the message, nothing restored.
    f.grdSalvataggi()->clearSelection();
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(caselle, QStringList{QStringLiteral("E' necessario selezionare un backup")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 1);

    caselle.clear();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 2);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = 'K2'"), 2);
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 1) << "the window stays as it was";

    // Deleting the row: the question answered Yes, the copy stays on disk.
    caselle.clear();
    risposta = QMessageBox::Yes;
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(4), Qt::LeftButton);
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 0);
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 0);
    EXPECT_FALSE(f.cmdMenu(0)->isEnabled());
    EXPECT_FALSE(f.cmdMenu(4)->isEnabled());
    EXPECT_TRUE(f.cmdMenu(3)->isEnabled());
}

// The search registers a copy that the catalogue does not know, once.
TEST_F(Finestre, RicercaDiCopie)
{
    Pratica p;
    p.chiave = QStringLiteral("K1");
    fixture::InserisciPratica(*dbArchivio, p);
    QDir(dir.path()).mkpath(QStringLiteral("radice/sotto"));
    salva(dir.file(QStringLiteral("radice/sotto")));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));

    frmRestore f;
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 0);
    EXPECT_FALSE(f.Label1()->isVisible());
    EXPECT_FALSE(f.cmdMenu(0)->isEnabled());
    QStringList titoli;
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &titolo, const QString &) {
        titoli << titolo;
        return dir.file(QStringLiteral("radice"));
    });
    f.CercaSalvataggi();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(titoli,
              QStringList{QStringLiteral("Selezionare una cartella da cui ripristinare i dati di Vestro")});
    EXPECT_EQ(f.grdSalvataggi()->item(0, 2)->text(),
              dir.file(QStringLiteral("radice/sotto/")) + QString::fromUtf8(archivio::kCartellaSalvataggi));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("1"));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 4)->text(), QStringLiteral("0.0.0"));
    f.CercaSalvataggi();
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 1) << "a catalogued folder is not registered again";
}

TEST_F(Finestre, SceltaDellUnita)
{
    QList<UnitaRemovibile> unita;
    UnitaRemovibili::impostaFonteUnita([&](bool prova) {
        QList<UnitaRemovibile> out = unita;
        for (auto &u : out)
            u.scrivibile = prova && u.scrivibile;
        return out;
    });
    {
        UnitaRemovibili d;
        d.show();
        EXPECT_FALSE(d.lstUnità()->isVisible());
        EXPECT_TRUE(d.lblUnità()->isVisible());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(d.strUnità.isEmpty());
    }
    unita = {{QStringLiteral("/media/a"), true}, {QStringLiteral("/media/b"), false}};
    UnitaRemovibili d;
    d.show();
    ASSERT_EQ(d.lstUnità()->count(), 2);
    EXPECT_EQ(d.lstUnità()->item(1)->text(), QStringLiteral("/media/b\tUnità removibile\tNON scrivibile"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(caselle.value(0), QStringLiteral("E' necessario selezionare un'unità"));
    d.lstUnità()->setCurrentRow(1);
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(caselle.value(1).startsWith(QStringLiteral("Non è possibile selezionare un'unità")));
    EXPECT_TRUE(d.isVisible());

    // The periodic refresh keeps the list (and its selection) while the drives stay the same.
    d.lstUnità()->setCurrentRow(0);
    d.ElencaUnitaRemovibili();
    EXPECT_EQ(d.lstUnità()->currentRow(), 0);
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(d.strUnità, QStringLiteral("/media/a"));
    EXPECT_FALSE(d.isVisible());

    // A drive removed: the list is rebuilt without a selection.
    unita.removeFirst();
    d.ElencaUnitaRemovibili();
    EXPECT_EQ(d.lstUnità()->count(), 1);
    EXPECT_EQ(d.lstUnità()->currentRow(), -1);
}

TEST_F(Finestre, RipristinoRifiutatoConAltriUtentiCollegati)
{
    for (const char *u : {"a.usr", "b.usr"}) {
        QFile f(strCartellaDati + QStringLiteral("/") + QString::fromLatin1(u));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int finestre = 0;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        if (auto *box = qobject_cast<QMessageBox *>(&d))
            caselle << box->text();
        else
            ++finestre;
        return 0;
    });
    archivio::ApriRipristino(nullptr);
    EXPECT_EQ(finestre, 0);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_TRUE(caselle[0].endsWith(QStringLiteral("l'utente che effettua il ripristino)")));
    QFile::remove(strCartellaDati + QStringLiteral("/b.usr"));
    archivio::ApriRipristino(nullptr);
    EXPECT_EQ(finestre, 1);
}
