/*
 * Drives the about window and the tip-of-the-day panel as a user would and checks what they show
 * and store. The tips half works on the preferences of a user "Ann" held in process-wide
 * singletons, which the fixture resets around each test. A tip number goes from the preferences
 * into the panel on initialize(), changes in the panel alone while stepping, and is stored again
 * on OK.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/users/CurrentPrefs.h"
#include "reader/app/LeafAbout.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafVersion.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"
#include "TestSupport.h"
#include "reader/app/TipOfTheDayPanel.h"

using platform::StringTables;

namespace {

// Finds a button by its exact title. A miss is recorded as a test failure and gives null, which
// the caller must not click.
QPushButton* button(QWidget& w, const QString& title)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == title)
            return b;
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
}

using AboutTest = testsupport::DataFolderTest;

TEST_F(AboutTest, ShowsTheDisplayNameVersionAndLogoOnlyWhenNotVisible)
{
    LeafAbout about;
    EXPECT_TRUE(about.showAbout());
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), LeafVersion::leafVersionString());
    EXPECT_EQ(about.mNameStr->text(), "Quickleaf");
    EXPECT_EQ(about.mVersionStr->text(), "Version " + ObjUtils::version());
    EXPECT_EQ(about.mVersionStr->font(), ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 12));
    ASSERT_FALSE(about.mLogoView->pixmap().isNull());
    EXPECT_EQ(about.mLogoView->pixmap().size(), QSize(128, 128));
    const QPixmap picture = about.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(testsupport::outputDir()) + "about-window.png"));

    // Chosen again while visible: neither refilled nor moved.
    about.move(about.pos() + QPoint(37, 21));
    const QPoint moved = about.pos();
    // A text the window would never set itself: if it is still there after the call, nothing was
    // refilled. Once the window is hidden, the next call puts the version back.
    about.mVersionStr->setText("changed");
    EXPECT_FALSE(about.showAbout());
    EXPECT_EQ(about.pos(), moved);
    EXPECT_EQ(about.mVersionStr->text(), "changed");

    about.hide();
    EXPECT_TRUE(about.showAbout());
    EXPECT_EQ(about.mVersionStr->text(), "Version " + ObjUtils::version());
}

TEST_F(AboutTest, EscapeAndItsCloseButtonCloseIt)
{
    LeafAbout about;
    ASSERT_TRUE(about.showAbout());
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    ASSERT_TRUE(about.showAbout());
    QPushButton* close = button(about, StringTables::text("Display", "CloseButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    close->click();
    EXPECT_FALSE(about.isVisible());
}

class TipsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The order matters: the singletons are reset over the new data folder, the user is
        // created and chosen, and that user's preferences are loaded before the panel is made.
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        panel = std::make_unique<TipOfTheDayPanel>();
    }
    void TearDown() override
    {
        // Taken down in reverse: the panel first, then the singletons, then the data folder.
        panel.reset();
        CurrentPrefs::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    // What the prefs file holds, read afresh.
    static std::pair<int64_t, bool> storedTip()
    {
        // Loading again replaces the values in memory, so a change that was never written to the
        // file does not show up here.
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        return {CurrentPrefs::instance().intValue("TipNumber"), CurrentPrefs::instance().boolValue("TipStartup")};
    }
    QString shown() const { return panel->mTextView->toPlainText(); }
    // Runs the panel modally and clicks the buttons in order once it is up.
    int run(const QStringList& clicks)
    {
        // exec() blocks in an event loop of its own, so the clicks are queued beforehand and run
        // once that loop turns. The last one must close the panel, or exec() would not return.
        QTimer::singleShot(0, panel.get(), [this, clicks] {
            for (const QString& title : clicks)
                QTest::mouseClick(button(*panel, title), Qt::LeftButton);
        });
        return panel->exec();
    }

    std::unique_ptr<TipOfTheDayPanel> panel;
};

TEST_F(TipsTest, TipsComeFromTheTipsTable)
{
    for (int n = 0; n < TipOfTheDayPanel::kTipCount; ++n) {
        const QString key = QString::asprintf("tip%02d", n);
        // A missing key reads as the key itself, so comparing the texts alone would pass even with
        // the tip absent. Keys have two digits: tip 7 is "tip07".
        EXPECT_TRUE(StringTables::contains("Tips", key)) << key.toStdString();
        EXPECT_EQ(TipOfTheDayPanel::tipText(n), StringTables::text("Tips", key));
    }
}

TEST_F(TipsTest, StepsThroughTheTipsBothWaysWrappingRound)
{
    EXPECT_EQ(storedTip(), std::make_pair(int64_t(1), true)) << "the defaults";
    panel->initialize(QRect(0, 0, 800, 600));
    EXPECT_EQ(panel->currentTip(), 1);
    EXPECT_EQ(shown(), TipOfTheDayPanel::tipText(1));
    EXPECT_TRUE(panel->mShowTipRadio->isChecked());

    struct Step {
        const char* button;
        int tip;
    };
    // The tips run from 0 to 26. From 1, one step back gives 0 and the next wraps to 26; going
    // forward, 26 is followed by 0.
    const Step steps[] = {{"Previous Tip", 0}, {"Previous Tip", 26}, {"Previous Tip", 25}, {"Next Tip", 26},
                          {"Next Tip", 0},     {"Next Tip", 1},      {"Next Tip", 2}};
    for (const Step& s : steps) {
        QTest::mouseClick(button(*panel, s.button), Qt::LeftButton);
        EXPECT_EQ(panel->currentTip(), s.tip) << s.button;
        EXPECT_EQ(shown(), TipOfTheDayPanel::tipText(s.tip));
    }
    EXPECT_EQ(storedTip().first, 1) << "stepping stores nothing";
}

// OK stores the tip after the one shown, and the check box.
TEST_F(TipsTest, OKStoresTheNextTipAndTheStartUpSwitch)
{
    struct Case {
        int stored;
        int shownTip;
        bool uncheck;
        int64_t next;
    };
    // The stored tip is the shown one plus one, wrapping: 26 gives 0 and 5 gives 6. For 30 and -2
    // the panel shows tip 0, so 1 is stored.
    const Case cases[] = {
        {26, 26, false, 0},
        {5, 5, true, 6},
        {30, 0, false, 1}, // out of range: starts again at the first tip
        {-2, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // OK in the round before has changed both values, so each round sets both again.
        CurrentPrefs::instance().setIntValueForKey(c.stored, "TipNumber");
        CurrentPrefs::instance().setBOOLValueForKey(true, "TipStartup");
        panel->initialize(QRect(0, 0, 800, 600));
        EXPECT_EQ(shown(), TipOfTheDayPanel::tipText(c.shownTip));
        if (c.uncheck)
            panel->mShowTipRadio->setChecked(false);
        EXPECT_EQ(run({"OK"}), QDialog::Accepted);
        EXPECT_EQ(storedTip(), std::make_pair(c.next, !c.uncheck));
    }

    // The next opening shows the tip after the last one shown.
    panel->initialize(QRect(0, 0, 800, 600));
    // The last case stored 1, so tip 1 is shown. Two steps forward reach 3, and OK stores 4.
    EXPECT_EQ(shown(), TipOfTheDayPanel::tipText(1));
    EXPECT_EQ(run({"Next Tip", "Next Tip", "OK"}), QDialog::Accepted);
    EXPECT_EQ(storedTip().first, 4);
}

TEST_F(TipsTest, CentredInTheGivenArea)
{
    // The area does not begin at 0, 0, so centring by its size alone would miss the expected
    // place.
    const QRect area(100, 50, 1000, 700);
    panel->initialize(area);
    const QRect frame = panel->frameGeometry();
    EXPECT_EQ(frame.x(), area.x() + (area.width() - frame.width()) / 2);
    EXPECT_EQ(frame.y(), area.y() + (area.height() - frame.height()) / 2);
}

} // namespace
