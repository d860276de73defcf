#pragma once

// The whole program started offscreen on a fresh home, as a user starts it:
// the dialogs it shows are answered through the dialog runner (the start
// window accepted, the closing window confirmed, questions answered with
// `rispostaDomande`, the archive's question with the button `rimedio`), what
// they say is kept in `messaggi`, and a fatal end is recorded in `uscite`
// instead of ending the test program.

#include "app/Main.h"
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "mainwindow/ui/MDIMain.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "startup/avvio/ui/About.h"
#include "startup/avvio/ui/Chiusura.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

class ProgrammaAvviato : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", casa.path().toUtf8());
        sys::setSettingsFile(casa.file("impostazioni.ini"));
        // The program's own files where an installation keeps them; what it
        // writes goes to the fresh home, as on a user's machine.
        sys::setResourceDir(programma.path());
        const QDir share(sourceDir() + "/share");
        for (const QString &f : share.entryList(QDir::Files))
            QFile::copy(share.filePath(f), programma.file(f));
        ImpostaUscitaProgramma([this](int codice) { uscite << codice; });
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *box = qobject_cast<QMessageBox *>(&d)) {
                messaggi << box->text();
                if (box->objectName() == QLatin1String("ArchivioNonApribile")) {
                    if (allaDomanda)
                        allaDomanda();
                    const QString r = rimedi.isEmpty() ? rimedio : rimedi.takeFirst();
                    if (auto *b = box->findChild<QPushButton *>(r))
                        b->click();
                    else
                        box->reject();
                    return 0;
                }
                if (box->icon() == QMessageBox::Question)
                    return int(rispostaDomande);
            }
            finestre << QString::fromLatin1(d.metaObject()->className());
            if (altroDialogo && altroDialogo(d))
                return d.result();
            if (auto *a = qobject_cast<About *>(&d)) {
                avvii << a->windowTitle();
                if (accetta)
                    a->cmdMenu_Nuovo(0)->click();
                else
                    a->close();
            }
            if (auto *c = qobject_cast<Chiusura *>(&d))
                c->cmdMenu_Nuovo(0)->click();
            return d.result();
        });
    }
    void TearDown() override
    {
        if (QPointer<MDIMain> m = MDIMain::Istanza()) {
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        RilasciaBloccoIstanza();
        ImpostaEsecutoreDialoghi({});
        sys::impostaProvaScrittura({});
        ImpostaUscitaProgramma({});
        dbArchivio.reset();
        dbScal.reset();
        bRete = false;
        sys::setResourceDir(QString());
        sys::setSettingsFile(QString());
        qputenv("HOME", m_home);
    }

    QString blocco() const { return casa.file("vestro.lock"); }

    // Ends the session as the user does ("&Uscita" and the closing window's
    // confirmation) and lets the next start take the lock.
    void esci()
    {
        if (MDIMain *m = MDIMain::Istanza()) {
            m->Voce("itmUscita")->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        RilasciaBloccoIstanza();
    }
    QString archivio() const { return casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb"); }

    TempDir casa;
    TempDir programma;
    QStringList messaggi, avvii, finestre;
    // The button the user presses when the archive cannot be used: the next
    // of `rimedi`, then `rimedio`.
    QString rimedio;
    QStringList rimedi;
    // Called as the archive's question comes up.
    std::function<void()> allaDomanda;
    QList<int> uscite;
    bool accetta = true;
    // Any other dialog: true when it handled it.
    std::function<bool(QDialog &)> altroDialogo;
    QMessageBox::StandardButton rispostaDomande = QMessageBox::No;
    QByteArray m_home;
};
