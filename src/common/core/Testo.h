#pragma once

// Text helpers for keys, fields, lists and key presses.

#include "platform/dao/Variant.h"

#include <QString>
#include <QStringList>

// The trimmed text cut to `lunghezza`, or filled on the left with the first
// character of `riempimento` up to it. Null gives `lunghezza` blanks. A
// negative length, or an empty fill when fill is needed, raises error 5.
QString AllineaTesto(const QString &testo, int lunghezza, const QString &riempimento);
QString AllineaTesto(const dao::Variant &testo, int lunghezza, const QString &riempimento);
QString AllineaTesto(const char *testo, int lunghezza, const QString &riempimento);

// The n-th field (from 1) between separators; the whole text when the
// separator does not occur; the last field for n beyond it; "" for n < 1.
QString EstraiCampo(const QString &testo, const QString &separatore, int n);

// How many characters of the text equal `carattere` (0 when it is not one character).
int ContaCarattere(const QString &testo, const QString &carattere);

// Every `carattere` replaced by `sostituto` (removed when it is empty).
QString SostituisciCarattere(const QString &testo, const QString &carattere, const QString &sostituto = QString());

// First index whose element equals the text exactly; -1 when none.
int PosizioneInElenco(const QString &testo, const QStringList &elenco);

// True when the key's character is among the allowed ones (case ignored);
// Backspace (8) is always allowed.
bool CarattereAmmesso(int codice, const QString &ammessi);

// Code of the upper-case form of a character 0..255 (Latin-1); other codes raise error 5.
int TastoMaiuscolo(int codice);
