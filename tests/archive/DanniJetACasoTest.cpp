// Copies of the Windows program damaged at random from a fixed seed in
// several places at once, the way an old disk damages a file that carries
// no check of its pages: in a table's definition a column's type, its fixed
// flag, its length, its place among the fixed columns, its number among the
// variable ones, its bit in the mask of nulls; in the pages a page's count
// of rows, a row's place in its page's list, a case's key, number, year or
// count of movements, a whole page lost; at the edges as often as between
// them (the first and the last column, page and row of a table). Each copy,
// Jet 3 or Jet 4, is restored as the restore window restores it, into an
// empty archive or over one holding the same cases in an earlier state, and
// judged against the direct read (mdb-export) of the sound copy:
// - every value that comes in is one the sound copy holds in that case,
//   unless the closing message names the case or the field;
// - no case of the copy is left out unnamed;
// - "con successo" only when every case came in as the sound copy holds it;
// - no error box, no bare engine message.
// The search reads a copy by the same road as the restore, and is left out:
// each run is one read of the copy and one merge.

#include "FixtureDefinizioneJet.h"

#include "archive/restore/Ripristino.h"
#include "common/core/LimitiCampi.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <iostream>

using fixture::CopiaJet;
using fixture::Normale;
using fixture::TabellaEsportata;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 12;
constexpr int kMovimenti = 4;
constexpr int kCorse = 60;
constexpr quint32 kSeme = 8031;

// The tables whose values are judged; the definitions of the other two a
// restore reads are damaged as well.
const char *const kTabelle[] = {"Dati", "ScalTot", "Scaglioni"};
const char *const kDefinizioni[] = {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni", "Preferenze"};

enum Danno {
    Tipo,
    Fissa,
    Lunghezza,
    PostoFisso,
    NumeroVariabile,
    BitNulli,
    ContoPagina,
    PostoRiga,
    Chiave,
    Numero,
    Anno,
    Movimenti,
    PaginaPersa,
    Segno,
    ChiaveBanda,
    kDanni
};

const char *const kNomiDanni[] = {"tipo",
                                  "fissa",
                                  "lunghezza",
                                  "posto fisso",
                                  "numero variabile",
                                  "bit dei nulli",
                                  "conto della pagina",
                                  "posto di una riga",
                                  "chiave",
                                  "numero",
                                  "anno",
                                  "movimenti",
                                  "pagina persa",
                                  "segno"};

// A row of a data page of the sound copy: where it lies.
struct Riga {
    qint64 pagina;
    int indice;
    qint64 inizio, fine; // in the file
};

// What a sound copy holds, read once: its bytes, its direct read, the rows
// of its tables.
struct CopiaSana {
    Versione versione;
    QByteArray byte;
    QHash<QString, TabellaEsportata> diretta;
    QHash<QString, QList<Riga>> righe;
};

QList<Riga> righeDellaTabella(const CopiaJet &c, const QString &tabella)
{
    QList<Riga> r;
    const int testa = c.f.contoPagina + 2;
    for (const fixture::PaginaJet &p : c.pagine(tabella)) {
        const qint64 base = p.pagina * c.f.dimensione;
        for (int i = 0; i < p.righe; ++i) {
            const int inizio = c.leggi16(base + testa + 2 * i) & 0x1FFF;
            const int fine = i == 0 ? c.f.dimensione : (c.leggi16(base + testa + 2 * (i - 1)) & 0x1FFF);
            r << Riga{p.pagina, i, base + inizio, base + fine};
        }
    }
    return r;
}

// The rows of a table of the archive: every value as Normale writes it, the
// texts as they are.
QList<QHash<QString, QString>> righeArchivio(dao::Database &db, const QString &tabella)
{
    QList<QHash<QString, QString>> righe;
    const dao::TableDef def = db.tableDef(tabella);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabella), dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        QHash<QString, QString> r;
        for (const dao::FieldDef &f : def.fields) {
            const dao::Variant v = rs->Fields(f.name);
            r.insert(f.name, v.type() == dao::VarType::Text ? v.toString() : Normale(v));
        }
        righe << r;
    }
    return righe;
}

