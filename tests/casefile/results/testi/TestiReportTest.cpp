/*
 * Checks the texts a case report is put together from: the millimetre conversion, the stored user
 * data, the multi-line case description and the currency labels. Most description tests take the
 * neutral data of base(), change the few fields they are about and compare the returned string,
 * whose lines are separated by \r\n. One test goes through the overload that takes a
 * RecordPratica, the summary items and a set of services, and so also reads the archive database.
 * The settings file and dbArchivio are shared by the whole process: the tests that redirect them
 * put them back in their last step.
 */
#include "casefile/results/testi/TestiReport.h"
#include "casefile/results/testi/DescrizionePraticaRecord.h"
#include "common/core/Sicurezza.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

// Item n sits at index n - 1, so a test that wants item 10 replaces voci[9]. The final false marks
// an item as not answered, and such items are left out of the expected descriptions.
QList<VoceRiepilogo> vociVuote()
{
    QList<VoceRiepilogo> voci;
    for (int i = 0; i < 35; ++i)
        voci.append({QStringLiteral("%1. Voce:").arg(i + 1), QString(), QString(), false});
    return voci;
}

// ProgressivoPratica 1 gives the plain number 12/2024, without a suffix. Parties, causale and
// category are not set, so a test that leaves them alone gets "--" for the first two lines that
// need them.
DatiDescrizionePratica base()
{
    DatiDescrizionePratica d;
    d.Numero = 12;
    d.Anno = 2024;
    d.ProgressivoPratica = 1;
    d.voci = vociVuote();
    return d;
}

} // namespace

TEST(MillimetriInTwip, TimesFiftySixPointSevenHalfToEven)
{
    // 15 mm is the case that tells half-to-even from half-up, which would give 851. For -1 mm,
    // -56.7 goes to -57: negative lengths also round to the nearest value.
    struct Case {
        int mm;
        int twip;
    } cases[] = {{0, 0}, {1, 57}, {5, 284}, {10, 567}, {15, 850}, {297, 16840}, {-1, -57}};
    // 5 mm: 283.5 -> 284 (even); 15 mm: 850.5 -> 850 (even); 297 mm: 16839.9 -> 16840.
    for (const Case &c : cases)
        EXPECT_EQ(MillimetriInTwip(c.mm), c.twip) << c.mm;
}

TEST(LeggiDatiUtente, UnscramblesNameAndCompany)
{
    TempDir dir;
    // Redirected before the first read, so that the two empty results come from a new settings
    // file and not from one already in use.
    sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
    UtenteProgramma vuoto = LeggiDatiUtente();
    EXPECT_TRUE(vuoto.NomeUtente.isEmpty());
    EXPECT_TRUE(vuoto.SocietaUtente.isEmpty());
    // Both values are stored in the form CodificaTesto gives them, and LeggiDatiUtente has to turn
    // them back. The second pair has an accented letter in the key as well as in the value, so
    // both must survive the settings file.
    SaveSetting(QStringLiteral("Utente"), QStringLiteral("Nome"),
                CodificaTesto(QStringLiteral("Avv. Maria Rossi")));
    SaveSetting(QStringLiteral("Utente"), QStringLiteral("Società"),
                CodificaTesto(QStringLiteral("Studio Legale Però")));
    const UtenteProgramma u = LeggiDatiUtente();
    EXPECT_EQ(u.NomeUtente, QStringLiteral("Avv. Maria Rossi"));
    EXPECT_EQ(u.SocietaUtente, QStringLiteral("Studio Legale Però"));
    // The path is global: without this line later tests would go on using this test's file.
    sys::setSettingsFile(QString());
}

