#pragma once
// What a restore does with each case of the backup, and how it tells the user.
// A restore never leaves a case of the backup out without a word: a case the
// archive keeps is named in the closing message with the reason, and a case
// whose number the archive gives to another case can come in under a new
// number, when the user wants it.

#include "platform/dao/TableDef.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace archivio
{

// A case as the messages name it.
struct PraticaDescritta {
    QString chiave;
    qint32 numero = 0;
    qint16 anno = 0;
    qint16 progressivo = 1;
    QString creditore;
    QString debitore;
    QString causale;
    // The number as the copy writes it, when it does not fit the archive's
    // fields (a year of 99.999): the case is named by it.
    QString numeroNellaCopia;

    // "4/2026", "12/2008-2".
    QString numeroVisualizzato() const;
    // "4/2026 (creditore Rossi, debitore Bianchi)"; the parties that are there.
    QString descrizione() const;
};

// Whether two cases under one number are one case in two states or two
// cases: two cases when a party or the cause, written on both sides, differs
// (letter case and outer spaces aside). A party filled in later is the same
// case.
bool StessaPratica(const PraticaDescritta &a, const PraticaDescritta &b);

// A value of the backup that the archive's field cannot hold: a text longer
// than the field takes.
struct CampoTroppoLungo {
    QString tabella; // Dati, ScalTot (a movement), Scaglioni (a band)
    QString campo;
    int lunghezza = 0; // characters of the backup's value
    int massimo = 0;   // characters the archive's field takes
};

// A value of the backup that the archive's field does not take, other than a
// text too long (CampoTroppoLungo): a number beyond what the field's type
// holds, a text where the field holds a number, a date or a Yes/No.
struct ValoreNonAccettato {
    QString tabella; // as CampoTroppoLungo; TassiDebitori for a band of the older copies
    QString campo;   // the backup's field
    dao::FieldFit perche = dao::FieldFit::OutOfRange;
    dao::JetType tipo = dao::JetType::Long; // of the archive's field
    // A figure the field holds and no box of the program takes (a value a
    // disk damaged, ValoriDanneggiati.h): how the message names it.
    QString danneggiato = {};
};

struct PraticaNonRipristinata {
    enum class Motivo {
        CampoTroppoLungo,   // a value of it that the archive cannot hold (`campo`)
        MovimentiPersi,     // later in the copy, but the copy lost some of its movements: the
                            // archive keeps its own, never fewer
        StessaVersione,     // the archive holds it as the backup does
        VersionePiuRecente, // the archive's is as recent or more
        SenzaData,          // the archive's has no date of its last change: never replaced
        NumeroOccupato,     // the archive gives the number to another case, and the user kept it out
        GiaPresente,        // the archive holds it under another number (`archivio`), in the same state
        ForseGiaPresente,   // as NumeroOccupato, and the archive has a case of the same parties
                            // (`archivio`, changed `modificaArchivio`) that the user took for it
        MenoMovimenti,      // later in the copy, which lost movements that may have been its own,
                            // and it holds fewer there (`movimentiCopia`) than in the archive
                            // (`movimentiArchivio`): the archive keeps its own
        ValoreNonAccettato, // a value of it that the archive's field does not take (`valore`)
        ChiaveDoppia,       // the copy holds an earlier case with its number or its key (`presa`),
                            // which the restore takes in its place
        ScaglioniPersi,     // as MovimentiPersi, of its bands (`tabella`)
        MenoScaglioni,      // as MenoMovimenti, of its bands (`tabella`; the counts in
                            // `movimentiCopia` and `movimentiArchivio`)
        ChiaveNonSua,       // its key in the copy is not the key of its number, and the copy does
                            // not tell which rows are its own
        ChiaveOccupata,     // the archive gives the key of its number to another case (`archivio`)
        MovimentiAltrui,    // later in the copy, where it holds more movements than its count
                            // (`movimentiCopia`, `movimentiArchivio` the count): some are another
                            // case's, and the archive keeps its own
        ScaglioniAltrui,    // later in the copy, where its bands cannot all be its own (two over
                            // one range and period, or apart in the order they were written), or
                            // one of them may lie under another case's key (`tabella`): the
                            // archive keeps its own
        MovimentiForsePersi, // later in the copy, which lost movements that may have been its own
                             // (a stretch lost beside its own, or lost where nothing shows where
                             // they lay): the archive keeps its own
        ScaglioniForsePersi, // as MovimentiForsePersi, of its bands (`tabella`)
        RigaDanneggiata,    // its row in the copy could not be read whole (`dettaglio`: its key, or
                            // its number, not its own or unreadable): it never replaces the
                            // archive's case, nor comes in where its number cannot be read
    };
    PraticaDescritta copia;
    Motivo motivo = Motivo::StessaVersione;
    PraticaDescritta archivio;  // the archive's case under the same number, or the one it may be
    QDateTime modificaArchivio; // VersionePiuRecente, ForseGiaPresente
    QDateTime modificaCopia;
    CampoTroppoLungo campo = {}; // CampoTroppoLungo
    qint64 movimentiCopia = 0;     // MenoMovimenti, MenoScaglioni
    qint64 movimentiArchivio = 0;
    ValoreNonAccettato valore = {}; // ValoreNonAccettato
    PraticaDescritta presa = {};    // ChiaveDoppia
    QString tabella = {};           // ScaglioniPersi, MenoScaglioni: the copy's table of bands
    // RigaDanneggiata: what of its row could not be read ("la sua chiave
    // non si legge"); ScaglioniAltrui: what is in doubt of its bands, with
    // the cases they may be of ("ha 2 scaglioni, non registrati tutti
    // insieme come il programma li registra: uno di essi è forse della
    // pratica 16/2020").
    QString dettaglio = {};
};

// A backup case whose number the archive gives to another case, with the
// archive's case; it comes in only under a new number.
struct ConflittoNumero {
    PraticaDescritta copia;
    PraticaDescritta archivio;
    PraticaNonRipristinata::Motivo motivoSeEsclusa = PraticaNonRipristinata::Motivo::VersionePiuRecente;
    QDateTime modificaArchivio;
    QDateTime modificaCopia;
    // An archive case of the same parties under another number, in another
    // state: perhaps this case, brought in by an earlier restore and changed
    // since. The question names it.
    std::optional<PraticaDescritta> simile;
    QDateTime modificaSimile;
};

// A backup case that comes in under a new number (progressive 1, same year).
struct PraticaRinumerata {
    PraticaDescritta copia;
    qint32 numero = 0;
    qint16 anno = 0;
    QString chiave;
    // Of a case taken by its key's number (numeriDellaChiave): the
    // movements the copy holds under its key (none when it lost them).
    qint64 movimenti = -1;
    QString numeroVisualizzato() const;
};

// The row of the copy that a case of the merge is: the key it carries there
// and its number. A row whose key is not the key of its own number is taken
// under the latter (`nuovaChiave`), with the rows of the copy that carry it.
struct RigaDellaCopia {
    QString chiave; // as the copy writes it
    qint32 numero = 0;
    qint16 anno = 0;
    qint16 progressivo = 1;
    bool nuovaChiave = false;
    // A row whose number or year a disk changed, taken under its key by the
    // number its key is made of.
    bool numeroDellaChiave = false;
    // Of a row taken under a new key: the movements its row of Dati counts
    // (none when it counts none: 0, empty), those the copy holds under the
    // new key, and those it holds under the key the row carries.
    std::optional<qint64> conto{};
    qint64 letti = 0;
    qint64 sottoLaSuaChiave = 0;
};

struct ElenchiPratiche {
    QStringList daSostituire;
    QStringList daAggiungere;
    QList<ConflittoNumero> conflitti; // to ask the user about
    QList<PraticaRinumerata> daRinumerare;
    QList<PraticaNonRipristinata> nonRipristinate;
    // Every case of the backup by its key, as the user knows it ("4/2026").
    QHash<QString, QString> numeri;
    // The copy's row of each case to add or replace, by the key it comes in
    // under.
    QHash<QString, RigaDellaCopia> righe;
    // The cases whose number or year a disk changed in the copy: each with
    // the number the copy gave it (`copia`) and the number of its key, under
    // which it comes in.
    QList<PraticaRinumerata> numeriDellaChiave;
    // The damaged figures the cases that came in were emptied of
    // (SvuotaValoriDanneggiati): the case as the user knows it now, and how
    // it is named (TestoValoreSvuotato), one per case and field.
    QList<QPair<QString, QString>> valoriSvuotati;
};

// Whether the case of the copy's row `riga`, come in under `chiave`, was
// read in part: its key could not be read, or was cut short (where a disk
// zeroed it, and may have zeroed its texts with it). Such a row comes in
// under its number's key where the archive lacks the case, named, and
// never replaces the archive's case.
bool RigaLettaInParte(const RigaDellaCopia &riga, const QString &chiave);

// Whether the copy's row `riga`, taken under its number's key, carried the
// key of another number, where no movement carries either key: which of the
// two a disk changed the copy does not say (RegolaChiavi takes the key as
// changed). Such a case comes in by its number, named with the case its key
// writes.
bool ChiaveAltruiSenzaMovimenti(const RigaDellaCopia &riga);

// The keys of `righe` in their order: what is said and done of them does not
// hang on the order a hash keeps, which each session of the program draws anew.
QStringList ChiaviInOrdine(const QHash<QString, RigaDellaCopia> &righe);

// The user's answer to the question of a case under another case's number.
enum class RispostaNuovoNumero { Si, SiATutte, No, NoATutte };

// "La pratica 4/2026 (...) della copia ha lo stesso numero della pratica
// 4/2026 (...) dell'archivio, ma parti o causale diverse ... Si vuole
// ripristinare anche la pratica della copia, con il numero 7/2026?"; with a
// case of the same parties in the archive, the question names it first.
QString DomandaNuovoNumero(const ConflittoNumero &conflitto, const QString &nuovoNumero);

// Whether a case left out for this reason is something of the copy that
// could not come in (a value the archive cannot take, movements the copy
// lost, a second case under one key), rather than a case the archive already
// holds or the user kept out.
// Such a case makes the restore one done in part.
bool PersaDallaCopia(PraticaNonRipristinata::Motivo motivo);

// The lines the closing message adds after "Il ripristino è stato eseguito
// con successo": the backup's cases left out, grouped by reason (those the
// archive holds in the same state on one line), and those restored under a
// new number; empty when every case of the backup came in as it was. Past
// ten cases the counts by reason come first and the names after them.
QString ResocontoRipristino(const ElenchiPratiche &elenchi);

// Whether not one case of the copy came in (none to add, replace or renumber).
bool NessunaPraticaEntrata(const ElenchiPratiche &elenchi);

// Whether no case of the copy needed restoring: not one came in, and every
// case of it that reads is one the archive holds already (in the same state,
// a later one, under another number, or one never replaced).
bool NullaDaRipristinare(const ElenchiPratiche &elenchi);

// Whether a restore of these outcomes is one done in part: the copy was
// read in part, or a case of it could not come in (PersaDallaCopia).
bool RipristinoInParte(const QStringList &danni, const QStringList &perditePratiche, const ElenchiPratiche &elenchi);

// The closing message of a restore carried out: "Il ripristino è stato
// eseguito con successo", or "... in parte" (RipristinoInParte); when no
// case needed restoring (NullaDaRipristinare), whether or not something of
// the copy could not be read, "Il ripristino è stato eseguito: non c'era
// nessuna pratica da ripristinare, ..."; when it would be in part and not
// one case came in though some needed to, "Il ripristino non è stato
// eseguito: nessuna pratica della copia è stata ripristinata" (the restore
// is then undone), and the rest says why;
// then what of the copy could not be read (`danni`, its damaged tables, one
// sentence each; `perditePratiche`, its cases that lost rows, one line
// each), the cases left out or renumbered (ResocontoRipristino) and
// `riferimenti`, the reference figures not taken. Past ten cases named in
// all, every part gives its counts first and the names follow at the end.
// `letteDalPosto`: damage of the copy that cost no value
// (PerditeCopia::letteDalPosto), told after the verdict as such, never as
// something not restored.
QString MessaggioFinaleRipristino(const QStringList &danni, const QStringList &perditePratiche,
                                  const ElenchiPratiche &elenchi, const QString &riferimenti,
                                  const QStringList &letteDalPosto = {});

} // namespace archivio
