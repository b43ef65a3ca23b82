#pragma once
// dxflib writes the handle of each table, table entry, block, entity and
// object of its R2000 form, but not who owns it (group 330), which a reader
// of R13 and later needs to link the drawing together. DxfOwners takes the
// groups the library writes, one at a time, and gives back the same text
// with each owner written right after the record's handle (and its 102
// groups), where the record does not already name one there:
// - a table: 0; a table entry: its table;
// - a block, its entities and its end: the block's BLOCK_RECORD;
// - a model space entity: the "*Model_Space" BLOCK_RECORD;
// - a VERTEX or SEQEND: its POLYLINE;
// - the first object (the root dictionary): 0; any other object: the
//   dictionary that lists it (350 or 360), which comes before it.
// A record that names no handle (R12, HEADER and CLASSES) goes through as
// it is. It also counts the records of each type.

#include <map>
#include <string>
#include <string_view>

namespace exporter {

class DxfOwners {
public:
    // One group, its code right-aligned in three places, then the value, a line each.
    void add(int code, std::string_view value);
    // Room for a text of about `bytes`, taken at once.
    void reserve(size_t bytes) { text_.reserve(bytes); }
    // The whole text, the record under way included; the writer is done.
    std::string finish();
    // How many records of `type` went through (the one under way not yet).
    int records(const std::string& type) const;

private:
    void flush();
    std::string ownerOfRecord();

    std::string text_;
    std::string record_;          // the groups of the record under way
    std::string type_;            // its group 0
    std::string name_;            // its first group 2
    std::string handle_;          // its handle (5, or 105 in a DIMSTYLE)
    size_t ownerAt_ = 0;          // where in record_ its owner goes; 0 none
    bool inReactors_ = false;     // inside a 102 group after the handle
    bool ownerWritten_ = false;   // a 330 before the first subclass
    bool subclassSeen_ = false;   // a 100 group seen
    std::string section_;
    std::string table_;           // the handle of the table under way
    std::string block_;           // the BLOCK_RECORD of the block under way
    std::string polyline_;        // the handle of the last POLYLINE
    std::map<std::string, std::string> blockRecords_; // by block name
    std::map<std::string, std::string> listedBy_;     // object -> its dictionary
    std::map<std::string, int> records_;              // by type
    bool rootWritten_ = false;
};

} // namespace exporter
