// The rows of a case found by its key as the case window finds them: a case
// with its bands, its movements and its summary texts typed, computed,
// registered, opened again from the case list, computed and registered
// again. Every statement that looks rows up by the key searches the index
// of the key, never the whole table: on an archive of fifty thousand cases
// the lookups of a case stay as quick as on an archive of ten.

#include "FinestraPratica.h"
#include "casefile/entry/ui/Scaglioni.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlcipher/sqlite3.h>

namespace
{

// The tables whose rows a case's key finds.
const QStringList kTabelleDellaChiave = {QStringLiteral("Dati"), QStringLiteral("ScalTot"),
                                         QStringLiteral("Scaglioni"), QStringLiteral("RaccoltaInformazioni")};

// Every statement the program runs on a database while it is watched, as the
// engine was given it.
class IstruzioniEseguite
{
  public:
    explicit IstruzioniEseguite(dao::Database &db) : m_db(db)
    {
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &IstruzioniEseguite::traccia, this);
    }
    ~IstruzioniEseguite() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    QSet<QString> testi;

  private:
    static int traccia(unsigned, void *questo, void *istruzione, void *)
    {
        if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(istruzione)))
            static_cast<IstruzioniEseguite *>(questo)->testi.insert(QString::fromUtf8(sql));
        return 0;
    }
    dao::Database &m_db;
};

// The engine's plan of a statement: one line a step.
QStringList piano(dao::Database &db, const QString &istruzione)
{
    QStringList righe;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + istruzione).toUtf8().constData(), -1, &st,
                           nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(db.handle()))};
    while (sqlite3_step(st) == SQLITE_ROW)
        righe << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return righe;
}

// The band editor shown, so that its boxes take clicks and keys as they do
// for the user.
void mostraDialogo(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    (void)QTest::qWaitForWindowActive(&d);
}

void scriviInCasella(QLineEdit *box, const QString &testo)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : testo)
        QTest::keyClick(box, c.toLatin1());
}

class RicercaPerChiave : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        // The band editor that step 16 opens: one band, 5 % on any amount
        // over the whole case, typed and ended.
        dialoghi.altro = [](QDialog &d) {
            auto *s = qobject_cast<Scaglioni *>(&d);
            if (!s)
                return int(QDialog::Rejected);
            mostraDialogo(d);
            scriviInCasella(s->txtAl, QStringLiteral("31122021"));
            QTest::mouseClick(s->cmdSenzaMassimo[0], Qt::LeftButton);
            scriviInCasella(s->txtTasso[0], QStringLiteral("5"));
            QTest::mouseClick(s->cmdTermina, Qt::LeftButton);
            d.hide();
            return d.result();
        };
    }
    // The compute, then "Registra", as the user asks them.
    void calcolaERegistra(DatiPratica &w)
    {
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_NEAR(w.dblTotInt, 474.80, 1e-9);
        w.cmdMenu_Nuovo[7]->click();
        ASSERT_TRUE(w.findChild<QLabel *>(QStringLiteral("lblPraticaRegistrata"))->isVisibleTo(&w))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }
};

} // namespace

// 10.000,00 from 01-01-2021 to 31-12-2021 on the bands of the case (5 %), the
// first day counted, a payment of 1.000,00 to capital on 30-06-2021:
//   01-01..30-06  181 d on 10.000,00 at 5 % = 247,95
//   30-06..31-12  184 d on  9.000,00 at 5 % = 226,85
// 474,80 of interest.
TEST_F(RicercaPerChiave, EveryLookupOfACasesRowsByItsKeySearchesTheIndexOfTheKey)
{
    IstruzioniEseguite eseguite(*db);
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.altriTassi(2);
        u.avanti();
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w.cmdTab[1]->click();
        u.movimento(2, {QStringLiteral("30-06-2021"), QStringLiteral("Pagamento"), QStringLiteral("Euro"),
                        QStringLiteral("-1.000,00"), QStringLiteral("al Capitale"), QStringLiteral("5,000"),
                        QString(), QStringLiteral("Acconto")});
        calcolaERegistra(w);
    }));
    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w) { calcolaERegistra(w); }));

    const QRegularExpression perChiave(QStringLiteral("\"Chiave\"\\s*(=|IN\\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression scansione(QStringLiteral("^SCAN TABLE (\\S+)"));
    const QRegularExpression ricerca(QStringLiteral("^SEARCH TABLE (\\S+) .*USING (COVERING )?INDEX"));
    QSet<QString> cercate;
    int controllate = 0;
    for (const QString &istruzione : std::as_const(eseguite.testi)) {
        if (!perChiave.match(istruzione).hasMatch())
            continue;
        ++controllate;
        for (const QString &passo : piano(*db, istruzione)) {
            const QRegularExpressionMatch s = scansione.match(passo);
            EXPECT_FALSE(s.hasMatch() && kTabelleDellaChiave.contains(s.captured(1)))
                << istruzione.toStdString() << "\n  " << passo.toStdString();
            const QRegularExpressionMatch r = ricerca.match(passo);
            if (r.hasMatch())
                cercate << r.captured(1);
        }
    }
    EXPECT_GT(controllate, 0);
    // Each table of a case's rows was looked up by the key on these roads.
    for (const QString &tabella : kTabelleDellaChiave)
        EXPECT_TRUE(cercate.contains(tabella)) << tabella.toStdString();
}
