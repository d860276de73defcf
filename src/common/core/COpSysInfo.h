#pragma once

// The operating system's name and version, read once at construction. On
// Windows the flags follow the Windows families; elsewhere no flag is set and
// Platform is the system's own name (never "Windows 95", so the help files
// always take the compiled-help path).

#include <QString>

class COpSysInfo
{
public:
    COpSysInfo();

    int BuildNumber() const { return qint16(m_build & 0xFFFF); }
    QString CSDVersion() const { return m_csd.trimmed(); }
    int MajorVersion() const { return m_major; }
    int MinorVersion() const { return m_minor; }
    int PlatformID() const { return m_platformId; }
    int ProductType() const { return m_productType; }
    int ServicePackMajor() const { return 0; }
    int ServicePackMinor() const { return 0; }
    int SuiteMask() const { return 0; }

    bool IsWinXP() const { return m_winXP; }
    bool IsWin2K() const { return m_win2K; }
    bool IsWinNT() const { return m_winNT; }
    bool IsWin9x() const { return m_winME || m_win98 || m_win95; }
    bool IsWin95() const { return m_win95; }
    bool IsWin98() const { return m_win98; }
    bool IsWinME() const { return m_winME; }

    QString Platform() const;
    QString Version() const;
    QString ProductTypeName() const;

    // The flags from a version record, apart for tests.
    void impostaVersione(int platformId, int major, int minor, int build);

private:
    int m_major = 0, m_minor = 0, m_build = 0, m_platformId = 0, m_productType = 0;
    QString m_csd;
    QString m_nomeSistema;
    bool m_win95 = false, m_win98 = false, m_winME = false, m_winNT = false, m_win2K = false, m_winXP = false;
};

// The one instance, created at start.
extern COpSysInfo *objSistemaOperativo;
