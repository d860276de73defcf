/*
 * Wraps changes to the archive in transactions and announces them to an optional hook. unita opens
 * the transaction and runs the body, whose helpers report each change through azione before making
 * it. The hook is one process-wide function, shared by all units.
 */
#include "startup/upgrade/UnitaAggiornamento.h"

namespace upgrade
{

namespace
{
GestorePuntiControllo &gestore()
{
    // Built on first use, so the hook can be installed at any moment, even during static
    // initialisation.
    static GestorePuntiControllo g;
    return g;
}
} // namespace

void impostaGestorePuntiControllo(GestorePuntiControllo g)
{
    gestore() = std::move(g);
}

namespace detail
{

void punto(PuntoControllo::Tipo tipo, const QString &descrizione)
{
    // Calling an empty std::function throws, so with no hook installed a check point does nothing.
    if (gestore())
        gestore()(PuntoControllo{tipo, descrizione});
}

void unita(dao::Database &db, const QString &nome, const std::function<void()> &corpo)
{
    punto(PuntoControllo::Tipo::InizioUnita, nome);
    dao::TransactionGuard transazione(db);
    corpo();
    // A hook that throws here fails the unit after all its work but before the commit, so the
    // whole body is undone.
    azione(nome + QStringLiteral(": conferma"));
    transazione.commit();
}

void esegui(dao::Database &db, const QString &sql)
{
    azione(sql);
    db.Execute(sql, true);
}

dao::JetType tipoCampo(dao::Database &db, const QString &tabella, const QString &campo)
{
    return db.tableDef(tabella).field(campo).type;
}

int posizioneCampo(dao::Database &db, const QString &tabella, const QString &campo)
{
    return db.tableDef(tabella).field(campo).ordinalPosition;
}

void impostaPosizioneCampo(dao::Database &db, const QString &tabella, const QString &campo, int posizione)
{
    azione(QStringLiteral("OrdinalPosition %1.%2 = %3").arg(tabella, campo).arg(posizione));
    db.setFieldProperty(tabella, campo, QStringLiteral("OrdinalPosition"), dao::Variant::integer(posizione));
}

void impostaProprieta(dao::Database &db, const QString &tabella, const QString &campo, const QString &nome,
                      dao::JetType tipo, const dao::Variant &valore)
{
    azione(QStringLiteral("Property %1.%2.%3").arg(tabella, campo, nome));
    db.CreateProperty(tabella, campo, nome, tipo, valore);
}

} // namespace detail
} // namespace upgrade
