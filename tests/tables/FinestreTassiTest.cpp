// The maintenance window of a table of rates: the rows supplied kept, the
// user's rows entered, changed and deleted by every key and button.
#include "FixtureFinestreTabelle.h"

#include <QClipboard>
#include <QGuiApplication>

namespace
{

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
        QTest::keyClicks(a->txtData, QStringLiteral("01072099"));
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
    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT Tasso, Chiave FROM Tas_Lega WHERE Data = #07/01/2099#;"),
                          dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields(0).toDouble(), 0.0);
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("UTENTE"));
}

// The legal-rate table, a new rate of 01-01-2027 typed "2.5." key by key:
// the last point is refused and said, and 2,50 % is registered, never the
// 25,00 % every case's legal interest after that date would read. "2.5."
// pasted is refused whole.
TEST_F(FinestreTabelleTest, ANewRateWithAPointTooManyIsRefusedInWords)
{
    const QString parole = QStringLiteral("Il numero inserito non è valido: qui non si separano le migliaia, e i "
                                          "decimali si separano una volta sola, con la virgola o con il punto");
    SpiaDialoghiTabelle spia;
    spia.risposta = QMessageBox::Yes; // a date before the user's rate of 01-01-2099 taken
    AggTassi w;
    w.intElemento = 0;
    w.show();
    QStringList digitato, incollato;
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        if (!a)
            return 0;
        a->show();
        QApplication::setActiveWindow(a);
        EXPECT_TRUE(QTest::qWaitForWindowActive(a));
        a->txtData->setFocus();
        a->txtData->setCursorPosition(0);
        QTest::keyClicks(a->txtData, QStringLiteral("01012027"));
        a->txtTasso->setFocus();
        QCoreApplication::processEvents();
        spia.messaggi.clear(); // the date's question, answered
        QGuiApplication::clipboard()->setText(QStringLiteral("2.5."));
        QTest::keyClick(a->txtTasso, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(a->txtTasso->text(), QString());
        incollato = spia.messaggi;
        spia.messaggi.clear();
        for (const char k : {'2', '.', '5', '.'}) {
            QTest::keyClick(a->txtTasso, k);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(a->txtTasso->text(), QStringLiteral("2.5"));
        digitato = spia.messaggi;
        QTest::mouseClick(a->cmdMenu[0], Qt::LeftButton);
        return int(a->result());
    };
    w.Nuovo();
    EXPECT_EQ(incollato, QStringList{parole});
    EXPECT_EQ(digitato, QStringList{parole});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Tasso FROM Tas_Lega WHERE Data = #01/01/2027#;"),
                                dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_DOUBLE_EQ(rs->Fields(0).toDouble(), 2.5);
    const int r = riga(w.grdTassi, QStringLiteral("01-01-2027"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(w.grdTassi->Testo(r, 1), QStringLiteral("2,50"));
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
        QTest::keyClicks(a->txtData, QStringLiteral("01072099"));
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
            QTest::keyClicks(a->txtData, QStringLiteral("01072099"));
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
                        {Variant(d("01-07-2099"))}),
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

} // namespace

// A date after the last one the computations reach (3011 for 2011) is
// refused by the rate and threshold entries as the case and the calculators
// refuse it: by leaving the box with Tab or Enter, and by "Registra" on a
// date never left; the box is emptied and keeps the focus, nothing is written.
TEST_F(FinestreTabelleTest, RateAndThresholdDatesAfterTheLastUsableAreRefused)
{
    carica({"CategorieOperazioni"});
    const QString avviso =
        QStringLiteral("La data 01-01-2100 è successiva al 31-12-2099, ultima data utilizzabile nei calcoli");
    enum class Strada { Tab, Invio, Registra, AltR };
    for (Strada strada : {Strada::Tab, Strada::Invio, Strada::Registra, Strada::AltR}) {
        SCOPED_TRACE(int(strada));
        const auto lascia = [strada](QLineEdit *data, QPushButton *registra) {
            switch (strada) {
            case Strada::Tab:
                QTest::keyClick(data, Qt::Key_Tab);
                break;
            case Strada::Invio:
                QTest::keyClick(data, Qt::Key_Return);
                break;
            case Strada::Registra:
                QTest::mouseClick(registra, Qt::LeftButton);
                break;
            case Strada::AltR: // "&Registra" without leaving the box
                QTest::keyClick(data, Qt::Key_R, Qt::AltModifier);
                QTest::qWait(300); // the button's press shows before it clicks
                break;
            }
        };
        {
            SpiaDialoghiTabelle spia;
            const long prima = righeLega();
            AggTasso a(nullptr, nullptr);
            a.show();
            QApplication::setActiveWindow(&a);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
            a.txtTasso->setText(QStringLiteral("1,5"));
            a.txtData->setFocus();
            a.txtData->setCursorPosition(0);
            QTest::keyClicks(a.txtData, QStringLiteral("01012100"));
            lascia(a.txtData, a.cmdMenu[0]);
            EXPECT_EQ(spia.messaggi, QStringList{avviso});
            EXPECT_EQ(QApplication::focusWidget(), a.txtData);
            EXPECT_TRUE(CampoDataVuoto(a.txtData)) << a.txtData->text().toStdString();
            EXPECT_TRUE(a.isVisible());
            EXPECT_EQ(righeLega(), prima);
        }
        {
            SpiaDialoghiTabelle spia;
            AggUsura a;
            a.show();
            QApplication::setActiveWindow(&a);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
            a.txtDal->setText(QStringLiteral("01-01-2099"));
            a.txtImportoMassimo->setText(QStringLiteral("5.000,00"));
            a.txtTasso->setText(QStringLiteral("7,5"));
            a.txtTassoSoglia->setText(QStringLiteral("11,25"));
            a.txtAl->setFocus();
            a.txtAl->setCursorPosition(0);
            QTest::keyClicks(a.txtAl, QStringLiteral("01012100"));
            lascia(a.txtAl, a.cmdMenu[0]);
            EXPECT_EQ(spia.messaggi, QStringList{avviso});
            EXPECT_EQ(QApplication::focusWidget(), a.txtAl);
            EXPECT_TRUE(CampoDataVuoto(a.txtAl)) << a.txtAl->text().toStdString();
            EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura;")), 0);
        }
    }
}
