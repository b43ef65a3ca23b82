#pragma once
// A save cut off while it wrote the file in place keeps its whole version
// (rw::cutOffWritesOf). One the open no longer offers, as the file was
// written since by another program or by a later save of the user's own, or
// no longer holds what the cut left, is named once at the open, with the
// time of its save: the user opens it (as a new, unnamed diagram, so it is
// never written over the file unasked), deletes it, or keeps it where it
// is. One that cannot be deleted (a disk that can only be read) says so,
// and is named again at the next open.

#include <cstdint>
#include <string>

namespace relaywright {

enum class KeptCutOffSaveChoice { Open, Delete, Keep };

// "A save of the file '<path>' made at <madeAt> was cut off ...": what the
// open says of a kept save it no longer offers, kept at `copy`; the file
// written since by a later save of the user's own (`writtenOverByOwnSave`)
// or else by another program.
std::string keptCutOffSaveNotice(const std::string& path, const std::string& madeAt, const std::string& copy,
                                 bool writtenOverByOwnSave);

// The choice a button of the notice's box (msgbox::kOpenDeleteKeep) makes:
// anything but Open It and Delete It keeps the copy.
KeptCutOffSaveChoice keptCutOffSaveChoice(int32_t buttonResult);

// What Delete It says when the kept save could not be deleted: the writer's
// `failure` ("The file '<copy>' could not be deleted: <reason>"), and that
// it is kept and named again.
std::string keptCutOffSaveNotDeletedNotice(const std::string& failure);

} // namespace relaywright
