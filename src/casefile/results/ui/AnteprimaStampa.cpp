/*
 * Shows a print document in a preview dialog with page navigation, zoom, printing, copying and
 * saving as RTF. MostraAnteprima calls Carica, which runs the layout through EseguiPreparazione,
 * and then opens the dialog. The layout fills documento() and finishes with ConcludiPreparazione,
 * which resets zoom and page. Saving runs the same layout again with an export file set on the
 * document, so a layout must be repeatable and leave its result in documento(). m_paginaCorrente
 * holds the page for the label and the buttons, and is brought back in line when the preview
 * reports a change.
 */
#include "casefile/results/ui/AnteprimaStampa.h"

#include "casefile/results/ui/ProspettoSalvato.h"
#include "casefile/results/ui/SalvaFile.h"
#include "casefile/results/ui/TastiAnteprima.h"
#include "common/core/Cursore.h"
#include "common/core/Format.h"
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"
#include "platform/sys/FilePrivati.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

namespace
{

QPushButton *pulsanteNavigazione(QWidget *parent, QStyle::StandardPixmap icona, const QString &suggerimento)
{
    auto *b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(icona));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(26, 26);
    b->setToolTip(suggerimento);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

QPushButton *pulsanteComando(QWidget *parent, QStyle::StandardPixmap icona, const QString &testo)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icona), testo, parent);
    b->setIconSize(QSize(32, 32));
    b->setMinimumSize(107, 55);
    b->setAutoDefault(false);
    return b;
}

// The whole screen width, 0.933 of its height, centred.
void PosizionePredefinita(QWidget *w)
{
    // Taken from the available area, so task bars are left free. With 1920 x 1040 available the
    // window is 1920 x 970, since 1040 * 0.933 = 970.32 is cut to 970, and it starts (1040 - 970)
    // / 2 = 35 pixels from the top.
    const QRect s = w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int larghezza = s.width();
    const int altezza = int(s.height() * 0.933);
    w->resize(larghezza, altezza);
    w->move(s.x() + (s.width() - larghezza) / 2, s.y() + (s.height() - altezza) / 2);
}

} // namespace

