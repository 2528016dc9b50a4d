#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Draws the shell's own pictures: the Components menu items, the About picture, the volume
// ramp and the icons. Component symbols come from the component library's pictures, so the
// menus always match the workbench.
class CResourceArt {
public:
    static constexpr int kItemHeight = 35;

    // The picture of a Components menu item: the kind's symbol at the left and its palette
    // name in black to the right, `nWidth` pixels wide, on the pictures' light grey.
    static QImage PalettePicture(int nCommandId, int nWidth);
    static QImage AboutPicture(); // 494 x 208
    static QPixmap VolumeRamp();  // 109 x 29
    static QIcon AppIcon();
    static QIcon DocumentIcon();
};
