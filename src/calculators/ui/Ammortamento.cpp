/*
 * Builds the loan form, keeps its fields consistent while the user types, and turns them into an
 * instalment plan. The constructor does the wiring: the paired lire and euro boxes, the arrow
 * buttons, the check on leaving the start date and the tab order. Calcola() takes one snapshot of
 * the form through Dati(), stops if ControllaCampiAmmortamento refuses it, and otherwise computes
 * the plan and shows it in a result window. The months of the chosen frequency stay in
 * intMesiPeriodo, so that leaving the start date can rewrite the captions of the two
 * first-instalment options without the frequency being chosen again.
 */
#include "calculators/ui/Ammortamento.h"

#include "calculators/common/Euro.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/ui/Controlli.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace calcolatori;

namespace
{

// The arrows refuse the focus, so a click on one leaves the cursor in the field being edited. Both
// arrows of a pair are given the same object name, so a search by name alone cannot tell up from
// down.
QToolButton *freccia(QWidget *padre, Qt::ArrowType tipo, const QString &nome)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setArrowType(tipo);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Tab or Enter in the lire box of the sum: on to the rate.
class AvantiAlTasso : public QObject
{
  public:
    // The filter is owned by padre, the box it watches, and is deleted with it.
    AvantiAlTasso(QWidget *tasso, QObject *padre) : QObject(padre), m_tasso(tasso) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        const bool avanti =
            k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Keys with Shift, Ctrl or Alt are left to the normal handling. The keypad modifier is not
        // in the mask on purpose of the test: Enter on the numeric keypad carries it and must
        // still move on.
        if (!avanti || (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The tab reason makes the line edit select its text, as a real Tab would. Returning true
        // then consumes the key; otherwise the ordinary focus chain would also act on it.
        m_tasso->setFocus(Qt::TabFocusReason);
        return true;
    }

  private:
    QWidget *m_tasso;
};

} // namespace

// The parent is kept in m_principale because ApriAmmortamento takes the window off it right after
// construction; parentWidget() could not supply it later, when Calcola() needs it to show the
// result.
Ammortamento::Ammortamento(QWidget *padre)
    : FinestraCalcolatore(padre, QStringLiteral("Ammortamento"), 3376), m_principale(padre)
{
    setWindowTitle(QStringLiteral("Ammortamento di mutuo a rata fissa"));
    PosizionePredefinita(0.55, 0.667, 1200);

    txtSommaE = CreaCampoImporto(this, QStringLiteral("txtSommaE"), 2);
    txtSomma = CreaCampoImporto(this, QStringLiteral("txtSomma"), 0);
    // A rate, read and shown by the rule of every typed number ("3.5" is 3,5).
    txtTasso = CreaCampoNumero(this, QStringLiteral("txtTasso"), limiti::Tasso());
    UpDown1Su = freccia(this, Qt::UpArrow, QStringLiteral("UpDown1"));
    UpDown1Giu = freccia(this, Qt::DownArrow, QStringLiteral("UpDown1"));
    txtDataInizio = CreaCampoData(this, QStringLiteral("txtDataInizio"));
    cmdCalendario = CreaPulsanteCalendario(this, txtDataInizio, QStringLiteral("cmdCalendario"));
    cboFrequenza = new QComboBox(this);
    cboFrequenza->setObjectName(QStringLiteral("cboFrequenza"));
    for (const QString &f : arrFrequenzeAmmortamento)
        cboFrequenza->addItem(f);
    // Adding the first item to an empty combo box selects it. Going back to -1 leaves the
    // frequency unchosen until the user picks one, and Dati() passes that -1 on to the check.
    cboFrequenza->setCurrentIndex(-1);
    txtRate = CreaCampoNumero(this, QStringLiteral("txtRate"), limiti::Intero(limiti::NumeroRateMassimo));
    UpDown2Su = freccia(this, Qt::UpArrow, QStringLiteral("UpDown2"));
    UpDown2Giu = freccia(this, Qt::DownArrow, QStringLiteral("UpDown2"));
    txtImportoRataE = CreaCampoImporto(this, QStringLiteral("txtImportoRataE"), 2);
    txtImportoRata = CreaCampoImporto(this, QStringLiteral("txtImportoRata"), 0);
    imgHelp = CreaPulsanteGuida(this, 3376);

    auto *g = new QGridLayout;
    int r = 0;
    g->addWidget(Didascalia(QStringLiteral("Somma da pagare"), txtSommaE, this), r, 0);
    auto *somme = new QHBoxLayout;
    somme->addWidget(new QLabel(QStringLiteral("Euro"), this));
    somme->addWidget(txtSommaE);
    somme->addWidget(new QLabel(QStringLiteral("Lire"), this));
    somme->addWidget(txtSomma);
    somme->addWidget(imgHelp);
    g->addLayout(somme, r++, 1);
    g->addWidget(Didascalia(QStringLiteral("&Tasso percentuale annuo"), txtTasso, this), r, 0);
    auto *tasso = new QHBoxLayout;
    tasso->addWidget(txtTasso);
    tasso->addWidget(UpDown1Su);
    tasso->addWidget(UpDown1Giu);
    tasso->addStretch();
    g->addLayout(tasso, r++, 1);
    g->addWidget(
        Didascalia(QStringLiteral("&Data iniziale del periodo di rateizzazione"), txtDataInizio, this), r, 0);
    auto *data = new QHBoxLayout;
    data->addWidget(txtDataInizio);
    data->addWidget(cmdCalendario);
    data->addStretch();
    g->addLayout(data, r++, 1);
    g->addWidget(Didascalia(QStringLiteral("&Frequenza dei pagamenti"), cboFrequenza, this), r, 0);
    g->addWidget(cboFrequenza, r++, 1);
    g->addWidget(Didascalia(QStringLiteral("&Numero di rate"), txtRate, this), r, 0);
    auto *rate = new QHBoxLayout;
    rate->addWidget(txtRate);
    rate->addWidget(UpDown2Su);
    rate->addWidget(UpDown2Giu);
    rate->addStretch();
    g->addLayout(rate, r++, 1);
    g->addWidget(Didascalia(QStringLiteral("I&mporto della rata"), txtImportoRataE, this), r, 0);
    auto *importo = new QHBoxLayout;
    importo->addWidget(new QLabel(QStringLiteral("Euro"), this));
    importo->addWidget(txtImportoRataE);
    importo->addWidget(new QLabel(QStringLiteral("Lire"), this));
    importo->addWidget(txtImportoRata);
    g->addLayout(importo, r++, 1);
    auto *modalita = new QGroupBox(QStringLiteral(" Modalità di pagamento prima rata "), this);
    auto *lm = new QHBoxLayout(modalita);
    // The order matters: index 0 is payment in advance and index 1 in arrears, and Dati() and
    // AggiornaDidascalie() address the buttons by these positions.
    for (const QString &c : {QStringLiteral("&Anticipata"), QStringLiteral("&Posticipata")}) {
        auto *o = new QRadioButton(c, modalita);
        o->setObjectName(QStringLiteral("optModalità"));
        optModalita << o;
        lm->addWidget(o);
    }
    optModalita[1]->setChecked(true);
    g->addWidget(modalita, r++, 0, 1, 2);
    // This call has to come before the hints below, which read the first two buttons of
    // cmdMenu_Nuovo.
    g->addLayout(CreaPulsantiCalcolo(this, cmdMenu_Nuovo, [this] { Calcola(); }), r++, 0, 1, 2);
    // After the last r++ the counter stands on the empty row under the buttons, which takes the
    // spare height and keeps the fields together at the top.
    g->setRowStretch(r, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    // Hints in the window's own status bar.
    const QList<QPair<QWidget *, QString>> suggerimenti = {
        {cmdMenu_Nuovo[0], QStringLiteral("Avvia il calcolo per l'ammortamento del debito")},
        {cmdMenu_Nuovo[1], QStringLiteral("Chiude la finestra corrente")},
        {UpDown1Su, QStringLiteral("Click per aumentare o diminuire il tasso di un punto")},
        {UpDown1Giu, QStringLiteral("Click per aumentare o diminuire il tasso di un punto")},
        {UpDown2Su, QStringLiteral("Click per aumentare o diminuire di una unità il numero di rate")},
        {UpDown2Giu, QStringLiteral("Click per aumentare o diminuire di una unità il numero di rate")},
    };
    for (const auto &[w, t] : suggerimenti)
        w->setStatusTip(t);

    // Steps to whole numbers: the decimals are dropped before delta is added, so 3,5 goes up to 4
    // and down to 2. The result is held between 0 and massimo, so 100 stays 100 on a further step
    // up of the rate.
    const auto passo = [](QLineEdit *campo, int delta, double massimo) {
        const double v = std::clamp(std::floor(ValoreNumero(campo)) + delta, 0.0, massimo);
        campo->setText(Format(v, QStringLiteral("0")));
    };
    // The lambdas copy passo, a local of the constructor that no longer exists when a button is
    // clicked.
    connect(UpDown1Su, &QToolButton::clicked, this, [=, this] { passo(txtTasso, 1, 100); });
    connect(UpDown1Giu, &QToolButton::clicked, this, [=, this] { passo(txtTasso, -1, 100); });
    connect(UpDown2Su, &QToolButton::clicked, this, [=, this] { passo(txtRate, 1, 999); });
    connect(UpDown2Giu, &QToolButton::clicked, this, [=, this] { passo(txtRate, -1, 999); });

    // Each pair in step, the box typed in driving its twin; the sum's pair
    // also keeps the box the sum was typed in, the plan's currency.
    m_somma = CollegaLireEuro(txtSomma, txtSommaE, &m_fuocoSomma);
    // The returned pair is not kept: the currency of the plan depends only on the box the sum was
    // typed in.
    CollegaLireEuro(txtImportoRata, txtImportoRataE, &m_fuocoRata);
    // The number of instalments and the amount of one exclude each other. A nonzero amount, say
    // 500, disables the number and its arrows; emptying the box or bringing it back to 0 enables
    // them. Listening to the lire box is enough, because typing in the euro box rewrites it.
    connect(txtImportoRata, &QLineEdit::textChanged, this, [this] {
        const bool senzaImporto = ValoreNumero(txtImportoRata) == 0;
        txtRate->setEnabled(senzaImporto);
        UpDown2Su->setEnabled(senzaImporto);
        UpDown2Giu->setEnabled(senzaImporto);
    });
    connect(txtRate, &QLineEdit::textChanged, this, [this] {
        // A lone 0 counts as no number. Stepping down from 1 writes 0, clear() runs this same slot
        // again with an empty text, and both passes find the number missing and leave the amount
        // boxes enabled.
        if (txtRate->text() == QLatin1String("0"))
            txtRate->clear();
        const bool senzaNumero = txtRate->text().isEmpty();
        txtImportoRata->setEnabled(senzaNumero);
        txtImportoRataE->setEnabled(senzaNumero);
    });
    connect(cboFrequenza, &QComboBox::activated, this, [this] { SceltaFrequenza(); });
    // A start date left is written out in full, or today's when it is none;
    // one still being typed goes back to the date it was, and stays.
    ControllaAllUscita(txtDataInizio, [this] {
        if (RimettiDataIncompleta(txtDataInizio))
            return false;
        UscitaDataInizio();
        return true;
    });
    InvioComeTab({txtSommaE, txtSomma, txtTasso, txtDataInizio, cboFrequenza, txtRate, txtImportoRataE,
                  txtImportoRata, optModalita[0], optModalita[1]});

    // The window opens in the euro box, and Tab (or Enter) goes from the sum,
    // in either box, to the rate: the rate typed next never lands in the
    // twin box, whose text Tab would select. The lire box is reached by a
    // click or by Shift+Tab from the euro box.
    setTabOrder(txtSomma, txtSommaE);
    setTabOrder(txtSommaE, txtTasso);
    // Installed after InvioComeTab because Qt runs the filter added last first: Enter in this box
    // reaches this one before any filter set on the box earlier.
    txtSomma->installEventFilter(new AvantiAlTasso(txtTasso, txtSomma));

    ScriviLegenda(padre, LegendaCalcolatori);
    // The parent is captured by value, since the window may have been taken off it by the time
    // this runs.
    chiusura = [padre] { ScriviLegenda(padre, LegendaPrincipale); };
}

bool Ammortamento::event(QEvent *e)
{
    // The first show opens in the euro box: the lire box, first in the
    // chain, would take it otherwise.
    if (e->type() == QEvent::Show && !property("aperta").toBool()) {
        // A dynamic property never set reads as false, so only the first show gets here; on a
        // later show of the same window the focus is not forced back to the euro box.
        setProperty("aperta", true);
        txtSommaE->setFocus(Qt::OtherFocusReason);
    }
    // The hints of the buttons go to the window's own status bar.
    if (SuggerimentoNellaBarra(e, StatusBar))
        return true;
    return FinestraCalcolatore::event(e);
}

// Both captions depend on the start date, and the one in arrears also on the months of a period.
// When the date cannot be read they keep their previous text.
void Ammortamento::AggiornaDidascalie(int mesi)
{
    QDate inizio;
    if (!LeggiData(TestoCampoData(txtDataInizio), &inizio))
        return;
    optModalita[0]->setText(CaptionAnticipata(inizio));
    optModalita[1]->setText(CaptionPosticipata(inizio, mesi));
}

void Ammortamento::SceltaFrequenza()
{
    if (txtTasso->text().trimmed().isEmpty() || cboFrequenza->currentIndex() < 0)
        return;
    // The table is indexed by the row of the combo box, so it must keep the order and length of
    // arrFrequenzeAmmortamento. The test above also keeps row -1 from becoming a huge index
    // through the cast.
    intMesiPeriodo = arrMesiFrequenzaAmmortamento[size_t(cboFrequenza->currentIndex())];
    AggiornaDidascalie(intMesiPeriodo);
}

// Leaves a usable date in the field in every case: a valid entry is replaced by its full form,
// anything else by today. Only a date that does not exist in the calendar is announced first. The
// text is set before the captions are refreshed, because they are built from the field.
void Ammortamento::UscitaDataInizio()
{
    const QString oggi = Format(QDate::currentDate(), QStringLiteral("dd-mm-yyyy"));
    const DataLetta letta = LeggiDataCampo(TestoCampoData(txtDataInizio));
    if (letta.esito == EsitoData::Inesistente)
        MsgAttenzione(MessaggioData(letta));
    txtDataInizio->setText(letta.valida() ? letta.testo : oggi);
    if (cboFrequenza->currentIndex() >= 0 && intMesiPeriodo > 0)
        AggiornaDidascalie(intMesiPeriodo);
}

// Takes both amounts of each pair together with the flag that says which currency leads. If the
// sum was typed in the euro box, digitataInLire() is false and inEuro true. The rate travels as
// text, and a frequency not chosen as -1.
DatiAmmortamento Ammortamento::Dati() const
{
    DatiAmmortamento d;
    d.somma = ValoreNumero(txtSomma);
    d.sommaE = ValoreNumero(txtSommaE);
    d.inEuro = !m_somma->digitataInLire();
    d.tasso = TestoNumero(txtTasso);
    LeggiData(TestoCampoData(txtDataInizio), &d.dataInizio);
    d.frequenza = cboFrequenza->currentIndex();
    d.numeroRate = int(ValoreNumero(txtRate));
    d.importoRata = ValoreNumero(txtImportoRata);
    d.importoRataE = ValoreNumero(txtImportoRataE);
    d.anticipata = optModalita[0]->isChecked();
    return d;
}

void Ammortamento::Calcola()
{
    const DatiAmmortamento d = Dati();
    if (const auto m = ControllaCampiAmmortamento(d)) {
        // The refusal is attached to the box of the pair in which the sum was typed, not to its
        // converted twin.
        RifiutaCasella(m_somma->digitataInLire() ? txtSomma : txtSommaE, *m);
        return;
    }
    const PianoAmmortamento piano = CalcolaPianoAmmortamento(d);
    // A message from the plan does not stop the work: the plan is shown after it.
    if (!piano.messaggio.isEmpty())
        MsgInformazione(piano.messaggio);
    // Being static, the result window is shared by all instances of this calculator, and a new
    // computation refills it. The QPointer turns null when the window is destroyed, and the next
    // computation then builds another.
    static QPointer<RisultatoAmmortamento> aperto;
    if (!aperto)
        aperto = new RisultatoAmmortamento(nullptr, this);
    // Repeated at each computation, because a window found open may have been built by a different
    // calculator instance.
    aperto->ImpostaIngresso(this);
    aperto->Riempi(d, piano);
    m_risultato = aperto;
    MostraFiglia(m_principale, aperto);
}

// Null before the first plan and again once the result window has been destroyed.
RisultatoAmmortamento *Ammortamento::risultato() const
{
    return m_risultato;
}
