// The restore window and the removable-drive picker, driven offscreen.

#include "FixtureFinestre.h"
#include "FixtureJet.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/ui/ComandiArchivio.h"
#include "archive/ui/UnitaRemovibili.h"
#include "archive/ui/frmRestore.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"
#include "mainwindow/Password.h"
#include "platform/sys/Settings.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/logica/TabelleTassi.h"
#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"
#include "startup/schema/Schema.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <csignal>

using archivio::frmRestore;
using archivio::UnitaRemovibili;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

class Finestre : public fixture::FinestreArchivioTest
{
  protected:
    // Every box is recorded and answered with `risposta`.
    int rispondi(QDialog &d) override
    {
        if (auto *in = qobject_cast<QInputDialog *>(&d)) {
            richiestePassword << in->labelText();
            EXPECT_EQ(in->textEchoMode(), QLineEdit::Password);
            if (passwordDigitate.isEmpty())
                return int(QDialog::Rejected);
            in->setTextValue(passwordDigitate.takeFirst());
            return int(QDialog::Accepted);
        }
        auto *box = qobject_cast<QMessageBox *>(&d);
        if (box && box->button(QMessageBox::YesToAll)) {
            domande << box->text();
            return rispostaNumero.isEmpty() ? int(QMessageBox::No) : int(rispostaNumero.takeFirst());
        }
        if (box) {
            caselle << box->text();
            titolo = box->windowTitle();
            predefinito = box->standardButton(box->defaultButton());
        }
        return risposta;
    }
    void TearDown() override
    {
        archivio::RegistraPasswordSalvataggi({}, {});
        UnitaRemovibili::impostaFonteUnita({});
        jet::ImpostaLettore({});
        jet::ImpostaLimiti({});
        qunsetenv("VESTRO_LETTORE_FINTO");
        qunsetenv("VESTRO_LETTORE_FINTO_PID");
        fixture::FinestreArchivioTest::TearDown();
    }

    // A copy made by the Backup object into `base`, catalogued.
    void salva(const QString &base) { ASSERT_FALSE(fixture::SalvaArchivio(base).isEmpty()); }

    QStringList caselle, domande;
    QString titolo;                                                  // of the last box
    QMessageBox::StandardButton predefinito = QMessageBox::NoButton; // of the last box
    int risposta = QMessageBox::Ok;
    QList<QMessageBox::StandardButton> rispostaNumero; // answers to the new-number question, in turn
    QStringList richiestePassword, passwordDigitate;   // the password box: its texts, what is typed (none: Annulla)
};

} // namespace

TEST_F(Finestre, RipristinoDallaFinestra)
{
    for (int i = 1; i <= 2; ++i) {
        Pratica p;
        p.numero = i;
        p.chiave = QStringLiteral("K%1").arg(i);
        p.ultimaModifica = QDateTime(QDate(2023, 1, i), QTime(9, 0));
        fixture::InserisciPratica(*dbArchivio, p);
    }
    salva(dir.path());
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati WHERE Chiave = 'K2'"));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = 'K2'"));

    frmRestore f;
    f.show();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_TRUE(f.grdSalvataggi()->isColumnHidden(0));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 4)->text(), QStringLiteral("21.3.4"));
    EXPECT_TRUE(f.Label1()->isVisible());
    EXPECT_TRUE(f.cmdMenu(0)->isEnabled());

    // Without a selected row: the message, nothing restored.
    f.grdSalvataggi()->clearSelection();
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(caselle, QStringList{QStringLiteral("E' necessario selezionare un backup")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 1);

    caselle.clear();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    // Case 1 is in the archive as in the copy: the message says so.
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo\n\n"
                                                  "Questa pratica della copia non è stata ripristinata:\n"
                                                  "- 1/2020: l'archivio la contiene già nello stesso stato")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 2);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = 'K2'"), 2);
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 1) << "the window stays as it was";

    // Deleting the row asks first, No being the answer of Enter: No keeps it.
    caselle.clear();
    risposta = QMessageBox::No;
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(4), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_TRUE(
        caselle[0].startsWith(QStringLiteral("Si conferma l'eliminazione del salvataggio selezionato?")));
    EXPECT_EQ(titolo, QStringLiteral("Vestro Zuzovirez v21.3.4"));
    EXPECT_EQ(predefinito, QMessageBox::No);
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 1);

    // The question answered Yes: the row goes, the copy stays on disk.
    caselle.clear();
    risposta = QMessageBox::Yes;
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(4), Qt::LeftButton);
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 0);
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 0);
    EXPECT_FALSE(f.cmdMenu(0)->isEnabled());
    EXPECT_FALSE(f.cmdMenu(4)->isEnabled());
    EXPECT_TRUE(f.cmdMenu(3)->isEnabled());
}

// The search registers a copy that the catalogue does not know, once.
TEST_F(Finestre, RicercaDiCopie)
{
    Pratica p;
    p.chiave = QStringLiteral("K1");
    fixture::InserisciPratica(*dbArchivio, p);
    QDir(dir.path()).mkpath(QStringLiteral("radice/sotto"));
    salva(dir.file(QStringLiteral("radice/sotto")));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));

    frmRestore f;
    EXPECT_EQ(f.grdSalvataggi()->rowCount(), 0);
    EXPECT_FALSE(f.Label1()->isVisible());
    EXPECT_FALSE(f.cmdMenu(0)->isEnabled());
    QStringList titoli;
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &titolo, const QString &) {
        titoli << titolo;
        return dir.file(QStringLiteral("radice"));
    });
    f.CercaSalvataggi();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(titoli,
              QStringList{QStringLiteral("Selezionare una cartella da cui ripristinare i dati di Vestro")});
    EXPECT_EQ(f.grdSalvataggi()->item(0, 2)->text(),
              dir.file(QStringLiteral("radice/sotto/")) + QString::fromUtf8(archivio::kCartellaSalvataggi));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("1"));
    EXPECT_EQ(f.grdSalvataggi()->item(0, 4)->text(), QStringLiteral("0.0.0"));
    f.CercaSalvataggi();
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 1) << "a catalogued folder is not registered again";
}

