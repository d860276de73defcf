#pragma once

// A mark (a lock file) in a folder that several workstations share, for a
// piece of work only one of them may do at a time: the first making of the
// shared archive. Whoever holds it keeps it fresh from a thread of its own,
// as long as it holds it, so that a long piece of work (one long statement)
// never makes it look abandoned; the others read its signs of life. A mark
// whose holder shows none for a while (killed, its workstation switched off
// or cut from the network) is taken over; one of a program that is gone
// from this very workstation at once, and one that was last written long
// ago (by the clock, beyond what two workstations' clocks may differ) at
// once too.
//
// Taking over can never make two holders at once certain: a holder that
// stopped (a workstation asleep) may wake after its mark was taken. It then
// finds the mark in place is no longer its own (tenuto) and must give its
// work up before it puts anything in place; what it puts must still never
// replace what another put (a rename that replaces nothing).

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace sys {

class SegnoCondiviso
{
  public:
    // How often a holder shows it is alive, and after how long without a
    // sign of life as a workstation sees it a holder counts as gone.
    struct Tempi {
        int battitoMs = 2000;
        int silenzioMs = 30000;
    };
    static Tempi tempi();
    // Tests only: shorter times. Default-constructed: back to the real ones.
    static void impostaTempi(const Tempi &t);

    explicit SegnoCondiviso(QString percorso);
    // Releases the mark if this run holds it.
    ~SegnoCondiviso();
    SegnoCondiviso(const SegnoCondiviso &) = delete;
    SegnoCondiviso &operator=(const SegnoCondiviso &) = delete;

    enum class Esito {
        Preso,      // this run holds the mark now, kept fresh until released
        Occupato,   // another holds it and shows signs of life (titolare, silenzioMs)
        Impossibile // no mark can be made in the folder (read-only, a share that takes none)
    };
    // One attempt, without waiting: makes the mark as this run's, or reads
    // the holder's; a mark whose holder is gone is taken over and made anew.
    Esito prova();

    // Who holds the mark, as it says (after Occupato).
    struct Titolare {
        QString postazione;             // the holder's workstation (host name); empty if unreadable
        qint64 pid = 0;                 // its process there
        bool questaPostazione = false;  // the holder runs on this workstation
    };
    Titolare titolare() const { return m_titolare; }
    // How long the holder has shown no sign of life, as this run saw it.
    qint64 silenzioMs() const;

    // The mark in place is this run's (it took the mark and nobody took
    // it over since).
    bool tenuto() const;
    // Lets the mark go: removed if it is still this run's.
    void rilascia();

    // Impossibile: the system's reason.
    QString errore() const { return m_errore; }

  private:
    struct Battito;
    bool crea();
    void osserva(const QByteArray &firma);
    bool abbandonato() const;
    void subentra();

    QString m_percorso;
    QByteArray m_token;
    std::unique_ptr<Battito> m_battito;
    bool m_tenuto = false;
    Titolare m_titolare;
    QByteArray m_visto;
    bool m_osservato = false;
    QElapsedTimer m_ultimoSegno;
    qint64 m_silenzioPrima = 0; // the silence before it was seen, when its age is certain
    QString m_errore;
};

} // namespace sys
