// The three roads of a case file from the main window, with the dialogs and
// windows replaced by stand-ins that record what they were asked and answer
// as the test says.

#include "Ambiente.h"

#include "mainwindow/AperturaPratiche.h"
#include "common/globals/StatoProgramma.h"

#include <QMap>
#include <deque>

namespace
{

// Checks the order in which AperturaPratiche calls its windows. The fixture fills a
// FinestrePratica with lambdas that append a line to `log`, and take their answers from queues and
// flags set by the test. Selections and answers are consumed from the front, so a test queues them
// in the order the calls will come. Values pass between steps through the shared `principale` and
// through the key returned by the header, and most tests then compare the log, whole or in part,
// with the expected sequence.
class AperturaTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        AmbienteFinestre::SetUp();
        // A global that outlives the test: a login left over from an earlier one would suppress
        // the "login" entry.
        bAccessoSbloccato = false;
        bProtezioneAttiva = true;
        f.chiudiElenco = [this] { log << "chiudiElenco"; };
        f.visTassoUsuraAperto = [this] { return usuraAperto; };
        f.azzeraPratica = [this] { log << "azzera"; };
        f.login = [this](Finestra &p) {
            log << "login";
            p.bLoginOK = loginOK;
            if (loginOK)
                bAccessoSbloccato = true;
        };
        f.selezionaPratica = [this](Finestra &p) {
            log << "seleziona";
            // Leaves only this lambda, before front() would read an empty deque; the test is
            // marked failed but goes on.
            ASSERT_FALSE(selezioni.empty());
            p.strNumero = selezioni.front().first;
            // An empty number stands for a cancelled selection, so the year is left as it was.
            if (!p.strNumero.isEmpty())
                p.strAnno = selezioni.front().second;
            selezioni.pop_front();
        };
        // A cancelled header gives "Annulla" and an empty key. Otherwise `chiaveScritta` wins if
        // set, else the key received comes back, which for a new case is empty too.
        f.testata = [this](Finestra &p, const QString &stato, const QString &chiave, const QString &n,
                           const QString &a, const QString &pr) {
            log << "testata " + stato + " " + chiave + " " + n + "/" + a + "/" + pr;
            p.strAzione = annullaTestata ? "Annulla" : "OK";
            // The key the header wrote: the user may have typed another number there.
            return annullaTestata ? QString() : chiaveScritta.isEmpty() ? chiave : chiaveScritta;
        };
        f.pratica = [this](const QString &stato, const QString &chiave) {
            log << "pratica " + stato + " " + chiave;
        };
        f.elenco = [this](const QString &criterio) { log << "elenco [" + criterio + "]"; };
        // 0 means that no case has this number and year, which leads to the missing-case question.
        f.primoProgressivo = [this](long n, long a) {
            log << QString("conta %1/%2").arg(n).arg(a);
            return esistenti.value(QString("%1/%2").arg(n).arg(a), 0);
        };
        // Takes one answer per question, so `risposte` must hold at least as many as the questions
        // the run will ask.
        f.chiediPraticaMancante = [this](const QString &testo) {
            log << "domanda " + testo;
            const int r = risposte.front();
            risposte.pop_front();
            return r;
        };
    }
    void TearDown() override
    {
        bAccessoSbloccato = false;
        AmbienteFinestre::TearDown();
    }
    // Needs the private settings file set up by the base class. Tests that skip this call see no
    // "login" entry, even with bProtezioneAttiva true.
    void proteggi() { SaveSetting("Preferenze", "ProteggiConPassword", "1"); }

    Finestra principale;
    FinestrePratica f;
    QStringList log;
    bool usuraAperto = false, loginOK = true, annullaTestata = false;
    std::deque<std::pair<QString, QString>> selezioni;
    std::deque<int> risposte;
    QMap<QString, int> esistenti; // number/year -> lowest progressive
    QString chiaveScritta;
};

TEST_F(AperturaTest, NewCaseRunsHeaderThenCaseWindowWithoutPassword)
{
    proteggi();
    AperturaPratiche(principale, f).NuovaPratica();
    // No "login" although the password is on. The header returned an empty key, hence the trailing
    // space after "Nuovo".
    EXPECT_EQ(log, QStringList({"chiudiElenco", "azzera", "testata Nuovo  //", "pratica Nuovo "}));
    log.clear();
    // The key is empty in this run as in the previous one, so only strAzione tells the cancelled
    // header from the confirmed one.
    annullaTestata = true;
    AperturaPratiche(principale, f).NuovaPratica();
    EXPECT_EQ(log, QStringList({"chiudiElenco", "azzera", "testata Nuovo  //"}));
}

