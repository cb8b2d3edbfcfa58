/*
 * Runs a table of panel factories as the ordinary user Ann and checks that each panel refuses to
 * open, both as a modal dialog and through show(). It then logs on as "Admin" and opens one panel
 * to show that the refusal depends on who is logged on. The order matters: the user is logged on
 * before a panel is built or opened.
 */
#include <memory>

#include "AdminFixture.h"
#include "admin/panels/AdminOptionPanels.h"
#include "admin/panels/ClassPanels.h"
#include "admin/panels/ResultsPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "admin/panels/UserPanels.h"

namespace {

class AdminOnlyTest : public AdminTest {
protected:
    std::vector<std::string> users() const override { return {"Ann"}; }
};

// Every panel opens for the administrator alone, whoever opens it.
TEST_F(AdminOnlyTest, EveryPanelStaysShutForAnyoneButAdmin)
{
    using Make = std::function<std::unique_ptr<AdminPanel>()>;
    // Holds factories, not panels, so each panel is built inside the loop, after Ann has logged
    // on. The text beside each one names the panel in a failure message.
    const std::vector<std::pair<const char*, Make>> panels = {
        {"create set", [] { return std::make_unique<CreateSetPanel>(); }},
        {"duplicate set", [] { return std::make_unique<DuplicateSetPanel>(); }},
        {"remove set", [] { return std::make_unique<DeleteSetPanel>(); }},
        {"import set", [] { return std::make_unique<ImportSetPanel>(); }},
        {"export set", [] { return std::make_unique<ExportSetPanel>(); }},
        {"add user", [] { return std::make_unique<AddUserPanel>(); }},
        {"import users", [] { return std::make_unique<ImportUserListPanel>(); }},
        {"remove users", [] { return std::make_unique<RemoveUserPanel>(); }},
        {"remove password", [] { return std::make_unique<RemoveUserPasswordPanel>(); }},
        {"logons", [] { return std::make_unique<ViewLogonsPanel>(); }},
        {"classes", [] { return std::make_unique<AddToClassesPanel>(); }},
        {"create class", [] { return std::make_unique<CreateClassPanel>(); }},
        {"base reading speed", [] { return std::make_unique<BaseReadingSpeedPanel>(); }},
        {"miscellaneous", [] { return std::make_unique<MiscellaneousOptionsPanel>(); }},
        {"store option", [] { return std::make_unique<AddOrReplaceCustomOptionsPanel>(); }},
        {"remove option", [] { return std::make_unique<RemoveCustomOptionsPanel>(); }},
        {"view results", [] { return std::make_unique<ViewUserTestResultsPanel>(); }},
        {"clear results", [] { return std::make_unique<ClearUserTestResultsPanel>(); }},
        {"a user's results", [] { return std::make_unique<ClearTestResultsPanel>(); }},
        {"export results", [] { return std::make_unique<ExportUserTestResultsPanel>(); }},
    };
    logOn("Ann");
    for (const auto& [what, make] : panels) {
        const std::unique_ptr<AdminPanel> panel = make();
        // exec() has to return by itself here: no button is pressed for the panel, so a panel that
        // did open would hold up the test.
        EXPECT_EQ(panel->exec(), QDialog::Rejected) << what;
        EXPECT_TRUE(panel->canceled()) << what;
        panel->show();
        EXPECT_FALSE(panel->isVisible()) << what;
        // One refusal comes from exec() and one from show(). shownTexts() also forgets what it
        // returns, so the count starts at zero for the next panel.
        EXPECT_EQ(shownTexts(), (std::vector<QString>{error("AdminOnly"), error("AdminOnly")})) << what;
    }
    // The administrator's panels open for "Admin", spelt so.
    logOn("Admin");
    ViewLogonsPanel logons;
    logons.initialize();
    // runModal() presses Done while the panel is open, so Accepted shows that it really opened.
    EXPECT_EQ(runModal(logons, [&] { logons.DoneButton(); }), QDialog::Accepted);
    EXPECT_TRUE(alerts.shown.empty());
}

} // namespace
