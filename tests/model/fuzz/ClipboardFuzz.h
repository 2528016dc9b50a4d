#pragma once

#include "ClipboardData.h"
#include "Component.h"
#include "ComponentList.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Every terminal's wire names that terminal as one of its ends, and every wire end is held
// by its terminal: anything else leaves a pointer that outlives what it points at.
inline bool ConnectionsHoldTogether(const CVonnDoc& doc) {
    for (const CComponent* pComp : *doc.m_pComponents)
        for (int i = 0; i < CComponent::kMaxTerminals; ++i) {
            const CWire* pWire = pComp->m_pWire[i];
            if (!pWire)
                continue;
            if (i >= pComp->m_nTerminals)
                return false;
            if (!(pWire->m_pCompA == pComp && pWire->m_nTermA == i) &&
                !(pWire->m_pCompB == pComp && pWire->m_nTermB == i))
                return false;
        }
    for (const CWire* pWire : *doc.m_pWires) {
        if (pWire->m_pCompA && pWire->m_pCompA->m_pWire[pWire->m_nTermA] != pWire)
            return false;
        if (pWire->m_pCompB && pWire->m_pCompB->m_pWire[pWire->m_nTermB] != pWire)
            return false;
    }
    return true;
}

// Every coordinate of the group is within a million pixels of the workbench's origin.
inline bool LiesNearTheWorkbench(const CClipboardData& clip) {
    constexpr qint64 kFar = 1 << 20;
    auto near = [](qint64 n) { return n > -kFar && n < kFar; };
    for (const CComponent* pComp : clip.m_clipComponents)
        if (!near(pComp->m_ptPos.x()) || !near(pComp->m_ptPos.y()) || !near(pComp->m_rect.right) ||
            !near(pComp->m_rect.bottom))
            return false;
    for (const CWire* pWire : clip.m_clipWires)
        for (const QPoint& pt : pWire->m_pPoints)
            if (!near(pt.x()) || !near(pt.y()))
                return false;
    for (const CText* pText : clip.m_clipTexts) {
        const CRect& rc = pText->m_rect;
        if (!near(rc.left) || !near(rc.top) || !near(rc.right) || !near(rc.bottom))
            return false;
    }
    return true;
}

// One fuzz input: read it as clipboard data. A refused stream leaves nothing behind; an
// accepted one pastes into a circuit that holds together, and copying that circuit gives a
// stream that is accepted again.
inline void FuzzOneClipboard(const uint8_t* pData, size_t nSize) {
    const QByteArray bytes(reinterpret_cast<const char*>(pData), qsizetype(nSize));
    CClipboardData clip;
    if (!clip.Read(bytes, nullptr)) {
        if (!clip.IsEmpty())
            __builtin_trap();
        return;
    }
    // Groups far outside any workbench are not placed: moving them would overflow.
    if (!LiesNearTheWorkbench(clip))
        return;
    const CRect box = clip.BoundingRect();
    CVonnDoc doc;
    clip.PasteInto(doc, QPoint(2 - box.left, 2 - box.top));
    if (!clip.IsEmpty() || !ConnectionsHoldTogether(doc))
        __builtin_trap();
    CClipboardData again;
    if (!again.Read(CClipboardData::WriteSelection(doc), nullptr))
        __builtin_trap();
    doc.m_pWires->RemoveIncomplete();
    if (!ConnectionsHoldTogether(doc))
        __builtin_trap();
}
