#pragma once

#include <QString>

// A print queue of the system's print service (CUPS) as a print job sees it before it starts.
class CPrintQueue {
public:
    // Looks the queue up: by name, or the default queue for an empty name. True when a job
    // sent there now would print; otherwise *pstrReason says why in plain words. *pstrName
    // receives the queue's name (the default queue's, for an empty name).
    static bool Check(const QString& strName, QString* pstrName, QString* pstrReason);
};
