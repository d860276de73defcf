// The main window with every part of the program connected: each menu item
// and button whose window exists is available and opens it; the commands
// that need what this installation lacks (update loader, maker's addresses)
// stay unavailable.

#include "app/FinestraPrincipaleCollegata.h"

#include "casefile/entry/AperturaPratica.h"
#include "casefile/entry/GuidaInserimento.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/results/testi/TestiReport.h"
#include "common/core/Agganci.h"
#include "common/core/Sicurezza.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Guida.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/clsDIALOGS.h"
#include "common/ui/msgform.h"
#include "mainwindow/Password.h"
#include "mainwindow/ui/DialoghiPassword.h"
#include "mainwindow/ui/DialoghiUtente.h"
#include "mainwindow/ui/MDIMain.h"
#include "platform/grid/SpreadGrid.h"
#include "printouts/cornice/ParametriReport.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"
#include "support/VociMenu.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/ui/VisualizzazioneIndici.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

using dao::Variant;

namespace
{

class CollegamentiTest : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        bProtezioneAttiva = true;
        risposta = [this](QDialog &d) {
            aperti << d.objectName();
            // The program's own questions answered with their first button
            // (the backup's "give up?" included, so no folder loop follows).
            if (auto *f = qobject_cast<msgform *>(&d)) {
                f->cmdPulsante(0)->click();
                return f->result();
            }
            return int(QDialog::Rejected);
        };
        ApriFinestraPrincipale();
    }
    QStringList figlie() const
    {
        QStringList n;
        for (QMdiSubWindow *s : finestra->areaMdi()->subWindowList())
            if (s->widget())
                n << s->widget()->objectName();
        return n;
    }
    QStringList aperti;
};

// Typing as a keyboard does, characters outside ASCII included (QTest's
// own helpers take ASCII only).
void digita(QWidget *w, const QString &testo)
{
    for (QChar c : testo) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent rilasciato(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &premuto);
        QApplication::sendEvent(w, &rilasciato);
    }
}

