/*
 * Prepares the texts and files left behind when the program ends on a fatal error.
 * ScriviRegistroErrore and EsportaImpostazioniProgramma write into the given folder and return
 * whether they succeeded; TestoErroreFatale takes those two results as flags, so the writing has
 * to come first. Its text then names just the files that were written, or says that the log could
 * not be.
 */
#include "common/core/ErroreFatale.h"

#include "common/core/Format.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"

#include <QDir>
#include <QFile>

namespace
{
QString nelFile(const QString &cartella, const QString &file)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(QDir(cartella).filePath(file)) + QLatin1Char('"');
}
} // namespace

QString TestoAvvisoErroreFatale(const QString &cartella)
{
    // The first line must stay identical to `primo` in TestoErroreFatale, which cuts it off by its
    // length.
    return QStringLiteral("Si è verificato un errore.\r"
                          "La causa dell'errore è stata registrata nel file\r")
           + nelFile(cartella, FileRegistroErrori) + QStringLiteral(" ed è stata salvata\r"
                                                           "una copia della chiave di registro di Vestro nel\r"
                                                           "file ")
           + nelFile(cartella, FileEsportazioneImpostazioni) + QStringLiteral("\rIl programma ora verrà terminato");
}

QString TestoErroreFatale(const QString &descrizione, bool registrato, const QString &cartella, bool esportato)
{
    const QString primo = QStringLiteral("Si è verificato un errore.");
    QString t = primo + QLatin1Char('\r') + descrizione.trimmed() + QStringLiteral("\r\r");
    // The opening sentence and its "\r" are skipped, since `t` already starts with them and the
    // cause follows.
    if (registrato && esportato)
        return t + TestoAvvisoErroreFatale(cartella).mid(primo.size() + 1);
    if (registrato)
        return t + QStringLiteral("La causa dell'errore è stata registrata nel file\r") +
               nelFile(cartella, FileRegistroErrori) + QStringLiteral("\rIl programma ora verrà terminato");
    // Without a log the export is not mentioned, whatever `esportato` says.
    return t + QStringLiteral("Non è stato possibile registrare la causa dell'errore nel file ")
           + nelFile(cartella, FileRegistroErrori)
           + QStringLiteral(": la cartella non si può scrivere.\rIl programma ora verrà terminato");
}

bool ScriviRegistroErrore(const QString &cartella, const QString &descrizione, const QString &evento, int riga,
                          const QDateTime &quando)
{
    // A start can fail before the folder was ever made: the report must still land.
    QDir().mkpath(cartella);
    // The labels are padded to 13 characters so that the values line up, and the closing empty
    // line separates this block from the next one appended.
    const QString blocco = QStringLiteral("Data:        ") + Format(quando, QStringLiteral("dd-mm-yyyy hh:nn"))
                           + QStringLiteral("\r\nDescrizione: ") + descrizione
                           + QStringLiteral("\r\nEvento:      ") + evento
                           + QStringLiteral("\r\nRiga:        ") + QString::number(riga) + QStringLiteral("\r\n\r\n");
    // Never through a link in its place: one there is set aside.
    return sys::aggiungiAlFile(QDir(cartella).filePath(FileRegistroErrori), blocco.toUtf8());
}

bool EsportaImpostazioniProgramma(const QString &cartella)
{
    // Secrets stay out of a file that users send around: the scrambled
    // archive password and the database key.
    QDir().mkpath(cartella);
    // Keys are left out by their exact group and name: a new setting that must stay private has to
    // be added to this list, and renaming one of these means changing it here too.
    return sys::exportSettings(QDir(cartella).filePath(FileEsportazioneImpostazioni),
                               QStringList{QStringLiteral("Preferenze/Password"),
                                           QStringLiteral("Preferenze/ChiaveArchivio")});
}
