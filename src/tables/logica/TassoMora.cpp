#include "tables/logica/TassoMora.h"

#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"

namespace tabelle
{

int FamigliaMoraDellaData(const QDate &inizio)
{
    return inizio.isValid() && inizio >= InizioDLgs192 ? Mora8 : Mora7;
}

int PuntiMora(int posizione, const QDate &inizio)
{
    switch (posizione) {
    case Mora7: return 7;
    case Mora9: return 9;
    case Mora8: return 8;
    default: return PuntiMora(FamigliaMoraDellaData(inizio), inizio);
    }
}

QString NormaMora(int posizione)
{
    switch (posizione) {
    case Mora7: return QStringLiteral("art. 5 D.Lgs. 231/02");
    case Mora9: return QStringLiteral("art. 4 D.Lgs. 231/02");
    case Mora8: return QStringLiteral("art. 1 D.Lgs. 192/12");
    default: return QString();
    }
}

double TassoMoraApplicato(double riferimento, int punti)
{
    return ValoreCurrency(riferimento + punti);
}

QString TestoTassoMora(double riferimento, int punti)
{
    return TestoTassoPratica(riferimento) + QStringLiteral("% + %1 punti = ").arg(punti) +
           TestoTassoPratica(TassoMoraApplicato(riferimento, punti)) + QStringLiteral("%");
}

namespace
{

const QString regolaNormativa192 = QStringLiteral("REGOLA NORMATIVA\r"
                                                  "DECRETO LEGISLATIVO 9 novembre 2012, n. 192\r"
                                                  "Art. 3\r"
                                                  "Disposizioni finali\r"
                                                  "1. Le disposizioni di cui al presente decreto legislativo si "
                                                  "applicano alle\r"
                                                  "transazioni commerciali concluse a decorrere dal 1° gennaio "
                                                  "2013.\r"
                                                  "... omissis ...");

} // namespace

AvvisoMora AvvisoMoraDellaData(int punti, const QDate &inizio)
{
    if (!inizio.isValid())
        return AvvisoMora::Nessuno;
    const bool dl231 = punti == 7 || punti == 9;
    if (dl231 && inizio < InizioDLgs231)
        return AvvisoMora::Anteriore231;
    if (dl231 && inizio >= InizioDLgs192)
        return AvvisoMora::Successivo192;
    if (punti == 8 && inizio < InizioDLgs192)
        return AvvisoMora::Anteriore192;
    return AvvisoMora::Nessuno;
}

QString TestoAvvisoMora(AvvisoMora avviso, int punti, bool conRegola)
{
    const QString regola = conRegola ? QStringLiteral(".\r\r") + regolaNormativa192 : QString();
    switch (avviso) {
    case AvvisoMora::Nessuno:
        return QString();
    case AvvisoMora::Anteriore231:
        return QStringLiteral("La data di decorrenza iniziale impostata dall'utente non è\r"
                              "giuridicamente compatibile con il calcolo della mora\r"
                              "commerciale.\r"
                              "Infatti l'art. 11 del d.lg. 9 ottobre 2002, n. 231 (G.U.\r"
                              "23 ottobre 2002, n. 249) esclude la applicabilità del tasso\r"
                              "di mora commerciale per le obbligazioni anteriori al giorno\r"
                              "8 agosto 2002.\r"
                              "Si consiglia di impostare nuovamente gli elementi del calcolo.\r"
                              "\r"
                              "REGOLA NORMATIVA\r"
                              "Art. 11, d.lg. 231/2002\r"
                              "Norme transitorie finali. - 1. Le disposizioni del presente\r"
                              "decreto non si applicano ai contratti conclusi prima dell'8\r"
                              "agosto 2002.\r"
                              "2. Sono fatte salve le vigenti disposizioni del codice civile e\r"
                              "delle leggi speciali che contengono una disciplina più\r"
                              "favorevole per il creditore.\r"
                              "... omissis ...");
    case AvvisoMora::Successivo192:
        return QStringLiteral("L'utente ha inserito una data di decorrenza successiva al 31-12-2012,\r"
                              "ma ha scelto il tasso di mora di ") +
               (punti == 9 ? QStringLiteral("+9") : QStringLiteral("+7")) +
               QStringLiteral(" punti percentuali che è\r"
                              "ricollegato alla utilizzazione del tasso previsto dal D.Lgs 231/2002\r"
                              "e non a quella successiva del D.Lgs 192/2012 (+8 punti).\r"
                              "Controllare la correttezza giuridica della scelta compiuta") +
               regola;
    case AvvisoMora::Anteriore192:
        return QStringLiteral("L'utente ha inserito una data di decorrenza anteriore al 1-1-2013,\r"
                              "ma ha scelto il tasso di mora di +8 punti percentuali che è\r"
                              "ricollegato alla utilizzazione del tasso previsto dal D.Lgs 192/2012.\r"
                              "Controllare la correttezza giuridica della scelta compiuta") +
               regola;
    }
    return QString();
}

QStringList PulsantiAvvisoMora(AvvisoMora avviso)
{
    if (avviso == AvvisoMora::Anteriore231)
        return {QStringLiteral("Prosegui")};
    return {QStringLiteral("Conferma e Prosegui"), QStringLiteral("Riproponi la selezione")};
}

QString TestoAvvisoMoraCreditoLavoro()
{
    return QStringLiteral("L'utente ha scelto il tasso di mora commerciale per un credito di lavoro:\r"
                          "il tasso del D.Lgs. 231/2002 riguarda le transazioni commerciali; per i crediti di "
                          "lavoro (art. 429 c.p.c.) si applicano rivalutazione e interessi legali.\r"
                          "Controllare la correttezza giuridica della scelta compiuta.");
}

} // namespace tabelle
