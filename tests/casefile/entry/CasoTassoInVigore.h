#pragma once

// The case window on an archive made as a new installation makes it, for
// the tests of the rate a movement row is offered and of the rates that
// follow a typed one: the rate families' answers, the roads by which a
// row is made, and the user's moves on the grid.

#include "CasoGuidato.h"

#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/core/TestoTasso.h"

namespace tasso_in_vigore
{

namespace cg = colonna_movimenti;

// Step 17: the families by their place in the list.
constexpr int FamigliaRitardo = 14, FamigliaDilazioni = 15, FamigliaMoraCartelle = 16, FamigliaLibera = 17;

// The answers of the creditor rate steps (15 to 21), step by step.
using Risposte = std::function<void(Utente &, DatiPratica &, int passo)>;

// A family whose rate comes from its table, "Standard", no floor.
inline Risposte Famiglia(int famiglia)
{
    return [=](Utente &u, DatiPratica &w, int p) {
        ScegliFamiglia(u, w, p, famiglia);
        if (p == 19)
            u.clic(19, 0); // "Standard"
        if (p == 21)
            u.scrivi(u.casella(QStringLiteral("txtTassoMin0")), QStringLiteral("0"));
    };
}

inline Risposte Libero(const QString &tasso)
{
    return [=](Utente &u, DatiPratica &w, int p) {
        ScegliFamiglia(u, w, p, FamigliaLibera);
        if (p == 17)
            u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), tasso);
    };
}

inline Risposte Legale()
{
    return [](Utente &u, DatiPratica &, int p) {
        if (p == 15)
            u.clic(15, 0);
    };
}

// How a row of the movements grid is made.
enum class Come {
    Tab,          // typed, Tab past the creditor rate, which is offered
    Clic,         // typed, the creditor rate cell clicked
    MaiuscTab,    // typed, the rate cells skipped by a click on the description, Shift+Tab back to the rate
    Digitato,     // typed, a rate typed in its creditor cell
    CopiaInvio,   // the facilitated entry's copy of the last row, Enter on its last cell
    CopiaGiu,     // the same by the Down arrow
    SopraOfferto, // typed, Tab to the creditor rate, which is offered, and `digitato` typed over it
};

struct Riga {
    Come come;
    const char *data;  // typed, or expected of a copy
    const char *tasso; // typed, or expected in the creditor cell
    const char *digitato = nullptr; // what SopraOfferto types over the offered rate
};

