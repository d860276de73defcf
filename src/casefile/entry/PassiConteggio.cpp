// Steps 29 to 35 of the guided data entry: days of the year and of the
// months, capitalisation, the usury check and its category, the closing panel.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/computation/Periodo.h"

#include "casefile/entry/PassiComuni.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"

namespace entry
{

using namespace comuni;

// Runs the closing questions of the entry in three passes over the same step number.
// mostraConteggio decides from the earlier answers whether a step applies and returns false when
// it is skipped; validaConteggio accepts or refuses the answer; registraConteggio copies it to the
// working state m, the answers in g.RispostePratica and the record PraticaCorrente. The order
// matters: the year length of step 29 opens step 30, and the usury answer of step 32 opens steps
// 33 and 34. The category chosen in step 34 is checked against the rate type, described by
// TestoCategoria, and can lead domandaAnatocismoBancario to change the answer of step 31.
bool GuidaInserimento::mostraConteggio(int k)
{
    auto mostra = [&]() { mostraPannello(k); };
    switch (k) {
    case 29:
        // Asked only when there is interest and the rate is not bTas_Euribor. Otherwise the year
        // is forced to 365, which in turn makes step 30 skip itself.
        if (!(m.bInteressi && !m.cred.bTas_Euribor)) {
            m.intGiorniInAnno = 365;
            return false;
        }
        mostra();
        // Option 0 stands for 365 and option 1 for 360; registraConteggio reads the selection back
        // with the same mapping, so the two must change together.
        proponi(29, m.intGiorniInAnno == 365 ? 0 : 1);
        c.istruzioni =
            QStringLiteral("Selezionare <365> se si vuole utilizzare l'anno \"civile\" di 365 giorni; "
                           "selezionare <360> se si vuole utilizzare l'anno \"commerciale\" di 360 "
                           "giorni (l'anno \"commerciale\" è adottato negli usi bancari e finanziari).");
        return true;
    case 30:
        // Months of 30 days go only with the 360-day year. With 365 the calendar option (1) is
        // selected and the question is skipped.
        if (m.intGiorniInAnno != 360) {
            seleziona(30, 1);
            return false;
        }
        mostra();
        proponi(30, 1);
        c.istruzioni =
            QStringLiteral("In alcuni sistemi di contabilità gli interessi sono calcolati sulla base di "
                           "un anno di 360 giorni e tutti i mesi fittiziamente sono considerati di 30 "
                           "giorni. In base a tale formula (denominata 360/360) il 1° marzo costituisce "
                           "sempre il 61° giorno dell'anno, indipendentemente dal fatto che l'anno sia "
                           "bisestile o meno.");
        return true;
    case 31:
        // Skipped with revaluation, without interest, or with bTas_INPS. All three fields are
        // reset so that capitalisation chosen before such an answer changed does not stay in the
        // computation.
        if (!(!m.bRivalutazione && m.bInteressi && !m.cred.bTas_INPS)) {
            m.intAnatocismo = 0;
            m.bCapitalizzazione = false;
            m.dtFineCapitalizzazione = QDate();
            return false;
        }
        mostra();
        proponi(31, 0);
        c.istruzioni = QStringLiteral(
            "Nei rapporti bancari la capitalizzazione periodica degli interessi non è consentita dal "
            "01-01-2014 (art. 120 c. 2 T.U.B., come modificato dalla L. 147/2013): indicare la data fino "
            "alla quale la capitalizzazione si applica (vuota: per tutto il periodo del calcolo).");
        return true;
    case 32:
        // The comparison is offered only for option 1 of step 15, the kind of rate on the credit
        // side, and for none of the four special rates listed here.
        if (!(m.bInteressi && c.opzione[15] == 1 &&
              !(m.cred.bTas_Rimborsi || m.cred.bTas_Ritardo || m.cred.bTas_Dilazioni ||
                m.cred.bTas_MoraPagamento)))
            return false;
        mostra();
        proponi(32, 1);
        c.istruzioni =
            QStringLiteral("Vestro può comparare automaticamente il tasso convenzionale degli interessi "
                           "con i tassi-soglia della legge 7 marzo 1996 n. 108 anti-usura.");
        return true;
    case 33:
        // Step 32 returns without touching bTassoUsura when it does not apply, so the option of
        // step 15 is tested again here and in step 34.
        if (!(m.bTassoUsura && c.opzione[15] == 1))
            return false;
        mostra();
        proponi(33, 0);
        c.istruzioni =
            QStringLiteral("Nella ipotesi in cui il tasso convenzionale superi il livello massimo del "
                           "tasso-soglia, Vestro permette di sostituirlo automaticamente nei conteggi, "
                           "oppure solo di segnalarne (\"allarme\") il superamento. Il superamento "
                           "sopravvenuto alla stipula lascia dovuti gli interessi convenzionali (Cass. SU "
                           "24675/2017): la sostituzione va scelta solo se il contratto la prevede.");
        return true;
    case 34: {
        if (!(m.bTassoUsura && c.opzione[15] == 1))
            return false;
        mostra();
        // The list depends on the dates of the case, so it is loaded again at each showing, and an
        // index kept from an earlier list would mean nothing.
        c.categorie = m_servizi.CaricaCategorie(dataInizio(), dataFine());
        c.categoriaCorrente = -1;
        // The earlier answer is found again by name, because that is what the slot holds. If the
        // new dates no longer bring that category, the index stays -1 and validaConteggio asks for
        // a choice.
        if (risposta(34)) {
            const QString nome = g.RispostePratica[34].toString();
            for (int i = 0; i < c.categorie.size(); ++i)
                if (c.categorie.at(i).nome == nome) {
                    c.categoriaCorrente = i;
                    break;
                }
        }
        return true;
    }
    // The closing panel asks nothing: the default branches of validaConteggio and
    // registraConteggio accept it and store nothing.
    case PASSO_FINALE:
        mostra();
        return true;
    default:
        return false;
    }
}

bool GuidaInserimento::validaConteggio(int k)
{
    switch (k) {
    case 31:
        return controllaData(CampoData::FineCapitalizzazione, false);
    case 34: {
        // This test must come before the one on the index: without the usury check no category is
        // needed, and an index of -1 would block the step.
        if (!m.bTassoUsura)
            return true;
        if (c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size()) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario selezionare una categoria"));
            return false;
        }
        const QString &nome = c.categorie.at(c.categoriaCorrente).nome;
        // A mismatch is a warning and not a refusal, since the user may confirm the category all
        // the same.
        if (categoriaDiAltroTipo(nome)) {
            const bool fisso = m.cred.bytTassoFisso == 1;
            const QString t =
                QStringLiteral("La categoria \"") + nome + QStringLiteral("\" riguarda i tassi ") +
                (fisso ? QStringLiteral("variabili") : QStringLiteral("fissi")) +
                QStringLiteral(", ma il tasso della pratica è ") +
                (fisso ? QStringLiteral("fisso") : QStringLiteral("variabile")) + QStringLiteral(".") + CR +
                QStringLiteral("Con le soglie di un'altra categoria il controllo segnala superamenti "
                               "inesistenti e non rileva quelli reali.");
            // The category of the case's own type is offered in its place.
            const int gemella = categoriaGemella(c.categoriaCorrente);
            // The position of each button is its answer: 0 confirms, 1 takes the twin category if
            // there is one, and the last goes back to the selection. Without a twin the last
            // button becomes 1 instead of 2.
            QStringList pulsanti{QStringLiteral("Conferma e Prosegui")};
            if (gemella >= 0)
                pulsanti << (fisso ? QStringLiteral("Usa la categoria a tasso fisso")
                                   : QStringLiteral("Usa la categoria a tasso variabile"));
            pulsanti << QStringLiteral("Riproponi la selezione");
            const int scelta = m_servizi.Messaggio(t, pulsanti);
            // The test on gemella is needed because answer 1 means "choose again" when the twin's
            // button was not added.
            if (gemella >= 0 && scelta == 1) {
                c.categoriaCorrente = gemella;
                return true;
            }
            // Only the confirmation lets the step pass; any other answer keeps the user on the
            // selection.
            return scelta == 0;
        }
        return true;
    }
    default:
        return true;
    }
}

