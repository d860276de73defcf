// The upgrade chain on files of every older shape: the layout it reaches, the
// values it carries over and fills, the clean-up and the fixed corrections.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "platform/dao/Recordset.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/DatiForniti.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using dao::Variant;
using prova::Forma;

namespace
{

// The upgrade functions tested here receive the database as an argument, so this fixture sets no
// global. Each test asks for an archive of the shape it needs, fills it in the old layout, runs
// the whole chain or a single step, and then compares structure, content or single values, often
// with a current-shape archive made beside it.
class Catena : public ::testing::Test
{
  protected:
    // All archives of one test share one directory. A test that needs a second one must pass
    // another name, or both would claim the same file.
    dao::DatabasePtr archivio(Forma forma, const QString &nome = QStringLiteral("VestroRiv.mdb"))
    {
        return prova::creaArchivio(dir.file(nome), forma);
    }

    // One case row with the fields every shape has.
    static void pratica(dao::Database &db, const QString &tabella, int numero, const Variant &capitale,
                        const Variant &precetto, const Variant &capitaleE, const Variant &precettoE)
    {
        // The key is the number padded to seven digits, then the year 2020 and the progressive 1
        // on four digits, the same values the INSERT writes. Number 7 gives "000000720200001".
        const QString chiave =
            QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')) + QStringLiteral("20200001");
        // The table name goes in through arg because a query parameter can stand for a value but
        // not for a table. Year and progressive are fixed, so the number alone tells the cases of
        // a test apart.
        db.Execute(
            QStringLiteral("INSERT INTO %1 (Anno, Numero, ProgressivoPratica, Chiave, Capitale, Precetto, "
                           "CapitaleE, PrecettoE) VALUES (2020, ?, 1, ?, ?, ?, ?, ?);")
                .arg(tabella),
            {Variant(numero), Variant(chiave), capitale, precetto, capitaleE, precettoE});
    }

    // Must build the same text as pratica does, since tests use it to attach child rows to a case
    // and to find them again.
    static QString chiave(int numero)
    {
        return QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')) + QStringLiteral("20200001");
    }

    static long conta(dao::Database &db, const QString &sql)
    {
        return static_cast<long>(prova::valore(db, sql).toLong());
    }

    // The database handles are locals of the test bodies, so they are gone before the fixture and
    // this directory are destroyed.
    TempDir dir;
};

// Passes an amount in single precision, so that the stored figure carries the error the upgrade
// has to remove: 774.69f is really 774.690002...
Variant sng(float v)
{
    return Variant::single(v);
}

// --- layout ------------------------------------------------------------------

TEST_F(Catena, ArchivioCorrenteAttraversaLaCatenaInvariato)
{
    auto db = archivio(Forma::Corrente);
    // Structure and content are taken apart because they have different expectations: the
    // structure must match at once, the content only after the new Preferenze row is removed.
    const QString struttura = prova::strutturaCompleta(*db);
    const QString contenuto = prova::contenuto(*db);

    AggiornaStrutturaArchivio(*db);

    EXPECT_TRUE(prova::stessaImmagine(struttura, prova::strutturaCompleta(*db)));
    // Only the default row of the empty Preferenze is new.
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM Preferenze;")), 1);
    // The first content text was taken with Preferenze empty, so the row the chain added has to go
    // before the two can be compared.
    db->Execute(QStringLiteral("DELETE * FROM Preferenze;"));
    EXPECT_TRUE(prova::stessaImmagine(contenuto, prova::contenuto(*db)));
}

TEST_F(Catena, ArchivioConDatiDiRiferimentoAttraversaLaCatenaInvariato)
{
    auto db = archivio(Forma::Corrente);
    CaricaDatiRiferimento(*db);
    // With its Preferenze row already in place the archive gives the chain nothing to add, so one
    // snapshot before and after is enough and no exception is needed.
    InserisciPreferenzeMancanti(*db);
    const QString prima = prova::istantanea(*db);

    AggiornaStrutturaArchivio(*db);

    EXPECT_TRUE(prova::stessaImmagine(prima, prova::istantanea(*db)));
}

// An archive written before a series or a rate table joined the catalogues
// lacks its table: the start creates it and fills it with the supplied rows,
// and the archive reads as one that always had it. Every table of the
// catalogues is taken away in turn, with its rows.
TEST_F(Catena, UnaTabellaDeiCataloghiMancanteVieneCreataConLeRigheFornite)
{
    auto db = archivio(Forma::Corrente);
    CaricaDatiRiferimento(*db);
    InserisciPreferenzeMancanti(*db);
    // Taken once, before the loop: each round must bring the archive back to this same image,
    // which is also the starting point of the next round.
    const QString intera = prova::istantanea(*db);

    const QStringList tabelle = TabelleIndiciArchivio() + TabelleTassiArchivio();
    // Guards the loop below. If the catalogues came back empty, or without these two tables, the
    // loop would prove little or nothing and still pass.
    ASSERT_TRUE(tabelle.contains(QStringLiteral("IndiciPrezziConsumoBolzano")));
    ASSERT_TRUE(tabelle.contains(QStringLiteral("Tas_Euribor365")));
    for (const QString &tabella : tabelle) {
        SCOPED_TRACE(tabella.toStdString());
        db->Execute(QStringLiteral("DROP TABLE [%1];").arg(tabella));
        // Makes sure the table is really gone; otherwise the checks after the upgrade would hold
        // without anything having been created.
        ASSERT_FALSE(EsisteTabella(*db, tabella));

        // The order matters: the layout is brought up to date first, then the missing supplied
        // rows are added. The image is compared only after both calls.
        AggiornaStrutturaArchivio(*db);
        AggiungiDatiFornitiMancanti(*db);

        EXPECT_TRUE(EsisteTabella(*db, tabella));
        EXPECT_TRUE(prova::stessaImmagine(intera, prova::istantanea(*db)));
    }
}

TEST_F(Catena, OgniFormaPrecedenteRaggiungeLaStrutturaCorrente)
{
    auto riferimento = archivio(Forma::Corrente, QStringLiteral("corrente.mdb"));
    // The expected layout comes from a freshly created archive and not from a written list, so
    // this test follows the schema when it changes.
    const QString attesa = prova::struttura(*riferimento);

    const struct {
        Forma forma;
        const char *nome;
    } forme[] = {
        {Forma::Originale, "originale.mdb"},
        {Forma::ScaglioniSenzaEuro, "scaglioni.mdb"},
        {Forma::ParzialeImporti, "parziale.mdb"},
    };
    for (const auto &f : forme) {
        SCOPED_TRACE(f.nome);
        auto db = archivio(f.forma, QString::fromLatin1(f.nome));
        ASSERT_NE(prova::struttura(*db), attesa); // the fixture is really older
        // One open and one closed case, the first with lire and euro amounts, the second in euro
        // alone, so that the steps run over real rows. Both sets of amounts are consistent, which
        // keeps the clean-up from removing the open case.
        pratica(*db, QStringLiteral("Dati"), 1, sng(1000000.f), sng(1200000.f), sng(516.46f), sng(619.75f));
        pratica(*db, QStringLiteral("PraticheEsaurite"), 2, sng(0.f), sng(0.f), sng(100.5f), sng(120.25f));

        AggiornaStrutturaArchivio(*db);
        EXPECT_TRUE(prova::stessaImmagine(attesa, prova::struttura(*db)));

        // A second start finds nothing to do.
        const QString dopoUna = prova::istantanea(*db);
        // The snapshot includes the rows, so a step that rounded, converted or inserted a second
        // time would show up here even with the layout unchanged.
        AggiornaStrutturaArchivio(*db);
        EXPECT_TRUE(prova::stessaImmagine(dopoUna, prova::istantanea(*db)));
    }
}

// An archive of an earlier release may hold two cases under one key: the
// start goes on, both cases stay as they are with their rows, and the key is
// left without its index until one of the two is changed; the next start
// then adds it, and from there no road writes a second case under one key.
TEST_F(Catena, DueCasiSottoUnaChiaveNonFermanoLAvvioENonSiPerdono)
{
    // Repeated on two older shapes; the number of the shape goes into the file name to keep the
    // two archives apart on disk.
    for (const Forma forma : {Forma::Originale, Forma::ParzialeImporti}) {
        auto db = archivio(forma, QStringLiteral("doppia-%1.mdb").arg(int(forma)));
        // Cases 3 and 4 are both written with the key of number 4, "000000420200001", which the
        // older layout accepts.
        for (const int numero : {3, 4})
            db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave) "
                                       "VALUES (2020, ?, 1, ?);"),
                        {Variant(numero), Variant(chiave(4))});
        // A movement hangs on the doubled key. Since it cannot be told which of the two cases it
        // belongs to, it has to survive along with both.
        db->Execute(QStringLiteral("INSERT INTO ScalTot (Chiave, Causale) VALUES (?, 'Acconto');"),
                    {Variant(chiave(4))});

        EXPECT_NO_THROW(AggiornaStrutturaArchivio(*db));
        EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM Dati WHERE Chiave = '%1';").arg(chiave(4))), 2);
        EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM ScalTot;")), 1);

        // Gives case 3 its own key. With the duplicate resolved, the next run of the chain can put
        // the index on the key.
        db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Numero = 3;"), {Variant(chiave(3))});
        AggiornaStrutturaArchivio(*db);
        try {
            db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Numero = 3;"), {Variant(chiave(4))}, true);
            // Reached only if the update went through, which would mean that the key still has no
            // unique index.
            ADD_FAILURE() << "a second case under one key was written";
        } catch (const dao::DaoError &e) {
            // The error number is checked so that a failure of another kind, such as a wrong field
            // name, does not pass for the refusal of a duplicate.
            EXPECT_EQ(e.number(), dao::err::DuplicateKey);
        }
        // The refused update must leave case 3 under its own key, so just case 4 is found here.
        EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM Dati WHERE Chiave = '%1';").arg(chiave(4))), 1);
    }
}

