#pragma once
#include <QDateTime>
#include <QString>

namespace platform {

// The desktop's list of recently used documents: the freedesktop
// "recently-used.xbel" in the user's data folder, which file choosers,
// launchers and docks show. Opening a document notes it there, keeping every
// entry of other programs.
class RecentDocuments {
public:
    static constexpr const char* kApplication = "Quickleaf";

    // Notes an existing local file as used now by this program (a first use
    // adds it, a later one updates its times and count). NO when the file
    // does not exist, or when the list cannot be read as one (it is then
    // left as it is) or cannot be written.
    static bool noteDocument(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

    // ~/.local/share/recently-used.xbel, or where tests put it.
    static QString listPath();
    static void setListPath(const QString& path); // empty: back to the desktop's
};

} // namespace platform