// Only builds and connects the controls; the document is still to be laid out, which Carica does.
// The child widgets and layouts belong to the dialog through Qt's parent ownership.
AnteprimaStampa::AnteprimaStampa(const ImpostazioniAnteprima &impostazioni, Layout preparaStampa,
                                 QWidget *parent, std::shared_ptr<print::TextMeasurer> misure)
    : QDialog(parent), m_impostazioni(impostazioni), m_layout(std::move(preparaStampa))
{
    setObjectName(impostazioni.nomeFinestra);
    setWindowTitle(impostazioni.titolo);
    // Added to the flags already set, so the window stays a dialog and gains the minimise and
    // maximise buttons.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(8.25);
    setFont(carattere);

    vp = new print::PreviewWidget(this, std::move(misure));
    cmdPrimo = pulsanteNavigazione(this, QStyle::SP_MediaSkipBackward, QStringLiteral("Prima pagina"));
    cmdPrecedente =
        pulsanteNavigazione(this, QStyle::SP_MediaSeekBackward, QStringLiteral("Pagina precedente"));
    cmdSuccessivo =
        pulsanteNavigazione(this, QStyle::SP_MediaSeekForward, QStringLiteral("Pagina successiva"));
    cmdUltimo = pulsanteNavigazione(this, QStyle::SP_MediaSkipForward, QStringLiteral("Ultima pagina"));
    auto *Label1 = new QLabel(QStringLiteral("&Zoom:"), this);
    cboZoom = new QComboBox(this);
    // The order of these entries is what Zoom switches on: 0 to 3 are page modes, 4 to 8
    // percentages. An entry added or moved here needs the same change there.
    cboZoom->addItems({QStringLiteral("Pagina intera"), QStringLiteral("Larghezza pagina"),
                       QStringLiteral("Pagine affiancate"), QStringLiteral("Miniature"),
                       QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"),
                       QStringLiteral("50%"), QStringLiteral("25%")});
    // Nothing is selected until ConcludiPreparazione chooses the page width.
    cboZoom->setCurrentIndex(-1);
    cboZoom->setMinimumWidth(144);
    // The buddy makes Alt+Z, the access key of the label, move the focus to the list.
    Label1->setBuddy(cboZoom);
    // The analytic statement's buttons have no access key for print and copy.
    const bool senzaTasti = impostazioni.stampaIntervallo;
    cmdStampa = pulsanteComando(this, QStyle::SP_FileDialogDetailedView,
                                senzaTasti ? QStringLiteral("Stampa") : QStringLiteral("&Stampa"));
    cmdCopia = pulsanteComando(this, QStyle::SP_FileDialogContentsView,
                               senzaTasti ? QStringLiteral("Copia negli appunti")
                                          : QStringLiteral("C&opia negli appunti"));
    cmdSalva = pulsanteComando(this, QStyle::SP_DialogSaveButton, QStringLiteral("S&alva su file"));
    cmdChiudi = pulsanteComando(this, QStyle::SP_DialogCloseButton, QStringLiteral("C&hiudi"));
    lblPagina = new QLabel(QStringLiteral("Pagina ? di ?"), this);

    auto *navigazione = new QGridLayout;
    navigazione->setSpacing(0);
    navigazione->addWidget(cmdPrimo, 0, 0);
    navigazione->addWidget(cmdPrecedente, 0, 1);
    navigazione->addWidget(cmdSuccessivo, 0, 2);
    navigazione->addWidget(cmdUltimo, 0, 3);
    navigazione->addWidget(lblPagina, 1, 0, 1, 4);
    auto *zoom = new QVBoxLayout;
    zoom->addWidget(Label1);
    zoom->addWidget(cboZoom);
    auto *barra = new QHBoxLayout;
    barra->addLayout(navigazione);
    barra->addSpacing(40);
    barra->addLayout(zoom);
    barra->addStretch();
    for (QPushButton *b : {cmdStampa, cmdCopia, cmdSalva, cmdChiudi})
        barra->addWidget(b);
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(6, 4, 0, 0);
    principale->addLayout(barra);
    principale->addWidget(vp, 1);

    // The preview comes first in the tab order.
    setTabOrder(vp, cmdPrimo);
    setTabOrder(cmdPrimo, cmdPrecedente);
    setTabOrder(cmdPrecedente, cmdSuccessivo);
    setTabOrder(cmdSuccessivo, cmdUltimo);
    setTabOrder(cmdUltimo, cboZoom);
    setTabOrder(cboZoom, cmdStampa);
    setTabOrder(cmdStampa, cmdCopia);
    setTabOrder(cmdCopia, cmdSalva);
    setTabOrder(cmdSalva, cmdChiudi);

    connect(cmdPrimo, &QPushButton::clicked, this, &AnteprimaStampa::Primo);
    connect(cmdPrecedente, &QPushButton::clicked, this, &AnteprimaStampa::Precedente);
    connect(cmdSuccessivo, &QPushButton::clicked, this, &AnteprimaStampa::Successivo);
    connect(cmdUltimo, &QPushButton::clicked, this, &AnteprimaStampa::Ultimo);
    // `activated` is emitted for the user's choices only, not for setCurrentIndex, which is why
    // ConcludiPreparazione calls Zoom itself.
    connect(cboZoom, &QComboBox::activated, this, &AnteprimaStampa::Zoom);
    connect(cmdStampa, &QPushButton::clicked, this, &AnteprimaStampa::Stampa);
    connect(cmdCopia, &QPushButton::clicked, this, &AnteprimaStampa::Copia);
    connect(cmdSalva, &QPushButton::clicked, this, &AnteprimaStampa::Salva);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    // Both signals end in the same slot, so the label follows page changes made inside the
    // preview, not just those of the four buttons.
    connect(vp, &print::PreviewWidget::previewPageChanged, this, &AnteprimaStampa::PaginaNotificata);
    connect(vp, &print::PreviewWidget::previewPageScrolled, this, &AnteprimaStampa::PaginaNotificata);

    InstallaTastiAnteprima(this, impostazioni.contestoGuida);
    GestisciPosizioneFinestra(this, [](QWidget *w) { PosizionePredefinita(w); });
}

AnteprimaStampa::~AnteprimaStampa() = default;

