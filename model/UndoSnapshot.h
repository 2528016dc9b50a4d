#pragma once

#include <QByteArray>
#include <QString>

class CVonnDoc;

// One level of undo for a view: the whole circuit as the circuit file lays it out (workbench
// size, wires, components, text items, connections), taken before a change. Each snapshot
// replaces the one before.
class CUndoSnapshot {
public:
    // Replaces the snapshot by the document as it stands.
    void Save(CVonnDoc& doc);
    // Exchanges snapshot and document: the document becomes what was saved and the snapshot
    // what the document was, so that a second swap restores what the first one took away.
    // False, changing nothing, when there is no snapshot or it cannot be read back.
    bool Swap(CVonnDoc& doc, QString* pstrError = nullptr);

    bool IsAvailable() const { return m_bUndoAvailable != 0; }
    const QByteArray& Bytes() const { return m_undoFile; }

private:
    QByteArray m_undoFile;
    int m_bUndoAvailable = 0;
};
