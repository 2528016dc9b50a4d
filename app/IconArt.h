#pragma once

#include <QImage>

// The program's icon and the circuit file's icon, drawn at any size. The shell shows them in
// its windows, the build writes the program's icon beside the program as "kest.png", and the
// desktop's menus and file managers take them from the icon theme.
namespace IconArt {

inline constexpr int kThemeSize = 48; // the hicolor size the icons are installed at

QImage ProgramIcon(int nSize);
QImage DocumentIcon(int nSize);

} // namespace IconArt
