#include "startup/avvio/ui/FinestraAvanzamento.h"

#include "common/globals/Globals.h"
#include "startup/avvio/ui/Presentazione.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
int &soglia()
{
    // A start that works longer than this shows what it does.
    static int ms = 1500;
    return ms;
}
} // namespace

void FinestraAvanzamento::ImpostaSoglia(int millisecondi)
{
    soglia() = millisecondi;
}

int FinestraAvanzamento::Soglia()
{
    return soglia();
}

FinestraAvanzamento::FinestraAvanzamento(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AvanzamentoAvvio"));
    // The user waits for it; it is closed by the start alone.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(strTitoloVersione);
    setWindowIcon(IconaProgramma());
    auto *v = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Avvio del programma in corso: attendere."), this);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    v->addWidget(titolo);
    m_cosa = new QLabel(this);
    m_cosa->setObjectName(QStringLiteral("lblCosa"));
    v->addWidget(m_cosa);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("barra"));
    m_barra->setMinimumWidth(420);
    v->addWidget(m_barra);
    m_dettaglio = new QLabel(this);
    m_dettaglio->setObjectName(QStringLiteral("lblDettaglio"));
    m_dettaglio->setWordWrap(true);
    v->addWidget(m_dettaglio);
    m_interrompi = new QPushButton(QStringLiteral("&Interrompi l'avvio"), this);
    m_interrompi->setObjectName(QStringLiteral("cmdInterrompi"));
    m_interrompi->setAutoDefault(false);
    m_interrompi->hide();
    connect(m_interrompi, &QPushButton::clicked, this, [this] { m_interrotto = true; });
    v->addWidget(m_interrompi, 0, Qt::AlignRight);
    // Stays above the windows beneath while the start goes on, and takes
    // what the user types from them.
    setWindowModality(Qt::ApplicationModal);
    m_tempo.start();
}

void FinestraAvanzamento::reject()
{
    if (m_interrompi->isVisible())
        m_interrotto = true;
}

bool FinestraAvanzamento::Segnala(const AvanzamentoAvvio &a)
{
    if (!a.interrompibile)
        m_interrotto = false;
    if (!isVisible() && m_tempo.elapsed() < soglia())
        return false;
    m_cosa->setText(a.cosa);
    m_interrompi->setVisible(a.interrompibile);
    m_dettaglio->setText(a.dettaglio);
    if (a.totale > 0) {
        // Thousandths: a count of rows may pass what the bar holds.
        m_barra->setRange(0, 1000);
        m_barra->setValue(int(std::clamp<qint64>(a.fatto * 1000 / a.totale, 0, 1000)));
    } else {
        m_barra->setRange(0, 0); // busy, how far not known
    }
    if (isVisible() && layout()->hasHeightForWidth()) {
        // A longer text wraps onto more lines: the window grows to show them.
        const int alta = layout()->totalHeightForWidth(width());
        if (alta > height())
            resize(width(), alta);
    }
    const bool primaVolta = !isVisible();
    if (primaVolta) {
        adjustSize();
        if (const QScreen *schermo = QGuiApplication::primaryScreen())
            move(schermo->availableGeometry().center() - rect().center());
        show();
        raise();
    }
    if (a.dentroIstruzione && !primaVolta) {
        // From inside a statement of the engine: this window alone is drawn,
        // and no other window's event runs while the statement holds the
        // archive.
        repaint();
        return false;
    }
    // Drawn now, at every report (a step, or a stretch of rows: a score a
    // second at most): the start goes on on this thread. What the user
    // types waits until the start window is there, except while the start
    // waits and may be stopped: then the button hears it. Inside a
    // statement, a window shown for the first time is put on the screen
    // without any timer's work.
    QEventLoop::ProcessEventsFlags quali = QEventLoop::ExcludeUserInputEvents;
    if (a.interrompibile)
        quali = QEventLoop::AllEvents;
    else if (a.dentroIstruzione)
        quali |= QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    QApplication::processEvents(quali);
    return a.interrompibile && m_interrotto;
}

AvanzamentoInFinestra::AvanzamentoInFinestra() : m_finestra(new FinestraAvanzamento)
{
    ImpostaOsservatoreAvanzamento([this](const AvanzamentoAvvio &a) { return m_finestra->Segnala(a); });
}

AvanzamentoInFinestra::~AvanzamentoInFinestra()
{
    ImpostaOsservatoreAvanzamento({});
    delete m_finestra;
}

void AvanzamentoInFinestra::Nascondi()
{
    m_finestra->hide();
}
