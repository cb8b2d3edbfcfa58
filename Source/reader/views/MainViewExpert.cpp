/*
 * Runs optionsUpdate() on every options notification, from construction until the destructor
 * removes the observers registered under this object.
 */
#include "reader/views/MainViewExpert.h"

#include "platform/NotificationCenter.h"

MainViewExpert::MainViewExpert(QWidget* parent) : MainView(parent)
{
    platform::NotificationCenter::instance().addObserver(
        "OptionsUpdateNotification", [this](const platform::NoteObject&) { optionsUpdate(); }, this);
}

MainViewExpert::~MainViewExpert() { platform::NotificationCenter::instance().removeObserversOf(this); }
