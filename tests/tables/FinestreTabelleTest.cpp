#include "FixtureTabelle.h"
#include "SpiaDialoghiTabelle.h"
#include "support/InvioSuiPulsanti.h"
#include "casefile/record/RecordPratica.h"
#include "common/ui/Legenda.h"
#include "common/ui/TastiFunzione.h"
#include "common/core/Format.h"
#include "platform/sys/Settings.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/logica/TabelleUsura.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneIndici.h"
#include "tables/logica/AnnotazioniTassi.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace tabelle;
using dao::Variant;

namespace
{

class FinestreTabelleTest : public FixtureTabelle
{
  protected:
    void SetUp() override
    {
        FixtureTabelle::SetUp();
        carica({"Tas_Lega"});
        db->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                   "VALUES (?, 3.25, \"UTENTE\", \"mio\", True);"),
                    {Variant(d("01-01-2099"))});
        RegistraStampaTabelle({});
    }
    long righeLega() { return conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega;")); }
    static int riga(GrigliaDati *g, const QString &data)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->Testo(r, 0) == data)
                return r;
        return -1;
    }
};

TEST_F(FinestreTabelleTest, MaintenanceWindowLoadsAndProtectsSuppliedRows)
{
    SpiaDialoghiTabelle spia;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento Tasso di interesse legale"));
    ASSERT_EQ(w.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Lega")) + 1);
    EXPECT_TRUE(w.grdTassi->isVisibleTo(&w));
    EXPECT_FALSE(w.grdTassi_Rend->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdMenu[1]->isEnabled());
    EXPECT_FALSE(w.cmdMenu[2]->isEnabled());
    EXPECT_FALSE(w.cmdMenu[3]->isEnabled()); // no printer registered yet
    EXPECT_FALSE(w.cmdMenu[3]->toolTip().isEmpty());
    const int utente = riga(w.grdTassi, QStringLiteral("01-01-2099"));
    ASSERT_EQ(utente, w.grdTassi->rowCount() - 1);
    EXPECT_EQ(w.grdTassi->item(utente, 0)->background().color(), lngColoreGialloChiaro);
    EXPECT_NE(w.grdTassi->item(0, 0)->background().color(), lngColoreGialloChiaro);

    w.Modifica();
    w.grdTassi->selectRow(0);
    EXPECT_TRUE(w.cmdMenu[1]->isEnabled());
    w.Modifica();
    spia.risposta = QMessageBox::Yes;
    w.Cancella();
    EXPECT_EQ(spia.messaggi,
              (QStringList{"E' necessario selezionare un tasso", "Non è possibile modificare questo tasso",
                           "Non è possibile cancellare questo tasso"}));
    EXPECT_EQ(righeLega(), righeCsv(QStringLiteral("Tas_Lega")) + 1);

    // The user row: No keeps it, Yes removes it from table and grid at once.
    spia.messaggi.clear();
    w.grdTassi->selectRow(utente);
    spia.risposta = QMessageBox::No;
    w.Cancella();
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi[0], QStringLiteral("Si conferma la cancellazione del tasso selezionato?"));
    EXPECT_EQ(spia.predefiniti.last(), QMessageBox::Yes); // Yes is the default answer
    EXPECT_EQ(righeLega(), righeCsv(QStringLiteral("Tas_Lega")) + 1);
    spia.risposta = QMessageBox::Yes;
    w.Cancella();
    EXPECT_EQ(righeLega(), righeCsv(QStringLiteral("Tas_Lega")));
    EXPECT_EQ(riga(w.grdTassi, QStringLiteral("01-01-2099")), -1);
    spia.messaggi.clear();
    w.Modifica();
    EXPECT_EQ(spia.messaggi, QStringList{"E' necessario selezionare un tasso"});

    // Esc closes the window wherever the focus is.
    w.grdTassi->setFocus();
    QTest::keyClick(w.grdTassi, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FinestreTabelleTest, NewRateAsksWhenEarlierThanTheNewest)
{
    SpiaDialoghiTabelle spia;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    const int prima = w.grdTassi->rowCount();
    int aperture = 0;
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        EXPECT_NE(a, nullptr);
        if (!a)
            return 0;
        ++aperture;
        a->show();
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Inserimento tasso"));
        a->Registra();
        EXPECT_EQ(spia.messaggi.last(), QStringLiteral("E' necessario indicare la data"));
        a->txtData->setFocus();
        a->txtData->setCursorPosition(0);
        QTest::keyClicks(a->txtData, QStringLiteral("050330")); // completed to 05-03-2030, before 01-01-2099
        spia.messaggi.clear();
        a->Registra(); // the question: No keeps the dialog open and writes nothing
        EXPECT_EQ(spia.messaggi, QStringList{MsgDataAnteriore});
        EXPECT_EQ(spia.predefiniti.last(), QMessageBox::Yes);
        spia.risposta = QMessageBox::Yes;
        a->Registra(); // Yes accepts the date; the rate is still missing
        EXPECT_EQ(spia.messaggi.last(), QStringLiteral("E' necessario indicare il tasso"));
        a->txtTasso->setText(QStringLiteral("2,5"));
        spia.messaggi.clear();
        a->Registra(); // the accepted date is not asked about again
        EXPECT_TRUE(spia.messaggi.isEmpty());
        EXPECT_EQ(a->txtData->text(), QStringLiteral("05-03-2030"));
        return int(a->result());
    };
    spia.risposta = QMessageBox::No;
    w.Nuovo();
    EXPECT_EQ(aperture, 1);
    ASSERT_EQ(w.grdTassi->rowCount(), prima + 1);
    const int r = riga(w.grdTassi, QStringLiteral("05-03-2030"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(w.grdTassi->Testo(r, 1), QStringLiteral("2,50"));
    EXPECT_EQ(w.grdTassi->Testo(r, 3), QStringLiteral("UTENTE"));
}

// A rate may be 0 but never empty: a box cleared by keys is refused, a typed
// 0 is registered as 0 %.
TEST_F(FinestreTabelleTest, ARateMayBeZeroButNeverEmpty)
{
    SpiaDialoghiTabelle spia;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        if (!a)
            return 0;
        a->show();
        a->txtData->setFocus();
        a->txtData->setCursorPosition(0);
        QTest::keyClicks(a->txtData, QStringLiteral("01012100"));
        a->txtTasso->setFocus();
        QTest::keyClicks(a->txtTasso, QStringLiteral("1"));
        QTest::keyClick(a->txtTasso, Qt::Key_Backspace);
        QTest::mouseClick(a->cmdMenu[0], Qt::LeftButton);
        EXPECT_EQ(spia.messaggi.value(0), QStringLiteral("E' necessario indicare il tasso"));
        QTest::keyClicks(a->txtTasso, QStringLiteral("0"));
        spia.messaggi.clear();
        QTest::mouseClick(a->cmdMenu[0], Qt::LeftButton);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join('|'));
        return int(a->result());
    };
    w.Nuovo();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Tasso, Chiave FROM Tas_Lega WHERE Data = #01/01/2100#;"),
                                dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields(0).toDouble(), 0.0);
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("UTENTE"));
}

// Enter moves on as Tab does, the keypad's as well, and never presses the
// dialog's button: the date, then the rate, then the buttons.
TEST_F(FinestreTabelleTest, EnterMovesFromTheDateToTheRateAndOn)
{
    SpiaDialoghiTabelle spia;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        if (!a)
            return 0;
        a->show();
        QApplication::setActiveWindow(a);
        a->txtData->setFocus();
        a->txtData->setCursorPosition(0);
        QTest::keyClicks(a->txtData, QStringLiteral("01012100"));
        QTest::keyClick(a->txtData, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), a->txtTasso);
        QTest::keyClicks(a->txtTasso, QStringLiteral("1,5"));
        QTest::keyClick(a->txtTasso, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_NE(QApplication::focusWidget(), a->txtTasso);
        EXPECT_TRUE(a->isVisible()) << "Enter pressed the dialog's button";
        EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join('|'));
        a->reject();
        return int(QDialog::Rejected);
    };
    w.Nuovo();
}

