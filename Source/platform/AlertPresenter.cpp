/*
 * Shows a request in a modal QMessageBox and turns the pressed button back into its index in the
 * request's list. Callers get their presenter from instance(), which prefers one installed with
 * setInstance() and otherwise uses a static message-box presenter. ScriptedAlerts can take that
 * place and answers from a queue without opening a window.
 */
#include "platform/AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {
class MessageBoxPresenter : public AlertPresenter {
public:
    int present(const AlertRequest& r) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return 0; // no widgets: the default button
        QMessageBox box;
        switch (r.icon) {
        case AlertRequest::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case AlertRequest::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case AlertRequest::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case AlertRequest::Icon::None: break;
        }
        box.setWindowModality(Qt::ApplicationModal);
        box.setText(r.heading.isEmpty() ? r.text : r.heading);
        if (!r.heading.isEmpty())
            box.setInformativeText(r.text);
        // Kept in request order, so a position here is the index returned.
        std::vector<QPushButton*> buttons;
        for (int i = 0; i < r.buttons.size(); ++i) {
            auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons.push_back(box.addButton(r.buttons[i], role));
        }
        // A request without buttons gets OK at index 0, which also keeps front() below valid.
        if (buttons.empty())
            buttons.push_back(box.addButton(QMessageBox::Ok));
        box.setDefaultButton(buttons.front());
        if (r.escapeButton >= 0 && r.escapeButton < int(buttons.size()))
            box.setEscapeButton(buttons[r.escapeButton]);
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return int(i);
        // Reached when the clicked button matches none in the list; the request's value comes back
        // as it stands, so -1 stays -1.
        return r.escapeButton;
    }
};
MessageBoxPresenter g_boxes;
AlertPresenter* g_presenter = nullptr;
} // namespace

AlertPresenter& AlertPresenter::instance() { return g_presenter ? *g_presenter : g_boxes; }
void AlertPresenter::setInstance(AlertPresenter* presenter) { g_presenter = presenter; }

int ScriptedAlerts::present(const AlertRequest& request)
{
    shown.push_back(request);
    if (answers.empty())
        return 0;
    // Answers go front first: {1, 0} gives 1, then 0, then the default 0.
    int a = answers.front();
    answers.erase(answers.begin());
    return a;
}

} // namespace platform
