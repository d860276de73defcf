#pragma once

// The archive password without its dialogs: the stored password, the check
// of what the user typed in each mode of the password dialog, the gate before
// every command that shows or moves case data, and the protection switch of
// the File menu. The password is never logged, shown or kept in the clear:
// the store holds a salted, slow PBKDF2-HMAC-SHA256 digest of its UTF-8
// bytes, compared in constant time, letter case included. A password
// scrambled by the earlier releases is still accepted once and then replaced
// by its digest; such a password, and a digest stored while the password box
// turned typed letters to upper case, keep that rule (the text typed, or the
// same in upper case) until the password is changed.

#include <QByteArray>
#include <QString>
#include <functional>

// "Preferenze" keys of the settings store.
extern const QString SezionePreferenze;    // "Preferenze"
extern const QString ChiaveProteggi;       // "ProteggiConPassword"
extern const QString ChiaveChiediPassword; // "Chiedi password"
extern const QString ChiavePassword;       // "Password"

// Iterations of the digest of a newly stored password. A stored digest
// keeps its own count, so raising this leaves older ones readable; they are
// brought up to it at their next successful check.
inline constexpr int IterazioniPassword = 200000;

// PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes, 32 bytes.
QByteArray ImprontaPassword(const QString &chiara, const QByteArray &sale, int iterazioni);
// Equal contents, in a time that does not depend on where they differ.
bool UgualiATempoCostante(const QByteArray &a, const QByteArray &b);

// A usable password is stored: a well-formed digest, or a password
// scrambled by an earlier release. Anything else (absent, empty, damaged)
// counts as none, so the password dialog asks for a new one.
bool PasswordMemorizzata();
// The typed text is the stored password: exactly, or in upper case for a
// password stored under the earlier rule. An earlier release's scrambled
// password that matches is replaced by the digest at once.
bool PasswordCorretta(const QString &digitata);
// Stores the digest of the password, compared exactly from then on, with a
// new random salt.
void MemorizzaPassword(const QString &chiara);

// What a backup carries of the password while the protection is on: the
// stored form (digest, or an earlier release's scrambled text), never the
// password itself; empty when the protection is off or no password is stored.
QString ImprontaPerCopia();
// The typed text is the password whose stored form is `impronta` (as
// PasswordCorretta, without storing anything).
bool PasswordCorrettaPerImpronta(const QString &impronta, const QString &digitata);

// The protection is on: "ProteggiConPassword" = "1", or a password is stored
// (switching off deletes it, so one left behind means the switch was lost,
// not turned off).
bool ProtezioneImpostata();
// The password must be asked before case data is shown or moved now.
bool RichiediPasswordAllApertura();
// The one gate before every command that shows or moves case data (the case
// list, opening by number, the closing list, backups and restores): true
// when the command may go on. While the password is needed it calls
// `chiedi`, which shows the password dialog and returns its bLoginOK; once
// given, created or changed it is not asked again in this run.
bool AccessoConsentito(const std::function<bool()> &chiedi);

enum class ModoLogin { Creazione, Verifica, Modifica };

// What "&Conferma" of the password dialog leads to.
struct EsitoLogin {
    enum class Messaggio { Nessuno, Attenzione, Errore, Informazione };
    enum class Campo {
        Nessuno,
        PrimaPassword,
        ConfermaPrimaPassword,
        Password,
        NuovaPassword,
        ConfermaPassword
    };
    bool chiudi = false;  // the dialog closes
    bool loginOK = false; // the caller's bLoginOK (meaningful when chiudi)
    Messaggio tipo = Messaggio::Nessuno;
    QString testo;                // the message to show, if any
    Campo fuoco = Campo::Nessuno; // the field that takes the focus
    bool svuota = false;          // the two entries of the new password are emptied
};

// The fields of the dialog as typed.
struct CampiLogin {
    QString primaPassword, confermaPrimaPassword;      // creation and verification
    QString password, nuovaPassword, confermaPassword; // change
};

// Checks the fields for the mode and, when they pass, does the work: stores
// the new password (and says so), or verifies the stored one, and sets
// bAccessoSbloccato. A wrong password leaves the dialog open for another try.
EsitoLogin ConfermaLogin(ModoLogin modo, const CampiLogin &campi);

// The protection switch of the File menu, after the password dialog returned
// `loginOK` (protection on): when on and the login went through, the keys
// are deleted, bAccessoSbloccato is cleared and false is returned (the new
// check mark); otherwise the mark stays as it was.
bool SpegniProtezione(bool spuntaAttuale, bool loginOK);
// After the question dialog: "SI" (azione 0) switches the protection on,
// "NO" off; both keys are saved. Returns the new check mark.
bool ImpostaProtezione(int azione);
// Switching the protection through the menu first needs the password: so the
// settings say, or the protection is on.
bool ChiediPasswordPerCambiare();
