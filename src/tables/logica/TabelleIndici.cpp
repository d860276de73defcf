#include "tables/logica/TabelleIndici.h"

#include "common/core/Format.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/Costanti.h"

#include <stdexcept>

namespace tabelle
{

using dao::Variant;

namespace
{

const char *const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                               "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

QString tabellaIndice(int codice)
{
    if (codice < 0 || codice >= int(arrTabelleIndici.size()))
        throw std::invalid_argument("codice di indice non valido");
    return arrTabelleIndici[size_t(codice)];
}

} // namespace

const QList<SchedaIndice> &SchedeIndici()
{
    static const QList<SchedaIndice> s = {
        {QStringLiteral("Costo della vita (famiglie operai ed impiegati: FOI)"), 0,
         QStringLiteral("Costo della vita"), QStringLiteral("Costo della vita")},
        {QStringLiteral("Costo della vita (famiglie operai ed impiegati: FOI) Provincia di Bolzano"), 5,
         QStringLiteral("Costo della vita Provincia di Bolzano"),
         QStringLiteral("Costo della vita Provincia di Bolzano")},
        {QStringLiteral("Prezzi al consumo (Collettività nazionale: NIC)"), 2,
         QStringLiteral("Prezzi al consumo"), QStringLiteral("Prezzi al consumo")},
        {QStringLiteral("Costo delle costruzioni residenziali (vecchia base - da 1998 a 2012)"), 4,
         QStringLiteral("Costo delle costruzioni residenziali (vecchia base - da 1998 a 2012)"),
         QStringLiteral("Costo delle costruzioni residenziali (vecchie basi - da 1998 a 2012)")},
        {QStringLiteral("Costo delle costruzioni residenziali (nuova base=2015 - da 2010 ad oggi)"), 9,
         QStringLiteral("Costo delle costruzioni residenziali (nuova base=2015 - da 2010 ad oggi)"),
         QStringLiteral("Costo delle costruzioni residenziali (nuova base=2015 - da 2010 ad oggi)")},
        {QStringLiteral("Prezzi alla produzione di prodotti industriali (vecchia base - da 1994 a 2008)"), 3,
         QStringLiteral("Prezzi alla produzione di prodotti industriali (vecchia base - da 1994 a 2008)"),
         QStringLiteral("Prezzi alla produzione di prodotti industriali (vecchie basi - da 1994 a 2008)")},
        {QStringLiteral("Prezzi alla produzione di prodotti industriali (base=2005 - da 2002 a 2008)"), 7,
         QStringLiteral("Prezzi alla produzione di prodotti industriali (base=2005 - da 2002 a 2012)"),
         QStringLiteral(
             "Prezzi alla produzione di prodotti industriali (vecchia base=2005 - da 2002 a 2012)")},
        {QStringLiteral("Prezzi alla produzione di prodotti industriali (nuova base=2015 - da 2000 ad oggi)"),
         8,
         QStringLiteral("Prezzi alla produzione di prodotti industriali (nuova base=2015 - da 2000 ad oggi)"),
         QStringLiteral(
             "Prezzi alla produzione di prodotti industriali (nuova base=2015 - da 2000 ad oggi)")},
        {QStringLiteral("Scala mobile (indici \"sindacali\")"), 1, QStringLiteral("Scala mobile"),
         QStringLiteral("Scala mobile")},
    };
    return s;
}

int CodiceIndice(const QString &tabella)
{
    for (size_t i = 0; i < arrTabelleIndici.size(); ++i)
        if (arrTabelleIndici[i] == tabella)
            return int(i);
    return -1;
}

QString DescrizioneIndice(const QString &tabella)
{
    const int codice = CodiceIndice(tabella);
    for (const SchedaIndice &s : SchedeIndici())
        if (s.codice == codice)
            return s.descrizione;
    return QStringLiteral("?????");
}

QStringList IntestazioniIndici()
{
    return {QStringLiteral("Anno"), QStringLiteral("Gen"), QStringLiteral("Feb"), QStringLiteral("Mar"),
            QStringLiteral("Apr"),  QStringLiteral("Mag"), QStringLiteral("Giu"), QStringLiteral("Lug"),
            QStringLiteral("Ago"),  QStringLiteral("Set"), QStringLiteral("Ott"), QStringLiteral("Nov"),
            QStringLiteral("Dic")};
}

QStringList IntestazioniCoefficienti()
{
    return {QStringLiteral("il"), QStringLiteral("e il"), QStringLiteral("il"), QStringLiteral("e il"),
            QStringLiteral("Coefficiente")};
}

QList<QStringList> CaricaIndici(dao::Database &db, const QString &tabella)
{
    if (CodiceIndice(tabella) < 0)
        throw std::invalid_argument("tabella di indici sconosciuta");
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM [") + tabella + QStringLiteral("] ORDER BY Anno;"),
                         dao::RecordsetType::Snapshot);
    QList<QStringList> righe;
    for (; !rs->eof(); rs->MoveNext()) {
        QStringList r{Format(rs->Fields(QStringLiteral("Anno")))};
        for (const char *m : kMesi)
            r << Format(rs->Fields(QString::fromLatin1(m)), QStringLiteral("##0.00"));
        righe << r;
    }
    rs->Close();
    return righe;
}

