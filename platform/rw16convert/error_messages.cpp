/*
 * Turns a run-time error number into readable text in the caller's buffer. The table is searched
 * from the top, and a number without an entry gets a text that contains the number, so the lookup
 * itself never comes back empty.
 */
#include "platform/rw16convert/rw16convert.h"
#include "platform/rw16convert/text_results.h"

#include <array>
#include <string>

namespace {

struct ErrorText {
    int32_t number;
    const char* text;
};

// The run-time error numbers that the engine's file and memory operations
// report, with their texts.
constexpr std::array<ErrorText, 27> kErrorTexts{{
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Out of stack space"},
    {48, "Error in loading library"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {321, "Invalid file format"},
}};

// Returns an owned string because the fallback is built at run time: 10 has no entry and gives
// "Unknown error 10".
std::string errorText(int32_t number)
{
    for (const auto& entry : kErrorTexts)
        if (entry.number == number) return entry.text;
    return "Unknown error " + std::to_string(number);
}

} // namespace

// The buffer must arrive filled with blanks and terminated, since its strlen is taken as the
// capacity.
void GETERRMESSAGE(int32_t errorNumber, char* text) { rw16convert::fillCallerBuffer(text, errorText(errorNumber)); }
