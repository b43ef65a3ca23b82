// Writes the seed files of the fuzz corpora: fuzz_seeds <folder> gives
// <folder>/class_data/small.dat, <folder>/sel_library/small.sel,
// <folder>/multicell_data/*.TIO, <folder>/document_container/small.doc (a
// stored document with a list, a merged table, a frame, an area, a field and
// a picture) and <folder>/diagram_file/: a small diagram of the benchmarks'
// generator in the current version and one small diagram in every older
// version the reader takes, <folder>/vector_document/small.vdf and
// <folder>/legend_file/small.leg (shapes, texts, fonts, two pictures),
// <folder>/version101_file/small.lad (the tests' small diagram of the oldest
// format) and <folder>/copy_data/sample.dat and sample.tpl (a clipboard file
// with every section and the same as a template), <folder>/manifest_text/small.txt
// (a file manifest of two records), and a file or two for each reader inside
// the program that has no generator of its own (writeProgramFileSeeds).

#include "app/records/colour_scheme_record.h"
#include "app/colours/colour_schemes.h"
#include "app/documents/document_container.h"
#include "app/documents/label_page.h"
#include "app/documents/docx_format.h"
#include "app/documents/rtf_format.h"
#include "app/editing/project_template.h"
#include "app/options/preview_report.h"
#include "app/project/legend_codec.h"
#include "tests/app/editing/copy_data_sample.h"
#include "bench/large_diagram.h"
#include "engine/model/diagram_file.h"
#include "engine/rw16.h"
#include "platform/cad/document_file.h"
#include "platform/rw16se/sel_format.h"
#include "shared/class_data_file.h"
#include "shared/global_data_file.h"
#include "shared/multicell_data_file.h"
#include "shared/symbol_library_file.h"
#include "shared/writer/write_mark.h"
#include "tests/app/project/version101_writer.h"
#include "tests/engine/model/old_diagram_writer.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace mcs = rw::mcsdata;

rw::classdata::ClassDataFileContent smallClassData()
{
    rw::classdata::ClassDataFileContent content;
    content.spotFirstUpper = 1;
    content.spotSecondUpper = 0;
    content.spotPoints = rw::classdata::kMostTestSpotPoints;
    content.testSpots.assign(12, {15, 30});
    content.classes.resize(3);
    content.classes[2].MaxFrames = 4;
    content.connections = {{"Terminal", "", "", "", "Terminal", "Terminal"}, {"A1", "A2", "", "", "", ""}};
    content.words = {0, 1};
    content.lineCodes = {rw::LINECODE{{0, 0, 0, 0, 3, 3}}};
    return content;
}

std::vector<rw16se::LibraryRecord> smallLibrary()
{
    std::vector<rw16se::LibraryRecord> records(2);
    records[0].header = {"Relay", "7,8,9", "pull-in"};
    records[0].waves.resize(2);
    records[0].waves[0].samples.assign(64, 1);
    records[0].waves[1].loop = true;
    records[0].waves[1].format = {8000, 2, 8};
    records[0].waves[1].samples.assign(32, 2);
    records[1].header = {"Silent", "3", ""};
    return records;
}

// A picture object: a rectangle, or a text box with its text and font.
mcs::FileObject pictureObject(int32_t colour, bool textBox)
{
    mcs::FileObject f;
    f.object.ObjectType = textBox ? mcs::kTextBoxType : 3;
    f.object.ForeColor = colour;
    f.info = {colour, 1, 1, 2, 1, 1, 3, 1, 2, 4, 1, 2, textBox ? 0 : 1};
    if (textBox) f.text = "X1", f.fontName = "Arial";
    return f;
}

// A 2 x 3 terminal strip with a main picture, two picture items and a cell
// record of every section.
mcs::McsDataFileContent smallComponent()
{
    mcs::McsDataFileContent c;
    c.width = 2;
    c.height = 3;
    c.kind = mcs::kTerminalStrip;
    c.name = "Seed Strip";
    c.mainPicture = {pictureObject(1, true), pictureObject(2, false)};
    c.items = {{1, {pictureObject(3, false)}}, {25, {pictureObject(4, true)}}};
    c.cells = {
        {mcs::kItemChoiceTag, 1, 1, 1, {1, 0, 25, 0}}, {mcs::kFlowReferenceTag, 2, 1, 1, {0, 1, 0, 1}},
        {mcs::kItemXTag, 1, 1, 2, {5, 0, 0, 0}},       {mcs::kItemYTag, 1, 1, 1, {-6, 0, 0, 0}},
        {mcs::kRunStateTag, 3, 0, 1, {1, 0, 0, 0}},    {mcs::kLineTag, 1, 1, 1, {1, 1, 0, 0}},
    };
    return c;
}

