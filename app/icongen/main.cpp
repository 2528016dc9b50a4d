// Writes the program's icon as "kest.png" into a folder: the installer puts it into the
// desktop's icon theme for the menu entries.
#include "IconArt.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString strPath = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/kest.png");
    if (!IconArt::ProgramIcon(IconArt::kThemeSize).save(strPath, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(strPath));
        return 1;
    }
    return 0;
}
