#include "startup/upgrade/DatiForniti.h"

#include "platform/dao/Recordset.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/UnitaAggiornamento.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using dao::Variant;
using namespace upgrade::detail;

namespace
{


// One value as a key part: the same text for the value read from the archive
// and the value read from the supplied file.
QString parteChiave(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("-");
    if (v.isDate())
        return QString::number(v.toDateSerial(), 'f', 0);
    if (v.isNumeric())
        return QString::number(v.toDouble(), 'f', 4);
    return v.toString().toUpper();
}

QString chiave(const QList<Variant> &valori)
{
    QStringList parti;
    for (const Variant &v : valori)
        parti << parteChiave(v);
    return parti.join(QLatin1Char('|'));
}

QStringList colonneChiave(const QString &tabella)
{
    if (tabella.startsWith(QLatin1String("Indici")))
        return {QStringLiteral("Anno")};
    if (tabella == QLatin1String("CoefficientiDiCorrezione"))
        return {QStringLiteral("Indice"), QStringLiteral("DataInizioMin"), QStringLiteral("DataFineMin")};
    if (tabella == QLatin1String("CategorieOperazioni"))
        return {QStringLiteral("IDCategoriaOperazione")};
    if (tabella == QLatin1String("Tas_Usura"))
        return {QStringLiteral("PeriodoDal"), QStringLiteral("IDCategoriaOperazione"),
                QStringLiteral("ImportoMinimo"), QStringLiteral("ImportoMassimo")};
    return {QStringLiteral("Data")};
}

QString fraParentesi(const QString &nome)
{
    return QLatin1Char('[') + nome + QLatin1Char(']');
}

// The key of every row of the archive's table, with the row's values of
// `colonne` (the month figures of an index year, say).
QHash<QString, QList<Variant>> righeArchivio(dao::Database &db, const QString &tabella, const QStringList &chiavi,
                                             const QStringList &colonne)
{
    QStringList nomi;
    for (const QString &c : chiavi + colonne)
        nomi << fraParentesi(c);
    QHash<QString, QList<Variant>> out;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2;").arg(nomi.join(QStringLiteral(", ")), fraParentesi(tabella)),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        QList<Variant> k, resto;
        for (int i = 0; i < chiavi.size(); ++i)
            k << rs->Fields(i);
        for (int i = 0; i < colonne.size(); ++i)
            resto << rs->Fields(int(chiavi.size()) + i);
        out.insert(chiave(k), resto);
    }
    return out;
}

// The column that tells the program's own rows from the user's, and the
// value it holds in the program's: the key "VESTRO" of a rate row, or
// TassoAuto of a usury threshold. Empty for tables without one.
struct Fornitura {
    QString colonna;
    Variant valore;
};
Fornitura fornitura(const RigheFornite &dati)
{
    const int chiave = int(dati.colonne.indexOf(QStringLiteral("Chiave")));
    if (chiave >= 0 && !dati.righe.isEmpty())
        return {QStringLiteral("Chiave"), dati.righe.first().at(chiave)};
    if (dati.colonne.contains(QStringLiteral("TassoAuto")))
        return {QStringLiteral("TassoAuto"), Variant(true)};
    return {};
}

