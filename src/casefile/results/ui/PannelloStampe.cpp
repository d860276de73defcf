/*
 * Builds the print tab and turns its clicks into report runs. Three report buttons, each with a
 * help button beside it, lead to Premi, which fetches the report data and passes it on with the
 * chosen route. Two radio buttons choose that route and write it to the stored setting when
 * clicked. Aggiorna copies the setting back to them, at construction and again in Apri.
 */
#include "casefile/results/ui/PannelloStampe.h"

#include "casefile/results/ui/StampaProspetti.h"
#include "common/ui/Guida.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace
{
// Help contexts of the three reports.
constexpr int ContestoPrimoProspetto = 3439;
} // namespace

PannelloStampe::PannelloStampe(std::function<prospetti::DatiProspetto()> dati, QWidget *parent)
    : QWidget(parent), m_dati(std::move(dati))
{
    setObjectName(QStringLiteral("PannelloStampe"));
    auto *v = new QVBoxLayout(this);
    const char *didascalie[3] = {"Prospetto riepilogativo", "Prospetto sintetico", "Prospetto analitico"};
    // One index ties a caption to its help context and its Prospetto value: i = 2 gives "Prospetto
    // analitico", context 3441 and Prospetto(2). Reordering the captions means reordering the
    // other two as well.
    for (int i = 0; i < 3; ++i) {
        cmdPulsante_Nuovo[i] = new QPushButton(QString::fromUtf8(didascalie[i]), this);
        cmdPulsante_Nuovo[i]->setObjectName(QStringLiteral("cmdPulsante_Nuovo%1").arg(i));
        cmdPulsante_Nuovo[i]->setMinimumSize(240, 36);
        // The case window has no default button: Enter presses the focused one.
        cmdPulsante_Nuovo[i]->setAutoDefault(false);
        connect(cmdPulsante_Nuovo[i], &QPushButton::clicked, this, [this, i] { Premi(i); });
        auto *aiuto = new QToolButton(this);
        aiuto->setObjectName(QStringLiteral("imgHelp"));
        aiuto->setText(QStringLiteral("?"));
        aiuto->setToolTip(QStringLiteral("Guida"));
        aiuto->setFocusPolicy(Qt::NoFocus);
        connect(aiuto, &QToolButton::clicked, this,
                [this, i] { MostraGuidaContesto(window(), QStringLiteral("main"), ContestoPrimoProspetto + i); });
        auto *riga = new QHBoxLayout;
        riga->addWidget(cmdPulsante_Nuovo[i]);
        riga->addWidget(aiuto);
        riga->addStretch(1);
        v->addLayout(riga);
    }
    auto *gruppo = new QGroupBox(this);
    auto *g = new QVBoxLayout(gruppo);
    optStampe[0] = new QRadioButton(QStringLiteral("Utilizza il programma di videoscrittura (documento RTF)"), gruppo);
    optStampe[1] =
        new QRadioButton(QStringLiteral("Utilizza modello interno di visualizzazione (formattazione meno "
                                        "accurata ma più veloce in visualizzazione)"),
                         gruppo);
    auto *pulsanti = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optStampe[i]->setObjectName(QStringLiteral("optStampe%1").arg(i));
        pulsanti->addButton(optStampe[i], i);
        g->addWidget(optStampe[i]);
        // clicked comes from the user and not from setChecked, so Aggiorna can set the options
        // without writing the setting back.
        connect(optStampe[i], &QRadioButton::clicked, this, [i] { ImpostaStampaConWord(i == 0); });
    }
    v->addWidget(gruppo);
    v->addStretch(1);
    Aggiorna();
}

void PannelloStampe::Aggiorna()
{
    const bool word = StampaConWord();
    // Exactly one call passes true, and it unchecks the other button. Passing false alone would
    // leave the checked button of an exclusive group as it is.
    optStampe[0]->setChecked(word);
    optStampe[1]->setChecked(!word);
}

void PannelloStampe::Apri()
{
    Aggiorna();
    // Given while the window is still hidden too (a case opened to be
    // printed at once): it takes effect when the window shows.
    cmdPulsante_Nuovo[0]->setFocus();
}

bool PannelloStampe::ConWord() const
{
    return optStampe[0]->isChecked();
}

void PannelloStampe::Premi(int indice)
{
    // Prospetto(indice) is an unchecked cast, and calling an empty std::function would throw.
    if (indice < 0 || indice > 2 || !m_dati)
        return;
    StampaProspetto(Prospetto(indice), m_dati(), ConWord(), window());
}