TEST(DescrizionePratica, NumberPartiesAndCausale)
{
    // A progressivo above 1 is added as "-2" or "-3". A single party is named with its role in
    // brackets, two are joined by "contro", and an empty field is written as "--".
    struct Case {
        int progressivo;
        const char *creditore;
        const char *debitore;
        const char *causale;
        const char *atteso;
    } cases[] = {
        {1, "", "", "", "Numero: 12/2024\r\nPratica: --\r\nCausale: --"},
        {2, "Rossi", "", "Fattura 3",
         "Numero: 12/2024-2\r\nPratica: Rossi (creditore)\r\nCausale: Fattura 3"},
        {1, "", "Bianchi", "", "Numero: 12/2024\r\nPratica: Bianchi (debitore)\r\nCausale: --"},
        {3, "Rossi", "Bianchi", "x", "Numero: 12/2024-3\r\nPratica: Rossi contro Bianchi\r\nCausale: x"},
    };
    for (const Case &c : cases) {
        DatiDescrizionePratica d = base();
        d.ProgressivoPratica = qint16(c.progressivo);
        d.Creditore = QString::fromUtf8(c.creditore);
        d.Debitore = QString::fromUtf8(c.debitore);
        d.Causale = QString::fromUtf8(c.causale);
        EXPECT_EQ(DescrizionePratica(d, true), QString::fromUtf8(c.atteso)) << c.atteso;
    }
}

TEST(DescrizionePratica, AnsweredItemsWithRoundingAndLatestIndex)
{
    DatiDescrizionePratica d = base();
    d.voci[0] = {
        QStringLiteral("1. Primo capitale puro originario:"), QStringLiteral("€. 1.000,00"), {}, true};
    // This item has a text, but its flag is false: the flag alone decides, and the item must be
    // missing from the result.
    d.voci[3] = {QStringLiteral("4. Grigia:"), QStringLiteral("mai"), {}, false};
    // When the third field is filled it is written instead of the second, so the shortened text
    // does not reach the description.
    d.voci[4] = {QStringLiteral("5. Causale lunga:"), QStringLiteral("Fornitura di mater..."),
                 QStringLiteral("Fornitura di materiale edile"), true};
    d.voci[7] = {QStringLiteral("8. Rivalutazione monetaria:"), QStringLiteral("Sì"), {}, true};
    d.voci[9] = {QStringLiteral("10. Indici per la rivalutazione:"), QStringLiteral("FOI"), {}, true};
    // Goes in brackets after item 10, with the value in Italian notation: 120.8 becomes 120,8.
    d.ultimoIndice = UltimoIndice{QStringLiteral("GIU"), 2024, 120.8};
    d.arrotondamentoAttuale = false;
    EXPECT_EQ(
        DescrizionePratica(d, false),
        QStringLiteral("Numero: 12/2024\r\nPratica: --\r\nCausale: --\r\n"
                       "1. Primo capitale puro originario: €. 1.000,00\r\n"
                       "5. Causale lunga: Fornitura di materiale edile\r\n"
                       "8. Rivalutazione monetaria: Sì (arrotondamento della percentuale alla 4° cifra decimale)\r\n"
                       "10. Indici per la rivalutazione: FOI (ultimo indice disponibile: GIU 2024 = 120,8)"));
    // The case keeps each period's percentage to four decimals whatever the
    // ISTAT rounding preference (which only picks the correction
    // coefficients it reads): the heading names what the case applied.
    d.arrotondamentoAttuale = true;
    EXPECT_TRUE(DescrizionePratica(d, false).contains(
        QStringLiteral("Sì (arrotondamento della percentuale alla 4° cifra decimale)")));
}

TEST(DescrizionePratica, ValidityOfTheUsuryCategory)
{
    DatiDescrizionePratica d = base();
    d.haCategoria = true;
    d.vigenzaDal = QDate(2010, 1, 1);
    // An end date of 31-12-2050 is written as "IN VIGORE", while 31-03-2017 further down is
    // written as a date.
    d.vigenzaAl = QDate(2050, 12, 31);
    EXPECT_EQ(DescrizionePratica(d, true),
              QStringLiteral(
                  "Numero: 12/2024\r\nPratica: --\r\nCausale: -- (vigenza dal 01-01-2010 al IN VIGORE)"));
    d.vigenzaAl = QDate(2017, 3, 31);
    EXPECT_TRUE(
        DescrizionePratica(d, true).endsWith(QStringLiteral("(vigenza dal 01-01-2010 al 31-03-2017)")));
    // Same data with the second argument false: the validity must disappear although the category
    // is still set.
    EXPECT_FALSE(DescrizionePratica(d, false).contains(QStringLiteral("vigenza")));
    // The two dates stay filled, which shows that haCategoria decides and not the presence of the
    // dates.
    d.haCategoria = false;
    EXPECT_FALSE(DescrizionePratica(d, true).contains(QStringLiteral("vigenza")));
}

