#include "startup/avvio/ProgressoAvvio.h"

#include "startup/avvio/AvanzamentoAvvio.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace
{

using LavoroMotore = dao::Database::Work;

QString migliaia(qint64 n)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

QString titolo(ProgressoAvvio::Fase f)
{
    switch (f) {
    case ProgressoAvvio::Fase::Apertura:
        return QStringLiteral("Apertura dell'archivio delle pratiche");
    case ProgressoAvvio::Fase::Aggiornamento:
        return QStringLiteral("Aggiornamento dell'archivio delle pratiche");
    case ProgressoAvvio::Fase::Preferenze:
        return QStringLiteral("Lettura delle preferenze");
    case ProgressoAvvio::Fase::DatiForniti:
        return QStringLiteral("Controllo dei dati forniti con il programma");
    case ProgressoAvvio::Fase::Riepiloghi:
        return QStringLiteral("Ricostruzione dei riepiloghi delle pratiche");
    }
    return {};
}

// The bar in thousandths; it is full only once the start is over.
constexpr double Fine = 1000;
constexpr double UltimoPunto = 999;

// What a step takes of what is left of the upgrade's stretch, doing nothing
// that needs telling.
constexpr double QuotaPasso = 0.01;
// What a piece of work of unknown extent takes of what is left of its
// phase (a table's space given back: as much as its rows; any other
// statement that runs long: a little), and how much of what is left of that
// it covers each time it tells it is still at work.
constexpr double QuotaIgnota = 0.25;
constexpr double QuotaIstruzione = 0.05;
constexpr double PassoIgnoto = 0.08;
// The engine's steps an index takes a row (Database::Work::BuildIndex).
constexpr qint64 PassiIndiceARiga = 9;

QString chiave(const LavoroMotore &w)
{
    return QString::number(int(w.kind)) + QLatin1Char('|') + w.table + QLatin1Char('|') + w.index;
}

// The rows a piece goes through, when it knows.
qint64 righe(const LavoroMotore &w)
{
    switch (w.kind) {
    case LavoroMotore::Kind::CopyRows:
    case LavoroMotore::Kind::ChangeRows:
    case LavoroMotore::Kind::CheckPages:
        return w.total;
    case LavoroMotore::Kind::BuildIndex:
        return w.total / PassiIndiceARiga;
    case LavoroMotore::Kind::FreeSpace:
    case LavoroMotore::Kind::EmptyTable:
    case LavoroMotore::Kind::Statement:
    case LavoroMotore::Kind::Commit:
        break;
    }
    return 0;
}

QString durata(qint64 ms)
{
    const qint64 s = ms / 1000;
    return s == 1 ? QStringLiteral("1 secondo") : QStringLiteral("%1 secondi").arg(s);
}

} // namespace

ProgressoAvvio::ProgressoAvvio()
{
    dao::Database::setWorkObserver([this](const LavoroMotore &w) { Lavoro(w); });
}

ProgressoAvvio::~ProgressoAvvio()
{
    dao::Database::setWorkObserver({});
}

ProgressoAvvio::Tratto ProgressoAvvio::trattoDi(Fase f)
{
    switch (f) {
    case Fase::Apertura:
        return {0, 20};
    case Fase::Aggiornamento:
        return {20, 700};
    case Fase::Preferenze:
        return {700, 710};
    case Fase::DatiForniti:
        return {710, 720};
    case Fase::Riepiloghi:
        return {720, Fine};
    }
    return {0, Fine};
}

void ProgressoAvvio::Inizia(Fase fase, qint64 byteArchivio)
{
    m_fase = fase;
    m_passo.clear();
    m_pezzo.clear();
    // A movement of an archive takes about a hundred bytes of its file, and
    // the share of a piece of work is its rows against twice those of the
    // archive: an upgrade that works on the movements goes through them
    // several times (rows changed, copied, their former space given back, an
    // index), each taking less of what is left.
    if (fase == Fase::Aggiornamento)
        m_riserva = std::max<qint64>(100000, byteArchivio / 50);
    segnala(QString(), trattoDi(fase).inizio, false, true);
}

void ProgressoAvvio::Passo(int passo, int passi)
{
    m_passo = QStringLiteral("passo %1 di %2").arg(passo).arg(passi);
    m_pezzo.clear();
    const double fine = trattoDi(m_fase).fine;
    segnala(QString(), m_posizione + (fine - m_posizione) * QuotaPasso, false, true);
}

void ProgressoAvvio::Riepiloghi(const QString &dettaglio, int millesimi)
{
    const Tratto t = trattoDi(Fase::Riepiloghi);
    segnala(dettaglio, t.inizio + (t.fine - t.inizio) * std::clamp(millesimi, 0, 1000) / 1000.0, false,
            false);
}

