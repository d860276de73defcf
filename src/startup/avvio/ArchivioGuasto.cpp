#include "startup/avvio/ArchivioGuasto.h"
#include "startup/avvio/EsitoRecuperoConservato.h"

#include "startup/avvio/ChiaviCondivise.h"
#include "startup/registro/PerditePratiche.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValoriDanneggiati.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/FileCheck.h"
#include "platform/sys/FilePrivati.h"
#include "startup/avvio/FileProvvisorio.h"
#include "startup/schema/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace
{

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

DiagnosiArchivio diagnosi(GuastoArchivio g, const QString &percorso, const QString &descrizione, bool recuperabile = false)
{
    DiagnosiArchivio d;
    d.guasto = g;
    d.percorso = percorso;
    d.descrizione = descrizione;
    d.recuperabile = recuperabile;
    // A fault of the file a link in the archive's place points to: every
    // remedy but leaving makes its new archive here and sets the link aside,
    // and the file there, outside the data folder, stays as it is.
    const QFileInfo info(percorso);
    const bool rimediQui = g != GuastoArchivio::Nessuno && g != GuastoArchivio::SolaLettura &&
                           g != GuastoArchivio::Collegamento;
    if (rimediQui && info.isSymLink() && info.exists())
        d.descrizione += QStringLiteral(" Al posto dell'archivio %1, che il programma non modifica: un nuovo "
                                        "archivio si crea nella cartella dei dati, e il collegamento si conserva "
                                        "con un altro nome.")
                             .arg(sys::cosaStaAlPosto(percorso));
    return d;
}

// What the check of the pages says, and the tables of a file that reads.
DiagnosiArchivio leggiTabelle(const QString &percorso, const QString &chiave, bool cifrato)
{
    try {
        auto db = dao::Database::open(percorso, chiave, true);
        const bool pratiche = ContieneTabellePratiche(*db);
        db->close();
        if (!pratiche)
            return diagnosi(GuastoArchivio::NonArchivio, percorso,
                            QStringLiteral("Il file \"%1\" non è un archivio delle pratiche di questo programma: non "
                                           "contiene le tabelle delle pratiche. Non è stato modificato.")
                                .arg(nativo(percorso)));
        if (!cifrato)
            return diagnosi(GuastoArchivio::NonCifrato, percorso,
                            QStringLiteral("L'archivio \"%1\" non è cifrato: chiunque legga il file vede le "
                                           "pratiche. Il programma lo usa solo dopo averlo cifrato con la chiave "
                                           "dell'archivio.")
                                .arg(nativo(percorso)));
        return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
    } catch (const dao::DaoError &e) {
        // Every page passed, yet the engine refuses the file: its end is
        // missing. What is left can be copied out only if its list of tables
        // still reads.
        if (e.number() == dao::err::Damaged)
            return diagnosi(GuastoArchivio::Incompleto, percorso, e.description(),
                            dao::canSalvage(percorso, chiave));
        if (e.number() == dao::err::NotADatabase)
            return diagnosi(GuastoArchivio::NonArchivio, percorso, e.description());
        // In use, no permission, a disk error: no fault of the file itself.
        return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
    }
}

} // namespace

CausaSolaLettura ProvaScritturaArchivio(const QString &percorso)
{
    if (!sys::scrivibile(QFileInfo(percorso).absolutePath()))
        return CausaSolaLettura::Cartella;
    return sys::scrivibile(percorso) ? CausaSolaLettura::Nessuna : CausaSolaLettura::File;
}

