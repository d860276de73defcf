// The case window with the windows of the other subsystems that it opens:
// "Visualizza i dati della pratica" opens the case summary, and the movement
// detail of a prime-rate case shows the note on the rate no longer published.

#include "FinestraPratica.h"

#include "casefile/management/finestre/Gestione.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "common/ui/msgform.h"

#include <QAbstractItemView>
#include "startup/avvio/StatoProgramma.h"

TEST_F(FinestraPratica, SummaryButtonAndPrimeRateNoteOfTheDetail)
{
    RegistraRisultatiPratica();
    // As the start-up wiring fills it.
    AgganciDatiPratica::riepilogoPratica = [](DatiPratica &f) {
        gestione::MostraRiepilogoDatiPratica(&f, VociRiepilogoPratica(f), bytArrotondamentoISTAT != 0);
    };
    // The prime rate of our own fixture: 5 % from 2003 (the supplied table is empty).
    db->Execute(QStringLiteral("INSERT INTO Tas_Prim (Data, Tasso, TassoAuto) VALUES (?, 5, True);"),
                {dao::Variant(QDate(2003, 1, 1))});
    QStringList finestre;
    QString riepilogo;
    dialoghi.altro = [&](QDialog &d) {
        finestre << d.objectName();
        if (auto *f = qobject_cast<msgform *>(&d)) // the prime-rate notice: "OK"
            f->pressed = 0;
        if (d.objectName() == QLatin1String("RiepilogoDatiPratica"))
            if (auto *grd = d.findChild<QAbstractItemView *>(QStringLiteral("grdDati")))
                for (int r = 0; r < grd->model()->rowCount(); ++r)
                    riepilogo += grd->model()->index(r, 1).data().toString() + QLatin1Char('|');
        return int(QDialog::Accepted);
    };

    DatiPratica w;
    w.strStato = QStringLiteral("Nuovo");
    ASSERT_TRUE(w.Carica());
    mostra(w);
    Utente u(w);
    u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012004"), QStringLiteral("30062005"));
    u.altriTassi(0);
    u.avanti();
    ASSERT_EQ(u.passo(), 17);
    u.lista(false)->setCurrentRow(8); // prime rate
    u.finoA(35);
    ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(finestre.contains(QStringLiteral("msgform")) || dialoghi.contiene(QStringLiteral("Dalla data")));

    w.cmdTab[1]->click();
    ASSERT_EQ(w.schedaCorrente(), 1);
    u.movimento(2, {QStringLiteral("01-03-2005"), QStringLiteral("Pagamento"), QStringLiteral("Euro"),
                    QStringLiteral("-1.000,00"), QStringLiteral("ad Interessi"), QStringLiteral("0,000"),
                    QStringLiteral("0,000"), QStringLiteral("Acconto")});
    w.cmdTab[2]->click();
    ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

    // The summary of the case's answers.
    auto *vedi = w.findChild<QPushButton *>(QStringLiteral("lblRiepilogoDati"));
    ASSERT_TRUE(vedi);
    vedi->click();
    EXPECT_TRUE(finestre.contains(QStringLiteral("RiepilogoDatiPratica")));
    EXPECT_TRUE(riepilogo.contains(QStringLiteral("Prime-rate"))) << riepilogo.toStdString();

    // The detail: the payment of 01-03-2005 carries the prime-rate note, the
    // last day of the prime rate (31-12-2004) does not.
    w.cmdTab[3]->click();
    ASSERT_EQ(w.schedaCorrente(), 3);
    SchedaDettaglio *dettaglio = SchedaDettaglioDi(w);
    ASSERT_TRUE(dettaglio);
    auto *nota = dettaglio->findChild<QLabel *>(QStringLiteral("Label4"));
    ASSERT_TRUE(nota);
    const QString testo = QStringLiteral("Dalla data del 1° gennaio 2005 il tasso prime-rate non è più rilevato");
    QCoreApplication::processEvents(); // the tab's widgets are shown by the event loop
    EXPECT_FALSE(nota->isVisibleTo(&w) && nota->text().startsWith(testo));
    w.cmdMenu_Nuovo[13]->click(); // next movement
    QCoreApplication::processEvents();
    EXPECT_TRUE(nota->isVisibleTo(&w));
    EXPECT_TRUE(nota->text().startsWith(testo)) << nota->text().toStdString();
}
