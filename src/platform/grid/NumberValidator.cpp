#include "platform/grid/NumberValidator.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>
#include <cmath>

using typednumber::Verdict;

NumberValidator::NumberValidator(double minimum, double maximum, int decimals, QObject *parent)
    : NumberValidator(NumberLimits{minimum, maximum, decimals}, parent)
{
}

NumberValidator::NumberValidator(const NumberLimits &limits, QObject *parent)
    : QValidator(parent), m_limiti(limits)
{
}

bool NumberValidator::value(const QString &text, double *value) const
{
    return typednumber::read(text, m_limiti, value);
}

bool NumberValidator::read(const QLineEdit *box, double *value)
{
    // A box holds a figure only by its own rule: one without it holds none.
    if (const auto *v = dynamic_cast<const NumberValidator *>(box->validator()))
        return v->value(box->text(), value);
    return false;
}

double NumberValidator::valueOf(const QLineEdit *box)
{
    double v = 0;
    return read(box, &v) ? v : 0.0;
}

double NumberValidator::keptValueOf(const QLineEdit *box)
{
    const double v = valueOf(box);
    const auto *validatore = dynamic_cast<const NumberValidator *>(box->validator());
    if (!validatore || !validatore->roundsDecimals())
        return v;
    const double scala = std::pow(10.0, std::max(0, validatore->decimals()));
    return std::round(v * scala) / scala; // halves away from zero
}

bool NumberValidator::unfinished(const QLineEdit *box)
{
    const auto *v = dynamic_cast<const NumberValidator *>(box->validator());
    return v && typednumber::unfinished(box->text(), v->limits());
}

namespace
{
const char *const kRimessa = "vestroCifraRimessa";
} // namespace

bool NumberValidator::putBack(const QObject *box)
{
    return box && box->property(kRimessa).toBool();
}

QString NumberValidator::figureText(const QLineEdit *box)
{
    const auto *v = dynamic_cast<const NumberValidator *>(box->validator());
    double x = 0;
    if (!v || box->text().trimmed().isEmpty() || !v->value(box->text(), &x))
        return box->text();
    NumberLimits l = v->limits();
    return typednumber::text(x, l);
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    m_rifiuto = Verdict::Acceptable;
    switch (const Verdict v = typednumber::check(input, m_limiti)) {
    case Verdict::Acceptable:
        return Acceptable;
    case Verdict::Intermediate:
        return Intermediate;
    case Verdict::TooLarge:
    case Verdict::TooSmall:
    case Verdict::NotWhole:
    case Verdict::Misgrouped:
    case Verdict::ThousandsAfterZero:
    case Verdict::TooManyDecimals:
        m_rifiuto = v;
        return Invalid;
    case Verdict::Invalid:
        break;
    }
    return Invalid;
}

void NumberValidator::fixup(QString &input) const
{
    double x = 0;
    if (value(input, &x)) {
        if (x >= m_limiti.minimum && x <= m_limiti.maximum)
            input = typednumber::text(x, m_limiti);
        return;
    }
    // Never the digits before a group still being typed, nor no figure at
    // all: the figure the box held, said so.
    if (m_lasciato && typednumber::unfinished(input, m_limiti))
        input = m_lasciato(input);
}

QString NumberValidator::tooLargeMessage() const
{
    return typednumber::tooLargeMessage(m_limiti);
}

QString NumberValidator::refusalMessage() const
{
    switch (m_rifiuto) {
    case Verdict::TooSmall:
        return typednumber::tooSmallMessage(m_limiti);
    case Verdict::NotWhole:
        return typednumber::notWholeMessage();
    case Verdict::Misgrouped:
        return typednumber::misgroupedMessage(m_limiti);
    case Verdict::ThousandsAfterZero:
        return typednumber::thousandsAfterZeroMessage(m_limiti);
    case Verdict::TooManyDecimals:
        return typednumber::tooManyDecimalsMessage(m_limiti);
    default:
        return typednumber::tooLargeMessage(m_limiti);
    }
}

