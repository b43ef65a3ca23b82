#pragma once
// For the targets of readers that open a file by its path: the input written
// to one file of the process's own (in /dev/shm when there is one, so a run
// costs no disk write), replaced on every run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// The process's folder, removed with everything in it when the process ends.
struct InputFolder {
    std::filesystem::path path;
    InputFolder()
    {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        path = (std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path()) /
               ("rw_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, error);
    }
    ~InputFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// The file's path; `name` ends it (readers that look at the extension).
inline const std::string& inputFilePath(const char* name = "input")
{
    static const InputFolder folder;
    static const std::string path = (folder.path / name).string();
    return path;
}

// Writes the input to inputFilePath() and gives the path.
inline const std::string& writeInputFile(const uint8_t* data, size_t size, const char* name = "input")
{
    const std::string& path = inputFilePath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

} // namespace fuzz
