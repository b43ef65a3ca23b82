#include "engine/model/model_services.h"

namespace rw16 {
namespace {

ModelServices emptyTables()
{
    ModelServices services;
    services.symbolClassType = [](int32_t) { return -1; };
    services.symbolClass = [](int32_t) { return -1; };
    services.classMaxFrames = [](int32_t) { return 0; };
    services.gridReferenceRungEntries = [](int32_t) { return 0; };
    services.gridReferenceColumnEntries = [](int32_t) { return 0; };
    services.multiCellSymbolCount = [] { return 0; };
    services.multiCellSymbolBlock = [](int32_t) { return MultiCellBlock{}; };
    services.powerPointFlowColour = [](int32_t powerPoint) { return powerPoint == 0 ? 0 : -1; };
    services.multiCellSymbolKind = [](int32_t) { return 0; };
    return services;
}

} // namespace

// Made on first use, so a module's set-up step may install its answers
// before the static objects of this file would otherwise be initialised.
ModelServices& modelServices()
{
    static ModelServices services = emptyTables();
    return services;
}

void resetModelServices() { modelServices() = emptyTables(); }

} // namespace rw16
