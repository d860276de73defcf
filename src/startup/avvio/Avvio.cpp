#include "startup/avvio/Avvio.h"

#include "common/core/PosizioneFinestre.h"
#include "common/core/Programma.h"
#include "common/core/Sicurezza.h"
#include "common/core/Testo.h"
#include "common/core/UtentiCollegati.h"
#include "common/core/Valori.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/FileCheck.h"
#include "platform/sys/CartelleLavoro.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Ini.h"
#include "platform/sys/ProvvisoriEsecuzione.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/ArchivioLavoro.h"
#include "startup/avvio/AvanzamentoAvvio.h"
#include "startup/avvio/CartellaEsecuzione.h"
#include "startup/avvio/ChiaviCondivise.h"
#include "startup/avvio/CreazioneArchivio.h"
#include "startup/avvio/EsitoRecuperoConservato.h"
#include "startup/avvio/ProgressoAvvio.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaDateCoefficienti.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"
#include "startup/upgrade/DatiForniti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

using dao::Variant;

namespace
{
const QString Preferenze = QStringLiteral("Preferenze");

[[noreturn]] void errore(const QString &testo)
{
    throw std::runtime_error(testo.toStdString());
}
} // namespace

void ImpostaNomiProgramma(int maggiore, int minore, int revisione)
{
    strTitoloMessaggi = QStringLiteral("Vestro Zuzovirez e Rivalutazione");
    strNomeDatabase = QStringLiteral("VestroRiv.mdb");
    strEdizione = QStringLiteral("interessi");
    strNomeProdotto = QStringLiteral("Vestro Zuzovirez");
    sys::setApplicationName(QStringLiteral("Vestro Zuzovirez"));
    strTitoloVersione = strNomeProdotto + QStringLiteral(" v") + QString::number(maggiore) +
                        QLatin1Char('.') + QString::number(minore) + QLatin1Char('.') +
                        QString::number(revisione);
}

void RinominaGuida(const QString &cartellaProgramma)
{
    const QString vecchio = cartellaProgramma + QStringLiteral("/Guida/Manuale.chm");
    const QString nuovo = cartellaProgramma + QStringLiteral("/Guida/Zudadar_Azizuzoze.chm");
    if (QFile::exists(vecchio) && !QFile::exists(nuovo) && !QFile::rename(vecchio, nuovo))
        errore(
            QStringLiteral("Impossibile rinominare il file \"%1\"").arg(QDir::toNativeSeparators(vecchio)));
}

bool LeggiModalitaRete()
{
    return GetSetting(Preferenze, QStringLiteral("Rete"), QStringLiteral("0")) == QLatin1String("1");
}

void ImpostaServerAggiornamenti()
{
    // Scrambled as the program keeps them (CodificaTesto of the plain texts).
    static const QString server = CodificaTesto(QStringLiteral("aggiornamenti.vestro.invalid"));
    static const QString cartella = CodificaTesto(QStringLiteral("/interessi"));
    strServerAggiornamenti = DecodificaTesto(server);
    strCartellaAggiornamenti = DecodificaTesto(cartella);
}

// ---------------------------------------------------------------------------

QString PercorsoArchivio()
{
    return strCartellaDati + QLatin1Char('/') + strNomeDatabase;
}

namespace
{
// The work database in `cartella`: the program folder, or the folder of this
// run's own that holds an archive read through a copy.
QString archivioLavoroIn(const QString &cartella)
{
    return cartella + QStringLiteral("/Scal.mdb");
}
} // namespace

QString PercorsoArchivioLavoro()
{
    return archivioLavoroIn(CartellaProgramma());
}

