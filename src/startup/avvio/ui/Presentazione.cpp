/*
 * Supplies the parts that the presentation windows are built from, and the filter that scales
 * their fonts. A window such as Chiusura first lays out its labels, user box and buttons, then
 * calls PosizioneEScala, and at loading fills in the contents with ScriviTestata, Scegli and the
 * Aggiorna methods. AggiungiTestata and ScriviTestata are tied together by object names alone, so
 * a label renamed in one must be renamed in the other.
 */
#include "startup/avvio/ui/Presentazione.h"

#include "common/core/Programma.h"
#include "common/ui/Finestre.h"
#include "startup/avvio/Avvio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace
{
// Design sizes of the five header boxes, in twips.
constexpr int larghezze[5] = {800, 1024, 1152, 1280, 1366};
// Row i belongs to larghezze[i], so the two arrays must keep the same order. Divided by
// TwipPerPixel, the first box is 589 by 96 pixels and the last 1001 by 161.
constexpr int dimensioni[5][2] = {{8835, 1440}, {11280, 1830}, {12660, 2055}, {14085, 2265}, {15015, 2415}};
constexpr int TwipPerPixel = 15;
} // namespace

Intestazione::Intestazione(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < 5; ++i) {
        auto *b = new QLabel(this);
        b->setObjectName(QStringLiteral("pct%1").arg(larghezze[i]));
        b->setFixedSize(dimensioni[i][0] / TwipPerPixel, dimensioni[i][1] / TwipPerPixel);
        // The picture is stretched to the fixed size of the box, whatever its own size.
        b->setScaledContents(true);
        b->hide();
        m_box[size_t(i)] = b;
    }
}

void Intestazione::Scegli(int larghezzaSchermo)
{
    const int l = LarghezzaIntestazione(larghezzaSchermo);
    // A width that matches no entry leaves m_scelta as it was; it starts at 1, the 1024 box.
    for (int i = 0; i < 5; ++i)
        if (larghezze[i] == l)
            m_scelta = i;
    QLabel *b = m_box[size_t(m_scelta)];
    const QString file = FileIntestazione(l);
    QPixmap p;
    // A file that exists but cannot be decoded is treated like a missing one.
    m_conImmagine = QFile::exists(file) && p.load(file);
    if (m_conImmagine) {
        b->setPixmap(p);
        b->setAutoFillBackground(false);
    } else {
        // Removes the picture of an earlier call, which would otherwise still cover the blue.
        b->setPixmap(QPixmap());
        b->setAutoFillBackground(true);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Window, ColoreBluScuro);
        b->setPalette(pal);
    }
    for (int i = 0; i < 5; ++i)
        m_box[size_t(i)]->setVisible(i == m_scelta);
    // The strip takes the height of the chosen box and cannot become narrower than it. The boxes
    // are then placed at once, without waiting for a resize event.
    setFixedHeight(b->height());
    setMinimumWidth(b->width());
    centra();
}

QLabel *Intestazione::scelta() const
{
    return m_box[size_t(m_scelta)];
}

void Intestazione::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    centra();
}

// The boxes are in no layout, so they are placed by hand, the hidden ones too. In a strip 1201
// pixels wide, the box of 1001 starts at x = 100.
void Intestazione::centra()
{
    for (QLabel *b : m_box)
        b->move((width() - b->width()) / 2, 0);
}

// ---------------------------------------------------------------------------

EtichettaAggiornamento::EtichettaAggiornamento(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblAggiornamento"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(FontArial(9.75, true));
    setText(QStringLiteral("Gli indici e i tassi sono aggiornati alla data del ?\?-?\?-?\?\?\?"));
    imposta(ColoreVerde);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &EtichettaAggiornamento::Lampeggia);
}

void EtichettaAggiornamento::Lampeggia()
{
    // Aggiorna has already painted dark red when the timer starts, so the flag flips first and the
    // first tick of a new label turns to the button colour.
    m_lampo = !m_lampo;
    imposta(m_lampo ? QApplication::palette().color(QPalette::Button) : ColoreRossoScuro);
}

