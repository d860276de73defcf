// The count of a case's movements, 16-bit in the files of earlier releases:
// the start widens it to 32 bits, and a case that such a release stored past
// 32.767 movements (its count wrapped, 33.000 stored as -32.536) gets its
// count back; any other count stays the case's own word.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "platform/dao/Recordset.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"
#include "startup/upgrade/StrutturaPrecedente.h"

#include <QDate>
#include <gtest/gtest.h>

#include <optional>

using dao::Variant;
using prova::Forma;

namespace
{

QString chiave(int numero)
{
    return QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')) + QStringLiteral("20200001");
}

struct Caso {
    const char *cosa;
    const char *tabella;
    int numero;
    int chiave;                 // the case whose key it holds
    int movimenti;              // rows of ScalTot under that key (written once for the key)
    std::optional<int> stored;  // the 16-bit count the earlier release stored
    std::optional<qint64> dopo; // the count after the start
};

const Caso casi[] = {
    {"the first count past the limit, wrapped", "Dati", 1, 1, 32768, -32768, 32768},
    {"the limit itself", "Dati", 2, 2, 32767, 32767, 32767},
    {"a closed case, wrapped", "PraticheEsaurite", 3, 1, 0, -32768, 32768},
    {"a case short of movements", "Dati", 4, 4, 3, 7, 7},
    {"no count", "Dati", 5, 5, 2, std::nullopt, std::nullopt},
};

TEST(AllargaContoMovimenti, TheCountIsWidenedAndAWrappedCountGivenBack)
{
    TempDir dir;
    auto db = prova::creaArchivio(dir.file(QStringLiteral("VestroRiv.mdb")), Forma::ParzialeImporti);
    ASSERT_EQ(db->tableDef(QStringLiteral("Dati")).field(QStringLiteral("Movimenti")).type,
              dao::JetType::Integer);
    {
        dao::TransactionGuard tx(*db);
        for (const Caso &c : casi) {
            db->Execute(QStringLiteral(
                            "INSERT INTO %1 (Anno, Numero, ProgressivoPratica, Chiave, CapitaleE, PrecettoE, "
                            "Movimenti) VALUES (2020, ?, 1, ?, 1000, 1000, ?);")
                            .arg(QString::fromLatin1(c.tabella)),
                        {Variant(c.numero), Variant(chiave(c.chiave)),
                         c.stored ? Variant::integer(*c.stored) : Variant()});
            for (int m = 0; m < c.movimenti; ++m)
                db->Execute(
                    QStringLiteral("INSERT INTO ScalTot (Chiave, Data, AnticipoE, TassoAuto) VALUES (?, ?, "
                                   "-0.1, False);"),
                    {Variant(chiave(c.chiave)), Variant(QDate(2021, 12, 31))});
        }
        tx.commit();
    }

    AggiornaStrutturaArchivio(*db);

    for (const char *t : {"Dati", "PraticheEsaurite"})
        EXPECT_EQ(db->tableDef(QString::fromLatin1(t)).field(QStringLiteral("Movimenti")).type,
                  dao::JetType::Long)
            << t;
    const auto conto = [&](const Caso &c) {
        return prova::valore(*db, QStringLiteral("SELECT Movimenti FROM %1 WHERE Numero = %2;")
                                      .arg(QString::fromLatin1(c.tabella))
                                      .arg(c.numero));
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        const Variant v = conto(c);
        if (!c.dopo) {
            EXPECT_TRUE(v.isNull()) << prova::testoValore(v).toStdString();
            continue;
        }
        EXPECT_EQ(v.toLong(), *c.dopo);
    }
    // A count past the limit is kept: the next save stores it as it is.
    db->Execute(QStringLiteral("UPDATE Dati SET Movimenti = 40000 WHERE Numero = 1;"));
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT Movimenti FROM Dati WHERE Numero = 1;")).toLong(),
              40000);
}

// The rule alone, at its edges: only the count a 16-bit field made of the
// rows is given back.
TEST(AllargaContoMovimenti, OnlyTheCountA16BitFieldMadeOfTheRowsIsGivenBack)
{
    const struct {
        Variant conto;
        qint64 righe;
        qint64 atteso;
    } casi[] = {
        {Variant::integer(-32536), 33000, 33000}, {Variant::integer(-32768), 32768, 32768},
        {Variant::integer(32767), 32767, 32767},  {Variant::integer(32767), 98303, 98303},
        {Variant::integer(4464), 70000, 70000},   {Variant::integer(-32536), 32999, -32536},
        {Variant::integer(850), 832, 850},        {Variant(qint64(33000)), 33000, 33000},
        {Variant(qint64(33000)), 32999, 33000},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ContoMovimentiRiparato(c.conto, c.righe).toLong(), c.atteso)
            << prova::testoValore(c.conto).toStdString() << " " << c.righe;
    EXPECT_TRUE(ContoMovimentiRiparato(Variant(), 33000).isNull());
}

} // namespace
