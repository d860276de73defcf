/*
 * Puts the outcome of a restore into Italian words for the user, from the lists in
 * ElenchiPratiche, and answers the yes/no questions on which the verdict depends.
 * partiDegliElenchi groups the cases left out by reason and builds two forms of the same text: one
 * line a case, or counts first and names after. ResocontoRipristino and MessaggioFinaleRipristino
 * then choose a form by how many names there are. Each reason is worded by riepilogo (the
 * heading), riga (a line that stands alone) and voce (a line under its heading), so a new Motivo
 * needs a place in these, in kOrdineMotivi and in PersaDallaCopia. The functions keep no state
 * between calls and leave their arguments unchanged; lines of the text are parted by "\r".
 */
#include "archive/restore/EsitoPratiche.h"

#include "casefile/management/elenco/ElencoPratiche.h"
#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/TestoGuasto.h"

#include <QLocale>

#include <algorithm>

namespace archivio
{

namespace
{

QString data(const QDateTime &d)
{
    // An invalid QDateTime formats to an empty string, which would leave "modificata il" with
    // nothing after it; the words fill that place.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("senza data");
}

// "nessun movimento", "1 movimento", "1.200 movimenti".
QString movimenti(qint64 n)
{
    // None and one are worded apart because Italian changes the noun, and because a bare "0
    // movimenti" would read badly inside the sentences of riga and voce.
    if (n == 0)
        return QStringLiteral("nessun movimento");
    if (n == 1)
        return QStringLiteral("1 movimento");
    // The Italian locale is named outright, so thousands are parted by a dot whatever the language
    // of the system: 12000 gives "12.000 movimenti".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n) + QStringLiteral(" movimenti");
}

// "nessuno scaglione", "1 scaglione", "3 scaglioni".
QString scaglioni(qint64 n)
{
    if (n == 0)
        return QStringLiteral("nessuno scaglione");
    if (n == 1)
        return QStringLiteral("1 scaglione");
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n) + QStringLiteral(" scaglioni");
}

// A text not read whole (dao::TestoGuasto) is the other as far as it was
// read: what a disk zeroed of it tells nothing.
bool uguale(const QString &a, const QString &b)
{
    // Blanks at the ends are dropped before anything is compared, so a field padded in one
    // database still matches the same field in the other.
    const QString x = a.trimmed(), y = b.trimmed();
    // The first mark of damage in each text, or -1 where the text was read whole. What follows the
    // first mark is not used, even if some of it could be read.
    const qsizetype guastoX = x.indexOf(QChar(dao::kTestoGuasto)), guastoY = y.indexOf(QChar(dao::kTestoGuasto));
    if (guastoX >= 0 || guastoY >= 0) {
        const QString lettoX = guastoX >= 0 ? x.left(guastoX) : x, lettoY = guastoY >= 0 ? y.left(guastoY) : y;
        // A damaged text matches when its readable head begins the other text: "Alfa" and then the
        // mark matches "ALFA Beta", not "Gamma". A mark in first place leaves an empty head, which
        // begins every text, so it matches anything. A whole text is not accepted as the head of a
        // damaged one: "Alfa" whole does not match "Alfa Be" and then the mark. With both damaged,
        // either head may begin the other.
        return (guastoX >= 0 && lettoY.startsWith(lettoX, Qt::CaseInsensitive)) ||
               (guastoY >= 0 && lettoX.startsWith(lettoY, Qt::CaseInsensitive));
    }
    // A blank on either side counts as equal, since it contradicts nothing. The relation is
    // therefore not transitive: "Alfa" matches a blank and the blank matches "Beta", yet "Alfa"
    // does not match "Beta". It cannot serve to sort cases or to gather them in groups.
    return x.isEmpty() || y.isEmpty() || x.compare(y, Qt::CaseInsensitive) == 0;
}

// A party as the messages show it: where the copy's text could not be read
// whole, "…" in place of the rest.
QString comeMostrata(const QString &testo)
{
    const qsizetype guasto = testo.indexOf(QChar(dao::kTestoGuasto));
    // The head is trimmed after the cut, not before, so that a space left in front of the damage
    // does not stand between the last word and the "…". A text damaged from its first character
    // shows as "…" alone.
    return guasto < 0 ? testo.trimmed() : testo.left(guasto).trimmed() + QStringLiteral("…");
}

} // namespace

// The number as the copy writes it goes before the one composed from numero, anno and progressivo,
// so the user meets the number seen in the copy. riga compares these shown texts to tell a double
// number from a double key.
QString PraticaDescritta::numeroVisualizzato() const
{
    if (!numeroNellaCopia.isEmpty())
        return numeroNellaCopia;
    return gestione::NumeroPraticaVisualizzato(numero, anno, progressivo);
}

// Gives the number and, in brackets, those of the three texts that are filled, for example "4/2020
// (creditore Alfa, causale Beta)". It is used where the number alone would not tell two cases
// apart.
QString PraticaDescritta::descrizione() const
{
    QStringList parti;
    if (!creditore.trimmed().isEmpty())
        parti << QStringLiteral("creditore ") + comeMostrata(creditore);
    if (!debitore.trimmed().isEmpty())
        parti << QStringLiteral("debitore ") + comeMostrata(debitore);
    if (!causale.trimmed().isEmpty())
        parti << QStringLiteral("causale ") + comeMostrata(causale);
    // With all three texts blank the brackets are left out too, so the result is the plain number
    // and not "4/2020 ()".
    return parti.isEmpty() ? numeroVisualizzato()
                           : numeroVisualizzato() + QStringLiteral(" (") + parti.join(QStringLiteral(", ")) +
                                 QLatin1Char(')');
}

// All three texts must agree, but a blank or a damaged one agrees easily (see uguale). True means
// that nothing read contradicts the two being one case, not that they are proved to be: two cases
// with all three texts blank give true.
bool StessaPratica(const PraticaDescritta &a, const PraticaDescritta &b)
{
    return uguale(a.creditore, b.creditore) && uguale(a.debitore, b.debitore) && uguale(a.causale, b.causale);
}

QString PraticaRinumerata::numeroVisualizzato() const
{
    // The progressive is fixed at 1, whatever the copy's case had: of the new number only numero
    // and anno are taken from this record.
    return gestione::NumeroPraticaVisualizzato(numero, anno, 1);
}