TEST_F(Finestre, SceltaDellUnita)
{
    QList<UnitaRemovibile> unita;
    UnitaRemovibili::impostaFonteUnita([&](bool prova) {
        QList<UnitaRemovibile> out = unita;
        for (auto &u : out)
            u.scrivibile = prova && u.scrivibile;
        return out;
    });
    {
        UnitaRemovibili d;
        d.show();
        EXPECT_FALSE(d.lstUnità()->isVisible());
        EXPECT_TRUE(d.lblUnità()->isVisible());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(d.strUnità.isEmpty());
    }
    unita = {{QStringLiteral("/media/a"), true}, {QStringLiteral("/media/b"), false}};
    UnitaRemovibili d;
    d.show();
    ASSERT_EQ(d.lstUnità()->count(), 2);
    EXPECT_EQ(d.lstUnità()->item(1)->text(), QStringLiteral("/media/b\tUnità removibile\tNON scrivibile"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(caselle.value(0), QStringLiteral("E' necessario selezionare un'unità"));
    d.lstUnità()->setCurrentRow(1);
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(caselle.value(1).startsWith(QStringLiteral("Non è possibile selezionare un'unità")));
    EXPECT_TRUE(d.isVisible());

    // The periodic refresh keeps the list (and its selection) while the drives stay the same.
    d.lstUnità()->setCurrentRow(0);
    d.ElencaUnitaRemovibili();
    EXPECT_EQ(d.lstUnità()->currentRow(), 0);
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(d.strUnità, QStringLiteral("/media/a"));
    EXPECT_FALSE(d.isVisible());

    // A drive removed: the list is rebuilt without a selection.
    unita.removeFirst();
    d.ElencaUnitaRemovibili();
    EXPECT_EQ(d.lstUnità()->count(), 1);
    EXPECT_EQ(d.lstUnità()->currentRow(), -1);
}

TEST_F(Finestre, RipristinoRifiutatoConAltriUtentiCollegati)
{
    for (const char *u : {"a.usr", "b.usr"}) {
        QFile f(strCartellaDati + QStringLiteral("/") + QString::fromLatin1(u));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int finestre = 0;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        if (auto *box = qobject_cast<QMessageBox *>(&d))
            caselle << box->text();
        else
            ++finestre;
        return 0;
    });
    archivio::ApriRipristino(nullptr);
    EXPECT_EQ(finestre, 0);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_TRUE(caselle[0].endsWith(QStringLiteral("l'utente che effettua il ripristino)")));
    QFile::remove(strCartellaDati + QStringLiteral("/b.usr"));
    archivio::ApriRipristino(nullptr);
    EXPECT_EQ(finestre, 1);
}

namespace
{

QString cartellaCopie(const QString &base)
{
    return base + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi);
}

void scriviFile(const QString &file, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// The 40 cases of a copy of the Windows program: K1..K40, numbered 1..40,
// last changed on the days after 01-01-2007 at 9:00.
void InserisciPraticheWindows(dao::Database &db, int movimenti = Pratica{}.movimenti)
{
    for (int i = 1; i <= 40; ++i) {
        Pratica p;
        p.numero = i;
        p.chiave = QStringLiteral("K%1").arg(i);
        p.ultimaModifica = QDateTime(QDate(2007, 1, 1), QTime(9, 0)).addDays(i);
        p.movimenti = movimenti;
        fixture::InserisciPratica(db, p);
    }
}

} // namespace

// A folder of copies the earlier Windows program left, as the user finds
// them on an old disk: the newest copy and an older numbered one that read,
// and beside them copies that cannot be restored: one cut at a page boundary,
// one cut inside a page, a database of another program, an empty file, and in
// another folder a copy whose catalogue is overwritten. The search through
// the window registers the two readable copies (the older one under its own
// file) and names every other with its reason in one warning; the older copy
// restores from its row.
TEST_F(Finestre, RicercaTraCopieDanneggiate)
{
    // A real-shaped backup: the program's tables in Jet 3, 40 cases with
    // movements, bands and a long note.
    auto sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    dao::TransactionGuard scrittura;
    InserisciPraticheWindows(*sorgente, 8);
    sorgente->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = ? WHERE Numero < 4"),
                      {Variant(QStringLiteral("Nota lunga della pratica. ").repeated(800))});
    scrittura.commit();
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    const QString base = dir.file(QStringLiteral("vecchio disco"));
    const QString copie = cartellaCopie(base + QStringLiteral("/ufficio"));
    ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, copie + QStringLiteral("/VestroRiv.mdb"), tabelle));
    sorgente->Execute(QStringLiteral("DELETE * FROM Dati WHERE Numero > 30"));
    sorgente->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Val(Mid(Chiave, 2)) > 30"));
    sorgente->Execute(QStringLiteral("DELETE * FROM Scaglioni WHERE Val(Mid(Chiave, 2)) > 30"));
    ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, copie + QStringLiteral("/VestroRiv1.mdb"), tabelle));
    QFile intera(copie + QStringLiteral("/VestroRiv.mdb"));
    ASSERT_TRUE(intera.open(QIODevice::ReadOnly));
    const QByteArray byte = intera.readAll();
    ASSERT_GT(byte.size(), 50 * 2048);
    scriviFile(copie + QStringLiteral("/VestroRiv2.mdb"), byte.left(byte.size() / 2048 * 2048 - 20 * 2048));
    scriviFile(copie + QStringLiteral("/VestroRiv3.mdb"), byte.left(byte.size() * 9 / 10));
    jetwriter::Tabella clienti{QStringLiteral("Clienti"), {{QStringLiteral("Nome"), jetwriter::Tipo::Testo, 50}}, {}};
    clienti.righe << jetwriter::Riga{QStringLiteral("Rossi")};
    ASSERT_TRUE(jetwriter::ScriviJet3(copie + QStringLiteral("/VestroRiv4.mdb"), {clienti}));
    scriviFile(copie + QStringLiteral("/VestroRiv5.mdb"), QByteArray());
    QByteArray rovinata = byte;
    rovinata.replace(2 * 2048, 2048, QByteArray(2048, '\x5A'));
    scriviFile(cartellaCopie(base + QStringLiteral("/casa")) + QStringLiteral("/VestroRiv.mdb"), rovinata);
    // Files that are no copies: a leftover of a compaction, a number with a leading zero.
    scriviFile(copie + QStringLiteral("/VestroRiv.mdb_"), byte);
    scriviFile(copie + QStringLiteral("/VestroRiv07.mdb"), byte);

    frmRestore f;
    f.show();
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &, const QString &) { return base; });
    QTest::mouseClick(f.cmdMenu(3), Qt::LeftButton);

    ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
    const QStringList righe = caselle[0].split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    EXPECT_EQ(righe.value(0), QStringLiteral("Le seguenti copie sono state trovate ma non possono essere ripristinate:"));
    auto motivo = [&](const QString &file) {
        const int i = righe.indexOf(QDir::toNativeSeparators(file));
        return i < 0 ? QStringLiteral("<not listed>") : righe.value(i + 1);
    };
    EXPECT_EQ(motivo(cartellaCopie(base + QStringLiteral("/casa")) + QStringLiteral("/VestroRiv.mdb")),
              QStringLiteral("(il file del programma per Windows è danneggiato o illeggibile: l'elenco delle tabelle è danneggiato)"));
    // Cut at a page boundary, its length is whole: nothing calls it cut
    // short, and what names the pages it has not is named as damaged.
    EXPECT_EQ(motivo(copie + QStringLiteral("/VestroRiv2.mdb")),
              QStringLiteral("(il file del programma per Windows è danneggiato o illeggibile: l'elenco delle tabelle è "
                             "danneggiato, la sua mappa delle pagine ne nomina una che il file non ha)"));
    EXPECT_EQ(motivo(copie + QStringLiteral("/VestroRiv3.mdb")),
              QStringLiteral("(il file del programma per Windows è danneggiato o illeggibile: il file è incompleto, la "
                             "sua lunghezza di %1 byte non è un multiplo della pagina di 2.048 byte)")
                  .arg(QLocale(QLocale::Italian).toString(qint64(byte.size() * 9 / 10))));
    EXPECT_EQ(motivo(copie + QStringLiteral("/VestroRiv4.mdb")),
              QStringLiteral("(nel file del programma per Windows non si trova nessuna tabella delle pratiche: il file "
                             "è danneggiato dove elenca le sue tabelle, o non è un salvataggio)"));
    EXPECT_EQ(motivo(copie + QStringLiteral("/VestroRiv5.mdb")), QStringLiteral("(il file è vuoto)"));
    EXPECT_EQ(righe.filter(QStringLiteral("VestroRiv")).size(), 5) << caselle[0].toStdString();

    // The two readable copies, the newest under its folder, the older under its file.
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 2);
    QMap<QString, QString> pratiche;
    for (int r = 0; r < 2; ++r) {
        pratiche.insert(f.grdSalvataggi()->item(r, 2)->text(), f.grdSalvataggi()->item(r, 3)->text());
        EXPECT_EQ(f.grdSalvataggi()->item(r, 4)->text(), QStringLiteral("0.0.0"));
    }
    EXPECT_EQ(pratiche.value(copie), QStringLiteral("40"));
    EXPECT_EQ(pratiche.value(copie + QStringLiteral("/VestroRiv1.mdb")), QStringLiteral("30"));
    EXPECT_TRUE(f.cmdMenu(0)->isEnabled());
    EXPECT_TRUE(f.cmdMenu(3)->isEnabled());
    EXPECT_FALSE(f.lblAttendere()->isVisible());

    // A second search registers nothing again and names the same copies.
    caselle.clear();
    QTest::mouseClick(f.cmdMenu(3), Qt::LeftButton);
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 2);
    EXPECT_EQ(caselle.size(), 1);

    // The older copy restores from its row: its 30 cases, the notes whole.
    caselle.clear();
    for (int r = 0; r < 2; ++r)
        if (f.grdSalvataggi()->item(r, 2)->text().endsWith(QStringLiteral("VestroRiv1.mdb")))
            f.grdSalvataggi()->selectRow(r);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(caselle.value(0), QStringLiteral("Il ripristino è stato eseguito con successo"));
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 30);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 240);
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Annotazioni = ?",
                    {Variant(QStringLiteral("Nota lunga della pratica. ").repeated(800))}),
              3);
}

