/*
 * Bounds-checked lookup by position: the class or type number is itself the row index, and a
 * negative or too large one yields null.
 */
#include "platform/rw16convert/class_table.h"

namespace rw16convert {
namespace {

template <typename Row>
const Row* rowAt(std::span<const Row> rows, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? &rows[static_cast<size_t>(index)] : nullptr;
}

} // namespace

const ClassRow* findClass(int32_t symbolClass) { return rowAt(classTable(), symbolClass); }

const ClassTypeRow* findClassType(int32_t classType) { return rowAt(classTypeTable(), classType); }

} // namespace rw16convert
