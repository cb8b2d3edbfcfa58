#pragma once
#include <QPixmap>
#include <QString>

// The edition number, the product's display name and its logo.
class LeafVersion {
public:
    static int leafVersion() { return 4; }
    static QString leafVersionString();
    // "qls4_logo.png" of the resources; a null pixmap when it is missing.
    static QPixmap logo();
};
