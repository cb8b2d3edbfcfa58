/*
 * Lets the user bind another key, with optional Shift and Control, to one function of the key map.
 * initializeWithIndex must run before the panel is shown, as it remembers the function's index and
 * sets the controls from the present binding. OKButton refuses a combination that the map reports
 * as a duplicate and keeps the panel open; otherwise it writes the binding to the shared
 * KeyMapping and closes. The list rows follow KeyMapping's own order, and its conversions between
 * row and key value depend on that.
 */
#include "reader/panels/ChangeKeyMapPanel.h"

#include "reader/keys/KeyMapping.h"
#include "platform/StringTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* table, const char* key)
{
    return platform::StringTables::text(QString::fromLatin1(table), QString::fromLatin1(key));
}

} // namespace

ChangeKeyMapPanel::ChangeKeyMapPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName("ChangeKeyMapPanel");
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text("Display", "ChangeKeyTitle"));

    auto* prompt = new QLabel(text("Display", "ChangeKeyPrompt"), this);
    mFunctionName = new QLabel(this);
    mFunctionName->setObjectName("mFunctionName");
    QFont bold = mFunctionName->font();
    bold.setBold(true);
    mFunctionName->setFont(bold);

    mKeysView = new QListWidget(this);
    mKeysView->setObjectName("mKeysView");
    mKeysView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows must not be sorted or filtered, because a row number is passed straight to
    // keyValueFromIndex.
    for (const std::string& name : KeyMapping::descriptionArray())
        mKeysView->addItem(QString::fromStdString(name));
    mKeysView->setMinimumHeight(220);

    mShiftButton = new QCheckBox(text("Display", "ShiftKey"), this);
    mShiftButton->setObjectName("mShiftButton");
    mControlButton = new QCheckBox(text("Display", "ControlKey"), this);
    mControlButton->setObjectName("mControlButton");

    mErrorMessageTxt = new QLabel(this);
    mErrorMessageTxt->setObjectName("mErrorMessageTxt");
    mErrorMessageTxt->setWordWrap(true);
    mErrorMessageTxt->setStyleSheet(QStringLiteral("color: #c0392b;"));
    // The message's room is kept while it is hidden, so the sheet does not jump.
    mErrorMessageTxt->setText(text("Error", "DuplicateKey"));
    // The text is set before the label is first hidden, so the space kept is that of the real
    // message.
    QSizePolicy keep = mErrorMessageTxt->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    mErrorMessageTxt->setSizePolicy(keep);

    mOKButton = new QPushButton(text("Error", "OK"), this);
    mOKButton->setObjectName("mOKButton");
    mOKButton->setDefault(true);
    mCancelButton = new QPushButton(text("Error", "Cancel"), this);
    mCancelButton->setObjectName("mCancelButton");

    auto* modifiers = new QHBoxLayout;
    modifiers->addWidget(mShiftButton);
    modifiers->addWidget(mControlButton);
    modifiers->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mOKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(mFunctionName);
    layout->addWidget(mKeysView);
    layout->addLayout(modifiers);
    layout->addWidget(mErrorMessageTxt);
    layout->addLayout(buttons);

    connect(mShiftButton, &QCheckBox::clicked, this, &ChangeKeyMapPanel::hideError);
    connect(mControlButton, &QCheckBox::clicked, this, &ChangeKeyMapPanel::hideError);
    // This signal also comes when code changes the selection, so setCurrentRow in
    // initializeWithIndex can update the OK button too.
    connect(mKeysView, &QListWidget::itemSelectionChanged, this, [this] {
        hideError();
        // OK needs a key: with no row chosen there is nothing to bind.
        mOKButton->setEnabled(!mKeysView->selectedItems().isEmpty());
    });
    connect(mOKButton, &QPushButton::clicked, this, &ChangeKeyMapPanel::OKButton);
    connect(mCancelButton, &QPushButton::clicked, this, &ChangeKeyMapPanel::CancelButton);
    // Hidden explicitly, so showing the dialog does not bring the message up with the other
    // widgets.
    hideError();
}

void ChangeKeyMapPanel::hideError() { mErrorMessageTxt->hide(); }

void ChangeKeyMapPanel::initializeWithIndex(int index)
{
    // Kept for OKButton, which checks and writes the binding at this index.
    m_index = index;
    hideError();
    const platform::PlistValue binding = KeyMapping::instance().dictAtIndex(index);
    const platform::PlistValue* name = binding.find("KeyName");
    // A binding without a KeyName entry falls back to the function name for the index.
    mFunctionName->setText(QString::fromStdString(name ? name->toString() : KeyMapping::functionByIndex(index)));
    const platform::PlistValue* control = binding.find("control");
    const platform::PlistValue* shift = binding.find("shift");
    // A missing modifier entry counts as not pressed.
    mControlButton->setChecked(control && control->toBool());
    mShiftButton->setChecked(shift && shift->toBool());
    const platform::PlistValue* value = binding.find("value");
    // A binding without a value entry is looked up as key value 0.
    const int row = KeyMapping::indexFromKeyValue(value ? int(value->toInt()) : 0);
    mKeysView->setCurrentRow(row);
    mKeysView->scrollToItem(mKeysView->item(row));
}

void ChangeKeyMapPanel::OKButton()
{
    const int row = mKeysView->currentRow();
    // Both tests are needed: the current row can outlast a cleared selection, and OK must not bind
    // a key that is no longer highlighted.
    if (row < 0 || mKeysView->selectedItems().isEmpty())
        return;
    // The reverse of the lookup in initializeWithIndex, turning the chosen row back into a key
    // value.
    const auto key = uint16_t(KeyMapping::keyValueFromIndex(row));
    const bool shift = mShiftButton->isChecked();
    const bool control = mControlButton->isChecked();
    KeyMapping& map = KeyMapping::instance();
    // Checked before anything is written, so a refused combination leaves the map as it was. The
    // message stays until the user picks another key or clicks a modifier, either of which calls
    // hideError.
    if (map.isDuplicateAtIndexWithKeyAndShiftAndControl(m_index, key, shift, control)) {
        QApplication::beep();
        mErrorMessageTxt->setText(text("Error", "DuplicateKey"));
        mErrorMessageTxt->show();
        return;
    }
    map.setKeyShiftKeyControlKeyAtIndex(key, shift, control, m_index);
    accept();
}

// Nothing has to be undone, since the map is changed only in OKButton.
void ChangeKeyMapPanel::CancelButton() { reject(); }
