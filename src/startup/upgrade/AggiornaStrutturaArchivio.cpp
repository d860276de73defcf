#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include "common/dbhelpers/ValutaScaglione.h"

#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AllargaContoMovimenti.h"
#include "startup/upgrade/AllargaImporti.h"
#include "startup/upgrade/UnitaAggiornamento.h"

using namespace upgrade::detail;
using dao::Variant;

namespace
{

const QString kDati = QStringLiteral("Dati");
const QString kPraticheEsaurite = QStringLiteral("PraticheEsaurite");

// Field definitions in the shape AggiungiCampi reads.
QList<Variant> sino(const QString &nome)
{
    return {Variant(nome), Variant(1), Variant(QStringLiteral("Vero/Falso")), Variant(), Variant()};
}

// The statement tables are written naming only some columns and read back
// in full, so their Yes/No columns must come out False rather than empty.
QList<Variant> sinoFalso(const QString &nome)
{
    return {Variant(nome), Variant(1), Variant(QStringLiteral("Vero/Falso")), Variant(false), Variant()};
}

QList<Variant> numerico(const QString &nome, int tipo, int decimali, const Variant &formato,
                        const Variant &predefinito, const Variant &posizione)
{
    return {Variant(nome), Variant(tipo), Variant(decimali), formato, predefinito, posizione};
}

QList<Variant> data(const QString &nome)
{
    return {Variant(nome), Variant(8), Variant(QStringLiteral("dd/mm/yyyy")), Variant(), Variant()};
}

void aggiungi(dao::Database &db, const QString &tabella, const QList<Variant> &definizione)
{
    const QString campo = definizione.at(0).toString();
    azione(QStringLiteral("AggiungiCampi %1.%2").arg(tabella, campo));
    // AggiungiCampi also puts the field where older releases had it.
    AggiungiCampi(db, tabella, definizione);
}

// One field added with its fill statement, as a unit guarded by the field's absence.
void campoConRiempimento(dao::Database &db, const QString &tabella, const QList<Variant> &definizione,
                         const QString &riempimento)
{
    const QString campo = definizione.at(0).toString();
    unita(db, QStringLiteral("Campo %1.%2").arg(tabella, campo), [&] {
        if (EsisteCampo(db, tabella, campo))
            return;
        aggiungi(db, tabella, definizione);
        esegui(db, riempimento);
    });
}

// A field of a case added with the value every row already there gets.
void campoConValore(dao::Database &db, const QString &tabella, const QList<Variant> &definizione)
{
    const QString campo = definizione.at(0).toString();
    campoConRiempimento(db, tabella, definizione,
                        QStringLiteral("UPDATE %1 SET %2 = %3;")
                            .arg(tabella, campo, LetteraleSql(*ValoreCampoAggiunto(tabella, campo))));
}

// --- step 1 --------------------------------------------------------------

// A case row goes when all four amounts are 0, or when one amount of the lire
// pair or of the euro pair is positive while its twin is 0 or empty.
const char *const kCondizioniIncoerenti[] = {
    "Capitale = 0 And CapitaleE = 0 And Precetto = 0 And PrecettoE = 0",
    "(Capitale = 0 Or Capitale & \"\" = \"\") And Precetto > 0",
    "Capitale > 0 And (Precetto = 0 Or Precetto & \"\" = \"\")",
    "(CapitaleE = 0 Or CapitaleE & \"\" = \"\") And PrecettoE > 0",
    "CapitaleE > 0 And (PrecettoE = 0 Or PrecettoE & \"\" = \"\")",
};

// --- step 5 --------------------------------------------------------------

// The end of rebuilding a Yes/No column as Byte, whether the rebuild runs now
// or an older release left it half-way: the column is made again from its
// scratch copy "tmp_<campo>" (then dropped), with no decimals, default 0 and
// its place among the table's fields.
void ricreaDaColonnaTemporanea(dao::Database &db, const QString &tabella, const QString &campo, int posizione)
{
    const QString tmp = QStringLiteral("tmp_") + campo;
    esegui(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 BYTE;").arg(tabella, campo));
    esegui(db, QStringLiteral("UPDATE %1 SET %2 = %3;").arg(tabella, campo, tmp));
    esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(tabella, tmp));
    impostaProprieta(db, tabella, campo, QStringLiteral("DecimalPlaces"), dao::JetType::Byte, Variant::byte(0));
    azione(QStringLiteral("DefaultValue %1.%2").arg(tabella, campo));
    db.setFieldDefault(tabella, campo, Variant::byte(0));
    impostaPosizioneCampo(db, tabella, campo, posizione);
}

// A scratch column of a rebuild that an older release left half-way: finish
// that rebuild from it, so that no code is lost, and drop it.
void completaTassoFissoInterrotto(dao::Database &db, const QString &tabella, const QString &campo,
                                  int posizione)
{
    const QString tmp = QStringLiteral("tmp_") + campo;
    if (!EsisteCampo(db, tabella, tmp))
        return;
    if (!EsisteCampo(db, tabella, campo)) {
        ricreaDaColonnaTemporanea(db, tabella, campo, posizione);
        return;
    }
    if (tipoCampo(db, tabella, campo) != dao::JetType::Boolean)
        esegui(db, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 Is Null;").arg(tabella, campo, tmp));
    esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(tabella, tmp));
}

void ricostruisciTassoFisso(dao::Database &db, const QString &tabella, const QString &campo, int posizione)
{
    unita(db, QStringLiteral("Byte %1.%2").arg(tabella, campo), [&] {
        completaTassoFissoInterrotto(db, tabella, campo, posizione);
        if (tipoCampo(db, tabella, campo) != dao::JetType::Boolean)
            return;
        const QString tmp = QStringLiteral("tmp_") + campo;
        esegui(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 BYTE;").arg(tabella, tmp));
        for (const bool sino : {true, false})
            esegui(db, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5;")
                           .arg(tabella, tmp)
                           .arg(CodiceTassoFisso(sino))
                           .arg(campo, LetteraleSql(Variant(sino))));
        esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(tabella, campo));
        ricreaDaColonnaTemporanea(db, tabella, campo, posizione);
    });
}

// --- step 6 --------------------------------------------------------------

void aggiungiFamiglia(dao::Database &db, const QString &tabella, const QString &campo, const QString &origine)
{
    unita(db, QStringLiteral("Campo %1.%2").arg(tabella, campo), [&] {
        if (EsisteCampo(db, tabella, campo))
            return;
        const qint16 p = static_cast<qint16>(posizioneCampo(db, tabella, origine));
        esegui(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT(50);").arg(tabella, campo));
        // Allowed before the fill: the code 255 writes the zero-length text.
        azione(QStringLiteral("AllowZeroLength %1.%2").arg(tabella, campo));
        db.setFieldAllowZeroLength(tabella, campo, true);
        for (const CodiceFamigliaVecchio &c : CodiciFamigliaTasso())
            esegui(db, QStringLiteral("UPDATE %1 SET %2 = \"%3\" WHERE %4 = %5;")
                           .arg(tabella, campo, c.codice, origine)
                           .arg(c.vecchio));
        impostaPosizioneCampo(db, tabella, campo, p + 1);
    });
}

} // namespace

// 1. Clean-up of Dati. The rows that the case's key ties to a deleted case go
// with it in the same transaction, so that a later case with the same key
// does not inherit its movements, bands or display texts.
void EliminaPraticheIncoerenti(dao::Database &db)
{
    unita(db, QStringLiteral("EliminaPraticheIncoerenti"), [&] {
        QStringList figlie;
        for (const QString &t : TabelleFigliePratica())
            if (EsisteTabella(db, t))
                figlie << t;
        for (const char *c : kCondizioniIncoerenti) {
            const QString condizione = QString::fromUtf8(c);
            if (!figlie.isEmpty()) {
                QStringList chiavi;
                {
                    azione(QStringLiteral("Chiavi di ") + condizione);
                    auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave FROM Dati WHERE ") + condizione +
                                                   QStringLiteral(";"),
                                               dao::RecordsetType::Snapshot);
                    for (; !rs->eof(); rs->MoveNext()) {
                        const Variant k = rs->Fields(0);
                        if (!k.isNull() && !k.isEmpty())
                            chiavi << k.toString();
                    }
                }
                // A key that a case kept carries too (an archive of an
                // earlier release) keeps its rows: they may be that case's.
                chiavi.removeIf([&](const QString &chiave) {
                    return AltreConLaChiave(db, chiave).size() >
                           ContaRecord(db, QStringLiteral("Dati"),
                                       QStringLiteral("Chiave = ? And (") + condizione + QStringLiteral(")"),
                                       {Variant(chiave)});
                });
                for (const QString &figlia : figlie)
                    for (const QString &chiave : chiavi) {
                        azione(QStringLiteral("DELETE * FROM %1 WHERE Chiave = ?;").arg(figlia));
                        db.Execute(QStringLiteral("DELETE * FROM %1 WHERE Chiave = ?;").arg(figlia),
                                   {Variant(chiave)}, true);
                    }
            }
            esegui(db, QStringLiteral("DELETE * FROM Dati WHERE ") + condizione + QStringLiteral(";"));
        }
    });
}

