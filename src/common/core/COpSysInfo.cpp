/*
 * Reads the running system's name and version once, in the constructor, and answers from the
 * stored fields afterwards. On Windows the constructor hands the numbers to impostaVersione, which
 * derives the family flags; Platform turns the flags into a name and Version builds on Platform.
 * Elsewhere the flags stay false and Platform falls through to the stored product name.
 */
#include "common/core/COpSysInfo.h"

#include <QOperatingSystemVersion>
#include <QStringList>
#include <QSysInfo>

COpSysInfo *objSistemaOperativo = nullptr;

COpSysInfo::COpSysInfo()
{
    const auto v = QOperatingSystemVersion::current();
    if (v.type() == QOperatingSystemVersion::Windows) {
        m_productType = 1;
        impostaVersione(2, v.majorVersion(), v.minorVersion(), v.microVersion());
    } else {
        const QStringList k = QSysInfo::kernelVersion().split(QLatin1Char('.'));
        m_major = k.value(0).toInt();
        m_minor = k.value(1).toInt();
        // A kernel version "5.15.0-91-generic" leaves "0-91-generic" as its third part; cutting at
        // the dash lets it convert, here to 0. Missing parts also read as 0.
        m_build = QString(k.value(2)).section(QLatin1Char('-'), 0, 0).toInt();
        m_nomeSistema = QSysInfo::prettyProductName();
    }
}

void COpSysInfo::impostaVersione(int platformId, int major, int minor, int build)
{
    m_platformId = platformId;
    m_major = major;
    m_minor = minor;
    m_build = build;
    m_win95 = platformId == 1;
    m_win98 = platformId == 1 && minor >= 10;
    m_winME = platformId == 1 && (build & 0xFFFF) >= 3000;
    m_winNT = platformId == 2;
    m_win2K = platformId == 2 && major >= 5;
    m_winXP = platformId == 2 && major >= 5 && minor >= 1;
    // Emptied so that the name comes from the flags alone; a platformId other than 1 or 2 then
    // gives an empty Platform.
    m_nomeSistema.clear();
}

QString COpSysInfo::Platform() const
{
    // The flags overlap, so the narrowest goes first: platform 1, minor 90, build 3000 sets
    // m_winME, m_win98 and m_win95 together.
    if (m_winME) return QStringLiteral("Windows Me");
    if (m_win98) return QStringLiteral("Windows 98");
    if (m_win95) return QStringLiteral("Windows 95");
    if (m_winXP) return QStringLiteral("Windows XP");
    if (m_win2K) return QStringLiteral("Windows 2000");
    if (m_winNT) return QStringLiteral("Windows NT");
    return m_nomeSistema;
}

QString COpSysInfo::Version() const
{
    return Platform() + QStringLiteral(" v") + QString::number(m_major) + QLatin1Char('.') + QString::number(m_minor)
           + QStringLiteral(", Build ") + QString::number(BuildNumber());
}

QString COpSysInfo::ProductTypeName() const
{
    switch (m_productType) {
    case 0: return QStringLiteral("Unknown");
    case 1: return QStringLiteral("NT Workstation");
    case 2: return QStringLiteral("Domain Controller");
    case 3: return QStringLiteral("NT Server");
    default: return QString();
    }
}
