#pragma once
// A word-processor session for the report tests: our templates from the
// source tree, documents saved in a scratch folder (or a folder below it) and
// "opened" into `aperti`; `disponibile` false stands for a desktop without a
// word processor.

#include "casefile/results/word/ReportWord.h"
#include "support/TempDir.h"

#include <QStringList>

struct SessioneWord {
    explicit SessioneWord(const QString &cartellaDocumenti = QString())
    {
        wordproc::ImpostazioniWord i;
        i.disponibile = [this] { return disponibile; };
        i.apriDocumento = [this](const QString &p) {
            aperti << p;
            return true;
        };
        i.cartellaDocumenti = cartellaDocumenti.isEmpty() ? dir.path() : dir.file(cartellaDocumenti);
        word.impostazioni(i);
        ambiente.word = &word;
        ambiente.cartellaModelli = sourceDir() + QStringLiteral("/share/Modelli");
    }
    // The settings hold this session: it stays where it was made.
    SessioneWord(const SessioneWord &) = delete;
    SessioneWord &operator=(const SessioneWord &) = delete;

    QString testo() const { return wordproc::TestoDocumento(word.documento()); }

    TempDir dir;
    wordproc::ObjWord word;
    reportword::AmbienteReportWord ambiente;
    QStringList aperti;
    bool disponibile = true;
};
