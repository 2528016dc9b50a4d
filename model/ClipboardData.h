#pragma once

#include "ComponentList.h"
#include "Rect.h"
#include "TextList.h"
#include "WireList.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <vector>

class CComponent;
class CText;
class CVonnDoc;
class CWire;

// A group of circuit items as it travels between circuit windows and programs: a component
// list record, a wire list record and a text list record as the circuit file writes them, then
// a count and the connections between the group's components and wires, each as (component
// index, terminal, 1 for the wire's first end else 0, wire index). Knows no window: the view
// puts the bytes on the clipboard and takes them off.
class CClipboardData {
public:
    CClipboardData() = default;
    ~CClipboardData();
    CClipboardData(const CClipboardData&) = delete;
    CClipboardData& operator=(const CClipboardData&) = delete;

    // The stream of these items, in the order given; a connection is written for every
    // terminal of a given component whose wire is among the given wires.
    static QByteArray Write(const std::vector<CComponent*>& components,
                            const std::vector<CWire*>& wires, const std::vector<CText*>& texts);
    // The stream of the document's selection: the selected text items and the selected wires
    // (state 1) in document order, the selected components in reverse document order.
    static QByteArray WriteSelection(const CVonnDoc& doc);

    // Reads a stream that came from outside the program. A stream that ends early, announces
    // more than its bytes hold, or has a connection record that does not fit (an index outside
    // the group, a terminal the component does not have, a second wire on a terminal, a second
    // terminal on a wire end) is refused as a whole: false, *pstrError says why, and the
    // scratch lists are empty. Bytes after the stream are ignored.
    bool Read(const QByteArray& bytes, QString* pstrError);
    // The union of the boxes of the items read: components, wires and text items.
    CRect BoundingRect() const;
    // Hands the items read to the document: each is selected (a wire gets state 1), moved by
    // d and put at the head of its list, walking the scratch lists from their heads. The
    // components thus come back in the order they were copied in. The scratch lists are empty
    // afterwards.
    void PasteInto(CVonnDoc& doc, QPoint d);
    // Deletes whatever was read and not pasted.
    void Clear();
    bool IsEmpty() const;

    static constexpr const char* kUnreadable = "The clipboard holds no circuit that can be pasted.";

    // The scratch lists of one paste, in stream order; they own their items until PasteInto.
    // Declared so that the wires go before the components they hang on.
    CComponentList m_clipComponents;
    CWireList m_clipWires;
    CTextList m_clipTexts;

private:
    bool ReadConnections(CArchive& ar);
};