// "C&hiudi" and Esc stop a search that waits on a copy the reader never
// finishes (as libmdb loops on some cut copies): the window closes at once,
// nothing is registered, and the reader process is gone.
TEST_F(Finestre, ChiudiFermaLaRicerca)
{
    const QString base = dir.file(QStringLiteral("disco"));
    jetwriter::Tabella dati{QStringLiteral("Dati"), {{QStringLiteral("Anno"), jetwriter::Tipo::Intero}}, {}};
    ASSERT_TRUE(jetwriter::ScriviJet3(cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"), {dati}) ||
                (QDir().mkpath(cartellaCopie(base)) &&
                 jetwriter::ScriviJet3(cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"), {dati})));
    jet::ImpostaLettore(QStringLiteral(LETTORE_JET_FINTO));
    jet::ImpostaLimiti({600, 0});
    qputenv("VESTRO_LETTORE_FINTO", "gira");
    const QString pid = dir.file(QStringLiteral("pid"));
    qputenv("VESTRO_LETTORE_FINTO_PID", pid.toUtf8());
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &, const QString &) { return base; });

    for (const bool conEsc : {false, true}) {
        QFile::remove(pid);
        frmRestore f;
        f.show();
        // Pressed once the reader runs.
        QTimer attesa;
        attesa.setInterval(50);
        QObject::connect(&attesa, &QTimer::timeout, &f, [&] {
            if (!QFile::exists(pid) || QFileInfo(pid).size() == 0)
                return;
            attesa.stop();
            EXPECT_TRUE(f.lblAttendere()->isVisible());
            EXPECT_FALSE(f.cmdMenu(3)->isEnabled());
            if (conEsc)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                QTest::mouseClick(f.cmdMenu(1), Qt::LeftButton);
        });
        attesa.start();
        QTest::mouseClick(f.cmdMenu(3), Qt::LeftButton);
        EXPECT_FALSE(attesa.isActive()) << "the reader never started";
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_TRUE(caselle.isEmpty()) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 0);
        QFile f2(pid);
        ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
        const int numero = f2.readAll().trimmed().toInt();
        ASSERT_GT(numero, 0);
        EXPECT_NE(::kill(numero, 0), 0) << "the reader still runs";
    }
}

// A closed case restored from a backup gets its movements, bands and texts
// once: its key is given out again by the restore, so the closed case's rows
// move aside with it first, as they do when a new case or a duplicate takes
// the key. Rows that no case owns under the key go.
TEST_F(Finestre, PraticaChiusaRipristinataUnaVolta)
{
    Pratica p;
    p.numero = 7;
    p.anno = 2025;
    p.chiave = QStringLiteral("000000720250001");
    p.ultimaModifica = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    p.movimenti = 3;
    p.scaglioni = 2;
    fixture::InserisciPratica(*dbArchivio, p);
    Pratica orfana = p;
    orfana.numero = 8;
    orfana.chiave = QStringLiteral("000000820250001");
    fixture::InserisciPratica(*dbArchivio, orfana);
    salva(dir.path());
    gestione::ChiudiPratiche(*dbArchivio, {gestione::ParteChiave{7, 2025, 1}});
    // Case 8 deleted by an interrupted write: its rows stay without their case.
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati WHERE Numero = 8"));
    ASSERT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(p.chiave)}), 3);
    ASSERT_EQ(Conta(*dbArchivio, "PraticheEsaurite"), 1);

    frmRestore f;
    f.show();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_TRUE(caselle.value(0).startsWith(QStringLiteral("Il ripristino è stato eseguito con successo")))
        << caselle.join(QLatin1Char('\n')).toStdString();

    for (const QString &chiave : {p.chiave, orfana.chiave}) {
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ?", {Variant(chiave)}), 1);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave)}), 3) << "movements once";
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(chiave)}), 2) << "bands once";
    }
    // The closed case keeps its row and its rows under a key of its own.
    const QString esaurita = PrefissoChiaveEsaurita + QStringLiteral("00000000000001");
    EXPECT_EQ(Conta(*dbArchivio, "PraticheEsaurite", "Chiave = ? AND Numero = 7", {Variant(esaurita)}), 1);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(esaurita)}), 3);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(esaurita)}), 2);
}

