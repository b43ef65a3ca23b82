/*
 * Turns a drawing document into a DXF file, with copies of its pictures beside it. writeDxf picks
 * the version and the pictures, then lets DxfWriter build the whole text in memory before a file
 * is written. DxfWriter drives dxflib section by section through MemoryDxfWriter, which catches
 * each group code and value. Table names are made unique up front and looked up by index
 * afterwards, and image entities leave their definitions behind for the objects section, so the
 * sections must be written in their order. On failure the copies already made are removed.
 */
#include "exporter/dxf_export.h"

#include "exporter/dxf_owners.h"
#include "exporter/export_files.h"
#include "platform/cad/geometry.h"
#include "shared/code_page.h"
#include "shared/file_names.h"
#include "shared/text_building.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace exporter {

namespace {

// About what one entity takes of the text (a wire is 230 bytes or so): the
// drawing's text takes its room at once instead of growing by copies.
constexpr size_t kBytesPerEntity = 256;

// Each row ties the name a caller asks for to its $ACADVER code and the switches for R12, true
// colour and UTF-8. Colours of 24 bits came to DXF with 2004 and UTF-8 text with 2007, so the
// switches turn on there.
constexpr DxfVersion kVersions[] = {
    {"12", "AC1009", true, false, false},    {"14", "AC1014", false, false, false},
    {"2000", "AC1015", false, false, false}, {"2004", "AC1018", false, true, false},
    {"2007", "AC1021", false, true, true},   {"2010", "AC1024", false, true, true},
    {"2013", "AC1027", false, true, true},
};

// Defined as a linetype by tables() and named by attributes(); both must use the same spelling.
constexpr const char* kDashed = "DASHED";
constexpr double kDegreesPerRadian = 180 / cad::kPi;
// Curves drawn as straight pieces (fills, and R12 ellipses): pieces a turn.
constexpr int kPiecesPerTurn = 64;

// Unique DXF-safe names for the entries of one table, by the entry's index.
class NameTable {
public:
    explicit NameTable(bool r12) : r12_(r12) {}