// Enter on a focused button presses it, as Space and its Alt key do: a rate
// typed and "&Registra" reached by Tab is saved with Enter, and every button
// of every table window answers the key (the main one and the keypad's).
TEST_F(FinestreTabelleTest, EnterOnAFocusedButtonPressesItInEveryTableWindow)
{
    carica({"CategorieOperazioni", "Tas_Usura", "IndiciCostoVita", "Tas_Euribor360", "Tas_Euribor365"});
    SpiaDialoghiTabelle spia;
    {
        bool chiusa = false;
        spia.altro = [&](QDialog &d) {
            auto *a = qobject_cast<AggTasso *>(&d);
            if (!a)
                return 0;
            a->show();
            QApplication::setActiveWindow(a);
            a->txtData->setFocus();
            a->txtData->setCursorPosition(0);
            QTest::keyClicks(a->txtData, QStringLiteral("01012100"));
            QTest::keyClick(a->txtData, Qt::Key_Tab);
            QTest::keyClicks(a->txtTasso, QStringLiteral("1,5"));
            QTest::keyClick(a->txtTasso, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), a->cmdMenu[0]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            chiusa = !a->isVisible();
            return int(a->result());
        };
        AggTassi w;
        w.intElemento = 0;
        w.show();
        w.Nuovo();
        EXPECT_TRUE(chiusa);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ? AND Tasso = 1.5;"),
                        {Variant(d("01-01-2100"))}),
                  1);
    }

    // Each window as its list opens it, or as the program makes it.
    QStringList sordi;
    spia.altro = [&](QDialog &d) {
        d.show();
        for (const QString &p : PulsantiSordiAdInvio(d))
            sordi << d.objectName() + QStringLiteral(": ") + p;
        return 0;
    };
    const auto prova = [&](QWidget &w) {
        w.show();
        for (const QString &p : PulsantiSordiAdInvio(w))
            sordi << w.objectName() + QStringLiteral(": ") + p;
    };
    for (int codice : {0, 2}) { // a plain rate, a yield: their entry windows
        AggTassi w;
        w.intElemento = codice;
        w.show();
        w.Nuovo();
        prova(w);
    }
    {
        AggTassoUsura w(nullptr, false);
        w.show();
        w.Nuovo();
        prova(w);
    }
    AggTassoUsura visUsura(nullptr, true);
    prova(visUsura);
    AggIndiciISTAT indici;
    indici.intIndice = 0;
    prova(indici);
    VisualizzazioneIndici visIndici;
    prova(visIndici);
    VisualizzazioneEuribor euribor;
    prova(euribor);
    RecordOpzioniEuribor opzioni;
    OpzioniTassoEuribor opzioniEuribor(opzioni);
    prova(opzioniEuribor);
    SceltaTassiDaVisualizzare scelta;
    prova(scelta);
    VisualizzazioneTassi visTassi;
    prova(visTassi);
    EXPECT_TRUE(sordi.isEmpty()) << qPrintable(sordi.join(QLatin1Char('\n')));
}

// The mouse on "&Registra" right after typing an early date: the question
// waits for the click, which then goes on and saves. Asked while the button
// is still held down, the question would swallow the click.
TEST_F(FinestreTabelleTest, RegistraClickedFromTheDateBoxAsksOnceAndSaves)
{
    SpiaDialoghiTabelle spia;
    spia.risposta = QMessageBox::Yes;
    QStringList allaPressione;
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        if (!a)
            return 0;
        a->show();
        a->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(a));
        a->txtTasso->setText(QStringLiteral("2,5"));
        a->txtData->setFocus();
        a->txtData->setCursorPosition(0);
        QTest::keyClicks(a->txtData, QStringLiteral("050330")); // before 01-01-2099
        QTest::mousePress(a->cmdMenu[0], Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), a->cmdMenu[0]);
        allaPressione = spia.messaggi;
        QTest::mouseRelease(a->cmdMenu[0], Qt::LeftButton);
        return int(a->result());
    };
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.Nuovo();
    EXPECT_TRUE(allaPressione.isEmpty()) << qPrintable(allaPressione.join(QLatin1Char('|')));
    EXPECT_EQ(spia.messaggi, QStringList{MsgDataAnteriore});
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ?;"), {Variant(d("05-03-2030"))}), 1);
}

// "&Modifica" hands the dialog the row's own values: a rate saved unchanged
// keeps its third and fourth decimals, a yield its four.
TEST_F(FinestreTabelleTest, ChangeSavedUnchangedKeepsEveryDecimal)
{
    for (const auto &[data, tasso] : {std::pair{"01-01-2097", 6.8358}, std::pair{"01-01-2098", 7.375}})
        db->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                   "VALUES (?, ?, \"UTENTE\", \"mio\", True);"),
                    {Variant(d(data)), Variant::single(float(tasso))});
    SpiaDialoghiTabelle spia;
    spia.risposta = QMessageBox::Yes;
    QStringList mostrati;
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        if (!a)
            return 0;
        a->show();
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Modifica tasso"));
        mostrati << a->txtTasso->text();
        a->cmdMenu[0]->click();
        return int(a->result());
    };
    AggTassi w;
    w.intElemento = 0;
    w.show();
    for (const char *data : {"01-01-2097", "01-01-2098"}) {
        w.grdTassi->selectRow(riga(w.grdTassi, QString::fromLatin1(data)));
        w.cmdMenu[1]->click();
    }
    EXPECT_EQ(mostrati, (QStringList{"6,8358", "7,375"}));
    EXPECT_EQ(w.grdTassi->Testo(riga(w.grdTassi, QStringLiteral("01-01-2097")), 1), QStringLiteral("6,8358"));
    EXPECT_EQ(w.grdTassi->Testo(riga(w.grdTassi, QStringLiteral("01-01-2098")), 1), QStringLiteral("7,375"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Tasso FROM Tas_Lega WHERE Chiave = \"UTENTE\" ORDER BY Data;"),
                                dao::RecordsetType::Snapshot);
    EXPECT_FLOAT_EQ(float(rs->Fields(0).toDouble()), 6.8358f);
    rs->MoveNext();
    EXPECT_FLOAT_EQ(float(rs->Fields(0).toDouble()), 7.375f);

    // A yield row: gross 4,1255, tax 12,5; net by hand: P = 51,56875 -> 51,5688;
    // Q = 0,515688 -> 0,5157; N = 4,1255 - 0,5157 = 3,6098.
    db->Execute(QStringLiteral("INSERT INTO Tassi_Originali_BOT (Data, Lordo, Imposta, Netto, Chiave) "
                               "VALUES (?, 4.1255, 12.5, 3.6098, \"UTENTE\");"),
                {Variant(d("01-01-2098"))});
    QStringList rendimento;
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso_Rend *>(&d);
        if (!a)
            return 0;
        a->show();
        rendimento << a->txtLordo->text() << a->txtImposta->text() << a->txtNetto->text();
        a->cmdMenu[0]->click();
        return int(a->result());
    };
    w.ImpostaCodice(2);
    w.grdTassi_Rend->selectRow(0);
    w.cmdMenu[1]->click();
    EXPECT_EQ(rendimento, (QStringList{"4,1255", "12,50", "3,609800"}));
    auto y = db->OpenRecordset(QStringLiteral("SELECT Lordo, Netto FROM Tassi_Originali_BOT;"),
                               dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(y->Fields(0).toDouble(), 4.1255);
    EXPECT_DOUBLE_EQ(y->Fields(1).toDouble(), 3.6098);
}

// Two rows of the user on one date are two rows: deleting one leaves the other.
TEST_F(FinestreTabelleTest, TwoUserRowsOfOneDateDeleteOne)
{
    for (double tasso : {2.1, 2.2})
        db->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                   "VALUES (?, ?, \"UTENTE\", \"mio\", True);"),
                    {Variant(d("01-01-2098")), Variant::single(float(tasso))});
    SpiaDialoghiTabelle spia;
    spia.risposta = QMessageBox::Yes;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    const int righe = w.grdTassi->rowCount();
    int seconda = -1;
    for (int r = 0; r < righe; ++r)
        if (w.grdTassi->Testo(r, 1) == QLatin1String("2,20"))
            seconda = r;
    ASSERT_GE(seconda, 0);
    w.grdTassi->selectRow(seconda);
    w.cmdMenu[2]->click();
    EXPECT_EQ(w.grdTassi->rowCount(), righe - 1);
    const auto rimaste = [this] {
        return conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ?;"), {Variant(d("01-01-2098"))});
    };
    EXPECT_EQ(rimaste(), 1);
    w.CaricaTassi(); // the table and the grid say the same
    EXPECT_EQ(w.grdTassi->rowCount(), righe - 1);
    const int r = riga(w.grdTassi, QStringLiteral("01-01-2098"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(w.grdTassi->Testo(r, 1), QStringLiteral("2,10"));
    // The one left can still be deleted by itself.
    w.grdTassi->selectRow(r);
    w.cmdMenu[2]->click();
    EXPECT_EQ(rimaste(), 0);
}

// A user rate on the date of a supplied one is written only when the user,
// told which supplied rate it would replace, says so.
TEST_F(FinestreTabelleTest, UserRateOnTheDateOfASuppliedRateAsksFirst)
{
    SpiaDialoghiTabelle spia;
    int sostituzione = QMessageBox::No;
    spia.rispondi = [&](const QString &testo) {
        return testo == MsgDataAnteriore ? int(QMessageBox::Yes) : sostituzione;
    };
    const QString domanda = QStringLiteral("Alla data 01-01-2020 la tabella contiene già il tasso ufficiale (0,05%) "
                                           "fornito con il programma.\nIl tasso indicato lo sostituirebbe in tutti "
                                           "i calcoli. Continuo?");
    spia.altro = [&](QDialog &dlg) {
        auto *a = qobject_cast<AggTasso *>(&dlg);
        if (!a)
            return 0;
        a->show();
        a->txtData->setText(QStringLiteral("01-01-2020"));
        a->txtTasso->setText(QStringLiteral("1,7"));
        a->cmdMenu[0]->click();
        EXPECT_EQ(spia.messaggi.last(), domanda);
        EXPECT_EQ(spia.predefiniti.last(), QMessageBox::No); // No is the safe answer
        EXPECT_NE(a->result(), QDialog::Accepted);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ?;"), {Variant(d("01-01-2020"))}),
                  1);
        sostituzione = QMessageBox::Yes;
        a->cmdMenu[0]->click();
        return int(a->result());
    };
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.cmdMenu[0]->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ? And Chiave = \"UTENTE\";"),
                    {Variant(d("01-01-2020"))}),
              1);
}

