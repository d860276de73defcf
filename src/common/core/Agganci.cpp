#include "common/core/Agganci.h"

#include <QList>

namespace agganci
{

namespace
{
QList<std::pair<QString, std::function<bool()>>> &registro()
{
    static QList<std::pair<QString, std::function<bool()>>> r;
    return r;
}
} // namespace

bool Dichiara(std::initializer_list<std::pair<QString, std::function<bool()>>> agganci)
{
    for (const auto &a : agganci)
        registro().append(a);
    return true;
}

QStringList Dichiarati()
{
    QStringList nomi;
    for (const auto &a : registro())
        nomi << a.first;
    return nomi;
}

QStringList NonAssegnati()
{
    QStringList vuoti;
    for (const auto &[nome, assegnato] : registro())
        if (!assegnato())
            vuoti << nome;
    return vuoti;
}

} // namespace agganci
