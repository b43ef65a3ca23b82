/*
 * Keeps one non-owning window pointer in a function-local static, which the getter reads and the
 * setter replaces.
 */
#include "app/dialogs/program_window.h"

namespace relaywright {
namespace {

QWidget*& programWindowSlot()
{
    static QWidget* window = nullptr;
    return window;
}

} // namespace

QWidget* programWindow() { return programWindowSlot(); }

void SetProgramWindow(QWidget* window) { programWindowSlot() = window; }

} // namespace relaywright
