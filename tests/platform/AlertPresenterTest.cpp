/*
 * Checks both ways of answering an alert: ScriptedAlerts takes answers from a queue, and the
 * built-in presenter shows a real QMessageBox. The presenter in use is shared by the whole
 * program, so each test sets it first, with nullptr bringing back the built-in one. For a real box
 * the reaction is queued before present() is called, because present() returns only once the box
 * is answered.
 */
#include "platform/AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using platform::AlertPresenter;
using platform::AlertRequest;
using platform::ScriptedAlerts;

namespace {

// Button numbers are positions in the list, counted from 0. Unless told otherwise, Escape stands
// for the first button.
AlertRequest request(const QString& text, QStringList buttons, int escape = 0)
{
    AlertRequest r;
    r.text = text;
    r.buttons = std::move(buttons);
    r.escapeButton = escape;
    return r;
}

TEST(ScriptedAlerts, AnswersFromItsQueueThenTheDefaultAndRecordsEveryAlert)
{
    ScriptedAlerts alerts;
    alerts.answers = {1, 2};
    AlertPresenter::setInstance(&alerts);
    auto& presenter = AlertPresenter::instance();
    EXPECT_EQ(presenter.present(request("Save changes?", {"Yes", "No", "Cancel"})), 1);
    EXPECT_EQ(presenter.present(request("Replace it?", {"Replace", "Don't Replace", "Replace All"})), 2);
    EXPECT_EQ(presenter.present(request("Done.", {"OK"})), 0); // queue empty: the default button
    // Put back before the checks, since a failing ASSERT leaves the test at once and the shared
    // pointer would outlive the local `alerts`.
    AlertPresenter::setInstance(nullptr);

    ASSERT_EQ(alerts.shown.size(), 3u);
    EXPECT_EQ(alerts.shown[0].text, "Save changes?");
    EXPECT_EQ(alerts.shown[1].buttons.at(2), "Replace All");
    EXPECT_EQ(alerts.lastText(), "Done.");
    EXPECT_TRUE(alerts.answers.empty());
    EXPECT_NE(&AlertPresenter::instance(), &alerts);
}

// Runs `act` on the message box once it is up.
void whenShown(std::function<void(QMessageBox&)> act)
{
    // A zero timer fires only when an event loop runs, here the one inside present().
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

void click(QMessageBox& box, const QString& title)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text() == title) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << title.toStdString();
    // Closes the box so that a missing title fails the test and does not leave present() waiting.
    box.reject();
}

TEST(MessageBoxPresenter, ReturnsTheIndexOfTheButtonPressed)
{
    AlertPresenter::setInstance(nullptr);
    auto& boxes = AlertPresenter::instance();
    const QStringList titles = {"Yes", "No", "Cancel"};
    for (int i = 0; i < titles.size(); ++i) {
        QString text;
        whenShown([&, i](QMessageBox& box) {
            text = box.text();
            click(box, titles[i]);
        });
        EXPECT_EQ(boxes.present(request("Keep going?", titles, 2)), i);
        EXPECT_EQ(text, "Keep going?");
    }
}

TEST(MessageBoxPresenter, EscapePressesTheEscapeButton)
{
    AlertPresenter::setInstance(nullptr);
    whenShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(AlertPresenter::instance().present(request("Replace?", {"Replace", "Don't", "All"}, 1)), 1);

    // Return takes the first button, even though Escape is tied to the second.
    whenShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(AlertPresenter::instance().present(request("Replace?", {"Replace", "Don't", "All"}, 1)), 0);
}

} // namespace
