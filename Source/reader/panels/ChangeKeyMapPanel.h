#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The sheet in which the user picks a new key for one function of the
// keyboard map: the 41 keys, Shift and Control. A combination another
// function holds is refused inside the sheet, which stays open.
class ChangeKeyMapPanel : public QDialog {
    Q_OBJECT
public:
    explicit ChangeKeyMapPanel(QWidget* parent = nullptr);

    // Shows the slot's function and its current key.
    void initializeWithIndex(int index);

    void OKButton();
    void CancelButton();

private:
    void hideError();

    QLabel* mFunctionName;
    QCheckBox* mShiftButton;
    QCheckBox* mControlButton;
    QListWidget* mKeysView;
    QLabel* mErrorMessageTxt;
    QPushButton* mOKButton;
    QPushButton* mCancelButton;
    int m_index = 0;
};
