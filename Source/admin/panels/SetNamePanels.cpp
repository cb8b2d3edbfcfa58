#include "admin/panels/SetNamePanels.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/sets/SetNameRules.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillTextSets.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/TestSets.h"
#include "platform/MacRoman.h"

using adminui::displayText;
using adminui::format;
using adminui::refuse;

namespace {

QString kindText(const char* text, const QString& kind) { return format(QString::fromLatin1(text), {kind}); }

} // namespace

// ---------------------------------------------------------------- SetNamePanel

SetNamePanel::SetNamePanel(QWidget* parent) : AdminPanel(parent)
{
    mDescriptionText = new QLabel(this);
    mDescriptionText->setWordWrap(true);
    mSetText = new QLabel(this);
    mOKButton = nullptr;
    mCancelButton = nullptr;
}

void SetNamePanel::acceptName()
{
    m_bCanceled = false;
    accept();
}

void SetNamePanel::finishLayout(QWidget* field, QWidget* second, QLabel* secondLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mDescriptionText);
    layout->addSpacing(6);
    layout->addWidget(mSetText);
    layout->addWidget(field);
    mSetText->setBuddy(field);
    if (second) {
        layout->addSpacing(4);
        layout->addWidget(secondLabel);
        layout->addWidget(second);
        secondLabel->setBuddy(second);
    }
    layout->addSpacing(8);
    layout->addLayout(okCancelButtons(this, &mOKButton, &mCancelButton));
    connect(mCancelButton, &QPushButton::clicked, this, &SetNamePanel::CancelButton);
    setMinimumWidth(380);
}

void SetNamePanel::fillMenu(QComboBox* menu, const LeafCat* list)
{
    menu->clear();
    for (int i = 0; list && i < list->count(); ++i)
        menu->addItem(list->getStringAtIndex(i));
}

// ---------------------------------------------------------------- CreateSetPanel

CreateSetPanel::CreateSetPanel(QWidget* parent) : SetNamePanel(parent)
{
    mSetNameEdit = new QLineEdit(this);
    finishLayout(mSetNameEdit);
    connect(mOKButton, &QPushButton::clicked, this, &CreateSetPanel::OKButton);
}

void CreateSetPanel::initializeName(const QString& kind)
{
    m_bCanceled = true;
    mSetNameEdit->clear();
    setWindowTitle(kindText("Create %@ Set", kind));
    mDescriptionText->setText(kindText("Enter new %@ set name.", kind));
    mSetText->setText(kindText("New %@ set name:", kind));
    mSetNameEdit->setFocus();
}

void CreateSetPanel::OKButton()
{
    const QString refusal = SetNameRules::createRefusal(mSetNameEdit->text());
    if (!refusal.isEmpty()) {
        refuse(refusal);
        mSetNameEdit->setFocus();
        return;
    }
    acceptName();
}

QString CreateSetPanel::setName() const { return m_bCanceled ? QString() : mSetNameEdit->text(); }

// ---------------------------------------------------------------- DuplicateSetPanel

DuplicateSetPanel::DuplicateSetPanel(QWidget* parent) : SetNamePanel(parent)
{
    mNewSetText = new QLabel(this);
    mSetNameMenu = new QComboBox(this);
    mNewSetNameEdit = new QLineEdit(this);
    finishLayout(mSetNameMenu, mNewSetNameEdit, mNewSetText);
    connect(mOKButton, &QPushButton::clicked, this, &DuplicateSetPanel::OKButton);
}

void DuplicateSetPanel::initializeListAndName(const LeafCat* list, const QString& kind)
{
    m_bCanceled = true;
    mNewSetNameEdit->clear();
    setWindowTitle(kindText("Duplicate %@ Set", kind));
    mDescriptionText->setText(
        kindText("Select %@ set that you want to duplicate and provide a name for the new set.", kind));
    mSetText->setText(kindText("%@ set that will be duplicated:", kind));
    mNewSetText->setText(kindText("New %@ set name:", kind));
    fillMenu(mSetNameMenu, list);
    m_pList = list;
    m_pDeleteSetType = kind;
    mNewSetNameEdit->setFocus();
}

