#pragma once
#include <functional>

class QApplication;

namespace quickleaf {

// Runs the program: the application object, the hand-over to a copy that is
// running already, the main window and its menus, the controller's start-up,
// then the event loop. Returns the exit code. harness, when given, sees the
// application object before anything else is made (a benchmark or a test
// installs what watches the program there); the program itself gives none.
int run(int argc, char** argv, const std::function<void(QApplication&)>& harness = {});

} // namespace quickleaf
