/*
 * Fills a two-column table with the stories of one set, marks those the scores know, and turns a
 * row number back into a story's name or file. load() makes the story list that the later lookups
 * read, and it adds the rows in list order, so row i and list index i are the same story. Before
 * load() or after clearStories() there is no list, and the lookups return empty strings.
 */
#include "training/panels/StoryTable.h"

#include <QHeaderView>

#include "foundation/stores/ScoresList.h"
#include "foundation/stores/TestFilesList.h"
#include "reader/views/StripStyle.h"
#include "training/tests/SelfPacedTest.h"

StoryTable::StoryTable(Order order, const QString& nameTitle, const QString& markTitle, QWidget* parent)
    : QTableWidget(0, 2, parent), m_order(order)
{
    // The columns are 0 and 1, so 1 - nameColumn is the mark's column in either order: 1 - 0 = 1
    // and 1 - 1 = 0.
    const int nameColumn = order == Order::NameThenMark ? 0 : 1;
    setHorizontalHeaderLabels(nameColumn == 0 ? QStringList{nameTitle, markTitle} : QStringList{markTitle, nameTitle});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1 - nameColumn, QHeaderView::ResizeToContents);
    setShowGrid(false);
    setIconSize(QSize(16, 16));
}

StoryTable::~StoryTable() = default;

void StoryTable::clearStories()
{
    m_stories.reset();
    setRowCount(0);
}

void StoryTable::load(const std::string& macRomanSetName, const ScoresList& scores, const QString& lastStory)
{
    m_stories = std::make_unique<TestFilesList>(macRomanSetName);
    const int n = m_stories->count();
    const QPixmap check = stripstyle::image(QStringLiteral("check.png"));
    const QPixmap box = stripstyle::image(QStringLiteral("checkbox.png"));
    const int nameColumn = m_order == Order::NameThenMark ? 0 : 1;
    clearContents();
    setRowCount(n);
    for (int i = 0; i < n; ++i) {
        auto* name = new QTableWidgetItem(m_stories->getStringAtIndex(i));
        auto* mark = new QTableWidgetItem;
        // The scores are asked with the Mac Roman name, not with the QString the table shows.
        const bool taken = scores.isValidStoryForSet(m_stories->macRomanAtIndex(i), macRomanSetName);
        mark->setIcon(QIcon(taken ? check : box));
        mark->setData(Qt::UserRole, taken);
        setItem(i, nameColumn, name);
        setItem(i, 1 - nameColumn, mark);
    }
    const int row = TestChoice::storyIndexAfter(*m_stories, lastStory);
    // A negative index leaves the table without a new selection and without scrolling.
    if (row >= 0) {
        selectRow(row);
        scrollToItem(item(row, 0));
    }
}

int StoryTable::selectedStory() const
{
    const QList<QTableWidgetItem*> items = selectedItems();
    // A selection covers the whole row, so the first selected cell gives the row whichever column
    // it is in.
    return items.isEmpty() ? -1 : items.front()->row();
}

QString StoryTable::storyName(int row) const { return m_stories ? m_stories->getStringAtIndex(row) : QString(); }

std::string StoryTable::macRomanStoryName(int row) const
{
    return m_stories ? m_stories->macRomanAtIndex(row) : std::string();
}

std::string StoryTable::storyPath(int row) const
{
    if (!m_stories || row < 0 || row >= m_stories->count())
        return {};
    return m_stories->getFSRefAtIndex(row).path;
}
