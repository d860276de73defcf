// Shows the case list on a small archive built in a scratch folder, for a
// look at the windows on a display; with the argument "testata" the header
// window of a case, with "informazioni" the dialog on the ISTAT rounding.

#include "casefile/management/ui/DatiTestataPratica.h"
#include "casefile/management/ui/Informazioni.h"
#include "casefile/management/ui/RisultatoRicerca.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimer>

// An argument that matches neither word falls through to the case list, as does no argument at
// all. Control then stays in the event loop until the windows close.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    QTemporaryDir dir;
    // The archive goes into a global because the windows below take no database in their
    // constructors. The tables must be created before the initial preferences are written to them.
    dbArchivio = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*dbArchivio);
    InserisciPreferenzeIniziali(*dbArchivio);
    bMemorizzaFinestre = false;
    const struct {
        int n, a, p;
        const char *cred, *deb, *caus;
    } casi[] = {{12, 2024, 1, "Rossi Mario", "Bianchi SpA", "Fattura n. 15 del 2023"},
                {12, 2024, 2, "Rossi Mario", "Verdi Srl", "Fattura n. 16 del 2023"},
                {3, 2025, 1, "Condominio Aurora", "Neri Luca", "Quote condominiali 2024"},
                {44, 2023, 1, "Banca Alfa", "Gamma Srl", "Saldo di conto corrente"}};
    for (const auto &c : casi) {
        // The key joins the number on seven digits, the year and the progressive on four: 12,
        // 2024, 2 gives 000001220240002. The day of the last change is n % 28 + 1, so it stays
        // between 1 and 28 and is valid in any month: 44 gives the 17th.
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, "
                           "Debitore, Causale, Euro, UltimaModifica) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "True, ?);"),
            {dao::Variant::integer(c.a), dao::Variant(c.n), dao::Variant::integer(c.p),
             dao::Variant(QStringLiteral("%1%2%3")
                              .arg(c.n, 7, 10, QLatin1Char('0'))
                              .arg(c.a)
                              .arg(c.p, 4, 10, QLatin1Char('0'))),
             dao::Variant(QString::fromUtf8(c.cred)), dao::Variant(QString::fromUtf8(c.deb)),
             dao::Variant(QString::fromUtf8(c.caus)),
             dao::Variant(QDateTime(QDate(c.a, 3, c.n % 28 + 1), QTime(9, 30)))});
    }
    QWidget *w = nullptr;
    // The count is tested first, so argv[1] is read only when it was given.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("informazioni")) {
        auto *d = new gestione::DialogoInformazioni(gestione::InformazioniCambioArrotondamentoCoefficienti());
        d->resize(620, 420);
        w = d;
    } else if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("testata")) {
        auto *t = new gestione::DatiTestataPratica;
        t->strStato = QStringLiteral("Modifica");
        // This key is the second row inserted above, case 12/2024 with progressive 2. State and
        // key are set before Carica, which takes no arguments.
        t->strChiavePratica = QStringLiteral("00000122024"
                                             "0002");
        t->Carica();
        t->resize(640, 360);
        w = t;
    } else {
        auto *l = new gestione::RisultatoRicerca;
        l->resize(1000, 480);
        l->Carica();
        w = l;
    }
    w->show();
    w->move(20, 20);
    return app.exec();
}