DiagnosiArchivio DiagnosiSolaLettura(const QString &percorso, CausaSolaLettura causa)
{
    DiagnosiArchivio d;
    if (causa == CausaSolaLettura::File)
        d = diagnosi(GuastoArchivio::SolaLettura, percorso,
                     QStringLiteral("L'archivio \"%1\" è di sola lettura (per esempio un file copiato da un CD, che "
                                    "ne conserva la protezione), mentre il programma deve potervi scrivere le "
                                    "pratiche e il loro scalare di lavoro. Per lavorare sulle pratiche togliere al "
                                    "file la protezione dalla scrittura, oppure copiarlo dove si possa scrivere, e "
                                    "riavviare il programma. Il file non è stato modificato.")
                         .arg(nativo(percorso)));
    else
        d = diagnosi(GuastoArchivio::SolaLettura, percorso,
                     QStringLiteral("La cartella dei dati \"%1\" è di sola lettura (per esempio una cartella "
                                    "condivisa in sola lettura o copiata da un CD), mentre il programma deve "
                                    "potervi scrivere le pratiche e il loro scalare di lavoro. Per lavorare sulle "
                                    "pratiche copiare la cartella dove si possa scrivere, oppure renderla "
                                    "scrivibile, e riavviare il programma. Il file non è stato modificato.")
                         .arg(nativo(QFileInfo(percorso).absolutePath())));
    d.solaLettura = causa == CausaSolaLettura::File ? CausaSolaLettura::File : CausaSolaLettura::Cartella;
    return d;
}

QString AvvisoSolaLettura(const QString &percorso, CausaSolaLettura causa)
{
    const QString perche = causa == CausaSolaLettura::File ? QStringLiteral("il file è di sola lettura")
                                                           : QStringLiteral("la sua cartella non è scrivibile");
    return QStringLiteral("L'archivio \"%1\" è aperto in sola lettura perché %2: le pratiche si possono "
                          "consultare, stampare e salvare in una copia, ma le modifiche non si possono registrare.")
        .arg(nativo(percorso), perche);
}

bool ContieneTabellePratiche(dao::Database &db)
{
    for (const char *t : {"Dati", "ScalTot", "Preferenze"})
        if (!db.hasTable(QString::fromLatin1(t)))
            return false;
    return true;
}

DiagnosiArchivio DiagnosticaArchivio(const QString &percorso, const QString &chiave)
{
    return DiagnosiDaControllo(dao::checkFile(percorso, chiave), percorso, chiave);
}

DiagnosiArchivio DiagnosiDaControllo(const dao::FileCheck &c, const QString &percorso, const QString &chiave)
{
    const QString descrizione = dao::describeFileCheck(c, nativo(percorso));
    switch (c.state) {
    case dao::FileState::Missing:
        return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
    case dao::FileState::NotAFile:
        // Most often the disk or the share where the archive lies is not
        // connected: a new archive is only made in the data folder, and only
        // when the user asks for it.
        if (c.brokenLink)
            return diagnosi(GuastoArchivio::Collegamento, percorso,
                            descrizione + QStringLiteral(
                                " L'archivio potrebbe trovarsi su un disco o in una cartella di rete che ora non è "
                                "collegato: in tal caso collegarlo e riavviare il programma. Il collegamento non è "
                                "stato modificato, e il programma non crea un archivio dove porta."));
        [[fallthrough]];
    case dao::FileState::NotADatabase:
        return diagnosi(GuastoArchivio::NonArchivio, percorso,
                        descrizione + QStringLiteral(" Non è un archivio delle pratiche e non è stato modificato."));
    case dao::FileState::Unreadable:
        return diagnosi(GuastoArchivio::NonLeggibile, percorso,
                        descrizione + QStringLiteral(" Se l'archivio è di questo utente, ridargli il permesso di "
                                                     "lettura e scrittura e riavviare il programma: il file non è "
                                                     "stato modificato."));
    case dao::FileState::WrongKey:
        return diagnosi(GuastoArchivio::ChiaveDiversa, percorso,
                        descrizione + QStringLiteral(" Se la chiave dell'archivio è stata cambiata o le impostazioni "
                                                     "del programma sono andate perdute, rimettere la chiave giusta "
                                                     "e riavviare il programma: il file non è stato modificato."));
    // What reads can be copied out only when the list of tables reads whole.
    case dao::FileState::Damaged:
        return diagnosi(GuastoArchivio::Danneggiato, percorso, descrizione,
                        c.firstPageSound && dao::canSalvage(percorso, chiave));
    case dao::FileState::Truncated:
        return diagnosi(GuastoArchivio::Incompleto, percorso, descrizione,
                        c.firstPageSound && dao::canSalvage(percorso, chiave));
    case dao::FileState::Plain:
        return leggiTabelle(percorso, chiave, false);
    case dao::FileState::Sound:
    case dao::FileState::Unchecked:
        return leggiTabelle(percorso, chiave, true);
    }
    return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
}