// A stored document with one of each kind of flow item and section.
relaywright::docfile::StoredDocument smallStoredDocument()
{
    namespace doc = relaywright::docfile;
    const auto property = [](uint16_t id, doc::Kind kind, int32_t value) {
        doc::Property p;
        p.id = id;
        p.kind = kind;
        p.integer = value;
        return p;
    };
    doc::Property size;
    size.id = doc::prop::kFontPointSize;
    size.kind = doc::Kind::Real;
    size.real = 12.5;
    doc::Property family;
    family.id = doc::prop::kFontFamilies;
    family.kind = doc::Kind::TextList;
    family.texts = {"Liberation Sans"};
    doc::Property picture;
    picture.id = doc::prop::kImageName;
    picture.kind = doc::Kind::Text;
    picture.text = "p.png";

    doc::FlowItem text;
    text.block.format = {property(doc::prop::kAlignment, doc::Kind::Int, 4)};
    text.block.list = 0;
    text.block.fragments = {{"Relay K1 ", {family, size}},
                            {"link", {property(doc::prop::kFieldId, doc::Kind::Int, 1)}},
                            {"ï¿¼", {property(doc::prop::kObjectType, doc::Kind::Int, 1), picture}}};
    doc::FlowItem table;
    table.type = doc::FlowItem::Type::Table;
    table.table.rows = 2;
    table.table.columns = 2;
    table.table.cells = {{0, 0, 1, 2, {}, {text}}, {1, 0, 1, 1, {}, {}}, {1, 1, 1, 1, {}, {}}};
    doc::FlowItem frame;
    frame.type = doc::FlowItem::Type::Frame;
    frame.frame.format = {property(doc::prop::kFramePosition, doc::Kind::Int, 2)};
    frame.frame.content = {text};

    doc::StoredDocument d;
    d.page.zoom = 75;
    d.lists = {{property(doc::prop::kListStyle, doc::Kind::Int, -4)}};
    d.body = {text, table, text, frame, text};
    d.areas = {{1, {text}}};
    d.fields = {{1, "[SIMULATIONACTION_LINK],,,,,1,2,3"}};
    d.pictures = {{"p.png", {0x89, 'P', 'N', 'G'}}};
    return d;
}

// A vector document with a block, an insert of it and one entity of every
// other kind, on two layers.
cad::Document smallVectorDocument()
{
    cad::Document d;
    const uint32_t grid = d.addLayer("Grid");
    const uint32_t style = d.addTextStyle({"1", "Arial", cad::kStyleBold});
    const uint32_t block = d.addBlock("SYMBOL");
    d.add(cad::Entity(cad::Line{{0, 15}, {31, 15}}), block);
    cad::Insert insert;
    insert.block = block;
    insert.rotation = -1.5707963267948966;
    const cad::Shape shapes[] = {
        cad::Rectangle{{1, 2}, 3, 4},
        cad::Polyline{{{-4, 0}, {4, 0}}, {-1.0471975511966}, false},
        cad::Ellipse{{10, 10}, 20, 10, 1.5707963267948966, 4.71238898038469, 0},
        cad::Circle{{5, 5}, 2},
        cad::Text{{0, 50}, 7.7, 1.047, 0, style, cad::kAlignCentre, cad::kAlignMiddle},
        cad::Image{"legend.bmp", {0, 0}, 10, 10, 25},
        insert,
    };
    for (const cad::Shape& shape : shapes) {
        cad::Entity e(shape);
        e.layer = grid;
        e.text = "K1";
        e.colour = cad::Colour::fromRgb(1, 2, 3);
        d.add(e);
    }
    return d;
}

// A legend of every kind of object, two texts, a font and the pictures of
// slots 1 and 3 (bitmap-file stand-ins: the codec carries the bytes as they are).
relaywright::LegendFileContent smallLegend()
{
    using namespace relaywright;
    LegendFileContent legend;
    const auto object = [](int32_t type, int32_t param1, int32_t param4) {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = type;
        o.X1 = 10, o.Y1 = 20, o.X2 = 90, o.Y2 = 60;
        o.Param1 = param1;
        o.Param2 = 10;
        o.Param4 = param4;
        o.ForeColor = 0x102030;
        return o;
    };
    legend.objects = {object(3, 0, 0), object(kLegendTextBox, 1, 2), object(kLegendPictureBox, 0, 1),
                      object(kLegendPictureBox, 0, 3), object(kLegendPageCount, 1, 0)};
    legend.texts = {"Title", "Drawn by"};
    legend.fontNames = {"Arial"};
    legend.sizes = {10, 20, 200, 100};
    legend.pictures[0] = {'B', 'M', 1, 2, 3};
    legend.pictures[2] = {'B', 'M', 4, 5};
    return legend;
}

