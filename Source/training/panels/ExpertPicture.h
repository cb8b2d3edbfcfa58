#pragma once
#include <QImage>
#include <QRectF>
#include <QSize>
#include <array>

#include "training/courses/WizardRules.h"

class LeafWindow;

// The picture of the main window that the wizard's Expert Mode shows, and
// where its controls lie in it: the window's reading area and strips (the
// central widget, without the menu bar) drawn at kWindowArea and scaled by
// kScale. tools/shots/wizard.cpp makes "wizard_expert.png" with it; a test
// checks that the regions of WizardRules still match the window.
namespace expertpicture {

constexpr QSize kWindowArea(800, 575);
constexpr double kScale = 0.6;
static_assert(kWindowArea.width() * kScale == wizard::kExpertPictureWidth);
static_assert(kWindowArea.height() * kScale == wizard::kExpertPictureHeight);

// The frames of the controls, in the order of "exp01" to "exp36", in the
// picture's pixels; the window's central widget must be laid out at kWindowArea.
std::array<QRectF, wizard::kExpertRegionCount> controlRegions(LeafWindow& window);
// The window's central widget as the picture shows it.
QImage picture(LeafWindow& window);

} // namespace expertpicture