class DanniJetACaso : public fixture::CopieDanneggiate
{
  protected:
    CopiaSana sana(Versione v)
    {
        CopiaSana s;
        s.versione = v;
        const QString base = dir.file(v == Versione::Jet3 ? QStringLiteral("sana3") : QStringLiteral("sana4"));
        const QString copia = scriviCopiaJet(base, v, kPratiche, kMovimenti);
        s.byte = fixture::leggi(copia);
        const CopiaJet c(v, s.byte);
        for (const char *t : kTabelle) {
            const QString tabella = QLatin1String(t);
            s.diretta.insert(tabella, fixture::Esporta(copia, tabella));
            s.righe.insert(tabella, righeDellaTabella(c, tabella));
        }
        return s;
    }

    // One damage of kind `d`, drawn with `caso`, written into `c`; what it
    // was, in words.
    QString danneggia(CopiaJet &c, const CopiaSana &s, int d, QRandomGenerator &caso)
    {
        const auto aCaso = [&caso](qsizetype n) { return int(caso.bounded(int(n))); };
        // The edges as often as the rest: the first, the last, or any.
        const auto quale = [&](qsizetype n) {
            const int scelta = aCaso(3);
            return scelta == 0 ? 0 : scelta == 1 ? int(n) - 1 : aCaso(n);
        };
        const QString tabella = QLatin1String(d <= BitNulli ? kDefinizioni[aCaso(std::size(kDefinizioni))]
                                                            : kTabelle[aCaso(std::size(kTabelle))]);
        const auto campi = DefinizioneTabella(tabella).fields;
        // Places found in the sound copy: a damage does not move the next.
        const CopiaJet sana(s.versione, s.byte);
        const auto flip16 = [&](qint64 dove, int bit) { c.scrivi16(dove, c.leggi16(dove) ^ (1 << bit)); };
        if (d <= BitNulli) {
            const dao::FieldDef &campo = campi[quale(campi.size())];
            const qint64 voce = sana.voce(tabella, campo.name);
            QString cosa = QStringLiteral("%1 di %2.%3").arg(QLatin1String(kNomiDanni[d]), tabella, campo.name);
            int bit = 0;
            switch (d) {
            case Tipo:
                bit = aCaso(5);
                c.byte[voce] = char(c.byte[voce] ^ (1 << bit));
                break;
            case Fissa:
                c.byte[voce + c.f.opzioni] = char(c.byte[voce + c.f.opzioni] ^ 0x01);
                break;
            case Lunghezza:
                bit = aCaso(9);
                flip16(voce + c.f.lunghezza, bit);
                break;
            case PostoFisso:
                bit = aCaso(9);
                flip16(voce + c.f.fisso, bit);
                break;
            case NumeroVariabile:
                bit = aCaso(5);
                flip16(voce + c.f.variabile, bit);
                break;
            case BitNulli:
                bit = aCaso(7);
                flip16(voce + c.f.numero, bit);
                break;
            }
            return cosa + QStringLiteral(" bit %1").arg(bit);
        }
        const QList<fixture::PaginaJet> pagine = sana.pagine(tabella);
        const QList<Riga> &righe = s.righe.value(tabella);
        switch (d) {
        case ContoPagina: {
            const fixture::PaginaJet p = pagine[quale(pagine.size())];
            const int bit = aCaso(2) == 0 ? 15 : aCaso(16);
            flip16(c.contoPagina(p.pagina), bit);
            return QStringLiteral("conto della pagina %1 di %2 bit %3").arg(p.pagina).arg(tabella).arg(bit);
        }
        case PostoRiga: {
            const Riga r = righe[quale(righe.size())];
            // Half of them past the end of the page (a high bit of the place).
            const int bit = aCaso(2) == 0 ? (c.f.jet3 ? 11 + aCaso(2) : 12) : aCaso(13);
            flip16(r.pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * r.indice, bit);
            return QStringLiteral("posto della riga %1 della pagina %2 di %3 bit %4")
                .arg(r.indice)
                .arg(r.pagina)
                .arg(tabella)
                .arg(bit);
        }
        case Chiave:
        case ChiaveBanda: {
            // A character of the key, where the row holds it: of a case, of
            // a movement or of a band. A band carries no count that would
            // tell its case lost one: its key is turned into no case's (a
            // digit into no digit), which the restore names by its place.
            const QString dove = d == ChiaveBanda ? QStringLiteral("Scaglioni") : tabella;
            const bool banda = dove == QLatin1String("Scaglioni");
            const QList<Riga> &righeChiave = s.righe.value(dove);
            const Riga r = righeChiave[quale(righeChiave.size())];
            const QByteArray riga = c.byte.mid(r.inizio, r.fine - r.inizio);
            for (int n = 1; n <= kPratiche; ++n) {
                const QByteArray chiave = c.f.nome(ChiavePratica(n, 2020, 1));
                const qsizetype in = riga.indexOf(chiave);
                if (in < 0)
                    continue;
                const qint64 lettera = r.inizio + in + (c.f.jet3 ? 1 : 2) * aCaso(15);
                const int bit = banda ? 4 + aCaso(3) : aCaso(6);
                c.byte[lettera] = char(c.byte[lettera] ^ (1 << bit));
                return QStringLiteral("chiave della pratica %1 in %2 bit %3").arg(n).arg(dove).arg(bit);
            }
            return QString();
        }
        case Segno: {
            // The sign bit of a figure in single or double precision that no
            // box takes below 0 (a rate, a capital; not a movement's amount,
            // which a payment keeps below 0), of a row where it is not 0:
            // its highest byte's highest bit, which makes it its negative.
            // (A Currency's sign bit makes a figure past every limit, as
            // other damages do.)
            QList<dao::FieldDef> figure;
            for (const dao::FieldDef &f : campi)
                if (const auto box = limiti::CasellaCampo(tabella, f.name);
                    box && box->genere != limiti::GenereCasella::Data && box->limiti.minimum >= 0 &&
                    (f.type == dao::JetType::Single || f.type == dao::JetType::Double))
                    figure << f;
            if (figure.isEmpty())
                return QString();
            for (int prova = 0; prova < 8; ++prova) {
                const dao::FieldDef &campo = figure[aCaso(figure.size())];
                const Riga r = righe[quale(righe.size())];
                const qint64 voce = sana.voce(tabella, campo.name);
                const qint64 inizio = r.inizio + (c.f.jet3 ? 1 : 2) + sana.leggi16(voce + c.f.fisso);
                const int lunghezza = sana.leggi16(voce + c.f.lunghezza);
                if (c.byte.mid(inizio, lunghezza).count('\0') == lunghezza)
                    continue;
                c.byte[inizio + lunghezza - 1] = char(c.byte[inizio + lunghezza - 1] ^ 0x80);
                return QStringLiteral("segno di %1.%2 nella riga %3 della pagina %4")
                    .arg(tabella, campo.name)
                    .arg(r.indice)
                    .arg(r.pagina);
            }
            return QString();
        }
        case Numero:
        case Anno:
        case Movimenti: {
            const QList<Riga> &pratiche = s.righe.value(QStringLiteral("Dati"));
            const Riga r = pratiche[quale(pratiche.size())];
            const QString campo = QLatin1String(d == Numero ? "Numero" : d == Anno ? "Anno" : "Movimenti");
            const qint64 voce = sana.voce(QStringLiteral("Dati"), campo);
            const qint64 dove = r.inizio + (c.f.jet3 ? 1 : 2) + sana.leggi16(voce + c.f.fisso);
            const int bit = aCaso(16);
            flip16(dove, bit);
            return QStringLiteral("%1 della riga %2 della pagina %3 di Dati bit %4").arg(campo).arg(r.indice).arg(r.pagina).arg(bit);
        }
        case PaginaPersa: {
            const fixture::PaginaJet p = pagine[quale(pagine.size())];
            c.byte.replace(p.pagina * c.f.dimensione, c.f.dimensione, QByteArray(c.f.dimensione, '\0'));
            return QStringLiteral("pagina %1 di %2 persa").arg(p.pagina).arg(tabella);
        }
        }
        return QString();
    }

