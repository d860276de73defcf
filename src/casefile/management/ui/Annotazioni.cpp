#include "casefile/management/ui/Annotazioni.h"

#include "casefile/management/ui/SupportoGestione.h"
#include "casefile/record/RecordPratica.h"
#include "common/ui/Finestre.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace gestione
{

Annotazioni::Annotazioni(const QString &strAnnotazioni, QWidget *parent)
    : QDialog(parent), m_copia(strAnnotazioni)
{
    setObjectName(QStringLiteral("Annotazioni"));
    setWindowTitle(QStringLiteral("Annotazioni"));
    setModal(true);
    ImpostaIcona(this);
    txtAnnotazioni = new QPlainTextEdit(this);
    txtAnnotazioni->setObjectName(QStringLiteral("txtAnnotazioni"));
    txtAnnotazioni->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAnnotazioni->setPlainText(strAnnotazioni);
    cmdConferma = new QPushButton(QStringLiteral("&Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdConferma->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    auto *v = new QVBoxLayout(this);
    v->addWidget(txtAnnotazioni, 1);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdConferma);
    h->addWidget(cmdAnnulla);
    v->addLayout(h);
    connect(cmdConferma, &QPushButton::clicked, this, &Annotazioni::Conferma);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Annotazioni::Annulla);

    // Restores a saved place but never writes one, as before.
    if (!RipristinaPosizioneFinestra(this)) {
        const QRect s = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
        resize(s.width() / 2, s.height() / 2);
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

void Annotazioni::Conferma()
{
    // Line breaks as the case record keeps them from the database (CR LF).
    QString testo = txtAnnotazioni->toPlainText();
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString prima = m_copia;
    prima.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    prima.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_modificate = testo != prima;
    PraticaCorrente.Annotazioni = testo;
    // The notes reach the archive only when the case is saved: until then
    // the case counts as not saved, and closing it asks before they are lost.
    if (m_modificate)
        PraticaCorrente.PraticaSalvata = false;
    accept();
}

void Annotazioni::Annulla()
{
    PraticaCorrente.Annotazioni = m_copia;
    reject();
}

void Annotazioni::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        Annulla();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace gestione
