/*
 * Lets the user pick a test set and one of its stories, and hands the pick back as a ChosenStory.
 * The caller runs initialize first: it creates the set and score stores, fills the pop-up and
 * loads the story table. Picking another set reloads the table, and the table's selection decides
 * whether Begin is enabled. Begin fills m_chosen, saves the pick in the preferences and accepts;
 * Cancel empties m_chosen and rejects. Both give up stores on the way out, so another run needs
 * initialize again.
 */
#include "training/panels/PreTestSelfTestPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/stores/ScoresList.h"
#include "foundation/stores/TestSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/StringTables.h"
#include "training/tests/SelfPacedTest.h"

namespace {
QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
} // namespace

PreTestSelfTestPanel::PreTestSelfTestPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(text("SelfPacedTitle"));
    auto* intro = new QLabel(text("SelfPacedIntro"), this);
    intro->setWordWrap(true);
    mCompTestStoryMenu = new QComboBox(this);
    mCompTestStoryList = new StoryTable(StoryTable::Order::NameThenMark, text("TestStoryColumn"),
                                        text("TestReadColumn"), this);
    mBeginButton = new QPushButton(text("TestBegin"), this);
    auto* cancel = new QPushButton(text("TestCancel"), this);
    mBeginButton->setDefault(true);

    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(text("TestSetLabel"), this));
    setRow->addWidget(mCompTestStoryMenu, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(mBeginButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(intro);
    column->addLayout(setRow);
    column->addWidget(mCompTestStoryList, 1);
    column->addLayout(buttons);
    resize(460, 420);

    // activated is emitted for the user's picks and not for setCurrentIndex, which is why
    // initialize loads the table itself.
    connect(mCompTestStoryMenu, &QComboBox::activated, this, [this] { CompTestStoryMenu(); });
    connect(mCompTestStoryList, &QTableWidget::itemSelectionChanged, this, [this] { updateBegin(); });
    connect(mCompTestStoryList, &QTableWidget::cellDoubleClicked, this, [this] { BeginTestButton(); });
    connect(mBeginButton, &QPushButton::clicked, this, &PreTestSelfTestPanel::BeginTestButton);
    connect(cancel, &QPushButton::clicked, this, &PreTestSelfTestPanel::CancelButton);
}

PreTestSelfTestPanel::~PreTestSelfTestPanel() = default;

void PreTestSelfTestPanel::initialize()
{
    // The run counts as canceled until BeginTestButton clears the flag, so a Begin that returns
    // early leaves result() false.
    m_bCanceled = true;
    m_chosen = {};
    // The scores must exist before loadTestsByIndex runs, since it dereferences them to fill the
    // table.
    m_scoresList = std::make_unique<ScoresList>();
    m_scoresList->initWithUser(LeafAdmin::instance().getCstrUserName());
    m_pTestSets = std::make_unique<TestSets>();
    mCompTestStoryMenu->clear();
    // Rows are added in the order of m_pTestSets, so a pop-up row serves directly as a set index.
    for (int i = 0; i < m_pTestSets->count(); ++i)
        mCompTestStoryMenu->addItem(m_pTestSets->getStringAtIndex(i));
    const int set = TestChoice::setIndexForName(*m_pTestSets, CurrentPrefs::instance().stringValue("LastCompTestSet"));
    mCompTestStoryMenu->setCurrentIndex(set);
    loadTestsByIndex(set);
}

void PreTestSelfTestPanel::loadTestsByIndex(int index)
{
    // An index outside the sets, such as the -1 of a pop-up without a current row, empties the
    // table instead of loading it.
    if (!m_pTestSets || index < 0 || index >= m_pTestSets->count()) {
        mCompTestStoryList->clearStories();
        updateBegin();
        return;
    }
    mCompTestStoryList->load(m_pTestSets->macRomanAtIndex(index), *m_scoresList,
                             CurrentPrefs::instance().stringValue("LastCompTest"));
    updateBegin();
}

void PreTestSelfTestPanel::CompTestStoryMenu() { loadTestsByIndex(mCompTestStoryMenu->currentIndex()); }

void PreTestSelfTestPanel::updateBegin() { mBeginButton->setEnabled(mCompTestStoryList->selectedStory() >= 0); }

void PreTestSelfTestPanel::BeginTestButton()
{
    // Without a story there is nothing to begin.
    const int row = mCompTestStoryList->selectedStory();
    const int set = mCompTestStoryMenu->currentIndex();
    // A double click comes here without passing through the Begin button, so its enabled state is
    // not enough and the choice is checked again.
    if (row < 0 || !m_pTestSets || set < 0)
        return;
    // m_chosen takes the Mac Roman set name, while the preferences below take the display string
    // that initialize looks up at the next run.
    m_chosen.setName = m_pTestSets->macRomanAtIndex(set);
    m_chosen.storyName = mCompTestStoryList->macRomanStoryName(row);
    m_chosen.path = mCompTestStoryList->storyPath(row);
    CurrentPrefs& prefs = CurrentPrefs::instance();
    prefs.setStringValueForKey(mCompTestStoryList->storyName(row), "LastCompTest");
    prefs.setStringValueForKey(m_pTestSets->getStringAtIndex(set), "LastCompTestSet");
    m_scoresList.reset();
    m_bCanceled = false;
    accept();
}

void PreTestSelfTestPanel::CancelButton()
{
    release();
    m_chosen = {};
    // The base class's reject is named outright because this class's own reject calls CancelButton
    // and would recurse without end.
    ModalPanel::reject();
}

ChosenStory PreTestSelfTestPanel::testStoryFileNameAndSetName()
{
    // Releasing leaves m_chosen alone, so the choice can still be returned, and a second call
    // returns it again.
    release();
    return m_chosen;
}

void PreTestSelfTestPanel::release()
{
    m_scoresList.reset();
    m_pTestSets.reset();
    mCompTestStoryList->clearStories();
}
