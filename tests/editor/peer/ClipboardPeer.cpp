// One side of the clipboard test between two programs on one display.
//   kest_clipboard_peer copy          copies the whole demo circuit, says "copied" and keeps
//                                     the clipboard until its standard input closes
//   kest_clipboard_peer paste OUT     pastes into an empty circuit, checks what arrived
//                                     against the demo circuit and saves it to OUT
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

int Copy() {
    CVonnDoc doc;
    kest::test::BuildDemoCircuit(doc);
    kest::test::SelectEverything(doc);
    CVonnView view(&doc);
    if (!view.IsCommandEnabled(Cmd::Copy) || !view.OnCommand(Cmd::Copy))
        return 1;
    std::printf("copied\n");
    std::fflush(stdout);
    // The clipboard is served from here for as long as the other side may ask.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] { QApplication::quit(); });
    QTimer::singleShot(60000, qApp, [] { QApplication::quit(); });
    QApplication::exec();
    return 0;
}

int Paste(const QString& strOut) {
    CVonnDoc doc;
    CVonnView view(&doc);
    view.resize(416, 336);
    view.OnInitialUpdate();
    QElapsedTimer timer;
    timer.start();
    while (!view.IsCommandEnabled(Cmd::Paste) && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 100);
    if (!view.OnCommand(Cmd::Paste) || doc.m_pComponents->IsEmpty()) {
        std::fprintf(stderr, "nothing to paste\n");
        return 1;
    }
    CVonnDoc demo;
    kest::test::BuildDemoCircuit(demo);
    const std::vector<CComponent*> want(demo.m_pComponents->begin(), demo.m_pComponents->end());
    const std::vector<CComponent*> got(doc.m_pComponents->begin(), doc.m_pComponents->end());
    bool bOk =
        want.size() == got.size() && doc.m_pWires->GetCount() == 5 && doc.m_pTexts->GetCount() == 1;
    // The demo's leftmost item is the return wire's bend at x = 20, its highest the text.
    const QPoint d(2 - 20, 2 - (*demo.m_pTexts->begin())->m_rect.Normalized().top);
    for (size_t i = 0; bOk && i < got.size(); ++i)
        bOk = got[i]->m_nType == want[i]->m_nType && got[i]->m_nSubType == want[i]->m_nSubType &&
              got[i]->m_ptPos == want[i]->m_ptPos + d && got[i]->m_bSelected;
    int nConnected = 0;
    for (const CWire* pWire : *doc.m_pWires)
        nConnected += pWire->IsComplete() && pWire->m_nState == CWire::Selected;
    bOk = bOk && nConnected == 5;
    std::printf("pasted %d components, %d wires (%d connected), %d text items\n",
                doc.m_pComponents->GetCount(), doc.m_pWires->GetCount(), nConnected,
                doc.m_pTexts->GetCount());
    QString strError;
    if (!doc.OnSaveDocument(strOut, &strError)) {
        std::fprintf(stderr, "%s\n", qPrintable(strError));
        return 1;
    }
    return bOk ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    ProgramState().SetProgramFolderFromExecutable(args.first());
    ProgramState().m_pfnShowMessage = [](const QString& s) {
        std::fprintf(stderr, "%s\n", qPrintable(s));
    };
    if (args.size() == 2 && args[1] == QLatin1String("copy"))
        return Copy();
    if (args.size() == 3 && args[1] == QLatin1String("paste"))
        return Paste(args[2]);
    std::fprintf(stderr, "usage: kest_clipboard_peer copy | paste OUT.kst\n");
    return 2;
}
