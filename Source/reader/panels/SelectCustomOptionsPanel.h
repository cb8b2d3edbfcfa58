#pragma once
#include <memory>

#include "reader/panels/LoadDrillTextPanel.h"

class CustomOptionsFilesList;
class CustomOptionsSets;

// Replaces the current reading options with a stored option of a custom
// option set. The caller sends initialize, runs it (exec) and reads canceled.
// OK stores the whole record, remembers the choice in "LastCustOptSet" and
// "LastCustOption", and posts "ScreenSizeUpdateNotification",
// "TargetSpeedUnitNotification" (the record's unit),
// "TargetSpeedLimitsNotification", "UpdateTargetSpeedNotification" and
// "OptionsUpdateNotification", in that order.
class SelectCustomOptionsPanel : public SetListPanel {
    Q_OBJECT
public:
    explicit SelectCustomOptionsPanel(QWidget* parent = nullptr);
    ~SelectCustomOptionsPanel() override;

    void initialize();
    void loadOptionsByIndex(int index) { loadByIndex(index); }
    void OptionsSetMenu() { setMenuChosen(); }
    void OKButton() override;
    bool canceled() const { return !result(); }

    QComboBox* mOptionsSetMenu;
    QListWidget* mOptionsView;

protected:
    QStringList makeSets() override;
    int indexOfSet(const QString& name) const override;
    QStringList makeItems(int setIndex) override;
    int indexOfItem(const QString& name) const override;

private:
    std::unique_ptr<CustomOptionsSets> m_pOptionsSets;
    std::unique_ptr<CustomOptionsFilesList> m_pOptionsFiles;
};
