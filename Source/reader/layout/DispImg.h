#pragma once
#include <QImage>
#include <QPoint>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One picture of an image drill.
struct DispImgEntry {
    QImage image; // null when the picture failed to load or its name was refused
    int32_t width = 0;
    int32_t height = 0;
    int32_t a = 0; // second field of the line, kept as read
    int32_t hPos = 0; // placement codes 1-10
    int32_t vPos = 0;
    int32_t displaySeconds = 0;
    int32_t e = 0; // sixth field of the line, kept as read
    uint16_t red = 0; // background colour, 0-65535
    uint16_t green = 0;
    uint16_t blue = 0;

    bool hasImage() const { return !image.isNull(); }
};

// The pictures of an image drill (a drill text whose second line carries
// "QUICKLEAF IMAGE FILE"), the current one, and where it goes in an area.
//
// File: lines end with LF and are read at most 300 bytes at a time; lines that
// begin with LF, CR or "/" are skipped; the first other line is the colour
// "r, g, b" (0-255 each), every later one an image line
// "name, a, hPos, vPos, displaySeconds, e". Names are relative to the
// shared-support folder, with "\" read as "/".
class DispImg {
public:
    static constexpr int kMaxLine = 300;

    struct ColorLine {
        int32_t red = 0, green = 0, blue = 0; // as read
    };
    struct ImageLine {
        std::string name; // Mac Roman, backslashes already turned into slashes
        int32_t a = 0, hPos = 0, vPos = 0, displaySeconds = 0, e = 0;
    };

    DispImg() = default;

    // Appends one entry per image line of DrillText/<set>/<name>.txt (Mac Roman
    // names, the text's without ".txt"); the file is decoded as reading
    // material, so names typed in UTF-8 are found. A missing file adds nothing; malformed
    // lines are skipped, and a malformed colour line ends the reading. Nothing
    // is reported.
    void loadImgFromSetAndFile(const std::string& setName, const std::string& fileName);
    // The same from the bytes of such a file.
    void loadImgFromBytes(std::string_view bytes);

    int count() const { return static_cast<int>(m_ImgDefList.size()); }
    int currentIndex() const { return m_currentImage; }
    // nullptr while the list is empty.
    const DispImgEntry* getCurrentImage() const;
    // Moves to the next entry; NO (and stays) at the last one or with none.
    bool incrementImage();
    // Top-left corner of the current picture in an area of that size, y
    // growing downward; (0, 0) while the list is empty.
    QPoint getPtFromSize(const QSizeF& area) const;

    // One coordinate of the placement: code 1-10 across an extent of length
    // area for a picture of length size, kept inside the area where it fits.
    static int32_t placement(int32_t code, int32_t area, int32_t size);
    // Line parsers (the line without its LF); nullopt when malformed.
    static std::optional<ColorLine> parseColorLine(std::string_view line);
    static std::optional<ImageLine> parseImageLine(std::string_view line);
    // The file of a picture name inside the shared-support folder (UTF-8),
    // each component found without regard to case; "" when the name is refused:
    // every component must pass ObjUtils::isValidName, so "..", absolute
    // paths and hidden files never reach the disk.
    static std::string picturePath(const std::string& name);

private:
    struct LoadState {
        bool haveColour = false;
        uint16_t red = 0, green = 0, blue = 0;
    };
    // One line without its LF; NO ends the reading.
    bool addLine(std::string_view line, LoadState& state);

    std::vector<DispImgEntry> m_ImgDefList;
    int m_currentImage = 0;
};
