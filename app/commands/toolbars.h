#pragma once
// The edit toolbar cttoolbarEdit, built from the command table: buttons by
// position (separators count), each running its row through the dispatch.

#include "app/commands/command_table.h"

#include <QToolBar>

#include <array>
#include <functional>

class QAction;

namespace relaywright {

class EditToolbar : public QToolBar {
public:
    // `click` receives the button id of a clicked button.
    EditToolbar(QWidget* parent, std::function<void(int32_t id)> click);

    // The button at a position (1..26), nullptr for a separator.
    QAction* item(int32_t position) const;
    void setItemEnabled(int32_t position, bool enabled);
    void setItemPressed(int32_t position, bool pressed);
    bool itemPressed(int32_t position) const;
    void setItemTip(int32_t position, const std::string& tip);

private:
    std::array<QAction*, kEditToolbarPositions + 1> items_{};
};

// The button's picture, drawn at `size` pixels.
QIcon editToolbarIcon(int32_t id, int size);

} // namespace relaywright
