// Copies of the Windows program with one damage each, of those a disk
// leaves and the restore used to miss or to take for more than it was: the
// flag of a Yes/No column, a row's place in its page's list past the end of
// the page, a band's key, a row's count of its variable columns. Each copy,
// Jet 3 and Jet 4, goes through the search and the restore window into an
// empty archive, and what comes in is compared with the direct read
// (mdb-export) of the sound copy: every case comes in equal to it, or is
// named; "con successo" only when every case came in whole.
//
// The copy holds cases 1 to 12 of 2020, each with 4 movements and 2 bands.

#include "FixtureDefinizioneJet.h"

#include <QRegularExpression>

#include <tuple>

using fixture::Conta;
using fixture::CopiaJet;
using fixture::Normale;
using fixture::Pratica;
using fixture::TabellaEsportata;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 12;
constexpr int kMovimenti = 4;
constexpr int kBande = 2;
const char *const kTabelle[] = {"Dati", "ScalTot", "Scaglioni"};

// A field's value as the comparisons write it: a text as it is, any other
// as Normale writes it.
QString comeTesto(const QString &tabella, const QString &campo, const QString &valore)
{
    for (const dao::FieldDef &f : DefinizioneTabella(tabella).fields)
        if (f.name == campo && (f.type == dao::JetType::Text || f.type == dao::JetType::Memo))
            return valore;
    return Normale(valore);
}

// Whether the field is compared: not those the restore writes anew.
bool confrontato(const QString &campo)
{
    return !fixture::ScrittoDalRipristino(campo) && campo != QLatin1String("UltimaModifica");
}

// The rows of a table of the direct read as text, one line a row, sorted.
QStringList righe(const QString &tabella, const TabellaEsportata &t)
{
    QStringList r;
    for (const QStringList &riga : t.righe) {
        QStringList v;
        for (qsizetype k = 0; k < t.colonne.size(); ++k)
            if (confrontato(t.colonne[k]))
                v << t.colonne[k] + QLatin1Char('=') + comeTesto(tabella, t.colonne[k], riga.value(k));
        r << v.join(QLatin1Char(' '));
    }
    r.sort();
    return r;
}

// The same of the archive's table, by the direct read's columns.
QStringList righeArchivio(dao::Database &db, const QString &tabella, const QStringList &colonne)
{
    QStringList r;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabella), dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        QStringList v;
        for (const QString &c : colonne)
            if (confrontato(c)) {
                const dao::Variant x = rs->Fields(c);
                v << c + QLatin1Char('=') + (x.type() == dao::VarType::Text ? x.toString() : Normale(x));
            }
        r << v.join(QLatin1Char(' '));
    }
    r.sort();
    return r;
}

class DanniJetSoli : public fixture::CopieDanneggiate
{
  protected:
    // The sound copy of version `v` into `base`'s backup folder, and its
    // direct read.
    QString scriviCopia(const QString &base, Versione v)
    {
        if (!m_sorgente) {
            m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
            dao::TransactionGuard scrittura;
            for (int n = 1; n <= kPratiche; ++n) {
                Pratica p;
                p.numero = n;
                p.chiave = ChiavePratica(n, 2020, 1);
                p.creditore = QStringLiteral("Cliente %1").arg(n);
                p.ultimaModifica = QDateTime(QDate(2023, 1, 1), QTime(9, 0));
                p.movimenti = kMovimenti;
                p.scaglioni = kBande;
                fixture::InserisciPratica(*m_sorgente, p);
            }
            scrittura.commit();
        }
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
        EXPECT_TRUE(fixture::ScriviBackupJet(*m_sorgente, copia, tabelle, 0, v));
        diretta.clear();
        for (const char *t : kTabelle)
            diretta.insert(QLatin1String(t), fixture::Esporta(copia, QLatin1String(t)));
        return copia;
    }

    // Restores the copy under `base` into an empty archive: the closing message.
    QString ripristina(const QString &base)
    {
        svuotaArchivio();
        const QStringList fine = ripristinaDallaRicerca(base);
        return fine.isEmpty() ? QString() : fine.last();
    }

