// A stand-in for the reader of the earlier program's files that behaves as
// libmdb does on some damaged files, chosen by VESTRO_LETTORE_FINTO:
//   gira    loops for ever, printing warnings;
//   mangia  takes memory until something stops it;
//   muto    ends at once without an answer (libmdb calls exit(1) on some pages).
// With VESTRO_LETTORE_FINTO_PID it first writes its process id into that file.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

int main()
{
    if (const char *pid = std::getenv("VESTRO_LETTORE_FINTO_PID")) {
        if (FILE *f = std::fopen(pid, "w")) {
            std::fprintf(f, "%d\n", int(getpid()));
            std::fclose(f);
        }
    }
    const std::string modo = std::getenv("VESTRO_LETTORE_FINTO") ? std::getenv("VESTRO_LETTORE_FINTO") : "";
    if (modo == "gira") {
        for (unsigned long n = 0;; ++n) {
            std::fprintf(stderr, "Warning: defaulting to brute force read %lu\n", n);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (modo == "mangia") {
        std::vector<char *> blocchi;
        for (;;) {
            char *b = static_cast<char *>(std::malloc(16 << 20));
            if (!b)
                std::abort();
            std::memset(b, 1, 16 << 20);
            blocchi.push_back(b);
        }
    }
    return 1;
}
