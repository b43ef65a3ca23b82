/*
 * Splices the stored document forms into the engine's bytes in one forward pass.
 */
#include "app/project/diagram_image.h"

namespace relaywright {

std::vector<uint8_t> DiagramImageParts::whole() const
{
    size_t size = diagramSize;
    for (const Document& d : documents) size += d.form->size();
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    size_t from = 0;
    for (const Document& d : documents) {
        // Places index the engine's bytes alone and must not descend: places 10 and 25 copy bytes
        // 0-9, then 10-24.
        bytes.insert(bytes.end(), diagram.get() + from, diagram.get() + d.place);
        const std::vector<uint8_t>& document = d.form->bytes();
        bytes.insert(bytes.end(), document.begin(), document.end());
        from = d.place;
    }
    bytes.insert(bytes.end(), diagram.get() + from, diagram.get() + diagramSize);
    return bytes;
}

} // namespace relaywright