namespace
{
// Watches a box for a figure refused in words, however it came: a key
// typed past the limit or out of its place, a paste (by keys, the mouse or a
// drop). Each is said to be too large (or, under a minimum below zero, too
// small), or to hold a point or a blank that separates no thousands, and the
// box keeps what it held before it. A text the program writes into a box the
// user is not in (the lire twin of a euro amount) is the program's, not the
// user's: nothing is said of it. The box left with a figure unfinished goes
// back to the text it held before the user's typing (the program's last, or
// the one the user last left in it) and says so.
class AvvisoRifiuti : public QObject
{
  public:
    AvvisoRifiuti(QLineEdit *box, std::function<void(const QString &)> avvisa, NumberValidator::Place dove)
        : QObject(box), m_box(box), m_avvisa(std::move(avvisa)), m_dove(std::move(dove)),
          m_grigliaVista(m_dove.holder), m_prima(box->text())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::inputRejected, this, [this] { rifiutato(); });
        // A user's edit reports textEdited before textChanged; the program's
        // writes report only textChanged.
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_digitato = true;
            m_box->setProperty(kRimessa, false);
        });
        connect(box, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (!m_digitato)
                m_prima = t;
            m_digitato = false;
        });
        connect(box, &QLineEdit::editingFinished, this, [this] { m_prima = m_box->text(); });
        m_dentro = box->hasFocus();
        if (auto *v = const_cast<NumberValidator *>(dynamic_cast<const NumberValidator *>(box->validator())))
            v->whenLeftUnfinished([this](const QString &digitato) { return lasciato(digitato); });
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The window losing the focus (to another program, or to a
        // question) is no leaving of the box: what is typed stays for the
        // return. A message that tells never takes it from the box
        // (FocusThroughMessage.h).
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            m_finestraLasciata = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
            // A popup (the box's own menu, whose paste is the user's) leaves
            // the cursor in the box.
            m_dentro = r == Qt::PopupFocusReason && m_dentro;
        } else if (e->type() == QEvent::FocusIn) {
            m_finestraLasciata = false;
            m_dentro = true;
        }
        if (e->type() == QEvent::Drop) {
            // The box takes the drop once this returns.
            m_rilascio = true;
            QTimer::singleShot(0, this, [this] { m_rilascio = false; });
        }
        return false;
    }

  private:
    // The user still sees the box, or the grid a cell's editor stands in.
    bool visto() const
    {
        if (m_dove.holder)
            return m_grigliaVista && m_grigliaVista->isVisible();
        return m_box->isVisible();
    }

    QString lasciato(const QString &digitato)
    {
        const auto *v = dynamic_cast<const NumberValidator *>(m_box->validator());
        if (!v || m_finestraLasciata)
            return digitato;
        // Left as its window closes (Esc closes unchecked), it goes back
        // unsaid: whether the user still sees it is told once the closing is
        // over (a sub-window maximized hides its controls for a moment).
        const NumberLimits limiti = v->limits();
        QTimer::singleShot(0, this, [this, digitato, limiti] { dici(digitato, limiti, true); });
        m_box->setProperty(kRimessa, true);
        return m_prima;
    }

    // Said once the leaving is over, as the user then sees the box: its
    // figure in place, a cell's in the cell once its editor is put away (an
    // Enter commits the cell a turn after the figure is put back), the
    // window still open.
    void dici(const QString &digitato, const NumberLimits &limiti, bool attendi)
    {
        if (!visto())
            return;
        if (m_dove.holder && m_box->isVisible() && attendi) {
            QTimer::singleShot(0, this, [this, digitato, limiti] { dici(digitato, limiti, false); });
            return;
        }
        // Where the cursor stayed in the box, the figure put back is to be
        // typed over, as a check's refusal leaves a box: the message keeps
        // the selection through its pause (FocusThroughMessage.h).
        if (m_box->isVisible() && m_box->window()->focusWidget() == m_box)
            m_box->selectAll();
        const QString mostrato = m_dove.shownText ? m_dove.shownText() : m_box->text();
        m_avvisa(typednumber::unfinishedMessage(digitato, mostrato, limiti));
    }

    void rifiutato()
    {
        const auto *v = dynamic_cast<const NumberValidator *>(m_box->validator());
        // The user's own typing, pasting or dropping: a box the focus is
        // only on its way into (the program writing the twin of the box
        // being left, as the focus passes on to it) holds the program's text.
        if (!v || m_avvisato || !((m_dentro && m_box->hasFocus()) || m_rilascio))
            return;
        // The box still holds the refused text when it says it refused it.
        QString testo = m_box->text();
        int pos = 0;
        if (v->validate(testo, pos) != QValidator::Invalid || !v->refusedInWords())
            return;
        // One refusal may be said twice (cut to the box's length, then refused).
        m_avvisato = true;
        const QString messaggio = v->refusalMessage();
        QTimer::singleShot(0, this, [this, messaggio] {
            m_avvisato = false;
            if (visto())
                m_avvisa(messaggio);
        });
    }

    QLineEdit *m_box;
    std::function<void(const QString &)> m_avvisa;
    NumberValidator::Place m_dove;
    QPointer<QWidget> m_grigliaVista; // the grid of a cell's editor
    bool m_avvisato = false;
    bool m_rilascio = false; // a drop is under way
    // The text the box held before the user's typing, and whether the text
    // changing now is the user's.
    QString m_prima;
    bool m_digitato = false;
    bool m_finestraLasciata = false; // the last focus lost went with the window
    bool m_dentro = false;           // entered (its FocusIn delivered) and not left since
};

