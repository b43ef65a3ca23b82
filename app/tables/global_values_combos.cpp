// Combo boxes of wire colours and connecting-wire types. Item data is the
// wire-style table index (or the wire type); a selection is always translated
// between list position and table index through it.

#include "app/tables/global_values.h"

#include "app/text/qt_text.h"

#include <QComboBox>

#include <array>

namespace relaywright {
namespace {

struct WireType {
    int number;
    const char* name;
};

constexpr std::array<WireType, 4> kConnectingWireTypes{{
    {1, "Solid"},
    {2, "Dashed"},
    {3, "Defective Solid"},
    {4, "Defective Dashed"},
}};

} // namespace

void FillWireColorCombo(QComboBox& combo, const WireStyleTable& table)
{
    combo.clear();
    for (size_t n = 1; n < table.size(); ++n) {
        const std::string name = wireStyleName(table[n]);
        if (!name.empty()) combo.addItem(toQt(name), static_cast<int>(n));
    }
}

void RefillWireColorCombo(QComboBox& combo)
{
    const int position = combo.currentIndex();
    FillWireColorCombo(combo, globalValues().wireStyles);
    combo.setCurrentIndex(position < combo.count() ? position : -1);
}

int FindListIndexByItemData(const QComboBox& combo, int value)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).toInt() == value) return i;
    return -1;
}

void FillConnectingWireTypeCombo(QComboBox& combo)
{
    combo.clear();
    for (const WireType& type : kConnectingWireTypes) combo.addItem(type.name, type.number);
}

} // namespace relaywright
