/*
 * Opens the wizard panel, building it on first use, and hands back its didQuit() afterwards.
 */
#include "training/panels/TrainingWizard.h"

#include "training/panels/WizardPanel.h"

TrainingWizard::TrainingWizard() = default;

// Defined here because deleting m_panel needs the complete WizardPanel type.
TrainingWizard::~TrainingWizard() = default;

bool TrainingWizard::runStartCourse(bool courseMode)
{
    if (!m_panel)
        m_panel = std::make_unique<WizardPanel>();
    m_panel->initializeStartCourse(courseMode);
    m_panel->exec();
    return m_panel->didQuit();
}
