#pragma once
#include <QStringList>
#include <memory>

#include "admin/panels/AdminPanel.h"

class QButtonGroup;
class QPushButton;

// Writes the results of the selected user, of the users of the selected
// class or of everyone into a delimited text file (ResultsExport), filtered
// by the logged-on user's export filter. The administrator is not listed.
class ExportUserTestResultsPanel : public UsersAndClassesPanel {
    Q_OBJECT
public:
    explicit ExportUserTestResultsPanel(QWidget* parent = nullptr);

    void ExportTestResultsButton();
    void FilterOptionsButton();

    QButtonGroup*& mExportTypeRadioButton = mRadioButton;
    QPushButton* mFilterOptionsButton;
};
