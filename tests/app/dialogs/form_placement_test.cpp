// A window's placement kept while it is open: restored, followed through
// moves and resizes, in each of the three ways a stored placement measures a
// window.

#include "app/dialogs/form_placement.h"

#include "tests/app/event_pump.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

constexpr int kT = kTwipsPerPixel;

TEST(KeptFormPlacement, RestoresAndFollowsTheWindowInEachMeasure)
{
    struct Case {
        const char* name;
        PlacementFrame frame;
    };
    const Case cases[] = {{"inside", kInsidePlacement},
                          {"outside size", kOutsideSizePlacement},
                          {"outside", kOutsidePlacement}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        KeptFormPlacement kept(form, c.frame);
        kept.restore(FormPlacement{0, 100 * kT, 80 * kT, 600 * kT, 500 * kT});
        EXPECT_EQ(form.size(), QSize(600 - c.frame.width, 500 - c.frame.height));
        form.show();
        const auto place = [&] { return c.frame.framePlace ? form.frameGeometry().topLeft() : form.geometry().topLeft(); };
        ASSERT_TRUE(event_pump::waitUntil([&] { return place() == QPoint(100, 80); }, event_pump::kGenerousMs));

        if (c.frame.framePlace) form.move(40, 30);
        else form.setGeometry(40, 30, form.width(), form.height());
        form.resize(700, 420);
        ASSERT_TRUE(event_pump::waitUntil([&] { return place() == QPoint(40, 30) && form.size() == QSize(700, 420); },
                                          event_pump::kGenerousMs));
        EXPECT_EQ(kept.current(),
                  (FormPlacement{0, 40 * kT, 30 * kT, (700 + c.frame.width) * kT, (420 + c.frame.height) * kT}));
    }
}

// A window opened maximised keeps the place and size it would have in the
// normal state exactly as they were stored.
TEST(KeptFormPlacement, AMaximisedWindowKeepsItsStoredNormalPlacement)
{
    QWidget form;
    KeptFormPlacement kept(form, kInsidePlacement, FormPlacement{2});
    EXPECT_EQ(kept.current(), FormPlacement{2});
    const FormPlacement stored{2, 1003, 1207, 9001, 7502};
    kept.restore(stored);
    form.show();
    ASSERT_TRUE(event_pump::waitUntil([&] { return form.isMaximized(); }, event_pump::kGenerousMs));
    EXPECT_EQ(kept.current(), stored);
}

} // namespace
} // namespace relaywright
