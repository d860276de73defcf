/*
 * Stores window places in an INI file as decimal-comma text and reads them back as floats. Saving
 * and rescaling both format through TestoSingle, and both reading paths parse with LeggiNumero, so
 * a value that is no number is passed over. Rescaling scans the file itself to learn its sections
 * and keys, then writes through Ini. It divides by the global screen size, so it must run while
 * those globals still hold the old size.
 */
#include "common/core/PosizioneFinestre.h"

#include "common/core/Format.h"
#include "common/core/Programma.h"
#include "common/core/Testo.h"
#include "common/globals/Globals.h"
#include "platform/sys/Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

QString PercorsoFinestreIni()
{
    return CartellaProgramma() + QStringLiteral("/Finestre.ini");
}

QString TestoSingle(float valore)
{
    // Seven significant digits: 1234.5 becomes "1234,5", while a value of ten million or more
    // takes exponent form, 12345678 giving "1,234568e+07".
    QString s = QString::number(double(valore), 'g', 7);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

float LeggiPosizioneFinestra(const QString &nomeFinestra, const QString &chiave)
{
    Ini ini;
    ini.setIniFile(PercorsoFinestreIni());
    ini.GetItemValue(nomeFinestra, chiave, QString());
    const QString v = ini.ItemValue();
    double d;
    if (v.isEmpty() || !LeggiNumero(v, &d))
        return -1.0f;
    return float(d);
}

void SalvaPosizioneFinestra(const QString &nomeFinestra, float larghezza, float altezza, float alto,
                            float sinistra, int statoFinestra)
{
    // The five values at once: the file is written once, or not at all
    // when it holds them already.
    Ini ini;
    ini.setIniFile(PercorsoFinestreIni());
    ini.WriteItemValues(nomeFinestra, {{QStringLiteral("Width"), TestoSingle(larghezza)},
                                       {QStringLiteral("Height"), TestoSingle(altezza)},
                                       {QStringLiteral("Top"), TestoSingle(alto)},
                                       {QStringLiteral("Left"), TestoSingle(sinistra)},
                                       {QStringLiteral("WindowState"), QString::number(statoFinestra)}});
}

void RiscalaPosizioniFinestre(float nuovaLarghezza, float nuovaAltezza)
{
    const QString percorso = PercorsoFinestreIni();
    // A link in the file's place holds no places of the program's windows
    // (the INI class reads it as no file, and sets it aside when it writes).
    QFile f(percorso);
    if (QFileInfo(percorso).isSymLink() || !f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Read everything first, then write: each value is rescaled exactly once.
    struct Voce { QString sezione, chiave, valore; };
    QList<Voce> voci;
    QString sezione;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        if (riga.startsWith(QLatin1Char('['))) {
            sezione = riga.mid(1, riga.size() - 2);
            continue;
        }
        // A line without "=" comes back whole as both key and value, so a bare "Left" is collected
        // here and dropped below as no number.
        const QString chiave = EstraiCampo(riga, QStringLiteral("="), 1);
        if (chiave == QLatin1String("Left") || chiave == QLatin1String("Width") || chiave == QLatin1String("Top")
            || chiave == QLatin1String("Height"))
            voci.append({sezione, chiave, EstraiCampo(riga, QStringLiteral("="), 2)});
    }
    // Closed before Ini writes to the same path.
    f.close();
    // These are the divisors below; with either at zero the file stays as it is.
    if (sngLarghezzaSchermo == 0 || sngAltezzaSchermo == 0)
        return;
    Ini ini;
    ini.setIniFile(percorso);
    for (const Voce &v : std::as_const(voci)) {
        double vecchio;
        if (!LeggiNumero(v.valore, &vecchio))
            continue;
        const bool orizzontale = v.chiave == QLatin1String("Left") || v.chiave == QLatin1String("Width");
        // A stored Width of 1200, with the screen going from 15360 to 19200, becomes 1500.
        const double nuovo = orizzontale ? vecchio * nuovaLarghezza / sngLarghezzaSchermo
                                         : vecchio * nuovaAltezza / sngAltezzaSchermo;
        ini.WriteItemValue(v.sezione, v.chiave, TestoSingle(float(RoundHalfEven(nuovo, 0))));
    }
}
