#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <memory>
#include <string>

#include "admin/panels/AdminPanel.h"

class LeafCat;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSyntaxHighlighter;
class ReadabilityStatisticsPanel;

// The text view of the content editors: plain text in the editors' font,
// misspelled words underlined (SpellChecker, en_US), and their suggestions
// first in the context menu. setText shows a text without reporting it as an
// edit; every edit of the user's emits edited.
class EditorTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EditorTextView(QWidget* parent);
    void setText(const QString& text);
    // The text as typed, lines ended by line feeds. (toPlainText turns
    // non-breaking spaces into blanks, which a save must not.)
    QString text() const;
    // NO: no underlines (the game texts' quotes and number lines).
    void setSpelling(bool on);
    bool isEmpty() const { return document()->isEmpty(); }

signals:
    void edited();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QSyntaxHighlighter* m_spelling;
    bool m_loading = false;
};

// The save dialog of an editor: a pop-up of the content sets, the chosen
// set's items and the name to save under, with a button that creates a set.
// OK refuses a built-in set ("ReadOnlySet"), an empty name ("BlankName") and
// a name that cannot name a file ("InvalidSetName"), staying open.
class SetItemSavePanel : public AdminPanel {
    Q_OBJECT
public:
    // Fills the pop-up, selects the set (the first when it is not there), lists
    // its items and shows the name (or, without one, the first item's).
    ~SetItemSavePanel() override;
    void initializeSetNameAndTextFileName(const QString& setName, const QString& itemName);
    // Lists the items of the set of that name (the first set when none is),
    // selecting the item's row (row 0 when it is not listed).
    void loadBySetNameAndFileName(const QString& setName, const QString& itemName);
    void SetMenu();
    void OKButton();
    void CancelButton();
    void CreateNewSetButton();

    bool result() const { return m_bResult; }
    // The name typed and the set chosen.
    QString itemFileName() const;
    QString itemSetName() const;

    QComboBox* mSetMenu;
    adminui::NameTable* mItemList;
    QLineEdit* mItemEdit;

protected:
    SetItemSavePanel(QWidget* parent, const QString& title, const QString& setLabel, const QString& nameLabel);
    virtual std::unique_ptr<LeafCat> makeSets() const = 0;
    virtual std::unique_ptr<LeafCat> makeItems(const std::string& setName) const = 0;
    // Asks for a new set and creates it; its name, empty when none was made.
    virtual QString createNewSet() = 0;

private:
    std::unique_ptr<LeafCat> m_sets;
    std::unique_ptr<LeafCat> m_items;
    bool m_bResult = false;
};

// Removes one item of a content set after a question; a built-in set is
// refused ("ReadOnlySet"). The remove button is enabled while the set shown
// has items.
class SetItemRemovePanel : public AdminPanel {
    Q_OBJECT
public:
    ~SetItemRemovePanel() override;
    // The sets read afresh, the first set's items listed.
    void initialize();
    void loadByIndex(int index);
    void SetMenu();
    void RemoveButton();
    void DoneButton() { accept(); }

    QComboBox* mSetMenu;
    adminui::NameTable* mItemList;
    QPushButton* mRemoveButton;

protected:
    SetItemRemovePanel(QWidget* parent, const QString& title, const QString& setLabel);
    virtual std::unique_ptr<LeafCat> makeSets() const = 0;
    virtual std::unique_ptr<LeafCat> makeItems(const std::string& setName) const = 0;
    virtual void removeItem(const std::string& setName, int row, const LeafCat& items) = 0;

private:
    std::unique_ptr<LeafCat> m_sets;
    std::unique_ptr<LeafCat> m_items;
};

namespace adminui {

// The editors' Yes/No/Cancel question "SaveChanges": 1 Yes, 2 No, 3 Cancel.
int askSaveChanges();
// "ChangesNotSaved": a write failed and the edits stay in the editor.
void tellNotSaved();
// "CharactersNotStored": the text held characters with no Mac Roman form.
void tellCharactersReplaced();
// The readability statistics of the view's text, or "NoText" for none.
void showReadability(ReadabilityStatisticsPanel& panel, const EditorTextView& view);
// The name of a store's file path without its folder and suffix.
QString fileStem(const QString& path);

} // namespace adminui