// Builds the question in up to three paragraphs: the clash of numbers, a warning if the archive
// holds a similar case, and the question itself. nuovoNumero arrives ready to show and is put in
// as it is.
QString DomandaNuovoNumero(const ConflittoNumero &c, const QString &nuovoNumero)
{
    // Both descriptions go through one arg() call with two values, which fills the places in a
    // single pass. With two chained calls, a party's name that contains "%2" would be taken for a
    // place to fill. The same holds for the other templates here that carry text from the copy.
    QString testo = QStringLiteral("La pratica %1 della copia ha lo stesso numero della pratica %2 dell'archivio, "
                                   "ma parti o causale diverse: l'archivio tiene la sua.\r\r")
                        .arg(c.copia.descrizione(), c.archivio.descrizione());
    // Both dates of last change are shown so that the user can judge whether the similar case is
    // this one, restored earlier under another number. The warning stands before the question,
    // because it may turn the answer into a no.
    if (c.simile)
        testo += QStringLiteral("Nell'archivio c'è però la pratica %1, con le stesse parti, modificata il %2 (questa "
                                "della copia il %3): può essere la stessa pratica, ripristinata in precedenza con "
                                "un altro numero. In tal caso non va ripristinata di nuovo.\r\r")
                     .arg(c.simile->numeroVisualizzato(), data(c.modificaSimile), data(c.modificaCopia));
    return testo + QStringLiteral("Si vuole ripristinare anche la pratica della copia, con il numero %1?").arg(nuovoNumero);
}

