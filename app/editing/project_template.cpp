/*
 * Converts the settings of a new project between a ProjectTemplateRecord and a fixed-size
 * little-endian file image, and supplies the defaults and the validity tests for them. Loading
 * runs bytes through DecodeProjectTemplate and then ValidateProjectTemplate, and the caller's
 * record takes the file's values only when both succeed; otherwise it gets the defaults. Encoding
 * and decoding share one table of byte offsets, so a layout change has to reach both.
 * CheckPageTwips is the common page test behind the three document pages and the label page. The
 * one piece of lasting state is the settings record that NewProjectSettings hands out by
 * reference.
 */
#include "app/editing/project_template.h"

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/records/wire_label_page.h"
#include "engine/rw16.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/records/record_codec.h"
#include "shared/vbmath.h"

#include <fstream>
#include <iterator>

namespace relaywright {
namespace {

// Offsets of the template file.
constexpr size_t kVersionAt = 0;
constexpr size_t kRungsAt = 4;
constexpr size_t kColumnsAt = 8;
// The two 16-bit fields here and the one at 28 put later 32-bit fields on offsets such as 30 and
// 34, which are not multiples of four. Fields are therefore stored and loaded one by one at their
// offsets instead of laying a struct over the bytes.
constexpr size_t kIncludeRungNumbersAt = 12;
constexpr size_t kTextLayoutAt = 14;
constexpr size_t kPowerTypeAt = 16;
constexpr size_t kHorizontalSpacingAt = 20;
constexpr size_t kVerticalSpacingAt = 24;
constexpr size_t kChannelDimensionsAt = 28;
constexpr size_t kChannelCountAt = 30;
constexpr size_t kChannelLowerBoundAt = 34;
constexpr size_t kChannelsAt = 38;
constexpr size_t kDiagramTemplateAt = 7478;
constexpr size_t kLegendAt = 7738;
constexpr size_t kMainDocumentAt = 7998;
constexpr size_t kLabelPageAt = 8290;
constexpr size_t kWorkbookAt = 8402;
constexpr size_t kNotesAt = 8694;
// The channel block runs from 38 to 7478, which is 7440 bytes or 372 for each of the 20 channels.
// A change in the size of SoundChannelRecord stops the build here instead of shifting what follows
// in the file.
static_assert(kChannelsAt + kTemplateSoundChannels * sizeof(rw::SoundChannelRecord) == kDiagramTemplateAt);
static_assert(kNotesAt + sizeof(DocumentPageRecord) == kProjectTemplateSize);

// Copies the whole encoding without a bounds check, so the destination must have room for it up to
// the next offset in the table.
template <class W> void putWide(uint8_t* at, const W& record)
{
    const auto bytes = rw::encodeWide(record);
    std::copy(bytes.begin(), bytes.end(), at);
}

// Reads sizeof(W) bytes, so at least that many must remain after the given position.
// DecodeProjectTemplate guarantees this by testing the total size first.
template <class W> void getWide(const uint8_t* at, W& record)
{
    rw::decodeWide(std::span<const uint8_t>(at, sizeof(W)), record);
}

void setText(char* field, size_t width, std::string_view text) { rw::le::storeText(reinterpret_cast<uint8_t*>(field), text, width); }

// Sizes are in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches, and the one-inch
// margins leave 6.5 by 9. Orientation stays 0 from the value initialisation. The view mode must be
// 0, 2 or 3 for the page to pass pageValid.
DocumentPageRecord defaultDocumentPage(int32_t viewMode)
{
    DocumentPageRecord page{};
    setText(page.FileName, sizeof page.FileName, "");
    page.PageWidth = 12240;
    page.PageHeight = 15840;
    page.LeftMargin = page.RightMargin = page.TopMargin = page.BottomMargin = 1440;
    page.ViewMode = viewMode;
    return page;
}

void blankFileNames(ProjectTemplateRecord& record)
{
    record.DiagramTemplateFile.clear();
    record.LegendFileName.clear();
    for (DocumentPageRecord* page : {&record.MainDocument, &record.WorkbookDocument, &record.NotesDocument})
        setText(page->FileName, sizeof page->FileName, "");
}

bool diagramSettingsValid(const ProjectTemplateRecord& r)
{
    // Written as two positive comparisons, so a NaN read from a file fails both and is rejected.
    auto inPercent = [](float v) { return v >= 0.0f && v <= 100.0f; };
    // The spacings are tested before the counts because the column and rung limits below are
    // computed from them; a wild spacing must not reach that arithmetic.
    if (!inPercent(r.HorizontalSpacing) || !inPercent(r.VerticalSpacing)) return false;
    if (r.TextLayout != 0 && r.TextLayout != 1) return false;
    if (r.Columns < 1 || r.Columns > TemplateMaximumColumns(r.HorizontalSpacing)) return false;
    if (r.Rungs < 1 || r.Rungs > TemplateMaximumRungs(r.VerticalSpacing)) return false;
    if (r.IncludeRungNumbers != 0 && r.IncludeRungNumbers != 1) return false;
    switch (r.PowerType) {
    case 0: case 1: case 2: case 3: case 7: return true;
    default: return false;
    }
}

// Channels 1 and 2 have fixed class lists of their own; the remaining channels share the list
// supplied by the context.
std::string channelClassList(int32_t channel, const ProjectTemplateContext& context)
{
    if (channel == 1) return "-1";
    if (channel == 2) return "-2";
    return context.soundClassList;
}

// Besides testing, this tidies the record it is given, which is why the parameter is not const. A
// bad library name or an unsupported sound rejects the template, while a channel without a sound
// is merely blanked.
bool soundChannelsValid(ProjectTemplateRecord& r, const ProjectTemplateContext& context)
{
    for (int32_t channel = 1; channel <= kTemplateSoundChannels; ++channel) {
        rw::SoundChannelRecord& sound = r.SoundChannels[channel];
        const std::string library = rw::le::trim(rw::le::loadText(reinterpret_cast<const uint8_t*>(sound.LibraryFile),
                                                                  sizeof sound.LibraryFile));
        if (!library.empty() && sound.SoundNumber > 0) {
            // The name is joined to the sound folder: it may not lead out of it.
            if (!IsPlainSoundLibraryName(library)) return false;
            // The sound is looked up only when the context supplies a callback, and any answer
            // other than 1 rejects the template. Without a callback the name test above is the
            // sole check.
            if (context.soundSupports &&
                context.soundSupports(channelClassList(channel, context),
                                      JoinPath(context.soundLibrariesFolder, library), sound.SoundNumber) != 1)
                return false;
        }
        // A channel lacking a library or a sound number counts as unused and loses its name and
        // volume. For example, default channel 16 has number 0 and volume 100, so after being
        // written and loaded again its volume is 0.
        if (library.empty() || sound.SoundNumber == 0) {
            setText(sound.LibraryFile, sizeof sound.LibraryFile, "");
            sound.Volume = 0;
        }
    }
    return true;
}

// Common test for both page record types. Width and height are checked as stored, with no swap for
// orientation.
bool pageValid(int32_t width, int32_t height, int32_t orientation, int32_t left, int32_t right, int32_t top,
               int32_t bottom, int32_t viewMode)
{
    if (CheckPageTwips(width, height, left, right, top, bottom).code != 0) return false;
    if (orientation != 0 && orientation != 1) return false;
    return viewMode == 0 || viewMode == 2 || viewMode == 3;
}

bool documentPageValid(const DocumentPageRecord& p)
{
    return pageValid(p.PageWidth, p.PageHeight, p.PageOrientation, p.LeftMargin, p.RightMargin, p.TopMargin,
                     p.BottomMargin, p.ViewMode);
}

// The label page is a different record type whose orientation field has another name, so it needs
// its own unpacking into pageValid.
bool labelPageValid(const rw::WireLabelPage& p)
{
    return pageValid(p.PageWidth, p.PageHeight, p.Orientation, p.LeftMargin, p.RightMargin, p.TopMargin,
                     p.BottomMargin, p.ViewMode);
}

} // namespace

int32_t TemplateGridPitch(double spacing)
{
    return rw::roundHalfEven((spacing + kTemplateSpacingOffset) * 2.0 + GETSYMBOLSIZE(2));
}

// Rungs are stacked downwards, so their limit follows the vertical spacing; the column limit
// follows the horizontal one.
int32_t TemplateMaximumRungs(double verticalSpacing) { return GETMAXRUNGS(TemplateGridPitch(verticalSpacing)); }

int32_t TemplateMaximumColumns(double horizontalSpacing) { return GETMAXCOLS(TemplateGridPitch(horizontalSpacing)); }

// Writes the record as it stands, without validating it. Values that ValidateProjectTemplate
// refuses can be written but will be rejected on the next load.
std::array<uint8_t, kProjectTemplateSize> EncodeProjectTemplate(const ProjectTemplateRecord& r)
{
    std::array<uint8_t, kProjectTemplateSize> out{};
    uint8_t* p = out.data();
    rw::le::storeF32(p + kVersionAt, r.Version);
    rw::le::storeI32(p + kRungsAt, r.Rungs);
    rw::le::storeI32(p + kColumnsAt, r.Columns);
    rw::le::storeI16(p + kIncludeRungNumbersAt, r.IncludeRungNumbers);
    rw::le::storeI16(p + kTextLayoutAt, r.TextLayout);
    rw::le::storeI32(p + kPowerTypeAt, r.PowerType);
    rw::le::storeF32(p + kHorizontalSpacingAt, r.HorizontalSpacing);
    rw::le::storeF32(p + kVerticalSpacingAt, r.VerticalSpacing);
    // These three values describe the array that follows: one dimension, 20 elements, lower bound
    // 1. DecodeProjectTemplate refuses a file in which any of them differs.
    rw::le::storeI16(p + kChannelDimensionsAt, 1);
    rw::le::storeI32(p + kChannelCountAt, kTemplateSoundChannels);
    rw::le::storeI32(p + kChannelLowerBoundAt, 1);
    // Channels are numbered from 1 but stored from the start of the block, so channel 1 goes to
    // offset 38 and channel 2 to 38 + 372 = 410.
    for (int32_t channel = 1; channel <= kTemplateSoundChannels; ++channel)
        putWide(p + kChannelsAt + (channel - 1) * sizeof(rw::SoundChannelRecord), r.SoundChannels[channel]);
    rw::le::storeText(p + kDiagramTemplateAt, r.DiagramTemplateFile, kTemplateFileNameLength);
    rw::le::storeText(p + kLegendAt, r.LegendFileName, kTemplateFileNameLength);
    putWide(p + kMainDocumentAt, r.MainDocument);
    putWide(p + kLabelPageAt, r.LabelPage);
    putWide(p + kWorkbookAt, r.WorkbookDocument);
    putWide(p + kNotesAt, r.NotesDocument);
    return out;
}

// Checks only the size and the array description; whether the values make sense is left to
// ValidateProjectTemplate.
std::optional<ProjectTemplateRecord> DecodeProjectTemplate(std::span<const uint8_t> bytes)
{
    // Must come before the loads, which read at fixed offsets. Longer input is accepted and its
    // extra bytes are ignored.
    if (bytes.size() < kProjectTemplateSize) return std::nullopt;
    const uint8_t* p = bytes.data();
    // The channel block must be the one-dimensional array 1..20 the writer writes.
    if (rw::le::loadI16(p + kChannelDimensionsAt) != 1 || rw::le::loadI32(p + kChannelCountAt) != kTemplateSoundChannels ||
        rw::le::loadI32(p + kChannelLowerBoundAt) != 1)
        return std::nullopt;
    ProjectTemplateRecord r;
    r.Version = rw::le::loadF32(p + kVersionAt);
    r.Rungs = rw::le::loadI32(p + kRungsAt);
    r.Columns = rw::le::loadI32(p + kColumnsAt);
    r.IncludeRungNumbers = rw::le::loadI16(p + kIncludeRungNumbersAt);
    r.TextLayout = rw::le::loadI16(p + kTextLayoutAt);
    r.PowerType = rw::le::loadI32(p + kPowerTypeAt);
    r.HorizontalSpacing = rw::le::loadF32(p + kHorizontalSpacingAt);
    r.VerticalSpacing = rw::le::loadF32(p + kVerticalSpacingAt);
    for (int32_t channel = 1; channel <= kTemplateSoundChannels; ++channel)
        getWide(p + kChannelsAt + (channel - 1) * sizeof(rw::SoundChannelRecord), r.SoundChannels[channel]);
    r.DiagramTemplateFile = rw::le::trim(rw::le::loadText(p + kDiagramTemplateAt, kTemplateFileNameLength));
    r.LegendFileName = rw::le::trim(rw::le::loadText(p + kLegendAt, kTemplateFileNameLength));
    getWide(p + kMainDocumentAt, r.MainDocument);
    getWide(p + kLabelPageAt, r.LabelPage);
    getWide(p + kWorkbookAt, r.WorkbookDocument);
    getWide(p + kNotesAt, r.NotesDocument);
    return r;
}

rw::WireLabelPage DefaultLabelPage()
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    page.ViewMode = 2;
    return page;
}

