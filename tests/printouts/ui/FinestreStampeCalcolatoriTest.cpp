// The calculator printouts read from the real windows: what a report reads
// of a calculator and of its result window gives the same document as the
// computation itself; the result window's print button opens the preview,
// or the word-processor report when one is registered.

#include "calculators/FixtureCalcolatori.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "casefile/results/ui/AnteprimaStampa.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Messaggi.h"
#include "platform/print/TextWriter.h"
#include "platform/sys/Settings.h"
#include "printouts/StampeSupporto.h"
#include "printouts/ui/FinestreStampeCalcolatori.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace calcolatori;
using namespace stampe;

namespace
{

// Sets the program-wide state that the real windows and the print hooks use, and puts the hooks
// back to empty after each test. The base fixture is set up first and torn down last, so its
// folder and database are there for the whole of this class's work.
class FixtureFinestre : public FixtureCalcolatori
{
  protected:
    void SetUp() override
    {
        FixtureCalcolatori::SetUp();
        strCartellaProgramma = dir.path();
        // The settings live in the scratch folder, so a test sees the program's defaults and not
        // the settings of the machine it runs on. The tests that expect UtilizzaWord to be True
        // depend on this.
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
        strSimboloEuro = QStringLiteral("€");
    }
    void TearDown() override
    {
        // The hooks outlive a test, while the lambdas put in them point to that test's local
        // variables. Emptying them here keeps a later test from calling into variables that are
        // gone.
        ImpostaEsecutoreDialoghi({});
        RegistraStampaWordCalcolatori({});
        calcolatori::RegistraStampaCalcolatori({});
        sys::setSettingsFile(QString());
        strCartellaProgramma.clear();
        FixtureCalcolatori::TearDown();
    }
};

// Turns a report body into page text, under one fixed document name, so that two bodies can be
// compared as strings and a difference can come from their data alone.
QString dump(const std::function<void(print::Document &)> &corpo)
{
    return print::dumpPages(documentoStampa(QStringLiteral("StampaRivalutazione"), corpo));
}

// Opens the preview through the hook and returns its caption and body text.
struct Anteprima {
    // Caption and text are those of the latest preview; the counter shows whether another one was
    // opened.
    QString titolo, testo;
    int aperture = 0;
};
// The hook keeps the pointer, so the record must live until the hook is replaced or emptied. Any
// dialog is answered with Rejected and none waits for a user; dialogs that are not previews leave
// the record as it was.
void spiaAnteprima(Anteprima *a)
{
    ImpostaEsecutoreDialoghi([a](QDialog &d) {
        if (auto *f = qobject_cast<AnteprimaStampa *>(&d)) {
            ++a->aperture;
            a->titolo = f->windowTitle();
            a->testo = print::toPlainText(f->documento());
        }
        return int(QDialog::Rejected);
    });
}

} // namespace