    // The restore, as the window runs it, answering yes to restoring what
    // can be read: every message it showed, and every error box.
    QString ripristina(const QString &file)
    {
        QStringList messaggi;
        archivio::Interlocutore io;
        io.riprova = [this](int n, const QString &d) {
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
        archivio::UnisciSalvataggio(fonte, io);
        return messaggi.join(QLatin1Char('\n'));
    }
};

// Whether `messaggio` names the case of key `chiave` (its number, of any
// year, or its key) or, with `riga`, the number and year the row holds.
bool nominata(const QString &messaggio, const QString &chiave, const QHash<QString, QString> &riga = {})
{
    const auto numero = [&](const QString &n) {
        bool ok = false;
        const long v = long(n.toDouble(&ok));
        return ok && messaggio.contains(QRegularExpression(QStringLiteral("(?<![0-9])%1/[0-9]").arg(v)));
    };
    if (messaggio.contains(chiave))
        return true;
    if (chiave.size() == 15 && numero(chiave.left(7)))
        return true;
    return !riga.isEmpty() && numero(riga.value(QStringLiteral("Numero")));
}

// The keys of the cases whose row of Dati the direct read (mdb-export) of
// the damaged copy `file` gives as the sound copy holds it.
QStringList praticheIntere(const QString &file, const CopiaSana &s)
{
    const TabellaEsportata &sane = s.diretta.value(QStringLiteral("Dati"));
    const TabellaEsportata lette = fixture::Esporta(file, QStringLiteral("Dati"));
    if (lette.colonne != sane.colonne)
        return {};
    const qsizetype chiave = sane.colonne.indexOf(QStringLiteral("Chiave"));
    QStringList intere;
    for (const QStringList &r : lette.righe)
        for (const QStringList &sana : sane.righe) {
            bool uguale = r.size() == sana.size();
            for (qsizetype k = 0; uguale && k < r.size(); ++k)
                uguale = Normale(r[k]) == Normale(sana[k]);
            if (uguale)
                intere << r.value(chiave);
        }
    return intere;
}

// A count of movements of 0 is the program's own "no count kept" (an
// earlier release kept none): a count a bit turned to 0 says nothing
// wrong of the case, and no restore can tell it from such a copy.
bool senzaConto(const QString &campo, const QHash<QString, QString> &riga)
{
    return campo == QLatin1String("Movimenti") && Normale(riga.value(campo)) == Normale(QStringLiteral("0"));
}

// Whether a line of `messaggio` names field `campo` of `tabella`.
bool campoNominato(const QString &messaggio, const QString &tabella, const QString &campo)
{
    const QRegularExpression nome(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(campo)));
    for (const QString &riga : messaggio.split(QLatin1Char('\n')))
        if (riga.contains(QStringLiteral("tabella ") + tabella) && riga.contains(nome))
            return true;
    return false;
}

