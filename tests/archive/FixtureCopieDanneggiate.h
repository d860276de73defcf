#pragma once
// The restore window with every box it shows recorded, and the means to
// damage a copy the way an old disk does: the pages of a Jet file by the
// table they hold, read and written back byte by byte.

#include "FixtureFinestre.h"
#include "FixtureJet.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/ui/frmRestore.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/dao/Recordset.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace fixture
{

class CopieDanneggiate : public FinestreArchivioTest
{
  protected:
    // Every box is recorded; a question is answered with `risposta`, the
    // one on a case under another case's number with `rispostaNumero`.
    int rispondi(QDialog &d) override
    {
        auto *box = qobject_cast<QMessageBox *>(&d);
        if (box && box->button(QMessageBox::YesToAll)) {
            domande << box->text();
            return int(rispostaNumero);
        }
        if (box) {
            caselle << box->text();
            if (box->button(QMessageBox::Retry))
                errori << box->windowTitle() + QLatin1Char(' ') + box->text();
        }
        return risposta;
    }

    static QString cartellaCopie(const QString &base)
    {
        return base + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi);
    }

    // `n` cases numbered 1..n of 2020 under their real keys, each with
    // `movimenti` movements, last changed on the days after 01-01-2019.
    static void inserisciPratiche(dao::Database &db, int n, int movimenti = 2)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= n; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.ultimaModifica = QDateTime(QDate(2019, 1, 1), QTime(9, 0)).addDays(i);
            p.movimenti = movimenti;
            InserisciPratica(db, p);
        }
        scrittura.commit();
    }

    // A copy of `pratiche` cases of `movimenti` movements each, written as
    // the Windows program wrote its backups, into `base`'s backup folder.
    // One source archive serves every copy of a test: the cases take a
    // while to write.
    QString scriviCopiaJet(const QString &base, jetwriter::Versione versione, int pratiche, int movimenti)
    {
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        if (!m_sorgente)
            m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
        if (Conta(*m_sorgente, "Dati") == 0)
            inserisciPratiche(*m_sorgente, pratiche, movimenti);
        const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
        EXPECT_TRUE(fixture::ScriviBackupJet(*m_sorgente, copia, tabelle, 0, versione));
        return copia;
    }
    void TearDown() override
    {
        if (m_sorgente)
            m_sorgente->close();
        m_sorgente.reset();
        FinestreArchivioTest::TearDown();
    }
    // The source of the Windows program's copies, closed before the folder goes.
    dao::DatabasePtr m_sorgente;

    // The archive emptied of its cases (the copy is restored into it).
    void svuotaArchivio()
    {
        for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
            dbArchivio->Execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(t)));
    }

    // The search through the window, from `base`.
    void cerca(archivio::frmRestore &f, const QString &base)
    {
        clsDIALOGS::impostaSelettore([base](QWidget *, const QString &, const QString &) { return base; });
        QTest::mouseClick(f.cmdMenu(3), Qt::LeftButton);
    }

    // The copy under `base` found by the search, the only one it lists, and
    // restored through the window: the boxes the restore showed (none when
    // the search did not list it alone). No error box may come.
    QStringList ripristinaDallaRicerca(const QString &base)
    {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        archivio::frmRestore f;
        f.show();
        cerca(f, base);
        EXPECT_EQ(f.grdSalvataggi()->rowCount(), 1);
        if (f.grdSalvataggi()->rowCount() != 1)
            return {};
        caselle.clear();
        errori.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        return caselle;
    }

    // The numbers of the cases the closing message names as lost, and its
    // other lines.
    static QStringList lineeSenzaDati(const QString &messaggio, QList<int> *numeri)
    {
        QStringList altre;
        const QRegularExpression persa(
            QStringLiteral("^- pratica (\\d+)/2020: i dati della pratica non si sono potuti leggere$"));
        for (const QString &r : messaggio.split(QLatin1Char('\n'))) {
            const auto m = persa.match(r);
            if (m.hasMatch())
                *numeri << m.captured(1).toInt();
            else
                altre << r;
        }
        return altre;
    }

    QStringList caselle, domande, errori;
    int risposta = QMessageBox::Yes;
    QMessageBox::StandardButton rispostaNumero = QMessageBox::No;
};

inline QByteArray leggi(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline void scrivi(const QString &file, const QByteArray &byte)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(byte);
}

// The data pages of a Jet file by the table they belong to (the page of its
// definition), in file order, each with the number of rows it lists.
struct PaginaJet {
    qint64 pagina;
    int righe;
};
inline QMap<quint32, QList<PaginaJet>> pagineDati(const QByteArray &byte, jetwriter::Versione versione)
{
    const int dimensione = jetwriter::DimensionePagina(versione);
    const int conteggio = versione == jetwriter::Versione::Jet3 ? 8 : 12;
    const auto intero = [&](qint64 at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | quint8(byte[at + i]);
        return v;
    };
    QMap<quint32, QList<PaginaJet>> pagine;
    for (qint64 p = 3; p < byte.size() / dimensione; ++p)
        if (byte[p * dimensione] == '\x01' && byte[p * dimensione + 1] == '\x01' &&
            byte.mid(p * dimensione + 4, 4) != QByteArray("LVAL"))
            pagine[intero(p * dimensione + 4, 4)] << PaginaJet{p, int(intero(p * dimensione + conteggio, 2))};
    return pagine;
}

// The data pages of the table whose pages list `righe` rows in all.
inline QList<PaginaJet> pagineDellaTabella(const QByteArray &byte, jetwriter::Versione versione, int righe)
{
    for (const QList<PaginaJet> &pagine : pagineDati(byte, versione)) {
        int n = 0;
        for (const PaginaJet &p : pagine)
            n += p.righe;
        if (n == righe)
            return pagine;
    }
    return {};
}

// The restore's question on a copy that can be read only in part.
inline QString domandaDanno(const QString &danno)
{
    return QStringLiteral("La copia non si può leggere per intero: ") + danno +
           QStringLiteral(".\n\nSi vuole ripristinare comunque ciò che si può leggere? Quello che non si può "
                          "leggere non verrà ripristinato.");
}

// The search's notice of a copy listed with the cases that can be read.
inline QString avvisoRicerca(const QString &copia, const QString &danno)
{
    return QStringLiteral("La seguente copia è danneggiata: è elencata con le sole pratiche che si possono "
                          "leggere, e il ripristino chiederà conferma:\n\n") +
           QDir::toNativeSeparators(copia) + QStringLiteral("\n(") + danno + QLatin1Char(')');
}

// When the copy's cases and the archive's older ones were last changed, and
// a moment as the closing message writes it.
inline const QDateTime kNellaCopia(QDate(2023, 1, 1), QTime(9, 0));
inline const QDateTime kNellArchivio(QDate(2022, 1, 1), QTime(9, 0));

inline QString data(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace fixture
