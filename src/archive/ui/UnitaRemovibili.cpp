/*
 * Lets the user pick a removable drive from a list that a timer keeps current, and hands back its
 * root as text. The list entries are themselves the state: the refresh and the confirmation read
 * the root, and the latter also the write state, back from the entry's text, so they depend on the
 * format that VoceUnitaRemovibile gives it. The outcome travels in strUnità, not in the dialog's
 * result, and stays empty unless a drive was confirmed.
 */
#include "archive/ui/UnitaRemovibili.h"

#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace archivio
{

namespace
{

std::function<QList<UnitaRemovibile>(bool)> &fonte()
{
    // One source for the whole process: what impostaFonteUnita sets serves every dialog until it
    // is replaced.
    static std::function<QList<UnitaRemovibile>(bool)> f;
    return f;
}

QList<UnitaRemovibile> leggiUnita(bool verifica)
{
    // An empty function tests as false, so setting one brings the system's drives back.
    return fonte() ? fonte()(verifica) : ElencoUnitaRemovibili(verifica);
}

} // namespace

void UnitaRemovibili::impostaFonteUnita(std::function<QList<UnitaRemovibile>(bool)> f)
{
    fonte() = std::move(f);
}

UnitaRemovibili::UnitaRemovibili(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UnitaRemovibili"));
    setWindowTitle(QStringLiteral("Selezione unità"));
    auto *v = new QVBoxLayout(this);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstUnità"));
    m_etichetta = new QLabel(QStringLiteral("Nessuna unità removibile rilevata"), this);
    m_etichetta->setAlignment(Qt::AlignCenter);
    v->addWidget(m_lista);
    v->addWidget(m_etichetta);
    auto *h = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    h->addStretch();
    h->addWidget(m_ok);
    h->addWidget(m_annulla);
    v->addLayout(h);
    m_ok->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &UnitaRemovibili::conferma);
    connect(m_annulla, &QPushButton::clicked, this, &UnitaRemovibili::annulla);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &UnitaRemovibili::conferma);
    m_timer = new QTimer(this);
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &UnitaRemovibili::ElencaUnitaRemovibili);
    m_timer->start();

    // Filled at once, or the list would stay empty until the first tick after 5 seconds.
    ElencaUnitaRemovibili();
    // Design client area 6180 x 2490 twips, scaled to the screen when no
    // place is stored.
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s =
            QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 800, 600);
        // At 15 twips a pixel the design is 412 x 166 pixels on a screen of 800 x 600; on a screen
        // 1600 wide the window becomes 824 wide.
        w->resize(int(6180 / 15.0 * s.width() / 800.0), int(2490 / 15.0 * s.height() / 600.0));
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
    });
}

UnitaRemovibili::~UnitaRemovibili() = default;

void UnitaRemovibili::ElencaUnitaRemovibili()
{
    const QList<UnitaRemovibile> senzaProva = leggiUnita(false);
    QStringList attuali, elencate;
    for (const UnitaRemovibile &u : senzaProva)
        attuali << u.radice;
    for (int i = 0; i < m_lista->count(); ++i)
        elencate << RadiceDiVoce(m_lista->item(i)->text());
    // Roots are compared in order. An unchanged list is left alone, which keeps the user's
    // selection from one tick to the next; a rebuild drops it.
    if (attuali != elencate) {
        m_lista->clear();
        // The writing test runs only when the list is rebuilt.
        for (const UnitaRemovibile &u : leggiUnita(true))
            m_lista->addItem(VoceUnitaRemovibile(u));
    }
    m_lista->setVisible(m_lista->count() > 0);
    m_etichetta->setVisible(m_lista->count() == 0);
}

void UnitaRemovibili::conferma()
{
    // With no drive listed, OK still closes the dialog as accepted, with an empty root.
    if (m_lista->count() == 0) {
        strUnità.clear();
        accept();
        return;
    }
    QListWidgetItem *voce = m_lista->currentItem();
    // An item can be current without being selected, so both are asked.
    if (!voce || !voce->isSelected()) {
        MsgAttenzione(QStringLiteral("E' necessario selezionare un'unità"));
        m_lista->setFocus();
        return;
    }
    // Field 0 is the root and field 2 the write state; value() gives an empty text for a field
    // that is not there.
    const QStringList campi = voce->text().split(QLatin1Char('\t'));
    if (campi.value(2) == QLatin1String("NON scrivibile")) {
        MsgAttenzione(
            QStringLiteral("Non è possibile selezionare un'unità\rsulla quale non è possibile scrivere"));
        m_lista->setFocus();
        return;
    }
    strUnità = campi.value(0);
    accept();
}

void UnitaRemovibili::annulla()
{
    strUnità.clear();
    reject();
}

QString ScegliUnitaRemovibile(QWidget *parent)
{
    UnitaRemovibili d(parent);
    EseguiDialogo(d);
    return d.strUnità;
}

} // namespace archivio
