#pragma once

#include "SketchPicture.h"
#include "pages/BoxConfigController.h"

#include <QDialog>
#include <QWidget>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace torvelix {

struct PageSession;
class Operator;

// A section of a housed stringer with two steps, marking what the Box configuration
// sets: relief, tread thickness, nose overhang, offset, riser thickness, the two wedge
// gaps and the wedge angle.
class CBoxSectionPicture : public SketchPicture {
    Q_OBJECT
public:
    explicit CBoxSectionPicture(QWidget* parent = nullptr);

private:
    void draw(QPainter& painter) override;
};

// "Box Configuration": the construction values, the bits, the cut type, and .BOX files.
class CBoxConfigDlg : public QDialog {
    Q_OBJECT
public:
    CBoxConfigDlg(PageSession& session, Operator& op, QWidget* parent = nullptr);
    ~CBoxConfigDlg() override;

    BoxConfigController& controller() { return *m_controller; }

private:
    QLineEdit* addEdit(BoxField field, const char* objectName);
    void showFields();
    void readFields();
    // After a check that failed: the emptied field gets the focus.
    void focusRefused();

    std::unique_ptr<BoxConfigController> m_controller;
    std::map<BoxField, QLineEdit*> m_edits;
    QComboBox* m_drill;
    QComboBox* m_cutType;
    QCheckBox* m_shortRise;
    QLabel* m_shortRiseLimitLabel;
    QLabel* m_shortRiseAmountLabel;
    bool m_showing = false;
};

} // namespace torvelix