// 2. Default preferences when the table has no row.
void InserisciPreferenzeMancanti(dao::Database &db)
{
    unita(db, QStringLiteral("InserisciPreferenzeMancanti"), [&] {
        if (ContaRecord(db, QStringLiteral("Preferenze")) != 0)
            return;
        esegui(db,
               QStringLiteral("INSERT INTO Preferenze ") +
                   QStringLiteral(
                       "(SimboloEuro, AllineaPulsantiInAlto, MostraNovità, MostraCopyRight, "
                       "MemorizzaFinestre, UtilizzaWord, Risoluzione, MostraPulsantiAiuto, UnitàBackup) ") +
                   QStringLiteral(
                       "VALUES (\"€\", True, True, True, True, True, \"1024x768\", True, \"A:\\\");"));
    });
}

// 3. Band table.
void CreaTabellaScaglioni(dao::Database &db)
{
    unita(db, QStringLiteral("CreaTabella Scaglioni"), [&] {
        if (EsisteTabella(db, QStringLiteral("Scaglioni")))
            return;
        azione(QStringLiteral("CreaTabella Scaglioni"));
        CreaTabella(db, QStringLiteral("Scaglioni"));
    });
}

// 4. Euro band limits.
void AggiungiImportiEuroScaglioni(dao::Database &db)
{
    for (const char *limite : {"ImportoMinimoE", "ImportoMassimoE"}) {
        const QString euro = QString::fromLatin1(limite);
        const QString lire = OrigineLimiteEuro(euro);
        const int posizione = euro == QLatin1String("ImportoMinimoE") ? 7 : 8;
        unita(db, QStringLiteral("Campo Scaglioni.") + euro, [&] {
            if (EsisteCampo(db, QStringLiteral("Scaglioni"), euro))
                return;
            aggiungi(
                db, QStringLiteral("Scaglioni"),
                numerico(euro, 5, 2, Variant(QStringLiteral("Standard")), Variant(0), Variant(posizione)));
            for (const CambioScaglione &c : CambiScaglioni())
                esegui(db, QStringLiteral("UPDATE Scaglioni SET %1 = %2%3 WHERE Valuta = \"%4\";")
                               .arg(euro, lire,
                                    c.divisore == 1.0 ? QString()
                                                      : QStringLiteral(" / ") + QString::number(c.divisore),
                                    c.valuta));
        });
    }
}

