#pragma once
// The judge of a restore of a damaged copy, case by case against the direct
// read (mdb-export) of the sound copy. What the user expects of a restore:
// every case of the copy comes in as the sound copy holds it, or is named on
// a line of the closing message of its own; no row comes into the archive
// under a key no case of the copy carries unless the case that key writes is
// named so; "con successo" only when every case came in as it was. A case
// short of a row, or a row under no case's key, fails whatever else the
// message says (a table named for lost rows excuses no case); only a value
// that differs is excused by its field named for its table, or by its case
// named anywhere.

#include "FixtureDefinizioneJet.h"

#include "archive/restore/Ripristino.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace fixture
{

// The restore of `file` as the window runs it, answering yes to restoring
// what can be read: every box it showed, one to a line; each error box goes
// to `errori`.
inline QString RipristinaComeLaFinestra(const QString &file, QStringList &errori,
                                        const std::optional<QDateTime> &dataBackup = std::nullopt)
{
    QStringList messaggi;
    archivio::Interlocutore io;
    io.riprova = [&errori](int n, const QString &d) {
        errori << QStringLiteral("Errore #%1: %2").arg(n).arg(d);
        return false;
    };
    io.attenzione = [&messaggi](const QString &t) { messaggi << t; };
    io.informazione = [&messaggi](const QString &t) { messaggi << t; };
    io.conferma = [&messaggi](const QString &t) {
        messaggi << t;
        return true;
    };
    archivio::FonteRipristino fonte;
    fonte.file = file;
    fonte.dataBackup = dataBackup;
    archivio::UnisciSalvataggio(fonte, io);
    return messaggi.join(QLatin1Char('\n'));
}

// A row as text, by field: texts as they are, every other value as Normale
// writes it.
using RigaTesto = QHash<QString, QString>;

inline QList<RigaTesto> RigheArchivio(dao::Database &db, const QString &tabella)
{
    QList<RigaTesto> righe;
    const dao::TableDef def = db.tableDef(tabella);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabella), dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        RigaTesto r;
        for (const dao::FieldDef &f : def.fields) {
            const dao::Variant v = rs->Fields(f.name);
            r.insert(f.name, v.type() == dao::VarType::Text ? v.toString() : Normale(v));
        }
        righe << r;
    }
    return righe;
}

inline QList<RigaTesto> RigheEsportate(const TabellaEsportata &t)
{
    QList<RigaTesto> righe;
    for (const QStringList &r : t.righe) {
        RigaTesto riga;
        for (qsizetype k = 0; k < t.colonne.size(); ++k)
            riga.insert(t.colonne[k], r.value(k));
        righe << riga;
    }
    return righe;
}

// The lines of a message, whichever break the box shows.
inline QStringList LineeMessaggio(const QString &messaggio)
{
    return messaggio.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
}

// "3/2020" of a case key (number in 7 digits, year in 4, progressive in 4);
// empty when the key writes no number.
inline QString NumeroScritto(const QString &chiave)
{
    bool n = false, a = false, p = false;
    const int numero = chiave.left(7).toInt(&n);
    const int anno = chiave.mid(7, 4).toInt(&a);
    const int progressivo = chiave.mid(11, 4).toInt(&p);
    if (chiave.size() != 15 || !n || !a || !p)
        return QString();
    return progressivo > 1 ? QStringLiteral("%1/%2-%3").arg(numero).arg(anno).arg(progressivo)
                           : QStringLiteral("%1/%2").arg(numero).arg(anno);
}

// Whether a line of the message that lists something ("- ") names the case
// `numero` ("3/2020").
inline bool NominataSuUnaRiga(const QString &messaggio, const QString &numero)
{
    if (numero.isEmpty())
        return false;
    const QRegularExpression nome(
        QStringLiteral("(?<![0-9/])%1(?![0-9])").arg(QRegularExpression::escape(numero)));
    for (const QString &l : LineeMessaggio(messaggio))
        if (l.startsWith(QLatin1String("- ")) && l.contains(nome))
            return true;
    return false;
}

// Whether the message names the case anywhere.
inline bool NominataNelMessaggio(const QString &messaggio, const QString &numero)
{
    return !numero.isEmpty() &&
           messaggio.contains(QRegularExpression(
               QStringLiteral("(?<![0-9/])%1(?![0-9])").arg(QRegularExpression::escape(numero))));
}

// Whether a line of the message names field `campo` of `tabella`.
inline bool CampoNominato(const QString &messaggio, const QString &tabella, const QString &campo)
{
    const QRegularExpression nome(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(campo)));
    for (const QString &l : LineeMessaggio(messaggio))
        if (l.contains(QStringLiteral("tabella ") + tabella) && l.contains(nome))
            return true;
    return false;
}

