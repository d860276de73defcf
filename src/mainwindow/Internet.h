#pragma once

// Addresses of the Internet menu and the messages of the documents that the
// main window hands to the desktop. The maker's hosts and mail addresses are
// settings of section "Internet" ("SitoWeb", "ServerDownload",
// "EmailClienti", "EmailAssistenza"): while one is not set its commands are
// not offered, rather than sending the user to an address that does not exist.

#include <QString>

// The address of a menu item (itmInternetSitoTolvane,
// itmInternetPaginaRivalutazione, itmInternetPaginaDanno,
// itmInternetPaginaTassi, itmInternetNovita, itmInternetSAT,
// itmElencoAgenzie); empty while its host or mail address is not set.
QString IndirizzoVoceInternet(const QString &voce);

// The message for a result code of the desktop's opening of a document (the
// codes of the shell's open verb); empty for codes that show nothing.
QString MessaggioAperturaDocumento(int codice, const QString &percorso);

// The recovery tool in the program folder.
QString PercorsoRecovery();
