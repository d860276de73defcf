/*
 * Installs a seccomp filter that catches the rename system calls and lets the others through. A
 * caught call either kills the process or raises SIGSYS, whose handler fermoQui() makes the marker
 * file and never returns.
 */
#include "support/FermaAlRinomina.h"

#include <QFile>

#ifdef VESTRO_FERMA_AL_RINOMINA
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Filled in advance, since a signal handler must not allocate memory.
char g_pronto[4096];

void fermoQui(int)
{
    const int fd = ::open(g_pronto, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    for (;;)
        ::pause();
}

} // namespace

bool fermaAlProssimoRinomina(bool uccidi, const QString &pronto)
{
    const QByteArray p = QFile::encodeName(pronto);
    // The longest path is 4095 bytes, as the closing zero is copied too.
    if (p.size() >= qsizetype(sizeof g_pronto))
        return false;
    std::memcpy(g_pronto, p.constData(), size_t(p.size()) + 1);
    // The handler must be in place before the filter, or SIGSYS would end the process.
    if (!uccidi) {
        struct sigaction sa = {};
        sa.sa_handler = fermoQui;
        sigemptyset(&sa.sa_mask);
        if (::sigaction(SIGSYS, &sa, nullptr) != 0)
            return false;
    }
#if defined(__x86_64__)
    constexpr __u32 architettura = AUDIT_ARCH_X86_64;
#else
    constexpr __u32 architettura = AUDIT_ARCH_AARCH64;
#endif
    const __u32 azione = uccidi ? SECCOMP_RET_KILL_PROCESS : SECCOMP_RET_TRAP;
    // Call numbers depend on the architecture, so it is tested first. The jumps of 3, 2 and 1 all
    // land on the last return; a test added or removed changes them.
    struct sock_filter filtro[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, architettura, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
#ifdef __NR_rename
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 3, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, azione),
    };
    struct sock_fprog programma = {static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]), filtro};
    // Without the first call an unprivileged process may not install a filter. Once installed, it
    // cannot be removed.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma) == 0;
}

#else

bool fermaAlProssimoRinomina(bool, const QString &)
{
    return false;
}

#endif
