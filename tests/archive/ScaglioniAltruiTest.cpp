// Copies of the Windows program whose bands a disk moved from one case to
// another: one character of a band's key turned into the key of another
// case the copy holds (000000820200001 read 000000620200001), or the place
// of a band in its page's list moved. Nothing in such a copy's rows refuses
// them, but the ladder of the bands: the case that took a band holds two
// over one range and period, and the case it came from lacks it. Each copy,
// Jet 3 and Jet 4, is restored as the restore window restores it, into an
// empty archive and over one holding the same cases in an earlier state,
// and judged case by case against the direct read of the sound copy
// (GiudiceRipristino.h): never "con successo", both cases named on a line
// of their own, and over the archive the archive's cases kept as they were.

#include "FixtureDanniJet.h"

#include "common/dbhelpers/DbHelpers.h"

#include <iostream>

using fixture::Conta;
using fixture::CopiaJet;
using fixture::TabellaEsportata;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 12;
constexpr int kMovimenti = 4;

struct Corsa {
    Versione versione;
    bool sopra; // over an archive holding the same cases, older
};

const Corsa kCorse[] = {{Versione::Jet3, false}, {Versione::Jet3, true}, {Versione::Jet4, false}, {Versione::Jet4, true}};

QString nomeCorsa(const Corsa &c)
{
    return fixture::NomeVersione(c.versione) + (c.sopra ? QStringLiteral(" sopra l'archivio") : QStringLiteral(" vuoto"));
}

class ScaglioniAltrui : public fixture::CopieDanneggiate
{
  protected:
    // The sound copy of twelve cases, each with one band (0–1.000 from
    // 01-01-2019 to 31-12-2020 at 4,25 %), its bytes and its direct read.
    QByteArray copiaSana(Versione v, QHash<QString, TabellaEsportata> &diretta)
    {
        const QString copia = scriviCopiaJet(dir.file(fixture::NomeVersione(v)), v, kPratiche, kMovimenti);
        for (const char *t : {"Dati", "ScalTot", "Scaglioni"})
            diretta.insert(QLatin1String(t), fixture::Esporta(copia, QLatin1String(t)));
        return fixture::leggi(copia);
    }

    // A sound copy of `pratiche` cases, each with `bande` bands (a ladder of
    // 1.000 a rung), its bytes and its direct read.
    QByteArray copiaConBande(Versione v, int pratiche, int bande, QHash<QString, TabellaEsportata> &diretta,
                             bool tassiPropri = false)
    {
        const QString nome = QStringLiteral("bande%1-%2-%3-%4")
                                 .arg(fixture::NomeVersione(v))
                                 .arg(pratiche)
                                 .arg(bande)
                                 .arg(tassiPropri ? 1 : 0);
        auto sorgente = fixture::CreaArchivio(dir.file(nome + QStringLiteral(".db")));
        {
            dao::TransactionGuard scrittura;
            for (int i = 1; i <= pratiche; ++i) {
                fixture::Pratica p;
                p.numero = i;
                p.chiave = ChiavePratica(i, 2020, 1);
                p.ultimaModifica = QDateTime(QDate(2019, 1, 1), QTime(9, 0)).addDays(i);
                p.movimenti = kMovimenti;
                p.scaglioni = bande;
                if (tassiPropri)
                    p.tasso = 4.0 + i / 100.0;
                fixture::InserisciPratica(*sorgente, p);
            }
            scrittura.commit();
        }
        const QString copia = dir.file(nome + QStringLiteral("/VestroRiv.mdb"));
        const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
        EXPECT_TRUE(fixture::ScriviBackupJet(*sorgente, copia, tabelle, 0, v));
        sorgente->close();
        for (const char *t : {"Dati", "ScalTot", "Scaglioni"})
            diretta.insert(QLatin1String(t), fixture::Esporta(copia, QLatin1String(t)));
        return fixture::leggi(copia);
    }

