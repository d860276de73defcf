#pragma once

// The movements grid of the case window as the user types into it: a new
// case walked through its steps to the movements tab, and keys that go to
// the widget with the focus, one at a time, Tab and Enter as pressed.

#include "FinestraPratica.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace griglia_test
{
namespace col
{
constexpr int Data = 1, Tipo = 2, Valuta = 3, Importo = 4, Imputazione = 5, TassoCred = 6, TassoDeb = 7,
              Causale = 8;
}

// Steps 15 to 25 of the creditor and debtor rate, set as the user clicks them.
using SceltaPasso = std::function<void(DatiPratica &, int passo)>;

class GrigliaInserimenti : public FinestraPratica
{
  protected:
    // A new case of `capitale` (10.000,00 unless given) from `inizio` to
    // `fine`, walked through its steps (`scelta` answers those it wants to)
    // to the movements tab; `uso` runs there, `w` being the window. False
    // when the window did not open or a fatal check failed.
    bool apri(const QString &inizio, const QString &fine, const SceltaPasso &scelta, const QString &capitale,
              const std::function<void()> &uso)
    {
        return apriPratica([&](DatiPratica &f) {
            w = &f;
            percorri(inizio, fine, scelta, capitale);
            if (!HasFatalFailure())
                uso();
            w = nullptr;
        });
    }
    bool apri(const QString &inizio, const QString &fine, const SceltaPasso &scelta,
              const std::function<void()> &uso)
    {
        return apri(inizio, fine, scelta, QStringLiteral("10.000,00"), uso);
    }
    bool apri(const QString &inizio, const QString &fine, const std::function<void()> &uso)
    {
        return apri(inizio, fine, {}, uso);
    }
    SpreadGrid &g() { return *w->griglia(); }

    // "Registra" and "C&hiudi": the case saved as the case list finds it.
    void registraEChiudi()
    {
        w->Premi(7);
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w->Premi(9);
    }
    // The case opened again from the case list, as the user finds it; `uso`
    // runs on it, `w` being the window.
    bool riapri(const std::function<void()> &uso)
    {
        dallElenco();
        return apriPratica(modifica(), [&](DatiPratica &f) {
            w = &f;
            dialoghi.testi.clear();
            uso();
            w = nullptr;
        });
    }

    // The user's keys: each to the widget that has the focus.
    QWidget *fuoco() { return QApplication::focusWidget() ? QApplication::focusWidget() : w; }
    void scrivi(const QString &testo)
    {
        for (QChar c : testo)
            QTest::keyClick(fuoco(), c.toLatin1());
    }
    void tasto(int k, int volte = 1)
    {
        for (int i = 0; i < volte; ++i) {
            QTest::keyClick(fuoco(), Qt::Key(k));
            QCoreApplication::processEvents(); // Enter ends an editing queued
        }
    }
    // A key as the keyboard gives it when it moves the cursor out of an open
    // cell: the release goes to the widget that has the focus by then (the
    // grid), where the window's rules for the released key run.
    void freccia(int k)
    {
        QTest::keyPress(fuoco(), Qt::Key(k));
        QCoreApplication::processEvents();
        QTest::keyRelease(fuoco(), Qt::Key(k));
        QCoreApplication::processEvents();
    }
    void clic(int r, int c)
    {
        const QRect rect = g().visualItemRect(g().item(r - 1, c - 1));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clicPulsante(const char *nome)
    {
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList riga(int r)
    {
        QStringList t;
        for (int c = col::Data; c <= col::Causale; ++c)
            t << g().text(r, c);
        return t;
    }

    DatiPratica *w = nullptr; // the window while it is open

  private:
    void percorri(const QString &inizio, const QString &fine, const SceltaPasso &scelta,
                  const QString &capitale)
    {
        PrimiPassi(*w, capitale, inizio, fine);
        for (int i = 0; i < 60 && w->guida().g.intPassoCorrente < 35; ++i) {
            const int prima = w->guida().g.intPassoCorrente;
            if (scelta)
                scelta(*w, prima);
            w->Premi(1);
            ASSERT_NE(w->guida().g.intPassoCorrente, prima)
                << "fermo al passo " << prima << ": "
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        }
        ASSERT_EQ(w->guida().g.intPassoCorrente, 35);
        w->Premi(2);
        ASSERT_EQ(w->schedaCorrente(), 1);
        dialoghi.testi.clear();
    }
};

// Variable "Convenzionale libero" rates, 5 % creditor and 12 % debtor: the
// rate cells of both sides are the user's.
inline void tassiLiberi(DatiPratica &w, int passo)
{
    const int base = passo >= 23 ? 8 : 0; // the debtor steps follow the creditor ones
    const int lato = passo >= 23 ? 1 : 0;
    if (passo == 15 + base)
        w.opzioni[size_t(passo)][1]->click(); // other rates
    if (passo == 16 + base)
        w.opzioni[size_t(passo)][0]->click(); // variable
    if (passo == 17 + base) {
        auto *lista = w.findChild<QListWidget *>(QStringLiteral("lstTasso%1").arg(lato));
        ASSERT_NE(lista, nullptr);
        lista->setCurrentRow(17);
        w.findChild<QLineEdit *>(QStringLiteral("txtTassoConvenzionale%1").arg(lato))
            ->setText(lato ? QStringLiteral("12") : QStringLiteral("5"));
    }
    if (passo == 22)
        w.opzioni[22][0]->click(); // a debtor rate applies
}
} // namespace griglia_test

using namespace griglia_test;
