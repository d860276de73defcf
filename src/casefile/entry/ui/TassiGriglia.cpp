// The rate columns of the movements grid: the rate a row is offered, the
// rows rated again when the case's rates may have changed, a row moved to
// another date, the locks of the rate cells and the note of the rates that
// run from the day after a row.

#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/entry/ui/NotaRidotta.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/core/Date.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/DaoError.h"
#include "platform/grid/SpreadGrid.h"

using namespace entry;
namespace col = colonna_movimenti;

void DatiPratica::tassiAllaData(int riga, bool creditore, bool debitore)
{
    SpreadGrid &g = *grdInserimenti;
    const QDate d = LeggiDataCampo(g.text(riga, col::Data)).data;
    if (!d.isValid())
        return;
    // The rate in force at the row's date as the computation applies it: a
    // rate typed on a row before it runs on until the case's next rate row.
    // The capital row shows the case's own.
    try {
        const TassiDecisi ora = TassiDellaPraticaCostruita(*m_guida);
        const QList<RigaMovimento> righe = riga >= 2 ? LeggiRigheMovimento(g) : QList<RigaMovimento>();
        // The program offered it: it follows its source from now on.
        if (creditore) {
            g.setText(riga, col::TassoCred, TassoOfferto(m_guida->m, ora, false, d, righe, riga - 2));
            ScriviOrigineTasso(g, riga, false, OrigineTasso::Offerta);
        }
        if (debitore) {
            g.setText(riga, col::TassoDeb, TassoOfferto(m_guida->m, ora, true, d, righe, riga - 2));
            ScriviOrigineTasso(g, riga, true, OrigineTasso::Offerta);
        }
    } catch (const dao::DaoError &) {
        // No rate to propose: the user types it.
    }
    bloccaTassiRiga(riga);
    // The capital row is in no note: the grid is not walked again for it
    // each time the movements tab is laid out.
    if (riga >= 2)
        decorrenzeTassi();
}

void DatiPratica::tassoDigitato(int riga, bool debitore)
{
    SpreadGrid &g = *grdInserimenti;
    if (riga < 2)
        return;
    const int c = debitore ? col::TassoDeb : col::TassoCred;
    // An emptied cell takes the rate in force at once: the row stays
    // complete. Whatever else stands there the user typed.
    if (g.text(riga, c).trimmed().isEmpty())
        tassiAllaData(riga, !debitore, debitore);
    else
        ScriviOrigineTasso(g, riga, debitore, OrigineTasso::Digitata);
    seguiTassiOfferti();
}

void DatiPratica::seguiTassiOfferti()
{
    SpreadGrid &g = *grdInserimenti;
    QList<RigaMovimento> righe = LeggiRigheMovimento(g);
    try {
        SeguiTassiOfferti(m_guida->m, TassiDellaPraticaCostruita(*m_guida), righe);
    } catch (const dao::DaoError &) {
        return;
    }
    scriviTassiRighe(righe);
    decorrenzeTassi();
}

void DatiPratica::origineTassiCaricati()
{
    QList<RigaMovimento> righe = LeggiRigheMovimento(*grdInserimenti);
    try {
        OrigineTassiValutata(m_guida->m, TassiDellaPraticaCostruita(*m_guida), m_guida->tassiDecisi, righe);
    } catch (...) {
        // No rates to rate them by: they stay as stored until a rating can
        // tell them; the case opens all the same.
        return;
    }
    scriviTassiRighe(righe);
}

void DatiPratica::scriviTassiRighe(const QList<RigaMovimento> &righe)
{
    SpreadGrid &g = *grdInserimenti;
    for (int i = 0; i < righe.size() && i + 2 <= g.maxRows(); ++i) {
        const int r = i + 2;
        const RigaMovimento &riga = righe.at(i);
        // A cell is written only when it changes: a long case would
        // otherwise tell the view of every cell each time.
        if (g.text(r, col::TassoCred) != riga.tassoCred)
            g.setText(r, col::TassoCred, riga.tassoCred);
        if (g.text(r, col::TassoDeb) != riga.tassoDeb)
            g.setText(r, col::TassoDeb, riga.tassoDeb);
        if (LeggiOrigineTasso(g, r, false) != riga.origineCred)
            ScriviOrigineTasso(g, r, false, riga.origineCred);
        if (LeggiOrigineTasso(g, r, true) != riga.origineDeb)
            ScriviOrigineTasso(g, r, true, riga.origineDeb);
    }
}

