/*
 * Builds small modal dialogs that show stored preferences and write them back when the user
 * confirms. The base constructor prepares an empty body above the two buttons; each derived
 * constructor fills that body, ends it with finisci(), selects the stored values and hands the
 * window to GestisciPosizioneFinestra with a default size. Confirming runs the derived Conferma(),
 * which turns the state of the widgets back into values for the write functions. A radio group is
 * a list whose positions are the stored values, so the order of the captions must not change.
 */
#include "mainwindow/ui/DialoghiPreferenze.h"
#include "common/core/ArrotondamentoIstat.h"

#include "common/core/Programma.h"
#include "common/ui/Finestre.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "mainwindow/PreferenzeUtente.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
// Design size in twips scaled to the screen, then CentraForm.
std::function<void(QWidget *)> predefinita(int larghezza, int altezza)
{
    // The sizes are captured by value because the returned function outlives this call. A twip is
    // a fifteenth of a pixel here and the design screen is 800 by 600: 5500 by 1600 twips become
    // 733 by 213 pixels on a 1600 by 1200 screen.
    return [larghezza, altezza](QWidget *w) {
        const QRect r = GeometriaSchermo();
        w->resize(qRound(larghezza / 15.0 * r.width() / 800.0), qRound(altezza / 15.0 * r.height() / 600.0));
        CentraForm(w);
    };
}
} // namespace

DialogoPreferenza::DialogoPreferenza(const char *nome, const QString &titolo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titolo);
    setModal(true);
    const QString icona = CartellaRisorse() + QStringLiteral("/iconaRiv.ico");
    if (QFile::exists(icona))
        setWindowIcon(QIcon(icona));
    auto *v = new QVBoxLayout(this);
    m_corpo = new QVBoxLayout;
    // The stretch factor gives the body all the spare height, which keeps the button row at the
    // bottom edge.
    v->addLayout(m_corpo, 1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    cmdMenu[0] = new QPushButton(QStringLiteral("&Conferma"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (int i = 0; i < 2; ++i) {
        cmdMenu[i]->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        h->addWidget(cmdMenu[i]);
    }
    v->addLayout(h);
    // A write that fails (an archive open read-only) is told, and the dialog
    // closes with the preference as it was.
    connect(cmdMenu[0], &QPushButton::clicked, this, [this] {
        // Conferma() is pure virtual in this class, so it cannot be called while this constructor
        // runs. The click comes later, when the derived object is complete and its own override
        // answers.
        if (EseguiAzione([this] { Conferma(); }))
            accept();
        else
            reject();
    });
    connect(cmdMenu[1], &QPushButton::clicked, this, &QDialog::reject);
}

// Creates one radio button per caption, named nome0, nome1 and so on, and returns them in caption
// order; that position is what seleziona() takes and scelta() gives back. Without a layout in dove
// the buttons go to the body.
QList<QRadioButton *> DialogoPreferenza::opzioni(const char *nome, const QStringList &testi,
                                                 QVBoxLayout *dove)
{
    QList<QRadioButton *> o;
    for (int i = 0; i < testi.size(); ++i) {
        // The dialog is only the first parent: adding the button to the layout of a group box
        // moves it into that box. Radio buttons exclude one another among children of the same
        // parent, so two groups in one dialog need separate parents.
        auto *r = new QRadioButton(testi[i], this);
        r->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(nome)).arg(i));
        (dove ? dove : m_corpo)->addWidget(r);
        o << r;
    }
    // The list of captions must hold at least one entry, since the first button is taken without a
    // check.
    o[0]->setChecked(true);
    return o;
}

// An index outside the list is ignored and the present selection stays, which right after
// opzioni() is the first button. With two options, -1 or 2 therefore leaves option 0 selected.
void DialogoPreferenza::seleziona(const QList<QRadioButton *> &o, int indice)
{
    if (indice >= 0 && indice < o.size())
        o[indice]->setChecked(true);
}

int DialogoPreferenza::scelta(const QList<QRadioButton *> &o)
{
    for (int i = 0; i < o.size(); ++i)
        if (o[i]->isChecked())
            return i;
    // With no button checked the result is one past the last position, for example 2 for two
    // options. Groups made by opzioni() start with one checked, and a click can only move the mark
    // to another button.
    return o.size();
}

// Call it after the last widget is in the body: the stretch takes the free space below, and
// anything added later would be pushed under it.
void DialogoPreferenza::finisci()
{
    m_corpo->addStretch(1);
}

// ---------------------------------------------------------------------------

Pref_SimboloEuro::Pref_SimboloEuro(QWidget *parent)
    : DialogoPreferenza("Pref_SimboloEuro", QStringLiteral("Simbolo dell'Euro"), parent)
{
    optEuro = opzioni("optEuro", {QStringLiteral("Utilizza il simbolo grafico dell'Euro - €"),
                                  QStringLiteral("Il simbolo grafico non è supportato. Utilizza la \"E\"")});
    finisci();
    seleziona(optEuro, OpzioneSimboloEuro());
    GestisciPosizioneFinestra(this, predefinita(5500, 1600));
}

