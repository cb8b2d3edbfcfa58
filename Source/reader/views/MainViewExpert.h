#pragma once
#include "reader/views/MainView.h"

// The reading view of the main window: it follows the user's options as
// they change.
class MainViewExpert : public MainView {
    Q_OBJECT
public:
    explicit MainViewExpert(QWidget* parent = nullptr);
    ~MainViewExpert() override;
};
