/*
 * Decides which windows follow one another when a case is created, opened by number or picked from
 * the archive; the windows themselves are callbacks in m_f. They answer through the shared m_p:
 * the selection leaves number and year, the header window its action, the login its outcome. Each
 * answer must therefore be read before the next window runs. Apart from login and
 * visTassoUsuraAperto, the callbacks are called untested and must be set.
 */
#include "mainwindow/AperturaPratiche.h"

#include "casefile/record/RecordPratica.h"
#include "mainwindow/Password.h"

bool AperturaPratiche::PassaControlloPassword()
{
    return AccessoConsentito([this] {
        // Cleared first, so an earlier success does not count again and a missing login callback
        // means refusal.
        m_p.bLoginOK = false;
        if (m_f.login)
            m_f.login(m_p);
        return m_p.bLoginOK;
    });
}

void AperturaPratiche::NuovaPratica()
{
    m_f.chiudiElenco();
    m_f.azzeraPratica();
    m_f.testata(m_p, QStringLiteral("Nuovo"), QString(), QString(), QString(), QString());
    if (m_p.strAzione == QLatin1String("Annulla"))
        return;
    m_f.pratica(QStringLiteral("Nuovo"), QString());
}

void AperturaPratiche::ApriPraticaEsistente()
{
    m_f.chiudiElenco();
    if (!PassaControlloPassword())
        return;
    // Only choice 1 below goes round again, back to the selection; every other path returns.
    for (;;) {
        m_f.azzeraPratica();
        m_f.selezionaPratica(m_p);
        // An empty number ends the opening, while "-" asks for the list.
        if (m_p.strNumero.isEmpty())
            return;
        if (m_p.strNumero == QLatin1String("-")) {
            m_f.elenco(QString());
            return;
        }
        // Number and year as typed; anything that is not a whole number
        // cannot name a case. A case opens whatever its progressive number:
        // the lowest one of that number and year.
        bool okNumero = false, okAnno = false;
        const long numero = m_p.strNumero.trimmed().toLong(&okNumero);
        const long anno = m_p.strAnno.trimmed().toLong(&okAnno);
        // The upper limits also keep the casts below exact: 9999 fits a qint16 and 9999999 a
        // qint32. Input such as "12a" gives progressive 0 and is treated like a case that does not
        // exist.
        const bool valido = okNumero && okAnno && numero > 0 && numero <= 9999999 && anno > 0 && anno <= 9999;
        const int progressivo = valido ? m_f.primoProgressivo(numero, anno) : 0;
        if (progressivo > 0) {
            m_p.strProgressivo = QString::number(progressivo);
            const QString chiave = ChiavePratica(qint32(numero), qint16(anno), qint16(progressivo));
            m_f.testata(m_p, QStringLiteral("Modifica"), chiave, QString(), QString(), QString());
            if (m_p.strAzione != QLatin1String("Annulla"))
                m_f.pratica(QStringLiteral("Modifica"), chiave);
            return;
        }
        const int scelta =
            m_f.chiediPraticaMancante(QStringLiteral("La pratica n. ") + m_p.strNumero + QStringLiteral("/") +
                                      m_p.strAnno + QStringLiteral(" non esiste"));
        switch (scelta) {
        case 0:
            m_f.elenco(QString());
            return;
        case 1:
            continue;
        case 2: {
            m_f.azzeraPratica();
            // The case window opens on the case the header window wrote.
            const QString chiave = m_f.testata(m_p, QStringLiteral("Nuovo"), QString(), m_p.strNumero,
                                               m_p.strAnno, QStringLiteral("1"));
            // Without a key there is no case to open, even if the header window was not cancelled.
            if (m_p.strAzione != QLatin1String("Annulla") && !chiave.isEmpty())
                m_f.pratica(QStringLiteral("Modifica"), chiave);
            return;
        }
        default:
            return;
        }
    }
}

void AperturaPratiche::SelezionaPraticaDaArchivio()
{
    // Checked before the password, so the user is not asked for it when nothing will open.
    if (m_f.visTassoUsuraAperto && m_f.visTassoUsuraAperto())
        return;
    if (!PassaControlloPassword())
        return;
    m_f.azzeraPratica();
    m_f.elenco(QStringLiteral("CalcoloTassoUsura = False"));
}
