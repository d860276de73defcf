#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace htmllabel {

// A host-window call written in a link after "VB:": a procedure name and text
// arguments. No argument list at all differs from an empty one only in
// spirit; both call the procedure without arguments.
struct LinkCall {
    QString procName;
    QStringList args;
};

// Reads "Proc(a, 'b, c')" and its looser forms ("Proc a, b", "Proc"). Stops
// quietly at the first error, keeping what it has read.
LinkCall parseLinkCall(const QString &text);

// The host window's procedures that links may call, registered by name. A
// link can reach nothing else: an unknown name does nothing.
class HostCallRegistry
{
  public:
    using Procedure = std::function<void(const QStringList &args)>;

    // Names are matched without regard to letter case, as calls by name were.
    void registerProcedure(const QString &name, Procedure proc);
    void unregisterProcedure(const QString &name);
    bool contains(const QString &name) const;

    // Calls the named procedure with the arguments when there are 1 to 8 of
    // them, otherwise with none. False when the name is not registered or the
    // procedure failed (threw); nothing is reported to the user.
    bool call(const LinkCall &call) const;

  private:
    QHash<QString, Procedure> mProcedures;
};

} // namespace htmllabel
