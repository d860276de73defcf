#include "startup/costanti/CatalogoTassi.h"

#include <algorithm>
#include <stdexcept>

const QList<TassoCatalogo> &CatalogoTassi()
{
    using C = CodiceTasso;
    static const QList<TassoCatalogo> c = {
        {C::Legale, "Tas_Lega", "Tasso di interesse legale", "Tasso legale (inserito dall'utente)",
         "itmTassoLegale", "Tasso di interesse l&egale (art. 1284 c.c.)", 0, 0,
         "Tasso di interesse legale (art. 1284 c.c.)", FormaTabellaTasso::Tassi},
        {C::Riferimento, "Tas_Uffi", "Tasso ufficiale di riferimento", "Tasso uff. rif. (inserito dall'utente)",
         "itmTassoRiferimento", "Tasso &ufficiale di riferimento - ex TUS - (B.Italia-B.C.Europea)", 2, 1,
         "Tasso ufficiale di riferimento (Banca d'Italia - B. Europea)", FormaTabellaTasso::Tassi},
        {C::RendimentoBOT, "Tassi_Originali_BOT", "Tasso di rendimento dei BOT",
         "Tasso rend. BOT (inserito dall'utente)", "itmRendimento_BOT", "Tasso di rendimento dei BOT", 3, 1,
         "Tasso di rendimento dei Titoli di Stato annuali (BOT)", FormaTabellaTasso::Rendimenti},
        {C::Rendistato, "Rendistato", "Tasso di rendimento dei titoli di Stato",
         "Tasso rend. titoli di Stato (inserito dall'utente)", "itmRendistato",
         "Tasso di rendimento dei titoli di Stato", 4, 1,
         "Tasso di rendimento dei Titoli di Stato ultrannuali (Rendistato)", FormaTabellaTasso::Rendimenti},
        {C::PrimeRate, "Tas_Prim", "Tasso prime-rate interbancario", "Prime-rate A.B.I. (inserito dall'utente)",
         "itmTassoPrimeRate", "Tasso &Prime-Rate interbancario (A.B.I.)", 5, 1,
         "Tasso prime-rate interbancario (fonte A.B.I.)", FormaTabellaTasso::Tassi},
        {C::Previdenziale, "Tas_INPS", "Tasso di differimento e mora previdenziale",
         "Tasso di mora previd. (inserito dall'utente)", "itmTassoDifferimento",
         "Tasso di &differimento e more previdenziali (INPS)", 6, 1, "Tasso di differimento o mora previdenziale", FormaTabellaTasso::Tassi},
        {C::OperePubbliche, "Tas_OOPP", "Tasso di mora appalto opere pubbliche",
         "Tasso di inter. OOPP (inserito dall'utente)", "itmTassoMora",
         "Tasso di mora appalto &opere pubbliche (D.P.R. 1063/62)", 7, 1,
         "Tasso di opere pubbliche (mora nei pagamenti)", FormaTabellaTasso::Tassi},
        {C::Mora, "Tas_Mora", "Tasso di mora ex art. 4 D.Lgs. 231/02",
         "Tasso di mora ex D.Lgs. 231/2002 e D.Lgs. 192/2012 (inserito dall'utente)", "itmTassoMora231",
         "Tasso legale di mo&ra (D. Lgs. n. 231/2002)", 1, 0, "Tasso legale di mora (D.Lgs. n. 231/2002)", FormaTabellaTasso::Tassi},
        // Filled by its own item ("Aggiornamento manuale tasso Euribor").
        {C::Euribor, "Tas_Euribor", "Tasso Euribor", "Tasso Euribor (inserito dall'utente)", nullptr, nullptr, -1,
         -1, "Tasso Euribor", FormaTabellaTasso::Euribor},
        {C::Fondiario, "Tas_Fondiario", "Tasso di mora del Credito Fondiario",
         "Tasso di mora del Credito Fondiario (inserito dall'utente)", "itmTassoFondiario",
         "Tasso di mora del Credito Fondiario", 8, 1, "Tasso di mora del Credito Fondiario", FormaTabellaTasso::Tassi},
        {C::Rimborsi, "Tas_Rimborsi", "Tasso per i rimborsi degli Uffici ai contribuenti",
         "Tasso per rimborsi degli Uffici ai contribuenti (inserito dall'utente)", "itmTassoRimborsi",
         "Tasso per i rimborsi degli Uffici ai contribuenti (D.P.R. 602/1973)", 9, 1,
         "Tasso per i rimborsi degli Uffici ai contribuenti", FormaTabellaTasso::Tassi},
        {C::Ritardo, "Tas_Ritardo", "Tasso per ritardata iscrizione a ruolo",
         "Tasso per ritardata iscrizione a ruolo (inserito dall'utente)", "itmTassoRitardo",
         "Tasso Ritardo a ruolo (art. 20 D.P.R. 602/73)", 10, 1, "Tasso per ritardata iscrizione a ruolo", FormaTabellaTasso::Tassi},
        {C::Dilazioni, "Tas_Dilazioni", "Tasso per dilazione di pagamento",
         "Tasso per dilazione di pagamento (inserito dall'utente)", "itmTassoDilazioni",
         "Tasso Dilazioni (art. 21 D.P.R. 602/73)", 11, 1, "Tasso per dilazione di pagamento", FormaTabellaTasso::Tassi},
        {C::MoraPagamento, "Tas_MoraPagamento", "Tasso di mora su cartelle esattoriali",
         "Tasso di mora su cartelle esattoriali (inserito dall'utente)", "itmTassoMoraPagamento",
         "Tasso di mora nei pagamenti (art. 30 D.P.R. 602/73)", 12, 1, "Tasso di mora su cartelle esattoriali", FormaTabellaTasso::Tassi},
    };
    return c;
}

