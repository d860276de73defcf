/*
 * Defines the shared flags and settings with the values they hold until assigned.
 */
#include "common/globals/StatoProgramma.h"

QString strSimboloEuro = QStringLiteral("€");
bool bProtezioneAttiva = false;
bool bAccessoSbloccato = false;
int bytArrotondamentoISTAT = 1;
bool bGuidaAllAvvio = false;
bool bRipristinoAllAvvio = false;
QString strServerAggiornamenti;
QString strCartellaAggiornamenti;