void Pref_SimboloEuro::Conferma()
{
    ScriviSimboloEuro(scelta(optEuro));
}

Pref_Finestre::Pref_Finestre(QWidget *parent)
    : DialogoPreferenza("Pref_Finestre", QStringLiteral("Preferenze finestre"), parent)
{
    auto *riquadro = new QGroupBox(this);
    auto *vr = new QVBoxLayout(riquadro);
    chkCopyright = new QCheckBox(QStringLiteral("Non mostrare la finestra di chiusura"), riquadro);
    chkCopyright->setObjectName(QStringLiteral("chkCopyright"));
    chkNovita = new QCheckBox(QStringLiteral("Non mostrare la finestra con le novità"), riquadro);
    chkNovita->setObjectName(QStringLiteral("chkNovità"));
    vr->addWidget(chkCopyright);
    vr->addWidget(chkNovita);
    m_corpo->addWidget(riquadro);
    auto *pulsanti = new QGroupBox(QStringLiteral(" Pulsanti veloci "), this);
    auto *vp = new QVBoxLayout(pulsanti);
    m_corpo->addWidget(pulsanti);
    // The box is already in the body and owns vp, so the two buttons become its children and sit
    // inside its frame.
    optAllinea =
        opzioni("optAllinea", {QStringLiteral("Allinea in alto"), QStringLiteral("Allinea in basso")}, vp);
    chkSalvaPosizione =
        new QCheckBox(QStringLiteral("Memorizza posizione e dimensioni delle finestre"), this);
    chkSalvaPosizione->setObjectName(QStringLiteral("chkSalvaPosizione"));
    m_corpo->addWidget(chkSalvaPosizione);
    finisci();

    const SceltePreferenzeFinestre s = LeggiPreferenzeFinestre();
    // The alignment is a position in the group: 0 for the top, 1 for the bottom.
    seleziona(optAllinea, s.allinea);
    // These two fields are negative like their captions ("Non mostrare..."), so they are copied
    // without inversion both here and in Conferma().
    chkNovita->setChecked(s.nonNovita);
    chkCopyright->setChecked(s.nonChiusura);
    chkSalvaPosizione->setChecked(s.salvaPosizione);
    GestisciPosizioneFinestra(this, predefinita(5500, 3000));
}

void Pref_Finestre::Conferma()
{
    // The four values go out in a single write, so each field the constructor reads must be set
    // again here before the call.
    SceltePreferenzeFinestre s;
    s.allinea = scelta(optAllinea);
    s.nonNovita = chkNovita->isChecked();
    s.nonChiusura = chkCopyright->isChecked();
    s.salvaPosizione = chkSalvaPosizione->isChecked();
    ScriviPreferenzeFinestre(s);
}

Pref_Stampe::Pref_Stampe(QWidget *parent)
    : DialogoPreferenza("Pref_Stampe", QStringLiteral("Preferenze di stampa"), parent)
{
    optStampe =
        opzioni("optStampe", {QStringLiteral("Utilizza il programma di videoscrittura (documento RTF)"),
                              QStringLiteral("Utilizza modello interno di visualizzazione (formattazione "
                                             "meno accurata ma più veloce in visualizzazione)")});
    for (QRadioButton *r : optStampe)
        r->setMinimumWidth(200);
    finisci();
    seleziona(optStampe, OpzioneStampe());
    GestisciPosizioneFinestra(this, predefinita(7000, 1800));
}

void Pref_Stampe::Conferma()
{
    ScriviStampe(scelta(optStampe));
}

Pref_ArrotondamentoISTAT::Pref_ArrotondamentoISTAT(QWidget *parent)
    : DialogoPreferenza("Pref_ArrotondamentoISTAT", QStringLiteral("Arrotondamento ISTAT"), parent)
{
    // The descriptions are asked for in method order, so the position of a button equals the
    // method number that Conferma() writes.
    optMetodo = opzioni(
        "optMetodo",
        {DescrizioneMetodoISTAT(0), DescrizioneMetodoISTAT(1)});
    auto *h = new QHBoxLayout;
    imgHelp = new QPushButton(this);
    imgHelp->setObjectName(QStringLiteral("imgHelp0"));
    imgHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    imgHelp->setFlat(true);
    h->addWidget(imgHelp);
    h->addWidget(new QLabel(QStringLiteral("Per approfondire"), this));
    h->addStretch(1);
    // The help row enters the body before finisci(), which keeps it directly under the options.
    m_corpo->addLayout(h);
    finisci();
    seleziona(optMetodo, OpzioneArrotondamentoISTAT());
    connect(imgHelp, &QPushButton::clicked, this,
            [this] { MostraGuidaContesto(this, QStringLiteral("main"), 3397); });
    GestisciPosizioneFinestra(this, predefinita(7000, 2000));
}

void Pref_ArrotondamentoISTAT::Conferma()
{
    ScriviArrotondamentoISTAT(scelta(optMetodo));
}
