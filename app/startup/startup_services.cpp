/*
 * Probes the surroundings the start-up depends on (temporary folder, data file version, screen,
 * fonts) and words the texts the user reads when something is amiss. Nothing here shows a message
 * or ends the program: results go back to the caller, and no state is kept between calls. The
 * temporary folder, screen and DPI functions return an empty text when there is nothing to report.
 * The two texts about unnameable folders are QStrings, since they must show characters the
 * program's code page lacks; the others are std::string.
 */
#include "app/startup/startup_services.h"

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/text/engine_text.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace relaywright {

namespace {

// The rule of 83 hyphens that sets off the folder and the error text in criticalFolderMessage.
std::string hyphenLine() { return std::string(83, '-'); }

// Why the code page cannot name `folder`: the characters it lacks, as written.
QString unnameableBecause(const QString& folder)
{
    const QString lacked = charactersTheCodePageLacks(folder);
    // Both values go into one arg call, which fills the places in a single pass. With chained
    // calls, a percent sign and digit in the first value could be taken for a place to fill.
    return QStringLiteral("The Relaywright keeps file and folder names in %1, which lacks %2 of this name.")
        .arg(codePageDescription(), quotedCharacters(lacked));
}

// What the user can do about a folder name the code page cannot hold.
QString howToUseFolder(const char* whichFolder)
{
    // Callers pass a plain Latin-1 phrase such as "your home folder", which is put into the middle
    // of the sentence.
    return QStringLiteral("To use it, start the program with the language setting (LANG) of the folder's "
                          "language, or give %1 a name in the characters above.")
        .arg(QLatin1String(whichFolder));
}

} // namespace

// ---------------------------------------------------------------------------
std::string TestTempFolder(std::string_view tempFolder)
{
    // Written, read back and removed on one descriptor: on a network home
    // each call is a round trip.
    const std::filesystem::path file = toFileSystemPath(GetUniqueTempFileName(tempFolder, "tmp", false));
    // The array holds six bytes with its closing zero; only the five digits are written and
    // compared.
    static constexpr char kProbe[] = "12345";
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Without a descriptor there is nothing to close or remove, so the system's error text is the
    // whole result.
    if (descriptor < 0) return std::strerror(errno);
    std::array<char, 5> read{};
    // A short write need not set errno. EIO stands in when it is 0, as an error of 0 would count
    // as success here.
    int error = ::write(descriptor, kProbe, 5) == 5 ? 0 : (errno != 0 ? errno : EIO);
    // Reading at offset 0 needs no seek back after the write. The error is kept in a variable
    // because close and remove may change errno before it is turned into text.
    if (error == 0 && ::pread(descriptor, read.data(), read.size(), 0) < 0) error = errno;
    ::close(descriptor);
    std::error_code ignored;
    // The error_code form does not throw, and a failed removal leaves the result of the probe
    // unchanged.
    std::filesystem::remove(file, ignored);
    if (error != 0) return std::strerror(error);
    // A read of fewer than five bytes is no error above, but leaves zeros in the buffer, so it
    // fails this comparison. Empty text means the folder passed.
    return std::memcmp(read.data(), kProbe, 5) == 0 ? std::string() : std::string("Invalid return value.");
}

// Returns 1 only when the file's first four bytes, read as a float, equal the version. A missing,
// unopenable or shorter file gives 0, the same as a different version, so the caller cannot tell
// these cases apart.
int32_t CheckDataFileVersion(std::string_view folder, std::string_view name, float version)
{
    const std::string path = JoinPath(folder, name);
    if (!IsExistingFile(path)) return 0;
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    std::array<uint8_t, 4> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), 4)) return 0;
    // The comparison is exact, with no tolerance: the file must hold the very float value that the
    // caller's number becomes.
    return rw::le::loadF32(bytes.data()) == version ? 1 : 0;
}

std::string screenSizeMessage(int32_t widthPixels, int32_t heightPixels)
{
    // Both sides must reach their minimum; one that is too small is enough for the message,
    // however large the other is.
    if (widthPixels >= kSmallestScreenWidth && heightPixels >= kSmallestScreenHeight) return {};
    return "This program needs to run in a screen resolution of 800 x 590 or greater. Your current resolution "
           "setting is " +
           std::to_string(widthPixels) + "x" + std::to_string(heightPixels) +
           ". Please change your screen resolution to 800x600 or greater and then restart the program.";
}

std::string dpiNoticeText(double twipsPerPixelX, double twipsPerPixelY, bool suppressed)
{
    // 15 twips per pixel is the usual 96 DPI, at 1440 twips to the inch, and needs no notice. The
    // last test also keeps zero out of the division below.
    if (suppressed || (twipsPerPixelX == 15 && twipsPerPixelY == 15) || twipsPerPixelX <= 0) return {};
    // 12 twips per pixel gives 120 DPI and 10 gives 144. The cast drops fractions, so 7 gives 205,
    // not 206.
    const int32_t dpi = static_cast<int32_t>(1440.0 / twipsPerPixelX);
    return "Some controls and text may appear differently when running on a system that has a DPI setting (dots "
           "per inch) that is higher than 96. The current DPI setting on this system is " +
           std::to_string(dpi) + "." + kLineBreak;
}

