/*
 * Defines the program-wide names, folders, databases and currency settings with their starting
 * values, and picks the database for the work tables.
 */
#include "common/globals/Globals.h"

QString strNomeProdotto = QStringLiteral("Vestro Zuzovirez");
QString strTitoloVersione;
QString strTitoloMessaggi = QStringLiteral("Vestro Zuzovirez e Rivalutazione");
QString strNomeDatabase = QStringLiteral("VestroRiv.mdb");
QString strEdizione = QStringLiteral("interessi");
bool bRete = false;

QString strCartellaProgramma;
QString strCartellaDati;
QString strCartellaModelli;
QDate dtInizioIndici(1957, 1, 1);

dao::DatabasePtr dbArchivio;
dao::DatabasePtr dbScal;

// Evaluated afresh at each call, so the answer follows bRete and the open archive. With no archive
// open and bRete false, the pointer returned is empty.
dao::DatabasePtr dbLavoro()
{
    // A network installation, and an archive opened read-only, keep the
    // working statement in this workstation's work database.
    return bRete || (dbArchivio && dbArchivio->isReadOnly()) ? dbScal : dbArchivio;
}

bool bEuro = true;
QString strFormatoValuta = QStringLiteral("#,##0.00");
QString strNomeValuta = QStringLiteral("Euro");

float sngLarghezzaSchermo = 1024.0f;
float sngAltezzaSchermo = 768.0f;
bool bMemorizzaFinestre = true;
