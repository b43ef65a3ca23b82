/*
 * Keeps the drawing layer's tables in one shared object and hands out references to them, so the
 * modules that edit objects, texts, the legend or pictures all work on the same state. Functions
 * that take a set or size number check it before indexing. The set-up step empties the tables and
 * registers callbacks that let other modules count grid-reference entries and visit the font
 * indexes of text boxes. Those callbacks look the tables up when they run, so they see the current
 * contents.
 */
#include "engine/model/drawing_layer.h"

#include "engine/model/model_services.h"
#include "engine/model/setup.h"

#include <algorithm>
#include <array>

namespace rw16 {
namespace {

struct DrawingLayerTables {
    std::array<DrawingObjectArray, 2> objects;
    std::array<TextArray, 2> texts;
    GridReferenceArray gridReferences;
    DrawingObjectArray legendObjects;
    TextArray legendTexts;
    TextArray legendFontNames;
    std::array<int32_t, 4> legendSize{};
    EngineArray<rw::DisplayBitmap> pictureSlots;
};

// Made on first use, so the set-up step may run before this file's statics.
DrawingLayerTables& tables()
{
    static DrawingLayerTables layer;
    return layer;
}

bool validSet(int32_t set) { return set == kDiagramObjectSet || set == kSymbolPictureObjectSet; }
bool validLegendSize(int32_t which) { return which >= kLegendWidth && which <= kLegendTop; }

// How many anchors of the diagram objects' grid references carry the value;
// 0 never counts, since it marks an anchor that is not set.
template <size_t N>
int32_t countAnchorEntries(const int32_t (rw::DrawingObjectGridReference::*entries)[N], int32_t value)
{
    if (value <= 0) return 0;
    const GridReferenceArray& references = tables().gridReferences;
    int32_t count = 0;
    for (int32_t i = 1; i <= references.upper(); ++i) {
        // The member pointer selects which anchor array of the record is searched. An object with
        // the value in two anchors adds 2, so the result counts anchors, not objects.
        const auto& anchors = references.at(i)->*entries;
        count += static_cast<int32_t>(std::count(std::begin(anchors), std::end(anchors), value));
    }
    return count;
}

constexpr int32_t kPictureSlotsAtLoad = 9;

} // namespace

DrawingObjectArray* drawingObjects(int32_t set) { return validSet(set) ? &tables().objects[set] : nullptr; }
DrawingObjectArray& diagramObjects() { return tables().objects[kDiagramObjectSet]; }
TextArray* drawingTexts(int32_t set) { return validSet(set) ? &tables().texts[set] : nullptr; }
GridReferenceArray& gridReferences() { return tables().gridReferences; }
DrawingObjectArray& legendObjects() { return tables().legendObjects; }
TextArray& legendTexts() { return tables().legendTexts; }
TextArray& legendFontNames() { return tables().legendFontNames; }
EngineArray<rw::DisplayBitmap>& pictureSlots() { return tables().pictureSlots; }

// The size numbers start at 1 but the array at 0: kLegendTop, 4, reads element 3.
int32_t legendSize(int32_t which) { return validLegendSize(which) ? tables().legendSize[which - 1] : 0; }

void setLegendSize(int32_t which, int32_t value)
{
    if (validLegendSize(which)) tables().legendSize[which - 1] = value;
}

void setUpDrawingLayer()
{
    DrawingLayerTables& layer = tables();
    // Bounds 0 to 0 leave one zeroed element, the unused element 0, so the upper bound reports no
    // records.
    for (auto& objects : layer.objects) objects.dim(0, 0);
    for (auto& texts : layer.texts) texts.dim(0, 0);
    layer.gridReferences.dim(0, 0);
    layer.legendObjects.dim(0, 0);
    layer.legendTexts.dim(0, 0);
    layer.legendFontNames.dim(0, 0);
    layer.legendSize.fill(0);
    // Ten elements, 0 to 9, so slots 1 to 9 exist from the start.
    layer.pictureSlots.dim(0, kPictureSlotsAtLoad);

    modelServices().gridReferenceRungEntries = [](int32_t rung) {
        return countAnchorEntries(&rw::DrawingObjectGridReference::Rung, rung);
    };
    modelServices().gridReferenceColumnEntries = [](int32_t column) {
        return countAnchorEntries(&rw::DrawingObjectGridReference::Column, column);
    };
    fontIndexUsers().drawingObjects = [](const FontIndexVisitor& visit) {
        for (auto& o : objectRecords(*drawingObjects(kDiagramObjectSet)))
            if (o.ObjectType == kTextBoxObject) visit(o.Param1);
    };
}

} // namespace rw16