// A small diagram of the generator: rails, two blocks of circuits, a
// transformer, texts and drawing objects.
bool writeGeneratedDiagram(const fs::path& path, std::string& error)
{
    bench::buildLargeDiagram(14, 8);
    const rw16::DiagramFileResult result = rw16::saveDiagram(path.string(), {}, "seed");
    error = result.text;
    return !result.failed();
}

rw16::testing::OldDiagram oldDiagram(float version)
{
    rw16::testing::OldDiagram d;
    d.cells = {{2, 1, 3, 1, 1, 0, 0, 0}, {3, 0, 2, -1, 0, 1, 0, 0}};
    d.symbolClassTypes = {2};
    d.descriptions = {"Motor"};
    d.oldWireTexts = {"W1"};
    d.idBoxTexts = {"A1"};
    rw::DRAWINGOBJECT box{};
    box.ObjectType = 3;
    box.X2 = 40, box.Y2 = 30;
    d.drawingObjects = {box};
    d.legendObjects = {box};
    d.pictureObjects = {box};
    d.transformers.resize(1);
    for (int32_t t = 1; t <= (version >= 1.09f ? 4 : 3); ++t) {
        rw::POWERPOINT p{};
        p.PowerType = 1, p.SetNumber = 1, p.TerminalNumber = t, p.Active = 1, p.Rung = 2, p.Plane = 1;
        p.Column = 3;
        d.powerPoints.push_back(p);
    }
    d.logLines = {"step 1"};
    return d;
}

bool writeOldDiagrams(const fs::path& folder, std::string& error)
{
    for (const float version : {1.03f, 1.04f, 1.05f, 1.06f, 1.07f, 1.08f, 1.09f, 1.10f, 1.11f, 1.12f, 1.13f}) {
        char name[32];
        std::snprintf(name, sizeof name, "v%.2f.rwd", static_cast<double>(version));
        if (!rw::writeFileReplacing(folder / name, rw16::testing::oldDiagramBytes(version, oldDiagram(version)),
                                    &error))
            return false;
    }
    return true;
}

// Lists: a bulleted one with a deeper level, a numbered one ("(a)" inside)
// running on into a table, and paragraphs numbered without a list table.
bool writeRichTextListSeeds(const fs::path& folder, std::string& error)
{
    using namespace relaywright::richtext;
    Document document;
    List bullets, numbers;
    bullets.levels[1].style = ListStyle::Circle;
    numbers.levels[0].style = ListStyle::Decimal;
    numbers.levels[1] = {ListStyle::LowerAlpha, "(", ")"};
    document.lists = {bullets, numbers};
    const auto item = [](const char* text, int32_t list, int32_t level) {
        Paragraph p;
        p.runs.push_back(Run{text, CharFormat{}, {}, {}, 0, 0});
        p.list = list;
        p.listLevel = level;
        return p;
    };
    for (const Paragraph& p : {item("Contactor", 1, 0), item("coil", 1, 1), item("Press start", 2, 0),
                               item("motor runs", 2, 1), item("Press stop", 2, 0)})
        document.blocks.push_back(Block{false, p, {}});
    document.blocks.push_back(Block{true, {}, Table{{{{item("in a cell", 2, 0)}}}}});
    const std::string rtf = writeRtf(document);
    const std::string numbered = "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset2 Symbol;}}\n"
                                 "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 one\\par\n"
                                 "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\fi-360\\li720 first\\par}";
    const std::optional<std::vector<uint8_t>> docx = writeDocx(document, &error);
    return rw::writeFileReplacing(folder / "rtf_reader" / "lists.rtf", std::vector<uint8_t>(rtf.begin(), rtf.end()),
                                  &error) &&
           rw::writeFileReplacing(folder / "rtf_reader" / "numbered.rtf",
                                  std::vector<uint8_t>(numbered.begin(), numbered.end()), &error) &&
           docx && rw::writeFileReplacing(folder / "docx_reader" / "lists.docx", *docx, &error);
}