    const std::string& add(std::string_view source)
    {
        // Names that differ in case alone clash, as DXF table names ignore case: after "Wire", a
        // "WIRE" becomes "WIRE_2". The base is shortened to make room for the suffix, so under R12
        // a clashing name of 31 characters keeps 29 and gets "_2". The reference returned holds
        // until the next add.
        const std::string base = dxfSafeName(source, r12_);
        std::string name = base;
        for (int n = 2; !taken_.insert(rw::codepage::toUpper(name)).second; ++n) {
            const std::string suffix = rw::joined({"_", std::to_string(n)});
            name = base.substr(0, std::min(base.size(), (r12_ ? size_t{31} : size_t{255}) - suffix.size())) + suffix;
        }
        names_.push_back(name);
        return names_.back();
    }
    const std::string& operator[](size_t index) const { return names_.at(index); }
    size_t size() const { return names_.size(); }

private:
    bool r12_;
    std::vector<std::string> names_;
    std::set<std::string> taken_;
};

// A picture file copied beside the target.
struct PictureCopy {
    QString path;     // the copy
    std::string ref;  // its file name, as the drawing names it
    int width = 0;    // pixels
    int height = 0;
};

std::vector<cad::Point> arcPoints(const cad::Arc& arc, bool withStart)
{
    std::vector<cad::Point> points;
    // A full turn takes 64 pieces, a quarter 16 and the smallest arc still 2. The sweep's sign is
    // ignored for the count but kept for the points, so the direction survives. Without the start,
    // the caller already has that point or would get it twice.
    const int pieces = std::max(2, static_cast<int>(std::ceil(std::abs(arc.sweep) / cad::kTwoPi * kPiecesPerTurn)));
    for (int i = withStart ? 0 : 1; i <= pieces; ++i) points.push_back(arc.at(arc.start + arc.sweep * i / pieces));
    return points;
}

// The outline of a closed shape (a polyline is closed back to its start), its
// curves as straight pieces; empty for other shapes.
std::vector<cad::Point> outlineOf(const cad::Shape& shape)
{
    std::vector<cad::Point> points;
    if (const auto* r = std::get_if<cad::Rectangle>(&shape)) {
        points = {r->corner, {r->corner.x + r->width, r->corner.y}, {r->corner.x + r->width, r->corner.y + r->height},
                  {r->corner.x, r->corner.y + r->height}};
    } else if (const auto* p = std::get_if<cad::Polyline>(&shape)) {
        const auto& v = p->vertices;
        if (v.size() < 2) return {};
        points.push_back(v[0]);
        // The side from the last vertex back to the first is included even when the polyline is
        // open, because a fill needs a closed outline. Sides without a bulge, or past the end of a
        // shorter bulge list, are straight.
        for (size_t i = 0; i < v.size(); ++i) {
            const cad::Point from = v[i], to = v[(i + 1) % v.size()];
            const double bulge = i < p->bulges.size() ? p->bulges[i] : 0;
            if (const auto arc = cad::bulgeArc(from, to, bulge)) {
                const auto piece = arcPoints(*arc, false);
                points.insert(points.end(), piece.begin(), piece.end());
            } else {
                points.push_back(to);
            }
        }
        points.pop_back(); // back at the start
    } else if (const auto* e = std::get_if<cad::Ellipse>(&shape)) {
        // Both ends are kept here, so a whole ellipse ends on the point it started from; ellipse()
        // drops that repeat. The circle leaves out its start instead and has none.
        points = arcPoints(cad::ellipseArc(*e), true);
    } else if (const auto* c = std::get_if<cad::Circle>(&shape)) {
        points = arcPoints(cad::Arc{c->centre, c->radius, c->radius, 0, 0, cad::kTwoPi}, false);
    }
    return points;
}

// dxflib's own writer formats every value into a file stream and flushes
// the file after every number; this one keeps the drawing in memory, in the
// very same text with the owners dxflib leaves out (dxf_owners.h), and the
// export writes it to its target once whole.
class MemoryDxfWriter : public DL_WriterA {
public:
    // The base's file stream is never opened: nothing goes through it.
    explicit MemoryDxfWriter(DL_Codes::version form) : DL_WriterA("", form) {}

    // Room for about `bytes` of text, taken at once.
    void reserve(size_t bytes) { text_.reserve(bytes); }
    // The whole text, each record with its owner; the writer is done.
    std::string text() { return text_.finish(); }
    int records(const std::string& type) const { return text_.records(type); }

