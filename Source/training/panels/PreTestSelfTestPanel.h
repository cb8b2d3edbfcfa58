#pragma once
#include <memory>

#include "reader/panels/OptionPanelWidgets.h"
#include "training/panels/StoryTable.h"

class QComboBox;
class ScoresList;
class TestSets;

// Chooses the test set and story of a self-paced test. It opens on the set
// of the last test begun and on the story after the last one.
class PreTestSelfTestPanel : public ModalPanel {
    Q_OBJECT
public:
    explicit PreTestSelfTestPanel(QWidget* parent = nullptr);
    ~PreTestSelfTestPanel() override;

    void initialize();
    // YES when Begin ended the panel.
    bool result() const { return !m_bCanceled; }
    // The chosen set, story and story file (after Begin); releases the lists.
    ChosenStory testStoryFileNameAndSetName();

    void loadTestsByIndex(int index);
    void CompTestStoryMenu();
    void BeginTestButton();
    void CancelButton();
    void reject() override { CancelButton(); }

    QComboBox* mCompTestStoryMenu = nullptr;
    StoryTable* mCompTestStoryList = nullptr;
    QPushButton* mBeginButton = nullptr;

private:
    void updateBegin();
    void release();

    std::unique_ptr<TestSets> m_pTestSets;
    std::unique_ptr<ScoresList> m_scoresList;
    ChosenStory m_chosen;
};
