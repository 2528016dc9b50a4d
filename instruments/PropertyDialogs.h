#pragma once

// Property editing of components. A double click opens the dialog made for the component's
// kind; some kinds have none and a double click on them does nothing. One table gives every
// kind its dialog: the dialog's title and fields, which of the component's values each field
// shows, its unit, and the check the values must pass.

#include "PropertyDialog.h"

#include <span>

class CComponent;
class CVonnDoc;
class QWidget;

enum class EEditResult {
    NoDialog,       // the kind has no dialog
    Unchanged,      // cancelled, or nothing to store
    Stored,         // values stored, the document marked modified
    PictureChanged, // as Stored, and the component shows a new picture
};

// The kinds type nType, subtypes nFirst..nLast, and their dialog. A kind whose dialog edits
// more than the component's values has an editor of its own.
struct SKindDialog {
    int nType;
    int nFirst;
    int nLast;
    const SDialogDesc* pDialog;
    EEditResult (*pfnEdit)(CComponent& comp, CVonnDoc& doc, QWidget* pParent) = nullptr;
};

std::span<const SKindDialog> KindDialogs();
// The row of a kind, or null when a double click on it opens nothing.
const SKindDialog* FindKindDialog(int nType, int nSubType);
// Whether a kind opens a property dialog: every catalogue kind but the galvanometer, the
// connections, the diodes other than the Zener and the amplifier.
bool HasPropertyDialog(int nType, int nSubType);

// The component's values as the dialog shows them.
void FillFromComponent(CPropertyDialog& dlg, const CComponent& comp);
// Whether the dialog's numbers pass its check (every one greater than 0, where it checks).
bool PassesCheck(const CPropertyDialog& dlg);
// The dialog's values stored back into the component.
void StoreInComponent(const CPropertyDialog& dlg, CComponent& comp);

// Opens the dialog of the component's kind and repeats it until its values pass the check or
// it is cancelled; accepted values are stored and mark the document modified. A meter stores
// a range only when it changed, and then loads the range's picture.
EEditResult EditComponentProperties(CComponent& comp, CVonnDoc& doc, QWidget* pParent);
