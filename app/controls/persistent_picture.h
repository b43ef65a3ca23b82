#pragma once
// A picture box that keeps its drawing: a gdi bitmap the size of the widget,
// drawn through its device context and painted from it. A new size makes a
// fresh picture cleared to the background colour (at the resize event, or
// at fitImage for a hidden widget, whose resize event waits for its showing).

#include "platform/gdi/gdi_types.h"

#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <limits>

namespace relaywright {

class PersistentPicture : public QWidget {
public:
    explicit PersistentPicture(QWidget* parent = nullptr, int32_t background = 0xFFFFFF);
    ~PersistentPicture() override;
    PersistentPicture(const PersistentPicture&) = delete;
    PersistentPicture& operator=(const PersistentPicture&) = delete;

    gdi::HDC dc() const { return dc_; }
    const QImage* image() const;
    // The same pixels, for a caller that writes them itself and repaints what it wrote.
    QImage* pixels();
    // The colour (0x00BBGGRR) a clear and a resize fill it with.
    void setBackground(int32_t colour) { background_ = colour; }
    void clear();
    // A fresh picture when the widget's size differs from the picture's.
    void fitImage();
    // The pixels of `region` handed to the screen at once, written straight
    // into the window's backing store and flushed, without a paint cycle (on
    // X that cycle first waits for the server to finish with the pixels it
    // last sent). False, with nothing done, where that would not reach the
    // screen, and the first time at a new place in the window: the caller
    // repaints `region` instead.
    bool showAtOnce(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void release();
    bool copyIntoPaintDevice(const QImage& picture, const QRegion& region);
    bool flushedPixelsShow(const QImage& picture, const QRegion& shown);

    // Whether pixels flushed past the paint cycle were seen to reach the
    // screen: tried once, on the first flush.
    enum class DirectFlush { Untried, Shows, Lost };
    DirectFlush directFlush_ = DirectFlush::Untried;
    // The last region shown at once, with what it was cut from: a marching
    // border shows the same lanes every tick, so the cutting (region
    // operations, each allocating) runs again only when one of them changed.
    struct ShownRegion {
        QRegion asked, visible;
        QPoint place{std::numeric_limits<int>::min(), 0}; // none yet
        QRegion here, onWindow;
    } shown_;

    int32_t background_;
    gdi::HDC dc_ = 0;
    gdi::HBITMAP bitmap_ = 0;
    gdi::HGDIOBJ previous_ = 0;
};

} // namespace relaywright
