/*
 * DXF export is tested end to end: a drawing is saved to a temporary folder, the exporter runs on
 * it as a separate program, and a Python script reads the result back as JSON for comparison. Each
 * step needs the files of the one before, so a failed step ends the test. One drawing is exported
 * in every listed version, with separate expectations for R12, which lacks several entity types,
 * and for true colour from 2004 on. A second drawing checks text encoding under a Cyrillic locale.
 * The naming, colour and version helpers are called directly.
 */
#include "exporter/dxf_export.h"
#include "exporter/exporter_arguments.h"
#include "tests/exporter/exporter_test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace exporter;
using namespace exporter_test;

namespace {

// The entities of `list` of one kind.
std::vector<QJsonObject> ofType(const QJsonArray& list, const QString& type)
{
    // The order of the list is kept, so the tests can pick entities by index in the order they
    // were written.
    std::vector<QJsonObject> found;
    for (const QJsonValue& v : list)
        if (v.toObject()["type"].toString() == type) found.push_back(v.toObject());
    return found;
}

} // namespace

TEST(DxfExport, SafeNamesNearestColoursAndVersions)
{
    EXPECT_EQ(dxfSafeName("K1/COIL", false), "K1_COIL");
    EXPECT_EQ(dxfSafeName("a<b>c:d;e?f*g|h=i`j\"k\\l m\xE9", false), "a_b_c_d_e_f_g_h_i_j_k_l m\xE9");
    // The flag applies the R12 rules: capitals, an underscore for each blank or byte outside
    // ASCII, and a cut at 31 characters. Without it only the reserved characters are replaced, and
    // the blank and the \xE9 byte stay.
    EXPECT_EQ(dxfSafeName("Motor m\xE9ter 1", true), "MOTOR_M_TER_1");
    EXPECT_EQ(dxfSafeName(std::string(40, 'x'), true), std::string(31, 'X'));
    EXPECT_EQ(dxfSafeName("", false), "_");

    // Palette colour 7 stands for both black and white, so both ends of the grey scale, and the
    // near-black below, land on it.
    EXPECT_EQ(nearestPaletteColour(0, 0, 0), 7);
    EXPECT_EQ(nearestPaletteColour(255, 255, 255), 7);
    EXPECT_EQ(nearestPaletteColour(255, 0, 0), 1);
    EXPECT_EQ(nearestPaletteColour(0, 0, 250), 5);
    EXPECT_EQ(nearestPaletteColour(10, 10, 10), 7);

    // Asserted because the next line dereferences the result.
    ASSERT_TRUE(dxfVersionNamed("2004"));
    EXPECT_STREQ(dxfVersionNamed("2004")->acad, "AC1018");
    EXPECT_FALSE(dxfVersionNamed("13"));
}

class DxfExportRun : public ::testing::TestWithParam<const char*> {
protected:
    // The folder must be declared first: the paths below are initialised from it, and members are
    // initialised in order of declaration.
    QTemporaryDir dir;
    QString project = dir.filePath("1.vdf");
    QString target = dir.filePath("plant.dxf");
    QString result = dir.filePath("2.dat");
};

