#include "training/panels/DrillSessionScreen.h"

#include "training/drills/DrillRun.h"
#include "training/panels/TimedScreenTestPanel.h"

bool runDrillSessionOnScreen(TimedScreenTestPanel& screen, DrillSession& session)
{
    screen.initialize();
    if (!session.images)
        screen.setTextWithSize(session.text.release(), session.size); // the window's view owns it now
    screen.setStoryIsStory(session.storyLine, false);
    // The countdown of an image drill is drawn with the session's options too.
    screen.setTestOptions(session.options);
    if (session.images)
        screen.setGraphicsFromSetAndFile(session.materialSet, session.material);
    screen.setBanner(false);
    screen.setSpeaking(false);
    screen.run();
    screen.exec();
    screen.hide();
    return screen.canceled();
}