TEST_F(CollegamentiTest, EveryExistingWindowIsOffered)
{
    const QList<QAction *> voci = VociMenu(finestra);
    ASSERT_GT(voci.size(), 60);
    const QStringList assenti = {
        "itmInternetAggGlobale",  "itmInternetSitoTolvane", "itmInternetPaginaRivalutazione",
        "itmInternetPaginaDanno", "itmInternetPaginaTassi", "itmInternetNovita",
        "itmInternetSAT",         "itmElencoAgenzie",       "itmRecovery"};
    for (QAction *a : voci) {
        if (!a->isVisible())
            continue;
        EXPECT_EQ(a->isEnabled(), !assenti.contains(a->objectName())) << a->objectName().toStdString();
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(finestra->cmdMenu_Nuovo(i)->isEnabled()) << i;
    EXPECT_FALSE(finestra->cmdMenu_Nuovo(7)->isEnabled());
}

TEST_F(CollegamentiTest, ItemsOpenTheirWindows)
{
    struct Caso {
        const char *voce;
        const char *finestra;
    };
    // Modeless children of the main window.
    const Caso figli[] = {
        {"itmInteressi", nullptr},          {"itmDevalutazione", nullptr}, {"itmAmmortamento", nullptr},
        {"itmConversione", nullptr},        {"itmTassoLegale", nullptr},   {"itmCostoVita", nullptr},
        {"itmAggiornamentoUsura", nullptr}, {"itmElimina", nullptr},
    };
    int prima = figlie().size();
    for (const Caso &c : figli) {
        finestra->Voce(c.voce)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(figlie().size(), prima + 1) << c.voce;
        prima = figlie().size();
        // A second request brings the same window forward.
        finestra->Voce(c.voce)->trigger();
        EXPECT_EQ(figlie().size(), prima) << c.voce;
    }
    // The button 1 opens the amortisation already open: nothing new.
    finestra->cmdMenu_Nuovo(1)->click();
    EXPECT_EQ(figlie().size(), prima);

    // Modal dialogs of the main window's own.
    for (const char *v : {"itmPrefSimboloEuro", "itmPrefFinestre", "itmPrefStampe",
                          "itmPrefArrotondamentoISTAT", "itmModDatiUtente", "itmProteggiAccesso"}) {
        aperti.clear();
        finestra->Voce(v)->trigger();
        EXPECT_FALSE(aperti.isEmpty()) << v;
    }
    // Modal windows of the other parts.
    for (const char *v : {"itmVisualizzazioneTassi", "itmVisualizzazioneEuribor", "itmVisualizzazioneISTAT",
                          "itmRipNuovo2"}) {
        aperti.clear();
        finestra->Voce(v)->trigger();
        EXPECT_FALSE(aperti.isEmpty()) << v;
    }
    aperti.clear();
    finestra->Voce("itmPrefFinestre")->trigger();
    EXPECT_EQ(aperti, QStringList{"Pref_Finestre"});
    aperti.clear();
    finestra->Voce("itmModificaPratica")->trigger();
    EXPECT_EQ(aperti.value(0), "SelezionaPratica");
}

// F1 pressed in the real main window with each child window open and the
// keyboard in it: the child's own topic, not the manual's start (the menu's
// F1 shortcut used to take the key first). A child without a topic of its
// own, and the main window alone, open the manual at its start.
TEST_F(CollegamentiTest, F1InEachChildWindowOpensItsTopic)
{
    QStringList argomenti;
    ImpostaMostraManuale([&argomenti](const QString &a) { argomenti << a; });
    finestra->activateWindow();
    QApplication::setActiveWindow(finestra);
    const struct {
        const char *voce, *argomento;
    } casi[] = {
        {"itmInteressi", "3377"},        // quick revaluation
        {"itmDevalutazione", "3378"},    // devaluation
        {"itmAmmortamento", "3376"},     // loan plan
        {"itmSelezionaPratica", "3381"}, // case list
        {"itmElimina", "3376"},          // closing list
        {"itmTassoLegale", ""},          // a table without a topic of its own
    };
    for (const auto &c : casi) {
        finestra->Voce(c.voce)->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = finestra->areaMdi()->activeSubWindow();
        ASSERT_TRUE(sub) << c.voce;
        QWidget *fuoco = QApplication::focusWidget();
        ASSERT_TRUE(fuoco && sub->isAncestorOf(fuoco)) << c.voce;
        argomenti.clear();
        QTest::keyClick(fuoco, Qt::Key_F1);
        EXPECT_EQ(argomenti, QStringList{c.argomento})
            << c.voce << " in " << fuoco->objectName().toStdString();
        sub->close();
        QCoreApplication::processEvents();
    }
    argomenti.clear();
    QTest::keyClick(finestra, Qt::Key_F1);
    EXPECT_EQ(argomenti, QStringList{QString()});
    ImpostaMostraManuale({});
}

// Every text a widget shows or offers: its string properties (caption,
// title, tooltip, status hint, placeholder...), its actions, the items of a
// list box, the tabs, and the headers and cells of a table.
void testiDi(QWidget *w, QStringList &testi)
{
    const QMetaObject *mo = w->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isReadable() || qstrcmp(p.name(), "objectName") == 0 || qstrcmp(p.name(), "styleSheet") == 0)
            continue;
        const QVariant v = p.read(w);
        if (v.typeId() == QMetaType::QString)
            testi << v.toString();
        else if (v.typeId() == QMetaType::QStringList)
            testi << v.toStringList();
    }
    for (QAction *a : w->actions())
        testi << a->text() << a->toolTip() << a->statusTip();
    if (auto *c = qobject_cast<QComboBox *>(w))
        for (int i = 0; i < c->count(); ++i)
            testi << c->itemText(i);
    if (auto *t = qobject_cast<QTabBar *>(w))
        for (int i = 0; i < t->count(); ++i)
            testi << t->tabText(i) << t->tabToolTip(i);
    if (auto *g = qobject_cast<SpreadGrid *>(w))
        for (int r = 0; r < qMin(g->rowCount(), 200); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                testi << g->comboItems(r, c);
    if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
        const QAbstractItemModel *m = v->model();
        for (int c = 0; c < m->columnCount(); ++c)
            testi << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < qMin(m->rowCount(), 200); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                testi << m->index(r, c).data().toString();
    }
}

void testiAlbero(QWidget *w, QStringList &testi)
{
    testiDi(w, testi);
    for (QWidget *f : w->findChildren<QWidget *>())
        testiDi(f, testi);
}

// The common noun written with the program's name, and the earlier
// platform's names: neither belongs in a caption. The program's own name
// ("Vestro Zuzovirez", the manual's file name) stays.
QStringList fuoriLuogo(const QStringList &testi)
{
    static const QRegularExpression vietate(
        QStringLiteral("(?<!Vestro[ _])Zuzovirez|\\bWindows\\b|\\bWord\\b|\\bMicrosoft\\b"));
    QStringList trovati;
    for (const QString &t : testi)
        if (t.contains(vietate) && !trovati.contains(t))
            trovati << t;
    return trovati;
}