namespace
{

// An archive that cannot be written is read through a working copy of it:
// the start's own upkeep (upgrade, summary rebuild) runs on the copy, which is
// then opened read-only for the user and goes at exit. The copy and its work
// database live in the folder of this run's own (CartellaDiQuestaEsecuzione),
// and go with it: two runs never share a copy, even when the archive's own
// lock could not be taken and each run found the program's lock in another
// runtime folder.
struct CopiaSolaLettura {
    QString percorso;
    QString avviso;
    void togli()
    {
        if (!percorso.isEmpty()) {
            QFile::remove(percorso);
            QFile::remove(percorso + QStringLiteral("-journal"));
        }
        percorso.clear();
        // Its work database goes with the run's folder.
        TogliCartellaDiQuestaEsecuzione();
    }
} copiaSolaLettura;

// The steps of the opening, one routine each.

// What the opening did to files it could not use (the work database, the
// kept words of a recovery), told once the archive is open: nothing of the
// shared archive is held then. The opening may run more than once in a start
// (a remedy chosen, the archive opened again) and meet the same file each
// time, when it could not be set aside (a read-only folder): each thing is
// told once.
QStringList avvisiApertura;

void avvisa(const QString &avviso)
{
    if (!avviso.isEmpty() && !avvisiApertura.contains(avviso))
        avvisiApertura << avviso;
}

// A missing archive: a first start makes one; a moved folder or an unplugged
// disk is asked about first (`nuovoDeciso`: the user already chose a new
// archive for a file given up). Scratch files of an earlier start that was
// killed go first.
void preparaArchivio(const QString &percorso, const ConfermaNuovoArchivio &conferma, bool nuovoDeciso)
{
    if (bRete && strCartellaDati.trimmed().isEmpty())
        errore(
            QStringLiteral("Installazione in rete: la cartella dei dati sul server (impostazione \"Server\") "
                           "non è indicata."));
    // A recovery stopped between its two renames finishes, before its
    // recovered copy could go as a scratch file.
    avvisa(CompletaRecuperoInterrotto(percorso));
    // A first start or a remedy killed midway leaves its scratch file. In a
    // shared folder another workstation may be making one right now: only
    // old ones go there.
    sys::rimuoviProvvisori(percorso, bRete ? 3600 : 0);
    // The working copy of a read-only archive left by a program that was
    // killed, in the program folder and in the temporary space, where the
    // copies of the user's runs still going stay. Earlier releases left theirs
    // loose in the program folder, with no mark of their run.
    if (copiaSolaLettura.percorso.isEmpty())
        sys::rimuoviProvvisori(CartellaProgramma() + QLatin1Char('/') + strNomeDatabase);
    TogliCartelleDiEsecuzioniFinite();
    // The copy through which a restore killed midway read its backup: every
    // case of the backup, left in the temporary space.
    sys::rimuoviCopieDiLetturaFinite();
    // The scratch copy of a file (the windows' places, an export) that a run
    // stopped midway through writing it left beside it; never one of a run
    // still going. Earlier releases named theirs with no mark of their run:
    // only their age tells, and only beside the windows' file, whose name is
    // the program's alone.
    sys::rimuoviProvvisoriDiEsecuzioniFinite();
    sys::rimuoviProvvisori(PercorsoFinestreIni(), 3600);
    // A link in the archive's place, even one to a file that is not there,
    // is no missing archive: the opening tells what it is and where it
    // points, and no archive is made through it.
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink())
        return;
    if (bRete && !QFileInfo(strCartellaDati).isDir())
        errore(QStringLiteral("Impossibile trovare la cartella dei dati \"%1\".")
                   .arg(QDir::toNativeSeparators(strCartellaDati)));
    // Written at every successful opening: an archive was there before.
    const bool esisteva = !GetSetting(Preferenze, QStringLiteral("Database")).isEmpty();
    if (esisteva && !nuovoDeciso && !(conferma && conferma(QDir::toNativeSeparators(percorso))))
        throw AvvioAnnullato();
    if (!bRete && !sys::creaCartellaPrivata(strCartellaDati)) {
        errore(QStringLiteral("Impossibile creare la cartella dei dati \"%1\".")
                   .arg(QDir::toNativeSeparators(strCartellaDati)));
    }
    CreaArchivioCondiviso(percorso);
}