void EtichettaAggiornamento::Aggiorna(const QDate &oggi)
{
    const StatoIndici s = StatoAggiornamentoIndici(oggi);
    setText(s.testo);
    // The colour is set here as well because the first tick comes only after a full second. In the
    // other case the timer must stop, or its next tick would paint over the green.
    if (s.daAggiornare) {
        imposta(ColoreRossoScuro);
        m_timer.start();
    } else {
        imposta(ColoreVerde);
        m_timer.stop();
    }
}

QColor EtichettaAggiornamento::coloreTesto() const
{
    return palette().color(QPalette::WindowText);
}

void EtichettaAggiornamento::imposta(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

// ---------------------------------------------------------------------------

QFont FontArial(double punti, bool grassetto)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

QLabel *EtichettaCentrata(const QString &testo, const QFont &font, QWidget *parent, const QString &nome)
{
    auto *l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered as
    // such.
    l->setTextFormat(Qt::PlainText);
    return l;
}

RiquadroUtente::RiquadroUtente(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblUtente"));
    setAlignment(Qt::AlignCenter);
    setFont(FontArial(11.25, true));
    // The name comes from a setting, so its characters are shown literally, even if they look like
    // markup.
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    setMargin(6);
    setText(QStringLiteral("UTENTE"));
}

void RiquadroUtente::Aggiorna()
{
    const QString nome = NomeUtente();
    setText(nome.isEmpty() ? QStringLiteral("UTENTE NON REGISTRATO") : nome);
}

QIcon IconaProgramma()
{
    const QString file = CartellaRisorse() + QStringLiteral("/iconaRiv.ico");
    QPixmap p;
    // An icon that is missing or unreadable raises an exception instead of giving an empty QIcon,
    // so callers must be ready for the loading to stop here.
    if (!QFile::exists(file) || !p.load(file))
        throw std::runtime_error(
            QStringLiteral("Impossibile trovare il file \"%1\"").arg(file).toStdString());
    return QIcon(p);
}

namespace
{
// Event filter that resets the fonts at each resize of the window. It computes from the sizes
// recorded at the start, not from the current ones, so repeated resizing adds up no rounding. The
// window is its parent and deletes it.
class Scala : public QObject
{
  public:
    Scala(QWidget *finestra, const QSize &progetto) : QObject(finestra), m_progetto(progetto) {}

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Resize)
            return false;
        auto *w = static_cast<QWidget *>(o);
        // Filled at the first resize, when the fonts still have their design sizes. Widgets added
        // later are not scaled, and since the map holds plain pointers, the recorded ones must
        // last as long as the window can be resized.
        if (m_base.isEmpty()) {
            const auto figli = w->findChildren<QWidget *>();
            for (QWidget *f : figli) {
                // The header boxes are labels too, but they show pictures at a fixed size.
                if (qobject_cast<Intestazione *>(f->parentWidget()))
                    continue;
                if (qobject_cast<QLabel *>(f) || qobject_cast<QAbstractButton *>(f))
                    m_base.insert(f, f->font().pointSizeF());
            }
        }
        // The smaller ratio decides, so that the text fits the tighter direction, within 0.8 and
        // 2.2. Designed at 762 by 554, a window of 1524 by 831 gives min(2, 1.5) = 1.5, and a font
        // of 9.75 points becomes 14.625.
        const double fattore = qBound(
            0.8, qMin(double(w->width()) / m_progetto.width(), double(w->height()) / m_progetto.height()),
            2.2);
        for (auto it = m_base.cbegin(); it != m_base.cend(); ++it) {
            // A font set in pixels reports -1 as its point size: there is nothing to multiply.
            if (it.value() <= 0)
                continue;
            QFont f = it.key()->font();
            f.setPointSizeF(it.value() * fattore);
            it.key()->setFont(f);
        }
        // The event is only observed; the window must still receive it to lay itself out.
        return false;
    }

  private:
    QSize m_progetto;
    QHash<QWidget *, double> m_base;
};

// Scales the fonts of a window's labels and buttons with the window's size,
// from the size the window was designed at; the header boxes keep theirs.
void ScalaConLaFinestra(QWidget *finestra, const QSize &progetto)
{
    finestra->installEventFilter(new Scala(finestra, progetto));
}

