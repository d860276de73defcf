#pragma once

// The text of the settings store's file, read and written by the program
// itself, so that the file is written by the one maker of files (scriviFile:
// never through a link, under a scratch name a later start can tell as this
// run's) and never by a writer of its own with scratch names nobody can tell
// from a file of the user's.
//
// The text is the one earlier releases wrote (Qt's INI format of a text
// value), read and written as they did: "[Sezione]" headers and
// "chiave=valore" lines, the keys and sections escaped by percent codes
// ("Soci%E0" for "Società", "%U20AC" beyond Latin-1, "\" for "/"), the
// values in UTF-8 with C escapes ("\\", "\"", "\n", "\x1f"), between double
// quotes when they hold ",", ";" or "=" or begin or end with a blank, and
// with "@" doubled at their start. Keys outside every section stand under
// "[General]" (the section named ""), a section named "General" under
// "[%General]"; comments go. An entry read and never changed is written back
// as it was read, whatever it holds (a list, a value of another kind), and a
// value that is no text reads as the empty text, as earlier releases read it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sys
{

class TestoImpostazioni
{
  public:
    // The content of `testo` (a file of the store; empty: no file).
    static TestoImpostazioni leggi(const QByteArray &testo);
    // The file's text: the sections in the order they came, new ones at the
    // end, each key in its place, new ones at the end of their section.
    QByteArray testo() const;

    // The value of `chiave` in `sezione`; none where it is not there.
    std::optional<QString> valore(const QString &sezione, const QString &chiave) const;
    // Sets `chiave` of `sezione` to `valore`, adding the section and the key
    // where they are missing.
    void imposta(const QString &sezione, const QString &chiave, const QString &valore);
    // Removes `chiave` of `sezione`, or the whole section where `chiave` is
    // empty. False where there was nothing to remove.
    bool togli(const QString &sezione, const QString &chiave = QString());

    // The keys of `sezione`, in their order.
    QStringList chiavi(const QString &sezione) const;
    // The sections that hold keys, in their order, without the one of the
    // keys outside every section.
    QStringList sezioni() const;

  private:
    struct Voce {
        QString chiave;
        QString valore;
        // The line as the file held it, for an entry read and not changed.
        QByteArray riga;
    };
    struct Sezione {
        QString nome;
        QList<Voce> voci;
    };
    Sezione *sezione(const QString &nome);
    const Sezione *sezione(const QString &nome) const;

    QList<Sezione> m_sezioni;
};

} // namespace sys
