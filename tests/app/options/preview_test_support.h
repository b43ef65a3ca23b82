#pragma once
// Files of every kind the browser previews, written into a folder: a project
// (the saved start/stop circuit), a legend whose picture boxes 2 and 5 hold
// pictures, a template, a PLC I/O module, a damaged project; and a data root
// holding the system library.

#include "app/project/legend_files.h"
#include "app/tables/global_values.h"
#include "shared/file_header.h"
#include "tests/app/project/legend_test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace relaywright::preview_test {

namespace fs = std::filesystem;

inline const QRgb kPicture2 = qRgb(230, 120, 0);
inline const QRgb kPicture5 = qRgb(0, 120, 230);

inline fs::path programFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

// How long a test waits for the preview helper or the pane.
inline constexpr int kLimitMs = 30000;

// The names of what a folder holds.
inline std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

inline void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A legend of 300 x 120 pixels: a frame, a title, and five picture boxes of
// which boxes 2 and 5 hold a picture of their own colour.
inline LegendWorkingCopy legendWithPictures2And5()
{
    using legend_test::legendObject;
    LegendWorkingCopy copy;
    copy.objects.push_back(legendObject(3, 0, 0, 299, 119));
    copy.objects.push_back(legend_test::textBox(10, 5, 290, 35, 1));
    for (int32_t box = 0; box < 5; ++box)
        copy.objects.push_back(legendObject(kLegendPictureBox, 10 + 58 * box, 50, 59 + 58 * box, 109));
    copy.textBoxCaptions = {"Pump Station 4"};
    copy.fontNames = {"Arial"};
    copy.sizes = {0, 0, 300, 120};
    copy.pictureBoxBitmaps = {{}, legend_test::bitmapFile(kPicture2, 50, 60), {}, {},
                              legend_test::bitmapFile(kPicture5, 50, 60)};
    return copy;
}

struct PreviewFiles {
    std::string project, legend, templateFile, plcModule, damaged, dataRoot;
};

// The files in `folder`; the data root, with the system library, below it.
inline PreviewFiles writePreviewFiles(const fs::path& folder)
{
    PreviewFiles f;
    f.project = (folder / "circuit.LAD").string();
    fs::copy_file(fs::path(RW_TEST_DATA_DIR) / "run" / "start_stop_timer.lad", f.project);
    f.legend = (folder / "station.LEG").string();
    LegendWorkingCopy legend = legendWithPictures2And5();
    EXPECT_EQ(WriteLegendFile(f.legend, legend), "");
    f.templateFile = (folder / "starter.TPL").string();
    const auto header = makeFileHeaderTemplates()[static_cast<size_t>(rw::FileHeaderType::Template)].encode();
    std::vector<uint8_t> templateBytes(header.begin(), header.end());
    templateBytes.resize(templateBytes.size() + 64);
    writeBytes(f.templateFile, templateBytes);
    f.plcModule = (folder / "inputs.PIO").string();
    fs::copy_file(programFolder() / "PLC IO Modules" / "PLC Input Module - 8 Inputs.PIO", f.plcModule);
    f.damaged = (folder / "damaged.LAD").string();
    std::vector<uint8_t> damaged(header.begin(), header.end());
    damaged[73] = 1; // a ladder diagram's type, and nothing after the header
    writeBytes(f.damaged, damaged);
    f.dataRoot = (folder / "data").string();
    fs::create_directories(folder / "data" / "Library");
    fs::copy_file(programFolder() / "Library" / "SYS_LIB.SLB", folder / "data" / "Library" / "SYS_LIB.SLB");
    return f;
}

// How many pixels of the picture are `colour`.
inline int countColour(const QImage& picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
    return count;
}

// How many pixels are neither white nor the diagram's grey background.
inline int countDrawn(const QImage& picture)
{
    return picture.width() * picture.height() - countColour(picture, qRgb(255, 255, 255)) -
           countColour(picture, qRgb(192, 192, 192));
}

} // namespace relaywright::preview_test