void DuplicateSetPanel::OKButton()
{
    const LeafCat none;
    const QString refusal = SetNameRules::duplicateRefusal(mNewSetNameEdit->text(), m_pList ? *m_pList : none);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        mNewSetNameEdit->setFocus();
        return;
    }
    // Nothing to duplicate from.
    if (fromSetName().isEmpty())
        return;
    acceptName();
}

QString DuplicateSetPanel::fromSetName() const
{
    return m_pList ? m_pList->getStringAtIndex(mSetNameMenu->currentIndex()) : QString();
}

QString DuplicateSetPanel::toSetName() const { return m_bCanceled ? QString() : mNewSetNameEdit->text(); }

// ---------------------------------------------------------------- DeleteSetPanel

DeleteSetPanel::DeleteSetPanel(QWidget* parent) : SetNamePanel(parent)
{
    mSetNameMenu = new QComboBox(this);
    finishLayout(mSetNameMenu);
    connect(mOKButton, &QPushButton::clicked, this, &DeleteSetPanel::OKButton);
}

void DeleteSetPanel::initializeListAndNameIsSet(const LeafCat* list, const QString& kind, bool isSet)
{
    m_bCanceled = true;
    m_bSet = isSet;
    fillMenu(mSetNameMenu, list);
    m_pList = list;
    m_pDeleteSetType = kind;
    if (isSet) {
        setWindowTitle(format(displayText("RemoveTheSet"), {kind}));
        mDescriptionText->setText(format(displayText("SelectSetToRemove"), {kind}));
        mSetText->setText(format(displayText("SetThatWillBeRemoved"), {kind}));
    } else {
        setWindowTitle(format(displayText("RemoveGameText"), {QString()}));
        mDescriptionText->setText(format(displayText("RemoveTheGameText"), {kind}));
        mSetText->setText(format(displayText("SelectGameTextToBeRemoved"), {QString()}));
    }
    mSetNameMenu->setFocus();
}

void DeleteSetPanel::OKButton()
{
    const QString name = m_pList ? m_pList->getStringAtIndex(mSetNameMenu->currentIndex()) : QString();
    if (name.isEmpty())
        return; // nothing to remove
    const QString refusal = SetNameRules::removeRefusal(name, m_bSet);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    const bool yes = m_bSet ? adminui::askYesNo("Display", "RemoveSetProceed", {name, m_pDeleteSetType})
                            : adminui::askYesNo("Display", "RemoveGameTextProceed", {name});
    if (yes)
        acceptName();
}

QString DeleteSetPanel::setName() const
{
    return m_bCanceled || !m_pList ? QString() : m_pList->getStringAtIndex(mSetNameMenu->currentIndex());
}

// ---------------------------------------------------------------- ImportSetPanel

ImportSetPanel::ImportSetPanel(QWidget* parent) : SetNamePanel(parent)
{
    mSetNameEdit = new QLineEdit(this);
    finishLayout(mSetNameEdit);
    connect(mOKButton, &QPushButton::clicked, this, &ImportSetPanel::OKButton);
}

void ImportSetPanel::initializeWithNameIsSet(const QString& kind, const QString& proposedName, bool isSet)
{
    m_bCanceled = true;
    m_bSet = isSet;
    mSetNameEdit->setText(proposedName);
    if (isSet) {
        setWindowTitle(kindText("Import %@ Set", kind));
        mDescriptionText->setText(kindText("Provide name for %@ set.", kind));
        mSetText->setText(kindText("%@ set name:", kind));
    } else {
        setWindowTitle(QStringLiteral("Import Game Text"));
        mDescriptionText->setText(kindText("Import %@ Game Text", kind));
        mSetText->setText(QStringLiteral("Specify new Game Text name:"));
    }
    mSetNameEdit->setFocus();
}

