#pragma once
// The Qt side of the window services that needs no widget: the pointer is
// where the application's last pointer event put it, and the application's
// mouse and key events feed the asynchronous key state (mouse buttons, ESC,
// Ctrl, Shift, Tab, Delete, space, the arrows and F1 to F12; X11's repeat
// pairs of a held key are dropped; everything is released when the
// application loses the focus). The program calls this once after creating
// its application object.

namespace user __attribute__((visibility("default"))) {

void InstallQtServices();
// The virtual key of a Qt key the key state keeps; -1 for any other key.
int virtualKeyOfQtKey(int key);

} // namespace user
