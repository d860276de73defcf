/*
 * Saves the open case in one pass: its row in Dati, its summary texts and its movements.
 * SalvaPratica checks that the record is complete and the movements loaded, then writes everything
 * between the opening of a transaction guard and its commit. scriviDati fills the Dati row found
 * by the case number, and the summary and movements are replaced under the case key. On a handled
 * exception the in-memory record and the returned movement rows go back to what they were before
 * the call, and the result carries a message.
 */
#include "casefile/record/SalvaPratica.h"

#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>
#include <cmath>

using dao::Variant;

namespace
{

// Panels are numbered 0 to 34 in RaccoltaInformazioni, one for each answer slot.
constexpr int kVociRiepilogo = 35;

// Turns a date text of the record into a field value. An empty date clears the field, while a text
// that is not a date throws, which makes the whole save fail instead of storing a case without its
// date.
Variant data(const QString &testo)
{
    if (DataVuota(testo))
        return Variant();
    QDate d;
    if (!LeggiData(testo, &d))
        throw dao::DaoError(
            dao::err::TypeMismatch,
            QStringLiteral("Tipo non corrispondente: la data \"%1\" non è valida.").arg(testo));
    return Variant(d);
}

// The row of `Dati`, field by field in the order of writing.
void scriviDati(dao::Recordset &rs, const RecordPratica &p, const DatiSalvataggio &dati)
{
    auto set = [&rs](const char *nome, const Variant &v) { rs.SetField(QString::fromUtf8(nome), v); };
    // The caller must already have positioned the recordset on the case's row. Field values stay
    // in the edit buffer until Update(), so an invalid date met halfway leaves the stored row
    // untouched.
    rs.Edit();
    set("Euro", Variant(p.Euro));
    // Only the amounts in the case's own currency are written; the other pair keeps what the row
    // already held.
    if (p.Euro) {
        set("CapitaleE", Variant(p.CapitaleE));
        set("PrecettoE", Variant(p.PrecettoE));
    } else {
        set("Capitale", Variant(p.Capitale));
        set("Precetto", Variant(p.Precetto));
    }
    set("DataInizio", data(p.DataInizio));
    set("DataFine", data(p.DataFine));
    set("TipoCredito", Variant::integer(p.TipoCredito));
    set("MaggiorDanno", Variant(p.MaggiorDanno));
    set("Rendistato", Variant(p.Rendistato));
    set("Rendimento_BOT", Variant(p.Rendimento_BOT));
    set("RivalutazioneSuCapitale", Variant(p.RivalutazioneSuCapitale));
    set("RivalutazioneSoloSuCapitale", Variant(p.RivalutazioneSoloSuCapitale));
    set("IndiciDaUtilizzare", Variant::integer(p.IndiciDaUtilizzare));
    set("RivalutazioneEInteressi", Variant(p.RivalutazioneEInteressi));
    set("CalcoloSuCapitaleRivalutato", Variant(p.CalcoloSuCapitaleRivalutato));
    set("RivalutazioneViaVia", Variant(p.RivalutazioneViaVia));
    set("Metodo", Variant::integer(p.Metodo));
    set("PeriodoRivalutazione", Variant::integer(p.PeriodoRivalutazione));
    set("InteresseLegale", Variant(p.InteresseLegale));
    set("TassoFisso", Variant::byte(p.TassoFisso));
    // 255 (family step not answered) leaves the stored code as it is.
    const QString famiglia = CodiceFamigliaTasso(p.TassoDaUtilizzare);
    // A position of -1 yields an empty but not Null text, so it passes this test and overwrites
    // the stored code. The variation below loses its sign: -1.5 is stored as 1.5, and
    // TipoVariazioneTasso carries the direction.
    if (!famiglia.isNull())
        set("TassoDaUtilizzare_19_1_9", Variant(famiglia));
    set("TipoVariazioneTasso", Variant::integer(p.TipoVariazioneTasso));
    set("VariazioneTasso", Variant::currency(std::fabs(p.VariazioneTasso)));
    set("TassoMinimo", Variant::currency(p.TassoMinimo));
    set("TassoConvenzionale", Variant::currency(p.TassoConvenzionale));
    set("GiorniInAnno", Variant::integer(p.GiorniInAnno));
    set("MesiDi30GG", Variant(p.MesiDi30GG));
    set("Anatocismo", Variant::integer(p.Anatocismo));
    set("FineCapitalizzazione", p.FineCapitalizzazione.isValid() ? Variant(p.FineCapitalizzazione) : Variant());
    set("VerificaUsura", Variant::integer(p.VerificaUsura ? 0 : 1));
    set("SuperamentoSoglia", Variant::integer(p.SuperamentoSoglia));
    // With -1 the stored category is left alone. Otherwise the id is turned into the category's
    // text, and an id that finds nothing clears the field. VerificaUsura just above is stored
    // inverted, 0 for true and 1 for false, as TassoDebitore is further down.
    if (p.IDCategoriaOperazione != -1) {
        const Variant categoria = CercaValore(
            *dbArchivio, QStringLiteral("CategorieOperazioni"), QStringLiteral("CategoriaOperazione"),
            QStringLiteral("IDCategoriaOperazione"), Variant(int(p.IDCategoriaOperazione)));
        set("CategoriaOperazione", categoria.isEmpty() ? Variant() : categoria);
    }
    set("Movimenti", Variant(qint64(p.Movimenti)));
    set("Annotazioni", Variant(p.Annotazioni));
    set("TipoTasso", Variant::integer(p.TipoTasso));
    // The options come from the caller's data, not from the record. When the flag is off, the
    // options already stored stay in the row.
    if (dati.bTas_Euribor) {
        set("Euribor_Colonna", Variant(dati.euribor.Colonna));
        set("Euribor_Frequenza", Variant(dati.euribor.Frequenza));
        set("Euribor_Giorni", Variant(dati.euribor.Giorni));
    }
    set("TassoDebitore", Variant::integer(p.TassoDebitore ? 0 : 1));
    set("InteresseLegale_Deb", Variant(p.InteresseLegale_Deb));
    set("TipoTasso_Deb", Variant::integer(p.TipoTasso_Deb));
    set("TassoConvenzionale_Deb", Variant::currency(p.TassoConvenzionale_Deb));
    set("TassoFisso_Deb", Variant::byte(p.TassoFisso_Deb));
    const QString famigliaDeb = CodiceFamigliaTasso(p.TassoDaUtilizzare_Deb);
    // Same rule as for the creditor side: 255 keeps the stored code, -1 empties it.
    if (!famigliaDeb.isNull())
        set("TassoDaUtilizzare_19_1_9_Deb", Variant(famigliaDeb));
    set("TipoVariazioneTasso_Deb", Variant::integer(p.TipoVariazioneTasso_Deb));
    set("VariazioneTasso_Deb", Variant::currency(std::fabs(p.VariazioneTasso_Deb)));
    set("TassoMinimo_Deb", Variant::currency(p.TassoMinimo_Deb));
    if (dati.bTas_Euribor_Deb) {
        set("Euribor_Colonna_Deb", Variant(dati.euribor_Deb.Colonna));
        set("Euribor_Frequenza_Deb", Variant(dati.euribor_Deb.Frequenza));
        set("Euribor_Giorni_Deb", Variant(dati.euribor_Deb.Giorni));
    }
    set("PrimoGiornoProduttivo", Variant(p.PrimoGiornoProduttivo));
    set("DecorrenzaGiornoSuccessivoCambio", Variant(p.DecorrenzaGiornoSuccessivoCambio));
    set("SanzioniEvasione", Variant(p.SanzioniEvasione));
    set("CalcoloTassoUsura", Variant(p.CalcoloTassoUsura));
    set("TassoUsura", Variant::currency(p.TassoUsura));
    // The case list's "Ultimo aggiornamento", and what the restore compares
    // to tell the newer copy of a case: the time of the last save.
    set("UltimaModifica", Variant(QDateTime::currentDateTime()));
    rs.Update();
}

} // namespace