void ProgressoAvvio::Lavoro(const dao::Database::Work &w)
{
    // A statement of the start's own pieces (a stretch of the summaries'
    // rows) tells nothing new while the window has just moved.
    if (w.kind == LavoroMotore::Kind::Statement && m_ultimaSegnalazione.isValid() &&
        m_ultimaSegnalazione.elapsed() < 400 && m_pezzo != chiave(w))
        return;
    const bool ignota = w.kind == LavoroMotore::Kind::FreeSpace || w.kind == LavoroMotore::Kind::EmptyTable ||
                        w.kind == LavoroMotore::Kind::Statement || w.kind == LavoroMotore::Kind::Commit;
    if (w.kind == LavoroMotore::Kind::CopyRows && w.total <= 0) {
        // The rows are being counted: the piece's share is fixed once they are.
        if (!m_conteggio.isValid() || m_pezzo != QStringLiteral("conta|") + w.table)
            m_conteggio.start();
        m_pezzo = QStringLiteral("conta|") + w.table;
        QString testo = QStringLiteral("tabella %1: conteggio delle righe").arg(w.table);
        if (m_conteggio.elapsed() >= 1000)
            testo += QStringLiteral(" (in corso da %1)").arg(durata(m_conteggio.elapsed()));
        segnala(testo, m_posizione, w.inStatement, !w.inStatement);
        return;
    }
    const QString k = chiave(w);
    if (k != m_pezzo) {
        // A new piece: its share of what is left of the phase.
        m_pezzo = k;
        if (w.kind == LavoroMotore::Kind::CopyRows || w.kind == LavoroMotore::Kind::ChangeRows)
            m_righeTabelle[w.table] = w.total;
        // The space of a table's former copy is as large as the rows just copied.
        const qint64 r = w.kind == LavoroMotore::Kind::FreeSpace ? m_righeTabelle.value(w.table) : righe(w);
        const double quota = r > 0 ? double(r) / double(r + m_riserva)
                             : w.kind == LavoroMotore::Kind::Statement ? QuotaIstruzione
                                                                       : QuotaIgnota;
        m_tratto = {m_posizione, m_posizione + (trattoDi(m_fase).fine - m_posizione) * quota};
        m_battiti = 0;
        m_daQuando.start();
    }
    double quanto = 0;
    if (ignota) {
        if (w.inStatement)
            ++m_battiti;
        quanto = 1 - std::pow(1 - PassoIgnoto, m_battiti);
    } else if (w.total > 0) {
        quanto = std::min(1.0, double(w.done) / double(w.total));
        // How long an index takes is a guess: it never shows done before it is.
        if (w.kind == LavoroMotore::Kind::BuildIndex)
            quanto = std::min(quanto, 0.95);
    }
    QString testo;
    switch (w.kind) {
    case LavoroMotore::Kind::CopyRows:
        testo = QStringLiteral("tabella %1: copia delle righe, %2 su %3")
                    .arg(w.table, migliaia(w.done), migliaia(w.total));
        break;
    case LavoroMotore::Kind::ChangeRows:
        testo = QStringLiteral("tabella %1: aggiornamento delle righe, %2%")
                    .arg(w.table)
                    .arg(w.total > 0 ? w.done * 100 / w.total : 0);
        break;
    case LavoroMotore::Kind::BuildIndex:
        testo = QStringLiteral("tabella %1: costruzione dell'indice %2").arg(w.table, w.index);
        break;
    case LavoroMotore::Kind::FreeSpace:
        testo = QStringLiteral("tabella %1: liberazione dello spazio delle righe precedenti").arg(w.table);
        break;
    case LavoroMotore::Kind::EmptyTable:
        testo = QStringLiteral("tabella %1: eliminazione delle righe").arg(w.table);
        break;
    case LavoroMotore::Kind::CheckPages:
        testo = QStringLiteral("controllo del file %1: %2 pagine su %3")
                    .arg(w.table, migliaia(w.done), migliaia(w.total));
        break;
    case LavoroMotore::Kind::Commit:
        testo = QStringLiteral("salvataggio delle modifiche nel file %1").arg(w.table);
        break;
    case LavoroMotore::Kind::Statement:
        // Part of the summaries' rebuild, which said what it does; elsewhere
        // a statement of its own, after what was said has ended.
        testo = m_fase == Fase::Riepiloghi ? m_ultimoDettaglio.section(QStringLiteral(" (in corso da "), 0, 0)
                                           : QString();
        if (testo.isEmpty())
            testo = QStringLiteral("elaborazione");
        break;
    }
    if ((ignota || w.kind == LavoroMotore::Kind::BuildIndex) && m_daQuando.elapsed() >= 1000)
        testo += QStringLiteral(" (in corso da %1)").arg(durata(m_daQuando.elapsed()));
    // Told between two statements (a piece begins, a stretch of rows is
    // done): a few times a second at most, each shown.
    segnala(testo, m_tratto.inizio + (m_tratto.fine - m_tratto.inizio) * quanto, w.inStatement, !w.inStatement);
}

void ProgressoAvvio::segnala(const QString &dettaglio, double posizione, bool dentroIstruzione, bool subito)
{
    m_posizione = std::max(m_posizione, std::min(posizione, UltimoPunto));
    // The rebuild's cases and rows come fast: the window is drawn a score
    // of times a second at most, but never misses what begins or a stretch
    // of the engine's done.
    const auto cosaFa = [](const QString &d) { return d.section(QLatin1Char(':'), 0, 0); };
    if (!subito && m_ultimaSegnalazione.isValid() && m_ultimaSegnalazione.elapsed() < 50 &&
        cosaFa(dettaglio) == cosaFa(m_ultimoDettaglio))
        return;
    m_ultimaSegnalazione.start();
    m_ultimoDettaglio = dettaglio;
    AvanzamentoAvvio a;
    a.cosa = titolo(m_fase);
    if (!m_passo.isEmpty())
        a.cosa += QStringLiteral(", ") + m_passo;
    a.dettaglio = dettaglio;
    a.fatto = qint64(m_posizione);
    a.totale = qint64(Fine);
    a.dentroIstruzione = dentroIstruzione;
    SegnalaAvanzamento(a);
}