TEST_F(CollegamentiTest, NoCaptionUsesTheProgramNameOrTheEarlierPlatformForAWord)
{
    // Outside programs and folder choices never start.
    ImpostaAvvioProgrammi([](const QString &) { return true; });
    ImpostaApriFileTesto([](const QString &) { return true; });
    clsDIALOGS::impostaSelettore([](QWidget *, const QString &, const QString &) { return QString(); });
    QStringList testi;
    QStringList finestre;
    const auto rispondi = risposta;
    risposta = [&](QDialog &d) {
        testiAlbero(&d, testi);
        finestre << d.objectName();
        return rispondi(d);
    };
    testiAlbero(finestra, testi);
    // Leaving and the outside recovery program are not windows of the program.
    PercorriMenu(finestra, {"itmUscita", "itmRecovery"}, [&](QAction *) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                testiAlbero(w, testi);
    });
    EXPECT_GT(finestre.size(), 15) << finestre.join(",").toStdString();
    EXPECT_GT(figlie().size(), 8) << figlie().join(",").toStdString();

    // The case window with every tab, and the question and choices of every
    // step of the guided entry.
    ASSERT_TRUE(ApriFinestraPratica(
        {},
        [&](DatiPratica &pratica) {
            testiAlbero(&pratica, testi);
            testi << entry::CaptionRiepilogo() << entry::CaptionRendimenti();
            for (int passo = 0; passo <= 40; ++passo)
                testi << entry::DomandaPasso(passo) << entry::CaptionOpzioni(passo);
        },
        [this](QDialog &d) { return esegui(d); }));
    EXPECT_TRUE(testi.contains(QStringLiteral("Interessi calcolati sul capitale puro o rivalutato?")));
    EXPECT_TRUE(testi.contains(QStringLiteral("Utilizza il programma di videoscrittura (documento RTF)")));
    EXPECT_TRUE(testi.contains(QStringLiteral("ad Interessi")));
    EXPECT_TRUE(fuoriLuogo(testi).isEmpty()) << fuoriLuogo(testi).join("\n").toStdString();

    // The report templates handed to the word processor.
    const QString modelli = sourceDir() + QStringLiteral("/share/Modelli");
    QDirIterator it(modelli, QDir::Files);
    int letti = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString testo = QString::fromLatin1(f.readAll());
        ++letti;
        EXPECT_FALSE(testo.contains(QRegularExpression(QStringLiteral("(?<!Vestro )Zuzovirez"))))
            << f.fileName().toStdString();
    }
    EXPECT_GT(letti, 10);
    ImpostaAvvioProgrammi({});
    ImpostaApriFileTesto({});
    clsDIALOGS::impostaSelettore({});
    risposta = rispondi;
}

TEST_F(CollegamentiTest, CaseListFromTheButtonMenu)
{
    finestra->Voce("itmSelezionaPratica")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(figlie().contains("RisultatoRicerca")) << figlie().join(",").toStdString();
}

TEST_F(CollegamentiTest, PasswordGateBeforeExistingCases)
{
    SaveSetting("Preferenze", "ProteggiConPassword", "1");
    bAccessoSbloccato = false;
    // A new case needs no password: the header window comes first.
    finestra->Voce("itmNuovaPratica")->trigger();
    ASSERT_FALSE(aperti.isEmpty());
    EXPECT_NE(aperti.first(), "frmLogin");
    EXPECT_TRUE(aperti.first().contains("Testata")) << aperti.join(",").toStdString();

    // The list of cases asks for it; cancelled, nothing opens.
    aperti.clear();
    finestra->Voce("itmSelezionaPratica")->trigger();
    EXPECT_EQ(aperti, QStringList{"frmLogin"});
    EXPECT_FALSE(figlie().contains("RisultatoRicerca"));
    SaveSetting("Preferenze", "ProteggiConPassword", "0");
}

