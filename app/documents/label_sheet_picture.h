#pragma once
// The scaled picture of a wire-label sheet that the page dialog and the
// new-project wizard's label page show: the white sheet with its grey shadow
// 6 pixels right and down, one white rectangle per label and, when the sheet
// has tape, one hatched rectangle per label cell behind it. The cells come
// from the placement rule (label_page.h). The sheet is scaled to the room
// the widget leaves after `reserve` pixels in each direction and centred in
// it, `origin` pixels from the widget's top left.

#include "shared/records/wire.h"

#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace relaywright {

// The picture's rectangles in widget pixels.
struct LabelSheetGeometry {
    QRectF sheet;
    QRectF shadow;
    std::vector<QRectF> tapes; // empty when the sheet has no tape
    std::vector<QRectF> labels;
};
inline constexpr int kSheetShadowOffset = 6;
LabelSheetGeometry labelSheetGeometry(const rw::WireLabelPage& page, QSizeF inner, int reserve, int origin);

class LabelSheetPicture : public QWidget {
public:
    LabelSheetPicture(int reserve, int origin, QWidget* parent);

    // Shows the sheet (drawn again whenever the widget's size changes).
    void showPage(const rw::WireLabelPage& page);
    // Hides the sheet, its shadow and its labels.
    void clearPage();
    bool showsPage() const { return page_.has_value(); }
    const LabelSheetGeometry& geometry() const { return geometry_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    int reserve_;
    int origin_;
    std::optional<rw::WireLabelPage> page_;
    LabelSheetGeometry geometry_;
};

} // namespace relaywright
