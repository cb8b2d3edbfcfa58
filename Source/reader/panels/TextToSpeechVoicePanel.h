#pragma once
#include <QDialog>

class QComboBox;

// Modal panel for the speech voice: one menu item per installed voice. OK
// makes the chosen voice the channel's and stores it in the preferences
// "VoiceCreator" and "VoiceID". The caller sends initialize, then runs it.
class TextToSpeechVoicePanel : public QDialog {
    Q_OBJECT
public:
    explicit TextToSpeechVoicePanel(QWidget* parent = nullptr);

    // Lists the voices and selects the stored one (else the first).
    void initialize();
    bool canceled() const { return m_canceled; }

    // Selects the default voice; nothing is applied until OK.
    void ResetButton();
    // Selects the first voice with both values; without one the selection stays.
    void setVoiceCreatorAndID(int creator, int voiceID);
    void OKButton();
    void CancelButton();

    QComboBox* mSetNameMenu;

private:
    bool m_canceled = true;
};
