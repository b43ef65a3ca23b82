#pragma once
// Windows that need no widget: the pixels of a diagram window, the hidden
// formatting text box, and plain stored windows that serve as labels and list
// boxes where nothing shows them (and as fakes in tests).

#include "platform/user/user.h"

#include <QFont>
#include <QStringList>

#include <vector>

namespace user __attribute__((visibility("default"))) {

// A diagram window's surface: the program's widget shows the image and hears of
// every change through `surface()->onChanged`; `originOnScreen` tells where the
// client area lies on the screen.
class SurfaceWindow : public Window {
public:
    explicit SurfaceWindow(QSize size);
    ~SurfaceWindow() override;
    SurfaceWindow(const SurfaceWindow&) = delete;
    SurfaceWindow& operator=(const SurfaceWindow&) = delete;

    QSize clientSize() const override;
    QPoint clientOrigin() const override;
    gdi::HDC deviceContext() override;
    // New client size; what fits of the pixels stays.
    void resize(QSize size);
    gdi::ImageSurface& surface() { return *surface_; }

    std::function<QPoint()> originOnScreen;

private:
    std::shared_ptr<gdi::ImageSurface> surface_;
    gdi::HDC dc_ = 0;
};

// The hidden multi-line text box the engine wraps texts with: lines break at
// CR LF and wrap at word boundaries (inside a word too long for a line) to the
// client width, in the font last set.
class FormattingTextBox : public WrappingTextWindow {
public:
    FormattingTextBox();

    QString text() const override { return text_; }
    void setText(const QString& text) override;
    QSize clientSize() const override { return size_; }
    void move(const QRect& geometry, bool repaint) override;
    void setFont(gdi::HFONT font, bool redraw) override;
    gdi::HFONT font() const override { return fontHandle_; }

    int lineCount() const override;
    int lineIndex(int line) const override;
    int lineLength(int index) const override;

private:
    struct Line {
        int start;
        int length;
    };
    const std::vector<Line>& lines() const;
    void appendParagraphLines(const QString& paragraph, int offset) const;

    QString text_;
    QSize size_;
    gdi::HFONT fontHandle_ = 0;
    QFont font_;
    mutable std::vector<Line> lines_;
    mutable bool linesValid_ = false;
};

// A window with text, size and screen origin kept in memory.
class MemoryWindow : public Window {
public:
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }
    QSize clientSize() const override { return size; }
    QPoint clientOrigin() const override { return origin; }
    void move(const QRect& geometry, bool) override { size = geometry.size(); }

    QSize size;
    QPoint origin;

private:
    QString text_;
};

// A list box kept in memory.
class MemoryListBox : public ListBox {
public:
    int count() const override { return static_cast<int>(lines.size()); }
    void insert(int index, const QString& text) override { lines.insert(index, text); }
    QString item(int index) const override { return lines.at(index); }
    void remove(int index) override { lines.removeAt(index); }
    void clear() override { lines.clear(); }

    QStringList lines;
};

} // namespace user
