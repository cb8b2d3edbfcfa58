#include "admin/panels/ResultsPanels.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/users/ResultsExport.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/users/Classes.h"
#include "foundation/users/UsersUtils.h"

using adminui::displayText;
using adminui::refuse;

// ---------------------------------------------------------------- ExportUserTestResultsPanel

ExportUserTestResultsPanel::ExportUserTestResultsPanel(QWidget* parent)
    : UsersAndClassesPanel(parent, "ExportResultsTitle",
                          {"ResultsSelectedUserRow", "ResultsClassRow", "ResultsAllUsersRow"}, false)
{
    mFilterOptionsButton = adminui::button(this, "ExportFilterButton");
    finishLayout("ExportButton", {mFilterOptionsButton});
    connect(mActionButton, &QPushButton::clicked, this, &ExportUserTestResultsPanel::ExportTestResultsButton);
    connect(mFilterOptionsButton, &QPushButton::clicked, this, &ExportUserTestResultsPanel::FilterOptionsButton);
}

void ExportUserTestResultsPanel::ExportTestResultsButton()
{
    const int row = selectedRow();
    const QStringList chosen = row == 0 ? selectedUser() : row == 1 ? usersOfSelectedClass() : allListedUsers();
    const std::vector<std::string> users = ResultsUsers::macRoman(chosen);
    if (users.empty())
        return refuse(QStringLiteral("NoUsersToExportErr"));

    adminui::FileRequest request;
    request.save = true;
    request.folder = QString::fromStdString(ObjUtils::externalPath() + "Saved");
    request.proposedName = QStringLiteral("Untitled.txt");
    request.suffix = QStringLiteral("txt");
    const QString path = adminui::chooseFile(this, request);
    if (path.isEmpty())
        return;
    const char delimiter = ResultsExport::delimiterForRow(row);
    if (ResultsExport::storedResultCount(users) == 0)
        return refuse(QStringLiteral("NoTestResultsToExportErr"));
    std::string error;
    if (!ResultsExport::write(path.toStdString(), ResultsExport::text(users, delimiter), &error)) {
        LeafError failure = LeafError::fromCode(512);
        if (!error.empty())
            failure.description += QStringLiteral(" (%1)").arg(QString::fromStdString(error));
        LeafAlert::displayNSError(failure);
        return;
    }
    m_bCanceled = false;
    accept();
}

void ExportUserTestResultsPanel::FilterOptionsButton() {}
