// Editing the properties of what lies under a double click.
#include "VonnView.h"

void CVonnView::EditProperties(QPoint ptWindow) {
    // Nothing is edited in the running view or in the middle of a gesture; the dialogs of the
    // kinds come with the instruments.
    if (IsRunning() || m_nMode != ModeIdle)
        return;
    (void)ptWindow;
}
