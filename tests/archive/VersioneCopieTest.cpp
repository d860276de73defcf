// The "Versione" column of the restore window: a copy tells the version that
// made it whether the window lists it from the folders it remembers or the
// search ("Ricerca copia backup") finds it where no catalogue remembers it,
// as a new user's window does; a copy that carries no version (one an
// earlier release made) shows 0.0.0.

#include "FixtureFinestre.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/ui/frmRestore.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/dao/Recordset.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <string>
#include <vector>

using archivio::frmRestore;

namespace
{

enum class Strada {
    CartelleRicordate, // the window opens on the catalogue the backups wrote
    Ricerca,           // a new user's window: the catalogue forgot them, the search finds them
};

struct Caso {
    const char *nome;
    Strada strada;
    // The versions of the program that made the copies, oldest first: each
    // backup into the same folder sets the one before aside (VestroRiv1.mdb...).
    std::vector<const char *> versioni;
    // The copies of an earlier release carry no version: these (by file) lose it.
    std::vector<const char *> senzaVersione;
    // What the window shows, by the row's folder or file (relative to the copies' folder).
    std::map<std::string, std::string> attese;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class VersioneCopie : public fixture::FinestreArchivioTest, public ::testing::WithParamInterface<Caso>
{
  protected:
    int rispondi(QDialog &d) override
    {
        if (auto *box = qobject_cast<QMessageBox *>(&d)) {
            caselle << box->text();
            return int(QMessageBox::Ok);
        }
        return 0; // " Si ": the search ends when the browser gives no folder
    }

    // A backup made by the program of `versione` through the backup command.
    void salva(const QString &base, const QString &versione)
    {
        strTitoloVersione = QStringLiteral("Vestro Zuzovirez v") + versione;
        archivio::InterlocutoreBackup io;
        io.sfoglia = [&](const QString &) { return base; };
        io.rinuncia = [] { return true; };
        io.attenzione = [this](const QString &t) { caselle << t; };
        ASSERT_EQ(archivio::EseguiSalvataggioArchivio(io), archivio::EsitoBackup::Eseguito)
            << caselle.join(QLatin1Char('\n')).toStdString();
    }

    QStringList caselle;
};

} // namespace

TEST_P(VersioneCopie, LaColonnaVersioneDiceChiHaFattoLaCopia)
{
    const Caso &caso = GetParam();
    fixture::Pratica p;
    p.chiave = ChiavePratica(1, 2020, 1);
    fixture::InserisciPratica(*dbArchivio, p);
    const QString base = dir.file(QStringLiteral("chiavetta"));
    QDir().mkpath(base);
    for (const char *v : caso.versioni)
        salva(base, QString::fromLatin1(v));
    const QString copie = base + QLatin1Char('/') + QString::fromUtf8(archivio::kCartellaSalvataggi);
    // An earlier release's copy: the archive's file as it was, with no mark of a version.
    for (const char *file : caso.senzaVersione) {
        const QString f = copie + QLatin1Char('/') + QString::fromLatin1(file);
        ASSERT_TRUE(QFile::remove(f));
        ASSERT_TRUE(QFile::copy(dbArchivio->path(), f));
    }
    // The program that looks at them is another release again.
    strTitoloVersione = QStringLiteral("Vestro Zuzovirez v9.9.9");
    if (caso.strada == Strada::Ricerca)
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi;"), true);

    frmRestore f;
    f.show();
    if (caso.strada == Strada::Ricerca) {
        ASSERT_EQ(f.grdSalvataggi()->rowCount(), 0);
        int aperture = 0;
        clsDIALOGS::impostaSelettore([&](QWidget *, const QString &, const QString &) {
            return aperture++ == 0 ? dir.path() : QString();
        });
        QTest::mouseClick(f.cmdMenu(3), Qt::LeftButton);
        EXPECT_TRUE(caselle.isEmpty()) << caselle.join(QLatin1Char('\n')).toStdString();
    }

    std::map<std::string, std::string> viste;
    for (int r = 0; r < f.grdSalvataggi()->rowCount(); ++r) {
        QString percorso = f.grdSalvataggi()->item(r, 2)->text();
        percorso = percorso == copie ? QStringLiteral(".") : percorso.mid(copie.size() + 1);
        viste[percorso.toStdString()] = f.grdSalvataggi()->item(r, 4)->text().toStdString();
    }
    EXPECT_EQ(viste, caso.attese);
}

INSTANTIATE_TEST_SUITE_P(
    Strade, VersioneCopie,
    ::testing::Values(
        Caso{"CartellaRicordata", Strada::CartelleRicordate, {"1.0.0"}, {}, {{".", "1.0.0"}}},
        Caso{"TrovataConLaRicerca", Strada::Ricerca, {"1.0.0"}, {}, {{".", "1.0.0"}}},
        // Each copy of a folder its own version: the older one set aside keeps its own.
        Caso{"DueCopieRicordate", Strada::CartelleRicordate, {"1.0.0", "1.2.13"}, {},
             {{".", "1.2.13"}, {"VestroRiv1.mdb", "1.0.0"}}},
        Caso{"DueCopieTrovate", Strada::Ricerca, {"1.0.0", "1.2.13"}, {},
             {{".", "1.2.13"}, {"VestroRiv1.mdb", "1.0.0"}}},
        // A copy of an earlier release carries no version: 0.0.0, the newer one its own.
        Caso{"TrovataDiUnaVersionePrecedente", Strada::Ricerca, {"1.0.0", "1.2.13"}, {"VestroRiv1.mdb"},
             {{".", "1.2.13"}, {"VestroRiv1.mdb", "0.0.0"}}},
        Caso{"NumeriAlLimite", Strada::Ricerca, {"255.0.255"}, {}, {{".", "255.0.255"}}}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });
