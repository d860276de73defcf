/*
 * Shows the manual in a single window with a topic list, a history and a text search. Requests
 * enter through Mostra, which creates the window if there is none, ties it to a modal dialog when
 * one is up, and passes path and topic to Apri. Loading the page makes the browser report its new
 * source, and that report fills the topic list and marks the current entry. The topic is also kept
 * in the browser as an anchor, so later layouts can bring it back to the top until the reader
 * scrolls or searches.
 */
#include "common/ui/FinestraGuida.h"

#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace
{

// The guarded pointer clears itself when the window is destroyed, which closing does, so the next
// request finds it null and builds a new window.
QPointer<FinestraGuida> &istanza()
{
    static QPointer<FinestraGuida> f;
    return f;
}

// The anchor names a block carries (a heading holds its topic's anchor).
QStringList ancoreDelBlocco(const QTextBlock &b)
{
    // Anchor names belong to the character format, so each fragment of the block is asked for its
    // own.
    QStringList nomi;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        nomi += it.fragment().charFormat().anchorNames();
    return nomi;
}

// Room below the last topic, so that it too can be brought to the top; and
// the topic asked for stays at the top while the window takes its size (a
// new window is laid out again once shown, which moves every line), until
// the reader scrolls.
class BrowserManuale : public QTextBrowser
{
  public:
    using QTextBrowser::QTextBrowser;
    // The anchor to hold at the top through resizes; empty when the reader is free to be anywhere.
    QString ancora;

  protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QTextBrowser::resizeEvent(e);
        // The margin comes before the scrolling: without the room it adds, a topic near the end
        // couldn't reach the top.
        aggiornaMargine();
        if (!ancora.isEmpty())
            scrollToAnchor(ancora);
    }

  public:
    void aggiornaMargine()
    {
        QTextFrame *radice = document()->rootFrame();
        QTextFrameFormat f = radice->frameFormat();
        // With a viewport 600 pixels high the margin is 560, which leaves 40 pixels for the last
        // lines when scrolled to the end.
        const qreal margine = qMax<qreal>(0, viewport()->height() - 40);
        // Setting the frame format lays the document out again, so a difference of a pixel or less
        // is left alone.
        if (qAbs(f.bottomMargin() - margine) > 1) {
            f.setBottomMargin(margine);
            radice->setFrameFormat(f);
        }
    }
};

} // namespace

FinestraGuida *FinestraGuida::Istanza()
{
    return istanza();
}

FinestraGuida *FinestraGuida::Mostra(const QString &percorso, const QString &argomento, QWidget *proprietario)
{
    if (!istanza()) {
        istanza() = new FinestraGuida;
        // The window goes with the program: nothing else would close it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, istanza(), &QWidget::close);
    }
    FinestraGuida *f = istanza();
    // Done before the window is shown, because a modal dialog's block is decided at that moment.
    f->affidaA(proprietario);
    f->Apri(percorso, argomento);
    if (f->isMinimized())
        f->showNormal();
    else
        f->show();
    f->raise();
    f->activateWindow();
    return f;
}

FinestraGuida::FinestraGuida(QWidget *padre) : QWidget(padre, Qt::Window)
{
    setObjectName(QStringLiteral("FinestraGuida"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(strTitoloMessaggi + QStringLiteral(" - Manuale operativo"));
    costruisci();
    // On an available area of 1920 x 1080, 55% of the width is 1056 and is cut to 900, and the
    // height is 918. The window then sits at 1000, 81: 20 pixels from the right edge and centred
    // vertically.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s = w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        const int larghezza = qMin(s.width() * 55 / 100, 900), altezza = s.height() * 85 / 100;
        w->resize(larghezza, altezza);
        w->move(s.x() + s.width() - larghezza - 20, s.y() + (s.height() - altezza) / 2);
    });
}

void FinestraGuida::costruisci()
{
    auto *v = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // Each call also adds the button to the bar, so the order of the calls is the order on screen.
    auto pulsante = [this, barra](const char *nome, const QString &testo, const QString &suggerimento) {
        auto *b = new QPushButton(testo, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(suggerimento);
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    cmdIndietro = pulsante("cmdIndietro", QStringLiteral("< &Indietro"),
                           QStringLiteral("Torna all'argomento precedente (Alt+Freccia sinistra)"));
    cmdAvanti = pulsante("cmdAvanti", QStringLiteral("&Avanti >"),
                         QStringLiteral("Va all'argomento successivo già visto (Alt+Freccia destra)"));
    cmdSommario =
        pulsante("cmdSommario", QStringLiteral("&Sommario"), QStringLiteral("Torna all'inizio del manuale"));
    barra->addSpacing(16);
    auto *etichetta = new QLabel(QStringLiteral("&Cerca:"), this);
    barra->addWidget(etichetta);
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    txtCerca->setPlaceholderText(QStringLiteral("parola da cercare nel manuale"));
    txtCerca->setClearButtonEnabled(true);
    // Enter and Shift+Enter in the field are handled in eventFilter.
    txtCerca->installEventFilter(this);
    etichetta->setBuddy(txtCerca);
    barra->addWidget(txtCerca, 1);
    cmdCercaAvanti = pulsante("cmdCercaAvanti", QStringLiteral("&Trova"),
                              QStringLiteral("Cerca il testo più avanti nel manuale (Invio)"));
    cmdCercaIndietro = pulsante("cmdCercaIndietro", QStringLiteral("Trova &prec."),
                                QStringLiteral("Cerca il testo più indietro nel manuale (Maiusc+Invio)"));
    v->addLayout(barra);

    auto *divisore = new QSplitter(this);
    lstArgomenti = new QListWidget(divisore);
    lstArgomenti->setObjectName(QStringLiteral("lstArgomenti"));
    // The member is a plain QTextBrowser pointer, and the static casts elsewhere in the class rely
    // on the object being a BrowserManuale.
    txtManuale = new BrowserManuale(divisore);
    txtManuale->setObjectName(QStringLiteral("txtManuale"));
    // Links inside the manual are followed here, while external ones are not handed to the
    // desktop.
    txtManuale->setOpenLinks(true);
    txtManuale->setOpenExternalLinks(false);
    divisore->addWidget(lstArgomenti);
    divisore->addWidget(txtManuale);
    divisore->setStretchFactor(0, 0);
    divisore->setStretchFactor(1, 1);
    divisore->setSizes({280, 620});
    v->addWidget(divisore, 1);
    lblEsito = new QLabel(this);
    lblEsito->setObjectName(QStringLiteral("lblEsito"));
    v->addWidget(lblEsito);

    // Both start disabled, as there is no history yet; the browser's availability signals switch
    // them from then on.
    cmdIndietro->setEnabled(false);
    cmdAvanti->setEnabled(false);
    connect(cmdIndietro, &QPushButton::clicked, txtManuale, &QTextBrowser::backward);
    connect(cmdAvanti, &QPushButton::clicked, txtManuale, &QTextBrowser::forward);
    connect(cmdSommario, &QPushButton::clicked, this, [this] { Apri(m_percorso, QString()); });
    connect(txtManuale, &QTextBrowser::backwardAvailable, cmdIndietro, &QWidget::setEnabled);
    connect(txtManuale, &QTextBrowser::forwardAvailable, cmdAvanti, &QWidget::setEnabled);
    auto *browser = static_cast<BrowserManuale *>(txtManuale);
    // This signal comes from the reader's own scrolling and not from setValue, so moving to an
    // anchor by code doesn't release it.
    connect(txtManuale->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [browser] { browser->ancora.clear(); });
    connect(txtManuale, &QTextBrowser::anchorClicked, this,
            [browser](const QUrl &url) { browser->ancora = url.fragment(); });
    // Going back or forward passes through neither Apri nor a click on a link, so the anchor is
    // taken again from the source now shown.
    connect(txtManuale, &QTextBrowser::historyChanged, this,
            [browser] { browser->ancora = browser->source().fragment(); });
    // The list is filled only when empty, that is after Apri has cleared it for another manual;
    // moving between topics just changes the marked entry.
    connect(txtManuale, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        static_cast<BrowserManuale *>(txtManuale)->aggiornaMargine();
        if (lstArgomenti->count() == 0)
            riempiArgomenti();
        segnaArgomento(url.fragment());
    });
    connect(lstArgomenti, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *i) { Apri(m_percorso, i->data(Qt::UserRole).toString()); });
    // Where a single click also activates, Apri runs twice; the second call finds the same source
    // and merely scrolls to the topic again.
    connect(lstArgomenti, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { Apri(m_percorso, i->data(Qt::UserRole).toString()); });
    connect(cmdCercaAvanti, &QPushButton::clicked, this, [this] { Cerca(true); });
    connect(cmdCercaIndietro, &QPushButton::clicked, this, [this] { Cerca(false); });
    // Once the search text changes, the message and the highlights belong to the old one.
    connect(txtCerca, &QLineEdit::textChanged, this, [this] {
        lblEsito->clear();
        txtManuale->setExtraSelections({});
    });
    auto *cerca = new QShortcut(QKeySequence::Find, this);
    connect(cerca, &QShortcut::activated, this, [this] {
        txtCerca->setFocus();
        txtCerca->selectAll();
    });
}