// A BOT yield typed for January 2027 after the user's November 2026 leaves
// December without a yield, and the greater damage stops on a month without
// one: leaving the date box by any road asks first, as a date not after the
// newest does. No keeps the cursor in the date box and writes nothing; Yes
// accepts the date, which is not asked about again.
TEST_F(FinestreTabelleTest, AYieldAfterAGapNamesTheMonthLeftWithoutOne)
{
    carica({"Tassi_Originali_BOT", "Rendimento_BOT"}); // supplied up to October 2026
    ASSERT_EQ(InserisciRendimento(*db, 2, d("01-11-2026"), 2.9, 12.5, 2.5375), Esito::Ok);
    const QString domanda = QStringLiteral("Mancherebbe il rendimento del mese dicembre 2026:\nil maggior danno sui "
                                           "rendimenti non si potrà calcolare nei periodi che lo comprendono. "
                                           "Continuo?");
    const auto righe = [this](const char *tabella) {
        return conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE Data = ?;").arg(QLatin1String(tabella)),
                     {Variant(d("01-01-2027"))});
    };
    struct Strada {
        const char *nome;
        std::function<void(AggTasso_Rend *)> esci;
    };
    const Strada strade[] = {
        {"Tab", [](AggTasso_Rend *a) { QTest::keyClick(a->txtData, Qt::Key_Tab); }},
        {"Invio", [](AggTasso_Rend *a) { QTest::keyClick(a->txtData, Qt::Key_Return); }},
        {"Registra", [](AggTasso_Rend *a) { QTest::mouseClick(a->cmdMenu[0], Qt::LeftButton); }},
    };
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        SpiaDialoghiTabelle spia;
        QStringList conNo, conSi;
        bool cursoreNellaData = false;
        long scrittePrimaDelSi = -1;
        spia.altro = [&](QDialog &dlg) {
            auto *a = qobject_cast<AggTasso_Rend *>(&dlg);
            if (!a)
                return 0;
            a->show();
            QApplication::setActiveWindow(a);
            a->txtLordo->setText(QStringLiteral("3"));
            a->txtImposta->setText(QStringLiteral("12,5"));
            a->txtData->setFocus();
            a->txtData->setCursorPosition(0);
            QTest::keyClicks(a->txtData, QStringLiteral("01012027"));
            spia.risposta = QMessageBox::No;
            s.esci(a);
            conNo = spia.messaggi;
            cursoreNellaData = QApplication::focusWidget() == a->txtData;
            scrittePrimaDelSi = righe("Tassi_Originali_BOT");
            spia.messaggi.clear();
            spia.risposta = QMessageBox::Yes;
            s.esci(a);
            if (a->isVisible())
                QTest::mouseClick(a->cmdMenu[0], Qt::LeftButton);
            conSi = spia.messaggi;
            return int(a->result());
        };
        AggTassi w;
        w.intElemento = 2;
        w.show();
        w.cmdMenu[0]->click();
        EXPECT_EQ(conNo, QStringList{domanda});
        EXPECT_EQ(spia.predefiniti.value(0), QMessageBox::Yes); // as the question on an earlier date
        EXPECT_TRUE(cursoreNellaData);
        EXPECT_EQ(scrittePrimaDelSi, 0);
        EXPECT_EQ(conSi, QStringList{domanda}); // asked once more, then saved without another word
        EXPECT_EQ(righe("Tassi_Originali_BOT"), 1);
        EXPECT_EQ(righe("Rendimento_BOT"), 1);
        db->Execute(QStringLiteral("DELETE * FROM Tassi_Originali_BOT WHERE Data = ?;"), {Variant(d("01-01-2027"))});
        db->Execute(QStringLiteral("DELETE * FROM Rendimento_BOT WHERE Data = ?;"), {Variant(d("01-01-2027"))});
    }
}

// The user's BOT yields of November and December 2026 after the supplied
// ones, which end in October. Deleting November would leave that month
// without a yield, inside the table, and the greater damage stops on such a
// month: after the confirmation the month is named, by a click on
// "Cancella" and by Enter on it. No keeps the row, in the grid and in both
// tables; Yes deletes it. December, the newest, leaves no month behind and
// is deleted after the confirmation alone.
TEST_F(FinestreTabelleTest, DeletingAYieldNamesTheMonthItWouldLeaveWithoutOne)
{
    const QString conferma = QStringLiteral("Si conferma la cancellazione del tasso selezionato?");
    const QString novembre = QStringLiteral("Mancherebbe il rendimento del mese novembre 2026:\nil maggior danno sui "
                                            "rendimenti non si potrà calcolare nei periodi che lo comprendono. "
                                            "Continuo?");
    const auto righe = [this](const char *tabella, const char *data) {
        return conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE Data = ?;").arg(QLatin1String(tabella)),
                     {Variant(d(data))});
    };
    struct Strada {
        const char *nome;
        std::function<void(AggTassi &)> cancella;
    };
    const Strada strade[] = {
        {"click", [](AggTassi &w) { QTest::mouseClick(w.cmdMenu[2], Qt::LeftButton); }},
        {"Enter",
         [](AggTassi &w) {
             w.cmdMenu[2]->setFocus(Qt::TabFocusReason);
             QTest::keyClick(w.cmdMenu[2], Qt::Key_Return);
         }},
    };
    carica({"Tassi_Originali_BOT", "Rendimento_BOT"});
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        for (const char *data : {"01-11-2026", "01-12-2026"})
            if (righe("Tassi_Originali_BOT", data) == 0)
                ASSERT_EQ(InserisciRendimento(*db, 2, d(data), 3, 12.5, 2.625), Esito::Ok);
        AggTassi w;
        w.intElemento = 2;
        w.show();
        QApplication::setActiveWindow(&w);
        const int tutte = w.grdTassi_Rend->rowCount();
        SpiaDialoghiTabelle spia;
        int mese = QMessageBox::No;
        spia.rispondi = [&](const QString &testo) { return testo == conferma ? int(QMessageBox::Yes) : mese; };

        w.grdTassi_Rend->selectRow(riga(w.grdTassi_Rend, QStringLiteral("01-11-2026")));
        s.cancella(w);
        EXPECT_EQ(spia.messaggi, (QStringList{conferma, novembre}));
        EXPECT_EQ(righe("Tassi_Originali_BOT", "01-11-2026"), 1);
        EXPECT_EQ(righe("Rendimento_BOT", "01-11-2026"), 1);
        EXPECT_EQ(w.grdTassi_Rend->rowCount(), tutte);
        EXPECT_GE(riga(w.grdTassi_Rend, QStringLiteral("01-11-2026")), 0);

        spia.messaggi.clear();
        mese = QMessageBox::Yes;
        w.grdTassi_Rend->selectRow(riga(w.grdTassi_Rend, QStringLiteral("01-11-2026")));
        s.cancella(w);
        EXPECT_EQ(spia.messaggi, (QStringList{conferma, novembre}));
        EXPECT_EQ(righe("Tassi_Originali_BOT", "01-11-2026"), 0);
        EXPECT_EQ(righe("Rendimento_BOT", "01-11-2026"), 0);
        EXPECT_EQ(w.grdTassi_Rend->rowCount(), tutte - 1);

        spia.messaggi.clear();
        w.grdTassi_Rend->selectRow(riga(w.grdTassi_Rend, QStringLiteral("01-12-2026")));
        s.cancella(w);
        EXPECT_EQ(spia.messaggi, QStringList{conferma});
        EXPECT_EQ(righe("Tassi_Originali_BOT", "01-12-2026"), 0);
        EXPECT_EQ(w.grdTassi_Rend->rowCount(), tutte - 2);
    }
}