namespace
{

using Motivo = PraticaNonRipristinata::Motivo;

// The order of the reasons in the closing message: what the user may want
// to look at first, down to what is already in the archive as it was.
const Motivo kOrdineMotivi[] = {Motivo::CampoTroppoLungo, Motivo::ValoreNonAccettato, Motivo::RigaDanneggiata,
                                Motivo::ChiaveDoppia,
                                Motivo::ChiaveNonSua,     Motivo::ChiaveOccupata,
                                Motivo::MovimentiPersi,   Motivo::MenoMovimenti,      Motivo::MovimentiAltrui,
                                Motivo::MovimentiForsePersi,
                                Motivo::ScaglioniPersi,   Motivo::ScaglioniAltrui,    Motivo::ScaglioniForsePersi,
                                Motivo::MenoScaglioni,    Motivo::VersionePiuRecente,
                                Motivo::SenzaData,        Motivo::NumeroOccupato,   Motivo::ForseGiaPresente,
                                Motivo::GiaPresente,
                                Motivo::StessaVersione};

// Up to this many cases the closing message names them one a line; past it,
// the counts by reason come first, so that the message can be taken in at a
// glance before the names.
constexpr int kPraticheSenzaRiepilogo = 10;

// Words a reason without naming a case. The text begins in lower case because it follows a count,
// as in "3: la copia ne ha perso dei movimenti..."; where it opens a group, maiuscola raises its
// first letter. `una` chooses between singular and plural.
QString riepilogo(Motivo m, bool una)
{
    // There is no default, so a compiler that checks switches over an enum can point out a reason
    // without words. The empty return after the switch serves only a value outside the enum.
    switch (m) {
    // This reason and the next describe the field, not the cases, so the same words serve for one
    // case and for many.
    case Motivo::CampoTroppoLungo:
        return QStringLiteral("con un campo troppo lungo per l'archivio");
    case Motivo::ValoreNonAccettato:
        return QStringLiteral("con un valore che l'archivio non accetta");
    // The heading covers both ways of being a double, by number and by key, since one group may
    // hold both. voce then tells for each case which of the two it was.
    case Motivo::ChiaveDoppia:
        return una ? QStringLiteral("la copia contiene prima un'altra pratica con lo stesso numero o la stessa chiave, "
                                    "presa al suo posto")
                   : QStringLiteral("la copia contiene prima altre pratiche con gli stessi numeri o le stesse chiavi, "
                                    "prese al loro posto");
    case Motivo::ChiaveNonSua:
        return una ? QStringLiteral("nella copia la sua chiave non è quella del suo numero, e la copia non dice quali "
                                    "movimenti siano suoi")
                   : QStringLiteral("nella copia le loro chiavi non sono quelle dei loro numeri, e la copia non dice "
                                    "quali movimenti siano loro");
    case Motivo::ChiaveOccupata:
        return una ? QStringLiteral("nell'archivio la chiave del suo numero è di un'altra pratica")
                   : QStringLiteral("nell'archivio le chiavi dei loro numeri sono di altre pratiche");
    case Motivo::RigaDanneggiata:
        return una ? QStringLiteral("nella copia la sua riga è danneggiata e non si legge per intero")
                   : QStringLiteral("nella copia le loro righe sono danneggiate e non si leggono per intero");
    case Motivo::MovimentiPersi:
        return una ? QStringLiteral("la copia ne ha perso dei movimenti, l'archivio la tiene com'era")
                   : QStringLiteral("la copia ne ha perso dei movimenti, l'archivio le tiene com'erano");
    case Motivo::MovimentiForsePersi:
        return una ? QStringLiteral("la copia può averne perso dei movimenti, l'archivio la tiene com'era")
                   : QStringLiteral("la copia può averne perso dei movimenti, l'archivio le tiene com'erano");
    case Motivo::ScaglioniForsePersi:
        return una ? QStringLiteral("la copia può averne perso degli scaglioni, l'archivio la tiene com'era")
                   : QStringLiteral("la copia può averne perso degli scaglioni, l'archivio le tiene com'erano");
    case Motivo::MovimentiAltrui:
        return una ? QStringLiteral("nella copia ha più movimenti di quanti ne conta, e alcuni sono di un'altra "
                                    "pratica: l'archivio la tiene com'era")
                   : QStringLiteral("nella copia hanno più movimenti di quanti ne contano, e alcuni sono di altre "
                                    "pratiche: l'archivio le tiene com'erano");
    case Motivo::MenoMovimenti:
        return una ? QStringLiteral("nella copia ha meno movimenti che nell'archivio, e la copia ha perso dei "
                                    "movimenti: l'archivio la tiene com'era")
                   : QStringLiteral("nella copia hanno meno movimenti che nell'archivio, e la copia ha perso dei "
                                    "movimenti: l'archivio le tiene com'erano");
    case Motivo::ScaglioniAltrui:
        return una ? QStringLiteral("nella copia uno dei suoi scaglioni è forse di un'altra pratica, o ha la chiave di "
                                    "un'altra: l'archivio la tiene com'era")
                   : QStringLiteral("nella copia uno dei loro scaglioni è forse di un'altra pratica, o ha la chiave di "
                                    "un'altra: l'archivio le tiene com'erano");
    case Motivo::ScaglioniPersi:
        return una ? QStringLiteral("la copia ne ha perso degli scaglioni, l'archivio la tiene com'era")
                   : QStringLiteral("la copia ne ha perso degli scaglioni, l'archivio le tiene com'erano");
    case Motivo::MenoScaglioni:
        return una ? QStringLiteral("nella copia ha meno scaglioni che nell'archivio, e la copia ha perso degli "
                                    "scaglioni: l'archivio la tiene com'era")
                   : QStringLiteral("nella copia hanno meno scaglioni che nell'archivio, e la copia ha perso degli "
                                    "scaglioni: l'archivio le tiene com'erano");
    // "ne" stands for one case or for many, so no plural form is needed.
    case Motivo::VersionePiuRecente:
        return QStringLiteral("l'archivio ne contiene una versione più recente o uguale");
    case Motivo::SenzaData:
        return una ? QStringLiteral("nell'archivio la pratica non ha la data dell'ultima modifica e non viene "
                                    "sostituita")
                   : QStringLiteral("nell'archivio le pratiche non hanno la data dell'ultima modifica e non vengono "
                                    "sostituite");
    case Motivo::NumeroOccupato:
        return una ? QStringLiteral("nell'archivio lo stesso numero è di un'altra pratica, con parti o causale "
                                    "diverse")
                   : QStringLiteral("nell'archivio gli stessi numeri sono di altre pratiche, con parti o causale "
                                    "diverse");
    case Motivo::ForseGiaPresente:
        return una ? QStringLiteral("forse già presente con un altro numero, in un altro stato")
                   : QStringLiteral("forse già presenti con un altro numero, in un altro stato");
    case Motivo::GiaPresente:
        return una ? QStringLiteral("già presente nell'archivio con un altro numero")
                   : QStringLiteral("già presenti nell'archivio con un altro numero");
    case Motivo::StessaVersione:
        return una ? QStringLiteral("l'archivio la contiene già nello stesso stato")
                   : QStringLiteral("l'archivio le contiene già nello stesso stato");
    }
    return QString();
}

// "4/2020": the case the key a row carries in the copy is made of, where it
// makes one; empty otherwise.
QString praticaDellaChiave(const PraticaDescritta &p)
{
    // Not every key can be turned back into a case number. The empty result is what riga and voce
    // test to leave out the words on the key's case, rather than show an empty name.
    const std::optional<NumeroPratica> n = NumeroDellaChiave(p.chiave);
    return n ? NumeroPraticaVisualizzato(n->numero, n->anno, n->progressivo) : QString();
}

// Where a field lies, after its name: " di un movimento"; nothing for the case's own row.
QString doveNellaCopia(const QString &tabella)
{
    // Table names are compared without regard to case. The leading space belongs to the result, so
    // that callers can put it straight after the field's name and nothing is left over when it is
    // empty.
    if (tabella.compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" di un movimento");
    // Rows of TassiDebitori are called "scaglione" as those of Scaglioni are: the message does not
    // tell the two tables apart here.
    if (tabella.compare(QLatin1String("Scaglioni"), Qt::CaseInsensitive) == 0 ||
        tabella.compare(QLatin1String("TassiDebitori"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" di uno scaglione");
    // A table not known above is named as it is, so the user still learns where the field lies.
    // Dati gives nothing, because its row is the case itself.
    if (tabella.compare(QLatin1String("Dati"), Qt::CaseInsensitive) != 0)
        return QStringLiteral(" della tabella ") + tabella;
    return QString();
}

// "il campo Causale di un movimento ha 300 caratteri, l'archivio ne accetta al più 255".
QString campoTroppoLungo(const CampoTroppoLungo &c)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("il campo %1%2 ha %3 caratteri, l'archivio ne accetta al più %4")
        .arg(c.campo, doveNellaCopia(c.tabella), italiano.toString(c.lunghezza), italiano.toString(c.massimo));
}

// "il campo Movimenti ha un valore fuori dai limiti che l'archivio accetta",
// "il campo AnticipoE di un movimento non contiene un numero". Never the
// value: it may be a party's name written in the wrong field.
QString valoreNonAccettato(const ValoreNonAccettato &v)
{
    using dao::FieldFit;
    using dao::JetType;
    // A value refused because of damage brings its own finished sentence, which takes the place of
    // the whole text: field, table and reason are then not used.
    if (!v.danneggiato.isEmpty())
        return v.danneggiato;
    QString perche;
    switch (v.perche) {
    case FieldFit::OutOfRange:
        perche = QStringLiteral("ha un valore fuori dai limiti che l'archivio accetta");
        break;
    // A missing value and an empty text look the same to the user, so the two causes share one
    // sentence.
    case FieldFit::Required:
    case FieldFit::ZeroLength:
        perche = QStringLiteral("è vuoto, e l'archivio vi richiede un valore");
        break;
    // The words follow the type in v.tipo, so the user reads what was expected there. For text,
    // "not a text" would explain nothing, hence the general sentence.
    case FieldFit::NotConvertible:
        switch (v.tipo) {
        case JetType::Date:
            perche = QStringLiteral("non contiene una data");
            break;
        case JetType::Boolean:
            perche = QStringLiteral("non contiene un valore Sì/No");
            break;
        case JetType::Text:
        case JetType::Memo:
            perche = QStringLiteral("ha un valore che l'archivio non accetta");
            break;
        // Every type not named above is described as a number. A type that is not numeric needs
        // its own case, or the message would ask for a number where none belongs.
        default:
            perche = QStringLiteral("non contiene un numero");
            break;
        }
        break;
    // TooLong has a reason of its own (CampoTroppoLungo) and Fits is no refusal. They are listed
    // to keep the switch complete, with a general sentence should one of them arrive here.
    case FieldFit::TooLong:
    case FieldFit::Fits:
        perche = QStringLiteral("ha un valore che l'archivio non accetta");
        break;
    }
    return QStringLiteral("il campo %1%2 %3").arg(v.campo, doveNellaCopia(v.tabella), perche);
}

// The line of a case in the short message, where no heading comes before it: it must carry number,
// reason and what became of the case. Where two dates are shown, the archive's comes first and the
// copy's second.
QString riga(const PraticaNonRipristinata &n)
{
    switch (n.motivo) {
    case Motivo::CampoTroppoLungo:
        // The number alone: the too long value may be the very name of a party.
        return QStringLiteral("%1: %2").arg(n.copia.numeroVisualizzato(), campoTroppoLungo(n.campo));
    case Motivo::ValoreNonAccettato:
        return QStringLiteral("%1: %2").arg(n.copia.numeroVisualizzato(), valoreNonAccettato(n.valore));
    case Motivo::ChiaveDoppia:
        // The two shown numbers decide the wording: when they are equal the cases clash by number,
        // otherwise by key. With 4/2020 taken first, a second 4/2020 is told as "lo stesso
        // numero", while a 7/2020 is told as having the key of 4/2020.
        if (n.presa.numeroVisualizzato() == n.copia.numeroVisualizzato()) {
            // A row whose key is another number's may be that case, its
            // number turned into this one: the key's case is named too.
            const QString diChiave = praticaDellaChiave(n.copia);
            // The bracket appears only when the key tells something new. A row numbered 4/2020
            // whose key writes 7/2020 gets "(la sua chiave è quella della pratica 7/2020)"; a key
            // that writes 4/2020, or no case at all, adds nothing.
            return QStringLiteral("%1: la copia contiene prima un'altra pratica con lo stesso numero, presa al suo "
                                  "posto%2")
                .arg(n.copia.numeroVisualizzato(),
                     diChiave.isEmpty() || diChiave == n.copia.numeroVisualizzato()
                         ? QString()
                         : QStringLiteral(" (la sua chiave è quella della pratica %1)").arg(diChiave));
        }
        return QStringLiteral("%1: ha la stessa chiave della pratica %2 della copia, presa al suo posto")
            .arg(n.copia.numeroVisualizzato(), n.presa.numeroVisualizzato());
    case Motivo::ChiaveNonSua:
        return QStringLiteral("%1: nella copia la sua chiave non è quella del suo numero%2, e la copia non dice quali "
                              "movimenti siano suoi")
            .arg(n.copia.numeroVisualizzato(),
                 praticaDellaChiave(n.copia).isEmpty()
                     ? QString()
                     : QStringLiteral(" (è quella della pratica %1)").arg(praticaDellaChiave(n.copia)));
    case Motivo::ChiaveOccupata:
        return QStringLiteral("%1: nell'archivio la chiave del suo numero è della pratica %2")
            .arg(n.copia.numeroVisualizzato(), n.archivio.numeroVisualizzato());
    // A valid date of the archive's case chooses the ending: with one, the archive kept its own
    // case and both dates are shown; without one, the line says just that the case was not
    // restored.
    case Motivo::RigaDanneggiata:
        return QStringLiteral("%1: nella copia la sua riga è danneggiata (%2), %3")
            .arg(n.copia.numeroVisualizzato(), n.dettaglio,
                 n.modificaArchivio.isValid()
                     ? QStringLiteral("l'archivio la tiene com'era (modificata il %1, nella copia il %2)")
                           .arg(data(n.modificaArchivio), data(n.modificaCopia))
                     : QStringLiteral("e non è stata ripristinata"));
    case Motivo::MovimentiPersi:
        return QStringLiteral(
                   "%1: la copia ne ha perso dei movimenti, l'archivio la tiene com'era (modificata il "
                   "%2, nella copia il %3)")
            .arg(n.copia.numeroVisualizzato(), data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::MovimentiForsePersi:
        return QStringLiteral("%1: la copia può averne perso dei movimenti, l'archivio la tiene com'era (modificata "
                              "il %2, nella copia il %3)")
            .arg(n.copia.numeroVisualizzato(), data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::ScaglioniForsePersi:
        return QStringLiteral("%1: la copia può averne perso degli scaglioni (tabella %2), l'archivio la tiene "
                              "com'era (modificata il %3, nella copia il %4)")
            .arg(n.copia.numeroVisualizzato(), n.tabella, data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::MovimentiAltrui:
        // For this reason movimentiArchivio does not hold the archive's movements but the number
        // the copy's own case counts. A negative value says that this count was damaged, so the
        // text cannot set one number against the other and says "possono essere" instead of
        // "sono".
        if (n.movimentiArchivio < 0)
            return QStringLiteral("%1: nella copia %2, ma il conto dei suoi movimenti era danneggiato, e alcuni "
                                  "possono essere di un'altra pratica: l'archivio la tiene com'era (modificata il "
                                  "%3, nella copia il %4)")
                .arg(n.copia.numeroVisualizzato(), movimenti(n.movimentiCopia), data(n.modificaArchivio),
                     data(n.modificaCopia));
        // The count is written as a bare number because the noun has just been said: "nella copia
        // 14 movimenti, ma ne conta 12". Passing it to movimenti() would repeat the noun.
        return QStringLiteral("%1: nella copia %2, ma ne conta %3, e alcuni sono di un'altra pratica: l'archivio "
                              "la tiene com'era (modificata il %4, nella copia il %5)")
            .arg(n.copia.numeroVisualizzato(), movimenti(n.movimentiCopia), QString::number(n.movimentiArchivio),
                 data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::MenoMovimenti:
        return QStringLiteral("%1: nella copia %2, nell'archivio %3, e la copia ha perso dei movimenti: l'archivio "
                              "la tiene com'era (modificata il %4, nella copia il %5)")
            .arg(n.copia.numeroVisualizzato(), movimenti(n.movimentiCopia), movimenti(n.movimentiArchivio),
                 data(n.modificaArchivio), data(n.modificaCopia));
    // A more exact sentence in dettaglio, when there is one, takes the place of the general one.
    // Either must read on after "nella copia" and before the name of the table.
    case Motivo::ScaglioniAltrui:
        return QStringLiteral("%1: nella copia %2 (tabella %3): l'archivio la tiene com'era (modificata il %4, nella "
                              "copia il %5)")
            .arg(n.copia.numeroVisualizzato(),
                 n.dettaglio.isEmpty()
                     ? QStringLiteral("uno dei suoi scaglioni è forse di un'altra pratica, o ha la chiave di un'altra")
                     : n.dettaglio,
                 n.tabella, data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::ScaglioniPersi:
        return QStringLiteral("%1: la copia ne ha perso degli scaglioni (tabella %2), l'archivio la tiene com'era "
                              "(modificata il %3, nella copia il %4)")
            .arg(n.copia.numeroVisualizzato(), n.tabella, data(n.modificaArchivio), data(n.modificaCopia));
    // The fields movimentiCopia and movimentiArchivio carry numbers of scaglioni here, not of
    // movements, and n.tabella says in which table they were counted.
    case Motivo::MenoScaglioni:
        return QStringLiteral("%1: nella copia %2, nell'archivio %3, e la copia ha perso degli scaglioni (tabella "
                              "%4): l'archivio la tiene com'era (modificata il %5, nella copia il %6)")
            .arg(n.copia.numeroVisualizzato(), scaglioni(n.movimentiCopia), scaglioni(n.movimentiArchivio),
                 n.tabella, data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::VersionePiuRecente:
        return QStringLiteral("%1: l'archivio ne contiene una versione più recente o uguale (modificata il %2, "
                              "nella copia il %3)")
            .arg(n.copia.numeroVisualizzato(), data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::SenzaData:
        return QStringLiteral("%1: nell'archivio la pratica non ha la data dell'ultima modifica e non viene "
                              "sostituita")
            .arg(n.copia.numeroVisualizzato());
    // Both cases bear the same number, so they are shown by their parties and causale as well;
    // with the numbers alone the sentence would seem to compare a case with itself.
    case Motivo::NumeroOccupato:
        return QStringLiteral("%1: nell'archivio lo stesso numero è della pratica %2, con parti o causale diverse")
            .arg(n.copia.descrizione(), n.archivio.descrizione());
    case Motivo::ForseGiaPresente:
        return QStringLiteral("%1: forse già presente come %2, con le stesse parti (modificata il %3, nella copia "
                              "il %4); il suo numero è di un'altra pratica")
            .arg(n.copia.descrizione(), n.archivio.numeroVisualizzato(), data(n.modificaArchivio),
                 data(n.modificaCopia));
    case Motivo::GiaPresente:
        return QStringLiteral("%1: già presente come %2").arg(n.copia.numeroVisualizzato(),
                                                              n.archivio.numeroVisualizzato());
    // Cases already in the archive in the same state get no line each: partiDegliElenchi skips
    // riga for them and writes all their numbers on one line.
    case Motivo::StessaVersione:
        break;
    }
    return QString();
}

// A case in the group of its reason, which heads the group: nothing of the
// reason is said again; empty where the number alone says it.
QString voce(const PraticaNonRipristinata &n)
{
    switch (n.motivo) {
    // The heading names neither the field nor its limit, which differ from case to case, so the
    // full line of riga is used here too.
    case Motivo::CampoTroppoLungo:
    case Motivo::ValoreNonAccettato:
        return riga(n);
    case Motivo::MenoMovimenti:
        return QStringLiteral("%1: nella copia %2, nell'archivio %3 (modificata il %4, nella copia il %5)")
            .arg(n.copia.numeroVisualizzato(), movimenti(n.movimentiCopia), movimenti(n.movimentiArchivio),
                 data(n.modificaArchivio), data(n.modificaCopia));
    // As in riga, a negative movimentiArchivio means that the copy's own count was damaged, and it
    // must not be printed as a number.
    case Motivo::MovimentiAltrui:
        if (n.movimentiArchivio < 0)
            return QStringLiteral("%1: nella copia %2, il conto danneggiato (modificata il %3, nella copia il %4)")
                .arg(n.copia.numeroVisualizzato(), movimenti(n.movimentiCopia), data(n.modificaArchivio),
                     data(n.modificaCopia));
        return QStringLiteral("%1: nella copia %2, ma ne conta %3 (modificata il %4, nella copia il %5)")
            .arg(n.copia.numeroVisualizzato(), movimenti(n.movimentiCopia), QString::number(n.movimentiArchivio),
                 data(n.modificaArchivio), data(n.modificaCopia));
    // These three differ in their heading alone; what is left to tell for each case is the table
    // and the two dates.
    case Motivo::ScaglioniPersi:
    case Motivo::ScaglioniForsePersi:
    case Motivo::ScaglioniAltrui:
        return QStringLiteral("%1: tabella %2, modificata il %3, nella copia il %4")
            .arg(n.copia.numeroVisualizzato(), n.tabella, data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::MenoScaglioni:
        return QStringLiteral("%1: nella copia %2, nell'archivio %3, tabella %4 (modificata il %5, nella copia il %6)")
            .arg(n.copia.numeroVisualizzato(), scaglioni(n.movimentiCopia), scaglioni(n.movimentiArchivio),
                 n.tabella, data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::ChiaveDoppia:
        if (n.presa.numeroVisualizzato() == n.copia.numeroVisualizzato())
            return QStringLiteral("%1: con lo stesso numero").arg(n.copia.numeroVisualizzato());
        return QStringLiteral("%1: con la chiave della pratica %2")
            .arg(n.copia.numeroVisualizzato(), n.presa.numeroVisualizzato());
    case Motivo::ChiaveNonSua:
        if (const QString k = praticaDellaChiave(n.copia); !k.isEmpty())
            return QStringLiteral("%1: la chiave della pratica %2").arg(n.copia.numeroVisualizzato(), k);
        break;
    // The same choice as in riga, by the validity of the archive's date, but here dettaglio alone
    // tells the damage, since the heading already says that the row is damaged.
    case Motivo::RigaDanneggiata:
        return n.modificaArchivio.isValid()
                   ? QStringLiteral("%1: %2 (modificata il %3, nella copia il %4)")
                         .arg(n.copia.numeroVisualizzato(), n.dettaglio, data(n.modificaArchivio), data(n.modificaCopia))
                   : QStringLiteral("%1: %2").arg(n.copia.numeroVisualizzato(), n.dettaglio);
    case Motivo::ChiaveOccupata:
        return QStringLiteral("%1: la chiave è della pratica %2")
            .arg(n.copia.numeroVisualizzato(), n.archivio.numeroVisualizzato());
    case Motivo::MovimentiPersi:
    case Motivo::MovimentiForsePersi:
    case Motivo::VersionePiuRecente:
        return QStringLiteral("%1: modificata il %2, nella copia il %3")
            .arg(n.copia.numeroVisualizzato(), data(n.modificaArchivio), data(n.modificaCopia));
    case Motivo::NumeroOccupato:
        return QStringLiteral("%1: nell'archivio il numero è della pratica %2")
            .arg(n.copia.descrizione(), n.archivio.descrizione());
    case Motivo::ForseGiaPresente:
        return QStringLiteral("%1: forse come %2 (modificata il %3, nella copia il %4)")
            .arg(n.copia.descrizione(), n.archivio.numeroVisualizzato(), data(n.modificaArchivio),
                 data(n.modificaCopia));
    // The number under which the archive holds the case is not in the heading, and riga is already
    // short enough to give it.
    case Motivo::GiaPresente:
        return riga(n);
    // Nothing differs from case to case beyond the number, and the empty result tells
    // partiDegliElenchi so.
    case Motivo::SenzaData:
    case Motivo::StessaVersione:
        break;
    }
    return QString();
}

QString maiuscola(const QString &t)
{
    // The test for an empty text comes first because at(0) needs at least one character.
    return t.isEmpty() ? t : t.at(0).toUpper() + t.mid(1);
}

// Joins the parts with a blank line between them and drops the empty ones. Callers can thus pass
// every part they may have, empty where it does not apply, without leaving gaps in the message.
QString paragrafi(const QStringList &p)
{
    QStringList pieni;
    for (const QString &x : p)
        if (!x.isEmpty())
            pieni << x;
    return pieni.join(QStringLiteral("\r\r"));
}

} // namespace

namespace
{

// The cases left out and renumbered, in the two forms of the message: one
// case a line with its reason; or the counts by reason, and the groups of
// names under each reason.
struct Parti {
    // breve is complete by itself; riassunto and gruppi belong together and are kept apart so that
    // the closing message can put other paragraphs between them.
    QString breve, riassunto, gruppi;
    // How many names the lists hold, over all the groups. The callers pass it to lungo, the
    // closing message after adding its own names.
    qsizetype nomi = 0;
};

// Both forms are built at every call, whichever is then used, because the choice depends on names
// that only the caller may know of. The sections are: cases left out, given a new number, taken by
// their key's number, and taken under their number's key.
Parti partiDegliElenchi(const ElenchiPratiche &elenchi)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    QStringList righe, conteggi, gruppi;
    // The outer loop sets the order of the message, the inner one keeps the order of the list
    // within a reason. A reason missing from kOrdineMotivi would drop its cases from every text,
    // while the heading, which counts nonRipristinate, would still include them.
    for (const Motivo m : kOrdineMotivi) {
        QStringList numeri, voci;
        for (const PraticaNonRipristinata &n : elenchi.nonRipristinate) {
            if (n.motivo != m)
                continue;
            // Every case of the reason enters here, with or without a line of its own, so the size
            // of this list is the count shown for the reason.
            numeri << n.copia.numeroVisualizzato();
            if (m != Motivo::StessaVersione)
                righe << riga(n);
            if (const QString v = voce(n); !v.isEmpty())
                voci << v;
        }
        // A reason without cases must leave no trace, neither a count of 0 nor an empty heading.
        if (numeri.isEmpty())
            continue;
        const QString motivo = riepilogo(m, numeri.size() == 1);
        // One line for all of them, such as "4/2020, 7/2020: l'archivio le contiene già nello
        // stesso stato", so that cases which need no attention do not fill the short form.
        if (m == Motivo::StessaVersione)
            righe << QStringLiteral("%1: %2").arg(numeri.join(QStringLiteral(", ")), motivo);
        conteggi << QStringLiteral("%1: %2").arg(italiano.toString(numeri.size()), motivo);
        // When no case of the group has a line from voce, the numbers follow each other with
        // commas; otherwise each line opens with a dash. Three cases give a heading that ends in
        // "(3):".
        gruppi << QStringLiteral("%1 (%2):\r").arg(maiuscola(motivo), italiano.toString(numeri.size())) +
                      (voci.isEmpty() ? numeri.join(QStringLiteral(", "))
                                      : QStringLiteral("- ") + voci.join(QStringLiteral("\r- ")));
    }
    QStringList nuove;
    // The first number is the one in the copy, the second the one just given: "4/2020 con il
    // numero 9/2020".
    for (const PraticaRinumerata &r : elenchi.daRinumerare)
        nuove << QStringLiteral("%1 con il numero %2").arg(r.copia.numeroVisualizzato(), r.numeroVisualizzato());
    // A case whose number a disk changed, come in by its key's number.
    QStringList riprese;
    for (const PraticaRinumerata &r : elenchi.numeriDellaChiave)
        if (elenchi.daAggiungere.contains(r.chiave) || elenchi.daSostituire.contains(r.chiave))
            riprese << QStringLiteral("%1: nella copia il suo numero era danneggiato (vi si leggeva %2); è stata "
                                      "ripristinata con il numero della sua chiave%3")
                           .arg(r.numeroVisualizzato(), r.copia.numeroVisualizzato(),
                                // Movements it lost are named with what the copy lacks.
                                r.movimenti == 0 ? QString() : QStringLiteral(" e i suoi movimenti"));
    const QString titoloRiprese = QStringLiteral("Ripristinate con il numero della loro chiave");
    // A case whose key a disk zeroed, come in under its number's key with
    // the rows that carry it: its row was read in part (its other texts the
    // zeros reached are named as emptied). One whose key a disk only changed
    // comes in whole, and is not named.
    QStringList chiavi;
    // A QHash has no fixed order, so the keys are walked sorted: otherwise the same restore could
    // list its cases differently from one run to the next.
    for (const QString &k : ChiaviInOrdine(elenchi.righe)) {
        const RigaDellaCopia &r = elenchi.righe[k];
        if (!RigaLettaInParte(r, k) || !(elenchi.daAggiungere.contains(k) || elenchi.daSostituire.contains(k)))
            continue;
        // A case with no number to show in elenchi.numeri is named by its key, so that the line
        // does not begin with nothing. Movements are mentioned only if some were read.
        chiavi << QStringLiteral("%1: nella copia la sua chiave non si leggeva; è stata ripristinata con la chiave del "
                                 "suo numero%2")
                      .arg(elenchi.numeri.value(k, k), r.letti > 0 ? QStringLiteral(" e i suoi movimenti") : QString());
    }
    // A case whose key was another number's, where no movement tells which
    // of the two a disk changed: it came in by its number, and the case its
    // key writes is named beside it.
    for (const QString &k : ChiaviInOrdine(elenchi.righe)) {
        const RigaDellaCopia &r = elenchi.righe[k];
        if (!ChiaveAltruiSenzaMovimenti(r) ||
            !(elenchi.daAggiungere.contains(k) || elenchi.daSostituire.contains(k)))
            continue;
        // The value is used below without a test because ChiaveAltruiSenzaMovimenti is true only
        // when this same key gives a case number. If that condition were dropped there, this would
        // read an empty optional.
        const std::optional<NumeroPratica> n = NumeroDellaChiave(r.chiave);
        chiavi << QStringLiteral("%1: nella copia la sua chiave era quella della pratica %2, e nessun movimento dice "
                                 "quale dei due numeri sia quello giusto; è stata ripristinata con la chiave del suo "
                                 "numero")
                      .arg(elenchi.numeri.value(k, k), NumeroPraticaVisualizzato(n->numero, n->anno, n->progressivo));
    }
    const QString titoloChiavi = QStringLiteral("Ripristinate con la chiave del loro numero");

    Parti p;
    const qsizetype escluse = elenchi.nonRipristinate.size();
    // Counts the names the message would show, not just the cases left out: 6 left out, 3 with a
    // new number and 2 taken by their key's number make 11, enough for the long form.
    p.nomi = escluse + nuove.size() + riprese.size() + chiavi.size();
    const QString intestazione =
        escluse == 0   ? QString()
        : escluse == 1 ? QStringLiteral("Questa pratica della copia non è stata ripristinata:\r")
                       : QStringLiteral("Queste %1 pratiche della copia non sono state ripristinate:\r")
                             .arg(italiano.toString(escluse));
    const QString titoloNuove = QStringLiteral("Ripristinate con un nuovo numero");
    // A title is written only with its list, and paragrafi removes the sections left empty. With
    // nothing to tell in any of the four lists, breve is an empty string.
    p.breve = paragrafi({righe.isEmpty() ? QString() : intestazione + QStringLiteral("- ") + righe.join(QStringLiteral("\r- ")),
                         nuove.isEmpty() ? QString()
                                         : titoloNuove + QStringLiteral(":\r- ") + nuove.join(QStringLiteral("\r- ")),
                         riprese.isEmpty()
                             ? QString()
                             : titoloRiprese + QStringLiteral(":\r- ") + riprese.join(QStringLiteral("\r- ")),
                         chiavi.isEmpty()
                             ? QString()
                             : titoloChiavi + QStringLiteral(":\r- ") + chiavi.join(QStringLiteral("\r- "))});
    // The short view that opens the long form: counts alone. Each list adds its number here and
    // its names to gruppi, so both must be filled together or the message would announce names it
    // does not give.
    QStringList riassunto;
    if (escluse > 0)
        riassunto << intestazione + QStringLiteral("- ") + conteggi.join(QStringLiteral("\r- "));
    if (!nuove.isEmpty()) {
        riassunto << QStringLiteral("%1: %2").arg(titoloNuove, italiano.toString(nuove.size()));
        gruppi << QStringLiteral("%1 (%2):\r- ").arg(titoloNuove, italiano.toString(nuove.size())) +
                      nuove.join(QStringLiteral("\r- "));
    }
    if (!riprese.isEmpty()) {
        riassunto << QStringLiteral("%1: %2").arg(titoloRiprese, italiano.toString(riprese.size()));
        gruppi << QStringLiteral("%1 (%2):\r- ").arg(titoloRiprese, italiano.toString(riprese.size())) +
                      riprese.join(QStringLiteral("\r- "));
    }
    if (!chiavi.isEmpty()) {
        riassunto << QStringLiteral("%1: %2").arg(titoloChiavi, italiano.toString(chiavi.size()));
        gruppi << QStringLiteral("%1 (%2):\r- ").arg(titoloChiavi, italiano.toString(chiavi.size())) +
                      chiavi.join(QStringLiteral("\r- "));
    }
    // The counts stand on lines one under the other; the groups of names, which can be long, are
    // parted by a blank line.
    p.riassunto = riassunto.join(QStringLiteral("\r"));
    p.gruppi = paragrafi(gruppi);
    return p;
}

// The closing message past ten cases named: every part gives its counts,
// the names follow at the end.
bool lungo(qsizetype nomi)
{
    // The limit itself still takes the short form: 10 names are listed one a line, 11 bring the
    // counts first.
    return nomi > kPraticheSenzaRiepilogo;
}

} // namespace

// Tells whether a case left out makes the restore a partial one. True covers what the copy lost
// and what the archive could not take in from it; false covers cases left out because of what the
// archive already holds, with nothing amiss in the copy's own data.
bool PersaDallaCopia(Motivo motivo)
{
    switch (motivo) {
    case Motivo::CampoTroppoLungo:
    case Motivo::MovimentiPersi:
    case Motivo::MenoMovimenti:
    case Motivo::MovimentiAltrui:
    case Motivo::ScaglioniPersi:
    case Motivo::MenoScaglioni:
    case Motivo::ScaglioniAltrui:
    case Motivo::MovimentiForsePersi:
    case Motivo::ScaglioniForsePersi:
    case Motivo::ValoreNonAccettato:
    case Motivo::ChiaveDoppia:
    case Motivo::ChiaveNonSua:
    case Motivo::ChiaveOccupata:
    case Motivo::RigaDanneggiata:
        return true;
    case Motivo::StessaVersione:
    case Motivo::VersionePiuRecente:
    case Motivo::SenzaData:
    case Motivo::NumeroOccupato:
    case Motivo::GiaPresente:
    case Motivo::ForseGiaPresente:
        return false;
    }
    // A value outside the enum counts as a loss: the message then says "in parte" rather than
    // announcing a success that may not be one.
    return true;
}

QString ResocontoRipristino(const ElenchiPratiche &elenchi)
{
    const Parti p = partiDegliElenchi(elenchi);
    // The result is empty when no case was left out, renumbered or taken under a corrected number
    // or key.
    return lungo(p.nomi) ? paragrafi({p.riassunto, p.gruppi}) : p.breve;
}

bool NessunaPraticaEntrata(const ElenchiPratiche &elenchi)
{
    // numeriDellaChiave need not be looked at: when its cases come in, their keys are in
    // daAggiungere or daSostituire, which is how partiDegliElenchi finds them too.
    return elenchi.daSostituire.isEmpty() && elenchi.daAggiungere.isEmpty() && elenchi.daRinumerare.isEmpty();
}

bool NullaDaRipristinare(const ElenchiPratiche &elenchi)
{
    // At least one case must have been left out, because all_of is true on an empty list: without
    // this test, empty lists would be reported as an archive that already holds every case of the
    // copy.
    return NessunaPraticaEntrata(elenchi) && !elenchi.nonRipristinate.isEmpty() &&
           std::all_of(elenchi.nonRipristinate.cbegin(), elenchi.nonRipristinate.cend(),
                       [](const PraticaNonRipristinata &n) {
                           // Narrower than the reasons for which PersaDallaCopia is false. With
                           // NumeroOccupato the archive holds another case, and with
                           // ForseGiaPresente it is not certain that it holds this one, so neither
                           // allows saying that there was nothing to restore.
                           return n.motivo == Motivo::StessaVersione || n.motivo == Motivo::VersionePiuRecente ||
                                  n.motivo == Motivo::SenzaData || n.motivo == Motivo::GiaPresente;
                       });
}

// One sign is enough: damage told of the copy, a case with lost rows, a case left out for a reason
// that counts as a loss, or a case that came in though its row was doubtful. The last is why the
// lists of cases taken in are searched as well.
bool RipristinoInParte(const QStringList &danni, const QStringList &perditePratiche, const ElenchiPratiche &elenchi)
{
    // A row read in part, or taken by its number where nothing told its
    // key was the one changed: the copy did not say what the case is.
    const auto lettaInParte = [&](const QString &k) {
        // A key with no row in elenchi.righe is simply not a doubtful one; constFind looks it up
        // without building an empty row to judge.
        const auto r = elenchi.righe.constFind(k);
        return r != elenchi.righe.constEnd() && (RigaLettaInParte(*r, k) || ChiaveAltruiSenzaMovimenti(*r));
    };
    return !danni.isEmpty() || !perditePratiche.isEmpty() ||
           std::any_of(elenchi.nonRipristinate.cbegin(), elenchi.nonRipristinate.cend(),
                       [](const PraticaNonRipristinata &n) { return PersaDallaCopia(n.motivo); }) ||
           std::any_of(elenchi.daAggiungere.cbegin(), elenchi.daAggiungere.cend(), lettaInParte) ||
           std::any_of(elenchi.daSostituire.cbegin(), elenchi.daSostituire.cend(), lettaInParte);
}

QString MessaggioFinaleRipristino(const QStringList &danni, const QStringList &perditePratiche,
                                  const ElenchiPratiche &elenchi, const QString &riferimenti,
                                  const QStringList &letteDalPosto)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const Parti p = partiDegliElenchi(elenchi);
    // The cases with lost rows count as names too: 7 in the lists and 4 here make 11, so the long
    // form is used, although ResocontoRipristino would give the short one for the same 7.
    const bool riepilogo = lungo(p.nomi + perditePratiche.size());
    // Damage of the copy is told in full in both forms. Of the cases with lost rows, the short
    // form adds each line here, while the long one adds a single line with their number and moves
    // the names to the end.
    QStringList perso = danni;
    QString gruppoPerdite;
    if (!riepilogo) {
        perso << perditePratiche;
    } else if (!perditePratiche.isEmpty()) {
        const QString quante = italiano.toString(perditePratiche.size());
        perso << (perditePratiche.size() == 1
                      ? QStringLiteral("1 pratica ha righe che non si sono potute leggere (è elencata in fondo)")
                      : QStringLiteral("%1 pratiche hanno righe che non si sono potute leggere (sono elencate in "
                                       "fondo)")
                            .arg(quante));
        gruppoPerdite = QStringLiteral("Pratiche con righe che non si sono potute leggere (%1):\r- ").arg(quante) +
                        perditePratiche.join(QStringLiteral("\r- "));
    }
    const bool inParte = RipristinoInParte(danni, perditePratiche, elenchi);
    // Nothing needed restoring: one verdict, whether or not some of the copy
    // could not be read (that part then names it).
    const bool nulla = NullaDaRipristinare(elenchi);
    // Here "in part" would claim too much. If the one case of the copy was left out for
    // MovimentiPersi, the restore is partial and nothing came in, so the verdict is that it was
    // not done; had the case been left out for StessaVersione, nulla would hold and there was
    // nothing to do.
    const bool annullato = inParte && NessunaPraticaEntrata(elenchi) && !nulla;
    // The verdict comes first, then what was read despite damage, what was lost, the cases, the
    // reference figures and, in the long form, the names. letteDalPosto has its own paragraph and
    // no part in the verdict: values read whole from a damaged copy do not make the restore
    // partial.
    return paragrafi(
        {nulla ? (inParte ? QStringLiteral("Il ripristino è stato eseguito: non c'era nessuna pratica da "
                                           "ripristinare, l'archivio contiene già tutte quelle che "
                                           "della copia si possono leggere")
                          : QStringLiteral("Il ripristino è stato eseguito: non c'era nessuna pratica da "
                                           "ripristinare, l'archivio contiene già tutte quelle della "
                                           "copia"))
         : !inParte  ? QStringLiteral("Il ripristino è stato eseguito con successo")
         : annullato ? QStringLiteral("Il ripristino non è stato eseguito: nessuna pratica della copia "
                                      "è stata ripristinata")
                     : QStringLiteral("Il ripristino è stato eseguito in parte"),
         letteDalPosto.isEmpty()
             ? QString()
             : QStringLiteral("La copia è danneggiata, ma se ne è letto ogni valore:\r- ") +
                   letteDalPosto.join(QStringLiteral("\r- ")),
         perso.isEmpty() ? QString()
                         : QStringLiteral("Non è stato ripristinato ciò che della copia non si può "
                                          "leggere:\r- ") +
                               perso.join(QStringLiteral("\r- ")),
         riepilogo ? p.riassunto : p.breve,
         // Undone whole, the restore took no reference figure either.
         annullato ? QString() : riferimenti, riepilogo ? paragrafi({gruppoPerdite, p.gruppi}) : QString()});
}

bool ChiaveAltruiSenzaMovimenti(const RigaDellaCopia &riga)
{
    // The row goes under a new key, its number was not replaced by that of its key, its old key
    // writes a case, and no movement was read, here or under its old key. One movement would be
    // evidence for one of the two numbers, so both counts must be 0.
    return riga.nuovaChiave && !riga.numeroDellaChiave && NumeroDellaChiave(riga.chiave) && riga.letti == 0 &&
           riga.sottoLaSuaChiave == 0;
}

bool RigaLettaInParte(const RigaDellaCopia &riga, const QString &chiave)
{
    // Compares the key read in the row with `chiave`, the one the case now goes by. A key cut from
    // 10 characters to 6 was read in part; one of the same length with other characters was
    // changed, not cut, and gives false unless ChiaveIlleggibile finds it unreadable. `chiave` is
    // measured untrimmed, so it must carry no blanks around it.
    return riga.nuovaChiave && (ChiaveIlleggibile(riga.chiave) || riga.chiave.trimmed().size() != chiave.size());
}

QStringList ChiaviInOrdine(const QHash<QString, RigaDellaCopia> &righe)
{
    QStringList chiavi = righe.keys();
    // The order is that of the keys as text, not of the case numbers; what matters to the messages
    // is that it stays the same at every run.
    chiavi.sort();
    return chiavi;
}

} // namespace archivio
