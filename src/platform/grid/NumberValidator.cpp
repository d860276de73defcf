#include "platform/grid/NumberValidator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{
// The text without the currency mark and the blanks around it.
QString senzaMarca(const QString &text)
{
    QString t = text.trimmed();
    int i = 0;
    // "€ ", "L " or, as the summary lines write it, "€. ".
    while (i < t.size() &&
           (t[i] == QChar(0x20AC) || t[i] == QLatin1Char('L') || t[i] == QLatin1Char(' ') ||
            (i > 0 && t[i] == QLatin1Char('.') && i + 1 < t.size() && t[i + 1] == QLatin1Char(' '))))
        ++i;
    return t.mid(i).trimmed();
}

// A number's digits (no sign, no comma) whose single point is the decimal
// point: it does not stand between groups of three digits ("3.5", "1.2",
// "1234.5", "1.2345").
bool puntoDecimale(const QString &cifre)
{
    static const QRegularExpression gruppi(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    return cifre.count(QLatin1Char('.')) == 1 && !gruppi.match(cifre).hasMatch();
}

// The decimals typed so far: after the comma, or after a point that can no
// longer become a thousands separator ("1.2" may still become "1.234").
int decimaliDi(const QString &cifre)
{
    const int virgola = int(cifre.indexOf(QLatin1Char(',')));
    if (virgola >= 0)
        return int(cifre.size()) - virgola - 1;
    if (cifre.count(QLatin1Char('.')) != 1)
        return 0;
    const int prima = int(cifre.indexOf(QLatin1Char('.')));
    const int dopo = int(cifre.size()) - prima - 1;
    return prima > 3 || prima == 0 || dopo > 3 ? dopo : 0;
}
} // namespace

NumberValidator::NumberValidator(double minimum, double maximum, int decimals, QObject *parent)
    : QValidator(parent), m_minimum(minimum), m_maximum(maximum), m_decimals(decimals)
{
}

bool NumberValidator::read(const QString &text, double *value)
{
    QString t = senzaMarca(text);
    if (t.isEmpty())
        return false;
    QString segno;
    if (t.startsWith(QLatin1Char('-'))) {
        segno = QStringLiteral("-");
        t = t.mid(1);
    }
    if (!t.contains(QLatin1Char(',')) && puntoDecimale(t)) {
        // The keypad's decimal point.
    } else {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression numero(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    if (!numero.match(t).hasMatch() || t == QLatin1String("."))
        return false;
    bool ok = false;
    const double v = (segno + t).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    m_troppoGrande = false;
    const QString t = senzaMarca(input);
    if (t.isEmpty())
        return Acceptable;
    int i = 0;
    if (t[0] == QLatin1Char('-')) {
        if (m_minimum >= 0)
            return Invalid;
        ++i;
    }
    const int decimali = m_arrotonda && m_decimals == 0 ? int(DecimaliArrotondati) : m_decimals;
    int virgole = 0;
    for (int j = i; j < t.size(); ++j) {
        const QChar c = t[j];
        if (c == QLatin1Char(',')) {
            if (++virgole > 1 || decimali == 0)
                return Invalid;
        } else if (c == QLatin1Char('.')) {
            if (virgole)
                return Invalid;
        } else if (!c.isDigit()) {
            return Invalid;
        }
    }
    if (decimaliDi(t.mid(i)) > decimali)
        return Invalid;
    double v = 0;
    const bool letto = read(t, &v);
    // Digits that no number holds, a figure over the maximum or, where the
    // range runs below zero, under the minimum: no more typing brings them
    // within the limits.
    const bool cifre = std::any_of(t.begin() + i, t.end(), [](QChar c) { return c.isDigit(); });
    if ((!letto && cifre) || (letto && (v > m_maximum || (m_minimum < 0 && v < m_minimum)))) {
        m_troppoGrande = true;
        return Invalid;
    }
    if (!letto)
        return Intermediate; // a lone minus sign or comma
    return v < m_minimum ? Intermediate : Acceptable;
}

QString NumberValidator::tooLargeMessage() const
{
    const double limite = std::max(std::fabs(m_maximum), std::fabs(m_minimum));
    const int decimali = limite == std::floor(limite) ? 0 : m_decimals;
    const QString testo = QLocale(QLocale::Italian, QLocale::Italy).toString(limite, 'f', decimali);
    return QStringLiteral("Il numero inserito è troppo grande: il massimo è %1").arg(testo);
}

namespace
{
// Watches a box for a figure refused as too large that did not come from a
// single key: a key typed past the limit is only dropped, as a box always
// did; a paste (by keys, the mouse or a drop) is said to be too large.
class AvvisoTroppoGrande : public QObject
{
  public:
    AvvisoTroppoGrande(QLineEdit *box, std::function<void(const QString &)> avvisa)
        : QObject(box), m_box(box), m_avvisa(std::move(avvisa))
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::inputRejected, this, [this] { rifiutato(); });
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            m_tasto = k->text().size() == 1 && k->text()[0].isPrint() &&
                      !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        } else if (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonPress ||
                   e->type() == QEvent::Drop || e->type() == QEvent::ContextMenu) {
            m_tasto = false;
        }
        return false;
    }

  private:
    void rifiutato()
    {
        const auto *v = dynamic_cast<const NumberValidator *>(m_box->validator());
        if (!v || m_tasto || m_avvisato)
            return;
        // The box still holds the refused text when it says it refused it.
        QString testo = m_box->text();
        int pos = 0;
        if (v->validate(testo, pos) != QValidator::Invalid || !v->refusedTooLarge())
            return;
        // One refusal may be said twice (cut to the box's length, then refused).
        m_avvisato = true;
        const QString messaggio = v->tooLargeMessage();
        QTimer::singleShot(0, this, [this, messaggio] {
            m_avvisato = false;
            m_avvisa(messaggio);
        });
    }

    QLineEdit *m_box;
    std::function<void(const QString &)> m_avvisa;
    bool m_tasto = false;
    bool m_avvisato = false;
};
} // namespace

void NumberValidator::warnWhenTooLarge(QLineEdit *box, const std::function<void(const QString &)> &avvisa)
{
    new AvvisoTroppoGrande(box, avvisa);
}