    // Every table of the cases in the archive as the direct read of the
    // sound copy gives it.
    void tuttoUguale()
    {
        for (const char *t : kTabelle) {
            const QString tabella = QLatin1String(t);
            const TabellaEsportata &d = diretta.value(tabella);
            const QStringList attese = righe(tabella, d),
                              entrate = righeArchivio(*dbArchivio, tabella, d.colonne);
            QStringList mancano, inPiu;
            for (const QString &r : attese)
                if (!entrate.contains(r))
                    mancano << r;
            for (const QString &r : entrate)
                if (!attese.contains(r))
                    inPiu << r;
            EXPECT_TRUE(mancano.isEmpty() && inPiu.isEmpty())
                << t << ": " << entrate.size() << " rows of " << attese.size() << "; missing "
                << mancano.mid(0, 3).join(QStringLiteral("; ")).toStdString() << "; not in the copy "
                << inPiu.mid(0, 3).join(QStringLiteral("; ")).toStdString();
        }
    }

    // Where the place of row `indice` of the `n`-th data page of `tabella`
    // lies in its page's list.
    static qint64 voceRiga(const CopiaJet &c, const QString &tabella, int n, int indice)
    {
        const fixture::PaginaJet p = c.pagine(tabella).value(n);
        return p.pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * indice;
    }

    QHash<QString, TabellaEsportata> diretta;
    int m_copie = 0;
};

// The closing message names case `numero` of 2020 on a line of its own.
bool nominaSuUnaRiga(const QString &messaggio, int numero)
{
    for (const QString &r : messaggio.split(QLatin1Char('\n')))
        if (r.contains(QRegularExpression(QStringLiteral("^- (pratica )?%1/2020\\b").arg(numero))))
            return true;
    return false;
}

} // namespace

// One bit of the flag that says a column is a fixed one, on a Yes/No of
// each table: a Yes/No keeps its value in its bit of the row's mask of
// nulls, whatever its flags say. Every case, movement and band comes in as
// the sound copy holds it, with every Yes/No; nothing was lost.
TEST_F(DanniJetSoli, UnSiNoSiLeggeDalSuoBitQualunqueSiaIlSuoFlag)
{
    const std::tuple<Versione, const char *, const char *> colonne[] = {
        {Versione::Jet3, "Dati", "Euro"},
        {Versione::Jet4, "Dati", "MaggiorDanno"},
        {Versione::Jet3, "ScalTot", "TassoAuto"},
        {Versione::Jet4, "ScalTot", "ImputazioneACapitale"},
        {Versione::Jet4, "Scaglioni", "TassoDebitore"},
    };
    for (const auto &[v, tabella, colonna] : colonne) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString() + " " + tabella + "." + colonna);
        const QString base = dir.file(QStringLiteral("sino-%1").arg(++m_copie));
        const QString copia = scriviCopia(base, v);
        CopiaJet c(v, fixture::leggi(copia));
        const qint64 voce = c.voce(QLatin1String(tabella), QLatin1String(colonna));
        ASSERT_GT(voce, 0);
        c.byte[voce + c.f.opzioni] = char(c.byte[voce + c.f.opzioni] ^ 0x01);
        fixture::scrivi(copia, c.byte);

        const QString messaggio = ripristina(base);
        EXPECT_TRUE(messaggio.startsWith(QStringLiteral("Il ripristino è stato eseguito con successo")))
            << messaggio.toStdString();
        tuttoUguale();
    }
}

// One high bit of a row's place in its page's list, which puts it past the
// end of the page (776 become 4.872): the row, and the row before it in the
// page whose end that place gives, are rows the page holds. Of a case (the
// first row of the page, one in the middle) and of a band: every case comes
// in whole with its movements and bands.
TEST_F(DanniJetSoli, UnaRigaOltreLaPaginaSiLeggeDalSuoPosto)
{
    const std::tuple<Versione, const char *, int> casi[] = {{Versione::Jet3, "Dati", 3},
                                                            {Versione::Jet4, "Dati", 3},
                                                            {Versione::Jet3, "Dati", 0},
                                                            {Versione::Jet4, "Scaglioni", 5}};
    for (const auto &[v, tabella, indice] : casi) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString() + " " + tabella + " row " + std::to_string(indice));
        const QString base = dir.file(QStringLiteral("oltre-%1").arg(++m_copie));
        const QString copia = scriviCopia(base, v);
        CopiaJet c(v, fixture::leggi(copia));
        ASSERT_GT(c.pagine(QLatin1String(tabella)).value(0).righe, indice + 1);
        const qint64 voce = voceRiga(c, QLatin1String(tabella), 0, indice);
        ASSERT_LT(c.leggi16(voce) & 0x1FFF, c.f.dimensione);
        c.scrivi16(voce, c.leggi16(voce) ^ 0x1000);
        fixture::scrivi(copia, c.byte);

        const QString messaggio = ripristina(base);
        EXPECT_TRUE(messaggio.startsWith(QStringLiteral("Il ripristino è stato eseguito con successo")))
            << messaggio.toStdString();
        tuttoUguale();
    }
}

