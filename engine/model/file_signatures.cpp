/*
 * Builds the diagram file header once; setUpFileSignatures must run before diagramHeaderTemplate
 * hands out the filled object.
 */
#include "engine/model/file_signatures.h"

#include "engine/model/setup.h"

namespace rw16 {
namespace {
rw::FileHeader headerTemplate;
}

void setUpFileSignatures()
{
    headerTemplate = rw::FileHeader::make(kDiagramFileTitle, rw::FileHeaderType::LadderDiagram, kDiagramFileVersion);
}

const rw::FileHeader& diagramHeaderTemplate() { return headerTemplate; }

} // namespace rw16
