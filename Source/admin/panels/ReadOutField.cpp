/*
 * Builds a read-only field whose fixed width is measured from a sample text in the field's own
 * font.
 */
#include "admin/panels/ReadOutField.h"

QLineEdit* readOutField(QWidget* parent, const QString& widest)
{
    auto* f = new QLineEdit(parent);
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::ClickFocus);
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFixedWidth(f->fontMetrics().horizontalAdvance(widest) + 16);
    return f;
}
