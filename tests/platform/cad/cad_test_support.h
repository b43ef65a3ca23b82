#pragma once
// Shared by the vector document's tests: a document holding every kind of
// entity with every attribute set, and a tolerant box comparison.

#include "platform/cad/document.h"

#include <gtest/gtest.h>

#include <string>

namespace cad_test {

inline constexpr double kPi = 3.14159265358979323846;

inline cad::Entity entityOf(cad::Shape shape, uint32_t layer = 0)
{
    cad::Entity e(std::move(shape));
    e.layer = layer;
    return e;
}

inline cad::Insert insertOf(uint32_t block)
{
    cad::Insert insert;
    insert.block = block;
    return insert;
}

inline void expectBox(const cad::Box& box, double left, double bottom, double right, double top, double tolerance = 1e-9)
{
    EXPECT_NEAR(box.left, left, tolerance);
    EXPECT_NEAR(box.bottom, bottom, tolerance);
    EXPECT_NEAR(box.right, right, tolerance);
    EXPECT_NEAR(box.top, top, tolerance);
}

// Layers "Grid" (frozen) and "PAGES" (locked), two text styles, a block
// "SYMBOL" (a line and a text) and a block "OUTER" inserting it, and in the
// model space one entity of each kind with tags, names, texts, colours of
// both kinds, pen widths and styles, fills and one hidden entity. An image
// names `picture`.
inline cad::Document everyKind(const std::string& picture = "picture.png")
{
    using namespace cad;
    Document d;
    const uint32_t grid = d.addLayer("Grid");
    const uint32_t pages = d.addLayer("PAGES");
    d.layer(grid).frozen = true;
    d.layer(pages).locked = true;
    const uint32_t plain = d.addTextStyle({"1001", "DejaVu Sans", 0});
    const uint32_t bold = d.addTextStyle({"1002", "DejaVu Sans", kStyleBold | kStyleUnderline});
    const uint32_t symbol = d.addBlock("SYMBOL");
    d.add(entityOf(Line{{0, 15}, {31, 15}}), symbol);
    Entity label = entityOf(Text{{2, 30}, 7.7, 1.05, 0, bold, kAlignLeft, 8});
    label.text = "K1";
    d.add(label, symbol);
    const uint32_t outer = d.addBlock("OUTER");
    d.add(entityOf(Insert{symbol, {5, 5}, 1, -1, kPi}), outer);

    Entity line = entityOf(Line{{0, 0}, {100, 0}}, grid);
    line.colour = Colour::fromRgb(255, 255, 254);
    line.penStyle = PenStyle::Dot;
    line.tag = "wire";
    d.add(line);
    Entity rect = entityOf(Rectangle{{10, 10}, 30, 20}, pages);
    rect.filled = true;
    rect.fillColour = Colour::fromIndex(255);
    rect.colour = Colour::fromIndex(254);
    rect.name = "PAGE_1_1_1";
    rect.text = "1";
    d.add(rect);
    Entity hop = entityOf(Polyline{{{46, 50}, {54, 50}}, {-1.0471975511966}, false});
    d.add(hop);
    Entity round = entityOf(Polyline{{{20, 0}, {40, 0}, {60, 20}, {20, 20}}, {0, 0.4, 0, 0.4}, true});
    round.filled = true;
    round.fillColour = Colour::fromRgb(10, 20, 30);
    round.penWidth = 1.5;
    d.add(round);
    Entity arc = entityOf(Ellipse{{70, 70}, 20, 10, kPi / 2, 3 * kPi / 2, kPi / 2});
    arc.tag = "4";
    d.add(arc);
    Entity dot = entityOf(Circle{{50, 50}, 2});
    dot.filled = true;
    dot.visible = false;
    d.add(dot);
    Entity text = entityOf(Text{{10, 90}, 7.7, 1.047, 0, plain, kAlignCentre, kAlignMiddle});
    text.text = "Motor \xB0 M1";
    d.add(text);
    d.add(entityOf(Image{picture, {80, 10}, 10, 10, 25}));
    d.add(entityOf(Insert{symbol, {100, 100}, 1, 1, -kPi / 2}));
    d.add(entityOf(Insert{outer, {0, 100}, 2, 2, 0}));
    d.view = View{{50, 50}, 3.5};
    return d;
}

} // namespace cad_test
