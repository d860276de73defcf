// Copies of the Windows program with one bit changed where a table's
// definition says where a column's values lie in a row (its place among the
// fixed columns, its number among the variable ones, its bit in the mask of
// nulls), where it gives a number column's type, or where a data page gives
// its count of rows. A file of the engine carries no check of its pages:
// read as the damaged definition says, every band's rate is 18.253.611.008,
// every movement's cause its case's key, every capital in euro the capital in
// lire; a page whose count is past what it can hold hides its rows. Each
// copy goes through the search and the restore window into an empty archive,
// and every value of the cases, movements and bands that comes in is
// compared with what mdb-export reads of the sound copy.
//
// The copy holds cases 1 to 12 of 2020, each with 4 movements and one band:
// two pages of each, in both versions.

#include "FixtureDefinizioneJet.h"

using fixture::Conta;
using fixture::CopiaJet;
using fixture::avvisoRicerca;
using fixture::domandaDanno;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 12;
constexpr int kMovimenti = 4;

enum class Cosa {
    Tipo,         // the column's type byte
    Numero,       // its bit in the mask of nulls
    Variabile,    // its number among the variable columns
    Fisso,        // its place among the fixed columns
    ContoPagina,  // the count of rows of a data page of the table (`colonna`: which page, 0 the first, -1 the last)
};

struct Danno {
    const char *tabella;
    const char *colonna;
    Cosa cosa;
    int valore;
};

struct Caso {
    const char *nome;
    Versione versione;
    QList<Danno> danni;
    QString messaggio; // the damage, as the search and the restore name it
};

QString posto(const char *tabella, const char *campo)
{
    return QStringLiteral("la tabella %1 è danneggiata: il campo %2 vi è dato in un posto che non è il suo, i suoi "
                          "valori si leggono tutti dal loro posto")
        .arg(QLatin1String(tabella), QLatin1String(campo));
}

QString tipo(const char *tabella, const char *campo)
{
    return QStringLiteral("la tabella %1 è danneggiata: il campo %2 vi ha un tipo che non è il suo, i suoi valori si "
                          "leggono tutti dal loro posto")
        .arg(QLatin1String(tabella), QLatin1String(campo));
}

QString conto(const char *tabella)
{
    return QStringLiteral("la tabella %1 è danneggiata: una sua pagina conta più righe di quante ne possa tenere")
               .arg(QLatin1String(tabella)) +
           (QLatin1String(tabella) == QLatin1String("Dati") ? QStringLiteral("; le 12 pratiche si leggono tutte")
                                                            : QString());
}

// Writes `d` into `copia`; false when its place is not found.
bool danneggia(CopiaJet &copia, const Danno &d)
{
    const QString tabella = QLatin1String(d.tabella);
    if (d.cosa == Cosa::ContoPagina) {
        const QList<fixture::PaginaJet> pagine = copia.pagine(tabella);
        const int quale = QByteArray(d.colonna).toInt();
        if (pagine.isEmpty())
            return false;
        const fixture::PaginaJet p = quale < 0 ? pagine.last() : pagine.value(quale);
        copia.scrivi16(copia.contoPagina(p.pagina), p.righe | d.valore);
        return true;
    }
    const qint64 voce = copia.voce(tabella, QLatin1String(d.colonna));
    if (voce < 0)
        return false;
    switch (d.cosa) {
    case Cosa::Tipo:
        copia.byte[voce] = char(d.valore);
        break;
    case Cosa::Numero:
        copia.scrivi16(voce + copia.f.numero, d.valore);
        break;
    case Cosa::Variabile:
        copia.scrivi16(voce + copia.f.variabile, d.valore);
        break;
    case Cosa::Fisso:
        copia.scrivi16(voce + copia.f.fisso, d.valore);
        break;
    case Cosa::ContoPagina:
        break;
    }
    return true;
}

