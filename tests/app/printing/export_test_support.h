#pragma once
// Shared by the export tests: a vector document standing for a built
// diagram (its layers, a few kinds of entity, an optional legend) and the
// numbers of its entities' places, to compare after transforms.

#include "platform/cad/document.h"

#include <algorithm>
#include <span>
#include <vector>

namespace relaywright::export_test {

// A diagram filling (0, 0)-(width, height) on the layers "Grid" and
// "DrawingObjects" (an outline, a bulged polyline, an ellipse, a text and an
// insert), and with `legendHeight` a legend `legendWidth` wide (100 when 0)
// on the layer "Legend" below it.
inline cad::Document diagramDocument(double width, double height, double legendHeight = 0, double legendWidth = 0)
{
    using namespace cad;
    Document d;
    const uint32_t grid = d.addLayer("Grid");
    const uint32_t objects = d.addLayer("DrawingObjects");
    const uint32_t style = d.addTextStyle({"1001", "DejaVu Sans", 0});
    const uint32_t block = d.addBlock("CONTACT");
    d.add(Entity(Line{{0, 0}, {10, 0}}), block);
    const auto on = [](Shape shape, uint32_t layer) {
        Entity e(std::move(shape));
        e.layer = layer;
        e.penWidth = 1;
        return e;
    };
    d.add(on(Rectangle{{0, 0}, width, height}, grid));
    d.add(on(Polyline{{{width * 0.1, height * 0.2}, {width * 0.3, height * 0.2}}, {0.5}, false}, grid));
    d.add(on(Insert{block, {width * 0.5, height * 0.5}, 1, 1, 0}, grid));
    d.add(on(Ellipse{{width * 0.7, height * 0.7}, width * 0.1, height * 0.05, 0.3, 0, 0}, objects));
    Entity text = on(Text{{width / 2, height / 2}, std::min(width, height) / 20, 1, 0, style, kAlignCentre, kAlignMiddle}, grid);
    text.text = "K1";
    d.add(text);
    if (legendHeight > 0) {
        const uint32_t legend = d.addLayer("Legend");
        const double w = legendWidth > 0 ? legendWidth : 100;
        d.add(on(Rectangle{{width - w, -legendHeight - 40}, w, legendHeight}, legend));
    }
    return d;
}

// Per entity: its bounding box and pen width.
inline std::vector<std::vector<double>> shapesOf(const cad::Document& d, std::span<const cad::EntityId> ids)
{
    std::vector<std::vector<double>> shapes;
    for (const cad::EntityId id : ids) {
        const cad::Entity* e = d.find(id);
        const cad::Box box = d.boundingBox(*e);
        shapes.push_back({box.left, box.bottom, box.right, box.top, e->penWidth});
    }
    return shapes;
}

} // namespace relaywright::export_test
