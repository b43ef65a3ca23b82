#pragma once
// The table behind every drawing handle (internal to the drawing services).
// A handle packs a slot number (low 16 bits) and the slot's generation (bits
// 16-30), so a deleted handle that comes back does not reach the object that
// later reuses its slot. Stock objects live in the first slots with generation 0.

#include "platform/gdi/gdi.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/text_face.h"

#include <QFont>
#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace gdi::detail {

struct PenObject {
    int style = PS_SOLID;
    int width = 1; // logical units; 0 is one device pixel whatever the mapping
    COLORREF color = 0;
};

enum class BrushStyle { Solid, Null, Hatched };

struct BrushObject {
    BrushStyle style = BrushStyle::Solid;
    COLORREF color = 0;
};

// What CreateFontA was given; the Qt font is resolved on first use, so no
// font is looked up before the program has started Qt.
struct FontSpec {
    int height = 0;
    int weight = FW_DONTCARE;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t quality = DEFAULT_QUALITY;
    QString face;
};

// The Qt font (for widgets) and the face that measures and draws text.
struct ResolvedFont {
    QFont font;
    TextFace face;
};

struct FontObject {
    FontSpec spec;
    std::optional<ResolvedFont> resolved;
    // The font at the device height it last drew at under a scaling mapping.
    std::optional<std::pair<int, ResolvedFont>> mapped;
};

struct BitmapObject {
    QImage image;
    HDC selectedInto = 0;
};

struct RegionObject {
    QRect rect;
};

struct DcObject {
    // A window or page; null for a memory device context, which draws on `bitmap`.
    std::shared_ptr<Surface> surface;
    HBITMAP bitmap = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    std::optional<QRect> clip;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    POINT position; // logical
    Mapping mapping;
};

using Object = std::variant<PenObject, BrushObject, FontObject, BitmapObject, RegionObject, DcObject>;

class ObjectTable {
public:
    ObjectTable();

    // 0 when the table is full.
    HGDIOBJ add(Object object);
    bool remove(HGDIOBJ handle);

    template <class T> T* find(HGDIOBJ handle)
    {
        Slot* slot = slotOf(handle);
        return slot ? std::get_if<T>(&*slot->object) : nullptr;
    }
    bool isStock(HGDIOBJ handle) const;
    HGDIOBJ stock(int index) const;
    // The bitmap a new memory device context starts with (1 by 1 black).
    HBITMAP defaultBitmap() const { return defaultBitmap_; }

    // How many device contexts hold the object selected.
    void addSelection(HGDIOBJ handle);
    void dropSelection(HGDIOBJ handle);
    bool isSelected(HGDIOBJ handle);

    int liveCount() const { return liveCount_; }

private:
    struct Slot {
        std::optional<Object> object;
        std::uint16_t generation = 0;
        int selections = 0;
    };
    Slot* slotOf(HGDIOBJ handle);
    HGDIOBJ addStock(Object object);

    std::vector<Slot> slots_;
    std::vector<std::uint16_t> freeSlots_;
    std::array<HGDIOBJ, 18> stock_{};
    HBITMAP defaultBitmap_ = 0;
    std::size_t stockSlots_ = 0;
    int liveCount_ = 0;
};

// The process's table, with the stock objects made on first use.
ObjectTable& objects();

// The Qt font of a font object (see CreateFontA for the height rule) and the
// face all text is measured and drawn with; the face at the height the
// mapping gives it.
const QFont& resolvedFont(FontObject& font);
const TextFace& resolvedFace(FontObject& font);
const TextFace& mappedFace(FontObject& font, const Mapping& mapping);

// Colour conversion between 0x00BBGGRR and Qt.
QRgb toQRgb(COLORREF color);
COLORREF fromQRgb(QRgb rgb);

} // namespace gdi::detail
