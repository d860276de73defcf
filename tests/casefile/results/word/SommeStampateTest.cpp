// Real computed cases (euro, lire, usury, usury with the threshold put in
// place of the rate, tax refund) printed through both routes: the preview
// document, laid out with the fonts the program installs and exported to
// RTF, and the word-processor templates. Both RTF files are read back and
// their tables checked as a reader checks a printed statement: every total
// is the sum of the figures printed above it, in euro and in lire; every
// other lire figure is its euro (to the cent) times 1936.27, to the lira.

#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/word/ReportWord.h"
#include "casefile/results/word/SessioneWord.h"
#include "platform/print/CelleReali.h"
#include "platform/print/RtfWriter.h"
#include "platform/wordproc/Documento.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reportword;

namespace
{

using Riga = QStringList;
using Tabella = QList<Riga>;

// What a reader finds in an RTF file: its tables (rows of cell texts, line
// breaks as "\n") and its paragraphs.
struct Letto {
    QList<Tabella> tabelle;
    QStringList paragrafi;
};

Letto leggi(const QByteArray &rtf)
{
    Letto l;
    const wordproc::Documento d = wordproc::LeggiRtf(rtf);
    for (const wordproc::Blocco &b : d.corpo.blocchi) {
        if (!b.tabella()) {
            l.paragrafi << QString(b.paragrafo.testo).replace(QChar(0x0B), QLatin1Char('\n'));
            continue;
        }
        Tabella t;
        for (const wordproc::Riga &r : b.righe) {
            Riga celle;
            for (const wordproc::Cella &c : r.celle)
                celle << c.testo().replace(QChar(0x0B), QLatin1Char('\n')).replace(QLatin1Char('\r'),
                                                                                   QLatin1Char('\n'));
            t << celle;
        }
        l.tabelle << t;
    }
    return l;
}

Letto leggiFile(const QString &percorso)
{
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return leggi(f.readAll());
}

// A printed amount: cents and whole lire, each where the text has it.
struct Importo {
    std::optional<qint64> centesimi;
    std::optional<qint64> lire;
};

qint64 numero(QString testo)
{
    testo.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return testo.toLongLong();
}

// "1.234,56" as cents, "2.390.441" as lire, alone in a cell.
std::optional<qint64> euroNudo(const QString &cella)
{
    static const QRegularExpression e(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*,\d{2}$)"));
    const QString t = cella.trimmed();
    return e.match(t).hasMatch() ? std::optional<qint64>(numero(t)) : std::nullopt;
}
std::optional<qint64> lireNude(const QString &cella)
{
    static const QRegularExpression l(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*$)"));
    const QString t = cella.trimmed();
    return l.match(t).hasMatch() ? std::optional<qint64>(numero(t)) : std::nullopt;
}

// "€. 1.234,56" and "L. 2.390.441" inside a cell of several lines.
Importo coppia(const QString &cella)
{
    static const QRegularExpression e(QStringLiteral(R"(€\. (-?\d{1,3}(\.\d{3})*,\d{2}))"));
    static const QRegularExpression l(QStringLiteral(R"(L\. (-?\d{1,3}(\.\d{3})*)(?![\d,]))"));
    Importo i;
    if (const auto m = e.match(cella); m.hasMatch())
        i.centesimi = numero(m.captured(1));
    if (const auto m = l.match(cella); m.hasMatch())
        i.lire = numero(m.captured(1));
    return i;
}

// The last two cells of a row of the analytic statement: euro, lire.
Importo ultimeDue(const Riga &r)
{
    Importo i;
    if (r.size() >= 2) {
        i.centesimi = euroNudo(r.at(r.size() - 2));
        i.lire = lireNude(r.at(r.size() - 1));
    }
    return i;
}

// The lire of a euro figure as the law converts it: cents × 19.3627, to the
// lira, halves away from zero (worked out here in whole numbers).
qint64 convertite(qint64 centesimi)
{
    const qint64 n = centesimi * 193627; // lire × 10,000
    const qint64 a = (std::llabs(n) + 5000) / 10000;
    return n < 0 ? -a : a;
}

Importo somma(std::initializer_list<Importo> parti)
{
    Importo s{0, 0};
    for (const Importo &p : parti) {
        s.centesimi = *s.centesimi + p.centesimi.value_or(0);
        s.lire = *s.lire + p.lire.value_or(0);
    }
    return s;
}

QString testo(const Importo &i)
{
    return QStringLiteral("%1 cents / L. %2")
        .arg(i.centesimi ? QString::number(*i.centesimi) : QStringLiteral("?"))
        .arg(i.lire ? QString::number(*i.lire) : QStringLiteral("?"));
}

// Collects what a reader would object to.
class Verifica
{
  public:
    explicit Verifica(QString dove) : m_dove(std::move(dove)) {}

