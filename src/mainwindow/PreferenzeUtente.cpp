/*
 * Translates between what the preference windows show (option indices, check marks, names) and
 * what is stored, in the Preferenze fields or, for the user's name and company, in the settings
 * store. Readers and writers come in pairs that must keep the same mapping, usually index 0 for
 * the first choice and 1 for the other. Some values also live in globals:
 * ScriviArrotondamentoISTAT sets its global itself, while the euro symbol and the window memory
 * are refreshed by separate Aggiorna functions, to be called after a write. The privacy notice is
 * fixed text assembled on request.
 */
#include "mainwindow/PreferenzeUtente.h"

#include "common/core/Programma.h"
#include "common/core/Sicurezza.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/sys/Settings.h"
#include "common/globals/StatoProgramma.h"

#include <QFile>

using dao::Variant;

namespace
{
// Shared by the readers and the writer of the symbol, so that the text written for option 0 is the
// one recognised as option 0.
const QString Euro = QStringLiteral("€");
} // namespace

int OpzioneSimboloEuro()
{
    const Variant v = LeggiPreferenza(QStringLiteral("SimboloEuro"), Variant(Euro));
    // -1 means that neither option is chosen: the field is Null or holds an empty text.
    if (v.isNull() || v.toString().isEmpty())
        return -1;
    // Any text other than the euro sign counts as option 1, not just the "E" that
    // ScriviSimboloEuro writes.
    return v.toString() == Euro ? 0 : 1;
}

void ScriviSimboloEuro(int opzione)
{
    // Every index but 0 stores "E", and that includes the -1 that OpzioneSimboloEuro may return.
    ScriviPreferenza(QStringLiteral("SimboloEuro"), Variant(opzione == 0 ? Euro : QStringLiteral("E")));
}

void AggiornaSimboloEuro()
{
    const Variant v = LeggiPreferenza(QStringLiteral("SimboloEuro"), Variant(Euro));
    // Only Null falls back to the euro sign; an empty stored text is taken over as it is.
    strSimboloEuro = v.isNull() ? Euro : v.toString();
}

SceltePreferenzeFinestre LeggiPreferenzeFinestre()
{
    SceltePreferenzeFinestre s;
    // The alignment is an option index, with 0 for buttons at the top, so a true field becomes 0.
    s.allinea = PreferenzaAttiva(QStringLiteral("AllineaPulsantiInAlto")) ? 0 : 1;
    // This choice and the next are worded in the negative while their fields are positive:
    // "MostraNovità" true gives nonNovita false. ScriviPreferenzeFinestre negates them again, so
    // reading and then writing leaves the fields as they were.
    s.nonNovita = !PreferenzaAttiva(QStringLiteral("MostraNovità"));
    s.nonChiusura = !PreferenzaAttiva(QStringLiteral("MostraCopyRight"));
    s.salvaPosizione = PreferenzaAttiva(QStringLiteral("MemorizzaFinestre"));
    return s;
}

void ScriviPreferenzeFinestre(const SceltePreferenzeFinestre &s)
{
    // Index 0 stores true and any other index false, the reverse of the mapping in
    // LeggiPreferenzeFinestre.
    ScriviPreferenza(QStringLiteral("AllineaPulsantiInAlto"), Variant(s.allinea == 0));
    ScriviPreferenza(QStringLiteral("MostraNovità"), Variant(!s.nonNovita));
    ScriviPreferenza(QStringLiteral("MostraCopyRight"), Variant(!s.nonChiusura));
    ScriviPreferenza(QStringLiteral("MemorizzaFinestre"), Variant(s.salvaPosizione));
}

bool BarraInAlto()
{
    // Reads the field behind the alignment option, but as a plain bool: true here corresponds to
    // index 0 there.
    return nzBool(LeggiPreferenza(QStringLiteral("AllineaPulsantiInAlto"), Variant(true)), false);
}

