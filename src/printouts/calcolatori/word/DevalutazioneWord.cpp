#include "printouts/calcolatori/word/DevalutazioneWord.h"
#include "common/core/ArrotondamentoIstat.h"

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "common/core/Format.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaDevalutazioneWord(const stampe::DatiStampaDevalutazione &d,
                                                    const ContestoWordCalcolatori &c,
                                                    const reportword::AmbienteReportWord &ambiente)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    auto euro = [&](const QString &t) { return EuroWord(c.simboloEuro, t); };
    const QString arrotondamento = FraseArrotondamentoISTAT(c.arrotondamentoISTAT);
    return reportword::EseguiReportWord(
        ambiente, QStringLiteral("Devalutazione rapida.dot"), QStringLiteral("Devalutazione rapida"),
        c.rigaProdotto, c.utente, [&](wordproc::ObjWord &w, const QString &) {
            auto campo = [&](const char *segnalibro, const QString &testo) {
                w.WordVaiA(QString::fromLatin1(segnalibro));
                w.WordScrivi(testo);
            };
            w.WordVaiA(QStringLiteral("messaggio"));
            if (d.coefficienteEvidenziato)
                w.WordScrivi(QStringLiteral("Aggiornare gli indici ISTAT! Ultimo indice disponibile: ") +
                             d.lblPeriodoFine.mid(1, 8) + QStringLiteral(" = ") + d.txtIndiceFine);
            campo("datainiziale", d.dataInizio);
            campo("datafinale", d.dataFine);
            campo("sommaeuro", EuroWord(c.simboloEuro, d.sommaE));
            campo("sommalire", LireWord(d.somma));
            campo("indice", SenzaAcceleratore(d.didascaliaIndice));
            campo("indiceinizio", d.txtIndiceInizio + QLatin1Char(' ') + d.lblPeriodoInizio);
            campo("indicefine", d.txtIndiceFine + QLatin1Char(' ') + d.lblPeriodoFine);
            campo("coefficiente",
                  d.txtCoeffCorrezione + QStringLiteral(" (") + arrotondamento + QLatin1Char(')'));
            campo("datafinale2", d.dataFine);
            campo("devalutazione", euro(d.txtValoreAttualeE));
            w.WordSpostaADestra(1);
            w.WordScrivi(LireWord(d.txtValoreAttuale));
            campo("datainiziale2", d.dataInizio);
            w.WordSpostaADestra(1);
            w.WordScrivi(euro(d.txtValoreDevalutatoE));
            w.WordSpostaADestra(1);
            w.WordScrivi(LireWord(d.txtValoreDevalutato));
            campo("percentualedevalutazione", d.lblPercDevalutazione);
            return true;
        });
}

} // namespace calcolatori
