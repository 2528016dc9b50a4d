/*
 * Helpers for the screenshot programs. CPrivateHome points the XDG config and data folders into a
 * temporary directory, Settle pumps events for a fixed time, and SaveShot and GrabScreen write
 * pixmaps and print each outcome on stdout.
 */
#include "Screenshots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>

#include <cstdio>

namespace kest::test {

CPrivateHome::CPrivateHome() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
}

void Settle(int nMs) {
    QElapsedTimer timer;
    timer.start();
    // Each call processes events for at most 20 ms, so the clock is checked often.
    while (timer.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool SaveShot(const QPixmap& shot, const QString& strPath) {
    const bool bOk = !shot.isNull() && shot.save(strPath);
    std::printf("%s %s\n", bOk ? "wrote" : "could not write", qPrintable(strPath));
    return bOk;
}

bool GrabScreen(const QString& strPath) {
    return SaveShot(QGuiApplication::primaryScreen()->grabWindow(0), strPath);
}

} // namespace kest::test
