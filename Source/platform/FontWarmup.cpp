/*
 * Runs FcInit on its own thread; joining twice does nothing more.
 */
#include "platform/FontWarmup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontWarmup::FontWarmup() : m_thread([] { FcInit(); }) {}

void FontWarmup::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
