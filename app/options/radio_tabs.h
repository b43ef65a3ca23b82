#pragma once
// The option dialogs' row of radio buttons serving as tabs, one page under
// each: the buttons in a row of their own, each page a child of the form
// named "page<i>", a click on button i calling `select(i)`.

#include <functional>
#include <span>

class QRadioButton;
class QWidget;

namespace relaywright {

// Fills `tabs` and `pages` (as many as `captions`) and returns the row.
QWidget* makeRadioTabRow(QWidget& form, std::span<const char* const> captions, std::span<QRadioButton*> tabs,
                         std::span<QWidget*> pages, const std::function<void(int)>& select);

} // namespace relaywright
