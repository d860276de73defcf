#pragma once

// The files that hold the user's data (the case archive, its backups, the
// work database, the settings) are the user's alone, and a file that takes
// a while to write is built under a scratch name beside its final one, so
// that an interruption never leaves something that looks finished.

#include <QByteArray>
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

// Removes the scratch files of `percorso` ("<percorso>.<8 hex digits>.tmp"
// with their journals, never a link) left by an earlier attempt: all of them
// with `etaMinimaSecondi` 0, otherwise only those untouched for that long.
// Returns how many went.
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

// A file the program keeps writing (the windows' places, the folders file,
// the notes, the error report, a report or document it exports) is written
// here, never through a link in its place either: a link there, to a file
// elsewhere or to nothing, is not the program's file, whoever put it there.

// "<percorso>.<motivo>-<yyyyMMdd-HHmmss>", with "-2", "-3"… where anything
// (a link to nothing included) holds that name: the name a file or a link
// given up takes beside its place. Not ending as the file did, so that no
// search for the file takes it for one.
QString nomeMessoDaParte(const QString &percorso, const QString &motivo);

// A link standing at `percorso` (to a file, a folder or nothing) goes aside as
// itself, "<percorso>.collegamento-<date>"; what it points to is not touched.
// Returns the name it now has; empty where no link stands there, and where it
// could not be moved (`errore` then says why, and it stays).
QString mettiDaParteCollegamento(const QString &percorso, QString *errore = nullptr);

// The user's words for a link found at `percorso` and set aside as `messo`:
// where it pointed, where it is kept, and that what it points to was not touched.
QString testoCollegamentoMessoDaParte(const QString &percorso, const QString &messo);

// Writes the whole of the file `percorso` with what `scrivi` writes into the
// file it is handed (false: a failure), made under a scratch name beside it
// that names this run (nomeProvvisorioDiScrittura: a later start removes it
// when the run was stopped midway) and given its name once whole, so that a
// failure leaves the earlier file as it was. A file that stands there is
// replaced, keeping its permissions; a new one is the user's alone. A link
// in its place is set aside first (mettiDaParteCollegamento; `messoDaParte`
// gets its new name). Where a folder or a special file stands there, or the
// folder takes no file, nothing is touched and `errore` says so in Italian,
// naming `percorso`.
bool scriviFile(const QString &percorso, const std::function<bool(QFile &file)> &scrivi,
                QString *errore = nullptr, QString *messoDaParte = nullptr);
bool scriviFile(const QString &percorso, const QByteArray &contenuto, QString *errore = nullptr,
                QString *messoDaParte = nullptr);

// Adds `contenuto` at the end of the file `percorso`, made (the user's alone)
// where nothing stands. A link in its place is set aside first, as by
// scriviFile, and the file is opened without following one, so that a link
// put there meanwhile is refused, not written through.
bool aggiungiAlFile(const QString &percorso, const QByteArray &contenuto, QString *errore = nullptr,
                    QString *messoDaParte = nullptr);

// Makes an empty file `percorso` where nothing stands, and leaves a file that
// stands there as it is: a file someone else (an editor) is going to write.
// A link in its place is set aside first, as by scriviFile.
bool assicuraFile(const QString &percorso, QString *errore = nullptr, QString *messoDaParte = nullptr);

// A change of a small file two runs on one home may make at the same moment
// (the settings, the window positions, the folders last used): while it
// lives, this run alone reads, changes and writes the file, under the lock
// beside it that earlier releases took ("<file>.lock", Qt's QLockFile), so
// that no run loses what another saved. A save holds it for milliseconds: a
// lock of a run of this computer that has ended, or one older than thirty
// seconds (a workstation switched off as it saved), is taken over; one held
// for more than five seconds by a run still going (stopped midway through
// its save) no longer keeps this run waiting, which then changes the file
// all the same, leaving that lock where it is. A folder that takes no file
// takes no lock either: the change goes ahead, and fails as it always did.
class BloccoDelFile
{
  public:
    explicit BloccoDelFile(const QString &file);
    ~BloccoDelFile();
    BloccoDelFile(const BloccoDelFile &) = delete;
    BloccoDelFile &operator=(const BloccoDelFile &) = delete;

  private:
    struct Stato;
    Stato *m_stato;
};

} // namespace sys
