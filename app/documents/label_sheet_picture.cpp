/*
 * Scales a wire-label sheet from twips to pixels and paints it. Showing a page, clearing it and
 * resizing the widget each lead to layOut, which recomputes the cached rectangles and schedules a
 * repaint. Painting reads those rectangles alone and never the page, so a change to the page or
 * the room must pass through layOut to be seen.
 */
#include "app/documents/label_sheet_picture.h"

#include "app/documents/label_page.h"

#include <QPainter>

#include <algorithm>

namespace relaywright {

namespace {

bool hasTape(const rw::WireLabelPage& page)
{
    return page.TopTapeHeight > 0 || page.BottomTapeHeight > 0 || page.LeftTapeWidth > 0 || page.RightTapeWidth > 0;
}

// A rectangle drawn on whole pixels, its outline inside it.
QRect onPixels(const QRectF& r)
{
    return QRect(QPoint(qRound(r.left()), qRound(r.top())), QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1));
}

} // namespace

// The smaller of the two ratios wins, so the whole sheet fits and keeps its proportions. A 12240
// by 15840 sheet in a room of 280 by 280 is scaled by 280 / 15840, becomes about 216 by 280 pixels
// and starts 32 pixels right of the origin.
LabelSheetGeometry labelSheetGeometry(const rw::WireLabelPage& page, QSizeF inner, int reserve, int origin)
{
    LabelSheetGeometry g;
    const double roomWidth = inner.width() - reserve, roomHeight = inner.height() - reserve;
    // An empty result makes paintEvent draw nothing, and the division below never meets a zero
    // page size.
    if (page.PageWidth <= 0 || page.PageHeight <= 0 || roomWidth <= 0 || roomHeight <= 0) return g;
    const double s = std::min(roomWidth / page.PageWidth, roomHeight / page.PageHeight); // pixels per twip
    const QSizeF size(page.PageWidth * s, page.PageHeight * s);
    const QPointF at(origin + qRound((roomWidth - size.width()) / 2), origin + qRound((roomHeight - size.height()) / 2));
    g.sheet = QRectF(at, size);
    g.shadow = g.sheet.translated(kSheetShadowOffset, kSheetShadowOffset);
    const bool tape = hasTape(page);
    const double cellWidth = labelCellWidth(page) * s, cellHeight = labelCellHeight(page) * s;
    for (const LabelCell& cell : LabelPageCells(page)) {
        const QPointF corner = at + QPointF(cell.x * s, cell.y * s);
        if (tape) g.tapes.emplace_back(corner, QSizeF(cellWidth, cellHeight));
        g.labels.emplace_back(corner + QPointF(page.LeftTapeWidth * s, page.TopTapeHeight * s),
                              QSizeF(page.LabelWidth * s, page.LabelHeight * s));
    }
    return g;
}

LabelSheetPicture::LabelSheetPicture(int reserve, int origin, QWidget* parent)
    : QWidget(parent), reserve_(reserve), origin_(origin)
{
}

void LabelSheetPicture::showPage(const rw::WireLabelPage& page)
{
    page_ = page;
    layOut();
}

void LabelSheetPicture::clearPage()
{
    page_.reset();
    layOut();
}

void LabelSheetPicture::layOut()
{
    geometry_ = page_ ? labelSheetGeometry(*page_, contentsRect().size(), reserve_, origin_) : LabelSheetGeometry{};
    update();
}

void LabelSheetPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void LabelSheetPicture::paintEvent(QPaintEvent*)
{
    if (geometry_.sheet.isEmpty()) return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    // The rectangles were computed from the size of the contents area, so they count from its
    // corner.
    painter.translate(contentsRect().topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128));
    painter.drawRect(onPixels(geometry_.shadow));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(onPixels(geometry_.sheet));
    // This clip replaces the first one and cuts labels at the sheet's edge, so the shadow has to
    // be painted before it.
    painter.setClipRect(onPixels(geometry_.sheet));
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(QBrush(QColor(96, 96, 96), Qt::BDiagPattern));
    for (const QRectF& tape : geometry_.tapes) painter.drawRect(onPixels(tape));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    for (const QRectF& label : geometry_.labels) painter.drawRect(onPixels(label));
}

} // namespace relaywright
