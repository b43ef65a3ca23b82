#pragma once
// AppFolders: the data root under the documents folder with its sub-folders
// and files, fixed once at start-up; and the filling of a new data root with
// the data the build puts beside the program.

#include "platform/rw16convert/documents_folder.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

struct AppFolders {
    std::string installMarker;
    std::string documentsBase;
    std::string dataRoot;
    std::string symbolLibraries;
    std::string symbolLibraryBackups;
    std::string programFiles;
    std::string projectWizardTemplates;
    std::string wireLabelTemplates;
    std::string skins;
    std::string soundEffectLibraries;
    std::string tips;
    std::string temporary;
    std::string library;
    std::string modifiedLibrary;
    std::string activeHelp;
    std::string graphicItems;
    std::string exportFolder;
    std::string vectorSymbols;
    std::string colourSchemeFile;
    std::string helpFile;
    std::string libraryCache;
    std::string mainSettingsFile;
    std::string generalSettingsFile;
    std::string downloadWizardSettings;
    std::string exporterProgram;
    std::string systemLibrary; // "SYS_LIB.SLB" in the "Library" folder
};

// The program's folders, once the start-up has fixed them.
const AppFolders& appFolders();
void setAppFolders(AppFolders folders);

// The folders the program keeps files of its own in and writes them through
// the safe writer: settings (Program Files), libraries, templates, exports
// and the temporary folder (the auto-save file among its files).
std::vector<std::string> programWrittenFolders(const AppFolders& folders);
// Removes, in each of those folders, what a write cut off (the program killed
// mid-write) left there, by the writer's rule (rw::removeStaleTemporariesIn).
void RemoveCutOffWrites(const AppFolders& folders);
// The same, once this run's event loop is running, on a thread of its own:
// a slow home's listings hold up neither the start, nor the window, nor the
// end.
void StartRemovingCutOffWrites();

// The documents folder the data root goes under (the platform's one rule).
using rw16convert::DocumentsChoice;
using rw16convert::chooseNameableDocuments;

// "ZPK Software/Relaywright/Program Files/UserInstall.dat" under `userDocuments`.
std::string installMarkerPath(std::string_view userDocuments);
// The common documents folder when the marker's [Install] "Name" reads as the
// number 1 (the default), else the user's.
std::string chooseDocumentsBase(std::string_view markerName, std::string_view commonDocuments,
                                std::string_view userDocuments);
// Every member formed from the documents base; `exportSwitch` is the value of
// "Export Folder Path" ("" for the data root's "Export").
AppFolders makeAppFolders(std::string_view documentsBase, std::string_view exportSwitch,
                          std::string_view programFolder);

// A file or folder the build places beside the program, and where it belongs
// under the data root.
struct GeneratedDataItem {
    const char* name;        // in the program folder
    const char* destination; // folder under the data root
};
const std::vector<GeneratedDataItem>& generatedDataItems();
// Copies every generated item present in `programFolder` into the data root.
// Each copy is written aside and renamed, the copies are flushed together
// once, and then a marker is written that says the copy is whole. Once it
// stands the start touches no shipped file: one missing is restored when it
// is needed (RestoreShippedFile). A data root an earlier version filled (the
// settings file shows a start completed there) gets what is missing (a file
// left empty counts as missing) and then the marker; a data root without
// either gets again every shipped file that is missing or cut short (shorter
// than the shipped file and equal to its beginning), as a copy cut off
// before its flush may leave one under its name; any other difference is the
// user's and stays. Answers the paths it could not copy (the marker waits for
// a start that copies them all).
std::vector<std::string> FillDataRoot(std::string_view programFolder, std::string_view dataRoot);
// Restores the shipped file at `path` (under the data root FillDataRoot
// filled) when it is missing, as a start would have; one look at the file
// when it is there. An empty file counts as missing only while the copy is
// not marked whole; once it is, the user emptied it, and it stays so. True
// when it was restored.
bool RestoreShippedFile(std::string_view path);

} // namespace relaywright
