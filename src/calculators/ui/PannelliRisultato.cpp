#include "calculators/ui/PannelliRisultato.h"

#include "startup/costanti/Costanti.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace calcolatori
{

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

void SfondoCasella(QWidget *casella, const QColor &colore)
{
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, colore);
    casella->setPalette(p);
}

QGroupBox *RiquadroDatiCalcolo(QWidget *padre, const QList<QPair<QString, QLabel *>> &righe)
{
    auto *frame = new QGroupBox(QStringLiteral(" Dati per il calcolo "), padre);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *gf = new QGridLayout(frame);
    int r = 0;
    for (const auto &[c, l] : righe) {
        gf->addWidget(new QLabel(c, frame), r, 0);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        gf->addWidget(l, r++, 1);
    }
    gf->setColumnStretch(1, 1);
    return frame;
}

QGridLayout *CreaIndiciRisultato(QWidget *finestra, IndiciRisultato &ind)
{
    auto *indici = new QGridLayout;
    ind.txtIndiceInizio = CasellaRisultato(finestra, QStringLiteral("txtIndiceInizio"));
    ind.txtIndiceFine = CasellaRisultato(finestra, QStringLiteral("txtIndiceFine"));
    ind.txtCoeffCorrezione = CasellaRisultato(finestra, QStringLiteral("txtCoeffCorrezione"));
    SfondoCasella(ind.txtCoeffCorrezione, Qt::white);
    indici->addWidget(
        EtichettaRisultato(finestra, QStringLiteral("Label1"), QStringLiteral("Indice \"a quo\"")), 0, 0);
    indici->addWidget(
        EtichettaRisultato(finestra, QStringLiteral("Label2"), QStringLiteral("Indice \"ad quem\"")), 0, 1);
    indici->addWidget(
        // The coefficient that links the bases of the index series the
        // period crosses (1 within one base), not the revaluation itself.
        EtichettaRisultato(finestra, QStringLiteral("Label3"), QStringLiteral("Coefficiente di raccordo tra basi ISTAT")),
        0, 2);
    indici->addWidget(ind.txtIndiceInizio, 1, 0);
    indici->addWidget(ind.txtIndiceFine, 1, 1);
    indici->addWidget(ind.txtCoeffCorrezione, 1, 2);
    ind.lblPeriodoInizio = EtichettaRisultato(finestra, QStringLiteral("lblPeriodoInizio"));
    ind.lblPeriodoFine = EtichettaRisultato(finestra, QStringLiteral("lblPeriodoFine"));
    indici->addWidget(ind.lblPeriodoInizio, 2, 0);
    indici->addWidget(ind.lblPeriodoFine, 2, 1);
    QLabel *avviso = EtichettaRisultato(finestra, QStringLiteral("lblIndiceNonCorretto"));
    ind.lblIndiceNonCorretto = avviso;
    avviso->setAutoFillBackground(true);
    avviso->setAlignment(Qt::AlignCenter);
    QPalette pw = avviso->palette();
    pw.setColor(QPalette::Window, QColor(192, 0, 0));
    pw.setColor(QPalette::WindowText, Qt::white);
    avviso->setPalette(pw);
    avviso->setVisible(false);
    indici->addWidget(avviso, 0, 3, 3, 1);
    indici->setColumnStretch(3, 1);
    ind.Timer1 = new QTimer(finestra);
    ind.Timer1->setObjectName(QStringLiteral("Timer1"));
    ind.Timer1->setInterval(500);
    return indici;
}

void MostraIndiciRisultato(const IndiciRisultato &ind, const QString &avviso, const QString &indiceInizio,
                           const QString &periodoInizio, const QString &indiceFine,
                           const QString &periodoFine, const QString &coefficiente)
{
    if (avviso.isEmpty()) {
        ind.lblIndiceNonCorretto->setVisible(false);
        ind.Timer1->stop();
    } else {
        SfondoCasella(ind.txtCoeffCorrezione, lngColoreEvidenziato);
        ind.lblIndiceNonCorretto->setText(QString(avviso).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        ind.lblIndiceNonCorretto->setVisible(true);
        ind.Timer1->start();
    }
    ind.txtIndiceInizio->setText(indiceInizio);
    ind.lblPeriodoInizio->setText(periodoInizio);
    ind.txtIndiceFine->setText(indiceFine);
    ind.lblPeriodoFine->setText(periodoFine);
    ind.txtCoeffCorrezione->setText(coefficiente);
}

void LampeggiaAvviso(QLabel *avviso, bool acceso)
{
    QPalette p = avviso->palette();
    p.setColor(QPalette::WindowText, acceso ? QColor(Qt::white) : QColor(192, 0, 0));
    avviso->setPalette(p);
}

QList<QPushButton *> CreaPulsantiRisultato(QWidget *finestra, QBoxLayout *layout)
{
    auto *pulsanti = new QHBoxLayout;
    const QStringList didascalie = {
        QStringLiteral("&Visualizza/Stampa"), QStringLiteral("C&hiudi"),
        QStringLiteral("Crea testo-motivazione in memoria per incollarla (Ctrl-V) in un "
                       "qualsiasi testo")};
    QList<QPushButton *> b;
    for (int i = 0; i < 3; ++i) {
        auto *p = new QPushButton(didascalie[i], finestra);
        p->setObjectName(QStringLiteral("cmdMenu_Nuovo"));
        p->setProperty("Index", i);
        p->setAutoDefault(false);
        b << p;
    }
    pulsanti->addWidget(b[0]);
    pulsanti->addWidget(b[2], 1);
    pulsanti->addWidget(b[1]);
    layout->addLayout(pulsanti);
    return b;
}

EtichetteDatiCalcolo CreaEtichetteDatiCalcolo(QWidget *padre)
{
    EtichetteDatiCalcolo e;
    e.lblDataInizio =
        EtichettaRisultato(padre, QStringLiteral("lblDataInizio"), QStringLiteral("?\?-?\?-?\?\?\?"));
    e.lblDataFine =
        EtichettaRisultato(padre, QStringLiteral("lblDataFine"), QStringLiteral("?\?-?\?-?\?\?\?"));
    e.lblSomma = EtichettaRisultato(padre, QStringLiteral("lblSomma"), QStringLiteral("???.???.???"));
    e.lblIndice = EtichettaRisultato(padre, QStringLiteral("lblIndice"), QStringLiteral("??????????"));
    return e;
}

QGridLayout *CreaTabellaEuroLire(QWidget *padre)
{
    auto *tabella = new QGridLayout;
    tabella->addWidget(EtichettaRisultato(padre, QStringLiteral("Label8"), QStringLiteral("EURO")), 0, 1,
                       Qt::AlignCenter);
    tabella->addWidget(EtichettaRisultato(padre, QStringLiteral("Label7"), QStringLiteral("LIRE")), 0, 2,
                       Qt::AlignCenter);
    return tabella;
}

} // namespace calcolatori
