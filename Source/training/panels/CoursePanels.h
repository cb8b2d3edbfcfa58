#pragma once
#include <QDialog>
#include <memory>
#include <string>

class Course;
class CourseSet;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The course choice of the wizard's Course Mode: a course set from the
// pop-up and a course of it from the list, opened on the last ones chosen.
class SelectCoursePanel : public QDialog {
    Q_OBJECT
public:
    explicit SelectCoursePanel(QWidget* parent = nullptr);
    ~SelectCoursePanel() override;

    void initialize();
    // YES when OK ended the panel.
    bool result() const { return m_bResult; }
    // Mac Roman; "" when there is no set or no course chosen.
    std::string courseSetName() const;
    std::string courseName() const;

    void CourseSetMenu();
    void OKButton();
    void CancelButton();
    void reject() override { CancelButton(); }

    QComboBox* mCourseSetMenu = nullptr;
    QListWidget* mCourseTableView = nullptr;
    QPushButton* mOKButton = nullptr;

private:
    void loadCourseByIndex(int index);

    std::unique_ptr<Course> m_pCourseList;
    std::unique_ptr<CourseSet> m_pCourseSetList;
    bool m_bResult = false;
};

// The text of a reading-tips activity, in the administrator's display font,
// until Done.
class ReadingTipsPanel : public QDialog {
    Q_OBJECT
public:
    explicit ReadingTipsPanel(QWidget* parent = nullptr);
    ~ReadingTipsPanel() override;

    // Mac Roman, NUL-terminated; the caller keeps it.
    void initializeWithBuffer(const char* text);
    void DoneButton() { accept(); }
    void reject() override { DoneButton(); }

    QPlainTextEdit* mTextView = nullptr;
    QPushButton* mDoneButton = nullptr;
};
