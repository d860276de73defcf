#include "mainwindow/Password.h"

#include "common/core/Sicurezza.h"
#include "platform/sys/Settings.h"
#include "common/globals/StatoProgramma.h"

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
// A digest of the earlier scheme, whose password box turned every typed
// letter to upper case: it keeps that rule ("studio2026" opens what was
// typed as "Studio2026") until the password is changed.
const QString PrefissoMaiuscole = QStringLiteral("PBKDF2-SHA256");
// A digest of a password compared exactly, letter case included.
const QString PrefissoEsatta = QStringLiteral("PBKDF2-SHA256-CS");
constexpr int LunghezzaImpronta = 32;
constexpr int LunghezzaSale = 16;

QString memorizzata()
{
    return GetSetting(SezionePreferenze, ChiavePassword);
}

// "prefix$iterations$salt$digest", salt and digest in Base64.
struct Impronta {
    bool maiuscole = false; // the earlier scheme's rule: letters typed in upper case
    int iterazioni = 0;
    QByteArray sale, valore;
};

std::optional<Impronta> leggiImpronta(const QString &s)
{
    const QStringList parti = s.split(QLatin1Char('$'));
    if (parti.size() != 4 || (parti[0] != PrefissoMaiuscole && parti[0] != PrefissoEsatta))
        return std::nullopt;
    Impronta i;
    i.maiuscole = parti[0] == PrefissoMaiuscole;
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

// What the user may type for a password stored under the earlier rule: the
// text as typed (a pasted password kept its case) and, when it differs, the
// text in upper case (what the box made of typed letters).
QStringList formeMaiuscole(const QString &digitata)
{
    QStringList forme{digitata};
    if (digitata.toUpper() != digitata)
        forme << digitata.toUpper();
    return forme;
}

void memorizza(const QString &chiara, bool maiuscole)
{
    QByteArray sale(LunghezzaSale, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sale.data()), LunghezzaSale / 4);
    const QByteArray valore = ImprontaPassword(chiara, sale, IterazioniPassword);
    SaveSetting(SezionePreferenze, ChiavePassword,
                QStringList{maiuscole ? PrefissoMaiuscole : PrefissoEsatta, QString::number(IterazioniPassword),
                            QString::fromLatin1(sale.toBase64()), QString::fromLatin1(valore.toBase64())}
                    .join(QLatin1Char('$')));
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
        const QStringList forme = i->maiuscole ? formeMaiuscole(digitata) : QStringList{digitata};
        for (const QString &forma : forme) {
            if (!UgualiATempoCostante(ImprontaPassword(forma, i->sale, i->iterazioni), i->valore))
                continue;
            // Brought up to the current count, under the rule it was stored with.
            if (i->iterazioni < IterazioniPassword)
                memorizza(forma, i->maiuscole);
            return true;
        }
        return false;
    }
    if (!TestoCodificatoValido(s))
        return false;
    const QByteArray chiara = DecodificaTesto(s).toUtf8();
    for (const QString &forma : formeMaiuscole(digitata)) {
        if (!UgualiATempoCostante(chiara, formaPrecedente(forma).toUtf8()))
            continue;
        memorizza(forma, true);
        return true;
    }
    return false;
}

void MemorizzaPassword(const QString &chiara)
{
    memorizza(chiara, false);
}

QString ImprontaPerCopia()
{
    return ProtezioneImpostata() && PasswordMemorizzata() ? memorizzata() : QString();
}

bool PasswordCorrettaPerImpronta(const QString &impronta, const QString &digitata)
{
    if (digitata.isEmpty())
        return false;
    if (const auto i = leggiImpronta(impronta)) {
        const QStringList forme = i->maiuscole ? formeMaiuscole(digitata) : QStringList{digitata};
        for (const QString &forma : forme)
            if (UgualiATempoCostante(ImprontaPassword(forma, i->sale, i->iterazioni), i->valore))
                return true;
        return false;
    }
    if (!TestoCodificatoValido(impronta))
        return false;
    const QByteArray chiara = DecodificaTesto(impronta).toUtf8();
    for (const QString &forma : formeMaiuscole(digitata))
        if (UgualiATempoCostante(chiara, formaPrecedente(forma).toUtf8()))
            return true;
    return false;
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
    // A new password, set or changed: stored and the archive unlocked only
    // when its confirmation matches; otherwise both entries are emptied.
    const auto nuova = [&e](const QString &password, const QString &conferma, F campo, const QString &diverse,
                            const QString &riuscita) {
        if (conferma != password) {
            e.tipo = M::Attenzione;
            e.testo = diverse;
            e.svuota = true;
            e.fuoco = campo;
            return e;
        }
        bAccessoSbloccato = true;
        MemorizzaPassword(password);
        e.chiudi = e.loginOK = true;
        e.tipo = M::Informazione;
        e.testo = riuscita;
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
        return nuova(c.primaPassword, c.confermaPrimaPassword, F::PrimaPassword,
                     QStringLiteral("I campi \"Password\" e \"Conferma password\" sono diversi"),
                     QStringLiteral("La password è stata impostata con successo"));
    case ModoLogin::Modifica:
        // The current password is checked when its field is left; checked
        // again here so that no path stores a new one without it.
        if (!PasswordCorretta(c.password)) {
            e.tipo = M::Errore;
            e.testo = QStringLiteral("La password non è corretta");
            e.fuoco = F::Password;
            return e;
        }
        return nuova(c.nuovaPassword, c.confermaPassword, F::NuovaPassword,
                     QStringLiteral("I campi \"Nuova password\" e \"Conferma password\" sono diversi"),
                     QStringLiteral("La password è stata modificata con successo"));
    case ModoLogin::Verifica:
        // A typing slip costs another try in the same dialog, not a new
        // choice of the archive.
        if (!PasswordCorretta(c.primaPassword)) {
            e.tipo = M::Errore;
            e.testo = QStringLiteral("La password non è corretta");
            e.svuota = true;
            e.fuoco = F::PrimaPassword;
            return e;
        }
        bAccessoSbloccato = true;
        e.chiudi = e.loginOK = true;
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