// To be called once the window is built and before it is shown. An exception from the layout
// passes through to the caller, and MostraAnteprima turns it into a message. The icon is optional:
// without the file the window keeps the one it has.
void AnteprimaStampa::Carica()
{
    const QString icona = CartellaRisorse() + QStringLiteral("/iconaRiv.ico");
    if (QFileInfo::exists(icona))
        setWindowIcon(QIcon(icona));
    ImpostaTitolo();
    // The default size is given before the window is on screen too (the
    // stored place, when there is one, replaces it at the first showing).
    PosizionePredefinita(this);
    EseguiPreparazione();
}

void AnteprimaStampa::PreparaStampa()
{
    // Without a layout function the document stays as it is.
    if (m_layout)
        m_layout(*this);
}

// Runs the layout for the first showing and for each export. On success and on failure alike the
// export file is cleared and the preview refreshed, so the document and the screen agree before
// the caller goes on.
void AnteprimaStampa::EseguiPreparazione()
{
    try {
        PreparaStampa();
    } catch (...) {
        // A layout that throws does not reach ConcludiPreparazione, where the cursor is normally
        // restored, so it is restored here before the exception goes on.
        CursoreNormale();
        documento().setExportFile(QString());
        vp->refresh();
        throw;
    }
    // A layout that forgot to clear the export file must not write the next
    // rebuild into the same file.
    documento().setExportFile(QString());
    vp->refresh();
}

// The closing step of a layout, to be called when the document is complete, because the label
// reads the page count. It also runs during an export, so saving takes the view back to page 1 at
// page width, whatever the user had chosen.
void AnteprimaStampa::ConcludiPreparazione()
{
    CursoreNormale();
    cboZoom->setCurrentIndex(1);
    Zoom(1);
    m_paginaCorrente = 1;
    ScriviEtichettaPagina();
    vp->refresh();
    vp->setPreviewPage(m_paginaCorrente);
}

void AnteprimaStampa::ScriviEtichettaPagina()
{
    lblPagina->setText(QStringLiteral("Pagina %1 di %2").arg(m_paginaCorrente).arg(vp->pageCount()));
}

void AnteprimaStampa::Primo()
{
    m_paginaCorrente = 1;
    ScriviEtichettaPagina();
    vp->setPreviewPage(m_paginaCorrente);
}

void AnteprimaStampa::Precedente()
{
    // On the first page the number stays put, and the preview is still told to show it, which
    // brings it back into line.
    if (m_paginaCorrente > 1)
        --m_paginaCorrente;
    ScriviEtichettaPagina();
    vp->setPreviewPage(m_paginaCorrente);
}

void AnteprimaStampa::Successivo()
{
    // The count is asked of the preview at each click, because a new layout can change it.
    if (m_paginaCorrente < vp->pageCount())
        ++m_paginaCorrente;
    ScriviEtichettaPagina();
    vp->setPreviewPage(m_paginaCorrente);
}

void AnteprimaStampa::Ultimo()
{
    m_paginaCorrente = vp->pageCount();
    ScriviEtichettaPagina();
    vp->setPreviewPage(m_paginaCorrente);
}

void AnteprimaStampa::PaginaNotificata(int)
{
    // The page is read from the preview, not from the signal's argument, so both signals can share
    // this slot and the label shows the page the preview holds now.
    m_paginaCorrente = vp->previewPage();
    ScriviEtichettaPagina();
}

void AnteprimaStampa::Zoom(int indice)
{
    using P = print::PreviewWidget;
    // Percentages for entries 4 to 8: entry 4 reads position 0 (150), entry 8 position 4 (25).
    static const double percentuali[] = {150, 100, 75, 50, 25};
    switch (indice) {
    case 0:
        vp->setZoomMode(P::WholePage);
        break;
    case 1:
        vp->setZoomMode(P::PageWidth);
        break;
    case 2:
        vp->setZoomMode(P::TwoPages);
        break;
    case 3:
        vp->setZoomMode(P::Thumbnails);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        vp->setZoomMode(P::Percentage);
        vp->setZoom(percentuali[indice - 4]);
        break;
    default:
        break; // no selection: nothing
    }
}