// Beyond names and types, every added or rebuilt field carries the display
// properties, defaults and zero-length setting of a new archive (positions
// aside: older files keep their own column order).
TEST_F(Catena, ProprietaDeiCampiComeInUnArchivioNuovo)
{
    auto riferimento = archivio(Forma::Corrente, QStringLiteral("corrente.mdb"));
    auto db = archivio(Forma::Originale);
    AggiornaStrutturaArchivio(*db);
    // Matches the position entry of a field in the structure text. It is removed from both sides,
    // since rebuilt and added columns may stand elsewhere in an upgraded table.
    const QRegularExpression posizione(QStringLiteral(" pos=\\d+"));
    EXPECT_TRUE(prova::stessaImmagine(prova::strutturaCompleta(*riferimento).remove(posizione),
                                      prova::strutturaCompleta(*db).remove(posizione)));
}

TEST_F(Catena, ChiusuraDiUnaPraticaCopiaOgniColonnaDopoLAggiornamento)
{
    auto db = archivio(Forma::Originale);
    pratica(*db, QStringLiteral("Dati"), 7, sng(0.f), sng(0.f), sng(250.f), sng(300.f));
    AggiornaStrutturaArchivio(*db);

    // Copying with SELECT * works only while both tables have the same columns. A field added to
    // Dati and not to PraticheEsaurite would break the closing of a case.
    db->Execute(
        QStringLiteral("INSERT INTO PraticheEsaurite SELECT * FROM Dati WHERE Numero = 7 And Anno = 2020 And "
                       "ProgressivoPratica = 1;"));
    // The copied row must also bring the values the upgrade filled in, not just fit the table.
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM PraticheEsaurite WHERE Rendistato = False And "
                                        "Rendimento_BOT = False And PrimoGiornoProduttivo = True;")),
              1);
}

// --- amounts and rate codes of the case rows ---------------------------------