// A yield typed on the date of a supplied one takes its place only when the
// user, told which supplied yield it would replace, says so; the greater
// damage then reads it too. Deleting it brings the supplied yield back.
TEST_F(FinestreTabelleTest, ASuppliedYieldIsReplacedAfterTheQuestionAndComesBackWithTheDeletion)
{
    carica({"Tassi_Originali_BOT", "Rendimento_BOT"}); // October 2026: 2,967 gross, 2,5961 net
    const QString domanda = QStringLiteral("Alla data 01-10-2026 la tabella contiene già il rendimento lordo "
                                           "ufficiale (2,967%) fornito con il programma.\nIl tasso indicato lo "
                                           "sostituirebbe in tutti i calcoli. Continuo?");
    const auto ottobre = [this](const char *tabella) {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT Lordo, Netto, Chiave FROM %1 WHERE Data = ?;").arg(QLatin1String(tabella)),
            dao::RecordsetType::Snapshot, {Variant(d("01-10-2026"))});
        QStringList r;
        for (; !rs->eof(); rs->MoveNext())
            r << Format(rs->Fields(0).toDouble(), QStringLiteral("0.000")) + QLatin1Char('/') +
                     Format(rs->Fields(1).toDouble(), QStringLiteral("0.0000")) + QLatin1Char('/') +
                     rs->Fields(2).toString();
        return r;
    };
    const QStringList fornito{"2,967/2,5961/VESTRO"};
    SpiaDialoghiTabelle spia;
    int sostituzione = QMessageBox::No;
    spia.rispondi = [&](const QString &testo) {
        return testo == MsgDataAnteriore ? int(QMessageBox::Yes) : sostituzione;
    };
    spia.altro = [&](QDialog &dlg) {
        auto *a = qobject_cast<AggTasso_Rend *>(&dlg);
        if (!a)
            return 0;
        a->show();
        a->txtData->setText(QStringLiteral("01-10-2026"));
        a->txtLordo->setText(QStringLiteral("3"));
        a->txtImposta->setText(QStringLiteral("12,5"));
        a->cmdMenu[0]->click();
        EXPECT_EQ(spia.messaggi.last(), domanda);
        EXPECT_EQ(spia.predefiniti.last(), QMessageBox::No); // No is the safe answer
        EXPECT_NE(a->result(), QDialog::Accepted);
        EXPECT_EQ(ottobre("Tassi_Originali_BOT"), fornito);
        sostituzione = QMessageBox::Yes;
        a->cmdMenu[0]->click();
        return int(a->result());
    };
    AggTassi w;
    w.intElemento = 2;
    w.show();
    const int righe = w.grdTassi_Rend->rowCount();
    w.cmdMenu[0]->click();
    EXPECT_FALSE(spia.messaggi.contains(QStringLiteral("In archivio esiste già un tasso con la data indicata")));
    // G = 3, T = 12,5: P = 37,5; Q = 0,375; N = 2,625.
    EXPECT_EQ(ottobre("Tassi_Originali_BOT"), QStringList{"3,000/2,6250/UTENTE"});
    EXPECT_EQ(ottobre("Rendimento_BOT"), QStringList{"3,000/2,6250/UTENTE"});
    ASSERT_EQ(w.grdTassi_Rend->rowCount(), righe);
    const int r = riga(w.grdTassi_Rend, QStringLiteral("01-10-2026"));
    ASSERT_GE(r, 0);
    EXPECT_TRUE(w.grdTassi_Rend->RigaUtente(r));

    // Deleted: the supplied yield is back in both tables and in the grid, in its place.
    spia.rispondi = {};
    spia.risposta = QMessageBox::Yes;
    w.grdTassi_Rend->selectRow(r);
    w.cmdMenu[2]->click();
    EXPECT_EQ(ottobre("Tassi_Originali_BOT"), fornito);
    EXPECT_EQ(ottobre("Rendimento_BOT"), fornito);
    ASSERT_EQ(w.grdTassi_Rend->rowCount(), righe);
    EXPECT_EQ(riga(w.grdTassi_Rend, QStringLiteral("01-10-2026")), r);
    EXPECT_FALSE(w.grdTassi_Rend->RigaUtente(r));
    EXPECT_EQ(w.grdTassi_Rend->Testo(r, 1), QStringLiteral("2,967"));
}

TEST_F(FinestreTabelleTest, YieldCodeShowsTheYieldGridAndComputesTheNet)
{
    AggTassi w;
    w.intElemento = 2;
    w.show();
    EXPECT_TRUE(w.grdTassi_Rend->isVisibleTo(&w));
    EXPECT_FALSE(w.grdTassi->isVisibleTo(&w));
    EXPECT_EQ(w.grdTassi_Rend->rowCount(), 0);
    EXPECT_FALSE(w.cmdMenu[1]->isEnabled());

    AggTasso_Rend d(&w, &w);
    d.strStato = QStringLiteral("Nuovo");
    d.intElemento = 2;
    d.Carica();
    d.txtLordo->setText(QStringLiteral("4,125")); // tax still empty: net untouched
    EXPECT_EQ(d.txtNetto->text(), QString());
    d.txtImposta->setText(QStringLiteral("12,5"));
    EXPECT_EQ(d.txtNetto->text(), QStringLiteral("3,609400"));
    d.txtImposta->clear(); // gross above 0: the net becomes the gross
    EXPECT_EQ(d.txtNetto->text(), QStringLiteral("4,125000"));
    EXPECT_TRUE(d.txtNetto->isReadOnly());
}

