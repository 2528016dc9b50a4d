/*
 * Prints from the command line without opening a window. RunFromMain checks argv for any print
 * switch; if it finds one, it starts a headless QApplication. Run then parses exactly one switch
 * with its operands, loads the circuit into a standalone document, and prints it through CPrintJob
 * either to a PDF file or to a printer queue. Each path reports its errors on stderr and returns
 * an exit code.
 */
#include "PrintCommand.h"

#include "BatchCommands.h"
#include "PrintJob.h"
#include "PrintQueue.h"
#include "ProgramState.h"
#include "VonnDoc.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace PrintCommand {

namespace {

enum class ESwitch { None, Print, PrintTo };

// A switch may start with '/', '-' or '--' and is matched without regard to case. '--print' fails
// under '-' as '-print' and then matches under '--'; '-PT' gives PrintTo.
ESwitch SwitchOf(const QString& strArg) {
    for (const char* szPrefix : {"/", "-", "--"}) {
        const QLatin1String prefix(szPrefix);
        if (!strArg.startsWith(prefix))
            continue;
        const QString strName = strArg.mid(prefix.size()).toLower();
        if (strName == QLatin1String("p") || strName == QLatin1String("print"))
            return ESwitch::Print;
        if (strName == QLatin1String("pt") || strName == QLatin1String("print-to"))
            return ESwitch::PrintTo;
    }
    return ESwitch::None;
}

void PrintError(const QString& strText) {
    std::fprintf(stderr, "%s\n", strText.toLocal8Bit().constData());
}

int Usage() {
    std::fprintf(stderr, "usage: kest --print CIRCUIT.kst\n"
                         "       kest --print-to PRINTER CIRCUIT.kst\n"
                         "       kest --print-to OUT.pdf CIRCUIT.kst\n");
    return kExitFailed;
}

// Any target containing a slash counts as a file path, so 'out/plot' is written as a PDF, while a
// bare name such as 'lab' is taken as a queue.
bool IsPdfTarget(const QString& strTarget) {
    return strTarget.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ||
           strTarget.contains(QLatin1Char('/'));
}

// Without a window there is no view; the screen the platform reports stands in for it.
QSize ScreenDpi() {
    if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
        const int x = qRound(pScreen->logicalDotsPerInchX());
        const int y = qRound(pScreen->logicalDotsPerInchY());
        if (x > 0 && y > 0)
            return QSize(x, y);
    }
    // Falls back to 96 dpi when no screen reports a positive resolution.
    return QSize(96, 96);
}

// A PDF ends with an %%EOF marker, and searching the last 16 bytes allows for trailing line ends;
// files under 16 bytes fail.
bool EndsLikeAPdf(const QString& strPath) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

