/*
 * Owns one circuit: bench size and the lists of wires, components and texts. Serialize writes a
 * header word, the bench size, wires, components and texts, then connection records that tie
 * component terminals to wires by list index. LoadFromBytes reads into a scratch document and
 * takes the lists only on success. Open, save and new go through it, and the modified flag and
 * title are reported by signals.
 */
#include "VonnDoc.h"

#include "Archive.h"
#include "Component.h"
#include "ComponentList.h"
#include "Coordinates.h"
#include "Text.h"
#include "TextList.h"
#include "WholeFile.h"
#include "Wire.h"
#include "WireList.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Far beyond any real circuit; keeps a stray huge file from being read into memory.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

} // namespace

CVonnDoc::CVonnDoc(QObject* pParent)
    : QObject(pParent), m_pWires(std::make_unique<CWireList>()),
      m_pComponents(std::make_unique<CComponentList>()), m_pTexts(std::make_unique<CTextList>()) {}

CVonnDoc::~CVonnDoc() {
    // A document destroyed while running ends its engine through the hook set by the simulation.
    if (m_bRunning && s_pfnStopRunning)
        s_pfnStopRunning(this);
    // Texts, then wires (which detach from their components), then the components.
    m_pTexts.reset();
    m_pWires.reset();
    m_pComponents.reset();
}

// Same order as the destructor: texts, wires, then components.
void CVonnDoc::DeleteContents() {
    m_pTexts->DeleteAll();
    m_pWires->DeleteAll();
    m_pComponents->DeleteAll();
}

void CVonnDoc::SetModifiedFlag(bool bModified) {
    // Emits only on a real change, so repeated calls send no signals.
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit ModifiedChanged(bModified);
}

void CVonnDoc::SetPathName(const QString& strPath) {
    m_strPathName = strPath;
    SetTitle(QFileInfo(strPath).fileName());
}

void CVonnDoc::SetTitle(const QString& strTitle) {
    m_strTitle = strTitle;
    emit TitleChanged(strTitle);
}

void CVonnDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The leading 256 is written but ignored when loading.
        ar.WriteInt32(256);
        ar.WriteInt32(m_nBenchWidth);
        ar.WriteInt32(m_nBenchHeight);
        m_pWires->Serialize(ar);
        // The connection records are gathered while the components are written: a large
        // circuit is walked once, which keeps the undo snapshot before every edit quick.
        QByteArray connections;
        const int32_t nConnections = WriteComponentsAndConnections(ar, &connections);
        m_pTexts->Serialize(ar);
        ar.WriteInt32(nConnections);
        ar.WriteBytes(connections.constData(), connections.size());
        return;
    }
    ar.ReadInt32();
    const int nWidth = ar.ReadInt32();
    const int nHeight = ar.ReadInt32();
    // Loading stops at the first failure, leaving the lists as far as they were read; bench sizes
    // go through ClampBenchSize.
    if (ar.Failed())
        return;
    m_nBenchWidth = ClampBenchSize(nWidth);
    m_nBenchHeight = ClampBenchSize(nHeight);
    m_pWires->Serialize(ar);
    if (ar.Failed())
        return;
    m_pComponents->Serialize(ar);
    if (ar.Failed())
        return;
    m_pTexts->Serialize(ar);
    if (ar.Failed())
        return;
    ReadConnections(ar);
}

// Wires and components are numbered in list order, the same order ReadConnections uses to rebuild
// the index tables.
int32_t CVonnDoc::WriteComponentsAndConnections(CArchive& ar, QByteArray* pConnections) {
    // Wires are numbered from head to tail; the wire list has just been written in that order.
    int n = 0;
    for (CWire* pWire : *m_pWires)
        pWire->m_nIndex = n++;
    CArchive arConnections(pConnections, CArchive::Store);
    int32_t nConnections = 0;
    ar.WriteInt32(m_pComponents->GetCount());
    n = 0;
    for (CComponent* pComp : *m_pComponents) {
        pComp->m_nIndex = n++;
        pComp->Serialize(ar);
        for (int i = 0; i < pComp->m_nTerminals; ++i) {
            const CWire* pWire = pComp->m_pWire[i];
            if (!pWire)
                continue;
            // Each record is four int32 values, 16 bytes: component index, terminal, end flag and
            // wire index.
            arConnections.WriteInt32(pComp->m_nIndex);
            arConnections.WriteInt32(i);
            // The terminal decides too: a wire may join two terminals of one component.
            arConnections.WriteInt32(pWire->m_pCompA == pComp && pWire->m_nTermA == i ? 1 : 0);
            arConnections.WriteInt32(pWire->m_nIndex);
            ++nConnections;
        }
    }
    return nConnections;
}

