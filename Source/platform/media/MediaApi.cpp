// The media module: PDF text through poppler, the synthesizer through
// espeak-ng, sound output through Qt Multimedia. The program loads it at
// first use (platform/MediaModule.h); only the entry point is exported.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <mutex>

#include "platform/MediaModule.h"
#include "platform/SpeechSynth.h"

namespace platform::media {

// Defined in SpeechBackendEspeak.cpp and declared here by hand, so the two signatures must be kept
// equal.
std::unique_ptr<SpeechBackend> makeEspeak();

namespace {

// poppler reports damaged files on stderr; the caller decides what the user sees.
void quiet(const std::string&, void*) {}

class PopplerDocument final : public PdfDocument {
public:
    explicit PopplerDocument(std::unique_ptr<poppler::document> doc) : m_doc(std::move(doc)) {}
    bool isLocked() const override { return m_doc->is_locked(); }
    int pageCount() const override { return m_doc->pages(); }
    std::string pageText(int index) const override
    {
        // create_page hands over ownership, and gives null for a page it cannot make; such a page
        // reads as empty text.
        std::unique_ptr<poppler::page> page(m_doc->create_page(index));
        if (!page)
            return {};
        // An empty rectangle asks for the whole page. The byte array has no terminating zero, so
        // its size has to be passed along below.
        const poppler::byte_array utf8 =
            page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        return std::string(utf8.data(), utf8.size());
    }

private:
    std::unique_ptr<poppler::document> m_doc;
};

std::unique_ptr<PdfDocument> openPdf(const std::string& path)
{
    // The error function is one setting for the whole process. It is set before the first load,
    // since loading a damaged file already reports errors.
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(quiet, nullptr); });
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    // Null means the file could not be read as a PDF. One that needs a password still yields a
    // document, which isLocked reveals.
    if (!doc)
        return nullptr;
    return std::make_unique<PopplerDocument>(std::move(doc));
}

// Takes over the sink it is given. The QIODevice belongs to that sink and goes with it, so it is
// never deleted here.
class SinkAudioOut final : public AudioOut {
public:
    SinkAudioOut(QAudioSink* sink, QIODevice* io) : m_sink(sink), m_io(io) {}
    ~SinkAudioOut() override { close(m_sink); }
    bool failed() const override
    {
        // An underrun only means the buffer ran dry for a while; playback goes on with the next
        // write, so it does not count as failure.
        const QAudio::Error error = m_sink->error();
        return error != QAudio::NoError && error != QAudio::UnderrunError;
    }
    int64_t playedUs() const override { return m_sink->processedUSecs(); }
    // Counted in samples: 4096 free bytes are room for 2048. The clamp comes before the cast, as a
    // negative number would turn into a huge size_t.
    size_t room() const override { return static_cast<size_t>(std::max<qsizetype>(m_sink->bytesFree(), 0)) / 2; }
    void write(const int16_t* samples, size_t count) override
    {
        // How much the device took is not passed back, so callers should offer no more than room()
        // allows.
        m_io->write(reinterpret_cast<const char*>(samples), static_cast<qint64>(count * sizeof(int16_t)));
    }

    // Stopped now, deleted by the event loop: it may be inside a call of its own.
    static void close(QAudioSink* sink)
    {
        sink->stop();
        sink->deleteLater();
    }

private:
    QAudioSink* m_sink;
    QIODevice* m_io;
};

bool audioOutputThere() { return !QMediaDevices::defaultAudioOutput().isNull(); }

std::unique_ptr<AudioOut> openAudioOut(int sampleRate)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // Nothing here resamples, so the device must take 16-bit mono at exactly the asked rate;
    // otherwise the caller gets null.
    if (device.isNull() || !device.isFormatSupported(format))
        return nullptr;
    auto* sink = new QAudioSink(device, format);
    QIODevice* io = sink->start();
    // Started without a source, the sink returns the device that samples are written to. On
    // failure no SinkAudioOut exists yet to close the sink, so it is done here.
    if (!io || sink->error() != QAudio::NoError) {
        SinkAudioOut::close(sink);
        return nullptr;
    }
    return std::make_unique<SinkAudioOut>(sink, io);
}

// Loading starts in the constructor and finishes later, so a clip played straight after its
// creation may stay silent; such a play is not made up for afterwards.
class EffectClip final : public SoundClip {
public:
    explicit EffectClip(const std::string& path) { m_effect.setSource(QUrl::fromLocalFile(QString::fromStdString(path))); }
    void play() override
    {
        // Still loading, or not a sound: nothing is heard.
        if (m_effect.status() == QSoundEffect::Ready)
            m_effect.play();
    }

private:
    QSoundEffect m_effect;
};

std::unique_ptr<SoundClip> loadSoundClip(const std::string& path) { return std::make_unique<EffectClip>(path); }

// Filled field by field by name, so the order of the fields in Api does not matter here.
const Api kApi = [] {
    Api api;
    api.openPdf = openPdf;
    api.espeakBackend = makeEspeak;
    api.hasAudioOutput = audioOutputThere;
    api.openAudioOut = openAudioOut;
    api.loadSoundClip = loadSoundClip;
    return api;
}();

} // namespace
} // namespace platform::media

// C linkage keeps the symbol name plain, so it can be looked up by name. The table is static: the
// pointer is not to be freed and holds as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const platform::media::Api* quickleaf_media_api()
{
    return &platform::media::kApi;
}