TEST_F(Catena, ImportiPortatiAllaPrecisioneMostrata)
{
    auto db = archivio(Forma::Originale);
    // Amounts as an older release stored them, in single precision.
    pratica(*db, QStringLiteral("Dati"), 1, sng(1936270.f), sng(2500000.25f), sng(1000.f), sng(1291.14f));
    // Euro amounts whose single form lies just beside the typed figure, with both lire amounts at
    // 0, as in a case entered in euro.
    pratica(*db, QStringLiteral("Dati"), 2, sng(0.f), sng(0.f), sng(774.69f), sng(1.005f));
    // 1234.5 is exact in binary and so a true half: it tells rounding away from zero (1235) from
    // rounding to even (1234). At the size of 123456792 neighbouring singles are 8 apart, and the
    // stored figure must come through unchanged.
    pratica(*db, QStringLiteral("PraticheEsaurite"), 3, sng(1234.5f), sng(123456792.f), sng(2.675f),
            sng(903.8f));

    AggiornaStrutturaArchivio(*db);

    // Reads the amount back as a double. The checks below compare exactly, so the upgrade must
    // store the very figure as typed and not one that is merely close to it.
    const auto importo = [&](const QString &tabella, int numero, const char *campo) {
        return prova::valore(*db, QStringLiteral("SELECT %1 FROM %2 WHERE Numero = %3;")
                                      .arg(QString::fromLatin1(campo), tabella)
                                      .arg(numero))
            .toDouble();
    };
    // Lire to whole lire (2500000.25 shows as 2.500.000; 1234.5 as 1.235, half
    // away from zero), euro to cents as typed: the single 774.69 is
    // 774.690002..., 1.005 is 1.00499999... and shows as 1,01; 2.675 likewise 2,68.
    EXPECT_EQ(importo(QStringLiteral("Dati"), 1, "Capitale"), 1936270.0);
    EXPECT_EQ(importo(QStringLiteral("Dati"), 1, "Precetto"), 2500000.0);
    EXPECT_EQ(importo(QStringLiteral("Dati"), 1, "CapitaleE"), 1000.0);
    EXPECT_EQ(importo(QStringLiteral("Dati"), 1, "PrecettoE"), 1291.14);
    EXPECT_EQ(importo(QStringLiteral("Dati"), 2, "CapitaleE"), 774.69);
    EXPECT_EQ(importo(QStringLiteral("Dati"), 2, "PrecettoE"), 1.01);
    EXPECT_EQ(importo(QStringLiteral("PraticheEsaurite"), 3, "Capitale"), 1235.0);
    EXPECT_EQ(importo(QStringLiteral("PraticheEsaurite"), 3, "Precetto"), 123456792.0);
    EXPECT_EQ(importo(QStringLiteral("PraticheEsaurite"), 3, "CapitaleE"), 2.68);
    EXPECT_EQ(importo(QStringLiteral("PraticheEsaurite"), 3, "PrecettoE"), 903.8);
}

TEST_F(Catena, TassoFissoDiventaUnCodice)
{
    auto db = archivio(Forma::Originale);
    for (int n = 1; n <= 3; ++n)
        pratica(*db, QStringLiteral("Dati"), n, sng(1000.f), sng(1000.f), sng(0.f), sng(0.f));
    // The two flags are set to opposite values in cases 1 and 2, so a step that mixed up the two
    // fields would give swapped codes.
    db->Execute(
        QStringLiteral("UPDATE Dati SET TassoFisso = True, TassoFisso_Deb = False WHERE Numero = 1;"));
    db->Execute(
        QStringLiteral("UPDATE Dati SET TassoFisso = False, TassoFisso_Deb = True WHERE Numero = 2;"));
    db->Execute(QStringLiteral("UPDATE Dati SET TassoFisso = Null, TassoFisso_Deb = Null WHERE Numero = 3;"));
    pratica(*db, QStringLiteral("PraticheEsaurite"), 4, sng(1000.f), sng(1000.f), sng(0.f), sng(0.f));
    // No WHERE is needed, since case 4 is the one row in this table.
    db->Execute(QStringLiteral("UPDATE PraticheEsaurite SET TassoFisso = True, TassoFisso_Deb = True;"));

    // The step alone, so that the positions it sets are seen before later
    // steps insert fields ahead of them.
    TrasformaTassoFisso(*db);

    const auto codice = [&](const QString &tabella, int n, const char *campo) {
        // Compares the value as text, because a Null shows as "Null" there, while a plain
        // conversion to a number would not tell it from code 0.
        return prova::testoValore(prova::valore(*db, QStringLiteral("SELECT %1 FROM %2 WHERE Numero = %3;")
                                                         .arg(QString::fromLatin1(campo), tabella)
                                                         .arg(n)));
    };
    EXPECT_EQ(codice(QStringLiteral("Dati"), 1, "TassoFisso"), QStringLiteral("1"));
    EXPECT_EQ(codice(QStringLiteral("Dati"), 1, "TassoFisso_Deb"), QStringLiteral("0"));
    EXPECT_EQ(codice(QStringLiteral("Dati"), 2, "TassoFisso"), QStringLiteral("0"));
    EXPECT_EQ(codice(QStringLiteral("Dati"), 2, "TassoFisso_Deb"), QStringLiteral("1"));
    // A Yes/No field keeps no Null (the Null written above is stored as No),
    // so the third case reads the code of No.
    EXPECT_EQ(codice(QStringLiteral("Dati"), 3, "TassoFisso"), QStringLiteral("0"));
    EXPECT_EQ(codice(QStringLiteral("Dati"), 3, "TassoFisso_Deb"), QStringLiteral("0"));
    EXPECT_EQ(codice(QStringLiteral("PraticheEsaurite"), 4, "TassoFisso_Deb"), QStringLiteral("1"));
    const QString dopo = prova::istantanea(*db);
    TrasformaTassoFisso(*db); // a later start skips it
    EXPECT_TRUE(prova::stessaImmagine(dopo, prova::istantanea(*db)));

    for (const QString &tabella : {QStringLiteral("Dati"), QStringLiteral("PraticheEsaurite")}) {
        // The rebuild goes through a scratch column and a new field, which would normally end up
        // last. The positions 26 and 45 check that each rebuilt field went back to its place in
        // the table.
        for (const auto &[campo, posizione] :
             {std::pair{"TassoFisso", 26}, std::pair{"TassoFisso_Deb", 45}}) {
            SCOPED_TRACE((tabella + QLatin1Char('.') + QString::fromLatin1(campo)).toStdString());
            const dao::FieldDef f = db->tableDef(tabella).field(QString::fromLatin1(campo));
            EXPECT_EQ(f.type, dao::JetType::Byte);
            EXPECT_EQ(f.ordinalPosition, posizione);
            // The default of 0 gives a case written later without a code the same meaning as the
            // old No.
            EXPECT_EQ(f.defaultValue.toInt(), 0);
            EXPECT_EQ(db->fieldProperty(tabella, f.name, QStringLiteral("DecimalPlaces")).toInt(), 0);
            // The scratch column has to be gone at the end; one left behind is what marks a
            // rebuild that stopped halfway.
            EXPECT_FALSE(db->tableDef(tabella).hasField(QStringLiteral("tmp_") + f.name));
        }
    }
}