// Opens the print dialog first and goes no further when it returns false. With stampaIntervallo
// the user may give a page range; otherwise the whole document is printed.
void AnteprimaStampa::Stampa()
{
    const bool intervallo = m_impostazioni.stampaIntervallo;
    if (!vp->printDialog(intervallo, [](QDialog &d) { return EseguiDialogo(d); }))
        return;
    CursoreAttesa();
    bool ok;
    // A first page of 0 means that no range was chosen, and then everything is printed even where
    // ranges are allowed.
    if (intervallo && vp->printFromPage() > 0)
        ok = vp->printDoc(vp->printFromPage(), vp->printToPage());
    else
        ok = vp->printDoc();
    // Restored before the error message, so that the message box does not appear under the wait
    // cursor.
    CursoreNormale();
    if (!ok)
        MsgErrore(QStringLiteral("La stampa non è riuscita: ") + vp->printError());
}

void AnteprimaStampa::Copia()
{
    sys::setClipboardText(documento().text());
}

QString AnteprimaStampa::CartellaEsportazioni()
{
    // Made when missing, so that the save dialog opens in it rather than in
    // the nearest folder above.
    const QString cartella = CartellaEsportati();
    sys::creaCartellaPrivata(cartella);
    return cartella;
}

QString AnteprimaStampa::NomeProposto(const QString &prefisso, const QDateTime &quando)
{
    // In this pattern "mm" is the month and "nn" the minutes. There are no seconds, so two saves
    // within a minute propose the same name, and Salva then asks about overwriting.
    return prefisso + Format(quando, QStringLiteral("ddmmyyyyhhnn"));
}

// Asks for a name until it is free or the user accepts overwriting, then exports by running the
// layout again with the file set on the document. Errors reach the user in two ways: an exception
// from the layout, or the error text the document keeps after writing.
void AnteprimaStampa::Salva()
{
    for (;;) {
        // Cleared on each turn, so a name refused at the overwrite question cannot be taken for a
        // new answer.
        strNomeFile.clear();
        {
            SalvaFile dialogo(this);
            // The dialog gets a pointer to strNomeFile to hand back the chosen name, so the member
            // has to outlive it; the inner block destroys the dialog before the name is used.
            dialogo.frmChiamante = &strNomeFile;
            dialogo.strNomeFileSuggerito =
                NomeProposto(m_impostazioni.prefissoNomeFile, QDateTime::currentDateTime());
            dialogo.strPercorsoIniziale = CartellaEsportazioni();
            dialogo.Carica();
            EseguiDialogo(dialogo);
        }
        if (strNomeFile.isEmpty())
            break;
        // Added before the existence check, so the check looks at the very file that will be
        // written.
        strNomeFile += QStringLiteral(".rtf");
        if (!QFileInfo::exists(strNomeFile))
            break;
        if (DomandaSiNo(this,
                        QStringLiteral("Il file\n\"") + strNomeFile + QStringLiteral("\" già esiste.\nLo sovrascrivo?"),
                        strTitoloMessaggi))
            break;
    }

    // The document on screen is kept: instances that ask for it get it back
    // after the export, and any instance gets it back when the rebuild fails.
    const print::Document copia = documento();
    // A reference to the document the preview shows, not a copy: what is set here is what the
    // layout finds when it calls documento().
    print::Document &doc = documento();
    doc.resetExport();
    doc.setExportFormat(print::ExportFormat::Rtf);
    doc.setExportFile(strNomeFile);
    try {
        EseguiPreparazione();
    } catch (const std::exception &e) {
        // EseguiPreparazione has already restored the cursor and cleared the export file, so what
        // remains is to replace the half-built document and take the page number from the preview.
        vp->setDocument(copia);
        m_paginaCorrente = vp->previewPage();
        ScriviEtichettaPagina();
        MsgErrore(QStringLiteral("Impossibile preparare la stampa: ") + QString::fromUtf8(e.what()));
        return;
    }
    // Read before `copia` can be put back, because `copia` dates from before this export and does
    // not hold its outcome.
    const QString errore = doc.exportError();
    // Without this option the newly built document stays on screen, at the page
    // ConcludiPreparazione has set.
    if (m_impostazioni.esportaConCopia) {
        vp->setDocument(copia);
        m_paginaCorrente = 1;
        vp->setPreviewPage(1);
        ScriviEtichettaPagina();
    }
    // Success is announced only when the document reports no error and the file is really on disk.
    if (!errore.isEmpty())
        MsgErrore(QStringLiteral("Impossibile salvare il file \"") + strNomeFile + QStringLiteral("\": ") +
                  errore);
    else if (!strNomeFile.isEmpty() && QFileInfo::exists(strNomeFile))
        AvvisaProspettoSalvato(strNomeFile);
}

