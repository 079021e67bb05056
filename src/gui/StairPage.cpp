#include "StairPage.h"

#include "ComboItems.h"
#include "QtOperator.h"
#include "StairAdvice.h"
#include "pages/StairPageController.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace torvelix {

namespace {

// Object names for tests and the window's own lookups: "riseHeight", "material", ...
const char* objectNameOf(FieldId id)
{
    switch (id) {
    case FieldId::StringerType: return "stringerType";
    case FieldId::Material: return "material";
    case FieldId::Fixture: return "fixture";
    case FieldId::Rises: return "rises";
    case FieldId::RiseHeight: return "riseHeight";
    case FieldId::RoughCut: return "roughCut";
    case FieldId::TopCut: return "topCut";
    case FieldId::TopExtra: return "topExtra";
    case FieldId::TopAllowance: return "topAllowance";
    case FieldId::BottomCut: return "bottomCut";
    case FieldId::BottomExtra: return "bottomExtra";
    case FieldId::BottomAllowance: return "bottomAllowance";
    case FieldId::MaterialLength: return "materialLength";
    case FieldId::StringersToCut: return "stringersToCut";
    case FieldId::ConfigurationFile: return "configurationFile";
    case FieldId::RiserMaterial: return "riserMaterial";
    case FieldId::OffsetAmount: return "offsetAmount";
    case FieldId::ShimAmount: return "shimAmount";
    case FieldId::ShiftDistance: return "shiftDistance";
    case FieldId::FixedTopWidth: return "fixedTopWidth";
    case FieldId::Clearance: return "clearance";
    case FieldId::Lander: return "lander";
    }
    return "field";
}

} // namespace

StairPage::StairPage(Session& session, QWidget* parent)
    : SheetPage(parent)
    , m_session(session)
    , m_operator(std::make_unique<QtOperator>(session, this, [this](FieldId id) { return fieldWidget(id); }))
{
}

StairPage::~StairPage() = default;

