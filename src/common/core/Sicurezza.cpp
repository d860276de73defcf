#include "common/core/Sicurezza.h"

#include "platform/sys/Desktop.h"

#include <QRandomGenerator>

namespace {
constexpr int K = 400;         // offset the code is taken from
constexpr int MinMolt = 10;    // multipliers: two digits, 10..24, so that
constexpr int MaxMolt = 24;    // m * (K - c) always has four digits
constexpr int Base = 26;
constexpr char16_t PrimaCifra = u'A';

int codiceDi(QChar c)
{
    return c.unicode() <= 255 ? c.unicode() : '?';
}
} // namespace

QString CodificaCarattere(int codice, int moltiplicatore)
{
    if (codice < 0 || codice > 255 || moltiplicatore < MinMolt || moltiplicatore > MaxMolt)
        return QString();
    const int p = moltiplicatore * (K - codice);
    const QString ps = QString::number(p);
    qint64 n = (ps.left(2) + QString::number(moltiplicatore) + ps.right(2)).toLongLong();
    QString cifre;
    do {
        cifre.prepend(QChar(char16_t(PrimaCifra + n % Base)));
        n /= Base;
    } while (n > 0);
    return QString::number(cifre.size()) + cifre;
}

QString CodificaTesto(const QString &testo)
{
    sys::WaitCursorGuard attesa;
    QString out;
    for (QChar c : testo)
        out += CodificaCarattere(codiceDi(c), int(QRandomGenerator::global()->bounded(MinMolt, MaxMolt + 1)));
    return out;
}

QString DecodificaTesto(const QString &testo)
{
    sys::WaitCursorGuard attesa;
    QString out;
    int pos = 0;
    while (pos < testo.size()) {
        const QChar contatore = testo[pos];
        if (!contatore.isDigit() || contatore.unicode() > '9') {
            ++pos; // not a group: skip it and go on
            continue;
        }
        const int n = contatore.unicode() - '0';
        qint64 numero = 0;
        bool valido = n > 0;
        for (int i = 1; valido && i <= n; ++i) {
            if (pos + i >= testo.size()) {
                valido = false;
                break;
            }
            const int v = testo[pos + i].unicode() - PrimaCifra;
            if (v < 0 || v >= Base)
                valido = false;
            else
                numero = numero * Base + v;
        }
        pos += n + 1;
        if (!valido)
            continue;
        const QString s = QString::number(numero);
        if (s.size() != 6)
            continue;
        const int m = s.mid(2, 2).toInt();
        const int p = (s.left(2) + s.right(2)).toInt();
        if (m == 0)
            continue;
        const int codice = K - qRound(double(p) / m);
        if (codice < 0 || codice > 255)
            continue;
        out += QChar(char16_t(codice));
    }
    return out;
}