    // Fixed notation (6 decimals for minimal R12, else 16), its trailing
    // zeros cut but one decimal kept: "12.5", "3.0".
    void dxfReal(int gc, double value) const override
    {
        // The largest double has 309 digits before the point; with sign, point and 16 decimals
        // that makes 327 characters.
        char digits[400]; // the longest double in fixed notation fits
        const int decimals = version == DL_Codes::AC1009_MIN ? 6 : 16;
        const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
        std::string_view number(digits, static_cast<size_t>(end - digits));
        // "12.500000" is cut after its last digit that is not 0, giving "12.5". For "3.000000"
        // that would leave "3.", so at least two characters from the point on are kept, giving
        // "3.0".
        if (const size_t dot = number.find('.'); dot != std::string_view::npos)
            number = number.substr(0, std::max(dot + 2, number.find_last_not_of('0') + 1));
        text_.add(gc, number);
    }
    void dxfInt(int gc, int value) const override
    {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.add(gc, std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    // Upper-case hexadecimal digits of the value's bits.
    void dxfHex(int gc, int value) const override
    {
        char digits[16];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(value), 16).ptr;
        std::transform(digits, end, digits, [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
        text_.add(gc, std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    void dxfString(int gc, const char* value) const override { text_.add(gc, value ? value : ""); }
    void dxfString(int gc, const std::string& value) const override { text_.add(gc, value); }

private:
    // Mutable because dxflib declares the writing functions const, while here they add to the
    // text.
    mutable DxfOwners text_;
};

// A DXF file's text as it is written: the drawing up to `headerEnd`, the
// classes, then the rest of the drawing; the classes are written between the
// two rather than inserted, which would move the whole drawing along.
struct DxfText {
    std::string drawing;
    size_t headerEnd = 0;
    std::string classes;
};

class DxfWriter {
public:
    // Serves for one write(): the document, version and pictures are held by reference and must
    // outlive it, and the image definitions gathered on the way are not reset.
    DxfWriter(const cad::Document& document, const DxfVersion& version,
              const std::map<std::string, PictureCopy>& pictures)
        : document_(document), version_(version), pictures_(pictures), layers_(version.r12), styles_(version.r12),
          blocks_(version.r12)
    {
        // Names are added in the document's order, so layers and blocks share their index with it.
        // "Standard" comes first among the styles, which moves the document's own style i to i +
        // 1.
        for (const cad::Layer& layer : document.layers()) layers_.add(layer.name);
        styles_.add("Standard");
        for (const cad::TextStyle& style : document.textStyles()) styles_.add(style.name);
        for (const cad::Block& block : document.blocks()) blocks_.add(block.name);
    }

    // The whole file's text: the drawing, with the classes that go after its
    // header (none for R12).
    DxfText write()
    {
        // Versions after R12 share the 2000 form of the entities. They differ in the version code,
        // the text encoding, true colours and the record counts in the classes.
        const DL_Codes::version form = version_.r12 ? DL_Codes::AC1009 : DL_Codes::AC1015;
        // dxflib takes the form of its entities from the writer it opens: the
        // one opened here on the null device only sets that form.
        delete dxf_.out("/dev/null", form);
        MemoryDxfWriter out(form);
        out.reserve(kBytesPerEntity * entityCount());
        dw_ = &out;
        header();
        tables();
        blocks();
        dw_->sectionEntities();
        for (const cad::Entity& e : document_.entities()) entity(e);
        dw_->sectionEnd();
        if (!version_.r12) objects();
        dw_->dxfEOF();
        dw_ = nullptr;
        DxfText text{out.text(), 0, {}};
        if (version_.r12) return text;
        // The header is the first section, so the first ENDSEC is its end and the split falls just
        // behind it. The classes can be made only now, since they depend on which records the
        // finished drawing holds. For R12 the split stays at 0 and the classes stay empty.
        const std::string_view headerEnd = "  0\nENDSEC\n";
        text.headerEnd = text.drawing.find(headerEnd) + headerEnd.size();
        text.classes = classes(out);
        return text;
    }

private:
    // The file's own form of a text: its encoding, no control characters,
    // and a "%%" (which starts a DXF control code) written as percents.
    std::string encoded(std::string_view text) const
    {
        std::string clean(text);
        // A line break inside a value would shift the pairs of code line and value line that DXF
        // consists of, so control characters become spaces.
        for (char& c : clean)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        if (clean.find("%%") != std::string::npos) {
            std::string escaped;
            // Once a pair is found each percent sign is tripled: "50%%" becomes "50" and six
            // signs, which reads back as two. A text with single signs alone, such as "50%", is
            // left as it is.
            for (const char c : clean) escaped += c == '%' ? std::string("%%%") : std::string(1, c);
            clean = escaped;
        }
        return version_.utf8 ? rw::codepage::toUtf8(clean) : clean;
    }

    // The CLASSES section, which follows the header: each class of the
    // objects and entities `drawing` holds that DXF does not build in
    // (dxflib's dictionaries, layouts and variables, and the pictures), with
    // its number of records from 2004 on.
    std::string classes(const MemoryDxfWriter& drawing) const
    {
        struct DxfClass {
            const char* record;
            const char* cppClass;
            const char* application;
            int proxyFlags;
            bool entity;
        };
        static constexpr DxfClass kClasses[] = {
            {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, false},
            {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0, false},
            {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, false},
            {"DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0, false},
            {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, false},
            {"IMAGE", "AcDbRasterImage", "ISM", 2175, true},
        };
        // The codes are equally long, so comparing them as text puts them in order of version.
        const bool counted = std::string_view(version_.acad) >= "AC1018";
        MemoryDxfWriter out(DL_Codes::AC1015);
        out.sectionClasses();
        for (const DxfClass& c : kClasses) {
            const int records = drawing.records(c.record);
            if (records == 0) continue;
            out.dxfString(0, "CLASS");
            out.dxfString(1, c.record);
            out.dxfString(2, c.cppClass);
            out.dxfString(3, c.application);
            out.dxfInt(90, c.proxyFlags);
            if (counted) out.dxfInt(91, records);
            out.dxfInt(280, 0);
            out.dxfInt(281, c.entity ? 1 : 0);
        }
        out.sectionEnd();
        return out.text();
    }

    // The entities of the drawing and of its blocks, a block counted twice
    // more for its own records.
    size_t entityCount() const
    {
        size_t entities = document_.entities().size();
        for (const cad::Block& block : document_.blocks()) entities += block.entities.size() + 2;
        return entities;
    }

    // Every handle dxflib hands out lies below this: its fixed ones, then at
    // most four for each entity (a hatch, an image and its definition).
    int handleSeed() const
    {
        // The seed goes into the header before a handle is given out, so it is an upper bound
        // instead of a count. With 100 entities, 3 layers and 2 styles it is 4096 + 4 * 105 =
        // 4516, or 11A4 in hex. The cap keeps it within int.
        const size_t entities = entityCount();
        return static_cast<int>(std::min<size_t>(0x1000 + 4 * (entities + layers_.size() + styles_.size()), 0x7FFFFFFF));
    }

    void header()
    {
        dw_->sectionHeader();
        dw_->dxfString(9, "$ACADVER");
        dw_->dxfString(1, version_.acad);
        if (!version_.r12) {
            dw_->dxfString(9, "$HANDSEED");
            dw_->dxfHex(5, handleSeed());
        }
        dw_->dxfString(9, "$DWGCODEPAGE");
        // Code page 1252 is written as "ANSI_1252". The entry stands in UTF-8 versions as well.
        dw_->dxfString(3, "ANSI_" + std::to_string(rw::codepage::current().number()));
        dw_->sectionEnd();
    }

    void tables()
    {
        dw_->sectionTables();
        dxf_.writeVPort(*dw_);

        // The count announced must match the four linetypes written below.
        dw_->tableLinetypes(4);
        dxf_.writeLinetype(*dw_, DL_LinetypeData("BYBLOCK", "", 0, 0, 0));
        dxf_.writeLinetype(*dw_, DL_LinetypeData("BYLAYER", "", 0, 0, 0));
        dxf_.writeLinetype(*dw_, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0));
        // A dash of 18 and a gap of 6, the gap being negative, make the pattern length of 24
        // passed along.
        double dashes[] = {18, -6};
        dxf_.writeLinetype(*dw_, DL_LinetypeData(kDashed, "Dashed __ __ __", 0, 2, 24, dashes));
        dw_->tableEnd();

        dw_->tableLayers(static_cast<int>(layers_.size()));
        for (size_t i = 0; i < layers_.size(); ++i) {
            const cad::Layer& layer = document_.layers()[i];
            // The layer flags of DXF: 1 for frozen, 4 for locked, so a layer that is both gets 5.
            const int flags = (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0);
            dxf_.writeLayer(*dw_, DL_LayerData(encoded(layers_[i]), flags),
                            DL_Attributes("", cad::Colour::kForeground, -1, "CONTINUOUS", 1.0));
        }
        dw_->tableEnd();

        dw_->tableStyle(static_cast<int>(styles_.size()));
        for (size_t i = 0; i < styles_.size(); ++i) {
            // Entry 0 is "Standard", which has no style in the document and falls back to Arial.
            const cad::TextStyle* style = i > 0 ? &document_.textStyles()[i - 1] : nullptr;
            DL_StyleData data(encoded(styles_[i]), 0, 0, 1, 0, 0, 2.5, encoded(style ? style->face : "Arial"), "");
            data.bold = style && (style->flags & cad::kStyleBold) != 0;
            data.italic = style && (style->flags & cad::kStyleItalic) != 0;
            dxf_.writeStyle(*dw_, data);
        }
        dw_->tableEnd();

        dxf_.writeView(*dw_);
        dxf_.writeUcs(*dw_);
        dw_->tableAppid(1);
        dxf_.writeAppid(*dw_, "ACAD");
        dw_->tableEnd();
        dxf_.writeDimStyle(*dw_, 2.5, 0.625, 0.625, 0.625, 2.5);
        if (!version_.r12) {
            // This call opens the table and writes the records of the three built-in spaces; the
            // document's blocks follow, and the table is closed by hand.
            dxf_.writeBlockRecord(*dw_);
            for (size_t i = 0; i < blocks_.size(); ++i) dxf_.writeBlockRecord(*dw_, encoded(blocks_[i]));
            dw_->tableEnd();
        }
        dw_->sectionEnd();
    }

    // dxflib's objects, then the pictures' definitions, listed by name in
    // the root dictionary's "ACAD_IMAGE_DICT", which owns them.
    void objects()
    {
        const bool pictures = !imageDefinitions_.empty();
        // Must run after blocks() and entities, which fill imageDefinitions_. The dictionary
        // entries give each definition's handle under its file name without extension. A picture
        // shown twice has two definitions, so the second "plan_1" is listed as "plan_1_2".
        dxf_.writeObjects(*dw_, pictures ? "ACAD_IMAGE_DICT" : "");
        if (pictures) {
            dxf_.writeAppDictionary(*dw_);
            NameTable names(false);
            for (const auto& [handle, image] : imageDefinitions_) {
                dw_->dxfString(3, names.add(image.ref.substr(0, image.ref.rfind('.'))));
                dw_->dxfHex(350, handle);
            }
        }
        for (const auto& [handle, image] : imageDefinitions_) dxf_.writeImageDef(*dw_, handle, image);
        dxf_.writeObjectsEnd(*dw_);
    }

    void blocks()
    {
        dw_->sectionBlocks();
        // The built-in spaces need block definitions to match their block records, which R12 does
        // not have.
        if (!version_.r12)
            for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
                dxf_.writeBlock(*dw_, DL_BlockData(space, 0, 0, 0, 0));
                dxf_.writeEndBlock(*dw_, space);
            }
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const std::string name = encoded(blocks_[i]);
            dxf_.writeBlock(*dw_, DL_BlockData(name, 0, 0, 0, 0));
            for (const cad::Entity& e : document_.blocks()[i].entities) entity(e);
            dxf_.writeEndBlock(*dw_, name);
        }
        dw_->sectionEnd();
    }

    DL_Attributes attributes(const cad::Entity& e, const cad::Colour& colour, bool outline) const
    {
        // An index outside 1 to 255 becomes the foreground colour. An RGB colour is written as its
        // nearest palette index, and where the version knows true colours also as 24 bits: 255,
        // 128, 0 packs to FF8000. A true colour of -1 means none.
        int index = colour.index >= 1 && colour.index <= 255 ? colour.index : cad::Colour::kForeground;
        int trueColour = -1;
        if (colour.isRgb()) {
            index = nearestPaletteColour(colour.red, colour.green, colour.blue);
            if (version_.trueColour) trueColour = (colour.red << 16) | (colour.green << 8) | colour.blue;
        }
        // Pen styles other than solid are all drawn with the one dashed linetype. Fills pass
        // outline as false and follow their layer, whose linetype is continuous.
        const bool dashed = outline && e.penStyle != cad::PenStyle::Solid && e.penStyle != cad::PenStyle::Null;
        return DL_Attributes(encoded(layers_[e.layer]), index, trueColour, -1, dashed ? kDashed : "BYLAYER");
    }

    void entity(const cad::Entity& e)
    {
        if (!e.visible) return;
        // The fill is written before the outline so that the outline lies on top. R12 has no hatch
        // entity, so there the fill is left out.
        if (e.filled && !version_.r12) hatch(e);
        // An empty pen suppresses the outlines of shapes; texts, pictures and block inserts are
        // written regardless.
        const bool outlined = e.penStyle != cad::PenStyle::Null;
        const DL_Attributes a = attributes(e, e.colour, true);
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, cad::Line>) {
                    if (outlined) dxf_.writeLine(*dw_, DL_LineData(s.start.x, s.start.y, 0, s.end.x, s.end.y, 0), a);
                } else if constexpr (std::is_same_v<S, cad::Rectangle>) {
                    if (outlined) polyline(outlineOf(s), {}, true, a);
                } else if constexpr (std::is_same_v<S, cad::Polyline>) {
                    if (outlined) polyline(s.vertices, s.bulges, s.closed, a);
                } else if constexpr (std::is_same_v<S, cad::Ellipse>) {
                    if (outlined) ellipse(s, a);
                } else if constexpr (std::is_same_v<S, cad::Circle>) {
                    if (outlined) dxf_.writeCircle(*dw_, DL_CircleData(s.centre.x, s.centre.y, 0, s.radius), a);
                } else if constexpr (std::is_same_v<S, cad::Text>) {
                    text(e, s, a);
                } else if constexpr (std::is_same_v<S, cad::Image>) {
                    image(s, a);
                } else {
                    dxf_.writeInsert(*dw_,
                                     DL_InsertData(encoded(blocks_[s.block]), s.position.x, s.position.y, 0, s.scaleX,
                                                   s.scaleY, 1, s.rotation * kDegreesPerRadian, 1, 1, 0, 0),
                                     a);
                }
            },
            e.shape);
    }

