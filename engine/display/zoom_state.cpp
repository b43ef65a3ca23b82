#include "engine/display/zoom_state.h"

#include "engine/model/engine_array.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"

namespace rw16 {
namespace {
EngineArray<int32_t> zoomOrigins;
EngineArray<float> zoomFactors;
} // namespace

void setUpZoomState()
{
    zoomOrigins.dim(0, 2);
    zoomFactors.dim(0, 2);
    *zoomFactors.at(kReferenceEntry) = 1.0f;
}

float zoomFactor(int32_t entry)
{
    const float* z = zoomFactors.at(entry);
    return z ? *z : 0.0f;
}

int32_t zoomOrigin(int32_t entry)
{
    const int32_t* o = zoomOrigins.at(entry);
    return o ? *o : 0;
}

} // namespace rw16

float GETSCREENZOOMVALUE(int32_t entry) { return rw16::zoomFactor(entry); }
