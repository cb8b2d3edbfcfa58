#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class SpeechBackend;

// What the program needs of the large media libraries: the text of PDF
// files (poppler), the synthesizer (espeak-ng) and sound output (Qt
// Multimedia). They live in a module of their own, loaded the first time one
// of them is used: together they take longer to load than the rest of the
// program until its logon panel shows. Without the module PDF files do not
// open, speech is mute and sounds are silent. Main thread only.
namespace media {

// An open PDF document.
class PdfDocument {
public:
    virtual ~PdfDocument() = default;
    virtual bool isLocked() const = 0;
    virtual int pageCount() const = 0;
    // The page's text in reading order, UTF-8, as the library gives it.
    virtual std::string pageText(int page) const = 0;
};

// 16-bit mono samples to the default output device, pushed as it has room.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    // The device failed (running short of samples is no failure).
    virtual bool failed() const = 0;
    virtual int64_t playedUs() const = 0;
    // Samples it takes now.
    virtual size_t room() const = 0;
    virtual void write(const int16_t* samples, size_t count) = 0;
};

// A short sound file, loaded once; playing never waits.
class SoundClip {
public:
    virtual ~SoundClip() = default;
    virtual void play() = 0;
};

// The module's entry points. size guards against a module of another build.
struct Api {
    size_t size = sizeof(Api);
    // nullptr when the file does not open as a PDF document.
    std::unique_ptr<PdfDocument> (*openPdf)(const std::string& path) = nullptr;
    std::unique_ptr<SpeechBackend> (*espeakBackend)() = nullptr;
    bool (*hasAudioOutput)() = nullptr;
    // nullptr when the device refuses the format.
    std::unique_ptr<AudioOut> (*openAudioOut)(int sampleRate) = nullptr;
    std::unique_ptr<SoundClip> (*loadSoundClip)(const std::string& path) = nullptr;
};

// Loads the module on first use; nullptr when it cannot be loaded.
const Api* api();
// Whether there is an output device to play to (NO without the module).
bool hasAudioOutput();

// The module's file, beside the executable, and the function it exports.
constexpr const char* kModuleFile = "libquickleaf-media.so";
constexpr const char* kEntryPoint = "quickleaf_media_api";

} // namespace media
} // namespace platform
