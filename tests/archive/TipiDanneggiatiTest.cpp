// Copies of the Windows program whose table definition took a damaged type
// byte for one column (a file of the engine carries no check of its pages):
// the rows are sound, but read by the damaged type every value of the
// column is another (a band's rate of 4,25 read as an integer is -23036, a
// cause read as a double is "1.87680553124914E-152"). Each copy goes through
// the search and the restore window into an empty archive, and what comes
// in is compared with what mdb-export reads from the same file before the
// damage.
//
// The copy holds cases 1 to 6 of 2020, each with 3 movements (cause
// "Acconto", 100,00, 200,00 and 300,00 euro) and one band (rate 4,25).

#include "FixtureCopieDanneggiate.h"
#include "FixtureDefinizioneJet.h"

#include "startup/schema/Schema.h"

#include <QProcess>

using dao::Variant;
using fixture::Conta;
using fixture::avvisoRicerca;
using fixture::domandaDanno;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 6;
constexpr int kMovimenti = 3;

// A table of the Jet file as mdb-export reads it: the header, then the rows.
QList<QStringList> esporta(const QString &file, const QString &tabella)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {file, tabella});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return LeggiCsv(p.readAllStandardOutput());
}

// The values of `colonna` in an export, sorted as text of numbers with four
// decimals where they are numbers.
QStringList colonnaEsportata(const QList<QStringList> &righe, const QString &colonna)
{
    QStringList v;
    const qsizetype k = righe.value(0).indexOf(colonna);
    for (qsizetype r = 1; r < righe.size() && k >= 0; ++r) {
        bool numero = false;
        const double d = righe[r].value(k).toDouble(&numero);
        v << (numero ? QString::number(d, 'f', 4) : righe[r].value(k));
    }
    v.sort();
    return v;
}

// A Yes/No of the archive as mdb-export writes it, 1 or 0.
QStringList colonnaArchivio(dao::Database &db, const QString &tabella, const QString &colonna)
{
    QStringList v;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(colonna, tabella),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const Variant x = rs->Fields(0);
        v << (x.type() == dao::VarType::Boolean ? QString::number(x.toBool() ? 1.0 : 0.0, 'f', 4)
              : x.isNumeric()                   ? QString::number(x.toDouble(), 'f', 4)
                                                : dao::nzString(x));
    }
    v.sort();
    return v;
}

// The damage to a column's entry in its table's definition.
struct Danno {
    int tipo = -1;          // the type byte it takes; -1 keeps it
    bool fissa = false;     // the flag of a fixed column set on a variable one
};

// Writes `danno` into the definition of `tabella` for its column `colonna`;
// false when the entry is not found.
bool danneggia(const QString &copia, Versione versione, const QString &tabella, const QString &colonna,
               const Danno &danno)
{
    const int posizione = [&] {
        const auto campi = DefinizioneTabella(tabella).fields;
        for (qsizetype i = 0; i < campi.size(); ++i)
            if (campi[i].name == colonna)
                return int(i);
        return -1;
    }();
    if (posizione < 0)
        return false;
    fixture::CopiaJet c(versione, fixture::leggi(copia));
    const qint64 pagina = c.definizione(tabella);
    if (pagina < 0)
        return false;
    const qint64 entrata = c.f.voceColonna(c.byte, pagina, posizione);
    if (danno.tipo >= 0)
        c.byte[entrata] = char(danno.tipo);
    if (danno.fissa)
        c.byte[entrata + c.f.opzioni] = char(c.byte[entrata + c.f.opzioni] | 0x01);
    fixture::scrivi(copia, c.byte);
    return true;
}

class TipiDanneggiati : public fixture::CopieDanneggiate
{
  protected:
    // The copy as the Windows program wrote it, into `base`'s backup folder.
    // Every case's rate goes by bands (TassoFisso 2, a Byte), whose value
    // no Yes/No reading gives.
    QString scriviCopia(const QString &base, Versione versione)
    {
        if (!m_sorgente) {
            m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
            inserisciPratiche(*m_sorgente, kPratiche, kMovimenti);
            m_sorgente->Execute(QStringLiteral("UPDATE Dati SET TassoFisso = 2"));
        }
        return scriviCopiaJet(base, versione, kPratiche, kMovimenti);
    }

    int m_copie = 0;
};

struct Caso {
    const char *nome;
    Versione versione;
    const char *tabella;
    const char *colonna;
    Danno danno;
    const char *danneggiata; // what the messages say of it
};

} // namespace

