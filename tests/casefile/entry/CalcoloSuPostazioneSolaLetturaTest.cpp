// A workstation of a network installation whose own folder cannot be written
// (a locked-down profile) computes as any other: the start's opening makes
// its work database in a folder of the run's own, and a case computed there
// through the case window has the figures it has on a workstation whose
// folder can be written. The administrator, who runs some test machines,
// ignores permissions: the trial of what can be written refuses the folder
// as the system refuses it to a user.

#include "CasoGuidato.h"

#include "common/core/UtentiCollegati.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/Avvio.h"

#include <QDir>
#include <QFileInfo>

namespace
{

constexpr int CreditoDiValuta = 0;

class CalcoloSuPostazioneSolaLettura : public CasoSuNuovaInstallazione
{
  protected:
    void SetUp() override
    {
        CasoSuNuovaInstallazione::SetUp();
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
        strNomeDatabase = QStringLiteral("VestroRiv.mdb");
        strCartellaDati = dir.path();
        bRete = true;
    }
    void TearDown() override
    {
        sys::impostaProvaScrittura({});
        dbScal.reset();
        TogliUtenteCollegato();
        bRete = false;
        strCartellaProgramma.clear();
        sys::setSettingsFile(QString());
        CasoSuNuovaInstallazione::TearDown();
    }
};

} // namespace

// 10.000,00 from 01-01-2021 to 31-12-2021 at a fixed 6 % a year on a
// 365-day year, 2.000,00 paid to capital on 01-07-2021 (typed in the
// movements grid); the first day bears interest, so the year is its 365 days:
//   01-01 to 01-07, 182 days on 10.000,00: 10.000 × 6 % × 182 / 365 = 299,18
//   01-07 to 31-12, 183 days on  8.000,00:  8.000 × 6 % × 183 / 365 = 240,66
//   interest 539,84.
// Computed on a workstation whose folder can be written, then on one whose
// folder cannot: the same figures, and no work database written into that
// folder.
TEST_F(CalcoloSuPostazioneSolaLettura, ACaseComputedThereHasTheFiguresOfAnyWorkstation)
{
    const QString temp = QFileInfo(dir.file(QStringLiteral("tmp"))).absoluteFilePath();
    const SpazioTemporaneo temporaneo(temp);
    const auto passi = [this](int p) {
        if (p == 4)
            u->clic(4, CreditoDiValuta);
        if (p == 15)
            u->clic(15, 1); // "Altri tassi"
        if (p == 16) {
            u->clic(16, 1); // fixed
            u->scrivi(u->casella(QStringLiteral("txtTasso1_0")), QStringLiteral("6"));
        }
    };
    struct Calcolo {
        double interessi = -1;
        QList<double> periodi;
    };
    Calcolo calcoli[2];
    for (const bool solaLettura : {false, true}) {
        SCOPED_TRACE(solaLettura ? "a folder that cannot be written" : "a folder that can be written");
        const TempDir postazione;
        strCartellaProgramma = postazione.path();
        const QString rifiutata = QFileInfo(postazione.path()).absoluteFilePath();
        if (solaLettura) {
            QFile::setPermissions(rifiutata, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            sys::impostaProvaScrittura(
                [rifiutata](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutata; });
        }
        // The start's opening: the shared archive and this workstation's work database.
        dbArchivio.reset();
        dbScal.reset();
        ASSERT_NO_THROW(ApriArchivi());
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(QFileInfo(dbScal->path()).absolutePath() == rifiutata, !solaLettura)
            << dbScal->path().toStdString();

        Calcolo &c = calcoli[solaLettura];
        ASSERT_TRUE(
            apri(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"), passi, [&] {
                ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                pagamento(2, QStringLiteral("01072021"), QStringLiteral("2000"), true);
                c.interessi = calcola();
                EXPECT_TRUE(w->ultimoCalcoloRiuscito())
                    << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                for (const RisultatoMovimento &m : MovimentiCalcolati)
                    if (m.GiorniPeriodo > 0)
                        c.periodi << m.InteressiPeriodo;
            }));
        if (solaLettura) {
            const QStringList lavoro =
                QDir(postazione.path())
                    .entryList({QStringLiteral("Scal.mdb*")}, QDir::AllEntries | QDir::System);
            EXPECT_TRUE(lavoro.isEmpty()) << lavoro.join(' ').toStdString();
            sys::impostaProvaScrittura({});
            QFile::setPermissions(rifiutata,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        dbScal.reset();
        TogliUtenteCollegato();
    }
    EXPECT_NEAR(calcoli[0].interessi, 539.84, 0.005);
    EXPECT_EQ(calcoli[1].interessi, calcoli[0].interessi);
    ASSERT_EQ(calcoli[0].periodi.size(), 2);
    EXPECT_NEAR(calcoli[0].periodi[0], 299.18, 0.005);
    EXPECT_NEAR(calcoli[0].periodi[1], 240.66, 0.005);
    EXPECT_EQ(calcoli[1].periodi, calcoli[0].periodi);
}
