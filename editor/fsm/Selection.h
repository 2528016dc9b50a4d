#pragma once

#include "Rect.h"

class CComponent;
class CVonnView;

// What selecting means on a view: the items' selected flags, one outline per selected
// component (its rectangle grown by one pixel) and text item (its rectangle), and the wires
// that follow their two selected end components.
namespace Selection {

CRect OutlineOf(const CComponent& comp);
// Deselects every text item and component and clears the outlines.
void DeselectAll(CVonnView& view);
// Clears the outlines and adds them again: every selected text item, then every selected
// component, each list from its head.
void RebuildOutlines(CVonnView& view);
// A wire whose two ends are both selected becomes selected; every other wire that is not
// plain becomes plain.
void FollowWires(CVonnView& view);

} // namespace Selection