// The program's own rows show the description of the supplied file as it
// now stands: its texts name the act, and a better wording reaches the
// archives made earlier. The user's rows, and every figure, stay as they are.
int rinfrescaCausali(dao::Database &db, const QString &tabella, const RigheFornite &dati, const QStringList &chiavi,
                     const QList<int> &posChiave)
{
    const int posCausale = int(dati.colonne.indexOf(QStringLiteral("Causale")));
    const Fornitura propria = fornitura(dati);
    if (posCausale < 0 || propria.colonna.isEmpty())
        return 0;
    QStringList nomi;
    for (const QString &c : chiavi)
        nomi << fraParentesi(c);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1, Causale FROM %2 WHERE %3 = ?;")
                                   .arg(nomi.join(QStringLiteral(", ")), fraParentesi(tabella), fraParentesi(propria.colonna)),
                               dao::RecordsetType::Snapshot, {propria.valore});
    struct Riga {
        QList<Variant> chiave;
        QString causale;
    };
    QHash<QString, Riga> proprie;
    for (; !rs->eof(); rs->MoveNext()) {
        Riga r;
        for (int i = 0; i < chiavi.size(); ++i)
            r.chiave << rs->Fields(i);
        r.causale = dao::nzString(rs->Fields(int(chiavi.size())));
        proprie.insert(chiave(r.chiave), r);
    }
    rs->Close();
    QStringList condizioni;
    for (const QString &c : chiavi)
        condizioni << fraParentesi(c) + QStringLiteral(" = ?");
    condizioni << fraParentesi(propria.colonna) + QStringLiteral(" = ?");
    const QString aggiorna = QStringLiteral("UPDATE %1 SET Causale = ? WHERE %2;")
                                 .arg(fraParentesi(tabella), condizioni.join(QStringLiteral(" And ")));
    int rinfrescate = 0;
    for (const QList<Variant> &riga : dati.righe) {
        QList<Variant> k;
        for (int p : posChiave)
            k << riga.at(p);
        const auto trovata = proprie.constFind(chiave(k));
        const QString causale = dao::nzString(riga.at(posCausale));
        if (trovata == proprie.constEnd() || trovata->causale == causale)
            continue;
        azione(QStringLiteral("UPDATE %1 Causale %2").arg(tabella, chiave(k)));
        // The archive's own key values, so that the row is found as stored.
        dao::Params p{riga.at(posCausale)};
        p << trovata->chiave << propria.valore;
        db.Execute(aggiorna, p, true);
        ++rinfrescate;
    }
    return rinfrescate;
}

int aggiungiTabella(dao::Database &db, const QString &tabella, const RigheFornite &dati)
{
    if (dati.righe.isEmpty() || !EsisteTabella(db, tabella))
        return 0;
    const QStringList chiavi = colonneChiave(tabella);
    QList<int> posChiave;
    for (const QString &c : chiavi)
        posChiave << int(dati.colonne.indexOf(c));
    if (posChiave.contains(-1))
        return 0; // a file without its key columns cannot be matched

    const bool indici = tabella.startsWith(QLatin1String("Indici"));
    const bool usura = tabella == QLatin1String("Tas_Usura");
    QStringList mesi;
    if (indici)
        for (const QString &m : ColonneMesiIndice())
            mesi << m;
    const QHash<QString, QList<Variant>> esistenti = righeArchivio(db, tabella, chiavi, mesi);

    // A supplied row whose id the archive gives to another row takes one past
    // every id in use or supplied, so the other supplied rows keep theirs.
    QSet<qint64> idUsati;
    qint64 idMassimo = 0;
    const int posId = usura ? int(dati.colonne.indexOf(QStringLiteral("IDTassoUsura"))) : -1;
    if (posId >= 0)
        for (const QList<Variant> &riga : dati.righe)
            idMassimo = std::max(idMassimo, riga.at(posId).toLong());
    if (usura) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT IDTassoUsura FROM Tas_Usura;"), dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            const Variant v = rs->Fields(0);
            if (!v.isNull()) {
                idUsati.insert(v.toLong());
                idMassimo = std::max(idMassimo, v.toLong());
            }
        }
    }

    int cambiate = 0;
    for (const QList<Variant> &riga : dati.righe) {
        QList<Variant> k;
        for (int p : posChiave)
            k << riga.at(p);
        const auto trovata = esistenti.constFind(chiave(k));
        if (trovata == esistenti.constEnd()) {
            QList<Variant> valori = riga;
            if (posId >= 0) {
                qint64 id = riga.at(posId).toLong();
                if (idUsati.contains(id))
                    id = idMassimo + 1;
                idUsati.insert(id);
                idMassimo = std::max(idMassimo, id);
                valori[posId] = Variant(id);
            }
            azione(QStringLiteral("INSERT INTO %1 %2").arg(tabella, chiave(k)));
            InserisciRigaFornita(db, tabella, dati.colonne, valori);
            ++cambiate;
            continue;
        }
        if (!indici)
            continue;
        // A year the archive has: only the months it has no figure for.
        bool riempita = false;
        for (int m = 0; m < mesi.size(); ++m) {
            const int pos = int(dati.colonne.indexOf(mesi[m]));
            if (pos < 0)
                continue;
            const Variant fornito = riga.at(pos);
            const Variant presente = trovata->at(m);
            const bool vuoto = presente.isNull() || presente.isEmpty() || presente.toDouble() == 0;
            if (!vuoto || fornito.isNull() || fornito.toDouble() == 0)
                continue;
            azione(QStringLiteral("UPDATE %1 %2 %3").arg(tabella, mesi[m], chiave(k)));
            db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Anno = ?;").arg(fraParentesi(tabella), fraParentesi(mesi[m])),
                       {fornito, k.first()}, true);
            riempita = true;
        }
        cambiate += riempita ? 1 : 0;
    }
    return cambiate + rinfrescaCausali(db, tabella, dati, chiavi, posChiave);
}