QList<QStringList> CaricaCoefficienti(dao::Database &db, int codice, bool arrotondamento2011)
{
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM CoefficientiDiCorrezione WHERE Indice = ? ORDER BY "
                                        "DataFineMax DESC, DataFineMin DESC, DataInizioMax DESC, "
                                        "DataInizioMin DESC;"),
                         dao::RecordsetType::Snapshot, {Variant(codice)});
    QList<QStringList> righe;
    const QString d = QStringLiteral("dd-mm-yyyy");
    for (; !rs->eof(); rs->MoveNext()) {
        righe << QStringList{
            Format(rs->Fields(QStringLiteral("DataInizioMin")), d),
            Format(rs->Fields(QStringLiteral("DataInizioMax")), d),
            Format(rs->Fields(QStringLiteral("DataFineMin")), d),
            Format(rs->Fields(QStringLiteral("DataFineMax")), d),
            arrotondamento2011
                ? Format(rs->Fields(QStringLiteral("Coefficiente2011")), QStringLiteral("##0.000000"))
                : Format(rs->Fields(QStringLiteral("Coefficiente")), QStringLiteral("##0.0000"))};
    }
    rs->Close();
    return righe;
}

QString DidascaliaAggiornamentoIndice(int codice)
{
    static const char *const t[10] = {
        "Costo della vita",
        "Scala mobile",
        "Prezzi al consumo",
        "Prezzi alla produzione di prodotti industriali (vecchia base - da 1994 a 2008)",
        "Costo delle costruzioni residenziali (vecchia base - da 1998 a 2012)",
        "Costo della vita Provincia di Bolzano",
        "Prezzi al consumo Provincia di Bolzano",
        "Prezzi alla produzione di prodotti industriali (base=2005 - da 2002 a 2012)",
        "Prezzi alla produzione di prodotti industriali (nuova base=2010 - da 2000 ad oggi)",
        "Costo delle costruzioni residenziali (nuova base=2015 - da 2010 ad oggi)",
    };
    if (codice < 0 || codice > 9)
        return QStringLiteral("Aggiornamento indice ISTAT");
    return QStringLiteral("Aggiornamento indice ISTAT - ") + QString::fromUtf8(t[codice]);
}

QList<int> AnniIndice(dao::Database &db, int codice)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Anno FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] ORDER BY Anno DESC;"),
                               dao::RecordsetType::Snapshot);
    QList<int> anni;
    for (; !rs->eof(); rs->MoveNext())
        anni << int(dao::nzLong(rs->Fields(0)));
    return anni;
}

QList<int> AnniDaOffrire(dao::Database &db, int codice)
{
    QList<int> anni = AnniIndice(db, codice);
    if (!anni.isEmpty() && anni.first() < UltimoAnnoIndice)
        anni.prepend(anni.first() + 1);
    return anni;
}

bool AnnoIndiceModificabile(int anno)
{
    return anno >= PrimoAnnoModificabile;
}

bool AnnoIndiceAmmesso(int anno)
{
    return anno >= PrimoAnnoIndice && anno <= UltimoAnnoIndice;
}

bool AnnoIndicePresente(dao::Database &db, int codice, int anno)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] WHERE Anno = ?;"),
                               dao::RecordsetType::Snapshot, {Variant::integer(anno)});
    return !rs->eof() && dao::nzLong(rs->Fields(0)) > 0;
}

std::array<double, 12> LeggiAnnoIndice(dao::Database &db, int codice, int anno)
{
    std::array<double, 12> v{};
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + tabellaIndice(codice) +
                                   QStringLiteral("] WHERE Anno = ?;"),
                               dao::RecordsetType::Snapshot, {Variant::integer(anno)});
    if (!rs->eof())
        for (int m = 0; m < 12; ++m)
            v[size_t(m)] = dao::nzDouble(rs->Fields(QString::fromLatin1(kMesi[m])));
    return v;
}

