/*
 * Keeps the saved window positions in step with the desktop's size and supplies texts and picture
 * paths that depend on a date or on the screen's width. The last size is held as text in the
 * windows' ini file and in the preferences, and as two floats in globals. AggiornaRisoluzione
 * loads the stored size into the globals, rescales from it and records the new one;
 * ControllaRisoluzione compares a later size with those globals, so they must be filled by then.
 */
#include "startup/avvio/Avvio.h"

#include "common/core/PosizioneFinestre.h"
#include "common/core/Programma.h"
#include "common/core/Sicurezza.h"
#include "common/core/Testo.h"
#include "common/core/Valori.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/sys/Ini.h"
#include "platform/sys/Settings.h"
#include "startup/costanti/Costanti.h"

#include <stdexcept>

// What the start window shows and what it keeps of the desktop: the size the
// windows' geometry belongs to, the date of the supplied data, the pictures
// chosen by the screen's width and the user's name.

using dao::Variant;

namespace
{
// Where "Finestre.ini" records the desktop its geometry belongs to.
const QString SezionePostazione = QStringLiteral("Postazione");
const QString ChiaveRisoluzione = QStringLiteral("Risoluzione");
} // namespace

// Splits the text at the "x": "1280x1024" gives larghezza 1280 and altezza 1024. TestoRisoluzione
// writes the same form, so the two must change together.
DimensioneDesktop LeggiRisoluzione(const QString &testo)
{
    DimensioneDesktop d;
    d.larghezza = ValoreSingle(EstraiCampo(testo, QStringLiteral("x"), 1));
    d.altezza = ValoreSingle(EstraiCampo(testo, QStringLiteral("x"), 2));
    return d;
}

QString TestoRisoluzione(int larghezza, int altezza)
{
    return QString::number(larghezza) + QLatin1Char('x') + QString::number(altezza);
}

namespace
{
// Readable means that LeggiRisoluzione gets through the text without throwing; the parsed size
// itself is dropped.
bool risoluzioneLeggibile(const QString &testo)
{
    try {
        LeggiRisoluzione(testo);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
} // namespace

QString RisoluzioneMemorizzata()
{
    Ini ini;
    ini.setIniFile(PercorsoFinestreIni());
    const QString locale = ini.GetItemValue(SezionePostazione, ChiaveRisoluzione, QString());
    if (!locale.isEmpty() && risoluzioneLeggibile(locale))
        return locale;
    // Reached when the ini file has no size or an unreadable one. This value is not checked here,
    // which is why AggiornaRisoluzione tests the text again before parsing it.
    return nzString(LeggiPreferenza(ChiaveRisoluzione, Variant(QStringLiteral("1024x768"))),
                    QStringLiteral("1024x768"));
}

namespace
{
void registraRisoluzione(int larghezza, int altezza)
{
    // Overwrites the previous size, so any rescaling that starts from it must come first. Pixel
    // counts are exact in a float, which lets ControllaRisoluzione compare them with ==.
    sngLarghezzaSchermo = float(larghezza);
    sngAltezzaSchermo = float(altezza);
    const QString testo = TestoRisoluzione(larghezza, altezza);
    Ini ini;
    ini.setIniFile(PercorsoFinestreIni());
    ini.WriteItemValue(SezionePostazione, ChiaveRisoluzione, testo);
    ScriviPreferenza(ChiaveRisoluzione, Variant(testo));
}
} // namespace

void AggiornaRisoluzione(int larghezza, int altezza)
{
    const QString testo = RisoluzioneMemorizzata();
    const DimensioneDesktop memorizzata = risoluzioneLeggibile(testo) ? LeggiRisoluzione(testo) : DimensioneDesktop{};
    // The old size goes into the globals because RiscalaPosizioniFinestre is handed only the new
    // one. With a zero width or height there is nothing to scale from: the positions stay as they
    // are, but the new size is still recorded.
    sngLarghezzaSchermo = memorizzata.larghezza;
    sngAltezzaSchermo = memorizzata.altezza;
    if (sngLarghezzaSchermo != 0 && sngAltezzaSchermo != 0)
        RiscalaPosizioniFinestre(float(larghezza), float(altezza));
    registraRisoluzione(larghezza, altezza);
}

bool ControllaRisoluzione(int larghezza, int altezza)
{
    if (float(larghezza) == sngLarghezzaSchermo || float(altezza) == sngAltezzaSchermo)
        return false;
    RiscalaPosizioniFinestre(float(larghezza), float(altezza));
    registraRisoluzione(larghezza, altezza);
    return true;
}

QString TestoDatiForniti(const QDate &fornita)
{
    const QString dati = fornita.isValid()
                             ? QStringLiteral("Gli indici ISTAT e i tassi forniti con il programma arrivano al %1.")
                                   .arg(fornita.toString(QStringLiteral("dd-MM-yyyy")))
                             : QStringLiteral("Gli indici ISTAT e i tassi sono quelli forniti con il programma.");
    return dati + QStringLiteral("\nI valori successivi si inseriscono a mano dal menu \"Aggiornamento Indici e Tassi\".");
}

StatoIndici StatoAggiornamentoIndici(const QDate &oggi)
{
    const QString data = DataAggiornamentoIndici();
    StatoIndici s;
    s.testo = QStringLiteral("Gli indici e i tassi sono aggiornati alla data del ") + data;
    s.daAggiornare = IndiciDaAggiornare(data, oggi);
    if (s.daAggiornare)
        s.testo += QStringLiteral(" -- AGGIORNARE GLI INDICI --");
    return s;
}

// Widths outside the list fall back to the 1024 picture: 1920 gives 1024, and FileIntestazione
// then builds "Intestazione1024Blu.jpg".
int LarghezzaIntestazione(int larghezzaSchermo)
{
    switch (larghezzaSchermo) {
    case 800:
    case 1024:
    case 1152:
    case 1280:
    case 1366:
        return larghezzaSchermo;
    default:
        return 1024;
    }
}

QString FileIntestazione(int larghezzaIntestazione)
{
    return CartellaRisorse() + QStringLiteral("/Intestazione%1Blu.jpg").arg(larghezzaIntestazione);
}

// Unlike the header there is no fallback: 1920 gives an empty string, which the caller must take
// as no background. The list also has 1400, for which the header uses its 1024 picture.
QString FileSfondo(int larghezzaSchermo)
{
    switch (larghezzaSchermo) {
    case 800:
    case 1024:
    case 1152:
    case 1280:
    case 1366:
    case 1400:
        return CartellaRisorse() + QStringLiteral("/Sfondo%1Blu.jpg").arg(larghezzaSchermo);
    default:
        return QString();
    }
}

QString NomeUtente()
{
    const QString nome = GetSetting(QStringLiteral("Utente"), QStringLiteral("Nome"));
    // The setting is stored encoded; a missing name returns before the decoding.
    return nome.isEmpty() ? QString() : DecodificaTesto(nome);
}
