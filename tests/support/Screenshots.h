#pragma once

#include <QPixmap>
#include <QString>
#include <QTemporaryDir>

// Helpers of the programs that take screenshots for a reviewer under a virtual display.
namespace kest::test {

// Points XDG_CONFIG_HOME and XDG_DATA_HOME into a private folder for as long as the program
// runs, so that taking screenshots leaves the user's profile and registrations alone. Made
// before the application object.
class CPrivateHome {
public:
    CPrivateHome();
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Lets the event loop run for nMs milliseconds, so that windows map and paint.
void Settle(int nMs);
// Saves shot to strPath and says on stdout whether it could.
bool SaveShot(const QPixmap& shot, const QString& strPath);
// Saves the whole screen.
bool GrabScreen(const QString& strPath);

} // namespace kest::test