TEST_F(CollegamentiTest, EveryPathToCaseDataAsksForThePasswordOncePerRun)
{
    ImpostaProtezione(0);
    MemorizzaPassword(QString::fromUtf8("Segreta€"));
    bAccessoSbloccato = false;
    // No folder is chosen if a backup gets that far.
    clsDIALOGS::impostaSelettore([](QWidget *, const QString &, const QString &) { return QString(); });
    QString digitata;
    const auto rispondi = risposta;
    risposta = [&](QDialog &d) {
        if (auto *l = qobject_cast<frmLogin *>(&d)) {
            aperti << d.objectName();
            EXPECT_FALSE(l->ModoCreazione());
            if (digitata.isEmpty())
                return int(QDialog::Rejected); // as if "&Annulla" were pressed
            l->txtPrimaPassword->setFocus();
            digita(l->txtPrimaPassword, digitata); // letters as typed: the case counts
            l->cmdMenu[0]->click();
            return l->result();
        }
        return rispondi(d);
    };
    const QStringList vie = {"itmModificaPratica", "itmSelezionaPratica", "itmElimina",
                             "itmSalvataggio",     "itmSalvataggio2",     "itmRipNuovo",
                             "itmRipNuovo2",       "itmRipVecchio",       "itmRipVecchio2"};
    const QStringList prima = figlie();
    // Cancelled, or a wrong password: the command ends there, every time.
    for (const QString &tentativo : {QString(), QString::fromUtf8("segreta€")}) {
        digitata = tentativo;
        for (const QString &v : vie) {
            aperti.clear();
            messaggi.clear();
            finestra->Voce(v)->trigger();
            QCoreApplication::processEvents();
            // Only the password dialog (and its message boxes, which have no name).
            aperti.removeAll(QString());
            EXPECT_EQ(aperti, QStringList{"frmLogin"}) << v.toStdString();
            EXPECT_EQ(figlie(), prima) << v.toStdString();
            if (!tentativo.isEmpty())
                EXPECT_EQ(messaggi, QStringList{"La password non è corretta"}) << v.toStdString();
        }
    }
    EXPECT_FALSE(bAccessoSbloccato);

    // The right one once, on the closing list: it opens, and nothing asks again.
    digitata = QString::fromUtf8("Segreta€");
    aperti.clear();
    finestra->Voce("itmElimina")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(aperti, QStringList{"frmLogin"});
    EXPECT_TRUE(figlie().contains("EliminaPratiche")) << figlie().join(",").toStdString();
    aperti.clear();
    finestra->Voce("itmSelezionaPratica")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(aperti.isEmpty()) << aperti.join(",").toStdString();
    EXPECT_TRUE(figlie().contains("RisultatoRicerca"));
    for (const char *v : {"itmModificaPratica", "itmRipNuovo", "itmSalvataggio"}) {
        aperti.clear();
        finestra->Voce(v)->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(aperti.contains("frmLogin")) << v;
        EXPECT_FALSE(aperti.isEmpty()) << v; // its own window or question came up
    }
    clsDIALOGS::impostaSelettore({});
    risposta = rispondi;
}

TEST_F(CollegamentiTest, ProtectionWithItsPasswordDeletedAsksForANewOneFirst)
{
    ImpostaProtezione(0);
    MemorizzaPassword("SEGRETA");
    DeleteSetting("Preferenze", "Password");
    bAccessoSbloccato = false;
    bool creazione = false;
    const auto rispondi = risposta;
    risposta = [&](QDialog &d) {
        if (auto *l = qobject_cast<frmLogin *>(&d)) {
            aperti << d.objectName();
            creazione = l->ModoCreazione();
            l->txtPrimaPassword->setText("NUOVA");
            l->txtConfermaPrimaPassword->setText("NUOVA");
            l->cmdMenu[0]->click();
            return l->result();
        }
        return rispondi(d);
    };
    finestra->Voce("itmElimina")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(aperti.value(0), "frmLogin");
    EXPECT_TRUE(creazione);
    EXPECT_TRUE(figlie().contains("EliminaPratiche"));
    EXPECT_TRUE(PasswordCorretta("NUOVA"));
    EXPECT_TRUE(finestra->Voce("itmProteggiAccesso")->isVisible());
    risposta = rispondi;
}