// One bit of a band's key, which then is no case's: no count of bands
// tells that case 3 lost one, but the band lies between the case's own.
// Case 3 is named on a line of its own with its bands, the table too; never
// "con successo". The other cases come in whole.
TEST_F(DanniJetSoli, UnoScaglioneConLaChiaveDiNessunaPraticaSiNomina)
{
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString());
        const QString base = dir.file(QStringLiteral("banda-%1").arg(++m_copie));
        const QString copia = scriviCopia(base, v);
        CopiaJet c(v, fixture::leggi(copia));
        // The second band of case 3: the second place of its key among the
        // bands' pages.
        const QByteArray chiave = c.f.valore(ChiavePratica(3, 2020, 1));
        qint64 dove = -1;
        int trovate = 0;
        for (const fixture::PaginaJet &p : c.pagine(QStringLiteral("Scaglioni"))) {
            const QByteArray pagina = c.byte.mid(p.pagina * c.f.dimensione, c.f.dimensione);
            for (qsizetype i = pagina.indexOf(chiave); i >= 0 && dove < 0; i = pagina.indexOf(chiave, i + 1))
                if (++trovate == 2)
                    dove = p.pagina * c.f.dimensione + i;
        }
        ASSERT_GT(dove, 0);
        // Its first digit turned into no digit.
        c.byte[dove] = char(c.byte[dove] ^ 0x40);
        fixture::scrivi(copia, c.byte);

        const QString messaggio = ripristina(base);
        EXPECT_FALSE(messaggio.contains(QStringLiteral("con successo"))) << messaggio.toStdString();
        EXPECT_TRUE(nominaSuUnaRiga(messaggio, 3)) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(QStringLiteral("la tabella Scaglioni è danneggiata")))
            << messaggio.toStdString();
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave <> ?", {dao::Variant(ChiavePratica(3, 2020, 1))}),
                  (kPratiche - 1) * kBande);
    }
}

// One bit of a movement's count of its variable columns, which the table's
// definition gives: the row is read by it, whole, as the direct read reads
// it. Every case comes in with all its movements.
TEST_F(DanniJetSoli, UnContoDiColonneVariabiliSiLeggeDallaDefinizione)
{
    for (const Versione v : {Versione::Jet3, Versione::Jet4}) {
        SCOPED_TRACE(fixture::NomeVersione(v).toStdString());
        const QString base = dir.file(QStringLiteral("variabili-%1").arg(++m_copie));
        const QString copia = scriviCopia(base, v);
        CopiaJet c(v, fixture::leggi(copia));
        const fixture::PaginaJet p = c.pagine(QStringLiteral("ScalTot")).value(0);
        const qint64 base0 = p.pagina * c.f.dimensione;
        const int indice = 2;
        const int inizio = c.leggi16(voceRiga(c, QStringLiteral("ScalTot"), 0, indice)) & 0x1FFF;
        const int fine = c.leggi16(voceRiga(c, QStringLiteral("ScalTot"), 0, indice - 1)) & 0x1FFF;
        const int colonne = c.f.jet3 ? quint8(c.byte[base0 + inizio]) : c.leggi16(base0 + inizio);
        const int maschera = (colonne + 7) / 8;
        // The count lies before the mask of nulls, at the row's end.
        const qint64 conto = base0 + fine - 1 - maschera - (c.f.jet3 ? 0 : 1);
        c.byte[conto] = char(c.byte[conto] ^ 0x08);
        fixture::scrivi(copia, c.byte);

        const QString messaggio = ripristina(base);
        EXPECT_TRUE(messaggio.startsWith(QStringLiteral("Il ripristino è stato eseguito con successo")))
            << messaggio.toStdString();
        tuttoUguale();
    }
}
