#pragma once
#include <QPointer>
#include <QString>

#include "admin/content/EditorText.h"
#include "admin/panels/EditorWidgets.h"

class LoadDrillTextPanel;
class QLabel;
class ReadabilityStatisticsPanel;

// The save dialog of the drill-text editor, over the drill-text sets.
class SaveDrillTextPanel : public SetItemSavePanel {
    Q_OBJECT
public:
    explicit SaveDrillTextPanel(QWidget* parent = nullptr);
    QString drillTextFileName() const { return itemFileName(); }
    QString drillSetName() const { return itemSetName(); }

protected:
    std::unique_ptr<LeafCat> makeSets() const override;
    std::unique_ptr<LeafCat> makeItems(const std::string& setName) const override;
    QString createNewSet() override;
};

// Deletes one drill text of a drill-text set.
class RemoveDrillTextPanel : public SetItemRemovePanel {
    Q_OBJECT
public:
    explicit RemoveDrillTextPanel(QWidget* parent = nullptr);

protected:
    std::unique_ptr<LeafCat> makeSets() const override;
    std::unique_ptr<LeafCat> makeItems(const std::string& setName) const override;
    void removeItem(const std::string& setName, int row, const LeafCat& items) override;
};

// The drill-text editor: one text of a drill-text set, with New, Open,
// Save, Save As, Readability and Done. The text is shown as stored (Mac
// Roman, read whole as the drills read it) and keeps its line ends. A save
// that fails, or a save dialog cancelled, leaves the changes marked as not
// saved.
class CreateEditDrillTextPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit CreateEditDrillTextPanel(QWidget* parent = nullptr);
    ~CreateEditDrillTextPanel() override;

    void initialize();
    void initializeBufWithSetNameAndDrillTextName(const QString& text, const QString& setName,
                                                  const QString& textName);
    void setSetNameAndDrillTextName(const QString& setName, const QString& textName);

    void NewButton();
    void OpenButton();
    void SaveButton();
    void SaveAsButton();
    void ReadabilityButton();
    void DoneButton();
    void reject() override { DoneButton(); }

    bool textChanged() const { return m_bTextChanged; }
    QString setName() const { return m_SetName; }
    QString drillTextName() const { return m_DrillTextName; }

    QLabel* mTitleText;
    EditorTextView* mTextView;

    LoadDrillTextPanel& loadDrillTextPanel();
    SaveDrillTextPanel& saveDrillTextPanel();
    ReadabilityStatisticsPanel& readabilityStatisticsPanel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // 1 saved, 2 No, 3 Cancel or not saved.
    int checkToSaveBuffer();
    // The save dialog, then the save; YES when written.
    bool saveAsked(const QString& setName, const QString& textName);
    bool saveBufferWithNameAndSet(const QString& textName, const QString& setName);

    bool m_bTextChanged = false;
    QString m_SetName;
    QString m_DrillTextName;
    EditorText::LineEnds m_lineEnds = EditorText::LineEnds::LF;

    QPointer<LoadDrillTextPanel> mLoadDrillTextPanel;
    QPointer<SaveDrillTextPanel> mSaveDrillTextPanel;
    QPointer<ReadabilityStatisticsPanel> mReadabilityStatisticsPanel;
};
