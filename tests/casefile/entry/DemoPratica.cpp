// A case window on a scratch case database, to look at it:
//   DemoPratica            a new case at step 0
//   DemoPratica passi      10,000 euro 2010-2020 walked to the creditor-rate step
//   DemoPratica famiglia   ... on to the list of rate families
//   DemoPratica capitalizzazione  ... on to the capitalisation step, quarterly to 31-12-2013
//   DemoPratica mora       ... the late-payment list, its +9 row chosen
//   DemoPratica viavia     a credit of value from 01-02-2023 to 30-11-2023 revalued
//                          monthly, a payment on 15-09-2023, computed
//   DemoPratica griglia    ... ended, on the movements tab with two movements
//   DemoPratica calcolo    ... computed, on the results tab
//   DemoPratica riaperta   ... ended, saved and opened again from the archive
//   DemoPratica bot        10,000 euro 2010-2020, greater damage on the BOT yields, at step 10
//   DemoPratica botfine    ... walked to the end
//   DemoPratica fisso      10,000 euro 2010-2020, "Tasso fisso" clicked at step 17
//   DemoPratica registrata 10,000 euro 2010-2020 walked to the end and saved
//   DemoPratica decorrenze 10,000 euro 2010-2020 at the legal rate, on the movements
//                          tab with a new sum on the eve of each change of the rate
//   DemoPratica libero     10,000 euro over 2020 at a free 6 %, ended, on the movements
//                          tab with no movement: the rows are typed on screen, and
//                          "Registra" saves them

