#include "mainwindow/Password.h"

#include "common/core/Sicurezza.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/StatoProgramma.h"

const QString SezionePreferenze = QStringLiteral("Preferenze");
const QString ChiaveProteggi = QStringLiteral("ProteggiConPassword");
const QString ChiaveChiediPassword = QStringLiteral("Chiedi password");
const QString ChiavePassword = QStringLiteral("Password");

namespace
{
QString memorizzata()
{
    return GetSetting(SezionePreferenze, ChiavePassword);
}
} // namespace

bool PasswordMemorizzata()
{
    return !memorizzata().isEmpty();
}

bool PasswordCorretta(const QString &digitata)
{
    const QString s = memorizzata();
    if (s.isEmpty())
        return false;
    return DecodificaTesto(s) == digitata;
}

void MemorizzaPassword(const QString &chiara)
{
    SaveSetting(SezionePreferenze, ChiavePassword, CodificaTesto(chiara));
}

bool ProtezioneImpostata()
{
    return GetSetting(SezionePreferenze, ChiaveProteggi, QStringLiteral("0")) == QLatin1String("1");
}

bool RichiediPasswordAllApertura()
{
    return bProtezioneAttiva && ProtezioneImpostata() && !bAccessoSbloccato;
}

bool ChiediPasswordPerCambiare()
{
    return GetSetting(SezionePreferenze, ChiaveChiediPassword, QStringLiteral("0")) != QLatin1String("0");
}

EsitoLogin ConfermaLogin(ModoLogin modo, const CampiLogin &c)
{
    using M = EsitoLogin::Messaggio;
    using F = EsitoLogin::Campo;
    EsitoLogin e;
    const auto vuoto = [&e](const QString &nome, F campo) {
        e.tipo = M::Attenzione;
        e.testo = QStringLiteral("Il campo \"") + nome + QStringLiteral("\" non può essere vuoto");
        e.fuoco = campo;
        return e;
    };
    const bool creazione = modo == ModoLogin::Creazione;
    const bool modifica = modo == ModoLogin::Modifica;
    if (c.primaPassword.isEmpty() && !modifica)
        return vuoto(QStringLiteral("Password"), F::PrimaPassword);
    if (c.confermaPrimaPassword.isEmpty() && creazione)
        return vuoto(QStringLiteral("Conferma password"), F::ConfermaPrimaPassword);
    if (c.password.isEmpty() && modifica)
        return vuoto(QStringLiteral("Password"), F::Password);
    if (c.nuovaPassword.isEmpty() && modifica)
        return vuoto(QStringLiteral("Nuova password"), F::NuovaPassword);
    if (c.confermaPassword.isEmpty() && modifica)
        return vuoto(QStringLiteral("Conferma password"), F::ConfermaPassword);

    switch (modo) {
    case ModoLogin::Creazione:
        if (c.confermaPrimaPassword != c.primaPassword) {
            e.tipo = M::Attenzione;
            e.testo = QStringLiteral("I campi \"Password\" e \"Conferma password\" sono diversi");
            e.svuota = true;
            e.fuoco = F::PrimaPassword;
            return e;
        }
        bAccessoSbloccato = true;
        MemorizzaPassword(c.primaPassword);
        e.chiudi = e.loginOK = true;
        return e;
    case ModoLogin::Modifica:
        // The current password is checked when its field is left; checked
        // again here so that no path stores a new one without it.
        if (!PasswordCorretta(c.password)) {
            e.tipo = M::Errore;
            e.testo = QStringLiteral("La password non è corretta");
            e.fuoco = F::Password;
            return e;
        }
        if (c.confermaPassword != c.nuovaPassword) {
            e.tipo = M::Attenzione;
            e.testo = QStringLiteral("I campi \"Nuova password\" e \"Conferma password\" sono diversi");
            e.svuota = true;
            e.fuoco = F::NuovaPassword;
            return e;
        }
        bAccessoSbloccato = true;
        MemorizzaPassword(c.nuovaPassword);
        e.chiudi = e.loginOK = true;
        e.tipo = M::Informazione;
        e.testo = QStringLiteral("La password è stata modificata con successo");
        return e;
    case ModoLogin::Verifica:
        e.chiudi = true;
        if (!PasswordCorretta(c.primaPassword)) {
            e.tipo = M::Errore;
            e.testo = QStringLiteral("La password non è corretta");
            e.loginOK = false;
            return e;
        }
        bAccessoSbloccato = true;
        e.loginOK = true;
        return e;
    }
    return e;
}

bool SpegniProtezione(bool spuntaAttuale, bool loginOK)
{
    if (!loginOK)
        return spuntaAttuale;
    const bool spunta = !spuntaAttuale;
    if (!spunta) {
        DeleteSetting(SezionePreferenze, ChiaveProteggi);
        DeleteSetting(SezionePreferenze, ChiavePassword);
        DeleteSetting(SezionePreferenze, ChiaveChiediPassword);
        bAccessoSbloccato = false;
    }
    return spunta;
}

bool ImpostaProtezione(int azione)
{
    const bool spunta = azione == 0;
    const QString v = spunta ? QStringLiteral("1") : QStringLiteral("0");
    SaveSetting(SezionePreferenze, ChiaveProteggi, v);
    SaveSetting(SezionePreferenze, ChiaveChiediPassword, v);
    return spunta;
}