void DatiPratica::rigaSpostata(int riga, const QDate &dataPrecedente)
{
    SpreadGrid &g = *grdInserimenti;
    if (riga < 2)
        return;
    QList<RigaMovimento> righe = LeggiRigheMovimento(g);
    if (riga - 2 >= righe.size())
        return;
    try {
        const TassiDecisi ora = TassiDellaPraticaCostruita(*m_guida);
        TassiDellaRigaSpostata(m_guida->m, ora, righe, riga - 2, dataPrecedente);
        // The rows it left and the rows it reached follow it, when it bears
        // a typed rate, as they follow any other.
        SeguiTassiOfferti(m_guida->m, ora, righe);
        scriviTassiRighe(righe);
    } catch (const dao::DaoError &) {
    }
    bloccaTassiRiga(riga);
    decorrenzeTassi();
}

void DatiPratica::bloccaTassiRiga(int riga)
{
    // The capital row stays locked whole.
    if (riga < 2)
        return;
    grdInserimenti->setCellLocked(riga, col::TassoCred, TassoCellaBloccata(m_guida->m, false));
    grdInserimenti->setCellLocked(riga, col::TassoDeb, TassoCellaBloccata(m_guida->m, true));
}

void DatiPratica::decorrenzeTassi()
{
    // A row dated the day before a rate change bears the rate that runs from
    // the next day (the period after the row): its cell says from when, and
    // the note below the grid names it.
    SpreadGrid &g = *grdInserimenti;
    QStringList note;
    std::optional<TassiDecisi> ora;
    try {
        ora = TassiDellaPraticaCostruita(*m_guida);
    } catch (const dao::DaoError &) {
    }
    for (int r = 2; r <= g.maxRows(); ++r) {
        const QDate d = LeggiDataCampo(g.text(r, col::Data)).data;
        for (const bool deb : {false, true}) {
            const int c = deb ? col::TassoDeb : col::TassoCred;
            const statement::CalendarioTassi *cal = nullptr;
            if (ora)
                cal = deb ? (ora->debitore ? &*ora->debitore : nullptr) : &*ora->creditore;
            QString dal;
            const QString tasso = cal && d.isValid() ? g.text(r, c) : QString();
            if (!tasso.isEmpty()) {
                try {
                    // Most rows have no rate change on their day: that is
                    // asked first. A rate typed on an open side is the
                    // user's, from the row's day.
                    dal = DecorrenzaTasso(*cal, d);
                    if (!dal.isEmpty() && tasso != cal->alla(d).testo)
                        dal.clear();
                } catch (const dao::DaoError &) {
                }
            }
            // A cell's tip is written only when it changes: a long case
            // would otherwise tell the view of every cell each time.
            const QString tip = dal.isEmpty() ? QString() : QStringLiteral("Tasso in vigore ") + dal;
            if (g.cellToolTip(r, c) != tip)
                g.setCellToolTip(r, c, tip);
            if (!dal.isEmpty())
                note << QStringLiteral("riga %1 (%2): tasso %3 %4 %5")
                            .arg(r)
                            .arg(g.text(r, col::Data),
                                 deb ? QStringLiteral("debitore") : QStringLiteral("creditore"), tasso, dal);
        }
    }
    // The note under the grid names the first rows and counts the others:
    // it must leave the grid its room on a small screen, whatever the rows.
    const qsizetype altre = note.size() - RIGHE_NOMINATE_TASSI;
    if (altre > 0) {
        note = note.mid(0, RIGHE_NOMINATE_TASSI);
        note << (altre == 1 ? QStringLiteral("e un altro movimento")
                            : QStringLiteral("e altri %1 movimenti").arg(altre));
    }
    lblDecorrenzeTassi->setText(
        note.isEmpty()
            ? QString()
            : QStringLiteral("Il tasso di un movimento del giorno prima di un cambio di tasso è il nuovo "
                             "tasso, che vale dal giorno successivo: ") +
                  note.join(QStringLiteral("; ")));
    lblDecorrenzeTassi->setVisible(!note.isEmpty());
}

void DatiPratica::aggiornaTassiGriglia()
{
    SpreadGrid &g = *grdInserimenti;
    QList<RigaMovimento> righe = LeggiRigheMovimento(g);
    QString detto;
    try {
        detto = MessaggioTassiDellaPratica(
            TassiDellaPratica(m_guida->m, TassiDellaPraticaCostruita(*m_guida), righe, m_guida->tassiDecisi));
        scriviTassiRighe(righe);
    } catch (const dao::DaoError &) {
    }
    bloccaColonneTassi();
    decorrenzeTassi();
    if (!detto.isEmpty())
        MsgInformazione(detto);
}

void DatiPratica::bloccaColonneTassi()
{
    SpreadGrid &g = *grdInserimenti;
    const bool cred = TassoCellaBloccata(m_guida->m, false);
    const bool deb = TassoCellaBloccata(m_guida->m, true);
    g.setColumnLocked(col::TassoCred, cred);
    g.setColumnLocked(col::TassoDeb, deb);
    for (int r = 2; r <= g.maxRows(); ++r) {
        g.setCellLocked(r, col::TassoCred, cred);
        g.setCellLocked(r, col::TassoDeb, deb);
    }
}
