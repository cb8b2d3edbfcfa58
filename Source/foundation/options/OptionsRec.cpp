/*
 * Translates the two option records to and from their file bytes, field by field at fixed offsets,
 * so neither the compiler's padding nor the machine's byte order reaches the disk. Integers are
 * stored with the lowest byte first by the small put and get helpers. The two decoders differ in
 * how they treat short input: decodeOptionsRec takes whatever fields are there and leaves the rest
 * of the record alone, while decodeOptionsPCRec wants a whole record or returns a default one.
 * Encoders and decoders share the offset constants, so a field has to be added to both sides
 * together.
 */
#include "foundation/options/OptionsRec.h"

#include <cstring>

namespace {

// Shifts give the same bytes on any machine: 692 is 0x2B4 and is stored as B4 02 00 00. There is
// no bounds check; the caller provides room for at + 4 bytes.
void put32(unsigned char* out, size_t at, uint32_t v)
{
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
    out[at + 2] = static_cast<unsigned char>(v >> 16);
    out[at + 3] = static_cast<unsigned char>(v >> 24);
}

void put16(unsigned char* out, size_t at, uint16_t v)
{
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

// Each byte is widened to uint32_t before the shift. Left as an int, a top byte of 0x80 or more
// would be shifted into the sign bit. The caller must know that four bytes are there.
uint32_t get32(const unsigned char* in, size_t at)
{
    return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8 |
           static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

uint16_t get16(const unsigned char* in, size_t at)
{
    // Both bytes are promoted to int, and the largest result, 65535, fits in it, so no cast is
    // needed before this shift.
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

// Takes 16 bytes, four per channel with alpha last; BoundedReader::color reads the same order.
void putColor(unsigned char* out, size_t at, const ColorRec& c)
{
    put32(out, at, static_cast<uint32_t>(c.r));
    put32(out, at + 4, static_cast<uint32_t>(c.g));
    put32(out, at + 8, static_cast<uint32_t>(c.b));
    put32(out, at + 12, static_cast<uint32_t>(c.a));
}

// The set records store three channels in 12 bytes, without alpha.
void putRgb(unsigned char* out, size_t at, const OptionsPCRec::Rgb& c)
{
    put32(out, at, static_cast<uint32_t>(c.r));
    put32(out, at + 4, static_cast<uint32_t>(c.g));
    put32(out, at + 8, static_cast<uint32_t>(c.b));
}

// Unchecked like get32, so it is used after decodeOptionsPCRec has tested the length.
OptionsPCRec::Rgb getRgb(const unsigned char* in, size_t at)
{
    return {static_cast<int32_t>(get32(in, at)), static_cast<int32_t>(get32(in, at + 4)),
            static_cast<int32_t>(get32(in, at + 8))};
}

// Reads only what lies wholly inside the bytes given, so a short file never
// yields stray bytes: the fields beyond keep what the record held.
class BoundedReader {
public:
    // Borrows the bytes without copying them, so they must outlive the reader.
    BoundedReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    // A template because the record has both signed and unsigned 32-bit fields. A field at offset
    // 100 needs at least 104 bytes; with 103 it keeps its old value instead of being put together
    // from three bytes.
    template <class T>
    void i32(size_t at, T& field) const
    {
        if (at + 4 <= m_size)
            field = static_cast<T>(get32(m_data, at));
    }
    void u16(size_t at, uint16_t& field) const
    {
        if (at + 2 <= m_size)
            field = get16(m_data, at);
    }
    template <class T>
    void u8(size_t at, T& field) const
    {
        if (at < m_size)
            field = static_cast<T>(m_data[at]);
    }
    // Tests the whole span first. Without that, a file ending inside a colour would mix new
    // channels with old ones.
    void color(size_t at, ColorRec& c) const
    {
        if (at + optionsfile::kColorSize > m_size)
            return; // a colour is taken whole or not at all
        i32(at, c.r);
        i32(at + 4, c.g);
        i32(at + 8, c.b);
        i32(at + 12, c.a);
    }
    // A text field that is cut short is skipped entirely, so the name held before stays complete.
    void bytes(size_t at, char* field, size_t n) const
    {
        if (at + n <= m_size)
            std::memcpy(field, m_data + at, n);
    }

private:
    const unsigned char* m_data;
    size_t m_size;
};

} // namespace

// The caller provides kSize bytes at out; nothing here can check that.
void encodeOptionsRec(const OptionsRec& rec, unsigned char* out)
{
    using namespace optionsfile;
    // Bytes that no field covers become zero, so equal records always give equal files and no old
    // memory content is written.
    std::memset(out, 0, kSize);
    put32(out, kLowSpeed, static_cast<uint32_t>(rec.lowSpeed));
    put32(out, kHighSpeed, static_cast<uint32_t>(rec.highSpeed));
    put32(out, kSpeed, static_cast<uint32_t>(rec.speed));
    put32(out, kSpeechSpeed, static_cast<uint32_t>(rec.speechSpeed));
    put32(out, kTimer, rec.timer);
    put16(out, kUnit, rec.unit);
    put32(out, kWindowX, static_cast<uint32_t>(rec.windowX));
    put32(out, kWindowY, static_cast<uint32_t>(rec.windowY));
    put32(out, kWindowWidth, static_cast<uint32_t>(rec.windowWidth));
    put32(out, kWindowHeight, static_cast<uint32_t>(rec.windowHeight));
    put32(out, kBurstType, static_cast<uint32_t>(rec.burst.burstType));
    put32(out, kBurstNum, static_cast<uint32_t>(rec.burst.burstNum));
    const DelayRec& d = rec.delay;
    put32(out, kLongWordDelay, static_cast<uint32_t>(d.longWordDelay));
    put32(out, kWordLength, static_cast<uint32_t>(d.wordLength));
    put32(out, kSentenceDelay, static_cast<uint32_t>(d.sentenceDelay));
    put32(out, kPunctuationDelay, static_cast<uint32_t>(d.punctuationDelay));
    put32(out, kBeginningOfLineDelay, static_cast<uint32_t>(d.beginningOfLineDelay));
    put32(out, kBeginningOfPageDelay, static_cast<uint32_t>(d.beginningOfPageDelay));
    put32(out, kMinimumDelay, static_cast<uint32_t>(d.minimumDelay));
    // In this layout the delay flags take one byte each; the set records store the same flags as
    // 32-bit integers.
    out[kBFixed] = d.bFixed;
    out[kBLongWordDelay] = d.bLongWordDelay;
    out[kBSentenceDelay] = d.bSentenceDelay;
    out[kBPuctuationDelay] = d.bPuctuationDelay;
    out[kBBeginningOfLineDelay] = d.bBeginningOfLineDelay;
    out[kBBeginningOfPageDelay] = d.bBeginningOfPageDelay;
    out[kBMinimumDelay] = d.bMinimumDelay;
    const FontAttribRec& f = rec.font;
    putColor(out, kFontColor, f.fontColor);
    putColor(out, kBackgroundColor, f.backgroundColor);
    putColor(out, kHighlightBackgroundColor, f.highlightBackgroundColor);
    putColor(out, kHighlightFontColor, f.highlightFontColor);
    put32(out, kMargin, static_cast<uint32_t>(f.margin));
    put32(out, kStyle, static_cast<uint32_t>(f.style));
    put32(out, kFontSize, static_cast<uint32_t>(f.size));
    // The whole field is copied, including what follows the NUL, and no terminator is forced here;
    // the decoder puts one in when reading.
    std::memcpy(out + kFontName, f.fontName, FontAttribRec::kFontNameSize);
    put32(out, kMode, static_cast<uint32_t>(rec.displayMode.mode));
    put32(out, kModeOpt, static_cast<uint32_t>(rec.displayMode.modeOpt));
    put32(out, kModeOptNum, static_cast<uint32_t>(rec.displayMode.modeOptNum));
    out[kModeOptCombineRes] = rec.displayMode.modeOptCombineRes ? 1 : 0;
    out[kHideProgress] = rec.hideProgress;
    out[kHideControls] = rec.hideControls;
    out[kJnk1] = static_cast<unsigned char>(rec.jnk1);
}

// The string is filled to its full size before the other overload writes into it. It contains NUL
// bytes, so use its size and not its C string length.
std::string encodeOptionsRec(const OptionsRec& rec)
{
    std::string bytes(optionsfile::kSize, '\0');
    encodeOptionsRec(rec, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

// The record is not cleared, so the caller decides what missing fields hold by filling it
// beforehand. A false result means that the data was short, not that nothing was read: fields
// wholly inside the data have been replaced.
bool decodeOptionsRec(const unsigned char* data, size_t size, OptionsRec& rec)
{
    using namespace optionsfile;
    const BoundedReader r(data, size);
    r.i32(kLowSpeed, rec.lowSpeed);
    r.i32(kHighSpeed, rec.highSpeed);
    r.i32(kSpeed, rec.speed);
    r.i32(kSpeechSpeed, rec.speechSpeed);
    r.i32(kTimer, rec.timer);
    r.u16(kUnit, rec.unit);
    r.i32(kWindowX, rec.windowX);
    r.i32(kWindowY, rec.windowY);
    r.i32(kWindowWidth, rec.windowWidth);
    r.i32(kWindowHeight, rec.windowHeight);
    r.i32(kBurstType, rec.burst.burstType);
    r.i32(kBurstNum, rec.burst.burstNum);
    DelayRec& d = rec.delay;
    r.i32(kLongWordDelay, d.longWordDelay);
    r.i32(kWordLength, d.wordLength);
    r.i32(kSentenceDelay, d.sentenceDelay);
    r.i32(kPunctuationDelay, d.punctuationDelay);
    r.i32(kBeginningOfLineDelay, d.beginningOfLineDelay);
    r.i32(kBeginningOfPageDelay, d.beginningOfPageDelay);
    r.i32(kMinimumDelay, d.minimumDelay);
    r.u8(kBFixed, d.bFixed);
    r.u8(kBLongWordDelay, d.bLongWordDelay);
    r.u8(kBSentenceDelay, d.bSentenceDelay);
    r.u8(kBPuctuationDelay, d.bPuctuationDelay);
    r.u8(kBBeginningOfLineDelay, d.bBeginningOfLineDelay);
    r.u8(kBBeginningOfPageDelay, d.bBeginningOfPageDelay);
    r.u8(kBMinimumDelay, d.bMinimumDelay);
    FontAttribRec& f = rec.font;
    r.color(kFontColor, f.fontColor);
    r.color(kBackgroundColor, f.backgroundColor);
    r.color(kHighlightBackgroundColor, f.highlightBackgroundColor);
    r.color(kHighlightFontColor, f.highlightFontColor);
    r.i32(kMargin, f.margin);
    r.i32(kStyle, f.style);
    r.i32(kFontSize, f.size);
    r.bytes(kFontName, f.fontName, FontAttribRec::kFontNameSize);
    // A file can hold a name without a NUL, and later code reads this field as a C string. Setting
    // the last byte does no harm when the name was not read.
    f.fontName[FontAttribRec::kFontNameSize - 1] = '\0';
    r.i32(kMode, rec.displayMode.mode);
    r.i32(kModeOpt, rec.displayMode.modeOpt);
    r.i32(kModeOptNum, rec.displayMode.modeOptNum);
    // Read by hand rather than through u8 so that any value other than 0 becomes true.
    if (kModeOptCombineRes < size)
        rec.displayMode.modeOptCombineRes = data[kModeOptCombineRes] != 0;
    r.u8(kHideProgress, rec.hideProgress);
    r.u8(kHideControls, rec.hideControls);
    r.u8(kJnk1, rec.jnk1);
    // Longer data is accepted and the bytes past the last field are ignored.
    return size >= kSize;
}

// Writes exactly one record, so out needs kRecordSize bytes. Values are stored as they stand;
// limits such as the longest timer are applied earlier, in convertToPCRecFromOptions.
void encodeOptionsPCRec(const OptionsPCRec& rec, unsigned char* out)
{
    using namespace optionspcfile;
    // Clears the gaps between fields as well, so a new record never carries leftover bytes into
    // the file.
    std::memset(out, 0, kRecordSize);
    std::memcpy(out + kName, rec.name, OptionsPCRec::kNameSize);
    // Ends the stored name even when the record's array is full, at the cost of its last byte; the
    // font name below gets the same treatment.
    out[kName + OptionsPCRec::kNameSize - 1] = 0;
    put32(out, kSpeed, static_cast<uint32_t>(rec.speed));
    putRgb(out, kBackgroundColor, rec.backgroundColor);
    put32(out, kModeCopy, static_cast<uint32_t>(rec.modeCopy));
    put32(out, kModeOptNumCopy1, static_cast<uint32_t>(rec.modeOptNumCopy1));
    put32(out, kModeOptNumCopy2, static_cast<uint32_t>(rec.modeOptNumCopy2));
    put32(out, kBurstType, static_cast<uint32_t>(rec.burstType));
    put32(out, kLowSpeed, static_cast<uint32_t>(rec.lowSpeed));
    put32(out, kHighSpeed, static_cast<uint32_t>(rec.highSpeed));
    put32(out, kUnit, static_cast<uint32_t>(rec.unit));
    put32(out, kBLongWordDelay, static_cast<uint32_t>(rec.bLongWordDelay));
    put32(out, kLongWordDelay, static_cast<uint32_t>(rec.longWordDelay));
    put32(out, kWordLength, static_cast<uint32_t>(rec.wordLength));
    put32(out, kBSentenceDelay, static_cast<uint32_t>(rec.bSentenceDelay));
    put32(out, kSentenceDelay, static_cast<uint32_t>(rec.sentenceDelay));
    put32(out, kBPuctuationDelay, static_cast<uint32_t>(rec.bPuctuationDelay));
    put32(out, kPunctuationDelay, static_cast<uint32_t>(rec.punctuationDelay));
    put32(out, kBFixed, static_cast<uint32_t>(rec.bFixed));
    std::memcpy(out + kFontName, rec.fontName, OptionsPCRec::kFontNameSize);
    out[kFontName + OptionsPCRec::kFontNameSize - 1] = 0;
    putRgb(out, kFontColor, rec.fontColor);
    put32(out, kBold, static_cast<uint32_t>(rec.bold));
    put32(out, kStyle4, static_cast<uint32_t>(rec.style4));
    put32(out, kStyle8, static_cast<uint32_t>(rec.style8));
    put32(out, kSize, static_cast<uint32_t>(rec.size));
    put32(out, kWindowX, static_cast<uint32_t>(rec.windowX));
    put32(out, kWindowY, static_cast<uint32_t>(rec.windowY));
    put32(out, kWindowWidth, static_cast<uint32_t>(rec.windowWidth));
    put32(out, kWindowHeight, static_cast<uint32_t>(rec.windowHeight));
    put32(out, kMargin, static_cast<uint32_t>(rec.margin));
    // These flags are single bytes, unlike the 32-bit delay flags above, so writing them with
    // put32 would run over the fields next to them.
    out[kShowProgress] = rec.showProgress;
    out[kShowControls] = rec.showControls;
    // The cast to unsigned keeps the bit pattern: -1 is stored as FF FF and comes back as -1
    // through the int16_t cast in the decoder.
    put16(out, kTimerMinutes, static_cast<uint16_t>(rec.timerMinutes));
    put16(out, kTimerSeconds, static_cast<uint16_t>(rec.timerSeconds));
    // One byte wide, although bold, style4 and style8 take four bytes each; the widths follow the
    // file layout and not the meaning.
    out[kStyle2] = rec.style2;
    put32(out, kMode, static_cast<uint32_t>(rec.mode));
    put32(out, kModeOpt, static_cast<uint32_t>(rec.modeOpt));
    put32(out, kModeOptNum, static_cast<uint32_t>(rec.modeOptNum));
    out[kModeOptCombineRes] = rec.modeOptCombineRes;
    putRgb(out, kHighlightBackgroundColor, rec.highlightBackgroundColor);
    putRgb(out, kHighlightFontColor, rec.highlightFontColor);
    put32(out, kBBeginningOfLineDelay, static_cast<uint32_t>(rec.bBeginningOfLineDelay));
    put32(out, kBeginningOfLineDelay, static_cast<uint32_t>(rec.beginningOfLineDelay));
    put32(out, kBBeginningOfPageDelay, static_cast<uint32_t>(rec.bBeginningOfPageDelay));
    put32(out, kBeginningOfPageDelay, static_cast<uint32_t>(rec.beginningOfPageDelay));
    put32(out, kBMinimumDelay, static_cast<uint32_t>(rec.bMinimumDelay));
    put32(out, kMinimumDelay, static_cast<uint32_t>(rec.minimumDelay));
    put32(out, kBurstNum, static_cast<uint32_t>(rec.burstNum));
    put32(out, kSpeechSpeed, static_cast<uint32_t>(rec.speechSpeed));
}

bool decodeOptionsPCRec(const unsigned char* in, size_t size, OptionsPCRec& rec)
{
    using namespace optionspcfile;
    // Reset before the length check, so a false result leaves a default record and nothing from an
    // earlier use.
    rec = OptionsPCRec{};
    // This single test covers all the unchecked reads below, whose offsets lie within one record.
    if (size < kRecordSize)
        return false;
    // The conversion to signed restores negative values: FF FF FF FF reads as -1.
    auto i32 = [in](size_t at) { return static_cast<int32_t>(get32(in, at)); };
    std::memcpy(rec.name, in + kName, OptionsPCRec::kNameSize);
    // The bytes come from a file and may lack a NUL; generateList turns this array into a string,
    // which needs one to stop at.
    rec.name[OptionsPCRec::kNameSize - 1] = '\0';
    rec.speed = i32(kSpeed);
    rec.backgroundColor = getRgb(in, kBackgroundColor);
    rec.modeCopy = i32(kModeCopy);
    rec.modeOptNumCopy1 = i32(kModeOptNumCopy1);
    rec.modeOptNumCopy2 = i32(kModeOptNumCopy2);
    rec.burstType = i32(kBurstType);
    rec.lowSpeed = i32(kLowSpeed);
    rec.highSpeed = i32(kHighSpeed);
    rec.unit = i32(kUnit);
    rec.bLongWordDelay = i32(kBLongWordDelay);
    rec.longWordDelay = i32(kLongWordDelay);
    rec.wordLength = i32(kWordLength);
    rec.bSentenceDelay = i32(kBSentenceDelay);
    rec.sentenceDelay = i32(kSentenceDelay);
    rec.bPuctuationDelay = i32(kBPuctuationDelay);
    rec.punctuationDelay = i32(kPunctuationDelay);
    rec.bFixed = i32(kBFixed);
    std::memcpy(rec.fontName, in + kFontName, OptionsPCRec::kFontNameSize);
    rec.fontName[OptionsPCRec::kFontNameSize - 1] = '\0';
    rec.fontColor = getRgb(in, kFontColor);
    rec.bold = i32(kBold);
    rec.style4 = i32(kStyle4);
    rec.style8 = i32(kStyle8);
    rec.size = i32(kSize);
    rec.windowX = i32(kWindowX);
    rec.windowY = i32(kWindowY);
    rec.windowWidth = i32(kWindowWidth);
    rec.windowHeight = i32(kWindowHeight);
    rec.margin = i32(kMargin);
    rec.showProgress = in[kShowProgress];
    rec.showControls = in[kShowControls];
    // Read as signed, so a stored FF FF gives -1. Negative parts pass through here and are dealt
    // with when convertFromPCRecToOptions adds up the timer.
    rec.timerMinutes = static_cast<int16_t>(get16(in, kTimerMinutes));
    rec.timerSeconds = static_cast<int16_t>(get16(in, kTimerSeconds));
    rec.style2 = in[kStyle2];
    rec.mode = i32(kMode);
    rec.modeOpt = i32(kModeOpt);
    rec.modeOptNum = i32(kModeOptNum);
    rec.modeOptCombineRes = in[kModeOptCombineRes];
    rec.highlightBackgroundColor = getRgb(in, kHighlightBackgroundColor);
    rec.highlightFontColor = getRgb(in, kHighlightFontColor);
    rec.bBeginningOfLineDelay = i32(kBBeginningOfLineDelay);
    rec.beginningOfLineDelay = i32(kBeginningOfLineDelay);
    rec.bBeginningOfPageDelay = i32(kBBeginningOfPageDelay);
    rec.beginningOfPageDelay = i32(kBeginningOfPageDelay);
    rec.bMinimumDelay = i32(kBMinimumDelay);
    rec.minimumDelay = i32(kMinimumDelay);
    rec.burstNum = i32(kBurstNum);
    rec.speechSpeed = i32(kSpeechSpeed);
    return true;
}
