/*
 * Holds the process's drawing objects in numbered slots and hands out handles made of a slot
 * number and a generation. The constructor fills the first slots with stock objects of generation
 * 0; add reuses freed slots before it grows the table and gives each new object the slot's next
 * generation. Handles are resolved through slotOf, which turns away those whose object is gone or
 * replaced. Selection counts sit beside the objects, so that callers can tell whether one is in
 * use.
 */
#include "platform/gdi/object_table.h"

namespace gdi::detail {
namespace {

constexpr std::size_t kMaxSlots = 0xFFFF;
// Fifteen bits leave the top bit of a handle clear, so handles stay positive, as slotOf and
// isStock require.
constexpr std::uint16_t kMaxGeneration = 0x7FFF;

int slotNumber(HGDIOBJ handle) { return handle & 0xFFFF; }
std::uint16_t generationOf(HGDIOBJ handle) { return static_cast<std::uint16_t>((handle >> 16) & 0x7FFF); }

// Slot 5 in generation 2 gives 0x00020005.
HGDIOBJ makeHandle(std::size_t slot, std::uint16_t generation)
{
    return static_cast<HGDIOBJ>((static_cast<std::uint32_t>(generation) << 16) | static_cast<std::uint32_t>(slot));
}

} // namespace

ObjectTable::ObjectTable()
{
    slots_.resize(1); // slot 0 stays empty so no handle is 0
    const QString sans = QStringLiteral("DejaVu Sans");
    stock_[WHITE_BRUSH] = addStock(BrushObject{BrushStyle::Solid, RGB(255, 255, 255)});
    stock_[LTGRAY_BRUSH] = addStock(BrushObject{BrushStyle::Solid, RGB(192, 192, 192)});
    stock_[GRAY_BRUSH] = addStock(BrushObject{BrushStyle::Solid, RGB(128, 128, 128)});
    stock_[DKGRAY_BRUSH] = addStock(BrushObject{BrushStyle::Solid, RGB(64, 64, 64)});
    stock_[BLACK_BRUSH] = addStock(BrushObject{BrushStyle::Solid, RGB(0, 0, 0)});
    stock_[NULL_BRUSH] = addStock(BrushObject{BrushStyle::Null, 0});
    stock_[WHITE_PEN] = addStock(PenObject{PS_SOLID, 1, RGB(255, 255, 255)});
    stock_[BLACK_PEN] = addStock(PenObject{PS_SOLID, 1, RGB(0, 0, 0)});
    stock_[NULL_PEN] = addStock(PenObject{PS_NULL, 1, 0});
    stock_[ANSI_VAR_FONT] = addStock(FontObject{FontSpec{13, FW_NORMAL, false, false, false, DEFAULT_QUALITY, sans}, {}, {}});
    stock_[SYSTEM_FONT] = addStock(FontObject{FontSpec{16, FW_BOLD, false, false, false, DEFAULT_QUALITY, sans}, {}, {}});
    stock_[DEFAULT_GUI_FONT] = addStock(FontObject{FontSpec{-11, FW_NORMAL, false, false, false, DEFAULT_QUALITY, sans}, {}, {}});
    QImage black(1, 1, QImage::Format_RGB32);
    black.fill(Qt::black);
    defaultBitmap_ = addStock(BitmapObject{black, 0});
    // Must follow the last addStock: slots below this number are the stock ones, the default
    // bitmap included.
    stockSlots_ = slots_.size();
}

// Leaves liveCount_ alone, so stock objects are not counted as live.
HGDIOBJ ObjectTable::addStock(Object object)
{
    slots_.push_back(Slot{std::move(object), 0, 0});
    return makeHandle(slots_.size() - 1, 0);
}

HGDIOBJ ObjectTable::add(Object object)
{
    std::size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_.size() >= kMaxSlots) return 0;
        slots_.emplace_back();
        slot = slots_.size() - 1;
    }
    Slot& s = slots_[slot];
    // Runs from 1 to 0x7FFF and then back to 1, skipping 0, which marks stock objects.
    s.generation = static_cast<std::uint16_t>(s.generation % kMaxGeneration + 1);
    s.object = std::move(object);
    s.selections = 0;
    ++liveCount_;
    return makeHandle(slot, s.generation);
}

// Selections are not checked here; a caller that must keep a selected object asks isSelected
// first. The slot keeps its generation, so add can count on from it.
bool ObjectTable::remove(HGDIOBJ handle)
{
    Slot* slot = slotOf(handle);
    if (!slot || isStock(handle)) return false;
    slot->object.reset();
    freeSlots_.push_back(static_cast<std::uint16_t>(slotNumber(handle)));
    --liveCount_;
    return true;
}

ObjectTable::Slot* ObjectTable::slotOf(HGDIOBJ handle)
{
    if (handle <= 0) return nullptr;
    const auto index = static_cast<std::size_t>(slotNumber(handle));
    if (index == 0 || index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    // The generation check stops an old handle from reaching a newer object in the same slot.
    if (!slot.object || slot.generation != generationOf(handle)) return nullptr;
    return &slot;
}

bool ObjectTable::isStock(HGDIOBJ handle) const
{
    return handle > 0 && generationOf(handle) == 0 && static_cast<std::size_t>(slotNumber(handle)) < stockSlots_;
}

HGDIOBJ ObjectTable::stock(int index) const
{
    if (index < 0 || index >= static_cast<int>(stock_.size())) return 0;
    return stock_[static_cast<std::size_t>(index)];
}

void ObjectTable::addSelection(HGDIOBJ handle)
{
    if (Slot* slot = slotOf(handle)) ++slot->selections;
}

void ObjectTable::dropSelection(HGDIOBJ handle)
{
    if (Slot* slot = slotOf(handle); slot && slot->selections > 0) --slot->selections;
}

bool ObjectTable::isSelected(HGDIOBJ handle)
{
    Slot* slot = slotOf(handle);
    return slot && slot->selections > 0;
}

// The table is built on the first call, so it is ready whenever it is first needed.
ObjectTable& objects()
{
    // Never destroyed: objects may still be released while the process exits.
    static ObjectTable* table = new ObjectTable;
    return *table;
}

// COLORREF has red in its lowest byte and QRgb has blue there, so the channels are swapped one by
// one: 0x000000FF becomes 0xFFFF0000, with full alpha added.
QRgb toQRgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF fromQRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace gdi::detail
