#include "TestSupport.h"
#include "fuzz/CircuitFuzz.h"

#include "Wire.h"
#include "WireList.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

// Replays the circuit reader's fuzz corpus, so the sanitizer build checks every input.
TEST(CircuitFuzzCorpus, EveryInputIsReadSafely) {
    const QDir dir(kest::test::DataPath(QStringLiteral("model/corpus")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_GE(files.size(), 5);
    QStringList connected;
    for (const QString& name : files) {
        const QByteArray bytes = kest::test::ReadFileBytes(dir.filePath(name));
        SCOPED_TRACE(name.toStdString());
        FuzzOneCircuit(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        CVonnDoc doc;
        if (doc.LoadFromBytes(bytes, nullptr) &&
            std::any_of(doc.m_pWires->begin(), doc.m_pWires->end(),
                        [](const CWire* pWire) { return pWire->m_pCompA || pWire->m_pCompB; }))
            connected.append(name);
    }
    // The corpus must reach the connection table, good records and bad ones.
    EXPECT_TRUE(connected.contains(QStringLiteral("worked-example.kst")));
    EXPECT_TRUE(connected.contains(QStringLiteral("bad-connections.kst")));
}
