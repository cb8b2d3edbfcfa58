#pragma once
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "admin/panels/AdminPanel.h"

class CreateSetPanel;
class CustomOptionsFilesList;
class CustomOptionsSets;
class QCheckBox;
class QComboBox;
class QFontDialog;
class QLabel;
class QPushButton;

// The administrator's base-reading-speed filter: which results count when a
// user's base reading speed is worked out. OK refuses negative values and a
// low limit above the high one (when both are in use).
class BaseReadingSpeedPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit BaseReadingSpeedPanel(QWidget* parent = nullptr);

    void initialize();
    // Stores the seven values; stays open when they are refused or could not be stored.
    void OKButton();
    void SetDefaultsButton();
    void ExcludeLowWordsPerMinuteButton();
    void ExcludeHighWordsPerMinuteButton();
    void RequirePercentButton();

    QCheckBox* mExcludeRepeatedCanceledTests;
    QCheckBox* mExcludeLowSpeeds;
    QCheckBox* mExcludeHighSpeeds;
    QCheckBox* mRequireScorePercent;
    NumberField* mLowWordsPerMinute;
    NumberField* mHighWordsPerMinute;
    NumberField* mRequiredPercent;

private:
    void fill(const struct BrsRec& rec);
};

// Lockouts, the logon rules, the course rules and the font of the test and
// tips windows, for every user.
class MiscellaneousOptionsPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit MiscellaneousOptionsPanel(QWidget* parent = nullptr);

    void initialize();
    void OKButton();
    void CancelButton();
    void reject() override { CancelButton(); }
    void ForceUsersToLogin();
    void SetFontButton();
    void changeFont(const QFont& font);

    QCheckBox* mLockoutTestStories;
    QCheckBox* mForceStartupWizard;
    QCheckBox* mAllowManualOverride;
    QCheckBox* mForceUsersToLogon;
    QCheckBox* mAllowNewUsersToCreated;
    QCheckBox* mLockoutMenuMode;
    QCheckBox* mLockoutExpertMode;
    QCheckBox* mForceCourseInOrder;
    QCheckBox* mForceCourseCompletion;
    QCheckBox* mHideBackToQuizButton;
    QLabel* mFontText;
    QFont m_nsFont;
    QPointer<QFontDialog> m_fontPanel;
    int32_t m_fontSize = 0;
    char m_fontName[64] = {};

private:
    void showFont();
};

// Chooses the custom option set and the name under which the current
// reading options are stored (storeCurrentOptions); a new set can be made
// on the way. Built-in ("#") sets are not offered: they take no options.
class AddOrReplaceCustomOptionsPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit AddOrReplaceCustomOptionsPanel(QWidget* parent = nullptr);
    ~AddOrReplaceCustomOptionsPanel() override;

    void initialize(const QString& setName);
    void setOptionByName(const QString& setName);
    void loadOptionsByIndex(int setIndex);
    void OptionsSetMenu();
    void CreateOptionSetButton();
    // Refuses an empty name and a missing set; the panel then stays open.
    void OKButton();
    void CancelButton();
    void reject() override { CancelButton(); }

    bool result() const { return m_bResult; }
    QString optionsFileName() const;
    QString optionsSetName() const;
    // Stores the current reading options under the chosen name: a new name
    // is added, an existing one replaced. NO after telling the user why not.
    bool storeCurrentOptions() const;

    QComboBox* mOptionsSetMenu;
    QComboBox* mOptionsComboBox;
    QPushButton* mCreateOptionSet;
    CreateSetPanel* mCreateSetPanel;

private:
    std::unique_ptr<CustomOptionsFilesList> m_pOptionsFiles;
    std::unique_ptr<CustomOptionsSets> m_pOptionsSets;
    QStringList m_setNames; // the sets offered, in the catalog's order
    bool m_bResult = false;
};

// Removes single options from a custom option set.
class RemoveCustomOptionsPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit RemoveCustomOptionsPanel(QWidget* parent = nullptr);
    ~RemoveCustomOptionsPanel() override;

    void initialize();
    void loadOptionsByIndex(int setIndex);
    void OptionsSetMenu();
    void RemoveButton();
    void DoneButton() { accept(); }

    QComboBox* mOptionsSetMenu;
    adminui::NameTable* mOptionsView;
    QPushButton* mRemoveOptionsButton;

private:
    std::unique_ptr<CustomOptionsFilesList> m_pOptionsFiles;
    std::unique_ptr<CustomOptionsSets> m_pOptionsSets;
};