// A year of office use: case 4/2026, with its notes, is in a backup; it is
// deleted and a new case takes 4/2026; the backup is restored through the
// window. The old case is not dropped without a word: the question offers the
// next free number, and the closing message names what came in under which
// number and why the other cases of the copy were not restored. Answered No,
// the message says the number is another case's.
TEST_F(Finestre, RipristinoConNumeroOccupato)
{
    auto inserisci = [&](long numero, const QString &creditore, const QDateTime &quando) {
        Pratica p;
        p.anno = 2026;
        p.numero = numero;
        p.chiave = ChiavePratica(qint32(numero), 2026, 1);
        p.creditore = creditore;
        p.ultimaModifica = quando;
        p.movimenti = 3;
        fixture::InserisciPratica(*dbArchivio, p);
    };
    const QDateTime gennaio(QDate(2026, 1, 10), QTime(9, 0));
    for (long n = 1; n <= 4; ++n)
        inserisci(n, QStringLiteral("Cliente %1").arg(n), gennaio.addDays(n));
    const QString note = QStringLiteral("Telefonato al debitore; promessa di pagamento entro marzo.");
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = ? WHERE Numero = 4"), {Variant(note)});
    salva(dir.path());
    // Restored twice below: the archive as it is after the new case, kept aside.
    gestione::CancellaPratiche(*dbArchivio, {gestione::ParteChiave{4, 2026, 1}});
    gestione::DatiTestata nuova;
    nuova.Numero = gestione::ProponiNumeroPratica(*dbArchivio, 2026).Numero;
    nuova.Anno = 2026;
    nuova.Creditore = QStringLiteral("Nuovo cliente");
    ASSERT_EQ(nuova.Numero, 4);
    ASSERT_EQ(gestione::InserisciNuovaPratica(*dbArchivio, nuova, QDateTime::currentDateTime()),
              gestione::EsitoScrittura::Scritta);
    dbArchivio->close();
    const QString percorso = percorsoArchivio();
    QFile::copy(percorso, dir.file(QStringLiteral("prima.mdb")));
    dbArchivio = ApriArchivio(percorso);

    const QString stesse = QStringLiteral("- 1/2026, 2/2026, 3/2026: l'archivio le contiene già nello stesso stato");
    {
        frmRestore f;
        f.show();
        rispostaNumero = {QMessageBox::Yes};
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        ASSERT_EQ(domande.size(), 1);
        EXPECT_EQ(domande[0],
                  QStringLiteral("La pratica 4/2026 (creditore Cliente 4, debitore Bianchi, causale Fattura) della copia "
                                 "ha lo stesso numero della pratica 4/2026 (creditore Nuovo cliente) dell'archivio, "
                                 "ma parti o causale diverse: l'archivio tiene la sua.\n\nSi vuole ripristinare "
                                 "anche la pratica della copia, con il numero 5/2026?"));
        ASSERT_EQ(caselle.size(), 1);
        EXPECT_EQ(caselle[0], QStringLiteral("Il ripristino è stato eseguito con successo\n\n"
                                             "Queste 3 pratiche della copia non sono state ripristinate:\n") +
                                  stesse + QStringLiteral("\n\nRipristinate con un nuovo numero:\n"
                                                         "- 4/2026 con il numero 5/2026"));
        const QString chiave5 = ChiavePratica(5, 2026, 1);
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 5 AND Anno = 2026 AND Chiave = ? AND Creditore = 'Cliente 4' "
                                             "AND Annotazioni = ?",
                        {Variant(chiave5), Variant(note)}),
                  1);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave5)}), 3);
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(chiave5)}), 1);
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 4 AND Creditore = 'Nuovo cliente'"), 1) << "the new case stays";
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(4, 2026, 1))}), 0);
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), 5);
    }

    // The same restore answered No: the case is named, with the case that holds its number.
    dbArchivio->close();
    QFile::remove(percorso);
    QFile::copy(dir.file(QStringLiteral("prima.mdb")), percorso);
    dbArchivio = ApriArchivio(percorso);
    caselle.clear();
    domande.clear();
    frmRestore f;
    f.show();
    rispostaNumero = {QMessageBox::No};
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(domande.size(), 1);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_EQ(caselle[0], QStringLiteral("Il ripristino è stato eseguito con successo\n\n"
                                         "Queste 4 pratiche della copia non sono state ripristinate:\n"
                                         "- 4/2026 (creditore Cliente 4, debitore Bianchi, causale Fattura): "
                                         "nell'archivio lo stesso numero è della pratica 4/2026 (creditore Nuovo "
                                         "cliente), con parti o causale diverse\n") +
                              stesse);
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 4);
}

