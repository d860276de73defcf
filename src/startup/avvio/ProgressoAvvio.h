#pragma once

// The one bar of a start. Every piece of the start's work tells how far it
// has gone (its step, the engine's long work on the archive's tables, the
// rebuild of the summaries); this places it on a single bar that goes from
// nothing to full over the whole start, never back, and names what is being
// done, which the start window shows (SegnalaAvanzamento). The bar is full
// only when the start's work is over: a piece that has done its rows but
// goes on (an index after the copy of a table) says what it does next.
//
// The start's phases hold fixed stretches of the bar; within the upgrade
// each step, and each piece of work within a step, takes a share of what is
// left of the upgrade's stretch, by the rows it goes through against the
// archive's size. A piece whose extent is not known (a table's space given
// back, a statement that runs long) moves by ever smaller amounts each time
// it tells it is still at work, and says for how long it has been.

#include "platform/dao/Database.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

class ProgressoAvvio
{
  public:
    enum class Fase {
        Apertura,      // the archive opened (and made, at a first start)
        Aggiornamento, // clean-up and upgrade
        Preferenze,    // preferences, desktop size, coefficients
        DatiForniti,   // the supplied rows an older archive lacks
        Riepiloghi,    // the summary rebuild
    };

    // While it lives, the engine's long work is told to it.
    ProgressoAvvio();
    ~ProgressoAvvio();
    ProgressoAvvio(const ProgressoAvvio &) = delete;
    ProgressoAvvio &operator=(const ProgressoAvvio &) = delete;

    // A phase begins. `byteArchivio` (the upgrade): the archive's size, the
    // measure of the work its steps may have to do.
    void Inizia(Fase fase, qint64 byteArchivio = 0);
    // Step `passo` (1-based) of `passi` of the upgrade begins.
    void Passo(int passo, int passi);
    // The summary rebuild: what it does now, and thousandths of the rebuild.
    void Riepiloghi(const QString &dettaglio, int millesimi);
    // The engine's long work.
    void Lavoro(const dao::Database::Work &w);

    // Thousandths of the bar the start has reached.
    int Posizione() const { return int(m_posizione); }

  private:
    struct Tratto {
        double inizio = 0;
        double fine = 0;
    };
    static Tratto trattoDi(Fase f);
    void segnala(const QString &dettaglio, double posizione, bool dentroIstruzione, bool subito);

    Fase m_fase = Fase::Apertura;
    double m_posizione = 0;
    qint64 m_riserva = 1;
    QString m_passo;
    // The engine's piece under way: what it is, its share of the bar, how
    // often it told it is still at work, since when.
    QString m_pezzo;
    QHash<QString, qint64> m_righeTabelle; // rows of the tables copied or changed
    Tratto m_tratto;
    int m_battiti = 0;
    QElapsedTimer m_daQuando;
    QElapsedTimer m_conteggio;
    QString m_ultimoDettaglio;
    QElapsedTimer m_ultimaSegnalazione;
};