// Supplied figures an earlier release shipped wrong. The figure of that date
// and column that still reads as shipped (a supplied rate row also keeps the
// supplied key: the user cannot change it) takes the figure of the supplied
// file, and a rate row its description too; a row the user wrote for that
// date, or a figure that reads otherwise, is left alone.
struct FiguraFornitaErrata {
    const char *tabella;
    QDate data;
    const char *colonna;
    double figuraVecchia;
};
const FiguraFornitaErrata kFigureErrate[] = {
    // The tax-refund rate is per half-year; these two were shipped as the
    // yearly equivalent (twice the half-yearly rate), and doubled the interest.
    {"Tas_Rimborsi", QDate(1973, 10, 16), "Tasso", 5.00},
    {"Tas_Rimborsi", QDate(2003, 7, 1), "Tasso", 2.75},
    // Two fixings that lost their minus sign in the collected source; the
    // monthly mean of their month read them as above zero.
    {"Tas_Euribor360", QDate(2017, 6, 5), "2mesi", 0.343},
    {"Tas_Euribor365", QDate(2017, 6, 5), "2mesi", 0.348},
    {"Tas_Euribor360", QDate(2018, 3, 16), "2settimane", 0.373},
    {"Tas_Euribor365", QDate(2018, 3, 16), "2settimane", 0.378},
};

bool figuraErrataIn(const QString &tabella)
{
    return std::any_of(std::begin(kFigureErrate), std::end(kFigureErrate),
                       [&tabella](const FiguraFornitaErrata &e) { return tabella == QLatin1String(e.tabella); });
}

int correggiTabella(dao::Database &db, const QString &tabella, const RigheFornite &dati)
{
    const int posData = int(dati.colonne.indexOf(QStringLiteral("Data")));
    const int posCausale = int(dati.colonne.indexOf(QStringLiteral("Causale")));
    if (posData < 0 || !EsisteTabella(db, tabella))
        return 0;
    // A rate table tells its supplied rows by their key; a Euribor table
    // holds supplied rows only.
    const bool conChiave = dati.colonne.contains(QStringLiteral("Chiave"));
    int corrette = 0;
    for (const FiguraFornitaErrata &e : kFigureErrate) {
        const QString colonna = QString::fromLatin1(e.colonna);
        const int pos = int(dati.colonne.indexOf(colonna));
        if (tabella != QLatin1String(e.tabella) || pos < 0)
            continue;
        for (const QList<Variant> &riga : dati.righe) {
            if (riga.at(posData).isNull() || riga.at(posData).toDate() != e.data)
                continue;
            azione(QStringLiteral("UPDATE %1 %2 %3").arg(tabella, e.data.toString(Qt::ISODate), colonna));
            // Single columns hold the shipped figure to about seven digits.
            const QString dove = QStringLiteral("Data = ? And Abs(%1 - ?) < 0.000001%2")
                                     .arg(fraParentesi(colonna),
                                          conChiave ? QStringLiteral(" And Chiave = \"VESTRO\"") : QString());
            const dao::Params chiave{Variant(e.data), Variant(e.figuraVecchia)};
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT Count(*) FROM %1 WHERE %2;").arg(fraParentesi(tabella), dove),
                dao::RecordsetType::Snapshot, chiave);
            const bool vecchia = !rs->eof() && rs->Fields(0).toLong() > 0;
            rs->Close();
            if (!vecchia)
                continue;
            dao::Params p{riga.at(pos)};
            QString imposta = fraParentesi(colonna) + QStringLiteral(" = ?");
            if (conChiave && posCausale >= 0) {
                imposta += QStringLiteral(", Causale = ?");
                p << riga.at(posCausale);
            }
            p << chiave;
            db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(fraParentesi(tabella), imposta, dove), p, true);
            ++corrette;
        }
    }
    return corrette;
}

} // namespace

