#include "UndoSnapshot.h"

#include "Archive.h"
#include "VonnDoc.h"

void CUndoSnapshot::Save(CVonnDoc& doc) {
    // Written over the old bytes, so a snapshot of a large circuit reuses its buffer.
    m_undoFile.resize(0);
    CArchive ar(&m_undoFile, CArchive::Store);
    doc.Serialize(ar);
    m_bUndoAvailable = 1;
}

bool CUndoSnapshot::Swap(CVonnDoc& doc, QString* pstrError) {
    if (!m_bUndoAvailable)
        return false;
    QByteArray current = doc.SaveToBytes();
    if (!doc.LoadFromBytes(m_undoFile, pstrError))
        return false;
    m_undoFile = std::move(current);
    return true;
}