// 5. Rate kind: Yes/No rebuilt as a Byte code (True 1, False 0).
void TrasformaTassoFisso(dao::Database &db)
{
    ricostruisciTassoFisso(db, kDati, QStringLiteral("TassoFisso"), 26);
    ricostruisciTassoFisso(db, kPraticheEsaurite, QStringLiteral("TassoFisso"), 26);
    ricostruisciTassoFisso(db, kDati, QStringLiteral("TassoFisso_Deb"), 45);
    ricostruisciTassoFisso(db, kPraticheEsaurite, QStringLiteral("TassoFisso_Deb"), 45);
}

// 6. Rate family: the old integer code as the family's text code.
void AggiungiFamigliaTasso(dao::Database &db)
{
    for (const char *campo : {"TassoDaUtilizzare_19_1_9", "TassoDaUtilizzare_19_1_9_Deb"})
        for (const QString &tabella : {kDati, kPraticheEsaurite}) {
            const QString nome = QString::fromLatin1(campo);
            aggiungiFamiglia(db, tabella, nome, OrigineFamigliaTasso(nome));
        }
}

// 7. Fixed corrections of the producer-price indexes, at every start. The year
// 1982 is a mistyped 1992; where a 1992 row is already there the 1982 row is
// left alone rather than made a second row of the same year.
void CorreggiIndiciPrezziProduzione(dao::Database &db)
{
    unita(db, QStringLiteral("CorreggiIndiciPrezziProduzione"), [&] {
        // A table the archive lacks comes later in the chain, with the
        // supplied rows as they stand.
        if (!EsisteTabella(db, QStringLiteral("IndiciPrezziProduzione")))
            return;
        azione(QStringLiteral("ContaRecord IndiciPrezziProduzione Anno = 1992"));
        if (ContaRecord(db, QStringLiteral("IndiciPrezziProduzione"), QStringLiteral("Anno = 1992")) == 0)
            esegui(db, QStringLiteral("UPDATE IndiciPrezziProduzione SET Anno = 1992 WHERE Anno = 1982;"));
        esegui(db, QStringLiteral("UPDATE IndiciPrezziProduzione SET GEN = 0 WHERE Anno = 2009;"));
        esegui(db, QStringLiteral("DELETE FROM IndiciPrezziProduzione WHERE Anno = 2010;"));
    });
}