QMap<QString, int> AggiungiDatiFornitiMancanti(dao::Database &db)
{
    QMap<QString, int> aggiunte;
    for (const QString &tabella : TabelleRiferimento()) {
        int n = 0;
        // The supplied file is read once, for the correction and the adding.
        const RigheFornite dati = DatiFornitiTabella(tabella);
        unita(db, QStringLiteral("DatiForniti ") + tabella, [&] {
            n = (figuraErrataIn(tabella) ? correggiTabella(db, tabella, dati) : 0) + aggiungiTabella(db, tabella, dati);
        });
        if (n)
            aggiunte.insert(tabella, n);
    }
    return aggiunte;
}

int AllineaRendimentiMaggiorDanno(dao::Database &db)
{
    int copiate = 0;
    for (const TassoCatalogo &r : CatalogoTassi()) {
        if (!r.tabellaMaggiorDanno || qstrcmp(r.tabellaMaggiorDanno, r.tabella) == 0)
            continue;
        const QString propria = QString::fromLatin1(r.tabella);
        const QString copia = QString::fromLatin1(r.tabellaMaggiorDanno);
        if (!db.hasTable(propria) || !db.hasTable(copia))
            continue;
        unita(db, QStringLiteral("AllineaRendimenti ") + copia, [&] {
            QSet<qint64> date;
            auto c = db.OpenRecordset(QStringLiteral("SELECT Data FROM %1;").arg(copia), dao::RecordsetType::Snapshot);
            for (; !c->eof(); c->MoveNext())
                if (!c->Fields(0).isNull())
                    date.insert(c->Fields(0).toDate().toJulianDay());
            c->Close();
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Data, Lordo, Imposta, Netto, Chiave FROM %1 WHERE "
                                                      "Data Is Not Null And (Chiave Is Null Or Chiave <> ?) "
                                                      "ORDER BY Data;")
                                           .arg(propria),
                                       dao::RecordsetType::Snapshot, {Variant(QStringLiteral("VESTRO"))});
            for (; !rs->eof(); rs->MoveNext()) {
                const QDate data = rs->Fields(0).toDate();
                if (date.contains(data.toJulianDay()))
                    continue;
                azione(QStringLiteral("AllineaRendimenti ") + copia + QLatin1Char(' ') +
                       data.toString(QStringLiteral("dd-MM-yyyy")));
                db.Execute(QStringLiteral("INSERT INTO %1 (Data, Lordo, Imposta, Netto, Chiave) "
                                          "VALUES (?, ?, ?, ?, ?);")
                               .arg(copia),
                           {rs->Fields(0), rs->Fields(1), rs->Fields(2), rs->Fields(3),
                            rs->Fields(4).isNull() ? Variant(QStringLiteral("UTENTE")) : rs->Fields(4)},
                           true);
                date.insert(data.toJulianDay());
                ++copiate;
            }
            rs->Close();
        });
    }
    return copiate;
}
