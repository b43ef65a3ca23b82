// librw16se_audio.so: the Qt Multimedia back end as a module of its own,
// which the sound library loads at its first sound (qt_backend_loader.cpp).

#include "platform/rw16se/sound_backend.h"

#include <new>

extern "C" __attribute__((visibility("default"))) rw16se::SoundBackend*
rw16se_audio_backend(rw16se::InstallBackendCall install)
{
    try {
        return rw16se::makeQtBackend(install).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
