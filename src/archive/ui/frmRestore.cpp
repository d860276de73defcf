/*
 * Shows the catalogue of saved copies in a grid and lets the user search a folder for more, delete
 * a catalogue row or restore the selected copy. The constructor builds the widgets, loads the grid
 * through CaricaSalvataggi and then sets the buttons by whether there are rows. Listing and
 * searching each make a Backup of their own and publish it in objBackup. The search runs inside
 * the click handler and processes events as it goes; reject, reached through those events, sets
 * m_interrotta to stop it. Copies found are registered in the catalogue, and the grid is loaded
 * again from there.
 */
#include "archive/ui/frmRestore.h"

#include "archive/backup/Backup.h"
#include "archive/restore/Catalogo.h"
#include "archive/ui/DialoghiArchivio.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace archivio
{

namespace
{

// The Backup object of one operation of the window, in objBackup while it lives.
std::unique_ptr<Backup> nuovoBackup(bool restore)
{
    auto b = std::make_unique<Backup>();
    // objBackup gets a plain pointer while the caller owns the object through the returned
    // unique_ptr, so the caller must hold on to it for the whole operation. A second call points
    // objBackup at the newer object.
    objBackup = b.get();
    b->setTable(QStringLiteral("Salvataggi"));
    b->dbPassword(ChiaveDatabase());
    b->setDB(dbArchivio->path());
    if (restore)
        b->setRestore(true);
    return b;
}

} // namespace

frmRestore::frmRestore(QWidget *parent) : QDialog(parent), interlocutore(InterlocutoreRipristino(this))
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("Ripristino dell'archivio delle pratiche"));
    auto *v = new QVBoxLayout(this);
    m_label1 = new QLabel(
        QStringLiteral("Di seguito sono elencate le cartelle nelle quali sono stati precedentemente "
                       "effettuati i salvataggi:"),
        this);
    m_label1->setWordWrap(true);
    m_label1->setVisible(false);
    v->addWidget(m_label1);
    // The column order is a contract: CaricaSalvataggi fills the five cells in the order of the
    // catalogue's text rows, EliminaSalvataggio takes the id from column 0 (hidden below) and
    // Ripristina takes the folder from column 2.
    m_griglia = new QTableWidget(0, 5, this);
    m_griglia->setObjectName(QStringLiteral("grdSalvataggi"));
    m_griglia->setHorizontalHeaderLabels({QStringLiteral("IDBackup"), QStringLiteral("Data"),
                                          QStringLiteral("Percorso"), QStringLiteral("Pratiche"),
                                          QStringLiteral("Versione")});
    m_griglia->setColumnHidden(0, true);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->setVisible(false);
    v->addWidget(m_griglia, 1);
    m_attendere = new QLabel(
        QStringLiteral("Attendere, prego... - E' in corso la ricerca di archivi precedentemente salvati"),
        this);
    QFont f = m_attendere->font();
    f.setBold(true);
    m_attendere->setFont(f);
    m_attendere->setAlignment(Qt::AlignCenter);
    m_attendere->setVisible(false);
    m_attendere2 = new QLabel(
        QStringLiteral(
            "L'operazione potrebbe richiedere molto tempo. Cliccare sul pulsante Chiudi per interrompere"),
        this);
    m_attendere2->setVisible(false);
    v->addWidget(m_attendere);
    v->addWidget(m_attendere2);

    auto *h = new QHBoxLayout;
    // The order of this list is the order of the buttons from left to right; the numbers are the
    // keys under which m_pulsanti and cmdMenu find them.
    const QList<QPair<int, QString>> pulsanti = {{3, QStringLiteral("Ricerca c&opia backup")},
                                                 {0, QStringLiteral("&Ripristina")},
                                                 {4, QStringLiteral("C&ancella")},
                                                 {1, QStringLiteral("C&hiudi")}};
    for (const auto &p : pulsanti) {
        auto *b = new QPushButton(p.second, this);
        // In a QDialog push buttons are auto-default, so Enter could press one of them; with this
        // off, Enter in the grid does not start a search or a deletion.
        b->setAutoDefault(false);
        m_pulsanti.insert(p.first, b);
        h->addWidget(b);
    }
    m_pulsanti[4]->setToolTip(QStringLiteral(" Eliminare le righe del prospetto "));
    v->addLayout(h);
    connect(m_pulsanti[3], &QPushButton::clicked, this, &frmRestore::CercaSalvataggi);
    connect(m_pulsanti[0], &QPushButton::clicked, this, &frmRestore::Ripristina);
    connect(m_pulsanti[4], &QPushButton::clicked, this, &frmRestore::EliminaSalvataggio);
    connect(m_pulsanti[1], &QPushButton::clicked, this, &frmRestore::reject);

    // The rows must be loaded first: the label above the grid and the state of the buttons both
    // depend on the row count.
    CaricaSalvataggi();
    m_label1->setVisible(m_griglia->rowCount() > 0);
    aggiornaPulsanti();
    // Design client area 10080 x 6090 twips, scaled to the screen when no
    // place is stored.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        // There are 15 twips to a pixel, so the design area is 672 x 406 on an 800 x 600 screen.
        // On 1920 x 1080 it becomes 672 * 1920 / 800 = 1612 by 406 * 1080 / 600 = 730, fractions
        // dropped.
        const QRect s =
            QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 800, 600);
        w->resize(int(10080 / 15.0 * s.width() / 800.0), int(6090 / 15.0 * s.height() / 600.0));
        CentraForm(w);
    });
}

