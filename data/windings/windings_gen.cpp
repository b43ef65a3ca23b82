// Build tool: draws the winding pictures of the transformer dialogs from the
// readable source windings.txt (its header documents the syntax) and writes
// them, as PNG bytes, into a C++ source the program compiles in (the
// pictures are resources of the program, as the dialogs' other parts are).
//   windings_gen <windings.txt> <output .cpp>

#include "data/source_words.h"
#include "shared/writer/file_replace.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rw::sourcewords::number;
using rw::sourcewords::words;

constexpr int kLargestSide = 1000;
constexpr int kTerminalRadius = 3;
constexpr int kArrowHalfWidth = 4, kArrowLength = 7;

struct Picture {
    QImage image;
    std::unique_ptr<QPainter> painter;
};

int coordinate(const std::vector<std::string>& w, size_t i)
{
    if (i >= w.size()) throw std::runtime_error(w[0] + ": too few values");
    const int value = number(w[i]);
    if (value < -kLargestSide || value > kLargestSide) throw std::runtime_error(w[0] + ": value out of range");
    return value;
}

void expectCount(const std::vector<std::string>& w, size_t count)
{
    if (w.size() != count) throw std::runtime_error(w[0] + " takes " + std::to_string(count - 1) + " values");
}

QPen ink(int width) { return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void drawCoil(QPainter& p, const std::vector<std::string>& w)
{
    expectCount(w, 6);
    const int x1 = coordinate(w, 1), x2 = coordinate(w, 2), y = coordinate(w, 3), turns = coordinate(w, 4);
    if (turns < 1 || x2 <= x1) throw std::runtime_error("coil: needs x1 < x2 and at least one turn");
    const bool up = w[5] == "up";
    if (!up && w[5] != "down") throw std::runtime_error("coil: up or down");
    const double width = double(x2 - x1) / turns;
    QPainterPath path(QPointF(x1, y));
    for (int t = 0; t < turns; ++t) {
        const QRectF box(x1 + t * width, y - width / 2, width, width);
        path.arcTo(box, 180, up ? -180 : 180);
    }
    p.setPen(ink(2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawStep(QPainter& p, const std::vector<std::string>& w)
{
    const std::string& kind = w[0];
    if (kind == "line") {
        expectCount(w, 5);
        p.setPen(ink(1));
        p.drawLine(coordinate(w, 1), coordinate(w, 2), coordinate(w, 3), coordinate(w, 4));
    } else if (kind == "core") {
        expectCount(w, 4);
        const int x1 = coordinate(w, 1), x2 = coordinate(w, 2), y = coordinate(w, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(x1, y, x2 - x1, 2);
        p.drawRect(x1, y + 4, x2 - x1, 2);
    } else if (kind == "coil") {
        drawCoil(p, w);
    } else if (kind == "terminal") {
        expectCount(w, 3);
        p.setPen(ink(1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(coordinate(w, 1), coordinate(w, 2)), kTerminalRadius, kTerminalRadius);
    } else if (kind == "arrow") {
        expectCount(w, 3);
        const int x = coordinate(w, 1), y = coordinate(w, 2);
        const QPointF head[] = {{double(x), double(y)},
                                {double(x - kArrowHalfWidth), double(y - kArrowLength)},
                                {double(x + kArrowHalfWidth), double(y - kArrowLength)}};
        p.setPen(ink(1));
        p.setBrush(Qt::black);
        p.drawPolygon(head, 3);
    } else {
        throw std::runtime_error("unknown step: " + kind);
    }
}

std::map<int, QImage> readPictures(std::istream& in)
{
    std::map<int, QImage> pictures;
    Picture current;
    int currentNumber = 0;
    const auto finish = [&] {
        if (!current.painter) return;
        current.painter->end();
        current.painter.reset();
        pictures[currentNumber] = current.image;
    };
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        try {
            const std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            if (w[0] == "picture") {
                expectCount(w, 4);
                finish();
                currentNumber = coordinate(w, 1);
                if (pictures.count(currentNumber) != 0) throw std::runtime_error("picture drawn twice");
                const int width = coordinate(w, 2), height = coordinate(w, 3);
                if (width < 1 || height < 1) throw std::runtime_error("picture: empty size");
                current.image = QImage(width, height, QImage::Format_RGB32);
                current.image.fill(Qt::white);
                current.painter = std::make_unique<QPainter>(&current.image);
                current.painter->setRenderHint(QPainter::Antialiasing);
            } else {
                if (!current.painter) throw std::runtime_error("a step before the first picture");
                drawStep(*current.painter, w);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    finish();
    return pictures;
}

std::string pngBytesOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("PNG writer failed");
    std::ostringstream out;
    for (int i = 0; i < bytes.size(); ++i) {
        out << static_cast<int>(static_cast<unsigned char>(bytes[i])) << ',';
        if (i % 24 == 23) out << '\n';
    }
    return out.str();
}

std::string sourceOf(const std::map<int, QImage>& pictures)
{
    std::ostringstream out;
    out << "// Written by windings_gen from data/windings/windings.txt: do not edit.\n"
           "#include \"app/editing/winding_pictures.h\"\n\n"
           "namespace relaywright {\nnamespace {\n";
    for (const auto& [number, image] : pictures)
        out << "const unsigned char kPicture" << number << "[] = {\n" << pngBytesOf(image) << "};\n";
    out << "} // namespace\n\nstd::span<const unsigned char> windingPicturePng(int32_t number)\n{\n"
           "    switch (number) {\n";
    for (const auto& entry : pictures)
        out << "    case " << entry.first << ": return kPicture" << entry.first << ";\n";
    out << "    default: return {};\n    }\n}\n\n} // namespace relaywright\n";
    return out.str();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: windings_gen <windings.txt> <output .cpp>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const std::string source = sourceOf(readPictures(in));
        if (!rw::writeFileReplacing(argv[2], std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size())))
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "windings_gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
