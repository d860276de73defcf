/*
 * Fills a VistaMovimento, a set of texts, colours and visibility flags, with one movement of a
 * computed case. OpzioniDaContesto gathers the choices of the case and MostraTotaliMovimenti scans
 * all the movements; MostraMovimentoAnalitico needs both results to lay out sections A to E. The
 * amounts come from CifreDelCaso and the shared wording from RegoleMovimento. The view starts
 * empty at each call, so a text or flag set for one movement does not carry over to the next.
 * NuovoIndice works out which movement to show after a navigation step.
 */
#include "casefile/results/riepilogo/VistaMovimento.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/RegoleMovimento.h"
#include "startup/costanti/SerieIndici.h"

namespace risultati
{

namespace
{

// The index i is the number of an amount box, the same in the lire and the euro column. Box
// numbers do not follow the printed order: box 6 is filled between 3 and 4, and box 8 among the
// residues.
void riga(VistaMovimento &v, int i, const Cifra &cifra)
{
    v.Text[i] = TestoLire(cifra.lire);
    v.TextE[i] = TestoEuro(cifra.euro);
}

// Judges the amount as printed, not as computed: 0,004 euro prints as "0,00" and therefore counts
// as zero.
bool zeroMostrato(const QString &testo)
{
    return RiLeggi(testo) == 0;
}

} // namespace

// Works on the elements below LimiteSuperiore, not on the size of the vector. With no movements
// the balance text stays empty, and the guard on n also keeps at(n - 1) from being called with -1.
TotaliMovimenti MostraTotaliMovimenti(const QVector<RisultatoMovimento> &movimenti,
                                      const QString &simboloEuro)
{
    TotaliMovimenti t;
    const int n = LimiteSuperiore(movimenti);
    t.Label39 = QStringLiteral("Totale movimenti: n. ") + QString::number(n);
    if (n > 0)
        t.Label41 = QStringLiteral("Saldo totale: ") + simboloEuro + QStringLiteral(". ") +
                    TestoEuro(movimenti.at(n - 1).ResiduoComplessivo);
    int senzaImporto = 0;
    for (int i = 0; i < n; ++i) {
        if (movimenti.at(i).ImportoMovimento == 0)
            ++senzaImporto;
        // One such movement is enough to set the flag for the whole case; MostraMovimentoAnalitico
        // then decides movement by movement whether the notice is visible.
        if (movimenti.at(i).CambioIndiceScalaMobile)
            t.bCambioIndiceScalaMobile = true;
    }
    t.Label40 = QStringLiteral("Movimenti contabili \"figurativi\" senza importo: n. ") +
                QString::number(senzaImporto);
    return t;
}

OpzioniVista OpzioniDaContesto(const ContestoCalcolo &ctx, const RecordPratica &pratica)
{
    OpzioniVista o;
    o.bTas_Rimborsi = ctx.bTas_Rimborsi;
    o.bRivalutazione = ctx.bRivalutazioneSuCapitale;
    o.bInteressiSuCapitaleRivalutato = ctx.bCalcoloSuCapitaleRivalutato;
    o.bRivalutazioneViaVia = ctx.bRivalutazioneViaVia;
    o.intMetodo = ctx.intMetodo;
    o.bValutaLire = ctx.bValutaLire;
    // The choices the computation ran with, whatever the record holds since.
    o.MesiDi30GG = ctx.bMesiDi30GG;
    o.MaggiorDanno = ctx.bMaggiorDanno;
    o.VerificaUsura = ctx.bTassoUsura;
    // Taken from the record, unlike the other options, which come from the context. Here it
    // affects just the backgrounds of the two interest rows.
    o.SuperamentoSoglia = pratica.SuperamentoSoglia;
    o.bTas_Prim = ctx.bTas_Prim;
    o.bSanzioniCivili = ctx.bSanzioniL388;
    // The values follow the field order of ImportiIniziali. The gross credit and the capital are
    // both plain numbers, so swapping them would still compile and would give a wrong lire ledger.
    o.iniziali = {ctx.bValutaLire, ctx.txtPrecetto, ctx.txtCapitale};
    return o;
}

QColor ColoreSfondo(Sfondo sfondo)
{
    switch (sfondo) {
    case Sfondo::Pulsante:
        return QColor(240, 240, 240);
    case Sfondo::Evidenziato:
        return QColor(255, 206, 196);
    case Sfondo::Bianco:
        return QColor(Qt::white);
    // Normale leaves the switch and yields a default QColor, which is invalid in Qt and so can be
    // told apart from a real colour.
    case Sfondo::Normale:
        break;
    }
    return QColor();
}

QString DicituraCapitale(const OpzioniVista &o)
{
    return DicituraCapitale(o.bInteressiSuCapitaleRivalutato, o.bRivalutazioneViaVia, o.intMetodo,
                            o.bTas_Rimborsi);
}

// indice must lie between 0 and LimiteSuperiore(movimenti) - 1, since it is used unchecked on both
// the movements and their figures. totali must come from the same movements, because the index
// notice in step 14 depends on its flag.
VistaMovimento MostraMovimentoAnalitico(const QVector<RisultatoMovimento> &movimenti, int indice,
                                        const OpzioniVista &o, const TotaliMovimenti &totali)
{
    const RisultatoMovimento &m = movimenti.at(indice);
    // The figures of the whole case are computed even for one movement, as its lire in section A
    // are the residues left by the movement before. The element is copied because the temporary
    // CifreCaso ends with this statement.
    const CifreMovimento c = CifreDelCaso(movimenti, o.iniziali).movimenti.at(indice);
    VistaMovimento v;
    auto &L = v.Label;

    // 1. Heading.
    L[42] = QStringLiteral("Movimento n. ") + QString::number(m.NumeroMovimento);

    // 2. Period.
    const QDate inizio = InizioPeriodoMostrato(m, indice == 0);
    // The day count is the one the computation used, not the difference between the two dates
    // shown, which can differ from it when months count 30 days.
    v.lblPeriodoMovimento = QStringLiteral("dal ") + TestoData(inizio) + QStringLiteral(" al ") +
                            TestoData(m.DataMovimento) + QStringLiteral(" (gg. ") +
                            TestoGiorni(m.GiorniPeriodo) + QStringLiteral(")");
    if (o.MesiDi30GG)
        v.lblPeriodoMovimento += QStringLiteral(" (mesi tutti di 30 gg. convenzionali (360/360)");

    // 4. Section A.
    L[38] = QStringLiteral("A) Somma dovuta");
    riga(v, 1, c.sommaDovuta);
    // The currency of the original credit is stated on the first movement alone; on the others the
    // label stays empty.
    if (m.NumeroMovimento == 1)
        v.lblValutaCapitale = o.bValutaLire ? QStringLiteral("Valuta originaria in Lire")
                                            : QStringLiteral("Valuta originaria in Euro");
    L[37] = QStringLiteral("di cui: Capitale residuo");
    riga(v, 2, c.capitaleResiduo);
    L[36] = QStringLiteral("Accessori");
    riga(v, 3, c.accessoriDovuti);
    L[7] = NomeRivalutazione(o.MaggiorDanno);
    riga(v, 6, c.rivalutazioneMaturata);
    L[35] = NomeInteressi(o.bSanzioniCivili);
    riga(v, 4, c.interessiMaturati);

    // 5. Section B: the revaluation or the greater damage of the period, 0
    // when neither is computed (D adds it in any case). Without revaluation the
    // ISTAT note is hidden too, so that a note of an earlier case does not stay
    // on view.
    L[34] = o.MaggiorDanno ? QStringLiteral("B) MAGGIOR DANNO") : QStringLiteral("B) RIVALUTAZIONE");
    riga(v, 5, c.rivalutazionePeriodo);
    L[33] = RigaIstat(m, o.bRivalutazione);
    if (const QString nota = NotaIndiciNonAggiornati(m, o.bRivalutazione); !nota.isEmpty()) {
        v.lblMessaggio = nota;
        v.messaggioVisibile = true;
    }

    // 6. Capital wording.
    const QString w = DicituraCapitale(o);
    // Both wordings are prepared here because C and C2 each choose between them by the sign of the
    // residual capital, with zero taking the negative one.
    const QString wNegativo = DicituraCapitaleNegativo(w);

    // 7. Section C. The rates read as the printed reports give them, to the
    // four decimals they were computed with.
    const QString prefisso = o.VerificaUsura ? QStringLiteral("C1)") : QStringLiteral("C)");
    // An ordinary case at 5% on a positive capital, without the usury check, reads "C) --
    // Interessi al 5,0000% annuo (su capitale residuo)"; with the check the prefix becomes "C1)".
    L[32] = prefisso + QStringLiteral(" -- ") + VoceInteressi(m, false) + QStringLiteral(" al ") +
            TestoTasso(m.TassoApplicato) + QStringLiteral("% ") + (m.CapitaleResiduo > 0 ? w : wNegativo);
    riga(v, 7, c.interessiPeriodo);

    // 8. Section C2 and the note line.
    if (!o.VerificaUsura) {
        v.c2Visibile = false;
        // Label 31 has two uses: the movement's own note when there is no usury check, the usury
        // note when there is one.
        L[31] = m.NotaMovimento.isEmpty() ? QString() : QStringLiteral("N.B.: ") + m.NotaMovimento;
    } else {
        v.c2Visibile = true;
        // A threshold rate of 0 means that none is available: the row then says "n.d." in red
        // instead of quoting a rate of 0%.
        if (m.TassoSoglia != 0) {
            v.coloreLabel15 = Qt::black;
            if (m.CapitaleResiduo > 0)
                L[15] = QStringLiteral("C2) -- Interessi al ") + TestoTasso(m.TassoSoglia) +
                        QStringLiteral("% calcolati con il tasso-soglia ") + w;
            else
                L[15] = QStringLiteral("C2) -- Int. passivi al ") + TestoTasso(m.TassoSoglia) +
                        QStringLiteral("% calcolati con il tasso-soglia ") + wNegativo;
        } else {
            v.coloreLabel15 = QColor(192, 0, 0);
            L[15] = QStringLiteral("C2) -- Tasso-soglia n.d.");
        }
        riga(v, 0, c.interessiTassoSoglia);
        // The usury note is dropped when the threshold interest prints as zero in both lire and
        // euro.
        L[31] = zeroMostrato(v.Text[0]) && zeroMostrato(v.TextE[0]) ? QString() : m.NotaUsura;
        if (o.SuperamentoSoglia == 0) {
            v.sfondoRiga0 = Sfondo::Pulsante;
        } else if (m.SogliaSostituita) {
            // The highlight marks the interest that enters the total: row 0 when the threshold
            // replaced the contract rate, row 7 otherwise. This is the same flag
            // InteressiApplicati reads, so the two must stay in step.
            v.sfondoRiga0 = Sfondo::Evidenziato;
            v.sfondoRiga7 = Sfondo::Bianco;
        } else {
            v.sfondoRiga7 = Sfondo::Evidenziato;
            v.sfondoRiga0 = Sfondo::Bianco;
        }
    }

    // 9. Section D: the threshold interest counts when it replaced the rate.
    const QString interessi = NomeInteressi(o.bSanzioniCivili).toLower();
    // The caption names B) when the case has a revaluation or a greater damage, as in "D) Totale
    // (residuo + rivalutazione + interessi) A) + B) + C)".
    L[30] = o.bRivalutazione || o.MaggiorDanno
                ? QStringLiteral("D) Totale (residuo + rivalutazione + ") + interessi +
                      QStringLiteral(") A) + B) + C)")
                : QStringLiteral("D) Totale (residuo + ") + interessi + QStringLiteral(") A) + C)");
    riga(v, 9, c.totale);

    // 10. Section E.
    QString e;
    // The sign of the amount selects the wording: -500 is a payment, 500 a new sum, and 0 an entry
    // without amount.
    if (m.ImportoMovimento < 0)
        e = QStringLiteral("E) -- Pagamento eseguito il ") + TestoData(m.DataMovimento) + QLatin1Char(' ') +
            ImputazionePagamento(m.ImputazioneACapitale, o.bSanzioniCivili);
    else if (m.ImportoMovimento > 0)
        e = (m.Accessorio ? QStringLiteral("E) -- Nuova somma aggiunta (accessorio) maturata il ")
                          : QStringLiteral("E) -- Nuova somma aggiunta (capitale) maturata il ")) +
            TestoData(m.DataMovimento);
    else
        e = QStringLiteral("E) -- Movimento contabile (senza importo) del ") + TestoData(m.DataMovimento);
    L[29] = e;
    // The movement's euro as the computation took it; its lire as typed.
    riga(v, 10, c.movimento);
    // An entry without amount shows no currency. Any code other than "L" is shown as euro.
    if (m.ImportoMovimento != 0)
        v.lblValutaMovimento = m.ValutaOriginaria == QLatin1String("L") ? QStringLiteral("Valuta originaria in Lire")
                                                                      : QStringLiteral("Valuta originaria in Euro");

    // 11. Description.
    L[28] = QStringLiteral("Causale movimento: ") + m.CausaleMovimento;

    // 12. Residues.
    L[27] = QStringLiteral("Residuo complessivo D) + E)");
    riga(v, 12, c.residuoComplessivo);
    L[26] = QStringLiteral("di cui: Capitale residuo");
    riga(v, 13, c.capitaleResiduoDopo);
    L[25] = QStringLiteral("Accessori residui");
    riga(v, 14, c.accessoriResidui);
    L[45] = NomeRivalutazioneResidua(o.MaggiorDanno);
    riga(v, 8, c.rivalutazioneResidua);
    L[22] = NomeInteressi(o.bSanzioniCivili) + QStringLiteral(" residui");
    riga(v, 15, c.interessiResidui);

    // 13. Capital note.
    if (m.CapitaleAzzerato) {
        // Sets a flag in the view and plays no sound itself.
        v.segnaleAcustico = true;
        L[21] = QStringLiteral("Il capitale si è azzerato");
    } else {
        L[21] = QString();
    }

    // 14. Index note. When neither note applies it is hidden, so that the
    // prime-rate note of one movement does not stay on view for the others.
    if (totali.bCambioIndiceScalaMobile) {
        // The cost-of-living notice takes precedence over the prime-rate note for the whole case,
        // even on movements where it ends up hidden.
        v.coloreNota4 = Qt::white;
        v.nota4Grassetto = true;
        L[4] = AvvisoPassaggioCostoVita(QStringLiteral("ATTENZIONE"));
        // Visible only when the series in force on the movement's date is no longer ScalaMobile,
        // so movements dated before the change do not show it.
        v.forma4Visibile =
            SerieInVigore(CodiceSerie::ScalaMobile, m.DataMovimento) != CodiceSerie::ScalaMobile;
        v.nota4Visibile = v.forma4Visibile;
    } else if (m.DataMovimento > QDate(2004, 12, 31) && o.bTas_Prim) {
        v.coloreNota4 = Qt::black;
        v.nota4Grassetto = false;
        L[4] = QStringLiteral(
            "Dalla data del 1° gennaio 2005 il tasso prime-rate non è più rilevato dall'A.B.I. e "
            "non è più calcolabile");
        v.nota4Visibile = true;
    }
    return v;
}

// Steps stop at both ends instead of wrapping: with n = 3, Successivo from 2 stays at 2 and
// Precedente from 0 stays at 0. For an empty list Ultimo and Primo still return 0, which is not a
// valid element, so the caller has to check n before using the result.
int NuovoIndice(int indice, int n, Spostamento s)
{
    switch (s) {
    case Spostamento::Ultimo:
        return std::max(0, n - 1);
    case Spostamento::Successivo:
        return indice < n - 1 ? indice + 1 : indice;
    case Spostamento::Precedente:
        return indice > 0 ? indice - 1 : indice;
    case Spostamento::Primo:
        break;
    }
    return 0;
}

} // namespace risultati