// Whether `messaggio` says the table lost rows it cannot name one by one.
bool righePerse(const QString &messaggio, const QString &tabella)
{
    for (const QString &riga : messaggio.split(QLatin1Char('\n')))
        if (riga.contains(QStringLiteral("tabella %1 è danneggiata").arg(tabella)) &&
            (riga.contains(QStringLiteral("non si possono leggere")) || riga.contains(QStringLiteral("non si può leggere")) ||
             riga.contains(QStringLiteral("nessuna"))))
            return true;
    return false;
}

} // namespace

TEST_F(DanniJetACaso, PiuDanniInUnaCopiaJet)
{
    QElapsedTimer tempo;
    tempo.start();
    const CopiaSana sane[] = {sana(Versione::Jet3), sana(Versione::Jet4)};
    const fixture::SpazioInMemoria memoria;
    QRandomGenerator caso(kSeme);
    const QString file = memoria.file(QStringLiteral("copia.mdb"));
    QSet<int> provati;
    QStringList valori, lasciate, successi, motori, rifiuti;
    int rifiutate = 0;
    for (int corsa = 0; corsa < kCorse; ++corsa) {
        const CopiaSana &s = sane[corsa % 2];
        const bool sopra = corsa % 4 >= 2; // over an archive holding the same cases, older
        CopiaJet c(s.versione, s.byte);
        QStringList danni;
        const int quanti = 2 + int(caso.bounded(3));
        for (int k = 0; k < quanti; ++k) {
            const int d = int(caso.bounded(int(kDanni)));
            provati.insert(d);
            danni << danneggia(c, s, d, caso);
        }
        const QString nome = QStringLiteral("#%1 %2%3 [%4]")
                                 .arg(corsa)
                                 .arg(c.f.jet3 ? QStringLiteral("Jet3") : QStringLiteral("Jet4"))
                                 .arg(sopra ? QStringLiteral(" sopra") : QString())
                                 .arg(danni.join(QStringLiteral("; ")));
        fixture::scrivi(file, c.byte);

        svuotaArchivio();
        if (sopra) {
            inserisciPratiche(*dbArchivio, kPratiche, kMovimenti);
            dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
        }
        errori.clear();
        const QString messaggio = ripristina(file);
        for (const QString &e : std::as_const(errori))
            motori << nome + QStringLiteral(": ") + e;
        for (const char *motore : {"Errore #", "SQL", "sqlite", "no such", "constraint", "disk image"})
            if (messaggio.contains(QLatin1String(motore), Qt::CaseInsensitive))
                motori << nome + QStringLiteral(": ") + messaggio;
        if (messaggio.contains(QStringLiteral("Il ripristino non è stato eseguito"))) {
            ++rifiutate;
            // Refused, or nothing taken: only when no case can be read, or
            // every case that can is named. A case the direct read of the
            // damaged copy gives whole can be read.
            QStringList intere;
            for (const QString &k : praticheIntere(file, s))
                if (!nominata(messaggio, k))
                    intere << k;
            if (!intere.isEmpty())
                rifiuti << nome +
                               QStringLiteral(": the direct read gives %1 whole: ")
                                   .arg(intere.join(QLatin1Char(' '))) +
                               messaggio;
            continue;
        }
        const bool successo = messaggio.contains(QStringLiteral("con successo"));
        // The run's messages, shortened, beside each of its failures.
        const QString inBreve = QStringLiteral("\n    (") +
                                QString(messaggio).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(400) +
                                QLatin1Char(')');

        // Every row that came in against the sound rows of its case.
        QStringList diversi;
        QHash<QString, QHash<QString, QString>> praticheSane;
        for (const QStringList &r : s.diretta.value(QStringLiteral("Dati")).righe) {
            QHash<QString, QString> riga;
            const QStringList &colonne = s.diretta.value(QStringLiteral("Dati")).colonne;
            for (qsizetype k = 0; k < colonne.size(); ++k)
                riga.insert(colonne[k], r.value(k));
            praticheSane.insert(riga.value(QStringLiteral("Chiave")), riga);
        }
        for (const char *t : kTabelle) {
            const QString tabella = QLatin1String(t);
            const TabellaEsportata &diretta = s.diretta.value(tabella);
            // The sound rows of each case.
            QHash<QString, QList<QHash<QString, QString>>> perPratica;
            for (const QStringList &r : diretta.righe) {
                QHash<QString, QString> riga;
                for (qsizetype k = 0; k < diretta.colonne.size(); ++k)
                    riga.insert(diretta.colonne[k], r.value(k));
                perPratica[riga.value(QStringLiteral("Chiave"))] << riga;
            }
            QHash<QString, int> entrate;
            for (const QHash<QString, QString> &r : righeArchivio(*dbArchivio, tabella)) {
                const QString chiave = r.value(QStringLiteral("Chiave"));
                ++entrate[chiave];
                QList<QHash<QString, QString>> &sani = perPratica[chiave];
                // The sound row it is: the one that differs in fewest fields.
                qsizetype migliore = -1;
                QStringList scarto;
                for (qsizetype k = 0; k < sani.size(); ++k) {
                    QStringList d;
                    for (auto it = sani[k].cbegin(); it != sani[k].cend(); ++it)
                        if (!fixture::ScrittoDalRipristino(it.key()) && it.key() != QLatin1String("UltimaModifica") &&
                            Normale(r.value(it.key())) != Normale(it.value()) &&
                            !campoNominato(messaggio, tabella, it.key()) && !senzaConto(it.key(), r))
                            d << QStringLiteral("%1=%2 (%3)").arg(it.key(), r.value(it.key()), it.value());
                    if (migliore < 0 || d.size() < scarto.size()) {
                        migliore = k;
                        scarto = d;
                    }
                }
                if (migliore < 0) {
                    if (!nominata(messaggio, chiave, tabella == QLatin1String("Dati") ? r : QHash<QString, QString>{}))
                        diversi << QStringLiteral("%1: a row of no case of the copy, key %2").arg(tabella, chiave);
                    continue;
                }
                if (!scarto.isEmpty() && !nominata(messaggio, chiave))
                    diversi << QStringLiteral("%1 of %2: %3").arg(tabella, chiave, scarto.join(QStringLiteral(", ")));
                sani.removeAt(migliore);
            }
            // Every case of the copy whose rows did not all come in, named,
            // or its table named for rows it lost.
            for (auto it = perPratica.cbegin(); it != perPratica.cend(); ++it) {
                if (it.value().isEmpty() || nominata(messaggio, it.key()) || righePerse(messaggio, tabella) ||
                    (tabella != QLatin1String("Dati") && righePerse(messaggio, QStringLiteral("Dati"))))
                    continue;
                // Over the archive, a case the copy does not replace keeps
                // the archive's rows, which are the same, and they are
                // counted above: a case replaced without rows it had is not.
                lasciate << nome + QStringLiteral(": %1 of case %2 not in, unnamed (%3 of %4)")
                                       .arg(tabella, it.key())
                                       .arg(it.value().size())
                                       .arg(it.value().size() + entrate.value(it.key())) +
                                inBreve;
            }
        }
        // Over the archive: a case the copy holds newer and that kept the
        // archive's state, named.
        if (sopra)
            for (const QHash<QString, QString> &r : righeArchivio(*dbArchivio, QStringLiteral("Dati"))) {
                const QString chiave = r.value(QStringLiteral("Chiave"));
                if (praticheSane.contains(chiave) &&
                    r.value(QStringLiteral("UltimaModifica")) !=
                        Normale(praticheSane[chiave].value(QStringLiteral("UltimaModifica"))) &&
                    !nominata(messaggio, chiave) && !righePerse(messaggio, QStringLiteral("Dati")))
                    lasciate << nome + QStringLiteral(": case %1 kept the archive's state, unnamed").arg(chiave) + inBreve;
            }
        for (const QString &d : std::as_const(diversi))
            valori << nome + QStringLiteral(": ") + d + inBreve;
        if (successo && (!diversi.isEmpty() || messaggio.contains(QStringLiteral("non si"))))
            successi << nome + QStringLiteral(": ") + messaggio;
        if (successo) {
            // Nothing lost: every sound row in.
            for (const char *t : kTabelle)
                if (fixture::Conta(*dbArchivio, QLatin1String(t)) != s.diretta.value(QLatin1String(t)).righe.size())
                    successi << nome + QStringLiteral(": %1 has %2 rows, the copy %3")
                                           .arg(QLatin1String(t))
                                           .arg(fixture::Conta(*dbArchivio, QLatin1String(t)))
                                           .arg(s.diretta.value(QLatin1String(t)).righe.size());
        }
    }
    const auto elenco = [](const QStringList &l) {
        return (QStringLiteral("%1 failing:\n").arg(l.size()) + l.mid(0, 30).join(QLatin1Char('\n'))).toStdString();
    };
    for (int d = 0; d < kDanni; ++d)
        EXPECT_TRUE(provati.contains(d)) << kNomiDanni[d];
    EXPECT_TRUE(motori.isEmpty()) << elenco(motori);
    EXPECT_TRUE(rifiuti.isEmpty()) << elenco(rifiuti);
    EXPECT_TRUE(valori.isEmpty()) << elenco(valori);
    EXPECT_TRUE(lasciate.isEmpty()) << elenco(lasciate);
    EXPECT_TRUE(successi.isEmpty()) << elenco(successi);
    // Most copies can be read in part: a run that refuses them all judges nothing.
    EXPECT_LT(rifiutate, kCorse / 2);
    std::cout << kCorse << " runs in " << tempo.elapsed() << " ms, " << rifiutate << " refused\n";
}