TEST_F(FinestreTabelleTest, RateViewerShowsTablesAndNotes)
{
    carica({"Tassi_Originali_BOT", "Tas_Rimborsi"});
    VisualizzazioneTassi v;
    v.show();
    EXPECT_EQ(v.CodiceMostrato(), 0);
    EXPECT_EQ(v.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Lega")) + 1);
    EXPECT_FALSE(v.lblTassoSemestrale->isVisibleTo(&v));
    v.ScegliPosizione(9);
    EXPECT_EQ(v.CodiceMostrato(), 10);
    EXPECT_TRUE(v.lblTassoSemestrale->isVisibleTo(&v));
    EXPECT_EQ(v.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Rimborsi")));
    v.ScegliPosizione(3);
    EXPECT_TRUE(v.grdTassi_Rend->isVisibleTo(&v));
    EXPECT_FALSE(v.grdTassi->isVisibleTo(&v));
    EXPECT_EQ(v.grdTassi_Rend->rowCount(), righeCsv(QStringLiteral("Tassi_Originali_BOT")));
    EXPECT_EQ(v.grdTassi->rowCount(),
              righeCsv(QStringLiteral("Tas_Rimborsi"))); // the hidden grid keeps its rows

    VisTassiModale m;
    m.intElemento = 0;
    m.show();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Visualizzazione Tasso di interesse legale"));
    const int u = riga(m.grdTassi, QStringLiteral("01-01-2099"));
    ASSERT_GE(u, 0);
    EXPECT_EQ(m.grdTassi->item(u, 0)->background().color(), lngColoreGialloChiaro);
}

// The late-payment table holds the reference rate; the viewer shows the rate
// a transaction of the row's date pays: +7 points up to 2012, +8 from 2013
// (D.Lgs. 192/2012), and its note tells both and the 9 points of perishables.
TEST_F(FinestreTabelleTest, LatePaymentViewerShowsTheRateAppliedByTheLawOfTheRowsDate)
{
    carica({"Tas_Mora"});
    CaricaAnnotazioniTassi(); // as the program does at its start
    VisualizzazioneTassi v;
    v.show();
    v.ScegliPosizione(1); // "Tasso legale di mora (D. Lgs. n. 231/2002)"
    ASSERT_EQ(v.CodiceMostrato(), CodiceTassoMora);
    const struct {
        const char *data, *tasso;
    } casi[] = {
        {"01-07-2012", "1,000% + 7 punti = 8,000%"},  // supplied 1.00
        {"01-01-2013", "0,750% + 8 punti = 8,750%"},  // supplied 0.75
        {"01-07-2016", "0,000% + 8 punti = 8,000%"},  // supplied 0.00
        {"01-07-2025", "2,150% + 8 punti = 10,150%"}, // supplied 2.15
    };
    auto *g = static_cast<GrigliaDati *>(v.grdTassi);
    for (const auto &c : casi) {
        const int r = riga(g, QString::fromLatin1(c.data));
        ASSERT_GE(r, 0) << c.data;
        EXPECT_EQ(g->Testo(r, 1), QString::fromUtf8(c.tasso)) << c.data;
    }
    const QString nota = v.txtAnnotazioni->toPlainText();
    for (const char *parte : {"8 punti percentuali per le transazioni concluse dal 1° gennaio 2013",
                              "7 punti percentuali per le transazioni concluse fino al 31 dicembre 2012",
                              "9 punti per i prodotti alimentari deteriorabili"})
        EXPECT_TRUE(nota.contains(QString::fromUtf8(parte))) << parte;
}

TEST_F(FinestreTabelleTest, ChooserOpensTheChosenViewer)
{
    carica({"IndiciCostoCostruzioniBase2015"});
    SceltaTassiDaVisualizzare s;
    QStringList aperti;
    s.mostra = [&](QDialog &d) {
        if (auto *v = qobject_cast<VisTassiModale *>(&d))
            aperti << QStringLiteral("tassi %1").arg(v->intElemento);
        else if (auto *e = qobject_cast<VisualizzazioneEuribor *>(&d))
            aperti << QStringLiteral("euribor %1").arg(e->intTab);
        else if (auto *i = qobject_cast<VisualizzaIndiciModale *>(&d)) {
            i->show();
            aperti << i->strTabella << QString::number(i->grdTassi->rowCount());
        }
    };
    s.intFrame = 1;
    s.show();
    EXPECT_TRUE(s.Frame[1]->isVisibleTo(&s));
    EXPECT_TRUE(s.optTasso[0]->isChecked());
    s.optTasso[14]->setChecked(true);
    s.OK();
    s.OK(); // back with the same choice
    s.optTasso[9]->setChecked(true);
    s.OK();
    s.optTasso[10]->setChecked(true);
    s.OK();
    SceltaTassiDaVisualizzare i;
    i.mostra = s.mostra;
    i.intFrame = 0;
    i.show();
    EXPECT_TRUE(i.Frame[0]->isVisibleTo(&i));
    i.optIndice[5]->setChecked(true); // the tabs' order: the 2015-base construction costs sixth
    i.OK();
    EXPECT_EQ(aperti,
              (QStringList{"tassi 13", "tassi 13", "euribor 1", "tassi 9", "IndiciCostoCostruzioniBase2015",
                           QString::number(righeCsv(QStringLiteral("IndiciCostoCostruzioniBase2015")))}));
}

// The viewer of all indexes: one table a tab, its coefficients below, the
// legend while it is open, the table shown handed to the printout.
TEST_F(FinestreTabelleTest, IndexViewerShowsOneTableATab)
{
    carica({"IndiciCostoVita", "IndiciCollettivitàNazionale", "CoefficientiDiCorrezione"});
    QMainWindow principale;
    auto *tasti = new QLabel(LegendaPrincipale, &principale);
    tasti->setObjectName(QStringLiteral("Tasti"));
    principale.statusBar()->addWidget(tasti);
    principale.show();
    QList<RichiestaStampa> richieste;
    RegistraStampaTabelle([&](const RichiestaStampa &r) { richieste << r; });

    VisualizzazioneIndici v(&principale);
    v.show();
    EXPECT_EQ(tasti->text(), LegendaFinestra);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Visualizzazione Indici"));
    ASSERT_EQ(v.SftTabs1->count(), 10);
    EXPECT_EQ(v.SftTabs1->tabText(9), QStringLiteral("Scala mobile (indici sindacali, fino al 31-12-1997)"));
    EXPECT_EQ(v.SftTabs1->currentIndex(), 0);
    EXPECT_EQ(v.TabellaMostrata(), QStringLiteral("IndiciCostoVita"));
    EXPECT_EQ(v.SftTabs1->tabTextColor(0), QColor(255, 0, 0));
    ASSERT_EQ(v.grdIndici->rowCount(), righeCsv(QStringLiteral("IndiciCostoVita")));
    EXPECT_EQ(v.grdIndici->columnCount(), 13);
    int r2020 = -1;
    for (int r = 0; r < v.grdIndici->rowCount(); ++r)
        if (v.grdIndici->item(r, 0)->text() == QLatin1String("2020"))
            r2020 = r;
    ASSERT_GE(r2020, 0);
    EXPECT_EQ(v.grdIndici->item(r2020, 1)->text(), QStringLiteral("102,70")); // FOI January 2020
    EXPECT_EQ(v.grdIndici->item(r2020, 12)->text(), QStringLiteral("102,30"));
    EXPECT_EQ(v.grdCoefficienti->rowCount(),
              conta(QStringLiteral("SELECT Count(*) FROM CoefficientiDiCorrezione WHERE Indice = 0;")));

    // Tab 2, the NIC; then tab 1, a table supplied empty: no rows, no error.
    v.SftTabs1->setCurrentIndex(2);
    EXPECT_EQ(v.TabellaMostrata(), QStringLiteral("IndiciCollettivitàNazionale"));
    EXPECT_EQ(v.grdIndici->rowCount(), righeCsv(QStringLiteral("IndiciCollettivitàNazionale")));
    EXPECT_EQ(v.grdCoefficienti->rowCount(), 0);
    v.SftTabs1->setCurrentIndex(1);
    EXPECT_EQ(v.TabellaMostrata(), QStringLiteral("IndiciCostoVitaBolzano"));
    EXPECT_EQ(v.grdIndici->rowCount(), 0);
    EXPECT_EQ(v.SftTabs1->tabTextColor(2), QColor(255, 0, 0)); // visited tabs stay red

    // The printout gets the table shown, under its name.
    ASSERT_TRUE(v.cmdMenu[0]->isEnabled());
    v.cmdMenu[0]->click();
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0].tipo, StampaTabella::Indici);
    EXPECT_EQ(richieste[0].codice, 5);
    EXPECT_EQ(richieste[0].descrizione, QStringLiteral("Costo della vita Provincia di Bolzano"));
    EXPECT_EQ(richieste[0].finestra, &v);

    // Esc closes it wherever the focus is, and the main window's legend comes back.
    v.grdIndici->setFocus();
    QTest::keyClick(v.grdIndici, Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(tasti->text(), LegendaPrincipale);
    RegistraStampaTabelle({});
}

// The entry window offers the years before the supplied ones too, and locks
// only the supplied years up to 2000: a year the user enters there stays
// open to correction. A figure typed with one decimal shows with two.
TEST_F(FinestreTabelleTest, IndexEntryOffersEveryYearAndLocksOnlySuppliedOnes)
{
    carica({"IndiciCostoVita", "IndiciCollettivitàNazionale"});
    SpiaDialoghiTabelle spia;
    auto scegli = [](AggIndiciISTAT &w, const char *anno) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.cboAnno->setFocus();
        // A pause first, as between two searches of a user: the list's
        // search by typing starts afresh.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(w.cboAnno, QString::fromLatin1(anno));
        return w.cboAnno->currentText() == QLatin1String(anno);
    };
    {
        AggIndiciISTAT w;
        w.intIndice = 0;
        w.oggi = QDate(2026, 12, 15);
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento indice ISTAT - Costo della vita"));
        EXPECT_EQ(w.cboAnno->itemText(0), QStringLiteral("2026"));
        EXPECT_EQ(w.cboAnno->itemText(w.cboAnno->count() - 1), QStringLiteral("1947"));
        ASSERT_TRUE(scegli(w, "2000"));
        EXPECT_EQ(w.txtMese[0]->text(), QStringLiteral("110,50")); // supplied, January 2000
        EXPECT_TRUE(w.txtMese[0]->isReadOnly());
        EXPECT_FALSE(w.cmdMenu[0]->isEnabled());
        ASSERT_TRUE(scegli(w, "2001"));
        EXPECT_FALSE(w.txtMese[0]->isReadOnly());
        EXPECT_TRUE(w.cmdMenu[0]->isEnabled());
    }

    // The consumer prices are supplied from 1996: 1990 is the user's to enter.
    AggIndiciISTAT w;
    w.intIndice = 2;
    w.show();
    EXPECT_EQ(w.cboAnno->itemText(w.cboAnno->count() - 1), QStringLiteral("1977"));
    ASSERT_TRUE(scegli(w, "1990"));
    EXPECT_TRUE(w.lblNuovoAnno->isVisibleTo(&w));
    EXPECT_EQ(w.txtMese[0]->text(), QString()); // nothing published yet: empty, not 0
    w.txtMese[0]->setFocus();
    QTest::keyClicks(w.txtMese[0], QStringLiteral("103,9"));
    QTest::keyClick(w.txtMese[0], Qt::Key_Tab);
    EXPECT_EQ(w.txtMese[0]->text(), QStringLiteral("103,90"));
    QTest::keyClicks(w.txtMese[1], QStringLiteral("104,25"));
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(LeggiAnnoIndice(*db, 2, 1990)[0], double(103.9f));
    EXPECT_EQ(LeggiAnnoIndice(*db, 2, 1990)[2], 0.0);

    // Opened again, the user's 1990 can be corrected; the supplied 1996 cannot.
    AggIndiciISTAT c;
    c.intIndice = 2;
    c.show();
    ASSERT_TRUE(scegli(c, "1990"));
    EXPECT_FALSE(c.lblNuovoAnno->isVisibleTo(&c));
    EXPECT_EQ(c.txtMese[1]->text(), QStringLiteral("104,25"));
    EXPECT_FALSE(c.txtMese[1]->isReadOnly());
    ASSERT_TRUE(c.cmdMenu[0]->isEnabled());
    c.txtMese[1]->setFocus();
    c.txtMese[1]->selectAll();
    QTest::keyClicks(c.txtMese[1], QStringLiteral("104,2"));
    QTest::mouseClick(c.cmdMenu[0], Qt::LeftButton);
    EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
    EXPECT_DOUBLE_EQ(LeggiAnnoIndice(*db, 2, 1990)[1], double(104.2f));
    AggIndiciISTAT s;
    s.intIndice = 2;
    s.show();
    ASSERT_TRUE(scegli(s, "1996"));
    EXPECT_TRUE(s.txtMese[0]->isReadOnly());
    EXPECT_FALSE(s.cmdMenu[0]->isEnabled());
}