// Opens the file in the archive's place and checks it before anything is
// written into it; a fault of the file itself raises ArchivioNonUtilizzabile.
// `causa` tells what cannot be written (Nessuna: it was opened for writing).
dao::DatabasePtr apriEControlla(const QString &percorso, bool solaLettura, CausaSolaLettura *causa)
{
    const QString chiave = ChiaveDatabase();
    // A folder, a device or another user's file in the archive's place is
    // told for what it is, before its writability is tried.
    const dao::FileCheck accesso = dao::checkAccess(percorso);
    if (accesso.state == dao::FileState::NotAFile || accesso.state == dao::FileState::Unreadable)
        throw ArchivioNonUtilizzabile(DiagnosiDaControllo(accesso, percorso, chiave));
    *causa = ProvaScritturaArchivio(percorso);
    const bool scrivibile = *causa == CausaSolaLettura::Nessuna;
    if (!scrivibile && !solaLettura)
        throw ArchivioNonUtilizzabile(DiagnosiSolaLettura(percorso, *causa));
    dao::DatabasePtr db;
    try {
        db = dao::Database::open(percorso, chiave, !scrivibile);
    } catch (const dao::DaoError &) {
        DiagnosiArchivio d = DiagnosticaArchivio(percorso, chiave);
        if (d.guasto != GuastoArchivio::Nessuno)
            throw ArchivioNonUtilizzabile(std::move(d));
        throw;
    }
    // Before anything is written: a damaged page shows now, not when a
    // statement of the clean-up meets it, and a file of another program or
    // in the clear gets no table of ours.
    const dao::FileCheck pagine = db->checkPages();
    if (pagine.state == dao::FileState::Damaged || pagine.state == dao::FileState::Truncated
        || pagine.state == dao::FileState::Plain || !ContieneTabellePratiche(*db)) {
        db->close();
        DiagnosiArchivio d = DiagnosiDaControllo(pagine, percorso, chiave);
        if (d.guasto == GuastoArchivio::Nessuno)
            throw dao::DaoError(dao::err::NotADatabase,
                                QStringLiteral("Il file \"%1\" non si può usare come archivio delle pratiche.")
                                    .arg(QDir::toNativeSeparators(percorso)));
        throw ArchivioNonUtilizzabile(std::move(d));
    }
    return db;
}

// The work database of this workstation (network installation, or an
// archive read through a copy): made when missing, made anew when it cannot
// be used, made in the folder of this run's own when its folder cannot be
// written.
void apriArchivioLavoro(const QString &lavoro = PercorsoArchivioLavoro())
{
    dbScal.reset();
    QString avviso;
    dbScal = ApriArchivioLavoro(lavoro, &avviso, CartellaDiQuestaEsecuzione);
    avvisa(avviso);
    for (const QString &collegamento : dbScal->collegamentiMessiDaParte())
        avvisa(collegamento);
    // A work database an earlier release made lacks the columns added since:
    // its statement takes the movements with every column the case keeps.
    AggiungiOrigineTassi(*dbScal);
}

// An archive that cannot be written is worked on through a private copy in
// the folder of this run's own; a loading again (the start window from the
// main window's menu) makes a fresh copy of the archive as it now stands.
void apriCopiaSolaLettura(const QString &percorso, CausaSolaLettura causa)
{
    copiaSolaLettura.togli();
    const QString cartella = CartellaDiQuestaEsecuzione();
    if (cartella.isEmpty())
        throw dao::DaoError(dao::err::DiskError, QStringLiteral("Impossibile fare la copia di lavoro dell'archivio: ") +
                                                     TestoNessunaCartellaDiEsecuzione() + QLatin1Char('.'));
    const QString copia = sys::nomeProvvisorio(cartella + QLatin1Char('/') + strNomeDatabase);
    QString perche;
    bool pieno = false;
    if (!sys::copiaFilePrivato(percorso, copia, &perche, &pieno)) {
        copiaSolaLettura.togli();
        throw dao::DaoError(pieno ? dao::err::DiskFull : dao::err::DiskError, perche);
    }
    copiaSolaLettura.percorso = copia;
    copiaSolaLettura.avviso = AvvisoSolaLettura(percorso, causa);
    dbArchivio = dao::Database::open(copia, ChiaveDatabase());
    apriArchivioLavoro(archivioLavoroIn(cartella));
}

