#pragma once
// The diagram's file in memory in parts: the engine's bytes with the
// documents' stored forms left apart, each at its place in them, so the file
// is made whole where it is written (the recovery copy's worker) and the
// interface thread makes and copies no document's bytes.

#include "app/project/project_documents.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace relaywright {

struct DiagramImageParts {
    struct Document {
        size_t place = 0; // where its first byte goes in `diagram`
        std::shared_ptr<const StoredForm> form;
    };
    // The engine's bytes, `diagramSize` of them (filled as taken, never
    // cleared first).
    std::unique_ptr<uint8_t[]> diagram;
    size_t diagramSize = 0;
    std::vector<Document> documents; // in the order of their places

    // The whole file's bytes.
    std::vector<uint8_t> whole() const;
};

} // namespace relaywright
