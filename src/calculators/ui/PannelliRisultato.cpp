/*
 * Supplies the boxes, labels, grids and buttons from which a result window is put together, and
 * fills those that show the period and its indices. CreaEtichetteDati comes before
 * MostraRiepilogo, and AggiungiDatiEIndici before MostraIndici, because the widgets they fill are
 * null until then. MostraIndici decides whether the warning shows and starts or stops Timer1. Each
 * timeout runs Lampeggia, which flips m_lampeggio and has accendiAvviso repaint the label.
 */
#include "calculators/ui/PannelliRisultato.h"

#include "startup/costanti/Costanti.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace calcolatori
{

// Read-only rather than disabled, so the user can still select and copy the figure.
QLineEdit *CasellaRisultato(QWidget *padre, const QString &nome)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    t->setFont(f);
    return t;
}

QLabel *EtichettaRisultato(QWidget *padre, const QString &nome, const QString &testo)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

// Works on a copy of the widget's palette and changes only Base, the role a line edit paints
// behind its text; the other colours stay as they were.
void SfondoCasella(QWidget *casella, const QColor &colore)
{
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, colore);
    casella->setPalette(p);
}

FinestraRisultatoIndici::FinestraRisultatoIndici(QWidget *padre, const QString &nome, int contestoGuida,
                                                 bool modale)
    : FinestraCalcolatore(padre, nome, contestoGuida), m_modale(modale)
{
}

void FinestraRisultatoIndici::CreaEtichetteDati()
{
    lblDataInizio =
        EtichettaRisultato(this, QStringLiteral("lblDataInizio"), QStringLiteral("?\?-?\?-?\?\?\?"));
    lblDataFine = EtichettaRisultato(this, QStringLiteral("lblDataFine"), QStringLiteral("?\?-?\?-?\?\?\?"));
    lblSomma = EtichettaRisultato(this, QStringLiteral("lblSomma"), QStringLiteral("???.???.???"));
    lblIndice = EtichettaRisultato(this, QStringLiteral("lblIndice"), QStringLiteral("??????????"));
}