// The keypad's point, which an Italian keyboard gives as the decimal comma,
// types the comma: "5.5" keyed on the keypad is 5,5 in every box, and in an
// amount box "1.500" keyed there is 1,50 with its third decimal refused in
// words, never 1.500. A box of whole numbers refuses it as it refuses the comma.
class PuntoDelTastierino : public QObject
{
  public:
    explicit PuntoDelTastierino(QLineEdit *box) : QObject(box), m_box(box) { box->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (!(k->modifiers() & Qt::KeypadModifier) ||
            (k->key() != Qt::Key_Period && k->key() != Qt::Key_Comma && k->text() != QLatin1String(".")))
            return false;
        if (k->text() == QLatin1String(","))
            return false; // a keypad that already gives the comma
        if (e->type() == QEvent::KeyRelease)
            return true;
        QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier,
                          QStringLiteral(","), k->isAutoRepeat());
        QCoreApplication::sendEvent(m_box, &virgola);
        return true;
    }

  private:
    QLineEdit *m_box;
};
} // namespace

void NumberValidator::warnOfRefusals(QLineEdit *box, const std::function<void(const QString &)> &avvisa)
{
    warnOfRefusals(box, avvisa, Place());
}

void NumberValidator::warnOfRefusals(QLineEdit *box, const std::function<void(const QString &)> &avvisa,
                                     Place place)
{
    new AvvisoRifiuti(box, avvisa, std::move(place));
}

void NumberValidator::keypadPointTypesComma(QLineEdit *box)
{
    new PuntoDelTastierino(box);
}

int NumberValidator::widthFor(const QLineEdit *box, const QString &text)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins m = box->textMargins();
    // A line edit keeps two pixels each side of its text, and a frame around it.
    const int testo = box->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 4 + 2;
    const QSize s = box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt,
                                                   QSize(testo, box->fontMetrics().height()), box);
    return s.width();
}

NumberValidator *NumberValidator::install(QLineEdit *box, const NumberLimits &limits,
                                          const std::function<void(const QString &)> &avvisa, int options,
                                          const QString &mark)
{
    auto *v = new NumberValidator(limits, box);
    box->setValidator(v);
    keypadPointTypesComma(box);
    if (avvisa)
        warnOfRefusals(box, avvisa);
    if (options & ShowFigureOnLeave)
        QObject::connect(box, &QLineEdit::editingFinished, box, [box] {
            const QString t = figureText(box);
            if (t != box->text())
                box->setText(t);
        });
    if (options & WideEnough) {
        // A digit's room to spare: a figure that just fits looks cut.
        const int larghezza = widthFor(box, mark + typednumber::widestText(limits)) +
                              box->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        box->setMinimumWidth(std::max(box->minimumWidth(), larghezza));
        if (box->maximumWidth() < larghezza)
            box->setMaximumWidth(larghezza);
    }
    return v;
}
