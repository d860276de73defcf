// The archive password: what is stored, the checks of each mode of the
// password dialog, the gate before an existing case and the File menu switch.

#include "Ambiente.h"

#include "common/core/Sicurezza.h"
#include "mainwindow/Password.h"
#include "startup/avvio/StatoProgramma.h"

namespace
{

class PasswordTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        AmbienteFinestre::SetUp();
        bAccessoSbloccato = false;
        bProtezioneAttiva = true;
    }
    void TearDown() override
    {
        bAccessoSbloccato = false;
        AmbienteFinestre::TearDown();
    }
    static QString stored() { return GetSetting("Preferenze", "Password"); }
};

TEST_F(PasswordTest, CreationStoresScrambledPasswordAndUnlocks)
{
    CampiLogin c;
    c.primaPassword = c.confermaPrimaPassword = "SEGRETA";
    const EsitoLogin e = ConfermaLogin(ModoLogin::Creazione, c);
    EXPECT_TRUE(e.chiudi);
    EXPECT_TRUE(e.loginOK);
    EXPECT_TRUE(bAccessoSbloccato);
    // Never the clear text in the store, and it reads back.
    EXPECT_FALSE(stored().contains("SEGRETA"));
    EXPECT_EQ(DecodificaTesto(stored()), "SEGRETA");
    EXPECT_TRUE(PasswordCorretta("SEGRETA"));
}

TEST_F(PasswordTest, EmptyFieldsAreReportedInOrder)
{
    using F = EsitoLogin::Campo;
    struct Caso {
        ModoLogin modo;
        CampiLogin campi;
        QString testo;
        F fuoco;
    };
    const Caso casi[] = {
        {ModoLogin::Creazione,
         {"", "", "", "", ""},
         "Il campo \"Password\" non può essere vuoto",
         F::PrimaPassword},
        {ModoLogin::Creazione,
         {"A", "", "", "", ""},
         "Il campo \"Conferma password\" non può essere vuoto",
         F::ConfermaPrimaPassword},
        {ModoLogin::Verifica,
         {"", "", "", "", ""},
         "Il campo \"Password\" non può essere vuoto",
         F::PrimaPassword},
        {ModoLogin::Modifica,
         {"", "", "", "", ""},
         "Il campo \"Password\" non può essere vuoto",
         F::Password},
        {ModoLogin::Modifica,
         {"", "", "X", "", ""},
         "Il campo \"Nuova password\" non può essere vuoto",
         F::NuovaPassword},
        {ModoLogin::Modifica,
         {"", "", "X", "Y", ""},
         "Il campo \"Conferma password\" non può essere vuoto",
         F::ConfermaPassword},
    };
    for (const Caso &c : casi) {
        const EsitoLogin e = ConfermaLogin(c.modo, c.campi);
        EXPECT_FALSE(e.chiudi) << c.testo.toStdString();
        EXPECT_EQ(e.tipo, EsitoLogin::Messaggio::Attenzione);
        EXPECT_EQ(e.testo, c.testo);
        EXPECT_EQ(e.fuoco, c.fuoco);
    }
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(bAccessoSbloccato);
}

TEST_F(PasswordTest, DifferingEntriesAreEmptiedAndNothingStored)
{
    CampiLogin c;
    c.primaPassword = "ABC";
    c.confermaPrimaPassword = "ABD";
    EsitoLogin e = ConfermaLogin(ModoLogin::Creazione, c);
    EXPECT_FALSE(e.chiudi);
    EXPECT_TRUE(e.svuota);
    EXPECT_EQ(e.testo, "I campi \"Password\" e \"Conferma password\" sono diversi");
    EXPECT_TRUE(stored().isEmpty());

    MemorizzaPassword("VECCHIA");
    CampiLogin m;
    m.password = "VECCHIA";
    m.nuovaPassword = "NUOVA";
    m.confermaPassword = "NUOVE";
    e = ConfermaLogin(ModoLogin::Modifica, m);
    EXPECT_FALSE(e.chiudi);
    EXPECT_TRUE(e.svuota);
    EXPECT_EQ(e.fuoco, EsitoLogin::Campo::NuovaPassword);
    EXPECT_EQ(e.testo, "I campi \"Nuova password\" e \"Conferma password\" sono diversi");
    EXPECT_TRUE(PasswordCorretta("VECCHIA"));
}

