#include "archive/restore/EsitoPratiche.h"

#include "casefile/management/elenco/ElencoPratiche.h"

namespace archivio
{

namespace
{

QString data(const QDateTime &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("senza data");
}

bool uguale(const QString &a, const QString &b)
{
    const QString x = a.trimmed(), y = b.trimmed();
    return x.isEmpty() || y.isEmpty() || x.compare(y, Qt::CaseInsensitive) == 0;
}

} // namespace

QString PraticaDescritta::numeroVisualizzato() const
{
    return gestione::NumeroPraticaVisualizzato(numero, anno, progressivo);
}

QString PraticaDescritta::descrizione() const
{
    QStringList parti;
    if (!creditore.trimmed().isEmpty())
        parti << QStringLiteral("creditore ") + creditore.trimmed();
    if (!debitore.trimmed().isEmpty())
        parti << QStringLiteral("debitore ") + debitore.trimmed();
    if (!causale.trimmed().isEmpty())
        parti << QStringLiteral("causale ") + causale.trimmed();
    return parti.isEmpty() ? numeroVisualizzato()
                           : numeroVisualizzato() + QStringLiteral(" (") + parti.join(QStringLiteral(", ")) +
                                 QLatin1Char(')');
}

bool StessaPratica(const PraticaDescritta &a, const PraticaDescritta &b)
{
    return uguale(a.creditore, b.creditore) && uguale(a.debitore, b.debitore) && uguale(a.causale, b.causale);
}

QString PraticaRinumerata::numeroVisualizzato() const
{
    return gestione::NumeroPraticaVisualizzato(numero, anno, 1);
}

QString DomandaNuovoNumero(const ConflittoNumero &c, const QString &nuovoNumero)
{
    return QStringLiteral("La pratica %1 della copia ha lo stesso numero della pratica %2 dell'archivio, "
                          "ma parti o causale diverse: l'archivio tiene la sua.\r\r"
                          "Si vuole ripristinare anche la pratica della copia, con il numero %3?")
        .arg(c.copia.descrizione(), c.archivio.descrizione(), nuovoNumero);
}

QString ResocontoRipristino(const ElenchiPratiche &elenchi)
{
    QStringList righe, stesse;
    for (const PraticaNonRipristinata &n : elenchi.nonRipristinate) {
        switch (n.motivo) {
        case PraticaNonRipristinata::Motivo::StessaVersione:
            stesse << n.copia.numeroVisualizzato();
            break;
        case PraticaNonRipristinata::Motivo::VersionePiuRecente:
            righe << QStringLiteral("%1: l'archivio ne contiene una versione più recente o uguale (modificata il "
                                    "%2, nella copia il %3)")
                         .arg(n.copia.numeroVisualizzato(), data(n.modificaArchivio), data(n.modificaCopia));
            break;
        case PraticaNonRipristinata::Motivo::SenzaData:
            righe << QStringLiteral("%1: nell'archivio la pratica non ha la data dell'ultima modifica e non viene "
                                    "sostituita")
                         .arg(n.copia.numeroVisualizzato());
            break;
        case PraticaNonRipristinata::Motivo::NumeroOccupato:
            righe << QStringLiteral("%1: nell'archivio lo stesso numero è della pratica %2, con parti o causale "
                                    "diverse")
                         .arg(n.copia.descrizione(), n.archivio.descrizione());
            break;
        }
    }
    if (!stesse.isEmpty())
        righe << (stesse.size() == 1 ? QStringLiteral("%1: l'archivio la contiene già nello stesso stato")
                                     : QStringLiteral("%1: l'archivio le contiene già nello stesso stato"))
                     .arg(stesse.join(QStringLiteral(", ")));
    QString testo;
    if (!righe.isEmpty())
        testo = (elenchi.nonRipristinate.size() == 1
                     ? QStringLiteral("Questa pratica della copia non è stata ripristinata:\r")
                     : QStringLiteral("Queste %1 pratiche della copia non sono state ripristinate:\r")
                           .arg(elenchi.nonRipristinate.size())) +
                QStringLiteral("- ") + righe.join(QStringLiteral("\r- "));
    if (!elenchi.daRinumerare.isEmpty()) {
        QStringList nuove;
        for (const PraticaRinumerata &r : elenchi.daRinumerare)
            nuove << QStringLiteral("%1 con il numero %2").arg(r.copia.numeroVisualizzato(), r.numeroVisualizzato());
        if (!testo.isEmpty())
            testo += QStringLiteral("\r\r");
        testo += QStringLiteral("Ripristinate con un nuovo numero:\r- ") + nuove.join(QStringLiteral("\r- "));
    }
    return testo;
}

} // namespace archivio