// 8. Credit categories: validity periods, the categories from 2010, order.
// The supplied file is the one source of the categories' texts, periods and
// order: the eleven categories an archive of this layout was delivered with
// keep their text (cases stored it and find their category by it) and take
// their period and order; the later ones come in whole, and one whose id the
// archive already gives to another category stops the step.
void AggiornaCategorieOperazioni(dao::Database &db)
{
    const QString tabella = QStringLiteral("CategorieOperazioni");
    unita(db, QStringLiteral("CategorieOperazioni"), [&] {
        if (EsisteCampo(db, tabella, QStringLiteral("CategoriaEsisteDal")))
            return;
        aggiungi(db, tabella, data(QStringLiteral("CategoriaEsisteDal")));
        aggiungi(db, tabella, data(QStringLiteral("CategoriaEsisteAl")));
        aggiungi(db, tabella, numerico(QStringLiteral("Ordine"), 3, 0, Variant(), Variant(0), Variant()));
        const RigheFornite fornite = DatiFornitiTabella(tabella);
        const auto colonna = [&](const char *nome) {
            const int i = int(fornite.colonne.indexOf(QString::fromLatin1(nome)));
            if (i < 0)
                throw dao::DaoError(dao::err::ItemNotFound,
                                    QStringLiteral("Colonna %1 assente nei dati forniti delle categorie")
                                        .arg(QString::fromLatin1(nome)));
            return i;
        };
        const int id = colonna("IDCategoriaOperazione"), dal = colonna("CategoriaEsisteDal"),
                  al = colonna("CategoriaEsisteAl"), ordine = colonna("Ordine");
        for (const QList<Variant> &riga : fornite.righe) {
            const Variant chiave = riga.at(id);
            if (chiave.toLong() > 11) {
                azione(QStringLiteral("INSERT INTO CategorieOperazioni %1").arg(chiave.toLong()));
                InserisciRigaFornita(db, tabella, fornite.colonne, riga);
                continue;
            }
            azione(QStringLiteral("UPDATE CategorieOperazioni %1").arg(chiave.toLong()));
            db.Execute(QStringLiteral("UPDATE CategorieOperazioni SET CategoriaEsisteDal = ?, CategoriaEsisteAl = ?, "
                                      "Ordine = ? WHERE IDCategoriaOperazione = ?;"),
                       {riga.at(dal), riga.at(al), riga.at(ordine), chiave}, true);
        }
    });
}

// 9. Money columns, which test their own types.
void AllargaImportiPratiche(dao::Database &db)
{
    AllargaImporti(db, kDati);
    AllargaImporti(db, kPraticheEsaurite);
}

// 10. Case fields.
void AggiungiCampiPratica(dao::Database &db)
{
    const QList<Variant> tassoUsura = numerico(QStringLiteral("TassoUsura"), 5, 4,
                                               Variant(QStringLiteral("Standard")), Variant(0), Variant());
    const QList<Variant> campi[] = {
        sino(QStringLiteral("PrimoGiornoProduttivo")),
        sino(QStringLiteral("DecorrenzaGiornoSuccessivoCambio")),
        sino(QStringLiteral("CalcoloTassoUsura")),
        tassoUsura,
        sino(QStringLiteral("SanzioniEvasione")),
    };
    for (const QList<Variant> &definizione : campi)
        for (const QString &tabella : {kDati, kPraticheEsaurite})
            campoConValore(db, tabella, definizione);
}