    // A figure printed as it is: both texts there, lire its euro converted.
    void parte(const QString &cosa, const Importo &i)
    {
        if (!i.centesimi || !i.lire) {
            errore(cosa + QStringLiteral(": no euro and lire pair (") + testo(i) + QLatin1Char(')'));
            return;
        }
        if (*i.lire != convertite(*i.centesimi))
            errore(cosa + QStringLiteral(": L. %1 is not %2 cents converted (L. %3)")
                              .arg(*i.lire)
                              .arg(*i.centesimi)
                              .arg(convertite(*i.centesimi)));
    }
    // A total: both columns the sums of the figures it adds up.
    void totale(const QString &cosa, const Importo &stampato, const Importo &parti, bool ancheLire = true)
    {
        ++m_totali;
        if (stampato.centesimi != parti.centesimi || (ancheLire && stampato.lire != parti.lire))
            errore(cosa + QStringLiteral(": printed ") + testo(stampato) + QStringLiteral(", its parts add up to ") +
                   testo(parti));
    }
    void errore(const QString &e) { m_errori << m_dove + QStringLiteral(": ") + e; }

    int totali() const { return m_totali; }
    const QStringList &errori() const { return m_errori; }

  private:
    QString m_dove;
    QStringList m_errori;
    int m_totali = 0;
};

bool inizia(const Riga &r, const QString &testo)
{
    return !r.isEmpty() && r.first().trimmed().startsWith(testo);
}

// Analytic statement: per movement A) and its parts, B), C1)/C2), D) = A) +
// B) + C) (the interest the period bears), E), the residue D) + E) and its
// parts.
void analitico(const Letto &l, Verifica &v, int &movimenti)
{
    for (const Tabella &t : l.tabelle) {
        int a = -1;
        for (int r = 0; r < t.size(); ++r)
            if (inizia(t[r], QStringLiteral("A) SOMMA DOVUTA")))
                a = r;
        if (a < 0)
            continue;
        ++movimenti;
        const QString n = QStringLiteral("movement %1 ").arg(movimenti);
        auto trova = [&](const QStringList &inizi) -> Importo {
            for (const Riga &r : t)
                for (const QString &i : inizi)
                    if (inizia(r, i))
                        return ultimeDue(r);
            v.errore(n + QStringLiteral("has no row ") + inizi.first());
            return {};
        };
        const Importo A = ultimeDue(t[a]);
        QList<Importo> diCuiA;
        for (int k = 1; k <= 4; ++k)
            diCuiA << ultimeDue(t.value(a + k));
        const Importo B = trova({QStringLiteral("B) ")});
        const Importo C1 = trova({QStringLiteral("C) "), QStringLiteral("C1) ")});
        std::optional<Importo> C2;
        for (const Riga &r : t)
            if (inizia(r, QStringLiteral("C2) ")))
                C2 = ultimeDue(r);
        const Importo D = trova({QStringLiteral("D) TOTALE")});
        const Importo E = trova({QStringLiteral("E) --")});
        int rr = -1;
        for (int r = 0; r < t.size(); ++r)
            if (inizia(t[r], QStringLiteral("RESIDUO COMPLESSIVO")))
                rr = r;
        const Importo R = ultimeDue(t.value(rr));
        QList<Importo> diCuiR;
        for (int k = 1; k <= 4; ++k)
            diCuiR << ultimeDue(t.value(rr + k));

        for (int k = 0; k < 4; ++k) {
            v.parte(n + QStringLiteral("A) part %1").arg(k + 1), diCuiA[k]);
            v.parte(n + QStringLiteral("residue part %1").arg(k + 1), diCuiR[k]);
        }
        v.parte(n + QStringLiteral("A)"), A);
        v.parte(n + QStringLiteral("B)"), B);
        v.parte(n + QStringLiteral("C1)"), C1);
        if (C2)
            v.parte(n + QStringLiteral("C2)"), *C2);
        v.parte(n + QStringLiteral("E)"), E);
        // D) counts the contract interest or, where it replaced the rate, the
        // threshold interest: whichever makes the euro add up, then the lire
        // of that same one.
        const Importo conC1 = somma({A, B, C1});
        const Importo C = C2 && D.centesimi != conC1.centesimi ? *C2 : C1;
        v.totale(n + QStringLiteral("D) = A) + B) + C)"), D, somma({A, B, C}));
        v.totale(n + QStringLiteral("D) + E)"), R, somma({D, E}));
        // "di cui": the parts of A) and of the residue, in euro (their lire
        // are each converted, see the issue note).
        v.totale(n + QStringLiteral("A) di cui"), A, somma({diCuiA[0], diCuiA[1], diCuiA[2], diCuiA[3]}), false);
        v.totale(n + QStringLiteral("residue di cui"), R, somma({diCuiR[0], diCuiR[1], diCuiR[2], diCuiR[3]}),
                 false);
    }
}

// Synthetic statement: each cell's lire its euro converted; the totals the
// sums of their columns.
void sintetico(const Letto &l, Verifica &v, qint64 *saldoFinale)
{
    const Tabella *righe = nullptr;
    int interessi = -1, movimento = -1, rivalutazione = -1, capitale = -1, saldo = -1;
    for (const Tabella &t : l.tabelle) {
        const Riga h = t.value(0);
        for (int c = 0; c < h.size(); ++c) {
            const QString s = h[c].simplified();
            if (s == QLatin1String("Interessi"))
                interessi = c;
            else if (s == QLatin1String("Movimento"))
                movimento = c;
            else if (s == QLatin1String("Rivalutazione") || s == QLatin1String("Maggior danno"))
                rivalutazione = c;
            else if (s.startsWith(QLatin1String("Capitale")))
                capitale = c;
            else if (s == QLatin1String("Saldo") || s == QLatin1String("Residuo"))
                saldo = c;
        }
        if (interessi >= 0 && movimento >= 0) {
            righe = &t;
            break;
        }
        interessi = movimento = rivalutazione = capitale = saldo = -1;
    }
    if (!righe) {
        v.errore(QStringLiteral("no movements table"));
        return;
    }
    Importo sommaInteressi{0, 0}, sommaRivalutazione{0, 0}, sommaPagamenti{0, 0}, sommaNuove{0, 0};
    Importo ultimo;
    for (int r = 1; r < righe->size(); ++r) {
        const Riga &riga = righe->at(r);
        if (riga.value(interessi).trimmed().isEmpty())
            continue;
        const QString n = QStringLiteral("row %1 ").arg(r);
        const Importo i = coppia(riga.value(interessi)), m = coppia(riga.value(movimento));
        v.parte(n + QStringLiteral("interest"), i);
        v.parte(n + QStringLiteral("movement"), m);
        v.parte(n + QStringLiteral("capital"), coppia(riga.value(capitale)));
        ultimo = coppia(riga.value(saldo));
        v.parte(n + QStringLiteral("balance"), ultimo);
        sommaInteressi = somma({sommaInteressi, i});
        if (rivalutazione >= 0) {
            const Importo rv = coppia(riga.value(rivalutazione));
            v.parte(n + QStringLiteral("revaluation"), rv);
            sommaRivalutazione = somma({sommaRivalutazione, rv});
        }
        if (m.centesimi.value_or(0) < 0)
            sommaPagamenti = somma({sommaPagamenti, m});
        else if (m.centesimi.value_or(0) > 0)
            sommaNuove = somma({sommaNuove, m});
    }
    *saldoFinale = ultimo.centesimi.value_or(0);

    // The totals: by their words where the report writes them under the
    // amounts, by their neighbours "(pagamenti)" and "(nuovi crediti)" otherwise.
    std::optional<Importo> tInteressi, tRivalutazione, tPagamenti, tNuove, tSaldo;
    for (const Tabella &t : l.tabelle)
        for (int r = 0; r < t.size(); ++r) {
            if (!inizia(t[r], QStringLiteral("TOTALI")))
                continue;
            for (int k = r; k < t.size() && k <= r + 2; ++k) {
                const Riga &riga = t[k];
                for (int c = 0; c < riga.size(); ++c) {
                    const QString s = riga[c];
                    if (s.contains(QLatin1String("(interessi complessivi)")))
                        tInteressi = coppia(s);
                    else if (s.contains(QLatin1String("(rivalutazione complessiva)")))
                        tRivalutazione = coppia(s);
                    else if (s.contains(QLatin1String("(pagamenti complessivi)")))
                        tPagamenti = coppia(s);
                    else if (s.contains(QLatin1String("(nuovi capitali complessivi)")))
                        tNuove = coppia(s);
                    else if (s.contains(QLatin1String("(saldo finale)")))
                        tSaldo = coppia(s);
                    else if (s.trimmed() == QLatin1String("(pagamenti")
                                 || s.trimmed() == QLatin1String("(pagamenti)")) {
                        tPagamenti = coppia(riga.value(c - 1));
                        tSaldo = coppia(riga.value(c + 1));
                        tInteressi = coppia(riga.value(c - 2));
                        if (rivalutazione >= 0)
                            tRivalutazione = coppia(riga.value(c - 4));
                    } else if (s.trimmed() == QLatin1String("(nuovi crediti)")) {
                        tNuove = coppia(riga.value(c - 1));
                    }
                }
            }
        }
    auto confronta = [&](const char *cosa, const std::optional<Importo> &stampato, const Importo &parti) {
        if (!stampato)
            v.errore(QStringLiteral("no total of ") + QString::fromLatin1(cosa));
        else
            v.totale(QStringLiteral("total of ") + QString::fromLatin1(cosa), *stampato, parti);
    };
    confronta("interest", tInteressi, sommaInteressi);
    confronta("payments", tPagamenti, sommaPagamenti);
    confronta("new sums", tNuove, sommaNuove);
    confronta("final balance", tSaldo, ultimo);
    if (rivalutazione >= 0)
        confronta("revaluation", tRivalutazione, sommaRivalutazione);
}

// Summary: its amounts, rows of a total adding up those above them; the
// movements listed under them adding up to the new sums and the payments.
void riepilogo(const Letto &l, Verifica &v, qint64 *saldo, bool conRivalutazione)
{
    std::optional<Importo> credito, nuove, interessi, rivalutazione, maturati, pagamenti, residuo;
    Importo sommaNuove{0, 0}, sommaPagamenti{0, 0};
    for (const Tabella &t : l.tabelle)
        for (const Riga &r : t) {
            const QString e = r.value(0).simplified().toLower();
            const Importo i = coppia(r.value(1) + QLatin1Char('\n') + r.value(2));
            if (e.contains(QLatin1String("credito complessivo")))
                credito = i;
            else if (e.contains(QLatin1String("nuove somme")))
                nuove = i;
            else if (e.startsWith(QLatin1String("interessi totali")))
                interessi = i;
            else if (e.startsWith(QLatin1String("(dal ")) || e.contains(QLatin1String("maggior danno dal")))
                rivalutazione = i;
            else if (e.contains(QLatin1String("interessi e ")))
                maturati = i;
            else if (e.contains(QLatin1String("importi da dedurre")))
                pagamenti = i;
            else if (e.contains(QLatin1String("saldo totale")))
                residuo = i;
            else if (r.size() == 5 && (r[3].contains(QLatin1String("(capitale)")) ||
                                       r[3].contains(QLatin1String("(pagamento)")))) {
                const Importo m = coppia(r[2]);
                v.parte(QStringLiteral("movement of ") + r[1], m);
                if (r[3].contains(QLatin1String("(capitale)")))
                    sommaNuove = somma({sommaNuove, m});
                else
                    sommaPagamenti = somma({sommaPagamenti, m});
            }
        }
    if (!credito || !nuove || !interessi || !maturati || !pagamenti || !residuo) {
        v.errore(QStringLiteral("an amount row of the summary is missing"));
        return;
    }
    if (conRivalutazione != rivalutazione.has_value())
        v.errore(QStringLiteral("the revaluation row is there exactly when the case computes it"));
    v.parte(QStringLiteral("credit"), *credito);
    v.totale(QStringLiteral("new sums (the movements listed)"), *nuove, sommaNuove);
    v.totale(QStringLiteral("payments (the movements listed)"), *pagamenti, sommaPagamenti);
    v.totale(QStringLiteral("interest and revaluation"), *maturati,
             somma({*interessi, rivalutazione.value_or(Importo{0, 0})}));
    v.totale(QStringLiteral("balance"), *residuo, somma({*credito, *nuove, *maturati, *pagamenti}));
    *saldo = residuo->centesimi.value_or(0);

    // The breakdown of the balance, in euro for a euro case.
    for (const QString &p : l.paragrafi)
        if (p.startsWith(QLatin1String("Capitale = ")) && p.contains(QLatin1Char(','))) {
            static const QRegularExpression importo(QStringLiteral(R"(= (-?[\d.]+,\d\d))"));
            Importo parti{0, 0};
            for (auto it = importo.globalMatch(p); it.hasNext();)
                parti.centesimi = *parti.centesimi + numero(it.next().captured(1));
            v.totale(QStringLiteral("breakdown of the balance"), *residuo, parti, false);
        }
}

class SommeStampate : public ::testing::Test, public SessioneWord
{
  protected:
    SommeStampate() : SessioneWord(QStringLiteral("Documenti")) {}

