/*
 * Keeps a proposed figure selected as its box gains the focus, through an event filter on that
 * box. Focus arms a flag, which a key, a left click or losing the focus clears. The click that
 * clears it is withheld together with its drag and release.
 */
#include "casefile/entry/ui/CifraProposta.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

CifraProposta::CifraProposta(QLineEdit *casella) : QObject(casella), m_casella(casella)
{
}

void CifraProposta::Applica(QLineEdit *casella)
{
    // The box is the filter's QObject parent and deletes it.
    casella->installEventFilter(new CifraProposta(casella));
}

bool CifraProposta::eventFilter(QObject *o, QEvent *e)
{
    if (o != m_casella)
        return false;
    switch (e->type()) {
    case QEvent::FocusIn:
        m_intatta = true;
        m_casella->selectAll();
        // The program may write the figure just after it gives the focus.
        QTimer::singleShot(0, m_casella, [this] {
            // Checked again, since the user may have typed or left before the timer fires.
            if (m_intatta && m_casella->hasFocus())
                m_casella->selectAll();
        });
        break;
    case QEvent::FocusOut:
        m_intatta = false;
        m_clicTrattenuto = false;
        break;
    case QEvent::KeyPress:
        m_intatta = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            break;
        if (m_intatta) {
            m_intatta = false;
            m_clicTrattenuto = true;
            m_casella->selectAll();
            return true;
        }
        break;
    case QEvent::MouseMove:
        return m_clicTrattenuto;
    case QEvent::MouseButtonRelease:
        if (m_clicTrattenuto) {
            m_clicTrattenuto = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