void FinestraGuida::Apri(const QString &percorso, const QString &argomento)
{
    const bool nuovo = percorso != m_percorso;
    m_percorso = percorso;
    if (nuovo) {
        // An emptied list is what tells the sourceChanged handler to read the topics again. The
        // history goes too, so Back can't lead into the previous manual.
        lstArgomenti->clear();
        txtManuale->clearHistory();
    }
    // Set before loading, so that a resize during the load already scrolls to the new topic and
    // not to the old one.
    static_cast<BrowserManuale *>(txtManuale)->ancora = argomento;
    QUrl url = QUrl::fromLocalFile(percorso);
    if (!argomento.isEmpty())
        url.setFragment(argomento);
    if (txtManuale->source() == url) {
        // The same topic again: bring it back to the top all the same.
        if (argomento.isEmpty())
            txtManuale->verticalScrollBar()->setValue(0);
        else
            txtManuale->scrollToAnchor(argomento);
    } else {
        txtManuale->setSource(url);
        if (argomento.isEmpty())
            txtManuale->verticalScrollBar()->setValue(0);
    }
    // The first load reports the page without its anchor.
    segnaArgomento(argomento);
}

// Builds the list from the headings of the loaded document, so it has to run after the page is in
// place. Levels 1 and 2 are taken, the second indented by four spaces and the first in bold.
void FinestraGuida::riempiArgomenti()
{
    lstArgomenti->clear();
    for (QTextBlock b = txtManuale->document()->begin(); b.isValid(); b = b.next()) {
        const int livello = b.blockFormat().headingLevel();
        if (livello < 1 || livello > 2)
            continue;
        const QStringList ancore = ancoreDelBlocco(b);
        // A heading with no anchor gets no entry: Apri would take an empty name for the top of the
        // manual.
        if (ancore.isEmpty())
            continue;
        auto *voce = new QListWidgetItem(
            (livello == 2 ? QStringLiteral("    ") : QString()) + b.text().simplified(), lstArgomenti);
        // Only the first anchor is kept. segnaArgomento compares against it, so a link that uses
        // another anchor of the same heading marks no entry.
        voce->setData(Qt::UserRole, ancore.first());
        if (livello == 1) {
            QFont f = voce->font();
            f.setBold(true);
            voce->setFont(f);
        }
    }
}

QString FinestraGuida::ArgomentoVisibile() const
{
    // Starts from the text near the top left corner of the view and walks back to the closest
    // heading with an anchor, of any level. Above the first such heading the result is empty.
    const QTextCursor c = txtManuale->cursorForPosition(QPoint(4, 4));
    for (QTextBlock b = c.block(); b.isValid(); b = b.previous()) {
        if (b.blockFormat().headingLevel() < 1)
            continue;
        const QStringList ancore = ancoreDelBlocco(b);
        if (!ancore.isEmpty())
            return ancore.first();
    }
    return QString();
}

void FinestraGuida::segnaArgomento(const QString &argomento)
{
    // Marking the entry only follows the text, so the list's signals are held back meanwhile.
    const QSignalBlocker blocco(lstArgomenti);
    for (int i = 0; i < lstArgomenti->count(); ++i)
        if (lstArgomenti->item(i)->data(Qt::UserRole).toString() == argomento) {
            lstArgomenti->setCurrentRow(i);
            lstArgomenti->scrollToItem(lstArgomenti->item(i));
            return;
        }
    // A topic without an entry, such as a level 3 heading, leaves no row selected.
    lstArgomenti->setCurrentRow(-1);
}