TEST(DescrizionePratica, CaseRecordWithArchiveLookups)
{
    TempDir dir;
    dbArchivio = dao::Database::create(dir.file(QStringLiteral("a.mdb")));
    dbArchivio->Execute(QStringLiteral("CREATE TABLE CategorieOperazioni (IDCategoriaOperazione LONG, "
                                       "CategoriaEsisteDal DATETIME, CategoriaEsisteAl DATETIME);"));
    // Dates between # are written month first, so #12/31/2050# is 31 December 2050, the end date
    // that reads "IN VIGORE".
    dbArchivio->Execute(
        QStringLiteral("INSERT INTO CategorieOperazioni VALUES (4, #01/01/2010#, #12/31/2050#);"));

    RecordPratica p;
    p.Numero = 7;
    p.Anno = 2023;
    p.ProgressivoPratica = 1;
    p.Creditore = QStringLiteral("Rossi");
    p.DataFine = QStringLiteral("31-12-2023");
    p.IndiciDaUtilizzare = 2;
    p.IDCategoriaOperazione = 4;
    QList<VoceRiepilogo> voci = vociVuote();
    voci[9] = {QStringLiteral("10. Indici:"), QStringLiteral("FOI"), {}, true};
    ServiziDescrizione servizi;
    QString chiesto;
    // Notes what it was asked before answering. The description must pass on DataFine and
    // IndiciDaUtilizzare of the record, hence "31-12-2023/2" below.
    servizi.ultimoIndice = [&](const QString &data, int codice) {
        chiesto = data + QLatin1Char('/') + QString::number(codice);
        return std::optional<UltimoIndice>(UltimoIndice{QStringLiteral("NOV"), 2023, 118.7});
    };
    const QString testo = DescrizionePratica(p, voci, true, true, servizi);
    EXPECT_EQ(chiesto, QStringLiteral("31-12-2023/2"));
    EXPECT_EQ(testo, QStringLiteral("Numero: 7/2023\r\nPratica: Rossi (creditore)\r\nCausale: --\r\n"
                                    "10. Indici: FOI (ultimo indice disponibile: NOV 2023 = 118,7)"
                                    " (vigenza dal 01-01-2010 al IN VIGORE)"));
    // A category missing from the table adds nothing.
    p.IDCategoriaOperazione = 99;
    EXPECT_FALSE(DescrizionePratica(p, voci, true, true, servizi).contains(QStringLiteral("vigenza")));
    // dbArchivio is global and would outlive dir, the folder that holds its file, so it is
    // released while the folder is still in scope.
    dbArchivio.reset();
}

// The second function also looks at the amount: zero gives an empty label even for "L", while a
// negative amount counts like a positive one. A code other than "L", such as "X", is labelled as
// euro.
TEST(EtichettaValutaOriginaria, CapitalAndMovementLabels)
{
    EXPECT_EQ(EtichettaValutaOriginaria(true), QStringLiteral("Valuta orig. in Lire"));
    EXPECT_EQ(EtichettaValutaOriginaria(false), QStringLiteral("Valuta orig. in Euro"));
    EXPECT_EQ(EtichettaValutaOriginaria2(QStringLiteral("L"), -5), QStringLiteral("Valuta orig. in Lire"));
    EXPECT_EQ(EtichettaValutaOriginaria2(QStringLiteral("E"), 5), QStringLiteral("Valuta orig. in Euro"));
    EXPECT_EQ(EtichettaValutaOriginaria2(QStringLiteral("X"), 5), QStringLiteral("Valuta orig. in Euro"));
    EXPECT_EQ(EtichettaValutaOriginaria2(QStringLiteral("L"), 0), QString());
}