// The fields a restore writes anew, never judged.
inline bool NonGiudicato(const QString &campo)
{
    return ScrittoDalRipristino(campo) || campo == QLatin1String("UltimaModifica");
}

struct Giudizio {
    QStringList corte;    // a case short of rows of a table, not named on a line of its own
    QStringList orfane;   // rows under a key of no case, their case not named on a line of its own
    QStringList valori;   // values other than the sound copy's, neither their case nor their field named
    QStringList tenute;   // over the archive: a case kept as the archive had it, not named on its line
    QStringList successi; // "con successo", yet a case did not come in as it was
    // Over the archive: a case of the archive replaced by the copy's, though
    // the copy's came in short of its rows, with rows more, or with a row
    // that is another case's (named or not: a case in doubt keeps the
    // archive's own).
    QStringList sostituite;
    bool vuoto() const
    {
        return corte.isEmpty() && orfane.isEmpty() && valori.isEmpty() && tenute.isEmpty() && successi.isEmpty() &&
               sostituite.isEmpty();
    }
    QStringList tutto() const { return corte + orfane + valori + tenute + successi + sostituite; }
};

// A case's rows of a table as the judge weighs them: the judged fields,
// in an order of their own.
inline QStringList Pesate(const QList<RigaTesto> &righe)
{
    QStringList p;
    for (const RigaTesto &r : righe) {
        QStringList campi;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (!NonGiudicato(it.key()))
                campi << it.key() + QLatin1Char('=') + Normale(it.value());
        campi.sort();
        p << campi.join(QLatin1Char('|'));
    }
    p.sort();
    return p;
}