namespace
{
QList<RimedioArchivio> rimediDelGuasto(const DiagnosiArchivio &d);
}

QList<RimedioArchivio> RimediPossibili(const DiagnosiArchivio &d)
{
    QList<RimedioArchivio> r = rimediDelGuasto(d);
    r.removeIf([&d](RimedioArchivio x) { return x != RimedioArchivio::Esci && d.rimediFalliti.contains(int(x)); });
    return r;
}

namespace
{
QList<RimedioArchivio> rimediDelGuasto(const DiagnosiArchivio &d)
{
    switch (d.guasto) {
    case GuastoArchivio::Nessuno:
        return {};
    case GuastoArchivio::NonCifrato:
        return {RimedioArchivio::Cifra, RimedioArchivio::Esci};
    case GuastoArchivio::SolaLettura:
        return {RimedioArchivio::SolaLettura, RimedioArchivio::Esci};
    case GuastoArchivio::NonArchivio:
    case GuastoArchivio::NonLeggibile:
    case GuastoArchivio::Collegamento:
        return {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci};
    case GuastoArchivio::ChiaveDiversa:
        return {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci};
    case GuastoArchivio::Danneggiato:
    case GuastoArchivio::Incompleto:
        if (d.recuperabile)
            return {RimedioArchivio::Recupera, RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio,
                    RimedioArchivio::Esci};
        return {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci};
    }
    return {RimedioArchivio::Esci};
}
} // namespace

namespace
{

// What the question says of each remedy: the caption of its button, what it
// does in a sentence, and the head of the question asked again when it did
// not work (Esci cannot fail).
struct TestiRimedio {
    RimedioArchivio rimedio;
    const char *etichetta;
    const char *spiegazione;
    const char *fallito;
    // What it does where the archive's place holds a link, to nothing or to
    // a file elsewhere (empty: as `spiegazione`).
    const char *spiegazioneCollegamento = "";
};

constexpr TestiRimedio kTestiRimedi[] = {
    {RimedioArchivio::Recupera, "Recupera i dati leggibili",
     "copia in un nuovo archivio le pratiche che si possono ancora leggere; il file danneggiato viene "
     "conservato con un altro nome.",
     "Il recupero dei dati leggibili non è riuscito",
     "copia in un nuovo archivio, nella cartella dei dati, le pratiche che si possono ancora leggere; il "
     "collegamento viene conservato con un altro nome."},
    {RimedioArchivio::Ripristina, "Ripristina da un salvataggio",
     "conserva il file con un altro nome, crea un nuovo archivio e apre la finestra di ripristino per "
     "riprendere le pratiche da un salvataggio.",
     "Non è stato possibile cominciare con un nuovo archivio",
     "conserva il collegamento con un altro nome, crea un nuovo archivio nella cartella dei dati e apre la "
     "finestra di ripristino per riprendere le pratiche da un salvataggio."},
    {RimedioArchivio::NuovoArchivio, "Nuovo archivio vuoto",
     "conserva il file con un altro nome e comincia con un archivio vuoto.",
     "Non è stato possibile cominciare con un nuovo archivio",
     "conserva il collegamento con un altro nome e comincia con un archivio vuoto nella cartella dei dati."},
    {RimedioArchivio::Cifra, "Cifra l'archivio", "cifra il file con la chiave dell'archivio e prosegue.",
     "La cifratura dell'archivio non è riuscita",
     "crea nella cartella dei dati una copia cifrata con la chiave dell'archivio, conserva il collegamento con "
     "un altro nome e prosegue."},
    {RimedioArchivio::SolaLettura, "Apri in sola lettura",
     "le pratiche si possono consultare, stampare e salvare in una copia, ma non modificare.",
     "Non è stato possibile aprire l'archivio in sola lettura"},
    {RimedioArchivio::Esci, "Esci", "chiude il programma senza toccare nulla.", ""},
};

const TestiRimedio &testiRimedio(RimedioArchivio r)
{
    for (const TestiRimedio &t : kTestiRimedi)
        if (t.rimedio == r)
            return t;
    return kTestiRimedi[std::size(kTestiRimedi) - 1]; // Esci
}

} // namespace

