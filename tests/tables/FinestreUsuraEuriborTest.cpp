// The usury thresholds' list and entry, and the Euribor options.
#include "FixtureFinestreTabelle.h"

namespace
{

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
    EXPECT_EQ(a.txtImportoMassimo->text(), QStringLiteral("5.000,00")); // shown in its form once left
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
    // The options speak of this program only: no note about other versions of it.
    for (QLabel *l : o.findChildren<QLabel *>())
        EXPECT_FALSE(l->text().contains(QStringLiteral("versione"))) << l->text().toStdString();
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