    // The restore of `byte` as the window runs it, into an empty archive or
    // over the cases last changed in 2018: its messages, and the archive's
    // rows before it.
    QString ripristina(const QByteArray &byte, bool sopra, QHash<QString, QList<fixture::RigaTesto>> &prima,
                       int pratiche = kPratiche)
    {
        const QString file = dir.file(QStringLiteral("danneggiata/VestroRiv.mdb"));
        fixture::scrivi(file, byte);
        svuotaArchivio();
        const QStringList tabelle = {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")};
        if (sopra) {
            inserisciPratiche(*dbArchivio, pratiche, kMovimenti);
            dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
        }
        prima = sopra ? fixture::RigheDellArchivio(*dbArchivio, tabelle) : QHash<QString, QList<fixture::RigaTesto>>{};
        errori.clear();
        return fixture::RipristinaComeLaFinestra(file, errori);
    }

    // The rows of the case `numero` of 2020 in `tabella` of the archive, weighed.
    QStringList righeDi(int numero, const QString &tabella)
    {
        QList<fixture::RigaTesto> sue;
        for (const fixture::RigaTesto &r : fixture::RigheArchivio(*dbArchivio, tabella))
            if (r.value(QStringLiteral("Chiave")) == ChiavePratica(numero, 2020, 1))
                sue << r;
        return fixture::Pesate(sue);
    }

    QStringList righeDi(const QHash<QString, QList<fixture::RigaTesto>> &prima, int numero, const QString &tabella)
    {
        QList<fixture::RigaTesto> sue;
        for (const fixture::RigaTesto &r : prima.value(tabella))
            if (r.value(QStringLiteral("Chiave")) == ChiavePratica(numero, 2020, 1))
                sue << r;
        return fixture::Pesate(sue);
    }

    QStringList errori;
};

// Where the band of case `numero` lies in the copy: its key's first byte.
qint64 chiaveDellaBanda(const CopiaJet &c, int numero)
{
    const QByteArray chiave = c.f.valore(ChiavePratica(numero, 2020, 1));
    for (const fixture::PaginaJet &p : c.pagine(QStringLiteral("Scaglioni"))) {
        const qint64 trovata = c.byte.mid(p.pagina * c.f.dimensione, c.f.dimensione).indexOf(chiave);
        if (trovata >= 0)
            return p.pagina * c.f.dimensione + trovata;
    }
    return -1;
}

} // namespace

// 8/2020's band read under 6/2020's key: 6/2020 holds two bands over
// 0–1.000 for 2019–2020, 8/2020 none. Both are named, the restore is said
// done in part, and over the archive neither replaces the archive's case.
TEST_F(ScaglioniAltrui, UnoScaglioneConLaChiaveDiUnAltraPraticaNominaLeDue)
{
    for (const Corsa &corsa : kCorse) {
        SCOPED_TRACE(nomeCorsa(corsa).toStdString());
        QHash<QString, TabellaEsportata> diretta;
        CopiaJet c(corsa.versione, copiaSana(corsa.versione, diretta));
        const qint64 chiave = chiaveDellaBanda(c, 8);
        ASSERT_GE(chiave, 0);
        c.byte.replace(chiave, c.f.valore(ChiavePratica(6, 2020, 1)).size(), c.f.valore(ChiavePratica(6, 2020, 1)));
        QHash<QString, QList<fixture::RigaTesto>> prima;
        const QString messaggio = ripristina(c.byte, corsa.sopra, prima);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(messaggio.contains(QStringLiteral("con successo"))) << messaggio.toStdString();
        if (qEnvironmentVariableIsSet("VESTRO_MOSTRA"))
            std::cout << messaggio.toStdString() << "\n";
        EXPECT_TRUE(fixture::NominataSuUnaRiga(messaggio, QStringLiteral("6/2020"))) << messaggio.toStdString();
        EXPECT_TRUE(fixture::NominataSuUnaRiga(messaggio, QStringLiteral("8/2020"))) << messaggio.toStdString();
        const fixture::Giudizio g = fixture::Giudica(*dbArchivio, diretta, prima, messaggio);
        EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n" << messaggio.toStdString();
        if (corsa.sopra)
            for (int numero : {6, 8})
                for (const char *t : {"Dati", "Scaglioni"})
                    EXPECT_EQ(righeDi(numero, QLatin1String(t)), righeDi(prima, numero, QLatin1String(t)))
                        << numero << "/2020 " << t << "\n" << messaggio.toStdString();
        // The other cases come in as the copy holds them.
        EXPECT_EQ(righeDi(5, QStringLiteral("Scaglioni")).size(), 1);
    }
}