QString EtichettaRimedio(RimedioArchivio r)
{
    return QString::fromUtf8(testiRimedio(r).etichetta);
}

QString SpiegazioneRimedio(RimedioArchivio r)
{
    return QString::fromUtf8(testiRimedio(r).spiegazione);
}

QString TestoDomandaRimedio(const DiagnosiArchivio &d)
{
    QString t = d.esitoRimedio.isEmpty() ? QString() : d.esitoRimedio + QStringLiteral("\n\n");
    t += QStringLiteral("Non è possibile usare l'archivio delle pratiche.\n\n") + d.descrizione +
                QStringLiteral("\n\nCome procedere?\n");
    const bool link = QFileInfo(d.percorso).isSymLink();
    for (RimedioArchivio r : RimediPossibili(d)) {
        const char *collegamento = testiRimedio(r).spiegazioneCollegamento;
        t += QStringLiteral("\n• ") + EtichettaRimedio(r) + QStringLiteral(": ") +
             (link && *collegamento ? QString::fromUtf8(collegamento) : SpiegazioneRimedio(r));
    }
    return t;
}

QString NomeMessoDaParte(const QString &percorso, GuastoArchivio guasto)
{
    QString motivo;
    switch (guasto) {
    case GuastoArchivio::Danneggiato:
        motivo = QStringLiteral("danneggiato");
        break;
    case GuastoArchivio::Incompleto:
        motivo = QStringLiteral("incompleto");
        break;
    case GuastoArchivio::ChiaveDiversa:
        motivo = QStringLiteral("altra-chiave");
        break;
    case GuastoArchivio::NonArchivio:
        motivo = QStringLiteral("non-archivio");
        break;
    case GuastoArchivio::NonLeggibile:
        motivo = QStringLiteral("non-leggibile");
        break;
    case GuastoArchivio::Collegamento:
        motivo = QStringLiteral("collegamento");
        break;
    case GuastoArchivio::NonCifrato:
    case GuastoArchivio::SolaLettura:
    case GuastoArchivio::Nessuno:
        motivo = QStringLiteral("messo-da-parte");
        break;
    }
    // Not ending in ".mdb": no search for archives or backups takes it for one.
    return sys::nomeMessoDaParte(percorso, motivo);
}

namespace
{

// Renames the file (and a journal beside it) to `nuovo`.
void mettiDaParteCome(const QString &percorso, const QString &nuovo)
{
    // Tried as every write is (sys::scrivibile): a folder the user may not
    // write keeps what lies in it, and the user is told why.
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (!sys::scrivibile(cartella))
        throw dao::DaoError(dao::err::NotUpdatable,
                            QStringLiteral("Impossibile spostare il file \"%1\": la cartella \"%2\" è di sola "
                                           "lettura. Il file è rimasto dov'era.")
                                .arg(nativo(percorso), nativo(cartella)));
    // A link goes aside itself, even one to nothing, and the file it points
    // to stays where it is.
    if (!sys::daiNome(percorso, nuovo))
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile rinominare il file \"%1\" in \"%2\": il file è rimasto dov'era.")
                                .arg(nativo(percorso), nativo(nuovo)));
    // A journal left by a write that never finished belongs to the old file.
    const QString giornale = percorso + QStringLiteral("-journal");
    if (QFileInfo::exists(giornale))
        sys::daiNome(giornale, nuovo + QStringLiteral("-journal"));
}

} // namespace

QString MettiDaParte(const QString &percorso, GuastoArchivio guasto)
{
    const QString nuovo = NomeMessoDaParte(percorso, guasto);
    mettiDaParteCome(percorso, nuovo);
    return nuovo;
}

QString TestoMessoDaParte(const QString &messo, const QString &cosa)
{
    const QFileInfo collegamento(messo);
    if (!collegamento.isSymLink())
        return QStringLiteral("%1 è stato conservato come:\n%2").arg(cosa, nativo(messo));
    const QString dove = nativo(collegamento.symLinkTarget());
    return QStringLiteral("Al posto dell'archivio c'era un collegamento %1; il collegamento è stato conservato "
                          "come:\n%2")
        .arg(collegamento.exists() ? QStringLiteral("al file \"%1\", che non è stato toccato").arg(dove)
                                   : QStringLiteral("a un file che non esiste (\"%1\")").arg(dove),
             nativo(messo));
}