#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "common/ui/Carattere.h"
#include "platform/dao/Database.h"
#include "platform/grid/SpreadGrid.h"
#include "startup/schema/Schema.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    ImpostaCarattereProgramma();
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;
    auto db = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    CaricaDatiRiferimento(*db);
    dbArchivio = db;
    bRete = false;
    AzzeraDatiPratica(false);
    PraticaCorrente.Numero = 12;
    PraticaCorrente.Anno = 2024;
    PraticaCorrente.ProgressivoPratica = 1;
    PraticaCorrente.Creditore = QStringLiteral("Rossi Mario");
    PraticaCorrente.Debitore = QStringLiteral("Bianchi S.r.l.");
    PraticaCorrente.Causale = QStringLiteral("Fornitura di merci");
    PraticaCorrente.Chiave = ChiavePratica(12, 2024, 1);

    if (modo == QLatin1String("registrata") || modo == QLatin1String("libero"))
        db->Execute(QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave, Creditore) "
                                   "VALUES (12, 2024, 1, ?, 'Rossi Mario');"),
                    {dao::Variant(PraticaCorrente.Chiave)});
    if (modo == QLatin1String("riaperta")) {
        db->Execute(QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave, Creditore) "
                                   "VALUES (12, 2024, 1, ?, 'Rossi Mario');"),
                    {dao::Variant(PraticaCorrente.Chiave)});
        DatiPratica nuova;
        nuova.strStato = QStringLiteral("Nuovo");
        nuova.strChiavePratica = PraticaCorrente.Chiave;
        if (!nuova.Carica())
            return 1;
        nuova.txtCapitale->setText(QStringLiteral("10.000,00"));
        nuova.Premi(1);
        nuova.Premi(1);
        nuova.txtDataInizio->setText(QStringLiteral("01-01-2010"));
        nuova.Premi(1);
        nuova.txtDataFine->setText(QStringLiteral("31-12-2020"));
        for (int i = 0; i < 40 && nuova.guida().g.intPassoCorrente < 35; ++i)
            nuova.Premi(1);
        nuova.Premi(7);
    }
    DatiPratica w;
    w.strStato = modo == QLatin1String("riaperta") ? QStringLiteral("Modifica") : QStringLiteral("Nuovo");
    w.strChiavePratica = PraticaCorrente.Chiave;
    if (!w.Carica())
        return 1;
    w.show();
    QTimer::singleShot(300, &w, [&] {
        if (modo.isEmpty() || modo == QLatin1String("riaperta"))
            return;
        if (modo == QLatin1String("libero")) {
            w.txtCapitale->setText(QStringLiteral("10.000,00"));
            w.Premi(1);
            w.Premi(1);
            w.txtDataInizio->setText(QStringLiteral("01-01-2020"));
            w.Premi(1);
            w.txtDataFine->setText(QStringLiteral("31-12-2020"));
            for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i) {
                if (w.guida().g.intPassoCorrente == 15)
                    w.opzioni[15][1]->click(); // "Altri tassi"
                if (w.guida().g.intPassoCorrente == 17) {
                    w.findChild<QListWidget *>(QStringLiteral("lstTasso0"))->setCurrentRow(17);
                    w.findChild<QLineEdit *>(QStringLiteral("txtTassoConvenzionale0"))
                        ->setText(QStringLiteral("6"));
                }
                w.Premi(1);
            }
            w.Premi(2);
            return;
        }
        if (modo == QLatin1String("viavia")) {
            w.txtCapitale->setText(QStringLiteral("10.000,00"));
            w.Premi(1);
            w.Premi(1);
            w.txtDataInizio->setText(QStringLiteral("01-02-2023"));
            w.Premi(1);
            w.txtDataFine->setText(QStringLiteral("30-11-2023"));
            w.Premi(1);
            w.opzioni[4][1]->click();
            for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i) {
                if (w.guida().g.intPassoCorrente == 14)
                    w.opzioni[14][1]->click();
                w.Premi(1);
            }
            w.Premi(2);
            SpreadGrid &g = *w.griglia();
            const QStringList r2{QStringLiteral("15-09-2023"),  QStringLiteral("Pagamento"),
                                 QStringLiteral("Euro"),        QStringLiteral("-1.000,00"),
                                 QStringLiteral("al Capitale"), QStringLiteral("5,000"),
                                 QStringLiteral("0,000"),       QStringLiteral("Acconto")};
            for (int c = 0; c < 8; ++c)
                g.setText(2, c + 1, r2[c]);
            w.Premi(11);
            return;
        }
        w.txtCapitale->setText(QStringLiteral("10.000,00"));
        w.Premi(1);
        w.Premi(1);
        w.txtDataInizio->setText(QStringLiteral("01-01-2010"));
        w.Premi(1);
        w.txtDataFine->setText(QStringLiteral("31-12-2020"));
        if (modo == QLatin1String("bot")) {
            for (int i = 0; i < 5 && w.guida().g.intPassoCorrente < 6; ++i)
                w.Premi(1);
            w.opzioni[6][3]->click();
            for (int i = 0; i < 5 && w.guida().g.intPassoCorrente < 9; ++i)
                w.Premi(1);
            return;
        }
        if (modo == QLatin1String("botfine")) {
            for (int i = 0; i < 5 && w.guida().g.intPassoCorrente < 6; ++i)
                w.Premi(1);
            w.opzioni[6][3]->click();
            for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i)
                w.Premi(1);
            return;
        }
        for (int i = 0; i < 5; ++i)
            w.Premi(1);
        if (modo == QLatin1String("passi"))
            return;
        if (modo == QLatin1String("capitalizzazione")) {
            for (int i = 0; i < 20 && w.guida().g.intPassoCorrente < 31; ++i)
                w.Premi(1);
            w.opzioni[31][1]->click();
            w.txtFineCapitalizzazione->setText(QStringLiteral("31-12-2013"));
            return;
        }
        if (modo == QLatin1String("mora")) {
            w.opzioni[15][2]->click();
            w.Premi(1);
            w.findChild<QListWidget *>(QStringLiteral("lstTasso0"))->setCurrentRow(1);
            return;
        }
        if (modo == QLatin1String("fisso")) {
            w.opzioni[15][1]->click();
            w.Premi(1);
            w.opzioni[16][1]->click();
            return;
        }
        if (modo == QLatin1String("registrata")) {
            for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i)
                w.Premi(1);
            w.Premi(7);
            return;
        }
        if (modo == QLatin1String("famiglia")) {
            w.opzioni[15][1]->click();
            w.Premi(1);
            w.Premi(1);
            return;
        }
        for (int i = 0; i < 10 && w.guida().g.intPassoCorrente < 35; ++i)
            w.Premi(1);
        w.Premi(2);
        SpreadGrid &g = *w.griglia();
        if (modo == QLatin1String("decorrenze")) {
            // The legal rate changes on 1 January of each of these years:
            // a sum of 31 December bears the new rate from the next day.
            const int anni[] = {2010, 2011, 2013, 2014, 2015, 2016, 2017, 2018, 2019};
            g.setMaxRows(2 + int(std::size(anni)) - 1);
            int r = 2;
            for (const int a : anni) {
                const QDate d(a, 12, 31);
                const QStringList riga{
                    d.toString(QStringLiteral("dd-MM-yyyy")), QStringLiteral("Nuovo capitale"),
                    QStringLiteral("Euro"), QStringLiteral("1.000,00"), QString(),
                    entry::TassoOfferto(w.guida().m, entry::TassiDellaPraticaCostruita(w.guida()), false, d), QStringLiteral("0,000"),
                    QStringLiteral("Fattura")};
                for (int c = 0; c < 8; ++c)
                    g.setText(r, c + 1, riga[c]);
                ++r;
            }
            // Back and forth: the tab rates its rows as the user finds them.
            w.CambiaScheda(0);
            w.CambiaScheda(1);
            return;
        }
        const QStringList r2{QStringLiteral("15-06-2012"),
                             QStringLiteral("Nuovo capitale"),
                             QStringLiteral("Euro"),
                             QStringLiteral("2.500,00"),
                             QString(),
                             QStringLiteral("2,500"),
                             QStringLiteral("0,000"),
                             QStringLiteral("Fattura n. 7")};
        const QStringList r3{QStringLiteral("30-09-2015"),   QStringLiteral("Pagamento"),
                             QStringLiteral("Euro"),         QStringLiteral("-1.000,00"),
                             QStringLiteral("ad Interessi"), QStringLiteral("0,500"),
                             QStringLiteral("0,000"),        QStringLiteral("Acconto")};
        g.setMaxRows(3);
        for (int c = 0; c < 8; ++c) {
            g.setText(2, c + 1, r2[c]);
            g.setText(3, c + 1, r3[c]);
        }
        if (modo == QLatin1String("calcolo"))
            w.Premi(11);
    });
    // VESTRO_DEMO_PNG=file: the window saved as a picture, then the demo ends
    // (where no screen grabber is installed).
    const QString png = qEnvironmentVariable("VESTRO_DEMO_PNG");
    if (!png.isEmpty())
        QTimer::singleShot(3000, &w, [&] {
            w.grab().save(png);
            app.quit();
        });
    return app.exec();
}