// Sizes the window to fractions of the screen and centres it there.
void CentraNelloSchermo(QWidget *finestra, double larghezza, double altezza)
{
    const QRect s = GeometriaSchermo();
    const int l = qRound(s.width() * larghezza);
    const int a = qRound(s.height() * altezza);
    finestra->resize(l, a);
    // The origin of the screen area is added because it need not be 0,0. For an area of 1920 by
    // 1080 and fractions of 0.8, the window is 1536 by 864, set 192 and 108 pixels in.
    finestra->move(s.x() + (s.width() - l) / 2, s.y() + (s.height() - a) / 2);
}
} // namespace

void AggiungiTestata(QVBoxLayout *v, QWidget *finestra, int spazioCrediti)
{
    QFont titolo(QStringLiteral("Times New Roman"));
    titolo.setPointSizeF(14.25);
    titolo.setBold(true);
    titolo.setItalic(true);
    const QFont normale = FontArial(9.75, true);
    v->addWidget(EtichettaCentrata(QString(), titolo, finestra, QStringLiteral("Label3")));
    v->addWidget(EtichettaCentrata(QStringLiteral("Sistema informatico di consulenza giuridica"), normale,
                                   finestra, QStringLiteral("Label1")));
    v->addWidget(EtichettaCentrata(QString(), normale, finestra, QStringLiteral("Label7")));
    // With 0, as Chiusura passes, only the layout's ordinary spacing stays between the two labels.
    if (spazioCrediti > 0)
        v->addSpacing(spazioCrediti);
    v->addWidget(EtichettaCentrata(QString(), normale, finestra, QStringLiteral("Label2")));
    v->addWidget(EtichettaCentrata(
        QStringLiteral("Opera protetta dalla legge sul diritto d'autore: è vietata ogni riproduzione, anche "
                       "parziale, e ogni uso non autorizzato dall'Editore."),
        FontArial(8.25, false), finestra, QStringLiteral("Label8")));
}

void ScriviTestata(QWidget *finestra)
{
    // AggiungiTestata must have run on the same window before: findChild returns null for a name
    // it does not find, and the result is used directly.
    finestra->findChild<QLabel *>(QStringLiteral("Label3"))
        ->setText(QStringLiteral("Vestro: un \"tocco istantaneo\" per rivalutare"));
    finestra->findChild<QLabel *>(QStringLiteral("Label7"))
        ->setText(QStringLiteral("CALCOLO DELLA RIVALUTAZIONE MONETARIA ED INTERESSI"));
    finestra->findChild<QLabel *>(QStringLiteral("Label2"))
        ->setText(QStringLiteral("Programma realizzato dalla redazione giuridica di Vestro e pubblicato da "
                                 "Vestro Edizioni giuridiche"));
}

RiquadroUtente *AggiungiRiquadroUtente(QVBoxLayout *layout, QWidget *finestra)
{
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    auto *utente = new RiquadroUtente(finestra);
    utente->setMinimumWidth(360);
    riga->addWidget(utente);
    riga->addStretch(1);
    layout->addLayout(riga);
    return utente;
}

std::array<QPushButton *, 2> AggiungiPulsanti(QVBoxLayout *layout, QWidget *finestra,
                                              const std::array<QString, 2> &testi,
                                              const std::function<void(int)> &premuto)
{
    std::array<QPushButton *, 2> pulsanti{};
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(testi[size_t(i)], finestra);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        b->setFont(FontArial(9.75, true));
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 8px 22px; }"));
        // Each connection keeps its own copy of the callback and index, so the caller's function
        // object may go. With the window as context, the connection ends when the window is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, finestra, [premuto, i] { premuto(i); });
        riga->addWidget(b);
        pulsanti[size_t(i)] = b;
    }
    pulsanti[0]->setDefault(true);
    riga->addStretch(1);
    layout->addLayout(riga);
    return pulsanti;
}

void PosizioneEScala(QWidget *finestra, double larghezza, double altezza)
{
    // The fractions are captured by value because the callback may run after this function has
    // returned.
    GestisciPosizioneFinestra(
        finestra, [larghezza, altezza](QWidget *w) { CentraNelloSchermo(w, larghezza, altezza); });
    ScalaConLaFinestra(finestra, QSize(11430 / 15, 8310 / 15));
}