// An older release that stopped inside this rebuild left the codes in its
// scratch column: the chain finishes that rebuild instead of failing on the
// missing field or dropping the codes.
TEST_F(Catena, TassoFissoInterrottoDaUnaVersionePrecedente)
{
    auto db = archivio(Forma::Originale);
    // Case 1 has both flags set and case 2 has neither, so lost codes and wrongly filled ones can
    // both be seen afterwards.
    for (int n = 1; n <= 2; ++n)
        pratica(*db, QStringLiteral("Dati"), n, sng(1000.f), sng(1000.f), sng(0.f), sng(0.f));
    db->Execute(QStringLiteral("UPDATE Dati SET TassoFisso = True, TassoFisso_Deb = True WHERE Numero = 1;"));
    db->Execute(
        QStringLiteral("UPDATE Dati SET TassoFisso = False, TassoFisso_Deb = False WHERE Numero = 2;"));
    // TassoFisso: dropped after the copy into the scratch column.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_TassoFisso BYTE;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_TassoFisso = 1 WHERE TassoFisso = True;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_TassoFisso = 0 WHERE TassoFisso = False;"));
    // From here on the codes of TassoFisso exist in the scratch column alone, so dropping that
    // column as a leftover would lose them.
    db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN TassoFisso;"));
    // TassoFisso_Deb: added again as Byte, not yet filled.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_TassoFisso_Deb BYTE;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_TassoFisso_Deb = 1 WHERE TassoFisso_Deb = True;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_TassoFisso_Deb = 0 WHERE TassoFisso_Deb = False;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN TassoFisso_Deb;"));
    // The field is a Byte again but still empty. Its type alone therefore does not prove the
    // rebuild complete; the codes have to be taken from the scratch column that stands beside it.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN TassoFisso_Deb BYTE;"));

    AggiornaStrutturaArchivio(*db);

    // The count looks for a piece of text, so it relies on contenuto writing the two fields next
    // to each other, joined by a bar.
    EXPECT_EQ(prova::contenuto(*db, {QStringLiteral("Dati")})
                  .count(QStringLiteral("TassoFisso=1|TassoFisso_Deb=1")),
              1);
    EXPECT_EQ(prova::contenuto(*db, {QStringLiteral("Dati")})
                  .count(QStringLiteral("TassoFisso=0|TassoFisso_Deb=0")),
              1);
    const dao::TableDef t = db->tableDef(QStringLiteral("Dati"));
    EXPECT_EQ(t.field(QStringLiteral("TassoFisso")).type, dao::JetType::Byte);
    EXPECT_FALSE(t.hasField(QStringLiteral("tmp_TassoFisso")));
    EXPECT_FALSE(t.hasField(QStringLiteral("tmp_TassoFisso_Deb")));
    // Finishing an interrupted rebuild must lead to the same layout as a rebuild that ran through,
    // so the result is compared with a new archive.
    auto riferimento = archivio(Forma::Corrente, QStringLiteral("corrente.mdb"));
    EXPECT_TRUE(prova::stessaImmagine(prova::struttura(*riferimento), prova::struttura(*db)));
}

// In network mode the case database has no Scal: the step that adds the
// floor-rate markers passes it by and still serves ScalTot.
TEST_F(Catena, ArchivioDiReteSenzaScal)
{
    auto db = archivio(Forma::Originale);
    // An old archive stripped of both tables stands in for the case database of a network
    // installation.
    db->dropTable(QStringLiteral("Scal"));
    db->dropTable(QStringLiteral("Temp"));
    AggiornaStrutturaArchivio(*db);
    // The chain must not create the absent table either: skipping it means leaving it out, not
    // supplying it.
    EXPECT_FALSE(db->hasTable(QStringLiteral("Scal")));
    EXPECT_TRUE(db->tableDef(QStringLiteral("ScalTot")).hasField(QStringLiteral("TassoMinimo_Deb")));
}

TEST_F(Catena, FamigliaDelTassoDalVecchioCodice)
{
    EXPECT_EQ(CodiceFamigliaTassoVecchio(0), QStringLiteral("MORA7"));
    EXPECT_EQ(CodiceFamigliaTassoVecchio(6), QStringLiteral("EURIBOR"));
    EXPECT_EQ(CodiceFamigliaTassoVecchio(12), QStringLiteral("LIBERO"));
    // Code 255 gives an empty but non-null string and an unknown code such as 13 a null one. The
    // difference matters because the first is stored as zero-length text and the second as Null.
    EXPECT_TRUE(CodiceFamigliaTassoVecchio(255).isEmpty() && !CodiceFamigliaTassoVecchio(255).isNull());
    EXPECT_TRUE(CodiceFamigliaTassoVecchio(13).isNull());

    auto db = archivio(Forma::Originale);
    // Each line pairs two different old codes, so a value written to the wrong field of the two is
    // noticed. The last lines hold codes outside the known range, for example -1 and 100, which
    // must both end as Null.
    const struct {
        int vecchio;
        int vecchioDeb;
        const char *atteso; // as testoValore shows it
        const char *attesoDeb;
    } casi[] = {
        {0, 12, "\"MORA7\"", "\"LIBERO\""},
        {1, 2, "\"MORA9\"", "\"UFFI\""},
        {11, 10, "\"MORAPAGAMENTO\"", "\"DILAZIONI\""},
        {255, 7, "\"\"", "\"FONDIARIO\""},
        {13, 255, "Null", "\"\""},
        {-1, 100, "Null", "Null"},
    };
    int n = 0;
    for (const auto &c : casi) {
        // Cases are numbered from 1 in the order of the table, so case 4 is the line with 255 and
        // 7. The reading loop further down counts the same way.
        ++n;
        pratica(*db, QStringLiteral("Dati"), n, sng(1.f), sng(1.f), sng(0.f), sng(0.f));
        db->Execute(QStringLiteral(
                        "UPDATE Dati SET TassoDaUtilizzare = ?, TassoDaUtilizzare_Deb = ? WHERE Numero = ?;"),
                    {Variant(c.vecchio), Variant(c.vecchioDeb), Variant(n)});
    }
    // Gives the closed cases the same codes as the open ones, so both tables can be checked
    // against one list.
    db->Execute(QStringLiteral("INSERT INTO PraticheEsaurite SELECT * FROM Dati;"));

    // The step alone: each new field lands right after its source field.
    AggiungiFamigliaTasso(*db);
    for (const QString &tabella : {QStringLiteral("Dati"), QStringLiteral("PraticheEsaurite")}) {
        const dao::TableDef t = db->tableDef(tabella);
        // The position is checked relative to the source field, so the check does not depend on
        // how many columns stand before it.
        EXPECT_EQ(t.field(QStringLiteral("TassoDaUtilizzare_19_1_9")).ordinalPosition,
                  t.field(QStringLiteral("TassoDaUtilizzare")).ordinalPosition + 1);
        EXPECT_EQ(t.field(QStringLiteral("TassoDaUtilizzare_19_1_9_Deb")).ordinalPosition,
                  t.field(QStringLiteral("TassoDaUtilizzare_Deb")).ordinalPosition + 1);
    }
    // The whole chain now meets a table that already has the new fields; it must neither fail on
    // them nor change what the single step wrote.
    AggiornaStrutturaArchivio(*db);

    for (const QString &tabella : {QStringLiteral("Dati"), QStringLiteral("PraticheEsaurite")}) {
        n = 0;
        for (const auto &c : casi) {
            ++n;
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(tabella).arg(c.vecchio).toStdString());
            auto rs =
                db->OpenRecordset(QStringLiteral("SELECT TassoDaUtilizzare_19_1_9, "
                                                 "TassoDaUtilizzare_19_1_9_Deb FROM %1 WHERE Numero = %2;")
                                      .arg(tabella)
                                      .arg(n),
                                  dao::RecordsetType::Snapshot);
            EXPECT_EQ(prova::testoValore(rs->Fields(0)), QString::fromLatin1(c.atteso));
            EXPECT_EQ(prova::testoValore(rs->Fields(1)), QString::fromLatin1(c.attesoDeb));
        }
    }
    const dao::TableDef dati = db->tableDef(QStringLiteral("Dati"));
    EXPECT_EQ(dati.field(QStringLiteral("TassoDaUtilizzare_19_1_9")).size, 50);
    // Zero-length text must be allowed, or the empty string stored for code 255 would be refused.
    // In case 4 this is the "" expected above.
    EXPECT_TRUE(dati.field(QStringLiteral("TassoDaUtilizzare_19_1_9")).allowZeroLength);
}

