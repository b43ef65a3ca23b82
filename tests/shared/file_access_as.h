#pragma once
// Checks made as an ordinary user: while it lives, this thread's file
// accesses are judged as those of `user` in `group` (the tests may run as
// root, whom no permission stops).

#include <sys/fsuid.h>
#include <unistd.h>

class FileAccessAs {
public:
    FileAccessAs(uid_t user, gid_t group)
    {
        ::setfsgid(group);
        ::setfsuid(user);
    }
    ~FileAccessAs()
    {
        ::setfsuid(::geteuid());
        ::setfsgid(::getegid());
    }
    FileAccessAs(const FileAccessAs&) = delete;
    FileAccessAs& operator=(const FileAccessAs&) = delete;
};
