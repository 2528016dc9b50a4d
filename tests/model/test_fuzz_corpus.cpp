#include "TestSupport.h"
#include "fuzz/CircuitFuzz.h"
#include "fuzz/ClipboardFuzz.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Replays a fuzz corpus, so the sanitizer build checks every input.
template <class Fn> void ReplayCorpus(const char* szFolder, int nAtLeast, Fn fnOne) {
    const QDir dir(kest::test::DataPath(QString::fromLatin1(szFolder)));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_GE(files.size(), nAtLeast) << szFolder;
    for (const QString& name : files) {
        const QByteArray bytes = kest::test::ReadFileBytes(dir.filePath(name));
        SCOPED_TRACE(name.toStdString());
        fnOne(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}

} // namespace

TEST(CircuitFuzzCorpus, EveryInputIsReadSafely) {
    ReplayCorpus("model/corpus", 5, FuzzOneCircuit);
}

TEST(ClipboardFuzzCorpus, EveryInputIsReadSafely) {
    ReplayCorpus("model/clipboard-corpus", 6, FuzzOneClipboard);
}