TEST_F(Catena, CampiAggiuntiAllePraticheConIlLoroValore)
{
    auto db = archivio(Forma::Originale);
    pratica(*db, QStringLiteral("Dati"), 1, sng(1.f), sng(1.f), sng(0.f), sng(0.f));
    pratica(*db, QStringLiteral("PraticheEsaurite"), 2, sng(1.f), sng(1.f), sng(0.f), sng(0.f));

    AggiornaStrutturaArchivio(*db);

    for (const QString &tabella : {QStringLiteral("Dati"), QStringLiteral("PraticheEsaurite")}) {
        SCOPED_TRACE(tabella.toStdString());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(";"),
                                    dao::RecordsetType::Snapshot);
        // Stops here if the case is missing, because the field reads below need a current row.
        ASSERT_FALSE(rs->eof());
        // The defaults are not uniform: the two day-counting fields start as True in cases already
        // stored, while the options checked after them start as False.
        EXPECT_EQ(prova::testoValore(rs->Fields(QStringLiteral("PrimoGiornoProduttivo"))),
                  QStringLiteral("True"));
        EXPECT_EQ(prova::testoValore(rs->Fields(QStringLiteral("DecorrenzaGiornoSuccessivoCambio"))),
                  QStringLiteral("True"));
        EXPECT_EQ(prova::testoValore(rs->Fields(QStringLiteral("CalcoloTassoUsura"))),
                  QStringLiteral("False"));
        EXPECT_EQ(rs->Fields(QStringLiteral("TassoUsura")).toDouble(), 0.0);
        EXPECT_EQ(prova::testoValore(rs->Fields(QStringLiteral("Rendistato"))), QStringLiteral("False"));
        EXPECT_EQ(prova::testoValore(rs->Fields(QStringLiteral("Rendimento_BOT"))), QStringLiteral("False"));
        // A case of an earlier release was an omission, the only civil sanction it knew.
        EXPECT_EQ(prova::testoValore(rs->Fields(QStringLiteral("SanzioniEvasione"))), QStringLiteral("False"));

        // Format and decimal places are properties kept beside the field and not part of its type,
        // so they are read separately from the values.
        EXPECT_EQ(
            db->fieldProperty(tabella, QStringLiteral("PrimoGiornoProduttivo"), QStringLiteral("Format"))
                .toString(),
            QStringLiteral("Vero/Falso"));
        EXPECT_EQ(
            db->fieldProperty(tabella, QStringLiteral("TassoUsura"), QStringLiteral("DecimalPlaces")).toInt(),
            4);
    }
    // The yield tables came with their supplied months, as a new archive has them.
    auto nuovo = archivio(Forma::Corrente, QStringLiteral("nuovo.mdb"));
    for (const QString &t : {QStringLiteral("Rendistato"), QStringLiteral("Rendimento_BOT")}) {
        // CaricaDatiTabella returns how many rows it loaded into the new archive. That number is
        // the expectation for the upgraded one, so no row count is written here that a change in
        // the supplied data would break.
        const long fornite = CaricaDatiTabella(*nuovo, t);
        EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM ") + t + QStringLiteral(";")), fornite);
    }
}

TEST_F(Catena, MarcatoriDelTassoMinimo)
{
    auto db = archivio(Forma::Originale);
    // These rows are written before the markers exist, so what they hold afterwards comes from the
    // upgrade and not from the INSERT.
    db->Execute(
        QStringLiteral("INSERT INTO ScalTot (Tasso, Data, Chiave, TassoAuto) VALUES (5, #01/02/2003#, "
                       "\"000000120200001\", False);"));
    db->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data, Chiave, TassoAuto) VALUES (5, #01/02/2003#, "
                               "\"000000120200001\", False);"));

    AggiornaStrutturaArchivio(*db);

    // The comparison with False would not be met by a Null, so the count of 1 also shows that both
    // markers have a value.
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM ScalTot WHERE TassoMinimo = False And "
                                        "TassoMinimo_Deb = False;")),
              1);
    EXPECT_TRUE(db->tableDef(QStringLiteral("Scal")).hasField(QStringLiteral("TassoMinimo_Deb")));
    EXPECT_EQ(
        db->fieldProperty(QStringLiteral("ScalTot"), QStringLiteral("TassoMinimo"), QStringLiteral("Format"))
            .toString(),
        QStringLiteral("Vero/Falso"));
    // A statement row written later naming only some columns reads False.
    db->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data) VALUES (3, #01/03/2003#);"));
    // The row is picked by its rate of 3, which sets it apart from the older row with rate 5.
    EXPECT_EQ(prova::testoValore(
                  prova::valore(*db, QStringLiteral("SELECT TassoMinimo_Deb FROM Scal WHERE Tasso = 3;"))),
              QStringLiteral("False"));
}

