/*
 * Holds the back end in use in one static slot, which installBackend swaps or empties.
 */
#include "platform/rw16se/sound_backend.h"

#include "platform/rw16se/channel_table.h"

namespace rw16se {

namespace {
std::unique_ptr<SoundBackend>& backendSlot()
{
    static std::unique_ptr<SoundBackend> slot;
    return slot;
}
} // namespace

void installBackend(std::unique_ptr<SoundBackend> backend)
{
    releaseAllChannels();
    backendSlot() = std::move(backend);
}

SoundBackend& currentBackend()
{
    std::unique_ptr<SoundBackend>& slot = backendSlot();
    // Also refills the slot after installBackend(nullptr) has emptied it.
    if (!slot) slot = makeQtBackend(installBackend);
    return *slot;
}

} // namespace rw16se