class TassoInVigore : public CasoSuNuovaInstallazione
{
  protected:
    bool apriCaso(const char *inizio, const char *fine, const Risposte &risposte,
                  const std::function<void()> &uso)
    {
        return apri(
            QStringLiteral("10000"), QString::fromLatin1(inizio), QString::fromLatin1(fine),
            [&](int p) { risposte(*u, *w, p); },
            [&] {
                ASSERT_EQ(u->passo(), 35) << errori().toStdString();
                uso();
            });
    }
    // The stored case opened again from the case list, `uso` run in it.
    bool riapri(const std::function<void()> &uso)
    {
        dallElenco();
        return apriPratica(modifica(), [&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            uso();
            u.reset();
            w = nullptr;
        });
    }
    SpreadGrid &g() { return *w->griglia(); }
    void attiva()
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // What the activation does (the focus to the tab's input) is done
        // before the user types.
        QCoreApplication::processEvents();
    }
    void maiuscTab()
    {
        QTest::keyClick(fuoco(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
    }
    // Row `r` made as `x` says, by keys and clicks.
    void movimento(int r, const Riga &x)
    {
        if (x.come == Come::CopiaInvio || x.come == Come::CopiaGiu) {
            copia(r, x);
            return;
        }
        attiva();
        if (::testing::Test::HasFatalFailure())
            return;
        const QString tasso = QString::fromLatin1(x.tasso);
        dataDellaRiga(r, QString::fromLatin1(x.data)); // on to the type, "Pagamento"
        if (::testing::Test::HasFatalFailure())
            return;
        tasto(Qt::Key_Tab, 2); // currency, amount
        scrivi(QStringLiteral("1000"));
        tasto(Qt::Key_Tab); // imputation, as the grid proposes it
        switch (x.come) {
        case Come::Tab:
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", Tab";
            tasto(Qt::Key_Tab, 2); // debtor rate, description
            break;
        case Come::Clic:
            clicCella(r, cg::TassoCred);
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", click";
            clicCella(r, cg::Causale);
            break;
        case Come::MaiuscTab:
            clicCella(r, cg::Causale);
            EXPECT_TRUE(g().text(r, cg::TassoCred).isEmpty());
            maiuscTab(); // debtor rate
            maiuscTab(); // creditor rate
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", Shift+Tab";
            clicCella(r, cg::Causale);
            break;
        case Come::Digitato:
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            ASSERT_FALSE(g().isCellLocked(r, cg::TassoCred));
            scrivi(tasso);
            tasto(Qt::Key_Tab, 2); // debtor rate, description
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso);
            break;
        case Come::SopraOfferto:
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            ASSERT_FALSE(g().isCellLocked(r, cg::TassoCred));
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", offered";
            scrivi(QString::fromLatin1(x.digitato));
            tasto(Qt::Key_Tab, 2); // debtor rate, description
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", typed over";
            break;
        default:
            break;
        }
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return); // on to the row's last cell
        EXPECT_EQ(g().text(r, cg::Importo), QStringLiteral("-1.000,00")) << errori().toStdString();
    }
    // The facilitated entry's copy of row `r` - 1 as row `r`.
    void copia(int r, const Riga &x)
    {
        attiva();
        if (::testing::Test::HasFatalFailure())
            return;
        auto *facilitato = w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"));
        if (!facilitato->isChecked()) {
            facilitato->click();
            for (QRadioButton *b : w->findChildren<QRadioButton *>())
                if (b->text() == periodo)
                    b->click();
        }
        // No empty row after the row copied: it is the grid's last.
        while (g().maxRows() > r - 1)
            g().setMaxRows(g().maxRows() - 1);
        g().setFocus();
        if (x.come == Come::CopiaGiu) {
            g().setActiveCell(r - 1, cg::Causale);
            clicCella(r - 1, cg::Causale);
            tasto(Qt::Key_Down);
        } else {
            g().setActiveCell(r - 1, g().columnCount());
            tasto(Qt::Key_Return);
        }
        ASSERT_EQ(g().maxRows(), r) << errori().toStdString();
        EXPECT_EQ(g().text(r, cg::Data), QString::fromLatin1(x.data));
        EXPECT_EQ(g().text(r, cg::TassoCred), QString::fromLatin1(x.tasso))
            << "row " << r << (x.come == Come::CopiaGiu ? ", Down" : ", Enter");
    }
    QStringList tassiGriglia()
    {
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click();
        QStringList t;
        for (int r = 2; r <= g().maxRows(); ++r)
            if (!g().text(r, cg::Data).trimmed().isEmpty())
                t << g().text(r, cg::TassoCred);
        return t;
    }
    QStringList tassiSalvati()
    {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT Tasso FROM ScalTot WHERE TassoAuto = False ORDER BY Data;"),
            dao::RecordsetType::Snapshot);
        QStringList t;
        for (; !rs->eof(); rs->MoveNext())
            t << TestoTassoPratica(rs->Fields(0).toDouble());
        return t;
    }
    void registra() { w->cmdMenu_Nuovo[7]->click(); }
    QString errori() const { return dialoghi.testi.join(QStringLiteral("|")); }
    bool detto(const QString &parte) const
    {
        for (const QString &t : dialoghi.testi)
            if (t.contains(parte))
                return true;
        return w && w->lblAvvisiCalcolo->text().contains(parte);
    }

    // The creditor rate of row `r` typed again over the one it bears.
    void ridigita(int r, const QString &tasso)
    {
        attiva();
        const QRect cella = g().visualItemRect(g().item(r - 1, cg::TassoCred - 1));
        QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, cella.center());
        QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
        scrivi(tasso);
        tasto(Qt::Key_Return);
    }
    // The date of row `r` typed over the one it bears.
    void sposta(int r, const QString &data)
    {
        attiva();
        g().setActiveCell(r, cg::Data);
        clicCella(r, cg::Data);
        scrivi(data);
        tasto(Qt::Key_Tab);
    }
    // The "Canc" button of row `r`, confirmed.
    void elimina(int r)
    {
        attiva();
        dialoghi.risposta = QMessageBox::Yes;
        clicCella(r, cg::Canc);
        QCoreApplication::processEvents();
    }
    // The answers of the rate steps `primo` to `ultimo` given again from the
    // summary's row, then "Avanti" to the end.
    void correggi(int primo, int ultimo, const Risposte &risposte)
    {
        w->cmdTab[0]->click();
        u->riga(primo);
        ASSERT_EQ(u->passo(), primo);
        for (int i = 0; i < 20 && u->passo() <= ultimo; ++i) {
            const int p = u->passo();
            risposte(*u, *w, p);
            u->avanti();
            ASSERT_NE(u->passo(), p) << errori().toStdString();
        }
        u->finoA(35);
        ASSERT_EQ(u->passo(), 35) << errori().toStdString();
    }

    QString periodo; // the facilitated entry's period, as its option reads
};

} // namespace tasso_in_vigore
