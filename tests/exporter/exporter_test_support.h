#pragma once
// Shared by the exporter's tests: running the built exporter (and the PDF
// and DXF readers that check its files), the arguments of a run, and two
// documents: a page grid in inches as the export window saves it for a PDF,
// and a drawing in pixels with every kind of entity, as it saves it for a
// DXF.

#include "platform/cad/document.h"
#include "platform/cad/document_file.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace exporter_test {

// Debian's own Python, which has python3-ezdxf (another one on the PATH may not).
inline const QString kSystemPython = "/usr/bin/python3";

struct ProgramState {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` to its end (two minutes at most, for a loaded machine
// running sanitised code), in this process's environment unless given one.
inline ProgramState runProgram(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramState run;
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not run: " + program;
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline ProgramState runExporter(const QStringList& arguments,
                                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    return runProgram(RW_EXPORTER_PROGRAM, arguments, environment);
}

// The arguments of a run, by key, in the program's order.
class Arguments {
public:
    void set(const QString& key, const QString& value)
    {
        for (auto& item : items_)
            if (item.first == key) {
                item.second = value;
                return;
            }
        items_.emplace_back(key, value);
    }
    void remove(const QString& key)
    {
        std::erase_if(items_, [&](const auto& item) { return item.first == key; });
    }
    QStringList list() const
    {
        QStringList list;
        for (const auto& [key, value] : items_) list << key + "=" + value;
        return list;
    }

private:
    std::vector<std::pair<QString, QString>> items_;
};

inline Arguments commonArguments(const QString& project, const QString& target, const QString& result, int type)
{
    Arguments a;
    a.set("ShowParams", "False");
    a.set("ShowErrors", "True");
    a.set("ProjectFilePath", project);
    a.set("ExportFilePath", target);
    a.set("ExportType", QString::number(type));
    a.set("ReturnResultsFilePath", result);
    return a;
}

// A Letter page in portrait with half-inch margins, a grid of `rows` x `columns`.
inline Arguments pdfArguments(const QString& project, const QString& target, const QString& result, int rows,
                              int columns)
{
    Arguments a = commonArguments(project, target, result, 1);
    const std::pair<const char*, QString> pdf[] = {
        {"PDFPropertiesINIPath", "/nowhere/Relaywright.ini"},
        {"PDFTitleText", "Plant"},
        {"PDFAuthorText", "A. Teacher"},
        {"PDFSubjectText", "Motor control"},
        {"PDFPaperWidth", "8.5"},
        {"PDFPaperHeight", "11"},
        {"PDFPaperOrientation", "0"},
        {"PDFPaperMarginLeft", "0.5"},
        {"PDFPaperMarginRight", "0.5"},
        {"PDFPaperMarginTop", "0.5"},
        {"PDFPaperMarginBottom", "0.5"},
        {"PDFPAGEROWS", QString::number(rows)},
        {"PDFPAGECOLS", QString::number(columns)},
    };
    for (const auto& [key, value] : pdf) a.set(key, value);
    return a;
}

inline cad::Entity on(cad::Shape shape, uint32_t layer)
{
    cad::Entity e(std::move(shape));
    e.layer = layer;
    return e;
}

// Pages of 7.5 x 10 inches, `rows` x `columns`, the diagram on "Grid" with
// the text "Text of page <n>" and a box in each page; the pages whose number
// `marked` holds carry "1", the others "0". The layer "PAGES" is frozen as
// the window saves it.
inline cad::Document pagedDocument(int rows, int columns, const std::vector<int>& marked)
{
    cad::Document d;
    const uint32_t grid = d.addLayer("Grid");
    const uint32_t pages = d.addLayer("PAGES");
    d.layer(pages).frozen = true;
    const uint32_t style = d.addTextStyle({"1001", "DejaVu Sans", 0});
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column) {
            const int n = column + (row - 1) * columns;
            const double x = (column - 1) * 7.5, y = (rows - row) * 10;
            cad::Entity page = on(cad::Rectangle{{x, y}, 7.5, 10}, pages);
            page.name = "PAGE_" + std::to_string(row) + "_" + std::to_string(column) + "_" + std::to_string(n);
            page.text = std::find(marked.begin(), marked.end(), n) != marked.end() ? "1" : "0";
            page.filled = true;
            page.fillColour = cad::Colour::fromIndex(255);
            d.add(page);
            d.sendToBack(d.entities().back().id());
            cad::Entity text = on(cad::Text{{x + 1, y + 8}, 0.3, 1, 0, style, cad::kAlignLeft, 0}, grid);
            text.text = "Text of page " + std::to_string(n);
            d.add(text);
            cad::Entity box = on(cad::Rectangle{{x + 1, y + 1}, 5.5, 5}, grid);
            box.penWidth = 0.1;
            d.add(box);
            // Reaches past the page's right edge: cut off at the margin.
            cad::Entity line = on(cad::Line{{x + 7, y + 0.5}, {x + 8, y + 0.5}}, grid);
            line.penWidth = 0.1;
            d.add(line);
        }
    return d;
}

// A drawing in pixels: layers "Grid" (with a dashed and a solid line, a
// filled rectangle in true colour, a bulged polyline, a tall elliptic arc, a
// filled circle, a text with a degree sign and an insert of the block
// "K1/COIL" mirrored and turned), "DrawingObjects" (frozen, with a picture
// `picture`) and "Legend" (locked, a text and the same picture again); the
// block holds a line, a circle, a closed polyline and a text in a bold style.
inline cad::Document drawingDocument(const std::string& picture)
{
    using namespace cad;
    Document d;
    const uint32_t grid = d.addLayer("Grid");
    const uint32_t objects = d.addLayer("DrawingObjects");
    const uint32_t legend = d.addLayer("Legend");
    d.layer(objects).frozen = true;
    d.layer(legend).locked = true;
    const uint32_t plain = d.addTextStyle({"1001", "Arial", 0});
    const uint32_t bold = d.addTextStyle({"1002", "Arial", kStyleBold});
    const uint32_t coil = d.addBlock("K1/COIL");
    d.add(Entity(Line{{0, 15}, {31, 15}}), coil);
    d.add(Entity(Circle{{15, 15}, 10}), coil);
    d.add(Entity(Polyline{{{0, 0}, {31, 0}, {31, 30}}, {}, true}), coil);
    Entity label(Text{{15, 40}, 8, 1, 0, bold, kAlignCentre, kAlignMiddle});
    label.text = "A1";
    d.add(label, coil);

    d.add(on(Line{{0, 0}, {100, 0}}, grid));
    Entity dashed = on(Line{{0, 10}, {100, 10}}, grid);
    dashed.penStyle = PenStyle::Dash;
    dashed.colour = Colour::fromIndex(5);
    d.add(dashed);
    Entity box = on(Rectangle{{10, 20}, 30, 20}, grid);
    box.filled = true;
    box.fillColour = Colour::fromRgb(200, 30, 30);
    box.colour = Colour::fromRgb(0, 0, 0);
    d.add(box);
    d.add(on(Polyline{{{50, 20}, {70, 20}, {70, 40}}, {0.5, 0}, false}, grid));
    d.add(on(Ellipse{{120, 50}, 10, 20, 0, 0, 3.14159265358979323846}, grid));
    Entity dot = on(Circle{{150, 50}, 5}, grid);
    dot.filled = true;
    dot.fillColour = Colour::fromIndex(3);
    d.add(dot);
    Entity text = on(Text{{10, 100}, 12, 1.1, 0, plain, kAlignLeft, 0}, grid);
    text.text = "Motor \xB0 M1";
    d.add(text);
    d.add(on(Insert{coil, {200, 100}, -1, 1, 3.14159265358979323846 / 2}, grid));
    d.add(on(Image{picture, {300, 0}, 40, 20, 0}, objects));
    Entity note = on(Text{{0, -60}, 10, 1, 0, plain, kAlignRight, 0}, legend);
    note.text = "Legend";
    d.add(note);
    d.add(on(Image{picture, {0, -100}, 40, 20, 0}, legend));
    return d;
}

// A 4 x 2 picture saved as `path`.
inline void writePicture(const QString& path)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    picture.save(path);
}

inline std::string readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// The files in `folder`.
inline QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

} // namespace exporter_test
