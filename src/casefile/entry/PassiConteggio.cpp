// Steps 29 to 35 of the guided data entry: days of the year and of the
// months, capitalisation, the usury check and its category, the closing panel.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/entry/PassiComuni.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"

namespace entry
{

using namespace comuni;

bool GuidaInserimento::mostraConteggio(int k)
{
    auto mostra = [&]() { mostraPannello(k); };
    switch (k) {
    case 29:
        if (!(m.bInteressi && !m.cred.bTas_Euribor)) {
            m.intGiorniInAnno = 365;
            return false;
        }
        mostra();
        proponi(29, m.intGiorniInAnno == 365 ? 0 : 1);
        c.istruzioni =
            QStringLiteral("Selezionare <365> se si vuole utilizzare l'anno \"civile\" di 365 giorni; "
                           "selezionare <360> se si vuole utilizzare l'anno \"commerciale\" di 360 "
                           "giorni (l'anno \"commerciale\" è adottato negli usi bancari e finanziari).");
        return true;
    case 30:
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
        if (!(!m.bRivalutazione && m.bInteressi && !m.cred.bTas_INPS)) {
            m.intAnatocismo = 0;
            m.bCapitalizzazione = false;
            return false;
        }
        mostra();
        proponi(31, 0);
        return true;
    case 32:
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
        if (!(m.bTassoUsura && c.opzione[15] == 1))
            return false;
        mostra();
        proponi(33, 0);
        c.istruzioni =
            QStringLiteral("Nella ipotesi in cui il tasso convenzionale superi il livello massimo del "
                           "tasso-soglia, Vestro permette di sostituirlo automaticamente nei conteggi, "
                           "oppure solo di segnalarne (\"allarme\") il superamento.");
        return true;
    case 34: {
        if (!(m.bTassoUsura && c.opzione[15] == 1))
            return false;
        mostra();
        c.categorie = m_servizi.CaricaCategorie(dataInizio(), dataFine());
        c.categoriaCorrente = -1;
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
    case 34:
        if (m.bTassoUsura && (c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario selezionare una categoria"));
            return false;
        }
        return true;
    default:
        return true;
    }
}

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
        const int i = sel >= 0 && sel <= 3 ? sel : 0;
        m.intAnatocismo = i;
        m.bCapitalizzazione = i != 0;
        valore(31, arrPeriodiCapitalizzazione[size_t(i)]);
        slot[31] = i;
        p.Anatocismo = qint16(i);
        break;
    }
    case 32:
        m.bTassoUsura = c.opzione[32] == 0;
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
        if (!m.bTassoUsura || c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())
            break;
        const Categoria &cat = c.categorie.at(c.categoriaCorrente);
        valore(34, cat.nome.size() <= 40 ? cat.nome : cat.nome.left(40) + QStringLiteral("..."), cat.nome);
        slot[34] = cat.nome;
        m.lngIDCategoriaOperazione = cat.id;
        p.IDCategoriaOperazione = qint32(cat.id);
        break;
    }
    default:
        break;
    }
}

void GuidaInserimento::ClicCategoria(int riga)
{
    c.categoriaCorrente = riga;
    for (int &s : g.arrPassiVisitati)
        if (s > 34)
            s = -1;
    g.intPassoCorrente = 34;
    rigaSenzaRisposta(34);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

// --- Category notice ----------------------------------------------------------------

QString GuidaInserimento::TestoCategoria() const
{
    if (c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())
        return {};
    const Categoria &cat = c.categorie.at(c.categoriaCorrente);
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
