#pragma once
#include <QImage>
#include <string>

namespace platform {

// A PNG file of the resources read straight through libpng: Qt's image
// reader first gathers every image plug-in to ask which reads the file,
// which costs more than the picture itself on the way to the logon panel.
// A null image when the file is missing or not a PNG.
QImage readPngImage(const std::string& path);

} // namespace platform