// Overwrites the settings, file names, pages and channels but leaves Version alone, so a caller
// that needs a particular version sets it itself.
void SetProjectTemplateDefaults(ProjectTemplateRecord& r)
{
    r.Rungs = 50;
    r.Columns = 15;
    r.IncludeRungNumbers = 0;
    r.TextLayout = 1;
    r.PowerType = 3;
    r.HorizontalSpacing = r.VerticalSpacing = 22.0f;
    r.DiagramTemplateFile.clear();
    r.LegendFileName.clear();
    r.MainDocument = defaultDocumentPage(2);
    r.LabelPage = DefaultLabelPage();
    r.WorkbookDocument = r.NotesDocument = defaultDocumentPage(3);
    // Fresh channel records: every field not set below is zero or blank.
    constexpr int32_t kStandardSounds[] = {1, 2, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 21};
    // The table has 15 sounds, so channels 1 to 15 get an entry, for example channel 3 gets sound
    // 6 and channel 15 gets sound 21. Channels 16 to 20 get no library and number 0.
    for (int32_t channel = 1; channel <= kTemplateSoundChannels; ++channel) {
        rw::SoundChannelRecord sound{};
        const bool standard = channel <= static_cast<int32_t>(std::size(kStandardSounds));
        setText(sound.LibraryFile, sizeof sound.LibraryFile, standard ? "Standard Library.sel" : "");
        setText(sound.SoundName, sizeof sound.SoundName, "");
        sound.SoundNumber = standard ? kStandardSounds[channel - 1] : 0;
        sound.Volume = channel == 1 ? 85 : channel == 2 ? 75 : 100;
        r.SoundChannels[channel] = sound;
    }
}