// Every version, read back by ezdxf under the system Python.
TEST_P(DxfExportRun, EzdxfReadsTheDrawing)
{
    const QString version = GetParam();
    const bool r12 = version == "12";
    const bool trueColour = version.toInt() >= 2004;
    // The drawing refers to this picture by path, so the file has to exist before the export.
    writePicture(dir.filePath("legend picture.png"));
    ASSERT_TRUE(cad::saveDocument(drawingDocument(dir.filePath("legend picture.png").toStdString()), project.toStdString()));
    Arguments a = commonArguments(project, target, result, 2);
    a.set("ExportVersion", version);
    const ProgramState run = runExporter(a.list());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A successful run leaves the result file empty.
    EXPECT_EQ(readText(result), "");
    const QString kept = QString::fromStdString(::testing::TempDir()) + "exporter_drawing_" + version + ".dxf";
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first. The copy
    // lies outside the fixture's folder and outlives it.
    QFile::remove(kept);
    QFile::copy(target, kept);

    const ProgramState read = runProgram(kSystemPython, {RW_EXPORTER_TEST_DIR "/read_dxf.py", target});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QJsonObject dxf = QJsonDocument::fromJson(read.out.toUtf8()).object();
    // Nothing for a reader to repair: every record owned where it belongs,
    // and nothing ezdxf's recovering reader or its audit reports, but for
    // R12 the one remark it makes on any R12 polyline inside a block (its
    // SEQEND names no owner, as R12 has none).
    EXPECT_EQ(dxf["owners"].toVariant().toStringList().join("\n").toStdString(), "");
    QStringList audit;
    for (const QJsonValue& v : dxf["audit"].toArray()) audit << v.toObject()["message"].toString();
    if (r12) {
        ASSERT_EQ(audit.size(), 1) << audit.join("\n").toStdString();
        EXPECT_TRUE(audit[0].startsWith("Deleted SEQEND")) << audit[0].toStdString();
    } else {
        EXPECT_EQ(audit.join("\n").toStdString(), "");
    }
    // The classes DXF does not build in, counted from 2004 on.
    const QJsonObject classes = dxf["classes"].toObject();
    if (r12) {
        EXPECT_TRUE(classes.isEmpty());
    } else {
        EXPECT_EQ(classes.keys(), (QStringList{"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "DICTIONARYVAR", "IMAGE",
                                               "IMAGEDEF", "LAYOUT"}));
        // From 2004 on the count matches the two image entities checked further down; in 14 and
        // 2000 it reads as 0.
        EXPECT_EQ(classes["IMAGE"].toInt(), trueColour ? 2 : 0);
        EXPECT_EQ(classes["LAYOUT"].toInt(), trueColour ? 3 : 0);
    }
    // Kept in the same order as dxfVersions(), which supplies the index. A version added there
    // needs its string at the same place here.
    const char* acad[] = {"AC1009", "AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027"};
    EXPECT_EQ(dxf["acadver"].toString().toStdString(), acad[dxfVersions().indexOf(version)]);

    const QJsonObject layers = dxf["layers"].toObject();
    // Names are written in capitals for R12, so the expected ones are raised to match.
    for (const char* layer : {"0", "Grid", "DrawingObjects", "Legend"})
        EXPECT_TRUE(layers.contains(r12 ? QString(layer).toUpper() : QString(layer))) << layer;
    EXPECT_TRUE(layers[r12 ? "DRAWINGOBJECTS" : "DrawingObjects"].toObject()["frozen"].toBool());
    EXPECT_TRUE(layers[r12 ? "LEGEND" : "Legend"].toObject()["locked"].toBool());
    EXPECT_TRUE(dxf["linetypes"].toArray().contains("DASHED"));
    for (const char* style : {"Standard", "1001", "1002"})
        EXPECT_TRUE(dxf["styles"].toArray().contains(r12 ? QString(style).toUpper() : QString(style))) << style;

    const QString blockName = "K1_COIL";
    const QJsonArray block = dxf["blocks"].toObject()[blockName].toArray();
    ASSERT_EQ(block.size(), 4) << read.out.toStdString();
    EXPECT_EQ(ofType(block, "TEXT").at(0)["style"].toString(), "1002");

    const QJsonArray entities = dxf["entities"].toArray();
    const std::vector<QJsonObject> inserts = ofType(entities, "INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0]["name"].toString(), blockName);
    // The block is placed mirrored, by a scale of -1 in x, and turned a quarter.
    EXPECT_DOUBLE_EQ(inserts[0]["xscale"].toDouble(), -1);
    EXPECT_DOUBLE_EQ(inserts[0]["rotation"].toDouble(), 90);

    const std::vector<QJsonObject> lines = ofType(entities, "LINE");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["color"].toInt(), 7);
    EXPECT_EQ(lines[1]["color"].toInt(), 5);
    // In R12 the second line reads back as BYLAYER, although the DASHED linetype is in the table
    // in every version.
    EXPECT_EQ(lines[1]["linetype"].toString(), r12 ? "BYLAYER" : "DASHED");

    // R12 has no LWPOLYLINE, so the older POLYLINE takes its place.
    const QString polylineType = r12 ? "POLYLINE" : "LWPOLYLINE";
    const std::vector<QJsonObject> polylines = ofType(entities, polylineType);
    // The box, the bulged polyline (and in R12 the ellipse).
    ASSERT_EQ(polylines.size(), r12 ? 3u : 2u);
    EXPECT_TRUE(polylines[0]["closed"].toBool());
    EXPECT_EQ(polylines[0]["color"].toInt(), 7); // black
    // The third value of a point is its bulge, the tangent of a quarter of the arc's angle: 0.5 is
    // an arc of about 106 degrees.
    EXPECT_DOUBLE_EQ(polylines[1]["points"].toArray()[0].toArray()[2].toDouble(), 0.5);

    const std::vector<QJsonObject> hatches = ofType(entities, "HATCH");
    const std::vector<QJsonObject> ellipses = ofType(entities, "ELLIPSE");
    const std::vector<QJsonObject> images = ofType(entities, "IMAGE");
    if (r12) {
        EXPECT_TRUE(hatches.empty());
        EXPECT_TRUE(ellipses.empty());
        EXPECT_TRUE(images.empty());
        // With no image entity in R12, no picture file is written beside the drawing either.
        EXPECT_EQ(filesIn(dir.path()), (QStringList{"1.vdf", "2.dat", "legend picture.png", "plant.dxf"}));
    } else {
        ASSERT_EQ(hatches.size(), 2u);
        EXPECT_TRUE(hatches[0]["solid"].toBool());
        EXPECT_EQ(hatches[0]["color"].toInt(), 22); // nearest to RGB(200, 30, 30)
        // Versions before 2004 carry only the palette index; later ones carry the exact colour as
        // well, packed as red, green, blue: 200, 30, 30 gives 13114910.
        EXPECT_EQ(hatches[0].contains("true_color"), trueColour);
        if (trueColour) {
            EXPECT_EQ(hatches[0]["true_color"].toInt(), (200 << 16) | (30 << 8) | 30);
        }
        EXPECT_EQ(hatches[1]["color"].toInt(), 3);
        // The tall arc: its major axis turned upright, its parameters back a quarter.
        ASSERT_EQ(ellipses.size(), 1u);
        // DXF allows no ratio above 1, so the longer axis has to be the major one: 20 upright,
        // with a minor axis of 10. Parameters count from the major axis, so the arc now runs from
        // -90 to 90 degrees. Comparing sines accepts 270 for -90.
        EXPECT_NEAR(ellipses[0]["ratio"].toDouble(), 0.5, 1e-9);
        EXPECT_NEAR(ellipses[0]["major"].toArray()[1].toDouble(), 20, 1e-9);
        EXPECT_NEAR(std::sin(ellipses[0]["start"].toDouble()), -1, 1e-9);
        EXPECT_NEAR(std::sin(ellipses[0]["end"].toDouble()), 1, 1e-9);
        ASSERT_EQ(images.size(), 2u);
        // Both images share one picture file, named after the drawing and written next to it.
        EXPECT_EQ(images[0]["file"].toString(), "plant_1.png");
        EXPECT_EQ(images[1]["file"].toString(), "plant_1.png");
        EXPECT_EQ(QImage(dir.filePath("plant_1.png")).size(), QSize(4, 2));
    }

    const std::vector<QJsonObject> texts = ofType(entities, "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"].toString(), QString::fromUtf8("Motor \u00B0 M1"));
    // In DXF a vertical alignment of 3 is top and a horizontal alignment of 2 is right.
    EXPECT_EQ(texts[0]["valign"].toInt(), 3);
    EXPECT_EQ(texts[1]["halign"].toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, DxfExportRun, ::testing::Values("12", "14", "2000", "2004", "2007", "2010", "2013"));