// One column's type byte damaged in the definition, its place in the row
// unchanged: a fixed column of the layout's length, a variable one for a
// text. Every case, movement and band comes in, the column's values as the
// sound file gives them (the rates 4,25; the causes "Acconto"); the search
// and the closing message name the column, and the restore, which lost
// nothing, is carried out whole without asking. Nothing comes in as the
// damaged type reads it.
TEST_F(TipiDanneggiati, UnTipoDanneggiatoSiLeggeDalPostoDellaColonna)
{
    const char *tasso = "la tabella Scaglioni è danneggiata: il campo Tasso vi ha un tipo che non è il suo, i suoi "
                        "valori si leggono tutti dal loro posto";
    const char *causale = "la tabella ScalTot è danneggiata: il campo Causale vi ha un tipo che non è il suo, i suoi "
                          "valori si leggono tutti dal loro posto";
    const char *tassoFisso = "la tabella Dati è danneggiata: il campo TassoFisso vi ha un tipo che non è il suo, i "
                             "suoi valori si leggono tutti dal loro posto";
    const char *euro = "la tabella Dati è danneggiata: il campo Euro vi ha un tipo che non è il suo, i suoi valori "
                       "si leggono tutti dal loro posto";
    const char *debitore = "la tabella Scaglioni è danneggiata: il campo TassoDebitore vi ha un tipo che non è il suo, "
                           "i suoi valori si leggono tutti dal loro posto";
    const Caso casi[] = {
        // Currency (5) read as Integer (3): 4,25 is 42500 ten-thousandths, whose low two bytes are -23036.
        {"Tasso da valuta a intero", Versione::Jet3, "Scaglioni", "Tasso", {3, false}, tasso},
        {"Tasso da valuta a intero (Jet 4)", Versione::Jet4, "Scaglioni", "Tasso", {3, false}, tasso},
        // Currency read as Double: the same eight bytes, another number.
        {"Tasso da valuta a doppio", Versione::Jet3, "Scaglioni", "Tasso", {7, false}, tasso},
        // Text (10) read as Double (7): the first bytes of "Acconto" as a number.
        {"Causale da testo a doppio", Versione::Jet3, "ScalTot", "Causale", {7, false}, causale},
        {"Causale da testo a doppio (Jet 4)", Versione::Jet4, "ScalTot", "Causale", {7, false}, causale},
        // Text read as a long binary, which no layout has: left out today.
        {"Causale da testo a OLE", Versione::Jet3, "ScalTot", "Causale", {0x0B, false}, causale},
        // A Byte (2) read as a Yes/No (1), a type an older layout gave the
        // field: read from the row's bit, every case's 2 or 0 would come in
        // as -1. A Yes/No owns no byte; this one claims the byte no other
        // column claims, and its Byte is read there.
        {"TassoFisso da byte a sì/no", Versione::Jet3, "Dati", "TassoFisso", {1, false}, tassoFisso},
        {"TassoFisso da byte a sì/no (Jet 4)", Versione::Jet4, "Dati", "TassoFisso", {1, false}, tassoFisso},
        // A Yes/No (1) read as an Integer (3) or Currency (5): the first
        // bytes of the row (the case's year) as its value. Its entry is a
        // Yes/No's, at offset 0 with no byte: read from its bit.
        {"Euro da sì/no a intero", Versione::Jet3, "Dati", "Euro", {3, false}, euro},
        {"Euro da sì/no a intero (Jet 4)", Versione::Jet4, "Dati", "Euro", {3, false}, euro},
        {"TassoDebitore da sì/no a valuta (Jet 4)", Versione::Jet4, "Scaglioni", "TassoDebitore", {5, false}, debitore},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString base = dir.file(QStringLiteral("disco%1").arg(++m_copie));
        const QString copia = scriviCopia(base, c.versione);
        const QString tabella = QString::fromLatin1(c.tabella), colonna = QString::fromLatin1(c.colonna);
        // What the sound file holds, read by another program.
        const QStringList attesi = colonnaEsportata(esporta(copia, tabella), colonna);
        ASSERT_EQ(attesi.size(), tabella == QLatin1String("ScalTot") ? kPratiche * kMovimenti : kPratiche);
        ASSERT_TRUE(danneggia(copia, c.versione, tabella, colonna, c.danno));
        // The damage is real: read as the definition now says, no value is the sound one.
        const QStringList letti = colonnaEsportata(esporta(copia, tabella), colonna);
        for (const QString &v : letti)
            EXPECT_FALSE(attesi.contains(v)) << v.toStdString();

        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        caselle.clear();
        errori.clear();
        archivio::frmRestore f;
        f.show();
        cerca(f, base);
        const QString danno = QString::fromUtf8(c.danneggiata);
        EXPECT_EQ(caselle, QStringList{avvisoRicerca(copia, danno)});
        ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
        caselle.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        // Every value read: no question, a restore carried out whole that
        // tells the damage.
        const bool letta = danno.endsWith(QStringLiteral("si leggono tutti dal loro posto"));
        EXPECT_EQ(
            caselle,
            (letta ? QStringList{QStringLiteral("Il ripristino è stato eseguito con successo\n\nLa copia è "
                                                "danneggiata, ma se ne è letto ogni valore:\n- ") +
                                 danno}
                   : QStringList{domandaDanno(danno),
                                 QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                "ripristinato ciò che della copia non si può leggere:\n- ") +
                                     danno}));
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche);
        EXPECT_EQ(colonnaArchivio(*dbArchivio, tabella, colonna), attesi);
    }
}

// A column whose damaged type its place does not tell either: a text whose
// type says a double and whose flags say a fixed column. Its values cannot
// be read, and none comes in as a default: the cases come in without their
// movements, each named with how many it had; the message says which
// column's type is damaged, not that the table lacks it.
TEST_F(TipiDanneggiati, UnTipoCheIlPostoNonDiceLasciaFuoriLeRigheENomina)
{
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = scriviCopia(base, Versione::Jet3);
    ASSERT_TRUE(danneggia(copia, Versione::Jet3, QStringLiteral("ScalTot"), QStringLiteral("Causale"), Danno{7, true}));
    const QString danno = QStringLiteral("la tabella ScalTot è danneggiata: il campo Causale vi ha un tipo che non è "
                                         "il suo, e nessuna delle sue 18 righe si può leggere");
    svuotaArchivio();
    const QStringList fine = ripristinaDallaRicerca(base);
    QStringList righe{danno};
    for (int p = 1; p <= kPratiche; ++p)
        righe << QStringLiteral("pratica %1/2020: nessuno dei suoi 3 movimenti si è potuto leggere").arg(p);
    EXPECT_EQ(fine, (QStringList{domandaDanno(danno),
                                 QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                "ripristinato ciò che della copia non si può leggere:\n- ") +
                                     righe.join(QStringLiteral("\n- "))}));
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 0);
}