TEST_F(FixtureFinestre, RevaluationReadFromTheWindowsMatchesTheComputation)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    Rivalutazione riv(nullptr, false);
    riv.txtDataInizio->setText(QStringLiteral("15-01-1995"));
    riv.txtDataFine->setText(QStringLiteral("15-01-2000"));
    riv.txtSomma->setText(QStringLiteral("10.000.000"));
    riv.optIndice[0]->setChecked(true);
    riv.optInteressi[0]->setChecked(true);
    RisultatoRivalutazione ris(&riv);
    // The input is taken once, before the amount box is changed below. The same record feeds the
    // computation and the comparison document.
    const DatiRivalutazione d = riv.Dati();
    const CalcoloRivalutazione c = CalcolaRivalutazioneRapida(d, 1);
    ris.Applica(c);

    // The fields changed after the computation do not reach the printout.
    riv.txtSomma->setText(QStringLiteral("1"));
    const DatiStampaRivalutazione letti = LeggiStampaRivalutazione(ris);
    EXPECT_DOUBLE_EQ(letti.somma, 10000000);
    // 10.000.000 lire grow by a factor of 1,139, so the increase is 1.390.000. At 1936,27 lire to
    // the euro that is 717,88.
    EXPECT_EQ(letti.txtRivalutazione, QStringLiteral("1.390.000"));
    EXPECT_EQ(letti.txtRivalutazioneE, QStringLiteral("717,88"));
    EXPECT_EQ(letti.periodi.size(), 3);
    EXPECT_FALSE(letti.coefficienteEvidenziato);
    // This record is built from the input and the computation without any window. Equal page text
    // for both records shows that nothing is lost or altered in reading the windows.
    const DatiStampaRivalutazione calcolati = DatiStampaDaCalcolo(d, c);
    EXPECT_EQ(
        dump([&](print::Document &x) { CorpoStampaRivalutazione(x, letti, QStringLiteral("€"), 1); }),
        dump([&](print::Document &x) { CorpoStampaRivalutazione(x, calcolati, QStringLiteral("€"), 1); }));

    // The print button: no word-processor report registered, so the preview.
    RegistraStampeCalcolatori();
    Anteprima a;
    spiaAnteprima(&a);
    ris.Stampa();
    EXPECT_EQ(a.aperture, 1);
    EXPECT_EQ(a.titolo, QStringLiteral("Rivalutazione rapida (stampa)"));
    EXPECT_TRUE(a.testo.contains(QStringLiteral("L. 1.390.000"))) << a.testo.toStdString();
    EXPECT_TRUE(a.testo.startsWith(QStringLiteral("RIVALUTAZIONE ED INTERESSI - CALCOLO RAPIDO")));

    // With UtilizzaWord (True by default) and a word-processor report registered, that one runs.
    int word = 0;
    // The callback gets the kind of printout, the UtilizzaWord setting, the result window and the
    // calculator it came from. The preview count checked afterwards stays at one, because this
    // report takes the preview's place.
    RegistraStampaWordCalcolatori([&](StampaCalcolatore t, bool conWord, QWidget *r, QWidget *i) {
        ++word;
        EXPECT_EQ(t, StampaCalcolatore::Rivalutazione);
        EXPECT_TRUE(conWord);
        EXPECT_EQ(r, &ris);
        EXPECT_EQ(i, &riv);
    });
    ris.Stampa();
    EXPECT_EQ(word, 1);
    EXPECT_EQ(a.aperture, 1);
}

TEST_F(FixtureFinestre, StaleIndexMarkIsReadFromTheCoefficientBox)
{
    carica({"Tas_Lega"});
    // Indices exist for January and February 2020 alone, while the period ends in June. The
    // computation falls back on February, and the coefficient box carries the mark that the report
    // reads.
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2020, {100, 101});
    Rivalutazione riv(nullptr, true);
    riv.txtDataInizio->setText(QStringLiteral("15-01-2020"));
    riv.txtDataFine->setText(QStringLiteral("30-06-2020"));
    riv.txtSomma->setText(QStringLiteral("1.000.000"));
    riv.optIndice[0]->setChecked(true);
    RisultatoRivalutazione ris(&riv);
    ris.Applica(CalcolaRivalutazioneRapida(riv.Dati(), 1));
    const DatiStampaRivalutazione s = LeggiStampaRivalutazione(ris);
    EXPECT_TRUE(s.coefficienteEvidenziato);
    EXPECT_TRUE(s.modale);
    // The label's first character is skipped; the eight that follow are the month and year of the
    // index really used.
    EXPECT_EQ(s.lblPeriodoFine.mid(1, 8), QStringLiteral("FEB 2020"));
    EXPECT_EQ(NomeStampaCalcolatore(StampaCalcolatore::RivalutazioneModale),
              QStringLiteral("StampaRivalutazioneModale"));
}

