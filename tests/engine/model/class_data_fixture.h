#pragma once
// Small class data files for the tests, written by the program's own writer.

#include "shared/class_data_file.h"
#include "engine/model/class_data_file.h"

#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace rw16::testing {

inline rw::CLASSRECORD classWithFrames(int32_t classType, int32_t frames, const char* name = "")
{
    rw::CLASSRECORD record{};
    record.ClassType = classType;
    std::memset(record.ClassName, ' ', sizeof record.ClassName);
    std::memcpy(record.ClassName, name, std::strlen(name));
    record.MaxFrames = frames;
    return record;
}

// Classes 0..frames.size()-1 with the given frame counts (class type = class
// number), one line code, a 2 x 1 x 6 test-spot table and two words.
inline rw::classdata::ClassDataFileContent smallClassData(const std::vector<int32_t>& frames)
{
    rw::classdata::ClassDataFileContent content;
    content.spotFirstUpper = 1;
    content.spotSecondUpper = 0;
    content.spotPoints = 6;
    for (int16_t i = 0; i < 12; ++i) content.testSpots.push_back({i, static_cast<int16_t>(100 + i)});
    for (size_t c = 0; c < frames.size(); ++c) {
        content.classes.push_back(classWithFrames(static_cast<int32_t>(c), frames[c]));
        if (c > 0) content.connections.push_back({"L" + std::to_string(c), "", "", "", "Terminal", "Terminal"});
    }
    content.words = {7, -8};
    content.lineCodes = {rw::LINECODE{{0, 0, 0, 0, 0, 0}}, rw::LINECODE{{0, 0, 0, 0, 3, 3}}};
    return content;
}

// A temporary folder holding class data files.
class ClassDataFiles {
public:
    std::string write(const rw::classdata::ClassDataFileContent& content, const std::string& name = "classes.dat")
    {
        return writeBytes(rw::classdata::encodeClassDataFile(content), name);
    }

    std::string writeBytes(const std::vector<uint8_t>& bytes, const std::string& name = "classes.dat")
    {
        const std::string path = folder_.filePath(QString::fromStdString(name)).toStdString();
        std::string error;
        rw::writeFileReplacing(path, bytes, &error);
        return path;
    }

    std::string path(const std::string& name) const
    {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir folder_;
};

// Loads the classes with the given frame counts into the engine.
inline int32_t loadSmallClassData(const std::vector<int32_t>& frames)
{
    return loadClassData(rw::classdata::encodeClassDataFile(smallClassData(frames)));
}

} // namespace rw16::testing