frmRestore::~frmRestore() = default;

void frmRestore::reject()
{
    // During a search the window stays responsive: closing it ("C&hiudi",
    // Esc or the close box) stops the search, which then registers nothing.
    m_interrotta = true;
    // The flag is set before the dialog closes. The search is still on the call stack at this
    // point and sees the flag the next time it asks whether to go on.
    QDialog::reject();
}

void frmRestore::aggiornaPulsanti()
{
    // Restore and delete need a row to work on. The search and close buttons are left as they are,
    // so CercaSalvataggi has to switch the search button itself.
    const bool righe = m_griglia->rowCount() > 0;
    m_pulsanti[0]->setEnabled(righe);
    m_pulsanti[4]->setEnabled(righe);
}

void frmRestore::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // The first three widths are fixed shares of the viewport and the last column takes the rest
    // less 40 pixels, but at least 40. With w = 1000 the widths are 185, 589, 82 and 1000 - 185 -
    // 589 - 82 - 40 = 104.
    const int w = m_griglia->viewport()->width();
    m_griglia->setColumnWidth(1, int(0.1857585 * w));
    m_griglia->setColumnWidth(2, int(0.5898053 * w));
    m_griglia->setColumnWidth(3, int(0.0820263 * w));
    m_griglia->setColumnWidth(
        4, std::max(40, w - int(0.1857585 * w) - int(0.5898053 * w) - int(0.0820263 * w) - 40));
}

void frmRestore::CaricaSalvataggi()
{
    auto b = nuovoBackup(false);
    // The order has to be set before getBackups is called; descending puts the newest copy in the
    // first row.
    b->collatingOrder(QStringLiteral("DESC"));
    const QStringList righe = b->getBackups();
    // The old rows are dropped only once new ones are at hand. A failed read shows its error and
    // leaves the grid as it was, and a read that finds nothing changes nothing either.
    if (b->ok() && b->found()) {
        m_griglia->setRowCount(0);
        for (const QString &r : righe) {
            const QStringList celle = r.split(QLatin1Char('|'));
            const int n = m_griglia->rowCount();
            m_griglia->insertRow(n);
            // value(c) gives an empty string past the end of the list, so a row with fewer than
            // five parts still gets an item in each column. The other methods rely on that when
            // they dereference item().
            for (int c = 0; c < 5; ++c)
                m_griglia->setItem(n, c, new QTableWidgetItem(celle.value(c)));
        }
    } else if (!b->ok()) {
        MsgAttenzione(QStringLiteral("Si è verificato il seguente errore:\r") + b->errorMessage());
    }
}

// The copy the user chose: the current row, when it is also selected. With
// none, `messaggio` says so (nothing is said of an empty list); -1.
int frmRestore::rigaScelta(const QString &messaggio)
{
    if (m_griglia->rowCount() == 0)
        return -1;
    const int riga = m_griglia->currentRow();
    // Qt keeps the current cell apart from the selection, so a row can be current without being
    // highlighted. Both are required, so that nothing is deleted or restored that the user does
    // not see as chosen.
    if (riga < 0 || m_griglia->selectionModel()->selectedRows().isEmpty()) {
        MsgAttenzione(messaggio);
        m_griglia->setFocus();
        return -1;
    }
    return riga;
}