// One byte of the place of a band in its page's list moved: the case whose
// band cannot be read is named, and a case named as perhaps short is one
// that may be.
TEST_F(ScaglioniAltrui, UnPostoSpostatoInUnaPaginaDiScaglioniNominaLePraticheGiuste)
{
    const bool tutte = qEnvironmentVariableIsSet("VESTRO_TUTTI_I_POSTI");
    QHash<int, std::pair<QByteArray, QHash<QString, TabellaEsportata>>> sane; // by version
    for (const Versione v : {Versione::Jet3, Versione::Jet4})
        sane[int(v)].first = copiaConBande(v, 30, 2, sane[int(v)].second);
    for (const Corsa &corsa : kCorse) {
        const QHash<QString, TabellaEsportata> &diretta = sane[int(corsa.versione)].second;
        const QByteArray &sana = sane[int(corsa.versione)].first;
        const QList<int> righe = tutte ? [] { QList<int> r; for (int i = 0; i < 60; ++i) r << i; return r; }() : QList<int>{0, 23, 59};
        const QList<int> bits = tutte ? QList<int>{0, 1, 2, 3, 4, 5, 6, 7} : QList<int>{1, 5};
        for (int riga : righe) {
            for (int bit : bits) {
                SCOPED_TRACE((nomeCorsa(corsa) + QStringLiteral(", riga %1, bit %2").arg(riga).arg(bit)).toStdString());
                CopiaJet c(corsa.versione, sana);
                const QList<fixture::PaginaJet> pagine = c.pagine(QStringLiteral("Scaglioni"));
                ASSERT_FALSE(pagine.isEmpty());
                // The row's page and its place in that page's list.
                int pagina = 0, indice = riga;
                while (pagina + 1 < pagine.size() && indice >= pagine[pagina].righe)
                    indice -= pagine[pagina++].righe;
                const qint64 posto = pagine[pagina].pagina * c.f.dimensione + c.f.contoPagina + 2 + 2 * indice;
                c.byte[posto] = char(c.byte[posto] ^ (1 << bit));
                QHash<QString, QList<fixture::RigaTesto>> prima;
                const QString messaggio = ripristina(c.byte, corsa.sopra, prima);
                EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
                const fixture::Giudizio g = fixture::Giudica(*dbArchivio, diretta, prima, messaggio);
                EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n"
                                       << messaggio.toStdString();
            }
        }
    }
}

namespace
{

// Where the key of the `k`-th band (in the order the copy lists them) of
// case `numero` lies in the copy; -1 where it has no such band.
qint64 chiaveDellaBanda(const CopiaJet &c, int numero, int k)
{
    const QByteArray chiave = c.f.valore(ChiavePratica(numero, 2020, 1));
    int viste = 0;
    for (const fixture::danni::Riga &r : fixture::danni::righeDellaTabella(c, QStringLiteral("Scaglioni"))) {
        const qsizetype in = c.byte.mid(r.inizio, r.fine - r.inizio).indexOf(chiave);
        if (in >= 0 && viste++ == k)
            return r.inizio + in;
    }
    return -1;
}

// A band read under another case's key: the second band of case `da` carries
// the key of case `a`.
struct Spostata {
    int da, a;
};

// Whether a line of the message naming case `numero` ("12/2020") names
// `altra` too.
bool nominataCon(const QString &messaggio, int numero, int altra)
{
    const QRegularExpression n(QStringLiteral("(?<![0-9/])%1/2020(?![0-9])").arg(numero));
    const QRegularExpression a(QStringLiteral("(?<![0-9/])%1/2020(?![0-9])").arg(altra));
    for (const QString &l : fixture::LineeMessaggio(messaggio))
        if (l.startsWith(QLatin1String("- ")) && l.contains(n) && l.contains(a))
            return true;
    return false;
}

} // namespace

