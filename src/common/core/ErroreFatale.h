#pragma once

// The written part of the fatal-error report: the log block appended to
// "Errore_Vestro_Interessi.txt" and the export of this program's settings
// to "Chiave di registro Vestro Zuzovirez.reg", both in the program folder.
// The window part (warning, end of the program) is RegistraErroreFatale.

#include <QDateTime>
#include <QString>

inline const QString FileRegistroErrori = QStringLiteral("Errore_Vestro_Interessi.txt");
inline const QString FileEsportazioneImpostazioni = QStringLiteral("Chiave di registro Vestro Zuzovirez.reg");

// The six-line warning of the report, each file named with its folder
// `cartella`, so that the user can find them.
QString TestoAvvisoErroreFatale(const QString &cartella);
// What the user reads when the program must end: the cause itself, then
// where it was recorded (the six-line warning), or, when the log in
// `cartella` could not be written, that it could not. The copy of the
// settings is named only when it was written (`esportato`).
QString TestoErroreFatale(const QString &descrizione, bool registrato, const QString &cartella,
                          bool esportato = true);

// Appends the five lines "Data:", "Descrizione:", "Evento:", "Riga:" and an
// empty one (CR LF each) to the log in `cartella`. False when it cannot.
bool ScriviRegistroErrore(const QString &cartella, const QString &descrizione, const QString &evento, int riga,
                          const QDateTime &quando = QDateTime::currentDateTime());

// Writes this program's settings to the export file in `cartella`, leaving
// out the archive password and the database key (Preferenze/ChiaveArchivio).
bool EsportaImpostazioniProgramma(const QString &cartella);
