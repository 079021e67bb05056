#pragma once
// The Setup dialog without its window: every control as text (or a list with its
// selection), the check boxes as flags, and the buttons. The window mirrors these
// fields; the controller decides what is stored, in which order, and what is said.

#include "shared/Operator.h"
#include "shared/PageFields.h"
#include "util/Limits.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct PageSession;

enum class SetupField {
    // Material group: the current material, and the clearance shown beside it.
    MaterialName, // editable list of the material names
    MaterialWidth,
    MaterialThickness,
    FinishedThickness,
    Skin,
    Clearance,
    RoutingFeed,
    NoseFeed,
    CutoffFeed,
    MitreFeed,
    VerticalFeed,
    CutoffPasses,
    MitrePasses,
    OffsetPasses,
    DrillPecks,
    Drill, // "YES" / "NO"
    // Fixture group: the current fixture.
    FixtureName, // editable list of the fixture names
    FixtureX,
    FixtureY,
    FixtureZ,
    FixtureW,
    FixtureU,
    LeftSpindle,  // "Z" / "W"
    RightSpindle, // "Z" / "W"
    // Fixture Pins group.
    PinFirst,
    PinSecond,
    PinSpacing,
    SafeDistance,
    // The machine.
    TableXStart,
    TableYStart,
    TableWidth,
    TableHeight,
    TableBorder,
    HomeX,
    HomeU,
    EndX,
    EndY, // shown only with "Use End Y"
    EndU,
    StartCommand,
    EndCommand,
    AutorunPath,
    InstallPath,
    ControllerPath,
    Password,       // what is typed; the stored digest is never shown here
    PasswordStatus, // read-only: whether a password is stored, and what OK will do to it
    MachineType,    // hidden list "Type 1" / "Type 2" / "Type 3"
};
inline constexpr std::size_t kSetupFieldCount = static_cast<std::size_t>(SetupField::MachineType) + 1;

enum class SetupCheck {
    UseEndY,
    PrintLabels,
    UsePassword,
    VacuumZones,
    CloseOnRun, // the "Close" radio; "Minimize" is the other one
};
inline constexpr std::size_t kSetupCheckCount = static_cast<std::size_t>(SetupCheck::CloseOnRun) + 1;

class SetupDialogController {
public:
    SetupDialogController(PageSession& session, Operator& op);

    FieldState& field(SetupField id) { return m_fields[static_cast<std::size_t>(id)]; }
    const FieldState& field(SetupField id) const { return m_fields[static_cast<std::size_t>(id)]; }
    bool checked(SetupCheck id) const { return m_checks[static_cast<std::size_t>(id)]; }
    void setChecked(SetupCheck id, bool on) { m_checks[static_cast<std::size_t>(id)] = on; }

    // Opening: the fixture shown is the first, the material the one shown last time.
    void open();
    // Every control from the settings.
    void fill();
    // Validates and stores every field in the dialog's fixed order; stops at the first
    // bad field with its message. True when everything was stored.
    bool save();
    // OK: true when the dialog may close.
    bool ok() { return save(); }

    // The "Name:" or "Positions:" list's selection changed (already in its field).
    void selectionChanged(SetupField list);
    void addMaterial();
    void deleteMaterial();
    void addFixture();
    void deleteFixture();
    void useEndYClicked(bool on);
    void printLabelsClicked(bool on);
    // True when the vacuum-zone commands dialog is to be opened now.
    bool vacuumZonesClicked(bool on);
    // "Clear Password": the stored password goes at the next save, unless a new one is
    // typed first.
    void clearPasswordClicked();
    bool canClearPassword() const;

    // The field that should take the focus after the last event, once.
    std::optional<SetupField> takeFocus();
    // Whether a save stored the table during this opening: the preview pane is then to
    // be drawn anew for it.
    bool previewDue() const { return m_previewDue; }

    int currentMaterial() const;
    int currentFixture() const { return m_currentFixture; }

private:
    // A field that reads and lies within its limit goes into target; otherwise its
    // message is shown and target keeps its value.
    bool readReal(SetupField id, const char* name, bool isSigned, float& target, Limit limit);
    bool readInteger(SetupField id, const char* name, bool isSigned, int& target, Limit limit);
    bool refuseField(SetupField id, std::string message);
    bool checkFolder(SetupField id, std::string& target, const char* message, bool emptyAllowed);
    void fillPasswordStatus();
    // The name typed in a list's box is fit to become a new entry (else says why).
    bool acceptNewName(const std::string& name, std::size_t count, std::size_t limit, const char* what);
    // Add Mat / Add Fix: the name typed in list added at the end of entries, selected
    // (selection is its index), stored and shown; nothing, and the list takes the focus,
    // when the name cannot be kept.
    template <typename Entry>
    void addEntry(std::vector<Entry>& entries, SetupField list, std::size_t limit, const char* what, int& selection);
    // Delete Mat / Delete Fix: the entry selected in list taken out of entries once the
    // operator says yes, the first entry selected and shown; nothing when there is none,
    // none is selected or the answer is no.
    template <typename Entry>
    void deleteSelected(std::vector<Entry>& entries, SetupField list, const char* noneMessage,
                        const char* unselectedMessage, const char* question, int& selection);

    PageSession& m_session;
    Operator& m_operator;
    std::array<FieldState, kSetupFieldCount> m_fields;
    std::array<bool, kSetupCheckCount> m_checks{};
    int m_currentFixture = 0;
    bool m_clearPassword = false;
    bool m_previewDue = false;
    std::optional<SetupField> m_focus;
};

// The messages of the dialog.
inline constexpr const char* kNoMaterialsMessage = "There are no materials defined";
inline constexpr const char* kNoFixturesMessage = "There are no fixtures defined";
inline constexpr const char* kDeleteMaterialQuestion = "Delete selected material?";
inline constexpr const char* kDeleteFixtureQuestion = "Delete selected fixture?";
inline constexpr const char* kSafeDistanceMessage = "Minimum distance to pin is 1 inch";
inline constexpr const char* kInstallPathMessage = "Incorrect filepath in Install Path";
inline constexpr const char* kAutorunPathMessage = "Incorrect filepath in Autorun Path";
inline constexpr const char* kControllerPathMessage = "Incorrect filepath in Controller Path";

} // namespace torvelix