class PostiDanneggiati : public fixture::CopieDanneggiate
{
  protected:
    // Every value of the cases, movements and bands in the archive against
    // the direct read of the sound copy `sana` (the same in every test of a
    // version: read once): the differences, one a line.
    QString differenze(Versione versione, const QString &sana)
    {
        QHash<QString, fixture::TabellaEsportata> &dirette = m_dirette[int(versione)];
        QStringList diff;
        for (const char *t : {"Dati", "ScalTot", "Scaglioni"}) {
            const QString tabella = QLatin1String(t);
            if (!dirette.contains(tabella))
                dirette.insert(tabella, fixture::Esporta(sana, tabella));
            const fixture::TabellaEsportata &diretta = dirette[tabella];
            EXPECT_FALSE(diretta.colonne.isEmpty()) << t;
            for (const QString &colonna : diretta.colonne) {
                if (fixture::ScrittoDalRipristino(colonna))
                    continue;
                const QStringList attesi = diretta.valori(colonna);
                const QStringList entrati = fixture::ValoriArchivio(*dbArchivio, tabella, colonna);
                if (attesi != entrati)
                    diff << QStringLiteral("%1.%2: %3 in place of %4")
                                .arg(tabella, colonna, entrati.mid(0, 3).join(QLatin1Char('|')),
                                     attesi.mid(0, 3).join(QLatin1Char('|')));
            }
        }
        return diff.join(QLatin1Char('\n'));
    }
    QHash<int, QHash<QString, fixture::TabellaEsportata>> m_dirette;
};

} // namespace