// A month is never registered empty or 0: a month the archive holds, one
// typed as 0 and one left empty before a later figure are refused with a
// message naming the month, the focus on it and nothing written.
TEST_F(FinestreTabelleTest, IndexEntryRefusesAMonthLeftEmptyOrZero)
{
    TempDir impostazioni;
    sys::setSettingsFile(impostazioni.file(QStringLiteral("impostazioni.ini")));
    carica({"IndiciCostoVita"});
    const int anno = AnniIndice(*db, 0).first();
    const auto fornito = LeggiAnnoIndice(*db, 0, anno);
    int pubblicati = 0;
    while (pubblicati < 12 && fornito[size_t(pubblicati)] > 0)
        ++pubblicati;
    ASSERT_TRUE(pubblicati >= 2 && pubblicati <= 9) << pubblicati;
    const QString nome = [&](int m) { return NomeMese(m + 1) + QLatin1Char(' ') + QString::number(anno); }(1);
    SpiaDialoghiTabelle spia;
    AggIndiciISTAT w;
    w.intIndice = 0;
    w.oggi = QDate(anno, pubblicati + 3, 1).addMonths(1).addDays(14); // the months typed below have ended
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cboAnno->setFocus();
    QTest::keyClicks(w.cboAnno, QString::number(anno));
    ASSERT_EQ(w.cboAnno->currentText(), QString::number(anno));
    QLineEdit *febbraio = w.txtMese[1];
    febbraio->setFocus();
    QTest::keyClick(febbraio, Qt::Key_End);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(febbraio, Qt::Key_Backspace);
    ASSERT_EQ(febbraio->text(), QString());
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi.last(), QStringLiteral("L'indice di ") + nome + QStringLiteral(" (") +
                                        TestoMeseIndice(fornito[1]) +
                                        QStringLiteral(") è fornito con il programma: non può essere cancellato"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), febbraio);
    QTest::keyClicks(febbraio, QStringLiteral("0"));
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.last(), QStringLiteral("L'indice di ") + nome +
                                        QStringLiteral(" non può essere 0: un mese non ancora pubblicato si lascia vuoto"));
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, anno), fornito);

    // The figure back, and the month after the next one typed: the gap is named.
    febbraio->selectAll();
    QTest::keyClicks(febbraio, TestoMeseIndice(fornito[1]));
    QTest::keyClicks(w.txtMese[pubblicati + 1], QStringLiteral("130,1"));
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.last(), QStringLiteral("Manca l'indice di ") + NomeMese(pubblicati + 1) +
                                        QLatin1Char(' ') + QString::number(anno) +
                                        QStringLiteral(": possono restare vuoti solo i mesi dopo l'ultimo pubblicato"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtMese[pubblicati]);
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, anno), fornito);
    QTest::keyClicks(w.txtMese[pubblicati], QStringLiteral("130"));
    const int messaggi = int(spia.messaggi.size());
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.size(), messaggi) << qPrintable(spia.messaggi.last());
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(LeggiAnnoIndice(*db, 0, anno)[size_t(pubblicati + 1)], double(130.1f));
    // Two more months entered by hand: the data date moves to the end of the second.
    const QDate fine(anno, pubblicati + 2, QDate(anno, pubblicati + 2, 1).daysInMonth());
    EXPECT_EQ(DataAggiornamentoIndici(), fine.toString(QStringLiteral("dd-MM-yyyy")));
    sys::setSettingsFile(QString());
}

// A slip is taken back. With the supplied cost of living up to August 2026,
// on 15-12-2026: the year list ends with 2026; September to November typed
// are saved and the data date goes to 30-11-2026; December, not yet ended,
// is refused; November cleared (after a Yes) takes the date back to
// 31-10-2026; a January 2027 an earlier release let in is found at the top
// of the list and goes with its year.
TEST_F(FinestreTabelleTest, IndexEntryTakesBackASlip)
{
    TempDir impostazioni;
    sys::setSettingsFile(impostazioni.file(QStringLiteral("impostazioni.ini")));
    carica({"IndiciCostoVita"});
    const int anno = AnniIndice(*db, 0).first();
    const auto fornito = LeggiAnnoIndice(*db, 0, anno);
    int pubblicati = 0;
    while (pubblicati < 12 && fornito[size_t(pubblicati)] > 0)
        ++pubblicati;
    ASSERT_LE(pubblicati, 8) << "the supplied year leaves no three months to enter";
    const auto fine = [anno](int mese) {
        return QDate(anno, mese, QDate(anno, mese, 1).daysInMonth()).toString(QStringLiteral("dd-MM-yyyy"));
    };
    const QDate oggi = QDate(anno, pubblicati + 4, 15); // the three months after the supplied have ended
    SpiaDialoghiTabelle spia;
    const auto apri = [&](AggIndiciISTAT &w) {
        w.intIndice = 0;
        w.oggi = oggi;
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.cboAnno->setFocus();
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(w.cboAnno, QString::number(anno));
        EXPECT_EQ(w.cboAnno->currentText(), QString::number(anno));
    };
    {
        AggIndiciISTAT w;
        apri(w);
        EXPECT_EQ(w.cboAnno->itemText(0), QString::number(oggi.year()));
        for (int m = pubblicati; m < pubblicati + 3; ++m) {
            w.txtMese[m]->setFocus();
            QTest::keyClicks(w.txtMese[m], QStringLiteral("130,%1").arg(m - pubblicati + 1));
        }
        QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 3));
    }
    AggIndiciISTAT w;
    apri(w);
    QLineEdit *corrente = w.txtMese[pubblicati + 3];
    corrente->setFocus();
    QTest::keyClicks(corrente, QStringLiteral("130,4"));
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi.last(), QStringLiteral("L'indice di ") + NomeMese(pubblicati + 4) + QLatin1Char(' ') +
                                        QString::number(anno) +
                                        QStringLiteral(" non può essere registrato: il mese non è ancora finito"));
    EXPECT_EQ(QApplication::focusWidget(), corrente);
    corrente->clear();
    // The user's last month cleared: asked first, and No keeps it.
    QLineEdit *ultimo = w.txtMese[pubblicati + 2];
    ultimo->clear();
    const QString domanda = QStringLiteral("Cancellare l'indice di ") + NomeMese(pubblicati + 3) + QLatin1Char(' ') +
                            QString::number(anno) + QStringLiteral(" (130,30)?");
    spia.risposta = QMessageBox::No;
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.last(), domanda);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FLOAT_EQ(float(LeggiAnnoIndice(*db, 0, anno)[size_t(pubblicati + 2)]), 130.3f);
    spia.risposta = QMessageBox::Yes;
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.last(), domanda);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(LeggiAnnoIndice(*db, 0, anno)[size_t(pubblicati + 2)], 0.0);
    EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 2));

    // A January of the next year already stored, as an earlier release let
    // it be: the window offers at once to clear it; kept, it opens on its
    // year, listed first, and the figure cleared goes with its year.
    db->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, "
                               "OTT, NOV, DIC) VALUES (?, 104.3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"),
                {Variant::integer(anno + 1)});
    const QString offerta = QStringLiteral("L'archivio contiene l'indice di Gennaio %1 (104,30), registrato prima "
                                           "che il mese finisse: un indice si pubblica solo dopo il suo mese.\n"
                                           "Cancellarlo?")
                                .arg(anno + 1);
    spia.risposta = QMessageBox::No;
    AggIndiciISTAT s;
    s.intIndice = 0;
    s.oggi = oggi;
    s.show();
    EXPECT_EQ(spia.messaggi.last(), offerta);
    EXPECT_EQ(spia.predefiniti.last(), QMessageBox::No);
    EXPECT_EQ(s.cboAnno->itemText(0), QString::number(anno + 1));
    EXPECT_EQ(s.cboAnno->currentText(), QString::number(anno + 1));
    EXPECT_EQ(s.txtMese[0]->text(), QStringLiteral("104,30"));
    spia.risposta = QMessageBox::Yes;
    s.txtMese[0]->clear();
    QTest::mouseClick(s.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.last(), QStringLiteral("Cancellare dall'archivio l'anno %1, con l'indice di Gennaio %1 "
                                                   "(104,30)?")
                                        .arg(anno + 1));
    EXPECT_FALSE(AnnoIndicePresente(*db, 0, anno + 1));
    EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 2));
    // Yes to the offer clears it at once.
    db->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, "
                               "OTT, NOV, DIC) VALUES (?, 104.3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"),
                {Variant::integer(anno + 1)});
    {
        AggIndiciISTAT y;
        y.intIndice = 0;
        y.oggi = oggi;
        y.show();
        EXPECT_EQ(spia.messaggi.last(), offerta);
        EXPECT_FALSE(AnnoIndicePresente(*db, 0, anno + 1));
        EXPECT_EQ(y.cboAnno->itemText(0), QString::number(oggi.year()));
        EXPECT_EQ(DataAggiornamentoIndici(), fine(pubblicati + 2));
    }

    // A series supplied empty offers the years up to today even after an
    // old one is saved.
    ASSERT_EQ(ScriviAnnoIndice(*db, 6, 1995, {100.0}, oggi), Esito::Ok);
    AggIndiciISTAT b;
    b.intIndice = 6;
    b.oggi = oggi;
    b.show();
    EXPECT_EQ(b.cboAnno->itemText(0), QString::number(oggi.year()));
    EXPECT_EQ(b.cboAnno->itemText(b.cboAnno->count() - 1), QStringLiteral("1981"));
    sys::setSettingsFile(QString());
}

// The scala mobile, supplied empty, takes its years up to 1997 and says why
// it ends there.
TEST_F(FinestreTabelleTest, ScalaMobileEntryTakesItsYearsUpTo1997)
{
    SpiaDialoghiTabelle spia;
    AggIndiciISTAT w;
    w.intIndice = 1;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento indice ISTAT - Scala mobile"));
    EXPECT_EQ(w.cboAnno->itemText(0), QStringLiteral("1997"));
    EXPECT_EQ(w.cboAnno->itemText(w.cboAnno->count() - 1), QStringLiteral("1957"));
    EXPECT_TRUE(w.lblNota->isVisibleTo(&w));
    EXPECT_TRUE(w.lblNota->text().contains(QStringLiteral("legge 27 dicembre 1997 n. 449")));
    EXPECT_TRUE(w.lblNota->text().endsWith(QStringLiteral("si inseriscono gli anni dal 1957 al 1997.")));
    w.cboAnno->setFocus();
    QTest::keyClicks(w.cboAnno, QStringLiteral("1985"));
    ASSERT_EQ(w.cboAnno->currentText(), QStringLiteral("1985"));
    w.txtMese[0]->setFocus();
    QTest::keyClicks(w.txtMese[0], QStringLiteral("98,5"));
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join(QLatin1Char('|')));
    EXPECT_EQ(AnniIndice(*db, 1), QList<int>{1985});
    // The cost of living shows no such note.
    AggIndiciISTAT f;
    f.intIndice = 0;
    f.show();
    EXPECT_FALSE(f.lblNota->isVisibleTo(&f));
}

