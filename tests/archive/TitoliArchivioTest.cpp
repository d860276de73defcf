// The titles of the boxes the restore window raises: its questions carry the
// program's title rule, whichever title that gives (the version title, or the
// messages' title before the start has set it); its messages the messages'
// title.

#include "FixtureFinestre.h"

#include "archive/ui/frmRestore.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"
#include "common/ui/msgform.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using archivio::frmRestore;

namespace
{

class TitoliArchivio : public fixture::FinestreArchivioTest, public ::testing::WithParamInterface<const char *>
{
  protected:
    // Every box answered with its safe answer, its title recorded.
    int rispondi(QDialog &d) override
    {
        auto *box = qobject_cast<QMessageBox *>(&d);
        const bool messaggio = box && box->buttons().size() == 1;
        (messaggio ? messaggi : domande) << d.windowTitle() + QStringLiteral(": ") +
                                                (box ? box->text().left(30)
                                                     : qobject_cast<msgform *>(&d)->strMessaggio.left(30));
        return int(box ? QMessageBox::No : 0);
    }

    QStringList domande, messaggi;
};

} // namespace

TEST_P(TitoliArchivio, LeDomandeDelRipristinoHannoUnSoloTitolo)
{
    strTitoloVersione = QString::fromUtf8(GetParam());
    fixture::Pratica p;
    p.chiave = ChiavePratica(1, 2020, 1);
    fixture::InserisciPratica(*dbArchivio, p);
    ASSERT_FALSE(fixture::SalvaArchivio(dir.path()).isEmpty());
    // Since the copy, 1/2020 is another case: the restore asks about the copy's one.
    gestione::CancellaPratiche(*dbArchivio, {{1, 2020, 1}});
    p.creditore = QStringLiteral("Verdi");
    fixture::InserisciPratica(*dbArchivio, p);

    frmRestore f;
    f.show();
    // The search, the browser closed without a folder: "annullare la procedura?"
    clsDIALOGS::impostaSelettore([](QWidget *, const QString &, const QString &) { return QString(); });
    QTest::mouseClick(f.cmdMenu(3), Qt::LeftButton);
    // The restore: the new-number question, then the closing message.
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    // The question before a copy is dropped from the list.
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(4), Qt::LeftButton);

    const QString titolo = TitoloProgramma() + QStringLiteral(": ");
    ASSERT_EQ(domande.size(), 3) << domande.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(domande[0], titolo + QStringLiteral("Non è stata indicata la cartel"));
    EXPECT_EQ(domande[1], titolo + QStringLiteral("La pratica 1/2020 (creditore R"));
    EXPECT_EQ(domande[2], titolo + QStringLiteral("Si conferma l'eliminazione del"));
    EXPECT_EQ(messaggi, QStringList{strTitoloMessaggi + QStringLiteral(": Il ripristino è stato eseguito")});
}

// The version title as the start sets it, and none yet.
INSTANTIATE_TEST_SUITE_P(Titoli, TitoliArchivio, ::testing::Values("Vestro Zuzovirez v21.3.4", ""),
                         [](const ::testing::TestParamInfo<const char *> &i) {
                             return std::string(*i.param ? "TitoloVersione" : "SenzaTitoloVersione");
                         });