void AggiornaMemorizzaFinestre()
{
    // ScriviPreferenzeFinestre stores the field without setting this global, so the new choice
    // reaches it through this call.
    bMemorizzaFinestre = PreferenzaAttiva(QStringLiteral("MemorizzaFinestre"));
}

int OpzioneStampe()
{
    // Index 0 stands for the field being on; ScriviStampe must keep the same order.
    return PreferenzaAttiva(QStringLiteral("UtilizzaWord")) ? 0 : 1;
}

void ScriviStampe(int opzione)
{
    ScriviPreferenza(QStringLiteral("UtilizzaWord"), Variant(opzione == 0));
}

int OpzioneArrotondamentoISTAT()
{
    const Variant v = LeggiPreferenza(QStringLiteral("ArrotondamentoISTAT"), Variant(QStringLiteral("0")));
    // Taken out before the conversion to a number, so that a field without a value gives -1 and is
    // not confused with a stored 0.
    if (v.isNull() || v.toString().isEmpty())
        return -1;
    // Any number other than 0 selects option 1: a stored 3, for instance, reads as 1.
    return v.toInt() == 0 ? 0 : 1;
}

void ScriviArrotondamentoISTAT(int opzione)
{
    // Reduces the index to 0 or 1, so -1 or 2 is stored as 1.
    const int valore = opzione == 0 ? 0 : 1;
    ScriviPreferenza(QStringLiteral("ArrotondamentoISTAT"), Variant(valore));
    // Field and global receive the same number, so the global needs no new reading of the field.
    bytArrotondamentoISTAT = valore;
}

bool InvertiPreferenza(const QString &campo, bool spuntaAttuale)
{
    // The new value comes from the check mark passed in, not from the stored field; if the two
    // differ, the field follows the mark. The caller sets its mark from the returned value.
    const bool nuova = !spuntaAttuale;
    ScriviPreferenza(campo, Variant(nuova));
    return nuova;
}

bool DimenticaPosizioniFinestre()
{
    const QString file = CartellaProgramma() + QStringLiteral("/Finestre.ini");
    // False covers both no file to forget and a file that could not be removed; true means that
    // one was really deleted.
    if (!QFile::exists(file))
        return false;
    return QFile::remove(file);
}

DatiUtenteMemorizzati LeggiDatiUtenteMemorizzati()
{
    DatiUtenteMemorizzati d;
    const QString nome = GetSetting(QStringLiteral("Utente"), QStringLiteral("Nome"));
    const QString societa = GetSetting(QStringLiteral("Utente"), QStringLiteral("Società"));
    // An empty setting gives an empty field and is not passed to DecodificaTesto.
    d.nome = nome.isEmpty() ? QString() : DecodificaTesto(nome);
    d.societa = societa.isEmpty() ? QString() : DecodificaTesto(societa);
    return d;
}

bool ScriviDatiUtente(const QString &nome, const QString &societa)
{
    // Both values are checked before either is written, so a refusal leaves the stored pair
    // untouched. A text of spaces is not empty and passes.
    if (nome.isEmpty() || societa.isEmpty())
        return false;
    // Both values are stored encoded because LeggiDatiUtenteMemorizzati decodes them; the section
    // and key names must match there too.
    SaveSetting(QStringLiteral("Utente"), QStringLiteral("Nome"), CodificaTesto(nome));
    SaveSetting(QStringLiteral("Utente"), QStringLiteral("Società"), CodificaTesto(societa));
    return true;
}