// Case numbers of a copy taken up by other cases in the archive, whichever
// side was changed later: 4/2026 is newer in the archive, 5/2026 newer in the
// copy, 6/2026 has no date in the copy (the copy's file date, later). None of
// the archive's cases is replaced: each copy's case is asked about, comes in
// under the next free number, and the closing message names it.
TEST_F(Finestre, RipristinoNonSostituisceUnAltraPratica)
{
    const QDateTime gennaio(QDate(2026, 1, 10), QTime(9, 0));
    const QDateTime marzo(QDate(2026, 3, 10), QTime(9, 0));
    const QDateTime giugno(QDate(2026, 6, 10), QTime(9, 0));
    struct Caso {
        long numero;
        QDateTime copia; // invalid: no date in the copy
    };
    const Caso casi[] = {{4, gennaio}, {5, giugno}, {6, QDateTime()}};
    for (const Caso &c : casi) {
        Pratica p;
        p.anno = 2026;
        p.numero = c.numero;
        p.chiave = ChiavePratica(qint32(c.numero), 2026, 1);
        p.creditore = QStringLiteral("Rossi");
        p.ultimaModifica = c.copia;
        p.movimenti = 3;
        fixture::InserisciPratica(*dbArchivio, p);
    }
    salva(dir.path());
    // The archive's cases under the same numbers are others, changed in March,
    // with one movement fewer each.
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Creditore = 'Bianchi', UltimaModifica = ?"),
                        {Variant(marzo)});
    dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Data = ?"), {Variant(QDate(2019, 5, 1))});
    ASSERT_EQ(Conta(*dbArchivio, "ScalTot"), 6);

    frmRestore f;
    f.show();
    rispostaNumero = {QMessageBox::Yes, QMessageBox::YesToAll};
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(domande.size(), 2) << "Sì a tutte answers the third";
    EXPECT_TRUE(domande[0].startsWith(QStringLiteral("La pratica 4/2026 (creditore Rossi")));
    EXPECT_TRUE(domande[0].endsWith(QStringLiteral("con il numero 7/2026?"))) << domande[0].toStdString();
    EXPECT_TRUE(domande[1].startsWith(QStringLiteral("La pratica 5/2026 (creditore Rossi")));
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_EQ(caselle[0], QStringLiteral("Il ripristino è stato eseguito con successo\n\n"
                                         "Ripristinate con un nuovo numero:\n"
                                         "- 4/2026 con il numero 7/2026\n"
                                         "- 5/2026 con il numero 8/2026\n"
                                         "- 6/2026 con il numero 9/2026"));
    for (long n : {4L, 5L, 6L}) {
        const Variant chiave(ChiavePratica(qint32(n), 2026, 1));
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ? AND Creditore = 'Bianchi' AND UltimaModifica = ?",
                        {chiave, Variant(marzo)}),
                  1)
            << n << ": the archive's case stays as it was";
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {chiave}), 2) << n;
        const Variant nuova(ChiavePratica(qint32(n + 3), 2026, 1));
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ? AND Creditore = 'Rossi'", {nuova}), 1) << n;
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {nuova}), 3) << n;
    }
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 6);
}