std::optional<CodiceTasso> CodiceTassoDa(int valore)
{
    if (valore < 0 || valore >= NumeroTassi)
        return std::nullopt;
    return CodiceTasso(valore);
}

const TassoCatalogo &TassoDi(CodiceTasso codice)
{
    for (const TassoCatalogo &t : CatalogoTassi())
        if (t.codice == codice)
            return t;
    throw std::logic_error("tasso senza scheda nel catalogo");
}

QList<const TassoCatalogo *> TassiPerMenu()
{
    QList<const TassoCatalogo *> m;
    for (const TassoCatalogo &t : CatalogoTassi())
        if (t.ordineMenu >= 0)
            m << &t;
    std::sort(m.begin(), m.end(), [](const TassoCatalogo *a, const TassoCatalogo *b) { return a->ordineMenu < b->ordineMenu; });
    return m;
}

QString TestoGiorniEuribor(GiorniEuribor giorni)
{
    return giorni == GiorniEuribor::Giorni360 ? QStringLiteral("360") : QStringLiteral("365");
}

QString TabellaEuribor(GiorniEuribor giorni)
{
    return QString::fromLatin1(TassoDi(CodiceTasso::Euribor).tabella) + TestoGiorniEuribor(giorni);
}

namespace
{

// The tables of a rate: its own, or the Euribor's two.
QStringList tabelleDi(const TassoCatalogo &r)
{
    if (r.codice == CodiceTasso::Euribor)
        return {TabellaEuribor(GiorniEuribor::Giorni360), TabellaEuribor(GiorniEuribor::Giorni365)};
    return {QString::fromLatin1(r.tabella)};
}

} // namespace

QStringList TabelleTassiArchivio()
{
    QStringList t;
    for (const TassoCatalogo &r : CatalogoTassi())
        t << tabelleDi(r);
    return t;
}

QStringList TabelleTassiDiForma(FormaTabellaTasso forma)
{
    QStringList t;
    for (const TassoCatalogo &r : CatalogoTassi())
        if (r.forma == forma)
            t << tabelleDi(r);
    return t;
}

bool TassoATabellaUnica(CodiceTasso codice)
{
    return codice != CodiceTasso::Euribor;
}
