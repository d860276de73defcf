/*
 * Keeps the interest rates in one static catalogue and derives from it the menu order, the archive
 * tables to read or write and the texts shown to the user. The other functions walk the list or
 * look up an entry with TassoDi, so a rate's names are changed in its entry alone. The Euribor is
 * the exception: its days count selects one of two tables, and tabelleDi hides that from the
 * functions that collect names. The references and pointers handed out lead into the static list
 * and stay valid while the program runs.
 */
#include "startup/costanti/CatalogoTassi.h"

#include <algorithm>
#include <stdexcept>

const QList<TassoCatalogo> &CatalogoTassi()
{
    using C = CodiceTasso;
    // Built at the first call and shared afterwards. The order of the entries is the order in
    // which the table lists come out, while the menu follows ordineMenu. A field that an entry
    // leaves out takes the default of its struct.
    static const QList<TassoCatalogo> c = {
        {.codice = C::Legale, .tabella = "Tas_Lega",
         .descrizione = "Tasso di interesse legale",
         .descrizioneUtente = "Tasso legale (inserito dall'utente)",
         .voceMenu = "itmTassoLegale", .testoMenu = "Tasso di interesse l&egale (art. 1284 c.c.)",
         .ordineMenu = 0, .gruppoMenu = 0,
         .testoVisualizzazione = "Tasso di interesse legale (art. 1284 c.c.)"},
        {.codice = C::Riferimento, .tabella = "Tas_Uffi",
         .descrizione = "Tasso ufficiale di riferimento",
         .descrizioneUtente = "Tasso uff. rif. (inserito dall'utente)",
         .voceMenu = "itmTassoRiferimento",
         .testoMenu = "Tasso &ufficiale di riferimento - ex TUS - (B.Italia-B.C.Europea)",
         .ordineMenu = 2, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso ufficiale di riferimento (Banca d'Italia - B. Europea)"},
        // The gross and net yields of the BOT auctions, kept twice: the rate
        // family reads them here, the greater damage from a table of its own;
        // a row the user types goes to both.
        {.codice = C::RendimentoBOT, .tabella = "Tassi_Originali_BOT",
         .descrizione = "Tasso di rendimento dei BOT",
         .descrizioneUtente = "Tasso rend. BOT (inserito dall'utente)",
         .voceMenu = "itmRendimento_BOT", .testoMenu = "Tasso di rendimento dei BOT",
         .ordineMenu = 3, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso di rendimento dei Titoli di Stato annuali (BOT)",
         .forma = FormaTabellaTasso::Rendimenti,
         .tabellaMaggiorDanno = "Rendimento_BOT", .nomeRendimenti = "dei BOT"},
        {.codice = C::Rendistato, .tabella = "Rendistato",
         .descrizione = "Tasso di rendimento dei titoli di Stato",
         .descrizioneUtente = "Tasso rend. titoli di Stato (inserito dall'utente)",
         .voceMenu = "itmRendistato", .testoMenu = "Tasso di rendimento dei titoli di Stato",
         .ordineMenu = 4, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso di rendimento dei Titoli di Stato ultrannuali (Rendistato)",
         .forma = FormaTabellaTasso::Rendimenti,
         .tabellaMaggiorDanno = "Rendistato", .nomeRendimenti = "dei titoli di Stato (Rendistato)"},
        {.codice = C::PrimeRate, .tabella = "Tas_Prim",
         .descrizione = "Tasso prime-rate interbancario",
         .descrizioneUtente = "Prime-rate A.B.I. (inserito dall'utente)",
         .voceMenu = "itmTassoPrimeRate", .testoMenu = "Tasso &Prime-Rate interbancario (A.B.I.)",
         .ordineMenu = 5, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso prime-rate interbancario (fonte A.B.I.)"},
        {.codice = C::Previdenziale, .tabella = "Tas_INPS",
         .descrizione = "Tasso di differimento e mora previdenziale",
         .descrizioneUtente = "Tasso di mora previd. (inserito dall'utente)",
         .voceMenu = "itmTassoDifferimento", .testoMenu = "Tasso di &differimento e more previdenziali (INPS)",
         .ordineMenu = 6, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso di differimento o mora previdenziale"},
        {.codice = C::OperePubbliche, .tabella = "Tas_OOPP",
         .descrizione = "Tasso di mora appalto opere pubbliche",
         .descrizioneUtente = "Tasso di inter. OOPP (inserito dall'utente)",
         .voceMenu = "itmTassoMora", .testoMenu = "Tasso di mora appalto &opere pubbliche (D.P.R. 1063/62)",
         .ordineMenu = 7, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso di opere pubbliche (mora nei pagamenti)"},
        {.codice = C::Mora, .tabella = "Tas_Mora",
         .descrizione = "Tasso di mora ex art. 4 D.Lgs. 231/02",
         .descrizioneUtente = "Tasso di mora ex D.Lgs. 231/2002 e D.Lgs. 192/2012 (inserito dall'utente)",
         .voceMenu = "itmTassoMora231", .testoMenu = "Tasso legale di mo&ra (D. Lgs. n. 231/2002)",
         .ordineMenu = 1, .gruppoMenu = 0,
         .testoVisualizzazione = "Tasso legale di mora (D.Lgs. n. 231/2002)"},
        // Filled by its own item ("Aggiornamento manuale tasso Euribor").
        {.codice = C::Euribor, .tabella = "Tas_Euribor",
         .descrizione = "Tasso Euribor",
         .descrizioneUtente = "Tasso Euribor (inserito dall'utente)",
         .testoVisualizzazione = "Tasso Euribor",
         .forma = FormaTabellaTasso::Euribor},
        {.codice = C::Fondiario, .tabella = "Tas_Fondiario",
         .descrizione = "Tasso di mora del Credito Fondiario",
         .descrizioneUtente = "Tasso di mora del Credito Fondiario (inserito dall'utente)",
         .voceMenu = "itmTassoFondiario", .testoMenu = "Tasso di mora del Credito Fondiario",
         .ordineMenu = 8, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso di mora del Credito Fondiario"},
        {.codice = C::Rimborsi, .tabella = "Tas_Rimborsi",
         .descrizione = "Tasso per i rimborsi degli Uffici ai contribuenti",
         .descrizioneUtente = "Tasso per rimborsi degli Uffici ai contribuenti (inserito dall'utente)",
         .voceMenu = "itmTassoRimborsi",
         .testoMenu = "Tasso per i rimborsi degli Uffici ai contribuenti (D.P.R. 602/1973)",
         .ordineMenu = 9, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso per i rimborsi degli Uffici ai contribuenti"},
        {.codice = C::Ritardo, .tabella = "Tas_Ritardo",
         .descrizione = "Tasso per ritardata iscrizione a ruolo",
         .descrizioneUtente = "Tasso per ritardata iscrizione a ruolo (inserito dall'utente)",
         .voceMenu = "itmTassoRitardo", .testoMenu = "Tasso Ritardo a ruolo (art. 20 D.P.R. 602/73)",
         .ordineMenu = 10, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso per ritardata iscrizione a ruolo"},
        {.codice = C::Dilazioni, .tabella = "Tas_Dilazioni",
         .descrizione = "Tasso per dilazione di pagamento",
         .descrizioneUtente = "Tasso per dilazione di pagamento (inserito dall'utente)",
         .voceMenu = "itmTassoDilazioni", .testoMenu = "Tasso Dilazioni (art. 21 D.P.R. 602/73)",
         .ordineMenu = 11, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso per dilazione di pagamento"},
        {.codice = C::MoraPagamento, .tabella = "Tas_MoraPagamento",
         .descrizione = "Tasso di mora su cartelle esattoriali",
         .descrizioneUtente = "Tasso di mora su cartelle esattoriali (inserito dall'utente)",
         .voceMenu = "itmTassoMoraPagamento", .testoMenu = "Tasso di mora nei pagamenti (art. 30 D.P.R. 602/73)",
         .ordineMenu = 12, .gruppoMenu = 1,
         .testoVisualizzazione = "Tasso di mora su cartelle esattoriali"},
    };
    return c;
}

std::optional<CodiceTasso> CodiceTassoDa(int valore)
{
    // Accepts 0 to NumeroTassi - 1, so -1 and NumeroTassi both give nullopt. The check comes
    // before the cast because converting an integer to an enum verifies nothing by itself.
    if (valore < 0 || valore >= NumeroTassi)
        return std::nullopt;
    return CodiceTasso(valore);
}

const TassoCatalogo &TassoDi(CodiceTasso codice)
{
    // The search compares codes instead of using the code as an index, so entries may be moved
    // within the catalogue without harm.
    for (const TassoCatalogo &t : CatalogoTassi())
        if (t.codice == codice)
            return t;
    // A code without an entry is a mistake in the program, not in the data, hence a logic_error
    // rather than an empty result.
    throw std::logic_error("tasso senza scheda nel catalogo");
}

QList<const TassoCatalogo *> TassiPerMenu()
{
    QList<const TassoCatalogo *> m;
    // A negative ordineMenu keeps a rate out of the menu. The loop variable must stay a reference:
    // the address taken is that of the catalogue's entry, and the address of a copy would dangle.
    for (const TassoCatalogo &t : CatalogoTassi())
        if (t.ordineMenu >= 0)
            m << &t;
    // The catalogue is not in menu order: Mora is its eighth entry but has ordineMenu 1, so it
    // lands between Legale (0) and Riferimento (2). The numbers must stay distinct, since
    // std::sort promises no order between equal ones.
    std::sort(m.begin(), m.end(), [](const TassoCatalogo *a, const TassoCatalogo *b) { return a->ordineMenu < b->ordineMenu; });
    return m;
}

QString TestoGiorniEuribor(GiorniEuribor giorni)
{
    return giorni == GiorniEuribor::Giorni360 ? QStringLiteral("360") : QStringLiteral("365");
}

QString TabellaEuribor(GiorniEuribor giorni)
{
    // For the Euribor the catalogue's table name is only a prefix: "Tas_Euribor" with Giorni360
    // becomes "Tas_Euribor360".
    return QString::fromLatin1(TassoDi(CodiceTasso::Euribor).tabella) + TestoGiorniEuribor(giorni);
}

namespace
{

// The tables of a rate: its own, or the Euribor's two.
QStringList tabelleDi(const TassoCatalogo &r)
{
    // The bare name in the catalogue must not get into a list of tables, so both complete names
    // are given instead.
    if (r.codice == CodiceTasso::Euribor)
        return {TabellaEuribor(GiorniEuribor::Giorni360), TabellaEuribor(GiorniEuribor::Giorni365)};
    return {QString::fromLatin1(r.tabella)};
}

} // namespace

QStringList TabelleTassiArchivio()
{
    QStringList t;
    // The 14 entries give 15 names, since the Euribor counts twice. Tables named only in
    // tabellaMaggiorDanno, such as Rendimento_BOT, are not among them.
    for (const TassoCatalogo &r : CatalogoTassi())
        t << tabelleDi(r);
    return t;
}

QStringList TabelleTassiDiForma(FormaTabellaTasso forma)
{
    QStringList t;
    // Like TabelleTassiArchivio, this looks at the rate's own tables: for Rendimenti it gives
    // Tassi_Originali_BOT and Rendistato. TabelleRendimenti is the one that adds the tables of the
    // greater damage.
    for (const TassoCatalogo &r : CatalogoTassi())
        if (r.forma == forma)
            t << tabelleDi(r);
    return t;
}

bool TassoATabellaUnica(CodiceTasso codice)
{
    // When this is false, the table name cannot be taken from the entry as it stands;
    // TabellaEuribor needs the days count as well.
    return codice != CodiceTasso::Euribor;
}

const TassoCatalogo &TassoDi(RendimentoMaggiorDanno r)
{
    // Leads to one of the two entries that fill in tabellaMaggiorDanno and nomeRendimenti, which
    // is why TabellaMaggiorDanno and NomeRendimenti can read those fields without testing for
    // null.
    return TassoDi(r == RendimentoMaggiorDanno::BOT ? CodiceTasso::RendimentoBOT : CodiceTasso::Rendistato);
}

QString TabellaMaggiorDanno(RendimentoMaggiorDanno r)
{
    // The result may differ from the rate's own table: BOT gives Rendimento_BOT, not
    // Tassi_Originali_BOT, while Rendistato gives the same name in both roles.
    return QString::fromLatin1(TassoDi(r).tabellaMaggiorDanno);
}

QString NomeRendimenti(RendimentoMaggiorDanno r)
{
    return QString::fromUtf8(TassoDi(r).nomeRendimenti);
}

std::optional<RendimentoMaggiorDanno> RendimentoDelCaso(bool maggiorDanno, bool rendistato, bool bot)
{
    // Without the greater damage the other two flags count for nothing. If both are set,
    // Rendistato wins because it is tested first; if neither is, there is no yield to use.
    if (!maggiorDanno)
        return std::nullopt;
    if (rendistato)
        return RendimentoMaggiorDanno::Rendistato;
    if (bot)
        return RendimentoMaggiorDanno::BOT;
    return std::nullopt;
}

QString SerieRendimenti(RendimentoMaggiorDanno r)
{
    // These names are fixed here and not taken from the catalogue, so a changed description there
    // does not reach them.
    return r == RendimentoMaggiorDanno::BOT
               ? QStringLiteral("Rendimento netto dei BOT (durata annuale)")
               : QStringLiteral("Rendimento netto dei Titoli di Stato (Rendistato pluriennali)");
}

QStringList TabelleScritteTasso(CodiceTasso codice)
{
    const TassoCatalogo &t = TassoDi(codice);
    QStringList tabelle = tabelleDi(t);
    // The BOT rate gives two tables, Tassi_Originali_BOT and Rendimento_BOT. Rendistato has the
    // same name in both fields, and the test keeps it to one; otherwise a caller that writes a row
    // to each table listed would write it there twice.
    if (t.tabellaMaggiorDanno && !tabelle.contains(QString::fromLatin1(t.tabellaMaggiorDanno)))
        tabelle << QString::fromLatin1(t.tabellaMaggiorDanno);
    return tabelle;
}

QString MenuInserimentoTasso(CodiceTasso codice)
{
    const TassoCatalogo &t = TassoDi(codice);
    // A rate with no menu text, like the Euribor, is called by its description.
    QString voce = QString::fromUtf8(t.testoMenu ? t.testoMenu : t.descrizione);
    // The ampersand marks the shortcut letter in a menu and would show up in running text:
    // "l&egale" becomes "legale".
    voce.remove(QLatin1Char('&'));
    return QStringLiteral("dal menu \"Aggiornamento Indici e Tassi\", voce \"Aggiornamento manuale tassi legali "
                          "e speciali\" → \"") +
           voce + QLatin1Char('"');
}

QStringList TabelleRendimenti()
{
    QStringList t;
    for (const TassoCatalogo &r : CatalogoTassi())
        if (r.forma == FormaTabellaTasso::Rendimenti)
            for (const QString &n : TabelleScritteTasso(r.codice))
                if (!t.contains(n))
                    t << n;
    return t;
}