// A copy of the Windows program with a bad sector in its cases: one data
// page of Dati zeroed, another garbled. The search lists it with the cases
// that can be read and says what it lacks; the restore asks first (No leaves
// the archive as it was, with the reason), and done anyway it names the cases
// it could not read instead of saying "con successo".
TEST_F(Finestre, CopiaConUnSettoreDanneggiato)
{
    auto sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    {
        dao::TransactionGuard scrittura;
        InserisciPraticheWindows(*sorgente);
        sorgente->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = Creditore & ' - ' & Chiave & ' - ' & "
                                         "'Telefonato al debitore, promessa di pagamento entro marzo.'"));
        scrittura.commit();
    }
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    ASSERT_EQ(tabelle.value(0), QStringLiteral("Dati"));
    const QString base = dir.file(QStringLiteral("vecchio disco"));
    const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
    ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, copia, tabelle));
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray byte = f.readAll();
    f.close();
    // Dati, the first table, has its definition on page 4; its data pages
    // name that page, and each counts its rows (Jet 3: at byte 8).
    const auto intero = [&](qint64 at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | quint8(byte[at + i]);
        return v;
    };
    ASSERT_EQ(byte[4 * 2048], '\x02');
    ASSERT_EQ(intero(4 * 2048 + 12, 4), 40u);
    QList<qint64> pagine;
    for (qint64 p = 5; p < byte.size() / 2048; ++p)
        if (byte[p * 2048] == '\x01' && intero(p * 2048 + 4, 4) == 4)
            pagine << p;
    ASSERT_GE(pagine.size(), 3);
    const int perse = int(intero(pagine[0] * 2048 + 8, 2) + intero(pagine.last() * 2048 + 8, 2));
    ASSERT_GT(perse, 0);
    ASSERT_LT(perse, 40);
    byte.replace(pagine[0] * 2048, 2048, QByteArray(2048, '\0'));
    byte.replace(pagine.last() * 2048, 2048, QByteArray(2048, '\x5A'));
    scriviFile(copia, byte);
    const QString danno =
        QStringLiteral("la tabella Dati è danneggiata: %1 pratiche su 40 non si possono leggere").arg(perse);

    frmRestore w;
    w.show();
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &, const QString &) { return base; });
    QTest::mouseClick(w.cmdMenu(3), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_EQ(caselle[0], QStringLiteral("La seguente copia è danneggiata: è elencata con le sole pratiche che si "
                                         "possono leggere, e il ripristino chiederà conferma:\n\n") +
                              QDir::toNativeSeparators(copia) + QStringLiteral("\n(") + danno + QLatin1Char(')'));
    ASSERT_EQ(w.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(w.grdSalvataggi()->item(0, 3)->text(), QString::number(40 - perse));

    // Restored: the question first; No restores nothing and says why.
    caselle.clear();
    risposta = QMessageBox::No;
    w.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(w.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_EQ(caselle[0], QStringLiteral("La copia non si può leggere per intero: ") + danno +
                              QStringLiteral(".\n\nSi vuole ripristinare comunque ciò che si può leggere? Quello che "
                                             "non si può leggere non verrà ripristinato."));
    EXPECT_EQ(caselle[1], QStringLiteral("Il ripristino non è stato eseguito: la copia non si può leggere per intero: ") + danno);
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 0);

    // Yes: the cases that can be read, whole, and the loss named.
    caselle.clear();
    risposta = QMessageBox::Yes;
    QTest::mouseClick(w.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 2);
    // The cases lost, one a line, by the keys their movements still carry.
    QStringList righe = caselle[1].split(QLatin1Char('\n'));
    ASSERT_GE(righe.size(), 4);
    EXPECT_EQ(righe.mid(0, 4), (QStringList{QStringLiteral("Il ripristino è stato eseguito in parte"), QString(),
                                            QStringLiteral("Non è stato ripristinato ciò che della copia non si può leggere:"),
                                            QStringLiteral("- ") + danno}));
    // One line a case, where the message lists them (past a few, in a list
    // of their own at its end).
    QStringList dellePratiche;
    for (const QString &r : righe.mid(4))
        if (r.startsWith(QLatin1String("- pratica ")))
            dellePratiche << r;
    EXPECT_EQ(dellePratiche.size(), perse);
    for (const QString &r : std::as_const(dellePratiche)) {
        const QRegularExpression forma(QStringLiteral("^- pratica (K\\d+): i dati della pratica non si sono potuti leggere$"));
        const auto m = forma.match(r);
        ASSERT_TRUE(m.hasMatch()) << r.toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave = ?", {Variant(m.captured(1))}), 0) << r.toStdString();
    }
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 40 - perse);
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Annotazioni = Creditore & ' - ' & Chiave & ' - ' & 'Telefonato al "
                                         "debitore, promessa di pagamento entro marzo.'"),
              40 - perse);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 2 * (40 - perse)) << "the movements of the cases restored";
}

// A backup made while the archive password is set, restored where no password
// is set (a new installation): the password is asked first; Annulla and three
// wrong passwords restore nothing and say why, the right one restores. A
// backup made without protection asks nothing.
TEST_F(Finestre, CopiaProtettaDaPassword)
{
    archivio::RegistraPasswordSalvataggi(ImprontaPerCopia, PasswordCorrettaPerImpronta);
    SaveSetting(SezionePreferenze, ChiaveProteggi, QStringLiteral("1"));
    MemorizzaPassword(QStringLiteral("Studio€2026"));
    Pratica p;
    p.chiave = QStringLiteral("K1");
    fixture::InserisciPratica(*dbArchivio, p);
    QDir().mkpath(dir.file(QStringLiteral("protetta")));
    QDir().mkpath(dir.file(QStringLiteral("libera")));
    salva(dir.file(QStringLiteral("protetta")));
    {
        // Here, with the password given in this run to reach the restore: not asked again.
        bAccessoSbloccato = true;
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));
        frmRestore f;
        f.show();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(richiestePassword.isEmpty());
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), 1);
        bAccessoSbloccato = false;
        caselle.clear();
    }
    // Another installation: no password in its settings, the case not in its archive.
    sys::setSettingsFile(dir.file(QStringLiteral("altra.ini")));
    ASSERT_TRUE(ImprontaPerCopia().isEmpty());
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot"));

    frmRestore f;
    f.show();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    struct Caso {
        QStringList digitate;
        int domande;
        QString esito;
        long pratiche;
    };
    const Caso casi[] = {
        {{}, 1, QStringLiteral("Il ripristino non è stato eseguito: la copia è protetta da una password, che non è stata data"), 0},
        {{QStringLiteral("studio€2026"), QStringLiteral("Studio2026"), QStringLiteral("x")}, 3,
         QStringLiteral("Il ripristino non è stato eseguito: la password della copia non è corretta"), 0},
        {{QStringLiteral("sbagliata"), QStringLiteral("Studio€2026")}, 2, QStringLiteral("Il ripristino è stato eseguito con successo"), 1},
    };
    for (const Caso &c : casi) {
        caselle.clear();
        richiestePassword.clear();
        passwordDigitate = c.digitate;
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_EQ(richiestePassword.size(), c.domande) << c.esito.toStdString();
        EXPECT_TRUE(richiestePassword.value(0).startsWith(QStringLiteral("La copia è stata salvata mentre l'accesso ai dati era protetto da una password.")));
        if (c.domande > 1) {
            EXPECT_TRUE(richiestePassword.value(1).startsWith(QStringLiteral("La password non è corretta.")));
        }
        EXPECT_EQ(caselle, QStringList{c.esito});
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), c.pratiche) << c.esito.toStdString();
    }

    // Made without protection: restored without a question.
    salva(dir.file(QStringLiteral("libera")));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));
    frmRestore g;
    g.show();
    richiestePassword.clear();
    caselle.clear();
    for (int r = 0; r < g.grdSalvataggi()->rowCount(); ++r)
        if (g.grdSalvataggi()->item(r, 2)->text().contains(QStringLiteral("libera")))
            g.grdSalvataggi()->selectRow(r);
    QTest::mouseClick(g.cmdMenu(0), Qt::LeftButton);
    EXPECT_TRUE(richiestePassword.isEmpty());
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 1);
}