// Stops at the first failing group, so sounds are not looked up when the diagram settings are
// already bad. The channels may have been tidied even when a later page test returns false, so
// pass a copy if the original matters.
bool ValidateProjectTemplate(ProjectTemplateRecord& r, const ProjectTemplateContext& context)
{
    return diagramSettingsValid(r) && soundChannelsValid(r, context) && documentPageValid(r.MainDocument) &&
           labelPageValid(r.LabelPage) && documentPageValid(r.WorkbookDocument) && documentPageValid(r.NotesDocument);
}

// Accepts a bare file name: "a/b.sel" and "a\b.sel" are refused for their separators, "." and ".."
// because they name folders.
bool IsPlainSoundLibraryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

TemplateRead LoadProjectTemplate(const std::string& path, ProjectTemplateRecord& record,
                                 const ProjectTemplateContext& context)
{
    // Set here because the defaults do not touch Version; without it a missing or rejected file
    // would leave the caller's earlier version in place.
    record.Version = 1.0f;
    blankFileNames(record);
    if (path.empty() || !IsExistingFile(path)) {
        SetProjectTemplateDefaults(record);
        return TemplateRead::NoFile;
    }
    std::ifstream file(toFileSystemPath(path), std::ios::binary);
    std::vector<uint8_t> bytes(kProjectTemplateSize);
    if (!file) {
        SetProjectTemplateDefaults(record);
        return TemplateRead::Failed;
    }
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Shrinks the buffer to what was really read, so a file cut short fails the size test in
    // DecodeProjectTemplate instead of being decoded with zeros at its end.
    bytes.resize(static_cast<size_t>(file.gcount()));
    std::optional<ProjectTemplateRecord> read = DecodeProjectTemplate(bytes);
    // Decoding and validation work on a separate record, so no value of a rejected file reaches
    // the caller.
    if (read && ValidateProjectTemplate(*read, context)) {
        record = std::move(*read);
        return TemplateRead::Read;
    }
    SetProjectTemplateDefaults(record);
    return TemplateRead::Rejected;
}