// Looks for the next or previous match, going round the manual once if needed, and then highlights
// the matches throughout. Returns false for an empty text, or when nothing is found even after
// going round.
bool FinestraGuida::Cerca(bool avanti)
{
    const QString testo = txtCerca->text().trimmed();
    if (testo.isEmpty()) {
        txtCerca->setFocus();
        return false;
    }
    // Otherwise the next resize would scroll back to the topic and away from the word found.
    static_cast<BrowserManuale *>(txtManuale)->ancora.clear();
    // The search goes on from the last word found while it is in view;
    // otherwise (a topic just opened, the text scrolled) from the text shown.
    const QRect vista = txtManuale->viewport()->rect();
    if (!vista.intersects(txtManuale->cursorRect(txtManuale->textCursor()))) {
        QTextCursor c = txtManuale->cursorForPosition(avanti ? vista.topLeft() : vista.bottomRight());
        // Moving to the edge of the paragraph takes in words of a line or paragraph that is only
        // partly in view.
        c.movePosition(avanti ? QTextCursor::StartOfBlock : QTextCursor::EndOfBlock);
        txtManuale->setTextCursor(c);
    }
    const QTextDocument::FindFlags verso = avanti ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
    bool trovato = txtManuale->find(testo, verso);
    if (!trovato) {
        // Once round the manual from the other end.
        QTextCursor c(txtManuale->document());
        c.movePosition(avanti ? QTextCursor::Start : QTextCursor::End);
        // Kept so that a failed search puts the cursor back and doesn't leave it at one end of the
        // manual.
        const QTextCursor prima = txtManuale->textCursor();
        txtManuale->setTextCursor(c);
        trovato = txtManuale->find(testo, verso);
        if (!trovato)
            txtManuale->setTextCursor(prima);
    }
    QList<QTextEdit::ExtraSelection> evidenziati;
    if (trovato) {
        QTextCharFormat giallo;
        giallo.setBackground(QColor(255, 236, 120));
        // Each search starts after the previous match. The loop stops at 500, which is therefore
        // the highest count the message can give.
        for (QTextCursor c = txtManuale->document()->find(testo); !c.isNull() && evidenziati.size() < 500;
             c = txtManuale->document()->find(testo, c))
            evidenziati.append({c, giallo});
        lblEsito->setText(evidenziati.size() == 1
                              ? QStringLiteral("Una sola occorrenza nel manuale.")
                              : QStringLiteral("%1 occorrenze nel manuale.").arg(evidenziati.size()));
    } else {
        lblEsito->setText(QStringLiteral("Il testo \"%1\" non compare nel manuale.").arg(testo));
    }
    // After a failed search the collection is empty, which clears earlier highlights.
    txtManuale->setExtraSelections(evidenziati);
    return trovato;
}

bool FinestraGuida::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtCerca && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Shift reverses the direction, so Shift+Enter searches backwards.
            Cerca(!(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // Waits for the dialog that affidaA attached the window to. Hiding is enough, since a dialog
    // can be closed without being destroyed.
    if (o == m_dialogo && e->type() == QEvent::Hide) {
        // The dialog is done: the window no longer needs to be its child.
        o->removeEventFilter(this);
        m_dialogo = nullptr;
        // There is no native window handle until the window has been created, hence the test.
        if (windowHandle())
            windowHandle()->setTransientParent(nullptr);
    }
    return QWidget::eventFilter(o, e);
}

void FinestraGuida::keyPressEvent(QKeyEvent *e)
{
    // Closing also destroys the window, so the history and the search text are gone at the next
    // opening.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FinestraGuida::affidaA(QWidget *proprietario)
{
    // A modal dialog blocks every window but its own: the help window joins
    // the dialog's windows (as a transient of it) to stay usable.
    QWidget *modale = QApplication::activeModalWidget();
    // With no modal dialog active, the owner's window still counts if it is modal itself.
    if (!modale && proprietario && proprietario->window()->isModal())
        modale = proprietario->window();
    // Covers the same dialog asked for again as well as no dialog before or now; going on would
    // hide and show the window for nothing.
    if (modale == m_dialogo)
        return;
    // The filter leaves the old dialog first, or that dialog's events would keep arriving here.
    if (m_dialogo)
        m_dialogo->removeEventFilter(this);
    m_dialogo = modale;
    if (!m_dialogo) {
        if (windowHandle())
            windowHandle()->setTransientParent(nullptr);
        return;
    }
    // Its Hide event is what later undoes the tie, in eventFilter.
    m_dialogo->installEventFilter(this);
    winId(); // the native window, so that it can be given its transient parent
    const bool visibile = isVisible();
    if (visibile)
        hide(); // the blocked state is decided when the window is shown
    // Set while the window is hidden, so that the showing below takes the new parent into account.
    windowHandle()->setTransientParent(m_dialogo->windowHandle());
    if (visibile)
        show();
}
