#pragma once
// The new-project settings record (ProjectTemplateRecord) and its template
// file (*.rpz): the record written in one piece, 8986 bytes, little-endian,
// without header or checksum. The record is held once for the whole run
// (`NewProjectSettings`); `ReadProjectTemplate` replaces it completely, either
// with a valid file's contents or with the built-in settings.

#include "app/files/error_info.h"
#include "shared/records/sound.h"
#include "shared/records/wire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace relaywright {

// One project document's file and page, sizes and margins in twips of the
// page standing in portrait. 292 bytes stored.
struct DocumentPageRecord {
    char FileName[260];
    int32_t PageWidth;
    int32_t PageHeight;
    int32_t PageOrientation; // 0 portrait, 1 landscape
    int32_t LeftMargin;
    int32_t RightMargin;
    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t ViewMode; // 0 normal, 2 page layout, 3 floating text
};
static_assert(sizeof(DocumentPageRecord) == 292 && std::is_standard_layout_v<DocumentPageRecord>);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, DocumentPageRecord>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 260, w.FileName);
    c.i32(260, w.PageWidth);
    c.i32(264, w.PageHeight);
    c.i32(268, w.PageOrientation);
    c.i32(272, w.LeftMargin);
    c.i32(276, w.RightMargin);
    c.i32(280, w.TopMargin);
    c.i32(284, w.BottomMargin);
    c.i32(288, w.ViewMode);
}

inline constexpr int32_t kTemplateSoundChannels = 20;
inline constexpr size_t kTemplateFileNameLength = 260;

struct ProjectTemplateRecord {
    float Version = 1.0f;
    int32_t Rungs = 0;
    int32_t Columns = 0;
    int16_t IncludeRungNumbers = 0; // 1 rung numbers on each rung
    int16_t TextLayout = 0;         // 0 "Normal", 1 "Maximum"
    int32_t PowerType = 0;          // 0 none, 1, 2, 3 or 7
    float HorizontalSpacing = 0;    // 0..100; column spacing = this + 15
    float VerticalSpacing = 0;      // 0..100; rung spacing = this + 15
    // Channels 1..20 at elements 1..20 (element 0 unused).
    std::array<rw::SoundChannelRecord, kTemplateSoundChannels + 1> SoundChannels{};
    std::string DiagramTemplateFile; // blank or a path / bare name (at most 260 characters stored)
    std::string LegendFileName;
    DocumentPageRecord MainDocument{};
    rw::WireLabelPage LabelPage{};
    DocumentPageRecord WorkbookDocument{};
    DocumentPageRecord NotesDocument{};
};

inline constexpr size_t kProjectTemplateSize = 8986;

std::array<uint8_t, kProjectTemplateSize> EncodeProjectTemplate(const ProjectTemplateRecord& record);
// nullopt when the bytes are short or the channel block does not hold the
// channels 1 to 20.
std::optional<ProjectTemplateRecord> DecodeProjectTemplate(std::span<const uint8_t> bytes);

// A template's spacing (0..100) is the new diagram's connecting-line length
// less this; the grid pitch at zoom 1 is twice the line plus the symbol box
// (GETSYMBOLSIZE(2)), rounded half to even. The largest diagram a spacing
// allows is what the engine fits at that pitch.
inline constexpr double kTemplateSpacingOffset = 15.0;
int32_t TemplateGridPitch(double spacing);
int32_t TemplateMaximumRungs(double verticalSpacing);
int32_t TemplateMaximumColumns(double horizontalSpacing);

// The built-in settings; `Version` is left as it is.
void SetProjectTemplateDefaults(ProjectTemplateRecord& record);
// The default wire-label page ("Generic Labels") with view mode 2.
rw::WireLabelPage DefaultLabelPage();

// A sound library name a template may hold: a plain file name inside the
// sound library folder (no folder part, not "." or "..").
bool IsPlainSoundLibraryName(const std::string& name);

// Asks the sound library whether the sound `recordIndex` of the library at
// `libraryPath` suits the channel's class list ("-1", "-2" or the classes
// that support sound); 1 when it does.
using SoundSupportCheck =
    std::function<int32_t(const std::string& classList, const std::string& libraryPath, int32_t recordIndex)>;

struct ProjectTemplateContext {
    std::string soundLibrariesFolder; // "Sound Effect Libraries" under the data root
    std::string soundClassList;       // the symbol classes that support sound (channels 3..20)
    SoundSupportCheck soundSupports;  // empty: every sound is accepted (no sound library yet)
};

// How a template read ended: read whole and valid; no file (or an empty
// path), so the built-in settings; a file that is short or holds a value out
// of range, so the built-in settings; a file that could not be opened.
enum class TemplateRead : uint8_t { Read, NoFile, Rejected, Failed };
// Reads the template at `path` (may be empty) into `record` with validation;
// anything missing, short or invalid gives the built-in settings as a whole.
TemplateRead LoadProjectTemplate(const std::string& path, ProjectTemplateRecord& record,
                                 const ProjectTemplateContext& context = {});
// LoadProjectTemplate's result as a code: 0 read or defaults set, -1 a read
// error (the defaults are in place).
int32_t ReadProjectTemplate(const std::string& path, ProjectTemplateRecord& record,
                            const ProjectTemplateContext& context = {});
// Writes the record as a template file, replacing any file of that name only
// once the new one is complete; an existing file the user may not write is
// refused and left as it is. The record is written as it stands, unchecked.
ErrorInfo WriteProjectTemplateFile(const std::string& path, const ProjectTemplateRecord& record);
// Accepts or rejects a decoded record, blanking unused channels (the checks
// ReadProjectTemplate runs after the read).
bool ValidateProjectTemplate(ProjectTemplateRecord& record, const ProjectTemplateContext& context);

// The check of a page's size and margins in twips (as it stands in portrait)
// that the reader applies to every page of a template: width 1..22 inches,
// height 1..48 inches, no negative margin, at least a quarter inch left
// across and down. Codes -1..-10 in that order (0 valid), with the message
// each failure shows in the page dialogs.
enum class PageField : uint8_t { None, Width, Height, Left, Right, Top, Bottom };
struct PageCheck {
    int32_t code = 0;
    PageField field = PageField::None; // the value that failed
    std::string title, inches, millimetres; // the message's title and its text in each unit
    const std::string& text(bool inMillimetres) const { return inMillimetres ? millimetres : inches; }
};
PageCheck CheckPageTwips(int32_t width, int32_t height, int32_t left, int32_t right, int32_t top, int32_t bottom);

// The new-project settings record of this run.
ProjectTemplateRecord& NewProjectSettings();

} // namespace relaywright
