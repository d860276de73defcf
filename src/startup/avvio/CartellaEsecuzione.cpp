#include "startup/avvio/CartellaEsecuzione.h"

#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/sys/CartelleLavoro.h"
#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <filesystem>
#include <memory>

namespace
{

// The folders of the runs, in the program folder or in the temporary space.
const QString Prefisso = QStringLiteral("vestro-");

// What such a folder holds: the copy of the archive under its scratch name
// and the work database (or its scratch file), with their journals.
bool fileDellaCartella(const QString &nome)
{
    return (nome.startsWith(strNomeDatabase + QLatin1Char('.')) && nome.contains(QStringLiteral(".tmp"))) ||
           nome.startsWith(QStringLiteral("Scal.mdb"));
}

class Cartella
{
  public:
    QString percorso()
    {
        if (!m_percorso.isEmpty() && QFileInfo(m_percorso).isDir())
            return m_percorso;
        togli();
        const QString programma = CartellaProgramma();
        sys::CartellaLavoro c;
        if (sys::scrivibile(programma))
            c = sys::creaCartellaLavoro(Prefisso, programma);
        if (c.percorso.isEmpty())
            c = sys::creaCartellaLavoro(Prefisso);
        if (c.percorso.isEmpty())
            return QString();
        m_percorso = c.percorso;
        m_segno = std::move(c.segno);
        m_radice = std::filesystem::path(QFile::encodeName(m_percorso).toStdString());
        return m_percorso;
    }
    void togli()
    {
        if (m_percorso.isEmpty())
            return;
        if (dbScal && QFileInfo(dbScal->path()).absolutePath() == QFileInfo(m_percorso).absoluteFilePath())
            dbScal.reset();
        m_segno.reset();
        QDir(m_percorso).removeRecursively();
        m_percorso.clear();
        m_radice.clear();
    }
    ~Cartella()
    {
        if (m_radice.empty())
            return;
        // The lock goes with its folder; the program's end releases it.
        (void)m_segno.release();
        std::error_code e;
        std::filesystem::remove_all(m_radice, e);
    }

  private:
    QString m_percorso;
    std::filesystem::path m_radice;
    // Marks the folder as this run's while it lives.
    std::unique_ptr<QLockFile> m_segno;
};

Cartella &cartella()
{
    static Cartella c;
    return c;
}

} // namespace

QString CartellaDiQuestaEsecuzione()
{
    return cartella().percorso();
}

QString TestoNessunaCartellaDiEsecuzione()
{
    return QStringLiteral("non si può scrivere né nella cartella \"%1\" né nella cartella temporanea \"%2\"")
        .arg(QDir::toNativeSeparators(CartellaProgramma()), QDir::toNativeSeparators(QDir::tempPath()));
}

void TogliCartellaDiQuestaEsecuzione()
{
    cartella().togli();
}

void TogliCartelleDiEsecuzioniFinite()
{
    sys::rimuoviCartelleLavoroFinite(Prefisso, fileDellaCartella, 3600, CartellaProgramma());
    sys::rimuoviCartelleLavoroFinite(Prefisso, fileDellaCartella);
}