    void polyline(const std::vector<cad::Point>& vertices, const std::vector<double>& bulges, bool closed,
                  const DL_Attributes& a)
    {
        // One point makes no line, so nothing is written. Missing bulges count as 0, a straight
        // segment.
        if (vertices.size() < 2) return;
        dxf_.writePolyline(*dw_, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, closed ? 1 : 0), a);
        for (size_t i = 0; i < vertices.size(); ++i)
            dxf_.writeVertex(*dw_, DL_VertexData(vertices[i].x, vertices[i].y, 0, i < bulges.size() ? bulges[i] : 0));
        dxf_.writePolylineEnd(*dw_);
    }

    void ellipse(const cad::Ellipse& s, const DL_Attributes& a)
    {
        // Equal angles stand for the whole ellipse, not for an empty arc. R12 has no ellipse
        // entity and gets a polyline, in which the repeated last point is replaced by the closed
        // flag.
        const bool whole = s.startAngle == s.endAngle;
        if (version_.r12) {
            std::vector<cad::Point> points = outlineOf(s);
            if (whole) points.pop_back(); // closed instead
            polyline(points, {}, whole, a);
            return;
        }
        // The major axis is the longer one: a taller ellipse turns its axis a
        // quarter and its parameters back by a quarter.
        double major = s.majorRadius, minor = s.minorRadius, axis = s.axisAngle, start = s.startAngle, end = s.endAngle;
        // Radii 2 and 5 with axis 0 and angles 0 to 90 degrees become major 5, minor 2, axis 90
        // and angles -90 to 0, the same curve. DXF states the minor radius as a ratio to the major
        // one, here 0.4, which may not exceed 1.
        if (minor > major) {
            std::swap(major, minor);
            axis += cad::kPi / 2;
            start -= cad::kPi / 2;
            end -= cad::kPi / 2;
        }
        // Also avoids dividing by zero for the ratio, and the negated test catches a radius that
        // is not a number.
        if (!(major > 0)) return;
        if (whole) {
            start = 0;
            end = cad::kTwoPi;
        }
        dxf_.writeEllipse(*dw_,
                          DL_EllipseData(s.centre.x, s.centre.y, 0, major * std::cos(axis), major * std::sin(axis), 0,
                                         minor / major, start, end),
                          a);
    }