// Where a movement's rates came from: added to the statement and the stored
// movements of an older archive, empty in every row already there (the grid
// rates such a row once by its figure), and filled by what is written later.
TEST_F(Catena, OrigineDeiTassiVuotaNeiMovimentiGiaRegistrati)
{
    auto db = archivio(Forma::Originale);
    for (const char *t : {"ScalTot", "Scal"}) {
        // Confirms that the old shape lacks the field; without this the test could pass on an
        // archive that had it from the start.
        ASSERT_FALSE(db->tableDef(QString::fromLatin1(t)).hasField(QStringLiteral("OrigineTassi")));
        // Dates between # signs are read month first, so this is 31 March 2020.
        db->Execute(QStringLiteral("INSERT INTO %1 (Tasso, Data, Chiave, TassoAuto) VALUES (7, #03/31/2020#, "
                                   "\"000000120200001\", False);")
                        .arg(QString::fromLatin1(t)));
    }

    AggiornaStrutturaArchivio(*db);

    for (const char *t : {"ScalTot", "Scal"}) {
        SCOPED_TRACE(t);
        // Null, and not 0, marks a row whose origin is unknown. A filled value would be taken for
        // a recorded origin.
        EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM %1 WHERE OrigineTassi Is Null;")
                                 .arg(QString::fromLatin1(t))),
                  1);
    }
    // The statement and the stored movements keep one shape: a save copies
    // every column.
    db->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data, TassoAuto, OrigineTassi) VALUES (6, "
                               "#06/30/2020#, False, 6);"));
    // The rate of 6 picks the row just written and leaves out the older one with 7. SELECT * also
    // requires that the two tables have received the same columns.
    db->Execute(QStringLiteral("INSERT INTO ScalTot SELECT * FROM Scal WHERE Tasso = 6;"));
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM ScalTot WHERE OrigineTassi = 6;")), 1);
}

// --- clean-up ------------------------------------------------------------------

TEST_F(Catena, PuliziaDellePraticheIncoerenti)
{
    auto db = archivio(Forma::Corrente);
    // An empty Variant, written to the table as Null, to tell an empty amount from one of 0.
    const Variant N;
    const struct {
        int numero;
        Variant capitale, precetto, capitaleE, precettoE;
        bool resta;
    } casi[] = {
        {1, 0.0, 0.0, 0.0, 0.0, false},                    // all four 0
        {2, 0.0, 1000.0, 0.52, 0.6, false},                // lire capital 0, lire gross positive
        {3, N, 1000.0, 0.52, 0.6, false},                  // lire capital empty
        {4, 1000.0, 0.0, 0.52, 0.6, false},                // lire gross 0
        {5, 1000.0, N, 0.52, 0.6, false},                  // lire gross empty
        {6, 0.0, 0.0, 0.0, 120.0, false},                  // euro capital 0, gross positive
        {7, 0.0, 0.0, N, 120.0, false},                    // euro capital empty
        {8, 0.0, 0.0, 100.0, 0.0, false},                  // euro gross 0
        {9, 0.0, 0.0, 100.0, N, false},                    // euro gross empty
        {10, 0.0, 0.0, 100.0, 120.0, true},                // entered in euro
        {11, 1936270.0, 2000000.0, 1000.0, 1032.91, true}, // entered in lire
        {12, N, N, N, N, true},                            // all four empty
    };
    for (const auto &c : casi) {
        pratica(*db, QStringLiteral("Dati"), c.numero, c.capitale, c.precetto, c.capitaleE, c.precettoE);
        // Each case gets one row in each of three child tables under its key, so removal can be
        // checked for the case and for what hangs on it.
        const Variant k(chiave(c.numero));
        db->Execute(
            QStringLiteral("INSERT INTO ScalTot (Chiave, Data, Anticipo) VALUES (?, #01/01/2020#, 10);"),
            {k});
        db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave) VALUES (?, ?);"),
                    {Variant(c.numero), k});
        db->Execute(QStringLiteral("INSERT INTO RaccoltaInformazioni VALUES (?, 0, \"x\");"), {k});
    }
    // A closed case is never touched.
    pratica(*db, QStringLiteral("PraticheEsaurite"), 1, 0.0, 0.0, 0.0, 0.0);

    // The step is called alone, on a current-shape archive, so no other step of the chain can have
    // a part in the result.
    EliminaPraticheIncoerenti(*db);

    for (const auto &c : casi) {
        SCOPED_TRACE(c.numero);
        const QString k = chiave(c.numero);
        const long attese = c.resta ? 1 : 0;
        EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM Dati WHERE Numero = %1;").arg(c.numero)),
                  attese);
        // The child rows must share the fate of their case: none left behind for a deleted one,
        // none lost for one that stays.
        for (const char *figlia : {"ScalTot", "Scaglioni", "RaccoltaInformazioni"})
            EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM %1 WHERE Chiave = \"%2\";")
                                     .arg(QString::fromLatin1(figlia), k)),
                      attese)
                << figlia;
    }
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM PraticheEsaurite;")), 1);
}

// --- Preferenze ------------------------------------------------------------------

TEST_F(Catena, RigaDellePreferenze)
{
    auto db = archivio(Forma::Originale);
    AggiornaStrutturaArchivio(*db);

    auto rs = db->OpenRecordset(QStringLiteral("Preferenze"), dao::RecordsetType::Snapshot);
    // An assertion and not an expectation, because the field reads below need the row. It also
    // rules out a second row of defaults.
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("€"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Risoluzione")).toString(), QStringLiteral("1024x768"));
    EXPECT_EQ(rs->Fields(QStringLiteral("UnitàBackup")).toString(), QStringLiteral("A:\\"));
    // The names are read as UTF-8 because MostraNovità has an accented letter; fromLatin1, used
    // for plain names elsewhere, would turn it into another field name.
    for (const char *f : {"AllineaPulsantiInAlto", "MostraNovità", "MostraCopyRight", "MemorizzaFinestre",
                          "UtilizzaWord", "MostraPulsantiAiuto", "InfoInsDatiGiuridiciUsura",
                          "InfoInsPagamentiUsura", "InfoCambioArrotondamentoCoefficienti"})
        EXPECT_TRUE(rs->Fields(QString::fromUtf8(f)).toBool()) << f;
    // The supplied value is 1, and the test on existing preferences uses 0 to tell a kept value
    // from a filled one.
    EXPECT_EQ(rs->Fields(QStringLiteral("ArrotondamentoISTAT")).toInt(), 1);
    EXPECT_EQ(db->tableDef(QStringLiteral("Preferenze")).field(QStringLiteral("ArrotondamentoISTAT")).type,
              dao::JetType::Byte);
}

TEST_F(Catena, PreferenzeEsistentiNonToccate)
{
    auto db = archivio(Forma::Corrente);
    // The three values all differ from the defaults the chain would write, so an overwritten field
    // cannot go unnoticed.
    db->Execute(
        QStringLiteral("INSERT INTO Preferenze (SimboloEuro, Risoluzione, ArrotondamentoISTAT) VALUES "
                       "(\"EUR\", \"800x600\", 0);"));
    AggiornaStrutturaArchivio(*db);
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM Preferenze;")), 1);
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT SimboloEuro FROM Preferenze;")).toString(),
              QStringLiteral("EUR"));
    // A stored 0 is a choice of the user and must not be treated as a missing value and replaced
    // by 1.
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT ArrotondamentoISTAT FROM Preferenze;")).toInt(), 0);
}

