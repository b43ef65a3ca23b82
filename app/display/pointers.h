#pragma once
// The mouse pointers of the diagram windows: which picture a pointer kind
// (0..40) shows, the program's own pictures (the grab picture 1, cross-hair images 2..7 and the
// pictures 101..123 of probes, jumper clips and assignment arrows) with their
// hot spots, and the routines that set and reset the pointers of the two
// windows.

#include <QCursor>
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>

class QWidget;

namespace relaywright {

inline constexpr int32_t kLastWindowCursorKind = 40;

// What a pointer kind shows: one of the platform's pointers, or a picture of
// the program (its number: 2..7 or 101..123).
struct PointerPicture {
    Qt::CursorShape shape = Qt::CrossCursor;
    int32_t custom = 0; // 0: the platform's pointer `shape`
    bool operator==(const PointerPicture&) const = default;
};

// The picture of a kind 0..40. With `activePointers` false (the setting off, or
// troubleshooting access mode) the symbol, line and text pointers (14, 15, 17)
// are the plain arrow.
PointerPicture pointerPictureOf(int32_t kind, bool activePointers);

// A picture of the program, 32 by 32, and its hot spot; a null image for
// another number.
QImage pointerImage(int32_t number);
QPoint pointerHotSpot(int32_t number);

// The pointers of the two diagram windows. The main window attaches its
// drawing surfaces; a window not attached is skipped.
class DiagramPointers {
public:
    void attach(int32_t window, QWidget* surface);
    void detach(QWidget* surface);
    // Shows `picture` over the window unless it shows it already; a picture of
    // the program is made only when the window's last one differs.
    void show(int32_t window, const PointerPicture& picture);
    PointerPicture shown(int32_t window) const;
    // The number of the picture last made for the window (CustomCursorId).
    int32_t customCursorId(int32_t window) const;
    // How many pictures were made for the window (tests).
    int32_t picturesMade(int32_t window) const;
    void reset();

private:
    struct Slot {
        QWidget* surface = nullptr;
        PointerPicture shown;
        int32_t customId = 0;
        QCursor custom;
        int32_t made = 0;
    };
    Slot* slot(int32_t window);
    std::array<Slot, 2> slots_{};
};
DiagramPointers& diagramPointers();

// Whether the active pointers (14, 15, 17) show: the "Active Mouse Cursor"
// setting is on and the project is not in troubleshooting access mode.
bool activePointersShown();

// Shows the pointer of a kind over diagram window `window`; a kind outside
// 0..40 leaves it as it is.
void SetWindowCursor(int32_t window, int32_t kind);
// The cross-hair on both diagram windows.
void ResetDiagramCursors();
// The program's picture the diagram windows show while a clip is to be grabbed.
inline constexpr int32_t kClipGrabPicture = 1;
// Both diagram windows: the grab pointer, or the platform's default pointer.
void ShowClipGrabPointers();
void ShowDefaultDiagramPointers();

} // namespace relaywright