// Each case writes the same answer in several places: the text shown through valore, the slot from
// which the step can be proposed again, the fields of m that later steps test, and the record. A
// new step has to keep them all in agreement.
void GuidaInserimento::registraConteggio(int k)
{
    auto &slot = g.RispostePratica;
    RecordPratica &p = PraticaCorrente;
    const int sel = OpzioneSelezionata(k);

    switch (k) {
    case 29:
        m.intGiorniInAnno = sel == 0 ? 365 : 360;
        valore(29, QString::number(m.intGiorniInAnno));
        slot[29] = sel == 0 ? 0 : 1;
        p.GiorniInAnno = qint16(m.intGiorniInAnno);
        break;
    case 30:
        m.bMesiDi30GG = sel == 0;
        valore(30, m.bMesiDi30GG ? QStringLiteral("Mesi tutti di 30 gg. convenzionali (360/360)")
                                 : QStringLiteral("Mesi con numero gg. come da calendario"));
        slot[30] = m.bMesiDi30GG ? 0 : 1;
        p.MesiDi30GG = m.bMesiDi30GG;
        break;
    case 31: {
        // A selection outside 0 to 3 counts as 0, no capitalisation, which also keeps the index
        // into arrPeriodiCapitalizzazione within those four entries.
        const int i = sel >= 0 && sel <= 3 ? sel : 0;
        m.intAnatocismo = i;
        m.bCapitalizzazione = i != 0;
        // The box is read only when a period is chosen, so a date left in it has no effect with
        // option 0. An empty box gives an invalid date, meaning the whole period of the
        // calculation, and the text then leaves out "fino al".
        m.dtFineCapitalizzazione = i != 0 ? LeggiDataCampo(c.txtFineCapitalizzazione).data : QDate();
        valore(31, m.dtFineCapitalizzazione.isValid()
                       ? arrPeriodiCapitalizzazione[size_t(i)] + QStringLiteral(" fino al ") +
                             Format(m.dtFineCapitalizzazione, QStringLiteral("dd-mm-yyyy"))
                       : arrPeriodiCapitalizzazione[size_t(i)]);
        slot[31] = i;
        p.Anatocismo = qint16(i);
        p.FineCapitalizzazione = m.dtFineCapitalizzazione;
        break;
    }
    case 32:
        m.bTassoUsura = c.opzione[32] == 0;
        // Answering no also clears what depends on the check: the action on exceeding the
        // threshold goes back to 0 and the category to -1.
        if (!m.bTassoUsura) {
            m.intSuperamentoSoglia = 0;
            m.lngIDCategoriaOperazione = -1;
        }
        valore(32, m.bTassoUsura ? QStringLiteral("Si") : QStringLiteral("No"));
        slot[32] = m.bTassoUsura ? 0 : 1;
        p.VerificaUsura = m.bTassoUsura;
        break;
    case 33:
        if (!m.bTassoUsura)
            break;
        valore(33, c.opzione[33] == 0 ? QStringLiteral("Mostra solo un avviso")
                                      : QStringLiteral("Sost. tasso-soglia a tasso convenzionale"));
        m.intSuperamentoSoglia = c.opzione[33] == 0 ? 0 : 1;
        slot[33] = m.intSuperamentoSoglia;
        p.SuperamentoSoglia = qint16(m.intSuperamentoSoglia);
        break;
    case 34: {
        // The index is checked again because it is about to be used on the list; with no valid
        // choice nothing is stored.
        if (!m.bTassoUsura || c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())
            break;
        const Categoria &cat = c.categorie.at(c.categoriaCorrente);
        // The text shown is cut to 40 characters and the whole name is passed beside it: a name of
        // 41 characters shows its first 40 and three dots.
        valore(34, cat.nome.size() <= 40 ? cat.nome : cat.nome.left(40) + QStringLiteral("..."), cat.nome);
        // The slot takes the full name, never the shortened one, because mostraConteggio looks the
        // category up by exact equality. The record takes the id.
        slot[34] = cat.nome;
        m.lngIDCategoriaOperazione = cat.id;
        p.IDCategoriaOperazione = qint32(cat.id);
        break;
    }
    default:
        break;
    }
}