QString TestoInformativaPrivacy()
{
    const QString a = QStringLiteral("\r\n");
    // The last paragraph announces the article reproduced below it, so a new one belongs before
    // it.
    const QStringList paragrafi = {
        QStringLiteral("Il Decreto Legislativo 30 giugno 2003, n. 196 tutela le persone e gli altri soggetti "
                       "rispetto al trattamento dei dati personali che li riguardano."),
        QStringLiteral("Secondo la legge indicata, il trattamento è improntato ai principi di correttezza, "
                       "liceità, trasparenza e di tutela della riservatezza e dei diritti dell'interessato."),
        QStringLiteral("I dati forniti sono trattati per l'esecuzione del contratto di licenza d'uso del "
                       "programma, per l'assistenza tecnica e per l'adempimento degli obblighi di legge."),
        QStringLiteral("I dati sono raccolti presso l'interessato al momento dell'acquisto o della "
                       "registrazione del programma."),
        QStringLiteral("Il trattamento è effettuato con strumenti manuali e informatici, con misure idonee a "
                       "garantire la sicurezza e la riservatezza dei dati."),
        QStringLiteral("Il conferimento dei dati è necessario per l'esecuzione del contratto e per gli "
                       "obblighi di legge civilistici e fiscali; il rifiuto di fornirli comporta "
                       "l'impossibilità di dare corso al contratto."),
        QStringLiteral(
            "I dati possono essere comunicati ai soggetti incaricati dall'Editore, al titolare del "
            "trattamento e alla sua rete di agenzie, per le sole finalità indicate."),
        QStringLiteral("Titolare del trattamento è l'Editore, Vestro Edizioni giuridiche, presso la propria "
                       "sede legale."),
        QStringLiteral("L'interessato può esercitare i diritti previsti dall'art. 7 del Decreto, riportato "
                       "integralmente di seguito."),
    };
    // Numbers and letters are part of the text, so a new item means renumbering by hand. Item 3 c
    // refers to letters a) and b) of its own group, which must keep their place.
    const QStringList articolo = {
        QStringLiteral("1.  L'interessato ha diritto di ottenere la conferma dell'esistenza o meno di dati "
                       "personali che lo riguardano, anche se non ancora registrati, e la loro comunicazione "
                       "in forma intelligibile."),
        QStringLiteral("2.  L'interessato ha diritto di ottenere l'indicazione:"),
        QStringLiteral("a.  dell'origine dei dati personali;"),
        QStringLiteral("b.  delle finalità e modalità del trattamento;"),
        QStringLiteral("c.  della logica applicata in caso di trattamento effettuato con l'ausilio di "
                       "strumenti elettronici;"),
        QStringLiteral("d.  degli estremi identificativi del titolare, dei responsabili e del rappresentante "
                       "designato;"),
        QStringLiteral("e.  dei soggetti o delle categorie di soggetti ai quali i dati personali possono "
                       "essere comunicati o che possono venirne a conoscenza."),
        QStringLiteral("3.  L'interessato ha diritto di ottenere:"),
        QStringLiteral("a.  l'aggiornamento, la rettificazione ovvero, quando vi ha interesse, "
                       "l'integrazione dei dati;"),
        QStringLiteral("b.  la cancellazione, la trasformazione in forma anonima o il blocco dei dati "
                       "trattati in violazione di legge;"),
        QStringLiteral("c.  l'attestazione che le operazioni di cui alle lettere a) e b) sono state portate "
                       "a conoscenza di coloro ai quali i dati sono stati comunicati o diffusi."),
        QStringLiteral("4.  L'interessato ha diritto di opporsi, in tutto o in parte:"),
        QStringLiteral(
            "a.  per motivi legittimi al trattamento dei dati personali che lo riguardano, ancorché "
            "pertinenti allo scopo della raccolta;"),
        QStringLiteral("b.  al trattamento di dati personali che lo riguardano a fini di invio di materiale "
                       "pubblicitario o di vendita diretta o per il compimento di ricerche di mercato."),
    };
    QString t = QStringLiteral("Informativa ai sensi dell'art. 13 D.lgs. 196/2003 sulla tutela dei dati "
                               "personali") +
                a + a;
    // Two line ends after each paragraph leave a blank line between them, and one before the
    // heading of the article.
    for (const QString &p : paragrafi)
        t += p + a + a;
    t += QStringLiteral(
             "Decreto Legislativo n.196/2003, Art. 7 - Diritto di accesso ai dati personali ed altri "
             "diritti") +
         a;
    // The items are separated by a single line end, with none after the last, so the text does not
    // finish on an empty line.
    t += articolo.join(a);
    return t;
}
