/*
 * Stores the record before it posts anything, because observers such as the speed bar read
 * CurrentOptions again instead of being handed the new values.
 */
#include "reader/app/ApplyOptions.h"

#include "foundation/options/CurrentOptions.h"
#include "platform/NotificationCenter.h"

void applyWholeOptions(const OptionsRec& options)
{
    CurrentOptions::instance().setOptions(&options);
    auto& center = platform::NotificationCenter::instance();
    center.post("ScreenSizeUpdateNotification");
    center.postInteger("TargetSpeedUnitNotification", options.unit);
    center.post("TargetSpeedLimitsNotification");
    center.post("UpdateTargetSpeedNotification");
    center.post("OptionsUpdateNotification");
}
