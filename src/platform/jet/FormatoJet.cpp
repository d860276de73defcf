/*
 * Recognises a Jet database by the bytes of its first page, gives its page size and page count,
 * and puts the damage found in its tables into Italian sentences. The version decides the page
 * size, and the page size decides how a length divides into pages, so a caller needs the version
 * before the count. The damage records hold only counts and flags; their sentences are built on
 * demand, and the text for lost rows can become the reason inside the error that is thrown. The
 * clauses are joined by plain concatenation, so their order, leading commas and missing full stops
 * matter.
 */
#include "platform/jet/FormatoJet.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace jet
{

// A file that cannot be opened, is too short or carries another signature gives the same Nessuna,
// so the caller cannot tell these cases apart.
Versione VersioneFile(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return Versione::Nessuna;
    // 0x18 bytes cover all that is examined: the first byte, the signature at 4 to 19 and the
    // version at 0x14. The size is tested before any byte is indexed, as read() may return fewer.
    const QByteArray testa = f.read(0x18);
    if (testa.size() < 0x18 || testa[0] != '\0')
        return Versione::Nessuna;
    const QByteArray firma = testa.mid(4, 16);
    // The explicit length of 16 keeps the closing NUL in the comparison; without it the
    // 15-character literal would never equal the 16 bytes taken from the file.
    if (firma != QByteArray("Standard Jet DB\0", 16) && firma != QByteArray("Standard ACE DB\0", 16))
        return Versione::Nessuna;
    switch (quint8(testa[0x14])) {
    case 0:
        return Versione::Jet3;
    case 1:
        return Versione::Jet4;
    default:
        return Versione::Successiva;
    }
}

int DimensionePagina(Versione versione)
{
    // Every value but Jet3 gets 4096, Nessuna included, so this result does not show that the file
    // was recognised.
    return versione == Versione::Jet3 ? 2048 : 4096;
}

// The two-argument arg() fills both places in one pass, so a "%2" inside the path is not replaced.
// The sentence supplies the final full stop: a reason is passed without one.
ErroreLettura::ErroreLettura(const QString &percorso, const QString &motivo)
    : dao::DaoError(dao::err::NotADatabase,
                    QStringLiteral("Impossibile leggere il file '%1' dell'archivio del programma per Windows: %2.")
                        .arg(QDir::toNativeSeparators(percorso), motivo)),
      m_motivo(motivo)
{
}

ErroreLettura::ErroreLettura(const QString &percorso, const RigheIlleggibili &perdita)
    : ErroreLettura(percorso, perdita.motivo())
{
    // A constructor that delegates cannot also initialise members, so the loss is stored here,
    // after its sentence has served as the reason.
    m_perdita = perdita;
}

QString RigheIlleggibili::motivo() const
{
    // The reason may already open with the table's name, which is then not repeated. The space
    // after %1 matters: for table "Dati", a text about "Dati2" does not match.
    if (!illeggibile.isEmpty())
        return illeggibile.startsWith(QStringLiteral("la tabella %1 ").arg(tabella))
                   ? illeggibile + QStringLiteral(": nessuna sua riga si può leggere")
                   : illeggibile +
                         QStringLiteral(": nessuna riga della tabella %1 si può leggere").arg(tabella);
    const QString danno = QStringLiteral("la tabella %1 è danneggiata: ").arg(tabella);
    if (soloFuoriMappa() && oltreFine == 0)
        return danno + (fuoriMappa == 1 ? QStringLiteral("la sua mappa delle pagine non ne elenca una, le cui righe si "
                                                          "leggono tutte")
                                        : QStringLiteral("la sua mappa delle pagine non ne elenca %1, le cui righe si "
                                                         "leggono tutte")
                                              .arg(fuoriMappa));
    if (soloFuoriMappa())
        return danno + mappaDanneggiata() +
               (totali == 1 ? QStringLiteral(", ma la sua unica riga si legge")
                            : QStringLiteral(", ma le sue %1 righe si leggono tutte").arg(totali));
    // A map that names pages the file has not is named beside the loss,
    // which the table's own count weighs.
    const QString testo = motivoDelleRighe();
    // The map is added only when it names pages past the end of the file; pages merely unlisted
    // are not mentioned beside a loss.
    return oltreFine > 0 ? testo + QStringLiteral("; ") + mappaDanneggiata() : testo;
}

QString RigheIlleggibili::mappaDanneggiata() const
{
    QStringList parti;
    if (oltreFine > 0)
        parti << (oltreFine == 1 ? QStringLiteral("ne nomina una che il file non ha")
                                 : QStringLiteral("ne nomina %1 che il file non ha").arg(oltreFine));
    if (fuoriMappa > 0)
        parti << (fuoriMappa == 1 ? QStringLiteral("non ne elenca una")
                                  : QStringLiteral("non ne elenca %1").arg(fuoriMappa));
    return parti.isEmpty() ? QString() : QStringLiteral("la sua mappa delle pagine ") + parti.join(QStringLiteral(" e "));
}

// The first case that fits wins, so the order of the tests ranks the damage. Each test before the
// last requires that no row is known lost; with illeggibili above 0 all are skipped and the row
// count is told.
QString RigheIlleggibili::motivoDelleRighe() const
{
    const QString danno = QStringLiteral("la tabella %1 è danneggiata: ").arg(tabella);
    if (illeggibili <= 0 && contiOltre > 0)
        return danno + (contiOltre == 1 ? QStringLiteral("una sua pagina conta più righe di quante ne possa tenere")
                                        : QStringLiteral("%1 sue pagine contano più righe di quante ne possano tenere")
                                              .arg(contiOltre));
    if (illeggibili <= 0 && fantasma > 0)
        return danno + (fantasma == 1 ? QStringLiteral("una sua pagina elenca una riga che non c'è")
                                      : QStringLiteral("le sue pagine elencano %1 righe che non ci sono").arg(fantasma));
    // Here totali is the table's own count and inPiu the surplus: 40 and 3 give "se ne leggono 43
    // righe, ma ne conta 40".
    if (illeggibili <= 0 && inPiu > 0)
        return danno + QStringLiteral("se ne leggono %1 righe, ma ne conta %2").arg(totali + inPiu).arg(totali);
    if (illeggibili <= 0 && dichiarate > totali)
        return danno + QStringLiteral("ne conta %1 righe, ma le sue pagine ne hanno %2").arg(dichiarate).arg(totali);
    // Every row the table counts was read: what is left to say is a page
    // that may hide rows past its list (its free space does not add up),
    // or nothing lost at all.
    if (illeggibili <= 0 && pagine <= 0) {
        // A stretch with 0 rows lost nothing and is left out; any other value counts as rows that
        // may be hidden. nullaPerso() draws the same line.
        const auto celate = std::count_if(tratti.cbegin(), tratti.cend(), [](const dao::LostRows &l) { return l.rows != 0; });
        if (celate == 0 && contiSotto > 0)
            return danno + (contiSotto == 1 ? QStringLiteral("una sua pagina conta meno righe di quante ne tenga")
                                            : QStringLiteral("%1 sue pagine contano meno righe di quante ne tengano")
                                                  .arg(contiSotto)) +
                   QStringLiteral(", ma le sue %1 righe si leggono tutte").arg(totali);
        if (celate == 0)
            return QStringLiteral("la tabella %1 è danneggiata, ma le sue %2 righe si leggono tutte").arg(tabella).arg(totali);
        return danno + (celate == 1 ? QStringLiteral("una sua pagina può nascondere righe oltre quelle che elenca, e "
                                                     "queste non si possono leggere")
                                    : QStringLiteral("%1 sue pagine possono nascondere righe oltre quelle che elencano, "
                                                     "e queste non si possono leggere")
                                          .arg(celate));
    }
    // Only reached with pagine above 0, since the block above returns in every branch.
    if (illeggibili <= 0)
        return danno + (pagine == 1 ? QStringLiteral("una sua pagina non si può leggere")
                                    : QStringLiteral("%1 sue pagine non si possono leggere").arg(pagine));
    return danno + (illeggibili == 1 ? QStringLiteral("1 riga su %1 non si può leggere").arg(totali)
                                     : QStringLiteral("%1 righe su %2 non si possono leggere")
                                           .arg(illeggibili)
                                           .arg(totali));
}

QString TipoDanneggiato::difetto() const
{
    return posto ? QStringLiteral("vi è dato in un posto che non è il suo")
                 : QStringLiteral("vi ha un tipo che non è il suo");
}

QString TipoDanneggiato::motivo() const
{
    // Tested first because campo is empty in this case, and the sentence below would name no
    // field.
    if (conto)
        return QStringLiteral("la tabella %1 è danneggiata: vi è scritto un numero di colonne che non è il suo, le "
                              "sue colonne si contano dalle colonne stesse e i loro valori si leggono tutti")
            .arg(tabella);
    const QString danno =
        QStringLiteral("la tabella %1 è danneggiata: il campo %2 %3").arg(tabella, campo, difetto());
    return letta ? danno + QStringLiteral(", i suoi valori si leggono tutti dal loro posto")
                 : danno + QStringLiteral(", e i suoi valori non si possono leggere");
}

qint64 ContaPagine(const QString &percorso, Versione versione)
{
    // QFileInfo gives size 0 for a missing file. That passes the remainder test and is then
    // refused as having 0 pages.
    const qint64 lunghezza = QFileInfo(percorso).size();
    const int pagina = DimensionePagina(versione);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // With 4096-byte pages, 100000 bytes leave a remainder of 1696 and are refused. The version
    // must be the file's own: five Jet 3 pages, 10240 bytes, would leave 2048 if divided by 4096
    // and seem cut short.
    if (lunghezza % pagina != 0)
        throw ErroreLettura(percorso,
                            QStringLiteral("il file è incompleto, la sua lunghezza di %1 byte non è un multiplo "
                                           "della pagina di %2 byte")
                                .arg(italiano.toString(lunghezza), italiano.toString(pagina)));
    // The header, the global page map and the catalogue's definition. A
    // whole number of pages is no file cut short: it lacks what it lacks.
    if (lunghezza / pagina < 3)
        throw ErroreLettura(percorso, QStringLiteral("il file ha solo %1 pagine, e non vi è l'elenco delle tabelle")
                                          .arg(lunghezza / pagina));
    return lunghezza / pagina;
}

} // namespace jet