// --- bands -------------------------------------------------------------------------

TEST_F(Catena, LimitiInEuroDegliScaglioni)
{
    auto db = archivio(Forma::ScaglioniSenzaEuro);
    // The three rows cover the three ways a band is treated: "L" is converted from lire, "E" is
    // copied as it is, and a currency code that is neither leaves both euro limits Null.
    db->Execute(
        QStringLiteral("INSERT INTO Scaglioni (IDScaglione, ImportoMinimo, ImportoMassimo, Valuta) VALUES "
                       "(1, 1000000, 5000000, \"L\");"));
    db->Execute(
        QStringLiteral("INSERT INTO Scaglioni (IDScaglione, ImportoMinimo, ImportoMassimo, Valuta) VALUES "
                       "(2, 500.25, 2500, \"E\");"));
    db->Execute(
        QStringLiteral("INSERT INTO Scaglioni (IDScaglione, ImportoMinimo, ImportoMassimo, Valuta) VALUES "
                       "(3, 10, 20, \"X\");"));

    AggiornaStrutturaArchivio(*db);

    // Reads the limits as text so that a Null can be told from a limit of 0, which the numeric
    // reader below cannot do.
    const auto limiti = [&](int id) {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT ImportoMinimoE, ImportoMassimoE FROM Scaglioni WHERE IDScaglione = %1;")
                .arg(id),
            dao::RecordsetType::Snapshot);
        return std::pair{prova::testoValore(rs->Fields(0)), prova::testoValore(rs->Fields(1))};
    };
    const auto numero = [&](int id, const char *campo) {
        return prova::valore(*db, QStringLiteral("SELECT %1 FROM Scaglioni WHERE IDScaglione = %2;")
                                      .arg(QString::fromLatin1(campo))
                                      .arg(id))
            .toDouble();
    };
    // 1,000,000 / 1936.27 = 516.456899..., 5,000,000 / 1936.27 = 2582.284495...,
    // kept at the four decimals of a Currency column.
    EXPECT_EQ(numero(1, "ImportoMinimoE"), 516.4569);
    EXPECT_EQ(numero(1, "ImportoMassimoE"), 2582.2845);
    // A band already in euro takes its limits over without dividing: 500.25 stays 500.25.
    EXPECT_EQ(numero(2, "ImportoMinimoE"), 500.25);
    EXPECT_EQ(numero(2, "ImportoMassimoE"), 2500.0);
    EXPECT_EQ(limiti(3), std::pair(QStringLiteral("Null"), QStringLiteral("Null")));

    const dao::TableDef t = db->tableDef(QStringLiteral("Scaglioni"));
    // The new limits must stand at positions 7 and 8 and not simply at the end of the table.
    EXPECT_EQ(t.field(QStringLiteral("ImportoMinimoE")).ordinalPosition, 7);
    EXPECT_EQ(t.field(QStringLiteral("ImportoMassimoE")).ordinalPosition, 8);
    // Only the display is limited to two decimals. The stored limit keeps four, as 516.4569 above
    // shows.
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Scaglioni"), QStringLiteral("ImportoMinimoE"),
                                QStringLiteral("DecimalPlaces"))
                  .toInt(),
              2);
}

// --- reference tables ------------------------------------------------------------

TEST_F(Catena, CorrezioniDegliIndiciDeiPrezziAllaProduzione)
{
    auto db = archivio(Forma::Corrente);
    // The four years start with the same figures, so any difference afterwards comes from the
    // corrections: 1982 is renumbered 1992, 2010 is removed, 2009 loses its GEN figure and 2008
    // serves as the untouched control.
    for (int anno : {1982, 2008, 2009, 2010})
        db->Execute(
            QStringLiteral("INSERT INTO IndiciPrezziProduzione (Anno, GEN, FEB) VALUES (?, 101.5, 102.5);"),
            {Variant(anno)});

    AggiornaStrutturaArchivio(*db);
    // The corrections run at each start, so a second run must find nothing left to correct and
    // must not disturb the renumbered year.
    AggiornaStrutturaArchivio(*db);

    // Four rows less the one for 2010 leave 1992, 2008 and 2009.
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM IndiciPrezziProduzione;")), 3);
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM IndiciPrezziProduzione WHERE Anno = 1992;")),
              1);
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM IndiciPrezziProduzione WHERE Anno = 1982;")),
              0);
    EXPECT_EQ(conta(*db, QStringLiteral("SELECT Count(*) FROM IndiciPrezziProduzione WHERE Anno = 2010;")),
              0);
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT GEN FROM IndiciPrezziProduzione WHERE Anno = 2009;"))
                  .toDouble(),
              0.0);
    // The correction of 2009 concerns GEN alone; the FEB figure beside it has to remain.
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT FEB FROM IndiciPrezziProduzione WHERE Anno = 2009;"))
                  .toDouble(),
              102.5);
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT GEN FROM IndiciPrezziProduzione WHERE Anno = 2008;"))
                  .toDouble(),
              101.5);
}

TEST_F(Catena, AnnoMillenovecentoottantaduePresenteInsiemeAlNovantadue)
{
    auto db = archivio(Forma::Corrente);
    // With 1992 already there, renumbering 1982 would give two rows for one year. The different
    // figures, 80 and 90, show whether either row was overwritten.
    db->Execute(QStringLiteral("INSERT INTO IndiciPrezziProduzione (Anno, GEN) VALUES (1982, 80);"));
    db->Execute(QStringLiteral("INSERT INTO IndiciPrezziProduzione (Anno, GEN) VALUES (1992, 90);"));

    // The clash of years must not stop the start: the chain leaves both rows as they are and goes
    // on.
    EXPECT_NO_THROW(AggiornaStrutturaArchivio(*db));

    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT GEN FROM IndiciPrezziProduzione WHERE Anno = 1992;"))
                  .toDouble(),
              90.0);
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT GEN FROM IndiciPrezziProduzione WHERE Anno = 1982;"))
                  .toDouble(),
              80.0);
}

