// Closing a case whose rate the user made his own, or gave back to the
// program, over the very figure its cell showed: closing asks about it as it
// asks about a changed figure, on every road that leaves the case, while a
// case only opened, looked at or computed (also one saved by an earlier
// release, whose rows did not record where their rates came from) closes at
// once. What the answer keeps is what the case opens with again. The case
// is that of TassoDigitatoTest.cpp: free 6 % on 10.000,00 over 2020,
// payments of 1.000,00 on 31-03 (7 typed), 30-06 and 30-09 (by Tab, offered
// 7,000); every rate shows 7,000 whatever the user does below, so only where
// a rate came from can differ.

#include "CasoTassoInVigore.h"

#include "platform/dao/Recordset.h"

using namespace tasso_in_vigore;

namespace
{

// How the stored case left the rate of 30-06.
enum class Salvato {
    Offerto,  // offered by the program after the 7 typed on 31-03
    Digitato, // typed over the offered figure by the user, and saved
    Vecchio,  // saved by an earlier release: no row recorded where its rates came from
};

// What the user does in the case opened again.
enum class Azione {
    Nulla,            // nothing: the case stays on its steps
    Movimenti,        // the movements tab looked at
    Calcolo,          // computed
    Ridigitato,       // 7 typed over the 7,000 of 30-06, the cell left with Enter
    RidigitatoAperto, // 7 typed over the 7,000 of 30-06, the cell still open
    Canc,             // "Canc" on the rate of 30-06
};

// The road that leaves the case.
enum class Via {
    Esc,         // Esc where the focus is
    EscDoppio,   // Esc twice: the first one takes back the typing of the open cell
    Chiudi,      // a click on "Chiudi"
    AltH,        // "Chiudi" by its key, Alt+H
    EscDaiPassi, // back to the guided steps (the first tab), then Esc
    Croce,       // the title bar's close box
};

class ChiusuraTassoDigitato : public TassoInVigore
{
  protected:
    // The case stored as `s` says, made by the user as the user makes it
    // from the case stored before; the earlier release's case is a stored
    // one with its record of the rates' origins taken away.
    void salva(Salvato s)
    {
        if (m_salvato == s)
            return;
        if (!m_salvato) {
            nuovaPraticaVuota();
            ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
                movimento(2, {Come::Digitato, "31032020", "7,000"});
                movimento(3, {Come::Tab, "30062020", "7,000"});
                movimento(4, {Come::Tab, "30092020", "7,000"});
                if (::testing::Test::HasFatalFailure())
                    return;
                registra();
                chiudiSenzaDomanda();
            }));
            m_salvato = Salvato::Offerto;
            if (s == Salvato::Offerto)
                return;
        }
        if (s == Salvato::Vecchio) {
            db->Execute(QStringLiteral("UPDATE ScalTot SET OrigineTassi = Null;"));
            ASSERT_EQ(origini(), 0);
        } else {
            ASSERT_TRUE(riapri([&] {
                w->cmdTab[1]->click();
                if (s == Salvato::Digitato)
                    ridigita(3, QStringLiteral("7"));
                else if (m_salvato == Salvato::Digitato)
                    canc(3);
                ASSERT_EQ(tassiGriglia(), QStringList({"7,000", "7,000", "7,000"}));
                registra();
                chiudiSenzaDomanda();
            }));
            ASSERT_EQ(origini(), 3);
        }
        m_salvato = s;
    }
    // Stored movements that recorded where their rates came from.
    int origini()
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM ScalTot WHERE TassoAuto = False And "
                                                   "OrigineTassi Is Not Null;"),
                                    dao::RecordsetType::Snapshot);
        return rs->Fields(0).toInt();
    }
    void chiudiSenzaDomanda()
    {
        dialoghi.testi.clear();
        w->cmdMenu_Nuovo[9]->click();
        EXPECT_FALSE(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")))
            << errori().toStdString();
        EXPECT_FALSE(w->isVisible());
    }
    // The creditor rates of the movements as the grid holds them, on
    // whatever tab is shown.
    QStringList tassiRighe()
    {
        QStringList t;
        for (int r = 2; r <= g().maxRows(); ++r)
            if (!g().text(r, cg::Data).trimmed().isEmpty())
                t << g().text(r, cg::TassoCred);
        return t;
    }
    // `tasso` typed over the rate of row `r`, the cell left open.
    void ridigitaAperto(int r, const QString &tasso)
    {
        attiva();
        const QRect cella = g().visualItemRect(g().item(r - 1, cg::TassoCred - 1));
        QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, cella.center());
        QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
        scrivi(tasso);
        ASSERT_TRUE(g().isEditing());
    }
    void canc(int r)
    {
        attiva();
        clicCella(r, cg::TassoCred);
        tasto(Qt::Key_Delete);
    }
    void esegui(Azione a)
    {
        if (a != Azione::Nulla)
            w->cmdTab[1]->click();
        switch (a) {
        case Azione::Nulla:
            ASSERT_EQ(w->schedaCorrente(), 0);
            break;
        case Azione::Movimenti:
            break;
        case Azione::Calcolo:
            // 7 % from 31-03 on: 149,59 + 159,68 + 146,61 + 131,55
            EXPECT_NEAR(calcola(), 587.43, 1e-9) << errori().toStdString();
            break;
        case Azione::Ridigitato:
            ridigita(3, QStringLiteral("7"));
            break;
        case Azione::RidigitatoAperto:
            ridigitaAperto(3, QStringLiteral("7"));
            break;
        case Azione::Canc:
            canc(3);
            break;
        }
    }
    // Leaves the case by road `v`: back once the window closed or asked.
    void esci(Via v)
    {
        switch (v) {
        case Via::EscDaiPassi:
            w->cmdTab[0]->click();
            ASSERT_EQ(w->schedaCorrente(), 0);
            tasto(Qt::Key_Escape);
            break;
        case Via::Esc:
            tasto(Qt::Key_Escape);
            break;
        case Via::EscDoppio:
            tasto(Qt::Key_Escape);
            ASSERT_FALSE(g().isEditing());
            ASSERT_TRUE(w->isVisible());
            tasto(Qt::Key_Escape);
            break;
        case Via::Chiudi:
            QTest::mouseClick(w->cmdMenu_Nuovo[9], Qt::LeftButton);
            break;
        case Via::Croce:
            w->close();
            break;
        case Via::AltH:
            QTest::keyClick(fuoco(), Qt::Key_H, Qt::AltModifier);
            // The button's key clicks it a moment later, once it has shown the press.
            for (int i = 0; i < 100 && w->isVisible() && dialoghi.testi.isEmpty(); ++i)
                QTest::qWait(10);
            break;
        }
        QCoreApplication::processEvents();
    }

    std::optional<Salvato> m_salvato;
};

} // namespace