    void text(const cad::Entity& e, const cad::Text& s, const DL_Attributes& a)
    {
        if (e.text.empty()) return;
        // DXF justification codes: 0 left, 1 centre, 2 right across, and 2 middle, 3 top upwards.
        const int horizontal = s.horizontal == cad::kAlignCentre ? 1 : s.horizontal == cad::kAlignRight ? 2 : 0;
        const int vertical = s.vertical == cad::kAlignMiddle ? 2 : 3;
        // The point is given twice because DXF places a justified text by its second, alignment
        // point, and the vertical code here is never 0. The style index skips "Standard". dxflib
        // takes this angle in radians, unlike the insert's, which is in degrees.
        dxf_.writeText(*dw_,
                       DL_TextData(s.insertion.x, s.insertion.y, 0, s.insertion.x, s.insertion.y, 0, s.height,
                                   s.widthFactor, 0, horizontal, vertical, encoded(e.text),
                                   encoded(styles_[s.style + 1]), s.rotation),
                       a);
    }

    void image(const cad::Image& s, const DL_Attributes& a)
    {
        const auto found = pictures_.find(s.file);
        if (version_.r12 || found == pictures_.end()) return;
        const PictureCopy& copy = found->second;
        // DXF wants the size of one pixel along each side: a picture 200 units wide with 400
        // pixels gets 0.5. picturesFor lets in pictures of at least one pixel each way, so neither
        // division is by zero.
        DL_ImageData data(encoded(copy.ref), s.corner.x, s.corner.y, 0, s.width / copy.width, 0, 0, 0,
                          s.height / copy.height, 0, copy.width, copy.height, 50, 50, 0);
        // The handle ties the entity to its definition, which can be written only later, in
        // objects().
        const auto handle = static_cast<int>(dxf_.writeImage(*dw_, data, a));
        imageDefinitions_.emplace_back(handle, data);
    }