// The labels in `righe` must exist already: their pointers are used at once, and a null one would
// crash at l->font(). They are created as children of the window, and adding them to the frame's
// layout makes the frame their parent.
void FinestraRisultatoIndici::AggiungiDatiEIndici(QVBoxLayout *layout, const QList<QPair<QString, QLabel *>> &righe)
{
    auto *frame = new QGroupBox(QStringLiteral(" Dati per il calcolo "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *gf = new QGridLayout(frame);
    int r = 0;
    for (const auto &[c, l] : righe) {
        gf->addWidget(new QLabel(c, frame), r, 0);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // The row advances only here, after the caption has been placed, so caption and label
        // share it: four pairs fill rows 0 to 3.
        gf->addWidget(l, r++, 1);
    }
    gf->setColumnStretch(1, 1);
    layout->addWidget(frame);

    auto *indici = new QGridLayout;
    txtIndiceInizio = CasellaRisultato(this, QStringLiteral("txtIndiceInizio"));
    txtIndiceFine = CasellaRisultato(this, QStringLiteral("txtIndiceFine"));
    txtCoeffCorrezione = CasellaRisultato(this, QStringLiteral("txtCoeffCorrezione"));
    SfondoCasella(txtCoeffCorrezione, Qt::white);
    indici->addWidget(EtichettaRisultato(this, QStringLiteral("Label1"), QStringLiteral("Indice \"a quo\"")), 0,
                      0);
    indici->addWidget(EtichettaRisultato(this, QStringLiteral("Label2"), QStringLiteral("Indice \"ad quem\"")), 0,
                      1);
    indici->addWidget(
        // The coefficient that links the bases of the index series the
        // period crosses (1 within one base), not the revaluation itself.
        EtichettaRisultato(this, QStringLiteral("Label3"), QStringLiteral("Coefficiente di raccordo tra basi ISTAT")),
        0, 2);
    indici->addWidget(txtIndiceInizio, 1, 0);
    indici->addWidget(txtIndiceFine, 1, 1);
    indici->addWidget(txtCoeffCorrezione, 1, 2);
    lblPeriodoInizio = EtichettaRisultato(this, QStringLiteral("lblPeriodoInizio"));
    lblPeriodoFine = EtichettaRisultato(this, QStringLiteral("lblPeriodoFine"));
    indici->addWidget(lblPeriodoInizio, 2, 0);
    indici->addWidget(lblPeriodoFine, 2, 1);
    QLabel *avviso = EtichettaRisultato(this, QStringLiteral("lblIndiceNonCorretto"));
    // Assigned before the call below, because accendiAvviso works on the member and not on the
    // local pointer.
    lblIndiceNonCorretto = avviso;
    avviso->setAlignment(Qt::AlignCenter);
    accendiAvviso(true);
    avviso->setVisible(false);
    // Spans rows 0 to 2 of column 3, beside the captions, the boxes and the periods; the stretch
    // given to that column leaves the spare width to the warning.
    indici->addWidget(avviso, 0, 3, 3, 1);
    indici->setColumnStretch(3, 1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Half a second for each beat. The timer is only prepared here; it runs while MostraIndici has
    // a warning to show.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &FinestraRisultatoIndici::Lampeggia);
    layout->addLayout(indici);
}

// The grid has no parent yet: it belongs to the caller until AggiungiTabellaEuroLire puts it in
// the window's layout. Column 0 is left free for the captions of the rows.
QGridLayout *FinestraRisultatoIndici::CreaTabellaEuroLire()
{
    auto *tabella = new QGridLayout;
    tabella->addWidget(EtichettaRisultato(this, QStringLiteral("Label8"), QStringLiteral("EURO")), 0, 1,
                       Qt::AlignCenter);
    tabella->addWidget(EtichettaRisultato(this, QStringLiteral("Label7"), QStringLiteral("LIRE")), 0, 2,
                       Qt::AlignCenter);
    return tabella;
}

void FinestraRisultatoIndici::AggiungiTabellaEuroLire(QVBoxLayout *layout, QGridLayout *tabella)
{
    // The width left by column 3 is shared 2:1:1, about half to the captions and a quarter to each
    // currency, as far as the contents allow. Column 3 keeps at least 110 pixels even while empty,
    // so a short text that arrives there later does not shift the amounts.
    tabella->setColumnStretch(0, 2);
    tabella->setColumnStretch(1, 1);
    tabella->setColumnStretch(2, 1);
    tabella->setColumnMinimumWidth(3, 110);
    layout->addLayout(tabella);
}

// The note is only created here; the caller has to add it to a layout.
QLabel *FinestraRisultatoIndici::CreaNota(const QString &testo)
{
    Label9 = EtichettaRisultato(this, QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    QPalette pb = Label9->palette();
    pb.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label9->setPalette(pb);
    Label9->setText(testo);
    return Label9;
}

void FinestraRisultatoIndici::CreaPulsanti(QBoxLayout *layout)
{
    auto *pulsanti = new QHBoxLayout;
    // The position in this list is the button's index in cmdMenu_Nuovo, on which the layout and
    // the connections below rely. A reordering here has to be carried over to both.
    const QStringList didascalie = {
        QStringLiteral("&Visualizza/Stampa"), QStringLiteral("C&hiudi"),
        QStringLiteral("Crea testo-motivazione in memoria per incollarla (Ctrl-V) in un "
                       "qualsiasi testo")};
    for (int i = 0; i < 3; ++i) {
        auto *p = new QPushButton(didascalie[i], this);
        p->setObjectName(QStringLiteral("cmdMenu_Nuovo"));
        p->setProperty("Index", i);
        // Push buttons in a dialog are auto-default, so Enter pressed in another field could click
        // one of them; this turns that off.
        p->setAutoDefault(false);
        cmdMenu_Nuovo << p;
    }
    pulsanti->addWidget(cmdMenu_Nuovo[0]);
    pulsanti->addWidget(cmdMenu_Nuovo[2], 1);
    pulsanti->addWidget(cmdMenu_Nuovo[1]);
    layout->addLayout(pulsanti);
    // The lambda makes a virtual call at the time of the click, so the derived window's Stampa
    // runs although the connection is made in the base.
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, [this] { Stampa(); });
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMenu_Nuovo[2], &QPushButton::clicked, this, [this] { CreaTestoMotivazione(); });
    cmdMenu_Nuovo[0]->setFocus();
}

void FinestraRisultatoIndici::MostraRiepilogo(const RiepilogoPeriodo &r)
{
    lblDataInizio->setText(r.lblDataInizio);
    lblDataFine->setText(r.lblDataFine);
    lblSomma->setText(r.lblSomma);
    lblIndice->setText(r.lblIndice);
}

void FinestraRisultatoIndici::MostraIndici(const TestiIndici &t)
{
    // A window reused by a further computation starts from a clean mark:
    // only this computation's index decides.
    SfondoCasella(txtCoeffCorrezione, Qt::white);
    // Stopping the timer matters as well as hiding the label, or a warning left by an earlier
    // computation would go on beating unseen.
    if (t.lblIndiceNonCorretto.isEmpty()) {
        lblIndiceNonCorretto->setVisible(false);
        Timer1->stop();
    } else {
        SfondoCasella(txtCoeffCorrezione, lngColoreEvidenziato);
        // The replacement works in place, hence the copy of the constant text; the label breaks
        // its lines at "\n".
        lblIndiceNonCorretto->setText(QString(t.lblIndiceNonCorretto).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The label is lit while the flag is false, so the first beat turns the flag true and
        // leaves it lit. The text therefore stays for about a second (beats at 500 and 1000 ms)
        // before it first goes out, then alternates every half second.
        m_lampeggio = false;
        accendiAvviso(true);
        lblIndiceNonCorretto->setVisible(true);
        Timer1->start();
    }
    txtIndiceInizio->setText(t.txtIndiceInizio);
    lblPeriodoInizio->setText(t.lblPeriodoInizio);
    txtIndiceFine->setText(t.txtIndiceFine);
    lblPeriodoFine->setText(t.lblPeriodoFine);
    txtCoeffCorrezione->setText(t.txtCoeffCorrezione);
}

void FinestraRisultatoIndici::Lampeggia()
{
    m_lampeggio = !m_lampeggio;
    accendiAvviso(m_lampeggio);
}

void FinestraRisultatoIndici::accendiAvviso(bool acceso)
{
    // Lit, white text on dark red; out, nothing at all: a red block without
    // its text would read as a warning with nothing to say. The label keeps
    // its place, so the window does not move with the beat.
    QPalette p = lblIndiceNonCorretto->palette();
    // Taken from the window and not from the label, whose own palette may still hold the red of
    // the last beat.
    const QColor sfondo = palette().color(QPalette::Window);
    p.setColor(QPalette::Window, acceso ? QColor(192, 0, 0) : sfondo);
    p.setColor(QPalette::WindowText, acceso ? QColor(Qt::white) : QColor(Qt::transparent));
    lblIndiceNonCorretto->setPalette(p);
    // A label paints its Window colour only with this switched on; without it the white text would
    // stand on no red block.
    lblIndiceNonCorretto->setAutoFillBackground(acceso);
}

} // namespace calcolatori
