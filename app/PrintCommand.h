#pragma once

#include <QStringList>

// kest's print switches: they print one circuit on one page without a window and end.
//   kest /p CIRCUIT.kst              (also -p, --print): to the default print queue
//   kest /pt TARGET CIRCUIT.kst      (also -pt, --print-to): to the print queue TARGET, or
//                                    into a PDF file when TARGET ends in ".pdf" or has a '/'
// Exit codes: 0 printed; 2 bad usage or a circuit that cannot be read (with the messages of
// --netlist); 5 the PDF file could not be written (an older one is left as it was); 6 the
// print job could not start (no printer, an unknown, stopped or refusing queue).
namespace PrintCommand {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 2;
constexpr int kExitCannotWrite = 5;
constexpr int kExitCouldNotStart = 6;

// Whether the arguments (program name excluded) hold a print switch.
bool IsPrintCommand(const QStringList& args);
// Carries out a print command; an application object exists. Messages go to stderr.
int Run(const QStringList& args);
// From main, before any application object: makes one on the offscreen platform, so that no
// display is needed, when argv holds a print switch, and sets *pbHandled.
int RunFromMain(int argc, char** argv, bool* pbHandled);

} // namespace PrintCommand