QString TestoNuovoArchivio(const QString &percorso, const QString &messo, bool ripristino)
{
    return TestoMessoDaParte(messo, QStringLiteral("Il file \"%1\"").arg(nativo(percorso))) +
           QStringLiteral("\n\nSi comincia con un nuovo archivio%1%2.")
               .arg(QFileInfo(messo).isSymLink()
                        ? QStringLiteral(" nella cartella dei dati \"%1\"").arg(nativo(QFileInfo(percorso).absolutePath()))
                        : QString(),
                    ripristino ? QStringLiteral(": scegliere poi il salvataggio da cui riprendere le pratiche")
                               : QString());
}

namespace
{

// A case's key is made of its number: a row of Dati whose key is not its
// number's is one the disk changed, in its key or in its number. The rule of
// the keys (RegolaChiavi), the restore's own, says which: the row takes its
// number's key back, or its key's number; else it stays as it is, named. The
// movements of a key a closed case holds are that case's: they vouch for no
// row of Dati, and a row that takes such a key takes it only once the closed
// case has moved aside with them (SpostaPraticaChiusa).
void riportaChiavi(const QString &copia, const QString &chiave, QList<FattoPratica> &fatti)
{
    auto db = dao::Database::open(copia, chiave);
    if (!EsisteCampo(*db, QStringLiteral("Dati"), QStringLiteral("Chiave")))
        return;
    const auto piega = &RegolaChiavi::piega;
    QSet<QString> chiuse;
    if (EsisteCampo(*db, QStringLiteral("PraticheEsaurite"), QStringLiteral("Chiave")))
        for (auto rs = db->OpenRecordset(QStringLiteral("SELECT DISTINCT Chiave FROM PraticheEsaurite;"),
                                         dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            chiuse.insert(piega(dao::nzString(rs->Fields(0))));
    QHash<QString, qint64> movimenti;
    if (EsisteCampo(*db, QStringLiteral("ScalTot"), QStringLiteral("Chiave")))
        for (auto rs = db->OpenRecordset(QStringLiteral("SELECT Chiave, Count(*) AS N FROM ScalTot GROUP BY Chiave;"),
                                         dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            if (const QString k = piega(dao::nzString(rs->Fields(0))); !chiuse.contains(k))
                movimenti[k] += rs->Fields(1).toLong();
    const auto numero = [](const NumeroPratica &n) {
        return NumeroPraticaVisualizzato(n.numero, n.anno, n.progressivo);
    };
    const auto scrivi = [&](const RigaChiave &da, const RigaChiave &a) {
        db->Execute(QStringLiteral("UPDATE Dati SET Anno = ?, Numero = ?, ProgressivoPratica = ?, Chiave = ? WHERE "
                                   "Anno = ? AND Numero = ? AND ProgressivoPratica = ? AND Chiave = ?;"),
                    {dao::Variant::integer(a.numero.anno), dao::Variant(qint64(a.numero.numero)),
                     dao::Variant::integer(a.numero.progressivo), dao::Variant(a.chiave),
                     dao::Variant::integer(da.numero.anno), dao::Variant(qint64(da.numero.numero)),
                     dao::Variant::integer(da.numero.progressivo), dao::Variant(da.chiave)},
                    true);
    };
    dao::TransactionGuard transazione(*db);
    {
        const QList<RigaChiave> righe = RigheChiaviDati(*db);
        QHash<QString, int> perChiave;
        for (const RigaChiave &r : righe)
            ++perChiave[piega(r.chiave)];
        const RegolaChiavi regola(righe, movimenti);
        // A row under the key another row has of its own number: the one
        // case to a key that follows names it, with the case that keeps the
        // key and its movements, and gives it a key of its own.
        QSet<QString> proprie;
        for (const RigaChiave &r : righe)
            if (piega(r.chiave) == piega(ChiavePratica(r.numero.numero, r.numero.anno, r.numero.progressivo)))
                proprie.insert(piega(r.chiave));
        const auto diUnAltraPratica = [&](const RigaChiave &r) { return proprie.contains(piega(r.chiave)); };
        for (const RigaChiave &r : righe) {
            const EsitoChiave esito = regola.esito(r);
            const RigaChiave presa = regola.presa(r);
            if (esito == EsitoChiave::SottoIlSuoNumero && perChiave.value(piega(presa.chiave)) == 0) {
                SpostaPraticaChiusa(*db, presa.chiave);
                scrivi(r, presa);
                --perChiave[piega(r.chiave)];
                ++perChiave[piega(presa.chiave)];
            } else if (esito == EsitoChiave::SottoLaSuaChiave) {
                scrivi(r, presa);
                fatti << FattoPratica{numero(presa.numero),
                                      QStringLiteral("il suo numero era stato cambiato in %1, che non è quello della "
                                                     "sua chiave; ha ripreso il numero della sua chiave%2")
                                          .arg(numero(r.numero),
                                               // Movements it lost are named with the rows lost.
                                               movimenti.value(piega(r.chiave)) > 0
                                                   ? QStringLiteral(" con i suoi movimenti")
                                                   : QString())};
            } else if (esito != EsitoChiave::Propria && !diUnAltraPratica(r)) {
                fatti << FattoPratica{numero(r.numero), QStringLiteral("la sua chiave non è quella del suo numero, e "
                                                                       "non si può dire quali movimenti siano suoi")};
            }
        }
    }
    transazione.commit();
    db->close();
}

// One case to a key: of two rows under one key the one whose number's key it
// is keeps it, with the movements that carry it, and the other takes its own
// number's key, or a new number whose key nothing holds (a case whose own row
// was lost, named already, keeps its rows); each is named, no row is lost.
void separaChiavi(const QString &copia, const QString &chiave, QList<FattoPratica> &fatti)
{
    auto db = dao::Database::open(copia, chiave);
    if (!EsisteCampo(*db, QStringLiteral("Dati"), QStringLiteral("Chiave")))
        return;
    dao::TransactionGuard transazione(*db);
    fatti << SeparaChiaviCondivise(*db);
    transazione.commit();
    db->close();
}

// What each case lost, and the counts of movements found damaged, which
// take the count of the movements the case holds (as the restore gives them).
void perditePratiche(const QString &copia, const QString &chiave, const QList<dao::LostRows> &perse,
                     const QHash<QString, qint64> &contate, EsitoRecupero &e, QList<FattoPratica> &fatti)
{
    auto db = dao::Database::open(copia, chiave);
    // The same ledger as a restore's: the rows each table's index says it
    // holds, against those copied out.
    const PerditePratiche perdite = PerditePerPratica(*db, perse, contate);
    dao::TransactionGuard transazione(*db);
    for (const PerditaPratica &p : perdite.pratiche)
        if (p.contoDanneggiato && p.movimenti() && !p.senzaDati)
            ScriviContoMovimenti(*db, p.chiave);
    transazione.commit();
    for (const PerditaPratica &p : perdite.pratiche)
        fatti << FattoPratica{NumeroDaChiave(p.chiave), p.fatto()};
    e.tabelleConPerdite = perdite.tabelle;
    db->close();
}

// A figure no box of the program takes is one a disk damaged, judged and
// emptied as the restore does it for a case it takes in
// (SvuotaValoriDanneggiati): the recovery, which loses no row, leaves the
// figure out (empty, as one never typed) and names it with its case, in the
// restore's words.
void valoriDanneggiati(const QString &copia, const QString &chiave, QList<FattoPratica> &fatti)
{
    auto db = dao::Database::open(copia, chiave);
    dao::TransactionGuard transazione(*db);
    for (const ValoreSvuotato &v : SvuotaValoriDanneggiati(*db))
        fatti << FattoPratica{NumeroDaChiave(v.chiave), TestoValoreSvuotato(v.tabella, v.campo)};
    transazione.commit();
    db->close();
}

} // namespace

EsitoRecupero RecuperaArchivio(const QString &percorso, const QString &chiave)
{
    const QString provvisorio = sys::nomeProvvisorio(percorso);
    EsitoRecupero esito;
    dao::SalvageReport r;
    FaiSottoNomeProvvisorio(percorso, provvisorio, [&] {
        r = dao::salvage(percorso, provvisorio, chiave);
    });
    // Without the layer's catalogue the copy would not be the program's
    // archive (types, defaults and indexes of its tables).
    for (const QString &t : std::as_const(r.tablesWithLosses)) {
        if (t.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive)) {
            sys::rimuoviProvvisori(percorso);
            throw dao::DaoError(dao::err::Damaged,
                                QStringLiteral("il file è danneggiato proprio dove descrive le sue tabelle, e la "
                                               "copia non sarebbe un archivio del programma."));
        }
    }
    esito.righe = r.rows;
    // The keys a disk changed first, so that each case's rows are told under
    // the case they are; then what each case lost, a case whose own row was
    // lost among them, before any case is moved to a key of its own; then
    // one case to a key. Each case on one line.
    QList<FattoPratica> chiavi, perdite, separate;
    try {
        riportaChiavi(provvisorio, chiave, chiavi);
    } catch (const dao::DaoError &) {
        // The keys stay as the disk left them; the start's upgrade then
        // keeps the cases that share one, without the index of the keys.
        chiavi.clear();
    }
    try {
        perditePratiche(provvisorio, chiave, r.lost, r.counted, esito, perdite);
    } catch (const dao::DaoError &) {
        // The copy is what it is: only the tables can be named.
        perdite.clear();
        esito.tabelleConPerdite = r.tablesWithLosses;
    }
    try {
        valoriDanneggiati(provvisorio, chiave, perdite);
    } catch (const dao::DaoError &) {
        // The figures stay as the disk left them.
    }
    try {
        separaChiavi(provvisorio, chiave, separate);
    } catch (const dao::DaoError &) {
        separate.clear();
    }
    esito.praticheConPerdite = UnaRigaPerPratica(perdite + chiavi + separate);
    // A case only given a new number or key, or named for its key alone,
    // lost none of its data: it is told apart from those that did.
    QSet<QString> conPerdite;
    for (const FattoPratica &f : std::as_const(perdite))
        conPerdite.insert(f.numero);
    QList<FattoPratica> soloCambiate;
    for (const FattoPratica &f : chiavi + separate)
        if (!conPerdite.contains(f.numero))
            soloCambiate << f;
    esito.praticheSoloCambiate = UnaRigaPerPratica(soloCambiate);
    const GuastoArchivio guasto = dao::checkFile(percorso, chiave).state == dao::FileState::Truncated
                                      ? GuastoArchivio::Incompleto
                                      : GuastoArchivio::Danneggiato;
    esito.messoDaParte = NomeMessoDaParte(percorso, guasto);
    // What the recovery found reaches the disk before the recovered archive
    // takes the damaged one's place: a start stopped before it tells the
    // user tells it at the next start.
    try {
        ConservaEsitoRecupero(percorso, EsitoRecuperoConservato{esito, {}, provvisorio});
    } catch (...) {
        sys::rimuoviProvvisori(percorso);
        throw;
    }
    try {
        mettiDaParteCome(percorso, esito.messoDaParte);
    } catch (...) {
        DimenticaEsitoRecupero(percorso);
        throw;
    }
    // Into the archive's own place in the data folder, never through a link.
    if (!sys::daiNome(provvisorio, percorso)) {
        sys::daiNome(esito.messoDaParte, percorso);
        QFile::remove(provvisorio);
        DimenticaEsitoRecupero(percorso);
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile dare all'archivio recuperato il nome \"%1\".").arg(nativo(percorso)));
    }
    return esito;
}

QString CifraArchivio(const QString &percorso, const QString &chiave)
{
    const QString provvisorio = sys::nomeProvvisorio(percorso);
    FaiSottoNomeProvvisorio(percorso, provvisorio, [&] {
        // Read-write: a file attached to a read-only connection is read-only too.
        auto db = dao::Database::open(percorso, QString());
        db->CompactTo(provvisorio, chiave);
        db->close();
        if (dao::checkFile(provvisorio, chiave).state != dao::FileState::Sound)
            throw dao::DaoError(dao::err::Damaged, QStringLiteral("La copia cifrata dell'archivio non si rilegge."));
    });
    // The encrypted copy takes the plain file's place; the plain one goes,
    // or the cases would stay readable in the clear beside it. A link goes
    // aside as itself and stays: the plain file it points to lies where the
    // user put it, outside the program's folder, and is the user's to remove.
    const bool collegamento = QFileInfo(percorso).isSymLink();
    const QString vecchio = NomeMessoDaParte(percorso, GuastoArchivio::NonCifrato);
    if (!sys::daiNome(percorso, vecchio)) {
        QFile::remove(provvisorio);
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile sostituire l'archivio \"%1\" con la sua copia cifrata.")
                                .arg(nativo(percorso)));
    }
    if (!sys::daiNome(provvisorio, percorso)) {
        sys::daiNome(vecchio, percorso);
        QFile::remove(provvisorio);
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile sostituire l'archivio \"%1\" con la sua copia cifrata.")
                                .arg(nativo(percorso)));
    }
    const QString cifrato = QStringLiteral("L'archivio è stato cifrato con la chiave dell'archivio.");
    if (!collegamento) {
        QFile::remove(vecchio);
        return cifrato;
    }
    return cifrato + QStringLiteral("\n\n") + TestoMessoDaParte(vecchio) +
           QStringLiteral("\n\nL'archivio cifrato è nella cartella dei dati. Il file \"%1\" è ancora l'archivio in "
                          "chiaro: chiunque lo legga vede le pratiche. Cancellarlo quando non serve più.")
               .arg(nativo(QFileInfo(vecchio).symLinkTarget()));
}

QString TestoEsitoRecupero(const EsitoRecupero &e, const QMap<QString, int> &rimesse, const QStringList &ricostruite)
{
    QString t = QStringLiteral("Le pratiche che si potevano leggere sono state copiate in un nuovo archivio.");
    QStringList conPerdite;
    for (const QString &riga : e.praticheConPerdite)
        if (!e.praticheSoloCambiate.contains(riga))
            conPerdite << riga;
    if (!conPerdite.isEmpty())
        t += QStringLiteral(
                 "\n\nQueste pratiche hanno perso dei dati:\n%1\nControllarle e, se necessario, riprenderle "
                 "da un salvataggio (menu File, Ripristina l'archivio delle pratiche).")
                 .arg(QStringLiteral("• ") + conPerdite.join(QStringLiteral("\n• ")));
    if (!e.praticheSoloCambiate.isEmpty())
        t += QStringLiteral(
                 "\n\nQueste pratiche non hanno perso dati, ma il recupero ne ha cambiato il numero o la "
                 "chiave, o non ha potuto dire quali movimenti siano loro:\n%1\nControllarle.")
                 .arg(QStringLiteral("• ") + e.praticheSoloCambiate.join(QStringLiteral("\n• ")));
    QStringList perse, tornate;
    for (const QString &tabella : e.tabelleConPerdite) {
        if (ricostruite.contains(tabella, Qt::CaseInsensitive))
            continue;
        if (rimesse.value(tabella, 0) > 0)
            tornate << tabella;
        else
            perse << tabella;
    }
    if (!tornate.isEmpty())
        t += QStringLiteral("\n\nAlcune righe non si sono potute leggere nelle tabelle dei dati forniti con il "
                            "programma (%1): le righe fornite sono state rimesse; i valori inseriti a mano, se ce "
                            "n'erano, vanno controllati.")
                 .arg(tornate.join(QStringLiteral(", ")));
    if (!perse.isEmpty())
        t += QStringLiteral("\n\nAlcune righe non si sono potute leggere nelle tabelle: %1.")
                 .arg(perse.join(QStringLiteral(", ")));
    t += QStringLiteral("\n\n") + TestoMessoDaParte(e.messoDaParte, QStringLiteral("Il file danneggiato"));
    return t;
}

QString TestoRimedioFallito(RimedioArchivio r, const QString &causa, bool fileComEra)
{
    return QString::fromUtf8(testiRimedio(r).fallito) + QStringLiteral(": ") + causa +
           (fileComEra ? QStringLiteral("\nIl file dell'archivio è rimasto com'era.") : QString());
}
