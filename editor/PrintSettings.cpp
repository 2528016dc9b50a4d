/*
 * Keeps one process-wide printer, made lazily by Printer(). Reset and ReplaceIfStuck drop it, so
 * the next Printer() call makes a fresh one.
 */
#include "PrintSettings.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {

void ReleasePrinter() {
    PrintSettings().Reset();
}

} // namespace

CPrintSettings& PrintSettings() {
    static CPrintSettings s_settings;
    return s_settings;
}

QPrinter& CPrintSettings::Printer() {
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A printer must not outlive the application whose print system it uses.
        qAddPostRoutine(ReleasePrinter);
    }
    return *m_pPrinter;
}

void CPrintSettings::Reset() {
    m_pPrinter.reset();
}

void CPrintSettings::ReplaceIfStuck() {
    // Active without a painter means a job began but nothing is drawing on it.
    if (m_pPrinter && m_pPrinter->printerState() == QPrinter::Active &&
        !m_pPrinter->paintingActive())
        m_pPrinter.reset();
}