    // A solid fill under the outline.
    void hatch(const cad::Entity& e)
    {
        const std::vector<cad::Point> points = outlineOf(e.shape);
        // Lines, texts and pictures have no outline and end here too, since an area needs three
        // points.
        if (points.size() < 3) return;
        const DL_HatchData data(1, true, 1, 0, "SOLID");
        const DL_Attributes a = attributes(e, e.fillColour, false);
        dxf_.writeHatch1(*dw_, data, a);
        // The loop announces as many edges as there are points; the last edge leads back to the
        // first point through the remainder.
        const DL_HatchLoopData loop(static_cast<int>(points.size()));
        dxf_.writeHatchLoop1(*dw_, loop);
        for (size_t i = 0; i < points.size(); ++i) {
            const cad::Point from = points[i], to = points[(i + 1) % points.size()];
            dxf_.writeHatchEdge(*dw_, DL_HatchEdgeData(from.x, from.y, to.x, to.y));
        }
        dxf_.writeHatchLoop2(*dw_, loop);
        dxf_.writeHatch2(*dw_, data, a);
    }

    const cad::Document& document_;
    const DxfVersion& version_;
    const std::map<std::string, PictureCopy>& pictures_;
    NameTable layers_;
    NameTable styles_; // "Standard", then the document's
    NameTable blocks_;
    DL_Dxf dxf_;
    // Set for the length of write() alone, as it points to a writer on that function's stack.
    DL_WriterA* dw_ = nullptr;
    std::vector<std::pair<int, DL_ImageData>> imageDefinitions_;
};

