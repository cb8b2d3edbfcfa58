#pragma once
#include <QPixmap>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/MediaModule.h"
#include "training/courses/WizardRules.h"

class QEvent;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The wizard's four tabs. On Menu Mode the picture under the mouse shows in
// its highlighted form with its explanation, and the wizard sound plays when
// the mouse comes onto a new picture; on Expert Mode the explanation of the
// control of the main window's picture under the mouse is shown. The wizard
// panel puts its own controls into the pages (page()).
class WizardView : public QTabWidget {
    Q_OBJECT
public:
    explicit WizardView(QWidget* parent = nullptr);
    ~WizardView() override;

    // Each page holds a vertical layout the panel adds its controls to.
    QWidget* page(wizard::Tab tab) const { return m_pages[static_cast<int>(tab)]; }
    QVBoxLayout* pageLayout(wizard::Tab tab) const { return m_layouts[static_cast<int>(tab)]; }
    wizard::Tab selectedTab() const { return static_cast<wizard::Tab>(currentIndex()); }
    // Selects the tab without asking whether it may be.
    void selectTab(wizard::Tab tab);

    // Asked before another tab is shown: YES lets it be; with warn set a
    // refusal is said. Without it every tab may be shown.
    std::function<bool(wizard::Tab, bool warn)> validateTabChange;
    // Told after a tab was shown.
    std::function<void(wizard::Tab)> didSelectTab;
    // Plays the wizard sound (replaced by tests).
    std::function<void()> playSound;

    // The mouse moved to point of the selected page.
    void mouseMovedAt(const QPointF& pagePoint);
    // Lets the pages report the mouse moving over them (the wizard opens on
    // Menu Mode or Expert Mode).
    void initWithMenuExpertMode();
    // YES: picture index in its highlighted form with its explanation; NO:
    // its normal form and the general explanation. Other indexes do nothing.
    void hilightMenuAtIndex(bool on, int index);
    // The explanation of region index (0-based), or the general one for -1.
    void changeExpertText(int index);
    int highlightedPicture() const { return m_hover.highlighted(); }

    std::array<QToolButton*, wizard::kMenuPictureCount> mMenuPictures{};
    QLabel* mMenuExplainTxt = nullptr;
    QLabel* mExpertPicture = nullptr;
    QLabel* mExpertExplainTxt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuPage();
    void buildExpertPage();
    void tabChanged(int index);
    void trackMouseOver(QWidget* page);
    void playWizardSound();

    std::array<QWidget*, wizard::kTabCount> m_pages{};
    std::array<QVBoxLayout*, wizard::kTabCount> m_layouts{};
    std::array<QPixmap, wizard::kMenuPictureCount> m_normal;
    std::array<QPixmap, wizard::kMenuPictureCount> m_highlighted;
    wizard::MenuHover m_hover;
    std::unique_ptr<platform::media::SoundClip> m_wizardSound;
    int m_shownTab = 0;
    bool m_reverting = false;
};
