#pragma once

// The files that hold the user's data (the case archive, its backups, the
// work database, the settings) are the user's alone, and a file that takes
// a while to write is built under a scratch name beside its final one, so
// that an interruption never leaves something that looks finished.

#include <QString>

#include <functional>

class QFile;

namespace sys {

// Whether the program may write `percorso`: an existing file opened for
// writing, or a folder in which a file is made and removed. Tried, not
// guessed from the permissions (which the administrator ignores, and which a
// read-only share or medium does not show). Tests replace the trial
// (impostaProvaScrittura; empty: back to the real one).
bool scrivibile(const QString &percorso);
void impostaProvaScrittura(std::function<bool(const QString &percorso)> prova);

// Creates the folder and any missing parent; each folder created here is
// readable by the user only (0700). Folders that exist are left as they are.
bool creaCartellaPrivata(const QString &cartella);

// Makes an existing file or folder the user's alone: the group's and the
// others' permissions go, the owner's stay as they are (a folder the user
// made read-only stays read-only).
void rendiPrivato(const QString &percorso);

// "<percorso>.<8 hex digits>.tmp": a fresh scratch name beside `percorso`.
QString nomeProvvisorio(const QString &percorso);

// `testo` (a message) with the scratch file `provvisorio` named as the file
// `finale` it stands for: the user never saw the scratch name, and a full disk
// or a failing write is the final file's.
QString conNomeFinale(const QString &testo, const QString &provvisorio, const QString &finale);

// Removes the scratch files of `percorso` ("<percorso>.*.tmp" with their
// journals) left by an earlier attempt: all of them with `etaMinimaSecondi`
// 0, otherwise only those untouched for that long. Returns how many went.
int rimuoviProvvisori(const QString &percorso, int etaMinimaSecondi = 0);

// A new file of the user's data (an archive, a work database, a backup, a
// scratch copy of any of them) is made here, in the folder its path names,
// never through a link: a link in its place, even one to a file that is not
// there (which every "is it there" check takes for no file at all), would have
// the file made wherever the link points, a place the user never chose, and
// a copy or a rename that finds the name taken would write through it. These
// two are the only ways such a file comes into its place.

// What stands at `percorso`, read without following a link, in the user's
// words for a message ("c'è un collegamento a un file che non esiste
// (\"/mnt/nas/VestroRiv.mdb\")"); empty when nothing does. `collegamento`:
// whether what stands there is a link (to a file or to nothing).
QString cosaStaAlPosto(const QString &percorso, bool *collegamento = nullptr);

// Opens `file` (by its name) as a new, empty file for writing, the user's
// alone. Where anything stands in its place (a file, a folder, a link, a link
// to nothing) nothing is opened or touched, and `errore` says what stands
// there; otherwise why the folder takes no file.
bool apriFileNuovo(QFile &file, QString *errore = nullptr);

// Gives `da` the name `a` (in the same folder or on the same disk): a
// finished scratch file takes its final name, a file given up goes aside. A
// link moves as itself, whatever it points to. Only where nothing stands at
// `a`, a link to nothing included: never over another file, never through a
// link, never by copying. False, touching nothing, with `errore` otherwise.
bool daiNome(const QString &da, const QString &a, QString *errore = nullptr);

// Copies `origine` into the new file `destinazione`, the user's alone, and
// makes sure it reached the disk. On failure nothing of the destination is
// left, `errore` says why in Italian (the source file that cannot be read, or
// the destination's folder, which cannot be written or is full) and
// `discoPieno` tells a full disk.
bool copiaFilePrivato(const QString &origine, const QString &destinazione, QString *errore = nullptr,
                      bool *discoPieno = nullptr);

} // namespace sys