// Each damage, each Jet version, at the first and the last column and page:
// the search lists the copy with its 12 cases and names the damage, the
// restore brings in every case, movement and band with the values the
// sound copy holds, and names the damage again: a column read whole from
// its place as a restore carried out whole, with no question before it; a
// page's count as a copy read in part, after asking.
TEST_F(PostiDanneggiati, OgniValoreSiLeggeDalSuoPosto)
{
    const Caso casi[] = {
        // A band's rate read from the bytes of its upper bound in euro: 18.253.611.008 %.
        {"Tasso un posto prima", Versione::Jet3, {{"Scaglioni", "Tasso", Cosa::Fisso, 48}}, posto("Scaglioni", "Tasso")},
        {"Tasso un posto prima, Jet 4", Versione::Jet4, {{"Scaglioni", "Tasso", Cosa::Fisso, 48}},
         posto("Scaglioni", "Tasso")},
        // The capital in euro read from the capital in lire.
        {"CapitaleE sul capitale", Versione::Jet4, {{"Dati", "CapitaleE", Cosa::Fisso, 17}}, posto("Dati", "CapitaleE")},
        // The first fixed column, on the second's bytes.
        {"il primo dei fissi", Versione::Jet3, {{"ScalTot", "Tasso", Cosa::Fisso, 8}}, posto("ScalTot", "Tasso")},
        // The last of the fixed columns with bytes of their own, past the rows' fixed bytes.
        {"l'ultimo dei fissi", Versione::Jet4, {{"ScalTot", "AnticipoE", Cosa::Fisso, 96}}, posto("ScalTot", "AnticipoE")},
        // A movement's cause read as its case's key.
        {"Causale sulla chiave", Versione::Jet3, {{"ScalTot", "Causale", Cosa::Variabile, 0}}, posto("ScalTot", "Causale")},
        // The first variable column: a band's key read from its currency.
        {"la chiave delle bande", Versione::Jet3, {{"Scaglioni", "Chiave", Cosa::Variabile, 1}},
         posto("Scaglioni", "Chiave")},
        {"la chiave delle bande, Jet 4", Versione::Jet4, {{"Scaglioni", "Chiave", Cosa::Variabile, 1}},
         posto("Scaglioni", "Chiave")},
        // The last variable column, past every row's list: read as empty.
        {"l'ultimo dei variabili", Versione::Jet3, {{"ScalTot", "ValutaOriginaria", Cosa::Variabile, 3}},
         posto("ScalTot", "ValutaOriginaria")},
        // A Yes/No read from the bit of the column before it.
        {"TassoMinimo sul bit di Accessorio", Versione::Jet3, {{"ScalTot", "TassoMinimo", Cosa::Numero, 12}},
         posto("ScalTot", "TassoMinimo")},
        // The first column on the second's bit, the last past the mask.
        {"il primo bit", Versione::Jet4, {{"ScalTot", "Tasso", Cosa::Numero, 1}}, posto("ScalTot", "Tasso")},
        {"l'ultimo bit", Versione::Jet4, {{"ScalTot", "TassoMinimo_Deb", Cosa::Numero, 30}},
         posto("ScalTot", "TassoMinimo_Deb")},
        // A number column whose type reads Yes/No: its two bytes are where they were.
        {"TipoCredito si/no", Versione::Jet3, {{"Dati", "TipoCredito", Cosa::Tipo, 1}}, tipo("Dati", "TipoCredito")},
        {"Anno si/no", Versione::Jet4, {{"Dati", "Anno", Cosa::Tipo, 1}}, tipo("Dati", "Anno")},
        {"Anno si/no, Jet 3", Versione::Jet3, {{"Dati", "Anno", Cosa::Tipo, 1}}, tipo("Dati", "Anno")},
        // A page's count with its high bit set: 6 rows become 32.774.
        {"prima pagina delle pratiche", Versione::Jet3, {{"Dati", "0", Cosa::ContoPagina, 0x8000}}, conto("Dati")},
        {"ultima pagina delle pratiche", Versione::Jet4, {{"Dati", "-1", Cosa::ContoPagina, 0x8000}}, conto("Dati")},
        {"ultima pagina di movimenti", Versione::Jet3, {{"ScalTot", "-1", Cosa::ContoPagina, 0x8000}}, conto("ScalTot")},
        {"prima pagina di movimenti, Jet 4", Versione::Jet4, {{"ScalTot", "0", Cosa::ContoPagina, 0x8000}},
         conto("ScalTot")},
    };
    const fixture::SpazioInMemoria memoria;
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString base = memoria.file(QStringLiteral("disco%1").arg(++n));
        const QString copia = scriviCopiaJet(base, c.versione, kPratiche, kMovimenti);
        const QString sana = memoria.file(QStringLiteral("sana%1.mdb").arg(n));
        ASSERT_TRUE(QFile::copy(copia, sana));
        CopiaJet byte(c.versione, fixture::leggi(copia));
        for (const Danno &d : c.danni)
            ASSERT_TRUE(danneggia(byte, d));
        fixture::scrivi(copia, byte.byte);

        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        caselle.clear();
        errori.clear();
        archivio::frmRestore f;
        f.show();
        cerca(f, base);
        EXPECT_EQ(caselle, QStringList{avvisoRicerca(copia, c.messaggio)});
        EXPECT_EQ(f.grdSalvataggi()->rowCount(), 1);
        if (f.grdSalvataggi()->rowCount() != 1)
            continue;
        EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("12"));
        caselle.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        // A column read whole from its place cost the copy nothing: no
        // question, and the restore is whole, the damage told.
        const bool letta = c.messaggio.endsWith(QStringLiteral("si leggono tutti dal loro posto"));
        EXPECT_EQ(
            caselle,
            (letta ? QStringList{QStringLiteral("Il ripristino è stato eseguito con successo\n\nLa copia è "
                                                "danneggiata, ma se ne è letto ogni valore:\n- ") +
                                 c.messaggio}
                   : QStringList{domandaDanno(c.messaggio),
                                 QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                "ripristinato ciò che della copia non si può leggere:\n- ") +
                                     c.messaggio}));
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche);
        EXPECT_EQ(differenze(c.versione, sana), QString());
    }
}