// The archive opened for writing becomes the program's: marked as in use,
// made private, and its folder recorded for the backup.
void registraApertura(const QString &percorso, dao::DatabasePtr db)
{
    // The archive can be written again: a copy made before is done with.
    copiaSolaLettura.togli();
    // A link where the engine keeps the archive's journal was set aside as
    // the archive opened, never followed.
    for (const QString &collegamento : db->collegamentiMessiDaParte())
        avvisa(collegamento);
    dbArchivio = std::move(db);
    SegnaUtenteCollegato(strCartellaDati);
    if (!bRete) {
        // Archives of earlier versions were readable by every local user.
        sys::rendiPrivato(strCartellaDati);
        sys::rendiPrivato(percorso);
    }
    // The backup copies the archive from the folder recorded here: it must be
    // the folder just opened.
    SaveSetting(Preferenze, QStringLiteral("Database"), QDir::toNativeSeparators(strCartellaDati));
    if (bRete)
        apriArchivioLavoro();
}

// Opens the archive. `solaLettura`: the user chose to open an archive that
// cannot be written.
void apriArchivi(const ConfermaNuovoArchivio &conferma, bool nuovoDeciso, bool solaLettura = false)
{
    const QString percorso = PercorsoArchivio();
    preparaArchivio(percorso, conferma, nuovoDeciso);
    dbArchivio.reset();
    CausaSolaLettura causa = CausaSolaLettura::Nessuna;
    dao::DatabasePtr db = apriEControlla(percorso, solaLettura, &causa);
    if (causa != CausaSolaLettura::Nessuna) {
        db->close();
        apriCopiaSolaLettura(percorso, causa);
        return;
    }
    registraApertura(percorso, std::move(db));
}

[[noreturn]] void erroreGuasto(const DiagnosiArchivio &d)
{
    int numero = dao::err::NotADatabase;
    if (d.guasto == GuastoArchivio::NonLeggibile)
        numero = dao::err::NoPermission;
    else if (d.guasto == GuastoArchivio::SolaLettura)
        numero = dao::err::NotUpdatable;
    else if (d.guasto == GuastoArchivio::ChiaveDiversa)
        numero = dao::err::NotValidPassword;
    else if (d.guasto == GuastoArchivio::Danneggiato || d.guasto == GuastoArchivio::Incompleto)
        numero = dao::err::Damaged;
    throw dao::DaoError(numero, d.descrizione);
}

// Carries out the user's remedy; returns whether the next opening makes a
// new archive without asking. What a recovery did goes to `recupero`, told
// once the start has put the supplied rows back.
bool applicaRimedio(RimedioArchivio rimedio, const DiagnosiArchivio &d, const InterlocutoreAvvio &io,
                    bool *solaLettura, std::optional<EsitoRecupero> *recupero)
{
    const auto informa = [&io](const QString &t) {
        if (io.informa && !t.isEmpty())
            io.informa(t);
    };
    switch (rimedio) {
    case RimedioArchivio::Esci:
        throw AvvioAnnullato();
    case RimedioArchivio::SolaLettura:
        *solaLettura = true;
        return false;
    case RimedioArchivio::Recupera:
        *recupero = RecuperaArchivio(d.percorso, ChiaveDatabase());
        return false;
    case RimedioArchivio::Cifra:
        informa(CifraArchivio(d.percorso, ChiaveDatabase()));
        return false;
    case RimedioArchivio::Ripristina:
    case RimedioArchivio::NuovoArchivio: {
        const QString messo = MettiDaParte(d.percorso, d.guasto);
        if (rimedio == RimedioArchivio::Ripristina)
            bRipristinoAllAvvio = true;
        informa(TestoNuovoArchivio(d.percorso, messo, rimedio == RimedioArchivio::Ripristina));
        return true;
    }
    }
    return false;
}

