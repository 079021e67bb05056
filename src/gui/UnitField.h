#pragma once
// A field with its unit beside it ("in", "°"), for the configuration dialogs' forms: the
// unit label is named after the field ("treadThicknessUnit").

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace torvelix {

inline QWidget* WithUnit(QWidget* field, const QString& unit)
{
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    auto* label = new QLabel(unit, row);
    label->setObjectName(field->objectName() + "Unit");
    layout->addWidget(label);
    return row;
}

} // namespace torvelix
