/*
 * Builds the buttons and layouts that configuration dialogs share. The Make functions create named
 * buttons owned by the widget passed in; the row functions put those same buttons in a new layout
 * without a parent, which the caller must add to its dialog. The bit table only places edits the
 * caller has already made.
 */
#include "ConfigDialogButtons.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace torvelix {

namespace {

QPushButton* NamedButton(const char* text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

FileButtons MakeFileButtons(QWidget* parent)
{
    return {NamedButton("Load", "loadButton", parent), NamedButton("Save", "saveButton", parent)};
}

OkCancelButtons MakeOkCancelButtons(QDialog* dialog)
{
    const OkCancelButtons buttons{NamedButton("OK", "okButton", dialog), NamedButton("Cancel", "cancelButton", dialog)};
    // OK gets no click handler here, so the dialog connects its own; Cancel is wired at once.
    buttons.ok->setDefault(true);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QHBoxLayout* DialogButtonRow(std::initializer_list<QPushButton*> leading, const OkCancelButtons& okCancel)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : leading)
        row->addWidget(button);
    row->addStretch();
    row->addWidget(okCancel.ok);
    row->addWidget(okCancel.cancel);
    return row;
}

QHBoxLayout* FileButtonRow(const FileButtons& files)
{
    auto* row = new QHBoxLayout;
    row->addWidget(files.load);
    row->addWidget(files.save);
    return row;
}

void AddBitTable(QGridLayout* grid, QWidget* parent, const char* diameterHeader, const char* toolHeader,
                 std::initializer_list<BitRow> rows)
{
    grid->addWidget(new QLabel(diameterHeader, parent), 0, 1);
    grid->addWidget(new QLabel(toolHeader, parent), 0, 2);
    // Row 0 holds the two headers, with column 0 empty above the names, so three bits take rows 1
    // to 3.
    int row = 1;
    for (const BitRow& bit : rows) {
        grid->addWidget(new QLabel(bit.name, parent), row, 0);
        grid->addWidget(bit.diameter, row, 1);
        grid->addWidget(bit.tool, row, 2);
        ++row;
    }
}

} // namespace torvelix
