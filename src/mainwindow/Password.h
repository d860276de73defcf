#pragma once

// The archive password without its dialogs: the stored (scrambled) password,
// the check of what the user typed in each mode of the password dialog, the
// gate before an existing case opens, and the protection switch of the File
// menu. The password is never logged, shown or kept in the clear: the store
// holds CodificaTesto of it and the comparison is exact, character by
// character.

#include <QString>

// "Preferenze" keys of the settings store.
extern const QString SezionePreferenze;    // "Preferenze"
extern const QString ChiaveProteggi;       // "ProteggiConPassword"
extern const QString ChiaveChiediPassword; // "Chiedi password"
extern const QString ChiavePassword;       // "Password"

// A password is stored (an empty stored text counts as none).
bool PasswordMemorizzata();
// The typed text equals the stored password, exactly.
bool PasswordCorretta(const QString &digitata);
// Stores the password scrambled.
void MemorizzaPassword(const QString &chiara);

// The protection is switched on in the settings ("ProteggiConPassword" = "1").
bool ProtezioneImpostata();
// The gate before an existing case: the password must be asked now.
bool RichiediPasswordAllApertura();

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
// the new password, or verifies the stored one, and sets bAccessoSbloccato.
EsitoLogin ConfermaLogin(ModoLogin modo, const CampiLogin &campi);

// The protection switch of the File menu, after the password dialog returned
// `loginOK` (protection on): when on and the login went through, the keys
// are deleted, bAccessoSbloccato is cleared and false is returned (the new
// check mark); otherwise the mark stays as it was.
bool SpegniProtezione(bool spuntaAttuale, bool loginOK);
// After the question dialog: "SI" (azione 0) switches the protection on,
// "NO" off; both keys are saved. Returns the new check mark.
bool ImpostaProtezione(int azione);
// Switching the protection through the menu first needs the password.
bool ChiediPasswordPerCambiare();
