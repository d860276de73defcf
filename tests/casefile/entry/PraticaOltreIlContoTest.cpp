// A case of more movements than a 16-bit count holds goes the whole way
// through the case window: saved, opened again from the case list, computed
// and saved again, it keeps every movement, and its count says so.

#include "FinestraGriglia.h"

#include "casefile/record/MovimentiScal.h"
#include "casefile/record/SalvaPratica.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/globals/Globals.h"

#include <QElapsedTimer>

#include <cstring>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace
{

// The first count a 16-bit field cannot hold.
constexpr int kMovimenti = 32768;

// "Altri tassi", a fixed rate of 5 %.
void tassoFisso5(DatiPratica &w, int passo)
{
    if (passo == 15)
        w.opzioni[15][1]->click();
    if (passo == 16) {
        w.opzioni[16][1]->click();
        w.findChild<QLineEdit *>(QStringLiteral("txtTasso1_0"))->setText(QStringLiteral("5"));
    }
}

class PraticaOltreIlConto : public GrigliaInserimenti
{
  protected:
    long movimentiArchiviati()
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;"),
                                    dao::RecordsetType::Snapshot, {dao::Variant(PraticaCorrente.Chiave)});
        return long(rs->Fields(0).toLong());
    }
};

} // namespace

// 10.000,00 euro at a fixed 5 % from 01-01-2021 to 31-12-2021, the first day
// productive: 365 days of a 365-day year, 500,00 of interest. 32.768
// payments of 0,10 to the capital on the last day: 3.276,80 paid, 7.223,20
// due. Then one more row typed and one copied a month later, the 32.769th
// and 32.770th movements, and the case saved again.
TEST_F(PraticaOltreIlConto, ACaseOfMoreMovementsThanA16BitCountReopensComputesAndSavesWhole)
{
    QElapsedTimer tempo;
    tempo.start();
    ASSERT_TRUE(apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"), tassoFisso5, [&] {
        // The answers saved by the window; the movements by the program's
        // own save, as the window hands it the rows of its grid (32.768
        // rows typed key by key would take the test's whole time).
        w->Premi(7);
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        DatiSalvataggio dati;
        for (int k = 0; k < entry::NUMERO_RIGHE; ++k)
            dati.testiRiepilogo << TestoCompletoRiepilogo(w->guida().g.righe[size_t(k)].valore,
                                                          w->guida().g.righe[size_t(k)].tooltip);
        dati.righeMovimento.reserve(kMovimenti);
        for (int i = 0; i < kMovimenti; ++i)
            dati.righeMovimento << RigaMovimento{QStringLiteral("31-12-2021"),
                                                 testi_griglia::Pagamento,
                                                 testi_griglia::Euro,
                                                 QStringLiteral("-0,10"),
                                                 testi_griglia::AlCapitale,
                                                 QStringLiteral("5,000"),
                                                 QString(),
                                                 QStringLiteral("Acconto %1").arg(i + 1)};
        const EsitoSalvataggio e = SalvaPratica(dati);
        ASSERT_TRUE(e.salvata) << e.errore.toStdString();
        w->Premi(9);
    }));
    EXPECT_EQ(movimentiArchiviati(), kMovimenti);
    EXPECT_EQ(campo(QStringLiteral("Movimenti")).toLong(), kMovimenti);
    const qint64 salvata = tempo.restart();

    ASSERT_TRUE(riapri([&] {
        // Every movement in the grid, after the capital row.
        ASSERT_EQ(g().maxRows(), kMovimenti + 1);
        EXPECT_EQ(g().text(kMovimenti + 1, col::Causale), QStringLiteral("Acconto %1").arg(kMovimenti));
        EXPECT_EQ(PraticaCorrente.Movimenti, kMovimenti);
        w->Premi(11);
        ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_NEAR(w->dblTotInt, 500.00, 1e-9);
        EXPECT_NEAR(w->dblTotaleVersamentiEuro, -3276.80, 1e-6); // paid: negative
        const QString riepilogo = w->lblRiepilogoRisultati->text();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("7.223,20"))) << riepilogo.toStdString();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("Movimenti calcolati: %1").arg(kMovimenti + 1)))
            << riepilogo.toStdString();

        // One more row typed, in free entry after the last one; one more
        // copied a month later, in the facilitated entry.
        w->CambiaScheda(1);
        ASSERT_EQ(w->schedaCorrente(), 1);
        dialoghi.testi.clear();
        g().setActiveCell(kMovimenti + 1, col::Causale);
        tasto(Qt::Key_Down);
        ASSERT_EQ(g().maxRows(), kMovimenti + 2);
        g().setActiveCell(kMovimenti + 2, col::Data);
        scrivi(QStringLiteral("15112021"));
        tasto(Qt::Key_Tab, 3); // type, currency, amount
        scrivi(QStringLiteral("25"));
        tasto(Qt::Key_Tab, 4); // imputation, both rates, causale
        scrivi(QStringLiteral("Rata"));
        w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"))->click();
        tasto(Qt::Key_Down);
        ASSERT_EQ(g().maxRows(), kMovimenti + 3);
        EXPECT_EQ(riga(kMovimenti + 2), (QStringList{"15-11-2021", "Pagamento", "Euro", "-25,00",
                                                     "ad Interessi", "5,000", "", "Rata"}));
        EXPECT_EQ(g().text(kMovimenti + 3, col::Data), QStringLiteral("15-12-2021"));
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        registraEChiudi();
    }));
    EXPECT_EQ(movimentiArchiviati(), kMovimenti + 2);
    EXPECT_EQ(campo(QStringLiteral("Movimenti")).toLong(), kMovimenti + 2);
    std::printf("saved in %lld ms; reopened, computed, two rows added, saved again in %lld ms\n",
                static_cast<long long>(salvata), static_cast<long long>(tempo.elapsed()));
}