    // The preview document laid out with the installed fonts: its words and
    // figures whole, then exported to RTF and read back.
    Letto anteprima(void (*layout)(print::Document &, const prospetti::DatiProspetto &),
                    const prospetti::DatiProspetto &d, const char *nome)
    {
        print::Document doc(print::fontMeasurer());
        layout(doc, d);
        const QStringList spezzate = celleSpezzate(doc);
        EXPECT_TRUE(spezzate.isEmpty()) << nome << ":\n" << spezzate.join(QLatin1Char('\n')).toStdString();
        const QString file = dir.file(QString::fromLatin1(nome) + QStringLiteral(".rtf"));
        QString errore;
        EXPECT_TRUE(print::writeRtf(doc, file, &errore)) << errore.toStdString();
        return leggiFile(file);
    }

    Letto elaboratore(const EsitoReportWord &e)
    {
        EXPECT_EQ(e.stato, EsitoReportWord::Stato::Completato) << e.messaggio.toStdString();
        return leggiFile(e.documento);
    }
};

} // namespace

TEST_F(SommeStampate, EveryPrintedTotalIsTheSumOfItsPrintedPartsInBothRoutes)
{
    ASSERT_TRUE(caratteriInstallati());
    struct Caso {
        Scenario scenario;
        const char *nome;
    } casi[] = {{Scenario::Base, "euro"},       {Scenario::Legale, "euro a mano"},
                {Scenario::Lire, "lire"},       {Scenario::Usura, "usura"},
                {Scenario::UsuraSostituita, "usura sostituita"}, {Scenario::Rimborsi, "rimborsi"},
                {Scenario::Lungo, "lungo"}};
    for (const Caso &c : casi) {
        CasoEsempio caso(dir.path(), c.scenario);
        ASSERT_TRUE(caso.riuscito()) << c.nome << ": " << caso.errore().toStdString();
        const prospetti::DatiProspetto d = caso.dati();
        DatiReportWord dw;
        dw.prospetto = d;
        const bool usura = d.pratica.VerificaUsura;
        const int n = d.numeroMovimenti();
        // The balance the computation reached, to the cent.
        const qint64 atteso = qRound64(d.movimento(n - 1).ResiduoComplessivo * 100);

        for (const bool word : {false, true}) {
            const QString via = QString::fromLatin1(c.nome) + (word ? QStringLiteral(" (word processor)")
                                                                      : QStringLiteral(" (preview RTF)"));
            Verifica v(via);
            const Letto an = word ? elaboratore(StampaAnaliticoWord(dw, ambiente))
                                  : anteprima(prospetti::PreparaAnalitica, d, "analitico");
            int movimenti = 0;
            analitico(an, v, movimenti);
            EXPECT_EQ(movimenti, n) << via.toStdString();

            const Letto si = word ? elaboratore(StampaSinteticoWord(dw, prospetti::ConRivalutazione(d.pratica), usura,
                                                                    ambiente))
                                  : anteprima(usura ? prospetti::PreparaSinteticaConUsura : prospetti::PreparaSintetica,
                                              d, "sintetico");
            qint64 saldoSintetico = 0;
            sintetico(si, v, &saldoSintetico);

            const Letto ri = word ? elaboratore(StampaRiepilogoWord(dw, ambiente))
                                  : anteprima(prospetti::PreparaRiepilogo, d, "riepilogo");
            qint64 saldoRiepilogo = 0;
            riepilogo(ri, v, &saldoRiepilogo, prospetti::ConRivalutazione(d.pratica));

            EXPECT_TRUE(v.errori().isEmpty()) << v.errori().join(QLatin1Char('\n')).toStdString();
            EXPECT_GE(v.totali(), 4 * n + 6) << via.toStdString() << ": every total was found and checked";
            // The printed balances are the computation's.
            EXPECT_EQ(saldoSintetico, atteso) << via.toStdString();
            EXPECT_EQ(saldoRiepilogo, atteso) << via.toStdString();
        }
    }
}

