#include "mainwindow/Password.h"

#include "common/core/Sicurezza.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/StatoProgramma.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

const QString SezionePreferenze = QStringLiteral("Preferenze");
const QString ChiaveProteggi = QStringLiteral("ProteggiConPassword");
const QString ChiaveChiediPassword = QStringLiteral("Chiedi password");
const QString ChiavePassword = QStringLiteral("Password");

namespace
{
const QString PrefissoImpronta = QStringLiteral("PBKDF2-SHA256");
constexpr int LunghezzaImpronta = 32;
constexpr int LunghezzaSale = 16;

QString memorizzata()
{
    return GetSetting(SezionePreferenze, ChiavePassword);
}

// "PBKDF2-SHA256$iterations$salt$digest", salt and digest in Base64.
struct Impronta {
    int iterazioni = 0;
    QByteArray sale, valore;
};

std::optional<Impronta> leggiImpronta(const QString &s)
{
    const QStringList parti = s.split(QLatin1Char('$'));
    if (parti.size() != 4 || parti[0] != PrefissoImpronta)
        return std::nullopt;
    Impronta i;
    bool ok = false;
    i.iterazioni = parti[1].toInt(&ok);
    const auto sale = QByteArray::fromBase64Encoding(parti[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto valore =
        QByteArray::fromBase64Encoding(parti[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ok || i.iterazioni < 1 || !sale || !valore || sale.decoded.size() < 8 || valore.decoded.size() != LunghezzaImpronta)
        return std::nullopt;
    i.sale = sale.decoded;
    i.valore = valore.decoded;
    return i;
}

// The form in which the earlier releases kept a password: one Latin-1 code
// per character, with '?' for any other character. Comparing the typed text
// in that form lets a password with "€" in it through once, where those
// releases could never verify it.
QString formaPrecedente(const QString &digitata)
{
    QString s = digitata;
    for (QChar &c : s)
        if (c.unicode() > 255)
            c = QLatin1Char('?');
    return s;
}
} // namespace

QByteArray ImprontaPassword(const QString &chiara, const QByteArray &sale, int iterazioni)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, chiara.toUtf8(), sale, iterazioni,
                                              LunghezzaImpronta);
}

bool UgualiATempoCostante(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diverso = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diverso |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diverso == 0;
}

bool PasswordMemorizzata()
{
    const QString s = memorizzata();
    return leggiImpronta(s).has_value() || TestoCodificatoValido(s);
}

bool PasswordCorretta(const QString &digitata)
{
    if (digitata.isEmpty())
        return false;
    const QString s = memorizzata();
    if (const auto i = leggiImpronta(s)) {
        if (!UgualiATempoCostante(ImprontaPassword(digitata, i->sale, i->iterazioni), i->valore))
            return false;
        if (i->iterazioni < IterazioniPassword)
            MemorizzaPassword(digitata);
        return true;
    }
    if (!TestoCodificatoValido(s))
        return false;
    if (!UgualiATempoCostante(DecodificaTesto(s).toUtf8(), formaPrecedente(digitata).toUtf8()))
        return false;
    MemorizzaPassword(digitata);
    return true;
}

void MemorizzaPassword(const QString &chiara)
{
    QByteArray sale(LunghezzaSale, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sale.data()), LunghezzaSale / 4);
    const QByteArray valore = ImprontaPassword(chiara, sale, IterazioniPassword);
    SaveSetting(SezionePreferenze, ChiavePassword,
                QStringList{PrefissoImpronta, QString::number(IterazioniPassword),
                            QString::fromLatin1(sale.toBase64()), QString::fromLatin1(valore.toBase64())}
                    .join(QLatin1Char('$')));
}

bool ProtezioneImpostata()
{
    return GetSetting(SezionePreferenze, ChiaveProteggi, QStringLiteral("0")) == QLatin1String("1") ||
           PasswordMemorizzata();
}

bool RichiediPasswordAllApertura()
{
    return bProtezioneAttiva && ProtezioneImpostata() && !bAccessoSbloccato;
}

bool AccessoConsentito(const std::function<bool()> &chiedi)
{
    if (!RichiediPasswordAllApertura())
        return true;
    return chiedi && chiedi();
}

bool ChiediPasswordPerCambiare()
{
    return GetSetting(SezionePreferenze, ChiaveChiediPassword, QStringLiteral("0")) != QLatin1String("0") ||
           ProtezioneImpostata();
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
