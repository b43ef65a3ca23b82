/*
 * Holds DXF groups back one record at a time, because a record's owner depends on its name and
 * handle, which arrive after its type. Each group 0 flushes the record before it: the owner is
 * worked out and inserted, and the record joins the text; finish() flushes the last. Section,
 * table, block and polyline carry over between records, so these must arrive in file order,
 * BLOCK_RECORD entries ahead of the blocks.
 */
#include "exporter/dxf_owners.h"

#include <charconv>
#include <utility>

namespace exporter {

namespace {

void appendGroup(std::string& text, int code, std::string_view value)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    text.append(code < 10 ? "  " : code < 100 ? " " : "");
    text.append(digits, static_cast<size_t>(end - digits)).append(1, '\n').append(value).append(1, '\n');
}

bool isDictionary(std::string_view type) { return type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT"; }

} // namespace

void DxfOwners::add(int code, std::string_view value)
{
    if (code == 0) {
        flush();
        type_ = value;
    }
    // Taken before the append: true only while the record still ends where its owner would go, so
    // a 330 further on does not count as the owner.
    const bool placing = ownerAt_ == record_.size() && ownerAt_ > 0; // nothing yet after the handle (or its 102s)
    appendGroup(record_, code, value);
    if (code == 2 && name_.empty()) name_ = value;
    if (code == 100) subclassSeen_ = true;
    if (handle_.empty() && !subclassSeen_ && code == (type_ == "DIMSTYLE" ? 105 : 5) && !value.empty()) {
        handle_ = value;
        ownerAt_ = record_.size();
    } else if ((placing && code == 102) || inReactors_) {
        // Until the closing "}" a 330 belongs to the group and is no owner; the insertion point
        // then moves behind it.
        if (code == 102) inReactors_ = value != "}";
        if (!inReactors_) ownerAt_ = record_.size();
    } else if (placing && code == 330) {
        ownerWritten_ = true;
    }
    if ((code == 350 || code == 360) && !inReactors_ && isDictionary(type_)) listedBy_.emplace(value, handle_);
}

std::string DxfOwners::finish()
{
    flush();
    return std::move(text_);
}

int DxfOwners::records(const std::string& type) const
{
    const auto found = records_.find(type);
    return found == records_.end() ? 0 : found->second;
}

void DxfOwners::flush()
{
    if (record_.empty()) return;
    const std::string owner = ownerOfRecord();
    if (ownerAt_ > 0 && !ownerWritten_ && !owner.empty()) {
        std::string group;
        appendGroup(group, 330, owner);
        // For "0 LINE, 5 2A" the handle ends at offset 16 (4 + 5 + 4 + 3), so the 330 lands there,
        // ahead of the first 100.
        record_.insert(ownerAt_, group);
    }
    text_ += record_;
    ++records_[type_];
    record_.clear();
    type_.clear();
    name_.clear();
    handle_.clear();
    ownerAt_ = 0;
    inReactors_ = ownerWritten_ = subclassSeen_ = false;
}

std::string DxfOwners::ownerOfRecord()
{
    if (type_ == "SECTION") {
        section_ = name_;
        // An unknown name gives an empty handle here, and flush() then adds no owner.
        if (section_ == "ENTITIES") block_ = blockRecords_["*Model_Space"];
        return {};
    }
    if (section_ == "TABLES") {
        if (type_ == "TABLE") {
            table_ = handle_;
            return "0";
        }
        if (type_ == "BLOCK_RECORD") blockRecords_[name_] = handle_;
        return table_;
    }
    if (section_ == "BLOCKS" || section_ == "ENTITIES") {
        if (type_ == "BLOCK") block_ = blockRecords_[name_];
        if (type_ == "VERTEX" || type_ == "SEQEND") return polyline_;
        if (type_ == "POLYLINE") polyline_ = handle_;
        return block_;
    }
    if (section_ == "OBJECTS" && !handle_.empty()) {
        if (!rootWritten_) {
            rootWritten_ = true;
            return "0";
        }
        const auto found = listedBy_.find(handle_);
        return found == listedBy_.end() ? std::string() : found->second;
    }
    return {};
}

} // namespace exporter