// A small text with a formatted run and a picture in a centred paragraph and a
// table on a landscape page with a header, a footer and the first page's own
// header, as RTF and as Word.
bool writeRichTextSeeds(const fs::path& folder, std::string& error)
{
    using namespace relaywright::richtext;
    Document document;
    Paragraph title;
    title.align = Align::Center;
    title.runs.push_back(Run{"Motor starter \u00e9", CharFormat{true, false, true, false, "Arial", 14, 0xC00000}, {}, {}, 0, 0});
    Run picture;
    picture.picture = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    picture.pictureType = "png";
    picture.widthTwips = picture.heightTwips = 720;
    title.runs.push_back(picture);
    document.blocks.push_back(Block{false, title, {}});
    Paragraph cell;
    cell.runs.push_back(Run{"R1C1\tx", CharFormat{}, {}, {}, 0, 0});
    document.blocks.push_back(Block{true, {}, Table{{{{cell}, {cell}}}}});
    document.page = PageSetup{15840, 12240, 720, 720, 720, 720, true, 500, 400};
    document.firstPageBands = true;
    document.bands = {Band{BandKind::Header, {Block{false, title, {}}}}, Band{BandKind::FirstHeader, {Block{false, cell, {}}}},
                      Band{BandKind::Footer, {Block{true, {}, Table{{{{cell}}}}}}}};
    const std::string rtf = writeRtf(document);
    const std::optional<std::vector<uint8_t>> docx = writeDocx(document, &error);
    return rw::writeFileReplacing(folder / "rtf_reader" / "small.rtf",
                                  std::vector<uint8_t>(rtf.begin(), rtf.end()), &error) &&
           docx && rw::writeFileReplacing(folder / "docx_reader" / "small.docx", *docx, &error);
}

} // namespace

// The clipboard file with every section, and the same block as a template.
bool writeCopyData(const fs::path& folder, std::string& error)
{
    relaywright::CopyDataFile file = relaywright::copy_test::sampleCopyDataFile();
    if (!rw::writeFileReplacing(folder / "sample.dat", relaywright::encodeCopyDataFile(file), &error)) return false;
    file.header.fileType = static_cast<int16_t>(rw::FileHeaderType::Template);
    return rw::writeFileReplacing(folder / "sample.tpl", relaywright::encodeCopyDataFile(file), &error);
}

constexpr std::string_view kManifestSeed = "\"\\a\",\"one.dat\",120,\"3/5/2026 10:15:30 AM\",7,\"1.2.3.4\"\r\n"
                                           "\\a\\b, two.dat, 5, 2026-03-05T10:15:30, 0,\r\n";

std::vector<uint8_t> asBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Two symbols of a library: a contact of two objects and a coil of one.
std::vector<rw::symlib::LibrarySymbol> smallSymbols()
{
    std::vector<rw::symlib::LibrarySymbol> symbols(2);
    symbols[0].entry = {"Contact NO", 2, 11, 0, 0, "relay contact open"};
    symbols[0].record.objects.resize(3);
    symbols[0].record.objects[1][0] = 3;
    symbols[1].entry = {"Coil", 1, 5, 0, 0, "relay coil"};
    symbols[1].record.objects.resize(2);
    return symbols;
}