void StairPage::build(std::unique_ptr<StairPageController> controller, const std::vector<PageRow>& rows,
                      const char* currentJobTitle, const std::vector<PageButton>& pageButtons)
{
    m_controller = std::move(controller);
    auto* grid = new QGridLayout;
    auto* jobBox = new QGroupBox(currentJobTitle, this);
    auto* jobGrid = new QGridLayout(jobBox);
    int row = 0;
    int jobRow = 0;
    for (const PageRow& spec : rows) {
        // The stringers to cut and the configuration file belong to the current job.
        const bool inJob = spec.id == FieldId::StringersToCut || spec.id == FieldId::ConfigurationFile;
        QGridLayout* target = inJob ? jobGrid : grid;
        const int at = inJob ? jobRow++ : row++;
        QWidget* owner = inJob ? static_cast<QWidget*>(jobBox) : this;
        auto* label = new QLabel(spec.label, owner);
        label->setObjectName(QString(objectNameOf(spec.id)) + "Label");
        m_labels[spec.id] = label;
        target->addWidget(label, at, 0);
        if (spec.kind == PageRow::Kind::List) {
            auto* combo = new QComboBox(owner);
            combo->setObjectName(objectNameOf(spec.id));
            label->setBuddy(combo);
            m_lists[spec.id] = combo;
            target->addWidget(combo, at, 1);
            connect(combo, &QComboBox::currentIndexChanged, this, [this, id = spec.id](int) {
                if (!m_pushing)
                    handle([this, id] { m_controller->listChanged(id); });
            });
        } else {
            auto* edit = new QLineEdit(owner);
            edit->setObjectName(objectNameOf(spec.id));
            label->setBuddy(edit);
            m_edits[spec.id] = edit;
            target->addWidget(edit, at, 1);
            if (spec.kind == PageRow::Kind::ReadOnly) {
                edit->setReadOnly(true);
            } else {
                if (spec.kind == PageRow::Kind::Digits)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
                connect(edit, &QLineEdit::editingFinished, this, [this, id = spec.id] {
                    if (!m_pushing)
                        handle([this, id] { m_controller->editLeft(id); });
                });
            }
        }
    }

    auto* run = new QPushButton("Run", this);
    run->setObjectName("runButton");
    auto* configuration = new QPushButton("Configuration", this);
    configuration->setObjectName("configurationButton");
    auto* setup = new QPushButton("Setup", this);
    setup->setObjectName("setupButton");
    for (QPushButton* button : {run, configuration, setup})
        button->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, [this] { handle([this] { m_controller->run(); }); });
    connect(configuration, &QPushButton::clicked, this, [this] { handle([this] { m_controller->configure(); }); });
    connect(setup, &QPushButton::clicked, this, [this] { handle([this] { m_controller->setup(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run);
    buttons->addWidget(configuration);
    buttons->addWidget(setup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(jobBox);
    layout->addLayout(buttons);

    // The pages' own buttons: shift and clear the start on the fixture, return to the batch.
    struct Extra {
        PageButton button;
        const char* text;
        const char* name;
    } extras[] = {
        {PageButton::ShiftStringer, "Shift Stringer", "shiftStringerButton"},
        {PageButton::ClearYPosition, "Clear Y Position", "clearYPositionButton"},
        {PageButton::ReturnStringer, "Return Stringer", "returnStringerButton"},
    };
    auto* extraButtons = new QHBoxLayout;
    for (const Extra& extra : extras) {
        if (std::find(pageButtons.begin(), pageButtons.end(), extra.button) == pageButtons.end())
            continue;
        auto* button = new QPushButton(extra.text, this);
        button->setObjectName(extra.name);
        button->setAutoDefault(false);
        m_buttons[extra.button] = button;
        extraButtons->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, which = extra.button] { handle([this, which] { m_controller->buttonClicked(which); }); });
    }
    layout->addLayout(extraButtons);
    m_advice = new StairAdvice(m_session, *this);
    layout->addWidget(m_advice);
    layout->addStretch();
}

QWidget* StairPage::fieldWidget(FieldId id) const
{
    if (auto list = m_lists.find(id); list != m_lists.end())
        return list->second;
    if (auto edit = m_edits.find(id); edit != m_edits.end())
        return edit->second;
    return nullptr;
}

void StairPage::pullFields()
{
    PageFields& fields = m_controller->fields();
    for (const auto& [id, edit] : m_edits)
        fields.setText(id, edit->text().toStdString());
    for (const auto& [id, combo] : m_lists)
        fields[id].selection = combo->currentIndex();
}

void StairPage::pushFields()
{
    m_pushing = true;
    PageFields& fields = m_controller->fields();
    for (const auto& [id, edit] : m_edits) {
        const QString text = QString::fromStdString(fields.text(id));
        if (edit->text() != text)
            edit->setText(text);
    }
    for (const auto& [id, label] : m_labels) {
        const FieldState& state = fields[id];
        label->setVisible(state.visible);
        fieldWidget(id)->setVisible(state.visible);
        fieldWidget(id)->setEnabled(state.enabled);
    }
    for (const auto& [button, widget] : m_buttons)
        widget->setVisible(m_controller->showsButton(button));
    for (const auto& [id, combo] : m_lists) {
        const FieldState& state = fields[id];
        SetComboItems(combo, state.items);
        combo->setCurrentIndex(state.selection);
    }
    m_pushing = false;
    if (m_advice)
        m_advice->refresh();
}

template <typename Event>
void StairPage::handle(Event event)
{
    pullFields();
    event();
    pushFields();
}

void StairPage::enterFields(const std::vector<std::pair<FieldId, std::string>>& values)
{
    handle([this, &values] {
        for (const auto& [id, text] : values) {
            m_controller->fields().setText(id, text);
            m_controller->editLeft(id);
        }
    });
}

void StairPage::activatePage()
{
    // Activation fills the fields from the job: nothing is read from the controls first.
    m_controller->activate();
    pushFields();
}

bool StairPage::leavePage()
{
    pullFields();
    const bool mayLeave = m_controller->leave();
    pushFields();
    return mayLeave;
}

} // namespace torvelix
