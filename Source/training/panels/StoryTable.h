#pragma once
#include <QString>
#include <QTableWidget>
#include <memory>
#include <string>

class ScoresList;
class TestFilesList;

// The stories of one test set in a table: the story's name and whether the
// user has a result for it (the images "check" and "checkbox"). The
// self-paced panel shows the name first, the forced-speed panel the mark.
class StoryTable : public QTableWidget {
    Q_OBJECT
public:
    enum class Order { NameThenMark, MarkThenName };
    StoryTable(Order order, const QString& nameTitle, const QString& markTitle, QWidget* parent = nullptr);
    ~StoryTable() override;

    // Lists the set's stories, marks those the user has a result for, and
    // selects the story after the one named last (see TestChoice).
    void load(const std::string& macRomanSetName, const ScoresList& scores, const QString& lastStory);
    void clearStories();
    // -1 when none is selected.
    int selectedStory() const;
    QString storyName(int row) const;
    std::string macRomanStoryName(int row) const;
    const TestFilesList* stories() const { return m_stories.get(); }
    // The story file of a row; "" out of range.
    std::string storyPath(int row) const;

private:
    Order m_order;
    std::unique_ptr<TestFilesList> m_stories;
};

// The set and story a panel chose.
struct ChosenStory {
    std::string setName;   // Mac Roman
    std::string storyName; // Mac Roman
    std::string path;      // the story file (UTF-8)
    bool valid() const { return !path.empty(); }
};