std::vector<uint8_t> colourSchemeFile()
{
    std::vector<uint8_t> bytes;
    for (const char* name : {"Standard", "High Contrast"}) {
        relaywright::ColorScheme scheme;
        relaywright::SetDefaultColorScheme(scheme);
        scheme.Name = name;
        const relaywright::ColorSchemeBytes record = relaywright::encodeColorScheme(scheme);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::vector<uint8_t> projectTemplate()
{
    relaywright::ProjectTemplateRecord record{};
    relaywright::SetProjectTemplateDefaults(record);
    const auto bytes = relaywright::EncodeProjectTemplate(record);
    return {bytes.begin(), bytes.end()};
}

// A small picture as the preview helper hands it back.
std::vector<uint8_t> previewPicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QByteArray bytes = relaywright::encodeHelperPicture(image);
    return {bytes.begin(), bytes.end()};
}

// The files of the readers inside the program that have no generator of
// their own: libraries, the library clipboard, templates, colour schemes,
// settings, the global data, the help index, the tabs line, a log, the
// exporter's result, the preview helper's report, the update server's files
// and the mark a write in place leaves beside a shared file.
bool writeProgramFileSeeds(const fs::path& folder, std::string& error)
{
    rw::globaldata::GlobalDataFileContent global;
    global.values[1] = 7;
    const struct {
        const char* corpus;
        const char* name;
        std::vector<uint8_t> bytes;
    } seeds[] = {
        {"symbol_library", "small.slb", rw::symlib::encodeLibrary("Seed Library", smallSymbols())},
        {"symbol_library", "empty.slb", rw::symlib::encodeLibrary("Empty", {})},
        {"library_copy_data", "copy.dat", rw::symlib::encodeCopyData(smallSymbols())},
        {"project_template", "default.rpz", projectTemplate()},
        {"label_template", "generic.rwt", relaywright::encodeLabelTemplate(relaywright::DefaultLabelPage())},
        {"colour_schemes", "schemes.dat", colourSchemeFile()},
        {"ini_file", "settings.ini",
         asBytes("[Settings]\r\nKey=1\r\n; a comment\r\n[Recent Files]\r\nFile1 = C:\\a.rwd\r\nbroken line\r\n")},
        {"global_data", "global.dat", rw::globaldata::encodeGlobalDataFile(global)},
        {"help_index", "index.txt", asBytes("12, Relay.htm\r\n7,Motor.htm,extra\n0,None.htm\r\n")},
        {"library_tabs", "tabs.dat", asBytes("All,;Motors,motor starter;Relays,relay coil\r\n")},
        {"log_file", "run.log", asBytes("Step 1: K1 energized\r\nStep 2: M1 runs\r\n")},
        {"write_mark", "x.LAD.~rwmark", asBytes(rw::writeMarkText({"lab-07", rw::thisProcess(), 42, 1765000000}))},
        {"export_result", "ok.dat", asBytes("\"\",0\r\n")},
        {"export_result", "failed.dat", asBytes("\"The file could not be written.\",1\r\n")},
        {"preview_report", "report.txt", asBytes("kind 3\nmessage The%20library%20is%20missing.\n")},
        {"preview_report", "picture.pic", previewPicture()},
        {"update_server", "index.txt", asBytes("1_2_0_1\r\nhttps://example.com/download\r\n")},
        {"update_server", "labels.txt", asBytes("SUPPORT, help@example.com\r\nSALES,sales@example.com\n")},
    };
    for (const auto& seed : seeds) {
        fs::create_directories(folder / seed.corpus);
        if (!rw::writeFileReplacing(folder / seed.corpus / seed.name, seed.bytes, &error)) return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    for (const char* corpus :
         {"class_data", "sel_library", "multicell_data", "diagram_file", "document_container", "vector_document",
          "legend_file", "version101_file", "copy_data", "rtf_reader", "docx_reader", "manifest_text"})
        fs::create_directories(folder / corpus);
    std::string error;
    const bool written =
        rw::writeFileReplacing(folder / "class_data" / "small.dat",
                               rw::classdata::encodeClassDataFile(smallClassData()), &error) &&
        rw16se::writeLibrary(folder / "sel_library" / "small.sel", smallLibrary()) == rw16se::SelStatus::Ok &&
        rw::writeFileReplacing(folder / "multicell_data" / "small.TIO", mcs::encodeMcsDataFile(smallComponent()),
                               &error) &&
        rw::writeFileReplacing(folder / "document_container" / "small.doc",
                               relaywright::docfile::writeContainer(smallStoredDocument()), &error) &&
        writeGeneratedDiagram(folder / "diagram_file" / "generated.rwd", error) &&
        writeOldDiagrams(folder / "diagram_file", error) &&
        cad::saveDocument(smallVectorDocument(), folder / "vector_document" / "small.vdf", &error) &&
        rw::writeFileReplacing(folder / "legend_file" / "small.leg",
                               relaywright::encodeLegendFile(
                                   smallLegend(), rw::FileHeader::make("seed", rw::FileHeaderType::Legend, 1.0f)),
                               &error) &&
        rw::writeFileReplacing(folder / "version101_file" / "small.lad",
                               relaywright::old101::write(relaywright::old101::sampleDiagram()), &error) &&
        writeCopyData(folder / "copy_data", error) &&
        writeRichTextSeeds(folder, error) && writeRichTextListSeeds(folder, error) &&
        rw::writeFileReplacing(folder / "manifest_text" / "small.txt", asBytes(kManifestSeed), &error) &&
        writeProgramFileSeeds(folder, error);
    if (!written) std::cerr << "fuzz_seeds: " << error << "\n";
    return written ? 0 : 1;
}
