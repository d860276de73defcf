#pragma once

// The sums of a case revalued step by step (Rivalutazione.h): each sum still
// due, revalued by the index change from its own day, never below its
// nominal part. A period asks their revalued total at its end.
//
// Sums whose days read alike on the series (the same index month, the same
// correction coefficients) revalue alike, so they are kept together; the
// total at one reading is kept until a sum comes in or the period ends in
// another month. A period therefore costs the same however many sums the
// case has gathered: the index tables are read once per computation and each
// group is revalued once per month of the statement.

#include <QDate>
#include <QHash>
#include <QList>

class SommeRivalutate
{
  public:
    struct Somma {
        double importo = 0;
        double minimo = 0; // never below it (for a sum owed back, never above it)
        QDate dal;
    };

    void Azzera();
    // A new sum, revalued from its day.
    void Aggiungi(const Somma &s);
    // What stays due takes the place of every sum.
    void Sostituisci(const Somma &s);
    // Where series `codice` ends on `al`: every sum from before that day goes
    // on from what it is worth on it, read on `codice`.
    void Porta(int codice, const QDate &al);
    // The sums revalued to `data` on series `codice`.
    double Valore(const QDate &data, int codice);

    const QList<Somma> &Somme() const { return m_somme; }

  private:
    // The sums whose days read alike on the series: their index, its band
    // among the correction coefficients' start bounds, the first day (for a
    // message), the sum of their amounts, the sum of those never below their
    // whole amount, the others one by one, and their value at the reading kept.
    struct Gruppo {
        double indice = 0;
        int fasciaInizio = 0;
        QDate primoDal;
        double importi = 0;
        double interi = 0;
        QList<Somma> altre;
        double valore = 0;
    };

    // The groups read again from the first sum at the next reading.
    void dimenticaGruppi();
    void raggruppa(const Somma &s, bool aggiornaValore);
    double valoreGruppo(const Gruppo &g) const;

    QList<Somma> m_somme;
    int m_codice = -1;     // the series the groups were read on; -1 none
    int m_raggruppate = 0; // the first sums of m_somme that are in a group
    QList<Gruppo> m_gruppi;
    QHash<qint64, int> m_perChiave;
    // The reading kept: the end date's index and band, its total.
    bool m_valido = false;
    qint64 m_chiaveFine = 0;
    double m_indiceFine = 0;
    int m_fasciaFine = 0;
    QDate m_dataFine;
    double m_totale = 0;
};