// Reports -1 only when an existing file could not be opened. A missing or rejected file returns 0,
// with the defaults in the record; call LoadProjectTemplate to tell these cases apart.
int32_t ReadProjectTemplate(const std::string& path, ProjectTemplateRecord& record,
                            const ProjectTemplateContext& context)
{
    return LoadProjectTemplate(path, record, context) == TemplateRead::Failed ? -1 : 0;
}

ErrorInfo WriteProjectTemplateFile(const std::string& path, const ProjectTemplateRecord& record)
{
    const std::filesystem::path target = toFileSystemPath(path);
    // A read-only template is kept as the user protected it.
    if (const int refusal = rw::writeRefusal(target)) return errorInfoOfErrno(refusal);
    const auto bytes = EncodeProjectTemplate(record);
    std::string error;
    // A failure at this point carries the writer's own text under kOwnRefusal, whereas the refusal
    // above is translated from an errno value. An empty ErrorInfo means success.
    if (!rw::writeFileReplacing(target, bytes, &error)) return {kOwnRefusal, error};
    return {};
}

// The record is filled with defaults on the first call and lives until the program ends. Callers
// get the same object, so a change made through the reference is seen by later calls.
ProjectTemplateRecord& NewProjectSettings()
{
    static ProjectTemplateRecord settings = [] {
        ProjectTemplateRecord defaults;
        SetProjectTemplateDefaults(defaults);
        return defaults;
    }();
    return settings;
}

