// The entry of the indexes and of the scala mobile.
#include "FixtureFinestreTabelle.h"

#include <QClipboard>
#include <QGuiApplication>

namespace
{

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

// The index entry, "1.500.000,00" typed key by key into a month: each key
// that takes the figure past 999,99 or puts a point out of its place is
// refused and said, and the box holds what the keys before them made
// (1,50, shown as the user sees it), never the 150,00 of the figure with its
// points dropped. Pasted, the figure is refused whole and the box keeps
// 130,1, which is what is registered.
TEST_F(FinestreTabelleTest, IndexEntryRefusesAFigureWithItsPointsOutOfPlace)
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
    const QString grande = QStringLiteral("Il numero inserito è troppo grande: il massimo è 999,99");
    const QString fuori = QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le "
                                         "migliaia solo fra gruppi di tre cifre, come in 1.234.567,89");
    SpiaDialoghiTabelle spia;
    AggIndiciISTAT w;
    w.intIndice = 0;
    w.oggi = QDate(anno, pubblicati + 2, 1).addMonths(1).addDays(14); // the month typed below has ended
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cboAnno->setFocus();
    QTest::keyClicks(w.cboAnno, QString::number(anno));
    ASSERT_EQ(w.cboAnno->currentText(), QString::number(anno));
    QLineEdit *mese = w.txtMese[pubblicati];
    ASSERT_FALSE(mese->isReadOnly());
    mese->setFocus();
    QCoreApplication::processEvents();
    for (const char k : QByteArray("1.500.000,00")) {
        QTest::keyClick(mese, k);
        QCoreApplication::processEvents();
    }
    // 1.500 too large; 1.50. a point out of place; 1.500 three times; 1.50,
    // a comma after a group unfinished; 1.500 twice.
    EXPECT_EQ(spia.messaggi.join('|').toStdString(),
              QStringList({grande, fuori, grande, grande, grande, fuori, grande, grande}).join('|').toStdString());
    EXPECT_EQ(mese->text(), QStringLiteral("1.50"));
    QTest::keyClick(mese, Qt::Key_Tab);
    EXPECT_EQ(mese->text(), QStringLiteral("1,50"));
    // Pasted over 130,1: refused whole, said, the box as it was.
    mese->setFocus();
    mese->selectAll();
    QTest::keyClicks(mese, QStringLiteral("130,1"));
    mese->selectAll();
    spia.messaggi.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1.500.000,00"));
    QTest::keyClick(mese, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(spia.messaggi, QStringList{grande});
    EXPECT_EQ(mese->text(), QStringLiteral("130,1"));
    spia.messaggi.clear();
    QTest::mouseClick(w.cmdMenu[0], Qt::LeftButton);
    EXPECT_TRUE(spia.messaggi.isEmpty()) << qPrintable(spia.messaggi.join('|'));
    EXPECT_DOUBLE_EQ(LeggiAnnoIndice(*db, 0, anno)[size_t(pubblicati)], double(130.1f));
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

} // namespace
