/*
 * Puts the question about an unusable archive in a message box: the remedies possible for the
 * diagnosis become its buttons, and the button clicked is mapped back to its remedy.
 */
#include "startup/avvio/ui/ArchivioNonApribile.h"

#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"

#include <QMessageBox>
#include <QPushButton>

RimedioArchivio ChiediRimedioArchivio(const DiagnosiArchivio &diagnosi)
{
    QMessageBox box(QMessageBox::Warning, strTitoloMessaggi, TestoDomandaRimedio(diagnosi), QMessageBox::NoButton);
    box.setObjectName(QStringLiteral("ArchivioNonApribile"));
    QList<QPair<QAbstractButton *, RimedioArchivio>> pulsanti;
    for (RimedioArchivio r : RimediPossibili(diagnosi)) {
        QPushButton *b = box.addButton(EtichettaRimedio(r), r == RimedioArchivio::Esci ? QMessageBox::RejectRole
                                                                                        : QMessageBox::AcceptRole);
        b->setObjectName(QStringLiteral("rimedio%1").arg(int(r)));
        pulsanti << qMakePair(static_cast<QAbstractButton *>(b), r);
        // When Esci is offered, Enter and Esc both choose it, so another remedy takes a deliberate
        // choice.
        if (r == RimedioArchivio::Esci) {
            box.setEscapeButton(b);
            box.setDefaultButton(b);
        }
    }
    EseguiDialogo(box);
    for (const auto &p : pulsanti)
        if (box.clickedButton() == p.first)
            return p.second;
    // A box closed with no listed button clicked counts as Esci.
    return RimedioArchivio::Esci;
}
