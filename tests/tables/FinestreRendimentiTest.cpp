// The yields' maintenance window: the months a row would leave without a
// yield, the supplied yields replaced and brought back, the net computed.
#include "FixtureFinestreTabelle.h"

namespace
{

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
        for (const char *data : {"01-11-2026", "01-12-2026"}) {
            if (righe("Tassi_Originali_BOT", data) == 0) {
                ASSERT_EQ(InserisciRendimento(*db, 2, d(data), 3, 12.5, 2.625), Esito::Ok);
            }
        }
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

} // namespace
