#pragma once

// Property editing of components. A double click opens the dialog made for the component's
// kind; some kinds have none and a double click on them does nothing.

// Whether a kind opens a property dialog: every catalogue kind but the galvanometer, the
// connections, the diodes other than the Zener and the amplifier.
bool HasPropertyDialog(int nType, int nSubType);
