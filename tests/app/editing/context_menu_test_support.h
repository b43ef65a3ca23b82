#pragma once
// A context-menu host that shows nothing: it keeps every bar it was given,
// reports the item it is told to choose as highlighted, and chooses it (or
// dismisses the menu when told nothing).

#include "app/editing/context_menu.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relaywright::menu_test {

class ScriptedMenuHost : public ContextMenuHost {
public:
    ScriptedMenuHost() { SetContextMenuHost(this); }
    ~ScriptedMenuHost() override { SetContextMenuHost(nullptr); }
    ScriptedMenuHost(const ScriptedMenuHost&) = delete;
    ScriptedMenuHost& operator=(const ScriptedMenuHost&) = delete;

    // The next menu chooses the first item (popups searched too) with this
    // id, and with this parameter when one is given; then it dismisses again.
    void choose(int32_t id, std::optional<std::string> parameter = std::nullopt)
    {
        id_ = id;
        parameter_ = std::move(parameter);
    }

    const ContextMenuItem* showPopup(const ContextMenuBar& bar, const MenuHighlightHandler& highlighted) override
    {
        shown.push_back(bar);
        const ContextMenuItem* item = id_ ? find(bar.items) : nullptr;
        id_.reset();
        if (item) highlighted(*item, nullptr);
        return item;
    }

    std::vector<ContextMenuBar> shown;

private:
    const ContextMenuItem* find(const ContextMenuItems& items) const
    {
        for (const ContextMenuItem& item : items) {
            if (!item.popup && item.id == *id_ && (!parameter_ || item.parameter == *parameter_)) return &item;
            if (const ContextMenuItem* inner = find(item.items)) return inner;
        }
        return nullptr;
    }

    std::optional<int32_t> id_;
    std::optional<std::string> parameter_;
};

} // namespace relaywright::menu_test
