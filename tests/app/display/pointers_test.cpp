// The pointer pictures of the diagram windows: kinds, pictures and hot spots.

#include "app/display/pointers.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <utility>

using namespace relaywright;

TEST(PointerPictures, KindsMapToThePicturesAndHotSpots)
{
    struct Row {
        int32_t kind;
        PointerPicture picture;
    };
    // The second value is the number of a drawn picture; 0 goes with a shape that the platform
    // supplies.
    const Row rows[] = {
        {0, {Qt::CrossCursor, 0}},       {3, {Qt::SizeFDiagCursor, 0}}, {4, {Qt::SizeBDiagCursor, 0}},
        {7, {Qt::SizeVerCursor, 0}},     {8, {Qt::SizeHorCursor, 0}},   {9, {Qt::SizeAllCursor, 0}},
        {11, {Qt::ArrowCursor, 0}},      {12, {Qt::BitmapCursor, 2}},   {17, {Qt::BitmapCursor, 7}},
        {18, {Qt::BitmapCursor, 101}},   {19, {Qt::BitmapCursor, 103}}, {20, {Qt::BitmapCursor, 102}},
        {21, {Qt::BitmapCursor, 104}},   {22, {Qt::BitmapCursor, 105}}, {37, {Qt::BitmapCursor, 120}},
        {38, {Qt::BitmapCursor, 121}},   {40, {Qt::BitmapCursor, 123}},
    };
    // With true, kind 17 has its drawn picture 7; the next check passes false and gets the arrow
    // for the same kind.
    for (const Row& row : rows) EXPECT_EQ(pointerPictureOf(row.kind, true), row.picture) << row.kind;
    // False does not turn every kind into the arrow: 14, 15 and 17 fall back to it, while 16 still
    // shows picture 6.
    for (int32_t kind : {14, 15, 17}) EXPECT_EQ(pointerPictureOf(kind, false), (PointerPicture{Qt::ArrowCursor, 0}));
    EXPECT_EQ(pointerPictureOf(16, false), (PointerPicture{Qt::BitmapCursor, 6}));
    EXPECT_EQ(pointerHotSpot(5), QPoint(8, 23));
    EXPECT_EQ(pointerHotSpot(103), QPoint(0, 0));
    EXPECT_EQ(pointerHotSpot(110), QPoint(0, 31));
    EXPECT_EQ(pointerHotSpot(122), QPoint(4, 9));
    // Numbers without a drawing give a null image and no substitute; 124 is one past the highest
    // number drawn here.
    EXPECT_TRUE(pointerImage(0).isNull());
    EXPECT_TRUE(pointerImage(124).isNull());
    // Each picture is drawn at its hot spot or right beside it.
    for (int32_t number : {kClipGrabPicture, 2, 3, 4, 5, 6, 7, 101, 102, 103, 104, 105, 120, 121, 122, 123}) {
        const QImage image = pointerImage(number);
        // Stops here if the size is wrong, since the pixel lookups below count on a 32 by 32
        // picture.
        ASSERT_EQ(image.size(), QSize(32, 32)) << number;
        const QPoint hot = pointerHotSpot(number);
        bool inked = false;
        // Looks at the hot spot and its eight neighbours. A hot spot may lie in a corner, such as
        // (0, 0) for picture 103, so points outside the image are skipped before their pixel is
        // read.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = hot + QPoint(dx, dy);
                if (image.rect().contains(p) && qAlpha(image.pixel(p)) > 0) inked = true;
            }
        EXPECT_TRUE(inked) << number;
    }
}

// All 41 kinds on one sheet, hot spots marked in magenta, for a person to look at.
TEST(PointerPictures, SheetOfAllKinds)
{
    // Nine columns by five rows give 45 cells for 41 kinds. Kind 40 lands in column 4, row 4, with
    // its corner at (288, 288).
    constexpr int kCell = 72, kColumns = 9;
    QImage sheet(kCell * kColumns, kCell * 5, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    for (int32_t kind = 0; kind <= kLastWindowCursorKind; ++kind) {
        const QPoint cell((kind % kColumns) * kCell, (kind / kColumns) * kCell);
        const PointerPicture picture = pointerPictureOf(kind, true);
        p.setPen(Qt::black);
        p.drawText(QRect(cell + QPoint(2, 1), QSize(kCell - 4, 12)), Qt::AlignLeft,
                   QStringLiteral("%1").arg(kind) + (picture.custom ? QStringLiteral(" #%1").arg(picture.custom)
                                                                     : QString()));
        const QPoint origin = cell + QPoint(10, 18);
        p.fillRect(QRect(origin, QSize(kCell - 20, kCell - 26)), Qt::white);
        if (picture.custom) {
            p.drawImage(QRect(origin, QSize(48, 48)), pointerImage(picture.custom));
            // The 32 px picture is drawn 48 px wide, so its hot spot moves by the same 3/2. For
            // picture 5, (8, 23) becomes (12, 34.5), which QPoint rounds to (12, 35).
            const QPoint hot = origin + pointerHotSpot(picture.custom) * 3 / 2;
            p.setPen(QPen(Qt::magenta, 1));
            p.drawEllipse(hot, 3, 3);
        } else {
            static const std::pair<Qt::CursorShape, const char*> names[] = {
                {Qt::CrossCursor, "cross"},      {Qt::SizeFDiagCursor, "size \\"}, {Qt::SizeBDiagCursor, "size /"},
                {Qt::SizeVerCursor, "size |"},   {Qt::SizeHorCursor, "size -"},    {Qt::SizeAllCursor, "move"},
                {Qt::ArrowCursor, "arrow"}};
            for (const auto& [shape, name] : names)
                if (shape == picture.shape)
                    p.drawText(QRect(origin, QSize(kCell - 20, kCell - 26)), Qt::AlignCenter,
                               QString::fromLatin1("platform\n") + QString::fromLatin1(name));
        }
    }
    // Painting ends before the sheet is written out.
    p.end();
    // The sheet stays in the test's temporary folder; the test itself only checks that it could be
    // saved.
    const std::string path = ::testing::TempDir() + "pointer_pictures_sheet.png";
    EXPECT_TRUE(sheet.save(QString::fromStdString(path)));
}
