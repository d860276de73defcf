// The update notice: dates address reading, the comparison with the installed
// dates and the two-step conversation of a check.

#include "Ambiente.h"

#include "mainwindow/Aggiornamenti.h"
#include "common/globals/StatoProgramma.h"

namespace
{

// Points the three global update settings at a made-up server for each test and puts the old
// values back afterwards, so the expected addresses do not depend on the program's own settings.
class AggiornamentiTest : public AmbienteFinestre
{
  protected:
    void SetUp() override
    {
        // The base set-up runs first so that the values saved are those it leaves; TearDown undoes
        // the two in reverse order.
        AmbienteFinestre::SetUp();
        server = strServerAggiornamenti;
        cartella = strCartellaAggiornamenti;
        edizione = strEdizione;
        strServerAggiornamenti = "agg.esempio.invalid";
        strCartellaAggiornamenti = "/interessi";
        strEdizione = "interessi";
    }
    void TearDown() override
    {
        strServerAggiornamenti = server;
        strCartellaAggiornamenti = cartella;
        strEdizione = edizione;
        AmbienteFinestre::TearDown();
    }
    // An address of the dates page as LeggiIndirizzoDate accepts it: the page requested is the
    // .asp one, but the dates are read from the query of this .html address.
    QString date(const QString &query)
    {
        return IndirizzoBaseAggiornamenti() + "/datediaggiornamento.html?" + query;
    }
    QString server, cartella, edizione;
};

TEST_F(AggiornamentiTest, Addresses)
{
    EXPECT_EQ(PaginaTestConnessione(), "http://agg.esempio.invalid/interessi/vestro_test_connessione.asp");
    EXPECT_EQ(PaginaDateAggiornamento(),
              "http://agg.esempio.invalid/interessi/vestro_datediaggiornamento.asp");
    EXPECT_EQ(PaginaAggiornamento(), "http://agg.esempio.invalid/interessi2006~globale/agg_interessi.html");
}

// The first value is taken as the index date and the second as the program date, whatever their
// keys are called.
TEST_F(AggiornamentiTest, DatesAddressReadByPosition)
{
    auto d = LeggiIndirizzoDate(date("indici=15-03-2024&programma=01-02-2024"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->indici, "15-03-2024");
    EXPECT_EQ(d->programma, "01-02-2024");
    // Other key names and further pairs do not matter.
    d = LeggiIndirizzoDate(date("a=01-01-2020&b=02-01-2020&c=x"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->programma, "02-01-2020");
    // Not the dates page, no second pair, another host.
    EXPECT_FALSE(LeggiIndirizzoDate("http://agg.esempio.invalid/interessi/vestro_test_connessione.asp"));
    EXPECT_FALSE(LeggiIndirizzoDate(date("indici=15-03-2024")));
    EXPECT_FALSE(LeggiIndirizzoDate("http://altro.invalid/interessi/datediaggiornamento.html?a=1&b=2"));
}

TEST_F(AggiornamentiTest, Comparison)
{
    struct Caso {
        const char *memorizzata, *server;
        // Empty when the server's date cannot be read, which is distinct from false, meaning up to
        // date.
        std::optional<bool> atteso;
    };
    // Dates must be compared as dates: as text, "31-12-2023" would sort after "01-01-2024" and the
    // update would be missed. A day that does not exist, such as 31 February, counts as
    // unreadable.
    const Caso casi[] = {
        {"", "01-01-2024", true},            // nothing installed
        {"01-01-2024", "01-01-2024", false}, // equal: current
        {"31-12-2023", "01-01-2024", true},  // one day earlier
        {"02-01-2024", "01-01-2024", false}, // later than the server
        {"15-03-2024", "01-04-2023", false}, // day first, not month first
        {"01-01-2024", "domani", std::nullopt},
        {"01-01-2024", "31-02-2024", std::nullopt},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(DaAggiornare(c.memorizzata, c.server), c.atteso) << c.memorizzata << " " << c.server;
}

TEST_F(AggiornamentiTest, SettingsAgainstServer)
{
    // Nothing has been saved yet, so both parts count as due; this relies on the settings starting
    // empty.
    auto s = ConfrontaAggiornamenti(date("i=10-05-2024&p=10-05-2024"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->indici);
    EXPECT_TRUE(s->programma);
    // The index date now equals the server's and the program date is one day behind, which shows
    // that each part is judged on its own.
    SaveSetting("Aggiornamento", "Indici", "10-05-2024");
    SaveSetting("Aggiornamento", "Programma", "09-05-2024");
    s = ConfrontaAggiornamenti(date("i=10-05-2024&p=10-05-2024"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->indici);
    EXPECT_TRUE(s->programma);
    // One unreadable date voids the whole result, even though the program date is valid.
    EXPECT_FALSE(ConfrontaAggiornamenti(date("i=x&p=10-05-2024")));
}

TEST_F(AggiornamentiTest, Conversation)
{
    QStringList richieste;
    std::optional<StatoAggiornamenti> esito;
    VerificaAggiornamenti v;
    // Both callbacks are set before Avvia, which issues the first request at once. The flag tells
    // the connection test from the dates request, recorded here as "T " and "D ".
    v.naviga = [&](bool test, const QString &url) { richieste << (test ? "T " : "D ") + url; };
    v.risultato = [&](const StatoAggiornamenti &s) { esito = s; };
    v.Avvia();
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0], "T " + PaginaTestConnessione());
    // This address, with no host, ends the check: no dates request follows.
    v.TestCompletato("http:///");
    EXPECT_EQ(richieste.size(), 1);
    // Any other address, the test page itself included, goes on.
    v.TestCompletato(PaginaTestConnessione());
    ASSERT_EQ(richieste.size(), 2);
    EXPECT_EQ(richieste[1], "D " + PaginaDateAggiornamento());
    // An address that is not the dates page is ignored and reports nothing, and the dates that
    // arrive later are still accepted.
    v.DateCompletate("http://altrove.invalid/");
    EXPECT_FALSE(esito);
    v.DateCompletate(date("i=01-01-2000&p=01-01-2000"));
    ASSERT_TRUE(esito);
    // Even a date in 2000 counts as an update, because no installed date is saved in this test.
    EXPECT_TRUE(esito->indici);
}

} // namespace
