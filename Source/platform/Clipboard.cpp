/*
 * Fetches the clipboard's MIME data afresh for each query, so no pointer is kept between calls.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {
namespace {
const QMimeData* contents()
{
    // QGuiApplication::clipboard() needs a GUI application; a console one fails this cast.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}
} // namespace

bool Clipboard::hasText()
{
    const QMimeData* m = contents();
    return m && m->hasText();
}

std::optional<QString> Clipboard::text()
{
    const QMimeData* m = contents();
    if (!m || !m->hasText())
        return std::nullopt;
    return m->text();
}

} // namespace platform