// The failure being handled, in the user's words.
QString causaCorrente()
{
    try {
        throw;
    } catch (const dao::DaoError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("errore sconosciuto");
    }
}

// Opens the archive; while its file cannot be used, asks for a remedy and
// carries it out. A remedy that fails, or after which the archive still
// cannot be opened, is told at the head of the question asked again, which
// no longer offers it; Esci is always there. Only a failure with no file
// left to ask about (a new archive that cannot be made) goes to the caller.
// A recovery after which the archive opens leaves its outcome in
// `recupero`, for the caller to tell once the supplied rows are back.
void apriConRimedi(const InterlocutoreAvvio &io, std::optional<EsitoRecupero> *recupero)
{
    bool nuovoDeciso = false;
    // Chosen once in this run: a loading again does not ask again.
    bool solaLettura = !copiaSolaLettura.percorso.isEmpty();
    QList<int> falliti;
    QString esito;
    // The remedy the next opening is the outcome of (Esci: none; it cannot be one).
    RimedioArchivio ultimo = RimedioArchivio::Esci;
    DiagnosiArchivio ultimaDiagnosi;
    // A recovery that is not followed by a clean opening is told at once:
    // the question asked next is about the file it left.
    const auto diciRecupero = [&] {
        if (*recupero)
            EsitoRecuperoDaDire(PercorsoArchivio(), *recupero).di(io.informa);
        recupero->reset();
    };
    for (;;) {
        DiagnosiArchivio d;
        try {
            apriArchivi(io.conferma, nuovoDeciso, solaLettura);
            return;
        } catch (const ArchivioNonUtilizzabile &e) {
            diciRecupero();
            d = e.diagnosi();
        } catch (const AvvioAnnullato &) {
            diciRecupero();
            throw;
        } catch (...) {
            diciRecupero();
            // The opening that the last remedy prepared failed: that remedy
            // did not work, and the file it left is asked about again. Only
            // the read-only opening had left the file as it was; the others
            // had replaced it or set it aside, as they said.
            if (ultimo == RimedioArchivio::Esci || !QFileInfo::exists(ultimaDiagnosi.percorso))
                throw;
            falliti << int(ultimo);
            esito = TestoRimedioFallito(ultimo, causaCorrente(), ultimo == RimedioArchivio::SolaLettura);
            d = ultimaDiagnosi;
        }
        dbArchivio.reset();
        dbScal.reset();
        nuovoDeciso = false;
        solaLettura = false;
        d.rimediFalliti = falliti;
        d.esitoRimedio = esito;
        if (!io.scegliRimedio)
            erroreGuasto(d);
        const RimedioArchivio r = io.scegliRimedio(d);
        if (!RimediPossibili(d).contains(r))
            throw AvvioAnnullato();
        ultimo = r;
        ultimaDiagnosi = d;
        try {
            nuovoDeciso = applicaRimedio(r, d, io, &solaLettura, recupero);
            esito.clear();
        } catch (const AvvioAnnullato &) {
            throw;
        } catch (...) {
            // A remedy that fails puts back what it had touched: the file is
            // as it was, if it is still in its place.
            falliti << int(r);
            esito = TestoRimedioFallito(r, causaCorrente(), QFileInfo::exists(d.percorso));
            ultimo = RimedioArchivio::Esci;
        }
    }
}

} // namespace

void ApriArchivi(const ConfermaNuovoArchivio &conferma)
{
    apriArchivi(conferma, false);
}