TEST_F(Catena, CategorieDelleOperazioni)
{
    auto db = archivio(Forma::Originale);
    // The old archive is given categories 1 to 11. The chain has to complete these with order and
    // dates and add 12 to 24 itself.
    for (int id = 1; id <= 11; ++id)
        db->Execute(
            QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione) "
                           "VALUES (?, ?);"),
            {Variant(id), Variant(QStringLiteral("Categoria %1").arg(id))});

    AggiornaStrutturaArchivio(*db);

    // The three arrays run in parallel and are indexed by id - 1. Category 10, at index 9, has
    // order 820 and runs from 01-07-2004 to 31-12-2050.
    const int ordine[] = {100, 200, 300, 400, 205, 500, 600, 700, 810, 820, 800, 120,
                          130, 210, 220, 410, 420, 430, 440, 610, 620, 630, 710, 720};
    const char *dal[] = {"02-04-1997", "02-04-1997", "02-04-1997", "02-04-1997", "02-04-1997", "02-04-1997",
                         "02-04-1997", "02-04-1997", "02-04-1997", "01-07-2004", "01-07-2004", "01-01-2010",
                         "01-01-2010", "01-01-2010", "01-04-2010", "01-01-2010", "01-01-2010", "01-01-2010",
                         "01-04-2010", "01-01-2010", "01-01-2010", "01-01-2010", "01-01-2010", "01-01-2010"};
    // Where a category is replaced, its last day is the day before its successor begins: 9 ends on
    // 30-06-2004 and 10 and 11 start on 01-07-2004; 14 ends on 31-03-2010 and 15 starts on
    // 01-04-2010.
    const char *al[] = {"31-12-2009", "31-12-2009", "31-12-2050", "31-12-2009", "31-12-2009", "31-12-2050",
                        "31-12-2009", "31-12-2009", "30-06-2004", "31-12-2050", "31-12-2050", "31-12-2050",
                        "31-12-2050", "31-03-2010", "31-12-2050", "31-12-2050", "31-03-2010", "31-03-2010",
                        "31-12-2050", "31-12-2050", "31-12-2050", "31-12-2050", "31-12-2050", "31-12-2050"};

    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT * FROM CategorieOperazioni ORDER BY IDCategoriaOperazione;"),
                          dao::RecordsetType::Snapshot);
    int id = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        ++id;
        SCOPED_TRACE(id);
        // Has to stop the test and not just report, since a 25th row would read past the end of
        // the arrays.
        ASSERT_LE(id, 24);
        EXPECT_EQ(rs->Fields(QStringLiteral("IDCategoriaOperazione")).toInt(), id);
        EXPECT_EQ(rs->Fields(QStringLiteral("Ordine")).toInt(), ordine[id - 1]);
        EXPECT_EQ(
            rs->Fields(QStringLiteral("CategoriaEsisteDal")).toDate().toString(QStringLiteral("dd-MM-yyyy")),
            QString::fromLatin1(dal[id - 1]));
        EXPECT_EQ(
            rs->Fields(QStringLiteral("CategoriaEsisteAl")).toDate().toString(QStringLiteral("dd-MM-yyyy")),
            QString::fromLatin1(al[id - 1]));
    }
    // The loop checks the rows it meets; this catches a table that ends too early.
    EXPECT_EQ(id, 24);
    // The delivered descriptions stay; the new ones are the texts of the
    // supplied file, without the stray parenthesis an earlier list closed
    // the texts of 18 and 19 with.
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT CategoriaOperazione FROM CategorieOperazioni WHERE "
                                                "IDCategoriaOperazione = 3;"))
                  .toString(),
              QStringLiteral("Categoria 3"));
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT CategoriaOperazione FROM CategorieOperazioni WHERE "
                                                "IDCategoriaOperazione = 18;"))
                  .toString(),
              QStringLiteral("Altri finanziamenti alle famiglie effettuati dalle società finanziarie"));
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT CategoriaOperazione FROM CategorieOperazioni WHERE "
                                                "IDCategoriaOperazione = 19;"))
                  .toString(),
              QStringLiteral("Altri finanziamenti alle famiglie e alle imprese"));
    // This description is checked by its length of 91 characters, which would reveal a text cut
    // short on its way into the table.
    EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT CategoriaOperazione FROM CategorieOperazioni WHERE "
                                                "IDCategoriaOperazione = 17;"))
                  .toString()
                  .size(),
              91);
    EXPECT_EQ(db->fieldProperty(QStringLiteral("CategorieOperazioni"), QStringLiteral("CategoriaEsisteAl"),
                                QStringLiteral("Format"))
                  .toString(),
              QStringLiteral("dd/mm/yyyy"));
}

TEST_F(Catena, SogliaDiUsuraDalTassoMedio)
{
    auto db = archivio(Forma::Originale);
    const struct {
        int id;
        float medio;
        double soglia;
    } casi[] = {
        // 6.5 + 3.25 = 9.75
        {1, 6.5f, 9.75},
        // the single 10.12 is 10.1199998856; times 1.5 = 15.1799998 -> 15.1800 at four decimals
        {2, 10.12f, 15.18},
        // the single 9.87 is 9.8699998856; times 1.5 = 14.8049998 -> 14.8050 (rounded, not cut)
        {3, 9.87f, 14.805},
        {4, 0.f, 0.0},
    };
    // The rows receive the average rate alone, in single precision, so the threshold read below is
    // the chain's own result: the average plus half of it.
    for (const auto &c : casi)
        db->Execute(QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, TassoMedio) VALUES (?, ?);"),
                    {Variant(c.id), Variant::single(c.medio)});

    AggiornaStrutturaArchivio(*db);

    // The comparison is exact. It holds because the threshold is rounded to four decimals, which
    // removes the error of the single: 10.12 gives 15.18 and not 15.1799998.
    for (const auto &c : casi)
        EXPECT_EQ(
            prova::valore(
                *db, QStringLiteral("SELECT TassoSoglia FROM Tas_Usura WHERE IDTassoUsura = %1;").arg(c.id))
                .toDouble(),
            c.soglia)
            << c.id;
    const dao::FieldDef f = db->tableDef(QStringLiteral("Tas_Usura")).field(QStringLiteral("TassoSoglia"));
    EXPECT_EQ(f.type, dao::JetType::Currency);
    // The computed field has its own place in the table, so the position is checked along with the
    // type.
    EXPECT_EQ(f.ordinalPosition, 6);
}

} // namespace