// Judges the archive after a restore of a damaged copy. `sana`: the direct
// read of the sound copy by table (Dati, ScalTot, Scaglioni); `prima`: the
// archive's rows before the restore, by table (empty into an empty archive);
// `messaggio`: every box the restore showed; `nonDette`: by table, the cases
// whose rows of it a copy cannot tell from a sound case's (every band of
// theirs moved under other keys, another case's whole ladder under theirs;
// movements of another case under their key in place of as many of theirs
// lost with a page, their count holding), whose rows of it are not judged.
inline Giudizio Giudica(dao::Database &archivio, const QHash<QString, TabellaEsportata> &sana,
                        const QHash<QString, QList<RigaTesto>> &prima, const QString &messaggio,
                        const QHash<QString, QSet<QString>> &nonDette = {})
{
    Giudizio g;
    const QString chiave = QStringLiteral("Chiave");
    const QString dati = QStringLiteral("Dati");
    const bool successo = messaggio.contains(QStringLiteral("con successo"));
    // By table and key: the sound rows, those in the archive now and before.
    QHash<QString, QHash<QString, QList<RigaTesto>>> sane, entrate, vecchie;
    for (auto t = sana.cbegin(); t != sana.cend(); ++t) {
        for (const RigaTesto &r : RigheEsportate(*t))
            sane[t.key()][r.value(chiave)] << r;
        for (const RigaTesto &r : RigheArchivio(archivio, t.key()))
            entrate[t.key()][r.value(chiave)] << r;
        for (const RigaTesto &r : prima.value(t.key()))
            vecchie[t.key()][r.value(chiave)] << r;
    }
    const QHash<QString, QList<RigaTesto>> &casiSani = sane[dati];
    const QHash<QString, QList<RigaTesto>> &casiPrima = vecchie[dati];
    QSet<QString> diverse; // cases that did not come in as the sound copy holds them
    // Over the archive: the cases the archive kept as it had them, though
    // the copy holds them in a later state (their last change the archive's).
    QSet<QString> tenute;
    for (auto it = casiSani.cbegin(); it != casiSani.cend(); ++it) {
        const QList<RigaTesto> ora = entrate[dati].value(it.key()), allora = casiPrima.value(it.key());
        const QString u = QStringLiteral("UltimaModifica");
        if (ora.size() == 1 && allora.size() == 1 && ora[0].value(u) == allora[0].value(u) &&
            Normale(ora[0].value(u)) != Normale(it->first().value(u)))
            tenute.insert(it.key());
    }
    // The cases of the copy of which no row came in and that no line
    // names (over the archive: kept as the archive had them): a copy that
    // lost every row of a case keeps no number of it. They pass only where
    // the Dati line counts exactly as many cases of which no row could be
    // read. A count with none such is the copy's own count of its lost
    // rows, a witness a disk can raise, as the line's "N pratiche su M".
    QSet<QString> senzaNumero;
    for (auto it = casiSani.cbegin(); it != casiSani.cend(); ++it) {
        if (NominataNelMessaggio(messaggio, NumeroScritto(it.key())))
            continue;
        bool nessuna = tenute.contains(it.key());
        if (!nessuna && casiPrima.value(it.key()).isEmpty()) {
            nessuna = true;
            for (auto t = sana.cbegin(); t != sana.cend() && nessuna; ++t)
                nessuna = entrate[t.key()].value(it.key()).isEmpty();
        }
        if (nessuna)
            senzaNumero.insert(it.key());
    }
    qsizetype contate = 0;
    {
        static const QRegularExpression conto(
            QStringLiteral("la tabella Dati è danneggiata: [^\\n\\r]*, e di (una|[0-9.]+) di esse nessuna riga si è "
                           "potuta leggere: la copia non ne conserva il numero"));
        for (auto m = conto.globalMatch(messaggio); m.hasNext();) {
            const QString n = m.next().captured(1);
            contate = n == QLatin1String("una") ? 1 : QString(n).remove(QLatin1Char('.')).toLongLong();
        }
    }
    const bool senzaNumeroContate = contate == senzaNumero.size();
    if (!senzaNumeroContate && !senzaNumero.isEmpty()) {
        QStringList numeri;
        for (const QString &k : std::as_const(senzaNumero))
            numeri << NumeroScritto(k);
        numeri.sort();
        g.corte << QStringLiteral("the Dati line counts %1 cases of which no row could be read, yet %2 came in with "
                                  "no row of the copy's and are named nowhere%3")
                       .arg(contate)
                       .arg(senzaNumero.size())
                       .arg(numeri.isEmpty() ? QString() : QStringLiteral(": ") + numeri.join(QLatin1Char(' ')));
    }
    const auto taciuta = [&](const QString &k) { return senzaNumeroContate && senzaNumero.contains(k); };
    for (const QString &k : std::as_const(tenute)) {
        diverse.insert(k);
        QStringList cambiate;
        for (auto t = sana.cbegin(); t != sana.cend(); ++t)
            if (Pesate(entrate[t.key()].value(k)) != Pesate(vecchie[t.key()].value(k)))
                cambiate << t.key();
        if (!NominataSuUnaRiga(messaggio, NumeroScritto(k)) && !taciuta(k))
            g.tenute << QStringLiteral("case %1 kept as the archive had it, unnamed on a line of its own")
                            .arg(NumeroScritto(k));
        if (!cambiate.isEmpty())
            g.orfane << QStringLiteral("case %1 kept as the archive had it, yet its rows of %2 changed")
                            .arg(NumeroScritto(k), cambiate.join(QStringLiteral(", ")));
    }
    for (auto t = sana.cbegin(); t != sana.cend(); ++t) {
        const QString &tabella = t.key();
        QSet<QString> chiavi(casiSani.keyBegin(), casiSani.keyEnd());
        for (auto it = entrate[tabella].cbegin(); it != entrate[tabella].cend(); ++it)
            chiavi.insert(it.key());
        for (const QString &k : std::as_const(chiavi)) {
            if (tenute.contains(k))
                continue;
            if (nonDette.value(tabella).contains(k))
                continue;
            const QList<RigaTesto> righeSane = sane[tabella].value(k);
            const QList<RigaTesto> righeEntrate = entrate[tabella].value(k);
            const QString numero = NumeroScritto(k);
            if (!casiSani.contains(k)) {
                // A case of the archive the copy does not hold keeps its
                // rows, and so does a closed case of the archive (its rows
                // under its key, no case of Dati's).
                if ((casiPrima.contains(k) || !vecchie[tabella].value(k).isEmpty()) &&
                    Pesate(righeEntrate) == Pesate(vecchie[tabella].value(k)))
                    continue;
                for (const RigaTesto &r : righeEntrate) {
                    // A row of Dati is named by its key or by its number.
                    const QString suo = tabella == dati
                                            ? QStringLiteral("%1/%2")
                                                  .arg(qint64(r.value(QStringLiteral("Numero")).toDouble()))
                                                  .arg(qint64(r.value(QStringLiteral("Anno")).toDouble()))
                                            : QString();
                    if (!NominataSuUnaRiga(messaggio, numero) && !NominataSuUnaRiga(messaggio, suo))
                        g.orfane << QStringLiteral("%1: a row under key \"%2\" (%3), no case's of the copy, unnamed")
                                        .arg(tabella, k, numero.isEmpty() ? suo : numero);
                }
                if (!righeEntrate.isEmpty())
                    diverse.insert(k);
                continue;
            }
            // Each row that came in paired with the sound row it is: the one
            // that differs in fewest fields.
            QList<RigaTesto> restanti = righeSane;
            qsizetype inPiu = 0;
            qsizetype altrui = 0; // rows that are, field by field, another case's
            const auto diUnAltra = [&](const RigaTesto &r) {
                if (tabella == dati)
                    return false;
                for (auto a = sane[tabella].cbegin(); a != sane[tabella].cend(); ++a) {
                    if (a.key() == k)
                        continue;
                    for (const RigaTesto &s : *a) {
                        bool uguale = true;
                        for (auto c = s.cbegin(); c != s.cend() && uguale; ++c)
                            uguale = c.key() == chiave || NonGiudicato(c.key()) || Normale(r.value(c.key())) == Normale(c.value());
                        if (uguale)
                            return true;
                    }
                }
                return false;
            };
            for (const RigaTesto &r : righeEntrate) {
                qsizetype migliore = -1;
                QStringList scarto;
                for (qsizetype i = 0; i < restanti.size(); ++i) {
                    QStringList d;
                    for (auto c = restanti[i].cbegin(); c != restanti[i].cend(); ++c)
                        if (!NonGiudicato(c.key()) && Normale(r.value(c.key())) != Normale(c.value()))
                            d << QStringLiteral("%1=%2 (%3)").arg(c.key(), r.value(c.key()), c.value());
                    if (migliore < 0 || d.size() < scarto.size()) {
                        migliore = i;
                        scarto = d;
                    }
                }
                if (migliore < 0) {
                    ++inPiu;
                    continue;
                }
                restanti.removeAt(migliore);
                if (scarto.isEmpty())
                    continue;
                diverse.insert(k);
                altrui += diUnAltra(r);
                QStringList nonNominati;
                for (const QString &s : std::as_const(scarto))
                    if (!CampoNominato(messaggio, tabella, s.section(QLatin1Char('='), 0, 0)))
                        nonNominati << s;
                if (!nonNominati.isEmpty() && !NominataNelMessaggio(messaggio, numero))
                    g.valori << QStringLiteral("%1 of %2: %3").arg(tabella, numero, nonNominati.join(QStringLiteral(", ")));
            }
            if (!casiPrima.value(k).isEmpty() && (!restanti.isEmpty() || inPiu > 0 || altrui > 0))
                g.sostituite << QStringLiteral("%1: case %2 of the archive replaced by the copy's, which came in with %3")
                                    .arg(tabella, numero,
                                         altrui > 0          ? QStringLiteral("a row of another case")
                                         : !restanti.isEmpty() ? QStringLiteral("%1 of its %2 rows")
                                                                   .arg(righeSane.size() - restanti.size())
                                                                   .arg(righeSane.size())
                                                             : QStringLiteral("%1 rows more").arg(inPiu));
            if (restanti.isEmpty() && inPiu == 0)
                continue;
            diverse.insert(k);
            if (NominataSuUnaRiga(messaggio, numero))
                continue;
            if (!restanti.isEmpty() && !taciuta(k))
                g.corte << QStringLiteral("%1: case %2 has %3 of its %4 rows, unnamed on a line of its own")
                               .arg(tabella, numero)
                               .arg(righeSane.size() - restanti.size())
                               .arg(righeSane.size());
            if (inPiu > 0)
                g.orfane << QStringLiteral("%1: case %2 has %3 rows more than the copy gives it, unnamed")
                                .arg(tabella, numero)
                                .arg(inPiu);
        }
    }
    if (successo && !diverse.isEmpty()) {
        QStringList numeri;
        for (const QString &k : std::as_const(diverse))
            numeri << (NumeroScritto(k).isEmpty() ? QStringLiteral("\"%1\"").arg(k) : NumeroScritto(k));
        numeri.sort();
        g.successi << QStringLiteral("\"con successo\", yet %1 did not come in as the copy holds them")
                          .arg(numeri.join(QStringLiteral(", ")));
    }
    return g;
}

// The tables of the cases (Dati, ScalTot, Scaglioni) of `db` as a direct
// read gives them: the sound copy a restore of a copy of `db` is judged by.
inline QHash<QString, TabellaEsportata> LetturaDellArchivio(dao::Database &db)
{
    QHash<QString, TabellaEsportata> t;
    for (const char *nome : {"Dati", "ScalTot", "Scaglioni"}) {
        TabellaEsportata e;
        for (const dao::FieldDef &f : db.tableDef(QLatin1String(nome)).fields)
            e.colonne << f.name;
        for (const RigaTesto &r : RigheArchivio(db, QLatin1String(nome))) {
            QStringList riga;
            for (const QString &c : std::as_const(e.colonne))
                riga << r.value(c);
            e.righe << riga;
        }
        t.insert(QLatin1String(nome), e);
    }
    return t;
}

// The archive's rows of the tables judged, before a restore over it.
inline QHash<QString, QList<RigaTesto>> RigheDellArchivio(dao::Database &db, const QStringList &tabelle)
{
    QHash<QString, QList<RigaTesto>> righe;
    for (const QString &t : tabelle)
        righe.insert(t, RigheArchivio(db, t));
    return righe;
}

} // namespace fixture
