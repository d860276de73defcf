#pragma once

// The tiered-rate band editor without widgets: the side's periods as summary
// lines (one line per bracket, the period's dates on its first line), the
// entry fields of one period with up to four brackets, and the commands that
// accept, reload, delete and store periods. Nothing reaches the table
// `Scaglioni` before Termina, which replaces the side's rows in one
// transaction.

#include "common/core/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace entry
{

// What the editor asks of its window.
class ServiziScaglioni
{
  public:
    virtual ~ServiziScaglioni();
    virtual void MsgAttenzione(const QString &testo);
    // Yes/No question, No by default; true for Yes.
    virtual bool Domanda(const QString &testo);
    // The end-date correction dialog, proposed `data`.
    virtual void CorrezioneDataFinale(const QString &data);
};

// One summary line, as the grid shows it.
struct RigaScaglione {
    QString id = QStringLiteral("-1");
    QString dal; // "dd-mm-yyyy" on the first line of a period, empty on the others
    QString al;
    QString minimo; // mark, ". ", amount
    QString massimo;
    QString tasso;  // "##0.00"
    QString valuta; // "E" or "L"; empty: a restored band of no known currency
    // Of a band of no known currency: its euro bounds as stored, kept as
    // they are (none: it had none).
    std::optional<double> minimoE{}, massimoE{};

    bool operator==(const RigaScaglione &) const = default;
};

// One bracket of the entry fields.
struct Fascia {
    double minimo = 0;
    double massimo = 0;
    double tasso = 0;
    bool senzaMassimo = false; // "Importo massimo / non predefinito"
    bool abilitata = true;     // maximum and rate boxes enabled
    bool pulsanteAbilitato = true;
};

class EditorScaglioni
{
  public:
    static constexpr double MASSIMO_APERTO = 999999999999.99;

    EditorScaglioni(ServiziScaglioni &servizi, const QString &chiave, bool debitore);

    // The case dates (the case window's boxes); the end date may be moved by
    // the correction dialog, which writes it back here through the caller.
    QString dataInizioPratica;
    QString dataFinePratica;
    QString simboloEuro = QStringLiteral("€");

    QList<RigaScaglione> righe;
    int selezionata = -1;

    QString txtDal;
    QString txtAl = MascheraDataVuota;
    bool alBloccato = false;
    bool euro = true;
    std::array<Fascia, 4> fasce{};
    bool bNuovoPeriodo = true;
    // A period of no known currency is under edit: the user chooses Lire or
    // Euro (ClicValuta) before it is accepted.
    bool valutaDaScegliere = false;
    int intRigaPeriodo = -1;

    // The stored bands of the side (dbArchivio), then a new period.
    void Carica();

    void ClicValuta(bool inEuro);
    // The maximum of bracket k (0..2) changed: the minimum of bracket k+1.
    void MassimoCambiato(int k);
    void SenzaMassimo(int k);
    // Leaving the end-date box; false keeps the focus there (a warning said
    // why).
    bool ConvalidaAl();

    // How many brackets of the fields count (0..4).
    int FasceValide() const;

    // false: the end date was refused (empty, no date, before the start),
    // with its warning; nothing changed.
    bool Prosegui();
    void Annulla();
    void Modifica();
    void Cancella();
    void CancellaTutto();
    // Accepts the fields and stores every line; false when it stopped on the
    // empty end date. Database errors go to the caller with nothing changed.
    bool Termina();

    const QString &chiave() const { return m_chiave; }
    bool debitore() const { return m_debitore; }

  private:
    QString marca(bool inEuro) const { return inEuro ? simboloEuro : QStringLiteral("L"); }
    QString importo(double v, bool inEuro) const;
    // Of a band's `valuta` ("E", "L", or empty: none known).
    QString importo(double v, const QString &valuta) const;
    double leggiImporto(const QString &testo, const QString &valuta) const;
    QString prossimoInizio() const;
    int inizioPeriodo(int riga) const;
    int finePeriodo(int inizio) const; // last line of the period that starts at `inizio`

    ServiziScaglioni &m_servizi;
    QString m_chiave;
    bool m_debitore;
};

} // namespace entry
