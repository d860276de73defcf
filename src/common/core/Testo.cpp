/*
 * Pads, splits, searches and replaces text, and filters key codes, keeping no state between calls.
 * The AllineaTesto overloads for variants and C strings turn their input into a QString and leave
 * the work to the first one.
 */
#include "common/core/Testo.h"

#include "common/core/ErroriVB.h"

QString AllineaTesto(const QString &testo, int lunghezza, const QString &riempimento)
{
    if (lunghezza < 0)
        vb::errore(vb::InvalidArgument);
    const QString t = testo.trimmed();
    if (t.size() > lunghezza)
        return t.left(lunghezza);
    if (t.size() == lunghezza)
        return t;
    // Checked only once filling is needed, so an empty fill passes with text that is long enough.
    if (riempimento.isEmpty())
        vb::errore(vb::InvalidArgument);
    // "42" at length 5 with fill "0" gives "00042".
    return QString(lunghezza - t.size(), riempimento[0]) + t;
}

QString AllineaTesto(const dao::Variant &testo, int lunghezza, const QString &riempimento)
{
    if (testo.isNull()) {
        if (lunghezza < 0)
            vb::errore(vb::InvalidArgument);
        // Null is filled with blanks whatever `riempimento` says.
        return QString(lunghezza, QLatin1Char(' '));
    }
    return AllineaTesto(testo.isEmpty() ? QString() : testo.toString(), lunghezza, riempimento);
}

QString AllineaTesto(const char *testo, int lunghezza, const QString &riempimento)
{
    return AllineaTesto(QString::fromUtf8(testo), lunghezza, riempimento);
}

QString EstraiCampo(const QString &testo, const QString &separatore, int n)
{
    if (separatore.isEmpty() || !testo.contains(separatore))
        return testo;
    if (n < 1)
        return QString();
    int inizio = 0;
    for (int k = 1;; ++k) {
        const int pos = testo.indexOf(separatore, inizio);
        if (pos < 0)
            return testo.mid(inizio);
        // For "a;b;c" and n = 2, the first pass moves `inizio` to 2 and the second finds the
        // separator at 3, giving "b".
        if (k == n)
            return testo.mid(inizio, pos - inizio);
        inizio = pos + separatore.size();
    }
}

int ContaCarattere(const QString &testo, const QString &carattere)
{
    if (carattere.size() != 1)
        return 0;
    return int(testo.count(carattere[0]));
}

QString SostituisciCarattere(const QString &testo, const QString &carattere, const QString &sostituto)
{
    if (carattere.size() != 1)
        return testo;
    QString out;
    // One pass over the source, so a substitute that contains the character is not replaced again:
    // doubling a quote is possible.
    for (QChar c : testo)
        if (c == carattere[0])
            out += sostituto;
        else
            out += c;
    return out;
}

int PosizioneInElenco(const QString &testo, const QStringList &elenco)
{
    return int(elenco.indexOf(testo));
}

bool CarattereAmmesso(int codice, const QString &ammessi)
{
    if (codice == 8)
        return true;
    if (codice <= 0 || codice > 0xFFFF)
        return false;
    return ammessi.contains(QChar(codice), Qt::CaseInsensitive);
}

int TastoMaiuscolo(int codice)
{
    if (codice < 0 || codice > 255)
        vb::errore(vb::InvalidArgument);
    const QChar up = QChar(codice).toUpper();
    // The capital of code 255 is U+0178, beyond Latin-1, so 255 itself comes back.
    return up.unicode() <= 255 ? up.unicode() : codice;
}