TEST_F(CollegamentiTest, UserNameOutsideLatin1ReachesStatusBarAndReports)
{
    const QString nome = QString::fromUtf8("Avv. Anna D’Amico");
    const QString indirizzo = QString::fromUtf8("Via Łódź 3 – Milano €");
    risposta = [&](QDialog &d) {
        if (auto *u = qobject_cast<DatiUtente *>(&d)) {
            u->txtUtente->setFocus();
            u->txtUtente->selectAll();
            digita(u->txtUtente, nome);
            u->txtSocieta->setFocus();
            digita(u->txtSocieta, indirizzo);
            u->cmdMenu[0]->click();
        }
        return d.result();
    };
    finestra->Voce("itmModDatiUtente")->trigger();
    EXPECT_EQ(finestra->pannello("Utente")->text(), nome);
    // The foot line of every report, from what was stored.
    print::Document doc;
    const ParametriReport p = ParametriStampa(QStringLiteral("StampaTassi"));
    ImpostaPaginaReport(doc, p);
    doc.paragraph(QStringLiteral("TITOLO"));
    ChiudiDocumentoReport(doc, p, LeggiDatiUtente(), RigaProdotto());
    QStringList righe;
    for (const print::DrawItem &it : doc.pages().at(0).items)
        if (it.overlay)
            righe << it.text;
    EXPECT_TRUE(righe.contains(nome + " - " + indirizzo)) << righe.join("|").toStdString();

    // A name stored by the earlier releases (one Latin-1 code a character)
    // still shows as it was written.
    SaveSetting("Utente", "Nome",
                CodificaCarattere('P', 10) + CodificaCarattere('e', 11) + CodificaCarattere('r', 12) +
                    CodificaCarattere(0xF2, 13));
    finestra->AggiornaUtente();
    EXPECT_EQ(finestra->pannello("Utente")->text(), QString::fromUtf8("Però"));
}

TEST_F(CollegamentiTest, CaseListWaitsWhileUsuryViewerIsOpen)
{
    finestra->Voce("itmVisualizzazioneUsura")->trigger();
    QCoreApplication::processEvents();
    finestra->Voce("itmSelezionaPratica")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(figlie().contains("RisultatoRicerca"));
    int viste = 0;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == "VisTassoUsura" && w->isVisible()) {
            ++viste;
            w->close();
        }
    EXPECT_EQ(viste, 1);
}

// Ctrl+A in a month box of the index entry window selects the month, as in
// every text box (the loan window stays shut); the month emptied is then
// refused by "Registra", named, and nothing is written.
TEST_F(CollegamentiTest, IndexMonthSelectedWithCtrlAAndEmptiedIsRefused)
{
    {
        dao::TransactionGuard t;
        CaricaDatiTabella(*dbArchivio, QStringLiteral("IndiciCostoVita"));
        t.commit();
    }
    finestra->Voce("itmCostoVita")->trigger();
    QCoreApplication::processEvents();
    auto *w = finestra->findChild<tabelle::AggIndiciISTAT *>();
    ASSERT_TRUE(w);
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    const int anno = w->cboAnno->currentText().toInt();
    const auto prima = tabelle::LeggiAnnoIndice(*dbArchivio, 0, anno);
    ASSERT_GT(prima[0], 0.0) << anno;
    QLineEdit *gennaio = w->txtMese[0];
    gennaio->setFocus();
    QTest::keyClick(gennaio, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(figlie().contains("Ammortamento")) << qPrintable(figlie().join(','));
    ASSERT_FALSE(gennaio->text().isEmpty());
    EXPECT_EQ(gennaio->selectedText(), gennaio->text());
    QTest::keyClick(gennaio, Qt::Key_Delete);
    ASSERT_TRUE(gennaio->text().isEmpty());
    messaggi.clear();
    QTest::mouseClick(w->cmdMenu[0], Qt::LeftButton);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith(QStringLiteral("L'indice di Gennaio %1 (").arg(anno)))
        << qPrintable(messaggi[0]);
    EXPECT_TRUE(messaggi[0].endsWith(QStringLiteral(") è fornito con il programma: non può essere cancellato")))
        << qPrintable(messaggi[0]);
    EXPECT_EQ(tabelle::LeggiAnnoIndice(*dbArchivio, 0, anno), prima);
    EXPECT_TRUE(w->isVisible());
}

} // namespace

// Every hook that a window declares is filled at start-up: an empty one is a
// button or a key that silently does nothing (the case window's "Visualizza i
// dati della pratica" was one).
TEST_F(CollegamentiTest, EveryDeclaredHookIsFilledAtStartUp)
{
    const QStringList dichiarati = agganci::Dichiarati();
    EXPECT_TRUE(dichiarati.contains(QStringLiteral("DatiPratica: visualizza i dati della pratica")));
    EXPECT_TRUE(dichiarati.contains(QStringLiteral("tabelle: scaglioni")));
    EXPECT_EQ(agganci::NonAssegnati(), QStringList());
}
