#include "casefile/results/ui/SalvaFile.h"

#include "casefile/results/ui/TastiAnteprima.h"
#include "common/core/Programma.h"
#include "common/core/Testo.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Drives.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
// Half the screen wide, 0.533 of it high, centred.
void PosizionePredefinitaSalvaFile(QWidget *w)
{
    const QRect s = w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    w->resize(int(s.width() * 0.5), int(s.height() * 0.533));
    CentraForm(w);
}
} // namespace

const QString SalvaFile::CaratteriAmmessi = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 _-");

SalvaFile::SalvaFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SalvaFile"));
    setWindowTitle(QStringLiteral("Salva"));
    const QString icona = CartellaRisorse() + QStringLiteral("/iconaRiv.ico");
    if (QFileInfo::exists(icona))
        setWindowIcon(QIcon(icona));

    auto *Label1 = new QLabel(QStringLiteral("Nome del file"), this);
    txtFile = new QLineEdit(this);
    auto *Label3 = new QLabel(QStringLiteral("Directory"), this);
    Dir1 = new QTreeView(this);
    auto *Label2 = new QLabel(QStringLiteral("Unità"), this);
    Drive1 = new QComboBox(this);
    cmdConferma = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                  QStringLiteral("&Conferma"), this);
    cmdAnnulla = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                 QStringLiteral("&Annulla"), this);
    // No default and no cancel button: Enter does not confirm by itself, Esc
    // is handled by the key step.
    for (QPushButton *b : {cmdConferma, cmdAnnulla}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumSize(97, 55);
        b->setIconSize(QSize(32, 32));
    }
    Label1->setBuddy(txtFile);
    Label3->setBuddy(Dir1);
    Label2->setBuddy(Drive1);

    m_modello = new QFileSystemModel(this);
    m_modello->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_modello->setRootPath(QStringLiteral("/"));
    Dir1->setModel(m_modello);
    for (int c = 1; c < m_modello->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        // Only the user's own moves in the list choose a folder: the folder
        // model moves the current entry by itself while it reads.
        if (m_mostrando || !(m_sceltaUtente || Dir1->hasFocus()) || !i.isValid())
            return;
        m_cartella = m_modello->filePath(i);
        m_sceltaUtente = true;
    });
    connect(Dir1, &QTreeView::activated, this, [this](const QModelIndex &i) { Dir1->expand(i); });
    // The list is brought to the proposed folder as the folder model reads
    // the folders on the way, until the user takes the list in hand (a
    // click, the wheel, a key): from then on it follows the user only.
    connect(m_modello, &QFileSystemModel::directoryLoaded, this, [this](const QString &cartella) {
        if (!m_sceltaUtente && sullaStrada(cartella))
            MostraCartella();
    });
    // The model inserts and sorts the rows it has read a little after it
    // says a folder is read, which moves the proposed folder down out of
    // view: the list is brought back to it after each such change, until the
    // user takes the list in hand.
    m_riporta = new QTimer(this);
    m_riporta->setSingleShot(true);
    m_riporta->setInterval(0);
    connect(m_riporta, &QTimer::timeout, this, [this] {
        if (!m_sceltaUtente && Dir1->currentIndex().isValid())
            Dir1->scrollTo(Dir1->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    const auto riporta = [this] {
        if (!m_sceltaUtente)
            m_riporta->start();
    };
    connect(m_modello, &QAbstractItemModel::rowsInserted, this, riporta);
    connect(m_modello, &QAbstractItemModel::layoutChanged, this, riporta);
    Dir1->installEventFilter(this);
    Dir1->viewport()->installEventFilter(this);

    for (const sys::Drive &d : sys::drives())
        Drive1->addItem(d.root, d.root);
    if (Drive1->count() == 0)
        Drive1->addItem(QStringLiteral("/"), QStringLiteral("/"));
    connect(Drive1, &QComboBox::activated, this, &SalvaFile::CambiaUnita);

    auto *griglia = new QGridLayout(this);
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(txtFile, 1, 0);
    griglia->addWidget(Label3, 2, 0);
    griglia->addWidget(Dir1, 3, 0);
    griglia->addWidget(Label2, 4, 0);
    griglia->addWidget(Drive1, 5, 0);
    auto *pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    pulsanti->addStretch();
    griglia->addLayout(pulsanti, 1, 1, 5, 1);
    griglia->setRowStretch(3, 1);

    // Tab order: name, folders, drives, then the buttons.
    setTabOrder(txtFile, Dir1);
    setTabOrder(Dir1, Drive1);
    setTabOrder(Drive1, cmdAnnulla);
    setTabOrder(cmdAnnulla, cmdConferma);

    connect(cmdConferma, &QPushButton::clicked, this, &SalvaFile::Conferma);
    connect(cmdAnnulla, &QPushButton::clicked, this, &SalvaFile::Annulla);
    txtFile->installEventFilter(this);
    InstallaTastiAnteprima(this, 3442);

    GestisciPosizioneFinestra(this, [](QWidget *w) { PosizionePredefinitaSalvaFile(w); });
}

void SalvaFile::Carica()
{
    // The default size is given before the window is on screen too: some
    // window systems keep the size a window had when it was first mapped.
    PosizionePredefinitaSalvaFile(this);
    txtFile->setText(strNomeFileSuggerito);
    if (!strPercorsoIniziale.isEmpty())
        ApriCartella(strPercorsoIniziale);
    else
        ApriCartella(CartellaProgramma());
    txtFile->setFocus();
    SelezionaTesto(txtFile);
}

void SalvaFile::ApriCartella(const QString &cartella)
{
    // A folder that is missing (or was removed) opens at its nearest existing parent.
    QString percorso = QDir::cleanPath(QDir(cartella).absolutePath());
    while (!QFileInfo(percorso).isDir() && percorso != QLatin1String("/") && !percorso.isEmpty())
        percorso = QFileInfo(percorso).path();
    if (!QFileInfo(percorso).isDir())
        percorso = QDir::rootPath();
    m_cartella = percorso;
    m_sceltaUtente = false;
    MostraCartella();
    int migliore = -1, lunghezza = -1;
    for (int d = 0; d < Drive1->count(); ++d) {
        const QString radice = Drive1->itemData(d).toString();
        const bool contiene =
            percorso == radice ||
            percorso.startsWith(radice.endsWith(QLatin1Char('/')) ? radice : radice + QLatin1Char('/'));
        if (contiene && radice.size() > lunghezza) {
            migliore = d;
            lunghezza = int(radice.size());
        }
    }
    if (migliore >= 0)
        Drive1->setCurrentIndex(migliore);
}

void SalvaFile::MostraCartella()
{
    // Every folder on the way is opened, so the list shows where it stands.
    // The folder model reads folders in the background: this runs again as
    // each folder on the way arrives.
    QStringList catena;
    QString parziale = m_cartella;
    while (!parziale.isEmpty()) {
        catena.prepend(parziale);
        const QString su = QFileInfo(parziale).path();
        if (su == parziale)
            break;
        parziale = su;
    }
    for (const QString &c : catena)
        Dir1->expand(m_modello->index(c));
    const QModelIndex i = m_modello->index(m_cartella);
    if (!i.isValid())
        return; // not read yet: the next folder read brings the list on
    m_mostrando = true;
    Dir1->setCurrentIndex(i);
    m_mostrando = false;
    // Scrolled once the list has laid out the rows just read; from then on
    // the list is the user's.
    m_riporta->start();
}

bool SalvaFile::sullaStrada(const QString &cartella) const
{
    // A folder on the way to the proposed one: the folder itself or one of
    // its parents, compared path part by path part.
    const QString c = QDir::cleanPath(cartella);
    if (c == m_cartella || c == QLatin1String("/"))
        return true;
    return m_cartella.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}

QString SalvaFile::CartellaCorrente() const
{
    return m_cartella;
}

void SalvaFile::CambiaUnita(int indice)
{
    ApriCartella(Drive1->itemData(indice).toString());
}

void SalvaFile::Conferma()
{
    if (txtFile->text().isEmpty()) {
        MsgAttenzione(QStringLiteral("E' necessario specificare il nome del file"));
        txtFile->setFocus();
        return;
    }
    QString cartella = CartellaCorrente();
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    if (frmChiamante)
        *frmChiamante = cartella + txtFile->text();
    accept();
}

void SalvaFile::Annulla()
{
    if (frmChiamante)
        frmChiamante->clear();
    reject();
}

bool SalvaFile::eventFilter(QObject *obj, QEvent *event)
{
    if ((obj == Dir1 || obj == Dir1->viewport()) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress))
        m_sceltaUtente = true;
    if (obj == txtFile && event->type() == QEvent::FocusIn)
        SelezionaTesto(txtFile);
    if (obj == txtFile && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Editing and moving keys carry no character; control characters
        // (and everything outside the accepted set) are dropped.
        if (t.size() == 1 && k->key() != Qt::Key_Escape && !(k->modifiers() & Qt::ControlModifier)) {
            const int codice = t.at(0).unicode();
            if (codice != 8 && (codice > 255 || !CarattereAmmesso(codice, CaratteriAmmessi)))
                return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

void SalvaFile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Annulla();
        return;
    }
    // Enter does not confirm by itself: the window has no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void SalvaFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once the list is on screen and laid out, bring the folder into view.
    QTimer::singleShot(0, this, [this] {
        if (!m_sceltaUtente)
            MostraCartella();
    });
}

void SalvaFile::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}
