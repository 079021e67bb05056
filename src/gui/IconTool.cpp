// torvelix-icon SIZE FILE: writes the application's icon as a SIZE x SIZE PNG, for the
// icon theme's fixed sizes at build time.
#include "AppIcon.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: torvelix-icon SIZE FILE.png\n");
        return 2;
    }
    if (!torvelix::DrawAppIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "torvelix-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
