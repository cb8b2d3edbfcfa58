#pragma once
#include <cstdint>
#include <string>

// The administrator's tasks as the wizard's Admin tab lists them: group
// headings, each followed by its tasks. Running a task posts
// "PerformAdminTaskNotification" with its code.
struct AdminTaskEntry {
    std::string title;   // tasks begin with eight blanks, headings with none
    uint8_t isHeader = 0;
    const char* helpKey = ""; // its help text in the "Wizard" table
    int32_t taskCode = 0;     // 0 for headings
};

struct AdminTaskList {
    static constexpr int kCapacity = 100;
    int32_t count = 0;
    AdminTaskEntry rows[kCapacity];

    // nullptr for a row outside the list (no row selected, a stored row the
    // list no longer has).
    const AdminTaskEntry* entryAt(int row) const;
};

// Fills the list; done once, before the application starts (a static
// initializer calls it), and again harmlessly by anyone who finds it empty.
void buildAdminTaskLists();
// The one list of the program.
const AdminTaskList& adminTaskList();