// The indices and rates the office typed itself travel with a backup: on a
// new installation (the supplied rows only) the restore brings in the user's
// September index and legal rate; a month the new archive holds with another
// figure stays as it is and is named, and a supplied row is not doubled.
TEST_F(Finestre, ValoriDellUtenteNelleTabelleDiRiferimento)
{
    auto anno = [](double agosto, double settembre) {
        std::array<double, 12> m{};
        for (int i = 0; i < 7; ++i)
            m[size_t(i)] = 119.0 + i * 0.1;
        m[7] = agosto;
        m[8] = settembre;
        return m;
    };
    dbArchivio->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                       "VALUES (?, 2.5, 'VESTRO', 'Tasso legale', True)"),
                        {Variant(QDate(2024, 1, 1))});
    // The office's own figures: August and September 2026, the legal rate of 2027.
    ASSERT_EQ(tabelle::ScriviAnnoIndice(*dbArchivio, 0, 2026, anno(120.5, 121.3), QDate(2026, 12, 15)), tabelle::Esito::Ok);
    ASSERT_EQ(tabelle::InserisciTasso(*dbArchivio, 0, QDate(2027, 1, 1), 3.25), tabelle::Esito::Ok);
    Pratica p;
    p.chiave = QStringLiteral("K1");
    p.ultimaModifica = QDateTime(QDate(2026, 10, 1), QTime(9, 0));
    fixture::InserisciPratica(*dbArchivio, p);
    salva(dir.path());

    // The new installation's tables: the supplied rows, and August published with another figure.
    dbArchivio->Execute(QStringLiteral("DELETE * FROM IndiciCostoVita"));
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Tas_Lega WHERE Chiave <> 'VESTRO'"));
    ASSERT_EQ(tabelle::ScriviAnnoIndice(*dbArchivio, 0, 2026, anno(120.4, 0), QDate(2026, 12, 15)), tabelle::Esito::Ok);

    frmRestore f;
    f.show();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_EQ(caselle[0], QStringLiteral("Il ripristino è stato eseguito: non c'era nessuna pratica da ripristinare, "
                                         "l'archivio contiene già tutte quelle della copia\n\n"
                                         "Questa pratica della copia non è stata ripristinata:\n"
                                         "- 1/2020: l'archivio la contiene già nello stesso stato\n\n"
                                         "Dalle tabelle degli indici e dei tassi della copia sono stati ripresi 2 "
                                         "valori inseriti dall'utente che l'archivio non aveva.\n\n"
                                         "Questo valore della copia non è stato ripreso, perché l'archivio ne "
                                         "contiene uno diverso:\n- ") +
                              tabelle::NomeIndice(QStringLiteral("IndiciCostoVita")) +
                              QStringLiteral(", agosto 2026: nella copia 120,50, nell'archivio 120,40"));
    const auto mesi = tabelle::LeggiAnnoIndice(*dbArchivio, 0, 2026);
    EXPECT_NEAR(mesi[8], 121.3, 1e-4) << "the office's September";
    EXPECT_NEAR(mesi[7], 120.4, 1e-4) << "the archive's August stays";
    EXPECT_NEAR(mesi[0], 119.0, 1e-4);
    EXPECT_EQ(Conta(*dbArchivio, "Tas_Lega", "Data = ? AND Chiave = 'UTENTE'", {Variant(QDate(2027, 1, 1))}), 1);
    EXPECT_EQ(Conta(*dbArchivio, "Tas_Lega"), 2) << "the supplied row once";

    // A second restore of the same copy brings nothing twice.
    caselle.clear();
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_FALSE(caselle.value(0).contains(QStringLiteral("sono stati ripresi")));
    EXPECT_EQ(Conta(*dbArchivio, "Tas_Lega"), 2);
}

