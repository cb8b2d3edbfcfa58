#pragma once
#include <QPointer>
#include <QString>
#include <string>

#include "admin/panels/AdminPanel.h"

class LeafCat;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The name dialogs of every operation on a content set. Each is given the
// kind of set as a word ("Comprehension Test", "Custom Options", "Drill
// Text", "Drill"; for game texts the game's name) and, where a choice is
// made, the caller's catalog, which it uses until it is ordered out. An
// initialize... call fills the dialog and reads it as cancelled; OK closes
// it only for a name that passes its checks (SetNameRules), each refusal an
// "Error"-table message after which the dialog stays open with the input.
class SetNamePanel : public AdminPanel {
    Q_OBJECT
public:
    explicit SetNamePanel(QWidget* parent);
    void CancelButton() { reject(); }

    QLabel* mDescriptionText;
    QLabel* mSetText;
    QPushButton* mOKButton;
    QPushButton* mCancelButton;

protected:
    // OK passed its checks.
    void acceptName();
    // The button row with OK and Cancel, OK sending ok.
    void finishLayout(QWidget* field, QWidget* second = nullptr, QLabel* secondLabel = nullptr);
    void fillMenu(QComboBox* menu, const LeafCat* list);
};

class CreateSetPanel : public SetNamePanel {
    Q_OBJECT
public:
    explicit CreateSetPanel(QWidget* parent = nullptr);
    void initializeName(const QString& kind);
    void OKButton();
    // The typed name; empty when cancelled.
    QString setName() const;

    QLineEdit* mSetNameEdit;
};

class DuplicateSetPanel : public SetNamePanel {
    Q_OBJECT
public:
    explicit DuplicateSetPanel(QWidget* parent = nullptr);
    void initializeListAndName(const LeafCat* list, const QString& kind);
    void OKButton();
    QString fromSetName() const;
    QString toSetName() const;

    QLabel* mNewSetText;
    QComboBox* mSetNameMenu;
    QLineEdit* mNewSetNameEdit;

private:
    const LeafCat* m_pList = nullptr;
    QString m_pDeleteSetType;
};

class DeleteSetPanel : public SetNamePanel {
    Q_OBJECT
public:
    explicit DeleteSetPanel(QWidget* parent = nullptr);
    void initializeListAndNameIsSet(const LeafCat* list, const QString& kind, bool isSet);
    void OKButton();
    QString setName() const;

    QComboBox* mSetNameMenu;

private:
    bool m_bSet = true;
    const LeafCat* m_pList = nullptr;
    QString m_pDeleteSetType;
};

class ImportSetPanel : public SetNamePanel {
    Q_OBJECT
public:
    explicit ImportSetPanel(QWidget* parent = nullptr);
    void initializeWithNameIsSet(const QString& kind, const QString& proposedName, bool isSet);
    void OKButton();
    QString setName() const;

    QLineEdit* mSetNameEdit;

private:
    bool m_bSet = true;
};

class ExportSetPanel : public SetNamePanel {
    Q_OBJECT
public:
    explicit ExportSetPanel(QWidget* parent = nullptr);
    void initializeListAndNameIsSet(const LeafCat* list, const QString& kind, bool isSet);
    // Asks where the export goes, then checks the place.
    void OKButton();
    // The save chooser for the set's export file; empty when cancelled.
    QString saveExportFile(const QString& setName);
    QString setName() const;
    // The chosen export path; empty until one was accepted.
    QString fileName() const { return m_ExportName; }

    QComboBox* mSetNameMenu;

private:
    const LeafCat* m_pList = nullptr;
    QString m_ExportName;
};

// The creation of a new comprehension-test or drill-text set in one call,
// for the new-set buttons of the editors' save panels.
class LeafPanels {
public:
    static LeafPanels& instance();
    // The name of the set created; empty when cancelled or not created.
    QString createNewDrillTextSet(QWidget* parent = nullptr);
    QString createNewCompTestSet(QWidget* parent = nullptr);

    // Made at first use (a child of the first parent given), reused after.
    QPointer<CreateSetPanel> mCreateNewSetPanel;

private:
    LeafPanels() = default;
    template <class Catalog>
    QString createNewSet(QWidget* parent, const char* kind, const char* takenKey, bool (*create)(const std::string&));
};