TEST_F(SommeStampate, ACaseEnteredInLireBecomesEuroOnceToTheCent)
{
    // 20,000,000 lire / 1936.27 = 10,329.1380 → 10.329,14 euro;
    // 2,000,000 lire → 1.032,91 (1,032.9138); 3,500,000 lire → 1.807,60 (1,807.5992).
    // First period 01-01-2000 → 30-06-2000, 181 days at 10% on 365:
    //   10,329.14 × 10% × 181 / 365 = 512.2108 → 512,21.
    // The payment of 1.032,91 goes to that interest first: interest 0,
    // capital 10,329.14 − (1,032.91 − 512.21) = 9,808.44.
    CasoEsempio caso(dir.path(), Scenario::Lire);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const prospetti::DatiProspetto d = caso.dati();
    const RisultatoMovimento &m1 = d.movimento(0), &m2 = d.movimento(1);
    EXPECT_DOUBLE_EQ(m1.SommaDovuta, 10329.14);
    EXPECT_DOUBLE_EQ(m1.ImportoMovimento, -2000000) << "the movement keeps the lire it was entered in";
    EXPECT_DOUBLE_EQ(m1.ImportoMovimentoEuro, -1032.91);
    EXPECT_NEAR(m1.InteressiPeriodo, 512.21, 1e-9);
    EXPECT_NEAR(m1.CapitaleResiduoDopo, 9808.44, 1e-9);
    EXPECT_NEAR(m1.ResiduoComplessivo, 9808.44, 1e-9);
    EXPECT_DOUBLE_EQ(m2.ImportoMovimentoEuro, 1807.60);

    // The analytic rows of the payment: E) prints 1.032,91 and its lire,
    // 1,032.91 × 1936.27 = 1,999,992.6 → L. 1.999.993; D) and the residue add up.
    const QStringList r = prospetti::RigheAnalitiche(d, 0);
    EXPECT_TRUE(r.at(14).endsWith(QStringLiteral("|-1.032,91|-1.999.993"))) << r.at(14).toStdString();
    // A) 10.329,14: its lire are those cents converted, 10,329.14 × 1936.27 =
    // 20,000,003.9 → L. 20.000.004 (not the 20,000,000 typed: the euro is the
    // amount the case runs on);
    // C) 512,21: 512.21 × 1936.27 = 991,776.86 → L. 991.777;
    // D) 10.841,35, in lire the sum of the two above, 20,000,004 + 991,777 = 20.991.781.
    EXPECT_TRUE(r.at(1).endsWith(QStringLiteral("|10.329,14|20.000.004"))) << r.at(1).toStdString();
    EXPECT_TRUE(r.at(9).endsWith(QStringLiteral("|512,21|991.777"))) << r.at(9).toStdString();
    EXPECT_TRUE(r.at(13).endsWith(QStringLiteral("|10.841,35|20.991.781"))) << r.at(13).toStdString();
    // Residue: 10,841.35 − 1,032.91 = 9.808,44; L. 20,991,781 − 1,999,993 = 18.991.788.
    EXPECT_TRUE(r.at(16).endsWith(QStringLiteral("|9.808,44|18.991.788"))) << r.at(16).toStdString();
}