template <class Visit>
void forEachEntity(const cad::Document& document, Visit visit)
{
    for (const cad::Entity& e : document.entities()) visit(e);
    for (const cad::Block& block : document.blocks())
        for (const cad::Entity& e : block.entities) visit(e);
}

// The readable pictures the drawing shows, each with the copy it gets
// beside the target.
std::map<std::string, PictureCopy> picturesFor(const cad::Document& document, const QString& target)
{
    std::map<std::string, PictureCopy> pictures;
    const QFileInfo where(target);
    forEachEntity(document, [&](const cad::Entity& e) {
        const auto* image = std::get_if<cad::Image>(&e.shape);
        // A file shown several times is copied once. Hidden entities are passed over before the
        // lookup, so a hidden picture does not keep a visible one with the same file from being
        // added.
        if (image == nullptr || !e.visible || pictures.count(image->file) > 0) return;
        const QString source = QFile::decodeName(rw::fileSystemPath(image->file).c_str());
        const QSize size = QImageReader(source).size();
        // An unreadable picture reports an invalid size and is left out; image() then finds no
        // copy and writes nothing for it.
        if (size.width() < 1 || size.height() < 1) return;
        const QString suffix = QFileInfo(source).suffix();
        // For the target "plan.dxf" the second picture, a PNG file, becomes "plan_2.png". The
        // number is taken before the entry is added, hence the + 1.
        const QString name = where.completeBaseName() + "_" + QString::number(pictures.size() + 1) +
                             (suffix.isEmpty() ? "" : "." + suffix);
        pictures[image->file] = {where.dir().filePath(name), rw::codepage::fromUtf8(name.toStdString()), size.width(),
                                 size.height()};
    });
    return pictures;
}