TEST_F(AperturaTest, ExistingCaseByNumberAndYear)
{
    esistenti["12/2024"] = 1;
    selezioni = {{"12", "2024"}};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    // The key is the number on seven digits, the year on four and the progressive on four: 12,
    // 2024 and 1 give 0000012 2024 0001.
    EXPECT_EQ(log, QStringList({"chiudiElenco", "azzera", "seleziona", "conta 12/2024",
                                "testata Modifica 000001220240001 //", "pratica Modifica 000001220240001"}));
    EXPECT_EQ(principale.strProgressivo, "1");
    // A number kept only by its duplicate opens that one.
    log.clear();
    esistenti["7/2024"] = 2;
    selezioni = {{"7", "2024"}};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    // mid(3) skips "chiudiElenco", "azzera" and "seleziona", already checked above.
    EXPECT_EQ(log.mid(3), QStringList({"conta 7/2024", "testata Modifica 000000720240002 //",
                                       "pratica Modifica 000000720240002"}));
    EXPECT_EQ(principale.strProgressivo, "2");
}

TEST_F(AperturaTest, CancelledOrEmptySelection)
{
    selezioni = {{"", ""}};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_EQ(log, QStringList({"chiudiElenco", "azzera", "seleziona"}));
    log.clear();
    // A "-" as number goes straight to the list with an empty criterion, without looking up any
    // case.
    selezioni = {{"-", ""}};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_EQ(log, QStringList({"chiudiElenco", "azzera", "seleziona", "elenco []"}));
}

TEST_F(AperturaTest, CancelledHeaderOpensNoCaseWindow)
{
    esistenti["3/2020"] = 1;
    selezioni = {{"3", "2020"}};
    annullaTestata = true;
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_FALSE(log.last().startsWith("pratica"));
}

TEST_F(AperturaTest, MissingCaseQuestion)
{
    // "&Correggi numero" asks again without the password; then "&Nuova pratica"
    // pre-fills the header and opens the new key in state "Modifica".
    proteggi();
    // 5/2023 is missing and answer 1 returns to the selection; 6/2023 is missing too and answer 2
    // opens the header with 6/2023/1. The case window then gets the key for 9, not for 6.
    selezioni = {{"5", "2023"}, {"6", "2023"}};
    risposte = {1, 2};
    chiaveScritta = "000000920230001"; // the number corrected to 9 in the header window
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_EQ(log, QStringList({"chiudiElenco", "login", "azzera", "seleziona", "conta 5/2023",
                                "domanda La pratica n. 5/2023 non esiste", "azzera", "seleziona",
                                "conta 6/2023", "domanda La pratica n. 6/2023 non esiste", "azzera",
                                "testata Nuovo  6/2023/1", "pratica Modifica 000000920230001"}));
    chiaveScritta.clear();

    log.clear();
    selezioni = {{"5", "2023"}};
    // Answer 0 opens the list without a filter.
    risposte = {0};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_EQ(log.last(), "elenco []");

    log.clear();
    selezioni = {{"5", "2023"}};
    // Answer 3 ends the run: nothing is logged after the question.
    risposte = {3};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_TRUE(log.last().startsWith("domanda"));
}

TEST_F(AperturaTest, NumberThatIsNoNumberIsNotFound)
{
    // Text that doesn't convert to a number never reaches primoProgressivo; the question shows it
    // as typed.
    selezioni = {{"1 OR 1=1", "2024"}};
    risposte = {3};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_FALSE(log.join("|").contains("conta"));
    EXPECT_TRUE(log.last().startsWith("domanda La pratica n. 1 OR 1=1/2024"));
}

TEST_F(AperturaTest, PasswordAskedOncePerRun)
{
    proteggi();
    // A refused login stops the run before "azzera", so the queued selection is not consumed, and
    // the next attempt asks again.
    loginOK = false;
    selezioni = {{"1", "2024"}};
    AperturaPratiche(principale, f).ApriPraticaEsistente();
    EXPECT_EQ(log, QStringList({"chiudiElenco", "login"}));
    log.clear();
    AperturaPratiche(principale, f).SelezionaPraticaDaArchivio();
    EXPECT_EQ(log, QStringList({"login"}));

    loginOK = true;
    log.clear();
    AperturaPratiche(principale, f).SelezionaPraticaDaArchivio();
    EXPECT_EQ(log, QStringList({"login", "azzera", "elenco [CalcoloTassoUsura = False]"}));
    log.clear();
    // A new AperturaPratiche still skips the login, because the unlocked state is in the global
    // bAccessoSbloccato and not in the object.
    AperturaPratiche(principale, f).SelezionaPraticaDaArchivio();
    EXPECT_EQ(log, QStringList({"azzera", "elenco [CalcoloTassoUsura = False]"}));
}

TEST_F(AperturaTest, ListDoesNothingWhileUsuryViewerOpen)
{
    // The check comes before everything else: not even "azzera" is logged.
    usuraAperto = true;
    AperturaPratiche(principale, f).SelezionaPraticaDaArchivio();
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