// 11. Yield tables and the case fields that refer to them.
void AggiungiTabelleRendimenti(dao::Database &db)
{
    for (const QString &nome : {QStringLiteral("Rendistato"), QStringLiteral("Rendimento_BOT")}) {
        unita(db, QStringLiteral("CreaTabella ") + nome, [&] {
            if (EsisteTabella(db, nome))
                return;
            azione(QStringLiteral("CreaTabella ") + nome);
            CreaTabella(db, nome);
        });
        for (const QString &tabella : {kDati, kPraticheEsaurite})
            campoConValore(db, tabella, sino(nome));
    }
}

// 12. Information flags of Preferenze.
void AggiungiInformazioniPreferenze(dao::Database &db)
{
    for (const char *campo :
         {"InfoInsDatiGiuridiciUsura", "InfoInsPagamentiUsura", "InfoCambioArrotondamentoCoefficienti"}) {
        const QString nome = QString::fromLatin1(campo);
        campoConRiempimento(db, QStringLiteral("Preferenze"), sino(nome),
                            QStringLiteral("UPDATE Preferenze SET %1 = True;").arg(nome));
    }
}

// 13. Floor-rate markers of the statement rows (main database only). The
// probe of TassoMinimo stands for TassoMinimo_Deb as well.
void AggiungiTassoMinimo(dao::Database &db)
{
    unita(db, QStringLiteral("TassoMinimo Scal"), [&] {
        if (EsisteCampo(db, QStringLiteral("Scal"), QStringLiteral("TassoMinimo")))
            return;
        aggiungi(db, QStringLiteral("Scal"), sinoFalso(QStringLiteral("TassoMinimo")));
        aggiungi(db, QStringLiteral("Scal"), sinoFalso(QStringLiteral("TassoMinimo_Deb")));
    });
    unita(db, QStringLiteral("TassoMinimo ScalTot"), [&] {
        if (EsisteCampo(db, QStringLiteral("ScalTot"), QStringLiteral("TassoMinimo")))
            return;
        aggiungi(db, QStringLiteral("ScalTot"), sinoFalso(QStringLiteral("TassoMinimo")));
        aggiungi(db, QStringLiteral("ScalTot"), sinoFalso(QStringLiteral("TassoMinimo_Deb")));
        const QString tabella = QStringLiteral("ScalTot");
        esegui(db, QStringLiteral("UPDATE ScalTot SET TassoMinimo = %1, TassoMinimo_Deb = %2;")
                       .arg(LetteraleSql(*ValoreCampoAggiunto(tabella, QStringLiteral("TassoMinimo"))),
                            LetteraleSql(*ValoreCampoAggiunto(tabella, QStringLiteral("TassoMinimo_Deb")))));
    });
}

// 14. Usury threshold: half as much again as the average rate.
void AggiungiTassoSoglia(dao::Database &db)
{
    campoConRiempimento(db, QStringLiteral("Tas_Usura"),
                        numerico(QStringLiteral("TassoSoglia"), 5, 4, Variant(QStringLiteral("Standard")),
                                 Variant(0), Variant(6)),
                        QStringLiteral("UPDATE Tas_Usura SET TassoSoglia = (TassoMedio + TassoMedio / 2);"));
}

// 15. ISTAT rounding.
void AggiungiArrotondamentoISTAT(dao::Database &db)
{
    campoConRiempimento(db, QStringLiteral("Preferenze"),
                        numerico(QStringLiteral("ArrotondamentoISTAT"), 2, 0,
                                 Variant(QStringLiteral("Standard")), Variant(1), Variant()),
                        QStringLiteral("UPDATE Preferenze SET ArrotondamentoISTAT = 1;"));
}

// 16. The last day of capitalisation of a case: empty in every stored case,
// whose capitalisation keeps running to its end as it always did.
void AggiungiFineCapitalizzazione(dao::Database &db)
{
    for (const QString &tabella : {kDati, kPraticheEsaurite}) {
        unita(db, QStringLiteral("Campo %1.FineCapitalizzazione").arg(tabella), [&] {
            if (EsisteCampo(db, tabella, QStringLiteral("FineCapitalizzazione")))
                return;
            aggiungi(db, tabella, data(QStringLiteral("FineCapitalizzazione")));
        });
    }
}