// A summary text ending in three dots counts as shortened, and the tooltip is taken in its place;
// any other text is returned unchanged.
QString TestoCompletoRiepilogo(const QString &testo, const QString &tooltip)
{
    return testo.endsWith(QLatin1String("...")) ? tooltip : testo;
}

QString MessaggioMovimentiNonCaricati()
{
    return QStringLiteral("I movimenti registrati della pratica non si sono potuti caricare tutti nella griglia: la "
                          "pratica non si può calcolare né registrare, perché i movimenti che mancano andrebbero "
                          "persi. Chiudere la pratica e riaprirla.");
}

// Success is reported only through esito.salvata. An incomplete record returns at once with no
// message set, so a caller must not read a missing error text as a completed save.
EsitoSalvataggio SalvaPratica(const DatiSalvataggio &dati)
{
    EsitoSalvataggio esito;
    esito.righeMovimento = dati.righeMovimento;
    if (!PraticaCorrente.DatiCompleti)
        return esito;
    // The save deletes the stored movements and rewrites them from the grid, so a partly loaded
    // grid would erase the rows it lacks.
    if (!dati.movimentiCaricati) {
        esito.errore = QStringLiteral("La pratica non è stata registrata.\r") + MessaggioMovimentiNonCaricati();
        return esito;
    }

    // Undoing the database work does not undo changes to the global record, such as the key
    // assigned before the commit, so the handlers restore it from this copy.
    const RecordPratica prima = PraticaCorrente;
    try {
        // Declared inside the try block so that, on an exception, the guard is destroyed before a
        // handler runs. The commit is reached only if no earlier statement threw.
        dao::TransactionGuard transazione;

        // The case by its number (the primary key of Dati); the key its row
        // carries is the key of every later statement, and no other case may
        // carry it (the guard of every write by key).
        const NumeroPratica numero{PraticaCorrente.Numero, PraticaCorrente.Anno, PraticaCorrente.ProgressivoPratica};
        const QString chiave = ChiaveDaScrivere(*dbArchivio, numero, ScritturaPratica::Registrare);
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Table);
        rs->setIndex(QStringLiteral("PrimaryKey"));
        // The values follow the field order of the index, year then number then progressive, which
        // differs from the order in NumeroPratica. Seek needs a table-type recordset with its
        // index already set.
        rs->Seek(QStringLiteral("="),
                 {Variant::integer(numero.anno), Variant(int(numero.numero)), Variant::integer(numero.progressivo)});
        // A save only updates: the row in Dati must exist already, and Edit() would have no
        // current row without it.
        if (rs->NoMatch())
            throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
        scriviDati(*rs, PraticaCorrente, dati);
        rs->Close();

        // The summary: exactly 35 rows for the key.
        dbArchivio->Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni WHERE Chiave = ?;"),
                            {Variant(chiave)}, true);
        // Going by the fixed count, not by the number of texts given, keeps the rows complete; a
        // position with no text gets a default value.
        for (int n = 0; n < kVociRiepilogo; ++n)
            dbArchivio->Execute(
                QStringLiteral(
                    "INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, ?, ?);"),
                {Variant(chiave), Variant::integer(n), Variant(dati.testiRiepilogo.value(n))}, true);

        // The movements: the grid's rows sorted by date, the incomplete ones
        // dropped, into Scal; every row of Scal gets the key; the user rows
        // replace the stored ones.
        esito.righeMovimento = RigheComplete(OrdinaPerData(dati.righeMovimento));
        RegistraMovimentiInScal(esito.righeMovimento, dati.grigliaConRighe);
        // There is no WHERE clause, so Scal must hold this case's movements alone. The key has to
        // be set before the rows are copied to ScalTot, where they are found by it.
        dbLavoro()->Execute(QStringLiteral("UPDATE Scal SET Chiave = ?;"), {Variant(chiave)}, true);
        // The old rows must go before the copy, since the new ones carry the same key and would be
        // deleted with them.
        dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot WHERE Chiave = ?;"), {Variant(chiave)},
                            true);
        // scriviDati wrote Movimenti before the movements were processed, which is why the count
        // is written a second time afterwards.
        CopiaMovimentiInScalTot();
        // The stored count is the count of the movements this save stored.
        dbArchivio->Execute(
            QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ?;"),
            {Variant(qint64(PraticaCorrente.Movimenti)), Variant::integer(numero.anno), Variant(int(numero.numero)),
             Variant::integer(numero.progressivo)},
            true);
        PraticaCorrente.Chiave = chiave;

        transazione.commit();
    } catch (const ScritturaRifiutata &e) {
        // A refusal of the program's own, told in words alone.
        PraticaCorrente = prima;
        // The caller gets its own rows back, unsorted and with the incomplete ones still present,
        // so nothing typed is lost after a failed save.
        esito.righeMovimento = dati.righeMovimento;
        esito.errore = e.description();
        return esito;
    } catch (const dao::DaoError &e) {
        PraticaCorrente = prima;
        esito.righeMovimento = dati.righeMovimento;
        // A lock is reported without an error number, while other database errors show number and
        // description.
        if (e.number() == dao::err::Locked)
            // Nothing is wrong: the archive is busy for a while. Told in
            // words alone, with what to do.
            esito.errore = QStringLiteral("La pratica non è stata registrata.\r") + e.description();
        else
            esito.errore =
                QStringLiteral(
                    "La pratica non è stata registrata a causa del seguente errore:\rErrore #%1 - %2")
                    .arg(e.number())
                    .arg(e.description());
        return esito;
    } catch (const std::exception &e) {
        // Other standard exceptions carry no database number, so 0 is shown. The record and rows
        // are restored here too.
        PraticaCorrente = prima;
        esito.righeMovimento = dati.righeMovimento;
        esito.errore =
            QStringLiteral("La pratica non è stata registrata a causa del seguente errore:\rErrore #0 - %1")
                .arg(QString::fromLocal8Bit(e.what()));
        return esito;
    }
    // Set only after the commit, and in memory alone: the flag is not among the fields written to
    // Dati.
    PraticaCorrente.PraticaSalvata = true;
    esito.salvata = true;
    return esito;
}
