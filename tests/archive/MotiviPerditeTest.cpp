// The words of a table of a Windows program's copy that the reader found
// damaged: every line says what happened. A table every row of which was
// read says so, and is no loss (told after the verdict, never among what
// could not be restored); one whose page may hide rows past its list says
// that, never "0 pages cannot be read".

#include "archive/restore/CopiaSalvata.h"
#include "platform/jet/FormatoJet.h"

#include <gtest/gtest.h>

TEST(MotiviPerdite, UnaTabellaLettaPerInteroOConUnaPaginaCheNascondeRighe)
{
    struct Caso {
        const char *nome;
        QList<dao::LostRows> tratti;
        bool nullaPerso;
        const char *motivo;
    };
    const Caso casi[] = {
        {"nothing lost", {}, true, "la tabella Dati è danneggiata, ma le sue 12 righe si leggono tutte"},
        {"a stretch of no row", {dao::LostRows{QStringLiteral("Dati"), 4, 5, 0, {}}}, true,
         "la tabella Dati è danneggiata, ma le sue 12 righe si leggono tutte"},
        {"a page that may hide rows", {dao::LostRows{QStringLiteral("Dati"), 4, 5, -1, {}}}, false,
         "la tabella Dati è danneggiata: una sua pagina può nascondere righe oltre quelle che elenca, e queste non "
         "si possono leggere"},
        {"two such pages",
         {dao::LostRows{QStringLiteral("Dati"), 4, 5, -1, {}}, dao::LostRows{QStringLiteral("Dati"), 9, 10, 2, {}}},
         false,
         "la tabella Dati è danneggiata: 2 sue pagine possono nascondere righe oltre quelle che elencano, e queste "
         "non si possono leggere"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        jet::RigheIlleggibili r;
        r.tabella = QStringLiteral("Dati");
        r.totali = 12;
        r.dichiarate = 12;
        r.tratti = c.tratti;
        EXPECT_EQ(r.nullaPerso(), c.nullaPerso);
        EXPECT_FALSE(r.soloFuoriMappa());
        EXPECT_EQ(r.motivo(), QString::fromUtf8(c.motivo));
        EXPECT_EQ(archivio::TestoRigheIlleggibili(r), QString::fromUtf8(c.motivo));
        EXPECT_FALSE(r.motivo().contains(QStringLiteral(" 0 "))) << r.motivo().toStdString();
    }
}
