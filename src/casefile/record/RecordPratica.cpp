/*
 * Resets the open case record and translates variable-rate families between list position, stored
 * code and display name. Both resets end in one function that rebuilds the record from its default
 * initialisers, with or without the header fields. The lookups share positions 0 to 17, so the
 * code list and the name list must keep the same order. SalvaPratica.cpp relies on the Null text
 * returned for an unanswered family.
 */
#include "casefile/record/RecordPratica.h"

bool bCalcoloTassoUsura = false;

RecordPratica PraticaCorrente;

void AzzeraRecordPratica(RecordPratica &r, bool bMantieniTestata)
{
    // The copy comes first because the next assignment wipes every field. A field added to the
    // struct is therefore cleared by both resets unless it is also copied back below.
    const RecordPratica vecchio = r;
    r = RecordPratica{};
    if (bMantieniTestata) {
        r.Numero = vecchio.Numero;
        r.Anno = vecchio.Anno;
        r.ProgressivoPratica = vecchio.ProgressivoPratica;
        r.Chiave = vecchio.Chiave;
        r.Creditore = vecchio.Creditore;
        r.Debitore = vecchio.Debitore;
        r.Causale = vecchio.Causale;
        r.Euro = vecchio.Euro;
        r.CalcoloTassoUsura = vecchio.CalcoloTassoUsura;
        r.TassoUsura = vecchio.TassoUsura;
        r.Annotazioni = vecchio.Annotazioni;
    } else {
        r.CalcoloTassoUsura = bCalcoloTassoUsura;
    }
}

void AzzeraDatiPratica(bool bMantieniTestata)
{
    AzzeraRecordPratica(PraticaCorrente, bMantieniTestata);
}

const QStringList &FamiglieTasso()
{
    static const QStringList famiglie = {
        QStringLiteral("MORA7"),     QStringLiteral("MORA9"),         QStringLiteral("MORA8"),
        QStringLiteral("UFFI"),      QStringLiteral("RENDBOTLORDO"),  QStringLiteral("RENDBOTNETTO"),
        QStringLiteral("RENDLORDO"), QStringLiteral("RENDNETTO"),     QStringLiteral("PRIM"),
        QStringLiteral("INPS"),      QStringLiteral("OOPP"),          QStringLiteral("EURIBOR"),
        QStringLiteral("FONDIARIO"), QStringLiteral("RIMBORSI"),      QStringLiteral("RITARDO"),
        QStringLiteral("DILAZIONI"), QStringLiteral("MORAPAGAMENTO"), QStringLiteral("LIBERO"),
    };
    return famiglie;
}

QString CodiceFamigliaTasso(int posizione)
{
    // The empty text here is not Null, so a save writes it over the stored code, whereas 255 falls
    // through to the Null result.
    if (posizione == NESSUNA_FAMIGLIA)
        return QStringLiteral("");
    if (posizione >= 0 && posizione < FamiglieTasso().size())
        return FamiglieTasso().at(posizione);
    return QString();
}

int PosizioneFamigliaTasso(const QString &codice, int seSconosciuto)
{
    // Null must be tested before empty, because isEmpty() is also true for a Null QString and a
    // missing code would turn into -1.
    if (codice.isNull())
        return seSconosciuto;
    if (codice.isEmpty())
        return NESSUNA_FAMIGLIA;
    // Stored codes are compared as Jet compares text: without regard to case.
    for (int i = 0; i < FamiglieTasso().size(); ++i)
        if (FamiglieTasso().at(i).compare(codice, Qt::CaseInsensitive) == 0)
            return i;
    return seSconosciuto;
}

QString TestoFamigliaTasso(int posizione)
{
    // Position 11 holds an empty placeholder; without it "Fondiario" would slide from 12 to 11 and
    // each later name would be wrong.
    static const QStringList testi{
        QStringLiteral("Tasso mora crediti commerc. (BCE +7 punti)"),
        QStringLiteral("Tasso mora crediti commerc. (BCE +9 punti)"),
        QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti)"),
        QStringLiteral("Ufficiale di riferimento"),
        QStringLiteral("Rendimento BOT (al lordo)"),
        QStringLiteral("Rendimento BOT (al netto imposte)"),
        QStringLiteral("Rendistato (al lordo)"),
        QStringLiteral("Rendistato (al netto imposte)"),
        QStringLiteral("Prime-rate"),
        QStringLiteral("Mora previdenziale"),
        QStringLiteral("Opere pubbliche"),
        QString(),
        QStringLiteral("Fondiario"),
        QStringLiteral("Rimborsi degli Uffici ai contribuenti"),
        QStringLiteral("Ritardata iscrizione a ruolo"),
        QStringLiteral("Dilazione dei pagamenti"),
        QStringLiteral("Mora su cartelle esattoriali"),
        QStringLiteral("Convenzionale libero"),
    };
    static_assert(FAMIGLIA_EURIBOR == 11 && FAMIGLIA_LIBERO == 17);
    if (posizione < 0 || posizione >= testi.size())
        return QString();
    return testi.at(posizione);
}

QString TestoFamigliaEuribor(const QString &giorni, const QString &colonna, const QString &frequenza)
{
    return QStringLiteral("Euribor ") + giorni + QStringLiteral("/a ") + colonna + QStringLiteral("/") + frequenza;
}