// Each road that leaves the case, after what the user did in it: asked
// exactly when a rate became typed or offered by the user's doing. "No"
// keeps the window, so a case asked about is asked about again on each road
// in turn; a case not asked about closes on its road at once.
TEST_F(ChiusuraTassoDigitato, ClosingAsksAboutWhereTheUserMadeARateComeFromOnEveryRoad)
{
    struct Chiusura {
        const char *nome;
        Salvato salvato;
        Azione azione;
        QList<Via> vie;
        bool domanda; // "La pratica non è stata registrata" asked
    };
    const Chiusura chiusure[] = {
        {"offered, typed over",
         Salvato::Offerto,
         Azione::Ridigitato,
         {Via::Esc, Via::Chiudi, Via::AltH, Via::EscDaiPassi, Via::Croce},
         true},
        {"offered, typed over, Alt+H with the cell open",
         Salvato::Offerto,
         Azione::RidigitatoAperto,
         {Via::AltH},
         true},
        {"offered, opened only", Salvato::Offerto, Azione::Nulla, {Via::Esc}, false},
        {"offered, opened only, the close box", Salvato::Offerto, Azione::Nulla, {Via::Croce}, false},
        {"offered, the typing taken back by Esc",
         Salvato::Offerto,
         Azione::RidigitatoAperto,
         {Via::EscDoppio},
         false},
        {"offered, Canc offers it again", Salvato::Offerto, Azione::Canc, {Via::AltH}, false},
        {"older, opened only", Salvato::Vecchio, Azione::Nulla, {Via::Chiudi}, false},
        {"older, the movements looked at", Salvato::Vecchio, Azione::Movimenti, {Via::EscDaiPassi}, false},
        {"older, computed", Salvato::Vecchio, Azione::Calcolo, {Via::Esc}, false},
        {"older, the figure it was offered typed over",
         Salvato::Vecchio,
         Azione::Ridigitato,
         {Via::AltH, Via::EscDaiPassi},
         true},
        {"typed, Canc gives it back to the program",
         Salvato::Digitato,
         Azione::Canc,
         {Via::Chiudi, Via::Esc, Via::Croce},
         true},
        {"typed, typed again as it was", Salvato::Digitato, Azione::Ridigitato, {Via::Chiudi}, false},
    };
    for (const Chiusura &c : chiusure) {
        SCOPED_TRACE(c.nome);
        salva(c.salvato);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(riapri([&] {
            esegui(c.azione);
            if (::testing::Test::HasFatalFailure())
                return;
            // No figure differs from the stored ones, whatever was done.
            EXPECT_EQ(tassiRighe(), QStringList({"7,000", "7,000", "7,000"}));
            dialoghi.risposta = QMessageBox::No;
            for (const Via v : c.vie) {
                SCOPED_TRACE(int(v));
                dialoghi.testi.clear();
                esci(v);
                EXPECT_EQ(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")), c.domanda)
                    << errori().toStdString();
                EXPECT_FALSE(dialoghi.contiene(QStringLiteral("L'inserimento dei dati giuridici")));
                EXPECT_EQ(w->isVisible(), c.domanda);
                if (!w->isVisible())
                    return;
            }
            // "Sì" leaves the case as it was saved.
            dialoghi.risposta = QMessageBox::Yes;
            w->cmdMenu_Nuovo[9]->click();
            EXPECT_FALSE(w->isVisible());
        }));
    }
}

// What the answer to the question keeps of 7 typed over the 7,000 of 30-06
// (the question asks whether to leave the case unsaved): "No" keeps the
// window, and "Registra" there saves the rate as typed, in a case of this
// release or of an older one; "Sì" leaves the case as it was saved. Opened
// again, "Canc" on the 7 of 31-03, its source: a rate the user typed keeps
// its figure and the row after it follows it; an offered one follows the
// 6 % in force.
TEST_F(ChiusuraTassoDigitato, WhatTheAnswerKeepsIsWhatTheCaseOpensWith)
{
    struct Risposta {
        const char *nome;
        Salvato salvato;
        int risposta;
        QStringList tassi; // after "Canc" on the source, in the case opened again
    };
    const Risposta risposte[] = {
        {"offered: Yes", Salvato::Offerto, QMessageBox::Yes, {"6,000", "6,000", "6,000"}},
        {"offered: No, then Registra", Salvato::Offerto, QMessageBox::No, {"6,000", "7,000", "7,000"}},
        {"older: No, then Registra", Salvato::Vecchio, QMessageBox::No, {"6,000", "7,000", "7,000"}},
    };
    for (const Risposta &r : risposte) {
        SCOPED_TRACE(r.nome);
        salva(r.salvato);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(riapri([&] {
            esegui(Azione::Ridigitato);
            dialoghi.testi.clear();
            dialoghi.risposta = r.risposta;
            esci(Via::Esc);
            EXPECT_TRUE(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")))
                << errori().toStdString();
            if (r.risposta == QMessageBox::No) {
                ASSERT_TRUE(w->isVisible());
                registra();
                chiudiSenzaDomanda();
                m_salvato = Salvato::Digitato;
            }
            EXPECT_FALSE(w->isVisible());
        }));
        ASSERT_TRUE(riapri([&] {
            w->cmdTab[1]->click();
            canc(2);
            EXPECT_EQ(tassiGriglia(), r.tassi);
        }));
    }
}