TEST_F(FixtureFinestre, DevaluationReadWithAndWithoutItsCalculator)
{
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione"});
    // Created on the heap because it is deleted halfway through the test, while the result window
    // goes on living.
    auto *dev = new Devalutazione(nullptr, false);
    dev->txtDataInizio->setText(QStringLiteral("15-01-1995"));
    dev->txtDataFine->setText(QStringLiteral("15-01-2000"));
    {
        // The pair as the user leaves it after typing the lire.
        const QSignalBlocker b1(dev->txtSomma), b2(dev->txtSommaE);
        // With signals blocked, setting one box cannot start a conversion into the other, so both
        // texts stay as written: 1.000.000 / 1936,27 = 516,46. The inner scope ends the blocking
        // before the next steps.
        dev->txtSomma->setText(QStringLiteral("1.000.000"));
        dev->txtSommaE->setText(QStringLiteral("516,46"));
    }
    dev->optIndice[0]->setChecked(true);
    RisultatoDevalutazione ris(nullptr, dev);
    const DatiDevalutazione d = dev->Dati();
    ris.Carica(d);
    ris.Applica(CalcolaDevalutazione(d, 1));
    const DatiStampaDevalutazione con = LeggiStampaDevalutazione(ris);
    EXPECT_EQ(con.txtValoreDevalutato, QStringLiteral("877.963"));
    EXPECT_EQ(con.txtValoreDevalutatoE, QStringLiteral("453,43"));
    EXPECT_DOUBLE_EQ(con.somma, 1000000);
    EXPECT_EQ(con.dataInizio, QStringLiteral("15-01-1995"));

    // The calculator closed under its result: the same record.
    delete dev;
    // With the calculator gone, the dates, the amounts and the index caption must come from what
    // the result window holds itself. Printing below runs in the same condition.
    const DatiStampaDevalutazione senza = LeggiStampaDevalutazione(ris);
    EXPECT_EQ(senza.dataInizio, con.dataInizio);
    EXPECT_EQ(senza.dataFine, con.dataFine);
    EXPECT_DOUBLE_EQ(senza.somma, con.somma);
    EXPECT_DOUBLE_EQ(senza.sommaE, con.sommaE);
    EXPECT_EQ(senza.didascaliaIndice, QStringLiteral("Costo della vita (famiglie operai ed impiegati: FOI)"));

    RegistraStampeCalcolatori();
    Anteprima a;
    spiaAnteprima(&a);
    ris.Stampa();
    EXPECT_EQ(a.titolo, QStringLiteral("Devalutazione monetaria (stampa)"));
    EXPECT_TRUE(a.testo.contains(QStringLiteral("Somma da devalutare:\t€. 516,46\tL. 1.000.000")))
        << a.testo.toStdString();
}

TEST_F(FixtureFinestre, LoanPlanReadInTheCurrencyShown)
{
    // The plan window is built without a parent or a loan window; the record passed to Riempi is
    // its source of input.
    RisultatoAmmortamento ris(nullptr, nullptr);
    DatiAmmortamento d;
    d.somma = 12000000;
    d.tasso = QStringLiteral("12");
    d.dataInizio = QDate(2001, 1, 31);
    d.frequenza = 2;
    d.numeroRate = 4;
    ris.Riempi(d, CalcolaPianoAmmortamento(d));

    DatiStampaAmmortamento s = LeggiStampaAmmortamento(ris);
    EXPECT_TRUE(s.euro) << "the plan window opens on euro";
    EXPECT_EQ(s.righe.size(), 4);
    EXPECT_EQ(s.frequenza, QStringLiteral("ogni 3 mesi"));
    // The frequency has two wordings: the preview prints "ogni 3 mesi", the word-processor report
    // "trimestrale".
    EXPECT_EQ(s.voceFrequenza, QStringLiteral("trimestrale"));
    EXPECT_FALSE(s.anticipata);
    EXPECT_DOUBLE_EQ(s.somma, 12000000);
    EXPECT_DOUBLE_EQ(s.sommaE, 6197.48);
    // Euro amounts have decimals and lire amounts are whole, so a comma tells which currency the
    // rows were read in. The capital is held in both: 12.000.000 / 1936,27 = 6197,48.
    EXPECT_TRUE(s.righe[0][2].contains(QLatin1Char(',')));
    ris.optValuta[0]->setChecked(true);
    // The record is a snapshot, so it must be read again after the switch to lire to pick up the
    // new rows.
    s = LeggiStampaAmmortamento(ris);
    EXPECT_FALSE(s.euro);
    EXPECT_EQ(s.righe[0][2], QStringLiteral("12.000.000"));
    EXPECT_EQ(s.testo, ris.lblTesto->text());
}
