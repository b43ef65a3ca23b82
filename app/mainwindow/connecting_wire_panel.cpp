/*
 * Builds the connecting-wire panel and links its two combos to the editing code. The type combo
 * writes its choice through SetConnectingWireType, while the style combo is read on demand through
 * steps the constructor registers. A static slot holds the current panel, and the destructor
 * withdraws the steps because they capture its address. The constructor leaves the style combo
 * empty; InstallConnectingWirePanel gives it its first fill.
 */
#include "app/mainwindow/connecting_wire_panel.h"

#include "app/editing/editing_window_steps.h"
#include "app/project/diagram_loading.h"
#include "app/project/start_new_diagram.h"
#include "app/tables/global_values.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace relaywright {

namespace {

ConnectingWirePanel*& wirePanelSlot()
{
    static ConnectingWirePanel* panel = nullptr;
    return panel;
}

} // namespace

ConnectingWirePanel::ConnectingWirePanel(QWidget& frame) : QWidget(&frame)
{
    setObjectName(QStringLiteral("connectingWirePanel"));
    label_ = new QLabel(QStringLiteral("Wire:"), this);
    label_->setObjectName(QStringLiteral("lblConnectingWires"));
    wireTypes_ = new QComboBox(this);
    wireTypes_->setObjectName(QStringLiteral("ctcomboConnectingWireTypes"));
    wireStyles_ = new QComboBox(this);
    wireStyles_->setObjectName(QStringLiteral("ctcomboWireStyles"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(label_);
    row->addWidget(wireTypes_, 1);
    row->addWidget(wireStyles_, 1);
    auto* fill = new QHBoxLayout(&frame);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);

    filling_ = true;
    FillConnectingWireTypeCombo(*wireTypes_);
    wireTypes_->setCurrentIndex(ConnectingWireType());
    filling_ = false;
    connect(wireTypes_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) SetConnectingWireType(index + 1);
    });
    // An entry without a style cannot be the current one.
    connect(wireStyles_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Picking an entry whose data is zero or less jumps to entry 0. The handler then runs
        // again for entry 0; if that has no style either, selecting it again changes nothing, so
        // the calls end.
        if (filling_ || index < 0 || wireStyles_->itemData(index).toInt() > 0) return;
        wireStyles_->setCurrentIndex(0);
    });
    wirePanelSlot() = this;
    EditingWindowSteps& steps = editingWindowSteps();
    steps.selectedWireStyle = [this]() -> std::optional<int32_t> {
        if (wireStyles_->currentIndex() < 0) return std::nullopt;
        return wireStyles_->currentData().toInt();
    };
    steps.refillWireStyles = [this] { refillWireStyles(wireStyles_->currentIndex()); };
}

ConnectingWirePanel::~ConnectingWirePanel()
{
    // A newer panel may have taken over the slot and the steps, which must then stay.
    if (wirePanelSlot() != this) return;
    wirePanelSlot() = nullptr;
    EditingWindowSteps& steps = editingWindowSteps();
    steps.selectedWireStyle = nullptr;
    steps.refillWireStyles = nullptr;
}

void ConnectingWirePanel::refillWireStyles(int32_t position)
{
    // While this is set, the style handler ignores the changes of selection that the refill
    // causes.
    filling_ = true;
    RefillWireColorCombo(*wireStyles_);
    if (position >= 0 && position < wireStyles_->count()) wireStyles_->setCurrentIndex(position);
    filling_ = false;
}

ConnectingWirePanel* connectingWirePanel() { return wirePanelSlot(); }

void ApplyConnectingWirePanelStates(const ControlStates& states)
{
    ConnectingWirePanel* panel = connectingWirePanel();
    if (!panel) return;
    for (const std::string_view name : {control::kWireStyleCombo, control::kWireTypeCombo, control::kWireTypeLabel}) {
        const ControlState* state = findControlState(states, name, 0);
        // The lookup goes by object name, so the names set in the constructor must match the
        // control constants; a widget not found is skipped.
        QWidget* widget = panel->findChild<QWidget*>(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
        if (state && state->enabled && widget) widget->setEnabled(*state->enabled);
    }
}

void InstallConnectingWirePanel(QWidget& frame)
{
    auto* panel = new ConnectingWirePanel(frame);
    // The setting counts from 1 and list positions from 0, so 3 selects position 2; a setting of 0
    // gives -1, which leaves the refill's own selection.
    panel->refillWireStyles(lastWireStyleSetting() - 1);
    // Looks the panel up at each call, so it does nothing once the panel is gone.
    diagramLoadWindowSteps().RefillWireColorCombo = [](int32_t position) {
        if (ConnectingWirePanel* shown = connectingWirePanel()) shown->refillWireStyles(position);
    };
    newDiagramWindowSteps().selectedWireStyle = GetCurrentWireStyle;
}

} // namespace relaywright