// Calling fsync before the rename makes the data durable before the final name points at it.
bool SyncFile(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

// The PDF is written beside its final name and renamed over it once complete, so that a
// failure leaves an older file as it was.
int PrintToPdf(CVonnDoc& doc, const QString& strOut) {
    const QFileInfo out(strOut);
    // The temporary name is the target plus a random suffix in the same folder, so the rename
    // stays within one file system.
    QTemporaryFile temp(out.absolutePath() + QLatin1Char('/') + out.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (out.isDir() || !temp.open()) {
        PrintError(
            QStringLiteral("Cannot write %1: %2")
                .arg(strOut, out.isDir() ? QStringLiteral("it is a folder") : temp.errorString()));
        return kExitCannotWrite;
    }
    // Closing releases the handle but keeps the file, still set for automatic removal, for
    // QPrinter to write to by name.
    temp.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp.fileName());
    QString strError;
    if (!CPrintJob::Print(doc, printer, ScreenDpi(), 1.0f, &strError)) {
        PrintError(strError);
        return kExitCannotWrite;
    }
    // Every failure up to here leaves the temporary file to be removed by its destructor and the
    // target untouched.
    if (!EndsLikeAPdf(temp.fileName()) || !SyncFile(temp.fileName())) {
        PrintError(QStringLiteral("Cannot write %1: the file is incomplete").arg(strOut));
        return kExitCannotWrite;
    }
    // umask can only be read by setting it, so it is restored at once. The mode then becomes what
    // a new file would get, such as 0644 under a 022 mask, instead of the temporary file's
    // owner-only mode.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    ::chmod(QFile::encodeName(temp.fileName()).constData(), 0666 & ~nMask);
    if (::rename(QFile::encodeName(temp.fileName()).constData(),
                 QFile::encodeName(strOut).constData()) != 0) {
        PrintError(QStringLiteral("Cannot write %1: %2")
                       .arg(strOut, QString::fromLocal8Bit(std::strerror(errno))));
        return kExitCannotWrite;
    }
    // The temporary name no longer exists after the rename, and auto-removal is turned off so
    // nothing tries to delete it.
    temp.setAutoRemove(false);
    return kExitOk;
}

int PrintToQueue(CVonnDoc& doc, const QString& strQueue) {
    QString strName, strError;
    // Resolves the requested queue to a printer name; --print passes an empty string.
    if (!CPrintQueue::Check(strQueue, &strName, &strError)) {
        PrintError(QString::fromLatin1(CPrintJob::kCouldNotStart) + QLatin1Char('\n') + strError);
        return kExitCouldNotStart;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(strName);
    // A printer that did not take the name, or one that is not a native printer, is treated as
    // missing.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != strName) {
        PrintError(QString::fromLatin1(CPrintJob::kCouldNotStart) + QLatin1Char('\n') +
                   QStringLiteral("There is no printer named \"%1\".").arg(strName));
        return kExitCouldNotStart;
    }
    if (!CPrintJob::Print(doc, printer, ScreenDpi(), 1.0f, &strError)) {
        PrintError(strError);
        return kExitCouldNotStart;
    }
    return kExitOk;
}

} // namespace

bool IsPrintCommand(const QStringList& args) {
    for (const QString& strArg : args)
        if (SwitchOf(strArg) != ESwitch::None)
            return true;
    return false;
}

int Run(const QStringList& args) {
    ESwitch kind = ESwitch::None;
    QStringList operands;
    for (const QString& strArg : args) {
        const ESwitch s = SwitchOf(strArg);
        if (s == ESwitch::None)
            operands << strArg;
        else if (kind == ESwitch::None)
            kind = s;
        else
            return Usage();
    }
    // --print takes only the circuit; --print-to takes the target and then the circuit, so 'kest
    // --print-to out.pdf a.kst' gives the operands out.pdf and a.kst.
    const qsizetype nOperands = kind == ESwitch::PrintTo ? 2 : 1;
    if (kind == ESwitch::None || operands.size() != nOperands)
        return Usage();
    const QString strCircuit = operands.last();

    CProgramState& state = ProgramState();
    // The program folder is set up, if still empty, before the document loads.
    if (state.ProgramFolder().isEmpty())
        state.InitProgramFolder();
    CVonnDoc doc;
    QString strError;
    if (!doc.OnOpenDocument(strCircuit, &strError)) {
        // A load failure that brings no message of its own reports the document's standard failure
        // text.
        PrintError(strError.isEmpty() ? QString::fromLatin1(CVonnDoc::kFailedToOpen) : strError);
        return kExitFailed;
    }
    if (kind == ESwitch::PrintTo && IsPdfTarget(operands.first()))
        return PrintToPdf(doc, operands.first());
    return PrintToQueue(doc, kind == ESwitch::PrintTo ? operands.first() : QString());
}

int RunFromMain(int argc, char** argv, bool* pbHandled) {
    QStringList args;
    // argv[0] is skipped.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    *pbHandled = IsPrintCommand(args);
    // For anything but a print command the caller goes on to start the program normally, and the
    // returned 0 is not used as an exit code.
    if (!*pbHandled)
        return 0;
    const SHeadlessArgs headless = PrepareHeadlessApplication();
    // An application object must exist before printers or screens are used; this one is built from
    // the prepared headless arguments, not from argv.
    QApplication app(*headless.pArgc, headless.argv);
    QApplication::setApplicationName(QStringLiteral("kest"));
    return Run(args);
}

} // namespace PrintCommand
