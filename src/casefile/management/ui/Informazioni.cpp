/*
 * Builds the modal notices that show a formatted text with two buttons. Three functions return a
 * Descrizione with captions, text, preference and help number, and DialogoInformazioni turns any
 * of them into a window; MessaggioCategorieUsura is a separate dialog that reports which button
 * was pressed. Both get their label from etichetta and refresh it on every resize. Both also save
 * their place in done, but only after showEvent has recorded that they were really shown.
 */
#include "casefile/management/ui/Informazioni.h"

#include "casefile/management/ui/SupportoGestione.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "htmllabel/HTMLLabel_Interessi.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace gestione
{

namespace
{

// Common set-up of the text label for both dialogs. The parent widget owns the label, so the
// caller does not delete it.
htmllabel::HTMLLabel_Interessi *etichetta(QWidget *padre)
{
    auto *l = new htmllabel::HTMLLabel_Interessi(padre);
    l->setObjectName(QStringLiteral("HTMLLabel1"));
    l->setAppearance(0);
    l->setBorderStyle(0);
    l->setBackColor(htmllabel::kSystemButtonFace);
    l->setEnableAnchors(false);
    // The notices run to twenty lines and more: tall enough to show them whole, and a scroll bar
    // rather than a cut-off last line when the fonts are larger than expected.
    l->setEnableScroll(true);
    l->setEnableTooltips(false);
    l->setDefaultFontName(QStringLiteral("Arial"));
    l->setDefaultFontSize(10);
    l->setMinimumSize(520, 420);
    return l;
}

} // namespace

// Kept apart from the description below so that the text can be had without building a dialog.
QString TestoCambioArrotondamentoCoefficienti()
{
    return QStringLiteral("<html>") + QStringLiteral("<body>") +
           QStringLiteral("L'ISTAT (Istituto nazionale di statistica) ha comunicato di aver ") +
           QStringLiteral("leggermente modificato il metodo (per uniformità internazionale) ") +
           QStringLiteral("del calcolo della rivalutazione monetaria con nuove regole di ") +
           QStringLiteral("<b>arrotondamento delle cifre decimali</b> degli aumenti percentuali.<br />") +
           QStringLiteral("Tale nuovo metodo non comporta, nella quasi totalità dei casi, alcuna ") +
           QStringLiteral("variazione per i risultati dei calcoli. La variazione, come precisato ") +
           QStringLiteral("dall'ISTAT, è limitata ai casi in cui siano in gioco periodi di tempo ") +
           QStringLiteral("molto lontani tra loro (c.d. pluralità di \"basi diverse\") e le cifre ") +
           QStringLiteral("in gioco siano molto elevate.<br /><br />") +
           QStringLiteral("<b>Vestro</b> ha introdotto tale nuovo metodo di calcolo che costituirà quello ") +
           QStringLiteral("\"standard\". Tuttavia, per consentire agli utenti di continuare (se lo ") +
           QStringLiteral("ritengono) ad ottenere gli stessi identici risultati ottenuti in passato, ") +
           QStringLiteral("Vestro <b>permette di scegliere tra i due metodi</b>.<br />") +
           QStringLiteral("La scelta può essere reimpostata dal menu \"<b>Preferenze</b>\" della barra di ") +
           QStringLiteral("testa dei menu (voce: \"<b>arrotondamento ISTAT</b>\").<br />") +
           QStringLiteral(
               "I calcoli vengono eseguiti secondo la metodologia indicata dall'ISTAT.<br /><br />") +
           QStringLiteral("Vestro nel prospetto dei calcoli segnala la metodologia applicata.") +
           QStringLiteral("</body>") + QStringLiteral("</html>");
}

DialogoInformazioni::Descrizione InformazioniCambioArrotondamentoCoefficienti()
{
    // The values are matched to the fields of Descrizione by position, so a field added or moved
    // there must be followed in all three functions. The last one is the number passed to
    // ApriGuida.
    return {QStringLiteral("TU_InformazioniCambioArrotondamentoCoefficienti"),
            QStringLiteral("Modifica del metodo di calcolo della rivalutazione monetaria - Informazioni"),
            TestoCambioArrotondamentoCoefficienti(),
            QStringLiteral("OK"),
            QStringLiteral("Approfondire l'argomento"),
            QStringLiteral("InfoCambioArrotondamentoCoefficienti"),
            3397};
}

DialogoInformazioni::Descrizione InformazioniInserimentoDatiGiuridici()
{
    // The final 0 means there is no help page, so the second button closes the dialog without
    // opening the guide.
    return {
        QStringLiteral("TU_InformazioniInserimentoDatiGiuridici"),
        QStringLiteral("Inserimento dei dati giuridici - Informazioni"),
        QStringLiteral("<html><body>In questa modalità il conteggio ricava il <b>tasso di interesse</b> "
                       "effettivamente applicato al finanziamento a partire dalle somme erogate e dalle rate "
                       "pagate.<br /><br />Indicare i dati giuridici del finanziamento come per ogni altra "
                       "pratica; il tasso ricavato sarà poi confrontato con il tasso-soglia.</body></html>"),
        QStringLiteral("Proseguire nel conteggio"),
        QStringLiteral("Approfondire l'argomento"),
        QStringLiteral("InfoInsDatiGiuridiciUsura"),
        0};
}

DialogoInformazioni::Descrizione InformazioniInserimentoPagamenti()
{
    return {QStringLiteral("TU_InformazioniInserimentoPagamenti"),
            QStringLiteral("Inserimento dei pagamenti e/o nuovi capitali - Informazioni"),
            QStringLiteral(
                "<html><body>Inserire come <b>nuovi capitali</b> le somme erogate e come "
                "<b>pagamenti</b> le rate versate, ciascuna alla propria data.<br /><br />Dai movimenti "
                "inseriti il conteggio ricava il tasso applicato al finanziamento.</body></html>"),
            QStringLiteral("Proseguire nel conteggio"),
            QStringLiteral("Approfondire l'argomento"),
            QStringLiteral("InfoInsPagamentiUsura"),
            3430};
}

// Builds the window from the description. The check box is created only when a preference is
// named; otherwise chkNonVisualizzare stays null and users of the member must allow for that.
DialogoInformazioni::DialogoInformazioni(const Descrizione &d, QWidget *parent) : QDialog(parent), m_d(d)
{
    setObjectName(d.nome);
    setWindowTitle(d.titolo);
    setModal(true);
    HTMLLabel1 = etichetta(this);
    cmdProsegui = new QPushButton(d.prosegui, this);
    cmdProsegui->setObjectName(QStringLiteral("cmdProsegui"));
    cmdHelp = new QPushButton(d.aiuto, this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(HTMLLabel1, 1);
    if (!d.preferenza.isEmpty()) {
        chkNonVisualizzare =
            new QCheckBox(QStringLiteral("Non visualizzare più in futuro questa scheda"), this);
        chkNonVisualizzare->setObjectName(QStringLiteral("chkNonVisualizzare"));
        v->addWidget(chkNonVisualizzare);
        // The lambda outlives this constructor, while d is only a reference to the caller's
        // object, so the name is copied.
        const QString campo = d.preferenza;
        // The clicked signal comes from the user and not from setChecked, so correcting the box
        // below does not start another write.
        connect(chkNonVisualizzare, &QCheckBox::clicked, this, [this, campo](bool spuntata) {
            // Box and preference are opposites: ticking the box stores false, clearing it stores
            // true. When EseguiAzione reports success there is nothing left to do.
            if (EseguiAzione([&] { ScriviPreferenza(campo, dao::Variant(!spuntata)); }))
                return;
            // A refused write stored nothing: the box shows again what is
            // stored, as the menu item of the same preference does.
            bool mostrata = !spuntata;
            // After a refused tick, a preference still stored as true clears the box again. If the
            // read fails as well, mostrata keeps the negated click, so setChecked leaves the box
            // as the user set it.
            try {
                mostrata = PreferenzaAttiva(campo);
            } catch (const std::exception &) {
            }
            chkNonVisualizzare->setChecked(!mostrata);
        });
    }
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdProsegui);
    h->addWidget(cmdHelp);
    v->addLayout(h);
    connect(cmdProsegui, &QPushButton::clicked, this, &QDialog::accept);
    const int contesto = d.contestoAiuto;
    // Either button ends in accept, so the caller cannot tell from the result which one was
    // pressed.
    connect(cmdHelp, &QPushButton::clicked, this, [this, contesto] {
        if (contesto != 0)
            ApriGuida(this, contesto);
        accept();
    });
    HTMLLabel1->setDocumentHTML(d.html);
}

// Opens at its own size and place (no saved place is read) and saves its place when it closes.
void DialogoInformazioni::showEvent(QShowEvent *e)
{
    // Read by done: a dialog finished without ever appearing has no place worth saving.
    m_mostrata = true;
    QDialog::showEvent(e);
}

void DialogoInformazioni::done(int r)
{
    // Accepting, rejecting, Escape and the close box all pass through done, so this one spot
    // covers every way out. The place is saved before QDialog::done hides the window.
    if (m_mostrata)
        SalvaPosizioneFinestra(this);
    QDialog::done(r);
}

void DialogoInformazioni::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // The base class goes first, then the label is refreshed to follow the new size.
    HTMLLabel1->Refresh(false);
}

