/*
 * Builds the texts shared by the printouts from the settings store, the archive and the data of a
 * case. DescrizionePratica only assembles text from a filled DatiDescrizionePratica; the category
 * dates it prints come from a look-up made beforehand, for which VigenzaCategoriaArchivio is the
 * archive's version. Missing data shortens a text or leaves a "--" in it instead of stopping the
 * printout.
 */
#include "casefile/results/testi/TestiReport.h"

#include "common/core/Format.h"
#include "common/core/Sicurezza.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/VigenzaAperta.h"
#include "common/globals/Globals.h"
#include "platform/sys/Settings.h"

namespace
{
// DescrizionePratica both appends this and chops it by its size, so the two stay in step.
const QString CRLF = QStringLiteral("\r\n");
} // namespace

UtenteProgramma LeggiDatiUtente()
{
    UtenteProgramma utente;
    const QString nome = GetSetting(QStringLiteral("Utente"), QStringLiteral("Nome"));
    if (!nome.isEmpty())
        utente.NomeUtente = DecodificaTesto(nome);
    const QString societa = GetSetting(QStringLiteral("Utente"), QStringLiteral("Società"));
    if (!societa.isEmpty())
        utente.SocietaUtente = DecodificaTesto(societa);
    return utente;
}

QString RigaUtente(const UtenteProgramma &utente)
{
    QStringList parti;
    // Blank parts are left out before joining, so " - " appears only between two real texts; a
    // part that is kept is not trimmed.
    for (const QString &parte : {utente.NomeUtente, utente.SocietaUtente})
        if (!parte.trimmed().isEmpty())
            parti << parte;
    return parti.join(QStringLiteral(" - "));
}

qint32 MillimetriInTwip(qint32 millimetri)
{
    return qint32(RoundHalfEven(double(millimetri) * 56.7));
}

QString FraseArrotondamentoPratica()
{
    return QStringLiteral("arrotondamento della percentuale alla 4° cifra decimale");
}

QString DescrizionePratica(const DatiDescrizionePratica &dati, bool conVigenza)
{
    QString testo = QStringLiteral("Numero: ") +
                    NumeroPraticaVisualizzato(dati.Numero, dati.Anno, dati.ProgressivoPratica) + CRLF;

    testo += QStringLiteral("Pratica: ");
    if (dati.Creditore.isEmpty() && dati.Debitore.isEmpty())
        testo += QStringLiteral("--");
    else if (dati.Debitore.isEmpty())
        testo += dati.Creditore + QStringLiteral(" (creditore)");
    else if (dati.Creditore.isEmpty())
        testo += dati.Debitore + QStringLiteral(" (debitore)");
    else
        testo += dati.Creditore + QStringLiteral(" contro ") + dati.Debitore;
    testo += CRLF;

    testo +=
        QStringLiteral("Causale: ") + (dati.Causale.isEmpty() ? QStringLiteral("--") : dati.Causale) + CRLF;

    // `i` counts unanswered items too, so i == 7 is item 8 and i == 9 is item 10 whichever items
    // before them are skipped. Filtering or reordering `voci` beforehand would put the two notes
    // on the wrong lines.
    for (int i = 0; i < dati.voci.size(); ++i) {
        const VoceRiepilogo &voce = dati.voci[i];
        if (!voce.risposta)
            continue;
        // A value ending in "..." is taken as cut only when the whole answer is at hand; otherwise
        // it is printed as it stands.
        const QString risposta = voce.valore.endsWith(QLatin1String("...")) && !voce.suggerimento.isEmpty()
                                     ? voce.suggerimento
                                     : voce.valore;
        testo += voce.didascalia + QLatin1Char(' ') + risposta;
        if (i == 7)
            testo += QStringLiteral(" (") + FraseArrotondamentoPratica() + QLatin1Char(')');
        if (i == 9 && dati.ultimoIndice)
            testo += QStringLiteral(" (ultimo indice disponibile: ") + dati.ultimoIndice->mese +
                     QLatin1Char(' ') + QString::number(dati.ultimoIndice->anno) + QStringLiteral(" = ") +
                     Format(dati.ultimoIndice->valore, QStringLiteral("General Number")) + QLatin1Char(')');
        testo += CRLF;
    }

    // Each line above ends with CRLF, even when no item is answered, so there is always one to
    // remove. The validity then continues the last line instead of starting a new one.
    testo.chop(CRLF.size());
    // A category whose dates cannot be read adds nothing rather than a
    // half-filled period.
    if (conVigenza && dati.haCategoria && dati.vigenzaDal.isValid() && dati.vigenzaAl.isValid()) {
        testo += QStringLiteral(" (vigenza dal ") + Format(dati.vigenzaDal, QStringLiteral("dd-mm-yyyy"));
        if (VigenzaAperta(dati.vigenzaAl))
            testo += QStringLiteral(" al IN VIGORE)");
        else
            testo += QStringLiteral(" al ") + Format(dati.vigenzaAl, QStringLiteral("dd-mm-yyyy")) +
                     QLatin1Char(')');
    }
    return testo;
}

// Each date is a separate look-up on the same key, and both must be found and readable. On false
// the outputs may be partly written, for instance when the start converts and the end does not;
// the DescrizionePratica that takes a case record therefore clears both.
bool VigenzaCategoriaArchivio(qint32 idCategoria, QDate *dal, QDate *al)
{
    if (!dbArchivio)
        return false;
    const QString tabella = QStringLiteral("CategorieOperazioni");
    const QString chiave = QStringLiteral("IDCategoriaOperazione");
    const dao::Variant inizio = CercaValore(dbArchivio, tabella, QStringLiteral("CategoriaEsisteDal"), chiave,
                                            dao::Variant(qint32(idCategoria)));
    const dao::Variant fine = CercaValore(dbArchivio, tabella, QStringLiteral("CategoriaEsisteAl"), chiave,
                                          dao::Variant(qint32(idCategoria)));
    // A failed search, a null and an empty value are three different answers, and each is ruled
    // out before toDate is tried.
    if (ErroreRicerca(inizio) || ErroreRicerca(fine) || inizio.isNull() || inizio.isEmpty() ||
        fine.isNull() || fine.isEmpty())
        return false;
    try {
        *dal = inizio.toDate();
        *al = fine.toDate();
    } catch (...) {
        return false;
    }
    return dal->isValid() && al->isValid();
}

QString EtichettaValutaOriginaria(bool capitaleInLire)
{
    return capitaleInLire ? QStringLiteral("Valuta orig. in Lire") : QStringLiteral("Valuta orig. in Euro");
}

QString EtichettaValutaOriginaria2(const QString &valuta, double importoMovimento)
{
    // The amount is tested before the currency code, so a movement of 0 has no label even with
    // code "L".
    if (importoMovimento == 0)
        return QString();
    return valuta == QLatin1String("L") ? QStringLiteral("Valuta orig. in Lire")
                                        : QStringLiteral("Valuta orig. in Euro");
}