void RegistraDataDatiRiferimento()
{
    // The archive holds the supplied figures by now, and the user's after
    // them (or fewer, once cleared): its last month is the date. The date of
    // the supplied data stands in only for an archive without any.
    const QDate archivio = dbArchivio ? FineUltimoMeseCostoVita(*dbArchivio, QDate::currentDate()) : QDate();
    RegistraDataAggiornamentoIndici(archivio.isValid() ? archivio : DataDatiRiferimento());
}

void LeggiPreferenzeAvvio()
{
    strSimboloEuro = nzString(LeggiPreferenza(QStringLiteral("SimboloEuro"), Variant(QStringLiteral("€"))),
                              QStringLiteral("€"));
    bMemorizzaFinestre = nzBool(LeggiPreferenza(QStringLiteral("MemorizzaFinestre"), Variant(true)), true);
    const Variant arrotondamento =
        LeggiPreferenza(QStringLiteral("ArrotondamentoISTAT"), Variant(QStringLiteral("1")));
    bytArrotondamentoISTAT =
        (arrotondamento.isNull() || arrotondamento.isEmpty()) ? 1 : int(ValoreSingle(arrotondamento)) & 0xFF;
}


// ---------------------------------------------------------------------------

namespace
{

std::function<void(const AvanzamentoRicostruzione &)> &ricostruzioneTesti()
{
    static std::function<void(const AvanzamentoRicostruzione &)> f;
    return f;
}

std::function<void(PassoAvvio)> &osservatorePassi()
{
    static std::function<void(PassoAvvio)> f;
    return f;
}

void passoAvvio(PassoAvvio p)
{
    if (osservatorePassi())
        osservatorePassi()(p);
}

} // namespace

namespace
{

// An archive whose cases share a key (one written before one key could
// belong to one case only) has no index of the keys: the start names the
// cases, says which owns the movements, and gives the others a key of their
// own when the user wants it; the index follows. An archive opened read-only
// is worked on through a private copy that is thrown away: its cases are
// named, and the user is told that they can be separated only once the
// archive can be written.
void separaChiaviCondivise(const InterlocutoreAvvio &io)
{
    if (dbArchivio->isReadOnly() ||
        dbArchivio->indexHealth(QStringLiteral("Dati"), QString::fromUtf8(kIndiceChiave)) == dao::IndexHealth::Sound)
        return;
    const bool solaLettura = !copiaSolaLettura.percorso.isEmpty();
    if (solaLettura ? !io.informa : !io.chiedi)
        return;
    const QList<ChiaveCondivisa> condivise = ChiaviCondivise(*dbArchivio);
    if (condivise.isEmpty())
        return;
    if (solaLettura) {
        io.informa(AvvisoChiaviCondiviseSolaLettura(condivise));
        return;
    }
    if (!io.chiedi(DomandaChiaviCondivise(condivise)))
        return;
    QList<FattoPratica> separate;
    {
        dao::TransactionGuard transazione(*dbArchivio);
        separate = SeparaChiaviCondivise(*dbArchivio);
        transazione.commit();
    }
    AggiungiIndiceChiave(*dbArchivio);
    if (io.informa)
        io.informa(QStringLiteral("Ora ogni pratica ha la sua chiave:\n• ") +
                   UnaRigaPerPratica(separate).join(QStringLiteral("\n• ")));
}

} // namespace

void ImpostaOsservatorePassiAvvio(std::function<void(PassoAvvio)> osservatore)
{
    osservatorePassi() = std::move(osservatore);
}

void RegistraRicostruzioneTestiPratiche(std::function<void(const AvanzamentoRicostruzione &)> ricostruisci)
{
    ricostruzioneTesti() = std::move(ricostruisci);
}


