// The shared library's way to the Qt Multimedia back end: the module
// librw16se_audio.so beside it, loaded at the first call and kept. Without
// it, voices stay silent and INITSOUNDEFFECTS answers -1.

#include "platform/rw16se/sound_backend.h"

#include <dlfcn.h>

#include <string>

namespace rw16se {

namespace {

class SilentVoice final : public Voice {
public:
    void play(uint32_t, bool) override {}
    void stop() override {}
    uint32_t position() const override { return 0; }
    bool isPlaying() const override { return false; }
    void setGain(float) override {}
};

class SilentBackend final : public SoundBackend {
public:
    bool initialise() override { return false; }
    std::unique_ptr<Voice> createVoice(const VoiceTag&, std::shared_ptr<const Wave>) override
    {
        return std::make_unique<SilentVoice>();
    }
};

// The module's entry point, or nullptr when the module is missing or broken.
AudioModuleEntry audioModuleEntry()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&audioModuleEntry), &self) == 0 || self.dli_fname == nullptr) return nullptr;
    std::string path = self.dli_fname;
    path.replace(path.find_last_of('/') + 1, std::string::npos, "librw16se_audio.so");
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module ? reinterpret_cast<AudioModuleEntry>(::dlsym(module, kAudioModuleEntry)) : nullptr;
}

} // namespace

std::unique_ptr<SoundBackend> makeQtBackend(InstallBackendCall install)
{
    static const AudioModuleEntry entry = audioModuleEntry();
    if (SoundBackend* backend = entry ? entry(install) : nullptr) return std::unique_ptr<SoundBackend>(backend);
    return std::make_unique<SilentBackend>();
}

} // namespace rw16se
