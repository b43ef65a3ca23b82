#pragma once
// Files of the program's own (the settings files, the library tabs file)
// that were there but could not be read this run, or that this user may not
// write: each is left as it is (never rewritten from an empty image, never
// replaced as the user protected it), and the user is told once, where they
// look while the program runs: a line in the start-up log and a note the
// status text carries from then on.

#include <string>
#include <string_view>

namespace relaywright {

// Records `path` (a code-page path) as unread for `error` (an errno value):
// the first time for a path, logs it and adds its name to the note.
void NoteFileLeftUnread(std::string_view path, int error);
// The same for a file this user may not write (`error`: why, an errno value).
void NoteFileLeftUnwritten(std::string_view path, int error);
// What the status text adds while any file is left so: "" when none.
const std::string& UnreadFilesNote();
// Forgets every file noted (tests; a new start of the program).
void ForgetUnreadFiles();

} // namespace relaywright