// ---------------------------------------------------------------------------
std::string criticalFolderMessage(std::string_view dataRoot, std::string_view errorText)
{
    std::string root = rw::le::trim(dataRoot);
    // A root that is empty or only blanks would leave a gap between the two hyphen rules, so a
    // placeholder takes its place.
    if (root.empty()) root = "<Unable To Determine The User's Documents Path>";
    // Held as a std::string so that the sum can begin with a literal; two literals cannot be
    // added.
    const std::string lb = kLineBreak;
    return "A critical error has been encountered." + lb + lb +
           "The Relaywright program is not able to access one or more of the necessary files or folders that are "
           "located in your 'Documents' folder, which is shown below:" +
           lb + hyphenLine() + lb + root + lb + hyphenLine() + lb +
           "This is not a problem with the Relaywright program, but possibly due to the User Account that you are "
           "currently logged into not having the proper Permission Levels set to allow access to them. Or, the "
           "Window's security feature 'Controlled Folder Access' has been enabled in the 'Windows Security' "
           "settings, which is preventing access to them. Or, it may also be due to a virus or malware program "
           "preventing access them." +
           lb + lb +
           "You may need to run the Relaywright program as an Administrator to gain access to them. If that does "
           "not correct the problem, then you will have to have your System Administrator either change your "
           "account's Permission Levels, or add an exception for the Relaywright program in the 'Controlled Folder "
           "Access' settings, or turn off any virus or malware programs that are preventing access to the folders "
           "or files." +
           lb + lb + "The specific error description that was returned is shown below:" + lb + hyphenLine() + lb +
           std::string(errorText) + lb + hyphenLine();
}

QString movedDataRootMessage(const QString& documents, const QString& dataRoot)
{
    // The message names two folders: the documents folder that was passed over, with the
    // characters that rule it out, and the data root used in its place.
    const QString lb = QString::fromLatin1(kDoubleLineBreak);
    return QStringLiteral("Your documents folder") + lb + documents + lb +
           QStringLiteral("cannot hold the program's files. ") + unnameableBecause(documents) + lb +
           QStringLiteral("The program's settings, symbol libraries and your projects are kept in this folder "
                          "instead:") +
           lb + dataRoot + lb + howToUseFolder("your documents folder");
}

QString unnameableDataRootMessage(const QString& tried)
{
    // Unlike the moved-folder message, this one has no replacement to offer, so it explains only
    // the last folder tried and points the user to the home folder's name.
    const QString lb = QString::fromLatin1(kDoubleLineBreak);
    return QStringLiteral("The Relaywright cannot start: it found no folder for its settings, symbol libraries and "
                          "your projects whose name it can use. The last folder it tried is") +
           lb + tried + lb + unnameableBecause(tried) + lb + howToUseFolder("your home folder");
}

std::string tempFolderCreationMessage(std::string_view folder, std::string_view errorText)
{
    // "occured" corrected in what the user reads.
    return rw::joined({"An error has occurred while trying to create the temporary folder ",
                       rw::codepage::toUpper(folder), ".", kDoubleLineBreak,
                       "The Relaywright needs this folder in order to work properly. Unable to continue loading the "
                       "program. Error: ",
                       errorText, "."});
}

std::string classDataFileMessage(int32_t result)
{
    return rw::joined({"An error has occurred while trying to load the data file 'RW16KZTXYDLL.DAT'. Unable to "
                       "continue loading the program.",
                       kDoubleLineBreak, "Error Code: ", std::to_string(result)});
}

std::string systemLibraryMessage(std::string_view path)
{
    // The path appears exactly as passed in, neither trimmed nor changed in case, so the user can
    // look for that very file.
    return rw::joined({"An error has occurred while loading the system library.", kDoubleLineBreak,
                       "The system library file '", path, "' may be missing or it is corrupted.", kDoubleLineBreak,
                       "The program is unable to continue without this data file. You may need to re-install the "
                       "program to correct this error."});
}

std::string unexpectedErrorMessage(std::string_view description)
{
    // The full stop is added here, so a description reads best without its own: "Disk full"
    // becomes "Error: Disk full."
    return rw::joined({"An unexpected error has occurred. Error: ", description, "."});
}

std::string fontWarningMessage()
{
    return "The program would like to use at least one of the font styles 'MS Sans Serif', 'Microsoft Sans Serif' "
           "or 'Arial', but didn't find any of them on your system. An alternate font will be used instead, but "
           "this may affect how the program appears.";
}

bool trueTypeWarningDue(std::string_view defaultFontName, const CommandLine& line)
{
    // A blank default font name counts as no font found. Any non-empty value for the /nofontcheck
    // switch silences the warning.
    return rw::le::trim(defaultFontName).empty() && line.GetCommandLineSwitch("/nofontcheck").empty();
}

std::string crashRecoveryQuestion(const RecoveryFileOnOffer& file)
{
    // The name is trimmed first, so one made only of blanks also gets the placeholder below
    // instead of an empty space after "Diagram Name:".
    const std::string name = rw::le::trim(file.projectName);
    return rw::joined({"Due to an unknown error or problem the Relaywright program was not properly shut down the "
                       "last time that it was used.",
                       kDoubleLineBreak,
                       "Before shutting down though, it had automatically saved a copy of the diagram that was "
                       "currently loaded.",
                       kDoubleLineBreak, "Diagram Name: ", name.empty() ? "<The file did not have a name>" : name,
                       kLineBreak, "Auto Save file was created at ", file.timeStamp, kDoubleLineBreak,
                       "Would you like to load this file now?"});
}

std::string learningCenterQuestion()
{
    // Only the question is built here; acting on the answer is left to the caller.
    return rw::joined({"Would you like to visit the ZPK Software Learning Center web site? The site will give you "
                       "access to many training videos and other information designed to help you learn the "
                       "Relaywright program quickly and easily.",
                       kDoubleLineBreak,
                       "If you wish to wait until later you can always go to the Learning Center by going to the "
                       "HELP menu and then clicking 'Relaywright Learning Center WEB Site'."});
}

} // namespace relaywright
