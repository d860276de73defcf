/*
 * Keeps one list of named hooks with their tests, and runs the tests only when asked which hooks
 * are empty.
 */
#include "common/core/Agganci.h"

#include <QList>

namespace agganci
{

namespace
{
struct Voce {
    QString nome;
    std::function<bool()> assegnato;
    const void *proprietario = nullptr;
};

QList<Voce> &registro()
{
    // Built on first use, so hooks declared during static initialisation find it ready whatever
    // the order of the files.
    static QList<Voce> r;
    return r;
}
} // namespace

bool Dichiara(std::initializer_list<std::pair<QString, std::function<bool()>>> agganci,
              const void *proprietario)
{
    for (const auto &[nome, assegnato] : agganci)
        registro().append({nome, assegnato, proprietario});
    return true;
}

void Ritira(const void *proprietario)
{
    // Null marks entries declared without an owner; matching on it would remove all of those.
    if (proprietario)
        registro().removeIf([proprietario](const Voce &v) { return v.proprietario == proprietario; });
}

QStringList Dichiarati()
{
    QStringList nomi;
    for (const Voce &v : registro())
        nomi << v.nome;
    return nomi;
}

QStringList NonAssegnati()
{
    QStringList vuoti;
    for (const Voce &v : registro())
        if (!v.assegnato())
            vuoti << v.nome;
    return vuoti;
}

} // namespace agganci
