// A copy made over by hand (its columns widened in another program, a party
// name of 4.000 characters where the archive takes 50), restored through the
// restore window: the cases the archive can hold come in, each case that
// cannot is left as the archive has it and named with its field.

#include "FixtureFinestre.h"

#include "archive/ui/frmRestore.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

const QDateTime kCopia(QDate(2021, 5, 3), QTime(11, 0));

class CampiTroppoLunghi : public fixture::FinestreArchivioTest
{
  protected:
    // Every box is recorded; a question on a case under another case's
    // number is answered with its default (Enter), every other box with OK.
    int rispondi(QDialog &d) override
    {
        auto *box = qobject_cast<QMessageBox *>(&d);
        if (box && box->button(QMessageBox::YesToAll)) {
            domande << box->text();
            return int(box->standardButton(box->defaultButton()));
        }
        if (box)
            caselle << box->text();
        return int(QMessageBox::Ok);
    }

    static Pratica pratica(long numero, const QString &creditore)
    {
        Pratica p;
        p.anno = 2021;
        p.numero = numero;
        p.chiave = ChiavePratica(qint32(numero), 2021, 1);
        p.creditore = creditore;
        p.ultimaModifica = kCopia.addDays(numero);
        p.movimenti = 2;
        return p;
    }

    QString creditore(long numero)
    {
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Creditore FROM Dati WHERE Chiave = ?"),
                                            dao::RecordsetType::Snapshot, {Variant(ChiavePratica(qint32(numero), 2021, 1))});
        return rs->eof() ? QStringLiteral("<assente>") : dao::nzString(rs->Fields(0));
    }

    QStringList domande, caselle;
};

} // namespace

TEST_F(CampiTroppoLunghi, LeAltrePraticheEntranoQuelleLungheSonoNominate)
{
    for (long n = 1; n <= 7; ++n)
        fixture::InserisciPratica(*dbArchivio, pratica(n, QStringLiteral("Cliente %1").arg(n)));
    const QString cartella = fixture::SalvaArchivio(dir.path());
    ASSERT_FALSE(cartella.isEmpty());

    // The copy as another program left it: the columns widened, then
    // values written that the archive's columns cannot hold.
    struct Valore {
        long numero;
        const char *sql; // on the copy: the value, then the case's key
        QString valore;
    };
    const QString cinquanta(50, QLatin1Char('a'));
    const Valore valori[] = {
        {1, "UPDATE Dati SET Creditore = ? WHERE Chiave = ?", cinquanta},                 // at the limit: fits
        {2, "UPDATE Dati SET Creditore = ? WHERE Chiave = ?", cinquanta + QLatin1Char('b')},           // one more
        {3, "UPDATE Dati SET Creditore = ? WHERE Chiave = ?", QString(4000, QLatin1Char('c'))}, // newer than the archive's
        {4, "UPDATE ScalTot SET Causale = ? WHERE Chiave = ?", QString(256, QLatin1Char('d'))}, // a movement's
        {5, "UPDATE RaccoltaInformazioni SET Valore = ? WHERE Chiave = ?",
         QString(300, QLatin1Char('e'))},                                                 // a display text: written again
        {7, "UPDATE Dati SET Debitore = ? WHERE Chiave = ?", QString(60, QLatin1Char('f'))}, // its number taken
    };
    {
        auto copia = dao::Database::open(cartella + QStringLiteral("/") + strNomeDatabase, ChiaveDatabase());
        for (const char *c : {"ALTER TABLE Dati ALTER COLUMN Creditore MEMO",
                              "ALTER TABLE Dati ALTER COLUMN Debitore MEMO",
                              "ALTER TABLE ScalTot ALTER COLUMN Causale MEMO",
                              "ALTER TABLE RaccoltaInformazioni ALTER COLUMN Valore MEMO"})
            copia->Execute(QString::fromLatin1(c));
        for (const Valore &v : valori)
            copia->Execute(QString::fromLatin1(v.sql),
                           {Variant(v.valore), Variant(ChiavePratica(qint32(v.numero), 2021, 1))});
        copia->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = ? WHERE Chiave = ?"),
                       {Variant(kCopia.addDays(40)), Variant(ChiavePratica(3, 2021, 1))});
        copia->close();
    }
    // The archive since: 3/2021 as it was, 7/2021 given to another case, the
    // others deleted.
    gestione::CancellaPratiche(*dbArchivio, {{1, 2021, 1}, {2, 2021, 1}, {4, 2021, 1}, {5, 2021, 1},
                                             {6, 2021, 1}, {7, 2021, 1}});
    fixture::InserisciPratica(*dbArchivio, pratica(7, QStringLiteral("Altro 7")));

    frmRestore f;
    f.show();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);

    EXPECT_TRUE(domande.isEmpty()) << "no question on a case that cannot come in: " << domande.value(0).toStdString();
    ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caselle[0], QStringLiteral("Il ripristino è stato eseguito in parte\n\n"
                                         "Queste 4 pratiche della copia non sono state ripristinate:\n"
                                         "- 2/2021: il campo Creditore ha 51 caratteri, l'archivio ne accetta al più 50\n"
                                         "- 3/2021: il campo Creditore ha 4.000 caratteri, l'archivio ne accetta al più "
                                         "50\n"
                                         "- 4/2021: il campo Causale di un movimento ha 256 caratteri, l'archivio ne "
                                         "accetta al più 255\n"
                                         "- 7/2021: il campo Debitore ha 60 caratteri, l'archivio ne accetta al più 50"));

    EXPECT_EQ(creditore(1), cinquanta);
    EXPECT_EQ(creditore(2), QStringLiteral("<assente>"));
    EXPECT_EQ(creditore(3), QStringLiteral("Cliente 3")) << "the archive's state kept";
    EXPECT_EQ(creditore(4), QStringLiteral("<assente>"));
    EXPECT_EQ(creditore(5), QStringLiteral("Cliente 5"));
    EXPECT_EQ(creditore(6), QStringLiteral("Cliente 6"));
    EXPECT_EQ(creditore(7), QStringLiteral("Altro 7"));
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 5);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(4, 2021, 1))}), 0);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(5, 2021, 1))}), 2);
    EXPECT_GT(Conta(*dbArchivio, "RaccoltaInformazioni", "Chiave = ?", {Variant(ChiavePratica(5, 2021, 1))}), 0)
        << "the display texts of 5/2021 written again";
}
