/*
 * Turns a group of components, wires and text items into a byte stream and back, for copy and
 * paste. Writing serializes the three lists, then one connection record for each component
 * terminal whose wire is in the group, naming both by their positions in the written lists.
 * Reading rebuilds the three scratch lists, then reattaches wires by those positions. Both
 * directions use each item's m_nIndex as that position, so the indexes are set before the records
 * are written or read.
 */
#include "ClipboardData.h"

#include "Archive.h"
#include "Component.h"
#include "Text.h"
#include "VonnDoc.h"
#include "Wire.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Bytes of a component, wire and connection record without their variable parts; enough to
// size the stream's buffer once for a large group.
constexpr qsizetype kComponentRecord = 36;
constexpr qsizetype kWireRecord = 20;
constexpr qsizetype kConnectionRecord = 16;
} // namespace

CClipboardData::~CClipboardData() {
    Clear();
}

void CClipboardData::Clear() {
    m_clipTexts.DeleteAll();
    m_clipWires.DeleteAll();
    m_clipComponents.DeleteAll();
}

bool CClipboardData::IsEmpty() const {
    return m_clipComponents.IsEmpty() && m_clipWires.IsEmpty() && m_clipTexts.IsEmpty();
}

QByteArray CClipboardData::Write(const std::vector<CComponent*>& components,
                                 const std::vector<CWire*>& wires,
                                 const std::vector<CText*>& texts) {
    QByteArray bytes;
    bytes.reserve(16 + qsizetype(components.size()) * kComponentRecord +
                  qsizetype(wires.size()) * (kWireRecord + 2 * kConnectionRecord));
    CArchive ar(&bytes, CArchive::Store);
    ar.WriteInt32(int32_t(components.size()));
    for (CComponent* pComp : components)
        pComp->Serialize(ar);
    ar.WriteInt32(int32_t(wires.size()));
    for (CWire* pWire : wires)
        pWire->Serialize(ar);
    ar.WriteInt32(int32_t(texts.size()));
    for (CText* pText : texts)
        pText->Serialize(ar);

    // This overwrites m_nIndex on the given items; the records below refer to these positions.
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->m_nIndex = int(i);
    std::unordered_map<const CWire*, int> wireIndex;
    wireIndex.reserve(wires.size());
    for (size_t i = 0; i < wires.size(); ++i) {
        wires[i]->m_nIndex = int(i);
        wireIndex.emplace(wires[i], int(i));
    }
    // A terminal whose wire is outside the group gets no record, so that terminal comes back free
    // after a paste.
    auto inGroup = [&](const CWire* pWire) { return pWire && wireIndex.count(pWire) != 0; };
    // The count is found in a first pass because it has to precede the records.
    int32_t nCount = 0;
    for (const CComponent* pComp : components)
        for (int i = 0; i < pComp->m_nTerminals; ++i)
            nCount += inGroup(pComp->m_pWire[i]) ? 1 : 0;
    ar.WriteInt32(nCount);
    for (const CComponent* pComp : components) {
        for (int i = 0; i < pComp->m_nTerminals; ++i) {
            const CWire* pWire = pComp->m_pWire[i];
            if (!inGroup(pWire))
                continue;
            ar.WriteInt32(pComp->m_nIndex);
            ar.WriteInt32(i);
            // The terminal decides too: a wire may join two terminals of one component.
            ar.WriteInt32(pWire->m_pCompA == pComp && pWire->m_nTermA == i ? 1 : 0);
            ar.WriteInt32(pWire->m_nIndex);
        }
    }
    return bytes;
}

QByteArray CClipboardData::WriteSelection(const CVonnDoc& doc) {
    std::vector<CText*> texts;
    for (CText* pText : *doc.m_pTexts)
        if (pText->m_bSelected)
            texts.push_back(pText);
    std::vector<CComponent*> components;
    for (CComponent* pComp : *doc.m_pComponents)
        if (pComp->m_bSelected)
            components.push_back(pComp);
    // Each is inserted at the head of the group: the stream holds them reversed.
    std::reverse(components.begin(), components.end());
    std::vector<CWire*> wires;
    for (CWire* pWire : *doc.m_pWires)
        if (pWire->m_nState == CWire::Selected)
            wires.push_back(pWire);
    return Write(components, wires, texts);
}

