#pragma once

// Hooks: what a window leaves to another subsystem, filled by the wiring at
// start-up (CollegaFinestre). Every hook is declared under a name, so that a
// check at start-up can tell which ones the wiring forgot: an empty hook is a
// button or a key that silently does nothing.

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

namespace agganci
{

// Declares hooks by name with the test of whether each has been filled;
// returns true, so that a file can declare its hooks in a variable's
// initialiser next to them. `proprietario` names who may take them back.
bool Dichiara(std::initializer_list<std::pair<QString, std::function<bool()>>> agganci,
              const void *proprietario = nullptr);
// Takes back what `proprietario` declared: its tests must not outlive it.
void Ritira(const void *proprietario);
// The names of the declared hooks, and of those still empty.
QStringList Dichiarati();
QStringList NonAssegnati();

} // namespace agganci

// A hook held as a member or a static: a std::function that declares itself.
template <typename Firma>
class Aggancio;

template <typename R, typename... A>
class Aggancio<R(A...)>
{
  public:
    explicit Aggancio(const char *nome)
    {
        agganci::Dichiara({{QString::fromUtf8(nome), [this] { return bool(m_f); }}}, this);
    }
    ~Aggancio() { agganci::Ritira(this); }
    Aggancio(const Aggancio &) = delete;
    Aggancio &operator=(const Aggancio &) = delete;

    Aggancio &operator=(std::function<R(A...)> f)
    {
        m_f = std::move(f);
        return *this;
    }
    explicit operator bool() const { return bool(m_f); }
    R operator()(A... a) const { return m_f(std::forward<A>(a)...); }

  private:
    std::function<R(A...)> m_f;
};