TEST_F(FinestreTabelleTest, UsuryListKeepsSuppliedRows)
{
    carica({"CategorieOperazioni", "Tas_Usura"});
    SpiaDialoghiTabelle spia;
    spia.risposta = QMessageBox::Yes;
    AggTassoUsura w(nullptr, false);
    w.show();
    ASSERT_EQ(w.grdUsura->rowCount(), righeCsv(QStringLiteral("Tas_Usura")));
    w.grdUsura->selectRow(0);
    w.Cancella();
    EXPECT_EQ(spia.messaggi, QStringList{"Non è possibile cancellare questo tasso"});
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura;")),
              righeCsv(QStringLiteral("Tas_Usura")));

    AggTassoUsura v(nullptr, true);
    v.show();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Visualizzazione Tasso di usura"));
    EXPECT_EQ(v.grdUsura->rowCount(), w.grdUsura->rowCount());
    EXPECT_EQ(v.cmdMenu[2], nullptr);

    // A new user row through the entry dialog.
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggUsura *>(&d);
        if (!a)
            return 0;
        a->show();
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Inserimento tasso usura"));
        EXPECT_TRUE(a->optCategorie.value(0) && a->optCategorie[0]->isChecked());
        a->Registra();
        EXPECT_EQ(spia.messaggi.last(), QStringLiteral("E' necessario indicare la data iniziale"));
        a->txtDal->setText(QStringLiteral("01-01-2099"));
        a->txtAl->setText(QStringLiteral("31-03-2099"));
        a->txtImportoMinimo->setText(QStringLiteral("1.234.567,89"));
        a->txtImportoMassimo->setText(QStringLiteral("2.345.678,91"));
        a->txtTasso->setText(QStringLiteral("7,5"));
        a->txtTassoSoglia->setText(QStringLiteral("13,375"));
        a->OffriCategorie();
        auto *quinto = a->findChild<QRadioButton *>(QStringLiteral("optCategorie6"));
        EXPECT_TRUE(quinto);
        if (quinto)
            quinto->setChecked(true);
        a->Registra();
        return int(a->result());
    };
    w.Nuovo();
    EXPECT_EQ(w.grdUsura->rowCount(), righeCsv(QStringLiteral("Tas_Usura")) + 1);
    const int r = w.grdUsura->rowCount() - 1;
    EXPECT_EQ(w.grdUsura->Testo(r, UsuraCategoria),
              QStringLiteral("Prestiti contro cessione del quinto dello stipendio"));
    EXPECT_EQ(w.grdUsura->Testo(r, UsuraFascia), QStringLiteral("da €. 1.234.567,89 a €. 2.345.678,91"));
    EXPECT_TRUE(w.grdUsura->RigaUtente(r));
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT ImportoMinimo, ImportoMassimo FROM Tas_Usura WHERE TassoAuto = False;"),
        dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(rs->Fields(0).toDouble(), 1234567.89); // to the cent
    EXPECT_DOUBLE_EQ(rs->Fields(1).toDouble(), 2345678.91);

    // Opened again for a change, the dialog shows the amounts as stored.
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggUsura *>(&d);
        if (!a)
            return 0;
        a->show();
        EXPECT_EQ(a->txtImportoMinimo->text(), QStringLiteral("1.234.567,89"));
        EXPECT_EQ(a->txtImportoMassimo->text(), QStringLiteral("2.345.678,91"));
        return 0;
    };
    w.grdUsura->selectRow(r);
    w.Modifica();
}

// The entry dialog offers the categories in force at the quarter typed:
// the fourteen of today (revolving credit, the three leasing kinds...) for a
// quarter after September 2026, the pre-2010 ones for 2005; a choice the new
// period no longer has is dropped and "Registra" asks for one.
TEST_F(FinestreTabelleTest, UsuryEntryOffersTheCategoriesInForceAtTheQuarter)
{
    carica({"CategorieOperazioni"});
    SpiaDialoghiTabelle spia;
    AggUsura a;
    a.strStato = QStringLiteral("Nuovo");
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    const auto testi = [&] {
        QStringList t;
        for (QRadioButton *o : a.optCategorie)
            t << o->text();
        return t;
    };
    const auto periodo = [&](const char *dal, const char *al) {
        a.txtDal->setFocus();
        a.txtDal->selectAll();
        QTest::keyClicks(a.txtDal, QString::fromLatin1(dal));
        a.txtAl->setFocus(); // leaving the first date, as Tab does
        a.txtAl->selectAll();
        QTest::keyClicks(a.txtAl, QString::fromLatin1(al));
        QTest::keyClick(a.txtAl, Qt::Key_Tab);
    };
    // Blank dates: the categories of today, the first one chosen.
    ASSERT_EQ(a.optCategorie.size(), 14);
    EXPECT_TRUE(a.optCategorie[0]->isChecked());
    EXPECT_EQ(a.optCategorie[0]->text(), QStringLiteral("Conti correnti garantiti e non garantiti"));
    periodo("01102026", "31122026");
    EXPECT_EQ(a.txtAl->text(), QStringLiteral("31-12-2026"));
    ASSERT_EQ(a.optCategorie.size(), 14);
    for (const char *t : {"Scoperti senza affidamento", "Anticipi e sconti commerciali", "Crediti personali",
                          "Altri finanziamenti alle famiglie e alle imprese", "Leasing autoveicoli e aeronavali",
                          "Leasing immobiliare", "Leasing strumentale", "Credito finalizzato (all'acquisto rateale)",
                          "Credito revolving"})
        EXPECT_TRUE(testi().contains(QString::fromUtf8(t))) << t;
    auto *revolving = a.findChild<QRadioButton *>(QStringLiteral("optCategorie24"));
    ASSERT_TRUE(revolving);
    QTest::mouseClick(revolving, Qt::LeftButton, {}, QPoint(8, revolving->height() / 2));
    EXPECT_EQ(a.CategoriaScelta(), 24);

    // A quarter of 2005: the categories of then, the revolving credit gone
    // with the choice. Those of its first day only, while the end typed
    // before is still in 2026.
    a.txtDal->setFocus();
    a.txtDal->selectAll();
    QTest::keyClicks(a.txtDal, QStringLiteral("01012005"));
    QTest::keyClick(a.txtDal, Qt::Key_Tab);
    EXPECT_EQ(a.txtAl->text(), QStringLiteral("31-12-2026"));
    EXPECT_EQ(a.optCategorie.size(), 10);
    periodo("01012005", "31032005");
    EXPECT_EQ(a.optCategorie.size(), 10);
    EXPECT_FALSE(testi().contains(QStringLiteral("Credito revolving")));
    EXPECT_TRUE(testi().contains(QStringLiteral("Leasing")));
    EXPECT_EQ(a.CategoriaScelta(), -1);
    // A field entered selects its text once the focus has settled, as Tab leaves it.
    const auto scrivi = [](QLineEdit *campo, const QString &testo) {
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(campo, testo);
    };
    scrivi(a.txtImportoMassimo, QStringLiteral("5000"));
    scrivi(a.txtTasso, QStringLiteral("7,5"));
    scrivi(a.txtTassoSoglia, QStringLiteral("11,25"));
    EXPECT_EQ(a.txtImportoMassimo->text(), QStringLiteral("5000"));
    QTest::mouseClick(a.cmdMenu[0], Qt::LeftButton);
    EXPECT_EQ(spia.messaggi.value(0),
              QStringLiteral("E' necessario indicare una categoria di operazioni presente in archivio"));
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura;")), 0);

    // Back to the last quarter of 2026 with the revolving credit: written with its id.
    periodo("01102026", "31122026");
    revolving = a.findChild<QRadioButton *>(QStringLiteral("optCategorie24"));
    ASSERT_TRUE(revolving);
    QTest::mouseClick(revolving, Qt::LeftButton, {}, QPoint(8, revolving->height() / 2));
    spia.messaggi.clear();
    QTest::mouseClick(a.cmdMenu[0], Qt::LeftButton);
    EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join('|'));
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura WHERE IDCategoriaOperazione = 24 And "
                                   "PeriodoDal = #10/01/2026# And TassoAuto = False;")),
              1);
}

