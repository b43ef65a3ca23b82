#pragma once
// The Qt side of the window services that needs no widget: the pointer is
// Qt's cursor, and the application's mouse and key events feed the
// asynchronous key state. The program calls this once after creating its
// application object.

namespace user __attribute__((visibility("default"))) {

void InstallQtServices();

} // namespace user