// Thirty cases, each with a ladder of two bands at a rate of its own; the
// second bands moved between cases as a disk moves them: two swapped, a
// cycle of three, a chain, and a key turned into another case's that
// differs from it in two characters. A save writes a case's bands one after
// the other with the next ids, so a band under another case's key lies apart
// from that case's own: each case whose bands are not its own is named on a
// line of its own with the case they may be of, never "con successo", and
// over the archive neither replaces the archive's case.
TEST_F(ScaglioniAltrui, UnoScaglioneSottoUnAltraChiaveSiRiconosceDaDoveFuScritto)
{
    struct Caso {
        const char *nome;
        QList<Spostata> spostate;
        // The cases named, each with a case its line must name too.
        QList<std::pair<int, int>> coppie;
    };
    const Caso casi[] = {
        {"12/2020 and 16/2020 swapped", {{12, 16}, {16, 12}}, {{12, 16}, {16, 12}}},
        {"a cycle 12 -> 16 -> 6 -> 12", {{12, 16}, {16, 6}, {6, 12}}, {{12, 16}, {16, 6}, {6, 12}}},
        {"a chain 12 -> 16 -> 6", {{12, 16}, {16, 6}}, {{12, 16}, {16, 12}, {6, 16}}},
        {"12/2020's under 21/2020's key, two characters away", {{12, 21}}, {{12, 21}, {21, 12}}},
        {"12/2020's under 13/2020's key, the case written next", {{12, 13}}, {{12, 13}, {13, 12}}},
    };
    QHash<int, std::pair<QByteArray, QHash<QString, TabellaEsportata>>> sane; // by version
    for (const Versione v : {Versione::Jet3, Versione::Jet4})
        sane[int(v)].first = copiaConBande(v, 30, 2, sane[int(v)].second, true);
    for (const Caso &caso : casi)
        for (const Corsa &corsa : kCorse) {
            SCOPED_TRACE((QLatin1String(caso.nome) + QStringLiteral(", ") + nomeCorsa(corsa)).toStdString());
            const QHash<QString, TabellaEsportata> &diretta = sane[int(corsa.versione)].second;
            CopiaJet c(corsa.versione, sane[int(corsa.versione)].first);
            QList<qint64> dove;
            for (const Spostata &s : caso.spostate)
                dove << chiaveDellaBanda(c, s.da, 1);
            for (qsizetype i = 0; i < caso.spostate.size(); ++i) {
                ASSERT_GE(dove[i], 0);
                const QByteArray nuova = c.f.valore(ChiavePratica(caso.spostate[i].a, 2020, 1));
                c.byte.replace(dove[i], nuova.size(), nuova);
            }
            QHash<QString, QList<fixture::RigaTesto>> prima;
            const QString messaggio = ripristina(c.byte, corsa.sopra, prima, 30);
            if (qEnvironmentVariableIsSet("VESTRO_MOSTRA"))
                std::cout << messaggio.toStdString() << "\n";
            EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(messaggio.contains(QStringLiteral("con successo"))) << messaggio.toStdString();
            for (const auto &[numero, altra] : caso.coppie)
                EXPECT_TRUE(nominataCon(messaggio, numero, altra))
                    << numero << "/2020 with " << altra << "/2020\n" << messaggio.toStdString();
            const fixture::Giudizio g = fixture::Giudica(*dbArchivio, diretta, prima, messaggio);
            EXPECT_TRUE(g.vuoto()) << g.tutto().join(QLatin1Char('\n')).toStdString() << "\n" << messaggio.toStdString();
            if (corsa.sopra)
                for (const Spostata &s : caso.spostate)
                    for (const int numero : {s.da, s.a})
                        for (const char *t : {"Dati", "Scaglioni"})
                            EXPECT_EQ(righeDi(numero, QLatin1String(t)), righeDi(prima, numero, QLatin1String(t)))
                                << numero << "/2020 " << t << "\n" << messaggio.toStdString();
            // The cases no band left or reached come in as the copy holds them.
            EXPECT_EQ(righeDi(2, QStringLiteral("Scaglioni")).size(), corsa.sopra ? 2 : 2);
        }
}