// Choosing a row makes step 34 the current one and reopens it. The choice reaches m and the record
// only when registraConteggio runs for the step.
void GuidaInserimento::ClicCategoria(int riga)
{
    c.categoriaCorrente = riga;
    // Steps after 34 lose their visited mark, so the entry cannot be closed on the strength of a
    // visit made with another category; the end button is disabled below for the same reason.
    for (int &s : g.arrPassiVisitati)
        if (s > 34)
            s = -1;
    g.intPassoCorrente = 34;
    rigaSenzaRisposta(34);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

namespace
{
// These two phrases are used both to recognise the rate type of a category and to build the name
// of its twin, so they must match the wording of the category names.
const QString TassoFissoCategoria = QStringLiteral("tasso fisso");
const QString TassoVariabileCategoria = QStringLiteral("tasso variabile");
} // namespace

bool GuidaInserimento::categoriaDiAltroTipo(const QString &nome) const
{
    // Only the categories that name a rate type (the mortgages from
    // 01-07-2004) are of one; a case with bands has no single type.
    const int tipo = m.cred.bytTassoFisso;
    if (tipo == 2)
        return false;
    if (tipo == 1)
        return nome.contains(TassoVariabileCategoria, Qt::CaseInsensitive);
    // Here the case is neither fixed (1) nor in bands (2), so it is variable and a name with
    // "tasso fisso" is the wrong type. A name with neither phrase gives false and raises no
    // question.
    return nome.contains(TassoFissoCategoria, Qt::CaseInsensitive);
}

// Finds the same category for the other rate type by swapping the phrase in its name. It expects a
// valid row whose name holds one of the two phrases, which validaConteggio ensures through
// categoriaDiAltroTipo.
int GuidaInserimento::categoriaGemella(int riga) const
{
    QString nome = c.categorie.at(riga).nome;
    if (nome.contains(TassoFissoCategoria, Qt::CaseInsensitive))
        nome.replace(TassoFissoCategoria, TassoVariabileCategoria, Qt::CaseInsensitive);
    else
        nome.replace(TassoVariabileCategoria, TassoFissoCategoria, Qt::CaseInsensitive);
    // The comparison is exact, so the rest of the name must be identical. If the list has no such
    // row, -1 tells the caller not to offer the button.
    for (int i = 0; i < c.categorie.size(); ++i)
        if (c.categorie.at(i).nome == nome)
            return i;
    return -1;
}

void GuidaInserimento::domandaAnatocismoBancario()
{
    // Every category of the usury tables is a credit operation of a bank or
    // of a financial intermediary, to which the banking law applies: with
    // the category chosen, both answers the question rests on are known.
    if (!m.bCapitalizzazione)
        return;
    const QDate legge = calcolo::UltimoGiornoAnatocismoBancario;
    const QDate inizio = dataInizio();
    // Without an end date of its own, capitalisation runs to the end of the calculation, so that
    // date is the one to compare with the legal limit.
    const QDate fine = m.dtFineCapitalizzazione.isValid() ? m.dtFineCapitalizzazione : dataFine();
    // The question makes sense only when the limit falls inside the capitalised period: start on
    // or before it, end after it. An end equal to the limit needs no change.
    if (!inizio.isValid() || !fine.isValid() || inizio > legge || fine <= legge)
        return;
    const QString giorno = Format(legge, QStringLiteral("dd-mm-yyyy"));
    const QString domanda =
        QStringLiteral("Gli interessi sono capitalizzati fino al ") +
        Format(fine, QStringLiteral("dd-mm-yyyy")) +
        QStringLiteral(
            ": dal 01-01-2014 l'art. 120 c. 2 T.U.B. (come modificato dalla L. 147/2013) esclude la "
            "capitalizzazione periodica nei rapporti bancari (dal 2016 solo annuale, su autorizzazione "
            "del cliente).") +
        CR + QStringLiteral("Si vuole fermare la capitalizzazione al ") + giorno + QStringLiteral("?");
    if (!m_servizi.Domanda(domanda))
        return;
    // The box has to be filled first, because registering step 31 reads the end date from it. The
    // chosen period stays, and only its end moves.
    c.txtFineCapitalizzazione = giorno;
    RegistraRisposta(31);
}

// --- Category notice ----------------------------------------------------------------

QString GuidaInserimento::TestoCategoria() const
{
    // With no category selected there is nothing to describe, and the text is empty.
    if (c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())
        return {};
    const Categoria &cat = c.categorie.at(c.categoriaCorrente);
    // The end of a category is either this fixed wording or a date. With the wording, al is not
    // used for any comparison or printed date.
    const bool inVigore = cat.al == QLatin1String("IN VIGORE");
    const QDate dal = LeggiDataCampo(cat.dal).data;
    const QDate al = LeggiDataCampo(cat.al).data;
    QString t = QStringLiteral("La categoria \"") + cat.nome +
                QStringLiteral("\" è stata introdotta (Ministero Economia) dal ") + cat.dal +
                QStringLiteral(" ");
    t += inVigore ? QStringLiteral("ed è tutt'oggi in vigore.")
                  : QStringLiteral("e non è più utilizzabile dalla data del ") + cat.al +
                        QStringLiteral(" (sostituita da categorie simili ma non identiche).");
    t += QStringLiteral("<br /><br />Considerato che la data iniziale indicata dall'utente è ");
    if (dal.isValid() && dal < dataInizio())
        t += QStringLiteral(
            "successiva alla data di entrata in vigore della categoria, i conteggi tengono conto "
            "fin dall'inizio del tasso soglia.");
    else
        t +=
            QStringLiteral("precedente alla data di entrata in vigore della categoria, fino alla data del ") +
            cat.dal + QStringLiteral(" i conteggi non possono tener conto del tasso soglia.");
    t += QStringLiteral("<br /><br />Per quanto riguarda il periodo finale, ");
    if (inVigore) {
        t += QStringLiteral(
            "dal momento che la categoria è ancora in vigore i conteggi tengono conto del tasso "
            "soglia fino alla fine.");
    } else {
        t += QStringLiteral("dal momento che la data indicata dall'utente è ");
        // A category that lasts at least until the final date covers the end of the period.
        // Otherwise the text proposes a second calculation from the following day: an end on
        // 30-06-2004 gives 01-07-2004.
        if (al.isValid() && al >= dataFine())
            t +=
                QStringLiteral("precedente alla data di inutilizzabilità della categoria, i conteggi tengono "
                               "conto del tasso soglia fino alla fine del periodo.");
        else
            t += QStringLiteral("successiva alla data di inutilizzabilità della categoria, i conteggi dal ") +
                 cat.al +
                 QStringLiteral(
                     " non possono più utilizzare quel tasso soglia; se si vuole utilizzare una delle "
                     "diverse categorie di credito successivamente introdotte occorre impostare, con "
                     "decorrenza dal ") +
                 Format(al.addDays(1), QStringLiteral("dd-mm-yyyy")) +
                 QStringLiteral(", un altro conteggio separato utilizzando una diversa categoria.");
    }
    return t;
}
} // namespace entry
