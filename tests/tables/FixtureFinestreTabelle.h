/*
 * Prepares the archive for tests that drive the table windows and gives them two lookups: a count
 * of the stored legal rates and a search of a grid by the text of its first column. Each test
 * starts from a new database, filled in a fixed order: schema, supplied rows, then one extra row.
 * Tas_Lega therefore holds one row more than its CSV.
 */
#pragma once
// The table windows on a scratch archive with the legal rates and one rate of
// the user's, every box they show recorded by the dialog spy.

#include "FixtureTabelle.h"
#include "SpiaDialoghiTabelle.h"
#include "support/InvioSuiPulsanti.h"
#include "casefile/record/RecordPratica.h"
#include "common/ui/Legenda.h"
#include "common/ui/TastiFunzione.h"
#include "common/core/Format.h"
#include "platform/sys/Settings.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/logica/TabelleUsura.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneIndici.h"
#include "tables/logica/AnnotazioniTassi.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace tabelle;
using dao::Variant;

class FinestreTabelleTest : public FixtureTabelle
{
  protected:
    void SetUp() override
    {
        // Must come first: it creates the database that the next two steps write to.
        FixtureTabelle::SetUp();
        carica({"Tas_Lega"});
        db->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                   "VALUES (?, 3.25, \"UTENTE\", \"mio\", True);"),
                    {Variant(d("01-01-2099"))});
        // A print handler may capture a test's locals by reference, so none may stay registered
        // from one test to the next.
        RegistraStampaTabelle({});
    }
    long righeLega() { return conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega;")); }
    // Returns the first row whose displayed text equals the date exactly, or -1; callers assert on
    // the result before indexing with it.
    static int riga(GrigliaDati *g, const QString &data)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->Testo(r, 0) == data)
                return r;
        return -1;
    }
};
