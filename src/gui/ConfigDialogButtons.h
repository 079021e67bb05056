#pragma once
// The buttons every configuration dialog has, made and wired one way: Load and Save read
// the dialog's fields into its controller, read or write the configuration file and show
// the fields again; OK is the default button; Cancel rejects the dialog. Each button has
// the object name the tests find it by.

#include <QHBoxLayout>
#include <QPushButton>

#include <functional>
#include <initializer_list>

class QDialog;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace torvelix {

struct FileButtons {
    QPushButton* load;
    QPushButton* save;
};

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// "Load" and "Save", in parent.
FileButtons MakeFileButtons(QWidget* parent);
// "OK" (the default button) and "Cancel", which rejects the dialog.
OkCancelButtons MakeOkCancelButtons(QDialog* dialog);

// The dialog's row of buttons: the leading ones at the left, OK and Cancel at the right.
QHBoxLayout* DialogButtonRow(std::initializer_list<QPushButton*> leading, const OkCancelButtons& okCancel);
// Load and Save side by side.
QHBoxLayout* FileButtonRow(const FileButtons& files);

// Load and Save: the fields read, the controller's load() or save(), the fields shown.
template <typename Controller>
void ConnectFileButtons(QObject* context, const FileButtons& files, Controller& controller,
                        const std::function<void()>& readFields, const std::function<void()>& showFields)
{
    QObject::connect(files.load, &QPushButton::clicked, context, [=, &controller] {
        readFields();
        controller.load();
        showFields();
    });
    QObject::connect(files.save, &QPushButton::clicked, context, [=, &controller] {
        readFields();
        controller.save();
        showFields();
    });
}

// One row of a bit table: its name, then its diameter and tool number edits.
struct BitRow {
    const char* name;
    QLineEdit* diameter;
    QLineEdit* tool;
};
// A table of bits under a row of column names ("Diameter (in)", "Tool Number"), from
// row 0 of grid.
void AddBitTable(QGridLayout* grid, QWidget* parent, const char* diameterHeader, const char* toolHeader,
                 std::initializer_list<BitRow> rows);

} // namespace torvelix