void AnteprimaStampa::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through close(), like the Chiudi button, instead of QDialog's own reject().
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Swallowed here, so QDialog does not look for a default button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// The layout runs before the dialog opens: when it fails the user sees the message alone, no
// window, and the caller gets Rejected. Otherwise the result is that of the dialog.
int MostraAnteprima(AnteprimaStampa &finestra)
{
    try {
        finestra.Carica();
    } catch (const std::exception &e) {
        MsgErrore(QStringLiteral("Impossibile preparare la stampa: ") + QString::fromUtf8(e.what()));
        return QDialog::Rejected;
    }
    return EseguiDialogo(finestra);
}

int MostraAnteprima(const ImpostazioniAnteprima &impostazioni, AnteprimaStampa::Layout preparaStampa,
                    QWidget *parent)
{
    // The window lives on the stack, which works because the call below returns only after the
    // dialog has closed.
    AnteprimaStampa finestra(impostazioni, std::move(preparaStampa), parent);
    return MostraAnteprima(finestra);
}

// For a document that is already built: the layout only copies it into the preview. The lambda
// keeps its own copy, so saving can repeat the step whatever happens to the caller's document
// meanwhile.
int MostraAnteprima(const ImpostazioniAnteprima &impostazioni, const print::Document &documento,
                    QWidget *parent)
{
    return MostraAnteprima(
        impostazioni,
        [documento](AnteprimaStampa &f) {
            print::Document &doc = f.documento();
            // Read first, because the assignment below replaces the whole document, export
            // settings included. A name here means that Salva is exporting; the format and file
            // are then set again on the new content and written out.
            const QString file = doc.exportFile();
            const bool rtf = !file.isEmpty();
            doc = documento;
            if (rtf) {
                doc.setExportFormat(print::ExportFormat::Rtf);
                doc.setExportFile(file);
                doc.writeExport();
            }
            // The copied document may bring an export file of its own, so it is cleared in both
            // cases.
            doc.setExportFile(QString());
            f.ConcludiPreparazione();
        },
        parent);
}

ImpostazioniAnteprima ImpostazioniStampaRiepilogo()
{
    // The values are matched to the fields by position: window name, title, file name prefix, help
    // context, then the two switches stampaIntervallo and esportaConCopia. A field added in
    // between would shift them in all four functions.
    return {QStringLiteral("StampaRiepilogo"),
            strNomeProdotto + QStringLiteral(" - Stampa del riepilogo"),
            QStringLiteral("Riepilogo "),
            3439,
            false,
            false};
}

ImpostazioniAnteprima ImpostazioniStampaSintetica()
{
    // The last switch is on: after a save the document shown before comes back at page 1.
    return {QStringLiteral("StampaSintetica"),
            strNomeProdotto + QStringLiteral(" - Stampa del prospetto sintetico"),
            QStringLiteral("Stampa sintetica "),
            3440,
            false,
            true};
}

ImpostazioniAnteprima ImpostazioniStampaSinteticaConUsura()
{
    // No help context of its own: F1 opens the synthetic statement's page.
    return {QStringLiteral("StampaSinteticaConUsura"),
            strNomeProdotto + QStringLiteral(" - Stampa del prospetto sintetico"),
            QStringLiteral("Stampa sintetica "),
            3440,
            false,
            false};
}

ImpostazioniAnteprima ImpostazioniStampaAnalitica()
{
    // The one preview with page ranges. The same switch also removes the access keys from its
    // print and copy buttons.
    return {QStringLiteral("StampaAnalitica"),
            strNomeProdotto + QStringLiteral(" - Stampa del prospetto analitico"),
            QStringLiteral("Stampa analitica "),
            3441,
            true,
            false};
}
