#pragma once
// The one dispatch of the main window's commands, and the procedures it runs.
// A menu item, a Ctrl key and an edit toolbar button all enter Execute with
// the command's bar and id: the dispatch refuses a command whose guard (or a
// guard of a menu above it) fails, as a disabled item would, and otherwise
// hands the row and its arguments to the handlers.

#include "app/commands/command_table.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace relaywright {

// What runs a command once the dispatch let it through.
class CommandHandlers {
public:
    virtual ~CommandHandlers() = default;
    // arg1 and arg2 are the row's, except that a wire-colour item passes its
    // parameter (the wire style index) as arg1.
    virtual void run(const CommandRow& row, int32_t arg1, int32_t arg2) = 0;
};

class CommandDispatch {
public:
    using StateReader = std::function<CommandState()>;
    explicit CommandDispatch(CommandHandlers& handlers, StateReader reader = readCommandState);

    // Runs command `id` of `bar`; answers whether it ran (a popup, an unknown
    // id and a refused command do nothing).
    bool Execute(CommandBar bar, int32_t id, int32_t parameter = 0);
    // Ctrl+letter: the command bound to the letter in the current main view.
    bool ExecuteCtrlKey(char letter);
    // Binds the Ctrl keys of main view t (SetMenusForDisplayType).
    void BindCtrlKeys(int32_t displayType);
    // The menu id Ctrl+letter runs now, 0 when none.
    int32_t CtrlKeyCommand(char letter) const;

private:
    CommandHandlers& handlers_;
    StateReader reader_;
    std::map<char, int32_t> keys_;
};

// What opening a popup does first and which refresh follows (the document
// set's popups 1001..1007 refresh from the documents' rules, but the label menu).
enum class PopupRefresh : uint8_t { None, FileMenu, EditMenu, ViewMenu, OptionsMenu, WireColorsMenu, DocumentMenu };
struct PopupOpening {
    bool commitEdits = false; // store a cell text being typed first
    PopupRefresh refresh = PopupRefresh::None;
};
PopupOpening popupOpeningRule(int32_t popupId);

// The procedures of the diagram commands, with the codes the menus, keys,
// toolbars and context menus pass.
class MainCommands : public CommandHandlers {
public:
    void run(const CommandRow& row, int32_t arg1, int32_t arg2) override;

    void FileCommand(int32_t code);
    void EditCommand(int32_t code, int32_t forceDiagram);
    void ViewCommand(int32_t code);
    void OptionsCommand(int32_t code);
    void ShowDiagramOptions(int32_t tab);

private:
    void clearWireNumbers(int32_t all);
};

// The support mail: the address (from the downloaded support list or the
// settings) is used only when it is one plain e-mail address; otherwise the
// fallback. Answers the address used.
std::string supportAddress(std::string_view candidate);
bool isPlainEmailAddress(std::string_view text);
// "mailto:<address>?body=&subject=Support%20Inquiry" as a URL.
std::string supportMailLink(std::string_view address);
// The link the support command opens, from the stored address.
std::string supportMailLinkToOpen();
inline constexpr std::string_view kSupportAddressKey = "ZPKSOFTWARETECH";

} // namespace relaywright
