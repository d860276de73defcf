/*
 * Turns an exception caught during a calculation into a text for the user and shows it as a
 * warning.
 */
#include "calculators/ui/ErroriCalcolatori.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/DaoError.h"

namespace calcolatori
{

QString TestoErrore(const std::exception_ptr &errore)
{
    // Rethrowing recovers the real type of the stored exception, so errore must not be null. The
    // numbered errors are caught before std::exception, which would otherwise take any of them
    // derived from it and lose the number.
    try {
        std::rethrow_exception(errore);
    } catch (const ErroreCalcolo &e) {
        return QStringLiteral("Errore #%1 - %2").arg(e.numero()).arg(e.descrizione());
    } catch (const dao::DaoError &e) {
        return QStringLiteral("Errore #%1 - %2").arg(e.number()).arg(e.description());
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Errore sconosciuto");
    }
}

void MostraErroreCalcolo(const std::exception_ptr &errore)
{
    MsgAttenzione(QStringLiteral("Il calcolo non è stato eseguito a causa del seguente errore:\r") +
                  TestoErrore(errore));
}

} // namespace calcolatori