// The answer is left in intAzioneSceltaCategoria rather than in the dialog result, because both
// buttons accept. Closing the window in another way leaves the initial -1.
MessaggioCategorieUsura::MessaggioCategorieUsura(const QString &strMsg, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessaggioCategorieUsura"));
    setWindowTitle(QStringLiteral("Categorie di credito"));
    setModal(true);
    HTMLLabel1 = etichetta(this);
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdScegli = new QPushButton(QStringLiteral("Scegli un'altra categoria"), this);
    cmdScegli->setObjectName(QStringLiteral("cmdScegli"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(HTMLLabel1, 1);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdConferma);
    h->addWidget(cmdScegli);
    v->addLayout(h);
    connect(cmdConferma, &QPushButton::clicked, this, [this] {
        // Set before accept, so the value is in place when the dialog's run ends.
        intAzioneSceltaCategoria = 0;
        accept();
    });
    connect(cmdScegli, &QPushButton::clicked, this, [this] {
        intAzioneSceltaCategoria = 1;
        accept();
    });
    // strMsg is inserted as HTML, so tags in it take effect; a plain text has to arrive already
    // escaped.
    HTMLLabel1->setDocumentHTML(QStringLiteral("<html><body>") + strMsg + QStringLiteral("</body></html>"));
}

void MessaggioCategorieUsura::showEvent(QShowEvent *e)
{
    m_mostrata = true;
    QDialog::showEvent(e);
}

void MessaggioCategorieUsura::done(int r)
{
    // Same rule as in DialogoInformazioni::done: only a window that was shown saves its place.
    if (m_mostrata)
        SalvaPosizioneFinestra(this);
    QDialog::done(r);
}

void MessaggioCategorieUsura::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    HTMLLabel1->Refresh(false);
}

} // namespace gestione
