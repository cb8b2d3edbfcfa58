#pragma once
#include <memory>

#include "reader/app/LeafControl.h"

class WizardPanel;

// The wizard as the application controller runs it: one panel for the
// program's run, prepared afresh each time it opens.
class TrainingWizard : public LeafWizard {
public:
    TrainingWizard();
    ~TrainingWizard() override;
    bool runStartCourse(bool courseMode) override;
    WizardPanel* panel() const { return m_panel.get(); }

private:
    std::unique_ptr<WizardPanel> m_panel;
};
