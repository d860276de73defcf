#include "common/core/Sicurezza.h"

#include "platform/sys/Desktop.h"

#include <QRandomGenerator>

#include <optional>

namespace
{
constexpr int K = 400;      // offset the code is taken from
constexpr int MinMolt = 10; // multipliers: two digits, 10..24, so that
constexpr int MaxMolt = 24; // m * (K - c) always has four digits
constexpr int Base = 26;
constexpr char16_t PrimaCifra = u'A';
// Leads a value whose groups are UTF-8 bytes. A count of zero digits is no
// group of the earlier scheme, whose readers skip it.
constexpr char16_t MarcaUtf8 = u'0';

// The code of the group at `pos`, and where the next group starts; no code
// when the group is malformed or restores to no code from 0 to 255.
struct Gruppo {
    std::optional<int> codice;
    qsizetype prossimo = 0;
};

Gruppo leggiGruppo(const QString &testo, qsizetype pos)
{
    Gruppo g;
    const QChar contatore = testo[pos];
    if (contatore.unicode() < u'1' || contatore.unicode() > u'9') {
        g.prossimo = pos + 1; // not a group: skip it and go on
        return g;
    }
    const int n = contatore.unicode() - u'0';
    g.prossimo = pos + n + 1;
    if (g.prossimo > testo.size())
        return g;
    qint64 numero = 0;
    for (int i = 1; i <= n; ++i) {
        const int v = testo[pos + i].unicode() - PrimaCifra;
        if (v < 0 || v >= Base)
            return g;
        numero = numero * Base + v;
    }
    const QString s = QString::number(numero);
    if (s.size() != 6)
        return g;
    const int m = s.mid(2, 2).toInt();
    const int p = (s.left(2) + s.right(2)).toInt();
    if (m == 0)
        return g;
    const int codice = K - qRound(double(p) / m);
    if (codice >= 0 && codice <= 255)
        g.codice = codice;
    return g;
}

QString gruppoCasuale(int codice)
{
    return CodificaCarattere(codice, int(QRandomGenerator::global()->bounded(MinMolt, MaxMolt + 1)));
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
    if (testo.isEmpty())
        return QString();
    sys::WaitCursorGuard attesa;
    QString out(1, QChar(MarcaUtf8));
    for (const char b : testo.toUtf8())
        out += gruppoCasuale(static_cast<unsigned char>(b));
    return out;
}

QString DecodificaTesto(const QString &testo)
{
    sys::WaitCursorGuard attesa;
    const bool utf8 = testo.startsWith(QChar(MarcaUtf8));
    QByteArray byte;
    QString latino;
    for (qsizetype pos = utf8 ? 1 : 0; pos < testo.size();) {
        const Gruppo g = leggiGruppo(testo, pos);
        pos = g.prossimo;
        if (!g.codice)
            continue;
        if (utf8)
            byte += char(*g.codice);
        else
            latino += QChar(char16_t(*g.codice));
    }
    return utf8 ? QString::fromUtf8(byte) : latino;
}

bool TestoCodificatoValido(const QString &testo)
{
    const qsizetype inizio = testo.startsWith(QChar(MarcaUtf8)) ? 1 : 0;
    if (testo.size() <= inizio)
        return false;
    for (qsizetype pos = inizio; pos < testo.size();) {
        const Gruppo g = leggiGruppo(testo, pos);
        if (!g.codice)
            return false;
        pos = g.prossimo;
    }
    return true;
}