Esito ScriviAnnoIndice(dao::Database &db, int codice, int anno, const std::array<double, 12> &valori)
{
    const QString tabella = tabellaIndice(codice);
    for (double x : valori)
        if (!(x >= 0.0 && x <= IndiceMassimo))
            throw std::invalid_argument("indice fuori dell'intervallo 0 - 200");
    if (!AnnoIndiceAmmesso(anno))
        throw std::invalid_argument("anno fuori dell'intervallo 1900 - 2100");
    dao::TransactionGuard t;
    auto rs = db.OpenRecordset(tabella, dao::RecordsetType::Table);
    rs->setIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {Variant::integer(anno)});
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->SetField(QStringLiteral("Anno"), Variant::integer(anno));
    } else {
        if (!AnnoIndiceModificabile(anno))
            return Esito::AnnoNonModificabile;
        rs->Edit();
    }
    for (int m = 0; m < 12; ++m)
        rs->SetField(QString::fromLatin1(kMesi[m]), Variant::single(float(valori[size_t(m)])));
    rs->Update();
    rs->Close();
    t.commit();
    return Esito::Ok;
}

namespace
{

// The index tables in words, with the item of "Aggiornamento manuale indici
// ISTAT" that fills them (none for the scala mobile, which no longer changes).
struct IndiceInParole {
    const char *tabella, *nome, *voce;
};
const IndiceInParole kIndiciInParole[] = {
    {"IndiciCostoVita", "Costo della vita (famiglie di operai e impiegati: FOI)",
     "Costo della vita (famiglie operai ed impiegati: FOI)"},
    {"IndiciScalaMobile", "Scala mobile (indici sindacali)", nullptr},
    {"IndiciCollettivitàNazionale", "Prezzi al consumo (collettività nazionale: NIC)",
     "Prezzi al consumo (Collettività nazionale : NIC)"},
    {"IndiciPrezziProduzione", "Prezzi alla produzione di prodotti industriali (vecchie basi - da 1994 a 2008)",
     "Prezzi alla produzione di prodotti industriali (vecchie basi - da 1994 a 2008)"},
    {"IndiciCostoCostruzioni", "Costo delle costruzioni residenziali (vecchie basi - da 1998 a 2012)",
     "Costo delle costruzioni residenziali (vecchie basi - da 1998 a 2012)"},
    {"IndiciCostoVitaBolzano", "Costo della vita (FOI), Provincia di Bolzano",
     "Costo della vita (famiglie operai ed impiegati: FOI) Provincia di Bolzano"},
    {"IndiciPrezziConsumoBolzano", "Prezzi al consumo, Provincia di Bolzano",
     "Prezzi al consumo (Collettività nazionale : NIC) Provincia di Bolzano"},
    {"IndiciPrezziProduzioneInternoEstero",
     "Prezzi alla produzione di prodotti industriali (vecchia base=2005 - da 2002 a 2008)",
     "Prezzi alla produzione di prodotti industriali (vecchia base=2005 - da 2002 a 2008)"},
    {"IndiciPrezziProduzioneBase2010",
     "Prezzi alla produzione di prodotti industriali (nuova base=2015 - da 2000 ad oggi)",
     "Prezzi alla produzione di prodotti industriali (nuova base=2015 - da 2000 ad oggi)"},
    {"IndiciCostoCostruzioniBase2015",
     "Costo delle costruzioni residenziali (nuova base=2015 - da 2010 a oggi)",
     "Costo delle costruzioni residenziali (nuova base=2015 - da 2010 a oggi)"},
};

const IndiceInParole *inParole(const QString &tabella)
{
    for (const IndiceInParole &i : kIndiciInParole)
        if (tabella.compare(QString::fromUtf8(i.tabella), Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

} // namespace

QString NomeIndice(const QString &tabella)
{
    const IndiceInParole *i = inParole(tabella);
    return i ? QString::fromUtf8(i->nome) : tabella;
}

QString DoveInserireIndice(const QString &tabella)
{
    const IndiceInParole *i = inParole(tabella);
    if (i && !i->voce)
        return QStringLiteral("Questi indici non sono più aggiornabili.");
    QString dove = QStringLiteral("Gli indici si inseriscono dal menu \"Aggiornamento Indici e Tassi\", "
                                  "voce \"Aggiornamento manuale indici ISTAT\"");
    if (i)
        dove += QStringLiteral(", \"") + QString::fromUtf8(i->voce) + QLatin1Char('"');
    return dove + QLatin1Char('.');
}

} // namespace tabelle
