#pragma once

// The mark of a running program on its archive: a lock file beside the
// archive. A lock of this computer whose program is gone is dropped; one of
// a program still running here means a second start. A lock of another
// computer cannot be checked from here (that computer may have been renamed,
// or the home moved after a crash): its holder and age are told, and the
// user may open all the same. In a folder that cannot be written (a share
// mounted read-only, a copy on a CD) no lock is made, dropped or taken over:
// one whose program is gone is as no lock, and what is opened there is opened
// read-only.

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>

struct EsitoBlocco {
    enum Stato {
        Preso,           // this program holds the lock
        AltroProgramma,  // a program of this computer holds it and runs
        AltroComputer,   // a program of another computer holds it
        NonPossibile,    // no lock can be made here (read-only folder, even
                         // one that keeps the lock of a program that is gone)
    } stato = NonPossibile;
    std::unique_ptr<QLockFile> blocco; // held when Preso
    QString computer;                  // the holder's computer
    QDateTime dal;                     // when the holder took it
    // Whether the lock's folder can be written (sys::scrivibile): where it
    // cannot, another computer's lock cannot be taken over, and need not be.
    bool cartellaScrivibile = true;
};

// Tries the lock `file` once, dropping one left by a program of this
// computer that is gone.
EsitoBlocco ProvaBlocco(const QString &file);

// Takes over a lock that another computer holds; false when it cannot.
bool PrendiBloccoAltrui(EsitoBlocco &esito, const QString &file);

// "L'archivio risulta aperto dal computer "altro-pc" dal 13-12-2026 alle 10:02."
QString TestoBloccoAltroComputer(const EsitoBlocco &esito);
// The warning before opening all the same.
QString TestoAvvisoAperturaComunque();
