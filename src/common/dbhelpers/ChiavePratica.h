#pragma once

#include <QString>
#include <QtGlobal>

// The 15-character case key from its three parts: the one way a case's key
// is made of its number, for the start as for the case file.
QString ChiavePratica(qint32 numero, qint16 anno, qint16 progressivo);
