#pragma once

// A case database made with the program's own schema in a scratch folder,
// a new case in PraticaCorrente, and services of the guided entry that record
// the messages instead of showing them.

#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/entry/GuidaInserimento.h"
#include "casefile/record/CaricaPratica.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

class ServiziProva : public entry::ServiziGuida
{
  public:
    QStringList attenzione, informazione, avvisi, messaggi;
    QList<int> risposteMessaggio; // answers of Messaggio in turn (0 when exhausted)
    int scaglioniAperti = 0, euriborAperti = 0, guide = 0, categorie = 0;
    int rispostaCategoria = 0;
    long scaglioni = 0;
    bool sceltaEuribor = true;
    bool tassiDaArchivio = false; // rates at the start date from the database
    double tassoFisso = 2.5;      // otherwise this rate

    void MsgAttenzione(const QString &t) override { attenzione << t; }
    void MsgInformazione(const QString &t) override { informazione << t; }
    void Avviso(const QString &t) override { avvisi << t; }
    int Messaggio(const QString &t, const QStringList &) override
    {
        messaggi << t;
        return risposteMessaggio.isEmpty() ? 0 : risposteMessaggio.takeFirst();
    }
    void ApriScaglioni(bool) override { ++scaglioniAperti; }
    // The options window confirmed as it stands, or closed.
    bool ApriOpzioniEuribor(bool, RecordOpzioniEuribor &) override
    {
        ++euriborAperti;
        return sceltaEuribor;
    }
    void MostraGuida(int) override { ++guide; }
    int MessaggioCategoria(const QString &) override
    {
        ++categorie;
        return rispostaCategoria;
    }
    long ContaScaglioni(const QString &chiave, bool deb) override
    {
        return dbArchivio ? ServiziGuida::ContaScaglioni(chiave, deb) : scaglioni;
    }
    double TassoAllaDataIniziale(const entry::Membri &m, const entry::Controlli &c, bool deb) override
    {
        if (tassiDaArchivio)
            return ServiziGuida::TassoAllaDataIniziale(m, c, deb);
        return tassoFisso;
    }
    double TassoEuribor(const entry::Controlli &, const RecordOpzioniEuribor &, bool) override
    {
        return 3.25;
    }
    QList<entry::Categoria> CaricaCategorie(const QDate &i, const QDate &f) override
    {
        if (dbArchivio)
            return ServiziGuida::CaricaCategorie(i, f);
        return {{1, QStringLiteral("Aperture di credito in conto corrente"), QStringLiteral("01-04-1997"),
                 QStringLiteral("IN VIGORE")}};
    }
};

// Steps 0 to 3 of `guida` walked with the given amounts and dates.
inline void PrimiPassi(entry::GuidaInserimento &guida, double capitale, const QString &inizio, const QString &fine)
{
    guida.c.txtCapitale = capitale;
    guida.Avanti();
    guida.Avanti();
    guida.c.txtDataInizio = inizio;
    guida.Avanti();
    guida.c.txtDataFine = fine;
    guida.Avanti();
}

// "Avanti" pressed until the current step of `guida` is `passo` (or the end).
inline void FinoA(entry::GuidaInserimento &guida, int passo)
{
    for (int i = 0; i < 40 && guida.g.intPassoCorrente < passo; ++i)
        guida.Avanti();
}

// A new case, no database.
class GuidaNuova : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dbArchivio.reset();
        const bool daArchivio = servizi.tassiDaArchivio;
        servizi = ServiziProva();
        servizi.tassiDaArchivio = daArchivio;
        AzzeraDatiPratica(false);
        PraticaCorrente.Numero = 12;
        PraticaCorrente.Anno = 2009;
        PraticaCorrente.ProgressivoPratica = 1;
        RisposteInserimento r;
        CaricaPratica(QStringLiteral("Nuovo"), QString(), r);
        guida.Carica(QStringLiteral("Nuovo"), r);
        guida.bFinestraAttivata = true;
    }

    // Walks steps 0 to 3 with the given amounts and dates.
    void primiPassi(double capitale, const QString &inizio, const QString &fine)
    {
        PrimiPassi(guida, capitale, inizio, fine);
    }
    // Presses "Avanti" until the current step is `passo` (or the end).
    void finoA(int passo) { FinoA(guida, passo); }
    int passo() const { return guida.g.intPassoCorrente; }

    ServiziProva servizi;
    entry::GuidaInserimento guida{servizi};
};

// A new case on a case database with the reference rows the test loads.
class ArchivioInserimento : public GuidaNuova
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv%1.mdb").arg(++numero)));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
        dbScal.reset();
        bRete = false;
        MovimentiCalcolati = QVector<RisultatoMovimento>(1);
        servizi.tassiDaArchivio = true;
        GuidaNuova::SetUp();
        dbArchivio = db;
    }
    void TearDown() override
    {
        dbArchivio.reset();
        db.reset();
    }

    TempDir dir;
    dao::DatabasePtr db;
    int numero = 0;
};