// A maturity is offered only where the supplied fixings have it in the month
// before the case's start. One no longer published says so with the last day
// the supplied fixings have it, the day the computation names for the months
// after it: whether it is offered or not, since a case that starts while it
// is still published runs past that day. Seven maturities end with the fixing
// of 01-10-2013 (the table holds only the first fixing of each month for
// them), 2 weeks, 2 and 9 months with that of 30-11-2018 (a Friday; the
// table goes on from 03-12-2018 without them). A start after the latest
// fixing (04-05-2026) looks at the month before that fixing.
TEST_F(FinestreTabelleTest, EuriborOptionsOfferOnlyTheMaturitiesPublishedBeforeTheStart)
{
    carica({"Tas_Euribor360"});
    AzzeraDatiPratica(false);
    const struct {
        const char *inizio;
        int scadenza;
        bool offerta;
        const char *testo;
    } casi[] = {
        {"15-06-2026", 4, false, "2 mesi (non più pubblicato dopo il 30-11-2018)"},
        {"15-06-2026", 11, false, "9 mesi (non più pubblicato dopo il 30-11-2018)"},
        {"15-06-2026", 6, false, "4 mesi (non più pubblicato dopo il 01-10-2013)"},
        {"15-06-2026", 8, true, "6 mesi"},
        {"15-06-2026", 3, true, "1 mese"},
        {"15-06-2015", 4, true, "2 mesi (non più pubblicato dopo il 30-11-2018)"},
        {"15-06-2015", 6, false, "4 mesi (non più pubblicato dopo il 01-10-2013)"},
        {"15-06-2012", 6, true, "4 mesi (non più pubblicato dopo il 01-10-2013)"},
        // Still published at the start, ended before the case does.
        {"01-01-2016", 1, true, "2 settimane (non più pubblicato dopo il 30-11-2018)"},
        {"01-01-2016", 4, true, "2 mesi (non più pubblicato dopo il 30-11-2018)"},
        {"01-01-2016", 11, true, "9 mesi (non più pubblicato dopo il 30-11-2018)"},
        {"01-01-2016", 0, true, "1 settimana"},
        {"01-01-2016", 14, true, "12 mesi"},
        // A start on the last day published, and the first month after it.
        {"30-11-2018", 4, true, "2 mesi (non più pubblicato dopo il 30-11-2018)"},
        {"01-01-2019", 4, false, "2 mesi (non più pubblicato dopo il 30-11-2018)"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.inizio) + " " + c.testo);
        RecordOpzioniEuribor opzioni;
        OpzioniTassoEuribor o(opzioni);
        o.dataInizio = d(c.inizio);
        o.show();
        EXPECT_EQ(o.cboTipoTasso->itemText(c.scadenza), QString::fromUtf8(c.testo));
        auto *modello = qobject_cast<QStandardItemModel *>(o.cboTipoTasso->model());
        ASSERT_TRUE(modello);
        EXPECT_EQ(modello->item(c.scadenza)->isEnabled(), c.offerta);
    }

    // A case of 2016 on "2 mesi" keeps it, marked in the list, and stores
    // the maturity without the mark.
    {
        RecordOpzioniEuribor opzioni;
        opzioni.Colonna = QStringLiteral("2 mesi");
        OpzioniTassoEuribor o(opzioni);
        o.dataInizio = d("01-01-2016");
        o.show();
        EXPECT_EQ(o.cboTipoTasso->currentIndex(), 4);
        // The mark is read whole in the closed box, not cut at "dopo".
        QCoreApplication::processEvents();
        EXPECT_GT(o.cboTipoTasso->width(),
                  o.cboTipoTasso->fontMetrics().horizontalAdvance(o.cboTipoTasso->currentText()));
        o.Conferma();
        EXPECT_EQ(opzioni.Colonna, QStringLiteral("2 mesi"));
    }

    // A case whose options say "2 mesi", started in June 2026: the options
    // propose "6 mesi", and confirming writes it.
    RecordOpzioniEuribor opzioni;
    opzioni.Colonna = QStringLiteral("2 mesi");
    OpzioniTassoEuribor o(opzioni);
    o.dataInizio = d("15-06-2026");
    o.show();
    EXPECT_EQ(o.cboTipoTasso->currentIndex(), 8);
    o.Conferma();
    EXPECT_EQ(opzioni.Colonna, QStringLiteral("6 mesi"));
}

TEST_F(FinestreTabelleTest, EuriborOptionsEditOneSideOnly)
{
    RecordOpzioniEuribor debitore;
    OpzioniTassoEuribor o(debitore);
    o.bEuriborDebitore = true;
    o.show();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Opzioni Tasso Euribor debitore"));
    EXPECT_EQ(o.cboTipoTasso->currentText(), QStringLiteral("6 mesi"));
    EXPECT_EQ(o.cboFrequenzaMovimento->currentText(), QStringLiteral("1° giorno di ogni mese"));
    EXPECT_TRUE(o.optGiorni[0]->isChecked());
    o.cboTipoTasso->setCurrentIndex(12);
    o.optGiorni[1]->setChecked(true);
    o.Conferma();
    EXPECT_EQ(debitore.Colonna, QStringLiteral("10 mesi"));
    EXPECT_EQ(debitore.Giorni, QStringLiteral("365"));

    RecordOpzioniEuribor creditore;
    OpzioniTassoEuribor c(creditore);
    c.show();
    c.cboTipoTasso->setCurrentIndex(0);
    QTest::keyClick(c.cboTipoTasso, Qt::Key_Escape);
    EXPECT_EQ(creditore, RecordOpzioniEuribor{}); // Esc leaves the record as it was
}

} // namespace

namespace
{

TEST_F(FinestreTabelleTest, KeysReachTheHandlersOnce)
{
    int preferenze = 0;
    QList<int> scelte;
    RegistraPreferenzeStampa([&](QWidget *) { ++preferenze; });
    RegistraSceltaTassiDaVisualizzare([&](int frame, QWidget *) { scelte << frame; });
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.grdTassi->setFocus();
    QTest::keyClick(w.grdTassi, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.grdTassi, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone
    QTest::keyClick(w.grdTassi, Qt::Key_S);
    EXPECT_EQ(preferenze, 1);
    QTest::keyClick(w.grdTassi, Qt::Key_F8);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(scelte, (QList<int>{1, 0}));
    RegistraPreferenzeStampa({});
    RegistraSceltaTassiDaVisualizzare({});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FinestreTabelleTest, OneMaintenanceWindowFollowsTheCodeAskedFor)
{
    carica({"Tas_Mora"});
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.ImpostaCodice(7);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento Tasso di mora ex art. 4 D.Lgs. 231/02"));
    EXPECT_EQ(w.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Mora")));
    w.ImpostaCodice(3);
    EXPECT_TRUE(w.grdTassi_Rend->isVisibleTo(&w));
    EXPECT_FALSE(w.grdTassi->isVisibleTo(&w));
}

TEST_F(FinestreTabelleTest, EuriborViewerOpensOnTheTabAskedAndCarriesTheActiveCell)
{
    carica({"Tas_Euribor360", "Tas_Euribor365"});
    VisualizzazioneEuribor v;
    v.intTab = 1;
    v.show();
    EXPECT_EQ(v.SftTabs1->currentIndex(), 1);
    EXPECT_EQ(v.cboAnno->currentText(), QString::number(QDate::currentDate().year()));
    v.cboAnno->setCurrentIndex(v.cboAnno->findText(QStringLiteral("2008")));
    const auto csv = LeggiCsv(DatiRiferimentoCsv(QStringLiteral("Tas_Euribor360")));
    int attese = 0;
    for (int i = 1; i < csv.size(); ++i)
        attese += csv[i][0].startsWith(QStringLiteral("2008-"));
    EXPECT_EQ(v.grdEuribor360->rowCount(), attese);
    v.SftTabs1->setCurrentIndex(0);
    v.grdEuribor360->setCurrentCell(39, 5);
    v.SftTabs1->setCurrentIndex(1);
    EXPECT_EQ(v.grdEuribor365->currentRow(), 39);
    EXPECT_EQ(v.grdEuribor365->currentColumn(), 5);
    EXPECT_EQ(v.cboAnno->itemText(0), QStringLiteral("1998"));
}

} // namespace

namespace
{

TEST_F(FinestreTabelleTest, MainWindowEntryPoints)
{
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(1000, 700);
    principale.show();
    ApriManutenzioneTassi(&principale, 0);
    ApriManutenzioneTassi(&principale, 1); // the same window, now on the reference rate
    ApriManutenzioneTassi(&principale, 8); // Euribor has no maintenance window
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *w = qobject_cast<AggTassi *>(area->subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intElemento, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Aggiornamento Tasso ufficiale di riferimento"));
    w->Chiudi();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    SpiaDialoghiTabelle spia;
    QStringList aperti;
    spia.altro = [&](QDialog &d) {
        aperti << d.objectName();
        if (auto *o = qobject_cast<OpzioniTassoEuribor *>(&d)) {
            o->show();
            o->cboTipoTasso->setCurrentIndex(-1);
            o->Conferma(); // no maturity chosen: stored empty, the case window stays on its question
        }
        return 0;
    };
    ApriVisTassoUsura(&principale, true);
    ApriSceltaTabelle(&principale, 0);
    RecordOpzioniEuribor opzioni;
    EXPECT_FALSE(ApriOpzioniEuribor(&principale, false, opzioni));
    EXPECT_EQ(aperti, (QStringList{"VisTassoUsura", "SceltaTassiDaVisualizzare", "OpzioniTassoEuribor"}));
}

} // namespace
