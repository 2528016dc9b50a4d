#pragma once

#include <QPixmap>
#include <QString>

// Helpers of the programs that take screenshots for a reviewer under a virtual display.
namespace kest::test {

// Lets the event loop run for nMs milliseconds, so that windows map and paint.
void Settle(int nMs);
// Saves shot to strPath and says on stdout whether it could.
bool SaveShot(const QPixmap& shot, const QString& strPath);
// Saves the whole screen.
bool GrabScreen(const QString& strPath);

} // namespace kest::test
