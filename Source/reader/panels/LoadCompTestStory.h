/*
 * Binds the general set-and-file panel to test sets: the public methods forward to the base
 * classes, and two overrides choose the catalogs.
 */
#pragma once
#include "reader/panels/LoadDrillTextPanel.h"

// Chooses the story of a comprehension test of a test set.
class LoadCompTestStory : public LoadSetFilePanel {
    Q_OBJECT
public:
    explicit LoadCompTestStory(QWidget* parent = nullptr);

    void loadTestsByIndex(int index) { loadByIndex(index); }
    void CompTestStoryMenu() { setMenuChosen(); }
    QString testStoryFileName() const { return selectedFilePath(); }
    QString testStorySetName() const { return selectedSetName(); }

    QComboBox* mCompTestStoryMenu;
    QListWidget* mCompTestStoryList;

protected:
    // Called from makeSets, so every initialization builds a new catalog.
    std::unique_ptr<LeafCat> makeSetCatalog() const override;
    std::unique_ptr<LeafCat> makeFileList(const std::string& setName) const override;
};
