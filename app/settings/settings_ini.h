#pragma once
// Reading settings: GetIniValue with its kinds, defaults and bounds, over the
// profile layer (platform/profile). Writers call WriteIniValue with the value
// already turned into its text (iniIntText, iniSingleText, iniBoolText).

#include "platform/profile/profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace relaywright {

// The in-out kind argument of GetIniValue.
enum IniValueKind : int32_t {
    kIniAuto = 0,   // on return 1 when the value looks numeric, else 2
    kIniNumber = 1, // a present value becomes a number; minimum and maximum bound it
    kIniText = 2,   // a present value stays text; the maximum bounds its length
};

// A settings value: a number or a text.
using IniValue = std::variant<double, std::string>;
// A bound; nullopt is "NOTSET", no bound.
using IniBound = std::optional<double>;
inline constexpr IniBound kNotSet = std::nullopt;

// The characters one read returns at most (the read buffer of 1200 less its
// terminating NUL).
inline constexpr std::size_t kIniReadBuffer = 1200;

inline constexpr const char* kMainSettingsFileName = "Relaywright.ini";
inline constexpr const char* kGeneralSettingsFileName = "General.ini";

// Where the settings files lie: the program-files folder of the data root.
// Set once by the start-up; "" until then.
void SetSettingsFolder(std::string_view programFilesFolder);
std::string SettingsFolder();
std::string MainSettingsFile();
std::string GeneralSettingsFile();

// The value of [section] key of `file` (blank: the main settings file); see
// the kinds above. A missing key or an empty value gives `defaultValue`. The
// minimum is applied before the maximum, so the maximum wins when they cross.
IniValue GetIniValue(std::string_view file, std::string_view section, std::string_view key,
                     const IniValue& defaultValue, int32_t& kind, IniBound minimum = kNotSet,
                     IniBound maximum = kNotSet);
// The same with a kind that the caller does not need back.
IniValue GetIniValue(std::string_view file, std::string_view section, std::string_view key,
                     const IniValue& defaultValue, IniValueKind kind, IniBound minimum = kNotSet,
                     IniBound maximum = kNotSet);

// Writes key=value, unchecked: a write the file system refuses is lost. A
// value holding a line break is not written (it would split into lines); a
// missing value removes the key.
// A write is made over the file as it is then, key by key, and writes
// nothing when the file holds the value already. Keys written together go
// under one IniBatch, so each file is written once for them all; a long
// stretch of reads that may stop at a question keeps its reads under one
// IniReadsKept, its writes reaching the disk at once.
using IniBatch = profile::Batch;
using IniReadsKept = profile::ReadsKept;
void WriteIniValue(std::string_view file, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value);
// Reads again each settings file whose writes this run held while it could
// not be read and, where it reads now, makes them over it (the end of a run).
void WriteHeldSettings();

// The leading number of a text, blanks ignored ("." decimal point, an
// exponent, "&H" hexadecimal); 0 when the text does not start with a number.
double LeadingNumber(std::string_view text);
// Whether a text is a number as a whole (blanks around it allowed).
bool LooksNumeric(std::string_view text);

// A value as a number (a text by its leading number), as a 32-bit integer
// (rounded half to even, held to the 32-bit range), as text, and the exact
// "True" rule of the stored booleans.
double iniNumber(const IniValue& value);
int32_t iniInt(const IniValue& value);
float iniSingle(const IniValue& value);
std::string iniText(const IniValue& value);
bool iniIsTrue(const IniValue& value);

// Value texts: decimal integers, the shortest decimal form of a single,
// "True"/"False".
std::string iniIntText(int32_t value);
std::string iniSingleText(float value);
std::string iniBoolText(bool value);

} // namespace relaywright