// 16b. Where a movement's rates came from (typed by the user or offered by
// the program): empty in every stored movement, which the grid rates once
// by its figure, as it did before the fact was recorded.
void AggiungiOrigineTassi(dao::Database &db)
{
    for (const QString &tabella : {QStringLiteral("Scal"), QStringLiteral("ScalTot")}) {
        unita(db, QStringLiteral("Campo %1.OrigineTassi").arg(tabella), [&] {
            if (!EsisteTabella(db, tabella) || EsisteCampo(db, tabella, QStringLiteral("OrigineTassi")))
                return;
            aggiungi(db, tabella,
                     numerico(QStringLiteral("OrigineTassi"), 2, 0, Variant(), Variant(), Variant()));
        });
    }
}

// 17. The reference tables: every table of the catalogues of index series
// and rates that the archive lacks is created, so that a series or a rate
// added by a later release reaches an older archive; its supplied rows
// follow with the other supplied data.
void AggiungiTabelleRiferimento(dao::Database &db)
{
    for (const QString &nome : TabelleRiferimento())
        unita(db, QStringLiteral("CreaTabella ") + nome, [&] {
            if (EsisteTabella(db, nome))
                return;
            azione(QStringLiteral("CreaTabella ") + nome);
            db.createTable(DefinizioneTabella(nome));
        });
}

// 18. One case to a key, and the rows of a case by its key. An index the
// catalogue lists but the engine lost (one a salvage could not make again
// over the rows it copied) counts as missing: it is made again.
namespace
{
// Whether the index is to be made: the catalogue's entry of one the engine
// lost goes first, so that the index can take its name again.
bool daFare(dao::Database &db, const QString &tabella, const QString &nome)
{
    switch (db.indexHealth(tabella, nome)) {
    case dao::IndexHealth::Absent:
        return true;
    case dao::IndexHealth::Lost:
        esegui(db, QStringLiteral("DROP INDEX %1 ON %2;").arg(nome, tabella));
        return true;
    case dao::IndexHealth::Sound:
    case dao::IndexHealth::ProgramText:
    case dao::IndexHealth::Unsearched:
        break;
    }
    return false;
}
} // namespace

void AggiungiIndiceChiave(dao::Database &db)
{
    const QString nome = QString::fromUtf8(kIndiceChiave);
    unita(db, QStringLiteral("Indice Dati.") + nome, [&] {
        if (!daFare(db, kDati, nome))
            return;
        // Which of two cases under one key owns the rows that carry it is
        // for the user to tell: neither is changed nor dropped here.
        auto doppie = db.OpenRecordset(QStringLiteral("SELECT Chiave FROM Dati WHERE Chiave Is Not Null "
                                                      "GROUP BY Chiave HAVING Count(*) > 1;"),
                                       dao::RecordsetType::Snapshot);
        if (!doppie->eof())
            return;
        doppie.reset();
        esegui(db, QStringLiteral("CREATE UNIQUE INDEX %1 ON Dati (Chiave);").arg(nome));
    });
    // The rows of a case by their case: a lookup by key searches the index
    // rather than reading the rows of every case. The bands' index also
    // keeps, on pages of its own, whose each band is, which a damaged archive
    // or copy would otherwise lose with the band's page.
    for (const QString &tabella :
         {QStringLiteral("Scaglioni"), QStringLiteral("ScalTot"), QStringLiteral("RaccoltaInformazioni"),
          QStringLiteral("PraticheEsaurite")})
        unita(db, QStringLiteral("Indice %1.%2").arg(tabella, nome), [&] {
            if (!EsisteCampo(db, tabella, QStringLiteral("Chiave")) || !daFare(db, tabella, nome))
                return;
            esegui(db, QStringLiteral("CREATE INDEX %1 ON %2 (Chiave);").arg(nome, tabella));
        });
}

