#pragma once
// Files of the program's own (the settings files, the library tabs file)
// that were there but could not be read this run, or that this user may not
// write: each is left as it is (never rewritten from an empty image, never
// replaced as the user protected it; one unread until it can be read again),
// and the user is told: a line in the start-up log, and a message naming
// every such file whole, shown where they look (the start-up's, once its
// window shows).

#include <functional>
#include <string>
#include <string_view>

namespace relaywright {

// Records `path` (a code-page path) as unread for `error` (an errno value):
// the first time for a path, logs it and tells unreadFilesNotice().
void NoteFileLeftUnread(std::string_view path, int error);
// The same for a file this user may not write (`error`: why, an errno value).
void NoteFileLeftUnwritten(std::string_view path, int error);
// The message naming every file left so, when one was noted since it was
// last taken; "" otherwise.
std::string TakeUnreadFilesMessage();
// Whether `path` was noted unread this run.
bool WasFileLeftUnread(std::string_view path);
// Forgets every file noted (tests; a new start of the program).
void ForgetUnreadFiles();

// Who shows the message, filled by the start-up; optional (a test may leave
// it out): told each time a file is noted.
struct UnreadFilesNotice {
    std::function<void()> fileNoted;
};
UnreadFilesNotice& unreadFilesNotice();

} // namespace relaywright
