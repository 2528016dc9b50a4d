/*
 * Replays every saved input in two corpus folders through the circuit and clipboard fuzz entry
 * points, so a sanitizer build checks each one as an ordinary test. The circuit test also loads
 * each file as a document and collects the names whose wires have at least one component end. Two
 * named files must be among them.
 */
#include "TestSupport.h"
#include "fuzz/CircuitFuzz.h"
#include "fuzz/ClipboardFuzz.h"

#include "Wire.h"
#include "WireList.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Replays a fuzz corpus, so the sanitizer build checks every input.
template <class Fn> void ReplayCorpus(const char* szFolder, int nAtLeast, Fn fnOne) {
    const QDir dir(kest::test::DataPath(QString::fromLatin1(szFolder)));
    const QStringList files = dir.entryList(QDir::Files);
    // Too few files fails the test instead of letting an empty or misplaced folder pass with
    // nothing replayed.
    ASSERT_GE(files.size(), nAtLeast) << szFolder;
    for (const QString& name : files) {
        const QByteArray bytes = kest::test::ReadFileBytes(dir.filePath(name));
        // SCOPED_TRACE tags any failure raised inside fnOne with the file's name.
        SCOPED_TRACE(name.toStdString());
        fnOne(name, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}

} // namespace

TEST(CircuitFuzzCorpus, EveryInputIsReadSafely) {
    QStringList connected;
    ReplayCorpus("model/corpus", 5, [&](const QString& name, const uint8_t* p, size_t n) {
        FuzzOneCircuit(p, n);
        CVonnDoc doc;
        // A failed load only leaves the name out; the fuzz call above has already checked the
        // input.
        if (doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(p), qsizetype(n)),
                              nullptr) &&
            std::any_of(doc.m_pWires->begin(), doc.m_pWires->end(),
                        [](const CWire* pWire) { return pWire->m_pCompA || pWire->m_pCompB; }))
            connected.append(name);
    });
    // The corpus must reach the connection table, good records and bad ones.
    EXPECT_TRUE(connected.contains(QStringLiteral("worked-example.kst")));
    EXPECT_TRUE(connected.contains(QStringLiteral("bad-connections.kst")));
}

TEST(ClipboardFuzzCorpus, EveryInputIsReadSafely) {
    // Clipboard inputs are only replayed; a crash or sanitizer report is the failure, and at least
    // six files must exist.
    ReplayCorpus("model/clipboard-corpus", 6,
                 [](const QString&, const uint8_t* p, size_t n) { FuzzOneClipboard(p, n); });
}