TEST_F(PasswordTest, VerificationIsExactAndWrongPasswordClosesWithoutLogin)
{
    MemorizzaPassword("Segreta");
    CampiLogin c;
    for (const char *sbagliata : {"SEGRETA", "segreta", "Segreta ", "Segret"}) {
        c.primaPassword = sbagliata;
        const EsitoLogin e = ConfermaLogin(ModoLogin::Verifica, c);
        EXPECT_TRUE(e.chiudi);
        EXPECT_FALSE(e.loginOK) << sbagliata;
        EXPECT_EQ(e.tipo, EsitoLogin::Messaggio::Errore);
        EXPECT_EQ(e.testo, "La password non è corretta");
        // The message never carries what was typed or stored.
        EXPECT_FALSE(e.testo.contains("egret"));
    }
    EXPECT_FALSE(bAccessoSbloccato);
    c.primaPassword = "Segreta";
    const EsitoLogin ok = ConfermaLogin(ModoLogin::Verifica, c);
    EXPECT_TRUE(ok.loginOK);
    EXPECT_TRUE(bAccessoSbloccato);
}

TEST_F(PasswordTest, ChangeNeedsTheCurrentPassword)
{
    MemorizzaPassword("VECCHIA");
    CampiLogin m;
    m.password = "ALTRA";
    m.nuovaPassword = m.confermaPassword = "NUOVA";
    EsitoLogin e = ConfermaLogin(ModoLogin::Modifica, m);
    EXPECT_FALSE(e.chiudi);
    EXPECT_EQ(e.testo, "La password non è corretta");
    EXPECT_TRUE(PasswordCorretta("VECCHIA"));

    m.password = "VECCHIA";
    e = ConfermaLogin(ModoLogin::Modifica, m);
    EXPECT_TRUE(e.chiudi);
    EXPECT_TRUE(e.loginOK);
    EXPECT_EQ(e.tipo, EsitoLogin::Messaggio::Informazione);
    EXPECT_EQ(e.testo, "La password è stata modificata con successo");
    EXPECT_TRUE(PasswordCorretta("NUOVA"));
    EXPECT_FALSE(PasswordCorretta("VECCHIA"));
}

TEST_F(PasswordTest, EmptyStoredPasswordCountsAsNone)
{
    SaveSetting("Preferenze", "Password", "");
    EXPECT_FALSE(PasswordMemorizzata());
    EXPECT_FALSE(PasswordCorretta(""));
}

TEST_F(PasswordTest, GateAsksOnlyWhileProtectedAndLocked)
{
    EXPECT_FALSE(RichiediPasswordAllApertura());
    SaveSetting("Preferenze", "ProteggiConPassword", "1");
    EXPECT_TRUE(RichiediPasswordAllApertura());
    bAccessoSbloccato = true;
    EXPECT_FALSE(RichiediPasswordAllApertura());
    bAccessoSbloccato = false;
    bProtezioneAttiva = false;
    EXPECT_FALSE(RichiediPasswordAllApertura());
}

TEST_F(PasswordTest, MenuSwitchOnAndOff)
{
    // "NO" keeps it off, "SI" switches it on; both keys follow.
    EXPECT_FALSE(ImpostaProtezione(1));
    EXPECT_EQ(GetSetting("Preferenze", "ProteggiConPassword"), "0");
    EXPECT_EQ(GetSetting("Preferenze", "Chiedi password"), "0");
    EXPECT_FALSE(ChiediPasswordPerCambiare());
    EXPECT_TRUE(ImpostaProtezione(0));
    EXPECT_EQ(GetSetting("Preferenze", "ProteggiConPassword"), "1");
    EXPECT_TRUE(ChiediPasswordPerCambiare());
    MemorizzaPassword("X");
    bAccessoSbloccato = true;

    // A failed login changes nothing.
    EXPECT_TRUE(SpegniProtezione(true, false));
    EXPECT_TRUE(PasswordMemorizzata());
    // A good one switches off and forgets the password.
    EXPECT_FALSE(SpegniProtezione(true, true));
    EXPECT_FALSE(PasswordMemorizzata());
    EXPECT_EQ(GetSetting("Preferenze", "ProteggiConPassword", "assente"), "assente");
    EXPECT_EQ(GetSetting("Preferenze", "Chiedi password", "assente"), "assente");
    EXPECT_FALSE(bAccessoSbloccato);
}

} // namespace