void ImportSetPanel::OKButton()
{
    const QString refusal = SetNameRules::importRefusal(mSetNameEdit->text(), m_bSet);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        mSetNameEdit->setFocus();
        return;
    }
    acceptName();
}

QString ImportSetPanel::setName() const { return m_bCanceled ? QString() : mSetNameEdit->text(); }

// ---------------------------------------------------------------- ExportSetPanel

ExportSetPanel::ExportSetPanel(QWidget* parent) : SetNamePanel(parent)
{
    mSetNameMenu = new QComboBox(this);
    finishLayout(mSetNameMenu);
    connect(mOKButton, &QPushButton::clicked, this, &ExportSetPanel::OKButton);
}

void ExportSetPanel::initializeListAndNameIsSet(const LeafCat* list, const QString& kind, bool isSet)
{
    m_bCanceled = true;
    m_ExportName.clear();
    fillMenu(mSetNameMenu, list);
    m_pList = list;
    if (isSet) {
        setWindowTitle(kindText("Export %@ Set", kind));
        mDescriptionText->setText(kindText("Select %@ set that you want to export", kind));
        mSetText->setText(kindText("%@ set that will be exported:", kind));
    } else {
        setWindowTitle(QStringLiteral("Export Game Text"));
        mDescriptionText->setText(kindText("Export %@ Game Text", kind));
        mSetText->setText(kindText("Game Text to be export: %@", kind));
    }
    mSetNameMenu->setFocus();
}

QString ExportSetPanel::saveExportFile(const QString& name)
{
    adminui::FileRequest request;
    request.save = true;
    request.folder = QString::fromStdString(ObjUtils::externalPath() + "ImportExport");
    request.proposedName = name + QStringLiteral(".exp");
    request.suffix = QStringLiteral("exp");
    return adminui::chooseFile(this, request);
}

void ExportSetPanel::OKButton()
{
    const QString name = setName();
    if (name.isEmpty())
        return; // nothing to export
    const QString path = saveExportFile(name);
    if (path.isEmpty())
        return; // the chooser was cancelled: choose again or cancel here
    if (!SetNameRules::exportPathAllowed(path)) {
        refuse(QStringLiteral("InvalidExport"), 0);
        return;
    }
    // Only an accepted place reads as not cancelled: Escape or the close box
    // at any other moment is Cancel.
    m_ExportName = path;
    acceptName();
}

QString ExportSetPanel::setName() const
{
    return m_pList ? m_pList->getStringAtIndex(mSetNameMenu->currentIndex()) : QString();
}

// ---------------------------------------------------------------- LeafPanels

LeafPanels& LeafPanels::instance()
{
    static LeafPanels panels;
    return panels;
}

template <class Catalog>
QString LeafPanels::createNewSet(QWidget* parent, const char* kind, const char* takenKey,
                                 bool (*create)(const std::string&))
{
    if (!mCreateNewSetPanel)
        mCreateNewSetPanel = new CreateSetPanel(parent);
    CreateSetPanel& panel = *mCreateNewSetPanel;
    const Catalog catalog;
    panel.initializeName(QString::fromLatin1(kind));
    QString created;
    while (panel.exec() == QDialog::Accepted && !panel.canceled()) {
        const QString name = panel.setName();
        if (catalog.isDuplicate(name)) {
            refuse(QString::fromLatin1(takenKey));
            continue; // the dialog again, as the user left it
        }
        std::string mac;
        if (SetNameRules::validSetName(name, &mac) && create(mac))
            created = name;
        else
            refuse(QStringLiteral("SetNotCreated"), 2);
        break;
    }
    panel.hide();
    return created;
}

QString LeafPanels::createNewDrillTextSet(QWidget* parent)
{
    return createNewSet<DrillTextSets>(parent, "Drill Text", "DuplicateDrillTextSet", &DrillFiles::createDrillSet);
}

QString LeafPanels::createNewCompTestSet(QWidget* parent)
{
    return createNewSet<TestSets>(parent, "Comprehension Test", "CompTestSetExists", &TestFiles::createTestSet);
}