// Two variable columns of the bands whose numbers were swapped: each is
// where the other should be, and nothing tells which is which. Neither is
// read from another's bytes: the bands' table is named with the two fields,
// none of its rows comes in (a band without its case's key belongs to no
// case), and the cases come in with their movements.
TEST_F(PostiDanneggiati, UnPostoCheNonSiPuoDireLasciaFuoriLaColonnaENomina)
{
    const fixture::SpazioInMemoria memoria;
    const QString base = memoria.file(QStringLiteral("disco"));
    const QString copia = scriviCopiaJet(base, Versione::Jet3, kPratiche, kMovimenti);
    CopiaJet byte(Versione::Jet3, fixture::leggi(copia));
    ASSERT_TRUE(danneggia(byte, {"Scaglioni", "Chiave", Cosa::Variabile, 1}));
    ASSERT_TRUE(danneggia(byte, {"Scaglioni", "Valuta", Cosa::Variabile, 0}));
    fixture::scrivi(copia, byte.byte);
    svuotaArchivio();
    const QStringList fine = ripristinaDallaRicerca(base);
    const QString danno = QStringLiteral("la tabella Scaglioni è danneggiata: i campi Chiave e Valuta vi sono dati in "
                                         "posti che non sono i loro, e nessuna delle sue 12 righe si può leggere");
    ASSERT_EQ(fine.size(), 2);
    EXPECT_EQ(fine[0], domandaDanno(danno));
    EXPECT_TRUE(fine[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                  "ripristinato ciò che della copia non si può leggere:\n- ") +
                                   danno))
        << fine[1].toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), 0);
}

// One bit of the place of a case's row in its page's list: the row read
// from there begins inside itself, and the row before it ends inside it.
// Neither is read from another's bytes (a key of nothing, a year of Null
// that stopped the merge on an engine error): both are named as cases the
// copy lost, by their movements, and every other case comes in, into an
// empty archive and over one holding the same cases in an earlier state.
TEST_F(PostiDanneggiati, UnaRigaSpostataNellaSuaPaginaNonSiLeggeDaAltriByte)
{
    const fixture::SpazioInMemoria memoria;
    for (const bool sopra : {false, true}) {
        for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
            SCOPED_TRACE(std::string(v == Versione::Jet3 ? "Jet 3" : "Jet 4") + (sopra ? " sopra" : ""));
            const QString base = memoria.file(QStringLiteral("disco%1%2").arg(int(v)).arg(sopra));
            const QString copia = scriviCopiaJet(base, v, kPratiche, kMovimenti);
            CopiaJet byte(v, fixture::leggi(copia));
            const fixture::PaginaJet prima = byte.pagine(QStringLiteral("Dati")).first();
            // The second row of the first page of cases: case 2.
            const qint64 posto = byte.contoPagina(prima.pagina) + 2 + 2;
            byte.scrivi16(posto, byte.leggi16(posto) ^ 1);
            fixture::scrivi(copia, byte.byte);
            svuotaArchivio();
            if (sopra) {
                inserisciPratiche(*dbArchivio, kPratiche, kMovimenti);
                dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
            }
            const QStringList fine = ripristinaDallaRicerca(base);
            ASSERT_EQ(fine.size(), 2);
            EXPECT_TRUE(fine[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte"))) << fine[1].toStdString();
            EXPECT_TRUE(fine[1].contains(QStringLiteral("la tabella Dati è danneggiata"))) << fine[1].toStdString();
            // Cases 2 and 3 lost; over the archive, its own stay.
            EXPECT_EQ(Conta(*dbArchivio, "Dati"), sopra ? kPratiche : kPratiche - 2);
            for (int n : {2, 3})
                EXPECT_TRUE(fine[1].contains(
                    QStringLiteral("pratica %1/2020: i dati della pratica non si sono potuti leggere").arg(n)))
                    << fine[1].toStdString();
            // Every other case comes in from the copy.
            for (int n = 1; n <= kPratiche; ++n) {
                const bool nominata = fine[1].contains(QStringLiteral("pratica %1/2020").arg(n)) ||
                                      fine[1].contains(QStringLiteral("- %1/2020").arg(n));
                const long nuova = Conta(*dbArchivio, "Dati", "Numero = ? AND UltimaModifica > #01/01/2019#",
                                         {dao::Variant(qint64(n))});
                EXPECT_TRUE(nominata || nuova == 1) << n << fine[1].toStdString();
            }
        }
    }
}