// A backup holding a cost-of-living figure for a month that has not ended
// (an earlier release let one in) brings it back, but the data date the
// restore records is that of the last month that has ended and holds a
// figure, never one after today. The months are built from today's date.
TEST_F(Finestre, UnMeseNonFinitoNonDataIDati)
{
    const QDate oggi = QDate::currentDate();
    const QDate finito = QDate(oggi.year(), oggi.month(), 1).addDays(-1);
    const QDate questoMese(oggi.year(), oggi.month(), 1);
    // The office's months up to the last one ended; then the slip, as the
    // earlier release wrote it.
    std::array<double, 12> mesi{};
    for (int m = 0; m < finito.month(); ++m)
        mesi[size_t(m)] = 120.0 + m * 0.1;
    ASSERT_EQ(tabelle::ScriviAnnoIndice(*dbArchivio, 0, finito.year(), mesi, oggi), tabelle::Esito::Ok);
    const auto scrivi = [](const QDate &mese, double valore) {
        const QString colonna = QStringLiteral("GEN,FEB,MAR,APR,MAG,GIU,LUG,AGO,SET,OTT,NOV,DIC")
                                    .section(QLatin1Char(','), mese.month() - 1, mese.month() - 1);
        if (Conta(*dbArchivio, "IndiciCostoVita", "Anno = ?", {Variant::integer(mese.year())}) == 0)
            dbArchivio->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno) VALUES (?)"),
                                {Variant::integer(mese.year())});
        dbArchivio->Execute(QStringLiteral("UPDATE IndiciCostoVita SET %1 = ? WHERE Anno = ?").arg(colonna),
                            {Variant::single(float(valore)), Variant::integer(mese.year())});
    };
    scrivi(questoMese.addMonths(1), 130.5);
    Pratica p;
    p.chiave = QStringLiteral("K1");
    fixture::InserisciPratica(*dbArchivio, p);
    salva(dir.path());
    // The archive restored into lacks the slip.
    scrivi(questoMese.addMonths(1), 0);
    SaveSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici"), QStringLiteral("??-??-????"));

    frmRestore f;
    f.show();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_TRUE(caselle[0].contains(QStringLiteral("è stato ripreso 1 valore"))) << caselle[0].toStdString();
    EXPECT_EQ(GetSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici")),
              finito.toString(QStringLiteral("dd-MM-yyyy")));
}

// A BOT yield the office typed with an earlier release, which kept it in the
// rate's table alone, reaches the table the greater damage reads when a
// backup brings it back.
TEST_F(Finestre, IlRendimentoBOTDellUtenteRaggiungeIlMaggiorDanno)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO Tassi_Originali_BOT (Data, Lordo, Imposta, Netto, Chiave) "
                                       "VALUES (?, 2.967, 12.5, 2.5961, 'UTENTE')"),
                        {Variant(QDate(2026, 11, 1))});
    Pratica p;
    p.chiave = QStringLiteral("K1");
    fixture::InserisciPratica(*dbArchivio, p);
    salva(dir.path());
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Tassi_Originali_BOT"));

    frmRestore f;
    f.show();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 1);
    for (const char *tabella : {"Tassi_Originali_BOT", "Rendimento_BOT"})
        EXPECT_EQ(Conta(*dbArchivio, tabella, "Data = ? AND Netto = 2.5961 AND Chiave = 'UTENTE'",
                        {Variant(QDate(2026, 11, 1))}),
                  1)
            << tabella;
}

// A restore of many cases shows its progress while it works: a dialog over
// the restore window with the cases done of all and the case in hand, no stop
// (a merge stopped half-way would leave half a case), gone with the wait
// cursor when the closing message comes.
TEST_F(Finestre, AvanzamentoDelRipristino)
{
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= 60; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = QStringLiteral("K%1").arg(i);
            p.movimenti = 1;
            fixture::InserisciPratica(*dbArchivio, p);
        }
        scrittura.commit();
    }
    salva(dir.path());
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));

    frmRestore f;
    f.show();
    QStringList visti;
    int massimo = 0;
    bool conStop = true;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        auto *d = f.findChild<QProgressDialog *>(QStringLiteral("AvanzamentoRipristino"));
        if (!d || !d->isVisible())
            return;
        if (visti.isEmpty() || visti.last() != d->labelText())
            visti << d->labelText();
        massimo = d->maximum();
        conStop = d->findChild<QPushButton *>() != nullptr;
        EXPECT_TRUE(d->isModal());
    });
    sonda.start(0);
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    sonda.stop();
    ASSERT_GE(visti.size(), 30) << "the window answered while the cases came in";
    EXPECT_EQ(visti.first(), QStringLiteral("Ripristino delle pratiche: 1 di 60\nPratica 1/2020"));
    EXPECT_EQ(visti.last(), QStringLiteral("Ripristino delle pratiche: 60 di 60\nPratica 60/2020"));
    EXPECT_EQ(massimo, 60);
    EXPECT_FALSE(conStop);
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    auto *d = f.findChild<QProgressDialog *>(QStringLiteral("AvanzamentoRipristino"));
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 60);
}

// The backup shows that it works while the copy is made and compacted (on a
// thread of its own): a waiting dialog without a stop over the main window,
// gone when the closing message comes; the copy is made and catalogued.
TEST_F(Finestre, AttesaDelSalvataggio)
{
    for (int i = 1; i <= 30; ++i) {
        Pratica p;
        p.numero = i;
        p.chiave = QStringLiteral("K%1").arg(i);
        fixture::InserisciPratica(*dbArchivio, p);
    }
    QWidget principale;
    principale.show();
    const QString base = dir.file(QStringLiteral("chiavetta"));
    QDir().mkpath(base);
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &, const QString &) { return base; });
    QString testo;
    bool conStop = true;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        auto *d = principale.findChild<QProgressDialog *>(QStringLiteral("AvanzamentoSalvataggio"));
        if (!d || !d->isVisible())
            return;
        testo = d->labelText();
        conStop = d->findChild<QPushButton *>() != nullptr;
    });
    sonda.start(0);
    archivio::EseguiBackup(&principale);
    sonda.stop();
    EXPECT_EQ(testo, QStringLiteral("Salvataggio dell'archivio delle pratiche in corso: copia e compattazione "
                                    "dell'archivio..."));
    EXPECT_FALSE(conStop);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_TRUE(caselle[0].startsWith(QStringLiteral("Il salvataggio è stato eseguito con successo."))) << caselle[0].toStdString();
    EXPECT_TRUE(caselle[0].contains(QStringLiteral("Numero di pratiche: 30"))) << caselle[0].toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 1);
}
