#pragma once
#include <QPointer>
#include <QString>

#include "admin/panels/EditorWidgets.h"

class QLabel;
class QLineEdit;

// Chooses one of a game's texts to open; a double click is OK.
class OpenGameTextPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit OpenGameTextPanel(QWidget* parent = nullptr);
    // The game's texts read afresh, row 0 selected.
    void initializeWithGameNumber(int game);
    void OKButton();
    void CancelButton();
    bool result() const { return m_bResult; }
    // The name at the selected row; empty without one.
    QString gameTextFileName() const { return mGameTextList->selectedName(); }

    adminui::NameTable* mGameTextList;

private:
    bool m_bResult = false;
};

// Asks for the name a game text is saved under. Clicking a text puts its
// name in the field; an existing name is saved over. OK refuses a built-in
// name ("ReadOnlySet"), an empty one ("BlankName") and one that cannot name
// a file ("InvalidSetName").
class SaveGameTextPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit SaveGameTextPanel(QWidget* parent = nullptr);
    void initializeWithGameNumberAndTextFileName(int game, const QString& name);
    void OKButton();
    void CancelButton();
    bool result() const { return m_bResult; }
    QString gameTextFileName() const;

    adminui::NameTable* mGameTextList;
    QLineEdit* mGameTextEdit;

private:
    bool m_bResult = false;
};

// The game-text editor of one game: its texts are checked against the
// game's line format (GameTextChecks) before every save, the offending part
// selected. A text that fails its check, a save dialog cancelled or a write
// that fails keeps the changes marked as not saved, and Done, New and Open
// then stay.
class EditGameTextPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit EditGameTextPanel(QWidget* parent = nullptr);
    ~EditGameTextPanel() override;

    void setGameNameFromNumberAndGameDescription(int game, const QString& description);
    void initialize();
    void initializeBufWithGameTextName(const QString& text, const QString& name);
    void setGameName(const QString& name);
    bool gameNameSet() const { return !m_GameTextName.isEmpty(); }

    void DoneButton();
    void NewButton();
    void OpenButton();
    void SaveButton();
    void SaveAsButton();
    void reject() override { DoneButton(); }

    // YES when the text passes its game's check; otherwise the message is
    // shown and the offending part selected.
    bool validateGameData();
    // Selects the view's characters from start up to end, end excluded.
    void highlightTextAtEndingAt(int start, int end);

    int gameNumber() const { return m_GameNumber; }
    bool textChanged() const { return m_bTextChanged; }
    QString gameTextName() const { return m_GameTextName; }

    QLabel* mGameTypeText;
    QLabel* mTitleText;
    QLabel* mGameDescriptionText;
    EditorTextView* mTextView;

    OpenGameTextPanel& openGameTextPanel();
    SaveGameTextPanel& saveGameTextPanel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // NO when the command must stop: Cancel, or Yes with a save that did not happen.
    bool settleChanges();
    // YES when saved.
    bool saveTheGame(bool saveAs);
    bool saveBuffer(const QString& name);

    bool m_bTextChanged = false;
    QString m_GameTextName;
    int m_GameNumber = 1;

    QPointer<OpenGameTextPanel> mOpenGameTextPanel;
    QPointer<SaveGameTextPanel> mSaveGameTextPanel;
};