// The exporter takes the code page of the locale it runs in: the texts of a
// Cyrillic user's drawing, declared as such up to 2004 and in UTF-8 after.
TEST(DxfExport, TextsFollowTheCodePageOfTheLocale)
{
    struct Case {
        const char* version;
        const char* codePage;
    };
    for (const Case c : {Case{"2004", "ANSI_1251"}, Case{"2013", "ANSI_1251"}}) {
        QTemporaryDir dir;
        cad::Document d;
        // The layer and the style come first because the text refers to them by the numbers
        // returned here.
        const uint32_t layer = d.addLayer("Grid");
        const uint32_t style = d.addTextStyle({"1001", "Arial", 0});
        cad::Entity text = on(cad::Text{{10, 10}, 12, 1, 0, style, cad::kAlignLeft, 0}, layer);
        text.text = "\xCF\xF3\xF1\xEA \xE4\xE2\xE8\xE3\xE0\xF2\xE5\xEB\xFF"; // "Пуск двигателя" in Windows-1251
        d.add(text);
        ASSERT_TRUE(cad::saveDocument(d, dir.filePath("1.vdf").toStdString()));
        const QString target = dir.filePath("motor.dxf");
        Arguments a = commonArguments(dir.filePath("1.vdf"), target, dir.filePath("2.dat"), 2);
        a.set("ExportVersion", c.version);
        QProcessEnvironment russian = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables. It is set in a copy of the environment, so
        // only the exporter runs in Russian and the test program keeps its own locale.
        russian.insert("LC_ALL", "ru_RU.UTF-8");
        const ProgramState run = runExporter(a.list(), russian);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

        const ProgramState read = runProgram(kSystemPython, {RW_EXPORTER_TEST_DIR "/read_dxf.py", target});
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        const QJsonObject dxf = QJsonDocument::fromJson(read.out.toUtf8()).object();
        // Both versions declare the same code page, though only 2004 stores its text in it.
        // Reading the same words back from both shows that the bytes were converted to UTF-8 for
        // 2013 and not merely copied.
        EXPECT_EQ(dxf["codepage"].toString(), c.codePage) << c.version;
        const std::vector<QJsonObject> texts = ofType(dxf["entities"].toArray(), "TEXT");
        ASSERT_EQ(texts.size(), 1u) << c.version;
        EXPECT_EQ(texts[0]["text"].toString(), QString::fromUtf8("Пуск двигателя")) << c.version;
    }
}