bool CClipboardData::Read(const QByteArray& bytes, QString* pstrError) {
    Clear();
    // The archive takes a modifiable buffer, so the caller's bytes are copied.
    QByteArray data = bytes;
    CArchive ar(&data, CArchive::Load);
    // Each later list is read only if the earlier one succeeded, so a short stream stops at the
    // first list it cannot fill.
    m_clipComponents.Serialize(ar);
    if (!ar.Failed())
        m_clipWires.Serialize(ar);
    if (!ar.Failed())
        m_clipTexts.Serialize(ar);
    // Clear deletes the partly built lists, so a refused stream leaves nothing to paste.
    if (ar.Failed() || !ReadConnections(ar)) {
        Clear();
        if (pstrError)
            *pstrError = QString::fromLatin1(kUnreadable);
        return false;
    }
    return true;
}

bool CClipboardData::ReadConnections(CArchive& ar) {
    std::vector<CComponent*> comps;
    comps.reserve(size_t(m_clipComponents.GetCount()));
    // Positions follow the lists' stream order, the same order Write gave the items.
    for (CComponent* pComp : m_clipComponents) {
        pComp->m_nIndex = int(comps.size());
        comps.push_back(pComp);
    }
    std::vector<CWire*> wires;
    wires.reserve(size_t(m_clipWires.GetCount()));
    for (CWire* pWire : m_clipWires) {
        pWire->m_nIndex = int(wires.size());
        wires.push_back(pWire);
    }
    const int32_t nCount = ar.ReadInt32();
    // Each record is four 32-bit words, so a count above the remaining bytes divided by 16 fails
    // before the loop.
    if (!ar.CheckCount(nCount, kConnectionRecord))
        return false;
    for (int32_t n = 0; n < nCount; ++n) {
        const int32_t k = ar.ReadInt32();
        const int32_t t = ar.ReadInt32();
        const int32_t f = ar.ReadInt32();
        const int32_t j = ar.ReadInt32();
        // Any index outside the group refuses the whole stream; Read then clears the lists.
        if (k < 0 || size_t(k) >= comps.size() || j < 0 || size_t(j) >= wires.size())
            return false;
        // A flag of 1 attaches the wire's first end, any other value its second. A refusal from
        // AttachEnd refuses the stream as well.
        if (!wires[size_t(j)]->AttachEnd(f == 1, comps[size_t(k)], t))
            return false;
    }
    return !ar.Failed();
}

CRect CClipboardData::BoundingRect() const {
    // bAny makes the first box replace the default rectangle instead of being united with it.
    bool bAny = false;
    CRect box;
    auto unite = [&](const CRect& rc) {
        box = bAny ? box.United(rc) : rc;
        bAny = true;
    };
    if (!m_clipComponents.IsEmpty())
        unite(m_clipComponents.BoundingRect());
    // A wire without vertices has no box; it must not pull the group to the origin.
    for (const CWire* pWire : m_clipWires)
        if (!pWire->m_pPoints.empty())
            unite(pWire->BoundingRect());
    if (!m_clipTexts.IsEmpty())
        unite(m_clipTexts.GetBounds());
    return box;
}

void CClipboardData::PasteInto(CVonnDoc& doc, QPoint d) {
    // Items are taken from the scratch heads and added at the document's heads, so each list's
    // order is reversed on the way in.
    while (!m_clipTexts.IsEmpty()) {
        CText* pText = *m_clipTexts.begin();
        m_clipTexts.Remove(pText);
        pText->m_bSelected = 1;
        pText->Offset(d.x(), d.y());
        doc.m_pTexts->AddHead(pText);
    }
    while (!m_clipComponents.IsEmpty()) {
        CComponent* pComp = *m_clipComponents.begin();
        m_clipComponents.Remove(pComp);
        pComp->m_bSelected = 1;
        pComp->MoveBy(d.x(), d.y()); // the wire ends follow
        doc.m_pComponents->AddHead(pComp);
    }
    while (!m_clipWires.IsEmpty()) {
        CWire* pWire = *m_clipWires.begin();
        m_clipWires.Remove(pWire);
        pWire->m_nState = CWire::Selected;
        // The components were moved first, and their attached wire ends moved with them; here only
        // the inner vertices are moved.
        pWire->OffsetInnerVertices(d);
        doc.m_pWires->AddHead(pWire);
    }
}