namespace
{

// The statement cannot read the causale of its rows: the grid cannot take
// the stored movements of a case opened again.
int negaCausaleDiScal(void *, int azione, const char *tabella, const char *colonna, const char *,
                      const char *)
{
    return azione == SQLITE_READ && tabella && colonna && std::strcmp(tabella, "Scal") == 0 &&
                   std::strcmp(colonna, "Causale") == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}

} // namespace

// A case opened again whose grid could not take its stored movements is
// neither computed nor saved: the words say why, and the stored movements
// stay as they were.
TEST_F(PraticaOltreIlConto, AGridThatDidNotTakeTheStoredMovementsIsNeverSavedOverThem)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"), tassoFisso5, [&] {
        QList<RigaMovimento> righe;
        for (int i = 0; i < 3; ++i)
            righe << RigaMovimento{QStringLiteral("31-12-2021"),
                                   testi_griglia::Pagamento,
                                   testi_griglia::Euro,
                                   QStringLiteral("-100,00"),
                                   testi_griglia::AlCapitale,
                                   QStringLiteral("5,000"),
                                   QString(),
                                   QStringLiteral("Acconto %1").arg(i + 1)};
        ScriviRigheMovimento(g(), righe, strSimboloEuro);
        registraEChiudi();
    }));
    ASSERT_EQ(movimentiArchiviati(), 3);

    sqlite3_set_authorizer(db->handle(), negaCausaleDiScal, nullptr);
    ASSERT_TRUE(riapri([&] {
        sqlite3_set_authorizer(db->handle(), nullptr, nullptr);
        ASSERT_EQ(g().maxRows(), 1); // the movements did not come
        w->Premi(11);
        EXPECT_FALSE(w->ultimoCalcoloRiuscito());
        w->Premi(7);
        EXPECT_TRUE(
            dialoghi.testi.join(QStringLiteral("|"))
                .contains(QStringLiteral(
                    "I movimenti registrati della pratica non si sono potuti caricare tutti nella griglia")))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        dialoghi.risposta = QMessageBox::No;
        w->Premi(9);
    }));
    sqlite3_set_authorizer(db->handle(), nullptr, nullptr);
    EXPECT_EQ(movimentiArchiviati(), 3);
    EXPECT_EQ(campo(QStringLiteral("Movimenti")).toLong(), 3);
}
