#pragma once

#include <QByteArray>
#include <QString>

// Writes the file at strPath as a whole: the bytes go to a new file beside it, which is
// flushed to the disk and only then renamed over the old one. A failed write (a full disk,
// a file-size limit, a folder that cannot be written) leaves the old file as it was and
// nothing beside it; *pstrError then says why, in the system's words. A link at strPath is
// followed: the file it names is the one replaced.
bool WriteWholeFile(const QString& strPath, const QByteArray& bytes, QString* pstrError = nullptr);

// Reads the file at strPath whole: 0 when *pBytes holds it, -1 when it cannot be read
// (*pstrCause says why), 1 when it holds more than nMaxBytes. Only a regular file is read: a
// pipe would block and a device never end. The size is what the reads give, not what the file
// system says.
int ReadWholeFile(const QString& strPath, qint64 nMaxBytes, QByteArray* pBytes,
                  QString* pstrCause = nullptr);

// "<path>: <cause>" for the second line of a message about a file.
QString FileErrorLine(const QString& strPath, int nErrno);
