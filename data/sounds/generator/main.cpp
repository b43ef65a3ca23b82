// Builds the program's sound libraries from the manifest:
//   rw_sound_generator <manifest> <output folder>
//
// Manifest lines ("#" starts a comment line):
//   library <file name>                       starts a library
//   record <name> | <class list> | <description>
//   wave <sound name> [loop]                  adds a synthesised wave to the record

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rw16se/sel_format.h"
#include "shared/le_codec.h"
#include "synth.h"

namespace {

struct Library {
    std::string fileName;
    std::vector<rw16se::LibraryRecord> records;
};

bool fail(int line, const std::string& message)
{
    std::fprintf(stderr, "manifest line %d: %s\n", line, message.c_str());
    return false;
}

// An empty field in the middle is kept, but one after the last "|" is not: "a||c" gives three
// fields, "a|b|" only two.
std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::stringstream in(text);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(rw::le::trim(field));
    return fields;
}

rw16se::Wave makeWave(const std::vector<int16_t>& samples, bool loop)
{
    rw16se::Wave wave;
    wave.format = {soundgen::kSampleRate, 1, 16};
    wave.loop = loop;
    // The samples are kept as bytes, two for each, so sample 3 goes to bytes 6 and 7. The buffer
    // must have its full size first because the loop writes through a raw pointer.
    wave.samples.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) rw::le::storeI16(wave.samples.data() + 2 * i, samples[i]);
    return wave;
}

// The wave joins the record added last. A new library starts without records, so a wave directly
// after a library line is refused and can't slip into the library before it.
bool addWave(Library& library, const std::string& rest, int line)
{
    if (library.records.empty()) return fail(line, "wave before any record");
    std::stringstream in(rest);
    std::string name, flag;
    in >> name >> flag;
    // When the line has no second word, `flag` stays empty and the wave plays once.
    if (!flag.empty() && flag != "loop") return fail(line, "unknown wave flag '" + flag + "'");
    const auto samples = soundgen::synthesise(name);
    if (!samples) return fail(line, "unknown sound '" + name + "'");
    library.records.back().waves.push_back(makeWave(*samples, flag == "loop"));
    return true;
}

bool addRecord(Library& library, const std::string& rest, int line)
{
    const std::vector<std::string> fields = splitFields(rest);
    // The class list may be empty, but an empty description leaves only two fields and is refused.
    // So is a description containing "|", which makes a fourth.
    if (fields.size() != 3 || fields[0].empty()) return fail(line, "a record needs name | class list | description");
    rw16se::LibraryRecord record;
    record.header = {fields[0], fields[1], fields[2]};
    library.records.push_back(std::move(record));
    return true;
}

// Reading stops at the first error. Record and wave lines have no explicit target; they apply to
// the last library, so the order of lines in the manifest matters.
bool readManifest(const char* path, std::vector<Library>& libraries)
{
    // not a program text: a path of the build, as its command line gives it
    std::ifstream in(path);
    if (!in) return fail(0, std::string("cannot open ") + path);
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        text = rw::le::trim(text);
        if (text.empty() || text[0] == '#') continue;
        const size_t space = text.find(' ');
        // Without a blank, `space` is npos and the whole line is the keyword. "wave horn loop"
        // gives "wave" with the rest "horn loop".
        const std::string keyword = text.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : rw::le::trim(text.substr(space + 1));
        if (keyword == "library") {
            // The name is checked because main joins it to the output folder, and in such a join
            // an absolute path would replace the folder.
            if (!rw16se::isPlainLibraryName(rest)) return fail(line, "a library needs a plain file name");
            libraries.push_back({rest, {}});
            continue;
        }
        // Must come before the calls below, since back() on an empty list is undefined.
        if (libraries.empty()) return fail(line, "'" + keyword + "' before any library");
        const bool ok = keyword == "record" ? addRecord(libraries.back(), rest, line)
                        : keyword == "wave" ? addWave(libraries.back(), rest, line)
                                            : fail(line, "unknown keyword '" + keyword + "'");
        if (!ok) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <manifest> <output folder>\n", argv[0]);
        return 2;
    }
    std::vector<Library> libraries;
    // All sounds are synthesised while the manifest is read, so a mistake in it ends the run
    // before any library is written.
    if (!readManifest(argv[1], libraries)) return 1;
    const std::filesystem::path folder = argv[2];
    std::error_code ec;
    // An existing folder is no error. This overload doesn't throw, and the exit code depends on
    // the writes below.
    std::filesystem::create_directories(folder, ec);
    for (const Library& library : libraries) {
        if (rw16se::writeLibrary(folder / library.fileName, library.records) != rw16se::SelStatus::Ok) {
            std::fprintf(stderr, "cannot write %s\n", (folder / library.fileName).c_str());
            return 1;
        }
    }
    return 0;
}
