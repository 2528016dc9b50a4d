/*
 * Fills a property dialog from a component's m_fValue array, runs it, then checks the values and
 * stores them back. EditComponentProperties finds the kind's row in the table and either hands the
 * whole edit to that row's own editor or builds a CPropertyDialog from the row's description. It
 * then repeats fill, LoadValues and Run until the user cancels or the values are accepted. Field i
 * of the description pairs with m_values[i] and with m_fValue[field.nValue]. FillFromComponent and
 * StoreInComponent apply mirrored conversions for each bind mode.
 */
#include "PropertyDialogs.h"

#include "Component.h"
#include "ProgramState.h"
#include "StoredValues.h"
#include "VonnDoc.h"

#include <algorithm>

// Rows are scanned in table order, with nFirst..nLast inclusive, and the first match wins.
const SKindDialog* FindKindDialog(int nType, int nSubType) {
    for (const SKindDialog& row : KindDialogs())
        if (row.nType == nType && nSubType >= row.nFirst && nSubType <= row.nLast)
            return &row;
    return nullptr;
}

bool HasPropertyDialog(int nType, int nSubType) {
    return FindKindDialog(nType, nSubType) != nullptr;
}

void FillFromComponent(CPropertyDialog& dlg, const CComponent& comp) {
    const auto fields = dlg.Desc().fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const SFieldDesc& field = fields[i];
        SFieldValue& v = dlg.m_values[i];
        const float fStored = comp.m_fValue[field.nValue];
        switch (field.bind) {
        case SFieldDesc::None:
            break;
        case SFieldDesc::Value:
            v.f = fStored;
            break;
        case SFieldDesc::Choice:
            // StoreInComponent writes index + 0.1, so a stored 2.1 truncates back to choice 2.
            v.i = TruncState(fStored);
            break;
        case SFieldDesc::Count:
            // A negative stored value is clamped to 0 before the unsigned cast, so -3 shows as 0
            // and not as a wrapped 32-bit number.
            v.n = unsigned(std::max(0, TruncState(fStored)));
            break;
        case SFieldDesc::PerResistance:
            // The field shows the stored value divided by m_fValue[0]: a stored 10 with
            // m_fValue[0] = 5 shows 2.
            v.f = fStored / comp.m_fValue[0];
            break;
        }
    }
}

bool PassesCheck(const CPropertyDialog& dlg) {
    const auto fields = dlg.Desc().fields;
    // A dialog without a message has no check, so any values pass.
    if (!dlg.Desc().szCheck)
        return true;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Unbound fields such as buttons carry no component value and are not checked.
        if (fields[i].bind == SFieldDesc::None)
            continue;
        // Greater than 0 by sign and value: -0 and NaN fail.
        if (fields[i].kind == SFieldDesc::Float && !(dlg.m_values[i].f > 0.0f))
            return false;
        // An unsigned value passes when it is not zero; the field's own range applies when the
        // dialog is accepted.
        if (fields[i].kind == SFieldDesc::UInt && dlg.m_values[i].n == 0)
            return false;
    }
    return true;
}

void StoreInComponent(const CPropertyDialog& dlg, CComponent& comp) {
    const auto fields = dlg.Desc().fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const SFieldDesc& field = fields[i];
        const SFieldValue& v = dlg.m_values[i];
        float& fStored = comp.m_fValue[field.nValue];
        switch (field.bind) {
        case SFieldDesc::None:
            break;
        case SFieldDesc::Value:
            fStored = v.f;
            break;
        case SFieldDesc::Choice:
            // With no button checked (a stored choice outside the group) the choice stays.
            if (v.i >= 0)
                fStored = float(v.i) + 0.1f;
            break;
        case SFieldDesc::Count:
            fStored = float(v.n);
            break;
        case SFieldDesc::PerResistance:
            // This mirrors the fill with the current m_fValue[0]: a shown 2 with m_fValue[0] = 5
            // stores 10.
            fStored = comp.m_fValue[0] * v.f;
            break;
        }
    }
}

namespace {

// A meter's range: stored only when the user picked another one.
bool RangeChanged(const CPropertyDialog& dlg, const CComponent& comp) {
    const auto fields = dlg.Desc().fields;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].bind == SFieldDesc::Choice) {
            const int nChoice = dlg.m_values[i].i;
            // A choice of -1 (no button checked) never counts as a change, and neither does
            // picking the stored range again: a stored 1.1 with choice 1 leaves the meter
            // unchanged.
            if (nChoice >= 0 && nChoice != TruncState(comp.m_fValue[fields[i].nValue]))
                return true;
        }
    return false;
}

} // namespace

EEditResult EditComponentProperties(CComponent& comp, CVonnDoc& doc, QWidget* pParent) {
    const SKindDialog* pRow = FindKindDialog(comp.m_nType, comp.m_nSubType);
    if (!pRow)
        return EEditResult::NoDialog;
    // A row with an editor of its own, such as the oscilloscope's, replaces the generic dialog
    // entirely.
    if (pRow->pfnEdit)
        return pRow->pfnEdit(comp, doc, pParent);
    // A description without fields has nothing to exchange and is treated as no dialog.
    if (!pRow->pDialog || pRow->pDialog->fields.empty())
        return EEditResult::NoDialog;
    const SDialogDesc& desc = *pRow->pDialog;
    CPropertyDialog dlg(desc, pParent);
    for (;;) {
        // Each showing starts from the component's values: refused input is discarded.
        FillFromComponent(dlg, comp);
        dlg.LoadValues();
        if (dlg.Run() != QDialog::Accepted)
            return EEditResult::Unchanged;
        // Range dialogs skip PassesCheck and return Unchanged when the same range is picked again.
        if (desc.bRangeOnly) {
            if (!RangeChanged(dlg, comp))
                return EEditResult::Unchanged;
            StoreInComponent(dlg, comp);
            // The picture is reloaded only here, after the new choice has been stored.
            comp.ReloadPicture();
            doc.SetModifiedFlag(true);
            return EEditResult::PictureChanged;
        }
        if (PassesCheck(dlg)) {
            StoreInComponent(dlg, comp);
            doc.SetModifiedFlag(true);
            return EEditResult::Stored;
        }
        // After the message the loop opens the dialog again. It ends only on cancel or on values
        // that pass.
        ProgramState().ShowMessage(QString::fromLatin1(desc.szCheck));
    }
}
