/*
 * Asks CUPS for a destination, by name or the default one, reports its real name and judges from
 * two of its options whether a job would print now. The destination is freed right after its
 * options are read.
 */
#include "PrintQueue.h"

#include <cups/cups.h>

bool CPrintQueue::Check(const QString& strName, QString* pstrName, QString* pstrReason) {
    const QByteArray name = strName.toUtf8();
    cups_dest_t* pDest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr);
    // pstrReason is written without a check, so callers must pass it; pstrName may be null.
    if (!pDest) {
        *pstrReason = strName.isEmpty()
                          ? QStringLiteral("No printer is set up.")
                          : QStringLiteral("There is no printer named \"%1\".").arg(strName);
        return false;
    }
    const QString strFound = QString::fromUtf8(pDest->name);
    if (pstrName)
        *pstrName = strFound;
    // Returns a QString copy, so the values stay valid after cupsFreeDests. A missing option gives
    // an empty string, which matches neither refusal below, so the queue passes.
    auto option = [pDest](const char* szName) {
        const char* szValue = cupsGetOption(szName, pDest->num_options, pDest->options);
        return szValue ? QString::fromUtf8(szValue) : QString();
    };
    const QString strState = option("printer-state");
    const QString strAccepting = option("printer-is-accepting-jobs");
    cupsFreeDests(1, pDest);
    // IPP printer states: 3 idle, 4 processing, 5 stopped. A stopped queue would hold the job
    // without a word; a queue that refuses jobs would drop it.
    if (strState == QLatin1String("5")) {
        *pstrReason = QStringLiteral("The printer \"%1\" is stopped.").arg(strFound);
        return false;
    }
    if (strAccepting == QLatin1String("false")) {
        *pstrReason = QStringLiteral("The printer \"%1\" is not accepting jobs.").arg(strFound);
        return false;
    }
    return true;
}