// 19. An index that compares its text with the program's own comparison
// (made by a release before indexes compared text with the engine's own) is
// made again, so that the engine's standard tools can check the archive and
// group its rows. Rows that the program's comparison keeps apart the
// engine's keeps apart too, so a unique index is always made again; should
// it not be, it keeps its old form. An index made so by the release before
// this one, whose column still compared with the program's comparison, is
// made again too: the column then takes the index's comparison, so that a
// lookup by key searches the index rather than the whole table.
void IndiciConIlConfrontoDelMotore(dao::Database &db)
{
    for (const QString &tabella : db.TableNames()) {
        for (const dao::IndexDef &indice : db.tableDef(tabella).indexes) {
            const dao::IndexHealth stato = db.indexHealth(tabella, indice.name);
            if (stato != dao::IndexHealth::ProgramText && stato != dao::IndexHealth::Unsearched)
                continue;
            try {
                unita(db, QStringLiteral("Confronto dell'indice %1.%2").arg(tabella, indice.name), [&] {
                    QStringList campi;
                    for (const QString &c : indice.fields)
                        campi << QLatin1Char('[') + c + QLatin1Char(']');
                    esegui(db, QStringLiteral("DROP INDEX [%1] ON [%2];").arg(indice.name, tabella));
                    esegui(db, QStringLiteral("CREATE %1INDEX [%2] ON [%3] (%4)%5;")
                                   .arg(indice.unique || indice.primary ? QStringLiteral("UNIQUE ") : QString(),
                                        indice.name, tabella, campi.join(QStringLiteral(", ")),
                                        indice.primary ? QStringLiteral(" WITH PRIMARY") : QString()));
                });
            } catch (const dao::DaoError &e) {
                if (e.number() != dao::err::DuplicateKey)
                    throw;
            }
        }
    }
}

// 21. A band without a currency (a release or a disk left its Valuta empty)
// takes the one its bounds or its case tell, as a restore of the same file
// gives it; one nothing tells is left so (the bands window opens it in no
// currency and never converts its bounds on a guess).
void SistemaValuteScaglioniArchivio(dao::Database &db)
{
    unita(db, QStringLiteral("SistemaValuteScaglioni"), [&] { SistemaValuteScaglioni(db); });
}

const QList<PassoAggiornamento> &PassiAggiornamento()
{
    static const QList<PassoAggiornamento> passi = {
        {QStringLiteral("EliminaPraticheIncoerenti"), EliminaPraticheIncoerenti},
        {QStringLiteral("InserisciPreferenzeMancanti"), InserisciPreferenzeMancanti},
        {QStringLiteral("CreaTabellaScaglioni"), CreaTabellaScaglioni},
        {QStringLiteral("AggiungiImportiEuroScaglioni"), AggiungiImportiEuroScaglioni},
        {QStringLiteral("TrasformaTassoFisso"), TrasformaTassoFisso},
        {QStringLiteral("AggiungiFamigliaTasso"), AggiungiFamigliaTasso},
        {QStringLiteral("CorreggiIndiciPrezziProduzione"), CorreggiIndiciPrezziProduzione},
        {QStringLiteral("AggiornaCategorieOperazioni"), AggiornaCategorieOperazioni},
        {QStringLiteral("AllargaImportiPratiche"), AllargaImportiPratiche},
        {QStringLiteral("AggiungiCampiPratica"), AggiungiCampiPratica},
        {QStringLiteral("AggiungiTabelleRendimenti"), AggiungiTabelleRendimenti},
        {QStringLiteral("AggiungiInformazioniPreferenze"), AggiungiInformazioniPreferenze},
        {QStringLiteral("AggiungiTassoMinimo"), AggiungiTassoMinimo},
        {QStringLiteral("AggiungiTassoSoglia"), AggiungiTassoSoglia},
        {QStringLiteral("AggiungiArrotondamentoISTAT"), AggiungiArrotondamentoISTAT},
        {QStringLiteral("AggiungiFineCapitalizzazione"), AggiungiFineCapitalizzazione},
        {QStringLiteral("AggiungiOrigineTassi"), AggiungiOrigineTassi},
        {QStringLiteral("AggiungiTabelleRiferimento"), AggiungiTabelleRiferimento},
        {QStringLiteral("AggiungiIndiceChiave"), AggiungiIndiceChiave},
        {QStringLiteral("IndiciConIlConfrontoDelMotore"), IndiciConIlConfrontoDelMotore},
        {QStringLiteral("AllargaContoMovimenti"), AllargaContoMovimenti},
        {QStringLiteral("SistemaValuteScaglioni"), SistemaValuteScaglioniArchivio},
    };
    return passi;
}

void AggiornaStrutturaArchivio(dao::Database &db,
                               const std::function<void(int passo, int passi)> &avanzamento)
{
    const QList<PassoAggiornamento> &passi = PassiAggiornamento();
    for (int i = 0; i < passi.size(); ++i) {
        if (avanzamento)
            avanzamento(i + 1, int(passi.size()));
        passi[i].esegui(db);
    }
}