QString copyPictures(const std::map<std::string, PictureCopy>& pictures, std::vector<QString>& copied)
{
    for (const auto& [source, copy] : pictures) {
        QFile in(QFile::decodeName(rw::fileSystemPath(source).c_str()));
        if (!in.open(QIODevice::ReadOnly)) return notWritten(copy.path, "its picture could not be read");
        if (QString error = writeWholeFile(copy.path, in.readAll()); !error.isEmpty()) return error;
        // Listed once written, so that after a failure writeDxf knows which copies to remove. An
        // empty result means success.
        copied.push_back(copy.path);
    }
    return {};
}

} // namespace

std::optional<DxfVersion> dxfVersionNamed(const QString& name)
{
    for (const DxfVersion& version : kVersions)
        if (name == QLatin1String(version.name)) return version;
    return std::nullopt;
}

int nearestPaletteColour(uint8_t red, uint8_t green, uint8_t blue)
{
    const auto distance = [&](int r, int g, int b) {
        return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
    };
    // The foreground index shows as black or white depending on the background, so it is measured
    // against the nearer of the two: 250, 250, 250 is 3 * 25 = 75 from white. Another index must
    // be strictly closer to replace it, and among equals the lowest wins.
    int best = cad::Colour::kForeground;
    int bestDistance = std::min(distance(0, 0, 0), distance(255, 255, 255));
    for (int n = 1; n <= 255; ++n) {
        if (n == cad::Colour::kForeground) continue;
        const cad::Colour c = cad::paletteRgb(n);
        if (const int d = distance(c.red, c.green, c.blue); d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

std::string dxfSafeName(std::string_view name, bool r12)
{
    std::string safe;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (r12) {
            const char upper = rw::codepage::toUpper(c);
            // R12 names know capitals, digits and three signs: "Wire 1.5" becomes "WIRE_1_5".
            // Later versions keep everything but control characters and the signs listed below.
            const bool kept = (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9') || upper == '$' ||
                              upper == '-' || upper == '_';
            safe += kept ? upper : '_';
        } else {
            const bool refused = u < 0x20 || u == 0x7F || std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos;
            safe += refused ? '_' : c;
        }
    }
    // An entry must have a name, so an empty one becomes "_".
    if (safe.empty()) safe = std::string("_");
    return safe.substr(0, r12 ? 31 : 255);
}

QString writeDxf(const cad::Document& document, const QString& target, const QString& versionName)
{
    const std::optional<DxfVersion> version = dxfVersionNamed(versionName);
    if (!version) return "There is no DXF version '" + versionName + "'.";
    const std::map<std::string, PictureCopy> pictures =
        version->r12 ? std::map<std::string, PictureCopy>{} : picturesFor(document, target);

    // The text is complete before a file is touched. Pictures are copied before the target is
    // written, so a failed copy leaves the target as it was.
    const DxfText text = DxfWriter(document, *version, pictures).write();
    const auto view = [](std::string_view piece) { return QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())); };
    // Taken as a view so that substr cuts without copying; the pieces point into text, which must
    // live until the file is written.
    const std::string_view drawing = text.drawing;
    const std::array<QByteArrayView, 3> pieces{view(drawing.substr(0, text.headerEnd)), view(text.classes),
                                               view(drawing.substr(text.headerEnd))};

    std::vector<QString> copied;
    QString error = copyPictures(pictures, copied);
    if (error.isEmpty()) error = writeWholeFile(target, pieces);
    if (!error.isEmpty())
        for (const QString& copy : copied) QFile::remove(copy);
    return error;
}

} // namespace exporter