void CVonnDoc::ReadConnections(CArchive& ar) {
    std::vector<CComponent*> comps;
    comps.reserve(size_t(m_pComponents->GetCount()));
    for (CComponent* pComp : *m_pComponents) {
        pComp->m_nIndex = int(comps.size());
        comps.push_back(pComp);
    }
    std::vector<CWire*> wires;
    wires.reserve(size_t(m_pWires->GetCount()));
    for (CWire* pWire : *m_pWires) {
        pWire->m_nIndex = int(wires.size());
        wires.push_back(pWire);
    }
    const int32_t nCount = ar.ReadInt32();
    // Records are 16 bytes each; when CheckCount rejects the count, no connection is attached.
    if (!ar.CheckCount(nCount, 16))
        return;
    for (int32_t n = 0; n < nCount; ++n) {
        const int32_t k = ar.ReadInt32();
        const int32_t t = ar.ReadInt32();
        const int32_t f = ar.ReadInt32();
        const int32_t j = ar.ReadInt32();
        // Records with a component or wire index outside the loaded lists are skipped.
        if (k < 0 || size_t(k) >= comps.size() || j < 0 || size_t(j) >= wires.size())
            continue;
        // Records that do not fit are skipped.
        wires[size_t(j)]->AttachEnd(f != 0, comps[size_t(k)], t);
    }
}

QByteArray CVonnDoc::SaveToBytes() {
    QByteArray bytes;
    CArchive ar(&bytes, CArchive::Store);
    Serialize(ar);
    return bytes;
}

bool CVonnDoc::LoadFromBytes(const QByteArray& bytes, QString* pstrError) {
    // Reading into a scratch document leaves this one untouched on failure. The scratch document
    // is not running, so its destructor starts no engine stop, and it takes the old lists away
    // with it.
    CVonnDoc scratch;
    // The archive takes a non-const buffer, so it reads from a copy.
    QByteArray copy = bytes;
    CArchive ar(&copy, CArchive::Load);
    scratch.Serialize(ar);
    if (ar.Failed()) {
        if (pstrError)
            *pstrError = QString::fromLatin1(kUnexpectedFormat);
        return false;
    }
    std::swap(m_pWires, scratch.m_pWires);
    std::swap(m_pComponents, scratch.m_pComponents);
    std::swap(m_pTexts, scratch.m_pTexts);
    m_nBenchWidth = scratch.m_nBenchWidth;
    m_nBenchHeight = scratch.m_nBenchHeight;
    return true;
}

// Clears contents, path and modified flag; the title is left as it was.
bool CVonnDoc::OnNewDocument() {
    DeleteContents();
    m_nBenchWidth = kDefaultBenchSize;
    m_nBenchHeight = kDefaultBenchSize;
    m_strPathName.clear();
    SetModifiedFlag(false);
    emit ContentsChanged();
    return true;
}

bool CVonnDoc::OnOpenDocument(const QString& strPath, QString* pstrError) {
    QByteArray bytes;
    QString strCause;
    const int nRead = ReadWholeFile(strPath, kMaxFileSize, &bytes, &strCause);
    // A negative result means the file could not be read and carries the cause; any other nonzero
    // result is reported as an unexpected format.
    if (nRead != 0) {
        if (pstrError)
            *pstrError = nRead < 0
                             ? QString::fromLatin1(kFailedToOpen) + QLatin1Char('\n') + strCause
                             : QString::fromLatin1(kUnexpectedFormat);
        return false;
    }
    if (!LoadFromBytes(bytes, pstrError))
        return false;
    SetPathName(strPath);
    SetModifiedFlag(false);
    emit ContentsChanged();
    return true;
}

// Path and modified flag change only after a successful write.
bool CVonnDoc::OnSaveDocument(const QString& strPath, QString* pstrError) {
    QString strCause;
    if (!WriteWholeFile(strPath, SaveToBytes(), &strCause)) {
        if (pstrError)
            *pstrError = QString::fromLatin1(kFailedToSave) + QLatin1Char('\n') + strCause;
        return false;
    }
    SetPathName(strPath);
    SetModifiedFlag(false);
    return true;
}
