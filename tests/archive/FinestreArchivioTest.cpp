// The restore window and the removable-drive picker, driven offscreen.

#include "Fixture.h"
#include "FixtureJet.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/ui/ComandiArchivio.h"
#include "archive/ui/UnitaRemovibili.h"
#include "archive/ui/frmRestore.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "casefile/record/ChiaviEsaurite.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"
#include "startup/schema/Schema.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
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

class Finestre : public fixture::ArchivioTest
{
  protected:
    void SetUp() override
    {
        fixture::ArchivioTest::SetUp();
        bMemorizzaFinestre = false;
        clsDIALOGS::impostaCartellaIni(dir.path());
        // Every box is recorded and answered with `risposta`.
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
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
        });
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        clsDIALOGS::impostaSelettore({});
        UnitaRemovibili::impostaFonteUnita({});
        jet::ImpostaLettore({});
        jet::ImpostaLimiti({});
        qunsetenv("VESTRO_LETTORE_FINTO");
        qunsetenv("VESTRO_LETTORE_FINTO_PID");
        fixture::ArchivioTest::TearDown();
    }

    // A copy made by the Backup object into `base`, catalogued.
    void salva(const QString &base) { ASSERT_FALSE(fixture::SalvaArchivio(base).isEmpty()); }

    QStringList caselle, domande;
    QString titolo;                                                  // of the last box
    QMessageBox::StandardButton predefinito = QMessageBox::NoButton; // of the last box
    int risposta = QMessageBox::Ok;
    QList<QMessageBox::StandardButton> rispostaNumero; // answers to the new-number question, in turn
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
    for (int i = 1; i <= 40; ++i) {
        Pratica p;
        p.numero = i;
        p.chiave = QStringLiteral("K%1").arg(i);
        p.ultimaModifica = QDateTime(QDate(2007, 1, 1), QTime(9, 0)).addDays(i);
        p.movimenti = 8;
        fixture::InserisciPratica(*sorgente, p);
    }
    sorgente->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = ? WHERE Numero < 4"),
                      {Variant(QStringLiteral("Nota lunga della pratica. ").repeated(800))});
    scrittura.commit();
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    const QString base = dir.file(QStringLiteral("vecchio disco"));
    const QString copie = cartellaCopie(base + QStringLiteral("/ufficio"));
    ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, copie + QStringLiteral("/VestroRiv.mdb"), tabelle));
    sorgente->Execute(QStringLiteral("DELETE * FROM Dati WHERE Numero > 30"));
    sorgente->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Val(Mid(Chiave, 2)) > 30"));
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
    EXPECT_TRUE(motivo(copie + QStringLiteral("/VestroRiv2.mdb"))
                    .startsWith(QStringLiteral("(il file del programma per Windows è danneggiato o illeggibile: il file è incompleto")))
        << motivo(copie + QStringLiteral("/VestroRiv2.mdb")).toStdString();
    EXPECT_EQ(motivo(copie + QStringLiteral("/VestroRiv3.mdb")),
              QStringLiteral("(il file del programma per Windows è danneggiato o illeggibile: il file è incompleto, la "
                             "sua lunghezza di %1 byte non è un multiplo della pagina di 2.048 byte)")
                  .arg(QLocale(QLocale::Italian).toString(qint64(byte.size() * 9 / 10))));
    EXPECT_EQ(motivo(copie + QStringLiteral("/VestroRiv4.mdb")), QStringLiteral("(l'archivio non contiene la tabella delle pratiche)"));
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
