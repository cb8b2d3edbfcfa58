/*
 * Builds two modal dialogs, one to pick a course set and a course, the other to show a read-only
 * text. SelectCoursePanel is filled by initialize, which has to run before each use: it loads the
 * sets, selects the remembered one and calls loadCourseByIndex, as a new choice in the menu does
 * too. The chosen names are later looked up in the same lists by row, so widgets and lists must
 * stay in step. ReadingTipsPanel takes its text through initializeWithBuffer, and closing it in
 * any way counts as Done.
 */
#include "training/panels/CoursePanels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/ObjUtils.h"
#include "foundation/stores/Course.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

// Both places that take a set name cut it to this length, so courseSetName returns the very name
// the courses were loaded with. Mac Roman uses one byte per character, so a cut cannot split one.
constexpr size_t kSetNameLimit = 254;

} // namespace

// ---------------------------------------------------------------- SelectCoursePanel

SelectCoursePanel::SelectCoursePanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(text("SelectCourseTitle"));
    mCourseSetMenu = new QComboBox(this);
    mCourseSetMenu->setObjectName(QStringLiteral("mCourseSetMenu"));
    mCourseTableView = new QListWidget(this);
    mCourseTableView->setObjectName(QStringLiteral("mCourseTableView"));
    mOKButton = new QPushButton(text("SelectCourseOK"), this);
    auto* cancel = new QPushButton(text("SelectCourseCancel"), this);
    mOKButton->setDefault(true);

    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(text("SelectCourseSet"), this));
    setRow->addWidget(mCourseSetMenu, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(mOKButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(text("SelectCourseIntro"), this));
    column->addLayout(setRow);
    column->addWidget(new QLabel(text("SelectCourseList"), this));
    column->addWidget(mCourseTableView, 1);
    column->addLayout(buttons);
    resize(420, 380);

    // activated reports only the user's own choice, not setCurrentIndex, so initialize can select
    // a set without loading its courses twice.
    connect(mCourseSetMenu, &QComboBox::activated, this, [this] { CourseSetMenu(); });
    connect(mCourseTableView, &QListWidget::itemDoubleClicked, this, [this] { OKButton(); });
    connect(mOKButton, &QPushButton::clicked, this, &SelectCoursePanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &SelectCoursePanel::CancelButton);
}

SelectCoursePanel::~SelectCoursePanel() = default;

void SelectCoursePanel::initialize()
{
    // The panel is reused, so an OK from an earlier showing must not carry over.
    m_bResult = false;
    m_pCourseSetList = std::make_unique<CourseSet>();
    mCourseSetMenu->clear();
    for (int i = 0; i < m_pCourseSetList->count(); ++i)
        mCourseSetMenu->addItem(m_pCourseSetList->getStringAtIndex(i));
    // A remembered set that is no longer in the list gives a negative index and falls back to the
    // first one.
    int set = m_pCourseSetList->indexOfEqualString(CurrentPrefs::instance().stringValue("LastCourseSet"));
    if (set < 0)
        set = 0;
    if (m_pCourseSetList->count() > 0) {
        mCourseSetMenu->setCurrentIndex(set);
        loadCourseByIndex(set);
    } else {
        // With no sets the old course list goes together with its rows, so nothing of an earlier
        // showing can be returned by courseName.
        m_pCourseList.reset();
        mCourseTableView->clear();
    }
}

void SelectCoursePanel::loadCourseByIndex(int index)
{
    m_pCourseList.reset();
    mCourseTableView->clear();
    std::string name = m_pCourseSetList ? m_pCourseSetList->macRomanAtIndex(index) : std::string();
    if (name.size() > kSetNameLimit)
        name.resize(kSetNameLimit);
    m_pCourseList = std::make_unique<Course>();
    m_pCourseList->initFromSetName(name);
    for (int i = 0; i < m_pCourseList->count(); ++i)
        mCourseTableView->addItem(m_pCourseList->getCourseTitleAtIndex(i));
    int course = m_pCourseList->indexOfEqualString(CurrentPrefs::instance().stringValue("LastCourse"));
    // The remembered course is looked up by title in whichever set is loaded; if the set has no
    // such title, its first course is taken.
    if (course < 0)
        course = 0;
    // An empty list fails this test even for row 0, and then no row is selected.
    if (course < mCourseTableView->count()) {
        mCourseTableView->setCurrentRow(course);
        mCourseTableView->scrollToItem(mCourseTableView->item(course));
    }
}

void SelectCoursePanel::CourseSetMenu() { loadCourseByIndex(mCourseSetMenu->currentIndex()); }

std::string SelectCoursePanel::courseSetName() const
{
    if (!m_pCourseSetList || mCourseSetMenu->currentIndex() < 0)
        return {};
    std::string name = m_pCourseSetList->macRomanAtIndex(mCourseSetMenu->currentIndex());
    if (name.size() > kSetNameLimit)
        name.resize(kSetNameLimit);
    return name;
}

std::string SelectCoursePanel::courseName() const
{
    // currentRow is -1 when nothing is selected. The index is passed on as it is, and a null title
    // becomes an empty string.
    const char* title = m_pCourseList ? m_pCourseList->getCourseTitleCStringAtIndex(mCourseTableView->currentRow())
                                      : nullptr;
    return title ? std::string(title) : std::string();
}

// The choice is not written to the preferences here; LastCourseSet and LastCourse are only read in
// this class.
void SelectCoursePanel::OKButton()
{
    m_bResult = true;
    accept();
}

void SelectCoursePanel::CancelButton()
{
    m_bResult = false;
    // The base class has to be named: this class's own reject calls CancelButton, so a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// ---------------------------------------------------------------- ReadingTipsPanel

ReadingTipsPanel::ReadingTipsPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(text("ReadingTipsTitle"));
    mTextView = new QPlainTextEdit(this);
    mTextView->setObjectName(QStringLiteral("mTextView"));
    mTextView->setReadOnly(true);
    mDoneButton = new QPushButton(text("ReadingTipsDone"), this);
    mDoneButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mDoneButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mTextView, 1);
    column->addLayout(buttons);
    resize(560, 440);
    connect(mDoneButton, &QPushButton::clicked, this, &ReadingTipsPanel::DoneButton);
}

ReadingTipsPanel::~ReadingTipsPanel() = default;

void ReadingTipsPanel::initializeWithBuffer(const char* buffer)
{
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    mTextView->setFont(ObjUtils::fontWithNameSize(misc.fontName, misc.fontSize));
    // A null buffer is shown as an empty text.
    QString s = platform::MacRoman::toQString(std::string_view(buffer ? buffer : ""));
    // The pairs must go first. If single returns were replaced before them, each "\r\n" would end
    // up as two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    mTextView->setPlainText(s);
    mTextView->moveCursor(QTextCursor::Start);
}
