/*
 * Holds the single message box the core uses; it is null until SetFrmMessageBox is called.
 */
#include "core/IMessageBox.h"

namespace {
IMessageBox *g_box = nullptr;
}

IMessageBox *frmMessageBox() { return g_box; }
void SetFrmMessageBox(IMessageBox *box) { g_box = box; }
