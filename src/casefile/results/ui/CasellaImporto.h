#pragma once
// The read-only amount boxes of the results tab and of the movement detail
// tab: right-aligned, never focused, at least `larghezzaMinima` pixels wide.

#include <QLineEdit>
#include <QString>

inline QLineEdit *CasellaImporto(QWidget *padre, const QString &nome, int larghezzaMinima)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(larghezzaMinima);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