void frmRestore::EliminaSalvataggio()
{
    const int riga = rigaScelta(QStringLiteral("E' necessario selezionare un salvataggio"));
    if (riga < 0)
        return;
    if (!DomandaSiNo(this, QStringLiteral("Si conferma l'eliminazione del salvataggio selezionato?\n\n"
                                          "(Verrà eliminata solo la riga di questa tabella. Per\n"
                                          "eliminare fisicamente i file relativi a questo salvataggio\n"
                                          "procedere manualmente)")))
        return;
    // The hidden first column holds the catalogue id. The catalogue row goes first, then the grid
    // row with the same index, which saves a reload; the buttons are set last because the list may
    // now be empty.
    EliminaRigaCatalogo(*dbArchivio, m_griglia->item(riga, 0)->text().toLong());
    m_griglia->removeRow(riga);
    m_pulsanti[3]->setEnabled(true);
    aggiornaPulsanti();
}

void frmRestore::CercaSalvataggi()
{
    auto b = nuovoBackup(true);
    // The Backup asks for the folder through this callback, so the choice is made in a dialog that
    // belongs to this window. It must be set before selectBaseFolder runs.
    b->sfogliaCartella = [this](const QString &titolo) {
        clsDIALOGS d;
        d.strTitle = titolo;
        return d.fstrBrowseForFolder(this);
    };
    // The loop goes round again when no folder was given and the user does not want to cancel, and
    // when a folder held no copies. It ends on a cancel, an interruption or a registration.
    for (;;) {
        b->selectBaseFolder();
        const QString base = b->baseFolder();
        if (base.isEmpty()) {
            if (ChiediAnnullaProcedura(QStringLiteral("Non è stata indicata la cartella nella quale cercare i dati "
                                                      "salvati.\rSi vuole annullare la procedura?")))
                return;
            continue;
        }
        m_attendere->setVisible(true);
        m_attendere2->setVisible(true);
        // The search starts at once in this same handler, so the waiting labels are painted now
        // instead of at the next pass of the event loop.
        repaint();
        // Events are processed during the search, so a click would be handled in the middle of it.
        // These three buttons are off to keep a second search, a restore or a deletion from
        // starting inside this one; close stays on.
        for (int i : {3, 0, 4})
            m_pulsanti[i]->setEnabled(false);
        // The flag may still be true from an earlier closing of the window, and it would stop the
        // new search at its first check.
        m_interrotta = false;
        const auto continua = [this] {
            QCoreApplication::processEvents();
            return !m_interrotta;
        };
        const QStringList trovate = CercaCopieSalvate(base, continua);
        // A list cut short by the interruption is dropped here, before anything is written to the
        // catalogue.
        if (m_interrotta)
            return;
        // The copies found are read before the window leaves its waiting
        // state: a copy of the Windows program is read by a process of its
        // own, which "C&hiudi" stops too.
        std::optional<EsitoRegistrazione> esito;
        if (!trovate.isEmpty()) {
            try {
                esito = RegistraCopieTrovate(*dbArchivio, trovate, continua);
            } catch (const jet::LetturaInterrotta &) {
                return;
            }
        }
        m_attendere->setVisible(false);
        m_attendere2->setVisible(false);
        repaint();
        // This turns on restore and delete whatever the grid holds; the aggiornaPulsanti call on
        // either path below turns them off again if it has no rows.
        for (int i : {3, 0, 4})
            m_pulsanti[i]->setEnabled(true);
        if (esito) {
            // The search's Backup is released before CaricaSalvataggi makes its own, so the two do
            // not overlap and objBackup is left to the new one.
            b.reset();
            CaricaSalvataggi();
            m_label1->setVisible(true);
            aggiornaPulsanti();
            // Copies that could not be read or are damaged are reported after the reload, when the
            // grid already shows the outcome of the registration.
            if (!esito->illeggibili.isEmpty() || !esito->danneggiate.isEmpty())
                MsgAttenzione(TestoCopieIlleggibili(esito->illeggibili, esito->danneggiate));
            return;
        }
        aggiornaPulsanti();
        MsgInformazione(QStringLiteral("Non sono stati trovati archivi precedentemente salvati\r"
                                       "nella cartella indicata (") +
                        QDir::toNativeSeparators(base) + QLatin1Char(')'));
    }
}

void frmRestore::Ripristina()
{
    const int riga = rigaScelta(QStringLiteral("E' necessario selezionare un backup"));
    if (riga < 0)
        return;
    // The restore works from the folder in the path column, not from the catalogue id. When a file
    // is missing there, the focus returns to the grid so that another copy can be chosen.
    const QString cartella = m_griglia->item(riga, 2)->text();
    if (RipristinaDaSalvataggio(cartella, interlocutore) == EsitoRipristino::FileMancante)
        m_griglia->setFocus();
}

} // namespace archivio