void CaricaDatiAvvio(int larghezzaDesktop, int altezzaDesktop, const InterlocutoreAvvio &io)
{
    bProtezioneAttiva = true;
    bAccessoSbloccato = false;
    InizializzaCostanti();
    // One bar for the whole start, which the start window shows once the
    // start has worked for a moment.
    ProgressoAvvio progresso;
    progresso.Inizia(ProgressoAvvio::Fase::Apertura);
    std::optional<EsitoRecupero> recupero;
    avvisiApertura.clear();
    const auto diciAvvisi = [&io] {
        const QStringList avvisi = std::exchange(avvisiApertura, {});
        if (io.informa)
            for (const QString &a : avvisi)
                io.informa(a);
    };
    try {
        apriConRimedi(io, &recupero);
    } catch (const AvvioInterrotto &e) {
        diciAvvisi();
        if (io.informa)
            io.informa(e.testo());
        throw;
    } catch (...) {
        diciAvvisi();
        throw;
    }
    // What a recovery found stays on disk until the user is told: this
    // start's, or one an earlier start made and was stopped before telling.
    EsitoRecuperoDaDire daDire(PercorsoArchivio(), recupero);
    avvisa(daDire.avviso());
    diciAvvisi();
    const auto diciRecupero = [&](const QStringList &ricostruite) {
        if (!daDire.daDire())
            return;
        passoAvvio(PassoAvvio::EsitoRecupero);
        daDire.di(io.informa, ricostruite);
    };
    QStringList ricostruite;
    try {
        passoAvvio(PassoAvvio::Aggiornamento);
        progresso.Inizia(ProgressoAvvio::Fase::Aggiornamento, QFileInfo(dbArchivio->path()).size());
        AggiornaStrutturaArchivio(*dbArchivio,
                                  [&progresso](int passo, int passi) { progresso.Passo(passo, passi); });
        passoAvvio(PassoAvvio::ChiaviCondivise);
        separaChiaviCondivise(io);
        passoAvvio(PassoAvvio::Preferenze);
        progresso.Inizia(ProgressoAvvio::Fase::Preferenze);
        LeggiPreferenzeAvvio();
        AggiornaRisoluzione(larghezzaDesktop, altezzaDesktop);
        AggiornaDateCoefficienti(*dbArchivio, DataFineCoefficienti());
        // After the open end has moved: the supplied coefficients are open-ended
        // already, and would otherwise hide an older period that is not.
        passoAvvio(PassoAvvio::DatiForniti);
        progresso.Inizia(ProgressoAvvio::Fase::DatiForniti);
        daDire.aggiungiRimesse(AggiungiDatiFornitiMancanti(*dbArchivio));
        AllineaRendimentiMaggiorDanno(*dbArchivio);
        RegistraDataDatiRiferimento();
        if (ricostruzioneTesti()) {
            passoAvvio(PassoAvvio::RicostruzioneTesti);
            progresso.Inizia(ProgressoAvvio::Fase::Riepiloghi);
            ricostruzioneTesti()(
                [&progresso](const QString &dettaglio, int millesimi) { progresso.Riepiloghi(dettaglio, millesimi); });
            ricostruite << QStringLiteral("RaccoltaInformazioni");
        }
    } catch (...) {
        // What the recovery did is told before the failure that follows it.
        diciRecupero({});
        throw;
    }
    // A recovery is told now: the rows the start has just put back are no loss.
    diciRecupero(ricostruite);
    if (!copiaSolaLettura.percorso.isEmpty()) {
        // The start's upkeep is done: from here on the user only reads.
        dbArchivio.reset();
        dbArchivio = ApriArchivio(copiaSolaLettura.percorso, true);
        dbArchivio->setReadOnlyNotice(copiaSolaLettura.avviso);
    }
}

void CaricaDatiAvvio(int larghezzaDesktop, int altezzaDesktop, const ConfermaNuovoArchivio &conferma)
{
    InterlocutoreAvvio io;
    io.conferma = conferma;
    CaricaDatiAvvio(larghezzaDesktop, altezzaDesktop, io);
}
