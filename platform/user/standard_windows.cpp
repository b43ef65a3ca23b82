/*
 * Implements a window that keeps an image to draw on and a text box that breaks its text into
 * lines. The image window makes its device context on first demand and hands out the same one
 * until it is destroyed. The text box only marks its lines stale when text, size or font is set;
 * the next query lays out the whole text again, so several changes in a row cost one layout.
 */
#include "platform/user/standard_windows.h"

#include <QTextLayout>

#include <algorithm>

namespace user {

SurfaceWindow::SurfaceWindow(QSize size)
    : surface_(std::make_shared<gdi::ImageSurface>(size.width(), size.height()))
{
}

SurfaceWindow::~SurfaceWindow()
{
    // `surface_` is still held here, as members go only after the destructor's body.
    if (dc_ != 0) gdi::DeleteDC(dc_);
}

QSize SurfaceWindow::clientSize() const
{
    return surface_->bounds().size();
}

QPoint SurfaceWindow::clientOrigin() const
{
    return originOnScreen ? originOnScreen() : QPoint();
}

gdi::HDC SurfaceWindow::deviceContext()
{
    if (dc_ == 0) dc_ = gdi::CreateSurfaceDC(surface_);
    return dc_;
}

void SurfaceWindow::resize(QSize size)
{
    surface_->resize(size.width(), size.height());
}

FormattingTextBox::FormattingTextBox()
    : fontHandle_(gdi::GetStockObject(gdi::SYSTEM_FONT)), font_(gdi::FontOf(fontHandle_))
{
}

void FormattingTextBox::setText(const QString& text)
{
    text_ = text;
    linesValid_ = false;
}

void FormattingTextBox::move(const QRect& geometry, bool)
{
    size_ = geometry.size();
    linesValid_ = false;
}

void FormattingTextBox::setFont(gdi::HFONT font, bool)
{
    fontHandle_ = font;
    font_ = gdi::FontOf(font);
    linesValid_ = false;
}

int FormattingTextBox::lineCount() const
{
    return static_cast<int>(lines().size());
}

int FormattingTextBox::lineIndex(int line) const
{
    const auto& all = lines();
    if (line < 0 || line >= static_cast<int>(all.size())) return -1;
    return all[static_cast<std::size_t>(line)].start;
}

int FormattingTextBox::lineLength(int index) const
{
    const auto& all = lines();
    // The last line whose start is at or before the index holds it.
    auto holder = std::upper_bound(all.begin(), all.end(), index,
                                   [](int i, const Line& line) { return i < line.start; });
    if (holder == all.begin()) return 0;
    // For "ab\r\ncd" the lines start at 0 and 4: index 3, inside the break, gives the first line's
    // length 2.
    return std::prev(holder)->length;
}

const std::vector<FormattingTextBox::Line>& FormattingTextBox::lines() const
{
    if (linesValid_) return lines_;
    lines_.clear();
    const QString lineBreak = QStringLiteral("\r\n");
    int offset = 0;
    for (const QString& paragraph : text_.split(lineBreak)) {
        appendParagraphLines(paragraph, offset);
        // Starts count from the beginning of the whole text, so the two break characters that
        // split() removed are added back.
        offset += static_cast<int>(paragraph.size()) + static_cast<int>(lineBreak.size());
    }
    linesValid_ = true;
    return lines_;
}

void FormattingTextBox::appendParagraphLines(const QString& paragraph, int offset) const
{
    if (paragraph.isEmpty()) {
        lines_.push_back(Line{offset, 0});
        return;
    }
    QTextLayout layout(paragraph, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A default QSize is -1 wide, so before the first move the text wraps to a width of 1.
    const qreal width = std::max(1, size_.width());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before start and
        // length are read.
        line.setLineWidth(width);
        lines_.push_back(Line{offset + line.textStart(), line.textLength()});
    }
    layout.endLayout();
}

} // namespace user
