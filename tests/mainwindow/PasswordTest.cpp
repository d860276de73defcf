// The archive password: what is stored, the checks of each mode of the
// password dialog, the gate before an existing case and the File menu switch.

#include "Ambiente.h"

#include "common/core/Sicurezza.h"
#include "mainwindow/Password.h"
#include "common/globals/StatoProgramma.h"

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

// The earlier releases' stored form: one group per Latin-1 code, no mark.
QString scrambledAsBefore(const QString &testo)
{
    QString s;
    int m = 10;
    for (QChar c : testo)
        s += CodificaCarattere(c.unicode() <= 255 ? c.unicode() : '?', m++ % 15 + 10);
    return s;
}

TEST(ImprontaPassword, KnownVectorsAndConstantTimeCompare)
{
    // PBKDF2-HMAC-SHA256 published vectors ("password", "salt"), and one on
    // the UTF-8 bytes of a password with "€" (E2 82 AC), checked with
    // Python's hashlib.pbkdf2_hmac.
    EXPECT_EQ(ImprontaPassword("password", "salt", 1).toHex(),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(ImprontaPassword("password", "salt", 4096).toHex(),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_EQ(ImprontaPassword(QString::fromUtf8("PASS€"), "0123456789abcdef", 3).toHex(),
              "211707f96c613a0169a27ca8811fd66ed0610dc70f73d044bd84850efa5f12b9");

    EXPECT_TRUE(UgualiATempoCostante("", ""));
    EXPECT_TRUE(UgualiATempoCostante("abc", "abc"));
    EXPECT_FALSE(UgualiATempoCostante("abc", "abd"));
    EXPECT_FALSE(UgualiATempoCostante("abc", "xbc"));
    EXPECT_FALSE(UgualiATempoCostante("abc", "abcd"));
    EXPECT_FALSE(UgualiATempoCostante(QByteArray("a\0b", 3), QByteArray("a\0c", 3)));
}

TEST_F(PasswordTest, CreationStoresASaltedDigestAndUnlocks)
{
    CampiLogin c;
    c.primaPassword = c.confermaPrimaPassword = "SEGRETA";
    const EsitoLogin e = ConfermaLogin(ModoLogin::Creazione, c);
    EXPECT_TRUE(e.chiudi);
    EXPECT_TRUE(e.loginOK);
    EXPECT_EQ(e.tipo, EsitoLogin::Messaggio::Informazione);
    EXPECT_EQ(e.testo, "La password è stata impostata con successo");
    EXPECT_TRUE(bAccessoSbloccato);
    // Never the clear text, nor anything that restores to it.
    const QString primo = stored();
    EXPECT_TRUE(primo.startsWith("PBKDF2-SHA256-CS$200000$")) << primo.toStdString();
    EXPECT_FALSE(primo.contains("SEGRETA"));
    EXPECT_NE(DecodificaTesto(primo), "SEGRETA");
    const QStringList parti = primo.split('$');
    ASSERT_EQ(parti.size(), 4);
    EXPECT_EQ(QByteArray::fromBase64(parti[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parti[3].toLatin1()),
              ImprontaPassword("SEGRETA", QByteArray::fromBase64(parti[2].toLatin1()), 200000));
    EXPECT_TRUE(PasswordCorretta("SEGRETA"));
    EXPECT_FALSE(PasswordCorretta("SEGRETE"));
    // The same password stored again gets a salt of its own.
    MemorizzaPassword("SEGRETA");
    EXPECT_NE(stored(), primo);
    EXPECT_TRUE(PasswordCorretta("SEGRETA"));
}

TEST_F(PasswordTest, PasswordsOutsideLatin1RoundTrip)
{
    for (const char *p : {"PASS€10", "D’AMICO", "ŁÓDŹ", "ÀÈÌ"}) {
        const QString chiara = QString::fromUtf8(p);
        MemorizzaPassword(chiara);
        EXPECT_TRUE(PasswordCorretta(chiara)) << p;
        // Where the earlier releases kept a '?', nothing stands in for the character now.
        QString conPunto = chiara;
        for (QChar &c : conPunto)
            if (c.unicode() > 255)
                c = '?';
        if (conPunto != chiara)
            EXPECT_FALSE(PasswordCorretta(conPunto)) << p;
    }
}

TEST_F(PasswordTest, EarlierScrambledPasswordIsConvertedOnItsFirstGoodCheck)
{
    const QString vecchia = scrambledAsBefore("SEGRETA");
    ASSERT_EQ(DecodificaTesto(vecchia), "SEGRETA");
    SaveSetting("Preferenze", "Password", vecchia);
    EXPECT_TRUE(PasswordMemorizzata());
    // A wrong one leaves it as it was.
    EXPECT_FALSE(PasswordCorretta("SEGRETE"));
    EXPECT_EQ(stored(), vecchia);
    // The right one goes through, typed in small letters as the box of those
    // releases allowed, and is stored as a digest (of the same rule) from then on.
    CampiLogin c;
    c.primaPassword = "segreta";
    EXPECT_TRUE(ConfermaLogin(ModoLogin::Verifica, c).loginOK);
    EXPECT_TRUE(stored().startsWith("PBKDF2-SHA256$"));
    EXPECT_NE(DecodificaTesto(stored()), "SEGRETA");
    EXPECT_TRUE(PasswordCorretta("SEGRETA"));
    EXPECT_TRUE(PasswordCorretta("Segreta"));

    // A password with "€" that the earlier releases kept as '?' and could
    // never verify: typed as the user knows it, it opens and is converted.
    SaveSetting("Preferenze", "Password", scrambledAsBefore(QString::fromUtf8("EURO€")));
    ASSERT_EQ(DecodificaTesto(stored()), "EURO?");
    EXPECT_FALSE(PasswordCorretta(QString::fromUtf8("EURO$")));
    EXPECT_TRUE(PasswordCorretta(QString::fromUtf8("EURO€")));
    EXPECT_TRUE(stored().startsWith("PBKDF2-SHA256$"));
    EXPECT_TRUE(PasswordCorretta(QString::fromUtf8("EURO€")));
    EXPECT_FALSE(PasswordCorretta("EURO?"));
}

// A digest stored while the password box turned typed letters to upper
// case (its mark has no "-CS") keeps that rule until the password is
// changed: "studio2026" opens what was typed as "Studio2026" and stored as
// "STUDIO2026"; a password that was pasted keeps its own case too.
TEST_F(PasswordTest, DigestOfTheEarlierSchemeKeepsItsRuleUntilChanged)
{
    const QByteArray sale = "0123456789abcdef";
    const auto vecchia = [&](const char *chiara, int iterazioni) {
        return "PBKDF2-SHA256$" + QString::number(iterazioni) + "$" + QString::fromLatin1(sale.toBase64()) + "$" +
               QString::fromLatin1(ImprontaPassword(chiara, sale, iterazioni).toBase64());
    };
    SaveSetting("Preferenze", "Password", vecchia("STUDIO2026", 200000));
    for (const char *giusta : {"studio2026", "Studio2026", "STUDIO2026"})
        EXPECT_TRUE(PasswordCorretta(giusta)) << giusta;
    EXPECT_FALSE(PasswordCorretta("studio2025"));
    // Raised to the current count, it keeps its rule.
    SaveSetting("Preferenze", "Password", vecchia("STUDIO2026", 1000));
    EXPECT_TRUE(PasswordCorretta("studio2026"));
    EXPECT_TRUE(stored().startsWith("PBKDF2-SHA256$200000$")) << stored().toStdString();
    EXPECT_TRUE(PasswordCorretta("Studio2026"));
    // A pasted mixed-case password is still the text as pasted.
    SaveSetting("Preferenze", "Password", vecchia("Incollata", 200000));
    EXPECT_TRUE(PasswordCorretta("Incollata"));
    EXPECT_FALSE(PasswordCorretta("incollata"));

    // Changed: the new password is exact from then on.
    SaveSetting("Preferenze", "Password", vecchia("STUDIO2026", 200000));
    CampiLogin m;
    m.password = "studio2026";
    m.nuovaPassword = m.confermaPassword = "Nuova2027";
    EXPECT_TRUE(ConfermaLogin(ModoLogin::Modifica, m).loginOK);
    EXPECT_TRUE(stored().startsWith("PBKDF2-SHA256-CS$")) << stored().toStdString();
    EXPECT_TRUE(PasswordCorretta("Nuova2027"));
    EXPECT_FALSE(PasswordCorretta("nuova2027"));
    EXPECT_FALSE(PasswordCorretta("NUOVA2027"));
}

TEST_F(PasswordTest, DigestOfFewerIterationsIsRaisedOnItsNextGoodCheck)
{
    const QByteArray sale = "0123456789abcdef";
    const QString debole = "PBKDF2-SHA256$1000$" + QString::fromLatin1(sale.toBase64()) + "$" +
                           QString::fromLatin1(ImprontaPassword("SEGRETA", sale, 1000).toBase64());
    SaveSetting("Preferenze", "Password", debole);
    EXPECT_FALSE(PasswordCorretta("SEGRETO"));
    EXPECT_EQ(stored(), debole);
    EXPECT_TRUE(PasswordCorretta("SEGRETA"));
    EXPECT_TRUE(stored().startsWith("PBKDF2-SHA256$200000$"));
    EXPECT_TRUE(PasswordCorretta("SEGRETA"));
}

TEST_F(PasswordTest, RemovedOrDamagedPasswordKeepsTheProtectionAndAsksForANewOne)
{
    ImpostaProtezione(0);
    MemorizzaPassword("SEGRETA");
    const QString buono = stored();
    const QString danneggiati[] = {"", "SEGRETA", "PBKDF2-SHA256$200000$AAAA", "PBKDF2-SHA256$0$AAAAAAAAAAA=$AAAA",
                                   buono.left(buono.size() - 4), "4SVS"};
    for (const QString &d : danneggiati) {
        SaveSetting("Preferenze", "Password", d);
        // No password to check against: the dialog opens to create one, and
        // the gate still asks before any case is shown.
        EXPECT_FALSE(PasswordMemorizzata()) << d.toStdString();
        EXPECT_FALSE(PasswordCorretta("SEGRETA")) << d.toStdString();
        EXPECT_FALSE(PasswordCorretta(d)) << d.toStdString();
        EXPECT_TRUE(RichiediPasswordAllApertura()) << d.toStdString();
    }
    DeleteSetting("Preferenze", "Password");
    EXPECT_FALSE(PasswordMemorizzata());
    EXPECT_TRUE(RichiediPasswordAllApertura());

    // The switch removed by hand with the password still stored: still on,
    // and turning it off through the menu still needs the password.
    SaveSetting("Preferenze", "Password", buono);
    DeleteSetting("Preferenze", "ProteggiConPassword");
    DeleteSetting("Preferenze", "Chiedi password");
    EXPECT_TRUE(ProtezioneImpostata());
    EXPECT_TRUE(RichiediPasswordAllApertura());
    EXPECT_TRUE(ChiediPasswordPerCambiare());
}

TEST_F(PasswordTest, GateAsksOncePerRun)
{
    int richieste = 0;
    bool risposta = false;
    const auto chiedi = [&] {
        ++richieste;
        if (risposta)
            bAccessoSbloccato = true;
        return risposta;
    };
    // Off: never asks.
    EXPECT_TRUE(AccessoConsentito(chiedi));
    EXPECT_EQ(richieste, 0);
    ImpostaProtezione(0);
    MemorizzaPassword("SEGRETA");
    // Cancelled or wrong: refused, and asked again next time.
    EXPECT_FALSE(AccessoConsentito(chiedi));
    EXPECT_FALSE(AccessoConsentito({}));
    EXPECT_EQ(richieste, 1);
    risposta = true;
    EXPECT_TRUE(AccessoConsentito(chiedi));
    EXPECT_TRUE(AccessoConsentito(chiedi));
    EXPECT_TRUE(AccessoConsentito(chiedi));
    EXPECT_EQ(richieste, 2);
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

TEST_F(PasswordTest, VerificationIsExactAndWrongPasswordLetsTheUserTryAgain)
{
    MemorizzaPassword("Segreta");
    CampiLogin c;
    for (const char *sbagliata : {"SEGRETA", "segreta", "Segreta ", "Segret"}) {
        c.primaPassword = sbagliata;
        const EsitoLogin e = ConfermaLogin(ModoLogin::Verifica, c);
        EXPECT_FALSE(e.chiudi) << sbagliata;
        EXPECT_FALSE(e.loginOK) << sbagliata;
        EXPECT_TRUE(e.svuota);
        EXPECT_EQ(e.fuoco, EsitoLogin::Campo::PrimaPassword);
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