// Returns the first failure found, with a code from -1 to -10 and the field to blame, or an empty
// result with code 0. The order matters: the margin totals at the end rely on the margins already
// being known not to be negative.
PageCheck CheckPageTwips(int32_t width, int32_t height, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Without a separate millimetre text, the same message serves both units.
    const auto failure = [](int32_t code, PageField field, std::string title, std::string inches,
                            std::string millimetres = {}) {
        PageCheck c{code, field, std::move(title), inches, millimetres.empty() ? inches : std::move(millimetres)};
        return c;
    };
    // Whole-inch limits in twips and the millimetre figures the messages give for them.
    constexpr int32_t kInch = 1440;
    // In twips: at least 1440 either way, at most 31680 wide and 69120 high, and at least 360, a
    // quarter inch, left between opposite margins.
    constexpr int32_t kLeast = kInch, kWidest = 22 * kInch, kTallest = 48 * kInch, kLeastUsable = kInch / 4;
    if (width < kLeast)
        return failure(-1, PageField::Width, "Invalid Width Setting", "The width of the paper must be a minimum of 1 inch.",
                       "The width of the paper must be a minimum of 25.4 millimeters.");
    if (width > kWidest)
        return failure(-2, PageField::Width, "Invalid Width Setting", "The width of the paper cannot exceed 22 inches.",
                       "The width of the paper cannot exceed than 558.8 millimeters.");
    if (height < kLeast)
        return failure(-3, PageField::Height, "Invalid Height Setting",
                       "The height of the paper must be a minimum of 1 inch.",
                       "The height of the paper must be a minimum of 25.4 millimeters.");
    if (height > kTallest)
        return failure(-4, PageField::Height, "Invalid Height Setting", "The height of the paper cannot exceed 48 inches.",
                       "The height of the paper cannot exceed 1219.2 millimeters.");
    if (left < 0)
        return failure(-5, PageField::Left, "Invalid Left Margin Setting", "The left margin cannot be less than zero.");
    if (right < 0)
        return failure(-6, PageField::Right, "Invalid Right Margin Setting", "The right margin cannot be less than zero.");
    if (top < 0) return failure(-7, PageField::Top, "Invalid Top Margin Setting", "The top margin cannot be less than zero.");
    if (bottom < 0)
        return failure(-8, PageField::Bottom, "Invalid Bottom Margin Setting", "The bottom margin cannot be less than zero.");
    // Widened to 64 bits because two huge margins from a file could overflow a 32-bit subtraction.
    // With width 12240, margins of 1440 leave 9360 and pass, while margins of 6000 leave 240,
    // below 360, and give -9.
    if (static_cast<int64_t>(width) - left - right < kLeastUsable)
        return failure(-9, PageField::Width, "Invalid Margin Setting",
                       "The combined total of the left and right margins is too large for the current width of the "
                       "paper. You must increase the width of the paper or reduce one or both margin values.");
    if (static_cast<int64_t>(height) - top - bottom < kLeastUsable)
        return failure(-10, PageField::Height, "Invalid Margin Setting",
                       "The combined total of the top and bottom margins is too large for the current height of the "
                       "paper. You must increase the height of the paper or reduce one or both margin values.");
    return {};
}

} // namespace relaywright
