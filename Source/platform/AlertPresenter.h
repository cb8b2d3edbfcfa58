#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// What an alert shows: a text, its buttons (the first is the default) and an icon.
struct AlertRequest {
    enum class Icon { Warning, Information, Critical, None };
    QString heading;
    QString text;
    QStringList buttons;
    Icon icon = Icon::Information;
    int escapeButton = 0; // index that Escape or the close box presses
};

// Shows alerts modally and returns the index of the button pressed. The program
// uses QMessageBox; tests install a ScriptedAlerts.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual int present(const AlertRequest& request) = 0;

    static AlertPresenter& instance();
    // Not owned; nullptr restores the message-box presenter.
    static void setInstance(AlertPresenter* presenter);
};

// Answers alerts from a queue (the default button when the queue is empty) and
// records every alert shown.
class ScriptedAlerts : public AlertPresenter {
public:
    std::vector<AlertRequest> shown;
    std::vector<int> answers;
    int present(const AlertRequest& request) override;
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};

} // namespace platform
