#include "platform/grid/DateBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace datebox
{

int cursorAfterClick(const QString &shown, int clicked)
{
    int fine = 0; // just after the last digit
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].isDigit())
            fine = i + 1;
    // Past a separator that follows it ("01-"): the box moves a cursor put
    // on a separator back to the digit before it, where a key types over.
    while (fine < shown.size() && !shown[fine].isDigit() && shown[fine] != QLatin1Char(' '))
        ++fine;
    return std::clamp(clicked, 0, fine);
}

namespace
{

// The box has placed the cursor at the press; the release comes before any
// key, and the box's own handling of it moves no cursor.
class ClicInOrdine : public QObject
{
  public:
    explicit ClicInOrdine(QLineEdit *box) : QObject(box), m_box(box) { box->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton || m_box->hasSelectedText())
            return false;
        const int posto = cursorAfterClick(m_box->displayText(), m_box->cursorPosition());
        if (posto != m_box->cursorPosition())
            m_box->setCursorPosition(posto);
        return false;
    }

  private:
    QLineEdit *m_box;
};

// The memory of rememberEarlierDate.
class DataPrecedente : public QObject
{
  public:
    explicit DataPrecedente(QLineEdit *box) : QObject(box), m_box(box), m_prima(box->text())
    {
        // A user's edit reports textEdited before textChanged; the program's
        // writes report only textChanged.
        connect(box, &QLineEdit::textEdited, this, [this] { m_digitato = true; });
        connect(box, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (!m_digitato)
                m_prima = t;
            m_digitato = false;
        });
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (intera(m_box->displayText()))
                m_prima = m_box->text();
        });
    }
    QString prima() const { return m_prima; }

  private:
    // Every digit of the mask there, or none: a date left whole, or nothing.
    static bool intera(const QString &mostrata)
    {
        int cifre = 0, posti = 0;
        for (QChar c : mostrata) {
            if (c.isDigit())
                ++cifre;
            if (c.isDigit() || c == QLatin1Char(' '))
                ++posti;
        }
        return cifre == 0 || cifre == posti;
    }

    QLineEdit *m_box;
    QString m_prima;
    bool m_digitato = false;
};

} // namespace

void takeDigitsAfterAClickInOrder(QLineEdit *box)
{
    new ClicInOrdine(box);
}

void rememberEarlierDate(QLineEdit *box)
{
    new DataPrecedente(box);
}

QString earlierDate(const QLineEdit *box)
{
    for (QObject *o : box->children())
        if (auto *d = dynamic_cast<DataPrecedente *>(o))
            return d->prima();
    return box->text();
}

} // namespace datebox
